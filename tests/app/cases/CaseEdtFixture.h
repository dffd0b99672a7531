/*
 * Gives tests of the case editing module a known database and short helpers to open, edit, save
 * and compare a case. The rows are plain SQL lists run in order, so rows that others refer to come
 * first. SetUp commits only cFixture; a test that needs cWrkEnv or cClose commits it itself, and
 * only after cFixture, since both update case 50. A typical test opens a case through Open or
 * Edit, changes fields with Set, calls Save, and then checks the result with Count or
 * ExpectFields. Message boxes are recorded on the way and checked at the end.
 */
#pragma once
// DMPrsSlTest: the case editing data module on a database with two
// patients, their policies, services, a department, a doctor, a referral, a
// request, contracts and three stored cases; cWrkEnv adds two
// working-condition trees with sets on case 50.
#include "CasesFixture.h"

#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace casetest {
// Two patients with their OMS policies (one of another region), two
// services (the first with its special case and excluded for patients of
// other regions), a department, a doctor, a referral, a request, two
// annexes (general and own price list) and three stored cases: 50 with a
// special case, a kind, an annex and a doctor, 51 of the patient from the
// other region, 52 in the request.
inline const QStringList cFixture = {
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720001', 'Поликлиника', '72')",
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (3, '720002', 'Больница', '72')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'ДМС', 0)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (7, 'Полис ДМС', 1)",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (40, 'S1', 'Страховая', '72')",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (41, 'S2', 'Чужая', '45')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.03.1980')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (1, 1, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1970')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (2, 2, 'Петров', 'Иван', 'Сергеевич', 'М', '01.01.2000')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 40, '01.01.2020')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (2, 2, 1, 41, '01.01.2020')",
    "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (8, 'посещ')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USLGRP_CD, USL_CD_EXT, "
    "SIZE_ID_MAIN, USL_DT_BEG, USL_EXCLUDE_FOR_INOG) VALUES (900, 'U900', 'A01', 'Осмотр', 'Профосмотр', 3, 4, 2, 'B04', "
    "8, '01.01.2020', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_DT_BEG) "
    "VALUES (901, 'U901', 'A02', 'Прием', 'Прием врача', 3, 1, '01.01.2020')",
    "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
    "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (5, '12', 'Первый')",
    "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (900, 4)",
    "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (4, 2, '01', 'Терапия')",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (1, 900, 4)",
    "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID) VALUES (2, 901, 4)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (6, 'D06', 'Сидоров', 'Петр', 'Ильич')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (9, 27, 'Терапия')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 6, 9)",
    "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSDIR_NMB, RGN_CD, LPU_ID) VALUES (70, 1, '01.03.2024', 'N-5', '72', 3)",
    "INSERT INTO PAYKIND (PKND_ID, PKND_NAME) VALUES (1, 'Наличные')",
    "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PKND_ID) "
    "VALUES (30, 15, '01.01.2024', '31.12.2024', 1, 1)",
    "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, USLPRICETP_ID, PKND_ID) "
    "VALUES (31, 16, '01.01.2024', '31.12.2024', 2, 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 2)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 3)",
    "INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT, RQST_JOB_NAME, TPP_ID, CNTRCTANNX_ID) "
    "VALUES (10, '15', '01.02.2024', 'Завод', 3, 20)",
    "INSERT INTO CAUSEFAIL (CSFL_NAME) VALUES ('Отказ пациента')",  // key 1 from the generator
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Первичный')",
    "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME) VALUES (2, 'Годен')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, CNTRCTANNX_ID, LPU_ID, PODR_ID, DOCTSPC_ID_CREATE, "
    "PRSDIR_CD, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_DT_CREATE) VALUES (50, 1, "
    "900, 1, 20, 2, 4, 11, 70, 1, 0, 0, '01.03.2024', '20.03.2024', '01.03.2024')",
    "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (50, 5)",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 3)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, "
    "PRSSL_DT_BEG, PRSSL_DT_END) VALUES (51, 2, 900, 1, 2, 1, 0, 0, '01.03.2024', '20.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, RQST_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID) "
    "VALUES (52, 1, 2, 10, 0, 0, 0)",
};

// Fixture that builds the module under test on top of two globals, gGlbVar and gDtMdLookup. SetUp
// creates them before the module and TearDown releases everything in reverse order, so keep both
// sequences in step when adding a member. GoogleTest makes a new fixture object for each test, so
// ExpectBoxes and SavedId start from their defaults every time.
class DMPrsSlTest : public CasesTest {
protected:
  void SetUp() override {
    CasesTest::SetUp();
    // The rows are committed before the globals, the lookup module and the editing module are
    // created, so whatever these read finds the data in place.
    ExecCommitted(cFixture);
    // This has to come before the assignments below, which write through gGlbVar and replace
    // whatever values it was given here.
    GlbVarGet(DtMdObj());
    // These ids tie the settings to the rows: 2 is the clinic that owns the department and all
    // three cases, and 1 is the payment type of both policies and of cases 50 and 51.
    gGlbVar->LpuId = 2;
    gGlbVar->TppCdOms = 1;
    // cFixture inserts no payment type 5, so no case in it counts as paid from this source.
    gGlbVar->TppCdBudget = 5;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    // The recorder is in place before the module exists, so boxes raised while it is being created
    // are caught too.
    Boxes = std::make_unique<MsgRecorder>();
    Dm = std::make_unique<TDtMdPersSluchEdt>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The module goes first, while the recorder, the lookup module and the globals are still
    // alive. Boxes raised during its destruction therefore still reach the check below.
    Dm.reset();
    // By default any box fails the test, with all the texts joined in the message. A test that
    // provokes a box sets ExpectBoxes and checks the texts itself.
    if (!ExpectBoxes) {
      EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
    }
    Boxes.reset();
    delete gDtMdLookup;
    // The global is cleared after the delete so that no dangling pointer is left for the next
    // test.
    gDtMdLookup = nullptr;
    // The settings are freed after everything created on top of them, but before the base class
    // takes down its part.
    GlbVarFree();
    CasesTest::TearDown();
  }
  // Opens a case through the module and reports the module's own error text when that fails. The
  // check is not fatal, so the test goes on and the caller may receive null. The module hands out
  // the query and the test must not delete it.
  TIBQuery* Open(int prsSlId) {
    TIBQuery* q = Dm->OpenPrsSl(prsSlId);
    EXPECT_NE(q, nullptr) << Dm->LastError().toStdString();
    return q;
  }
  // Like Open, but leaves the query in edit state, which a data set needs before its fields can be
  // written with Set. After a failed open it returns null without touching the query, and the
  // failure is already recorded by Open.
  TIBQuery* Edit(int prsSlId) {
    TIBQuery* q = Open(prsSlId);
    if (q) q->Edit();
    return q;
  }
  // Reads the field of the current record as text, the form ExpectFields compares as well.
  static QString Text(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->AsString(); }
  // Changes only the record in memory; the change goes to the database when Save is called.
  static void Set(TDataSet* ds, const char* field, const QVariant& v) { ds->FieldByName(QLatin1String(field))->SetValue(v); }
  // The argument is pasted after FROM, so it may carry a condition: "PERSSLUCH WHERE PRS_CD = 1"
  // finds two of the cases in cFixture, 50 and 52.
  int Count(const QString& sql) { return Value("SELECT COUNT(*) FROM " + sql).toInt(); }
  // Saves through the module and keeps the returned key in SavedId, so that a test can check the
  // result and the key separately.
  bool Save() {
    QVariant id;
    const bool ok = Dm->SavePrsSl(id);
    // The key comes back as a variant; if it holds no number, SavedId becomes -1. It is
    // overwritten on every call, also after a failed save, so read it before saving again.
    SavedId = VarToIntDef(id, -1);
    return ok;
  }
  // The text of the exception the call raises, empty when none.
  static QString Raised(const std::function<void()>& call) {
    // Only Exception and types derived from it are turned into text. Anything else passes through
    // and fails the test, so an unexpected kind of error is not mistaken for the expected message.
    try {
      call();
    } catch (const Exception& e) {
      return e.Message();
    }
    // Reached only when the call returned normally, so a test can compare with an empty string to
    // show that nothing was raised.
    return QString();
  }

  // Created in SetUp and not in the constructor, as is Dm, because both depend on steps that run
  // there in a fixed order.
  std::unique_ptr<MsgRecorder> Boxes;
  bool ExpectBoxes = false;  // the test looks at the boxes itself
  std::unique_ptr<TDtMdPersSluchEdt> Dm;
  // -1 means that no key has been returned, either because Save has not run yet or because it gave
  // none.
  int SavedId = -1;
};

using TFieldValues = std::vector<std::pair<const char*, QString>>;

// Compares several fields of the current record in one call. The checks are not fatal, so one run
// lists every field that differs, each with the label and field name to tell the calls apart.
// Values are compared as text, so a number is written as {"PRS_CD", "1"}. Being defined in a
// header, the function is inline so that several test sources can include it.
inline void ExpectFields(TDataSet* ds, const TFieldValues& values, const char* label) {
  for (const auto& [field, text] : values)
    EXPECT_EQ(ds->FieldByName(QLatin1String(field))->AsString(), text) << label << ": " << field;
}

// Two working-condition trees (harmful factors 100..103, kinds of work
// 200..201), a set of each kind on case 50 and a diagnosis range declared
// for the middle level of the factor tree.
inline const QStringList cWrkEnv = {
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_DT_BEG) VALUES (100, 0, '1', '001', 'Химические', 'Химические', 0, '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_ID_PAR, WRKENV_DT_BEG) VALUES (101, 0, '1.1', '001.001', 'Аллергены', 'Химические. Аллергены', 1, 100, "
    "'01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_ID_PAR, WRKENV_DT_BEG) VALUES (102, 0, '1.1.1', '001.001.001', 'Смолы', 'Аллергены. Смолы', 2, 101, "
    "'01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_ID_PAR, WRKENV_DT_BEG) VALUES (103, 0, '1.2', '001.002', 'Пыль', 'Химические. Пыль', 1, 100, '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_DT_BEG) VALUES (200, 1, '10', '010', 'Высота', 'Высота', 0, '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN, WRKENV_LEV, "
    "WRKENV_ID_PAR, WRKENV_DT_BEG) VALUES (201, 1, '10.1', '010.001', 'Верхолаз', 'Высота. Верхолаз', 1, 200, "
    "'01.01.2020')",
    "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 103)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 102)",
    "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (2, 1)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (2, 201)",
    "UPDATE PERSSLUCH SET FCTHRMSET_ID = 1, WRKKNDSET_ID = 2 WHERE PRSSL_ID = 50",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'J00')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (2, 'J99')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (3, 'K00')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (4, 'K10')",
    "INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (101, 1, 2)",
    "INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (201, 3, 4)",
    "INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (50, 103)",
    "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (5, 'УЗИ')",
    "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (7, 'Терапия', '01.01.2020')",
    "INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME) VALUES (8, 'Терапевтические')",
};

// Case 50 (OMS, paid, kind 3, created 01.03.2024, goal 5) with two registry
// visits: 80 on 05.03 (service 81, Z01.0, health group 2) and 81 on 10.03
// (service 82, Z00.0), both with an operation, result, outcome and profile.
inline const QStringList cClose = {
    "UPDATE PERSSLUCH SET VISGL_ID = 5 WHERE PRSSL_ID = 50",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (600, 'A600', 'Осмотр')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID, GRPZD_ID) VALUES (80, 1, '05.03.2024', "
    "301, 302, 97, 2)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID) VALUES (81, 1, '10.03.2024', 301, 302, 97)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, OPER_ID, VISUSL_IN_OSSID, VISUSL_UET_CNT, VISUSL_UET_QTTY) "
    "VALUES (81, 80, 50, 900, 600, 1, 1, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, OPER_ID, VISUSL_IN_OSSID) VALUES (82, 81, 50, 901, 600, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 81, 'Z01.0', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (2, 82, 'Z00.0', 1)",
};
}  // namespace casetest
