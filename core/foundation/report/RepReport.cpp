/*
 * Holds a report's template, links and variables, and turns them into prepared pages. Loading
 * fills the pages and variables; PrepareReport then runs a local TRepEngine that appends to
 * FPrepared, and showing passes the result to the installed handler or to the preview. FEngine
 * points to the running engine only during preparation, which is when ShowBand may be called. The
 * recorder, when installed, is fed along the way.
 */
#include "RepReport.h"
#include "OutFileSet.h"
#include "AppHandlers.h"
#include "RepEngine.h"
#include "RepLoader.h"
#include "RepPreview.h"
#include "RepRecorder.h"
#include "DTools2Err.h"
#include <QFile>
#include <QFileInfo>

static TRepShowHandler gRepShowHandler;

TRepShowHandler RepSetShowHandler(TRepShowHandler handler) {
  TRepShowHandler old = std::move(gRepShowHandler);
  gRepShowHandler = std::move(handler);
  return old;
}

TfrxReport::TfrxReport() = default;
TfrxReport::~TfrxReport() = default;

// Only the template goes: the data links, callbacks and pages already prepared survive loading
// another template.
void TfrxReport::Clear() {
  FPages.clear();
  FVariables.clear();
  FFileName.clear();
  FSourceName.clear();
}

bool TfrxReport::LoadFromFile(const QString& fileName, bool raiseIfMissing) {
  Clear();
  // Noted before the file is opened, so a missing template is recorded too.
  if (TRepRecorder* r = RepRecorder()) r->TemplatePath = fileName;
  QFile f(fileName);
  if (!OpenToRead(f)) {
    if (raiseIfMissing) throw ERepError(QStringLiteral("Файл отчета: %1 не найден").arg(fileName));
    return false;
  }
  const QString xml = QString::fromUtf8(f.readAll());
  LoadFromText(xml, fileName);
  // Must follow LoadFromText, whose own Clear empties FFileName.
  FFileName = fileName;
  return true;
}

void TfrxReport::LoadFromText(const QString& xml, const QString& sourceName) {
  Clear();
  try {
    RepLoadTemplate(*this, xml, sourceName);
    FSourceName = sourceName;
  } catch (...) {
    Clear();  // a damaged template leaves nothing half-loaded
    throw;
  }
}

TfrxReportPage* TfrxReport::AddPage(const QString& name) {
  FPages.push_back(std::make_unique<TfrxReportPage>(name));
  return FPages.back().get();
}

TfrxReportPage* TfrxReport::FindPage(const QString& name) const {
  for (const auto& p : FPages)
    if (p->Name() == name) return p.get();
  return nullptr;
}

TfrxBand* TfrxReport::FindBand(const QString& name) const {
  for (const auto& p : FPages)
    if (TfrxBand* b = p->FindBand(name)) return b;
  return nullptr;
}

TfrxView* TfrxReport::FindView(const QString& name) const {
  for (const auto& p : FPages)
    for (const auto& b : p->Bands())
      if (TfrxView* v = b->FindObject(name)) return v;
  return nullptr;
}

// When names coincide, a page wins over a band and a band over a view.
TfrxComponent* TfrxReport::FindObject(const QString& name) const {
  if (TfrxReportPage* p = FindPage(name)) return p;
  if (TfrxBand* b = FindBand(name)) return b;
  return FindView(name);
}

// Stores the bare pointer and never deletes it, so the link must outlive its use here. Null and
// repeated links are ignored before the limit is checked, so adding a known link again is harmless
// even when the list is full.
void TfrxReport::AddDataSet(TfrxDBDataset* link) {
  if (!link) return;
  for (TfrxDBDataset* l : FDataSets)
    if (l == link) return;
  if (int(FDataSets.size()) >= kMaxDataSets)
    throw ERepError(QStringLiteral("В отчете может быть не более %1 наборов данных").arg(kMaxDataSets));
  FDataSets.push_back(link);
}

TfrxDBDataset* TfrxReport::FindDataSet(const QString& userName) const {
  for (TfrxDBDataset* l : FDataSets)
    if (l->UserName() == userName) return l;
  return nullptr;
}

QVariant TfrxReport::Variable(const QString& name) const {
  const auto it = FVariables.find(name);
  // An unknown name gives an invalid QVariant, just as a variable holding one does; HasVariable
  // tells them apart.
  return it == FVariables.end() ? QVariant() : it->second;
}

QStringList TfrxReport::VariableNames() const {
  QStringList out;
  for (const auto& [name, value] : FVariables) out << name;
  return out;
}

bool TfrxReport::UsesTotalPages() const {
  bool uses = false;
  for (const auto& p : FPages)
    for (const auto& b : p->Bands())
      for (const auto& v : b->Objects())
        for (const TRepTextPart& part : v->Parts())
          RepForEachNode(part.Expr, [&](TRepExprNode& n) {
            uses = uses || (n.Kind == TRepExprNode::ekSystem && n.Name == u"TotalPages#");
          });
  return uses;
}

// A snapshot of the links and the bands bound, for tests that assert on data.
void TfrxReport::RecordPreparation() const {
  TRepRecorder* r = RepRecorder();
  if (!r) return;
  ++r->Preparations;
  r->Links.clear();
  for (TfrxDBDataset* l : FDataSets) {
    TRepRecordedLink rec{l->UserName(), {}, {}};
    if (TRepRowSource* rows = l->Rows()) {
      rec.Fields = rows->FieldNames();
      // Reading the rows moves the source, so its position is saved here and restored after the
      // loop, and the engine starts from where the caller left it.
      const int bm = rows->Bookmark();
      for (rows->First(); !rows->Eof(); rows->Next()) {
        QVariantList row;
        for (const QString& f : rec.Fields) row << rows->FieldValue(f);
        // A source without fields would give empty rows; the row number stands in, so a counted
        // range of three records 0, 1 and 2.
        if (rec.Fields.isEmpty()) row << rows->RecNo();
        rec.Rows.push_back(row);
      }
      rows->Restore(bm);
    }
    r->Links.push_back(std::move(rec));
  }
  r->Bands.clear();
  for (const auto& p : FPages)
    for (const auto& b : p->Bands())
      if (b->IsDataBand()) r->Bands.push_back({p->Name(), b->Name(), b->DataSetName});
}

void TfrxReport::PrepareReport(bool clearLast) {
  RecordPreparation();
  if (clearLast) {
    FPrepared.clear();
    FUnfit.clear();
  }
  // Numbering continues after the pages kept: with 3 already prepared, the new ones start at 4.
  const int first = int(FPrepared.size()) + 1;
  int total = 0;
  // Clears FEngine on return and on an exception alike, so ShowBand never reaches an engine that
  // has gone out of scope.
  struct TReset { TRepEngine*& E; ~TReset() { E = nullptr; } } reset{FEngine};
  // Two passes when a text prints the page count: the first one counts.
  if (UsesTotalPages()) {
    TRepPreparedPages scratch;
    TRepEngine counter(*this, scratch, first, 0);
    FEngine = &counter;
    counter.Run();
    // The total covers the kept pages as well: 3 kept and 5 counted give 4 - 1 + 5 = 8. The
    // counted pages themselves are dropped with scratch.
    total = first - 1 + counter.PagesMade();
  }
  const size_t keep = FPrepared.size();
  TRepEngine engine(*this, FPrepared, first, total);
  FEngine = &engine;
  try {
    engine.Run();
  } catch (...) {
    // A failed run loses only its own pages; those kept from an earlier preparation stay.
    FPrepared.resize(keep);
    throw;
  }
  // Starts at keep, so figures of earlier pages are not listed and logged twice.
  NoteUnfitFigures(keep);
}

// Each figure drawn as "#" is named and logged: the printout shows only
// that it did not fit.
void TfrxReport::NoteUnfitFigures(size_t firstPage) {
  const QString name = QFileInfo(FSourceName).fileName();
  for (size_t i = firstPage; i < FPrepared.size(); ++i)
    for (const TRepPreparedObj& o : FPrepared[i].Objects) {
      if (!o.Unfit) continue;
      FUnfit << QStringLiteral("%1: полоса %2, объект %3: %4").arg(name, o.BandName, o.Name, o.PlainText());
      WriteLog(FUnfit.back());
    }
}

void TfrxReport::ShowBand(TfrxBand* band) {
  // Refused outside preparation even for a null band; during it, a null band is simply skipped.
  if (!FEngine) throw ERepError(QStringLiteral("Полоса %1 выводится вне подготовки отчета").arg(band ? band->Name() : QString()));
  if (band) FEngine->ShowBand(band);
}

void TfrxReport::AppendPrepared(const TfrxReport& other) {
  // The pages are copied, so the other report keeps its own. It must be a different object, as a
  // vector cannot insert a range of itself.
  FPrepared.insert(FPrepared.end(), other.FPrepared.begin(), other.FPrepared.end());
  FUnfit << other.FUnfit;
}

bool TfrxReport::ShowReport(bool clearLast) {
  try {
    PrepareReport(clearLast);
  } catch (const std::exception& e) {
    // With clearLast set, the previous pages are already gone by now, and no preview opens.
    AppHandleException(nullptr, e);
    return false;
  }
  ShowPreparedReport();
  return true;
}

void TfrxReport::ShowPreparedReport() {
  // Counted before the choice below, so shows through a handler are recorded too.
  if (TRepRecorder* r = RepRecorder()) ++r->Shows;
  if (gRepShowHandler) { gRepShowHandler(*this); return; }
  TRepPreview preview(*this);
  // Blocks until the window closes, so the preview's reference to this report stays valid
  // throughout.
  preview.exec();
}
