/*
 * Lets the user put together a set of specialists from a filtered candidate list. Both lists are
 * vectors of pointers to the specialists of the same TMedPersSet: FShown holds those that pass the
 * filter, FSelected those with Selected set, so a flag changed through one list shows in the
 * other. ReloadCandidates loads the set and rebuilds both, ApplyFilter renews only the candidates,
 * and ToggleDoctSpec changes a tick and picks the lead again. actOkExecute has the set stored and
 * closes. SelectMedPersSet is the entry point and runs the dialog modally.
 */
#include "MedPersSetExt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// Points to the open dialog while SelectMedPersSet runs and is null again once it returns.
TfrmMedPersSetExt* frmMedPersSetExt = nullptr;

namespace {
constexpr int cHelpContext = 17;
const QColor clMoneyGreen(192, 220, 192);

// Returns -1 for a specialist without an education kind. The blank line of the filter also has the
// id -1, but there it means no filtering, so such a specialist is seen only under the blank line.
int EdctnKind(const TDoctSpec& s) { return VarIsClear(s.MdEdctnTpId) ? -1 : VarToIntDef(s.MdEdctnTpId, -1); }

QString DoctText(const TDoctSpec& s) {
  if (VarIsClear(s.DoctId)) return QString();
  return QStringLiteral("%1, %2 %3 %4").arg(s.DoctCd, s.DoctSurname, s.DoctName, s.DoctPatronymic);
}
QString SpcText(const TDoctSpec& s) { return QStringLiteral("%1, %2").arg(s.MdSpcCdV021).arg(s.MdSpcName); }
QString PodrText(const TDoctSpec& s) {
  return VarIsClear(s.PodrId) ? QString() : QStringLiteral("%1, %2").arg(s.PodrCdJoin, s.PodrNameJoin);
}

// Finds the word anywhere in a field, in either case. The specialty code is compared as text, so
// "76" finds both 76 and 176.
bool WordMatches(const TDoctSpec& s, const QString& word) {
  for (const QString& field : {s.DoctCd, s.DoctSurname, s.DoctName, s.DoctPatronymic, QString::number(s.MdSpcCdV021),
                               s.MdSpcName})
    if (field.contains(word, Qt::CaseInsensitive)) return true;
  return false;
}
}  // namespace

// The rows of one of the dialog's lists, drawn from its vector of
// specialists; the candidates carry a tick box, the selection the column
// "Ведущий".
class TMedPersSetModel : public QAbstractTableModel {
public:
  TMedPersSetModel(QObject* parent, const std::vector<TDoctSpec*>& rows, bool selection,
                   const QMap<int, QString>& edctnNames)
      : QAbstractTableModel(parent), FRows(rows), FSelection(selection), FEdctnNames(edctnNames) {}

  std::function<void(int)> OnToggle;

  // To be called after the vector has changed its length or order, as the views would otherwise go
  // on with the old rows.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FRows.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FSelection ? 5 : 4; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const captions[] = {"Код, ФИО", "Образование", "Специальность", "Подразделение", "Ведущий"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
    return QString::fromUtf8(captions[section]);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // The vector belongs to the dialog and can already be shorter than a view believes, between
    // its clearing and Reset.
    if (!index.isValid() || index.row() >= int(FRows.size())) return {};
    const TDoctSpec& s = *FRows[index.row()];
    switch (role) {
      case Qt::DisplayRole:
        switch (index.column()) {
          case 0: return DoctText(s);
          case 1: return FEdctnNames.value(EdctnKind(s));
          case 2: return SpcText(s);
          case 3: return PodrText(s);
          default: return {};
        }
      case Qt::CheckStateRole:
        if (!FSelection && index.column() == 0) return s.Selected ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::DecorationRole:
        if (FSelection && index.column() == 4 && s.DoctSpcMain) return ImageIcon(QStringLiteral("SELECT"));
        return {};
      case Qt::BackgroundRole:
        // In the selection list every row is ticked, so all of it is green; among the candidates
        // the colour marks the chosen ones.
        if (s.Selected) return clMoneyGreen;
        return {};
      case Qt::ToolTipRole:
        if (VarIsClear(s.DoctId)) return QString();
        // The first arg call fills %1 to %5, the number takes %6 and the last call %7 to %9; the
        // calls are split because the form with several arguments takes strings only.
        return QStringLiteral("%1, %2 %3 %4, %5, (%6, %7) (%8, %9)")
            .arg(s.DoctCd, s.DoctSurname, s.DoctName, s.DoctPatronymic, FEdctnNames.value(EdctnKind(s)))
            .arg(s.MdSpcCdV021)
            .arg(s.MdSpcName, s.PodrCdJoin, s.PodrNameJoin);
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FSelection && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  // The value offered by the view is ignored: OnToggle flips the flag itself. ToggleDoctSpec then
  // reports the changed cells, so no dataChanged is sent here.
  bool setData(const QModelIndex& index, const QVariant&, int role) override {
    if (role != Qt::CheckStateRole || FSelection || !OnToggle) return false;
    OnToggle(index.row());
    return true;
  }

private:
  // A reference to the dialog's own vector: the model sees its changes without copying, but has to
  // be told of them through Reset or dataChanged.
  const std::vector<TDoctSpec*>& FRows;
  bool FSelection;
  const QMap<int, QString>& FEdctnNames;
};

namespace {
QTableView* NewListView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
  auto* v = new QTableView(parent);
  v->setObjectName(name);
  v->setModel(model);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  // This keeps text editors from opening; a click on a tick box still reaches setData through the
  // delegate.
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setShowGrid(true);
  v->setWordWrap(false);
  v->setTextElideMode(Qt::ElideRight);
  v->verticalHeader()->hide();
  v->horizontalHeader()->setHighlightSections(false);
  v->horizontalHeader()->setSectionsClickable(false);
  v->setMouseTracking(true);
  return v;
}
}  // namespace

TfrmMedPersSetExt::TfrmMedPersSetExt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmMedPersSetExt"));
  setWindowTitle(QStringLiteral("Набор медицинского персонала"));
  SetHelpContext(cHelpContext);
  SetPosition(TFormPosition::poScreenCenter);
  FShownModel = new TMedPersSetModel(this, FShown, false, FEdctnNames);
  FSelectedModel = new TMedPersSetModel(this, FSelected, true, FEdctnNames);
  FShownModel->OnToggle = [this](int row) { ToggleDoctSpec(row); };
  BuildControls();
  resize(930, 574);
}

// The combo box lines carry objects that Qt does not own, so they are freed while the box still
// exists; the box itself goes later, as a child of the window.
TfrmMedPersSetExt::~TfrmMedPersSetExt() {
  CmbBxFreeObjects(cmbBxMdEdctnTp);
  delete FAppProcObj;
}

void TfrmMedPersSetExt::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* podr = new QHBoxLayout();
  chBxPrmName = new QCheckBox(QStringLiteral("Подразделение"), this);
  edPodrDescr = new QLineEdit(this);
  edPodrDescr->setReadOnly(true);
  spBtnPodrSel = new QPushButton(QStringLiteral("..."), this);
  spBtnPodrSel->setEnabled(false);
  podr->addWidget(chBxPrmName);
  podr->addWidget(edPodrDescr, 1);
  podr->addWidget(spBtnPodrSel);
  layout->addLayout(podr);

  auto* filter = new QHBoxLayout();
  edFilter = new QLineEdit(this);
  cmbBxMdEdctnTp = new QComboBox(this);
  cmbBxMdEdctnTp->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; color: green; }"));
  chBxDoctReq = new QCheckBox(QStringLiteral("ФИО специалиста обязательно"), this);
  spBtnExtUnCheckAll = new QPushButton(ImageIcon(QStringLiteral("UNCHECKALL")), QString(), this);
  spBtnExtUnCheckAll->setToolTip(QStringLiteral("Снять выбор"));
  auto* lblFilter = new QLabel(QStringLiteral("Фильтр:"), this);
  lblFilter->setBuddy(edFilter);
  filter->addWidget(lblFilter);
  filter->addWidget(edFilter, 1);
  filter->addWidget(new QLabel(QStringLiteral("Медицинское образование:"), this));
  filter->addWidget(cmbBxMdEdctnTp);
  filter->addWidget(chBxDoctReq);
  filter->addWidget(spBtnExtUnCheckAll);
  layout->addLayout(filter);

  auto* grpAll = new QGroupBox(QStringLiteral("Медицинский персонал"), this);
  auto* allLayout = new QVBoxLayout(grpAll);
  lstVwMdPrsSet = NewListView(grpAll, FShownModel, QStringLiteral("lstVwMdPrsSet"));
  lstVwMdPrsSet->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* actOne = new QAction(QStringLiteral("Выбор одного специалиста"), lstVwMdPrsSet);
  lstVwMdPrsSet->addAction(actOne);
  allLayout->addWidget(lstVwMdPrsSet);
  layout->addWidget(grpAll, 3);

  auto* grpSel = new QGroupBox(QStringLiteral("Список выбранных"), this);
  auto* selLayout = new QVBoxLayout(grpSel);
  lstVwMdPrsSetSelected = NewListView(grpSel, FSelectedModel, QStringLiteral("lstVwMdPrsSetSelected"));
  lstVwMdPrsSetSelected->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* actMain = new QAction(QStringLiteral("Выбрать ведущего"), lstVwMdPrsSetSelected);
  lstVwMdPrsSetSelected->addAction(actMain);
  btnSetDoctSpcMain = new QPushButton(ImageIcon(QStringLiteral("SELECT")), QStringLiteral("Выбрать ведущего"), grpSel);
  btnSetDoctSpcMain->setEnabled(false);
  selLayout->addWidget(lstVwMdPrsSetSelected);
  selLayout->addWidget(btnSetDoctSpcMain, 0, Qt::AlignLeft);
  layout->addWidget(grpSel, 2);

  auto* buttons = new QHBoxLayout();
  lblRecCnt = new QLabel(this);
  lblRecCnt->setMinimumWidth(ScaleValue(80));  // "Зап: %d" stays readable beside the buttons
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  buttons->addWidget(lblRecCnt);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  layout->addLayout(buttons);

  connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(cmbBxMdEdctnTp, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
  connect(chBxDoctReq, &QCheckBox::toggled, this, [this](bool on) {
    FIsDoctReq = on;
    ApplyFilter();
  });
  // Bound to clicked and not to toggled, so that setChecked in showEvent does not run the handler;
  // showEvent calls it itself.
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { RunClick([this] { chBxPrmNameClick(); }); });
  connect(spBtnPodrSel, &QPushButton::clicked, this, [this] { RunClick([this] { spBtnPodrSelClick(); }); });
  connect(spBtnExtUnCheckAll, &QPushButton::clicked, this, [this] { actUnCheckAll(); });
  connect(actOne, &QAction::triggered, this, [this] { RunClick([this] { actSelMedPersSetOne(); }); });
  connect(lstVwMdPrsSet, &QTableView::doubleClicked, this, [this] { RunClick([this] { actSelMedPersSetOne(); }); });
  connect(actMain, &QAction::triggered, this, [this] { actSetDoctSpcMain(); });
  connect(btnSetDoctSpcMain, &QPushButton::clicked, this, [this] { actSetDoctSpcMain(); });
  connect(lstVwMdPrsSetSelected, &QTableView::doubleClicked, this, [this] { actSetDoctSpcMain(); });
  connect(lstVwMdPrsSetSelected, &QTableView::clicked, this, [this] { SyncCandidateRow(); });
  // Setting a model gives the view a new selection model, so this connection has to come after
  // NewListView has set it.
  connect(lstVwMdPrsSetSelected->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { btnSetDoctSpcMain->setEnabled(lstVwMdPrsSetSelected->currentIndex().isValid()); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { actCancelExecute(); });
  connect(btnHelp, &QPushButton::clicked, this, [] { AppHelpContext(cHelpContext); });
}

void TfrmMedPersSetExt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Without a set there is nothing to load, and the handlers below would go through a null FSet.
  if (!FSet) return;
  if (!FAppProcObj) FAppProcObj = new TAppProcObj(DtMdObj);
  setWindowTitle(QStringLiteral("Набор медицинского персонала (рабочая дата: %1)")
                     .arg(gPrivVar->DtWork.toString(QStringLiteral("dd.MM.yyyy"))));
  // The filter is remembered before chBxPrmNameClick, which overwrites the one in the set with
  // "-1" when the box is not ticked.
  FPodrFilter = FSet->PodrFilter();
  chBxPrmName->setChecked(!FPodrFilter.isEmpty() && FPodrFilter != QLatin1String("-1"));
  chBxPrmNameClick();
  FillEdctnTpList();
  // chBxPrmNameClick has already loaded once, but before the education list was filled. This
  // second pass applies the education kind that FillEdctnTpList chose with signals blocked.
  if (!ReloadCandidates()) return;
  if (!VarIsClear(FSet->SetId()) && !FShown.empty()) {
    lstVwMdPrsSet->setFocus();
    lstVwMdPrsSet->setCurrentIndex(FShownModel->index(0, 0));
  }
  {
    // The list is already filtered by FIsDoctReq, so the box is only brought into line with it,
    // without another ApplyFilter.
    const QSignalBlocker block(chBxDoctReq);
    chBxDoctReq->setChecked(FIsDoctReq);
  }
  edFilter->setFocus();
  ScaleColumns();
}

void TfrmMedPersSetExt::FillEdctnTpList() {
  // While the box is being filled its signals would run ApplyFilter, which stores the current line
  // in gPrivVar and so would overwrite the remembered kind before it is selected below.
  const QSignalBlocker block(cmbBxMdEdctnTp);
  CmbBxFreeObjects(cmbBxMdEdctnTp);
  FEdctnNames.clear();
  TStringList items;
  const bool filled = FAppProcObj->FillMdEdctnTpLst(false, items);
  CmbBxAddItem(cmbBxMdEdctnTp, QString(), new TObjVar(-1));
  for (int i = 0; i < items.Count(); ++i) {
    FEdctnNames.insert(VarToIntDef(ObjectValue(items.Objects(i)), -1), items.Strings(i));
    // The objects move on from the local list into the combo box, where CmbBxFreeObjects frees
    // them at the next fill or in the destructor.
    CmbBxAddItem(cmbBxMdEdctnTp, items.Strings(i), items.Objects(i));
  }
  if (filled) SelectCmbBxItem(cmbBxMdEdctnTp, gPrivVar->MdEdctnTpId);
}

// Empties both lists before loading, since they hold bare pointers to the set's specialists and
// must not be drawn while these are renewed. If loading fails, the error is shown, both lists stay
// empty and the result is false.
bool TfrmMedPersSetExt::ReloadCandidates() {
  FShown.clear();
  FSelected.clear();
  FShownModel->Reset();
  FSelectedModel->Reset();
  if (!FSet->LoadDoctSpecs()) {
    ShowErrorMsg(FSet->LastError());
    return false;
  }
  ApplyFilter();
  RebuildSelection();
  return true;
}

void TfrmMedPersSetExt::ScaleColumns() {
  // One width per column; the candidates have four columns and use the first four, the fifth is
  // for the lead mark.
  const int widths[] = {260, 110, 250, 230, 70};
  for (QTableView* v : {lstVwMdPrsSet, lstVwMdPrsSetSelected})
    for (int c = 0; c < v->model()->columnCount(); ++c) v->setColumnWidth(c, ScaleValue(widths[c]));
}

// Narrows only the candidates. It leaves Selected alone, so a ticked specialist who no longer
// passes stays in the selection list.
void TfrmMedPersSetExt::ApplyFilter() {
  if (!FSet) return;
  FFilterWords.clear();
  SplitWords(edFilter->text(), FFilterWords);
  const int edctn = GetCmbBxItemId(cmbBxMdEdctnTp);
  // Before the first fill the box has no lines, and storing its id then would lose the kind
  // remembered from an earlier opening.
  if (cmbBxMdEdctnTp->count() > 0) gPrivVar->MdEdctnTpId = edctn;
  // A specialist stands once when any of the words is found in one of its
  // texts (every one without words).
  FShown.clear();
  for (TDoctSpec* s : FSet->DoctSpecs()) {
    // With kind 2 chosen, a specialist of kind 1 and one without a kind (-1) are both skipped; -1
    // as the choice lets everyone through.
    if (edctn != -1 && EdctnKind(*s) != edctn) continue;
    if (FIsDoctReq && VarIsClear(s->DoctId)) continue;
    const bool matches = FFilterWords.isEmpty() || std::any_of(FFilterWords.cbegin(), FFilterWords.cend(),
                                                               [s](const QString& w) { return WordMatches(*s, w); });
    if (matches) FShown.push_back(s);
  }
  FShownModel->Reset();
  lblRecCnt->setText(QStringLiteral("Зап: %1").arg(FShown.size()));
}

// Walks all specialists of the set and not just FShown, so the selection does not depend on the
// filter. The reset drops the current row without a currentChanged signal, therefore the button is
// disabled by hand.
void TfrmMedPersSetExt::RebuildSelection() {
  FSelected.clear();
  for (TDoctSpec* s : FSet->DoctSpecs())
    if (s->Selected) FSelected.push_back(s);
  FSelectedModel->Reset();
  btnSetDoctSpcMain->setEnabled(false);
}

void TfrmMedPersSetExt::ToggleDoctSpec(int shownRow) {
  if (shownRow < 0 || shownRow >= int(FShown.size())) return;
  TDoctSpec* s = FShown[shownRow];
  s->Selected = !s->Selected;
  // An unticked specialist loses the lead mark too, or would bring it back when ticked again.
  if (!s->Selected) s->DoctSpcMain = false;
  RebuildSelection();
  // The lead is searched for in FSelected, so RebuildSelection has to come first. With -1, when
  // nobody ticked is of kind 1 or 2, the marks stay as they are.
  const int main = GetMainCandidateIdx();
  if (main >= 0) SetMain(FSelected[main]);
  const QModelIndex left = FShownModel->index(shownRow, 0);
  emit FShownModel->dataChanged(left, FShownModel->index(shownRow, 3));
}

// Returns an index into FSelected: first a marked lead of kind 1, then the first of kind 1, then
// the first of kind 2, else -1. For kinds 2, 1, 1 with the last one marked it gives 2; with no
// mark, or with the mark on the first, it gives 1.
int TfrmMedPersSetExt::GetMainCandidateIdx() const {
  for (int i = 0; i < int(FSelected.size()); ++i)
    if (EdctnKind(*FSelected[i]) == 1 && FSelected[i]->DoctSpcMain) return i;
  for (int kind : {1, 2})
    for (int i = 0; i < int(FSelected.size()); ++i)
      if (EdctnKind(*FSelected[i]) == kind) return i;
  return -1;
}

// Sets the mark by comparing pointers, which leaves exactly one lead in the selection. The callers
// pass an entry of FSelected, so the list is not empty and the last row below is valid.
void TfrmMedPersSetExt::SetMain(TDoctSpec* spec) {
  for (TDoctSpec* s : FSelected) s->DoctSpcMain = s == spec;
  emit FSelectedModel->dataChanged(FSelectedModel->index(0, 0),
                                   FSelectedModel->index(int(FSelected.size()) - 1, 4));
}

// By hand a specialist of any education kind can be made lead. The next tick applies the order of
// GetMainCandidateIdx again, which keeps a marked lead of kind 1.
void TfrmMedPersSetExt::actSetDoctSpcMain() {
  const int row = lstVwMdPrsSetSelected->currentIndex().row();
  if (row >= 0 && row < int(FSelected.size())) SetMain(FSelected[row]);
}

// Moves the candidate list to the specialist clicked in the selection; if the filter hides him,
// the current row there stays.
void TfrmMedPersSetExt::SyncCandidateRow() {
  const int row = lstVwMdPrsSetSelected->currentIndex().row();
  if (row < 0 || row >= int(FSelected.size())) return;
  for (int i = 0; i < int(FShown.size()); ++i)
    if (VarToIntDef(FShown[i]->DoctSpcId, -1) == VarToIntDef(FSelected[row]->DoctSpcId, -2)) {
      lstVwMdPrsSet->setCurrentIndex(FShownModel->index(i, 0));
      lstVwMdPrsSet->scrollTo(FShownModel->index(i, 0));
      return;
    }
}

void TfrmMedPersSetExt::actSelMedPersSetOne() {
  if (FShown.empty()) return;
  // The row is read before actUnCheckAll, whose Reset clears the current row. With no current row,
  // -1 becomes 0 and the first candidate is taken.
  const int row = std::max(0, lstVwMdPrsSet->currentIndex().row());
  actUnCheckAll();
  // After the clearing this flip can only tick, and being the only one ticked, a specialist of
  // kind 1 or 2 also becomes the lead.
  ToggleDoctSpec(row);
  actOkExecute();
}

// Clears the whole set, including specialists the filter hides. The candidates are reset as well,
// since their ticks and colours come from the same flags.
void TfrmMedPersSetExt::actUnCheckAll() {
  if (!FSet) return;
  for (TDoctSpec* s : FSet->DoctSpecs()) s->Selected = s->DoctSpcMain = false;
  RebuildSelection();
  FShownModel->Reset();
}

// Closes only when every step has worked; a false result or an exception leaves the dialog open
// with its ticks.
void TfrmMedPersSetExt::actOkExecute() {
  if (!FSet->FindOrInsert()) return;  // it has shown why
  QVariant code;
  // The set's id is read only after FindOrInsert has succeeded, as the department code is looked
  // up for that stored set.
  if (!FSet->GetSinglePodrCd(FSet->SetId(), code)) throw Exception(FSet->LastError());
  if (!VarIsClear(code)) FSet->SetSinglePodrCd(code);
  SetModalResult(QDialog::Accepted);
}

void TfrmMedPersSetExt::actCancelExecute() { reject(); }

void TfrmMedPersSetExt::ShowPodrDescr() {
  QString descr;
  FAppProcObj->GetFilterPrmDescr(24, FSet->PodrFilter(), descr);
  edPodrDescr->setText(descr);
}

void TfrmMedPersSetExt::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  // FPodrFilter keeps the choice while the box is off: with "7" chosen, unticking gives the set
  // "-1" and ticking again gives it "7". The filter is set first because the description and the
  // reload both read it from the set.
  FSet->SetPodrFilter(on ? FPodrFilter : QStringLiteral("-1"));
  if (on)
    ShowPodrDescr();
  else
    edPodrDescr->clear();
  spBtnPodrSel->setEnabled(on);
  ReloadCandidates();
}

void TfrmMedPersSetExt::spBtnPodrSelClick() {
  // Declared before the dialog and so destroyed after it, as the dialog is handed a pointer to
  // this list.
  TStringList items(true);
  FAppProcObj->FillPodrLst(FSet->LpuId(), false, items);
  std::unique_ptr<TfrmRepPrmCheckLst> dlg(TFormBase::CreateObj<TfrmRepPrmCheckLst>(nullptr, DtMdObj));
  dlg->SetItems(&items);
  dlg->SetIdSet(FSet->PodrFilter());
  dlg->SetValueName(QStringLiteral("Подразделение"));
  dlg->SetIsRequired(true);
  dlg->SetIsAllExplicit(true);
  dlg->SetShowCloseAfterExecute(false);
  // Cancel leaves both the remembered filter and the one in the set unchanged, and nothing is
  // reloaded.
  if (dlg->exec() != QDialog::Accepted) return;
  FPodrFilter = dlg->IdSet;
  FSet->SetPodrFilter(FPodrFilter);
  ShowPodrDescr();
  ReloadCandidates();
}

// Runs the dialog directly on the caller's set. False means either that the user cancelled or that
// an exception was caught here and shown.
bool SelectMedPersSet(TDtMdObj* dtMdObj, TMedPersSet& set) {
  try {
    std::unique_ptr<TfrmMedPersSetExt> form(TFormBase::CreateObj<TfrmMedPersSetExt>(nullptr, dtMdObj));
    frmMedPersSetExt = form.get();
    // Declared after the form and so run before it is destroyed, also on an exception: the global
    // pointer never refers to a deleted window.
    const auto forget = qScopeGuard([] { frmMedPersSetExt = nullptr; });
    form->SetMedPersSet(&set);
    return form->exec() == QDialog::Accepted;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}
