/*
 * Works with staff sets: a header row in MEDPERSSET and its specialists in MEDPERSSETITM, one of
 * them leading. A list of specialists is read from the database or built by hand, turned into
 * numeric keys and matched against the stored sets; when none matches, a new set is written. The
 * same class describes sets, lists them, and deletes them with or without moving their references.
 * Reads that must see unfinished changes go through the write query. The private SQL helpers raise
 * on failure, and the public methods that call them turn this into FLastError and a result.
 */
#include "UnMedPersSet.h"

#include "WaitCursor.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "WriteScope.h"

#include <QApplication>
#include <QGuiApplication>

namespace {
// Tables and columns that refer to a staff set, in the order of the check.
struct TSetRef {
  const char* Table;
  const char* Column;
};
// The first row with a hit ends the check, so the order decides which table the refusal names.
// Each column here has to be moved in ReplaceRefs too, or a delete with replacement is refused by
// this check while references remain.
const TSetRef cCheckRefs[] = {
    {"VISITMED", "MDPRSSET_ID"},     {"VISITUSL", "MDPRSSET_ID_DIR"},     {"PERSCURS", "MDPRSSET_ID"},
    {"PERSCURSOPER", "MDPRSSET_ID"}, {"PERSCURSOPER", "MDPRSSET_ID_DIR"}, {"CONTRACTITM", "MDPRSSET_ID"},
    {"CONTRACTITM", "MDPRSSET_ID_DIR"}, {"EPMR", "MDPRSSET_ID"},          {"PERSDIR", "MDPRSSET_ID"},
    {"PERSSLDIR", "MDPRSSET_ID"},    {"REESTR", "MDPRSSET_ID"},           {"REESTR", "MDPRSSET_ID_DIR"},
};
// References moved to the replacement before the visits are.
const TSetRef cReplaceRefs[] = {
    {"CONTRACTITM", "MDPRSSET_ID"}, {"CONTRACTITM", "MDPRSSET_ID_DIR"}, {"EPMR", "MDPRSSET_ID"},
    {"PERSCURS", "MDPRSSET_ID"},    {"PERSCURSOPER", "MDPRSSET_ID"},    {"PERSCURSOPER", "MDPRSSET_ID_DIR"},
    {"PERSDIR", "MDPRSSET_ID"},     {"PERSSLDIR", "MDPRSSET_ID"},       {"REESTR", "MDPRSSET_ID"},
    {"REESTR", "MDPRSSET_ID_DIR"},
};
// Two empty values match, an empty and a filled one do not. The different defaults keep two values
// that are not numbers apart: they become -1 and -2.
bool VarEqualOrBothNull(const QVariant& a, const QVariant& b) {
  if (VarIsClear(a) || VarIsClear(b)) return VarIsClear(a) && VarIsClear(b);
  return VarToIntDef(a, -1) == VarToIntDef(b, -2);
}
QString Initial(const QString& text) { return text.trimmed().left(1); }
}  // namespace

TMedPersSet::TMedPersSet(TDtMdQry* qry, TDtMdObj* dtMdObj, int lpuId, const QVariant& setId, const QString& podrFilter,
                         const QDate& onDate, const QVariant& mdSpcFilter)
    : FQry(qry), FDtMdObj(dtMdObj) {
  // Runs first, because it would otherwise overwrite the arguments with its defaults: today's date
  // and the filter "-1".
  Reset();
  FLpuId = lpuId;
  FSetId = VarIsClear(setId) ? VarNull() : setId;
  FPodrFilter = podrFilter;
  FOnDate = onDate;
  FMdSpcFilter = VarIsClear(mdSpcFilter) ? VarNull() : mdSpcFilter;
}

TMedPersSet::TMedPersSet(TDtMdQry* qry, TDtMdObj* dtMdObj, int lpuId) : FQry(qry), FDtMdObj(dtMdObj) {
  Reset();
  FLpuId = lpuId;
}

// Only the list entries belong to this object; the query module and the model object are passed in
// and left alone.
TMedPersSet::~TMedPersSet() { ClearDoctSpecs(); }

void TMedPersSet::Reset() {
  FSetId = VarNull();
  FMdSpcFilter = VarNull();
  FSinglePodrCd = VarNull();
  FOnDate = Today();
  FPodrFilter = QStringLiteral("-1");
  FLastSql.clear();
  FLastError.clear();
}

// Packs specialist, department and leading flag into one number: specialist 12, department 34,
// leading gives (12 * 10000 + 34) * 10 + 1 = 1200341; without a department and not leading it is
// 1200000. Four decimal digits are reserved for the department, so keys are distinct for
// department ids up to 9999.
qint64 TMedPersSet::ItemKey(const TDoctSpec& spec) {
  const qint64 podr = VarIsClear(spec.PodrId) ? 0 : VarToIntDef(spec.PodrId, 0);
  return ((VarToIntDef(spec.DoctSpcId, 0) * 10000) + podr) * 10 + (spec.DoctSpcMain ? 1 : 0);
}

// The keys follow the order of the list, and only selected entries are counted. Together the text
// and the count identify a set in FindOrInsert.
QString TMedPersSet::KeyList(int* selectedCount) const {
  QStringList keys;
  for (const TDoctSpec* s : FDoctSpecs)
    if (s->Selected) keys << QString::number(ItemKey(*s));
  if (selectedCount) *selectedCount = keys.size();
  return keys.join(QStringLiteral(", "));
}

// Adds the entry already selected and without looking for an equal one; the list owns it until
// ClearDoctSpecs.
void TMedPersSet::AddDoctSpec(const QVariant& doctSpcId, bool main, const QVariant& podrId) {
  auto* s = new TDoctSpec;
  s->DoctSpcId = doctSpcId;
  s->DoctSpcMain = main;
  s->PodrId = VarIsClear(podrId) ? VarNull() : podrId;
  s->Selected = true;
  FDoctSpecs.push_back(s);
}

void TMedPersSet::ClearDoctSpecs() {
  for (TDoctSpec* s : FDoctSpecs) delete s;
  FDoctSpecs.clear();
}

// Builds the list of candidates for the organisation and, when a set is given, marks its members
// in it. Query failures are returned through FLastError without showing a message.
bool TMedPersSet::LoadDoctSpecs() {
  FLastError.clear();
  try {
    const QString spcPart = VarIsClear(FMdSpcFilter)
                                ? QString()
                                : QStringLiteral(" AND (DoctSpc.MDSPC_ID IN (%1))").arg(CsvToIdList(VarToStr(FMdSpcFilter)));
    const QString d = "'" + DateToStr(FOnDate) + "'";
    // Without a department filter ("-1" or empty) only assignments with no end date count,
    // whatever FOnDate is. With a filter the assignment must cover FOnDate, both end days
    // included, or have begun by then and still be open.
    const QString podrPart =
        FPodrFilter.isEmpty() || FPodrFilter == QLatin1String("-1")
            ? QStringLiteral(" AND (DPodr.DOCTPODR_DT_END IS NULL)")
            : QStringLiteral(" AND ((DPodr.PODR_ID IN (%1)) AND (((DPodr.DOCTPODR_DT_BEG <= %2) AND (DPodr.DOCTPODR_DT_END IS NULL)) OR "
                             "(%2 BETWEEN DPodr.DOCTPODR_DT_BEG AND DPodr.DOCTPODR_DT_END)))")
                  .arg(CsvToIdList(FPodrFilter), d);
    // The condition on P.LPU_ID drops rows where the outer join found no department, so each
    // candidate has one. A specialist assigned to two departments gives two rows.
    const QString candidates =
        QStringLiteral(
            "SELECT DISTINCT DoctSpc.DOCTSPC_ID, DoctSpc.DOCT_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
            "M.MDSPC_CD_V021, M.MDSPC_NAME, M.MDEDCTNTP_ID, DPodr.PODR_ID, P.PODR_CD_JOIN, P.PODR_NAME_JOIN FROM DOCTSPEC DoctSpc "
            "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DoctSpc.DOCT_ID) LEFT OUTER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DoctSpc.DOCTSPC_ID) "
            "LEFT OUTER JOIN PODR P ON (P.PODR_ID = DPodr.PODR_ID) INNER JOIN MEDSPEC M ON (M.MDSPC_ID = DoctSpc.MDSPC_ID) "
            "WHERE (P.LPU_ID = %1)%2%3")
            .arg(FLpuId)
            .arg(podrPart, spcPart);
    QString sql;
    if (VarIsClear(FSetId)) {
      sql = candidates + QStringLiteral(" ORDER BY D.DOCT_SURNAME, D.DOCT_NAME, M.MDSPC_CD_V021, P.PODR_CD_JOIN");
    } else {
      // Set members stored without a department cannot come from the candidates, so the second
      // half of the UNION adds them with NULL department columns. The outer SELECT lets the whole
      // union be sorted by plain column names.
      sql = QStringLiteral(
                "SELECT DISTINCT DOCTSPC_ID, DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC, MDSPC_CD_V021, MDSPC_NAME, "
                "MDEDCTNTP_ID, PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM (%1 UNION SELECT DISTINCT DoctSpc.DOCTSPC_ID, DoctSpc.DOCT_ID, "
                "D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, M.MDSPC_CD_V021, M.MDSPC_NAME, M.MDEDCTNTP_ID, "
                "CAST(NULL AS INTEGER) AS PODR_ID, CAST(NULL AS VARCHAR(32)) AS PODR_CD_JOIN, CAST(NULL AS VARCHAR(240)) AS PODR_NAME_JOIN "
                "FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DoctSpc.DOCT_ID) INNER JOIN MEDSPEC M ON (M.MDSPC_ID = DoctSpc.MDSPC_ID) "
                "WHERE (MdPrsSetItm.MDPRSSET_ID = %2) AND (MdPrsSetItm.PODR_ID IS NULL)) "
                "ORDER BY DOCT_SURNAME, DOCT_NAME, MDSPC_CD_V021, PODR_CD_JOIN")
                .arg(candidates)
                .arg(VarToIntDef(FSetId, -1));
    }
    FLastSql = sql;
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err);
    if (!q) throw Exception(err);
    // The old list is dropped only after the query has opened, so a failure before this point
    // leaves it intact.
    ClearDoctSpecs();
    for (; !q->Eof(); q->Next()) {
      auto* s = new TDoctSpec;
      s->DoctSpcId = q->FieldByName("DOCTSPC_ID")->Value();
      s->DoctId = q->FieldByName("DOCT_ID")->Value();
      s->DoctCd = q->FieldByName("DOCT_CD")->AsString();
      s->DoctSurname = q->FieldByName("DOCT_SURNAME")->AsString();
      s->DoctName = q->FieldByName("DOCT_NAME")->AsString();
      s->DoctPatronymic = q->FieldByName("DOCT_PATRONYMIC")->AsString();
      s->MdEdctnTpId = q->FieldByName("MDEDCTNTP_ID")->Value();
      // -1 stands for a specialty without a V021 code.
      s->MdSpcCdV021 = q->FieldByName("MDSPC_CD_V021")->IsNull() ? -1 : static_cast<qint16>(q->FieldByName("MDSPC_CD_V021")->AsInteger());
      s->MdSpcName = q->FieldByName("MDSPC_NAME")->AsString();
      s->PodrId = q->FieldByName("PODR_ID")->Value();
      s->PodrCdJoin = q->FieldByName("PODR_CD_JOIN")->AsString();
      s->PodrNameJoin = q->FieldByName("PODR_NAME_JOIN")->AsString();
      FDoctSpecs.push_back(s);
    }
    // The next query may run on the same IBqryRead1, so the first result has to be read to its end
    // and closed here.
    q->Close();
    if (!VarIsClear(FSetId)) {
      q = QryOpenSql(FQry->IBqryRead1(),
                     QStringLiteral("SELECT DISTINCT DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID FROM MEDPERSSETITM WHERE (MDPRSSET_ID = %1)")
                         .arg(VarToIntDef(FSetId, -1)),
                     err);
      if (!q) throw Exception(err);
      for (; !q->Eof(); q->Next()) {
        const QVariant spc = q->FieldByName("DOCTSPC_ID")->Value();
        const QVariant podr = q->FieldByName("PODR_ID")->Value();
        const bool main = q->FieldByName("DOCTSPC_MAIN")->AsInteger() == 1;
        // A member is matched by specialist and department together, so the same doctor in another
        // department stays unmarked. A stored member that matches no listed row marks nothing.
        for (TDoctSpec* s : FDoctSpecs)
          if (VarEqualOrBothNull(s->DoctSpcId, spc) && VarEqualOrBothNull(s->PodrId, podr)) {
            s->Selected = true;
            s->DoctSpcMain = main;
          }
      }
      q->Close();
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Never returns false: a failed statement raises with the model object's message, which lets the
// callers chain steps without testing each one. The text is kept in FLastSql before it runs.
bool TMedPersSet::Exec(const QString& sql) {
  FLastSql = sql;
  if (!FDtMdObj->ExecSql(sql)) throw Exception(FDtMdObj->LastErrMsg());
  return true;
}

// Reads through the write query, so rows written earlier in the same transaction are visible. No
// row and a NULL value both come back as Null.
QVariant TMedPersSet::WriteValue(const QString& sql) {
  FLastSql = sql;
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), sql, err);
  if (!q) throw Exception(err);
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

QString TMedPersSet::DuplicateText(const QString& keyList, int count) {
  const QString descr = VarIsClear(FSetId)
                            ? QString()
                            : VarToStr(WriteValue(QStringLiteral("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE (MDPRSSET_ID = %1)")
                                                      .arg(VarToIntDef(FSetId, -1))));
  // The opening word is tested in FindOrInsert to recognise this failure, so changing it there or
  // here alone would break the link. All texts go in through one arg call, so percent signs in the
  // description stay as they are.
  return QStringLiteral("Обнаружен дубликат набора медперсонала: %1; %2.%3Параметры: ('%4', %5).%3Проверьте справочник 'Набор медперсонала'.")
      .arg(QString::number(VarToIntDef(FSetId, -1)), descr, QStringLiteral("\r"), keyList, QString::number(count));
}

// Needs an open write transaction and leaves the commit to the caller. The header row goes in
// first, then the members that carry its id, and the description is computed last, when the
// members are in place.
void TMedPersSet::InsertSet() {
  const int id = static_cast<int>(VarToIntDef(WriteValue(QStringLiteral("SELECT GEN_ID(GEN_MDPRSSET_ID, 1) FROM RDB$DATABASE")), -1));
  if (id == -1) throw Exception(QStringLiteral("Не получено значение генератора GEN_MDPRSSET_ID: запись не добавлена"));
  Exec(QStringLiteral("INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES(%1, %2)").arg(id).arg(FLpuId));
  for (const TDoctSpec* s : FDoctSpecs) {
    if (!s->Selected) continue;
    const int spc = static_cast<int>(VarToIntDef(s->DoctSpcId, -1));
    // The test ignores the department: a specialist selected in two departments is written once,
    // with the department and leading flag of the first entry.
    const QVariant there = WriteValue(
        QStringLiteral("SELECT MDPRSSET_ID FROM MEDPERSSETITM WHERE (MDPRSSET_ID = %1) AND (DOCTSPC_ID = %2)").arg(id).arg(spc));
    if (!VarIsClear(there)) continue;
    Exec(QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES(%1, %2, %3, %4, %5)")
             .arg(id)
             .arg(spc)
             .arg(s->DoctSpcMain ? 1 : 0)
             .arg(VarIsClear(s->PodrId) ? QStringLiteral("NULL") : QString::number(VarToIntDef(s->PodrId, -1)))
             .arg(FLpuId));
  }
  Exec(QStringLiteral("UPDATE MEDPERSSET SET MDPRSSET_DESCR = (SELECT MDPRSSET_DESCR FROM GET_MEDPERSSET_DESCR(%1)) WHERE MDPRSSET_ID = %1")
           .arg(id));
  // Set last, so a failure on the way does not leave the id of an unfinished set here.
  FSetId = id;
}

// Finds the stored set equal to the selected specialists or creates it, leaving its id in FSetId.
// Runs inside the caller's transaction if one is open, otherwise in its own.
bool TMedPersSet::FindOrInsert() {
  FSetId = VarNull();
  FLastError.clear();
  int k = 0;
  const QString keys = KeyList(&k);
  int m = 0;
  for (const TDoctSpec* s : FDoctSpecs)
    if (s->DoctSpcMain) ++m;
  // Nothing selected is a valid outcome: success with a Null set id and no database access.
  if (k == 0) return true;
  if (m == 0 || m > 1) {
    FLastError = m == 0 ? QStringLiteral("Не указан ведущий специалист!") : QStringLiteral("Количество ведущих специалистов больше 1!");
    AppHandleException(nullptr, Exception(FLastError));
    return false;
  }
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  // Only a transaction begun here is committed or rolled back here. In a caller's transaction a
  // failure may leave rows already written, and undoing them is up to the caller.
  const bool own = !tr->InTransaction();
  try {
    if (own) tr->StartTransaction();
    const QString sql = QStringLiteral("SELECT MDPRSSET_ID, SQLCODE_OUT FROM GET_MDPRSSET_ID(%1, '%2', %3)")
                            .arg(FLpuId)
                            .arg(SqlEscapeQuotes(keys))
                            .arg(k);
    FLastSql = sql;
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), sql, err);
    if (!q) throw Exception(err);
    FSetId = q->IsEmpty() ? VarNull() : q->FieldByName("MDPRSSET_ID")->Value();
    const int code = q->IsEmpty() ? 0 : q->FieldByName("SQLCODE_OUT")->AsInteger();
    q->Close();
    // A non-zero code is treated as a duplicate set. It is tested before the insert, so an
    // ambiguous match never leads to one more copy.
    if (code != 0) throw Exception(DuplicateText(keys, k));
    if (VarIsClear(FSetId)) InsertSet();
    if (own) tr->Commit();
    return true;
  } catch (const Exception& e) {
    if (own && tr->InTransaction()) tr->Rollback();
    FLastError = e.Message();
    // For a duplicate the id reported by the procedure is kept, so the caller can tell which set
    // is meant; after any other failure, a failed commit included, the id is reset to Null.
    if (!FLastError.startsWith(QStringLiteral("Обнаружен"))) FSetId = VarNull();
    AppHandleException(nullptr, e);
    return false;
  }
}

// Builds a set led by the given specialist. When both the annex and the service are known, the
// other specialists from the sets of the matching contract items join as not leading, all with the
// same department; -1 means no department. On failure setId stays Null.
void TMedPersSet::GetSetIdForDoct(int doctSpcId, int podrId, const QVariant& cntrctAnnxId, const QVariant& uslId, QVariant& setId) {
  ClearDoctSpecs();
  const QVariant podr = podrId == -1 ? VarNull() : QVariant(podrId);
  AddDoctSpec(doctSpcId, true, podr);
  setId = VarNull();
  if (!VarIsClear(uslId) && !VarIsClear(cntrctAnnxId)) {
    QString err;
    TIBQuery* q = QryOpenSql(
        FQry->IBqryRead1(),
        QStringLiteral("SELECT DISTINCT MdPrsSetItm.DOCTSPC_ID FROM CONTRACTITM CntrctItm INNER JOIN MEDPERSSETITM MdPrsSetItm "
                       "ON (MdPrsSetItm.MDPRSSET_ID = CntrctItm.MDPRSSET_ID) WHERE (CntrctItm.CNTRCTANNX_ID = %1) AND "
                       "(CntrctItm.USL_ID = %2) AND (MdPrsSetItm.DOCTSPC_ID <> %3)")
            .arg(VarToIntDef(cntrctAnnxId, -1))
            .arg(VarToIntDef(uslId, -1))
            .arg(doctSpcId),
        err);
    if (!q) {
      FLastError = err;
      return;
    }
    // The leading specialist is excluded by the query, so no second entry for the same person's
    // specialty is added.
    for (; !q->Eof(); q->Next()) AddDoctSpec(q->Field(0)->Value(), false, podr);
    q->Close();
  }
  if (FindOrInsert()) setId = FSetId;
}

// Gives the members as "Surname N. P.; Surname N. P.", the leading one first because its flag 1
// sorts before 0. An unset id gives an empty text.
void TMedPersSet::GetDoctNames(QString& names) {
  names.clear();
  if (VarIsClear(FSetId)) return;
  // One prepared statement per connection: a load describes thousands of visits.
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC FROM MEDPERSSETITM MdPrsSetItm "
                       "INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
                       "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DoctSpc.DOCT_ID) WHERE MdPrsSetItm.MDPRSSET_ID = :ID "
                       "ORDER BY MdPrsSetItm.DOCTSPC_MAIN DESC"),
        {{QStringLiteral("ID"), VarToIntDef(FSetId, -1)}}, false);
    for (; !q->Eof(); q->Next())
      names += QStringLiteral("%1 %2. %3.; ")
                   .arg(q->Fields(0).AsString().trimmed(), Initial(q->Fields(1).AsString()), Initial(q->Fields(2).AsString()));
    q->Close();
  } catch (const Exception& e) {
    // Drops names gathered before the failure, so a partial list is never shown as the whole set.
    names.clear();
    ShowFailureMsg(QStringLiteral("Не удалось прочитать специалистов набора"), e);
    return;
  }
  // Cuts the separator after the last name; on an empty text it does nothing.
  names.chop(2);
}

// Returns false only when the query fails. True with a Null code means that the set has no single
// department.
bool TMedPersSet::GetSinglePodrCd(const QVariant& setId, QVariant& code) {
  code = VarNull();
  FLastError.clear();
  if (VarIsClear(setId)) return true;
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT DISTINCT P.PODR_CD_JOIN FROM MEDPERSSETITM MdPrsSetItm INNER JOIN PODR P ON "
                                          "(P.PODR_ID = MdPrsSetItm.PODR_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %1) AND SINGULAR "
                                          "(SELECT DISTINCT MdPrsSetItm2.PODR_ID FROM MEDPERSSETITM MdPrsSetItm2 WHERE "
                                          "(MdPrsSetItm2.MDPRSSET_ID = MdPrsSetItm.MDPRSSET_ID))")
                               .arg(VarToIntDef(setId, -1)),
                           err);
  if (!q) {
    FLastError = err;
    return false;
  }
  if (!q->IsEmpty()) code = q->Field(0)->Value();
  q->Close();
  return true;
}

bool TMedPersSet::FillSetList(bool withEmpty, TStringList& strings) {
  // A list that does not own its objects would lose the pointers on Clear, so the entries of the
  // previous fill are deleted by hand first. This means such a list must hold only objects that
  // may be deleted here.
  if (!strings.OwnsObjects())
    for (int i = 0; i < strings.Count(); ++i) delete strings.Objects(i);
  strings.Clear();
  // The blank line carries -1 as its id, so a choice of "no set" can be told from a real one.
  if (withEmpty) strings.AddObject(QString(), new TCdVar(QVariant(-1)));
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT DISTINCT MDPRSSET_ID, MDPRSSET_DESCR FROM MEDPERSSET WHERE (LPU_ID = %1) ORDER BY MDPRSSET_ID")
                               .arg(FLpuId),
                           err);
  if (!q) {
    AppHandleException(nullptr, Exception(err));
    return false;
  }
  for (; !q->Eof(); q->Next())
    strings.AddObject(QStringLiteral("%1, %2").arg(q->Field(0)->AsInteger()).arg(q->Field(1)->AsString()),
                      new TCdVar(QVariant(q->Field(0)->AsInteger())));
  q->Close();
  return true;
}

// Reads through the write query, so after ReplaceRefs it sees the references as already moved,
// before anything is committed.
void TMedPersSet::CheckSetDependents(int setId, bool& ok) {
  ok = true;
  for (const TSetRef& r : cCheckRefs) {
    // The query always returns one row, holding 1 or NULL, so a hit is a value that is not NULL.
    const QString sql =
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT %1 FROM %2 WHERE (%1 = %3)) THEN 1 ELSE NULL END FROM RDB$DATABASE")
            .arg(QLatin1String(r.Column), QLatin1String(r.Table))
            .arg(setId);
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), sql, err);
    if (!q) {  // a check that could not run refuses the delete
      ok = false;
      FLastError = err;
      return;
    }
    const bool hit = !q->IsEmpty() && !q->Field(0)->IsNull();
    q->Close();
    if (hit) {
      ok = false;
      FLastError = QStringLiteral("%1: Для кода: %2 существуют зависящие от него данные.%3Воспользуйтесь удалением с заменой на другой код")
                       .arg(QLatin1String(r.Table))
                       .arg(setId)
                       .arg(QStringLiteral("\r"));
      return;
    }
  }
}

// Moves each reference from the old set to the new one, then deletes the old set. It neither
// commits nor rolls back: a failure midway leaves the earlier steps in the transaction, and
// DeleteSet undoes them.
void TMedPersSet::ReplaceRefs(int oldId, int newId, bool& ok) {
  ok = false;
  try {
    // Checked before the first update, so nothing is moved to a set that does not exist.
    if (VarIsClear(WriteValue(QStringLiteral("SELECT MDPRSSET_ID FROM MEDPERSSET WHERE (MDPRSSET_ID = %1)").arg(newId))))
      throw Exception(QStringLiteral("Указанный код замены: %1 не найден").arg(newId));
    for (const TSetRef& r : cReplaceRefs)
      Exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(QLatin1String(r.Table), QLatin1String(r.Column)).arg(newId).arg(oldId));
    // Removes the old set's visits that have no service rows. Done before the duplicate search, so
    // that empty visits do not block the replacement.
    Exec(QStringLiteral("DELETE FROM VISITMED VisMd WHERE (VisMd.MDPRSSET_ID = %1) AND NOT EXISTS(SELECT VisUsl.VISMD_CD FROM VISITUSL "
                        "VisUsl WHERE (VisUsl.VISMD_CD = VisMd.VISMD_CD))")
             .arg(oldId));
    QString err;
    // A patient who already has a visit with the new set on the same date would get two equal
    // visits after the move. Such cases are listed for manual correction and stop the replacement.
    const QString dupSql =
        QStringLiteral("SELECT DISTINCT VisMd.VISMD_CD, VisMd.PRS_CD, VisMd.VIS_DT FROM VISITMED VisMd WHERE (VisMd.MDPRSSET_ID = %1) AND "
                       "(EXISTS (SELECT VisMd2.VISMD_CD FROM VISITMED VisMd2 WHERE (VisMd2.PRS_CD = VisMd.PRS_CD) AND "
                       "(VisMd2.VIS_DT = VisMd.VIS_DT) AND (VisMd2.MDPRSSET_ID = %2)))")
            .arg(oldId)
            .arg(newId);
    FLastSql = dupSql;
    TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), dupSql, err);
    if (!q) throw Exception(err);
    if (!q->IsEmpty()) {
      QString text = QStringLiteral("Для следующих посещений возможно дублирование записи.%1 ").arg(QStringLiteral("\r"));
      // Gathers all conflicting visits into one message, so the user can correct them in a single
      // pass.
      for (; !q->Eof(); q->Next())
        text += QStringLiteral("Пациент: %1 дата: %2. %3")
                    .arg(q->FieldByName("PRS_CD")->AsInteger())
                    .arg(DateToStr(q->FieldByName("VIS_DT")->AsDate()), QStringLiteral("\r"));
      q->Close();
      throw Exception(text + QStringLiteral("Откорректируйте код врача в этих посещениях вручную."));
    }
    q->Close();
    // Visits and referring services are left out of cReplaceRefs and moved only here, after the
    // duplicate search has come back empty.
    Exec(QStringLiteral("UPDATE VISITMED SET MDPRSSET_ID = %1 WHERE MDPRSSET_ID = %2").arg(newId).arg(oldId));
    Exec(QStringLiteral("UPDATE VISITUSL SET MDPRSSET_ID_DIR = %1 WHERE MDPRSSET_ID_DIR = %2").arg(newId).arg(oldId));
    Exec(QStringLiteral("DELETE FROM MEDPERSSETITM WHERE (MDPRSSET_ID = %1)").arg(oldId));
    Exec(QStringLiteral("DELETE FROM MEDPERSSET WHERE (MDPRSSET_ID = %1)").arg(oldId));
    ok = true;
  } catch (const Exception& e) {
    FLastError = e.Message();
  }
}

// Equal ids ask for a plain delete, different ids for a delete with replacement. The whole work is
// one transaction, and a failure is both stored in FLastError and shown.
void TMedPersSet::DeleteSet(int setId, int replaceId, bool& ok) {
  ok = false;
  FLastError.clear();
  TWaitCursor cursor;
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  bool started = false;  // a transaction already open is the caller's: never rolled back here
  try {
    TWriteScope scope(tr, TWriteScope::RefuseCallers);
    // Reached only once the scope has accepted the transaction; if it raises, the flag stays false
    // and the catch block leaves the open transaction alone.
    started = true;
    if (replaceId != setId) {
      ReplaceRefs(setId, replaceId, ok);
      if (!ok) throw Exception(FLastError);
    }
    // Runs after a replacement as well: a reference that was not moved refuses the delete, and the
    // rollback then also undoes the moves.
    CheckSetDependents(setId, ok);
    if (!ok) throw Exception(FLastError);
    // Members go before their header. After a replacement both statements match no rows, as
    // ReplaceRefs has already removed them.
    Exec(QStringLiteral("DELETE FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1").arg(setId));
    Exec(QStringLiteral("DELETE FROM MEDPERSSET WHERE MDPRSSET_ID = %1").arg(setId));
    tr->Commit();
    ok = true;
  } catch (const Exception& e) {
    if (started && tr->InTransaction()) tr->Rollback();
    // May still be true from ReplaceRefs or the dependants check when a later statement or the
    // commit fails, so it is reset here.
    ok = false;
    FLastError = e.Message();
    AppHandleException(nullptr, e);
  }
}
