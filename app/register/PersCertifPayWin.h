#pragma once
// TfrmPersCertifPayWin: what the patient's certificate window and the
// certificate journal share: the group box with its tool bar, navigator and
// grid over a certificate query, the status bar, the menu "Файл" and the
// actions on the current certificate (edit, delete, the prints, the tax
// office file, refresh, record count, close). The actions on a row are
// enabled only while the list has rows. A window frees itself when closed.
#include "FormBase.h"

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TIBQuery;
class TStatusBar;

class TfrmPersCertifPayWin : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCertifPayWin(QWidget *owner);
  ~TfrmPersCertifPayWin() override;

  void actEdtPersCertifPayExecute();
  void actDelPersCertifPayExecute();
  void actPrintPersCertifPay2024Execute();
  void actPrintPersCertifPay2023Execute();
  void actPrintPersCertifPayItmExecute();
  void actSavePersCertifPayExecute();
  virtual void actRefreshDataSetExecute() = 0;
  // PRSCRTFP_ID of the current row, -1 for an empty list.
  int CurrentId() const;

  QGroupBox *grBxPersCertifPay;
  QToolBar *ToolBar;
  TDBNavigatorExt *DBNavigator;
  TDBGridEh *dbgEh;
  TStatusBar *StatusBar;
  QMenuBar *MainMenu;
  QMenu *mnFile;
  QMenu *mnPrint;
  QToolButton *tlBtnPrint;
  TDataSource *dSrc;
  QAction *actEdtPersCertifPay, *actDelPersCertifPay,
      *actPrintPersCertifPay2024, *actPrintPersCertifPay2023,
      *actPrintPersCertifPayItm, *actSavePersCertifPay, *actRefreshDataSet,
      *actRecordCount, *actFormClose;

protected:
  // The list part below the window's own top part; the tool bar gets its
  // buttons from the descendant after this.
  void BuildList(QVBoxLayout *lay, const QString &caption, const char *gridName,
                 bool withPatient);
  // Binds the grid to the query and shows its columns in their order.
  void BindQuery(TIBQuery *query);
  // Reopens the list on the certificate (-1: none); false with the text shown.
  virtual bool Reopen(int prsCrtfPId) = 0;
  // The question before deleting the current certificate.
  virtual QString DeleteText() const = 0;
  virtual void UpdateActions();
  void ShowRecCount();
  bool HasRows() const;
  int RowInt(const char *field) const;
  void closeEvent(QCloseEvent *event) override;
  // The window's code for the owner, -1 none.
  virtual int NotifyCode() const { return -1; }

private:
  void ShowColumns();
  bool FWithPatient = false;
};
