#pragma once
// TfrmObrLst ("Список обращений"): the appeals list over TDtMdObrLst. Every
// activation from another window asks the filter in TfrmPrmObrLst (kept in
// the private settings; the view kind only in the window) and fills the
// list; a title click sorts; "Печать" previews Rep009.fr3.
#include "FormBase.h"
#include "FormRegistry.h"

class QAction;
class QMenuBar;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdObrLst;
class TStatusBar;

class TfrmObrLst : public TFormBase, public IReportPrmForm {
  Q_OBJECT
public:
  explicit TfrmObrLst(QWidget* owner);
  ~TfrmObrLst() override;

  // Kept; the list reads nothing from it.
  void SetReportPrm(TReportPrm* prm) override { FReportPrm = prm; }
  TReportPrm* ReportPrm() const { return FReportPrm; }
  TDtMdObrLst* DtMdObrLst();
  int ViewKind() const { return FViewKind; }

  void actRefreshDSExecute();
  void actPrintDSExecute();
  // Sorts by the index fields of the field's column.
  void SortByField(const QString& fieldName);

  QMenuBar* MainMenu;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  TDBGridEh* dbgEhObrLst;
  TStatusBar* StatusBar;
  TDataSource* dSrc;
  QAction *actRefreshDS, *actPrintDS, *actExit;

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void UpdateActions();
  TDtMdObrLst* FDm = nullptr;
  TReportPrm* FReportPrm = nullptr;
  int FViewKind = 0;
  bool FInDialog = false;
  bool FLeftForOwnDialog = false;
};
