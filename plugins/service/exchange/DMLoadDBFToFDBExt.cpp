#include "DMLoadDBFToFDBExt.h"

#include "DTools2Win.h"

TDtMdLoadDBFToFDBExt::TDtMdLoadDBFToFDBExt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {}

bool TDtMdLoadDBFToFDBExt::LoadDataSet(TDataSet*, bool, QStringList&, bool, bool) {
  LastErrMsg = NotImplementedHint();
  return false;
}
