#pragma once
// TXSDValidator: checks an XML file against an XML schema (libxml2). Only
// the first error is reported: a schema that does not load gives the
// parser's reason alone, a file that is not well-formed "Код ошибки: %d,
// Строка: %d, Столбец: %d, Текст: %s, Ошибка: %s", a violation "Ошибка: %s,
// Код ошибки: %d, Строка: %d, Столбец: %d, Текст: %s, FilePos: %d" (the
// offending element's name as the text). Files are read without network
// access and without entity expansion.
#include <QString>
#include <QStringList>

struct _xmlDoc;
struct _xmlSchema;

class TXSDValidator {
public:
  TXSDValidator() = default;
  ~TXSDValidator();
  TXSDValidator(const TXSDValidator&) = delete;
  TXSDValidator& operator=(const TXSDValidator&) = delete;

  bool Async() const { return FAsync; }
  void SetAsync(bool value) { FAsync = value; }
  const QString& LastErrorText() const { return FLastErrorText; }
  // The "targetNamespace" of the schema document's root; empty without one.
  static QString GetTargetNamespace(_xmlDoc* schemaDocument);

  bool AddSchema(const QString& schemaFileName, QString& errorText);
  bool LoadXml(const QString& xmlFileName);
  bool ValidateDocument();

private:
  bool FAsync = false;
  _xmlDoc* FDocument = nullptr;
  _xmlSchema* FSchema = nullptr;
  QString FLastErrorText;
};

// Validates the file against the schema; false with one message appended.
bool ValidateXmlByXsd(const QString& xmlFileName, const QString& xsdFileName, QStringList& messages);
