/*
 * Looks up a special case by code, service type and date, and builds the SQL that links it to a
 * visit service. TVisUslSpcOccur owns a TSpcOccur and takes the second half of the link from its
 * id, so the case must be resolved before the link is searched for or inserted.
 */
#include "UnVisitUslSpcOccur.h"

#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

TSpcOccur::TSpcOccur(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TSpcOccur::Clear(); }

void TSpcOccur::Clear() {
  TObjModel::Clear();
  FCd.clear();
  FName.clear();
  FUslTpId = -1;
}

// Id and name change only when a row is found. After an empty code or a miss they keep their
// earlier values.
bool TSpcOccur::FindByCdOnDate(qint16 uslTpId, const QDate& date) {
  FLastError.clear();
  if (FCd.isEmpty()) return true;
  if (!CheckDtMdObj()) return false;
  // Both ends of the period count: an entry valid from day 10 to day 20 is found on either day. A
  // null end means still valid.
  static const QString sql = QStringLiteral(
      "SELECT SPCOCCUR_ID, SPCOCCUR_NAME FROM SPCOCCURENCE WHERE (USLTP_ID = :USLTP_ID) AND (SPCOCCUR_CD = :CD) AND "
      "(((SPCOCCUR_DT_BEG <= :DT) AND (SPCOCCUR_DT_END IS NULL)) OR (:DT BETWEEN SPCOCCUR_DT_BEG AND SPCOCCUR_DT_END))");
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        sql, {{QStringLiteral("USLTP_ID"), int(uslTpId)}, {QStringLiteral("CD"), FCd}, {QStringLiteral("DT"), date}},
        !FQueryOnRead);
    const bool found = !q->Eof();
    if (found) {
      FId = q->Fields(0).AsVariant().toInt();
      FName = q->Fields(1).AsVariant().toString();
    }
    q->Close();
    if (!found) FLastError = QStringLiteral("Значение: '%1' не найдено в справочнике 'Особый случай'").arg(FCd);
    return found;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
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

// The pair of ids identifies the link, so the query can only confirm that it exists.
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
