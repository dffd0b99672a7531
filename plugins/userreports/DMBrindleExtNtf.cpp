// The emergency-notification reports of the report data module: counts by
// job or study category, by institution and by social status, and the list.
#include "DMBrindle.h"
#include "DMBrindleRows.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {

// The institution column of the chosen side: 0 detecting, 1 confirming.
QString extNtfSide(int selTpId) {
  // Only 1 picks the confirming column; any other value falls back to the detecting one. The
  // result is spliced into SQL as a column name, so the query must use the alias ExtNtf for
  // EXTRANOTIF.
  return selTpId == 1 ? QStringLiteral("ExtNtf.LPU_ID_CONF") : QStringLiteral("ExtNtf.LPU_ID_FIND");
}

// The conditions of the counts: the period, the diagnosis range (bound as
// :DsBeg, :DsEnd) and the institutions of the chosen side.
QString extNtfCountCond(bool isDs, const QDate& dtBeg, const QDate& dtEnd, bool isLpu, const QString& lpuIdSet,
                        int selTpId) {
  // Both ends of the period are included, because SQL BETWEEN is inclusive. This condition comes
  // first and is present in every case, so the optional ones can simply be appended with AND.
  QString c = QStringLiteral("(ExtNtf.EXNTF_DT BETWEEN %1 AND %2)").arg(BrindleDt(dtBeg), BrindleDt(dtEnd));
  // The two parameters exist in the SQL only when isDs is true, so extNtfBindDs must be given the
  // same flag as this function.
  if (isDs) c += QStringLiteral(" AND (ExtNtf.DSUN_CD BETWEEN :DsBeg AND :DsEnd)");
  // A set of "-1" adds no condition here, so notifications whose institution column is NULL are
  // still counted. The list report treats "-1" differently and requires the column to be filled.
  if (isLpu && lpuIdSet.trimmed() != QLatin1String("-1"))
    c += QStringLiteral(" AND (%1 IN (%2))").arg(extNtfSide(selTpId), CsvToIdList(lpuIdSet));
  return c;
}

// Returns the step that fills :DsBeg and :DsEnd once the query has its text. The capture is by
// value, so the returned function holds its own copies of the strings and stays valid after this
// call ends.
std::function<void(TIBQuery*)> extNtfBindDs(bool isDs, const QString& beg, const QString& end) {
  return [=](TIBQuery* q) {
    // Without the diagnosis filter the SQL has no such parameters, so there is nothing to look up
    // or set.
    if (!isDs) return;
    q->ParamByName(QStringLiteral("DsBeg")).SetAsString(beg.trimmed());
    q->ParamByName(QStringLiteral("DsEnd")).SetAsString(end.trimmed());
  };
}

QString extNtfSelText(int selTpId) {
  return selTpId == 0 ? QStringLiteral("ЛПУ выявления") : QStringLiteral("ЛПУ подтверждения");
}

// The common lines of the counts' description.
QStringList extNtfCountDescr(TAppProcObj& ap, bool isDs, const QString& beg, const QString& end, bool isLpu,
                             const QString& lpuIdSet, int selTpId) {
  // This text stays in the description when the institution filter is off; otherwise
  // GetFilterPrmDescr receives the variable to put its own wording there.
  QString lpu = QStringLiteral("Не задано");
  if (isLpu) ap.GetFilterPrmDescr(20, lpuIdSet, lpu);
  // The range is trimmed just as the bound values are, so the description shows what the query
  // compared. The lines are returned as a list, not joined, so that a caller can add its own
  // before joining.
  return {QStringLiteral("Диагноз: %1")
              .arg(isDs ? QStringLiteral("%1 - %2").arg(beg.trimmed(), end.trimmed()) : QStringLiteral("Не задано")),
          QStringLiteral("Выбор экстренного извещения по: %1").arg(extNtfSelText(selTpId)),
          QStringLiteral("По данным ЛПУ: %1").arg(lpu)};
}

// The literal is decoded as UTF-8, so the callers' Cyrillic titles depend on the source being
// compiled with that encoding.
QString extNtfTitle(const char* what, const QDate& dtBeg, const QDate& dtEnd) {
  return QStringLiteral("%1 за период: %2 - %3").arg(QString::fromUtf8(what), DateToStr(dtBeg), DateToStr(dtEnd));
}

}  // namespace

// Counts distinct notifications per job or study category, then makes a second pass over the
// opened rows to compose the category text. The lambda captures the arguments by reference, so it
// may be run only while this call is active.
TClientDataSet* TDtMdBrindle::OpenExtNtfCntCtgJbDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg,
                                                   const QDate& dtBeg, const QDate& dtEnd, const QString& dsUnCdEnd,
                                                   bool isPrmLPUChecked, const QString& lpuIdSet, int extNtfSelTpId) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // The outer join keeps notifications without a category, which fall into a group of NULLs.
    // C_CTGJB_DESCR is selected as an empty 240-character column only to give the loop below a
    // field to write to.
    OpenSel(QStringLiteral("SELECT Cj.CTGJB_LEV, Cj.CTGJB_CD, Cj.CTGJB_CD_JOIN, Cj.CTGJB_NAME_JOIN, COUNT(DISTINCT "
                           "ExtNtf.EXNTF_ID) AS EXNTF_CNT, CAST(NULL AS VARCHAR(240)) AS C_CTGJB_DESCR, "
                           "CAST(Cj.CTGJB_LEV AS VARCHAR(10)) AS C_CTGJB_LEV FROM EXTRANOTIF ExtNtf LEFT OUTER JOIN "
                           "CATEGJOB Cj ON (Cj.CTGJB_ID = ExtNtf.CTGJB_ID) WHERE %1 GROUP BY Cj.CTGJB_LEV, Cj.CTGJB_CD, "
                           "Cj.CTGJB_CD_JOIN, Cj.CTGJB_NAME_JOIN ORDER BY Cj.CTGJB_LEV, Cj.CTGJB_CD, Cj.CTGJB_CD_JOIN, "
                           "Cj.CTGJB_NAME_JOIN")
                .arg(extNtfCountCond(isPrmDSBegDSEndChecked, dtBeg, dtEnd, isPrmLPUChecked, lpuIdSet, extNtfSelTpId)),
            extNtfBindDs(isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd), indic);
    // Each row has to be put into edit mode before its field is set, and posted before moving on.
    // Code "2" with name "X" gives "2: X"; if just one of the two is present the colon remains, as
    // in ": X". The text is cut to the column's 240 characters.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const QString cd = BrindleText(clDSSel, "CTGJB_CD_JOIN"), name = BrindleText(clDSSel, "CTGJB_NAME_JOIN");
      // The notifications without a category keep an empty name.
      BrindleSet(*clDSSel, "C_CTGJB_DESCR",
                 cd.isEmpty() && name.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(cd, name).left(240));
      clDSSel->Post();
    }
    // The loop ends past the last row, so the cursor is put back to the start for whoever reads
    // the data set next.
    clDSSel->First();
    indic.StepIt();
    RepTitle = extNtfTitle("Количество экстренных извещений по категории работы или учебы", dtBeg, dtEnd);
    RepPrmDescr = extNtfCountDescr(*AppProc, isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd, isPrmLPUChecked, lpuIdSet,
                                   extNtfSelTpId)
                      .join(QChar(13));
    indic.StepIt();
  });
}

// Counts by institution need no second pass over the rows: the name comes straight from the join.
TClientDataSet* TDtMdBrindle::OpenExtNtfCntLPUDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg,
                                                 const QDate& dtBeg, const QDate& dtEnd, const QString& dsUnCdEnd,
                                                 bool isPrmLPUChecked, const QString& lpuIdSet, int extNtfSelTpId) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The join uses the same side column as the filter, so switching the side changes both the
    // grouping and the selection. Grouping is by name, not by id: two institutions with equal
    // names share one row, and notifications without a matching institution form a row with a NULL
    // name.
    OpenSel(QStringLiteral("SELECT L.LPU_NAME, COUNT(DISTINCT ExtNtf.EXNTF_ID) AS EXNTF_CNT FROM EXTRANOTIF ExtNtf LEFT "
                           "OUTER JOIN LPU L ON (L.LPU_ID = %1) WHERE %2 GROUP BY L.LPU_NAME ORDER BY L.LPU_NAME")
                .arg(extNtfSide(extNtfSelTpId),
                     extNtfCountCond(isPrmDSBegDSEndChecked, dtBeg, dtEnd, isPrmLPUChecked, lpuIdSet, extNtfSelTpId)),
            extNtfBindDs(isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd), indic);
    clDSSel->First();
    RepTitle = extNtfTitle("Количество экстренных извещений по ЛПУ", dtBeg, dtEnd);
    RepPrmDescr = extNtfCountDescr(*AppProc, isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd, isPrmLPUChecked, lpuIdSet,
                                   extNtfSelTpId)
                      .join(QChar(13));
    indic.StepIt();
  });
}

// Adds optional sex and age filters to the common conditions and groups by the patient's social
// status.
TClientDataSet* TDtMdBrindle::OpenExtNtfCntSocStDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg,
                                                   const QDate& dtBeg, const QDate& dtEnd, const QString& dsUnCdEnd,
                                                   bool isPrmLPUChecked, const QString& lpuIdSet, int extNtfSelTpId,
                                                   bool isPrmPrsSexChecked, const QString& prsSex, bool isPrsAgeChecked,
                                                   int prsAgeBeg, int prsAgeEnd, bool isPrmDtCalcAge,
                                                   const QDate& dtCalcAge) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    QString cond = extNtfCountCond(isPrmDSBegDSEndChecked, dtBeg, dtEnd, isPrmLPUChecked, lpuIdSet, extNtfSelTpId);
    // H is outer-joined, but this test in WHERE drops notifications for which no history row was
    // found, since NULL never equals the parameter.
    if (isPrmPrsSexChecked) cond += QStringLiteral(" AND (H.PRS_SEX = :Sex)");
    // Age is taken on the given date or, without one, on the date of each notification. Both
    // limits are included: 18 and 30 with no date give CALCVISAGE(Prs.PRS_DT_BITH,
    // ExtNtf.EXNTF_DT) BETWEEN 18 AND 30.
    if (isPrsAgeChecked)
      cond += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, %1) BETWEEN %2 AND %3)")
                  .arg(isPrmDtCalcAge ? BrindleDt(dtCalcAge) : QStringLiteral("ExtNtf.EXNTF_DT"))
                  .arg(prsAgeBeg)
                  .arg(prsAgeEnd);
    // A status starting on this day is valid, one ending on it is not, and a NULL end means it is
    // still open. A patient with two valid statuses of different names is counted under both, so
    // the rows can add up to more than the number of notifications.
    const QString end = BrindleDt(dtEnd);
    // The statuses valid on DtEnd, joined on validity: a patient without
    // one (none at all or none valid) counts under the empty name.
    OpenSel(QStringLiteral("SELECT Sc.SCST_NAME, COUNT(DISTINCT ExtNtf.EXNTF_ID) AS EXNTF_CNT FROM EXTRANOTIF ExtNtf LEFT "
                           "OUTER JOIN PERSON Prs ON (Prs.PRS_CD = ExtNtf.PRS_ID) LEFT OUTER JOIN "
                           "GET_PERSHIST(ExtNtf.PRS_ID, ExtNtf.EXNTF_DT) H ON (H.PRS_ID_OUT = ExtNtf.PRS_ID) LEFT OUTER "
                           "JOIN PERSSOCST Ps ON ((Ps.PRS_CD = ExtNtf.PRS_ID) AND (Ps.PRSSCST_DT_BEG <= %1) AND "
                           "((Ps.PRSSCST_DT_END > %1) OR (Ps.PRSSCST_DT_END IS NULL))) LEFT OUTER JOIN SOCST Sc ON "
                           "(Sc.SCST_ID = Ps.SCST_ID) WHERE %2 GROUP BY Sc.SCST_NAME ORDER BY Sc.SCST_NAME")
                .arg(end, cond),
            [&](TIBQuery* q) {
              // Builds the common binder and calls it at once on this query; the sex parameter is
              // then set under the same flag that put it into the condition.
              extNtfBindDs(isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd)(q);
              if (isPrmPrsSexChecked) q->ParamByName(QStringLiteral("Sex")).SetAsString(prsSex.trimmed());
            },
            indic);
    clDSSel->First();
    RepTitle = extNtfTitle("Количество экстренных извещений по социальному статусу", dtBeg, dtEnd);
    QStringList lines = extNtfCountDescr(*AppProc, isPrmDSBegDSEndChecked, dsUnCdBeg, dsUnCdEnd, isPrmLPUChecked,
                                         lpuIdSet, extNtfSelTpId);
    lines << QStringLiteral("Пол: %1").arg(isPrmPrsSexChecked ? prsSex.trimmed() : QStringLiteral("Не задано"));
    QString age = QStringLiteral("Не задано");
    // The date is added only when one was chosen for the age, giving for example "18 - 30"
    // followed by the date. Without it the line shows the bare range.
    if (isPrsAgeChecked) {
      age = QStringLiteral("%1 - %2").arg(prsAgeBeg).arg(prsAgeEnd);
      if (isPrmDtCalcAge) age += QStringLiteral(" на дату: %1").arg(DateToStr(dtCalcAge));
    }
    lines << QStringLiteral("Возраст: %1").arg(age);
    RepPrmDescr = lines.join(QChar(13));
    indic.StepIt();
  });
}

// Lists the notifications themselves, with no diagnosis filter. The query supplies empty text
// columns that the loop then fills row by row.
TClientDataSet* TDtMdBrindle::OpenExtNtfLstDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg,
                                              const QDate& dtEnd, int extNtfSelTpId, bool isPrmPrsSexChecked,
                                              const QString& prsSex) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    QString cond = QStringLiteral("(ExtNtf.EXNTF_DT BETWEEN %1 AND %2)").arg(BrindleDt(dtBeg), BrindleDt(dtEnd));
    // Here "-1" means that some institution must be recorded on the chosen side, so rows with NULL
    // there are left out. Any other set becomes an IN list on the same column.
    if (isPrmLPUChecked)
      cond += lpuIdSet.trimmed() == QLatin1String("-1")
                  ? QStringLiteral(" AND (%1 IS NOT NULL)").arg(extNtfSide(extNtfSelTpId))
                  : QStringLiteral(" AND (%1 IN (%2))").arg(extNtfSide(extNtfSelTpId), CsvToIdList(lpuIdSet));
    if (isPrmPrsSexChecked) cond += QStringLiteral(" AND (H.PRS_SEX = :Sex)");
    // The name and sex come from the history procedure called with the notification's date, not
    // from PERSON. There is no DISTINCT, so a notification appears once for each match of its
    // joins.
    OpenSel(QStringLiteral("SELECT ExtNtf.DSUN_CD, ExtNtf.EXNTF_DT, ExtNtf.EXNTF_NMB, Ms.MDSPC_CD_V021, ExtNtf.USLGRP_ID, "
                           "ExtNtf.INFSPCF_ID, ExtNtf.DTSRCINF_ID, ExtNtf.MEDVWTP_ID, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, "
                           "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN, CAST(NULL AS "
                           "VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS VARCHAR(48)) AS DTSRCINF_NAME, CAST(NULL AS "
                           "VARCHAR(48)) AS INFSPCF_NAME FROM EXTRANOTIF ExtNtf LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = "
                           "ExtNtf.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(ExtNtf.PRS_ID, ExtNtf.EXNTF_DT) H ON (H.PRS_ID_OUT "
                           "= ExtNtf.PRS_ID) LEFT OUTER JOIN MEDSPEC Ms ON (Ms.MDSPC_ID = ExtNtf.MDSPC_ID) LEFT OUTER JOIN "
                           "DIAGNS Ds ON (Ds.DSUN_CD = ExtNtf.DSUN_CD) WHERE %1 ORDER BY ExtNtf.DSUN_CD, H.PRS_SURNAME, "
                           "H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH")
                .arg(cond),
            [&](TIBQuery* q) {
              if (isPrmPrsSexChecked) q->ParamByName(QStringLiteral("Sex")).SetAsString(prsSex.trimmed());
            },
            indic);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // The row's own name record, described without the age.
      if (Person->AssignFromDataSet(clDSSel, Today())) {
        // Reached only if the person was read from the current row; otherwise PRS_DESCR stays
        // NULL. The text is cut to the 240 characters the column was cast to.
        QString text;
        Person->GetDescrText(false, text);
        BrindleSet(*clDSSel, "PRS_DESCR", text.left(240));
      }
      // The two code columns are turned into words here rather than by a join. NULL and codes
      // other than 1 and 2 leave the name column empty.
      const QVariant src = clDSSel->FieldByName(QStringLiteral("DTSRCINF_ID"))->Value();
      if (!VarIsNull(src) && src.toInt() == 1) BrindleSet(*clDSSel, "DTSRCINF_NAME", QStringLiteral("Самостоятельное обращение"));
      if (!VarIsNull(src) && src.toInt() == 2) BrindleSet(*clDSSel, "DTSRCINF_NAME", QStringLiteral("Активное выявление"));
      const QVariant spcf = clDSSel->FieldByName(QStringLiteral("INFSPCF_ID"))->Value();
      if (!VarIsNull(spcf) && spcf.toInt() == 1) BrindleSet(*clDSSel, "INFSPCF_NAME", QStringLiteral("Контакт с больным"));
      if (!VarIsNull(spcf) && spcf.toInt() == 2)
        BrindleSet(*clDSSel, "INFSPCF_NAME", QStringLiteral("Интеркуррентное заболевание"));
      clDSSel->Post();
    }
    clDSSel->First();
    QString lpu = QStringLiteral("Не задано");
    if (isPrmLPUChecked) AppProc->GetFilterPrmDescr(20, lpuIdSet, lpu);
    RepTitle = extNtfTitle("Список экстренных извещений", dtBeg, dtEnd);
    // These lines are built separately from the counts' description because this report takes no
    // diagnosis range and so has no line for it.
    RepPrmDescr = QStringList{QStringLiteral("Выбор экстренного извещения по: %1").arg(extNtfSelText(extNtfSelTpId)),
                              QStringLiteral("Пол: %1").arg(isPrmPrsSexChecked ? prsSex.trimmed() : QStringLiteral("Не задано")),
                              QStringLiteral("По данным ЛПУ: %1").arg(lpu)}
                      .join(QChar(13));
    indic.StepIt();
  });
}
