/*
 * Brings the installed program to the published version: it fetches the description, compares
 * versions, downloads the package, checks its MD5, unpacks it and starts the installer.
 * InstallProgramUpdate drives these steps, asking the user before the download and again before
 * the installation. The unpacked files and the start script are staged in one TOutFileSet and
 * committed together, so the process is started only after they are in place. Closing tells the
 * caller that an installer is running, since a true result also covers an update that was declined
 * or not needed.
 */
#include "ProgramUpdate.h"

#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DMFTP.h"
#include "DTools2Msg.h"
#include "IniFile.h"
#include "OutFileSet.h"
#include "WaitCursor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <archive.h>
#include <archive_entry.h>
#include <exception>
#include <memory>

QString TAppInit::Version(const QString& appInitFile) {
  // Without the file the version is empty, which differs from every real published version, so the
  // update is offered.
  if (!QFileInfo::exists(appInitFile)) return QString();
  const TIniFile ini(appInitFile);
  return ini.ReadString(QStringLiteral("Dir"), QStringLiteral("version"), QString());
}

// Without the file all fields stay empty; an empty Md5 matches no digest, so no package can pass
// the check against it.
TUpdateIni::TUpdateIni(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  const TIniFile ini(fileName);
  Version = ini.ReadString(QStringLiteral("Dir"), QStringLiteral("version"), QString());
  Md5 = ini.ReadString(QStringLiteral("Dir"), QStringLiteral("md5"), QString());
  FileName = ini.ReadString(QStringLiteral("Dir"), QStringLiteral("FileName"), QString());
}

QString FileMd5Hex(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f)) return QString();
  QCryptographicHash h(QCryptographicHash::Md5);
  // A read that fails midway gives no digest of the part read. Empty is an unambiguous failure, as
  // a real digest has 32 characters.
  if (!h.addData(&f)) return QString();
  return QString::fromLatin1(h.result().toHex());
}

namespace {
// Freeing the reader also closes its file, so each early return of the unpacking releases both.
struct TPrgUpdArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using TPrgUpdArchive = std::unique_ptr<archive, TPrgUpdArchiveFree>;

TPrgUpdArchive prgUpdOpen(const QString& zipFile, QString& error) {
  TPrgUpdArchive a(archive_read_new());
  // The central directory is read first: a truncated package is refused whole.
  archive_read_support_format_zip_seekable(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(zipFile).constData(), 65536) != ARCHIVE_OK) {
    // The error text belongs to the reader, so it is copied before the return frees it.
    error = QStringLiteral("Не удалось открыть пакет обновления %1: %2")
                .arg(zipFile, QString::fromLocal8Bit(archive_error_string(a.get())));
    return nullptr;
  }
  return a;
}

// Why an entry is refused, empty when it is acceptable.
QString prgUpdRefusal(archive_entry* e) {
  const char* raw = archive_entry_pathname(e);
  const QString name = raw ? QString::fromUtf8(raw) : QString();
  if (name.isEmpty()) return QStringLiteral("элемент без имени");
  // Both separators count, whatever the platform. The colon test catches C:\x and C:x, and also
  // refuses a relative name such as a:b.
  if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
      (name.size() > 1 && name[1] == QLatin1Char(':')))
    return QStringLiteral("абсолютный путь %1").arg(name);
  // Only whole parts are compared: a/../b and a\..\b are refused, a..b passes.
  for (const QString& part : QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
    if (part == QLatin1String("..")) return QStringLiteral("путь с \"..\": %1").arg(name);
  const mode_t type = archive_entry_filetype(e);
  if (archive_entry_symlink(e) || archive_entry_hardlink(e) || (type != AE_IFREG && type != AE_IFDIR))
    return QStringLiteral("ссылка или устройство: %1").arg(name);
  return QString();
}
}  // namespace

bool UnpackUpdatePackage(const QString& zipFile, const QString& destDir, QStringList& unpacked, QString& error) {
  // This overload owns its set and commits it at once; a caller with more files to place uses the
  // other one and commits itself.
  TOutFileSet files;
  if (!UnpackUpdatePackage(zipFile, destDir, files, unpacked, error)) return false;
  try {
    files.Commit();
  } catch (const std::exception& e) {
    // The staging call has already filled the names, so they are emptied again when the files
    // could not be placed.
    unpacked.clear();
    error = ExceptionMessage(e);
    return false;
  }
  return true;
}

// Reads the package twice, with a new reader each time because the entries are read forward, so
// that a bad last entry is found before the first file is written. On success the files are only
// staged: nothing stands under its final name until the caller commits.
bool UnpackUpdatePackage(const QString& zipFile, const QString& destDir, TOutFileSet& files, QStringList& unpacked,
                         QString& error) {
  unpacked.clear();
  error.clear();
  // Pass 1: every entry checked, the archive read to its end.
  {
    TPrgUpdArchive a = prgUpdOpen(zipFile, error);
    if (!a) return false;
    archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
      const QString refusal = prgUpdRefusal(e);
      if (!refusal.isEmpty()) {
        error = QStringLiteral("Пакет обновления отклонён: %1").arg(refusal);
        return false;
      }
      // Leaves r at ARCHIVE_OK, which the test after the loop reports as damage, since only
      // ARCHIVE_EOF counts as a full read. A header that returns a warning ends the loop the same
      // way.
      if (archive_read_data_skip(a.get()) != ARCHIVE_OK) break;
    }
    if (r != ARCHIVE_EOF) {
      error = QStringLiteral("Пакет обновления повреждён: %1").arg(QString::fromLocal8Bit(archive_error_string(a.get())));
      return false;
    }
  }
  // Pass 2: the files, flattened, each whole beside its place in destDir.
  QDir().mkpath(destDir);
  QStringList names;
  try {
    TPrgUpdArchive a = prgUpdOpen(zipFile, error);
    if (!a) return false;
    archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
      // After pass 1 only folders are left to be skipped here; asking for the next header passes
      // over their data.
      if (archive_entry_filetype(e) != AE_IFREG) continue;
      // Keeps the last part only: lib/x/a.so and lib\x\a.so both become a.so.
      const QString name = QFileInfo(QString::fromUtf8(archive_entry_pathname(e)).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
      if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) continue;
      TWholeFile& out = files.AddFile(QDir(destDir).filePath(name));
      char buf[65536];
      la_ssize_t n;
      while ((n = archive_read_data(a.get(), buf, sizeof(buf))) > 0) out.Write(buf, n);
      // Zero is the normal end of an entry. Every negative code, a warning included, gives up the
      // whole package.
      if (n < 0) {
        error = QStringLiteral("Пакет обновления повреждён: %1").arg(QString::fromLocal8Bit(archive_error_string(a.get())));
        return false;
      }
      // Set on the temporary file, before the commit: the owner may read, write and execute,
      // others may read.
      QFile::setPermissions(out.TempPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
      // Two folders may hold the same file name, which is then listed once.
      if (!names.contains(name)) names << name;
    }
    if (r != ARCHIVE_EOF) {
      error = QStringLiteral("Пакет обновления повреждён: %1").arg(QString::fromLocal8Bit(archive_error_string(a.get())));
      return false;
    }
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
  // Filled only at the full end; on each failure above the caller gets an empty list.
  unpacked = names;
  return true;
}

namespace {
// A path quoted for the shell script the update writes.
QString prgUpdQuoted(QString path) { return QLatin1Char('\'') + path.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\''); }
}  // namespace

// False always comes with a text in error. True means there is nothing to report as a failure:
// already current, declined at either question, or started; only the last sets Closing.
bool TDBManager::InstallProgramUpdate(QString& error) {
  error.clear();
  Closing = false;
  const QDir upd(UpdateDir);
  QDir().mkpath(UpdateDir);
  const QString base = InetUrls().UpdateUrl;
  TDtMdFTP ftp;
  const QString iniFile = upd.filePath(QStringLiteral("update.ini"));
  QString err;
  {
    TWaitCursor wait;
    if (!ftp.DownloadUrlToFile(base + QStringLiteral("/files/Update.ini"), iniFile, err)) {
      error = QStringLiteral("Не могу получить информацию о доступных обновлениях! (%1)").arg(err);
      return false;
    }
  }
  const QString installed = TAppInit::Version(QDir(CommonDir).filePath(QStringLiteral("AppInit.ini")));
  const TUpdateIni published(iniFile);
  // A test for equality, not for order: with 2.4.7 installed, a published 2.4.6 is offered as
  // well.
  if (installed == published.Version) {
    ShowInfoMsg(QStringLiteral("Текущая версия программы не требует обновления."));
    return true;
  }
  // The version goes into file names and commands: digits and dots only.
  if (!IsVersionText(published.Version)) {
    error = QStringLiteral("Недопустимая версия обновления: %1").arg(published.Version);
    return false;
  }
  if (!AskYesNo(QStringLiteral("Текущая версия программы: %1. Скачать новую версию %2 программы?").arg(installed, published.Version)))
    return true;
  const QString package = QStringLiteral("UlvasUpd-%1.zip").arg(published.Version);
  const QString packagePath = upd.filePath(package);
  const QString url = base + QStringLiteral("/files/") + package;
  // A package left by an earlier run goes first, so the digest below is taken from this download.
  QFile::remove(packagePath);
  {
    TWaitCursor wait;
    if (!ftp.DownloadUrlToFile(url, packagePath, err)) {
      error = QStringLiteral("Ошибка скачивания файла обновления: %1 (%2)").arg(url, err);
      return false;
    }
  }
  const QString md5 = FileMd5Hex(packagePath);
  // The empty test is needed by itself: an unreadable package and a description without md5 would
  // otherwise compare as equal.
  if (md5.isEmpty() || md5.compare(published.Md5.trimmed(), Qt::CaseInsensitive) != 0) {
    error = QStringLiteral("Контрольная сумма файла обновления не совпадает: %1").arg(packagePath);
    return false;
  }
  // Declining keeps the package on disk, but the next run removes it and downloads it again.
  if (!AskYesNo(QStringLiteral("Обновление %1 программы скачано успешно. Установить сейчас?").arg(published.Version)))
    return true;
  // The unpacked files and the batch are placed together once all are whole:
  // a failed write places nothing and starts nothing.
  TOutFileSet files;
  QStringList unpacked;
  {
    TWaitCursor wait;
    if (!UnpackUpdatePackage(packagePath, UpdateDir, files, unpacked, error)) return false;
  }
  const QString installer = upd.filePath(QStringLiteral("UlvasUpd-%1.sh").arg(published.Version));
  // The installer carries the published version in its name, so a package that holds the installer
  // of another version is refused here, before the commit.
  if (!unpacked.contains(QFileInfo(installer).fileName())) {
    error = QStringLiteral("В пакете обновления нет программы установки %1").arg(QFileInfo(installer).fileName());
    return false;
  }
  const QString setup = upd.filePath(QStringLiteral("UlvasSetup.sh"));
  try {
    TWholeFile& f = files.AddFile(setup);
    // Two commands on lines of their own: the program is started again after the installer ends,
    // whatever its exit code. The quoting keeps paths with spaces or quotes as one word: /opt/a'b
    // is written '/opt/a'\''b'.
    f.Write((QStringLiteral("/bin/sh ") + prgUpdQuoted(installer) + QLatin1Char('\n')).toUtf8());
    f.Write((prgUpdQuoted(QDir(CommonDir).filePath(QStringLiteral("CorvinaStart"))) + QStringLiteral(" -ADM\n")).toUtf8());
    files.Commit();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
  // Detached, so the script outlives this program. If the start fails, the files have already been
  // placed and stay there.
  if (!QProcess::startDetached(QStringLiteral("/bin/sh"), {setup}, UpdateDir)) {
    error = QStringLiteral("Невозможно создать процесс!");
    return false;
  }
  Closing = true;
  return true;
}
