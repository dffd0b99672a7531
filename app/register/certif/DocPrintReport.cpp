/*
 * Turns a certificate XML file into named report variables and shows the filled template in the
 * preview. FileVariables walks the XML tree and adds the barcode text; PrintFile sets these
 * variables, then those given through SetValue, and runs the report. SetTemplateDir and SetValue
 * must therefore come before PrintFile.
 */
#include "DocPrintReport.h"

#include "Exceptions.h"
#include "RepReport.h"
#include "XMLDocument.h"

#include <QDir>
#include <QFileInfo>
#include <libxml/tree.h>

namespace {
// The variables of the node's attributes and of its children, named along the path.
void AddNode(const TXmlNode* node, const QString& path, std::map<QString, QVariant>& vars) {
  // The attribute КНД of the element Документ under the root becomes "Документ_КНД". Siblings with
  // the same element name share a path, so the later one overwrites the earlier.
  for (const xmlAttr* a = node->properties; a; a = a->next) {
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    const QString attr = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
    vars[path.isEmpty() ? attr : path + QLatin1Char('_') + attr] =
        QString::fromUtf8(reinterpret_cast<const char*>(v));
    // xmlNodeGetContent returns a copy that the caller has to free.
    xmlFree(v);
  }
  for (const TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c))
    AddNode(c, path.isEmpty() ? XmlNodeName(c) : path + QLatin1Char('_') + XmlNodeName(c), vars);
}

QString Var(const std::map<QString, QVariant>& vars, const QString& name) {
  const auto it = vars.find(name);
  return it == vars.end() ? QString() : it->second.toString();
}
}  // namespace

QString TDocPrintReport::VariableName(const QString& text) {
  QString name = text;
  for (QChar& c : name)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  return name;
}

void TDocPrintReport::SetValue(const QString& name, const QVariant& value) { FValues[VariableName(name)] = value; }

std::map<QString, QVariant> TDocPrintReport::FileVariables(const QString& fileName) {
  TXMLDocument doc;
  doc.SetFileName(fileName);
  const TXmlNode* root = doc.DocumentElement();
  if (!root) throw Exception(QStringLiteral("Файл: %1 не содержит справки!").arg(fileName));
  std::map<QString, QVariant> vars;
  // The root's own attributes carry no prefix but their names.
  AddNode(root, QString(), vars);
  // The barcode: form code, number, correction, year, date, payer's INN or birth date, the two sums.
  const QString d = QStringLiteral("Документ_СпрОплМедУсл_");
  const QString payer = d + QStringLiteral("НППлатМедУсл_");
  const QString payerId = Var(vars, payer + QStringLiteral("ИНН")).isEmpty() ? Var(vars, payer + QStringLiteral("ДатаРожд"))
                                                                            : Var(vars, payer + QStringLiteral("ИНН"));
  // A missing value leaves an empty field between the bars, so the eight positions stay fixed:
  // with a first sum of 1500.00 and no second one the text ends in "|1500.00|".
  vars[QStringLiteral("Штрихкод")] =
      QStringList{Var(vars, QStringLiteral("Документ_КНД")), Var(vars, d + QStringLiteral("НомерСправ")),
                  Var(vars, d + QStringLiteral("НомКорр")), Var(vars, QStringLiteral("Документ_ОтчГод")),
                  Var(vars, QStringLiteral("Документ_ДатаДок")), payerId, Var(vars, d + QStringLiteral("СуммаКод1")),
                  Var(vars, d + QStringLiteral("СуммаКод2"))}
          .join(QLatin1Char('|'));
  return vars;
}

void TDocPrintReport::PrintFile(const QString& fileName, int, int) {
  const QString templ = QDir(FTemplateDir).filePath(QLatin1String(cTemplateName));
  if (!QFileInfo::exists(templ)) throw Exception(QStringLiteral("Не найден шаблон справки: %1").arg(templ));
  const std::map<QString, QVariant> vars = FileVariables(fileName);
  TfrxReport report;
  report.LoadFromFile(templ, true);
  for (const auto& [name, value] : vars) report.SetVariable(name, value);
  // Set after the file's variables, so a value from SetValue wins over a file value of the same
  // name.
  for (const auto& [name, value] : FValues) report.SetVariable(name, value);
  // An element the certificate leaves out (the patient of a certificate without a representative) prints empty.
  report.OnGetValue = [](const QString& name, QVariant& value) {
    // Only names of the certificate's tree are blanked; other names are left to the report engine.
    if (name.startsWith(QStringLiteral("Документ_"))) value = QString();
  };
  report.PrepareReport();
  report.ShowPreparedReport();
}

void RegisterDocPrintReport() {
  // The name must equal the key PrintPersCertifPay2024 looks up. Each call makes a new module, so
  // values set for one print do not reach the next.
  RegisterDocPrint(QStringLiteral("DocPrint"), [] { return std::make_unique<TDocPrintReport>(); });
}
