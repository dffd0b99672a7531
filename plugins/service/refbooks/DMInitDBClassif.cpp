// The identifier-keyed classifiers of the regulated reference books: each
// row found by its published key is updated, any other inserted. Rows are
// read by the pure row reader; every value reaches the database bound.
#include "DMInitDB.h"

#include <QDate>

#include "Exceptions.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "RefBookFields.h"
#include "VarUtils.h"

namespace {
// The number is the column's index in book.Cols and equally the value's index in the row, so
// row[i] is bound to :Pi in both the insert and the update.
QString refClsParam(int i) { return QStringLiteral("P%1").arg(i); }
}  // namespace

namespace {
// The statements of a frame classifier, built once per load.
struct TRefClassifSql {
  QString Find, Update, Insert;
  // Table and column names are built into the text from the book's description, while values stay
  // parameters. With columns CODE and NAME and Upd holding 1, the update reads SET NAME = :P1
  // WHERE (IdCol = :ID).
  explicit TRefClassifSql(const TRefClassifBook& b) {
    // Cols[0] has to be the published key, since the load binds row[0] here.
    Find = QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = :P0)").arg(QLatin1String(b.IdCol), QLatin1String(b.Table),
                                                                      QLatin1String(b.Cols[0]));
    QStringList sets;
    // Only the columns listed in Upd are overwritten; the others keep their stored values after
    // the insert.
    for (int i : b.Upd) sets << QStringLiteral("%1 = :%2").arg(QLatin1String(b.Cols[i]), refClsParam(i));
    Update = QStringLiteral("UPDATE %1 SET %2 WHERE (%3 = :ID)").arg(QLatin1String(b.Table), sets.join(QStringLiteral(", ")),
                                                                      QLatin1String(b.IdCol));
    QStringList cols, vals;
    for (int i = 0; i < int(b.Cols.size()); ++i) {
      cols << QLatin1String(b.Cols[i]);
      vals << QLatin1Char(':') + refClsParam(i);
    }
    // InsExtraCols and InsExtraVals follow the joined lists with no separator, so a non-empty one
    // must bring its own leading comma, and the two must match in number.
    Insert = QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5)")
                 .arg(QLatin1String(b.Table), cols.join(QStringLiteral(", ")), QLatin1String(b.InsExtraCols),
                      vals.join(QStringLiteral(", ")), QLatin1String(b.InsExtraVals));
  }
};
}  // namespace

// Reads the rows under the root and, for each, looks up the database id by key, then updates or
// inserts. The hooks come in at three points: Accept may refuse a row before it is written, Row
// runs after each written row, and After runs once when all rows are through.
bool TDtMdInitDB::LoadClassif(const QString& fileName, const TRefClassifBook& book, const TClassifHooks& hooks) {
  return RefLoad(fileName, QStringLiteral("packet"), book.RootCheck && !book.RootNoPoint, [&](TXmlNode* root) {
    // A book with both flags set is checked here rather than through RefLoad's argument: a root
    // without children counts as missing.
    if (book.RootCheck && book.RootNoPoint && !XmlFirstChild(root))
      throw Exception(QStringLiteral("Не найден корневой сегмент <packet>"));
    const TRefClassifSql sql(book);
    RefReadRows(root, book.RowTag, book.Attrs, book.Flds, fileName, [&](const TRefRow& row) {
      if (VarIsClear(row[0])) return;  // a row without its key
      const QVariant id = Value(sql.Find, {{QStringLiteral("P0"), row[0]}});
      // Accept also learns whether the key is already stored. A refused row is neither written nor
      // counted, and Row is not called for it.
      if (hooks.Accept && !hooks.Accept(row, !VarIsClear(id))) return;
      if (VarIsClear(id)) {
        TSqlParams params;
        // Binds every value of the row, so the book's fields must match Cols in number and order.
        for (int i = 0; i < int(row.size()); ++i) params.emplace_back(refClsParam(i), row[i]);
        Exec(sql.Insert, params);
        ++Inserted;
      } else {
        TSqlParams params{{QStringLiteral("ID"), id}};
        // Binds just the Upd columns, the same set from which the statement's SET list was built.
        for (int i : book.Upd) params.emplace_back(refClsParam(i), row[i]);
        Exec(sql.Update, params);
        ++Updated;
      }
      if (hooks.Row) hooks.Row(row);
    });
    if (hooks.After) hooks.After();
  });
}

// These loaders differ only in the book description they pass; none of them supplies hooks, so
// every row with a key is written.
bool TDtMdInitDB::LoadO001(const QString& fileName) { return LoadClassif(fileName, cRefBookO001); }
bool TDtMdInitDB::LoadV010(const QString& fileName) { return LoadClassif(fileName, cRefBookV010); }
bool TDtMdInitDB::LoadF008(const QString& fileName) { return LoadClassif(fileName, cRefBookF008); }
bool TDtMdInitDB::LoadV020(const QString& fileName) { return LoadClassif(fileName, cRefBookV020); }
bool TDtMdInitDB::LoadV002(const QString& fileName) { return LoadClassif(fileName, cRefBookV002); }
bool TDtMdInitDB::LoadT004(const QString& fileName) { return LoadClassif(fileName, cRefBookT004); }
bool TDtMdInitDB::LoadV009(const QString& fileName) { return LoadClassif(fileName, cRefBookV009); }
bool TDtMdInitDB::LoadV017(const QString& fileName) { return LoadClassif(fileName, cRefBookV017); }
bool TDtMdInitDB::LoadV006(const QString& fileName) { return LoadClassif(fileName, cRefBookV006); }
bool TDtMdInitDB::LoadV014(const QString& fileName) { return LoadClassif(fileName, cRefBookV014); }

// Visit goals: keyed by the V025 code under an internal code of their own;
// the goals the file no longer holds are closed afterwards.
bool TDtMdInitDB::LoadV025(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    QStringList codes;
    QVariant lastBeg = VarNull();
    RefReadRows(root, "zap", false, cRefFldsV025, fileName, [&](const TRefRow& row) {
      // Collected for inserted and updated rows alike, because the closing statement spares
      // exactly these codes.
      codes << row[0].toString();
      // Ends up as the begin date of the last row in file order, not the greatest one; the closing
      // date is derived from it.
      lastBeg = row[2];
      const TSqlParams params{{QStringLiteral("CD"), row[0]}, {QStringLiteral("NAME"), row[1]},
                              {QStringLiteral("BEG"), row[2]}, {QStringLiteral("END"), row[3]}};
      if (!VarIsClear(Value(QStringLiteral("SELECT VISGL_CD FROM VISGOAL WHERE (VISGL_CD_V025 = :CD)"),
                            {{QStringLiteral("CD"), row[0]}}))) {
        Exec(QStringLiteral("UPDATE VISGOAL SET VISGL_NAME = :NAME, VISGL_DT_BEG = :BEG, VISGL_DT_END = :END "
                            "WHERE (VISGL_CD_V025 = :CD)"),
             params);
        ++Updated;
      } else {
        // The next internal code is the maximum plus one: 18 after 17, or 1 in an empty table. It
        // is asked again at each insert, since the previous insert has raised the maximum.
        const QVariant maxCd = Value(QStringLiteral("SELECT MAX(VISGL_CD) FROM VISGOAL"), {});
        TSqlParams ins = params;
        // Added to a copy for the insert only, as the update has no :VCD.
        ins.emplace_back(QStringLiteral("VCD"), VarIsClear(maxCd) ? 1 : maxCd.toInt() + 1);
        Exec(QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_CD_V025, VISGL_DT_BEG, VISGL_DT_END) "
                            "VALUES (:VCD, :NAME, :CD, :BEG, :END)"),
             ins);
        ++Inserted;
      }
    });
    // Without codes the NOT IN list would be empty, which is not valid SQL, so a file without rows
    // closes nothing. Otherwise the end date is the day before lastBeg: 1 January 2024 gives 31
    // December 2023, and a missing lastBeg gives Null.
    if (codes.isEmpty()) return;
    // Every code of the file is a bound parameter of the closing list.
    TSqlParams params{{QStringLiteral("BEG"), QDate(2000, 1, 1)},
                      {QStringLiteral("END"), VarIsClear(lastBeg) ? VarNull() : QVariant(lastBeg.toDate().addDays(-1))}};
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
      // Three codes give ":C0, :C1, :C2", with parameters of the same names added in step.
      names << QStringLiteral(":C%1").arg(i);
      params.emplace_back(QStringLiteral("C%1").arg(i), codes[i]);
    }
    // Goals without a V025 code are left alone. Every other goal absent from the file gets both
    // dates overwritten, including one that was closed earlier.
    Exec(QStringLiteral("UPDATE VISGOAL SET VISGL_DT_BEG = :BEG, VISGL_DT_END = :END "
                        "WHERE (VISGL_CD_V025 IS NOT NULL) AND (VISGL_CD_V025 NOT IN (%1))")
             .arg(names.join(QStringLiteral(", "))),
         params);
  });
}

// Special-case codes: one row per code and begin date, of service kind 1.
bool TDtMdInitDB::LoadT002(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    RefReadRows(root, "SPCOCCUR_REC", true, cRefFldsT002, fileName, [&](const TRefRow& row) {
      // The stored code is compared as a number, so "07" is found by 7. The begin date is part of
      // the key: the same code with a new begin date becomes a further row instead of changing the
      // old one.
      const QVariant id = Value(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE WHERE (USLTP_ID = 1) AND "
                                               "(CAST(SPCOCCUR_CD AS SMALLINT) = :CD) AND (SPCOCCUR_DT_BEG = :BEG)"),
                                {{QStringLiteral("CD"), row[0]}, {QStringLiteral("BEG"), row[2]}});
      // Holds only what both statements use; the code for the insert or the id for the update is
      // added in its branch.
      TSqlParams params{{QStringLiteral("NAME"), row[1]}, {QStringLiteral("BEG"), row[2]}, {QStringLiteral("END"), row[3]},
                        {QStringLiteral("REQ"), row[4]},  {QStringLiteral("ONC"), row[5]}, {QStringLiteral("POD"), row[6]}};
      if (VarIsClear(id)) {
        params.emplace_back(QStringLiteral("CD"), row[7]);  // the code as written
        Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, "
                            "SPCOCCUR_DT_END, SPCOCCUR_REQ, SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH) "
                            "VALUES (NULL, 1, :CD, :NAME, :BEG, :END, :REQ, :ONC, :POD)"),
             params);
        ++Inserted;
      } else {
        // The update leaves SPCOCCUR_CD as stored, so an existing spelling such as "07" survives a
        // reload.
        params.emplace_back(QStringLiteral("ID"), id);
        Exec(QStringLiteral("UPDATE SPCOCCURENCE SET SPCOCCUR_NAME = :NAME, SPCOCCUR_DT_BEG = :BEG, SPCOCCUR_DT_END = :END, "
                            "SPCOCCUR_REQ = :REQ, SPCOCCUR_ONCSUSP_END = :ONC, SPCOCCUR_PODUSH = :POD "
                            "WHERE (SPCOCCUR_ID = :ID)"),
             params);
        ++Updated;
      }
    });
  });
}
