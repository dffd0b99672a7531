#pragma once
// The certificate windows on the certificate fixture: the institution of
// the fixture active, its user logged in, sums 1 and 2 of service kinds 1
// and 2, the representative linked to the patient, the lookups, and the
// message boxes recorded.
#include "CertifPayFixture.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"

class CertifWinTest : public CertifPayTest {
protected:
  void SetUp() override {
    CertifPayTest::SetUp();
    ExecCommitted({"INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')",
                   "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (10, 11, 1)"});
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    gPrivVar->UserName = QStringLiteral("IVANOVA");
    gPrivVar->DtWork = QDate(2024, 3, 5);
    gPrivVar->LPUId = 5;
    GlbVarGet(DtMdObj());
    gGlbVar->LpuId = 5;
    gGlbVar->UsltpIdStd = 1;
    gGlbVar->UsltpIdExp = 2;
    gGlbVar->IsCalcPrscertifpayNmb = false;
    gGlbVar->UnloadDll = false;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
  }
  void TearDown() override {
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    GlbVarFree();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    CertifPayTest::TearDown();
  }
  // A stored certificate of the patient; its id.
  int StoreCertif(int nmb, int corr, const char* dt, const char* sm1 = "100.00", int par = -1) {
    const int id = ValueCommitted("SELECT GEN_ID(GEN_PRSCRTFP_ID, 1) FROM RDB$DATABASE").toInt();
    ExecCommitted({QStringLiteral("INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, PRS_ID, PRS_ID_PAR, PRSCRTFP_DT, PRSCRTFP_NMB, "
                                  "PRSCRTFP_CORR, PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, PRSCRTFP_SM_1, PRSCRTFP_SM_2, LPU_ID, "
                                  "USER_ID, TAXINSP_CD) VALUES (%1, 10, %2, CAST(%3 AS DATE), %4, %5, EXTRACT(YEAR "
                                  "FROM CAST(%3 AS DATE)), EXTRACT(YEAR FROM CAST(%3 AS DATE)), %6, 0, 5, 3, '7701')")
                       .arg(id)
                       .arg(par == -1 ? QStringLiteral("NULL") : QString::number(par))
                       .arg(QLatin1String(dt))
                       .arg(nmb)
                       .arg(corr)
                       .arg(QLatin1String(sm1))});
    return id;
  }
  int CertifCount() { return ValueCommitted("SELECT COUNT(*) FROM PERSCERTIFPAY").toInt(); }

  MsgRecorder Boxes;

private:
  TPrivVar* FPrevPrivVar = nullptr;
};
