/*
 * Fills lists through TAppProcObj from rows inserted into a fresh database and compares item
 * texts, the values in the item objects and the message boxes shown. Table-driven cases pair a
 * filler call with its expected list, and single tests cover object types, object ownership and
 * error paths. The data must be committed before a filler runs, since fillers read it from the
 * database. A list is usually reused for several calls in one test, which works because a fill
 * replaces the earlier items, while AddVisGl appends to them.
 */
#include "AppProcTestBase.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "UnDrugGrp.h"
#include "UnVisGl.h"

#include <functional>

namespace {

// The rows of kBooks are laid out around this day: a period ending 31.05.2024 or beginning
// 02.06.2024 just misses it, while one that begins or ends on 01.06.2024 just meets it. Moving the
// date changes the expected lists below.
const QDate kDt(2024, 6, 1);

class AppProcFillTest : public AppProcTest {};

// Books with a validity period: rows that begin after the date or end
// before it are left out, rows beginning or ending on it are listed.
const QStringList kBooks = {
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG, DSCH_DT_END) VALUES (1, 'Острое', '01.01.2020', NULL)",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG, DSCH_DT_END) VALUES (2, 'С даты', '01.06.2024', NULL)",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG, DSCH_DT_END) VALUES (3, 'По дату', '01.01.2019', '01.06.2024')",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG, DSCH_DT_END) VALUES (4, 'Будущее', '02.06.2024', NULL)",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG, DSCH_DT_END) VALUES (5, 'Ушедшее', '01.01.2019', '31.05.2024')",
    "INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_CD, PLCVIS_NAME, PLCVIS_DT_BEG) VALUES (7, 1, 'Поликлиника', '01.01.2020')",
    "INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_CD, PLCVIS_NAME, PLCVIS_DT_BEG, PLCVIS_DT_END) "
    "VALUES (8, 2, 'На дому', '01.01.2020', '31.05.2024')",
    "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, RG72_CD, LPU_NAME, LPU_DT_BEG, LPU_ENABLED) "
    "VALUES (11, '72', '001', '45', 'Больница', '01.01.2020', 1)",
    "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, RG72_CD, LPU_NAME, LPU_DT_BEG, LPU_ENABLED) "
    "VALUES (12, '72', '002', '46', 'Закрытая', '01.01.2020', 0)",
    "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, MDTHRSCH_DT_END) "
    "VALUES (21, 'sh01', 'Схема', '01.01.2020', '31.12.2023')",
    "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (22, 'sh02', 'Новая', '01.01.2024')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, USLGRP_CD, USLTP_ID, SELR_CD) "
    "VALUES (31, 'A01', 'Осмотр', '01.01.2020', 1, 1, 1)",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, USL_DT_END, USLGRP_CD, USLTP_ID, SELR_CD) "
    "VALUES (32, 'A02', 'Старая', '01.01.2020', '01.01.2021', 2, 2, 3)",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (41, '1.0', 'Посещение', '01.01.2020')",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (42, NULL, 'Прочее', '01.01.2020')",
    "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (31, 42)",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG, MDEDCTNTP_ID) "
    "VALUES (51, 27, 'Терапия', '01.01.2020', 1)",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG, MDEDCTNTP_ID) "
    "VALUES (52, 28, 'Хирургия', '01.01.2020', 2)",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (61, 6, 52)",
    "INSERT INTO DRUGGRP (DRGGRP_ID, DRGGRP_CD, DRGGRP_NAME, DRGGRP_MNN_REQ, DRGGRP_DT_BEG) "
    "VALUES (71, 3, 'Группа', 1, '01.01.2020')",
    "INSERT INTO DRUGGRPSCH (DRGGRPSCH_ID, DGRSVRT_CD, SCH_CD, DRGGRP_ID, DRGGRPSCH_DT_BEG) "
    "VALUES (72, 1, 2, 71, '01.01.2020')",
};

using TFill = std::function<bool(TAppProcObj&, TStringList&)>;

// One filler call with its expected outcome. Texts and Values run in parallel, so entry i of both
// describes item i of the list, and they must have the same length.
struct TFillCase {
  const char* Name;
  // Wraps the call so that fillers with different parameters fit one table; the filler's own
  // result is passed back and checked.
  TFill Fill;
  QStringList Texts;   // every item, the leading one first
  QStringList Values;  // their objects' values
};

}  // namespace

// Covers the text format, the validity filter and the leading item of many fillers at once. A
// leading item carries the value -1, which callers can tell from a real id.
TEST_F(AppProcFillTest, FillersGiveTheirItems) {
  ExecCommitted(kBooks);
  // Of the disease characters, 3 ends on kDt and stays, 4 begins a day later and 5 ended a day
  // earlier, so 1, 2 and 3 remain. The schemes show the mode argument: with 3, sh01 is dropped
  // because it ended on 31.12.2023, and an empty date gives no items at all; with 1 the ended
  // scheme is listed too. The employers case yields an item of its own, "<пусто>", even though no
  // leading item is asked for.
  const TFillCase cases[] = {
      {"disease characters valid on the date",
       [](TAppProcObj& o, TStringList& l) { return o.FillDsChLst(true, kDt, l); },
       {"", "1, Острое", "2, С даты", "3, По дату"}, {"-1", "1", "2", "3"}},
      {"places of visit without leading item",
       [](TAppProcObj& o, TStringList& l) { return o.FillPlcVisLst(false, kDt, l); }, {"1, Поликлиника"}, {"7"}},
      {"institutions, enabled only",
       [](TAppProcObj& o, TStringList& l) { return o.FillLpuLst(false, true, kDt, l); }, {"72, 001, Больница"},
       {"11"}},
      {"institutions, all", [](TAppProcObj& o, TStringList& l) { return o.FillLpuLst(false, false, kDt, l); },
       {"72, 001, Больница", "72, 002, Закрытая"}, {"11", "12"}},
      {"schemes of a new record", [](TAppProcObj& o, TStringList& l) { return o.FillMedThrSchLst(false, 3, kDt, l); },
       {"sh02, 01.01.2024, Новая"}, {"22"}},
      {"schemes of a new record without a begin date",
       [](TAppProcObj& o, TStringList& l) { return o.FillMedThrSchLst(false, 3, QDate(), l); }, {}, {}},
      {"schemes of a stored record",
       [](TAppProcObj& o, TStringList& l) { return o.FillMedThrSchLst(false, 1, kDt, l); },
       {"sh01, 01.01.2020 - 31.12.2023, Схема", "sh02, 01.01.2024, Новая"}, {"21", "22"}},
      {"services without filters",
       [](TAppProcObj& o, TStringList& l) { return o.FillUslLst(-1, "", " ", -1, true, QDate(), l); },
       {"", "A01, Осмотр", "A02, Старая"}, {"-1", "31", "32"}},
      {"services by date, type and seller",
       [](TAppProcObj& o, TStringList& l) { return o.FillUslLst(1, "1, 2", "1, 3, 6", -1, false, kDt, l); },
       {"A01, Осмотр"}, {"31"}},
      {"specialties with Все", [](TAppProcObj& o, TStringList& l) { return o.FillMdSpcLst(VarNull(), "", true, l); },
       {"Все", "27 (01.01.2020), Терапия", "28 (01.01.2020), Хирургия"}, {"-1", "51", "52"}},
      {"specialties of a doctor and education types",
       [](TAppProcObj& o, TStringList& l) { return o.FillMdSpcLst(6, "2", false, l); },
       {"28 (01.01.2020), Хирургия"}, {"52"}},
      {"employers of no request",
       [](TAppProcObj& o, TStringList& l) { return o.FillRqstJobLst(VarNull(), false, l); }, {"<пусто>"}, {"-1"}},
      {"fixed group kinds", [](TAppProcObj& o, TStringList& l) { return o.FillPrsGrpKindLst(true, l); },
       {"", "Пол", "Социальный статус", "Льгота", "Возрастная категория"}, {"-1", "0", "1", "2", "3"}},
      {"fixed attachment kinds", [](TAppProcObj& o, TStringList& l) { return o.FillAttachTpLst(false, l); },
       {"По участку", "По заявлению"}, {"0", "1"}},
  };
  for (const TFillCase& c : cases) {
    // Puts the case name into a failure message, as the checks below are shared by the whole
    // table.
    SCOPED_TRACE(c.Name);
    // A new owning list per case keeps items of one case out of the next and frees the objects
    // when the loop body ends.
    TOwnedList list;
    EXPECT_TRUE(c.Fill(*Obj, list));
    EXPECT_EQ(Texts(list), c.Texts);
    // This also checks the object type: ValueText answers "?" for an object that is neither
    // TObjVar nor TCdVar, which matches no expected value.
    EXPECT_EQ(Values(list), c.Values);
  }
  // One check after the loop is enough, because the recorder keeps the boxes of all cases; the
  // texts are printed to show which error came up.
  EXPECT_TRUE(Msgs.Texts().isEmpty()) << Msgs.Texts().join("\n").toStdString();
}

// An institution line leaves out an empty part with its separator: no
// leading ", " for an institution without a region.
TEST_F(AppProcFillTest, InstitutionLinesLeaveOutEmptyParts) {
  // Rgn and Cd are pieces of SQL, quotes included, so that a case can put NULL as well as a quoted
  // text into the INSERT.
  struct Case {
    const char* Rgn;
    const char* Cd;
    const char* Text;
  };
  // NULL and the empty text must give the same line. With the code missing instead, "72, Больница"
  // keeps a single separator between the two parts left.
  const Case cases[] = {{"'72'", "'001'", "72, 001, Больница"},
                        {"NULL", "'001'", "001, Больница"},
                        {"''", "'001'", "001, Больница"},
                        {"'72'", "NULL", "72, Больница"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rgn);
    // LPU_ID 11 is inserted again in each case, so the row of the previous case is deleted first;
    // otherwise the list would hold more than one institution.
    ExecCommitted({"DELETE FROM LPU",
                   QStringLiteral("INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, RG72_CD, LPU_NAME, LPU_DT_BEG, LPU_ENABLED) "
                                  "VALUES (11, %1, %2, '45', 'Больница', '01.01.2020', 1)")
                       .arg(QLatin1String(c.Rgn), QLatin1String(c.Cd))});
    TOwnedList list;
    ASSERT_TRUE(Obj->FillLpuLst(true, true, kDt, list));
    // The empty first text is the leading item asked for with the first argument; the institution
    // follows at index 1.
    EXPECT_EQ(Texts(list), QStringList({"", QString::fromUtf8(c.Text)}));
  }
}

// The stored texts themselves contain %1 and %2. Chained QString::arg calls would spoil them: once
// "0%1" is put into "%1, %2 (%3)", the next arg fills the %1 inside the code instead of the %2
// meant for the name. All parts therefore have to go in at once or by plain joining.
TEST_F(AppProcFillTest, UnitListKeepsAPlaceholderTyped) {
  ExecCommitted({"INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME, SIZE_NAME_SH, SIZE_DT_BEG) "
                 "VALUES (1, '0%1', '%2 в минуту', 'уд%1', '01.01.2020')"});
  TOwnedList list;
  ASSERT_TRUE(Obj->FillSizeQttyLst(false, kDt, list));
  EXPECT_EQ(Texts(list), QStringList({"0%1, %2 в минуту (уд%1)"}));
}

// Callers cast the item objects to a concrete class to read more than an id, so the class created
// by each filler is part of its contract. One list passes through all the calls, and each fill
// starts it afresh.
TEST_F(AppProcFillTest, ItemObjectsOfTheirKind) {
  ExecCommitted(kBooks);
  TOwnedList list;
  ASSERT_TRUE(Obj->FillPlcVisLst(true, kDt, list));
  // Index 1 is the first real place of visit, as the leading item takes index 0. A dynamic_cast is
  // used here because the type itself is under test.
  EXPECT_NE(dynamic_cast<TObjVar*>(list.Objects(1)), nullptr);
  ASSERT_TRUE(Obj->FillLpuLst(false, false, kDt, list));
  // Without a leading item the institution is at index 0; Cd2 carries its RG72_CD, which the item
  // text does not show.
  EXPECT_EQ(static_cast<TCdVar*>(list.Objects(0))->Cd2, "45");

  // Group 71 is found through the DRUGGRPSCH row that has DGRSVRT_CD 1 and SCH_CD 2, the two
  // numbers passed here.
  ASSERT_TRUE(Obj->FillDrugGrpLst(1, 2, kDt, true, list));
  ASSERT_EQ(Texts(list), QStringList({"", "3, Группа"}));
  // Even the leading item holds a TDrugGrp, with the id -1, so a caller can cast the selected
  // object without treating the empty choice apart.
  EXPECT_EQ(static_cast<TDrugGrp*>(list.Objects(0))->Id(), -1);
  auto* grp = static_cast<TDrugGrp*>(list.Objects(1));
  EXPECT_EQ(grp->Id(), 71);
  EXPECT_TRUE(grp->MnnReq());

  // With -1 as the service, goals are not narrowed by USLVISGOAL. Goal 42 has no V025 code, and
  // its text then lacks the parentheses too.
  ASSERT_TRUE(Obj->FillVisGlLst(-1, false, kDt, list));
  EXPECT_EQ(Texts(list), QStringList({"41, (1.0) Посещение", "42, Прочее"}));
  EXPECT_EQ(static_cast<TVisGl*>(list.Objects(0))->CdV025(), "1.0");
  // USLVISGOAL links service 31 to goal 42 alone, so goal 41 drops out although it is valid on the
  // date.
  ASSERT_TRUE(Obj->FillVisGlLst(31, false, kDt, list));
  EXPECT_EQ(Texts(list), QStringList({"42, Прочее"}));
  // The same goal added twice stays one item.
  EXPECT_TRUE(Obj->AddVisGl(41, list));
  // A repeated add still reports success, so a caller need not check for the goal beforehand.
  EXPECT_TRUE(Obj->AddVisGl(41, list));
  // The added goal stands at the end, not in id order: 42 was left by the fill for service 31, and
  // 41 came after it.
  EXPECT_EQ(Texts(list), QStringList({"42, Прочее", "41, (1.0) Посещение"}));
}

namespace {

// An object that tells when it is freed.
struct TSentinel : TObject {
  // The object keeps a reference to the counter, so the counter must outlive it.
  explicit TSentinel(int& freed) : Freed(freed) {}
  // Counting, rather than setting a flag, makes a double destruction visible as 2.
  ~TSentinel() override { ++Freed; }
  int& Freed;
};

}  // namespace

// Pins down who frees the objects a list held before a refill. Some fillers delete them and others
// merely clear the list, so for the latter the objects remain with the caller.
TEST_F(AppProcFillTest, FreedFillersFreeOldObjectsClearedOnesDoNot) {
  ExecCommitted(kBooks);
  struct TCase {
    const char* Name;
    TFill Fill;
    // True when the filler itself deletes the objects it finds in the list.
    bool Frees;
  } cases[] = {
      {"disease characters", [](TAppProcObj& o, TStringList& l) { return o.FillDsChLst(false, kDt, l); }, true},
      {"visit goals", [](TAppProcObj& o, TStringList& l) { return o.FillVisGlLst(-1, false, kDt, l); }, true},
      {"places of visit", [](TAppProcObj& o, TStringList& l) { return o.FillPlcVisLst(false, kDt, l); }, false},
      {"specialties", [](TAppProcObj& o, TStringList& l) { return o.FillMdSpcLst(VarNull(), "", false, l); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int freed = 0;
    // An owning list would delete the sentinel on clearing, and both kinds of filler would then
    // look alike.
    TStringList list;  // does not own its objects
    auto* old = new TSentinel(freed);
    list.AddObject("old", old);
    ASSERT_TRUE(c.Fill(*Obj, list));
    // Checked straight after the fill, before the cleanup below can touch the counter.
    EXPECT_EQ(freed, c.Frees ? 1 : 0);
    // After a filler that only clears, this pointer is the last one to the sentinel; after a
    // freeing filler it dangles and must not be deleted again.
    if (!c.Frees) delete old;
    // The new items were allocated by the filler and the list does not own them, so they are
    // released by hand.
    StringsFreeObjects(list);
  }
}

// A failing fill returns false, shows one box and still leaves the leading item, so a bound
// control has its empty choice.
TEST_F(AppProcFillTest, ErrorsAreShownAndKeepTheLeadingItem) {
  TOwnedList list;
  // Without an institution nothing is read.
  EXPECT_FALSE(Obj->FillPodrLst(VarNull(), true, list));
  EXPECT_EQ(Texts(list), QStringList({""}));
  // An assertion, since reading the last box makes sense only when there is one.
  ASSERT_EQ(Msgs.Boxes().size(), 1u);
  EXPECT_TRUE(Msgs.Last().contains("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
  // An id list that is not integers never reaches the statement.
  Msgs.Clear();
  EXPECT_FALSE(Obj->FillUslLst(-1, "1) OR (1=1", "", -1, true, QDate(), list));
  // The list holds one item, not two: the failed call also began by clearing what the previous one
  // left.
  EXPECT_EQ(Texts(list), QStringList({""}));
  EXPECT_EQ(Msgs.Boxes().size(), 1u);
  // An empty book without the leading item gives an empty list and True.
  EXPECT_TRUE(Obj->FillTppLst(false, list));
  // No rows is a valid outcome and differs from a failure by the result alone.
  EXPECT_EQ(list.Count(), 0);
  // A code with a quote is a literal, not a part of the statement.
  EXPECT_TRUE(Obj->FillMdThrSchPrepLst("x' OR '1'='1", true, kDt, list));
  EXPECT_EQ(Values(list), QStringList({"-1"}));
}

TEST_F(AppProcFillTest, MemoryTablesOfTheLookupModule) {
  // The module stays alive to the end of the test because its table is read again for the
  // comparison.
  TDtMdLookup lookup(nullptr, DtMdObj());
  TOwnedList list;
  ASSERT_TRUE(Obj->FillRgnTpLst(true, list));
  // Item 1 is read below, so the test stops here if the table gave nothing beyond the leading
  // item.
  ASSERT_GT(list.Count(), 1);
  EXPECT_EQ(ValueText(list, 0), "-1");
  TClientDataSet* ds = lookup.Table("clDSRgnTp");
  // The cursor position after the fill is not relied on; the first record belongs to item 1, as
  // item 0 is the leading one.
  ds->First();
  EXPECT_EQ(list.Strings(1), QStringLiteral("%1, %2").arg(ds->FieldByName("RGNTP_ID")->AsString(),
                                                          ds->FieldByName("RGNTP_NAME")->AsString()));
}
