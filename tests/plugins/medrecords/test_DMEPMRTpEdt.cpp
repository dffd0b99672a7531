// The template editor's data on a fresh database: opening, saving with the
// header rules, copying at the first save, moving and ordering items, and
// deleting a template unless records use it.
#include "ClientDataSet.h"
#include "DMEPMRTpEdt.h"
#include "DMEPMRTpItmEdt.h"
#include "DMEPMRTpItmVal.h"
#include "PlugInPrm.h"
#include "EPMRTpFixture.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "SqlRows.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

namespace {
// The editor and the test share one catalogue of fixed fields, Cat: Open ticks its entries for the
// template, and Checked lists the wanted ticks in its order for StoreHeader.
class DMEPMRTpEdtTest : public EPMRTpFixture {
protected:
  // The common template, and a value of 501 of variant А.
  void SetUp() override {
    // The base goes first because the added value 700 belongs to its item 501 and its variant 100.
    EPMRTpFixture::SetUp();
    ExecCommitted({"INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPOV_ID) VALUES "
                   "(700, 501, 1, 'Да', 100)"});
    Dm = std::make_unique<TDtMdEPMRTpEdt>(nullptr, DtMdObj(), &Cat);
  }
  void TearDown() override {
    // The editor is built on DtMdObj(), so it is released before the base takes the database down.
    Dm.reset();
    EPMRTpFixture::TearDown();
  }
  // Gives one flag per catalogue entry, in catalogue order, true where the entry's key is among
  // nums. Checked({5}) is thus as long as the catalogue with a single true at the place of field
  // 5; a key the catalogue lacks is dropped silently.
  std::vector<bool> Checked(std::initializer_list<int> nums) const {
    std::vector<bool> out;
    for (int i = 0; i < Cat.Count(); ++i) out.push_back(std::find(nums.begin(), nums.end(), Cat.GetItem(i)->Id()) != nums.end());
    return out;
  }
  // Declared before Dm, which keeps its address, so it is destroyed later.
  TEPMRTpFixFieldLst Cat{true};
  std::unique_ptr<TDtMdEPMRTpEdt> Dm;
};
}  // namespace

// Open takes the key of the source template and the key of the one to edit: (-1, -1) starts a new
// template, (1, 1) edits template 1, and (1, -1), used further down, starts a copy of it. The same
// editor is opened again and again here without closing, so each Open must also replace what the
// one before it left.
TEST_F(DMEPMRTpEdtTest, OpensNewEditedAndUnknownTemplates) {
  ASSERT_TRUE(Dm->Open(-1, -1));
  EXPECT_EQ(Dm->IBqryEPMRTpEdt->State(), dsInsert);
  EXPECT_EQ(Dm->IBqryEPMRTpEdt->FieldByName("EPMRTP_PROF_EXAM")->AsInteger(), 0);
  EXPECT_TRUE(Dm->mtEhEPMRTpItm->IsEmpty());
  ASSERT_TRUE(Dm->Open(1, 1));
  EXPECT_EQ(Dm->EPMRTp->Name(), "Осмотр");
  EXPECT_EQ(Dm->EPMRTp->GrpId(), 3);
  EXPECT_EQ(Dm->mtEhEPMRTpItm->RecordCount(), 7);
  EXPECT_EQ(Dm->IBqryEPMRTpOptVal->RecordCount(), 2);
  EXPECT_EQ(Dm->IBqryEPMRTpMdSpc->FieldByName("MDSPC_CD_V021")->AsInteger(), 27);
  // These are positions in the catalogue, not field keys. Open has ticked the shared Cat from the
  // template's stored fields.
  EXPECT_TRUE(static_cast<TEPMRTpFixField*>(Cat.GetItem(0))->Checked());
  EXPECT_FALSE(static_cast<TEPMRTpFixField*>(Cat.GetItem(2))->Checked());
  // An unknown key gives false and a message box, not an exception.
  EXPECT_FALSE(Dm->Open(99, 99));
  EXPECT_EQ(Boxes.Last(), "Не удалось открыть шаблон ЭПМЗ\nШаблон ЭПМЗ с Id: 99 не найден!");
}

// One long scenario on a single template: each stage starts from what the previous save left in
// the row and in the editor, so the stages cannot be reordered.
TEST_F(DMEPMRTpEdtTest, HeaderRulesAndSave) {
  ASSERT_TRUE(Dm->Open(-1, -1));
  const struct {
    std::initializer_list<int> Fields;
    const char* Error;
  } cases[] = {{{1, 2, 10}, "Не выбрано обязательное фиксированное поле 'ИМТ'"},
               {{3, 10}, "Не выбрано обязательное фиксированное поле 'Рост'"},
               {{1, 2, 3}, "Не выбрано обязательное фиксированное поле 'Окружность головы'"},
               {{1, 2, 3, 10}, ""}};
  // The examination flag is on in these cases, which makes certain fields compulsory. {3, 10}
  // leaves out both 1 and 2 but expects one message, so the check stops at the first missing
  // field. The last case leaves error empty, which shows that nothing was thrown.
  for (const auto& c : cases) {
    QString error;
    try {
      // StoreHeader reports a broken rule by throwing, while Save below returns false and shows a
      // box.
      Dm->StoreHeader("Профосмотр", -1, QDate(2024, 3, 1), QVariant(), true, Checked(c.Fields));
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(error, QString::fromUtf8(c.Error));
  }
  // An empty name is refused; a given one is saved with a NULL end date and the fixed fields.
  Dm->StoreHeader("  ", -1, QDate(2024, 3, 1), QVariant(), true, Checked({1, 2, 3, 10}));
  // The name of two spaces passes StoreHeader and is stopped only here, so blanks count as empty.
  EXPECT_FALSE(Dm->Save());
  EXPECT_EQ(Boxes.Last(), "Не указано значение поля 'Наименование'");
  Dm->StoreHeader("Профосмотр", 3, QDate(2024, 3, 1), QVariant(), true, Checked({1, 2, 3, 10}));
  ASSERT_TRUE(Dm->Save()) << Said();
  // The key exists only after the save; all later queries look the row up by it.
  const int id = Dm->EPMRTp->Id();
  EXPECT_GT(id, 0);
  // Rows gives one string per row with the columns joined by commas. COALESCE turns a missing end
  // date into the word NULL, so it can be told from an empty text.
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, COALESCE(EPMRTP_DT_END, 'NULL'), "
                                "EPMRTP_PROF_EXAM FROM EPMRTP WHERE EPMRTP_ID = %1").arg(id)),
            QStringList("Профосмотр,3,01.03.2024,NULL,1"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1 ORDER BY 1").arg(id)),
            QStringList({"1", "2", "3", "10"}));
  // A second save changes the row and writes the fixed fields' difference.
  Dm->StoreHeader("Профосмотр 2", -1, QDate(2024, 3, 1), QDate(2024, 12, 31), false, Checked({5}));
  ASSERT_TRUE(Dm->Save()) << Said();
  // Group -1 is stored as NULL, which the query shows as 0. The fixed fields go from 1, 2, 3, 10
  // to 5 alone, which is allowed because the examination flag is now off.
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTP_NAME, COALESCE(EPMRTPGRP_ID, 0), EPMRTP_DT_END FROM EPMRTP WHERE EPMRTP_ID = %1").arg(id)),
            QStringList("Профосмотр 2,0,31.12.2024"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1").arg(id)), QStringList("5"));
  // A field another user added meanwhile stays when this editor adds one of its own.
  ExecCommitted({QStringLiteral("INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (%1, 4)").arg(id)});
  Dm->StoreHeader("Профосмотр 2", -1, QDate(2024, 3, 1), QDate(2024, 12, 31), false, Checked({5, 6}));
  // The difference is taken from the set this editor last saved, not from the table: going from
  // {5} to {5, 6} inserts 6 only, and the foreign 4 is not touched. Comparing with the table would
  // have deleted it.
  ASSERT_TRUE(Dm->Save()) << Said();
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1 ORDER BY 1").arg(id)),
            QStringList({"4", "5", "6"}));
  // A begin date another user set meanwhile stays when this editor renames;
  // a name both changed refuses the save and leaves the other's.
  ExecCommitted({QStringLiteral("UPDATE EPMRTP SET EPMRTP_DT_BEG = '01.04.2024', EPMRTPGRP_ID = 3 WHERE EPMRTP_ID = %1").arg(id)});
  Dm->StoreHeader("Профосмотр 3", -1, QDate(2024, 3, 1), QDate(2024, 12, 31), false, Checked({5, 6}));
  // The header still passes 1 March and group -1, the values this editor saved last, so neither
  // counts as its change. Only the name is written, and the other user's 01.04.2024 and group 3
  // stay.
  ASSERT_TRUE(Dm->Save()) << Said();
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTPGRP_ID FROM EPMRTP WHERE EPMRTP_ID = %1").arg(id)),
            QStringList("Профосмотр 3,01.04.2024,3"));
  ExecCommitted({QStringLiteral("UPDATE EPMRTP SET EPMRTP_NAME = 'Чужое' WHERE EPMRTP_ID = %1").arg(id)});
  Dm->StoreHeader("Профосмотр 4", -1, QDate(2024, 3, 1), QDate(2024, 12, 31), false, Checked({5, 6}));
  // The editor last knew 'Профосмотр 3', the row now says 'Чужое' and the new name is a third one,
  // so neither side can be kept without losing the other.
  EXPECT_FALSE(Dm->Save());
  // section(..., 0, 0) takes the first line of the message constant, so the comparison does not
  // depend on its further lines.
  EXPECT_TRUE(QString::fromStdString(Said()).contains(cRowChangedByAnother.section(QLatin1Char('\n'), 0, 0))) << Said();
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTP_NAME FROM EPMRTP WHERE EPMRTP_ID = %1").arg(id)), QStringList("Чужое"));
}

// The copy's lists stay empty until its first save, which copies variants,
// items and values under new keys with the source's fixed fields, and no
// specialities.
TEST_F(DMEPMRTpEdtTest, ACopyTakesTheSourcesContentAtItsFirstSave) {
  // The source key without a key to edit starts a copy: the header is there at once, the lists are
  // not.
  ASSERT_TRUE(Dm->Open(1, -1));
  EXPECT_EQ(Dm->EPMRTp->Name(), "Осмотр");
  EXPECT_TRUE(Dm->mtEhEPMRTpItm->IsEmpty());
  EXPECT_TRUE(Dm->IBqryEPMRTpOptVal->IsEmpty());
  EXPECT_TRUE(Dm->IBqryEPMRTpMdSpc->IsEmpty());
  Dm->StoreHeader("Копия", 3, QDate(2024, 2, 1), QVariant(), false, Checked({1, 2}));
  ASSERT_TRUE(Dm->Save()) << Said();
  const int id = Dm->EPMRTp->Id();
  EXPECT_EQ(Dm->mtEhEPMRTpItm->RecordCount(), 7);
  // Puts level, sort text and name into one string and leaves the keys out, since those must
  // differ between copy and source. The rows come in the order of the tree procedure, so equal
  // lists mean equal shape and order.
  const QString tree = QStringLiteral(
      "SELECT I.EPMRTPITM_LEV || ':' || I.EPMRTPITM_N_REC_JOIN || ':' || I.EPMRTPITM_NAME FROM GET_EPMRTPITM_TREE(%1) T "
      "INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = T.EPMRTPITM_ID_OUT)");
  EXPECT_EQ(Rows(tree.arg(id)), Rows(tree.arg(1)));
  // The source's item keys go up to 512, so a copied item at or below that would have kept an old
  // key.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = %1 AND EPMRTPITM_ID <= 512").arg(id)),
            QStringList("0"));
  // Follows the copied value to its variant and on to the variant's template. The last column must
  // be the copy's key; it would be 1 if the value still pointed to variant 100 of the source.
  EXPECT_EQ(Rows(QStringLiteral("SELECT V.EPMRTPIV_NAME, O.EPMRTPOV_NAME, O.EPMRTP_ID FROM EPMRTPITMVAL V INNER JOIN EPMRTPITM I "
                                "ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) INNER JOIN EPMRTPOPTVAL O ON (O.EPMRTPOV_ID = "
                                "V.EPMRTPOV_ID) WHERE I.EPMRTP_ID = %1").arg(id)),
            QStringList(QStringLiteral("Да,А,%1").arg(id)));
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(EPMRTPFXFLD_ID) FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1").arg(id)),
            QStringList("1,2"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM MEDSPECEPMRTP WHERE EPMRTP_ID = %1").arg(id)), QStringList("0"));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = 1"), QStringList("7"));  // the source stays
}

TEST_F(DMEPMRTpEdtTest, MovesAndOrdersItems) {
  ASSERT_TRUE(Dm->Open(1, 1));
  // Two roots under 500, whose children go up to 2 (and to 4 after one more): 5 and 6, in selection order.
  ExecCommitted({"UPDATE EPMRTPITM SET EPMRTPITM_N_REC = 4 WHERE EPMRTPITM_ID = 502", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(502)"});
  // The last argument is the level of the target, and a moved item gets one more: 0 gives level 1
  // here, -1 with a null target gives level 0 further down. The changed number 4 was written after
  // Open, so the next free number has to come from the database. The sort text is the parent's
  // text, a dot and the number padded to five digits: 00001 and 5 give 00001.00005.
  ASSERT_TRUE(Dm->MoveItems({512, 510}, 500, 0)) << Said();
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_N_REC_JOIN FROM EPMRTPITM WHERE EPMRTPITM_ID "
                 "IN (512, 510) ORDER BY EPMRTPITM_N_REC"),
            QStringList({"512,1,5,00001.00005", "510,1,6,00001.00006"}));
  // Under itself or its own descendant: refused, nothing moved.
  const struct {
    int Item;
    int Target;
    const char* Error;
  } refused[] = {{501, 501, "Запись не может ссылаться на себя!"},
                 {500, 503, "Запись не может быть перемещена в подчиненную ей запись!"}};
  // 503 lies below 500, so the second move would close the tree into a ring cut off from its
  // roots.
  for (const auto& r : refused) {
    Boxes.Clear();
    EXPECT_FALSE(Dm->MoveItems({r.Item}, r.Target, 1));
    // These refusals arrive as error messages, not as boxes. value(0) gives an empty text when
    // there is none, so the check fails instead of reading outside the list.
    EXPECT_TRUE(Errors.Messages.value(0).contains(QString::fromUtf8(r.Error))) << Said();
    // Emptied so that value(0) in the next round belongs to that round.
    Errors.Messages.clear();
  }
  EXPECT_EQ(Rows("SELECT COALESCE(EPMRTPITM_ID_PAR, 0) FROM EPMRTPITM WHERE EPMRTPITM_ID = 500"), QStringList("0"));
  Boxes.Clear();
  // An empty selection is told by a box, unlike the two refusals above.
  EXPECT_FALSE(Dm->MoveItems({}, VarNull(), -1));
  EXPECT_TRUE(Boxes.Last().startsWith("Не выбраны записи для перемещения!"));
  // 501 with its child to the root: the child's level and sort text follow.
  ASSERT_TRUE(Dm->MoveItems({501}, VarNull(), -1));
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC_JOIN FROM EPMRTPITM WHERE EPMRTPITM_ID IN (501, 503) "
                 "ORDER BY 1"),
            QStringList({"501,0,00006", "503,1,00006.00001"}));
  // Ordering the roots 500 (1), 511 (5), 501 (6) into 501, 500, 511 gives 1, 2, 3.
  auto siblings = Dm->GetSiblings(511);
  ASSERT_EQ(siblings.size(), 3u);
  EXPECT_EQ(siblings[1].Name, "Б5");
  std::vector<TDtMdEPMRTpEdt::TSibling> order = {siblings[2], siblings[0], siblings[1]};
  // The new number is the place in the list, which closes the gaps in 1, 5, 6.
  ASSERT_TRUE(Dm->Renumber(order));
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_N_REC, EPMRTPITM_N_REC_JOIN FROM EPMRTPITM WHERE EPMRTPITM_ID_PAR IS NULL "
                 "ORDER BY EPMRTPITM_N_REC"),
            QStringList({"501,1,00001", "500,2,00002", "511,3,00003"}));
  // 503 was not in the list, yet its sort text has to follow its parent from 00006 to 00001.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_N_REC_JOIN FROM EPMRTPITM WHERE EPMRTPITM_ID = 503"), QStringList("00001.00001"));
}

TEST_F(DMEPMRTpEdtTest, DeletesATemplateUnlessRecordsUseIt) {
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID) VALUES (1, 1, 40)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID) VALUES (2, 1, 12)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID) VALUES (3, 1, 40)"});
  // Records 1 and 3 belong to the same patient 40, who is named once, and 12 comes before 40
  // though it was inserted later: the list has no duplicates and is sorted. The refusal leaves all
  // 7 items in place.
  EXPECT_FALSE(Dm->DeleteTemplate(1));
  EXPECT_EQ(Boxes.Last(), "Текущий шаблон используется в ЭПМЗ для пациентов: 12, 40");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = 1"), QStringList("7"));
  ExecCommitted({"DELETE FROM EPMR"});
  ASSERT_TRUE(Dm->DeleteTemplate(1)) << Said();
  // Counts cannot be negative, so a sum of 0 means each of the six tables is empty. RDB$DATABASE
  // holds one row and serves to return a single result.
  EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM EPMRTP) + (SELECT COUNT(*) FROM EPMRTPITM) + (SELECT COUNT(*) FROM EPMRTPITMVAL) "
                 "+ (SELECT COUNT(*) FROM EPMRTPOPTVAL) + (SELECT COUNT(*) FROM EPMRTPFIXFIELD) + (SELECT COUNT(*) FROM "
                 "MEDSPECEPMRTP) FROM RDB$DATABASE"),
            QStringList("0"));
}

// An item with a child stays; one with record values goes with them only
// when the user agrees.
TEST_F(DMEPMRTpEdtTest, ItemDeleteRefusesParentsAndAsksForRecordValues) {
  // Two records hold values of item 502, the one of patient 40 inserted first, so the expected
  // list below also shows the sorting by patient.
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID) VALUES (21, 1, 40)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID) VALUES (22, 1, 12)",
                 "INSERT INTO EPMRINDVAL (EPMRTPITM_ID, EPMR_ID) VALUES (502, 21)",
                 "INSERT INTO EPMRINDVAL (EPMRTPITM_ID, EPMR_ID) VALUES (502, 22)",
                 "INSERT INTO EPMRINDVALSET (EPMRTPITM_ID, EPMRTPIV_ID, EPMR_ID) VALUES (502, 700, 22)"});
  TEPMCPrm prm{};
  prm.EPMRPrmId = 500;
  // Item 500 has children, so it is refused outright and the user is not asked anything; no answer
  // is queued for it.
  EXPECT_FALSE(DeleteEPMRTpItm(&prm, DtMdObj()));
  EXPECT_TRUE(Boxes.Last().endsWith("Для удаляемой записи существуют подчиненные записи! Сначала удалите подчиненные записи."))
      << Said();
  prm.EPMRPrmId = 502;
  // The answer has to be queued beforehand, because the box is shown and answered inside the call.
  Boxes.QueueAnswer(false);
  EXPECT_FALSE(DeleteEPMRTpItm(&prm, DtMdObj()));
  const QString list = "Пациент: 12, ЭПМЗ: 22\rПациент: 40, ЭПМЗ: 21";
  // Guards the index below. The question is the last box but one, since another box follows once
  // the user declines.
  ASSERT_GE(Boxes.Texts().size(), 2);
  EXPECT_EQ(Boxes.Texts()[Boxes.Texts().size() - 2], "Для удаляемой записи существуют данные в ЭПМЗ:\r(" + list + ")!\rВсе равно удалить?");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRINDVAL"), QStringList("2"));
  // With consent the record values in both tables go together with the item, as the sum of three
  // counts shows; left behind, they would point to an item that no longer exists.
  Boxes.QueueAnswer(true);
  ASSERT_TRUE(DeleteEPMRTpItm(&prm, DtMdObj())) << Said();
  EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM EPMRINDVAL) + (SELECT COUNT(*) FROM EPMRINDVALSET) + (SELECT COUNT(*) FROM "
                 "EPMRTPITM WHERE EPMRTPITM_ID = 502) FROM RDB$DATABASE"),
            QStringList("0"));
}

// Copying variant А's values of item 501 to Б keeps the tree under one
// reserved block of keys; the generator only moves forward.
TEST_F(DMEPMRTpEdtTest, VariantCopyKeepsTheTreeUnderOneKeyBlock) {
  // Value 705 hangs under 700, which leaves a gap in the keys, and the generators start at known
  // numbers, so the new keys can be worked out exactly.
  ExecCommitted({"INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
                 "EPMRTPOV_ID) VALUES (705, 501, 700, 1, 'Сильно', 100)",
                 "INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT, EPMRTPOV_ID) VALUES (1, 501, 'Норма', 100)",
                 "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Рост', 0)",
                 "SET GENERATOR GEN_EPMRTPIV_ID TO 5000", "SET GENERATOR GEN_EPMRTPIVT_ID TO 10"});
  TDtMdEPMRTpItmVal dm(nullptr, DtMdObj());
  const struct {
    int Src, Dst;
    const char* Box;
  } refused[] = {{100, 100, "Источник копирования равен приемнику!"}, {100, -1, "Не выбран вариант значения для приемника"}};
  // A copy onto itself and a copy without a target both stop with a box before anything is
  // written.
  for (const auto& r : refused) {
    EXPECT_FALSE(dm.CopyVariant(1, 501, r.Src, r.Dst));
    EXPECT_EQ(Boxes.Last(), QString::fromUtf8(r.Box));
  }
  ASSERT_TRUE(dm.CopyVariant(1, 501, 100, 101)) << Said();
  // The lowest source key takes the next generator number and the rest keep their distance from
  // it: 700 becomes 5001, so 705 becomes 5001 + 5 = 5006. The same shift applied to the parent key
  // 700 gives 5001, which keeps the child under its copied parent.
  EXPECT_EQ(Rows("SELECT V.EPMRTPIV_ID, COALESCE(V.EPMRTPIV_ID_PAR, 0), V.EPMRTPIV_LEV, V.EPMRTPIV_NAME FROM EPMRTPITMVAL V "
                 "WHERE V.EPMRTPOV_ID = 101 ORDER BY 1"),
            QStringList({"5001,0,0,Да", "5006,5001,1,Сильно"}));
  // GEN_ID with a step of 0 reads the generator without moving it. It stands on 5006, the last key
  // used, so the next insert cannot collide with the copied block.
  EXPECT_EQ(Rows("SELECT GEN_ID(GEN_EPMRTPIV_ID, 0) FROM RDB$DATABASE"), QStringList("5006"));
  // The default texts have their own generator: it stood at 10, and one row takes 11.
  EXPECT_EQ(Rows("SELECT EPMRTPIVT_ID, EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE EPMRTPOV_ID = 101"), QStringList("11,Норма"));
  // The source stays; a template without variants has nothing to copy to.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRTPITMVAL WHERE EPMRTPOV_ID = 100"), QStringList("2"));
  ExecCommitted({"INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (2, 'Пусто')"});
  // Template 2 has no variants at all, and this is reported even though a target, 101, is given.
  EXPECT_FALSE(dm.CopyVariant(2, 501, -1, 101));
  EXPECT_EQ(Boxes.Last(), "Варианты значения для копирования отсутствуют!");
  // Only a text indicator item takes values.
  TEPMRTpItm itm(DtMdObj());
  itm.SetId(501);
  // The item is loaded first because the check judges the object's own fields and gets no key to
  // look up.
  ASSERT_TRUE(itm.Load());
  EXPECT_FALSE(TDtMdEPMRTpItmVal::CheckValueItem(itm));  // no indicator
  EXPECT_EQ(Boxes.Last(), "Значение вводится только для показателя! (тип 'Текст' или 'Число + Текст')!");
}
