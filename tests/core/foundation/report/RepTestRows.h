#pragma once
// A tiny in-memory row source for the engine tests, and helpers that load
// a template from text and read prepared pages.
#include "RepReport.h"
#include "RepRows.h"
#include <QStringList>
#include <ostream>
#include <vector>

class TTestRows : public TRepRowSource {
public:
  TTestRows(QStringList fields, std::vector<QVariantList> rows) : FFields(std::move(fields)), FRows(std::move(rows)) {}
  void First() override { FCur = 0; }
  void Next() override { if (FCur < int(FRows.size())) ++FCur; }
  bool Eof() const override { return FCur >= int(FRows.size()); }
  int RecNo() const override { return FCur; }
  bool HasField(const QString& name) const override { return FFields.contains(name); }
  QVariant FieldValue(const QString& name) const override;
  QStringList FieldNames() const override { return FFields; }
  int Bookmark() const override { return FCur; }
  void Restore(int b) override { FCur = b; }

private:
  QStringList FFields;
  std::vector<QVariantList> FRows;
  int FCur = 0;
};

// "<Report>...</Report>" around pages written in the test.
QString TestTemplate(const QString& pages, const QString& variables = QString());
// Every text of every prepared page, page by page, in placing order.
std::vector<QStringList> PageTexts(const TfrxReport& report);

// Readable texts in the messages of failed checks.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
