#include "UnDBFPMH.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "UnGlbVar.h"
#include "UnRecOMS.h"
#include "VarUtils.h"

using namespace OutRow;

TRecFOMSPMH::TRecFOMSPMH(TDtMdObj* obj, TRecOMSLookups& lookups) : FObj(obj), FLk(lookups) { Clear(); }

void TRecFOMSPMH::Clear() {
  FV.clear();
  FV.insert(QStringLiteral("NOVOR"), QStringLiteral("0"));
  FUsl.clear();
  FDir.clear();
  FDn = -1;
  FPrsCd = -1;
  FUslGrp = -1;
  FBeg = FEnd = Today();
  FVbr = false;
  FSumM = FEdCol = 0;
  FLastError.clear();
}

bool TRecFOMSPMH::Read(TClientDataSet& ds, const TOssidAccSetParams& head) {
  FLastError.clear();
  FPrsCd = IntOf(ds, "PRS_CD");
  try {
    ReadRow(ds, head);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Proc: TRecFOMS.Read (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

void TRecFOMSPMH::ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head) {
  FFmt = head.FmtOutId;
  FCodeMo = GlbVarGet(FObj)->LpuCd;
  FUslGrp = IntOf(ds, "USLGRP_CD");
  FBeg = DateOf(ds, "DT_BEG");
  FEnd = DateOf(ds, "DT_END");
  FBirth = DateOf(ds, "PRS_DT_BITH");
  FV.insert(QStringLiteral("IDCASE"), Val(ds, "REC_NMB"));
  ReadPatientValues(ds, FBeg, FLk, FV, true);
  // The policy: format 0 without any policy data takes the placeholder.
  if (FFmt == 0 && !Given(Val(ds, "PLCYTP_ID")) && Txt(ds, "PRSINS_POLICY_SER").isEmpty() &&
      Txt(ds, "PRSINS_POLICY_NMB").isEmpty()) {
    FV.insert(QStringLiteral("VPOLIS"), 1);
    FV.insert(QStringLiteral("SPOLIS"), QStringLiteral("0000"));
    FV.insert(QStringLiteral("NPOLIS"), QStringLiteral("0000"));
    FV.insert(QStringLiteral("SMO"), GlbVarGet(FObj)->RgnCdMain);
    FV.insert(QStringLiteral("SMO_OK"), TextOrNull(head.RgnOkato));
  } else if (FFmt != 4 || Given(Val(ds, "PLCYTP_ID")) || !Txt(ds, "PRSINS_POLICY_NMB").isEmpty() ||
             !Txt(ds, "PRSINS_POLICY_SER").isEmpty()) {
    FV.insert(QStringLiteral("VPOLIS"), Val(ds, "PLCYTP_ID"));
    FV.insert(QStringLiteral("SPOLIS"), Val(ds, "PRSINS_POLICY_SER"));
    FV.insert(QStringLiteral("NPOLIS"), Val(ds, "PRSINS_POLICY_NMB"));
    FV.insert(QStringLiteral("SMO"), TextOrNull(Txt(ds, "INSC_CDE").left(5)));
    FV.insert(QStringLiteral("SMO_NAM"), TextOrNull(Txt(ds, "INSC_NAME").left(100)));
    FV.insert(QStringLiteral("SMO_OGRN"), Val(ds, "INSC_OGRN"));
    FV.insert(QStringLiteral("SMO_OK"), Val(ds, "RGN_OKATO"));
  }
  FVbr = ReadCaseValues(ds, FLk, FBeg, FFmt, FV);
  if (FUslGrp == 1 || FUslGrp == 2) FV.insert(QStringLiteral("PODR"), Val(ds, "PODR_OTD_CD"));
  if (FFmt == 0 && !Txt(ds, "CSG_NMB").isEmpty()) {
    FV.insert(QStringLiteral("N_KSG"), Val(ds, "CSG_NMB"));
    for (const char* c : {"VER_KSG", "KSG_PG", "KOEF_Z", "KOEF_UP", "BZTSZ", "KOEF_D", "KOEF_U", "SL_K"})
      FV.insert(QLatin1String(c), Val(ds, c));
  }
  if (FUslGrp == 1 || FUslGrp == 2) FV.insert(QStringLiteral("KD"), IntOf(ds, "USL_QTY", 0));
  if (FUslGrp == 3) {
    const int kp = int(Txt(ds, "VIS_DT_SET").split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
    FV.insert(QStringLiteral("KP"), kp);
    FV.insert(QStringLiteral("KD_Z"), kp);
  }
  FV.insert(QStringLiteral("ADRES"), Val(ds, head.AddrTpId != 0 ? "ADDR_DESCR_PLC" : "ADDR_DESCR_REG"));
  if (FUslGrp == 1 || FUslGrp == 2) {
    const QVariant inp = Val(ds, "PRSCSINPTP_ID");
    const int inpTp = int(VarToIntDef(inp, -1));
    const QVariant pPer = inpTp == 0 || inpTp == 2 ? QVariant(1) : inpTp == 1 ? QVariant(2) : inp;
    FV.insert(QStringLiteral("P_PER"), pPer);
    if (VarToIntDef(pPer, -1) == 4 && !Txt(ds, "CSG_NMB").isEmpty()) FV.insert(QStringLiteral("VB_P"), 1);
  }
  FV.insert(QStringLiteral("IDSERV"), Val(ds, "OSSID_USL_UUID_CH"));
  FV.insert(QStringLiteral("PRSCSDTBEG"), Val(ds, "PRSCS_DT_BEG"));
  if (FFmt == 0) {
    FV.insert(QStringLiteral("DS2"), Val(ds, "DSUN_CD_SET_SOP"));
    FV.insert(QStringLiteral("DS3"), Val(ds, "DSUN_CD_SET_OSL"));
    if (IntOf(ds, "OSSID_REHAB") == 1) FV.insert(QStringLiteral("REAB"), 1);
    FV.insert(QStringLiteral("INV"), FLk.Disability(FPrsCd, FBeg, FEnd));
    FV.insert(QStringLiteral("MSE"), FLk.MseReferral(FPrsCd, head.DtBeg, head.DtEnd));
  }
  FV.insert(QStringLiteral("RSLT"), Val(ds, "RSLTOBR_ID"));
  FV.insert(QStringLiteral("ISHOD"), Val(ds, "ISHDZAB_ID"));
  ReadCourseAndCase(ds, head);
  ReadServices(ds);
  double qty = 0;
  for (const TUslPMH& u : FUsl) qty += u.KolUsl;
  FV.insert(QStringLiteral("ED_COL"), IntOf(ds, "USL_CALC_FOR_WORK") == 1 ? qty : 1.0);
}

void TRecFOMSPMH::ReadCourseAndCase(TClientDataSet& ds, const TOssidAccSetParams& head) {
  if (Given(Val(ds, "PRSCS_CD"))) {
    const int course = IntOf(ds, "PRSCS_CD");
    FV.insert(QStringLiteral("VNOV_M"), TextOrNull(FLk.LowWeightChildren(FPrsCd, head.DtBeg, head.DtEnd)));
    if (FUslGrp == 1 && IntOf(ds, "RSLTOBR_ID") == 105) {
      const QString ds0 = FLk.CourseFirstDiagnosis(course);
      if (!ds0.isEmpty()) FV.insert(QStringLiteral("DS0"), DgnsCdDotted(ds0));
    }
    FV.insert(QStringLiteral("CRIT"), FLk.TherapyScheme(course));
  }
  if (FFmt == 0) {
    const QDate vis = DateOf(ds, "VIS_DT");
    FDn = FLk.DispensaryState(FPrsCd, Txt(ds, "DSUN_CD"), vis, vis);
    if (FDn == -1 && Given(Val(ds, "PRSCS_CD")) && IntOf(ds, "PRSCS_DSP_EXISTS") == 1) FDn = 1;
  }
  if (FFmt == 4 && Given(Val(ds, "PRSSL_ID"))) {
    const int prsslId = IntOf(ds, "PRSSL_ID");
    FDir = FLk.CaseReferrals(prsslId);
    FV.insert(QStringLiteral("DS1_PR"), FLk.CaseMainCharacter(prsslId));
    const TRecOMSLookups::TCase c = FLk.CaseOf(prsslId);
    FV.insert(QStringLiteral("DS2_N"), TextOrNull(Ds2N(FLk.CaseSideDiagnoses(prsslId), [&](const QString& code) {
                return FLk.DispensaryState(FPrsCd, code, c.Beg, c.End);
              })));
    if (c.Found) FDn = FLk.DispensaryState(FPrsCd, c.Ds, c.Beg, c.End);
  }
}

void TRecFOMSPMH::ReadServices(TClientDataSet& ds) {
  FSumM = 0;
  // The values every service of the row starts from.
  TUslPMH row;
  row.IdServ = Txt(ds, "OSSID_USL_UUID_CH");
  row.Ds1 = Txt(ds, "C_DSUN_CD");
  row.DateBeg = FBeg;
  row.DateEnd = FEnd;
  row.Profil = IntOf(ds, "PRFMD_ID");
  row.Prvs = IntOf(ds, "MDSPC_CD_V021");
  row.DoctCd = Txt(ds, "DOCT_CD");
  row.CodeUsl = Val(ds, "USL_CD_EXT");
  row.CodeUslMiac = Val(ds, "USL_CD_MIAC");
  row.Tarif = Val(ds, "C_USL_PRICE");
  row.KolUsl = IntOf(ds, "CLCR_CD") == 1 ? Num(ds, "USL_QTY") : 1.0;
  row.Lpu1 = Val(ds, "PODR_LIC_CD");
  if (Given(Val(ds, "OSSID_NPL"))) {
    row.Npl = IntOf(ds, "OSSID_NPL");
    row.NplCf = Num(ds, "OSSID_PAY_CF");
    row.SumV = Round2(row.Tarif.toDouble() * row.KolUsl * row.NplCf);
  } else {
    row.SumV = Round2(row.Tarif.toDouble() * row.KolUsl);
  }
  row.Det = ChildFlag(FBirth, FBeg, row.Profil, false);
  auto add = [&](TUslPMH u, bool counted) {
    u.Det = ChildFlag(FBirth, FBeg, u.Profil, false);
    if (counted) FSumM += u.SumV;
    FUsl.push_back(u);
  };
  if (FUslGrp == 1 || FUslGrp == 2) {
    const auto& opers = FLk.CourseOpers(IntOf(ds, "PRSCS_CD"));
    if (opers.empty()) add(row, true);
    for (size_t i = 0; i < opers.size(); ++i) {
      TUslPMH u = row;
      u.VidVme = TextOrNull(opers[i].OperCd);
      if (i > 0) {
        u.IdServ = opers[i].Uuid;
        u.DateBeg = u.DateEnd = opers[i].Beg;
        u.KolUsl = opers[i].Cnt;
        u.Tarif = QVariant();
        u.SumV = 0;
        u.Npl = -1;
        u.NplCf = 0;
      }
      add(u, i == 0);
    }
    return;
  }
  if (FUslGrp != 3 && FUslGrp != 4) return;
  // A visit service with the main staff member of its visit.
  auto visit = [&](const TRecOMSLookups::TVisitUsl& v) {
    TUslPMH u = row;
    u.IdServ = v.Uuid;
    u.DateBeg = u.DateEnd = v.Vis;
    u.Profil = v.Profil;
    u.Prvs = int(VarToIntDef(v.MainPrvs, -1));
    u.DoctCd = v.MainDoct;
    u.Ds1 = v.Ds.isEmpty() ? QString() : DgnsCdDotted(v.Ds);
    u.VidVme = TextOrNull(v.OperCd);
    u.Lpu1 = v.PodrLic;
    u.Npl = -1;
    u.NplCf = 0;
    u.KolUsl = v.Qty;
    u.SumV = Round2(u.Tarif.toDouble() * u.KolUsl);
    return u;
  };
  if (!Given(Val(ds, "PRSSL_ID"))) {
    // A single visit service.
    if (!Given(Val(ds, "VISUSL_ID"))) return;
    const TRecOMSLookups::TVisitUsl* v = FLk.VisitService(IntOf(ds, "VISUSL_ID"));
    if (!v) return;
    TUslPMH u = visit(*v);
    if (!v->HasUsl) {
      u.CodeUsl = u.CodeUslMiac = u.Tarif = QVariant();
      u.KolUsl = 1.0;
      u.SumV = 0;
    }
    add(u, v->HasUsl);
    return;
  }
  const int prsslId = IntOf(ds, "PRSSL_ID");
  if (IntOf(ds, "USL_CALC_FOR_WORK") == 1) {
    // Priced by work: every visit service of the case with an operation.
    for (const TRecOMSLookups::TVisitUsl& v : FLk.CaseVisits(prsslId)) {
      if (v.OperCd.isEmpty()) continue;
      TUslPMH u = visit(v);
      u.Ds1 = row.Ds1;
      add(u, true);
    }
    return;
  }
  // Priced by case: the closing service, then the other visits unpriced.
  const auto order = FLk.CaseServicesInOrder(prsslId);
  for (size_t i = 0; i < order.size(); ++i) {
    const TRecOMSLookups::TVisitUsl& v = *order[i];
    TUslPMH u = visit(v);
    const bool closing = i == 0 && v.Closed;
    if (closing) {
      if (FVbr) {
        u.NplCf = 1.05;
        u.SumV = Round2(u.SumV * 1.05);
      }
    } else {
      u.Tarif = QVariant();
      u.SumV = 0;
    }
    add(u, closing);
  }
}

void TRecFOMSPMH::PutService(TClientDataSet& rec, const TUslPMH& u) {
  Put(rec, "SL_ID", FV.value("SL_ID"));
  Put(rec, "CODE_MO", TextOrNull(FCodeMo));
  Put(rec, "LPU_1", u.Lpu1);
  Put(rec, "PODR", FV.value("PODR"));
  Put(rec, "DET", u.Det);
  Put(rec, "DS1", TextOrNull(u.Ds1));
  Put(rec, "IDDOKT", DoctorIdent(FCodeMo, u.DoctCd));
  // A missing specialty or profile leaves its column empty.
  if (u.Prvs >= 0) Put(rec, "PRVS", u.Prvs);
  Put(rec, "P_OTK", 0);
  if (u.Npl >= 0) {
    Put(rec, "NPL", u.Npl);
    Put(rec, "NPL_CF", u.NplCf);
  } else if (FVbr && Given(u.Tarif)) {
    Put(rec, "NPL_CF", u.NplCf == 0 ? 1.0 : u.NplCf);
  }
  Put(rec, "IDSERV", TextOrNull(u.IdServ));
  if (u.Profil >= 0) Put(rec, "PROFIL", u.Profil);
  Put(rec, "CODE_USL", VarToStr(u.CodeUslMiac).isEmpty() ? u.CodeUsl : u.CodeUslMiac);
  Put(rec, "VID_VME", u.VidVme);
  Put(rec, "TARIF", u.Tarif);
  Put(rec, "KOL_USL", u.KolUsl);
  Put(rec, "SUMV", u.SumV);
  Put(rec, "DATE_IN", u.DateBeg);
  Put(rec, "DATE_OUT", u.DateEnd);
}

bool TRecFOMSPMH::Write(TClientDataSet& rec, const TOssidAccSetParams& head) {
  try {
    rec.Append();
    Put(rec, "BLOCK_CD", QStringLiteral("S"));
    PutPatientColumns(rec, FV);
    for (const char* c : {"VPOLIS", "SPOLIS", "NPOLIS", "SMO", "SMO_OGRN", "SMO_OK", "SMO_NAM", "NOVOR", "VNOV_D", "KD",
                          "KP", "KD_Z", "VIDPOM", "FOR_POM", "P_PER", "VB_P", "PROFIL_K", "DS0", "DS2", "DS3",
                          "IDCASE", "IDSP", "VID_HMP", "METOD_HMP", "TAL_D", "TAL_P", "TAL_NUM", "NPR_MO", "NPR_DATE",
                          "NHISTORY", "RSLT", "ISHOD", "OS_SLUCH", "OS_T002", "VNOV_M", "N_KSG", "PR_NOV",
                          "PRSCSDTBEG", "INV", "REAB", "P_CEL", "C_ZAB", "ED_COL"})
      Put(rec, c, FV.value(QLatin1String(c)));
    if (FV.value("MSE").toBool()) Put(rec, "MSE", 1);
    Put(rec, "USL_OK", FUslGrp < 0 ? QVariant() : QVariant(FUslGrp));
    Put(rec, "DATE_1", FBeg);
    Put(rec, "DATE_2", FEnd);
    Put(rec, "SUM_M", FSumM);
    // With services the first one's profile and identifier stand instead.
    if (FUsl.empty()) {
      Put(rec, "PROFIL", FV.value("PROFIL"));
      Put(rec, "IDSERV", FV.value("IDSERV"));
    }
    if (Given(FV.value("N_KSG")))
      for (const char* c : {"VER_KSG", "KSG_PG", "KOEF_Z", "KOEF_UP", "BZTSZ", "KOEF_D", "KOEF_U", "SL_K", "CRIT"})
        Put(rec, c, FV.value(QLatin1String(c)));
    Put(rec, "YEAR", head.OssidHdIdFrom / 100);
    Put(rec, "MONTH", head.OssidHdIdFrom % 100);
    Put(rec, "NSCHET", TextOrNull(head.AccNmb));
    Put(rec, "DSCHET", head.AccDt.isValid() ? QVariant(head.AccDt) : QVariant());
    if (head.PlatReq)
      Put(rec, "PLAT", TextOrNull((Given(head.CustInscCde) ? VarToStr(head.CustInscCde) : FV.value("SMO").toString()).left(5)));
    Put(rec, "CODE_MES2", FV.value("DS2"));
    if (FDn != -1) Put(rec, "DN", FDn);
    if (FFmt == 4) {
      for (const char* c : {"TEL", "DISP", "RSLT_D", "VBR", "DS1_PR", "DS2_N"}) Put(rec, c, FV.value(QLatin1String(c)));
      Put(rec, "P_OTK", 0);
      Put(rec, "PR_D_N", FDn == 1 || FDn == 2 ? FDn : 3);
    }
    Put(rec, "ONK_SL", 0);
    Put(rec, "DS_ONK", 0);
    if (!FUsl.empty()) PutService(rec, FUsl.front());
    rec.Post();
    for (size_t i = 1; i < FUsl.size(); ++i) {
      rec.Append();
      Put(rec, "BLOCK_CD", QStringLiteral("U"));
      for (const char* c : {"FAM", "IM", "OT", "W", "DR", "SMO", "SMO_OGRN", "SMO_OK", "SMO_NAM", "ADRES", "VPOLIS",
                            "SPOLIS", "NPOLIS"})
        Put(rec, c, FV.value(QLatin1String(c)));
      PutService(rec, FUsl[i]);
      rec.Post();
    }
    // The referrals of the case, format 4 only.
    if (FFmt == 4)
      for (const TRecOMSLookups::TDir& d : FDir) {
        rec.Append();
        Put(rec, "BLOCK_CD", QStringLiteral("N"));
        Put(rec, "SL_ID", FV.value("SL_ID"));
        Put(rec, "NAZ_R", d.NznId);
        Put(rec, "NAZ_SP", d.Prvs);
        Put(rec, "NAZ_V", d.MthDgn);
        Put(rec, "NAPR_USL", d.OperCd);
        Put(rec, "NAPR_DATE", d.Dt);
        Put(rec, "NAPR_MO", d.LpuTo);
        Put(rec, "NAZ_PMP", d.PrfMd);
        Put(rec, "NAZ_PK", d.PrfBd);
        rec.Post();
      }
    return true;
  } catch (const std::exception& e) {
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecFOMS.Write (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}
