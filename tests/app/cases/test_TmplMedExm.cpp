// Examination kinds and their templates: age rules, the template exchange
// file between two databases, the codes of new services, a case's kinds.
#include "CasesFixture.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "UnMedExmTp.h"
#include "UnTmplMedExm.h"
#include "UnTmplMedExmAge.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// AddNew's result goes straight to GetItem, so the rule is filled in where it already sits in the
// template's age list. The static_cast is unchecked: this list must hold TTmplMdExmAge items.
TTmplMdExmAge* AddRule(TTmplMdExm& tmpl, const QString& sex, int beg, int end, int step, const QString& set) {
  auto* r = static_cast<TTmplMdExmAge*>(tmpl.AgeLst()->GetItem(tmpl.AgeLst()->AddNew(nullptr)));
  r->SetSex(sex);
  // The three numbers are narrowed to qint16, so arguments must lie within -32768..32767 or they
  // change silently.
  r->SetAgeBeg(qint16(beg));
  r->SetAgeEnd(qint16(end));
  r->SetAgeStep(qint16(step));
  r->SetAgeSet(set);
  return r;
}
}  // namespace

// Runs without a database: the template gets a null data object and its rules exist in memory
// only. The two rules differ in sex, range and set, so an answer taken from the other sex's rule
// shows up. For example Ж at 40 must be false although 40 is in the set of the М rule.
TEST(TmplMdExmAge, RuleOfThePatientsSexDecides) {
  TTmplMdExm tmpl(nullptr);
  AddRule(tmpl, "Ж", 18, 39, 0, "");
  // The range 0..100 with step 3 is there to be overruled. Age 30 lies in it and on a step counted
  // from 0, yet the expected answer is false because 30 is not in the set. Age 43 stands after a
  // comma and a space, so the set has to be read with the space tolerated.
  AddRule(tmpl, "М", 0, 100, 3, "40, 43");
  const struct {
    const char* Sex;
    int Age;
    bool Applies;
  } cases[] = {
      {"Ж", 18, true},  {"Ж", 39, true},  {"Ж", 40, false}, {"Ж", 17, false},
      {"М", 43, true},  {"М", 40, true},  {"М", 41, false}, {"М", 30, false},  // the set, not begin..end
  };
  // Sex is a narrow string with a Cyrillic letter, hence the explicit fromUtf8. Ages 18 and 39
  // expect true and 17 and 40 false, which makes both ends of the Ж range inclusive.
  for (const auto& c : cases) EXPECT_EQ(tmpl.AppliesTo(QString::fromUtf8(c.Sex), c.Age), c.Applies) << c.Sex << c.Age;
  // The range covers age 30, so a false answer here can come only from the sex. An empty sex must
  // not act as a wildcard that matches the Ж rule.
  TTmplMdExm onlyW(nullptr);
  AddRule(onlyW, "Ж", 0, 100, 0, "");
  EXPECT_FALSE(onlyW.AppliesTo("М", 30));
  EXPECT_FALSE(onlyW.AppliesTo("", 30));
}

namespace {
// Kind 1 of the source database: a service found by its operation in the
// target, one the target lacks (a new D-service there) and one whose pair
// with the target kind exists already.
const QStringList cSource = {
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.01.001', 'Сбор', '01.01.2012')",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A02.02.002', 'Осмотр', '01.01.2012')",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (3, 'B03.03.003', 'Прием', '01.01.2012')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (10, 'U10', 'Сбор анамнеза')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (11, 'U11', 'Осмотр ''врача''')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (12, 'U12', 'Прием')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 10, 1, '01.01.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (2, 11, 2, '01.02.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (3, 12, 3, '01.01.2020')",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Первичный')",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ, TMPLMDEXM_IN_OSSID) "
    "VALUES (100, 1, 10, 1, 1, 0)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ, TMPLMDEXM_IN_OSSID) "
    "VALUES (101, 1, 11, 2, 0, 1)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ, TMPLMDEXM_IN_OSSID) "
    "VALUES (102, 1, 12, 3, 0, 0)",
    // the first service's rules in the order Ж, М; the second's М, Ж
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
    "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (100, 'Ж', NULL, 18, 39, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
    "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (100, 'М', '40, 43', 40, 99, 3)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
    "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (101, 'М', NULL, 0, 100, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
    "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (101, 'Ж', NULL, 50, 60, 0)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
    "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (102, 'Ж', NULL, 1, 2, 0)",
};

// The target database: other keys for the same operations; A02 is linked
// only to an ended service and to a service with two links; the pair of
// kind 5 and the B03 service exists with group 9 and no rules.
const QStringList cTarget = {
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A01.01.001', 'Сбор', '01.01.2012')",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (8, 'A02.02.002', 'Осмотр', '01.01.2012')",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (9, 'B03.03.003', 'Прием', '01.01.2012')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (20, 'T20', 'Сбор')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_DT_END) VALUES (21, 'T21', 'Закрыта', '01.01.2023')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (22, 'T22', 'Две операции')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (23, 'T23', 'Прием')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (24, 'D041', 'Прежняя')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (11, 20, 7, '01.01.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (12, 21, 8, '01.01.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (13, 22, 8, '01.01.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (14, 22, 9, '01.01.2020')",
    "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (15, 23, 9, '01.01.2020')",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (5, 'Периодический')",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ, TMPLMDEXM_IN_OSSID) "
    "VALUES (500, 5, 23, 9, 0, 0)",
};

// The inherited database plays the source and FTarget the target. A test exports from the first
// into a file in FDir, imports that file into the second, and then reads the target back as short
// strings through Template and Rules.
class TmplExchangeTest : public CasesTest {
protected:
  // Both databases are filled before the test body runs. Their keys differ on purpose (operation
  // A01.01.001 is 1 in the source and 7 in the target), so an import that reused the file's keys
  // would not give the expected result.
  void SetUp() override {
    CasesTest::SetUp();
    ExecCommitted(cSource);
    FTarget = std::make_unique<TSecondDb>();
    FTarget->Exec(cTarget);
  }
  // The reverse of SetUp: the second database goes before the base class takes down its own.
  void TearDown() override {
    FTarget.reset();
    CasesTest::TearDown();
  }
  // Exports kind 1 into the folder; the path of the written file.
  QString Export() {
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. After
    // a failed export the path is still returned, and the caller's own steps fail on it.
    QString err;
    EXPECT_TRUE(MdExmTpExport(DtMdObj(), 1, FDir.filePath("Tmpl.xml"), err)) << err.toStdString();
    // The name asked for ends in .xml and the one returned in .XML: the export is expected to
    // write the upper-case extension. On a case-sensitive file system the test cannot open the
    // file otherwise.
    return FDir.filePath("Tmpl.XML");
  }
  bool Import(const QString& file, QString& err) {
    // The target kind 5 is passed by the caller, while the exported file carries kind 1, so the
    // import must not go by the file's MDEXMTP_ID. The lambda's result comes back through InWrite,
    // and err is filled by reference.
    return InWrite(FTarget->DtMdObj(), [&] { return MdExmTpImport(FTarget->DtMdObj(), 5, file, err); });
  }
  // "usl:grp/req/inossid" of kind 5's template, by service code.
  QString Template() const {
    // The rows are sorted in the inner query so that LIST joins them in a fixed order and the
    // tests can compare whole strings. The target's initial row gives "T23:9/0/0". A null in a
    // column would make its whole entry null, and LIST would leave it out.
    return FTarget
        ->Value("SELECT LIST(USL_CDE || ':' || TMPLMDEXM_GRP_NMB || '/' || TMPLMDEXM_REQ || '/' || TMPLMDEXM_IN_OSSID, ' ') "
                "FROM (SELECT U.USL_CDE, T.TMPLMDEXM_GRP_NMB, T.TMPLMDEXM_REQ, T.TMPLMDEXM_IN_OSSID FROM TMPLMEDEXM T "
                "INNER JOIN USL U ON (U.USL_CD = T.USL_ID) WHERE T.MDEXMTP_ID = 5 ORDER BY U.USL_CDE)")
        .toString();
  }
  // "sex:set/beg-end/step" of the rules of kind 5's template service of that code.
  QString Rules(const QString& uslCde) const {
    // COALESCE keeps a rule without a set from turning null and vanishing from the list. A set is
    // printed as stored, so "М:40, 43/40-99/3" contains a space of its own. The result is empty
    // both for a service without rules and for one not in the template, so Template has to be
    // checked as well.
    return FTarget
        ->Value(QStringLiteral("SELECT LIST(S, ' ') FROM (SELECT A.TMPLMDEXMAGE_SEX || ':' || COALESCE(A.TMPLMDEXMAGE_AGE_SET, '') "
                               "|| '/' || A.TMPLMDEXMAGE_AGE_BEG || '-' || A.TMPLMDEXMAGE_AGE_END || '/' || "
                               "A.TMPLMDEXMAGE_AGE_STEP AS S FROM TMPLMEDEXMAGE A INNER JOIN TMPLMEDEXM T ON "
                               "(T.TMPLMDEXM_ID = A.TMPLMDEXM_ID) INNER JOIN USL U ON (U.USL_CD = T.USL_ID) WHERE "
                               "T.MDEXMTP_ID = 5 AND U.USL_CDE = '%1' ORDER BY A.TMPLMDEXMAGE_SEX)")
                    .arg(uslCde))
        .toString();
  }
  // The bytes are written as given, with no conversion, so they must match the encoding named in
  // the text's XML header. The QFile closes when the method returns, so the content is on disk
  // before an import opens the path.
  QString WriteFile(const QString& name, const QByteArray& text) {
    const QString path = FDir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
  }

  // GoogleTest builds a new fixture object for each test, so each has its own folder, deleted
  // together with its files when the object goes.
  QTemporaryDir FDir;
  std::unique_ptr<TSecondDb> FTarget;
};
}  // namespace

TEST_F(TmplExchangeTest, ExportedTemplateArrivesInAnotherKindOfAnotherDatabase) {
  const QString file = Export();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")) << text.left(80).data();
  EXPECT_TRUE(text.contains("<MDEXMTP_ID>1</MDEXMTP_ID>"));
  // The name is compared as raw bytes, which ties the body to the encoding the header declares;
  // UTF-8 text under that header would fail here.
  EXPECT_TRUE(text.contains("<MDEXMTP_NAME>\xcf\xe5\xf0\xe2\xe8\xf7\xed\xfb\xe9</MDEXMTP_NAME>"));  // in Windows-1251

  QString err;
  // ASSERT, since the checks below read what this import wrote.
  ASSERT_TRUE(Import(file, err)) << err.toStdString();
  // A01 found (T20); A02 has no current service of that one link: D042 made
  // after D041; the pair with T23 stays as it was.
  EXPECT_EQ(Template(), "D042:2/0/1 T20:1/1/0 T23:9/0/0");
  EXPECT_EQ(Rules("T20"), "Ж:/18-39/0 М:40, 43/40-99/3");
  // The source holds these two rules in the order М, Ж; Rules sorts by sex, so the insertion order
  // does not matter here.
  EXPECT_EQ(Rules("D042"), "Ж:/50-60/0 М:/0-100/0");
  // The source gives this service group 3 and a rule Ж 1-2. An existing pair takes neither: it
  // keeps group 9 and stays without rules.
  EXPECT_EQ(Rules("T23"), "");
  // The new service: the file's name, the work date, seller 1, group 3, type 1, the file's operation link.
  EXPECT_EQ(FTarget->Value("SELECT USL_NAME || '|' || USL_CD_JOIN || '|' || USL_NAME_JOIN || '|' || USL_DT_BEG || '|' || "
                           "SELR_CD || '|' || USLGRP_CD || '|' || USLTP_ID || '|' || COALESCE(USL_ID_PAR, -1) FROM USL "
                           "WHERE USL_CDE = 'D042'")
                .toString(),
            "Осмотр 'врача'|D042|Осмотр 'врача'|2024-03-15|1|3|1|-1");
  // The link's date is the source link's 01.02.2020, day first, so 1 February. It is neither the
  // operation's start in 2012 nor the work date given to the service itself.
  EXPECT_EQ(FTarget->Value("SELECT LIST(O.OPER_CD || ' ' || UO.USLOPER_DT_BEG) FROM USLOPERATION UO INNER JOIN OPERATION O "
                           "ON (O.OPER_ID = UO.OPER_ID) INNER JOIN USL U ON (U.USL_CD = UO.USL_ID) WHERE U.USL_CDE = 'D042'")
                .toString(),
            "A02.02.002 2020-02-01");

  // Again: every pair exists now (the new service is found by its one link).
  ASSERT_TRUE(Import(file, err)) << err.toStdString();
  // A second import must not number another service: a D043 here would mean that D042 was not
  // recognised.
  EXPECT_EQ(Template(), "D042:2/0/1 T20:1/1/0 T23:9/0/0");
  // Two rules for T20 and two for D042. Adding the rules again to existing pairs would make it 8.
  EXPECT_EQ(FTarget->Value("SELECT COUNT(*) FROM TMPLMEDEXMAGE").toInt(), 4);
}

// The failure has to come after something was written, otherwise there is nothing to roll back.
// With the generator at 0 the first new template row gets key 1 and the second key 2, which the
// row of kind 6 holds.
TEST_F(TmplExchangeTest, ARowThatCannotBeWrittenRollsBackTheWholeImport) {
  const QString file = Export();
  // The generator lags behind the table: the second new row takes a key in use.
  FTarget->Exec({"INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (6, 'Другой')",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID) VALUES (2, 6, 99)",
                 "ALTER SEQUENCE GEN_TMPLMDEXM_ID RESTART WITH 0"});
  // Counted before the import, so that a service created on the way to the failure would show as a
  // difference.
  const int usl = FTarget->Value("SELECT COUNT(*) FROM USL").toInt();
  QString err;
  EXPECT_FALSE(Import(file, err));
  // The database's own message must reach the caller: the name of the violated key is looked for
  // in the text.
  EXPECT_TRUE(err.contains("PK_TMPLMEDEXM")) << err.toStdString();
  // T20 must be absent although its row could be written; the row of kind 6 does not show, as
  // Template reads kind 5 only.
  EXPECT_EQ(Template(), "T23:9/0/0");
  EXPECT_EQ(FTarget->Value("SELECT COUNT(*) FROM TMPLMEDEXMAGE").toInt(), 0);
  EXPECT_EQ(FTarget->Value("SELECT COUNT(*) FROM USL").toInt(), usl);
}

// Each bad file is the good one with a single piece removed, added or altered, apart from the
// first two, which are wrong as a whole. The message can therefore be tied to one cause.
TEST_F(TmplExchangeTest, BadFilesFailNamingFileAndElementAndWriteNothing) {
  const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // One operation link, which the target resolves to T20 through A01.01.001. Without it the import
  // has nothing to find the service by, which is the NoLinks case.
  const QByteArray link = "<UslOperLst><ID_MIN>0</ID_MIN><UslOperObj><OPER_CD>A01.01.001</OPER_CD>"
                          "<USLOPER_DT_BEG>01.01.2020</USLOPER_DT_BEG></UslOperObj></UslOperLst>";
  // Wraps the content of one template row in the full nesting of lists that the import expects, so
  // the cases need to spell out only that row.
  auto file = [&](const QByteArray& tmpl) {
    return head + "<MdExmTpLst><ID_MIN>0</ID_MIN><MdExmTpObj><MDEXMTP_ID>1</MDEXMTP_ID><MDEXMTP_NAME>П</MDEXMTP_NAME>"
                  "<TmplMdExmLst><ID_MIN>0</ID_MIN><TmplMdExmObj>" +
           tmpl + "</TmplMdExmObj></TmplMdExmLst></MdExmTpObj></MdExmTpLst>";
  };
  // USL_ID 1 is no service key in the target, so the service has to be found through the link. The
  // cases change a copy, QByteArray(good), because replace works in place.
  const QByteArray good = "<USL_ID>1</USL_ID><USL_NAME>Сбор</USL_NAME><TMPLMDEXM_GRP_NMB>1</TMPLMDEXM_GRP_NMB>"
                          "<TMPLMDEXM_IN_OSSID>0</TMPLMDEXM_IN_OSSID><TMPLMDEXM_REQ>1</TMPLMDEXM_REQ>";
  const struct {
    const char* Name;
    QByteArray Text;
    // A fragment the message must contain: the file name, the element at fault, or the text about
    // the missing service. For Group it includes the value, so '1x' must be refused and not read
    // as 1.
    const char* Says;
  } cases[] = {
      {"NotXml.XML", "это не XML", "NotXml.XML"},
      {"Root.XML", head + "<UslLst><ID_MIN>0</ID_MIN></UslLst>", "<MdExmTpLst>"},
      {"NoName.XML", file(QByteArray(good).replace("<USL_NAME>Сбор</USL_NAME>", "") + link), "<USL_NAME>"},
      {"NoSex.XML",
       file(good + link + "<TmplMdExmAgeLst><ID_MIN>0</ID_MIN><TmplMdExmAgeObj><TMPLMDEXMAGE_AGE_BEG>1"
                          "</TMPLMDEXMAGE_AGE_BEG></TmplMdExmAgeObj></TmplMdExmAgeLst>"),
       "<TMPLMDEXMAGE_SEX>"},
      {"Group.XML", file(QByteArray(good).replace("<TMPLMDEXM_GRP_NMB>1<", "<TMPLMDEXM_GRP_NMB>1x<") + link),
       "<TMPLMDEXM_GRP_NMB>: '1x'"},
      {"NoLinks.XML", file(good), "не указана медицинская услуга (V001)"},
  };
  // The cases share one target database, and the Template check closing each round proves that a
  // failed file left nothing behind for the next.
  for (const auto& c : cases) {
    const QString path = WriteFile(QString::fromUtf8(c.Name), c.Text);
    QString err;
    EXPECT_FALSE(Import(path, err)) << c.Name;
    // Named once: by the reader's frame when the file is no XML, else by the import's.
    const QString frame = QByteArray(c.Name) == "NotXml.XML" ? "Ошибка чтения XML-файла " : "Файл ";
    EXPECT_TRUE(err.startsWith(frame + path + ": ")) << err.toStdString();
    // Guards against the path being added twice, once by the reader and again by the import around
    // it.
    EXPECT_EQ(err.count(path), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << err.toStdString();
    EXPECT_EQ(Template(), "T23:9/0/0") << c.Name;
  }
  // The good file itself goes in.
  QString err;
  // The control case: the same wrapper and pieces, unaltered, are accepted, so the refusals above
  // come from the changes. It also shows that the failed imports leave the target usable.
  EXPECT_TRUE(Import(WriteFile("Good.XML", file(good + link)), err)) << err.toStdString();
  EXPECT_EQ(Template(), "T20:1/1/0 T23:9/0/0");
}

// New service codes compare as numbers; codes other than "D" and digits
// do not count and do not fail.
TEST_F(CasesTest, NextServiceCodeIsTheNumericMaximumPlusOne) {
  // In the second row 41 is the largest number, giving D042; compared as text, D7 would win.
  // Numbers are padded to three digits but may grow past them: D999 is followed by D1000. With
  // D1000 present a text comparison would still pick D999 and offer D1000 again. The Д of "Д5" is
  // Cyrillic, so that code does not count.
  const struct {
    QStringList Codes;
    const char* Next;
  } cases[] = {
      {{}, "D001"},
      {{"D041", "D7", "DX1", "D", "D12A"}, "D042"},
      {{"D999", "D998"}, "D1000"},
      {{"D999", "D1000"}, "D1001"},
      {{"DX1", "Д5", "A100"}, "D001"},
  };
  // Runs on through all cases, so no key is used twice.
  int id = 1;
  for (const auto& c : cases) {
    // The answer depends on the whole USL table, so rows from the fixture or the previous case
    // have to go first. For the first case this leaves no services at all, and numbering starts at
    // D001.
    ExecCommitted({"DELETE FROM USL"});
    for (const QString& code : c.Codes)
      ExecCommitted({QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE) VALUES (%1, '%2')").arg(id++).arg(code)});
    // A new template object per case, so no state carries over from the case before.
    TTmplMdExm tmpl(DtMdObj());
    QString next;
    // The code is returned through next and the bool reports success, so next is compared only
    // after the call has succeeded.
    ASSERT_TRUE(InWrite(DtMdObj(), [&] { return tmpl.NextUslCde(next); })) << tmpl.LastError().toStdString();
    EXPECT_EQ(next, c.Next) << c.Codes.join(',').toStdString();
  }
}
