/*
 * Reads, builds and writes XML trees through libxml2, refusing any input that declares a DTD. The
 * tree is loaded lazily: asking for the document element or saving goes through Open, which parses
 * the named file, or starts an empty document when no name is set. Both parse paths hook the
 * parser's DTD callback and check a mark it leaves on the context. The free functions work on
 * nodes the document owns, so their pointers die with Close, SetFileName, LoadFromBytes or the
 * destructor.
 */
#include "XMLDocument.h"

#include "CodePage.h"
#include "Exceptions.h"
#include "OutFileSet.h"

#include <QFile>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {
[[noreturn]] void RaiseXmlError(const QString& fallback) {
  // libxml2 keeps the last error per thread, so callers reset it before their work; otherwise a
  // stale message from an earlier document could be reported.
  const xmlError* err = xmlGetLastError();
  throw Exception(err && err->message ? QString::fromUtf8(err->message).trimmed() : fallback);
}

// The system's XML files have no DTD: a document type declaration stops the
// parser before any entity it declares can be read or expanded.
void RefuseDtd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  // A stopped parse may look like any other failure, so this mark is what tells the reader
  // functions to give the DTD reason.
  ctxt->_private = ctxt;  // marks the refusal
  xmlStopParser(ctxt);
}

// The reasons raised here are framed with the file by TXMLDocument::Open.
xmlDocPtr ReadWithoutDtd(const QString& fileName) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw Exception(QStringLiteral("документ не прочитан"));
  ctxt->sax->internalSubset = RefuseDtd;
  const QByteArray path = QFile::encodeName(fileName);
  xmlDocPtr doc = xmlCtxtReadFile(ctxt, path.constData(), nullptr, XML_PARSE_NONET);
  const bool refused = ctxt->_private != nullptr;
  // Freeing the context leaves the tree alone; a refused tree must be freed separately. The mark
  // is read before this, while the context still exists.
  xmlFreeParserCtxt(ctxt);
  if (refused) {
    if (doc) xmlFreeDoc(doc);
    throw Exception(XmlDtdRefusal());
  }
  return doc;
}

// Messages raised here are complete sentences, because LoadFromBytes adds no file frame around
// them.
xmlDocPtr ReadBytesWithoutDtd(const QByteArray& data) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw Exception(QStringLiteral("Ошибка чтения XML"));
  ctxt->sax->internalSubset = RefuseDtd;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET);
  const bool refused = ctxt->_private != nullptr;
  xmlFreeParserCtxt(ctxt);
  if (refused) {
    if (doc) xmlFreeDoc(doc);
    throw Exception(QStringLiteral("Файл XML содержит DTD: такие файлы не читаются"));
  }
  return doc;
}

// Most bytes one text of a document may hold.
constexpr size_t MaxXmlText = 1 << 20;

// The given node itself counts, so callers pass the first candidate. Text, comments and other
// non-element nodes are skipped.
xmlNodePtr ElementFrom(xmlNodePtr node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}
}  // namespace

TXMLDocument::~TXMLDocument() { Close(); }

void TXMLDocument::Close() {
  if (FDoc) xmlFreeDoc(FDoc);
  FDoc = nullptr;
}

void TXMLDocument::SetFileName(const QString& path) {
  Close();
  FFileName = path;
}

void TXMLDocument::Open() {
  // An active document is never reread, including one filled by LoadFromBytes while a file name is
  // set. After a failed read FDoc stays null, so the next call tries the file again.
  if (FDoc) return;
  if (FFileName.isEmpty()) {
    FDoc = xmlNewDoc(BAD_CAST "1.0");
    return;
  }
  xmlResetLastError();
  // Every read failure names the file once, in the one frame.
  try {
    FDoc = ReadWithoutDtd(FFileName);
    if (!FDoc) RaiseXmlError(QStringLiteral("документ не прочитан"));
  } catch (const Exception& e) {
    throw Exception(XmlReadErrorMsg(FFileName, e.Message()));
  }
}

void TXMLDocument::LoadFromBytes(const QByteArray& data) {
  // The former document goes before parsing starts, so a failed load leaves the object inactive.
  Close();
  xmlResetLastError();
  FDoc = ReadBytesWithoutDtd(data);
  if (!FDoc) RaiseXmlError(QStringLiteral("Ошибка чтения XML"));
}

QString XmlAttribute(const TXmlNode* node, const QString& name, bool* found) {
  if (found) *found = false;
  if (!node) return QString();
  const QByteArray n = name.toUtf8();
  // Returns an allocated copy that must be freed. An empty attribute gives an empty string, not
  // null, so found becomes true for it.
  xmlChar* v = xmlGetProp(node, BAD_CAST n.constData());
  if (!v) return QString();
  if (found) *found = true;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return text;
}

TXmlNode* TXMLDocument::DocumentElement() {
  Open();
  return xmlDocGetRootElement(FDoc);
}

TXmlNode* TXMLDocument::CreateDocumentElement(const QString& name) {
  Open();
  const QByteArray n = name.toUtf8();
  xmlNodePtr element = xmlNewNode(nullptr, BAD_CAST n.constData());
  // The replaced root is only unlinked and handed back, so it is freed here; pointers into the old
  // tree become invalid.
  if (xmlNodePtr former = xmlDocSetRootElement(FDoc, element)) xmlFreeNode(former);
  return element;
}

// The bytes are complete before the file is touched, so a serialization failure leaves it
// unchanged.
void TXMLDocument::SaveToFile(const QString& path) { WriteFileWhole(path, SaveToBytes(path)); }

QByteArray TXMLDocument::SaveToBytes(const QString& path) {
  Open();
  // False is written out as standalone="no", not omitted.
  FDoc->standalone = FStandalone ? 1 : 0;
  xmlResetLastError();
  const QByteArray encoding = FEncoding.toLatin1();
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(FDoc, &mem, &size, encoding.constData(), 1);
  if (!mem) {
    // The layer's own text is English: the file is named with a reason in Russian.
    xmlCharEncodingHandlerPtr handler = encoding.isEmpty() ? nullptr : xmlFindCharEncodingHandler(encoding.constData());
    if (handler) xmlCharEncCloseFunc(handler);
    throw Exception(FileWriteFailMsg(path, !encoding.isEmpty() && !handler
                                               ? QStringLiteral("неизвестная кодировка %1").arg(FEncoding)
                                               : QStringLiteral("документ XML не сформирован")));
  }
  const QByteArray data(reinterpret_cast<const char*>(mem), size);
  xmlFree(mem);
  return data;
}

QString XmlDtdRefusal() { return QStringLiteral("файл содержит DTD: такие файлы не читаются"); }

QString XmlReadErrorMsg(const QString& fileName, const QString& reason) {
  return QStringLiteral("Ошибка чтения XML-файла %1: %2").arg(fileName, reason);
}

TXmlNode* XmlDocNode(TXMLDocument& doc, const QString& tagName) {
  TXmlNode* element = doc.DocumentElement();
  // An existing root is returned whatever its name; tagName matters only when there is none.
  return element ? element : doc.CreateDocumentElement(tagName);
}

namespace {
// Refuses a text XML forbids before it reaches the document: libxml2 would
// write it raw or as a reference, and either makes the file unreadable.
void RefuseXmlForbidden(const QString& text, const QString& element) {
  const int code = XmlForbiddenChar(text);
  // Code 0 counts as forbidden too; only a negative result lets the text through.
  if (code >= 0) throw Exception(XmlForbiddenCharMsg(code, element));
}
}  // namespace

TXmlNode* XmlAddChild(TXmlNode* parent, const QString& name, const QString& text) {
  // Checked before the child is created, so a refusal leaves the parent unchanged.
  RefuseXmlForbidden(text, name);
  TXmlNode* child = XmlAddChild(parent, name);
  const QByteArray t = text.toUtf8();
  xmlNodeAddContent(child, BAD_CAST t.constData());  // escapes markup characters
  return child;
}

TXmlNode* XmlAddChild(TXmlNode* parent, const QString& name) {
  const QByteArray n = name.toUtf8();
  // With no namespace given, the child inherits its parent's.
  return xmlNewChild(parent, nullptr, BAD_CAST n.constData(), nullptr);
}

void XmlSetAttribute(TXmlNode* node, const QString& name, const QString& value) {
  RefuseXmlForbidden(value, XmlNodeName(node));
  // The temporary UTF-8 arrays live until the call ends, and libxml2 copies both strings.
  xmlNewProp(node, BAD_CAST name.toUtf8().constData(), BAD_CAST value.toUtf8().constData());
}

QString XmlNodeName(const TXmlNode* node) {
  return node && node->name ? QString::fromUtf8(reinterpret_cast<const char*>(node->name)) : QString();
}

QString XmlNodeText(const TXmlNode* node) {
  xmlChar* s = node ? xmlNodeGetContent(node) : nullptr;
  const size_t size = s ? xmlStrlen(s) : 0;
  // The limit counts UTF-8 bytes: exactly 1048576 pass, which is 524288 Cyrillic letters at two
  // bytes each.
  const QString text = s && size <= MaxXmlText ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
  // Freed before the length check can raise, so the buffer is released on both paths.
  xmlFree(s);
  if (size > MaxXmlText)
    throw Exception(QStringLiteral("Текст элемента %1 в XML длиннее %2 байт").arg(XmlNodeName(node)).arg(MaxXmlText));
  return text;
}

TXmlNode* XmlFirstChild(const TXmlNode* node) { return node ? ElementFrom(node->children) : nullptr; }

TXmlNode* XmlNextSibling(const TXmlNode* node) { return node ? ElementFrom(node->next) : nullptr; }
