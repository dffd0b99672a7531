// Filter descriptions of every kind.
#include "AppProc2Test.h"
#include "Exceptions.h"

namespace {

class FilterTest : public AppProc2Test {
protected:
  // The output starts as "stale", so the cases that expect an empty text pass only if the call
  // overwrites it.
  QString Descr(quint8 kind, const QString& ids) {
    QString d = "stale";
    Obj->GetFilterPrmDescr(kind, ids, d);
    return d;
  }
};

TEST_F(FilterTest, Kinds) {
  ExecCommitted({
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (1, 'Острое')",
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (2, 'Хроническое')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 12, 'Хирургия')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (5, 105, 'Иванов', 'Петр', "
      "'Сергеевич')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 5, 1)",
      "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME) VALUES (1, '72', '002', 'Больница')",
      "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME) VALUES (2, '72', '001', 'Поликлиника')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('45', 'Курганская', 'обл')",
      "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG, RSLTOBR_DT_END) VALUES (301, 'Выздоровление', "
      "'01.01.2020', '31.12.2024')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.0', 'Посещение')",
      "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (7, 'IVANOV', 'Иванов И.И.')",
  });
  struct Case {
    quint8 Kind;
    const char* Ids;
    const char* Descr;
  };
  // Entries follow the order of the source, not of the ids: for kind 20, id 2 comes first because
  // its LPU_CD 001 precedes 002, and kind 22 puts code 12 before 27. What -1 and an empty list
  // mean depends on the kind: 43 gives a word for each, while 7 has one only for -1. An id that is
  // not found adds nothing, so 99 gives an empty text.
  const Case cases[] = {
      {1, "3, 1", "1, С юридическим лицом; 3, С физическим лицом"},  // order of the table
      {2, "-1", "Все"},
      {2, "", "Нет"},
      {3, "2", "Краткосрчный"},
      {3, "1,2", "Долгосрочный; Краткосрчный"},
      {3, "5", ""},
      {6, "2, 1", "1, Острое; 2, Хроническое"},
      {7, "-1", "Не задано"},
      {7, "2", "2, Сопутствующий "},
      {7, "", ""},
      {10, "5", "105, Иванов П.С. (27, Терапия)"},
      {19, "1", "По заявлению"},
      {20, "1,2", "72, 001, Поликлиника;\r 72, 002, Больница"},
      {22, "1, 2", "12, Хирургия; 27, Терапия"},
      {29, "3,0", "Пол; Возрастная категория"},
      {33, "1", ""},
      {36, "'72', '45'", "45, Курганская обл; 72, Тюменская обл"},
      {37, "2", "2, Межтерриториальные расчеты"},
      {39, "5", "5, Закрыта"},
      {40, "301", "301, Выздоровление (01.01.2020 - 31.12.2024)"},
      {43, "-1", "Все"},
      {43, "", "Нет"},
      {43, "1, 2", "1, ОМС; 2, ДМС"},
      {43, "99", ""},
      {49, "7", "IVANOV, Иванов И.И."},
      {51, "3", "3, (1.0) Посещение"},
      {60, "1", ""},
  };
  for (const Case& c : cases) {
    // Kind is a quint8, which a stream would print as a character, hence std::to_string.
    SCOPED_TRACE(std::to_string(c.Kind) + " [" + c.Ids + "]");
    EXPECT_EQ(Descr(c.Kind, c.Ids), QString::fromUtf8(c.Descr));
  }
}

TEST_F(FilterTest, OperationsCutTo1024) {
  QStringList ids, inserts;
  for (int i = 1; i <= 300; ++i) {
    ids << QString::number(i);
    // A single arg call replaces all three occurrences of %1, giving for example A16.7 with
    // 'Операция 7'.
    inserts << QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (%1, 'A16.%1', 'Операция %1')").arg(i);
  }
  ExecCommitted(inserts);
  const QString d = Descr(23, ids.join(","));
  // Even the shortest entry takes 19 characters with its separator, so 300 of them need at least
  // 5700 and the cut must apply. The limit counts QString characters, not bytes.
  EXPECT_EQ(d.size(), 1024);
  // A16.2 directly after A16.1 rules out sorting the codes as text, which would put A16.10 second.
  EXPECT_TRUE(d.startsWith("A16.1, Операция 1; A16.2, Операция 2; "));
  EXPECT_EQ(Descr(23, "1,2"), "A16.1, Операция 1; A16.2, Операция 2");
}

TEST_F(FilterTest, IdsMustBeIntegers) {
  for (quint8 kind : {1, 3, 19, 43}) {
    SCOPED_TRACE(kind);
    // One bad item rejects the whole list, even when a valid id stands before it.
    EXPECT_THROW(Descr(kind, "1, x"), EConvertError);
    EXPECT_THROW(Descr(kind, "1) OR (1=1"), EConvertError);
  }
  // Region codes are written as quoted literals, whatever they hold.
  EXPECT_EQ(Descr(36, "72') OR ('1'='1"), "");
}

}  // namespace
