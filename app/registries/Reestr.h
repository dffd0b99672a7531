#pragma once
// TfrmReestr: the work window "Реестр оказанных медицинских услуг" of the
// active institution. The first tab lists the registry periods, the items of
// the current period and the sums of the current item; from there the
// registry is calculated by the registry library, substituted, and its items
// closed, locked and re-dated. The tab "Детализация" divides the item's rows
// of one contract kind into accounts and edits their invoice items. The
// window writes nothing itself: the registry data module does.
//
// The state of every action is one row of a table (ActionRules): the rule
// that enables it, recomputed while the window is active and after each
// change of its lists. An action whose work is not built yet has no rule:
// it stays disabled with the "not built" hint.
#include "FormBase.h"
#include "ReestrDialogs.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTimer;
class QToolButton;
class TAppProcObj;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdReestr;
class TIBQuery;
class TOssidAcc;
class TStatusBar;

class TfrmReestr : public TFormBase {
  Q_OBJECT
public:
  // One row of the action table: the action and when it is enabled (empty:
  // not built, never enabled).
  struct TActionRule {
    QAction* Action;
    std::function<bool()> Enabled;
  };

  explicit TfrmReestr(QWidget* owner);
  ~TfrmReestr() override;

  TDtMdReestr* DtMdReestr();
  const std::vector<TActionRule>& ActionRules() const { return FRules; }
  QAction* Action(const QString& name) const;
  // Applies the action table.
  void UpdateActions();
  // The dataset of the list the user last entered.
  TDataSet* ActiveDataSet() const;
  void SetActiveDataSet(TDataSet* ds);

  // The defaults of the next new account.
  QDate NewAccDt;
  int NewAccFmtOutId = 0;
  int NewAccAddrFmtId = 0;

  // ---- the first tab
  void actRefreshDSExecute();
  void actRecordCountExecute();
  void actCalcReestrExecute();
  void RunSubstitution(int op, const QString& doneText);
  void actCloseOpenOssid(bool close);
  void actDataEditLock(bool lock);
  void actChangeDtOssidHdItmExecute();
  void actDelOssidHdExecute();
  void actDelOssidTmpExecute();
  void actOpenOssidItmExecute();
  void PageControlChange();
  // ---- the second tab
  void actOssidAccInsExecute();
  void actOssidAccEdtExecute();
  void actOssidAccDelExecute();
  void MoveGroups(bool include);
  void actOssidAccLstExecute();
  void actOssidAccPrsCntExecute();
  void actOssidAccFItmCreateExecute();
  void actOssidAccFPrintExecute();
  void actCopyRecvizIntoBuffExecute();
  void actPasteRecvizFromBuffExecute();
  void actLookupExecute();
  // ---- files, prints and reports
  void RunAccFileOp(int op);
  void RunPeriodOp(int op);
  void RunItemRegionReport(int code);
  void RunMenuReport(int code);
  void actOssidAccOssidPrintExecute();
  void actOssidAccUslPrintExecute();
  void RunItemReport(int op);
  void actPrsIdentSocStExecute();
  void actPrsIdentToXMLExecute();
  // Leaving the row spacing edit: false (focus kept) when its text is no number.
  bool edNullRowHeightExit();
  // The account shortcuts (Ins, F9, Ctrl+Del) on or off.
  void SetAccShortcuts(bool on);

  TStatusBar* StatusBar;
  QMenuBar* MainMenu;
  QTabWidget* PageControl;
  QWidget *tbShOssid, *tbShOssidDetail;
  QGroupBox *grBxOssidHd, *grBxOssidHdItm, *grBxTpPaySm, *grBxOssidAcc;
  TDBGridEh *dbgEhOssidHd, *dbgEhOssidHdItm, *dbgEhTpPaySm;
  TDBGridEh *dbgEhOssidAcc, *dbgEhOssidItmAcc, *dbgEhOssidItm, *dbgEhOssidAccFI;
  QTabWidget* PageControlOssidItm;
  QWidget *tbShOssidItmAcc, *tbShOssidItm, *tbShOssidAccFI;
  QLabel *lblCalcTp, *lblTpPaySm, *lblCntrctTp, *lblOssidHd, *lblOssidAccFSm, *lblItmAccHead, *lblItmHead;
  QLineEdit* edNullRowHeight;
  TDBNavigatorExt* DBNavigator;
  QMenu *popMnOssidHd, *popMnOssidHdItm, *popMnTpPaySmPrint, *popMnOssidAccAdd, *popMnOssidAccPrint,
      *popMnOssidAccFile, *popMnOssidItmAcc, *popMnOssidItm;
  TDataSource *dSrcOssidHd, *dSrcOssidHdItm, *dSrcOssidTpPaySm, *dSrcOssidAcc, *dSrcActive;
  TDataSource *dSrcOssidItmAcc, *dSrcOssidItm;  // the two group grids

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildActions();
  void BuildMenus();
  void BuildFirstTab();
  void BuildDetailTab();
  QWidget* BuildGroupGrids(const char* name, TDBGridEh*& grid, QLabel*& head, QAction* move, QMenu* popup);
  void BindGrids();
  void BindDetailGrids();
  std::vector<TDataSource*> Sources() const {
    return {dSrcOssidHd, dSrcOssidHdItm, dSrcOssidTpPaySm, dSrcOssidAcc, dSrcActive, dSrcOssidItmAcc, dSrcOssidItm};
  }
  void AddRules();
  QAction* Act(const char* name, const QString& caption, const QKeySequence& key, const char* image,
               const std::function<void()>& handler);
  QToolButton* Button(QWidget* parent, QAction* action, QMenu* dropDown = nullptr);
  void FocusChanged(QWidget* now);
  void ShowGroupHead();
  void ShowDetailHead();
  bool ReopenOssidHd();
  void OpenDetail();
  void ReopenAccOn(const QVariant& accId);
  void EnableAccFI();
  bool RunOssidOp(int op, int helpContext);
  bool RunReport(int code);
  bool MainRegionSet() const;
  QString CurPeriodText() const;
  int CurPeriodId() const;
  int CurItemId() const;
  int CurAccId() const;
  bool ItemFlag(const char* field) const;

  TDtMdReestr* FDm;
  TAppProcObj* FAppProc;
  QTimer* FUpdateTimer;
  std::vector<TActionRule> FRules;
  QString FErrMsg;
};

// The window class of the registry window ("TfrmReestr").
extern TfrmReestr* frmReestr;

