/*
 * Prepares the database, globals and lookup module that the request editor needs, and opens that
 * editor for a test. RequestTest::SetUp commits cFixture before the globals and the lookup are
 * made, and TearDown frees them before the database goes. ShowRequestEdt is separate: a test calls
 * it after SetUp and must free the window before TearDown.
 */
#pragma once
// RequestTest: the request data on a database with the request counters of
// institution 2 (2024 sequential, last number 5; 2025 not sequential, last
// number 0; none for 2023), an enterprise, two professions, two payment
// types, two working-condition sets and two patients (a woman of 44 and a
// man) with the profession 100 from 2020.
#include "CasesFixture.h"

#include "DMRequestEdt.h"

#include "DMLookup.h"
#include "MsgRecorder.h"
#include "RequestEdt.h"
#include "UnRqst.h"
#include "UnGlbVar.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace rqsttest {
// Both patients have profession 3 (code 100) at enterprise 7; profession 4 (code 200) belongs to
// nobody. Set 1 holds condition 11 and set 2 holds condition 21, each of the same ENVKND_ID as its
// set. The woman, born 15.03.1980, turns 44 exactly on the work date 15.03.2024; a work date one
// day earlier would make her 43.
inline const QStringList cFixture = {
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720001', 'Поликлиника', '72')",
    "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (2, 2024, 2, 1, 5)",
    "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (2, 2025, 2, 0, 0)",
    "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (7, '001', 'Завод', '001', 'Завод')",
    "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (3, '100', 'Сварщик')",
    "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (4, '200', 'Токарь')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (1, 'ОМС', 1)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'ДМС', 0)",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (11, 0, '1.1', '1.1', 'Шум', '01.01.2020')",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_DT_BEG) "
    "VALUES (21, 1, '2.1', '2.1', 'Высота', '01.01.2020')",
    "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)",
    "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (2, 1)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 11)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (2, 21)",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.03.1980')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (1, 1, 'Иванова', 'Анна', 'Ж', '01.01.2000')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1970')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (2, 2, 'Петров', 'Иван', 'М', '01.01.2000')",
    "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRFS_ID, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 3, 7, '01.01.2020')",
    "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRFS_ID, JOB_ID, PRSSCST_DT_BEG) VALUES (2, 2, 3, 7, '01.01.2020')",
};

// The request editor on the request (-1 new), shown offscreen; the caller frees it.
inline TfrmRequestEdt* ShowRequestEdt(TDtMdObj* dtMdObj, int rqstId, QWidget* owner = nullptr) {
  auto* w = new TfrmRequestEdt(owner);
  w->SetDtMdObj(dtMdObj);
  w->DoCreate();
  // With this attribute on, close() would delete the window and the caller would free it a second
  // time.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  // Set before show, so that whatever the window does on showing already sees the request id.
  w->DtMd()->Rqst()->SetRqstId(rqstId);
  w->show();
  return w;
}

class RequestTest : public CasesTest {
protected:
  void SetUp() override {
    CasesTest::SetUp();
    ExecCommitted(cFixture);
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 2;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    Boxes = std::make_unique<MsgRecorder>();
  }
  void TearDown() override {
    // Unlike MdExmTest, nothing checks the boxes here; a test that cares about them has to look at
    // Boxes itself.
    Boxes.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    GlbVarFree();
    CasesTest::TearDown();
  }
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  // Last number used for the year: 5 for 2024 and 0 for 2025 right after SetUp. A null would also
  // read as 0, so 0 alone does not prove that the counter row exists.
  int Counter(int year) const {
    return Value(QStringLiteral("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 2 AND DNMBTP_ID = 2 AND DNMB_YEAR = %1")
                     .arg(year))
        .toInt();
  }
  std::unique_ptr<MsgRecorder> Boxes;
};
}  // namespace rqsttest
