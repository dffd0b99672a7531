// The output runs of the registry module: the account head, the account
// workbooks, the persons DBF, the request workbooks, the identification
// query files (in parts, validated against SM_LIST.xsd), the block DBF of
// both layouts and the registry XML pair (validated against its XSDs);
// every failed run leaves no file behind.
#include "AppProc.h"
#include "DMAddr.h"
#include "DMFileDBF.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "DbfTable.h"
#include "IBDatabase.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "FileFailure.h"
#include "OutFileSet.h"
#include "PrmCheckXML.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"
#include "UnRecOMS.h"
#include "VarUtils.h"
#include "../../core/foundation/registryxml/RegistryFixture.h"

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
// Visit date shared by Row() and the visit records of OssidBlockRun. It lies inside the period of
// item 11 (1 to 31 January 2024), the item that Row() uses by default.
const QDate cVis(2024, 1, 15);

// Common ground of the output tests: a registry database with institution 5, two regions, insurer
// 20 and three accounts, plus a temporary folder for the files. Tests add their own patients with
// Person() and registry rows with Row(), load an account head and run one of the module's writers
// into Dir. Derived fixtures must call this SetUp first, because their rows refer to the accounts,
// items and service created here.
class OssidOut : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // A fatal assertion here ends SetUp, and gtest then skips the test body, so no run writes to a
    // folder that was not created.
    ASSERT_TRUE(Dir.isValid());
    Module = std::make_unique<TDtMdOssidRslt>(nullptr, DtMdObj());
    Addr = std::make_unique<TDtMdAddr>(nullptr, DtMdObj());
    // Module is handed a plain pointer and does not take ownership. Addr must therefore live until
    // Module is gone, which TearDown() sees to.
    Module->SetDtMdAddr(Addr.get());
    Glb = GlbVarGet(DtMdObj());
    Glb->TppCdOms = 1;
    Glb->TppCdBudget = 5;
    Glb->RgnCdMain = QStringLiteral("72");
    Glb->LpuId = 5;
    Glb->LpuOgrn = QStringLiteral("1027200000001");
    Fix().Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '720005', 'Поликлиника 5', 1)");
    Fix().Exec("INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_OKATO) VALUES ('72', 'Тюменская', '71000')");
    Fix().Exec("INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_OKATO) VALUES ('45', 'Курганская', '37000')");
    Fix().Exec("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, INSC_CDE, INSC_OGRN, INSC_CDE_PRVLG) "
               "VALUES (20, 'СМО', '72001', '1027700000002', '72011')");
    // The arguments are item, header, institution, payment type, first and last day. Items 13 and
    // 14 share header 202403 but differ in payment type and period. Item 14 begins before item 13
    // and ends after it, so the widest range of several accounts cannot be read off one header
    // month.
    Fix().HdItm(11, 202401, 5, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    Fix().HdItm(13, 202403, 5, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    Fix().HdItm(14, 202403, 5, 5, QDate(2024, 2, 20), QDate(2024, 4, 2));
    // Account 1 has format 0 and insurer 20 as its customer. Account 2 never gets a registry row
    // and serves as the empty account. Account 3 is the newest one and the one with a file name
    // prefix. Tests rely on these differences, so change them only together with the expected
    // values.
    Account(1, 11, 0, "acc1", QDate(2024, 2, 5), "CUST_ID = 20");
    Account(2, 13, 1, "acc2", QDate(2024, 4, 5));
    Account(3, 14, 4, "acc3", QDate(2024, 4, 10), "OSSIDACC_FILENAME_PREF = 'H'");
    Fix().Service(50, 3);
    Fix().Exec("UPDATE USL SET USL_CDE = 'З01' WHERE USL_CD = 50");
  }
  // The order matters: Module goes before Addr, whose pointer it was given, and both go before the
  // base class takes down the database module they were built on. Left to the members' own
  // destructors, Addr would go first, since it is declared after Module.
  void TearDown() override {
    Module.reset();
    Addr.reset();
    RegistryTest::TearDown();
  }
  // Adds the "COL = value; ..." pairs of extra to the columns, replacing
  // the value of a column already there.
  static void Merge(const QString& extra, QStringList& cols, QStringList& vals) {
    // The text is cut at semicolons, so a value cannot contain one. It must not end in "; "
    // either: the blank rest is not an empty part and would become a column without a name. Each
    // pair is cut at its first '=', so a value may hold further ones.
    for (const QString& pair : extra.split(';', Qt::SkipEmptyParts)) {
      const int eq = pair.indexOf('=');
      const QString col = pair.left(eq).trimmed(), val = pair.mid(eq + 1).trimmed();
      const int at = cols.indexOf(col);
      // Overwriting in place keeps cols and vals parallel and keeps a column from being named
      // twice, which an INSERT does not accept. For example "OSSIDACC_ID = 3" given to Row() turns
      // the default "1" at index 0 into "3", while "INSC_CD = 20" is appended to both lists.
      if (at >= 0) vals[at] = val;
      else cols << col, vals << val;
    }
  }
  // cols and vals must have equal length and matching order. The values go into the statement as
  // they stand, so texts and dates must bring their own quotes.
  void Insert(const char* table, const QStringList& cols, const QStringList& vals) {
    Fix().Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), cols.join(", "), vals.join(", ")));
  }
  // file is quoted here, but values in extra are raw SQL and need quotes of their own. The account
  // number follows from the id: account 1 is 'С-1'.
  void Account(int id, int hdItm, int fmt, const char* file, const QDate& dt, const QString& extra = QString()) {
    QStringList cols{"OSSIDACC_ID", "OSSIDHDITM_ID", "OSSIDACC_FMTOUT_ID", "OSSIDACC_FILENAME", "OSSIDACC_DT",
                     "OSSIDACC_NMB"};
    QStringList vals{QString::number(id), QString::number(hdItm), QString::number(fmt),
                     QStringLiteral("'%1'").arg(QLatin1String(file)), SqlDate(dt), QStringLiteral("'С-%1'").arg(id)};
    Merge(extra, cols, vals);
    Insert("OSSIDACCOUNT", cols, vals);
  }
  // Writes the patient in two tables: PERSON holds the birth date and whatever extra adds,
  // PERSHIST the names and sex. The history row is dated 2000-01-01, well before the visits of
  // 2024, so it holds for all of them until a test adds a later one. extra reaches PERSON only, so
  // a name cannot be overridden through it.
  void Person(int prsCd, const QString& surname, const QString& name, const QString& patronymic, const QString& sex,
              const QString& extra = QString()) {
    QStringList cols{"PRS_CD", "PRS_DT_BITH"}, vals{QString::number(prsCd), SqlDate(QDate(2010, 6, 1))};
    Merge(extra, cols, vals);
    Insert("PERSON", cols, vals);
    Fix().Exec(QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                              "PRS_DT_UPDATE) VALUES (%1, '%2', '%3', '%4', '%5', '2000-01-01')")
                   .arg(prsCd)
                   .arg(surname, name, patronymic, sex));
  }
  // A closed registry row of header 202401 (item 11 of institution 5),
  // account 1, payment type 1.
  void Row(int prsCd, double sm, const QString& extra = QString()) {
    QStringList cols{"OSSIDACC_ID", "OSSIDHDITM_ID", "OSSIDHD_ID", "TPP_CD", "PRSSL_CLOSED", "PRS_CD", "PRS_CD_PAR",
                     "USL_ID_OSSID", "VIS_DT", "USL_SM", "VISUSL_QTY", "OSSID_CASE_ID"};
    // QString::number keeps six significant digits by default: 100.125 and 1500.5 arrive
    // unchanged, but 12345.67 would be stored as 12345.7. Keep the sums of new rows within six
    // digits, or pass USL_SM through extra.
    QStringList vals{"1", "11", "202401", "1", "1", QString::number(prsCd), QString::number(prsCd), "50", SqlDate(cVis),
                     QString::number(sm), "1", "1"};
    Merge(extra, cols, vals);
    Insert("REESTR", cols, vals);
  }
  // Item 12 of header 202401, of institution 6.
  void OtherInstitutionItem() {
    // Gives the tests a row that matches the header but not the institution. A query that filtered
    // by header alone would then list a stranger's patient and fail the comparison of names.
    Fix().Exec("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '720006', 'Поликлиника 6', 1)");
    Fix().HdItm(12, 202401, 6, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
  }
  // Folders are listed along with files, so a folder standing in a file's place shows up too.
  // Hidden entries are not listed. The names come sorted, which lets the tests compare whole
  // lists.
  QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
  QString Path(const QString& name) const { return QDir(Dir.path()).filePath(name); }
  // A file that cannot be opened reads as empty, the same as an empty one. Comparisons therefore
  // use content that is not empty, such as "older".
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Truncates a file already there. The assertion returns from this function only, so the calling
  // test goes on with a recorded failure.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir Dir;
  std::unique_ptr<TDtMdOssidRslt> Module;
  std::unique_ptr<TDtMdAddr> Addr;
  // Not owned: the global settings belong to the data module, and the fixture only fills them in.
  TGlbVar* Glb = nullptr;
};

// ---------------------------------------------------------------- account head

TEST_F(OssidOut, OneAccountLoadsItsOwnHeaderSeveralTheWidestRangeAndTheNewestOfTheLast) {
  // The row of 999 is not closed and must not count in any sum. That leaves 100 for account 1 and
  // 40.5 for account 3.
  Person(7, "Яковлев", "Иван", "Петрович", "М");
  Row(7, 100);
  Row(7, 40.5, "OSSIDACC_ID = 3");
  Row(7, 999, "PRSSL_CLOSED = 0");
  // The second argument is the set of services: "-1" sets no limit, while the list "50" used
  // further down comes back in UslIdSet.
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1"))) << Module->LastError().toStdString();
  TOssidAccSetParams h = Module->AccHead();
  EXPECT_EQ(h.OssidHdIdFrom, 202401);
  EXPECT_EQ(h.OssidHdIdTo, 202401);
  EXPECT_EQ(h.DtBeg, QDate(2024, 1, 1));
  EXPECT_EQ(h.DtEnd, QDate(2024, 1, 31));
  EXPECT_EQ(h.OssidAccId, 1);
  EXPECT_EQ(h.AccCnt, 1);
  EXPECT_EQ(h.FmtOutId, 0);
  EXPECT_EQ(h.TppCd.toInt(), 1);
  EXPECT_EQ(h.FileName, QStringLiteral("acc1"));
  EXPECT_TRUE(VarIsClear(h.FileNamePref));
  EXPECT_EQ(h.AccNmb, QStringLiteral("С-1"));
  EXPECT_EQ(h.AccDt, QDate(2024, 2, 5));
  EXPECT_EQ(VarToStr(h.CustInscCde), QStringLiteral("72001"));
  EXPECT_EQ(h.RgnOkato, QStringLiteral("71000"));
  EXPECT_DOUBLE_EQ(h.AccSm, 100);

  // Blanks around the numbers are accepted. The period runs from the earliest first day (1
  // January, item 11) to the latest last day (2 April, item 14), and the headers from 202401 to
  // 202403.
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral(" 1, 2,3"), QStringLiteral("50"))) << Module->LastError().toStdString();
  h = Module->AccHead();
  EXPECT_EQ(h.OssidHdIdFrom, 202401);
  EXPECT_EQ(h.OssidHdIdTo, 202403);
  EXPECT_EQ(h.DtBeg, QDate(2024, 1, 1));
  EXPECT_EQ(h.DtEnd, QDate(2024, 4, 2));
  // With several accounts there is no single id, so the head carries -1 and AccCnt tells how many
  // there are.
  EXPECT_EQ(h.OssidAccId, -1);
  EXPECT_EQ(h.AccCnt, 3);
  EXPECT_EQ(h.FmtOutId, 4);  // account 3, the newest of header 202403
  EXPECT_EQ(h.TppCd.toInt(), 5);
  EXPECT_EQ(h.FileName, QStringLiteral("acc3"));
  EXPECT_EQ(VarToStr(h.FileNamePref), QStringLiteral("H"));
  // The customer comes from the newest account as well. Account 3 has none, so the code stays
  // clear although account 1 names insurer 20.
  EXPECT_TRUE(VarIsClear(h.CustInscCde));
  EXPECT_EQ(h.UslIdSet, QStringLiteral("50"));
  // 100 of account 1 plus 40.5 of account 3. Account 2 adds nothing, and the open row of 999 is
  // left out again.
  EXPECT_DOUBLE_EQ(h.AccSm, 140.5);
  EXPECT_TRUE(Module->IsXmlOutFmt());
}

TEST_F(OssidOut, AccountListThatIsNoListOrNamesNoAccountIsRefused) {
  struct Case { const char* List; const char* Error; };
  // Each item has to parse as a whole number, and the message quotes the item that does not. In
  // the third case the leading 1 does not save the item: "1) OR (1=1" is judged as a whole. The
  // last case is a proper number that no account has.
  for (const Case& c : {Case{"", "Не определен список счетов"}, Case{"1,x", "'x' не является целым числом"},
                        Case{"1) OR (1=1", "не является целым числом"}, Case{"99", "Не найден счет реестра: 99"}}) {
    EXPECT_FALSE(Module->LoadOssidAccHead(QLatin1String(c.List), QStringLiteral("-1"))) << c.List;
    EXPECT_TRUE(Module->LastError().contains(QString::fromUtf8(c.Error))) << Module->LastError().toStdString();
  }
}

// The check dialog opens on the head's format with the duplicate check off
// and disabled; OK keeps the kind chosen, Cancel changes nothing.
TEST_F(OssidOut, XmlFormatsAndTheCheckDialogKind) {
  TOssidAccSetParams h;
  // Formats 0, 4, 5 and 8 count as XML, the other values tried here do not. The value 7 is not
  // covered.
  for (int fmt : {-1, 0, 1, 2, 3, 4, 5, 6, 8}) {
    h.FmtOutId = fmt;
    Module->SetAccHead(h);
    EXPECT_EQ(Module->IsXmlOutFmt(), fmt == 0 || fmt == 4 || fmt == 5 || fmt == 8) << fmt;
  }
  // Both rounds pick the same other kind in the dialog and differ only in the button. Cancel must
  // therefore throw away a choice that was really made, not one left as it was.
  for (bool ok : {false, true}) {
    h.FmtOutId = 4;
    Module->SetAccHead(h);
    // Both flags start as false and are set from inside the dialog. If the dialog never opened,
    // the checks after the call would fail instead of passing unnoticed.
    bool preset = false, duplicateOff = false;
    // The handler has to be in place before ExecPrmCheckXml(), because the call does not return
    // until the dialog is closed. Button 2 stands for format 4 and button 3 for format 5.
    OnModal<TfrmPrmCheckXML>([&](TfrmPrmCheckXML* d) {
      preset = d->rdMode[2]->isChecked();
      duplicateOff = !d->chBxPrsIdDouble->isChecked() && !d->chBxPrsIdDouble->isEnabled();
      d->rdMode[3]->setChecked(true);
      (ok ? d->btnOk : d->btnCancel)->click();
    });
    EXPECT_EQ(Module->ExecPrmCheckXml(), ok);
    EXPECT_TRUE(preset);
    EXPECT_TRUE(duplicateOff);
    EXPECT_EQ(Module->AccHead().FmtOutId, ok ? 5 : 4);
  }
  // Going through the dialog twice has not turned the check on. It is a separate switch that the
  // caller sets.
  EXPECT_FALSE(Module->XmlCheck());
  Module->SetXmlCheck(true);
  EXPECT_TRUE(Module->XmlCheck());
}

// ---------------------------------------------------------------- workbooks

TEST_F(OssidOut, WorkbookRunsRefuseFormatsNamesFoldersAndEmptyAccountsWritingNothing) {
  // Account 1 gets a valid row, so the refusals in the table below come from the format, the name
  // or the folder and not from a lack of data.
  Person(7, "Яковлев", "Иван", "Петрович", "М");
  Row(7, 100);
  struct Case {
    // Chooses the method: true runs WriteExcelAccLines(), false WriteExcelAcc(). Their messages
    // differ only in capitals and closing marks, and these differences tell here which of the two
    // answered.
    bool Lines;
    int Fmt;
    const char* File;
    const char* Folder;  // under the test folder
    const char* Error;
  };
  const Case cases[] = {
      {false, 2, "acc1", "", "Для указанного формата файл не формируется."},
      {true, 4, "acc1", "", "Для указанного формата Файл не формируется!"},
      {false, 0, "", "", "Для счета не указано имя файла"},
      {false, 0, "../acc1", "", "Недопустимое имя файла: ../acc1"},
      {false, 0, "acc1", "missing", "не найдена"},
  };
  for (const Case& c : cases) {
    // The head is loaded afresh for each case, since the case before has overwritten its format
    // and file name.
    ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
    TOssidAccSetParams h = Module->AccHead();
    h.FmtOutId = c.Fmt;
    h.FileName = QLatin1String(c.File);
    Module->SetAccHead(h);
    // An empty c.Folder gives the test folder itself. "missing" names a subfolder that is never
    // created.
    const QString folder = Path(QLatin1String(c.Folder));
    EXPECT_FALSE(c.Lines ? Module->WriteExcelAccLines(folder) : Module->WriteExcelAcc(folder)) << c.Error;
    EXPECT_TRUE(Module->LastError().contains(QString::fromUtf8(c.Error))) << Module->LastError().toStdString();
    // A refused run must not leave the output dataset open for the next one.
    EXPECT_FALSE(Module->clDSReestr.Active());
  }
  // Account 2 has no rows.
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("2"), QStringLiteral("-1")));
  EXPECT_FALSE(Module->WriteExcelAcc(Dir.path()));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Нет данных для подготовки файла."));
  EXPECT_FALSE(Module->WriteExcelAccLines(Dir.path()));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Нет данных для подготовки файла!"));
  // One look at the folder covers all the refusals above, because any file they had left would
  // still be here.
  EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();

  // The same account with its own head goes through, which shows that the refusals came from the
  // changed values.
  ASSERT_TRUE(Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")));
  ASSERT_TRUE(Module->WriteExcelAcc(Dir.path())) << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"acc1.xlsx"});
  EXPECT_FALSE(Module->clDSReestr.Active());
}

// ---------------------------------------------------------------- persons DBF

class OssidPrsDbf : public OssidOut {
protected:
  // Two patients whose code order is the reverse of their name order, each with a privilege
  // document. One document has a series and a number, the other only a number, which covers both
  // ways of filling the column SN_R.
  void SetUp() override {
    OssidOut::SetUp();
    Fix().Exec("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD) VALUES (3, '081')");
    Fix().Exec("INSERT INTO DOCUM (DCM_ID, DCM_NAME) VALUES (4, 'Удостоверение')");
    Fix().Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, DCM_ID, PRSPRVLG_NMB) VALUES (1, 7, 3, 4, '12345')");
    Fix().Exec("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, DCM_ID, PRSPRVLG_SER, PRSPRVLG_NMB) "
               "VALUES (2, 8, 3, 4, 'АБ', '777')");
    Person(7, "Яковлев", "Иван", "Петрович", "М", "PRS_SNILS = '123-456-789 01'");
    Person(8, "Андреев", "Олег", "", "М");
    Row(7, 1500.5, "PRSPRVLG_ID = 1; INSC_CD = 20; VISUSL_QTY = 2");
    Row(8, 300, "PRSPRVLG_ID = 2; INSC_CD = 20");
    Glb->TppCdDms = 2;
  }
  // WritePrsDbf() takes its lines from clDSReestr, so the head and this dataset have to be built
  // before it. After a change in the database, Build() must run again or the old values are
  // written. The total is not needed here.
  bool Build() {
    if (!Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1"))) return false;
    double total = 0;
    return Module->BuildOutputDS(Module->clDSReestr, total);
  }
};

TEST_F(OssidPrsDbf, LinesReadBackInNameOrderWithTheirNumbersPrivilegesAndPeriod) {
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  ASSERT_TRUE(Module->WritePrsDbf(Dir.path(), QStringLiteral("PRS"))) << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"PRS.DBF"});
  // Byte 29 of a DBF header is the language driver, by which a reader picks the code page of the
  // texts. A wrong value would leave the bytes right and the names unreadable.
  EXPECT_EQ(quint8(Read(Path("PRS.DBF")).at(29)), 38);
  TDbfTable t;
  t.Open(Path("PRS.DBF"));
  ASSERT_EQ(t.FieldCount(), 30);
  EXPECT_EQ(t.Field(0).Name, QStringLiteral("SS"));
  EXPECT_EQ(t.Field(29).Name, QStringLiteral("RN_MO"));
  ASSERT_EQ(t.RecordCount(), 2);
  // Looks a column up by name, so the checks below do not depend on its position.
  auto v = [&t](int rec, const char* col) { return t.Value(rec, t.FieldIndex(QLatin1String(col))); };
  // Андреев before Яковлев.
  EXPECT_EQ(v(0, "FAM").toString(), QStringLiteral("Андреев"));
  EXPECT_EQ(v(0, "SN_R").toString(), QStringLiteral("АБ 777"));
  EXPECT_EQ(v(1, "SN_R").toString(), QStringLiteral("12345"));
  // The line numbers follow the name order, not the patient codes: patient 8 gets 1 and patient 7
  // gets 2.
  EXPECT_EQ(v(0, "N_PP").toInt(), 1);
  EXPECT_EQ(v(1, "N_PP").toInt(), 2);
  EXPECT_EQ(v(1, "SS").toString(), QStringLiteral("123-456-789 01"));
  EXPECT_EQ(v(1, "W").toString(), QStringLiteral("М"));
  EXPECT_EQ(v(1, "DR").toDate(), QDate(2010, 6, 1));
  // This is the insurer's INSC_CDE_PRVLG, 72011. The ordinary code 72001 goes into the account
  // head and the identification query.
  EXPECT_EQ(v(1, "RN_SMO").toString(), QStringLiteral("72011"));
  EXPECT_EQ(v(1, "PRIV").toString(), QStringLiteral("081"));
  EXPECT_EQ(v(1, "D_NAME").toString(), QStringLiteral("Удостоверение"));
  EXPECT_EQ(v(1, "DATE_VR").toDate(), cVis);
  EXPECT_EQ(v(1, "USL").toString(), QStringLiteral("З01"));
  EXPECT_EQ(v(1, "OB").toInt(), 2);
  EXPECT_DOUBLE_EQ(v(1, "SL_ALL").toDouble(), 1500.5);
  EXPECT_EQ(v(1, "NUM_S").toString(), QStringLiteral("С-1"));
  EXPECT_EQ(v(1, "DATA_S").toDate(), QDate(2024, 2, 5));
  EXPECT_EQ(v(1, "C_OGRN").toString(), QStringLiteral("1027200000001"));
  EXPECT_EQ(v(1, "PCOD").toString(), QStringLiteral("1027200000001"));  // no doctor on the row
  // The first day of the month of header 202401, not the date of the visit.
  EXPECT_EQ(v(1, "PERIOD").toDate(), QDate(2024, 1, 1));
  EXPECT_EQ(v(1, "V_USL").toString(), QStringLiteral("1"));
  EXPECT_EQ(v(1, "RN_MO").toString(), QStringLiteral("720005"));
}

// The target must change only after the whole file has been written. The bad value sits in the
// line of patient 8, which is the first line in name order.
TEST_F(OssidPrsDbf, AFailedRunLeavesTheOlderFileAsItWas) {
  Write(Path("PRS.DBF"), "older");
  // A quantity of five digits does not fit OB NUMERIC(4).
  Fix().Exec("UPDATE REESTR SET VISUSL_QTY = 12345 WHERE PRS_CD = 8");
  // Building the dataset accepts the quantity. It is the writing that finds 12345 too wide for the
  // column, so the failure happens while the new file is being made.
  ASSERT_TRUE(Build()) << Module->LastError().toStdString();
  EXPECT_FALSE(Module->WritePrsDbf(Dir.path(), QStringLiteral("PRS")));
  EXPECT_TRUE(Module->LastError().contains(QStringLiteral("OB"))) << Module->LastError().toStdString();
  // The list holds just the old name, so the failed run has not left a temporary file next to it
  // either.
  EXPECT_EQ(Files(), QStringList{"PRS.DBF"});
  EXPECT_EQ(Read(Path("PRS.DBF")), QByteArray("older"));
  // The same run without the bad value replaces it.
  Fix().Exec("UPDATE REESTR SET VISUSL_QTY = 1 WHERE PRS_CD = 8");
  // The dataset still holds 12345 from the first build and has to be built again to see the
  // corrected row.
  ASSERT_TRUE(Build());
  ASSERT_TRUE(Module->WritePrsDbf(Dir.path(), QStringLiteral("PRS"))) << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"PRS.DBF"});
  EXPECT_NE(Read(Path("PRS.DBF")), QByteArray("older"));
}

// ---------------------------------------------------------------- identification query

class OssidPrsIdent : public OssidOut {
protected:
  // Runs the query for payment types 1 and 5 into the test folder. The defaults are no limit by
  // region, header 202401 and base name Q, from which the parts are named Q_0.XML, Q_1.XML and so
  // on.
  bool Ident(const QString& rgnSet = QStringLiteral("-1"), int hd = 202401, const QString& name = QStringLiteral("Q")) {
    return Module->WritePrsIdentQry(Dir.path(), name, Msg, QStringLiteral("1, 5"), rgnSet, hd);
  }
  std::unique_ptr<TXmlDoc> Doc(const QString& file) const { return std::make_unique<TXmlDoc>(Path(file)); }
  // Filled by each run and shared by all calls in a test. A failed run after a good one must leave
  // it empty, which several tests check.
  QString Msg;
};

// Patients 10000 + n (n from 0) with a row each in header hd (of institution
// 5's item 11), in one statement.
void ManyPatients(TRegistryFixture fix, int count, int hd) {
  // The recursion yields 0 to 99, and joining it with itself gives 0 to 9999, so count can be at
  // most 10000. The join keeps the recursion shallow: Firebird limits its depth, and counting to
  // several thousand directly would exceed it.
  const QString numbers = QStringLiteral(
      "WITH RECURSIVE D AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM D WHERE I < 99) "
      "SELECT A.I * 100 + B.I AS N FROM D A CROSS JOIN D B WHERE A.I * 100 + B.I < %1").arg(count);
  fix.Exec(QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) SELECT 10000 + N, DATE '1990-01-01' FROM (%1)")
               .arg(numbers));
  // Padding with zeros makes the text order equal to the number order. Patient 10000 + 2000 is
  // 'Ф02000' and comes first in the second part of 2000.
  fix.Exec(QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                          "SELECT 10000 + N, 'Ф' || LPAD(N, 5, '0'), 'Имя', 'М', DATE '2000-01-01' FROM (%1)")
               .arg(numbers));
  // arg() fills the lowest marker first, so numbers goes into %1 although %2 stands before it in
  // the text. The rows carry no account, as the identification query is asked by header and item.
  // Patient and representative are the same person.
  fix.Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRS_CD, PRS_CD_PAR, VIS_DT) "
                          "SELECT 11, %2, 1, 10000 + N, 10000 + N, DATE '2024-05-10' FROM (%1)")
               .arg(numbers)
               .arg(hd));
}

TEST_F(OssidPrsIdent, PersonsGoInPartsOf2000WithoutAnEmptyLastPart) {
  // 4500 patients make two full parts and a rest of 500. The copy below takes patients 10000 to
  // 13999, exactly 4000, into header 202406, where a run that opened a new part too early would
  // write an empty third one. The copies have payment type 5, the second type Ident() asks for.
  ManyPatients(Fix(), 4500, 202405);
  Fix().Exec("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, TPP_CD, PRS_CD, PRS_CD_PAR, VIS_DT) "
             "SELECT 11, 202406, 5, PRS_CD, PRS_CD, VIS_DT FROM REESTR WHERE PRS_CD < 14000");
  struct Case { int Hd; QList<int> Counts; };
  for (const Case& c : {Case{202405, {2000, 2000, 500}}, Case{202406, {2000, 2000}}}) {
    // Clears the parts of the case before: otherwise Q_2.XML of the first case would still be
    // there in the second. The folder itself goes too, so it is created again.
    QDir(Dir.path()).removeRecursively();
    QDir().mkpath(Dir.path());
    ASSERT_TRUE(Ident(QStringLiteral("-1"), c.Hd)) << Module->LastError().toStdString();
    QStringList expected;
    for (int n = 0; n < c.Counts.size(); ++n) expected << QStringLiteral("Q_%1.XML").arg(n);
    EXPECT_EQ(Files(), expected);
    // The message gives the number of parts and the base name, not the names of the single parts.
    EXPECT_EQ(Msg, QStringLiteral("%1 файл(а) Q.XML успешно сформирован(ы) в папке %2")
                       .arg(c.Counts.size())
                       .arg(QDir::toNativeSeparators(Dir.path())));
    QStringList firsts;
    for (int n = 0; n < c.Counts.size(); ++n) {
      const auto doc = Doc(expected[n]);
      EXPECT_EQ(doc->Count("/SM_LIST/SM"), c.Counts[n]) << n;
      EXPECT_EQ(doc->Validate("SM_LIST.xsd"), QString()) << n;
      // value(0) gives an empty text when the part has no person, so a wrong file fails the
      // comparison instead of stopping the test.
      firsts << doc->Texts("/SM_LIST/SM[1]/FAM").value(0);
    }
    // By name across the parts.
    EXPECT_EQ(firsts.first(), QStringLiteral("Ф00000"));
    EXPECT_EQ(firsts.value(1), QStringLiteral("Ф02000"));
  }
}

TEST_F(OssidPrsIdent, ARepresentativeIsAskedWithTheChildsPolicyAndAPatientWithoutPolicyGetsThePlaceholder) {
  // Patient 7 is the child, 8 the representative and 9 a patient without a policy. Patients 7 and
  // 8 have different SNILS numbers, so a mix-up of the two shows in the output.
  Person(7, "Петров", "Петр", "Петрович", "М", "PRS_SNILS = '111-111-111 11'");
  Person(8, "Иванова", "Мария", "Ивановна", "Ж",
         "PRS_DT_BITH = '1980-03-15'; PRS_SNILS = '222-222-222 22'; DCMPRS_ID = 14; PRS_PASP_SER = '7101'; "
         "PRS_PASP_NMB = '123456'");
  Person(9, "Сидоров", "Сидор", " ", "Ж");
  Fix().Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PLCYTP_ID, PRSINS_POLICY_NMB) VALUES (70, 7, 3, '7200123')");
  // Two visits of the same child and representative. They must give one SM element with the
  // earlier date, 3 January, although the row with that date is inserted second.
  Row(7, 10, "PRS_CD_PAR = 8; PRSINS_ID = 70; INSC_CD = 20; RGN_CD = '72'");
  Row(7, 10, "PRS_CD_PAR = 8; PRSINS_ID = 70; INSC_CD = 20; RGN_CD = '72'; VIS_DT = '2024-01-03'");
  // Without a representative the patient is asked under his own name.
  Row(9, 10, "PRS_CD_PAR = NULL");
  Row(9, 10, "TPP_CD = 2");  // another payment type: not asked
  ASSERT_TRUE(Ident()) << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"Q_0.XML"});
  EXPECT_TRUE(Msg.startsWith(QStringLiteral("1 файл(а) Q.XML"))) << Msg.toStdString();
  const auto doc = Doc("Q_0.XML");
  EXPECT_EQ(doc->Validate("SM_LIST.xsd"), QString());
  ASSERT_EQ(doc->Count("/SM_LIST/SM"), 2);
  const char* const rep = "/SM_LIST/SM[1]/";  // Иванова before Сидоров
  // Joins all matches with '|', so an element written twice shows up as "a|b" and one left out as
  // an empty text.
  auto text = [&doc](const char* path, const char* element) {
    return doc->Texts((QByteArray(path) + element).constData()).join('|');
  };
  // The code stays that of the child, while names, sex, birth date, SNILS and identity document
  // are the representative's. This ties the answer back to the patient treated.
  EXPECT_EQ(text(rep, "ID_PAC"), QStringLiteral("7"));
  EXPECT_EQ(text(rep, "FAM") + text(rep, "IM") + text(rep, "OT"), QStringLiteral("ИвановаМарияИвановна"));
  EXPECT_EQ(text(rep, "W"), QStringLiteral("2"));
  EXPECT_EQ(text(rep, "DR"), QStringLiteral("1980-03-15"));
  EXPECT_EQ(text(rep, "DATA_USL"), QStringLiteral("2024-01-03"));
  EXPECT_EQ(text(rep, "SNILS"), QStringLiteral("222-222-222 22"));
  // Document type 14, series 7101 and number 123456 read one after another.
  EXPECT_EQ(text(rep, "DOCTYPE") + text(rep, "DOCSER") + text(rep, "DOCNUM"), QStringLiteral("147101123456"));
  // The policy is the child's: the representative has none in the database. It has a number but no
  // series, hence no text for SPOLIS in the next check.
  EXPECT_EQ(text(rep, "VPOLIS") + "/" + text(rep, "NPOLIS"), QStringLiteral("3/7200123"));
  EXPECT_EQ(text(rep, "SPOLIS"), QString());
  EXPECT_EQ(text(rep, "SMO") + "/" + text(rep, "SMO_OGRN") + "/" + text(rep, "SMO_OK"),
            QStringLiteral("72001/1027700000002/71000"));
  const char* const own = "/SM_LIST/SM[2]/";
  EXPECT_EQ(text(own, "FAM"), QStringLiteral("Сидоров"));
  // The patronymic is a single blank, which counts as none: the element is left out rather than
  // written empty.
  EXPECT_EQ(doc->Count("/SM_LIST/SM[2]/OT"), 0);
  EXPECT_EQ(text(own, "W"), QStringLiteral("2"));
  // Without a policy the query still carries a type, a series, a number and an insurer code, all
  // of them placeholders. SMO_OK is left out.
  EXPECT_EQ(QStringList({text(own, "VPOLIS"), text(own, "SPOLIS"), text(own, "NPOLIS"), text(own, "SMO")}),
            QStringList({"1", "0000", "0000", "72000"}));
  EXPECT_EQ(doc->Count("/SM_LIST/SM[2]/SMO_OK"), 0);
}

TEST_F(OssidPrsIdent, TheRegionSetSelectsRowsByCodeAndNullWithoutRegion) {
  // One patient for region 72, one for region 45 and one with no region, so each list of names
  // below shows exactly which rows a set has picked.
  Person(7, "Аникин", "А", "", "М");
  Person(8, "Борисов", "Б", "", "М");
  Person(9, "Васильев", "В", "", "М");
  Row(7, 10, "RGN_CD = '72'");
  Row(8, 10, "RGN_CD = '45'");
  Row(9, 10);
  // Another institution's item of the same header: its patient is never listed.
  OtherInstitutionItem();
  // Patient 6 is in region 72. Without the limit to institution 5 he would appear in the results
  // for "-1" and for "72".
  Person(6, "Гусев", "Г", "", "М");
  Row(6, 10, "RGN_CD = '72'; OSSIDHDITM_ID = 12");
  struct Case { const char* Set; QStringList Names; };
  const Case cases[] = {{"-1", {"Аникин", "Борисов", "Васильев"}}, {"NULL", {"Васильев"}},
                        {"45, NULL", {"Борисов", "Васильев"}}, {"72", {"Аникин"}},
                        {"'72' OR 1=1", {}}, {"99", {}}};
  for (const Case& c : cases) {
    // Removes the file of the case before, since a leftover would pass for the output of a run
    // that wrote nothing.
    QFile::remove(Path("Q_0.XML"));
    const bool ok = Ident(QLatin1String(c.Set));
    // A selection without patients counts as a failed run, not as an empty file.
    EXPECT_EQ(ok, !c.Names.isEmpty()) << c.Set;
    if (!ok) {
      // A code is a bound value: one that is no code selects nothing.
      EXPECT_FALSE(QFile::exists(Path("Q_0.XML")));
      EXPECT_TRUE(Msg.isEmpty());
      continue;
    }
    EXPECT_EQ(Doc("Q_0.XML")->Texts("/SM_LIST/SM/FAM"), c.Names) << c.Set;
  }
}

TEST_F(OssidPrsIdent, BadNamesFoldersAndAFailedPartWriteNothing) {
  // 2500 patients need two parts, so there is a second file whose placing can fail after the first
  // one is ready.
  ManyPatients(Fix(), 2500, 202405);
  Write(Path("Q_0.XML"), "older");
  // The second part cannot be put in place: its name is taken by a folder.
  QDir().mkpath(Path("Q_1.XML/x"));
  EXPECT_FALSE(Ident(QStringLiteral("-1"), 202405));
  EXPECT_FALSE(Module->LastError().isEmpty());
  EXPECT_TRUE(Msg.isEmpty());
  // Part 0 could be written, yet its older content is back: the parts of a run are replaced
  // together or not at all.
  EXPECT_EQ(Read(Path("Q_0.XML")), QByteArray("older"));
  EXPECT_EQ(Files(), QStringList({"Q_0.XML", "Q_1.XML"}));
  // The folder has served its purpose. With it gone, the last check can expect Q_0.XML alone.
  QDir(Path("Q_1.XML")).removeRecursively();

  struct Case { const char* Name; const char* Error; };
  // A name with a path in it or with a control character is refused before any file is made.
  for (const Case& c : {Case{"../Q", "Недопустимое имя файла: ../Q"}, Case{"a\tb", "Недопустимое имя файла"}}) {
    EXPECT_FALSE(Ident(QStringLiteral("-1"), 202405, QLatin1String(c.Name)));
    EXPECT_TRUE(Module->LastError().startsWith(QString::fromUtf8(c.Error))) << Module->LastError().toStdString();
  }
  EXPECT_FALSE(Module->WritePrsIdentQry(Path("missing"), QStringLiteral("Q"), Msg, QStringLiteral("1, 5"),
                                        QStringLiteral("-1"), 202405));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Папка %1 не найдена").arg(QDir::toNativeSeparators(Path("missing"))));
  // The payment types must be separated by commas. A semicolon makes the list invalid, and the run
  // is refused.
  EXPECT_FALSE(Module->WritePrsIdentQry(Dir.path(), QStringLiteral("Q"), Msg, QStringLiteral("1; 5"),
                                        QStringLiteral("-1"), 202405));
  EXPECT_TRUE(Module->LastError().startsWith(QStringLiteral("PrsId: -1 ("))) << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"Q_0.XML"});
  EXPECT_EQ(Read(Path("Q_0.XML")), QByteArray("older"));
}

// ---------------------------------------------------------------- request workbooks

TEST_F(OssidOut, RequestWorkbookListsEachPersonOnceWithTodaysNames) {
  // The later history row renames patient 7 as of yesterday. At the visit in 2024 he was still
  // Яковлев, so the expected Яковлева shows that the names are those of today and not those of the
  // visit.
  Person(7, "Яковлев", "Иван", "Петрович", "М");
  Fix().Exec("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
             "VALUES (7, 'Яковлева', 'Иван', 'Петрович', 'М', CURRENT_DATE - 1)");
  Person(8, "Андреев", "Олег", "", "М");
  Row(7, 10);
  // A second visit, not closed. It neither lists the patient twice nor has to be closed to count,
  // unlike in the account head.
  Row(7, 20, "VIS_DT = '2024-01-20'; PRSSL_CLOSED = 0");
  Row(8, 10);
  Row(8, 10, "OSSIDHD_ID = 202403");
  // Another institution's item of the same header: its patient is not this one's.
  OtherInstitutionItem();
  Person(9, "Борисов", "Борис", "", "М");
  Row(9, 10, "OSSIDHDITM_ID = 12");
  TClientDataSet ds;
  ASSERT_TRUE(Module->LoadPrsScStQry(202401, ds)) << Module->LastError().toStdString();
  QStringList names;
  for (ds.First(); !ds.Eof(); ds.Next()) names << ds.FieldByName("PRS_SURNAME")->AsString();
  EXPECT_EQ(names, QStringList({"Андреев", "Яковлева"}));

  ASSERT_TRUE(Module->WriteScStIdentQry(Dir.path(), QStringLiteral("REQ"), QDate(2024, 2, 1), 202401))
      << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList{"REQ_0.xlsx"});
  // No row has header 209901, so the run reports that there is nothing to write.
  EXPECT_FALSE(Module->WriteScStIdentQry(Dir.path(), QStringLiteral("REQ"), QDate(2024, 2, 1), 209901));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Нет данных для подготовки файла."));
  EXPECT_FALSE(Module->WriteScStIdentQry(Dir.path(), QStringLiteral("a/b"), QDate(2024, 2, 1), 202401));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Недопустимое имя файла: a/b"));
}

// ---------------------------------------------------------------- the file set

TEST(OutFileSet, AllFilesAppearOnlyOnCommit) {
  // Works on TOutFileSet alone, without a database. Add() gives the temporary path to write to,
  // Commit() puts the files in place, and destroying a set that was not committed drops its files.
  QTemporaryDir dir;
  const QString a = dir.filePath("A.XML"), b = dir.filePath("B.XML");
  {
    QFile old(a);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  auto write = [](const QString& path, const char* text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  {
    // Leaving this block without Commit() must delete both temporary files. B.XML never appears,
    // and A.XML remains the only file in the folder.
    TOutFileSet files;
    write(files.Add(a), "new a");
    write(files.Add(b), "new b");
    EXPECT_EQ(files.Count(), 2);
  }  // not committed
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"A.XML"});
  {
    TOutFileSet files;
    write(files.Add(a), "new a");
    write(files.Add(b), "new b");
    files.Commit();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"A.XML", "B.XML"}));
  QFile f(a);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("new a"));
  // A temporary file gone before the commit fails it; the older files are
  // put back.
  {
    TOutFileSet files;
    write(files.Add(a), "newer a");
    // The path returned for B.XML is removed and never written, so the commit finds nothing to put
    // in place. A.XML was added first and has a valid new file. It must still hold "new a"
    // afterwards.
    QFile::remove(files.Add(b));
    EXPECT_THROW(files.Commit(), std::exception);
  }
  QFile fa(a), fb(b);
  ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
  EXPECT_EQ(fa.readAll(), QByteArray("new a"));
  EXPECT_EQ(fb.readAll(), QByteArray("new b"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"A.XML", "B.XML"}));
}

// Two runs into one folder at once: each commits its own file, neither
// deletes the other's, and no temporary or older file is left.
TEST(OutFileSet, TwoRunsIntoOneFolderKeepTheirOwnFiles) {
  QTemporaryDir dir;
  const QString a = dir.filePath("A.XML");
  auto write = [](const QString& path, const char* text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  write(a, "old");
  {
    // Both sets live until the end of the block, so their destructors run before the folder is
    // listed. The destructor of a committed set must not touch the files it has put in place.
    TOutFileSet first, second;
    const QString t1 = first.Add(a);
    write(t1, "first");
    const QString t2 = second.Add(a);
    // Both sets aim at the same target. With a common temporary name the second would overwrite
    // the text of the first before its commit.
    EXPECT_NE(t1, t2);
    write(t2, "second");
    EXPECT_EQ(read(t1), QByteArray("first"));
    first.Commit();
    EXPECT_EQ(read(a), QByteArray("first"));
    // A third run that gives up deletes only its own file.
    {
      TOutFileSet third;
      write(third.Add(a), "third");
    }
    // This commit can only succeed if the destruction of the third set left the second set's
    // temporary file alone. The last commit decides what A.XML holds.
    second.Commit();
    EXPECT_EQ(read(a), QByteArray("second"));
  }
  // Hidden entries are included, so a temporary file with a leading dot would be found too.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.XML"});
}
}  // namespace

// ---------------------------------------------------------------- block DBF and the XML pair

class OssidBlockRun : public OssidOut {
protected:
  // Adds three patients with one complete case each, which is enough to pass the checks of the XML
  // pair. Their rows belong to account 1 and their case numbers are 1 to 3. Tests spoil a single
  // value to make a run fail.
  void SetUp() override {
    OssidOut::SetUp();
    Person(7, "Яковлев", "Иван", "Петрович", "М");
    Person(8, "Андреев", "Олег", "Ильич", "Ж");
    Person(9, "Борисов", "Петр", "Петрович", "М");
    Fix().StaffSet(1, 1, 76);
    Fix().Exec("UPDATE USL SET PYMETH_ID = 29 WHERE USL_CD = 50");
    // The values every case of the files needs.
    const QString full = QStringLiteral("MDPRSSET_ID = 1; PRFMD_ID = 97; MDHLPTP_ID = 13; OSSIDACCTP_ID = 0; "
                                        "MDHLPFRM_ID = 3; RSLTOBR_ID = 301; ISHDZAB_ID = 304; OSSID_CASE_ID = ");
    // Each case is a single visit service with its main diagnosis.
    for (int v : {101, 102, 103}) {
      Fix().Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (%1, %2)").arg(v).arg(SqlDate(cVis)));
      Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, 50)").arg(v));
      Fix().Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (%1, %1, 'J06', 1)").arg(v));
    }
    // The sums give 100.125 + 200.5 + 300 = 600.625, which appears as 600.63 in the XML. Three
    // decimals in one row make the rounding visible.
    Row(7, 100.125, "VISUSL_ID = 101; " + full + "1");
    Row(8, 200.5, "VISUSL_ID = 102; " + full + "2");
    Row(9, 300, "VISUSL_ID = 103; " + full + "3");
  }
  // A format of 0 or more is first stored in the account and stays there for later calls. With the
  // default -1 the account keeps the format it has, so Load(1) after Load(1, 0) still gives 0.
  bool Load(int acc, int fmt = -1) {
    if (fmt >= 0) Fix().Exec(QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = %1 WHERE OSSIDACC_ID = %2").arg(fmt).arg(acc));
    return Module->LoadOssidAccHead(QString::number(acc), QStringLiteral("-1"));
  }
  enum TRun { DbfA, DbfB, Xml };
  using OssidOut::Write;
  // Would hide the Write(path, bytes) of the base fixture, which is why that one is brought back
  // by the using declaration. Any value other than the two DBF layouts runs the XML pair.
  bool Write(TRun run) {
    switch (run) {
      case DbfA: return Module->WriteDbfTfoms(Dir.path());
      case DbfB: return Module->WriteDbfMiac(Dir.path());
      default: return Module->WriteXmlTfoms(Dir.path());
    }
  }
};

TEST_F(OssidBlockRun, RunsRefuseFormatsEmptyAccountsAndNamesWritingNothing) {
  // The three writers refuse with different texts, so the comparison also shows which of them
  // answered. Format 8 is an XML format, yet layout B does not accept it.
  const struct { TRun Run; int Fmt; const char* Error; } cases[] = {
      {DbfA, 1, "Для выбранного формата Файл не формируется."},
      {DbfA, 3, "Для выбранного формата Файл не формируется."},
      {DbfB, 8, "Для указанного формата Файл не формируется."},
      {DbfB, 2, "Для указанного формата Файл не формируется."},
      {Xml, 1, "Файл XML для выбранного формата не формируется."},
      {Xml, 2, "Файл XML для выбранного формата не формируется."},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(1, c.Fmt)) << Module->LastError().toStdString();
    EXPECT_FALSE(Write(c.Run));
    EXPECT_EQ(Module->LastError(), QString::fromUtf8(c.Error)) << c.Run << " " << c.Fmt;
  }
  // Account 2 has no rows; an empty or unsafe name and a missing folder stop first.
  for (TRun run : {DbfA, DbfB, Xml}) {
    // Account 2 is given format 0, which the writers accept, so the run gets past the format check
    // and stops at the lack of rows.
    ASSERT_TRUE(Load(2, 0));
    EXPECT_FALSE(Write(run));
    EXPECT_EQ(Module->LastError(), QStringLiteral("Нет данных для подготовки файла."));
    // The name is changed in the database and not in the head, so the refusal covers the way
    // through LoadOssidAccHead() as well.
    Fix().Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = '../x' WHERE OSSIDACC_ID = 1");
    ASSERT_TRUE(Load(1, 0));
    EXPECT_FALSE(Write(run));
    EXPECT_EQ(Module->LastError(), QStringLiteral("Недопустимое имя файла: ../x"));
    Fix().Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = '' WHERE OSSIDACC_ID = 1");
    ASSERT_TRUE(Load(1));
    EXPECT_FALSE(Write(run));
    EXPECT_EQ(Module->LastError(), QStringLiteral("Для счета не указано имя файла"));
    // Restores the name for the folder check below and for the next writer in the loop.
    Fix().Exec("UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'acc1' WHERE OSSIDACC_ID = 1");
    ASSERT_TRUE(Load(1));
    EXPECT_FALSE(run == DbfA ? Module->WriteDbfTfoms(Path("none")) : run == DbfB ? Module->WriteDbfMiac(Path("none"))
                                                                                : Module->WriteXmlTfoms(Path("none")));
    EXPECT_TRUE(Module->LastError().contains(QStringLiteral("none"))) << Module->LastError().toStdString();
  }
  // Nothing has been written by any writer for any reason, as the folder was never cleared in
  // between.
  EXPECT_EQ(Files(), QStringList());
}

TEST_F(OssidBlockRun, BothLayoutsWriteTheCasesAndReplaceAnOlderFile) {
  // The first run replaces this content. The second layout has the same file name and replaces the
  // result of the first.
  Write(Path("acc1.DBF"), "older");
  for (TRun run : {DbfA, DbfB}) {
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(run)) << Module->LastError().toStdString();
    EXPECT_EQ(Files(), QStringList{"acc1.DBF"});
    TDbfTable t;
    t.Open(Path("acc1.DBF"));
    // The number of columns tells the layouts apart: 187 for the first and 168 for the second.
    EXPECT_EQ(t.FieldCount(), run == DbfA ? 187 : 168);
    QStringList names;
    for (int r = 0; r < t.RecordCount(); ++r) names << t.Value(r, t.FieldIndex("FAM")).toString().trimmed();
    EXPECT_TRUE(names.contains(QStringLiteral("АНДРЕЕВ")) && names.contains(QStringLiteral("БОРИСОВ"))) << names.join(",").toStdString();
    // Outside a shared output the run closes its dataset when it is done.
    EXPECT_FALSE(Module->clDSReestr.Active());
  }
}

TEST_F(OssidBlockRun, TheXmlPairIsNamedByThePrefixValidatesAndGetsNewIdsEachRun) {
  ASSERT_TRUE(Load(1, 0));
  ASSERT_TRUE(Write(Xml)) << Module->LastError().toStdString();
  // Account 1 has no prefix. The names are written in capitals, and the persons file is the
  // account name with an L in front.
  EXPECT_EQ(Files(), (QStringList{"ACC1.XML", "LACC1.XML"}));
  TXmlDoc h(Path("ACC1.XML")), l(Path("LACC1.XML"));
  EXPECT_EQ(h.Validate("ZL_LIST_0.xsd").toStdString(), "");
  EXPECT_EQ(l.Validate("PERS_LIST.xsd").toStdString(), "");
  EXPECT_EQ(h.Texts("//SCHET/SUMMAV"), QStringList{"600.63"});
  EXPECT_NEAR(Module->AccHead().AccSm, 600.63, 1e-9);  // the total of the output rows
  const QStringList ids = h.Texts("//ZAP/PACIENT/ID_PAC");
  ASSERT_EQ(ids.size(), 3);
  // The same head is written a second time without loading it again. The new identifiers must come
  // from the run and not be kept from the first one.
  ASSERT_TRUE(Write(Xml));
  EXPECT_NE(TXmlDoc(Path("ACC1.XML")).Texts("//ZAP/PACIENT/ID_PAC"), ids);
  // Account 3 has the prefix H; the persons file keeps the plain name.
  Fix().Exec("UPDATE REESTR SET OSSIDACC_ID = 3, OSSIDHD_ID = 202403");
  // Account 3 is stored with format 4. It is set to 0 here because the file is checked against the
  // schema of that format.
  ASSERT_TRUE(Load(3, 0));
  ASSERT_TRUE(Write(Xml)) << Module->LastError().toStdString();
  EXPECT_TRUE(Files().contains("HACC3.XML") && Files().contains("LACC3.XML")) << Files().join(",").toStdString();
  EXPECT_EQ(TXmlDoc(Path("HACC3.XML")).Validate("ZL_LIST_0.xsd").toStdString(), "");
  EXPECT_EQ(TXmlDoc(Path("HACC3.XML")).Texts("//ZGLV/FILENAME"), QStringList{"HACC3"});
  // The persons file refers to the case file by its full name with the prefix, so the two names
  // have to be built consistently.
  EXPECT_EQ(TXmlDoc(Path("LACC3.XML")).Texts("//ZGLV/FILENAME1"), QStringList{"HACC3"});
}

// Every output that cannot be written whole (a disk of its own with less
// room than the file: the runs write the database too, so no limit of the
// process can stand in) names the file it writes and the reason, keeps the
// older files of the run byte for byte and leaves no temporary beside them
// (the pair's builder puts the record it was at before the file).
TEST_F(OssidBlockRun, AFailedOutputNamesItsFile) {
  struct TRow {
    const char* Name;
    std::function<bool(const QString& folder)> Run;
    bool Workbook = false;
  };
  // Only receives the total of BuildOutputDS(). It stands outside the table because the stored
  // functions keep a reference to it.
  double total = 0;
  // Loads the head before each run, so the first run into the ordinary folder and the second one
  // onto the small disk start from the same state.
  const auto run = [&](TRun kind, const QString& folder) {
    if (!Load(1, 0)) return false;
    switch (kind) {
      case DbfA: return Module->WriteDbfTfoms(folder);
      case DbfB: return Module->WriteDbfMiac(folder);
      default: return Module->WriteXmlTfoms(folder);
    }
  };
  const std::vector<TRow> rows = {
      {"block DBF A", [&](const QString& folder) { return run(DbfA, folder); }},
      {"block DBF B", [&](const QString& folder) { return run(DbfB, folder); }},
      {"XML pair", [&](const QString& folder) { return run(Xml, folder); }},
      {"persons DBF",
       [&](const QString& folder) {
         return Module->LoadOssidAccHead(QStringLiteral("1"), QStringLiteral("-1")) &&
                Module->BuildOutputDS(Module->clDSReestr, total) && Module->WritePrsDbf(folder, QStringLiteral("PRS"));
       }},
      {"identification workbook",
       [&](const QString& folder) {
         return Module->WriteScStIdentQry(folder, QStringLiteral("REQ"), QDate(2024, 2, 1), 202401);
       },
       true},
  };
  constexpr qint64 cPage = 4096;
  // Rounds up to whole pages, as a file takes them on the disk: 4096 bytes stay 4096, and 4097
  // become 8192.
  const auto pages = [](qint64 bytes) { return (bytes + cPage - 1) / cPage * cPage; };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // The run's whole output is the older output the failed run must keep.
    QTemporaryDir whole;
    // The same run first has to succeed in an ordinary folder. Its files give both the older
    // content to be kept and the sizes from which the room is worked out.
    ASSERT_TRUE(row.Run(whole.path())) << Module->LastError().toStdString();
    std::map<QString, QByteArray> older;
    qint64 room = 0, largest = 0;
    for (const QString& f : QDir(whole.path()).entryList(QDir::Files)) {
      older[f] = Read(QDir(whole.path()).filePath(f));
      room += pages(older[f].size());
      largest = std::max(largest, qint64(older[f].size()));
    }
    ASSERT_GT(largest, 1000);
    // Room for the older files and one page less than the largest new one.
    filefailure::TSmallDisk disk((unsigned long)(room + pages(largest) - cPage));
    // Skips the whole test and not just this row, since GTEST_SKIP returns from the test body.
    if (disk.Path().isEmpty()) GTEST_SKIP() << "no disk of its own can be mounted here";
    const QDir out(disk.Path());
    for (const auto& [f, bytes] : older) Write(out.filePath(f), bytes);
    EXPECT_FALSE(row.Run(disk.Path()));
    const QString told = Module->LastError();
    bool named = false;
    for (const auto& [f, bytes] : older) {
      EXPECT_EQ(Read(out.filePath(f)), bytes) << f.toStdString();
      const QString path = QDir::toNativeSeparators(out.filePath(f));
      // It is enough that one file of the run is named, as either file of the pair may be the one
      // that runs out of room. A workbook message begins with the file, while the others are
      // compared at their end, where the file and the reason stand.
      named = named || (row.Workbook ? told.startsWith(QStringLiteral("Ошибка при записи файла: %1 (").arg(path))
                                     : told.endsWith(FileWriteFailMsg(path, QStringLiteral("недостаточно места на диске"))));
    }
    EXPECT_TRUE(named) << told.toStdString();
    // What remains after the older names are taken out can only come from the failed run. Hidden
    // files count as well.
    QStringList files = out.entryList(QDir::Files | QDir::Hidden);
    for (const auto& [f, bytes] : older) files.removeAll(f);
    EXPECT_EQ(files, QStringList()) << "left: " << files.join(", ").toStdString();
  }
}

TEST_F(OssidBlockRun, ABuilderErrorInTheThirdCaseLeavesNoNewFile) {
  // A hospital course that ends before it begins fails its builder.
  Fix().Service(51, 1);
  Fix().Exec("INSERT INTO PERSCURS (PRSCS_CD, PRSCS_DT_BEG) VALUES (3, DATE '2024-01-20')");
  Fix().Exec("UPDATE REESTR SET USL_ID_OSSID = 51, PRSCS_CD = 3, DT_BEG = DATE '2024-01-20', DT_END = DATE '2024-01-10' WHERE PRS_CD = 9");
  Write(Path("acc1.DBF"), "older");
  for (TRun run : {DbfA, Xml}) {
    ASSERT_TRUE(Load(1, 0));
    EXPECT_FALSE(Write(run));
    EXPECT_TRUE(Module->LastError().contains(QStringLiteral("Дата начальная больше даты конечной!")))
        << Module->LastError().toStdString();
    // The XML run aims at other names than acc1.DBF, so this also shows that neither file of the
    // pair was started in the folder.
    EXPECT_EQ(Files(), QStringList{"acc1.DBF"});
    EXPECT_EQ(Read(Path("acc1.DBF")), QByteArray("older"));
  }
}

// A change committed on a second connection while the block rows are read
// (after the state was taken in its snapshot, before the closing check read
// beside the writing): the run refuses and the older file stays; the next
// run, with nothing committed meanwhile, writes.
namespace {
// Passes each lookup on to the base class, but runs Meanwhile at the first request for a visit
// service. This places an outside change at a fixed point in the middle of a run, without threads
// or waiting.
class TCommitDuringBlockRows : public TRecOMSLookups {
public:
  using TRecOMSLookups::TRecOMSLookups;
  const TVisitUsl* VisitService(int visuslId) override {
    if (Meanwhile) {
      // The function is taken out and the member cleared before the call, so it runs once even if
      // it led back here. The explicit null is needed, as a moved-from std::function has no
      // guaranteed state. The test later reads this null as proof that the change took place.
      const std::function<void()> once = std::move(Meanwhile);
      Meanwhile = nullptr;
      once();
    }
    return TRecOMSLookups::VisitService(visuslId);
  }
  std::function<void()> Meanwhile;
};
}  // namespace

TEST_F(OssidBlockRun, AChangeCommittedDuringTheBlockRowsIsRefusedAndWritesNothing) {
  // The change needs a connection of its own: it has to be committed while the run is still
  // reading in its own transaction.
  std::unique_ptr<TIBDatabase> other = OpenConnection();
  // Three ways in which the data can move: a row updated, the account itself changed and a row
  // deleted. Each writer meets one of them. The changes stay in the database for the cases that
  // follow.
  const struct { TRun Run; QString File; const char* Sql; } cases[] = {
      {DbfA, "acc1.DBF", "UPDATE REESTR SET USL_SM = USL_SM + 1 WHERE PRS_CD = 8"},
      {DbfB, "acc1.DBF", "UPDATE OSSIDACCOUNT SET OSSIDACC_NMB = 'С-9' WHERE OSSIDACC_ID = 1"},
      {Xml, "ACC1.XML", "DELETE FROM REESTR WHERE PRS_CD = 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sql);
    Write(Path(c.File), "older");
    ASSERT_TRUE(Load(1, 0)) << Module->LastError().toStdString();
    TCommitDuringBlockRows lookups(Module.get());
    lookups.Meanwhile = [&] { ExecCommittedOn(other.get(), {QString::fromUtf8(c.Sql)}); };
    // The module gets a plain pointer to a local object. It is taken back right after the run,
    // before lookups goes out of scope.
    Module->SetRunLookups(nullptr, &lookups);
    EXPECT_FALSE(Write(c.Run));
    Module->SetRunLookups(nullptr, nullptr);
    EXPECT_TRUE(lookups.Meanwhile == nullptr);  // committed during the run
    EXPECT_EQ(Module->LastError(), QStringLiteral("Данные реестра по счету изменились во время подготовки (реестр "
                                                  "пересчитан или изменен). Повторите операцию."));
    EXPECT_EQ(Files(), QStringList{c.File});
    EXPECT_EQ(Read(Path(c.File)), QByteArray("older"));
    // The head is loaded again because the change may have touched it, as the new account number
    // does in the second case.
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(c.Run)) << Module->LastError().toStdString();
    EXPECT_NE(Read(Path(c.File)), QByteArray("older"));
    // Empties the folder, since the next case may expect a single file under another name.
    for (const QString& f : Files()) QFile::remove(Path(f));
  }
}

// A case without its profile fails the obligatory-field check: Cancel to the
// question writes nothing and leaves no error text; OK writes the pair and
// lists the errors from the message-log template; without the check the
// pair is written at once.
TEST_F(OssidBlockRun, TheCheckAsksBeforeWritingAndListsItsErrors) {
  Fix().Exec("UPDATE REESTR SET PRFMD_ID = NULL WHERE PRS_CD = 8");
  QTemporaryDir rep;
  // The folder is set globally for all reports. It is put back at the end of the test, before the
  // temporary folder goes.
  SetReportDir(rep.path() + QLatin1Char('/'));
  QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3", rep.filePath("MsgLog.fr3"));
  TRepRecorder rec;
  // rec is a local object, so the recorder has to be unset before the test ends.
  RepSetRecorder(&rec);
  // Replaces the preview window with a function that does nothing, so no window waits for a user.
  RepSetShowHandler([](TfrxReport&) {});
  ASSERT_TRUE(Load(1, 0));
  Module->SetXmlCheck(true);
  {
    // Stands for a user who answers every question with Cancel and records the texts asked.
    MsgRecorder msgs(false);
    EXPECT_FALSE(Write(Xml));
    EXPECT_EQ(Module->LastError(), QString());
    EXPECT_EQ(msgs.Texts(), QStringList{"При проверке обнаружены ошибки. Выполнить подготовку файла?"});
    EXPECT_EQ(Files(), QStringList());
    // After Cancel the list of errors is not shown either.
    EXPECT_EQ(rec.Shows, 0);
  }
  {
    MsgRecorder msgs(true);
    EXPECT_TRUE(Write(Xml)) << Module->LastError().toStdString();
    EXPECT_EQ(Files(), (QStringList{"ACC1.XML", "LACC1.XML"}));
    EXPECT_EQ(rec.TemplatePath, rep.filePath("MsgLog.fr3"));
    EXPECT_EQ(rec.VariableAnswer("RepTitle").toString(), QStringLiteral("Список ошибок при формировании файла"));
    EXPECT_EQ(rec.Shows, 1);
  }
  RepSetRecorder(nullptr);
  RepSetShowHandler(nullptr);
  SetReportDir(QString());
  QFile::remove(Path("ACC1.XML"));
  Module->SetXmlCheck(false);
  // Again set to answer Cancel. If the run still asked, it would write nothing, so the file and
  // the empty list of texts both show that there was no question.
  MsgRecorder msgs(false);
  EXPECT_TRUE(Write(Xml));
  EXPECT_TRUE(msgs.Texts().isEmpty());
  EXPECT_TRUE(Files().contains("ACC1.XML"));
}

// An account's pair and its DBF written in one run (TSharedOutput) share one
// output dataset: a name changed between the two files does not reach the
// second (it is written as in the first); a registry row changed meanwhile
// refuses the second file as a change during one file's run does, and its
// repeat builds anew; another head builds anew; the end of the run closes
// the dataset, so a run after it reads the data as they are then. The shared files are those the
// runs write alone, byte for byte (generated identifiers masked).
namespace {
// Latin-1 maps each byte to one character and back, so bytes of any encoding pass through
// unchanged and only the generated identifiers are replaced. Without this no two XML runs could be
// compared.
QByteArray Masked(QByteArray bytes) {
  static const QRegularExpression guid(
      QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
  return QString::fromLatin1(bytes).replace(guid, QStringLiteral("GUID")).toLatin1();
}
}  // namespace

TEST_F(OssidBlockRun, OneRunOfThePairAndItsDbfSharesTheOutputWhileItsRowsAndHeadHold) {
  // The files of each run written alone, before anything changes.
  std::map<TRun, std::map<QString, QByteArray>> alone;
  // These runs take place outside any shared output and before any change, which makes them the
  // measure for the shared files. Both layouts use the name acc1.DBF, so the contents are kept per
  // run and the folder is emptied after each.
  for (TRun run : {DbfA, DbfB, Xml}) {
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(run)) << Module->LastError().toStdString();
    for (const QString& f : Files()) {
      alone[run][f] = Masked(Read(Path(f)));
      QFile::remove(Path(f));
    }
  }
  // Patient 8's surname as the file of the run has it.
  const auto surname = [&](TRun run) {
    QStringList names;
    if (run == Xml) {
      names = TXmlDoc(Path("LACC1.XML")).Texts("//PERS/FAM");
    } else {
      TDbfTable t;
      t.Open(Path("acc1.DBF"));
      for (int r = 0; r < t.RecordCount(); ++r) names << t.Value(r, t.FieldIndex("FAM")).toString().trimmed();
    }
    for (const char* name : {"Антонов", "Андреев"})
      if (names.contains(QString::fromUtf8(name), Qt::CaseInsensitive)) return QString::fromUtf8(name);
    return names.join(",");
  };
  enum TMeanwhile { Nothing, RowChanged, OtherHead };
  const struct {
    TRun First, Second;
    TMeanwhile Meanwhile;
    const char* Name;  // patient 8 in the second file
  } cases[] = {
      {Xml, DbfA, Nothing, "Андреев"},     {Xml, DbfB, Nothing, "Андреев"},   {DbfA, Xml, Nothing, "Андреев"},
      {Xml, DbfA, RowChanged, "Антонов"},  {DbfA, Xml, RowChanged, "Антонов"}, {Xml, DbfA, OtherHead, "Антонов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.First << " then " << c.Second << ", " << c.Meanwhile);
    {
      // The scope of one run: the module keeps its output dataset between files until this object
      // is destroyed. It therefore has to exist before the first file is written.
      TDtMdOssidRslt::TSharedOutput shared(*Module);
      ASSERT_TRUE(Load(1, 0));
      ASSERT_TRUE(Write(c.First)) << Module->LastError().toStdString();
      // A run on its own would have closed the dataset by now. Here it stays open for the second
      // file.
      EXPECT_TRUE(Module->clDSReestr.Active());
      for (const QString& f : Files())
        EXPECT_EQ(Masked(Read(Path(f))).toStdString(), alone[c.First][f].toStdString()) << f.toStdString();
      // The name belongs to PERSHIST and not to the registry rows, so by itself it does not
      // invalidate the shared data. Whether the second file has the old or the new name tells
      // whether the dataset was reused or built again.
      Fix().Exec("UPDATE PERSHIST SET PRS_SURNAME = 'Антонов' WHERE PRS_ID = 8");
      // The same value again: a new version of the row all the same.
      if (c.Meanwhile == RowChanged) Fix().Exec("UPDATE REESTR SET PRFMD_ID = 97 WHERE PRS_CD = 8");
      ASSERT_TRUE(Load(1));
      // Another kind, as the check dialog of the pair sets it.
      if (c.Meanwhile == OtherHead) {
        // The format is part of the head. With 4 in place of 0 the shared dataset no longer fits
        // and is built again, which brings in the new name.
        TOssidAccSetParams head = Module->AccHead();
        head.FmtOutId = 4;
        Module->SetAccHead(head);
      }
      // Takes away the files of the first run, so a refused second run can be checked against an
      // empty folder.
      for (const QString& f : Files()) QFile::remove(Path(f));
      if (c.Meanwhile == RowChanged) {
        // Changed since the build: refused as during one file's run, no
        // file written; the repeat builds anew.
        EXPECT_FALSE(Write(c.Second));
        EXPECT_EQ(Module->LastError(), QStringLiteral("Данные реестра по счету изменились во время подготовки "
                                                      "(реестр пересчитан или изменен). Повторите операцию."));
        EXPECT_EQ(Files(), QStringList());
      }
      // After a refusal this is the repeat, which has to succeed without loading the head again.
      // In the other cases it is the first attempt.
      ASSERT_TRUE(Write(c.Second)) << Module->LastError().toStdString();
      EXPECT_EQ(surname(c.Second), QString::fromUtf8(c.Name));
      if (c.Meanwhile == Nothing) {
        for (const QString& f : Files())
          EXPECT_EQ(Masked(Read(Path(f))).toStdString(), alone[c.Second][f].toStdString()) << f.toStdString();
      }
    }
    EXPECT_FALSE(Module->clDSReestr.Active());
    // The next run reads the name as it is now.
    ASSERT_TRUE(Load(1));
    ASSERT_TRUE(Write(c.Second)) << Module->LastError().toStdString();
    EXPECT_EQ(surname(c.Second), QStringLiteral("Антонов"));
    for (const QString& f : Files()) QFile::remove(Path(f));
    // Puts the name back, because each case starts from the surname the reference files were
    // written with.
    Fix().Exec("UPDATE PERSHIST SET PRS_SURNAME = 'Андреев' WHERE PRS_ID = 8");
  }
  // The pair alone in a run: the next DBF, after the run, is built anew.
  {
    // Nothing follows the pair within this scope, so the open dataset has to be dropped by its end
    // and not by a second file. The DBF below would otherwise show the old name.
    TDtMdOssidRslt::TSharedOutput shared(*Module);
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(Xml));
  }
  Fix().Exec("UPDATE PERSHIST SET PRS_SURNAME = 'Антонов' WHERE PRS_ID = 8");
  ASSERT_TRUE(Load(1, 0));
  ASSERT_TRUE(Write(DbfA)) << Module->LastError().toStdString();
  EXPECT_EQ(surname(DbfA), QStringLiteral("Антонов"));
}

// The block rows of layout A are built once for an account's pair and its
// DBF in one run (the second run asks no lookup of them), in either order;
// layout B, another head and a run after the scope build their own.
namespace {
// Counts the requests for visit services, which serve as a measure of how often the block rows are
// built.
class TCountingLookups : public TRecOMSLookups {
public:
  using TRecOMSLookups::TRecOMSLookups;
  const TVisitUsl* VisitService(int visuslId) override {
    ++Asked;
    return TRecOMSLookups::VisitService(visuslId);
  }
  int Asked = 0;
};
}  // namespace

TEST_F(OssidBlockRun, OneRunOfThePairAndItsDbfBuildsTheirBlockRowsOnce) {
  const struct {
    TRun First, Second;
    bool OtherHead;
    // With three rows one build asks 3 times. A reused build leaves the count at 3, a second build
    // makes it 6.
    int Asked;  // by both runs; one build of the three rows asks three times
  } cases[] = {
      {Xml, DbfA, false, 3}, {DbfA, Xml, false, 3}, {Xml, DbfB, false, 6}, {Xml, DbfA, true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.First << " then " << c.Second << (c.OtherHead ? ", another head" : ""));
    TCountingLookups lookups(Module.get());
    // The counter is local to each pass of the loop, so the module is given it here and told to
    // forget it at the end of the pass.
    Module->SetRunLookups(nullptr, &lookups);
    {
      TDtMdOssidRslt::TSharedOutput shared(*Module);
      ASSERT_TRUE(Load(1, 0));
      ASSERT_TRUE(Write(c.First)) << Module->LastError().toStdString();
      EXPECT_EQ(lookups.Asked, 3);
      // Format 4 against the loaded 0: the second run meets another head and must not use the rows
      // of the first.
      if (c.OtherHead) {
        TOssidAccSetParams head = Module->AccHead();
        head.FmtOutId = 4;
        Module->SetAccHead(head);
      }
      ASSERT_TRUE(Write(c.Second)) << Module->LastError().toStdString();
      EXPECT_EQ(lookups.Asked, c.Asked);
    }
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(c.Second)) << Module->LastError().toStdString();
    // After the scope a run costs 3 more requests whatever came before, so 3 becomes 6 and 6
    // becomes 9.
    EXPECT_EQ(lookups.Asked, c.Asked + 3);
    Module->SetRunLookups(nullptr, nullptr);
    for (const QString& f : Files()) QFile::remove(Path(f));
  }
}

// The identifiers the pair generates (persons, cases, services) are random
// ones of version 4 in capitals, none repeated within a pair or across runs.
TEST_F(OssidBlockRun, GeneratedIdentifiersAreRandomAndNeverRepeated) {
  // The third group must begin with 4, the version, and the fourth with 8, 9, A or B, the variant
  // of random identifiers. Small letters do not match.
  static const QRegularExpression id(
      QStringLiteral("<(ID_PAC|SL_ID|IDSERV)>([0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12})</"));
  QStringList ids;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(Load(1, 0));
    ASSERT_TRUE(Write(Xml)) << Module->LastError().toStdString();
    // The case file carries each person's identifier too.
    for (const auto& m : id.globalMatch(QString::fromLatin1(Read(Path("ACC1.XML"))))) ids << m.captured(2);
    for (const QString& f : Files()) QFile::remove(Path(f));
  }
  // An identifier of another form would not be collected at all, so the count of 18 is what proves
  // the form. The next line proves that no two are equal.
  EXPECT_EQ(ids.size(), 2 * 9);  // 3 persons, 3 cases and 3 services a run
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
}

// ---------------------------------------------------------------- texts that fit

namespace {
// The block runs with the message log shown after them: its prepared lines.
class TextRun : public OssidBlockRun {
protected:
  // Points the reports to a folder with a copy of the message-log template and replaces the
  // preview with a function that collects the texts of the prepared pages. The tests can then read
  // what a user would have seen.
  void SetUp() override {
    OssidBlockRun::SetUp();
    ASSERT_TRUE(Rep.isValid());
    SetReportDir(Rep.path() + QLatin1Char('/'));
    QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3", Rep.filePath("MsgLog.fr3"));
    RepSetShowHandler([this](TfrxReport& r) {
      for (const TRepPreparedPage& p : r.PreparedPages())
        for (const TRepPreparedObj& o : p.Objects) Shown << o.Text;
    });
  }
  // The handler holds this fixture, so it is removed before the members are destroyed. The rest of
  // the clean-up follows in the base class.
  void TearDown() override {
    RepSetShowHandler(nullptr);
    SetReportDir(QString());
    OssidBlockRun::TearDown();
  }
  bool ShownLine(const QString& line) const { return Shown.contains(line); }
  // The file read back as the loads read it.
  TClientDataSet& ReadBack(const QString& name) {
    // Every call loads into the same dataset, so a reference from an earlier call shows the new
    // file afterwards.
    Back.Close();
    EXPECT_TRUE(Loader.LoadDBFToDataSet(Path(name), &Back)) << Loader.LastError().toStdString();
    return Back;
  }
  QTemporaryDir Rep;
  // Grows with each report shown. A test with several runs clears it in between, or lines of an
  // earlier run would satisfy a later check.
  QStringList Shown;
  TDtMdFileDBF Loader;
  TClientDataSet Back;
};
// Adds nothing to its base and only gives its test a suite name of its own.
class DbfTable : public TextRun {};
}  // namespace

// Typographic punctuation and the letters of the neighbouring alphabets are
// written in their stated CP866 forms, each listed by patient and field, in
// the block DBF and the persons DBF alike; a character without a form (€,
// a Kazakh letter) refuses the file naming the patient, the field and the
// character. No file has a "?" its source lacked.
TEST_F(DbfTable, TextsWithoutCp866FormAreMappedOrRefused) {
  Fix().Exec(QString::fromUtf8("UPDATE PERSHIST SET PRS_SURNAME = 'Мар’яна-Іванова', PRS_NAME = 'Ґанна «Мала» – …' "
                               "WHERE PRS_ID = 7"));
  ASSERT_TRUE(Load(1, 0));
  MsgRecorder msgs;
  ASSERT_TRUE(Write(DbfA)) << Module->LastError().toStdString();
  TClientDataSet& a = ReadBack("acc1.DBF");
  // The block DBF has the name in capitals and in its mapped form: the typographic apostrophe
  // becomes a plain one and the letter І a plain I.
  ASSERT_TRUE(a.Locate("FAM", QString::fromUtf8("МАР'ЯНА-IВАНОВА")));
  // Ґ becomes Г, the angle quotes become straight ones, the dash a hyphen and the ellipsis three
  // dots. A mapped text can therefore be longer than its source.
  EXPECT_EQ(a.FieldByName("IM")->AsString(), QString::fromUtf8("ГАННА \"МАЛА\" - ..."));
  // A question mark is what a careless conversion puts in place of a character it cannot write, so
  // every column of every row is searched for it.
  for (a.First(); !a.Eof(); a.Next())
    for (int i = 0; i < a.FieldCount(); ++i) EXPECT_FALSE(a.Field(i)->AsString().contains('?')) << a.Field(i)->FieldName().toStdString();
  bool listed = false;
  for (const QString& line : Shown)
    listed = listed || (line.startsWith(QStringLiteral("Пациент ")) &&
                        line.endsWith(QString::fromUtf8("FAM «МАР’ЯНА-ІВАНОВА» записано как «МАР'ЯНА-IВАНОВА»")));
  EXPECT_TRUE(listed) << Shown.join('\n').toStdString();
  // The persons DBF keeps the case of the names.
  double total = 0;
  // The block run has closed the output dataset, so it is built again for the persons DBF. total
  // is used for a second build further down.
  ASSERT_TRUE(Module->BuildOutputDS(Module->clDSReestr, total));
  QStringList notes;
  // Here the mappings come back through notes and not in a report as with the block DBF.
  ASSERT_TRUE(Module->WritePrsDbf(Dir.path(), QStringLiteral("PRS"), &notes)) << Module->LastError().toStdString();
  TClientDataSet& p = ReadBack("PRS.DBF");
  ASSERT_TRUE(p.Locate("FAM", QString::fromUtf8("Мар'яна-Iванова")));
  EXPECT_EQ(p.FieldByName("IM")->AsString(), QString::fromUtf8("Ганна \"Мала\" - ..."));
  EXPECT_TRUE(notes.contains(QString::fromUtf8("Пациент 7 Мар’яна-Іванова Ґанна «Мала» – … Петрович: "
                                               "FAM «Мар’яна-Іванова» записано как «Мар'яна-Iванова»")))
      << notes.join('\n').toStdString();
  // € has no CP866 form: both runs refuse, naming the patient, field and sign.
  Fix().Exec(QString::fromUtf8("UPDATE PERSHIST SET PRS_NAME = 'Ганна€' WHERE PRS_ID = 7"));
  for (const QString& f : Files()) QFile::remove(Path(f));
  Shown.clear();
  ASSERT_TRUE(Load(1, 0));
  EXPECT_FALSE(Write(DbfA));
  EXPECT_EQ(Files(), QStringList());
  listed = false;
  for (const QString& line : Shown)
    listed = listed || (line.contains(QString::fromUtf8("МАР’ЯНА-ІВАНОВА ГАННА€")) &&
                        line.contains(QString::fromUtf8("поле IM — знак «€» не записывается в кодовой странице 866")));
  EXPECT_TRUE(listed) << Shown.join('\n').toStdString();
  // The build itself accepts the sign. The refusal comes from writing the file, where the code
  // page matters.
  ASSERT_TRUE(Module->BuildOutputDS(Module->clDSReestr, total));
  EXPECT_FALSE(Module->WritePrsDbf(Dir.path(), QStringLiteral("PRS"), &notes));
  EXPECT_TRUE(Module->LastError().startsWith(QString::fromUtf8("Пациент 7 Мар’яна-Іванова Ганна€")) &&
              Module->LastError().contains(QString::fromUtf8("IM")) && Module->LastError().contains(QString::fromUtf8("«€»")))
      << Module->LastError().toStdString();
  EXPECT_EQ(Files(), QStringList());
  // A Kazakh letter (only block rows from elsewhere carry one: the database cannot).
  TDtMdXML xml;
  // The block rows are made by hand and given straight to the writer, bypassing the module and the
  // database. Only the fields needed to name the patient are filled.
  TClientDataSet rows;
  ASSERT_TRUE(xml.CreateRecDataSet(&rows));
  rows.Append();
  rows.FieldByName("BLOCK_CD")->SetAsString("Z");
  rows.FieldByName("ID_PAC")->SetAsString("P1");
  rows.FieldByName("FAM")->SetAsString(QString::fromUtf8("ӘЛИЕВА"));
  rows.Post();
  TDtMdFileDBF dbf;
  // Such a row has no patient code from the registry, so the message names the patient by ID_PAC
  // and surname.
  EXPECT_FALSE(dbf.WriteBlockDbf(Dir.path(), "KZ", &rows, false));
  EXPECT_TRUE(dbf.LastError().startsWith(QString::fromUtf8("Пациент P1 ӘЛИЕВА: ")) &&
              dbf.LastError().contains(QString::fromUtf8("FAM")) && dbf.LastError().contains(QString::fromUtf8("«Ә»")))
      << dbf.LastError().toStdString();
  EXPECT_EQ(Files(), QStringList());
}

// A policy series of 14, a number of 22 (as NPOLIS and as ENP) and a
// document number of 22 do not fit the format: the XML pair is not written
// (with the field check off too) and each value is listed by patient and
// field; the block DBF is written with each cut to its column and lists the
// same values.
TEST_F(TextRun, TextsOverTheFormatWidthAreListedBeforeWriting) {
  Fix().Exec("INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (14, 'Паспорт')");
  Fix().Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, INSC_CD) "
             "VALUES (70, 7, 1, '12345678901234', '1234567890123456789012', 20)");
  Fix().Exec("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PLCYTP_ID, PRSINS_POLICY_NMB, INSC_CD) "
             "VALUES (80, 8, 3, '2234567890123456789012', 20)");
  // The registry row has to point to the policy: it is through PRSINS_ID that the overlong texts
  // reach the output.
  Fix().Exec("UPDATE REESTR SET PRSINS_ID = 70, INSC_CD = 20 WHERE PRS_CD = 7");
  Fix().Exec("UPDATE REESTR SET PRSINS_ID = 80, INSC_CD = 20 WHERE PRS_CD = 8");
  Fix().Exec("UPDATE PERSON SET DCMPRS_ID = 14, PRS_PASP_SER = '7100', PRS_PASP_NMB = '3234567890123456789012' "
             "WHERE PRS_CD = 9");
  // Expected messages: the patient, the field, the length found and the width allowed. Both runs
  // below are checked against the same table, only the wording of the reason differs.
  const struct { const char* Who; const char* Field; int Length, Width; } over[] = {
      {"ЯКОВЛЕВ", "SPOLIS", 14, 10}, {"ЯКОВЛЕВ", "NPOLIS", 22, 20}, {"АНДРЕЕВ", "NPOLIS", 22, 20},
      {"БОРИСОВ", "DOCNUM", 22, 20}};
  // The line is compared at its end, so the plain reason of the XML run does not match the longer
  // one of the DBF run, which goes on to tell how many characters were written.
  auto listed = [&](const char* who, const char* field, const QString& reason) {
    for (const QString& line : Shown)
      if (line.startsWith(QStringLiteral("Пациент ")) && line.contains(QString::fromUtf8(who)) &&
          line.endsWith(QStringLiteral(": поле %1 — %2").arg(QLatin1String(field), reason)))
        return true;
    return false;
  };
  ASSERT_TRUE(Load(1, 0));
  // With the check off the run does not look for missing fields, but texts that are too long still
  // stop it, and there is no question to answer.
  Module->SetXmlCheck(false);
  {
    MsgRecorder msgs;
    EXPECT_FALSE(Write(Xml));
    EXPECT_EQ(Module->LastError(), QStringLiteral("При проверке обнаружены ошибки. Файл не сформирован."));
  }
  EXPECT_EQ(Files(), QStringList());
  for (const auto& o : over)
    EXPECT_TRUE(listed(o.Who, o.Field, QStringLiteral("длина %1 больше %2").arg(o.Length).arg(o.Width)))
        << o.Field << "\n" << Shown.join('\n').toStdString();
  // Drops the lines of the XML run, so the checks below can only be met by what the DBF run lists
  // itself.
  Shown.clear();
  ASSERT_TRUE(Load(1, 0));
  ASSERT_TRUE(Write(DbfA)) << Module->LastError().toStdString();
  for (const auto& o : over)
    EXPECT_TRUE(listed(o.Who, o.Field, QStringLiteral("длина %1 больше %2, записаны первые %2 знаков").arg(o.Length).arg(o.Width)))
        << o.Field << "\n" << Shown.join('\n').toStdString();
  TClientDataSet& a = ReadBack("acc1.DBF");
  // The first 20 of the 22 digits. In the same row the series of 14 is cut to its first 10.
  ASSERT_TRUE(a.Locate("NPOLIS", QStringLiteral("12345678901234567890")));
  EXPECT_EQ(a.FieldByName("SPOLIS")->AsString(), QStringLiteral("1234567890"));
  ASSERT_TRUE(a.Locate("DOCNUM", QStringLiteral("32345678901234567890")));
}
