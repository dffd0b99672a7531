#include "OutFileSet.h"

#include "DMFileDBF.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

TOutFileSet::~TOutFileSet() {
  if (FCommitted) return;
  for (const TItem& item : FItems) QFile::remove(item.Temp);
}

QString TOutFileSet::Add(const QString& target) {
  const QFileInfo info(target);
  CheckOutFileName(info.fileName());
  CheckOutDir(info.absolutePath());
  TItem item;
  item.Target = target;
  item.Temp = target + QStringLiteral(".tmp");
  item.Old = target + QStringLiteral(".old");
  QFile::remove(item.Temp);
  FItems.push_back(item);
  return item.Temp;
}

void TOutFileSet::Commit() {
  // The older files step aside first, so that a failed rename can put
  // every one of them back.
  auto rollBack = [this](const QString& why) {
    for (TItem& item : FItems) {
      if (item.Placed) QFile::rename(item.Target, item.Temp);
      if (QFile::exists(item.Old)) {
        QFile::remove(item.Target);
        QFile::rename(item.Old, item.Target);
      }
    }
    throw Exception(why);
  };
  for (TItem& item : FItems) {
    QFile::remove(item.Old);
    if (QFile::exists(item.Target) && !QFile::rename(item.Target, item.Old))
      rollBack(QStringLiteral("Не удалось заменить файл %1").arg(QDir::toNativeSeparators(item.Target)));
  }
  for (TItem& item : FItems) {
    if (!QFile::rename(item.Temp, item.Target))
      rollBack(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(item.Target)));
    item.Placed = true;
  }
  for (const TItem& item : FItems) QFile::remove(item.Old);
  FCommitted = true;
}
