/*
 * Edits one price of a service: the price object is loaded through the services module at the
 * first show, copied into the widgets, and filled back from them on "Ok". Each list item carries
 * its code as item data, and selections are found and stored by that code, not by position or
 * text. The calculation kind decides which of the two prices can be entered; the other is blanked
 * and so reaches the price object as Null. Module, service key and mode have to be set before the
 * first show, because the loading is done there once.
 */
#include "RefUslPriceEdt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DMRefUsl.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnUslPrice.h"
#include "VarUtils.h"

namespace {
// The value an item of a filled list stands for.
QVariant UslPriceItemValue(TObject* obj) {
  if (auto* cd = dynamic_cast<TCdVar*>(obj)) return cd->Value;
  if (auto* v = dynamic_cast<TObjVar*>(obj)) return v->Value;
  // An object of neither type, or no object at all, gives Null; the item then keeps its plain
  // text, without a code in front.
  return VarNull();
}

// Items "%d, %s" (or the list's own text for the institutions), each with its value.
void UslPriceFillCombo(QComboBox* box, TStringList& list, bool ownText) {
  for (int i = 0; i < list.Count(); ++i) {
    const QVariant v = UslPriceItemValue(list.Objects(i));
    QString text = list.Strings(i);
    // The code is put before the text unless the text already starts with it: value 3 with "Name"
    // becomes "3, Name", while "3, Name" stays as it is. Null and -1 mean no code, so such items
    // get no prefix.
    if (!ownText && VarToIntDef(v, -1) != -1 && !text.isEmpty() && !text.startsWith(VarToStr(v) + ","))
      text = QStringLiteral("%1, %2").arg(VarToStr(v), text);
    box->addItem(text, v);
  }
  // The values have been copied into the combo box items by now, so the list's objects are no
  // longer needed. FillLists hands the same list to the next fill.
  StringsFreeObjects(list);
}

// Selects by item data. A value the box doesn't hold falls back to the first item, and an empty
// box gets index -1.
void UslPriceSelect(QComboBox* box, int value) {
  const int i = box->findData(value);
  box->setCurrentIndex(i >= 0 ? i : (box->count() ? 0 : -1));
}

// A dropped list as wide as its widest item plus 25 pixels.
class TUslPriceCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  void showPopup() override {
    int w = width();
    // Starting from the box's own width, the maximum only grows, so the list is at least as wide
    // as the box. Item data plays no part, only the shown text.
    for (int i = 0; i < count(); ++i) w = std::max(w, fontMetrics().horizontalAdvance(itemText(i)) + ScaleValue(25));
    view()->setMinimumWidth(w);
    QComboBox::showPopup();
  }
};
}  // namespace

TfrmRefUslPriceEdt::TfrmRefUslPriceEdt(QWidget* owner) : TFormBase(owner), FPrice(std::make_unique<TUslPrice>(nullptr)) {
  setObjectName(QStringLiteral("frmRefUslPriceEdt"));
  setWindowTitle(QStringLiteral("Стоимость услуги"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dtPckrUslPrDt = NewDateEdit(this);
  form->addRow(QStringLiteral("Дата:"), dtPckrUslPrDt);
  const auto combo = [this, form](const char* name, const QString& caption) {
    auto* c = new TUslPriceCombo(this);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(ScaleValue(300));
    form->addRow(caption, c);
    return c;
  };
  cmbBxTpp = combo("cmbBxTpp", QStringLiteral("Вид оплаты:"));
  cmbBxRgnTp = combo("cmbBxRgnTp", QStringLiteral("Вид региона:"));
  cmbBxClcr = combo("cmbBxClcr", QStringLiteral("Вид расчета:"));
  cmbBxLpu = combo("cmbBxLpu", QStringLiteral("ЛПУ:"));
  // The institution is shown but starts disabled; StoreSelections still writes its current value.
  cmbBxLpu->setEnabled(false);
  const auto price = [this, form](const QString& caption) {
    auto* e = new QLineEdit(this);
    // Both decimal separators can be typed, as OkClick turns a comma into a point. A minus sign
    // can't.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    form->addRow(caption, e);
    return e;
  };
  edUslPrPrice = price(QStringLiteral("Цена услуги:"));
  edPrsCsPrice = price(QStringLiteral("Цена курса:"));
  btnCalcCsg = new QPushButton(QStringLiteral("Рассчитать по КСГ"), this);
  form->addRow(QString(), btnCalcCsg);
  layout->addLayout(form);
  layout->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  // The buttons are created by OkCancelHelpButtons and fetched by object name, so this has to come
  // after that call.
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  connect(btnCalcCsg, &QPushButton::clicked, this, [this] { RunClick([this] { CalcCsgClick(); }); });
  // QComboBox::activated comes from a user's choice, not from setCurrentIndex, so filling the
  // lists doesn't run UpdateEnabled; showEvent calls it itself at the end. The region box is left
  // out because UpdateEnabled doesn't depend on it.
  for (QComboBox* c : {cmbBxTpp, cmbBxClcr, cmbBxLpu})
    connect(c, &QComboBox::activated, this, [this] { UpdateEnabled(); });
}

TfrmRefUslPriceEdt::~TfrmRefUslPriceEdt() = default;

QString TfrmRefUslPriceEdt::PriceText(const QVariant& price) {
  if (VarIsClear(price)) return QString();
  QString s = QString::number(price.toDouble(), 'f', 2);
  // "#.00": no zero before the point.
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  return s;
}

void TfrmRefUslPriceEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A later show must not load again, or it would overwrite what the user has entered. Without a
  // module the flag stays unset, so a show after SetDtMdRefUsl still loads.
  if (FShown || !FModule) return;
  FShown = true;
  setMinimumSize(size());
  FModule->GetUslCsgId(FUslId, FCsgId);
  FModule->LoadUslPrice(FUslId, FMode, *FPrice);
  dtPckrUslPrDt->setDate(FPrice->UslprDt());
  FillLists();
  edUslPrPrice->setText(PriceText(FPrice->UslprPrice()));
  edPrsCsPrice->setText(PriceText(FPrice->PrscsPrice()));
  // For a new price the boxes may have fallen back to their first items, so what they show is
  // copied into the price object at once.
  if (FMode == 3) StoreSelections();
  // Runs after both price texts are set, because it blanks the one that doesn't fit the selected
  // kind.
  UpdateEnabled();
}

void TfrmRefUslPriceEdt::FillLists() {
  TAppProcObj* proc = FModule->AppProcObj;
  TStringList list(false);
  proc->FillTppLst(false, list);
  UslPriceFillCombo(cmbBxTpp, list, false);
  UslPriceSelect(cmbBxTpp, FPrice->TppCd());
  // The blank item with -1 stands for no region kind. It is added before the fill, which appends,
  // so it is first and also the fallback selection.
  cmbBxRgnTp->addItem(QString(), -1);
  proc->FillRgnTpLst(false, list);
  UslPriceFillCombo(cmbBxRgnTp, list, false);
  UslPriceSelect(cmbBxRgnTp, FPrice->RgntpCd());
  proc->FillClcRTpLst(false, list);
  UslPriceFillCombo(cmbBxClcr, list, false);
  UslPriceSelect(cmbBxClcr, FPrice->ClcrCd());
  cmbBxLpu->addItem(QStringLiteral("Все ЛПУ"), 0);
  proc->FillLpuLst(false, true, gPrivVar->DtWork, list);
  UslPriceFillCombo(cmbBxLpu, list, true);
  // The price's institution stays its own even when the list leaves it out
  // (disabled, or not valid on the working date): never "Все ЛПУ" unasked.
  const int lpuId = FPrice->LpuId();
  if (lpuId > 0 && cmbBxLpu->findData(lpuId) < 0) {
    proc->FillLpuById(lpuId, list);
    // If the institution can't be read by its key either, its number serves as the text, so the
    // selection below still finds the key.
    if (list.Count() == 0) cmbBxLpu->addItem(QString::number(lpuId), lpuId);
    else UslPriceFillCombo(cmbBxLpu, list, true);
  }
  UslPriceSelect(cmbBxLpu, lpuId);
}

// A box with no current item, or an item whose value is not a number, is stored as -1.
void TfrmRefUslPriceEdt::StoreSelections() {
  FPrice->SetTppCd(VarToIntDef(cmbBxTpp->currentData(), -1));
  FPrice->SetRgntpCd(VarToIntDef(cmbBxRgnTp->currentData(), -1));
  FPrice->SetClcrCd(VarToIntDef(cmbBxClcr->currentData(), -1));
  FPrice->SetLpuId(VarToIntDef(cmbBxLpu->currentData(), -1));
}

void TfrmRefUslPriceEdt::UpdateEnabled() {
  const int kind = VarToIntDef(cmbBxClcr->currentData(), -1);
  edUslPrPrice->setEnabled(kind == 1);
  edPrsCsPrice->setEnabled(kind == 2);
  // Clearing, not just disabling, matters: OkClick reads both edits whatever their state, and an
  // empty one becomes Null.
  if (kind != 1) edUslPrPrice->clear();
  if (kind != 2) edPrsCsPrice->clear();
  // The calculation needs kind 2, a group key found for the service at show, and the payment kind
  // equal to TppCdOms.
  btnCalcCsg->setEnabled(kind == 2 && !VarIsClear(FCsgId) && gGlbVar &&
                         VarToIntDef(cmbBxTpp->currentData(), -1) == gGlbVar->TppCdOms);
}

// Asks the module for the course price on the date now in the dialog, not on the stored one. The
// edit changes only after a "yes"; the price object itself is filled later, by OkClick.
void TfrmRefUslPriceEdt::CalcCsgClick() {
  double price = 0;
  if (!FModule->GetCsgCoursePrice(FUslId, dtPckrUslPrDt->date(), price)) {
    ShowInfoMsg(QStringLiteral("Коэффициенты КСГ для определения цены не найдены!"));
    return;
  }
  const QString text = QString::number(price, 'f', 2);
  if (AskYesNo(QStringLiteral("Расчетная цена курса: %1 руб. Подставить расчетное значение?").arg(text)))
    edPrsCsPrice->setText(text);
}

void TfrmRefUslPriceEdt::OkClick() {
  // An empty edit gives Null, not 0. A comma becomes a point before the conversion, so "12,5" is
  // converted as "12.5".
  const auto number = [](const QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() ? VarNull() : QVariant(ConvFloat(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))));
  };
  FPrice->SetUslprDt(dtPckrUslPrDt->date());
  StoreSelections();
  FPrice->SetUslprPrice(number(edUslPrPrice));
  FPrice->SetPrscsPrice(number(edPrsCsPrice));
  // The price object already holds the entered values here, but the exception leaves before
  // PostUslPrice, so nothing is written.
  if (!FPrice->Validate()) throw Exception(FPrice->LastError());
  if (FModule->PostUslPrice(FMode, *FPrice)) SetModalResult(QDialog::Accepted);
}
