// The reports of an employer's request (slots 159, 164-166): request 1 with
// cases of results 1-5, none and 7, attributes, women and men, visit
// services with one and with several staff members and directing staff
// sets, contract prices; request 2 without cases.
#include "BrindleReportTest.h"
#include "RepReport.h"
#include "RepRqstActItm.h"
#include "RepRqstDoctLoad.h"
#include "Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <string>

namespace {
// SetUp collects the statements in Sql, commits them, fills Prm and calls Make; a test then calls
// Run with a slot and a template and reads the data sets from Rec. Prm is read anew by each Run,
// so a test can change the request or a filter between two runs on the same data.
class RepRqst : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    Sql << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (1, 1, 'Д-1')"
        << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"
        << "INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT, CNTRCTANNX_ID) VALUES (1, 7, '01.02.2024', 1)"
        << "INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT) VALUES (2, 8, '05.02.2024')"
        << "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (12, 'A12', 'Осмотр профпатолога')"
        << "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (13, 'A13', 'Анализ крови')"
        << "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 12, 100)"
        << "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 13, 50)"
        << "INSERT INTO CAUSEFAIL (CSFL_ID, CSFL_NAME) VALUES (1, 'Не явился')"
        << "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD) VALUES (1, 'I')"
        << "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD) VALUES (2, 'II')"
        // Staff: set 3 of three members (doctors 5, 6, 7), set 2 directs, set 1 doctor 8.
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Петров П. П.')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (2, 'Сидоров С. С. (направил)')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (3, 'Бригада: Иванов, Смирнова, Кузнецова')";
    // One argument fills both places of %1, so a specialty has the same key as its doctor, and the
    // set members below can be read as doctor numbers.
    for (int d : {5, 6, 7, 8})
      Sql << QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (%1, %1)").arg(d);
    // The first element is spelled as std::pair to fix the type of the list; the bare braces after
    // it convert to that type. Doctor 8 belongs to both set 1 and set 2.
    for (const auto& [set, d] : {std::pair{3, 5}, {3, 6}, {3, 7}, {1, 8}, {2, 8}})
      Sql << QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (%1, %2)").arg(set).arg(d);
    int ds = 0;
    // The code is stored plain and in its dotted form, e.g. A011 and A01.1. The C codes given to
    // case 3 further down get no row in this table.
    for (const char* cd : {"A011", "B20"})
      Sql << QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (%1, '%2', '%3', "
                            "'Диагноз %2')")
                 .arg(++ds)
                 .arg(QLatin1String(cd), DgnsCd(cd));
    // Cases of request 1: women 2-5 (results 1, 2, 3, 5), men 1, 6, 7 (none, 4, 7).
    const struct {
      // Case and patient keys differ for cases 1-5 (case 1 is patient 2, case 5 is patient 1), so
      // a report that mixed them up would show other numbers.
      int Id, Prs;
      const char* Sex;
      // Put into the statement without quotes, so the text NULL gives a case without a result.
      const char* Rslt;
    } cases[] = {{1, 2, "Ж", "1"}, {2, 3, "Ж", "2"}, {3, 4, "Ж", "3"}, {4, 5, "Ж", "5"},
                 {5, 1, "М", "NULL"}, {6, 6, "М", "4"}, {7, 7, "М", "7"}};
    for (const auto& c : cases) {
      // Only patient 3 is born a year earlier, which makes her the one patient over 40 on a visit
      // day. The buffer behind constData() is a temporary that lasts until this whole statement
      // ends, long enough for Person to read it.
      Sql << Person(c.Prs, c.Prs == 3 ? "01.03.1983" : "01.03.1984", QStringLiteral("Пациент%1").arg(c.Prs).toUtf8().constData(),
                    c.Sex)
          << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, RSLTSLPRF_ID, PRSSL_DT_CREATE, PRSSL_DT_BEG, "
                            "PRSSL_DT_END) VALUES (%1, %2, 1, %3, '01.03.2024 10:00:00', '01.03.2024', '20.03.2024')")
                 .arg(c.Id)
                 .arg(c.Prs)
                 .arg(QLatin1String(c.Rslt));
    }
    // Case 4, the one with result 5, gets a cause and loses its end date, which makes it the case
    // that was not begun. Attributes 1 and 4 go to case 1 and attribute 2 to case 2; 3 and 5 stay
    // unused so that empty counters are tested too.
    Sql << "UPDATE PERSSLUCH SET CSFL_ID = 1, PRSSL_DT_END = NULL WHERE PRSSL_ID = 4"
        << "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (1, 1)"
        << "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (1, 4)"
        << "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (2, 2)";
    // Visit services: case 1 by set 3 directed by set 2, case 2 without set,
    // case 3 by set 1 with twelve diagnoses.
    Service(101, 2, 1, 12, "3", "2", 1, "'05.03.2024 10:00:00'");
    // Service leaves the health group of the visit empty, so it is set by an update after each
    // call. The two diagnoses differ in character, 2 and 1, which the reports count differently.
    Sql << Ds(1011, 101, "A011", 1, "2") << Ds(1012, 101, "B20", 1, "1") << "UPDATE VISITMED SET GRPZD_ID = 1 WHERE VISMD_CD = 101";
    Service(102, 3, 2, 12, "NULL", "NULL", 2, "'06.03.2024 10:00:00'");
    Sql << Ds(1021, 102, "A011", 1, "2") << "UPDATE VISITMED SET GRPZD_ID = 2 WHERE VISMD_CD = 102";
    Service(103, 4, 3, 13, "1", "NULL", 1, "'07.03.2024 10:00:00'");
    // Zero padding to three digits gives C001 to C012, printed as C00.1 to C01.2. Twelve codes are
    // more than the diagnosis list of a case row holds, which tests the cut.
    for (int i = 1; i <= 12; ++i) Sql << Ds(1030 + i, 103, QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), 1, "3");
    Sql << "UPDATE VISITMED SET GRPZD_ID = 2 WHERE VISMD_CD = 103";
    Commit();
    // The period covers the visit days, 5 to 7 March.
    Prm.RqstId = 1;
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
  static QString DgnsCd(const char* cd) {
    const QString c = QLatin1String(cd);
    // A dot goes after the third character when more follow: A011 becomes A01.1, while B20 stays
    // as it is.
    return c.size() > 3 ? c.left(3) + '.' + c.mid(3) : c;
  }
  // A visit of the case with one service of its scheme (paid), the staff
  // set and the directing one ("NULL": none).
  void Service(int vis, int prs, int prsSl, int usl, const char* set, const char* dir, int qty, const char* dt) {
    // The number of the visit also serves as the key of its service and of the case's service, so
    // Ds can be given the same number. The performing set is stored with the visit, the directing
    // one with the visit service. Sets go in without quotes to allow NULL, and the date must bring
    // its own quotes.
    Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, %3, %4)")
               .arg(vis)
               .arg(prs)
               .arg(QLatin1String(dt), QLatin1String(set))
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_CLOSED, "
                          "MDPRSSET_ID_DIR) VALUES (%1, %1, %2, %3, 1, %4, 1, %5)")
               .arg(vis)
               .arg(prsSl)
               .arg(usl)
               .arg(qty)
               .arg(QLatin1String(dir))
        << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY) VALUES "
                          "(%1, %2, %3, 1, 1)")
               .arg(vis)
               .arg(prsSl)
               .arg(usl);
  }
  static QString Ds(int id, int visUsl, const char* ds, int tp, const char* ch) {
    // The diagnosis hangs on the visit service, not on the visit, and its code is passed without
    // the dot.
    return QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %2, '%3', "
                          "%4, %5)")
        .arg(id)
        .arg(visUsl)
        .arg(QLatin1String(ds))
        .arg(tp)
        .arg(QLatin1String(ch));
  }
  // Gives the first row's text; a data set without rows reads as an empty text, just like an empty
  // field.
  static QString Hdr(const TRepRecordedLink* link, const char* f) { return Texts(link, f).value(0); }
};
}  // namespace

TEST_F(RepRqst, FinalAct) {
  Run(159, "RqstActItm.fr3");
  const TRepRecordedLink* hdr = Rec.Link("frxDBDataSetHdr");
  ASSERT_NE(hdr, nullptr);
  // The seven cases split into 3 completed (results 1-3), 1 not ended (case 6, result 4), 1 not
  // begun (case 4, result 5) and 2 in the group of none or 7 (cases 5 and 7). For women 3 of 4 are
  // completed, hence 75. A counter of zero comes out as an empty text, not as 0.
  const struct {
    const char* Field;
    const char* Value;
  } counters[] = {{"PRS_CNT_1", "7"},     {"PRS_CNT_3", "7"},       {"PRS_CNT_4", "3"},     {"PRS_CNT_4_WMN", "3"},
                  {"PRS_CNT_1_WMN", "4"}, {"PRS_CNT_5_WMN", "75"},  {"PRS_CNT_6", "1"},     {"PRS_CNT_6_WMN", ""},
                  {"PRS_CNT_7", "1"},     {"PRS_CNT_7_WMN", "1"},   {"PRS_CNT_7_1", "2"},   {"PRS_CNT_8_1", "1"},
                  {"PRS_CNT_8_2", "1"},   {"PRS_CNT_8_3", "1"},     {"PRS_CNT_8_4", "1"},   {"PRS_CNT_8_5", "1"},
                  {"PRS_CNT_8_6", ""},    {"PRS_CNT_8_7", "1"},     {"PRS_CNT_8_12", ""}};
  for (const auto& c : counters) EXPECT_EQ(Hdr(hdr, c.Field), QString::fromLatin1(c.Value)) << c.Field;
  // 3 completed of 7 cases, about 42.857, kept unrounded in the data set and so compared with a
  // tolerance.
  EXPECT_NEAR(Col(hdr, "PRS_CNT_5").value(0).toDouble(), 300.0 / 7, 1e-9);
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSl"), {"PRSSL_ID"}), "1\n2\n3");
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlPrfNotTemp"), {"PRSSL_ID"}), "2");
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlPrfNotConst"), {"PRSSL_ID"}), "3");
  // Case numbers are not result numbers here: case 4 has result 5, and case 6 in the next list has
  // result 4.
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlNotBeg"), {"PRSSL_ID", "CSFL_NAME"}), "4|Не явился");
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlNotEnd"), {"PRSSL_ID"}), "6");
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlEmpty"), {"PRSSL_ID"}), "5\n7");
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetPrsSlAttr"), {"PRSSL_ID", "PRSSLATTR_ID"}), "2|2");
  // The case row: result and attribute marks, health group, diagnoses dotted.
  EXPECT_EQ(QString::fromStdString(Rows(Rec.Link("frxDBDataSetPrsSl"), {"RSLTSLPRF_ID_1", "PRSSLATTR_ID_4",
                                                                      "PRSSLATTR_ID_3", "GRPZD_CD", "DSUN_CD_MAIN_SET",
                                                                      "DSUN_CD_FIRST_SET"}))
                .split('\n')
                .value(0),
            "*|*||I|A01.1, B20|A01.1, B20");
  // Row 2 is case 3. Nine codes of 5 characters with eight separators of 2 take 61 characters; a
  // tenth would make 68, so the list ends at C00.9.
  const QString longList = Texts(Rec.Link("frxDBDataSetPrsSl"), "DSUN_CD_MAIN_SET").value(2);
  EXPECT_EQ(longList, "C00.1, C00.2, C00.3, C00.4, C00.5, C00.6, C00.7, C00.8, C00.9") << longList.toStdString();
  // A01.1 has character 2 in cases 1 and 2. B20 with character 1 and the C codes with character 3
  // stay out of this list.
  EXPECT_EQ(Rows(Rec.Link("frxDBDataSetDgns"), {"DS_CD_JOIN", "PRS_CNT"}), "A01.1|2");
  EXPECT_EQ(Var("RepTitle"), "Данные для заключительного акта (заявка № 7 от 01.02.2024)");
  // A fatal check, because Shown.back() further down needs an element.
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Временно профнепригодны"));
  EXPECT_TRUE(PageText().contains("Не явился"));
  EXPECT_TRUE(PageText().contains("Случаи с признаком 2"));
  // The attribute counters under their captions (all three completed cases
  // are women's); the completed list's first-detected diagnoses and marks.
  const QStringList texts = Shown.back().Texts.at(0);
  const std::pair<const char*, const char*> attrs[] = {
      {"Нуждается в дообследовании (заключение не дано)", "1 (1)"},
      {"Подозрение на профессиональное заболевание", "1 (1)"},
      {"Нуждается в обследовании в центре профпатологии", " ()"},
      {"Нуждается в амбулаторном обследовании и лечении", "1 (1)"},
      {"Нуждается в направление на МСЭ", " ()"}};
  for (const auto& [caption, count] : attrs) {
    // The printed count is the text right after its caption. A missing caption gives -1, and
    // adding 1 would then read the first text of the page, so the fatal check must come before the
    // comparison.
    const qsizetype at = texts.indexOf(QString::fromUtf8(caption));
    ASSERT_GE(at, 0) << caption;
    EXPECT_EQ(texts.value(at + 1), QString::fromUtf8(count)) << caption;
  }
  EXPECT_EQ(texts.count("A01.1, B20"), 2);  // the main and the first-detected diagnoses of case 1
  EXPECT_TRUE(texts.contains("Впервые выявл."));
  // "A01.1, B20" has exactly 10 characters, so a list that just reaches the limit is kept whole.
  EXPECT_EQ(texts.count("*"), 1);  // case 1's attribute 4
  // The list cut after the last whole code that fits.
  EXPECT_EQ(TRepRqstActItm::DsList({"A01.1", "B20", "C30.1"}, 10), QVariant("A01.1, B20"));
  EXPECT_TRUE(TRepRqstActItm::DsList({}, 64).isNull());
  // No cases: only the percentages, empty lists, the request's own text.
  Prm.RqstId = 2;
  Run(159, "RqstActItm.fr3");
  // Looked up again, since the earlier pointer came from the recording of the previous run.
  hdr = Rec.Link("frxDBDataSetHdr");
  for (const char* f : {"PRS_CNT_1", "PRS_CNT_4", "PRS_CNT_7_1", "PRS_CNT_8_4_WMN"}) EXPECT_EQ(Hdr(hdr, f), "") << f;
  // With no cases the share has a zero divisor; the result must be 0, while the plain counters are
  // empty.
  EXPECT_EQ(Hdr(hdr, "PRS_CNT_5"), "0");
  EXPECT_EQ(Hdr(hdr, "PRS_CNT_5_WMN"), "0");
  ASSERT_NE(Rec.Link("frxDBDataSetPrsSl"), nullptr);
  EXPECT_TRUE(Rec.Link("frxDBDataSetPrsSl")->Rows.empty());
  EXPECT_TRUE(Rec.Link("frxDBDataSetDgns")->Rows.empty());
  EXPECT_TRUE(Rec.Link("frxDBDataSetPrsSlAttr")->Rows.empty());
  EXPECT_EQ(Var("RepTitle"), "Данные для заключительного акта (заявка № 8 от 05.02.2024)");
  // Show off: built, nothing shown, True; an unknown request: empty.
  Prm.IsShowPrmDlg = false;
  Prm.RqstId = 1;
  Run(159, "RqstActItm.fr3");
  // Shown holds the previews of the latest run only; those of the runs above are gone.
  EXPECT_TRUE(Shown.empty());
  Prm.IsShowPrmDlg = true;
  Prm.RqstId = 99;
  Run(159, "RqstActItm.fr3");
  ASSERT_NE(Rec.Link("frxDBDataSetPrsSl"), nullptr);
  EXPECT_TRUE(Rec.Link("frxDBDataSetPrsSl")->Rows.empty());
  EXPECT_EQ(Var("RepTitle"), "Данные для заключительного акта (заявка №  от )");
  // A reading failure: the host's message, False, nothing shown.
  ExecCommitted({"ALTER TABLE CAUSEFAIL DROP CSFL_NAME"});
  Prm.RqstId = 1;
  Run(159, "RqstActItm.fr3", false);
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Errors.Messages.isEmpty());
  // The report's value handler must be unset even when the run fails.
  EXPECT_FALSE(bool(Obj->frxReport()->OnGetValue));
}

TEST_F(RepRqst, StaffLoadAndItsDrillDown) {
  // The main preview clicks its lines; the details it opens are noted.
  QStringList files, details;
  QStringList mainTags, load;
  // This handler is entered again from within itself: a click on the main report opens a detail,
  // which calls it before the click returns. The number of files noted so far tells the two apart,
  // and the early return keeps a detail from clicking in its turn.
  RepSetShowHandler([&](TfrxReport& r) {
    QStringList texts;
    for (const TRepPreparedPage& p : r.PreparedPages())
      for (const TRepPreparedObj& o : p.Objects) {
        texts << o.PlainText();
        if (o.Name == u"memUslDescr") mainTags << o.TagStr;
      }
    files << QFileInfo(r.FileName()).fileName();
    if (files.size() > 1) {
      details << texts.join('\n');
      return;
    }
    // Read before the clicks, while the main report is the only one that has run.
    load = QString::fromStdString(Rows(Rec.Link("frxDBDSSel"), {"USL_ID", "MDPRSSET_ID", "MDPRSSET_ID_DIR", "USL_QTTY",
                                                                 "USL_SM", "USL_SM_MDPRS", "USL_SM_MDPRS_DIR",
                                                                 "MDPRSSET_DESCR_DIR"}))
               .split('\n');
    TRepPreparedObj click;
    // Two of the five clicks open a detail: the first, where set 0 means no set, and the last. An
    // unknown object name, a tag without a set part and a service that is not a number are
    // ignored, so three files are noted in all.
    for (const auto& [name, tag] : {std::pair{"memUslDescr", "12;0"}, {"memOther", "12;0"}, {"memMdPrsSetDescr", "12"},
                                    {"memMdPrsSetDescr", "x;1"}, {"memMdPrsSetDescr", "12;3"}}) {
      click.Name = QLatin1String(name);
      click.TagStr = QLatin1String(tag);
      r.OnClickObject(click);
    }
  });
  const TRepRecordedLink* link = Run(164, "RqstDoctLoad.fr3");
  ASSERT_NE(link, nullptr);
  // The visit service of three staff members counts once; sums by set.
  load.sort();
  // Service 102 has quantity 2 at price 100, so 200, and no sets, so both set sums are empty.
  // Service 101 gives its 100 to the performing and to the directing set. In the sorted list the
  // line with set 3 comes first, because a digit sorts before the bar.
  EXPECT_EQ(load, (QStringList{"12|3|2|1|100|100|100|Сидоров С. С. (направил)", "12|||2|200|||", "13|1||1|50|50||"}));
  EXPECT_EQ(files, (QStringList{"RqstDoctLoad.fr3", "RqstDoctLoadDetail.fr3", "RqstDoctLoadDetail.fr3"}));
  ASSERT_EQ(details.size(), 2);
  // The first detail holds service 102 of patient 3, the second service 101 of patient 2; the
  // names carry the patient's key.
  EXPECT_TRUE(details[0].contains("Пациент3") && !details[0].contains("Пациент2")) << details[0].toStdString();
  EXPECT_TRUE(details[0].contains("Мед перс: Не задано"));
  EXPECT_TRUE(details[1].contains("Пациент2") && details[1].contains("Мед перс: Бригада: Иванов, Смирнова, Кузнецова"))
      << details[1].toStdString();
  EXPECT_TRUE(details[1].contains("Услуга: ")) << details[1].toStdString();
  // The tags the template prints for its lines (a line without set ends with ";").
  EXPECT_TRUE(mainTags.contains("12;") && mainTags.contains("12;3")) << mainTags.join(',').toStdString();
  EXPECT_TRUE(Var("RepTitle").startsWith("Загрузка медперсонала по заявке (№ 7 от 01.02.2024)\r за период: 01.03.2024"));
  // The doctor filter keeps the visit services of set 3; a bad list runs nothing.
  RepSetShowHandler([](TfrxReport&) {});
  // Doctor 6 is a member of set 3 alone, so only service 101 is left, with its quantity of 1.
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("6");
  link = Run(164, "RqstDoctLoad.fr3");
  EXPECT_EQ(Rows(link, {"USL_ID", "MDPRSSET_ID", "USL_QTTY"}), "12|3|1");
  Prm.DoctIdSet.Set("6) OR (1=1");
  Run(164, "RqstDoctLoad.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

TEST_F(RepRqst, HealthGroupsAndMorbidity) {
  // Ages on the visit days: patient 2 is 40 (not over 40), patient 3 is 41.
  const TRepRecordedLink* link = Run(165, "RqstGrpZdor.fr3");
  ASSERT_NE(link, nullptr);
  // Group II holds patients 3 and 4. Patient 4 turned 40 on 01.03.2024 and does not count as over
  // 40, which leaves 1 of 2.
  EXPECT_EQ(Rows(link, {"GRPZD_CD", "CNT", "CNT_WMN", "CNT_AFT_40", "CNT_AFT_40_WMN"}), "I|1|1||\nII|2|2|1|1");
  EXPECT_EQ(Var("RepTitle"), "Распределение пациентов по группам здоровья в заявке (№ 7 от 01.02.2024)");
  link = Run(166, "RqstZabol.fr3");
  ASSERT_NE(link, nullptr);
  const QStringList zabol = QString::fromStdString(Rows(link, {"DSUN_CD", "CNT", "CNT_FIRST", "CNT_NOT_ASSIGN"})).split('\n');
  // Two codes from cases 1 and 2 plus the twelve of case 3. The first is found in both cases but
  // forms one row.
  ASSERT_EQ(zabol.size(), 14);
  EXPECT_EQ(zabol.mid(0, 2), (QStringList{"A01.1|2|2|", "B20|1|1|"}));
  EXPECT_EQ(zabol.last(), "C01.2|1||");  // character 3: in CNT only
  EXPECT_EQ(Var("RepTitle"), "Выявленная заболеваемость по заявке (№ 7 от 01.02.2024)");
  // An unknown request: empty prints with an empty title part.
  Prm.RqstId = 99;
  // Slot 164 runs last because the title checked after the loop is the one it leaves behind.
  for (const auto& [slot, templ] : {std::pair{165, "RqstGrpZdor.fr3"}, {166, "RqstZabol.fr3"}, {164, "RqstDoctLoad.fr3"}}) {
    link = Run(slot, templ);
    ASSERT_NE(link, nullptr) << slot;
    EXPECT_TRUE(link->Rows.empty()) << slot;
  }
  EXPECT_EQ(Var("RepTitle"), "Загрузка медперсонала по заявке (№  от )\r за период: 01.03.2024 - 31.03.2024");
}

// The staff-load preview with the detail opened over it, pictured.
TEST_F(RepRqst, TheDetailOpensOverThePreview) {
  // Without a handler the real preview dialogs open, and Execute blocks until they are closed.
  RepSetShowHandler(nullptr);
  Prm.RepFileName.Set(Report("RqstDoctLoad.fr3"));
  TRepRqstDoctLoad rep(Prm.RepFileName.Get(), Obj->DtMdObj(), 1, QDate(2024, 3, 1), QDate(2024, 3, 31), false, "-1");
  QStringList titles;
  // QPointer turns null if the dialog is destroyed, so no dangling address is compared.
  QPointer<QWidget> first;
  QTimer driver;
  // Runs on each tick inside the modal loops that Execute starts. The first dialog seen is the
  // main preview and gets the click; a different one is the detail, which is pictured and closed;
  // then the main preview is on top again and is closed as well.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (!first) {
      first = dlg;
      titles << dlg->windowTitle();
      TRepPreparedObj click;
      click.Name = QStringLiteral("memUslDescr");
      click.TagStr = QStringLiteral("12;3");
      // The click is put off until this tick has returned, because it blocks in the detail's own
      // modal loop and the timer must keep ticking to close that. The click object is copied, as
      // the local one is gone by then.
      QTimer::singleShot(0, [&rep, click] { rep.frxReport->OnClickObject(click); });
    } else if (dlg != first) {
      titles << dlg->windowTitle();
      SaveScreenshot(*dlg, QStringLiteral("RqstDoctLoadDetail"));
      dlg->reject();
    } else if (titles.size() == 2) {
      dlg->reject();
    }
  });
  // Must start before Execute, which does not return while a dialog is open.
  driver.start(50);
  EXPECT_TRUE(rep.Execute(true));
  driver.stop();
  EXPECT_EQ(titles, (QStringList{"Предварительный просмотр", "Предварительный просмотр"}));
  // The click handler must be unset once Execute has returned.
  EXPECT_FALSE(bool(rep.frxReport->OnClickObject));
}
