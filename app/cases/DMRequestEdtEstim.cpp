// The service estimate of a request: its items' head counts by sex and age
// against the services of their working conditions and of every node above
// them, priced on the calculation date.
#include "DMRequestEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <cstdlib>
#include <vector>

namespace {
qint64 IntOf(TDataSet* ds, const char* name) { return VarToIntDef(Fld(ds, name)->Value(), 0); }

// One head-count group of an item.
struct TGroup {
  // Held trimmed, since Quantity compares it exactly. A group with an empty sex is counted only
  // for services that name no sex.
  QString Sex;
  bool Ge40;
  int Cnt;
};

// The groups a service of the working conditions applies to: all without a
// sex; of that sex; of that sex and 40 and over.
int Quantity(const std::vector<TGroup>& groups, const QString& sex, bool ge40Only) {
  int q = 0;
  // The age flag matters only together with a sex. With groups M under 40: 10, F under 40: 5 and F
  // from 40: 3, a service without a sex gets 18, one for F gets 8, and one for F from 40 gets 3.
  for (const TGroup& g : groups)
    if (sex.isEmpty() || (g.Sex == sex && (!ge40Only || g.Ge40))) q += g.Cnt;
  return q;
}

// Opens the query on the text; the caller reads it from its first row.
TIBQuery* Read(TIBQuery* q, const QString& sql) {
  // The query objects of FQry are shared, so a new Read on the same object ends the previous
  // result; whatever is still needed must be copied out first.
  q->Close();
  q->SetSQL(sql);
  q->Open();
  return q;
}
}  // namespace

bool TDtMdRequestEdt::CheckRqstItmSex(int rqstId, QStringList& msgs) {
  msgs.clear();
  try {
    // The inner join passes over items that have no count rows at all; DISTINCT names an item once
    // however many of its rows lack the sex.
    TIBQuery* q = Read(FQry->IBqryRead1(),
                       QStringLiteral("SELECT DISTINCT RqstItm.RQSTI_REC_NMB FROM REQUESTITM RqstItm INNER JOIN REQUESTITMCNT "
                                      "RqstItmCnt ON (RqstItmCnt.RQSTI_ID = RqstItm.RQSTI_ID) WHERE (RqstItm.RQST_ID = %1) "
                                      "AND (RqstItmCnt.RQSTIC_SEX IS NULL) ORDER BY RqstItm.RQSTI_REC_NMB")
                           .arg(rqstId));
    QStringList nmbs;
    for (q->First(); !q->Eof(); q->Next()) nmbs << q->Field(0)->AsString();
    q->Close();
    // False with msgs still empty means an error that was already shown.
    if (nmbs.isEmpty()) return true;
    msgs << QStringLiteral("Не указан пол для записей с №: %1").arg(nmbs.join(QStringLiteral(", ")));
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRequestEdt::MakeUslWorkCopy() {
  TClientDataSet* w = clDSRqstUslEdt;
  w->Close();
  w->FieldDefs.Clear();
  for (int i = 0; i < IBqryRqstUslEdt->FieldCount(); ++i) {
    TField* f = IBqryRqstUslEdt->Field(i);
    // The structure follows the service query, so CalcRqstUsl opens that query first. Calculated
    // fields hold no stored data and are left out.
    if (!f->IsCalculated()) w->FieldDefs.Add(f->FieldName(), f->DataType(), f->Size());
  }
  w->CreateDataSet();
  // The copy is scratch and is never applied itself, so its edits and deletes need no change log.
  w->SetLogChanges(false);
  w->SetReadOnly(false);
  // The same pair CalcRqstItmUsl locates by. The estimate's later edits leave both fields alone,
  // so a row keeps its place while a loop walks the copy.
  w->SetIndexFieldNames(QStringLiteral("RQST_ID;USL_ID"));
}

void TDtMdRequestEdt::CalcRqstItmUsl(int rqstId, int rqstiId, const QVariant& tppId, const QDate& dtCalc) {
  // Read2 draws the new keys, Read3 the prices.
  TIBQuery* q = Read(FQry->IBqryRead1(), QStringLiteral("SELECT DISTINCT RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT "
                                                        "FROM REQUESTITMCNT WHERE (RQSTI_ID = %1)")
                                             .arg(rqstiId));
  std::vector<TGroup> groups;
  for (q->First(); !q->Eof(); q->Next())
    groups.push_back({q->Field(0)->AsString().trimmed(), VarToIntDef(q->Field(1)->Value(), 0) == 1,
                      int(VarToIntDef(q->Field(2)->Value(), 0))});
  q = Read(q, QStringLiteral("SELECT DISTINCT WrkEnvSetI.WRKENV_ID FROM REQUESTITM RqstItm INNER JOIN WORKENVSETITM "
                             "WrkEnvSetI ON ((WrkEnvSetI.WRKENVSET_ID = RqstItm.FCTHRMSET_ID) OR (WrkEnvSetI.WRKENVSET_ID = "
                             "RqstItm.WRKKNDSET_ID)) WHERE (RqstItm.RQSTI_ID = %1)")
                  .arg(rqstiId));
  TStringList nodes;
  for (q->First(); !q->Eof(); q->Next()) nodes.Add(q->Field(0)->AsString());
  q->Close();
  // An item without working conditions adds nothing to the estimate.
  if (nodes.Count() == 0) return;
  TAppProcObj proc(FDtMdObj);
  // Extends nodes in place with the ancestors, so the next query also finds services attached
  // higher up the tree.
  if (!proc.AddWrkEnvParents(nodes)) throw Exception(proc.LastErrMsg());
  // A service listed at several nodes under the same sex and age rule comes once. Differing rules
  // come as separate rows and their quantities add up: 10 for M and 8 for F make 18.
  q = Read(q, QStringLiteral("SELECT DISTINCT WrkEnvU.USL_ID, WrkEnvU.WRKENVU_SEX, WrkEnvU.WRKENVU_AGE_GE_40, "
                             "U.USL_CD_JOIN, U.USL_NAME_JOIN FROM WORKENVUSL WrkEnvU INNER JOIN USL U ON (U.USL_CD = "
                             "WrkEnvU.USL_ID) WHERE (WrkEnvU.WRKENV_ID IN (%1)) AND (WrkEnvU.USL_ID IS NOT NULL)")
                  .arg(CsvToIdList(StringsToText(nodes, QLatin1Char(',')))));
  TClientDataSet* w = clDSRqstUslEdt;
  for (q->First(); !q->Eof(); q->Next()) {
    const int qty = Quantity(groups, q->Field(1)->AsString().trimmed(), VarToIntDef(q->Field(2)->Value(), 0) != 0);
    // Skipped before pricing, so a service that fits nobody gets neither a row nor a key.
    if (qty <= 0) continue;
    const int uslId = q->Field(0)->AsInteger();
    QVariant price;
    GetUslPriceByTpp(FQry->IBqryRead3(), uslId, tppId, price, gGlbVar ? gGlbVar->LpuId : -1, VarNull(), dtCalc);
    // The row found comes from an earlier item or rule, or is a discounted one that CalcRqstUsl
    // kept with a zero count; either way it keeps its key and its discount.
    if (w->Locate(QStringLiteral("RQST_ID;USL_ID"), QVariantList{rqstId, uslId})) {
      w->Edit();
      Fld(w, "RQSTU_CNT_NORM")->SetValue(IntOf(w, "RQSTU_CNT_NORM") + qty);
    } else {
      w->Append();
      Fld(w, "RQSTU_ID")->SetValue(NewKey("GEN_RQSTU_ID"));
      Fld(w, "RQST_ID")->SetValue(rqstId);
      Fld(w, "USL_ID")->SetValue(uslId);
      Fld(w, "RQSTU_CNT_NORM")->SetValue(qty);
      Fld(w, "USL_CD_JOIN")->SetValue(q->Field(3)->Value());
      Fld(w, "USL_NAME_JOIN")->SetValue(q->Field(4)->Value());
    }
    // Takes back the mark CalcRqstUsl put on kept rows: the service is needed after all.
    Fld(w, "RQSTU_DEL")->SetValue(0);
    Fld(w, "RQSTU_PRICE")->SetValue(price);
    w->Post();
  }
  q->Close();
}

bool TDtMdRequestEdt::CalcRqstUsl(int rqstId, double& sum, QStringList& msgs) {
  msgs.clear();
  sum = 0;
  TIBQuery* u = IBqryRqstUslEdt;
  TClientDataSet* w = clDSRqstUslEdt;
  u->DisableControls();
  FUslRebuild = true;
  try {
    // Reads the stored request, not the header's pending edits. Without count rows the result is
    // empty; the null date and payment type are then harmless, because every quantity is 0 and
    // nothing gets priced.
    TIBQuery* q = Read(FQry->IBqryRead1(),
                       QStringLiteral("SELECT Rqst.RQST_DT_CALC, Rqst.TPP_ID, SUM(RqstItmCnt.RQSTIC_CNT) AS SUM_RQSTIC_CNT "
                                      "FROM REQUEST Rqst INNER JOIN REQUESTITM RqstItm ON (RqstItm.RQST_ID = Rqst.RQST_ID) "
                                      "INNER JOIN REQUESTITMCNT RqstItmCnt ON (RqstItmCnt.RQSTI_ID = RqstItm.RQSTI_ID) "
                                      "WHERE (Rqst.RQST_ID = %1) GROUP BY Rqst.RQST_DT_CALC, Rqst.TPP_ID")
                           .arg(rqstId));
    const QDate dtCalc = q->IsEmpty() ? QDate() : q->Field(0)->AsDate();
    const QVariant tppId = q->IsEmpty() ? QVariant() : q->Field(1)->Value();
    const qint64 total = q->IsEmpty() ? 0 : VarToIntDef(q->Field(2)->Value(), 0);
    q->Close();
    if (!u->Active()) u->Open();
    MakeUslWorkCopy();
    CopyDataSetRecs(u, w);
    // Only the discounted services stay before the items are counted again.
    for (w->First(); !w->Eof();) {
      if (IntOf(w, "RQSTU_CNT_DISC") != 0) {
        w->Edit();
        Fld(w, "RQSTU_CNT_NORM")->SetValue(0);
        Fld(w, "RQSTU_DEL")->SetValue(1);
        w->Post();
        w->Next();
      } else {
        w->Delete();
      }
    }
    q = Read(FQry->IBqryRead1(), QStringLiteral("SELECT DISTINCT RQSTI_ID FROM REQUESTITM WHERE (RQST_ID = %1)").arg(rqstId));
    // Collected first because CalcRqstItmUsl reuses IBqryRead1.
    std::vector<int> items;
    for (q->First(); !q->Eof(); q->Next()) items.push_back(q->Field(0)->AsInteger());
    q->Close();
    for (int rqstiId : items) CalcRqstItmUsl(rqstId, rqstiId, tppId, dtCalc);
    for (w->First(); !w->Eof(); w->Next()) {
      const qint64 norm = IntOf(w, "RQSTU_CNT_NORM"), disc = IntOf(w, "RQSTU_CNT_DISC");
      // Discounts are stored as negative counts and may not exceed the norm: norm 5 with discount
      // -8 becomes -5, leaving 0 to pay. A kept service that no item needs any more ends at 0 and
      // 0, still marked in RQSTU_DEL.
      if (std::abs(norm) < std::abs(disc)) {
        w->Edit();
        Fld(w, "RQSTU_CNT_DISC")->SetValue(-norm);
        w->Post();
      }
      // Overlapping rules can count a person twice. The message makes the result false, yet the
      // rows are still rebuilt and sum is still filled.
      if (norm > total)
        msgs << QStringLiteral("Для услуги '%1' расчетное количество больше количества пациентов!")
                    .arg(Fld(w, "USL_CD_JOIN")->AsString());
    }
    // The real rows are touched only from here on, so an error in the counting or pricing above
    // leaves them as they were.
    for (u->First(); !u->IsEmpty();) u->Delete();
    // A price of 100 with norm 10 and discount -2 adds 800.
    for (w->First(); !w->Eof(); w->Next())
      sum += Fld(w, "RQSTU_PRICE")->AsFloat() * double(IntOf(w, "RQSTU_CNT_NORM") + IntOf(w, "RQSTU_CNT_DISC"));
    CopyDataSetRecs(w, u);
    FUslRebuild = false;
    u->EnableControls();
    return msgs.isEmpty();
  } catch (const std::exception& e) {
    FUslRebuild = false;
    // Drops a row left half filled when the copying back fails.
    if (u->State() != dsBrowse) u->Cancel();
    u->EnableControls();
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRequestEdt::GetRqstUslWrkEnvNotFound(int rqstId, int uslId, QString& error, QString& text) {
  return WrkEnvNotFound("REQUESTITM", rqstId, uslId, error, text);
}
