/*
 * Fills the result tables for the questionnaires of examination cases: the answers of one case, a
 * form with the choices to mark, the results of one case, and counts of cases over a period. The
 * reports on one case share a helper that binds the case number and opens the query, then copy the
 * rows and look up the names. The period count makes two passes with one grouping key: the first
 * collects the groups and their texts, the second counts cases into them. The reports read through
 * the shared IBqryRead1, so a build must finish with one result before it opens the next.
 */
#include "RepPrsSlAnsw.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepPrsSlCase.h"
#include "VarUtils.h"

#include <map>
#include <vector>

namespace {
// Calls the lookup method passed as a member pointer, so one helper serves questions, question
// groups and indications. Without the lookup module the name is empty and the row is still
// printed.
QString prsSlAnswName(void (TDtMdLookup::*get)(const QVariant&, QString&), const QVariant& id) {
  QString name;
  if (gDtMdLookup) (gDtMdLookup->*get)(id, name);
  return name;
}

// The statement must contain the parameter :PRSSL_ID. It returns the same query object, open on
// its first row, and the caller has to close it.
TIBQuery& prsSlAnswOpen(TIBQuery& q, const QString& sql, int prsSlId) {
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
  q.Open();
  return q;
}
}  // namespace

// ------------------------------------------------------ one case

TRepPrsSlAnsw::TRepPrsSlAnsw(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId)
    : TRepBase(repFileName, dtMdObj), PrsSlId(prsSlId) {}

// Null is tested first, because toInt() would turn a missing answer into 0 and print it as "Нет".
// Codes outside 0 to 2 give an empty text.
QString TRepPrsSlAnsw::AnswName(const QVariant& answId) {
  if (VarIsClear(answId)) return QString();
  switch (answId.toInt()) {
    case 0: return QStringLiteral("Нет");
    case 1: return QStringLiteral("Да");
    case 2: return QStringLiteral("Не знаю");
    default: return QString();
  }
}

// Builds one row per stored answer of the case. The statement has no ORDER BY, so the index on
// QSTN_ID set at the end gives the order of printing. On an exception the error goes to
// BuildFailed and the caller gets null instead of a table.
TDataSet* TRepPrsSlAnsw::BuildDataSet() {
  try {
    BrindleDefine(*clDSSel, {{"QSTN_ID", ftSmallint, 0}, {"QSTN_NAME", ftString, 320}, {"ANSW_NAME", ftString, 40},
                         {"DSUN_CD", ftString, 8}, {"PRSSLANSW_NOTES", ftString, 64}},
                  QString());
    SqlText = QStringLiteral("SELECT QSTN_ID, ANSW_ID, DSUN_CD, PRSSLANSW_NOTES FROM PERSSLUCHANSW WHERE PRSSL_ID = "
                             ":PRSSL_ID");
    TIBQuery& q = prsSlAnswOpen(*DtMdQry->IBqryRead1(), SqlText, PrsSlId);
    for (; !q.Eof(); q.Next()) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q, {"QSTN_ID", "DSUN_CD", "PRSSLANSW_NOTES"});
      BrindleSet(*clDSSel, "QSTN_NAME", prsSlAnswName(&TDtMdLookup::GetQstnName, q.FieldValue(QStringLiteral("QSTN_ID"))));
      BrindleSet(*clDSSel, "ANSW_NAME", AnswName(q.FieldValue(QStringLiteral("ANSW_ID"))));
      clDSSel->Post();
    }
    q.Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("QSTN_ID"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlAnsw::GetRepTitle(QString& title) { title = QStringLiteral("Форма анкеты"); }

// Uses the second read query, so the text of the case can be fetched without disturbing
// IBqryRead1, which BuildDataSet works with.
void TRepPrsSlAnsw::GetRepPrmDescr(QString& descr) { descr = RepPrsSlCaseBlock(*DtMdQry->IBqryRead2(), PrsSlId); }

// The narrower range must be tested first, since 10 to 12 also lie within 1 to 40. Question 11
// offers three choices, question 5 two, and question 41 an empty text.
QString TRepPrsSlAnswEmpty::Choices(int qstnId) {
  if (qstnId >= 10 && qstnId <= 12) return QStringLiteral("Нет / Да / Не знаю");
  if (qstnId >= 1 && qstnId <= 40) return QStringLiteral("Нет / Да");
  return QString();
}

// Prints the choices in place of the answers given. The questions still come from the answer rows
// stored for the case, so a case without such rows gives an empty table.
TDataSet* TRepPrsSlAnswEmpty::BuildDataSet() {
  try {
    BrindleDefine(*clDSSel, {{"QSTN_ID", ftSmallint, 0}, {"QSTN_NAME", ftString, 320}, {"ANSW_NAME", ftString, 40}},
                  QString());
    SqlText = QStringLiteral("SELECT QSTN_ID FROM PERSSLUCHANSW WHERE PRSSL_ID = :PRSSL_ID");
    TIBQuery& q = prsSlAnswOpen(*DtMdQry->IBqryRead1(), SqlText, PrsSlId);
    for (; !q.Eof(); q.Next()) {
      const QVariant id = q.FieldValue(QStringLiteral("QSTN_ID"));
      clDSSel->Append();
      BrindleSet(*clDSSel, "QSTN_ID", id);
      BrindleSet(*clDSSel, "QSTN_NAME", prsSlAnswName(&TDtMdLookup::GetQstnName, id));
      // A null question id becomes 0, which lies outside both ranges of Choices and so gives an
      // empty text.
      BrindleSet(*clDSSel, "ANSW_NAME", Choices(VarToIntDef(id, 0)));
      clDSSel->Post();
    }
    q.Close();
    clDSSel->SetIndexFieldNames(QStringLiteral("QSTN_ID"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// Builds one row per stored result of the case, ordered by question group, with the names of the
// group and the indication looked up row by row.
TDataSet* TRepPrsSlAnswRslt::BuildDataSet() {
  try {
    BrindleDefine(*clDSSel, {{"QSTNGRP_ID", ftSmallint, 0}, {"QSTNGRP_NAME", ftString, 120},
                         {"PRSSLANSWRSLT_DS_SET", ftString, 80}, {"DSUN_CD", ftString, 7}, {"INDCEXM_ID", ftSmallint, 0},
                         {"INDCEXM_NAME", ftString, 80}, {"PRSSLANSWRSLT_NOTES", ftString, 64}},
                  QString());
    // With a case number of -1 nothing is read, but the table is still defined and returned, so
    // the form can be printed without rows.
    if (PrsSlId != -1) {
      SqlText = QStringLiteral("SELECT QSTNGRP_ID, PRSSLANSWRSLT_DS_SET, DSUN_CD, INDCEXM_ID, PRSSLANSWRSLT_NOTES FROM "
                               "PERSSLUCHANSWRSLT WHERE PRSSL_ID = :PRSSL_ID");
      TIBQuery& q = prsSlAnswOpen(*DtMdQry->IBqryRead1(), SqlText, PrsSlId);
      for (; !q.Eof(); q.Next()) {
        clDSSel->Append();
        BrindleCopy(*clDSSel, &q, {"QSTNGRP_ID", "PRSSLANSWRSLT_DS_SET", "DSUN_CD", "INDCEXM_ID", "PRSSLANSWRSLT_NOTES"});
        BrindleSet(*clDSSel, "QSTNGRP_NAME",
                   prsSlAnswName(&TDtMdLookup::GetQstnGrpName, q.FieldValue(QStringLiteral("QSTNGRP_ID"))));
        BrindleSet(*clDSSel, "INDCEXM_NAME",
                   prsSlAnswName(&TDtMdLookup::GetIndcExmName, q.FieldValue(QStringLiteral("INDCEXM_ID"))));
        clDSSel->Post();
      }
      q.Close();
    }
    clDSSel->SetIndexFieldNames(QStringLiteral("QSTNGRP_ID"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlAnswRslt::GetRepTitle(QString& title) { title = QStringLiteral("Результаты анкетирования"); }

// ------------------------------------------------------ the period counts

TRepPrsSlAnswRsltZabol::TRepPrsSlAnswRsltZabol(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                               const QDate& dtEnd, bool cntrctTpChecked, const QString& cntrctTpIdSet,
                                               bool mdExmTpChecked, const QString& mdExmTpIdSet)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), CntrctTpChecked(cntrctTpChecked),
      MdExmTpChecked(mdExmTpChecked), CntrctTpIdSet(cntrctTpIdSet), MdExmTpIdSet(mdExmTpIdSet) {}

// Differs from its base by this flag and the title. The flag is set after the base constructor has
// run, which is early enough because BuildDataSet reads it only when the report is built.
TRepPrsSlAnswRsltIndcExm::TRepPrsSlAnswRsltIndcExm(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                                   const QDate& dtEnd, bool cntrctTpChecked,
                                                   const QString& cntrctTpIdSet, bool mdExmTpChecked,
                                                   const QString& mdExmTpIdSet)
    : TRepPrsSlAnswRsltZabol(repFileName, dtMdObj, dtBeg, dtEnd, cntrctTpChecked, cntrctTpIdSet, mdExmTpChecked,
                             mdExmTpIdSet) {
  ByIndication = true;
}

// Counts the cases of the period by examination kind, contract kind, contract, and diagnosis or
// indication. The groups and their texts are collected first and the cases counted afterwards,
// because the columns needed for the texts would break the DISTINCT on cases.
TDataSet* TRepPrsSlAnswRsltZabol::BuildDataSet() {
  try {
    // This one column name steers the table, both statements, the key and the final order, so the
    // two variants of the report cannot drift apart.
    const char* item = ByIndication ? "INDCEXM_ID" : "DSUN_CD";
    {
      std::vector<TBrindleField> fields{{"MDEXMTP_ID", ftSmallint, 0}, {"MDEXMTP_NAME", ftString, 48},
                                        {"CNTRCTTP_ID", ftSmallint, 0}, {"CNTRCTTP_NAME", ftString, 40},
                                        {"CNTRCT_ID", ftInteger, 0},    {"CNTRCT_DESCR", ftString, 480}};
      if (ByIndication) {
        fields.push_back({"INDCEXM_ID", ftSmallint, 0});
        fields.push_back({"INDCEXM_NAME", ftString, 80});
      } else {
        fields.push_back({"DSUN_CD", ftString, 7});
        fields.push_back({"DS_CD_JOIN", ftString, 400});
        fields.push_back({"DS_NAME_JOIN", ftString, 400});
      }
      fields.push_back({"CNT", ftInteger, 0});
      BrindleDefine(*clDSSel, fields, QString());
    }
    // Both statements use this same condition, so the cases counted in the second pass come from
    // the same period and filters as the groups of the first.
    const QString cond = RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd) +
                         DspFilterCond(CntrctTpChecked, CntrctTpIdSet, MdExmTpChecked, MdExmTpIdSet) +
                         (ByIndication ? QStringLiteral(" AND (PrsSlAnswRslt.INDCEXM_ID IS NOT NULL)") : QString());
    const QString itemCol = QStringLiteral("PrsSlAnswRslt.") + QLatin1String(item);
    // Both passes must build the key here, or the counts would miss their groups. For contract
    // kind 3 the contract id is replaced by null, so contracts 17 and 18 of that kind fall into
    // one group, while for other kinds each contract has its own. A missing examination kind
    // becomes 0.
    const auto keyOf = [&](TDataSet& q) {
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      const bool priv = !VarIsClear(kind) && kind.toInt() == 3;
      const QVariant tp = q.FieldValue(QStringLiteral("MDEXMTP_ID"));
      return std::vector<QString>{QString::number(VarIsClear(tp) ? 0 : tp.toInt()), DspKeyText(kind),
                                  priv ? DspKeyText(QVariant()) : DspKeyText(q.FieldValue(QStringLiteral("CNTRCT_ID"))),
                                  DspKeyText(q.FieldValue(QLatin1String(item)))};
    };
    // Values holds the cells in the order of the names list further down, and Cnt is kept apart
    // because the second pass fills it.
    struct TAnswRow {
      std::vector<QVariant> Values;
      int Cnt = 0;
    };
    // The map orders its keys as text, where "10" comes before "2". That order does not reach the
    // report, since the table gets its own index at the end.
    std::map<std::vector<QString>, TAnswRow> rows;
    TIBQuery& q = *DtMdQry->IBqryRead1();
    SqlText = QStringLiteral(
                  "SELECT DISTINCT %1%2, PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, Cntrct.CNTRCTTP_ID, "
                  "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, J.JOB_NAME FROM "
                  "PERSSLUCH PrsSl%3 LEFT OUTER JOIN JOB J ON (J.JOB_ID = Cntrct.JOB_ID) INNER JOIN PERSSLUCHANSWRSLT "
                  "PrsSlAnswRslt ON (PrsSlAnswRslt.PRSSL_ID = PrsSl.PRSSL_ID)%4 WHERE (MdExmTp.MDEXMTP_ID IS NOT NULL) "
                  "AND %5")
                  .arg(itemCol,
                       ByIndication ? QString() : QStringLiteral(", Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN"), DspCaseJoins,
                       ByIndication ? QString()
                                    : QStringLiteral(" INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = PrsSlAnswRslt.DSUN_CD)"),
                       cond);
    q.Close();
    q.SetSQL(SqlText);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const std::vector<QString> key = keyOf(q);
      // Several rows can lead to one key, for example different contracts of kind 3. The first one
      // supplies the texts and the rest are skipped.
      if (rows.count(key)) continue;
      QVariant cntrct;
      QString descr;
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, descr);
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      TAnswRow& r = rows[key];
      // The order must match the names list: seven common values, then one name for an indication
      // or two texts for a diagnosis, which makes eight or nine.
      r.Values = {q.FieldValue(QStringLiteral("MDEXMTP_ID")),
                  VarToStr(q.FieldValue(QStringLiteral("MDEXMTP_NAME"))).left(48),
                  kind,
                  DspCntrctTpName(kind),
                  cntrct,
                  descr,
                  q.FieldValue(QLatin1String(item))};
      if (ByIndication)
        r.Values.push_back(prsSlAnswName(&TDtMdLookup::GetIndcExmName, q.FieldValue(QLatin1String(item))));
      else
        r.Values.insert(r.Values.end(),
                        {q.FieldValue(QStringLiteral("DS_CD_JOIN")), q.FieldValue(QStringLiteral("DS_NAME_JOIN"))});
    }
    q.Close();
    // The distinct cases of every group.
    SqlText = QStringLiteral("SELECT DISTINCT PrsSl.PRSSL_ID, %1, PrsSlMdExmTp.MDEXMTP_ID, Cntrct.CNTRCTTP_ID, "
                             "Cntrct.CNTRCT_ID FROM PERSSLUCH PrsSl%2 INNER JOIN PERSSLUCHANSWRSLT PrsSlAnswRslt ON "
                             "(PrsSlAnswRslt.PRSSL_ID = PrsSl.PRSSL_ID) WHERE %3")
                  .arg(itemCol, DspCaseJoins, cond);
    q.Close();
    q.SetSQL(SqlText);
    q.Open();
    // The case id is part of the DISTINCT, so a case with two result rows for the same diagnosis
    // under the same contract and examination kind arrives once and is counted once.
    for (; !q.Eof(); q.Next()) {
      // This statement does not demand an examination kind or join the diagnoses, so it can return
      // keys that the first pass did not collect. They are skipped with find; rows[key] would
      // create a group with empty Values, and the writing loop below would read past its end.
      const auto it = rows.find(keyOf(q));
      if (it != rows.end()) ++it->second.Cnt;
    }
    q.Close();
    std::vector<const char*> names{"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "CNTRCTTP_NAME", "CNTRCT_ID",
                                   "CNTRCT_DESCR"};
    if (ByIndication)
      names.insert(names.end(), {"INDCEXM_ID", "INDCEXM_NAME"});
    else
      names.insert(names.end(), {"DSUN_CD", "DS_CD_JOIN", "DS_NAME_JOIN"});
    for (const auto& [key, r] : rows) {
      clDSSel->Append();
      // The index runs over names, so Values must have at least as many entries.
      for (size_t i = 0; i < names.size(); ++i) BrindleSet(*clDSSel, names[i], r.Values[i]);
      // A group without counted cases gets an empty cell instead of 0.
      BrindleSet(*clDSSel, "CNT", r.Cnt ? QVariant(r.Cnt) : QVariant());
      clDSSel->Post();
    }
    // The fields are numbers up to the contract id, so the groups now follow numeric order and the
    // diagnosis or indication comes last.
    clDSSel->SetIndexFieldNames(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;") + QLatin1String(item));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlAnswRsltZabol::GetRepTitle(QString& title) {
  title = QStringLiteral("Заболевания / отклонения по результатам анкетирования за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// Replaces the inherited title, while the rows come from the inherited BuildDataSet with
// ByIndication set.
void TRepPrsSlAnswRsltIndcExm::GetRepTitle(QString& title) {
  title = QStringLiteral("Показания по результатам анкетирования за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}
