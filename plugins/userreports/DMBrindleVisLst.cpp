// Patient lists of the data module by visits, policies and service dates:
// first seen in a year, insured by chosen insurers on a date, taken into or
// removed from the institution's service, seen with a diagnosis range; and
// their slot entries.
#include "AppProcObj.h"
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <map>

namespace {
// An empty string here means no restriction: blank text and "-1" both give it, and callers then
// leave their IN condition out. Other text goes through CsvToIdList, so the result can stand
// inside IN (...).
QString vlIds(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() || t == u"-1" ? QString() : CsvToIdList(t);
}

// The patient's description (loaded once per patient, as of today).
QString vlPrsDescr(TDtMdBrindle& dm, std::map<int, QString>& cache, int prs, bool withAge) {
  // The cache is keyed by patient alone, not by withAge, so one map must serve calls with a single
  // withAge value. Each builder keeps its own local map and passes a constant.
  const auto it = cache.find(prs);
  if (it != cache.end()) return it->second;
  // Person is the module's shared object, so its current patient changes here. A failed load
  // throws before anything is cached and ends the whole list, not just the row.
  dm.Person->SetId(prs);
  if (!dm.Person->LoadOnDate(QDate::currentDate())) throw Exception(dm.Person->LastError());
  QString text;
  dm.Person->GetDescrText(withAge, text);
  cache[prs] = text;
  return text;
}

// Sets the parameters whose names occur in the SQL and skips the rest, so a caller can offer a
// full set even when an optional condition was left out.
void vlBind(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  // The test is a plain substring search: a name that is the beginning of another parameter's name
  // would match it too. The names passed in this unit (DTBEG, DTEND, JAN1, PREV, DSBEG, DSEND) do
  // not overlap that way.
  for (const auto& [name, value] : binds)
    if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
}
}  // namespace

// Lists patients with a visit in the period and none earlier in the year of dtBeg. Visits of
// previous years do not exclude a patient. The query supplies names and raw address columns; the
// loop then fills the two description columns.
TClientDataSet* TDtMdBrindle::OpenPrsLstVisFirstDS(const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate jan1(dtBeg.year(), 1, 1);
    // A period starting 15 March 2024 drops patients with a visit from 1 January to 14 March 2024.
    // When it starts on 1 January there are no earlier days in the year, so the condition and its
    // JAN1 and PREV parameters are left out.
    const QString before = dtBeg == jan1 ? QString()
                                         : QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM VISITMED V2 WHERE V2.PRS_CD = "
                                                          "V.PRS_CD AND CAST(V2.VIS_DT AS DATE) BETWEEN :JAN1 AND :PREV)");
    // The history columns are taken as of each visit date, so DISTINCT merges a patient's visits
    // only while those columns agree; a surname changed between two visits leaves two rows. The
    // join ON (1 = 1) keeps the patient when GET_PERSHIST returns no row. ORDER BY goes by column
    // position (surname to birth date), so new columns belong after the sixth.
    const QString sql =
        QStringLiteral("SELECT DISTINCT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, "
                       "%1, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC "
                       "FROM VISITMED V INNER JOIN PERSON P ON (P.PRS_CD = V.PRS_CD) LEFT OUTER JOIN "
                       "GET_PERSHIST(V.PRS_CD, CAST(V.VIS_DT AS DATE)) H ON (1 = 1) WHERE CAST(V.VIS_DT AS DATE) "
                       "BETWEEN :DTBEG AND :DTEND%2 ORDER BY 2, 3, 4, 5, 6")
            .arg(BrindleAddrColsOf("P", "_PLC"), before);
    OpenSelBound(sql, [&](TIBQuery& q) {
      vlBind(q, sql, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd},
                      {QStringLiteral("JAN1"), jan1}, {QStringLiteral("PREV"), dtBeg.addDays(-1)}});
    }, &indic);
    std::map<int, QString> cache;
    // The edits below only fill in computed columns, so they need not be kept in the dataset's
    // change log.
    clDSSel->SetLogChanges(false);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // The placeholder column was cast to VARCHAR(240) in the SQL, so the text is cut to the same
      // length; change both together.
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))
          ->SetValue(vlPrsDescr(*this, cache, int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("PRS_CD")), -1)), true)
                         .left(240));
      // The suffix must match the one given to BrindleAddrColsOf in the query, since the address
      // text is built from those columns of the current row. Without the address module the column
      // stays NULL.
      if (gDtMdAddr)
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_PLC"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true).left(240));
      clDSSel->Post();
    }
    clDSSel->First();
    // The first arg call consumes %1 for the year, and the two-argument call then fills %2 and %3.
    // The year is that of the period's start.
    RepTitle = QStringLiteral("Список пациентов, которым впервые в %1 году была оказана АПП за период: %2 - %3")
                   .arg(dtBeg.year())
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Lists policies valid on dt, both end dates included and an open end allowed. There is one row
// per policy, so a patient with two valid policies appears twice. Names are as of today, not as of
// dt.
TClientDataSet* TDtMdBrindle::OpenPrsLstInsCmpDS(bool isInsCmpChecked, const QString& insCmpIdSet, const QDate& dt) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // With the box unchecked, or a blank or "-1" set, the IN condition is omitted and policies of
    // all insurers qualify, including those without an INSCOMP row.
    const QString ids = isInsCmpChecked ? vlIds(insCmpIdSet) : QString();
    IBqryTmp->Close();
    IBqryTmp->SetSQL(QStringLiteral(
                         "SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, %1, "
                         "I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_BEG, I.PRSINS_DT_END, C.INSC_CDE, "
                         "C.INSC_NAME FROM PERSON P LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
                         "INNER JOIN PERSINS I ON (I.PRS_CD = P.PRS_CD) LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = "
                         "I.INSC_CD) WHERE I.PRSINS_DT_BEG <= :DT AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= "
                         ":DT)%2")
                         .arg(BrindleAddrColsOf("P", "_REG"), ids.isEmpty() ? QString() : QStringLiteral(" AND I.INSC_CD IN (%1)").arg(ids)));
    // This builder runs its query on IBqryTmp instead of through OpenSelBound, so it records the
    // SQL text itself.
    SqlText = IBqryTmp->SQL();
    IBqryTmp->ParamByName(QStringLiteral("DT")).SetAsVariant(dt);
    IBqryTmp->Open();
    indic.StepIt();
    // clDSSel is built by hand here: the old structure must be cleared before the field
    // definitions are added, and CreateDataSet must follow them before any row is appended.
    BrindleClearTable(*clDSSel);
    // INSC_CD is a text field in this dataset: it carries the query's INSC_CDE, not the INSC_CD
    // key that the filter compares.
    const std::vector<std::tuple<const char*, TFieldType, int>> fields{
        {"PRS_CD", ftInteger, 0},         {"PRS_SURNAME", ftString, 40},      {"PRS_NAME", ftString, 40},
        {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1},           {"PRS_DT_BITH", ftDateTime, 0},
        {"PRSINS_POLICY_SER", ftString, 16}, {"PRSINS_POLICY_NMB", ftString, 24}, {"PRSINS_DT_BEG", ftDateTime, 0},
        {"PRSINS_DT_END", ftDateTime, 0}, {"INSC_CD", ftString, 8},           {"INSC_NAME", ftString, 128},
        {"PRS_ADDR_DESCR_REG", ftString, 240}};
    for (const auto& [n, t, sz] : fields) clDSSel->FieldDefs.Add(QLatin1String(n), t, sz);
    clDSSel->CreateDataSet();
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      clDSSel->Append();
      for (const auto& [n, t, sz] : fields) {
        const QString f = QLatin1String(n);
        // These two fields have no column of the same name in the query; they are filled
        // separately after the loop.
        if (f == u"INSC_CD" || f == u"PRS_ADDR_DESCR_REG") continue;
        clDSSel->FieldByName(f)->SetValue(IBqryTmp->FieldValue(f));
      }
      clDSSel->FieldByName(QStringLiteral("INSC_CD"))->SetValue(IBqryTmp->FieldValue(QStringLiteral("INSC_CDE")));
      // The address is composed from IBqryTmp while it stands on this row, because the raw address
      // columns are not copied to clDSSel.
      clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(IBqryTmp, QStringLiteral("_REG"), true).left(240) : QString());
      clDSSel->Post();
    }
    IBqryTmp->Close();
    // The query has no ORDER BY; the order comes from this index. INSC_CD is a string, so codes
    // compare as text, "10" before "9".
    clDSSel->SetIndexFieldNames(QStringLiteral("INSC_CD;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов по страховой компании на дату: %1").arg(DateToStr(dt));
    RepPrmDescr.clear();
    indic.StepIt();
  }, TBuilderText::Keep);
}

// One query serves both lists: beg selects patients by the date service began, otherwise by the
// date it ended. Rows come sorted by insurer and then by name, as the ORDER BY gives them.
TClientDataSet* TDtMdBrindle::OpenPrsLstSrvceDS(bool beg, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The chosen column drives both the period filter and the policy join, so the policy is the
    // one in force on the service date itself. The end test is strict: a policy ending on 31 May
    // does not match a service date of 31 May. History is read as of that date for patients taken
    // in, and as of today for those removed.
    const QString dtCol = beg ? QStringLiteral("P.PRS_SRVCE_DT_BEG") : QStringLiteral("P.PRS_SRVCE_DT_END");
    // Patients with a policy begun by the service date and ending after it
    // or open (removed: an open policy qualifies too), once per policy; a
    // row taken into service prints its own policy's series and number.
    const QString sql =
        QStringLiteral("SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, P.PRS_DT_BITH, H.PRS_SEX, %1, %2, "
                       "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_REG, C.INSC_CDE, C.INSC_NAME%3 FROM PERSON P "
                       "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, %4) H ON (1 = 1) INNER JOIN PERSINS I ON (I.PRS_CD = "
                       "P.PRS_CD AND I.PRSINS_DT_BEG <= %1 AND (I.PRSINS_DT_END > %1 OR I.PRSINS_DT_END IS NULL)) "
                       "LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) WHERE %1 BETWEEN :DTBEG AND :DTEND "
                       "ORDER BY C.INSC_CDE, C.INSC_NAME, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, P.PRS_DT_BITH")
            .arg(dtCol, BrindleAddrColsOf("P", "_REG"),
                 beg ? QStringLiteral(", I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB") : QString(),
                 beg ? dtCol : QStringLiteral("CURRENT_DATE"));
    OpenSelBound(sql, [&](TIBQuery& q) {
      vlBind(q, sql, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
    }, &indic);
    if (beg) clDSSel->SetLogChanges(false);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      if (gDtMdAddr)
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_REG"), true).left(240));
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = (beg ? QStringLiteral("Список пациентов принятых на медицинское обслуживание за период: %1 - %2")
                    : QStringLiteral("Список пациентов снятых с медицинского обслуживания за период: %1 - %2"))
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Builds the list in two stages: the main query finds the patients under all the filters, then
// four smaller queries collect each patient's dates, diagnoses, outcomes and results, which the
// final loop writes into placeholder columns.
TClientDataSet* TDtMdBrindle::OpenPrsLstDgnsDS(const TReportPrm& prm) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    // Pending events must be processed first, or a press of the cancel button would not reach the
    // indicator. The exception leaves the builder at once. It is checked after the main query and
    // after each posted row.
    const auto cancelled = [&]() {
      QCoreApplication::processEvents();
      if (indic.CancelRequested()) throw Exception(QStringLiteral("Принудительная отмена процесса."));
    };
    // The diagnosis condition is kept apart from the others because the four list queries reuse it
    // alone.
    QString dsCond, cond;
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}};
    const QString notSet = QStringLiteral("Не задано");
    QString ds = notSet, ishd = notSet, rslt = notSet;
    if (prm.IsPrmDSBegDSEndChecked) {
      dsCond = QStringLiteral(" AND (VisDS.DSUN_CD BETWEEN :DSBEG AND :DSEND)");
      // The codes are bound as stored; the dotted form is for the printed parameter line.
      binds.push_back({QStringLiteral("DSBEG"), prm.DSUnCdBeg.Get()});
      binds.push_back({QStringLiteral("DSEND"), prm.DSUnCdEnd.Get()});
      ds = QStringLiteral("%1 - %2").arg(DgnsCdDotted(prm.DSUnCdBeg.Get()), DgnsCdDotted(prm.DSUnCdEnd.Get()));
    }
    if (prm.IsPrmIshdZabChecked) {
      // An empty list adds no condition, yet the description is still requested from the set as
      // given. Without AppProc the text stays at "Не задано".
      const QString l = vlIds(prm.IshdZabIdSet.Get());
      if (!l.isEmpty()) cond += QStringLiteral(" AND (VisMed.ISHDZAB_ID IN (%1))").arg(l);
      if (AppProc) AppProc->GetFilterPrmDescr(18, prm.IshdZabIdSet.Get(), ishd);
    }
    if (prm.IsPrmRsltObrChecked) {
      const QString l = vlIds(prm.RsltObrIdSet.Get());
      if (!l.isEmpty()) cond += QStringLiteral(" AND (VisMed.RSLTOBR_ID IN (%1))").arg(l);
      if (AppProc) AppProc->GetFilterPrmDescr(40, prm.RsltObrIdSet.Get(), rslt);
    }
    const int grp = prm.RepGroupKindId;
    // Group 0 gets its caption straight from SQL; COALESCE is needed because joining text with
    // NULL would make the whole caption NULL. Group 1 brings MDPRSSET_DESCR and leaves GROUP_DESCR
    // empty for the loop below. The group columns take part in DISTINCT, so a patient seen under
    // two MDPRSSET_ID values is listed in both groups.
    const QString grpCols =
        grp == 0 ? QStringLiteral("PrsU.UCH_CD AS GROUP_ID, CAST('Участок: ' || COALESCE(CAST(PrsU.UCH_CD AS VARCHAR(11)), '') AS VARCHAR(64)) "
                                  "AS GROUP_DESCR, ")
        : grp == 1 ? QStringLiteral("VisMed.MDPRSSET_ID AS GROUP_ID, MdPrsSet.MDPRSSET_DESCR, CAST(NULL AS VARCHAR(240)) "
                                    "AS GROUP_DESCR, ")
                   // No grouping: the template's group band still finds its columns.
                   : QStringLiteral("CAST(NULL AS INTEGER) AS GROUP_ID, CAST(NULL AS VARCHAR(64)) AS GROUP_DESCR, ");
    // Rows must arrive sorted by the group first so that each group stays together; without
    // grouping the order is by name alone.
    const QString order = grp == 0 ? QStringLiteral("PrsU.UCH_CD, ") : grp == 1 ? QStringLiteral("MdPrsSet.MDPRSSET_DESCR, ")
                                                                                 : QString();
    QString uchCond;
    // The PERSUCH row is tested against the date of the visit, not today's. In the query, the IS
    // NULL alternative beside this condition keeps patients who have no PERSUCH row at all.
    PrsUchOnDateCond(QStringLiteral("PrsU"), QStringLiteral("CAST(VisMed.VIS_DT AS DATE)"), uchCond);
    // The joins to services and diagnoses multiply the visits, and DISTINCT folds them back. Being
    // inner joins, they also drop visits without a recorded diagnosis, even when no diagnosis
    // range is set.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT %1P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, %2, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_REG, "
            "CAST(NULL AS VARCHAR(240)) AS DT_DESCR, CAST(NULL AS VARCHAR(240)) AS DS_DESCR, CAST(NULL AS VARCHAR(240)) "
            "AS RSLTOBR_DESCR, CAST(NULL AS VARCHAR(240)) AS ISHDZAB_DESCR FROM VISITMED VisMed INNER JOIN PERSON P ON "
            "(P.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE)) H ON "
            "(1 = 1) LEFT OUTER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = VisMed.PRS_CD) INNER JOIN VISITUSL VisUsl ON "
            "(VisUsl.VISMD_CD = VisMed.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) "
            "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) WHERE "
            "CAST(VisMed.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND AND (%3 OR PrsU.PRSUCH_ID IS NULL)%4%5 "
            "ORDER BY %6H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
            .arg(grpCols, BrindleAddrColsOf("P", "_REG"), uchCond, dsCond, cond, order);
    OpenSelBound(sql, [&](TIBQuery& q) { vlBind(q, sql, binds); }, &indic);
    cancelled();
    // The four lists of every patient's visits of the period (narrowed by the
    // diagnosis range only), one statement per list.
    std::map<int, QString> lists[4];
    // The order here must match the names in fields below, as the same index k links a query to
    // its target column.
    const char* const exprs[] = {"CAST(CAST(VisMed.VIS_DT AS DATE) AS VARCHAR(10))", "VisDS.DSUN_CD",
                                 "CAST(VisMed.ISHDZAB_ID AS VARCHAR(11))", "CAST(VisMed.RSLTOBR_ID AS VARCHAR(11))"};
    for (int k = 0; k < 4; ++k) {
      // S is the sort key: for dates it is the real date, so they run chronologically whatever
      // their text form; for the other lists it equals V. DISTINCT lists a value once per patient
      // however many visits repeat it, and NULL values are left out.
      const QString lsql =
          QStringLiteral("SELECT DISTINCT VisMed.PRS_CD, %1 AS V, %2 AS S FROM VISITMED VisMed INNER JOIN VISITUSL "
                         "VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = "
                         "VisUsl.VISUSL_ID) WHERE CAST(VisMed.VIS_DT AS DATE) BETWEEN :DTBEG AND :DTEND%3 AND %1 IS NOT "
                         "NULL ORDER BY 1, 3")
              .arg(QLatin1String(exprs[k]), k == 0 ? QStringLiteral("CAST(VisMed.VIS_DT AS DATE)") : QLatin1String(exprs[k]),
                   dsCond);
      IBqryTmpDet->Close();
      IBqryTmpDet->SetSQL(lsql);
      vlBind(*IBqryTmpDet, lsql, binds);
      IBqryTmpDet->Open();
      for (; !IBqryTmpDet->Eof(); IBqryTmpDet->Next()) {
        QString v = VarToStr(IBqryTmpDet->FieldValue(QStringLiteral("V")));
        // The date is formatted from S, so it looks like the dates in the title; the text in V is
        // replaced.
        if (k == 0) v = DateToStr(IBqryTmpDet->FieldValue(QStringLiteral("S")).toDate());
        if (k == 1) v = DgnsCdDotted(v);
        // Each value is followed by a two-character separator, so two values give "A; B; "; the
        // last separator is removed when the row is filled.
        lists[k][int(VarToIntDef(IBqryTmpDet->FieldValue(QStringLiteral("PRS_CD")), 0))] += v + QStringLiteral("; ");
      }
      IBqryTmpDet->Close();
    }
    std::map<int, QString> cache;
    const char* const fields[] = {"DT_DESCR", "DS_DESCR", "ISHDZAB_DESCR", "RSLTOBR_DESCR"};
    clDSSel->SetLogChanges(false);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const int prs = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("PRS_CD")), -1));
      clDSSel->Edit();
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(vlPrsDescr(*this, cache, prs, false).left(240));
      if (gDtMdAddr)
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_REG"), true).left(240));
      if (grp == 1) {
        // The caption is cut to the field's own size, which depends on the SQL cast for this
        // grouping.
        TField* f = clDSSel->FieldByName(QStringLiteral("GROUP_DESCR"));
        f->SetValue(QStringLiteral("Врач: %1").arg(VarToStr(clDSSel->FieldValue(QStringLiteral("MDPRSSET_DESCR"))))
                        .left(f->Size()));
      }
      for (int k = 0; k < 4; ++k) {
        // A patient without values, for example with no RSLTOBR_ID on the visits, gets an empty
        // string from the map, and chop leaves it empty. Otherwise "A; B; " becomes "A; B". A
        // patient listed in several groups gets the same full lists in each row.
        QString t = lists[k][prs];
        t.chop(2);
        clDSSel->FieldByName(QLatin1String(fields[k]))->SetValue(t.left(240));
      }
      clDSSel->Post();
      // Checked after Post, so a cancel does not leave the row in edit mode.
      cancelled();
    }
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов с указанным DS при оказании АПП за период с %1 по %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("DS: %1; Исход заболевания: %2, Результат обращения: %3").arg(ds, ishd, rslt);
    indic.StepIt();
  }, TBuilderText::Prepare, TIndicCancel::Polls);
}

// Ties slot numbers to the builders. The lambdas read ReportPrm when the slot runs, not at
// registration, so they see the parameters of the current report.
void RegisterBrindleVisLstSlots(TBrindleRepSlotTable& table) {
  table[107] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    return o.DtMdBrindle()->OpenPrsLstVisFirstDS(PrmToDate(o.ReportPrm().DtBeg), PrmToDate(o.ReportPrm().DtEnd));
  });
  table[139] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsLstInsCmpDS(p.IsInsCmpChecked, p.InsCmpIdSet.Get(), PrmToDate(p.Dt));
  });
  for (int slot : {102, 103})
    table[slot] = TBrindleIntfObj::BuilderSlot([slot](TBrindleIntfObj& o) {
      // slot is captured by value because the loop variable is gone by the time the lambda runs.
      // Slot 102 passes true (taken into service), 103 passes false (removed).
      return o.DtMdBrindle()->OpenPrsLstSrvceDS(slot == 102, PrmToDate(o.ReportPrm().DtBeg),
                                                PrmToDate(o.ReportPrm().DtEnd));
    });
  table[38] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsLstDgnsDS(o.ReportPrm()); });
}
