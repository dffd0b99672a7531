/*
 * Prepares the surroundings a patient data module needs and takes them away again after each test.
 * SetUp commits the reference rows and the two patients, then creates the validation and lookup
 * services, the user and program settings and the validation library, and builds the module last,
 * on top of them all. TearDown goes the opposite way. These services are program-wide globals, so
 * a test that left one behind would pass it on to the next. The helpers start a new patient, add a
 * card and read back committed rows.
 */
#include "PersFixture.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMValidate.h"
#include "DataSet.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

void PersTest::SetUp() {
  DbTest::SetUp();
  // Patient 100 has a different value in each house, block, building and flat field of the two
  // addresses (registered 5 А, 2 Б, 3 В, 7; living 15 Г, 4 Д, 6 Е, 8), so a copy that mixes up two
  // fields shows. Patient 200 has no address at all. Of the departments, 10 takes ages 0 to 17 and
  // has a card prefix, while 11 has no ages and a card number of 100.
  ExecCommitted({
      "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('66', 'Свердловская', 'обл')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'СМО Первая', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '72005', 'СМО Вторая', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (3, '66001', 'СМО Чужая', '66')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (4, '72008', 'СМО Третья', '72')",
      "INSERT INTO POLICYTP (PLCYTP_ID, PLCYTP_NAME) VALUES (1, 'Старого образца')",
      "INSERT INTO POLICYTP (PLCYTP_ID, PLCYTP_NAME) VALUES (2, 'Временное свидетельство')",
      "INSERT INTO POLICYTP (PLCYTP_ID, PLCYTP_NAME) VALUES (3, 'Единого образца')",
      "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (1, '01', 'Работающий')",
      "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (2, '02', 'Пенсионер')",
      "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Ветеран труда')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (5, 'Участок 5', 1)",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (6, 'Участок 6', 1)",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Городская поликлиника', '72')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_AGE_BEG, PODR_AGE_END, PODR_CRD_PREF) "
      "VALUES (10, 1, '01', 0, 17, 'Д')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PRSCRD_NMB) VALUES (11, 1, '02', 100)",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER, DCMPRS_PATTERN_NMB) "
      "VALUES (14, 'Паспорт', '99 99', '999999')",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER) VALUES (3, 'Свидетельство', 'R-ББ')",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER) VALUES (1, 'Две цифры', '99')",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER) VALUES (2, 'Шесть-семь', '9999990')",
      "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER) VALUES (4, 'Семь цифр', '9999999')",
      "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')",
      "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (2, 'Отец')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_REG, STRT_ID_REG, PRS_ADDR_REG, PRS_HS_NMB_REG, PRS_HS_LIT_REG, "
      "PRS_CRPS_NMB_REG, PRS_CRPS_LIT_REG, PRS_STRN_NMB_REG, PRS_STRN_LIT_REG, PRS_KV_REG, ADDR_ID_PLC, STRT_ID_PLC, "
      "PRS_ADDR_PLC, PRS_HS_NMB_PLC, PRS_HS_LIT_PLC, PRS_CRPS_NMB_PLC, PRS_CRPS_LIT_PLC, PRS_STRN_NMB_PLC, "
      "PRS_STRN_LIT_PLC, PRS_KV_PLC, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 11, 12, 'ул. Ленина', 5, 'А', "
      "2, 'Б', 3, 'В', '7', 21, 22, 'ул. Мира', 15, 'Г', 4, 'Д', 6, 'Е', '8', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
      "VALUES (100, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (200, '01.02.1970', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (200, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000')",
  });
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  // The settings object found here is put back by TearDown; the test works on one of its own.
  FPrevPrivVar = gPrivVar;
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  // A fixed working date keeps ages independent of the day the tests run: born 15.03.1980, patient
  // 100 is 44 on 01.06.2024.
  gPrivVar->DtWork = QDate(2024, 6, 1);
  GlbVarGet(DtMdObj());
  // Set after GlbVarGet, so these values replace whatever it gave. They have to match the rows
  // above: payment type 1, region 72 and institution 1.
  gGlbVar->TppCdOms = 1;
  gGlbVar->RgnCdMain = QStringLiteral("72");
  gGlbVar->PrscrdNmbTp = 1;
  gGlbVar->LpuId = 1;
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  // A failure here leaves SetUp with no module built. GoogleTest then skips the test body but
  // still runs TearDown, which copes with an empty Dm.
  ASSERT_TRUE(gGarvioIntf);
  Dm = std::make_unique<TDtMdPers>(nullptr, DtMdObj());
}

void PersTest::TearDown() {
  // The module was built last and uses the services below, so it is destroyed first.
  Dm.reset();
  GarvioIntfRelease();
  GlbVarFree();
  delete gPrivVar;
  gPrivVar = FPrevPrivVar;
  delete gDtMdLookup;
  // Cleared after the delete, so nothing that runs later finds a dangling global.
  gDtMdLookup = nullptr;
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  DbTest::TearDown();
}

void PersTest::NewPatient(const QString& surname, const QString& name, const QString& patronymic,
                          const QString& sex, const QDate& birth) {
  // The id -1 stands for a patient not stored yet. The edit query has to be open before Insert can
  // add the empty row, and the names go in only after both the row and the person object are in
  // insert.
  Dm->Person->SetId(-1);
  ASSERT_NE(Dm->OpenPrsEdt(-1), nullptr);
  Dm->IBqryPersEdt->Insert();
  Dm->Person->SetDataSetState(dssInsert);
  TPrsHist* h = Dm->Person->Hist();
  h->SetSurname(surname);
  h->SetName(name);
  // An empty patronymic is passed as Null, not as an empty string.
  h->SetPatronymic(patronymic.isEmpty() ? VarNull() : QVariant(patronymic));
  h->SetSex(sex);
  Dm->IBqryPersEdt->FieldByName("PRS_DT_BITH")->SetValue(birth);
}

void PersTest::AddCard(int prsCd, const QString& nmb) {
  ExecCommitted({QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_IN_ARCHIVE) VALUES (%1, 11, '%2', 0)")
                     .arg(prsCd)
                     .arg(nmb)});
}

int PersTest::Count(const QString& table, const QString& where) const {
  // The two-argument arg fills both places in one pass, so a %1 inside the condition stays as it
  // is. The default condition 1 = 1 keeps the WHERE clause valid when a test counts the whole
  // table.
  return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

void PersTest::Set(TDataSet* ds, const QList<QPair<QString, QVariant>>& values) {
  // The values go in one by one in the order of the list, which matters when setting one field
  // affects another.
  for (const auto& [name, value] : values) ds->FieldByName(name)->SetValue(value);
}
