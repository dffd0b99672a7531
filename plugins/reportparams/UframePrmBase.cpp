/*
 * Lays out the name and data panels that derived frames fill, and connects focus changes to their
 * FrameEnter and FrameExit.
 */
#include "UframePrmBase.h"

#include "FrameFocus.h"
#include "RepPrmCustom.h"

#include <QHBoxLayout>

TframePrmBase::TframePrmBase(QWidget* parent, int width, int height) : QWidget(parent) {
  resize(width, height);
  setFixedHeight(height);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  pnlPrmName = new QWidget(this);
  pnlPrmName->setObjectName(QStringLiteral("pnlPrmName"));
  pnlPrmName->setFixedWidth(140);
  NameLay = new QHBoxLayout(pnlPrmName);
  NameLay->setContentsMargins(4, 2, 2, 2);
  pnlPrmData = new QWidget(this);
  pnlPrmData->setObjectName(QStringLiteral("pnlPrmData"));
  DataLay = new QHBoxLayout(pnlPrmData);
  DataLay->setContentsMargins(2, 2, 4, 2);
  lay->addWidget(pnlPrmName);
  lay->addWidget(pnlPrmData, 1);
  // The lambdas make virtual calls later, on focus changes, so they reach the derived overrides;
  // calling them directly in this constructor would not.
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
}

TfrmRepPrmCustom* TframePrmBase::Dlg() const {
  // Walks up the whole parent chain, since layout panels may stand between the frame and the
  // dialog.
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* dlg = qobject_cast<TfrmRepPrmCustom*>(o)) return dlg;
  return nullptr;
}
