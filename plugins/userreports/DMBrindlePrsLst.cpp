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
#include "DMBrindleRows.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "AppHandlers.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <map>

// RegisterBrindlePrsLstSlots calls both of these before it adds its own entries, and the first is
// defined at the very end, so they have to be declared up here. They stay outside the unnamed
// namespace below: declared inside it, they would name different, file-local functions.
void RegisterBrindleDoctLstSlots(TBrindleRepSlotTable& table);
void RegisterBrindleVisLstSlots(TBrindleRepSlotTable& table);

namespace {
// The field name goes through QLatin1String, so only plain Latin names can be passed here.
QString plStr(TDataSet* ds, const char* f) { return VarToStr(ds->FieldValue(QLatin1String(f))); }

// "Surname Name Patronymic, sex, birth date".
QString plPrsDescr(TDataSet* ds) {
  // A missing birth date leaves the last part empty instead of reaching DateToStr. The five texts
  // are put in by one arg call, so a percent sign inside a name is not taken for another
  // placeholder.
  const QVariant b = ds->FieldValue(QStringLiteral("PRS_DT_BITH"));
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(plStr(ds, "PRS_SURNAME"), plStr(ds, "PRS_NAME"), plStr(ds, "PRS_PATRONYMIC"), plStr(ds, "PRS_SEX"),
           VarIsClear(b) ? QString() : DateToStr(b.toDate()));
}

// Reopens a shared query object with new text, closing whatever it held before. The date is bound
// only when the text contains ":DT", so statements without it can leave the argument out. The test
// is a plain substring search: a parameter such as :DTBEG would also trigger it, and DT would then
// be looked up without being there.
void plOpen(TIBQuery& q, const QString& sql, const QDate& dt = QDate()) {
  q.Close();
  q.SetSQL(sql);
  if (sql.contains(QLatin1String(":DT"))) q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt);
  q.Open();
}

// Rebuilds the result table from a list of name, type and size. The table is cleared first, since
// the field definitions are added to it one by one, and CreateDataSet comes last because it makes
// the fields from those definitions. Types without a length pass 0.
void plDefine(TClientDataSet* ds, const std::vector<std::tuple<const char*, TFieldType, int>>& fields) {
  BrindleClearTable(*ds);
  for (const auto& [name, type, size] : fields) ds->FieldDefs.Add(QLatin1String(name), type, size);
  ds->CreateDataSet();
}

// The registration address columns that a SELECT must supply for GetPrsAddrText with the suffix
// "_REG". They carry no aliases, because OpenPrsLstNoVis2YearDS puts the same text into its GROUP
// BY as well. A column added here therefore reaches both the selection and the grouping there.
const QString cPlRegCols = QStringLiteral(
    "P.ADDR_ID_REG, P.STRT_ID_REG, P.PRS_ADDR_REG, P.PRS_HS_NMB_REG, P.PRS_HS_LIT_REG, P.PRS_CRPS_NMB_REG, "
    "P.PRS_CRPS_LIT_REG, P.PRS_STRN_NMB_REG, P.PRS_STRN_LIT_REG, P.PRS_KV_REG");
}  // namespace

// One row comes out per patient and attachment valid today. All address joins are outer, and a
// missing directory row gives NULL, which never equals 0, so a patient without a code is not
// listed for that reason. The last condition admits patients with no attachment at all, but one
// whose attachments have all ended or not yet begun matches neither branch and is left out.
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
    // The statement text is taken while the query still holds it, since IBqryTmp is shared and
    // gets other text with the next list.
    SqlText = IBqryTmp->SQL();
    indic.StepIt();
    // The string sizes here are the limits for the left() calls below: 160 for the patient, 240
    // for each address. Changing a size means changing the matching cut too.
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
    // Makes one address line from the current row of IBqryTmp. The suffix selects the set of
    // columns, so "_REG" reads ADDR_CD_REG, STRT_CD_REG and so on, and "_PLC" their counterparts.
    // FormatKladrCd delivers the formatted code through its last argument.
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
      // RGN_CD is not a column of the query: it is the first two characters of the registration
      // address code, so "7700000000000" gives "77". It exists in the table for the sort order set
      // after the loop.
      const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
      set("PRS_CD", IBqryTmp->FieldValue(QStringLiteral("PRS_CD")));
      set("PRS_DESCR", plPrsDescr(IBqryTmp).left(160));
      set("RGN_CD", plStr(IBqryTmp, "ADDR_CD_REG").left(2));
      // These fields have the same name in the query and in the table, so their values go over
      // unchanged. A new one has to be added to the SELECT, to the table definition and to this
      // list.
      for (const char* f : {"ADDR_CD_REG", "STRT_CD_REG", "ADDR_CD_PLC", "STRT_CD_PLC", "UCH_CD", "UCH_NAME"})
        set(f, IBqryTmp->FieldValue(QLatin1String(f)));
      set("PRS_ADDR_DESCR_REG", descr("_REG"));
      set("PRS_ADDR_DESCR_PLC", descr("_PLC"));
      clDSSel->Post();
    }
    IBqryTmp->Close();
    // The statement has no ORDER BY; the order comes from this index on the client side, by
    // district, then region, then patient. First() is needed because appending leaves the cursor
    // away from the start.
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;RGN_CD;PRS_DESCR"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов с неактуальными адресами");
    indic.StepIt();
  });
}

// Any attachment record keeps a patient off this list, even one that has ended. It is thus
// narrower than "no district today".
TClientDataSet* TDtMdBrindle::OpenPrsLstNoUchDS() {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    plOpen(*IBqryTmp, QStringLiteral("SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                                     "P.PRS_DT_BITH, %1 FROM PERSON P LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, "
                                     "CURRENT_DATE) H ON (1 = 1) WHERE NOT EXISTS (SELECT 1 FROM PERSUCH U WHERE "
                                     "U.PRS_CD = P.PRS_CD)")
                          .arg(cPlRegCols));
    SqlText = IBqryTmp->SQL();
    indic.StepIt();
    // Only three fields are kept. The separate address columns of the query serve GetPrsAddrText
    // alone and are not copied.
    plDefine(clDSSel, {{"PRS_CD", ftInteger, 0}, {"PRS_DESCR", ftString, 160}, {"PRS_ADDR_DESCR_REG", ftString, 240}});
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("PRS_CD"))->SetValue(IBqryTmp->FieldValue(QStringLiteral("PRS_CD")));
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(plPrsDescr(IBqryTmp).left(160));
      // The address text is built from the row IBqryTmp stands on, so it must be made before
      // Next(). Without the address module the field gets an empty string and the list is still
      // produced.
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

// The conditions and their printed description are built side by side from the same switches, then
// the statement is run for the date in prm.Dt. Only patients with at least one visit and with an
// attachment found for that date can appear, as both are inner joins.
TClientDataSet* TDtMdBrindle::OpenPrsLstNoVis2YearDS(const TReportPrm& prm) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate dt = PrmToDate(prm.Dt);
    // Every piece of cond starts with " AND", because it is appended to a WHERE that already has a
    // condition. The pieces may use :DT freely, as plOpen binds it for the whole statement.
    QString cond;
    QStringList descr;
    // The age is taken at the report date, not today, and both bounds are included. They are
    // converted to int before they go into the text, so nothing but digits and a sign can get
    // there.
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
      // The description line is added even when the set is empty or "-1" and no condition was
      // made. An empty set is passed on as "-1", so both forms of "no restriction" are described
      // alike.
      QString insc;
      if (AppProc) AppProc->GetFilterPrmDescr(17, ids.isEmpty() ? QStringLiteral("-1") : ids, insc);
      descr << QStringLiteral("СМО: %1;").arg(insc);
    }
    // This tests the attachment that GET_PRSUCH_ID picks for the report date, so a patient who
    // belonged to a chosen district only at another time is not matched.
    if (prm.PrmUchSetChecked) {
      const QString ids = prm.UchCdSet.Get().trimmed();
      if (!ids.isEmpty() && ids != u"-1") cond += QStringLiteral(" AND PrsUch.UCH_CD IN (%1)").arg(CsvToIdList(ids));
      descr << QStringLiteral("Участок: %1;").arg(prm.UchCdSet.Get());
    }
    // This list is used twice, after SELECT and after GROUP BY, through the repeated %1. Next to
    // MAX every other selected column has to be grouped, so a new column belongs here and not in
    // the SELECT text alone.
    const QString cols = QStringLiteral("P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                                        "P.PRS_DT_BITH, %1, PrsUch.UCH_CD")
                             .arg(cPlRegCols);
    // CALCVISAGE is used here to measure the years from a visit to the report date rather than a
    // person's age. A single visit with a result below 2 removes the patient: results of 5 and 1
    // drop the patient, 5 and 2 keep them. VIS_DT_MAX is then the latest of all their visits.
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
      // BrindleCopy takes the fields that exist under the same name on both sides. The address is
      // set apart from them, as it is composed from several columns.
      BrindleCopy(
          *clDSSel, IBqryTmp,
          {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH", "VIS_DT_MAX", "UCH_CD"});
      clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(IBqryTmp, QStringLiteral("_REG"), true).left(240) : QString());
      clDSSel->Post();
    }
    IBqryTmp->Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("UCH_CD;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов, не обращавшихся в ЛПУ более 2-х лет относительно даты: %1").arg(DateToStr(dt));
    // Each entry is followed by a carriage return and the last one is cut off again: "A;" and "B;"
    // become "A;", a return, "B;". With no filter chosen the text is empty, and chop on an empty
    // string does nothing.
    QString text;
    for (const QString& l : descr) text += l + QLatin1Char('\r');
    text.chop(1);
    RepPrmDescr = text;
    indic.StepIt();
  }, TBuilderText::Keep);
}

// Two counts are brought together by district code. The first statement supplies the rows and the
// attached patients, with PRS_CNT_ADDR as a typed NULL to be filled later. The second counts by
// house. A district with houses but no attached patient on the date therefore has no row.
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
    // A patient is counted once per district even if several house records match, because the
    // count is DISTINCT. The living address must agree in all three keys; a NULL in one of them
    // matches no house.
    std::map<int, qint64> byHouse;
    for (; !IBqryTmpDet->Eof(); IBqryTmpDet->Next())
      byHouse[int(VarToIntDef(IBqryTmpDet->FieldValue(QStringLiteral("UCH_CD")), 0))] =
          VarToIntDef(IBqryTmpDet->FieldValue(QStringLiteral("CNT")), 0);
    IBqryTmpDet->Close();
    // The code is converted with the same default of 0 as when the map was filled, so both sides
    // build equal keys. A district that the second statement did not return gets 0, not an empty
    // field.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const auto it = byHouse.find(int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("UCH_CD")), 0)));
      clDSSel->FieldByName(QStringLiteral("PRS_CNT_ADDR"))->SetValue(it == byHouse.end() ? 0 : it->second);
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = QStringLiteral("Численность пациентов по участкам на дату: %1").arg(DateToStr(dt));
    indic.StepIt();
  }, TBuilderText::Keep);
}

// Counts records of use, not persons. Only those starting on the patient's latest start day up to
// the date qualify, and only while not ended before it. With starts on 10 January and 5 March and
// a date of 1 April, the March record alone is considered; if it ended on 20 March, nothing is
// counted, even if the January one is open. Patients never attached are grouped under an empty
// district, while those attached only at other times are left out.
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

// The two groups of other lists go in first. Entries are plain assignments by number, so a number
// used again below would replace the earlier entry without notice.
void RegisterBrindlePrsLstSlots(TBrindleRepSlotTable& table) {
  RegisterBrindleDoctLstSlots(table);
  RegisterBrindleVisLstSlots(table);
  // The slot functions capture nothing and get the interface object when they are called. Module
  // and parameters are read at that moment, so the table can be filled before any report has been
  // chosen.
  table[123] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstAddrNotActualDS(); });
  table[124] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstNoUchDS(); });
  table[146] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstNoVis2YearDS(o.ReportPrm()); });
  // Only the date is taken from the parameters here; filters for age, insurer or district have no
  // effect on this count.
  table[52] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsCntUchDS(PrmToDate(o.ReportPrm().Dt)); });
  table[27] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsCntContrDS(PrmToDate(o.ReportPrm().Dt)); },
      TBrindleShow::TwoPass);
}

// ------------------------------------------------------------ patients by doctor

TClientDataSet* TDtMdBrindle::OpenPrsLstDoctDS(int lpuId, const TReportPrm& prm) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    // Each description starts as "not set" and is replaced only when its filter is used, so the
    // line built at the end can name all four.
    const QString notSet = QStringLiteral("Не задано");
    QString cond, doct = notSet, ds = notSet, age = notSet, dsch = notSet;
    // The name and value pairs serve every statement of this method. Each statement binds just
    // those whose names occur in its text, so the helper statements can do without the diagnosis
    // bounds.
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("LPU"), lpuId}, {QStringLiteral("DTBEG"), dtBeg},
                                                    {QStringLiteral("DTEND"), dtEnd}};
    // Turns a chosen set into a list for IN. An empty text or "-1" means no restriction and gives
    // an empty string, which the callers test before adding a condition, since "IN ()" is not
    // valid SQL.
    const auto ids = [](const QString& t) {
      const QString s = t.trimmed();
      return s.isEmpty() || s == u"-1" ? QString() : CsvToIdList(s);
    };
    // A visit matches when any member of its staff set is one of the chosen doctors. EXISTS is
    // used for this, so a set with two of them does not double the visit's rows.
    if (prm.IsPrmDoctChecked) {
      const QString l = ids(prm.DoctIdSet.Get());
      if (!l.isEmpty())
        cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsI INNER JOIN DOCTSPEC DoctSpc ON "
                               "(DoctSpc.DOCTSPC_ID = MdPrsI.DOCTSPC_ID) WHERE MdPrsI.MDPRSSET_ID = Vis.MDPRSSET_ID AND "
                               "DoctSpc.DOCT_ID IN (%1))")
                    .arg(l);
      if (AppProc) AppProc->GetFilterPrmDescr(10, prm.DoctIdSet.Get(), doct);
    }
    // A range with an empty end is no condition, and is described as such.
    if (prm.IsPrmDSBegDSEndChecked && !prm.DSUnCdBeg.Get().isEmpty() && !prm.DSUnCdEnd.Get().isEmpty()) {
      // The comparison is on the code text with both ends included. As it stands in the WHERE, it
      // drops rows without a diagnosis in spite of the outer join, and so does the condition on
      // DSCH_CD below.
      cond += QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DSBEG AND :DSEND)");
      binds.push_back({QStringLiteral("DSBEG"), prm.DSUnCdBeg.Get()});
      binds.push_back({QStringLiteral("DSEND"), prm.DSUnCdEnd.Get()});
      ds = QStringLiteral("%1 - %2").arg(DgnsCdDotted(prm.DSUnCdBeg.Get()), DgnsCdDotted(prm.DSUnCdEnd.Get()));
    }
    // The age is taken on the day of each visit, so one patient can pass for a later visit and not
    // for an earlier one. The bounds are decimal numbers written with a point: 5.5 appears as 5.5
    // in the condition and as 5.50 in the description.
    if (prm.IsPrsAgeChecked) {
      cond += QStringLiteral(" AND (CALCVISAGEEXT(Prs.PRS_DT_BITH, Vis.VIS_DT) BETWEEN %1 AND %2)")
                  .arg(QString::number(prm.PrsAgeExtBeg, 'g'), QString::number(prm.PrsAgeExtEnd, 'g'));
      age = QStringLiteral("%1 - %2 год.мес/лет.мес").arg(prm.PrsAgeExtBeg, 0, 'f', 2).arg(prm.PrsAgeExtEnd, 0, 'f', 2);
    }
    if (prm.IsPrmDSCharChecked) {
      const QString l = ids(prm.DSChCdSet.Get());  // "-1": every character
      if (!l.isEmpty()) cond += QStringLiteral(" AND (VisDS.DSCH_CD IN (%1))").arg(l);
      if (AppProc) AppProc->GetFilterPrmDescr(6, prm.DSChCdSet.Get(), dsch);
    }
    // The patient's one policy of the payment type valid on the visit day.
    const auto policy = [](const char* a, const char* tpp) {
      return QStringLiteral("LEFT OUTER JOIN GET_PRS_POLICY_ONE(Vis.PRS_CD, %2, CAST(Vis.VIS_DT AS DATE)) %1 ON (1 = 1) ")
          .arg(QLatin1String(a), QLatin1String(tpp));
    };
    // VISITDS is joined only for the filters, and a service with several diagnoses would repeat;
    // DISTINCT folds these rows, so no diagnosis column may be selected here. VISUSL_SM, PRS_DESCR
    // and DS_DESCR are typed placeholders filled in the loop below. Visits without services stay,
    // as the joins are outer.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT Vis.VISMD_CD, Vis.PRS_CD, Vis.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, Vis.VIS_DT, "
            "Vis.PRS_CD AS PRS_CD_1, CALCVISAGEEXT(Prs.PRS_DT_BITH, Vis.VIS_DT) AS VISMD_AGE_EXT, VisUsl.PRSSL_ID, "
            "VisUsl.USL_CD, VisUsl.VISUSL_QTY, VisUsl.TPP_CD, VisUsl.CNTRCTANNX_ID, CAST(U.USL_CDE AS VARCHAR(16)) AS "
            "USL_CDE, CAST(U.USL_NAME AS VARCHAR(240)) AS USL_NAME, T.TPP_CD AS TPP_CD_1, T.TPP_NAME, R.RGN_CD, "
            "R.RGNTP_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, O.OPER_CD, "
            "O.OPER_NAME, USl.USL_CDE AS USL_CDE_PRSSL, USl.USL_NAME AS USL_NAME_PRSSL, TSl.TPP_CD AS TPP_CD_PRSSL, "
            "TSl.TPP_NAME AS TPP_NAME_PRSSL, RSl.RGN_CD AS RGN_CD_PRSSL, RSl.RGNTP_CD AS RGNTP_PRSSL, "
            "CAST(0 AS NUMERIC(15,2)) AS VISUSL_SM, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, "
            "CAST(NULL AS VARCHAR(48)) AS DS_DESCR "
            "FROM VISITMED Vis LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vis.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(Vis.PRS_CD, CAST(Vis.VIS_DT AS DATE)) H ON (1 = 1) "
            "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = Vis.VISMD_CD) "
            "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = Vis.MDPRSSET_ID) "
            "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = "
            "VisUsl.TPP_CD) %1LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = I.INSC_CD) LEFT OUTER JOIN REGION R ON "
            "(R.RGN_CD = IC.RGN_CD) LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = VisUsl.OPER_ID) "
            "LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = VisUsl.PRSSL_ID) LEFT OUTER JOIN USL USl ON "
            "(USl.USL_CD = PrsSl.USL_CD) LEFT OUTER JOIN TYPEPAY TSl ON (TSl.TPP_CD = PrsSl.TPP_CD) %2"
            "LEFT OUTER JOIN INSCOMP ICSl ON (ICSl.INSC_CD = ISl.INSC_CD) LEFT OUTER JOIN REGION RSl ON "
            "(RSl.RGN_CD = ICSl.RGN_CD) WHERE Vis.LPU_ID = :LPU AND CAST(Vis.VIS_DT AS DATE) BETWEEN :DTBEG AND "
            ":DTEND%3 ORDER BY MdPrsSet.MDPRSSET_DESCR, Vis.VIS_DT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
            .arg(policy("I", "VisUsl.TPP_CD"), policy("ISl", "PrsSl.TPP_CD"), cond);
    OpenSelBound(sql, [&](TIBQuery& q) {
      // The check is again a substring search, so no name in binds may be the beginning of another
      // one: "DT" would be found in ":DTBEG" and then be bound without existing.
      for (const auto& [name, value] : binds)
        if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
    }, &indic);
    // Holds the visit being processed so that the error text can name it. It is -1 while the
    // helper statements run and again after the loop.
    int visMdId = -1;
    try {
      // The diagnoses of every visit, in one statement.
      const QString visits = QStringLiteral("SELECT Vis.VISMD_CD FROM VISITMED Vis WHERE Vis.LPU_ID = :LPU AND "
                                            "CAST(Vis.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND");
      const auto open = [&](const QString& text) {
        IBqryTmp->Close();
        IBqryTmp->SetSQL(text);
        for (const auto& [name, value] : binds)
          if (text.contains(QLatin1Char(':') + name)) IBqryTmp->ParamByName(name).SetAsVariant(value);
        IBqryTmp->Open();
      };
      // Distinct and in order, joined here: a LIST would make a blob per
      // visit, kept by the read transaction until its end.
      open(QStringLiteral("SELECT DISTINCT VisUsl.VISMD_CD, VisDS.DSUN_CD || '/' || COALESCE(Dc.DSCH_CD_EXT, '') AS DS "
                          "FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT "
                          "OUTER JOIN DSCHAR Dc ON (Dc.DSCH_CD = VisDS.DSCH_CD) WHERE VisUsl.VISMD_CD IN (%1) ORDER BY 1, "
                          "2").arg(visits));
      // The rows arrive sorted by visit and text, so appending gives a stable order. A visit with
      // "A/1" and "B/2" gets "A/1, B/2". A diagnosis without a character keeps its slash, as the
      // COALESCE supplies an empty text.
      std::map<int, QString> dsOf;
      for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
        const QVariant ds = IBqryTmp->FieldValue(QStringLiteral("DS"));
        if (VarIsClear(ds)) continue;  // as LIST, a missing value is left out
        QString& text = dsOf[int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("VISMD_CD")), 0))];
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += VarToStr(ds);
      }
      IBqryTmp->Close();
      // The services of the visits with their contract values, and the
      // prices of the institution, for the sums (only for a user with the
      // right to see them).
      struct TSrv {
        int Usl, Tpp;
        bool ByCntrct;
        double Qty, CntrctCharge;  // the contract's charge of the visit service (ITEM_CHARGE)
      };
      std::map<int, std::vector<TSrv>> srvOf;
      std::map<std::pair<int, int>, std::vector<std::tuple<QDate, QVariant, double>>> prices;  // (usl, tpp) -> rows
      // Without this right neither map is filled, and the loop leaves every sum at 0.
      if (prm.IsReportEnabled) {
        open(QStringLiteral("SELECT VisUsl.VISMD_CD, VisUsl.USL_CD, VisUsl.TPP_CD, VisUsl.CNTRCTANNX_ID, "
                            "COALESCE(VisUsl.VISUSL_CNT, 0) * COALESCE(VisUsl.VISUSL_QTY, 0) AS QTY, "
                            "COALESCE(ITEM_CHARGE(Ci.CNTRCTITM_PRICE, COALESCE(VisUsl.VISUSL_CNT, 0) * "
                            "COALESCE(VisUsl.VISUSL_QTY, 0), Pk.PKND_CF), 0) AS CCHARGE FROM VISITUSL VisUsl "
                            "LEFT OUTER JOIN CONTRACTITM Ci ON (Ci.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID AND Ci.USL_ID = "
                            "VisUsl.USL_CD) LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) "
                            "LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND Pk ON "
                            "(Pk.PKND_ID = C.PKND_ID) WHERE VisUsl.VISMD_CD IN (%1)").arg(visits));
        for (; !IBqryTmp->Eof(); IBqryTmp->Next())
          srvOf[int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("VISMD_CD")), 0))].push_back(
              {int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("USL_CD")), -1)),
               int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("TPP_CD")), -1)),
               !VarIsClear(IBqryTmp->FieldValue(QStringLiteral("CNTRCTANNX_ID"))),
               IBqryTmp->FieldValue(QStringLiteral("QTY")).toDouble(),
               IBqryTmp->FieldValue(QStringLiteral("CCHARGE")).toDouble()});
        IBqryTmp->Close();
        open(QStringLiteral("SELECT USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE FROM USLPRICE WHERE LPU_ID = :LPU "
                            "ORDER BY USLPR_DT"));
        // The rows come in date order over all regions. The region type is kept as a variant, so
        // that a missing one can still be told apart when the price is chosen.
        for (; !IBqryTmp->Eof(); IBqryTmp->Next())
          prices[{int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("USL_CD")), -1)),
                  int(VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("TPP_CD")), -1))}]
              .emplace_back(IBqryTmp->FieldValue(QStringLiteral("USLPR_DT")).toDate(),
                            IBqryTmp->FieldValue(QStringLiteral("RGNTP_CD")),
                            IBqryTmp->FieldValue(QStringLiteral("USLPR_PRICE")).toDouble());
        IBqryTmp->Close();
      }
      const int tppOms = gGlbVar ? int(gGlbVar->TppCdOms) : -1;
      const auto s = [&](const char* f) { return VarToStr(clDSSel->FieldValue(QLatin1String(f))); };
      // The edits below only complete freshly read rows, so the client dataset need not record
      // each of them in its change log.
      clDSSel->SetLogChanges(false);
      for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
        visMdId = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("VISMD_CD")), -1));
        clDSSel->Edit();
        // These are all diagnoses of the visit, not just those of this row's service or those
        // matching the filter. A visit without any gets an empty text, because the map lookup
        // creates an empty entry; longer lists are cut to the 48 characters of the column.
        clDSSel->FieldByName(QStringLiteral("DS_DESCR"))->SetValue(dsOf[visMdId].left(48));
        double sum = 0;
        if (prm.IsReportEnabled) {
          const int usl = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("USL_CD")), -1));
          const int tpp = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("TPP_CD")), -1));
          const QDate visDt = clDSSel->FieldValue(QStringLiteral("VIS_DT")).toDate();
          // A row without a contract annex is valued from the institution's price list, and one
          // with an annex from the charges already computed in SQL.
          if (VarIsClear(clDSSel->FieldValue(QStringLiteral("CNTRCTANNX_ID")))) {
            // The latest price not after the visit date (of the row's region
            // type for the compulsory payment kind); none gives 0.
            double price = 0;
            bool found = false;
            QDate at;
            // With prices of 100 from 1 January, 120 from 1 June and 150 from 1 September, a visit
            // on 15 July gets 120. Of two rows with the same date the one read later wins, because
            // of the ">=".
            for (const auto& [dt, rgnTp, p] : prices[{usl, tpp}]) {
              if (dt > visDt) continue;
              // The two defaults differ on purpose of the comparison: a missing region type on
              // both sides gives -1 against -2, which is no match. Other payment kinds skip this
              // test and take a price of any region type.
              if (tpp == tppOms && VarToIntDef(rgnTp, -1) != VarToIntDef(clDSSel->FieldValue(QStringLiteral("RGNTP_CD")), -2))
                continue;
              if (!found || dt >= at) {
                price = p;
                at = dt;
                found = true;
              }
            }
            // All records of the visit with the same service and payment type are added up. Two
            // identical records form a single row under DISTINCT, and this way its sum covers
            // both.
            for (const TSrv& v : srvOf[visMdId])
              if (v.Usl == usl && v.Tpp == tpp) sum += ItemCharge(price, v.Qty, TPayCf::None());
          } else {
            // Here the payment type is not compared; the service and the presence of an annex
            // decide. A service without a price in its contract adds 0.
            for (const TSrv& v : srvOf[visMdId])
              if (v.Usl == usl && v.ByCntrct) sum += v.CntrctCharge;
          }
        }
        clDSSel->FieldByName(QStringLiteral("VISUSL_SM"))->SetValue(sum);
        clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(BrindlePrsRowText(clDSSel, "PRS_CD", "", 240));
        // A row with no service code shows the operation's code and name instead, cut to the
        // widths given by the CASTs in the statement. The sum is not affected, since it was worked
        // out from USL_CD.
        if (VarIsClear(clDSSel->FieldValue(QStringLiteral("USL_CDE")))) {
          clDSSel->FieldByName(QStringLiteral("USL_CDE"))->SetValue(s("OPER_CD").left(16));
          clDSSel->FieldByName(QStringLiteral("USL_NAME"))->SetValue(s("OPER_NAME").left(240));
        }
        clDSSel->Post();
      }
      visMdId = -1;
    } catch (const std::exception& e) {
      // Any failure, in the helper statements or in the loop, is raised again with the visit
      // number added; -1 there means that no particular visit was being processed.
      throw Exception(QStringLiteral("%1 (VisMdId = %2)").arg(ExceptionMessage(e)).arg(visMdId));
    }
    clDSSel->First();
    indic.StepIt();
    RepTitle = QStringLiteral("Список пациентов по врачу за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Врач: %1; Диагноз: %2; Возраст: %3; Характер заболевания: %4").arg(doct, ds, age, dsch);
  });
}

void RegisterBrindleDoctLstSlots(TBrindleRepSlotTable& table) {
  // The institution is read when the slot is called, not when the table is filled. Without the
  // global variables it is passed as -1.
  table[31] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    return o.DtMdBrindle()->OpenPrsLstDoctDS(gGlbVar ? gGlbVar->LpuId : -1, o.ReportPrm());
  });
}
