// The edge cases of the registry XML pair: each a small block fixture, the
// options of the run and what the written pair must show.
#include "RegistryFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using TCheck = std::function<void(const TWrittenPair& pair)>;

// Rows is a function so that the rows are built when the case runs. Options is a finished value,
// which is why some entries define a lambda and call it at once. Check gets a pair that was
// written without error.
struct TEdgeCase {
  const char* Name;
  TWriteOptions Options;
  std::function<TRows()> Rows;
  TCheck Check;
};

// Everything but the kind keeps the defaults of TWriteOptions.
TWriteOptions Kind(int kind) {
  TWriteOptions o;
  o.Kind = kind;
  return o;
}

// Joins the parts in the order given and changes nothing in them, so the caller picks different
// IDCASE values where the cases are to be separate.
TRows Cases(std::initializer_list<TRows> parts) {
  TRows out;
  for (const TRows& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A small case of kind 0 whose S row gets the values given.
std::function<TRows()> SmallWith(QVariantMap s) {
  // The map is captured by value because the returned function runs long after the call that made
  // it. Row 1 is the S row; a key it already has is overwritten and a new one is added.
  return [s] {
    TRows rows = SmallCase(1, QStringLiteral("ПЕТРОВ"), QStringLiteral("A"));
    for (auto it = s.begin(); it != s.end(); ++it) rows[1][it.key()] = it.value();
    return rows;
  };
}

// Looks at the H file only and compares the whole list, so number and order of the nodes count as
// well. The XPath is kept as a pointer and must be a string literal; the expected texts are
// copied.
TCheck ExpectTexts(const char* xpath, QStringList expected) {
  return [xpath, expected](const TWrittenPair& p) { EXPECT_EQ(p.H->Texts(xpath), expected) << xpath; };
}

// The small case has one SL, so the count is 1 or 0. The entries that use it mark out the rule:
// DS1 in C, in D00 to D09, or D70 together with a DS2 item such as C80 or C97, but not C81, lets
// DN through; D10 and J06 do not.
TCheck DnWritten(bool written) {
  return [written](const TWrittenPair& p) { EXPECT_EQ(p.H->Count("//SL/DN"), written ? 1 : 0); };
}

// Stands before the table because objects of one source file are initialized in order, and the
// table's entries copy it while they are built.
const QStringList None;

const TEdgeCase EdgeCases[] = {
    {"version 6.0 for kind 0", Kind(0), FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("/ZL_LIST/ZGLV/VERSION"), QStringList{"6.0"});
       EXPECT_EQ(p.L->Texts("/PERS_LIST/ZGLV/VERSION"), QStringList{"6.0"});
     }},
    {"version 6.0 for kind 4", Kind(4), FullCase, ExpectTexts("/ZL_LIST/ZGLV/VERSION", {"6.0"})},
    {"version 6.0 for kind 5", Kind(5), FullCase, ExpectTexts("/ZL_LIST/ZGLV/VERSION", {"6.0"})},
    {"version 5.0 for kind 8", Kind(8), FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("/ZL_LIST/ZGLV/VERSION"), QStringList{"5.0"});
       EXPECT_EQ(p.L->Texts("/PERS_LIST/ZGLV/VERSION"), QStringList{"5.0"});
     }},
    {"version 5.0 and no kind elements for kind -1", Kind(-1), FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("/ZL_LIST/ZGLV/VERSION"), QStringList{"5.0"});
       for (const char* x : {"//NOVOR", "//Z_SL/USL_OK", "//DS2", "//ONK_SL", "//KSG_KPG", "//COMENTSL", "//NAPR"})
         EXPECT_EQ(p.H->Count(x), 0) << x;
       // The services themselves are still written for this kind, so the zeros above do not come
       // from an empty document.
       EXPECT_EQ(p.H->Count("//USL"), 2);
     }},
    {"two closed cases of one person: one PERS, one ID_PAC", Kind(0),
     [] { return Cases({SmallCase(1, "ПЕТРОВ", "A"), SmallCase(2, "ПЕТРОВ", "B")}); },
     [](const TWrittenPair& p) {
       // The two cases differ in ID_PAC but describe the same person, and the identifier met first
       // is kept for both. Every PACIENT must refer to it, or it would point to a PERS that does
       // not exist.
       EXPECT_EQ(p.L->Texts("//PERS/ID_PAC"), QStringList{"A"});
       EXPECT_EQ(p.H->Texts("//PACIENT/ID_PAC"), (QStringList{"A", "A"}));
     }},
    {"a person's PERS follows the order of first cases", Kind(0),
     [] { return Cases({SmallCase(1, "ПЕТРОВ", "A"), SmallCase(2, "СИДОРОВ", "B"), SmallCase(3, "ПЕТРОВ", "C")}); },
     [](const TWrittenPair& p) {
       EXPECT_EQ(p.L->Texts("//PERS/FAM"), (QStringList{"ПЕТРОВ", "СИДОРОВ"}));
       // The third case returns to the first person, so its own C is replaced by A and no third
       // PERS appears.
       EXPECT_EQ(p.H->Texts("//PACIENT/ID_PAC"), (QStringList{"A", "B", "A"}));
     }},
    {"generated identifiers keep every child under its parent", [] { TWriteOptions o = Kind(5); o.GenGuids = true; return o; }(),
     [] {
       TRows rows = FullCase();
       // The second SL and its service are added after all other rows, so a child can find its
       // parent only by SL_ID and not by its position.
       QVariantMap s2 = rows[1];
       s2["SL_ID"] = "SL-2";
       QVariantMap u2 = rows[2];
       u2["SL_ID"] = "SL-2";
       u2["IDSERV"] = "U-9";
       u2["CODE_USL"] = "X9";
       rows.push_back(s2);
       rows.push_back(u2);
       return rows;
     },
     [](const TWrittenPair& p) {
       const QStringList ids = p.H->Texts("//SL/SL_ID") + p.H->Texts("//USL/IDSERV") + p.L->Texts("//PERS/ID_PAC");
       // Two SL_ID, three IDSERV and one ID_PAC make six; the set below then shows that no two of
       // them are equal.
       ASSERT_EQ(ids.size(), 6);
       for (const QString& id : ids) EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch()) << id.toStdString();
       EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 6);
       // The services are told apart by CODE_USL here, because the IDSERV of the input has been
       // replaced by a generated one.
       EXPECT_EQ(p.H->Texts("//SL[1]/USL/CODE_USL"), (QStringList{"B01.001", "st19.001"}));
       EXPECT_EQ(p.H->Texts("//SL[2]/USL/CODE_USL"), QStringList{"X9"});
       EXPECT_EQ(p.H->Count("//SL[1]/NAPR"), 1);
       EXPECT_EQ(p.H->Count("//SL[2]/NAPR"), 0);
       EXPECT_EQ(p.H->Count("//SL[1]/ONK_SL/ONK_USL/LEK_PR/INJ"), 1);
       // The second SL has no child rows beyond its service, so a treatment found here would have
       // been attached to the wrong parent.
       EXPECT_EQ(p.H->Count("//SL[2]/ONK_SL/ONK_USL"), 0);
     }},
    {"generated identifiers keep the medical devices under their service", [] { TWriteOptions o = Kind(0); o.GenGuids = true; return o; }(),
     FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("//USL[CODE_USL='st19.001']/MED_DEV/NUMBER_SER"), QStringList{"SN-1/2"});
       EXPECT_EQ(p.H->Count("//USL[CODE_USL='B01.001']/MED_DEV"), 0);
     }},
    {"Z_SL/SUMV is the sum of SUM_M", Kind(0),
     [] {
       TRows rows = SmallCase(1, "ПЕТРОВ", "A");
       QVariantMap s2 = rows[1];
       s2["SL_ID"] = "SL-1b";
       // The first S row brings 100.25, and 100.25 + 50.5 gives the expected 150.75.
       s2["SUM_M"] = 50.5;
       rows.push_back(s2);
       return rows;
     },
     ExpectTexts("//Z_SL/SUMV", {"150.75"})},
    {"SUMMAV of one half", [] { TWriteOptions o; o.Total = 0.5; return o; }(), FullCase, ExpectTexts("//SCHET/SUMMAV", {".50"})},
    {"SUMMAV of zero", [] { TWriteOptions o; o.Total = 0; return o; }(), FullCase, ExpectTexts("//SCHET/SUMMAV", {".00"})},
    {"OS_SLUCH of two numbers", Kind(0), FullCase, ExpectTexts("//Z_SL/OS_SLUCH", {"1", "2"})},
    {"DS2 with empty items", Kind(0), FullCase, ExpectTexts("//SL/DS2", {"J45.0"})},
    {"VNOV_M 0 gives nothing", Kind(0), [] { TRows r = FullCase(); r[0]["VNOV_M"] = "0"; return r; },
     ExpectTexts("//VNOV_M", None)},
    {"VNOV_M of two weights", Kind(0), [] { TRows r = FullCase(); r[0]["VNOV_M"] = "1500, 1600"; return r; },
     ExpectTexts("//VNOV_M", {"1500", "1600"})},
    {"P_CEL 1.3 and null DN give an empty DN", Kind(0), SmallWith({{"P_CEL", "1.3"}}), [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("//SL/DN"), QStringList{""});
       // An XPath query cannot tell <DN/> from <DN></DN>, so the short form is looked for in the
       // bytes.
       EXPECT_TRUE(p.BytesH.contains("<DN/>"));
     }},
    {"DN for C", Kind(0), SmallWith({{"DS1", "C50.1"}, {"DN", 1}}), DnWritten(true)},
    {"DN for D00", Kind(0), SmallWith({{"DS1", "D00.1"}, {"DN", 1}}), DnWritten(true)},
    {"DN for D09", Kind(0), SmallWith({{"DS1", "D09.7"}, {"DN", 1}}), DnWritten(true)},
    {"no DN for D10", Kind(0), SmallWith({{"DS1", "D10.0"}, {"DN", 1}}), DnWritten(false)},
    {"DN for D70 with C80 in DS2", Kind(0), SmallWith({{"DS1", "D70"}, {"DS2", "J45.0, C80.0"}, {"DN", 1}}), DnWritten(true)},
    {"DN for D70 with C97 in DS2", Kind(0), SmallWith({{"DS1", "D70"}, {"DS2", "C97"}, {"DN", 1}}), DnWritten(true)},
    {"no DN for D70 with C81 in DS2", Kind(0), SmallWith({{"DS1", "D70"}, {"DS2", "C81.0"}, {"DN", 1}}), DnWritten(false)},
    {"no DN for J06 without 1.3", Kind(0), SmallWith({{"DN", 1}}), DnWritten(false)},
    {"KOL_UET 0.005 gives no yet and no COMENTU", Kind(0), FullCase, [](const TWrittenPair& p) {
       // Without a value to put into the JSON the element is left out altogether, not written as
       // an empty object.
       EXPECT_EQ(p.H->Count("//USL[IDSERV='U-2']/COMENTU"), 0);
       EXPECT_EQ(p.H->Texts("//USL[IDSERV='U-1']/COMENTU"),
                 QStringList{R"({"yet":2.35,"toothNumberCode":11,"npl_koef":0.8,"biopsy":1})"});
     }},
    {"U rows in REC_NMB order", Kind(0), FullCase, ExpectTexts("//USL/IDSERV", {"U-2", "U-1"})},
    {"a D row without REGNUM has no LEK_DOSE", Kind(0), FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Count("//SL/LEK_PR"), 2);
       // The predicate keeps only the LEK_PR that has a LEK_DOSE, which is one of the two counted
       // above.
       EXPECT_EQ(p.H->Texts("//SL/LEK_PR[LEK_DOSE]/DATA_INJ"), QStringList{"2024-03-02"});
     }},
    {"STAD of kind 8 with DS1_T 3 is left out", Kind(8), [] { TRows r = FullCase(); r[1]["DS1_T"] = 3; return r; },
     ExpectTexts("//ONK_SL/STAD", None)},
    {"STAD of kind 5 with DS1_T 3 is written", Kind(5), [] { TRows r = FullCase(); r[1]["DS1_T"] = 3; return r; },
     ExpectTexts("//ONK_SL/STAD", {"5"})},
    {"two Z rows of one IDCASE give two consecutive ZAP", Kind(0),
     [] {
       TRows rows = SmallCase(1, "ПЕТРОВ", "A");
       QVariantMap s2 = rows[1];
       s2["SL_ID"] = "SL-1b";
       // Appending an element of the vector to the vector itself is allowed: push_back copes with
       // the reallocation.
       rows.push_back(rows[0]);
       rows.push_back(s2);
       return Cases({rows, SmallCase(2, "СИДОРОВ", "B")});
     },
     [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("//ZAP/N_ZAP"), (QStringList{"1", "2", "3"}));
       // N_ZAP counts the Z rows as they are written, while IDCASE is taken from the input and
       // repeats.
       EXPECT_EQ(p.H->Texts("//ZAP/Z_SL/IDCASE"), (QStringList{"1", "1", "2"}));
       EXPECT_EQ(p.H->Texts("//ZAP[1]/Z_SL/SL/SL_ID"), (QStringList{"SL-1", "SL-1b"}));
       // Both ZAP get both SL, because S rows are matched by IDCASE and not by the Z row they
       // follow.
       EXPECT_EQ(p.H->Texts("//ZAP[2]/Z_SL/SL/SL_ID"), (QStringList{"SL-1", "SL-1b"}));
       EXPECT_EQ(p.H->Texts("//ZGLV/SD_Z"), QStringList{"3"});
     }},
    {"ENP for VPOLIS 3, NPOLIS otherwise", Kind(0),
     [] {
       TRows rows = Cases({SmallCase(1, "ПЕТРОВ", "A"), SmallCase(2, "СИДОРОВ", "B")});
       // A small case has three rows, so row 3 is the Z row of the second case. The first keeps
       // the policy type that leads to ENP.
       rows[3]["VPOLIS"] = 1;
       return rows;
     },
     [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Count("//ZAP[1]/PACIENT/ENP"), 1);
       EXPECT_EQ(p.H->Count("//ZAP[2]/PACIENT/ENP"), 0);
       EXPECT_EQ(p.H->Count("//ZAP[2]/PACIENT/NPOLIS"), 1);
     }},
    {"a decimal below one is not empty", Kind(0),
     [] {
       TRows r = FullCase();
       // Row 4 is the service U-2. A test for emptiness that cut the number to an integer would
       // take 0.5 for 0 and drop it.
       r[4]["TARIF"] = 0.5;
       r[4]["NPL"] = 2;
       r[4]["NPL_CF"] = 0.45;
       return r;
     },
     [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("//USL[IDSERV='U-2']/TARIF"), QStringList{"0.50"});
       // 0.45 is rounded to one decimal, away from zero, and gives 0.5.
       EXPECT_EQ(p.H->Texts("//USL[IDSERV='U-2']/COMENTU"), QStringList{R"({"npl_koef":0.5})"});
     }},
    {"zero-as-empty leaves out a zero", [] { TWriteOptions o; o.ZeroAsEmpty = true; return o; }(),
     [] { TRows r = FullCase(); r[0]["VNOV_D"] = 0; r[0]["MSE"] = 0; r[1]["C_ZAB"] = 0; return r; },
     [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Count("//VNOV_D"), 0);
       EXPECT_EQ(p.H->Count("//MSE"), 0);
       EXPECT_EQ(p.H->Count("//C_ZAB"), 0);
     }},
    {"without zero-as-empty a zero is written", Kind(0),
     [] { TRows r = FullCase(); r[0]["VNOV_D"] = 0; r[0]["MSE"] = 0; return r; },
     [](const TWrittenPair& p) {
       // The same zeros as in the case before, now with the option off, so only the option decides
       // whether they are written.
       EXPECT_EQ(p.H->Texts("//VNOV_D"), QStringList{"0"});
       EXPECT_EQ(p.H->Texts("//MSE"), QStringList{"0"});
     }},
    {"JSON escapes non-ASCII and the slash", Kind(4),
     [] { TRows r = FullCase(); r[2]["OPERCDSET"] = "A16/09, И1"; return r; },
     [](const TWrittenPair& p) {
       const QStringList c = p.H->Texts("//USL[IDSERV='U-1']/COMENTU");
       // Must stop the check when the list is empty, since its first item is read next.
       ASSERT_EQ(c.size(), 1);
       EXPECT_EQ(c[0], QString::fromLatin1(R"({"npl_koef":0.75,"vid_vme":["A16\/09","\u04181"],"biopsy":1})"));
       const auto j = nlohmann::json::parse(c[0].toStdString());
       EXPECT_EQ(j["vid_vme"][0], "A16/09");
       EXPECT_EQ(j["vid_vme"][1], "И1");  // UTF-8 D0 98: 0x98 is no Windows-1251 character
     }},
    {"a character Windows-1251 lacks and markup characters", Kind(0),
     [] { TRows r = FullCase(); r[0]["FAM"] = "ΩМЕГА"; r[0]["DOCORG"] = "ОВД <Центр> & К"; return r; },
     [](const TWrittenPair& p) {
       // The parser resolves the references, so the texts come back exactly as they were given;
       // the bytes below show how they were stored.
       EXPECT_EQ(p.L->Texts("//PERS/FAM"), QStringList{"ΩМЕГА"});
       EXPECT_EQ(p.L->Texts("//PERS/DOCORG"), QStringList{"ОВД <Центр> & К"});
       // Ω is U+03A9, decimal 937, so a character without a place in the code page survives as a
       // numeric reference.
       EXPECT_TRUE(p.BytesL.contains("&#937;")) << p.BytesL.toStdString();
       EXPECT_TRUE(p.BytesL.contains("&lt;") && p.BytesL.contains("&amp;"));
     }},
    {"COMENTSL and COMENTP", Kind(0), FullCase, [](const TWrittenPair& p) {
       EXPECT_EQ(p.H->Texts("//COMENTSL"), QStringList{R"({"os_sluch":[3,4],"telemed":1})"});
       EXPECT_EQ(p.L->Texts("//COMENTP"), QStringList{R"({"CN":"643"})"});
     }},
};

}  // namespace

TEST(DMXMLCases, EdgeCasesOfThePair) {
  for (const TEdgeCase& c : EdgeCases) {
    // Adds the name of the case to every failure reported inside the loop, including those from
    // its Check.
    SCOPED_TRACE(c.Name);
    const auto pair = WritePair(c.Rows(), c.Options);
    // A pair that failed has no documents to query. The ASSERT leaves the whole test, so the cases
    // after this one are not run.
    ASSERT_TRUE(pair->Ok) << pair->Error.toStdString();
    c.Check(*pair);
    // Every case must also stay valid by the XSD of its own kind, so input added to the table has
    // to give a complete document and not just the nodes its Check looks at.
    EXPECT_EQ(pair->H->Validate(HXsd(c.Options.Kind)), QString());
    EXPECT_EQ(pair->L->Validate("PERS_LIST.xsd"), QString());
    EXPECT_EQ(BadJson(*pair->H), QStringList());
  }
}

TEST(DMXMLCases, RecordTotalIsTheNumberOfClosedCases) {
  TRows rows = SmallCase(1, "ПЕТРОВ", "A");
  // Repeats the Z row of case 1, which makes three Z rows for two values of IDCASE.
  rows.push_back(rows[0]);
  rows = Cases({rows, SmallCase(2, "СИДОРОВ", "B")});
  TDtMdXML xml;
  const auto pair = WritePair(xml, rows, TWriteOptions());
  ASSERT_TRUE(pair->Ok) << pair->Error.toStdString();
  EXPECT_EQ(xml.RecTotal(), 2);
  // The current record counts the ZAP written, so with a repeated Z row it ends above the total of
  // 2.
  EXPECT_EQ(xml.CurRecord(), 3);
}

TEST(DMXMLCases, DecimalPatternsRoundHalfAwayFromZero) {
  // 1.005 and 9.995 lie slightly below their decimal spelling as doubles, yet must give 1.01 and
  // 10.00, so plain binary rounding is not enough. 70.25 gives 70.3, where rounding to even would
  // give 70.2. Without Lead the zero before the point is dropped, and -0.001 loses its sign when
  // it rounds to zero.
  const struct { double Value; int Decimals; bool Lead; const char* Text; } cases[] = {
      {1234.5, 2, true, "1234.50"}, {0.5, 2, true, "0.50"},  {0.5, 2, false, ".50"},  {0, 2, false, ".00"},
      {2.345, 2, true, "2.35"},     {2.5, 0, true, "3"},     {-2.345, 2, true, "-2.35"}, {70.25, 1, true, "70.3"},
      {1.005, 2, true, "1.01"},     {9.995, 2, true, "10.00"}, {10.123456, 6, true, "10.123456"},
      {1.1, 5, true, "1.10000"},    {-0.001, 2, true, "0.00"}, {123456789.125, 2, true, "123456789.13"}};
  for (const auto& c : cases)
    EXPECT_EQ(TDtMdXML::FormatDecimal(c.Value, c.Decimals, c.Lead), QString::fromLatin1(c.Text)) << c.Value;
}

TEST(DMXMLCases, SplitTextAndTheOncologyTest) {
  // An empty text has no items at all, not one empty item.
  EXPECT_EQ(TDtMdXML::SplitText(QString(), QLatin1Char(',')), QStringList());
  EXPECT_EQ(TDtMdXML::SplitText(QStringLiteral("a"), QLatin1Char(',')), QStringList{"a"});
  // Items are trimmed, and the comma at the end gives a last empty item, so callers have to expect
  // empty items.
  EXPECT_EQ(TDtMdXML::SplitText(QStringLiteral(" a , b,"), QLatin1Char(',')), (QStringList{"a", "b", ""}));
  EXPECT_TRUE(TDtMdXML::IsOncoDiagnosis(QStringLiteral("c18.0"), QString()));
  // C9 has only one digit and does not count as a code of the range, so D70 is refused here.
  EXPECT_FALSE(TDtMdXML::IsOncoDiagnosis(QStringLiteral("D70"), QStringLiteral("J45, C9")));
  // The matching item comes second and after a blank, so all items of DS2 have to be looked at,
  // each without its blanks.
  EXPECT_TRUE(TDtMdXML::IsOncoDiagnosis(QStringLiteral("D70.1"), QStringLiteral("J45, C00.1")));
}
