/*
 * Builds the picker window and shuttles day texts between its two lists; the list items themselves
 * are the only record of what is chosen. FillDtCalc derives the left list from the period minus
 * the right list, so the period fields must be set before it runs. ShowModal fills first and then
 * enters the dialog loop, while showEvent fills only a window that was shown some other way. Each
 * fill, move or replacement ends in ShowCounts, which keeps the two labels in step with the lists.
 */
#include "SelVisDt.h"

#include "DMPersCurs.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "StrList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QStringList ListItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QListWidget* NewDateList(QWidget* owner, const char* name) {
  auto* list = new QListWidget(owner);
  list->setObjectName(QLatin1String(name));
  // Extended selection lets Ctrl and Shift mark several days, which MoveSelected then moves in one
  // go.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

}  // namespace

TfrmSelVisDt::TfrmSelVisDt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmSelVisDt"));
  setWindowTitle(QStringLiteral("Даты посещений"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  lstBxDtCalc = NewDateList(this, "lstBxDtCalc");
  lstBxDtFact = NewDateList(this, "lstBxDtFact");
  lblDtCalcCnt = new QLabel(this);
  lblDtCalcCnt->setObjectName(QStringLiteral("lblDtCalcCnt"));
  lblDtFactCnt = new QLabel(this);
  lblDtFactCnt->setObjectName(QStringLiteral("lblDtFactCnt"));
  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so without this Enter could trigger a move
    // button.
    b->setAutoDefault(false);
    return b;
  };
  btnRight = button(QStringLiteral(">"), "btnRight");
  btnRightAll = button(QStringLiteral(">>"), "btnRightAll");
  btnLeft = button(QStringLiteral("<"), "btnLeft");
  btnLeftAll = button(QStringLiteral("<<"), "btnLeftAll");
  auto* moves = new QVBoxLayout();
  moves->addStretch(1);
  for (QPushButton* b : {btnRight, btnRightAll, btnLeft, btnLeftAll}) moves->addWidget(b);
  moves->addStretch(1);
  grid->addWidget(new QLabel(QStringLiteral("Расчетные:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Фактические:"), this), 0, 2);
  grid->addWidget(lstBxDtCalc, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(lstBxDtFact, 1, 2);
  grid->addWidget(lblDtCalcCnt, 2, 0);
  grid->addWidget(lblDtFactCnt, 2, 2);
  lay->addLayout(grid, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnRight, &QPushButton::clicked, this, [this] { MoveSelected(lstBxDtCalc, lstBxDtFact); });
  connect(btnRightAll, &QPushButton::clicked, this, [this] { MoveAll(lstBxDtCalc, lstBxDtFact); });
  connect(btnLeft, &QPushButton::clicked, this, [this] { MoveSelected(lstBxDtFact, lstBxDtCalc); });
  connect(btnLeftAll, &QPushButton::clicked, this, [this] { MoveAll(lstBxDtFact, lstBxDtCalc); });
  // Goes through btnOkClick rather than accept, so that an empty right list can keep the window
  // open.
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 320);
  ShowCounts();
}

int TfrmSelVisDt::ShowModal() {
  FillDtCalc();
  return exec();
}

void TfrmSelVisDt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FFilled) FillDtCalc();
}

void TfrmSelVisDt::FillDtCalc() {
  // Set before the fill, so a showEvent that follows ShowModal does not build the left list a
  // second time.
  FFilled = true;
  TStringList days;
  FillPeriodDayLst(days, FirstLastOneDay, DtBeg, DtEnd);
  // Days are matched as texts: a chosen day must be written exactly as FillPeriodDayLst writes it,
  // or it appears in both lists. With a period of days 1, 2, 3 and day 2 on the right, the left
  // list gets 1 and 3. Chosen days outside the period stay on the right.
  const QStringList chosen = ListItems(lstBxDtFact);
  lstBxDtCalc->clear();
  for (int i = 0; i < days.Count(); ++i)
    if (!chosen.contains(days.Strings(i))) lstBxDtCalc->addItem(days.Strings(i));
  ShowCounts();
}

QStringList TfrmSelVisDt::FactDates() const { return ListItems(lstBxDtFact); }

void TfrmSelVisDt::SetFactDates(const QStringList& dates) {
  lstBxDtFact->clear();
  lstBxDtFact->addItems(dates);
  // Before the first fill the period may not be set yet, so only the right list changes; the later
  // fill takes it into account.
  if (FFilled) FillDtCalc();
  ShowCounts();
}

void TfrmSelVisDt::MoveSelected(QListWidget* from, QListWidget* to) {
  for (int i = 0; i < from->count();) {
    if (!from->item(i)->isSelected()) {
      ++i;
      continue;
    }
    // takeItem hands the item over and shifts the rest up, so the index stays put. With A and B of
    // A, B, C selected, both are taken at index 0, then C is passed over.
    QListWidgetItem* item = from->takeItem(i);
    item->setSelected(false);
    to->addItem(item);
  }
  ShowCounts();
}

void TfrmSelVisDt::MoveAll(QListWidget* from, QListWidget* to) {
  while (from->count() > 0) {
    QListWidgetItem* item = from->takeItem(0);
    item->setSelected(false);
    to->addItem(item);
  }
  ShowCounts();
}

void TfrmSelVisDt::btnOkClick() {
  if (lstBxDtFact->count() == 0) {
    ShowInfoMsg(QStringLiteral("Не выбрано ни одной даты!"));
    return;
  }
  SetModalResult(QDialog::Accepted);
}

void TfrmSelVisDt::ShowCounts() {
  lblDtCalcCnt->setText(QStringLiteral("%1 дня(ей)").arg(lstBxDtCalc->count()));
  lblDtFactCnt->setText(QStringLiteral("%1 дня(ей)").arg(lstBxDtFact->count()));
}
