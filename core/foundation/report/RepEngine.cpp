/*
 * Turns the bands of a report template into prepared pages. For each template page RunPage opens a
 * page, walks the data groups and closes with the summary; PrintBand is the common path for those
 * bands: Evaluate computes texts and sizes, Place finds room and may split the band or start a
 * column or page, and Emit copies the objects out. The vertical position, column and current page
 * are shared state that NewPage resets. Expressions call back into the engine for fields,
 * variables and totals, so the row sources must stand on the row being printed while a band is
 * evaluated.
 */
#include "RepEngine.h"
#include "AppHandlers.h"
#include "RepBarcode.h"
#include "RepFormat.h"
#include "RepRecorder.h"
#include "VarUtils.h"
#include <QFileInfo>
#include <algorithm>

TRepEngine::TRepEngine(TfrxReport& report, TRepPreparedPages& out, int firstPageNo, int totalPages)
    : FReport(report), FOut(out), FFirstPageNo(firstPageNo), FTotalPages(totalPages),
      FPrintTime(QDateTime::currentDateTime()) {}

void TRepEngine::Run() {
  for (const auto& page : FReport.Pages())
    if (Shown(*page)) RunPage(page.get());
}

// ---------------------------------------------------------------- pages

void TRepEngine::RunPage(TfrxReportPage* page) {
  FPage = page;
  // A null FCurPage tells NewPage that this is the first page made from the template page: there
  // is nothing to end yet, and the report title is due.
  FCurPage = nullptr;
  FInData = false;
  CollectAggregates(page);
  NewPage();
  // Set only after NewPage, so the column header is printed once, by the next line. From here on
  // NewPage repeats it on each continuation page.
  FInData = true;
  if (TfrxBand* ch = page->FindBandOfKind(TfrxBandKind::ColumnHeader)) PrintBand(ch);
  FColumnTop = FY;
  if (FReport.OnManualBuild) FReport.OnManualBuild(page);
  else
    for (const TDataGroup& g : DataGroups(page)) RunGroup(g);
  // Cleared before the summary, so a summary that overflows to a new page does not bring the
  // column header with it and never moves to a next column.
  FInData = false;
  FColumn = 0;
  if (TfrxBand* s = page->FindBandOfKind(TfrxBandKind::Summary)) PrintBand(s);
  EndPage();
  FCurPage = nullptr;
}

void TRepEngine::NewPage() {
  const bool first = FCurPage == nullptr;
  // The old page gets its footer while FCurPage still points to it.
  if (!first) EndPage();
  FOut.push_back(TRepPreparedPage{FPage->Name(), FPage->PageSize(), {}});
  FCurPage = &FOut.back();
  ++FPagesMade;
  FY = 0;
  FColumn = 0;
  FColumnTop = 0;
  if (first)
    if (TfrxBand* t = FPage->FindBandOfKind(TfrxBandKind::ReportTitle)) PrintBand(t);
  if (TfrxBand* h = FPage->FindBandOfKind(TfrxBandKind::PageHeader)) PrintBand(h);
  if (FInData && !first)
    if (TfrxBand* ch = FPage->FindBandOfKind(TfrxBandKind::ColumnHeader)) PrintBand(ch);
  // Columns after the first start below the headers, not at the page top. Place also compares FY
  // with this value to tell whether anything has been printed in the column yet.
  FColumnTop = FY;
}

void TRepEngine::EndPage() {
  TfrxBand* f = FPage->FindBandOfKind(TfrxBandKind::PageFooter);
  if (f && Shown(*f)) {
    // The footer is emitted at a fixed place and bypasses Place: its room is already kept free by
    // Bottom, and a page break from here would call EndPage again.
    Emit(Evaluate(f), FPage->PrintHeight() - f->Height, 0, nullptr, f->Height);
    // Totals owned by the footer start again for the next page, which makes them page totals.
    ResetAggregates(f);
  }
}

// Only the plain Visible flag counts here. A VisibleIf condition is evaluated in EndPage, when the
// page is full, so a footer hidden by it still has its room reserved.
double TRepEngine::FooterHeight() const {
  const TfrxBand* f = FPage->FindBandOfKind(TfrxBandKind::PageFooter);
  return f && f->Visible() ? f->Height : 0;
}

bool TRepEngine::IsColumnBand(const TfrxBand* band) {
  switch (band->Kind()) {
    case TfrxBandKind::MasterData: case TfrxBandKind::DetailData: case TfrxBandKind::GroupHeader:
    case TfrxBandKind::GroupFooter: case TfrxBandKind::Child:
      return true;
    default:
      return false;
  }
}

double TRepEngine::ColumnX() const {
  if (FPage->Columns <= 1) return 0;
  // The step is one column width plus one gap. With a print width of 190, a gap of 5 and 2
  // columns, the second column starts at 195 / 2 = 97.5 and is 92.5 wide, which ends it at 190.
  return FColumn * (FPage->PrintWidth() + FPage->ColumnGap) / FPage->Columns;
}

void TRepEngine::NewColumnOrPage(const TfrxBand* band) {
  // With 3 columns FColumn goes 0, 1, 2, and the next overflow starts a page. Bands that span the
  // page, such as the summary, go straight to a new page.
  if (FInData && IsColumnBand(band) && FColumn + 1 < FPage->Columns) {
    ++FColumn;
    FY = FColumnTop;
    return;
  }
  NewPage();
}

// ---------------------------------------------------------------- data

std::vector<TRepEngine::TDataGroup> TRepEngine::DataGroups(TfrxReportPage* page) const {
  std::vector<TDataGroup> groups;
  std::vector<TfrxBand*> headers;
  const auto& bands = page->Bands();
  for (size_t i = 0; i < bands.size(); ++i) {
    TfrxBand* b = bands[i].get();
    if (b->Kind() == TfrxBandKind::GroupHeader) { headers.push_back(b); continue; }
    if (b->Kind() != TfrxBandKind::MasterData) continue;
    // The group headers seen since the last master band belong to this one, outer first, and each
    // gets an empty footer slot.
    TDataGroup g{b, headers, std::vector<TfrxBand*>(headers.size(), nullptr), {}};
    headers.clear();
    int footer = 0;
    // The outer index moves along with j, so the bands taken here are not visited again. The first
    // band of another kind ends the group and is left for the outer loop; child bands are stepped
    // over, as PrintBand reaches them by name.
    for (size_t j = i + 1; j < bands.size(); ++j, ++i) {
      TfrxBand* n = bands[j].get();
      if (n->Kind() == TfrxBandKind::DetailData) g.Details.push_back(n);
      else if (n->Kind() == TfrxBandKind::GroupFooter) {
        // Footers stand in the template inner first, the reverse of the headers. With 2 headers
        // the first footer gets k = 1 and the second k = 0; a third gives -1 and is ignored.
        const int k = int(g.Headers.size()) - 1 - footer++;
        if (k >= 0) g.Footers[size_t(k)] = n;
      } else if (n->Kind() != TfrxBandKind::Child) break;
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

// A band without a data set name has no rows and is skipped by the callers; a name that leads to
// no rows is an error.
TRepRowSource* TRepEngine::RowsOf(const TfrxBand* band) {
  if (band->DataSetName.isEmpty()) return nullptr;
  TfrxDBDataset* link = FReport.FindDataSet(band->DataSetName);
  if (!link || !link->Rows())
    throw ERepError(QStringLiteral("Набор данных \"%1\" полосы %2 не найден").arg(band->DataSetName, band->Name()));
  return link->Rows();
}

void TRepEngine::RunGroup(const TDataGroup& g) {
  TRepRowSource* rows = RowsOf(g.Master);
  if (!rows || !Shown(*g.Master)) return;
  const size_t n = g.Headers.size();
  auto keysOf = [&] {
    std::vector<QVariant> keys(n);
    for (size_t k = 0; k < n; ++k)
      if (g.Headers[k]->ConditionExpr()) keys[k] = RepEvalExpr(*g.Headers[k]->ConditionExpr(), *this);
    return keys;
  };
  // The position is put back on success and on failure alike, so the caller finds its rows where
  // they were.
  const int bookmark = rows->Bookmark();
  try {
    rows->First();
    FLine = 0;
    std::vector<QVariant> prev;
    bool first = true;
    while (!rows->Eof()) {
      const std::vector<QVariant> keys = keysOf();
      // A change in an outer key reopens the groups inside it as well. With headers for region and
      // city, a new city gives open = 1 and prints the city header alone, a new region gives 0 and
      // prints both, and equal keys leave open at n, printing none.
      size_t open = first ? 0 : n;
      for (size_t k = 0; !first && k < n; ++k)
        if (!VarSame(keys[k], prev[k])) { open = k; break; }
      for (size_t k = open; k < n; ++k) {
        if (g.Headers[k]->StartNewPage && !first) NewPage();
        PrintBand(g.Headers[k]);
      }
      prev = keys;
      first = false;
      ++FLine;
      PrintBand(g.Master);
      for (TfrxBand* d : g.Details) RunDetail(d, g.Master);
      // The footers of the groups that end here print with this row's values.
      size_t close = n;
      if (n > 0) {
        // Whether a group ends shows only in the next row, so the loop steps ahead, compares the
        // keys and steps back. Without the Restore the footers would print the next group's
        // values. At the last row close is 0 and all groups end.
        const int here = rows->Bookmark();
        rows->Next();
        if (rows->Eof()) close = 0;
        else {
          const std::vector<QVariant> next = keysOf();
          for (size_t k = 0; k < n; ++k)
            if (!VarSame(next[k], keys[k])) { close = k; break; }
        }
        rows->Restore(here);
      }
      // Footers run from the innermost group outwards. Each clears its own totals after printing,
      // so the next group counts from zero.
      for (size_t k = n; k-- > close;)
        if (g.Footers[k]) { PrintBand(g.Footers[k]); ResetAggregates(g.Footers[k]); }
      rows->Next();
    }
  } catch (...) {
    rows->Restore(bookmark);
    throw;
  }
  rows->Restore(bookmark);
}

void TRepEngine::RunDetail(TfrxBand* detail, TfrxBand* master) {
  TRepRowSource* rows = RowsOf(detail);
  if (!rows || !Shown(*detail)) return;
  QString masterKey, detailKey;
  // The form is "master=detail": "Id = OrderId" gives the keys Id and OrderId. Without a detail
  // key, every row of the detail is printed under each master row.
  if (const int eq = detail->KeyFields.indexOf('='); eq > 0) {
    masterKey = detail->KeyFields.left(eq).trimmed();
    detailKey = detail->KeyFields.mid(eq + 1).trimmed();
  }
  QVariant key;
  // Read before the detail rows move, while the master still stands on its row.
  if (!masterKey.isEmpty()) key = LinkField(master->DataSetName, masterKey);
  const int masterLine = FLine;
  const int bookmark = rows->Bookmark();
  try {
    // Line# counts the printed detail rows from 1 within each master row; the master's own count
    // returns after the loop.
    FLine = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      if (!detailKey.isEmpty() && !VarSame(LinkField(detail->DataSetName, detailKey), key)) continue;
      ++FLine;
      PrintBand(detail);
    }
  } catch (...) {
    rows->Restore(bookmark);
    throw;
  }
  rows->Restore(bookmark);
  FLine = masterLine;
}

void TRepEngine::ShowBand(TfrxBand* band) {
  if (!FPage) throw ERepError(QStringLiteral("Полоса %1 выводится вне подготовки отчета").arg(band->Name()));
  PrintBand(band);
}

// ---------------------------------------------------------------- bands

void TRepEngine::PrintBand(TfrxBand* band) {
  // A hidden band leaves here, before Accumulate and the child lookup, so it adds nothing to the
  // totals and its child is not printed either.
  if (!Shown(*band)) return;
  Place(Evaluate(band));
  // Counted once placed: a row that opens a new page counts on that page.
  if (band->IsDataBand()) Accumulate(band);
  if (band->ChildName.isEmpty()) return;
  TfrxBand* child = FPage->FindBand(band->ChildName);
  if (!child) return;
  // Children that name each other in a ring would print for ever.
  if (++FChildDepth > 32) {
    // The throw skips the decrements of all the nested calls, so the depth is cleared here.
    FChildDepth = 0;
    throw ERepError(QStringLiteral("Полосы %1 и %2 ссылаются друг на друга").arg(band->Name(), child->Name()));
  }
  PrintBand(child);
  --FChildDepth;
}

TRepEngine::TBandImage TRepEngine::Evaluate(const TfrxBand* band) {
  TBandImage img{band, band->Height, {}};
  for (const auto& v : band->Objects()) {
    if (!Shown(*v)) continue;
    FCurView = v.get();
    TItem it{v.get(), v->Rect, {}, {}, {}, {}, 0};
    if (v->Kind() == TfrxViewKind::Text || v->Kind() == TfrxViewKind::Barcode || v->Kind() == TfrxViewKind::Picture)
      it.Text = EvalText(*v, &it.Value);
    it.Tag = EvalTag(*v);
    it.Font = v->Font;
    if (v->Kind() == TfrxViewKind::Text) {
      const TRepFontFit fit = RepFitFont(it.Text, v->Font, v->Rect, v->WordWrap);
      it.Font = fit.Font;
      it.Unfit = fit.Unfit;
    }
    if (v->Kind() == TfrxViewKind::Text && v->StretchToFit) {
      // Laid out with the fitted font rather than the view's own, so the heights match what is
      // drawn. Place takes an item with lines as one that may be split, so other objects leave
      // Lines empty.
      it.Lines = RepLayoutText(it.Text, it.Font, v->Rect.width(), v->WordWrap);
      it.Rect.setHeight(qMax(v->Rect.height(), RepLinesHeight(it.Lines)));
    } else if (v->Kind() == TfrxViewKind::Picture) {
      it.Image = EvalPicture(*v, it.Text, it.Value);
    } else if (v->Kind() == TfrxViewKind::Barcode) {
      it.Image = RepBarcodeImage(v->BarcodeType, it.Text);
    }
    img.Items.push_back(std::move(it));
  }
  FCurView = nullptr;
  // Needs the final heights of all the objects, so it runs after the loop.
  MoveUnderGrown(img);
  return img;
}

// What stands under a grown text moves down by its growth: an object whose
// template top is at or below another's template bottom and that overlaps it
// horizontally keeps its distance to it. Moves add up in top order (what is
// under a moved object moves with it); objects beside a grower or starting
// above its bottom (cells of one row, frames and lines from the band's top)
// stay. The band grows to hold what grew or moved.
void TRepEngine::MoveUnderGrown(TBandImage& img) {
  std::vector<TItem*> order;
  for (TItem& it : img.Items) order.push_back(&it);
  // Sorted by template top, so that whatever stands above an object already has its push when the
  // object's turn comes.
  std::stable_sort(order.begin(), order.end(),
                   [](const TItem* a, const TItem* b) { return a->View->Rect.top() < b->View->Rect.top(); });
  constexpr double eps = 1e-6;
  // How far each object's bottom lies below its template bottom.
  std::vector<double> push(order.size(), 0);
  for (size_t i = 0; i < order.size(); ++i) {
    TItem& it = *order[i];
    const QRectF& t = it.View->Rect;
    double shift = 0;
    for (size_t j = 0; j < i; ++j) {
      const QRectF& above = order[j]->View->Rect;
      if (push[j] > eps && above.bottom() <= t.top() + eps && above.left() < t.right() - eps &&
          t.left() < above.right() - eps)
        shift = qMax(shift, push[j]);
    }
    // The largest push above counts, not the sum. If A (0 to 5) grows by 10, B (5 to 10) moves by
    // 10 and carries a push of 10; C below B also moves by 10, not 20.
    it.Rect.moveTop(it.Rect.top() + shift);
    push[i] = shift + (it.Rect.height() - t.height());
    if (push[i] > eps) img.Height = qMax(img.Height, it.Rect.bottom());
  }
}

void TRepEngine::Place(TBandImage img) {
  for (bool moved = false;; moved = true) {
    // Computed anew on each pass, since a move may have changed the column.
    const double xOffset = IsColumnBand(img.Band) ? ColumnX() : 0;
    const double space = Bottom() - FY;
    const bool fresh = FY <= FColumnTop + 1e-6;
    // A new column or page leaves the band at its top unless what the page
    // prints first (its header) already fills it: moving on would never end.
    if (moved && !fresh)
      throw ERepError(QStringLiteral("Полоса %1 не помещается на новой странице").arg(img.Band->Name()));
    if (img.Height <= space + 1e-6) {
      Emit(img, FY, xOffset, nullptr, img.Height);
      FY += img.Height;
      return;
    }
    // A stretched text is split at a line: what fits stays on this page.
    std::vector<size_t> limits(img.Items.size(), size_t(-1));
    bool anyFits = false, anyLeft = false;
    for (size_t i = 0; i < img.Items.size(); ++i) {
      TItem& it = img.Items[i];
      if (it.Lines.empty()) continue;
      size_t k = it.FirstLine;
      while (k < it.Lines.size() && it.Rect.top() + RepLinesHeight(it.Lines, it.FirstLine, k + 1) <= space + 1e-6) ++k;
      limits[i] = k;
      anyFits = anyFits || k > it.FirstLine;
      anyLeft = anyLeft || k < it.Lines.size();
    }
    // A split needs both a line that fits and a line left over. Otherwise the band moves on whole,
    // so that no part without text is left behind.
    if (anyFits && anyLeft) {
      Emit(img, FY, xOffset, &limits, space);
      TBandImage rest{img.Band, 0, {}};
      for (size_t i = 0; i < img.Items.size(); ++i) {
        TItem& it = img.Items[i];
        // Only texts with lines left go on to the next part; frames, pictures and finished texts
        // have been emitted with this one.
        if (it.Lines.empty() || limits[i] >= it.Lines.size()) continue;
        it.FirstLine = limits[i];
        it.Rect.moveTop(0);
        it.Rect.setHeight(RepLinesHeight(it.Lines, it.FirstLine));
        rest.Height = qMax(rest.Height, it.Rect.bottom());
        rest.Items.push_back(std::move(it));
      }
      // The space left is given up, so nothing else is printed below the split part.
      FY = Bottom();
      NewColumnOrPage(img.Band);
      img = std::move(rest);
      continue;
    }
    if (fresh) {  // taller than a whole page: printed as it is
      Emit(img, FY, xOffset, nullptr, img.Height);
      FY += img.Height;
      return;
    }
    NewColumnOrPage(img.Band);
  }
}

void TRepEngine::Emit(const TBandImage& img, double y, double xOffset, const std::vector<size_t>* limits,
                      double partHeight) {
  for (size_t i = 0; i < img.Items.size(); ++i) {
    const TItem& it = img.Items[i];
    const TfrxView& v = *it.View;
    TRepPreparedObj o;
    o.Kind = v.Kind();
    o.Name = v.Name();
    o.TagStr = it.Tag;
    o.BandName = img.Band->Name();
    o.Rect = it.Rect.translated(FPage->LeftMargin + xOffset, FPage->TopMargin + y);
    o.Text = it.Text;
    o.Value = it.Value;
    o.Font = it.Font;
    o.Unfit = it.Unfit;
    o.Frame = v.Frame;
    o.Fill = v.Fill;
    o.HAlign = v.HAlign;
    o.VAlign = v.VAlign;
    o.WordWrap = v.WordWrap;
    o.Image = it.Image;
    // A frame that stretches to the band follows the height of this part, less its own top, but
    // never gets smaller than in the template.
    if (v.StretchToBand) o.Rect.setHeight(qMax(v.Rect.height(), partHeight - it.Rect.top()));
    if (!it.Lines.empty()) {
      const size_t to = limits ? qMin((*limits)[i], it.Lines.size()) : it.Lines.size();
      // Not one line fits here, so the object is left to the next part, which Place builds with
      // it.
      if (to <= it.FirstLine && limits) continue;  // nothing of it on this part
      // The full text and height are replaced only when a part is printed. The last part comes
      // without limits, and its FirstLine above zero brings it here.
      if (it.FirstLine > 0 || to < it.Lines.size()) {
        o.Text = RepLinesText(it.Lines, it.FirstLine, to);
        o.Rect.setHeight(RepLinesHeight(it.Lines, it.FirstLine, to));
      }
    }
    FCurPage->Objects.push_back(std::move(o));
  }
}

// ---------------------------------------------------------------- values

bool TRepEngine::Truthy(const QVariant& v) const {
  // A clear value, zero, an empty text, "0" and "false" in any case count as false, blanks around
  // them ignored; another text, even "no", counts as true.
  if (VarIsClear(v)) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (VarIsNumeric(v)) return v.toDouble() != 0;
  const QString s = VarToStr(v).trimmed();
  return !s.isEmpty() && s != u"0" && s.compare(u"false", Qt::CaseInsensitive) != 0;
}

bool TRepEngine::Shown(const TfrxComponent& c) {
  if (!c.Visible()) return false;
  return !c.VisibleIfExpr() || Truthy(RepEvalExpr(*c.VisibleIfExpr(), *this));
}

QString TRepEngine::EvalText(const TfrxView& view, QVariant* single) {
  const TRepTextParts& parts = view.Parts();
  QString out;
  try {
    for (const TRepTextPart& p : parts) {
      if (!p.Expr) { out += p.Literal; continue; }
      const QVariant v = RepEvalExpr(*p.Expr, *this);
      // The raw value is handed out only when the whole text is one expression. EvalPicture needs
      // it to find picture bytes, which formatting as text would lose.
      if (single && parts.size() == 1) *single = v;
      // A mask written in the expression goes before the view's display format.
      out += RepFormatValue(v, p.Mask.isEmpty() ? view.DisplayFormat : p.Mask);
    }
  } catch (const ERepError& e) {
    throw ERepError(QStringLiteral("%1 (объект %2)").arg(e.Message(), view.Name()));
  }
  return out;
}

QString TRepEngine::EvalTag(const TfrxView& view) {
  if (!view.TagStr.contains(QLatin1Char('['))) return view.TagStr;
  // Parsed once per view, as this runs for every printed row. A tag that fails to parse is stored
  // as one literal, so it is not tried again.
  auto it = FTagParts.find(&view);
  if (it == FTagParts.end()) {
    TRepTextParts parts;
    try {
      parts = RepParseText(view.TagStr);
    } catch (const ERepError&) {
      // A tag that is no text with expressions is kept as written.
      parts.clear();
      parts.push_back(TRepTextPart{});
      parts.back().Literal = view.TagStr;
    }
    it = FTagParts.emplace(&view, std::move(parts)).first;
  }
  QString out;
  try {
    for (const TRepTextPart& p : it->second)
      out += p.Expr ? RepFormatValue(RepEvalExpr(*p.Expr, *this), p.Mask) : p.Literal;
  } catch (const ERepError& e) {
    throw ERepError(QStringLiteral("%1 (объект %2)").arg(e.Message(), view.Name()));
  }
  return out;
}

QImage TRepEngine::EvalPicture(const TfrxView& view, const QString& text, const QVariant& value) {
  // A field holding the picture itself, or a file named by the object or its text.
  if (value.typeId() == QMetaType::QByteArray) return QImage::fromData(value.toByteArray());
  // The object's own file name goes before its text. A relative path starts from the folder of the
  // report file: "img/a.png" in "/rep/x.fr3" becomes "/rep/img/a.png".
  QString path = view.PictureFile.isEmpty() ? text.trimmed() : view.PictureFile;
  if (path.isEmpty()) return QImage();
  if (QFileInfo(path).isRelative() && !FReport.FileName().isEmpty())
    path = QFileInfo(FReport.FileName()).absolutePath() + '/' + path;
  return QImage(path);
}

QVariant TRepEngine::LinkField(const QString& link, const QString& field) {
  TfrxDBDataset* l = FReport.FindDataSet(link);
  if (!l || !l->Rows()) throw ERepError(QStringLiteral("Набор данных \"%1\" не найден").arg(link));
  // Checked apart from the read, because FieldValue of a dataset gives the same null for a missing
  // field as for an empty dataset.
  if (!l->Rows()->HasField(field))
    throw ERepError(QStringLiteral("Поле \"%1\" не найдено в наборе данных \"%2\"").arg(field, link));
  return l->Rows()->FieldValue(field);
}

QVariant TRepEngine::Variable(const QString& name) {
  QVariant v;
  // A variable set in the report hides the handler, which is asked only for names the report
  // lacks.
  if (FReport.HasVariable(name)) v = FReport.Variable(name);
  else if (FReport.OnGetValue) {
    try {
      FReport.OnGetValue(name, v);
    } catch (const std::exception& e) {
      // The report goes on with a blank value; the error is shown once here.
      AppHandleException(nullptr, e);
      v = VarNull();
    }
  }
  // A handler shows that it knows a name by setting the value; one it leaves alone is reported as
  // unknown.
  if (!v.isValid()) throw ERepError(QStringLiteral("Неизвестная переменная \"%1\"").arg(name));
  if (TRepRecorder* r = RepRecorder()) r->Variables.emplace_back(name, v);
  return v;
}

QVariant TRepEngine::SystemValue(const QString& name) {
  // Numbers the page being filled: with a first number of 5, the third page made is 5 + 3 - 1 = 7.
  if (name == u"Page#") return FFirstPageNo + FPagesMade - 1;
  if (name == u"TotalPages#") return FTotalPages;
  if (name == u"Line#") return FLine;
  // Date and time are taken once, in the constructor, so every page shows the same moment.
  if (name == u"Date") return FPrintTime.date();
  if (name == u"Time") return TimeToStr(FPrintTime.time());
  throw ERepError(QStringLiteral("Неизвестное системное значение \"%1\"").arg(name));
}

QVariant TRepEngine::AggregateValue(const TRepExprNode& node) {
  const auto it = FAggIndex.find(&node);
  // A node that CollectAggregates did not register reads as zero, whole for COUNT and floating for
  // the rest.
  if (it == FAggIndex.end()) return node.Name == u"COUNT" ? QVariant(qint64(0)) : QVariant(0.0);
  const TAgg& a = FAggs[size_t(it->second)];
  if (node.Name == u"COUNT") return a.Count;
  return a.Sum;
}

void TRepEngine::CollectAggregates(TfrxReportPage* page) {
  // Runs before the first page is opened: totals start from zero for each template page, and an
  // unknown band name fails before that page prints anything.
  FAggs.clear();
  FAggIndex.clear();
  for (const auto& band : page->Bands())
    for (const auto& view : band->Objects())
      for (const TRepTextPart& part : view->Parts())
        RepForEachNode(part.Expr, [&](TRepExprNode& n) {
          if (n.Kind != TRepExprNode::ekAggregate) return;
          if (!page->FindBand(n.Field))
            throw ERepError(QStringLiteral("Полоса \"%1\" не найдена (объект %2)").arg(n.Field, view->Name()));
          FAggIndex[&n] = int(FAggs.size());
          // Each aggregate in a text has a total of its own, tied to the band that prints it. A
          // group footer and the summary may both sum one data band: clearing the footer's total
          // leaves the summary's untouched.
          FAggs.push_back(TAgg{&n, n.Field, band.get()});
        });
}

void TRepEngine::Accumulate(const TfrxBand* band) {
  for (TAgg& a : FAggs) {
    if (a.Band != band->Name()) continue;
    ++a.Count;
    if (a.Node->Name == u"SUM" && a.Node->Left) {
      const QVariant v = RepEvalExpr(*a.Node->Left, *this);
      // A value that is no number leaves the sum as it is, though its row has already been
      // counted.
      if (const auto d = VarToFloat(v)) { a.Sum += *d; a.Any = true; }
    }
  }
}

void TRepEngine::ResetAggregates(const TfrxBand* owner) {
  for (TAgg& a : FAggs)
    if (a.Owner == owner) { a.Sum = 0; a.Count = 0; a.Any = false; }
}
