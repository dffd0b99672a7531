/*
 * Prepares a database with reference rows, obtains the library's interface over it and drives the
 * modal dialogs that the library opens. SetUp commits the rows and resets Prm, and Create hands
 * the library the address of Prm, so tests change that one block in place and then call through
 * Intf. A call that shows a dialog blocks until the dialog closes, so a TDlgScript must already be
 * alive; its timer fires within the dialog's own event loop.
 */
#include "ZephrinTest.h"

#include "ZephrinProc.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

TDlgScript::TDlgScript(std::function<void(QWidget*)> step) : FTimer(new QTimer), FStep(std::move(step)) {
  FTimer->setInterval(30);
  // The lambda captures this, and the connection lasts as long as FTimer, which the destructor
  // deletes, so no tick can reach a dead script.
  QObject::connect(FTimer, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    // The timer keeps ticking while a dialog stays open; FLast limits the step to one run for each
    // dialog.
    if (!w || w == FLast) return;
    // The dialog is recorded and counted before the step, because the step may close it.
    FLast = w;
    ++Seen;
    FStep(w);
  });
  FTimer->start();
}

TDlgScript::~TDlgScript() { delete FTimer; }

void ZephrinTest::SetUp() {
  LoadedLibraryTest::SetUp();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  // Parent rows precede the rows that refer to them. The doctor reaches department 31 through
  // DOCTSPEC row 11, which has no speciality.
  ExecCommitted({
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (31, 5, '01', 'Терапия')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (32, 5, '02', 'Хирургия')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (61, 6, '01', 'Приемное')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (1, 'Первый')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (2, 'Второй')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (5, '72005', 'СОГАЗ', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (6, '72006', 'Капитал', '72')",
      "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_NAME) VALUES (1, 'Взрослые')",
      "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_NAME) VALUES (2, 'Дети')",
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Острое', '01.01.2000')",
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (2, 'Хроническое', '01.01.2000')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
      "'Петр', 'Сергеевич')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, NULL)",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 31, '01.01.2000')",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (11, 5, 202403, 1)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (12, 5, 202403, 2)",
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD) VALUES (13, 6, 202403, 1)",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (7, '07', 'Прием')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (8, '08', 'Осмотр')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (9, '09', 'Другая')",
      "INSERT INTO REESTR (OSSIDACC_ID, USL_ID_OSSID) VALUES (700, 7)",
      "INSERT INTO REESTR (OSSIDACC_ID, USL_ID_OSSID) VALUES (700, 8)",
      "INSERT INTO REESTR (OSSIDACC_ID, USL_ID_OSSID) VALUES (701, 9)",
      "INSERT INTO LOGCHANGE (LGCH_DT, LGCH_TABLE_NAME) VALUES ('01.02.2023 10:00', 'PERSON')",
      "INSERT INTO LOGCHANGE (LGCH_DT, LGCH_TABLE_NAME) VALUES ('01.03.2024 10:00', 'PERSON')",
      "INSERT INTO LOGCHANGE (LGCH_DT, LGCH_TABLE_NAME) VALUES ('02.03.2024 10:00', 'VISIT')",
  });
  Prm = TReportPrm();
  Prm.LPUId = 5;
  Prm.IsShowPrmDlg = false;
}

void ZephrinTest::TearDown() {
  // The interface is released while the library and database behind it are still in place, before
  // the base class tears down.
  Intf.Reset();
  LoadedLibraryTest::TearDown();
}

void ZephrinTest::Create(TReestrPrm* reestr) {
  ZephrinIntfCreateDb(Db(), 7, &Prm, reestr, FHandle, Intf);
  ASSERT_TRUE(Intf) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

void ZephrinTest::Cancel(QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); }

void ZephrinTest::ClickOk(QWidget* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click(); }

void ZephrinTest::Fresh(const std::function<void(TReportPrm&)>& in) {
  // Prm is assigned in place, so the address passed in Create stays valid. The callback runs after
  // the defaults and can override them.
  Prm = TReportPrm();
  Prm.LPUId = 5;
  Prm.IsShowPrmDlg = false;
  in(Prm);
  Errors.Messages.clear();
}

void ZephrinTest::ExpectCancelLeavesEachBlock(const std::vector<TSlotCase>& cases) {
  TDlgScript cancel(&ZephrinTest::Cancel);
  int shown = 0;
  for (const TSlotCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh(c.In);
    // This is set after c.In, so no case can suppress the dialog that is to be cancelled.
    Prm.IsShowPrmDlg = true;
    // The copy is taken once the input is complete, so a later difference comes from the call
    // itself.
    const std::vector<char> before = Bytes(Prm);
    EXPECT_EQ(c.Call(*Intf.Get()), 2);
    EXPECT_EQ(Bytes(Prm), before);
    // Each operation must open exactly one dialog: the count is 1 after the first case, 2 after
    // the second.
    EXPECT_EQ(cancel.Seen, ++shown);
  }
}
