// Composite lookups: services with their price, contracts and annexes,
// staff and the open examination cases.
#include "ClientDataSet.h"
#include "IBQuery.h"
#include "LookupTestBase.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

const QDate kCompositeDt(2024, 6, 1);

class CompositeTest : public LookupTest {};

TEST_F(CompositeTest, ServicePricesWithTheirFilters) {
  ExecCommitted({
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, SELR_CD, USL_IN_OSSID, USL_DT_BEG) "
      "VALUES (1, 'A.01.001', 'Приём', 1, 1, 1, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, SELR_CD, USL_IN_OSSID, USL_DT_BEG) "
      "VALUES (2, 'B2', 'Осмотр', 2, 2, 0, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, SELR_CD, USL_IN_OSSID, USL_DT_BEG, USL_DT_END) "
      "VALUES (3, 'C3', 'Закрытая', 1, 1, 1, '01.01.2020', '01.01.2021')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 1, 1, 1, '01.01.2023', 100)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (2, 1, 1, 1, '01.01.2024', 150)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (3, 1, 1, 2, '01.05.2024', 90)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (4, 1, 1, 1, '01.01.2030', 999)",
      "INSERT INTO USLAGE (USLAG_ID, USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (1, 2, 'Ж', 18, 40)",
      "INSERT INTO USLAGE (USLAG_ID, USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (2, 2, 'Ж', 41, 99)",
  });
  auto run = [&](const QString& selr, const QString& uslTp, const QVariant& tpp, bool ossid, const QString& sex,
                 const QVariant& age) {
    return Lkp->GetUslPriceLookupQry(1, selr, uslTp, tpp, ossid, sex, age, VarNull(), VarNull(), VarNull(), kCompositeDt);
  };
  TIBQuery* q = run("", "", VarNull(), false, "", VarNull());
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(Column(q, 0), (QStringList{"A.01.001", "B2"}));
  q->First();
  EXPECT_EQ(q->Field(3)->AsFloat(), 90);  // the latest price of any payment kind
  EXPECT_EQ(q->Field(0)->DisplayWidth(), 10);
  EXPECT_EQ(q->Field(3)->DisplayLabel(), "Цена");
  q = run("", "", 1, false, "", VarNull());
  EXPECT_EQ(Column(q, 0), (QStringList{"A.01.001"}));
  q->First();
  EXPECT_EQ(q->Field(3)->AsFloat(), 150);
  EXPECT_EQ(Column(run("2", "", VarNull(), false, "", VarNull()), 0), (QStringList{"B2"}));
  EXPECT_EQ(Column(run("", "1, 2", VarNull(), true, "", VarNull()), 0), (QStringList{"A.01.001"}));
  // Several age rows of which one fits: listed once.
  EXPECT_EQ(Column(run("", "", VarNull(), false, "Ж", VarNull()), 0), (QStringList{"A.01.001", "B2"}));
  EXPECT_EQ(Column(run("", "", VarNull(), false, "М", VarNull()), 0), (QStringList{"A.01.001"}));
  EXPECT_EQ(Column(run("", "", VarNull(), false, "", 45.5), 0), (QStringList{"A.01.001", "B2"}));
  EXPECT_EQ(Column(run("", "", VarNull(), false, "", 10), 0), (QStringList{"A.01.001"}));
  EXPECT_EQ(run("1;DROP", "", VarNull(), false, "", VarNull()), nullptr);
}

TEST_F(CompositeTest, ContractsAndAnnexesPerCustomerKind) {
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '02.03.1970')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 1, 'Иванов', 'Иван', 'Иванович', 'М', '01.01.2000')",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCTTP_ID, CNTRCT_ENABLED, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, "
      "CNTRCT_DT_END, PRS_ID) VALUES (1, 1, 3, 1, '1', '1-Ф', '01.01.2024', '31.12.2024', 1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCTTP_ID, CNTRCT_ENABLED, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, "
      "CNTRCT_DT_END, PRS_ID) VALUES (2, 1, 3, 1, '2', '2-Ф', '01.02.2024', '01.02.2024', 2)",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCTTP_ID, CNTRCT_ENABLED, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, "
      "CNTRCT_DT_END) VALUES (3, 1, 1, 1, '3', '3-Ю', '01.03.2024', '31.12.2024')",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, CNTRCTTP_ID, CNTRCT_ENABLED, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, "
      "CNTRCT_DT_END) VALUES (4, 1, 3, 0, '4', '4-off', '01.03.2024', '31.12.2024')",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_SM_CR) VALUES (11, 1, '1', 500)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (12, 2, '1')",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (14, 4, '1')",
  });
  int key = 7;
  TIBQuery* q = Lkp->GetCntrctLookupQry(3, VarNull(), key);
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Column(q, 0), (QStringList{"1", "2"}));
  EXPECT_FALSE(q->Field(0)->Visible());
  EXPECT_EQ(Column(Lkp->GetCntrctLookupQry(3, 1, key), 0), (QStringList{"1"}));

  Word k = 9;
  auto annx = [&](bool byKind, int kind, const QVariant& prs, bool byTerm = false, int term = 0) {
    return Lkp->GetCntrctAnnxLookupQry(1, false, kCompositeDt, kCompositeDt, byKind, kind, prs, byTerm, term, k);
  };
  q = annx(false, 0, VarNull());
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(k, 0);
  // Contract 3 has no annex, contract 4 is not enabled.
  EXPECT_EQ(Column(q, 0), (QStringList{"11", "12"}));
  q->First();
  EXPECT_EQ(q->FieldByName("C_CNTRCT_TP_DESCR")->AsString(), "Физическое лицо");
  EXPECT_EQ(q->FieldByName("CNTRCTANNX_SM_CR")->AsFloat(), 500);
  q = annx(true, 3, 1);
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(Column(q, 0), (QStringList{"11"}));
  q->First();
  EXPECT_TRUE(q->FieldByName("C_CNTRCT_INFO")->AsString().startsWith("Иванов Иван Иванович, М, ")) ;
  EXPECT_EQ(Column(annx(true, 3, VarNull()), 0), (QStringList{"11", "12"}));
  EXPECT_EQ(Column(annx(false, 0, VarNull(), true, 2), 0), (QStringList{"12"}));
  EXPECT_EQ(Column(annx(false, 0, VarNull(), true, 1), 0), (QStringList{"11"}));
  for (int kind : {1, 2, 4}) EXPECT_NE(annx(true, kind, 1), nullptr) << kind << Lkp->LastErrMsg().toStdString();

  // The services of contract items, with the contract's price.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, USL_DT_BEG) "
                 "VALUES (1, 'A.01.001.001', 'Приём', 1, '01.01.2020')",
                 "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLTP_ID, USL_DT_BEG) "
                 "VALUES (2, 'B2', 'Осмотр', 2, '01.01.2020')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (11, 1, 250)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (12, 2, 300)"});
  q = Lkp->GetCntrctUslLookupQry("", "", false, 1, VarNull(), VarNull(), kCompositeDt);
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(Column(q, 0), (QStringList{"A.01.001.001"}));
  EXPECT_EQ(q->Field(0)->DisplayWidth(), 14);
  EXPECT_EQ(q->Field(3)->AsFloat(), 250);
  EXPECT_EQ(q->Field(4)->AsString(), "1-Ф");
  EXPECT_EQ(Column(Lkp->GetCntrctUslLookupQry("", "2", false, VarNull(), 12, VarNull(), kCompositeDt), 0), (QStringList{"B2"}));
  EXPECT_EQ(Lkp->GetCntrctUslLookupQry("", "2 OR 1=1", false, VarNull(), VarNull(), VarNull(), kCompositeDt), nullptr);
}

TEST_F(CompositeTest, StaffWithAndWithoutADepartment) {
  ExecCommitted({
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, 11, 'Антонов', 'Пётр')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, 22, 'Борисов', 'Олег')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 27, 'Терапия', 1)",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 76, 'Хирургия', 2)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (2, 1, 2)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (3, 2, 1)",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (5, 1, '05', 'Поликлиника')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_PAR, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (6, 1, 5, '05.1', 'Кабинет')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (1, 5, '01.01.2020')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (2, 5, '01.01.2020', '01.01.2021')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (3, 6, '01.01.2020')",
  });
  Word k = 9;
  QString c;
  TIBQuery* q = Lkp->GetDoctLookupQry("", -1, k, c);
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(c, "Врач");
  EXPECT_EQ(Column(q, 0), (QStringList{"11", "22"}));
  q->First();
  EXPECT_EQ(q->Field(4)->AsString(), "27, 76");
  EXPECT_EQ(Lkp->SqlText(), q->SQL());
  EXPECT_EQ(Column(Lkp->GetDoctLookupQry("2", -1, k, c), 0), QStringList{});

  QVariant keys = QVariantList{-1, -1};
  c = "Медперсонал";
  q = Lkp->GetMedPersByPodrLookupQry("", -1, c, keys, kCompositeDt, VarNull());
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(keys.toList(), (QVariantList{0, 4}));
  EXPECT_FALSE(Lkp->SqlText().contains("WHERE"));
  EXPECT_EQ(q->RecordCount(), 3);
  q = Lkp->GetMedPersByPodrLookupQry("", -1, c, keys, kCompositeDt, 5);
  EXPECT_EQ(c, "Медперсонал подразделения: 05, Поликлиника на дату: 01.06.2024");
  EXPECT_EQ(Column(q, 0), (QStringList{"11"}));

  c = "Врач";
  q = Lkp->GetMedPersLookupQry("", -1, c, k, kCompositeDt, VarNull());
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(k, 6);
  EXPECT_EQ(Column(q, 6), (QStringList{"1", "3"}));  // the ended row 2 is not listed
  EXPECT_FALSE(q->Field(6)->Visible());
  // A department covers its subordinate departments.
  EXPECT_EQ(Column(Lkp->GetMedPersLookupQry("", 27, c, k, kCompositeDt, 5), 6), (QStringList{"1", "3"}));
  EXPECT_EQ(Column(Lkp->GetMdSpcLookupQry("", 2), 0), (QStringList{"27"}));
}

TEST_F(CompositeTest, SpecialCasesAndDispensaryResults) {
  Word k = 5;
  QString c;
  EXPECT_NE(Lkp->GetSpcOccurLookupQry(VarNull(), VarNull(), kCompositeDt, 2, k, c), nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(k, 5);
  EXPECT_EQ(c, "Особый случай");
  EXPECT_NE(Lkp->GetSpcOccurLookupQry(1, 2, kCompositeDt, 1, k, c), nullptr);
  EXPECT_EQ(k, 1);
  EXPECT_NE(Lkp->GetRsltSlDspLookupQry(VarNull(), VarNull(), c, k), nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(c, "Результат диспансеризации");
  EXPECT_NE(Lkp->GetRsltSlDspLookupQry("ДВ1", VarNull(), c, k), nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(c, "Результат диспансеризации для вида: ДВ1");
  EXPECT_TRUE(Lkp->SqlText().contains("CURRENT_DATE"));
  EXPECT_NE(Lkp->GetRsltSlDspLookupQry("ДВ1", kCompositeDt, c, k), nullptr);
  EXPECT_TRUE(Lkp->SqlText().contains("'01.06.2024'"));
}

TEST_F(CompositeTest, OpenExaminationCases) {
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '02.03.1970')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '05.06.1980')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 1, 'Иванов', 'Иван', 'Иванович', 'М', '01.01.2000')",
      "INSERT INTO JOB (JOB_ID, JOB_NAME) VALUES (3, 'Завод')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 3, '01.01.2000')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, MDEXMTP_ID, PRSSL_DT_CREATE) VALUES (10, 1, 1, '01.05.2024')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, FCTHRMSET_ID, PRSSL_DT_CREATE, RQST_ID, PRSSL_RQST_CALC) "
      "VALUES (11, 2, 1, '01.05.2024', 7, 0)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, MDEXMTP_ID, PRSSL_DT_CREATE, PRSSL_DT_END) "
      "VALUES (12, 1, 1, '01.05.2024', '02.05.2024')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_CREATE) VALUES (13, 1, '01.05.2024')",
  });
  Word k = 5;
  QString c;
  TClientDataSet* t = Lkp->GetPrsSlExmLookupDS(k, c);
  ASSERT_NE(t, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(k, 0);
  EXPECT_EQ(c, "Случай обследования");
  EXPECT_EQ(Column(t, 0), (QStringList{"10"}));
  t->First();
  EXPECT_EQ(t->FieldByName("PRS_DESCR")->AsString(), "1, Иванов Иван Иванович, М, 02.03.1970");
  EXPECT_EQ(t->FieldByName("JOB_NAME")->AsString(), "Завод");
  EXPECT_EQ(t->FieldByName("PRS_DESCR")->DisplayLabel(), "Код, ФИО, Пол, Дата рожд");
  t = Lkp->GetPrsSlExmRqstLookupDS(7, k, c);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->RecordCount(), 2);
  // The patient without a name record still has his row.
  EXPECT_TRUE(Column(t, 1).contains("2,   , , 05.06.1980"));
  EXPECT_EQ(t->FieldByName("JOB_NAME")->Size(), 1024);
}

}  // namespace
