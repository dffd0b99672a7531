// The report template loader over any text: a report or the loader's error.
// A report that loads is then prepared, bounded and without a database:
// every data link a band names reads two rows that have every field, and
// every other name gets one short text, so preparation ends by itself unless the
// engine loops. Errors the engine hands to the application's handler are
// dropped.
#include "AppHandlers.h"
#include "FuzzInput.h"
#include "RepReport.h"

#include <QDate>
#include <QGuiApplication>
#include <memory>
#include <vector>

namespace {
constexpr int kRowsPerLink = 2;

// A counted range that has every field: a number, a text or a date by the
// field's name, changing with the row.
class TAnyFieldRows : public TRepUserRows {
public:
  TAnyFieldRows() : TRepUserRows(kRowsPerLink) {}
  bool HasField(const QString&) const override { return true; }
  QVariant FieldValue(const QString& name) const override {
    const int row = RecNo() + 1;
    switch (qHash(name) % 3) {
      case 0: return 12.5 * row;
      case 1: return QStringLiteral("Иванов %1").arg(row);
      default: return QDate(2020, 1, row);
    }
  }
};

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "fuzz_reptemplate";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  static const bool handlerSet = (SetAppExceptionHandler([](QObject*, const std::exception&) {}), true);
  (void)handlerSet;
}

void PrepareBounded(TfrxReport& rep) {
  std::vector<std::unique_ptr<TfrxDBDataset>> links;
  std::vector<std::unique_ptr<TAnyFieldRows>> rows;
  for (const auto& page : rep.Pages())
    for (const auto& band : page->Bands()) {
      const QString& name = band->DataSetName;
      if (name.isEmpty() || rep.FindDataSet(name) || int(links.size()) == TfrxReport::kMaxDataSets)
        continue;
      rows.push_back(std::make_unique<TAnyFieldRows>());
      links.push_back(std::make_unique<TfrxDBDataset>(name));
      links.back()->SetRowSource(rows.back().get());
      rep.AddDataSet(links.back().get());
    }
  rep.OnGetValue = [](const QString&, QVariant& value) { value = QStringLiteral("Иванов 12,5"); };
  try {
    rep.PrepareReport();
  } catch (...) {
    rep.ClearDataSets();
    throw;
  }
  rep.ClearDataSets();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  try {
    TfrxReport rep;
    rep.LoadFromText(FuzzText(data, size), QStringLiteral("fuzz.fr3"));
    PrepareBounded(rep);
  } catch (const ERepError&) {
  }
  return 0;
}
