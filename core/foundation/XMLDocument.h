#pragma once
// TXMLDocument: one XML document over libxml2, the document component the
// system's code reads and writes its XML files with. A document names its
// file and is read from it when its element is first asked for; a document
// without a file starts empty. It is written with the declared encoding
// (Windows-1251 for the system's own files) and standalone flag. Texts are
// UTF-8 inside whatever the file's encoding.
//
// Failures (a file that cannot be read, parsed or written) raise Exception
// with the XML layer's message (a read from the file framed by
// XmlReadErrorMsg). A file with a document type declaration
// (and so with entity declarations) is refused, and a text longer than 1 MB
// is not read.
#include <QByteArray>
#include <QString>

struct _xmlDoc;
struct _xmlNode;  // libxml2 node
using TXmlNode = _xmlNode;

class TXMLDocument {
public:
  TXMLDocument() = default;
  ~TXMLDocument();
  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  // Whether the document is in memory (read or built).
  bool Active() const { return FDoc != nullptr; }
  // Frees the document; the file name and the declaration stay.
  void Close();
  // The file the document is read from; closes the document.
  void SetFileName(const QString& path);
  const QString& FileName() const { return FFileName; }
  // The declaration written by SaveToFile.
  void SetEncoding(const QString& encoding) { FEncoding = encoding; }
  void SetStandalone(bool standalone) { FStandalone = standalone; }

  // The document element, or null when the document has none. Reads the
  // file first when the document is not active and has a file name.
  TXmlNode* DocumentElement();
  // Makes a new element with that name the document element (the former
  // one is freed).
  TXmlNode* CreateDocumentElement(const QString& name);
  // Writes the document (an empty one when not active) to the file, whole
  // or not at all: a failed write keeps the file that was there and raises
  // naming the file and the reason.
  void SaveToFile(const QString& path);
  // The bytes SaveToFile writes; path only names the file in an error.
  QByteArray SaveToBytes(const QString& path = QString());
  // Reads the document from the bytes of a file (the same checks as a read
  // from the file); the file name is left as it was.
  void LoadFromBytes(const QByteArray& data);

private:
  void Open();

  _xmlDoc* FDoc = nullptr;
  QString FFileName;
  QString FEncoding = QStringLiteral("UTF-8");
  bool FStandalone = false;
};

// "Ошибка чтения XML-файла %1: %2": the XML library's message (English, as
// it gives it) framed with the file for the user. A document read from its
// file raises its failures so framed.
QString XmlReadErrorMsg(const QString& fileName, const QString& reason);
// The reason a file with a document type declaration is refused:
// "файл содержит DTD: такие файлы не читаются".
QString XmlDtdRefusal();

// The document element of doc as a node under the tag name: the element
// the document holds, or a new document element of that name when it has
// none.
TXmlNode* XmlDocNode(TXMLDocument& doc, const QString& tagName);

// Node helpers.
// A new child element under parent, with a text (markup characters escaped)
// or empty. A text with a character XML forbids (XmlForbiddenChar) raises
// naming it and the element; nothing is added.
TXmlNode* XmlAddChild(TXmlNode* parent, const QString& name, const QString& text);
TXmlNode* XmlAddChild(TXmlNode* parent, const QString& name);
// An attribute of an element (markup escaped); a forbidden character raises
// as for a text.
void XmlSetAttribute(TXmlNode* node, const QString& name, const QString& value);
QString XmlNodeName(const TXmlNode* node);
// The text content of the node and everything below it.
QString XmlNodeText(const TXmlNode* node);
// The first element child of node, or the next element after node; null
// when there is none.
TXmlNode* XmlFirstChild(const TXmlNode* node);
TXmlNode* XmlNextSibling(const TXmlNode* node);
// The value of an attribute of an element; found (when given) tells an
// empty value from a missing attribute.
QString XmlAttribute(const TXmlNode* node, const QString& name, bool* found = nullptr);
