#pragma once
// TfrmRefUsl: the window of the institution's service catalogue: the tree
// of services above, nine pages with the lists of the current service
// below (prices, sex and age, inspection results, chained services,
// specialities, special cases, visit goals, allowed operations,
// departments). Services are added at the root or below the current one,
// changed, copied with their lists, deleted with or without a replacement,
// moved, exported and imported, checked and printed. F9, Ins and Ctrl+Del
// act on the area that has the focus (the tree, prices, operations or
// departments).
#include <vector>

#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class QToolButton;
class TDBNavigatorExt;
class TDtMdRefUsl;

class TfrmRefUsl : public TfrmRefPattern {
  Q_OBJECT
public:
  // The window registry's constructor: the program's access object.
  explicit TfrmRefUsl(QWidget* owner = nullptr);
  TfrmRefUsl(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefUsl() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  void actLookupUpdate() override;

  void actUslInsExecute();
  void actUslInsChildExecute();
  void actUslEdtExecute();
  void actUslCopyExecute();
  void actUslDelExecute();
  void actRecMoveExecute();
  void actRecMoveRootExecute();
  void actUslPriceInsExecute();
  void actUslPriceEdtExecute();
  void actUslPriceDelExecute();
  void actUslOperInsExecute();
  void actUslOperEdtExecute();
  void actUslOperDelExecute();
  void actUslPodrInsExecute();
  void actUslPodrEdtExecute();
  void actUslPodrDelExecute();
  void actPrintExecute();
  void actPrintUslGrpExecute();
  void actDataExportExecute();
  void actDataImportExecute();
  void mnItmUpdUslDescrClick();
  void mnItmUslCheckDataClick();
  void chBxExpandAllClick();
  void chBxShowDataSetActualClick();
  // Sorts the tree by the field (empty: the full codes), descending when asked.
  void SortTree(const QString& field, bool descending);
  void actLookupExecute();
  void UpdateOwnActions();
  // The window's refresh keeping the current service.
  void Refresh();

  TDtMdRefUsl* DtMdRefUsl;
  QGroupBox* grBxUsl;
  TDBGridEh* dbgEhUsl;
  QCheckBox* chBxExpandAll;
  QTabWidget* PageControl;
  TDBGridEh *dbgEhUslPrice, *dbgEhUslAge, *dbgEhResInUsl, *dbgEhUslChain, *dbgEhUslMdSpc, *dbgEhUslSpcOccur,
      *dbgEhUslVisGoal, *dbgEhUslOper, *dbgEhUslPodr;
  QAction *actUslIns, *actUslInsChild, *actUslEdt, *actUslCopy, *actUslDel, *actRecMove, *actRecMoveRoot;
  QAction *actUslPriceIns, *actUslPriceEdt, *actUslPriceDel;
  QAction *actUslOperIns, *actUslOperEdt, *actUslOperDel;
  QAction *actUslPodrIns, *actUslPodrEdt, *actUslPodrDel;
  QAction *actPrintUslGrp, *mnItmUpdUslDescr, *mnItmUslCheckData;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Build();
  QWidget* Page(const QString& caption, TDataSet* ds, TDBGridEh*& grid, const QString& name, bool navigator);
  void Guarded(const std::function<void()>& work);
  void EditUsl(int mode);
  void Reopen(const QVariant& key);
  QStringList ChosenIds();
  QVariant CurrentValue(const char* field) const;
  QVariant ListValue(TDataSet* ds, const char* field) const;
  TDBGridEh* FocusedGrid() const;
  // The seven grids edited in place (prices, sex and age, results, chains,
  // specialities, special cases, visit goals) and the nine pages' lists.
  std::vector<TDBGridEh*> EditedGrids() const;
  std::vector<TDataSet*> Lists() const;
  std::vector<TDataSource*> FSources;
  std::vector<TDBNavigatorExt*> FNavigators;
  bool FShownOnce = false;
};
