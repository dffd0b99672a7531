// COVID-19 drug-therapy rows: the row object, the list module, the day
// picker, the editor in its two date modes and the frame of the visits window.
#include "VisitRecordsFixture.h"

#include "DBGridEh.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "DMDrugCOVID.h"
#include "DataSet.h"
#include "DrugCOVIDEdt.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "SelVisDt.h"
#include "UframeDrugCOVID.h"
#include "UnDrugCOVID.h"
#include "VarUtils.h"
#include "Screenshot.h"
#include "MsgRecorder.h"
#include "ServerPair.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// These tests fill or edit drug rows through the program's own objects and forms, then read the
// outcome back with SQL, so a wrong value kept only in memory can't pass. VisitRow and WithDetails
// prepare an unsaved row, while InsertRow puts a committed one in the table without going through
// the row object. Stored turns a table row into one string for comparison. Editor opens the form
// on a row, and Pick drives its combo boxes as a user would. The tests of the list module, the
// editor and the frame build on these same helpers.
class DrugCOVIDTest : public VisitRecordsTest {
protected:
  // A row of the stored visit: severity 1, scheme 2, the group, on the date.
  std::unique_ptr<TDrugCOVID> VisitRow(int grpId, const QDate& dt = QDate(2024, 3, 10)) {
    auto row = std::make_unique<TDrugCOVID>(DtMdObj());
    row->SetVisMdId(cVisMdId);
    // The scheme-group id is not set here. Save finds it from severity, scheme and group on the
    // injection date, so the same three codes can succeed on one date and fail on another.
    row->SetDgrSvrtCd(1);
    row->SetSchCd(2);
    row->SetDrgGrpId(grpId);
    row->SetDtInj(dt);
    return row;
  }
  static void WithDetails(TDrugCOVID& row) {
    row.SetMdPrepId(cPrepFavi);
    row.SetSizeId(cSizeMg);
    row.SetMthInjId(cMthIv);
    row.SetDose(2.5);
    row.SetCntInj(3);
  }
  // Joins visit, course, scheme-group, drug, dose, unit, count, method and date with '|'. COALESCE
  // is needed because joining a NULL makes the whole SQL string NULL. As a result a NULL column
  // reads as 0: "500|0|11|..." is visit 500 without a course, on scheme-group row 11.
  QString Stored(int id) const {
    return Value(QStringLiteral("SELECT COALESCE(VISMD_ID, 0) || '|' || COALESCE(PRSCS_ID, 0) || '|' || DRGGRPSCH_ID "
                                "|| '|' || COALESCE(MDPREP_ID, 0) || '|' || COALESCE(DRGCVD_DOSE, 0) || '|' || "
                                "COALESCE(SIZE_ID, 0) || '|' || COALESCE(DRGCVD_CNT_INJ, 0) || '|' || "
                                "COALESCE(MTHINJ_ID, 0) || '|' || DRGCVD_DT_INJ FROM DRUGCOVID WHERE DRGCVD_ID = %1")
                     .arg(id))
        .toString();
  }
  // The owner is a column name, VISMD_ID or PRSCS_ID, pasted into the statement. The details are
  // five values in the fixed order drug, dose, unit, count, method; a null pointer leaves those
  // columns out of the INSERT. The two-argument arg calls fill the column list and its matching
  // values, so both must switch on the same condition.
  void InsertRow(int id, const char* owner, int ownerId, int schGrp, const char* dt, const char* details = nullptr) {
    ExecCommitted({QStringLiteral("INSERT INTO DRUGCOVID (DRGCVD_ID, %1, DRGGRPSCH_ID, DRGCVD_DT_INJ%2) VALUES "
                                  "(%3, %4, %5, '%6'%7)")
                       .arg(QLatin1String(owner), details ? QStringLiteral(", MDPREP_ID, DRGCVD_DOSE, SIZE_ID, "
                                                                            "DRGCVD_CNT_INJ, MTHINJ_ID")
                                                          : QString())
                       .arg(id)
                       .arg(ownerId)
                       .arg(schGrp)
                       .arg(QLatin1String(dt), details ? QStringLiteral(", %1").arg(QLatin1String(details)) : QString())});
  }
  // Takes the first item whose trimmed text starts with the given text. An empty text needs its
  // own test for a blank item, because every string starts with the empty one. If nothing matches,
  // the failure is recorded but the test goes on with the old selection.
  static void Pick(QComboBox* box, const QString& textStart) {
    for (int i = 0; i < box->count(); ++i)
      if (textStart.isEmpty() ? box->itemText(i).trimmed().isEmpty() : box->itemText(i).trimmed().startsWith(textStart)) {
        box->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to run the handlers tied to it.
        emit box->activated(i);
        return;
      }
    ADD_FAILURE() << "no item " << textStart.toStdString() << " in " << box->objectName().toStdString();
  }
  // The row, the period and the mode are handed over before the form is shown. The form gets a
  // plain pointer, so the tests declare the row first and it is destroyed after the form. The
  // period of 10 to 12 March is what gives the day picker its three days in mode three.
  std::unique_ptr<TfrmDrugCOVIDEdt> Editor(TDrugCOVID* row, int mode) {
    std::unique_ptr<TfrmDrugCOVIDEdt> f(TFormBase::CreateObj<TfrmDrugCOVIDEdt>(nullptr, DtMdObj()));
    f->SetDrugCOVID(row);
    f->SetDtBeg(QDate(2024, 3, 10));
    f->SetDtEnd(QDate(2024, 3, 12));
    f->SetDtInjMode(mode);
    f->show();
    return f;
  }
};

TEST_F(DrugCOVIDTest, SettersReadTheCodesAndTheSchemeCode) {
  TDrugCOVID row(DtMdObj());
  EXPECT_EQ(row.Id(), -1);
  EXPECT_EQ(row.DtInj(), Today());
  // The scheme-group id alone brings in severity, scheme and group. The code joins them in that
  // order, so "1-2-1" is severity 1, scheme 2, group 1; changing only the group below turns it
  // into "1-2-2" and also switches MnnReq.
  row.SetDrgGrpSchId(cSchGrpMnn);
  EXPECT_EQ(row.DgrSvrtCd(), 1);
  EXPECT_EQ(row.SchCd(), 2);
  EXPECT_EQ(row.DrgGrpId(), cGrpMnn);
  EXPECT_TRUE(row.MnnReq());
  EXPECT_EQ(row.GetDrgGrpSchCd(), "1-2-1");
  row.SetDrgGrpId(cGrpPlain);
  EXPECT_FALSE(row.MnnReq());
  EXPECT_EQ(row.GetDrgGrpSchCd(), "1-2-2");
  WithDetails(row);
  EXPECT_EQ(row.MdPrepCd(), "FAV");
  EXPECT_EQ(row.SizeCd(), "MG");
  EXPECT_EQ(row.MthInjCd(), "11");
  // An id without a row leaves the code as it was.
  row.SetMdPrepId(999);
  EXPECT_EQ(row.MdPrepId(), 999);
  EXPECT_EQ(row.MdPrepCd(), "FAV");
  EXPECT_TRUE(Errors->Messages.isEmpty());
}

TEST_F(DrugCOVIDTest, SaveInsertsAndUpdatesKeepingVisitAndCourse) {
  auto row = VisitRow(cGrpMnn);
  WithDetails(*row);
  ASSERT_TRUE(row->Save()) << row->LastError().toStdString();
  const int id = row->Id();
  EXPECT_GT(id, 0);
  EXPECT_EQ(row->DrgGrpSchId(), cSchGrpMnn);
  EXPECT_EQ(Stored(id), "500|0|11|41|2.50|2|3|51|2024-03-10");
  // An update changes the row, never its visit or course.
  row->SetVisMdId(-1);
  row->SetPrsCsId(cCourseId);
  row->SetDtInj(QDate(2024, 3, 11));
  row->SetMdPrepId(cPrepRemd);
  ASSERT_TRUE(row->Save());
  EXPECT_EQ(row->Id(), id);
  EXPECT_EQ(Stored(id), "500|0|11|42|2.50|2|3|51|2024-03-11");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 1);

  // A course row keeps its visit NULL.
  TDrugCOVID course(DtMdObj());
  course.SetPrsCsId(cCourseId);
  course.SetDrgGrpSchId(cSchGrpMnn);
  course.SetDtInj(QDate(2024, 3, 12));
  WithDetails(course);
  ASSERT_TRUE(course.Save());
  EXPECT_EQ(Stored(course.Id()), "0|800|11|41|2.50|2|3|51|2024-03-12");
}

// A stored row filled as the frame's edit fills it, then saved: another
// workstation's count, committed in between, stays when A changes the dose;
// when both change the dose A's save is refused.
TEST_F(DrugCOVIDTest, AnEditedRowKeepsAnothersColumn) {
  InsertRow(7, "VISMD_ID", cVisMdId, cSchGrpMnn, "10.03.2024", "41, 2.5, 2, 3, 51");
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  // The row as stored (its dose and count), B's statement, A's dose.
  const auto edited = [&](double readDose, int readCnt, const QString& another, double dose) {
    TDrugCOVID row(DtMdObj());
    row.SetId(7);
    row.SetVisMdId(cVisMdId);
    row.SetDrgGrpSchId(cSchGrpMnn);
    row.SetDtInj(QDate(2024, 3, 10));
    WithDetails(row);
    row.SetDose(readDose);
    row.SetCntInj(readCnt);
    row.NoteRead();
    ExecCommittedOn(pair.B(), {another});
    row.SetDose(dose);
    // The elements of a braced list are evaluated from left to right, so Save has run before
    // LastError is read.
    return std::pair{row.Save(), row.LastError()};
  };
  MsgRecorder boxes;
  // A read dose 2.5 and count 3, B commits count 4, and A saves dose 3. The columns differ, so
  // both changes survive as 3.00 and 4.
  EXPECT_TRUE(edited(2.5, 3, QStringLiteral("UPDATE DRUGCOVID SET DRGCVD_CNT_INJ = 4 WHERE DRGCVD_ID = 7"), 3).first);
  EXPECT_EQ(Stored(7), "500|0|11|41|3.00|2|4|51|2024-03-10");
  // This run starts from what the first one left, dose 3 and count 4. B commits 3.5 before A tries
  // 2, so the column A changes no longer holds what A read, and 3.5 stays.
  const auto [saved, error] = edited(3, 4, QStringLiteral("UPDATE DRUGCOVID SET DRGCVD_DOSE = 3.5 WHERE DRGCVD_ID = 7"), 2);
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, cRowChangedByAnother);
  EXPECT_EQ(Stored(7), "500|0|11|41|3.50|2|4|51|2024-03-10");
  pair.Stop();
}

TEST_F(DrugCOVIDTest, GroupWithoutDetailsStoresTheFiveColumnsNull) {
  auto row = VisitRow(cGrpPlain);
  WithDetails(*row);  // entered before, then a group without details chosen
  ASSERT_TRUE(row->Save());
  // The zeros are the NULL columns as Stored shows them. Drug 41, dose 2.5 and the other details
  // were still set on the object, yet the chosen group keeps them out of the table.
  EXPECT_EQ(Stored(row->Id()), "500|0|12|0|0.00|0|0|0|2024-03-10");
}

TEST_F(DrugCOVIDTest, DetailsGroupRefusesAnEmptyDrugUnitOrMethod) {
  const struct {
    void (TDrugCOVID::*clear)(int);
    const char* text;
  } cases[] = {{&TDrugCOVID::SetMdPrepId, "Не указано значение поля 'Препарат'"},
               {&TDrugCOVID::SetSizeId, "Не указано значение поля 'Ед. изм.'"},
               {&TDrugCOVID::SetMthInjId, "Не указано значение поля 'Метод введения'"}};
  // Each pass begins with a complete row and empties one field with -1, so just that field can
  // cause the refusal.
  for (const auto& c : cases) {
    auto row = VisitRow(cGrpMnn);
    WithDetails(*row);
    ((*row).*c.clear)(-1);
    EXPECT_FALSE(row->Validate());
    EXPECT_EQ(row->LastError(), c.text);
    // Messages left by the direct Validate call are dropped, so the next check sees what Save
    // itself reports.
    Errors->Messages.clear();
    EXPECT_FALSE(row->Save());
    EXPECT_EQ(Errors->Messages, QStringList{c.text});
    EXPECT_EQ(row->Id(), -1);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 0);
}

TEST_F(DrugCOVIDTest, NoSchemeRowOnTheDateFailsTheSaveClearly) {
  auto row = VisitRow(cGrpPlain, QDate(2024, 3, 12));  // row 12 ended on 11.03.2024
  EXPECT_FALSE(row->Save());
  EXPECT_EQ(row->Id(), -1);
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_EQ(Errors->Messages[0], "Не найдена схема лечения для степени тяжести 1, схемы 2 и группы препаратов 2, "
                                 "действующая на дату введения 12.03.2024");
  // A refused save must not leave the shared write transaction open. A later delete would take it
  // for a caller's transaction and leave the commit to somebody else.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 0);
}

TEST_F(DrugCOVIDTest, ListsOfAVisitAndOfACourseAndDelete) {
  // Ids and dates run in opposite order, row 1 on the 11th and row 2 on the 10th, so sorting by id
  // would show up below. Row 3 belongs to the course and must stay out of the visit's list.
  InsertRow(1, "VISMD_ID", cVisMdId, cSchGrpMnn, "11.03.2024", "41, 2.5, 2, 1, 51");
  InsertRow(2, "VISMD_ID", cVisMdId, cSchGrpPlain, "10.03.2024");
  InsertRow(3, "PRSCS_ID", cCourseId, cSchGrpMnn, "12.03.2024", "42, 1, 2, 1, 51");
  TDtMdDrugCOVID dm(nullptr, DtMdObj());
  // One owner is given and the other is null; the last argument is the row the cursor should stand
  // on after opening. Row 1 is second by date, so finding it current before First is called shows
  // that it was located.
  TIBQuery* q = dm.OpenDrugCOVID(cVisMdId, VarNull(), 1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("DRGCVD_ID")->AsInteger(), 1);  // located
  EXPECT_EQ(q->FieldByName("C_DRGGRPSCH_CD")->AsString(), "1-2-1");
  EXPECT_EQ(q->FieldByName("MDPREP_CD")->AsString(), "FAV");
  EXPECT_EQ(q->FieldByName("SIZE_NAME_SH")->AsString(), "мг");
  EXPECT_EQ(q->FieldByName("MTHINJ_NAME")->AsString(), "Внутривенно");
  EXPECT_EQ(q->FieldByName("DRGCVD_DOSE")->DisplayText(), "2.50");
  q->First();
  EXPECT_EQ(q->FieldByName("DRGCVD_ID")->AsInteger(), 2);  // by injection date
  // A row without details must still be listed, with empty lookup columns.
  EXPECT_TRUE(q->FieldByName("MDPREP_CD")->IsNull());

  q = dm.OpenDrugCOVID(VarNull(), cCourseId, -1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("MDPREP_CD")->AsString(), "REM");

  // No write transaction is active here, so the delete commits by itself and the count drops from
  // 3 to 2 at once.
  EXPECT_TRUE(dm.DelDrugCOVID(3));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 2);
  EXPECT_EQ(dm.OpenDrugCOVID(VarNull(), cCourseId, -1)->RecordCount(), 0);
}

// With the caller's write transaction active the delete works in it and
// leaves the commit or the rollback to the caller.
TEST_F(DrugCOVIDTest, DeleteInTheCallersTransactionIsLeftToTheCaller) {
  InsertRow(1, "VISMD_ID", cVisMdId, cSchGrpPlain, "10.03.2024");
  TDtMdDrugCOVID dm(nullptr, DtMdObj());
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // The rollback pass has to come first: it leaves row 1 in place for the commit pass, while the
  // other order would leave nothing to delete.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    tr->StartTransaction();
    // This insert stands for the caller's own work. It has to share the fate of the delete, which
    // shows that both ran in one transaction.
    ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'CALLER')"));
    EXPECT_TRUE(dm.DelDrugCOVID(1));
    ASSERT_TRUE(tr->InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 1);  // not committed yet
    if (commit) tr->Commit();
    else tr->Rollback();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), commit ? 0 : 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GLBVAR WHERE GLBV_CD = 'CALLER'"), commit ? 1 : 0);
  }
}

// ---- the day picker ------------------------------------------------------

TEST_F(DrugCOVIDTest, DayPickerListsThePeriod) {
  // With the flag set, the first and last day count as one, so 10 to 14 January gives four days
  // instead of five and drops the 14th. A one-day period still gives its day either way, and a
  // reversed period gives an empty list.
  const struct {
    QDate beg, end;
    bool oneDay;
    QStringList days;
  } cases[] = {
      {QDate(2024, 1, 10), QDate(2024, 1, 10), false, {"10.01.2024"}},
      {QDate(2024, 1, 10), QDate(2024, 1, 10), true, {"10.01.2024"}},
      {QDate(2024, 1, 10), QDate(2024, 1, 14), false, {"10.01.2024", "11.01.2024", "12.01.2024", "13.01.2024", "14.01.2024"}},
      {QDate(2024, 1, 10), QDate(2024, 1, 14), true, {"10.01.2024", "11.01.2024", "12.01.2024", "13.01.2024"}},
      {QDate(2024, 1, 14), QDate(2024, 1, 10), false, {}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TfrmSelVisDt> f(TFormBase::Create<TfrmSelVisDt>(nullptr));
    f->DtBeg = c.beg;
    f->DtEnd = c.end;
    f->FirstLastOneDay = c.oneDay;
    f->show();
    QStringList shown;
    for (int i = 0; i < f->lstBxDtCalc->count(); ++i) shown << f->lstBxDtCalc->item(i)->text();
    EXPECT_EQ(shown, c.days) << c.beg.toString().toStdString() << " " << c.oneDay;
    EXPECT_EQ(f->lblDtCalcCnt->text(), QStringLiteral("%1 дня(ей)").arg(c.days.size()));
    if (c.days.size() == 5) SaveScreenshot(*f, "frmSelVisDt");
  }
}

TEST_F(DrugCOVIDTest, DayPickerMovesAndKeepsChosenDays) {
  std::unique_ptr<TfrmSelVisDt> f(TFormBase::Create<TfrmSelVisDt>(nullptr));
  f->DtBeg = QDate(2024, 1, 10);
  f->DtEnd = QDate(2024, 1, 14);
  // Days already chosen are taken off the left list. Only 12 January lies in the period, so five
  // days become four; 1 January removes nothing but is kept on the right.
  f->SetFactDates({"12.01.2024", "01.01.2024"});  // one outside the period
  f->show();
  EXPECT_EQ(f->lstBxDtCalc->count(), 4);
  EXPECT_EQ(f->FactDates(), (QStringList{"12.01.2024", "01.01.2024"}));
  // The left list now holds 10, 11, 13 and 14 January, so index 3 is the 14th. The later day is
  // selected first, yet the move follows list order and appends the 10th before the 14th, without
  // sorting the days already there.
  f->lstBxDtCalc->item(3)->setSelected(true);  // 14.01
  f->lstBxDtCalc->item(0)->setSelected(true);  // 10.01
  f->btnRight->click();
  EXPECT_EQ(f->FactDates(), (QStringList{"12.01.2024", "01.01.2024", "10.01.2024", "14.01.2024"}));
  EXPECT_EQ(f->lblDtFactCnt->text(), "4 дня(ей)");
  EXPECT_EQ(f->lblDtCalcCnt->text(), "2 дня(ей)");
  f->btnLeftAll->click();
  EXPECT_TRUE(f->FactDates().isEmpty());
  // Two days had stayed on the left and four come back, including 1 January from outside the
  // period.
  EXPECT_EQ(f->lstBxDtCalc->count(), 6);
  f->btnOk->click();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Не выбрано ни одной даты!"});
  EXPECT_TRUE(f->isVisible());
  f->btnRightAll->click();
  f->btnOk->click();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->result(), QDialog::Accepted);
}

// ---- the editor ----------------------------------------------------------

TEST_F(DrugCOVIDTest, EditorModeTwoSavesOneRowWithItsDetails) {
  TDrugCOVID row(DtMdObj());
  row.SetVisMdId(cVisMdId);
  row.SetDtInj(QDate(2024, 3, 10));
  auto f = Editor(&row, 2);
  EXPECT_EQ(f->windowTitle(), "Сведения о лекарственном препарате");
  SaveScreenshot(*f, "frmDrugCOVIDEdt");
  EXPECT_TRUE(f->dtTmPckPrsCsDtInj->isVisible());
  EXPECT_FALSE(f->lblPrsCsCOVIDDtSet->isVisible());
  EXPECT_FALSE(f->cmbBxMdPrep->isVisible());
  f->btnOk->click();
  EXPECT_EQ(Errors->Messages, QStringList{"Не выбрана группа препарата!"});
  Pick(f->cmbBxDgrSvrt, "1");
  Pick(f->cmbBxSch, "2");
  ASSERT_EQ(f->cmbBxDrgGrp->count(), 3);  // the empty item, groups 1 and 2 on 10.03.2024
  // The comma belongs to the search text: "1, " matches group 1 but would not match a group 10.
  Pick(f->cmbBxDrgGrp, "1, ");
  // The detail fields were hidden until now; they appear with a group that requires details.
  EXPECT_TRUE(f->cmbBxMdPrep->isVisible());
  ASSERT_EQ(f->cmbBxMdPrep->count(), 3);
  Pick(f->cmbBxMdPrep, "REM");
  Pick(f->cmbBxSize, "MG");
  Pick(f->cmbBxMthInj, "11");
  f->edDose->setText("1.25");
  f->edCntInj->setText("2");
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Stored(row.Id()), "500|0|11|42|1.25|2|2|51|2024-03-10");
}

TEST_F(DrugCOVIDTest, EditorRefusesBadNumbersAndEmptyDetailsSavingNothing) {
  auto row = VisitRow(cGrpMnn);
  WithDetails(*row);
  auto f = Editor(row.get(), 2);
  EXPECT_EQ(f->edDose->text(), "2.50");
  // Each mistake is put right before the next OK, so every click yields one message about one
  // field. The count 99999999999 is beyond a 32-bit integer, whose maximum is 2147483647, and has
  // to be refused rather than cut to some other number.
  f->edDose->setText("1.2.3");
  f->btnOk->click();
  f->edDose->setText("2");
  f->edCntInj->setText("99999999999");
  f->btnOk->click();
  f->edCntInj->setText("1");
  Pick(f->cmbBxSize, "");  // the empty unit
  f->btnOk->click();
  EXPECT_EQ(Errors->Messages, (QStringList{"Значение '1.2.3' поля 'Доза введения' не является числом",
                                           "Значение '99999999999' поля 'Количество введений' не является целым числом",
                                           "Не указано значение поля 'Ед. изм.'"}));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 0);
}

TEST_F(DrugCOVIDTest, EditorClearsAGroupNotValidOnTheRowsDate) {
  // The row is written directly by SQL, since its scheme-group row does not apply on the injection
  // date. Opening it falls back to the empty item and sets the group to -1, so OK asks for a group
  // instead of saving the old one again.
  InsertRow(7, "VISMD_ID", cVisMdId, cSchGrpOld, "10.03.2024", "41, 1, 2, 1, 51");
  TDrugCOVID row(DtMdObj());
  row.SetId(7);
  row.SetDrgGrpSchId(cSchGrpOld);
  row.SetDtInj(QDate(2024, 3, 10));
  auto f = Editor(&row, 2);
  EXPECT_EQ(f->cmbBxDrgGrp->currentIndex(), 0);
  EXPECT_EQ(row.DrgGrpId(), -1);
  f->btnOk->click();
  EXPECT_EQ(Errors->Messages, QStringList{"Не выбрана группа препарата!"});
}

TEST_F(DrugCOVIDTest, EditorModeThreeSavesEveryChosenDayOrNone) {
  TDrugCOVID row(DtMdObj());
  row.SetPrsCsId(cCourseId);
  auto f = Editor(&row, 3);
  EXPECT_FALSE(f->dtTmPckPrsCsDtInj->isVisible());
  EXPECT_EQ(f->lblPrsCsCOVIDDtSet->text(), "<Не задано>");
  f->btnOk->click();  // no group
  Pick(f->cmbBxDgrSvrt, "1");
  Pick(f->cmbBxSch, "2");
  Pick(f->cmbBxDrgGrp, "1, ");  // valid today
  f->btnOk->click();            // no day
  // The handler is registered before the click because the picker is modal: the click returns only
  // once the picker has closed.
  OnModal<TfrmSelVisDt>([](TfrmSelVisDt* d) {
    EXPECT_EQ(d->lstBxDtCalc->count(), 3);
    d->btnRightAll->click();
    d->btnOk->click();
  });
  f->lblPrsCsCOVIDDtSetClick();
  EXPECT_EQ(f->lblPrsCsCOVIDDtSet->text(), "10.03.2024, 11.03.2024, 12.03.2024");
  // The first chosen day becomes the row's injection date, and the group list follows that date.
  // Before this the row had today's date, on which group 2, ended on 11.03.2024, was not on offer.
  EXPECT_EQ(row.DtInj(), QDate(2024, 3, 10));
  Pick(f->cmbBxDrgGrp, "2, ");  // offered on 10.03.2024, valid only until 11.03.2024
  EXPECT_FALSE(f->cmbBxMdPrep->isVisible());
  f->btnOk->click();  // 12.03 has no scheme-group row: nothing is kept
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 0);
  EXPECT_EQ(row.Id(), -1);
  EXPECT_TRUE(f->isVisible());
  ASSERT_EQ(Errors->Messages.size(), 3);
  EXPECT_EQ(Errors->Messages[0], "Не выбрана группа препарата!");
  EXPECT_EQ(Errors->Messages[1], "Не выбраны даты введения препарата!");
  EXPECT_TRUE(Errors->Messages[2].startsWith("Дата введения 12.03.2024: Не найдена схема лечения"))
      << Errors->Messages[2].toStdString();

  // The picker again: the days chosen stay on the right; two are kept.
  OnModal<TfrmSelVisDt>([](TfrmSelVisDt* d) {
    EXPECT_EQ(d->lstBxDtCalc->count(), 0);
    // Item 2 is 12 March, the day without a scheme-group row. Sending it back leaves the 10th and
    // 11th, both covered by group 2, so the next OK can succeed.
    d->lstBxDtFact->item(2)->setSelected(true);
    d->btnLeft->click();
    d->btnOk->click();
  });
  f->lblPrsCsCOVIDDtSetClick();
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  // In this mode the row object serves as a pattern for the saved days. It takes on none of their
  // ids and still has -1 after a successful save.
  EXPECT_EQ(row.Id(), -1);
  // The inner query sorts by date before LIST joins the rows. "2024-03-10/800/0" reads as date,
  // course 800 and no visit.
  EXPECT_EQ(Value("SELECT LIST(DRGCVD_DT_INJ || '/' || PRSCS_ID || '/' || COALESCE(VISMD_ID, 0), ',') FROM "
                  "(SELECT * FROM DRUGCOVID ORDER BY DRGCVD_DT_INJ)")
                .toString(),
            "2024-03-10/800/0,2024-03-11/800/0");
}

// ---- the frame ------------------------------------------------------------

TEST_F(DrugCOVIDTest, FrameListsAsksBeforeDeleteAndRefusesInsertWhenNotNeeded) {
  InsertRow(1, "VISMD_ID", cVisMdId, cSchGrpMnn, "11.03.2024", "41, 2.5, 2, 1, 51");
  TDtMdDrugCOVID dm(nullptr, DtMdObj());
  TframeDrugCOVID frame;
  frame.SetDtMdDrugCOVID(&dm);
  frame.SetDtMdObj(DtMdObj());
  frame.SetVisMdId(cVisMdId);
  frame.FrameEnter();
  EXPECT_EQ(frame.dbgEhDrgCVD->model()->rowCount(), 1);
  QStringList titles;
  const QHeaderView* header = frame.dbgEhDrgCVD->horizontalHeader();
  for (int v = 0; v < frame.dbgEhDrgCVD->model()->columnCount(); ++v) {
    // The loop runs over positions on screen, and logicalIndex gives the column shown at each. The
    // titles are thus compared in the order a user sees them, without the hidden columns.
    const int c = header->logicalIndex(v);
    if (!frame.dbgEhDrgCVD->isColumnHidden(c)) titles << frame.dbgEhDrgCVD->ColumnTitle(c);
  }
  EXPECT_EQ(titles, (QStringList{"Дата", "Код схемы", "Наименование группы препаратов", "Код препарата", "Доза введения",
                                 "Ед. изм.", "Метод введения", "Колич"}));
  EXPECT_TRUE(frame.actDrugEdt->isEnabled());

  frame.actDrugIns->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Ввод лекарственных препаратов не требуется."});
  Boxes->Clear();
  // The queued "no" serves the first delete only and leaves the row in place. The second trigger
  // finds no queued answer and goes through, so the recorder agrees by default.
  Boxes->QueueAnswer(false);
  frame.actDrugDel->trigger();
  EXPECT_EQ(Boxes->Texts(),
            QStringList{"Удалить запись с Код схемы: 1-2-1, Дата введения: 11.03.2024, Код препарата: FAV ?"});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 1);
  frame.actDrugDel->trigger();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DRUGCOVID"), 0);
  EXPECT_EQ(frame.dbgEhDrgCVD->model()->rowCount(), 0);
  // With the last row gone there is nothing to edit or delete, so both actions must switch off.
  EXPECT_FALSE(frame.actDrugEdt->isEnabled());
  EXPECT_FALSE(frame.actDrugDel->isEnabled());
}

TEST_F(DrugCOVIDTest, FrameEditsTheCurrentRowInModeTwo) {
  InsertRow(1, "VISMD_ID", cVisMdId, cSchGrpMnn, "11.03.2024", "41, 2.5, 2, 1, 51");
  TDtMdDrugCOVID dm(nullptr, DtMdObj());
  TframeDrugCOVID frame;
  frame.SetDtMdDrugCOVID(&dm);
  frame.SetDtMdObj(DtMdObj());
  frame.SetVisMdId(cVisMdId);
  frame.FrameEnter();
  // Zero is not the expected mode, so the check after the trigger also fails if the editor never
  // opened.
  int mode = 0;
  OnModal<TfrmDrugCOVIDEdt>([&mode](TfrmDrugCOVIDEdt* f) {
    mode = f->DtInjMode();
    EXPECT_EQ(f->cmbBxMdPrep->currentText(), "FAV, Фавипиравир");
    EXPECT_EQ(f->edDose->text(), "2.50");
    f->edDose->setText("3");
    f->btnOk->click();
  });
  frame.actDrugEdt->trigger();
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(Stored(1), "500|0|11|41|3.00|2|1|51|2024-03-11");
  // The grid's data set must show the new dose without another FrameEnter, so the frame has to
  // refresh its list after the edit.
  EXPECT_EQ(frame.dbgEhDrgCVD->DataSet()->FieldByName("DRGCVD_DOSE")->DisplayText(), "3.00");
}

}  // namespace
