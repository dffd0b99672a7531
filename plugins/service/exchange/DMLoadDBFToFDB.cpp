#include "DMLoadDBFToFDB.h"

#include "ClientDataSet.h"
#include "DTools2Win.h"

TDtMdLoadDBFToFDB::TDtMdLoadDBFToFDB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), cdsDBF(new TClientDataSet(this)) {}

bool TDtMdLoadDBFToFDB::LoadDataSet(TDataSet*, bool, QStringList&, bool, bool, bool) {
  LastErrMsg = NotImplementedHint();
  return false;
}

bool TDtMdLoadDBFToFDB::RecalcVisUslUet(const QDate&, const QDate&) {
  LastErrMsg = NotImplementedHint();
  return false;
}
