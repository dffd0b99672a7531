/*
 * Manages the backup files of the archive folder: it lists them and creates, deletes or restores
 * one. Refresh copies the paths from AdmVars into the labels and calls FillList, which takes the
 * names from the database manager and then updates the buttons. Creating and restoring go through
 * AdmAskConnection and close with EndOperation before a result box appears. Both, like a deletion,
 * finish by filling the list again, so the list follows the folder.
 */
#include "FrameDBArchCopy.h"

#include "AdmGuard.h"
#include "AdmConnect.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DTools2Msg.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TframeDBArchCopy::TframeDBArchCopy(TDBManager* dbManager, QWidget* owner) : QWidget(owner), FDBManager(dbManager) {
  setObjectName(QStringLiteral("frameDBArchCopy"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblDBFile = new QLabel(this);
  lblArchDir = new QLabel(this);
  form->addRow(QStringLiteral("Файл базы данных:"), lblDBFile);
  form->addRow(QStringLiteral("Каталог архивных копий:"), lblArchDir);
  lay->addLayout(form);
  auto* grp = new QGroupBox(QStringLiteral("Список копий БД"), this);
  auto* grpLay = new QVBoxLayout(grp);
  lstBxCopy = new QListWidget(grp);
  grpLay->addWidget(lstBxCopy);
  lay->addWidget(grp, 1);
  auto* row = new QHBoxLayout;
  btnCreate = new QPushButton(QStringLiteral("Создать"), this);
  btnCreate->setToolTip(QStringLiteral("Создать копию БД"));
  btnDelete = new QPushButton(QStringLiteral("Удалить"), this);
  btnRestore = new QPushButton(QStringLiteral("Восстановить"), this);
  for (QPushButton* b : {btnCreate, btnDelete, btnRestore}) row->addWidget(b);
  row->addStretch();
  lay->addLayout(row);
  // Turns a member function pointer into the callable that AdmGuarded wraps, so the three buttons
  // share one way of calling their handlers.
  const auto guard = [this](void (TframeDBArchCopy::*f)()) { return AdmGuarded(this, [this, f] { (this->*f)(); }); };
  connect(btnCreate, &QPushButton::clicked, this, guard(&TframeDBArchCopy::CreateClick));
  connect(btnDelete, &QPushButton::clicked, this, guard(&TframeDBArchCopy::DeleteClick));
  connect(btnRestore, &QPushButton::clicked, this, guard(&TframeDBArchCopy::RestoreClick));
  // The list is still empty here, so "Удалить" and "Восстановить" start disabled until FillList
  // finds a file.
  UpdateButtons();
}

void TframeDBArchCopy::Refresh() {
  lblDBFile->setText(AdmVars().DatabaseFileName);
  lblArchDir->setText(AdmVars().DBArchCopyDir);
  FillList();
}

void TframeDBArchCopy::FillList() {
  lstBxCopy->clear();
  lstBxCopy->addItems(FDBManager->BackupFiles());
  UpdateButtons();
}

void TframeDBArchCopy::UpdateButtons() {
  // The buttons depend on the number of files, not on a selection, which is why both handlers
  // still check currentItem for null.
  const bool any = lstBxCopy->count() > 0;
  btnDelete->setEnabled(any);
  btnRestore->setEnabled(any);
}

void TframeDBArchCopy::CreateClick() {
  if (!AdmAskConnection(FDBManager, OnOperation)) return;
  QString error;
  const bool ok = FDBManager->BackupDB(error);
  // Ends the operation for both results, before a box can keep the user waiting with it open.
  FDBManager->EndOperation();
  if (!ok) {
    ShowErrorMsg(QStringLiteral("Ошибка при архивации БД! (%1)").arg(error));
    return;
  }
  ShowInfoMsg(QStringLiteral("Архивация с проверкой прошла успешно!"));
  FillList();
}

// Works on the folder alone, so no connection is set up and no password is asked.
void TframeDBArchCopy::DeleteClick() {
  QListWidgetItem* item = lstBxCopy->currentItem();
  if (!item) return;
  // The text is copied first, since FillList clears the list and that deletes its items.
  const QString name = item->text();
  if (!AskYesNo(QStringLiteral("Удалить копию БД (%1) ?").arg(name))) return;
  const QString path = QDir(AdmVars().DBArchCopyDir).filePath(name);
  if (QFile::exists(path)) QFile::remove(path);
  FillList();
}

void TframeDBArchCopy::RestoreClick() {
  QListWidgetItem* item = lstBxCopy->currentItem();
  if (!item) {
    ShowInfoMsg(QStringLiteral("Не выбрана копия БД!"));
    return;
  }
  const QString name = item->text();
  if (!AskYesNo(QStringLiteral("Восстановить БД из копии (%1) ?").arg(name))) return;
  const QString path = QDir(AdmVars().DBArchCopyDir).filePath(name);
  // Checked before the password prompt: a copy that has vanished from the folder ends the restore
  // quietly, with the database untouched.
  if (!QFile::exists(path)) return;
  if (!AdmAskConnection(FDBManager, OnOperation)) return;
  QString error;
  const bool ok = FDBManager->RestoreDB(path, error);
  FDBManager->EndOperation();
  if (!ok) {
    ShowErrorMsg(QStringLiteral("Ошибка при восстановлении БД! (%1)").arg(error));
    return;
  }
  ShowInfoMsg(QStringLiteral("Восстановление БД прошло успешно!"));
  // RestoreDB can return true and still fill error, so the text is shown as a warning after the
  // success message.
  if (!error.isEmpty()) ShowWarningMsg(error);  // what failed after the swap
  FillList();
}
