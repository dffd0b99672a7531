/*
 * A check list with a column of buttons and a search line that opens below it. The tick buttons
 * act on the whole list, and the filter button only calls the owner's OnFilterClick. Typing
 * searches from the first row and the next button from the row after the current one; both go
 * through SearchFrom, which moves the list's current row and leaves the ticks alone.
 */
#include "UframeChLstBox.h"

#include "ButtonExt.h"
#include "CheckListBox.h"
#include "DMImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The parent must already have a layout, since the button is added to it; the order of the calls
// is the order on screen.
TSpeedButtonExt* MakeButton(QWidget* parent, const char* name, const QString& hint,
                            const char* image) {
  auto* b = new TSpeedButtonExt(parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIcon(ImageIcon(QLatin1String(image)));
  parent->layout()->addWidget(b);
  return b;
}

}  // namespace

TframeChLstBox::TframeChLstBox(QWidget* parent) : QWidget(parent) {
  setObjectName("frameChLstBox");
  auto* grid = new QVBoxLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  pnlHead = new QWidget(this);
  auto* headLay = new QHBoxLayout(pnlHead);
  headLay->setContentsMargins(4, 2, 4, 2);
  lblHead = new QLabel(pnlHead);
  headLay->addWidget(lblHead);
  grid->addWidget(pnlHead);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  pnlLeft = new QWidget(this);
  pnlLeft->setFixedWidth(4);
  chLstBox = new TCheckListBox(this);
  chLstBox->setObjectName("chLstBox");
  pnlButtons = new QWidget(this);
  auto* btnLay = new QVBoxLayout(pnlButtons);
  btnLay->setContentsMargins(2, 0, 2, 0);
  spBtnCheckAll = MakeButton(pnlButtons, "spBtnCheckAll", "Выделить все элементы", "CHECKALL");
  spBtnUnCheckAll =
      MakeButton(pnlButtons, "spBtnUnCheckAll", "Отменить выбор для всех элементов", "UNCHECKALL");
  spBtnFilter = MakeButton(pnlButtons, "spBtnFilter", "Вызов формы для фильтра", "FIND");
  spBtnTextSearch = MakeButton(pnlButtons, "spBtnTextSearch", "Включить поиск записи", "FINDINCR");
  spBtnFindTextNext = MakeButton(pnlButtons, "spBtnFindTextNext", "Найти далее", "FINDNEXT");
  btnLay->addStretch();
  // Hidden until an owner that offers a filter shows it.
  spBtnFilter->setVisible(false);
  spBtnTextSearch->setCheckable(true);
  spBtnFindTextNext->setEnabled(false);
  middle->addWidget(pnlLeft);
  middle->addWidget(chLstBox, 1);
  middle->addWidget(pnlButtons);
  grid->addLayout(middle, 1);

  pnlTextSearch = new QWidget(this);
  edTextSearch = new QLineEdit(pnlTextSearch);
  edTextSearch->setObjectName("edTextSearch");
  // The search panel has no layout: resizeEvent places the edit at y = 1, and the 2 extra pixels
  // leave one above and one below, so a hint of 20 gives a panel of 22.
  pnlTextSearch->setFixedHeight(edTextSearch->sizeHint().height() + 2);
  pnlTextSearch->setVisible(false);
  grid->addWidget(pnlTextSearch);

  connect(spBtnCheckAll, &QToolButton::clicked, this, [this] { spBtnCheckAllClick(); });
  connect(spBtnUnCheckAll, &QToolButton::clicked, this, [this] { spBtnUnCheckAllClick(); });
  connect(spBtnFilter, &QToolButton::clicked, this, [this] {
    if (OnFilterClick) OnFilterClick();
  });
  // Reacts to toggled, not clicked, so that setChecked from code also opens or closes the search
  // line.
  connect(spBtnTextSearch, &QToolButton::toggled, this, [this](bool on) { TextSearchToggled(on); });
  connect(spBtnFindTextNext, &QToolButton::clicked, this, [this] { FindTextNext(); });
  // Each change of the text starts again at row 0, so a longer text can still match the row
  // already found.
  connect(edTextSearch, &QLineEdit::textChanged, this, [this] { SearchFrom(0); });
}

int TframeChLstBox::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < chLstBox->Count(); ++i) n += chLstBox->Checked(i) ? 1 : 0;
  return n;
}

void TframeChLstBox::spBtnCheckAllClick() { chLstBox->CheckAll(true); }
void TframeChLstBox::spBtnUnCheckAllClick() { chLstBox->CheckAll(false); }

void TframeChLstBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the edit exactly as wide as the list and aligned with it, clear of the left strip and
  // the button column.
  edTextSearch->setGeometry(chLstBox->x(), 1, chLstBox->width(), edTextSearch->sizeHint().height());
}

void TframeChLstBox::TextSearchToggled(bool on) {
  pnlTextSearch->setVisible(on);
  spBtnFindTextNext->setEnabled(on);
  if (on) {
    // Clearing may fire textChanged, but SearchFrom returns on an empty text, so the current row
    // does not move.
    edTextSearch->clear();
    edTextSearch->setFocus();
  }
}

void TframeChLstBox::SearchFrom(int first) {
  // Both sides are put in upper case and matched anywhere in the row: "ван" finds "Иванов".
  const QString text = edTextSearch->text().toUpper();
  if (text.isEmpty()) return;  // an empty text matches nothing
  // The search runs to the last row without wrapping round; with no match the current row stays.
  for (int i = std::max(first, 0); i < chLstBox->Count(); ++i)
    if (chLstBox->ItemText(i).toUpper().contains(text)) {
      chLstBox->SetItemIndex(i);
      return;
    }
}

void TframeChLstBox::FindTextNext() {
  // Without a current row there is nothing to continue from. From row 4 the search starts at 5;
  // from the last row the loop has nothing to visit.
  if (chLstBox->ItemIndex() < 0) return;
  SearchFrom(chLstBox->ItemIndex() + 1);
}
