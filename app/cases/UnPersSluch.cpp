/*
 * Models a case stored in PERSSLUCH with its four detail lists: it loads from a query, a dataset
 * or XML, supplies the find and insert SQL, and posts the row before the details. Loading from the
 * database fills the fields first and then only the details named in FDetails. The case can also
 * compare its template services with the operations performed and report what is missing. Two
 * smaller types check codes through gDtMdValidate and look up a state in PERSDISP.
 */
#include "UnPersSluch.h"

#include "CasesXml.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnModelSql.h"
#include "UnOperation.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPersSluchSpcOccur.h"
#include "UnPersSluchUsl.h"
#include "ModelXml.h"
#include "UnTmplMedExm.h"
#include "UnUsl.h"
#include "UnVisitMed.h"
#include "VarUtils.h"

#include <algorithm>
#include <vector>

namespace {
// A column's value, Null for NULL.
QVariant FieldVar(TField* f) { return f->IsNull() ? VarNull() : f->Value(); }

// One missing template service of the report.
struct TPrsSlUslPrice {
  // Kept beside the text so that RemoveGroup can find the lines of a group again.
  qint16 GrpNmb;
  double Price;
  // The finished report line except for the price, which CompareExamScheme appends when it writes
  // the line.
  QString Text;
};
using TPriceLst = std::vector<TPrsSlUslPrice>;

// The remaining entries keep their order, so the lines of other groups stay where they were in the
// report.
void RemoveGroup(TPriceLst& lst, qint16 grp) {
  lst.erase(std::remove_if(lst.begin(), lst.end(), [grp](const TPrsSlUslPrice& p) { return p.GrpNmb == grp; }), lst.end());
}

// Two decimals with a point whatever the locale: 12.5 gives "12.50".
QString Money(double v) { return QString::number(v, 'f', 2); }
}  // namespace

// ------------------------------------------------------------------- TPrsSl

TPrsSl::TPrsSl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The lists do not exist yet at this call, which is why Clear() tests their pointers before
  // using them.
  TPrsSl::Clear();
  FMdExmTpLst = new TPrsSlMdExmTpLst(true, dtMdObj);
  FVisMdLst = new TVisMdLst(true, dtMdObj);
  FSpcOccurLst = new TPrsSlSpcOccurLst(true, dtMdObj);
  FUslLst = new TPrsSlUslLst(true, &ObjModelCreate<TPrsSlUsl>, dtMdObj);
}

TPrsSl::~TPrsSl() {
  delete FUslLst;
  delete FSpcOccurLst;
  delete FVisMdLst;
  delete FMdExmTpLst;
}

int TPrsSl::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSL_ID")); }

void TPrsSl::Clear() {
  TObjModel::Clear();
  // Plain integer ids use -1 for "none", while the variant fields below use Null.
  FPrsCd = FLpuId = FUslCd = FTppCd = -1;
  FUslTpId = -1;
  for (QVariant* v : {&FDtEnd, &FDtBeg, &FFctHrmSetId, &FCloseVisUslId, &FGrpZdId, &FDsUnCd, &FPodrId, &FDtCreate,
                      &FCntrctAnnxId, &FVisGlId, &FWrkKndSetId, &FRqstId})
    *v = VarNull();
  FRqstNoItems = FRqstCalc = FUslPay = false;
  if (FMdExmTpLst) FMdExmTpLst->Clear();
  if (FVisMdLst) FVisMdLst->Clear();
  if (FSpcOccurLst) FSpcOccurLst->Clear();
}

// Passes the patient on to the visits already in the list; a visit added later does not get the
// code from here.
void TPrsSl::SetPrsCd(int v) {
  FPrsCd = v;
  for (int i = 0; i < FVisMdLst->Count(); ++i) static_cast<TVisMd*>(FVisMdLst->GetItem(i))->SetPrsId(v);
}

void TPrsSl::GetDescr(QString& descr) {
  descr = QStringLiteral("  PERSSLUCH: Id ЗС: %1, Id пациента: %2, DS: %3, Дата нач: %4 Дата кон: %5")
              .arg(FId)
              .arg(FPrsCd)
              .arg(VarToStr(FDsUnCd), VarToStr(FDtBeg), VarToStr(FDtEnd));
}

// The fields that may be empty go through helpers that also supply the operator, since in SQL "=
// NULL" matches no row: a case without an end date has to be searched with IS NULL. The paid flag
// is part of the comparison, so two cases that differ only in it are different cases.
void TPrsSl::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSSL_ID FROM PERSSLUCH WHERE (PRS_CD = %1) AND (PRSSL_DT_BEG %2) AND (PRSSL_DT_END %3) AND "
                       "(LPU_ID = %4) AND (PODR_ID %5) AND (USL_CD %6) AND (TPP_CD %7) AND (PRSSL_USL_PAY = %8)")
            .arg(FPrsCd)
            .arg(SqlEqQuotedOrIsNull(FDtBeg), SqlEqQuotedOrIsNull(FDtEnd))
            .arg(FLpuId)
            .arg(SqlEqValueOrIsNull(FPodrId), SqlEqIdOrIsNull(FUslCd), SqlEqIdOrIsNull(FTppCd))
            .arg(FUslPay ? 1 : 0);
}

// Writes the new id and exactly the columns GetFindSql compares. A column added to one of the two
// statements usually belongs in the other. The contract annex, the factor and work-kind sets and
// the other fields are not written by this statement.
void TPrsSl::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, LPU_ID, PODR_ID, USL_CD, TPP_CD, "
                       "PRSSL_USL_PAY) VALUES(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
            .arg(FId)
            .arg(FPrsCd)
            .arg(SqlQuotedOrNull(FDtBeg), SqlQuotedOrNull(FDtEnd))
            .arg(FLpuId)
            .arg(SqlValueOrNull(FPodrId), SqlIdOrNull(FUslCd), SqlIdOrNull(FTppCd))
            .arg(FUslPay ? 1 : 0);
}

bool TPrsSl::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT PrsSl.PRSSL_ID, PrsSl.CNTRCTANNX_ID, PrsSl.PODR_ID, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, "
                     "PrsSl.PRSSL_DT_CREATE, PrsSl.PRS_CD, PrsSl.TPP_CD, PrsSl.USL_CD, PrsSl.USLTP_ID, PrsSl.FCTHRMSET_ID, "
                     "PrsSl.WRKKNDSET_ID, PrsSl.LPU_ID, PrsSl.VISGL_ID, PrsSl.PRSSL_USL_PAY FROM PERSSLUCH PrsSl WHERE "
                     "PrsSl.PRSSL_ID = %1")
          .arg(FId));
  if (!q) return false;
  // An empty result counts as loaded, so an unknown id gives true and leaves the fields as they
  // were. The outcome is kept in a variable so that the query is closed on either path.
  const bool loaded = q->IsEmpty() || LoadFromDataSet(q);
  q->Close();
  if (!loaded) return false;
  // The kinds came with their names from LoadFromDataSet; the services load here.
  for (TObjDependent kind : FDetails) {
    if (kind != odPersSluchUsl) continue;
    FUslLst->SetOwnerId(FId);
    if (!FUslLst->LoadAll()) {
      FLastError = FUslLst->LastError();
      return false;
    }
  }
  return true;
}

bool TPrsSl::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    // Columns the dataset lacks are skipped and their fields keep their values, so a narrower
    // query can be loaded by the same code.
    auto has = [ds](const char* name) { return ds->FindField(QLatin1String(name)); };
    if (TField* f = has("PRSSL_ID")) FId = f->AsInteger();
    if (TField* f = has("CNTRCTANNX_ID")) FCntrctAnnxId = FieldVar(f);
    if (TField* f = has("PODR_ID")) FPodrId = FieldVar(f);
    if (TField* f = has("PRSSL_DT_BEG")) FDtBeg = f->IsNull() ? VarNull() : QVariant(f->AsDate());
    if (TField* f = has("PRSSL_DT_END")) FDtEnd = f->IsNull() ? VarNull() : QVariant(f->AsDate());
    if (TField* f = has("PRSSL_DT_CREATE")) FDtCreate = f->IsNull() ? VarNull() : QVariant(f->AsDateTime());
    // A NULL here leaves the patient unchanged, and so it is with TPP_CD, whereas a NULL in
    // USL_CD, USLTP_ID or LPU_ID resets the field to -1. The setter is used so that the visits get
    // the code too.
    if (TField* f = has("PRS_CD"); f && !f->IsNull()) SetPrsCd(f->AsInteger());
    if (TField* f = has("TPP_CD"); f && !f->IsNull()) FTppCd = f->AsInteger();
    if (TField* f = has("USL_CD")) FUslCd = f->IsNull() ? -1 : f->AsInteger();
    if (TField* f = has("USLTP_ID")) FUslTpId = f->IsNull() ? -1 : static_cast<qint16>(f->AsInteger());
    if (TField* f = has("LPU_ID")) FLpuId = f->IsNull() ? -1 : f->AsInteger();
    if (TField* f = has("FCTHRMSET_ID")) FFctHrmSetId = FieldVar(f);
    if (TField* f = has("WRKKNDSET_ID")) FWrkKndSetId = FieldVar(f);
    if (TField* f = has("VISGL_ID")) FVisGlId = FieldVar(f);
    // Only 1 means paid; NULL and any other number give false.
    if (TField* f = has("PRSSL_USL_PAY")) FUslPay = !f->IsNull() && f->AsInteger() == 1;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  if (!FDetails.empty()) FMdExmTpLst->SetOwnerId(FId);
  // The kinds are read only when they were asked for as a detail; otherwise the case is complete
  // at this point.
  if (std::find(FDetails.begin(), FDetails.end(), odPersSluchMdExmTp) == FDetails.end()) return true;
  if (FMdExmTpLst->LoadFromDataSet()) return true;
  FLastError = FMdExmTpLst->LastError();
  return false;
}

bool TPrsSl::LoadFromXml(TXmlNode* node) {
  // Saved around Clear() so that the element name comes out unchanged whatever the base class
  // resets.
  const QString xmlName = FXmlName;
  Clear();
  FXmlName = xmlName;
  try {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      // The file says PRS_ID, TPP_ID and USL_ID where the table has PRS_CD, TPP_CD and USL_CD.
      // Elements not named in this chain are ignored.
      if (name == QLatin1String("PRSSL_ID")) FId = XmlElemInt(name, text);
      else if (name == QLatin1String("PRS_ID")) SetPrsCd(XmlElemInt(name, text));
      else if (name == QLatin1String("PRSSL_DT_BEG")) FDtBeg = XmlElemDate(name, text);
      else if (name == QLatin1String("PRSSL_DT_END")) FDtEnd = XmlElemDate(name, text);
      else if (name == QLatin1String("LPU_ID")) FLpuId = XmlElemInt(name, text);
      else if (name == QLatin1String("TPP_ID")) FTppCd = XmlElemInt(name, text);
      else if (name == QLatin1String("USL_ID")) FUslCd = XmlElemInt(name, text);
      else if (name == QLatin1String("PRSSL_USL_PAY")) FUslPay = XmlElemFlag(name, text);
      else if (name == FMdExmTpLst->XmlListName()) {
        if (!FMdExmTpLst->LoadFromXmlNode(c)) throw Exception(FMdExmTpLst->LastError());
      } else if (name == FUslLst->XmlListName()) {
        if (!FUslLst->LoadFromXmlNode(c)) throw Exception(FUslLst->LastError());
      }
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TPrsSl::Post(TStringList* log) {
  // The case goes first because the details need its id.
  if (!TObjModel::Post(log)) return false;
  // Without an id there is nothing to hang the details on, so they are left out and the post still
  // succeeds.
  if (FId == -1) return true;
  return PostDetails(log);
}

bool TPrsSl::PostDetails(TStringList* log) {
  // A service inside a visit carries the case id itself, so it is set on the services of all
  // visits before the visits are posted.
  for (int i = 0; i < FVisMdLst->Count(); ++i) {
    TVisUslLst* usls = static_cast<TVisMd*>(FVisMdLst->GetItem(i))->VisUslLst();
    for (int j = 0; j < usls->Count(); ++j) static_cast<TVisUsl*>(usls->GetItem(j))->SetPrsSlId(FId);
  }
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FVisMdLst), static_cast<TObjModelLst*>(FSpcOccurLst),
                            static_cast<TObjModelLst*>(FMdExmTpLst), static_cast<TObjModelLst*>(FUslLst)}) {
    if (lst->Count() == 0) continue;
    // Visits keep their own key; the case's details hang under the case.
    if (lst != FVisMdLst)
      for (int i = 0; i < lst->Count(); ++i) lst->GetItem(i)->SetOwnerId(FId);
    // The first list that fails ends the posting, and its message becomes the case's.
    if (!lst->PostAll(log)) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

// False means that the data could not be gathered, not that services are missing; the findings go
// to FLog. A case without grouped services leaves both collections empty, and nothing is reported.
bool TPrsSl::ListMissingTmplUsl() {
  std::vector<TExamSchemeUsl> usls;
  std::set<int> performed;
  if (!CollectExamScheme(usls, performed)) return false;
  CompareExamScheme(FId, FOwnerId, usls, performed, FLog);
  return true;
}

bool TPrsSl::CollectExamScheme(std::vector<TExamSchemeUsl>& usls, std::set<int>& performed) {
  FLastError.clear();
  usls.clear();
  performed.clear();
  try {
    // Group -1 means "no group". When no service has a group there is nothing to compare, so the
    // loads and the query below are skipped.
    bool grouped = false;
    for (int i = 0; i < FUslLst->Count(); ++i)
      grouped = grouped || static_cast<TPrsSlUsl*>(FUslLst->GetItem(i))->TmplMdExm()->GrpNmb() != -1;
    if (!grouped) return true;
    for (int i = 0; i < FUslLst->Count(); ++i) {
      auto* u = static_cast<TPrsSlUsl*>(FUslLst->GetItem(i));
      // The service has to be loaded before its Cde() is read for the report line.
      if (!u->Usl()->LoadWithDetails()) Fail(u->Usl()->LastError());
      // Services without a group are collected as well; CompareExamScheme passes over them.
      usls.push_back({u->TmplMdExm()->GrpNmb(), u->TmplMdExm()->Req(), u->Price(), u->Oper()->Id(), u->Usl()->Cde(),
                      u->Oper()->OperCd(), u->Oper()->Name()});
    }
    // Performed work is matched by operation id. Rows without an operation are left out, so the
    // loop reads real ids only.
    TIBQuery* q = OpenRead(
        QStringLiteral("SELECT DISTINCT OPER_ID FROM VISITUSL WHERE (PRSSL_ID = %1) AND (OPER_ID IS NOT NULL)").arg(FId));
    if (!q) Fail(FLastError);
    for (q->First(); !q->Eof(); q->Next()) performed.insert(q->Field(0)->AsInteger());
    q->Close();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Suppose group 2 has required services A at 100.00 and B at 50.00, in that order. With neither
// performed, both are listed and the total is 150.00. With B performed, A is listed first and then
// withdrawn, so the group leaves nothing. With A performed, the loop ends at once and B is never
// looked at.
void TPrsSl::CompareExamScheme(int prsSlId, int prsCd, const std::vector<TExamSchemeUsl>& usls,
                               const std::set<int>& performed, TStringList* log) {
  // For each group in the order of its first service: its services until one
  // is performed, which takes back what the group listed of its own kind.
  std::vector<qint16> groups;
  // A linear search instead of a sorted set keeps the order of first appearance: services of
  // groups 3, 1, 3 give the order 3, 1.
  for (const TExamSchemeUsl& u : usls)
    if (u.GrpNmb != -1 && std::find(groups.begin(), groups.end(), u.GrpNmb) == groups.end()) groups.push_back(u.GrpNmb);
  TPriceLst req, opt;
  for (qint16 g : groups) {
    for (const TExamSchemeUsl& u : usls) {
      if (u.GrpNmb != g) continue;
      if (performed.count(u.OperId)) {
        // Only the list of the performed service's own kind is emptied. If an optional service was
        // performed, required ones of the group listed before it stay in the report, while those
        // after it are not reached.
        RemoveGroup(u.Req ? req : opt, g);
        break;
      }
      if (u.Req)
        req.push_back({g, u.Price, QStringLiteral("Группа: %1; Код услуги: %2, Медиц. услуга: %3, %4")
                                       .arg(g)
                                       .arg(u.UslCde, u.OperCd, u.OperName)});
      else
        opt.push_back({g, u.Price, QStringLiteral("Группа: %1; Медиц. услуга: %2, %3").arg(g).arg(u.OperCd, u.OperName)});
    }
  }
  // The log may be null; the comparison then runs without leaving any result.
  auto add = [log](const QString& line) {
    if (log) log->Add(line);
  };
  // The heading appears only when something is missing, so a complete case adds no lines.
  if (!req.empty() || !opt.empty()) add(QStringLiteral("Код ЗС: %1, Код пациента: %2").arg(prsSlId).arg(prsCd));
  double reduction = 0;
  const std::pair<const TPriceLst*, const char*> parts[] = {{&req, "Список обязательных услуг"},
                                                             {&opt, "Список необязательных услуг"}};
  for (const auto& [lst, header] : parts) {
    if (lst->empty()) continue;
    add(QString::fromUtf8(header));
    for (const TPrsSlUslPrice& p : *lst) {
      add(QStringLiteral("%1, Стоимость: %2").arg(p.Text, Money(p.Price)));
      reduction += p.Price;
    }
  }
  // Services with a zero price are still listed above, but they alone do not produce a total line.
  if (reduction >= 0.01) add(QStringLiteral("Сумма уменьшения стоимости ЗС: %1").arg(Money(reduction)));
}

// ---------------------------------------------------------------- TPrsSlLst

TPrsSlLst::TPrsSlLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSl>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlLst");
  FXmlItemName = QStringLiteral("PrsSlObj");
}

// ---------------------------------------------------------------- TPrsSlDir

void TPrsSlDir::Clear() {
  FMdPrsSetId = -1;
  FMdPrsSetDescr.clear();
  FPrsSlDirId = 0;
  FPrsSlId = -1;
  FNznId = FMthDgnStdId = FPrfMdId = FPrfBdId = -1;
  FMdSpcId = -1;
  FPrsDirId = -1;
  FMdSpcCdV021 = -1;
  FMdSpcName.clear();
}

void TPrsSlDir::SetMdPrsSetId(int v) {
  // The id is stored and the old description dropped before the early return, so with -1 or
  // without gDtMdValidate the text is empty and never belongs to an earlier id.
  FMdPrsSetId = v;
  FMdPrsSetDescr.clear();
  if (v == -1 || !gDtMdValidate) return;
  QVariant descr;
  gDtMdValidate->GetMedPersSetDescr(v, descr);
  FMdPrsSetDescr = VarToStr(descr);
}

// Turns the code in FMdSpcCdV021 into the id and the name. Both are replaced only after a
// successful check; on a refusal the message is shown and they keep their former values.
bool TPrsSlDir::ValidateMdSpc() {
  if (!gDtMdValidate) return false;
  TPrmVar prm;
  QString error;
  // The -1 mark goes to the check as Null, so "no code" is not looked up as a number.
  const QVariant code = FMdSpcCdV021 == -1 ? VarNull() : QVariant(int(FMdSpcCdV021));
  if (!gDtMdValidate->ValidateMdSpcCd(code, false, prm, error)) {
    ShowErrorMsg(error);
    return false;
  }
  // A Null id in the answer becomes -1 again.
  FMdSpcId = int(VarToIntDef(prm.MdSpcId, -1));
  FMdSpcName = VarToStr(prm.MdSpcName);
  return true;
}

// --------------------------------------------------------------- TPrsDspMap

TPrsDspMap::TPrsDspMap(TDtMdObj* dtMdObj) : FQry(new TIBQuery()) {
  // The object has its own query on dtMdObj's database and read transaction, so both must stay
  // usable for as long as look-ups are made.
  FQry->SetDatabase(dtMdObj->Database());
  FQry->SetTransaction(dtMdObj->IBTrRead());
}

TPrsDspMap::~TPrsDspMap() { delete FQry; }

// While the record is open the dates decide: with dtBeg on 15 March, a begin visit on 10 March
// gives cDspStateBefore and one on 15 March or later gives cDspStateBegun. Once it is closed the
// dates no longer matter, and only code 1 has a state of its own.
qint16 TPrsDspMap::StateOf(bool closed, int dspCsCd, const QDate& begVisitDate, const QDate& dtBeg) {
  if (!closed) return begVisitDate < dtBeg ? cDspStateBefore : cDspStateBegun;
  return dspCsCd == 1 ? cDspStateClosed1 : cDspStateClosed;
}

bool TPrsDspMap::GetDspState(TPrsDsp& prsDsp, const QString& dsUnCd, const QDate& dtBeg, const QDate& dtEnd, QString& error) {
  // Set first, so that both an empty result and a failed query leave cDspStateNone instead of the
  // state of an earlier look-up.
  prsDsp.SetDspState(cDspStateNone);
  error.clear();
  try {
    // A begin visit at any time of the end day counts (VIS_DT holds the time).
    // Prepared once for a series of look-ups (a check asks once per visit).
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT PrsDsp.VISMD_ID_END, PrsDsp.DSPCS_CD, VisMd.VIS_DT FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd "
        "ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN "
        "PERSDISP PrsDsp ON (PrsDsp.VISDS_ID_BEG = VisDS.VISDS_ID) LEFT OUTER JOIN DSSMLR DSSmLeft ON (DSSmLeft.DSUN_CD = "
        "VisDS.DSUN_CD) LEFT OUTER JOIN DSSMLR DSSmRght ON (DSSmRght.DSUN_CD_SMLR = VisDS.DSUN_CD) WHERE (VisMd.VIS_DT < "
        ":DT_AFTER) AND (PrsDsp.PRS_CD = :PRS_CD) AND ((VisDs.DSUN_CD = :DS1) OR (DSSmLeft.DSUN_CD_SMLR = :DS2) OR "
        "(DSSmRght.DSUN_CD = :DS3)) ORDER BY VisMd.VIS_DT DESC");
    if (FQry->SQL() != sql) FQry->SetSQL(sql);
    // The upper bound is exclusive: an end date of 31 March becomes "before 1 April 00:00", which
    // still takes in a visit on 31 March at 18:30.
    FQry->ParamByName(QStringLiteral("DT_AFTER")).SetAsVariant(QDateTime(dtEnd.addDays(1), QTime(0, 0)));
    FQry->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsDsp.PrsCd());
    // One diagnosis is bound three times: it may equal the visit's own, or be paired with it in
    // DSSMLR from either side.
    for (const char* p : {"DS1", "DS2", "DS3"}) FQry->ParamByName(QLatin1String(p)).SetAsVariant(dsUnCd);
    FQry->Open();
    // Rows come with the latest begin visit first and only the first is read, so the most recent
    // record decides. A filled VISMD_ID_END is what makes it closed.
    if (!FQry->IsEmpty())
      prsDsp.SetDspState(StateOf(!FQry->FieldByName("VISMD_ID_END")->IsNull(), FQry->FieldByName("DSPCS_CD")->AsInteger(),
                                 FQry->FieldByName("VIS_DT")->AsDate(), dtBeg));
    FQry->Close();
    return true;
  } catch (const Exception& e) {
    // The same query serves the next look-up, so it is closed after a failure as well.
    FQry->Close();
    error = e.Message();
    return false;
  }
}
