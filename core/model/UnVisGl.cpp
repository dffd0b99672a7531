/*
 * Builds the SQL that finds rows referring to a visit goal, moves them to another goal and deletes
 * the goal. The cRefs table drives the search and the move, and the constructor registers its
 * kinds with the base. CheckReplaceCode must run before the replacement texts are built, since it
 * sets the FReplaceCode they use.
 */
#include "UnVisGl.h"

#include "VarUtils.h"

namespace {
// Table and goal column of each table that refers to a goal.
struct TVisGlRef {
  TObjDependent Kind;
  const char* Table;
  const char* Column;
  const char* Caption;
};
// A further referring table needs a row here. Kinds must be unique, because FindRef returns the
// first match.
const TVisGlRef cRefs[] = {
    {odMedExmTp, "MEDEXMTP", "VISGL_CD", "Вид медицинского обследования (MEDEXMTP)"},
    {odPersSluch, "PERSSLUCH", "VISGL_ID", "ЗС лечения (PERSSLUCH)"},
    {odOssidTpPrm, "OSSIDTPPRM", "VISGL_CD", "Вид реестра (OSSIDTPPRM)"},
    {odUslVisGoal, "USLVISGOAL", "VISGL_ID", "Цель посещения для услуги (USLVISGOAL)"},
    {odVisitMed, "VISITMED", "VISGL_CD", "Посещение (VISITMED)"},
};
const TVisGlRef* FindRef(TObjDependent kind) {
  for (const TVisGlRef& r : cRefs)
    if (r.Kind == kind) return &r;
  return nullptr;
}
}  // namespace

TVisGl::TVisGl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  TVisGl::Clear();
  for (const TVisGlRef& r : cRefs) AddDependent(r.Kind);
}

void TVisGl::Clear() {
  TObjModel::Clear();
  FCdV025.clear();
  FName.clear();
}

void TVisGl::GetDependentSql(TObjDependent kind, QString& sql, QString& caption) {
  sql.clear();
  caption.clear();
  const TVisGlRef* r = FindRef(kind);
  if (!r) return;
  // RDB$DATABASE holds exactly one row, so the query yields one row if any reference exists and
  // none otherwise, however many there are.
  sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT %1 FROM %2 WHERE (%1 = %3))")
            .arg(QLatin1String(r->Column), QLatin1String(r->Table)).arg(FId);
  caption = QString::fromUtf8(r->Caption);
}

bool TVisGl::ReplaceDependent(TObjDependent kind) {
  const TVisGlRef* r = FindRef(kind);
  // A kind outside the table has nothing to move, which counts as success.
  if (!r) return true;
  return ExecSql(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                     .arg(QLatin1String(r->Table), QLatin1String(r->Column))
                     .arg(FReplaceCode).arg(FId));
}

void TVisGl::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM VISGOAL WHERE VISGL_CD = %1").arg(FId); }

void TVisGl::GetReplaceCodeSql(QString& sql) {
  // MAX without GROUP BY returns a row even when nothing matches, so an unknown goal, or the goal
  // itself, shows up as NULL and not as an empty result.
  sql = QStringLiteral("SELECT MAX(VISGL_CD) FROM VISGOAL WHERE (VISGL_CD = %1) AND (VISGL_CD <> %2)")
            .arg(FReplaceCode).arg(FId);
}

bool TVisGl::CheckReplaceCode(const QString& replaceCode) {
  FLastError.clear();
  // Empty text means no replacement was given and leaves FReplaceCode untouched.
  if (replaceCode.isEmpty()) return true;
  const auto v = StrToInt(replaceCode.trimmed());
  if (!v) {
    FLastError = QStringLiteral("Код замены не переводится в число!");
    return false;
  }
  FReplaceCode = *v;
  return true;
}
