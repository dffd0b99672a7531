/*
 * Stores one injection of a medicine, reads it back with the drug price valid on its day, and
 * lists a medicine's injections. It also holds OncOpenQuery, with which the service and medicine
 * models run their parameterised reads. Quantities are rounded on the way into the database, and
 * the price on the way out. The price comes from the join alone and is not written back, so insert
 * and update leave it aside.
 */
#include "UnPersSlOncUslMedInj.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// The outer join keeps an injection that has no price for its date. The second date branch is
// needed for prices without an end, since BETWEEN with a NULL bound is not true. DISTINCT merges
// only identical rows, so two different prices covering one date would return the injection twice.
const char* const cPrsSlOncInjSelect =
    "SELECT DISTINCT PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_ID, PrsSlOncUslMdInj.PRSSLONCUSLMD_ID, "
    "PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_DT, PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_INP_QTTY, "
    "PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_ALL_QTTY, PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_RED, MdPrepPr.MDPREPPR_PRICE "
    "FROM PERSSLONCUSLMEDINJ PrsSlOncUslMdInj INNER JOIN PERSSLONCUSLMED PrsSlOncUslMd ON "
    "(PrsSlOncUslMd.PRSSLONCUSLMD_ID = PrsSlOncUslMdInj.PRSSLONCUSLMD_ID) LEFT OUTER JOIN MEDPREPPRICE MdPrepPr ON "
    "(MdPrepPr.MDPREP_ID = PrsSlOncUslMd.MDPREP_ID) AND ((PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_DT BETWEEN "
    "MdPrepPr.MDPREPPR_DT_BEG AND MdPrepPr.MDPREPPR_DT_END) OR ((MdPrepPr.MDPREPPR_DT_BEG <= "
    "PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_DT) AND (MdPrepPr.MDPREPPR_DT_END IS NULL))) ";

// A quantity with its three decimals, as the column keeps it.
QVariant oncInjQtty(double v) { return QVariant(std::round(v * 1000.0) / 1000.0); }
}  // namespace

TIBQuery* OncOpenQuery(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  // The queries are shared across the connection, so this one may still hold an earlier result; it
  // is closed before the text and parameters change.
  q->Close();
  q->SetSQL(sql);
  // Parameters are bound by name after SetSQL, because they belong to the new text. Errors are not
  // caught here, so callers wrap the call in their own try.
  for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
  q->Open();
  return q;
}

TPrsSlOncUslMedInj::TPrsSlOncUslMedInj(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPrsSlOncUslMedInj::Clear(); }

void TPrsSlOncUslMedInj::Clear() {
  TObjModel::Clear();
  // The date is part of the natural key, so an object whose date was not set is looked up and
  // stored under today.
  FInjDt = Today();
  FInpQtty = FAllQtty = FPrice = 0;
  FRed = false;
}

int TPrsSlOncUslMedInj::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSLONCUSLMDINJ_ID")); }

double TPrsSlOncUslMedInj::CurrencyPrice(const QVariant& v) {
  // NULL means no price and gives 0. Otherwise the value is rounded to a whole number of
  // ten-thousandths: 12.34567 becomes 123456.7, then 123457, then 12.3457.
  if (VarIsClear(v)) return 0;
  return double(std::llround(VarToFloatDef(v, 0) * 10000.0)) / 10000.0;
}

void TPrsSlOncUslMedInj::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSSLONCUSLMEDINJ WHERE (PRSSLONCUSLMDINJ_ID = :PRSSLONCUSLMDINJ_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSLMDINJ_ID"), FId}};
}

void TPrsSlOncUslMedInj::GetUpdateSql(QString& sql) {
  // Both quantities pass through oncInjQtty: 2.34567 becomes 2345.67, is rounded to 2346 and
  // written as 2.346. The members themselves keep the unrounded value.
  sql = ParamUpdateSql(QStringLiteral("PERSSLONCUSLMEDINJ"),
                       {{QStringLiteral("PRSSLONCUSLMD_ID"), FOwnerId},
                        {QStringLiteral("PRSSLONCUSLMDINJ_DT"), FInjDt},
                        {QStringLiteral("PRSSLONCUSLMDINJ_INP_QTTY"), oncInjQtty(FInpQtty)},
                        {QStringLiteral("PRSSLONCUSLMDINJ_ALL_QTTY"), oncInjQtty(FAllQtty)},
                        {QStringLiteral("PRSSLONCUSLMDINJ_RED"), FRed ? 1 : 0},
                        {QStringLiteral("PRSSLONCUSLMDINJ_ID"), FId}},
                       QStringLiteral("PRSSLONCUSLMDINJ_ID"));
}

void TPrsSlOncUslMedInj::GetFindSql(QString& sql) {
  // Medicine and date identify an injection, so a second one on the same day is found as the
  // first, even with other quantities.
  sql = QStringLiteral("SELECT PRSSLONCUSLMDINJ_ID FROM PERSSLONCUSLMEDINJ WHERE (PRSSLONCUSLMD_ID = :PRSSLONCUSLMD_ID) "
                       "AND (PRSSLONCUSLMDINJ_DT = :PRSSLONCUSLMDINJ_DT)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSLMD_ID"), FOwnerId}, {QStringLiteral("PRSSLONCUSLMDINJ_DT"), FInjDt}};
}

void TPrsSlOncUslMedInj::GetInsertSql(QString& sql) {
  sql = QStringLiteral(
      "INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT, "
      "PRSSLONCUSLMDINJ_INP_QTTY, PRSSLONCUSLMDINJ_ALL_QTTY, PRSSLONCUSLMDINJ_RED) VALUES (:PRSSLONCUSLMDINJ_ID, "
      ":PRSSLONCUSLMD_ID, :PRSSLONCUSLMDINJ_DT, :INP_QTTY, :ALL_QTTY, :RED)");
  // Three parameters carry shorter names than their columns, so these keys must follow the
  // placeholders in the VALUES part and not the column list.
  FSqlParams = {{QStringLiteral("PRSSLONCUSLMDINJ_ID"), FId},     {QStringLiteral("PRSSLONCUSLMD_ID"), FOwnerId},
                {QStringLiteral("PRSSLONCUSLMDINJ_DT"), FInjDt},  {QStringLiteral("INP_QTTY"), oncInjQtty(FInpQtty)},
                {QStringLiteral("ALL_QTTY"), oncInjQtty(FAllQtty)}, {QStringLiteral("RED"), FRed ? 1 : 0}};
}

bool TPrsSlOncUslMedInj::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    TIBQuery* q = OncOpenQuery(Qry()->IBqryRead1(),
                               QLatin1String(cPrsSlOncInjSelect) +
                                   QStringLiteral("WHERE PrsSlOncUslMdInj.PRSSLONCUSLMDINJ_ID = :ID"),
                               {{QStringLiteral("ID"), FId}});
    // A missing row is not an error: the load returns true and the members keep their values.
    const bool ok = q->IsEmpty() || LoadFromDataSet(q);
    q->Close();
    return ok;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsSlOncUslMedInj::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    auto has = [ds](const char* f) { return DataSetHasField(ds, QLatin1String(f)); };
    auto val = [ds](const char* f) { return ds->FieldValue(QLatin1String(f)); };
    if (has("PRSSLONCUSLMDINJ_ID")) FId = int(VarToIntDef(val("PRSSLONCUSLMDINJ_ID"), -1));
    if (has("PRSSLONCUSLMD_ID")) FOwnerId = int(VarToIntDef(val("PRSSLONCUSLMD_ID"), -1));
    // A NULL date leaves the present one, whereas a NULL quantity is read as 0.
    if (has("PRSSLONCUSLMDINJ_DT") && !VarIsClear(val("PRSSLONCUSLMDINJ_DT"))) FInjDt = val("PRSSLONCUSLMDINJ_DT").toDate();
    if (has("PRSSLONCUSLMDINJ_INP_QTTY")) FInpQtty = VarToFloatDef(val("PRSSLONCUSLMDINJ_INP_QTTY"), 0);
    if (has("PRSSLONCUSLMDINJ_ALL_QTTY")) FAllQtty = VarToFloatDef(val("PRSSLONCUSLMDINJ_ALL_QTTY"), 0);
    if (has("MDPREPPR_PRICE")) FPrice = CurrencyPrice(val("MDPREPPR_PRICE"));
    // Only a stored 1 sets the flag; NULL, 0 and other numbers read as false.
    if (has("PRSSLONCUSLMDINJ_RED")) FRed = VarToIntDef(val("PRSSLONCUSLMDINJ_RED"), 0) == 1;
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

TPrsSlOncUslMedInjLst::TPrsSlOncUslMedInjLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSlOncUslMedInj>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlOncUslMedInjLst");
  FXmlItemName = QStringLiteral("PrsSlOncUslMedInjObj");
}

bool TPrsSlOncUslMedInjLst::FillList() {
  // Clear must leave FOwnerId in place, as the next statement selects by it.
  Clear();
  return FillListFromSql(
      QStringLiteral("SELECT DISTINCT PRSSLONCUSLMDINJ_ID FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID = %1").arg(FOwnerId),
      true);
}

TDataSet* TPrsSlOncUslMedInjLst::OpenDataSet() {
  FLastError.clear();
  try {
    // IBqryRead2 and not IBqryRead1, because the medicine whose injections these are may still be
    // open on IBqryRead1.
    return OncOpenQuery(FQry->IBqryRead2(),
                        QLatin1String(cPrsSlOncInjSelect) + QStringLiteral("WHERE PrsSlOncUslMdInj.PRSSLONCUSLMD_ID = :ID"),
                        {{QStringLiteral("ID"), FOwnerId}});
  } catch (const std::exception& e) {
    // The caller gets a null dataset and finds the reason in FLastError.
    FLastError = ExceptionMessage(e);
    return nullptr;
  }
}
