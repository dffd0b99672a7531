#include "UnVisitUslSpcOccur.h"

TSpcOccur::TSpcOccur(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TSpcOccur::Clear(); }

void TSpcOccur::Clear() {
  TObjModel::Clear();
  FCd.clear();
  FName.clear();
  FUslTpId = -1;
}

TVisUslSpcOccur::TVisUslSpcOccur(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FSpcOccur = new TSpcOccur(dtMdObj);
  TVisUslSpcOccur::Clear();
}

TVisUslSpcOccur::~TVisUslSpcOccur() { delete FSpcOccur; }

void TVisUslSpcOccur::Clear() {
  TObjModel::Clear();
  if (FSpcOccur) FSpcOccur->Clear();
}

void TVisUslSpcOccur::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT VISUSL_ID FROM VISUSLSPCOCCUR WHERE (VISUSL_ID = %1) AND (SPCOCCUR_ID = %2)").arg(FOwnerId).arg(FSpcOccur->Id());
}

void TVisUslSpcOccur::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (%1, %2)").arg(FOwnerId).arg(FSpcOccur->Id());
}

TVisUslSpcOccurLst::TVisUslSpcOccurLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TVisUslSpcOccur>, dtMdObj) {
  FXmlListName = QStringLiteral("VisUslSpcOccurLst");
  FXmlItemName = QStringLiteral("VisUslSpcOccurObj");
}
