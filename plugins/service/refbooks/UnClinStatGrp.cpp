#include "UnClinStatGrp.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

TClinStatGrp::TClinStatGrp(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) { Clear(); }

void TClinStatGrp::Clear() {
  FName.clear();
  FDtEnd = VarNull();
  FDtBeg = QDate::currentDate();
  FId = -1;
  FCsgNmb.clear();
  FUslGrpId = -1;
}

bool TClinStatGrp::FindIdByNmb(const QDate& date) {
  try {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT CSG_ID FROM CLINSTATGRP WHERE (CSG_NMB = :NMB) AND ((:DT BETWEEN CSG_DT_BEG "
                                                   "AND CSG_DT_END) OR ((CSG_DT_BEG <= :DT) AND (CSG_DT_END IS NULL)))"),
                                    {{QStringLiteral("NMB"), FCsgNmb}, {QStringLiteral("DT"), date}}, false);
    const bool found = !q->Eof();
    if (found) FId = q->Fields(0).AsVariant().toInt();
    q->Close();
    if (!found) throw Exception(QStringLiteral("Не найдена КСГ: %1").arg(FCsgNmb));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TClinStatGrp::Write(const QString& sql, bool withKey, QString& error) {
  try {
    if (FId == -1) {
      TIBSQL* g = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_CSG_ID, 1) FROM RDB$DATABASE"), {}, false);
      FId = g->Fields(0).AsVariant().toInt();
      g->Close();
    }
    TSqlParams params{{QStringLiteral("ID"), FId},
                      {QStringLiteral("NAME"), FName.left(cNameMaxLen)},
                      {QStringLiteral("BEG"), FDtBeg},
                      {QStringLiteral("END"), VarIsClear(FDtEnd) ? VarNull() : FDtEnd}};
    if (withKey) {
      params.emplace_back(QStringLiteral("NMB"), FCsgNmb);
      params.emplace_back(QStringLiteral("GRP"), FUslGrpId);
    }
    FDtMdObj->RunShared(sql, params, true)->Close();
    return true;
  } catch (const std::exception& e) {
    error = FailedSqlText(e, sql);
    return false;
  }
}

bool TClinStatGrp::Insert(QString& error) {
  return Write(QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_NAME, USLGRP_ID, CSG_DT_BEG, CSG_DT_END) "
                              "VALUES (:ID, :NMB, :NAME, :GRP, :BEG, :END)"),
               true, error);
}

bool TClinStatGrp::Update(QString& error) {
  if (FId == -1) {
    error = QStringLiteral("Не указан код КСГ");
    return false;
  }
  return Write(QStringLiteral("UPDATE CLINSTATGRP SET CSG_NAME = :NAME, CSG_DT_BEG = :BEG, CSG_DT_END = :END WHERE (CSG_ID = :ID)"), false,
               error);
}
