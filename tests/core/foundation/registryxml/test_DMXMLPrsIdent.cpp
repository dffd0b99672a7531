// The reader of the fund's identification protocol: the two tables, the
// answer codes and their list, both date formats, the bad files, the code
// clearing, the filter and the answers of the current row.
#include "DMXML.h"
#include "MsgRecorder.h"
#include "ObjPrsIdent.h"
#include "PrsIdentProtocol.h"
#include "VarUtils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class PrsIdentReader : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(Xml.CreatePrsIdentQryDS());
    ASSERT_TRUE(Xml.CreatePrsIdentAnswDS());
  }
  bool Load(const QString& body, int fmt = 0, const QString& raw = QString()) {
    const QString path = Dir.filePath(QStringLiteral("SM720001T72_2301N_PROT.XML"));
    WriteProtocol(path, body, raw);
    Errs.clear();
    return Xml.LoadPrsIdentXml(path, Xml.clDSPrsIdentQry, Errs, fmt, Xml.clDSPrsIdentAnsw);
  }
  bool Locate(const char* id) { return Q()->Locate(QStringLiteral("ID_PAC"), QString::fromLatin1(id)); }
  QString Codes(const char* id) {
    EXPECT_TRUE(Locate(id));
    return Q()->FieldByName(QStringLiteral("ERR_CD_SET"))->AsString();
  }
  TClientDataSet* Q() const { return Xml.clDSPrsIdentQry; }
  TClientDataSet* A() const { return Xml.clDSPrsIdentAnsw; }
  QVariant AnswValue(const char* field) const { return A()->FieldByName(QLatin1String(field))->Value(); }

  QTemporaryDir Dir;
  TDtMdXML Xml;
  QStringList Errs;
  MsgRecorder Boxes;
};

QString Patient(const char* id, const QString& answers, const char* dr = "1980-03-15") {
  return Sm({{"ID_PAC", id}, {"FAM", "Иванова"}, {"IM", "Анна"}, {"DR", dr}, {"W", "2"}, {"DATA_USL", dr}},
            answers);
}
QString Answer(const char* code, const char* rem, const char* dr = "1980-03-15") {
  return Sma({{"FAM", "Иванова"}, {"DR", dr}, {"EXTNR", "E1"}, {"CODEREM", code}, {"REM", rem}});
}
}  // namespace

TEST_F(PrsIdentReader, AnswerCodesGoIntoTheRowAndDistinctLinesIntoTheList) {
  ASSERT_TRUE(Load(Patient("1", {}) + Patient("2", {}) + Patient("3", Answer("200", "Ок") + Answer("200", "Ок")) +
                   Patient("4", Answer("202", "Полис другой") + Answer("203", "ФИО") + Answer("200", "Ок") +
                            Answer("202", "Полис закрыт"))))
      << Xml.LastError().toStdString();
  EXPECT_EQ(Q()->RecordCount(), 4);
  EXPECT_EQ(Codes("1"), "999");
  EXPECT_EQ(Codes("2"), "999");
  EXPECT_TRUE(Q()->FieldByName("ERR_CD_SET")->IsNull() || Codes("3").isEmpty());
  EXPECT_EQ(Codes("3"), "");
  EXPECT_EQ(Codes("4"), "202, 203");
  EXPECT_EQ(Errs, QStringList({"999, Не найден", "202, Полис другой", "203, ФИО", "202, Полис закрыт"}));
  // The answers of the current row only, in the file's order.
  ASSERT_TRUE(Locate("4"));
  ASSERT_EQ(A()->RecordCount(), 4);
  A()->First();
  EXPECT_EQ(AnswValue("CODEREM").toInt(), 202);
  EXPECT_EQ(AnswValue("ID_PAC").toString(), "4");
  A()->Last();
  EXPECT_EQ(AnswValue("REM").toString(), "Полис закрыт");
  ASSERT_TRUE(Locate("1"));
  EXPECT_EQ(A()->RecordCount(), 0);
  EXPECT_TRUE(Boxes.Texts().isEmpty());
}

TEST_F(PrsIdentReader, BothDateFormatsReadAndABadDateIsNull) {
  struct Case {
    int Fmt;
    const char *Good, *Bad;
  };
  for (const Case& c : {Case{0, "1980-03-15", "15.03.1980"}, Case{1, "15.03.1980", "1980-03-15"}}) {
    SCOPED_TRACE(c.Fmt);
    Boxes.Clear();
    ASSERT_TRUE(Load(Patient("1", Answer("202", "Р", c.Good), c.Good) + Patient("2", Answer("202", "Р", c.Bad), c.Bad),
                     c.Fmt));
    ASSERT_TRUE(Locate("1"));
    EXPECT_EQ(Q()->FieldByName("DR")->AsDate(), QDate(1980, 3, 15));
    EXPECT_EQ(AnswValue("DR").toDate(), QDate(1980, 3, 15));
    // Null, never today's date: the window would copy it into the patient.
    ASSERT_TRUE(Locate("2"));
    EXPECT_TRUE(Q()->FieldByName("DR")->IsNull());
    EXPECT_TRUE(VarIsClear(AnswValue("DR")));
    EXPECT_EQ(Boxes.Texts(),
              QStringList({QStringLiteral("Ошибка в дате рождения %1 для пациента: 2").arg(QLatin1String(c.Bad)),
                           QStringLiteral("Ошибка в дате оказания услуги %1 для пациента: 2").arg(QLatin1String(c.Bad))}));
    EXPECT_EQ(Errs.last(), QStringLiteral("Ошибка в дате рождения %1 для пациента: 2").arg(QLatin1String(c.Bad)));
  }
}

TEST_F(PrsIdentReader, ValuesAreCutToTheirFieldsAndTypesFollowTheTables) {
  const QByteArray longName(60, 'F');
  ASSERT_TRUE(Load(Sm({{"ID_PAC", "7"}, {"FAM", longName.constData()}, {"IM", "И"}, {"DR", "1990-01-01"},
                       {"W", "1"}, {"DATA_USL", "2023-01-01"}, {"VPOLIS", "x"}, {"SMO", "7200512"}},
                      Sma({{"FAM", longName.constData()}, {"W", "12"}, {"VPOLIS", "3"}, {"DBEG", "2020-02-30"},
                           {"DEND", "2030-01-01"}, {"CODEREM", "202"}}))));
  ASSERT_TRUE(Locate("7"));
  EXPECT_EQ(Q()->FieldByName("FAM")->AsString().size(), 40);
  EXPECT_EQ(Q()->FieldByName("SMO")->AsString(), "72005");
  EXPECT_EQ(Q()->FieldByName("W")->AsInteger(), 1);
  EXPECT_TRUE(Q()->FieldByName("VPOLIS")->IsNull());
  EXPECT_TRUE(Q()->FieldByName("OT")->IsNull());
  EXPECT_EQ(AnswValue("FAM").toString().size(), 40);
  EXPECT_EQ(AnswValue("W").toString(), "1");
  EXPECT_EQ(AnswValue("VPOLIS").toInt(), 3);
  EXPECT_TRUE(VarIsClear(AnswValue("DBEG")));
  EXPECT_EQ(AnswValue("DEND").toDate(), QDate(2030, 1, 1));
  EXPECT_TRUE(VarIsClear(AnswValue("OT")));
}

TEST_F(PrsIdentReader, ABadFileLeavesBothTablesEmpty) {
  ASSERT_TRUE(Load(Patient("1", Answer("202", "Р"))));
  struct Case {
    const char* What;
    QString Body, Raw, Error;
  };
  const Case cases[] = {
      {"no CODEREM", Patient("1", Answer("202", "Р")) + Patient("2", Sma({{"FAM", "Петров"}})), {},
       "Неверный код ответа CODEREM '' для пациента: 2"},
      {"CODEREM not a number", Patient("2", Answer("2x2", "Р")), {}, "Неверный код ответа CODEREM '2x2' для пациента: 2"},
      {"not XML", {}, "это не XML", {}},
      {"not SM_LIST", {}, "<?xml version=\"1.0\"?><ZL_LIST><SM/></ZL_LIST>",
       "Файл SM720001T72_2301N_PROT.XML не является протоколом идентификации: нет корневого элемента SM_LIST"},
      {"a DTD", {}, "<?xml version=\"1.0\"?><!DOCTYPE SM_LIST [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><SM_LIST/>",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(Load(c.Body, 0, c.Raw));
    EXPECT_FALSE(Xml.LastError().isEmpty());
    if (!c.Error.isEmpty()) {
      EXPECT_EQ(Xml.LastError(), c.Error);
    }
    EXPECT_EQ(Q()->RecordCount(), 0);
    A()->CancelRange();
    EXPECT_EQ(A()->RecordCount(), 0);
    EXPECT_TRUE(Errs.isEmpty());
  }
}

TEST_F(PrsIdentReader, ClearingKeepsNotFoundAndTheFilterShowsTheRowsOfACode) {
  ASSERT_TRUE(Load(Patient("1", {}) + Patient("2", Answer("202", "А") + Answer("203", "Б")) +
                   Patient("3", Answer("206", "В")) + Patient("4", Answer("200", "Ок"))));
  ASSERT_TRUE(Locate("2"));
  Xml.ClearPrsIdentErr();
  EXPECT_EQ(Codes("2"), "");
  ASSERT_TRUE(Locate("1"));
  Xml.ClearPrsIdentErr();
  EXPECT_EQ(Codes("1"), "999");
  ASSERT_TRUE(Locate("1"));
  Xml.SetPrsIdentErrCd("206");
  ASSERT_EQ(Q()->RecordCount(), 1);
  EXPECT_EQ(Q()->FieldByName("ID_PAC")->AsString(), "3");
  EXPECT_EQ(A()->RecordCount(), 1);
  EXPECT_EQ(AnswValue("REM").toString(), "В");
  Xml.SetPrsIdentErrCd("000");
  EXPECT_EQ(Q()->RecordCount(), 4);
}

TEST(PrsIdentPolicy, ThePlaceholderOfAPatientWithoutPolicyIsTheMainRegionsInsurer000) {
  const TPrsIdentPolicy p = PrsIdentNoPolicy(QStringLiteral("72"));
  EXPECT_EQ(p.VPolis, 1);
  EXPECT_EQ(p.SPolis, "0000");
  EXPECT_EQ(p.NPolis, "0000");
  EXPECT_EQ(p.Smo, "72000");
  EXPECT_TRUE(PrsIdentIsNoPolicySmo(QStringLiteral(" 66000 "), QStringLiteral("66")));
  EXPECT_FALSE(PrsIdentIsNoPolicySmo(QStringLiteral("72000"), QStringLiteral("66")));
}
