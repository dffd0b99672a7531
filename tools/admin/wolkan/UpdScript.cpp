#include "UpdScript.h"

#include "DMAdm.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
struct TUpdScrParts {
  QString Head;        // up to and including the first "_"
  QStringList Pieces;  // each version part with the separator that ends it
  QString Tail;        // after the last "."
};

TUpdScrParts updScrSplit(const QString& name) {
  TUpdScrParts r;
  const qsizetype h = name.indexOf(QLatin1Char('_'));
  if (h < 0) {
    r.Head = name;
    return r;
  }
  r.Head = name.left(h + 1);
  qsizetype t = name.lastIndexOf(QLatin1Char('.'));
  if (t <= h) t = -1;
  const QString middle = t < 0 ? name.mid(h + 1) : name.mid(h + 1, t - h);
  r.Tail = t < 0 ? QString() : name.mid(t + 1);
  QString piece;
  for (const QChar c : middle) {
    piece += c;
    if (c == QLatin1Char('_') || c == QLatin1Char('.')) {
      r.Pieces << piece;
      piece.clear();
    }
  }
  if (!piece.isEmpty()) r.Pieces << piece;
  return r;
}
}  // namespace

QString ScriptSortKey(const QString& fileName) {
  const TUpdScrParts p = updScrSplit(fileName);
  QString key = p.Head;
  for (const QString& piece : p.Pieces) key += piece.rightJustified(6, QLatin1Char(' '));
  return key + p.Tail;
}

bool VersionPartTooLong(const QString& fileName) {
  const TUpdScrParts p = updScrSplit(fileName);
  return std::any_of(p.Pieces.begin(), p.Pieces.end(), [](const QString& piece) { return piece.size() > 6; });
}

QString VersionDigits(const QString& version) {
  QString r;
  for (const QString& part : version.split(QLatin1Char('.'))) r += part.rightJustified(2, QLatin1Char('0'));
  return r;
}

QString ScriptNameOfVersion(const QString& version) {
  return QStringLiteral("Result_") + QString(version).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".sql");
}

bool TDBManager::LoadUpdateScripts(QString& message) {
  Scripts.clear();
  TooLongNames.clear();
  message.clear();
  const QString target = ScriptSortKey(ScriptNameOfVersion(DBVersion));
  // The newer scripts by key, and the highest older key.
  std::vector<std::pair<QString, QString>> newer;  // key, file name
  QString olderKey, olderName;
  const QDir dir(UpdateScriptDir);
  for (const QString& name :
       dir.entryList({QStringLiteral("Result_*.sql")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
    if (!name.startsWith(QStringLiteral("Result_"), Qt::CaseInsensitive) ||
        !name.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive))
      continue;
    if (VersionPartTooLong(name)) {
      TooLongNames << name;
      continue;
    }
    const QString key = ScriptSortKey(name);
    if (key > target)
      newer.emplace_back(key, name);
    else if (olderName.isEmpty() || key > olderKey) {
      olderKey = key;
      olderName = name;
    }
  }
  std::sort(newer.begin(), newer.end(), [](const auto& a, const auto& b) {
    const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.first < b.first;
  });
  QString tooLong;
  if (!TooLongNames.isEmpty())
    tooLong = QStringLiteral("\rНе загружены скрипты с частью версии длиннее пяти символов: %1")
                  .arg(TooLongNames.join(QStringLiteral(", ")));
  if (newer.empty()) {
    if (olderName.isEmpty()) {
      message = QStringLiteral("В каталоге обновления не найдены скрипты обновления!") + tooLong;
      return false;
    }
    // Result_2_4_17.sql -> 2.4.17
    QString older = olderName.mid(7);
    older.chop(4);
    older.replace(QLatin1Char('_'), QLatin1Char('.'));
    message = (VersionDigits(older) < VersionDigits(DBVersion)
                   ? QStringLiteral("Версия обновления: %1 меньше версии БД: %2!")
                   : QStringLiteral("Версия обновления: %1 равна версии БД: %2! Обновление БД не требуется."))
                  .arg(older, DBVersion) +
              tooLong;
    return false;
  }
  for (const auto& [key, name] : newer) Scripts.push_back(std::make_unique<TScript>(dir.filePath(name)));
  message = tooLong.mid(1);
  return true;
}
