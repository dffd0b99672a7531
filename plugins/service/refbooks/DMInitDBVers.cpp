// The versioned books (V024, V034, V035, V036, V039-V042) and the drug
// groups, schemes and products (V031-V033): a row is found by its code and
// begin date, a new version takes an identifier from the table's generator
// and the chain of its code closes the open version before it. Records
// passed over for a missing referenced row are listed in LastError while the
// load succeeds. Every value reaches the database bound.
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
// The unit separator keeps composite keys apart: the parts 1 and 23 would give the same text as 12
// and 3 if they were simply joined.
QString refVersKeyText(const std::vector<QVariant>& key) {
  QStringList parts;
  for (const QVariant& k : key) parts << k.toString();
  return parts.join(QChar(0x1f));
}

QString refVersDate(const QVariant& d) { return d.toDate().toString(QStringLiteral("dd.MM.yyyy")); }

void refVersMissing(QStringList& missing, const QString& what) {
  if (!missing.contains(what)) missing << what;
}

// The earlier of the file's begin date and the dialog's start date.
QVariant refVersEarlier(const QVariant& beg, const QDate& dtBeg) {
  // With a file date of 1 March, a start date of 1 January gives 1 January and a start date of 1
  // May gives 1 March. An invalid start date leaves the file's date in force.
  return dtBeg.isValid() && dtBeg < beg.toDate() ? QVariant(dtBeg) : beg;
}

// The book form's rows: the children of the first child when it is "entries".
TXmlNode* refVersEntries(TXmlNode* root) {
  // A root without children gives null just as a first child of another name does; the callers
  // then return before any row or chain is written.
  TXmlNode* first = XmlFirstChild(root);
  return first && XmlNodeName(first) == QLatin1String("entries") ? first : nullptr;
}
}  // namespace

// Stores one version: finds it by key and begin date, inserts or updates it, and notes its key for
// VersChains. The values in key must follow the order of v.KeyCols, and every call with the same v
// must pass the same column names in cols and upd, because the statements are built once.
void TDtMdInitDB::VersRow(TRefVersLoad& v, const std::vector<QVariant>& key, const QVariant& beg, const TSqlParams& cols,
                          const TSqlParams& upd) {
  TSqlParams params;
  // An empty FindSql marks the first row of the load. The three statements built here serve all
  // later rows, with only the bound values changing.
  if (v.FindSql.isEmpty()) {
    QStringList conds, names, vals;
    for (size_t i = 0; i < v.KeyCols.size(); ++i) {
      // Key parameters are named by position. For the three key columns of V032 the condition
      // becomes "(DGRSVRT_CD = :K0) AND (SCH_CD = :K1) AND (DRGGRP_ID = :K2)".
      conds << QStringLiteral("(%1 = :K%2)").arg(QLatin1String(v.KeyCols[i])).arg(i);
      names << QLatin1String(v.KeyCols[i]);
      vals << QStringLiteral(":K%1").arg(i);
    }
    // v.Extra is appended directly after the key conditions, so a non-empty one must bring its own
    // leading " AND". It narrows the search only: a column it tests has to be supplied through
    // cols to reach the INSERT.
    v.FindSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 AND (%5 = :BEG)")
                    .arg(QLatin1String(v.IdCol), QLatin1String(v.Table), conds.join(QStringLiteral(" AND ")),
                         QLatin1String(v.Extra), QLatin1String(v.BegCol));
    // Each column name doubles as its parameter name, so no column in cols may be called ID, BEG,
    // K0 and so on, which are already taken.
    for (const auto& c : cols) {
      names << c.first;
      vals << QLatin1Char(':') + c.first;
    }
    v.InsertSql = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (:ID, :BEG, %5)")
                      .arg(QLatin1String(v.Table), QLatin1String(v.IdCol), QLatin1String(v.BegCol), names.join(QStringLiteral(", ")),
                           vals.join(QStringLiteral(", ")));
    // With an empty upd the SET list is empty and the text is not a valid statement. It is never
    // run, because the update branch below tests upd first.
    QStringList sets;
    for (const auto& c : upd) sets << QStringLiteral("%1 = :%1").arg(c.first);
    v.UpdateSql = QStringLiteral("UPDATE %1 SET %2 WHERE (%3 = :ID)")
                      .arg(QLatin1String(v.Table), sets.join(QStringLiteral(", ")), QLatin1String(v.IdCol));
  }
  for (size_t i = 0; i < key.size(); ++i) params.emplace_back(QStringLiteral("K%1").arg(i), key[i]);
  params.emplace_back(QStringLiteral("BEG"), beg);
  const QVariant id = Value(v.FindSql, params);
  if (VarIsClear(id)) {
    // An identifier is drawn only for a version not yet held, and params then carries everything
    // the INSERT names: the keys, BEG, ID and the columns.
    params.emplace_back(QStringLiteral("ID"), Value(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(v.Gen)), {}));
    params.insert(params.end(), cols.begin(), cols.end());
    Exec(v.InsertSql, params);
    ++Inserted;
  } else if (!upd.empty()) {
    // The UPDATE names only the upd columns and :ID, so it gets a list of its own instead of
    // params with its key values.
    TSqlParams u = upd;
    u.emplace_back(QStringLiteral("ID"), id);
    Exec(v.UpdateSql, u);
    ++Updated;
  }
  // Keys are noted for unchanged versions as well, so a chain is gone over even when the row
  // itself was left alone. Seen prevents duplicates, while Keys keeps the original values for
  // binding.
  if (v.Chain && !v.Seen.contains(refVersKeyText(key))) {
    v.Seen.insert(refVersKeyText(key));
    v.Keys.push_back(key);
  }
}

// Closes the chains of the keys met in this load; other codes in the table are not touched. It
// must run after the last VersRow, when all versions of a code are stored.
void TDtMdInitDB::VersChains(TRefVersLoad& v) {
  QStringList conds;
  for (size_t i = 0; i < v.KeyCols.size(); ++i) conds << QStringLiteral("(%1 = :K%2)").arg(QLatin1String(v.KeyCols[i])).arg(i);
  // LoadVersionChain reads the columns by position as identifier, begin and end, and takes the
  // next row's begin date to close a version, so the ascending order matters. Versions from 1
  // March and 1 June, both open, end up as 31 May for the first and open for the second.
  const QString select = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5%6 ORDER BY %2")
                             .arg(QLatin1String(v.IdCol), QLatin1String(v.BegCol), QLatin1String(v.EndCol), QLatin1String(v.Table),
                                  conds.join(QStringLiteral(" AND ")), QLatin1String(v.Extra));
  // The names :END_DT and :ID are fixed by LoadVersionChain, which binds them itself.
  const QString update = QStringLiteral("UPDATE %1 SET %2 = :END_DT WHERE (%3 = :ID)")
                             .arg(QLatin1String(v.Table), QLatin1String(v.EndCol), QLatin1String(v.IdCol));
  for (const std::vector<QVariant>& key : v.Keys) {
    TSqlParams params;
    for (size_t i = 0; i < key.size(); ++i) params.emplace_back(QStringLiteral("K%1").arg(i), key[i]);
    LoadVersionChain(select, params, update);
  }
}

// Additional classification criteria: line feeds in the name become blanks.
bool TDtMdInitDB::LoadV024(const QString& fileName) {
  TRefVersLoad v{"MEDTHRSCH", "MDTHRSCH_ID", "GEN_MDTHRSCH_ID", "MDTHRSCH_DT_BEG", "MDTHRSCH_DT_END", {"MDTHRSCH_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV024, fileName, [&](const TRefRow& row) {
      // A record without a begin date cannot be identified as a version and is passed over without
      // an entry in LastError.
      if (VarIsClear(row[2])) return;
      // The name is cut to 1024 characters, and an empty result is stored as NULL, not as an empty
      // string.
      const QString name = row[1].toString().replace(QLatin1Char('\n'), QLatin1Char(' ')).left(1024);
      const QVariant nameV = name.isEmpty() ? VarNull() : QVariant(name);
      const TSqlParams vals{{QStringLiteral("MDTHRSCH_NAME"), nameV}, {QStringLiteral("MDTHRSCH_DT_END"), row[3]}};
      VersRow(v, {row[0]}, row[2], vals, vals);
    });
    VersChains(v);
  });
}

// Units of measure and routes of administration (book form): every entry is
// a version beginning on the dialog's start date, open.
bool TDtMdInitDB::LoadV034(const QString& fileName, const QDate& dtBeg) {
  TRefVersLoad v{"SIZEQTTY", "SIZE_ID", "GEN_SIZE_ID", "SIZE_DT_BEG", "SIZE_DT_END", {"SIZE_CD"}};
  return RefLoad(fileName, QStringLiteral("book"), true, [&](TXmlNode* root) {
    TXmlNode* entries = refVersEntries(root);
    if (!entries) return;
    RefReadRows(entries, "entry", false, cRefFldsV034, fileName, [&](const TRefRow& row) {
      const TSqlParams vals{{QStringLiteral("SIZE_NAME"), row[1]}, {QStringLiteral("SIZE_NAME_SH"), row[2]},
                            {QStringLiteral("SIZE_DT_END"), VarNull()}};
      // The start date is half of the key. Loading again with the same date updates the rows;
      // after a load for 1 January, one for 1 July adds new versions and the chain ends the old
      // ones on 30 June. The NULL end in vals reopens a held version, and the chain closes it
      // again if a later one exists.
      VersRow(v, {row[0]}, dtBeg, vals, vals);
    });
    VersChains(v);
  });
}

bool TDtMdInitDB::LoadV035(const QString& fileName, const QDate& dtBeg) {
  TRefVersLoad v{"METHINJ", "MTHINJ_ID", "GEN_MTHINJ_ID", "MTHINJ_DT_BEG", "MTHINJ_DT_END", {"MTHINJ_CD"}};
  return RefLoad(fileName, QStringLiteral("book"), true, [&](TXmlNode* root) {
    TXmlNode* entries = refVersEntries(root);
    if (!entries) return;
    RefReadRows(entries, "entry", false, cRefFldsV035, fileName, [&](const TRefRow& row) {
      // The parent code is given for the insert only, so a held version keeps the one it was
      // stored with while its name is refreshed.
      VersRow(v, {row[0]}, dtBeg,
              {{QStringLiteral("MTHINJ_CD_PAR"), row[1]}, {QStringLiteral("MTHINJ_NAME"), row[2]}, {QStringLiteral("MTHINJ_DT_END"), VarNull()}},
              {{QStringLiteral("MTHINJ_NAME"), row[2]}, {QStringLiteral("MTHINJ_DT_END"), VarNull()}});
    });
    VersChains(v);
  });
}

// Services that need an implant: the operation valid on the begin date (the
// earlier of the file's and the start date), one row per operation and date.
bool TDtMdInitDB::LoadV036(const QString& fileName, const QDate& dtBeg) {
  QStringList missing;
  const QString operSql = QStringLiteral("SELECT FIRST 1 OPER_ID FROM OPERATION WHERE (OPER_CD = :CD) AND %1 ORDER BY OPER_DT_BEG DESC")
                              .arg(RefValidOnSql("OPER_DT_BEG", "OPER_DT_END"));
  // The operations met, each once, for the chains after the last row. The table is addressed by
  // operation and begin date with no identifier column, so LoadVersionChain gets the begin date in
  // the identifier's place and the operation as an extra update parameter.
  std::vector<QVariant> opers;
  QSet<int> seen;
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV036, fileName, [&](const TRefRow& row) {
      if (VarIsClear(row[1])) return;
      // The date is settled before the lookup, so the operation is searched on the very date that
      // is stored with the row.
      const QVariant beg = refVersEarlier(row[1], dtBeg);
      const QVariant oper = Value(operSql, {{QStringLiteral("CD"), row[0]}, {QStringLiteral("DT"), beg}});
      if (VarIsClear(oper)) {
        refVersMissing(missing, QStringLiteral("V001 %1 на %2").arg(row[0].toString(), refVersDate(beg)));
        return;
      }
      const TSqlParams key{{QStringLiteral("OPER"), oper}, {QStringLiteral("BEG"), beg}};
      // A row already held is neither changed nor counted; its end date can change only through
      // the chain.
      if (VarIsClear(Value(QStringLiteral("SELECT OPER_ID FROM OPERATIONIMPLANT WHERE (OPER_ID = :OPER) AND (OPERIMPL_DT_BEG = :BEG)"),
                           key))) {
        Exec(QStringLiteral("INSERT INTO OPERATIONIMPLANT (OPER_ID, OPERIMPL_DT_BEG) VALUES (:OPER, :BEG)"), key);
        ++Inserted;
      }
      // Stands outside the insert branch, so the chain of an operation is gone over even when all
      // its rows were already stored.
      if (!seen.contains(oper.toInt())) {
        seen.insert(oper.toInt());
        opers.push_back(oper);
      }
    });
    // The versions of an operation are its rows by begin date; each is
    // written back by its operation and begin date.
    for (const QVariant& oper : opers)
      LoadVersionChain(QStringLiteral("SELECT OPERIMPL_DT_BEG, OPERIMPL_DT_BEG, OPERIMPL_DT_END FROM OPERATIONIMPLANT "
                                      "WHERE (OPER_ID = :OPER) ORDER BY 2"),
                       {{QStringLiteral("OPER"), oper}},
                       QStringLiteral("UPDATE OPERATIONIMPLANT SET OPERIMPL_DT_END = :END_DT WHERE (OPER_ID = :OPER) AND "
                                      "(OPERIMPL_DT_BEG = :ID)"),
                       {{QStringLiteral("OPER"), oper}});
  });
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

// Kinds of employment, places of visit, reasons of interrupted cases: a
// version already held is left as it is.
bool TDtMdInitDB::LoadV039(const QString& fileName) {
  TRefVersLoad v{"KINDEMPLOY", "KNDEMPL_ID", "GEN_KNDEMPL_ID", "KNDEMPL_DT_BEG", "KNDEMPL_DT_END", {"KNDEMPL_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV039, fileName, [&](const TRefRow& row) {
      // The empty last argument keeps VersRow from updating a held version. Its end date can still
      // be filled in by VersChains when a later version follows it.
      VersRow(v, {row[0]}, row[2], {{QStringLiteral("KNDEMPL_NAME"), row[1]}, {QStringLiteral("KNDEMPL_DT_END"), row[3]}}, {});
    });
    VersChains(v);
  });
}

// Works like LoadV039: new versions are inserted, held ones are not updated, and the chains are
// closed at the end.
bool TDtMdInitDB::LoadV040(const QString& fileName) {
  TRefVersLoad v{"PLACEVISIT", "PLCVIS_ID", "GEN_PLCVIS_ID", "PLCVIS_DT_BEG", "PLCVIS_DT_END", {"PLCVIS_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV040, fileName, [&](const TRefRow& row) {
      VersRow(v, {row[0]}, row[2], {{QStringLiteral("PLCVIS_NAME"), row[1]}, {QStringLiteral("PLCVIS_DT_END"), row[3]}}, {});
    });
    VersChains(v);
  });
}

// Coefficients of treatment complexity: only the base programme ("БП ОМС"),
// stored under programme kind 1.
bool TDtMdInitDB::LoadV041(const QString& fileName) {
  // The extra condition limits both the search in VersRow and the chains to programme kind 1.
  // Without it, a row of another kind with the same number could be taken for a held version or be
  // closed as part of the chain.
  TRefVersLoad v{"COEFFDIFFTREAT2", "CFDFTR2_ID", "GEN_CFDFTR2_ID", "CFDFTR2_DT_BEG", "CFDFTR2_DT_END", {"CFDFTR2_NMB"},
                 " AND (PRGTP_ID = 1)"};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV041, fileName, [&](const TRefRow& row) {
      if (row[3].toString() != QStringLiteral("БП ОМС")) return;
      // PRGTP_ID has to be among the inserted columns: the extra condition would otherwise not
      // find the new row on the next load.
      VersRow(v, {row[0]}, row[4],
              {{QStringLiteral("PRGTP_ID"), 1}, {QStringLiteral("CFDFTR2_NAME"), row[1]}, {QStringLiteral("CFDFTR2_VAL"), row[2]},
               {QStringLiteral("CFDFTR2_DT_END"), row[5]}},
              {});
    });
    VersChains(v);
  });
}

// Same course as LoadV039, with an empty update list, so only new versions and the ends of earlier
// ones are written.
bool TDtMdInitDB::LoadV042(const QString& fileName) {
  TRefVersLoad v{"REASINTRCASE", "RSINTRCS_ID", "GEN_RSINTRCS_ID", "RSINTRCS_DT_BEG", "RSINTRCS_DT_END", {"RSINTRCS_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV042, fileName, [&](const TRefRow& row) {
      VersRow(v, {row[0]}, row[2], {{QStringLiteral("RSINTRCS_NAME"), row[1]}, {QStringLiteral("RSINTRCS_DT_END"), row[3]}}, {});
    });
    VersChains(v);
  });
}

// Drug groups: versions by group code and begin date.
bool TDtMdInitDB::LoadV031(const QString& fileName, const QDate& dtBeg) {
  // LoadV032 and LoadV033 look up groups in this table, so this book has to be loaded before them.
  TRefVersLoad v{"DRUGGRP", "DRGGRP_ID", "GEN_DRGGRP_ID", "DRGGRP_DT_BEG", "DRGGRP_DT_END", {"DRGGRP_CD"}};
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsV031, fileName, [&](const TRefRow& row) {
      if (VarIsClear(row[3])) return;
      const TSqlParams vals{{QStringLiteral("DRGGRP_NAME"), row[1]}, {QStringLiteral("DRGGRP_MNN_REQ"), row[2]},
                            {QStringLiteral("DRGGRP_DT_END"), row[4]}};
      // The name, the MNN flag and the end date are refreshed on a held version too, since vals
      // serves both the insert and the update.
      VersRow(v, {row[0]}, refVersEarlier(row[3], dtBeg), vals, vals);
    });
    VersChains(v);
  });
}

namespace {
// The parts of "ScheDrugGrCd", or the conversion failure of the row.
void refVersSplit(const QString& text, int parts[3], const QString& fileName, int n) {
  // A code such as "2-15-7" gives severity 2, scheme 15 and group 7 in parts[0] to parts[2]. A
  // malformed code ends the load with an exception, unlike a group that is merely not found, which
  // is listed and passed over.
  if (!RefSplitScheDrugGrCd(text, parts))
    throw Exception(QStringLiteral("Файл %1, zap № %2, ScheDrugGrCd: '%3' не является кодом вида \"тяжесть-схема-группа\"")
                        .arg(fileName)
                        .arg(n)
                        .arg(text));
}

// Built on first use and shared by LoadV032 and LoadV033, so both settle on the same group version
// for a given code and date: of those valid, the one that began last.
const QString& refVersGroupSql() {
  static const QString sql = QStringLiteral("SELECT FIRST 1 DRGGRP_ID FROM DRUGGRP WHERE (DRGGRP_CD = :CD) AND %1 ORDER BY DRGGRP_DT_BEG DESC")
                                 .arg(RefValidOnSql("DRGGRP_DT_BEG", "DRGGRP_DT_END"));
  return sql;
}
}  // namespace

// Schemes of a severity with their drug group: the group valid on the begin
// date; every version kept as loaded.
bool TDtMdInitDB::LoadV032(const QString& fileName, const QDate& dtBeg) {
  // The final false switches chaining off: VersRow collects no keys and VersChains is not called,
  // so end dates stay as the file gives them.
  TRefVersLoad v{"DRUGGRPSCH", "DRGGRPSCH_ID", "GEN_DRGGRPSCH_ID", "DRGGRPSCH_DT_BEG", "DRGGRPSCH_DT_END",
                 {"DGRSVRT_CD", "SCH_CD", "DRGGRP_ID"}, "", false};
  QStringList missing;
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    int n = 0;
    RefReadRows(root, "zap", false, cRefFldsV032, fileName, [&](const TRefRow& row) {
      // Counted before any record is passed over, so the number in a conversion error includes the
      // skipped ones.
      ++n;
      if (VarIsClear(row[1])) return;
      int parts[3];
      refVersSplit(row[0].toString(), parts, fileName, n);
      // One date serves both the group lookup and the stored version, which keeps the linked group
      // valid on the day the scheme version begins.
      const QVariant beg = refVersEarlier(row[1], dtBeg);
      const QVariant grp = Value(refVersGroupSql(), {{QStringLiteral("CD"), parts[2]}, {QStringLiteral("DT"), beg}});
      if (VarIsClear(grp)) {
        refVersMissing(missing, QStringLiteral("V031 %1 на %2").arg(parts[2]).arg(refVersDate(beg)));
        return;
      }
      // The third key part is the identifier of a group version. The same severity and scheme
      // under a newer group version therefore make a separate row. On a held row only the end date
      // is written.
      VersRow(v, {parts[0], parts[1], grp}, beg, {{QStringLiteral("DRGGRPSCH_DT_END"), row[2]}},
              {{QStringLiteral("DRGGRPSCH_DT_END"), row[2]}});
    });
  });
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

// Products of a scheme-and-group pair: the group, the scheme and the product
// valid on the begin date; every version kept as loaded.
bool TDtMdInitDB::LoadV033(const QString& fileName, const QDate& dtBeg) {
  // Rows link a DRUGGRPSCH version to a MEDPREP version, so V031, V032 and N020 must be loaded
  // first; otherwise the records are passed over and listed.
  TRefVersLoad v{"DRUGGRPSCHCD", "DRGGRPSCHCD_ID", "GEN_DRGGRPSCHCD_ID", "DRGGRPSCHCD_DT_BEG", "DRGGRPSCHCD_DT_END",
                 {"DRGGRPSCH_ID", "MDPREP_ID"}, "", false};
  QStringList missing;
  const QString schSql = QStringLiteral("SELECT FIRST 1 DRGGRPSCH_ID FROM DRUGGRPSCH WHERE (DGRSVRT_CD = :SVRT) AND (SCH_CD = :SCH) AND "
                                        "(DRGGRP_ID = :GRP) AND %1 ORDER BY DRGGRPSCH_DT_BEG DESC")
                             .arg(RefValidOnSql("DRGGRPSCH_DT_BEG", "DRGGRPSCH_DT_END"));
  const QString prepSql = QStringLiteral("SELECT FIRST 1 MDPREP_ID FROM MEDPREP WHERE (MDPREP_CD = :CD) AND %1 ORDER BY MDPREP_DT_BEG DESC")
                              .arg(RefValidOnSql("MDPREP_DT_BEG", "MDPREP_DT_END"));
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    int n = 0;
    RefReadRows(root, "zap", false, cRefFldsV033, fileName, [&](const TRefRow& row) {
      ++n;
      // A drug code of blanks alone counts as empty and the record is passed over silently. The
      // trimmed code is also the one used in the search.
      const QString drug = row[1].toString().trimmed();
      if (VarIsClear(row[2]) || drug.isEmpty()) return;
      int parts[3];
      refVersSplit(row[0].toString(), parts, fileName, n);
      const QVariant beg = refVersEarlier(row[2], dtBeg);
      // The group comes first because its identifier is part of the scheme's search condition;
      // without it the scheme cannot be looked up.
      const QVariant grp = Value(refVersGroupSql(), {{QStringLiteral("CD"), parts[2]}, {QStringLiteral("DT"), beg}});
      if (VarIsClear(grp)) {
        refVersMissing(missing, QStringLiteral("V031 %1 на %2").arg(parts[2]).arg(refVersDate(beg)));
        return;
      }
      const QVariant sch = Value(schSql, {{QStringLiteral("SVRT"), parts[0]}, {QStringLiteral("SCH"), parts[1]},
                                          {QStringLiteral("GRP"), grp}, {QStringLiteral("DT"), beg}});
      const QVariant prep = Value(prepSql, {{QStringLiteral("CD"), drug}, {QStringLiteral("DT"), beg}});
      // Both lookups are reported before the record is dropped, so a record lacking scheme and
      // drug yields two entries. The scheme entry shows the whole code, for example "2-15-7",
      // since severity, scheme and group together identify it.
      if (VarIsClear(sch)) refVersMissing(missing, QStringLiteral("V032 %1 на %2").arg(row[0].toString(), refVersDate(beg)));
      if (VarIsClear(prep)) refVersMissing(missing, QStringLiteral("N020 %1 на %2").arg(drug, refVersDate(beg)));
      if (VarIsClear(sch) || VarIsClear(prep)) return;
      VersRow(v, {sch, prep}, beg, {{QStringLiteral("DRGGRPSCHCD_DT_END"), row[3]}}, {{QStringLiteral("DRGGRPSCHCD_DT_END"), row[3]}});
    });
  });
  // Replaces LastError on success only, so that after a failure LoadRefBook still finds the
  // failure text there.
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}
