// The disease-character analysis: the patients' diagnoses of a month (Z codes
// left out) with and without a character, the proposal from earlier visits,
// writing (only changed rows, NULL for an emptied proposal, a failure that
// keeps the edits), discarding, the similar diagnoses, and the window with
// its period dialog and its close question.
#include "Screenshot.h"
#include "JournalFixture.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPrsDSChar.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "ServerPair.h"
#include "PrsDSChar.h"
#include "RepPrm0.h"
#include "StrList.h"
#include "UframeDtBegDtEnd.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class PrsDSCharTest : public JournalTest {
protected:
  void SetUp() override {
    JournalTest::SetUp();
    // Earlier visits: Иванова's acute J06.9 of last year ended with the ending result,
    // Петров's I10 of this year is known.
    Visit(1, 100, 1, "10.01.2023", 1, 10, nullptr, 301);
    Service(11, 1, 500, "J069", 1);
    Visit(2, 200, 1, "10.02.2024", 1);
    Service(12, 2, 500, "I10", 3);
    // The month: two diagnoses of Иванова without a character, Петров's I10 without and K29.1
    // with one; Сидоров only with a Z code.
    Visit(3, 100, 1, "05.03.2024", 1);
    Service(13, 3, 500, "J069");
    Service(14, 3, 500, "K290");
    Visit(4, 200, 2, "12.03.2024", 2, 20);
    Service(15, 4, 500, "I10");
    Service(16, 4, 500, "K291", 3);
    Visit(5, 300, 1, "14.03.2024", 1);
    Service(17, 5, 500, "Z000");
    ExecCommitted({"INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('K290', 'K290')",
                   "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('K290', 'K291')",
                   "CREATE GENERATOR GEN_TEST_UPD",
                   "CREATE EXCEPTION E_TEST_DSCH 'Недопустимый характер заболевания'",
                   "CREATE TRIGGER VISITDS_TEST FOR VISITDS BEFORE UPDATE AS BEGIN "
                   "IF (NEW.DSCH_CD = 99) THEN EXCEPTION E_TEST_DSCH; "
                   "NEW.EPMR_ID = GEN_ID(GEN_TEST_UPD, 1); END"});
    Dm = std::make_unique<TDtMdPrsDSChar>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    JournalTest::TearDown();
  }
  bool OpenMarch() {
    return Dm->OpenPrsLst(QDate(2024, 3, 31), QDate(2024, 3, 1)) && Dm->OpenDsChLst();
  }
  // Every diagnosis row as "PRS_CD DSUN_CD DSCH_CD>DSCH_CD_NEW PRG_CALC", the range lifted.
  QStringList Rows() {
    TClientDataSet* ds = Dm->clDSPrsDS;
    ds->CancelRange();
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
      out << QStringLiteral("%1 %2 %3>%4 %5")
                 .arg(ds->FieldByName("PRS_CD")->AsString(), ds->FieldByName("DSUN_CD")->AsString(),
                      ds->FieldByName("DSCH_CD")->AsString(), ds->FieldByName("DSCH_CD_NEW")->AsString(),
                      ds->FieldByName("PRG_CALC")->AsString());
    Dm->IBqryPrs->Locate("PRS_CD", Dm->IBqryPrs->FieldByName("PRS_CD")->Value());
    ds->SetRange(Dm->IBqryPrs->FieldByName("PRS_CD")->Value(), Dm->IBqryPrs->FieldByName("PRS_CD")->Value());
    return out;
  }
  QString Stored() {
    return ValueCommitted("SELECT LIST(VISDS_ID || ':' || COALESCE(DSCH_CD, '-'), ' ') FROM (SELECT VISDS_ID, DSCH_CD "
                          "FROM VISITDS WHERE VISDS_ID BETWEEN 13 AND 16 ORDER BY VISDS_ID)")
        .toString();
  }
  // Sets the proposal of the patient's row of the diagnosis.
  void Propose(int prsCd, const char* dsCd, const QVariant& value) {
    ASSERT_TRUE(Dm->IBqryPrs->Locate("PRS_CD", prsCd));
    ASSERT_TRUE(Dm->clDSPrsDS->Locate("DSUN_CD", QString::fromLatin1(dsCd)));
    Dm->clDSPrsDS->Edit();
    Dm->clDSPrsDS->FieldByName("DSCH_CD_NEW")->SetValue(value);
    Dm->clDSPrsDS->Post();
  }
  std::unique_ptr<TDtMdPrsDSChar> Dm;
};

}  // namespace

TEST_F(PrsDSCharTest, ListsWithoutZCodesAndProposesOnlyForRowsWithoutCharacter) {
  ASSERT_TRUE(OpenMarch()) << Dm->ErrMsg().toStdString();
  QStringList prs;
  for (Dm->IBqryPrs->First(); !Dm->IBqryPrs->Eof(); Dm->IBqryPrs->Next()) prs << Dm->IBqryPrs->FieldByName("PRS_CD")->AsString();
  EXPECT_EQ(prs, QStringList({"100", "200"}));
  // The range follows the patient.
  Dm->IBqryPrs->First();
  EXPECT_EQ(Dm->clDSPrsDS->RecordCount(), 2);
  const QStringList before = {"100 J069 > 0", "100 K290 > 0", "200 I10 > 0", "200 K291 3>3 0"};
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(Dm->HasDsChChanges());
  // The acute rubric of another year after the ending result, and a first K29: found for the
  // first time; the I10 known this year: none; K29.1 has its character.
  ASSERT_TRUE(Dm->CalcDsCh());
  const QStringList proposed = {"100 J069 >2 1", "100 K290 >2 1", "200 I10 > 0", "200 K291 3>3 0"};
  EXPECT_EQ(Rows(), proposed);
  EXPECT_TRUE(Dm->HasDsChChanges());
  EXPECT_EQ(Dm->IBqryPrs->FieldByName("PRS_CD")->AsInteger(), 100);
  // Not again until written or discarded.
  EXPECT_FALSE(Dm->CalcDsCh());
  ASSERT_TRUE(Dm->CancelDsCh());
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(Dm->HasDsChChanges());
  ASSERT_TRUE(Dm->CalcDsCh());
  EXPECT_EQ(Rows(), proposed);
  // Rows are neither added nor removed.
  EXPECT_THROW(Dm->clDSPrsDS->Append(), EAbort);
  EXPECT_THROW(Dm->clDSPrsDS->Delete(), EAbort);
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(" | ").toStdString();
}

TEST_F(PrsDSCharTest, WritesOnlyChangedRowsAndAFailedWriteKeepsTheEdits) {
  ASSERT_TRUE(OpenMarch());
  ASSERT_TRUE(Dm->CalcDsCh());
  Propose(200, "K291", VarNull());
  // The first write fails inside the database: nothing stored, the edits still pending.
  Propose(100, "K290", 99);
  EXPECT_FALSE(Dm->ApplyDsCh());
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages.value(0).contains("Недопустимый характер заболевания"))
      << Errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(Stored(), "13:- 14:- 15:- 16:3");
  EXPECT_TRUE(Dm->HasDsChChanges());
  EXPECT_EQ(Dm->IBqryPrs->FieldByName("PRS_CD")->AsInteger(), 100);
  // Mended and written again: only the three changed rows, NULL for the emptied one.
  Propose(100, "K290", 2);
  ExecCommitted({"SET GENERATOR GEN_TEST_UPD TO 0"});
  ASSERT_TRUE(Dm->ApplyDsCh());
  EXPECT_EQ(Stored(), "13:2 14:2 15:- 16:-");
  EXPECT_EQ(ValueCommitted("SELECT GEN_ID(GEN_TEST_UPD, 0) FROM RDB$DATABASE").toInt(), 3);
  EXPECT_FALSE(Dm->HasDsChChanges());
  // Rebuilt: the recorded column shows what was written; the patient kept.
  EXPECT_EQ(Rows(), QStringList({"100 J069 2>2 0", "100 K290 2>2 0", "200 I10 > 0", "200 K291 > 0"}));
  EXPECT_EQ(Dm->IBqryPrs->FieldByName("PRS_CD")->AsInteger(), 100);
}

// Another workstation sets the character of J06.9 (row 13) after A read the month; A's
// proposals for it and K29.0 are refused whole: B's character stands, nothing of A's is
// written and the edits stay pending. Read again, A's proposal for K29.0 alone is written.
TEST_F(PrsDSCharTest, ACharacterAnotherSetMeanwhileIsNotOverwritten) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  ASSERT_TRUE(OpenMarch());
  ASSERT_TRUE(Dm->CalcDsCh());
  ExecCommittedOn(pair.B(), {"UPDATE VISITDS SET DSCH_CD = 1 WHERE VISDS_ID = 13"});
  EXPECT_FALSE(Dm->ApplyDsCh());
  EXPECT_TRUE(Errors.Messages.join(" | ").contains(cRowChangedByAnother)) << Errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(Stored(), "13:1 14:- 15:- 16:3");
  EXPECT_TRUE(Dm->HasDsChChanges());
  ASSERT_TRUE(Dm->CancelDsCh());
  ASSERT_TRUE(OpenMarch());
  Propose(100, "K290", 2);
  ASSERT_TRUE(Dm->ApplyDsCh());
  EXPECT_EQ(Stored(), "13:1 14:2 15:- 16:3");
  pair.Stop();
}

TEST_F(PrsDSCharTest, AWriteInTheCallersTransactionIsLeftToTheCaller) {
  ASSERT_TRUE(OpenMarch());
  ASSERT_TRUE(Dm->CalcDsCh());
  Propose(100, "K290", 2);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  ASSERT_TRUE(Dm->ApplyDsCh()) << Errors.Messages.join(" | ").toStdString();
  EXPECT_TRUE(tr->InTransaction());  // neither committed nor rolled back by it
  EXPECT_EQ(Stored(), "13:- 14:- 15:- 16:3");
  tr->Commit();
  EXPECT_NE(Stored(), "13:- 14:- 15:- 16:3");
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(" | ").toStdString();
}

TEST_F(PrsDSCharTest, SimilarDiagnosesDottedEachOnceAndAnEmptyPeriod) {
  TStringList list;
  Dm->FillDsSmlrLst("K290", list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), "K29.0");
  EXPECT_EQ(list.Strings(1), "K29.1");
  ASSERT_TRUE(Dm->OpenPrsLst(QDate(2024, 5, 31), QDate(2024, 5, 1)));
  ASSERT_TRUE(Dm->OpenDsChLst());
  EXPECT_TRUE(Dm->IBqryPrs->IsEmpty());
  EXPECT_TRUE(Dm->clDSPrsDS->IsEmpty());
  EXPECT_TRUE(Dm->CalcDsCh());
}

TEST_F(PrsDSCharTest, WindowAsksThePeriodMarksProposalsAndAsksBeforeDroppingEdits) {
  std::unique_ptr<TfrmPrsDSChar> f(TFormBase::CreateObj<TfrmPrsDSChar>(nullptr, DtMdObj()));
  SaveScreenshot(*f, "frmPrsDSChar");
  EXPECT_FALSE(f->actCalcDsCh->isEnabled());
  // A reversed period is refused by the dialog, which stays open; Cancel ends the refresh.
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 31));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 1));
  OnModal<TfrmRepPrm0>([&](TfrmRepPrm0* d) {
    d->btnOk->click();
    EXPECT_TRUE(d->isVisible());
    d->btnCancel->click();
  });
  f->actRefresh->trigger();
  EXPECT_EQ(Errors.Messages, QStringList({"Значение конечной даты должно быть больше или равно начальной"}));
  EXPECT_FALSE(f->actCalcDsCh->isEnabled());
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  OnModal<TfrmRepPrm0>([](TfrmRepPrm0* d) { d->btnOk->click(); });
  f->actRefresh->trigger();
  EXPECT_EQ(f->dSrcPrs->DataSet()->RecordCount(), 2);
  EXPECT_EQ(ShownTitle(f->dbgEhDS, 3), "Код хар заб *");
  EXPECT_EQ(f->StatusBar->PanelText(0), "");
  EXPECT_TRUE(f->actCalcDsCh->isEnabled());
  EXPECT_FALSE(f->actApplyDsCh->isEnabled());
  // The second diagnosis of the first patient and its similar diagnoses.
  ASSERT_TRUE(f->dSrcDS->DataSet()->Locate("DSUN_CD", "K290"));
  EXPECT_EQ(f->memDSSmlr->toPlainText(), "K29.0\nK29.1");
  EXPECT_EQ(f->lblDSName->text(), "Острый геморрагический гастрит");
  f->actCalcDsCh->trigger();
  EXPECT_FALSE(f->actCalcDsCh->isEnabled());
  EXPECT_TRUE(f->actApplyDsCh->isEnabled());
  TField* dt = f->dSrcDS->DataSet()->FieldByName("VIS_DT");
  EXPECT_EQ(f->dbgEhDS->CellParams(0, dt).Background, QColor(0xC0, 0xDC, 0xC0));
  // Closing with proposals not written asks; No keeps the window.
  Boxes.SetAnswer(false);
  f->close();
  EXPECT_EQ(Boxes.Last(), "Изменения не записаны. Закрыть все равно?");
  EXPECT_TRUE(f->isVisible());
  f->actCancelDsCh->trigger();
  EXPECT_TRUE(f->actCalcDsCh->isEnabled());
  Boxes.Clear();
  f->close();
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  EXPECT_FALSE(f->isVisible());
  f.release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A diagnosis of the period's last day at any hour is listed, one of 00:00
// of the next day not.
TEST_F(PrsDSCharTest, TheLastDayCountsAtAnyHour) {
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '31.03.2024 23:59:30' WHERE VISMD_CD = 3",
                 "UPDATE VISITMED SET VIS_DT = '01.04.2024 00:00:00' WHERE VISMD_CD = 4"});
  std::unique_ptr<TfrmPrsDSChar> f(TFormBase::CreateObj<TfrmPrsDSChar>(nullptr, DtMdObj()));
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  OnModal<TfrmRepPrm0>([](TfrmRepPrm0* d) { d->btnOk->click(); });
  f->actRefresh->trigger();
  TDataSet* prs = f->dSrcPrs->DataSet();
  ASSERT_EQ(prs->RecordCount(), 1);
  EXPECT_EQ(prs->FieldByName("PRS_CD")->AsInteger(), 100);
  EXPECT_EQ(f->dSrcDS->DataSet()->RecordCount(), 2);
  f.release()->deleteLater();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
