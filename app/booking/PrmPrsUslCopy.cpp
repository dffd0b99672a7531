/*
 * Lets the user pick, for each selected booking, the dates it is to be copied to, along with a
 * start time. The opener fills the rows with AddRow, and each row carries a pointer to its
 * TPrsUsl. Making a row current loads that booking's CopyDates into the check list, and each tick
 * goes straight back into the same CopyDates through StoreChecks. A changed start time stays in
 * the row's text, so it is read through RowText, while MMBeg holds the picker's time taken at OK.
 * FFilling marks the moments when the code itself changes the list, so that such changes are not
 * stored as the user's ticks.
 */
#include "PrmPrsUslCopy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "CheckListBox.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "ButtonExt.h"
#include "UframeChLstBox.h"
#include "UnPrsUsl.h"
#include "UnTmSheet.h"

TfrmPrmPrsUslCopy::TfrmPrmPrsUslCopy(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmPrsUslCopy"));
  setWindowTitle(QStringLiteral("Множественное копирование записи на приём"));
  auto* lay = new QVBoxLayout(this);
  lstViewPrsUsl = new QTreeWidget(this);
  lstViewPrsUsl->setObjectName(QStringLiteral("lstViewPrsUsl"));
  lstViewPrsUsl->setRootIsDecorated(false);
  lstViewPrsUsl->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstViewPrsUsl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstViewPrsUsl->setHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Услуга"),
                                  QStringLiteral("Длит"), QStringLiteral("Врач"), QStringLiteral("Кол")});
  const int widths[] = {64, 50, 200, 45, 150, 40};
  for (int i = 0; i < 6; ++i) lstViewPrsUsl->setColumnWidth(i, widths[i]);
  lay->addWidget(lstViewPrsUsl);
  auto* grid = new QGridLayout;
  // Puts a caption in column 0 and its widget in column 1 of one grid row; the row number must be
  // unique, or two lines would lie on top of each other.
  auto addLine = [this, grid](int row, const QString& caption, QWidget* w) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(w, row, 1);
  };
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  QFont bold = lblPrsDescr->font();
  bold.setBold(true);
  lblPrsDescr->setFont(bold);
  lblPrsDescr->setStyleSheet(QStringLiteral("color: navy"));
  lblUslDescr = new QLabel(this);
  lblUslDescr->setObjectName(QStringLiteral("lblUslDescr"));
  lblMMCount = new QLabel(this);
  lblMMCount->setObjectName(QStringLiteral("lblMMCount"));
  lblDoctDescr = new QLabel(this);
  lblDoctDescr->setObjectName(QStringLiteral("lblDoctDescr"));
  dtTmPckUslTmBeg = new QTimeEdit(this);
  dtTmPckUslTmBeg->setObjectName(QStringLiteral("dtTmPckUslTmBeg"));
  dtTmPckUslTmBeg->setDisplayFormat(QStringLiteral("HH:mm"));
  lblDtCount = new QLabel(this);
  lblDtCount->setObjectName(QStringLiteral("lblDtCount"));
  addLine(0, QStringLiteral("Пациент:"), lblPrsDescr);
  addLine(1, QStringLiteral("Услуга:"), lblUslDescr);
  addLine(2, QStringLiteral("Длительность (мин):"), lblMMCount);
  addLine(3, QStringLiteral("Врач:"), lblDoctDescr);
  addLine(4, QStringLiteral("Время:"), dtTmPckUslTmBeg);
  addLine(5, QStringLiteral("Колич:"), lblDtCount);
  lay->addLayout(grid);
  frameChLstBox = new TframeChLstBox(this);
  frameChLstBox->setObjectName(QStringLiteral("frameChLstBox"));
  frameChLstBox->lblHead->setText(QStringLiteral("Список дат:"));
  frameChLstBox->setMinimumHeight(150);
  lay->addWidget(frameChLstBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  lay->addLayout(buttons);
  // A change of the current row, by mouse, by keyboard or by showEvent, leads to the same reload
  // of the lower half of the form.
  connect(lstViewPrsUsl, &QTreeWidget::currentItemChanged, this, [this] { lstViewPrsUslChange(); });
  // Ticks made by the user are stored at once, so moving to another row loses nothing. Ticks made
  // while lstViewPrsUslChange fills the list are skipped through FFilling.
  connect(frameChLstBox->chLstBox, &QListWidget::itemChanged, this, [this] {
    if (!FFilling) StoreChecks();
  });
  // The two "all" buttons store explicitly, so the row's count follows even if the frame changes
  // its ticks without an itemChanged signal.
  connect(frameChLstBox->spBtnCheckAll, &QToolButton::clicked, this, [this] { StoreChecks(); });
  connect(frameChLstBox->spBtnUnCheckAll, &QToolButton::clicked, this, [this] { StoreChecks(); });
  connect(dtTmPckUslTmBeg, &QTimeEdit::editingFinished, this, [this] { dtTmPckUslTmBegExit(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { AppHelpContext(HelpContext()); });
  resize(600, 480);
}

// The box pointer is kept as a number in the user data of column 0, where RowBox finds it. The row
// does not own the box, so the box has to live as long as the row is in use. The count starts at
// "0" and is changed when StoreChecks runs for this row; ticks already present in CopyDates are
// not counted here.
void TfrmPrmPrsUslCopy::AddRow(TPrsUsl* box, const QString& dt, const QString& doct) {
  auto* it = new QTreeWidgetItem(lstViewPrsUsl);
  it->setText(0, dt);
  it->setText(1, box->UslTmBeg().toString(QStringLiteral("HH:mm:ss")));
  it->setText(2, QStringLiteral("%1, %2").arg(box->UslCdLst(), box->UslNameLst()));
  it->setText(3, QString::number(box->MMCnt()));
  it->setText(4, doct);
  it->setText(5, QStringLiteral("0"));
  it->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(box)));
}

int TfrmPrmPrsUslCopy::RowCount() const { return lstViewPrsUsl->topLevelItemCount(); }

// Turns the number stored by AddRow back into the pointer. A row outside the list gives nullptr,
// because topLevelItem returns null for it, and callers test for that.
TPrsUsl* TfrmPrmPrsUslCopy::RowBox(int row) const {
  QTreeWidgetItem* it = lstViewPrsUsl->topLevelItem(row);
  return it ? reinterpret_cast<TPrsUsl*>(it->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QString TfrmPrmPrsUslCopy::RowText(int row, int col) const {
  QTreeWidgetItem* it = lstViewPrsUsl->topLevelItem(row);
  return it ? it->text(col) : QString();
}

// The time from FMMBeg is a starting value for an empty table. With rows present, making the first
// one current runs lstViewPrsUslChange, which replaces the time and the count by those of the row;
// hence the selection comes last.
void TfrmPrmPrsUslCopy::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  dtTmPckUslTmBeg->setTime(MinutesToTime(FMMBeg));
  lblDtCount->setText(QString::number(frameChLstBox->CheckedCount()));
  if (RowCount() > 0) lstViewPrsUsl->setCurrentItem(lstViewPrsUsl->topLevelItem(0));
}

// Empties the check list under FFilling, so the clearing cannot be taken for unticking. The user's
// choice survives in each booking's CopyDates, and the opener reads it there after the dialog has
// closed.
void TfrmPrmPrsUslCopy::hideEvent(QHideEvent* event) {
  FFilling = true;
  frameChLstBox->chLstBox->clear();
  FFilling = false;
  TFormBase::hideEvent(event);
}

// Shows the current row in the labels, the picker and the check list. The row's text is the source
// for the time, so a start changed earlier for this row comes back, and not the one stored in the
// box.
void TfrmPrmPrsUslCopy::lstViewPrsUslChange() {
  QTreeWidgetItem* it = lstViewPrsUsl->currentItem();
  if (!it) return;
  // The format has to match the one written by AddRow and dtTmPckUslTmBegExit; another format
  // would give an invalid time here.
  dtTmPckUslTmBeg->setTime(QTime::fromString(it->text(1), QStringLiteral("HH:mm:ss")));
  lblUslDescr->setText(it->text(2));
  lblMMCount->setText(it->text(3));
  lblDoctDescr->setText(it->text(4));
  lblDtCount->setText(it->text(5));
  // Each SetChecked below may raise itemChanged. Without the flag StoreChecks would run on a
  // half-filled list and write a partial count into the row.
  FFilling = true;
  TCheckListBox* lst = frameChLstBox->chLstBox;
  lst->clear();
  // Dates are added in the order of CopyDates, one item for each. StoreChecks relies on this: item
  // i of the list is CopyDates()[i].
  if (TPrsUsl* b = RowBox(lstViewPrsUsl->indexOfTopLevelItem(it)))
    for (const TPrsUsl::TCopyDate& d : b->CopyDates()) lst->SetChecked(lst->AddItem(d.Dt), d.Chosen);
  FFilling = false;
}

// Copies the ticks of the list into the current booking and refreshes its count in the row and in
// the label. With four dates and the first and third ticked, Chosen becomes true, false, true,
// false and both places show 2.
void TfrmPrmPrsUslCopy::StoreChecks() {
  QTreeWidgetItem* it = lstViewPrsUsl->currentItem();
  if (!it) return;
  TPrsUsl* b = RowBox(lstViewPrsUsl->indexOfTopLevelItem(it));
  if (!b) return;
  TCheckListBox* lst = frameChLstBox->chLstBox;
  int n = 0;
  // Both bounds are needed: the list is empty after hideEvent and may be shorter than CopyDates,
  // and an index past either end must not be used.
  for (int i = 0; i < lst->Count() && i < int(b->CopyDates().size()); ++i) {
    b->CopyDates()[i].Chosen = lst->Checked(i);
    n += lst->Checked(i) ? 1 : 0;
  }
  it->setText(5, QString::number(n));
  lblDtCount->setText(QString::number(n));
}

// Keeps the picked time in the text of the current row; the TPrsUsl itself is not changed. Seconds
// are written although the picker shows "HH:mm", because lstViewPrsUslChange parses the longer
// form.
void TfrmPrmPrsUslCopy::dtTmPckUslTmBegExit() {
  if (QTreeWidgetItem* it = lstViewPrsUsl->currentItem())
    it->setText(1, dtTmPckUslTmBeg->time().toString(QStringLiteral("HH:mm:ss")));
}

// Counts the ticks of the list on screen, which belongs to the current row; ticks of other rows
// are not looked at. With none the message is shown and the dialog stays open. Otherwise FMMBeg
// takes the picker's time, also that of the current row, and the opener gets the starts of other
// rows from RowText.
void TfrmPrmPrsUslCopy::btnOkClick() {
  if (frameChLstBox->CheckedCount() == 0) {
    AppHandleException(this, Exception(QStringLiteral("Не выбраны даты!")));
    return;
  }
  FMMBeg = TimeToMinutes(dtTmPckUslTmBeg->time());
  accept();
}
