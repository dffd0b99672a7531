// Combo-box and check-list helpers on real widgets, and the lookups.
#include "AppProcList.h"

#include "AppProc2Test.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "DMObj.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QComboBox>

#include <functional>

namespace {

// Tests the helpers that fill, select and read combo boxes and check lists, and the lookups for
// district, price, service data and dispensary registration. The fixture gives the tests one query
// `Q`, bound to the test database and its read transaction, and one combo box whose items carry
// heap objects with their key values. The lookup tests commit rows, then run a table of cases
// through `Q`, `Obj` or `Lkp`. Output variables are often preset to a wrong value, which shows
// that the routine writes them even when it finds nothing.
class ListTest : public AppProc2Test {
protected:
  // The base set-up has to come first, since the query is bound to the database and transaction it
  // is given afterwards.
  void SetUp() override {
    AppProc2Test::SetUp();
    Q.SetDatabase(Db());
    Q.SetTransaction(DtMdObj()->IBTrRead());
  }
  // The reverse order of `SetUp`: item objects and query are let go while the base fixture still
  // stands. Tests that never fill the box come through here too, so freeing must accept an empty
  // one.
  void TearDown() override {
    CmbBxFreeObjects(&Box);
    Q.Close();
    AppProc2Test::TearDown();
  }
  TIBQuery Q;
  QComboBox Box;
};

TEST_F(ListTest, SelectCmbBxItem) {
  SelectCmbBxItem(&Box, 1);
  EXPECT_EQ(Box.currentIndex(), -1);  // empty box
  // Four kinds of item: a Null key, a `TCdVar`, a `TObjVar`, and one with no object at all, at
  // indexes 0 to 3.
  CmbBxAddItem(&Box, " ", new TCdVar(VarNull()));
  CmbBxAddItem(&Box, "1, a", new TCdVar(1));
  CmbBxAddItem(&Box, "2, b", new TObjVar(2));
  CmbBxAddItem(&Box, "plain", nullptr);
  struct Case {
    QVariant Value;
    int Index;
  };
  // The text "1" finds the integer key 1, so values are matched across types. The item without an
  // object is found by its caption "plain". The unknown 99 falls back to index 0, the same place
  // as Null.
  const Case cases[] = {{VarNull(), 0}, {2, 2}, {"1", 1}, {99, 0}, {"plain", 3}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.Value).toStdString());
    // Starting from index 3 makes the expected indexes 0, 1 and 2 proof that the call moved the
    // selection.
    Box.setCurrentIndex(3);
    SelectCmbBxItem(&Box, c.Value);
    EXPECT_EQ(Box.currentIndex(), c.Index);
  }
  SelectCmbBxItem(&Box, 2);
  EXPECT_EQ(GetCmbBxItemId(&Box), 2);
  // A Null key and a missing object both read as -1, so callers cannot tell the two apart by this
  // result.
  SelectCmbBxItem(&Box, VarNull());
  EXPECT_EQ(GetCmbBxItemId(&Box), -1);
  Box.setCurrentIndex(3);
  EXPECT_EQ(GetCmbBxItemId(&Box), -1);  // no object
}

TEST_F(ListTest, ComboFillers) {
  ExecCommitted({"INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (11, '01', 'Работающий')",
                 "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (12, '02', 'Пенсионер')",
                 "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
                 "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')"});
  // The last argument is the id to select, not the code: 12 picks code '02'. A blank item comes
  // first, so two rows give a count of 3 and id 12 stands at index 2.
  ASSERT_TRUE(FillScStCmbBx(&Box, &Q, 12));
  ASSERT_EQ(Box.count(), 3);
  EXPECT_EQ(Box.itemText(2), "02, Пенсионер");
  EXPECT_EQ(Box.currentIndex(), 2);
  Box.setCurrentIndex(0);
  EXPECT_EQ(GetCmbBxItemId(&Box), -1);  // the empty item holds Null
  // The same box is filled again below, so the objects of the first filling are released before
  // that. The later count of 3 shows that no old item stays behind.
  CmbBxFreeObjects(&Box);

  ASSERT_TRUE(FillCmbBxBy(FillTypePayLst, &Box, &Q, true, VarNull()));
  ASSERT_EQ(Box.count(), 3);
  EXPECT_EQ(Box.itemText(0), " ");
  EXPECT_EQ(GetCmbBxItemId(&Box), -1);  // the empty item holds -1
  SelectCmbBxItem(&Box, 2);
  // Here the number in the caption is the key itself, TPP_CD, unlike the social status list, where
  // code and id differ.
  EXPECT_EQ(Box.itemText(Box.currentIndex()), "2, ДМС");
  EXPECT_EQ(GetCmbBxItemId(&Box), 2);
}

TEST_F(ListTest, CheckListHelpers) {
  TCheckListBox box;
  // The box receives the same pointers but this list deletes them, so the test must not free the
  // box items as well.
  TStringList objs(true);  // owns the item objects
  for (int v : {1, 2, 3, 4, 5}) {
    auto* o = new TCdVar(v);
    objs.AddObject(QString(), o);
    box.AddItem(QString::number(v), o);
  }
  // Blanks around the ids are ignored: " 2 , 5 " checks the items 2 and 5.
  CheckChLstBxItemsByCsv(&box, " 2 , 5 ");
  EXPECT_EQ(GetChLstBxCheckedIds(&box, false), "2, 5");
  box.CheckAll(true);
  // With false as the second argument, a fully checked list is shortened to "-1"; with true each
  // id is written out. Code that reads the short form must treat -1 as "all".
  EXPECT_EQ(GetChLstBxCheckedIds(&box, false), "-1");
  EXPECT_EQ(GetChLstBxCheckedIds(&box, true), "1, 2, 3, 4, 5");
  box.CheckAll(false);
  TStringList ids;
  // The list version ignores blanks on either side as well, so " 1" and "3 " check the items 1 and
  // 3.
  ids.Add(" 1");
  ids.Add("3 ");
  CheckChLstBxItemsByLst(&box, &ids);
  EXPECT_EQ(GetChLstBxCheckedIds(&box, false), "1, 3");
  // An item whose key is Null. Once checked, it joins 1 and 3 and appears in the string list as
  // the text "NULL".
  auto* nullItem = new TCdVar(VarNull());
  objs.AddObject(QString(), nullItem);
  box.SetChecked(box.AddItem("none", nullItem), true);
  TStringList checked;
  GetChLstBxCheckedLst(&box, checked);
  ASSERT_EQ(checked.Count(), 3);
  EXPECT_EQ(checked.Strings(2), "NULL");
  ids.Clear();
  // The short form also works in the other direction: a single "-1" checks every item, the Null
  // one included, and reading the box gives "-1" again.
  ids.Add("-1");
  CheckChLstBxItemsByLst(&box, &ids);
  EXPECT_EQ(GetChLstBxCheckedIds(&box, false), "-1");
}

TEST_F(ListTest, FindUchByAddr) {
  // Districts 1, 2 and 3 all cover the same house, so only age and validity tell them apart. The
  // last address row has no street and belongs to district 1.
  ExecCommitted({
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ, UCH_DT_BEG) VALUES (1, 'Взрослый', 1, "
      "18, 150, '01.01.2020')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ, UCH_DT_BEG) VALUES (2, 'Детский', 1, 0, "
      "17, '01.01.2020')",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ, UCH_DT_BEG, UCH_DT_END) VALUES (3, "
      "'Закрытый', 1, 0, 150, '01.01.2015', '31.12.2019')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) VALUES (1, 1, 100, 500, '000012000000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) VALUES (2, 2, 100, 500, '000012000000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY) VALUES (3, 3, 100, 500, '000012000000')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_KEY) VALUES (4, 1, 200, '000007000000')",
  });
  struct Case {
    int AddrId;
    QVariant StrtId;
    const char* HsKey;
    int Age;
    QDate Date;
    int LpuId;
    QVariant UchCd;
  };
  const QDate d(2024, 3, 1);
  // Age 40 lies in 18 to 150 and gives district 1; age 5 lies in 0 to 17 and gives 2. On
  // 01.01.2018 the first two have not begun, so the district valid from 2015 to 2019 answers. The
  // last key contains quotes and must be compared as plain text, which matches no house.
  const Case cases[] = {
      {100, 500, "000012000000", 40, d, 1, 1},
      {100, 500, "000012000000", 5, d, 1, 2},
      {100, 500, "000012000000", 40, QDate(2018, 1, 1), 1, 3},  // validity
      {100, 500, "000013000000", 40, d, 1, VarNull()},          // another house
      {100, 500, "000012000000", 40, d, 2, VarNull()},          // another institution
      {200, VarNull(), "000007000000", 40, d, 1, 1},            // a settlement without streets
      {100, 500, "0' OR '1'='1", 40, d, 1, VarNull()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.HsKey) + " " + std::to_string(c.Age));
    QVariant uch;
    // When no district fits, the name must be emptied along with the code, which the preset text
    // makes visible.
    QString name = "stale";
    FindUchByAddr(&Q, c.AddrId, c.StrtId, uch, name, c.LpuId, c.Date, c.Age, c.HsKey);
    EXPECT_TRUE(VarSame(uch, c.UchCd)) << VarToStr(uch).toStdString();
    EXPECT_EQ(name.isEmpty(), VarIsNull(c.UchCd));
    if (!VarIsNull(c.UchCd)) {
      // The yes/no check must agree with the search: the district just found has to be accepted
      // for the same address, age and date.
      EXPECT_TRUE(IsUchForAddr(&Q, c.AddrId, c.StrtId, uch.toInt(), c.LpuId, c.Date, c.Age, c.HsKey));
    }
  }
  // District 2 does cover this house, but age 40 is above its upper limit of 17.
  EXPECT_FALSE(IsUchForAddr(&Q, 100, 500, 2, 1, d, 40, "000012000000"));
}

TEST_F(ListTest, GetUslPriceByTpp) {
  // Each row has its own price, so the result tells which row was used. Rows 1 to 4 are found by
  // payment type; row 5 has no payment type and is found by RGNTP_CD.
  ExecCommitted({
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, PRSCS_PRICE, CLCR_CD) VALUES (1, 5, "
      "1, 1, '01.01.2024', 100, 1000, 1)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, PRSCS_PRICE, CLCR_CD) VALUES (2, 5, "
      "1, 1, '01.07.2024', 200, 2000, 1)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, PRSCS_PRICE, CLCR_CD) VALUES (3, 5, "
      "2, 1, '01.01.2024', 300, 3000, 2)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, PRSCS_PRICE, CLCR_CD) VALUES (4, 5, "
      "3, 1, '01.01.2024', 400, 4000, 3)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, RGNTP_CD, USLPR_DT, USLPR_PRICE, CLCR_CD) VALUES (5, 5, 1, 2, "
      "'01.01.2024', 500, 1)",
  });
  struct Case {
    QVariant Tpp;
    QVariant RgnTp;
    QDate Date;
    QVariant Price;
  };
  // On 15.06.2024 the row of 01.01 still applies and gives 100; on 01.07.2024 the new row counts
  // from its first day and gives 200. The day before the first row there is no price. CLCR_CD
  // decides what is returned: 1 gives USLPR_PRICE, 2 gives PRSCS_PRICE, and 3 gives Null although
  // both columns are filled.
  const Case cases[] = {
      {1, VarNull(), QDate(2024, 6, 15), 100},   // the price in force, not the later one
      {1, VarNull(), QDate(2024, 7, 1), 200},
      {1, VarNull(), QDate(2023, 12, 31), VarNull()},
      {2, VarNull(), QDate(2024, 6, 15), 3000},  // the course price
      {3, VarNull(), QDate(2024, 6, 15), VarNull()},
      {VarNull(), 2, QDate(2024, 6, 15), 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarToStr(c.Tpp).toStdString() + " " + c.Date.toString().toStdString());
    // The preset 1 must be replaced by Null when no price applies.
    QVariant price = 1;
    GetUslPriceByTpp(&Q, 5, c.Tpp, price, 1, c.RgnTp, c.Date);
    EXPECT_TRUE(VarSame(price, c.Price)) << VarToStr(price).toStdString();
  }
}

// Service keys come from a generator: every routine that takes a service id
// answers for service 40000 itself, not for the service its lower 16 bits
// name (40000 - 65536 = -25536), which is given other data here.
TEST_F(ListTest, ServiceIdsAboveSixteenBits) {
  // In each table the row for -25536 differs from the one for 40000. An id cut to 16 bits would
  // therefore return a wrong value, such as 800 instead of 700, and not just an empty result.
  ExecCommitted({
      "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (40000, 'U40000', 'B01.040', 'Широкая')",
      "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (-25536, 'U25536', 'B01.025', 'Срезанная')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, CLCR_CD) VALUES (6, 40000, 1, 1, "
      "'01.01.2024', 700, 1)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, CLCR_CD) VALUES (7, -25536, 1, 1, "
      "'01.01.2024', 800, 1)",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (51, '1.1', 'Широкая цель', '01.01.2020')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (52, '1.2', 'Чужая цель', '01.01.2020')",
      "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (40000, 51)",
      "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (-25536, 52)",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A40.01', 'Своя', '01.01.2012')",
      "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A25.01', 'Чужая', '01.01.2012')",
      "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 40000, 1, '01.01.2020')",
      "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (2, -25536, 2, '01.01.2020')",
      "INSERT INTO RESINSP (RESIN_CD, RESIN_NAME) VALUES (4, 'Своё')",
      "INSERT INTO RESINSP (RESIN_CD, RESIN_NAME) VALUES (5, 'Чужое')",
      "INSERT INTO RESINUSL (RESIN_CD, USL_CD) VALUES (4, 40000)",
      "INSERT INTO RESINUSL (RESIN_CD, USL_CD) VALUES (5, -25536)",
  });
  const QDate dt(2024, 6, 15);
  // Collects the first field of every row. A null query gives an empty list, so a failed lookup
  // shows up as a mismatch and does not crash the test.
  const auto column = [](TIBQuery* q) {
    QStringList out;
    if (q)
      for (q->First(); !q->Eof(); q->Next()) out << q->Field(0)->AsString();
    return out;
  };
  // The lookups need somewhere to return key index and caption; neither is checked here.
  Word k = 0;
  QString c;
  // Each routine is wrapped to take an id and return a string list, so that results as different
  // as a price and a query fit one table.
  struct Case {
    const char* Routine;
    std::function<QStringList(int)> Run;
    QStringList Own;
  };
  const Case cases[] = {
      {"GetUslPriceByTpp",
       [&](int id) {
         QVariant price;
         GetUslPriceByTpp(&Q, id, 1, price, 1, VarNull(), dt);
         return QStringList{VarToStr(price)};
       },
       {"700"}},
      {"GetUslCdJoin",
       [&](int id) {
         QString code;
         Obj->GetUslCdJoin(id, code);
         return QStringList{code};
       },
       {"B01.040"}},
      {"FillVisGlLst",
       [&](int id) {
         TStringList list;
         Obj->FillVisGlLst(id, false, dt, list);
         QStringList out;
         for (int i = 0; i < list.Count(); ++i) out << list.Strings(i);
         // The texts are copied out before this; the list was created without ownership, so its
         // item objects have to be freed by hand.
         StringsFreeObjects(list);
         return out;
       },
       {"51, (1.1) Широкая цель"}},
      {"GetOperLookupQry", [&](int id) { return column(Lkp->GetOperLookupQry(-1, id, -1, dt, k, c)); }, {"A40.01"}},
      {"GetResInspLookupQry", [&](int id) { return column(Lkp->GetResInspLookupQry(id, k, c)); }, {"4"}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.Routine);
    // The whole list is compared, so a foreign row returned next to the right one fails as well.
    EXPECT_EQ(cs.Run(40000), cs.Own);
  }
}

TEST_F(ListTest, CheckPrsDspExists) {
  // The registration points at its opening diagnosis, which leads through the service to the
  // visit: patient 9 on 10.02.2024. The visit's staff set leads on to speciality 76. DSSMLR makes
  // I110 similar to I10, while no registration exists under I110 itself.
  ExecCommitted({
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (1, 76)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 1, 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 9, '10.02.2024', 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'I10')",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 9, 1)",
      "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('I110', 'I10')",
  });
  struct Case {
    const char* Ds;
    quint8 Mode;
    QDate Date;
    bool Exists;
    const char* Msg;
  };
  // For a similar diagnosis the message names the code that was asked for, written with a point:
  // I110 becomes I11.0. Mode 1 wants the exact opening day, so 10.02 is found and 11.02 is not.
  // Mode 0 also finds the registration when asked for 01.01, before it was opened.
  const Case cases[] = {
      {"I10", 2, QDate(2024, 5, 1), true, "Пациент уже стоит на ДУ c DS: I10, Спец: 76, ДатаНач: 10.02.2024"},
      {"I110", 0, QDate(2024, 5, 1), true, "Пациент уже стоит на ДУ c DS подобным: I11.0, Спец: 76, ДатаНач: 10.02.2024"},
      {"I10", 1, QDate(2024, 2, 10), true, "Пациент уже стоит на ДУ c DS: I10, Спец: 76, ДатаНач: 10.02.2024"},
      {"I110", 0, QDate(2024, 1, 1), true, "Пациент уже стоит на ДУ c DS подобным: I11.0, Спец: 76, ДатаНач: 10.02.2024"},
      {"I10", 1, QDate(2024, 2, 11), false, ""},
      {"J45", 2, QDate(2024, 5, 1), false, ""},
      {"I10' OR '1'='1", 2, QDate(2024, 5, 1), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ds);
    QString msg;
    // Presetting the opposite of the expected answer proves that the flag is written. The return
    // value only says that the check ran; it is true for "not registered" too.
    bool exists = !c.Exists;
    EXPECT_TRUE(CheckPrsDspExists(&Q, 9, c.Ds, msg, exists, c.Mode, c.Date));
    EXPECT_EQ(exists, c.Exists);
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
  }
}

// A registration opened at 10:00 of the date: mode 1 finds it on that date
// only; mode 0 takes it as opened by the date, so it counts while open and a
// closed one does not; opened after the date, it counts closed or not.
TEST_F(ListTest, CheckPrsDspExistsOnTheDayOfATimedVisit) {
  // Patients 9 and 8 have equal registrations, except that the one of patient 8 is closed, through
  // VISMD_ID_END. Neither visit has a staff set, so a registration must be found without a
  // speciality.
  ExecCommitted({
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (1, 9, '10.02.2024 10:00:00')",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (2, 8, '10.02.2024 10:00:00')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (2, 2)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (1, 1, 'I10')",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (2, 2, 'I10')",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 9, 1)",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END) VALUES (2, 8, 2, 2)",
  });
  struct Case {
    int Prs;
    quint8 Mode;
    QDate Date;
    bool Exists;
  };
  // The opening time must not count. Compared with midnight of 10.02, 10:00 would look later than
  // the date, and the closed registration of patient 8 would wrongly be found in mode 0. Asked for
  // 09.02 it really was opened later, and so it is found.
  const Case cases[] = {
      {9, 1, QDate(2024, 2, 10), true},  {8, 1, QDate(2024, 2, 10), true},  {9, 1, QDate(2024, 2, 11), false},
      {9, 0, QDate(2024, 2, 10), true},  {8, 0, QDate(2024, 2, 10), false}, {8, 0, QDate(2024, 2, 9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Prs).arg(c.Mode).arg(c.Date.toString()).toStdString());
    QString msg;
    bool exists = !c.Exists;
    EXPECT_TRUE(CheckPrsDspExists(&Q, c.Prs, "I10", msg, exists, c.Mode, c.Date));
    EXPECT_EQ(exists, c.Exists);
  }
}

}  // namespace
