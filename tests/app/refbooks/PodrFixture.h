#pragma once
// The departments data module on a fresh database: two institutions, a
// small tree of departments of the first (01 with 01.01 and 01.02 below it,
// 02 at the top, 01.01.01 below 01.01), one department of the second, the
// profiles, specialities and services their details name.
#include "DMRefFixture.h"

#include <memory>
#include <ostream>

#include "AppType.h"
#include "ClientDataSet.h"
#include "DMRefPodr.h"

// Texts in the failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class PodrTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    FKeptLpu = gPrivVar->LPUId;
    gPrivVar->LPUId = 1;
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '000001', 'Первое')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (2, '000002', 'Второе')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (10, 1, '01', 'Поликлиника', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_PAR, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (11, 1, 10, '01', 'Терапия', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_PAR, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (12, 1, 10, '02', 'Хирургия', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_PAR, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (13, 1, 11, '01', 'Кабинет', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (20, 1, '02', 'Стационар', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_BRANCH) VALUES (30, 2, '07', 'Чужое', 0)",
        "UPDATE PODR SET PODR_AGE_BEG = 0, PODR_AGE_END = 100",
        "EXECUTE PROCEDURE UPD_PODR_DESCR(10)",
        "EXECUTE PROCEDURE UPD_PODR_DESCR(20)",
        "EXECUTE PROCEDURE UPD_PODR_DESCR(30)",
        "ALTER SEQUENCE GEN_PODR_ID RESTART WITH 100",
        "ALTER SEQUENCE GEN_MDHLPTPV_ID RESTART WITH 100",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (97, 'Терапия', '01.01.2000')",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (98, 'Хирургия', '01.01.2000')",
        "INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME) VALUES (5, 'Терапевтические')",
        "INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME) VALUES (6, 'Хирургические')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 76, 'Терапия', '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USLGRP_CD, USL_DT_BEG) "
        "VALUES (1, '1.1', 'B01.047.001', 'Прием', 5, '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USLGRP_CD, USL_DT_BEG) "
        "VALUES (2, '1.2', 'B01.047.002', 'Осмотр', 6, '01.01.2000')",
        "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID) VALUES (1, 10, 1)",
        "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USL_ID) VALUES (2, 10, 2)",
    });
    Podr = std::make_unique<TDtMdRefPodr>(nullptr, DtMdObj());
    Podr->SetLPUId(1);
  }
  void TearDown() override {
    Podr.reset();
    gPrivVar->LPUId = FKeptLpu;
    DMRefBooksTest::TearDown();
  }
  bool Refresh() { return Podr->RefreshPodr(VarNull(), -1, QStringLiteral("PODR_CD")); }
  void Go(int podrId) { ASSERT_TRUE(Podr->LocatePodr(podrId)) << podrId; }
  // "<joined code>:<level>" of a department, committed data.
  QString CdLev(int podrId) {
    return Text(QStringLiteral("SELECT TRIM(PODR_CD_JOIN) || ':' || PODR_LEV FROM PODR WHERE PODR_ID = %1").arg(podrId));
  }
  std::unique_ptr<TDtMdRefPodr> Podr;

private:
  int FKeptLpu = -1;
};
