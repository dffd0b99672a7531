/*
 * Seeds one connected set of register rows and then installs the process-wide objects that
 * register code reads: the session variables, the global settings, the validation and look-up
 * modules and the library interface. The patient is loaded last, on the work date, once all of
 * these exist. Teardown runs the other way and puts back the session variables found at the start,
 * so that nothing leaks into the next test. Tests add records and count rows through committed
 * statements, apart from any transaction of the code they exercise.
 */
#pragma once
// The blood test register on a fresh database: two institutions, a patient,
// a doctor of education type 1 linked to a department, two diagnoses, two
// states, a laboratory method with its results; the work date, the
// validation library bound, the validators and look-ups, the message boxes
// recorded.
#include <gtest/gtest.h>

#include <memory>

#include "AppDef.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "GarvioProc.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "UnPerson.h"

class BloodTstTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The doctor reaches department 10 through his specialty row: DOCTPODR refers to DOCTSPC_ID,
    // not to DOCT_ID. Results 1 and 2 belong to method 1, result 3 to method 2. The generators are
    // moved past the ids written by hand, so rows created by a test do not collide with them.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (5, '720005', 'Диспансер', '72')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (10, 1, '01')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (10, '01.02.1980')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 10, 'Петров', 'Иван', 'Ильич', 'М', '01.01.2000')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) "
        "VALUES (1, '101', 'Сидоров', 'Петр', 'Иванович')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 1, 76, 'Терапия')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (1, 10, '01.01.2000')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'A510', 'A51.0', "
        "'Первичный сифилис', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'A500', 'A50.0', "
        "'Ранний врожденный сифилис', 1)",
        "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (1, 'REIN', 'Реинфекция')",
        "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (2, 'EPID', 'Эпид')",
        "INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (1, 'ИФА')",
        "INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (2, 'РПГА')",
        "INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (1, 1, 'Отрицательный')",
        "INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (2, 1, 'Положительный')",
        "INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (3, 2, 'Слабоположительный')",
        "SET GENERATOR GEN_BLDTS_ID TO 10",
        "SET GENERATOR GEN_PRS_CD TO 100",
        "SET GENERATOR GEN_PRSHIST_ID TO 100",
        "SET GENERATOR GEN_CDLM_ID TO 10",
        "SET GENERATOR GEN_CDLR_ID TO 10",
    });
    // The previous object is kept and put back in TearDown; the test changes an object of its own.
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivVar->DtWork = QDate(2024, 3, 5);
    // This has to come before the assignments below, which write through gGlbVar.
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->UnloadDll = false;
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    GarvioIntfCreate(&CREATEGARVIOINTF, Db());
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs. It
    // copes with that: Patient may still be empty, and the modules already exist.
    ASSERT_TRUE(gGarvioIntf);
    Patient = std::make_unique<TPerson>(DtMdObj());
    // The id selects the person and the date the history row; the seeded row is dated 01.01.2000,
    // well before 5 March 2024.
    Patient->SetId(10);
    ASSERT_TRUE(Patient->LoadOnDate(QDate(2024, 3, 5)));
  }
  void TearDown() override {
    Patient.reset();
    GarvioIntfRelease();
    delete gDtMdLookup;
    // The pointer is global, so it is cleared to keep later code from reaching the deleted module.
    gDtMdLookup = nullptr;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    GlbVarFree();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    DbTest::TearDown();
  }
  // A stored record of the patient with a method and a guarantee; its id.
  int StoreRecord(const char* dtInp, int withDetails = 1) {
    // The id is drawn first because the detail rows and the caller need it. It also serves as the
    // record number, since %1 stands twice in the insert.
    const int id = ValueCommitted("SELECT GEN_ID(GEN_BLDTD_ID, 1) FROM RDB$DATABASE").toInt();
    QStringList sql{QStringLiteral("INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_CSC, LPU_ID_INP, "
                                   "BLDTD_REC_NMB) VALUES (%1, 10, '%2', 0, 5, %1)")
                        .arg(id)
                        .arg(QLatin1String(dtInp))};
    // With 0 the record stays bare. Otherwise it gets method 1 with result 2, the positive one,
    // and a guarantee of institution 1, all on the record's own date.
    if (withDetails)
      sql << QStringLiteral("INSERT INTO BLOODTSTMETHOD (BLDTD_ID, CDLM_ID, CDLR_ID, BLDTM_DT) VALUES (%1, 1, 2, '%2')")
                 .arg(id)
                 .arg(QLatin1String(dtInp))
          << QStringLiteral("INSERT INTO BLOODTSTDISPGRNT (BLDTD_ID, BLDTDG_DT, LPU_ID) VALUES (%1, '%2', 1)")
                 .arg(id)
                 .arg(QLatin1String(dtInp));
    ExecCommitted(sql);
    return id;
  }
  int Count(const char* table) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
  }

  // As a member it exists before SetUp runs, so boxes shown during the setup are recorded too.
  MsgRecorder Boxes;
  std::unique_ptr<TPerson> Patient;

private:
  TPrivVar* FPrevPrivVar = nullptr;
};
