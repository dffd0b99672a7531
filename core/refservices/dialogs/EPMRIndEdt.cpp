/*
 * Edits one indicator and its norms in a dialog. SetEPMRInd comes first and creates the data
 * module; the first show then fills the controls and opens the norms. Changes to the controls set
 * FChanged, changes to the norms are seen through the data source, and both end in UpdateApply.
 * Saving copies the controls into the indicator and leaves the writing to the data module.
 */
#include "EPMRIndEdt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppProcList.h"
#include "DMValidate.h"
#include "StrList.h"
#include "DMEPMRIndEdt.h"
#include "DMLookup.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "EdtButtons.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnEPMRInd.h"
#include "VarUtils.h"

namespace {
// The sex column offers the two letters of its pick list.
class TPickListDelegate : public QStyledItemDelegate {
public:
  TPickListDelegate(QStringList items, QObject* parent) : QStyledItemDelegate(parent), FItems(std::move(items)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->addItems(FItems);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // A value outside the list, an empty one included, gives index -1 and shows the first item.
    box->setCurrentIndex(std::max<qsizetype>(0, FItems.indexOf(index.data(Qt::EditRole).toString())));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

private:
  QStringList FItems;
};

struct TNormColumn {
  const char* Field;
  const char* Title;
};
// The titles are UTF-8 text and need fromUtf8 when they become display labels; the field names are
// plain Latin-1.
const TNormColumn cNormColumns[] = {{"EPMRINDNM_SEX", "Пол"},         {"EPMRINDNM_AGE_BEG", "Возр нач"},
                                    {"EPMRINDNM_AGE_END", "Возр кон"}, {"EPMRINDNM_NUM_BEG", "Знач нач"},
                                    {"EPMRINDNM_NUM_END", "Знач кон"}, {"EPMRINDNM_TXT", "Текст"}};
}  // namespace

TfrmEPMRIndEdt::TfrmEPMRIndEdt(QWidget* owner) : TFormBase(owner), FNormsSource(new TDataSource()) {
  resize(548, 330);
  BuildControls();
  // Both events are needed: beginning or ending an edit changes the state, while other changes of
  // the norms arrive as data changes. Either can alter what NormsPending returns.
  FNormsSource->OnStateChange = [this](TDataSource*, TField*) { UpdateApply(); };
  FNormsSource->OnDataChange = [this](TDataSource*, TField*) { UpdateApply(); };
  // A chosen unit is checked against its reference book (not required).
  CheckSizeQtty = [](const QVariant& sizeId, QVariant& sizeNameSh, QString& errMsg) {
    // Without the validation service the unit is accepted and its short name stays as the caller
    // set it, Null in SetSize.
    if (!gDtMdValidate) return true;
    TPrmVar prm;
    if (!gDtMdValidate->ValidateSizeQttyId(sizeId, false, prm, errMsg)) return false;
    sizeNameSh = prm.SizeNameSh;
    return true;
  };
}

TfrmEPMRIndEdt::~TfrmEPMRIndEdt() {
  // The grid's model reads the data module's query: it goes first.
  delete FNormsModel;
  // The source was created without a parent, so it is deleted by hand. The data module is a child
  // of the dialog and goes later, in the base destructor.
  delete FNormsSource;
}

void TfrmEPMRIndEdt::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  actApply = tools->addAction(QStringLiteral("Применить"));
  connect(actApply, &QAction::triggered, this, [this] { ApplyClick(); });
  layout->addWidget(tools);

  auto* form = new QFormLayout();
  edName = new QLineEdit(this);
  cmbBxTp = new QComboBox(this);
  TStringList kinds(true);
  FillEPMRIndTpLst(kinds);
  // Each item carries the id of its kind as data. Reading and selecting go by this id, so the
  // order of the list may change freely.
  for (int i = 0; i < kinds.Count(); ++i) cmbBxTp->addItem(kinds.Strings(i), ObjectValue(kinds.Objects(i)).toInt());
  edSize = new QLineEdit(this);
  edSize->setReadOnly(true);
  btnSizeLookup = new QToolButton(this);
  btnSizeLookup->setText(QStringLiteral("..."));
  btnSizeClear = new QToolButton(this);
  btnSizeClear->setText(QStringLiteral("X"));
  auto* sizeRow = new QHBoxLayout();
  sizeRow->addWidget(edSize, 1);
  sizeRow->addWidget(btnSizeLookup);
  sizeRow->addWidget(btnSizeClear);
  chBxSet = new QCheckBox(QStringLiteral("Набор значений"), this);
  chBxReq = new QCheckBox(QStringLiteral("Заполнение обязательно"), this);
  form->addRow(QStringLiteral("Наименование:"), edName);
  form->addRow(QStringLiteral("Тип:"), cmbBxTp);
  form->addRow(QStringLiteral("Единица измерения:"), sizeRow);
  form->addRow(chBxSet);
  form->addRow(chBxReq);
  layout->addLayout(form);
  layout->addWidget(BuildNormsGroup(), 1);

  QDialogButtonBox* buttons = EdtButtons(this, [this] { OkClick(); }, btnOk);
  layout->addWidget(buttons);

  // The signals textEdited, activated and clicked come from the user and not from setText,
  // setCurrentIndex or setChecked. Filling the controls therefore does not mark the indicator as
  // changed.
  connect(edName, &QLineEdit::textEdited, this, [this] { SetChanged(); });
  connect(edName, &QLineEdit::editingFinished, this, [this] { if (FEPMRInd) FEPMRInd->SetName(edName->text()); });
  connect(cmbBxTp, &QComboBox::activated, this, [this] {
    if (FEPMRInd) FEPMRInd->SetIndTpId(short(cmbBxTp->currentData().toInt()));
    SetChanged();
  });
  connect(chBxSet, &QCheckBox::clicked, this, [this] { SetChanged(); });
  connect(chBxReq, &QCheckBox::clicked, this, [this] { SetChanged(); });
  connect(btnSizeLookup, &QToolButton::clicked, this, &TfrmEPMRIndEdt::SizeLookupClick);
  connect(btnSizeClear, &QToolButton::clicked, this, &TfrmEPMRIndEdt::SizeClearClick);
}

QWidget* TfrmEPMRIndEdt::BuildNormsGroup() {
  auto* group = new QGroupBox(QStringLiteral("Номинальные значения"), this);
  auto* box = new QVBoxLayout(group);
  auto* nav = new QToolBar(group);
  auto add = [nav](const QString& text, const QString& hint) {
    QAction* a = nav->addAction(text);
    a->setToolTip(hint);
    return a;
  };
  actNormInsert = add(QStringLiteral("+"), QStringLiteral("Новая запись"));
  actNormDelete = add(QStringLiteral("-"), QStringLiteral("Удалить запись"));
  actNormEdit = add(QStringLiteral("^"), QStringLiteral("Изменить запись"));
  actNormPost = add(QStringLiteral("v"), QStringLiteral("Сохранить изменения"));
  actNormCancel = add(QStringLiteral("x"), QStringLiteral("Отменить изменения"));
  connect(actNormInsert, &QAction::triggered, this, &TfrmEPMRIndEdt::NormInsertClick);
  // The commands that touch the query go through NormCommand, which ignores them while the norms
  // are closed and shows what they raise.
  connect(actNormDelete, &QAction::triggered, this, [this] { NormCommand([this] { FDtMd->qryNorms->Delete(); }); });
  connect(actNormEdit, &QAction::triggered, this, [this] { NormCommand([this] { FDtMd->qryNorms->Edit(); }); });
  connect(actNormPost, &QAction::triggered, this, [this] { NormCommand([this] { FDtMd->qryNorms->Post(); }); });
  connect(actNormCancel, &QAction::triggered, this, [this] { NormCommand([this] { FDtMd->qryNorms->Cancel(); }); });
  box->addWidget(nav);
  grdNorms = new QTableView(group);
  grdNorms->verticalHeader()->hide();
  box->addWidget(grdNorms);
  return group;
}

void TfrmEPMRIndEdt::SetEPMRInd(TEPMRInd* ind) {
  FEPMRInd = ind;
  // One data module serves the dialog for its whole life; a later call just swaps the indicator.
  // DtMdObj must be in place by the first call, as the module's constructor takes the database and
  // transactions from it.
  if (!FDtMd) FDtMd = new TDtMdEPMRIndEdt(this, DtMdObj);
  FDtMd->SetEPMRInd(ind);
}

void TfrmEPMRIndEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Filling happens once. A second show, for instance after minimizing, must not overwrite what
  // the user has typed. Without an indicator the flag stays off, so a later show can still fill
  // the dialog.
  if (FShown || !FEPMRInd) return;
  FShown = true;
  FillControls();
  OpenNorms();
  UpdateApply();
}

void TfrmEPMRIndEdt::FillControls() {
  edName->setText(FEPMRInd->Name());
  const int index = cmbBxTp->findData(int(FEPMRInd->IndTpId()));
  cmbBxTp->setCurrentIndex(index < 0 ? 0 : index);
  // A kind missing from the list gives -1 and falls back to item 0; writing the shown kind back
  // keeps the indicator equal to the combo box. This does not count as a change by the user.
  FEPMRInd->SetIndTpId(short(cmbBxTp->currentData().toInt()));
  edSize->setText(FEPMRInd->SizeNameSh());
  chBxSet->setChecked(FEPMRInd->ValueSet());
  chBxReq->setChecked(FEPMRInd->Req());
  FChanged = false;
}

void TfrmEPMRIndEdt::OpenNorms() {
  QString errMsg;
  // After a failure the grid has no model and the query is closed, so the norm commands do
  // nothing, but the indicator's own fields can still be edited and saved.
  if (!FDtMd->OpenNorms(FEPMRInd->Id(), errMsg)) {
    ShowExceptionMsg(this, nullptr, errMsg);
    return;
  }
  TIBQuery* q = FDtMd->qryNorms;
  for (const QString& hidden : {QStringLiteral("EPMRINDNM_ID"), QStringLiteral("EPMRIND_ID")})
    q->FieldByName(hidden)->SetVisible(false);
  for (const TNormColumn& c : cNormColumns) q->FieldByName(QLatin1String(c.Field))->SetDisplayLabel(QString::fromUtf8(c.Title));
  FNormsModel = new TDataSetModel(q, this);
  grdNorms->setModel(FNormsModel);
  // The column is looked up by field name, so the delegate stays on the sex column if the order of
  // the fields changes.
  grdNorms->setItemDelegateForColumn(FNormsModel->FieldColumn(QStringLiteral("EPMRINDNM_SEX")),
                                     new TPickListDelegate({QStringLiteral("Ж"), QStringLiteral("М")}, grdNorms));
  grdNorms->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FNormsSource->SetDataSet(q);
}

void TfrmEPMRIndEdt::SetChanged() {
  FChanged = true;
  UpdateApply();
}

bool TfrmEPMRIndEdt::ApplyEnabled() const {
  // An indicator with Id -1 can be applied even when nothing was typed. For a stored one there
  // must be a changed control or a norm not yet written.
  return FEPMRInd && (FEPMRInd->Id() == -1 || FChanged || (FDtMd && FDtMd->NormsPending()));
}

void TfrmEPMRIndEdt::UpdateApply() { actApply->setEnabled(ApplyEnabled()); }

void TfrmEPMRIndEdt::SetSize(const QVariant& sizeId) {
  QVariant sizeNameSh = VarNull();
  QString errMsg;
  // The check stands before any assignment: if it refuses the unit, the exception leaves the
  // indicator, the text and FChanged as they were.
  if (CheckSizeQtty && !CheckSizeQtty(sizeId, sizeNameSh, errMsg)) throw Exception(errMsg);
  FEPMRInd->SetSizeId(sizeId);
  FEPMRInd->SetSizeNameSh(VarToStr(sizeNameSh));
  edSize->setText(FEPMRInd->SizeNameSh());
  SetChanged();
}

void TfrmEPMRIndEdt::SizeLookupClick() {
  if (!FEPMRInd || !gDtMdLookup) return;
  try {
    quint16 keyIdx = 0;
    QString caption;
    TIBQuery* q = gDtMdLookup->GetSizeQttyLookupQry(keyIdx, caption);
    if (!q) return;
    QVariant value = FEPMRInd->SizeId();
    // The value goes in as the current unit, on which the lookup opens, and comes out as the
    // chosen one. Cancelling returns false and keeps the old unit.
    if (ShowLookupEh(q, value, caption, false, keyIdx)) SetSize(value);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmEPMRIndEdt::SizeClearClick() {
  if (!FEPMRInd) return;
  try {
    SetSize(VarNull());
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmEPMRIndEdt::NormInsertClick() {
  if (!FDtMd) return;
  // The false result of InsertNorm can be dropped, because the user has already been told the
  // reason there.
  NormCommand([this] { FDtMd->InsertNorm(); });
}

void TfrmEPMRIndEdt::NormCommand(const std::function<void()>& command) {
  if (!FDtMd || !FDtMd->qryNorms->Active()) return;
  try {
    command();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after an error too, since a failed command can leave the row in edit state and Apply has
  // to reflect that.
  UpdateApply();
}

void TfrmEPMRIndEdt::StoreControls() {
  // The two flags reach the indicator here and nowhere else. Name and kind are stored again
  // because a click on a toolbar button need not take the focus from the edit, so editingFinished
  // may not have come yet.
  FEPMRInd->SetName(edName->text());
  FEPMRInd->SetIndTpId(short(cmbBxTp->currentData().toInt()));
  FEPMRInd->SetValueSet(chBxSet->isChecked());
  FEPMRInd->SetReq(chBxReq->isChecked());
}

bool TfrmEPMRIndEdt::Save() {
  if (!FEPMRInd || !FDtMd) return false;
  StoreControls();
  QString errMsg;
  if (!FDtMd->Save(errMsg)) {
    ShowExceptionMsg(this, nullptr, errMsg);
    return false;
  }
  return true;
}

bool TfrmEPMRIndEdt::ApplyClick() {
  if (!Save()) return false;
  // Cleared after a successful save; a failed one leaves Apply enabled for another attempt.
  FChanged = false;
  UpdateApply();
  return true;
}

void TfrmEPMRIndEdt::OkClick() {
  // When saving fails the dialog stays open with the input intact.
  if (Save()) accept();
}
