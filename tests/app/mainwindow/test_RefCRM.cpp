// The cash-register devices offscreen on the embedded database: a new
// device with its code rows written in one transaction, the codes kept for
// USB and for codes the lists do not know, and the delete questions.
#include "Screenshot.h"
#include "AppPublObj.h"
#include "CRMConst.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMLookupEnums.h"
#include "DMRefCRM.h"
#include "DataSet.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MainWindowForms.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "RefCRM.h"
#include "RefCRMEdt.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Drives the cash-register list window and its modal editor through their actions, then reads the
// outcome back with committed queries. SetUp builds the lookup module before the window and hands
// the window the database object; tests call show() themselves where they need the list open. Edit
// ties an action to the work done inside the editor it opens. Shown answers Yes and records
// message boxes for the whole test, so empty Texts() at the end means that no box appeared.
class RefCRMTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    Shown = std::make_unique<MsgRecorder>(true);
    W = new TfrmRefCRM(nullptr);
    W->SetDtMdObj(DtMdObj());
  }
  // The window goes first, while the lookup module and the database are still there, and the base
  // class closes last. W is a QPointer, so a window already destroyed reads as null and the delete
  // does nothing.
  void TearDown() override {
    delete W.data();
    Shown.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  TIBQuery* Devices() const { return W->DtMdRefCRM()->IBqryCRMDev; }
  // Runs the editor of the command; act works inside it before OK.
  void Edit(QAction* command, std::function<void(TfrmRefCRMEdt*)> act) {
    // The handler is queued before trigger(), because the action runs the dialog modally and
    // returns only once the editor has closed.
    OnModal<TfrmRefCRMEdt>([act](TfrmRefCRMEdt* e) {
      act(e);
      if (e->isVisible()) e->btnOk->click();
      // An editor still visible after OK has refused to close. Cancel ends its modal loop, so the
      // test goes on to fail on its checks instead of hanging.
      if (e->isVisible()) e->btnCancel->click();
    });
    command->trigger();
  }
  TAppPublObj FPubl;
  std::unique_ptr<MsgRecorder> Shown;
  QPointer<TfrmRefCRM> W;
};

TEST(RefCRMMenu, RegisteredWindowEnablesTheCommandAndTheTypesAreListed) {
  RegisterMainWindowForms();
  TfrmMnCorvina w;
  EXPECT_TRUE(w.CommandAction(QStringLiteral("Сервис|Настройка ККМ"))->isEnabled());
  // A fatal check, because the next line reads position 1 of the list.
  ASSERT_EQ(gCrmDevPrmTpLst.Count(), 3);
  EXPECT_EQ(gCrmDevPrmTpLst.Strings(1), QStringLiteral("Способ оплаты"));
}

TEST_F(RefCRMTest, Screenshot) {
  ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_DESCR, CRMD_SERIAL_NUMBER, CRMD_MODEL, CRMD_USE_ACCESS_PASSWORD, "
                 "CRMD_WRITE_LOG_FILE) VALUES (1, 'Касса 1', '00106701234567', 67, 0, 0)"});
  SaveScreenshot(*W, "frmRefCRM");
  // The row stores only the model code 67; the C_ field gives the name that belongs to it.
  EXPECT_EQ(Devices()->FieldByName("C_CRMD_MODEL")->AsString(), QStringLiteral("АТОЛ 11Ф"));
}

TEST_F(RefCRMTest, EditorScreenshot) {
  ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_DESCR, CRMD_SERIAL_NUMBER, CRMD_MODEL, CRMD_PORT_NUMBER, CRMD_BAUD_RATE, "
                 "CRMD_CONNECT_CHANNEL, CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE) "
                 "VALUES (1, 'Касса 1', '00106701234567', 67, 1003, 18, 0, 0, 0)",
                 "INSERT INTO CRMDEVPRM (CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP, CRMDPRM_ID_CRM) VALUES (1, 0, 1, 1)",
                 "INSERT INTO CRMDEVPRM (CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP, CRMDPRM_ID_CRM) VALUES (1, 0, 2, 2)"});
  W->show();
  // Set inside the handler, so an action that opens no editor fails the test instead of passing
  // without a picture.
  bool shown = false;
  OnModal<TfrmRefCRMEdt>([&shown](TfrmRefCRMEdt* e) {
    shown = true;
    SaveScreenshot(*e, "frmRefCRMEdt");
    e->btnCancel->click();
  });
  W->actDataSetEdt->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(RefCRMTest, NewDeviceIsWrittenWithItsCodeRowsOfAllThreeTypesInOneTransaction) {
  // With the generator at 40 the next value is 41, the device id that all the checks below expect.
  ExecCommitted({"SET GENERATOR GEN_CRMD_ID TO 40"});
  W->show();
  Edit(W->actDataSetIns, [](TfrmRefCRMEdt* e) {
    e->dbedDescr->setText(QStringLiteral("Касса 'главная'"));
    // Models, ports and speeds are picked by their stored code through findData, so the test does
    // not depend on the order of the lists.
    e->cmbBxModel->setCurrentIndex(e->cmbBxModel->findData(61));
    e->cmbBxConnectChannel->setCurrentIndex(0);
    e->cmbBxPortNumber->setCurrentIndex(e->cmbBxPortNumber->findData(1003));
    e->cmbBxBaudRate->setCurrentIndex(e->cmbBxBaudRate->findData(18));
    for (int type = 0; type < 3; ++type) {
      e->cmbBxCRMDevPrmTp->setCurrentIndex(type);
      // Called explicitly after the index change, so that the grid holds the rows of the chosen
      // type before DataSet() is read on the next line.
      e->cmbBxCRMDevPrmTpClick();
      TDataSet* prm = e->dbgEhCRMDevPrm->DataSet();
      prm->Append();
      // A new device has no id yet, so its code rows carry -1 until the save; the stored rows
      // below carry 41 instead.
      EXPECT_EQ(prm->FieldValue("CRMD_ID").toInt(), -1);
      // Only the number before the comma counts: "2, whatever" ends up as 2 in the table.
      prm->FieldByName("CRMDPRM_ID_APP")->SetText(QStringLiteral("2, whatever"));
      prm->FieldByName("CRMDPRM_ID_CRM")->SetValue(10 + type);
      prm->Post();
    }
  });
  // In SQL a NULL operand makes the whole concatenation NULL, so this one comparison also proves
  // that none of the listed columns was left empty. The apostrophes in the description must come
  // through unchanged.
  EXPECT_EQ(ValueCommitted("SELECT CRMD_ID || '|' || CRMD_DESCR || '|' || CRMD_MODEL || '|' || CRMD_PORT_NUMBER || '|' || "
                           "CRMD_BAUD_RATE || '|' || CRMD_CONNECT_CHANNEL || '|' || CRMD_USE_ACCESS_PASSWORD FROM CRMDEV")
                .toString(),
            QStringLiteral("41|Касса 'главная'|61|1003|18|0|0"));
  // Each item reads device, type, program code, register code. The register codes were 10 + type,
  // so type 2 gives 41-2-2-12; a row saved under the wrong type would show up here.
  EXPECT_EQ(ValueCommitted("SELECT LIST(CRMD_ID || '-' || CRMDPRMTP_ID || '-' || CRMDPRM_ID_APP || '-' || CRMDPRM_ID_CRM, ',') "
                           "FROM (SELECT * FROM CRMDEVPRM ORDER BY CRMDPRMTP_ID)").toString(),
            QStringLiteral("41-0-2-10,41-1-2-11,41-2-2-12"));
  // After the save the module remembers the new id, and the list stands on the new device.
  EXPECT_EQ(W->DtMdRefCRM()->CRMDevId, 41);
  EXPECT_EQ(Devices()->FieldValue("CRMD_ID").toInt(), 41);
  EXPECT_TRUE(Shown->Texts().isEmpty()) << Shown->Texts().join('\n').toStdString();
}

TEST_F(RefCRMTest, UsbKeepsPortAndSpeedAndUnknownCodesShowNoSelectionAndStay) {
  // Model 999 is not in the list, while port 1005 is and shows as COM5. The first must survive a
  // save although the editor cannot display it.
  ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_MODEL, CRMD_PORT_NUMBER, CRMD_BAUD_RATE, CRMD_CONNECT_CHANNEL, "
                 "CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE) VALUES (1, 999, 1005, 7, 0, 0, 0)"});
  W->show();
  Edit(W->actDataSetEdt, [](TfrmRefCRMEdt* e) {
    EXPECT_EQ(e->cmbBxModel->currentIndex(), -1);
    EXPECT_EQ(e->cmbBxPortNumber->currentText(), QStringLiteral("COM5"));
    e->cmbBxConnectChannel->setCurrentIndex(e->cmbBxConnectChannel->findData(1));
    // Choosing channel 1 and running its handler locks the port box.
    e->cmbBxConnectChannelClick();
    EXPECT_FALSE(e->cmbBxPortNumber->isEnabled());
    // A disabled combo box can still be changed from code. Port and speed are altered here on
    // purpose: the table must keep 1005 and 7, with only the channel going from 0 to 1.
    e->cmbBxPortNumber->setCurrentIndex(e->cmbBxPortNumber->findData(99));
    e->cmbBxBaudRate->setCurrentIndex(e->cmbBxBaudRate->findData(3));
  });
  EXPECT_EQ(ValueCommitted("SELECT CRMD_MODEL || '|' || CRMD_PORT_NUMBER || '|' || CRMD_BAUD_RATE || '|' || "
                           "CRMD_CONNECT_CHANNEL FROM CRMDEV").toString(),
            QStringLiteral("999|1005|7|1"));
  EXPECT_TRUE(Shown->Texts().isEmpty()) << Shown->Texts().join('\n').toStdString();
}

TEST_F(RefCRMTest, CodeRowWithoutRegisterCodeIsRefusedAndDeletesAsk) {
  ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE) VALUES (5, 0, 0)",
                 "INSERT INTO CRMDEVPRM (CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP, CRMDPRM_ID_CRM) VALUES (5, 1, 2, 4)"});
  W->show();
  TDtMdRefCRM* dm = W->DtMdRefCRM();
  // The device is put into edit state and its code rows are opened directly, without the editor
  // window, so that single steps can be checked.
  Devices()->Edit();
  dm->OpenCRMDevPrm(5);
  TDataSet* pay = dm->PrmQuery(1);
  EXPECT_EQ(pay->FieldByName("C_CRMDPRM_NAME")->AsString(), QStringLiteral("Оплата банковской картой"));
  pay->Append();
  pay->FieldByName("CRMDPRM_ID_APP")->SetValue(1);
  // Caught by hand rather than with EXPECT_THROW, because the message must name the empty field by
  // its title.
  try {
    pay->Post();
    ADD_FAILURE() << "posted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не указано значение поля 'Значение ККМ'"));
  }
  // The refused row is still pending and is dropped before the cursor moves and before the save.
  pay->Cancel();
  {
    // Answers No within this block. The refusal leaves Delete() as an EAbort, so the caller cannot
    // take the row for deleted.
    MsgRecorder no(false);
    pay->First();
    EXPECT_THROW(pay->Delete(), EAbort);
    EXPECT_EQ(no.Last(), QStringLiteral("Удалить запись с 'Оплата банковской картой'?"));
  }
  // The save succeeds after both refusals, and the single code row from the start is still there:
  // neither the rejected row nor the declined delete left a trace.
  EXPECT_TRUE(dm->SaveCRMDev());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM CRMDEVPRM").toInt(), 1);
  dm->CloseCRMDevPrm();
  {
    MsgRecorder no(false);
    W->actDataSetDel->trigger();
    EXPECT_EQ(no.Last(), QStringLiteral("Удалить запись с Id: 5 ?"));
  }
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM CRMDEV").toInt(), 1);
  // The same command answered with Yes removes the device, although it still owns a code row.
  MsgRecorder yes(true);
  W->actDataSetDel->trigger();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM CRMDEV").toInt(), 0);
}

// The administrator's and the system administrator's passwords: masked
// edits bound to their columns; a new device starts with the installation's
// defaults (the maker's factory passwords unless AppInit.ini names others).
TEST_F(RefCRMTest, AdministratorPasswordsAreEditedMaskedAndANewDeviceTakesTheDefaults) {
  struct Case {
    const char* Name;
    bool NewDevice;
    QString Admin, SysAdm;  // typed; a null text leaves the edit as shown
    QString ShownAdmin, ShownSysAdm;
    QString Stored;
  };
  const Case cases[] = {
      {"new device keeps the defaults", true, QString(), QString(), "29", "30", "29|30"},
      {"new device with own passwords", true, "11", "12", "29", "30", "11|12"},
      {"stored device without passwords", false, "21", "22", "", "", "21|22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case leaves exactly one device, so the query at the end of the loop reads a single row.
    ExecCommitted({"DELETE FROM CRMDEV"});
    if (!c.NewDevice)
      ExecCommitted({"INSERT INTO CRMDEV (CRMD_ID, CRMD_MODEL, CRMD_CONNECT_CHANNEL, CRMD_USE_ACCESS_PASSWORD, "
                     "CRMD_WRITE_LOG_FILE) VALUES (1, 67, 1, 0, 0)"});
    // The first showing opens the list; later cases open it again.
    if (W->isVisible()) W->DtMdRefCRM()->OpenCRMDev();
    else W->show();
    Edit(c.NewDevice ? W->actDataSetIns : W->actDataSetEdt, [&c](TfrmRefCRMEdt* e) {
      for (QLineEdit* edit : {e->dbedAdminPassword, e->dbedSysAdmPassword})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << edit->objectName().toStdString();
      // For the stored device both edits are empty: the defaults go to new devices only and are
      // not filled in for a row whose passwords are NULL.
      EXPECT_EQ(e->dbedAdminPassword->text(), c.ShownAdmin);
      EXPECT_EQ(e->dbedSysAdmPassword->text(), c.ShownSysAdm);
      if (c.NewDevice) e->cmbBxModel->setCurrentIndex(e->cmbBxModel->findData(67));
      if (!c.Admin.isNull()) e->dbedAdminPassword->setText(c.Admin);
      if (!c.SysAdm.isNull()) e->dbedSysAdmPassword->setText(c.SysAdm);
    });
    EXPECT_EQ(ValueCommitted("SELECT CRMD_ADMIN_PASSWORD || '|' || CRMD_SYSADM_PASSWORD FROM CRMDEV").toString(),
              c.Stored);
  }
  EXPECT_TRUE(Shown->Texts().isEmpty()) << Shown->Texts().join('\n').toStdString();
}

TEST(CRMPasswordDefaults, TheInstallationSettingReplacesTheMakersPasswords) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("AppInit.ini");
  struct Case {
    const char* Text;
    QString Admin, SysAdm;
  };
  // Each key falls back on its own: with only AdminPassword set, the other keeps its default. A
  // key present with an empty value counts as not set.
  const Case cases[] = {
      {"", "29", "30"},
      {"[CRM]\nAdminPassword=91\n", "91", "30"},
      {"[CRM]\nAdminPassword=91\nSysAdmPassword=92\n", "91", "92"},
      {"[CRM]\nAdminPassword=\n", "29", "30"},
  };
  for (const Case& c : cases) {
    QFile f(ini);
    // The cases share one path and the last text is shorter than the one before it, so without
    // emptying the file the old SysAdmPassword line could stay behind.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Text);
    // Closed before the lookups, so the buffered text is in the file when they read it.
    f.close();
    EXPECT_EQ(CRMAdminPasswordDefault(ini), c.Admin) << c.Text;
    EXPECT_EQ(CRMSysAdmPasswordDefault(ini), c.SysAdm) << c.Text;
  }
  EXPECT_EQ(CRMAdminPasswordDefault(dir.filePath("missing.ini")), "29");
}
