// The exchange files of the work-environment trees and of the professions
// on a fresh database: the export's layout, its round trip through the
// loader, the matching rules of a load, and the files a load refuses with
// nothing kept.
#include "DMRefFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "CodePage.h"
#include "DMInitDB.h"
#include "DMRefWorkEnv.h"
#include "UnGlbVar.h"

namespace {

// Fixture for the exchange files. A test writes or exports a file in a temporary folder, loads it
// in one transaction and compares the tables as flat strings from Nodes() and Services().
// Comparing whole strings also catches rows that should not have appeared, which single lookups
// would miss.
class DMInitDBTest : public DMRefBooksTest {
protected:
  // The base SetUp comes first because the global variables and the inserts both go through its
  // data module.
  void SetUp() override {
    DMRefBooksTest::SetUp();
    GlbVarGet(DtMdObj())->SmbSep = QStringLiteral("/");
    // Kind 0 has one open root (4) with two levels below it and one ended root (5); kind 1 has a
    // single node. Operation 7 is tied to service 1 through USLOPERATION while operation 8 has no
    // such row, so a loaded A01.001.001 gets both ids and B02.002.002 only the operation. The
    // sequence restarts at 100 so that loaded nodes cannot collide with the ids 1 to 5.
    ExecCommitted({
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_DT_BEG) "
        "VALUES (1, 0, '4', 'Физические', 0, 12, '01.01.2000')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, "
        "WRKENV_DT_BEG, WRKENV_DT_END) VALUES (2, 0, 1, '4.2', 'Шум', 1, 24, '01.01.2000', '31.12.2030')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_DT_BEG, "
        "WRKENV_DT_END) VALUES (3, 0, 2, '4.2.3', 'Вибрация ''общая'' & <прочая>', 2, '01.01.2000', '31.12.2019')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_DT_BEG, "
        "WRKENV_DT_END) VALUES (4, 0, '5', 'Прежний', 0, 6, '01.01.2000', '31.12.2019')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_NAME, WRKENV_LEV, WRKENV_FREQ, WRKENV_DT_BEG) "
        "VALUES (5, 1, '1', 'Высота', 0, 12, '01.01.2000')",
        "ALTER SEQUENCE GEN_WRKENV_ID RESTART WITH 100",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, SELR_CD) VALUES (1, '1.1', 'Прием терапевта', "
        "'01.01.2000', 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A01.001.001', 'Сбор анамнеза', "
        "'01.01.2000')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (8, 'B02.002.002', 'Осмотр', '01.01.2000')",
        "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 1, 7)",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, OPER_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40, WRKENVU_FREQ) "
        "VALUES (NULL, 2, 7, 'М', 1, 12)",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (NULL, 2, 1)",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, OPER_ID) VALUES (NULL, 3, 8)",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, OPER_ID) VALUES (NULL, 4, 8)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (44, 'J44', 'ХОБЛ', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (450, 'J450', 'Астма', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (459, 'J459', 'Астма неуточненная', 1)",
        "INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (2, 44, 450)",
    });
  }
  // Undoes SetUp in reverse: the global variables go while the base's data module still exists.
  void TearDown() override {
    GlbVarFree();
    DMRefBooksTest::TearDown();
  }
  // The name is taken as Latin-1, so file names passed here should stay ASCII. A name may contain
  // folders, but none are created for it.
  QString Path(const char* name) const { return Tmp.filePath(QLatin1String(name)); }
  // A file of the given body under the UTF-8 declaration.
  QString Write(const QString& body, const char* name = "in.xml") const {
    // With the default name every call overwrites the same in.xml, so a test holds one written
    // body at a time. The file is closed, and so flushed, when f leaves scope at the return; the
    // loader then reads the complete text.
    QFile f(Path(name));
    f.open(QIODevice::WriteOnly);
    // The declaration must match the bytes of toUtf8(), and it must be the very start of the file,
    // so bodies are passed without one of their own.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body.toUtf8());
    return f.fileName();
  }
  // One load in the write transaction, committed after success and rolled
  // back after a failure, as the windows do.
  bool Load(const QString& file, quint8 kind = 0, bool profess = false) {
    // A fresh loader for each call keeps the counts and the error text of an earlier load out of
    // this one.
    TDtMdInitDB loader(nullptr, DtMdObj());
    // The transaction belongs to the caller: it is open before the loader runs and is ended here
    // by the result. Rows written before a failing element therefore disappear with the rollback.
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = profess ? loader.LoadProfessXml(file) : loader.LoadWorkEnvXml(file, kind);
    if (ok) DtMdObj()->IBTrWrite()->Commit();
    else DtMdObj()->IBTrWrite()->Rollback();
    // Copied out because the loader dies with this call. This happens after a failure too, so that
    // LastError can be checked.
    Inserted = loader.Inserted;
    Updated = loader.Updated;
    LastError = loader.LastError;
    return ok;
  }
  // Shortcut for inline bodies; each call replaces the file of the previous one.
  bool LoadBody(const QString& body, quint8 kind = 0) { return Load(Write(body), kind); }
  // The nodes of kind 0: level/code/parent code/name/frequency/begin/end.
  QString Nodes() {
    // Each nullable column goes through COALESCE because one Null would make the whole
    // concatenation Null, and LIST skips Nulls: the node would silently vanish from the result.
    // The LEFT JOIN keeps roots, shown with '-' as parent. Seeded node 2 reads
    // "1/4.2/4/Шум/24/2000-01-01/2030-12-31". Sorting by code and then begin date keeps two
    // versions of one code in a fixed order.
    return Text("SELECT LIST(R, ' | ') FROM (SELECT W.WRKENV_LEV || '/' || W.WRKENV_CD || '/' || COALESCE(P.WRKENV_CD, '-') "
                "|| '/' || W.WRKENV_NAME || '/' || COALESCE(W.WRKENV_FREQ, '-') || '/' || W.WRKENV_DT_BEG || '/' || "
                "COALESCE(W.WRKENV_DT_END, '-') AS R FROM WORKENV W LEFT JOIN WORKENV P ON P.WRKENV_ID = W.WRKENV_ID_PAR "
                "WHERE W.ENVKND_ID = 0 ORDER BY W.WRKENV_CD, W.WRKENV_DT_BEG)");
  }
  // The services of kind 0: node code/service/reference/sex/age/frequency.
  QString Services() {
    // Row ids are left out on purpose, so a service that was removed and inserted again gives the
    // same text. The seeded reference service of 4.2 reads "4.2:1/7/М/1/12": service 1, operation
    // 7, sex, age flag, frequency.
    return Text("SELECT LIST(R, ' ') FROM (SELECT W.WRKENV_CD || ':' || COALESCE(U.USL_ID, '-') || '/' || "
                "COALESCE(U.OPER_ID, '-') || '/' || COALESCE(U.WRKENVU_SEX, '-') || '/' || U.WRKENVU_AGE_GE_40 || '/' || "
                "COALESCE(U.WRKENVU_FREQ, '-') AS R FROM WORKENVUSL U JOIN WORKENV W ON W.WRKENV_ID = U.WRKENV_ID "
                "WHERE W.ENVKND_ID = 0 ORDER BY W.WRKENV_CD, U.OPER_ID, U.USL_ID)");
  }
  // Kind 0 as an empty database of that kind has it.
  void EmptyKind0() {
    // Services and exclusions go before the nodes they point to. Both tables are emptied whole,
    // which is enough here because the seed attaches them to nodes of kind 0 only; the node of
    // kind 1 stays.
    ExecCommitted({"DELETE FROM WORKENVUSL", "DELETE FROM WORKENVDIAGNSEXCL", "DELETE FROM WORKENV WHERE ENVKND_ID = 0"});
  }
  // Each test gets its own folder, since googletest builds a new fixture object per test; the
  // folder and its files are deleted with it.
  QTemporaryDir Tmp;
  // -1 is a count no load can report, so a check made without a load fails instead of passing on a
  // zero.
  int Inserted = -1, Updated = -1;
  QString LastError;
};

// Compares the export line by line as text, which fixes the order of the attributes, the escaping
// and which attributes are left out when a column is Null.
TEST_F(DMInitDBTest, ExportWritesTheActualRootsFlatInWindows1251) {
  TDtMdRefWorkEnv env(nullptr, DtMdObj());
  QString error;
  ASSERT_TRUE(env.ExportToXml(Path("FactHrm_2021.xml"), 0, error)) << error.toStdString();
  QFile f(Path("FactHrm_2021.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are kept because the encoding itself is under test; text decoded first could not
  // show which bytes were written.
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")) << bytes.left(80).data();
  // In Windows-1251 the name takes three bytes between its quotes, in UTF-8 it would take six, so
  // this finds a file whose declaration and content disagree.
  EXPECT_TRUE(bytes.contains(ToCp1251(QStringLiteral("\"Шум\""))));
  const QString text = FromCp1251(bytes);
  // The filter also keeps REC_USL lines and would keep REC_DGNS ones, so an exported exclusion
  // would show up as an extra line. Closing tags drop out because "</REC>" does not contain
  // "<REC".
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("<REC"));
  // A node without children closes itself, one with services stays open. Null columns give no
  // attribute: root 4 has neither parent code nor end date, and the service B02.002.002 has
  // neither sex nor frequency. The age flag is written even when it is 0.
  const QStringList expected = {
      "<REC ENVKND_ID=\"0\" WRKENV_LEV=\"0\" WRKENV_CD=\"4\" WRKENV_NAME=\"Физические\" WRKENV_FREQ=\"12\" "
      "WRKENV_DT_BEG=\"01.01.2000\"/>",
      "<REC ENVKND_ID=\"0\" WRKENV_LEV=\"1\" WRKENV_CD=\"4.2\" WRKENV_CD_PAR=\"4\" WRKENV_NAME=\"Шум\" WRKENV_FREQ=\"24\" "
      "WRKENV_DT_BEG=\"01.01.2000\" WRKENV_DT_END=\"31.12.2030\">",
      "<REC_USL USL_CD_NOM=\"A01.001.001\" WRKENVU_SEX=\"М\" WRKENVU_AGE_GE_40=\"1\" WRKENVU_FREQ=\"12\"/>",
      // Below an actual root every node goes, ended or not; no frequency is written as 0.
      "<REC ENVKND_ID=\"0\" WRKENV_LEV=\"2\" WRKENV_CD=\"4.2.3\" WRKENV_CD_PAR=\"4.2\" WRKENV_NAME=\"Вибрация 'общая' &amp; "
      "&lt;прочая&gt;\" WRKENV_FREQ=\"0\" WRKENV_DT_BEG=\"01.01.2000\" WRKENV_DT_END=\"31.12.2019\">",
      "<REC_USL USL_CD_NOM=\"B02.002.002\" WRKENVU_AGE_GE_40=\"0\"/>",
  };
  // Trimmed so that indentation does not count as part of the format.
  QStringList got;
  for (const QString& l : lines) got << l.trimmed();
  EXPECT_EQ(got, expected);  // the ended root, the other kind, plain services and exclusions are left out
  EXPECT_TRUE(text.contains(QStringLiteral("<FACTHRM>")));

  // The kind decides the root element: FACTHRM for 0, WORKKND for 1. The loader checks this name,
  // so an export with the wrong root could not be loaded back.
  ASSERT_TRUE(env.ExportToXml(Path("WorkKnd_2021.xml"), 1, error));
  QFile w(Path("WorkKnd_2021.xml"));
  ASSERT_TRUE(w.open(QIODevice::ReadOnly));
  const QString work = FromCp1251(w.readAll());
  EXPECT_TRUE(work.contains(QStringLiteral("<WORKKND>")));
  EXPECT_TRUE(work.contains(QStringLiteral("WRKENV_NAME=\"Высота\"")));

  // The folder does not exist, so the file cannot be created. The failure is reported by the
  // return value and the error text, not by an exception.
  EXPECT_FALSE(env.ExportToXml(Path("no/such/folder/x.xml"), 0, error));
  EXPECT_FALSE(error.isEmpty());
}

// The first load has only the file to work from, so it shows what the format carries; the second
// repeats it on its own result and must change nothing but the reference-only service row.
TEST_F(DMInitDBTest, ExportLoadsBackIntoAnEmptyKindAndASecondLoadUpdates) {
  TDtMdRefWorkEnv env(nullptr, DtMdObj());
  QString error;
  ASSERT_TRUE(env.ExportToXml(Path("FactHrm_2021.xml"), 0, error)) << error.toStdString();
  // Emptied after the export, so none of the expected nodes can be left over from the seed.
  EmptyKind0();
  // The round trip turns a missing frequency into zero: 4.2.3 is seeded without one, is exported
  // as "0" and comes back as 0, not as Null.
  ASSERT_TRUE(Load(Path("FactHrm_2021.xml"))) << LastError.toStdString();
  // Levels, codes, names, frequencies, begin dates and reference services
  // come back; end dates, exclusions and plain services do not.
  EXPECT_EQ(Nodes().toStdString(),
            "0/4/-/Физические/12/2000-01-01/- | 1/4.2/4/Шум/24/2000-01-01/- | "
            "2/4.2.3/4.2/Вибрация 'общая' & <прочая>/0/2000-01-01/-");
  EXPECT_EQ(Services().toStdString(), "4.2:1/7/М/1/12 4.2.3:-/8/-/0/-");  // the service of the reference code found
  EXPECT_EQ(Count("WORKENVDIAGNSEXCL"), 0);
  // Two commas mean three empty strings: the loader fills the key column with '' rather than Null,
  // which would have been listed as 'null'.
  EXPECT_EQ(Text("SELECT LIST(COALESCE(WRKENV_CD_KEY, 'null'), ',') FROM WORKENV WHERE ENVKND_ID = 0"), ",,");
  EXPECT_EQ(Inserted, 5);  // three nodes, two services
  EXPECT_EQ(Updated, 0);

  // Taken after the first load, because the second load must reproduce this state and not the
  // seeded one.
  const QString nodes = Nodes(), services = Services();
  // Services() hides row ids, so the id is remembered separately to tell an updated row from a
  // replaced one.
  const int firstRefOnly = ValueCommitted("SELECT WRKENVU_ID FROM WORKENVUSL WHERE OPER_ID = 8").toInt();
  ASSERT_TRUE(Load(Path("FactHrm_2021.xml"))) << LastError.toStdString();
  EXPECT_EQ(Nodes(), nodes);
  EXPECT_EQ(Services(), services);
  EXPECT_EQ(Updated, 4);   // every node, and the service with an institution's service
  EXPECT_EQ(Inserted, 1);  // the reference-only service, removed and inserted again
  EXPECT_NE(ValueCommitted("SELECT WRKENVU_ID FROM WORKENVUSL WHERE OPER_ID = 8").toInt(), firstRefOnly);
}

// Several nodes may share a code when their begin dates differ. The test covers what identifies a
// node, how its parent is picked among such versions and what a load passes over without failing.
TEST_F(DMInitDBTest, NodesMatchByKindCodeAndBeginDate) {
  // The first record matches the seeded root 4 of 01.01.2000 and updates it although it says kind
  // 1. The second has the same code but another begin date, so it is inserted; "1.1.2021" is
  // accepted as 01.01.2021. The third loses the spaces around its name, keeps the range J45.0 to
  // J45.9 and drops the one with the unknown X99 and the unknown service. The XML comment and the
  // OTHER elements are ignored.
  ASSERT_TRUE(LoadBody(QStringLiteral(
      "<FACTHRM><!-- пояснение -->"
      "<REC ENVKND_ID=\"1\" WRKENV_LEV=\"0\" WRKENV_CD=\"4\" WRKENV_NAME=\"Физические факторы\" WRKENV_FREQ=\"6\" "
      "WRKENV_DT_BEG=\"01.01.2000\"/>"
      "<REC WRKENV_LEV=\"0\" WRKENV_CD=\"4\" WRKENV_NAME=\"Физические 2021\" WRKENV_FREQ=\"12\" WRKENV_DT_BEG=\"1.1.2021\"/>"
      "<REC WRKENV_LEV=\"1\" WRKENV_CD=\"4.2\" WRKENV_CD_PAR=\"4\" WRKENV_NAME=\"  Шум 2021  \" WRKENV_FREQ=\"12\" "
      "WRKENV_DT_BEG=\"01.01.2021\"><REC_DGNS DS_CD_BEG=\"J45.0\" DS_CD_END=\"J45.9\"/>"
      "<REC_DGNS DS_CD_BEG=\"X99\" DS_CD_END=\"J45.9\"/><REC_USL USL_CD_NOM=\" Z99.999.999 \" WRKENVU_AGE_GE_40=\"0\"/>"
      "<OTHER/></REC>"
      "<REC WRKENV_LEV=\"2\" WRKENV_CD=\"9.1\" WRKENV_CD_PAR=\"9\" WRKENV_NAME=\"Сирота\" WRKENV_FREQ=\"0\" "
      "WRKENV_DT_BEG=\"01.01.2021\"/>"
      "<OTHER WRKENV_CD=\"x\"/></FACTHRM>")))
      << LastError.toStdString();
  // The file's kind is ignored; the old root of 2000 keeps its subtree and
  // takes the name and frequency; the root of 2021 is new and the child of
  // 2021 goes under it; an unknown parent code gives a root at the file's level.
  EXPECT_EQ(Nodes().toStdString(),
            "0/4/-/Физические факторы/6/2000-01-01/- | 0/4/-/Физические 2021/12/2021-01-01/- | "
            "1/4.2/4/Шум/24/2000-01-01/2030-12-31 | 1/4.2/4/Шум 2021/12/2021-01-01/- | "
            "2/4.2.3/4.2/Вибрация 'общая' & <прочая>/-/2000-01-01/2019-12-31 | 0/5/-/Прежний/6/2000-01-01/2019-12-31 | "
            "2/9.1/-/Сирота/0/2021-01-01/-");
  // Nodes() shows just the parent's code, which is 4 for both roots. Only the parent's begin date
  // tells whether the child went under the root of 2021 or the one of 2000.
  EXPECT_EQ(Text("SELECT P.WRKENV_DT_BEG FROM WORKENV W JOIN WORKENV P ON P.WRKENV_ID = W.WRKENV_ID_PAR "
                 "WHERE W.WRKENV_CD = '4.2' AND W.WRKENV_DT_BEG = '01.01.2021'"),
            "01.01.2021");
  // The first record claimed kind 1; the count shows that nothing was added there.
  EXPECT_EQ(Count("WORKENV", "WHERE ENVKND_ID = 1"), 1);
  // J45.0 finds the stored J450; a range or a service this database lacks is skipped.
  EXPECT_EQ(Text("SELECT LIST(DS_ID_BEG || '-' || DS_ID_END) FROM WORKENVDIAGNSEXCL WHERE WRKENV_ID <> 2"), "450-459");
  EXPECT_EQ(Inserted, 4);  // three nodes and the range
  // The root of 01.01.2000, which took the name and frequency of the first record.
  EXPECT_EQ(Updated, 1);
  // The same node again, with a range that starts at the same diagnosis and ends elsewhere. J450
  // and J45.0 both find id 450, so the stored 450-459 becomes 450-450 in place; a range is matched
  // by its beginning and not added a second time.
  ASSERT_TRUE(LoadBody(QStringLiteral(
      "<FACTHRM><REC WRKENV_LEV=\"1\" WRKENV_CD=\"4.2\" WRKENV_NAME=\"Шум 2021\" WRKENV_FREQ=\"12\" "
      "WRKENV_DT_BEG=\"01.01.2021\"><REC_DGNS DS_CD_BEG=\"J450\" DS_CD_END=\"J45.0\"/></REC></FACTHRM>")));
  EXPECT_EQ(Text("SELECT LIST(DS_ID_BEG || '-' || DS_ID_END) FROM WORKENVDIAGNSEXCL WHERE WRKENV_ID <> 2"), "450-450");
  EXPECT_EQ(Updated, 2);  // the node and the range
  EXPECT_EQ(Inserted, 0);
}

// Each case breaks one rule. Where a valid record precedes the broken one, the case also shows
// that work already done in the same load is taken back.
TEST_F(DMInitDBTest, ARefusedFileLeavesTheDatabaseAsItWas) {
  // Valid on its own, with a code the seed does not use, so it would be visible in Nodes() if a
  // failed load kept it. It has no begin date: a missing date is accepted, only a malformed one is
  // refused.
  const QString rec = QStringLiteral("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"7\" WRKENV_NAME=\"Новый\" WRKENV_FREQ=\"1\"/>");
  // One refused file; the error is a fragment to be found in LastError, not the full text.
  struct Case {
    const char* name;
    QString body;
    const char* error;  // what LastError says beside the file's name
  };
  // Adds the proper root element, so that just the records differ between these cases.
  const auto file = [](const QString& recs) { return QStringLiteral("<FACTHRM>%1</FACTHRM>").arg(recs); };
  // Records are numbered from 1, and services and ranges are counted from 1 within their own
  // record: the second REC_USL of the second REC is reported as "REC № 2, REC_USL № 2". A code of
  // blanks counts as a missing attribute. Numbers must be whole, so 1.5 is refused, and a date
  // must exist in the calendar, so 31.02.2021 is refused.
  const Case cases[] = {
      {"not XML", QStringLiteral("просто текст"), "Ошибка чтения XML-файла "},
      {"another root", QStringLiteral("<WORKKND>%1</WORKKND>").arg(rec), "корневой элемент WORKKND, ожидается FACTHRM"},
      {"no frequency", file(rec + "<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"Без частоты\"/>"),
       "элемент REC № 2: нет атрибута WRKENV_FREQ"},
      {"no level", file(rec + "<REC WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\"/>"), "REC № 2: нет атрибута WRKENV_LEV"},
      {"level not a number", file("<REC WRKENV_LEV=\"один\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\"/>"),
       "REC № 1: атрибут WRKENV_LEV: значение 'один' не является целым числом"},
      {"frequency not a number", file("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1.5\"/>"),
       "REC № 1: атрибут WRKENV_FREQ: значение '1.5' не является целым числом"},
      {"bad date", file("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\" WRKENV_DT_BEG=\"31.02.2021\"/>"),
       "REC № 1: атрибут WRKENV_DT_BEG: значение '31.02.2021' не является датой (ДД.ММ.ГГГГ)"},
      {"no code", file(rec + "<REC WRKENV_LEV=\"0\" WRKENV_CD=\"  \" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\"/>"),
       "REC № 2: нет атрибута WRKENV_CD"},
      {"no name", file("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_FREQ=\"1\"/>"), "REC № 1: нет атрибута WRKENV_NAME"},
      {"service without a code", file(rec + "<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\">"
                                            "<REC_USL USL_CD_NOM=\"A01.001.001\" WRKENVU_AGE_GE_40=\"0\"/>"
                                            "<REC_USL WRKENVU_AGE_GE_40=\"0\"/></REC>"),
       "REC № 2, REC_USL № 2: нет атрибута USL_CD_NOM"},
      {"service without the age flag", file("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\">"
                                            "<REC_USL USL_CD_NOM=\"A01.001.001\"/></REC>"),
       "REC № 1, REC_USL № 1: нет атрибута WRKENVU_AGE_GE_40"},
      {"range without its end", file("<REC WRKENV_LEV=\"0\" WRKENV_CD=\"8\" WRKENV_NAME=\"x\" WRKENV_FREQ=\"1\">"
                                     "<REC_DGNS DS_CD_BEG=\"J44\"/></REC>"),
       "REC № 1, REC_DGNS № 1: нет атрибута DS_CD_END"},
      {"a document type with an entity",
       QStringLiteral("<!DOCTYPE FACTHRM [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><FACTHRM><REC WRKENV_LEV=\"0\" "
                      "WRKENV_CD=\"8\" WRKENV_NAME=\"&e;\" WRKENV_FREQ=\"1\"/></FACTHRM>"),
       "DTD"},
  };
  // Taken once before the loop: anything left behind by one case would fail that case and all
  // later ones.
  const QString nodes = Nodes(), services = Services();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(c.body);
    EXPECT_FALSE(Load(path));
    // Exactly one occurrence: the path must be there for the user, and must not be added again
    // when the message passes through another level.
    EXPECT_EQ(LastError.count(path), 1) << LastError.toStdString();  // named once
    EXPECT_TRUE(LastError.contains(QString::fromUtf8(c.error))) << LastError.toStdString();
    EXPECT_EQ(Nodes(), nodes);
    EXPECT_EQ(Services(), services);
  }
  // A file that was never written fails the same way as a bad one, with false and a message.
  EXPECT_FALSE(Load(Path("missing.xml")));
  EXPECT_FALSE(LastError.isEmpty());
}

// Professions are matched by code alone. The test checks the in-place update, the cut of long
// names and that a refused file adds no row.
TEST_F(DMInitDBTest, ProfessionsUpdateTheNameOfAKnownCodeAndInsertTheRest) {
  // New keys start at 10, clear of the seeded key 1.
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '000001', 'Слесарь')",
                 "ALTER SEQUENCE GEN_PRFS_ID RESTART WITH 10"});
  // One Cyrillic letter 200 times, longer than the 128 characters expected in the table. A letter
  // of two UTF-8 bytes shows that the cut counts characters and not bytes.
  const QString longName(200, QChar(0x0416));
  // With the last argument true the kind is not used; 0 only fills its place.
  ASSERT_TRUE(Load(Write(QStringLiteral("<PROFESS><REC PRFS_CD=\"000001\" PRFS_NAME=\"Слесарь-ремонтник\"/>"
                                        "<!-- -->"
                                        "<REC PRFS_CD=\"000002\" PRFS_NAME=\"Токарь 'универсал'\"/>"
                                        "<REC PRFS_CD=\"000003\" PRFS_NAME=\"%1\"/></PROFESS>")
                             .arg(longName)),
                   0, true))
      << LastError.toStdString();
  // The long name is left out here to keep the expected text readable; it is checked on its own
  // below.
  EXPECT_EQ(Text("SELECT LIST(PRFS_CD || '=' || PRFS_NAME, ' | ') FROM (SELECT * FROM PROFESS WHERE PRFS_CD < '000003' "
                 "ORDER BY PRFS_CD)")
                .toStdString(),
            "000001=Слесарь-ремонтник | 000002=Токарь 'универсал'");
  EXPECT_EQ(Text("SELECT PRFS_NAME FROM PROFESS WHERE PRFS_CD = '000003'"), longName.left(128));
  // The key survives the update, so rows that refer to this profession still find it.
  EXPECT_EQ(Text("SELECT PRFS_ID FROM PROFESS WHERE PRFS_CD = '000001'"), "1");
  EXPECT_EQ(Inserted, 2);
  EXPECT_EQ(Updated, 1);
  // The second body puts a valid 000009 before the broken record, so the count below also proves
  // the rollback.
  const struct {
    const char* body;
    const char* error;
  } refused[] = {
      {"<FACTHRM/>", "корневой элемент FACTHRM, ожидается PROFESS"},
      {"<PROFESS><REC PRFS_CD=\"000009\" PRFS_NAME=\"x\"/><REC PRFS_NAME=\"Без кода\"/></PROFESS>", "REC № 2: нет атрибута PRFS_CD"},
      {"<PROFESS><REC PRFS_CD=\"000009\"/></PROFESS>", "REC № 1: нет атрибута PRFS_NAME"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.body);
    EXPECT_FALSE(Load(Write(QString::fromUtf8(r.body)), 0, true));
    EXPECT_TRUE(LastError.contains(QString::fromUtf8(r.error))) << LastError.toStdString();
    // One seeded and two inserted by the accepted file.
    EXPECT_EQ(Count("PROFESS"), 3);
  }
}

}  // namespace
