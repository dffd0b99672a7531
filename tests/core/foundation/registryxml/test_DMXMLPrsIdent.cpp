// The reader of the fund's identification protocol: the two tables, the
// answer codes and their list, both date formats, the bad files, the code
// clearing, the filter and the answers of the current row. The query
// writer against its XSD, and a query answered and read back.
#include "DMXML.h"
#include "RegistryFixture.h"
#include "MsgRecorder.h"
#include "ObjPrsIdent.h"
#include "PrsIdentProtocol.h"
#include "VarUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
// Each test gets its own TDtMdXML, folder and pair of tables. Load fills the tables, Locate picks
// the patient, and the answer table then shows that patient's answers, so the helpers that read a
// value depend on the last Locate.
class PrsIdentReader : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against tables that
    // were not created.
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(Xml.CreatePrsIdentQryDS());
    ASSERT_TRUE(Xml.CreatePrsIdentAnswDS());
  }
  // The list is emptied before each load but the tables are not, so a second load in one test also
  // shows that the old rows are replaced. The file name is fixed because one of the expected
  // errors quotes it.
  bool Load(const QString& body, int fmt = 0, const QString& raw = QString()) {
    const QString path = Dir.filePath(QStringLiteral("SM720001T72_2301N_PROT.XML"));
    WriteProtocol(path, body, raw);
    Errs.clear();
    return Xml.LoadPrsIdentXml(path, Xml.clDSPrsIdentQry, Errs, fmt, Xml.clDSPrsIdentAnsw);
  }
  bool Locate(const char* id) { return Q()->Locate(QStringLiteral("ID_PAC"), QString::fromLatin1(id)); }
  // Leaves the query table on the patient it looked up, which later lines use. The check is an
  // EXPECT because gtest's fatal assertions need a function returning void.
  QString Codes(const char* id) {
    EXPECT_TRUE(Locate(id));
    return Q()->FieldByName(QStringLiteral("ERR_CD_SET"))->AsString();
  }
  TClientDataSet* Q() const { return Xml.clDSPrsIdentQry; }
  TClientDataSet* A() const { return Xml.clDSPrsIdentAnsw; }
  // Reads the current row of the answers, so the query table must be on the wanted patient first.
  QVariant AnswValue(const char* field) const { return A()->FieldByName(QLatin1String(field))->Value(); }

  QTemporaryDir Dir;
  TDtMdXML Xml;
  QStringList Errs;
  MsgRecorder Boxes;
};

// One date goes into both DR and DATA_USL, so a single bad value makes two wrong dates in the row.
QString Patient(const char* id, const QString& answers, const char* dr = "1980-03-15") {
  return Sm({{"ID_PAC", id}, {"FAM", "Иванова"}, {"IM", "Анна"}, {"DR", dr}, {"W", "2"}, {"DATA_USL", dr}},
            answers);
}
// The answer carries no patient code of its own. The ID_PAC found in the answer table comes from
// the SM around it.
QString Answer(const char* code, const char* rem, const char* dr = "1980-03-15") {
  return Sma({{"FAM", "Иванова"}, {"DR", dr}, {"EXTNR", "E1"}, {"CODEREM", code}, {"REM", rem}});
}
}  // namespace

TEST_F(PrsIdentReader, AnswerCodesGoIntoTheRowAndDistinctLinesIntoTheList) {
  // The four patients cover no answer at all (twice), only code 200, and a mix of codes with one
  // repeated under another text.
  ASSERT_TRUE(Load(Patient("1", {}) + Patient("2", {}) + Patient("3", Answer("200", "Ок") + Answer("200", "Ок")) +
                   Patient("4", Answer("202", "Полис другой") + Answer("203", "ФИО") + Answer("200", "Ок") +
                            Answer("202", "Полис закрыт"))))
      << Xml.LastError().toStdString();
  EXPECT_EQ(Q()->RecordCount(), 4);
  // A patient without any SMA gets 999, a code that does not stand in the file.
  EXPECT_EQ(Codes("1"), "999");
  EXPECT_EQ(Codes("2"), "999");
  // Code 200 is not entered in the set, so the field may be null or empty text. Both count as no
  // code.
  EXPECT_TRUE(Q()->FieldByName("ERR_CD_SET")->IsNull() || Codes("3").isEmpty());
  EXPECT_EQ(Codes("3"), "");
  // The answers 202, 203, 200, 202 give "202, 203": 200 is dropped and a repeated code is entered
  // once.
  EXPECT_EQ(Codes("4"), "202, 203");
  // The list is distinct by code and text together, so 202 appears twice with its two texts, while
  // 999 appears once for two patients. Lines keep the order in which they were first met.
  EXPECT_EQ(Errs, QStringList({"999, Не найден", "202, Полис другой", "203, ФИО", "202, Полис закрыт"}));
  // The answers of the current row only, in the file's order.
  ASSERT_TRUE(Locate("4"));
  // The answer table keeps what the code set leaves out: the 200 and the second 202 are still
  // there.
  ASSERT_EQ(A()->RecordCount(), 4);
  A()->First();
  EXPECT_EQ(AnswValue("CODEREM").toInt(), 202);
  EXPECT_EQ(AnswValue("ID_PAC").toString(), "4");
  A()->Last();
  EXPECT_EQ(AnswValue("REM").toString(), "Полис закрыт");
  // Moving the query table is enough to change the view of the answers; nothing else is called in
  // between.
  ASSERT_TRUE(Locate("1"));
  EXPECT_EQ(A()->RecordCount(), 0);
  EXPECT_TRUE(Boxes.Texts().isEmpty());
}

TEST_F(PrsIdentReader, BothDateFormatsReadAndABadDateIsNull) {
  struct Case {
    int Fmt;
    const char *Good, *Bad;
  };
  // Format 0 is year-month-day and format 1 is day.month.year. Each bad date is the good one of
  // the other format, so the reader must not fall back to the format it was not asked for.
  for (const Case& c : {Case{0, "1980-03-15", "15.03.1980"}, Case{1, "15.03.1980", "1980-03-15"}}) {
    SCOPED_TRACE(c.Fmt);
    // Load empties Errs but not the recorded boxes, and the second format would otherwise see the
    // messages of the first.
    Boxes.Clear();
    ASSERT_TRUE(Load(Patient("1", Answer("202", "Р", c.Good), c.Good) + Patient("2", Answer("202", "Р", c.Bad), c.Bad),
                     c.Fmt));
    ASSERT_TRUE(Locate("1"));
    EXPECT_EQ(Q()->FieldByName("DR")->AsDate(), QDate(1980, 3, 15));
    EXPECT_EQ(AnswValue("DR").toDate(), QDate(1980, 3, 15));
    // Null, never today's date: the window would copy it into the patient.
    ASSERT_TRUE(Locate("2"));
    EXPECT_TRUE(Q()->FieldByName("DR")->IsNull());
    EXPECT_TRUE(VarIsClear(AnswValue("DR")));
    // Two boxes come from the patient's birth and service dates. The answer of patient 2 has the
    // same bad DR and becomes null without a box.
    EXPECT_EQ(Boxes.Texts(),
              QStringList({QStringLiteral("Ошибка в дате рождения %1 для пациента: 2").arg(QLatin1String(c.Bad)),
                           QStringLiteral("Ошибка в дате оказания услуги %1 для пациента: 2").arg(QLatin1String(c.Bad))}));
    // The birth date message also goes into the list of codes, after the line of code 202.
    EXPECT_EQ(Errs.last(), QStringLiteral("Ошибка в дате рождения %1 для пациента: 2").arg(QLatin1String(c.Bad)));
  }
}

TEST_F(PrsIdentReader, ValuesAreCutToTheirFieldsAndTypesFollowTheTables) {
  // Sixty characters against a field of 40, used for both the patient and the answer.
  const QByteArray longName(60, 'F');
  ASSERT_TRUE(Load(Sm({{"ID_PAC", "7"}, {"FAM", longName.constData()}, {"IM", "И"}, {"DR", "1990-01-01"},
                       {"W", "1"}, {"DATA_USL", "2023-01-01"}, {"VPOLIS", "x"}, {"SMO", "7200512"}},
                      Sma({{"FAM", longName.constData()}, {"W", "12"}, {"VPOLIS", "3"}, {"DBEG", "2020-02-30"},
                           {"DEND", "2030-01-01"}, {"CODEREM", "202"}}))));
  ASSERT_TRUE(Locate("7"));
  EXPECT_EQ(Q()->FieldByName("FAM")->AsString().size(), 40);
  // The seven characters 7200512 keep their first five.
  EXPECT_EQ(Q()->FieldByName("SMO")->AsString(), "72005");
  EXPECT_EQ(Q()->FieldByName("W")->AsInteger(), 1);
  // A VPOLIS that is no number becomes null and the load still succeeds, unlike a CODEREM that is
  // no number, which refuses the file. An element that is absent, such as OT, is null as well.
  EXPECT_TRUE(Q()->FieldByName("VPOLIS")->IsNull());
  EXPECT_TRUE(Q()->FieldByName("OT")->IsNull());
  EXPECT_EQ(AnswValue("FAM").toString().size(), 40);
  // In the answers W is text one character wide, so "12" is cut to "1", while in the query table
  // it is a number.
  EXPECT_EQ(AnswValue("W").toString(), "1");
  EXPECT_EQ(AnswValue("VPOLIS").toInt(), 3);
  // The date has the right format, but February has no 30th day, so it reads as null.
  EXPECT_TRUE(VarIsClear(AnswValue("DBEG")));
  EXPECT_EQ(AnswValue("DEND").toDate(), QDate(2030, 1, 1));
  EXPECT_TRUE(VarIsClear(AnswValue("OT")));
}

TEST_F(PrsIdentReader, ABadFileLeavesBothTablesEmpty) {
  // A good file is loaded first, so that the bad ones have rows to clear away.
  ASSERT_TRUE(Load(Patient("1", Answer("202", "Р"))));
  // An empty Error means that some message must be given but its wording is not fixed here.
  struct Case {
    const char* What;
    QString Body, Raw, Error;
  };
  // In the first case patient 1 is valid and only patient 2 lacks the code. Still no row may
  // remain: a file is taken whole or not at all.
  const Case cases[] = {
      {"no CODEREM", Patient("1", Answer("202", "Р")) + Patient("2", Sma({{"FAM", "Петров"}})), {},
       "Неверный код ответа CODEREM '' для пациента: 2"},
      {"CODEREM not a number", Patient("2", Answer("2x2", "Р")), {}, "Неверный код ответа CODEREM '2x2' для пациента: 2"},
      {"not XML", {}, "это не XML", {}},
      {"not SM_LIST", {}, "<?xml version=\"1.0\"?><ZL_LIST><SM/></ZL_LIST>",
       "Файл SM720001T72_2301N_PROT.XML не является протоколом идентификации: нет корневого элемента SM_LIST"},
      {"a DTD", {}, "<?xml version=\"1.0\"?><!DOCTYPE SM_LIST [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><SM_LIST/>",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(Load(c.Body, 0, c.Raw));
    EXPECT_FALSE(Xml.LastError().isEmpty());
    if (!c.Error.isEmpty()) {
      EXPECT_EQ(Xml.LastError(), c.Error);
    }
    EXPECT_EQ(Q()->RecordCount(), 0);
    // The answers are limited to the current patient. The range is lifted so that the count covers
    // the whole table and leftover answers of another patient cannot hide.
    A()->CancelRange();
    EXPECT_EQ(A()->RecordCount(), 0);
    // The valid 202 of the first case must not reach the list either, or the window could offer a
    // code without rows.
    EXPECT_TRUE(Errs.isEmpty());
  }
}

TEST_F(PrsIdentReader, ClearingKeepsNotFoundAndTheFilterShowsTheRowsOfACode) {
  ASSERT_TRUE(Load(Patient("1", {}) + Patient("2", Answer("202", "А") + Answer("203", "Б")) +
                   Patient("3", Answer("206", "В")) + Patient("4", Answer("200", "Ок"))));
  ASSERT_TRUE(Locate("2"));
  // Clearing works on the current row, which is why each call follows a Locate. Here it empties
  // the set "202, 203".
  Xml.ClearPrsIdentErr();
  EXPECT_EQ(Codes("2"), "");
  ASSERT_TRUE(Locate("1"));
  Xml.ClearPrsIdentErr();
  EXPECT_EQ(Codes("1"), "999");
  // The current row is put on a patient that the filter for 206 hides. The table must then move to
  // patient 3, and the answers must follow it.
  ASSERT_TRUE(Locate("1"));
  Xml.SetPrsIdentErrCd("206");
  ASSERT_EQ(Q()->RecordCount(), 1);
  EXPECT_EQ(Q()->FieldByName("ID_PAC")->AsString(), "3");
  EXPECT_EQ(A()->RecordCount(), 1);
  EXPECT_EQ(AnswValue("REM").toString(), "В");
  // The code 000 stands for every row and takes the filter off.
  Xml.SetPrsIdentErrCd("000");
  EXPECT_EQ(Q()->RecordCount(), 4);
}

TEST_F(PrsIdentReader, ARowThatCannotBePostedIsReportedWithItsPatientAndSkipped) {
  // A second row of one patient breaks a unique key of the query table.
  Q()->IndexDefs.Add(QStringLiteral("UQ"), QStringLiteral("ID_PAC"), ixUnique);
  // The load still succeeds: a row that cannot be posted costs only that row, and reading goes on
  // to patient 2.
  ASSERT_TRUE(Load(Patient("1", Answer("202", "А")) + Patient("1", Answer("203", "Б")) + Patient("2", Answer("206", "В"))));
  EXPECT_EQ(Boxes.Texts(), QStringList{QStringLiteral("PrsId = 1, Нарушение уникальности ключа UQ (ID_PAC)")});
  // Three SM elements less the refused one leave 2 rows.
  EXPECT_EQ(Q()->RecordCount(), 2);
  // The first row of patient 1 stays with its 202. The refused row's 203 neither joins the set nor
  // enters the answer table, where the patient has one answer.
  EXPECT_EQ(Codes("1"), "202");
  EXPECT_EQ(A()->RecordCount(), 1);
  EXPECT_EQ(Codes("2"), "206");
  // The skipped row's code offers no filter.
  EXPECT_EQ(Errs, QStringList({"202, А", "206, В"}));
}

TEST(PrsIdentPolicy, ThePlaceholderOfAPatientWithoutPolicyIsTheMainRegionsInsurer000) {
  // The insurer code is the region followed by 000, so 72 gives 72000.
  const TPrsIdentPolicy p = PrsIdentNoPolicy(QStringLiteral("72"));
  EXPECT_EQ(p.VPolis, 1);
  EXPECT_EQ(p.SPolis, "0000");
  EXPECT_EQ(p.NPolis, "0000");
  EXPECT_EQ(p.Smo, "72000");
  // Blanks around the code are ignored. The region must match too: 72000 is no placeholder when
  // the main region is 66.
  EXPECT_TRUE(PrsIdentIsNoPolicySmo(QStringLiteral(" 66000 "), QStringLiteral("66")));
  EXPECT_FALSE(PrsIdentIsNoPolicySmo(QStringLiteral("72000"), QStringLiteral("66")));
}

// ---------------------------------------------------------------- the query writer

namespace {
// The persons of a query part, as the output module selects them.
struct TQryPerson {
  // The defaults are a complete person except for the policy series, so a test sets only what it
  // is about. An invalid QVariant stands for null and is distinct from an empty text.
  QVariant Cd = 1, Surname = "Иванова", Name = "Анна", Patronymic = "Петровна", Sex = "Ж";
  QVariant Birth = QDate(1980, 3, 15), DtUsl = QDate(2023, 1, 10);
  QVariant PlcyTp = 3, Ser = QVariant(), Nmb = "7250000000000001", InscCde = "72001", InscOgrn = "1027200000001";
  QVariant Okato = "71000", DocTp = 14, PaspSer = "71 01", PaspNmb = "123456", Snils = "123-456-789 01";
};

void FillQryPersons(TClientDataSet& ds, const std::vector<TQryPerson>& persons) {
  const std::pair<const char*, TFieldType> cols[] = {
      {"PRS_CD", ftInteger},       {"PRS_SURNAME", ftString},       {"PRS_NAME", ftString},
      {"PRS_PATRONYMIC", ftString}, {"PRS_SEX", ftString},          {"PRS_DT_BITH", ftDate},
      {"DT_USL", ftDate},          {"PLCYTP_ID", ftInteger},        {"PRSINS_POLICY_SER", ftString},
      {"PRSINS_POLICY_NMB", ftString}, {"INSC_CDE", ftString},      {"INSC_OGRN", ftString},
      {"RGN_OKATO", ftString},     {"DCMPRS_ID", ftInteger},        {"PRS_PASP_SER", ftString},
      {"PRS_PASP_NMB", ftString},  {"PRS_SNILS", ftString}};
  // Text columns are 60 wide, more than the 40 the format allows for FAM, so a surname of 41
  // characters reaches the writer uncut and the writer has to refuse it.
  for (const auto& [name, type] : cols) ds.FieldDefs.Add(QLatin1String(name), type, type == ftString ? 60 : 0);
  ds.CreateDataSet();
  for (const TQryPerson& p : persons) {
    ds.Append();
    // Matched to cols by position, 17 entries in each. A new column needs its value at the same
    // place here, or the values after it land in the wrong columns.
    const QVariant* values[] = {&p.Cd,    &p.Surname, &p.Name,     &p.Patronymic, &p.Sex,      &p.Birth,
                                &p.DtUsl, &p.PlcyTp,  &p.Ser,      &p.Nmb,        &p.InscCde,  &p.InscOgrn,
                                &p.Okato, &p.DocTp,   &p.PaspSer,  &p.PaspNmb,    &p.Snils};
    // An invalid value is stored as null, while "" is stored as text, so the tests can tell the
    // two kinds of missing value apart.
    for (size_t i = 0; i < std::size(cols); ++i)
      ds.FieldByName(QLatin1String(cols[i].first))->SetValue(values[i]->isValid() ? *values[i] : VarNull());
    ds.Post();
  }
}

// Write turns persons into a data set, has BuildSmList make the document inside Xml, saves it and
// reads the file again. Tests therefore query what was really saved, and settings made on Xml hold
// for later calls.
class SmListWriter : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  // The query of the persons written to a file; its document for queries.
  std::unique_ptr<TXmlDoc> Write(const std::vector<TQryPerson>& persons, const QString& name = "SM720001T72_2301N_0") {
    TClientDataSet ds;
    FillQryPersons(ds, persons);
    EXPECT_TRUE(Xml.BuildSmList(&ds)) << Xml.LastError().toStdString();
    // BuildSmList closes the data set it was given, so a caller cannot go on reading from it.
    EXPECT_FALSE(ds.Active());
    // Path keeps the last file written, for tests that read it again. Under the default name each
    // call replaces the file before.
    Path = Dir.filePath(name + QStringLiteral(".XML"));
    Xml.XMLDocPrsIdent.SaveToFile(Path);
    return std::make_unique<TXmlDoc>(Path);
  }
  QTemporaryDir Dir;
  TDtMdXML Xml;
  QString Path;
};
}  // namespace

TEST_F(SmListWriter, EachPersonIsOneSmInTheOrderOfTheSchema) {
  TQryPerson full;
  TQryPerson noPolicy;  // the placeholders, the insurer's OGRN and OKATO still written
  noPolicy.Cd = 2;
  // The three nulls, the empty texts and the blanks around here cover the different ways a value
  // can be missing. The blank patronymic and document series must lead to no element, just like a
  // null.
  noPolicy.PlcyTp = noPolicy.Nmb = noPolicy.InscCde = QVariant();
  noPolicy.Ser = "";
  noPolicy.Patronymic = "  ";
  noPolicy.PaspSer = " ";
  noPolicy.PaspNmb = QVariant();
  // An empty sex is written as W 2, the same as "Ж"; "М" gives 1.
  noPolicy.Sex = "";
  TQryPerson noInsurer;  // a policy without insurer code: no SMO
  noInsurer.Cd = 3;
  // This person keeps the policy type and number, so the placeholders do not apply and SMO is
  // simply left out.
  noInsurer.InscCde = noInsurer.InscOgrn = noInsurer.Okato = noInsurer.DocTp = noInsurer.Snils = QVariant();
  noInsurer.Sex = "М";
  const auto doc = Write({full, noPolicy, noInsurer});
  // Validate returns the error text, so an empty string means that the file fits the schema.
  EXPECT_EQ(doc->Validate("SM_LIST.xsd"), QString());
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The declaration is checked in the raw bytes at the start of the file, since the queries on the
  // parsed document do not show it.
  const QByteArray head = f.read(80);
  EXPECT_TRUE(head.contains("encoding=\"Windows-1251\"")) << head.constData();
  EXPECT_TRUE(head.contains("standalone=\"yes\"")) << head.constData();
  EXPECT_EQ(Xml.CurRecord(), 3);
  // The star returns the children in document order, so this pins both values and sequence. The 17
  // columns give 16 elements because the null series is skipped.
  EXPECT_EQ(doc->Texts("/SM_LIST/SM[1]/*"),
            QStringList({"1", "Иванова", "Анна", "Петровна", "1980-03-15", "2", "2023-01-10", "3", "7250000000000001",
                         "72001", "1027200000001", "71000", "14", "71 01", "123456", "123-456-789 01"}));
  EXPECT_EQ(doc->Count("/SM_LIST/SM[1]/SPOLIS"), 0);
  // An XPath union comes back in document order, not in the order of its parts. No region has been
  // set, so the insurer 72000 shows that 72 is the default main region.
  EXPECT_EQ(doc->Texts("/SM_LIST/SM[2]/VPOLIS | /SM_LIST/SM[2]/SPOLIS | /SM_LIST/SM[2]/NPOLIS | /SM_LIST/SM[2]/SMO"),
            QStringList({"1", "0000", "0000", "72000"}));
  EXPECT_EQ(doc->Texts("/SM_LIST/SM[2]/SMO_OGRN | /SM_LIST/SM[2]/SMO_OK"), QStringList({"1027200000001", "71000"}));
  EXPECT_EQ(doc->Count("/SM_LIST/SM[2]/OT | /SM_LIST/SM[2]/DOCSER | /SM_LIST/SM[2]/DOCNUM"), 0);
  EXPECT_EQ(doc->Texts("/SM_LIST/SM[2]/W"), QStringList{"2"});
  EXPECT_EQ(doc->Count("/SM_LIST/SM[3]/SMO | /SM_LIST/SM[3]/SMO_OGRN | /SM_LIST/SM[3]/DOCTYPE | /SM_LIST/SM[3]/SNILS"), 0);
  EXPECT_EQ(doc->Texts("/SM_LIST/SM[3]/W | /SM_LIST/SM[3]/NPOLIS"), QStringList({"1", "7250000000000001"}));
}

TEST_F(SmListWriter, AnEmptyPartIsAnEmptyRootAndTheMainRegionNamesThePlaceholderInsurer) {
  // A single empty text means that the root exists once and holds nothing; a missing root would
  // give an empty list.
  EXPECT_EQ(Write({})->Texts("/SM_LIST"), QStringList{""});
  EXPECT_EQ(Write({})->Count("/SM_LIST/*"), 0);
  Xml.SetRgnCdMain(QStringLiteral("66"));
  TQryPerson p;
  // The insurer code 72001 is still set on this person, yet SMO becomes 66000: without policy type
  // and number the placeholder replaces the insurer's code.
  p.PlcyTp = p.Nmb = QVariant();
  EXPECT_EQ(Write({p})->Texts("/SM_LIST/SM/SMO"), QStringList{"66000"});
}

TEST_F(SmListWriter, AMissingColumnOrALongTextFailsWithTheReason) {
  // The data set has the patient code and nothing else, so the writer must fail and name a column
  // it misses.
  TClientDataSet ds;
  ds.FieldDefs.Add(QStringLiteral("PRS_CD"), ftInteger, 0);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName(QStringLiteral("PRS_CD"))->SetValue(1);
  ds.Post();
  EXPECT_FALSE(Xml.BuildSmList(&ds));
  EXPECT_TRUE(Xml.LastError().contains(QStringLiteral("PLCYTP_ID"))) << Xml.LastError().toStdString();
  // A text longer than the format holds is refused naming the patient and
  // the element, before the XSD would see it.
  TQryPerson longName;
  // One character more than the 40 that FAM may hold. The message starts with the patient's code
  // and surname and ends with the element and both lengths.
  longName.Surname = QString(41, QChar(0x0424));
  TClientDataSet rows;
  FillQryPersons(rows, {longName});
  EXPECT_FALSE(Xml.BuildSmList(&rows));
  EXPECT_TRUE(Xml.LastError().startsWith(QStringLiteral("Пациент 1 %1 ").arg(QString(41, QChar(0x0424)))) &&
              Xml.LastError().endsWith(QStringLiteral(": поле FAM — длина 41 больше 40")))
      << Xml.LastError().toStdString();
}

// A query written, answered by the fund and read back into the two tables.
TEST_F(SmListWriter, AQueryAnsweredByTheFundIsReadBackWithItsCodes) {
  // The three persons stand for the three outcomes: found, found with remarks, and not answered.
  // The last one also has no policy, so the placeholder is carried through the reading too.
  TQryPerson found;
  TQryPerson twoCodes;
  twoCodes.Cd = 2;
  twoCodes.Surname = "Петров";
  twoCodes.Sex = "М";
  TQryPerson notFound;
  notFound.Cd = 3;
  notFound.Surname = "Сидоров";
  notFound.PlcyTp = notFound.Nmb = notFound.InscCde = QVariant();
  ASSERT_EQ(Write({found, twoCodes, notFound})->Validate("SM_LIST.xsd"), QString());
  // The fund's protocol: the query with its answers under each SM.
  TXMLDocument prot;
  prot.SetFileName(Path);
  prot.SetEncoding(QStringLiteral("Windows-1251"));
  prot.SetStandalone(true);
  // Keyed by the patient code as text. Patient 3 is absent, so his SM stays without SMA and must
  // be read as 999. Patient 2 has the same 202 line twice.
  const std::map<QString, std::vector<std::pair<const char*, const char*>>> answers = {
      {"1", {{"200", "Ок"}}}, {"2", {{"202", "Полис закрыт"}, {"203", "Другое ФИО"}, {"202", "Полис закрыт"}}}};
  for (TXmlNode* sm = XmlFirstChild(prot.DocumentElement()); sm; sm = XmlNextSibling(sm)) {
    // Relies on ID_PAC being the first element of an SM, as the writer puts it.
    const QString id = XmlNodeText(XmlFirstChild(sm));
    if (!answers.count(id)) continue;
    for (const auto& [code, rem] : answers.at(id)) {
      TXmlNode* sma = XmlAddChild(sm, QStringLiteral("SMA"));
      XmlAddChild(sma, QStringLiteral("FAM"), QStringLiteral("Фонд"));
      XmlAddChild(sma, QStringLiteral("DR"), QStringLiteral("1980-03-15"));
      XmlAddChild(sma, QStringLiteral("DBEG"), QStringLiteral("2020-01-01"));
      XmlAddChild(sma, QStringLiteral("SMO"), QStringLiteral("72002"));
      XmlAddChild(sma, QStringLiteral("CODEREM"), QLatin1String(code));
      XmlAddChild(sma, QStringLiteral("REM"), QString::fromUtf8(rem));
    }
  }
  const QString protPath = Dir.filePath(QStringLiteral("SM720001T72_2301N_0_PROT.XML"));
  prot.SaveToFile(protPath);
  // A separate object reads the protocol, so nothing the writer still holds can stand in for what
  // the file says.
  TDtMdXML reader;
  ASSERT_TRUE(reader.CreatePrsIdentQryDS());
  ASSERT_TRUE(reader.CreatePrsIdentAnswDS());
  // The list starts with the entry for every row, as the reader must add to the list it is given
  // and not empty it.
  QStringList errs{QStringLiteral("000, Все")};
  MsgRecorder boxes;
  ASSERT_TRUE(reader.LoadPrsIdentXml(protPath, reader.clDSPrsIdentQry, errs, 0, reader.clDSPrsIdentAnsw))
      << reader.LastError().toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty());
  // The repeated 202 line is entered once because its text is the same both times. Code 200 gives
  // no line, and 999 comes last because patient 3 is last in the file.
  EXPECT_EQ(errs, QStringList({"000, Все", "202, Полис закрыт", "203, Другое ФИО", "999, Не найден"}));
  TClientDataSet* q = reader.clDSPrsIdentQry;
  TClientDataSet* a = reader.clDSPrsIdentAnsw;
  EXPECT_EQ(q->RecordCount(), 3);
  // Moves the table as well as returning the codes. The checks after each call read the row of
  // that patient and the answers under it, so their order matters.
  const auto codes = [q](int id) {
    EXPECT_TRUE(q->Locate(QStringLiteral("ID_PAC"), QString::number(id)));
    return q->FieldByName(QStringLiteral("ERR_CD_SET"))->AsString();
  };
  EXPECT_EQ(codes(1), "");
  EXPECT_EQ(q->FieldByName("DR")->AsDate(), QDate(1980, 3, 15));
  EXPECT_EQ(q->FieldByName("DATA_USL")->AsDate(), QDate(2023, 1, 10));
  EXPECT_EQ(q->FieldByName("SNILS")->AsString(), "123-456-789 01");
  EXPECT_EQ(q->FieldByName("W")->AsInteger(), 2);
  EXPECT_EQ(a->RecordCount(), 1);
  EXPECT_EQ(codes(2), "202, 203");
  EXPECT_EQ(q->FieldByName("W")->AsInteger(), 1);
  // The set shows two codes, but the three answers are kept, the repeated one included.
  EXPECT_EQ(a->RecordCount(), 3);
  EXPECT_EQ(a->FieldByName("DBEG")->AsDate(), QDate(2020, 1, 1));
  EXPECT_EQ(codes(3), "999");
  EXPECT_EQ(q->FieldByName("SMO")->AsString(), "72000");
  EXPECT_EQ(a->RecordCount(), 0);
  // The filter by a code and back to every row.
  reader.SetPrsIdentErrCd(QStringLiteral("203"));
  // Patient 2 holds "202, 203", so the filter finds a code anywhere in the set and not just at its
  // start.
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("ID_PAC")->AsString(), "2");
  // The filter picks patients, not answers: the row found still shows its three answers, the two
  // with 202 among them.
  EXPECT_EQ(a->RecordCount(), 3);
  reader.SetPrsIdentErrCd(QStringLiteral("000"));
  EXPECT_EQ(q->RecordCount(), 3);
}
