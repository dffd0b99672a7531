/*
 * Seeds a small address classifier on top of the patient fixture and answers the address pick list
 * on a test's behalf. SetUp commits the rows first, then builds the address service, held in the
 * global gDtMdAddr, and the query module; TearDown drops both before the base fixture goes down.
 * Pick registers its dialog handler before it runs the click, so the list is read and closed while
 * the click is still being handled.
 */
#include "AddrFixture.h"

#include "DMAddr.h"
#include "DMQry.h"
#include "DataSet.h"
#include "LookupEh.h"
#include "ModalDriver.h"

#include <QPushButton>

void AddrTest::SetUp() {
  PersTest::SetUp();
  // A KLADR code is region 2, district 3, town 3 and settlement 3 digits, then a closing pair:
  // 7200100100100 is 72 001 001 001 00, Мысовка in Ишим. A STRT code puts a four-digit street
  // number before that pair: 72001000001000100 is street 0001 of Каменка (72 001 000 001). No
  // column names the parent, so a new row must carry its parent's digits.
  ExecCommitted({
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('1', 'обл', 'Область')",
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('2', 'р-н', 'Район')",
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('3', 'г', 'Город')",
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('4', 'с', 'Село')",
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('5', 'ул', 'Улица')",
      "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('5', 'пер', 'Переулок')",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1001, '7200000000000', 'Тюменская', 'обл', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1002, '7200100000000', 'Ишимский', 'р-н', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1003, '7200200000000', 'Заводоуковский', 'р-н', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1004, '7200000100000', 'Тюмень', 'г', '2', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1005, '7200100100000', 'Ишим', 'г', '1', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1006, '7200100200000', 'Старый', 'г', '1', 0)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1007, '7200100000100', 'Каменка', 'с', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1008, '7200100100100', 'Мысовка', 'с', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (1009, '7200200300000', 'Заводоуковск', 'г', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (2001, '6600000000000', 'Свердловская', 'обл', '0', 1)",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES (2002, '6600000100000', 'Екатеринбург', 'г', '2', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3001, '72001001000000100', 'Садовая', 'ул', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3002, '72000001000000100', 'Садовый', 'пер', 0)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3003, '72001000001000100', 'Новосадовая', 'ул', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3004, '66000001000000100', 'Садовая', 'ул', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3005, '72001001000000200', 'Ленина', 'ул', 1)",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (3006, '72001001000000300', 'Мира', 'ул', 0)",
  });
  gDtMdAddr = new TDtMdAddr(nullptr, DtMdObj());
  Qry = std::make_unique<TDtMdQry>(nullptr, DtMdObj());
}

void AddrTest::TearDown() {
  Qry.reset();
  // The fixture owns this global; nulling it after the delete leaves no dangling pointer for the
  // next test.
  delete gDtMdAddr;
  gDtMdAddr = nullptr;
  PersTest::TearDown();
}

AddrTest::TPicked AddrTest::Pick(const std::function<void()>& click, const QString& code) {
  TPicked picked;
  OnModal<TfrmLookupEh>([&picked, code](TfrmLookupEh* dlg) {
    TDataSet* ds = dlg->LookupDataSet();
    // Read before the loop below moves the cursor off the row the list opened on.
    picked.At = ds->Field(0)->AsString();
    for (ds->First(); !ds->Eof(); ds->Next()) picked.Offered << ds->Field(0)->AsString();
    if (code.isEmpty()) return dlg->btnCancel->click();
    // The loop left the cursor past the last row, so the row is looked up anew. EXPECT, unlike
    // ASSERT, goes on to the OK click when the code is missing.
    EXPECT_TRUE(ds->Locate(ds->Field(0)->FieldName(), code, 0)) << code.toStdString();
    dlg->btnOk->click();
  });
  click();
  return picked;
}
