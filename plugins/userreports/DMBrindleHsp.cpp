// Hospital course reports of the data module (patients and bed days per
// department, the department movement sheet, admissions, first-day deaths,
// patients in hospital on a date, the patient list by department) and the
// examination reports (diseases found, services of examinations); their
// slot entries.
#include "AppProcObj.h"
#include "AppHandlers.h"
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <map>
#include <tuple>

namespace {
// An id list of a filter: empty (no condition) when the flag is off or the
// list is "-1"; otherwise the checked list (its message on a bad item).
QString hspIdSet(bool checked, const QString& text) {
  // The text is trimmed before the test, so " -1 " also means no condition. Callers test the
  // result with isEmpty() and add their IN condition only when something came back, which keeps an
  // empty "IN ()" out of the SQL.
  const QString t = text.trimmed();
  if (!checked || t == u"-1") return QString();
  return CsvToIdList(t);
}

// Binds the values whose names occur in the text as ":NAME" and skips the rest, so one list can
// serve statements whose conditions vary. The test is a plain text search: a name that begins
// another parameter's name, such as DT beside DTBEG, would match as well, so keep the names in a
// list from being beginnings of one another.
void hspBind(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  for (const auto& [name, value] : binds)
    if (sql.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
}

// The outcome id that means death, bound as :DEATH in the reports below. Without gGlbVar it is -1,
// which is then compared like an ordinary id.
int hspDeath() { return gGlbVar ? int(gGlbVar->IshdzabIdDeathStac) : -1; }

// Text of the chosen ids for the parameter line of a report; kind selects the filter the ids
// belong to. The result stays empty when there is no AppProc.
QString hspDescr(TAppProcObj* appProc, quint8 kind, const QString& ids) {
  QString text;
  if (appProc) appProc->GetFilterPrmDescr(kind, ids, text);
  return text;
}

// %1 is the ELSE value for an unknown contract kind: one report passes '' and the other NULL. It
// has to be filled before this text goes into a larger statement, because a multi-argument arg()
// does not look for placeholders inside the texts it inserts.
const QString hspCntrctTpName = QStringLiteral(
    "CAST(CASE Cntrct.CNTRCTTP_ID WHEN 1 THEN 'С юридическим лицом' WHEN 2 THEN 'Со СМО' WHEN 3 THEN 'С физическим "
    "лицом' WHEN 4 THEN 'С ЛПУ' ELSE %1 END AS VARCHAR(40)) AS CNTRCTTP_NAME");
// Has no placeholder of its own and goes in whole as an argument. A course with no help form, or
// with another id, gives an empty string and not NULL.
const QString hspMdHlpFrmName = QStringLiteral(
    "CAST(CASE PrsCs.MDHLPFRM_ID WHEN 1 THEN 'Экстренная' WHEN 2 THEN 'Неотложная' WHEN 3 THEN 'Плановая' ELSE '' END "
    "AS VARCHAR(24)) AS MDHLPFRM_NAME");
// The admission diagnoses of the kind (1 main, or a bound parameter) of the
// course PrsCs under the alias: read from the admission table itself, since
// GET_PRSCS_DGNS with stage 0 gives the discharge diagnoses once any exist.
QString hspDsBegJoin(const QString& alias, const QString& kind) {
  // Both arguments go into the SQL as they are, so kind may be a number or a parameter name such
  // as ":DSTP", which the caller must then bind. The outer join keeps courses without such a
  // diagnosis; a course yields one row as long as it has at most one diagnosis of the kind.
  return QStringLiteral(" LEFT OUTER JOIN PERSCURSDIAGNSBEG %1 ON ((%1.PRSCS_ID = PrsCs.PRSCS_CD) AND (%1.DSTP_ID = %2))")
      .arg(alias, kind);
}
}  // namespace

// The first column of a statement's rows (the detail query).
static QVariantList hspColumn(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  // The query is closed before and after use, so it can be handed in repeatedly, but not while the
  // caller is still reading rows from it. No rows give an empty list; callers that want one value
  // use value(0), which is then an invalid QVariant.
  q.Close();
  q.SetSQL(sql);
  hspBind(q, sql, binds);
  q.Open();
  QVariantList out;
  for (; !q.Eof(); q.Next()) out << q.Field(0)->Value();
  q.Close();
  return out;
}

// Groups the courses that ended in the period by department and payment kind. Patients are counted
// distinctly and days are summed per course: two courses of 5 and 7 days by one patient in the
// same group give PRS_CNT 1 and PRSCS_DAY_CNT 12. A patient with two payment kinds is in both
// rows, so PRS_CNT does not add up to a number of persons. A podrId of -1 means no department
// condition.
TClientDataSet* TDtMdBrindle::OpenPrsCsPrsCntPodrDS(int podrId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    QString podrCond, podrCd, podrName;
    if (podrId != -1) {
      TStringList ids;
      // The department itself goes in first, so the list is not empty even if the procedure gives
      // no rows. An id that the procedure returns again does no harm inside IN.
      ids.Add(QString::number(podrId));
      for (const QVariant& v : hspColumn(*IBqryTmpDet, QStringLiteral("SELECT PODR_ID FROM GET_PODR_CHILD(:PODR)"),
                                         {{QStringLiteral("PODR"), podrId}}))
        ids.Add(QString::number(VarToIntDef(v, -1)));
      podrCond = QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))").arg(StringsToText(ids, QLatin1Char(',')));
    }
    // The names are for the title alone. If no department has this id, both stay empty and the
    // title shows empty brackets; the counts are not affected.
    IBqryTmpDet->Close();
    IBqryTmpDet->SetSQL(QStringLiteral("SELECT PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = :PODR"));
    IBqryTmpDet->ParamByName(QStringLiteral("PODR")).SetAsVariant(podrId);
    IBqryTmpDet->Open();
    if (!IBqryTmpDet->Eof()) {
      podrCd = VarToStr(IBqryTmpDet->FieldValue(QStringLiteral("PODR_CD_JOIN")));
      podrName = VarToStr(IBqryTmpDet->FieldValue(QStringLiteral("PODR_NAME_JOIN")));
    }
    IBqryTmpDet->Close();
    // %1 is either empty or a whole " AND (...)" condition, so the WHERE clause is valid in both
    // cases. The period is tested on the end date, which leaves out courses that are still open.
    const QString sql =
        QStringLiteral("SELECT Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PrsCs.TPP_CD, Tpp.TPP_NAME, COUNT(DISTINCT "
                       "PrsCs.PRS_CD) AS PRS_CNT, SUM(PrsCs.PRSCS_DAY_CNT) AS PRSCS_DAY_CNT FROM PERSCURS PrsCs LEFT "
                       "OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) LEFT OUTER JOIN TYPEPAY Tpp ON "
                       "(Tpp.TPP_CD = PrsCs.TPP_CD) WHERE (PrsCs.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND)%1 GROUP BY "
                       "Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PrsCs.TPP_CD, Tpp.TPP_NAME ORDER BY Podr.PODR_CD_JOIN, "
                       "PrsCs.TPP_CD")
            .arg(podrCond);
    OpenSelBound(sql, [&](TIBQuery& q) {
      hspBind(q, sql, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}});
    }, &indic);
    clDSSel->First();
    // All four values go in through one arg() call, which replaces in a single pass; a percent
    // sign with a digit in a department name is therefore not taken for a placeholder.
    RepTitle = QStringLiteral("Количество пациентов по отделению (%1 %2) за период с %3 по %4")
                   .arg(podrCd, podrName, DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Builds the result table by hand, one row per department, instead of loading a query result. The
// departments are read into memory first, then the same aggregate statement is run once for each
// with another :PODR, and its columns are copied into the COL_n fields of the same number.
TClientDataSet* TDtMdBrindle::OpenPrsCsPodrCntDS(int podrId, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The departments below PodrId (the procedure gives PodrId too), else PodrId itself.
    struct TPodr {
      QVariant Id, Cd, Name;
    };
    std::vector<TPodr> podrs;
    // Appends to podrs, so it can be called a second time as a fallback. A statement passed to it
    // must take :PODR and return PODR_ID, PODR_CD_JOIN and PODR_NAME_JOIN under just these names.
    const auto readPodrs = [&](const QString& sql) {
      IBqryTmpDet->Close();
      IBqryTmpDet->SetSQL(sql);
      IBqryTmpDet->ParamByName(QStringLiteral("PODR")).SetAsVariant(podrId);
      IBqryTmpDet->Open();
      for (; !IBqryTmpDet->Eof(); IBqryTmpDet->Next())
        podrs.push_back({IBqryTmpDet->FieldValue(QStringLiteral("PODR_ID")),
                         IBqryTmpDet->FieldValue(QStringLiteral("PODR_CD_JOIN")),
                         IBqryTmpDet->FieldValue(QStringLiteral("PODR_NAME_JOIN"))});
      IBqryTmpDet->Close();
    };
    readPodrs(QStringLiteral("SELECT P.PODR_ID, P.PODR_CD_JOIN, P.PODR_NAME_JOIN FROM GET_PODR_CHILD(:PODR) C INNER "
                             "JOIN PODR P ON (P.PODR_ID = C.PODR_ID) ORDER BY P.PODR_CD_JOIN"));
    // Falls back in two steps: first the department's own record, then a bare row with the id and
    // an empty code and name. podrs is thus never empty below, and the report has at least one
    // row.
    if (podrs.empty()) {
      readPodrs(QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = :PODR"));
      if (podrs.empty()) podrs.push_back({podrId, QVariant(), QVariant()});
    }
    // Old fields and rows have to go before new definitions are added; CreateDataSet then builds
    // the table from FieldDefs, so every field must be defined before that call.
    BrindleClearTable(*clDSSel);
    clDSSel->FieldDefs.Add(QStringLiteral("PODR_ID"), ftInteger, 0);
    clDSSel->FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
    clDSSel->FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
    // All 74 columns exist whether or not cols below has an expression for them. Those without one
    // stay empty in each row.
    for (int i = 1; i <= 74; ++i) clDSSel->FieldDefs.Add(QStringLiteral("COL_%1").arg(i), ftFloat, 0);
    clDSSel->CreateDataSet();
    // Switches off the change log, so the rows appended below are not also kept as pending
    // changes.
    clDSSel->SetLogChanges(false);
    // One grouped statement per department, a column per count: COUNT of
    // no rows is 0, SUM of no rows stays empty, as separate counts would.
    const QString inPeriod = QStringLiteral("(PrsCs.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND)");
    // Goes by the admission date, while inPeriod goes by the end date. A course that began and
    // ended within the period therefore counts on both sides of the movement.
    const QString admitted = QStringLiteral("(PrsCs.PRSCS_DT_BEG BETWEEN :DTBEG AND :DTEND)");
    // Ended in the period with an outcome other than death. A course whose ISHDZAB_ID is NULL
    // meets neither "<> :DEATH" nor "= :DEATH", so it is in neither COL_8 nor COL_10, though its
    // days still count in COL_12.
    const QString discharged = QStringLiteral("(%1 AND (PrsCs.ISHDZAB_ID <> :DEATH))").arg(inPeriod);
    // Each pair is a column number and its expression. The boundaries are chosen so that COL_2 +
    // COL_3 - COL_8 - COL_10 = COL_11 when every ended course has an outcome: an admission on
    // DTBEG is in COL_3 and not COL_2, an end on DTEND is in COL_8 or COL_10 and not COL_11. For
    // April, a course from 28 March to 5 April counts in COL_2 and COL_8 and adds 9 days to
    // COL_12, the March days included. COL_4 and COL_5 are parts of COL_3, COL_9 and COL_15 of
    // COL_8, COL_13 of COL_12.
    const std::vector<std::pair<int, QString>> cols{
        {2, QStringLiteral("COUNT(CASE WHEN (PrsCs.PRSCS_DT_BEG < :DTBEG) AND ((PrsCs.PRSCS_DT_END IS NULL) OR "
                           "(PrsCs.PRSCS_DT_END >= :DTBEG)) THEN 1 END)")},
        {3, QStringLiteral("COUNT(CASE WHEN %1 THEN 1 END)").arg(admitted)},
        {4, QStringLiteral("COUNT(CASE WHEN %1 AND (Prs.CTGNAS_ID = 2) THEN 1 END)").arg(admitted)},
        {5, QStringLiteral("COUNT(CASE WHEN %1 AND (CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) BETWEEN 0 AND 17) "
                           "THEN 1 END)").arg(admitted)},
        {8, QStringLiteral("COUNT(CASE WHEN %1 THEN 1 END)").arg(discharged)},
        {9, QStringLiteral("COUNT(CASE WHEN %1 AND (PrsCs.LPU_ID_OUT IS NOT NULL) AND (PrsCs.LPU_ID_OUT <> :LPU) THEN 1 "
                           "END)").arg(discharged)},
        {10, QStringLiteral("COUNT(CASE WHEN %1 AND (PrsCs.ISHDZAB_ID = :DEATH) THEN 1 END)").arg(inPeriod)},
        {11, QStringLiteral("COUNT(CASE WHEN (PrsCs.PRSCS_DT_BEG <= :DTEND) AND ((PrsCs.PRSCS_DT_END IS NULL) OR "
                            "(PrsCs.PRSCS_DT_END > :DTEND)) THEN 1 END)")},
        {12, QStringLiteral("SUM(CASE WHEN %1 THEN PrsCs.PRSCS_DT_END - PrsCs.PRSCS_DT_BEG + 1 END)").arg(inPeriod)},
        {13, QStringLiteral("SUM(CASE WHEN %1 AND (Prs.CTGNAS_ID = 2) THEN PrsCs.PRSCS_DT_END - PrsCs.PRSCS_DT_BEG + 1 "
                            "END)").arg(inPeriod)},
        {15, QStringLiteral("COUNT(CASE WHEN %1 AND (Job.JOB_BRANCH = 1) THEN 1 END)").arg(discharged)},
    };
    QStringList sel;
    // The two arg() calls run one after the other, so an expression must have its own placeholders
    // filled by now; one left over would be hit by the column number.
    for (const auto& [n, expr] : cols) sel << QStringLiteral("%1 AS COL_%2").arg(expr).arg(n);
    // GET_PRSSCST_ID is joined on (1 = 1) because its arguments already tie it to the course. It
    // must give at most one row per course, since each further row would count the course again in
    // every column.
    const QString sql =
        QStringLiteral("SELECT %1 FROM PERSCURS PrsCs LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT "
                       "OUTER JOIN GET_PRSSCST_ID(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) ScSt ON (1 = 1) LEFT OUTER JOIN JOB "
                       "Job ON (Job.JOB_ID = ScSt.JOB_ID) WHERE PrsCs.PODR_ID = :PODR")
            .arg(sel.join(QStringLiteral(", ")));
    SqlText = sql;
    QStringList podrList;
    for (const TPodr& p : podrs) {
      IBqryTmp->Close();
      IBqryTmp->SetSQL(sql);
      // PODR is the one value that changes from run to run. The own LPU id is needed for COL_9,
      // where a course counts when it names a different LPU_ID_OUT; without gGlbVar it is bound as
      // -1.
      hspBind(*IBqryTmp, sql, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd},
                               {QStringLiteral("DEATH"), hspDeath()}, {QStringLiteral("LPU"), gGlbVar ? gGlbVar->LpuId : -1},
                               {QStringLiteral("PODR"), p.Id}});
      IBqryTmp->Open();
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("PODR_ID"))->SetValue(p.Id);
      clDSSel->FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(p.Cd);
      clDSSel->FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(p.Name);
      for (const auto& [n, expr] : cols) {
        const QString f = QStringLiteral("COL_%1").arg(n);
        const QVariant v = IBqryTmp->Eof() ? QVariant() : IBqryTmp->FieldValue(f);
        clDSSel->FieldByName(f)->SetValue(v.isNull() ? QVariant() : QVariant(v.toDouble()));
      }
      clDSSel->Post();
      IBqryTmp->Close();
      // Collected for the parameter line, which names all departments the report covers and not
      // just the one that was asked for.
      podrList << QStringLiteral("%1: %2").arg(VarToStr(p.Cd), VarToStr(p.Name));
    }
    // Sorts the finished table by department code; First() comes after it so that the cursor
    // stands on the first row in the new order.
    clDSSel->SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN"));
    clDSSel->First();
    indic.StepIt();
    RepTitle = QStringLiteral("Сведения о работе отделений стационара за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Подразделение: %1").arg(podrList.join(QStringLiteral(", ")));
    indic.StepIt();
  }, TBuilderText::Keep);
}

// The admissions of a period (short: the deaths within the first day of
// patients under 65).
TClientDataSet* TDtMdBrindle::OpenPrsCsLstDS(const QDate& dtBeg, const QDate& dtEnd, bool firstDayDeaths) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The leading comma belongs to this fragment, so the SELECT list stays valid when it is empty.
    // The column exists only in the list of admissions, which matters for the sort fields chosen
    // at the end.
    const QString inpTp = firstDayDeaths
                              ? QString()
                              : QStringLiteral(", PrsCs.PRSCSINPTP_ID, CAST(CASE PrsCs.PRSCSINPTP_ID WHEN 0 THEN 'По "
                                               "направлению' WHEN 1 THEN 'Доставлен по скорой' WHEN 2 THEN 'Обратился "
                                               "самостоятельно' ELSE '' END AS VARCHAR(32)) AS PRSCSINPTP_NAME");
    // The age is taken on the admission day. The date difference allows the same day and the next:
    // admitted on the 10th and dead on the 11th gives 1 and is listed, dead on the 12th gives 2
    // and is not. An open course has a NULL difference and drops out.
    const QString narrow = firstDayDeaths ? QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) < 65) "
                                                           "AND (PrsCs.ISHDZAB_ID = :DEATH) AND (PrsCs.PRSCS_DT_END - "
                                                           "PrsCs.PRSCS_DT_BEG <= 1)")
                                          : QString();
    // Name and sex come from GET_PERSHIST as of the admission date, not from PERSON. The two
    // CAST(NULL ...) columns reserve typed fields that the loop below fills, and their sizes 240
    // and 8 are the limits used there. Referral, institution and payment kind are outer joins, so
    // an admission without them is still listed. The placeholders go by number, so %5 may stand
    // before %4 in the text.
    const QString sql =
        QStringLiteral("SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                       "PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, Ds.DSUN_CD AS DSUN_CD_INP, PrsCs.PRSDIR_CD, "
                       "PrsCs.TPP_CD, %1, Lpu.LPU_NAME AS LPU_NAME_DIR, Tpp.TPP_NAME, CAST(NULL AS VARCHAR(240)) AS "
                       "PRS_ADDR_DESCR_PLC, CAST(NULL AS VARCHAR(8)) AS DSUN_CD_INP_DESCR%2, %3 FROM PERSCURS PrsCs "
                       "INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, "
                       "PrsCs.PRSCS_DT_BEG) H ON (1 = 1)%5 LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = "
                       "PrsCs.PRSDIR_CD) LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = PrsDir.LPU_ID) LEFT OUTER JOIN "
                       "TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) WHERE (PrsCs.PRSCS_DT_BEG BETWEEN :DTBEG AND "
                       ":DTEND)%4")
            .arg(BrindleAddrCols("_PLC"), inpTp, hspMdHlpFrmName, narrow, hspDsBegJoin(QStringLiteral("Ds"), QStringLiteral("1")));
    // DEATH is in the list for both reports; hspBind leaves it out for the list of admissions,
    // whose text has no :DEATH.
    OpenSelBound(sql, [&](TIBQuery& q) {
      hspBind(q, sql, {{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd},
                       {QStringLiteral("DEATH"), hspDeath()}});
    }, &indic);
    // Must come before the edits, so that filling in the computed columns leaves no pending
    // changes.
    clDSSel->SetLogChanges(false);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // Without the address module the column stays NULL as selected. The address is put together
      // from the "_PLC" columns of the current row, so the cursor must stand on the row being
      // edited.
      if (gDtMdAddr)
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_PLC"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true).left(240));
      clDSSel->FieldByName(QStringLiteral("DSUN_CD_INP_DESCR"))
          ->SetValue(DgnsCdDotted(VarToStr(clDSSel->FieldValue(QStringLiteral("DSUN_CD_INP")))).left(8));
      clDSSel->Post();
    }
    // The sort fields have to exist in the variant that was selected: PRSCSINPTP_ID is missing
    // from the first-day deaths, which are ordered by address and admission date instead. Sorting
    // is left until the rows are filled.
    clDSSel->SetIndexFieldNames(firstDayDeaths
                                    ? QStringLiteral("ADDR_ID_PLC;PRSCS_DT_BEG;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC")
                                    : QStringLiteral("PRSCSINPTP_ID;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    clDSSel->First();
    RepTitle = (firstDayDeaths
                    ? QStringLiteral("Смертность лиц в возрасте до 65 лет в первые сутки в стационаре за период: %1 - %2")
                    : QStringLiteral("Сведения о поступивших пациентах на стационарное лечение за период: %1 - %2"))
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  }, TBuilderText::Keep);
}

// Lists courses that began on or before dt, that day included, and have no end date. The last step
// writes the admission diagnosis in its dotted form into a column of its own, leaving the raw code
// next to it.
TClientDataSet* TDtMdBrindle::OpenPrsCsLstExistsDS(const QDate& dt) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The PLAN clause refers to the aliases PrsCs, Prs and Ds and to three indexes by name, so a
    // renamed alias or index has to be changed there too or the statement will not prepare. The
    // order comes from the SQL here, which is why no index fields are set on the dataset
    // afterwards.
    const QString sql =
        QStringLiteral("SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                       "PrsCs.PRSCS_DT_BEG, Ds.DSUN_CD AS DSUN_CD_INP, PrsCs.PRSCS_HIST_NMB, CAST(NULL AS VARCHAR(8)) AS "
                       "C_DSUN_CD_INP FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT "
                       "OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) H ON (1 = 1)%1 WHERE "
                       "(PrsCs.PRSCS_DT_BEG <= :DT) AND (PrsCs.PRSCS_DT_END IS NULL) PLAN SORT (JOIN (PrsCs INDEX (PERSCURS_IND2),Prs "
                       "INDEX (PK_PERSON), Ds INDEX (PK_PERSCURSDIAGNSBEG))) ORDER BY H.PRS_SURNAME, "
                       "H.PRS_NAME, H.PRS_PATRONYMIC")
            .arg(hspDsBegJoin(QStringLiteral("Ds"), QStringLiteral("1")));
    OpenSelBound(sql, [&](TIBQuery& q) { q.ParamByName(QStringLiteral("DT")).SetAsVariant(dt); }, &indic);
    clDSSel->SetLogChanges(false);
    // The code is cut to the 8 characters that C_DSUN_CD_INP was declared with in the SELECT.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      clDSSel->FieldByName(QStringLiteral("C_DSUN_CD_INP"))
          ->SetValue(DgnsCdDotted(VarToStr(clDSSel->FieldValue(QStringLiteral("DSUN_CD_INP")))).left(8));
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов находящихся в стационаре на дату: %1").arg(DateToStr(dt));
    indic.StepIt();
  }, TBuilderText::Keep);
}

// Loads the courses that match the filters, then fills in per row what the SQL leaves open (ages,
// descriptions, bed days, operations), and last removes rows by bed days. It does its own error
// handling instead of going through RunBuilder, so that the message can name the patient being
// worked on. Gives the dataset, or nullptr after a failure.
TClientDataSet* TDtMdBrindle::OpenPersLstPodrDS(const TReportPrm& prm) {
  // Declared outside the try so that the handler can read it. It stays -1 until the row loop
  // starts; a failure after the loop carries the last patient's code.
  int prsCd = -1;
  auto indic = std::make_unique<TfrmIndic>(nullptr);
  try {
    indic->Start(3, QStringLiteral("Подготовка отчета..."));
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    const int mode = prm.DateMode;
    // Mode 1 works on the end date and every other value on the start date. The period, the age
    // filter and the choice of diagnosis below all follow this.
    const QString dtCol = mode == 1 ? QStringLiteral("PrsCs.PRSCS_DT_END") : QStringLiteral("PrsCs.PRSCS_DT_BEG");
    // One diagnosis kind is used for both the admission and the discharge diagnosis, 1 (main)
    // unless the filter sets another. The list may hold more than the final text uses, since
    // hspBind skips the surplus.
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd},
                                                    {QStringLiteral("DSTP"), prm.IsPrmDSTpChecked ? int(prm.DSTpId) : 1}};
    QString cond;
    // With any other mode neither the period nor the age restricts the list; the dates then appear
    // in the title alone.
    if (mode == 0 || mode == 1) {
      cond = QStringLiteral(" AND (%1 BETWEEN :DTBEG AND :DTEND)").arg(dtCol);
      if (prm.IsPrsAgeChecked) {
        cond += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, %1) BETWEEN :AGEBEG AND :AGEEND)").arg(dtCol);
        binds.push_back({QStringLiteral("AGEBEG"), int(prm.PrsAgeBeg)});
        binds.push_back({QStringLiteral("AGEEND"), int(prm.PrsAgeEnd)});
      }
    }
    const QString podrIds = hspIdSet(prm.IsPrmPodrChecked, prm.PodrIdSet.Get());
    if (!podrIds.isEmpty()) cond += QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))").arg(podrIds);
    // Mode 1 tests the discharge diagnosis, otherwise the admission diagnosis. Although both are
    // outer joins, a course without the diagnosis is dropped here, since NULL is not between two
    // codes. The comparison runs on the stored codes; the dots are added later, for display.
    if (prm.IsPrmDSBegDSEndChecked) {
      cond += QStringLiteral(" AND (%1.DSUN_CD BETWEEN :DSBEG AND :DSEND)")
                  .arg(mode == 1 ? QStringLiteral("DsEnd") : QStringLiteral("DsBeg"));
      binds.push_back({QStringLiteral("DSBEG"), prm.DSUnCdBeg.Get()});
      binds.push_back({QStringLiteral("DSEND"), prm.DSUnCdEnd.Get()});
    }
    const QString tppIds = hspIdSet(prm.IsPrmTpPayChecked, prm.TppIdSet.Get());
    if (!tppIds.isEmpty()) cond += QStringLiteral(" AND (PrsCs.TPP_CD IN (%1))").arg(tppIds);
    // Regions are codes and not numeric ids, so they are quoted instead of going through hspIdSet.
    // A course matches when either the patient's own policy or that of the person in PRS_ID_PAR is
    // from one of the regions.
    const QString rgnSet = prm.RgnCdSet.Get().trimmed();
    if (prm.IsPrmRgnChecked && rgnSet != u"-1") {
      const QString rgns = CsvToQuotedList(rgnSet);
      cond += QStringLiteral(" AND ((Pol.RGN_CD IN (%1)) OR (PolPar.RGN_CD IN (%1)))").arg(rgns);
    }
    // WHERE (1 = 1) lets every condition start with AND and also lets cond be empty. The CAST(NULL
    // ...) columns give the dataset typed fields to write to in the loop. Both policies are looked
    // up for the payment kind and start date of the course, and :DSTP occurs twice, in the DsBeg
    // join and in the call for DsEnd.
    const QString sql =
        QStringLiteral(
            "SELECT Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, PrsCs.PRSCS_CD, PrsCs.PRS_CD, DsEnd.DSUN_CD AS DSUN_CD_OUT, "
            "PrsCs.TPP_CD, PrsCs.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, PrsCs.PRSCS_HIST_NMB, PrsCs.PRSCS_DT_BEG, "
            "PrsCs.PRSCS_DT_END, PrsCs.PRS_ID_PAR, PrsCs.PRSCS_DAY_CNT AS DAY_CNT, CAST(NULL AS INTEGER) AS "
            "DAY_CNT_CALC, CAST(NULL AS SMALLINT) AS PRS_AGE, CAST(NULL AS NUMERIC(15,2)) AS PRS_AGE_EXT, "
            "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, %1, Prs.PRS_SNILS, "
            "Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, Tpp.TPP_NAME, "
            "IshdZab.ISHDZAB_NAME, Pol.RGN_CD, Pol.INSC_NAME, PolPar.RGN_CD AS RGN_CD_PAR, PolPar.INSC_NAME AS "
            "INSC_NAME_PAR, UslGrp.USLGRP_FIRST_LAST_ONE_DAY, UslGrp.USLGRP_PRSCS_DT_SEL, Usl.USL_CD_EXT, "
            "Usl.USL_NAME, PrsDir.PRSDIR_DT, Lpu.LPU_CD, Lpu.LPU_NAME, %2, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC, CAST(NULL AS VARCHAR(32)) AS RGNTP_NAME, "
            "CAST(ScStName.SCST_NAME AS VARCHAR(32)) AS SCST_NAME, CAST(Job.JOB_NAME AS VARCHAR(240)) AS JOB_NAME, "
            "CAST(NULL AS VARCHAR(64)) AS OPER_CD_SET FROM PERSCURS PrsCs%4 LEFT OUTER JOIN "
            "GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, :DSTP) DsEnd ON (DsEnd.PRSCS_ID_OUT = PrsCs.PRSCS_CD) INNER JOIN "
            "PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, "
            "PrsCs.PRSCS_DT_BEG) H ON (1 = 1) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = "
            "PrsCs.MDPRSSET_ID) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) LEFT OUTER JOIN ISHODZAB "
            "IshdZab ON (IshdZab.ISHDZAB_ID = PrsCs.ISHDZAB_ID) LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsCs.PRS_CD, "
            "PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) Pol ON (Pol.PRS_CD_OUT = PrsCs.PRS_CD) LEFT OUTER JOIN "
            "GET_PRS_POLICY_ONE(PrsCs.PRS_ID_PAR, PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) PolPar ON (PolPar.PRS_CD_OUT = "
            "PrsCs.PRS_ID_PAR) LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsCs.PODR_ID) LEFT OUTER JOIN USL Usl "
            "ON (Usl.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN USLGRP UslGrp ON (UslGrp.USLGRP_CD = Usl.USLGRP_CD) "
            "LEFT OUTER JOIN PERSDIR PrsDir ON (PrsDir.PRSDIR_CD = PrsCs.PRSDIR_CD) LEFT OUTER JOIN LPU Lpu ON "
            "(Lpu.LPU_ID = PrsDir.LPU_ID) LEFT OUTER JOIN GET_PRSSCST_ID(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) ScSt ON "
            "(1 = 1) LEFT OUTER JOIN SOCST ScStName ON (ScStName.SCST_ID = ScSt.SCST_ID) LEFT OUTER JOIN JOB Job ON "
            "(Job.JOB_ID = ScSt.JOB_ID) WHERE (1 = 1)%3 ORDER BY Podr.PODR_CD_JOIN, Usl.USL_CD, "
            "MdPrsSet.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH")
            .arg(BrindleAddrCols("_PLC"), hspMdHlpFrmName, cond, hspDsBegJoin(QStringLiteral("DsBeg"), QStringLiteral(":DSTP")));
    OpenSelBound(sql, [&](TIBQuery& q) { hspBind(q, sql, binds); }, indic.get());
    // The day rows and the operation codes of a course, read per row.
    const QString dayRowsSql = QStringLiteral("SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = :ID");
    // DISTINCT lists a code once even when the operation was done several times in the course;
    // ORDER BY 1 keeps the joined text in a steady order.
    const QString operSql = QStringLiteral("SELECT DISTINCT O.OPER_CD FROM PERSCURSOPER PO INNER JOIN OPERATION O ON "
                                           "(O.OPER_ID = PO.OPER_ID) WHERE PO.PRSCS_ID = :ID ORDER BY 1");
    clDSSel->SetLogChanges(false);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // Set before anything in the row can fail, because the handler reports this code.
      prsCd = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("PRS_CD")), -1));
      const QVariant csId = clDSSel->FieldValue(QStringLiteral("PRSCS_CD"));
      clDSSel->Edit();
      clDSSel->FieldByName(QStringLiteral("DSUN_CD_OUT"))
          ->SetValue(DgnsCdDotted(VarToStr(clDSSel->FieldValue(QStringLiteral("DSUN_CD_OUT")))));
      const QDate birth = clDSSel->FieldValue(QStringLiteral("PRS_DT_BITH")).toDate();
      const QDate csBeg = clDSSel->FieldValue(QStringLiteral("PRSCS_DT_BEG")).toDate();
      const QVariant csEndV = clDSSel->FieldValue(QStringLiteral("PRSCS_DT_END"));
      // Both ages are taken at admission, in every mode. The age filter in mode 1 uses the end
      // date, so for a patient whose birthday falls within the stay the column can show one year
      // less than the filter saw. An invalid date leaves both columns empty.
      if (birth.isValid() && csBeg.isValid()) {
        clDSSel->FieldByName(QStringLiteral("PRS_AGE"))->SetValue(AgeValue(FullYears(TBirthDate(birth), csBeg)));
        clDSSel->FieldByName(QStringLiteral("PRS_AGE_EXT"))->SetValue(AgeValue(YearsMonthsBetween(TBirthDate(birth), csBeg)));
      }
      // Person is loaded from the current row and GetDescrText then describes what was loaded, so
      // the order matters. A row that cannot be loaded ends the whole report by way of the
      // handler.
      if (!Person->AssignFromDataSet(clDSSel, QDate::currentDate())) throw Exception(Person->LastError());
      QString descr;
      Person->GetDescrText(false, descr);
      clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(descr.left(240));
      if (gDtMdAddr)
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_PLC"))
            ->SetValue(gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true).left(240));
      // Bed days by the flags of the course's service group.
      const bool hasEnd = !csEndV.isNull() && csEndV.toDate().isValid();
      // Nights between start and end: from the 3rd to the 10th gives 7, a same-day course 0. The
      // branches below turn it into days.
      const qint64 span = hasEnd ? csBeg.daysTo(csEndV.toDate()) : 0;
      QVariant dayCnt, dayCntCalc;
      // Groups with this flag count the day rows entered for the course; DAY_CNT_CALC then holds
      // the days by the calendar for comparison, if the course has ended. In all other branches
      // DAY_CNT_CALC stays empty.
      if (VarToIntDef(clDSSel->FieldValue(QStringLiteral("USLGRP_PRSCS_DT_SEL")), 0) == 1) {
        dayCnt = VarToIntDef(hspColumn(*IBqryTmpDet, dayRowsSql, {{QStringLiteral("ID"), csId}}).value(0), 0);
        if (hasEnd) dayCntCalc = int(span + 1);
      } else if (!hasEnd) {
        // An open course has no span yet, so it gets 0 days. This branch must come before the two
        // that use span.
        dayCnt = 0;
      } else if (VarToIntDef(clDSSel->FieldValue(QStringLiteral("USLGRP_FIRST_LAST_ONE_DAY")), 0) == 1) {
        // Admission and discharge day together count as one: the 3rd to the 10th gives 7. A
        // same-day course would come to 0 and is raised to 1.
        dayCnt = span == 0 ? 1 : int(span);
      } else {
        // Both end days count, so the 3rd to the 10th gives 8. A course without a service group
        // lands here as well, since its missing flags read as 0.
        dayCnt = int(span + 1);
      }
      // Replaces the stored PRSCS_DAY_CNT that the SELECT put into this column, so the list and
      // the bed day filter below both work with the computed value.
      clDSSel->FieldByName(QStringLiteral("DAY_CNT"))->SetValue(dayCnt);
      clDSSel->FieldByName(QStringLiteral("DAY_CNT_CALC"))->SetValue(dayCntCalc);
      QStringList opers;
      for (const QVariant& v : hspColumn(*IBqryTmpDet, operSql, {{QStringLiteral("ID"), csId}})) opers << VarToStr(v);
      clDSSel->FieldByName(QStringLiteral("OPER_CD_SET"))->SetValue(opers.join(QStringLiteral(", ")).left(64));
      // When the course names a person in PRS_ID_PAR, the region and insurer shown are from that
      // person's policy, even if they are empty. Row values are overwritten only now, after the
      // SQL has filtered on both policies.
      if (!clDSSel->FieldValue(QStringLiteral("PRS_ID_PAR")).isNull()) {
        clDSSel->FieldByName(QStringLiteral("RGN_CD"))->SetValue(clDSSel->FieldValue(QStringLiteral("RGN_CD_PAR")));
        clDSSel->FieldByName(QStringLiteral("INSC_NAME"))->SetValue(clDSSel->FieldValue(QStringLiteral("INSC_NAME_PAR")));
      }
      clDSSel->Post();
    }
    // Bed days are known only after the loop above, so this filter cannot be part of the SQL. Both
    // limits are included: 5 to 10 keeps 5 and 10.
    if (prm.IsPrmPrsCsDayCntChecked) {
      clDSSel->First();
      while (!clDSSel->Eof()) {
        const int n = int(VarToIntDef(clDSSel->FieldValue(QStringLiteral("DAY_CNT")), 0));
        // Delete() already puts the cursor on the following row, so Next() is called only for a
        // row that is kept; calling it in both cases would skip a row after each deletion.
        if (n < int(prm.PrsCsDayCntBeg) || n > int(prm.PrsCsDayCntEnd))
          clDSSel->Delete();
        else
          clDSSel->Next();
      }
    }
    clDSSel->First();
    indic->StepIt();
    const QString notSet = QStringLiteral("Не задано");
    const QString ds = prm.IsPrmDSBegDSEndChecked ? QStringLiteral("%1 - %2").arg(DgnsCdDotted(prm.DSUnCdBeg.Get()),
                                                                                 DgnsCdDotted(prm.DSUnCdEnd.Get()))
                                                  : notSet;
    // The text for an unset filter names the default, matching the value 1 bound as :DSTP above.
    const QString dsTp = prm.IsPrmDSTpChecked ? hspDescr(AppProc, 7, QString::number(prm.DSTpId))
                                              : QStringLiteral("Не задано (по умолчанию: Основной)");
    const QString tpp = prm.IsPrmTpPayChecked ? hspDescr(AppProc, 44, prm.TppIdSet.Get()) : notSet;
    const QString podr = prm.IsPrmPodrChecked ? hspDescr(AppProc, 24, prm.PodrIdSet.Get()) : notSet;
    const QString rgn = prm.IsPrmRgnChecked ? hspDescr(AppProc, 36, prm.RgnCdSet.Get()) : notSet;
    const QString age =
        prm.IsPrsAgeChecked ? QStringLiteral("%1 - %2 года/лет").arg(prm.PrsAgeBeg).arg(prm.PrsAgeEnd) : notSet;
    const QString days = prm.IsPrmPrsCsDayCntChecked
                             ? QStringLiteral("%1 - %2").arg(prm.PrsCsDayCntBeg).arg(prm.PrsCsDayCntEnd)
                             : notSet;
    RepTitle = QStringLiteral("Список пациентов за период: (%1 - %2)").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    // The eight values are replaced in one pass, so filter descriptions that contain percent signs
    // are inserted unchanged.
    RepPrmDescr = QStringLiteral("Диагноз: %1; Вид диагноза: %2; Вид оплаты: %3; Подразделение: %4; Регион: %5; "
                                 "Возраст: %6; Вид выборки: %7; Колич койко/дней: %8")
                      .arg(ds, dsTp, tpp, podr, rgn, age,
                           mode == 1 ? QStringLiteral("По дате окончания курса") : QStringLiteral("По дате начала курса"),
                           days);
    indic->StepIt();
    return clDSSel;
  } catch (const std::exception& e) {
    // Passes on the original message with the patient code added. There is no dataset to give back
    // after this, and the indicator is released by its unique_ptr on this path as on the normal
    // one.
    BuilderFailed(Exception(QStringLiteral("%1 (PrsId = %2)").arg(ExceptionMessage(e)).arg(prsCd)));
    return nullptr;
  }
}

// Works with two statements that share the same tables and filters. The first gives the groups
// with their names, the second the distinct patients per group and DSCH_CD; they are matched in
// memory by a key and written to a table built by hand.
TClientDataSet* TDtMdBrindle::OpenPrsSlMdExmDgnsCntDS(const TReportPrm& prm) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    QString frag, join;
    // The contract is joined from outside, so setting this filter also drops examinations that
    // have no contract at all.
    const QString cntrctTp = hspIdSet(prm.IsPrmCntrctTpChecked, prm.CntrctTpIdSet.Get());
    if (!cntrctTp.isEmpty()) frag += QStringLiteral(" AND (Cntrct.CNTRCTTP_ID IN (%1))").arg(cntrctTp);
    const QString mdExmTp = hspIdSet(prm.IsPrmMdExmTpChecked, prm.MdExmTpIdSet.Get());
    if (!mdExmTp.isEmpty()) frag += QStringLiteral(" AND (PrsSlMdExmTp.MDEXMTP_ID IN (%1))").arg(mdExmTp);
    if (prm.IsWorkEnvExists)
      frag += QStringLiteral(" AND ((PrsSl.FCTHRMSET_ID IS NOT NULL) OR (PrsSl.WRKKNDSET_ID IS NOT NULL))");
    const QString rgnTp = hspIdSet(prm.IsPrmRgnTpChecked, prm.RgnTpIdSet.Get());
    // The insurance tables are joined only when the region filter is set; otherwise a patient
    // without insurance would be lost through the inner joins. The policy must cover the end date
    // of the examination, with an empty PRSINS_DT_END counting as still valid. Several matching
    // policies multiply the rows, which DISTINCT in both statements folds again.
    if (!rgnTp.isEmpty()) {
      join = QStringLiteral(
          " INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = PrsSl.PRS_CD) INNER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = "
          "PrsIns.INSC_CD) INNER JOIN REGION Rgn ON (Rgn.RGN_CD = InsCmp.RGN_CD)");
      frag += QStringLiteral(" AND (((PrsSl.PRSSL_DT_END BETWEEN PrsIns.PRSINS_DT_BEG AND PrsIns.PRSINS_DT_END) OR "
                             "((PrsIns.PRSINS_DT_BEG <= PrsSl.PRSSL_DT_END) AND (PrsIns.PRSINS_DT_END IS NULL))) AND "
                             "(Rgn.RGNTP_CD IN (%1)))")
                  .arg(rgnTp);
    }
    const QString accTp = hspIdSet(prm.PrmOssidAccTpSetChecked, prm.OssidAccTpIdSet.Get());
    if (!accTp.isEmpty()) frag += QStringLiteral(" AND (PrsSl.OSSIDACCTP_ID IN (%1))").arg(accTp);
    // %1 to %3 take joins that are needed for names alone, %4 the region join and %5 the
    // conditions. Both statements are made from this text, so a new filter belongs in frag or
    // join, where it reaches both; otherwise the counts would no longer fit the groups.
    const QString from = QStringLiteral(
        " FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID)%1 "
        "LEFT OUTER JOIN GET_PRSSL_CNTRCT(PrsSl.PRSSL_ID) PrsSlCntrct ON (PrsSlCntrct.PRSSL_ID_OUT = PrsSl.PRSSL_ID) "
        "LEFT OUTER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsSlCntrct.CNTRCTANNX_ID) LEFT OUTER "
        "JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID)%2 INNER JOIN VISITUSL VisUsl ON "
        "(VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)%3%4 WHERE "
        "(PrsSl.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND)%5");
    const QString grpSql =
        QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, %1, "
                       "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                       "Job.JOB_NAME, VisDS.DSUN_CD, Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN")
            .arg(hspCntrctTpName.arg(QStringLiteral("''"))) +
        from.arg(QStringLiteral(" INNER JOIN MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID)"),
                 QStringLiteral(" LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = Cntrct.JOB_ID)"),
                 QStringLiteral(" INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = VisDS.DSUN_CD)"), join, frag);
    // DISTINCT makes a patient count once per diagnosis, DSCH_CD, examination kind and contract,
    // however many visits recorded it. The same patient with two DSCH_CD values for one diagnosis
    // counts in two columns.
    const QString cntSql = QStringLiteral("SELECT DISTINCT PrsSl.PRS_CD, VisDS.DSUN_CD, VisDS.DSCH_CD, "
                                          "PrsSlMdExmTp.MDEXMTP_ID, Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID") +
                           from.arg(QString(), QString(), QString(), join, frag);
    // The key of a group: examination kind, contract kind, contract (none
    // for kind 3), diagnosis.
    using TKey = std::tuple<QString, QString, QString, QString>;
    // Reads the four columns by name, which both statements supply, so the same function builds
    // the key on either side. NULL becomes the marker \x01 to keep it apart from an empty string.
    // For contract kind 3 the contract is replaced by the marker, so all such contracts fall into
    // one group.
    const auto keyOf = [](TDataSet& q) {
      const QVariant tp = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      const bool priv = !tp.isNull() && tp.toInt() == 3;
      const auto s = [](const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); };
      return TKey{s(q.FieldValue(QStringLiteral("MDEXMTP_ID"))), s(tp),
                  priv ? QStringLiteral("\x01") : s(q.FieldValue(QStringLiteral("CNTRCT_ID"))),
                  s(q.FieldValue(QStringLiteral("DSUN_CD")))};
    };
    // Values holds the descriptive columns in the order of kFields; Cnt holds the counters for
    // CNT_1 to CNT_4.
    struct TRow {
      std::vector<QVariant> Values;
      int Cnt[4] = {0, 0, 0, 0};
    };
    // The order here is shared by row.Values and by types below, and the loops run to 9. A new
    // field has to be added in all three places and in both loop limits.
    static const char* const kFields[] = {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "CNTRCTTP_NAME", "CNTRCT_ID",
                                          "CNTRCT_DESCR", "DSUN_CD", "DS_CD_JOIN", "DS_NAME_JOIN"};
    std::map<TKey, TRow> rows;
    // Keeps the groups in the order the query gave them; the map orders its keys as text, where
    // "10" comes before "9".
    std::vector<TKey> order;
    const std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("DTBEG"), dtBeg},
                                                          {QStringLiteral("DTEND"), dtEnd}};
    SqlText = grpSql;
    IBqryTmp->Close();
    IBqryTmp->SetSQL(grpSql);
    hspBind(*IBqryTmp, grpSql, binds);
    IBqryTmp->Open();
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      const TKey key = keyOf(*IBqryTmp);
      // Several rows can share a key, for instance different contracts of kind 3. The first one
      // supplies the names.
      if (rows.count(key)) continue;
      const QVariant tp = IBqryTmp->FieldValue(QStringLiteral("CNTRCTTP_ID"));
      const bool priv = !tp.isNull() && tp.toInt() == 3;
      QVariant cntrct, descr;
      // A group of kind 3 spans many contracts, so its contract id and description stay empty. The
      // others are cut to 480 characters, the size of CNTRCT_DESCR below.
      if (!priv) {
        cntrct = IBqryTmp->FieldValue(QStringLiteral("CNTRCT_ID"));
        descr = QStringLiteral("%1 с: %2 по: %3 %4")
                    .arg(VarToStr(IBqryTmp->FieldValue(QStringLiteral("CNTRCT_NMB_REG"))),
                         DateToStr(IBqryTmp->FieldValue(QStringLiteral("CNTRCT_DT_BEG")).toDate()),
                         DateToStr(IBqryTmp->FieldValue(QStringLiteral("CNTRCT_DT_END")).toDate()),
                         VarToStr(IBqryTmp->FieldValue(QStringLiteral("JOB_NAME"))))
                    .left(480);
      }
      TRow row;
      row.Values = {IBqryTmp->FieldValue(QStringLiteral("MDEXMTP_ID")), IBqryTmp->FieldValue(QStringLiteral("MDEXMTP_NAME")),
                    tp, IBqryTmp->FieldValue(QStringLiteral("CNTRCTTP_NAME")), cntrct, descr,
                    IBqryTmp->FieldValue(QStringLiteral("DSUN_CD")), IBqryTmp->FieldValue(QStringLiteral("DS_CD_JOIN")),
                    IBqryTmp->FieldValue(QStringLiteral("DS_NAME_JOIN"))};
      rows.emplace(key, std::move(row));
      order.push_back(key);
    }
    IBqryTmp->Close();
    IBqryTmp->SetSQL(cntSql);
    hspBind(*IBqryTmp, cntSql, binds);
    IBqryTmp->Open();
    for (; !IBqryTmp->Eof(); IBqryTmp->Next()) {
      const auto it = rows.find(keyOf(*IBqryTmp));
      // The group statement has inner joins to the name tables that the count statement lacks, so
      // a patient row may have no group; it is then left out.
      if (it == rows.end()) continue;
      const QVariant ch = IBqryTmp->FieldValue(QStringLiteral("DSCH_CD"));
      // Values 1 to 3 go to the counter of the same number, anything else to the fourth: 2 raises
      // Cnt[1], shown as CNT_2, while NULL, 0 or 7 raise Cnt[3], shown as CNT_4.
      const int c = ch.isNull() ? 0 : ch.toInt();
      ++it->second.Cnt[c >= 1 && c <= 3 ? c - 1 : 3];
    }
    IBqryTmp->Close();
    indic.StepIt();
    BrindleClearTable(*clDSSel);
    // Field types and sizes in the order of kFields; a size of 0 goes with the numeric types.
    const std::pair<TFieldType, int> types[] = {{ftSmallint, 0}, {ftString, 48}, {ftSmallint, 0},  {ftString, 40},
                                                {ftInteger, 0},  {ftString, 480}, {ftString, 7},  {ftString, 400},
                                                {ftString, 400}};
    for (int i = 0; i < 9; ++i) clDSSel->FieldDefs.Add(QLatin1String(kFields[i]), types[i].first, types[i].second);
    for (int i = 1; i <= 4; ++i) clDSSel->FieldDefs.Add(QStringLiteral("CNT_%1").arg(i), ftInteger, 0);
    clDSSel->CreateDataSet();
    clDSSel->SetLogChanges(false);
    for (const TKey& key : order) {
      const TRow& row = rows.at(key);
      clDSSel->Append();
      for (int i = 0; i < 9; ++i) clDSSel->FieldByName(QLatin1String(kFields[i]))->SetValue(row.Values[size_t(i)]);
      // A counter of zero is written as an empty value, so the report shows a blank there and not
      // 0.
      for (int i = 0; i < 4; ++i)
        clDSSel->FieldByName(QStringLiteral("CNT_%1").arg(i + 1))->SetValue(row.Cnt[i] ? QVariant(row.Cnt[i]) : QVariant());
      clDSSel->Post();
    }
    // Sorts by the numeric ids and then the diagnosis code. Groups of kind 3 have no CNTRCT_ID, so
    // they are ordered by diagnosis alone within their kind.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;DSUN_CD"));
    clDSSel->First();
    RepTitle = QStringLiteral("Заболевания, выявленные во время комплексного обследования за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    // Tells three cases apart for the parameter line: filter off, filter on with "-1" for all, and
    // a real selection. The first two lead to the same rows, since hspIdSet gives no condition for
    // either.
    const auto part = [&](bool checked, const QString& ids, quint8 kind) {
      if (!checked) return QStringLiteral("Не задано");
      if (ids.trimmed() == u"-1") return QStringLiteral("Все");
      return hspDescr(AppProc, kind, ids);
    };
    // A carriage return put after each part as %2, so every parameter stands on its own line.
    const QString cr(QChar(13));
    RepPrmDescr = QStringLiteral("Вид договора: %1;%2Вид обследования: %3;%2Условия труда: %4;%2Вид региона: %5;%2"
                                 "Вид счета: %6;%2Вид диагноза: Все")
                      .arg(part(prm.IsPrmCntrctTpChecked, prm.CntrctTpIdSet.Get(), 2), cr,
                           part(prm.IsPrmMdExmTpChecked, prm.MdExmTpIdSet.Get(), 21),
                           prm.IsWorkEnvExists ? QStringLiteral("Указаны") : QStringLiteral("Не задано"),
                           part(prm.IsPrmRgnTpChecked, prm.RgnTpIdSet.Get(), 37),
                           part(prm.PrmOssidAccTpSetChecked, prm.OssidAccTpIdSet.Get(), 34));
    indic.StepIt();
  });
}

// Lists who received which service, from which medical staff set and under which contract, for
// examinations that ended in the period.
TClientDataSet* TDtMdBrindle::OpenMdExmUslLstDS(bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet,
                                                const QDate& dtBeg, const QDate& dtEnd, bool isPrmDoctChecked,
                                                const QString& doctIdSet, int edctnTpId, bool isPrmCntrctTpChecked,
                                                int cntrctTpId) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    QString cond;
    std::vector<std::pair<QString, QVariant>> binds{{QStringLiteral("DTBEG"), dtBeg}, {QStringLiteral("DTEND"), dtEnd}};
    const QString mdExmTp = hspIdSet(isPrmMdExmTpChecked, mdExmTpIdSet);
    if (!mdExmTp.isEmpty()) cond += QStringLiteral(" AND (PrsSlMdExmTp.MDEXMTP_ID IN (%1))").arg(mdExmTp);
    // The education type is tested whenever the doctor filter is on, even if the doctor list is
    // "-1". With the filter off edctnTpId has no effect, and slots 120 and 121 then select the
    // same rows.
    if (isPrmDoctChecked) {
      cond += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID = :EDCTN)");
      binds.push_back({QStringLiteral("EDCTN"), edctnTpId});
      const QString docts = hspIdSet(true, doctIdSet);
      if (!docts.isEmpty()) cond += QStringLiteral(" AND (DoctSpc.DOCT_ID IN (%1))").arg(docts);
    }
    // A single kind and not a list, with -1 standing for any. Being an int, it goes straight into
    // the text and needs no parameter.
    if (isPrmCntrctTpChecked && cntrctTpId != -1) cond += QStringLiteral(" AND (Cntrct.CNTRCTTP_ID = %1)").arg(cntrctTpId);
    // DISTINCT is needed because the joins to the staff set members and social status records
    // repeat a service: two doctors in one set would list it twice. The conditions on PrsScSt
    // stand in the WHERE clause, so a patient is listed only with a status record that began
    // before the examination and had not ended by its start. The contract is taken from the annex
    // stored on PrsSl itself, not from GET_PRSSL_CNTRCT as in the report on diseases.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, Usl.USL_CD, Usl.USL_NAME, MdPrsSet.MDPRSSET_ID, "
            "MdPrsSet.MDPRSSET_DESCR, PrsSl.PRSSL_ID, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
            "H.PRS_SEX, Prs.PRS_DT_BITH, MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, %1, Cntrct.CNTRCT_ID, "
            "Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, Job.JOB_NAME FROM PERSSLUCH PrsSl LEFT "
            "OUTER JOIN PERSSLUCHMDEXMTP PrsSlMdExmTp ON (PrsSlMdExmTp.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN "
            "MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD "
            "= PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) H ON (1 = 1) LEFT OUTER "
            "JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = "
            "VisUsl.USL_CD) LEFT OUTER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN "
            "MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) LEFT OUTER JOIN MEDPERSSETITM "
            "MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = MdPrsSet.MDPRSSET_ID) LEFT OUTER JOIN DOCTSPEC DoctSpc ON "
            "(DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = "
            "DoctSpc.MDSPC_ID) LEFT OUTER JOIN PERSSOCST PrsScSt ON (PrsScSt.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
            "CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsSl.CNTRCTANNX_ID) LEFT OUTER JOIN CONTRACT "
            "Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = "
            "Cntrct.JOB_ID) WHERE (PrsSl.PRSSL_DT_END BETWEEN :DTBEG AND :DTEND)%2 AND (PrsScSt.PRSSCST_DT_BEG < "
            "PrsSl.PRSSL_DT_BEG) AND ((PrsScSt.PRSSCST_DT_END >= PrsSl.PRSSL_DT_BEG) OR (PrsScSt.PRSSCST_DT_END IS "
            "NULL)) ORDER BY PrsSlMdExmTp.MDEXMTP_ID, Cntrct.CNTRCTTP_ID, Cntrct.CNTRCT_ID, Usl.USL_CD, "
            "MdPrsSet.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
            .arg(hspCntrctTpName.arg(QStringLiteral("NULL")), cond);
    OpenSelBound(sql, [&](TIBQuery& q) { hspBind(q, sql, binds); }, &indic);
    clDSSel->First();
    RepTitle = QStringLiteral("Список услуг по медобследованию за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// Fills the table entries of the reports in this module. The parameters are read inside the
// lambdas, that is when a report is run and not when it is registered, so each run works with the
// current filter values.
void RegisterBrindleHspSlots(TBrindleRepSlotTable& table) {
  table[35] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsCsPrsCntPodrDS(p.PodrId, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  table[55] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    const TReportPrm& p = o.ReportPrm();
    return o.DtMdBrindle()->OpenPrsCsPodrCntDS(p.PodrId, PrmToDate(p.DtBeg), PrmToDate(p.DtEnd));
  });
  // Two reports share one method: 94 asks for the first-day deaths, 93 for all admissions. The
  // slot number is captured by value, because the loop variable is gone by the time the lambda
  // runs.
  for (int slot : {93, 94})
    table[slot] = TBrindleIntfObj::BuilderSlot([slot](TBrindleIntfObj& o) {
      const TReportPrm& p = o.ReportPrm();
      return o.DtMdBrindle()->OpenPrsCsLstDS(PrmToDate(p.DtBeg), PrmToDate(p.DtEnd), slot == 94);
    });
  // Takes the single date Dt; DtBeg and DtEnd are not looked at by this report.
  table[95] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsCsLstExistsDS(PrmToDate(o.ReportPrm().Dt)); });
  table[33] =
      TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPersLstPodrDS(o.ReportPrm()); });
  table[112] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& o) { return o.DtMdBrindle()->OpenPrsSlMdExmDgnsCntDS(o.ReportPrm()); });
  // The slots differ only in the education type passed on, 1 for 120 and 2 for 121; all other
  // arguments come from the same parameters.
  for (int slot : {120, 121})
    table[slot] = TBrindleIntfObj::BuilderSlot([slot](TBrindleIntfObj& o) {
      const TReportPrm& p = o.ReportPrm();
      return o.DtMdBrindle()->OpenMdExmUslLstDS(p.IsPrmMdExmTpChecked, p.MdExmTpIdSet.Get(), PrmToDate(p.DtBeg),
                                                PrmToDate(p.DtEnd), p.IsPrmDoctChecked, p.DoctIdSet.Get(),
                                                slot == 120 ? 1 : 2, p.IsPrmCntrctTpChecked, p.CntrctTpId);
    });
}
