// The registry data module on the registry fixture: periods, items and sums,
// row groups and accounts, the writes and the item date check.
#include "AppType.h"
#include "CallersWrite.h"
#include "DMReestr.h"
#include "DMObj.h"
#include "ErrorCatcher.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "RegistryHostFixture.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The rows of a dataset as "field=value" texts of the named fields.
QStringList Rows(TDataSet* ds, const QStringList& fields) {
  // The walk moves the dataset's own cursor, so on the period or item list the dependent datasets
  // follow it. AsString gives the value itself, for example 0 for a flag whose DisplayText is
  // empty.
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const QString& f : fields) cells << ds->FieldByName(f)->AsString();
    rows << cells.join(QStringLiteral("; "));
  }
  // The cursor ends on the first row, not where it was before: after the items of March are
  // listed, the sums on show are those of item 11.
  ds->First();
  return rows;
}
// The same in sorted order (groups that tie in the window's order).
QStringList Sorted(QStringList rows) {
  // Sorts its own copy, so the expected list can be passed through it as well.
  rows.sort();
  return rows;
}

}  // namespace

// Gives each test the registry module with its queries prepared and the periods of institution 1
// open. Periods, items and sums follow one another as a cursor moves, while groups and accounts
// must be opened explicitly for an item and a contract kind. The module is closed and destroyed
// before the base TearDown, since its queries work on the base fixture's connection.
class DMReestrTest : public RegistryHostTest {
protected:
  void SetUp() override {
    RegistryHostTest::SetUp();
    Boxes = std::make_unique<MsgRecorder>();  // no box may wait for an answer
    Dm = std::make_unique<TDtMdReestr>(nullptr, DtMdObj());
    Dm->PrepareQueries();
    ASSERT_TRUE(Dm->OpenOssidHd(cLpuId)) << Dm->LastError().toStdString();
  }
  void TearDown() override {
    Dm->CloseAll();
    Dm->UnprepareQueries();
    Dm.reset();
    Boxes.reset();
    RegistryHostTest::TearDown();
  }
  // Finds only items of the current period, so a test that has moved the period cursor must return
  // it to March first. A failed ASSERT leaves just this helper; the test itself goes on. The same
  // holds for the two helpers below.
  void GoToItem(int itemId) { ASSERT_TRUE(Dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), itemId)); }
  // Groups are built from rows that are in no account yet. A Null kind asks for rows without a
  // contract, a number for rows whose contract is of that kind.
  void OpenGroups(int itemId, const QVariant& kind) {
    QString err;
    ASSERT_TRUE(Dm->OpenOssidItm(itemId, kind, err)) << err.toStdString();
  }
  // Null selects the accounts without a contract kind, which is 500 in item 10; kind 2 selects
  // 501.
  void OpenAccounts(int itemId, const QVariant& kind) {
    QString err;
    ASSERT_TRUE(Dm->OpenOssidAcc(itemId, kind, err)) << err.toStdString();
  }
  // The bookmark of the first group whose field reads so.
  static TBookmark Group(TDataSet* groups, const QString& text, const char* field = "C_INSC_DESCR") {
    // The first match wins and stays the current row. Insurer 7 names three groups of item 10, so
    // a test picks one of them by its sum, passing OSSIDI_SM as the field.
    for (groups->First(); !groups->Eof(); groups->Next())
      if (groups->FieldByName(QLatin1String(field))->AsString() == text) return groups->GetBookmark();
    // ADD_FAILURE does not stop the test, so a bookmark still has to be returned.
    ADD_FAILURE() << "no group " << text.toStdString();
    return groups->GetBookmark();
  }
  // One "account:sum" pair per closed row of item 10, with 0 for a row in no account. The order
  // does not depend on the account, so the text before and after a move can be compared directly.
  // Rows without a course come first, because Firebird sorts NULL lowest.
  QString Accounts() const {
    return Value("SELECT LIST(COALESCE(OSSIDACC_ID, 0) || ':' || USL_SM, ' ') FROM (SELECT OSSIDACC_ID, USL_SM FROM "
                 "REESTR WHERE OSSIDHDITM_ID = 10 AND PRSSL_CLOSED = 1 ORDER BY PRSCS_CD, PRSSL_ID, USL_SM, INSC_CD)")
        .toString();
  }
  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<TDtMdReestr> Dm;
};

TEST_F(DMReestrTest, PeriodsItemsAndSumsByAccountAndContractKind) {
  // The period sum comes from the item records, not from the rows: 1000 + 400 + 5 = 1405 for
  // March. The 5 belongs to sub-item 12, which counts here although the item list leaves it out.
  EXPECT_EQ(Rows(Dm->IBqryOssidHd(), {"C_OSSIDHD_ID", "OSSIDHD_SM"}),
            (QStringList{"2024.02; 200", "2024.03; 1405"}));
  EXPECT_EQ(Dm->IBqryOssidHd()->RecNo(), 1);  // Rows went back to the first
  // Listing the periods left February current; the items checked next are those of March.
  Dm->IBqryOssidHd()->Last();
  // The sub-item is not listed; the item without payment kind comes first.
  EXPECT_EQ(Rows(Dm->IBqryOssidHdItm(), {"OSSIDHDITM_ID", "C_CALCTP_DESCR"}),
            (QStringList{"11; Услуги по договору", "10; 1, ОМС"}));
  // Item 11 is current after the listing above, so its four contract rows of 100 each appear, one
  // line per contract kind.
  EXPECT_EQ(Rows(Dm->IBqryTpPaySm(), {"C_CNTRCTTP_NAME", "C_OSSIDACCTP_NAME", "TPP_SM"}),
            (QStringList{"С юридическим лицом; Первичный; 100", "Со страховой компанией; Первичный; 100",
                         "С физическим лицом; Первичный; 100", "С ЛПУ; Первичный; 100"}));
  // From here the sums are 100 + 40 + 51 + 70 = 261 without a contract and 50 for contract kind 2.
  GoToItem(cItmOms);
  // The open case's row is in no sum.
  EXPECT_EQ(Rows(Dm->IBqryTpPaySm(), {"CNTRCTTP_ID", "C_CNTRCTTP_NAME", "TPP_SM"}),
            (QStringList{"; ; 261", "2; Со страховой компанией; 50"}));
  EXPECT_EQ(Dm->IBqryTpPaySm()->FieldByName(QStringLiteral("TPP_SM"))->DisplayText(), QStringLiteral("261.00"));
  // A flag of 0 is shown as an empty cell.
  EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldByName(QStringLiteral("OSSIDHDITM_CLOSED"))->DisplayText(), QString());
}

TEST_F(DMReestrTest, GroupsOfUnassignedRowsNameTheirInsurerOrCounterparty) {
  OpenGroups(cItmOms, VarNull());
  // The two rows of case 200 share one group with the sum 2 * 25.5 = 51. The course gives two
  // groups, 100 and 40, because its rows differ in insurer. The oncology record alone separates
  // the group of 70 from that of 100.
  EXPECT_EQ(Sorted(Rows(Dm->IBqryOssidItm(), {"C_INSC_DESCR", "C_RGN_DESCR", "C_PRGTP_NAME", "PRSSLONC_EXISTS", "OSSIDI_SM"})),
            Sorted(QStringList{"72001, СМО Альфа; Тюменская обл; ; 0; 100", "Без полиса; Тюменская обл; ; 0; 40",
                         "72001, СМО Альфа; Тюменская обл; Медицинская помощь оказана в рамках базовой программы "
                         "ОМС; 0; 51",
                         "72001, СМО Альфа; Тюменская обл; ; 1; 70"}));
  // Rows left the cursor on the first group, so this also checks that the group without an insurer
  // leads the list.
  EXPECT_EQ(Dm->IBqryOssidItm()->FieldByName(QStringLiteral("C_INSC_DESCR"))->AsString(), QStringLiteral("Без полиса"));
  EXPECT_EQ(Dm->IBqryOssidItm()->FieldByName(QStringLiteral("PRSSLONC_EXISTS"))->DisplayText(), QString());
  EXPECT_EQ(Dm->IBqryOssidItm()->FieldByName(QStringLiteral("C_CNTRCT_HEADER"))->AsString(), QString());
  // The contract row is in an account; rows with a contract never show for Null.
  OpenGroups(cItmOms, 2);
  EXPECT_TRUE(Dm->IBqryOssidItm()->IsEmpty());
  // Every row of item 11 has a contract, so none of them qualifies for Null.
  OpenGroups(cItmCntrct, VarNull());
  EXPECT_TRUE(Dm->IBqryOssidItm()->IsEmpty());

  // Each kind takes its counterparty from another table: employer, insurer, person, institution.
  const std::pair<int, const char*> counterparties[] = {{1, "001, ООО Ромашка"},
                                                        {2, "72001, СМО Альфа"},
                                                        {3, "Петров Иван Сергеевич, М, 01.02.1970"},
                                                        {4, "720002, Больница №2"}};
  for (const auto& [kind, text] : counterparties) {
    OpenGroups(cItmCntrct, kind);
    // The contract number follows from the kind: kind 1 has contract 30, which is 29 + 1, and kind
    // 4 has contract 33.
    EXPECT_EQ(Rows(Dm->IBqryOssidItm(), {"C_INSC_DESCR", "C_CNTRCT_HEADER"}),
              QStringList{QStringLiteral("%1; №Д-%2 (01.01.2024 - 31.12.2024)").arg(QString::fromUtf8(text)).arg(29 + kind)})
        << kind;
  }
}

TEST_F(DMReestrTest, AccountsOfAContractKindWithTheirGroups) {
  OpenAccounts(cItmOms, VarNull());
  // The format names are looked up from the stored numbers. Account 500 has 0 and 0; account 501,
  // checked below, has 1 and -1, and its output format reads as empty.
  EXPECT_EQ(Rows(Dm->IBqryOssidAcc(), {"OSSIDACC_ID", "C_OSSIDACC_FMTINP_NAME", "C_OSSIDACC_FMTOUT_NAME", "OSSIDHD_ID"}),
            QStringList{"500; МСК; Д.1 ОМС; 202403"});
  // No registry row points at account 500 yet, although it already has invoice items.
  EXPECT_TRUE(Dm->IBqryOssidItmAcc()->IsEmpty());
  OpenAccounts(cItmOms, 2);
  EXPECT_EQ(Rows(Dm->IBqryOssidAcc(), {"OSSIDACC_ID", "C_OSSIDACC_FMTINP_NAME", "C_OSSIDACC_FMTOUT_NAME", "TPP_NAME"}),
            QStringList{"501; Регион; ; ОМС"});
  EXPECT_EQ(Rows(Dm->IBqryOssidItmAcc(), {"OSSIDHD_ID", "C_INSC_DESCR", "C_CNTRCT_HEADER", "OSSIDI_SM"}),
            QStringList{"202403; 72001, СМО Альфа; №Д-31 (01.01.2024 - 31.12.2024); 50"});
  // The text of the last statement shows that the kind is part of the query's own condition, not a
  // filter applied afterwards.
  EXPECT_TRUE(Dm->LastSql().contains(QStringLiteral("(OssidAcc.CNTRCTTP_ID = 2)")));
}

TEST_F(DMReestrTest, ItemFlagsAreSetAndCleared) {
  GoToItem(cItmOms);
  // Edit selects the setter to call, and Column must name the field which that setter writes.
  struct TCase {
    bool Edit;
    bool Closed;
    const char* Column;
  };
  // Each flag is set and then cleared, so both directions start from the opposite value.
  for (const TCase& c : {TCase{true, true, "OSSIDHDITM_EDIT_CLOSED"}, TCase{true, false, "OSSIDHDITM_EDIT_CLOSED"},
                         TCase{false, true, "OSSIDHDITM_CLOSED"}, TCase{false, false, "OSSIDHDITM_CLOSED"}}) {
    ASSERT_TRUE(c.Edit ? Dm->SetOssidHdItmEditClosed(cItmOms, c.Closed) : Dm->SetOssidHdItmClosed(cItmOms, c.Closed));
    EXPECT_EQ(Value(QStringLiteral("SELECT %1 FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 10").arg(c.Column)).toInt(),
              c.Closed ? 1 : 0)
        << c.Column;
    // The items are read again, on the same item.
    EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldByName(QStringLiteral("OSSIDHDITM_ID"))->AsInteger(), int(cItmOms));
    EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldByName(QLatin1String(c.Column))->AsInteger(), c.Closed ? 1 : 0);
  }
  // A setter ends its own write transaction; one left open would keep the changes uncommitted.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

TEST_F(DMReestrTest, DeletingRowsEmptiesThePeriodAndDeletingThePeriodFreesItsRecords) {
  // Deletes only the REESTR rows of the period. Its three item records, sub-item included, remain,
  // and February keeps its single row.
  ASSERT_TRUE(Dm->DeleteOssidRows(cHdMar));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHD_ID = 202403").toInt(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHD_ID = 202402").toInt(), 1);
  // The sums are read again after the deletion and come from the rows, so nothing is left to add
  // up.
  EXPECT_TRUE(Dm->IBqryTpPaySm()->IsEmpty());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDHDITM WHERE OSSIDHD_ID = 202403").toInt(), 3);

  // The period was emptied above; a default row in item 10 gives the period deletion a registry
  // row to remove.
  AddRows({TRow{}});
  ASSERT_TRUE(Dm->DeleteOssidHd(cHdMar));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHD_ID = 202403").toInt(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDHDITM WHERE OSSIDHD_ID = 202403").toInt(), 0);
  // The visit service, case and course of the period are free; those of February keep their item.
  for (const char* sql : {"SELECT LIST(COALESCE(OSSIDHDITM_ID, 0), ',') FROM (SELECT OSSIDHDITM_ID FROM VISITUSL ORDER BY VISUSL_ID)",
                          "SELECT LIST(COALESCE(OSSIDHDITM_ID, 0), ',') FROM (SELECT OSSIDHDITM_ID FROM PERSSLUCH ORDER BY PRSSL_ID)",
                          "SELECT LIST(COALESCE(OSSIDHDITM_ID, 0), ',') FROM (SELECT OSSIDHDITM_ID FROM PERSCURS ORDER BY PRSCS_CD)"})
    EXPECT_EQ(Value(QString::fromUtf8(sql)).toString(), QStringLiteral("0,9")) << sql;
  // With March gone the module moves to February, and the item list follows it to item 9.
  EXPECT_EQ(Rows(Dm->IBqryOssidHd(), {"OSSIDHD_ID"}), QStringList{"202402"});
  EXPECT_EQ(Rows(Dm->IBqryOssidHdItm(), {"OSSIDHDITM_ID"}), QStringList{"9"});
}

TEST_F(DMReestrTest, AttachingMovesWholeCoursesAndDetachingBringsThemBack) {
  GoToItem(cItmOms);
  OpenGroups(cItmOms, VarNull());
  OpenAccounts(cItmOms, VarNull());
  // Taken before the first move, to prove later that detaching restores each row exactly.
  const QString before = Accounts();
  // The insurer's group takes the uninsured row of the same course along.
  ASSERT_TRUE(Dm->SetOssidRowsAccSel({Group(Dm->IBqryOssidItm(), "100", "OSSIDI_SM")}, Dm->IBqryOssidItm(), cAccFree));
  // Only one group was selected, yet both rows of course 100 are now in account 500. The rows
  // without that course keep their place: 50 in account 501, 70 and twice 25.5 in none.
  EXPECT_EQ(Accounts(), QStringLiteral("501:50.00 0:70.00 0:25.50 0:25.50 500:40.00 500:100.00"));
  EXPECT_EQ(Sorted(Rows(Dm->IBqryOssidItm(), {"C_INSC_DESCR", "OSSIDI_SM"})),
            (QStringList{"72001, СМО Альфа; 51", "72001, СМО Альфа; 70"}));
  // The stored account sum is recalculated from the rows' sums: 100 + 40 = 140. Account 501 is not
  // touched by the move.
  EXPECT_EQ(Value("SELECT OSSIDACC_SM FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").toString(), QStringLiteral("140"));
  EXPECT_EQ(Value("SELECT OSSIDACC_SM FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 501").toString(), QStringLiteral("50"));
  // Both lists on the account side are read again without the test reopening them.
  EXPECT_EQ(Rows(Dm->IBqryOssidAcc(), {"OSSIDACC_ID", "OSSIDACC_SM"}), QStringList{"500; 140"});
  EXPECT_EQ(Rows(Dm->IBqryOssidItmAcc(), {"C_INSC_DESCR", "OSSIDI_SM"}),
            (QStringList{"Без полиса; 40", "72001, СМО Альфа; 100"}));

  // Detaching the uninsured group detaches the whole course.
  ASSERT_TRUE(Dm->SetOssidRowsAccSel({Group(Dm->IBqryOssidItmAcc(), "Без полиса")}, Dm->IBqryOssidItmAcc(), VarNull()));
  EXPECT_EQ(Accounts(), before);
  // All four groups are back, not only the one that was selected for detaching.
  EXPECT_EQ(Dm->IBqryOssidItm()->RecordCount(), 4);
  EXPECT_TRUE(Dm->IBqryOssidItmAcc()->IsEmpty());
  // An account left without rows gets NULL as its sum, not 0.
  EXPECT_TRUE(Value("SELECT OSSIDACC_SM FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").isNull());

  // Two groups at once: the course group takes the insurer's row along again.
  ASSERT_TRUE(Dm->SetOssidRowsAccSel({Group(Dm->IBqryOssidItm(), "Без полиса"), Group(Dm->IBqryOssidItm(), "70", "OSSIDI_SM")},
                                     Dm->IBqryOssidItm(), cAccFree));
  // Selected were the groups of 40 and 70. The course brings its row of 100 along, so only the
  // case group of 2 * 25.5 stays unassigned.
  EXPECT_EQ(Rows(Dm->IBqryOssidItm(), {"OSSIDI_SM"}), QStringList{"51"});
}

TEST_F(DMReestrTest, AFailedAttachmentKeepsNothingOfTheSelection) {
  // The case's rows refuse an account; the course group before them has moved by then.
  ExecCommitted({"CREATE EXCEPTION E_TEST_REESTR 'Отказ записи реестра'",
                 "CREATE TRIGGER REESTR_TEST_BU FOR REESTR BEFORE UPDATE AS BEGIN IF ((NEW.PRSSL_ID IS NOT NULL) AND "
                 "(NEW.OSSIDACC_ID IS NOT NULL)) THEN EXCEPTION E_TEST_REESTR; END"});
  // The trigger above lets rows without a case pass, so the order of the selection decides how
  // much was written before the refusal.
  GoToItem(cItmOms);
  OpenGroups(cItmOms, VarNull());
  const QString before = Accounts();
  ErrorCatcher errors;
  const TBookmark course = Group(Dm->IBqryOssidItm(), "Без полиса");
  // Both bookmarks are taken before the call, since finding one moves the cursor. The case group
  // is found by its sum because its insurer text is not unique.
  const TBookmark caseGroup = Group(Dm->IBqryOssidItm(), "51", "OSSIDI_SM");
  EXPECT_FALSE(Dm->SetOssidRowsAccSel({course, caseGroup}, Dm->IBqryOssidItm(), cAccFree));
  // ASSERT, because first() below needs a message to exist.
  ASSERT_EQ(errors.Messages.size(), 1);
  EXPECT_TRUE(errors.Messages.first().contains(QStringLiteral("Отказ записи реестра"))) << errors.Messages.first().toStdString();
  // The whole selection is one unit: the course rows moved before the refusal are rolled back with
  // the rest.
  EXPECT_EQ(Accounts(), before);
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

TEST_F(DMReestrTest, DeletingAnAccountReturnsItsRowsAndTakesItsInvoiceItems) {
  GoToItem(cItmOms);
  // Gives account 500 two rows of its own and account 501 an invoice item, so the test can tell a
  // deletion limited to one account from one that reaches too far.
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100",
                 "INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC) VALUES (501, 1)"});
  OpenAccounts(cItmOms, 2);
  ASSERT_TRUE(Dm->DeleteOssidAcc(cAccCntrct));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 501").toInt(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 501").toInt(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500").toInt(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 500").toInt(), 2);
  // Account 501 was the only one of kind 2, so the list opened above is now empty.
  EXPECT_TRUE(Dm->IBqryOssidAcc()->IsEmpty());
  OpenGroups(cItmOms, 2);
  // The freed row keeps its contract and therefore returns among the unassigned groups of kind 2.
  EXPECT_EQ(Rows(Dm->IBqryOssidItm(), {"C_INSC_DESCR", "OSSIDI_SM"}), QStringList{"72001, СМО Альфа; 50"});

  // A refused deletion rolls back the freed rows and says why.
  ExecCommitted({"CREATE EXCEPTION E_TEST_ACC 'Счет нельзя удалить'",
                 "CREATE TRIGGER OSSIDACCOUNT_TEST_BD FOR OSSIDACCOUNT BEFORE DELETE AS BEGIN EXCEPTION E_TEST_ACC; END"});
  // A recorder of its own, so the count below covers only the boxes of the refused deletion.
  MsgRecorder boxes;
  EXPECT_FALSE(Dm->DeleteOssidAcc(cAccFree));
  // The trigger refuses the account record itself, so the two rows and two invoice items must
  // still be tied to 500 afterwards.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID = 500").toInt(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 500").toInt(), 2);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("Счет нельзя удалить"))) << boxes.Last().toStdString();
  // Refused inside the caller's transaction: his earlier writes stay, the end is his.
  EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] { EXPECT_FALSE(Dm->DeleteOssidAcc(cAccFree)); }));
}

TEST_F(DMReestrTest, RequisitesAreCopiedAndPastedIntoAnotherAccount) {
  EXPECT_TRUE(Dm->IsBufEmpty());
  OpenAccounts(cItmOms, 2);
  // Copies from the current account, and 501 is the only one in the open list.
  Dm->CopyOssidAccCust();
  EXPECT_FALSE(Dm->IsBufEmpty());
  // The target is given by its number and need not be in the open list. A successful paste also
  // empties the buffer, so a further paste needs a new copy.
  ASSERT_TRUE(Dm->UpdOssidAccCust(cAccFree));
  EXPECT_TRUE(Dm->IsBufEmpty());
  // COALESCE is needed because joining a NULL would make the whole text NULL. It also shows that
  // the missing bank arrives as NULL, and the name shows that quotes survive the write.
  EXPECT_EQ(Value("SELECT OSSIDACC_CUST_NAME || '|' || OSSIDACC_CUST_ADDR || '|' || COALESCE(OSSIDACC_CUST_BANK, "
                  "'null') || '|' || OSSIDACC_NOTES FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500")
                .toString(),
            QStringLiteral("СМО 'Альфа'|г. Тюмень|null|Счет по договору"));
}

TEST_F(DMReestrTest, PeriodAccountsSumQuantitiesAndPricesAndRangeListsBindTheRegion) {
  // The two course rows go straight into account 500 by SQL, so the sum stored with the account
  // stays unset and cannot be the source of the figures below.
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  TIBQuery* q = Dm->GetOssidHdAccQry(cHdMar);
  ASSERT_NE(q, nullptr);
  // Quantity times price (1 * 90 a row) and the course price (none: 0), not
  // the rows' sums (140 and 50).
  EXPECT_EQ(Rows(q, {"OSSIDACC_ID", "OSSIDACC_NMB", "OSSIDACC_SM", "TPP_NAME"}),
            (QStringList{"501; 16; 90; ОМС", "500; 15; 180; ОМС"}));
  // The query comes from the module and is asked for again below, so the test only closes it.
  q->Close();
  // A payment coefficient of 0.5 and a kopeck moved by the rounding change
  // the rows' sums, not the account's; a course price adds to it.
  ExecCommitted({"UPDATE REESTR SET USL_SM = 45.01, PRSCS_PRICE = 10 WHERE OSSIDACC_ID = 501"});
  q = Dm->GetOssidHdAccQry(cHdMar);
  ASSERT_NE(q, nullptr);
  // Account 501 has one row: 1 * 90 plus the course price of 10 gives 100, whatever USL_SM says.
  // Account 500 stays at 2 * 90 = 180.
  EXPECT_EQ(Rows(q, {"OSSIDACC_ID", "OSSIDACC_SM"}), (QStringList{"501; 100", "500; 180"}));
  q->Close();

  // The list is filled through a query supplied by the caller, which must already have its
  // database and transaction.
  TIBQuery list(nullptr);
  list.SetDatabase(Db());
  list.SetTransaction(DtMdObj()->IBTrRead());
  TStringList items(true);
  // An empty region means no restriction by region.
  ASSERT_TRUE(Dm->FillOssidAccLst(items, &list, cHdMar, cHdFeb, QString()));
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Strings(0), QStringLiteral("2024.03, № 15 от 05.04.2024. ВидСчета: Первичный, ВидОпл: 1"));
  // Each line carries an object with the account number, so a caller need not parse the text.
  EXPECT_EQ(VarToIntDef(static_cast<TCdVar*>(items.Objects(1))->Value, 0), 501);
  // The count is 2 again, not 4: the list is cleared before it is filled. Account 501 is found
  // although its own record has no region; its registry row has region 72.
  ASSERT_TRUE(Dm->FillOssidAccLst(items, &list, cHdMar, cHdFeb, QStringLiteral("72")));
  EXPECT_EQ(items.Count(), 2);
  // Quotes in the region are plain data: the text is compared as a whole, equals no region and
  // yields an empty list. A lone quote, tried next, raises no SQL error either.
  ASSERT_TRUE(Dm->FillOssidAccLst(items, &list, cHdMar, cHdFeb, QStringLiteral("7' OR '1'='1")));
  EXPECT_EQ(items.Count(), 0);
  ASSERT_TRUE(Dm->FillOssidAccLst(items, &list, cHdMar, cHdFeb, QStringLiteral("'")));
  EXPECT_EQ(items.Count(), 0);
  EXPECT_TRUE(Boxes->Boxes().empty());
  // February has no accounts, so an empty list still counts as success.
  ASSERT_TRUE(Dm->FillOssidAccLst(items, &list, cHdFeb, cHdFeb, QString()));
  EXPECT_EQ(items.Count(), 0);
}

TEST_F(DMReestrTest, RegistrySumsRoundHalvesAwayFromZero) {
  // The second argument is the number of decimals. The negative cases separate rounding away from
  // zero from rounding up, which would turn -2.345 into -2.34. NULL stays NULL and reads as an
  // empty text.
  const std::pair<const char*, const char*> cases[] = {{"2.345, 2", "2.35"}, {"-2.345, 2", "-2.35"}, {"2.344, 2", "2.34"},
                                                       {"0.5, 0", "1"},      {"-0.5, 0", "-1"},     {"NULL, 2", ""}};
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(Value(QStringLiteral("SELECT DROUNDTFOMS(%1) FROM RDB$DATABASE").arg(QLatin1String(args))).toString(),
              QString::fromLatin1(expected))
        << args;
}

// ---- the item date check ----------------------------------------------------------------

namespace {

// One trial of the date check. Hd is the period as year and month, DayBeg and Kind go into the
// payment kind's TPP_DAY_BEG and MONTHTP_ID, and Beg and End are the dates entered for the item.
struct TDateCase {
  int Hd;
  int DayBeg;
  int Kind;
  const char* Beg;
  const char* End;
  const char* Error;  // empty: accepted
};

const char* const cOrder = "Значение конечной даты должно быть больше или равно начальной";
const char* const cRange = "Даты должны находится в диапазоне отчетного периода";

// Several bounds are tried from both sides, with the last date accepted and the first one refused.
// With begin day 1 and kind 0, an item of March 2024 may end as late as 30 April; in January 2024
// it may begin as early as 1 December 2023 but must end by 31 January. With kind 2 the end of the
// March item stops at 31 March.
const TDateCase cDateCases[] = {
    {202403, 1, 0, "10.03.2024", "09.03.2024", cOrder},
    {202401, 1, 0, "01.12.2023", "31.01.2024", ""},
    {202401, 1, 0, "30.11.2023", "31.01.2024", cRange},
    {202401, 1, 0, "01.01.2024", "01.02.2024", cRange},
    {202403, 25, 0, "25.03.2024", "31.05.2024", ""},
    {202403, 25, 0, "24.03.2024", "31.05.2024", cRange},
    {202403, 25, 0, "25.03.2024", "01.06.2024", cRange},
    {202403, 1, 0, "01.03.2024", "30.04.2024", ""},
    {202403, 1, 0, "01.03.2024", "01.05.2024", cRange},
    // Kind 1: the April period ends on 31 March; its bound is the last day of April.
    {202404, 1, 1, "01.03.2024", "30.04.2024", ""},
    {202404, 1, 1, "01.03.2024", "01.05.2024", cRange},
    {202403, 10, 1, "10.02.2024", "09.04.2024", ""},
    {202403, 10, 1, "10.02.2024", "10.04.2024", cRange},
    {202401, 10, 1, "01.12.2023", "09.01.2024", ""},
    {202401, 10, 1, "30.11.2023", "09.01.2024", cRange},
    {202403, 1, 2, "01.03.2024", "31.03.2024", ""},
    {202403, 1, 2, "01.03.2024", "01.04.2024", cRange},
};

}  // namespace

TEST_F(DMReestrTest, ItemDatesMustLieInTheWidenedReportingPeriod) {
  // Payment kind 5 is used by item 20 alone, so changing its begin day and month kind for each
  // case affects no other item.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_LEV) "
                 "VALUES (20, 202403, 1, 5, 0)",
                 "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (5, 'Проверка')"});
  for (const TDateCase& c : cDateCases) {
    ExecCommitted({QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHD_ID = %1 WHERE OSSIDHDITM_ID = 20").arg(c.Hd),
                   QStringLiteral("UPDATE TYPEPAY SET TPP_DAY_BEG = %1, MONTHTP_ID = %2 WHERE TPP_CD = 5")
                       .arg(c.DayBeg)
                       .arg(c.Kind)});
    // Opened anew for each case, after the update, so that the check does not work with the period
    // of the case before.
    ASSERT_TRUE(Dm->OpenOssidHdItmEdt(20));
    TDataSet* ds = Dm->IBqryOssidHdItmEdt();
    ds->Edit();
    ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_BEG"))->SetAsString(QLatin1String(c.Beg));
    ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->SetAsString(QLatin1String(c.End));
    // Created inside the loop, so the messages compared below are those of this case only.
    ErrorCatcher errors;
    const bool ok = Dm->CheckOssidHdItmDates();
    const QString context = QStringLiteral("%1 day %2 kind %3: %4 - %5").arg(c.Hd).arg(c.DayBeg).arg(c.Kind).arg(c.Beg, c.End);
    // An empty error text means that the dates must be accepted, and then no message may appear
    // either.
    EXPECT_EQ(ok, !*c.Error) << context.toStdString();
    EXPECT_EQ(errors.Messages, *c.Error ? QStringList{QString::fromUtf8(c.Error)} : QStringList()) << context.toStdString();
    // The check is called directly and the entered dates are dropped, so no case depends on what
    // another one stored.
    ds->Cancel();
  }
}

TEST_F(DMReestrTest, AnItemWithoutPaymentKindIsCheckedBySettingsAndBadDatesAreNotSaved) {
  // Item 11 has no payment kind to supply a begin day, so the period now runs from 25 March by the
  // settings.
  gGlbVar->GlbvDayBeg = 25;
  gGlbVar->GlbvMonthIndicBeg = 0;
  ASSERT_TRUE(Dm->OpenOssidHdItmEdt(cItmCntrct));
  TDataSet* ds = Dm->IBqryOssidHdItmEdt();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("C_CALCTP_DESCR"))->AsString(), QStringLiteral("Услуги по договору"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("C_OSSIDHD_ID"))->AsString(), QStringLiteral("2024.03"));
  ds->Edit();
  ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->SetAsString(QStringLiteral("01.06.2024"));
  ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_BEG"))->SetAsString(QStringLiteral("25.03.2024"));
  // Posting runs the date check itself: 1 June is one day past the limit of 31 May, and the
  // exception stops the write.
  EXPECT_THROW(ds->Post(), std::exception);
  EXPECT_EQ(Value("SELECT OSSIDHDITM_DT_END FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 11").toDate(), QDate(2024, 3, 31));
  // No new Edit is needed, because the refused Post leaves the record in edit mode with the
  // entered values.
  ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->SetAsString(QStringLiteral("31.05.2024"));
  ds->Post();
  EXPECT_EQ(Value("SELECT OSSIDHDITM_DT_BEG || ' ' || OSSIDHDITM_DT_END FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 11")
                .toString(),
            QStringLiteral("2024-03-25 2024-05-31"));
  // Post has written and committed the change, with nothing left in the cache and the dataset
  // still on the saved item.
  EXPECT_FALSE(ds->UpdatesPending());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->AsDate(), QDate(2024, 5, 31));
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // With begin day 1 the same end is out of range.
  gGlbVar->GlbvDayBeg = 1;
  ErrorCatcher errors;
  // The setting is read at the time of the check, since the item was not reopened. With begin day
  // 1 the March item must end by 30 April, so the stored 31 May is refused.
  EXPECT_FALSE(Dm->CheckOssidHdItmDates());
  EXPECT_EQ(errors.Messages, QStringList{QString::fromUtf8(cRange)});
}
