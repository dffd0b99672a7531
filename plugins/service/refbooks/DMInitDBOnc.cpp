// The oncology classifiers N001-N019 and the drug classifiers N020, N021 of
// the group "N001-N021". Records the books pass over are listed in LastError
// while the load succeeds. Every value reaches the database bound.
#include "DMInitDB.h"

#include <QDate>

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefBookFields.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "VarUtils.h"

namespace {
// Keeps the list in the order of first appearance with each text once, so a diagnosis absent for
// many records takes one entry in LastError.
void refOncMissing(QStringList& missing, const QString& what) {
  if (!missing.contains(what)) missing << what;
}
}  // namespace

// Runs one classifier through LoadClassif, with an Accept hook that applies the book's rule to the
// value in column b.Ref. A rule either accepts the record, passes it over with an entry in
// missing, or ends the load by throwing.
bool TDtMdInitDB::LoadOnc(const QString& fileName, const TRefOncBook& b) {
  QStringList missing;
  // FIRST 1 makes this a plain existence test, however many DIAGNS rows carry the code.
  const auto diagnosisHeld = [&](const QVariant& cd) {
    return !VarIsClear(Value(QStringLiteral("SELECT FIRST 1 DS_ID FROM DIAGNS WHERE (DSUN_CD = :CD)"), {{QStringLiteral("CD"), cd}}));
  };
  // The wording for an absent code is needed by DiagSkip, which turns away records with an empty
  // diagnosis.
  const auto diagnosisMissing = [&](const QVariant& cd) {
    const QString text = cd.toString();
    return QStringLiteral("диагноз %1").arg(text.isEmpty() ? QStringLiteral("не указан") : text);
  };
  TClassifHooks hooks;
  hooks.Accept = [&](const TRefRow& row, bool found) {
    // Read before the switch, so b.Ref must be a valid index into the row for every rule,
    // including Plain, which ignores the value.
    const QVariant& v = row[size_t(b.Ref)];
    switch (b.Rule) {
      case TRefOncRule::Plain:
        return true;
      case TRefOncRule::DiagEnds:
      case TRefOncRule::DiagInsertEnds:
        // DiagEnds checks each record that has a code, DiagInsertEnds only those not yet stored.
        // For a stored record with an unknown diagnosis the first throws and the second accepts.
        // An empty code passes under both.
        if ((b.Rule == TRefOncRule::DiagEnds || !found) && !VarIsClear(v) && !diagnosisHeld(v))
          throw Exception(QStringLiteral("В БД не найден диагноз: %1").arg(v.toString()));
        return true;
      case TRefOncRule::DiagInsertSkip:
        // Stored records and records without a code pass before any query is made. Only a new
        // record with an unknown code is passed over.
        if (found || VarIsClear(v) || diagnosisHeld(v)) return true;
        refOncMissing(missing, diagnosisMissing(v));
        return false;
      case TRefOncRule::DiagSkip:
        // Stricter than the rule above: found is not consulted, so a stored record is turned away
        // too, and an empty code counts as missing.
        if (!v.toString().isEmpty() && diagnosisHeld(v)) return true;
        refOncMissing(missing, diagnosisMissing(v));
        return false;
      case TRefOncRule::Parent:
        // The parent has to be in ONCHIST already, so the book that fills that table must be
        // loaded first. A null parent matches no row in SQL and is passed over for a new record.
        if (found || !VarIsClear(Value(QStringLiteral("SELECT ONCHIST_ID FROM ONCHIST WHERE (ONCHIST_ID = :ID)"),
                                       {{QStringLiteral("ID"), v}})))
          return true;
        refOncMissing(missing, QStringLiteral("N007 %1").arg(v.toInt()));
        return false;
    }
    return true;
  };
  // The hook holds missing, b and both helper lambdas by reference, so hooks must not be kept
  // beyond this call.
  const bool ok = LoadClassif(fileName, b.Book, hooks);
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

// LoadRefBook calls loaders through member pointers that take just a path, so each book has its
// own member here. What differs between the books lies in the entry RefOncBook returns.
bool TDtMdInitDB::LoadN001(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N001")); }
bool TDtMdInitDB::LoadN002(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N002")); }
bool TDtMdInitDB::LoadN003(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N003")); }
bool TDtMdInitDB::LoadN004(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N004")); }
bool TDtMdInitDB::LoadN005(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N005")); }
bool TDtMdInitDB::LoadN007(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N007")); }
bool TDtMdInitDB::LoadN008(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N008")); }
bool TDtMdInitDB::LoadN009(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N009")); }
bool TDtMdInitDB::LoadN010(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N010")); }
bool TDtMdInitDB::LoadN011(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N011")); }
bool TDtMdInitDB::LoadN012(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N012")); }
bool TDtMdInitDB::LoadN013(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N013")); }
bool TDtMdInitDB::LoadN014(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N014")); }
bool TDtMdInitDB::LoadN015(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N015")); }
bool TDtMdInitDB::LoadN016(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N016")); }
bool TDtMdInitDB::LoadN017(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N017")); }
bool TDtMdInitDB::LoadN018(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N018")); }
bool TDtMdInitDB::LoadN019(const QString& fileName) { return LoadOnc(fileName, RefOncBook("N019")); }

// The drugs: a version is the drug code with its begin date; a record
// without a begin date is passed over.
bool TDtMdInitDB::LoadN020(const QString& fileName) {
  // v lives across all rows of the load: VersRow keeps its SQL texts and the codes met in it, and
  // VersChains reads those codes afterwards.
  TRefVersLoad v{"MEDPREP", "MDPREP_ID", "GEN_MDPREP_ID", "MDPREP_DT_BEG", "MDPREP_DT_END", {"MDPREP_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsN020, fileName, [&](const TRefRow& row) {
      // The begin date is part of the key. A null one would never equal a stored date in SQL, so
      // every repeated load would insert the record again.
      if (VarIsClear(row[2])) return;
      VersRow(v, {row[0]}, row[2], {{QStringLiteral("MDPREP_NAME"), row[1]}, {QStringLiteral("MDPREP_DT_END"), row[3]}},
              {{QStringLiteral("MDPREP_NAME"), row[1]}, {QStringLiteral("MDPREP_DT_END"), row[3]}});
    });
    // Runs after the last row, because the end of a version depends on the one that follows it,
    // which may come later in the file.
    VersChains(v);
  });
}

// The links of drugs to therapy schemes: a version is the scheme code, the
// drug version valid on the link's begin date and that begin date.
bool TDtMdInitDB::LoadN021(const QString& fileName) {
  TRefVersLoad v{"MEDPREPSCH", "MDPREPSCH_ID", "GEN_MDPREPSCH_ID", "MDPREPSCH_DT_BEG", "MDPREPSCH_DT_END", {"MDTHRSCH_CD", "MDPREP_ID"}};
  QStringList missing;
  // Where several versions of a drug are valid on the date, the descending order with FIRST 1
  // takes the one that began last.
  const QString drugSql = QStringLiteral("SELECT FIRST 1 MDPREP_ID FROM MEDPREP WHERE (MDPREP_CD = :CD) AND %1 ORDER BY MDPREP_DT_BEG DESC")
                              .arg(RefValidOnSql("MDPREP_DT_BEG", "MDPREP_DT_END"));
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsN021, fileName, [&](const TRefRow& row) {
      if (VarIsClear(row[3])) return;
      const QVariant drug = Value(drugSql, {{QStringLiteral("CD"), row[0]}, {QStringLiteral("DT"), row[3]}});
      if (VarIsClear(drug)) {
        refOncMissing(missing, QStringLiteral("N020 %1 на %2").arg(row[0].toString(), row[3].toDate().toString(QStringLiteral("dd.MM.yyyy"))));
        return;
      }
      // The key holds the identifier of one drug version, not the drug code, so N020 has to be
      // loaded before this book. MDPREPSCH_CD_EXT is written on insert only; a held link gets just
      // its end date.
      VersRow(v, {row[2], drug}, row[3], {{QStringLiteral("MDPREPSCH_CD_EXT"), row[1]}, {QStringLiteral("MDPREPSCH_DT_END"), row[4]}},
              {{QStringLiteral("MDPREPSCH_DT_END"), row[4]}});
    });
    VersChains(v);
  });
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}
