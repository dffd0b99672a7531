#pragma once
// TfrmEPMRTp: the list "Шаблон ЭПМЗ" of the medical-record templates. Add,
// change, copy, delete and test hand the template to the medical-records
// plug-in through the block gEPMCPrm; the plug-in's refresh request
// (cWmRefresh) reloads the list. One template goes to or comes from an XML
// file. The list is opened when the window is created; a window whose list
// could not be opened is not shown.
#include "FormBase.h"
#include "FormRegistry.h"

#include <QPointer>

class QAction;
class QEvent;
class QFileDialog;
class QMenu;
class TDataSource;
class TDBGridEh;
class TDtMdEPMRTp;
class TStatusBar;

class TfrmEPMRTp : public TFormBase, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmEPMRTp(QWidget* owner = nullptr);
  ~TfrmEPMRTp() override;

  // Makes the data module on the window's TDtMdObj and opens the list
  // (once); false when it could not be opened.
  bool OpenList();
  // Asked by the menu command before the first show: the list is opened then.
  bool AllowShow() const override { return const_cast<TfrmEPMRTp*>(this)->OpenList(); }
  TDtMdEPMRTp* DtMd() const { return FDm; }

  void actEPMRTpInsExecute();
  void actEPMRTpEdtExecute();
  void actEPMRTpCopyExecute();
  void actEPMRTpDelExecute();
  void actEPMRTpTestFormExecute();
  void actEPMRTpRefreshExecute();
  void actEPMRTpPrintExecute();
  void actEPMRTpImportXMLExecute();
  void actEPMRTpExportXMLExecute();
  void UpdateActions();

  QAction* actEPMRTpIns;
  QAction* actEPMRTpEdt;
  QAction* actEPMRTpCopy;
  QAction* actEPMRTpDel;
  QAction* actEPMRTpTestForm;
  QAction* actEPMRTpRefresh;
  QAction* actEPMRTpPrint;
  QAction* actEPMRTpImportXML;
  QAction* actEPMRTpExportXML;
  QAction* actFormClose;
  QMenu* pmEPMRTp;
  TDBGridEh* dbgEhEPMRTp;
  TStatusBar* StatusBar;

  // The dialogs of the transfer (made on first use): a test chooses its file there.
  QFileDialog* SaveDialog();
  QFileDialog* OpenDialog();

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  int CurrentId() const;
  QString CurrentName() const;
  // The plug-in operation op on the block as the action filled it.
  void RunMiravo(std::uint8_t op);
  // The refresh the plug-in asks for: reopened on the copy source, else on
  // the row position it had.
  void RefreshAfterPlugIn();

  TDtMdEPMRTp* FDm = nullptr;
  TDataSource* FSrc = nullptr;
  bool FOpened = false;
  QPointer<QFileDialog> FSaveDialog, FOpenDialog;
};
