// The monitoring tables on a real database: the bed fund, the morbidity
// cells by age group and diagnosis group, the disability, the dispensary
// observation with its health-group moves and the hospitalisations of the
// institution, through slot 19 and its template.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class RepMonTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '5')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'ISHDZAB_ID_DEATH_STAC', '9')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '10, 11')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_FIRST_LAST_ONE_DAY) VALUES (5, 0)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (50, 'К01', 'Терапевтическая койка', 5)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (7, 'A01', 'Прием', 3)",
        "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (2, 'Выздоровление')",
        // A man of 59, a woman of 55, a boy of 16 and a girl of 15 in March 2024.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1965')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1969')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.01.2008')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (4, '01.01.2009')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (4, 4, 'Г', 'Ж', '01.01.2000')",
        // Bed fund: a death and an open course; hospitalisations.
        "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, TPP_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, ISHDZAB_ID, "
        "RSLTOBR_ID, MDHLPFRM_ID) VALUES (1, 5, 50, 1, 1, '01.03.2024', '05.03.2024', 9, 1, 1)",
        "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, TPP_CD, PRS_CD, PRSCS_DT_BEG) VALUES (2, 5, 50, 1, 2, "
        "'10.03.2024')",
        "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, USL_ID, TPP_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, ISHDZAB_ID, "
        "MDHLPFRM_ID) VALUES (3, 6, 50, 1, 1, '01.03.2024', '05.03.2024', 9, 1)",
        // Disability.
        "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG, HSPSHSL_DT_END, LPU_ID_END) "
        "VALUES (1, 1, '01', '01.03.2024', '10.03.2024', 5)",
        "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_CD_CAUSE_DSBLTY, HSPSHSL_DT_BEG, HSPSHSL_DT_END, LPU_ID_END) "
        "VALUES (2, 2, '01', '01.03.2024', '10.03.2024', 6)",
    };
    // visit, institution, patient, time, health group; its diagnosis (code, character) or none
    const struct {
      int vis, lpu, prs;
      const char* dt;
      const char* grp;
      const char* ds;
      int dsch;
    } visits[] = {
        {1, 5, 1, "10.03.2024 10:00", "NULL", "J06", 1},
        {2, 5, 1, "12.03.2024 10:00", "NULL", "J06", 10},
        {3, 5, 2, "10.03.2024 10:00", "NULL", "J06", 1},
        {4, 5, 3, "10.03.2024 10:00", "NULL", "J06", 1},
        {5, 5, 4, "10.03.2024 10:00", "NULL", "J06", 1},
        {6, 6, 1, "11.03.2024 10:00", "NULL", "J06", 10},  // another institution
        // The boy's dispensary record begins in February; his groups 4, 3, 4.
        {7, 5, 3, "01.02.2024 09:00", "4", "J45", 0},
        {8, 5, 3, "06.02.2024 09:00", "3", "", 0},
        {9, 5, 3, "07.02.2024 09:00", "4", "", 0},
    };
    for (const auto& v : visits) {
      sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, GRPZD_ID) VALUES (%1, %2, %3, '%4', %5)")
                 .arg(v.vis)
                 .arg(v.lpu)
                 .arg(v.prs)
                 .arg(QString::fromLatin1(v.dt), QString::fromLatin1(v.grp));
      sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (%1, %1, 7, 1)").arg(v.vis);
      if (*v.ds)
        sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) VALUES (%1, %1, %2, "
                              "'%3', %4)")
                   .arg(v.vis)
                   .arg(v.prs)
                   .arg(QString::fromLatin1(v.ds))
                   .arg(v.dsch ? QString::number(v.dsch) : QStringLiteral("NULL"));
    }
    sql << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 3, 7)";
    // A record of the man begun and ended this year, removed for recovery.
    sql << "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD) VALUES (2, 1, 1, 2, 2)";
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.IsShowPrmDlg = true;
    Prm.RepFileName.Set(ReportTemplate("Monitoring.fr3"));
  }
  bool Run() {
    Rec.Clear();
    Shown.clear();
    Errors.Messages.clear();
    return Obj->RunSlot(19);
  }
  // The value of the row with that label ("?" when there is none).
  QString Value(const QString& label) const {
    for (const QString& r : Rows({"STR_NAME", "STR_VALUE"}))
      if (r.section('|', 0, 0) == label) return r.section('|', 1);
    return QStringLiteral("?");
  }
};
}  // namespace

TEST_F(RepMonTest, TheTablesOfTheInstitution) {
  Make();
  ASSERT_TRUE(Run()) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  const QString bed = "Таблица №1: Коечный фонд: К01 Терапевтическая койка.";
  const QString ill = "Таблица №2: Заболеваемость: ";
  const QString prev = "Таблица №2: Болезненность: ";
  const QString dsp = "Таблица №6: Диспансерное наблюдение: ";
  const struct {
    QString label;
    const char* value;
  } cases[] = {
      {bed + "4 Поступило больных всего", "2"},
      {bed + "5 Выписано больных", "1"},
      // A death by its outcome id.
      {bed + "6 Умерло больных", "1"},
      {bed + "7 Проведено больными койко-дней", "5"},
      // The characters 10 and 11 are first-time, 1 is not; the other
      // institution's visit is not counted.
      {ill + "1.2 все население (J00-J99)", "1"},
      {ill + "2.2 трудоспособный возраст (J00-J99)", "1"},
      {prev + "5.2 все население (J00-J99)", "5"},
      // Working age: the man of 59 and the boy of 16, not the woman of 55 or the girl of 15.
      {prev + "6.2 трудоспособный возраст (J00-J99)", "3"},
      {prev + "7.2 взрослые (18 лет и старше) (J00-J99)", "3"},
      {prev + "8.2 дети (0 - 17 лет включительно) (J00-J99)", "2"},
      {prev + "11.2 дети (8 - 17 лет) (J00-J99)", "2"},
      {prev + "5.5 все население (I00-I99)", "0"},
      {"Таблица №4: Временная нетрудоспособность: 1. Число дней по заболеванию всего", "10"},
      {"Таблица №4: Временная нетрудоспособность: 2. Число случаев по заболеванию всего", "1"},
      {dsp + "4. Число больных, состоящих на \"Д\" учете на конец отчетного периода", "1"},
      {dsp + "6. Число больных, взятых на \"Д\" учет", "2"},
      {dsp + "7. Число больных, снятых с \"Д\" учета", "1"},
      {dsp + "7.2 Число больных, снятых с \"Д\" учета (причина снятия: 2 Выздоровление)", "1"},
      {dsp + "8. Число больных, переведенных в другую группу \"Д\" наблюдения", "1"},
      // 4, 3 and 4 again: once.
      {dsp + "9. Число больных, переведенных в другую группу \"Д\" наблюдения (из 4 в 3)", "1"},
      {dsp + "10. Число больных, переведенных в другую группу \"Д\" наблюдения (из 5 в 4)", "0"},
      {"Таблица №10: Госпитализировано (случай): 1.3 всего", "1"},
      {"Таблица №10: Госпитализировано (случай): 1.4 в экстренном порядке", "1"},
      {"Таблица №10: Госпитализировано (случай): 1.5 в плановом порядке", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.label), c.value) << c.label.toStdString();
  EXPECT_EQ(Rows({"STR_NAME"}).size(), 4 + 209 + 2 + 4 + 1 + 3 + 3);
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Таблицы мониторинга за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(),
            "Таблица №1: Вид оплаты по ОМС: 1; Код группы услуг: 5; Код смертельного исхода: 9\r"
            "Таблица №2: Вид оплаты по ОМС: 1; Код первичного характера заболевания: 10, 11; Список кодов услуг АПП: \r"
            "Таблица №4: Код вида больничного листа (По заболеванию): 01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15\r"
            "Таблица №10: Вид оплаты по ОМС: 1");
}

// Two visits of one patient on one day count once in the morbidity cells.
TEST_F(RepMonTest, TwoVisitsOfOneDayCountOnce) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (10, 5, 4, '10.03.2024 14:00')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (10, 10, 7, 1)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSCH_CD) VALUES (10, 10, 4, 'J06', 1)"});
  Make();
  ASSERT_TRUE(Run()) << Errors.Messages.join('\n').toStdString();
  const QString prev = "Таблица №2: Болезненность: ";
  EXPECT_EQ(Value(prev + "5.2 все население (J00-J99)"), "5");
  EXPECT_EQ(Value(prev + "8.2 дети (0 - 17 лет включительно) (J00-J99)"), "2");
}

// The service list of table 2: none, "-1" (no condition either), a list
// without the period's services; a list or setting that is no list refuses.
TEST_F(RepMonTest, TheServiceListOfTheMorbidity) {
  Make();
  const QString cell = "Таблица №2: Болезненность: 5.2 все население (J00-J99)";
  for (const auto& [list, value] : {std::pair<const char*, const char*>{"", "5"}, {"-1", "5"}, {"7", "5"}, {"99", "0"}}) {
    Prm.UslIdSet.Set(QString::fromLatin1(list));
    ASSERT_TRUE(Run()) << list << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Value(cell), value) << list;
  }
  Prm.UslIdSet.Set(QStringLiteral("7) OR (1=1"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}
