// The registry XML writer: its input layout, the written pair (golden files,
// the XSDs, the text layout), its failures, loading a block DBF, the account
// items, the report values and the datasets the registry window fills.
#include "RegistryFixture.h"

#include "DMFileDBF.h"
#include "DbfTable.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

// Each entry is a field name, a blank and the type code that TypeCode builds, and entries are
// joined by a comma and a blank, the exact separator the layout test splits on. Some entries run
// across two literals, such as "IM_P " and "C40", so the blank that ends a literal counts: without
// it the entry would read IM_PC40. A field added to the writer's layout needs its entry here at
// the same position, and the count of 189 in the test changed with it.
const char* const RecordLayout =
    "BLOCK_CD C1, CODE_MO C6, FAM C40, IM C40, OT C40, W S, DR D, DOST C48, TEL C10, FAM_P C40, IM_P "
    "C40, OT_P C40, W_P S, DR_P D, DOST_P C48, MR C100, DOCTYPE C2, DOCSER C10, DOCNUM C20, DOCDATE D, "
    "DOCORG C192, SNILS C14, OKATOG C11, OKATOP C11, CN C3, PR_NOV S, ID_PAC C36, VPOLIS S, SPOLIS C10, "
    "NPOLIS C20, ST_OKATO C5, SMO C5, SMO_OGRN C15, SMO_OK C5, SMO_NAM C100, INV S, MSE S, NOVOR C9, "
    "VNOV_D S, SOC C3, NEXT_D S, MO_PR C6, VZ C2, IDCASE I, USL_OK S, VIDPOM S, FOR_POM S, NPR_MO C6, "
    "NPR_DATE D, NPR_NUM C100, DATE_1 DT, DATE_2 DT, VNOV_M C32, RSLT S, ISHOD S, VBR S, P_OTK S, RSLT_D "
    "S, OS_SLUCH C24, VB_P S, IDSP S, SUMV N2, SL_ID C36, VID_HMP C12, METOD_HMP C20, LPU_1 C17, PODR "
    "C12, PROFIL S, PROFIL_K S, DET S, TAL_D D, TAL_NUM C20, TAL_P D, P_CEL C3, MOP C3, NHISTORY C50, "
    "P_PER S, KD S, DS0 C10, DS1 C10, DS1_PR S, DS2 C100, DS3 C100, C_ZAB S, DS_ONK S, PR_D_N S, DS2_N "
    "C120, DN S, CODE_MES1 C20, CODE_MES2 C20, ONK_SL S, REAB S, PRVS S, IDDOKT C25, ED_COL N2, TARIF "
    "N2, SUM_M N2, TELEMED S, UET_CF N2, IDSERV C36, VID_VME C15, DATE_IN DT, DATE_OUT DT, CODE_USL C20, "
    "KOL_USL N2, KOL_UET N2, NPL S, NPL_CF N2, MR_USL_N C64, TOOTHNMB S, BIOPSY S, N_KSG C20, VER_KSG S, "
    "KSG_PG S, KOEF_Z N5, KOEF_UP N5, BZTSZ N2, KOEF_D N5, KOEF_U N5, CRIT C254, SL_K S, IT_SL N5, "
    "SL_KOEF C48, PR_PR C2, KOEF_PR N5, NAZ_R S, NAZ_SP S, NAZ_IDDOKT S, NAZ_V S, NAZ_PMP S, NAZ_PK S, "
    "NAPR_DATE D, NAPR_NUM C100, NAPR_MO C6, NAPR_V S, NAPR_USL C15, DS1_T S, STAD S, ONK_T S, ONK_N S, "
    "ONK_M S, MTSTZ S, SOD N2, K_FR S, WEI N1, HEI S, BSA N2, B_DIAG C254, B_PROT C254, CONS C254, "
    "ONKUSL_ID S, USL_TIP S, HIR_TIP S, LEK_TIP_L S, LEK_TIP_V S, LUCH_TIP S, PPTR S, REGNUM C6, "
    "REGNUM_DOP C25, CODE_SH C10, DATE_INJ D, KV_INJ F, KIZ_INJ F, S_INJ N2, SV_INJ N2, SIZ_INJ N2, "
    "RED_INJ S, YEAR S, MONTH S, NSCHET C15, DSCHET D, PLAT C5, DISP C3, DATA_INJ DT, COD_MARK C100, "
    "ED_IZM C3, DOSE_INJ F, METHOD_INJ C3, COL_INJ S, DATE_MED DT, CODEMEDDEV I, NUMBER_SER C100, "
    "PRSCSDTBEG D, ADRES C154, KP S, KD_Z S, OS_T002 C32, OPERCDSET C254, REC_NMB I";

// Gives the code of a field as RecordLayout spells it. The size is part of the code for text and
// BCD only: a string of size 40 is C40, a BCD field of size 2 is N2. A type not listed gives "?",
// which matches no entry of the layout, so the comparison fails and shows the field's name.
QString TypeCode(const TField* f) {
  switch (f->DataType()) {
    case ftString: return QStringLiteral("C%1").arg(f->Size());
    case ftSmallint: return QStringLiteral("S");
    case ftInteger: return QStringLiteral("I");
    case ftBCD: return QStringLiteral("N%1").arg(f->Size());
    case ftFloat: return QStringLiteral("F");
    case ftDate: return QStringLiteral("D");
    case ftDateTime: return QStringLiteral("DT");
    default: return QStringLiteral("?");
  }
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the file to exist has to check for emptiness itself.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QDir sorts by name unless told otherwise, so the result can be compared with a fixed list.
// Subfolders are not listed.
QStringList FilesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files); }

// Writes a document's text changed by one replacement and validates it.
QString ValidateChanged(const QByteArray& bytes, const QByteArray& from, const QByteArray& to, const char* xsd) {
  // The replacement touches every occurrence of the pattern, and a pattern that is not found
  // leaves the text as it was. The unchanged text is valid, so a test that expects an error then
  // fails instead of passing on a stale pattern.
  QByteArray changed = bytes;
  changed.replace(from, to);
  QTemporaryDir dir;
  const QString path = dir.filePath("X.XML");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(changed);
  // The close flushes the buffered bytes to disk; the parser opens the file by its path and could
  // otherwise read it short.
  f.close();
  return TXmlDoc(path).Validate(xsd);
}

}  // namespace

TEST(DMXML, CreateRecDataSetGivesThe189FieldsInOrder) {
  TDtMdXML xml;
  TClientDataSet ds;
  ASSERT_TRUE(xml.CreateRecDataSet(&ds));
  EXPECT_TRUE(ds.Active());
  EXPECT_FALSE(ds.LogChanges());
  QStringList actual;
  // Name and type go into one string, so a single list comparison covers names, types, sizes and
  // order, and a difference shows which field is concerned.
  for (int i = 0; i < ds.FieldCount(); ++i) actual << ds.Field(i)->FieldName() + QLatin1Char(' ') + TypeCode(ds.Field(i));
  const QStringList expected = QString::fromLatin1(RecordLayout).split(QStringLiteral(", "));
  // Checks the expected list itself, so that a separator lost while editing RecordLayout is told
  // apart from a change in the writer.
  ASSERT_EQ(expected.size(), 189);
  EXPECT_EQ(actual, expected);
  // A second call starts again from the given dataset's definitions.
  ASSERT_TRUE(xml.CreateRecDataSet(&ds));
  // If the second call added to the fields already defined instead of starting again, the count
  // would be 378.
  EXPECT_EQ(ds.FieldCount(), 189);
}

// ------------------------------------------------------------- golden pairs

class DMXMLGolden : public ::testing::TestWithParam<int> {};

// Runs once for each kind of the instantiation below. The bytes are compared first and the parsed
// documents after, so a golden file that was regenerated with a mistake can still be caught by the
// schema and JSON checks.
TEST_P(DMXMLGolden, FullCaseIsWrittenAsExpected) {
  const int kind = GetParam();
  TWriteOptions options;
  options.Kind = kind;
  const auto pair = WritePair(FullCase(), options);
  ASSERT_TRUE(pair->Ok) << pair->Error.toStdString();
  // Kind -1 becomes "m1" in the name of its golden files, H_kindm1.XML and L_kindm1.XML; the other
  // kinds use their number.
  const QString tag = kind < 0 ? QStringLiteral("m1") : QString::number(kind);
  QByteArray expectedH = ReadFile(GoldenDir() + QStringLiteral("/H_kind%1.XML").arg(tag));
  const QByteArray expectedL = ReadFile(GoldenDir() + QStringLiteral("/L_kind%1.XML").arg(tag));
  // ReadFile turns a missing golden file into an empty array; stopping here reports that directly
  // rather than as a difference over the whole document.
  ASSERT_FALSE(expectedH.isEmpty());
  // The H file carries the day it was written, so its golden file holds the mark @TODAY@ where
  // that date belongs. The L golden file is compared without any replacement.
  expectedH.replace("@TODAY@", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
  // Compared as std::string because googletest prints those as text, with the differing lines,
  // when they are not equal.
  EXPECT_EQ(pair->BytesH.toStdString(), expectedH.toStdString());
  EXPECT_EQ(pair->BytesL.toStdString(), expectedL.toStdString());
  // Both parse as Windows-1251, validate, and their comments are JSON.
  ASSERT_NE(pair->H->Doc, nullptr);
  // The checks on Doc are ASSERTs so that a document that did not parse ends the test before it is
  // validated and queried.
  ASSERT_NE(pair->L->Doc, nullptr);
  EXPECT_EQ(pair->H->Validate(HXsd(kind)), QString());
  EXPECT_EQ(pair->L->Validate("PERS_LIST.xsd"), QString());
  EXPECT_EQ(BadJson(*pair->H), QStringList());
  EXPECT_EQ(BadJson(*pair->L), QStringList());
  EXPECT_EQ(pair->L->Texts("/PERS_LIST/PERS/FAM"), QStringList{QStringLiteral("ИВАНОВ")});
}

// A kind added here needs its two golden files and an XSD that HXsd returns for it.
INSTANTIATE_TEST_SUITE_P(Kinds, DMXMLGolden, ::testing::Values(0, 4, 5, 8, -1));

TEST(DMXML, TextLayoutIsWindows1251WithCrLfAndTwoBlanksALevel) {
  const auto pair = WritePair(FullCase(), TWriteOptions());
  ASSERT_TRUE(pair->Ok) << pair->Error.toStdString();
  for (const QByteArray* bytes : {&pair->BytesH, &pair->BytesL}) {
    EXPECT_TRUE(bytes->startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>\r\n"));
    // Each CR LF pair also holds one LF, so equal counts mean that no line feed stands without its
    // carriage return.
    EXPECT_EQ(bytes->count("\n"), bytes->count("\r\n"));
    EXPECT_FALSE(bytes->contains("\xD0\x98"));  // no UTF-8: И is one byte
  }
  // FAM lies two levels below the root, inside PERS, hence four blanks. The surname is spelled as
  // bytes because the source text is UTF-8 while the file has one byte for each letter.
  EXPECT_TRUE(pair->BytesL.contains("    <FAM>\xC8\xC2\xC0\xCD\xCE\xC2</FAM>\r\n"));  // ИВАНОВ in Windows-1251
  EXPECT_TRUE(pair->BytesH.contains("  <ZGLV>\r\n    <VERSION>6.0</VERSION>\r\n"));
  EXPECT_TRUE(pair->BytesH.contains("<PR_PR>1</PR_PR>"));
  // The sequence would appear in <X></X>, and also where two closing tags follow each other on one
  // line, so this covers the line breaks between closing tags too.
  EXPECT_FALSE(pair->BytesH.contains("></"));  // empty values are written <X/>
}

TEST(DMXML, XsdRejectsAnElementOutOfOrderOrTooLong) {
  const auto pair = WritePair(FullCase(), TWriteOptions());
  ASSERT_TRUE(pair->Ok) << pair->Error.toStdString();
  // The unchanged document must pass first; otherwise the rejections below would prove nothing
  // about the change each of them makes.
  EXPECT_EQ(pair->H->Validate("ZL_LIST_0.xsd"), QString());
  // The schema of another kind refuses it (kind 4 has no USL_OK, kind 5 no ENP).
  for (const char* other : {"ZL_LIST_4.xsd", "ZL_LIST_5.xsd", "ZL_LIST_8.xsd", "ZL_LIST_none.xsd"})
    EXPECT_NE(pair->H->Validate(other), QString()) << other;
  // IDSP after SUMV instead of before it.
  EXPECT_NE(ValidateChanged(pair->BytesH, "<IDSP>33</IDSP>\r\n      <SUMV>25000.50</SUMV>",
                            "<SUMV>25000.50</SUMV>\r\n      <IDSP>33</IDSP>", "ZL_LIST_0.xsd"),
            QString());
  // A policy number of 21 characters.
  EXPECT_NE(ValidateChanged(pair->BytesH, "<ENP>2550000000000001</ENP>", "<ENP>255000000000000100000</ENP>",
                            "ZL_LIST_0.xsd"),
            QString());
  // A surname of 41 characters in the L file, and a PERS without W.
  EXPECT_NE(ValidateChanged(pair->BytesL, "<FAM>\xC8\xC2\xC0\xCD\xCE\xC2</FAM>",
                            "<FAM>" + QByteArray(41, 'A') + "</FAM>", "PERS_LIST.xsd"),
            QString());
  // Taking out the element leaves its blanks and line end behind. Whitespace between elements does
  // not matter to the schema here, so the error comes from the missing W.
  EXPECT_NE(ValidateChanged(pair->BytesL, "<W>1</W>", "", "PERS_LIST.xsd"), QString());
}

// ------------------------------------------------------------- failures

TEST(DMXML, FailuresLeaveNoFile) {
  // Expected is the whole error text, including the "RecNmb=" prefix with the number of the case
  // being written: 0 when none was reached, 1 when the first one failed.
  struct TCase {
    const char* Name;
    int Kind;
    TRows Rows;
    QString Expected;
  };
  TRows noZ = FullCase();
  // The first row is the only Z row, so the other rows remain but there is no closed case to write
  // and the input counts as empty.
  noZ.erase(noZ.begin());
  TRows badOs = FullCase();
  // Row 1 is the S row. The first item, 3, is a good number, so the error has to come from
  // checking each item of the list and must name the item 'x', not the whole value.
  badOs[1]["OS_T002"] = "3, x";
  TRows badDate = FullCase();
  // The first date is valid and the second has month 13, so the message must quote only the second
  // date, without the "/2" that follows it.
  badDate[1]["B_DIAG"] = "15.02.2024/1, 32.13.2024/2";
  const TCase cases[] = {
      {"no Z row", 0, noZ, QStringLiteral("RecNmb=0, Пустой файл!")},
      {"OS_T002 item not a number", 0, badOs, QStringLiteral("RecNmb=1, Поле 'OS_T002': 'x' не является целым числом")},
      {"unreadable date of a composite", 5, badDate,
       QStringLiteral("RecNmb=1, Поле 'B_DIAG': '32.13.2024' не является правильной датой")},
  };
  for (const TCase& c : cases) {
    TWriteOptions options;
    options.Kind = c.Kind;
    const auto pair = WritePair(c.Rows, options);
    EXPECT_FALSE(pair->Ok) << c.Name;
    EXPECT_EQ(pair->Error, c.Expected) << c.Name;
    // The folder must be empty: neither half of the pair nor any working file may remain after a
    // failure.
    EXPECT_EQ(FilesIn(pair->Dir), QStringList()) << c.Name;
  }
}

TEST(DMXML, CancelAfterTheThirdZapLeavesNoFile) {
  TRows rows;
  // Five cases with different surnames and identifiers, so the cancel at the third falls well
  // before the end.
  for (int i = 1; i <= 5; ++i)
    for (const QVariantMap& r : SmallCase(i, QStringLiteral("ФАМ%1").arg(i), QStringLiteral("P%1").arg(i))) rows.push_back(r);
  TDtMdXML xml;
  // An interval of 0 makes the timer fire whenever events are processed. The writer therefore has
  // to process events during its run for the cancel to arrive at all.
  QTimer timer;  // the caller's cancel button, reached through the event loop
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (xml.CurRecord() >= 3) xml.SetRunFlag(false);
  });
  timer.start(0);
  // The overload that takes the writer is needed here, because the timer's function must read and
  // stop the same object that does the writing.
  const auto pair = WritePair(xml, rows, TWriteOptions());
  EXPECT_FALSE(pair->Ok);
  EXPECT_EQ(pair->Error, QStringLiteral("RecNmb=3, Процесс прерван пользователем!"));
  // Exactly 3 means that the cancel took effect while the third case was current. If events were
  // handled less often, the number could already be 4 or 5.
  EXPECT_EQ(xml.CurRecord(), 3);
  EXPECT_EQ(xml.RecTotal(), 5);
  EXPECT_EQ(FilesIn(pair->Dir), QStringList());
}

namespace {

// A copy of ds without the field skip, and with the field asText as a text field.
void CopyChanged(TClientDataSet& ds, TClientDataSet& out, const QString& skip, const QString& asText) {
  // The definitions are copied in their order before the dataset is created, since CreateDataSet
  // builds the fields from them. An empty skip or asText matches no field name, which is how a
  // caller leaves that change out.
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField* f = ds.Field(i);
    if (f->FieldName() == skip) continue;
    // A text field can hold what a date or number field could not, such as 31.02.2024, so the bad
    // value reaches the writer's own check.
    if (f->FieldName() == asText) out.FieldDefs.Add(f->FieldName(), ftString, 20);
    else out.FieldDefs.Add(f->FieldName(), f->DataType(), f->Size());
  }
  out.CreateDataSet();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    out.Append();
    // Values are fetched by name because a skipped field moves all the later ones by one position.
    for (int i = 0; i < out.FieldCount(); ++i) out.Field(i)->SetValue(ds.FieldValue(out.Field(i)->FieldName()));
    out.Post();
  }
}

}  // namespace

TEST(DMXML, BadInputIsNamedAndAnOlderPairStaysWhole) {
  QTemporaryDir dir;
  const QString h = dir.filePath("H1.XML"), l = dir.filePath("L1.XML");
  TDtMdXML xml;
  TClientDataSet ds;
  // Filled once and kept unchanged; every case below works on its own altered copy.
  FillRecDataSet(xml, ds, FullCase());
  // WriteXmlFiles is called directly here, so the test raises the run flag itself; a lowered flag
  // is the signal to stop.
  xml.SetRunFlag(true);
  ASSERT_TRUE(xml.WriteXmlFiles(&ds, h, l, 1, QDate(2024, 4, 1))) << xml.LastError().toStdString();
  // The bytes of the good pair, read before any failing run, are what each failure must leave in
  // place.
  const QByteArray oldH = ReadFile(h), oldL = ReadFile(l);
  // Skip names a field to leave out and AsText one to turn into text; Value is then put into that
  // text field of the S row. A null Value means that no row is edited, as for the missing
  // NHISTORY.
  const struct { const char* Skip; const char* AsText; const char* Value; const char* Error; } cases[] = {
      {"NHISTORY", "", nullptr, "RecNmb=1, Набор данных: поле 'NHISTORY' не найдено"},
      {"", "DATE_1", "31.02.2024", "RecNmb=1, Поле 'DATE_1': '31.02.2024' не является правильной датой"},
      {"", "SUM_M", "1,5", "RecNmb=1, Поле 'SUM_M': '1,5' не является числом"},
  };
  for (const auto& c : cases) {
    TClientDataSet changed;
    CopyChanged(ds, changed, QString::fromLatin1(c.Skip), QString::fromLatin1(c.AsText));
    if (c.Value) {
      changed.First();
      changed.Next();  // the S row
      changed.Edit();
      changed.FieldByName(QString::fromLatin1(c.AsText))->SetAsString(QString::fromUtf8(c.Value));
      changed.Post();
    }
    // The same two paths are used as for the good pair, so a writer that opened its targets before
    // the data proved readable would destroy the older files.
    EXPECT_FALSE(xml.WriteXmlFiles(&changed, h, l, 1, QDate(2024, 4, 1)));
    EXPECT_EQ(xml.LastError(), QString::fromUtf8(c.Error));
    EXPECT_EQ(ReadFile(h), oldH);
    EXPECT_EQ(ReadFile(l), oldL);
    // Two names and no more: a working file left beside the pair would show up here. The list
    // stands in parentheses because the macro would otherwise split it at the comma.
    EXPECT_EQ(FilesIn(dir), (QStringList{QStringLiteral("H1.XML"), QStringLiteral("L1.XML")}));
  }
}

// ------------------------------------------------------------- loading a block DBF

namespace {

// The full case as a DBF holds it: the file keeps two decimals of KOL_UET.
TRows FullCaseOfFile() {
  TRows rows = FullCase();
  // Row 4 is the service U-2, whose KOL_UET of 0.005 does not fit two decimals. It is emptied for
  // the file and for the pair written from memory alike, so that the two can be equal.
  rows[4]["KOL_UET"] = QVariant();
  return rows;
}

// A layout-A block DBF of the full case.
QString WriteBlockDbf(const QTemporaryDir& dir, const QString& name) {
  TDtMdFileDBF dbf;
  // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_TRUE(dbf.CreateBlockDbf(dir.path(), name));
  const QString path = dir.filePath(name + QStringLiteral(".DBF"));
  TDbfTable t;
  t.Open(path);
  AppendBlockRows(t, FullCaseOfFile());
  // The appended rows must be saved before the path is handed out, as the tests open the file
  // again through another table object.
  t.Save();
  return path;
}

}  // namespace

TEST(DMXML, LoadBlockDbfReadsALayoutAFileAndItsPairEqualsTheMemoryOne) {
  QTemporaryDir dir;
  const QString path = WriteBlockDbf(dir, QStringLiteral("R0001"));
  TDtMdXML xml;
  xml.SetRunFlag(true);
  TClientDataSet* ds = xml.LoadBlockDbf(path);
  ASSERT_NE(ds, nullptr);
  // The result is the writer's own member, so the caller must not delete it, and the next load or
  // account query on the same writer replaces its contents.
  EXPECT_EQ(ds, xml.clDSResult);
  // After a load the total counts rows; after writing a pair it counts closed cases.
  EXPECT_EQ(xml.RecTotal(), int(FullCase().size()));
  EXPECT_EQ(ds->RecordCount(), int(FullCase().size()));
  EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("FAM;IM;OT;W;DR;VPOLIS;SPOLIS;NPOLIS;SMO;DATE_1"));
  EXPECT_EQ(TDtMdXML::CountCases(ds), 1);
  // More than one row carries a SUMV, so the sum is 26000.49 and not the 25000.5 passed below as
  // the account total.
  EXPECT_DOUBLE_EQ(TDtMdXML::SumField(ds, QStringLiteral("SUMV")), 999.99 + 25000.5);
  // Written from the file, the pair is the one written from memory.
  const QString h = dir.filePath("HM.XML"), l = dir.filePath("LM.XML");
  ASSERT_TRUE(xml.WriteXmlFiles(ds, h, l, 25000.5, QDate(2024, 4, 1))) << xml.LastError().toStdString();
  // Writing must leave the order of the loaded dataset as the load set it, since the same dataset
  // stays in use afterwards.
  EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("FAM;IM;OT;W;DR;VPOLIS;SPOLIS;NPOLIS;SMO;DATE_1"));
  const auto memory = WritePair(FullCaseOfFile(), TWriteOptions());
  ASSERT_TRUE(memory->Ok);
  QByteArray fromFile = ReadFile(h);
  // FILENAME is the name of the H file without its extension, so it differs between the two runs.
  // It is brought to the name the fixture uses before the bytes are compared.
  fromFile.replace("<FILENAME>HM</FILENAME>", "<FILENAME>HM250101S25016_24031</FILENAME>");
  EXPECT_EQ(fromFile.toStdString(), memory->BytesH.toStdString());
}

TEST(DMXML, LoadBlockDbfRefusesAWrongCodePageAndGivesNoneWithoutTheRunFlag) {
  QTemporaryDir dir;
  const QString path = WriteBlockDbf(dir, QStringLiteral("R0002"));
  TDtMdXML xml;
  xml.SetRunFlag(false);
  // The file is still good at this point, so the null comes from the lowered flag alone. Stopping
  // that way is not an error and leaves LastError empty.
  EXPECT_EQ(xml.LoadBlockDbf(path), nullptr);
  EXPECT_EQ(xml.LastError(), QString());
  // Overwrites only the language mark of the file, with 201 in place of the 38 that the message
  // names; the rows stay as they were.
  DbfWriteLdid(path, 0xC9);
  xml.SetRunFlag(true);
  // Caught by hand rather than with EXPECT_THROW, because the text of the exception is checked as
  // well.
  try {
    xml.LoadBlockDbf(path);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM"));
  }
  // The same text must be kept in LastError, for callers that look there after the exception has
  // been handled.
  EXPECT_EQ(xml.LastError(), QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM"));
  QFile damaged(dir.filePath("BAD.DBF"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a table");
  damaged.close();
  EXPECT_THROW(xml.LoadBlockDbf(damaged.fileName()), Exception);
  EXPECT_FALSE(xml.LastError().isEmpty());
}

TEST(DMXML, OpenDbfTableMsgShowsTheErrorAndGivesNone) {
  QTemporaryDir dir;
  const QString path = WriteBlockDbf(dir, QStringLiteral("R0003"));
  TDtMdXML xml;
  MsgRecorder boxes;
  TDbfTable* t = xml.OpenDbfTableMsg(path);
  // The table is a member of the writer too; a later call opens another file in the same object.
  ASSERT_EQ(t, &xml.tblDBF);
  EXPECT_EQ(t->RecordCount(), int(FullCase().size()));
  EXPECT_TRUE(boxes.Boxes().empty());
  const QString missing = dir.filePath("NONE.DBF");
  EXPECT_EQ(xml.OpenDbfTableMsg(missing), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("NONE.DBF"))) << boxes.Last().toStdString();
  EXPECT_EQ(xml.tblDBF.RecordCount(), 0);  // the former table was closed
  // The variant without Msg throws for the same missing file instead of showing a box and
  // returning null.
  EXPECT_THROW(xml.OpenDbfTable(missing), Exception);
}

// ------------------------------------------------------------- account items and report values

TEST(DMXML, AccountItemsGroupByCodeAndTariff) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ACC.DBF");
  TDbfTable t;
  t.Create(path, BlockDbfFields());
  // The rows stand out of order on purpose, with one pair that shares code and tariff, one code
  // with two tariffs, a tariff of zero and a null tariff.
  const struct { const char* Code; QVariant Tarif; double EdCol, Sumv; } rows[] = {
      {"B02", 100.0, 1, 100}, {"B01", 50.0, 2, 100}, {"B01", 50.0, 1, 50}, {"B01", 70.0, 1, 70},
      {"B03", 0.0, 1, 30}, {"B04", QVariant(), 1, 40}};
  for (const auto& r : rows) {
    const int rec = t.Append();
    t.SetValue(rec, t.FieldIndex("CODE_USL"), QString::fromLatin1(r.Code));
    t.SetValue(rec, t.FieldIndex("TARIF"), r.Tarif);
    t.SetValue(rec, t.FieldIndex("ED_COL"), r.EdCol);
    t.SetValue(rec, t.FieldIndex("SUMV"), r.Sumv);
  }
  // The account query gets a path, not this table, so the rows have to be on disk first.
  t.Save();
  TDtMdXML xml;
  TClientDataSet* ds = xml.GetAccItmDataSet(path);
  ASSERT_EQ(ds, xml.clDSResult);
  EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("CODE_USL;TARIF"));
  QStringList got;
  for (ds->First(); !ds->Eof(); ds->Next())
    got << QStringLiteral("%1 %2 %3 %4 %5").arg(ds->FieldByName("CODE_USL")->AsString(),
                                                  ds->FieldByName("TARIF")->AsString(),
                                                  ds->FieldByName("S_ED_COL")->AsString(),
                                                  ds->FieldByName("S_SUMV")->AsString(),
                                                  ds->FieldByName("QTTY")->AsString());
  // B01 at 50 joins two rows: units 2 + 1 = 3, sums 100 + 50 = 150, and QTTY agrees with 150 / 50
  // = 3. B01 at 70 stays a group of its own. With a tariff of zero or null there is nothing to
  // divide by and QTTY is empty, hence the blank at the end of the last two lines; the null tariff
  // also leaves two blanks after B04.
  EXPECT_EQ(got, (QStringList{"B01 50 3 150 3", "B01 70 1 70 1", "B02 100 1 100 1", "B03 0 1 30 ", "B04  1 40 "}));
  QVariant v;
  xml.frxReport.OnGetValue(QStringLiteral("FileNameDBF"), v);
  EXPECT_EQ(v.toString(), path);
}

TEST(DMXML, AccountItemsFollowALoadOnTheSameWriter) {
  QTemporaryDir dir;
  const QString path = WriteBlockDbf(dir, QStringLiteral("R0004"));
  TDtMdXML xml;
  xml.SetRunFlag(true);
  // The load leaves clDSResult with the block layout, its rows and its index, all of which the
  // account query has to replace.
  ASSERT_NE(xml.LoadBlockDbf(path), nullptr);
  TClientDataSet* ds = xml.GetAccItmDataSet(path);
  EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("CODE_USL;TARIF"));
  // A writer that loaded nothing before gives the count to compare with, so rows left over from
  // the load would show.
  TDtMdXML fresh;
  EXPECT_EQ(ds->RecordCount(), fresh.GetAccItmDataSet(path)->RecordCount());
}

TEST(DMXML, NullRowHeightIsGivenInPixels) {
  TDtMdXML xml;
  xml.SetNullRowHeight(10);
  QVariant v;
  xml.frxReport.OnGetValue(QStringLiteral("NullRowHeight"), v);
  EXPECT_EQ(v.toString(), QStringLiteral("38"));
  QVariant other;
  xml.frxReport.OnGetValue(QStringLiteral("Другое"), other);
  // A name the report handler does not know leaves the value invalid, as it was passed in.
  EXPECT_FALSE(other.isValid());
}

// ------------------------------------------------------------- capitation and identification

TEST(DMXML, CapitationTableIsUniqueAsksBeforeDeletingAndSums) {
  TDtMdXML xml;
  TClientDataSet* p = xml.clDSPodush;
  // Appends a row, fills it and lets PostPodushRow post it, whose result is returned. TARIF and
  // SUMV get the same number.
  auto add = [&](const char* plat, const char* code, double sumv) {
    p->Append();
    p->FieldByName("PLAT")->SetAsString(QString::fromLatin1(plat));
    p->FieldByName("CODE_USL")->SetAsString(QString::fromLatin1(code));
    p->FieldByName("TARIF")->SetAsFloat(sumv);
    p->FieldByName("SUMV")->SetAsFloat(sumv);
    return xml.PostPodushRow();
  };
  // Has to exist before the duplicate is added, as it collects the error which that call reports.
  ErrorCatcher errors;
  EXPECT_TRUE(add("25016", "B01", 1000.5));
  EXPECT_TRUE(add("25016", "B02", 2000.25));
  EXPECT_FALSE(add("25016", "B01", 1));  // the key exists: reported, not posted
  EXPECT_EQ(errors.Messages.size(), 1);
  // The refused row must not stay in insert state; the table is back in browse with its two rows
  // and can take the next one.
  EXPECT_EQ(p->State(), dsBrowse);
  EXPECT_EQ(p->RecordCount(), 2);
  // 1000.5 + 2000.25 = 3000.75; the 1 of the refused row is not in it.
  EXPECT_DOUBLE_EQ(xml.SmDocPodush(), 3000.75);
  EXPECT_EQ(xml.SmDocPodushText(), QStringLiteral("3 000.75"));
  // The deletion below acts on the current row, so the cursor is set to B01 first, the row that
  // the question then names.
  p->First();
  EXPECT_EQ(p->FieldByName("SUMV")->DisplayText(), QStringLiteral("1000.50"));
  MsgRecorder boxes(false);
  EXPECT_FALSE(xml.DeletePodushRow());
  EXPECT_EQ(boxes.Last(), QStringLiteral("Удалить запись с Код СМО: 25016\rКод услуги: B01"));
  EXPECT_EQ(boxes.Boxes().back().Kind, TMsgKind::OkCancel);
  EXPECT_EQ(p->RecordCount(), 2);
  // The same question is now answered with yes; the count falls only after that answer.
  boxes.SetAnswer(true);
  EXPECT_TRUE(xml.DeletePodushRow());
  EXPECT_EQ(p->RecordCount(), 1);
}

TEST(DMXML, IdentificationQueryFiltersByErrorCodeAndLimitsTheAnswers) {
  TDtMdXML xml;
  TClientDataSet* q = xml.clDSPrsIdentQry;
  TClientDataSet* a = xml.clDSPrsIdentAnsw;
  // Before its create call the dataset has no fields, so the create calls must come before any row
  // is appended.
  EXPECT_EQ(q->FieldCount(), 0);
  ASSERT_EQ(xml.CreatePrsIdentQryDS(), q);
  EXPECT_EQ(q->FieldCount(), 19);
  ASSERT_EQ(xml.CreatePrsIdentAnswDS(), a);
  EXPECT_EQ(a->FieldCount(), 17);
  for (const auto& [id, errs] : {std::pair{"P1", "001,005"}, std::pair{"P2", "002"}}) {
    q->Append();
    q->FieldByName("ID_PAC")->SetAsString(QString::fromLatin1(id));
    q->FieldByName("ERR_CD_SET")->SetAsString(QString::fromLatin1(errs));
    q->Post();
  }
  for (const auto& [id, pol] : {std::pair{"P1", "111"}, std::pair{"P1", "112"}, std::pair{"P2", "221"}}) {
    a->Append();
    a->FieldByName("ID_PAC")->SetAsString(QString::fromLatin1(id));
    a->FieldByName("NPOLIS")->SetAsString(QString::fromLatin1(pol));
    a->Post();
  }
  EXPECT_EQ(q->RecordCount(), 2);
  // The filter looks for the code inside the comma-separated list: 005 is the second item of
  // "001,005", so P1 stays and P2 with "002" goes.
  xml.SetPrsIdentErrCd(QStringLiteral("005"));
  ASSERT_EQ(q->RecordCount(), 1);
  q->First();
  EXPECT_EQ(q->FieldByName("ID_PAC")->AsString(), QStringLiteral("P1"));
  // The answers follow the current row of the queries by ID_PAC, so of the three only the two of
  // P1 are seen.
  EXPECT_EQ(a->RecordCount(), 2);
  // Neither row has the code 000, yet both come back: this value switches the filter off.
  xml.SetPrsIdentErrCd(QStringLiteral("000"));
  EXPECT_EQ(q->RecordCount(), 2);
  // Moving the cursor to P2 is enough to change the answers shown; no further call is made.
  q->Last();
  EXPECT_EQ(a->RecordCount(), 1);
  EXPECT_EQ(a->FieldByName("NPOLIS")->AsString(), QStringLiteral("221"));
}
