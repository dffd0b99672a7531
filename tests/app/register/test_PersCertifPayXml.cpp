// The certificate's XML files on a fresh database: both documents read back
// attribute by attribute, the tax office file's name, its temporary name
// until it validates, the refusals that leave no file, the validator's four
// answers, and the print flow with a recording print module.
#include "FileFailure.h"
#include "OutFileSet.h"
#include "CertifPayFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <libxml/tree.h>

#include "AppHandlers.h"
#include "AppType.h"
#include "DocPrintReport.h"
#include "DTools2Err.h"
#include "MsgRecorder.h"
#include "RegisterForms.h"
#include "RepReport.h"
#include "XMLDocument.h"
#include "XSDValidator.h"

namespace {

// Returns "(none)" for a missing attribute, so that it differs from one written as an empty
// string. A null node gives the same text, so an expected "(none)" also passes when the whole
// element is absent. xmlGetProp hands over an allocated copy, which is why the value is freed here
// after the conversion.
QString Attr(TXmlNode* node, const char* name) {
  xmlChar* v = node ? xmlGetProp(node, BAD_CAST name) : nullptr;
  const QString text = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QStringLiteral("(none)");
  xmlFree(v);
  return text;
}

// The element at the path of names below node, or null.
TXmlNode* At(TXmlNode* node, const QStringList& path) {
  // Each level takes the first child of the wanted name, so a later sibling of the same name
  // cannot be reached. An empty path skips the loop and returns node itself; the tables use that
  // to read attributes of the root.
  for (const QString& name : path) {
    TXmlNode* c = XmlFirstChild(node);
    while (c && XmlNodeName(c) != name) c = XmlNextSibling(c);
    node = c;
  }
  return node;
}

// Records the calls the certificate makes of the print module.
struct TRecordingPrint : IDocPrint {
  explicit TRecordingPrint(QStringList* calls) : Calls(calls) {}
  void SetTemplateDir(const QString& dir) override { *Calls << "template " + dir; }
  void SetValue(const QString& name, const QVariant& value) override { *Calls << name + " = " + value.toString(); }
  void PrintFile(const QString& file, int a, int b) override { *Calls << QStringLiteral("print %1 %2 %3").arg(file).arg(a).arg(b); }
  // Not owned. The list belongs to the test body and must outlive the module, which is destroyed
  // with its unique_ptr while the test still reads the calls.
  QStringList* Calls;
};

class CertifPayXmlTest : public CertifPayTest {
protected:
  void SetUp() override {
    CertifPayTest::SetUp();
    // No print module, whatever an earlier test of the program registered.
    RegisterDocPrint(QStringLiteral("DocPrint"), nullptr);
    // The saved certificates land in this folder, which is what PrivFiles lists. The global is
    // cleared in TearDown because the folder disappears with the fixture object.
    gPrivDir = Priv.path();
    // Qt on Linux derives the per-user data folders from this variable, so files placed there go
    // to a temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Data.path()));
    // The two people cover both ways of identifying a person in the file: patient 10 gets a
    // document and has no INN, representative 11 gets an INN. The patronymic is set for 10 alone,
    // so one name has it and the other lacks it. Document code 5 is expected back padded, as "05".
    ExecCommitted({"INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_CD_FNS) VALUES (1, 'Паспорт', 5)",
                   "UPDATE PERSON SET DCMPRS_ID = 1, PRS_PASP_SER = '4510', PRS_PASP_NMB = '123456', PRS_PASP_DT = "
                   "'10.10.2010' WHERE PRS_CD = 10",
                   "UPDATE PERSON SET PRS_INN = '770123456789' WHERE PRS_CD = 11",
                   "UPDATE PERSHIST SET PRS_PATRONYMIC = 'Сергеевич' WHERE PRS_ID = 10"});
  }
  void TearDown() override {
    RegisterDocPrint(QStringLiteral("DocPrint"), nullptr);
    qunsetenv("XDG_DATA_HOME");
    gPrivDir.clear();
    CertifPayTest::TearDown();
  }
  // A stored certificate, loaded back as the two flows load it.
  std::unique_ptr<TPersCertifPay> Stored(int par, qint64 sm1, qint64 sm2) {
    // par is the payer: -1 when the patient pays himself, 11 for the representative. The sums
    // count ten-thousandths of a rouble: 15000000 is written as 1500.00 and 100 as .01.
    auto c = NewCertif(par);
    // Every certificate stored within one test gets its own number. The counter starts at 5 again
    // for each test, since gtest builds a new fixture object, and the first test relies on that 5
    // in its table.
    c->SetNmb(FNextNmb++);
    c->SetSm1(sm1);
    c->SetSm2(sm2);
    c->SetTaxInspCd(QStringLiteral("0101"));
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(c->Save()) << c->LastError().toStdString();
    auto back = std::make_unique<TPersCertifPay>(DtMdObj());
    back->SetId(c->Id());
    EXPECT_TRUE(back->Load()) << back->LastError().toStdString();
    return back;
  }
  QStringList PrivFiles() const { return QDir(Priv.path()).entryList(QDir::Files); }
  QTemporaryDir Priv, Data;
  int FNextNmb = 5;
};

TEST_F(CertifPayXmlTest, TheTaxOfficeFileCarriesTheCertificateAndItsName) {
  auto c = Stored(11, 15000000, 0);
  ASSERT_TRUE(c->SavePersCertifPayXml()) << c->LastError().toStdString();
  const QString name = QFileInfo(c->OutFileName()).fileName();
  // The long digit group starts with the 7701234567 expected as ИННЮЛ below. The date is the
  // certificate's 05.03.2024 written year first, and the last 36 characters are an upper-case
  // identifier that makes each name different.
  EXPECT_TRUE(QRegularExpression("^UT_SVOPLMEDUSL_0101_0101_7701234567770101001_20240305_[0-9A-F-]{36}\\.xml$")
                  .match(name)
                  .hasMatch())
      << name.toStdString();
  EXPECT_EQ(PrivFiles(), QStringList{name});  // no temporary file is left
  QFile f(c->OutFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared on the raw bytes, because the declaration and its encoding are no longer visible in
  // the parsed tree.
  EXPECT_TRUE(f.readAll().startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>"));
  TXMLDocument doc;
  doc.SetFileName(c->OutFileName());
  TXmlNode* root = doc.DocumentElement();
  ASSERT_EQ(XmlNodeName(root), "Файл");
  // Each row is a path from the root, an attribute there and its expected text. ИдФайл must equal
  // the file's own name without the four characters of ".xml".
  const struct {
    QStringList path;
    const char* attr;
    QString value;
  } expected[] = {
      {{}, "ИдФайл", name.chopped(4)},
      {{}, "ВерсФорм", "5.01"},
      {{"Документ"}, "КНД", "1184043"},
      {{"Документ"}, "ДатаДок", "05.03.2024"},
      {{"Документ"}, "КодНО", "0101"},
      {{"Документ"}, "ОтчГод", "2024"},
      {{"Документ", "СвНП", "НПЮЛ"}, "ИННЮЛ", "7701234567"},
      {{"Документ", "Подписант"}, "ПрПодп", "1"},
      {{"Документ", "Подписант", "ФИО"}, "Фамилия", ""},  // written also when empty
      {{"Документ", "СведРасхУсл"}, "НомерСвед", "5"},
      {{"Документ", "СведРасхУсл"}, "НомКорр", "0"},
      {{"Документ", "СведРасхУсл"}, "ПрПациент", "0"},
      {{"Документ", "СведРасхУсл"}, "СуммаКод1", "1500.00"},
      {{"Документ", "СведРасхУсл"}, "СуммаКод2", "(none)"},
      // The representative pays: INN, no document.
      {{"Документ", "СведРасхУсл", "НППлатМедУсл"}, "ИНН", "770123456789"},
      {{"Документ", "СведРасхУсл", "НППлатМедУсл", "ФИО"}, "Фамилия", "Петрова"},
      {{"Документ", "СведРасхУсл", "НППлатМедУсл", "ФИО"}, "Отчество", "(none)"},
      {{"Документ", "СведРасхУсл", "НППлатМедУсл", "СведДок"}, "КодВидДок", "(none)"},
      // The patient: no INN, his document.
      {{"Документ", "СведРасхУсл", "Пациент"}, "ИНН", "(none)"},
      {{"Документ", "СведРасхУсл", "Пациент"}, "ДатаРожд", "01.02.1980"},
      {{"Документ", "СведРасхУсл", "Пациент", "ФИО"}, "Отчество", "Сергеевич"},
      {{"Документ", "СведРасхУсл", "Пациент", "СведДок"}, "КодВидДок", "05"},
      {{"Документ", "СведРасхУсл", "Пациент", "СведДок"}, "СерНомДок", "4510 123456"},
      {{"Документ", "СведРасхУсл", "Пациент", "СведДок"}, "ДатаДок", "10.10.2010"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.attr);
    EXPECT_EQ(Attr(At(root, e.path), e.attr), e.value) << e.path.join('/').toStdString();
  }
  // A second save is a second file; the box names it.
  MsgRecorder boxes;
  c->ExecSavePersCertifPay();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Файл: '%1' создан успешно!").arg(c->OutFileName())});
  EXPECT_EQ(PrivFiles().size(), 2);
}

// A full disk (a file-size limit below the file's size): false with the
// file named and the reason, and no file, whole or cut, left behind.
TEST_F(CertifPayXmlTest, AFullDiskNamesTheFile) {
  auto c = Stored(11, 15000000, 0);
  // A first save without a limit measures the file. It is then removed, so that the folder is
  // empty and anything found at the end must come from the failed save.
  ASSERT_TRUE(c->SavePersCertifPayXml()) << c->LastError().toStdString();
  const qint64 size = QFileInfo(c->OutFileName()).size();
  ASSERT_GT(size, 200);
  ASSERT_TRUE(QFile::remove(c->OutFileName()));
  bool ok;
  {
    // Half the measured size lets the write begin and fail part way: a file of 3000 bytes would
    // stop at 1500. The block destroys the limit before the checks below run.
    const filefailure::TFileSizeLimit limit(rlim_t(size / 2));
    ok = c->SavePersCertifPayXml();
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(c->LastError().toStdString(),
            FileWriteFailMsg(c->OutFileName(), QStringLiteral("превышен допустимый размер файла")).toStdString());
  EXPECT_EQ(PrivFiles(), QStringList());
}

TEST_F(CertifPayXmlTest, SumsAndTheDocumentOfTheWorkFile) {
  const struct {
    qint64 sm1, sm2;
    // A zero sum leaves its attribute out, and a sum below one rouble has no leading zero: 5000
    // becomes ".50", while 2005000 becomes "200.50".
    const char *code1, *code2;
  } sums[] = {{5000, 0, ".50", "(none)"}, {15000000, 2005000, "1500.00", "200.50"}, {0, 100, "(none)", ".01"}};
  for (const auto& s : sums) {
    SCOPED_TRACE(s.code1);
    auto c = Stored(-1, s.sm1, s.sm2);
    // Here the caller chooses the name, unlike the tax office file, which names itself. Each round
    // writes over the same print.xml.
    c->SetOutFileName(Priv.filePath("print.xml"));
    ASSERT_TRUE(c->WriteXmlKnd1151156()) << c->LastError().toStdString();
    QStringList messages;
    EXPECT_TRUE(ValidateXmlByXsd(c->OutFileName(), QDir(TPersCertifPay::PDF417Dir()).filePath(TPersCertifPay::cPrintXsd),
                                 messages))
        << messages.join('|').toStdString();
    TXMLDocument doc;
    doc.SetFileName(c->OutFileName());
    TXmlNode* data = At(doc.DocumentElement(), {"Документ", "СпрОплМедУсл"});
    EXPECT_EQ(Attr(data, "СуммаКод1"), s.code1);
    EXPECT_EQ(Attr(data, "СуммаКод2"), s.code2);
    EXPECT_EQ(Attr(data, "НомерСправ"), QString::number(c->Nmb()));
    EXPECT_EQ(Attr(data, "ПрПациент"), "1");
    EXPECT_EQ(Attr(At(data, {"НППлатМедУсл", "СведДок"}), "СерНомДок"), "4510 123456");  // the patient pays
    EXPECT_EQ(Attr(doc.DocumentElement(), "ИдФайл"), "UT_SPROPLMEDUSL");
    EXPECT_EQ(Attr(At(doc.DocumentElement(), {"Документ"}), "КодНО"), "(none)");
    EXPECT_EQ(Attr(At(doc.DocumentElement(), {"Документ", "Подписант", "ФИО"}), "Отчество"), "Петровна");
  }
  // A missing series still leaves the separating space before the number. The certificate is
  // stored after the update so that its person is read with the new value.
  ExecCommitted({"UPDATE PERSON SET PRS_PASP_SER = NULL WHERE PRS_CD = 10"});
  auto c = Stored(-1, 100, 0);
  EXPECT_EQ(TPersCertifPay::GetDocSerNmb(*c->Person()), " 123456");
}

TEST_F(CertifPayXmlTest, RefusedFilesAreNotLeftBehind) {
  // The updates are not undone between cases, so the order of rows matters. The bad LPU_INN of the
  // first row is still there in the second, which shows that the issue date is checked before the
  // schema. In the third the patient's date is still missing too, yet the representative's message
  // is expected: the payer is checked first.
  const struct {
    const char* name;
    const char* sql;
    int par;
    const char* start;  // the start of the error text
  } cases[] = {
      {"a file the schema refuses", "UPDATE LPU SET LPU_INN = '77012' WHERE LPU_ID = 5", -1, "Ошибка: "},
      {"patient without issue date", "UPDATE PERSON SET PRS_PASP_DT = NULL WHERE PRS_CD = 10", -1,
       "Не указана дата выдачи документа, удостоверяющего личность пациента!"},
      {"representative without issue date", "UPDATE PERSON SET PRS_INN = NULL WHERE PRS_CD = 11", 11,
       "Не указана дата выдачи документа, удостоверяющего личность представителя пациента!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecCommitted({QString::fromUtf8(c.sql)});
    auto cert = Stored(c.par, 100, 0);
    EXPECT_FALSE(cert->SavePersCertifPayXml());
    EXPECT_TRUE(cert->LastError().startsWith(QString::fromUtf8(c.start))) << cert->LastError().toStdString();
    EXPECT_EQ(PrivFiles(), QStringList());
    MsgRecorder boxes;
    // The same failure through the interactive entry must give exactly one box, of the error kind.
    cert->ExecSavePersCertifPay();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  }
}

TEST_F(CertifPayXmlTest, ValidatorReportsTheFirstErrorOnly) {
  const QString xsd = Priv.filePath("s.xsd");
  // Overwrites the file and returns its path. The QFile closes on return, so the text is on disk
  // before the validator opens it, even when the call is written as an argument.
  const auto write = [this](const char* name, const QByteArray& text) {
    QFile f(Priv.filePath(QLatin1String(name)));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
  };
  // Element A needs an integer n and may have an integer m. With n="x" and m="y" both attributes
  // break the schema, and the size check below expects one message for the two.
  write("s.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"A\"><xs:complexType>"
                 "<xs:attribute name=\"n\" type=\"xs:integer\" use=\"required\"/><xs:attribute name=\"m\" "
                 "type=\"xs:integer\"/></xs:complexType></xs:element></xs:schema>");
  const struct {
    const char* name;
    QByteArray xml;
    const char* schema;  // null: s.xsd
    bool ok;
    // Null for the valid case. An empty string means that no fixed prefix is expected and the
    // message must be some other non-empty text.
    const char* start;
  } cases[] = {
      {"valid", "<A n=\"1\"/>", nullptr, true, nullptr},
      {"two violations", "<A n=\"x\" m=\"y\"/>", nullptr, false, "Ошибка: "},
      {"not well-formed", "<A n=\"1\">", nullptr, false, "Код ошибки: "},
      {"missing schema", "<A n=\"1\"/>", "missing.xsd", false, ""},
      {"broken schema", "<A n=\"1\"/>", "broken.xsd", false, ""},
  };
  // The root element is never closed, so this schema cannot be parsed. missing.xsd is deliberately
  // not written.
  write("broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList messages;
    const QString schema = c.schema ? Priv.filePath(QLatin1String(c.schema)) : xsd;
    EXPECT_EQ(ValidateXmlByXsd(write("x.xml", c.xml), schema, messages), c.ok);
    // Must stay ahead of the prefix check, because start is null for the valid case and is
    // dereferenced there.
    if (c.ok) {
      EXPECT_TRUE(messages.isEmpty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1);
    if (*c.start) {
      EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.start))) << messages[0].toStdString();
    } else {  // the parser's reason alone
      EXPECT_FALSE(messages[0].startsWith("Ошибка") || messages[0].startsWith("Код") || messages[0].isEmpty())
          << messages[0].toStdString();
    }
  }
}

TEST_F(CertifPayXmlTest, PrintWritesValidatesLogsAndCallsTheModule) {
  auto c = Stored(11, 15000000, 0);
  {
    MsgRecorder boxes;
    c->ExecPrintPersCertifPay2024();  // no module on this platform
    EXPECT_EQ(boxes.Texts(), QStringList{"Ошибка при созлании модуля печати DocPrint!"});
  }
  QStringList calls;
  // The factory holds a reference to the local list, so it must not be used after this test;
  // TearDown replaces the registration.
  RegisterDocPrint(QStringLiteral("DocPrint"), [&calls] { return std::make_unique<TRecordingPrint>(&calls); });
  ASSERT_TRUE(c->PrintPersCertifPay2024()) << c->LastError().toStdString();
  // The work file has a fixed name beside the log, not in Priv, so PrivFiles does not see it.
  const QString work = QFileInfo(LogFileName()).dir().filePath("PersCertifPay.xml");
  EXPECT_EQ(c->OutFileName(), work);
  const QString dir = TPersCertifPay::PDF417Dir();
  // Comparing the whole list also fixes the order: template folder, then the value, then the
  // print.
  EXPECT_EQ(calls, (QStringList{"template " + dir + "/shabl", "Наименование налогового органа-получателя = 0101",
                                "print " + work + " 0 0"}));
  QFile log(LogFileName());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  for (const QString& line : {"[FileDirCommon] " + dir, "[XSDFileName] " + dir + "/" + TPersCertifPay::cPrintXsd,
                              "[GNITemplateDir] " + dir + "/shabl"})
    EXPECT_TRUE(text.contains(line)) << line.toStdString();
  // A signer without a patronymic stops before the module; a held work file too.
  calls.clear();
  ExecCommitted({"UPDATE USGRANT SET USGR_PATRONYMIC = NULL WHERE USER_ID = 3"});
  auto unsigned_ = Stored(11, 100, 0);
  EXPECT_FALSE(unsigned_->PrintPersCertifPay2024());
  EXPECT_EQ(unsigned_->LastError(), "Не указано отчество подписанта справки!");
  QFile::remove(work);
  // A non-empty directory under the work file's name can be neither deleted as a file nor opened
  // for writing, which imitates a file held by another program. The file itself has to go first,
  // or mkpath could not create the directory.
  QDir().mkpath(work + "/held");
  EXPECT_FALSE(c->PrintPersCertifPay2024());
  EXPECT_EQ(c->LastError(), QStringLiteral("Файл: %1 занят другим приложением!").arg(work));
  EXPECT_TRUE(calls.isEmpty());
  QDir(work).removeRecursively();
}

// The program's own print module, installed by the register area's
// registration as at start-up: the form of the certificate file with its
// values and a PDF417 barcode, shown in the preview; no error box.
TEST_F(CertifPayXmlTest, TheProgramsPrintModuleShowsTheFormOfTheFile) {
  // Replaces the empty registration that SetUp made.
  RegisterRegisterForms();
  struct Case {
    int Par;
    QStringList Lines;      // texts the form holds
    QString EmptyPatient;   // the patient's name line when it is empty
  };
  const Case cases[] = {
      {-1,
       {"Код налогового органа-получателя: 0101", "Стоимость медицинских услуг (код 1), руб.: 1500.00",
        "серия и номер 4510 123456, дата выдачи 10.10.2010", "Отчетный год: 2024", "Дата выдачи справки: 05.03.2024"},
       "memPatient"},
      {11,
       {"ИНН: 770123456789", "Стоимость медицинских услуг (код 1), руб.: 1500.00",
        "серия и номер 4510 123456, дата выдачи 10.10.2010"},
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Par);
    auto cert = Stored(c.Par, 15000000, 0);
    TRepPreparedPages pages;
    int shows = 0;
    // The handler receives the report in place of the preview and copies its pages, so they can be
    // examined after the print call returns.
    const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& r) {
      ++shows;
      pages = r.PreparedPages();
    });
    MsgRecorder boxes;
    cert->ExecPrintPersCertifPay2024();
    // Put back before the assertions: the handler refers to locals of this round, and a failing
    // ASSERT would leave the test with it still installed.
    RepSetShowHandler(prev);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    ASSERT_EQ(shows, 1);
    ASSERT_EQ(pages.size(), 1u);
    const TRepPreparedPage& page = pages[0];
    for (const QString& line : c.Lines) EXPECT_FALSE(page.FindText(line).empty()) << line.toStdString();
    EXPECT_FALSE(page.FindText(QStringLiteral("Номер справки: %1").arg(cert->Nmb())).empty());
    const TRepPreparedObj* code = page.FindObject(QStringLiteral("bcData"));
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->Image.isNull());
    if (!c.EmptyPatient.isEmpty()) {
      const TRepPreparedObj* patient = page.FindObject(c.EmptyPatient);
      ASSERT_NE(patient, nullptr);
      EXPECT_TRUE(patient->PlainText().trimmed().isEmpty()) << patient->PlainText().toStdString();
    }
  }
  // The module's own failure (no template in its folder) comes back as the certificate's error.
  TDocPrintReport module;
  module.SetTemplateDir(QDir::tempPath() + QStringLiteral("/no-such-folder"));
  QString message;
  try {
    // Called directly, without a certificate. If nothing is thrown, message stays empty and the
    // prefix check fails.
    module.PrintFile(QStringLiteral("x.xml"), 0, 0);
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
  }
  EXPECT_TRUE(message.startsWith(QStringLiteral("Не найден шаблон справки: "))) << message.toStdString();
}

}  // namespace
