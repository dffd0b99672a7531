// The window "Нумератор" offscreen on the embedded database: new counters,
// the refused post and the delete question, emptying the bin of a date and
// resetting a counter to a free range found by the hole procedures.
#include "Screenshot.h"
#include "AppDef.h"
#include "AppProc.h"
#include "AppPublObj.h"
#include "DBGridEh.h"
#include "DMDocNmb.h"
#include "DMObj.h"
#include "DataSet.h"
#include "DbFixture.h"
#include "DocNmb.h"
#include "DocNmbHole.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IntfGarvio.h"
#include "MainWindowForms.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>

namespace {
// Read once at program start, so the seeded rows and the expected values of a run use the same
// year.
const int cYear = QDate::currentDate().year();
}

// The window is already open on an empty DOCNMB when a test body starts. Seeds are committed
// behind its back, so a test that wants them in the list triggers actRefreshDS after seeding.
class DocNmbTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();
    // Institution 1 becomes the active one. Institution 2 lets the tests check that another
    // institution's rows are left alone.
    ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (1, '720001', 'Поликлиника', '72', 1)",
                   "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (2, '720002', 'Стационар', '72', 1)"});
    GlbVarGet(DtMdObj());
    gGlbVar->SetLpu(1);
    GarvioIntfCreate(&CREATEGARVIOINTF, Db());
    // A failed assertion here skips the test body but not TearDown, which copes with W and Shown
    // still being null.
    ASSERT_TRUE(gGarvioIntf);
    // Installed before the window is built, so that messages raised while it opens are recorded
    // and fail the check at the end of SetUp.
    Shown = std::make_unique<MsgRecorder>(true);
    W = new TfrmDocNmb(nullptr);
    W->SetDtMdObj(DtMdObj());
    W->show();
    EXPECT_TRUE(Shown->Texts().isEmpty()) << Shown->Texts().join('\n').toStdString();
  }
  void TearDown() override {
    // The window goes first, while the recorder, the interface and the global variables it was set
    // up with still exist. The rest is released in the reverse order of SetUp.
    delete W.data();
    Shown.reset();
    GarvioIntfRelease();
    GlbVarFree();
    DbTest::TearDown();
  }
  TIBQuery* Counters() const { return W->DtMdDocNmb()->IBqryDocNmb; }
  // Adds a counter of institution 1. SeedCounter(1, cYear, 12) stores kind 1 with 12 as the last
  // number given out, so the next one would be 13.
  void SeedCounter(int kind, int year, int last) {
    ExecCommitted({QStringLiteral("INSERT INTO DOCNMB (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMB_VAL_LAST, DNMB_SQNTL) "
                                  "VALUES (1, %1, %2, %3, 0)").arg(kind).arg(year).arg(last)});
  }
  // Sees committed data, so a change still pending in the write transaction does not show up here.
  QVariant LastValue(int kind = 1) const {
    return ValueCommitted(QStringLiteral("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 1 AND DNMBTP_ID = %1 "
                                         "AND DNMB_YEAR = %2").arg(kind).arg(cYear));
  }
  TAppPublObj FPubl;
  std::unique_ptr<MsgRecorder> Shown;  // what the window reports while it is open
  // Becomes null if the window is destroyed earlier, which keeps the delete in TearDown from
  // freeing it twice.
  QPointer<TfrmDocNmb> W;
};

TEST(DocNmbMenu, RegisteredWindowEnablesTheCommand) {
  RegisterMainWindowForms();
  TfrmMnCorvina w;
  EXPECT_TRUE(w.CommandAction(QStringLiteral("Сервис|Нумератор"))->isEnabled());
}

TEST_F(DocNmbTest, Screenshot) {
  SeedCounter(1, cYear, 12);
  W->actRefreshDS->trigger();
  SaveScreenshot(*W, "frmDocNmb");
}

// A title counts as whole when its column is at least as wide as the text and all columns together
// fit the viewport, so nothing is cut off or scrolled out of sight.
TEST_F(DocNmbTest, HoleDialogShowsBothTitlesWholeScreenshot) {
  SeedCounter(1, cYear, 10);
  const QString ins = QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) "
                                     "VALUES (%1, 1, %2, '01.01.%3')");
  // Contracts 1, 2 and 5 are taken, which leaves a hole of two numbers at 3 and an open range from
  // 6.
  ExecCommitted({ins.arg(1).arg(1).arg(cYear), ins.arg(2).arg(2).arg(cYear), ins.arg(3).arg(5).arg(cYear)});
  W->actRefreshDS->trigger();
  bool shown = false;
  QStringList titles;
  // Must be set up before the action is triggered, because the modal dialog holds trigger() until
  // it is closed. The flag proves that the dialog appeared and the checks inside ran.
  OnModal<TfrmDocNmbHole>([&shown, &titles](TfrmDocNmbHole* d) {
    shown = true;
    const QHeaderView* header = d->dbgEhHole->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      titles << d->dbgEhHole->ColumnTitle(c);
      EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(titles.last())) << c;
    }
    EXPECT_LE(header->length(), d->dbgEhHole->viewport()->width());
    SaveScreenshot(*d, "frmDocNmbHole");
    d->btnCancel->click();
  });
  W->actGetDocNmbLast->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(titles, QStringList({"Начальное значение", "Количество свободных номеров"}));
}

TEST_F(DocNmbTest, KindsAreListedAndANewCounterStartsAtZeroThisYearForTheActiveInstitution) {
  ASSERT_EQ(W->cmbBxDocNmbTp->count(), 3);
  EXPECT_EQ(W->cmbBxDocNmbTp->itemText(2), QStringLiteral("Справка об оплате медицинских услуг"));
  W->cmbBxDocNmbTp->setCurrentIndex(1);
  // setCurrentIndex does not emit the activated signal of a user's choice, so the handler is
  // called directly.
  W->cmbBxDocNmbTpClick();
  MsgRecorder rec;
  Counters()->Append();
  EXPECT_EQ(Counters()->FieldValue("DNMBTP_ID").toInt(), 2);
  EXPECT_EQ(Counters()->FieldValue("DNMB_YEAR").toInt(), cYear);
  EXPECT_EQ(Counters()->FieldValue("DNMB_VAL_LAST").toInt(), 0);
  EXPECT_EQ(Counters()->FieldValue("DNMB_SQNTL").toInt(), 0);
  EXPECT_EQ(Counters()->FieldValue("LPU_ID").toInt(), 1);
  EXPECT_EQ(Counters()->FieldByName("C_LPU_DESCR")->AsString(), QStringLiteral("72-720001, Поликлиника"));
  Counters()->Post();
  EXPECT_EQ(LastValue(2).toInt(), 0);
  EXPECT_EQ(Counters()->RecordCount(), 1);
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join('\n').toStdString();
}

TEST_F(DocNmbTest, NullYearIsRefusedAndDeleteAsksFirst) {
  SeedCounter(1, 2023, 4);
  W->actRefreshDS->trigger();
  Counters()->Append();
  // Append has already filled in the current year, so the field must be cleared to reach the
  // refusal.
  Counters()->FieldByName("DNMB_YEAR")->Clear();
  try {
    Counters()->Post();
    ADD_FAILURE() << "posted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не указано значение поля 'Год'"));
  }
  // Drops the refused record, so that the deletions below act on the stored row of 2023.
  Counters()->Cancel();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMB").toInt(), 1);
  {
    MsgRecorder no(false);
    EXPECT_THROW(Counters()->Delete(), EAbort);
    EXPECT_EQ(no.Last(), QStringLiteral("Удалить запись с Год: 2023 ?"));
    EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMB").toInt(), 1);
  }
  MsgRecorder yes(true);
  Counters()->Delete();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMB").toInt(), 0);
}

TEST_F(DocNmbTest, AFailedWriteRollsBackAndReopensTheList) {
  SeedCounter(1, cYear, 7);
  W->actRefreshDS->trigger();
  Counters()->Append();  // the same year again: the key refuses it
  // The refused insert must leave no open transaction and no cached change. The reopened list
  // shows the stored 7, not the 0 of the appended record.
  EXPECT_ANY_THROW(Counters()->Post());
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_FALSE(Counters()->UpdatesPending());
  EXPECT_EQ(Counters()->RecordCount(), 1);
  EXPECT_EQ(Counters()->FieldValue("DNMB_VAL_LAST").toInt(), 7);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMB").toInt(), 1);
}

TEST_F(DocNmbTest, EmptyingTheBinRemovesThatDatesNumbersOfInstitutionAndKindInEveryYear) {
  SeedCounter(1, cYear, 9);
  const QString ins = QStringLiteral("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) "
                                     "VALUES (%1, %2, %3, %4, '%5')");
  // The first two rows match institution 1, kind 1 and 05.02.2024 and must go, whatever their
  // year. The other three each differ in one respect: date, kind or institution.
  ExecCommitted({ins.arg(1).arg(1).arg(cYear).arg(3).arg("05.02.2024"), ins.arg(1).arg(1).arg(2023).arg(3).arg("05.02.2024"),
                 ins.arg(1).arg(1).arg(cYear).arg(4).arg("06.02.2024"), ins.arg(1).arg(2).arg(cYear).arg(3).arg("05.02.2024"),
                 ins.arg(2).arg(1).arg(cYear).arg(3).arg("05.02.2024")});
  W->actRefreshDS->trigger();
  TDataSet* bin = W->DtMdDocNmb()->IBqryDocNmbDel;
  // The list shows numbers 3 and 4 of the current year's counter. The row of 2023 is not listed,
  // yet emptying the bin removes it too.
  ASSERT_EQ(bin->RecordCount(), 2);
  ASSERT_TRUE(W->spBtnExtClearTrash->isEnabled());
  MsgRecorder rec(true);
  W->spBtnExtClearTrash->click();
  EXPECT_EQ(rec.Last(), QStringLiteral("Очистить корзину за дату: 05.02.2024?"));
  EXPECT_EQ(ValueCommitted("SELECT LIST(LPU_ID || '-' || DNMBTP_ID || '-' || DNMBD_VAL, ',') FROM "
                           "(SELECT * FROM DOCNMBDEL ORDER BY 1, 2, 4)").toString(),
            QStringLiteral("1-1-4,1-2-3,2-1-3"));
  EXPECT_EQ(bin->RecordCount(), 1);
}

TEST_F(DocNmbTest, EmptyingTheBinInTheCallersTransactionLeavesItsEndToTheCaller) {
  ExecCommitted({QStringLiteral("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) "
                                "VALUES (1, 1, %1, 3, '05.02.2024')").arg(cYear)});
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // Rollback comes first because it keeps the seeded row, which the commit pass then needs.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    tr->StartTransaction();
    W->DtMdDocNmb()->ClearTrash(1, 1, QDate(2024, 2, 5));
    EXPECT_TRUE(tr->InTransaction());
    EXPECT_TRUE(Shown->Texts().isEmpty()) << Shown->Texts().join('\n').toStdString();
    EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMBDEL").toInt(), 1);  // not committed by it
    commit ? tr->Commit() : tr->Rollback();
    EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMBDEL").toInt(), commit ? 0 : 1);
  }
}

TEST_F(DocNmbTest, ResetTakesTheFreeRangeAndTheNextNumberIsItsStart) {
  SeedCounter(1, cYear, 10);
  const QString ins = QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCT_NMB, CNTRCT_DT_BEG) "
                                     "VALUES (%1, 1, %2, '01.01.%3')");
  ExecCommitted({ins.arg(1).arg(1).arg(cYear), ins.arg(2).arg(2).arg(cYear), ins.arg(3).arg(5).arg(cYear)});
  W->actRefreshDS->trigger();
  ASSERT_TRUE(W->btnGetDocNmbLast->isEnabled());
  // Holes 3 (2 free) and the open range from 6.
  const auto choose = [this](bool last, bool ok) {
    OnModal<TfrmDocNmbHole>([last, ok](TfrmDocNmbHole* d) {
      TDataSet* holes = d->dbgEhHole->DataSet();
      EXPECT_EQ(holes->RecordCount(), 2);
      // The first hole starts at 3, the last is the open range from 6.
      last ? holes->Last() : holes->First();
      ok ? d->btnOk->click() : d->btnCancel->click();
    });
    W->actGetDocNmbLast->trigger();
  };
  MsgRecorder rec(false);
  choose(false, false);  // the dialog cancelled
  EXPECT_EQ(LastValue().toInt(), 10);
  EXPECT_TRUE(rec.Texts().isEmpty());
  choose(false, true);  // the question refused
  EXPECT_EQ(rec.Last(),
            QStringLiteral("Номер будет выдаваться из диапазона 2 свободных номеров, далее номера заняты. Продолжить?"));
  EXPECT_EQ(LastValue().toInt(), 10);
  rec.SetAnswer(true);
  choose(false, true);
  // The counter stores the number before the range: 3 - 1 = 2, so the next number given out is 3.
  EXPECT_EQ(LastValue().toInt(), 2);
  QString err;
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_EQ(GetNextDocNmb(1, 1, DtMdObj()->IBTrWrite(), err, QDate::currentDate()), 3) << err.toStdString();
  // Undoes the issue of number 3, so the last reset starts from an unchanged counter.
  DtMdObj()->IBTrWrite()->Rollback();
  rec.Clear();
  choose(true, true);  // the open range: no question
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join('\n').toStdString();
  // The open range starts at 6, so 6 - 1 = 5 is stored.
  EXPECT_EQ(LastValue().toInt(), 5);
}
