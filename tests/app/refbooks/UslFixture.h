#pragma once
// The services data module on a fresh database: a tree of three levels
// (01 Терапия, paid > 01.01 Прием, paid > 01.01.01 Первичный; 01.02 Осмотр,
// ended before the working date; 02 Хирургия, starting after it), the
// institutions 1 (active) and 2, a service group and two payment kinds.
#include <QTreeWidget>

#include "AppProc.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DMRefFixture.h"
#include "DMRefUsl.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnUslPrice.h"

class UslTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 1;
    gGlbVar->SmbSep = QStringLiteral(".");
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (1, '000001', 'Первое')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (2, '000002', 'Второе')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (5, 'Амбулаторные')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')",
        // 01 Терапия (paid) > 01.01 Прием (paid) > 01.01.01 Первичный; 01.02 ended; 02 starts later.
        "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, SELR_CD, "
        "USL_DT_BEG) VALUES (10, NULL, 0, '01', 'Терапия', 5, 1, 1, 1, '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, SELR_CD, "
        "USL_DT_BEG) VALUES (11, 10, 1, '01', 'Прием', 5, 1, 1, 1, '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
        "USL_DT_BEG) VALUES (12, 11, 2, '01', 'Первичный', 5, 1, 0, '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
        "USL_DT_BEG, USL_DT_END) VALUES (13, 10, 1, '02', 'Осмотр', 5, 1, 0, '01.01.2000', '31.12.2019')",
        "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_LEV, USL_CDE, USL_NAME, USLGRP_CD, USLTP_ID, USL_IN_OSSID, "
        "USL_DT_BEG) VALUES (14, NULL, 0, '02', 'Хирургия', 5, 1, 0, '01.01.2021')",
        "EXECUTE PROCEDURE UPD_USL_DESCR(10, '.')",
        "EXECUTE PROCEDURE UPD_USL_DESCR(11, '.')",
        "EXECUTE PROCEDURE UPD_USL_DESCR(12, '.')",
        "EXECUTE PROCEDURE UPD_USL_DESCR(13, '.')",
        "EXECUTE PROCEDURE UPD_USL_DESCR(14, '.')",
        "ALTER SEQUENCE GEN_USL_ID RESTART WITH 100",
    });
    Usl = std::make_unique<TDtMdRefUsl>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Usl.reset();
    GlbVarFree();
    DMRefBooksTest::TearDown();
  }
  // A price of service 11, CSG 10 with its coefficient of 2024 and the
  // work-environment node 4 with its child 4.2: the rows the saves of other
  // workstations' columns are tried on.
  void AddPriceCsgAndWorkEnv() {
    ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, LPU_ID) "
                   "VALUES (1, 11, 1, '01.01.2020', 1, 100, 100, 1)",
                   "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_NAME, CSGTP_ID, CSG_DT_BEG) VALUES (1, '10', 'Группа', 1, "
                   "'01.01.2019')",
                   "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, CSGCF_DT_BEG, CSGCF_DT_END, CSGCF_VER_KSG, CSGCF_KSG_PG, "
                   "CSGCF_BZTSZ, CSGCF_KOEF_Z, CSGCF_KOEF_D, CSGCF_SL_K) VALUES (1, '01.01.2024', '31.12.2024', 2024, 0, 0, "
                   "1, 1, 0)",
                   "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_DT_BEG) "
                   "VALUES (1, 0, '4', 'Физические', 0, '01.01.2000')",
                   "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, "
                   "WRKENV_DT_BEG) VALUES (2, 0, 1, '4.2', 'Шум', 1, '01.01.2000')"});
  }
  // The ids of the tree table's shown rows, in order.
  QStringList TreeIds() {
    QStringList ids;
    TClientDataSet* t = Usl->mtEhUsl;
    t->FullExpand();
    for (t->First(); !t->Eof(); t->Next()) ids << t->FieldByName("USL_ID")->AsString();
    return ids;
  }
  // "<full code>|<full name>|<parent>|<level>" of a service, committed data.
  QString Row(int id) {
    return Text(QStringLiteral("SELECT TRIM(USL_CD_JOIN) || '|' || TRIM(USL_NAME_JOIN) || '|' || COALESCE(USL_ID_PAR, "
                               "'NULL') || '|' || USL_LEV FROM USL WHERE USL_CD = %1")
                    .arg(id));
  }
  // Opens a new service below parent (Null: a root) at level with the values.
  void NewUsl(const QVariant& parent, int level, const std::vector<std::pair<QString, QVariant>>& values) {
    Usl->SetEdtMode(0);
    Usl->SetUslId(VarNull());
    Usl->RefData->ParentId = parent;
    Usl->RefData->Level = level;
    ASSERT_TRUE(Usl->OpenUslEdt(VarNull()));
    RefDef::SetValues(Usl->IBqryUslEdt, values);
  }
  std::unique_ptr<TDtMdRefUsl> Usl;
};

