/*
 * Supplies the SQL, the checks and the loading for one row of PERSINSWARR, which the base class
 * TObjModel drives when a letter is loaded or saved. In memory -1 stands for no policy or
 * organisation and a null variant for an open end date, where the table holds NULL. Post adds a
 * check after the base post that an edited row still exists. Failures come back as false with the
 * text in FLastError.
 */
#include "UnPersInsWarr.h"

#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnModelSql.h"
#include "VarUtils.h"

namespace {

// Both joins are outer, so a policy without an insurer or a payment type still gives its row.
// GetPolicyDescr reads fields 0 to 6 by position, so the column order must stay as it is.
const char* const cPolicySql =
    "SELECT Tpp.TPP_NAME, PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB, InsCmp.INSC_CDE, InsCmp.INSC_NAME, "
    "PrsIns.PRSINS_DT_BEG, PrsIns.PRSINS_DT_END FROM PERSINS PrsIns LEFT OUTER JOIN INSCOMP InsCmp ON "
    "(InsCmp.INSC_CD = PrsIns.INSC_CD) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsIns.TPP_CD) "
    "WHERE (PrsIns.PRSINS_ID = %1)";

// The notes as written: their first 80 characters quoted, NULL when empty.
QString NotesSql(const QString& notes) {
  // The cut comes before the quoting, so the closing quote is never lost and the limit counts
  // characters of the note itself.
  return notes.isEmpty() ? QStringLiteral("NULL") : SqlStr(notes.left(TPrsInsW::cNotesLen));
}

QString DtEndSql(const QVariant& dt) { return VarIsClear(dt) ? QStringLiteral("NULL") : SqlDate(dt.toDate()); }

}  // namespace

TPrsInsW::TPrsInsW(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPrsInsW::Clear(); }

bool TPrsInsW::Validate() {
  // FLastError doubles as the result: it is emptied first and the first failed check fills it. The
  // number is tested trimmed, so one made of spaces counts as blank; a policy or an organisation
  // alone is enough.
  FLastError.clear();
  const QString missing = QStringLiteral("Не указано значение поля '%1'");
  if (FNmb.trimmed().isEmpty()) FLastError = missing.arg(QStringLiteral("№ гарантийного письма"));
  else if (FPrsInsId == -1 && FJobId == -1) FLastError = missing.arg(QStringLiteral("Полис или Организация"));
  return FLastError.isEmpty();
}

int TPrsInsW::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSINSW_ID")); }

void TPrsInsW::Clear() {
  TObjModel::Clear();
  FDtEnd = VarNull();
  FNotes.clear();
  FDtBeg = Today();
  FNmb.clear();
  FPrsInsId = -1;
  FJobId = -1;
  FPrsId = -1;
}

void TPrsInsW::GetFindSql(QString& sql) {
  // An id of -1 has to be matched as NULL, since an equality with NULL never holds in SQL. The
  // texts go in through one arg call with several values, which replaces the markers in a single
  // pass: a letter number such as "5%3" is not taken for a marker.
  sql = QStringLiteral("SELECT PRSINSW_ID FROM PERSINSWARR WHERE (PRS_ID = %1) AND (PRSINS_ID %2) AND (JOB_ID %3) "
                       "AND (PRSINSW_NMB = %4) AND (PRSINSW_DT_BEG = %5)")
            .arg(FPrsId)
            .arg(SqlEqIdOrIsNull(FPrsInsId), SqlEqIdOrIsNull(FJobId), SqlStr(FNmb), SqlDate(FDtBeg));
}

void TPrsInsW::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID, PRSINSW_NMB, PRSINSW_NOTES, PRSINSW_DT_BEG, "
                       "PRSINSW_DT_END, PRSINS_ID) VALUES(%1, %2, %3, %4, %5, %6, %7)")
            .arg(FId)
            .arg(FPrsId)
            .arg(SqlStr(FNmb), NotesSql(FNotes), SqlDate(FDtBeg), DtEndSql(FDtEnd), SqlIdOrNull(FPrsInsId));
}

void TPrsInsW::GetUpdateSql(QString& sql) {
  const auto idOrNull = [](int id) { return id == -1 ? VarNull() : QVariant(id); };
  // The patient is not among the columns, so an update never moves a letter to another patient.
  sql = ParamUpdateSql(QStringLiteral("PERSINSWARR"),
                       {{QStringLiteral("PRSINSW_NMB"), FNmb},
                        {QStringLiteral("PRSINSW_NOTES"), FNotes.isEmpty() ? VarNull() : QVariant(FNotes.left(cNotesLen))},
                        {QStringLiteral("PRSINS_ID"), idOrNull(FPrsInsId)},
                        {QStringLiteral("JOB_ID"), idOrNull(FJobId)},
                        {QStringLiteral("PRSINSW_DT_BEG"), FDtBeg},
                        {QStringLiteral("PRSINSW_DT_END"), VarIsClear(FDtEnd) ? VarNull() : QVariant(FDtEnd.toDate())},
                        {QStringLiteral("PRSINSW_ID"), FId}},
                       QStringLiteral("PRSINSW_ID"));
}

void TPrsInsW::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSINSWARR WHERE PRSINSW_ID = %1").arg(FId);
}

bool TPrsInsW::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRS_ID, PRSINSW_NMB, PRSINSW_NOTES, PRSINS_ID, PRSINSW_DT_BEG, "
                                        "PRSINSW_DT_END, JOB_ID FROM PERSINSWARR WHERE PRSINSW_ID = %1")
                             .arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    SetLoadedId(FId);
    auto intOr = [q](const char* name, int def) {
      TField* f = q->FieldByName(QLatin1String(name));
      return f->IsNull() ? def : f->AsInteger();
    };
    FPrsId = intOr("PRS_ID", -1);
    FNmb = q->FieldByName("PRSINSW_NMB")->AsString();
    if (!q->FieldByName("PRSINSW_NOTES")->IsNull()) FNotes = q->FieldByName("PRSINSW_NOTES")->AsString();
    FPrsInsId = intOr("PRSINS_ID", FPrsInsId);
    FDtBeg = q->FieldByName("PRSINSW_DT_BEG")->AsDate();
    TField* end = q->FieldByName("PRSINSW_DT_END");
    FDtEnd = end->IsNull() ? VarNull() : QVariant(end->AsDate());
    FJobId = intOr("JOB_ID", FJobId);
  }
  q->Close();
  return true;
}

bool TPrsInsW::Post(TStringList* log) {
  // Taken before the base post, so the test below works from the state the save began in.
  const bool update = FDataSetState == dssEdit;
  const bool posted = TObjModel::Post(log);
  // Only an edit needs the row check: an insert, a duplicate or another kind of failure goes back
  // as the base reported it. A row changed by another goes on, because a deletion may be behind it
  // and then gets the clearer message.
  if (!update || FDuplicate || (!posted && FLastError != cRowChangedByAnother)) return posted;
  // An update writes only what changed, so it may write nothing: a letter
  // deleted meanwhile is told by its row, not by the rows written.
  bool stored = false;
  if (FId != -1) {
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT 1 FROM PERSINSWARR WHERE PRSINSW_ID = :ID"), {{"ID", FId}}, true);
    stored = !q->Eof();
    q->Close();
  }
  if (stored) return posted;
  FLastError = QStringLiteral("Гарантийное письмо не найдено (возможно, удалено).");
  return false;
}

bool TPrsInsW::GetPolicyDescr(int prsInsId, QString& descr) {
  descr.clear();
  FLastError.clear();
  if (prsInsId == -1) return true;
  TIBQuery* q = OpenRead(QString::fromLatin1(cPolicySql).arg(prsInsId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    auto text = [q](int i) { return q->Field(i)->AsString(); };
    // Tested for null first, so an open date leaves its place in the text empty.
    auto date = [q](int i) { return q->Field(i)->IsNull() ? QString() : DateToStr(q->Field(i)->AsDate()); };
    descr = QStringLiteral("Вид оплаты: %1; Полис: серия %2 № %3; СМО: %4, %5; Дата нач: %6, Дата кон: %7")
                .arg(text(0), text(1), text(2), text(3), text(4), date(5), date(6));
  }
  q->Close();
  return true;
}
