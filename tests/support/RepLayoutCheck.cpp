/*
 * Lays out the text objects of each page again, reports lines outside their box and figures cut by
 * a line end, then compares the remaining texts of the page in pairs for overlap. An object marked
 * Unfit gets that one fault and takes no part in the later checks.
 */
#include "RepLayoutCheck.h"

#include "RepText.h"

#include <utility>
#include <vector>

namespace {

// A line standing out of its box by less than this is not clipped visibly.
constexpr double kEdgeSlackMm = 0.01;

struct TPlacedText {
  // Points into the caller's pages, which must outlive it.
  const TRepPreparedObj* Obj = nullptr;
  std::vector<QRectF> Ink;  // the drawn lines, cut to the box where the painter clips
};

// The figures of a plain text as spans [from, to): runs of blank-parted
// words that RepIsFigure takes as one, the longest at each start; a word's
// brackets and the punctuation after it are not of its figure.
std::vector<std::pair<qsizetype, qsizetype>> FigureSpans(const QString& plain) {
  struct TWord { qsizetype From, To; };
  std::vector<TWord> words;
  static const QString trailing = QStringLiteral(",.;:)");
  for (qsizetype i = 0; i < plain.size();) {
    if (plain[i].isSpace()) { ++i; continue; }
    qsizetype j = i;
    while (j < plain.size() && !plain[j].isSpace()) ++j;
    // For "(12,5)." the bracket in front goes first, then the full stop and the closing bracket,
    // leaving 12,5.
    TWord w{i, j};
    if (plain[w.From] == '(') ++w.From;
    while (w.To > w.From && trailing.contains(plain[w.To - 1])) --w.To;
    if (w.To > w.From) words.push_back(w);
    i = j;
  }
  std::vector<std::pair<qsizetype, qsizetype>> out;
  for (size_t i = 0; i < words.size();) {
    // The value words.size() means no figure was found from this start.
    size_t last = words.size();
    for (size_t j = i; j < words.size(); ++j) {
      // Words join only over exactly one plain blank. In "1, 2" the stripped comma makes the gap
      // two characters, so these stay two figures; a line break parts them too.
      if (j > i && (words[j].From - words[j - 1].To != 1 || plain[words[j - 1].To] != ' ')) break;
      // A miss does not end the search, as a longer run may still be a figure.
      if (RepIsFigure(plain.mid(words[i].From, words[j].To - words[i].From))) last = j;
    }
    if (last == words.size()) { ++i; continue; }
    out.emplace_back(words[i].From, words[last].To);
    i = last + 1;
  }
  return out;
}

QString LineText(const TRepLine& line) {
  QString out;
  for (const TRepRun& r : line.Runs) out += r.Text;
  return out;
}

}  // namespace

QStringList RepLayoutFaults(const QString& report, const TRepPreparedPages& pages) {
  QStringList faults;
  for (size_t p = 0; p < pages.size(); ++p) {
    const auto fault = [&](const TRepPreparedObj& o, const QString& what) {
      faults << QStringLiteral("%1: страница %2, объект %3: %4: %5")
                    .arg(report)
                    .arg(p + 1)
                    .arg(o.Name, what, o.PlainText().replace('\n', QLatin1String(" / ")));
    };
    std::vector<TPlacedText> placed;
    for (const TRepPreparedObj& o : pages[p].Objects) {
      if (o.Kind != TfrxViewKind::Text || o.PlainText().trimmed().isEmpty()) continue;
      if (o.Unfit) {
        fault(o, QStringLiteral("не поместилось"));
        continue;
      }
      const auto lines = RepLayoutText(o.Text, o.Font, o.Rect.width(), o.WordWrap);
      const std::vector<QRectF> rects = RepLineRects(o.Rect, lines, o.HAlign, o.VAlign);
      const QRectF box = o.Rect.adjusted(-kEdgeSlackMm, -kEdgeSlackMm, kEdgeSlackMm, kEdgeSlackMm);
      TPlacedText t{&o, {}};
      bool clipped = false;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (LineText(lines[i]).trimmed().isEmpty()) continue;
        if (!box.contains(rects[i])) clipped = true;
        // Only the part inside the object's own box counts as ink, so a clipped line cannot
        // overlap a neighbour beyond it.
        t.Ink.push_back(rects[i].intersected(o.Rect));
      }
      if (clipped) fault(o, QStringLiteral("строка за рамкой"));
      // Where each line stands in the plain text: a figure must lie within one.
      const QString plain = o.PlainText();
      std::vector<std::pair<qsizetype, qsizetype>> spans;
      qsizetype at = 0;
      for (const TRepLine& l : lines) {
        const QString text = LineText(l);
        // Searching from the end of the previous line gives repeated equal lines their own places.
        const qsizetype from = plain.indexOf(text, at);
        if (from < 0) break;
        spans.emplace_back(from, from + text.size());
        at = from + text.size();
      }
      for (const auto& [from, to] : FigureSpans(plain)) {
        bool whole = false;
        // "1 234" wrapped after the 1 gives lines [0,1) and [2,5); the figure [0,5) lies in
        // neither.
        for (const auto& [lf, lt] : spans) whole = whole || (lf <= from && to <= lt);
        if (!whole) fault(o, QStringLiteral("число разорвано"));
      }
      placed.push_back(std::move(t));
    }
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        bool overlap = false;
        for (const QRectF& a : placed[i].Ink)
          for (const QRectF& b : placed[j].Ink) {
            const QRectF common = a.intersected(b);
            // Both sides must exceed the limit: a common strip 5 mm wide and 0.1 mm high is no
            // fault.
            overlap = overlap || (common.width() > kRepInkOverlapMm && common.height() > kRepInkOverlapMm);
          }
        // Reported once for a pair, under the object that comes first on the page.
        if (overlap) fault(*placed[i].Obj, QStringLiteral("наложение с ") + placed[j].Obj->Name);
      }
  }
  return faults;
}
