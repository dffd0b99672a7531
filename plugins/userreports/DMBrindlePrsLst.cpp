// The district doctors' lists and counts of the attached population in the
// data module: patients with inactive address codes, without a district,
// not seen for two years; patients per district (attached and living at its
// houses); contraception per district; and their slot entries.
#include "AppProcObj.h"
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DTools2Sql.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "VarUtils.h"

#include <map>

namespace {
QString plStr(TDataSet* ds, const char* f) { return VarToStr(ds->FieldValue(QLatin1String(f))); }

// "Surname Name Patronymic, sex, birth date".
QString plPrsDescr(TDataSet* ds) {
  const QVariant b = ds->FieldValue(QStringLiteral("PRS_DT_BITH"));
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(plStr(ds, "PRS_SURNAME"), plStr(ds, "PRS_NAME"), plStr(ds, "PRS_PATRONYMIC"), plStr(ds, "PRS_SEX"),
           VarIsClear(b) ? QString() : DateToStr(b.toDate()));
}

void plOpen(TIBQuery& q, const QString& sql, const QDate& dt = QDate()) {
  q.Close();
  q.SetSQL(sql);
  if (sql.contains(QLatin1String(":DT"))) q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt);
  q.Open();
}

void plDefine(TClientDataSet* ds, const std::vector<std::tuple<const char*, TFieldType, int>>& fields) {
  ds->Close();
  ds->FieldDefs.Clear();
  ds->IndexDefs.Clear();
  ds->SetIndexName(QString());
  ds->SetIndexFieldNames(QString());
  for (const auto& [name, type, size] : fields) ds->FieldDefs.Add(QLatin1String(name), type, size);
  ds->CreateDataSet();
}

const QString cPlRegCols = QStringLiteral(
    "P.ADDR_ID_REG, P.STRT_ID_REG, P.PRS_ADDR_REG, P.PRS_HS_NMB_REG, P.PRS_HS_LIT_REG, P.PRS_CRPS_NMB_REG, "
    "P.PRS_CRPS_LIT_REG, P.PRS_STRN_NMB_REG, P.PRS_STRN_LIT_REG, P.PRS_KV_REG");
}  // namespace

TClientDataSet* TDtMdBrindle::OpenPrsLstAddrNotActualDS() {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    plOpen(*IBqryTmp,
           QStringLiteral(
               "SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, "
               "KR.CODE AS ADDR_CD_REG, SR.CODE AS STRT_CD_REG, KR.KLADR_DESCR AS KLADR_DESCR_REG, SR.NAME AS "
               "STRT_NAME_REG, SR.SOCR AS STRT_SOCR_REG, KP.CODE AS ADDR_CD_PLC, SP.CODE AS STRT_CD_PLC, "
               "KP.KLADR_DESCR AS KLADR_DESCR_PLC, SP.NAME AS STRT_NAME_PLC, SP.SOCR AS STRT_SOCR_PLC, U.UCH_CD, "
               "UC.UCH_NAME FROM PERSON P LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
               "LEFT OUTER JOIN KLADR KR ON (KR.ADDR_ID = P.ADDR_ID_REG) LEFT OUTER JOIN STRT SR ON (SR.STRT_ID = "
               "P.STRT_ID_REG) LEFT OUTER JOIN KLADR KP ON (KP.ADDR_ID = P.ADDR_ID_PLC) LEFT OUTER JOIN STRT SP ON "
               "(SP.STRT_ID = P.STRT_ID_PLC) LEFT OUTER JOIN PERSUCH U ON (U.PRS_CD = P.PRS_CD) LEFT OUTER JOIN UCH UC "
               "ON (UC.UCH_CD = U.UCH_CD) WHERE (KR.KLADR_ACTIVE = 0 OR SR.STRT_ACTIVE = 0 OR KP.KLADR_ACTIVE = 0 OR "
               "SP.STRT_ACTIVE = 0) AND ((U.PRSUCH_DT_BEG <= CURRENT_DATE AND (U.PRSUCH_DT_END IS NULL OR "
               "U.PRSUCH_DT_END >= CURRENT_DATE)) OR U.PRSUCH_ID IS NULL)"));
    SqlText = IBqryTmp->SQL();
    indic.StepIt();
    plDefine(clDSSel, {{"PRS_CD", ftInteger, 0},
                       {"PRS_DESCR", ftString, 160},
                       {"RGN_CD", ftString, 2},
                       {"ADDR_CD_REG", ftString, 14},
                       {"STRT_CD_REG", ftString, 17},
                       {"PRS_ADDR_DESCR_REG", ftString, 240},
                       {"ADDR_CD_PLC", ftString, 14},
                       {"STRT_CD_PLC", ftString, 17},
                       {"PRS_ADDR_DESCR_PLC", ftString, 240},
                       {"UCH_CD", ftSmallint, 0},
                       {"UCH_NAME", ftString, 32}});
    const auto descr = [&](const char* sfx) {
      const QString s = QLatin1String(sfx);
      QString kladr;
      FormatKladrCd(VarToStr(IBqryTmp->FieldValue("ADDR_CD" + s)).trimmed(),
                    VarToStr(IBqryTmp->FieldValue("STRT_CD" + s)).trimmed(), kladr);
      return QStringLiteral("%1: %2,%3,%4")
          .arg(kladr, VarToStr(IBqryTmp->FieldValue("KLADR_DESCR" + s)), VarToStr(IBqryTmp->FieldValue("STRT_NAME" + s)),
               VarToStr(IBqryTmp->FieldValue("STRT_SOCR" + s)))
          .left(240);
    };
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
      set("PRS_CD", IBqryTmp->FieldValue(QStringLiteral("PRS_CD")));
      set("PRS_DESCR", plPrsDescr(IBqryTmp).left(160));
      set("RGN_CD", plStr(IBqryTmp, "ADDR_CD_REG").left(2));
      for (const char* f : {"ADDR_CD_REG", "STRT_CD_REG", "ADDR_CD_PLC", "STRT_CD_PLC", "UCH_CD", "UCH_NAME"})
        set(f, IBqryTmp->FieldValue(QLatin1String(f)));
      set("PRS_ADDR_DESCR_REG", descr("_REG"));
      set("PRS_ADDR_DESCR_PLC", descr("_PLC"));
      clDSSel->Post();
    }
    IBqryTmp->Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;RGN_CD;PRS_DESCR"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов с неактуальными адресами");
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsLstNoUchDS() {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    plOpen(*IBqryTmp, QStringLiteral("SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                                     "P.PRS_DT_BITH, %1 FROM PERSON P LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, "
                                     "CURRENT_DATE) H ON (1 = 1) WHERE NOT EXISTS (SELECT 1 FROM PERSUCH U WHERE "
                                     "U.PRS_CD = P.PRS_CD)")
                          .arg(cPlRegCols));
    SqlText = IBqryTmp->SQL();
    indic.StepIt();
    plDefine(clDSSel, {{"PRS_CD", ftInteger, 0}, {"PRS_DESCR", ftString, 160}, {"PRS_ADDR_DESCR_REG", ftString, 240}});
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("PRS_CD"))->SetValue(IBqryTmp->FieldValue(QStringLiteral("PRS_CD")));
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(plPrsDescr(IBqryTmp).left(160));
      clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(IBqryTmp, QStringLiteral("_REG"), true).left(240) : QString());
      clDSSel->Post();
    }
    IBqryTmp->Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("PRS_ADDR_DESCR_REG"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов без привязки к участку");
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsLstNoVis2YearDS(const TReportPrm& prm) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate dt = PrmToDate(prm.Dt);
    QString cond;
    QStringList descr;
    if (prm.IsPrsAgeChecked) {
      cond += QStringLiteral(" AND CALCVISAGE(P.PRS_DT_BITH, :DT) BETWEEN %1 AND %2")
                  .arg(int(prm.PrsAgeBeg))
                  .arg(int(prm.PrsAgeEnd));
      descr << QStringLiteral("Возраст: от %1 до %2 лет;").arg(int(prm.PrsAgeBeg)).arg(int(prm.PrsAgeEnd));
    }
    if (prm.IsInsCmpChecked) {
      // A policy of one of the chosen insurers valid on Dt.
      const QString ids = prm.InsCmpIdSet.Get().trimmed();
      if (!ids.isEmpty() && ids != u"-1")
        cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD AND I.INSC_CD IN (%1) "
                               "AND I.PRSINS_DT_BEG <= :DT AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= :DT))")
                    .arg(CsvToIdList(ids));
      QString insc;
      if (AppProc) AppProc->GetFilterPrmDescr(17, ids.isEmpty() ? QStringLiteral("-1") : ids, insc);
      descr << QStringLiteral("СМО: %1;").arg(insc);
    }
    if (prm.PrmUchSetChecked) {
      const QString ids = prm.UchCdSet.Get().trimmed();
      if (!ids.isEmpty() && ids != u"-1") cond += QStringLiteral(" AND PrsUch.UCH_CD IN (%1)").arg(CsvToIdList(ids));
      descr << QStringLiteral("Участок: %1;").arg(prm.UchCdSet.Get());
    }
    const QString cols = QStringLiteral("P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                                        "P.PRS_DT_BITH, %1, PrsUch.UCH_CD")
                             .arg(cPlRegCols);
    plOpen(*IBqryTmp,
           QStringLiteral("SELECT %1, MAX(V.VIS_DT) AS VIS_DT_MAX FROM PERSON P INNER JOIN VISITMED V ON (V.PRS_CD = "
                          "P.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
                          "INNER JOIN GET_PRSUCH_ID(P.PRS_CD, :DT) G ON (1 = 1) INNER JOIN PERSUCH PrsUch ON "
                          "(PrsUch.PRSUCH_ID = G.PRSUCH_ID) WHERE NOT EXISTS (SELECT 1 FROM VISITMED V2 WHERE V2.PRS_CD "
                          "= P.PRS_CD AND CALCVISAGE(CAST(V2.VIS_DT AS DATE), :DT) < 2)%2 GROUP BY %1")
               .arg(cols, cond),
           dt);
    SqlText = IBqryTmp->SQL();
    indic.StepIt();
    plDefine(clDSSel, {{"PRS_CD", ftInteger, 0},
                       {"PRS_SURNAME", ftString, 40},
                       {"PRS_NAME", ftString, 40},
                       {"PRS_PATRONYMIC", ftString, 40},
                       {"PRS_SEX", ftString, 1},
                       {"PRS_DT_BITH", ftDateTime, 0},
                       {"VIS_DT_MAX", ftDateTime, 0},
                       {"PRS_ADDR_DESCR_REG", ftString, 240},
                       {"UCH_CD", ftSmallint, 0}});
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      for (const char* f : {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH",
                            "VIS_DT_MAX", "UCH_CD"})
        clDSSel->FieldByName(QLatin1String(f))->SetValue(IBqryTmp->FieldValue(QLatin1String(f)));
      clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(IBqryTmp, QStringLiteral("_REG"), true).left(240) : QString());
      clDSSel->Post();
    }
    IBqryTmp->Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов, не обращавшихся в ЛПУ более 2-х лет относительно даты: %1").arg(DateToStr(dt));
    QString text;
    for (const QString& l : descr) text += l + QLatin1Char('\r');
    text.chop(1);
    RepPrmDescr = text;
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsCntUchDS(const QDate& dt) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    OpenSelBound(QStringLiteral("SELECT U.UCH_CD, UC.UCH_NAME, COUNT(DISTINCT U.PRS_CD) AS PRS_CNT_PRIV, "
                                "CAST(NULL AS INTEGER) AS PRS_CNT_ADDR FROM PERSUCH U LEFT OUTER JOIN UCH UC ON "
                                "(UC.UCH_CD = U.UCH_CD) WHERE U.PRSUCH_DT_BEG <= :DT AND (U.PRSUCH_DT_END IS NULL OR "
                                "U.PRSUCH_DT_END >= :DT) GROUP BY 1, 2 ORDER BY 1"),
                 [&](TIBQuery& q) { q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt); }, &indic);
    // The patients living at the houses of each district within its age
    // bounds, in one statement (a bound not set does not limit).
    plOpen(*IBqryTmpDet,
           QStringLiteral("SELECT A.UCH_CD, COUNT(DISTINCT P.PRS_CD) AS CNT FROM UCHADDRHS A INNER JOIN UCH UC ON "
                          "(UC.UCH_CD = A.UCH_CD) INNER JOIN PERSON P ON (P.ADDR_ID_PLC = A.ADDR_ID AND P.STRT_ID_PLC = "
                          "A.STRT_ID AND P.PRS_HS_KEY_PLC = A.UCHAH_HS_KEY) WHERE CALCVISAGE(P.PRS_DT_BITH, :DT) "
                          "BETWEEN COALESCE(UC.UCH_AGE_MORE_EQ, 0) AND COALESCE(UC.UCH_AGE_LESS_EQ, 32767) GROUP BY 1"),
           dt);
    std::map<int, qint64> byHouse;
    for (; !IBqryTmpDet->Eof(); IBqryTmpDet->Next())
      byHouse[int(VarToIntDef(IBqryTmpDet->FieldValue(QStringLiteral("UCH_CD")), 0))] =
          VarToIntDef(IBqryTmpDet->FieldValue(QStringLiteral("CNT")), 0);
    IBqryTmpDet->Close();
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const auto it = byHouse.find(int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("UCH_CD")), 0)));
      clDSSel->FieldByName(QStringLiteral("PRS_CNT_ADDR"))->SetValue(it == byHouse.end() ? 0 : it->second);
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = QStringLiteral("Численность пациентов по участкам на дату: %1").arg(DateToStr(dt));
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsCntContrDS(const QDate& dt) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    OpenSelBound(
        QStringLiteral(
            "SELECT U.UCH_CD, C.CONTR_CD, C.CONTR_NAME, COUNT(*) AS PRS_CNT FROM PERSCONTR R INNER JOIN VISITMED VB ON "
            "(VB.VISMD_CD = R.VISMD_CD_BEG) LEFT OUTER JOIN VISITMED VE ON (VE.VISMD_CD = R.VISMD_CD_END) "
            "LEFT OUTER JOIN CONTR C ON (C.CONTR_CD = R.CNTR_ID) LEFT OUTER JOIN PERSUCH U ON (U.PRS_CD = R.PRS_CD AND "
            "(U.PRSUCH_DT_BEG IS NULL OR U.PRSUCH_DT_BEG <= :DT) AND (U.PRSUCH_DT_END IS NULL OR U.PRSUCH_DT_END >= "
            ":DT)) WHERE CAST(VB.VIS_DT AS DATE) = (SELECT MAX(CAST(VB2.VIS_DT AS DATE)) FROM PERSCONTR R2 INNER JOIN "
            "VISITMED VB2 ON (VB2.VISMD_CD = R2.VISMD_CD_BEG) WHERE R2.PRS_CD = R.PRS_CD AND CAST(VB2.VIS_DT AS DATE) "
            "<= :DT) AND (VE.VISMD_CD IS NULL OR CAST(VE.VIS_DT AS DATE) >= :DT) AND (U.PRSUCH_ID IS NOT NULL OR NOT "
            "EXISTS (SELECT 1 FROM PERSUCH U3 WHERE U3.PRS_CD = R.PRS_CD)) GROUP BY U.UCH_CD, C.CONTR_NAME, C.CONTR_CD "
            "ORDER BY U.UCH_CD, C.CONTR_NAME, C.CONTR_CD"),
        [&](TIBQuery& q) { q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt); }, &indic);
    clDSSel->First();
    RepTitle = QStringLiteral("Применение контрацепции на дату: %1").arg(DateToStr(dt));
  });
}

void RegisterBrindlePrsLstSlots(TBrindleRepSlotTable& table) {
  table[123] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstAddrNotActualDS(); });
  table[124] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstNoUchDS(); });
  table[146] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstNoVis2YearDS(o.ReportPrm()); });
  table[52] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsCntUchDS(PrmToDate(o.ReportPrm().Dt)); });
  table[27] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsCntContrDS(PrmToDate(o.ReportPrm().Dt)); },
      TBrindleShow::TwoPass);
}
