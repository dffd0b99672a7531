/*
 * Fills the frame with one grid that shows whatever dataset FSource is given, without any record
 * actions.
 */
#include "UframePrsLst.h"

#include "DBGridEh.h"

#include <QVBoxLayout>

TframePrsLst::TframePrsLst(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  grid = new TDBGridEh(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->SetDataSource(&FSource);
  lay->addWidget(grid);
}
