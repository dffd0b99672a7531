#include "DMDataCheckIB.h"

#include "DTools2Win.h"

TDtMdDataCheckIB::TDtMdDataCheckIB(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {}

bool TDtMdDataCheckIB::ExecChecks(TReportPrm*, TCheckErrLst*, QStringList&) {
  LastErrMsg = NotImplementedHint();
  return false;
}
