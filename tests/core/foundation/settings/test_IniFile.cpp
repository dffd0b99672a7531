#include "IniFile.h"
#include "CodePage.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void WriteAll(const QString& fileName, const QByteArray& bytes) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
QByteArray ReadAll(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(IniFile, ProfileSemantics) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.ini"));
  WriteAll(file, "; comment\n[Main]\nName = Value with = and ;semicolon \nNum=12\nBad=1x\nYes=1\n");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("name"), QString()),
            QStringLiteral("Value with = and ;semicolon"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("main"), QStringLiteral("NUM"), 0), 12);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Bad"), -5), -5);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Missing"), 3), 3);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Yes"), false));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Other"), QStringLiteral("Yes"), true));
  EXPECT_EQ(ini.ReadDate(QStringLiteral("Main"), QStringLiteral("Missing"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
  EXPECT_THROW(ini.ReadDate(QStringLiteral("Main"), QStringLiteral("Name"), QDate()), EConvertError);
  EXPECT_EQ(ini.KeyCount(QStringLiteral("main")), 4);
  EXPECT_EQ(ini.KeyCount(QStringLiteral("none")), 0);
}

TEST(IniFile, WritesUtf8ReadsWindows1251AndErasesSections) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Old.ini"));
  WriteAll(file, ToCp1251(QStringLiteral("[Адрес]\nГород=Москва\n[Keep]\nA=1\n")));
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Адрес"), QStringLiteral("Город"), QString()), QStringLiteral("Москва"));
  ini.EraseSection(QStringLiteral("адрес"));
  ini.WriteDate(QStringLiteral("New"), QStringLiteral("Dt"), QDate(2024, 2, 29));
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
  EXPECT_EQ(FindFileNoCase(dir.filePath(QStringLiteral("common/SUB/../AppInit.ini"))),
            dir.filePath(QStringLiteral("Common/AppInit.INI")));
  // Nothing matches: the rest as given.
  EXPECT_EQ(FindFileNoCase(dir.filePath(QStringLiteral("common/New/PRIVVARS.INI"))),
            dir.filePath(QStringLiteral("Common/New/PRIVVARS.INI")));
}
