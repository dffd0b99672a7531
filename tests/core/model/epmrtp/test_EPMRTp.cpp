// The template model on a real database: the fixed-field catalogue, whole
// loads in tree order, re-keyed copies, whole deletes, order numbers, the
// sort texts of the tree procedures and the name rule.
#include "EPMRTpFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "UnOperation.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {
// The cast is unchecked and relies on the item list holding only TEPMRTpItm objects. The index is
// the position in loaded order, not a key.
TEPMRTpItm* ItmAt(TEPMRTp& tp, int i) { return static_cast<TEPMRTpItm*>(tp.ItmLst()->GetItem(i)); }

// The tests copy a template by loading it under one key and posting the same object under another,
// with the write transaction held by the test and not by the model.
class EPMRTpModelTest : public EPMRTpTest {
protected:
  // Loads template tpId with the kinds given, in that order.
  void LoadTp(TEPMRTp& tp, int tpId, std::initializer_list<TObjDependent> kinds) {
    // The kinds go in before Load, which takes no arguments and can learn them only from the
    // object.
    for (TObjDependent k : kinds) tp.AddDetail(k);
    tp.SetId(tpId);
    // A fatal assertion in a helper ends the helper alone; the calling test goes on to its own
    // checks.
    ASSERT_TRUE(tp.Load()) << tp.LastError().toStdString();
  }
  // Posts the loaded rows under template target in one write transaction.
  bool PostInto(TEPMRTp& tp, int target) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    // Changing the key after loading is what turns a post into a copy: the rows in memory stay,
    // and the target becomes their template.
    tp.SetId(target);
    const bool ok = tp.Post(nullptr);
    // Either way the transaction is closed before returning, so the next call can start its own
    // and a failed post leaves no rows behind.
    if (ok)
      DtMdObj()->IBTrWrite()->Commit();
    else
      DtMdObj()->IBTrWrite()->Rollback();
    return ok;
  }
};
}  // namespace

// The catalogue needs no database, so this is a plain test without the fixture.
TEST(EPMRTpCatalogue, FifteenFixedFieldsWithHeadCircumferenceFourth) {
  TEPMRTpFixFieldLst cat(true);
  ASSERT_EQ(cat.Count(), 15);
  QStringList nums;
  for (int i = 0; i < cat.Count(); ++i) nums << QString::number(cat.GetItem(i)->Id());
  // Position and key differ: key 10 stands at index 3 and pushes keys 4 to 9 one place down.
  // Stored rows carry the key, so code must take Id() and never the index.
  EXPECT_EQ(nums.join(','), "1,2,3,10,4,5,6,7,8,9,11,12,13,14,15");
  EXPECT_EQ(static_cast<TEPMRTpFixField*>(cat.GetItem(3))->Name(), "Окружность головы (см)");
  // The two letters after Ч are Latin.
  EXPECT_EQ(static_cast<TEPMRTpFixField*>(cat.GetItem(9))->Name(), QString::fromUtf8("Ч") + "CC (уд/мин)");
  EXPECT_EQ(cat.XmlListName(), "EPMRTpFixFieldLst");
  EXPECT_EQ(cat.XmlItemName(), "EPMRTpFixFieldObj");
}

TEST_F(EPMRTpModelTest, LoadsTheWholeTemplateInTreeOrder) {
  TEPMRTp tp(DtMdObj());
  LoadTp(tp, 1, {odEPMRTpFixField, odEPMRTpOptVal, odEPMRTpItm});
  EXPECT_EQ(tp.Name(), "Осмотр");
  // Firebird reads a date with dots as day, month, year, so the fixture's 01.02.2024 is the first
  // of February.
  EXPECT_EQ(tp.DtBeg().toDate(), QDate(2024, 2, 1));
  EXPECT_TRUE(VarIsNull(tp.DtEnd()));
  EXPECT_TRUE(tp.ProfExam());
  // The fixture sets no group, and a missing key reads as -1, not 0.
  EXPECT_EQ(tp.GrpId(), -1);
  // Only the rows stored for the template are loaded, not the whole catalogue of 15, and each
  // comes back checked.
  EXPECT_EQ(tp.FixFieldLst()->Count(), 2);
  EXPECT_TRUE(static_cast<TEPMRTpFixField*>(tp.FixFieldLst()->GetItem(0))->Checked());
  EXPECT_EQ(tp.OptValLst()->Count(), 2);
  EXPECT_EQ(tp.OptValLst()->IdMin(), 100);
  ASSERT_EQ(tp.ItmLst()->Count(), 4);
  QStringList ids;
  for (int i = 0; i < 4; ++i) ids << QString::number(ItmAt(tp, i)->Id());
  // Tree order is not key order: 510 precedes 502 because it lies under 501, in the branch of the
  // first root.
  EXPECT_EQ(ids.join(','), "500,501,510,502");
  EXPECT_EQ(tp.ItmLst()->IdMin(), 500);
  TEPMRTpItm* ind = ItmAt(tp, 1);
  EXPECT_EQ(ind->Lev(), 1);
  // A sort text is the parent's text, a dot and the item's own order number padded to five digits.
  // The padding makes text order agree with number order: unpadded, 10 would sort before 2.
  EXPECT_EQ(ind->NRecJoin(), "00001.00001");
  EXPECT_TRUE(ind->Name().isEmpty());
  EXPECT_EQ(ind->Ind()->Name(), "Температура тела");
  EXPECT_EQ(ind->Ind()->IndTpId(), 2);
  ASSERT_EQ(ind->ValLst()->Count(), 2);
  auto* top = static_cast<TEPMRTpItmVal*>(ind->ValLst()->GetItem(0));
  auto* sub = static_cast<TEPMRTpItmVal*>(ind->ValLst()->GetItem(1));
  EXPECT_EQ(top->Name(), "Да");
  EXPECT_TRUE(top->Deflt());
  EXPECT_EQ(top->OptVal()->Id(), 100);
  EXPECT_EQ(top->OptVal()->Name(), "Вариант А");
  // Values form a tree of their own inside the item, with levels counted from 0 again, so 701
  // under 700 has level 1.
  EXPECT_EQ(sub->IvIdPar().toInt(), 700);
  EXPECT_EQ(sub->Lev(), 1);
  EXPECT_EQ(sub->NRecJoin(), "00001.00001");
  // A value without a variant still has an OptVal object; its key of -1 marks the absence.
  EXPECT_EQ(sub->OptVal()->Id(), -1);
  ASSERT_EQ(ind->ValTxtLst()->Count(), 1);
  EXPECT_EQ(static_cast<TEPMRTpItmValTxt*>(ind->ValTxtLst()->GetItem(0))->Txt(), "Норма");
  TEPMRTpItm* svc = ItmAt(tp, 3);
  EXPECT_EQ(svc->Usl()->Id(), 40);
  EXPECT_EQ(svc->Usl()->CdJoin(), "1.2.3");
  EXPECT_EQ(svc->Oper()->Id(), 3);
  EXPECT_EQ(svc->Oper()->OperCd(), "A01.01.001");
  // Item 500 is a plain heading, yet Ind() can be called on it: a type of -1 says that there is no
  // indicator.
  EXPECT_EQ(ItmAt(tp, 0)->Ind()->IndTpId(), -1);

  // A key without a row changes nothing of the object and still succeeds.
  TEPMRTp none(DtMdObj());
  // Success of Load therefore does not prove that the row exists; a caller who needs that has to
  // look at the loaded fields.
  LoadTp(none, 999, {odEPMRTpItm});
  EXPECT_TRUE(none.Name().isEmpty());
  EXPECT_EQ(none.ItmLst()->Count(), 0);
}

// Keys 500, 501, 502, 510 with the generator at 8999 become 9000, 9001,
// 9002, 9010 under the same parents; the generator ends at the block's end.
// With the generator at 20000 the block starts at 20001 and the generator
// only ever moves forward.
TEST_F(EPMRTpModelTest, RekeyedCopyReservesOneBlockAndKeepsTheParents) {
  struct {
    int Gen;
    int First;
  } cases[] = {{8999, 9000}, {20000, 20001}};
  int target = 2;
  for (const auto& c : cases) {
    ExecCommitted({QStringLiteral("SET GENERATOR GEN_EPMRTPITM_ID TO %1").arg(c.Gen)});
    TEPMRTp tp(DtMdObj());
    // The source is loaded afresh for each case, since PostInto leaves the object with the
    // target's key.
    LoadTp(tp, 1, {odEPMRTpOptVal, odEPMRTpItm});
    ASSERT_TRUE(PostInto(tp, target)) << tp.LastError().toStdString();
    // A new key is the old one minus the smallest, 500, plus the first of the block: 510 becomes
    // 9010 or 20011. Gaps are kept, so four items use up a block of 11 keys.
    const int f = c.First;
    EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPITM_ID, COALESCE(EPMRTPITM_ID_PAR, 0) FROM EPMRTPITM WHERE EPMRTP_ID = %1 "
                                  "ORDER BY EPMRTPITM_ID").arg(target)),
              QStringList({QStringLiteral("%1,0").arg(f), QStringLiteral("%1,%2").arg(f + 1).arg(f),
                           QStringLiteral("%1,0").arg(f + 2), QStringLiteral("%1,%2").arg(f + 10).arg(f + 1)}));
    // A step of 0 reads the generator without moving it.
    EXPECT_EQ(Count("SELECT GEN_ID(GEN_EPMRTPITM_ID, 0) FROM RDB$DATABASE"), f + 10);
    // The keys differ between the two templates, but Tree gives parents by position, so equal
    // lists mean equal structure.
    EXPECT_EQ(Tree(target), Tree(1));
    // The copied values keep their tree under their own new keys.
    EXPECT_EQ(Rows(QStringLiteral("SELECT V.EPMRTPIV_NAME, V.EPMRTPIV_LEV, V.EPMRTPIV_N_REC_JOIN, P.EPMRTPIV_NAME FROM "
                                  "EPMRTPITMVAL V INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) LEFT JOIN "
                                  "EPMRTPITMVAL P ON (P.EPMRTPIV_ID = V.EPMRTPIV_ID_PAR) WHERE I.EPMRTP_ID = %1 AND "
                                  "V.EPMRTPIV_ID NOT IN (700, 701) ORDER BY V.EPMRTPIV_N_REC_JOIN").arg(target)),
              QStringList({"Да,0,00001,NULL", "Слабо,1,00001.00001,Да"}));
    // Each case needs a target that is still empty, so the second one goes into template 3.
    ++target;
  }
  // Another key drawn afterwards lies past every copied one.
  EXPECT_EQ(Count("SELECT GEN_ID(GEN_EPMRTPITM_ID, 1) FROM RDB$DATABASE"), 20012);
}

TEST_F(EPMRTpModelTest, CopiedValuesBindToTheTargetsVariantByNameInAnyCase) {
  ExecCommitted({"INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (300, 2, 'вариант а')"});
  TEPMRTp tp(DtMdObj());
  // The variants are deliberately not loaded, so the values can be bound only to what the target
  // already has.
  LoadTp(tp, 1, {odEPMRTpItm});
  ASSERT_TRUE(PostInto(tp, 2)) << tp.LastError().toStdString();
  // Variant 100 of the source is replaced by 300, whose name differs only in case. The value
  // without a variant stays without one, shown as 0.
  EXPECT_EQ(Rows("SELECT V.EPMRTPIV_NAME, COALESCE(V.EPMRTPOV_ID, 0) FROM EPMRTPITMVAL V INNER JOIN EPMRTPITM I ON "
                 "(I.EPMRTPITM_ID = V.EPMRTPITM_ID) WHERE I.EPMRTP_ID = 2 ORDER BY V.EPMRTPIV_N_REC_JOIN"),
            QStringList({"Да,300", "Слабо,0"}));
  // The text value of variant Б finds none in the target: no variant, a fresh key.
  EXPECT_EQ(Rows("SELECT V.EPMRTPIVT_TXT, COALESCE(V.EPMRTPOV_ID, 0), IIF(V.EPMRTPIVT_ID = 900, 'old', 'new') FROM "
                 "EPMRTPITMVALTXT V INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) WHERE I.EPMRTP_ID = 2"),
            QStringList({"Норма,0,new"}));
}

TEST_F(EPMRTpModelTest, DeletesTheWholeTemplateChildrenFirst) {
  TEPMRTp tp(DtMdObj());
  LoadTp(tp, 1, {odEPMRTpFixField, odEPMRTpOptVal, odEPMRTpItm});
  // DoDelete works inside a transaction that the caller opens and commits.
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(tp.DoDelete()) << tp.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(OwnedRows(1), 0);
  // OwnedRows reaches the values through their items, so values left behind without an item would
  // escape it. These counts read the tables directly, and every value in the fixture belongs to
  // template 1.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM EPMRTPITMVAL") + Count("SELECT COUNT(*) FROM EPMRTPITMVALTXT"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM EPMRTP WHERE EPMRTP_ID = 1"), 1);  // the caller's

  // A template with nothing loads, copies and deletes without error.
  TEPMRTp empty(DtMdObj());
  LoadTp(empty, 3, {odEPMRTpFixField, odEPMRTpOptVal, odEPMRTpItm});
  // The object now carries key 4, so the delete below applies to template 4 and not to 3.
  EXPECT_TRUE(PostInto(empty, 4));
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_TRUE(empty.DoDelete());
  DtMdObj()->IBTrWrite()->Commit();
}

TEST_F(EPMRTpModelTest, NewItemsGoAfterTheirSiblings) {
  ExecCommitted({"INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, "
                 "EPMRTPITM_NAME) VALUES (520, 1, 500, 1, 2, 'Второй')",
                 "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, "
                 "EPMRTPITM_NAME) VALUES (521, 1, 500, 1, 5, 'Пятый')"});
  // Parent 500 has children with orders 1, 2 and 5: the new one takes the highest plus one, 6, and
  // the gap at 3 and 4 is not filled. Parent 510 has no children, so counting starts at 1.
  struct {
    int Parent;
    int NRec;
  } cases[] = {{500, 6}, {510, 1}};
  for (const auto& c : cases) {
    TEPMRTpItm itm(DtMdObj());
    itm.SetOwnerId(1);
    itm.SetItmIdPar(c.Parent);
    itm.SetName("Новый");
    // The insert state makes Post add a row. No order number or key is set here; both are read
    // back from the object afterwards.
    itm.SetDataSetState(dssInsert);
    DtMdObj()->IBTrWrite()->StartTransaction();
    ASSERT_TRUE(itm.Post(nullptr)) << itm.LastError().toStdString();
    DtMdObj()->IBTrWrite()->Commit();
    EXPECT_EQ(itm.NRec(), c.NRec);
    const QString parJoin = ValueCommitted(QStringLiteral("SELECT EPMRTPITM_N_REC_JOIN FROM EPMRTPITM WHERE EPMRTPITM_ID = %1")
                                               .arg(c.Parent)).toString();
    // The expected sort text is built from the parent's stored one: under 500 it is 00001.00006.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPITM_N_REC, EPMRTPITM_N_REC_JOIN, EPMRTPITM_NAME FROM EPMRTPITM WHERE "
                                  "EPMRTPITM_ID = %1").arg(itm.Id())),
              QStringList(QStringLiteral("%1,%2.%3,Новый").arg(c.NRec).arg(parJoin).arg(c.NRec, 5, 10, QChar('0'))));
  }
}

// Moving 501 (with its child 510) under 502: the sort texts put it after
// 502 and its child after it, the levels follow.
TEST_F(EPMRTpModelTest, SortTextsAndLevelsFollowAMove) {
  // The row is changed by plain SQL, then the procedure is run on the top of the moved branch.
  // That one call must also renew the child 510.
  ExecCommitted({"UPDATE EPMRTPITM SET EPMRTPITM_ID_PAR = 502, EPMRTPITM_N_REC = 1 WHERE EPMRTPITM_ID = 501",
                 "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(501)"});
  // Both levels are selected, the stored one and the one the tree procedure returns, since they
  // must agree after a move.
  EXPECT_EQ(Rows("SELECT I.EPMRTPITM_ID, I.EPMRTPITM_LEV, T.EPMRTPITM_LEV, I.EPMRTPITM_N_REC_JOIN FROM GET_EPMRTPITM_TREE(1) T "
                 "INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = T.EPMRTPITM_ID_OUT) ORDER BY I.EPMRTPITM_N_REC_JOIN"),
            QStringList({"500,0,0,00001", "502,0,0,00002", "501,1,1,00002.00001", "510,2,2,00002.00001.00001"}));
  // The procedure's own order is the same, with the service of each item.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, COALESCE(USL_CDE, '') FROM GET_EPMRTPITM_TREE(1)"),
            QStringList({"500,", "502,3", "501,", "510,"}));
  // An item with an indicator is described by the indicator's name, a heading by its own.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_DESCR FROM GET_EPMRTPITM_DESCR(501) UNION ALL "
                 "SELECT EPMRTPITM_DESCR FROM GET_EPMRTPITM_DESCR(510)"),
            QStringList({"Температура тела", "Деталь"}));
}

TEST_F(EPMRTpModelTest, ValueTreeProceduresAndTheirSortTexts) {
  // Unlike items, values need no refresh procedure after plain SQL: their levels and sort texts
  // are expected to be right at once.
  ExecCommitted({"INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_N_REC, EPMRTPIV_NAME) "
                 "VALUES (702, 501, 701, 1, 'справа')",
                 "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_N_REC, EPMRTPIV_NAME) "
                 "VALUES (703, 501, NULL, 2, 'Нет')"});
  EXPECT_EQ(Rows("SELECT EPMRTPIV_ID_OUT, EPMRTPIV_LEV FROM GET_EPMRTPITMVAL_TREE(501)"),
            QStringList({"700,0", "701,1", "702,2", "703,0"}));
  // The procedure returns descendants of any depth, 702 included, but not the starting value.
  EXPECT_EQ(Rows("SELECT EPMRTPIV_ID FROM GET_EPMRTPITMVAL_CHILD(700)"), QStringList({"701", "702"}));
  // The description joins the names along the path but leaves out the top value, so 702 gives its
  // parent's name and its own, without that of 700.
  EXPECT_EQ(Rows("SELECT EPMRTPIV_ID_OUT, EPMRTPIV_DESCR FROM GET_EPMRTPITMVAL_DESCR(702)"),
            QStringList({"702,Слабо справа"}));
  // Reordering the top values moves the sort texts of their children along.
  ExecCommitted({"UPDATE EPMRTPITMVAL SET EPMRTPIV_N_REC = 3 WHERE EPMRTPIV_ID = 700"});
  // Order 3 puts 700 behind 703, which has 2, and the new prefix 00003 must reach 701 and 702, two
  // levels down.
  EXPECT_EQ(Rows("SELECT EPMRTPIV_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC_JOIN FROM EPMRTPITMVAL ORDER BY EPMRTPIV_N_REC_JOIN"),
            QStringList({"703,0,00002", "700,0,00003", "701,1,00003.00001", "702,2,00003.00001.00001"}));
}

TEST_F(EPMRTpModelTest, NameRuleOfHeadingsAndIndicators) {
  // An empty error text marks an accepted case, so one column gives both the expected result and
  // the expected message. Blanks alone count as no name.
  const struct {
    const char* Name;
    bool WithInd;
    const char* Error;
  } cases[] = {
      {"  ", false, "Не указано значение поля 'Наименование'"},
      {"Жалобы", true, "Наименование не указывается если указан показатель"},
      {"Жалобы", false, ""},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    TEPMRTpItm itm(DtMdObj());
    itm.SetName(QString::fromUtf8(c.Name));
    if (c.WithInd) itm.SetIndId(7);
    EXPECT_EQ(itm.CheckName(), *c.Error == 0) << c.Name;
    EXPECT_EQ(itm.LastError(), QString::fromUtf8(c.Error)) << c.Name;
  }
  // An indicator item writes no name of its own.
  TEPMRTpItm itm(DtMdObj());
  itm.SetOwnerId(2);
  itm.SetIndId(7);
  // CheckName refuses a name together with an indicator, but Post does not: it succeeds and stores
  // NULL for the name. A caller who wants the refusal must call CheckName first.
  itm.SetName("лишнее");
  itm.SetDataSetState(dssInsert);
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(itm.Post(nullptr)) << itm.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(EPMRTPITM_NAME, 'NULL'), EPMRIND_ID, COALESCE(USL_ID, 0) FROM EPMRTPITM "
                                "WHERE EPMRTPITM_ID = %1").arg(itm.Id())),
            QStringList("NULL,7,0"));
}
