// The XML document over libxml2: the document element by its tag name, and
// files written in Windows-1251 and read back.
#include "Exceptions.h"
#include "FileFailure.h"
#include "XMLDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The first document is written inside its own scope and is gone before the file is checked twice:
// once as raw bytes, once through a second document.
TEST(XmlDocNode, ANewDocumentGetsTheElementAFileKeepsItsOwn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("EPMRIND.XML");
  {
    TXMLDocument doc;
    doc.SetEncoding("Windows-1251");
    doc.SetStandalone(true);
    TXmlNode* list = XmlDocNode(doc, "EPMRIndLst");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(XmlNodeName(list), "EPMRIndLst");
    // The tag name counts only while the document has no element. The first call created
    // EPMRIndLst, so asking for Other returns that same node and adds nothing.
    EXPECT_EQ(XmlDocNode(doc, "Other"), list);  // the document holds one element
    TXmlNode* item = XmlAddChild(list, "EPMRIndObj");
    // The ampersand and angle brackets must be escaped on saving and come back unchanged, and the
    // Cyrillic word exercises the encoding.
    XmlAddChild(item, "EPMRIND_NAME", "Рост & <вес>");
    XmlAddChild(list, "EMPTY");
    doc.SaveToFile(path);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")) << bytes.left(80).data();
  // One byte per letter shows that the body really is in the encoding the header declares; UTF-8
  // would take eight bytes for these four letters.
  EXPECT_TRUE(bytes.contains("\xD0\xEE\xF1\xF2"));  // "Рост" in Windows-1251

  TXMLDocument doc;
  doc.SetFileName(path);
  EXPECT_FALSE(doc.Active());  // read when its element is first asked for
  // The file already has an element, so the name asked for is ignored and EPMRIndLst comes back.
  // This call is also what triggers the reading.
  TXmlNode* list = XmlDocNode(doc, "AnyName");
  EXPECT_TRUE(doc.Active());
  EXPECT_EQ(XmlNodeName(list), "EPMRIndLst");
  TXmlNode* item = XmlFirstChild(list);
  EXPECT_EQ(XmlNodeName(item), "EPMRIndObj");
  EXPECT_EQ(XmlNodeText(XmlFirstChild(item)), "Рост & <вес>");
  TXmlNode* empty = XmlNextSibling(item);
  EXPECT_EQ(XmlNodeName(empty), "EMPTY");
  EXPECT_EQ(XmlFirstChild(empty), nullptr);
  EXPECT_EQ(XmlNextSibling(empty), nullptr);
  doc.Close();
  EXPECT_FALSE(doc.Active());
}

TEST(XmlDocNode, AFileThatCannotBeReadRaisesTheXmlLayersMessage) {
  QTemporaryDir dir;
  TXMLDocument missing;
  missing.SetFileName(dir.filePath("NONE.XML"));
  EXPECT_THROW(XmlDocNode(missing, "List"), Exception);
  QFile bad(dir.filePath("BAD.XML"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Item is never closed, so the end tag of List does not match and the text is not well-formed.
  bad.write("<List><Item></List>");
  bad.close();
  TXMLDocument doc;
  doc.SetFileName(bad.fileName());
  try {
    XmlDocNode(doc, "List");
    FAIL() << "a broken file was read";
  } catch (const Exception& e) {
    EXPECT_FALSE(e.Message().isEmpty());
  }
}

TEST(XmlDocNode, DtdAndOversizedTextsAreRefused) {
  QTemporaryDir dir;
  // One 50 KB entity referenced 20,000 times: a gigabyte once expanded.
  QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE List [<!ENTITY e \"" + QByteArray(50000, 'x') + "\">]>\n<List><NAME>";
  // The file itself stays small: 50,000 bytes of entity plus 20,000 references of three bytes make
  // about 110 KB, so its size on disk gives no hint of the expanded size.
  for (int i = 0; i < 20000; ++i) bomb += "&e;";
  bomb += "</NAME></List>";
  // A read failure names the file once, in the reader's frame.
  const QString dtd =
      QStringLiteral("Ошибка чтения XML-файла %1: файл содержит DTD: такие файлы не читаются").arg(dir.filePath("LIST.XML"));
  // The first three cases fail on the mere presence of a DOCTYPE, whether it has an inner subset,
  // an outside reference or neither. The last has none: its 2,097,152 characters are twice the
  // limit of 1,048,576, and its message names the element, not the file.
  const struct { QByteArray Xml; QString Expected; } cases[] = {
    {bomb, dtd},
    {"<!DOCTYPE List SYSTEM \"list.dtd\"><List><NAME>a</NAME></List>", dtd},
    {"<!DOCTYPE List><List><NAME>a</NAME></List>", dtd},
    {"<List><NAME>" + QByteArray(2 << 20, 'x') + "</NAME></List>", QStringLiteral("Текст элемента NAME в XML длиннее 1048576 байт")},
  };
  for (const auto& c : cases) {
    QFile f(dir.filePath("LIST.XML"));
    // All cases reuse one path, which lets the expected text be built once, before the loop.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Xml);
    f.close();
    TXMLDocument doc;
    doc.SetFileName(f.fileName());
    try {
      XmlNodeText(XmlFirstChild(XmlDocNode(doc, "List")));
      // A non-fatal failure lets the remaining cases still run.
      ADD_FAILURE() << c.Xml.left(60).constData();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Expected);
    }
  }
}

// A document that cannot be saved names the file with a Russian reason,
// and the older file stays, alone in its folder.
TEST(XmlDocNode, AFailedSaveNamesTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("REESTR.XML"));
  const filefailure::TOlder older = filefailure::OlderFile(file, "<OLD/>");
  TXMLDocument doc;
  XmlAddChild(doc.CreateDocumentElement(QStringLiteral("ZL_LIST")), QStringLiteral("ZGLV"), QStringLiteral("Счёт"));
  // An unknown encoding is accepted here, outside the try block; the refusal is expected only from
  // the save.
  doc.SetEncoding(QStringLiteral("no-such"));
  QString msg;
  try {
    doc.SaveToFile(file);
  } catch (const Exception& e) {
    msg = e.Message();
  }
  // The text stays empty when nothing is thrown, so this comparison also catches a save that
  // succeeds.
  EXPECT_EQ(msg, QStringLiteral("Не удалось записать файл %1: неизвестная кодировка no-such").arg(file));
  filefailure::ExpectNothingWritten(file, older, msg);
}
