// Dispensary observation records: opening and closing data, the record
// checks, the duplicate observation, diagnoses and plan items, the delete
// with its child rows, and the record editor.
#include "VisitRecordsFixture.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMPersDsp.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PersDspEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Works on the dispensary module without a window, except in the last test. The pattern is to open
// a record with OpenPrsDspEdt, set the key fields, let the module derive dates, specialities and
// descriptions from them, and then apply. E, S and Set are short access to the record being
// edited; E keeps null apart from an empty string, while S gives text.
class PersDspTest : public VisitRecordsTest {
protected:
  void SetUp() override {
    VisitRecordsTest::SetUp();
    Dm = std::make_unique<TDtMdPersDsp>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The module is built over DtMdObj(), so it goes before the base fixture is torn down.
    Dm.reset();
    VisitRecordsTest::TearDown();
  }
  TIBQuery* Edt() const { return Dm->IBqryPersDspEdt(); }
  QVariant E(const char* field) const { return Edt()->FieldByName(QLatin1String(field))->Value(); }
  QString S(const char* field) const { return Edt()->FieldByName(QLatin1String(field))->AsString(); }
  void Set(const char* field, const QVariant& v) { Edt()->FieldByName(QLatin1String(field))->SetValue(v); }

  std::unique_ptr<TDtMdPersDsp> Dm;
};

TEST_F(PersDspTest, OpeningAndClosingVisitsFillTheRecord) {
  // Id -1 with mode 0 starts a new record. Visit diagnosis 701 supplies the rest: the patient, the
  // date and time of its visit, the diagnosis I10, the doctor and the speciality.
  ASSERT_TRUE(Dm->OpenPrsDspEdt(-1, 701, 0));
  EXPECT_EQ(E("PRS_CD").toInt(), cPrsId);
  EXPECT_EQ(E("PRSDSP_DT_BEG").toDateTime(), QDateTime(cVisitDate, QTime(9, 30)));
  EXPECT_EQ(S("DSUN_CD"), "I10");
  EXPECT_EQ(S("DS_NAME_JOIN"), "Гипертензия");
  EXPECT_EQ(E("MDSPC_CD_V021_BEG").toInt(), 76);
  EXPECT_EQ(E("GRPZD_ID_BEG").toInt(), 1);
  EXPECT_EQ(E("PRSDSP_HT_REQ").toInt(), 0);
  EXPECT_EQ(S("C_PRSDSP_OPEN"), "Дата: 10.03.2024; DS: I10; Спец: 76, Терапия; ГрпЗдор: 1; Врач: 101, Акулова А.Б.");
  EXPECT_EQ(S("C_PRSDSP_CLOSE"), "");
  // Setting the closing visit alone is enough: its date, speciality and health group are derived
  // at once, before any post.
  Set("VISMD_ID_END", 501);
  EXPECT_EQ(E("PRSDSP_DT_END").toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
  EXPECT_EQ(E("MDSPC_CD_V021_END").toInt(), 76);
  EXPECT_EQ(S("C_PRSDSP_CLOSE"), "Дата: 20.03.2024; ГрпЗдор: 2");
  Set("DSPCS_CD", 1);
  EXPECT_EQ(S("DSPCS_NAME"), "Выздоровление");
  // Clearing the opening takes the closing visit and its cause with it.
  Set("VISDS_ID_BEG", VarNull());
  for (const char* f : {"PRSDSP_DT_BEG", "DSUN_CD", "DOCT_CD", "MDSPC_CD_V021_BEG", "VISMD_ID_END", "PRSDSP_DT_END",
                        "MDSPC_CD_V021_END", "DSPCS_CD", "DSPCS_NAME"})
    EXPECT_TRUE(VarIsClear(E(f))) << f;
  EXPECT_EQ(S("C_PRSDSP_OPEN"), "");
  // The patient is not part of the opening data and survives the clearing.
  EXPECT_EQ(E("PRS_CD").toInt(), cPrsId);
}

TEST_F(PersDspTest, RecordChecksRefuseThePostAndKeepTheValues) {
  const struct {
    QVariant visDsBeg, visEnd, cause;
    int htReq, htExists;
    const char* text;
  } cases[] = {
      {701, 501, VarNull(), 0, 0, "Не указано значение причины снятия с учёта"},
      {VarNull(), VarNull(), VarNull(), 0, 0, "Не выбрана дата начала случая ДУ"},
      {701, 502, 1, 0, 0, "Дата начала случая ДУ не может быть бльше конечной даты"},
      {701, 503, 1, 0, 0,
       "Специализация врача открывшего случай диспансерного учета не соответствует специализации закрывающего"},
      {701, VarNull(), VarNull(), 0, 1, "Пациент не может получать ВМП, если она ему не требуется!"},
  };
  for (const auto& c : cases) {
    Boxes->Clear();
    ASSERT_TRUE(Dm->OpenPrsDspEdt(-1, c.visDsBeg, 0));
    // Null means that the case leaves the field untouched. The closing visit is set before the
    // cause, because a cause on a record that is still open is refused as soon as it is set.
    if (!VarIsClear(c.visEnd)) Set("VISMD_ID_END", c.visEnd);
    if (!VarIsClear(c.cause)) Set("DSPCS_CD", c.cause);
    Set("PRSDSP_HT_REQ", c.htReq);
    // In the last case high-tech care is marked as received (1) but not as required (0), and that
    // pair is refused.
    Set("PRSDSP_HT_EXISTS", c.htExists);
    EXPECT_FALSE(Dm->ApplyPrsDspEdt());
    EXPECT_EQ(Boxes->Texts(), QStringList{QString::fromUtf8(c.text)});
    // The refused record stays in insert with its values, so the user can correct it instead of
    // typing it again.
    EXPECT_EQ(Edt()->State(), dsInsert);
    EXPECT_TRUE(VarSame(E("VISMD_ID_END"), c.visEnd)) << c.text;
    // Drops the refused record, so that the next case opens a fresh one.
    Dm->ClosePrsDspEdt();
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSDISP"), 0);

  // A cause for an open record is refused at once.
  ASSERT_TRUE(Dm->OpenPrsDspEdt(-1, 701, 0));
  // This refusal comes from setting the field, not from the save, so it arrives as an exception
  // and the field stays empty.
  try {
    Set("DSPCS_CD", 1);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), "Причина снятия с учета указана для открытого случая ДУ!");
  }
  EXPECT_TRUE(VarIsClear(E("DSPCS_CD")));
}

TEST_F(PersDspTest, DuplicateAndSimilarObservationsAreRefused) {
  StoreDispensaryRecord();
  const struct {
    int visDs;
    // Only the start of the message is compared, so text that follows it does not matter here.
    const char* start;
  } cases[] = {{713, "Пациент уже стоит на ДУ c DS: I10, Спец: 76, ДатаНач: 10.03.2024"},
               {710, "Пациент уже стоит на ДУ c DS подобным: I11, Спец: 76, ДатаНач: 10.03.2024"}};
  // The stored record was opened by 701, with diagnosis I10. Visit diagnosis 713 repeats it, while
  // 710 brings the related code I11 and gets the "similar" wording. These refusals go to Errors,
  // unlike the record checks above, which use message boxes.
  for (const auto& c : cases) {
    Errors->Messages.clear();
    ASSERT_TRUE(Dm->OpenPrsDspEdt(-1, c.visDs, 0));
    EXPECT_FALSE(Dm->ApplyPrsDspEdt());
    ASSERT_EQ(Errors->Messages.size(), 1);
    EXPECT_TRUE(Errors->Messages[0].startsWith(QString::fromUtf8(c.start))) << Errors->Messages[0].toStdString();
    // The attempted record is still being edited after the refusal and keeps its opening
    // diagnosis.
    EXPECT_NE(Edt()->State(), dsBrowse);
    EXPECT_EQ(E("VISDS_ID_BEG").toInt(), c.visDs);
    Dm->ClosePrsDspEdt();
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSDISP"), 1);
  // A refused save must not leave the write transaction open, or it would hold its locks and carry
  // over into the next save.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

TEST_F(PersDspTest, SavedRecordWithDiagnosesAndPlanGoesWholeOnDelete) {
  // The patient is given a district, so that the list can show "7, Участок 7" further down.
  ExecCommitted({"INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (7, 'Участок 7')",
                 "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 200, 7, '01.01.2020')"});
  ASSERT_TRUE(Dm->OpenPrsDspEdt(-1, 701, 0));
  Set("VISMD_ID_END", 501);
  Set("DSPCS_CD", 2);
  ASSERT_TRUE(Dm->ApplyPrsDspEdt());
  // The last two flags are joined without a slash, so "00" is care not required and not received.
  EXPECT_EQ(Value("SELECT PRS_CD || '/' || VISDS_ID_BEG || '/' || VISMD_ID_END || '/' || DSPCS_CD || '/' || "
                  "PRSDSP_HT_REQ || PRSDSP_HT_EXISTS FROM PERSDISP")
                .toString(),
            "200/701/501/2/00");
  ASSERT_TRUE(Dm->OpenPrsDspLst(cPrsId));
  TIBQuery* lst = Dm->IBqryPersDsp();
  ASSERT_EQ(lst->RecordCount(), 1);
  EXPECT_EQ(lst->FieldByName("C_UCH_DESCR")->AsString(), "7, Участок 7");
  EXPECT_EQ(lst->FieldByName("C_DSPCS_DESCR")->AsString(), "2, Выбыл");
  EXPECT_EQ(lst->FieldByName("C_DOCT_DESCR")->AsString(), "101, Акулова Анна Борисовна");

  // A diagnosis: type 2 by default, the code required and looked up.
  ASSERT_TRUE(Dm->OpenPrsDspDSEdt(0));
  TIBQuery* ds = Dm->IBqryPrsDspDSEdt();
  EXPECT_EQ(ds->FieldByName("DSTP_ID")->AsInteger(), 2);
  // The code is still empty, so the post must throw. The row stays in insert, and the same row is
  // completed below.
  EXPECT_THROW(ds->Post(), std::exception);
  ds->FieldByName("DSUN_CD")->SetAsString("J069");
  ds->Post();
  EXPECT_EQ(ds->FieldByName("DS_NAME_JOIN")->AsString(), "Острая инфекция");
  // Post only caches the row; this writes it to the database in the write transaction.
  ApplyUpdatesInTrans(ds, DtMdObj()->IBTrWrite());
  // A plan item: today by default, its date required.
  ASSERT_TRUE(Dm->OpenPrsDspItmEdt(0));
  TIBQuery* itm = Dm->IBqryPrsDspItmEdt();
  EXPECT_EQ(itm->FieldByName("PRSDSPITM_DT_PLAN")->AsDate(), Today());
  // The default date is removed on purpose to reach the check for an empty one.
  itm->FieldByName("PRSDSPITM_DT_PLAN")->Clear();
  try {
    itm->Post();
    ADD_FAILURE() << "posted";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), "Не указано значение поля 'Дата план'");
  }
  itm->FieldByName("PRSDSPITM_DT_PLAN")->SetValue(QDate(2024, 6, 1));
  itm->FieldByName("PRSDSPITM_DESCR")->SetAsString("Осмотр кардиолога");
  itm->Post();
  ApplyUpdatesInTrans(itm, DtMdObj()->IBTrWrite());
  // The list is opened again to read the diagnosis and the plan item back from the database. The
  // code stored as J069 is shown as J06.9, and type 2 as its name.
  ASSERT_TRUE(Dm->OpenPrsDspLst(cPrsId));
  EXPECT_EQ(Dm->IBqryPrsDspDS()->FieldByName("C_DS_DESCR")->AsString(), "J06.9, Сопутствующий");
  EXPECT_EQ(Dm->IBqryPrsDspItm()->RecordCount(), 1);

  const int id = lst->FieldByName("PRSDSP_ID")->AsInteger();
  QString err;
  ASSERT_TRUE(Dm->DelPrsDsp(id, err)) << err.toStdString();
  // The child tables are checked along with the main one, since rows left behind would belong to
  // no record.
  for (const char* table : {"PERSDISP", "PERSDISPDS", "PERSDISPITM"})
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

// The record is deleted by plain SQL, without DelPrsDsp, so it is the database itself that has to
// remove the diagnoses and plan items. Counts are never negative, so a sum of 0 means that both
// tables are empty.
TEST_F(PersDspTest, DeletingARecordInTheDatabaseTakesItsRowsWithIt) {
  StoreDispensaryRecord();
  ExecCommitted({"INSERT INTO PERSDISPDS (PRSDSP_ID, DSUN_CD, DSTP_ID) VALUES (1, 'J069', 2)",
                 "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '01.06.2024')",
                 "DELETE FROM PERSDISP"});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSDISPDS") + Count("SELECT COUNT(*) FROM PERSDISPITM"), 0);
}

TEST_F(PersDspTest, EditorStaysOpenWithoutChangesAndClearsTheOpening) {
  StoreDispensaryRecord();
  // Closes the stored record and gives it a cause, so that the editor starts with the closing text
  // filled and the cause field enabled.
  ExecCommitted({"UPDATE PERSDISP SET VISMD_ID_END = 501, DSPCS_CD = 1"});
  TPerson person(DtMdObj());
  person.SetId(cPrsId);
  ASSERT_TRUE(person.LoadOnDate(cWorkDate));
  Dm->SetPerson(&person);
  ASSERT_TRUE(Dm->OpenPrsDspEdt(1, VarNull(), 1));
  std::unique_ptr<TfrmPersDspEdt> f(TFormBase::Create<TfrmPersDspEdt>(nullptr));
  f->SetDtMdPersDsp(Dm.get());
  f->show();
  EXPECT_TRUE(f->lblPrsDescr->text().contains("Петров"));
  EXPECT_EQ(f->dbEdPrsDspClose->text(), "Дата: 20.03.2024; ГрпЗдор: 2");
  SaveScreenshot(*f, "frmPersDspEdt");
  EXPECT_TRUE(f->dbEdDspCsCd->isEnabled());
  // With nothing changed, OK neither closes the window nor shows a message.
  f->btnOk->click();
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  // Clearing the opening empties the closing text as well and disables the cause, which has no
  // meaning for a record that is not closed.
  f->btnOpenClear->click();
  EXPECT_EQ(f->dbEdPrsDspOpen->text(), "");
  EXPECT_EQ(f->dbEdPrsDspClose->text(), "");
  EXPECT_FALSE(f->dbEdDspCsCd->isEnabled());
  f->btnOk->click();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Не выбрана дата начала случая ДУ"});
  EXPECT_TRUE(f->isVisible());
  // The clearing lived only in the editor: after the refused OK the stored record still has its
  // opening diagnosis 701.
  EXPECT_EQ(Value("SELECT VISDS_ID_BEG FROM PERSDISP").toInt(), 701);
}

}  // namespace
