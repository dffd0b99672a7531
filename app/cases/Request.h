#pragma once
// TfrmRequest "Список заявок": the employers' requests of the current
// institution filtered by period, payment types and statuses (the filter
// kept in the private settings, section OptionsRequest), one editor window
// per request (and one for a new request), deletion of a request without
// items or cases, and the request reports of the user-report plug-in.
#include "AppDef.h"
#include "FormBase.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class QAction;
class TDBGridEh;
class TDataSource;
class TDtMdRequest;
class TStatusBar;
class TfrmRequestEdt;

class TfrmRequest : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRequest(QWidget* owner = nullptr);
  ~TfrmRequest() override;

  TDtMdRequest* DtMd();
  TPrmRequest& Prm() { return *FPrm; }
  // The open editors (closed ones drop out by themselves).
  QList<TfrmRequestEdt*> Editors() const;
  // PRIVVARS.INI of the private folder.
  static QString PrivVarsFile();

  void RefreshList(const QVariant& rqstId);
  void actRefreshDataSetExecute();
  void actRqstInsExecute();
  void actRqstEdtExecute();
  void actRqstDelExecute();
  void actRqstPrmExecute();
  void PrintRep(int kind);

  TDBGridEh* dbgEhRequest;
  TStatusBar* StatusBar;
  QAction* actFormClose;
  QAction* actRqstIns;
  QAction* actRqstEdt;
  QAction* actRqstDel;
  QAction* actRefreshDataSet;
  QAction* actRqstPrm;
  QAction* actRepRqstActPrint;
  QAction* actRepRqstZabol;
  QAction* actRepRqstDoctLoad;
  QAction* actRepRqstGrpZdor;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildControls();
  void UpdateActions();
  TfrmRequestEdt* OpenEditor(int rqstId, const QString& caption);
  int CurRqstId() const;

  TDtMdRequest* FDm = nullptr;
  TDataSource* FSrc = nullptr;
  std::unique_ptr<TPrmRequest> FPrm;
  QList<QPointer<TfrmRequestEdt>> FEditors;
  bool FShown = false;
};
