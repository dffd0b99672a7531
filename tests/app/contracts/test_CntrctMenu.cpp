// The main menu's "Журнал договоров" through the real report-parameter
// library: the dialog of period, duration and doctors first; OK shows the
// journal with the chosen period, Cancel leaves the window created and hidden.
#include "AppDef.h"
#include "AppType.h"
#include "Cntrct.h"
#include "CntrctEdt.h"
#include "ClientDataSet.h"
#include "ContractForms.h"
#include "DMCntrct.h"
#include "DMValidate.h"
#include "IBQuery.h"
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
#include <QComboBox>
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
  // Cancel: the window the command made is closed again; none is left.
  AnswerDialog("btnCancel");
  W->RunCommand(CntrctMenuCmd("Файл|Журнал договоров"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(W->FrmCntrct.data(), nullptr);
  EXPECT_TRUE(W->findChildren<TfrmCntrct*>().isEmpty());
  EXPECT_FALSE(gPrivVar->IsPrmCntrctDetailShow);
  // OK: a window, owned by the main window, is shown as the journal of the chosen period.
  AnswerDialog("btnOk");
  W->RunCommand(CntrctMenuCmd("Файл|Журнал договоров"));
  ASSERT_NE(W->FrmCntrct.data(), nullptr) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(W->FrmCntrct->parent(), W.get());
  EXPECT_TRUE(W->FrmCntrct->isVisible()) << boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(W->FrmCntrct->windowTitle(), "Журнал договоров за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("\n").toStdString();
}

// "Изменить" on a patient's contract in the journal, cancelled, leaves the
// journal's patient nobody: "Новый договор для пациента" then names neither
// a customer nor a payer.
TEST_F(CntrctMenuTest, JournalNewContractTakesNobodyAfterAnEdit) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (100, 'Иванова', "
                 "'Анна', 'Ж', '01.01.2000')",
                 "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, PRS_ID, LPU_ID) "
                 "VALUES (51, 2, '05.03.2024', '31.03.2024', 3, 100, 2)"});
  // The customer's code is checked as in the program.
  std::unique_ptr<TDtMdValidate> validate(gDtMdValidate ? nullptr : new TDtMdValidate(nullptr, DtMdObj()));
  if (validate) gDtMdValidate = validate.get();
  struct TDropValidate {
    bool Own;
    ~TDropValidate() {
      if (Own) gDtMdValidate = nullptr;
    }
  } dropValidate{bool(validate)};
  MsgRecorder boxes(true);
  AnswerDialog("btnOk");
  W->RunCommand(CntrctMenuCmd("Файл|Журнал договоров"));
  auto* w = qobject_cast<TfrmCntrct*>(W->FrmCntrct.data());
  ASSERT_NE(w, nullptr) << boxes.Texts().join("\n").toStdString();
  // The patients' contracts: their journal offers "Новый договор для пациента".
  w->cmbBxCntrctTp->setCurrentIndex(3);
  w->cmbBxCntrctTpChange();
  ASSERT_EQ(w->DtMd()->CntrctTp(), 3);
  ASSERT_TRUE(w->DtMd()->mtEhCntrct->Locate("CNTRCT_ID", 51));
  w->UpdateActions();
  int edited = -1;
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* d) {
    edited = d->DtMd()->IBqryCntrctEdt->FieldValue("PRS_ID").toInt();
    d->reject();
  });
  w->actCntrctEdt->trigger();
  ASSERT_EQ(edited, 100);
  QVariant customer = "?", payer = "?";
  OnModal<TfrmCntrctEdt>([&](TfrmCntrctEdt* d) {
    customer = d->DtMd()->IBqryCntrctEdt->FieldValue("PRS_ID");
    payer = d->DtMd()->IBqryCntrctEdt->FieldValue("CNTRCT_PAR_SURNAME");
    d->reject();
  });
  w->UpdateActions();
  ASSERT_TRUE(w->actNewPrs->isEnabled()) << w->DtMd()->CntrctTp();
  w->actNewPrs->trigger();
  EXPECT_TRUE(VarIsNull(customer)) << customer.toString().toStdString();
  EXPECT_TRUE(VarIsNull(payer)) << payer.toString().toStdString();
}
}  // namespace
