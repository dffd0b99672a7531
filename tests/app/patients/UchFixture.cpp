/*
 * Adds districts, house lists and four attached patients to the address fixture and builds the
 * district module on them. The rows are collected into one list of statements and committed
 * together before the module is created, so it starts on complete data. The address and street ids
 * written here belong to the classifier rows of the base fixture, so the two have to be changed
 * together.
 */
#include "UchFixture.h"

#include "DMUch.h"

namespace {
// One patient attached to district 5: name record and attachment with the
// same key as the patient.
QStringList Patient(int prsCd, const char* surname, const char* birth, const QString& reg, const QString& plc) {
  // %1 is both the patient's code and the attachment's key. The two address arguments are pieces
  // of SQL with four values each, so NULL and quotes are written by the caller: reg gives address,
  // street, house and block, plc gives address, street, house and address text. "1005, 3005, 7, 2"
  // is thus house 7, block 2 on street 3005.
  return {QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, ADDR_ID_REG, STRT_ID_REG, "
                         "PRS_HS_NMB_REG, PRS_CRPS_NMB_REG, ADDR_ID_PLC, STRT_ID_PLC, PRS_HS_NMB_PLC, PRS_ADDR_PLC, "
                         "PRSUCH_ID) VALUES (%1, '%2', 0, 0, %3, %4, %1)")
              .arg(prsCd)
              .arg(QLatin1String(birth), reg, plc),
          QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                         "VALUES (%1, '%2', 'Иван', 'Ильич', 'М', '01.01.2000')")
              .arg(prsCd)
              .arg(QString::fromUtf8(surname)),
          QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (%1, %1, 5, '01.01.2020')")
              .arg(prsCd)};
}
}  // namespace

void UchTest::SetUp() {
  AddrTest::SetUp();
  // The first UPDATE has no condition and dates each district the base fixture made; district 7
  // comes after it and brings its own dates and ages. A house key is three groups of three digits,
  // so house 7 block 2 becomes "007 002 000". The generators are moved past the keys written by
  // hand (houses 1 to 4, attachments 300 to 303), so rows a test adds don't collide with them.
  QStringList sql{
      "UPDATE UCH SET UCH_DT_BEG = '01.01.2000', UCH_AGE_MORE_EQ = 0, UCH_AGE_LESS_EQ = 150",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) "
      "VALUES (7, 'Чужой', 2, '01.01.2000', 0, 150)",
      "UPDATE KLADR SET KLADR_DESCR = 'Тюменская,обл,Ишимский,р-н,Ишим,г,,' WHERE ADDR_ID = 1005",
      "UPDATE KLADR SET KLADR_DESCR = 'Тюменская,обл,Ишимский,р-н,,,Каменка,с' WHERE ADDR_ID = 1007",
      "UPDATE KLADR SET KLADR_DESCR = 'Тюменская,обл,Ишимский,р-н,Старый,г,,' WHERE ADDR_ID = 1006",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
      "VALUES (1, '101', 'Сидоров', 'Петр', 'Иванович')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 1, 76, 'Терапия')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (1, 10, '01.01.2000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
      "VALUES (1, 5, 1005, 3005, 3, '003 000 000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_CRPS_NMB, UCHAH_HS_KEY) "
      "VALUES (2, 5, 1005, 3005, 7, 2, '007 002 000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
      "VALUES (3, 6, 1005, 3001, 10, '010 000 000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
      "VALUES (4, 6, 1005, 3001, 12, '012 000 000')",
      "SET GENERATOR GEN_UCHAH_ID TO 100",
      "SET GENERATOR GEN_PRSUCH_ID TO 1000",
  };
  sql << Patient(cAlekseev, "Алексеев", "01.02.1980", "1005, 3005, 7, 2", "1005, 3001, 10, NULL")
      << Patient(cBorisov, "Борисов", "02.03.1981", "1005, 3005, 7, NULL", "1005, 3001, 99, NULL")
      << Patient(cVasiliev, "Васильев", "03.04.1982", "NULL, NULL, NULL, NULL",
                 "NULL, NULL, 4, ',,,,Энск,г,,,Полевая,ул'")
      << Patient(cGrigoriev, "Григорьев", "04.05.1983", "1005, 3005, 3, NULL", "1005, 3005, 3, NULL");
  ExecCommitted(sql);
  Uch = std::make_unique<TDtMdUch>(nullptr, DtMdObj());
}

void UchTest::TearDown() {
  // The module was created on the base fixture's services, so it goes before them.
  Uch.reset();
  AddrTest::TearDown();
}

int UchTest::HouseId(int uchCd, int strtId, const QString& hsKey) const {
  // The key has to be given in its padded form, such as "003 000 000". A null result turns into 0,
  // which is no house row's id, as those start at 1.
  return ValueCommitted(QStringLiteral("SELECT UCHAH_ID FROM UCHADDRHS WHERE UCH_CD = %1 AND STRT_ID = %2 AND "
                                       "UCHAH_HS_KEY = '%3'")
                            .arg(uchCd)
                            .arg(strtId)
                            .arg(hsKey))
      .toInt();
}
