/*
 * Runs TIniFile against real files in temporary folders: a test writes raw bytes, works on them
 * through the class and compares the bytes or values that result. Changes reach the disk with
 * UpdateFile, so the file is read back after that call. The failure tests go through UpdateRaised,
 * which replaces the Main section and turns an exception into its message, an empty string meaning
 * success. Their folder and size limits last as long as the guard objects live, so the blocks
 * around them decide which steps run under a limit.
 */
#include "IniFile.h"
#include "CodePage.h"
#include "Exceptions.h"
#include "FileFailure.h"
#include "OutFileSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void WriteAll(const QString& fileName, const QByteArray& bytes) {
  QFile f(fileName);
  // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
QByteArray ReadAll(const QString& fileName) {
  QFile f(fileName);
  // A file that cannot be opened gives the same empty bytes as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(IniFile, ProfileSemantics) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.ini"));
  // The Name line is split at its first equals sign and trimmed on both sides, and a semicolon
  // inside a value starts no comment.
  WriteAll(file, "; comment\n[Main]\nName = Value with = and ;semicolon \nNum=12\nBad=1x\nYes=1\n");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("name"), QString()),
            QStringLiteral("Value with = and ;semicolon"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("main"), QStringLiteral("NUM"), 0), 12);
  // "1x" is not read as 1: a text that is no whole number gives the default.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Bad"), -5), -5);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Missing"), 3), 3);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Yes"), false));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Other"), QStringLiteral("Yes"), true));
  EXPECT_EQ(ini.ReadDate(QStringLiteral("Main"), QStringLiteral("Missing"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
  // Dates are stricter than integers: a missing key gives the default, but a text that is no date
  // raises.
  EXPECT_THROW(ini.ReadDate(QStringLiteral("Main"), QStringLiteral("Name"), QDate()), EConvertError);
  EXPECT_EQ(ini.KeyCount(QStringLiteral("main")), 4);
  EXPECT_EQ(ini.KeyCount(QStringLiteral("none")), 0);
}

TEST(IniFile, WritesUtf8ReadsWindows1251AndErasesSections) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Old.ini"));
  // The file starts in Windows-1251, so the reads below need the code page recognised, and the
  // section name is matched without case in Cyrillic too.
  WriteAll(file, ToCp1251(QStringLiteral("[Адрес]\nГород=Москва\n[Keep]\nA=1\n")));
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Адрес"), QStringLiteral("Город"), QString()), QStringLiteral("Москва"));
  ini.EraseSection(QStringLiteral("адрес"));
  ini.WriteDate(QStringLiteral("New"), QStringLiteral("Dt"), QDate(2024, 2, 29));
  // A line break inside a value would split the entry in two on the next read, so it is written as
  // a space.
  ini.WriteString(QStringLiteral("New"), QStringLiteral("Text"), QStringLiteral("две\nстроки"));
  ini.UpdateFile();
  const QByteArray bytes = ReadAll(file);
  EXPECT_TRUE(IsValidUtf8(bytes));
  const QString text = QString::fromUtf8(bytes);
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Keep]\nA=1\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("[New]\nDt=29.02.2024\nText=две строки\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("Город")));
}

TEST(IniFile, FindFileNoCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Common/sub")));
  WriteAll(dir.filePath(QStringLiteral("Common/AppInit.INI")), "");
  EXPECT_EQ(FindFileNoCase(dir.filePath(QStringLiteral("COMMON/appinit.ini"))),
            dir.filePath(QStringLiteral("Common/AppInit.INI")));
  // The step into SUB and back out is resolved, and the result no longer holds it.
  EXPECT_EQ(FindFileNoCase(dir.filePath(QStringLiteral("common/SUB/../AppInit.ini"))),
            dir.filePath(QStringLiteral("Common/AppInit.INI")));
  // Nothing matches: the rest as given.
  EXPECT_EQ(FindFileNoCase(dir.filePath(QStringLiteral("common/New/PRIVVARS.INI"))),
            dir.filePath(QStringLiteral("Common/New/PRIVVARS.INI")));
}

namespace {
QString IniText(int size) {
  QString t;
  // The size is counted in UTF-8 bytes, where a Cyrillic letter takes two, and the text ends with
  // the first whole line that reaches it.
  for (int i = 0; t.toUtf8().size() < size; ++i) t += QStringLiteral("Ключ%1=значение настройки %1\n").arg(i);
  return t;
}
QString UpdateRaised(const QString& file, const QString& text) {
  try {
    TIniFile ini(file);
    ini.EraseSection(QStringLiteral("Main"));
    // The value is all that follows the first equals sign, later ones included.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      ini.WriteString(QStringLiteral("Main"), line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    ini.UpdateFile();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}
}  // namespace

// A settings file in a folder that takes no new file is rewritten in place;
// a rewrite that fails, a longer or a shorter text, keeps the file byte for
// byte and names it with its reason; one that fits is written.
TEST(IniFile, AFailedRewriteInPlaceKeepsTheFile) {
  using namespace filefailure;
  // Against an older text of about 8 KB one new text is longer and one shorter, and both stay well
  // over the 2 KB limit.
  for (const int newSize : {12 * 1024, 5 * 1024}) {
    SCOPED_TRACE(newSize);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PRIVVARS.INI"));
    const TOlder older = OlderFile(file, (QStringLiteral("[Main]\n") + IniText(8 * 1024)).toUtf8());
    QString msg;
    {
      const TReadOnlyFolder folder(dir.path());
      const TFileSizeLimit limit(2 * 1024);
      // The changed word makes the new text differ from the old one from its first entry on, so
      // even a partly written start would show.
      msg = UpdateRaised(file, IniText(newSize).replace(QStringLiteral("значение"), QStringLiteral("новое")));
    }
    EXPECT_EQ(msg, FileWriteFailMsg(file, QStringLiteral("превышен допустимый размер файла")));
    ExpectNothingWritten(file, older, msg);
    {
      // The folder still takes no new file but the size limit is gone, so the rewrite in place
      // succeeds. The exact comparison below also shows that no tail of the longer old text
      // remains.
      const TReadOnlyFolder folder(dir.path());
      EXPECT_EQ(UpdateRaised(file, QStringLiteral("A=1\n")), QString());
    }
    EXPECT_EQ(FileBytes(file), "[Main]\nA=1\n");
  }
}

// A file the administrator made read-only is refused by name and stays as it was.
TEST(IniFile, AReadOnlyFileIsRefused) {
  using namespace filefailure;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("AppInit.ini"));
  const TOlder older = OlderFile(file, "[Databases]\nDataBaseNameCount=0\n");
  // Only the file is read-only; its folder stays writable. Replacing the file through a new one
  // would therefore be possible, and the refusal has to come from the file's own permissions.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const QString msg = UpdateRaised(file, QStringLiteral("A=1\n"));
  EXPECT_EQ(msg, QStringLiteral("Не удалось записать файл %1: файл только для чтения").arg(file));
  ExpectNothingWritten(file, older, msg);
}
