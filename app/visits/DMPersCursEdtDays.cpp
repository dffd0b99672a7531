// TDtMdPersCursEdt: the day count of a course and its picked days.
#include "DMPersCursEdt.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPersCurs.h"
#include "UnUslGrp.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <memory>

bool TDtMdPersCursEdt::CalcPrsCsDayCntEdt() {
  // Set to 0 first, so a failed calculation never leaves the count of an earlier course behind.
  FDayCnt = 0;
  FLastError.clear();
  try {
    // Counts the row as it stands in the editor, unsaved changes included: a temporary course is
    // filled by hand and never loaded, so it gets no data module. CalcPrsCsDayCnt counts the
    // stored course instead.
    TPrsCs cs(nullptr);
    cs.SetDtBeg(CourseDtBeg());
    const QVariant end = Course("PRSCS_DT_END");
    cs.SetDtEnd(VarIsClear(end) ? VarNull() : QVariant(end.toDate()));
    const QVariant annx = Course("CNTRCTANNX_ID");
    cs.SetCntrctAnnxId(annx);
    if (VarIsClear(annx)) {
      // Without an annex the counting rules come from the service group, so nothing can be counted
      // until one is known.
      if (!FUslGrp) throw Exception(QStringLiteral("Не определена группа услуг курса лечения!"));
      cs.SetFirstLastOneDay(FUslGrp->FirstLastOneDay());
      cs.SetPrsCsDtSel(FUslGrp->PrsCsDtSel());
    } else {
      // A paid course counts its dates, first and last day as one.
      cs.SetFirstLastOneDay(true);
      cs.SetPrsCsDtSel(false);
    }
    // The picked days matter only for a group that counts by selected dates; otherwise the begin
    // and end dates are enough.
    if (cs.PrsCsDtSel() && FDt->Active()) {
      const TBookmark keep = FDt->GetBookmark();
      for (FDt->First(); !FDt->Eof(); FDt->Next()) {
        // AddNew returns the index of the new entry, and GetItem turns it into the object to fill.
        auto* day = static_cast<TPrsCsDt*>(cs.DtLst()->GetItem(cs.DtLst()->AddNew(nullptr)));
        day->SetDt(FDt->FieldByName(QStringLiteral("PRSCSDT_DT"))->AsDate());
      }
      if (FDt->BookmarkValid(keep)) FDt->GotoBookmark(keep);
    }
    FDayCnt = cs.GetDaysCount();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersCursEdt::CalcPrsCsDayCnt(int prsCsId) {
  FDayCnt = 0;
  FLastError.clear();
  try {
    TPrsCs cs(FDtMdObj);
    cs.SetId(prsCsId);
    // The picked days have to be requested before Load, as the count may depend on them.
    cs.AddDetail(odPersCursDt);
    if (!cs.Load()) throw Exception(cs.LastError());
    FDayCnt = cs.GetDaysCount();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersCursEdt::UpdPrsCsDayCnt(int prsCsId) {
  FLastError.clear();
  try {
    // Only what this call started is rolled back; a caller's open work stays.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // Runs inside the write scope. On failure its FLastError is thrown on, so the scope is left
    // without a commit and the text reaches the caller.
    if (!CalcPrsCsDayCnt(prsCsId)) throw Exception(FLastError);
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("UPDATE PERSCURS SET PRSCS_DAY_CNT = :CNT WHERE PRSCS_CD = :CS"),
                                    {{QStringLiteral("CNT"), FDayCnt}, {QStringLiteral("CS"), prsCsId}}, true);
    q->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPersCursEdt::GetPrsCsDtLst(TStringList& strings) {
  try {
    strings.Clear();
    const TBookmark keep = FDt->GetBookmark();
    for (FDt->First(); !FDt->Eof(); FDt->Next())
      strings.Add(FDt->FieldByName(QStringLiteral("PRSCSDT_DT"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (FDt->BookmarkValid(keep)) FDt->GotoBookmark(keep);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Replaces the whole set: all present days are deleted and one row is posted per string, so an
// empty list leaves the course without picked days. The texts are dates such as GetPrsCsDtLst
// produces.
void TDtMdPersCursEdt::SetPrsCsDtLst(const TStringList& strings) {
  try {
    FDt->First();
    while (!FDt->IsEmpty()) FDt->Delete();
    for (int i = 0; i < strings.Count(); ++i) {
      FDt->Append();
      FDt->FieldByName(QStringLiteral("PRSCSDT_DT"))->SetAsString(strings.Strings(i));
      FDt->Post();
    }
  } catch (const std::exception& e) {
    // A text that is no date leaves a half-made row in insert state, which is dropped here. Days
    // deleted or posted before that point stay as they are.
    if (FDt->State() == dsInsert) FDt->Cancel();
    AppHandleException(this, e);
  }
}
