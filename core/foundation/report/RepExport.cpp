/*
 * Turns prepared report pages into PDF, pictures, XLSX, ODT or a print job. PDF and printer output
 * share PageRange and PaintPages, which draw each page through RepPaintPage; XLSX and ODT skip the
 * drawing and rebuild the layout from the positions of the text objects, compared through Key. The
 * file exports build their result in memory or in temporaries and place it under the final name
 * last, inside Placed, which raises an Exception met there as ERepError.
 */
#include "RepExport.h"
#include "RepExpr.h"
#include "RepRender.h"
#include "RepText.h"
#include "RepZip.h"
#include "VarUtils.h"
#include "RepXlsxError.h"
#include "OutFileSet.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <xlsxwriter.h>

namespace {

[[noreturn]] void FailWrite(const QString& fileName, const QString& why = QString()) {
  throw ERepError(QStringLiteral("Не удалось записать файл %1%2").arg(fileName, why.isEmpty() ? QString() : ": " + why));
}

// Runs a write of whole files, its failure raised as the exports' error.
template <class TWrite>
void Placed(TWrite write) {
  try {
    write();
  } catch (const ERepError&) {
    // ERepError derives from Exception, so this handler has to stand first; in the other order
    // such an error would be rebuilt from its message alone.
    throw;
  } catch (const Exception& e) {
    throw ERepError(e.Message());
  }
}

QPageLayout LayoutOf(const TRepPreparedPage& page) {
  const QSizeF s = page.Size;
  // QPageLayout swaps the sides itself for Landscape, so the size is given upright: 297 x 210 mm
  // becomes 210 x 297 plus Landscape. Passed unturned, it would come out upright.
  const bool landscape = s.width() > s.height();
  const QPageSize size(landscape ? s.transposed() : s, QPageSize::Millimeter);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Paints the pages one per sheet of a paged device; failed: the error raised.
template <class TDevice>
void PaintPages(TDevice& device, const TRepPreparedPages& pages, size_t from, size_t to, const QString& failed) {
  if (from >= to) return;
  // A layout applies to the sheet about to start, so the first is set before the painter begins
  // and each later one before newPage.
  device.setPageLayout(LayoutOf(pages[from]));
  QPainter p;
  if (!p.begin(&device)) throw ERepError(failed);
  for (size_t i = from; i < to; ++i) {
    if (i > from) {
      device.setPageLayout(LayoutOf(pages[i]));
      device.newPage();
    }
    // The scale makes one painter unit a millimetre: at 300 dpi k is about 11.81 dots. Without
    // save and restore the factors would multiply from page to page.
    p.save();
    const double k = device.resolution() / 25.4;
    p.scale(k, k);
    RepPaintPage(p, pages[i]);
    p.restore();
  }
  if (!p.end()) throw ERepError(failed);
}

}  // namespace

namespace {
// The pages fromPage..toPage (1-based; 0 = the first or the last) as [from, to).
std::pair<size_t, size_t> PageRange(const TRepPreparedPages& pages, int fromPage, int toPage) {
  // Of 10 pages, 3..5 gives [2, 5) and 8..20 gives [7, 10). Only the end is clipped: a first page
  // of 12 gives [11, 10), so callers test from >= to, not equality.
  const size_t from = fromPage > 0 ? size_t(fromPage - 1) : 0;
  const size_t to = toPage > 0 ? std::min(pages.size(), size_t(toPage)) : pages.size();
  return {from, to};
}
}  // namespace

void RepExportPdf(const TRepPreparedPages& pages, const QString& fileName, int fromPage, int toPage) {
  const auto [from, to] = PageRange(pages, fromPage, toPage);
  // The document is made in memory and then written whole.
  QBuffer doc;
  doc.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before doc.data() is read, so the bytes handed on are
    // those of a finished document.
    QPdfWriter w(&doc);
    w.setResolution(int(kRepUnitsPerInch));
    w.setCreator(QStringLiteral("Corvina"));
    if (from >= to) {  // an empty report still gives a (blank) document
      QPainter p;
      if (!p.begin(&w) || !p.end()) FailWrite(fileName);
    } else {
      PaintPages(w, pages, from, to, QStringLiteral("Не удалось записать файл %1").arg(fileName));
    }
  }
  Placed([&] { WriteFileWhole(fileName, doc.data()); });
}

QStringList RepExportImages(const TRepPreparedPages& pages, const QString& fileName, const char* format, double dpi) {
  QStringList files;
  const QFileInfo fi(fileName);
  // Every picture is made and written first (each file closed at once, so a
  // long report holds no file open per page); then all are placed or none.
  TOutFileSet set;
  Placed([&] {
    for (size_t i = 0; i < pages.size(); ++i) {
      // For several pages "a/rep.v2.png" gives "a/rep.v2_1.png" and so on, as completeBaseName
      // cuts only the last suffix. One arg call fills all four places in a single pass, so a "%2"
      // in the path is not taken for a marker.
      const QString name = pages.size() == 1 ? fileName
          : QStringLiteral("%1/%2_%3.%4").arg(fi.path(), fi.completeBaseName(), QString::number(i + 1), fi.suffix());
      QBuffer image;
      image.open(QIODevice::WriteOnly);
      if (!RepRenderPage(pages[i], dpi).save(&image, format)) FailWrite(name);
      set.AddWritten(name, image.data());
      files << name;
    }
    set.Commit();
  });
  return files;
}

void RepPrint(const TRepPreparedPages& pages, QPrinter& printer, int fromPage, int toPage) {
  // A print to a file is a document made whole like an export: the printing
  // library would write straight under the name, a cut file over the older one.
  if (!printer.outputFileName().isEmpty()) {
    RepExportPdf(pages, printer.outputFileName(), fromPage, toPage);
    return;
  }
  // Full page puts the origin at the paper's corner instead of the printable area's, in line with
  // the zero margins of LayoutOf.
  printer.setFullPage(true);
  const auto [from, to] = PageRange(pages, fromPage, toPage);
  PaintPages(printer, pages, from, to, QStringLiteral("Не удалось напечатать отчет на принтере %1").arg(printer.printerName()));
}

// ---------------------------------------------------------------- XLSX

namespace {

// Positions rounded to half a millimetre, so that objects one below the
// other share a column even when drawn a hair apart.
long Key(double mm) { return std::lround(mm * 2); }

}  // namespace

// All pages go to one sheet. Columns come from the left edges of the text objects of the whole
// report, while rows are counted page by page and stacked.
void RepExportXlsx(const TRepPreparedPages& pages, const QString& fileName) {
  std::set<long> lefts;
  for (const auto& page : pages)
    for (const auto& o : page.Objects)
      if (o.Kind == TfrxViewKind::Text) lefts.insert(Key(o.Rect.left()));
  // The set leaves cols sorted and without repeats, as lower_bound needs. Left edges 10.0, 10.2
  // and 30.0 mm have keys 20, 20 and 60, so cols is {20, 60} and colOf(30.0) is 1.
  const std::vector<long> cols(lefts.begin(), lefts.end());
  auto colOf = [&](double x) { return int(std::lower_bound(cols.begin(), cols.end(), Key(x)) - cols.begin()); };

  // The workbook is written to a temporary beside the file, placed when whole.
  std::unique_ptr<TWholeFile> out;
  Placed([&] { out = std::make_unique<TWholeFile>(fileName); });
  lxw_workbook* wb = LxwNewBook(out->TempPath());
  if (!wb) Placed([&] { out->Fail(QStringLiteral("не удалось создать книгу")); });
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  lxw_format* wrap = workbook_add_format(wb);
  format_set_text_wrap(wrap);
  format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
  for (size_t c = 0; c < cols.size(); ++c) {
    // Keys count half millimetres, hence the division by 2. Sheet widths are in characters, taken
    // as 2 mm each: keys 20 and 60 give 20 mm and a width of 10. The last column has no right
    // neighbour and counts as 30 mm.
    const double widthMm = c + 1 < cols.size() ? (cols[c + 1] - cols[c]) / 2.0 : 30.0;
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMax(2.0, widthMm / 2.0), nullptr);
  }
  lxw_row_t rowBase = 0;
  for (const auto& page : pages) {
    std::set<long> tops;
    for (const auto& o : page.Objects)
      if (o.Kind == TfrxViewKind::Text) tops.insert(Key(o.Rect.top()));
    const std::vector<long> rows(tops.begin(), tops.end());
    // Gathered before writing, because objects whose edges round to the same keys share a cell,
    // and a second write would replace the first.
    std::map<std::pair<int, int>, std::pair<QString, QVariant>> cells;
    for (const auto& o : page.Objects) {
      if (o.Kind != TfrxViewKind::Text) continue;
      const int r = int(std::lower_bound(rows.begin(), rows.end(), Key(o.Rect.top())) - rows.begin());
      auto& cell = cells[{r, colOf(o.Rect.left())}];
      const QString text = o.PlainText();
      cell.first = cell.first.isEmpty() ? text : cell.first + ' ' + text;
      cell.second = cell.second.isValid() ? QVariant() : o.Value;
    }
    for (const auto& [pos, cell] : cells) {
      const lxw_row_t r = rowBase + lxw_row_t(pos.first);
      const lxw_col_t c = lxw_col_t(pos.second);
      const QVariant& v = cell.second;
      // Numbers are written as numbers so that the sheet can calculate with them. An empty text
      // leaves the cell unwritten even when a value is there.
      if (VarIsNumeric(v) && v.typeId() != QMetaType::Bool && !cell.first.isEmpty())
        worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
      else if (!cell.first.isEmpty())
        worksheet_write_string(ws, r, c, cell.first.toUtf8().constData(), wrap);
    }
    // A page with 12 distinct tops moves the next one down 12 rows; a page without text takes
    // none.
    rowBase += lxw_row_t(rows.size());
  }
  // libxlsxwriter writes the workbook out when it is closed, so this has to come before Commit.
  const QString fault = LxwCloseWhole(wb, out->TempPath());
  Placed([&] {
    if (!fault.isEmpty()) out->Fail(fault);
    out->Commit();
  });
}

// ---------------------------------------------------------------- ODT

namespace {

QString XmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// One paragraph per printed line of a text object, in reading order; the
// tags become text styles.
QString OdtBody(const TRepPreparedPages& pages) {
  QString body;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::vector<const TRepPreparedObj*> objs;
    for (const auto& o : pages[i].Objects)
      if (o.Kind == TfrxViewKind::Text && !o.Text.isEmpty()) objs.push_back(&o);
    std::stable_sort(objs.begin(), objs.end(), [](auto a, auto b) {
      // Comparing by Key keeps a slightly uneven line in left-to-right order: tops 10.0 and 10.2
      // mm share key 20, so the left edge decides, while 10.3 mm has key 21 and comes after them.
      return Key(a->Rect.top()) != Key(b->Rect.top()) ? a->Rect.top() < b->Rect.top() : a->Rect.left() < b->Rect.left();
    });
    bool firstPara = true;
    for (const TRepPreparedObj* o : objs) {
      QString para;
      for (const TRepRun& run : RepParseTags(o->Text)) {
        const QStringList parts = run.Text.split('\n');
        for (int k = 0; k < parts.size(); ++k) {
          if (k > 0) para += QStringLiteral("<text:line-break/>");
          // The traits of the tags and of the object's font add up. The letters must keep the
          // order b, i, u to match a name from OdtStyles, as "Tbu" for bold underlined. A bare "T"
          // is not defined there, so plain text gets no span.
          QString style = QStringLiteral("T%1%2%3").arg(run.Bold || o->Font.Bold ? "b" : "")
                              .arg(run.Italic || o->Font.Italic ? "i" : "").arg(run.Underline || o->Font.Underline ? "u" : "");
          // ODF folds a row of blanks into one, so the second of each pair becomes text:s.
          // Escaping comes first, or it would turn the inserted tag into visible text.
          const QString t = XmlEscaped(parts[k]).replace(QStringLiteral("  "), QStringLiteral(" <text:s/>"));
          para += style == u"T" ? t : QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>").arg(style, t);
        }
      }
      // The break belongs to the first paragraph of a page, so a page without text leaves no blank
      // page behind.
      const char* ps = (i > 0 && firstPara) ? "PBreak" : "P";
      body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n").arg(QLatin1String(ps), para);
      firstPara = false;
    }
  }
  return body;
}

QString OdtStyles() {
  QString s = QStringLiteral(
      "<style:style style:name=\"P\" style:family=\"paragraph\"/>"
      "<style:style style:name=\"PBreak\" style:family=\"paragraph\"><style:paragraph-properties fo:break-before=\"page\"/></style:style>");
  // Each bit of m is one trait, so 1..7 covers every combination except plain: 5 is bold and
  // underlined, "Tbu".
  for (int m = 1; m < 8; ++m) {
    const QString name = QStringLiteral("T%1%2%3").arg(m & 1 ? "b" : "").arg(m & 2 ? "i" : "").arg(m & 4 ? "u" : "");
    QString props;
    if (m & 1) props += QStringLiteral(" fo:font-weight=\"bold\"");
    if (m & 2) props += QStringLiteral(" fo:font-style=\"italic\"");
    if (m & 4) props += QStringLiteral(" style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"");
    s += QStringLiteral("<style:style style:name=\"%1\" style:family=\"text\"><style:text-properties%2/></style:style>").arg(name, props);
  }
  return s;
}

}  // namespace

void RepExportOdt(const TRepPreparedPages& pages, const QString& fileName) {
  const QString content = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
      "<office:automatic-styles>%1</office:automatic-styles>"
      "<office:body><office:text>\n%2</office:text></office:body></office:document-content>\n")
      .arg(OdtStyles(), OdtBody(pages));
  const QByteArray manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>\n";
  TRepZipWriter zip;
  // ODF asks for mimetype as the first entry of the package, so this Add has to stay ahead of the
  // others.
  zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text");
  zip.Add(QStringLiteral("META-INF/manifest.xml"), manifest);
  zip.Add(QStringLiteral("content.xml"), content.toUtf8());
  const QByteArray data = zip.Finish();
  Placed([&] { WriteFileWhole(fileName, data); });
}
