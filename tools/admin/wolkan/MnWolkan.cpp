#include "MnWolkan.h"

#include "AdmGuard.h"
#include "AdmConnect.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "CorvinaVersion.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "FrameConnectionLst.h"
#include "FrameDBArchCopy.h"
#include "FrameDBInit.h"
#include "FrameDBUpdate.h"
#include "AdmDirs.h"
#include "FrameParams.h"
#include "HelpViewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

QString TfrmMnWolkan::PrivDirOf(const QStringList& args) {
  return args.size() == 1 ? args.front() : QDir::homePath() + QStringLiteral("/.corvina/PrivDir");
}

QString TfrmMnWolkan::IniFileName() const { return QDir(FPrivDir).filePath(QStringLiteral("AdmVars.ini")); }

TfrmMnWolkan::TfrmMnWolkan(const QString& privDir, QWidget* owner)
    : QMainWindow(owner), FPrivDir(privDir), FDtMdAdm(std::make_unique<TDtMdAdm>()),
      FDBManager(std::make_unique<TDBManager>(FDtMdAdm.get())) {
  setObjectName(QStringLiteral("frmMnWolkan"));
  resize(930, 574);
  setMinimumSize(930, 535);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  QDir().mkpath(FPrivDir);
  AdmVars().LoadFromIni(IniFileName());
  statusBar()->showMessage(QString());
  SetAppHelpFile(QCoreApplication::applicationDirPath() + QStringLiteral("/../Hlp/WolkanUsDoc.chm"));

  auto* central = new QWidget(this);
  auto* lay = new QHBoxLayout(central);
  auto* column = new QVBoxLayout;
  grpBxData = new QGroupBox(central);
  grpBxData->setObjectName(QStringLiteral("grpBxData"));
  auto* dataLay = new QVBoxLayout(grpBxData);
  Pages = new QStackedWidget(grpBxData);
  dataLay->addWidget(Pages);
  frameEmpty = new TframeEmpty(Pages);
  frameConnectionLst = new TframeConnectionLst(FDtMdAdm.get(), FDBManager.get(), Pages);
  frameDBUpdate = new TframeDBUpdate(FDBManager.get(), AdmDirs().StartDisabledFile, FPrivDir, Pages);
  frameDBUpdate->OnLeave = [this] { ShowEmpty(); };
  frameMetaData = new TframeMetaData(FDBManager.get(), FPrivDir, Pages);
  frameParams = new TframeParams(Pages);
  frameParams->FillFromVars();
  frameDBArchCopy = new TframeDBArchCopy(FDBManager.get(), Pages);
  frameDBInit = new TframeDBInit(FDBManager.get(), FPrivDir, Pages);
  // The monitor shares the one connection: it stops before another
  // operation sets the connection up.
  frameMetaData->OnOperation = [this] { frameConnectionLst->StopClick(); };
  frameDBInit->OnOperation = [this] { frameConnectionLst->StopClick(); };
  frameDBArchCopy->OnOperation = [this] { frameConnectionLst->StopClick(); };
  for (QWidget* page : {static_cast<QWidget*>(frameEmpty), static_cast<QWidget*>(frameConnectionLst),
                        static_cast<QWidget*>(frameDBUpdate), static_cast<QWidget*>(frameMetaData), static_cast<QWidget*>(frameParams),
                        static_cast<QWidget*>(frameDBArchCopy), static_cast<QWidget*>(frameDBInit)})
    Pages->addWidget(page);

  struct TCmd {
    const char* Caption;
    const char* Name;
    void (TfrmMnWolkan::*Run)();
  };
  const TCmd cmds[] = {{"Параметры", "actParams", &TfrmMnWolkan::actParamsExecute},
                       {"Архивация БД", "actArchCopy", &TfrmMnWolkan::actArchCopyExecute},
                       {"Обновить БД", "actDBUpdate", &TfrmMnWolkan::actDBUpdateExecute},
                       {"Количество соединений", "actConnectionLst", &TfrmMnWolkan::actConnectionLstExecute},
                       {"Метаданные", "actMetaData", &TfrmMnWolkan::actMetaDataExecute}};
  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  file->addSeparator();
  QAction* exitAct = file->addAction(QStringLiteral("Выход"), this, [this] { close(); });
  exitAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  QMenu* service = menuBar()->addMenu(QStringLiteral("Сервис"));
  for (const TCmd& c : cmds) {
    auto* act = new QAction(QString::fromUtf8(c.Caption), this);
    act->setObjectName(QLatin1String(c.Name));
    connect(act, &QAction::triggered, this, AdmGuarded(this, [this, run = c.Run] { (this->*run)(); }));
    service->addAction(act);
    auto* b = new QPushButton(act->text(), central);
    b->setObjectName(QStringLiteral("btn") + QLatin1String(c.Name).mid(3));
    b->setFixedHeight(48);
    connect(b, &QPushButton::clicked, act, &QAction::trigger);
    column->addWidget(b);
  }
  const auto addCmd = [&](const char* caption, const char* name, void (TfrmMnWolkan::*run)()) {
    auto* act = service->addAction(QString::fromUtf8(caption), this, AdmGuarded(this, [this, run] { (this->*run)(); }));
    act->setObjectName(QLatin1String(name));
  };
  service->addSeparator();
  addCmd("Создать базу данных", "actCreateDB", &TfrmMnWolkan::actCreateDBExecute);
  addCmd("Инициализировать базу данных", "actDBInit", &TfrmMnWolkan::actDBInitExecute);
  addCmd("Проверить обновление", "actProgramUpdate", &TfrmMnWolkan::actProgramUpdateExecute);
  service->addSeparator();
  addCmd("Обновить значения генераторов", "actUpdGenerator", &TfrmMnWolkan::actUpdGeneratorExecute);
  QMenu* help = menuBar()->addMenu(QStringLiteral("Помощь"));
  help->addAction(QStringLiteral("Содержание"), this, [this] { actHelpExecute(); });
  column->addStretch();
  lay->addLayout(column);
  lay->addWidget(grpBxData, 1);
  setCentralWidget(central);
  SetAppTitle(QStringLiteral("Администратор БД (сборка %1)").arg(QStringLiteral(CORVINA_VERSION)));
  setWindowTitle(AppTitle());
  ShowEmpty();
}

TfrmMnWolkan::~TfrmMnWolkan() = default;

void TfrmMnWolkan::Bring(QWidget* page, const QString& caption) {
  Pages->setCurrentWidget(page);
  grpBxData->setTitle(caption);
}

void TfrmMnWolkan::ShowEmpty() { Bring(frameEmpty, QString()); }

void TfrmMnWolkan::LeaveWizard() {
  if (Pages->currentWidget() != frameDBUpdate) return;
  frameDBUpdate->LeaveWizard();
  ShowEmpty();
}

bool TfrmMnWolkan::LeavePage() {
  LeaveWizard();
  if (Pages->currentWidget() != frameParams) return true;
  if (!frameParams->CanLeave()) return false;
  frameParams->Apply();
  return true;
}

void TfrmMnWolkan::actParamsExecute() {
  if (!LeavePage()) return;
  frameParams->FillFromVars();
  Bring(frameParams, QStringLiteral("Параметры"));
}

void TfrmMnWolkan::actArchCopyExecute() {
  if (!LeavePage()) return;
  frameDBArchCopy->Refresh();
  Bring(frameDBArchCopy, QStringLiteral("Архивация БД"));
}

void TfrmMnWolkan::actDBUpdateExecute() {
  if (!LeavePage()) return;
  frameConnectionLst->StopClick();
  frameDBUpdate->Reset();
  Bring(frameDBUpdate, QStringLiteral("Модификация базы данных"));
}

void TfrmMnWolkan::actConnectionLstExecute() {
  if (!LeavePage()) return;
  Bring(frameConnectionLst, QStringLiteral("Список соединений"));
}

void TfrmMnWolkan::actMetaDataExecute() {
  if (!LeavePage()) return;
  frameMetaData->memMetaData->clear();
  Bring(frameMetaData, QStringLiteral("Метаданные"));
}

void TfrmMnWolkan::actDBInitExecute() {
  if (!LeavePage()) return;
  frameDBInit->memLog->clear();
  Bring(frameDBInit, QStringLiteral("Инициализация БД"));
}

void TfrmMnWolkan::actCreateDBExecute() {
  if (!AskYesNo(QStringLiteral("Создать файл базы данных?"))) return;
  LeaveWizard();
  if (!AdmAskConnection(FDBManager.get(), [this] { frameConnectionLst->StopClick(); })) return;
  QString script, error;
  const bool ok = FDBManager->CreateDB(script, error);
  FDBManager->EndOperation();
  if (!ok)
    ShowErrorMsg(error);
  else
    ShowInfoMsg(QStringLiteral("Файл базы данных создан успешно!"));
}

void TfrmMnWolkan::actUpdGeneratorExecute() {
  if (!LeavePage()) return;
  ShowEmpty();
  // The monitor shares the one connection: it stops before the connection
  // is set up for this operation.
  if (!AdmAskConnection(FDBManager.get(), [this] { frameConnectionLst->StopClick(); })) return;
  try {
    FDBManager->UpdateGenerators();
  } catch (...) {
    FDBManager->EndOperation();
    throw;
  }
  FDBManager->EndOperation();
  ShowInfoMsg(QStringLiteral("Установка значений генераторов успешно завершена"));
}

void TfrmMnWolkan::actProgramUpdateExecute() {
  LeaveWizard();
  QString error;
  if (!FDBManager->InstallProgramUpdate(error)) {
    ShowErrorMsgCaption(AppTitle(), error);
    return;
  }
  if (FDBManager->Closing) close();
}

void TfrmMnWolkan::actHelpExecute() {
  if (QWidget* w = HtmlHelp(AppHelpFile(), HH_DISPLAY_TOPIC, 0)) {
    // Over the top right quarter of the screen.
    const QRect s = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    w->setGeometry(s.width() / 2, 0, s.width() / 2, s.height() / 2);
  }
}

void TfrmMnWolkan::closeEvent(QCloseEvent* event) {
  try {
    if (Pages->currentWidget() == frameParams) {
      if (!frameParams->CanLeave()) {
        event->ignore();
        return;
      }
      frameParams->Apply();
    }
    frameConnectionLst->StopClick();
    AdmVars().SaveToIni(IniFileName());
    event->accept();
  } catch (const std::exception& e) {
    event->ignore();
    AppHandleException(this, e);
  }
}
