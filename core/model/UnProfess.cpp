/*
 * Supplies the checks and SQL texts with which the base model stores a profession, and proposes
 * the next free code. Validate guards the code and name, the Get...Sql methods build statements
 * from the same two fields, and DoLoad reads them back by key.
 */
#include "UnProfess.h"

#include "DMQry.h"
#include "DTools2Qry.h"
#include "IBQuery.h"
#include "UnJob.h"
#include "UnModelSql.h"

TProfess::TProfess(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TProfess::Clear(); }

void TProfess::Clear() {
  TObjModel::Clear();
  FCd.clear();
  FName.clear();
}

// The first rule broken gives the message; an empty FLastError is the success result.
bool TProfess::Validate() {
  FLastError.clear();
  if (FCd.isEmpty()) FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Код"));
  else if (FCd.length() > cCdLen) FLastError = QStringLiteral("Код не может быть больше %1 символов.").arg(cCdLen);
  else if (FName.isEmpty()) FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование"));
  return FLastError.isEmpty();
}

bool TProfess::DoLoad() {
  // Clear works on the whole object, so the key is put aside and restored for the query. A key
  // without a row then leaves code and name empty and still returns true.
  const int id = FId;
  TProfess::Clear();
  FId = id;
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRFS_CD, PRFS_NAME FROM PROFESS WHERE PRFS_ID = :ID"), {{"ID", FId}});
  if (!q) return false;
  if (!q->IsEmpty()) {
    FCd = q->FieldValue("PRFS_CD").toString();
    FName = q->FieldValue("PRFS_NAME").toString();
  }
  q->Close();
  return true;
}

int TProfess::GetNewId() { return GenNewId(QStringLiteral("GEN_PRFS_ID")); }

void TProfess::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRFS_ID FROM PROFESS WHERE (PRFS_CD = %1) OR (PRFS_NAME = %2)").arg(SqlStr(FCd), SqlStr(FName));
}

void TProfess::GetInsertSql(QString& sql) {
  // Both texts go into one arg call, so a "%3" typed in the code is not taken for the name's
  // placeholder.
  sql = QStringLiteral("INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES(%1, %2, %3)").arg(FId).arg(SqlStr(FCd), SqlStr(FName));
}

void TProfess::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql(QStringLiteral("PROFESS"),
                       {{QStringLiteral("PRFS_CD"), FCd}, {QStringLiteral("PRFS_NAME"), FName}, {QStringLiteral("PRFS_ID"), FId}},
                       QStringLiteral("PRFS_ID"));
}

void TProfess::GetNextCd(QString& cd) {
  // Padding makes the text order follow the numbers: 9 and 10 compare as 000009 and 000010, while
  // unpadded 9 would come out highest.
  const QVariant highest =
      QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT PRFS_CD FROM PROFESS ORDER BY LPAD(PRFS_CD, %1, '0') DESC").arg(cCdLen), 0);
  cd = NextPaddedCd(highest, cCdLen);
}
