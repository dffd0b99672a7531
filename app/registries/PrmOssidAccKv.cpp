/*
 * Collects the region, the range of year.months and the ticked accounts for a register over
 * several periods. The caller's values wait in fields until the dialog is shown, when they move
 * into the edits. The user then loads the account list with the button, which queries the data
 * module with the edits as they stand, and OK copies the edits and the ticked ids back into the
 * fields. A year.month is a number such as 2024.03, while the data module gets it as the period id
 * 202403.
 */
#include "PrmOssidAccKv.h"

#include "AppType.h"
#include "CheckListBox.h"
#include "ConvText.h"
#include "DMReestr.h"
#include "DTools2Date.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The year.month of the edit; a text that is no number raises.
double YearMonthOf(const QLineEdit* edit) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  if (!ok) throw EConvertError(NotFloatMsg(edit->text()));
  return v;
}

// Two fixed decimals keep the zero of October: 2024.1 is shown as "2024.10", which fits the mask
// of the edits.
QString YearMonthText(double ym) { return QString::number(ym, 'f', 2); }

}  // namespace

TfrmPrmOssidAccKv::TfrmPrmOssidAccKv(QWidget* owner) : TFormBase(owner) {
  setWindowTitle(QStringLiteral("Параметры вывода реестра за квартал"));
  SetPosition(TFormPosition::poScreenCenter);
  edRgnCd = new QLineEdit(this);
  edRgnCd->setObjectName(QStringLiteral("edRgnCd"));
  const auto yearMonthRow = [this](QLineEdit*& edit, const char* name, QToolButton*& up, QToolButton*& down) {
    edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setInputMask(QStringLiteral("0000.00;_"));
    edit->setMaxLength(7);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    // The lambdas below keep a copy of the pointer, because the parameter is a reference that ends
    // with this call.
    QLineEdit* e = edit;
    connect(up, &QToolButton::clicked, this, [this, e] { RunClick([e] { StepYearMonth(e, true); }); });
    connect(down, &QToolButton::clicked, this, [this, e] { RunClick([e] { StepYearMonth(e, false); }); });
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOpenEnabled(); });
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(up);
    row->addWidget(down);
    row->addStretch();
    return row;
  };
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Регион:"), edRgnCd);
  form->addRow(QStringLiteral("Год.мес нач:"), yearMonthRow(mEdYrMnBeg, "mEdYrMnBeg", upDnBegUp, upDnBegDown));
  form->addRow(QStringLiteral("Год.мес кон:"), yearMonthRow(mEdYrMnEnd, "mEdYrMnEnd", upDnEndUp, upDnEndDown));
  btnOssidAccLstOpen = new QPushButton(QStringLiteral("Открыть список счетов"), this);
  btnOssidAccLstOpen->setObjectName(QStringLiteral("btnOssidAccLstOpen"));
  connect(btnOssidAccLstOpen, &QPushButton::clicked, this, [this] { RunClick([this] { OssidAccLstOpen(); }); });
  frameChLstBoxOssidAcc = new TframeChLstBox(this);
  frameChLstBoxOssidAcc->setObjectName(QStringLiteral("frameChLstBoxOssidAcc"));
  frameChLstBoxOssidAcc->lblHead->setText(QStringLiteral("Список счетов:"));
  chBxShowColBand = new QCheckBox(QStringLiteral("Показать колонки на каждой странице"), this);
  chBxShowColBand->setObjectName(QStringLiteral("chBxShowColBand"));
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addWidget(btnOssidAccLstOpen);
  lay->addWidget(frameChLstBoxOssidAcc, 1);
  lay->addWidget(chBxShowColBand);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
  resize(480, 420);
}

TfrmPrmOssidAccKv::~TfrmPrmOssidAccKv() { FreeItems(); }

// The list owns the objects of its entries, so they are deleted here before a reload and when the
// dialog is destroyed.
void TfrmPrmOssidAccKv::FreeItems() {
  TCheckListBox* box = frameChLstBoxOssidAcc->chLstBox;
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmPrmOssidAccKv::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  setMinimumSize(size());
  // The setters only fill fields, so values set after this point do not reach the edits.
  edRgnCd->setText(FRgnCd);
  mEdYrMnBeg->setText(YearMonthText(FYrMnBeg));
  mEdYrMnEnd->setText(YearMonthText(FYrMnEnd));
  chBxShowColBand->setChecked(FShowColBand);
  UpdateOpenEnabled();
}

void TfrmPrmOssidAccKv::UpdateOpenEnabled() {
  btnOssidAccLstOpen->setEnabled(!mEdYrMnBeg->text().isEmpty() && !mEdYrMnEnd->text().isEmpty());
}

void TfrmPrmOssidAccKv::StepYearMonth(QLineEdit* edit, bool up) {
  int year = 0, month = 0;
  NumToYearMonth(YearMonthOf(edit), year, month);
  if (up) IncYearMonth(year, month);
  else DecYearMonth(year, month);
  // The parts are joined again as year + month / 100: year 2024 and month 1 give 2024.01.
  edit->setText(YearMonthText(year + month / 100.0));
}

void TfrmPrmOssidAccKv::OssidAccLstOpen() {
  if (!FDm) return;
  // The old entries go before the query runs. If a year.month is no number or the fill fails, the
  // list stays empty and OK refuses it, so accounts of an earlier range cannot be taken for the
  // new one.
  FreeItems();
  TStringList items;
  // The data module takes the end period before the start. 2024.03 * 100 may fall just below
  // 202403 in floating point, so the product is rounded; a plain cast could give the month before.
  if (!FDm->FillOssidAccLst(items, FDm->IBqryTmp(), int(std::lround(YearMonthOf(mEdYrMnEnd) * 100)),
                            int(std::lround(YearMonthOf(mEdYrMnBeg) * 100)), edRgnCd->text().trimmed()))
    return;
  TCheckListBox* box = frameChLstBoxOssidAcc->chLstBox;
  for (int i = 0; i < items.Count(); ++i) box->AddItem(items.Strings(i), items.Objects(i));
  // New entries start ticked, so OK without further clicks takes the whole list.
  box->CheckAll(true);
}

void TfrmPrmOssidAccKv::OkClick() {
  const QString ids = GetChLstBxCheckedIds(frameChLstBoxOssidAcc->chLstBox, true);
  if (ids.isEmpty()) throw Exception(QStringLiteral("Нет выбранных счетов"));
  // Both texts are converted before the first field is written. A text that is no number raises
  // here and leaves the earlier answers whole.
  const double beg = YearMonthOf(mEdYrMnBeg);
  const double end = YearMonthOf(mEdYrMnEnd);
  FAccIdSet = ids;
  FRgnCd = edRgnCd->text().trimmed();
  FYrMnBeg = beg;
  FYrMnEnd = end;
  FShowColBand = chBxShowColBand->isChecked();
  SetModalResult(QDialog::Accepted);
}
