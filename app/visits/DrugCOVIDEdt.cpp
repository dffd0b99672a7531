/*
 * Edits a record of a drug being given, held in a TDrugCOVID object that must be set before the
 * dialog is shown. Picks go into the object at once, the dose, count and single date when their
 * editor is left; OK reads those again, validates and saves. Severity, scheme and date decide
 * which drug groups are offered, and with the group they decide the preparations, so the lists are
 * filled in that order. In date mode 3 a clickable label with a list of dates replaces the date
 * box, and OK saves one record per date.
 */
#include "DrugCOVIDEdt.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMObj.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "PrsPageCtl.h"
#include "SelVisDt.h"
#include "StrList.h"
#include "UnDrugCOVID.h"
#include "UnDrugGrp.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString cDtNotSet = QStringLiteral("<Не задано>");

// Refills the box from a filler's list: the old items' objects freed, the
// new ones hung on the items (the box frees them in turn).
void LoadBox(QComboBox* box, const std::function<bool(TStringList&)>& fill) {
  CmbBxFreeObjects(box);
  TStringList items;
  fill(items);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}

// The number of a severity or scheme item, -1 for the empty one.
qint16 ItemNumber(const QComboBox* box) {
  // The item text is the number itself: "2" gives 2, while an empty or non-numeric text gives -1,
  // the mark for "not set" that SvrtSchSet tests.
  return static_cast<qint16>(StrToInt(box->currentText().trimmed()).value_or(-1));
}

// Today's date stands in when gPrivVar does not exist. The period offered in the date selection
// starts and ends on this day.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

}  // namespace

TfrmDrugCOVIDEdt::TfrmDrugCOVIDEdt(QWidget* owner)
    : TFormBase(owner), FDtBeg(WorkDate()), FDtEnd(WorkDate()) {
  setObjectName(QStringLiteral("frmDrugCOVIDEdt"));
  setWindowTitle(QStringLiteral("Сведения о лекарственном препарате"));
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(560, 300);
  setMinimumSize(560, 300);
}

TfrmDrugCOVIDEdt::~TfrmDrugCOVIDEdt() {
  // The item objects are released while the boxes still exist; the boxes are child widgets and go
  // later, in the base destructor.
  for (QComboBox* box : {cmbBxDrgGrp, cmbBxMdPrep, cmbBxSize, cmbBxMthInj}) CmbBxFreeObjects(box);
  delete FAppProcObj;
}

void TfrmDrugCOVIDEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  const auto combo = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    return box;
  };
  const auto label = [this](const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, this);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
  };
  cmbBxDgrSvrt = combo("cmbBxDgrSvrt");
  cmbBxSch = combo("cmbBxSch");
  cmbBxDrgGrp = combo("cmbBxDrgGrp");
  cmbBxMdPrep = combo("cmbBxMdPrep");
  cmbBxSize = combo("cmbBxSize");
  cmbBxMthInj = combo("cmbBxMthInj");
  edDose = new QLineEdit(this);
  edDose->setObjectName(QStringLiteral("edDose"));
  // Limits the characters, not the form of the number: "1.2.3" passes, so TakeDoseAndCount still
  // has to parse the text.
  edDose->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edDose));
  edCntInj = new QLineEdit(this);
  edCntInj->setObjectName(QStringLiteral("edCntInj"));
  edCntInj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edCntInj));
  dtTmPckPrsCsDtInj = NewDateEdit(this, "dtTmPckPrsCsDtInj");
  lblPrsCsCOVIDDtSet = label(cDtNotSet, "lblPrsCsCOVIDDtSet");
  lblPrsCsCOVIDDtSet->setTextFormat(Qt::PlainText);
  lblPrsCsCOVIDDtSet->setWordWrap(true);
  lblPrsCsCOVIDDtSet->setCursor(Qt::PointingHandCursor);
  lblPrsCsCOVIDDtSet->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  // QLabel has no clicked signal, so the click is caught in eventFilter.
  lblPrsCsCOVIDDtSet->installEventFilter(this);
  lblDtInj = label(QStringLiteral("Дата введения:"));
  lblMdPrep = label(QStringLiteral("Препарат:"), "lblMdPrep");
  lblDose = label(QStringLiteral("Доза введения:"), "lblDose");
  lblSize = label(QStringLiteral("Ед. изм.:"), "lblSize");
  lblMthInj = label(QStringLiteral("Метод введения:"), "lblMthInj");
  lblCntInj = label(QStringLiteral("Количество введений:"), "lblCntInj");

  grid->addWidget(lblDtInj, 0, 0);
  grid->addWidget(dtTmPckPrsCsDtInj, 0, 1);
  // Shares its cell with the date box above; FormShow makes just one of the two visible.
  grid->addWidget(lblPrsCsCOVIDDtSet, 0, 1, 1, 3);
  grid->addWidget(label(QStringLiteral("Степень тяжести:")), 1, 0);
  grid->addWidget(cmbBxDgrSvrt, 1, 1);
  grid->addWidget(label(QStringLiteral("Схема:")), 1, 2);
  grid->addWidget(cmbBxSch, 1, 3);
  grid->addWidget(label(QStringLiteral("Группа препаратов:")), 2, 0);
  grid->addWidget(cmbBxDrgGrp, 2, 1, 1, 3);
  grid->addWidget(lblMdPrep, 3, 0);
  grid->addWidget(cmbBxMdPrep, 3, 1, 1, 3);
  grid->addWidget(lblDose, 4, 0);
  grid->addWidget(edDose, 4, 1);
  grid->addWidget(lblSize, 4, 2);
  grid->addWidget(cmbBxSize, 4, 3);
  grid->addWidget(lblMthInj, 5, 0);
  grid->addWidget(cmbBxMthInj, 5, 1, 1, 3);
  grid->addWidget(lblCntInj, 6, 0);
  grid->addWidget(edCntInj, 6, 1);
  grid->setColumnStretch(3, 1);
  lay->addLayout(grid);
  lay->addStretch(1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));

  for (QComboBox* box : {cmbBxDrgGrp, cmbBxMdPrep, cmbBxSize, cmbBxMthInj}) ComboBoxWidenOnOpen(box, 25);
  // Handlers hang on activated, which a selection made by code does not emit. The fill methods can
  // therefore reselect the row's values without starting the handlers, and SelectRowValues has to
  // call the group's handler itself.
  const auto onPick = [this](QComboBox* box, void (TfrmDrugCOVIDEdt::*handler)()) {
    connect(box, &QComboBox::activated, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
  };
  onPick(cmbBxDgrSvrt, &TfrmDrugCOVIDEdt::cmbBxDgrSvrtChange);
  onPick(cmbBxSch, &TfrmDrugCOVIDEdt::cmbBxSchChange);
  onPick(cmbBxDrgGrp, &TfrmDrugCOVIDEdt::cmbBxDrgGrpChange);
  onPick(cmbBxMdPrep, &TfrmDrugCOVIDEdt::cmbBxMdPrepChange);
  onPick(cmbBxSize, &TfrmDrugCOVIDEdt::cmbBxSizeChange);
  onPick(cmbBxMthInj, &TfrmDrugCOVIDEdt::cmbBxMthInjChange);
  connect(dtTmPckPrsCsDtInj, &QDateEdit::editingFinished, this, [this] { RunClick([this] { dtTmPckPrsCsDtInjExit(); }); });
  connect(edDose, &QLineEdit::editingFinished, this, [this] { RunClick([this] { edDoseExit(); }); });
  connect(edCntInj, &QLineEdit::editingFinished, this, [this] { RunClick([this] { edCntInjExit(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmDrugCOVIDEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblPrsCsCOVIDDtSet && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RunClick([this] { lblPrsCsCOVIDDtSetClick(); });
    // The click is used up here; other events go on to the base class.
    return true;
  }
  return TFormBase::eventFilter(watched, event);
}

// Loads the row before the window appears. FormShow sets FShown, so the showEvent that follows
// does not load it a second time; a dialog opened by a plain show() is loaded there instead.
int TfrmDrugCOVIDEdt::ShowModal() {
  FormShow();
  return exec();
}

void TfrmDrugCOVIDEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FShown) FormShow();
}

void TfrmDrugCOVIDEdt::FormShow() {
  FShown = true;
  if (!FDrugCOVID) return;
  // Created at the first load and kept for later ones, until the destructor.
  if (!FAppProcObj) FAppProcObj = new TAppProcObj(DtMdObj);
  for (QComboBox* box : {cmbBxDgrSvrt, cmbBxSch, cmbBxDrgGrp, cmbBxMdPrep, cmbBxSize, cmbBxMthInj}) SetReqColors(box);
  LoadBox(cmbBxDgrSvrt, [](TStringList& l) { return TDrugCOVID::FillDgrSvrtLst(true, l); });
  LoadBox(cmbBxSch, [](TStringList& l) { return TDrugCOVID::FillSchLst(true, l); });
  // The lists come before the selection, which needs items to choose from.
  FillRefLists();
  SelectRowValues();
  edDose->setText(QString::number(FDrugCOVID->Dose(), 'f', 2));
  edCntInj->setText(QString::number(FDrugCOVID->CntInj()));
  // Only mode 3 works with a list of dates; in other modes the single date of the row is shown.
  const bool oneDate = FDtInjMode != 3;
  lblPrsCsCOVIDDtSet->setVisible(!oneDate);
  dtTmPckPrsCsDtInj->setVisible(oneDate);
  if (oneDate) dtTmPckPrsCsDtInj->setDate(FDrugCOVID->DtInj());
  else lblPrsCsCOVIDDtSet->setText(FDtLst.isEmpty() ? cDtNotSet : FDtLst.join(QStringLiteral(", ")));
  ShowMnnControls();
}

// The value -1 means not set. The group list depends on both codes, so it is not filled until both
// are known.
bool TfrmDrugCOVIDEdt::SvrtSchSet() const { return FDrugCOVID->DgrSvrtCd() != -1 && FDrugCOVID->SchCd() != -1; }

void TfrmDrugCOVIDEdt::FillRefLists() {
  const QDate dt = FDrugCOVID->DtInj();
  if (SvrtSchSet()) FillDrgGrpLst();
  // Preparations need the group as well, so they wait for a third value.
  if (SvrtSchSet() && FDrugCOVID->DrgGrpId() != -1) FillMdPrepLst();
  LoadBox(cmbBxSize, [this, dt](TStringList& l) { return FAppProcObj->FillSizeQttyLst(true, dt, l); });
  LoadBox(cmbBxMthInj, [this, dt](TStringList& l) { return FAppProcObj->FillMthInjLst(true, dt, l); });
}

void TfrmDrugCOVIDEdt::FillDrgGrpLst() {
  TDrugCOVID* row = FDrugCOVID;
  LoadBox(cmbBxDrgGrp, [this, row](TStringList& l) {
    return FAppProcObj->FillDrugGrpLst(row->DgrSvrtCd(), row->SchCd(), row->DtInj(), true, l);
  });
  // The refill loses the selection, so the row's group is picked again, without running
  // cmbBxDrgGrpChange.
  SelectCmbBxItem(cmbBxDrgGrp, row->DrgGrpId());
}

void TfrmDrugCOVIDEdt::FillMdPrepLst() {
  TDrugCOVID* row = FDrugCOVID;
  LoadBox(cmbBxMdPrep, [this, row](TStringList& l) {
    return FAppProcObj->FillMdPrepLst(row->DgrSvrtCd(), row->SchCd(), row->DtInj(), row->DrgGrpId(), true, l);
  });
  SelectCmbBxItem(cmbBxMdPrep, row->MdPrepId());
}

void TfrmDrugCOVIDEdt::SelectRowValues() {
  SelectCmbBxItem(cmbBxDgrSvrt, QString::number(FDrugCOVID->DgrSvrtCd()));
  SelectCmbBxItem(cmbBxSch, QString::number(FDrugCOVID->SchCd()));
  SelectCmbBxItem(cmbBxDrgGrp, FDrugCOVID->DrgGrpId());
  SelectCmbBxItem(cmbBxMdPrep, FDrugCOVID->MdPrepId());
  SelectCmbBxItem(cmbBxSize, FDrugCOVID->SizeId());
  SelectCmbBxItem(cmbBxMthInj, FDrugCOVID->MthInjId());
  // The selections above start no handler, so this one is called by hand: it takes MnnReq from the
  // chosen item, shows or hides the detail controls and refills the preparations when they are
  // required. Without a group it is skipped and MnnReq stays as the row has it.
  if (FDrugCOVID->DrgGrpId() != -1) cmbBxDrgGrpChange();
}

// Preparation, dose, unit, method and count are visible only when the row has MnnReq set. Hidden
// editors keep their texts, and OK still reads the dose and count from them.
void TfrmDrugCOVIDEdt::ShowMnnControls() {
  const bool mnn = FDrugCOVID && FDrugCOVID->MnnReq();
  for (QWidget* w : std::initializer_list<QWidget*>{lblMdPrep, cmbBxMdPrep, lblDose, edDose, lblSize, cmbBxSize,
                                                    lblMthInj, cmbBxMthInj, lblCntInj, edCntInj})
    w->setVisible(mnn);
}

void TfrmDrugCOVIDEdt::cmbBxDgrSvrtChange() {
  // The number goes into the row first, because SvrtSchSet and FillDrgGrpLst read the row and not
  // the box. Picking severity 2 while the scheme is -1 leaves the group list alone; picking scheme
  // 1 next fills it for 2 and 1.
  FDrugCOVID->SetDgrSvrtCd(ItemNumber(cmbBxDgrSvrt));
  if (SvrtSchSet()) FillDrgGrpLst();
}

void TfrmDrugCOVIDEdt::cmbBxSchChange() {
  FDrugCOVID->SetSchCd(ItemNumber(cmbBxSch));
  if (SvrtSchSet()) FillDrgGrpLst();
}

void TfrmDrugCOVIDEdt::cmbBxDrgGrpChange() {
  const int i = cmbBxDrgGrp->currentIndex();
  if (i < 0) return;
  // An item with no TDrugGrp behind it gives null: the group becomes -1 and MnnReq false, so the
  // detail controls disappear.
  const auto* grp = dynamic_cast<const TDrugGrp*>(CmbBxItemObject(cmbBxDrgGrp, i));
  FDrugCOVID->SetDrgGrpId(grp ? grp->Id() : -1);
  FDrugCOVID->SetMnnReq(grp && grp->MnnReq());
  ShowMnnControls();
  // Tests the MnnReq just set; for a group without it the preparation list is hidden and is not
  // refilled.
  if (FDrugCOVID->MnnReq() && SvrtSchSet() && FDrugCOVID->DrgGrpId() != -1) FillMdPrepLst();
}

void TfrmDrugCOVIDEdt::cmbBxMdPrepChange() { FDrugCOVID->SetMdPrepId(GetCmbBxItemId(cmbBxMdPrep)); }

void TfrmDrugCOVIDEdt::cmbBxSizeChange() { FDrugCOVID->SetSizeId(GetCmbBxItemId(cmbBxSize)); }

void TfrmDrugCOVIDEdt::cmbBxMthInjChange() { FDrugCOVID->SetMthInjId(GetCmbBxItemId(cmbBxMthInj)); }

void TfrmDrugCOVIDEdt::dtTmPckPrsCsDtInjExit() {
  FDrugCOVID->SetDtInj(dtTmPckPrsCsDtInj->date());
  // The groups on offer depend on the date too.
  if (SvrtSchSet()) FillDrgGrpLst();
}

void TfrmDrugCOVIDEdt::edDoseExit() {
  // A text that is no number leaves the row's dose as it was; the message comes at OK, from
  // TakeDoseAndCount.
  if (const auto v = StrToFloat(edDose->text().trimmed())) FDrugCOVID->SetDose(*v);
}

void TfrmDrugCOVIDEdt::edCntInjExit() {
  if (const auto v = StrToInt(edCntInj->text().trimmed())) FDrugCOVID->SetCntInj(*v);
}

// Parses both texts before storing either, so a bad count leaves the dose untouched too. An empty
// text counts as zero: an empty dose with the count "3" stores 0 and 3, while the dose "1.2.3"
// throws.
void TfrmDrugCOVIDEdt::TakeDoseAndCount() {
  const QString dose = edDose->text().trimmed();
  const auto doseValue = dose.isEmpty() ? std::optional<double>(0) : StrToFloat(dose);
  if (!doseValue)
    throw Exception(QStringLiteral("Значение '%1' поля 'Доза введения' не является числом").arg(dose));
  const QString cnt = edCntInj->text().trimmed();
  const auto cntValue = cnt.isEmpty() ? std::optional<int>(0) : StrToInt(cnt);
  if (!cntValue)
    throw Exception(QStringLiteral("Значение '%1' поля 'Количество введений' не является целым числом").arg(cnt));
  FDrugCOVID->SetDose(*doseValue);
  FDrugCOVID->SetCntInj(*cntValue);
}

void TfrmDrugCOVIDEdt::lblPrsCsCOVIDDtSetClick() {
  std::unique_ptr<TfrmSelVisDt> dlg(TFormBase::Create<TfrmSelVisDt>(nullptr));
  dlg->FirstLastOneDay = FFirstLastOneDay;
  dlg->DtBeg = FDtBeg;
  dlg->DtEnd = FDtEnd;
  dlg->SetFactDates(FDtLst);
  // The dates are read back after acceptance only, so leaving the selection by Cancel keeps the
  // former list and label.
  if (dlg->ShowModal() != QDialog::Accepted) return;
  FDtLst = dlg->FactDates();
  lblPrsCsCOVIDDtSet->setText(FDtLst.isEmpty() ? cDtNotSet : FDtLst.join(QStringLiteral(", ")));
  if (FDtLst.isEmpty()) return;
  // The row takes the first date so that the groups are listed as of that day; SaveDates sets the
  // date anew for each record.
  if (const auto first = StrToDate(FDtLst.first())) FDrugCOVID->SetDtInj(*first);
  if (SvrtSchSet()) FillDrgGrpLst();
}

bool TfrmDrugCOVIDEdt::SaveDates() {
  // Every chosen date or none: one transaction over all of them (a caller's
  // active one is used and left to the caller; an own one is rolled back
  // when a date fails).
  TWriteScope trans(DtMdObj->IBTrWrite());
  for (const QString& text : FDtLst) {
    const auto dt = StrToDate(text);
    if (!dt) throw Exception(QStringLiteral("Неверная дата введения: %1").arg(text));
    // One object is saved once per date. The id goes back to -1 each time, so that no date carries
    // over the id of the one before it.
    FDrugCOVID->SetId(-1);
    FDrugCOVID->SetDtInj(*dt);
    if (!FDrugCOVID->Validate() || !FDrugCOVID->Save()) {
      // The message is copied before the object is touched again. The throw then skips the commit
      // below, so the earlier dates are not kept either when the transaction is an own one.
      const QString err = FDrugCOVID->LastError();
      FDrugCOVID->SetId(-1);
      throw Exception(QStringLiteral("Дата введения %1: %2").arg(text, err));
    }
  }
  trans.Commit();
  // After several records the object stands for none of them in particular, so it is left without
  // an id.
  FDrugCOVID->SetId(-1);
  return true;
}

void TfrmDrugCOVIDEdt::actOkExecute() {
  // The date, dose and count are read from the controls again, so the saved row does not depend on
  // an editor having lost the focus.
  if (FDtInjMode != 3) FDrugCOVID->SetDtInj(dtTmPckPrsCsDtInj->date());
  TakeDoseAndCount();
  // Stands before the split by mode, so a group is required for a single date and for a list
  // alike.
  if (FDrugCOVID->DrgGrpId() == -1) throw Exception(QStringLiteral("Не выбрана группа препарата!"));
  if (FDtInjMode == 3) {
    if (FDtLst.isEmpty()) throw Exception(QStringLiteral("Не выбраны даты введения препарата!"));
    // Each date is validated inside SaveDates, so this branch returns without reaching the
    // Validate below.
    if (SaveDates()) SetModalResult(QDialog::Accepted);
    return;
  }
  if (!FDrugCOVID->Validate()) throw Exception(FDrugCOVID->LastError());
  // A failed validation throws its message, while a Save that returns false just leaves the dialog
  // open with the values entered.
  if (FDrugCOVID->Save()) SetModalResult(QDialog::Accepted);
}
