// The re-linking operations over a loaded classifier.
#include "KladrFixture.h"

#include "DMKladrProc.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

class KladrRelinkTest : public KladrTest {
protected:
  void SetUp() override {
    KladrTest::SetUp();
    ASSERT_TRUE(Load());
    Log.clear();
  }
  QString Id(const char* code) const { return AddrId(QString::fromLatin1(code)).toString(); }
  QString Street(const char* code) const { return StrtId(QString::fromLatin1(code)).toString(); }
  // The four address ids of a patient, "NULL" for none.
  QString Ids(int prsCd) const {
    QStringList out;
    for (const char* col : {"ADDR_ID_REG", "STRT_ID_REG", "ADDR_ID_PLC", "STRT_ID_PLC"}) {
      const QVariant v =
          ValueCommitted(QStringLiteral("SELECT %1 FROM PERSON WHERE PRS_CD = %2").arg(QLatin1String(col)).arg(prsCd));
      out << (VarIsClear(v) ? QStringLiteral("NULL") : v.toString());
    }
    return out.join(' ');
  }
};

TEST_F(KladrRelinkTest, DescriptionsAreRewrittenAsTheLoadWroteThem) {
  const QString loaded = Snapshot();
  ExecCommitted({"UPDATE KLADR SET KLADR_DESCR = NULL"});
  ASSERT_TRUE(Proc->UpdKladrDescr()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Snapshot(), loaded);
}

TEST_F(KladrRelinkTest, AFailureInTheThirdBatchKeepsTheFirstTwo) {
  ExecCommitted({"DELETE FROM KLADR",
                 "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) "
                 "WITH RECURSIVE N AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 49) "
                 "SELECT A.I * 50 + B.I + 1, '72' || LPAD(A.I * 50 + B.I + 1, 9, '0') || '00', 'Н', 'с', 1 "
                 "FROM N A CROSS JOIN N B",
                 "CREATE EXCEPTION E_KLADR_TEST 'refused'",
                 "CREATE TRIGGER KLADR_TEST FOR KLADR BEFORE UPDATE AS BEGIN "
                 "IF (NEW.ADDR_ID = 2100) THEN EXCEPTION E_KLADR_TEST; END"});
  EXPECT_FALSE(Proc->UpdKladrDescr());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("E_KLADR_TEST")) << Errors.Messages[0].toStdString();
  EXPECT_EQ(Count("KLADR", "KLADR_DESCR IS NOT NULL"), 2000);
  EXPECT_EQ(Count("KLADR", "KLADR_DESCR IS NOT NULL AND ADDR_ID > 2000"), 0);
  EXPECT_FALSE(Proc->IBTrWrite()->InTransaction());
}

TEST_F(KladrRelinkTest, IdCompletionMatchesTheSettlementExactlyAndTheStreetUnderIt) {
  const QString ishim = "Тюменская,обл,Ишимский,р-н,Ишим,г,,";
  ExecCommitted({
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ADDR_REG) VALUES (1, '15.03.1980', '%1,,')").arg(ishim),
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000')",
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_ADDR_REG) VALUES (2, '%1,Несуществующая,ул')").arg(ishim),
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_ADDR_REG) VALUES (3, '%1,Садовая,ул')").arg(ishim),
      QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, PRS_ADDR_REG, PRS_ADDR_PLC) "
                     "VALUES (4, %1, 'Тюменская,обл,,,Тюмень,г,,,,', 'Тюменская,обл,,,Тюмень,г,,,Мира,ул')")
          .arg(Id("7200100000100")),
      // Only a case-different text: no exact match.
      QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_ADDR_REG) VALUES (5, 'тюменская,обл,Ишимский,р-н,Ишим,г,,,,')"),
  });
  ASSERT_TRUE(Proc->UpdPrsAddrIdFromKladr(QString(), Log)) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Ids(1), Id("7200100100000") + " NULL NULL NULL");
  EXPECT_EQ(Ids(2), "NULL NULL NULL NULL");
  EXPECT_EQ(Ids(3), Id("7200100100000") + " " + Street("72001001000000100") + " NULL NULL");
  EXPECT_EQ(Ids(4), Id("7200100000100") + " NULL " + Id("7200000100000") + " " + Street("72000001000000100"));
  EXPECT_EQ(Ids(5), "NULL NULL NULL NULL");
  ASSERT_EQ(Log.size(), 3);
  // Patients without a name record sort first.
  EXPECT_EQ(Log.last(), QStringLiteral("3: 1, Иванова Анна Петровна, Ж, 15.03.1980; Адрес по рег: %1,,; Адрес места жит: ")
                        .arg(ishim));
}

TEST_F(KladrRelinkTest, IdCompletionForDistrictsTakesTheirPatientsAttachedToday) {
  const QString addr = "Тюменская,обл,,,Тюмень,г,,,,";
  QStringList sql;
  for (int prs = 1; prs <= 4; ++prs)
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_ADDR_REG) VALUES (%1, '%2')").arg(prs).arg(addr);
  sql << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 1, CURRENT_DATE - 10)"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (2, 2, 2, CURRENT_DATE - 10)"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) "
         "VALUES (3, 3, 3, CURRENT_DATE - 10, CURRENT_DATE)"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) "
         "VALUES (4, 4, 3, CURRENT_DATE - 10, CURRENT_DATE + 1)";
  ExecCommitted(sql);
  for (const char* bad : {"1; 3", "1, x", "1,,3"}) {
    SCOPED_TRACE(bad);
    Errors.Messages.clear();
    EXPECT_FALSE(Proc->UpdPrsAddrIdFromKladr(QString::fromLatin1(bad), Log));
    EXPECT_EQ(Errors.Messages.size(), 1);
  }
  EXPECT_EQ(Count("PERSON", "ADDR_ID_REG IS NOT NULL"), 0);
  ASSERT_TRUE(Proc->UpdPrsAddrIdFromKladr(" 1, 3 ", Log)) << Errors.Messages.join('\n').toStdString();
  const QString town = Id("7200000100000");
  EXPECT_EQ(Ids(1), town + " NULL NULL NULL");
  EXPECT_EQ(Ids(2), "NULL NULL NULL NULL");  // another district
  EXPECT_EQ(Ids(3), "NULL NULL NULL NULL");  // attachment ended today
  EXPECT_EQ(Ids(4), town + " NULL NULL NULL");
}

TEST_F(KladrRelinkTest, ReplacementMovesTheAddressesOfTheCodeForm) {
  const QString kamenka = Id("7200100000100"), ishim = Id("7200100100000"), sad = Street("72001001000000100"),
                len = Street("72001001000000200"), mysovka = Id("7200100100100");
  const auto setUp = [&] {
    ExecCommitted({
        "DELETE FROM PERSON", "DELETE FROM UCHADDRHS",
        QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, ADDR_ID_PLC) VALUES (1, %1, %1)").arg(kamenka),
        QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, STRT_ID_REG) VALUES (2, %1, %2)").arg(kamenka, sad),
        QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, STRT_ID_REG, ADDR_ID_PLC) VALUES (3, %1, %2, %1)")
            .arg(ishim, sad),
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) "
                       "VALUES (1, 1, %1, %2, '001')")
            .arg(ishim, sad),
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) "
                       "VALUES (2, 1, %1, %2, '001')")
            .arg(ishim, len),
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) "
                       "VALUES (3, 1, %1, %2, '002')")
            .arg(ishim, sad),
    });
  };
  setUp();
  ASSERT_TRUE(Proc->UpdAddrActual("72.001.000.001.00", mysovka.toInt(), Log, VarNull()))
      << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Ids(1), mysovka + " NULL " + mysovka + " NULL");
  EXPECT_EQ(Ids(2), kamenka + " " + sad + " NULL NULL");  // with a street: kept
  EXPECT_EQ(Log, (QStringList{QStringLiteral("Пациент 1; Адрес по рег: Id адреса %1, Id улицы NULL -> Id адреса %2, "
                                             "Id улицы NULL")
                                  .arg(kamenka, mysovka),
                              QStringLiteral("Пациент 1; Адрес места жит: Id адреса %1, Id улицы NULL -> Id адреса "
                                             "%2, Id улицы NULL")
                                  .arg(kamenka, mysovka)}));
  setUp();
  Log.clear();
  ASSERT_TRUE(Proc->UpdAddrActual("72.001.001.000.0001.00", ishim.toInt(), Log, len.toInt()));
  EXPECT_EQ(Ids(3), ishim + " " + len + " " + ishim + " NULL");
  // District 1 already lists Ленина as well as Садовая: no house-list row
  // changes in any district; the patients are moved all the same.
  EXPECT_EQ(ValueCommitted("SELECT STRT_ID FROM UCHADDRHS WHERE UCHAH_ID = 1").toString(), sad);
  EXPECT_EQ(ValueCommitted("SELECT STRT_ID FROM UCHADDRHS WHERE UCHAH_ID = 3").toString(), sad);
  EXPECT_TRUE(Log.filter("Участок").isEmpty()) << Log.join('\n').toStdString();
  QVariant uchCd;
  QString errText;
  ASSERT_TRUE(Proc->FindSharedUch(ishim.toInt(), sad.toInt(), ishim.toInt(), len.toInt(), uchCd, errText)) << errText.toStdString();
  EXPECT_EQ(uchCd.toInt(), 1);
  // Without Ленина in any house list, both houses of district 1 move.
  setUp();
  ExecCommitted({"DELETE FROM UCHADDRHS WHERE UCHAH_ID = 2"});
  ASSERT_TRUE(Proc->FindSharedUch(ishim.toInt(), sad.toInt(), ishim.toInt(), len.toInt(), uchCd, errText)) << errText.toStdString();
  EXPECT_TRUE(VarIsNull(uchCd));
  Log.clear();
  ASSERT_TRUE(Proc->UpdAddrActual("72.001.001.000.0001.00", ishim.toInt(), Log, len.toInt()));
  EXPECT_EQ(ValueCommitted("SELECT STRT_ID FROM UCHADDRHS WHERE UCHAH_ID = 1").toString(), len);
  EXPECT_EQ(ValueCommitted("SELECT STRT_ID FROM UCHADDRHS WHERE UCHAH_ID = 3").toString(), len);
  EXPECT_EQ(Log.filter("Участок").size(), 2);
  setUp();
  const QString before = Snapshot();
  struct Bad {
    const char* code;
    QVariant newAddrId;
    const char* message;
  } bads[] = {{"72.001", ishim.toInt(), "Длина кода не соответствует требуемому формату"},
              {"72.001.001.000.0001.00", VarNull(), "Не задан новый Id адреса"}};
  for (const Bad& b : bads) {
    SCOPED_TRACE(b.code);
    Errors.Messages.clear();
    EXPECT_FALSE(Proc->UpdAddrActual(QString::fromLatin1(b.code), b.newAddrId, Log, len.toInt()));
    EXPECT_EQ(Errors.Messages, QStringList{QString::fromUtf8(b.message)});
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
