// Form 16-ВН on a real database: the 110 rows, the certificate, day and age
// counts, the running sums of the class rows, the department condition and
// description, the refusals, and the slot through the report template.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "RepF16VN.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <stdexcept>
#include <gtest/gtest.h>

namespace {
class RepF16VNTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    QStringList sql{
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Терапевтическое')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 5, '02', 'Хирургическое')",
        // 1: a man of 43; 2: a boy of 14; 3: a woman without birth date; 4: a
        // woman of 34; 5: a woman until 2020, a man since, 64.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.06.2009')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, NULL)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (4, '01.01.1990')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (5, '01.01.1960')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'М', "
        "'01.01.2009')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (4, 4, 'Г', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (5, 5, 'Д', 'Ж', "
        "'01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (6, 5, 'Д', 'М', "
        "'01.01.2020')",
    };
    // id, parent, patient, final diagnosis, cause, begin, end, institution, department
    const struct {
      int id;
      const char* par;
      int prs;
      const char* ds;
      const char* cause;
      const char* beg;
      const char* end;
      int lpu, podr;
    } certs[] = {
        {1, "NULL", 1, "J06", "01", "01.02.2024", "10.02.2024", 5, 1},
        {2, "1", 1, "J06", "01", "11.02.2024", "20.02.2024", 5, 1},  // a continuation
        {3, "NULL", 2, "A01", "01", "01.03.2024", "01.03.2024", 5, 2},
        {4, "NULL", 3, "C50", "02", "05.03.2024", "09.03.2024", 5, 1},
        {5, "NULL", 4, "O80", "01", "01.04.2024", "30.04.2024", 5, 1},
        {6, "NULL", 4, "N70", "01", "01.05.2024", "05.05.2024", 5, 1},
        {8, "NULL", 4, "NULL", "05", "01.06.2024", "30.06.2024", 5, 1},
        {9, "NULL", 1, "NULL", "09", "01.07.2024", "03.07.2024", 5, 1},
        {10, "NULL", 5, "I50", "01", "01.08.2024", "02.08.2024", 5, 1},
        {11, "NULL", 1, "J06", "01", "20.12.2024", "10.01.2025", 5, 1},  // ends after the period
        {12, "NULL", 1, "J06", "01", "01.03.2024", "05.03.2024", 6, 1},  // another institution
    };
    for (const auto& c : certs)
      sql << QStringLiteral(
                 "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR, PRS_ID, DSUN_CD_END, HSPSH_CD_CAUSE_DSBLTY, "
                 "HSPSHSL_DT_BEG, HSPSHSL_DT_END, LPU_ID_END, PODR_ID_END) VALUES (%1, %2, %3, %4, '%5', '%6', '%7', "
                 "%8, %9)")
                 .arg(c.id)
                 .arg(QString::fromLatin1(c.par))
                 .arg(c.prs)
                 .arg(QString::fromLatin1(c.ds) == u"NULL" ? QStringLiteral("NULL")
                                                            : QStringLiteral("'%1'").arg(QString::fromLatin1(c.ds)))
                 .arg(QString::fromLatin1(c.cause), QString::fromLatin1(c.beg), QString::fromLatin1(c.end))
                 .arg(c.lpu)
                 .arg(c.podr);
    ExecCommitted(sql);
  }
  std::unique_ptr<TRepF16VN> Make16(bool podrChecked = false, const QString& podr = QStringLiteral("-1")) {
    TDtMdVantrel& dm = *Obj->DtMdVantrel();
    return std::make_unique<TRepF16VN>(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet, dm.IBqryTmpSm, 5, QDate(2024, 1, 1),
                                       QDate(2024, 12, 31), podrChecked, podr);
  }
  // Days, certificates, then the ten age columns of a row.
  QString Counts(const QString& strNmb) {
    TClientDataSet& ds = *Obj->DtMdVantrel()->clDSSel;
    if (!ds.Locate("STR_NMB", strNmb)) return "?";
    QStringList out;
    for (const char* f : {"CNT_DAY", "CNT_SLUCH", "CNT_15_19", "CNT_20_24", "CNT_25_29", "CNT_30_34", "CNT_35_39",
                          "CNT_40_44", "CNT_45_49", "CNT_50_54", "CNT_55_59", "CNT_60_"})
      out << VarToStr(ds.FieldValue(QString::fromLatin1(f)));
    return out.join('|');
  }
};
}  // namespace

TEST_F(RepF16VNTest, TheRowsCountsAndSums) {
  Make();
  auto rep = Make16();
  ASSERT_TRUE(rep->ErrText.isEmpty()) << rep->ErrText.toStdString();
  ASSERT_TRUE(rep->BuildDataSet()) << rep->ErrText.toStdString();
  TClientDataSet& ds = *Obj->DtMdVantrel()->clDSSel;
  ASSERT_EQ(ds.RecordCount(), 110);
  EXPECT_EQ(rep->frmIndic->PosValue, 110);
  // The statements of the four sum rows are not run.
  EXPECT_EQ(rep->StatementsRun, 106);
  ds.First();
  EXPECT_EQ(VarToStr(ds.FieldValue("STR_NMB")), "001");
  const struct {
    const char* row;
    const char* text;  // sex | codes | causes | label (null shown as "<null>")
  } texts[] = {
      {"001", "М|A00-B99|01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15|Некоторые инфекционные и паразитные болезни"},
      {"002", "Ж|A00-B99|01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15|<null>"},
      {"078", "Ж|O00-O99|01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15|Беременность, роды и рослеродовый период"},
      {"096", "М||09|Уход за больными"},
      {"102", "М||<null>|Итого по всем причинам"},
      {"103", "Ж||<null>|<null>"},
      {"104", "Ж||05|Отпуск по беременности и родам"},
      {"110", "Ж|U09.9|01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15|<null>"},
  };
  for (const auto& t : texts) {
    ASSERT_TRUE(ds.Locate("STR_NMB", QString::fromLatin1(t.row))) << t.row;
    QStringList out;
    for (const char* f : {"STR_SEX", "DSUN_CD_LST", "DSBLTY_CD_SET", "STR_NAME"}) {
      const QVariant v = ds.FieldValue(QString::fromLatin1(f));
      out << (v.isNull() ? QStringLiteral("<null>") : VarToStr(v));
    }
    EXPECT_EQ(out.join('|'), t.text) << t.row;
  }
  // days | certificates | 15-19 ... 55-59 | 60 and over
  const struct {
    const char* row;
    const char* counts;
  } counts[] = {
      // Aged 14: counted, in no age column; one day.
      {"001", "1|1|0|0|0|0|0|0|0|0|0|0"},
      {"003", "1|1|0|0|0|0|0|0|0|0|0|0"},
      // No birth date: counted, in no age column.
      {"010", "5|1|0|0|0|0|0|0|0|0|0|0"},
      {"012", "5|1|0|0|0|0|0|0|0|0|0|0"},
      // Today's sex decides the row; 64 is 60 and over.
      {"031", "2|1|0|0|0|0|0|0|0|0|0|1"},
      {"032", "0|0|0|0|0|0|0|0|0|0|0|0"},
      // The continuation is not counted, nor the certificates ending after
      // the period or of another institution.
      {"041", "10|1|0|0|0|0|0|1|0|0|0|0"},
      {"043", "10|1|0|0|0|0|0|1|0|0|0|0"},
      // N70 also counts in its class row 074; 077 itself adds nothing.
      {"074", "5|1|0|0|0|1|0|0|0|0|0|0"},
      {"077", "5|1|0|0|0|1|0|0|0|0|0|0"},
      {"078", "30|1|0|0|0|1|0|0|0|0|0|0"},
      // The class rows of each sex: 003, 011, 043, 077 not added.
      {"093", "13|3|0|0|0|0|0|1|0|0|0|1"},
      {"094", "40|3|0|0|0|2|0|0|0|0|0|0"},
      {"096", "3|1|0|0|0|0|0|1|0|0|0|0"},
      {"102", "16|4|0|0|0|0|0|2|0|0|0|1"},
      {"103", "40|3|0|0|0|2|0|0|0|0|0|0"},
      // Maternity leave counted for itself only.
      {"104", "30|1|0|0|0|1|0|0|0|0|0|0"},
  };
  for (const auto& c : counts) EXPECT_EQ(Counts(QString::fromLatin1(c.row)), c.counts) << c.row;
  ASSERT_TRUE(ds.Locate("STR_NMB", "041"));
  EXPECT_TRUE(rep->IsSumRow(ds));
  ASSERT_TRUE(ds.Locate("STR_NMB", "043"));
  EXPECT_FALSE(rep->IsSumRow(ds));
}

TEST_F(RepF16VNTest, TheDepartmentConditionAndDescription) {
  Make();
  TAppProcObj& appProc = *Obj->AppProcObj();
  const struct {
    bool checked;
    const char* podr;
    const char* descr;
    const char* row001;
    const char* row041;
  } cases[] = {
      {false, "2", "Подразделения: Не задано", "1|1", "10|1"},
      {true, "-1", "Подразделения: Все", "1|1", "10|1"},
      {true, "", "Подразделения: Все", "1|1", "10|1"},
      {true, "2", "Подразделения: 02, Хирургическое", "1|1", "0|0"},
      {true, "1, 2", "Подразделения: 01, Терапевтическое; 02, Хирургическое", "1|1", "10|1"},
  };
  for (const auto& c : cases) {
    auto rep = Make16(c.checked, QString::fromUtf8(c.podr));
    ASSERT_TRUE(rep->BuildDataSet()) << c.podr << rep->ErrText.toStdString();
    QString descr;
    rep->GetRepPrmDescr(appProc, descr);
    EXPECT_EQ(descr, QString::fromUtf8(c.descr)) << c.podr;
    EXPECT_EQ(Counts("001").section('|', 0, 1), c.row001) << c.podr;
    EXPECT_EQ(Counts("041").section('|', 0, 1), c.row041) << c.podr;
  }
  // A list of anything but ids runs no statement.
  auto bad = Make16(true, QStringLiteral("1) OR (1=1"));
  EXPECT_FALSE(bad->BuildDataSet());
  EXPECT_FALSE(bad->ErrText.isEmpty());
  EXPECT_EQ(bad->StatementsRun, 0);
}

// Through slot 11 and the form's template: the title, the description and
// the rows shown. Rows that cannot be written give one message, no report.
TEST_F(RepF16VNTest, TheSlotShowsTheFormOrOneMessage) {
  Make();
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  Prm.IsPrmPodrChecked = true;
  Prm.PodrIdSet.Set(QStringLiteral("-1"));
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(ReportTemplate("RepF16VN.fr3"));
  ASSERT_TRUE(Obj->RunSlot(11)) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(),
            "Сведения о причинах временной нетрудоспособности за период: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(Rec.VariableAnswer("RepPrmDescr").toString(), "Подразделения: Все");
  EXPECT_EQ(Rows({"STR_NMB"}).size(), 110);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].contains("Всего по заболеваниям"));
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());

  Shown.clear();
  int posts = 0;
  Obj->DtMdVantrel()->clDSSel->BeforePost = [&posts](TDataSet*) {
    if (++posts == 3) throw std::runtime_error("Строки формы не записаны");
  };
  EXPECT_FALSE(Obj->RunSlot(11));
  Obj->DtMdVantrel()->clDSSel->BeforePost = nullptr;
  EXPECT_EQ(Errors.Messages, QStringList{"Строки формы не записаны"});
  EXPECT_TRUE(Shown.empty());
}
