// The validation library, linked as the program links it, on a fresh
// database: the institution check and its host side.
#include "DMObj.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBSQL.h"
#include "UnVarPrm.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
const QString cNotGiven = QStringLiteral("Не указано значение поля 'ЛПУ'");
const QString cNotFound = QStringLiteral("Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'");

// A block with every text set, so that what a call leaves alone shows.
TVarPrm FilledBlock(std::int32_t id) {
  TVarPrm b{};
  VarPrmReset(b);
  b.LPUId = id;
  b.LPUCd.Set(QStringLiteral("старый"));
  b.LPUName.Set(QStringLiteral("Прежнее имя"));
  b.RgnCd.Set(QStringLiteral("99"));
  b.ErrMsg.Set(QStringLiteral("прежняя ошибка"));
  return b;
}
}  // namespace

class Garvio : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({QStringLiteral("INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME) "
                                  "VALUES (501, '50', '500123', 'Городская поликлиника № 3')")});
    GarvioIntfCreate(&CREATEGARVIOINTF, Db());
    ASSERT_TRUE(gGarvioIntf);
  }
  void TearDown() override {
    GarvioIntfRelease();
    DbTest::TearDown();
  }
  ErrorCatcher Errors;
};

TEST_F(Garvio, ValidatesInstitutionIds) {
  struct Case {
    std::int32_t Id;
    bool Required;
    bool Ok;
    const char* Code;
    const char* Name;
    const char* Region;
    QString Error;
  };
  const Case cases[] = {
      {-1, true, false, "старый", "Прежнее имя", "99", cNotGiven},
      {777, true, false, "старый", "Прежнее имя", "99", cNotFound},
      {777, false, false, "старый", "Прежнее имя", "99", cNotFound},
      {0, true, true, "", "", "", QStringLiteral("прежняя ошибка")},
      {501, true, true, "500123", "Городская поликлиника № 3", "50", QStringLiteral("прежняя ошибка")},
  };
  for (const Case& c : cases) {
    TVarPrm b = FilledBlock(c.Id);
    EXPECT_EQ(gGarvioIntf->ValidateLPU(c.Required, &b), c.Ok) << c.Id;
    EXPECT_EQ(b.LPUId, c.Id);
    EXPECT_EQ(b.LPUCd.Get(), QString::fromUtf8(c.Code)) << c.Id;
    EXPECT_EQ(b.LPUName.Get(), QString::fromUtf8(c.Name)) << c.Id;
    EXPECT_EQ(b.RgnCd.Get(), QString::fromUtf8(c.Region)) << c.Id;
    EXPECT_EQ(b.ErrMsg.Get(), c.Error) << c.Id;
  }
  // Not required, -1 is accepted and not one byte of the block changes.
  TVarPrm b = FilledBlock(-1);
  const TVarPrm before = b;
  EXPECT_TRUE(gGarvioIntf->ValidateLPU(false, &b));
  EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
  // No block: refused, nothing raised.
  EXPECT_FALSE(gGarvioIntf->ValidateLPU(true, nullptr));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Wider columns than the block holds are cut; a full-width Cyrillic name fits whole.
TEST_F(Garvio, CutsTextsToTheBlock) {
  const QString name240 = QString(240, QChar(0x0416));  // Ж
  ExecCommitted({QStringLiteral("INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME) VALUES (502, '77', '770001', '%1')")
                     .arg(name240)});
  TVarPrm b = FilledBlock(502);
  ASSERT_TRUE(gGarvioIntf->ValidateLPU(true, &b));
  EXPECT_EQ(b.LPUName.Get(), name240);

  ExecCommitted({QStringLiteral("ALTER TABLE LPU ALTER LPU_CD TYPE VARCHAR(10), ALTER LPU_NAME TYPE VARCHAR(300), "
                                "ALTER RGN_CD TYPE CHAR(4)")});
  ExecCommitted({QStringLiteral("INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME) "
                                "VALUES (503, '1234', '1234567890', '%1')")
                     .arg(QString(300, QLatin1Char('n')))});
  b = FilledBlock(503);
  ASSERT_TRUE(gGarvioIntf->ValidateLPU(true, &b)) << b.ErrMsg.Get().toStdString();
  EXPECT_EQ(b.LPUCd.Get(), QStringLiteral("123456"));
  EXPECT_EQ(b.LPUName.Get(), QString(240, QLatin1Char('n')));
  EXPECT_EQ(b.RgnCd.Get(), QStringLiteral("12"));
}

// A statement the database refuses: false with the server's text, nothing
// raised, and the next check works again.
TEST_F(Garvio, DatabaseFailureIsAnswerNotException) {
  ExecCommitted({QStringLiteral("ALTER TABLE LPU ALTER LPU_NAME TO LPU_NAME_OLD")});
  TVarPrm b = FilledBlock(501);
  EXPECT_FALSE(gGarvioIntf->ValidateLPU(true, &b));
  EXPECT_TRUE(b.ErrMsg.Get().contains(QStringLiteral("LPU_NAME"))) << b.ErrMsg.Get().toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty());
  ExecCommitted({QStringLiteral("ALTER TABLE LPU ALTER LPU_NAME_OLD TO LPU_NAME")});
  b = FilledBlock(501);
  EXPECT_TRUE(gGarvioIntf->ValidateLPU(true, &b)) << b.ErrMsg.Get().toStdString();
}

TEST_F(Garvio, HostCheckFillsTheGlobalBlockOrRaises) {
  GarvioValidateLPU(501);
  EXPECT_EQ(gVarPrm.LPUCd.Get(), QStringLiteral("500123"));
  EXPECT_EQ(gVarPrm.RgnCd.Get(), QStringLiteral("50"));
  try {
    GarvioValidateLPU(777);
    ADD_FAILURE() << "an unknown id passed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), cNotFound);
  }
  EXPECT_EQ(gVarPrm.LPUCd.Get(), QString());  // reset before the check
  EXPECT_THROW(GarvioValidateLPU(-1), Exception);
  GarvioValidateLPU(0);

  // Released, the library lets go of the connection, which stays open.
  GarvioIntfRelease();
  EXPECT_THROW(GarvioValidateLPU(501), Exception);
  ASSERT_TRUE(Db()->Connected());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = 501")).toString(),
            QStringLiteral("500123"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}
