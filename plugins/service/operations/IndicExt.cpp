/*
 * Shows a small progress window on the main thread while a worker thread runs one export, and lets
 * the user ask for a stop. The worker counts rows in StepSync and sends window work to the main
 * thread through Synchronize, where UpdateIndic feeds SetMaxValue and StepTo and copies the cancel
 * tag back. The two threads share the window's Tag and the worker's counters; the worker stands
 * still while the main thread touches them. The last call of a run is CloseIndic, which ends the
 * modal loop.
 */
#include "IndicExt.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "DMServiceDLL.h"
#include "Exceptions.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

TfrmIndicExt* gFrmIndicExt = nullptr;

TfrmIndicExt::TfrmIndicExt(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmIndicExt"));
  setFont(QFont(QStringLiteral("Tahoma")));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel = new QFrame(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(Panel);
  auto* lay = new QVBoxLayout(Panel);
  lblStatus = new QLabel(QStringLiteral("Загрузка..."), Panel);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  ProgressBar = new QProgressBar(Panel);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedSize(325, 16);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), Panel);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  lay->addWidget(lblStatus);
  lay->addWidget(ProgressBar);
  lay->addWidget(btnCancel, 0, Qt::AlignHCenter);
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  resize(350, 82);
  // FormCreate
  lblStatus->setText(QStringLiteral("Обработка..."));
  ProgressBar->setRange(0, 1);
  ProgressBar->setValue(0);
  Tag = 0;
}

void TfrmIndicExt::showEvent(QShowEvent* event) {
  // A spontaneous event comes from the window system, such as a restore after minimising; scaling
  // again then would change a window that is already laid out. Centring follows ScaleForm because
  // it uses the width and height left by it.
  if (!event->spontaneous()) {
    ScaleForm(this, 0, {TFormPosition::poScreenCenter, true});
    const QRect scr = ScreenGeometry().Screen;
    move(scr.x() + (scr.width() - width()) / 2, scr.y() + (scr.height() - height()) / 2);
  }
  QDialog::showEvent(event);
}

void TfrmIndicExt::keyPressEvent(QKeyEvent* event) {
  // QDialog turns Esc into reject, so the key is stopped before it reaches the base class.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmIndicExt::closeEvent(QCloseEvent* event) {
  if (FClosing) QDialog::closeEvent(event);
  else event->ignore();
}

void TfrmIndicExt::reject() {
  if (FClosing) QDialog::reject();
}

void TfrmIndicExt::CloseByWorker() {
  // Must be set before done, since closeEvent and reject refuse to act while it is false.
  FClosing = true;
  done(QDialog::Accepted);
}

void TfrmIndicExt::SetMaxValue(int n) {
  MaxValue = n;
  // The bar's maximum stays at 1 or more because Qt draws a 0 to 0 range as a busy indicator.
  // MaxValue keeps the true n, so StepTo can tell an empty run.
  ProgressBar->setMaximum(std::max(n, 1));
}

void TfrmIndicExt::StepTo(int pos) {
  // QProgressBar ignores a value above its maximum, so the position is clamped; PosValue keeps the
  // unclamped row.
  ProgressBar->setValue(std::min(pos, ProgressBar->maximum()));
  PosValue = pos;
  // With MaxValue 8, row 1 is 12.5 and shows 12%, row 3 is 37.5 and shows 38%. A MaxValue of 0
  // shows 0% instead of dividing by zero.
  const int percent = MaxValue > 0 ? int(std::nearbyint(PosValue * 100.0 / MaxValue)) : 0;
  // Repainted at once when the text changes (the bar repaints itself when
  // its drawing changes): a step that shows nothing new costs no painting.
  const QString text = QStringLiteral("Обработка... %1%").arg(percent);
  if (text != lblStatus->text()) {
    lblStatus->setText(text);
    repaint();
  }
  if (OnStepIt) OnStepIt(PosValue);
}

// ---- the worker --------------------------------------------------------------

TProcThreadExt::TProcThreadExt(TfrmIndicExt* form, QStringList* msgLst, qint16 exportMode, TReportPrm* reportPrm,
                               TDtMdServiceDLL* dtMdServiceDLL)
    : DtMdServiceDLL(dtMdServiceDLL), ReportPrm(reportPrm), IndicForm(form), ExportMode(exportMode), MsgLst(msgLst) {
  if (form) RepaintMs = form->RepaintMs;
  IsCancelled = false;
  RecCount = 0;
  Result = false;
  start();
}

TProcThreadExt::~TProcThreadExt() { wait(); }

void TProcThreadExt::Synchronize(const std::function<void()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  // A blocking queued call to the caller's own thread would deadlock, so on the main thread fn
  // runs directly, as it does without an application object.
  if (!app || QThread::currentThread() == app->thread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void TProcThreadExt::UpdateIndic() {
  if (!IndicForm || !IndicForm->isVisible()) return;
  IndicForm->SetMaxValue(RecCount);
  IndicForm->StepTo(Pos);
  IsCancelled = IndicForm->Tag == -1;
}

void TProcThreadExt::CloseIndic() {
  if (!IndicForm || !IndicForm->isVisible()) return;
  IndicForm->CloseByWorker();
}

bool TProcThreadExt::StepSync() {
  ++Pos;
  // Between updates the answer is false even if the button was pressed; the request is seen at the
  // next update.
  if (SinceUpdate.isValid() && SinceUpdate.elapsed() < RepaintMs) return false;
  Synchronize([this] { UpdateIndic(); });
  // Started after the window work, so the time spent painting does not count towards RepaintMs.
  SinceUpdate.start();
  return IsCancelled;
}

void TProcThreadExt::Execute() {
  try {
    TReportPrm& prm = *ReportPrm;
    const TGlbVar* glb = gGlbVar;
    const QDate dtBeg = PrmToDate(prm.DtBeg), dtEnd = PrmToDate(prm.DtEnd);
    const QString file = prm.FileNameShar.Get();
    const int tppCd = glb ? glb->TppCdOms : 0;
    const QString lpuCd = glb ? glb->LpuCd : QString();
    const QString uchCdSet = prm.UchCdSet.Get();
    QStringList dummy;
    // An unknown mode runs nothing and leaves Result false.
    switch (ExportMode) {
      case 1:
        Result = DtMdServiceDLL->ExportDspPlanXml(this, file, dtBeg, dtEnd, tppCd, lpuCd, prm.PrmUchSetChecked, uchCdSet,
                                                  prm.IsPrsSlDspNotExists, *MsgLst);
        break;
      case 2:
        Result = DtMdServiceDLL->ExportDspObsXml(this, file, dtBeg, dtEnd, tppCd, lpuCd, prm.PrmUchSetChecked, uchCdSet,
                                                 *MsgLst);
        break;
      case 3:
        Result = DtMdServiceDLL->ExportDspDoneXml(this, file, dtBeg, dtEnd, tppCd, lpuCd, prm.PrmUchSetChecked, uchCdSet);
        break;
      case 4: {
        QString errText;
        Result = DtMdServiceDLL->ExportDspDeepXml(this, prm, errText, *MsgLst, glb);
        if (!Result && !errText.isEmpty())
          Synchronize([&errText] { AppHandleException(nullptr, Exception(errText)); });
        break;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    // The exports catch their own errors; anything else is shown the same way.
    Result = false;
    const QString text = ExceptionMessage(e);
    Synchronize([&text] { AppHandleException(nullptr, Exception(text)); });
  }
  // Reached after a normal end and after a caught error alike; without it the window's exec would
  // not return.
  Synchronize([this] { CloseIndic(); });
}
