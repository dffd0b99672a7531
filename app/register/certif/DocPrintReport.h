#pragma once
// The program's own print module of the printed payment certificate: the
// form drawn by the report engine from the template "PersCertifPay2024.fr3"
// of the template folder, with the values of the certificate file and a
// PDF417 barcode of its key values, shown in the preview (print, export).
#include "UnPersCertifPay.h"

#include <QVariant>
#include <map>

class TDocPrintReport : public IDocPrint {
public:
  static constexpr const char* cTemplateName = "PersCertifPay2024.fr3";

  void SetTemplateDir(const QString& dir) override { FTemplateDir = dir; }
  // Kept as a variable of the report: the name with every character that is
  // no letter or digit replaced by "_".
  void SetValue(const QString& name, const QVariant& value) override;
  // Reads the certificate file and shows the form; raises Exception when the
  // template or the file cannot be read or the form cannot be prepared.
  void PrintFile(const QString& fileName, int first, int second) override;

  // The report's variables of a certificate file: every attribute as
  // "<element>_..._<attribute>" along the path below the root element,
  // the barcode text as "Штрихкод"; raises Exception for a bad file.
  static std::map<QString, QVariant> FileVariables(const QString& fileName);
  static QString VariableName(const QString& text);

private:
  QString FTemplateDir;
  std::map<QString, QVariant> FValues;
};

// Installs the program's print module under the name the certificate asks for.
void RegisterDocPrintReport();
