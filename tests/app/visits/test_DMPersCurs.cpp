// The course list data module: the patient's course tree with the current
// course, the period list, the day list, dependants, delete, moves, the
// courses without a referral and the tree picker's callbacks. Besides the
// fixture's course 800: its child 801, a later root course 802 (budget, no
// policy of that type), and a course of the patient in another institution.
#include "ClientDataSet.h"
#include "CoursesFixture.h"
#include "DMObj.h"
#include "DMPersCurs.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include "AppProc.h"
#include "AppType.h"

namespace {

// Adds three courses beside 800 so that a wrong filter shows up: 801 is a child with a referral,
// 802 a root of payment type 2, and 803 belongs to institution 2. Tests that expect 803 to be
// absent check the institution filter.
class DMPersCursTest : public CoursesTest {
protected:
  // The base goes first because it makes the database and the connection. The rows are committed
  // before the module is created, so its queries find them on their first opening.
  void SetUp() override {
    CoursesTest::SetUp();
    ExecCommitted({
        "UPDATE PERSCURS SET PRSCSINPTP_ID = 1, MDHLPFRM_ID = 3, OSSIDHD_ID = 202403 WHERE PRSCS_CD = 800",
        "INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, "
        "USLGRP_ID, TPP_CD, PRSDIR_CD, MDHLPFRM_ID) VALUES (801, 800, 200, 1, '11.03.2024', '11.03.2024', 1, 1, 1, 50, 3)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD, "
        "CNTRCTANNX_ID, MDHLPFRM_ID) VALUES (802, 200, 1, '01.04.2024', '05.04.2024', 1, 2, 2, 20, 2)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD) "
        "VALUES (803, 200, 2, '01.03.2024', '02.03.2024', 1, 1, 1)",
    });
    Patient = std::make_unique<TPerson>(DtMdObj());
    Patient->SetId(cPrsId);
    Pc = std::make_unique<TDtMdPersCurs>(nullptr, DtMdObj());
    // The module gets a raw pointer while the fixture keeps the ownership, so the person has to
    // outlive the module.
    Pc->SetPerson(Patient.get());
  }
  void TearDown() override {
    // The reverse of SetUp: the module goes before the person whose pointer it was given, and both
    // go before the base takes the connection down.
    Pc.reset();
    Patient.reset();
    CoursesTest::TearDown();
  }
  // Walks the dataset itself and leaves it at its end. A test that needs the current row must read
  // it before this call or Locate it again afterwards.
  QStringList TreeIds() {
    QStringList ids;
    TClientDataSet* t = Pc->mtEhPrsCs();
    for (t->First(); !t->Eof(); t->Next()) ids << t->FieldByName("PRSCS_CD")->AsString();
    return ids;
  }
  // Copied into a QStringList so that EXPECT_EQ can compare the whole list at once and print both
  // sides in a failure.
  static QStringList Lines(const TStringList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << list.Strings(i);
    return out;
  }
  // Fills the caller's list and returns the same reference, so it can stand inside a call's
  // arguments. It adds without clearing: a list used twice needs Clear first.
  static TStringList& Ids(TStringList& list, std::initializer_list<const char*> ids) {
    for (const char* id : ids) list.Add(QString::fromLatin1(id));
    return list;
  }
  // Read from the committed data, not from the module's datasets. A root course has NULL here,
  // which comes back as -1, a value no course key uses.
  int Parent(int id) const {
    return VarToIntDef(Value(QStringLiteral("SELECT PRSCS_ID_PAR FROM PERSCURS WHERE PRSCS_CD = %1").arg(id)), -1);
  }
  std::unique_ptr<TPerson> Patient;
  std::unique_ptr<TDtMdPersCurs> Pc;
};

TEST_F(DMPersCursTest, TreeWithFlagsAndTheCurrentCourse) {
  // The last argument decides whether child courses are unfolded: with true 801 is among the rows,
  // with false (further down) it is missing.
  ASSERT_TRUE(Pc->OpenPrsCsTree(801, cLpuId, cPrsId, true));
  TClientDataSet* t = Pc->mtEhPrsCs();
  // The tree opens on the course asked for. This has to be checked before TreeIds, which moves the
  // cursor.
  EXPECT_EQ(t->FieldByName("PRSCS_CD")->AsInteger(), 801);
  EXPECT_EQ(TreeIds(), (QStringList{"800", "801", "802"}));
  // Just 800 has a course below it. The node's own answer and the field C_HAS_CHILD must agree, as
  // both tell whether a row can be unfolded.
  for (const auto& [id, hasChild] : {std::pair{800, true}, {801, false}, {802, false}}) {
    ASSERT_TRUE(t->Locate("PRSCS_CD", id));
    EXPECT_EQ(t->NodeHasChildren(), hasChild) << id;
    EXPECT_EQ(t->FieldByName("C_HAS_CHILD")->AsInteger(), hasChild ? 1 : 0) << id;
  }
  ASSERT_TRUE(t->Locate("PRSCS_CD", 800));
  // The period is stored as one number and shown split: 202403 becomes "2024.03".
  EXPECT_EQ(t->FieldByName("C_OSSIDHD_ID")->AsString(), "2024.03");
  // The age is counted at the course's begin: born 01.02.1970, begun 10.03.2024, so 54.
  EXPECT_EQ(t->FieldByName("PRSCS_AGE")->AsInteger(), 54);
  EXPECT_EQ(t->FieldByName("PRSCS_CLOSED")->Text(), "");
  // The detail query follows the tree's current row. The same pointer shows 800 here and 802 after
  // the next Locate, with no call to reopen it.
  TIBQuery* cs = Pc->IBqryPrsCs();
  EXPECT_EQ(cs->FieldByName("PRSCS_CD")->AsInteger(), 800);
  EXPECT_EQ(cs->FieldByName("C_USL_DESCR")->AsString(), "st01.001 Лечение инфекции; ВидУсл: Стандартный (КСГ: st01.001, Инфекции)");
  EXPECT_EQ(cs->FieldByName("C_OSSIDACCTP_NAME")->AsString(), "Первичный");
  EXPECT_EQ(cs->FieldByName("C_PRSCSINPTP_NAME")->AsString(), "Доставлен по скорой");
  EXPECT_EQ(cs->FieldByName("C_MDHLPFRM_NAME")->AsString(), "Плановая");
  EXPECT_EQ(cs->FieldByName("C_CNTRCT_DESCR")->AsString(), "");
  EXPECT_EQ(Pc->IBqryPrsCsDt()->RecordCount(), 2);
  EXPECT_EQ(Pc->IBqryPrsCsOp()->FieldByName("OPER_CD")->AsString(), "A06.09.007.001");
  EXPECT_EQ(Pc->IBqryPrsCsDgnsBeg()->RecordCount(), 1);
  TIBQuery* end = Pc->IBqryPrsCsDgnsEnd();
  ASSERT_EQ(end->RecordCount(), 2);
  EXPECT_EQ(end->FieldByName("DSUN_CD")->AsString(), "I10");
  EXPECT_EQ(end->FieldByName("DSTP_NAME")->AsString(), "Сопутствующий");
  // A contract course of the general price list; no form of care.
  ASSERT_TRUE(t->Locate("PRSCS_CD", 802));
  EXPECT_EQ(cs->FieldByName("C_MDHLPFRM_NAME")->AsString(), "Неотложная");
  EXPECT_EQ(cs->FieldByName("C_CNTRCT_DESCR")->AsString(),
            "№: 15/2024, Прил: 2, ДатаНач: 01.01.2024, ДатаКон: 31.12.2024, Прейскурант: по договору");
  // Prepares the other branch of each text: price type 1 reads "общий", while form of care 4 and
  // admission type 7 have no name and must give an empty string rather than an error.
  ExecCommitted({"UPDATE CONTRACT SET USLPRICETP_ID = 1", "UPDATE PERSCURS SET MDHLPFRM_ID = 4, PRSCSINPTP_ID = 7"});
  // The refresh reads the changed rows again but stays on 802, which the next line checks. Without
  // that the texts below would belong to the first course.
  ASSERT_TRUE(Pc->RefreshPrsCsLst(true));
  EXPECT_EQ(cs->FieldByName("PRSCS_CD")->AsInteger(), 802);
  EXPECT_TRUE(cs->FieldByName("C_CNTRCT_DESCR")->AsString().endsWith("Прейскурант: общий"));
  EXPECT_EQ(cs->FieldByName("C_MDHLPFRM_NAME")->AsString(), "");
  EXPECT_EQ(cs->FieldByName("C_PRSCSINPTP_NAME")->AsString(), "");
  // A course not in the tree leaves the first row; a patient without courses an empty tree.
  ASSERT_TRUE(Pc->OpenPrsCsTree(803, cLpuId, cPrsId, false));
  EXPECT_EQ(t->FieldByName("PRSCS_CD")->AsInteger(), 800);
  EXPECT_EQ(TreeIds(), (QStringList{"800", "802"}));  // the child is folded
  // No current course is passed as NULL. Patient 201 has no courses: that is a success with an
  // empty tree, and the detail query must be empty too instead of keeping the last course.
  ASSERT_TRUE(Pc->OpenPrsCsTree(VarNull(), cLpuId, cRepresId, true));
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_TRUE(cs->IsEmpty());
}

TEST_F(DMPersCursTest, PeriodListTakesCoursesWithAPolicyOfTheirPaymentType) {
  // Adds a policy of payment type 1. Courses 800 and 801 must still come once each, not once per
  // matching policy.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (2, 200, 1, '7200000000000002', '01.01.2023')"});
  // March and April cover the dates of 802 (01.04 to 05.04) and of 803 (01.03 to 02.03) as well,
  // so their absence comes from the policy and the institution, not from the period.
  ASSERT_TRUE(Pc->OpenPrsCsPeriodLst(cLpuId, true, QDate(2024, 3, 1), QDate(2024, 4, 30)));
  TIBQuery* l = Pc->IBqryPrsCsLst();
  QStringList ids;
  for (l->First(); !l->Eof(); l->Next()) ids << l->FieldByName("PRSCS_CD")->AsString();
  EXPECT_EQ(ids, (QStringList{"800", "801"}));  // 802 is budget, 803 of another institution
  l->First();
  EXPECT_EQ(l->FieldByName("C_PRS_DESCR")->AsString(), "Петров Иван Сергеевич");
  EXPECT_EQ(l->FieldByName("DSUN_CD_OUT")->AsString(), "J069");
  // Course 800 (10 to 12 March) spans this day and 801 lies wholly on it, yet one row is expected:
  // overlapping the period is not enough to be listed.
  ASSERT_TRUE(Pc->OpenPrsCsPeriodLst(cLpuId, true, QDate(2024, 3, 11), QDate(2024, 3, 11)));
  EXPECT_EQ(l->RecordCount(), 1);
  // With the period switched off the dates are not used, so null dates are accepted and both
  // courses return.
  ASSERT_TRUE(Pc->OpenPrsCsPeriodLst(cLpuId, false, QDate(), QDate()));
  EXPECT_EQ(l->RecordCount(), 2);
}

TEST_F(DMPersCursTest, DayList) {
  struct Case {
    const char* Name;
    bool OneDay;
    QDate Beg, End;
    QStringList Days;
  };
  const QDate m1(2024, 3, 1), m5(2024, 3, 5);
  // The one-day rule counts the first and last day as one by leaving out the last: 1 to 5 March
  // gives four days. A course of a single day keeps that day, and a missing end gives an empty
  // list.
  const Case cases[] = {
      {"five days", false, m1, m5, {"01.03.2024", "02.03.2024", "03.03.2024", "04.03.2024", "05.03.2024"}},
      {"first and last as one", true, m1, m5, {"01.03.2024", "02.03.2024", "03.03.2024", "04.03.2024"}},
      {"one day under the one-day rule", true, m1, m1, {"01.03.2024"}},
      {"no end", false, m1, QDate(), {}},
  };
  TStringList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A leftover line shows that the method replaces the list's content. The case without an end
    // proves that the list is emptied even when there is nothing to fill in.
    list.Add("old");
    Pc->FillPrsCsDayLst(list, c.OneDay, false, c.Beg, c.End, nullptr);
    EXPECT_EQ(Lines(list), c.Days);
  }
  ASSERT_TRUE(Pc->OpenPrsCsTree(800, cLpuId, cPrsId, true));
  // Now the days come from the stored day rows. They are 10 and 11 March, outside the range m1 to
  // m5 passed along, so the range plainly plays no part.
  Pc->FillPrsCsDayLst(list, false, true, m1, m5, Pc->IBqryPrsCsDt());
  EXPECT_EQ(Lines(list), (QStringList{"10.03.2024", "11.03.2024"}));
}

TEST_F(DMPersCursTest, DependantsUnderTheirHeadingsInOrder) {
  // One dependant for each heading, linked through different columns. The two oncology rows differ
  // in the column that points to 800, and the second belongs to patient 201, so they must land
  // under separate headings.
  ExecCommitted({"INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, PRSCS_ID, HSPSH_DT_CREATE) VALUES (1, 200, 800, '12.03.2024')",
                 "UPDATE PERSPAR SET PRSCS_ID_BITH = 800",
                 "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ID, PRSSLONC_DT) VALUES (1, 200, 800, '11.03.2024')",
                 "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ONCSUSP_END_ID, PRSSLONC_DT) "
                 "VALUES (2, 201, 800, '12.03.2024')"});
  // True means that the look-up worked, not that the course is free. Whether something depends on
  // it is told by DependLst, which has ten lines here.
  ASSERT_TRUE(Pc->CheckPrsCsHspSh(800));
  EXPECT_EQ(Lines(Pc->DependLst()), (QStringList{"Список зависимых листков нетрудоспособности:",
                                                 "Пациент: 200, дата создания: 12.03.2024",
                                                 "Список зависимых пациентов от курса рождения:",
                                                 "Пациент: 200",
                                                 "Список зависимых случаев ЗНО:",
                                                 "Пациент: 200, дата случая ЗНО: 11.03.2024",
                                                 "Список зависимых случаев ЗНО (снятие подозрение на ЗНО):",
                                                 "Пациент: 201, дата случая ЗНО: 12.03.2024",
                                                 "Список зависимых курсов лечения:",
                                                 "Курс лечения: 801, дата нач: 11.03.2024, дата кон: 11.03.2024"}));
  // The list is made anew by each call, and a heading appears just when it has rows: for 802
  // nothing is left of the ten lines.
  ASSERT_TRUE(Pc->CheckPrsCsHspSh(802));
  EXPECT_EQ(Pc->DependLst().Count(), 0);
}

TEST_F(DMPersCursTest, DeleteTakesEveryOwnedRowOrNothing) {
  const QStringList owned{"PERSCURSDT", "PERSCURSOPER", "PERSCURSDIAGNSBEG", "PERSCURSDIAGNSEND",
                          "PERSCURSCFDFTR", "PERSCURSCFDFTR2", "PERSCURSSPCOCCUR", "DRUGCOVID"};
  // The first two rows give their owned tables something to lose, as the check after the refusal
  // wants rows in each table. The test table's foreign key has no cascade, so the database refuses
  // to delete course 800 while it is referenced.
  ExecCommitted({"INSERT INTO PERSCURSSPCOCCUR (PRSCS_ID, SPCOCCUR_ID) VALUES (800, 4)",
                 "INSERT INTO DRUGCOVID (PRSCS_ID) VALUES (800)",
                 "CREATE TABLE TEST_COURSE_REF (PRSCS_CD INTEGER REFERENCES PERSCURS (PRSCS_CD))",
                 "INSERT INTO TEST_COURSE_REF (PRSCS_CD) VALUES (800)"});
  // A row the database will not let go: nothing is deleted.
  EXPECT_FALSE(Pc->DelPrsCs(800));
  ASSERT_EQ(Errors->Messages.size(), 1);
  // After a failure the write transaction must be closed, otherwise the next delete would start
  // inside the broken one. The counts below show that it was rolled back as a whole.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 800").toInt(), 1);
  for (const QString& table : owned)
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRSCS_ID = 800").arg(table)).toInt() > 0, true) << table.toStdString();
  ExecCommitted({"DELETE FROM TEST_COURSE_REF"});
  ASSERT_TRUE(Pc->DelPrsCs(800));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 800").toInt(), 0);
  for (const QString& table : owned)
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRSCS_ID = 800").arg(table)).toInt(), 0) << table.toStdString();
  // Implants hang on the operation, not on the course, so the loop over PRSCS_ID can't cover them.
  // 900 is the operation of course 800.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSOPERIMPL WHERE PRSCSOP_ID = 900").toInt(), 0);
  // Exactly one entry after two attempts: the refused delete left no trace in the log.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_ACTION = 'D' AND LGCH_KEY_ID = 800 AND PRS_ID = 200").toInt(), 1);
}

TEST_F(DMPersCursTest, MovesAndTheirRefusals) {
  struct Case {
    const char* Name;
    std::initializer_list<const char*> Ids;
    QVariant Parent;
    const char* Error;
  };
  // In the second case 802 could move on its own but shares the list with the parent 801, and
  // nothing is moved. The third keeps the tree at two levels: 800 has 801 below it and so can't go
  // under 802.
  const Case cases[] = {
      {"a course under its own child", {"800"}, 801, "Запись не может ссылаться на себя!"},
      {"a list holding the parent", {"802", "801"}, 801, "Запись не может ссылаться на себя!"},
      {"a course with subordinates under another", {"800"}, 802, "Курс лечения, имеющий подчиненные курсы, не может быть подчиненным!"},
      {"an id that is not a number", {"80x"}, 802, "Неверный код курса лечения: '80x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The catcher collects over the whole test, so it is emptied to compare one case's message
    // alone.
    Errors->Messages.clear();
    TStringList ids;
    EXPECT_FALSE(Pc->SetPrsCsParent(Ids(ids, c.Ids), c.Parent));
    EXPECT_EQ(Errors->Messages, QStringList{QString::fromUtf8(c.Error)});
    EXPECT_EQ(Parent(800), -1);
    EXPECT_EQ(Parent(801), 800);
    EXPECT_EQ(Parent(802), -1);
  }
  TStringList ids;
  // A NULL parent turns the child into a root course.
  ASSERT_TRUE(Pc->SetPrsCsParent(Ids(ids, {"801"}), VarNull()));
  EXPECT_EQ(Parent(801), -1);
  ids.Clear();
  // Both are roots without children by now, which the two-level rule asks for, so the whole list
  // may go under 800.
  ASSERT_TRUE(Pc->SetPrsCsParent(Ids(ids, {"801", "802"}), 800));
  EXPECT_EQ(Parent(801), 800);
  EXPECT_EQ(Parent(802), 800);
}

TEST_F(DMPersCursTest, CoursesWithoutReferral) {
  TStringList list;
  list.Add("1");
  // The method appends, so the "1" put in before stays in front. 801 is left out because it has
  // referral 50.
  ASSERT_TRUE(Pc->GetPrsCsWithoutDirLst(list, QDate(2024, 3, 1), QDate(2024, 4, 30)));
  // Planned care of group 1 needs a referral; urgent care of group 2 does not.
  EXPECT_EQ(Lines(list), (QStringList{"1", "800"}));
  // Only the group changes; the form of care of 802 stays 2. That is enough to list it, so group 1
  // needs a referral for this form too.
  ExecCommitted({"UPDATE PERSCURS SET USLGRP_ID = 1 WHERE PRSCS_CD = 802"});
  list.Clear();
  ASSERT_TRUE(Pc->GetPrsCsWithoutDirLst(list, QDate(2024, 3, 1), QDate(2024, 4, 30)));
  EXPECT_EQ(Lines(list), (QStringList{"800", "802"}));
}

TEST_F(DMPersCursTest, TreePickerCallbacksFillRootsAndExpand) {
  QTreeWidget tree;
  Pc->FillPrsCsTreeRoots(nullptr, &tree);
  ASSERT_EQ(tree.topLevelItemCount(), 3);  // every institution's root courses of the patient
  // The test counts on 800 being the second root, which fits the order of the begin dates: 803 on
  // 01.03, 800 on 10.03, 802 on 01.04.
  QTreeWidgetItem* root = tree.topLevelItem(1);
  EXPECT_EQ(root->text(0), "800, 10.03.2024 - 12.03.2024");
  // The children are not loaded yet. The indicator alone lets the user open the node, and the
  // expand callback then fetches them.
  EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_EQ(tree.topLevelItem(2)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  const auto* data = static_cast<const TNodeData*>(TreeNodeData(root));
  EXPECT_EQ(data->Id, 800);
  EXPECT_TRUE(VarIsClear(data->ParentId));
  Pc->ExpandPrsCsTreeNode(nullptr, &tree, root);
  Pc->ExpandPrsCsTreeNode(nullptr, &tree, root);  // the children are replaced, not added
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), "801: 11.03.2024 - 11.03.2024");
  EXPECT_EQ(static_cast<const TNodeData*>(TreeNodeData(root->child(0)))->ParentId.toInt(), 800);
  ClearTreeView(&tree);
}

}  // namespace
