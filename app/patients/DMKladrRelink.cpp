// TDtMdKladrProc: the re-linking of addresses to the classifier.
#include "DMKladrProc.h"

#include "AppHandlers.h"
#include "DMAddr.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString RelinkDs(const char* text) { return QString::fromUtf8(text); }

// A Null id is printed as the word NULL, so the log line of an address without a street still
// shows four ids.
QString IdText(const QVariant& id) { return VarIsClear(id) ? QStringLiteral("NULL") : VarToStr(id); }

QString MoveText(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                 const QVariant& newStrtId) {
  // The four texts go to one arg call, which fills the placeholders in a single pass, so a percent
  // sign inside a value is not taken for another placeholder.
  return RelinkDs("Id адреса %1, Id улицы %2 -> Id адреса %3, Id улицы %4")
      .arg(IdText(oldAddrId), IdText(oldStrtId), IdText(newAddrId), IdText(newStrtId));
}

// Raises rather than returning a flag because its caller runs inside InWriteTrans, which turns an
// exception into a message and a false result.
void CheckNewAddrId(const QVariant& newAddrId) {
  if (VarIsClear(newAddrId)) throw Exception(RelinkDs("Не задан новый Id адреса"));
}

// The district codes of a comma list (blanks allowed); empty for an empty text.
std::vector<int> ParseUchCdList(const QString& text) {
  // An empty result means no restriction by district, so a malformed list must raise and not come
  // back empty. "12, 7" gives 12 and 7; "12,,7" raises, because the empty part between the commas
  // does not match the number pattern.
  std::vector<int> codes;
  if (text.trimmed().isEmpty()) return codes;
  // Nine digits at most keep toInt within range: 999999999 still fits an int, while a ten-digit
  // number might not.
  static const QRegularExpression number(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
  for (const QString& part : text.split(QLatin1Char(','))) {
    if (!number.match(part).hasMatch())
      throw Exception(RelinkDs("Список участков \"%1\" должен состоять из целых чисел, разделенных запятыми").arg(text));
    codes.push_back(part.trimmed().toInt());
  }
  return codes;
}

// The classifier pattern and the street code of a dotted address code.
void ParseAddrCode(const QString& code, QString& pattern, QString& strtCode) {
  // The length alone decides between a settlement code (17) and a street code (22). The characters
  // at the separator positions are skipped without being looked at.
  if (code.size() != 17 && code.size() != 22) throw Exception(RelinkDs("Длина кода не соответствует требуемому формату"));
  // The eleven characters that name the settlement. "01.002.003.004.00" gives "01002003004", and
  // with the last two characters added below the pattern becomes "0100200300400".
  const QString settlement = code.mid(0, 2) + code.mid(3, 3) + code.mid(7, 3) + code.mid(11, 3);
  if (code.size() == 17) {
    pattern = settlement + code.mid(15, 2);
    strtCode.clear();
  } else {
    // In LIKE each underscore stands for one character, so a street code selects the settlement's
    // KLADR rows whatever their last two characters are. "01.002.003.004.0005.00" gives the
    // pattern "01002003004__" and the street code "01002003004000500", 17 characters long.
    pattern = settlement + QStringLiteral("__");
    strtCode = settlement + code.mid(15, 4) + code.mid(20, 2);
  }
}

// A patient with at least one missing address id. Index 0 of Addr and AddrId is the registration
// address and index 1 the residence address, in the order of cSuffixes.
struct TAddrlessPrs {
  QString Surname, Name, Patronymic, Sex;
  QVariant Birth;
  int PrsCd = 0;
  QString Addr[2];
  QVariant AddrId[2];
};

// Column name endings of the two addresses. The order is tied to the array indexes of TAddrlessPrs
// and to the select list of ReadAddrlessPatients.
const char* const cSuffixes[2] = {"_REG", "_PLC"};

}  // namespace

// Statements are cached by their exact text, so values must go in as parameters: a value built
// into the text would add a new prepared statement for each value. The returned query is the
// cached object itself; read its rows and close it before running the same text again.
TIBSQL& TDtMdKladrProc::RunWrite(const QString& sql, const TSqlParams& params) {
  std::unique_ptr<TIBSQL>& q = FWriteSql[sql];
  if (!q) {
    q = std::make_unique<TIBSQL>();
    q->SetTransaction(FIBTrWrite.get());
    q->SetSQL(sql);
  }
  try {
    for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
    q->ExecQuery();
  } catch (const std::exception& e) {
    // The statement text is added here because callers pass on the message alone, and it would not
    // show which of several statements failed.
    throw Exception(QStringLiteral("%1 (%2)").arg(sql, ExceptionMessage(e)));
  }
  return *q;
}

// ---------------------------------------------------------------- replacement

void TDtMdKladrProc::MovePrsAddr(const QString& suffix, const QVariant& oldAddrId, const QVariant& oldStrtId,
                                 const QVariant& newAddrId, const QVariant& newStrtId, QStringList* log) {
  const TSqlParams old{{QStringLiteral("OA"), oldAddrId}, {QStringLiteral("OS"), oldStrtId}};
  // The address id is compared with "=", so a Null old address id matches no row. The street uses
  // IS NOT DISTINCT FROM, so a Null old street id matches exactly the addresses without a street.
  const QString where = QStringLiteral(" WHERE ADDR_ID%1 = :OA AND STRT_ID%1 IS NOT DISTINCT FROM :OS").arg(suffix);
  // The patients must be listed before the update, since afterwards their rows no longer match the
  // old ids. Without a log this extra query is skipped.
  if (log) {
    const QString kind = suffix == QLatin1String("_REG") ? RelinkDs("Адрес по рег") : RelinkDs("Адрес места жит");
    TIBSQL& q = RunWrite(QStringLiteral("SELECT PRS_CD FROM PERSON") + where, old);
    for (; !q.Eof(); q.Next())
      *log << RelinkDs("Пациент %1; %2: %3")
                  .arg(q.Fields(0).AsInteger())
                  .arg(kind, MoveText(oldAddrId, oldStrtId, newAddrId, newStrtId));
    q.Close();
  }
  // The update repeats the condition of the select, so it needs the old ids as well as the new
  // ones.
  TSqlParams values = old;
  values.push_back({QStringLiteral("NA"), newAddrId});
  values.push_back({QStringLiteral("NS"), newStrtId});
  RunWrite(QStringLiteral("UPDATE PERSON SET ADDR_ID%1 = :NA, STRT_ID%1 = :NS").arg(suffix) + where, values);
}

namespace {
// An id compared as Null when it is Null or empty.
QVariant IdOrNull(const QVariant& id) { return VarIsClear(id) || VarToStr(id).trimmed().isEmpty() ? VarNull() : id; }
}  // namespace

bool TDtMdKladrProc::FindSharedUch(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                                   const QVariant& newStrtId, QVariant& uchCd, QString& errText) {
  uchCd = VarNull();
  errText.clear();
  // Inside a move it reads in the move's transaction; on its own it reads in
  // a short one of its own.
  const bool own = !FIBTrWrite->InTransaction();
  try {
    if (own) FIBTrWrite->StartTransaction();
    // O is a row with the old address and N a row of the same district with the new one. If the
    // old and new ids are equal, a row serves as its own partner, so any district listing that
    // address counts as shared.
    TIBSQL& q = RunWrite(QStringLiteral("SELECT FIRST 1 O.UCH_CD FROM UCHADDRHS O WHERE O.ADDR_ID IS NOT DISTINCT FROM :OA "
                                        "AND O.STRT_ID IS NOT DISTINCT FROM :OS AND EXISTS (SELECT 1 FROM UCHADDRHS N "
                                        "WHERE N.UCH_CD = O.UCH_CD AND N.ADDR_ID IS NOT DISTINCT FROM :NA "
                                        "AND N.STRT_ID IS NOT DISTINCT FROM :NS)"),
                         {{QStringLiteral("OA"), IdOrNull(oldAddrId)},
                          {QStringLiteral("OS"), IdOrNull(oldStrtId)},
                          {QStringLiteral("NA"), IdOrNull(newAddrId)},
                          {QStringLiteral("NS"), IdOrNull(newStrtId)}});
    if (!q.Eof()) uchCd = q.Fields(0).AsVariant();
    q.Close();
    if (own) FIBTrWrite->Commit();
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    // A transaction opened by the caller is left open on an error. The caller decides whether to
    // roll back, because its earlier changes hang on it too.
    if (own && FIBTrWrite->InTransaction()) FIBTrWrite->Rollback();
    return false;
  }
}

// The house lists move only when no district already lists both the old
// and the new address; otherwise no house-list row changes in any district.
void TDtMdKladrProc::MoveUchAddr(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                                 const QVariant& newStrtId, QStringList* log) {
  QVariant shared;
  QString errText;
  // The failed search becomes an exception here, so that MoveAddrIds reports it in the same way as
  // a failed statement.
  if (!FindSharedUch(oldAddrId, oldStrtId, newAddrId, newStrtId, shared, errText)) throw Exception(errText);
  // A shared district is not an error: the patient addresses moved before this call stay moved,
  // and no log line is written for the house lists.
  if (!VarIsClear(shared)) return;
  struct TRow {
    QVariant Id, UchCd, HsKey;
  };
  // The rows are collected and the query closed before the first update, so the loop does not
  // change a table it is still reading. The district and house key are kept for the log.
  std::vector<TRow> rows;
  TIBSQL& q = RunWrite(QStringLiteral("SELECT UCHAH_ID, UCH_CD, UCHAH_HS_KEY FROM UCHADDRHS "
                                      "WHERE ADDR_ID = :OA AND STRT_ID IS NOT DISTINCT FROM :OS"),
                       {{QStringLiteral("OA"), oldAddrId}, {QStringLiteral("OS"), oldStrtId}});
  for (; !q.Eof(); q.Next()) rows.push_back({q.Fields(0).AsVariant(), q.Fields(1).AsVariant(), q.Fields(2).AsVariant()});
  q.Close();
  for (const TRow& r : rows) {
    // The text is the same for each row, so the statement is prepared once and run again with
    // another row id.
    TIBSQL& u = RunWrite(QStringLiteral("UPDATE UCHADDRHS SET ADDR_ID = :NA, STRT_ID = :NS WHERE UCHAH_ID = :ID"),
                         {{QStringLiteral("NA"), newAddrId}, {QStringLiteral("NS"), newStrtId}, {QStringLiteral("ID"), r.Id}});
    // A row gets a log line if the update really reached it.
    if (log && u.RowsAffected() > 0)
      *log << RelinkDs("Участок %1; дом %2: %3")
                  .arg(IdText(r.UchCd), VarToStr(r.HsKey).trimmed(),
                       MoveText(oldAddrId, oldStrtId, newAddrId, newStrtId));
  }
}

// Moves registration addresses, then residence addresses, then house lists, without starting or
// ending a transaction. On false, part of the changes may already be made, so the caller has to
// roll back.
bool TDtMdKladrProc::MoveAddrIds(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                                 const QVariant& newStrtId, QString& errText, QStringList* log) {
  errText.clear();
  try {
    for (const char* suffix : cSuffixes)
      MovePrsAddr(QString::fromLatin1(suffix), oldAddrId, oldStrtId, newAddrId, newStrtId, log);
    MoveUchAddr(oldAddrId, oldStrtId, newAddrId, newStrtId, log);
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdKladrProc::ReplaceAddrIds(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                                    const QVariant& newStrtId, QString& errText, QStringList* log) {
  // This check must come before the move: a Null new id would otherwise be written over the
  // address ids of the matching patients.
  if (VarIsClear(newAddrId)) {
    errText = RelinkDs("Не задан новый Id адреса");
    return false;
  }
  return MoveAddrIds(oldAddrId, oldStrtId, newAddrId, newStrtId, errText, log);
}

bool TDtMdKladrProc::UpdAddrActual(const QString& code, const QVariant& newAddrId, QStringList& log,
                                   const QVariant& newStrtId) {
  return InWriteTrans([&] {
    CheckNewAddrId(newAddrId);
    QString pattern, strtCode;
    ParseAddrCode(code, pattern, strtCode);
    // Started after the checks, so a missing id or a code of the wrong length fails before a
    // transaction is opened.
    StartWrite();
    // Reads the ids into a vector and closes the query, because the moves below run further
    // statements through RunWrite.
    const auto ids = [this](const QString& sql, const QString& value) {
      std::vector<QVariant> out;
      TIBSQL& q = RunWrite(sql, {{QStringLiteral("CD"), value}});
      for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsVariant());
      q.Close();
      return out;
    };
    const std::vector<QVariant> addrIds = ids(QStringLiteral("SELECT ADDR_ID FROM KLADR WHERE CODE LIKE :CD"), pattern);
    // For a settlement code the list holds a single Null, which restricts the move to addresses
    // without a street. For a street code it is replaced by the ids found; if none are found the
    // loops do nothing and the result is still true.
    std::vector<QVariant> strtIds{VarNull()};
    if (!strtCode.isEmpty()) strtIds = ids(QStringLiteral("SELECT STRT_ID FROM STRT WHERE CODE LIKE :CD"), strtCode);
    // Every address id is paired with every street id: two KLADR rows and one street give two
    // replacements. A pair that no address uses changes nothing.
    for (const QVariant& addrId : addrIds)
      for (const QVariant& strtId : strtIds) {
        QString errText;
        // Raising makes InWriteTrans roll back the pairs already moved, so a code is moved
        // completely or not at all.
        if (!ReplaceAddrIds(addrId, strtId, newAddrId, newStrtId, errText, &log)) throw Exception(errText);
      }
    return true;
  });
}

// ---------------------------------------------------------------- descriptions

bool TDtMdKladrProc::UpdKladrDescr() {
  TKladrProgress progress(TIndicCancel::Polls);
  return InWriteTrans([&] {
    StartWrite();
    std::vector<QVariant> ids;
    TIBSQL q;
    // The list is read in the shared read transaction, so the batch commits of the write
    // transaction below do not end the cursor in the middle of the loop.
    q.SetTransaction(FDtMdObj->IBTrRead());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM KLADR WHERE KLADR_ACTIVE = 1"));
    q.ExecQuery();
    progress.Start(q.Fields(0).AsInteger());
    q.Close();
    q.SetSQL(QStringLiteral("SELECT ADDR_ID FROM KLADR WHERE KLADR_ACTIVE = 1 ORDER BY ADDR_ID"));
    int written = 0;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      const QVariant id = q.Fields(0).AsVariant();
      QString descr, errText;
      if (!BuildKladrDescr(id, descr, errText)) throw Exception(errText);
      RunWrite(QStringLiteral("UPDATE KLADR SET KLADR_DESCR = :KLADR_DESCR WHERE ADDR_ID = :ADDR_ID"),
               {{QStringLiteral("KLADR_DESCR"), descr}, {QStringLiteral("ADDR_ID"), id}});
      if (progress.Step()) progress.Show(QStringLiteral("%1 (%2)...").arg(RelinkDs("Обновление описания"), progress.Percent()));
      // With a batch of 1000 and 2500 rows this commits after rows 1000 and 2000, and InWriteTrans
      // commits the last 500. DescrBatch is a divisor here and must not be 0.
      if (++written % DescrBatch == 0) {
        FIBTrWrite->Commit();
        // A new transaction is needed at once: BuildKladrDescr, RunWrite and the final commit of
        // InWriteTrans all work in a running one.
        FIBTrWrite->StartTransaction();
      }
    }
    q.Close();
    return true;
  });
}

// ---------------------------------------------------------------- id completion

namespace {

std::vector<TAddrlessPrs> ReadAddrlessPatients(TIBTransaction* tr, const std::vector<int>& uchCds) {
  // DISTINCT keeps a patient attached to several of the listed districts from appearing, and being
  // handled, more than once.
  QString sql = QStringLiteral(
      "SELECT DISTINCT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_CD, "
      "P.PRS_ADDR_REG, P.PRS_ADDR_PLC, P.ADDR_ID_REG, P.ADDR_ID_PLC FROM PERSON P "
      "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1)");
  if (!uchCds.empty()) {
    QStringList names;
    // One parameter per district: two codes give ":UCH0, :UCH1", which are bound by the same names
    // below.
    for (size_t i = 0; i < uchCds.size(); ++i) names << QStringLiteral(":UCH%1").arg(i);
    // The conditions on U also drop patients without any attachment, in spite of the outer join.
    // An attachment that ends today no longer counts, since the end date must be later than TODAY.
    sql += QStringLiteral(" LEFT OUTER JOIN PERSUCH U ON (U.PRS_CD = P.PRS_CD) "
                          "WHERE (P.ADDR_ID_REG IS NULL OR P.ADDR_ID_PLC IS NULL) AND U.UCH_CD IN (%1) "
                          "AND U.PRSUCH_DT_BEG <= :TODAY AND (U.PRSUCH_DT_END IS NULL OR U.PRSUCH_DT_END > :TODAY)")
               .arg(names.join(QStringLiteral(", ")));
  } else {
    sql += QStringLiteral(" WHERE (P.ADDR_ID_REG IS NULL OR P.ADDR_ID_PLC IS NULL)");
  }
  // By position: surname, name, patronymic and date of birth.
  sql += QStringLiteral(" ORDER BY 1, 2, 3, 5");
  TIBSQL q;
  q.SetTransaction(tr);
  q.SetSQL(sql);
  for (size_t i = 0; i < uchCds.size(); ++i) q.ParamByName(QStringLiteral("UCH%1").arg(i)).SetAsInteger(uchCds[i]);
  // The TODAY parameter exists in the district form of the statement alone, so it must not be set
  // otherwise.
  if (!uchCds.empty()) q.ParamByName(QStringLiteral("TODAY")).SetAsDate(Today());
  std::vector<TAddrlessPrs> out;
  for (q.ExecQuery(); !q.Eof(); q.Next())
    out.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                   q.Fields(4).AsVariant(), q.Fields(5).AsInteger(), {q.Fields(6).AsString(), q.Fields(7).AsString()},
                   {q.Fields(8).AsVariant(), q.Fields(9).AsVariant()}});
  q.Close();
  return out;
}

}  // namespace

bool TDtMdKladrProc::UpdPrsAddrIdFromKladr(const QString& uchCdList, QStringList& log) {
  TKladrProgress progress(TIndicCancel::Polls);
  return InWriteTrans([&] {
    const std::vector<int> uchCds = ParseUchCdList(uchCdList);
    StartWrite();
    // The whole list is in memory before the first update, so filling an id cannot disturb the
    // selection by missing ids.
    const std::vector<TAddrlessPrs> patients = ReadAddrlessPatients(FIBTrWrite.get(), uchCds);
    progress.Start(int(patients.size()));
    // The active classifier rows by description, the first of each.
    QHash<QString, std::pair<QVariant, QString>> byDescr;
    if (!patients.empty()) {
      TIBSQL& q = RunWrite(QStringLiteral("SELECT ADDR_ID, CODE, KLADR_DESCR FROM KLADR WHERE KLADR_ACTIVE = 1 "
                                          "ORDER BY ADDR_ID"),
                           {});
      // Rows come in ADDR_ID order and a description already present is not replaced, so of
      // several rows with equal text the lowest id wins.
      for (; !q.Eof(); q.Next())
        if (const QString descr = q.Fields(2).AsString(); !byDescr.contains(descr))
          byDescr.insert(descr, {q.Fields(0).AsVariant(), q.Fields(1).AsString()});
      q.Close();
    }
    int changed = 0;
    for (size_t i = 0; i < patients.size(); ++i) {
      const TAddrlessPrs& p = patients[i];
      bool prsChanged = false;
      for (int s = 0; s < 2; ++s) {
        // The two addresses are handled apart, and an id that is already set is left as it is.
        if (!VarIsClear(p.AddrId[s])) continue;
        TAddrParts parts;
        TDtMdAddr::SplitAddrDescr(p.Addr[s], parts);
        // The eight parts must be joined exactly as BuildKladrDescr does it, empty ones included,
        // or the lookup fails. A region alone, "X" with "обл", gives "X,обл,,,,,,".
        const QString descr = QStringList{parts.RgnName, parts.RgnSocr, parts.DistrName, parts.DistrSocr, parts.TownName,
                                          parts.TownSocr, parts.NaspnName, parts.NaspnSocr}
                                  .join(QLatin1Char(','))
                                  .trimmed();
        auto found = byDescr.constFind(descr);
        if (found == byDescr.cend()) continue;
        QVariant strtId = VarNull();
        const QString strtName = parts.StrtName.trimmed();
        if (!strtName.isEmpty()) {
          // The first eleven characters of the KLADR code name the settlement, so "0100200300400"
          // searches for streets whose code starts with "01002003004". The lowest STRT_ID wins if
          // several match.
          TIBSQL& q = RunWrite(QStringLiteral("SELECT FIRST 1 STRT_ID FROM STRT WHERE STRT_ACTIVE = 1 AND NAME = :NAME "
                                              "AND SOCR = :SOCR AND CODE STARTING WITH :CD AND CHAR_LENGTH(CODE) = 17 "
                                              "ORDER BY STRT_ID"),
                               {{QStringLiteral("NAME"), strtName},
                                {QStringLiteral("SOCR"), parts.StrtSocr.trimmed()},
                                {QStringLiteral("CD"), found->second.left(11)}});
          if (!q.Eof()) strtId = q.Fields(0).AsVariant();
          q.Close();
          // If the text names a street that is not found, the address stays without ids. Writing
          // the settlement alone would make it look like a completed address without a street.
          if (strtId.isNull()) continue;
        }
        RunWrite(QStringLiteral("UPDATE PERSON SET ADDR_ID%1 = :ADDR_ID, STRT_ID%1 = :STRT_ID WHERE PRS_CD = :PRS_CD")
                     .arg(QLatin1String(cSuffixes[s])),
                 {{QStringLiteral("ADDR_ID"), found->first}, {QStringLiteral("STRT_ID"), strtId},
                  {QStringLiteral("PRS_CD"), p.PrsCd}});
        prsChanged = true;
      }
      // One line and one count per patient, even if both addresses were filled. The texts logged
      // are those read at the start.
      if (prsChanged)
        log << RelinkDs("%1: %2, %3 %4 %5, %6, %7; Адрес по рег: %8; Адрес места жит: %9")
                   .arg(++changed)
                   .arg(p.PrsCd)
                   .arg(p.Surname, p.Name, p.Patronymic, p.Sex, VarToStr(p.Birth), p.Addr[0], p.Addr[1]);
      if (progress.Step())
        progress.Show(RelinkDs("Обработка: %1 из %2 (изменено %3)").arg(i + 1).arg(patients.size()).arg(changed));
    }
    return true;
  });
}
