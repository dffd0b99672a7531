/*
 * Maps one node of DIAGNS to its row: the statement builders turn the fields into bound
 * parameters, DoLoad fills the fields from the row of FId, and LoadByDSUnCd first finds that id
 * from a code. Insert and update share WrittenDSUnCd and AddJoined, which decide whether the
 * derived code and the joined texts take part in the write. LoadByDSUnCd reports its refusals
 * through Fail, and one catch block turns them into a last error and a false result.
 */
#include "UnDiagns.h"

#include "DMObj.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DTools2Msg.h"
#include "UnLPU.h"
#include "VarUtils.h"

namespace {
// The first column of the first row (unassigned without a row), on the
// write transaction while it is active, else on the read one. Raises on a
// database error.
QVariant diagnsValue(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  // Reading on the active write transaction lets the look-up see rows that transaction has written
  // but not yet committed.
  TIBSQL* q = db->RunShared(sql, params, db->IBTrWrite()->InTransaction());
  QVariant v;
  if (!q->Eof()) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}

QString diagnsNoSubRubricText(const QString& cd) {
  return QStringLiteral("Не указана подрубрика для диагноза: %1!").arg(cd);
}
}  // namespace

TDiagns::TDiagns(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TDiagns::Clear(); }

int TDiagns::GetNewId() { return GenNewId(QStringLiteral("GEN_DS_ID")); }

void TDiagns::Clear() {
  TObjModel::Clear();
  FDSCd.clear();
  FDSUnCd.clear();
  FName.clear();
  FFullCd.clear();
  FCdJoin.clear();
  FNameJoin.clear();
  FEnabled = false;
  FHeader = false;
  FDspUch = false;
  FLevel = -1;
}

// With the full code "A00.1" at level 2 the result is "A001"; at level 1 with no full code and the
// short code "A00" it is "A00". Null and the unassigned QVariant mean different things to the
// callers, so they must not be merged.
QVariant TDiagns::WrittenDSUnCd() const {
  if (FLevel != 1 && FLevel != 2) return VarNull();
  QString cd = FFullCd.trimmed();
  if (cd.isEmpty() && FLevel == 1) cd = FDSCd.trimmed();
  if (cd.isEmpty()) return QVariant();
  return cd.remove(QLatin1Char('.'));
}

// The search binds FDSCd, the field that insert and update write to DS_CD, so here it has to hold
// the whole code without its point: "A001", not the short "1".
void TDiagns::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DSUN_CD = :DSUN_CD)");
  FSqlParams = {{"DSUN_CD", FDSCd}};
}

void TDiagns::GetInsertSql(QString& sql) {
  const QVariant unCd = WrittenDSUnCd();
  TSqlParams values = {{"DS_ID", FId},
                       {"DS_ID_PAR", !FParentId.isValid() || VarIsNull(FParentId) ? VarNull() : FParentId},
                       {"DS_CD", FDSCd},
                       {"DS_NAME", FName.left(cNameMaxLen)},
                       {"DS_LEV", int(FLevel)},
                       {"DS_DSP_UCH", 0},
                       {"DS_HEADER", FHeader ? 1 : 0},
                       {"DS_ENABLED", FEnabled ? 1 : 0},
                       {"DSUN_CD", unCd.isValid() ? unCd : VarNull()}};
  AddJoined(values);
  sql = ParamInsertSql("DIAGNS", std::move(values));
}

void TDiagns::AddJoined(TSqlParams& values) const {
  if (!FCdJoin.isEmpty()) values.emplace_back("DS_CD_JOIN", FCdJoin);
  if (!FNameJoin.isEmpty()) values.emplace_back("DS_NAME_JOIN", FNameJoin.left(cNameJoinMaxLen));
}

void TDiagns::GetUpdateSql(QString& sql) {
  TSqlParams values = {{"DS_ID", FId},
                       {"DS_CD", FDSCd},
                       {"DS_NAME", FName.left(cNameMaxLen)},
                       {"DS_LEV", int(FLevel)},
                       {"DS_HEADER", FHeader ? 1 : 0},
                       {"DS_ENABLED", FEnabled ? 1 : 0}};
  if (FUpdateDspUch) values.emplace_back("DS_DSP_UCH", FDspUch ? 1 : 0);
  const QVariant unCd = WrittenDSUnCd();
  // A chapter's Null counts as valid and is written; only the unassigned value leaves the column
  // out of the statement.
  if (unCd.isValid()) values.emplace_back("DSUN_CD", unCd);
  AddJoined(values);
  sql = ParamUpdateSql("DIAGNS", std::move(values), "DS_ID");
}

// FFullCd is not filled here, so a sub-category that is loaded and updated without SetFullCd does
// not get its DSUN_CD from the row just read.
bool TDiagns::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT DS_CD, DSUN_CD, DS_ID_PAR, DS_LEV, DS_NAME, DS_NAME_JOIN, DS_CD_JOIN, DS_DSP_UCH, DS_ENABLED, "
                     "DS_HEADER FROM DIAGNS WHERE DS_ID = %1")
          .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FDSCd = q->FieldByName("DS_CD")->AsString();
    FDSUnCd = q->FieldByName("DSUN_CD")->AsString();
    // Null is tested before the number is read, so that a missing parent or level stays distinct
    // from a stored 0, which is a real level (a chapter).
    FParentId = q->FieldByName("DS_ID_PAR")->IsNull() ? VarNull() : QVariant(q->FieldByName("DS_ID_PAR")->AsInteger());
    FLevel = q->FieldByName("DS_LEV")->IsNull() ? short(-1) : short(q->FieldByName("DS_LEV")->AsInteger());
    FName = q->FieldByName("DS_NAME")->AsString();
    FNameJoin = q->FieldByName("DS_NAME_JOIN")->AsString();
    FCdJoin = q->FieldByName("DS_CD_JOIN")->AsString();
    FDspUch = q->FieldByName("DS_DSP_UCH")->AsInteger() == 1;
    FEnabled = q->FieldByName("DS_ENABLED")->AsInteger() == 1;
    FHeader = q->FieldByName("DS_HEADER")->AsInteger() == 1;
  }
  q->Close();
  return true;
}

bool TDiagns::LoadByDSUnCd(bool strict) {
  FLastError.clear();
  const QString cd = FDSCd.trimmed();
  try {
    if (cd.isEmpty()) {
      if (strict) Fail(QStringLiteral("Не указан код диагноза"));
      return true;
    }
    if (!CheckDtMdObj()) return false;
    // A code wider than the column names no row (binding it would fail).
    const QVariant id = cd.length() > cDSUnCdMaxLen ? QVariant() : diagnsValue(FDtMdObj, QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DS_ENABLED = 1) AND (DSUN_CD = :DSUN_CD)"),
                                    {{"DSUN_CD", cd}});
    if (!id.isValid() || VarIsNull(id)) {
      // The id is reset before Fail raises, so the object does not keep pointing at the node of an
      // earlier search.
      FId = -1;
      Fail(NotFoundInBookText(QStringLiteral("Диагноз")));
    }
    FId = id.toInt();
    // Load replaces FDSCd with the row's own DS_CD, so the messages below show the stored short
    // code, not the text searched for.
    if (!Load()) return false;
    if (strict) {
      const QVariant children =
          diagnsValue(FDtMdObj, QStringLiteral("SELECT COUNT(*) FROM GET_DIAGNS_CHILD(:DS_ID)"), {{"DS_ID", FId}});
      // The question comes up only when the procedure counts at least one child; a refusal raises
      // and gives false, though the node's fields are already loaded.
      if (children.toInt() > 0 &&
          !AskOkCancel(diagnsNoSubRubricText(FDSCd) + QChar(13) + QStringLiteral("Все равно записать?")))
        Fail(diagnsNoSubRubricText(FDSCd));
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}
