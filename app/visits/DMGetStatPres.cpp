/*
 * Keeps a three-level tree of findings in three copies of the same rows, each narrowed by a range
 * on the parent id. Scrolling a table re-ranges the one below, so walking the roots brings the
 * right children and grandchildren into view without any lookup. While FLoading is set that link
 * is off, and code that needs the lower tables must call SetRange itself. Loading fills the tables
 * and computes the flags, Toggle keeps them current, and the preview and the save read them back
 * by walking the tree.
 */
#include "DMGetStatPres.h"

#include "ClientDataSet.h"
#include "DataSet.h"

namespace {
const QString cId = QStringLiteral("STPR_ID"), cPar = QStringLiteral("STPR_ID_PAR"), cChecked = QStringLiteral("STPR_CHECKED"),
              cChld = QStringLiteral("STPR_CHLD_CHECKED"), cHasChld = QStringLiteral("STPR_HAS_CHLD");

// Runs over the rows of the table's current range, keeping its current row.
template <class F>
void ForEachRow(TClientDataSet* t, F f) {
  // An empty range has no row to return to, so the bookmark is checked before it is used.
  const TBookmark b = t->GetBookmark();
  for (t->First(); !t->Eof(); t->Next()) f();
  if (t->BookmarkValid(b)) t->GotoBookmark(b);
}
}  // namespace

TDtMdGetStatPres::TDtMdGetStatPres(QObject* owner, TIBDatabase* db) : TDtMdGetVisSet(owner, db) {
  for (int i = 0; i < 3; ++i) {
    auto* t = new TClientDataSet(QStringLiteral("clDSStatPres%1").arg(i + 1), this);
    t->FieldDefs.Add(cId, ftInteger);
    t->FieldDefs.Add(QStringLiteral("STPR_NAME"), ftString, 64);
    t->FieldDefs.Add(cPar, ftInteger);
    t->FieldDefs.Add(cChecked, ftBoolean);
    t->FieldDefs.Add(cChld, ftBoolean);
    t->FieldDefs.Add(cHasChld, ftBoolean);
    t->FieldDefs.Add(QStringLiteral("STPR_ORDER_BY"), ftSmallint);
    t->CreateDataSet();
    // The range works on the first index field, the parent; the second orders the siblings within
    // it.
    t->SetIndexFieldNames(QStringLiteral("STPR_ID_PAR;STPR_ORDER_BY"));
    clDSStatPres[i] = t;
  }
  // Master and detail: a scroll narrows the next table to the current row's children.
  for (int i = 0; i < 2; ++i)
    clDSStatPres[i]->AfterScroll = [this, i](TDataSet*) {
      if (!FLoading) SetRange(i + 1);
    };
}

void TDtMdGetStatPres::SetRange(int level) {
  TClientDataSet* master = clDSStatPres[level - 1];
  // An empty master passes -2, distinct from the -1 that marks roots, so the level below does not
  // show the roots as children.
  const QVariant par = master->IsEmpty() ? QVariant(-2) : master->FieldValue(cId);
  clDSStatPres[level]->SetRange(par, par);
  clDSStatPres[level]->First();
  // Called outright because the scroll handler is silent while FLoading is set; without it the
  // third table would keep the children of an earlier row.
  if (level == 1) SetRange(2);
}

void TDtMdGetStatPres::LoadStatPres(const QString& sql, const QVariantMap& params) {
  // Keeps the many scrolls of filling and walking from re-ranging the lower tables midway.
  FLoading = true;
  try {
    for (TClientDataSet* t : clDSStatPres) {
      // A range left from the previous load would hide rows outside it from the walks below.
      t->CancelRange();
      t->EmptyDataSet();
    }
    QSet<int> ticked;
    for (const QVariantList& r : Rows(sql, params)) ticked.insert(r.value(0).toInt());
    for (const QVariantList& r : Rows(QStringLiteral("SELECT STPR_ID, STPR_NAME, STPR_ID_PAR, STPR_ORDER_BY FROM STATPRES")))
      for (TClientDataSet* t : clDSStatPres) {
        t->Append();
        t->FieldByName(cId)->SetValue(r.value(0));
        t->FieldByName(QStringLiteral("STPR_NAME"))->SetValue(r.value(1));
        t->FieldByName(cPar)->SetValue(r.value(2));
        t->FieldByName(cChecked)->SetValue(ticked.contains(r.value(0).toInt()));
        t->FieldByName(cChld)->SetValue(false);
        t->FieldByName(cHasChld)->SetValue(false);
        t->FieldByName(QStringLiteral("STPR_ORDER_BY"))->SetValue(r.value(3));
        t->Post();
      }
    TClientDataSet *roots = clDSStatPres[0], *children = clDSStatPres[1], *grand = clDSStatPres[2];
    roots->SetRange(-1, -1);
    for (roots->First(); !roots->Eof(); roots->Next()) {
      // The handler is off here, so each root narrows its children by hand, and each child its own
      // below.
      SetRange(1);
      bool rootBelow = false;
      ForEachRow(children, [&] {
        SetRange(2);
        if (!grand->IsEmpty()) {
          const bool below = CountChecked(grand) > 0;
          SetFlag(children, "STPR_HAS_CHLD", true);
          SetFlag(children, "STPR_CHLD_CHECKED", below);
          // Carries a tick up two levels: a root whose only ticked descendant is a grandchild has
          // no checked children, yet must be flagged.
          rootBelow = rootBelow || below;
        }
      });
      if (!children->IsEmpty()) {
        SetFlag(roots, "STPR_HAS_CHLD", true);
        SetFlag(roots, "STPR_CHLD_CHECKED", rootBelow || CountChecked(children) > 0);
      }
    }
    roots->First();
  } catch (...) {
    // Without this reset a failed load would leave the tables unlinked for good.
    FLoading = false;
    throw;
  }
  FLoading = false;
  // The walk left the lower tables on the last root, so they are brought back to the first one,
  // after the link is on again.
  SetRange(1);
}

void TDtMdGetStatPres::LoadVisit(int visMdCd) {
  // Notes the stored rows first, as SaveVisMedStPr later writes only the difference from them.
  NoteVisitRows(visMdCd, QStringLiteral("VISMEDSTPR"), {cId});
  LoadStatPres(QStringLiteral("SELECT STPR_ID FROM VISMEDSTPR WHERE VISMD_CD = :VIS"), {{QStringLiteral("VIS"), visMdCd}});
}

// Notes nothing: a later save still compares with the rows last noted for the visit, not with this
// preset.
void TDtMdGetStatPres::LoadHealthy() { LoadStatPres(QStringLiteral("SELECT STPR_ID FROM STATPRES WHERE STPR_Z00 = 1")); }

void TDtMdGetStatPres::SetFlag(TClientDataSet* table, const char* field, bool value) {
  table->Edit();
  table->FieldByName(QLatin1String(field))->SetValue(value);
  table->Post();
}

int TDtMdGetStatPres::CountChecked(TClientDataSet* table) {
  int n = 0;
  ForEachRow(table, [&] { n += table->FieldByName(cChecked)->AsBoolean() ? 1 : 0; });
  return n;
}

// Looks at a row's own tick and at its flag for ticks below, so one pass over the children covers
// two levels.
bool TDtMdGetStatPres::AnyBelow(TClientDataSet* table) {
  bool any = false;
  ForEachRow(table, [&] { any = any || table->FieldByName(cChecked)->AsBoolean() || table->FieldByName(cChld)->AsBoolean(); });
  return any;
}

void TDtMdGetStatPres::Toggle(int level) {
  TClientDataSet* t = clDSStatPres[level];
  // With no current row there is nothing to flip, and Edit would have no row to work on.
  if (t->IsEmpty()) return;
  SetFlag(t, "STPR_CHECKED", !t->FieldByName(cChecked)->AsBoolean());
  UpdateFlags();
}

void TDtMdGetStatPres::UpdateFlags() {
  // Both ways: a flag clears as well as sets.
  TClientDataSet *roots = clDSStatPres[0], *children = clDSStatPres[1], *grand = clDSStatPres[2];
  // AnyBelow walks the children; with the link off, the third table stays on the current child's
  // rows meanwhile.
  FLoading = true;
  // The child's flag comes first because AnyBelow reads it for the root. Unticking the last
  // grandchild clears the child's flag, then the root's if no other child is ticked or flagged.
  if (!children->IsEmpty() && children->FieldByName(cHasChld)->AsBoolean())
    SetFlag(children, "STPR_CHLD_CHECKED", CountChecked(grand) > 0);
  if (!roots->IsEmpty() && roots->FieldByName(cHasChld)->AsBoolean()) SetFlag(roots, "STPR_CHLD_CHECKED", AnyBelow(children));
  FLoading = false;
}

QStringList TDtMdGetStatPres::GetCheckedText() {
  QStringList lines;
  TClientDataSet *roots = clDSStatPres[0], *children = clDSStatPres[1], *grand = clDSStatPres[2];
  const TBookmark b = roots->GetBookmark();
  // Needs FLoading off: each step of this loop and of the next re-ranges the table below through
  // AfterScroll.
  for (roots->First(); !roots->Eof(); roots->Next()) {
    // A root that is itself ticked but has nothing ticked below gives no text.
    if (!roots->FieldByName(cChld)->AsBoolean()) continue;
    lines << QString() << roots->FieldValue(QStringLiteral("STPR_NAME")).toString();
    for (children->First(); !children->Eof(); children->Next()) {
      // An unticked child is still named when something below it is ticked, as the heading of
      // those lines.
      if (children->FieldByName(cChld)->AsBoolean() || children->FieldByName(cChecked)->AsBoolean())
        lines << QStringLiteral("     %1").arg(children->FieldValue(QStringLiteral("STPR_NAME")).toString());
      for (grand->First(); !grand->Eof(); grand->Next())
        if (grand->FieldByName(cChecked)->AsBoolean())
          lines << QStringLiteral("          %1").arg(grand->FieldValue(QStringLiteral("STPR_NAME")).toString());
    }
  }
  // The scroll back to the old root also resets the lower tables, which then stand on their first
  // rows.
  if (roots->BookmarkValid(b)) roots->GotoBookmark(b);
  return lines;
}

bool TDtMdGetStatPres::SaveVisMedStPr(int visMdCd) {
  // The ticks of levels 1 and 2; a ticked root is not a finding.
  std::vector<QVariantList> rows;
  TClientDataSet *roots = clDSStatPres[0], *children = clDSStatPres[1], *grand = clDSStatPres[2];
  const TBookmark b = roots->GetBookmark();
  // Relies on the scroll link, like the preview; unlike it, this walk does not skip roots by flag,
  // so the ticks alone decide what is saved.
  for (roots->First(); !roots->Eof(); roots->Next())
    for (children->First(); !children->Eof(); children->Next()) {
      if (children->FieldByName(cChecked)->AsBoolean()) rows.push_back({children->FieldValue(cId)});
      for (grand->First(); !grand->Eof(); grand->Next())
        if (grand->FieldByName(cChecked)->AsBoolean()) rows.push_back({grand->FieldValue(cId)});
    }
  if (roots->BookmarkValid(b)) roots->GotoBookmark(b);
  return SaveRows(visMdCd, QStringLiteral("VISMEDSTPR"), {cId}, rows);
}
