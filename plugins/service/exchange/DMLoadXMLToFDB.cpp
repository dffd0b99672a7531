#include "DMLoadXMLToFDB.h"

#include "DTools2Win.h"

TDtMdLoadXMLToFDB::TDtMdLoadXMLToFDB(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {}

bool TDtMdLoadXMLToFDB::LoadLFile() {
  LastErrMsg = NotImplementedHint();
  return false;
}

bool TDtMdLoadXMLToFDB::LoadHFile() {
  LastErrMsg = NotImplementedHint();
  return false;
}
