/*
 * Turns one registry row into output rows in two stages: Read gathers a map of column values, a
 * list of services and a list of referrals, and Write lays them out as blocks. The first service
 * shares the S row with the patient and the case, further ones get U rows, and format 4 adds N
 * rows for referrals. Read appends to the services already held, so Clear has to run between rows
 * or the earlier ones would be written again. Write uses the format remembered by Read, not one of
 * its own.
 */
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

// The object and the lookups are held by pointer and reference, not owned, so both must outlive
// the builder.
TRecFOMSPMH::TRecFOMSPMH(TDtMdObj* obj, TRecOMSLookups& lookups) : FObj(obj), FLk(lookups) { Clear(); }

TRecOMSLookups::TLookupSet TRecFOMSPMH::Lookups(int fmt) {
  using L = TRecOMSLookups;
  L::TLookupSet set = L::Of({L::lkSpecialCode, L::lkEndsCancerSuspicion, L::lkBirthWeightNorm, L::lkLowWeightChildren,
                             L::lkCourseFirstDiagnosis, L::lkTherapyScheme, L::lkCourseOpers, L::lkVisitService,
                             L::lkCaseVisits});
  // ReadRow and ReadCourseAndCase ask for these under the same format tests; a lookup added there
  // belongs in this set too.
  if (fmt == 0) set |= L::Of({L::lkDisability, L::lkMseReferral, L::lkDispensaryState});
  if (fmt == 4)
    set |= L::Of({L::lkCaseReferrals, L::lkCaseMainCharacter, L::lkCaseOf, L::lkCaseSideDiagnoses, L::lkDispensaryState});
  return set;
}

void TRecFOMSPMH::Clear() {
  FV.clear();
  FV.insert(Col("NOVOR"), QStringLiteral("0"));
  FUsl.clear();
  FDir.clear();
  // The -1 values are tested later: Write leaves DN out for an FDn of -1 and USL_OK empty for a
  // negative FUslGrp.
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
  // Taken ahead of the rest so that the error texts of both Read and Write can carry it.
  FPrsCd = IntOf(ds, OutCol("PRS_CD"));
  try {
    ReadRow(ds, head);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Proc: TRecFOMS.Read (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

// The order of steps matters: the dates, the group and the format come first because later steps
// choose their columns by them, FVbr must be known before ReadServices applies its coefficient,
// and ED_COL comes last because it sums the services.
void TRecFOMSPMH::ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head) {
  FFmt = head.FmtOutId;
  FCodeMo = GlbVarGet(FObj)->LpuCd;
  FUslGrp = IntOf(ds, OutCol("USLGRP_CD"));
  FBeg = DateOf(ds, OutCol("DT_BEG"));
  FEnd = DateOf(ds, OutCol("DT_END"));
  FBirth = DateOf(ds, OutCol("PRS_DT_BITH"));
  FV.insert(Col("IDCASE"), Val(ds, OutCol("REC_NMB")));
  ReadPatientValues(ds, FBeg, FLk, FV, true);
  // The policy: format 0 without any policy data takes the placeholder.
  if (FFmt == 0 && !Given(Val(ds, OutCol("PLCYTP_ID"))) && Txt(ds, OutCol("PRSINS_POLICY_SER")).isEmpty() &&
      Txt(ds, OutCol("PRSINS_POLICY_NMB")).isEmpty()) {
    FV.insert(Col("VPOLIS"), 1);
    FV.insert(Col("SPOLIS"), QStringLiteral("0000"));
    FV.insert(Col("NPOLIS"), QStringLiteral("0000"));
    FV.insert(Col("SMO"), GlbVarGet(FObj)->RgnCdMain);
    FV.insert(Col("SMO_OK"), TextOrNull(head.RgnOkato));
  } else if (FFmt != 4 || Given(Val(ds, OutCol("PLCYTP_ID"))) || !Txt(ds, OutCol("PRSINS_POLICY_NMB")).isEmpty() ||
             !Txt(ds, OutCol("PRSINS_POLICY_SER")).isEmpty()) {
    // Format 4 without a policy type, series and number passes this branch by, so nothing is
    // inserted for the policy or insurer here. The insurer's code is cut to 5 characters and its
    // name to 100.
    FV.insert(Col("VPOLIS"), Val(ds, OutCol("PLCYTP_ID")));
    FV.insert(Col("SPOLIS"), Val(ds, OutCol("PRSINS_POLICY_SER")));
    FV.insert(Col("NPOLIS"), Val(ds, OutCol("PRSINS_POLICY_NMB")));
    FV.insert(Col("SMO"), TextOrNull(Txt(ds, OutCol("INSC_CDE")).left(5)));
    FV.insert(Col("SMO_NAM"), TextOrNull(Txt(ds, OutCol("INSC_NAME")).left(100)));
    FV.insert(Col("SMO_OGRN"), Val(ds, OutCol("INSC_OGRN")));
    FV.insert(Col("SMO_OK"), Val(ds, OutCol("RGN_OKATO")));
  }
  FVbr = ReadCaseValues(ds, FLk, FBeg, FFmt, FV);
  if (FUslGrp == 1 || FUslGrp == 2) FV.insert(Col("PODR"), Val(ds, OutCol("PODR_OTD_CD")));
  // Write takes a filled N_KSG as the sign that the coefficients go out as well. Their dataset
  // fields bear the same names as the output columns, hence RecColName.
  if (FFmt == 0 && !Txt(ds, OutCol("CSG_NMB")).isEmpty()) {
    FV.insert(Col("N_KSG"), Val(ds, OutCol("CSG_NMB")));
    for (const TRecCol c : {Col("VER_KSG"), Col("KSG_PG"), Col("KOEF_Z"), Col("KOEF_UP"), Col("BZTSZ"), Col("KOEF_D"), Col("KOEF_U"), Col("SL_K")})
      FV.insert(c, Val(ds, RecColName(c)));
  }
  if (FUslGrp == 1 || FUslGrp == 2) FV.insert(Col("KD"), IntOf(ds, OutCol("USL_QTY"), 0));
  if (FUslGrp == 3) {
    // Counts the visit dates in a list separated by semicolons; empty pieces are skipped, so a
    // list of two dates with a trailing semicolon gives 2.
    const int kp = int(Txt(ds, OutCol("VIS_DT_SET")).split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
    FV.insert(Col("KP"), kp);
    FV.insert(Col("KD_Z"), kp);
  }
  FV.insert(Col("ADRES"), Val(ds, head.AddrTpId != 0 ? OutCol("ADDR_DESCR_PLC") : OutCol("ADDR_DESCR_REG")));
  if (FUslGrp == 1 || FUslGrp == 2) {
    const QVariant inp = Val(ds, OutCol("PRSCSINPTP_ID"));
    const int inpTp = int(VarToIntDef(inp, -1));
    // Recodes 0 and 2 to 1, and 1 to 2; other values, an empty one included, pass unchanged. The
    // test for VB_P below looks at the recoded value, so 4 gets there only as an original 4.
    const QVariant pPer = inpTp == 0 || inpTp == 2 ? QVariant(1) : inpTp == 1 ? QVariant(2) : inp;
    FV.insert(Col("P_PER"), pPer);
    if (VarToIntDef(pPer, -1) == 4 && !Txt(ds, OutCol("CSG_NMB")).isEmpty()) FV.insert(Col("VB_P"), 1);
  }
  FV.insert(Col("IDSERV"), Val(ds, OutCol("OSSID_USL_UUID_CH")));
  FV.insert(Col("PRSCSDTBEG"), Val(ds, OutCol("PRSCS_DT_BEG")));
  if (FFmt == 0) {
    FV.insert(Col("DS2"), Val(ds, OutCol("DSUN_CD_SET_SOP")));
    FV.insert(Col("DS3"), Val(ds, OutCol("DSUN_CD_SET_OSL")));
    if (IntOf(ds, OutCol("OSSID_REHAB")) == 1) FV.insert(Col("REAB"), 1);
    // Disability is asked over the dates of the row, the referral over the account period from
    // head.
    FV.insert(Col("INV"), FLk.Disability(FPrsCd, FBeg, FEnd));
    FV.insert(Col("MSE"), FLk.MseReferral(FPrsCd, head.DtBeg, head.DtEnd));
  }
  FV.insert(Col("RSLT"), Val(ds, OutCol("RSLTOBR_ID")));
  FV.insert(Col("ISHOD"), Val(ds, OutCol("ISHDZAB_ID")));
  ReadCourseAndCase(ds, head);
  ReadServices(ds);
  // Needs the finished service list. When priced by work, two services with quantities 2 and 1
  // give an ED_COL of 3; otherwise it is 1 whatever the list holds.
  double qty = 0;
  for (const TUslPMH& u : FUsl) qty += u.KolUsl;
  FV.insert(Col("ED_COL"), IntOf(ds, OutCol("USL_CALC_FOR_WORK")) == 1 ? qty : 1.0);
}

void TRecFOMSPMH::ReadCourseAndCase(TClientDataSet& ds, const TOssidAccSetParams& head) {
  if (Given(Val(ds, OutCol("PRSCS_CD")))) {
    const int course = IntOf(ds, OutCol("PRSCS_CD"));
    FV.insert(Col("VNOV_M"), TextOrNull(FLk.LowWeightChildren(FPrsCd, head.DtBeg, head.DtEnd)));
    // An empty lookup result leaves DS0 unset instead of storing an empty code.
    if (FUslGrp == 1 && IntOf(ds, OutCol("RSLTOBR_ID")) == 105) {
      const QString ds0 = FLk.CourseFirstDiagnosis(course);
      if (!ds0.isEmpty()) FV.insert(Col("DS0"), DgnsCdDotted(ds0));
    }
    FV.insert(Col("CRIT"), FLk.TherapyScheme(course));
  }
  if (FFmt == 0) {
    const QDate vis = DateOf(ds, OutCol("VIS_DT"));
    // The same day is passed as start and end, so the state is asked for the visit date alone.
    // When none is found, a course with PRSCS_DSP_EXISTS equal to 1 still yields state 1.
    FDn = FLk.DispensaryState(FPrsCd, Txt(ds, OutCol("DSUN_CD")), vis, vis);
    if (FDn == -1 && Given(Val(ds, OutCol("PRSCS_CD"))) && IntOf(ds, OutCol("PRSCS_DSP_EXISTS")) == 1) FDn = 1;
  }
  if (FFmt == 4 && Given(Val(ds, OutCol("PRSSL_ID")))) {
    const int prsslId = IntOf(ds, OutCol("PRSSL_ID"));
    FDir = FLk.CaseReferrals(prsslId);
    FV.insert(Col("DS1_PR"), FLk.CaseMainCharacter(prsslId));
    const TRecOMSLookups::TCase c = FLk.CaseOf(prsslId);
    // Ds2N gets a callback that finds the dispensary state of a side diagnosis within the dates of
    // the case.
    FV.insert(Col("DS2_N"), TextOrNull(Ds2N(FLk.CaseSideDiagnoses(prsslId), [&](const QString& code) {
                return FLk.DispensaryState(FPrsCd, code, c.Beg, c.End);
              })));
    // FDn keeps its -1 when the case is not found.
    if (c.Found) FDn = FLk.DispensaryState(FPrsCd, c.Ds, c.Beg, c.End);
  }
}

// Fills FUsl by copying a template row and changing what differs: groups 1 and 2 go by operations,
// groups 3 and 4 by visits. Any other group adds no service, and Write then takes PROFIL and
// IDSERV from the row's own values. FSumM restarts at 0 and grows only by services passed as
// counted.
void TRecFOMSPMH::ReadServices(TClientDataSet& ds) {
  FSumM = 0;
  // The values every service of the row starts from.
  TUslPMH row;
  row.IdServ = Txt(ds, OutCol("OSSID_USL_UUID_CH"));
  row.Ds1 = Txt(ds, OutCol("C_DSUN_CD"));
  row.DateBeg = FBeg;
  row.DateEnd = FEnd;
  row.Profil = IntOf(ds, OutCol("PRFMD_ID"));
  row.Prvs = IntOf(ds, OutCol("MDSPC_CD_V021"));
  row.DoctCd = Txt(ds, OutCol("DOCT_CD"));
  row.CodeUsl = Val(ds, OutCol("USL_CD_EXT"));
  row.CodeUslMiac = Val(ds, OutCol("USL_CD_MIAC"));
  row.Tarif = Val(ds, OutCol("C_USL_PRICE"));
  row.KolUsl = IntOf(ds, OutCol("CLCR_CD")) == 1 ? Num(ds, OutCol("USL_QTY")) : 1.0;
  row.Lpu1 = Val(ds, OutCol("PODR_LIC_CD"));
  // The coefficient enters the sum only when OSSID_NPL is given: a price of 1000, quantity 2 and
  // coefficient 0.5 give 1000.00, while without it the sum is 2000.00. Npl otherwise stays -1,
  // which PutService reads as absent.
  if (Given(Val(ds, OutCol("OSSID_NPL")))) {
    row.Npl = IntOf(ds, OutCol("OSSID_NPL"));
    row.NplCf = Num(ds, OutCol("OSSID_PAY_CF"));
    row.SumV = Round2(row.Tarif.toDouble() * row.KolUsl * row.NplCf);
  } else {
    row.SumV = Round2(row.Tarif.toDouble() * row.KolUsl);
  }
  row.Det = ChildFlag(FBirth, FBeg, row.Profil, false);
  // Det is worked out again because a visit may bring its own profile. The flag counted decides
  // whether the sum enters the total of the S row.
  auto add = [&](TUslPMH u, bool counted) {
    u.Det = ChildFlag(FBirth, FBeg, u.Profil, false);
    if (counted) FSumM += u.SumV;
    FUsl.push_back(u);
  };
  if (FUslGrp == 1 || FUslGrp == 2) {
    // The price belongs to the course as a whole, so only the first operation carries it. With
    // three operations and a sum of 1000, the services hold 1000, 0 and 0, and FSumM is 1000.
    // Without operations the template itself becomes the only service.
    const auto& opers = FLk.CourseOpers(IntOf(ds, OutCol("PRSCS_CD")));
    if (opers.empty()) add(row, true);
    for (size_t i = 0; i < opers.size(); ++i) {
      TUslPMH u = row;
      u.VidVme = TextOrNull(opers[i].OperCd);
      // Later operations take their own identifier, date and count, and lose the tariff and the
      // payment coefficient copied from the template.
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
    // A visit without a main specialty becomes -1, for which PutService writes no PRVS.
    u.Prvs = int(VarToIntDef(v.MainPrvs, -1));
    u.DoctCd = v.MainDoct;
    u.Ds1 = v.Ds.isEmpty() ? QString() : DgnsCdDotted(v.Ds);
    u.VidVme = TextOrNull(v.OperCd);
    u.Lpu1 = v.PodrLic;
    u.Npl = -1;
    u.NplCf = 0;
    u.KolUsl = v.Qty;
    // Recomputed from the visit's quantity, since the template's sum was made with the quantity of
    // the registry row.
    u.SumV = Round2(u.Tarif.toDouble() * u.KolUsl);
    return u;
  };
  if (!Given(Val(ds, OutCol("PRSSL_ID")))) {
    // A single visit service.
    if (!Given(Val(ds, OutCol("VISUSL_ID")))) return;
    const TRecOMSLookups::TVisitUsl* v = FLk.VisitService(IntOf(ds, OutCol("VISUSL_ID")));
    // Without the visit service the list stays empty.
    if (!v) return;
    TUslPMH u = visit(*v);
    // A visit without a service is still listed, but with no codes or price, and it is not
    // counted.
    if (!v->HasUsl) {
      u.CodeUsl = u.CodeUslMiac = u.Tarif = QVariant();
      u.KolUsl = 1.0;
      u.SumV = 0;
    }
    add(u, v->HasUsl);
    return;
  }
  const int prsslId = IntOf(ds, OutCol("PRSSL_ID"));
  if (IntOf(ds, OutCol("USL_CALC_FOR_WORK")) == 1) {
    // Priced by work: every visit service of the case with an operation.
    for (const TRecOMSLookups::TVisitUsl& v : FLk.CaseVisits(prsslId)) {
      // Visits without an operation are left out of both the sum and ED_COL. Those kept carry the
      // diagnosis of the registry row, not that of the visit.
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
    // Only the first entry can be the closing one. If it is not marked Closed, no service is
    // priced and FSumM stays 0.
    const bool closing = i == 0 && v.Closed;
    if (closing) {
      // Raises the sum by 5 percent, so 1000 becomes 1050.00. NplCf is set along with it for
      // PutService, which writes the coefficient although Npl is -1.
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

// Fills the service columns of the row being edited; Write does the Append before and the Post
// after.
void TRecFOMSPMH::PutService(TClientDataSet& rec, const TUslPMH& u) {
  Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
  Put(rec, Col("CODE_MO"), TextOrNull(FCodeMo));
  Put(rec, Col("LPU_1"), u.Lpu1);
  Put(rec, Col("PODR"), FV.value(Col("PODR")));
  Put(rec, Col("DET"), u.Det);
  Put(rec, Col("DS1"), TextOrNull(u.Ds1));
  Put(rec, Col("IDDOKT"), DoctorIdent(FCodeMo, u.DoctCd));
  // A missing specialty or profile leaves its column empty.
  if (u.Prvs >= 0) Put(rec, Col("PRVS"), u.Prvs);
  Put(rec, Col("P_OTK"), 0);
  // Three outcomes: an NPL with its coefficient; for FVbr a coefficient alone on priced services,
  // with 0 standing for 1.0; or neither column.
  if (u.Npl >= 0) {
    Put(rec, Col("NPL"), u.Npl);
    Put(rec, Col("NPL_CF"), u.NplCf);
  } else if (FVbr && Given(u.Tarif)) {
    Put(rec, Col("NPL_CF"), u.NplCf == 0 ? 1.0 : u.NplCf);
  }
  Put(rec, Col("IDSERV"), TextOrNull(u.IdServ));
  if (u.Profil >= 0) Put(rec, Col("PROFIL"), u.Profil);
  // The USL_CD_MIAC code wins, and USL_CD_EXT serves when it is empty.
  Put(rec, Col("CODE_USL"), VarToStr(u.CodeUslMiac).isEmpty() ? u.CodeUsl : u.CodeUslMiac);
  Put(rec, Col("VID_VME"), u.VidVme);
  Put(rec, Col("TARIF"), u.Tarif);
  Put(rec, Col("KOL_USL"), u.KolUsl);
  Put(rec, Col("SUMV"), u.SumV);
  Put(rec, Col("DATE_IN"), u.DateBeg);
  Put(rec, Col("DATE_OUT"), u.DateEnd);
}

bool TRecFOMSPMH::Write(TClientDataSet& rec, const TOssidAccSetParams& head) {
  try {
    rec.Append();
    Put(rec, Col("BLOCK_CD"), QStringLiteral("S"));
    PutPatientColumns(FCols, rec, FV);
    for (const TRecCol c : {Col("VPOLIS"), Col("SPOLIS"), Col("NPOLIS"), Col("SMO"), Col("SMO_OGRN"), Col("SMO_OK"), Col("SMO_NAM"), Col("NOVOR"), Col("VNOV_D"), Col("KD"),
                          Col("KP"), Col("KD_Z"), Col("VIDPOM"), Col("FOR_POM"), Col("P_PER"), Col("VB_P"), Col("PROFIL_K"), Col("DS0"), Col("DS2"), Col("DS3"),
                          Col("IDCASE"), Col("IDSP"), Col("VID_HMP"), Col("METOD_HMP"), Col("TAL_D"), Col("TAL_P"), Col("TAL_NUM"), Col("NPR_MO"), Col("NPR_DATE"),
                          Col("NHISTORY"), Col("RSLT"), Col("ISHOD"), Col("OS_SLUCH"), Col("OS_T002"), Col("VNOV_M"), Col("N_KSG"), Col("PR_NOV"),
                          Col("PRSCSDTBEG"), Col("INV"), Col("REAB"), Col("P_CEL"), Col("C_ZAB"), Col("ED_COL")})
      Put(rec, c, FV.value(c));
    // Written only when true; otherwise the column is not touched.
    if (FV.value(Col("MSE")).toBool()) Put(rec, Col("MSE"), 1);
    Put(rec, Col("USL_OK"), FUslGrp < 0 ? QVariant() : QVariant(FUslGrp));
    Put(rec, Col("DATE_1"), FBeg);
    Put(rec, Col("DATE_2"), FEnd);
    Put(rec, Col("SUM_M"), FSumM);
    // With services the first one's profile and identifier stand instead.
    if (FUsl.empty()) {
      Put(rec, Col("PROFIL"), FV.value(Col("PROFIL")));
      Put(rec, Col("IDSERV"), FV.value(Col("IDSERV")));
    }
    // CRIT may have been read for a course without a group, but it goes out only along with N_KSG.
    if (Given(FV.value(Col("N_KSG"))))
      for (const TRecCol c : {Col("VER_KSG"), Col("KSG_PG"), Col("KOEF_Z"), Col("KOEF_UP"), Col("BZTSZ"), Col("KOEF_D"), Col("KOEF_U"), Col("SL_K"), Col("CRIT")})
        Put(rec, c, FV.value(c));
    // The period is one number, year times 100 plus month: 202403 gives 2024 and 3.
    Put(rec, Col("YEAR"), head.OssidHdIdFrom / 100);
    Put(rec, Col("MONTH"), head.OssidHdIdFrom % 100);
    Put(rec, Col("NSCHET"), TextOrNull(head.AccNmb));
    Put(rec, Col("DSCHET"), head.AccDt.isValid() ? QVariant(head.AccDt) : QVariant());
    // The payer is the customer's insurer code when given, otherwise the patient's SMO, cut to 5
    // characters.
    if (head.PlatReq)
      Put(rec, Col("PLAT"), TextOrNull((Given(head.CustInscCde) ? VarToStr(head.CustInscCde) : FV.value(Col("SMO")).toString()).left(5)));
    Put(rec, Col("CODE_MES2"), FV.value(Col("DS2")));
    if (FDn != -1) Put(rec, Col("DN"), FDn);
    if (FFmt == 4) {
      for (const TRecCol c : {Col("TEL"), Col("DISP"), Col("RSLT_D"), Col("VBR"), Col("DS1_PR"), Col("DS2_N")}) Put(rec, c, FV.value(c));
      Put(rec, Col("P_OTK"), 0);
      // Always filled in format 4: states 1 and 2 pass through and anything else, -1 included,
      // becomes 3, although DN is left out for -1.
      Put(rec, Col("PR_D_N"), FDn == 1 || FDn == 2 ? FDn : 3);
    }
    Put(rec, Col("ONK_SL"), 0);
    Put(rec, Col("DS_ONK"), 0);
    // The first service must go in before the Post, as it shares the S row. The loop below
    // therefore starts at index 1.
    if (!FUsl.empty()) PutService(rec, FUsl.front());
    rec.Post();
    for (size_t i = 1; i < FUsl.size(); ++i) {
      rec.Append();
      Put(rec, Col("BLOCK_CD"), QStringLiteral("U"));
      // Patient and policy columns are repeated because a U row is a record of its own.
      for (const TRecCol c : {Col("FAM"), Col("IM"), Col("OT"), Col("W"), Col("DR"), Col("SMO"), Col("SMO_OGRN"), Col("SMO_OK"), Col("SMO_NAM"), Col("ADRES"), Col("VPOLIS"),
                            Col("SPOLIS"), Col("NPOLIS")})
        Put(rec, c, FV.value(c));
      PutService(rec, FUsl[i]);
      rec.Post();
    }
    // The referrals of the case, format 4 only.
    if (FFmt == 4)
      for (const TRecOMSLookups::TDir& d : FDir) {
        rec.Append();
        Put(rec, Col("BLOCK_CD"), QStringLiteral("N"));
        Put(rec, Col("SL_ID"), FV.value(Col("SL_ID")));
        Put(rec, Col("NAZ_R"), d.NznId);
        Put(rec, Col("NAZ_SP"), d.Prvs);
        Put(rec, Col("NAZ_V"), d.MthDgn);
        Put(rec, Col("NAPR_USL"), d.OperCd);
        Put(rec, Col("NAPR_DATE"), d.Dt);
        Put(rec, Col("NAPR_MO"), d.LpuTo);
        Put(rec, Col("NAZ_PMP"), d.PrfMd);
        Put(rec, Col("NAZ_PK"), d.PrfBd);
        rec.Post();
      }
    return true;
  } catch (const std::exception& e) {
    // Drops the row still being edited so that the dataset returns to browsing. Rows posted before
    // the failure remain in rec.
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecFOMS.Write (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}
