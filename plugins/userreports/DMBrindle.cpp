/*
 * Runs a report's SQL into an in-memory table, feeds the templates their variables and formats a
 * few SQL and address texts. A builder passes its body to RunBuilder or RunBuilderNoForm; the body
 * calls OpenSel, which goes through IBqryTmp into clDSSel, and the run returns that table or null.
 * All builders share these queries and this table, so a new run overwrites the former result.
 */
#include "DMBrindle.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnPerson.h"

#include <QStringList>

// The queries are made before DtMdSetDatabase and DtMdSetTransaction, which get only the module
// and can bind only what it already owns. The report links hold the pointers to clDSSel and
// clDSSelDet, so these tables are refilled, never replaced.
TDtMdBrindle::TDtMdBrindle(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBqryTmp = new TIBQuery(this);
  IBqryTmp->setObjectName(QStringLiteral("IBqryTmp"));
  IBqryTmpDet = new TIBQuery(this);
  IBqryTmpDet->setObjectName(QStringLiteral("IBqryTmpDet"));
  clDSSel = new TClientDataSet(QStringLiteral("clDSSel"), this);
  clDSSelDet = new TClientDataSet(QStringLiteral("clDSSelDet"), this);
  frxReport = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
  frxDBDSSel->SetDataSet(clDSSel);
  frxDBDSSelDet = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSelDet"));
  frxDBDSSelDet->SetDataSet(clDSSelDet);
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
  if (DtMdObj) {
    DtMdSetDatabase(this, DtMdObj->Database());
    DtMdSetTransaction(this, DtMdObj->IBTrRead());
  }
  Person = std::make_unique<TPerson>(DtMdObj);
  LPU = std::make_unique<TLPU>(DtMdObj);
}

TDtMdBrindle::~TDtMdBrindle() {
  // The handler captures this, so it is cut off before LPU, which it uses, is freed.
  frxReport->OnGetValue = nullptr;
  LPU.reset();
  Person.reset();
  if (clDSSel->Active()) clDSSel->Close();
}

// Loads on every call, so a change of gGlbVar->LpuId takes effect at once; without gGlbVar the key
// is -1.
TLPU& TDtMdBrindle::CurrentLpu() {
  LPU->SetId(gGlbVar ? gGlbVar->LpuId : -1);
  if (!LPU->Load()) throw Exception(LPU->LastError());
  return *LPU;
}

void TDtMdBrindle::frxReportGetValue(const QString& varName, QVariant& value) {
  try {
    if (varName == u"RepTitle") value = RepTitle;
    if (varName == u"PrsCrdNmb") value = PrsCrdNmb;
    if (varName == u"PrsCrdNmbExt") value = PrsCrdNmbExt;
    if (varName == u"RepPrmDescr") value = RepPrmDescr;
    if (varName == u"LPUAddrDescr") value = gGlbVar ? gGlbVar->LpuAddrDescr : QVariant();
    if (varName == u"LPUName") value = CurrentLpu().LpuName();
    if (varName == u"LPUNameSh") value = CurrentLpu().LpuNameSh();
    if (varName == u"LPUOGRN") value = gGlbVar ? gGlbVar->LpuOgrn : QVariant();
    if (varName == u"TitleDoctMain") value = CurrentLpu().LpuTitleHead();
    if (varName == u"LPUDoctMain") {
      // One load serves all three name parts.
      const TLPU& lpu = CurrentLpu();
      value = QStringLiteral("%1, %2, %3").arg(lpu.LpuHeadSurname(), lpu.LpuHeadName(), lpu.LpuHeadPatronymic());
    }
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
  }
}

void TDtMdBrindle::OrEqCondition(const QString& column, const QStringList& list, QString& text) {
  text.clear();
  for (const QString& item : list) text += QStringLiteral(" OR (%1 = '%2')").arg(column, SqlEscapeQuotes(item));
  // Cuts the leading " OR ", four characters: items x and y give "(C = 'x') OR (C = 'y')". There
  // is no outer bracket, so a caller joining this with AND must add one, and must leave the
  // condition out when it is empty.
  if (!text.isEmpty()) text.remove(0, 4);
}

TClientDataSet* TDtMdBrindle::RunBuilder(int steps, const std::function<void(TfrmIndic& indic)>& body,
                                        TBuilderText text, TIndicCancel cancel) {
  // Made outside the try block, so the form still exists while BuilderFailed runs.
  auto indic = std::make_unique<TfrmIndic>(cancel);
  try {
    indic->Start(steps, text == TBuilderText::Keep ? QString() : QStringLiteral("Подготовка отчета..."));
    body(*indic);
    // The body's outcome is not checked: a body that returns early without an exception counts as
    // success.
    return clDSSel;
  } catch (const std::exception& e) {
    BuilderFailed(e);
    return nullptr;
  }
}

TClientDataSet* TDtMdBrindle::RunBuilderNoForm(const std::function<void()>& body) {
  try {
    body();
    return clDSSel;
  } catch (const std::exception& e) {
    BuilderFailed(e);
    return nullptr;
  }
}

// clDSSel is left as it is and may hold older rows, so callers must go by the null result.
void TDtMdBrindle::BuilderFailed(const std::exception& e) {
  if (IBqryTmp->Active()) IBqryTmp->Close();
  if (IBqryTmpDet->Active()) IBqryTmpDet->Close();
  AppHandleException(nullptr, e);
}

void TDtMdBrindle::OpenSel(const QString& sql, TfrmIndic& indic) { OpenSelBound(sql, nullptr, &indic); }

void TDtMdBrindle::OpenSelBound(const QString& sql, const std::function<void(TIBQuery& query)>& bind,
                                TfrmIndic* indic) {
  SqlText = sql;
  IBqryTmp->Close();
  IBqryTmp->SetSQL(SqlText);
  // Parameters exist only once the SQL is set and must have values before Open.
  if (bind) bind(*IBqryTmp);
  IBqryTmp->Open();
  // Needs the open query's fields, and must precede the copy so that empty values are accepted in
  // clDSSel.
  ClearFieldsRequired(IBqryTmp);
  clDSSel->Close();
  clDSSel->FieldDefs.Clear();
  clDSSel->IndexDefs.Clear();
  clDSSel->SetIndexName(QString());  // a former builder's order names fields of its own
  clDSSel->SetIndexFieldNames(QString());
  clDSSel->LoadFromDataSet(IBqryTmp);
  IBqryTmp->Close();
  if (indic) indic->StepIt();
}

// The row helpers' form: a binder taking the query by pointer.
void TDtMdBrindle::OpenSel(const QString& sql, const std::function<void(TIBQuery*)>& bind, TfrmIndic& indic) {
  // An empty binder is passed on as null; wrapped in the lambda it would look set and throw when
  // called.
  OpenSelBound(sql, bind ? std::function<void(TIBQuery&)>([&bind](TIBQuery& query) { bind(&query); }) : nullptr,
               &indic);
}

// For 10 May, a row from 1 to 10 May is valid, one from 10 to 10 May is not, and one from 10 May
// without an end is. A row with an end but no begin never matches.
void PrsUchOnDateCond(const QString& alias, const QString& dateExpr, QString& text) {
  const QString a = alias, d = dateExpr;
  text = QStringLiteral("(((%1.PRSUCH_DT_BEG < %2) AND ((%1.PRSUCH_DT_END >= %2) OR (%1.PRSUCH_DT_END IS NULL))) OR "
                        "((%1.PRSUCH_DT_BEG = %2) AND ((%1.PRSUCH_DT_END > %2) OR (%1.PRSUCH_DT_END IS NULL))) OR "
                        "((%1.PRSUCH_DT_BEG IS NULL) AND (%1.PRSUCH_DT_END IS NULL)))")
             .arg(a, d);
}

namespace {
// The characters of code at the 1-based positions from..to.
QString Chars(const QString& code, int from, int to) { return code.mid(from - 1, to - from + 1); }
// "7700000100000" gives "77.000.001.000.00"; a shorter code keeps all the dots.
QString PlaceGroups(const QString& c) {
  return QStringList{Chars(c, 1, 2), Chars(c, 3, 5), Chars(c, 6, 8), Chars(c, 9, 11), Chars(c, 12, 13)}.join('.');
}
// "77000001000012300" gives "77.000.001.000.0123.00".
QString StreetGroups(const QString& c) {
  return QStringList{Chars(c, 1, 2), Chars(c, 3, 5), Chars(c, 6, 8), Chars(c, 9, 11), Chars(c, 12, 15),
                     Chars(c, 16, 17)}
      .join('.');
}
}  // namespace

// Only the first 11 characters are compared, because from position 12 the two codes are grouped
// differently. With no codes at all the text is "....".
void FormatKladrCd(const QString& placeCd, const QString& streetCd, QString& text) {
  if (streetCd.isEmpty())
    text = PlaceGroups(placeCd);
  else if (streetCd.left(11) == placeCd.left(11))
    text = StreetGroups(streetCd);
  else
    text = PlaceGroups(placeCd) + QStringLiteral(" / ") + StreetGroups(streetCd);
}
