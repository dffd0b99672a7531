#pragma once
// TfrmRefPattern: the window every reference-book list window derives from.
// It supplies a grid on one data source (dSrcActive), the navigator, the
// tool bar and the "Файл" menu of standard actions, a three-panel status
// bar (messages, dataset state, record count), switchable edit mode,
// incremental search, search by pattern, refresh that returns to the
// current key, a close check for unsaved changes and a select mode when
// the window is shown modally (OK hands back KeyValue).
//
// A descendant, in its constructor after the pattern's: puts its grid into
// ClientLayout() and names it in GridEh (or Grid), sets MainDataSet and the
// dataset of dSrcActive, KeyFieldName and, for select mode,
// ResultFieldName; it overrides RefreshDataSet, CloseDataSet (and the two
// checks of unsaved changes) to reach its own data module.
#include <QPointer>
#include <functional>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "DTools2Win.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "VarUtils.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TDataSet;
class TDataSource;
class TDBGridEh;
class QGroupBox;
class TDBNavigatorExt;
class TField;

class TfrmRefPattern : public TFormBase, public IAutoEditForm, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmRefPattern(QWidget* owner = nullptr);  // FormCreate
  ~TfrmRefPattern() override;                         // FormDestroy

  // The four operations a descendant overrides.
  virtual bool IsDataSetSaved();
  virtual void CancelDataSetEdits();
  virtual bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  virtual void CloseDataSet();

  // A caption of the window's own: it replaces the opener's when shown.
  void SetOwnCaption(const QString& caption) {
    OwnCaption = caption;
    setWindowTitle(caption);
  }
  void SetKeyValue(const QVariant& value) { KeyValue = value; }
  void SetParamValue(const QVariant& value) { ParamValue = value; }
  // Edit mode wanted at the next show (a modal window always opens read-only).
  void SetAutoEdit(bool value) override { AutoEdit = value; }
  // Ends a modal window through the close check.
  void done(int result) override;
  // The main menu releases a window whose creation status is not 0.
  bool AllowShow() const override { return InitResult == 0; }

  // Whether the window was shown modally: the select mode.
  bool IsSelectMode() const { return ShownState & fsModal; }

  // Handlers descendants call and extend.
  void actFormCloseExecute();
  void actFindPictExecute();
  void actIncLocateExecute();  // toggles incremental search
  void actRefreshDSExecute();
  void actFieldClearExecute();
  void actOkExecute();
  void actCancelExecute();
  void actRecordCountExecute();
  void actAutoEditExecute();  // applies the checked state of actAutoEdit
  void GridDblClick();
  void FindDialogFind();
  void FindDialogClose();
  void dSrcActiveStateChange();
  // The enabled states of the actions, after every change of the data
  // source, of the focus and after each action.
  void UpdateActions();
  virtual void actLookupUpdate();

  // One typed key of incremental search (Backspace removes the last one).
  void IncLocateKey(bool backspace, const QString& text);

  // State (in the order of the window's declaration).
  enum { fsModal = 1 };
  int ShownState = fsModal;
  bool IncLocateAtShow = false;
  QString FindField;  // name of the field searched; resolved at each search
  TDataSource* FindSource = nullptr;
  QPointer<QWidget> FindControl;
  QString IncLocateText;
  QString IncLocatePrompt;
  TColWidths* ColWidths = nullptr;
  int GridWidth = 0;
  TCloseAction CloseAction = TCloseAction::caFree;
  QString ResultFieldName;
  QTableView* Grid = nullptr;
  TDBGridEh* GridEh = nullptr;
  QString LastFindText;
  bool AutoEdit = true;
  QVariant KeyValue = VarNull();
  QString OrderBy;
  QVariant ParamValue = VarNull();
  qint16 Level = 0;
  TDataSet* MainDataSet = nullptr;
  QString KeyFieldName;
  QString OwnCaption;

  // Components.
  QWidget* ControlBar1;
  QToolBar* toolBarMenu;
  QToolButton* toolBtnMnMenu;
  QToolBar* toolBarButtns;
  QToolBar* toolBarCheck;
  QCheckBox* chBxShowDataSetActual;
  TDBNavigatorExt* DBNavigator;
  QWidget* pnlClient;
  QWidget* pnlModal;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  TStatusBar* StatusBar;
  TDataSource* dSrcActive;
  TFindDialog* FindDialog;
  QFileDialog* OpenDialog();  // default extension XML, filter "XML-файл|*.XML"
  QFileDialog* SaveDialog();
  QMenu* mnItmFile;
  QAction* actFormClose;
  QAction* actFindPict;
  QAction* actIncLocate;
  QAction* actPrint;
  QAction* actLookup;
  QAction* actRefreshDS;
  QAction* actFieldClear;
  QAction* actLevelUp;
  QAction* actLevelDown;
  QAction* actOk;
  QAction* actCancel;
  QAction* actRecordCount;
  QAction* actRemove;
  QAction* actAutoEdit;
  QAction* actDataImport;
  QAction* actDataExport;

  static constexpr const char* cHelpPrompt = "F1 - помощь";

protected:
  QVBoxLayout* ClientLayout() const { return FClientLayout; }
  // The usual set-up of a descendant over one dataset: a GridEh in the client
  // area, MainDataSet and dSrcActive on the dataset, its key field.
  void UseGridOver(TDataSet* dataSet, const QString& keyFieldName);
  // The grid shows only these fields of MainDataSet, under these titles,
  // in this order.
  void ShowColumns(const std::vector<std::pair<QString, QString>>& columns);
  // The main navigator keeps only its four move buttons, at this width
  // (before scaling): the window edits its lists through their own navigators.
  void ShowNavigatorMoveButtonsOnly(int width);
  // A titled box of a list: a navigator of the edit buttons only (with the
  // program's button hints) above a grid named name; onButton runs a pressed
  // navigator button.
  QGroupBox* NavGridBox(QWidget* parent, const QString& title, TDBGridEh*& grid, const QString& name,
                        const std::function<void(int)>& onButton);
  // A window action (hint, key for this window and its children): run is
  // guarded (an exception is shown), then after runs in every case.
  QAction* GuardedAction(const QString& caption, const QString& hint, const QKeySequence& key,
                         const std::function<void()>& run, const std::function<void()>& after);
  void showEvent(QShowEvent* event) override;  // FormShow
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // FormCloseQuery: the unsaved-changes question; true when the window may close.
  bool FormCloseQuery();

private:
  void FormShow();
  void BuildActions();
  void BuildToolBars(QVBoxLayout* layout);
  void BuildMenu();
  QAction* NewAction(const QString& caption, const QString& hint, const QKeySequence& key, bool checkable = false);
  void ApplyIncLocate();  // from the checked state of actIncLocate
  void NavigatorClick(int button);
  bool FormKeyDown(QKeyEvent* key);
  bool FormKeyPress(QKeyEvent* key);
  // The grid (GridEh first) and its current field.
  QTableView* ActiveGrid() const;
  QString GridField(QWidget* grid) const;
  TDataSource* GridSource(QWidget* grid) const;
  void SetGridsEditable(bool editable);
  void SetGridsBold(bool bold);
  void RunAction(const std::function<void()>& handler);
  void PlaceColumns();  // the visual order of ShowColumns

  QVBoxLayout* FClientLayout;
  QStringList FColumnOrder;
  TDataSource* FEditSource;  // the source of a data-aware editor being searched
  bool FClosing = false;
  QPointer<QFileDialog> FOpenDialog, FSaveDialog;
};
