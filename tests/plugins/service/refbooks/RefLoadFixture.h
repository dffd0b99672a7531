#pragma once
// The fixture of the reference-book load tests: a fresh database, a load
// module on it, a temporary folder of book files and the dispatcher's lines.
#include "DMInitDB.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "RefBookCat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString refTestPacket(const QString& rows, const QString& date = QStringLiteral("01.02.2021")) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packet><zglv><date>%1</date></zglv>%2</packet>")
      .arg(date, rows);
}

class RefLoad : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    M = std::make_unique<TDtMdInitDB>(nullptr, DtMdObj());
  }
  void TearDown() override {
    M.reset();
    DbTest::TearDown();
  }
  void Write(const QString& name, const QString& text) {
    QFile f(Dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }
  bool Load(const QString& code, const QDate& dtBeg = QDate(2022, 1, 1)) {
    Lines.clear();
    return M->LoadRefBook(Dir.path(), code, Lines, dtBeg);
  }
  std::string Str(const QString& sql) const { return ValueCommitted(sql).toString().toStdString(); }

  QTemporaryDir Dir;
  std::unique_ptr<TDtMdInitDB> M;
  QStringList Lines;
};

