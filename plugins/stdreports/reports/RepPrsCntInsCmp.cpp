/*
 * Counts people per insurer, in total and by sex and age band, either insured persons on a date or
 * patients treated within a registry range. The constructor used fixes the mode in ByRegistry, and
 * title, age date and SQL follow it. BuildDataSet runs the same base statement nine times, adding
 * the condition of one column each time, and merges the results into one row per insurer through
 * INSC_ID.
 */
#include "RepPrsCntInsCmp.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "VantrelTable.h"
#include "VarUtils.h"

// Date mode: the registry range and institution are not set here, and their parameters do not
// occur in this mode's SQL.
TRepPrsCntInsCmp::TRepPrsCntInsCmp(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dt,
                                   const QString& insCmpIdSet, int tppId)
    : TRepBase(repFileName, dtMdObj), ByRegistry(false), Dt(dt), InsCmpIdSet(insCmpIdSet), TppId(tppId) {}

TRepPrsCntInsCmp::TRepPrsCntInsCmp(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg,
                                   int ossidHdIdEnd, const QString& insCmpIdSet, int tppId)
    : TRepBase(repFileName, dtMdObj),
      ByRegistry(true),
      LpuId(lpuId),
      OssidHdIdBeg(ossidHdIdBeg),
      OssidHdIdEnd(ossidHdIdEnd),
      InsCmpIdSet(insCmpIdSet),
      TppId(tppId) {}

// Ages are taken on the report date or, in registry mode, at the end of the last header's period.
// Header 202403 is passed on as 2024.03, and the end of the range returned for it is used.
QDate TRepPrsCntInsCmp::AgeDate() const {
  if (!ByRegistry) return Dt;
  QDate beg, end;
  YearMonthToDateRange(OssidHdIdEnd / 100.0, beg, end);
  return end;
}

void TRepPrsCntInsCmp::GetRepTitle(QString& title) {
  title = ByRegistry ? QStringLiteral("Сведения о численности пролеченных пациентов за период: %1 - %2")
                           .arg(VantrelHdIdText(OssidHdIdBeg), VantrelHdIdText(OssidHdIdEnd))
                     : QStringLiteral("Сведения о численности застрахованных лиц на дату: %1").arg(DateToStr(Dt));
}

// Column 0 is the total and has no condition. From 1 on, odd numbers are men and even ones women,
// and entry n - 1 gives the age band: 5 is men of 18 to 59, 6 women of 18 to 54. n must not exceed
// 8, the length of the table. A person without a recorded sex appears in the total alone, so the
// bands may add up to less.
QString TRepPrsCntInsCmp::ColumnCond(int n) {
  if (n <= 0) return QString();
  const QString sex = n % 2 ? QStringLiteral(" AND GetPrsHist.PRS_SEX = 'М'") : QStringLiteral(" AND GetPrsHist.PRS_SEX = 'Ж'");
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(:AGE_DT AS DATE))");
  static const char* const bands[] = {"BETWEEN 0 AND 4", "BETWEEN 0 AND 4", "BETWEEN 5 AND 17", "BETWEEN 5 AND 17",
                                      "BETWEEN 18 AND 59", "BETWEEN 18 AND 54", ">= 60", ">= 55"};
  return sex + QStringLiteral(" AND (%1 %2)").arg(age, QString::fromLatin1(bands[n - 1]));
}

TDataSet* TRepPrsCntInsCmp::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    StartIndic(9, QStringLiteral("Подготовка отчета..."));
    DefineSel([](TClientDataSet& ds) {
      // Insurer keys are 32-bit.
      ds.FieldDefs.Add(QStringLiteral("INSC_ID"), ftInteger);
      // Despite its name this holds the insurer's text code INSC_CDE; the numeric key INSC_CD of
      // the database goes into INSC_ID.
      ds.FieldDefs.Add(QStringLiteral("INSC_CD"), ftString, 8);
      ds.FieldDefs.Add(QStringLiteral("INSC_NAME"), ftString, 64);
      for (int n = 0; n <= 8; ++n) ds.FieldDefs.Add(QStringLiteral("CNT_%1").arg(n, 2, 10, QLatin1Char('0')), ftInteger);
    });
    clDSSel->SetIndexFieldNames(QStringLiteral("INSC_CD"));
    // The insurer filter is requested unconditionally, there being no checkbox flag here. Adding 0
    // turns the column into an expression, which keeps the database from using an index on it.
    const QString insCond = RepIdListCond(ByRegistry ? QStringLiteral(" AND (InsCmp.INSC_CD + 0 IN (%1))")
                                                     : QStringLiteral(" AND (PrsIns.INSC_CD + 0 IN (%1))"),
                                          true, InsCmpIdSet);
    // Both variants end inside WHERE, so further conditions can follow, and DISTINCT counts a
    // person once however many rows match. In date mode a person qualifies if the latest
    // registration begun by :DT has no end or ends on or after it, or if a service period has
    // begun and has no end. A registration from January to March thus counts for February but not
    // for April.
    const QString base =
        ByRegistry
            ? QStringLiteral(
                  "SELECT InsCmp.INSC_CD AS INSC_ID, InsCmp.INSC_CDE, InsCmp.INSC_NAME, COUNT(DISTINCT Ossid.PRS_CD) "
                  "AS CNT FROM REESTR Ossid INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) "
                  "INNER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = Ossid.INSC_CD) INNER JOIN "
                  "PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) "
                  "GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) WHERE (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND "
                  ":HD_END) AND (Hi.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD)")
            : QStringLiteral(
                  "SELECT PrsIns.INSC_CD AS INSC_ID, InsCmp.INSC_CDE, InsCmp.INSC_NAME, COUNT(DISTINCT Prs.PRS_CD) AS "
                  "CNT FROM PERSON Prs INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN "
                  "INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                  "CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) WHERE ((PrsIns.TPP_CD = :TPP_CD) "
                  "OR (PrsIns.TPP_CD IS NULL)) AND ") +
                  SqlOnePolicyOfKindCond("PrsIns", "1 = 1", "(P1.TPP_CD = :TPP_CD) OR (P1.TPP_CD IS NULL)") +
                  QStringLiteral(" AND ((EXISTS (SELECT 1 FROM PERSUCH U WHERE (U.PRS_CD = "
                  "Prs.PRS_CD) AND ((U.PRSUCH_DT_END IS NULL) OR (U.PRSUCH_DT_END >= :DT)) AND (U.PRSUCH_DT_BEG = "
                  "(SELECT MAX(U2.PRSUCH_DT_BEG) FROM PERSUCH U2 WHERE (U2.PRS_CD = Prs.PRS_CD) AND (U2.PRSUCH_DT_BEG "
                  "<= :DT))))) OR ((Prs.PRS_SRVCE_DT_BEG <= :DT) AND (Prs.PRS_SRVCE_DT_END IS NULL)))");
    const QString group = ByRegistry ? QStringLiteral(" GROUP BY InsCmp.INSC_CD, InsCmp.INSC_CDE, InsCmp.INSC_NAME")
                                     : QStringLiteral(" GROUP BY PrsIns.INSC_CD, InsCmp.INSC_CDE, InsCmp.INSC_NAME");
    TClientDataSet& ds = *clDSSel;
    // The total runs first and has the widest selection, so it creates the insurer rows that the
    // narrower columns then find.
    for (int n = 0; n <= 8; ++n) {
      SqlText = base + insCond + ColumnCond(n) + group;
      q.Close();
      q.SetSQL(SqlText);
      // One list serves both modes: parameters missing from the current text are skipped, such as
      // AGE_DT in column 0 or DT in registry mode.
      for (const auto& [name, value] :
           std::vector<std::pair<const char*, QVariant>>{{"TPP_CD", TppId}, {"HD_BEG", OssidHdIdBeg},
                                                         {"HD_END", OssidHdIdEnd}, {"LPU_ID", LpuId}, {"DT", Dt}, {"AGE_DT", AgeDate()}})
        if (TIBXSQLVAR* p = q.FindParam(QString::fromLatin1(name))) p->SetAsVariant(value);
      q.Open();
      const QString cnt = QStringLiteral("CNT_%1").arg(n, 2, 10, QLatin1Char('0'));
      for (q.First(); !q.Eof(); q.Next()) {
        const QVariant id = q.FieldByName(QStringLiteral("INSC_ID"))->Value();
        // An insurer already present is edited, so its earlier columns are kept; a new one also
        // gets its key, code and name.
        if (ds.Locate(QStringLiteral("INSC_ID"), id)) {
          ds.Edit();
        } else {
          ds.Append();
          ds.FieldByName(QStringLiteral("INSC_ID"))->SetValue(id);
          ds.FieldByName(QStringLiteral("INSC_CD"))->SetValue(q.FieldByName(QStringLiteral("INSC_CDE"))->Value());
          ds.FieldByName(QStringLiteral("INSC_NAME"))
              ->SetValue(q.FieldByName(QStringLiteral("INSC_NAME"))->AsString().left(64));
        }
        // Reached in edit or append state alike. An insurer nobody matches in a band returns no
        // row, so that field is not written.
        ds.FieldByName(cnt)->SetValue(q.FieldByName(QStringLiteral("CNT"))->AsInteger());
        ds.Post();
      }
      q.Close();
      frmIndic->StepIt();
    }
    ds.First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}
