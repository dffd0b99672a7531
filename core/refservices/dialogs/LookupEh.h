#pragma once
// The generic modal lookup dialog TfrmLookupEh: a reference book's dataset
// in a grid with navigation, incremental search in the selected column, a
// multi-word record filter and a find dialog; OK hands back the key column's
// value of the current record. ShowLookupEh and ShowLookupEhForField are the
// openers every code button uses.
#include "FormBase.h"

#include <QStringList>
#include <QVariant>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QVBoxLayout;
class TDataSet;
class TDataSetModel;
class TDataSource;
class TField;
class TFindDialog;
class TStatusBar;

class TfrmLookupEh : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmLookupEh(QWidget* owner = nullptr);
  ~TfrmLookupEh() override;

  // Attaches the dataset (filter switched off, record filter removed) and
  // builds the grid's columns from its fields: title = display name,
  // hidden fields hidden, width fitted to the window unless the field's Tag
  // is not 0 (then its display width stays); with ellipsis, texts too long
  // for a cell end in "..."; fitFirstColumn false keeps the first column's
  // width as well.
  void SetLookupDataSet(TDataSet* dataSet, bool ellipsis = true, bool fitFirstColumn = true);
  TDataSet* LookupDataSet() const { return FDataSet; }

  quint16 KeyFieldIndex = 0;
  QVariant SelectedValue;
  QString SearchText;
  QStringList FilterWords;
  bool IncLocateDefault = false;
  bool FilterOnOpen = false;

  // The search modes (the toolbar's toggles).
  void SetIncLocate(bool on);
  bool IncLocate() const { return FIncLocate; }
  void SetFilterMode(bool on);
  bool FilterMode() const { return FFilterMode; }
  // Find: shows the find dialog (only while neither search mode is on).
  void ShowFind();
  // One search of the find dialog's text.
  void FindNext();
  virtual void OkClick();
  virtual void CancelClick();
  // The grid's selected column (the field of incremental search).
  TField* SelectedField() const;

  // Controls.
  TStatusBar* StatusBar;
  QToolBar* ToolBar;
  QAction* actFirst;
  QAction* actPrior;
  QAction* actNext;
  QAction* actLast;
  QAction* actFind;
  QAction* actIncLocate;
  QAction* actFilter;
  QWidget* pnlFilter;
  QLineEdit* edFilter;
  QTableView* grid;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  TFindDialog* FindDlg;

  static constexpr const char* cHint = "[Esc] - отмена [Ctrl+Enter] - выбор";
  static constexpr const char* cSearchPrompt = "[Esc] - отказ. Поиск для: ";

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The value OK hands back (the extended dialog takes several columns).
  virtual void TakeSelectedValue();
  // Whether switching the filter off returns to the record current before.
  virtual bool KeepRecordOnFilterOff() const { return true; }
  // Where descendants add their panel above the grid.
  QVBoxLayout* TopLayout() const { return FTopLayout; }
  TDataSource* Source() const { return FSource; }
  // The state of the search modes after the dialog is shown.
  void ApplyOpenModes();

private:
  void BuildControls();
  void ConnectGrid();
  void FilterTextChanged(const QString& text);
  void FilterRecord(TDataSet* dataSet, bool& accept) const;
  void IncSearchKey(bool backspace, const QString& text);
  void ShowMessagePanel(const QString& text);
  void InstallKeyPreview();

  TDataSet* FDataSet = nullptr;
  TDataSetModel* FModel = nullptr;
  TDataSource* FSource;
  QVBoxLayout* FTopLayout = nullptr;
  bool FIncLocate = false;
  bool FFilterMode = false;
  bool FSyncing = false;
  QString FLastFindText;
};

// The dialog while one of the openers shows it.
extern TfrmLookupEh* frmLookupEh;

// Shows the lookup over the dataset, positioned on value (when not Null);
// True on OK with the key column's value in value, False (value unchanged)
// otherwise. filterSearch starts in filter mode; incremental search follows
// the private setting IsLookupIncLocate. A database query is closed after.
bool ShowLookupEh(TDataSet* lookupDataSet, QVariant& value, const QString& caption, bool filterSearch,
                  quint16 keyIdx);
// ShowLookupEh on the current value of the field; on True writes the chosen
// value into it (putting the dataset into edit state when browsing).
void ShowLookupEhForField(TDataSet* editDataSet, const QString& fieldName, TDataSet* lookupDataSet,
                          bool filterSearch, quint16 keyIdx, const QString& caption);
