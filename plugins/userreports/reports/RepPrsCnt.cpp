// Patient counts by category over visits, courses (and cases for the payment
// type): by default one grouped statement of (group, value, patient) with the
// sets filled in memory; as the reference, one statement per category and
// service group. Dates, group and category keys bound.
#include "RepPrsCnt.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <algorithm>
#include <map>

namespace {
// Indexed by RepMode, so the order must follow the modes in prsCntValue and BuildCategories. The
// words are in the case that the title needs after "по".
const char* const kPrsCntWords[] = {"полу",           "возрастной категории", "социальному положению", "льготам",
                                    "исходу лечения", "цели госпитализации",  "виду населения",        "виду оплаты"};

// One source of patients of a service group in the period: its alias, the
// joins it needs and the category value of its rows.
struct TPrsCntSource {
  // Also identifies the source: prsCntPrs looks for the table name in this text.
  QString From;   // FROM ... (with the service join)
  QString Where;  // the period
  QString Date;   // the date of the row (a DATE expression)
};
// VIS_DT may carry a time, hence the half-open period up to DT_NEXT for the selection and the cast
// to a plain date for the category functions.
TPrsCntSource prsCntVisits() {
  return {QStringLiteral("FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER "
                         "JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)"),
          QStringLiteral("(VisMd.VIS_DT >= :DT_BEG) AND (VisMd.VIS_DT < :DT_NEXT)"),
          QStringLiteral("CAST(VisMd.VIS_DT AS DATE)")};
}
// A course belongs to the period by its end date, but its category is taken as of its start: one
// from 25 February to 10 March is in the March report with the age of 25 February.
TPrsCntSource prsCntCourses() {
  return {QStringLiteral("FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID)"),
          QStringLiteral("(PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END)"),
          QStringLiteral("PrsCs.PRSCS_DT_BEG")};
}
// Unlike a course, a case is both selected and evaluated by its end date.
TPrsCntSource prsCntCases() {
  return {QStringLiteral("FROM PERSSLUCH PrsSl INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)"),
          QStringLiteral("(PrsSl.PRSSL_DT_END >= :DT_BEG) AND (PrsSl.PRSSL_DT_END < :DT_NEXT)"),
          QStringLiteral("CAST(PrsSl.PRSSL_DT_END AS DATE)")};
}
// The patient column of a source (by its first alias).
QString prsCntPrs(const TPrsCntSource& s) {
  // Whatever is neither visits nor courses is treated as cases, so a further source would need its
  // own test here.
  return s.From.contains(QLatin1String("VISITMED")) ? QStringLiteral("VisMd.PRS_CD")
         : s.From.contains(QLatin1String("PERSCURS")) ? QStringLiteral("PrsCs.PRS_CD")
                                                       : QStringLiteral("PrsSl.PRS_CD");
}
// The period and the group of a source.
QString prsCntWhereGrp(const TPrsCntSource& s) { return s.Where + QStringLiteral(" AND (U.USLGRP_CD = :GRP)"); }
QString prsCntAlias(const TPrsCntSource& s) { return prsCntPrs(s).section(QLatin1Char('.'), 0, 0); }

// The extra joins and the category value of a source for the breakdown.
std::pair<QString, QString> prsCntValue(int mode, const TPrsCntSource& s) {
  // Returns the joins, with a leading space, and the expression to compare with a category. The
  // caller puts the joins right after From, because they refer to its aliases.
  const QString prs = prsCntPrs(s), alias = prsCntAlias(s);
  switch (mode) {
    case 0:
      // The outer joins in this function keep patients for whom the database has no value on the
      // date. Their value is then null, which "Не указано" collects in the modes that have this
      // category.
      return {QStringLiteral(" LEFT OUTER JOIN GET_PERSHIST(%1, %2) H ON (H.PRS_ID_OUT = %1)").arg(prs, s.Date),
              QStringLiteral("H.PRS_SEX")};
    case 1:
      // Gives the age itself, not a category; CategorySql, ChangeSql and FillGrouped each match it
      // with the age ranges.
      return {QStringLiteral(" INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1)").arg(prs),
              QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, %1)").arg(s.Date)};
    case 2:
      return {QStringLiteral(" LEFT OUTER JOIN GET_PRSSCST_ID(%1, %2) Sc ON (Sc.PRS_ID_OUT = %1)").arg(prs, s.Date),
              QStringLiteral("Sc.SCST_ID")};
    case 3:
      return {QStringLiteral(" LEFT OUTER JOIN GET_PRSPRVLG_ID(%1, %2) Pv ON (Pv.PRS_ID_OUT = %1)").arg(prs, s.Date),
              QStringLiteral("Pv.PRVLG_ID")};
    case 4: return {QString(), alias + QStringLiteral(".ISHDZAB_ID")};
    case 5: return {QString(), alias + QStringLiteral(".HSPGL_CD")};
    // The payment type of a visit is stored with its service in VISITUSL, so the alias differs
    // from the one that holds the patient.
    case 7: return {QString(), (alias == u"VisMd" ? QStringLiteral("VisUsl") : alias) + QStringLiteral(".TPP_CD")};
    // Reached by mode 6 as well, but FillPopulationKind builds its own statement and does not ask
    // for a value.
    default: return {QString(), QString()};
  }
}
// The choice decides which parameters a statement has: mode 5 reads courses alone and so has no
// :DT_NEXT, which is why the callers look for a parameter in the text before binding it.
std::vector<TPrsCntSource> prsCntSources(int mode) {
  if (mode == 5) return {prsCntCourses()};
  if (mode == 7) return {prsCntVisits(), prsCntCases(), prsCntCourses()};
  return {prsCntVisits(), prsCntCourses()};
}
}  // namespace

TRepPrsCnt::TRepPrsCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                       int repMode, bool isViewChangeStat)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), RepMode(repMode), IsViewChangeStat(isViewChangeStat) {
  ChangeStat.clear();
}

bool TRepPrsCnt::InitDataSet() {
  DefineSel([](TClientDataSet& ds) {
    ds.FieldDefs.Add("USLGRP_ID", ftSmallint);
    ds.FieldDefs.Add("USLGRP_NAME", ftString, 64);
    // The category number within its group, from 1. Together with USLGRP_ID it is the key by which
    // BuildDataSet finds the row again to store the counts.
    ds.FieldDefs.Add("STR_NMB", ftInteger);
    ds.FieldDefs.Add("PRM_DESCR", ftString, 80);
    ds.FieldDefs.Add("PRS_CNT", ftInteger);
    ds.FieldDefs.Add("CNT_PERCENT", ftFloat);
  });
  return true;
}

// Fills Categories with pairs of name and key, and AgeBounds for the age mode. The order becomes
// the row order of the report and the index into PrsSets, so it must not change once the rows are
// written.
void TRepPrsCnt::BuildCategories(TIBQuery* q) {
  Categories.clear();
  AgeBounds.clear();
  const auto read = [&](const QString& sql, bool numbered) {
    q->Close();
    q->SetSQL(sql);
    // Only the outcome statement of mode 4 is limited to the period, and it uses all three dates,
    // so one test is enough.
    if (sql.contains(QLatin1String(":DT_BEG"))) {
      q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
      q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
      q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
    }
    q->Open();
    for (; !q->Eof(); q->Next()) {
      const QVariant key = q->Field(0)->Value();
      const QString name = VarToStr(q->Field(1)->Value());
      // With numbering, key 3 and name "X" give the row title "3, X".
      Categories.emplace_back(numbered ? QStringLiteral("%1, %2").arg(VarToStr(key), name) : name, key);
    }
    q->Close();
  };
  switch (RepMode) {
    // Leaves before "Не указано" is added, so a patient whose sex is unknown falls into no row.
    case 0:
      Categories = {{QStringLiteral("Ж"), QStringLiteral("Ж")}, {QStringLiteral("М"), QStringLiteral("М")}};
      return;
    case 1:
      read(QStringLiteral("SELECT CTGAGE_CD, CTGAGE_NAME FROM CATEGAGE ORDER BY CTGAGE_CD"), false);
      // The same ordering as the statement above keeps AgeBounds[i] beside Categories[i]; both the
      // grouped and the per-category paths rely on this. The return below skips "Не указано",
      // which has no bounds.
      q->SetSQL(QStringLiteral("SELECT CTGAGE_MORE_EQ, CTGAGE_LESS_EQ FROM CATEGAGE ORDER BY CTGAGE_CD"));
      q->Open();
      for (; !q->Eof(); q->Next()) AgeBounds.emplace_back(q->Field(0)->Value(), q->Field(1)->Value());
      q->Close();
      return;
    case 2: read(QStringLiteral("SELECT SCST_ID, SCST_NAME FROM SOCST ORDER BY SCST_CD"), false); break;
    case 3: read(QStringLiteral("SELECT PRVLG_ID, PRVLG_NAME FROM PRVLG ORDER BY PRVLG_CD"), false); break;
    case 4:
      // Lists only outcomes that occur in the period. The service group is not looked at, so the
      // rows are the same for each group, some of them perhaps with zero.
      read(QStringLiteral("SELECT DISTINCT I.ISHDZAB_ID, I.ISHDZAB_NAME FROM ISHODZAB I WHERE EXISTS (SELECT 1 FROM "
                          "VISITMED VisMd WHERE (VisMd.ISHDZAB_ID = I.ISHDZAB_ID) AND (VisMd.VIS_DT >= :DT_BEG) AND "
                          "(VisMd.VIS_DT < :DT_NEXT)) OR EXISTS (SELECT 1 FROM PERSCURS PrsCs WHERE (PrsCs.ISHDZAB_ID = "
                          "I.ISHDZAB_ID) AND (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END)) ORDER BY 1"),
           true);
      break;
    case 5: read(QStringLiteral("SELECT HSPGL_CD, HSPGL_NAME FROM HOSPGOAL ORDER BY HSPGL_CD"), false); break;
    case 6: {
      // The categories follow the order of the lookup table, and FillPopulationKind addresses them
      // by position, not by key.
      TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCategNas")) : nullptr;
      if (t && t->Active())
        for (t->First(); !t->Eof(); t->Next())
          Categories.emplace_back(VarToStr(t->FieldValue(QStringLiteral("CTGNAS_NAME"))),
                                  t->FieldValue(QStringLiteral("CTGNAS_ID")));
      else  // without the lookup service its two fixed kinds
        Categories = {{QStringLiteral("Городское"), 1}, {QStringLiteral("Сельское"), 2}};
      break;
    }
    case 7: read(QStringLiteral("SELECT TPP_CD, TPP_NAME FROM TYPEPAY ORDER BY TPP_CD"), false); break;
    // An unknown mode ends with no categories, which gives a report without rows.
    default: return;
  }
  // The integer -1 is a marker, not a database key: CategorySql turns it into IS NULL and
  // FillGrouped into the index for null values. It has to be added last.
  Categories.emplace_back(QStringLiteral("Не указано"), -1);
}

// Selects the patients of one category in one service group. UNION drops repeats, so a patient
// with both a visit and a course in the category appears once.
QString TRepPrsCnt::CategorySql(const QVariant& key) const {
  QStringList parts;
  for (const TPrsCntSource& s : prsCntSources(RepMode)) {
    const auto [joins, value] = prsCntValue(RepMode, s);
    QString cond;
    // An age is tested against bounds and other values against a key. The -1 marker must be
    // recognised before the plain comparison, since "= NULL" would match nothing; the type test
    // keeps a text key from being taken for the marker.
    if (RepMode == 1)
      cond = QStringLiteral("(%1 BETWEEN :AGE_BEG AND :AGE_END)").arg(value);
    else if (RepMode != 0 && key.toInt() == -1 && !VarIsStr(key))
      cond = QStringLiteral("(%1 IS NULL)").arg(value);
    else
      cond = QStringLiteral("(%1 = :KEY)").arg(value);
    parts << QStringLiteral("SELECT %1 AS PRS_CD %2%3 WHERE %4 AND %5").arg(prsCntPrs(s), s.From, joins, prsCntWhereGrp(s), cond);
  }
  return parts.join(QStringLiteral(" UNION "));
}

// Finds patients with more than one state in the period. UNION leaves distinct pairs of patient
// and value, so values 3, 3 and 5 make two pairs and CNT 2. This needs at least two sources, which
// each mode that reports changes has.
QString TRepPrsCnt::ChangeSql() const {
  QStringList parts;
  for (const TPrsCntSource& s : prsCntSources(RepMode)) {
    auto [joins, value] = prsCntValue(RepMode, s);
    // The age is replaced by its category code, so a birthday within one range is no change. Ages
    // outside the ranges drop out through the inner join.
    if (RepMode == 1) {
      joins += QStringLiteral(" INNER JOIN CATEGAGE Ctg ON (%1 BETWEEN Ctg.CTGAGE_MORE_EQ AND Ctg.CTGAGE_LESS_EQ)").arg(value);
      value = QStringLiteral("Ctg.CTGAGE_CD");
    }
    // COALESCE turns a missing value into a state of its own, so going from no value to a value
    // counts as a change.
    parts << QStringLiteral("SELECT %1 AS PRS_CD, COALESCE(%2, -1) AS ID %3%4 WHERE %5")
                 .arg(prsCntPrs(s), value, s.From, joins, prsCntWhereGrp(s));
  }
  return QStringLiteral("SELECT X.PRS_CD, COUNT(DISTINCT X.ID) AS CNT FROM (") + parts.join(QStringLiteral(" UNION ")) +
         QStringLiteral(") X GROUP BY X.PRS_CD HAVING COUNT(*) > 1 ORDER BY X.PRS_CD");
}

// Sorts the patients of a group into urban, rural and unspecified in memory, because the answer
// depends on the address first and on the patient's own mark second. PrsSets must already be sized
// for the categories.
void TRepPrsCnt::FillPopulationKind(TIBQuery* q, int grp) {
  QStringList parts;
  for (const TPrsCntSource& s : prsCntSources(RepMode))
    parts << QStringLiteral("SELECT %1 AS PRS_CD %2 WHERE %3").arg(prsCntPrs(s), s.From, prsCntWhereGrp(s));
  SqlText = QStringLiteral("SELECT DISTINCT X.PRS_CD, K.ADDR_ID, K.OKATO, Prs.CTGNAS_ID FROM (") +
            parts.join(QStringLiteral(" UNION ")) +
            QStringLiteral(") X INNER JOIN PERSON Prs ON (Prs.PRS_CD = X.PRS_CD) LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = "
                           "Prs.ADDR_ID_REG)");
  q->Close();
  q->SetSQL(SqlText);
  // The three dates can be bound without a test: this mode joins visits, which use DT_NEXT, with
  // courses, which use DT_END.
  q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
  q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
  q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
  q->ParamByName(QStringLiteral("GRP")).SetAsVariant(grp);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    const int prs = q->Field(0)->AsInteger();
    // Tells whether the registration address was found in KLADR, not whether the patient has an
    // address identifier.
    const bool addr = !q->Field(1)->IsNull();
    const QString okato = VarToStr(q->Field(2)->Value()).trimmed();
    const QVariant kind = q->Field(3)->Value();
    int n = 0;
    // Without an address the patient's own mark decides: none gives 3, while 1 and 2 stand for
    // themselves. Another value leaves n at 0 and the patient uncounted. With an address but no
    // OKATO the mark is not consulted.
    if (!addr) {
      if (VarIsClear(kind)) n = 3;
      else if (kind.toInt() == 1) n = 1;
      else if (kind.toInt() == 2) n = 2;
    } else if (okato.isEmpty()) {
      n = 3;
    } else {
      // Looks at characters 9 to 11 of the code: "12345678000" gives 1 and "12345678012" gives 2.
      // A code too short to have them also gives 2.
      n = okato.mid(8, 3) == u"000" ? 1 : 2;
    }
    // n is a position counted from 1; the test skips 0 and protects the vector if the lookup table
    // supplied fewer categories.
    if (n >= 1 && n <= int(PrsSets.size())) PrsSets[size_t(n - 1)].insert(prs);
  }
  q->Close();
}

// Selects the service group as a column instead of filtering by it, so one statement serves all
// the groups. That is why s.Where is used here and not prsCntWhereGrp.
QString TRepPrsCnt::GroupedSql() const {
  QStringList parts;
  for (const TPrsCntSource& s : prsCntSources(RepMode)) {
    const auto [joins, value] = prsCntValue(RepMode, s);
    parts << QStringLiteral("SELECT U.USLGRP_CD AS GRP, %1 AS VAL, %2 AS PRS_CD %3%4 WHERE %5")
                 .arg(value, prsCntPrs(s), s.From, joins, s.Where);
  }
  return parts.join(QStringLiteral(" UNION "));
}

// Runs once before the loop over the groups and stores the rows by group number; FillGrouped then
// needs no further query.
void TRepPrsCnt::ReadGrouped(TIBQuery* q) {
  GrpRows.clear();
  SqlText = GroupedSql();
  q->Close();
  q->SetSQL(SqlText);
  q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
  if (SqlText.contains(QLatin1String(":DT_NEXT"))) q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
  if (SqlText.contains(QLatin1String(":DT_END"))) q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    // A service without a group would not match ":GRP" in the per-category statements either.
    if (q->Field(0)->IsNull()) continue;
    GrpRows[q->Field(0)->AsInteger()].emplace_back(q->Field(1)->Value(), q->Field(2)->AsInteger());
  }
  q->Close();
}

// The sets of one group from the grouped rows: a value joins every category
// whose statement would select it (age within the bounds, the key, or no
// value for "Не указано"); the changed states count the distinct values of
// each patient as the reference statement does.
void TRepPrsCnt::FillGrouped(int grp, QString& text, int& changes, int& line) {
  const auto it = GrpRows.constFind(grp);
  // A group without rows keeps its empty sets, and its report rows stay at zero.
  if (it == GrpRows.constEnd()) return;
  // Separates the marker for null from the real keys. Keys are compared as trimmed text, like the
  // values below, so neither the variant type nor padding matters.
  int nullIdx = -1;
  QHash<QString, int> keyIdx;
  for (size_t i = 0; i < Categories.size(); ++i) {
    const QVariant& key = Categories[i].second;
    if (RepMode != 0 && key.toInt() == -1 && !VarIsStr(key))
      nullIdx = int(i);
    else
      keyIdx.insert(VarToStr(key).trimmed(), int(i));
  }
  // The same list of modes stands in BuildDataSet for the separate statement; the two must agree,
  // or the paths would report changes differently.
  const bool withChanges =
      IsViewChangeStat && (RepMode == 1 || RepMode == 2 || RepMode == 3 || RepMode == 4 || RepMode == 7);
  // An ordered map, so the patients are listed by ascending number, as ORDER BY does in ChangeSql.
  std::map<int, QSet<QString>> prsIds;
  for (const auto& [value, prs] : *it) {
    if (RepMode == 1) {
      // An unknown age satisfies no range and is not a state, just as BETWEEN rejects null in SQL.
      if (VarIsClear(value)) continue;
      const int age = value.toInt();
      // The search goes on after a hit, so with overlapping ranges a patient enters each that
      // fits, as with one statement per category. Both bounds are inclusive: with 0 to 14 and 15
      // to 17, age 15 enters only the second.
      for (size_t i = 0; i < AgeBounds.size() && i < PrsSets.size(); ++i) {
        const auto& [from, to] = AgeBounds[i];
        if (VarIsClear(from) || VarIsClear(to) || age < from.toInt() || age > to.toInt()) continue;
        PrsSets[i].insert(prs);
        // Records the category code and not the age, so 15 and 16 in one range remain a single
        // state.
        if (withChanges) prsIds[prs].insert(VarToStr(Categories[i].second).trimmed());
      }
      continue;
    }
    const bool isNull = VarIsClear(value);
    const QString str = isNull ? QString() : VarToStr(value).trimmed();
    // A value with no category gives -1 and enters no set, yet it still counts as a state below.
    const int idx = isNull ? nullIdx : keyIdx.value(str, -1);
    if (idx >= 0) PrsSets[size_t(idx)].insert(prs);
    // "-1" is the text form of the value that COALESCE supplies in ChangeSql.
    if (withChanges) prsIds[prs].insert(isNull ? QStringLiteral("-1") : str);
  }
  for (const auto& [prs, ids] : prsIds) {
    if (ids.size() < 2) continue;
    // The text starts empty for each group, so the heading appears once, before the first patient.
    if (text.isEmpty()) text = QStringLiteral("Найдены изменения состояния (Группа услуг: %1)%2").arg(grp).arg(QChar(13));
    const int cnt = int(ids.size());
    text += QString::asprintf("%-3d, Пациент: %-9d Колич: %7d", line, prs, cnt) + QChar(13);
    // Three different values mean two changes; the order in which they occurred is not known here.
    changes += cnt - 1;
    ++line;
  }
}

// Writes zero rows for each service group and category, fills PrsSets by one of three ways, then
// stores counts and percentages. The change list is gathered in ChangeStat on the side. On an
// exception BuildFailed reports it and the result is null.
TDataSet* TRepPrsCnt::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    if (!clDSSel->Active()) InitDataSet();
    // Must come first: the number of categories sizes PrsSets and decides whether the grouped
    // statement is needed.
    BuildCategories(q);
    std::vector<std::pair<int, QString>> groups;
    q->Close();
    q->SetSQL(QStringLiteral("SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP ORDER BY USLGRP_CD"));
    q->Open();
    for (; !q->Eof(); q->Next()) groups.emplace_back(q->Field(0)->AsInteger(), VarToStr(q->Field(1)->Value()));
    q->Close();
    // Mode 6 has its own statement, and PerStatement asks for the slower reference path.
    const bool grouped = !PerStatement && RepMode != 6 && !Categories.empty();
    if (grouped) ReadGrouped(q);
    // At least one step, even when there are no service groups.
    StartIndic(std::max<int>(1, int(groups.size())), QStringLiteral("Подготовка отчета..."));
    for (const auto& [grp, grpName] : groups) {
      // New sets for each group. Holding patient numbers in a set is what makes a patient count
      // once in a category, however many visits there are.
      PrsSets.assign(Categories.size(), QSet<int>());
      QString text;
      int changes = 0, line = 1;
      // The rows are written before counting, so a category without patients still appears, with
      // 0.
      for (size_t i = 0; i < Categories.size(); ++i) {
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("USLGRP_ID"))->SetValue(grp);
        clDSSel->FieldByName(QStringLiteral("USLGRP_NAME"))->SetValue(grpName.left(64));
        clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(int(i + 1));
        clDSSel->FieldByName(QStringLiteral("PRM_DESCR"))->SetValue(Categories[i].first.left(80));
        clDSSel->FieldByName(QStringLiteral("PRS_CNT"))->SetValue(0);
        clDSSel->FieldByName(QStringLiteral("CNT_PERCENT"))->SetValue(0.0);
        clDSSel->Post();
      }
      if (RepMode == 6) {
        FillPopulationKind(q, grp);
      } else if (grouped) {
        FillGrouped(grp, text, changes, line);
      } else {
        for (size_t i = 0; i < Categories.size(); ++i) {
          SqlText = CategorySql(Categories[i].second);
          q->Close();
          q->SetSQL(SqlText);
          q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
          q->ParamByName(QStringLiteral("GRP")).SetAsVariant(grp);
          if (SqlText.contains(QLatin1String(":DT_NEXT")))
            q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
          if (SqlText.contains(QLatin1String(":DT_END"))) q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
          // Absent for the age mode and for "Не указано", whose conditions have no key.
          if (SqlText.contains(QLatin1String(":KEY"))) q->ParamByName(QStringLiteral("KEY")).SetAsVariant(Categories[i].second);
          if (RepMode == 1) {
            q->ParamByName(QStringLiteral("AGE_BEG")).SetAsVariant(AgeBounds[i].first);
            q->ParamByName(QStringLiteral("AGE_END")).SetAsVariant(AgeBounds[i].second);
          }
          q->Open();
          for (; !q->Eof(); q->Next()) PrsSets[i].insert(q->Field(0)->AsInteger());
          q->Close();
        }
      }
      int total = 0;
      // Adds up the categories, so a patient present in two counts twice and the percentages make
      // 100: sets of 3 and 1 give 75 and 25. With a total of 0 the rows keep the 0.0 written
      // earlier.
      for (const QSet<int>& s : PrsSets) total += int(s.size());
      for (size_t i = 0; i < PrsSets.size(); ++i) {
        if (!clDSSel->Locate(QStringLiteral("USLGRP_ID;STR_NMB"), QVariantList{grp, int(i + 1)})) continue;
        clDSSel->Edit();
        clDSSel->FieldByName(QStringLiteral("PRS_CNT"))->SetValue(int(PrsSets[i].size()));
        if (total > 0)
          clDSSel->FieldByName(QStringLiteral("CNT_PERCENT"))->SetValue(double(PrsSets[i].size()) / total * 100.0);
        clDSSel->Post();
      }
      // The grouped path has already collected its changes in FillGrouped; running this as well
      // would list them twice.
      if (!grouped && IsViewChangeStat && (RepMode == 1 || RepMode == 2 || RepMode == 3 || RepMode == 4 || RepMode == 7)) {
        SqlText = ChangeSql();
        q->Close();
        q->SetSQL(SqlText);
        q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
        q->ParamByName(QStringLiteral("GRP")).SetAsVariant(grp);
        if (SqlText.contains(QLatin1String(":DT_NEXT")))
          q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
        if (SqlText.contains(QLatin1String(":DT_END"))) q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
        q->Open();
        for (; !q->Eof(); q->Next()) {
          if (text.isEmpty())
            text = QStringLiteral("Найдены изменения состояния (Группа услуг: %1)%2").arg(grp).arg(QChar(13));
          const int cnt = q->Field(1)->AsInteger();
          text += QString::asprintf("%-3d, Пациент: %-9d Колич: %7d", line, q->Field(0)->AsInteger(), cnt) + QChar(13);
          changes += cnt - 1;
          ++line;
        }
        q->Close();
      }
      // The summary line follows the list of patients. A group without changes has empty text and
      // adds nothing to ChangeStat.
      if (changes > 0) text += QStringLiteral("Количество изменений: %1%2").arg(changes).arg(QChar(13));
      ChangeStat += text;
      frmIndic->StepIt();
    }
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsCnt::GetRepTitle(QString& title) {
  // A mode outside 0 to 7 leaves the last word empty instead of reading past the array.
  title = QStringLiteral("Количество пациентов за период: %1 - %2 в разрезе по %3")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd),
                   RepMode >= 0 && RepMode <= 7 ? QString::fromUtf8(kPrsCntWords[RepMode]) : QString());
}

void TRepPrsCnt::frxReportGetValue(const QString& varName, QVariant& value) {
  // The base class answers first, and its value is replaced only for ChangeStat. That text is
  // complete once BuildDataSet has gone through the groups.
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"ChangeStat") value = ChangeStat;
}
