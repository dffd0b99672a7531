// The ICD-10 classifier (M001), the clinical-statistical groups with their
// grouping parameters (V023, V023_CST, V023_DST), the service nomenclature
// (V001 with its combined operations and labour units) and the links of the
// institution's services (T003-V001, T003-V010, T003-V025). Values the
// database lacks are listed in LastError while the load succeeds; every
// code, range, name and number reaches the database bound.
#include "DMInitDB.h"

#include <QDate>
#include <map>
#include <memory>

#include "ConvText.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefBookFields.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "UnClinStatGrp.h"
#include "UnDiagns.h"
#include "UnOperation.h"
#include "UnOperationCombined.h"
#include "UnUsl.h"
#include "UnUslOperation.h"
#include "VarUtils.h"

namespace {
// Each text is kept once, in order of first appearance, because one unknown code can turn up in
// many rows: a V001 code with three UET rows is reported a single time. The loaders join the list
// into LastError.
void refDgnsMissing(QStringList& missing, const QString& what) {
  if (!missing.contains(what)) missing << what;
}

// The document element of a list-class file, refused without children the
// way the list classes refuse it.
TXmlNode* refDgnsListRoot(TXmlNode* root, const QString& name) {
  if (!XmlFirstChild(root)) throw Exception(QStringLiteral("Не найден корневой сегмент <%1>").arg(name));
  return root;
}
}  // namespace

// ---- M001 ----

namespace {
// An entry holds the codes as read and the values derived from them. Level is 0 for a chapter, 1
// for a three-character category and 2 for a longer code; -1 means none of these fitted, and such
// an entry is dropped before it reaches the map.
struct TRefM001Entry {
  bool HasParent = false;
  QString RecCd, FullCd, DsCd, Name;
  int Level = -1;
  bool Header = false, Enabled = false;
};
}  // namespace

// Works in two passes: the file's entries are gathered in a sorted map, then written one by one,
// each looking up its parent in DIAGNS. The parent must be there by then, from an earlier load or
// from an earlier step of the same pass; otherwise the entry is only reported.
bool TDtMdInitDB::LoadM001(const QString& fileName) {
  QStringList missing;
  const bool ok = RefLoad(fileName, QStringLiteral("book"), true, [&](TXmlNode* root) {
    // The work list: by record code without regard to case, the first entry of a code kept.
    std::map<QString, TRefM001Entry> work;
    // The counter runs on across all "entries" elements, so the number in an error message is the
    // position in the whole file, not in one group.
    int n = 0;
    for (TXmlNode* entries = XmlFirstChild(root); entries; entries = XmlNextSibling(entries)) {
      if (XmlNodeName(entries) != QLatin1String("entries")) continue;
      for (TXmlNode* node = XmlFirstChild(entries); node; node = XmlNextSibling(node)) {
        const TRefRow row = RefReadRow(node, false, cRefFldsM001, fileName, ++n);
        TRefM001Entry e;
        // ID_PARENT has to be an integer but serves only as a sign that a parent exists; the
        // parent itself is found later from the codes, not from this number.
        const QString parent = row[0].toString().trimmed();
        if (!parent.isEmpty() && !StrToInt(parent))
          throw Exception(QStringLiteral("Файл %1, %2 № %3, ID_PARENT: %4").arg(fileName, XmlNodeName(node)).arg(n).arg(NotIntMsg(parent)));
        e.HasParent = !parent.isEmpty();
        e.RecCd = row[1].toString().trimmed();
        e.FullCd = row[2].toString().trimmed();
        e.Name = row[3].toString().trimmed().left(TDiagns::cNameMaxLen);
        // Any value other than 1, an absent one included, leaves the entry disabled.
        e.Enabled = !VarIsClear(row[4]) && row[4].toInt() == 1;
        // A two-character record code naming a parent is written as a root chapter.
        if (e.RecCd.size() == 2) e.HasParent = false;
        // DsCd is the code within the parent. "A00" stays "A00", while "A00.1" gives "1", since
        // mid(4) drops the three-character category and the separator after it. An entry without a
        // parent uses its record code instead.
        if (!e.HasParent) e.DsCd = e.RecCd;
        else if (e.FullCd.size() == 3) e.DsCd = e.FullCd;
        else if (e.FullCd.size() > 3) e.DsCd = e.FullCd.mid(4);
        if (e.RecCd.size() == 2) e.Level = 0;
        else if (e.FullCd.size() == 3) e.Level = 1;
        else if (e.FullCd.size() > 3) e.Level = 2;
        e.Header = e.RecCd.size() <= 2;
        if (e.Level < 0) continue;
        // The key also fixes the order of writing. A string sorts before the longer strings that
        // begin with it, so chapter "01" is handled before, say, "01A00" and is already stored
        // when that category looks for its parent.
        work.emplace(e.RecCd.toCaseFolded(), e);
      }
    }
    TDiagns ds(DtMdObj);
    ds.SetUpdateDspUch(false);  // a reload keeps the dispensary flags users set
    for (const auto& [key, e] : work) {
      (void)key;
      QVariant parentId = VarNull();
      QVariant id;
      if (!e.HasParent) {
        id = Value(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DS_ID_PAR IS NULL) AND (DS_CD = :CD)"),
                   {{QStringLiteral("CD"), e.DsCd}});
      } else {
        // Level 1 takes the first two characters of the record code and searches the root rows;
        // level 2 takes the first three of the full code, "A00" for "A00.1", and searches by
        // DSUN_CD.
        parentId = e.Level == 1 ? Value(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DS_ID_PAR IS NULL) AND (DS_CD = :CD)"),
                                        {{QStringLiteral("CD"), e.RecCd.left(2)}})
                                : Value(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DSUN_CD = :CD)"),
                                        {{QStringLiteral("CD"), e.FullCd.left(3)}});
        if (VarIsClear(parentId)) {
          // An entry skipped here is not written, so the subcodes of a skipped category are
          // reported too unless the category is held from an earlier load.
          refDgnsMissing(missing, e.Level == 1 ? QStringLiteral("класс %1 для %2").arg(e.RecCd.left(2), e.FullCd)
                                               : QStringLiteral("рубрика %1 для %2").arg(e.FullCd.left(3), e.FullCd));
          continue;
        }
        // The short code alone does not identify a row, as "1" can stand under many categories;
        // parent and code are needed together.
        id = Value(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DS_ID_PAR = :PAR) AND (DS_CD = :CD)"),
                   {{QStringLiteral("PAR"), parentId}, {QStringLiteral("CD"), e.DsCd}});
      }
      // One object serves the whole loop, so it is cleared first to keep the previous entry's id
      // or parent from carrying over.
      ds.Clear();
      ds.SetDSUnCd(e.DsCd);
      ds.SetFullCd(e.Level == 0 ? QString() : e.FullCd);
      ds.SetLevel(e.Level);
      ds.SetHeader(e.Header);
      ds.SetName(e.Name);
      ds.SetEnabled(e.Enabled);
      // What the lookups show: the dotted code, and the names from the
      // category down (a chapter only groups the categories).
      ds.SetCdJoin(e.Level == 0 ? e.DsCd : e.FullCd);
      QString nameJoin = e.Name;
      // Only level 2 gets a prefix, giving "category name: own name". The parent's joined name is
      // read from the database, which is another reason why the category has to be written first.
      // If it is empty, the entry's own name stands alone.
      if (e.Level == 2) {
        const QString parentName =
            Value(QStringLiteral("SELECT DS_NAME_JOIN FROM DIAGNS WHERE (DS_ID = :ID)"), {{QStringLiteral("ID"), parentId}}).toString();
        if (!parentName.isEmpty()) nameJoin = parentName + QStringLiteral(": ") + e.Name;
      }
      ds.SetNameJoin(nameJoin);
      // An edit does not set the parent, because the row was found under that parent or among the
      // roots. Only a new row needs it, and for a chapter it is null.
      if (!VarIsClear(id)) {
        ds.SetId(id.toInt());
        ds.SetDataSetState(dssEdit);
        if (!ds.Post(nullptr)) throw Exception(ds.LastError());
        ++Updated;
      } else {
        ds.SetParentId(parentId);
        ds.SetDataSetState(dssInsert);
        if (!ds.Post(nullptr)) throw Exception(ds.LastError());
        if (ds.Inserted()) ++Inserted;  // the entity's find may have found the row: nothing written
      }
    }
  });
  // Set only on success, so the list does not replace the text a failed load has left. With
  // nothing missing it becomes empty.
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

// ---- V023 ----

namespace {
// One entry stands for all the file's rows of a group number: Kind and Beg come from the first of
// them, while Name and End can be replaced by later ones. End is a variant because it may be null,
// which means the group is still open.
struct TRefV023Group {
  int Kind;
  QString Nmb, Name;
  QDate Beg;
  QVariant End;
};
// The test is for a lower-case Latin letter. The same two letters choose USLGRP_ID in
// LoadV023Attr, "d" giving 2 and "s" giving 1, so a change here has to be matched there.
bool refV023Loaded(const QString& nmb) {
  return !nmb.isEmpty() && (nmb[0] == QLatin1Char('d') || nmb[0] == QLatin1Char('s'));
}
}  // namespace

bool TDtMdInitDB::LoadV023(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    std::vector<TRefV023Group> groups;
    std::map<QString, size_t> byNmb;
    RefReadRows(root, "zap", false, cRefFldsV023, fileName, [&](const TRefRow& row) {
      const QString nmb = row[1].toString();
      if (!refV023Loaded(nmb)) return;
      const QDate beg = row[3].toDate();
      const auto it = byNmb.find(nmb);
      if (it == byNmb.end()) {
        // The map holds an index rather than a pointer, since the vector may move its elements as
        // it grows.
        byNmb.emplace(nmb, groups.size());
        groups.push_back({row[0].toInt(), nmb, row[2].toString(), beg, row[4]});
        return;
      }
      TRefV023Group& g = groups[it->second];
      if (beg > g.Beg) g.Name = row[2].toString();
      g.End = row[4];
    });
    const QString find = QStringLiteral("SELECT FIRST 1 CSG_ID FROM CLINSTATGRP WHERE (USLGRP_ID = :GRP) AND (CSG_NMB = :NMB) AND "
                                        "(CSG_DT_BEG = :BEG)");
    TClinStatGrp csg(DtMdObj);
    for (const TRefV023Group& g : groups) {
      // The row is sought twice: first by the exact begin date, then as the row of that number
      // with the latest begin date. When the file's group is open, that latest row must be open as
      // well; if it is closed, nothing is found and a new row is inserted, leaving the closed one
      // as it was.
      QVariant id = Value(find, {{QStringLiteral("GRP"), g.Kind}, {QStringLiteral("NMB"), g.Nmb}, {QStringLiteral("BEG"), g.Beg}});
      if (VarIsClear(id))
        id = Value(QStringLiteral("SELECT FIRST 1 S1.CSG_ID FROM CLINSTATGRP S1 WHERE (S1.USLGRP_ID = :GRP) AND (S1.CSG_NMB = :NMB)%1 "
                                  "AND (S1.CSG_DT_BEG = (SELECT MAX(S2.CSG_DT_BEG) FROM CLINSTATGRP S2 WHERE (S2.USLGRP_ID = :GRP) "
                                  "AND (S2.CSG_NMB = :NMB)))")
                       .arg(VarIsClear(g.End) ? QStringLiteral(" AND (S1.CSG_DT_END IS NULL)") : QString()),
                   {{QStringLiteral("GRP"), g.Kind}, {QStringLiteral("NMB"), g.Nmb}});
      csg.Clear();
      csg.SetUslGrpId(g.Kind);
      csg.SetCsgNmb(g.Nmb);
      csg.SetName(g.Name);
      csg.SetDtBeg(g.Beg);
      csg.SetDtEnd(g.End);
      QString error;
      if (!VarIsClear(id)) {
        csg.SetId(id.toInt());
        if (!csg.Update(error)) throw Exception(QStringLiteral("%1 (%2)").arg(find, error));
        ++Updated;
      } else {
        if (!csg.Insert(error)) throw Exception(QStringLiteral("%1 (%2)").arg(find, error));
        ++Inserted;
      }
    }
  });
}

// Three shapes are understood. "A00-A09" runs from A00 to the greatest stored code that starts
// with A09; "C." runs from the least to the greatest stored code of the letter; "E10.1" is the
// single code E101 for both ends. Either id is null when no row has the resulting code, so the
// caller tests both.
void TDtMdInitDB::DiagnosisRangeToIds(const QString& range, QVariant& firstId, QVariant& lastId) {
  const auto bound = [&](const char* fn, const QString& prefix) {
    return Value(QStringLiteral("SELECT %1(DSUN_CD) FROM DIAGNS WHERE (DSUN_CD STARTING WITH :CD)").arg(QLatin1String(fn)),
                 {{QStringLiteral("CD"), prefix}});
  };
  const auto noPoints = [](QString s) { return s.trimmed().remove(QLatin1Char('.')); };
  QString first, last;
  const int dash = range.indexOf(QLatin1Char('-'));
  if (dash >= 0) {
    first = noPoints(range.left(dash));
    last = noPoints(range.mid(dash + 1));
    const QVariant max = bound("MAX", last);
    // Raising the upper end takes in its subcodes: if A099 is the greatest stored code under A09,
    // the range ends at A099. Without a match the code stays as given.
    if (!VarIsClear(max)) last = max.toString();
  } else if (range.size() > 1 && range[1] == QLatin1Char('.')) {
    const QString letter = range.left(1);
    const QVariant min = bound("MIN", letter), max = bound("MAX", letter);
    first = VarIsClear(min) ? letter : min.toString();
    last = VarIsClear(max) ? letter : max.toString();
  } else {
    first = last = noPoints(range);
  }
  const QString idSql = QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DSUN_CD = :CD)");
  firstId = Value(idSql, {{QStringLiteral("CD"), first}});
  lastId = Value(idSql, {{QStringLiteral("CD"), last}});
}

// Groups, diagnoses and operations are only looked up here, never created, so the tables that
// LoadV023, LoadM001 and LoadV001 fill have to be loaded before this.
bool TDtMdInitDB::LoadV023Attr(const QString& fileName) {
  QString notFound;
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    int n = 0;
    for (TXmlNode* rec = XmlFirstChild(root); rec; rec = XmlNextSibling(rec)) {
      if (XmlNodeName(rec) != QLatin1String("CSG_REC")) continue;
      const QString nmb = RefReadRow(rec, true, cRefFldsV023Rec, fileName, ++n)[0].toString();
      const int kind = nmb.startsWith(QLatin1Char('d')) ? 2 : nmb.startsWith(QLatin1Char('s')) ? 1 : -1;
      const QVariant csg = Value(QStringLiteral("SELECT FIRST 1 CSG_ID FROM CLINSTATGRP WHERE (USLGRP_ID = :GRP) AND (CSG_NMB = :NMB) "
                                                "AND (CSG_DT_END IS NULL) ORDER BY CSG_ID"),
                                 {{QStringLiteral("GRP"), kind}, {QStringLiteral("NMB"), nmb}});
      if (VarIsClear(csg)) {
        notFound += QStringLiteral("КСГ: %1; ").arg(nmb);
        continue;
      }
      // The record replaces the group's whole set of attributes, so the old rows go before the
      // first insert. This happens only once the group is found; an unknown group leaves the table
      // untouched.
      Exec(QStringLiteral("DELETE FROM CLINSTATGRPATTR WHERE (CSG_ID = :ID)"), {{QStringLiteral("ID"), csg}});
      int k = 0;
      for (TXmlNode* a = XmlFirstChild(rec); a; a = XmlNextSibling(a)) {
        if (XmlNodeName(a) != QLatin1String("CSGATTR_REC")) continue;
        const TRefRow v = RefReadRow(a, true, cRefFldsV023Attr, fileName, ++k);
        QVariant ds1 = VarNull(), ds1e = VarNull(), ds2 = VarNull(), ds2e = VarNull(), oper = VarNull();
        if (!VarIsClear(v[0])) {
          DiagnosisRangeToIds(v[0].toString(), ds1, ds1e);
          if (VarIsClear(ds1) && VarIsClear(ds1e)) notFound += QStringLiteral("Осн: %1; ").arg(v[0].toString());
        }
        if (!VarIsClear(v[1])) {
          DiagnosisRangeToIds(v[1].toString(), ds2, ds2e);
          if (VarIsClear(ds2) && VarIsClear(ds2e)) notFound += QStringLiteral("Соп: %1; ").arg(v[1].toString());
        }
        if (!VarIsClear(v[2])) {
          const QString cd = v[2].toString().trimmed();
          oper = Value(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE (OPER_CD = :CD)"),
                       {{QStringLiteral("CD"), cd}});
          if (VarIsClear(oper)) notFound += QStringLiteral("%1; ").arg(cd);
        }
        // A row whose codes were not found and which has no sex, age or duration would be an
        // attribute without any condition, so it is not written.
        if (VarIsClear(ds1) && VarIsClear(ds2) && VarIsClear(oper) && VarIsClear(v[3]) && VarIsClear(v[4]) && VarIsClear(v[5]))
          continue;
        const TSqlParams params{{QStringLiteral("CSG"), csg},   {QStringLiteral("DS1"), ds1},  {QStringLiteral("DS1E"), ds1e},
                                {QStringLiteral("DS2"), ds2},   {QStringLiteral("DS2E"), ds2e}, {QStringLiteral("OPER"), oper},
                                {QStringLiteral("SEX"), v[3]},  {QStringLiteral("AGE"), v[4]}, {QStringLiteral("DUR"), v[5]}};
        // IS NOT DISTINCT FROM treats two nulls as equal. With "=" a row having an empty field
        // would never match, and its repeats within the record would be inserted again.
        if (!VarIsClear(Value(QStringLiteral("SELECT FIRST 1 CSGA_ID FROM CLINSTATGRPATTR WHERE (CSG_ID = :CSG) AND "
                                             "(DS_ID_BEG IS NOT DISTINCT FROM :DS1) AND (DS_ID_END IS NOT DISTINCT FROM :DS1E) AND "
                                             "(DS_ID_2_BEG IS NOT DISTINCT FROM :DS2) AND (DS_ID_2_END IS NOT DISTINCT FROM :DS2E) AND "
                                             "(OPER_ID IS NOT DISTINCT FROM :OPER) AND (CSGA_SEX_CD IS NOT DISTINCT FROM :SEX) AND "
                                             "(CSGA_AGE_CD IS NOT DISTINCT FROM :AGE) AND (CSGA_DURATION_CD IS NOT DISTINCT FROM :DUR)"),
                              params)))
          continue;
        Exec(QStringLiteral("INSERT INTO CLINSTATGRPATTR (CSGA_ID, CSG_ID, DS_ID_BEG, DS_ID_END, DS_ID_2_BEG, DS_ID_2_END, OPER_ID, "
                            "CSGA_SEX_CD, CSGA_AGE_CD, CSGA_DURATION_CD) VALUES (NULL, :CSG, :DS1, :DS1E, :DS2, :DS2E, :OPER, :SEX, "
                            ":AGE, :DUR)"),
             params);
        ++Inserted;
      }
    }
  });
  if (ok) LastError = notFound.trimmed();
  return ok;
}

// ---- V001 and the service links ----

QString TDtMdInitDB::OperCdLatinPrefix(const QString& code) {
  if (code.isEmpty()) return code;
  const QChar c = code[0];
  // 0x0410 and 0x0412 are the Cyrillic letters that look like Latin A and B. A code typed in
  // either alphabet comes out the same, so Cyrillic "В01" becomes Latin "B01". Only the first
  // character is changed.
  if (c == QLatin1Char('A') || c == QChar(0x0410)) return QLatin1Char('A') + code.mid(1);
  if (c == QLatin1Char('B') || c == QChar(0x0412)) return QLatin1Char('B') + code.mid(1);
  return code;
}

bool TDtMdInitDB::LoadV001(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("book"), false, [&](TXmlNode* root) {
    TOperLst lst(true, DtMdObj);
    // The list element under the root, read as the list reads its own file.
    refDgnsListRoot(root, lst.XmlRootName());
    TXmlNode* entries = nullptr;
    for (TXmlNode* c = XmlFirstChild(root); c && !entries; c = XmlNextSibling(c))
      if (XmlNodeName(c) == lst.XmlListName()) entries = c;
    // Without a list element the root itself is read as the list, so both layouts load; the next
    // check still refuses an element without children.
    if (!entries) entries = root;
    if (!XmlFirstChild(entries)) throw Exception(QStringLiteral("Не найден корневой сегмент <%1>").arg(lst.XmlListName()));
    if (!lst.LoadFromXmlNode(entries)) throw Exception(lst.LastError());
    RefRowsAdd(lst.Count());
    // Merged item by item: an operation of a known code takes that row's key,
    // so its name and end date are written (the list's merge alone finds the
    // row but has no key to update it by).
    for (int i = 0; i < lst.Count(); ++i) {
      auto* oper = static_cast<TOper*>(lst.GetItem(i));
      oper->SetOperCd(OperCdNormalize(oper->OperCd()));
      // When a code is held with several begin dates, the newest row is the one edited.
      const QVariant id = Value(QStringLiteral("SELECT FIRST 1 OPER_ID FROM OPERATION WHERE (OPER_CD = :CD) ORDER BY OPER_DT_BEG DESC"),
                                {{QStringLiteral("CD"), oper->OperCd()}});
      if (!VarIsClear(id)) oper->SetId(id.toInt());
      oper->SetDataSetState(VarIsClear(id) ? dssInsert : dssEdit);
      if (!oper->Post(nullptr)) throw Exception(oper->LastError());
      if (!VarIsClear(id)) ++Updated;
      else if (oper->Inserted()) ++Inserted;
    }
  });
}

bool TDtMdInitDB::LoadV001OperCombined(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("data"), false, [&](TXmlNode* root) {
    for (TXmlNode* c = XmlFirstChild(root); c; c = XmlNextSibling(c)) {
      if (XmlNodeName(c) != QLatin1String("OperCombinedLst")) continue;
      TOperCombinedLst lst(true, DtMdObj);
      // Each list is read and merged on its own. A failure in either step throws with the list's
      // own error text, so later lists are not reached.
      if (!lst.LoadFromXmlNode(c)) throw Exception(lst.LastError());
      RefRowsAdd(lst.Count());
      if (!lst.MergeAll(nullptr)) throw Exception(lst.LastError());
      Inserted = lst.InsertedCount();
      Updated = lst.UpdatedCount();
    }
  });
}

bool TDtMdInitDB::LoadV001Add2(const QString& fileName) {
  QStringList missing;
  const bool ok = RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    int n = 0;
    for (TXmlNode* rec = XmlFirstChild(root); rec; rec = XmlNextSibling(rec)) {
      if (XmlNodeName(rec) != QLatin1String("REC")) continue;
      const QString cd = OperCdLatinPrefix(RefReadRow(rec, true, cRefFldsV001Add2, fileName, ++n)[0].toString().trimmed());
      RefReadRows(rec, "UET", true, cRefFldsV001Add2Uet, fileName, [&](const TRefRow& uet) {
        // The lookup runs for each UET row, so a REC without such rows is not reported even when
        // its code is unknown.
        const QVariant oper = Value(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE (OPER_CD = :CD)"),
                                    {{QStringLiteral("CD"), cd}});
        if (VarIsClear(oper)) {
          refDgnsMissing(missing, QStringLiteral("V001 %1").arg(cd));
          return;
        }
        TSqlParams params{{QStringLiteral("OPER"), oper}, {QStringLiteral("BEG"), uet[0]}, {QStringLiteral("END"), uet[1]}};
        // A labour-unit row is identified by operation and both age bounds, nulls included. A
        // match changes the quantity alone, so loading the file again updates rows instead of
        // doubling them.
        const QVariant id = Value(QStringLiteral("SELECT FIRST 1 OPERUT_ID FROM OPERATIONUET WHERE (OPER_ID = :OPER) AND "
                                                 "(OPERUT_AGE_BEG IS NOT DISTINCT FROM :BEG) AND (OPERUT_AGE_END IS NOT DISTINCT FROM :END)"),
                                  params);
        if (!VarIsClear(id)) {
          Exec(QStringLiteral("UPDATE OPERATIONUET SET OPERUT_QTTY = :QTTY WHERE (OPERUT_ID = :ID)"),
               {{QStringLiteral("QTTY"), uet[2]}, {QStringLiteral("ID"), id}});
          ++Updated;
        } else {
          // These two are added only after the search, because the SELECT that used the same list
          // has no :ID or :QTTY.
          params.emplace_back(QStringLiteral("ID"), Value(QStringLiteral("SELECT GEN_ID(GEN_OPERUT_ID, 1) FROM RDB$DATABASE"), {}));
          params.emplace_back(QStringLiteral("QTTY"), uet[2]);
          Exec(QStringLiteral("INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) "
                              "VALUES (:ID, :OPER, :BEG, :END, :QTTY)"),
               params);
          ++Inserted;
        }
      });
    }
  });
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

namespace {
// One external code may belong to several services, so the three T003 loaders that share this text
// each loop over the result.
const QString& refDgnsUslByExt() {
  static const QString sql = QStringLiteral("SELECT DISTINCT USL_CD FROM USL WHERE (USL_CD_EXT = :EXT)");
  return sql;
}
}  // namespace

bool TDtMdInitDB::LoadT003V001(const QString& fileName) {
  QStringList missing;
  const bool ok = RefLoad(fileName, QStringLiteral("UslLst"), false, [&](TXmlNode* root) {
    TUslLst lst(true, DtMdObj);
    refDgnsListRoot(root, lst.XmlListName());
    if (!lst.LoadFromXmlNode(root)) throw Exception(lst.LastError());
    RefRowsAdd(lst.Count());
    for (int i = 0; i < lst.Count(); ++i) {
      auto* usl = static_cast<TUsl*>(lst.GetItem(i));
      std::vector<int> codes;
      TIBSQL* q = Run(refDgnsUslByExt(), {{QStringLiteral("EXT"), usl->CdExt()}});
      // The codes are copied out and the query closed before anything is posted, so the writes
      // below do not depend on an open cursor.
      for (; !q->Eof(); q->Next()) codes.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
      if (codes.empty()) {
        refDgnsMissing(missing, QStringLiteral("услуга %1").arg(usl->CdExt()));
        continue;
      }
      TUslOperLst* opers = usl->OperLst();
      for (int code : codes) {
        // The same link objects are posted again for every service. Owner, id and state are reset
        // each time so that the key and state left by the previous service are not reused.
        for (int k = 0; k < opers->Count(); ++k) {
          TObjModel* link = opers->GetItem(k);
          link->SetOwnerId(code);
          link->SetId(-1);
          link->SetDataSetState(dssBrowse);
        }
        // The list's counters run on over repeated PostAll calls, so only the growth is added: 3
        // after the first service and 5 after the second add 3, then 2.
        const int ins = opers->InsertedCount(), upd = opers->UpdatedCount();
        if (!opers->PostAll(nullptr)) throw Exception(opers->LastError());
        Inserted += opers->InsertedCount() - ins;
        Updated += opers->UpdatedCount() - upd;
      }
    }
  });
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

bool TDtMdInitDB::LoadT003V010(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    int n = 0;
    RefReadRows(root, "zap", false, cRefFldsT003V010, fileName, [&](const TRefRow& row) {
      // Counted before the early return, so rows with a blank method still count and the number in
      // the message is the row's place among the "zap" elements.
      ++n;
      const QString text = row[1].toString().trimmed();
      if (text.isEmpty()) return;
      const std::optional<int> pay = StrToInt(text);
      if (!pay)
        throw Exception(QStringLiteral("Файл %1, zap № %2, PYMETH_ID: %3").arg(fileName).arg(n).arg(NotIntMsg(row[1].toString())));
      // An external code that no service carries yields an empty list: nothing is changed and
      // nothing is reported.
      std::vector<int> codes;
      TIBSQL* q = Run(refDgnsUslByExt(), {{QStringLiteral("EXT"), row[0]}});
      for (; !q->Eof(); q->Next()) codes.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
      for (int code : codes) {
        Exec(QStringLiteral("UPDATE USL SET PYMETH_ID = :PAY WHERE (USL_CD = :CD)"), {{QStringLiteral("PAY"), *pay}, {QStringLiteral("CD"), code}});
        ++Updated;
      }
    });
  });
}

bool TDtMdInitDB::LoadT003V025(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    RefReadRows(root, "zap", false, cRefFldsT003V025, fileName, [&](const TRefRow& row) {
      // Every service with the external code is linked to every goal with the V025 code, so two
      // services and three goals give up to six links. Links already held are passed over, and
      // none is removed.
      std::vector<int> codes, goals;
      TIBSQL* q = Run(refDgnsUslByExt(), {{QStringLiteral("EXT"), row[0]}});
      for (; !q->Eof(); q->Next()) codes.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
      q = Run(QStringLiteral("SELECT VISGL_CD FROM VISGOAL WHERE (VISGL_CD_V025 = :CD)"), {{QStringLiteral("CD"), row[1]}});
      for (; !q->Eof(); q->Next())
        if (!VarIsClear(q->Fields(0).AsVariant())) goals.push_back(q->Fields(0).AsVariant().toInt());
      q->Close();
      for (int code : codes)
        for (int goal : goals) {
          const TSqlParams params{{QStringLiteral("USL"), code}, {QStringLiteral("GL"), goal}};
          if (!VarIsClear(Value(QStringLiteral("SELECT VISGL_ID FROM USLVISGOAL WHERE (USL_ID = :USL) AND (VISGL_ID = :GL)"), params)))
            continue;
          Exec(QStringLiteral("INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (:USL, :GL)"), params);
          ++Inserted;
        }
    });
  });
}
