#include "CursEdtControls.h"

#include "DBTextExt.h"
#include "PrsPageCtl.h"

#include <QLineEdit>

const char* const cLookupKindProp = "LookupKind";

QLineEdit* NewKindEdit(QWidget* owner, const char* name, int kind, bool readOnly) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  if (kind) e->setProperty(cLookupKindProp, kind);
  return e;
}

TDBTextExt* NewNameText(QWidget* owner, const char* name, int minWidth) {
  auto* t = new TDBTextExt(owner);
  t->setObjectName(QLatin1String(name));
  t->SetEndEllipsis(true);
  t->SetCreateHint(true);
  if (minWidth > 0) t->setMinimumWidth(minWidth);
  SetNameColor(t);
  return t;
}
