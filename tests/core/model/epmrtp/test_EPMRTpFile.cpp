// The template exchange file: export, import into an empty template under
// new keys with the indicators, services and operations bound by name, and
// the refusals that write nothing.
#include "EPMRTpFixture.h"
#include "UnEPMRTp.h"
#include "XMLDocument.h"

#include <QDir>
#include <QFile>

namespace {
// Files go to the temporary folder of the database fixture, so each test can export template 1 and
// hand changed copies of that export back to the importer.
class EPMRTpFileTest : public EPMRTpTest {
protected:
  QString Path(const QString& name) const { return QDir(TempDir()).filePath(name); }
  QString Export(int tpId = 1) {
    const QString path = Path(QStringLiteral("tp%1.xml").arg(tpId));
    QString msg;
    // A fatal assertion cannot be used in a function that returns a value, so a failed export is
    // recorded and the path is returned anyway.
    EXPECT_TRUE(SaveEPMRTpToFile(DtMdObj(), tpId, path, msg)) << msg.toStdString();
    return path;
  }
  QString Write(const QString& name, const QByteArray& data) const {
    QFile f(Path(name));
    f.open(QIODevice::WriteOnly);
    f.write(data);
    // The file object closes on return, which flushes the data before an importer opens the path.
    return f.fileName();
  }
  QByteArray Read(const QString& path) const {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

// The direct children of the first element named name, as "tag" texts.
QStringList ChildNames(TXmlNode* node) {
  QStringList out;
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) out << XmlNodeName(c);
  return out;
}
// Finds only the first direct child of that name, or nullptr; later ones of the same name are
// reached through XmlNextSibling.
TXmlNode* Child(TXmlNode* node, const QString& name) {
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == name) return c;
  return nullptr;
}
}  // namespace

TEST_F(EPMRTpFileTest, ExportWritesTheLayout) {
  const QString path = Export();
  const QByteArray data = Read(path);
  EXPECT_TRUE(data.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")) << data.left(80).constData();
  TXMLDocument doc;
  doc.SetFileName(path);
  TXmlNode* root = doc.DocumentElement();
  ASSERT_EQ(XmlNodeName(root), "EPMRTP");
  EXPECT_EQ(ChildNames(root), QStringList("EPMRTpObj"));
  TXmlNode* tp = XmlFirstChild(root);
  // Fields without a value get no element: template 1 has no end date and no group, and neither
  // appears.
  EXPECT_EQ(ChildNames(tp), QStringList({"EPMRTP_NAME", "EPMRTP_DT_BEG", "EPMRTP_PROF_EXAM", "EPMRTpFixFieldLst",
                                         "EPMRTpOptValLst", "EPMRTpItmLst"}));
  EXPECT_EQ(XmlNodeText(Child(tp, "EPMRTP_DT_BEG")), "01.02.2024");
  // Each list starts with ID_MIN, so code that walks its children must expect one element that is
  // not an object.
  EXPECT_EQ(ChildNames(Child(tp, "EPMRTpFixFieldLst")), QStringList({"ID_MIN", "EPMRTpFixFieldObj", "EPMRTpFixFieldObj"}));
  TXmlNode* items = Child(tp, "EPMRTpItmLst");
  EXPECT_EQ(XmlNodeText(Child(items, "ID_MIN")), "500");
  TXmlNode* root500 = Child(items, "EPMRTpItmObj");
  // A root item has no parent element, and its type element is written even though it has no
  // indicator.
  EXPECT_EQ(ChildNames(root500), QStringList({"EPMRTPITM_ID", "EPMRTPITM_N_REC", "EPMRTPITM_N_REC_JOIN", "EPMRTPITM_LEV",
                                              "EPMRTPITM_NAME", "EPMRINDTP"}));
  TXmlNode* ind = XmlNextSibling(root500);
  // The indicator goes out as type and name, never as its database key, because the receiving
  // database may number indicators differently.
  EXPECT_EQ(ChildNames(ind), QStringList({"EPMRTPITM_ID", "EPMRTPITM_ID_PAR", "EPMRTPITM_N_REC", "EPMRTPITM_N_REC_JOIN",
                                          "EPMRTPITM_LEV", "EPMRINDTP", "EPMRIND_NAME", "EPMRTpItmValLst",
                                          "EPMRTpItmValTxtLst"}));
  TXmlNode* vals = Child(ind, "EPMRTpItmValLst");
  TXmlNode* yes = Child(vals, "EPMRTpItmValObj");
  // The variant is nested in the value it belongs to. The next value, 701, has no variant, and the
  // element is left out.
  EXPECT_EQ(ChildNames(yes).last(), "EPMRTpOptVal");
  EXPECT_EQ(ChildNames(XmlNextSibling(yes)),
            QStringList({"EPMRTPIV_ID", "EPMRTPIV_ID_PAR", "EPMRTPIV_N_REC", "EPMRTPIV_N_REC_JOIN", "EPMRTPIV_LEV",
                         "EPMRTPIV_NAME", "EPMRTPIV_DEFLT"}));
  // The text value has key 900, yet its list writes 0: unlike the item list, it gives no usable
  // smallest key.
  EXPECT_EQ(XmlNodeText(Child(Child(ind, "EPMRTpItmValTxtLst"), "ID_MIN")), "0");
  // Two steps from 501 lead past 510 to 502, as the items lie flat in tree order and are not
  // nested.
  TXmlNode* svc = XmlNextSibling(XmlNextSibling(ind));
  EXPECT_EQ(XmlNodeText(Child(svc, "USL_CD_JOIN")), "1.2.3");
  EXPECT_EQ(XmlNodeText(Child(svc, "OPER_CD")), "A01.01.001");
}

TEST_F(EPMRTpFileTest, ImportIntoAnEmptyTemplateReproducesIt) {
  const QString path = Export();
  // A known generator value makes the new keys predictable: the smallest item, 500 in the file,
  // must become 5001.
  ExecCommitted({"SET GENERATOR GEN_EPMRTPITM_ID TO 5000"});
  QString msg;
  ASSERT_TRUE(LoadEPMRTpFromFile(DtMdObj(), 3, path, msg)) << msg.toStdString();
  EXPECT_EQ(Tree(3), Tree(1));
  EXPECT_EQ(Count("SELECT MIN(EPMRTPITM_ID) FROM EPMRTPITM WHERE EPMRTP_ID = 3"), 5001);
  EXPECT_EQ(Rows("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = 3 ORDER BY 1"), QStringList({"1", "10"}));
  // Values and the text value are bound to the imported variants of the same names.
  EXPECT_EQ(Rows("SELECT V.EPMRTPIV_NAME, V.EPMRTPIV_DEFLT, V.EPMRTPIV_N_REC_JOIN, COALESCE(O.EPMRTPOV_NAME, '-'), "
                 "COALESCE(O.EPMRTP_ID, 0) FROM EPMRTPITMVAL V INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) "
                 "LEFT JOIN EPMRTPOPTVAL O ON (O.EPMRTPOV_ID = V.EPMRTPOV_ID) WHERE I.EPMRTP_ID = 3 "
                 "ORDER BY V.EPMRTPIV_N_REC_JOIN"),
            QStringList({"Да,1,00001,Вариант А,3", "Слабо,0,00001.00001,-,0"}));
  EXPECT_EQ(Rows("SELECT V.EPMRTPIVT_TXT, O.EPMRTPOV_NAME, O.EPMRTP_ID FROM EPMRTPITMVALTXT V INNER JOIN EPMRTPITM I "
                 "ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) INNER JOIN EPMRTPOPTVAL O ON (O.EPMRTPOV_ID = V.EPMRTPOV_ID) "
                 "WHERE I.EPMRTP_ID = 3"),
            QStringList("Норма,Вариант Б,3"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM EPMRTPOPTVAL WHERE EPMRTP_ID = 3"), 2);
  // Eleven is 4 items, 2 variants, 2 fixed fields, 2 values and 1 text value.
  EXPECT_EQ(OwnedRows(1), 11);  // the source is as it was

  // A second import into the now filled template is refused beforehand.
  EXPECT_FALSE(LoadEPMRTpFromFile(DtMdObj(), 3, path, msg));
  EXPECT_EQ(msg, "Импорт возможен только в пустой шаблон");
}

// Every refusal leaves the target as it was.
TEST_F(EPMRTpFileTest, RefusedFilesWriteNothing) {
  const QString good = Export();
  const QByteArray data = Read(good);
  // Template 4 has no items but already holds fixed field 10, which the exported file contains as
  // well. Its expected message is about editing a record, not the one for a filled template.
  ExecCommitted({"INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (4, 10)"});
  // Most files are the good export with one text replaced, so each reaches exactly one refusal. In
  // ind.xml only the type changes, from 2 to 1, which shows that an indicator is looked up by name
  // and type together. An empty message means that the reader's own wording follows a fixed
  // beginning.
  const struct {
    int Target;
    QString File;
    QString Message;
  } cases[] = {
      {3, Write("empty.xml", "<?xml version=\"1.0\"?><EPMRTP/>"), "Не найден корневой сегмент <EPMRTP>."},
      {3, Write("other.xml", "<?xml version=\"1.0\"?><EPMRTP><EPMRIndLst><ID_MIN>0</ID_MIN></EPMRIndLst></EPMRTP>"),
       "Не найден корневой сегмент <EPMRTpObj>."},
      {4, good, "Не указан SQL-запрос для редактирования записи!"},
      {3, Write("ind.xml", QByteArray(data).replace("<EPMRINDTP>2</EPMRINDTP>", "<EPMRINDTP>1</EPMRINDTP>")),
       "Показатель ЭПМЗ 'Температура тела' не найден"},
      {3, Write("usl.xml", QByteArray(data).replace("1.2.3", "9.9.9")), "Услуга '9.9.9' не найдена"},
      {3, Write("oper.xml", QByteArray(data).replace("A01.01.001", "B99")), "Медицинская услуга 'B99' не найдена"},
      {3, Write("nan.xml", QByteArray(data).replace("<EPMRTPITM_LEV>2</EPMRTPITM_LEV>", "<EPMRTPITM_LEV>x2</EPMRTPITM_LEV>")),
       "'x2' не является целым числом"},
      {3, Write("cut.xml", data.left(data.size() / 2)), ""},
      {3, Write("dtd.xml", "<?xml version=\"1.0\"?><!DOCTYPE EPMRTP [<!ENTITY e \"x\">]><EPMRTP><EPMRTpObj/></EPMRTP>"), ""},
      {3, Path("missing.xml"), QStringLiteral("Файл %1 не существует!").arg(Path("missing.xml"))},
  };
  // Template 4 is not empty, so it is compared with its count before the loop and not with zero.
  const int before4 = OwnedRows(4);
  for (const auto& c : cases) {
    QString msg;
    EXPECT_FALSE(LoadEPMRTpFromFile(DtMdObj(), c.Target, c.File, msg)) << c.File.toStdString();
    // For a cut file or one with a DTD only the beginning with the path is compared, leaving the
    // parser's details open.
    if (c.Message.isEmpty())
      EXPECT_TRUE(msg.startsWith(QStringLiteral("Ошибка чтения XML-файла %1").arg(c.File))) << msg.toStdString();
    else
      EXPECT_EQ(msg, c.Message) << c.File.toStdString();
    // Checked after every case, because rows left by one would make the next be refused for a
    // filled target and hide its own message.
    EXPECT_EQ(OwnedRows(3), 0) << c.File.toStdString();
    EXPECT_EQ(OwnedRows(4), before4) << c.File.toStdString();
  }
}

// The readers alone, without a database: a broken element is a message.
TEST(EPMRTpXmlReader, ReadsWithoutADatabaseAndReportsConversions) {
  TXMLDocument doc;
  doc.LoadFromBytes("<EPMRTpObj><EPMRTP_PROF_EXAM>1</EPMRTP_PROF_EXAM><EPMRTpItmLst><ID_MIN>5</ID_MIN><EPMRTpItmObj>"
                    "<EPMRTPITM_ID>5</EPMRTPITM_ID><EPMRINDTP>-1</EPMRINDTP><EPMRTPITM_NAME>А</EPMRTPITM_NAME>"
                    "</EPMRTpItmObj></EPMRTpItmLst><EPMRTpFixFieldLst><EPMRTpFixFieldObj><EPMRTPFXFLD_ID>z"
                    "</EPMRTPFXFLD_ID></EPMRTpFixFieldObj></EPMRTpFixFieldLst></EPMRTpObj>");
  // The null data module proves that reading XML touches no database; only loading and posting
  // rows need one.
  TEPMRTp tp(nullptr);
  EXPECT_FALSE(tp.LoadFromXml(doc.DocumentElement()));
  // The key in the message is still -1 because the conversion failed before one could be set.
  EXPECT_EQ(tp.LastError(), "LoadObjFromXML: EPMRTpFxFldId = -1; 'z' не является целым числом");
  EXPECT_TRUE(tp.ProfExam());
  // A failed read does not clear the object: the flag and the item remain. A caller who gets false
  // must not post what is there.
  ASSERT_EQ(tp.ItmLst()->Count(), 1);
  EXPECT_EQ(static_cast<TEPMRTpItm*>(tp.ItmLst()->GetItem(0))->Name(), "А");
  // A null node is reported like other failures, and its message replaces the previous one.
  EXPECT_FALSE(tp.LoadFromXml(nullptr));
  EXPECT_EQ(tp.LastError(), "Node = nil");
}
