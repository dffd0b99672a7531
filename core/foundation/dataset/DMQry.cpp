/*
 * Hands out five scratch queries by slot, each made on first use with the database and
 * transactions captured by the constructor.
 */
#include "DMQry.h"

#include "DMObj.h"
#include "IBQuery.h"
#include "IBTransaction.h"

namespace {
const char* const cSlotNames[] = {"IBqryRead1", "IBqryRead2", "IBqryWrite1", "IBqryWrite2", "IBqryRead3"};
}  // namespace

TDtMdQry::TDtMdQry(QObject* owner, TDtMdObj* obj)
    : QObject(owner), FDatabase(obj->Database()), FTrRead(obj->IBTrRead()), FTrWrite(obj->IBTrWrite()) {}

TDtMdQry::~TDtMdQry() {
  for (TIBQuery* q : FQry)
    if (q) q->Close();
}

TIBQuery* TDtMdQry::Get(TSlot slot) {
  if (!FQry[slot]) {
    auto* q = new TIBQuery(this);
    q->SetName(QString::fromLatin1(cSlotNames[slot]));
    q->SetDatabase(FDatabase);
    q->SetTransaction(slot == Write1 || slot == Write2 ? FTrWrite : FTrRead);
    FQry[slot] = q;
  }
  return FQry[slot];
}

void TDtMdQry::Release() {
  for (TIBQuery*& q : FQry) {
    // Only queries parented to the bundle are deleted; one handed in through a setter with another
    // parent is merely forgotten.
    if (q && q->parent() == this) delete q;
    q = nullptr;
  }
}

int TDtMdQry::CreatedCount() const {
  int n = 0;
  for (const TIBQuery* q : FQry) n += q ? 1 : 0;
  return n;
}
