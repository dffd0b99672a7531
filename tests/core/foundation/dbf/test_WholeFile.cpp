// Files written whole or not at all: every way a write can fail keeps the
// older file, leaves no temporary and names the target with its reason.
#include "OutFileSet.h"

#include "Exceptions.h"
#include "FileFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
using namespace filefailure;

QByteArray Bulk(int size) {
  QByteArray b;
  b.reserve(size);
  while (b.size() < size) b += "строка отчета за месяц 0123456789\n";
  return b.left(size);
}

// The message a call raised, empty when it raised none.
QString Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

struct TFailure {
  const char* Name;
  const char* Reason;
  // Makes the failure for a folder; nullptr when this machine cannot.
  std::function<std::shared_ptr<void>(const QString& folder)> Make;
};

// The target made read-only: its owner's write permission gone (which root
// ignores, the writers do not), given back after.
struct TReadOnlyTarget {
  explicit TReadOnlyTarget(const QString& file) : File(file) {
    QFile::setPermissions(File, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  ~TReadOnlyTarget() { QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup); }
  QString File;
};

const std::vector<TFailure> Failures = {
    {"read-only folder", "нет доступа на запись",
     [](const QString& folder) { return std::make_shared<TReadOnlyFolder>(folder); }},
    {"file-size limit", "превышен допустимый размер файла",
     [](const QString&) { return std::make_shared<TFileSizeLimit>(64 * 1024); }},
    {"read-only target", "файл только для чтения",
     [](const QString& folder) { return std::make_shared<TReadOnlyTarget>(QDir(folder).filePath(QStringLiteral("отчет.dat"))); }},
};

// Every way: a whole file, an append, a set (its first file whole).
TEST(WholeFile, EveryFailureKeepsTheOlderFile) {
  const QByteArray data = Bulk(200 * 1024);
  enum TWay { Whole, Append, Set };
  for (const TFailure& failure : Failures) {
    const bool readOnly = failure.Reason == Failures[0].Reason;
    for (TWay way : {Whole, Append, Set}) {
      // An append opens the file itself, which a read-only folder allows; a
      // set refuses such a folder before it writes.
      if (readOnly && way != Whole) continue;
      SCOPED_TRACE(std::string(failure.Name) + " / " + std::to_string(way));
      QTemporaryDir dir;
      const QString target = dir.filePath(QStringLiteral("отчет.dat"));
      const TOlder older = OlderFile(target, Bulk(1000));
      QString msg;
      {
        const auto made = failure.Make(dir.path());
        msg = Raised([&] {
          if (way == Whole) WriteFileWhole(target, data);
          if (way == Append) AppendFileWhole(target, data);
          if (way == Set) {
            // A small first file, whole, is not placed either.
            TOutFileSet files;
            files.AddFile(dir.filePath(QStringLiteral("first.dat"))).Write("x");
            files.AddFile(target).Write(data);
            files.Commit();
          }
        });
      }
      EXPECT_TRUE(msg.startsWith(QStringLiteral("Не удалось записать файл "))) << msg.toStdString();
      EXPECT_TRUE(msg.endsWith(QString::fromUtf8(failure.Reason))) << msg.toStdString();
      ExpectNothingWritten(target, older, msg);
    }
  }
  {
    // An empty older file stays, empty, after a failed append.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("журнал.log"));
    const TOlder older = OlderFile(target, QByteArray());
    QString msg;
    {
      const TFileSizeLimit limit(64 * 1024);
      msg = Raised([&] { AppendFileWhole(target, data); });
    }
    ExpectNothingWritten(target, older, msg);
  }
  // A full disk of its own: the write fails with no space left.
  TSmallDisk disk(64 * 1024);
  if (!disk.Path().isEmpty()) {
    const QString target = QDir(disk.Path()).filePath(QStringLiteral("отчет.dat"));
    const TOlder older = OlderFile(target, Bulk(1000));
    const QString msg = Raised([&] { WriteFileWhole(target, data); });
    EXPECT_TRUE(msg.endsWith(QStringLiteral("недостаточно места на диске"))) << msg.toStdString();
    ExpectNothingWritten(target, older, msg);
    const QString appended = Raised([&] { AppendFileWhole(target, data); });
    EXPECT_FALSE(appended.isEmpty());
    ExpectNothingWritten(target, older, appended);
  }
  // A device that takes nothing: the reason is the device's.
  const QString full = Raised([&] { AppendFileWhole(QStringLiteral("/dev/full"), data); });
  EXPECT_EQ(full, QStringLiteral("Не удалось записать файл /dev/full: недостаточно места на диске"));
}

// A disk that fails a call the writers check (a write past some bytes, the
// flush to the disk, the close) keeps the older file whichever way it is
// written; a failed close after an append cuts the appended bytes back too.
TEST(WholeFile, AFailingDiskCallKeepsTheOlderFile) {
  const QByteArray data = Bulk(200 * 1024);
  struct TRow {
    const char* Name;
    TDiskCall Call;
    int Err;
    const char* Reason;
  } const rows[] = {{"write after 1000 bytes", TDiskCall::Write, EIO, "ошибка ввода-вывода"},
                    {"fdatasync", TDiskCall::Sync, EIO, "ошибка ввода-вывода"},
                    {"close", TDiskCall::Close, EDQUOT, "превышена дисковая квота"}};
  enum TWay { Whole, Append, Set, InPlace };
  for (const TRow& row : rows) {
    for (TWay way : {Whole, Append, Set, InPlace}) {
      // A rewrite in place writes with pwrite, which this disk does not fail.
      if (way == InPlace && row.Call == TDiskCall::Write) continue;
      SCOPED_TRACE(std::string(row.Name) + " / " + std::to_string(way));
      QTemporaryDir dir;
      const QString target = dir.filePath(QStringLiteral("отчет.dat"));
      const TOlder older = OlderFile(target, Bulk(1000));
      QString msg;
      {
        const TFailingDisk disk(dir.path(), row.Call, row.Err, 1000);
        msg = Raised([&] {
          if (way == Whole) WriteFileWhole(target, data);
          if (way == Append) AppendFileWhole(target, data);
          if (way == InPlace) RewriteFileInPlace(target, data);
          if (way == Set) {
            TOutFileSet files;
            files.AddFile(target).Write(data);
            files.Commit();
          }
        });
      }
      EXPECT_EQ(msg, FileWriteFailMsg(target, QString::fromUtf8(row.Reason)));
      ExpectNothingWritten(target, older, msg);
    }
  }
}

// A set whose second file cannot be written places neither; a written one
// replaces its older file and keeps its mode.
TEST(WholeFile, ASetPlacesAllOrNone) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("A.DBF")), b = dir.filePath(QStringLiteral("B.DBF"));
  const TOlder olderA = OlderFile(a, "old A"), olderB = OlderFile(b, "old B");
  QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  QString msg;
  {
    TOutFileSet files;
    files.AddFile(a).Write(Bulk(1000));
    TWholeFile& second = files.AddFile(b);
    const TFileSizeLimit limit(64 * 1024);
    msg = Raised([&] {
      second.Write(Bulk(100 * 1024));
      files.Commit();
    });
  }
  EXPECT_EQ(msg, FileWriteFailMsg(b, QStringLiteral("превышен допустимый размер файла")));
  ExpectNothingWritten(a, olderA, a, {QStringLiteral("B.DBF")});
  ExpectNothingWritten(b, olderB, msg, {QStringLiteral("A.DBF")});
  {
    TOutFileSet files;
    files.AddFile(a).Write("new A");
    files.AddFile(b).Write("new B");
    files.Commit();
  }
  EXPECT_EQ(FileBytes(a), "new A");
  EXPECT_EQ(FileBytes(b), "new B");
  const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(QFile::permissions(a) & mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace

namespace {
bool HasLatinLetter(const QString& text) {
  for (const QChar c : text)
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return true;
  return false;
}
}  // namespace

// Every reason a system call can give is told in Russian, whatever the C
// library's own texts are.
TEST(WholeFile, EveryReasonIsRussian) {
  const std::string oldLocale = setlocale(LC_ALL, nullptr);
  setlocale(LC_ALL, "C");
  QStringList latin;
  for (int err = 1; err <= 133; ++err)
    if (const QString reason = FileErrorReason(err); reason.isEmpty() || HasLatinLetter(reason))
      latin << QStringLiteral("%1: %2").arg(err).arg(reason);
  setlocale(LC_ALL, oldLocale.c_str());
  EXPECT_TRUE(latin.isEmpty()) << latin.join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(FileErrorReason(EMFILE), QStringLiteral("программа открыла слишком много файлов"));
  EXPECT_EQ(FileErrorReason(133), QStringLiteral("системная ошибка 133"));
}
