/*
 * Builds a row of tool buttons and reports each click as ButtonClicked with the button's number,
 * which is its place in TNavigateBtn. What a click does is up to the connected handler:
 * ShowMoveButtonsOnly wires the signal straight to DataSetNavigate, which acts on an open dataset.
 * The enum order ties together the signs, icons, hints and FButtons, so a new button has to take
 * the same place in all of them.
 */
#include "DBNavigatorExt.h"

#include "AppType.h"
#include "ButtonExt.h"
#include "DataSet.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

TDBNavigatorExt::TDBNavigatorExt(QWidget *parent) : QFrame(parent) {
  auto *lay = new QHBoxLayout(this);
  lay->setContentsMargins(1, 1, 1, 1);
  lay->setSpacing(0);
  static const char *const signs[nbCount] = {"|<", "<", ">", ">|", "+",
                                             "-",  "^", "v", "x",  "@"};
  // The pictures of the icon theme; the sign stays as the text, shown when the theme has none.
  static const char *const icons[nbCount] = {"go-first",    "go-previous",   "go-next",
                                             "go-last",     "list-add",      "list-remove",
                                             "document-edit", "dialog-ok-apply", "dialog-cancel",
                                             "view-refresh"};
  for (int i = 0; i < nbCount; ++i) {
    auto *b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setText(QLatin1String(signs[i]));
    const QIcon icon = QIcon::fromTheme(QLatin1String(icons[i]));
    if (!icon.isNull()) b->setIcon(icon);
    // A hint list shorter than the button row leaves the remaining buttons without a tooltip.
    if (NavigatorHintLst && i < NavigatorHintLst->Count())
      b->setToolTip(NavigatorHintLst->Strings(i));
    connect(b, &QToolButton::clicked, this,
            [this, i] { Q_EMIT ButtonClicked(i); });
    lay->addWidget(b);
    FButtons[i] = b;
  }
}

void TDBNavigatorExt::ShowMoveButtonsOnly(TDataSource *source) {
  for (int b = nbLast + 1; b < nbCount; ++b)
    FButtons[b]->setVisible(false);
  // The dataset is asked of source at each click, so source has to live as long as the buttons can
  // be clicked. Each call adds a connection: after two calls one click would move twice.
  connect(this, &TDBNavigatorExt::ButtonClicked, this,
          [source](int b) { DataSetNavigate(source->DataSet(), b); });
}

void TDBNavigatorExt::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  if (!FFlat)
    return;
  QPainter p(this);
  p.setPen(cFlatFrameColor);
  // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's size; without the -1
  // the right and bottom edges would fall outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DataSetNavigate(TDataSet *ds, int button) {
  if (!ds || !ds->Active())
    return;
  switch (button) {
  case TDBNavigatorExt::nbFirst:
    return ds->First();
  case TDBNavigatorExt::nbPrior:
    return ds->Prior();
  case TDBNavigatorExt::nbNext:
    return ds->Next();
  case TDBNavigatorExt::nbLast:
    return ds->Last();
  case TDBNavigatorExt::nbInsert:
    return ds->Insert();
  case TDBNavigatorExt::nbDelete:
    return ds->Delete();
  case TDBNavigatorExt::nbEdit:
    return ds->Edit();
  case TDBNavigatorExt::nbPost:
    return ds->Post();
  case TDBNavigatorExt::nbCancel:
    return ds->Cancel();
  default:
    return;
  }
}

void NavigatorSetEditHints(TDBNavigatorExt *nav) {
  const char *const hints[] = {"Первая запись",    "Предыдующая запись", "Следующая запись",
                               "Последняя запись", "Новая запись|[Ins]", "Удалить запись|[Ctrl]+[Del]",
                               "Изменить|[F9]",    "Записать|[F2]",      "Отменить изменения",
                               "Обновить"};
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b)
    nav->Button(TDBNavigatorExt::TNavigateBtn(b))->setToolTip(QString::fromUtf8(hints[b]));
}
