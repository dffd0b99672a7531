#pragma once
// TfrmRefLevelTree: the editor window of a three-level reference tree
// (TDtMdRefLevelTree), shown one level at a time: the grid of the nodes of
// the current parent, the path of the levels above ("Состояние предыдущего
// уровня", a double click jumps back), the description of the current node
// and the commands to go down and up a level, refresh, print and rebuild the
// descriptions. In select mode (FormMode 1) it opens at the deepest level of
// the chain of SelectedId and OK returns the current node's id.
#include "FormBase.h"
#include "FormRegistry.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdRefLevelTree;
class TIBDatabase;
class TStatusBar;

// The progress text of the describe update: the rounded percentage and "%".
QString RefTreePercentText(int done, int count);

class TfrmRefLevelTree : public TFormBase, public IRefusingForm {
  Q_OBJECT
public:
  ~TfrmRefLevelTree() override;

  // Creates the module on the shared database and opens the roots (once);
  // false when that failed (the error was shown).
  bool FormCreate();
  bool AllowShow() const override { return const_cast<TfrmRefLevelTree*>(this)->FormCreate(); }
  TDtMdRefLevelTree* DtMd() const { return FDm; }

  int FormMode = 0;  // 0 window, 1 select
  QVariant SelectedId;
  qint16 CurLevel() const { return FLevel; }
  int CurParId() const { return FParId; }

  void actLevelDownExecute();
  void actLevelUpExecute();
  void actRefreshDSExecute();
  void actPrintExecute();
  void actUpdDescrExecute();
  void actFieldClearExecute();
  void actOkExecute();
  void PathItemDoubleClick(QTreeWidgetItem* item);
  // The chain walk of select mode (run at the first activation).
  void GoToSelected();

  QToolBar* tlBar;
  TDBNavigatorExt* dbNav;
  QGroupBox* grBxPath;
  QTreeWidget* lstVwPath;
  TDBGridEh* dbgTree;
  QLabel* lblDescrCaption;
  QLabel* lblDescr;
  QWidget* pnlModal;
  QPushButton *btnOk, *btnCancel;
  TStatusBar* stBar;
  TDataSource* dSrcTree;
  QAction *actFormClose, *actFindPict, *actIncLocate, *actPrint, *actRefreshDS, *actFieldClear, *actLevelUp,
      *actLevelDown, *actOk, *actCancel, *actRecordCount, *actUpdDescr;

protected:
  using TModuleFactory = std::function<TDtMdRefLevelTree*(TIBDatabase* db)>;
  // The window's module (made at FormCreate) and its grid columns (field, title).
  TfrmRefLevelTree(QWidget* owner, TModuleFactory factory, const QString& name, const QString& caption,
                   const QString& descrCaption, const std::vector<std::pair<QString, QString>>& columns);
  // Adds the window's own controls under the description (default none).
  QWidget* DescrRow() const { return FDescrRow; }
  // The module is made: bind the window's own controls.
  virtual void ModuleCreated() {}
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildActions();
  void BuildMenu(QMenuBar* menu);
  void OpenLevel(int parId, qint16 level, const QVariant& locateId = QVariant());
  void UpdateActions();

  TModuleFactory FFactory;
  TDtMdRefLevelTree* FDm = nullptr;
  bool FCreated = false;
  std::vector<std::pair<QString, QString>> FColumns;
  QWidget* FDescrRow = nullptr;
  qint16 FLevel = 0;
  int FParId = -1;
  bool FOpened = false;
  bool FChainWalked = false;
  std::vector<int>* FColWidths = nullptr;
  int FSavedWidth = 0;
};
