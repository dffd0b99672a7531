// The XML file writer's bytes: declaration, indentation, empty elements,
// attributes, the escaping of texts and attribute values (quotes, markup,
// line ends, NUL), Windows-1251 bytes for the Cyrillic and character
// references for what the code page lacks, against a file written by the
// earlier writer; a failed run leaves the target alone. A character XML
// forbids is refused by this writer and by the document's alike.
#include "CodePage.h"
#include "Exceptions.h"
#include "RegistryFixture.h"
#include "XMLDocument.h"
#include "XmlStreamFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Values that stress the escaping and the encoding, each written as a text
// and as an attribute.
const QString& EdgeValue(int i) {
  static const QString values[] = {
      QString(),
      QStringLiteral("plain"),
      QStringLiteral("\"double\" 'single' quotes"),
      QStringLiteral("a<b>c & d &amp; e;"),
      QStringLiteral("]]> <!-- x --> <?pi?>"),
      QStringLiteral("tab\there"),
      QStringLiteral("line\nbreak"),
      QStringLiteral("cr\rreturn"),
      QStringLiteral("crlf\r\nend\n"),
      QStringLiteral("  leading and trailing  "),
      QString::fromUtf16(u"Иванов Пётр Ёжиков, ул. Мира №5 «дом» — 10€ \u00A0\u00AD§©®°±µ¶·"),
      QString::fromUtf16(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁёЂЃѓЄєЅѕІіЇїЈјЉљЊњЋћЌќЎўЏџҐґ"),
      QString::fromUtf16(u"no page: ÀÉü Ωβ 中文 \u2028 \uFFFD \u0098 \u00FF\u0100"),
      QString::fromUtf16(u"astral \U0001F600 \U00010348 end"),
      QStringLiteral("before") + QChar(0) + QStringLiteral("after"),
      QString::fromUtf16(u"\u201Cmixed\u201D <Ё> & \"Я\" \u2116"),
  };
  return values[i];
}
constexpr int cEdgeValues = 16;

// One document of every shape the writers make.
void WriteEdges(TXmlStreamFile& x) {
  x.StartDocument();
  x.Start("ROOT");
  x.Start("EMPTY");
  x.End();
  x.Element("NOTEXT", QString());
  x.Start("ATTRS");
  x.Attribute("A", QStringLiteral("1"));
  x.Attribute("EMPTY", QString());
  x.End();
  x.Start("DEEP");
  x.Start("L2");
  x.Start("L3");
  x.Attribute("K", QStringLiteral("v"));
  x.Element("L4", QStringLiteral("text"));
  x.Start("L4E");
  x.End();
  x.End();
  x.Element("L3T", QStringLiteral("x"));
  x.End();
  x.End();
  for (int i = 0; i < cEdgeValues; ++i) {
    x.Element("T", EdgeValue(i));
    x.Start("A");
    x.Attribute("V", EdgeValue(i));
    x.End();
    x.Start("AT");
    x.Attribute("V", EdgeValue(i));
    x.Attribute("W", EdgeValue((i + 1) % cEdgeValues));
    x.Element("T", EdgeValue(i));
    x.End();
  }
  // Enough rows to pass the writer's buffer more than once.
  for (int i = 0; i < 1500; ++i) {
    x.Start("R");
    x.Attribute("N", QString::number(i));
    x.Element("S", QStringLiteral("Строка & %1").arg(i));
    x.End();
  }
  // Left open: the end of the document closes them.
  x.Start("OPEN1");
  x.Start("OPEN2");
  x.Element("LAST", QStringLiteral("z"));
  x.EndDocument();
}

}  // namespace

TEST(XmlStreamFile, EveryShapeAndEscapeGivesTheBytesOfTheEarlierWriter) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("EDGES.XML"));
  {
    TXmlStreamFile x(path);
    WriteEdges(x);
    x.Commit();
  }
  const QByteArray got = FileBytes(path);
  const QString expectedPath = GoldenDir() + QStringLiteral("/stream_edges.xml");
  const QByteArray expected = FileBytes(expectedPath);
  ASSERT_FALSE(expected.isEmpty()) << qPrintable(expectedPath);
  if (got != expected) {
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    FAIL() << "first difference at byte " << at << ": got [" << got.mid(std::max<qsizetype>(0, at - 40), 80).toStdString()
           << "] expected [" << expected.mid(std::max<qsizetype>(0, at - 40), 80).toStdString() << "]";
  }
  // Nothing but the target is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("EDGES.XML")});
}

TEST(XmlStreamFile, AFileNotCommittedLeavesTheTargetAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("KEEP.XML"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  {
    TXmlStreamFile x(path);
    WriteEdges(x);
  }
  EXPECT_EQ(FileBytes(path), QByteArray("old"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KEEP.XML")});
}

// A control code, U+FFFE or a lone half of a pair in a text or an attribute
// value makes an XML file that no reader takes: both writers raise naming the
// code and the element, and the stream writer leaves no file. Tab, CR, LF and
// DEL are written and read back.
TEST(XmlStreamFile, AForbiddenCharacterIsRefusedNamingTheElement) {
  const char16_t codes[] = {0x01, 0x08, 0x0B, 0x0C, 0x1F, 0xFFFE, 0xD800};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("BAD.XML"));
  for (const char16_t code : codes) {
    const QString bad = QStringLiteral("Кем") + QChar(code) + QStringLiteral("выдан");
    const QString expected = XmlForbiddenCharMsg(code, QStringLiteral("DOCORG"));
    for (const bool attribute : {false, true}) {
      const auto what = [&] { return testing::Message() << "code " << int(code) << (attribute ? " attribute" : " text"); };
      try {
        TXmlStreamFile x(path);
        x.StartDocument();
        x.Start("PERS");
        if (attribute) {
          x.Start("DOCORG");
          x.Attribute("V", bad);
        } else {
          x.Element("DOCORG", bad);
        }
        x.EndDocument();
        x.Commit();
        ADD_FAILURE() << what() << ": the stream writer wrote it";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), expected) << what();
      }
      EXPECT_FALSE(QFile::exists(path)) << what();
      TXMLDocument doc;
      TXmlNode* root = XmlDocNode(doc, QStringLiteral("PERS"));
      try {
        if (attribute) XmlSetAttribute(XmlAddChild(root, QStringLiteral("DOCORG")), QStringLiteral("V"), bad);
        else XmlAddChild(root, QStringLiteral("DOCORG"), bad);
        ADD_FAILURE() << what() << ": the document took it";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), expected) << what();
      }
    }
  }
  // What XML allows is written by both and read back as it was.
  const QString allowed = QStringLiteral("a\tb\nc\rd") + QChar(0x7F) + QStringLiteral("e");
  {
    TXmlStreamFile x(path);
    x.StartDocument();
    x.Start("PERS");
    x.Attribute("V", allowed);
    x.Element("DOCORG", allowed);
    x.EndDocument();
    x.Commit();
  }
  TXMLDocument fromStream;
  fromStream.LoadFromBytes(FileBytes(path));
  TXmlNode* pers = fromStream.DocumentElement();
  ASSERT_NE(pers, nullptr);
  EXPECT_EQ(XmlAttribute(pers, QStringLiteral("V")), allowed);
  EXPECT_EQ(XmlNodeText(XmlFirstChild(pers)), QStringLiteral("a\tb\nc\nd") + QChar(0x7F) + QStringLiteral("e"));
  TXMLDocument built;
  built.SetEncoding(QStringLiteral("Windows-1251"));
  TXmlNode* root = XmlDocNode(built, QStringLiteral("PERS"));
  XmlSetAttribute(root, QStringLiteral("V"), allowed);
  XmlAddChild(root, QStringLiteral("DOCORG"), allowed);
  TXMLDocument reread;
  reread.LoadFromBytes(built.SaveToBytes());
  EXPECT_EQ(XmlAttribute(reread.DocumentElement(), QStringLiteral("V")), allowed);
  EXPECT_EQ(XmlNodeText(XmlFirstChild(reread.DocumentElement())), allowed);  // CR written as a reference
}
