// The delete of a service with and without a replacement: the refusals of a
// plain delete, the merge of references, prices, children and chains, the
// refused replacement below the service, and the all-or-nothing run.
#include "UslFixture.h"

namespace {

class DMRefUslDelTest : public UslTest {
protected:
  // Service 11 (child 12) with a price, two visit services, a chain to 14
  // and chained by 13; service 14 with a visit service of its own.
  void SeedMerge() {
    ExecCommitted({
        "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (1, 11, 1, "
        "'01.01.2020', 1, 100, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (1, 1, 11)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (2, 1, 11)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (3, 1, 14)",
        "INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (11, 14)",
        "INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (13, 11)",
    });
  }
  QString Snapshot() {
    return Text("SELECT (SELECT LIST(USL_CD || ':' || COALESCE(USL_ID_PAR, '-') || ':' || USL_LEV, ' ') FROM USL) || '|' || "
                "(SELECT COALESCE(LIST(USL_CD, ' '), '') FROM USLPRICE) || '|' || (SELECT LIST(USL_CD, ' ') FROM VISITUSL) || "
                "'|' || (SELECT COALESCE(LIST(USL_ID || '>' || USL_ID_CHN, ' '), '') FROM USLCHAIN) FROM RDB$DATABASE");
  }
};

TEST_F(DMRefUslDelTest, PlainDeleteRefusedWhileNamedAndDoneWhenFree) {
  SeedMerge();
  ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (3, 12, 1, "
                 "'01.01.2020', 1, 10, 1)"});
  const QString before = Snapshot();
  const struct {
    int id;
    const char* message;
  } cases[] = {
      {12, "Удаление невозможно. Существуют зависимые записи стоимости услуги!"},
      {10, "Удаление невозможно. Существуют зависимые родительские записи в услугах!"},
      {14, "Удаление невозможно. Существуют зависимые записи в цепочке услуг для услуги: 01.01!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    MsgRecorder boxes;
    EXPECT_FALSE(Usl->DeleteWithReplace(c.id, VarNull()));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Snapshot(), before);
  }
  // A row the service's own list does not name refuses it by its table.
  ExecCommitted({"DELETE FROM USLCHAIN WHERE USL_ID = 13", "INSERT INTO REESTR (PRS_CD, USL_ID) VALUES (1, 13)"});
  {
    MsgRecorder boxes;
    EXPECT_FALSE(Usl->DeleteWithReplace(13, VarNull()));
    EXPECT_EQ(boxes.Texts(), QStringList{"Для текущей записи существует зависимая запись в таблице REESTR."});
    EXPECT_EQ(Count("USL", "WHERE USL_CD = 13"), 1);
  }
  ExecCommitted({"DELETE FROM REESTR"});
  MsgRecorder boxes;
  ASSERT_TRUE(Usl->DeleteWithReplace(13, VarNull()));
  EXPECT_EQ(Count("USL", "WHERE USL_CD = 13"), 0);
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(TDtMdRefUsl::UslDelReplStepCount(), 32);
  EXPECT_EQ(TDtMdRefUsl::UslDelTestCount(), 22);
}

TEST_F(DMRefUslDelTest, MergeCarriesEverythingOverAndRebuildsTheChildren) {
  SeedMerge();
  // Rows the service's own list does not name: a doctor's coefficient, a course price, a template.
  ExecCommitted({"INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT) VALUES (1, 11, '01.01.2020')",
                 "INSERT INTO CLINSTATGRPCOEFF (USL_ID) VALUES (11)",
                 "INSERT INTO TMPLTDDRG (TMPLTDDRG_ID, USL_CD) VALUES (1, 11)"});
  MsgRecorder boxes;
  ASSERT_TRUE(Usl->DeleteWithReplace(11, 14));
  EXPECT_EQ(Count("DOCTUSLCF", "WHERE USL_ID = 14") + Count("CLINSTATGRPCOEFF", "WHERE USL_ID = 14") +
                Count("TMPLTDDRG", "WHERE USL_CD = 14"),
            3);
  const QStringList refs =
      Text("SELECT LIST(TABLE_NAME || '.' || COLUMN_NAME, ' ') FROM REF_COLUMNS('USL')").split(QLatin1Char(' '));
  EXPECT_GE(refs.size(), 30);
  for (const QString& ref : refs) {
    const QStringList tc = ref.split(QLatin1Char('.'));
    EXPECT_EQ(Count(tc[0], QStringLiteral("WHERE %1 = 11").arg(tc[1])), 0) << ref.toStdString();
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(Count("USL", "WHERE USL_CD = 11"), 0);
  EXPECT_EQ(Text("SELECT LIST(USL_CD, ' ') FROM (SELECT USL_CD FROM VISITUSL ORDER BY VISUSL_ID)"), "14 14 14");
  EXPECT_EQ(Text("SELECT LIST(USLPR_ID || ':' || USL_CD) FROM USLPRICE"), "1:14");  // moved: 14 had none
  EXPECT_EQ(Row(12), "02.01|Хирургия.Первичный|14|1");
  // 13 > 11 now points at 14; 11 > 14 would have become 14 > 14 and is gone.
  EXPECT_EQ(Text("SELECT LIST(USL_ID || '>' || USL_ID_CHN, ' ') FROM USLCHAIN"), "13>14");
}

TEST_F(DMRefUslDelTest, MergeDropsWhatTheReplacementAlreadyHas) {
  SeedMerge();
  ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (2, 14, 1, "
                 "'01.01.2020', 1, 50, 1)",
                 "INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (12, 14)"});
  MsgRecorder boxes;
  ASSERT_TRUE(Usl->DeleteWithReplace(11, 14));
  EXPECT_EQ(Text("SELECT LIST(USLPR_ID || ':' || USL_CD) FROM USLPRICE"), "2:14");
  // 14 is chained already (by 12): the chains that pointed at 11 are dropped.
  EXPECT_EQ(Text("SELECT LIST(USL_ID || '>' || USL_ID_CHN, ' ') FROM (SELECT * FROM USLCHAIN ORDER BY USL_ID)"), "12>14");
  EXPECT_EQ(Text("SELECT LIST(USL_CD, ' ') FROM VISITUSL"), "14 14 14");  // visits always move
}

TEST_F(DMRefUslDelTest, RefusalsAndFailuresChangeNothing) {
  SeedMerge();
  const QString before = Snapshot();
  {
    MsgRecorder boxes;
    EXPECT_FALSE(Usl->DeleteWithReplace(10, 12));
    EXPECT_EQ(boxes.Texts(), QStringList{"Код замены не может быть подчиненной записью удаляемой услуги!"});
    EXPECT_EQ(Snapshot(), before);
  }
  {
    // The service itself as replacement would drop its own rows and delete it with its prices.
    MsgRecorder boxes;
    EXPECT_FALSE(Usl->DeleteWithReplace(11, 11));
    EXPECT_EQ(boxes.Texts(), QStringList{"Код замены не может быть равен удаляемому коду!"});
    EXPECT_EQ(Snapshot(), before);
  }
  ExecCommitted({"CREATE EXCEPTION E_TEST_VISUSL 'Запрещено'"});
  ExecCommitted({"CREATE TRIGGER VISITUSL_TEST_BU FOR VISITUSL ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION E_TEST_VISUSL; END"});
  MsgRecorder boxes;
  EXPECT_FALSE(Usl->DeleteWithReplace(11, 14));
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith("<Услуга при посещении>")) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[0].contains("Запрещено")) << boxes.Texts()[0].toStdString();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Row(12), "01.01.01|Терапия.Прием.Первичный|11|2");
}

}  // namespace
