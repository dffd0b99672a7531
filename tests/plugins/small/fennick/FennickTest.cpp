/*
 * Runs library operations against a scripted register. SetUp writes the device rows and installs
 * makers for both driver families, Run builds a new receipt and interface object for one
 * operation, and the test then reads Check, Port and Boxes.
 */
#include "FennickTest.h"

#include "AppHandlers.h"
#include "CRMIntfObj.h"
#include "CrmControl8.h"
#include "CrmPort10.h"
#include "PlugInPrm.h"

void FennickTest::SetUp() {
  DbTest::SetUp();
  // The CRMDEVPRM rows translate receipt codes into register codes: (1, 2, 4, 3) turns VAT 4 into
  // 3, and (1, 1, 2, 1) turns payment kind 2 into 1.
  ExecCommitted({
      QStringLiteral("INSERT INTO CRMDEV (CRMD_ID, CRMD_MODEL, CRMD_PORT_NUMBER, CRMD_BAUD_RATE, CRMD_ACCESS_PASSWORD, "
                     "CRMD_DEFAULT_PASSWORD, CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE, CRMD_MACHINE_NAME, "
                     "CRMD_DEVICE_ENABLE_TIMEOUT, CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, CRMD_SYSADM_PASSWORD) "
                     "VALUES (1, 57, 1003, 9, '7', '88', 1, 0, 'KASSA1', 5, 0, 'ADM', 'SYS')"),
      QStringLiteral("INSERT INTO CRMDEVPRM VALUES (1, 0, 1, 11)"),
      QStringLiteral("INSERT INTO CRMDEVPRM VALUES (1, 1, 1, 0)"),
      QStringLiteral("INSERT INTO CRMDEVPRM VALUES (1, 1, 2, 1)"),
      QStringLiteral("INSERT INTO CRMDEVPRM VALUES (1, 2, 4, 3)"),
      QStringLiteral("INSERT INTO CRMDEVPRM VALUES (1, 2, 7, 1)"),
  });
  Prm.DriverVersion = 1;
  Prm.CRMDevId = 1;
  Port = std::make_shared<TCrmScript>();
  // Each port made writes to the same script, so calls pile up over several runs until the test
  // clears them.
  SetCrmPort10Maker([port = Port] { return std::make_unique<TCrmRecordingPort>(port); });
  SetCrmControl8Maker([port = Port] { return std::make_unique<TCrmRecordingPort>(port); });
  Boxes = std::make_unique<MsgRecorder>(true);
}

void FennickTest::TearDown() {
  Boxes.reset();
  SetCrmPort10Maker({});
  SetCrmControl8Maker({});
  Check.reset();
  DbTest::TearDown();
}

bool FennickTest::Run(const std::function<bool(IntfFennick&)>& op) {
  // Replaces the receipt of the run before; as a member it outlives the interface object, so its
  // results can be read after Run.
  Check = std::make_unique<TCashCheck>();
  Check->SetCashierPassword(QStringLiteral("1"));
  for (const TFill& fill : Fills) fill(*Check);
  TIntfPtr<IntfFennick> intf;
  IntfFennick* obj = new TCRMIntfObj(&Prm);
  // The raw assignment through Out() counts no reference, so it is taken by hand.
  obj->AddRef();
  *intf.Out() = obj;
  intf->SetHelpContext(0);
  intf->SetCashCheck(NoCheck ? nullptr : Check.get());
  intf->SetDBHandle(Db()->Handle());
  return op(*intf.Get());
}

void FennickTest::ScriptReceipt() {
  Fills << [](TCashCheck& c) {
    c.AddItem(QStringLiteral("Прием врача"), 4, 1, 500);
    c.AddPayment(1, 500);
  };
  Port->Reads[QStringLiteral("ShiftState")] = {1};
  Port->Reads[QStringLiteral("DocumentClosed")] = {true};
  Port->Reads[QStringLiteral("DocumentPrinted")] = {true};
}
