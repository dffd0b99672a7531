/*
 * Common machinery of the dialogs that edit one child row of an oncology case. A derived
 * constructor builds its rows with AddRow and AddList and then calls FinishLayout. The first show
 * calls the derived FormShow, which moves data from the entity into the controls; the Ok button
 * calls btnOkClick, which moves it back and ends in PostEntity. Lists made by AddList are
 * remembered in FLists, because their items point to objects that the dialog has to free itself.
 */
#include "PrsSlOncPartEdt.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppScale.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UnModel.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

class TPrsSlOncPartCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  void showPopup() override {
    OncWidenDropDown(this);
    QComboBox::showPopup();
  }
};

}  // namespace

void OncWidenDropDown(QComboBox* box) {
  int w = 0;
  const QFontMetrics fm(box->font());
  for (int i = 0; i < box->count(); ++i) w = std::max(w, fm.horizontalAdvance(box->itemText(i)));
  // Multiplying before dividing keeps the precision of the integer scale: a widest text of 201
  // pixels at a scale of 5/4 gives 1005 / 4 = 251, plus 25 makes 276.
  box->view()->setMinimumWidth(w * gScaleNum / gScaleDen + 25);
}

QComboBox* NewOncList(QWidget* owner, const char* name) {
  auto* c = new TPrsSlOncPartCombo(owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

TfrmPrsSlOncPartEdt::TfrmPrsSlOncPartEdt(QWidget* owner, const char* name, const QString& title)
    : TFormBase(owner) {
  setObjectName(QLatin1String(name));
  if (!title.isEmpty()) setWindowTitle(title);
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  Grid = new QGridLayout;
  Grid->setColumnStretch(1, 1);
  lay->addLayout(Grid);
}

TfrmPrsSlOncPartEdt::~TfrmPrsSlOncPartEdt() {
  // The boxes are children of the dialog and still exist here; Qt deletes them after this body has
  // run.
  for (QComboBox* b : FLists) CmbBxFreeObjects(b);
}

QLabel* TfrmPrsSlOncPartEdt::AddRow(const QString& caption, QWidget* control, QWidget* extra) {
  auto* l = new QLabel(caption, this);
  Grid->addWidget(l, FRow, 0);
  if (extra) {
    auto* row = new QHBoxLayout;
    row->addWidget(control);
    row->addWidget(extra, 1);
    Grid->addLayout(row, FRow, 1);
  } else {
    Grid->addWidget(control, FRow, 1);
  }
  ++FRow;
  return l;
}

QComboBox* TfrmPrsSlOncPartEdt::AddList(const char* name, const QString& caption, QLabel** label, const QString& hint) {
  QComboBox* box = NewOncList(this, name);
  box->setMinimumWidth(320);
  if (!hint.isEmpty()) box->setToolTip(hint);
  FLists << box;
  QLabel* l = AddRow(caption, box);
  if (label) *label = l;
  return box;
}

void TfrmPrsSlOncPartEdt::FinishLayout(bool keepMinSize) {
  FKeepMinSize = keepMinSize;
  static_cast<QVBoxLayout*>(layout())->addStretch(1);
  layout()->addWidget(OkCancelHelpButtons(
      this, [this] { RunClick([this] { btnOkClick(); }); }, [this] { ShowHelpTopic(HelpContext(), QString()); }));
}

void TfrmPrsSlOncPartEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown) return;
  // Set before FormShow runs, so a fill that raises is not repeated at the next show.
  FShown = true;
  if (FKeepMinSize) setMinimumSize(size());
  try {
    FormShow();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPrsSlOncPartEdt::FillList(QComboBox* box, TStringList& list) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < list.Count(); ++i) CmbBxAddItem(box, list.Strings(i), list.Objects(i));
  // From here the box's items hold the objects; if the list still owned them, its destructor would
  // free them under the box.
  list.SetOwnsObjects(false);
}

int TfrmPrsSlOncPartEdt::ListId(const QComboBox* box) {
  const int i = box->currentIndex();
  // Covers both no selection (-1) and the empty item at index 0.
  if (i <= 0) return -1;
  return int(VarToIntDef(ObjectValue(CmbBxItemObject(box, i)), -1));
}

QVariant TfrmPrsSlOncPartEdt::ListVar(const QComboBox* box) {
  const int id = ListId(box);
  return id == -1 ? VarNull() : QVariant(id);
}

void TfrmPrsSlOncPartEdt::ListSelect(QComboBox* box, const QVariant& id) { SelectCmbBxItem(box, id); }

void TfrmPrsSlOncPartEdt::SetDateShown(QDateEdit* picker, bool shown, const QDate& date) {
  picker->setEnabled(shown);
  // Qt shows the special text while the date equals the minimum, and an empty text switches that
  // off, hence the single space for a blank picker.
  picker->setSpecialValueText(shown ? QString() : QStringLiteral(" "));
  picker->setDate(shown ? date : picker->minimumDate());
}

void TfrmPrsSlOncPartEdt::PostEntity(TObjModel* entity) {
  TWriteScope trans(DtMdObj->IBTrWrite());
  // A row of the same natural key is not written: its text is shown and the dialog stays.
  if (!entity->Post(nullptr) || entity->Duplicate()) throw Exception(entity->LastError());
  trans.Commit();
}
