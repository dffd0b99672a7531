/*
 * Lets the user reorder a list of texts and returns the result as a permutation of the original
 * positions. SetEntries stamps each row with its index, the arrows move rows through Exchange, and
 * Order reads the stamps from top to bottom. ExecPrmSortItmLst wraps these steps in one call.
 */
#include "PrmSortItmLst.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DMImage.h"
#include "EdtControls.h"

TfrmPrmSortItmLst::TfrmPrmSortItmLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmSortItmLst"));
  setWindowTitle(QStringLiteral("Сортировка элементов шаблона"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* body = new QHBoxLayout();
  lbItems = new QListWidget(this);
  lbItems->setObjectName(QStringLiteral("lbItems"));
  body->addWidget(lbItems, 1);
  auto* arrows = new QVBoxLayout();
  btnUp = new QToolButton(this);
  btnUp->setObjectName(QStringLiteral("btnUp"));
  btnDown = new QToolButton(this);
  btnDown->setObjectName(QStringLiteral("btnDown"));
  btnUp->setToolTip(QStringLiteral("Вверх"));
  btnDown->setToolTip(QStringLiteral("Вниз"));
  btnUp->setIcon(ImageIcon(QStringLiteral("ARROWUP")));
  btnDown->setIcon(ImageIcon(QStringLiteral("ARROWDN")));
  arrows->addStretch();
  arrows->addWidget(btnUp);
  arrows->addWidget(btnDown);
  arrows->addStretch();
  body->addLayout(arrows);
  main->addLayout(body, 1);
  main->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnUp, &QToolButton::clicked, this, &TfrmPrmSortItmLst::MoveUp);
  connect(btnDown, &QToolButton::clicked, this, &TfrmPrmSortItmLst::MoveDown);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lbItems, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  resize(420, 320);
  UpdateButtons();
}

void TfrmPrmSortItmLst::SetEntries(const QStringList& texts) {
  lbItems->clear();
  for (int i = 0; i < texts.size(); ++i) {
    auto* item = new QListWidgetItem(texts[i], lbItems);
    // The stamp travels with the row: for A, B, C with C moved up once, Order gives 0, 2, 1.
    item->setData(Qt::UserRole, i);
  }
  // The number of rows can change without a change of the current row, so the signal alone would
  // not refresh the arrows.
  UpdateButtons();
}

std::vector<int> TfrmPrmSortItmLst::Order() const {
  std::vector<int> out;
  for (int i = 0; i < lbItems->count(); ++i) out.push_back(lbItems->item(i)->data(Qt::UserRole).toInt());
  return out;
}

void TfrmPrmSortItmLst::UpdateButtons() {
  const int row = lbItems->currentRow();
  // With no current row (-1) both arrows are off.
  btnUp->setEnabled(row > 0);
  btnDown->setEnabled(row >= 0 && row < lbItems->count() - 1);
}

void TfrmPrmSortItmLst::Exchange(int from, int to) {
  // MoveUp on row 0 asks for -1 and MoveDown on the last row asks for count(); both end here.
  if (from < 0 || to < 0 || from >= lbItems->count() || to >= lbItems->count()) return;
  // takeItem hands the item over without deleting it, and insertItem gives it back with its stamp.
  // For neighbours the target index stays right after the removal.
  QListWidgetItem* item = lbItems->takeItem(from);
  lbItems->insertItem(to, item);
  lbItems->setCurrentRow(to);
  UpdateButtons();
}

void TfrmPrmSortItmLst::MoveUp() { Exchange(lbItems->currentRow(), lbItems->currentRow() - 1); }

void TfrmPrmSortItmLst::MoveDown() { Exchange(lbItems->currentRow(), lbItems->currentRow() + 1); }

bool ExecPrmSortItmLst(const QStringList& texts, std::vector<int>& order) {
  std::unique_ptr<TfrmPrmSortItmLst> dlg(TFormBase::Create<TfrmPrmSortItmLst>(nullptr));
  dlg->SetEntries(texts);
  if (dlg->exec() != QDialog::Accepted) return false;
  // Written only on OK, so a cancelled dialog leaves the caller's order as it was.
  order = dlg->Order();
  return true;
}
