/*
 * Runs TAppProcObj against small seeded tables and compares the display texts and stored values of
 * its oncology lists, the verdict on special case codes and the proposed disease character. Each
 * test commits its rows through ExecCommitted before it calls Obj, and most then read the result
 * with Texts and Values. The proposal tests also inspect Msgs, which records the questions put to
 * the user and supplies the answer. Count reads the database in a transaction of its own, so it
 * shows what has really been committed.
 */
#include "AppProcTestBase.h"
#include "DMObj.h"
#include "IBTransaction.h"

namespace {

// Lies after the end date 01.01.2021 of tumour row 4 and after the start date 01.01.2020 of the
// other rows, so row 4 alone is out of force.
const QDate kOncoDt(2024, 6, 1);

class AppProcOncoTest : public AppProcTest {
protected:
  // The query must return at least one row, as COUNT(*) does, because the first field is read
  // without an end-of-data check. The separate transaction means that rows still pending on the
  // program's write transaction are not counted.
  int Count(const QString& sql) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetDatabase(Db());
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    q.ExecQuery();
    const int n = q.Fields(0).AsInteger();
    q.Close();
    tr.Commit();
    return n;
  }
};

}  // namespace

TEST_F(AppProcOncoTest, OncologyDiagnosesOfCourseCaseAndVisitService) {
  ExecCommitted({
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (1, 'D051', 'Карцинома')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (2, 'D10', 'Доброкачественное')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (3, 'C162', 'Рак желудка')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (4, 'C50', 'Рак молочной железы')",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'D051', 1)",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'D10', 1)",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'C162', 2)",
      "INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID) VALUES (11, 5)",
      "INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID) VALUES (12, 5)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 11, 'C50', 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (2, 12, 'C162', 1)",
  });
  TOwnedList list;
  Obj->FillPrsCsOncDgnsLst(1, false, list);
  EXPECT_EQ(Texts(list), QStringList({"D05.1, Карцинома"}));
  EXPECT_EQ(Values(list), QStringList({"D051"}));
  list.Clear();
  // Course 2 has D10, which is not an oncology code, and C162, which is one but is stored with
  // DSTP_ID 2 instead of 1. Neither qualifies, so the list stays empty.
  Obj->FillPrsCsOncDgnsLst(2, false, list);
  EXPECT_EQ(list.Count(), 0);
  // Service 5 owns visit services 11 and 12, so the diagnoses of both are gathered, ordered by
  // code. Passing true puts an empty entry first. C162 is shown as C16.2, while the
  // three-character C50 gets no dot.
  Obj->FillPrsSlOncDgnsLst(5, true, list);
  EXPECT_EQ(Texts(list), QStringList({"", "C16.2, Рак желудка", "C50, Рак молочной железы"}));
  list.Clear();
  Obj->FillVisUslOncDgnsLst(11, false, list);
  EXPECT_EQ(Texts(list), QStringList({"C50, Рак молочной железы"}));
}

TEST_F(AppProcOncoTest, CascadeCodeThenRubricThenGeneral) {
  ExecCommitted({
      "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, DSUN_CD, ONCTMR_DT_BEG) VALUES (1, 1, 'T1 кода', 'C162', '01.01.2020')",
      "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, DSUN_CD, ONCTMR_DT_BEG) VALUES (2, 2, 'T2 рубрики', 'C16', '01.01.2020')",
      "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, DSUN_CD, ONCTMR_DT_BEG) VALUES (3, 3, 'T3 общая', NULL, '01.01.2020')",
      "INSERT INTO ONCTUMOR (ONCTMR_ID, ONCTMR_CD, ONCTMR_NAME, DSUN_CD, ONCTMR_DT_BEG, ONCTMR_DT_END) "
      "VALUES (4, 4, 'T4 ушла', NULL, '01.01.2020', '01.01.2021')",
      "INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, DSUN_CD, ONCSTG_DT_BEG) VALUES (5, 2, NULL, '01.01.2020')",
  });
  // C162 has a row of its own and gets nothing else. C163 has none, so it falls back to rubric C16
  // and also receives row 3, whose DSUN_CD is NULL. C50 matches neither code nor rubric and is
  // left with row 3.
  struct TCase {
    const char* DsCd;
    QStringList Texts;
  } cases[] = {
      {"C162", {"", "1, T1 кода"}},
      {"C163", {"", "2, T2 рубрики", "3, T3 общая"}},
      {"C50", {"", "3, T3 общая"}},
  };
  TOwnedList list;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.DsCd);
    // The list is not cleared between rounds, so the exact comparison holds only if the call
    // replaces the previous content.
    ASSERT_TRUE(Obj->FillOncTumorLst(c.DsCd, true, kOncoDt, list));
    EXPECT_EQ(Texts(list), c.Texts);
  }
  // The text is ONCSTG_CD (2) and the value is ONCSTG_ID (5); the different numbers would expose a
  // mix-up of the two.
  ASSERT_TRUE(Obj->FillOncStageLst("C162", false, kOncoDt, list));
  EXPECT_EQ(Texts(list), QStringList({"2"}));
  EXPECT_EQ(Values(list), QStringList({"5"}));
}

TEST_F(AppProcOncoTest, ReferralOfAnOncologyRecord) {
  ExecCommitted({
      "INSERT INTO PERSSLONC (PRSSLONC_ID, VISUSL_ID) VALUES (1, 50)",
      "INSERT INTO PERSSLONC (PRSSLONC_ID, PRSSL_ID) VALUES (2, 60)",
      "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME) VALUES (3, 'На консультацию')",
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME) VALUES (4, '007', 'Онкодиспансер')",
      "INSERT INTO PERSDIR (PRSDIR_CD, PRSSLONC_ID, PRSDIR_DT, PRSDIR_NMB, DIRKND_ID, LPU_ID_TO) "
      "VALUES (9, 1, '05.05.2024', '12', 3, 4)",
  });
  TOwnedList list;
  // The first id selects the oncology record by VISUSL_ID, the second by PRSSL_ID; the ids not
  // used are Null. The stored value 9 is PRSDIR_CD.
  ASSERT_TRUE(Obj->FillPrsSlOncDirLst(50, VarNull(), VarNull(), false, list));
  EXPECT_EQ(Texts(list), QStringList({"05.05.2024 № 12; На консультацию; 007: Онкодиспансер"}));
  EXPECT_EQ(Values(list), QStringList({"9"}));
  // The record of a case without a referral: only the separators, value 0.
  ASSERT_TRUE(Obj->FillPrsSlOncDirLst(VarNull(), 60, VarNull(), true, list));
  EXPECT_EQ(Texts(list), QStringList({"", " № ; ; : "}));
  EXPECT_EQ(Values(list), QStringList({"-1", "0"}));
}

TEST_F(AppProcOncoTest, SpecialCaseCodesOfAService) {
  ExecCommitted({
      "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (1, 'B01.001')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (2, 'B02.002')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '01')",
      "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (2, '02')",
      "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (1, 1)",
      "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (1, 2)",
  });
  // B02.002 has no linked codes, so only an empty list passes. B01.001 is linked to 01 and 02, so
  // an empty list is refused. One permitted code is enough: 03 together with 02 passes, 03 alone
  // does not.
  struct TCase {
    const char* Usl;
    QStringList Cds;
    bool Ok;
    QString Msg;
  } cases[] = {
      {"B02.002", {}, true, ""},
      {"B02.002", {"01"}, false, "Для услуги B02.002 признак 'Особый случай' не указывается!"},
      {"B01.001", {}, false, "Не указано значение признака 'Особый случай'!"},
      {"B01.001", {"03", "02"}, true, ""},
      {"B01.001", {"03"}, false,
       "Для услуги: B01.001 указано недопустимое значение признака 'Особый случай': 03. Список допустимых значений: "
       "01, 02"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Usl + c.Cds.join(",").toStdString());
    TStringList cds;
    for (const QString& cd : c.Cds) cds.Add(cd);
    // A new object for each case keeps LastErrMsg from carrying over the text of the case before.
    auto obj = std::make_unique<TAppProcObj>(DtMdObj());
    // Starts as the opposite of the expected verdict, so a call that leaves ok untouched fails the
    // test.
    bool ok = !c.Ok;
    // The return value is true for refused codes as well; the verdict itself comes back in ok.
    ASSERT_TRUE(obj->CheckUslSpcOccurCds(c.Usl, cds, ok));
    EXPECT_EQ(ok, c.Ok);
    EXPECT_EQ(obj->LastErrMsg(), c.Msg);
  }
}

TEST_F(AppProcOncoTest, DiseaseCharacterProposal) {
  // Patient 1: J069 last year with result 5, I10 last year with character
  // 3, K29 earlier this year, E11 last year under code E119.
  ExecCommitted({
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, RSLTOBR_ID) VALUES (1, 1, '10.03.2023', 5)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (1, 1, 'J069', 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (2, 1, 'I10', 3)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (4, 1, 'E119', 2)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (2, 1, '10.02.2024')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (2, 2)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (3, 2, 'K29', 2)",
  });
  const QDate dt(2024, 5, 20);
  // The fixed arguments are 2, the code proposed for a known disease, patient 1 and the date dt.
  // The parameter first is the code for a new disease, and ok is the visit result that counts as
  // recovery.
  auto suggest = [&](const QString& ds, qint16 first = 1, const QVariant& ok = 5, bool ask = false) {
    return Obj->SuggestDsChCd(first, 2, ok, 1, dt, ds, ask);
  };
  // Z000 has no earlier visit, just like A01 below, yet it gets Null instead of the code for new.
  EXPECT_TRUE(VarIsNull(suggest("Z000")));
  EXPECT_EQ(suggest("A01"), QVariant(1));          // no earlier visit: new
  EXPECT_TRUE(VarIsNull(suggest("A01", -1)));      // new code -1: Null
  EXPECT_EQ(suggest("I10"), QVariant(2));          // last year with 3: known
  EXPECT_TRUE(VarIsNull(suggest("K29")));          // earlier this year
  EXPECT_EQ(suggest("J069"), QVariant(1));         // acute, recovered
  EXPECT_TRUE(VarIsNull(suggest("J069", 1, 6)));   // acute, another result
  EXPECT_TRUE(Msgs.Boxes().empty());

  // A code of the rubric that is not known as similar: without asking it
  // is new; a No keeps it new and stores nothing.
  EXPECT_EQ(suggest("E11"), QVariant(1));
  Msgs.SetAnswer(false);
  EXPECT_EQ(suggest("E11", 1, 5, true), QVariant(1));
  ASSERT_EQ(Msgs.Boxes().size(), 1u);
  EXPECT_TRUE(Msgs.Last().startsWith("DS предыдущий: 10.03.2023 E119"));
  EXPECT_TRUE(Msgs.Last().endsWith("Эти DS подобны?"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DSSMLR"), 0);

  // Yes stores the pair, shorter code first, in a transaction of its own:
  // what is pending on the program's write transaction is not committed.
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (99, 'Незавершённое')"));
  Msgs.Clear();
  Msgs.SetAnswer(true);
  EXPECT_EQ(suggest("E11", 1, 5, true), QVariant(2));
  EXPECT_EQ(Msgs.Boxes().size(), 1u);
  // Counted while the write transaction is still open, so finding the pair proves that it was
  // committed separately.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DSSMLR WHERE DSUN_CD = 'E11' AND DSUN_CD_SMLR = 'E119'"), 1);
  EXPECT_TRUE(DtMdObj()->IBTrWrite()->InTransaction());
  DtMdObj()->IBTrWrite()->Rollback();
  // The rollback has to come first: had the Yes answer committed the write transaction, row 99
  // would survive it and the count would be 1.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DSCHAR"), 0);
  // Now similar without a question.
  Msgs.Clear();
  EXPECT_EQ(suggest("E11", 1, 5, true), QVariant(2));
  EXPECT_TRUE(Msgs.Boxes().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DSSMLR"), 1);
}

TEST_F(AppProcOncoTest, DiseaseCharacterProposalTakesAPlaceholderAsText) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (1, 1, '10.03.2023')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (1, 1, 'Q%1', 3)"});
  // The diagnosis code contains %1, which QString::arg would treat as a place to fill in. Getting
  // 2 shows that the stored row was found by the literal text Q%1; without a match the answer
  // would be 1, as for A01.
  EXPECT_EQ(Obj->SuggestDsChCd(1, 2, 5, 1, QDate(2024, 5, 20), "Q%1", false), QVariant(2));  // last year with 3: known
  // The streamed message is evaluated only when the expectation fails, so Msgs.Last() is not
  // called while there are no boxes.
  EXPECT_TRUE(Msgs.Boxes().empty()) << Msgs.Last().toStdString();
}
