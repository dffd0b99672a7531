// Form 9 on a real database: both tables through their slots and the
// report template, the cells against one statement per cell, the
// institution filter and its description, cancel and the failures.
#include "CancelRow.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "DMObj.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {
class RepF9Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        // 1: a boy of 1 on his notification; 2: a rural girl of 2; 3: a rural
        // man without birth date; 4: no recorded sex; 5: a woman since 2000,
        // a man since 2020; 6 and 7: girls of 14 and 15.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (1, '01.06.2023', 1)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (2, '01.03.2022', 2)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (3, NULL, 2)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (4, '01.01.1990', 1)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (5, '01.01.1980', 1)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (6, '15.05.2010', 2)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (7, '14.05.2009', 2)",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
        "'01.06.2023')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'Ж', "
        "'01.03.2022')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'М', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (5, 5, 'Д', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (6, 5, 'Д', 'М', "
        "'01.01.2020')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (7, 6, 'Е', 'Ж', "
        "'01.01.2010')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (8, 7, 'Ж', 'Ж', "
        "'01.01.2009')",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID, LPU_ID_CONF) VALUES (1, 'A514', '01.06.2024', 1, 5)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (2, 'A514', '01.03.2024', 2)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (3, 'A514', '10.03.2024', 3)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (4, 'A514', '10.03.2024', 4)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (5, 'A513', '10.03.2024', 5)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (6, 'B86', '15.05.2024', 6)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (7, 'B86', '15.05.2024', 7)",
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (8, 'B350', '31.12.2024', 7)",
        // Outside the period.
        "INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (9, 'A514', '01.01.2025', 1)",
    });
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
    Prm.IsPrmLPUChecked = true;
    Prm.LPUIdSet.Set(QStringLiteral("-1"));
    Prm.IsShowPrmDlg = true;
  }
  bool Run(int slot) {
    Prm.RepFileName.Set(ReportTemplate(slot == 5 ? "RepF9.fr3" : "RepF9_2001.fr3"));
    Rec.Clear();
    Shown.clear();
    Errors.Messages.clear();
    return Obj->RunSlot(slot);
  }
  static QStringList Counts(int last) {
    QStringList cols;
    for (int c = 5; c <= last; ++c) cols << QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0'));
    return cols;
  }
  // The row's cells of the recorded link, "|"-joined, by its number.
  QString Cells(const QString& strNmb, int last) const {
    for (const QString& row : Rows(QStringList{"STR_NMB"} + Counts(last)))
      if (row.section('|', 0, 0) == strNmb) return row.section('|', 1);
    return QStringLiteral("?");
  }
  // The page texts of the first shown report.
  bool PrintedText(const QString& text) const { return !Shown.empty() && Shown[0].contains(text); }
};
}  // namespace

TEST_F(RepF9Test, TheInfectionsTable) {
  Make();
  ASSERT_TRUE(Run(5)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  const QStringList rows = Rows({"STR_NMB", "PRS_SEX", "DSUN_CD_LST", "STR_NAME"});
  ASSERT_EQ(rows.size(), 66);
  for (int i = 0; i < 66; ++i)
    EXPECT_EQ(rows[i].section('|', 0, 0), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
  const struct {
    int row;
    const char* text;
  } labelled[] = {
      {0, "01||A50-A53|Сифилис - все формы, всего"},
      {1, "02|М|A50-A53|  в том числе: мужчины"},
      {2, "03|Ж|A50-A53|    женщины"},
      {3, "04|М|A50.0-A50.9|  в том числе: врожденный сифилис"},
      {4, "05|Ж|A50.0-A50.9|"},
      {43, "44|М|A53.0|    из них: скрытый, неуточненный как ранний или поздний сифилис"},
      {49, "50|Ж|A54.0-A54.9|  женщины"},
      {65, "66|Ж|A63.0|  женщины"},
  };
  for (const auto& l : labelled) EXPECT_EQ(rows[l.row], l.text);
  // all, 0-1, 2-14, 15-17, 18-29, 30-39, 40+, rural, rural 0-1, 2-14, 15-17
  const struct {
    const char* row;
    const char* cells;
  } counts[] = {
      // The unknown sex only in the both-sexes row; today's sex decides.
      {"01", "5|1|1|0|0|1|1|2|0|1|0"},
      {"02", "3|1|0|0|0|0|1|1|0|0|0"},
      {"03", "1|0|1|0|0|0|0|1|0|1|0"},
      {"20", "1|0|0|0|0|0|1|0|0|0|0"},
      {"21", "0|0|0|0|0|0|0|0|0|0|0"},
      // No birth date: all ages and rural only.
      {"22", "2|1|0|0|0|0|0|1|0|0|0"},
      {"24", "2|1|0|0|0|0|0|1|0|0|0"},
      {"23", "1|0|1|0|0|0|0|1|0|1|0"},
      {"25", "1|0|1|0|0|0|0|1|0|1|0"},
      {"48", "0|0|0|0|0|0|0|0|0|0|0"},
  };
  for (const auto& c : counts) EXPECT_EQ(Cells(c.row, 15), c.cells) << c.row;
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Форма №9. Сведения о заболеваниях, передаваемых преимущественно половым путем, грибковых кожных "
            "заболевания и чесоткой за период: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "По данным ЛПУ: Все");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PrintedText("  в том числе: врожденный сифилис"));
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());
}

TEST_F(RepF9Test, TheSkinTable) {
  Make();
  Prm.IsPrmLPUChecked = false;
  ASSERT_TRUE(Run(6)) << Errors.Messages.join('\n').toStdString();
  const QStringList rows = Rows({"STR_NMB", "PRS_SEX", "STR_NAME"});
  ASSERT_EQ(rows.size(), 15);
  EXPECT_EQ(rows[0], "01||Дерматофии, всего");
  EXPECT_EQ(rows[14], "15|Ж|    женщины");
  EXPECT_EQ(rows[5], "06|М|    трихофитии");
  EXPECT_EQ(rows[6], "07|Ж|");
  const TRepRecordedLink* link = Rec.Link("frxDBDSSel");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Fields.contains("CNT_13"));
  EXPECT_FALSE(link->Fields.contains("CNT_14"));
  // all, 0-14, 15-17, 18-29, 30-39, 40+, rural, rural 0-14, rural 15-17
  EXPECT_EQ(Cells("13", 13), "2|1|1|0|0|0|2|1|1");
  EXPECT_EQ(Cells("15", 13), "2|1|1|0|0|0|2|1|1");
  EXPECT_EQ(Cells("14", 13), "0|0|0|0|0|0|0|0|0");
  EXPECT_EQ(Cells("01", 13), "1|0|1|0|0|0|1|0|1");
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Форма №9. Сведения о заболеваниях заразными кожными болезнями за период: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "По данным ЛПУ: Не задано");
}

// Every dermatophytosis is in the total and its sex rows; each "из них" row
// stays within its total.
TEST_F(RepF9Test, TheSkinTotalsHoldEveryDermatophytosis) {
  QStringList sql;
  int id = 100;
  for (const int prs : {1, 6})  // a boy and a girl
    for (const char* cd : {"B350", "B351", "B352", "B353", "B354", "B358"})
      sql << QStringLiteral("INSERT INTO EXTRANOTIF (EXNTF_ID, DSUN_CD, EXNTF_DT, PRS_ID) VALUES (%1, '%2', '01.06.2024', %3)")
                 .arg(id++)
                 .arg(QString::fromLatin1(cd))
                 .arg(prs);
  ExecCommitted(sql);
  Make();
  Prm.IsPrmLPUChecked = false;
  ASSERT_TRUE(Run(6)) << Errors.Messages.join('\n').toStdString();
  const int all = ValueCommitted("SELECT COUNT(*) FROM EXTRANOTIF WHERE DSUN_CD STARTING WITH 'B35' AND EXNTF_DT "
                                 "BETWEEN '01.01.2024' AND '31.12.2024'")
                      .toInt();
  ASSERT_EQ(all, 13);
  std::map<QString, int> n;
  for (const QString& row : Rows({"STR_NMB", "CNT_05"})) n[row.section('|', 0, 0)] = row.section('|', 1).toInt();
  EXPECT_EQ(n["01"], all);
  EXPECT_EQ(n["02"] + n["03"], all);
  EXPECT_EQ(n["02"], 6);
  // microsporia and trichophytosis, then the feet and hands, by sex
  const struct {
    const char* row;
    const char* total;
    int count;
  } within[] = {{"04", "02", 2}, {"05", "03", 3}, {"06", "02", 1}, {"07", "03", 1},
                {"08", "01", 6}, {"09", "02", 3}, {"10", "03", 3}};
  for (const auto& w : within) {
    EXPECT_EQ(n[w.row], w.count) << w.row;
    EXPECT_LE(n[w.row], n[w.total]) << w.row;
  }
  EXPECT_EQ(n["09"] + n["10"], n["08"]);
}

// The cells of one statement per row equal the counts of one statement per
// cell, written as the form's conditions read.
TEST_F(RepF9Test, TheCellsEqualOneCountPerCell) {
  Make();
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  const QString age = QStringLiteral(" AND (CalcVisAge(Prs.PRS_DT_BITH, ExtrNtf.EXNTF_DT) ");
  const QString rural = QStringLiteral(" AND (Prs.CTGNAS_ID = 2)");
  const QStringList stdConds{"",
                             age + "BETWEEN 0 AND 1)",
                             age + "BETWEEN 2 AND 14)",
                             age + "BETWEEN 15 AND 17)",
                             age + "BETWEEN 18 AND 29)",
                             age + "BETWEEN 30 AND 39)",
                             age + ">= 40)",
                             rural,
                             age + "BETWEEN 0 AND 1)" + rural,
                             age + "BETWEEN 2 AND 14)" + rural,
                             age + "BETWEEN 15 AND 17)" + rural};
  const QStringList skinConds{"",
                              age + "BETWEEN 0 AND 14)",
                              age + "BETWEEN 15 AND 17)",
                              age + "BETWEEN 18 AND 29)",
                              age + "BETWEEN 30 AND 39)",
                              age + ">= 40)",
                              rural,
                              age + "BETWEEN 0 AND 14)" + rural,
                              age + "BETWEEN 15 AND 17)" + rural};
  TIBQuery q(nullptr);
  q.SetDatabase(Db());
  q.SetTransaction(DtMdObj()->IBTrRead());
  for (const bool skin : {false, true}) {
    TClientDataSet* ds = skin ? dm.GetF9SkinDS(false, "-1", QDate(2024, 1, 1), QDate(2024, 12, 31))
                              : dm.GetF9StdDS(false, "-1", QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    const QStringList& conds = skin ? skinConds : stdConds;
    int nonZero = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString sex = VarToStr(ds->FieldValue("PRS_SEX"));
      QString dgns;
      DgnsCdLstToSqlCond("ExtrNtf.DSUN_CD", VarToStr(ds->FieldValue("DSUN_CD_LST")), dgns);
      for (int c = 0; c < conds.size(); ++c) {
        const QString sql =
            "SELECT COUNT(DISTINCT ExtrNtf.EXNTF_ID) FROM EXTRANOTIF ExtrNtf INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
            "ExtrNtf.PRS_ID) LEFT OUTER JOIN GET_PERSHIST(ExtrNtf.PRS_ID, CURRENT_DATE) GetPrsHist ON "
            "(GetPrsHist.PRS_ID_OUT = ExtrNtf.PRS_ID) WHERE (ExtrNtf.EXNTF_DT BETWEEN '01.01.2024' AND '31.12.2024')" +
            (sex.isEmpty() ? QString() : " AND (GetPrsHist.PRS_SEX = '" + sex + "')") + dgns + conds[c];
        q.SetSQL(sql);
        q.Open();
        const int expected = q.Field(0)->Value().toInt();
        q.Close();
        const QString field = QStringLiteral("CNT_%1").arg(c + 5, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(ds->FieldValue(field).toInt(), expected)
            << (skin ? "skin " : "std ") << VarToStr(ds->FieldValue("STR_NMB")).toStdString() << " " << field.toStdString();
        nonZero += expected != 0;
      }
    }
    EXPECT_GT(nonZero, 10);
    ds->Close();
  }
}

TEST_F(RepF9Test, TheInstitutionFilter) {
  Make();
  Prm.LPUIdSet.Set(QStringLiteral("5"));
  ASSERT_TRUE(Run(5)) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Cells("01", 15), "1|1|0|0|0|0|0|0|0|0|0");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "По данным ЛПУ: , 000005, Поликлиника 5");
  // A list that is no list of ids: its message, no statement, no report.
  Obj->DtMdVantrel()->SqlText = QStringLiteral("none");
  Prm.LPUIdSet.Set(QStringLiteral("5; DELETE"));
  EXPECT_FALSE(Run(5));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_EQ(Obj->DtMdVantrel()->SqlText, "none");
  EXPECT_TRUE(Shown.empty());
}

// An empty period: zero counts, shown. Cancel and a statement the server
// refuses: one message, nothing shown, no progress window left.
TEST_F(RepF9Test, AnEmptyPeriodCancelAndARefusedStatement) {
  Make();
  Prm.DtBeg = Prm.DtEnd = DateToPrm(QDate(2020, 1, 1));
  ASSERT_TRUE(Run(6));
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Cells("01", 13), "0|0|0|0|0|0|0|0|0");

  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  int rowsCounted = 0;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* indic = qobject_cast<TfrmIndic*>(w)) {
        rowsCounted = indic->PosValue;
        indic->btnCancel->click();
      }
  });
  cancel.start(0);
  const TCancelRow row("plugins/stdreports/datamodule/DMVantrelF9.cpp", "F9Build", TCancelAt::ByTheTest);
  EXPECT_FALSE(Run(5));
  cancel.stop();
  EXPECT_EQ(Errors.Messages, QStringList{"Процесс прерван пользователем!"});
  EXPECT_LT(rowsCounted, 66);
  EXPECT_TRUE(Shown.empty());

  ExecCommitted({"ALTER TABLE PERSON ALTER COLUMN CTGNAS_ID TO CTGNAS_ID_GONE"});
  EXPECT_FALSE(Run(5));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("CTGNAS_ID")) << Errors.Messages[0].toStdString();
  EXPECT_TRUE(Shown.empty());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TfrmIndic*>(w), nullptr);
}
