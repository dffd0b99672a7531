/*
 * Parses a schema and an XML file with libxml2 and checks one against the other. The validator
 * holds at most one schema and one document, frees them itself and needs both loaded before
 * validation. Parsing and validation report into a collector that keeps the first error, from
 * which the message texts are built.
 */
#include "XSDValidator.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {
constexpr int cParseOptions = XML_PARSE_NONET;

// The first error a libxml2 call reports.
struct TFirstError {
  bool Set = false;
  int Code = 0, Line = 0, Column = 0;
  QString Message, Node;
  void From(const xmlError* err) {
    // libxml2 may report several errors in one run; the flag keeps later ones from overwriting the
    // first.
    if (Set || !err) return;
    Set = true;
    Code = err->code;
    Line = err->line;
    // libxml2 keeps the column number in int2.
    Column = err->int2;
    Message = QString::fromUtf8(err->message ? err->message : "").trimmed();
    // Without a node the name is taken from str1, the extra text of the error.
    const auto* node = static_cast<const xmlNode*>(err->node);
    if (node && node->name) Node = QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    else if (err->str1) Node = QString::fromUtf8(err->str1);
  }
  static void Take(void* data, xmlErrorPtr err) { static_cast<TFirstError*>(data)->From(err); }
};

// The parser stops at the first error of a file that is not well-formed.
xmlDocPtr ReadFile(const QString& fileName, TFirstError& error) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  const QByteArray path = QFile::encodeName(fileName);
  xmlDocPtr doc = xmlCtxtReadFile(ctxt, path.constData(), nullptr, cParseOptions);
  // The error belongs to the context, so it is copied before the context is freed. The document
  // outlives the context and passes to the caller.
  if (!doc) error.From(xmlCtxtGetLastError(ctxt));
  xmlFreeParserCtxt(ctxt);
  return doc;
}
}  // namespace

TXSDValidator::~TXSDValidator() {
  if (FSchema) xmlSchemaFree(FSchema);
  if (FDocument) xmlFreeDoc(FDocument);
}

QString TXSDValidator::GetTargetNamespace(xmlDocPtr schemaDocument) {
  xmlNodePtr root = schemaDocument ? xmlDocGetRootElement(schemaDocument) : nullptr;
  xmlChar* ns = root ? xmlGetProp(root, BAD_CAST "targetNamespace") : nullptr;
  const QString text = ns ? QString::fromUtf8(reinterpret_cast<const char*>(ns)) : QString();
  // xmlGetProp returns a copy that the caller must free.
  xmlFree(ns);
  return text;
}

bool TXSDValidator::AddSchema(const QString& schemaFileName, QString& errorText) {
  errorText.clear();
  TFirstError error;
  xmlDocPtr doc = ReadFile(schemaFileName, error);
  xmlSchemaPtr schema = nullptr;
  if (doc) {
    xmlSchemaParserCtxtPtr ctxt = xmlSchemaNewDocParserCtxt(doc);
    xmlSchemaSetParserStructuredErrors(ctxt, &TFirstError::Take, &error);
    schema = xmlSchemaParse(ctxt);
    xmlSchemaFreeParserCtxt(ctxt);
    xmlFreeDoc(doc);
  }
  if (!schema) {
    FLastErrorText = errorText = error.Set ? error.Message : QStringLiteral("Файл схемы %1 не прочитан").arg(schemaFileName);
    return false;
  }
  // The old schema goes only after the new one has parsed, so a failed call leaves the earlier
  // schema in use.
  if (FSchema) xmlSchemaFree(FSchema);
  FSchema = schema;
  return true;
}

bool TXSDValidator::LoadXml(const QString& xmlFileName) {
  // Unlike the schema, the old document is dropped first: after a failed load FDocument is null
  // and ValidateDocument refuses to run.
  if (FDocument) xmlFreeDoc(FDocument);
  TFirstError error;
  FDocument = ReadFile(xmlFileName, error);
  if (FDocument) return true;
  FLastErrorText = QStringLiteral("Код ошибки: %1, Строка: %2, Столбец: %3, Текст: %4, Ошибка: %5")
                       .arg(error.Code)
                       .arg(error.Line)
                       .arg(error.Column)
                       .arg(error.Node, error.Set ? error.Message : QStringLiteral("Файл %1 не прочитан").arg(xmlFileName));
  return false;
}

bool TXSDValidator::ValidateDocument() {
  if (!FDocument || !FSchema) {
    FLastErrorText = QStringLiteral("Ошибка: нет документа или схемы, Код ошибки: 0, Строка: 0, Столбец: 0, Текст: , FilePos: 0");
    return false;
  }
  TFirstError error;
  xmlSchemaValidCtxtPtr ctxt = xmlSchemaNewValidCtxt(FSchema);
  xmlSchemaSetValidStructuredErrors(ctxt, &TFirstError::Take, &error);
  const int rc = xmlSchemaValidateDoc(ctxt, FDocument);
  xmlSchemaFreeValidCtxt(ctxt);
  // libxml2 returns 0 for a valid document, a positive code for a violation and -1 for an internal
  // failure.
  if (rc == 0) return true;
  FLastErrorText = QStringLiteral("Ошибка: %1, Код ошибки: %2, Строка: %3, Столбец: %4, Текст: %5, FilePos: 0")
                       .arg(error.Message)
                       .arg(error.Code)
                       .arg(error.Line)
                       .arg(error.Column)
                       .arg(error.Node);
  return false;
}

bool ValidateXmlByXsd(const QString& xmlFileName, const QString& xsdFileName, QStringList& messages) {
  TXSDValidator validator;
  validator.SetAsync(false);
  QString error;
  if (!validator.AddSchema(xsdFileName, error)) {
    messages << error;
    return false;
  }
  // The && stops after a failed load, so the message is the load error and not the one about a
  // missing document.
  if (validator.LoadXml(xmlFileName) && validator.ValidateDocument()) return true;
  messages << validator.LastErrorText();
  return false;
}
