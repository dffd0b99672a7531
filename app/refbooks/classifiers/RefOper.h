#pragma once
// TfrmRefOper: the window of the nomenclature of medical services (V001):
// the services in the box "Медицинская услуга" (with "Актуальные записи",
// on at start) and, on three pages, the current service's labour units,
// implant periods and combined services, each list edited in place through
// the navigator of its area. Codes with non-Latin characters are drawn
// yellow on red, ended codes in maroon.
#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class TDtMdRefOper;

class TfrmRefOper : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefOper(QWidget* owner = nullptr);
  TfrmRefOper(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefOper() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;

  // The combined code's own lookup (its ellipsis button, Ctrl+Enter).
  void actOperCmbnLookupExecute();

  TDtMdRefOper* DtMdRefOper;
  QGroupBox* grBxOper;
  QCheckBox* chBxActual;
  TDBGridEh* dbgEhOper;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhOperUET;
  TDBGridEh* dbgEhOperImpl;
  TDBGridEh* dbgEhOperCombined;
  QAction* actOperCmbnLookup;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* Area(QWidget* parent, TDataSet* ds, TDBGridEh*& grid, const QString& name);
  void Guarded(const std::function<void()>& work);
  void FocusChanged(QWidget* old, QWidget* now);
  std::vector<TDataSource*> FSources;
  bool FShownOnce = false;
};
