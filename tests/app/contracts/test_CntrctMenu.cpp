// The main menu's "Журнал договоров" through the real report-parameter
// library: the dialog of period, duration and doctors first; OK shows the
// journal with the chosen period, Cancel leaves the window created and hidden.
#include "AppDef.h"
#include "AppType.h"
#include "ContractForms.h"
#include "DM.h"
#include "DbFixture.h"
#include "DllProc.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const TMenuCmd& CntrctMenuCmd(const char* path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (qstrcmp(cmd.Path, path) == 0) return cmd;
  throw std::runtime_error(std::string("no command ") + path);
}

class CntrctMenuTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (2, '720001', 'Поликлиника', '72', 1)",
                   "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, LPU_ID) "
                   "VALUES (50, 1, '01.03.2024', '01.03.2024', 2, 2)"});
    *gPrivVar = TPrivVar();
    gPrivVar->LPUId = 2;
    gPrivVar->CntrctDtBeg = QDate(2024, 3, 1);
    gPrivVar->CntrctDtEnd = QDate(2024, 3, 31);
    gReportPrm = TReportPrm();
    GlbVarGet(DtMdObj());
    gGlbVar->SetLpu(2);
    gDtMd = new TDtMd(nullptr);
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    RegisterContractForms();
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = DtMdObj();
    gFormFacade = new TFormFacade(DtMdObj(), &FWndList, nullptr);
  }
  void TearDown() override {
    if (W->FrmCntrct) delete W->FrmCntrct.data();
    W.reset();
    delete gFormFacade;
    gFormFacade = nullptr;
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    DbTest::TearDown();
  }
  // Answers the parameter dialog of the library by its button.
  static void AnswerDialog(const char* button) {
    OnModal<QDialog>([button](QDialog* d) {
      auto* b = d->findChild<QPushButton*>(QLatin1String(button));
      if (b) b->click();
      if (d->isVisible()) d->reject();
    });
  }
  TStringList FWndList;
  std::unique_ptr<TfrmMnCorvina> W;
};

TEST_F(CntrctMenuTest, ParameterDialogThenTheJournal) {
  MsgRecorder boxes(true);
  ASSERT_NE(W->CommandAction(QStringLiteral("Файл|Журнал договоров")), nullptr);
  EXPECT_TRUE(W->CommandAction(QStringLiteral("Файл|Журнал договоров"))->isEnabled());
  // Cancel: the window exists, owned by the main window, and stays hidden.
  AnswerDialog("btnCancel");
  W->RunCommand(CntrctMenuCmd("Файл|Журнал договоров"));
  ASSERT_NE(W->FrmCntrct.data(), nullptr) << boxes.Texts().join("\n").toStdString();
  EXPECT_FALSE(W->FrmCntrct->isVisible());
  EXPECT_EQ(W->FrmCntrct->parent(), W.get());
  EXPECT_FALSE(gPrivVar->IsPrmCntrctDetailShow);
  // OK: the same window is shown as the journal of the chosen period.
  QPointer<TFormBase> kept = W->FrmCntrct;
  AnswerDialog("btnOk");
  W->RunCommand(CntrctMenuCmd("Файл|Журнал договоров"));
  ASSERT_EQ(W->FrmCntrct.data(), kept.data());
  EXPECT_TRUE(W->FrmCntrct->isVisible()) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(W->FrmCntrct->windowTitle(), "Журнал договоров за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("\n").toStdString();
}
}  // namespace
