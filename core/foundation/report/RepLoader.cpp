/*
 * Walks an XML report template once, front to back, and fills a report with its variables, pages,
 * bands and views. The methods for these elements start with the stream on the element's start
 * tag, take the attributes while it stands there, and leave it on the matching end tag; the
 * parent's loop over Next depends on that. Unknown elements, unknown attributes and bad values
 * stop the load instead of being skipped. Page, band and view names share one set, so a name may
 * occur once in a template.
 */
#include "RepLoader.h"
#include "RepReport.h"
#include <QSet>
#include <QXmlStreamReader>
#include <functional>

namespace {

// Largest size, position or count a template may give (millimetres, points).
constexpr int MaxNumber = 10000;

// Good for one Run, since the stream reader moves forward only. The report is held by reference
// and must outlive the loader.
class TLoader {
public:
  TLoader(TfrxReport& report, const QString& xml, const QString& source)
      : FReport(report), FXml(xml), FSource(source) {}

  void Run() {
    try {
      // The first start tag is the root; an XML declaration or comment before it is passed over by
      // Next.
      if (!Next() || FXml.name() != u"Report") Fail(QStringLiteral("ожидается элемент Report"));
      CheckAttrs({});
      while (Next()) {
        if (FXml.name() == u"Variables") ReadVariables();
        else if (FXml.name() == u"Page") ReadPage();
        else Unknown();
      }
      if (FXml.hasError()) Fail(FXml.errorString());
    } catch (const ERepError& e) {
      // Errors made by Fail already carry source and line and pass unchanged; an ERepError thrown
      // by a call into the report has no such prefix and gets it here.
      if (e.Message().startsWith(Prefix())) throw;
      Fail(e.Message());
    }
  }

private:
  TfrxReport& FReport;
  QXmlStreamReader FXml;
  QString FSource;
  QSet<QString> FNames;

  // Both the start of the message and the mark by which Run recognises an error that already names
  // its place.
  QString Prefix() const {
    return QStringLiteral("Ошибка в шаблоне отчета %1").arg(FSource.isEmpty() ? QStringLiteral("(текст)") : FSource);
  }
  [[noreturn]] void Fail(const QString& why) {
    // The three-argument arg fills the places in one pass, so a percent sign with a digit inside
    // the source name or the reason is not taken for a place.
    throw ERepError(QStringLiteral("%1, строка %2: %3").arg(Prefix(), QString::number(FXml.lineNumber()), why));
  }
  [[noreturn]] void Unknown() { Fail(QStringLiteral("неизвестный элемент %1").arg(FXml.name())); }

  // The next child element of the current one; false at its end.
  bool Next() {
    // After true, the child must be read to its end tag before the next call; otherwise that end
    // tag would pass for the parent's and the parent's loop would stop early. Comments and
    // declarations match no test and are skipped.
    while (!FXml.atEnd()) {
      const auto t = FXml.readNext();
      if (t == QXmlStreamReader::StartElement) return true;
      if (t == QXmlStreamReader::EndElement) return false;
      // Templates have no DTD: its entities are not read.
      if (t == QXmlStreamReader::DTD) Fail(QStringLiteral("шаблон с DTD не читается"));
      // Indentation between elements arrives as whitespace characters and is let through.
      if (t == QXmlStreamReader::Characters && !FXml.isWhitespace())
        Fail(QStringLiteral("текст \"%1\" вне объекта").arg(FXml.text().toString().trimmed()));
    }
    // Malformed XML makes atEnd true, so the loop is left without an end tag and the parser's own
    // message is raised here.
    if (FXml.hasError()) Fail(FXml.errorString());
    return false;
  }

  // Keeps a misspelt attribute, such as widht, from silently leaving the default in force.
  void CheckAttrs(std::initializer_list<const char*> allowed) {
    for (const auto& a : FXml.attributes()) {
      bool ok = false;
      for (const char* n : allowed) ok = ok || a.name() == QLatin1String(n);
      if (!ok) Fail(QStringLiteral("неизвестный атрибут %1 элемента %2").arg(a.name(), FXml.name()));
    }
  }
  // The default replaces a missing attribute only; one that is present but empty gives an empty
  // string. So an empty align is refused by ReadAlign, while Num, Flag and Color take empty as
  // missing.
  QString Attr(const char* name, const QString& def = QString()) const {
    const auto& a = FXml.attributes();
    return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : def;
  }
  double Num(const char* name, double def) {
    const QString t = Attr(name);
    if (t.isEmpty()) return def;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Not a number, NaN and infinity fail the range test alike.
    if (!ok || !(v >= 0 && v <= MaxNumber))
      Fail(QStringLiteral("неверное число \"%1\" в атрибуте %2 (от 0 до %3)").arg(t, QLatin1String(name)).arg(MaxNumber));
    return v;
  }
  // An expression of the named object is parsed by set; its error names the object.
  template <class F>
  void ParseOf(const QString& object, F&& set) {
    try {
      set();
    } catch (const ERepError& e) {
      // Adds the object's name to the parser's message, and Fail adds the place; Run then finds
      // the prefix and adds nothing more.
      Fail(QStringLiteral("%1 (объект %2)").arg(e.Message(), object));
    }
  }
  bool Flag(const char* name, bool def) {
    const QString t = Attr(name);
    if (t.isEmpty()) return def;
    // The comparison is case-sensitive: True is an error, not a silent false.
    if (t == u"1" || t == u"true") return true;
    if (t == u"0" || t == u"false") return false;
    Fail(QStringLiteral("атрибут %1 должен быть 1 или 0, а не \"%2\"").arg(QLatin1String(name), t));
  }
  QColor Color(const char* name, const QColor& def) {
    const QString t = Attr(name);
    if (t.isEmpty()) return def;
    QColor c = QColor::fromString(t);
    // A present but unreadable colour is an error, so an invalid QColor can come from here only as
    // the caller's default, as fill uses it for transparent.
    if (!c.isValid()) Fail(QStringLiteral("неверный цвет \"%1\"").arg(t));
    return c;
  }
  // The kind serves the error text alone: an element without a name can be identified only by its
  // tag and line.
  QString UniqueName(const QString& kind) {
    const QString n = Attr("name");
    if (n.isEmpty()) Fail(QStringLiteral("у элемента %1 нет имени").arg(kind));
    if (FNames.contains(n)) Fail(QStringLiteral("имя %1 повторяется").arg(n));
    FNames.insert(n);
    return n;
  }

  void ReadVariables() {
    CheckAttrs({});
    while (Next()) {
      if (FXml.name() != u"Variable") Unknown();
      CheckAttrs({"name", "value"});
      const QString n = Attr("name");
      if (n.isEmpty()) Fail(QStringLiteral("у переменной нет имени"));
      FReport.SetVariable(n, Attr("value"));
      // Moves to the end tag of this Variable; without it that end tag would end the loop after
      // the first variable. Whatever the element contains is passed over.
      FXml.skipCurrentElement();
    }
  }

  void ReadPage() {
    CheckAttrs({"name", "paper", "width", "height", "orientation", "left", "top", "right", "bottom",
                "columns", "columnGap", "visible"});
    TfrxReportPage* p = FReport.AddPage(UniqueName(QStringLiteral("Page")));
    // Must come before width and height, which take the paper's size as their defaults.
    if (const QString paper = Attr("paper"); !paper.isEmpty() && !RepPaperSize(paper, p->PaperSize))
      Fail(QStringLiteral("неизвестный формат бумаги \"%1\"").arg(paper));
    // Either side may be overridden alone: paper A5 with width 200 gives 200 x 210. The sizes are
    // those before turning; landscape swaps them later in PageSize.
    p->PaperSize = QSizeF(Num("width", p->PaperSize.width()), Num("height", p->PaperSize.height()));
    const QString o = Attr("orientation", QStringLiteral("portrait"));
    if (o != u"portrait" && o != u"landscape") Fail(QStringLiteral("неверная ориентация \"%1\"").arg(o));
    p->Landscape = o == u"landscape";
    p->LeftMargin = Num("left", 10);
    p->TopMargin = Num("top", 10);
    p->RightMargin = Num("right", 10);
    p->BottomMargin = Num("bottom", 10);
    // The fraction is cut off and zero becomes one column: 2.9 gives 2, 0.5 gives 1.
    p->Columns = qMax(1, int(Num("columns", 1)));
    p->ColumnGap = Num("columnGap", 0);
    p->SetVisible(Flag("visible", true));
    // Needs size, orientation and margins already set. A4 in landscape with margins of 10 leaves
    // 277 x 190; left and right margins of 150 each would leave -3 and be refused.
    if (p->PrintWidth() <= 0 || p->PrintHeight() <= 0) Fail(QStringLiteral("поля больше страницы"));
    while (Next()) ReadBand(p);
  }

  void ReadBand(TfrxReportPage* page) {
    static const struct { const char* Tag; TfrxBandKind Kind; } kinds[] = {
      {"ReportTitle", TfrxBandKind::ReportTitle}, {"PageHeader", TfrxBandKind::PageHeader},
      {"ColumnHeader", TfrxBandKind::ColumnHeader}, {"MasterData", TfrxBandKind::MasterData},
      {"DetailData", TfrxBandKind::DetailData}, {"GroupHeader", TfrxBandKind::GroupHeader},
      {"GroupFooter", TfrxBandKind::GroupFooter}, {"Summary", TfrxBandKind::Summary},
      {"PageFooter", TfrxBandKind::PageFooter}, {"Child", TfrxBandKind::Child},
    };
    // Stays null when no tag matches, which marks an unknown element. The table is static, so the
    // pointer remains good after the loop.
    const TfrxBandKind* kind = nullptr;
    for (const auto& k : kinds)
      if (FXml.name() == QLatin1String(k.Tag)) kind = &k.Kind;
    if (!kind) Unknown();
    CheckAttrs({"name", "height", "dataSet", "condition", "newPage", "child", "keyFields", "visible", "visibleIf"});
    auto b = std::make_unique<TfrxBand>(*kind, UniqueName(FXml.name().toString()));
    b->Height = Num("height", 5);
    b->DataSetName = Attr("dataSet");
    ParseOf(b->Name(), [&] { b->SetCondition(Attr("condition")); });
    b->StartNewPage = Flag("newPage", false);
    b->ChildName = Attr("child");
    b->KeyFields = Attr("keyFields");
    b->SetVisible(Flag("visible", true));
    ParseOf(b->Name(), [&] { b->SetVisibleIf(Attr("visibleIf")); });
    // The page owns the band from here on; the plain pointer is kept to add the views that follow
    // in the stream.
    TfrxBand* band = page->AddBand(std::move(b));
    while (Next()) ReadView(band);
  }

  void ReadView(TfrxBand* band) {
    static const struct { const char* Tag; TfrxViewKind Kind; } kinds[] = {
      {"Text", TfrxViewKind::Text}, {"Line", TfrxViewKind::Line}, {"Rect", TfrxViewKind::Rect},
      {"Picture", TfrxViewKind::Picture}, {"Barcode", TfrxViewKind::Barcode},
    };
    const TfrxViewKind* kind = nullptr;
    for (const auto& k : kinds)
      if (FXml.name() == QLatin1String(k.Tag)) kind = &k.Kind;
    if (!kind) Unknown();
    CheckAttrs({"name", "left", "top", "width", "height", "font", "size", "style", "color", "align", "valign",
                "frame", "frameWidth", "frameColor", "fill", "wrap", "stretch", "format", "tag", "visible",
                "visibleIf", "file", "type", "dataSet", "field"});
    auto v = std::make_unique<TfrxView>(*kind, UniqueName(FXml.name().toString()));
    v->Rect = QRectF(Num("left", 0), Num("top", 0), Num("width", 10), Num("height", 5));
    ReadFont(v->Font);
    ReadAlign(*v);
    ReadFrame(v->Frame, *kind);
    v->Fill = Color("fill", QColor());
    v->WordWrap = Flag("wrap", true);
    // "band": as tall as the band; "both": grows with its text and is as tall as the band.
    const QString stretch = Attr("stretch");
    // Value 1 gives only StretchToFit, band only StretchToBand, both sets the two.
    v->StretchToBand = stretch == u"band" || stretch == u"both";
    // Flag accepts just 1, 0, true and false, so band and both must be settled before it is
    // called; any other word still ends in its error.
    if (stretch != u"band") v->StretchToFit = stretch == u"both" || Flag("stretch", false);
    v->DisplayFormat = Attr("format");
    v->TagStr = Attr("tag");
    v->SetVisible(Flag("visible", true));
    ParseOf(v->Name(), [&] { v->SetVisibleIf(Attr("visibleIf")); });
    v->PictureFile = Attr("file");
    v->BarcodeType = Attr("type");
    // The last attributes are taken before ReadText, which moves the stream to the end tag, where
    // attributes can no longer be read.
    const QString link = Attr("dataSet"), field = Attr("field");
    const QString text = ReadText();
    ParseOf(v->Name(), [&] {
      // A bound field wins: the element's own content is still read to reach its end tag, but then
      // dropped.
      if (!field.isEmpty()) v->SetDataField(link, field);
      else v->SetText(text);
    });
    band->AddObject(std::move(v));
  }

  // The content of a text object: the elements b, i, u become the text's
  // own tags, br a line break; anything else is an error.
  QString ReadText() {
    QString text;
    // Counts the open inner elements, so that the object's own end tag can be told from theirs.
    int depth = 0;
    while (!FXml.atEnd()) {
      const auto t = FXml.readNext();
      if (t == QXmlStreamReader::Characters) text += FXml.text();
      else if (t == QXmlStreamReader::StartElement) {
        const QString n = FXml.name().toString();
        if (n == u"br") text += '\n';
        else if (n == u"b" || n == u"i" || n == u"u") text += '<' + n + '>';
        else Fail(QStringLiteral("элемент %1 в тексте объекта").arg(n));
        // br is counted too, because even an empty element sends an end tag.
        ++depth;
      } else if (t == QXmlStreamReader::EndElement) {
        // At depth 0 this is the object's own end tag. For a b element around X followed by a br,
        // depth goes 1, 0, 1, 0 and the next end tag returns.
        if (depth-- == 0) return text;
        const QString n = FXml.name().toString();
        if (n != u"br") text += "</" + n + '>';
      }
    }
    // Reached only when the input stops before the object's end tag.
    Fail(FXml.hasError() ? FXml.errorString() : QStringLiteral("текст объекта не закончен"));
  }

  void ReadFont(TRepFont& f) {
    f.Family = Attr("font", f.Family);
    f.Size = Num("size", f.Size);
    // Num lets 0 through, which suits a position but not a font.
    if (f.Size <= 0) Fail(QStringLiteral("размер шрифта должен быть больше нуля"));
    f.Color = Color("color", f.Color);
    // Styles add up and spaces around commas are allowed: "bold, italic" sets both.
    for (const QString& s : Attr("style").split(',', Qt::SkipEmptyParts)) {
      const QString t = s.trimmed();
      if (t == u"bold") f.Bold = true;
      else if (t == u"italic") f.Italic = true;
      else if (t == u"underline") f.Underline = true;
      else Fail(QStringLiteral("неизвестный стиль шрифта \"%1\"").arg(t));
    }
  }

  void ReadAlign(TfrxView& v) {
    const QString h = Attr("align", QStringLiteral("left")), w = Attr("valign", QStringLiteral("top"));
    if (h == u"left") v.HAlign = TRepHAlign::Left;
    else if (h == u"center") v.HAlign = TRepHAlign::Center;
    else if (h == u"right") v.HAlign = TRepHAlign::Right;
    else Fail(QStringLiteral("неверное выравнивание \"%1\"").arg(h));
    if (w == u"top") v.VAlign = TRepVAlign::Top;
    else if (w == u"center") v.VAlign = TRepVAlign::Center;
    else if (w == u"bottom") v.VAlign = TRepVAlign::Bottom;
    else Fail(QStringLiteral("неверное выравнивание \"%1\"").arg(w));
  }

  void ReadFrame(TRepFrame& f, TfrxViewKind kind) {
    // A Rect without the attribute gets four sides, other kinds get none. An empty attribute gives
    // no sides even to a Rect.
    QString sides = Attr("frame", kind == TfrxViewKind::Rect ? QStringLiteral("all") : QString());
    // Recognised only as the whole value; "all,left" fails below, since all is no side name.
    if (sides == u"all") sides = QStringLiteral("left,top,right,bottom");
    for (const QString& s : sides.split(',', Qt::SkipEmptyParts)) {
      const QString t = s.trimmed();
      if (t == u"left") f.Left = true;
      else if (t == u"top") f.Top = true;
      else if (t == u"right") f.Right = true;
      else if (t == u"bottom") f.Bottom = true;
      else if (t != u"none") Fail(QStringLiteral("неизвестная сторона рамки \"%1\"").arg(t));
    }
    f.Width = Num("frameWidth", f.Width);
    f.Color = Color("frameColor", f.Color);
  }
};

}  // namespace

void RepLoadTemplate(TfrxReport& report, const QString& xml, const QString& sourceName) {
  TLoader(report, xml, sourceName).Run();
}
