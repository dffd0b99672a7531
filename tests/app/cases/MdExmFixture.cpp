/*
 * Seeds one patient case with its visit and drives the case editing data module over it. SetUp
 * fills the database first, then the globals, the box recorder and the module; TearDown takes them
 * apart in reverse. A test calls Load, changes the module's client datasets through SetRow and
 * AddDs, calls Save and checks the tables, for instance with Count. Message boxes recorded on the
 * way fail the test unless it sets ExpectBoxes.
 */
#include "MdExmFixture.h"

#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// The ids tie the rows together, so change them as a group. Service 901 accepts specialities 9 and
// 10: staff set 7 reaches 9 through DOCTSPEC 11, set 8 reaches 10 through DOCTSPEC 12. DOCTSPEC 13
// has speciality 11, which 901 does not list. Only 901 has USLMEDSPEC and USLOPERATION rows, only
// 900 has a DSUN_CD_ABER (R01.0), and 902 is the one with PRSSLU_USL_PAY 0. The patient, born
// 15.03.1980, turns 44 on the work date 15.03.2024 but is still 43 at the visit of 05.03.2024.
const QStringList cBooks = {
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720001', 'Поликлиника', '72')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'Платно', 0)",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (40, 'S1', 'Страховая', '72')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.03.1980')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (1, 1, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES (1, 1, 1, 40, "
    "'01.01.2020', '7201')",
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (4, 2, '01', 'Терапия')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (1, 'Z01.0', 'Z01.0', 'Осмотр глаз', 1, 0)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (2, 'Z00.0', 'Z00.0', 'Общий осмотр', 1, 0)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (3, 'R01.0', 'R01.0', 'Шумы сердца', 1, 0)",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (2, 'Хроническое', '01.01.2000')",
    "INSERT INTO DSTYPE (DSTP_CD, DSTP_NAME) VALUES (1, 'Основной')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_DT_BEG, DSUN_CD_ABER, "
    "USL_IN_OSSID) VALUES (900, 'U900', 'A01', 'Осмотр', 'Осмотр', 1, 4, '01.01.2020', 'R01.0', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_DT_BEG, USL_IN_OSSID) "
    "VALUES (901, 'U901', 'A02', 'Прием', 'Прием', 1, 4, '01.01.2020', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_DT_BEG) "
    "VALUES (902, 'U902', 'A03', 'Анализ', 'Анализ', 1, 4, '01.01.2020')",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (1, 900, 4)",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (2, 901, 4)",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (3, 902, 4)",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (601, 'A601', 'Прием терапевта')",
    "INSERT INTO USLOPERATION (USL_ID, OPER_ID) VALUES (901, 601)",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (9, 27, 'Терапия', 1)",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (10, 28, 'Хирургия', 1)",
    "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (901, 9)",
    "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (901, 10)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (6, 'D06', 'Сидоров', 'Семен', "
    "'Сергеевич')",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (7, 'D07', 'Петров', 'Петр', 'Павлович')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 6, 9)",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 7, 10)",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 7, 11)",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (11, 29, 'Неврология', 1)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 4, '01.01.2020')",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 4, '01.01.2020')",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (13, 4, '01.01.2020')",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (7, 2, 'Сидоров С. С. (Терапия)')",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (8, 2, 'Петров П. П. (Хирургия)')",
    "INSERT INTO MEDPERSSETITM (DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, MDPRSSET_ID, PODR_ID) VALUES (11, 1, 2, 7, 4)",
    "INSERT INTO MEDPERSSETITM (DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, MDPRSSET_ID, PODR_ID) VALUES (12, 1, 2, 8, 4)",
    "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, VISGL_CD, RSLTOBR_ID, ISHDZAB_ID) VALUES (3, 'Диспансеризация', 5, "
    "301, 302)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, LPU_ID, PODR_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, "
    "PRSSL_DT_CREATE) VALUES (50, 1, 1, 2, 4, 1, 0, 0, '01.03.2024')",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 3)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) VALUES "
    "(1, 50, 900, 1, 1, 1)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) VALUES "
    "(2, 50, 901, 1, 1, 1)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) VALUES "
    "(3, 50, 902, 1, 0, 1)",
    "INSERT INTO PAYKIND (PKND_ID, PKND_NAME) VALUES (1, 'Наличные')",
    "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PKND_ID) "
    "VALUES (30, 15, '01.01.2024', '31.12.2024', 1, 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
};
}  // namespace

// Each row hangs on the one before: diagnosis 1 on visit service 81, and 81 on visit 80. Service
// 81 also points to case 50 and service 900 from the books, so these statements run after cBooks.
// The list is filled during static initialization, so use it from test code and not from another
// file's static initializers.
const QStringList cMdExmVisit = {
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (80, 1, '05.03.2024', 7, 2)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, OSSIDACCTP_ID, "
    "VISUSL_IN_OSSID, USL_IN_OTHER_LPU, PRSSL_CLOSED) VALUES (81, 80, 50, 900, 1, 2, 3, 1, 1, 0, 0)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (1, 81, 'Z01.0', 1, 2)",
};

void MdExmTest::SetUp() {
  CasesTest::SetUp();
  ExecCommitted(cBooks);
  ExecCommitted(cMdExmVisit);
  // The rows above carry fixed ids (80, 81 and 1) that did not come from the sequences. Starting
  // these at 100 keeps ids generated during a test clear of them and easy to tell apart.
  ExecCommitted({"ALTER SEQUENCE GEN_VISMD_CD RESTART WITH 100", "ALTER SEQUENCE GEN_VISUSL_ID RESTART WITH 100",
                 "ALTER SEQUENCE GEN_VISDS_ID RESTART WITH 100"});
  // The books are already committed here, so whatever the globals and the lookup module read from
  // the database is in place. The fields of gGlbVar are set only after this call.
  GlbVarGet(DtMdObj());
  gGlbVar->LpuId = 2;
  // 1 is the TPP_CD of the case and of the patient's policy. The budget code 5 has no TYPEPAY row
  // in the books, so case 50 matches the first code and not the second.
  gGlbVar->TppCdOms = 1;
  gGlbVar->TppCdBudget = 5;
  gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  // The recorder exists before the module, so boxes raised while the module is built are caught
  // too.
  Boxes = std::make_unique<MsgRecorder>();
  Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
}

void MdExmTest::TearDown() {
  // The module goes first, while the lookup, the globals and the connection still exist. The
  // recorder is still alive, so a box raised during this step counts in the check below.
  Dm.reset();
  if (!ExpectBoxes) {
    // EXPECT and not ASSERT: a fatal check would return from here and skip the cleanup below,
    // leaving the globals to the next test.
    EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
  }
  Boxes.reset();
  delete gDtMdLookup;
  gDtMdLookup = nullptr;
  GlbVarFree();
  CasesTest::TearDown();
}

// Results are loaded only when the case opened; false means that either step failed. Call it
// before SetRow, AddDs or Save, which work on what the module holds.
bool MdExmTest::Load() {
  if (!Dm->OpenPrsSl(50)) return false;
  return Dm->LoadMdExmResults(50);
}

bool MdExmTest::Save() { return Dm->SaveMdExmResults(Dm->PrsSl()); }

// Changes only the client dataset; writing to the database is left to Save. The row is found by
// its joined code, such as "A01", not by the service id 900. It becomes the current row, which a
// following AddDs relies on.
void MdExmTest::SetRow(const char* uslCd, const QVariant& dt, const QVariant& staff) {
  TClientDataSet* g = Dm->clDSPrsSlMdExm;
  // A failed ASSERT leaves only SetRow, not the calling test, which goes on with its next
  // statement.
  ASSERT_TRUE(g->Locate("USL_CD_JOIN", QString::fromUtf8(uslCd))) << uslCd;
  g->Edit();
  // Passing an empty QVariant() stores a null, so a test can blank the date or the staff set
  // separately.
  g->FieldByName("MDEXM_DT")->SetValue(VarIsClear(dt) ? VarNull() : dt);
  g->FieldByName("MDPRSSET_ID")->SetValue(VarIsClear(staff) ? VarNull() : staff);
  g->Post();
}

void MdExmTest::AddDs(const char* dsUnCd) {
  TClientDataSet* d = Dm->clDSPrsSlMdExmDS;
  d->Append();
  d->FieldByName("DSUN_CD")->SetValue(QString::fromUtf8(dsUnCd));
  d->Post();
}

// The argument is appended to the SQL as it stands, so it may carry a condition: "VISITUSL WHERE
// PRSSL_ID = 50" gives 1 right after SetUp. Only committed rows are counted.
int MdExmTest::Count(const QString& table) const { return ValueCommitted("SELECT COUNT(*) FROM " + table).toInt(); }
