// The registry summaries of the data module: the out-patient service list
// of a range of registry periods.
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMVantrel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "Indic.h"
#include "OssidConst.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// A registry period id as "0000.00" (202403 gives "2024.03").
QString OssidHdIdText(int id) { return QStringLiteral("%1").arg(id / 100.0, 7, 'f', 2, QLatin1Char('0')); }
}  // namespace

TClientDataSet* TDtMdVantrel::GetOssidPrsLstDS(int ossidHdIdBeg, int ossidHdIdEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    ds.Close();
    ds.SetIndexFieldNames(QString());
    ds.IndexDefs.Clear();
    ds.FieldDefs.Clear();
    const struct {
      const char* name;
      TFieldType type;
      int size;
    } fields[] = {{"RGN_CD", ftString, 2},           {"RGN_DESCR", ftString, 50},
                  {"TPP_DESCR", ftString, 40},       {"PRS_CD", ftInteger, 0},
                  {"PRS_DESCR", ftString, 160},      {"PRS_ADDR_DESCR_REG", ftString, 240},
                  {"OSSIDACCTP_NAME", ftString, 32}, {"DS_CD_JOIN", ftString, 16},
                  {"MDPRSSET_DESCR", ftString, 1024}, {"VISGL_DESCR", ftString, 74},
                  {"USL_DESCR", ftString, 400},      {"VIS_DT", ftDateTime, 0}};
    for (const auto& f : fields) ds.FieldDefs.Add(QString::fromLatin1(f.name), f.type, f.size);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(QStringLiteral("RGN_CD;PRS_DESCR;VIS_DT"));
    ds.SetLogChanges(false);
    SqlText = QStringLiteral(
        "SELECT DISTINCT Ossid.RGN_CD, Rgn.RGN_NAME, Rgn.RGN_SOCR, Ossid.TPP_CD, Tpp.TPP_NAME, Ossid.PRS_CD, "
        "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_ADDR_REG, Prs.ADDR_ID_REG, "
        "Prs.STRT_ID_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, "
        "Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, Prs.PRS_KV_REG, Ossid.OSSIDACCTP_ID, Dg.DS_CD_JOIN, "
        "MPS.MDPRSSET_DESCR, VisMed.VISGL_CD, VG.VISGL_CD_V025, VG.VISGL_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
        "Ossid.VIS_DT FROM REESTR Ossid LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = Ossid.RGN_CD) LEFT OUTER JOIN "
        "PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Ossid.PRS_CD, Ossid.VIS_DT) H ON (1 "
        "= 1) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Ossid.TPP_CD) LEFT OUTER JOIN MEDPERSSET MPS ON "
        "(MPS.MDPRSSET_ID = Ossid.MDPRSSET_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER "
        "JOIN VISITMED VisMed ON (VisMed.VISMD_CD = Ossid.VISMD_CD) LEFT OUTER JOIN VISGOAL VG ON (VG.VISGL_CD = "
        "VisMed.VISGL_CD) LEFT OUTER JOIN DIAGNS Dg ON (Dg.DSUN_CD = Ossid.DSUN_CD) WHERE (Ossid.OSSIDHD_ID BETWEEN "
        ":HD_BEG AND :HD_END) AND (Ossid.VIS_DT IS NOT NULL) AND (U.USLGRP_CD = :USLGRP_AMBUL) ORDER BY "
        "Ossid.RGN_CD, Tpp.TPP_NAME, Ossid.OSSIDACCTP_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Ossid.VIS_DT");
    TIBQuery& q = *IBqryTmp;
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(ossidHdIdBeg);
    q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(ossidHdIdEnd);
    q.ParamByName(QStringLiteral("USLGRP_AMBUL")).SetAsInteger(gGlbVar ? gGlbVar->UslgrpCdAmbul : -1);
    q.Open();
    indic.StepIt();
    const auto str = [&q](const char* name) { return VarToStr(q.FieldValue(QString::fromLatin1(name))).trimmed(); };
    for (; !q.Eof(); q.Next()) {
      ds.Append();
      ds.FieldByName(QStringLiteral("RGN_CD"))->SetValue(q.FieldValue(QStringLiteral("RGN_CD")));
      ds.FieldByName(QStringLiteral("RGN_DESCR"))
          ->SetValue(QStringLiteral("%1 %2").arg(str("RGN_NAME"), str("RGN_SOCR")).left(50));
      ds.FieldByName(QStringLiteral("TPP_DESCR"))
          ->SetValue(QStringLiteral("%1, %2").arg(str("TPP_CD"), str("TPP_NAME")).left(40));
      ds.FieldByName(QStringLiteral("PRS_CD"))->SetValue(q.FieldValue(QStringLiteral("PRS_CD")));
      ds.FieldByName(QStringLiteral("PRS_DESCR"))
          ->SetValue(QStringLiteral("%1 %2 %3, %4, %5")
                         .arg(str("PRS_SURNAME"), str("PRS_NAME"), str("PRS_PATRONYMIC"), str("PRS_SEX"),
                              DateToStr(q.FieldValue(QStringLiteral("PRS_DT_BITH")).toDate()))
                         .left(160));
      ds.FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_REG"), true).left(240) : QString());
      // An account kind outside the four known ones prints its code.
      const QVariant accTp = q.FieldValue(QStringLiteral("OSSIDACCTP_ID"));
      const QString accName = accTp.isNull() ? QString() : OssidAccTp().GetName(accTp.toInt());
      ds.FieldByName(QStringLiteral("OSSIDACCTP_NAME"))->SetValue(accName.isEmpty() ? VarToStr(accTp) : accName);
      ds.FieldByName(QStringLiteral("DS_CD_JOIN"))->SetValue(q.FieldValue(QStringLiteral("DS_CD_JOIN")));
      ds.FieldByName(QStringLiteral("MDPRSSET_DESCR"))->SetValue(q.FieldValue(QStringLiteral("MDPRSSET_DESCR")));
      ds.FieldByName(QStringLiteral("VISGL_DESCR"))
          ->SetValue(QStringLiteral("%1, (%2) %3").arg(str("VISGL_CD"), str("VISGL_CD_V025"), str("VISGL_NAME")).left(74));
      ds.FieldByName(QStringLiteral("USL_DESCR"))
          ->SetValue(QStringLiteral("%1, %2").arg(str("USL_CD_JOIN"), str("USL_NAME_JOIN")).left(400));
      ds.FieldByName(QStringLiteral("VIS_DT"))->SetValue(q.FieldValue(QStringLiteral("VIS_DT")));
      ds.Post();
    }
    q.Close();
    indic.StepIt();
    ds.First();
    SetRepTitle(QStringLiteral("Список услуг АПП по реестру за период: %1 - %2")
                    .arg(OssidHdIdText(ossidHdIdBeg), OssidHdIdText(ossidHdIdEnd)));
    return &ds;
  });
}
