#include "RepPrmCustom.h"

#include "AppHandlers.h"
#include "HelpViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmRepPrmCustom::TfrmRepPrmCustom(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRepPrmCustom"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  pnlControls = new QWidget(this);
  pnlControls->setObjectName(QStringLiteral("pnlControls"));
  pnlControls->setFixedHeight(30);
  pnlControls->setAutoFillBackground(true);
  {
    QPalette p = pnlControls->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    pnlControls->setPalette(p);
  }
  auto* cl = new QHBoxLayout(pnlControls);
  cl->setContentsMargins(6, 2, 6, 2);
  chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), pnlControls);
  chBxCloseAfterExecute->setObjectName(QStringLiteral("chBxCloseAfterExecute"));
  chBxShowActual = new QCheckBox(QStringLiteral("Актуальные записи"), pnlControls);
  chBxShowActual->setObjectName(QStringLiteral("chBxShowActual"));
  chBxShowColumnHeader = new QCheckBox(QStringLiteral("Заголовок на каждой странице"), pnlControls);
  chBxShowColumnHeader->setObjectName(QStringLiteral("chBxShowColumnHeader"));
  cl->addWidget(chBxCloseAfterExecute);
  cl->addWidget(chBxShowActual);
  cl->addWidget(chBxShowColumnHeader);
  cl->addStretch();
  // The frames scroll when they are higher than the screen has room for.
  scrData = new QScrollArea(this);
  scrData->setObjectName(QStringLiteral("scrData"));
  scrData->setFrameShape(QFrame::NoFrame);
  scrData->setWidgetResizable(true);
  pnlData = new QWidget(scrData);
  pnlData->setObjectName(QStringLiteral("pnlData"));
  auto* dl = new QVBoxLayout(pnlData);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->setSpacing(0);
  dl->addStretch();
  pnlButtons = new QWidget(this);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  pnlButtons->setFixedHeight(34);
  auto* bl = new QHBoxLayout(pnlButtons);
  bl->setContentsMargins(6, 4, 6, 4);
  bl->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ок"), pnlButtons);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), pnlButtons);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), pnlButtons);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  bl->addWidget(btnOk);
  bl->addWidget(btnCancel);
  bl->addWidget(btnHelp);
  lay->addWidget(pnlControls);
  scrData->setWidget(pnlData);
  lay->addWidget(scrData, 1);
  lay->addWidget(pnlButtons);
  setMinimumSize(470, 118);
  resize(588, 98);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  connect(chBxShowActual, &QCheckBox::toggled, this, [this](bool on) { ShowActual = on; });
  connect(chBxShowColumnHeader, &QCheckBox::toggled, this, [this](bool on) { ShowColumnHeader = on; });
  // FormCreate
  setWindowTitle(QStringLiteral("Параметры"));
  ReportDate = QDate::currentDate();
  chBxShowActual->setChecked(true);
  btnOk->setFocus();
}

void TfrmRepPrmCustom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  try {
    FormShow();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmRepPrmCustom::FormShow() {
  QWidget* prev = nullptr;
  for (const TFrameRef& f : Frames) {
    f.Frame->setFocusPolicy(Qt::NoFocus);
    if (prev) setTabOrder(prev, f.Frame);
    prev = f.Frame;
    f.Enter();
  }
  chBxCloseAfterExecute->setVisible(ShowCloseAfterExecute);
  if (ShowCloseAfterExecute) chBxCloseAfterExecute->setChecked(CloseAfterExecute);
  chBxShowColumnHeader->setChecked(ShowColumnHeader);
}

void TfrmRepPrmCustom::btnOkClick() {
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  try {
    for (const TFrameRef& f : Frames) f.Exit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return;
  }
  accept();
}

void TfrmRepPrmCustom::btnHelpClick() {
  if (!HelpTopic.isEmpty())
    HtmlHelp(HelpTopic, HH_DISPLAY_TOPIC, 0);
  else
    AppHelpContext(HelpContext);
}
