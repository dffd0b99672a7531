/*
 * Shows a dataset in a table view and keeps the view's current cell and the dataset's record in
 * step. SyncDataSet builds a TDataSetModel for the source's dataset, ConnectModel ties both
 * directions together, and ApplyColumns lays the column settings over the model. The delegate and
 * the header ask the grid for settings while painting, matching columns to fields by name, so
 * settings outlive a rebuilt model. View rows count from 0 and dataset records from 1, hence the
 * conversions by one throughout.
 */
#include "DBGridEh.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMImage.h"
#include "DataSetModel.h"
#include "VarUtils.h"

namespace {
constexpr int cEllipsisWidth = 16;
constexpr int cTreeIndent = 14;

QRect EllipsisRect(const QRect& cell) {
  // right() is the last pixel inside the cell: for a cell of x 0 to 99 the button starts at 99 -
  // 16 + 1 = 84 and covers 84 to 99.
  return QRect(cell.right() - cEllipsisWidth + 1, cell.top(), cEllipsisWidth, cell.height());
}

// Title and group of a column title "group|title".
QStringList SplitTitle(const QString& title) {
  // Only the first bar splits: "A|B|C" gives group "A" and title "B|C". Without a bar the group is
  // empty.
  const int bar = title.indexOf(QLatin1Char('|'));
  if (bar < 0) return {QString(), title};
  return {title.left(bar), title.mid(bar + 1)};
}
}  // namespace

// ---------------------------------------------------------------- delegate

class TDBGridEh::TDelegate : public QStyledItemDelegate {
public:
  // The grid is the parent as well as the back pointer, so it deletes the delegate;
  // setItemDelegate takes no ownership.
  explicit TDelegate(TDBGridEh* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    TField* field = FGrid->FModel ? FGrid->FModel->ColumnField(index.column()) : nullptr;
    if (!field) return;
    // Overrides the model's look after the base call has filled the option; done earlier, the base
    // call could overwrite it. An invalid colour leaves the default in place.
    const TCellParams p = FGrid->CellParams(index.row(), field);
    if (p.Background.isValid()) option->backgroundBrush = p.Background;
    if (p.Text.isValid()) option->palette.setColor(QPalette::Text, p.Text);
    option->font = p.Font;
    const TColumnEh* col = FGrid->FindColumn(field->FieldName());
    if (col && col->CheckBox) {
      // Reads the value by row number, since the painted row is usually not the dataset's current
      // record.
      const QVariant v = field->DataSet()->RowValue(index.row(), field->Index());
      option->features |= QStyleOptionViewItem::HasCheckIndicator;
      // The values are compared as texts, so a number 1 matches a text "1". A null value shows
      // unticked whatever CheckedValue is.
      option->checkState = !VarIsNull(v) && VarToStr(v) == VarToStr(col->CheckedValue) ? Qt::Checked : Qt::Unchecked;
      // Without this the value's text would be drawn beside the mark.
      option->text.clear();
      option->displayAlignment = Qt::AlignCenter;
    }
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() == 0 && FGrid->TreeTable()) {
      PaintTreeCell(painter, option, index);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    const TColumnEh* col = ColumnOf(index);
    if (!col || !col->Ellipsis) return;
    const QRect r = EllipsisRect(option.rect);
    painter->save();
    painter->fillRect(r, option.palette.button());
    painter->setPen(option.palette.color(QPalette::ButtonText));
    // drawRect draws its right and bottom lines one pixel beyond the rectangle, so it is shrunk by
    // one to keep the frame inside the button.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->drawText(r, Qt::AlignCenter, QStringLiteral("..."));
    painter->restore();
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const TColumnEh* col = ColumnOf(index);
    // The expander is tested before the column's own settings, so a press on it toggles the node
    // and goes no further. Elsewhere in the cell the press falls through to the checks below.
    if (index.column() == 0 && event->type() == QEvent::MouseButtonPress) {
      TClientDataSet* tree = FGrid->TreeTable();
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (tree && FGrid->RowExpandable(index.row()) && FGrid->ExpanderRect(option.rect, index.row()).contains(pos)) {
        FGrid->ToggleNode(index.row());
        return true;
      }
    }
    if (col && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (col->Ellipsis && EllipsisRect(option.rect).contains(pos)) {
        // The signal goes out on the press; the release over the button is only swallowed, so one
        // click raises one signal and does not start an editor.
        if (event->type() == QEvent::MouseButtonPress) Q_EMIT FGrid->EditButtonClick(FGrid->FModel->ColumnField(index.column()));
        return true;
      }
      // The mark changes on the release, so a press and release pair flips it once.
      if (col->CheckBox && event->type() == QEvent::MouseButtonRelease) {
        ToggleCheck(*col, index);
        return true;
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TColumnEh* col = ColumnOf(index);
    // Check-box cells get no editor even when writable, because their value changes through
    // ToggleCheck.
    if (FGrid->FReadOnly || (col && (col->ReadOnly || col->CheckBox))) return nullptr;
    if (col && !col->PickList.isEmpty()) {
      auto* box = new QComboBox(parent);
      box->addItems(col->PickList);
      return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // findText gives -1 for a value not in the pick list, and the box then opens with nothing
      // chosen.
      box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // Stores the chosen text itself, not its position in the list.
      model->setData(index, box->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

private:
  // The value after the indent and the expander of the row's node.
  void PaintTreeCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TClientDataSet* tree = FGrid->TreeTable();
    // The same rectangle serves the click test in editorEvent, so the sign drawn and the area that
    // reacts stay together.
    const QRect box = FGrid->ExpanderRect(option.rect, index.row());
    QStyleOptionViewItem rest = option;
    // The value starts right after the expander area: at level 2 in a cell from x = 0 that area is
    // 28 to 41 and the value begins at 42. The minimum keeps the start inside a cell narrower than
    // its indent.
    rest.rect.setLeft(std::min(box.right() + 1, option.rect.right()));
    QStyledItemDelegate::paint(painter, rest, index);
    painter->save();
    QStyleOptionViewItem opt = option;
    // Called again only to learn the row's background, so that the strip left of the value gets
    // the same colour as the rest of the cell.
    initStyleOption(&opt, index);
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), rest.rect.left() - option.rect.left(),
                            option.rect.height()),
                      opt.backgroundBrush.style() != Qt::NoBrush ? opt.backgroundBrush : option.palette.base());
    if (FGrid->RowExpandable(index.row())) {
      // A square of 9 pixels around the centre, 4 to each side, so the strokes below run exactly
      // through its middle.
      const QRect sign(box.center().x() - 4, box.center().y() - 4, 9, 9);
      painter->setPen(option.palette.color(QPalette::Text));
      painter->drawRect(sign);
      painter->drawLine(sign.left() + 2, sign.center().y(), sign.right() - 2, sign.center().y());
      // The horizontal stroke alone is the minus of an open node; the vertical one makes it the
      // plus of a closed node.
      if (!tree->RowNodeExpanded(index.row()))
        painter->drawLine(sign.center().x(), sign.top() + 2, sign.center().x(), sign.bottom() - 2);
    }
    painter->restore();
  }

  const TColumnEh* ColumnOf(const QModelIndex& index) const {
    TField* field = FGrid->FModel ? FGrid->FModel->ColumnField(index.column()) : nullptr;
    return field ? FGrid->FindColumn(field->FieldName()) : nullptr;
  }

  // A click on a check-box cell writes the other value and posts.
  void ToggleCheck(const TColumnEh& col, const QModelIndex& index) {
    TField* field = FGrid->FModel->ColumnField(index.column());
    TDataSet* ds = field->DataSet();
    // A click reaches this method without passing the edit triggers or createEditor, so the
    // read-only rules are tested here again. Fields that are not fkData are left alone.
    if (FGrid->FReadOnly || col.ReadOnly || !ds->CanModify() || field->FieldKind() != fkData) return;
    try {
      // Edit and Value work on the current record, so the dataset has to move to the clicked row
      // before the old value is read.
      if (ds->RecNo() != index.row() + 1) ds->SetRecNo(index.row() + 1);
      const bool checked = !field->IsNull() && VarToStr(field->Value()) == VarToStr(col.CheckedValue);
      // A record already being edited or inserted is kept in that state; the Post below then
      // stores its other pending changes too.
      if (ds->State() == dsBrowse) ds->Edit();
      field->SetValue(checked ? col.UncheckedValue : col.CheckedValue);
      ds->Post();
    } catch (const std::exception& e) {
      // A failed Post can leave the record in edit state; Cancel brings it back before the error
      // is reported. The state test covers failures that came before Edit.
      if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
      AppHandleException(FGrid, e);
    }
  }

  TDBGridEh* FGrid;
};

// ---------------------------------------------------------------- header

class TDBGridEh::THeader : public QHeaderView {
public:
  explicit THeader(TDBGridEh* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {
    // A QHeaderView made by hand is not clickable by default, and sectionClicked, which drives the
    // sorting, would not be emitted.
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
  }

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    // One column with a group is enough to double the height of the whole header, making room for
    // the group row above the titles.
    if (HasGroups()) s.setHeight(s.height() * 2);
    return s;
  }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    const QString group = FGrid->ColumnGroup(logical);
    QRect titleRect = rect;
    if (HasGroups() && !group.isEmpty()) {
      // In a section 40 pixels high from y = 0 the title takes 20 to 39 and the group strip 0 to
      // 19. A column without a group keeps the full height.
      titleRect.setTop(rect.top() + rect.height() / 2);
      // Each section of a group draws the strip at its full width, so the caption is centred over
      // the group even if only one section is repainted. The -1 marks a cell that belongs to no
      // single column.
      DrawCell(painter, GroupRect(logical, rect), group, -1);
    }
    DrawCell(painter, titleRect, FGrid->ColumnTitle(logical), logical);
  }

private:
  bool HasGroups() const {
    for (int c = 0; c < count(); ++c)
      if (!FGrid->ColumnGroup(c).isEmpty()) return true;
    return false;
  }

  // The upper half over the neighbouring sections of the same group.
  QRect GroupRect(int logical, const QRect& rect) const {
    const QString group = FGrid->ColumnGroup(logical);
    // Neighbours are sought in visual order, as moved columns have other logical numbers. With
    // groups A, B, B, C and widths 50, 80, 60, 40, either B section gives a strip from 50 to 190.
    // Columns of one group that are not adjacent get separate strips.
    int first = visualIndex(logical), last = first;
    while (first > 0 && FGrid->ColumnGroup(logicalIndex(first - 1)) == group) --first;
    while (last + 1 < count() && FGrid->ColumnGroup(logicalIndex(last + 1)) == group) ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    return QRect(left, rect.top(), right - left, rect.height() / 2);
  }

  void DrawCell(QPainter* painter, const QRect& rect, const QString& text, int logical) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.section = logical < 0 ? 0 : logical;
    if (logical >= 0 && FGrid->FModel)
      if (TField* f = FGrid->FModel->ColumnField(logical))
        if (const TColumnEh* col = FGrid->FindColumn(f->FieldName()); col && col->TitleColor.isValid())
          opt.palette.setColor(QPalette::ButtonText, col->TitleColor);
    // An ascending sort is shown with SortDown, the convention Qt's own header follows. Group
    // cells pass -1 and so carry no mark.
    if (logical >= 0 && isSortIndicatorShown() && sortIndicatorSection() == logical)
      opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                     : QStyleOptionHeader::SortUp;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
  }

  TDBGridEh* FGrid;
};

// ---------------------------------------------------------------- grid

TDBGridEh::TDBGridEh(QWidget* parent) : QTableView(parent) {
  // The header must be replaced before sectionClicked is connected below; a connection to the
  // former header would not hear the new one.
  setHorizontalHeader(new THeader(this));
  setItemDelegate(new TDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(14);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEh::TitleClicked);
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEh::RowHeaderClicked);
  // The flag is already false; the call is there to install the matching edit triggers.
  SetReadOnly(false);
}

TDBGridEh::~TDBGridEh() = default;

void TDBGridEh::SetDataSource(TDataSource* source) {
  FSource = source;
  SyncDataSet();
}

TDataSet* TDBGridEh::DataSet() const { return FDataSet; }

void TDBGridEh::SyncDataSet() {
  TDataSet* ds = FSource ? FSource->DataSet() : nullptr;
  // Nothing to do when the dataset is the same and has its model, or when there is none before and
  // after. This makes repeated calls cheap, and showEvent relies on it.
  if (ds == FDataSet && (FModel || !ds)) return;
  FDataSet = ds;
  TDataSetModel* old = FModel;
  FModel = ds ? new TDataSetModel(ds, this) : nullptr;
  // The view switches to the new model, or to none, before the old one is deleted, so it does not
  // hold a dead model. setModel also creates a new selection model, which is why ConnectModel runs
  // after each switch.
  setModel(FModel);
  delete old;
  if (FModel) ConnectModel();
}

void TDBGridEh::ConnectModel() {
  // View to dataset: a cell chosen in row 4 moves the dataset to record 5. A move within the same
  // row changes only the column and leaves the dataset alone.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (FSyncing || !current.isValid() || !FDataSet->Active()) return;
            if (current.row() != FDataSet->RecNo() - 1) FDataSet->SetRecNo(current.row() + 1);
          });
  connect(FModel, &TDataSetModel::CurrentRowChanged, this, [this](int row) {
    // setCurrentIndex emits currentChanged at once; the flag stops the handler above from sending
    // the move back to the dataset that has just reported it.
    FSyncing = true;
    const int col = std::max(currentIndex().column(), 0);
    // Rows picked by the indicator column stay picked while the cursor moves.
    if (row >= 0 && row < FModel->rowCount())
      selectionModel()->setCurrentIndex(FModel->index(row, col), FMultiSelect ? QItemSelectionModel::NoUpdate
                                                                              : QItemSelectionModel::ClearAndSelect);
    FSyncing = false;
  });
  // Connected after setModel, so the view and its header have already handled the reset when the
  // columns are laid out again.
  connect(FModel, &QAbstractItemModel::modelReset, this, &TDBGridEh::ApplyColumns);
  ApplyColumns();
  // Puts the cell on the record the dataset already stands on. The row equals RecNo - 1, so the
  // handler above does not move the dataset.
  if (FDataSet->Active() && FDataSet->RecNo() > 0) setCurrentIndex(FModel->index(FDataSet->RecNo() - 1, 0));
}

TColumnEh& TDBGridEh::Column(const QString& fieldName) {
  // Names match without regard to case, and an unknown name adds a column with default settings.
  // The returned reference points into a vector: a later call that adds another column can
  // invalidate it, so it should not be kept.
  for (TColumnEh& c : FColumns)
    if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return c;
  FColumns.push_back(TColumnEh());
  FColumns.back().FieldName = fieldName;
  return FColumns.back();
}

void TDBGridEh::ShowOnlyFields(TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns) {
  // Hides each field first, so the fields listed below are the only visible ones at the end.
  for (int i = 0; i < ds->FieldCount(); ++i) ds->Field(i)->SetVisible(false);
  for (const auto& [field, title] : columns) {
    ds->FieldByName(field)->SetVisible(true);
    // Only the title is replaced; width, colours and other settings made earlier for the field
    // remain.
    Column(field).Title = title;
  }
  if (FModel && FModel->DataSet() == ds && ds->Active()) {
    // The model is laid out anew only when the shown fields differ.
    std::vector<TField*> shown;
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Field(i)->Visible()) shown.push_back(ds->Field(i));
    // Compares count and then order, field by field, against the model's present columns. A new
    // title alone does not count as a difference.
    bool same = int(shown.size()) == FModel->columnCount();
    for (size_t c = 0; same && c < shown.size(); ++c) same = FModel->ColumnField(int(c)) == shown[c];
    if (!same) FModel->DataEvent(ds, deLayoutChange, 0, nullptr);
  }
}

void TDBGridEh::BindColumns(TDataSource* source, const std::vector<std::pair<QString, QString>>& columns) {
  // Drops the model first. The fields then change visibility with no model of this grid attached,
  // and SyncDataSet cannot return early when the dataset is the same as before.
  SetDataSource(nullptr);
  if (source && source->DataSet()) ShowOnlyFields(source->DataSet(), columns);
  // The order must be stored before the source is set again, because ConnectModel already applies
  // it.
  FColumnOrder.clear();
  for (const auto& [field, title] : columns) FColumnOrder << field;
  SetDataSource(source);
  ApplyColumns();
}

const TColumnEh* TDBGridEh::FindColumn(const QString& fieldName) const {
  for (const TColumnEh& c : FColumns)
    if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

void TDBGridEh::ApplyColumns() {
  // Without a model there are no columns to lay out; the settings wait in FColumns until
  // ConnectModel calls this method.
  if (!FModel) return;
  // The order BindColumns gave, again after every reset of the model (a reopened dataset).
  QHeaderView* header = horizontalHeader();
  // For model columns A, B, C and the order C, A, the first move gives C, A, B and the second
  // leaves A at place 1. A field the model does not show uses up no place, and unlisted columns
  // end up behind the listed ones.
  int place = 0;
  for (const QString& field : FColumnOrder) {
    const int c = FModel->FieldColumn(field);
    if (c >= 0) header->moveSection(header->visualIndex(c), place++);
  }
  // Widths go by model column, so the moves above do not affect them. A given width wins even if
  // it is narrower than the caption.
  for (int c = 0; c < FModel->columnCount(); ++c) {
    const TColumnEh* col = FindColumn(FModel->ColumnField(c)->FieldName());
    if (col && col->Width > 0)
      setColumnWidth(c, col->Width);
    else if (const int title = TitleWidth(c); columnWidth(c) < title)
      setColumnWidth(c, title);  // no width given: at least as wide as its caption
  }
  // Titles may have gained or lost groups, which changes the height from sizeHint; updateGeometry
  // makes the layout ask for it again.
  horizontalHeader()->updateGeometry();
  horizontalHeader()->viewport()->update();
}

int TDBGridEh::TitleWidth(int column) const {
  QStyleOptionHeader opt;
  opt.initFrom(horizontalHeader());
  opt.text = ColumnTitle(column);
  opt.section = column;
  // Room for the mark is reserved as soon as sorting is enabled, so the caption still fits when a
  // click makes the mark appear.
  opt.sortIndicator = SortOnTitleClick ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
  return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), horizontalHeader()).width();
}

QString TDBGridEh::ColumnTitle(int column) const {
  TField* f = FModel ? FModel->ColumnField(column) : nullptr;
  if (!f) return QString();
  const TColumnEh* col = FindColumn(f->FieldName());
  // For "Goods|Name" this returns "Name"; an empty title falls back to the field's display label.
  return col && !col->Title.isEmpty() ? SplitTitle(col->Title).at(1) : f->DisplayLabel();
}

QString TDBGridEh::ColumnGroup(int column) const {
  TField* f = FModel ? FModel->ColumnField(column) : nullptr;
  const TColumnEh* col = f ? FindColumn(f->FieldName()) : nullptr;
  return col ? SplitTitle(col->Title).at(0) : QString();
}

TField* TDBGridEh::SelectedField() const {
  // With no current cell the column is -1 and is raised to 0, so the first column's field is
  // returned.
  return FModel ? FModel->ColumnField(std::max(currentIndex().column(), 0)) : nullptr;
}

void TDBGridEh::SetSelectedField(const QString& fieldName) {
  if (!FModel) return;
  const int col = FModel->FieldColumn(fieldName);
  // Stays in the current row, or takes row 0 when there is none. A field that is not shown changes
  // nothing.
  if (col >= 0) setCurrentIndex(FModel->index(std::max(currentIndex().row(), 0), col));
}

void TDBGridEh::SetReadOnly(bool value) {
  // The triggers govern only editors; the flag is kept as well because createEditor and
  // ToggleCheck test it.
  FReadOnly = value;
  setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::SelectedClicked);
}

void TDBGridEh::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void TDBGridEh::SetMultiSelect(bool value) {
  FMultiSelect = value;
  verticalHeader()->setFixedWidth(value ? 20 : 14);
  // Starts without picked rows, so none carry over from the former mode.
  ClearSelection();
}

void TDBGridEh::RowHeaderClicked(int row) {
  if (!FMultiSelect || !FModel) return;
  // The whole row flips: a current cell alone does not count as a picked row.
  const bool picked = selectionModel()->isRowSelected(row, QModelIndex());
  // The Rows flag widens the one index to its whole row, and with no Clear flag the other picked
  // rows stay. The single-selection mode limits the view's own clicks, not calls on the selection
  // model.
  selectionModel()->select(FModel->index(row, 0), (picked ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                                      QItemSelectionModel::Rows);
}

std::vector<int> TDBGridEh::SelectedRows() const {
  std::vector<int> rows;
  if (!FMultiSelect || !selectionModel()) return rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model lists rows in no promised order, and callers are told to expect them
  // ascending.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<TBookmark> TDBGridEh::SelectedBookmarks() const {
  std::vector<TBookmark> marks;
  if (!FDataSet || !FDataSet->Active()) return marks;
  // Bookmarks can be taken only from the current record, so the dataset is moved through the
  // picked rows and then returned to this one. The row list is built once before the loop, so
  // these moves do not alter it.
  const TBookmark current = FDataSet->GetBookmark();
  for (int row : SelectedRows()) {
    FDataSet->SetRecNo(row + 1);
    marks.push_back(FDataSet->GetBookmark());
  }
  if (FDataSet->BookmarkValid(current)) FDataSet->GotoBookmark(current);
  return marks;
}

void TDBGridEh::ClearSelection() {
  if (selectionModel()) selectionModel()->clearSelection();
}

TDBGridEh::TCellParams TDBGridEh::CellParams(int row, TField* field) {
  // Order matters: defaults, then the column's colour, then the hook, which sees the earlier
  // values and has the last word.
  TCellParams p{QColor(), QColor(), font()};
  const TColumnEh* col = field ? FindColumn(field->FieldName()) : nullptr;
  if (col && col->Color.isValid()) p.Background = col->Color;
  if (OnGetCellParams) OnGetCellParams(this, row, field, p);
  return p;
}

void TDBGridEh::TitleClicked(int section) {
  if (!SortOnTitleClick || !FModel) return;
  // FSortSection starts at -1, so the first click on a title sorts ascending; a second on the same
  // title sorts descending, a third ascending again. Another title starts ascending.
  FSortOrder = section == FSortSection && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  FSortSection = section;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(section, FSortOrder);
  // The section is a logical index and equals the model column, so the right field is sorted even
  // after columns were moved.
  FModel->sort(section, FSortOrder);
}

TClientDataSet* TDBGridEh::TreeTable() const {
  // Worked out on each call, because the table can be closed or leave tree mode while the grid
  // keeps showing it.
  auto* table = dynamic_cast<TClientDataSet*>(FDataSet);
  return table && table->TreeMode() && table->Active() ? table : nullptr;
}

QRect TDBGridEh::ExpanderRect(const QRect& cell, int row) const {
  TClientDataSet* tree = TreeTable();
  const int level = tree ? tree->RowNodeLevel(row) : 0;
  // Each level shifts the area by 14 pixels: level 0 starts at the cell's left edge, level 3 at
  // 42. Without a tree the level counts as 0.
  return QRect(cell.left() + level * cTreeIndent, cell.top(), cTreeIndent, cell.height());
}

bool TDBGridEh::RowExpandable(int row) const {
  TClientDataSet* tree = TreeTable();
  if (!tree) return false;
  return tree->RowHasChildren(row) || (OnRowHasLazyChildren && OnRowHasLazyChildren(row));
}

void TDBGridEh::ToggleNode(int row) {
  TClientDataSet* tree = TreeTable();
  if (!tree) return;
  // Runs before the child test below, since the hook may append the children. It takes the row by
  // reference, and the lines after it use the changed number.
  if (!tree->RowNodeExpanded(row) && OnNodeExpanding) OnNodeExpanding(row);
  // A node for which the hook brought no children stays closed, and a hook that sets the row
  // negative stops the toggle.
  if (row >= 0 && tree->RowHasChildren(row)) tree->SetRowNodeExpanded(row, !tree->RowNodeExpanded(row));
}

void TDBGridEh::keyPressEvent(QKeyEvent* event) {
  TClientDataSet* tree = TreeTable();
  if (tree && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) && RowExpandable(tree->RecNo() - 1)) {
    const int row = tree->RecNo() - 1;
    // Toggles only when the key asks for the other state: plus on a closed node or minus on an
    // open one.
    if ((event->key() == Qt::Key_Plus) != tree->RowNodeExpanded(row)) ToggleNode(row);
    // The key is consumed even when the node already has that state; passed on, it could start an
    // editor, as typing is an edit trigger.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TDBGridEh::showEvent(QShowEvent* event) {
  // Picks up a dataset given to the source while the grid was hidden, before the view is first
  // painted.
  SyncDataSet();
  QTableView::showEvent(event);
}

namespace {
class TImageCellDelegate : public QStyledItemDelegate {
public:
  TImageCellDelegate(TDBGridEh* grid, std::function<QString(const QVariant&)> imageName)
      : QStyledItemDelegate(grid), FGrid(grid), FImageName(std::move(imageName)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear();
    TField* field = FGrid->DataModel() ? FGrid->DataModel()->ColumnField(index.column()) : nullptr;
    if (!field) return;
    // A column delegate replaces the grid's own, so the cell colour has to be fetched here again
    // for the picture column to match its row.
    const TDBGridEh::TCellParams p = FGrid->CellParams(index.row(), field);
    if (p.Background.isValid()) opt.backgroundBrush = p.Background;
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    // The value comes from the painted row, and imageName turns it into a resource name. A null
    // image leaves just the background.
    const QImage img = ImageResource(FImageName(field->DataSet()->RowValue(index.row(), field->Index())));
    if (!img.isNull()) painter->drawImage(QPoint(option.rect.center().x() - 8, option.rect.top()), img);
  }

private:
  TDBGridEh* FGrid;
  std::function<QString(const QVariant&)> FImageName;
};
}  // namespace

void SetGridImageColumn(TDBGridEh* grid, const QString& fieldName, std::function<QString(const QVariant&)> imageName) {
  // The name lets a later call find the delegate made for this field. The existing one is then
  // reused together with the imageName function it was created with.
  const QString name = QStringLiteral("ImageColumn_") + fieldName;
  auto* d = grid->findChild<TImageCellDelegate*>(name, Qt::FindDirectChildrenOnly);
  if (!d) {
    d = new TImageCellDelegate(grid, std::move(imageName));
    d->setObjectName(name);
  }
  const int columns = grid->model() ? grid->model()->columnCount() : 0;
  // Delegates are bound to column numbers, not fields. After a layout change the old number may
  // belong to another field, so it is released first and falls back to the grid's delegate.
  for (int c = 0; c < columns; ++c)
    if (grid->itemDelegateForColumn(c) == d) grid->setItemDelegateForColumn(c, nullptr);
  // A field that is not shown gives -1; the delegate then stays unused as a child of the grid
  // until a later call places it.
  const int column = grid->DataModel() ? grid->DataModel()->FieldColumn(fieldName) : -1;
  if (column >= 0) grid->setItemDelegateForColumn(column, d);
}
