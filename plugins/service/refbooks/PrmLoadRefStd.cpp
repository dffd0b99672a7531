/*
 * Builds a dialog in code and runs two passes over a tick list. Showing the dialog refills the
 * list from the catalogue, giving each row an owned object that holds the book's code; the execute
 * button then walks the ticked rows and passes those codes to DtMdInitDB. XmlFolder, set by the
 * fill, and RefDtBeg, stored by the run, carry state between the two, so a fill has to come before
 * a run.
 */
#include "PrmLoadRefStd.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "AppHandlers.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMInitDB.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "Indic.h"
#include "RefBookCat.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"
#include "WaitCursor.h"


TfrmPrmLoadRefStd::TfrmPrmLoadRefStd(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmPrmLoadRefStd");
  setWindowTitle(QStringLiteral("Загрузка регламентированных справочников"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);

  pnlParams = new QWidget(this);
  pnlParams->setObjectName("pnlParams");
  auto* prm = new QHBoxLayout(pnlParams);
  lblDtBeg = new QLabel(QStringLiteral("Дата начала действия справочника:"), pnlParams);
  lblDtBeg->setObjectName("lblDtBeg");
  dtTmPckDtBeg = NewDateEdit(pnlParams);
  dtTmPckDtBeg->setObjectName("dtTmPckDtBeg");
  dtTmPckDtBeg->setToolTip(QStringLiteral("Дата начала действия справочника"));
  prm->addWidget(lblDtBeg);
  prm->addWidget(dtTmPckDtBeg);
  prm->addStretch();
  lay->addWidget(pnlParams);

  pnlFrame = new QWidget(this);
  pnlFrame->setObjectName("pnlFrame");
  auto* frm = new QVBoxLayout(pnlFrame);
  frm->setContentsMargins(0, 0, 0, 0);
  frameChLstBoxRefStd = new TframeChLstBox(pnlFrame);
  frameChLstBoxRefStd->setObjectName("frameChLstBoxRefStd");
  frameChLstBoxRefStd->setFocusPolicy(Qt::NoFocus);
  frm->addWidget(frameChLstBoxRefStd);
  lay->addWidget(pnlFrame, 3);

  grBxMsgLog = new QGroupBox(QStringLiteral("Журнал загрузки"), this);
  grBxMsgLog->setObjectName("grBxMsgLog");
  auto* log = new QVBoxLayout(grBxMsgLog);
  memMsgLog = new QPlainTextEdit(grBxMsgLog);
  memMsgLog->setObjectName("memMsgLog");
  memMsgLog->setReadOnly(true);
  memMsgLog->setFocusPolicy(Qt::NoFocus);
  memMsgLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log->addWidget(memMsgLog);
  lay->addWidget(grBxMsgLog, 2);

  pnlProgressBar = new QWidget(this);
  pnlProgressBar->setObjectName("pnlProgressBar");
  auto* bottom = new QVBoxLayout(pnlProgressBar);
  bottom->setContentsMargins(0, 0, 0, 0);
  lblMsgProcess = new QLabel(pnlProgressBar);
  lblMsgProcess->setObjectName("lblMsgProcess");
  lblMsgProcess->setStyleSheet(QStringLiteral("color: navy"));
  ProgressBar = new QProgressBar(pnlProgressBar);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  bottom->addWidget(lblMsgProcess);
  bottom->addWidget(ProgressBar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnExecute = new QPushButton(QStringLiteral("Выполнить"), pnlProgressBar);
  btnExecute->setObjectName("btnExecute");
  btnClose = new QPushButton(QStringLiteral("Закрыть"), pnlProgressBar);
  btnClose->setObjectName("btnClose");
  btnHelp = new QPushButton(QStringLiteral("Помощь"), pnlProgressBar);
  btnHelp->setObjectName("btnHelp");
  buttons->addWidget(btnExecute);
  buttons->addWidget(btnClose);
  buttons->addWidget(btnHelp);
  bottom->addLayout(buttons);
  lay->addWidget(pnlProgressBar);

  connect(btnExecute, &QPushButton::clicked, this, [this] { RunClick([this] { btnExecuteClick(); }); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { AppHelpContext(HelpContext()); });
  resize(620, 560);
  RefDtBeg = QDate::currentDate();
}

// The child widgets are deleted later, by the QWidget base destructor, so the list box still
// exists here and its item objects can be reached.
TfrmPrmLoadRefStd::~TfrmPrmLoadRefStd() { FreeItemObjects(); }

void TfrmPrmLoadRefStd::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; skipping them keeps the user's ticks, which a refill would drop.
  if (event->spontaneous()) return;
  FillRefList();
  lblMsgProcess->clear();
}

void TfrmPrmLoadRefStd::FreeItemObjects() {
  TCheckListBox* box = frameChLstBoxRefStd->chLstBox;
  // The objects go first, since clear() drops the rows through which they are reached.
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmPrmLoadRefStd::FillRefList() {
  XmlFolder = RefBookXmlFolder();
  dtTmPckDtBeg->setDate(RefDtBeg);
  frameChLstBoxRefStd->lblHead->setText(QStringLiteral("Список справочников:"));
  FreeItemObjects();
  TCheckListBox* box = frameChLstBoxRefStd->chLstBox;
  auto indic = std::make_unique<TfrmIndic>();
  // The catalogue has 48 rows and index 20 (V021) makes no step, hence 47. Rows left out of the
  // list step too, so this number follows the catalogue's size, not the files found.
  indic->SetMaxValue(47);
  indic->show();
  const std::vector<TRefBookRow>& rows = RefBookCatalogue();
  for (int i = 0; i < int(rows.size()); ++i) {
    const TRefBookRow& row = rows[i];
    QString caption = QString::fromUtf8(row.Caption);
    bool exists = false;
    QString path;
    if (row.File) path = RefBookPath(XmlFolder, QLatin1String(row.File), &exists);
    // A group row has no File, so exists stays false and only Always gets it listed.
    if (row.Listed == TRefListed::Always || exists) {
      if (caption.contains(QLatin1String("%s"))) {
        // The date stays empty when there is no load module or reading it throws, and the %s then
        // just vanishes from the caption.
        QString date;
        // A file without a readable header keeps its caption; its load reports the file.
        if (exists && DtMdInitDB) try {
            date = row.Date == TRefDateRd::Packet ? DtMdInitDB->GetPacketDate(path) : DtMdInitDB->GetZglvDate(path);
          } catch (const std::exception&) {
            date.clear();
          }
        caption.replace(QLatin1String("%s"), date);
      }
      // List positions differ from catalogue positions once a row is left out, so the item carries
      // its code for the load.
      box->AddItem(caption, new TCdVar(QString::fromLatin1(row.Code)));
    }
    if (i != 20) indic->StepIt();  // the rows 21 and 22 share one step
  }
}

void TfrmPrmLoadRefStd::AddLog(const QString& line) {
  memMsgLog->appendPlainText(line);
  memMsgLog->repaint();
}

void TfrmPrmLoadRefStd::btnExecuteClick() {
  TCheckListBox* box = frameChLstBoxRefStd->chLstBox;
  const int total = frameChLstBoxRefStd->CheckedCount();
  // A range of 0 to 0 would turn QProgressBar into a busy indicator, so with nothing ticked the
  // maximum is still 1.
  ProgressBar->setRange(0, qMax(total, 1));
  ProgressBar->setValue(0);
  if (total == 0) {
    ShowErrorMsg(QStringLiteral("Справочник не выбран!"));
    return;
  }
  // Asked before the journal is cleared, so a refusal keeps the previous journal and RefDtBeg.
  if (!AskYesNo(QStringLiteral("Вы проверили дату начала действия справочники?"))) return;
  std::optional<TWaitCursor> wait(std::in_place);
  memMsgLog->clear();
  RefDtBeg = dtTmPckDtBeg->date();
  int n = 0;
  try {
    for (int i = 0; i < box->Count(); ++i) {
      if (!box->Checked(i)) continue;
      ++n;
      const QString caption = box->ItemText(i);
      lblMsgProcess->setText(QStringLiteral("Обработка: %1 из %2 (%3)").arg(n).arg(total).arg(caption));
      lblMsgProcess->repaint();
      const auto* cd = dynamic_cast<const TCdVar*>(box->ItemObject(i));
      if (cd && !VarIsClear(cd->Value)) {
        QStringList lines;
        const bool ok = DtMdInitDB->LoadRefBook(XmlFolder, VarToStr(cd->Value), lines, RefDtBeg);
        // The lines are written before the result is checked, so a failed book's messages still
        // reach the journal. The throw then ends the loop: with three books ticked and the second
        // failing, the third is not tried and the bar stays at 1 of 3.
        for (const QString& line : lines) AddLog(line);
        if (!ok) throw Exception(DtMdInitDB->LastError);
        AddLog(QStringLiteral("%1: добавлено %2, изменено %3").arg(caption).arg(DtMdInitDB->Inserted).arg(DtMdInitDB->Updated));
      }
      ProgressBar->setValue(ProgressBar->value() + 1);
      // Lets the window repaint while clicks and keys wait, so the user cannot start a second run
      // or change the ticks in mid-loop.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    AddLog(QString());
    AddLog(QStringLiteral("Загрузка справочников завершена успешно!"));
  } catch (const std::exception& e) {
    // Ends the wait cursor before the message is shown; otherwise it would last until the function
    // returns.
    wait.reset();
    ShowErrorMsg(QStringLiteral("%1 (%2)").arg(DtMdInitDB ? DtMdInitDB->LastError : QString(), ExceptionMessage(e)));
  }
}
