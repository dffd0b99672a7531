// The registry summaries of the data module: the condensed service list by
// territory and the out-patient service list of a range of registry periods.
#include "ClientDataSet.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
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

void OssidBind(TIBQuery& q, const std::vector<std::pair<QString, QVariant>>& params) {
  for (const auto& [name, value] : params)
    if (q.SQL().contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
}

TIBQuery& OssidOpen(TDtMdVantrel& dm, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  dm.SqlText = sql;
  TIBQuery& q = *dm.IBqryTmp;
  q.Close();
  q.SetSQL(sql);
  OssidBind(q, params);
  q.Open();
  return q;
}

double OssidNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
}  // namespace

bool TDtMdVantrel::CreateUslTerrDS(QString& errText) {
  try {
    TClientDataSet& ds = *clDSSel;
    ds.Close();
    ds.SetIndexFieldNames(QString());
    ds.IndexDefs.Clear();
    ds.FieldDefs.Clear();
    const struct {
      const char* name;
      TFieldType type;
      int size;
    } fields[] = {{"USL_ID", ftSmallint, 0},   {"USL_CD_JOIN", ftString, 32}, {"USL_NAME_JOIN", ftString, 320},
                  {"SIZE_NAME_SH", ftString, 16}, {"SELR_CD", ftSmallint, 0}, {"CLCR_CD_LST", ftString, 16},
                  {"USLPR_PRICE", ftBCD, 2},   {"QTTY_TERR", ftBCD, 2},     {"CNT_TERR", ftInteger, 0},
                  {"SM_TERR", ftBCD, 2},       {"QTTY_INOG", ftBCD, 2},     {"CNT_INOG", ftInteger, 0},
                  {"SM_INOG", ftBCD, 2},       {"C_CNT", ftBCD, 2},         {"C_QTTY", ftBCD, 2},
                  {"C_SM", ftBCD, 2}};
    for (const auto& f : fields) ds.FieldDefs.Add(QString::fromLatin1(f.name), f.type, f.size);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
    ds.SetLogChanges(false);
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

TClientDataSet* TDtMdVantrel::GetUslTerrDS(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppId, int ossidAccTpId,
                                           int podrId, int prsAgeBeg, int prsAgeEnd, const QString& rgnCdMain) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    // The department and every department below it, in that order.
    QStringList podrs;
    if (podrId != -1) {
      podrs << QString::number(podrId);
      TIBQuery& p = OssidOpen(*this, QStringLiteral("SELECT PODR_ID FROM GET_PODR_CHILD(:PODR_ID)"),
                              {{QStringLiteral("PODR_ID"), podrId}});
      for (; !p.Eof(); p.Next()) {
        const QString id = QString::number(p.Field(0)->Value().toInt());
        if (!podrs.contains(id)) podrs << id;
      }
      p.Close();
    }
    QString err;
    if (!CreateUslTerrDS(err)) throw Exception(err);
    const QString podrCond =
        podrId == -1 ? QString() : QStringLiteral(" AND (Ossid.PODR_ID IN (%1))").arg(podrs.join(QLatin1Char(',')));
    const std::vector<std::pair<QString, QVariant>> base{{QStringLiteral("HD_BEG"), ossidHdIdBeg},
                                                         {QStringLiteral("HD_END"), ossidHdIdEnd},
                                                         {QStringLiteral("TPP_ID"), int(tppId)},
                                                         {QStringLiteral("ACC_TP"), ossidAccTpId}};
    TClientDataSet& ds = *clDSSel;
    TIBQuery& u = OssidOpen(
        *this,
        QStringLiteral("SELECT DISTINCT Ossid.USL_ID_OSSID AS USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, SZ.SIZE_NAME_SH, "
                       "Ossid.SELR_CD FROM REESTR Ossid LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT "
                       "OUTER JOIN SIZEQTTY SZ ON (SZ.SIZE_ID = U.SIZE_ID_MAIN) WHERE (Ossid.OSSIDHD_ID BETWEEN :HD_BEG "
                       "AND :HD_END) AND (Ossid.TPP_CD = :TPP_ID) AND (Ossid.OSSIDACCTP_ID = :ACC_TP)") +
            podrCond + QStringLiteral(" ORDER BY 2"),
        base);
    for (; !u.Eof(); u.Next()) {
      ds.Append();
      for (const char* f : {"USL_ID", "USL_CD_JOIN", "USL_NAME_JOIN", "SIZE_NAME_SH", "SELR_CD"})
        ds.FieldByName(QString::fromLatin1(f))->SetValue(u.FieldValue(QString::fromLatin1(f)));
      ds.Post();
    }
    u.Close();
    indic.SetMaxValue(std::max(ds.RecordCount(), 1));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QVariant uslId = ds.FieldValue(QStringLiteral("USL_ID"));
      std::vector<std::pair<QString, QVariant>> prms = base;
      prms.emplace_back(QStringLiteral("USL_ID"), uslId);
      // The price categories of the service's closed rows.
      QStringList cats;
      TIBQuery& c = OssidOpen(*this,
                              QStringLiteral("SELECT DISTINCT Ossid.CLCR_CD FROM REESTR Ossid WHERE "
                                             "(Ossid.USL_ID_OSSID = :USL_ID) AND (Ossid.PRSSL_CLOSED = 1) AND "
                                             "(Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND (Ossid.CLCR_CD IS NOT "
                                             "NULL)") +
                                  podrCond + QStringLiteral(" ORDER BY 1"),
                              prms);
      for (; !c.Eof(); c.Next()) cats << QString::number(c.Field(0)->Value().toInt());
      c.Close();
      if (cats.isEmpty()) {
        indic.StepIt();
        continue;
      }
      const int selr = ds.FieldValue(QStringLiteral("SELR_CD")).toInt();
      prms.emplace_back(QStringLiteral("SELR_CD"), ds.FieldValue(QStringLiteral("SELR_CD")));
      prms.emplace_back(QStringLiteral("RGN_CD"), rgnCdMain);
      prms.emplace_back(QStringLiteral("AGE_BEG"), prsAgeBeg);
      prms.emplace_back(QStringLiteral("AGE_END"), prsAgeEnd);
      ds.Edit();
      ds.FieldByName(QStringLiteral("CLCR_CD_LST"))->SetValue(cats.join(QLatin1Char(',')));
      double qtyAll = 0, smAll = 0;
      for (int pass = 1; pass <= 2; ++pass) {
        TIBQuery& t = OssidOpen(
            *this,
            QStringLiteral("SELECT SUM(Ossid.USL_SM), SUM(Ossid.VISUSL_QTY), COUNT(DISTINCT Ossid.PRSCS_CD), "
                           "COUNT(DISTINCT Ossid.PRSSL_ID) FROM REESTR Ossid INNER JOIN INSCOMP InsCmp ON "
                           "(InsCmp.INSC_CD = Ossid.INSC_CD) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) "
                           "WHERE (Ossid.PRSSL_CLOSED = 1) AND (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND "
                           "(Ossid.TPP_CD = :TPP_ID) AND (Ossid.OSSIDACCTP_ID = :ACC_TP) AND (InsCmp.RGN_CD %1 "
                           ":RGN_CD) AND (Ossid.USL_ID_OSSID = :USL_ID) AND (Ossid.CLCR_CD IN (%2)) AND "
                           "(Ossid.SELR_CD = :SELR_CD) AND (CALCVISAGE(Prs.PRS_DT_BITH, Ossid.DT_BEG) BETWEEN "
                           ":AGE_BEG AND :AGE_END)")
                .arg(pass == 1 ? QStringLiteral("=") : QStringLiteral("<>"), cats.join(QStringLiteral(", "))),
            prms);
        const double sm = OssidNum(t.Field(0)->Value()), sumQty = OssidNum(t.Field(1)->Value());
        const int courses = t.Field(2)->Value().toInt(), cases = t.Field(3)->Value().toInt();
        t.Close();
        // Counted by quantity (1), by courses (2) or by cases (3).
        const double qty = selr == 2 ? courses : selr == 3 ? cases : sumQty;
        const QString sfx = pass == 1 ? QStringLiteral("TERR") : QStringLiteral("INOG");
        ds.FieldByName(QStringLiteral("QTTY_") + sfx)->SetValue(qty);
        ds.FieldByName(QStringLiteral("SM_") + sfx)->SetValue(sm);
        if (selr == 2 || selr == 3) ds.FieldByName(QStringLiteral("CNT_") + sfx)->SetValue(qRound(sumQty));
        qtyAll += qty;
        smAll += sm;
      }
      // The average price over both territories.
      if (qtyAll > 0) ds.FieldByName(QStringLiteral("USLPR_PRICE"))->SetValue(RoundHalfAway(smAll / qtyAll, 2));
      const auto num = [&ds](const char* f) { return OssidNum(ds.FieldValue(QString::fromLatin1(f))); };
      ds.FieldByName(QStringLiteral("C_QTTY"))->SetValue(RoundHalfAway(num("QTTY_TERR") + num("QTTY_INOG"), 4));
      ds.FieldByName(QStringLiteral("C_CNT"))->SetValue(num("CNT_TERR") + num("CNT_INOG"));
      ds.FieldByName(QStringLiteral("C_SM"))->SetValue(RoundHalfAway(num("SM_TERR") + num("SM_INOG"), 4));
      ds.Post();
      indic.StepIt();
    }
    ds.First();
    SetRepTitle(QStringLiteral("Сжатый услуг по профилю по данным реестра за период: %1 - %2")
                    .arg(OssidHdIdText(ossidHdIdBeg), OssidHdIdText(ossidHdIdEnd)));
    QString podrText = QStringLiteral("Все");
    if (podrId != -1) {
      TIBQuery& p = OssidOpen(*this,
                              QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = "
                                             ":PODR_ID"),
                              {{QStringLiteral("PODR_ID"), podrId}});
      podrText = p.Eof() ? QString()
                         : VarToStr(p.Field(1)->Value()) + QStringLiteral(": %1").arg(VarToStr(p.Field(2)->Value()));
      p.Close();
    }
    SetRepPrmDescr(QStringLiteral("Вид оплаты: %1; Вид счета: Первичный; Подразделение: %2; Возраст: %3 - %4 лет")
                       .arg(tppId)
                       .arg(podrText)
                       .arg(prsAgeBeg)
                       .arg(prsAgeEnd));
    return &ds;
  });
}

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
