/*
 * Holds two pages built alike, one that initialises an empty database and one that shows its
 * metadata, plus the save dialog they share. Each page has a memo filled by its first button and
 * written to a file by its second. The database work starts with AdmAskConnection and must reach
 * EndOperation on every path, so exceptions are caught, the operation ended and the exception
 * passed on. Saving uses the memo's text and needs no connection.
 */
#include "FrameDBInit.h"

#include "AdmConnect.h"
#include "AdmGuard.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "OutFileSet.h"
#include "WaitCursor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// An empty result stands for a cancelled dialog or a declined replacement, and callers then show
// no message. A failed write does not return at all but raises.
QString SaveTextToPickedFile(QWidget* parent, const QString& dir, const QString& text) {
  QFileDialog dlg(parent, QStringLiteral("Сохранить"), dir, QStringLiteral("Файлы SQL (*.sql);;Все файлы (*)"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // Applied when the typed name has no extension: "log" becomes "log.sql".
  dlg.setDefaultSuffix(QStringLiteral("sql"));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::DontConfirmOverwrite);  // asked below in the program's words
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  const QString file = dlg.selectedFiles().front();
  if (QFileInfo::exists(file) && !AskYesNo(QStringLiteral("Файл %1 уже существует. Заменить?").arg(file))) return QString();
  // Whole or not at all: a failure raises naming the file, before any box
  // tells of a save.
  WriteFileWhole(file, text.endsWith(QLatin1Char('\n')) ? text.toUtf8() : (text + QLatin1Char('\n')).toUtf8());
  return file;
}

namespace {
// A page of a memo and two buttons below it.
void frmDBInitLayout(QWidget* page, QPlainTextEdit*& memo, QPushButton*& first, const QString& firstCaption,
                     QPushButton*& save) {
  auto* lay = new QVBoxLayout(page);
  // The references are the frame's own members, which hold no valid pointer before this call; the
  // constructors therefore name and connect the widgets after it.
  memo = new QPlainTextEdit(page);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  lay->addWidget(memo, 1);
  auto* row = new QHBoxLayout;
  first = new QPushButton(firstCaption, page);
  save = new QPushButton(QStringLiteral("Сохранить"), page);
  row->addWidget(first);
  row->addWidget(save);
  row->addStretch();
  lay->addLayout(row);
}
}  // namespace

TframeDBInit::TframeDBInit(TDBManager* dbManager, const QString& saveDir, QWidget* owner)
    : QWidget(owner), FDBManager(dbManager), FSaveDir(saveDir) {
  setObjectName(QStringLiteral("frameDBInit"));
  frmDBInitLayout(this, memLog, btnInit, QStringLiteral("Инициализировать"), btnSave);
  memLog->setObjectName(QStringLiteral("memLog"));
  connect(btnInit, &QPushButton::clicked, this, AdmGuarded(this, [this] { InitClick(); }));
  connect(btnSave, &QPushButton::clicked, this, AdmGuarded(this, [this] { SaveClick(); }));
}

void TframeDBInit::InitClick() {
  // The password first: the check runs on the connection of this operation.
  if (!AdmAskConnection(FDBManager, OnOperation)) return;
  QString error;
  bool ok = false;
  try {
    // False has two meanings told apart by error: a text there means the check itself failed, an
    // empty one that the database is already initialised. Either way the operation ends before the
    // box opens.
    if (!FDBManager->IsInitNeeded(error)) {
      FDBManager->EndOperation();
      if (!error.isEmpty())
        ShowErrorMsg(error);
      else
        ShowInfoMsg(QStringLiteral("База данных уже инициализирована!"));
      return;
    }
    QStringList lines;
    ok = FDBManager->InitDB(lines);
    // The log is shown even when InitDB returns false, because it is then the user's account of
    // what happened. Lines are appended, so a second run adds to the first.
    for (const QString& l : lines) memLog->appendPlainText(l);
  } catch (...) {
    // Ends the operation before the exception travels on to the caller; without this the
    // connection set up above would stay in use.
    FDBManager->EndOperation();
    throw;
  }
  FDBManager->EndOperation();
  if (ok) ShowInfoMsg(QStringLiteral("База данных инициализирована успешно!"));
}

void TframeDBInit::SaveClick() {
  if (memLog->toPlainText().isEmpty()) {
    ShowInfoMsg(QStringLiteral("Журнал изменений пуст!"));
    return;
  }
  const QString file = SaveTextToPickedFile(this, FSaveDir, memLog->toPlainText());
  if (!file.isEmpty()) ShowInfoMsg(QStringLiteral("Журнал изменений успешно записаны в файл %1!").arg(file));
}

TframeMetaData::TframeMetaData(TDBManager* dbManager, const QString& saveDir, QWidget* owner)
    : QWidget(owner), FDBManager(dbManager), FSaveDir(saveDir) {
  setObjectName(QStringLiteral("frameMetaData"));
  frmDBInitLayout(this, memMetaData, btnGet, QStringLiteral("Получить метаданные"), btnSave);
  memMetaData->setObjectName(QStringLiteral("memMetaData"));
  connect(btnGet, &QPushButton::clicked, this, AdmGuarded(this, [this] { GetClick(); }));
  connect(btnSave, &QPushButton::clicked, this, AdmGuarded(this, [this] { SaveClick(); }));
}

void TframeMetaData::GetClick() {
  if (!AdmAskConnection(FDBManager, OnOperation)) return;
  QStringList lines;
  try {
    // The cursor object lives inside the try block, so it is destroyed before the catch block or
    // anything after it runs.
    TWaitCursor wait;
    FDBManager->ExtractMetadata(lines);
  } catch (...) {
    FDBManager->EndOperation();
    throw;
  }
  FDBManager->EndOperation();
  // Reached only after a complete extraction; a failure leaves the memo with its earlier text.
  memMetaData->setPlainText(lines.join(QLatin1Char('\n')));
}

void TframeMetaData::SaveClick() {
  if (memMetaData->toPlainText().isEmpty()) {
    ShowInfoMsg(QStringLiteral("Файл метаданных еще не подготовлен!"));
    return;
  }
  const QString file = SaveTextToPickedFile(this, FSaveDir, memMetaData->toPlainText());
  if (!file.isEmpty()) ShowInfoMsg(QStringLiteral("Метаданные успешно записаны в файл %1!").arg(file));
}
