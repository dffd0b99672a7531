// The referral editor on the test database: the data module's defaults,
// field rules, checks, write and delete, and the dialog offscreen driven by
// its controls.
#include "PersFixture.h"

#include "DMObj.h"
#include "DMPers.h"
#include "DMPrsDirEdt.h"
#include "IBTransaction.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "UnMedPersSet.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PersDirEdt.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QCoreApplication>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Seeds the rows a referral depends on and owns the data module and the dialog of each test. A
// test calls Open first and ShowDialog after it, because the dialog is handed the module that Open
// created.
class PersDirEdtTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    // Referral 5 is stored without kind, institution, policy or end date, so tests can see those
    // fields being filled from Null. Policy 7 belongs to patient 100, whose referrals are edited
    // here, and policy 8 to patient 200, which makes it the foreign one.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '660002', 'Областная больница', '66')",
        "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME, DIRKND_DT_BEG) VALUES (1, 'На консультацию', '01.01.2020')",
        "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME, DIRKND_DT_BEG) VALUES (3, 'На обследование', '01.01.2020')",
        "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME, MTHDGNSTD_DT_BEG) VALUES (5, 'УЗИ', '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (7, 100, 1, 1, 'АБ', '123', '01.01.2015')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (8, 200, 1, 1, '999', '01.01.2015')",
        "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, RGN_CD, PRSDIR_MSE) VALUES (5, 100, '01.02.2024', '72', 0)",
    });
  }
  // The dialog holds a plain pointer to the module, so it must go first, and both go before the
  // base fixture takes down the database they work on.
  void TearDown() override {
    Dlg.reset();
    Dir.reset();
    PersTest::TearDown();
  }
  // Passing -1 starts a new referral in insert state, while a stored code opens that row. The
  // returned query is the module's own: a second Open replaces the module, so a pointer kept from
  // the first must not be used afterwards.
  TIBQuery* Open(int prsDirCd) {
    Dir = std::make_unique<TDtMdPrsDirEdt>(nullptr, DtMdObj(), cIvanova, prsDirCd, -1);
    EXPECT_TRUE(Dir->OpenPrsDir()) << Dir->LastErrMsg().toStdString();
    return Dir->IBqryPrsDir;
  }
  // Needs a module from Open. Changes made through the returned query and through the dialog's
  // controls therefore meet in the same record.
  void ShowDialog() {
    Dlg.reset(TFormBase::CreateObj<TfrmPersDirEdt>(nullptr, DtMdObj()));
    Dlg->SetDtMdPrsDirEdt(Dir.get());
    Dlg->show();
  }
  static QString Text(TDataSet* ds, const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); }
  static bool IsNull(TDataSet* ds, const char* f) { return ds->FieldByName(QLatin1String(f))->IsNull(); }
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // signal is sent by hand. Without it a slot connected to activated would not run and the field
  // would keep its old value.
  void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  // Declared before Dlg because members are destroyed in reverse order: even without TearDown the
  // dialog would go before the module it points to.
  std::unique_ptr<TDtMdPrsDirEdt> Dir;
  std::unique_ptr<TfrmPersDirEdt> Dlg;
};

TEST_F(PersDirEdtTest, NewReferralStartsWithWorkDateAndActiveInstitutionAndTakesItsCodeOnWrite) {
  TIBQuery* q = Open(-1);
  EXPECT_EQ(q->State(), dsInsert);
  // The expected date is fixed, so the default has to come from the work date and not from the
  // computer's clock.
  EXPECT_EQ(q->FieldByName("PRSDIR_DT")->AsDate(), QDate(2024, 6, 1));
  EXPECT_EQ(q->FieldByName("LPU_ID")->AsInteger(), 1);
  EXPECT_EQ(Text(q, "RGN_CD"), "72");
  EXPECT_EQ(Text(q, "C_LPU_DESCR"), "Рег: 72, Код: 720001, Городская поликлиника");
  EXPECT_EQ(q->FieldByName("PRSDIR_MSE")->AsInteger(), 0);
  // Before the write both the field and the module hold the placeholder -1. A positive code
  // appears only after SavePrsDir has succeeded.
  EXPECT_EQ(q->FieldByName("PRSDIR_CD")->AsInteger(), -1);
  EXPECT_EQ(Dir->PrsDirCd(), -1);
  ASSERT_TRUE(Dir->SavePrsDir()) << Errors.Messages.join("; ").toStdString();
  EXPECT_GT(Dir->PrsDirCd(), 0);
  EXPECT_EQ(Count("PERSDIR", QStringLiteral("PRSDIR_CD = %1 AND PRS_CD = 100 AND RGN_CD = '72' AND LPU_ID = 1")
                                 .arg(Dir->PrsDirCd())),
            1);
}

TEST_F(PersDirEdtTest, ChecksBeforeWriteRefuseInOrderAndWriteNothing) {
  // Each row fills four fields of a new referral dated 01.06.2024. A kind makes the region
  // optional (row 1), no kind requires it (row 2), and a sum requires an end date (row 3). An end
  // of 31.05.2024 lies before the start and is refused, while 01.06.2024, the same day, is
  // accepted.
  struct Case {
    QVariant kind, region, sum, end;
    QString error;  // empty: written
  } cases[] = {
      {1, VarNull(), VarNull(), VarNull(), ""},
      {VarNull(), VarNull(), VarNull(), VarNull(), "Не указано значение поля 'Регион'"},
      {VarNull(), "72", 100.5, VarNull(), "Не указано значение поля 'Дата кон'"},
      {VarNull(), "72", VarNull(), QDate(2024, 5, 31), "Конечная дата меньше начальной даты"},
      {VarNull(), "72", 100.5, QDate(2024, 6, 1), ""},
  };
  for (const Case& c : cases) {
    // Counted anew in every round, since the accepted cases leave their row behind: the table
    // grows from one row to two after the first case and to three after the last.
    const int before = Count("PERSDIR");
    TIBQuery* q = Open(-1);
    // The Null region matters as much as the filled ones: a new referral already starts with
    // region 72, and without overwriting it the missing region could not be tested.
    Set(q, {{"DIRKND_ID", c.kind}, {"RGN_CD", c.region}, {"PRSDIR_SM", c.sum}, {"PRSDIR_DT_END", c.end}});
    Errors.Messages.clear();
    const bool ok = Dir->SavePrsDir();
    EXPECT_EQ(ok, c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(Count("PERSDIR"), before + (ok ? 1 : 0));
    if (!c.error.isEmpty()) {
      // The whole list is compared, so a refusal must produce exactly one message.
      EXPECT_EQ(Errors.Messages, QStringList{c.error});
    }
  }
}

TEST_F(PersDirEdtTest, InstitutionSetsRegionAndClearsDepartmentAndItsClearButtonClearsTheRegion) {
  TIBQuery* q = Open(5);
  ShowDialog();
  q->Edit();
  q->FieldByName("PODR_CD_JOIN")->SetAsString("01");
  // A department belongs to an institution, so setting the institution drops the department code
  // entered before it. The code has to be entered again afterwards, and then resolves to
  // department 10.
  q->FieldByName("LPU_ID")->SetValue(1);
  EXPECT_TRUE(IsNull(q, "PODR_CD_JOIN"));
  q->FieldByName("PODR_CD_JOIN")->SetAsString("01");
  EXPECT_EQ(q->FieldByName("PODR_ID")->AsInteger(), 10);
  // Moving from institution 1 to 2 takes the region along, from 72 to 66, and drops department 10,
  // which the new institution does not have.
  q->FieldByName("LPU_ID")->SetValue(2);
  EXPECT_EQ(Text(q, "RGN_CD"), "66");
  EXPECT_TRUE(IsNull(q, "PODR_ID"));
  EXPECT_EQ(Text(q, "C_LPU_DESCR"), "Рег: 66, Код: 660002, Областная больница");
  // Clearing the institution also empties the region it had set, its code and the calculated
  // description.
  Dlg->btnLPUClear->click();
  EXPECT_TRUE(IsNull(q, "LPU_ID"));
  EXPECT_TRUE(IsNull(q, "RGN_CD"));
  EXPECT_TRUE(IsNull(q, "LPU_CD"));
  EXPECT_EQ(Text(q, "C_LPU_DESCR"), "");
  // Without a kind the referral needs a region again.
  EXPECT_FALSE(Dir->SavePrsDir());
  EXPECT_EQ(Errors.Messages.last(), "Не указано значение поля 'Регион'");
}

TEST_F(PersDirEdtTest, KindListClearsStudyMethodAndServiceForAnyKindButThree) {
  TIBQuery* q = Open(5);
  ShowDialog();
  // The search matches part of the text, so the test does not depend on what else the list shows
  // beside the name.
  Choose(Dlg->cmbBxDirKind, Dlg->cmbBxDirKind->findText("На обследование", Qt::MatchContains));
  EXPECT_EQ(q->FieldByName("DIRKND_ID")->AsInteger(), 3);
  EXPECT_TRUE(Dlg->cmbBxMethDgnStd->isEnabled());
  Choose(Dlg->cmbBxMethDgnStd, Dlg->cmbBxMethDgnStd->findText("УЗИ", Qt::MatchContains));
  EXPECT_EQ(q->FieldByName("MTHDGNSTD_ID")->AsInteger(), 5);
  // Going from kind 3 to kind 1 must both erase the chosen method 5 and disable the boxes; a
  // disabled box over a kept value would save a method the user can no longer see as editable.
  Choose(Dlg->cmbBxDirKind, Dlg->cmbBxDirKind->findText("На консультацию", Qt::MatchContains));
  EXPECT_EQ(q->FieldByName("DIRKND_ID")->AsInteger(), 1);
  EXPECT_TRUE(IsNull(q, "MTHDGNSTD_ID"));
  EXPECT_FALSE(Dlg->cmbBxMethDgnStd->isEnabled());
  EXPECT_FALSE(Dlg->dbEdEhOperCd->isEnabled());
  // Entry 0 is the blank one, and choosing it writes Null to the kind.
  Choose(Dlg->cmbBxDirKind, 0);
  EXPECT_TRUE(IsNull(q, "DIRKND_ID"));
}

TEST_F(PersDirEdtTest, PolicyOfThePatientIsDescribedAndAnotherPatientsPolicyIsRefused) {
  // Names of 128 characters push the description over its limit. The payment kind takes 128, the
  // part \", АБ 123, 72001 \" takes 16, which leaves 96 of the company's 128 letters before the
  // cut at 240.
  ExecCommitted({"UPDATE INSCOMP SET INSC_NAME = '" + QString(128, QChar(u'Я')) + "' WHERE INSC_CD = 1",
                 "UPDATE TYPEPAY SET TPP_NAME = '" + QString(128, QChar(u'Т')) + "' WHERE TPP_CD = 1"});
  TIBQuery* q = Open(5);
  EXPECT_EQ(Text(q, "C_PRSINS_DESCR"), "");
  q->Edit();
  q->FieldByName("PRSINS_ID")->SetValue(7);
  const QString descr = Text(q, "C_PRSINS_DESCR");
  EXPECT_EQ(descr.size(), 240);
  EXPECT_TRUE(descr.startsWith(QString(128, QChar(u'Т')) + ", АБ 123, 72001 ЯЯЯ")) << descr.toStdString();
  try {
    // The refusal is thrown by the assignment itself, so no save is needed to meet it. ADD_FAILURE
    // does not throw, so a wrongly accepted policy is reported and the check of the kept value
    // still runs.
    q->FieldByName("PRSINS_ID")->SetValue(8);
    ADD_FAILURE() << "another patient's policy taken";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), "Полис с кодом 8 не найден в списке полисов пациента");
  }
  EXPECT_EQ(q->FieldByName("PRSINS_ID")->AsInteger(), 7);
}

TEST_F(PersDirEdtTest, UnknownCodeIsRefusedWithTheValidatorsTextAndTheFieldKeepsItsValue) {
  TIBQuery* q = Open(5);
  q->Edit();
  try {
    // The code is refused on entry, long before a save, and the region 72 of the stored referral
    // stays in place.
    q->FieldByName("RGN_CD")->SetText("99");
    ADD_FAILURE() << "unknown region taken";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), "Введенный код региона не найден в справочнике Регион");
  }
  EXPECT_EQ(Text(q, "RGN_CD"), "72");
}

TEST_F(PersDirEdtTest, DeleteIsRefusedByCourseCaseAndVisitServiceInThatOrderWithOneMessage) {
  // All three dependents exist at the same time, so the first refusal shows which one is looked
  // for first.
  ExecCommitted({"INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSDIR_CD) VALUES (1, 100, 5)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSDIR_CD) VALUES (1, 100, 5)",
                 "INSERT INTO VISITUSL (VISUSL_ID, PRSDIR_ID) VALUES (1, 5)"});
  // The two arrays run in parallel: entry i names the table expected in round i and the statement
  // that removes its row, which lets the next dependent come up in the following round.
  const char* tables[] = {"Курс лечения", "ЗС лечения", "Услуга при посещении"};
  const char* drops[] = {"DELETE FROM PERSCURS", "DELETE FROM PERSSLUCH", "DELETE FROM VISITUSL"};
  Open(5);
  for (int i = 0; i < 3; ++i) {
    Errors.Messages.clear();
    EXPECT_FALSE(Dir->DeletePrsDir());
    EXPECT_EQ(Errors.Messages,
              QStringList{QStringLiteral("Удаление невозможно. Существуют зависимые записи в таблице '%1'!")
                              .arg(QString::fromUtf8(tables[i]))});
    ExecCommitted({drops[i]});
  }
  // Three refusals have left the referral in place; with the last dependent gone the same module
  // deletes it without being reopened.
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5"), 1);
  EXPECT_TRUE(Dir->DeletePrsDir()) << Dir->LastErrMsg().toStdString();
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5"), 0);
}

// With the caller's write transaction active the delete joins it: the
// caller's rollback takes back both its own row and the delete, its commit
// keeps both.
TEST_F(PersDirEdtTest, DeleteInTheCallersTransactionIsLeftToTheCaller) {
  Open(5);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // The rollback round comes first because it leaves referral 5 in the database for the commit
  // round, which deletes it for good.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    tr->StartTransaction();
    ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'CALLER')"));
    EXPECT_TRUE(Dir->DeletePrsDir()) << Dir->LastErrMsg().toStdString();
    ASSERT_TRUE(tr->InTransaction());  // neither committed nor rolled back
    // The delete is still pending, and a count of 1 shows that Count does not see the uncommitted
    // work of the write transaction.
    EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5"), 1);
    if (commit) tr->Commit();
    else tr->Rollback();
    EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5"), commit ? 0 : 1);
    EXPECT_EQ(Count("GLBVAR", "GLBV_CD = 'CALLER'"), commit ? 1 : 0);
  }
}

TEST_F(PersDirEdtTest, ApplyWritesKeepsTheDialogOpenAndClearsTheModifiedFlag) {
  TIBQuery* q = Open(5);
  ShowDialog();
  q->Edit();
  // Text of blanks alone is stored as Null, not as two spaces.
  q->FieldByName("PRSDIR_NMB")->SetText("  ");
  EXPECT_TRUE(IsNull(q, "PRSDIR_NMB"));
  q->FieldByName("PRSDIR_NMB")->SetText("Н-17");
  EXPECT_TRUE(Dir->Modified());
  EXPECT_TRUE(Dlg->actApply->isEnabled());
  Dlg->btnApply->click();
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_FALSE(Dir->Modified());
  EXPECT_FALSE(Dlg->actApply->isEnabled());
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5 AND PRSDIR_NMB = 'Н-17'"), 1);
}

TEST_F(PersDirEdtTest, ServerErrorWhileWritingRollsBackAndKeepsTheDialogOpen) {
  // The generator gives the code of a stored referral: the insert fails on the key.
  ExecCommitted({"SET GENERATOR GEN_PRSDIR_CD TO 4"});
  // With the generator at 4 the next code is 5, which the seeded referral already has.
  Open(-1);
  ShowDialog();
  Dlg->btnOk->click();
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_FALSE(Errors.Messages.isEmpty());
  // A write transaction left open after the failure would keep its locks and get in the way of the
  // next save.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Count("PERSDIR"), 1);
}

TEST_F(PersDirEdtTest, StaffSetIsPickedInThePickerFilteredByTheDepartmentAndClearedByItsButton) {
  // Specialist 11 works in department 10 and specialist 12 in department 11, so a picker without
  // the filter would offer two people instead of one.
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')",
                 "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, '102', 'Быков', 'Олег')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2020')",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 11, '01.01.2020')"});
  TIBQuery* q = Open(5);
  ShowDialog();
  q->Edit();
  q->FieldByName("LPU_ID")->SetValue(1);
  q->FieldByName("PODR_CD_JOIN")->SetAsString("01");
  // If the picker never opens, the value stays -1, which tells that failure from an empty list.
  int shown = -1;
  // The handler has to be registered before the click, because the click does not return until the
  // modal picker is closed.
  OnModal<TfrmMedPersSetExt>([&shown](TfrmMedPersSetExt* f) {
    shown = int(f->Shown().size());
    f->lstVwMdPrsSet->setCurrentIndex(f->lstVwMdPrsSet->model()->index(0, 0));
    TypeKey(f->lstVwMdPrsSet, Qt::Key_Space, QStringLiteral(" "));
    f->btnOk->click();
    // Should OK refuse to close the picker, this ends its modal loop; otherwise the click below
    // would never return.
    if (f->isVisible()) f->reject();
  });
  Dlg->findChild<QToolButton*>("dbEdEhMdPrsSetDescrBtn")->click();
  EXPECT_EQ(shown, 1);  // only the specialist of department 01
  ASSERT_FALSE(IsNull(q, "MDPRSSET_ID"));
  EXPECT_EQ(Count("MEDPERSSETITM", QStringLiteral("MDPRSSET_ID = %1 AND DOCTSPC_ID = 11").arg(q->FieldByName("MDPRSSET_ID")->AsInteger())), 1);
  EXPECT_EQ(Text(q, "MDPRSSET_DESCR"), VarToStr(Scalar(QStringLiteral("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = %1")
                                                           .arg(q->FieldByName("MDPRSSET_ID")->AsInteger()))));
  Dlg->btnMdPrsSetClear->click();
  EXPECT_TRUE(IsNull(q, "MDPRSSET_ID"));
  EXPECT_TRUE(IsNull(q, "MDPRSSET_DESCR"));
}

TEST_F(PersDirEdtTest, EmptyDateShowsBlankStaysNullUntouchedTakesATypedDateAndIsClearedToNull) {
  ExecCommitted({"UPDATE PERSDIR SET PRSDIR_PRSCS_DT = '15.02.2024' WHERE PRSDIR_CD = 5"});
  TIBQuery* q = Open(5);
  ShowDialog();
  QDateEdit* end = Dlg->dbDtTmEhPrsDirDtEnd;
  QDateEdit* tal = Dlg->dbDtTmEhPrsDirTalDt;
  QDateEdit* planned = Dlg->dbDtTmEhPrsDirPrsCsDt;
  // The text is trimmed because a blank date may be shown as spaces.
  for (QDateEdit* d : {end, tal}) EXPECT_TRUE(d->text().trimmed().isEmpty()) << d->text().toStdString();
  EXPECT_EQ(planned->text(), "15.02.2024");
  // Passing through an empty date and confirming it leaves it Null.
  end->setFocus();
  TypeKey(end, Qt::Key_Return);
  EXPECT_TRUE(IsNull(q, "PRSDIR_DT_END"));
  // A typed date goes to its field.
  tal->setFocus();
  // Digits alone are typed, so the editor itself must spread 10032024 over day, month and year as
  // 10.03.2024.
  QTest::keyClicks(tal, "10032024");
  TypeKey(tal, Qt::Key_Return);
  EXPECT_EQ(q->FieldByName("PRSDIR_TAL_DT")->AsDate(), QDate(2024, 3, 10)) << tal->text().toStdString();
  // Clearing the focused date writes Null and shows blank.
  planned->setFocus();
  // The action carries no argument and works on the focused editor, hence the setFocus before it.
  Dlg->actFieldClear->trigger();
  EXPECT_TRUE(IsNull(q, "PRSDIR_PRSCS_DT"));
  EXPECT_TRUE(planned->text().trimmed().isEmpty()) << planned->text().toStdString();
  Dlg->btnOk->click();
  EXPECT_EQ(Dlg->result(), QDialog::Accepted) << Errors.Messages.join('|').toStdString();
  // The stored row is checked as a whole: the untouched date is still Null, the typed one is
  // written, the cleared one has lost 15.02.2024 and the referral's own date has not moved.
  EXPECT_EQ(Count("PERSDIR", "PRSDIR_CD = 5 AND PRSDIR_DT_END IS NULL AND PRSDIR_TAL_DT = '10.03.2024' "
                             "AND PRSDIR_PRSCS_DT IS NULL AND PRSDIR_DT = '01.02.2024'"),
            1);
}

TEST_F(PersDirEdtTest, Screenshot) {
  TIBQuery* q = Open(5);
  q->Edit();
  Set(q, {{"DIRKND_ID", 3}, {"MTHDGNSTD_ID", 5}, {"PRSINS_ID", 7}, {"LPU_ID", 1}, {"PRSDIR_TAL_DT", QDate(2024, 2, 1)},
          {"PRSDIR_PRSCS_DT", QDate(2024, 2, 15)}});
  q->FieldByName("PRSDIR_NMB")->SetText("Н-17");
  ShowDialog();
  // Lets the pending layout and paint events run before the picture is taken.
  QCoreApplication::processEvents();
  SaveScreenshot(*Dlg, QStringLiteral("frmPersDirEdt"));
}

}  // namespace
