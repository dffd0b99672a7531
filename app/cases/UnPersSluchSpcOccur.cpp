/*
 * Ties a case to a special case by a pair of keys, the owner id and the id of the owned TSpcOccur,
 * and builds the find, insert and delete statements from that pair. Both ids must be set before a
 * statement is requested.
 */
#include "UnPersSluchSpcOccur.h"

#include "UnVisitUslSpcOccur.h"

TPrsSlSpcOccur::TPrsSlSpcOccur(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Created first so that the Clear below resets it too.
  FSpcOccur = new TSpcOccur(dtMdObj);
  TPrsSlSpcOccur::Clear();
}

TPrsSlSpcOccur::~TPrsSlSpcOccur() { delete FSpcOccur; }

void TPrsSlSpcOccur::Clear() {
  TObjModel::Clear();
  if (FSpcOccur) FSpcOccur->Clear();
}

void TPrsSlSpcOccur::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSSL_ID FROM PERSSLUCHSPCOCCUR WHERE (PRSSL_ID = %1) AND (SPCOCCUR_ID = %2)")
            .arg(FOwnerId)
            .arg(FSpcOccur->Id());
}

void TPrsSlSpcOccur::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (%1, %2)").arg(FOwnerId).arg(FSpcOccur->Id());
}

// Matching both keys removes this one link and leaves the other special cases of the case in
// place.
void TPrsSlSpcOccur::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSSLUCHSPCOCCUR WHERE (PRSSL_ID = %1) AND (SPCOCCUR_ID = %2)").arg(FOwnerId).arg(FSpcOccur->Id());
}

TPrsSlSpcOccurLst::TPrsSlSpcOccurLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSlSpcOccur>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlSpcOccurLst");
  FXmlItemName = QStringLiteral("PrsSlSpcOccurObj");
}
