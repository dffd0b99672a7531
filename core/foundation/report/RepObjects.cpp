/*
 * Keeps the source text of template expressions together with their parsed form, and manages the
 * views owned by a band and the bands owned by a page. Expression setters parse before they store
 * the source, so a parse error leaves the previous pair in place. Lookups run in the order of
 * adding, return the first match and give null when there is none.
 */
#include "RepObjects.h"

void TfrxComponent::SetVisibleIf(const QString& expr) {
  // Blank text removes the condition: the parsed form becomes null.
  FVisibleIfExpr = expr.trimmed().isEmpty() ? nullptr : RepParseExpr(expr);
  FVisibleIf = expr;
}

void TfrxView::SetText(const QString& text) {
  FParts = RepParseText(text);
  FText = text;
}

void TfrxView::SetDataField(const QString& link, const QString& field) {
  FDataLink = link;
  FDataField = field;
  QString quoted = field;
  // Doubles the quotes so that they do not end the quoted name: field A"B of link L becomes
  // [L."A""B"].
  quoted.replace('"', QStringLiteral("\"\""));
  SetText(QStringLiteral("[%1.\"%2\"]").arg(link, quoted));
}

void TfrxBand::SetCondition(const QString& expr) {
  FConditionExpr = expr.trimmed().isEmpty() ? nullptr : RepParseExpr(expr);
  FCondition = expr;
}

TfrxView* TfrxBand::FindObject(const QString& name) const {
  for (const auto& o : FObjects)
    if (o->Name() == name) return o.get();
  return nullptr;
}

TfrxView* TfrxBand::AddObject(std::unique_ptr<TfrxView> view) {
  FObjects.push_back(std::move(view));
  // The view lives on the heap, so this pointer survives growth of the vector and dies with
  // RemoveObject or the band.
  return FObjects.back().get();
}

TfrxView* TfrxBand::AddText(const QString& name, const QRectF& rectMm, const QString& text) {
  auto v = std::make_unique<TfrxView>(TfrxViewKind::Text, name);
  v->Rect = rectMm;
  v->SetText(text);
  return AddObject(std::move(v));
}

bool TfrxBand::RemoveObject(const QString& name) {
  // Returns straight after erase, which invalidates the iterator; a second view of the same name
  // would stay.
  for (auto it = FObjects.begin(); it != FObjects.end(); ++it)
    if ((*it)->Name() == name) { FObjects.erase(it); return true; }
  return false;
}

TfrxBand* TfrxReportPage::AddBand(std::unique_ptr<TfrxBand> band) {
  FBands.push_back(std::move(band));
  return FBands.back().get();
}

TfrxBand* TfrxReportPage::FindBand(const QString& name) const {
  for (const auto& b : FBands)
    if (b->Name() == name) return b.get();
  return nullptr;
}

TfrxBand* TfrxReportPage::FindBandOfKind(TfrxBandKind kind) const {
  for (const auto& b : FBands)
    if (b->Kind() == kind) return b.get();
  return nullptr;
}

bool RepPaperSize(const QString& name, QSizeF& sizeMm) {
  struct TPaper { const char* Name; double W, H; };
  static const TPaper papers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"A6", 105, 148},
    {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
  };
  // Letter case is ignored, so a4 is found. For an unknown name sizeMm keeps its value.
  for (const auto& p : papers)
    if (name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0) { sizeMm = {p.W, p.H}; return true; }
  return false;
}
