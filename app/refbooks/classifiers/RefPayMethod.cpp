#include "RefPayMethod.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPayMethodRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Способ оплаты медицинской помощи");
  r.DataSet = gDtMdRef->IBqryPayMethod;
  r.KeyField = QStringLiteral("PYMETH_ID");
  r.Columns = {{"PYMETH_ID", "Код"}, {"PYMETH_NAME", "Наименование"}, {"PYMETH_DT_BEG", "Дата нач"}, {"PYMETH_DT_END", "Дата кон"}};
  r.ClientSize = QSize(784, 452);
  r.EndField = QStringLiteral("PYMETH_DT_END");
  return r;
}
}  // namespace

TfrmRefPayMethod::TfrmRefPayMethod(QWidget* owner) : TfrmRefClassifier(owner, RefPayMethodRow()) {
  OrderBy = QStringLiteral("PYMETH_ID");
  auto* panel = new QWidget(pnlClient);
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(2, 2, 2, 2);
  dbNavExtPayMethod = new TDBNavigatorExt(panel);
  dbNavExtPayMethod->setObjectName(QStringLiteral("dbNavExtPayMethod"));
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) dbNavExtPayMethod->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    dbNavExtPayMethod->Button(b)->setVisible(true);
  NavigatorSetEditHints(dbNavExtPayMethod);
  connect(dbNavExtPayMethod, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    try {
      DataSetNavigate(MainDataSet, b);
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  chBxShowActual = new QCheckBox(QStringLiteral("Актуальные записи"), panel);
  chBxShowActual->setObjectName(QStringLiteral("chBxShowActual"));
  chBxShowActual->setChecked(true);
  lay->addWidget(dbNavExtPayMethod);
  lay->addStretch(1);
  lay->addWidget(chBxShowActual);
  ClientLayout()->insertWidget(0, panel);
  connect(chBxShowActual, &QCheckBox::clicked, this, [this] { actRefreshDSExecute(); });
}

void TfrmRefPayMethod::showEvent(QShowEvent* event) {
  TfrmRefClassifier::showEvent(event);
  if (event->spontaneous()) return;
  ShowNavigatorMoveButtonsOnly(92);
}

bool TfrmRefPayMethod::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  QString err;
  const bool ok =
      gDtMdRef->RefreshPayMethod(keyValue, paramValue, err, TDtMdRef::WorkDate(), chBxShowActual->isChecked(), orderBy);
  if (!ok) ShowErrorMsg(err);
  return ok;
}
