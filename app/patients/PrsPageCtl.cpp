/*
 * Free helpers that build and colour the controls of the patient forms and tie them to dataset
 * fields. They keep no state of their own; Qt parents own the widgets they create.
 */
#include "PrsPageCtl.h"

#include "DataSet.h"
#include "FieldBinder.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

void BindBox(QWidget* box, TDataSet* ds, const char* field) {
  // The old binder goes first, so that the box never has two binders at once.
  delete TFieldBinder::Of(box);
  new TFieldBinder(box, ds, QLatin1String(field), box);
}

QString FieldText(TDataSet* ds, const char* field) {
  // A null dataset, a closed one and an unknown field name all end in an empty string.
  TField* f = ds && ds->Active() ? ds->FindField(QLatin1String(field)) : nullptr;
  return f ? f->AsString() : QString();
}

QToolButton* NewLookupButton(QLineEdit* box, const TLookupHandler* onLookup) {
  auto* btn = new QToolButton(box->parentWidget());
  btn->setObjectName(box->objectName() + QStringLiteral("Btn"));
  btn->setText(QStringLiteral("..."));
  btn->setFocusPolicy(Qt::NoFocus);
  // The pointer is captured, not the handler: a handler assigned after this call is still used,
  // and an empty one is skipped. The pointed-to function object must outlive the button's clicks.
  QObject::connect(btn, &QToolButton::clicked, box, [box, onLookup] {
    box->setFocus();
    if (*onLookup) (*onLookup)(box);
  });
  return btn;
}

void SetReqColors(QWidget* box) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::Text, QColor(Qt::darkGreen));
  box->setPalette(pal);
}

void SetNameColor(QWidget* label) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor(Qt::darkBlue));
  label->setPalette(pal);
}

QHBoxLayout* NewStatusBar(QWidget* owner, QLabel*& lblDSStatus, int minWidth) {
  auto* bar = new QHBoxLayout;
  lblDSStatus = new QLabel(owner);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  lblDSStatus->setMinimumWidth(minWidth);
  bar->addWidget(lblDSStatus);
  // The stretch is added before any button, so buttons appended later by AddBarButton end up at
  // the right edge.
  bar->addStretch();
  return bar;
}

QPushButton* AddBarButton(QWidget* owner, QHBoxLayout* bar, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, owner);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  bar->addWidget(b);
  return b;
}
