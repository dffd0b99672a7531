// Loading templates and the errors of bad input: damaged XML, unknown
// elements, bad expressions, fields and variables nothing answers.
#include "RepTestRows.h"
#include "RepText.h"
#include "VarUtils.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The message of the error the call raises; empty when it raises nothing.
template <class F>
QString ErrorOf(F&& f) {
  // Only ERepError is turned into text; an exception of another type passes through and makes the
  // calling test fail. An ERepError with an empty message would look the same as a call that
  // raised nothing.
  try {
    f();
  } catch (const ERepError& e) {
    return e.Message();
  }
  return QString();
}

// Every template of the Report folder and of its ChldRep folder.
QStringList TemplateFiles(const QString& dir) {
  QStringList files;
  // The empty first entry stands for dir itself. A folder that does not exist yields no entries
  // rather than an error, so callers must check the count themselves.
  for (const QString& sub : {QString(), QStringLiteral("/ChldRep")})
    for (const QString& f : QDir(dir + sub).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name))
      files << dir + sub + QLatin1Char('/') + f;
  return files;
}

// Calls f for every object of every data band of every template of dir.
void ForEachDataCell(const QString& dir,
                     const std::function<void(const QString& file, const TfrxBand& band, const TfrxView& cell)>& f) {
  const QStringList files = TemplateFiles(dir);
  // Guards against a wrong folder: with no templates found, the callers' checks would pass without
  // looking at anything. A fatal assertion here leaves this helper, not the test that called it.
  ASSERT_GT(files.size(), 250);
  for (const QString& file : files) {
    // The report lives for one pass of the loop, and so do the band and cell handed to f. A
    // callback may keep names and texts but not references to them.
    TfrxReport rep;
    // The second argument asks for an error when the file cannot be found, where the default is to
    // return false. The first template that fails to load ends the walk, so later ones go
    // unvisited.
    ASSERT_NO_THROW(rep.LoadFromFile(file, true)) << file.toStdString();
    for (const auto& page : rep.Pages())
      for (const auto& band : page->Bands())
        if (band->IsDataBand())
          for (const auto& cell : band->Objects()) f(QDir(dir).relativeFilePath(file), *band, *cell);
  }
}

}  // namespace

TEST(RepTemplateTest, ObjectsAreFoundByNameAndSettableFromCode) {
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(
<Page name="Page" paper="A4" orientation="landscape" left="5" columns="2">
  <MasterData name="MasterData" dataSet="frxDBDSSel" height="7">
    <Text name="memA" left="1.5" top="2" width="30" height="6" font="Times New Roman" size="12" style="bold,italic"
          align="right" valign="center" frame="left,bottom" frameWidth="0.3" tag="12;0">x</Text>
    <Line name="line1" width="50" height="0"/>
  </MasterData>
</Page>)", R"(<Variable name="ShowColumnHeader" value="1"/>)"));
  TfrxReportPage* page = rep.FindPage(QStringLiteral("Page"));
  ASSERT_NE(page, nullptr);
  // A4 is 210 by 297 mm upright; the landscape attribute swaps the two, giving 297 by 210.
  EXPECT_EQ(page->PageSize(), QSizeF(297, 210));
  EXPECT_EQ(page->Columns, 2);
  // Both lookups must return the same object: a band is found by the general search as well as by
  // the search for bands.
  EXPECT_EQ(rep.FindObject(QStringLiteral("MasterData")), rep.FindBand(QStringLiteral("MasterData")));
  TfrxView* memo = rep.FindView(QStringLiteral("memA"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Rect, QRectF(1.5, 2, 30, 6));
  // The style list switches on just what it names, so Underline, absent from "bold,italic", stays
  // off. The frame list on the next line works the same way for its sides.
  EXPECT_TRUE(memo->Font.Bold && memo->Font.Italic && !memo->Font.Underline);
  EXPECT_TRUE(memo->Frame.Left && memo->Frame.Bottom && !memo->Frame.Top);
  EXPECT_EQ(memo->TagStr, QStringLiteral("12;0"));
  EXPECT_TRUE(rep.HasVariable(QStringLiteral("ShowColumnHeader")));
  // Variable names are matched with regard to case, so a lower-case spelling of an existing name
  // is not found.
  EXPECT_FALSE(rep.HasVariable(QStringLiteral("showcolumnheader")));
  // Binding a field replaces the text "x" from the template with an expression in brackets: data
  // set, dot, field name in double quotes.
  memo->SetDataField(QStringLiteral("frxDBDSSel"), QStringLiteral("USL_CD"));
  EXPECT_EQ(memo->Text(), QStringLiteral("[frxDBDSSel.\"USL_CD\"]"));
  rep.ClearVariables();
  EXPECT_TRUE(rep.VariableNames().isEmpty());
}

TEST(RepTemplateTest, DamagedTemplatesNameFileAndLine) {
  struct TCase { const char* Xml; const char* Expected; };
  const TCase cases[] = {
    {"not xml at all", "строка 1"},
    {"<Report>\n<Page name=\"P\">\n<Bogus/>\n</Page></Report>", "строка 3: неизвестный элемент Bogus"},
    {"<Report>\n<Page name=\"P\">\n<MasterData name=\"M\" hieght=\"5\"/></Page></Report>", "строка 3: неизвестный атрибут hieght"},
    {"<Report><Page name=\"P\"><MasterData name=\"M\">\n<Text name=\"t\">[A.\"B\"</Text></MasterData></Page></Report>", "нет закрывающей скобки"},
    {"<Report><Page name=\"P\"><MasterData name=\"M\">\n<Text name=\"t\">[SUM(A.\"B\")]</Text></MasterData></Page></Report>", "ожидается \",\""},
    {"<Report><Page name=\"P\"><MasterData name=\"M\" height=\"x\"/></Page></Report>", "неверное число \"x\""},
    {"<Report><Page name=\"P\"><MasterData name=\"M\"/><Summary name=\"M\"/></Page></Report>", "имя M повторяется"},
    {"<Report><Page name=\"P\" paper=\"A9\"/></Report>", "неизвестный формат бумаги"},
    {"<Report><Page name=\"P\"><MasterData name=\"M\">\n<Text name=\"t\">x</Text>\n</MasterData>\n</Page>", "строка 4: Неожиданный конец документа"},  // the XML reader's own text, in Russian
    {"<Report><Page name=\"P\">\n<PageHeader name=\"H\" height=\"nan\"/><Summary name=\"S\"/></Page></Report>",
     "строка 2: неверное число \"nan\" в атрибуте height (от 0 до 10000)"},
    {"<Report><Page name=\"P\"><MasterData name=\"M\" height=\"inf\"/></Page></Report>", "неверное число \"inf\""},
    {"<Report><Page name=\"P\"><MasterData name=\"M\" height=\"-inf\"/></Page></Report>", "неверное число \"-inf\""},
    {"<!DOCTYPE Report [<!ENTITY e \"x\">]>\n<Report><Page name=\"P\"/></Report>", "шаблон с DTD не читается"},
    {"<Report><Page name=\"P\" columns=\"1e10\"/></Report>", "неверное число \"1e10\" в атрибуте columns"},
    {"<Report><Page name=\"P\"><MasterData name=\"M\"><Text name=\"t\" size=\"1e308\"/></MasterData></Page></Report>",
     "неверное число \"1e308\" в атрибуте size"},
  };
  for (const auto& c : cases) {
    TfrxReport rep;
    // The second argument is the name the message quotes; the text itself comes from memory and no
    // file is read.
    const QString err = ErrorOf([&] { rep.LoadFromText(QString::fromUtf8(c.Xml), QStringLiteral("Bad.fr3")); });
    EXPECT_TRUE(err.startsWith(QStringLiteral("Ошибка в шаблоне отчета Bad.fr3"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.Expected))) << c.Xml << " -> " << err.toStdString();
    // A failed load must leave no half-built pages behind, even when the error comes late in the
    // text, after a page and its bands were opened.
    EXPECT_TRUE(rep.Pages().empty());
  }
}

TEST(RepTemplateTest, DeepExpressionsAreRefusedAndLongChainsWork) {
  // Text is a QString because the long runs of brackets are built at run time. An empty Expected
  // means the template must load.
  struct TCase { QString Text; const char* Expected; };
  // Brackets, unary minuses and arguments of SUM all count as nesting. The last case, 199 brackets
  // around a number, is just inside the limit and must still be accepted.
  const TCase cases[] = {
    {"[" + QString(3639, u'(') + "1" + QString(3639, u')') + "]", "вложенность глубже 200 уровней (объект t)"},
    {"[" + QString(20000, u'-') + "1]", "вложенность глубже 200 уровней (объект t)"},
    {"[SUM(" + QString(300, u'(') + "1" + QString(300, u')') + ", M)]", "вложенность глубже 200 уровней (объект t)"},
    {"[" + QString(199, u'(') + "1" + QString(199, u')') + "]", ""},
  };
  for (const auto& c : cases) {
    TfrxReport rep;
    const QString err = ErrorOf([&] {
      rep.LoadFromText(TestTemplate("<Page name=\"P\"><MasterData name=\"M\"><Text name=\"t\">" + c.Text +
                                    "</Text></MasterData></Page>"), QStringLiteral("Deep.fr3"));
    });
    // The first character of Expected decides: it is the terminating zero for an empty string,
    // which selects the branch that demands no error.
    if (*c.Expected) EXPECT_TRUE(err.endsWith(QString::fromUtf8(c.Expected))) << err.left(300).toStdString();
    else EXPECT_EQ(err, QString());
    // The message must stay short although the template text runs to thousands of characters, so
    // it cannot quote the whole expression.
    EXPECT_LT(err.size(), 300);
  }
  // A long chain of operators parses, evaluates and frees without deep recursion.
  QString sum = QStringLiteral("1");
  // The text starts with one "1" and gets 99,999 more, so the chain adds 100,000 ones.
  for (int i = 1; i < 100000; ++i) sum += QStringLiteral("+1");
  TfrxReport rep;
  // One text holds two expressions with a literal bar between them. The second puts a unary minus
  // over the bracketed chain, so the long chain is also evaluated below another operator.
  rep.LoadFromText(TestTemplate("<Page name=\"P\"><ReportTitle name=\"R\"><Text name=\"t\">[" + sum + "]|[-(" + sum +
                                ")]</Text></ReportTitle></Page>"));
  // 100,000 numbers joined by 99,999 binary operators make 199,999 nodes, so a count that differs
  // shows a lost or doubled node.
  int nodes = 0;
  RepForEachNode(RepParseExpr(sum), [&](TRepExprNode&) { ++nodes; });
  EXPECT_EQ(nodes, 199999);
  // The title band has no data set, so it prints once and the result is one page with one text.
  rep.PrepareReport();
  EXPECT_EQ(PageTexts(rep), std::vector<QStringList>{{QStringLiteral("100000|-100000")}});
}

TEST(RepTemplateTest, MissingFileGivesEmptyReportOrTheCallersError) {
  QTemporaryDir dir;
  TfrxReport rep;
  EXPECT_FALSE(rep.LoadFromFile(dir.filePath(QStringLiteral("Nope.fr3"))));
  EXPECT_TRUE(rep.Pages().empty());
  // Preparing a report without pages is allowed and gives no prepared pages; it does not raise an
  // error.
  rep.PrepareReport();
  EXPECT_TRUE(rep.PreparedPages().empty());
  EXPECT_EQ(ErrorOf([&] { rep.LoadFromFile(dir.filePath(QStringLiteral("Nope.fr3")), true); }),
            QStringLiteral("Файл отчета: %1 не найден").arg(dir.filePath(QStringLiteral("Nope.fr3"))));
}

TEST(RepTemplateTest, UnknownNamesStopPreparationWithTheName) {
  // The rows and the link come before the reports that use them: AddDataSet receives a bare
  // pointer, so the link must outlive the report.
  TTestRows rows({"A"}, {{1}});
  TfrxDBDataset link(QStringLiteral("L"));
  link.SetRowSource(&rows);
  struct TCase { const char* Text; const char* Expected; };
  // One case for each kind of name: a field, a data set, a variable, a system value ending in "#",
  // and the band given as second argument of SUM. The messages are compared whole, with the
  // object's name in brackets at the end.
  const TCase cases[] = {
    {"[L.\"NOFIELD\"]", "Поле \"NOFIELD\" не найдено в наборе данных \"L\" (объект t)"},
    {"[X.\"A\"]", "Набор данных \"X\" не найден (объект t)"},
    {"[Nobody]", "Неизвестная переменная \"Nobody\" (объект t)"},
    {"[Foo#]", "Неизвестное системное значение \"Foo#\" (объект t)"},
    {"[SUM(L.\"A\", NoBand)]", "Полоса \"NoBand\" не найдена (объект t)"},
  };
  for (const auto& c : cases) {
    TfrxReport rep;
    // The expression is escaped because it becomes the content of an XML element; the reader turns
    // the quotes back before the expression is parsed.
    rep.LoadFromText(TestTemplate(QStringLiteral(
        "<Page name=\"P\"><MasterData name=\"M\" dataSet=\"L\"><Text name=\"t\">%1</Text></MasterData></Page>")
        .arg(QString::fromUtf8(c.Text).toHtmlEscaped())));
    rep.AddDataSet(&link);
    EXPECT_EQ(ErrorOf([&] { rep.PrepareReport(); }), QString::fromUtf8(c.Expected)) << c.Text;
    // After the failed preparation the rows stand at record 0, so an unknown name leaves the data
    // where it was.
    EXPECT_EQ(rows.RecNo(), 0);
  }
  TfrxReport rep;
  rep.LoadFromText(TestTemplate(R"(<Page name="P"><MasterData name="M" dataSet="Missing"/></Page>)"));
  EXPECT_EQ(ErrorOf([&] { rep.PrepareReport(); }), QStringLiteral("Набор данных \"Missing\" полосы M не найден"));
  // Title A names B as its child and B names A, a ring that would have no end if the bands were
  // followed one after another.
  rep.LoadFromText(TestTemplate(R"(<Page name="P"><ReportTitle name="A" child="B"/><Child name="B" child="A"/></Page>)"));
  EXPECT_TRUE(ErrorOf([&] { rep.PrepareReport(); }).contains(QStringLiteral("ссылаются друг на друга")));
}

// Form 12 binds nineteen links: the limit is 32.
TEST(RepTemplateTest, AtMostMaxDataLinks) {
  constexpr int max = TfrxReport::kMaxDataSets;
  // Checked when compiling, so a change of the constant stops the build until this test is looked
  // at again.
  static_assert(max == 32);
  TfrxReport rep;
  std::vector<std::unique_ptr<TfrxDBDataset>> links;
  // The loop runs up to and including max, which makes 33 links: 32 to fill the report and one to
  // be refused. The vector owns them; the report gets plain pointers.
  for (int i = 0; i <= max; ++i) links.push_back(std::make_unique<TfrxDBDataset>(QStringLiteral("L%1").arg(i)));
  for (int i = 0; i < max; ++i) rep.AddDataSet(links[size_t(i)].get());
  EXPECT_FALSE(ErrorOf([&] { rep.AddDataSet(links[size_t(max)].get()); }).isEmpty());
  EXPECT_EQ(rep.DataSets().size(), size_t(max));
  // The links keep the order in which they were added, so index 3 is the fourth one.
  EXPECT_EQ(rep.DataSets()[3]->UserName(), QStringLiteral("L3"));
}

// Every template of the Report folder and its ChldRep folder: in a data band
// where a text grows, every framed cell follows the band (stretch "band" or
// "both"), so a wrapping row leaves no frame shorter than its neighbours.
TEST(RepTemplateTest, FramedCellsOfAGrowingRowFollowTheBand) {
  // The environment variable must point to the source tree. Unset, it gives "/Report", and the
  // file count in ForEachDataCell fails the test.
  const QString dir = qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report");
  QStringList shortFrames;
  ForEachDataCell(dir, [&](const QString& file, const TfrxBand& band, const TfrxView& cell) {
    // Lines, cells without a frame and cells that already follow the band cannot leave a short
    // frame, so they are passed over.
    if (cell.Kind() == TfrxViewKind::Line || !cell.Frame.Any() || cell.StretchToBand) return;
    for (const auto& other : band.Objects())
      if (other.get() != &cell && other->StretchToFit) {
        // One growing neighbour is enough to report the cell, and the break keeps it from being
        // listed again for the next. The cell itself is left out of the search, since its own
        // frame grows with it.
        shortFrames << QStringLiteral("%1 %2 %3 (beside %4)").arg(file, band.Name(), cell.Name(), other->Name());
        break;
      }
  });
  EXPECT_TRUE(shortFrames.isEmpty()) << shortFrames.size() << " cells:\n" << shortFrames.join('\n').toStdString();
}

// The registry prints R11 and R12: every money cell holds 999 999 999.99 at
// the floor size, every count cell a six-digit count, and the column
// headers above them break only between words.
TEST(RepTemplateTest, RegistryColumnsHoldTheirWidestFigures) {
  const QString dir = qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/");
  for (const QString& name : {QStringLiteral("ReestrR11.fr3"), QStringLiteral("ReestrR12.fr3")}) {
    SCOPED_TRACE(name.toStdString());
    TfrxReport rep;
    ASSERT_NO_THROW(rep.LoadFromFile(dir + name, true));
    const TfrxBand* data = rep.FindBand(QStringLiteral("MasterData"));
    const TfrxBand* header = rep.FindBand(QStringLiteral("ColumnHeader"));
    ASSERT_TRUE(data && header);
    int money = 0;
    for (const auto& cell : data->Objects()) {
      // Right alignment is what marks a cell as a figure here; other cells are not measured.
      if (cell->HAlign != TRepHAlign::Right) continue;
      const bool isMoney = cell->Name().contains(QStringLiteral("_SM")) || cell->Name().contains(QStringLiteral("PRICE"));
      money += isMoney;
      const QString wide = isMoney ? QStringLiteral("999 999 999.99") : QStringLiteral("999 999");
      // Unfit says that the text does not go into the rectangle even after the font was reduced.
      EXPECT_FALSE(RepFitFont(wide, cell->Font, cell->Rect, cell->WordWrap).Unfit) << cell->Name().toStdString();
      // The header above the cell has its width.
      bool headed = false;
      // Cells have no link to their headers, so a header is matched by its left edge and width,
      // with 0.01 of slack for rounding.
      for (const auto& h : header->Objects())
        if (qAbs(h->Rect.left() - cell->Rect.left()) < 0.01 && qAbs(h->Rect.width() - cell->Rect.width()) < 0.01) {
          headed = true;
          QStringList words;
          // The header is laid out with wrapping on, and the words are collected again from the
          // resulting lines. A word cut in two would come back as two pieces, and the list would
          // differ from the words of the literal.
          for (const TRepLine& l : RepLayoutText(h->Parts().front().Literal, h->Font, h->Rect.width(), true))
            for (const TRepRun& r : l.Runs) words << r.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
          EXPECT_EQ(words, h->Parts().front().Literal.split(QLatin1Char(' '), Qt::SkipEmptyParts)) << h->Name().toStdString();
          EXPECT_LE(RepLinesHeight(RepLayoutText(h->Parts().front().Literal, h->Font, h->Rect.width(), true)), h->Rect.height());
        }
      // Without this a cell whose header has moved or changed width would skip the checks above
      // unnoticed.
      EXPECT_TRUE(headed) << cell->Name().toStdString();
    }
    // Makes sure the name test for money still finds cells; with none found, the figures of that
    // width would go unmeasured.
    EXPECT_GE(money, 6);
  }
}

// Every money cell of a data band (a field of a sum "_SM", "SM_" or a price
// "PRICE", alone or within SUM(); a count "CNT_…_SM" is no money) holds
// 999 999 999.99 at the floor size; every name cell (a field of SURNAME,
// PRS_DESCR or _NAME but a short name _NAME_SH, or a cell the program
// fills, named "mem_" and such a field) shows a 38-letter surname whole: it grows with its text or holds it.
TEST(RepTemplateTest, EveryMoneyAndNameCellHoldsAWideValue) {
  const QString dir = qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report");
  const QString surname = QStringLiteral("Римского-Корсакова-Константинопольская");
  // The exclusion of _NAME_SH belongs to the _NAME branch alone: a field with SURNAME or PRS_DESCR
  // in it counts as a name whatever else it contains.
  const auto isName = [](const QString& field) {
    return field.contains(QStringLiteral("SURNAME")) || field.contains(QStringLiteral("PRS_DESCR")) ||
           (field.contains(QStringLiteral("_NAME")) && !field.contains(QStringLiteral("_NAME_SH")));
  };
  QStringList cut, unfit;
  int moneyCells = 0, filledCells = 0;
  ForEachDataCell(dir, [&](const QString& file, const TfrxBand& band, const TfrxView& cell) {
    if (cell.Kind() != TfrxViewKind::Text) return;
    bool names = false, money = false, empty = true;
    for (const TRepTextPart& part : cell.Parts()) {
      // Stays true while no part has an expression or literal text, so a cell without parts also
      // counts as empty.
      empty = empty && !part.Expr && part.Literal.isEmpty();
      // The walk visits the nested nodes too, which is how a field inside SUM() is found. It is
      // also called for literal parts, whose Expr is null.
      RepForEachNode(part.Expr, [&](TRepExprNode& n) {
        if (n.Kind != TRepExprNode::ekField) return;
        names = names || isName(n.Field);
        money = money || (!n.Field.startsWith(QStringLiteral("CNT_")) &&
                          (n.Field.contains(QStringLiteral("_SM")) || n.Field.startsWith(QStringLiteral("SM_")) ||
                           n.Field.contains(QStringLiteral("PRICE"))));
      });
    }
    // A cell the program fills by its name.
    if (empty && cell.Name().startsWith(QStringLiteral("mem_")) && isName(cell.Name().mid(4))) {
      // The prefix "mem_" is cut off before the name test, so the rest of the cell's name is
      // judged like a field name.
      names = true;
      ++filledCells;
    }
    if (money) {
      ++moneyCells;
      if (RepFitFont(QStringLiteral("999 999 999.99"), cell.Font, cell.Rect, cell.WordWrap).Unfit)
        unfit << QStringLiteral("%1 %2 %3").arg(file, band.Name(), cell.Name());
    }
    // A cell passes when it grows with its text or does not wrap; otherwise the wrapped surname
    // must fit the height, with 0.01 allowed for rounding.
    if (names && !cell.StretchToFit && cell.WordWrap &&
        RepLinesHeight(RepLayoutText(surname, cell.Font, cell.Rect.width(), true)) > cell.Rect.height() + 0.01)
      cut << QStringLiteral("%1 %2 %3").arg(file, band.Name(), cell.Name());
  });
  // These two counts show that the name rules above matched something, since empty lists of
  // offenders alone would prove little.
  EXPECT_GT(moneyCells, 100);
  EXPECT_GT(filledCells, 0);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.size() << " money cells:\n" << unfit.join('\n').toStdString();
  EXPECT_TRUE(cut.isEmpty()) << cut.size() << " name cells:\n" << cut.join('\n').toStdString();
}

