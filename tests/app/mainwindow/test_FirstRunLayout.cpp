// The first start writes the shared AppInit.ini of the project's own tree
// with version "." (so the launcher beside it starts <Common>/../Bin).
#include "Exceptions.h"
#include "FirstRun.h"
#include "IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FirstRunLayout, NewAppInitNamesVersionDot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = QDir(dir.path()).filePath(QStringLiteral("Common/AppInit.ini"));
  // No script: the database is not made, the INI is written all the same.
  EXPECT_THROW(EnsureDefaultInstall(dir.path(), ini, QString()), Exception);
  const TIniFile read(ini);
  EXPECT_EQ(read.ReadString(QStringLiteral("Dir"), QStringLiteral("Version"), QString()), QStringLiteral("."));
}
