#include "DMQry.h"

#include "DMObj.h"
#include "IBQuery.h"

namespace {

TIBQuery* NewQuery(QObject* owner, TDtMdObj* obj, TIBTransaction* tr, const char* name) {
  auto* q = new TIBQuery(owner);
  q->SetName(QString::fromLatin1(name));
  q->SetDatabase(obj->Database());
  q->SetTransaction(tr);
  return q;
}

}  // namespace

TDtMdQry::TDtMdQry(QObject* owner, TDtMdObj* obj)
    : QObject(owner),
      FIBqryRead1(NewQuery(this, obj, obj->IBTrRead(), "IBqryRead1")),
      FIBqryRead2(NewQuery(this, obj, obj->IBTrRead(), "IBqryRead2")),
      FIBqryWrite1(nullptr),
      FIBqryWrite2(nullptr),
      FIBqryRead3(NewQuery(this, obj, obj->IBTrRead(), "IBqryRead3")) {
  FIBqryWrite1 = NewQuery(this, obj, obj->IBTrWrite(), "IBqryWrite1");
  FIBqryWrite2 = NewQuery(this, obj, obj->IBTrWrite(), "IBqryWrite2");
}

TDtMdQry::~TDtMdQry() {
  for (TIBQuery* q : {FIBqryRead1, FIBqryRead2, FIBqryWrite1, FIBqryWrite2, FIBqryRead3})
    if (q) q->Close();
}
