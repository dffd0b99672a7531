/*
 * Finds, inserts, loads and updates visits with their services, and builds and prices the service
 * list of a case. TVisMd owns a list of TVisUsl, which in turn own their diagnoses, special cases
 * and added operations. Keys flow downward: a parent is posted first, then its FId becomes the
 * owner id that its children's SQL binds. FUpdateOnly turns off find and insert and widens the
 * service list to the whole visit. For a case, FDDPeriod must be set before AddTmplUsl picks
 * services by age, and CalcPrices comes last because it prices the items already present.
 */
#include "UnVisitMed.h"

#include "ConvText.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnModelSql.h"
#include "UnOperation.h"
#include "UnUsl.h"
#include "UnUslPrice.h"
#include "UnVisitDS.h"
#include "UnVisitUslOper.h"
#include "UnVisitUslSpcOccur.h"
#include "VarUtils.h"

#include <algorithm>
#include <cmath>

namespace {
QVariant visMedIdParam(int v) { return v == -1 ? VarNull() : QVariant(v); }

// "(COL = :COL)" with its value, or "(COL IS NULL)" for -1.
QString visMedEqOrNull(TSqlParams& params, const QString& col, int v) {
  // Nothing is added to params here, so the parameter list stays in step with the text: OPER_ID
  // with 12 gives "(OPER_ID = :OPER_ID)" and one parameter, with -1 "(OPER_ID IS NULL)" and none.
  if (v == -1) return QStringLiteral("(%1 IS NULL)").arg(col);
  params.emplace_back(col, v);
  return QStringLiteral("(%1 = :%1)").arg(col);
}

// The same condition on the column as an expression ("+ 0"), which no index
// serves: the visit's index alone then finds the row (an index on a column
// that is mostly NULL makes "IS NULL" walk the whole table).
QString visMedEqOrNullNoIndex(TSqlParams& params, const QString& col, int v) {
  if (v == -1) return QStringLiteral("((%1 + 0) IS NULL)").arg(col);
  params.emplace_back(col, v);
  return QStringLiteral("((%1 + 0) = :%1)").arg(col);
}

bool visMedHasDetail(const TObjDependentArr& details, TObjDependent kind) {
  return std::find(details.begin(), details.end(), kind) != details.end();
}

// The caller decides what NULL means through keep: a fixed -1 or 0 resets the field, while passing
// the field itself leaves its present value.
int visMedFieldInt(TIBQuery* q, const char* name, int keep) {
  TField* f = q->FieldByName(QLatin1String(name));
  return f->IsNull() ? keep : f->AsInteger();
}

// Posts the items of a child list once each under ownerId; false with the
// item's error.
bool visMedPostChildren(TObjModelLst* lst, int ownerId, TStringList* log, QString& error) {
  for (int i = 0; i < lst->Count(); ++i) {
    TObjModel* item = lst->GetItem(i);
    // The owner id has to be set before the post, because the item's find and insert both bind it.
    item->SetOwnerId(ownerId);
    if (!item->Post(log)) {
      // The first failure ends the loop; items before it have already been posted, items after it
      // have not been tried.
      error = item->LastError();
      return false;
    }
  }
  return true;
}
}  // namespace

// ------------------------------------------------------------------ TVisUsl

TVisUsl::TVisUsl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The child objects are made before Clear runs at the end, since Clear empties them too.
  FOperLst = new TVisUslOperAddLst(true, dtMdObj);
  FDSLst = new TVisDSLst(true, dtMdObj);
  FSpcOccurLst = new TVisUslSpcOccurLst(true, dtMdObj);
  FOper = new TOper(dtMdObj);
  FUsl = new TUsl(dtMdObj);
  SetAdoptFoundId(true);
  TVisUsl::Clear();
}

TVisUsl::~TVisUsl() {
  delete FUsl;
  delete FOper;
  delete FSpcOccurLst;
  delete FDSLst;
  delete FOperLst;
}

int TVisUsl::GetNewId() { return GenNewId(QStringLiteral("GEN_VISUSL_ID")); }

// Resets the row's fields and empties the owned objects without replacing them, so pointers handed
// out by the getters stay valid. FUpdateOnly is left alone: it is a mode of the object, not data
// of the row.
void TVisUsl::Clear() {
  TObjModel::Clear();
  FCntrctAnnxId = -1;
  FVisUslIdPar = -1;
  FOssidAccTpId = 0;
  FQty = 0;
  // Counts start at 1 and quantities at 0, so a service whose XML has no VISUSL_CNT is stored with
  // a count of 1.
  FCnt = 1;
  FTppCd = -1;
  FPrsSlClosed = false;
  FPrsSlId = VarNull();
  FUetCnt = 1;
  FUetQtty = 0;
  if (FOper) FOper->Clear();
  if (FUsl) FUsl->Clear();
  if (FOperLst) FOperLst->Clear();
  if (FDSLst) FDSLst->Clear();
  if (FSpcOccurLst) FSpcOccurLst->Clear();
}

int TVisUsl::UslId() const { return FUsl->Id(); }
void TVisUsl::SetUslId(int value) { FUsl->SetId(value); }

void TVisUsl::GetFindSql(QString& sql) {
  sql.clear();
  // The empty text is how an update-only service says that there is nothing to look up; the insert
  // does the same.
  if (FUpdateOnly) return;
  TSqlParams params{{QStringLiteral("VISMD_CD"), FOwnerId}, {QStringLiteral("USL_CD"), FUsl->Id()}};
  // The helpers append to params while this list is being built, so params may be moved into
  // FSqlParams only afterwards. A service with no operation, annex or parent ends up with two
  // parameters and three IS NULL tests.
  const QStringList conds{QStringLiteral("(VISMD_CD = :VISMD_CD)"), QStringLiteral("(USL_CD = :USL_CD)"),
                          visMedEqOrNull(params, QStringLiteral("OPER_ID"), FOper->Id()),
                          visMedEqOrNullNoIndex(params, QStringLiteral("CNTRCTANNX_ID"), FCntrctAnnxId),
                          visMedEqOrNullNoIndex(params, QStringLiteral("VISUSL_ID_PAR"), FVisUslIdPar)};
  FSqlParams = std::move(params);
  sql = QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE ") + conds.join(QStringLiteral(" AND "));
}

void TVisUsl::GetInsertSql(QString& sql) {
  sql.clear();
  if (FUpdateOnly) return;
  // The quantities go with two decimals, as the columns keep them.
  sql = ParamInsertSql(QStringLiteral("VISITUSL"),
                       {{QStringLiteral("VISUSL_ID"), FId},
                        {QStringLiteral("VISMD_CD"), FOwnerId},
                        {QStringLiteral("USL_CD"), visMedIdParam(FUsl->Id())},
                        {QStringLiteral("TPP_CD"), visMedIdParam(FTppCd)},
                        {QStringLiteral("OSSIDACCTP_ID"), int(FOssidAccTpId)},
                        {QStringLiteral("VISUSL_QTY"), std::round(FQty * 100) / 100},
                        {QStringLiteral("VISUSL_CNT"), int(FCnt)},
                        {QStringLiteral("PRSSL_ID"), VarIsClear(FPrsSlId) ? VarNull() : FPrsSlId},
                        {QStringLiteral("PRSSL_CLOSED"), FPrsSlClosed ? 1 : 0},
                        {QStringLiteral("OPER_ID"), visMedIdParam(FOper->Id())},
                        {QStringLiteral("VISUSL_UET_CNT"), int(FUetCnt)},
                        {QStringLiteral("VISUSL_UET_QTTY"), std::round(FUetQtty * 100) / 100}});
}

void TVisUsl::GetUpdateSql(QString& sql) {
  // The case link is the one value changed; VISUSL_ID is in the list as the key of the row. A
  // cleared case is written as NULL, which unbinds the service.
  sql = ParamUpdateSql(QStringLiteral("VISITUSL"),
                       {{QStringLiteral("PRSSL_ID"), VarIsClear(FPrsSlId) ? VarNull() : QVariant(VarToIntDef(FPrsSlId, -1))},
                        {QStringLiteral("VISUSL_ID"), FId}},
                       QStringLiteral("VISUSL_ID"));
}

bool TVisUsl::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT VISMD_CD, USL_CD, PRSSL_ID FROM VISITUSL WHERE VISUSL_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row is not an error: the fields keep their values and loading goes on.
  if (!q->IsEmpty()) {
    FOwnerId = visMedFieldInt(q, "VISMD_CD", -1);
    FUsl->SetId(visMedFieldInt(q, "USL_CD", -1));
    FPrsSlId = q->FieldByName("PRSSL_ID")->IsNull() ? VarNull() : QVariant(q->FieldByName("PRSSL_ID")->AsInteger());
  }
  q->Close();
  // The added operations cost a further load, so they are read just for a caller that registered
  // the detail.
  if (!visMedHasDetail(FDetails, odVisitUslOperAdd)) return true;
  FOperLst->Clear();
  // The operations are picked by their parent service as well as the visit. FOwnerId was filled
  // from the row above, so this cannot move before the read.
  FOperLst->SetVisUslIdPar(FId);
  FOperLst->SetOwnerId(FOwnerId);
  if (FOperLst->LoadAll()) return true;
  FLastError = FOperLst->LastError();
  return false;
}

bool TVisUsl::LoadFromXml(TXmlNode* node) {
  // Clearing first means a tag absent from the node leaves the default and not a value from an
  // earlier load.
  Clear();
  try {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      if (name == QLatin1String("USL_ID")) FUsl->SetId(ConvInt(text));
      else if (name == QLatin1String("TPP_ID")) FTppCd = static_cast<qint16>(ConvInt(text));
      else if (name == QLatin1String("VISUSL_QTTY")) FQty = ConvFloat(text);
      else if (name == QLatin1String("VISUSL_CNT")) FCnt = static_cast<qint16>(ConvInt(text));
      else if (name == QLatin1String("PRSSL_ID")) FPrsSlId = ConvInt(text);
      else if (name == QLatin1String("PRSSL_CLOSED")) FPrsSlClosed = ConvInt(text) == 1;
      else if (name == QLatin1String("OPER_CD")) {
        FOper->SetOperCd(text);
        // The XML carries a code, while the row stores an operation id, so the code is looked up
        // as of today. A failed lookup is thrown so that the catch below handles it like a bad
        // number: the text goes to FLastError and the result is false.
        if (!FOper->FindByCdOnDate(Today())) throw Exception(FOper->LastError());
      } else if (name == FDSLst->XmlListName()) {
        if (!FDSLst->LoadFromXmlNode(c)) throw Exception(FDSLst->LastError());
      }
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TVisUsl::Post(TStringList* log) {
  QString error;
  // The base post comes first because it settles FId, by adopting a found key or taking a new one,
  // and the children are then written under it. If it fails, they are not touched.
  if (!TObjModel::Post(log))
    error = FLastError;
  else if (!visMedPostChildren(FDSLst, FId, log, error) || !visMedPostChildren(FSpcOccurLst, FId, log, error))
    FLastError = error;
  if (error.isEmpty()) return true;
  // The box appears here, at the level of the service; the caller still gets false and can read
  // the same text from LastError.
  ShowErrorMsg(error);
  return false;
}

TVisUslLst::TVisUslLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisUsl>, dtMdObj) {
  // TVisMd::LoadFromXml recognises the services' node by this name, so changing it would make the
  // visit skip its services without an error.
  FXmlListName = QStringLiteral("VisUslLst");
  FXmlItemName = QStringLiteral("VisUslObj");
}

bool TVisUslLst::FillList() {
  // Operations stored under a service are rows of the same table with VISUSL_ID_PAR filled. They
  // are left out normally, but the case editor needs them, since their case link changes too.
  const QString top = FUpdateOnly ? QString() : QStringLiteral(" AND (VISUSL_ID_PAR IS NULL)");
  if (!FillListFromSql(
          QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE (VISMD_CD = %1)%2 ORDER BY VISUSL_ID").arg(FOwnerId).arg(top), true))
    return false;
  // The flag must reach the items before they are posted, or they would run the find and insert
  // meant for the loads.
  for (TObjModel* item : FItems) static_cast<TVisUsl*>(item)->SetUpdateOnly(FUpdateOnly);
  return true;
}

// ------------------------------------------------------------------- TVisMd

TVisMd::TVisMd(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Clear empties this list, so it is made first.
  FVisUslLst = new TVisUslLst(true, dtMdObj);
  SetAdoptFoundId(true);
  TVisMd::Clear();
}

TVisMd::~TVisMd() {
  delete FMedPersSet;
  delete FVisUslLst;
}

int TVisMd::GetNewId() { return GenNewId(QStringLiteral("GEN_VISMD_CD")); }

void TVisMd::GetDescr(QString& descr) {
  QString names;
  // Both ids start at -1, so a visit with no staff set takes this branch at once and gets empty
  // names without a query. Clear leaves the cached names in place; they depend on the set id
  // alone.
  if (FQry && FMdPrsSetId == FDescrSetId) {
    names = FDescrNames;  // a reused visit object of the same staff set (a load's visits)
  } else if (FQry) {
    // Made on first need and kept for later descriptions, with -1 as the institution when there
    // are no global settings.
    if (!FMedPersSet) FMedPersSet = new TMedPersSet(FQry, FDtMdObj, gGlbVar ? gGlbVar->LpuId : -1);
    FMedPersSet->SetSetId(visMedIdParam(FMdPrsSetId));
    FMedPersSet->GetDoctNames(names);
    FDescrSetId = FMdPrsSetId;
    FDescrNames = names;
  }
  descr = QStringLiteral("  VISMED: Id пациента: %1, Дата: %2, Врач: %3").arg(FPrsId).arg(DateToStr(FVisDt.date()), names);
}

void TVisMd::Clear() {
  TObjModel::Clear();
  FPrsId = -1;
  // The default is today at midnight, without a time of day, in the same form that SetVisDt gives
  // a plain date.
  FVisDt = LocalMidnight(Today());
  FLpuId = -1;
  FMdPrsSetId = -1;
  FRehab = false;
  FUslGrpId = -1;
  FPodrId = -1;
  FRsltObrId = -1;
  FIshdzabId = -1;
  FPrfMdId = -1;
  FPrsCrdNmb.clear();
  if (FVisUslLst) FVisUslLst->Clear();
}

// The find compares VIS_DT for equality, so a time of day left in the value would miss a visit
// stored at midnight. The QDateTime overload does not cut the time; its caller must do so.
void TVisMd::SetVisDt(const QDate& v) { FVisDt = LocalMidnight(v); }

void TVisMd::SetUpdateOnly(bool v) {
  FUpdateOnly = v;
  // The list has to know as well, because its FillList uses the flag to choose the rows and passes
  // it on to the items.
  FVisUslLst->SetUpdateOnly(v);
}

void TVisMd::GetFindSql(QString& sql) {
  sql.clear();
  if (FUpdateOnly) return;
  // These four are compared by plain equality, with no NULL form: -1 is searched for as a number.
  // The insert writes the same four unconverted, so a visit posted once is found by the next post.
  FSqlParams = {{QStringLiteral("PRS_CD"), FPrsId},
                {QStringLiteral("VIS_DT"), FVisDt},
                {QStringLiteral("MDPRSSET_ID"), FMdPrsSetId},
                {QStringLiteral("LPU_ID"), FLpuId}};
  sql = QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE (PRS_CD = :PRS_CD) AND (VIS_DT = :VIS_DT) AND "
                       "(MDPRSSET_ID = :MDPRSSET_ID) AND (LPU_ID = :LPU_ID)");
}

void TVisMd::GetInsertSql(QString& sql) {
  sql.clear();
  if (FUpdateOnly) return;
  // The optional links become NULL when they are -1 and the card number when it is empty; the four
  // values used by the find go in as they are.
  sql = ParamInsertSql(QStringLiteral("VISITMED"), {{QStringLiteral("VISMD_CD"), FId},
                                                    {QStringLiteral("PRS_CD"), FPrsId},
                                                    {QStringLiteral("VIS_DT"), FVisDt},
                                                    {QStringLiteral("MDPRSSET_ID"), FMdPrsSetId},
                                                    {QStringLiteral("LPU_ID"), FLpuId},
                                                    {QStringLiteral("VISMD_REHAB"), FRehab ? 1 : 0},
                                                    {QStringLiteral("PODR_ID"), visMedIdParam(FPodrId)},
                                                    {QStringLiteral("USLGRP_ID"), visMedIdParam(FUslGrpId)},
                                                    {QStringLiteral("RSLTOBR_ID"), visMedIdParam(FRsltObrId)},
                                                    {QStringLiteral("ISHDZAB_ID"), visMedIdParam(FIshdzabId)},
                                                    {QStringLiteral("PRFMD_ID"), visMedIdParam(FPrfMdId)},
                                                    {QStringLiteral("PRSCRD_NMB"),
                                                     FPrsCrdNmb.isEmpty() ? VarNull() : QVariant(FPrsCrdNmb)}});
}

void TVisMd::GetUpdateSql(QString& sql) {
  // Of the visit itself, only the patient is rewritten; the date, staff set and other columns stay
  // as stored.
  sql = ParamUpdateSql(QStringLiteral("VISITMED"), {{QStringLiteral("PRS_CD"), SqlIdParam(FPrsId)}, {QStringLiteral("VISMD_CD"), FId}},
                       QStringLiteral("VISMD_CD"));
}

bool TVisMd::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT DISTINCT PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, VISMD_REHAB, PODR_ID, USLGRP_ID, "
                                        "RSLTOBR_ID, ISHDZAB_ID, PRFMD_ID FROM VISITMED WHERE VISMD_CD = %1")
                             .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FPrsId = visMedFieldInt(q, "PRS_CD", -1);
    // A NULL date becomes an invalid QDateTime and not today's date, so it differs from the
    // default set by Clear.
    FVisDt = q->FieldByName("VIS_DT")->IsNull() ? QDateTime() : q->FieldByName("VIS_DT")->AsDateTime();
    FMdPrsSetId = visMedFieldInt(q, "MDPRSSET_ID", -1);
    FLpuId = visMedFieldInt(q, "LPU_ID", -1);
    FRehab = visMedFieldInt(q, "VISMD_REHAB", 0) == 1;
    // From here on the current value is the fallback, so a NULL column does not overwrite what the
    // caller has set.
    FPodrId = visMedFieldInt(q, "PODR_ID", FPodrId);
    FUslGrpId = visMedFieldInt(q, "USLGRP_ID", FUslGrpId);
    FRsltObrId = visMedFieldInt(q, "RSLTOBR_ID", FRsltObrId);
    FIshdzabId = visMedFieldInt(q, "ISHDZAB_ID", FIshdzabId);
    FPrfMdId = visMedFieldInt(q, "PRFMD_ID", FPrfMdId);
  }
  q->Close();
  if (!visMedHasDetail(FDetails, odVisitUsl)) return true;
  // The services are selected by the list's owner id, so it must be the visit's key before
  // LoadAll.
  FVisUslLst->SetOwnerId(FId);
  if (FVisUslLst->LoadAll()) return true;
  FLastError = FVisUslLst->LastError();
  return false;
}

bool TVisMd::LoadFromXml(TXmlNode* node) {
  Clear();
  try {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      // Tags not named in this chain are skipped. The last branch loads the services inside its
      // own condition, so its body is entered just when that load fails, and the throw passes the
      // list's error to the catch below.
      if (name == QLatin1String("PRS_ID")) FPrsId = ConvInt(text);
      else if (name == QLatin1String("VIS_DT")) FVisDt = LocalMidnight(ConvDate(text));
      else if (name == QLatin1String("PODR_ID")) FPodrId = ConvInt(text);
      else if (name == QLatin1String("USLGRP_ID")) FUslGrpId = ConvInt(text);
      else if (name == QLatin1String("MDPRSSET_ID")) FMdPrsSetId = ConvInt(text);
      else if (name == QLatin1String("LPU_ID")) FLpuId = ConvInt(text);
      else if (name == QLatin1String("VISMD_REHAB")) FRehab = ConvInt(text) == 1;
      else if (name == FVisUslLst->XmlListName() && !FVisUslLst->LoadFromXmlNode(c))
        throw Exception(FVisUslLst->LastError());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TVisMd::Post(TStringList* log) {
  // A visit of the loads is never updated: the edit pass of a list leaves
  // a found visit as it is.
  if (!FUpdateOnly && FDataSetState == dssEdit) return true;
  if (!TObjModel::Post(log)) return false;
  // With no key there is nothing to hang the services on, and with no services the visit is
  // complete.
  if (FId == -1 || FVisUslLst->Count() == 0) return true;
  if (FUpdateOnly) {
    // The list posts a visit twice (browse, then edit): the services go once.
    if (FDataSetState != dssEdit) return true;
    // The services get the visit's key again, as FId may have been settled by the base post above.
    for (int i = 0; i < FVisUslLst->Count(); ++i) FVisUslLst->GetItem(i)->SetOwnerId(FId);
    if (FVisUslLst->PostAll(log)) return true;
    FLastError = FVisUslLst->LastError();
    return false;
  }
  QString error;
  // In the loads each service goes once through its own Post, which also writes its diagnoses and
  // special cases. The first failing service stops the rest, and its error becomes that of the
  // visit.
  if (visMedPostChildren(FVisUslLst, FId, log, error)) return true;
  FLastError = error;
  return false;
}

bool TVisMd::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  try {
    // Writes the identifying fields and the rehabilitation flag; the services are not included.
    // Unset ids come out as the text "-1".
    TXmlNode* node = XmlAddChild(parent, FXmlName, QString());
    XmlAddChild(node, QStringLiteral("PRS_ID"), QString::number(FPrsId));
    XmlAddChild(node, QStringLiteral("VIS_DT"), DateToStr(FVisDt.date()));
    XmlAddChild(node, QStringLiteral("MDPRSSET_ID"), QString::number(FMdPrsSetId));
    XmlAddChild(node, QStringLiteral("LPU_ID"), QString::number(FLpuId));
    XmlAddChild(node, QStringLiteral("VISMD_REHAB"), FRehab ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
  } catch (const Exception& e) {
    // The visit's key is put before the message so that a failure in a long export can be traced
    // to its row.
    FLastError = QStringLiteral("VisMdId = %1; %2").arg(FId).arg(e.Message());
    return false;
  }
}

TVisMdLst::TVisMdLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TVisMd>, dtMdObj) {
  FXmlListName = QStringLiteral("VisMdLst");
  FXmlItemName = QStringLiteral("VisMdObj");
}

bool TVisMdLst::FillList() {
  // The join gives one row per unbound service, so DISTINCT keeps a visit with three of them from
  // being listed three times. A visit whose services are all bound, or that has none, does not
  // appear.
  if (!FillListFromSql(QStringLiteral("SELECT DISTINCT VisMd.VISMD_CD FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                                      "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisMd.PRS_CD = %1) AND (VisUsl.PRSSL_ID IS NULL)")
                           .arg(FOwnerId),
                       true))
    return false;
  for (TObjModel* item : FItems) {
    // Set before the visits are loaded, so that their service lists take in the bound services and
    // added operations too, not just the unbound ones that brought the visit here.
    static_cast<TVisMd*>(item)->SetUpdateOnly(true);
    // Without this detail TVisMd::DoLoad would stop after the visit's own row.
    item->AddDetail(odVisitUsl);
  }
  return true;
}

// ------------------------------------------------------------- TPrsSlUslLst

TPrsSlUslLst::TPrsSlUslLst(bool ownsObjects, TObjModelClass itemClass, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, itemClass, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlUslLst");
  FXmlItemName = QStringLiteral("PrsSlUslObj");
}

bool TPrsSlUslLst::FillList() {
  return FillListFromSql(QStringLiteral("SELECT PRSSLU_ID FROM PERSSLUCHUSL WHERE PRSSL_ID = %1").arg(FOwnerId), true);
}

void TPrsSlUslLst::AddUsl(int uslId, bool pay) {
  // A service already in the list is not checked for here; a caller that wants it once asks HasUsl
  // first. The item takes the list's owner id as it is now, so the case must be set beforehand.
  TPrsSlUslItem* item = Item(AddNew(FDtMdObj));
  item->SetId(-1);
  item->SetOwnerId(FOwnerId);
  item->SetUslKey(uslId);
  item->SetUslPayFlag(pay);
  item->SetXmlName(FXmlItemName);
}

bool TPrsSlUslLst::HasUsl(int uslId) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->UslKey() == uslId) return true;
  return false;
}

bool TPrsSlUslLst::LoadDDPeriod(int prsCd, const QDate& date) {
  FLastError.clear();
  if (!FDtMdObj) {
    FLastError = QStringLiteral("TPrsSlUslLst: объект DtMdObj неопределен!");
    return false;
  }
  static const QString sql = QStringLiteral("SELECT PRSPRVLG_DD_PERIOD FROM GET_PRSPRVLG_ID(:PRS_CD, :DT)");
  try {
    TIBSQL* q = FDtMdObj->RunShared(sql, {{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT"), date}}, false);
    // The value steers GetDDAge, so this belongs before AddTmplUsl. A NULL becomes 0, which makes
    // GetDDAge use the plain age, while the initial -1 makes it use the age at the end of the
    // year.
    if (!q->Eof()) FDDPeriod = q->Fields(0).IsNull() ? 0 : static_cast<qint16>(q->Fields(0).AsVariant().toInt());
    q->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

qint16 TPrsSlUslLst::GetDDAge(int, const QString& ageSet, TBirthDate birth, const QDate& date) const {
  const std::optional<int> full = FullYears(birth, date);
  // No usable birth date gives no age, and the caller sees -1.
  if (!full) return -1;
  int age = *full;
  // Under 18 the completed years are used, whatever the period or the age set says.
  if (age < 18) return static_cast<qint16>(age);
  QStringList items = ageSet.split(QLatin1Char(','));
  for (QString& s : items) s = s.trimmed();
  const QDate yearEnd(date.year(), 12, 31);
  switch (FDDPeriod) {
    case -1:
      // The age reached by 31 December counts: born 5 October 1980 and seen on 1 March 2024, the
      // person is 43 but is treated as 44.
      age = FullYears(birth, yearEnd).value_or(age);
      break;
    case 1: {
      // The value holds years before the point and months as hundredths: 43.04 is 43 years 4
      // months. Rounding the months removes the floating-point remainder of the subtraction.
      const double ym = YearsMonthsBetween(birth, date).value_or(age);
      const double years = std::floor(ym);
      const double months = std::round((ym - years) * 100);
      // Half to the even neighbour: 5 y 6 m gives 6, 6 y 6 m gives 6.
      const int rounded = int(std::nearbyint(years + months / 12.0));
      bool any = false;
      // The nearest age of the set wins: 43 years 4 months rounds to 43, and the set "40,45" gives
      // 45, two away against three. The comparison is strict, so on a tie the age listed first
      // stays: "40,46" gives 40.
      int best = 100;
      for (const QString& s : items) {
        const std::optional<int> v = StrToInt(s);
        // Entries that are not numbers are passed over, so an empty set falls through to the
        // rounded age.
        if (!v) continue;
        if (!any) age = *v, any = true;
        if (std::abs(*v - rounded) < best) {
          best = std::abs(*v - rounded);
          age = *v;
        }
      }
      if (!any) age = rounded;  // no age set: the rounded age
      break;
    }
    case 3:
      // The present age stands if the set names it. Otherwise the year-end age is used: with the
      // set "42,45", someone who is 44 and turns 45 this year gives 45. That age is returned even
      // when the set lacks it.
      if (!items.contains(QString::number(age))) age = FullYears(birth, yearEnd).value_or(age);
      break;
    default:
      break;
  }
  return static_cast<qint16>(age);
}

bool TPrsSlUslLst::AddTmplUsl(int mdExmTpId, int prsCd, TBirthDate birth, const QString& sex, const QDate& date) {
  FLastError.clear();
  if (!FDtMdObj) {
    FLastError = QStringLiteral("TPrsSlUslLst: объект DtMdObj неопределен!");
    return false;
  }
  static const QString sql = QStringLiteral(
      "SELECT DISTINCT Tmpl.USL_ID, Tmpl.TMPLMDEXM_IN_OSSID, Age.TMPLMDEXMAGE_AGE_BEG, Age.TMPLMDEXMAGE_AGE_END, "
      "Age.TMPLMDEXMAGE_AGE_STEP, Age.TMPLMDEXMAGE_AGE_SET FROM TMPLMEDEXM Tmpl INNER JOIN TMPLMEDEXMAGE Age ON "
      "(Age.TMPLMDEXM_ID = Tmpl.TMPLMDEXM_ID) WHERE (Tmpl.MDEXMTP_ID = :MDEXMTP_ID) AND (Age.TMPLMDEXMAGE_SEX = :SEX)");
  struct TRow {
    int UslId;
    bool InOssid;
    int AgeBeg, AgeEnd, AgeStep;
    QString AgeSet;
  };
  try {
    // The rows are copied out and the shared query closed before any item is made, so it is open
    // just for the reading.
    std::vector<TRow> rows;
    TIBSQL* q = FDtMdObj->RunShared(sql, {{QStringLiteral("MDEXMTP_ID"), mdExmTpId}, {QStringLiteral("SEX"), sex}}, false);
    // NULL reads as 0, so a template without a step is judged by its age range below.
    const auto intOf = [q](int i) { return q->Fields(i).IsNull() ? 0 : q->Fields(i).AsVariant().toInt(); };
    for (; !q->Eof(); q->Next())
      rows.push_back({intOf(0), intOf(1) == 1, intOf(2), intOf(3), intOf(4), q->Fields(5).AsVariant().toString()});
    q->Close();
    for (const TRow& r : rows) {
      // The age is worked out anew for each row because, for periods 1 and 3, it depends on that
      // row's own age set.
      const int age = GetDDAge(prsCd, r.AgeSet, birth, date);
      bool fits;
      // With a step the age must be one of the listed ones, so "45, 50" takes 45 and 50 but not
      // 47. The spaces are trimmed because the comparison is between texts. Without a step, both
      // ends of the range belong to it.
      if (r.AgeStep != 0) {
        QStringList items = r.AgeSet.split(QLatin1Char(','));
        for (QString& s : items) s = s.trimmed();
        fits = items.contains(QString::number(age));
      } else {
        fits = r.AgeBeg <= age && age <= r.AgeEnd;
      }
      // The first fitting row decides the flag; later rows for the same service, and services that
      // were in the list before the call, are left as they are.
      if (fits && !HasUsl(r.UslId)) AddUsl(r.UslId, r.InOssid);
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TPrsSlUslLst::CalcPrices(int tppCd, int rgnTpCd, const QDate& date) {
  FLastError.clear();
  // One price object serves the whole list, so its keys are set again for each item before
  // LoadPrice.
  TUslPrice price(FDtMdObj);
  for (int i = 0; i < Count(); ++i) {
    TPrsSlUslItem* item = Item(i);
    price.SetUslCd(item->UslKey());
    price.SetLPUId(gGlbVar ? gGlbVar->LpuId : -1);
    price.SetTppCd(tppCd);
    price.SetRgnTpCd(rgnTpCd);
    price.SetDt(date);
    if (!price.LoadPrice()) {
      // Stops at the first failed lookup: items before it already have their new price, this one
      // and those after it keep the old.
      FLastError = price.LastError();
      return false;
    }
    // Only calculation code 1 with a price present is taken over. Other cases set 0 and are not
    // errors, so an old price does not linger on the item.
    const bool perService = price.ClcrCd() == 1 && !VarIsClear(price.UslprPrice());
    item->SetPriceValue(perService ? VarToFloatDef(price.UslprPrice(), 0) : 0);
  }
  return true;
}
