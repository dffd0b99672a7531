#include "OutFileSet.h"

#include "DMFileDBF.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

void CheckOutDir(const QString& folder) {
  const QFileInfo dir(folder);
  if (folder.isEmpty() || !dir.isDir())
    throw Exception(QStringLiteral("Папка %1 не найдена").arg(QDir::toNativeSeparators(folder)));
  if (!dir.isWritable())
    throw Exception(QStringLiteral("Нет доступа на запись в папку %1").arg(QDir::toNativeSeparators(folder)));
}

void CheckTarget(const QString& folder, const QString& name) {
  if (name.isEmpty()) throw Exception(QStringLiteral("Для счета не указано имя файла"));
  CheckOutFileName(name);
  CheckOutDir(folder);
}

namespace {
// A new empty file of a unique name beside target, kept: "<name>.XXXXXX.<ext>".
QString OutFileReserveBeside(const QString& target, const char* ext) {
  const QFileInfo info(target);
  QTemporaryFile f(info.absoluteDir().filePath(QStringLiteral("%1.XXXXXX.%2").arg(info.fileName(), QLatin1String(ext))));
  f.setAutoRemove(false);
  if (!f.open())
    throw Exception(QStringLiteral("Не удалось создать файл в папке %1").arg(QDir::toNativeSeparators(info.absolutePath())));
  return f.fileName();
}

// Renames from onto to, replacing to (one step on the same file system).
bool OutFileRenameOnto(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
  return !ec;
}
}  // namespace

TOutFileSet::~TOutFileSet() {
  for (const TItem& item : FItems) {
    if (!FCommitted) QFile::remove(item.Temp);
    if (!item.Old.isEmpty()) QFile::remove(item.Old);
  }
}

QString TOutFileSet::Add(const QString& target) {
  const QFileInfo info(target);
  CheckOutFileName(info.fileName());
  CheckOutDir(info.absolutePath());
  TItem item;
  item.Target = target;
  item.Temp = OutFileReserveBeside(target, "tmp");
  FItems.push_back(item);
  return item.Temp;
}

void TOutFileSet::Commit() {
  // The older files step aside first, each under a unique name of its own,
  // so that a failed rename can put every one of them back.
  auto rollBack = [this](const QString& why) {
    for (TItem& item : FItems) {
      if (item.Placed) OutFileRenameOnto(item.Target, item.Temp);
      if (item.Moved && OutFileRenameOnto(item.Old, item.Target)) item.Old.clear();
    }
    throw Exception(why);
  };
  for (TItem& item : FItems) {
    if (!QFile::exists(item.Target)) continue;
    item.Old = OutFileReserveBeside(item.Target, "old");
    if (!OutFileRenameOnto(item.Target, item.Old))
      rollBack(QStringLiteral("Не удалось заменить файл %1").arg(QDir::toNativeSeparators(item.Target)));
    item.Moved = true;
  }
  for (TItem& item : FItems) {
    if (!OutFileRenameOnto(item.Temp, item.Target))
      rollBack(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(item.Target)));
    item.Placed = true;
  }
  FCommitted = true;
}
