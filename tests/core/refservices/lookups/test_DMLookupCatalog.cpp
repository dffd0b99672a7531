// The catalogue of reference lookups against the schema, and their filters.
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupTestBase.h"
#include "MsgRecorder.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QDate kDt(2024, 6, 1);

TEST_F(LookupTest, EveryCatalogueLookupRunsAgainstTheSchema) {
  Word k = 99;
  QString c;
  TDtMdLookup* l = Lkp.get();
  struct Case {
    const char* name;
    std::function<TIBQuery*()> run;
    int key;
    const char* caption;
  };
  const Case cases[] = {
      {"PrfBed", [&] { return l->GetPrfBedLookupQry(k, c); }, 0, "Профиль койки"},
      {"PrfMedM", [&] { return l->GetPrfMedMLookupQry(k, c); }, 0, "Профиль медпомощи (M003)"},
      {"Profess", [&] { return l->GetProfessLookupQry(k, c); }, 0, "Профессия"},
      {"PrgUsl", [&] { c = "-"; return l->GetPrgUslLookupQry(k); }, 0, "-"},
      {"Prvlg", [&] { k = 0; c = "-"; return l->GetPrvlgLookupQry(); }, 0, "-"},
      {"Rccw", [&] { return l->GetRccwLookupQry(k, c); }, 0, "Классификатор стран мира"},
      {"OssidTpCrit", [&] { return l->GetOssidTpCritLookupQry(k, c); }, 0, "Критерий вида реестра"},
      {"Rg72", [&] { return l->GetRg72LookupQry(k, c); }, 0, "Район региона 72"},
      {"Rgn", [&] { return l->GetRgnLookupQry(k, c); }, 0, "Регион"},
      {"RepName", [&] { return l->GetRepNameLookupQry(k, c); }, 0, "Имя отчета"},
      {"DspTp", [&] { k = 0; c = "-"; return l->GetDspTpLookupQry(); }, 0, "-"},
      {"DcmPrs", [&] { return l->GetDcmPrsLookupQry(k, c); }, 0, "Документ, удостоверяющий личность"},
      {"DspCause", [&] { k = 0; c = "-"; return l->GetDspCauseLookupQry(); }, 0, "-"},
      {"EpmrTp", [&] { return l->GetEpmrTpLookupQry(k, c); }, 0, "Шаблон ЭПМЗ"},
      {"GrpZd", [&] { return l->GetGrpZdLookupQry(k, c); }, 0, "Группа здоровья"},
      {"Implant", [&] { return l->GetImplantLookupQry(k, c); }, 0, "Медицинское изделие"},
      {"InsCmp", [&] { return l->GetInsCmpLookupQry(k, c); }, 3, "Страховая компания"},
      {"Job", [&] { return l->GetJobLookupQry(k, c); }, 0, "Предприятие"},
      {"LpuEnabled", [&] { return l->GetLpuEnabledLookupQry(k, c); }, 3, "ЛПУ"},
      {"SizeQtty", [&] { return l->GetSizeQttyLookupQry(k, c); }, 3, "Единица измерения"},
      {"ScSt", [&] { return l->GetScStLookupQry(k, c); }, 0, "Социальный статус"},
      {"Suffix", [&] { k = 0; c = "-"; return l->GetSuffixLookupQry(); }, 0, "-"},
      {"Tpp", [&] { return l->GetTppLookupQry(k, c); }, 0, "Вид оплаты"},
      {"Uch", [&] { return l->GetUchLookupQry(k, c); }, 0, "Участок"},
      {"UslGrp", [&] { return l->GetUslGrpLookupQry(k, c); }, 0, "Группа услуг"},
      {"VisGl", [&] { return l->GetVisGlLookupQry(k, c); }, 0, "Цель посещения"},
      {"EPMRInd", [&] { return l->GetEPMRIndLookupQry(k, c); }, 1, "Показатель ЭПМЗ"},
      {"PayMeth", [&] { return l->GetPayMethLookupQry(kDt, k, c); }, 0, "Способ оплаты медицинской помощи"},
      {"CfDfTr", [&] { return l->GetCfDfTrLookupQry(kDt, k, c); }, 5, "Коэффициент сложности лечения пациента (Т016)"},
      {"CfDfTr2", [&] { return l->GetCfDfTr2LookupQry(kDt, k, c); }, 5, "Коэффициент сложности лечения пациента (V041)"},
      {"Csg", [&] { return l->GetCsgLookupQry(1, kDt, k, c); }, 5, "Клинико-статистическая группа"},
      {"DsCh", [&] { return l->GetDsChLookupQry(kDt, k, c); }, 0, "Характер заболевания"},
      {"KndEmpl", [&] { return l->GetKndEmplLookupQry(kDt, k, c); }, 0, "Вид занятости"},
      {"Lpu", [&] { return l->GetLpuLookupQry(kDt, k, c); }, 4, "ЛПУ"},
      {"MdThrSch", [&] { return l->GetMdThrSchLookupQry(kDt, k, c); }, 0, "Схема лекарственной терапии для случая ЗНО"},
      {"UslInOssid", [&] { k = 0; c = "-"; return l->GetUslInOssidLookupQry(kDt); }, 0, "-"},
      {"Oper", [&] { return l->GetOperLookupQry(1, 2, 3, kDt, k, c); }, 0, "Медицинская услуга"},
      {"OperByUslSet", [&] { return l->GetOperByUslSetLookupQry(1, "1, 2", 3, kDt, k, c); }, 0, "Медицинская услуга"},
      {"PrfMed", [&] { return l->GetPrfMedLookupQry(5, kDt, k, c); }, 0, "Профиль медпомощи"},
      {"Podr", [&] { return l->GetPodrLookupQry(1, k, c); }, 0, "Подразделение ЛПУ"},
      {"DoctPodr", [&] { return l->GetDoctPodrLookupQry(1, 1, kDt, k, c); }, 0, "Подразделение врача"},
      {"ResInsp", [&] { return l->GetResInspLookupQry(3, k, c); }, 0, "Заключение при обследовании"},
      {"RsltObr", [&] { k = 0; c = "-"; return l->GetRsltObrLookupQry("1,2"); }, 0, "-"},
      {"IshodZab", [&] { k = 0; c = "-"; return l->GetIshodZabLookupQry("1,2"); }, 0, "-"},
      {"Dgns", [&] { return l->GetDgnsLookupQry("A01, B02", k, c); }, 2, "Диагноз"},
      {"PrsDir", [&] { return l->GetPrsDirLookupQry(1, k, c); }, 0, "Направление пациента"},
      {"PrsDspVis", [&] { return l->GetPrsDspVisLookupQry(1, k, c); }, 0,
       "Посещения пациента с целью \"Диспансерное наблюдение (1.3)\""},
      {"PrsIns", [&] { return l->GetPrsInsLookupQry(1, k, c); }, 0, "Полис пациента"},
      {"PrsInsW", [&] { return l->GetPrsInsWLookupQry(1, k, c); }, 0, "Гарантийное письмо пациента"},
      {"PrsCs", [&] { return l->GetPrsCsLookupQry(1, k, c); }, 4, "Курс лечения"},
      {"Epmr", [&] { return l->GetEpmrLookupQry(1, k, c); }, 0, "ЭПМЗ"},
      {"PrsVis", [&] { return l->GetPrsVisLookupQry(1, k, c); }, 0, "Список посещений"},
      {"PrsSpcVis", [&] { k = 0; c = "-"; return l->GetPrsSpcVisLookupQry(1, "27, 76", kDt); }, 0, "-"},
      {"PrsVisDs", [&] { k = 0; c = "-"; return l->GetPrsVisDsLookupQry(1); }, 0, "-"},
      {"Prs", [&] { k = 0; c = "-"; return l->GetPrsLookupQry(kDt); }, 0, "-"},
      {"UsGrant", [&] { k = 0; c = "-"; return l->GetUsGrantQry("O'Hara"); }, 0, "-"},
  };
  for (const Case& cs : cases) {
    k = 99;
    TIBQuery* q = cs.run();
    EXPECT_NE(q, nullptr) << cs.name << ": " << Lkp->LastErrMsg().toStdString();
    EXPECT_EQ(k, cs.key) << cs.name;
    EXPECT_EQ(c, QString::fromUtf8(cs.caption)) << cs.name;
    if (q) q->Close();
  }
}

TEST_F(LookupTest, ColumnsOfALookup) {
  Word k;
  QString c;
  TIBQuery* q = Lkp->GetInsCmpLookupQry(k, c);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Field(0)->DisplayLabel(), "Код рег");
  EXPECT_EQ(q->Field(2)->DisplayWidth(), 100);
  EXPECT_FALSE(q->Field(3)->Visible());
  EXPECT_EQ(q->Field(3)->FieldName(), "INSC_CD");
  q = Lkp->GetPrfBedLookupQry(k, c);
  EXPECT_EQ(q->Field(0)->Tag(), 1);
  EXPECT_EQ(q->Field(1)->Tag(), 0);
}

TEST_F(LookupTest, SocialStatusesOrderAsNumbers) {
  ExecCommitted({"INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (1, '10', 'Десять')",
                 "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (2, '2', 'Два')"});
  Word k;
  QString c;
  EXPECT_EQ(Column(Lkp->GetScStLookupQry(k, c), 0), (QStringList{"2", "10"}));
}

TEST_F(LookupTest, ValidityForms) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_DT_BEG, LPU_DT_END) "
                 "VALUES (11, '72', '001', 'Открытое позже', '01.01.2030', NULL)",
                 "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_DT_BEG, LPU_DT_END) "
                 "VALUES (12, '72', '002', 'Закрытое', '01.01.2000', '01.01.2010')",
                 "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_DT_BEG, LPU_DT_END) "
                 "VALUES (13, '72', '003', 'Действует', '01.01.2000', '31.12.2030')",
                 "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (1, 'Первый', '01.01.2000')",
                 "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (2, 'Второй', '01.01.2000')",
                 "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (3, 'Будущий', '01.01.2030')",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (5, 2)",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (7, 2)",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (6, 1)"});
  Word k;
  QString c;
  // Institutions: valid on the date, or open whatever their begin.
  EXPECT_EQ(Column(Lkp->GetLpuLookupQry(kDt, k, c), 4), (QStringList{"11", "13"}));
  EXPECT_EQ(Column(Lkp->GetPrfMedLookupQry(VarNull(), kDt, k, c), 0), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(Lkp->GetPrfMedLookupQry(5, kDt, k, c), 0), (QStringList{"2"}));
}

TEST_F(LookupTest, OperationsJoinOnlyWhenFiltered) {
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01', 'Одна', '01.01.2000')",
                 "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A02', 'Другая', '01.01.2000')",
                 "INSERT INTO MEDSPECOPER (MDSPC_ID, USLGRP_ID, OPER_ID) VALUES (7, 1, 2)"});
  Word k;
  QString c;
  EXPECT_EQ(Column(Lkp->GetOperLookupQry(-1, -1, -1, kDt, k, c), 0), (QStringList{"A01", "A02"}));
  EXPECT_EQ(Column(Lkp->GetOperLookupQry(-1, -1, 7, kDt, k, c), 0), (QStringList{"A02"}));
  EXPECT_EQ(Column(Lkp->GetOperLookupQry(-1, -1, 8, kDt, k, c), 0), QStringList{});
}

TEST_F(LookupTest, DiagnosesReturnTheHiddenUnifiedCode) {
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_CD_JOIN, DS_NAME_JOIN, DSUN_CD, DS_HEADER, DS_ENABLED) "
                 "VALUES (1, 'A01.0', 'Тиф', 'A010', 0, 1)",
                 "INSERT INTO DIAGNS (DS_ID, DS_CD_JOIN, DS_NAME_JOIN, DSUN_CD, DS_HEADER, DS_ENABLED) "
                 "VALUES (2, 'A00-A09', 'Группа', 'A00', 1, 1)",
                 "INSERT INTO DIAGNS (DS_ID, DS_CD_JOIN, DS_NAME_JOIN, DSUN_CD, DS_HEADER, DS_ENABLED) "
                 "VALUES (3, 'B01', 'Ветряная оспа', 'B01', 0, 1)"});
  Word k;
  QString c;
  TIBQuery* q = Lkp->GetDgnsLookupQry("", k, c);
  EXPECT_EQ(Column(q, 2), (QStringList{"A010", "B01"}));
  EXPECT_EQ(k, 2);
  EXPECT_FALSE(q->Field(2)->Visible());
  EXPECT_EQ(Column(Lkp->GetDgnsLookupQry("B01", k, c), 2), (QStringList{"B01"}));
  // A quote in a code stays inside its literal.
  EXPECT_EQ(Column(Lkp->GetDgnsLookupQry("B01') OR (1=1", k, c), 2), QStringList{});
}

TEST_F(LookupTest, BadListsAndFailuresGiveNil) {
  MsgRecorder rec;
  Word k;
  QString c;
  EXPECT_EQ(Lkp->GetPrsSpcVisLookupQry(1, "   ", kDt), nullptr);
  EXPECT_TRUE(Lkp->LastErrMsg().isEmpty());
  // A list item that is not a number never reaches the statement.
  EXPECT_EQ(Lkp->GetRsltObrLookupQry("1) OR (1=1"), nullptr);
  EXPECT_TRUE(Lkp->LastErrMsg().contains("\nError: ")) << Lkp->LastErrMsg().toStdString();
  // The operation lookups show their error as well.
  EXPECT_EQ(Lkp->GetOperByUslSetLookupQry(-1, "x", -1, kDt, k, c), nullptr);
  EXPECT_EQ(rec.Last(), Lkp->LastErrMsg());
}

}  // namespace

// The visits by the specialities after a day leave out that day's own
// visits, whatever their hour.
TEST_F(LookupTest, VisitsAfterADayStartOnTheNextDay) {
  ExecCommitted({"INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (1, 76)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, NULL, 1)",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 1, 1)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 1, '01.06.2024 10:00:00', 1)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (2, 1, '02.06.2024 00:00:00', 1)"});
  TIBQuery* q = Lkp->GetPrsSpcVisLookupQry(1, "76", kDt);
  ASSERT_NE(q, nullptr) << Lkp->LastErrMsg().toStdString();
  EXPECT_EQ(Column(q, 0), QStringList({"2"}));
}
