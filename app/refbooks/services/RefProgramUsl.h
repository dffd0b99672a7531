#pragma once
// TfrmRefProgramUsl: the window "Программа услуг": the service programmes
// with their totals and the items of the current one. "Обновить" re-prices
// every item first; a set of services is added through the import dialog;
// "Печать" runs report 54.
#include "RefPattern.h"

class QGroupBox;
class QMenu;
class TAppProcObj;
class TDtMdRefProgramUsl;

class TfrmRefProgramUsl : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefProgramUsl(QWidget* owner = nullptr);
  TfrmRefProgramUsl(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefProgramUsl() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void actLookupUpdate() override;

  void actLookupExecute();
  void actAddUslSetExecute();
  void actPrintExecute();
  void UpdateOwnActions();

  static constexpr int cProgramUslReport = 54;

  TDtMdRefProgramUsl* DtMdRefProgramUsl;
  TAppProcObj* AppProcObj;
  QGroupBox* grBxProgramUsl;
  QGroupBox* grBxProgramUslItm;
  TDBGridEh* dbgEhProgramUsl;
  TDBGridEh* dbgEhProgramUslItm;
  QMenu* pmProgramUsl;
  QAction* actAddUslSet;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void FocusChanged(QWidget* old, QWidget* now);
  TDBGridEh* FocusedGrid() const;
  bool FShownOnce = false;
  int FTppLast = -1;
};
