// The services data module on a fresh database with a tree of three levels:
// the tree and its picker, the service row in its three modes, moves, the
// check of paid services, the in-place lists and the prices.
#include "UslFixture.h"
#include "CallersWrite.h"

namespace {

using DMRefUslTest = UslTest;

// A paid root service that passes the checks as it stands. The cases below vary it one or two
// columns at a time, so a refusal can be put down to the changed column.
const std::vector<std::pair<QString, QVariant>> cValid = {
    {"USL_CD", "05"}, {"USL_NAME", "Новая"}, {"USLTP_ID", 1}, {"USLGRP_CD", 5}, {"SELR_CD", 1}};

// Overrides are appended, not swapped in, so a column such as SELR_CD occurs twice in the result.
// The refusal cases count on the later pair winning over the one from cValid.
std::vector<std::pair<QString, QVariant>> With(std::vector<std::pair<QString, QVariant>> more) {
  std::vector<std::pair<QString, QVariant>> v = cValid;
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

TEST_F(DMRefUslTest, StatementsPrepareAgainstTheSchema) {
  for (TIBUpdateSQL* u : {Usl->IBupdUslEdt, Usl->IBupdUslAge, Usl->IBupdResinUsl, Usl->IBupdUslChain, Usl->IBupdUslMdSpc,
                          Usl->IBUpdUslSpcOccur, Usl->IBUpdUslVisGoal})
    for (TUpdateKind k : {ukInsert, ukModify, ukDelete})
      if (!u->Query(k)->SQL().isEmpty()) {
        // Each statement is prepared in a transaction of its own and rolled back, so a failing one
        // does not disturb the next. Nothing is executed; preparing is enough to make the server
        // check table and column names.
        DtMdObj()->IBTrWrite()->StartTransaction();
        EXPECT_NO_THROW(u->Query(k)->Prepare()) << u->objectName().toStdString() << k;
        DtMdObj()->IBTrWrite()->Rollback();
      }
  // The read queries have no insert, modify and delete variants, so one Prepare each covers them.
  for (TIBQuery* q : {Usl->IBqryUslPrice, Usl->IBqryUslAge, Usl->IBqryResInUsl, Usl->IBqryUslChain, Usl->IBqryUslMdSpc,
                      Usl->IBqryUslSpcOccur, Usl->IBqryUslVisGoal, Usl->IBQryUslOper, Usl->IBqryUslPodr, Usl->IBqryUslGrp})
    EXPECT_NO_THROW(q->Prepare()) << q->Name().toStdString();
  EXPECT_EQ(Text("SELECT TRIM(USL_CD_JOIN) FROM GET_USL_DESCR(12, '-')"), "01-01-01");
  // The procedure walks from the service up to its root, itself first. Service 12 has the paid
  // flag at 0, and 11 and 10 have it at 1; the paid services test below builds on these flags.
  EXPECT_EQ(Text("SELECT LIST(USL_ID || ':' || USL_IN_OSSID) FROM GET_USL_PARENT(12)"), "12:0,11:1,10:1");
}

TEST_F(DMRefUslTest, TreeOrderCountsActualOnlyAndPicker) {
  MsgRecorder boxes;
  ASSERT_TRUE(Usl->OpenUslTree(VarNull(), false));
  // Parents come before their children: 10, then 11 with its child 12, then 13, then the second
  // root 14.
  EXPECT_EQ(TreeIds(), (QStringList{"10", "11", "12", "13", "14"}));
  ASSERT_TRUE(Usl->mtEhUsl->Locate("USL_ID", 10));
  // Counts direct children only: 11 and 13. The grandchild 12 is not included.
  EXPECT_EQ(Usl->mtEhUsl->FieldByName("USL_CHLD_CNT")->AsInteger(), 2);
  EXPECT_EQ(Usl->mtEhUsl->FieldByName("LPU_ID")->AsInteger(), 1);
  // The flag of 10 is 1 in the table, yet its display text is blank, so the stored value has to be
  // read by other means than DisplayText.
  EXPECT_EQ(Usl->mtEhUsl->FieldByName("USL_IN_OSSID")->DisplayText(), "");
  // The working date is 01.01.2020: 13 ended the day before, 14 starts later.
  ASSERT_TRUE(Usl->OpenUslTree(11, true));
  // The first argument names the row the cursor stands on after opening; null leaves that choice
  // to the module.
  EXPECT_EQ(Usl->mtEhUsl->FieldByName("USL_ID")->AsInteger(), 11);
  // Actual-only drops a service that has ended, but keeps one that has not started yet. That is
  // why 13 is gone and 14 stays.
  EXPECT_EQ(TreeIds(), (QStringList{"10", "11", "12", "14"}));
  // The picker: roots, then the children of an expanded node.
  QTreeWidget tree;
  Usl->FillUslTreeRoot(nullptr, &tree);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "01: Терапия");
  // The children are not loaded yet, so the expand mark has to be forced on a root that has some.
  // Without it the user could not open the node and trigger the loading. Root 14 has no children
  // and must not show the mark.
  EXPECT_EQ(tree.topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_NE(tree.topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  Usl->FillUslTreeNode(nullptr, &tree, tree.topLevelItem(0));
  // The two children are 11 and 13. The ended 13 appears here although the actual-only tree above
  // left it out.
  ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), "01.01: Прием");
  EXPECT_EQ(static_cast<TNodeData*>(TreeNodeData(tree.topLevelItem(0)->child(0)))->ParentId.toInt(), 10);
  ClearTreeView(&tree);
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(DMRefUslTest, ServiceRowRulesAndWrites) {
  // A case is either refused, with message set and both stored and expected null, or saved, with
  // message null and the other two filled.
  struct Case {
    const char* name;
    QVariant parent;
    int level;
    std::vector<std::pair<QString, QVariant>> values;
    const char* message;  // null: saved
    const char* stored;   // the check of the saved row (SQL over USL of the new key)
    const char* expected;
  };
  // The expressions wrap nullable columns in COALESCE because in SQL a single NULL would turn the
  // whole concatenation into NULL. The child case shows how the joined code is made: the parent's
  // 01.01 plus the own 05 gives 01.01.05. The bounds case keeps an entered 0 apart from an empty
  // bound, while an empty number of copies does become 0.
  const Case cases[] = {
      {"root", VarNull(), 0, cValid, nullptr, "TRIM(USL_CD_JOIN) || '|' || COALESCE(USL_ID_PAR, 'NULL') || '|' || USL_LEV",
       "05|NULL|0"},
      {"child", 11, 2, cValid, nullptr, "TRIM(USL_CD_JOIN) || '|' || USL_ID_PAR || '|' || USL_LEV", "01.01.05|11|2"},
      {"paid without selection", VarNull(), 0, With({{"SELR_CD", VarNull()}}), "Не указано значение поля 'Вид выборки'", nullptr, nullptr},
      {"unpaid without selection", VarNull(), 0, With({{"SELR_CD", VarNull()}, {"USL_IN_OSSID", 0}}), nullptr,
       "USL_IN_OSSID || '|' || COALESCE(SELR_CD, 'NULL')", "0|NULL"},
      {"no name", VarNull(), 0, With({{"USL_NAME", VarNull()}}), "Не указано значение поля 'Наименование'", nullptr, nullptr},
      {"referral without copies", VarNull(), 0, With({{"USL_MDEXMDIR_HDR", 1}, {"USL_MDEXMDIR_COPY_CNT", VarNull()}}),
       "Не указано значение поля 'Колич копий'", nullptr, nullptr},
      {"empty copies stored as 0", VarNull(), 0, With({{"USL_MDEXMDIR_COPY_CNT", VarNull()}}), nullptr,
       "USL_MDEXMDIR_COPY_CNT", "0"},
      {"bounds", VarNull(), 0, With({{"USL_QTTY_MIN", 0}, {"USL_UET_MAX", 0}}), nullptr,
       "USL_QTTY_MIN || '|' || COALESCE(USL_QTTY_MAX, 'NULL') || '|' || COALESCE(USL_UET_MIN, 'NULL') || '|' || USL_UET_MAX",
       "0.00|NULL|NULL|0.0000"},
      {"apostrophe", VarNull(), 0, With({{"USL_CD", "O'1"}, {"USL_NAME", "Д'Арт"}}), nullptr,
       "USL_CDE || '|' || USL_NAME || '|' || USL_CD_JOIN", "O'1|Д'Арт|O'1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgRecorder boxes;
    NewUsl(c.parent, c.level, c.values);
    const bool saved = Usl->ApplyUslEdt();
    EXPECT_EQ(saved, c.message == nullptr);
    if (c.message) {
      // Exactly one message is expected, so a refusal stops at the first broken rule and does not
      // list several.
      EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
      // A refused row stays in insert state, so the user can correct it and save again without
      // retyping.
      EXPECT_EQ(Usl->IBqryUslEdt->State(), dsInsert);
    } else {
      EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
      // The row is looked up by the key that the save left in UslId. The code would not do,
      // because the saved cases share one database and several of them store a root with code 05.
      EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM USL WHERE USL_CD = %2").arg(QString::fromUtf8(c.stored)).arg(Usl->UslId.toInt())),
                QString::fromUtf8(c.expected));
    }
    // Closed after a refusal as well, so that the unsaved insert does not reach into the next
    // case.
    Usl->CloseUslEdt();
  }
  // Nothing pending: no write.
  Usl->SetEdtMode(1);
  ASSERT_TRUE(Usl->OpenUslEdt(12));
  Usl->IBqryUslEdt->Cancel();
  // False here means that there was nothing to write, not that a rule was broken. Callers cannot
  // tell the two apart by the result alone.
  EXPECT_FALSE(Usl->ApplyUslEdt());
  Usl->CloseUslEdt();
}

// Saved inside the caller's transaction, a new service stays pending until
// his commit succeeds: a failed commit and a retry write it once.
TEST_F(DMRefUslTest, InTheCallersTransactionTheServiceWaitsForHisCommit) {
  NewUsl(VarNull(), 0, cValid);
  // The helper gets the save and a row counter. Counting by code 05 works because no service of
  // the fixture's tree has that code, so the count goes from 0 to 1.
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Usl->ApplyUslEdt()); },
      [&] { return Text("SELECT COUNT(*) FROM USL WHERE USL_CDE = '05'").toInt(); }, 1));
  Usl->CloseUslEdt();
}

TEST_F(DMRefUslTest, TypedCodesAndBadInput) {
  // An insert without any values, so that the effect of each typed code can be seen on its own.
  NewUsl(VarNull(), 0, {});
  TDataSet* q = Usl->IBqryUslEdt;
  // SetText takes the path of typed input, with its parsing and its side effects on other fields.
  q->FieldByName("USL_CD")->SetText("07");
  EXPECT_EQ(q->FieldByName("USL_CD_EXT")->AsString(), "07");  // copied into the empty fund's code
  q->FieldByName("USL_CD")->SetText("08");
  EXPECT_EQ(q->FieldByName("USL_CD_EXT")->AsString(), "07");  // a filled one is kept
  q->FieldByName("USLGRP_CD")->SetText("5");
  // Text that is no number gets the same range message as a number that is too large. The field
  // keeps its former 5, which the next line checks.
  EXPECT_EQ(Raised([&] { q->FieldByName("USLGRP_CD")->SetText("пять"); }), "Значение должно быть в диапазоне -32768..32767");
  EXPECT_EQ(q->FieldByName("USLGRP_CD")->AsInteger(), 5);
  q->FieldByName("USLTP_ID")->SetText("1");
  // The name follows the typed key at once, before the row is posted.
  EXPECT_EQ(q->FieldByName("C_USLTP_NAME")->AsString(), "Стандартный");
  // An unknown key is refused when it is entered, not at the save, and the former 1 remains.
  EXPECT_FALSE(Raised([&] { q->FieldByName("USLTP_ID")->SetText("99"); }).isEmpty());
  EXPECT_EQ(q->FieldByName("USLTP_ID")->AsInteger(), 1);
  // Assigning by SetValue is checked too, so setting the field from code does not get round the
  // lookup.
  EXPECT_FALSE(Raised([&] { q->FieldByName("SIZE_ID_MAIN")->SetValue(77); }).isEmpty());
  EXPECT_TRUE(q->FieldByName("SIZE_ID_MAIN")->IsNull());
  q->Cancel();
  Usl->CloseUslEdt();
  // The fixture's five services: neither the typing nor the refused values have written anything.
  EXPECT_EQ(Count("USL"), 5);
}

TEST_F(DMRefUslTest, ChangedCodeRebuildsTheSubtreeAndCopyTakesTheLists) {
  MsgRecorder boxes;
  Usl->SetEdtMode(1);
  // Mode 1 edits the existing service whose key is passed.
  ASSERT_TRUE(Usl->OpenUslEdt(10));
  Usl->IBqryUslEdt->FieldByName("USL_CD")->SetText("07");
  ASSERT_TRUE(Usl->ApplyUslEdt());
  Usl->CloseUslEdt();
  // Only the root's code was changed, from 01 to 07, but the joined code of its grandchild must
  // change from 01.01.01 to 07.01.01. Parent and level stay as they were.
  EXPECT_EQ(Row(12), "07.01.01|Терапия.Прием.Первичный|11|2");
  // Copy of 11 with its lists.
  ExecCommitted({"INSERT INTO USLPRICE (USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (11, 1, "
                 "'01.01.2020', 1, 100, 1)",
                 "INSERT INTO USLAGE (USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END) VALUES (11, 'М', 0, 18)",
                 "INSERT INTO USLCHAIN (USL_ID, USL_ID_CHN) VALUES (11, 14)",
                 "INSERT INTO RESINSP (RESIN_CD, RESIN_NAME) VALUES (3, 'Здоров')",
                 "INSERT INTO RESINUSL (RESIN_CD, USL_CD) VALUES (3, 11)",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME) VALUES (7, 1, '01', 'Поликлиника')",
                 "INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (11, 7, '01.01.2020')",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (11, 1)"});
  // The cursor must stand on 11 before the copy is opened. Mode 2 below is given null keys, so the
  // tree's current row is what tells it which service to copy.
  ASSERT_TRUE(Usl->OpenUslTree(11, false));
  Usl->SetEdtMode(2);
  Usl->SetUslId(VarNull());
  ASSERT_TRUE(Usl->OpenUslEdt(VarNull()));
  EXPECT_EQ(Usl->IBqryUslEdt->FieldByName("USL_NAME")->AsString(), "Прием");
  // The copy carries -1 as its key until it is saved. Code that needs the real key has to read
  // UslId after ApplyUslEdt.
  EXPECT_EQ(Usl->IBqryUslEdt->FieldByName("USL_ID")->AsInteger(), -1);
  Usl->IBqryUslEdt->FieldByName("USL_CD")->SetText("09");
  ASSERT_TRUE(Usl->ApplyUslEdt());
  Usl->CloseUslEdt();
  const int copy = Usl->UslId.toInt();
  // Generated keys start at 100 or above in this database, clear of the fixed keys 10 to 14.
  EXPECT_GE(copy, 100);
  // Copying the lists is a separate step after the save, because the list rows need the new
  // service's key.
  ASSERT_TRUE(Usl->CopyUslDetails(11, copy)) << Usl->ErrMsg.toStdString();
  // The copy becomes a sibling of 11 under the same parent 10, so the new code 09 gives 07.09 at
  // level 1.
  EXPECT_EQ(Row(copy), "07.09|Терапия.Прием|10|1");
  // The tables do not agree on the column that holds the service's key: in USLPRICE and RESINUSL
  // it is USL_CD, in the other three USL_ID.
  for (auto [table, column] : {std::pair{"USLPRICE", "USL_CD"}, std::pair{"USLAGE", "USL_ID"}, std::pair{"USLCHAIN", "USL_ID"},
                               std::pair{"RESINUSL", "USL_CD"}, std::pair{"USLPODR", "USL_ID"}})
    EXPECT_EQ(Count(table, QStringLiteral("WHERE %1 = %2").arg(column).arg(copy)), 1) << table;
  // The visit goals are left behind on purpose: 11 has one, the copy gets none.
  EXPECT_EQ(Count("USLVISGOAL", QStringLiteral("WHERE USL_ID = %1").arg(copy)), 0);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(DMRefUslTest, MovesRefuseCyclesAndRebuildTheSubtree) {
  {
    MsgRecorder boxes;
    // The last argument is the level of the new parent, here 1 for service 11. 14 alone could be
    // moved, but 11 in the same list is the target itself, so the whole list is refused; 14 is
    // checked below to be still a root.
    EXPECT_FALSE(Usl->MoveUslList({"14", "11"}, 11, 1));
    EXPECT_EQ(boxes.Texts(), QStringList{"Запись не может ссылаться на себя!"});
  }
  {
    MsgRecorder boxes;
    // 12 lies two levels below 10, so the check has to look at all ancestors of the target, not
    // only at its parent. Such a move would cut the branch off from the roots.
    EXPECT_FALSE(Usl->MoveUslList({"10"}, 12, 2));
    EXPECT_EQ(boxes.Texts(), QStringList{"Запись не может быть перемещена в подчиненную ей запись!"});
  }
  EXPECT_EQ(Row(14), "02|Хирургия|NULL|0");
  EXPECT_EQ(Row(12), "01.01.01|Терапия.Прием.Первичный|11|2");
  MsgRecorder boxes;
  ASSERT_TRUE(Usl->MoveUslList({"11"}, 14, 0));
  // Level and joined texts come from the new parent: 02 plus 01 gives 02.01, and level 0 plus one
  // gives 1. The child 12 keeps its parent and is rebuilt from the new values of 11.
  EXPECT_EQ(Row(11), "02.01|Хирургия.Прием|14|1");
  EXPECT_EQ(Row(12), "02.01.01|Хирургия.Прием.Первичный|11|2");
  // A null parent makes the service a root. Its parent level is then given as -1, so that adding
  // one gives level 0.
  ASSERT_TRUE(Usl->MoveUslList({"11"}, VarNull(), -1));
  EXPECT_EQ(Row(11), "01|Прием|NULL|0");
  EXPECT_EQ(Row(12), "01.01|Прием.Первичный|11|1");
  EXPECT_TRUE(boxes.Texts().isEmpty());
  // Rebuilding every description from the tree table.
  ExecCommitted({"UPDATE USL SET USL_CD_JOIN = NULL"});
  ASSERT_TRUE(Usl->OpenUslTree(12, false));
  ASSERT_TRUE(Usl->UpdUslDescrAll(Usl->mtEhUsl));
  // The rebuild goes through the whole tree table, yet the cursor has to come back to the row the
  // user was on.
  EXPECT_EQ(Usl->mtEhUsl->FieldByName("USL_ID")->AsInteger(), 12);
  // In key order 10 to 14. 11 is a root since the last move, so it has the same joined code 01 as
  // service 10.
  EXPECT_EQ(Text("SELECT LIST(TRIM(USL_CD_JOIN), ' ') FROM (SELECT USL_CD_JOIN FROM USL ORDER BY USL_CD)"),
            "01 01 01.01 01.02 02");
}

TEST_F(DMRefUslTest, PaidServicesAlongTheChains) {
  QStringList list;
  // A service is reported when its path up to the root holds more than one paid service. For 12
  // the flags are 0, 1, 1 and for 11 they are 1, 1, so both are listed with a count of 2.
  EXPECT_FALSE(Usl->CheckUslInOssidLst(list));
  EXPECT_EQ(list, (QStringList{"01.01.01 Терапия.Прием.Первичный, Кол включить в реестр: 2",
                               "01.01 Терапия.Прием, Кол включить в реестр: 2"}));
  // With 10 unpaid, 11 is the only paid service on either path, and one is allowed.
  ExecCommitted({"UPDATE USL SET USL_IN_OSSID = 0 WHERE USL_CD = 10"});
  list.clear();
  EXPECT_TRUE(Usl->CheckUslInOssidLst(list));
  EXPECT_TRUE(list.isEmpty());
  QVariant id;
  Usl->GetUslIdByCdJoin("01.02", id);
  EXPECT_EQ(id.toInt(), 13);
  // An apostrophe in the code must not break the query. Not finding the code clears the variable,
  // so the 13 from the call before does not linger.
  Usl->GetUslIdByCdJoin("01'.02", id);
  EXPECT_TRUE(VarIsClear(id));
  QString text;
  Usl->GetUslDescr(12, "/", text);
  EXPECT_EQ(text, "01/01/01");
  Usl->GetUslParent(12, Usl->RefData);
  EXPECT_EQ(Usl->RefData->Id.toInt(), 12);
  EXPECT_EQ(Usl->RefData->Level, 2);
}

TEST_F(DMRefUslTest, InPlaceListRules) {
  ExecCommitted({"INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (4, 76, 'Терапия')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '1.0', 'Заболевание')",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (11, 2)"});
  // The lists belong to the tree's current service. The rows added below never set USL_ID and
  // still end up with 11.
  ASSERT_TRUE(Usl->OpenUslTree(11, false));
  struct Case {
    const char* name;
    TDataSet* list;
    std::function<void(TDataSet*)> fill;
    const char* message;
  };
  // The wrong sex is refused by the field itself, so that case needs no Post; the other refusals
  // come when the row is posted. Equal ages 18 and 18 are a valid range. For a chain the user
  // types the joined code, and 01 is resolved to key 10.
  const Case cases[] = {
      {"sex in lower case", Usl->IBqryUslAge, [](TDataSet* d) { d->FieldByName("USLAG_SEX")->SetText("м"); },
       "Недопустимое значение поля: 'м'"},
      {"end below begin", Usl->IBqryUslAge,
       [](TDataSet* d) { RefDef::SetValues(d, {{"USLAG_AGE_EXT_BEG", 18}, {"USLAG_AGE_EXT_END", 10}}); d->Post(); },
       "Значение начального возраста должно быть меньше или равно конечному!"},
      {"equal ages", Usl->IBqryUslAge,
       [](TDataSet* d) {
         d->FieldByName("USLAG_SEX")->SetText("Ж");
         RefDef::SetValues(d, {{"USLAG_AGE_EXT_BEG", 18}, {"USLAG_AGE_EXT_END", 18}});
         d->Post();
       },
       nullptr},
      {"chain to itself", Usl->IBqryUslChain, [](TDataSet* d) { d->FieldByName("USL_CD_JOIN_CHN")->SetText("01.01"); d->Post(); },
       "Код цепочки не может быть равен коду услуги"},
      {"chain", Usl->IBqryUslChain, [](TDataSet* d) { d->FieldByName("USL_CD_JOIN_CHN")->SetText("01"); d->Post(); }, nullptr},
      {"speciality required", Usl->IBqryUslMdSpc, [](TDataSet* d) { d->Post(); }, "Не указано значение поля 'Код'"},
      {"speciality", Usl->IBqryUslMdSpc, [](TDataSet* d) { d->FieldByName("MDSPC_CD_V021")->SetText("76"); d->Post(); }, nullptr},
      {"goal required", Usl->IBqryUslVisGoal, [](TDataSet* d) { d->Post(); }, "Не указано значение поля 'Код'"},
      {"result required", Usl->IBqryResInUsl, [](TDataSet* d) { d->Post(); }, "Не указано значение поля 'Код'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.list->Append();
    // Raised gives the text of the exception, or an empty string when there was none, so one
    // comparison serves both outcomes.
    EXPECT_EQ(Raised([&] { c.fill(c.list); }), c.message ? QString::fromUtf8(c.message) : QString());
    // A refused row is still being inserted. It has to be cancelled, because the next case may
    // append to the same list.
    if (c.list->State() != dsBrowse) c.list->Cancel();
  }
  // One row only: the two refused age ranges left nothing in the table.
  EXPECT_EQ(Text("SELECT USL_ID || USLAG_SEX || USLAG_AGE_EXT_END FROM USLAGE"), "11Ж18.00");
  EXPECT_EQ(Text("SELECT USL_ID || ':' || USL_ID_CHN FROM USLCHAIN"), "11:10");
  EXPECT_EQ(Usl->IBqryUslChain->FieldByName("USL_NAME_JOIN_CHN")->AsString(), "Терапия");
  // The typed 76 is the speciality's code; what is stored is its key 4.
  EXPECT_EQ(Text("SELECT USL_ID || ':' || MDSPC_ID FROM USLMEDSPEC"), "11:4");
  // The delete question: Cancel keeps the row, OK deletes it.
  TDataSet* goals = Usl->IBqryUslVisGoal;
  ASSERT_EQ(goals->RecordCount(), 1);
  {
    MsgRecorder boxes(false);
    // Cancel does not return quietly: it raises a silent exception, which aborts the delete
    // without an error box. Code that calls Delete must be ready for it.
    EXPECT_EQ(Raised([&] { goals->Delete(); }), "(silent)");
    EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с 'Код': 2?"});
  }
  EXPECT_EQ(Count("USLVISGOAL"), 1);
  MsgRecorder boxes(true);
  goals->Delete();
  EXPECT_EQ(Count("USLVISGOAL"), 0);
  // The lists follow the tree's cursor.
  ASSERT_TRUE(Usl->LocateUsl(12));
  // The age row belongs to 11, so moving the cursor to 12 must empty the list without an explicit
  // reopen.
  EXPECT_TRUE(Usl->IBqryUslAge->IsEmpty());
}

TEST_F(DMRefUslTest, PricesListWriteAndCoursePrice) {
  // The rows are inserted in the reverse of the expected order, so the sorting cannot succeed by
  // chance. The sequence is moved past the fixed keys 1 to 4 to keep new prices from colliding
  // with them.
  ExecCommitted({
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES "
      "(1, 11, 2, NULL, '01.01.2020', 1, 300, NULL)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES "
      "(2, 11, 1, 2, '01.01.2020', 1, 200, 1)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES "
      "(3, 11, 1, 1, '01.01.2020', 1, 100, 1)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES "
      "(4, 11, 1, 1, '01.01.2019', 1, 90, 2)",
      "ALTER SEQUENCE GEN_USLPR_ID RESTART WITH 10",
  });
  ASSERT_TRUE(Usl->OpenUslTree(11, false));
  TDataSet* prices = Usl->IBqryUslPrice;
  QStringList ids;
  for (prices->First(); !prices->Eof(); prices->Next()) ids << prices->FieldByName("USLPR_ID")->AsString();
  // Sorted by TPP_CD and then by region: 3 and 2 have kind 1 with regions 1 and 2, and 1 has kind
  // 2. Price 1 without an institution is listed; price 4 of institution 2 is not.
  EXPECT_EQ(ids, (QStringList{"3", "2", "1"}));
  EXPECT_EQ(prices->FieldByName("USLPR_ID")->AsInteger(), 1);  // opened on its last row
  EXPECT_EQ(prices->FieldByName("C_CLCR_NAME")->AsString(), "По стоимости единицы услуги");
  // A price without an institution reads as institution 0.
  TUslPrice price(nullptr);
  // Mode 2 loads the list's current row for changing. The loop above ended on price 1, so that is
  // the one read.
  Usl->LoadUslPrice(11, 2, price);
  EXPECT_EQ(price.Id(), 1);
  EXPECT_EQ(price.LpuId(), 0);
  // An empty region reads as -1, whereas an empty institution reads as 0.
  EXPECT_EQ(price.RgntpCd(), -1);
  // Mode 3 prepares a new price, already filled with the working date and the current institution
  // 1.
  Usl->LoadUslPrice(11, 3, price);
  EXPECT_EQ(price.UslprDt(), QDate(2020, 1, 1));
  EXPECT_EQ(price.LpuId(), 1);
  // Kind 3 with both prices empty, a zero price, the duplicate, an every-institution price.
  MsgRecorder boxes;
  price.SetTppCd(1);
  price.SetClcrCd(3);
  price.SetUslprDt(QDate(2020, 2, 1));
  ASSERT_TRUE(Usl->PostUslPrice(3, price));
  EXPECT_EQ(Text(QStringLiteral("SELECT CLCR_CD || '|' || COALESCE(USLPR_PRICE, 'NULL') || '|' || COALESCE(PRSCS_PRICE, "
                                "'NULL') || '|' || LPU_ID FROM USLPRICE WHERE USLPR_ID = %1").arg(price.Id())),
            "3|NULL|NULL|1");
  TUslPrice zero(nullptr);
  Usl->LoadUslPrice(11, 3, zero);
  zero.SetTppCd(2);
  zero.SetClcrCd(1);
  // A price of 0 is a value and is stored as 0.00, not as empty. Institution 0 goes the other way
  // and is stored as NULL.
  zero.SetUslprPrice(0);
  zero.SetLpuId(0);
  zero.SetUslprDt(QDate(2020, 2, 1));
  ASSERT_TRUE(Usl->PostUslPrice(3, zero));
  EXPECT_EQ(Text(QStringLiteral("SELECT USLPR_PRICE || '|' || COALESCE(LPU_ID, 'NULL') FROM USLPRICE WHERE USLPR_ID = %1")
                     .arg(zero.Id())),
            "0.00|NULL");
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  const int before = Count("USLPRICE");
  TUslPrice dup(nullptr);
  Usl->LoadUslPrice(11, 3, dup);
  // Together with the defaults from mode 3 this repeats price 3 in kind, region, date and
  // institution. The different amount, 150 against 100, does not make it another price.
  dup.SetTppCd(1);
  dup.SetRgntpCd(1);
  dup.SetClcrCd(1);
  dup.SetUslprPrice(150);
  EXPECT_FALSE(Usl->PostUslPrice(3, dup));
  EXPECT_EQ(boxes.Texts(), QStringList{"Стоимость услуги с такими параметрами на эту дату уже существует!"});
  EXPECT_EQ(Count("USLPRICE"), before);
  // Changing a price onto itself is no duplicate; onto another is.
  Usl->RefreshUslPrice(3);
  Usl->LoadUslPrice(11, 2, dup);
  dup.SetUslprPrice(120);
  ASSERT_TRUE(Usl->PostUslPrice(2, dup));
  EXPECT_EQ(Text("SELECT USLPR_PRICE FROM USLPRICE WHERE USLPR_ID = 3").toDouble(), 120.0);
  // Region 2 would give price 3 the same parameters as price 2.
  dup.SetRgntpCd(2);
  // The recorder still holds the message of the refused insert, which would spoil the count below.
  boxes.Clear();
  EXPECT_FALSE(Usl->PostUslPrice(2, dup));
  EXPECT_EQ(boxes.Texts().size(), 1);
  ASSERT_TRUE(Usl->DeleteUslPrice(3));
  EXPECT_EQ(Count("USLPRICE", "WHERE USLPR_ID = 3"), 0);
  // The course price from the coefficients in force on the date.
  double course = -1;
  // No coefficients at all: the result is false and the output is set to 0. The start value -1
  // makes that reset visible.
  EXPECT_FALSE(Usl->GetCsgCoursePrice(11, QDate(2020, 1, 1), course));
  EXPECT_EQ(course, 0);
  ExecCommitted({"INSERT INTO CLINSTATGRPCOEFF (USL_ID, CSGCF_DT_BEG, CSGCF_BZTSZ, CSGCF_KOEF_Z, CSGCF_KOEF_UP, "
                 "CSGCF_KOEF_D, CSGCF_KOEF_U) VALUES (11, '01.03.2020', 1000, 1, 1, 1, 1)"});
  // The only row starts on 01.03.2020, so on 1 February nothing is in force yet.
  EXPECT_FALSE(Usl->GetCsgCoursePrice(11, QDate(2020, 2, 1), course));
  ExecCommitted({"INSERT INTO CLINSTATGRPCOEFF (USL_ID, CSGCF_DT_BEG, CSGCF_BZTSZ, CSGCF_KOEF_Z, CSGCF_KOEF_UP, "
                 "CSGCF_KOEF_D, CSGCF_KOEF_U) VALUES (11, '01.01.2020', 1000.01, 1.5, 1, 1, 1)"});
  ASSERT_TRUE(Usl->GetCsgCoursePrice(11, QDate(2020, 1, 1), course));
  EXPECT_DOUBLE_EQ(course, 1500.02);  // 1500.015 rounded half away from zero
  // Both rows have started by now and the later one wins: 1000 times factors of 1. The start date
  // itself already counts.
  ASSERT_TRUE(Usl->GetCsgCoursePrice(11, QDate(2020, 3, 1), course));
  EXPECT_DOUBLE_EQ(course, 1000);
}

TEST_F(DMRefUslTest, PriceValueObjectMessages) {
  // The paid kind is a global setting, not a constant, so the test fixes it to 2 before using kind
  // 2 as the paid one.
  gGlbVar->TppCdPay = 2;
  TUslPrice p(nullptr);
  p.SetTppCd(2);
  p.SetRgntpCd(1);
  // The institution and the price are missing too, but the region is reported: Validate stops at
  // the first broken rule, and the steps below follow its order.
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Для вида оплаты 'Платно' вид региона не указывается");
  p.SetRgntpCd(-1);
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'ЛПУ'");
  // 0 is a valid choice meaning every institution. It differs from a value never set, which was
  // refused just above.
  p.SetLpuId(0);
  p.SetClcrCd(1);
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'Цена услуги'");
  // CLCR_CD decides which price is required: 1 asks for the unit price, 2 for the course price.
  p.SetClcrCd(2);
  EXPECT_FALSE(p.Validate());
  EXPECT_EQ(p.LastError(), "Не указано значение поля 'Цена курса'");
  p.SetPrscsPrice(10);
  // The unit price is still empty, which kind 2 accepts.
  EXPECT_TRUE(p.Validate());
}

}  // namespace
