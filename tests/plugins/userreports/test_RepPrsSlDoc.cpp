// The documents of one examination case (slots 70-76, 161-163) and the
// questionnaire counts of a period (108, 109), on generated cases: case 1
// with services under a direction header, visits, answers, results,
// excluded factors and two valid statuses of its patient; case 2 of a
// request with a coefficient; case 3 with nothing; cases 4-6 for the counts.
#include "BrindleReportTest.h"
#include "DTools2Date.h"
#include "PlugInPrm.h"
#include "RepPrsSlAnsw.h"
#include "RepPrsSlMdExmRouteMap.h"
#include "RepReport.h"

#include <string>

namespace {
// Runs the case-document and questionnaire-count slots of the report plug-in on one hand-made set
// of rows and compares what was read, printed and shown. SetUp collects the rows in Sql, partly
// through Case, commits them, sets March 2024 as the period and calls Make. A test then picks a
// case with RunCase and reads the recorded rows through the returned link, the texts through
// PageText and the previews in Shown. Prm keeps its values between the runs of one test, so a flag
// or list set for one slot still holds for the next.
class RepPrsSlDoc : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // One name of 2000 characters stays under the limit of 3200, so both factors 1 and 3 must be
    // excluded for case 1 before its text is long enough to be cut.
    const QString longName = QString(2000, QChar(0x0428));  // two long factors: the text is cut to 3200
    // Several rows are shaped by one expectation. Cabinet 14 is inserted before 12, and a third
    // row has no cabinet, so "12, 14" proves both the order and the skipping of empty ones.
    // Service 101 has one operation and 102 has two, which decides whether the age template prints
    // a code. Contracts 2 and 3 share kind 3 and have neither employer nor dates, so they can fall
    // into one group of the counts.
    Sql << "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"
        << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')"
        << "INSERT INTO JOB (JOB_ID, JOB_LEV, JOB_NAME) VALUES (10, 0, 'Завод')"
        << "INSERT INTO JOB (JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_NAME) VALUES (11, 10, 1, 'Цех 1')"
        << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, JOB_ID) VALUES "
           "(1, 1, 'Д-1', '01.01.2024', '31.12.2024', 10)"
        << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (2, 3, 'Ф-2')"
        << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (3, 3, 'Ф-3')"
        << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"
        << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (2, 2)"
        << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (3, 3)"
        // Services: a direction header with one service under it, one without.
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_MDEXMDIR_HDR) VALUES (100, "
           "'НАПР1', 'L', 'Лаборатория', 'Лаборатория', 1)"
        << "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CD_JOIN, USL_CD_EXT, USL_NAME, USL_NAME_JOIN, USL_NAME_SH, "
           "USL_PASP_ZDOR_VISIBLE) VALUES (101, 100, 'A01', 'A01E', 'Анализ крови', 'Анализ крови', 'ОАК', 1)"
        << "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_NAME_SH, USL_PASP_ZDOR_VISIBLE) VALUES "
           "(102, 'B01', 'Осмотр', 'Осмотр', 'Осм', 0)"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_NAME) VALUES (1, 'Терапевт')"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_NAME) VALUES (2, 'Лаборант')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID, DOCTSPC_CAB_NMB) VALUES (1, 1, 1, '14')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID, DOCTSPC_CAB_NMB) VALUES (2, 2, 2, '12')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (3, 3, 2)"
        << "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (101, 1)"
        << "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (101, 2)"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Иванов И. И. (Терапевт)')"
        << "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (1, 'A01.01')"
        << "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (2, 'B01.01')"
        << "INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (3, 'B01.02')"
        << "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 101, 1)"
        << "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (2, 102, 2)"
        << "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (3, 102, 3)"
        << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, TMPLMDEXM_GRP_NMB, USL_ID) VALUES (1, 1, 1, 101)"
        << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, TMPLMDEXM_GRP_NMB, USL_ID) VALUES (2, 1, 2, 102)"
        << "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
           "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (1, 'М', '18, 21, 24', 18, 99, 3)"
        // Working conditions: factors 1 and 3 (set 1, both excluded for case 1), work kind 2 (set 2).
        << QStringLiteral("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, "
                          "WRKENV_NAME_JOIN) VALUES (1, 1, 'Ф1', 'Ф1', 'Шум', '%1')")
               .arg(longName)
        << QStringLiteral("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, "
                          "WRKENV_NAME_JOIN) VALUES (3, 1, 'Ф3', 'Ф3', 'Пыль', '%1')")
               .arg(longName)
        << "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME, WRKENV_NAME_JOIN) "
           "VALUES (2, 2, 'Р1', 'Р1', 'Высота', 'Работы на высоте')"
        << "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 1)"
        << "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (2, 2)"
        << "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 1)"
        << "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 3)"
        << "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (2, 2)"
        << "INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (1, 1)"
        << "INSERT INTO PERSSLWORKENVEXCL (PRSSL_ID, WRKENV_ID) VALUES (1, 3)"
        << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (1, 'I10', 'I10', 'Гипертензия')"
        << "INSERT INTO REQUEST (RQST_ID, RQST_NMB, JOB_ID, RQST_CF_CNTRCT) VALUES (1, 7, 10, 1.5)"
        << "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (1, 'СМО')"
        << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, "
           "'7200000001', '01.01.2020')"
        // Patient 1: two statuses valid on the case's day, the later at a subdivision.
        << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 10, '01.01.2015')"
        << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (2, 1, 11, '01.01.2020')";
    // The birth date of patient 1 gives 44 full years on the case's first day, 01.03.2024, and the
    // questionnaire prints that number.
    Sql << Person(1, "01.01.1980", "Первов", "М") << Person(2, "01.01.1981", "Второв", "М")
        << Person(3, "01.01.1982", "Третьев", "М");
    // FCTHRMSET_ID 1 leads to the codes Ф1 and Ф3, WRKKNDSET_ID 2 to Р1. RSLTSLDSP_ID 1 comes back
    // as the route map's variable RsltSlDspId.
    Case(1, 1, 1, {1}, "FCTHRMSET_ID = 1, WRKKNDSET_ID = 2, RSLTSLDSP_ID = 1");
    // Service 102 is executed with PRSSLU_USL_PAY 0, so its price of 50 becomes 0 in the cost
    // document. The header service 100 is not executed and gets no row of its own in the scheme or
    // the cost. The visit covers 101 alone, so the route map prints one row although two services
    // were executed.
    Sql << "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE, PRSSLU_USL_PAY) VALUES "
           "(1, 1, 101, 1, 100, 1)"
        << "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE, PRSSLU_USL_PAY) VALUES "
           "(2, 1, 102, 1, 50, 0)"
        << "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE, PRSSLU_USL_PAY) VALUES "
           "(3, 1, 100, 0, 10, 1)"
        << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 1, '05.03.2024 09:30:00', 1)"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, TPP_CD) VALUES (1, 1, 1, 101, 1)";
    // The first element names std::pair and the others take their type from it, so it must stay
    // typed when the list changes. Answers 0, 1 and 2 print as Нет, Да and Не знаю; answer 5 to
    // question 41 prints an empty name.
    for (const auto& [q, a] : {std::pair{1, "0"}, {2, "1"}, {10, "2"}, {41, "5"}})
      Sql << QStringLiteral("INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID, ANSW_ID) VALUES (1, %1, %2)").arg(q).arg(a);
    // Of these three results just the one of group 12 has a diagnosis and an indication, and
    // through it case 1 enters both period counts.
    Sql << "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, PRSSLANSWRSLT_ID) VALUES (1, 2, 0)"
        << "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, PRSSLANSWRSLT_ID) VALUES (1, 5, 1)"
        << "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, PRSSLANSWRSLT_ID, DSUN_CD, INDCEXM_ID) VALUES (1, 12, "
           "1, 'I10', 2)";
    // Case 2 has no contract and no examination kind. Its employer comes through request 1 and
    // JOBPODR_ID 11, and the request's coefficient turns the price 100 into 100 * 1.5 = 150.
    Case(2, 2, 0, {}, "RQST_ID = 1, JOBPODR_ID = 11");
    Sql << "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE, PRSSLU_USL_PAY) VALUES "
           "(4, 2, 101, 1, 100, 1)";
    Case(3, 3, 0, {});
    // The counts: a second case of patient 1, two private persons' contracts.
    for (const auto& [id, prs, annx] : {std::tuple{4, 1, 1}, {5, 2, 2}, {6, 3, 3}}) {
      // Case 4 shares patient 1 and contract 1 with case 1, so a count of 2 there shows that cases
      // are counted, not patients. Cases 5 and 6 have different contracts of kind 3 and must add
      // up in one row.
      Case(id, prs, annx, {1});
      // Without INDCEXM_ID these results count for the diagnoses of slot 108 but not for the
      // indications of slot 109.
      Sql << QStringLiteral("INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, PRSSLANSWRSLT_ID, DSUN_CD) VALUES (%1, "
                            "1, 1, 'I10')")
                 .arg(id);
    }
    // New rows belong above this call, since the reports are to find them committed.
    Commit();
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
  // Adds one case with fixed dates, closed on 20.03.2024 and so inside the period. An annx of 0 is
  // stored as NULL, meaning no contract, and an empty types list leaves the case without
  // examination kinds. The text in more is pasted into an UPDATE that runs after the INSERT, so it
  // can also replace the fixed columns, and text values in it need their own quotes.
  void Case(int id, int prs, int annx, std::initializer_list<int> types, const QString& more = QString()) {
    Sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, CNTRCTANNX_ID, PRSSL_DT_CREATE, PRSSL_DT_BEG, "
                          "PRSSL_DT_END) VALUES (%1, %2, 1, %3, '01.03.2024 10:00:00', '01.03.2024', '20.03.2024')")
               .arg(id)
               .arg(prs)
               .arg(annx ? QString::number(annx) : QStringLiteral("NULL"));
    if (!more.isEmpty()) Sql << QStringLiteral("UPDATE PERSSLUCH SET %1 WHERE PRSSL_ID = %2").arg(more).arg(id);
    for (int t : types)
      Sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(id).arg(t);
  }
  // The slot run for the case (Null: no case) with a template of Report/.
  const TRepRecordedLink* RunCase(int slot, const char* templ, const QVariant& prsSlId, const char* link = "frxDBDSSel",
                                  bool expected = true) {
    // The case has to be in Prm before the slot runs, and it stays there for later runs, so a test
    // that needs no case must pass a null QVariant.
    Prm.PrsSlId.Set(prsSlId);
    Run(slot, templ, expected);
    // The link can be null when the report recorded none under that name, hence the assertions in
    // the callers before they touch Rows.
    return Rec.Link(link);
  }
};
}  // namespace

// Takes slot 70 through a full case, an empty one, an unusable template and a failed reading. The
// failure comes last because it drops a column that the earlier runs need.
TEST_F(RepPrsSlDoc, ExaminationScheme) {
  const TRepRecordedLink* link = RunCase(70, "PrsSlMdExmScheme.fr3", 1, "frxDBDataSet");
  ASSERT_NE(link, nullptr);
  // The direction of A01 is its header; B01 has none; cabinets ordered.
  EXPECT_EQ(Rows(link, {"USL_CD_JOIN", "USL_NAME_JOIN", "MDEXMDIR_ID", "MDEXMDIR_CD", "DOCTSPC_CAB_NMB"}),
            "B01|Осмотр|||\nA01|Анализ крови|100|НАПР1|12, 14");
  ASSERT_EQ(Shown.size(), 1u);
  const QString page = PageText();
  EXPECT_TRUE(page.contains("НАПР1 Лаборатория"));  // the group of the direction
  EXPECT_TRUE(page.contains("A01"));                 // "mem_USL_CD_JOIN" bound by its name
  EXPECT_TRUE(page.contains("Схема обследования")) << page.toStdString();
  // The kind comes from the case's PERSSLUCHMDEXMTP rows; case 3 has none and prints "Не задано"
  // in the same place.
  EXPECT_TRUE(page.contains("Вид обследования: 1, Профосмотр"));
  EXPECT_TRUE(page.contains("Код случая: 1)"));
  EXPECT_TRUE(page.contains("Поликлиника 5"));
  // No executed services: an empty scheme, shown; no examination kinds.
  link = RunCase(70, "PrsSlMdExmSchmSh.fr3", 3, "frxDBDataSet");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Вид обследования: Не задано"));
  // A template without the page "Page": False, nothing shown; the hook is gone.
  Prm.PrsSlId.Set(1);
  Prm.RepFileName.Set(Template("NoPage.fr3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"P\"/></Report>"));
  // RunSlot is called directly here, without the Run helper, so previews of the earlier run must
  // be cleared by hand.
  Shown.clear();
  EXPECT_FALSE(Obj->RunSlot(70));
  EXPECT_TRUE(Shown.empty());
  // The report object outlives the run, so a handler still set on it would answer for the next
  // report as well.
  EXPECT_FALSE(bool(Obj->frxReport()->OnGetValue));
  // A reading failure: the host's message, False, nothing shown.
  ExecCommitted({"ALTER TABLE USL DROP USL_NAME_SH"});
  // The same case and template succeeded at the start of the test, so the dropped column is what
  // makes this run fail.
  RunCase(70, "PrsSlMdExmScheme.fr3", 1, "frxDBDataSet", false);
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Errors.Messages.isEmpty());
  EXPECT_FALSE(bool(Obj->frxReport()->OnGetValue));
}

TEST_F(RepPrsSlDoc, ExaminationReportInOneOrTwoParts) {
  Prm.IsCompositeReport = false;
  const TRepRecordedLink* link = RunCase(71, "PrsSlMdRepA4.fr3", 1, "frxDBDataSet");
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Заключение по результатам медицинского осмотра"));
  EXPECT_FALSE(PageText().contains("Выписка (часть 2)"));
  EXPECT_EQ(Texts(link, "PRSSLMDEXM_RSLT"), QStringList{"Медицинские противопоказания к работе выявлены:"});
  // Each entry is a code, a space and 2000 characters, so two of them pass 4000 and the text is
  // cut to exactly 3200.
  EXPECT_EQ(Texts(link, "WRKENVEXCL_DESCR").first().size(), 3200);
  EXPECT_TRUE(Texts(link, "WRKENVEXCL_DESCR").first().startsWith("Ф1 "));
  EXPECT_EQ(Texts(link, "JOB_NAME"), QStringList{"Завод"});  // the top organisation of the subdivision
  // Job 11 is tied to case 1 only through the status of 2020, so the later of the two valid
  // statuses wins over the one of 2015.
  EXPECT_EQ(Texts(link, "RQSTP_NAME"), QStringList{"Цех 1"});
  EXPECT_EQ(Texts(link, "FCTHRMSET_CD"), QStringList{"Ф1, Ф3"});
  EXPECT_EQ(Texts(link, "WRKKNDSET_CD"), QStringList{"Р1"});
  EXPECT_EQ(Rec.VariableAnswer("LPUAddr").toString(), "г. Тюмень, ул. Ленина, 1");
  // Both parts in one preview; a request's case names the request's employer.
  Prm.IsCompositeReport = true;
  link = RunCase(71, "PrsSlMdRepA4.fr3", 2, "frxDBDataSet");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Заключение по результатам медицинского осмотра"));
  EXPECT_TRUE(PageText().contains("Выписка (часть 2)"));
  // The sentence depends on the PERSSLWORKENVEXCL rows of the case: case 1 has two, case 2 has
  // none.
  EXPECT_EQ(Texts(link, "PRSSLMDEXM_RSLT"), QStringList{"Медицинские противопоказания к работе не выявлены."});
  EXPECT_EQ(Texts(link, "JOB_NAME"), QStringList{"Завод"});
  EXPECT_EQ(Texts(link, "RQSTP_NAME"), QStringList{"Цех 1"});
  // Slot 72 is always shown; without the page "Page": True, nothing shown.
  Prm.IsShowPrmDlg = false;
  RunCase(72, "PrsSlMdExmPsych.fr3", 1, "frxDBDataSet");
  EXPECT_EQ(Shown.size(), 1u);
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(Template("NoPage.fr3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"P\"/></Report>"));
  Shown.clear();
  // Slot 71 returns True for the template on which slot 70 returns False; a caller cannot tell
  // from the result that nothing was shown.
  EXPECT_TRUE(Obj->RunSlot(71));
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(bool(Obj->frxReport()->OnGetValue));
}

// Slot 73 prints the given answers, 74 the possible ones and 75 the results by question group; 108
// and 109 count results over the period and need no case.
TEST_F(RepPrsSlDoc, Questionnaires) {
  const TRepRecordedLink* link = RunCase(73, "PrsSlAnsw.fr3", 1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Rows(link, {"QSTN_ID", "ANSW_NAME"}), "1|Нет\n2|Да\n10|Не знаю\n41|");
  EXPECT_TRUE(Texts(link, "QSTN_NAME").first().startsWith("Говорил ли Вам врач"));
  const QStringList block = Var("RepPrmDescr").split(QChar(13));
  // The block is one text with lines parted by carriage returns, not line feeds, so it is split by
  // character 13.
  EXPECT_EQ(block, (QStringList{"Дата обследования: 01.03.2024", "Ф.И.О.: Первов Имя Отчество пол: М",
                                "Дата рождения: 01.01.1980, полных лет: 44"}));
  link = RunCase(74, "PrsSlAnswEmpty.fr3", 1);
  // The blank form lists the choices for the same four questions; question 41 has no fixed choices
  // to print.
  EXPECT_EQ(Rows(link, {"QSTN_ID", "ANSW_NAME"}), "1|Нет / Да\n2|Нет / Да\n10|Нет / Да / Не знаю\n41|");
  link = RunCase(75, "PrsSlAnswRslt.fr3", 1);
  EXPECT_EQ(Rows(link, {"QSTNGRP_ID", "DSUN_CD", "INDCEXM_NAME"}), "2||\n5||\n12|I10|Консультация проктолога");
  // No case: the filled and the blank forms do not run, the results print empty.
  for (int slot : {73, 74}) {
    Prm.PrsSlId.Set(QVariant());
    Shown.clear();
    // Messages are cleared before the run so that the check below proves that this refusal is
    // silent: False, but no error text.
    Errors.Messages.clear();
    EXPECT_FALSE(Obj->RunSlot(slot));
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Errors.Messages.isEmpty());
  }
  link = RunCase(75, "PrsSlAnswRslt.fr3", QVariant());
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  EXPECT_EQ(Shown.size(), 1u);
  // The period counts: distinct cases; the private persons' contracts in one group.
  link = RunCase(108, "PrsSlAnswRsltZabol.fr3", QVariant());
  // Contract 1 gets its 2 from cases 1 and 4. The second row adds cases 5 and 6, and its contract
  // key and description stay empty because two contracts share it.
  EXPECT_EQ(Rows(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "DSUN_CD", "CNTRCT_DESCR", "CNT"}),
            "1|1|1|I10|Д-1 с: 01.01.2024 по: 31.12.2024 Завод|2\n1|3||I10||2");
  EXPECT_EQ(Texts(link, "CNTRCTTP_NAME").first(), "С юридическим лицом");
  link = RunCase(109, "PrsSlAnswRsltIndcExm.fr3", QVariant());
  // Case 1 alone has a result with an indication, so the count is 1 although four cases have a
  // diagnosis.
  EXPECT_EQ(Rows(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "INDCEXM_ID", "INDCEXM_NAME", "CNT"}),
            "1|1|1|2|Консультация проктолога|1");
  EXPECT_EQ(Var("RepTitle"), "Показания по результатам анкетирования за период: 01.03.2024 - 31.03.2024");
  // The list takes effect together with this flag; kind 3 leaves just the joint row of cases 5 and
  // 6.
  Prm.IsPrmCntrctTpChecked = true;
  Prm.CntrctTpIdSet.Set("3");
  link = RunCase(108, "PrsSlAnswRsltZabol.fr3", QVariant());
  EXPECT_EQ(Rows(link, {"CNTRCTTP_ID", "CNT"}), "3|2");
  // The list is passed as text, and one that is not made of numbers must end the run with a
  // message.
  Prm.CntrctTpIdSet.Set("3 UNION");
  RunCase(108, "PrsSlAnswRsltZabol.fr3", QVariant(), "frxDBDSSel", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

TEST_F(RepPrsSlDoc, RouteMapPassportCostAndAgeTemplate) {
  // Route map: the case's visit services; the result texts per group.
  const TRepRecordedLink* link = RunCase(76, "PrsSlMdExmRouteMap.fr3", 1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Rows(link, {"USL_CD_JOIN", "USL_CD_EXT", "MDPRSSET_DESCR"}), "A01|A01E|Иванов И. И. (Терапевт)");
  EXPECT_EQ(Col(link, "MDEXM_DT").value(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  // The wording depends on the group: result 1 reads "Да" in group 5 but "Есть" in group 12.
  EXPECT_EQ(Rows(Rec.Link("frxDBDSSel2"), {"QSTNGRP_ID", "RSLT_DESCR"}), "2|Не отягощена\n5|Да\n12|Есть");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].Pages.contains("Page1") && Shown[0].Pages.contains("Page2")) << Shown[0].Pages.join(',').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RsltSlDspId").toInt(), 1);
  link = RunCase(76, "PrsSlMdExmRouteMap.fr3", 3);
  EXPECT_TRUE(link->Rows.empty());  // no visit services: no row
  // Case 1 reaches three of these six pairs, so the function is called directly for the whole
  // table. The diagnosis I25 enters the text only for group 2 with result 1.
  struct {
    int Grp;
    int Rslt;
    const char* Text;
  } rslt[] = {{2, 0, "Не отягощена"}, {2, 1, "Отягощена по: I25"}, {5, 0, "Нет"}, {5, 1, "Да"}, {12, 0, "Нет"}, {12, 1, "Есть"}};
  for (const auto& r : rslt)
    EXPECT_EQ(TRepPrsSlMdExmRouteMap::RsltDescr(r.Grp, r.Rslt, "I25"), QString::fromUtf8(r.Text)) << r.Grp << ' ' << r.Rslt;
  // Passport: one row with two valid statuses (the later one) and the policy; one row without.
  link = RunCase(163, "PrsSlPaspZdor.fr3", 1);
  EXPECT_EQ(Rows(link, {"PRS_ID", "JOB_NAME", "PRSINS_POLICY_NMB"}), "1|Цех 1|7200000001");
  // A01 has USL_PASP_ZDOR_VISIBLE 1 and B01 has 0, so B01 is left out although it was executed.
  EXPECT_EQ(Rows(Rec.Link("frxDBDSSelPrsSlUsl"), {"USL_CD_JOIN"}), "A01");
  // Codes of both sets are listed, and the factors excluded for the case stay in.
  EXPECT_EQ(Rows(Rec.Link("frxDBDSSelWrkEnv"), {"WRKENV_CD"}), "Ф1\nФ3\nР1");
  EXPECT_TRUE(PageText().contains("Проведенные исследования"));
  link = RunCase(163, "PrsSlPaspZdor.fr3", 2);
  // Patient 2 has neither a status nor a policy; the row must still be printed, with those fields
  // empty.
  EXPECT_EQ(Rows(link, {"PRS_ID", "JOB_NAME", "PRSINS_POLICY_NMB", "RQSTP_NAME"}), "2|||Цех 1");
  // Cost: the working scheme of a request's case with its coefficient.
  for (const auto& [id, calc, rows] : {std::tuple{2, false, "A01|150|150"}, {2, true, "A01|100|100"},
                                       {1, false, "A01|100|100\nB01|50|0"}}) {
    // With the flag off the coefficient applies: 100 * 1.5 = 150 for case 2. With it on the price
    // stays 100. Case 1 has no request, so its prices stay as stored.
    Prm.IsSchmSm = calc;
    link = RunCase(161, "PrsSlSchmUsl.fr3", id);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Rows(link, {"USL_CD_JOIN", "PRSSLU_PRICE", "PRSSLU_PRICE_FACT"}), rows) << id << ' ' << calc;
  }
  // The title belongs to the last pass of the loop, case 1 with the flag off.
  EXPECT_TRUE(Var("RepTitle").startsWith("Стоимость обследования (рабочая)\r(Пациент: 1, Первов"));
  // Age template: one operation gives its code, two none; no kinds: empty.
  link = RunCase(162, "PrsSlPrsAgeTmpl.fr3", 1);
  // Template row 2 has no age row, so its age set is empty as well as its operation code.
  EXPECT_EQ(Rows(link, {"GRP_NMB", "USL_CD_JOIN", "OPER_CD", "AGE_SET"}), "1|A01|A01.01|18, 21, 24\n2|B01||");
  EXPECT_FALSE(Texts(link, "PRS_AGE").first().isEmpty());
  link = RunCase(162, "PrsSlPrsAgeTmpl.fr3", 2);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  EXPECT_EQ(Shown.size(), 1u);
  // An unknown case: empty documents.
  for (const auto& [slot, templ] : {std::pair{163, "PrsSlPaspZdor.fr3"}, {161, "PrsSlSchmUsl.fr3"},
                                    {162, "PrsSlPrsAgeTmpl.fr3"}, {76, "PrsSlMdExmRouteMap.fr3"}}) {
    // A case that does not exist counts as an empty document, not as an error, so the link is
    // there and has no rows.
    link = RunCase(slot, templ, 999);
    ASSERT_NE(link, nullptr) << slot;
    EXPECT_TRUE(link->Rows.empty()) << slot;
  }
}
