/*
 * Leads the user through a database update as a wizard of nine pages, from the password over
 * exclusive access and scripts back to shared access. SetPage shows a page and works out its
 * neighbours, NextClick lets CheckPage decide whether the page may be left, and the handlers of
 * each page do the database work through the manager. The pages share AccessMode, FOnlyOwn, the
 * manager's Scripts and Outcome, which the last page displays. A marker file on disk records that
 * the main application's start is blocked, and it outlives the wizard.
 */
#include "FrameDBUpdate.h"
#include "OutFileSet.h"

#include "AdmConnect.h"
#include "AdmGuard.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "FrameDBInit.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Title and hint of one page as UTF-8 literals; SetPage converts them with fromUtf8.
struct TDbWizPage {
  const char* Caption;
  const char* Hint;
};
// Indexed by page number minus 1, so the order here must match the order in which the constructor
// adds pages to the stack: page 4 is entry 3, "Загрузка скриптов".
const TDbWizPage cDbWizPages[9] = {
    {"Регистрация", "Введите имя файла БД, имя пользователя и пароль"},
    {"Активные соединения",
     "Пошлите сообщение всем активным пользователям, работающим с базой данных и дождитесь завершения их работы."},
    {"Монопольный доступ", "Переведите базу данных в режим монопольного доступа"},
    {"Загрузка скриптов", "Выполните загрузку скриптов для выполнения обновления"},
    {"Проверка скриптов", "Выполните проверку скриптов на корректность"},
    {"Обновление", "Выполните обновление базы данных, запустив необходимые скрипты на выполнение."},
    {"Сравнение", "Выполните сравнение метаданных рабочей базы данных и эталонной."},
    {"Общий доступ", "Переведите базу данных в режим общего доступа"},
    {"Готово", ""}};

// The parent is passed explicitly because a row layout often gets its buttons before it is
// attached to a page and could not supply one yet.
QPushButton* dbWizButton(QWidget* page, QLayout* lay, const QString& caption) {
  auto* b = new QPushButton(caption, page);
  lay->addWidget(b);
  return b;
}

QPlainTextEdit* dbWizMemo(QWidget* page, QLayout* lay) {
  auto* m = new QPlainTextEdit(page);
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  lay->addWidget(m);
  return m;
}
}  // namespace

// Builds all nine pages at once, in wizard order, since a page's number is its position in the
// stack plus 1. Inserting a page means adjusting cDbWizPages, the ranges in SetPage and the cases
// in CheckPage as well.
TframeDBUpdate::TframeDBUpdate(TDBManager* dbManager, const QString& markerFile, const QString& saveDir, QWidget* owner)
    : QWidget(owner), FDBManager(dbManager), FMarker(markerFile), FSaveDir(saveDir) {
  setObjectName(QStringLiteral("frameDBUpdate"));
  auto* lay = new QVBoxLayout(this);
  lblCaption = new QLabel(this);
  QFont f = lblCaption->font();
  f.setBold(true);
  lblCaption->setFont(f);
  lblHint = new QLabel(this);
  lblHint->setWordWrap(true);
  lay->addWidget(lblCaption);
  lay->addWidget(lblHint);
  pnlDescription = new QWidget(this);
  auto* desc = new QFormLayout(pnlDescription);
  lblDBFile = new QLabel(pnlDescription);
  lblState = new QLabel(pnlDescription);
  lblVersion = new QLabel(pnlDescription);
  desc->addRow(QStringLiteral("База данных:"), lblDBFile);
  desc->addRow(QStringLiteral("Состояние:"), lblState);
  desc->addRow(QStringLiteral("Версия:"), lblVersion);
  lay->addWidget(pnlDescription);
  Pages = new QStackedWidget(this);
  lay->addWidget(Pages, 1);
  const auto guard = [this](auto f) { return AdmGuarded(this, std::move(f)); };
  // 1
  {
    auto* p = new QWidget(Pages);
    auto* l = new QFormLayout(p);
    edPassword = new QLineEdit(p);
    edPassword->setEchoMode(QLineEdit::Password);
    l->addRow(QStringLiteral("Пароль:"), edPassword);
    // Enter in the password field acts like "Далее >", including the check of page 1.
    connect(edPassword, &QLineEdit::returnPressed, this, guard([this] { NextClick(); }));
    Pages->addWidget(p);
  }
  // 2
  {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    lstUsers = new QListWidget(p);
    l->addWidget(lstUsers);
    auto* row = new QHBoxLayout;
    btnRefresh = dbWizButton(p, row, QStringLiteral("Обновить"));
    btnPostClose = dbWizButton(p, row, QStringLiteral("Послать сообщение о закрытии БД"));
    btnKill = dbWizButton(p, row, QStringLiteral("Закрыть \"зависшие\" соединения"));
    l->addLayout(row);
    lblCountdown = new QLabel(p);
    l->addWidget(lblCountdown);
    chkBlockStart = new QCheckBox(QStringLiteral("Запретить запуск основного приложения"), p);
    l->addWidget(chkBlockStart);
    Countdown = new QTimer(this);
    // One tick per second, so Remaining can be counted and displayed directly in seconds.
    Countdown->setInterval(1000);
    connect(Countdown, &QTimer::timeout, this, guard([this] { CountdownTick(); }));
    connect(btnRefresh, &QPushButton::clicked, this, guard([this] { RefreshUsers(); }));
    connect(btnPostClose, &QPushButton::clicked, this, guard([this] { PostCloseClick(); }));
    connect(btnKill, &QPushButton::clicked, this, guard([this] { KillClick(); }));
    // Uses clicked, which a user's click emits but setChecked does not. SetStartBlocked can
    // therefore set the box itself without calling itself again, and ResetView can clear it
    // without deleting the marker file.
    connect(chkBlockStart, &QCheckBox::clicked, this, [this](bool on) { SetStartBlocked(on); });
    Pages->addWidget(p);
  }
  // 3
  {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    btnShutdown = dbWizButton(p, l, QStringLiteral("Перевести БД в монопольный режим"));
    l->addStretch();
    connect(btnShutdown, &QPushButton::clicked, this, guard([this] { ShutdownClick(); }));
    Pages->addWidget(p);
  }
  // 4
  {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    lstScripts = new QListWidget(p);
    l->addWidget(lstScripts);
    auto* row = new QHBoxLayout;
    btnLoad = dbWizButton(p, row, QStringLiteral("Загрузить"));
    btnSelectAll = dbWizButton(p, row, QStringLiteral("Выделить все элементы"));
    btnUnselectAll = dbWizButton(p, row, QStringLiteral("Отменить выбор для всех элементов"));
    l->addLayout(row);
    connect(btnLoad, &QPushButton::clicked, this, guard([this] { LoadClick(); }));
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
    // Rows and the manager's Scripts run in parallel, so row 2 belongs to Scripts[2]. The tick is
    // stored there straight away, because CheckPage reads Selected and not the list. The range
    // check covers moments when the two differ in length.
    connect(lstScripts, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
      const int i = lstScripts->row(item);
      if (i >= 0 && size_t(i) < FDBManager->Scripts.size())
        FDBManager->Scripts[size_t(i)]->Selected = item->checkState() == Qt::Checked;
    });
    Pages->addWidget(p);
  }
  // 5, 6, 7: a memo with its buttons.
  const auto memoPage = [&](QPlainTextEdit*& memo, std::initializer_list<std::pair<QPushButton**, const char*>> buttons,
                            const QString& saveDone) {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    memo = dbWizMemo(p, l);
    auto* row = new QHBoxLayout;
    for (const auto& [b, caption] : buttons) *b = dbWizButton(p, row, QString::fromUtf8(caption));
    QPushButton* save = dbWizButton(p, row, QStringLiteral("Сохранить"));
    row->addStretch();
    l->addLayout(row);
    // The pointer is copied so that the click handler captures a value: the parameters of this
    // lambda are gone by the time the button is pressed.
    QPlainTextEdit* m = memo;
    connect(save, &QPushButton::clicked, this, guard([this, m, saveDone] { SaveMemo(m, saveDone); }));
    Pages->addWidget(p);
  };
  memoPage(memValidate, {{&btnValidate, "Проверить"}}, QStringLiteral("Журнал успешно записаны в файл %1!"));
  memoPage(memUpdate, {{&btnRun, "Выполнить"}}, QStringLiteral("Журнал успешно записаны в файл %1!"));
  memoPage(memCompare,
           {{&btnCompare, "Сравнить"}, {&btnCompareIBE, "Сравнить IBExpert"},
            {&btnRunCompare, "Выполнить скрипт сравнения IBExpert"}},
           QStringLiteral("Скрипт успешно записан в файл %1!"));
  // These connections have to follow the memoPage calls, which are what create the buttons.
  connect(btnValidate, &QPushButton::clicked, this, guard([this] { ValidateClick(); }));
  connect(btnRun, &QPushButton::clicked, this, guard([this] { RunClick(); }));
  connect(btnCompare, &QPushButton::clicked, this, guard([this] { CompareClick(); }));
  connect(btnCompareIBE, &QPushButton::clicked, this, guard([this] { CompareIBEClick(); }));
  connect(btnRunCompare, &QPushButton::clicked, this, guard([this] { RunCompareClick(); }));
  // 8
  {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    btnOnline = dbWizButton(p, l, QStringLiteral("Перевести БД в многопользовательский доступ"));
    l->addStretch();
    connect(btnOnline, &QPushButton::clicked, this, guard([this] { OnlineClick(); }));
    Pages->addWidget(p);
  }
  // 9
  {
    auto* p = new QWidget(Pages);
    auto* l = new QVBoxLayout(p);
    lblOutcome = new QLabel(p);
    lblOutcome->setWordWrap(true);
    l->addWidget(lblOutcome);
    l->addStretch();
    Pages->addWidget(p);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnBack = dbWizButton(this, buttons, QStringLiteral("< Назад"));
  btnNext = dbWizButton(this, buttons, QStringLiteral("Далее >"));
  btnCancel = dbWizButton(this, buttons, QStringLiteral("Отмена"));
  lay->addLayout(buttons);
  connect(btnBack, &QPushButton::clicked, this, guard([this] { BackClick(); }));
  connect(btnNext, &QPushButton::clicked, this, guard([this] { NextClick(); }));
  // The same button reads "Готово" on page 9, so finishing and cancelling take the same way out.
  // OnLeave is optional.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    LeaveWizard();
    if (OnLeave) OnLeave();
  });
  // Created with the window: the marker of an earlier run stays until the
  // wizard is opened.
  ResetView();
}

TframeDBUpdate::~TframeDBUpdate() { Countdown->stop(); }

// Leaves the marker file alone: a start blocked on page 2 stays blocked after the wizard closes,
// until the box is cleared, OnlineClick succeeds or Reset runs.
void TframeDBUpdate::LeaveWizard() {
  Countdown->stop();
  FDBManager->EndOperation();
}

// Pages are numbered from 1 everywhere in this class, while the stack counts from 0.
int TframeDBUpdate::Page() const { return Pages->currentIndex() + 1; }

// For opening the wizard anew: besides the view it also removes the marker file, which ResetView
// by itself keeps.
void TframeDBUpdate::Reset() {
  ResetView();
  SetStartBlocked(false);
}

void TframeDBUpdate::ResetView() {
  Countdown->stop();
  FNext = FBack = 0;
  lblCaption->show();
  lblHint->show();
  // The text page 9 shows if the user gets there without running an update; RunClick hands the
  // same string to RunUpdate.
  Outcome = QStringLiteral("Обновление не устанавливалось!");
  chkBlockStart->setChecked(false);
  // The scripts belong to the manager and would otherwise survive into the next run; they are
  // cleared together with the list to keep rows and entries matched.
  FDBManager->Scripts.clear();
  lstScripts->clear();
  for (QPlainTextEdit* m : {memValidate, memUpdate, memCompare}) m->clear();
  SetPage(1);
  edPassword->clear();
  edPassword->setFocus();
  pnlDescription->hide();
}

// Takes a number from 1 to 9 and does not check it, although it indexes cDbWizPages.
void TframeDBUpdate::SetPage(int page) {
  Pages->setCurrentIndex(page - 1);
  lblCaption->setText(QString::fromUtf8(cDbWizPages[page - 1].Caption));
  lblHint->setText(QString::fromUtf8(cDbWizPages[page - 1].Hint));
  // 0 means there is no such neighbour. Page 1 gives next 2 and back 0, page 4 gives 5 and 3, page
  // 9 gives 0 for both, so a finished wizard cannot be walked back. The values are fixed per page:
  // after a jump from 4 to 8, back leads to 7.
  FNext = page < 9 ? page + 1 : 0;
  FBack = page > 1 && page < 9 ? page - 1 : 0;
  btnNext->setEnabled(FNext != 0);
  btnBack->setEnabled(FBack != 0);
  btnCancel->setText(page == 9 ? QStringLiteral("Готово") : QStringLiteral("Отмена"));
  pnlDescription->setVisible(page >= 2 && page <= 8);
  // Every entry to page 2, also by "< Назад", reads the users again, so FOnlyOwn does not stem
  // from an earlier visit.
  if (page == 2) {
    lblCountdown->clear();
    RefreshUsers();
  }
  if (page == 9) {
    lblCaption->hide();
    lblHint->hide();
    lblOutcome->setText(Outcome);
  } else {
    lblCaption->show();
    lblHint->show();
  }
}

void TframeDBUpdate::NextClick() {
  // CheckPage must run before FNext is used below, because on page 4 it may redirect FNext to 8.
  if (FNext == 0 || !CheckPage()) return;
  SetPage(FNext);
}

void TframeDBUpdate::BackClick() {
  // Going back makes no checks and undoes nothing; access mode, scripts and marker stay as they
  // are.
  if (FBack != 0) SetPage(FBack);
}

// 0 is shared and 1 exclusive access, and the button leading to the other mode is enabled. For
// another value the state is blank and both buttons keep their last setting.
void TframeDBUpdate::ShowAccessMode() {
  lblState->setText(AccessMode == 0   ? QStringLiteral("Многопользовательский доступ")
                    : AccessMode == 1 ? QStringLiteral("Монопольный доступ")
                                      : QString());
  if (AccessMode == 0) {
    btnShutdown->setEnabled(true);
    btnOnline->setEnabled(false);
  } else if (AccessMode == 1) {
    btnShutdown->setEnabled(false);
    btnOnline->setEnabled(true);
  }
}

// Tells whether the current page may be left forwards. A refusal explains itself in a box, and an
// exception leaves the page as it is, since NextClick then never reaches SetPage.
bool TframeDBUpdate::CheckPage() {
  switch (Page()) {
    case 1: {
      QString password = edPassword->text();
      AdmSetConnection(FDBManager, password);
      // The connection's error goes to the application's handler; the page stays.
      FDBManager->Connect();
      QString error;
      bool ok = false;
      try {
        // Mode, file name and version are read here once for the panel that appears from page 2
        // on. The connection is opened for this alone and closed on both the normal and the
        // failing path.
        AccessMode = FDBManager->ReadAccessMode();
        ShowAccessMode();
        lblDBFile->setText(AdmVars().DatabaseFileName);
        ok = FDBManager->ReadDBVersion(error);
        lblVersion->setText(FDBManager->DBVersion);
      } catch (...) {
        FDBManager->Disconnect();
        throw;
      }
      FDBManager->Disconnect();
      // A failed version check keeps the user on page 1 with the reason shown.
      if (!ok) ShowInfoMsg(error);
      return ok;
    }
    case 2:
      // Goes by the last RefreshUsers and does not ask the database again, so after users have
      // left the list must be refreshed, by button or at the end of the countdown.
      if (!FOnlyOwn) {
        ShowInfoMsg(QStringLiteral("Не все активные пользователи отключились!"));
        return false;
      }
      if (!chkBlockStart->isChecked()) {
        ShowInfoMsg(QStringLiteral("Вы не запретили запуск основного приложения!"));
        return false;
      }
      return true;
    case 3:
      // Relies on the mode read back after ShutdownClick, so the scripts cannot be reached while
      // the database is still shared.
      if (AccessMode != 1) {
        ShowInfoMsg(QStringLiteral("БД не переведена в режим монопольного доступа!"));
        return false;
      }
      return true;
    case 4: {
      // With no scripts loaded, "yes" goes on to page 5. With scripts loaded but none ticked,
      // "yes" stays on this page. "No" sends both cases to page 8, past checking, update and
      // comparison, because exclusive access still has to be lifted there.
      if (FDBManager->Scripts.empty()) {
        if (AskYesNo(QStringLiteral("Не загружены скрипты для обработки! Желаете продолжить?"))) return true;
        FNext = 8;
        return true;
      }
      for (const auto& s : FDBManager->Scripts)
        if (s->Selected) return true;
      if (AskYesNo(QStringLiteral("Не выбраны скрипты для обработки! Желаете продолжить?"))) return false;
      FNext = 8;
      return true;
    }
    case 8:
      // Blocks the last page until the database is shared again; otherwise the wizard could end
      // with users locked out.
      if (AccessMode == 1) {
        ShowInfoMsg(QStringLiteral("БД находится в режиме монопольного доступа!"));
        return false;
      }
      return true;
    // Pages 5, 6 and 7 may be left without checking, updating or comparing anything.
    default:
      return true;
  }
}

void TframeDBUpdate::RefreshUsers() {
  lstUsers->clear();
  try {
    lstUsers->addItems(FDBManager->ListUsers(&FOnlyOwn));
  } catch (const std::exception& e) {
    // A failed query counts as others being connected, so page 2 cannot be passed on an old
    // answer.
    FOnlyOwn = false;
    ShowFailureMsg(QStringLiteral("Не удалось получить список пользователей"), e);
  }
}

void TframeDBUpdate::PostCloseClick() {
  if (!AskOkCancel(QStringLiteral("Послать сообщение пользователям?"))) return;
  try {
    FDBManager->Connect();
  } catch (const std::exception&) {
    FDBManager->Disconnect();
    ShowErrorMsg(QStringLiteral("Невозможно соединиться с БД."));
    return;
  }
  try {
    FDBManager->PostCloseEvent();
  } catch (const std::exception& e) {
    FDBManager->Disconnect();
    ShowFailureMsg(QStringLiteral("Не удалось послать задачам команду закрытия"), e);
    return;
  }
  // The connection is closed before the wait begins, as the countdown needs none.
  FDBManager->Disconnect();
  // Allows 30 ticks of one second. Pressing the button again sets 30 anew and restarts the timer.
  Remaining = 30;
  Countdown->start();
}

// The first tick shows 29 and the thirtieth 0; that one falls through to the end of the wait and
// refreshes the list, which settles whether page 2 can be left.
void TframeDBUpdate::CountdownTick() {
  --Remaining;
  lblCountdown->setText(QStringLiteral("Осталось: %1 сек.").arg(Remaining));
  if (Remaining > 0) return;
  // Stopped before the refresh and the box, so no further tick counts below 0 while the message is
  // open.
  Countdown->stop();
  RefreshUsers();
  ShowInfoMsg(QStringLiteral("Время ожидания для закрытия задачи закончилось."));
}

void TframeDBUpdate::KillClick() {
  if (!AskYesNo(QStringLiteral("Закрыть принудительно \"зависшие\" соединения?"))) return;
  try {
    FDBManager->KillOtherConnections();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось закрыть соединения"), e);
  }
}

// The block is the existence of the file FMarker, written without content. Testing for it first
// makes repeated calls with the same value harmless, and the check box is brought in line
// afterwards.
void TframeDBUpdate::SetStartBlocked(bool blocked) {
  if (blocked) {
    if (!QFile::exists(FMarker)) {
      try {
        WriteFileWhole(FMarker, QByteArray());
      } catch (const Exception& e) {
        ShowFailureMsg(QStringLiteral("Запуск программы не заблокирован"), e);
      }
    }
    chkBlockStart->setChecked(true);
  } else {
    if (QFile::exists(FMarker)) QFile::remove(FMarker);
    chkBlockStart->setChecked(false);
  }
}

void TframeDBUpdate::ShutdownClick() {
  {
    TWaitCursor wait;
    FDBManager->ShutdownDB();
  }
  // The mode is read back from the database instead of being assumed, and CheckPage relies on it.
  // If ShutdownDB raises, this line is not reached and the old mode stands.
  AccessMode = FDBManager->ReadAccessMode();
  ShowAccessMode();
}

void TframeDBUpdate::OnlineClick() {
  try {
    TWaitCursor wait;
    FDBManager->BringDBOnline();
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось перевести БД в рабочий режим"), e);
    return;
  }
  // Comes after the database is online: on a failure the return above keeps the main application
  // blocked.
  SetStartBlocked(false);
  AccessMode = FDBManager->ReadAccessMode();
  ShowAccessMode();
}

void TframeDBUpdate::FillScripts() {
  // Needed because setFlags already reports a changed item. The handler from the constructor would
  // then see an item without a tick and store Selected as false, before the line that reads
  // Selected to set the tick.
  const QSignalBlocker block(lstScripts);
  lstScripts->clear();
  for (const auto& s : FDBManager->Scripts) {
    auto* item = new QListWidgetItem(s->FilePath, lstScripts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(s->Selected ? Qt::Checked : Qt::Unchecked);
  }
  if (lstScripts->count() > 0) lstScripts->setCurrentRow(0);
}

void TframeDBUpdate::LoadClick() {
  lstScripts->clear();
  QString message;
  const bool loaded = FDBManager->LoadUpdateScripts(message);
  // Runs whether or not loading succeeded, so the list shows what the manager really holds.
  FillScripts();
  if (!loaded) ShowInfoMsg(message);
}

void TframeDBUpdate::SelectAll(bool on) {
  // Signals are left on here: each changed tick reaches the itemChanged handler, and that is what
  // updates Selected in the scripts.
  for (int i = 0; i < lstScripts->count(); ++i) lstScripts->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TframeDBUpdate::ValidateClick() {
  // Log is shared by the manager's operations, so each one first points it at the memo of its own
  // page.
  FDBManager->Log.SetMemo(memValidate);
  FDBManager->ValidateSelectedScripts();
}

void TframeDBUpdate::RunClick() {
  if (!AskYesNo(QStringLiteral("Выполнить обновление?"))) return;
  TWaitCursor wait;
  FDBManager->Log.SetMemo(memUpdate);
  // The log file name is set when an archive folder is configured; a folder "/arch" gives
  // "/arch/DBUpdate.log".
  if (!AdmVars().DBArchCopyDir.isEmpty())
    FDBManager->Log.FileName = QDir(AdmVars().DBArchCopyDir).filePath(QStringLiteral("DBUpdate.log"));
  const bool ok = FDBManager->RunUpdate(Outcome);
  // Detaches the memo before the result is looked at, so later log lines do not land on the update
  // page.
  FDBManager->Log.SetMemo(nullptr);
  if (!ok) return;
  QString message;
  // After a successful run the script list and the version label are brought up to date. The
  // message of this reload is not shown, because the outcome of the update follows.
  FDBManager->LoadUpdateScripts(message);
  FillScripts();
  lblVersion->setText(FDBManager->DBVersion);
  // A log that could not be written is told instead: never as a success.
  if (!FDBManager->LogWriteError.isEmpty())
    ShowErrorMsg(FDBManager->LogWriteError);
  else
    ShowInfoMsg(Outcome);
}

void TframeDBUpdate::CompareClick() {
  QStringList lines;
  QString error;
  if (!FDBManager->CompareMetadataFc(lines, error)) {
    // Kept for RunCompareClick, which shows it if its script fails. The memo still holds its
    // former text at this point.
    FLastCompareError = error;
    ShowErrorMsg(error);
    return;
  }
  memCompare->setPlainText(lines.join(QLatin1Char('\n')));
  for (const QString& l : lines)
    if (l.contains(QStringLiteral("no differences encountered"))) {
      ShowInfoMsg(QStringLiteral("Сравнение прошло успешно!"));
      break;
    }
}

void TframeDBUpdate::CompareIBEClick() {
  memCompare->clear();
  QStringList lines;
  QString error;
  if (FDBManager->CompareMetadataIBE(lines, error))
    memCompare->setPlainText(lines.join(QLatin1Char('\n')));
  else
    FLastCompareError = error;
}

void TframeDBUpdate::RunCompareClick() {
  memCompare->clear();
  const int r = FDBManager->RunCompareScript();
  memCompare->setPlainText(FDBManager->Log.Lines().join(QLatin1Char('\n')));
  // 1 is the one result taken as success. For others the last comparison error is shown if there
  // is one, since a failed comparison may explain the missing script, and a general text if not.
  if (r == 1)
    ShowInfoMsg(QStringLiteral("Скрипт выполнен успешно!"));
  else
    ShowErrorMsg(FLastCompareError.isEmpty() ? QStringLiteral("Скрипт сравнения не выполнен!") : FLastCompareError);
}

// doneFormat contains one %1, which receives the file name; an empty name means nothing was saved
// and no message appears.
void TframeDBUpdate::SaveMemo(QPlainTextEdit* memo, const QString& doneFormat) {
  const QString file = SaveTextToPickedFile(this, FSaveDir, memo->toPlainText());
  if (!file.isEmpty()) ShowInfoMsg(doneFormat.arg(file));
}
