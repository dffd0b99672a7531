#pragma once
// A report: the template (pages, bands, objects), its data links (at most
// kMaxDataSets, in the order added), its variables, the value callback that
// answers every other name, and the prepared pages. Templates are loaded
// from .fr3 files in our XML format (Report/README.md) or built in code.
#include "RepDataLink.h"
#include "RepObjects.h"
#include "RepPages.h"
#include <functional>
#include <map>

class TRepEngine;

class TfrxReport {
public:
  // Answers a name the report does not define; leaves value unassigned
  // when it does not know the name. Called per row, while printing.
  using TGetValue = std::function<void(const QString& varName, QVariant& value)>;
  // Builds the data part of a page in code (ShowBand, added objects).
  using TManualBuild = std::function<void(TfrxReportPage* page)>;
  // A click on an object of the preview.
  using TClickObject = std::function<void(const TRepPreparedObj& obj)>;

  static constexpr int kMaxDataSets = 32;

  TfrxReport();
  ~TfrxReport();
  TfrxReport(const TfrxReport&) = delete;
  TfrxReport& operator=(const TfrxReport&) = delete;

  // --- template
  // Clears the report, then loads the file. A missing file leaves an empty
  // report and returns false (or raises ERepError when raiseIfMissing);
  // a damaged one raises ERepError naming the file and line.
  bool LoadFromFile(const QString& fileName, bool raiseIfMissing = false);
  void LoadFromText(const QString& xml, const QString& sourceName = QString());
  void Clear();
  const QString& FileName() const { return FFileName; }

  const std::vector<std::unique_ptr<TfrxReportPage>>& Pages() const { return FPages; }
  TfrxReportPage* AddPage(const QString& name);
  TfrxReportPage* FindPage(const QString& name) const;
  TfrxBand* FindBand(const QString& name) const;     // on any page
  TfrxView* FindView(const QString& name) const;     // on any band of any page
  TfrxComponent* FindObject(const QString& name) const;

  // --- data links
  void ClearDataSets() { FDataSets.clear(); }
  void AddDataSet(TfrxDBDataset* link);
  const std::vector<TfrxDBDataset*>& DataSets() const { return FDataSets; }
  TfrxDBDataset* FindDataSet(const QString& userName) const;

  // --- variables (template ones and those added in code)
  bool HasVariable(const QString& name) const { return FVariables.count(name) > 0; }
  void SetVariable(const QString& name, const QVariant& value) { FVariables[name] = value; }
  QVariant Variable(const QString& name) const;
  void ClearVariables() { FVariables.clear(); }
  QStringList VariableNames() const;

  TGetValue OnGetValue;
  TManualBuild OnManualBuild;
  TClickObject OnClickObject;

  // --- preparing
  // Prepares into pages; with clearLast false the new pages are appended
  // to those already prepared (two parts in one preview). Raises ERepError.
  void PrepareReport(bool clearLast = true);
  // Inside OnManualBuild: prints a band once with the links as they stand.
  void ShowBand(TfrxBand* band);
  const TRepPreparedPages& PreparedPages() const { return FPrepared; }
  TRepPreparedPages& PreparedPages() { return FPrepared; }
  // Appends the prepared pages of another report (one preview for both).
  void AppendPrepared(const TfrxReport& other);
  // The figures of the prepared pages too wide for their boxes even at the
  // floor size, drawn as "#": "<template>: полоса <band>, объект <name>: <text>".
  const QStringList& UnfitFigures() const { return FUnfit; }

  // --- output
  // Prepares and shows the modal preview (errors are shown, not raised);
  // false when preparing failed and its error was shown instead.
  bool ShowReport(bool clearLast = true);
  void ShowPreparedReport();

private:
  QString FFileName;
  QString FSourceName;             // the file or name the template was loaded from
  std::vector<std::unique_ptr<TfrxReportPage>> FPages;
  std::vector<TfrxDBDataset*> FDataSets;
  std::map<QString, QVariant> FVariables;
  TRepPreparedPages FPrepared;
  QStringList FUnfit;
  TRepEngine* FEngine = nullptr;   // while preparing

  void RecordPreparation() const;
  void NoteUnfitFigures(size_t firstPage);
  bool UsesTotalPages() const;
};

// Replaces the modal preview, for tests and batch runs; returns the previous
// handler. An empty handler restores the preview window.
using TRepShowHandler = std::function<void(TfrxReport& report)>;
TRepShowHandler RepSetShowHandler(TRepShowHandler handler);
