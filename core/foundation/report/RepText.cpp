#include "RepText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

// Gap between the text and the object's border, as the forms expect.
static constexpr double kPadMm = 0.5;

namespace {

// Fonts and their metrics are asked for the same few styles over and over:
// both are kept per family, size and style.
struct TFontEntry {
  QFont Font;
  QFontMetricsF Metrics;
};

using TFontCache = QHash<QString, QHash<quint32, TFontEntry*>>;

void RepFreeFontEntries(TFontCache& cache) {
  for (auto& byFamily : cache) qDeleteAll(byFamily);
  cache.clear();
}
void FreeFontCache();

// The cache with its entries. A plug-in library holds its own copy of this
// unit: when it is unloaded before the application ends, its routine must
// not stay registered with the application (it would be called after the
// code is gone), and its fonts go with it.
struct TRepFontCacheHolder {
  TFontCache Cache;
  ~TRepFontCacheHolder() {
    qRemovePostRoutine(FreeFontCache);
    RepFreeFontEntries(Cache);
  }
};

TFontCache& FontCache() {
  static TRepFontCacheHolder holder;
  return holder.Cache;
}

// The entries are freed when the application object goes.
void FreeFontCache() { RepFreeFontEntries(FontCache()); }

const TFontEntry& FontEntry(const TRepFont& font, bool bold, bool italic, bool underline) {
  TFontCache& cache = FontCache();
  if (cache.isEmpty() && QCoreApplication::instance()) qAddPostRoutine(FreeFontCache);
  const quint32 key = quint32(font.Size * 100) << 3 | quint32(bold || font.Bold) | quint32(italic || font.Italic) << 1 |
                      quint32(underline || font.Underline) << 2;
  auto& byFamily = cache[font.Family];
  auto it = byFamily.find(key);
  if (it == byFamily.end()) {
    QFont f(font.Family);
    f.setPixelSize(qMax(1, int(font.Size * kRepUnitsPerInch / 72.0 + 0.5)));
    f.setBold(bold || font.Bold);
    f.setItalic(italic || font.Italic);
    f.setUnderline(underline || font.Underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    it = byFamily.insert(key, new TFontEntry{f, QFontMetricsF(f)});
  }
  return **it;
}

const QFontMetricsF& Metrics(const TRepFont& font, const TRepRun& run) {
  return FontEntry(font, run.Bold, run.Italic, run.Underline).Metrics;
}

}  // namespace

QFont RepQFont(const TRepFont& font, bool bold, bool italic, bool underline) {
  return FontEntry(font, bold, italic, underline).Font;
}

namespace {

double WidthMm(const TRepFont& font, const TRepRun& style, const QString& text) {
  return Metrics(font, style).horizontalAdvance(text) / kRepUnitsPerMm;
}

bool MatchTag(const QString& text, int i, const char* tag) {
  return text.mid(i, int(strlen(tag))).compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

QString Normalized(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace('\r', '\n');
  return text;
}

struct TLineBuilder {
  const TRepFont& Font;
  std::vector<TRepLine> Lines;
  TRepLine Cur;

  void Add(const TRepRun& style, const QString& chunk, double w) {
    if (!Cur.Runs.empty()) {
      TRepRun& last = Cur.Runs.back();
      if (last.Bold == style.Bold && last.Italic == style.Italic && last.Underline == style.Underline) {
        last.Text += chunk;
        Cur.Width += w;
        return;
      }
    }
    TRepRun r = style;
    r.Text = chunk;
    Cur.Runs.push_back(r);
    Cur.Width += w;
  }
  void Finish() {
    const TRepRun plain;
    const QFontMetricsF& m = Metrics(Font, Cur.Runs.empty() ? plain : Cur.Runs.front());
    double h = m.lineSpacing(), a = m.ascent();
    for (const TRepRun& r : Cur.Runs) {
      h = qMax(h, Metrics(Font, r).lineSpacing());
      a = qMax(a, Metrics(Font, r).ascent());
    }
    Cur.Height = h / kRepUnitsPerMm;
    Cur.Ascent = a / kRepUnitsPerMm;
    Lines.push_back(std::move(Cur));
    Cur = TRepLine();
  }
  // Drops the blanks a wrapped line would end with.
  void TrimEnd() {
    while (!Cur.Runs.empty()) {
      TRepRun& r = Cur.Runs.back();
      const int n = r.Text.size();
      int k = n;
      while (k > 0 && r.Text[k - 1] == ' ') --k;
      Cur.Width -= WidthMm(Font, r, r.Text.mid(k));
      r.Text.truncate(k);
      if (!r.Text.isEmpty()) break;
      Cur.Runs.pop_back();
    }
  }
};

// A figure whose groups of thousands are parted by blanks, within a text.
const QRegularExpression& GroupedFigure() {
  static const QRegularExpression re(QStringLiteral(R"((?<![\w.,])[+-]?\d{1,3}(?: \d{3})+(?:[.,]\d+)?%?(?!\w))"));
  return re;
}

// Words and blanks of a run, each kept whole unless longer than a line. The
// blanks between the groups of a figure belong to its word.
QStringList Tokens(const QString& text) {
  std::vector<bool> inFigure(size_t(text.size()), false);
  if (text.contains(' '))
    for (auto it = GroupedFigure().globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i) inFigure[size_t(i)] = true;
    }
  QStringList out;
  QString cur;
  bool curBlank = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool blank = text[i] == ' ' && !inFigure[size_t(i)];
    if (!cur.isEmpty() && blank != curBlank) { out << cur; cur.clear(); }
    cur += text[i];
    curBlank = blank;
  }
  if (!cur.isEmpty()) out << cur;
  return out;
}

// The widest figure of a text at a font: with word wrap a figure is one
// word, without it each line that holds a figure is measured whole.
double WidestFigureMm(const QString& text, const TRepFont& font, bool wordWrap) {
  double widest = 0;
  for (const TRepRun& run : RepParseTags(text))
    for (const QString& paragraph : run.Text.split('\n')) {
      if (!wordWrap) {
        const QStringList words = Tokens(paragraph);
        if (std::any_of(words.begin(), words.end(), RepIsFigure))
          widest = qMax(widest, WidthMm(font, run, paragraph));
        continue;
      }
      for (const QString& tok : Tokens(paragraph))
        if (RepIsFigure(tok)) widest = qMax(widest, WidthMm(font, run, tok));
    }
  return widest;
}

}  // namespace

std::vector<TRepRun> RepParseTags(const QString& source) {
  const QString text = Normalized(source);
  std::vector<TRepRun> runs;
  TRepRun cur;
  auto flush = [&] { if (!cur.Text.isEmpty()) { runs.push_back(cur); cur.Text.clear(); } };
  for (int i = 0; i < text.size();) {
    if (text[i] == '<') {
      static const struct { const char* Tag; bool TRepRun::*Flag; bool On; } tags[] = {
        {"<b>", &TRepRun::Bold, true}, {"</b>", &TRepRun::Bold, false},
        {"<i>", &TRepRun::Italic, true}, {"</i>", &TRepRun::Italic, false},
        {"<u>", &TRepRun::Underline, true}, {"</u>", &TRepRun::Underline, false},
      };
      bool matched = false;
      for (const auto& t : tags)
        if (MatchTag(text, i, t.Tag)) {
          flush();
          cur.*(t.Flag) = t.On;
          i += int(strlen(t.Tag));
          matched = true;
          break;
        }
      if (matched) continue;
    }
    cur.Text += text[i++];
  }
  flush();
  return runs;
}

QString RepPlainText(const QString& text) {
  if (!text.contains('<') && !text.contains('\r')) return text;
  QString out;
  for (const TRepRun& r : RepParseTags(text)) out += r.Text;
  return out;
}

std::vector<TRepLine> RepLayoutText(const QString& text, const TRepFont& font, double widthMm, bool wordWrap) {
  TLineBuilder b{font, {}, {}};
  const double avail = qMax(1.0, widthMm - 2 * kPadMm);
  for (const TRepRun& run : RepParseTags(text)) {
    const QStringList paragraphs = run.Text.split('\n');
    for (int p = 0; p < paragraphs.size(); ++p) {
      if (p > 0) b.Finish();
      if (!wordWrap) { b.Add(run, paragraphs[p], WidthMm(font, run, paragraphs[p])); continue; }
      for (const QString& tok : Tokens(paragraphs[p])) {
        double w = WidthMm(font, run, tok);
        if (b.Cur.Width + w > avail && !b.Cur.Runs.empty()) {
          if (tok.startsWith(' ')) continue;  // a blank at a wrap point is dropped
          b.TrimEnd();
          b.Finish();
        }
        // A figure is never broken: when wider than the line it stands whole
        // on a line of its own (RepFitFont has sized it or marked it).
        if (w <= avail || RepIsFigure(tok)) { b.Add(run, tok, w); continue; }
        // Any other word longer than the line is broken by characters.
        for (QChar c : tok) {
          const double cw = WidthMm(font, run, QString(c));
          if (b.Cur.Width + cw > avail && !b.Cur.Runs.empty()) b.Finish();
          b.Add(run, QString(c), cw);
        }
      }
    }
  }
  b.Finish();
  return std::move(b.Lines);
}

bool RepIsFigure(const QString& word) {
  static const QRegularExpression re(
      QStringLiteral(R"(^[+-]?(?:\d{1,3}(?: \d{3})+|\d+)(?:[.,]\d+)?%?$)"));
  return !word.isEmpty() && (word[0].isDigit() || word[0] == '+' || word[0] == '-') && re.match(word).hasMatch();
}

TRepFontFit RepFitFont(const QString& text, const TRepFont& font, const QRectF& rectMm, bool wordWrap) {
  TRepFontFit fit{font, false};
  if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) return fit;
  // A figure may take the blank margins of its box: it is drawn centred
  // between the box's sides when wider than the inner width.
  const double avail = qMax(1.0, rectMm.width());
  while (WidestFigureMm(text, fit.Font, wordWrap) > avail + 1e-6) {
    if (fit.Font.Size <= kRepFigureFloorPt + 1e-6) {
      fit.Unfit = true;
      break;
    }
    fit.Font.Size = qMax(kRepFigureFloorPt, fit.Font.Size - 0.5);
  }
  return fit;
}

double RepLinesHeight(const std::vector<TRepLine>& lines, size_t from, size_t to) {
  double h = 0;
  for (size_t i = from; i < lines.size() && i < to; ++i) h += lines[i].Height;
  return h + 2 * kPadMm;
}

QString RepLinesText(const std::vector<TRepLine>& lines, size_t from, size_t to) {
  QString out;
  for (size_t i = from; i < lines.size() && i < to; ++i) {
    if (i > from) out += '\n';
    for (const TRepRun& r : lines[i].Runs) {
      QString t = r.Text;
      if (r.Underline) t = "<u>" + t + "</u>";
      if (r.Italic) t = "<i>" + t + "</i>";
      if (r.Bold) t = "<b>" + t + "</b>";
      out += t;
    }
  }
  return out;
}

std::vector<QRectF> RepLineRects(const QRectF& r, const std::vector<TRepLine>& lines, TRepHAlign h, TRepVAlign v) {
  std::vector<QRectF> out;
  out.reserve(lines.size());
  const double total = RepLinesHeight(lines) - 2 * kPadMm;
  double y = r.top() + kPadMm;
  if (v == TRepVAlign::Center) y = r.top() + (r.height() - total) / 2;
  else if (v == TRepVAlign::Bottom) y = r.bottom() - kPadMm - total;
  const double inner = r.width() - 2 * kPadMm;
  for (const TRepLine& line : lines) {
    double x = r.left() + kPadMm;
    if (line.Width > inner) x = r.left() + (r.width() - line.Width) / 2;  // a figure in the margins
    else if (h == TRepHAlign::Center) x += (inner - line.Width) / 2;
    else if (h == TRepHAlign::Right) x += inner - line.Width;
    out.emplace_back(x, y, line.Width, line.Height);
    y += line.Height;
  }
  return out;
}

void RepPaintLines(QPainter& p, const QRectF& r, const std::vector<TRepLine>& lines,
                   const TRepFont& font, TRepHAlign h, TRepVAlign v) {
  const std::vector<QRectF> places = RepLineRects(r, lines, h, v);
  p.save();
  p.setPen(font.Color);
  // Fonts are sized in reference units: draw in those units.
  p.scale(1.0 / kRepUnitsPerMm, 1.0 / kRepUnitsPerMm);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TRepLine& line = lines[i];
    double x = places[i].left();
    for (const TRepRun& run : line.Runs) {
      p.setFont(RepQFont(font, run.Bold, run.Italic, run.Underline));
      p.drawText(QPointF(x * kRepUnitsPerMm, (places[i].top() + line.Ascent) * kRepUnitsPerMm), run.Text);
      x += WidthMm(font, run, run.Text);
    }
  }
  p.restore();
}
