// A window that lends its data module to its editors gives, after those
// editors ran on other rows (cancelled, and for contracts also saved, copied
// and an agreement begun), what a fresh window gives: the values its
// new-record editors start with, its list after "Обновить" and after its
// filter is chosen again, and what its close saves. A scan of the sources
// lists every window method handing its module to an editor, so that each
// such window has a row here or an entry saying why not.
#include "CntrctFixture.h"
#include "PersFixture.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "Cntrct.h"
#include "CntrctEdt.h"
#include "DTools2Win.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "DMPers.h"
#include "Pers.h"
#include "PersEdt.h"
#include "UframeAddr.h"
#include "ModalDriver.h"
#include "PrintQString.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
using cntrcttest::CntrctTest;

// The classes of the windows that have a row below.
const QSet<QString>& WindowsWithRows() {
  static const QSet<QString> rows{QStringLiteral("TfrmCntrct"), QStringLiteral("TfrmPers")};
  return rows;
}

// The classes the scan finds that need no row, or have none yet, and why.
const QMap<QString, QString>& Entries() {
  static const QMap<QString, QString> entries{
      // The booking sheet's widgets share the window's module by design and run no editor on it.
      {QStringLiteral("TfrmAppointments"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TTmSheet"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TTimeSegm"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TPrsUsl"), QStringLiteral("the booking sheet, no editor")},
      // Sub-dialogs of an editor: they run inside the editor of a window's row.
      {QStringLiteral("TfrmCntrctEdt"), QStringLiteral("a sub-dialog of the contract editor")},
      {QStringLiteral("TfrmPrmCntrctCr"), QStringLiteral("a sub-dialog of the contracts window's realisation")},
      {QStringLiteral("TfrmHospSheetEdt"), QStringLiteral("a sub-dialog of the sick-leave editor")},
      {QStringLiteral("TfrmPersCursOMSEdt"), QStringLiteral("a sub-dialog of the course editor")},
      {QStringLiteral("TfrmPersSluchEdt"), QStringLiteral("a sub-dialog of the case editor")},
      {QStringLiteral("TfrmRequestItmEdt"), QStringLiteral("a sub-dialog of the request editor")},
      {QStringLiteral("TfrmBloodTstDataEdt"), QStringLiteral("a sub-dialog of the blood-test editor")},
      {QStringLiteral("TfrmPrsSlOncEdt"), QStringLiteral("the oncology list makes a module per editor")},
      // Windows without a row yet.
      {QStringLiteral("TfrmHospSheet"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmPersContr"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmReestr"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmRefCRM"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmRefDoct"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmRefLPU"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmRefUsl"), QStringLiteral("no row yet")},
      {QStringLiteral("TfrmUsGrant"), QStringLiteral("no row yet")},
  };
  return entries;
}

// The classes whose methods hand their module to an editor: a call
// Set…(FDm | Dm | DtMd…) other than the shared access object, or
// ExecCntrctEdt(…, FDm, …), inside a method of the class.
QSet<QString> WindowsLendingTheirModule() {
  static const QRegularExpression lend(
      QStringLiteral(R"(\bSet\w*\((FDm|Dm|DtMd\w*)\)|\bExecCntrctEdt\([^,]*,\s*FDm\b)"));
  static const QRegularExpression method(QStringLiteral(R"(^\S[^\n;]*?\b(T\w+)::~?\w+\s*\()"),
                                         QRegularExpression::MultilineOption);
  QSet<QString> found;
  QDirIterator it(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/app"), {QStringLiteral("*.cpp")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = lend.globalMatch(text); m.hasNext();) {
      const auto call = m.next();
      if (call.captured(1) == QLatin1String("DtMdObj")) continue;
      QString cls;
      for (auto d = method.globalMatch(text.left(call.capturedStart())); d.hasNext();) cls = d.next().captured(1);
      if (!cls.isEmpty()) found << cls;
    }
  }
  return found;
}

// What one contracts window gives: a fact per line.
class FreshVersusUsed : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    MakeSavedCntrct();
    ExecCommitted({
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (7, '000007', 'Завод')",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (8, '000008', 'Фабрика')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (4, '104', 'Лебедев', 'Игорь')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (4, 4, NULL)",
        "UPDATE CONTRACT SET DOCTSPC_ID = 4, PODR_ID = 1 WHERE CNTRCT_ID = 50",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, "
        "LPU_ID) VALUES (52, 5, 'П-5', '02.03.2024', '02.03.2024', 1, 7, 2)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, "
        "LPU_ID) VALUES (53, 6, 'П-6', '03.03.2024', '03.03.2024', 1, 8, 2)",
    });
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(1);
  }
  void TearDown() override {
    Person.reset();
    CntrctTest::TearDown();
  }

  // kind 0: the journal of every kind; 1: the enterprises' journal; 3 with
  // a patient: the patient's list.
  std::unique_ptr<TfrmCntrct> Window(int kind, bool journal) {
    auto w = std::make_unique<TfrmCntrct>();
    w->SetDtMdObj(DtMdObj());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->SetPerson(Person.get());
    w->SetCntrctTp(kind);
    if (journal) w->ClearCustomer();
    w->SetJournalMode(journal);
    if (!journal) w->SetCustDescr(QStringLiteral("Иванова Анна"));
    w->show();
    return w;
  }
  static QString Editor(TfrmCntrctEdt* d) {
    TDataSet* r = d->DtMd()->IBqryCntrctEdt;
    QStringList v;
    for (const char* f : {"CNTRCTTP_ID", "JOB_ID", "INSC_ID", "PRS_ID", "LPU_ID_CUST", "DOCTSPC_ID", "CNTRCT_ID_PAR"})
      v << QStringLiteral("%1=%2").arg(QLatin1String(f), VarToStr(r->FieldByName(QLatin1String(f))->Value()));
    v << QStringLiteral("job box read-only=%1").arg(d->edJobCd->isReadOnly());
    return v.join(' ');
  }
  // The window's facts; it is closed at the end.
  QStringList Facts(TfrmCntrct* w) {
    QStringList out;
    w->UpdateActions();
    for (QAction* a : {w->actNewJob, w->actNewIns, w->actNewPrs, w->actNewLpu}) {
      out << a->objectName() + QStringLiteral(" on=%1").arg(a->isEnabled());
      if (!a->isEnabled()) continue;
      QString got = QStringLiteral("(no editor)");
      OnModal<TfrmCntrctEdt>([&got](TfrmCntrctEdt* d) {
        got = Editor(d);
        d->reject();
      });
      a->trigger();
      if (got == QLatin1String("(no editor)")) EndModalWaiters();
      out << a->objectName() + QStringLiteral(" new: ") + got;
    }
    const auto list = [w] {
      QStringList rows;
      TClientDataSet* t = w->DtMd()->mtEhCntrct;
      for (t->First(); !t->Eof(); t->Next())
        rows << VarToStr(t->FieldByName(QStringLiteral("CNTRCT_ID"))->Value()) + QLatin1Char('=') +
                    VarToStr(t->FieldByName(QStringLiteral("C_CNTRCT_INFO"))->Value());
      return w->StatusBar->PanelText(2) + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
    };
    w->actRefresh->trigger();
    out << QStringLiteral("after Обновить ") + list();
    w->cmbBxCntrctTp->setCurrentIndex(w->cmbBxCntrctTp->currentIndex());
    w->cmbBxCntrctTpChange();
    out << QStringLiteral("kind chosen again ") + list();
    gPrivVar->CntrctTpId = VarNull();
    w->close();
    out << QStringLiteral("close saves kind ") + VarToStr(gPrivVar->CntrctTpId);
    return out;
  }
  // The editors of the window run on its rows: "Изменить" cancelled and
  // saved, "Копировать" and "Доп. соглашение" cancelled.
  static void Use(TfrmCntrct* w, int row) {
    TClientDataSet* t = w->DtMd()->mtEhCntrct;
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row)) << row;
    w->UpdateActions();
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
    w->actCntrctEdt->trigger();
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row));
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) {
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    w->actCntrctEdt->trigger();
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row));
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
    w->actCntrctCopy->trigger();
    if (t->Locate(QStringLiteral("CNTRCT_ID"), 50)) {
      w->UpdateActions();
      if (w->actCntrctAddAgr->isEnabled()) {
        OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
        w->actCntrctAddAgr->trigger();
      }
    }
  }

  std::unique_ptr<TPerson> Person;
};

TEST_F(FreshVersusUsed, EditorsLeaveTheWindowAsFound) {
  struct TRow {
    const char* Name;
    int Kind;
    bool Journal;
    int UsedRow;  // the row its editors run on
  };
  const TRow rows[] = {
      {"TfrmCntrct, all kinds, an enterprise's contract", 0, true, 52},
      {"TfrmCntrct, all kinds, a patient's contract", 0, true, 50},
      {"TfrmCntrct, enterprises", 1, true, 52},
      {"TfrmCntrct, a patient's list", 3, false, 50},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const QStringList fresh = Facts(Window(row.Kind, row.Journal).get());
    auto used = Window(row.Kind, row.Journal);
    Use(used.get(), row.UsedRow);
    EXPECT_EQ(Facts(used.get()), fresh) << Boxes->Texts().join('|').toStdString();
  }

  // Every window handing its module to an editor has a row or an entry.
  const QSet<QString> lending = WindowsLendingTheirModule();
  ASSERT_FALSE(lending.isEmpty()) << "no sources: CORVINA_SOURCE_DIR";
  for (const QString& cls : lending)
    EXPECT_TRUE(WindowsWithRows().contains(cls) || Entries().contains(cls)) << cls.toStdString();
  for (const QString& cls : WindowsWithRows()) EXPECT_TRUE(lending.contains(cls)) << cls.toStdString();
}

// The patient register lends one module to every patient editor: after a
// patient's editor refused a house and was cancelled, "Добавить" still
// stores the new patient.
class FreshVersusUsedRegister : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    ASSERT_TRUE(FPrivDir.isValid());
    FPrevPrivDir = gPrivDir;
    gPrivDir = FPrivDir.path();
  }
  void TearDown() override {
    gPrivDir = FPrevPrivDir;
    PersTest::TearDown();
  }
  // The register lists the patient of the code.
  static void List(TfrmPers* w, int prsCd) {
    w->SetSearchKind(1);
    w->rdGrpPrsSearchKindClick();
    w->lEdPrsCd->setText(QString::number(prsCd));
    w->btnSearch->click();
  }
  // What "Добавить" stores for a new patient of that surname; the window is freed.
  QStringList Facts(TfrmPers* w, const QString& surname) {
    List(w, cIvanova);
    const int before = Count(QStringLiteral("PERSON"));
    OnModal<TfrmPersEdt>([&surname](TfrmPersEdt* f) {
      f->dbEdEhPrsSurname->setText(surname);
      f->edPrsName->setText(QStringLiteral("Олег"));
      f->edPrsPatronymic->setText(QStringLiteral("Иванович"));
      f->cmbBxPrsSex->setCurrentIndex(f->cmbBxPrsSex->findText(QStringLiteral("М")));
      f->mEdPrsDtBith->setText(QStringLiteral("03.04.2005"));
      f->actOk->trigger();
      if (f->isVisible()) f->CancelClick();
    });
    w->PersAction("actPersIns")->trigger();
    delete w;
    return {QStringLiteral("new patient rows: %1").arg(Count(QStringLiteral("PERSON")) - before)};
  }
  TfrmPers* Window() {
    TfrmPers* w = TFormBase::CreateObj<TfrmPers>(nullptr, DtMdObj());
    w->show();
    return w;
  }

  QTemporaryDir FPrivDir;
  QString FPrevPrivDir;
};

TEST_F(FreshVersusUsedRegister, EditorsLeaveTheWindowAsFound) {
  Boxes.SetAnswer(true);  // the cancelled changes are dropped
  const QStringList fresh = Facts(Window(), QStringLiteral("Новиков"));
  TfrmPers* used = Window();
  List(used, cPetrov);
  ASSERT_TRUE(used->DtMdPers->IBqryPers->Locate(QStringLiteral("PRS_CD"), cPetrov));
  bool refused = false;
  OnModal<TfrmPersEdt>([&refused](TfrmPersEdt* f) {
    f->ShowPage(2);
    f->frameAddrReg->edHs->setText(QStringLiteral("12-"));
    f->frameAddrReg->FrameExit();
    refused = true;
    f->CancelClick();
    if (f->isVisible()) f->reject();
  });
  used->PersAction("actPersEdt")->trigger();
  ASSERT_TRUE(refused);
  EXPECT_TRUE(Boxes.Texts().contains(QStringLiteral("Символ должен быть в диапазоне 'А'..'Я'")))
      << Boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Facts(used, QStringLiteral("Новикова")), fresh) << Boxes.Texts().join('|').toStdString();
}

}  // namespace
