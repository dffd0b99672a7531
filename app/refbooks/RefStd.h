#pragma once
// TfrmRefStd: the older base of reference windows, beside the pattern: a
// plain grid with a navigator, find by pattern, an incremental search typed
// from the keyboard, F2 to post and F9 to edit, a field-clear action and
// column widths that follow the window's width. A descendant binds its
// dataset to dSrcActive, connects actRefreshDS and sets Opened when its
// dataset opened (the main menu shows the window only then).
#include <QPointer>

#include "DTools2Win.h"
#include "FormBase.h"
#include "FormRegistry.h"

class QAction;
class QGroupBox;
class QMenuBar;
class QToolBar;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TDBNavigatorExt;
class TField;

class TfrmRefStd : public TFormBase, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmRefStd(QWidget* owner = nullptr);
  ~TfrmRefStd() override;

  bool AllowShow() const override { return Opened; }
  // A caption of the window's own: it replaces the opener's when shown.
  void SetOwnCaption(const QString& caption) {
    OwnCaption = caption;
    setWindowTitle(caption);
  }

  // Actions and their enabled states.
  void actFindPictExecute();
  void actIncLocateExecute();  // follows the checked state
  void actFieldClearExecute();
  void UpdateActions();
  // One key of the incremental search: Backspace drops the last character.
  void IncLocateKey(bool backspace, const QString& text);

  TStatusBar* StatusBar1;
  QGroupBox* grBxRef;
  TDBGridEh* dbgRef;
  QToolBar* ToolBar1;
  TDBNavigatorExt* DBNavigator1;
  QMenuBar* MainMenu1;
  TDataSource* dSrcActive;
  TFindDialog* FindDialog;
  QAction* actFormClose;
  QAction* actFindPict;
  QAction* actIncLocate;
  QAction* actPrint;
  QAction* actLookup;
  QAction* actRefreshDS;
  QAction* actFieldClear;
  QAction* actRecordCount;

  // State.
  QPalette SavedPalette;
  QFont SavedFont;
  QString IncText;
  const QString IncPrompt = QStringLiteral("[BackSpace]-коррекция. Поиск для: ");
  QString StatusText;
  QPointer<QWidget> FindControl;
  TColWidths* ColWidths = nullptr;
  int GridWidth = 0;
  bool Opened = false;
  QString OwnCaption;
  TCloseAction CloseAction = TCloseAction::caHide;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  TDataSet* DataSet() const;

private:
  QAction* NewAction(const QString& caption, const QKeySequence& key);
  void NavigatorClick(int button);
  // The field behind the grid's current column.
  TField* SearchField() const;
  void Run(const std::function<void()>& handler);
};
