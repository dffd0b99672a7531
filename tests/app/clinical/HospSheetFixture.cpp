/*
 * Builds the committed rows and the global objects that the sick-leave tests run against, and
 * takes them down in the reverse order. The base SetUp seeds reference rows first, then creates
 * the shared modules and global variables, and last loads a person and hands it to the data module
 * under test. The insert helpers write certificates and periods by direct SQL, so a test can start
 * from a state that the module's own save rules never touched. The journal fixture adds its cases
 * on top of that base and sets the journal period to March 2024.
 */
#include "HospSheetFixture.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

void HospSheetTest::SetUp() {
  DbTest::SetUp();
  // A row that others refer to comes before them: user 1 before the PERSHIST rows, persons 100 and
  // 300 and relation 1 before the PERSPAR link. The generator starts at 500, so the first
  // certificate saved through the module gets id 501 and stays clear of the small ids that tests
  // insert themselves.
  ExecCommitted({
      "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Городская поликлиника', '72')",
      "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME, FAMREL_CD_HSPSH) VALUES (1, 'Мать', '38')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
      "VALUES (100, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.10.2023', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
      "VALUES (300, 'Иванов', 'Петр', 'Олегович', 'М', '01.10.2023', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (301, '01.01.1990', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
      "VALUES (301, 'Сидоров', 'Иван', 'Ильич', 'М', '01.01.1990', 1)",
      "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (300, 100, 1)",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_NAME_SH, MDEDCTNTP_ID, MDSPC_DT_BEG) "
      "VALUES (1, 27, 'Терапия', 'Терапевт', 1, '01.01.2000')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
      "VALUES (1, '101', 'Акулова', 'Анна', 'Ивановна')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
      "VALUES (2, '102', 'Быковский-Задунайский', 'Олег', 'Петрович')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (1, 1)",
      "INSERT INTO USL (USL_CD, USLGRP_CD) VALUES (2, 2)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, PRSCS_HIST_NMB, PRSCS_DT_BEG, PRSCS_DT_END) "
      "VALUES (801, 100, 1, 'И-1', '01.03.2024', '10.03.2024')",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, PRSCS_HIST_NMB, PRSCS_DT_BEG, PRSCS_DT_END) "
      "VALUES (802, 100, 2, 'И-2', '01.03.2024', '10.03.2024')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'J06.9', 'ОРВИ', 1)",
      "SET GENERATOR GEN_HSPSH_ID TO 500",
  });
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  // Kept so that TearDown can put the former object back after deleting the one made here.
  FPrevPrivVar = gPrivVar;
  gPrivVar = new TPrivVar();
  gPrivVar->UserName = QStringLiteral("SYSDBA");
  // A fixed working date makes the default dates predictable: a new certificate is expected to be
  // dated 01.06.2024 whatever the day of the run.
  gPrivVar->DtWork = QDate(2024, 6, 1);
  // Has to precede the next line, which already writes through gGlbVar; id 1 is the LPU row seeded
  // above.
  GlbVarGet(DtMdObj());
  gGlbVar->LpuId = 1;
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs, so
  // it has to cope with Person and Dm being empty.
  ASSERT_TRUE(gGarvioIntf);
  Person = std::make_unique<TPerson>(DtMdObj());
  Person->SetId(100);
  ASSERT_TRUE(Person->LoadOnDate(QDate(2024, 6, 1)));
  Dm = std::make_unique<TDtMdHospSheet>(nullptr, DtMdObj());
  Dm->SetPerson(Person.get());
}

void HospSheetTest::TearDown() {
  // Dm was given a raw pointer to Person, so it goes first; the rest follows in reverse order of
  // creation, and the base class comes last.
  Dm.reset();
  Person.reset();
  GarvioIntfRelease();
  GlbVarFree();
  delete gPrivVar;
  gPrivVar = FPrevPrivVar;
  delete gDtMdLookup;
  gDtMdLookup = nullptr;
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  DbTest::TearDown();
}

// The parent decides three columns: without one the row gets level 0 and the primary mark 1, with
// one it gets level 1 and mark 0, however long the chain is. The patient is fixed at 100 and the
// cause codes at 09 and 017. The case dates HSPSHSL_DT_BEG and HSPSHSL_DT_END are left unset, so
// tests that list cases fill them with an UPDATE.
void HospSheetTest::AddCert(int id, const QVariant& par, const QString& created, const QString& nmb,
                            const QString& workBeg, const QString& nmbNext) {
  auto q = [](const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : "'" + s + "'"; };
  // Each arg call fills the lowest marker still left, so the calls must keep this order; the call
  // with three strings fills %4 to %6. Markers that may become NULL stand without quotes in the
  // text, because the value brings its own.
  ExecCommitted({QStringLiteral("INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, HSPSH_LEV, PRS_ID, HSPSH_DT_CREATE, "
                                "HSPSH_NMB, HSPSH_NMB_NEXT, HSPSH_PRIMARY, HSPSH_CD_CAUSE_DSBLTY, "
                                "HSPSH_CD_CAUSE_DSBLTY_ADD, HSPSH_DT_WORK_BEG, HSPSH_DESTTP_ID, HSPSH_JOB_NAME, "
                                "DSUN_CD_END) VALUES (%1, %2, %3, 100, '%4', '%5', %6, %7, '09', '017', %8, 1, "
                                "'ООО Ромашка', 'J069')")
                     .arg(id)
                     .arg(VarIsClear(par) ? QStringLiteral("NULL") : par.toString())
                     .arg(VarIsClear(par) ? 0 : 1)
                     .arg(created, nmb, q(nmbNext))
                     .arg(VarIsClear(par) ? 1 : 0)
                     .arg(q(workBeg))});
}

// Rows go in along the chain person, visit, service, case, consilium. The generator is moved to 10
// so that a new consilium cannot take id 1. The certificate belongs to patient 100, not 18,
// because AddCert fixes the patient.
void HospSheetTest::AddOncCaseAndCertificate() {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (18, '01.03.2006', 0, 0)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (70, 18, '01.03.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (71, 70)",
                 "INSERT INTO ONCCONSIL (ONCCNSL_ID, ONCCNSL_NAME) VALUES (1, 'Тактика')",
                 "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) "
                 "VALUES (40, 18, 71, '01.03.2024', 1)",
                 "INSERT INTO PERSSLONCCONSIL (PRSSLONCCNSL_ID, ONCCNSL_ID, PRSSLONCCNSL_DT, PRSSLONC_ID) "
                 "VALUES (1, 1, '02.03.2024', 40)",
                 "SET GENERATOR GEN_PRSSLONCCNSL_ID TO 10"});
  AddCert(1, VarNull(), "01.06.2024", "910000000001");
  AddItm(1, "01.06.2024", "05.06.2024");
}

// An empty end is stored as NULL, which makes the period open. Speciality 1 and diagnosis J069 are
// the same for every period written here.
void HospSheetTest::AddItm(int id, const QString& beg, const QString& end, int doct, const QVariant& doctVk) {
  ExecCommitted({QStringLiteral("INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG, HSPSHITM_DT_END, DOCT_ID, "
                                "MDSPC_ID, DSUN_CD, DOCT_ID_VK) VALUES (%1, '%2', %3, %4, 1, 'J069', %5)")
                     .arg(id)
                     .arg(beg, end.isEmpty() ? QStringLiteral("NULL") : "'" + end + "'")
                     .arg(doct)
                     .arg(VarIsClear(doctVk) ? QStringLiteral("NULL") : doctVk.toString())});
}

// The condition must bring its own WHERE keyword; left empty, it counts the whole table.
int HospSheetTest::Count(const QString& table, const QString& where) const {
  return ValueCommitted("SELECT COUNT(*) FROM " + table + " " + where).toInt();
}

// The parent is cleared as well as the id, since a parent left from an earlier step would make the
// new record a continuation. No period is added, so PostHspSh refuses the record until the test
// appends one.
void HospSheetTest::NewPrimary(const QString& nmb) {
  Dm->SetHspShId(-1);
  Dm->SetHspShIdPar(VarNull());
  ASSERT_TRUE(Dm->OpenHspShEdt(-1));
  TDataSet* h = Dm->IBqryHspShEdt;
  h->FieldByName("HSPSH_NMB")->SetAsString(nmb);
  h->FieldByName("HSPSH_CD_CAUSE_DSBLTY")->SetAsString("01");
}

// An empty result means that nothing was thrown. Handlers are tried from the top, so EAbort stands
// first to keep its own mark "(silent)" instead of a message.
QString HospSheetTest::Raised(const std::function<void()>& act) {
  try {
    act();
  } catch (const EAbort&) {
    return "(silent)";
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

void HospSheetTest::AddJournalCases() {
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (200, '01.02.1970', 0, 0)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
      "VALUES (200, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000', 1)",
  });
  // Patient 100: an open case in March (continued once) and a closed one in May;
  // patient 200: a case in March.
  AddCert(1, VarNull(), "01.03.2024", "100000000001", "", "100000000002");
  // Code 31 goes together with the continuation number passed above, the pair that the module's
  // save checks ask for.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSH_CD_OTHER = '31' WHERE HSPSH_ID = 1"});
  AddItm(1, "01.03.2024", "10.03.2024");
  AddCert(2, 1, "11.03.2024", "100000000002");
  AddItm(2, "11.03.2024", "15.03.2024");
  AddCert(3, VarNull(), "01.05.2024", "300000000001", "11.05.2024");
  AddItm(3, "01.05.2024", "10.05.2024");
  // Written out by hand because AddCert can only write for patient 100. The copy has another
  // number and another job name than its certificate.
  ExecCommitted({"INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_DT_CREATE, HSPSH_NMB, HSPSH_PRIMARY, HSPSH_LEV, "
                 "HSPSH_CD_CAUSE_DSBLTY, HSPSH_JOB_NAME) VALUES (4, 200, '05.03.2024', '400000000001', 1, 0, '01', "
                 "'Завод')",
                 "INSERT INTO HOSPSHEETCOPY (HSPSH_ID, HSPSH_NMB, HSPSH_JOB_NAME) VALUES (4, '444444444444', "
                 "'Хлебокомбинат')"});
  AddItm(4, "05.03.2024", "");
  // Gives the parentless certificates 1, 3 and 4 a case begin equal to their issue date;
  // certificate 2 keeps none. Only case 3 then gets an end, so 1 and 4 stay open.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSHSL_DT_BEG = HSPSH_DT_CREATE WHERE HSPSH_ID_PAR IS NULL",
                 "UPDATE HOSPSHEET SET HSPSHSL_DT_END = '10.05.2024' WHERE HSPSH_ID = 3"});
}

void HospSheetJournalTest::SetUp() {
  HospSheetTest::SetUp();
  // Possible only after the base SetUp, which creates gPrivVar. Cases 1 and 4 begin inside this
  // period, case 3 in May lies outside it.
  gPrivVar->HspLstDtBeg = QDate(2024, 3, 1);
  gPrivVar->HspLstDtEnd = QDate(2024, 3, 31);
  AddJournalCases();
  All = std::make_unique<TPerson>(DtMdObj());
  All->SetId(-1);
}

void HospSheetJournalTest::TearDown() {
  All.reset();
  HospSheetTest::TearDown();
}
