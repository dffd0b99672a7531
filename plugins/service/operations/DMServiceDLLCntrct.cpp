// The additional realisation of paid-service contracts and the cleaning
// of the change log: each one run of the bulk skeleton (RunBulk), every
// outside value a bound parameter or an id list through CsvToIdList.
#include "DMServiceDLL.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "ConvText.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "ServiceRules.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <cmath>

namespace {
// Both helpers read the query's current row by column name, so they work only while that query is
// open. The loop below therefore copies all it needs before it closes the contract query.
QVariant cntrctVal(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->Value(); }
QString cntrctStr(TIBQuery* q, const char* field) { return q->FieldByName(QLatin1String(field))->AsString(); }

// A contract and a service of it that take part in the realisation.
struct TCntrctUsl {
  int CntrctId;
  int UslId;
};
}  // namespace

// The contracts with a patient valid on :DT and the services of the list
// they order more of than they realised: the ordered and the realised
// quantities summed each on its own, per contract and service; a contract
// without realisations realised 0.
QString CntrctRealizPairs(const QString& uslIdList) {
  // The two sums are grouped in separate subqueries because a direct join would multiply rows: 2
  // ordered items of 1 joined to 3 realisations would sum to 6 ordered. COALESCE is needed because
  // a contract without realisations yields NULL, and NULL < QTTY is not true, so the pair would
  // drop out. Ordered 5 and realised 3 gives the pair; realised 5 does not, as 5 < 5 fails.
  return QStringLiteral(
             "SELECT C.CNTRCT_ID, I.USL_ID FROM CONTRACT C "
             "INNER JOIN (SELECT A.CNTRCT_ID, CI.USL_ID, SUM(CI.CNTRCTITM_QTTY) AS QTTY FROM CONTRACTANNX A "
             "INNER JOIN CONTRACTITM CI ON (CI.CNTRCTANNX_ID = A.CNTRCTANNX_ID) WHERE (CI.USL_ID IN (%1)) "
             "GROUP BY A.CNTRCT_ID, CI.USL_ID) I ON (I.CNTRCT_ID = C.CNTRCT_ID) "
             "LEFT OUTER JOIN (SELECT R.CNTRCT_ID, R.USL_ID, SUM(R.CNTRCTCRADD_QTTY) AS QTTY FROM CONTRACTCRADD R "
             "GROUP BY R.CNTRCT_ID, R.USL_ID) R ON ((R.CNTRCT_ID = C.CNTRCT_ID) AND (R.USL_ID = I.USL_ID)) "
             "WHERE (C.PRS_ID IS NOT NULL) AND (CAST(:DT AS DATE) BETWEEN C.CNTRCT_DT_BEG AND C.CNTRCT_DT_END) "
             "AND (COALESCE(R.QTTY, 0) < I.QTTY) ORDER BY C.CNTRCT_ID, I.USL_ID")
      .arg(uslIdList);
}

// Each selected pair gets at most one new realisation of quantity 1 per run, so a shortage of 3 is
// not filled by one call. The list lines is appended to, not cleared, and receives its texts
// before the commit.
bool TDtMdServiceDLL::AddCntrctRealiz(const QString& uslIdSet, const QDate& dt, QStringList& lines) {
  return RunBulk(
      QStringLiteral("Подстановка услуг дополнительной реализации..."), false,
      [&](TBulkRun&) {
        // The check stands before the first use of the pointer and before any query, so a run
        // without globals stops with nothing read or written.
        if (!gGlbVar) throw Exception(QStringLiteral("Глобальные переменные не загружены"));
        const int lpuId = gGlbVar->LpuId;
        // The selection on the read transaction, before the write one starts.
        std::vector<TCntrctUsl> pairs;
        {
          TIBQuery* q = IBqryTmp;
          q->Close();
          // An IN list of varying length cannot be one bound parameter, so the ids go into the
          // text, and only after CsvToIdList has processed them. The date stays a parameter.
          SqlText = CntrctRealizPairs(CsvToIdList(uslIdSet));
          q->SetSQL(SqlText);
          BindSqlParams(q, {{QStringLiteral("DT"), dt}});
          // The pairs are collected in full and the cursor is closed before the inserts begin. The
          // query sums CONTRACTCRADD, the same table the loop below adds to.
          for (q->Open(); !q->Eof(); q->Next())
            pairs.push_back({q->FieldByName(QStringLiteral("CNTRCT_ID"))->AsInteger(),
                             q->FieldByName(QStringLiteral("USL_ID"))->AsInteger()});
          q->Close();
        }
        // One scope covers all pairs. The only Commit comes after the loop, so an exception at any
        // pair leaves before it.
        TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
        for (const TCntrctUsl& p : pairs) {
          // IBqryTmpW is used again by the ValueOn check below, so the contract's values are held
          // in locals and the query is closed first.
          TIBQuery* c = IBqryTmpW;
          c->Close();
          c->SetSQL(QStringLiteral(
              "SELECT C.DOCTSPC_ID, C.TPP_ID, C.CNTRCT_DT_BEG, C.CNTRCT_NMB_REG, C.PRS_ID, H.PRS_SURNAME, H.PRS_NAME, "
              "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH FROM CONTRACT C "
              "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = C.PRS_ID) "
              "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID, C.CNTRCT_DT_BEG) H ON (1 = 1) WHERE C.CNTRCT_ID = :CNTRCT_ID"));
          BindSqlParams(c, {{QStringLiteral("CNTRCT_ID"), p.CntrctId}});
          c->Open();
          const QVariant doctSpcId = cntrctVal(c, "DOCTSPC_ID");
          const QVariant tppId = cntrctVal(c, "TPP_ID");
          // This date is worked out per contract from dt and the contract's start. The duplicate
          // check, the price lookup and the insert must all use it rather than dt, or they would
          // speak of different days.
          const QDate realizDt = CntrctRealizDate(dt, c->FieldByName(QStringLiteral("CNTRCT_DT_BEG"))->AsDate());
          const QString nmbReg = cntrctStr(c, "CNTRCT_NMB_REG");
          const QString prsText =
              QStringLiteral("%1, %2 %3 %4, %5, %6")
                  .arg(c->FieldByName(QStringLiteral("PRS_ID"))->AsInteger())
                  .arg(cntrctStr(c, "PRS_SURNAME"), cntrctStr(c, "PRS_NAME"), cntrctStr(c, "PRS_PATRONYMIC"),
                       cntrctStr(c, "PRS_SEX"), DateToStr(c->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()));
          c->Close();
          const QVariant done = ValueOn(
              IBqryTmpW,
              QStringLiteral("SELECT FIRST 1 1 FROM CONTRACTCRADD WHERE (CNTRCT_ID = :CNTRCT_ID) AND (USL_ID = :USL_ID) "
                             "AND (CNTRCTCRADD_DT = :DT)"),
              {{QStringLiteral("CNTRCT_ID"), p.CntrctId}, {QStringLiteral("USL_ID"), p.UslId}, {QStringLiteral("DT"), realizDt}});
          // A realisation of the same contract, service and date already exists, so only this pair
          // is skipped. This keeps a repeated run for the same date from adding a second row.
          if (!VarIsClear(done)) continue;
          QString uslCdJoin;
          AppProcObj->GetUslCdJoin(p.UslId, uslCdJoin);
          QVariant price;
          GetUslPriceByTpp(IBqryTmpDet, p.UslId, tppId, price, lpuId, VarNull(), realizDt);
          // The price starts as null and a null after the lookup means none was found. The
          // exception ends the whole run, not just this pair, and names the service and the
          // contract.
          if (VarIsClear(price))
            throw Exception(QStringLiteral("Не найдена стоимость услуги %1 для договора № %2").arg(uslCdJoin, nmbReg));
          // The price is passed as text with two decimals and a point whatever the locale: 1250.5
          // becomes "1250.50". An unset DOCTSPC_ID is stored as NULL.
          SqlExecTmp(QStringLiteral("INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, "
                                    "CNTRCTCRADD_QTTY, DOCTSPC_ID) VALUES (:CNTRCT_ID, :DT, :USL_ID, :PRICE, 1, :DOCTSPC_ID)"),
                     {{QStringLiteral("CNTRCT_ID"), p.CntrctId},
                      {QStringLiteral("DT"), realizDt},
                      {QStringLiteral("USL_ID"), p.UslId},
                      {QStringLiteral("PRICE"), QString::number(price.toDouble(), 'f', 2)},
                      {QStringLiteral("DOCTSPC_ID"), VarIsClear(doctSpcId) ? VarNull() : doctSpcId}});
          lines << QStringLiteral("Договор № %1; Пациент: %2; Услуга: %3; Дата: %4")
                       .arg(nmbReg, prsText, uslCdJoin, DateToStr(realizDt));
        }
        scope.Commit();
      },
      TBulkErrStyle::Message);
}

bool TDtMdServiceDLL::ClearLogChange(const QString& yearSet) {
  return RunBulk(
      QStringLiteral("Чистка журнала изменений..."), true,
      [&](TBulkRun& run) {
        TStringList items;
        TextToStrings(yearSet, items, QLatin1Char(','));
        // An empty list would give a maximum of 0, so the indicator gets at least 1.
        run.Indic->SetMaxValue(items.Count() > 0 ? items.Count() : 1);
        // Every item is a year before anything is deleted.
        std::vector<int> years;
        // Conversion is a pass of its own: inside the delete loop a bad second item would be met
        // only after the first year's rows had been deleted.
        for (int i = 0; i < items.Count(); ++i) years.push_back(ConvInt(items.Strings(i)));
        for (int year : years) {
          const auto [beg, end] = LogChangeYearBounds(year);
          // The names in the condition carry a colon and the bound names do not, but they must
          // otherwise match. Each year is a statement of its own with its own bounds, so
          // "2019,2020" runs two deletes and two progress steps. No write scope is opened here,
          // unlike in AddCntrctRealiz.
          SqlExecTmp(QStringLiteral("DELETE FROM LOGCHANGE WHERE ") +
                         SqlDayPeriodCond(QStringLiteral("LGCH_DT"), QStringLiteral(":DT_BEG"),
                                          QStringLiteral(":DT_END")),
                     {{QStringLiteral("DT_BEG"), beg}, {QStringLiteral("DT_END"), end}});
          run.Indic->StepIt();
        }
      },
      TBulkErrStyle::Handler);
}
