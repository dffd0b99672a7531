// Form 34 on a real database through slot 12: the notifications of table
// 2200 by row and column, the examinations of table 2500 by standard, the
// institution filter and its text, a template without one of its fields and
// a failing column statement.
#include "MsgRecorder.h"
#include "RepF34.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class RepF34Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 17, 'Дерматовенерология')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, RCCW_CD) VALUES (1, '01.01.1990', '643')",
        // id, code, date, source, group, institution, specialty, standards
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, DTSRCINF_ID, USLGRP_ID, LPU_ID_CONF, MDSPC_ID) "
        "VALUES (1, 'A513', '01.03.2024', 1, 2, 2, 5, NULL)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, DTSRCINF_ID, USLGRP_ID, LPU_ID_CONF, MDSPC_ID) "
        "VALUES (2, 'A549', '02.03.2024', 1, 1, 2, 6, NULL)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, DTSRCINF_ID, USLGRP_ID, LPU_ID_CONF, MDSPC_ID) "
        "VALUES (3, 'A5491', '03.03.2024', 1, 2, 2, 5, 1)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, DTSRCINF_ID, USLGRP_ID, LPU_ID_CONF, MDSPC_ID) "
        "VALUES (4, 'A513', '01.01.2025', 1, 2, 2, 5, NULL)",
        "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (1, 1)",
        "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (1, 13)",
        "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (2, 14)",
        "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (3, 2)",
    });
    Make();
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
    Prm.IsShowPrmDlg = true;
  }
  // The row of a recorded link with that number: the given columns by "|".
  QString Row(const char* link, const char* nmb, const QStringList& cols) const {
    const TRepRecordedLink* l = Rec.Link(QString::fromLatin1(link));
    if (!l) return "no link";
    const int n = int(l->Fields.indexOf("STR_NMB"));
    for (const QVariantList& r : l->Rows) {
      if (VarToStr(r.value(n)) != QLatin1String(nmb)) continue;
      QStringList out;
      for (const QString& c : cols) out << VarToStr(r.value(int(l->Fields.indexOf(c))));
      return out.join('|');
    }
    return "no row";
  }
  static QStringList Cols(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << QStringLiteral("CNT_%1").arg(i, 2, 10, QChar('0'));
    return out;
  }
};
}  // namespace

TEST_F(RepF34Test, TablesByRowColumnAndStandard) {
  Prm.IsPrmLPUChecked = false;
  Prm.LPUIdSet.Set("6");
  ASSERT_TRUE(Run(12, "RepF34_2.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "По данным ЛПУ: Не задано");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "2. Форма №34. Выявлено больных с ИППП и заразными кожными болезнями за период: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(Rec.VariableAnswer("LPUName").toString(), "Поликлиника 5");
  // A513 (found by a doctor, source 2): rows 01, 03, 05; CNT_15 = CNT_05.
  const QStringList c2200 = Cols(3, 15);
  for (const char* nmb : {"01", "03", "05"})
    EXPECT_EQ(Row("frxDBDS2200", nmb, c2200), "0|0|1|0|0|0|0|0|0|0|0||1") << nmb;
  for (const char* nmb : {"02", "04", "06"}) EXPECT_EQ(Row("frxDBDS2200", nmb, c2200), "0|0|0|0|0|0|0|0|0|0|0||0") << nmb;
  // A549 (source 1) in 09 with A5491 (source 2, specialty 17).
  EXPECT_EQ(Row("frxDBDS2200", "09", c2200), "1|0|1|1|0|0|0|0|0|0|0||2");
  // Table 2500: standards 1 and 13 of A513 in row 01; 14 of A549 only in
  // CNT_16 of row 02; A5491 in no row.
  const QStringList c2500 = Cols(3, 16);
  EXPECT_EQ(Row("frxDBDS2500", "01", c2500), "1||||||||||||1|2");
  EXPECT_EQ(Row("frxDBDS2500", "02", c2500), "|||||||||||||1");
  EXPECT_EQ(Row("frxDBDS2500", "09", c2500), "|||||||||||||");
  // Both pages printed, their texts bound by name.
  const QString pages = Shown[0].join('\n');
  EXPECT_TRUE(pages.contains("Сифилис - все формы")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Аногенитальная герпетическая вирусная инфекция")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("A59.0,A59.8,A59.9")) << pages.toStdString();

  QStringList codes;
  TRepF34::GetStrNmbLst("A549", codes);
  EXPECT_EQ(codes, QStringList{"02"});
  TRepF34::GetStrNmbLst("A5491", codes);
  EXPECT_TRUE(codes.isEmpty());
  TRepF34::GetStrNmbLst("A568", codes);
  EXPECT_EQ(codes, QStringList{"03"});
}

TEST_F(RepF34Test, TheInstitutionFilter) {
  const struct {
    const char* set;
    const char* descr;
    const char* row01;
  } cases[] = {
      {"-1", "По данным ЛПУ: Все", "0|0|1"},
      {"6", "", "0|0|0"},
  };
  for (const auto& c : cases) {
    Prm.IsPrmLPUChecked = true;
    Prm.LPUIdSet.Set(c.set);
    ASSERT_TRUE(Run(12, "RepF34_2.fr3")) << Errors.Messages.join('\n').toStdString();
    if (*c.descr) {
      EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), c.descr);
    }
    EXPECT_EQ(Row("frxDBDS2200", "01", Cols(3, 5)), c.row01) << c.set;
    EXPECT_EQ(Row("frxDBDS2200", "09", Cols(3, 3)), "1") << c.set;
  }
  Prm.LPUIdSet.Set("5) OR (1=1");
  EXPECT_FALSE(Run(12, "RepF34_2.fr3"));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors.Messages.size(), 1u);
  EXPECT_TRUE(Errors.Messages[0].contains("1=1")) << Errors.Messages[0].toStdString();
}

TEST_F(RepF34Test, AMissingFieldOrAFailingColumnShowsNothing) {
  QFile src(ReportTemplate("RepF34_2.fr3"));
  ASSERT_TRUE(src.open(QIODevice::ReadOnly));
  QString xml = QString::fromUtf8(src.readAll());
  ASSERT_TRUE(xml.contains("name=\"mem_2500_CNT_07\""));
  xml.replace("name=\"mem_2500_CNT_07\"", "name=\"memOther\"");
  Prm.RepFileName.Set(Template("RepF34_2.fr3", xml));
  Errors.Messages.clear();
  EXPECT_FALSE(Obj->RunSlot(12));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages, QStringList{"В шаблоне отчета нет поля \"mem_2500_CNT_07\""});
  EXPECT_TRUE(Obj->frxReport()->DataSets().empty());

  // A column statement that fails stops the build at once.
  ExecCommitted({"ALTER TABLE PERSON DROP RCCW_CD"});
  EXPECT_FALSE(Run(12, "RepF34_2.fr3"));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors.Messages.size(), 1u) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages[0].contains("RCCW_CD")) << Errors.Messages[0].toStdString();
}
