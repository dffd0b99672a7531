#pragma once
// TDBGridEh: the reference grid of the windows, a table view over the
// dataset of a data source (through one TDataSetModel). Besides the plain
// grid it offers per-field columns (title, width, read-only, colour),
// check-box and pick-list columns, group titles ("Группа|Название" puts
// "Группа" over the neighbouring columns of the same group), an ellipsis
// button per column, a hook that paints single cells, selection of several
// rows by the indicator column, the current column's field and sorting by
// a click on a title. Over a memory table in tree mode the first column is
// the tree column: indented by the level, with an expander ("+"/"-") that a
// click or the keys "+" and "-" toggle.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "DataSet.h"

class TClientDataSet;
class TDataSetModel;

// The settings of one column, bound to its field by name.
struct TColumnEh {
  QString FieldName;
  QString Title;          // empty: the field's display label; "group|title" for group titles
  int Width = 0;          // pixels; 0 keeps the default
  bool ReadOnly = false;
  QColor Color;           // background; invalid keeps the grid's
  QColor TitleColor;      // font of the title; invalid keeps the header's
  bool CheckBox = false;  // a check mark instead of the value
  QVariant CheckedValue = 1;
  QVariant UncheckedValue = 0;
  QStringList PickList;   // the editor offers these texts
  bool Ellipsis = false;  // a "..." button that raises EditButtonClick
};

class TDBGridEh : public QTableView {
  Q_OBJECT
public:
  // Cell parameters the paint hook may change.
  struct TCellParams {
    QColor Background;
    QColor Text;
    QFont Font;
  };
  using TGetCellParams = std::function<void(TDBGridEh* grid, int row, TField* field, TCellParams& params)>;

  explicit TDBGridEh(QWidget* parent = nullptr);
  ~TDBGridEh() override;

  // The grid shows the dataset of the source; it follows a later change of
  // the source's dataset at SyncDataSet (called at show and by windows).
  void SetDataSource(TDataSource* source);
  TDataSource* DataSource() const { return FSource; }
  TDataSet* DataSet() const;
  TDataSetModel* DataModel() const { return FModel; }
  void SyncDataSet();

  // Columns: a setting for a field replaces the one it had.
  TColumnEh& Column(const QString& fieldName);
  const TColumnEh* FindColumn(const QString& fieldName) const;
  void ApplyColumns();
  // Shows only these fields of ds, under these titles (ApplyColumns or the
  // next SyncDataSet puts them on screen).
  void ShowOnlyFields(TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns);
  // Binds the grid to the source showing only these fields of its open
  // dataset, in this order, under these titles (the model is built anew).
  void BindColumns(TDataSource* source, const std::vector<std::pair<QString, QString>>& columns);
  // The title shown for a model column (without its group) and its group.
  QString ColumnTitle(int column) const;
  // The width the column's title needs (with room for the sort mark when
  // titles sort); a column given no width is kept at least that wide.
  int TitleWidth(int column) const;
  QString ColumnGroup(int column) const;

  // The field of the current column, or null.
  TField* SelectedField() const;
  void SetSelectedField(const QString& fieldName);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  void SetColor(const QColor& color);

  // Multi-select by the indicator column (the row header).
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  // The selected rows (0-based, ascending) and their bookmarks.
  std::vector<int> SelectedRows() const;
  std::vector<TBookmark> SelectedBookmarks() const;
  void ClearSelection();

  // The memory table in tree mode the grid shows, or null.
  TClientDataSet* TreeTable() const;
  // The expander area of a tree cell (the cell of column 0 of a row).
  QRect ExpanderRect(const QRect& cell, int row) const;

  bool SortOnTitleClick = false;
  TGetCellParams OnGetCellParams;
  // Tree nodes whose children are read on their first expansion: a row for
  // which OnRowHasLazyChildren is true shows an expander although the table
  // holds no child yet; OnNodeExpanding runs before a node opens and may
  // move the row (the node's row after its children were appended).
  std::function<bool(int row)> OnRowHasLazyChildren;
  std::function<void(int& row)> OnNodeExpanding;
  // Whether the row shows an expander; toggles its node (expanding through OnNodeExpanding).
  bool RowExpandable(int row) const;
  void ToggleNode(int row);

  // The cell parameters of a row and field: colour of the column, then the hook.
  TCellParams CellParams(int row, TField* field);

Q_SIGNALS:
  // The ellipsis button of a column was pressed.
  void EditButtonClick(TField* field);

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  class TDelegate;
  class THeader;
  void ConnectModel();
  void TitleClicked(int section);
  void RowHeaderClicked(int row);

  TDataSource* FSource = nullptr;
  TDataSet* FDataSet = nullptr;
  TDataSetModel* FModel = nullptr;
  std::vector<TColumnEh> FColumns;
  bool FReadOnly = false;
  bool FMultiSelect = false;
  bool FSyncing = false;
  int FSortSection = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
  QStringList FColumnOrder;  // the fields in the order BindColumns gave
};

// Paints the cells of one column as pictures: the background as the grid
// paints it, no text, and the image resource that imageName gives for the
// cell's value, 8 pixels left of the cell's centre at its top. Called again
// (after the columns changed) it moves to the field's current column.
void SetGridImageColumn(TDBGridEh* grid, const QString& fieldName, std::function<QString(const QVariant&)> imageName);
