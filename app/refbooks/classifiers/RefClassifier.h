#pragma once
// TfrmRefClassifier: the small reference windows of the classifier folder
// over one list of the reference data module. Each window states its row
// (TRefClassifierRow): caption, list, key field, columns, size, the end
// date whose ended rows are coloured, the columns that offer a lookup and
// the private "Актуальные записи" switch it keeps; the base sets them up.
#include <QColor>
#include <QSize>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "AppDef.h"
#include "RefPattern.h"

class TDataSet;

class TfrmRefClassifier;

struct TRefClassifierRow {
  QString Caption;       // empty: the menu item's caption stays
  TDataSet* DataSet = nullptr;
  QString KeyField;
  std::vector<std::pair<QString, QString>> Columns;  // field, title
  QSize ClientSize;      // empty: the pattern's
  QSize OuterSize;       // empty: none
  QString EndField;      // ended rows (by today's date) in EndColor; empty: none
  QColor EndColor = QColor(128, 0, 0);
  QStringList LookupFields;  // the columns where actLookup is enabled (their ellipsis buttons run it)
  // What actLookup does in one of those columns; empty: the window connects its own.
  std::function<void(TfrmRefClassifier* window, const QString& field)> Lookup;
  bool TPrivVar::*Switch = nullptr;  // the "Актуальные записи" switch kept in the private settings
  int HelpContext = 0;
};

class TfrmRefClassifier : public TfrmRefPattern {
  Q_OBJECT
public:
  TfrmRefClassifier(QWidget* owner, const TRefClassifierRow& row);  // FormCreate

  void actLookupUpdate() override;
  // The check box was clicked: the switch kept, the list refreshed and counted.
  virtual void chBxShowDataSetActualClick();

  // The lookup colours of code fields (background clInfoBk, font clGreen).
  static const QColor cLookupBk;
  static const QColor cLookupFont;

  TRefClassifierRow Row;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  // Colours a grid's ended rows by today's date, the focused cell excepted.
  static void ColourEndedRows(TDBGridEh* grid, const QString& endField, const QColor& color);
  // Whether the focus is in grid and its selected column is one of fields.
  bool FocusedColumnIn(TDBGridEh* grid, const QStringList& fields) const;
};
