// The district data module on a small classifier: district rows and their
// field rules, the address and house list writes, the population with the
// district of each residence, and the moves of patients and houses.
#include "UchFixture.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DMUch.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DMObj.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs the district module against a small seeded database and compares what it does with the rows
// that SQL then finds in the tables. Most tests open the districts, type into fields or call one
// of the module's write methods, and then check the stored rows, the message boxes and the
// collected errors. Text helpers turn house keys and attachment histories into short strings, so
// one comparison covers a whole set of rows. Districts 5 and 6 are the usual source and target;
// district 7 belongs to another institution and should stay out of reach. Several tables of steps
// build on the state left by the step before, so their order matters.
class DMUchTest : public UchTest {
protected:
  // The key chooses the row that becomes current, and tests that edit straight after opening rely
  // on it. A null key leaves the choice of row to the module.
  void OpenDistricts(const QVariant& key = VarNull()) { Uch->OpenUch(1, key); }
  TField* F(const char* name) const { return Uch->IBqryUch->FieldByName(QLatin1String(name)); }
  // The keys of the district's house rows at the address, in key order.
  QStringList Keys(int uchCd, const QString& addrCond) const {
    // The order comes from the inner query, as LIST has no ordering of its own. A key is the
    // number in three digits, the letter or a blank, then the building in three digits and a
    // further group: house 5, letter А, building 2 gives "005А002 000". With no rows LIST is NULL,
    // and skipping empty parts makes that an empty list instead of a list holding one empty
    // string.
    return ValueCommitted(QStringLiteral("SELECT LIST(UCHAH_HS_KEY, '|') FROM (SELECT UCHAH_HS_KEY FROM UCHADDRHS "
                                         "WHERE UCH_CD = %1 AND %2 ORDER BY UCHAH_HS_KEY)")
                              .arg(uchCd)
                              .arg(addrCond))
        .toString()
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
  }
  // The patient's attachment history in order of begin date, as "district begin end cause" joined
  // with "; ". An open attachment reads "5 2020-01-01 - -". COALESCE is needed because joining a
  // NULL end or cause would make the whole entry NULL, and LIST would drop it silently.
  QString Attachments(int prsCd) const {
    return ValueCommitted(QStringLiteral("SELECT LIST(UCH_CD || ' ' || PRSUCH_DT_BEG || ' ' || COALESCE(PRSUCH_DT_END, "
                                         "'-') || ' ' || COALESCE(PRSUCH_CAUSE_END, '-'), '; ') FROM (SELECT * FROM "
                                         "PERSUCH WHERE PRS_CD = %1 ORDER BY PRSUCH_DT_BEG)")
                              .arg(prsCd))
        .toString();
  }
  // Follows the attachment reference stored in PERSON instead of looking for an open row in
  // PERSUCH. A move that adds the new attachment but leaves the reference on the old one therefore
  // shows up here, while the history text would look right.
  int CurrentUch(int prsCd) const {
    return ValueCommitted(QStringLiteral("SELECT U.UCH_CD FROM PERSON P INNER JOIN PERSUCH U ON (U.PRSUCH_ID = "
                                         "P.PRSUCH_ID) WHERE P.PRS_CD = %1")
                              .arg(prsCd))
        .toInt();
  }
};

// Preparing makes the server parse the SQL against the real tables, so a wrong column name fails
// here without a row being changed.
TEST_F(DMUchTest, EveryStatementPrepares) {
  OpenDistricts();
  EXPECT_EQ(Uch->IBqryUch->RecordCount(), 2);  // district 7 belongs to another institution
  EXPECT_TRUE(Uch->IBqryUchAddr->Active());
  EXPECT_TRUE(Uch->IBqryUchAddrHs->Active());
  EXPECT_TRUE(Uch->OpenPrsUchLst(5, QDate(2024, 6, 1))) << Uch->LastErrMsg.toStdString();
  // A statement is prepared inside a transaction, so one is started by hand for the update
  // statements. Nothing is executed in it, and the rollback leaves the write transaction free
  // again.
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (TIBUpdateSQL* u : {Uch->IBupdUch, Uch->IBupdUchAddrHs})
    for (TUpdateKind k : {ukModify, ukInsert, ukDelete}) EXPECT_NO_THROW(u->Query(k)->Prepare());
  EXPECT_NO_THROW(Uch->IBupdUch->RefreshQuery()->Prepare());
  DtMdObj()->IBTrWrite()->Rollback();
}

// One appended row is carried through the whole test: the defaults first, then the refused codes,
// then two refused posts, and at last a post that succeeds.
TEST_F(DMUchTest, NewDistrictTakesTheInstitutionAndWorkingDateAndASmallCode) {
  OpenDistricts();
  Uch->IBqryUch->Append();
  EXPECT_EQ(F("LPU_ID")->AsInteger(), 1);
  EXPECT_EQ(F("UCH_DT_BEG")->AsDate(), QDate(2024, 6, 1));
  // The first two lie outside the 16-bit range of the code, and the third ends in a Cyrillic
  // letter and is no number. They share one message, and the field stays null after each.
  for (const char* bad : {"40000", "-40000", "7а"}) {
    try {
      F("UCH_CD")->SetText(QString::fromUtf8(bad));
      // Reached when the text was accepted. The try block is used in place of EXPECT_THROW because
      // the message is checked too.
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Значение должно быть в диапазоне -32768..32767")) << bad;
    }
    EXPECT_TRUE(F("UCH_CD")->IsNull()) << bad;
  }
  // Required fields, in order.
  try {
    // A refused post leaves the row in insert state, which is why the test can go on filling the
    // same row without another Append. The name is still empty at both refused posts, yet the
    // messages speak of the code and then of the date.
    Uch->IBqryUch->Post();
    ADD_FAILURE() << "posted without a code";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не указано значение поля 'Код'"));
  }
  F("UCH_CD")->SetText(QStringLiteral("8"));
  F("UCH_DT_BEG")->Clear();
  try {
    Uch->IBqryUch->Post();
    ADD_FAILURE() << "posted without a begin date";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не указано значение поля 'Дата нач'"));
  }
  F("UCH_DT_BEG")->SetValue(QDate(2024, 6, 1));
  F("UCH_NAME")->SetAsString(QStringLiteral("Участок 8"));
  Uch->IBqryUch->Post();
  EXPECT_EQ(Count("UCH", "UCH_CD = 8 AND LPU_ID = 1 AND UCH_DT_BEG = '01.06.2024'"), 1);
  EXPECT_EQ(F("UCH_CD")->AsInteger(), 8);  // reopened on the new row
}

// The working date advances by a day with each step, so a change date written at the wrong moment
// would be visible. Choosing doctor 101 on 1 June stores that day; renaming the district on 2 June
// and typing 101 again on 3 June leave it alone; clearing the doctor on 4 June clears the date as
// well.
TEST_F(DMUchTest, DoctorChangeDateFollowsTheDoctorOnly) {
  OpenDistricts(5);
  const struct {
    QDate WorkDate;
    const char* Field;
    const char* Text;
    QVariant DtDoct;
    const char* Descr;
  } steps[] = {
      {QDate(2024, 6, 1), "DOCT_CD", "101", QDate(2024, 6, 1), "Сидоров П. И."},
      {QDate(2024, 6, 2), "UCH_NAME", "Другое имя", QDate(2024, 6, 1), "Сидоров П. И."},
      {QDate(2024, 6, 3), "DOCT_CD", "101", QDate(2024, 6, 1), "Сидоров П. И."},  // the same doctor again
      {QDate(2024, 6, 4), "DOCT_CD", "", VarNull(), ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.Field) + " " + s.Text);
    // The module takes the change date from this shared variable, so it is set before the row is
    // edited and posted.
    gPrivVar->DtWork = s.WorkDate;
    Uch->IBqryUch->Edit();
    F(s.Field)->SetText(QString::fromUtf8(s.Text));
    Uch->IBqryUch->Post();
    EXPECT_EQ(VarToStr(ValueCommitted("SELECT UCH_DT_DOCT FROM UCH WHERE UCH_CD = 5")), VarToStr(s.DtDoct));
    EXPECT_EQ(F("C_DOCT_DESCR")->AsString(), QString::fromUtf8(s.Descr));
  }
  // An unknown doctor is refused and the field keeps its value.
  Uch->IBqryUch->Edit();
  // The last step cleared the doctor, so the value kept after the refusal is null. Cancel then
  // drops the edit.
  EXPECT_THROW(F("DOCT_CD")->SetText(QStringLiteral("999")), Exception);
  EXPECT_TRUE(F("DOCT_CD")->IsNull());
  Uch->IBqryUch->Cancel();
}

// The typed code goes into PODR_CD_JOIN and the id found for it lands in PODR_ID. The cases share
// one edit: "01" gives 10, the unknown "99" shows a box and leaves that 10 in place, "02" replaces
// it with 11, and a blank clears the id without a box.
TEST_F(DMUchTest, DepartmentCodeIsLookedUpInTheInstitution) {
  OpenDistricts(5);
  Uch->IBqryUch->Edit();
  const struct {
    const char* Text;
    QVariant PodrId;
    const char* Box;
  } cases[] = {
      {"01", 10, ""},
      {"99", 10, "Значение поля Подразделение (Подразд) не найдено в справочнике"},
      {"02", 11, ""},
      {" ", VarNull(), ""},
  };
  for (const auto& c : cases) {
    // Cases without a message expect an empty last text, so a box left from the case before must
    // not remain.
    Boxes.Clear();
    F("PODR_CD_JOIN")->SetText(QString::fromUtf8(c.Text));
    EXPECT_EQ(VarToStr(F("PODR_ID")->Value()), VarToStr(c.PodrId)) << c.Text;
    EXPECT_EQ(Boxes.Last(), QString::fromUtf8(c.Box)) << c.Text;
  }
  Uch->IBqryUch->Cancel();
}

TEST_F(DMUchTest, DeletesAskFirstAndCancelKeepsTheRow) {
  OpenDistricts(6);
  ASSERT_EQ(Uch->IBqryUchAddrHs->RecordCount(), 2);
  // House 4 gets a letter, a building and a structure so that its question shows the optional
  // parts, while house 3 shows the bare number followed by the blanks of the empty parts.
  ExecCommitted({"UPDATE UCHADDRHS SET UCHAH_HS_LIT = 'Б', UCHAH_CRPS_NMB = 2, UCHAH_STRN_NMB = 1 WHERE UCHAH_ID = 4"});
  // The house list follows the address query, so reopening the addresses reads the changed house
  // anew.
  Uch->IBqryUchAddr->Close();
  Uch->IBqryUchAddr->Open();
  const struct {
    TDataSet* Ds;
    const char* Key;
    int Id;
    const char* Question;
    const char* Table;
  } cases[] = {
      {Uch->IBqryUchAddrHs, "UCHAH_ID", 3, "Удалить запись ?\rДом: 10    ", "UCHADDRHS"},
      {Uch->IBqryUchAddrHs, "UCHAH_ID", 4, "Удалить запись ?\rДом: 12Б корп. 2 строен. 1", "UCHADDRHS"},
      {Uch->IBqryUch, "UCH_CD", 5, "Удалить запись с 'Код': 5 ?", "UCH"},
  };
  for (const auto& c : cases) {
    const QString where = QStringLiteral("%1 = %2").arg(QLatin1String(c.Key)).arg(c.Id);
    // The refusal comes first because it must leave the row in place for the accepted delete of
    // the same row that follows.
    for (bool answer : {false, true}) {
      Boxes.Clear();
      Boxes.SetAnswer(answer);
      ASSERT_TRUE(c.Ds->Locate(QLatin1String(c.Key), c.Id)) << where.toStdString();
      try {
        // A refused delete may leave through EAbort, which is swallowed here. The count in the
        // table then decides whether the row was kept or removed.
        c.Ds->Delete();
      } catch (const EAbort&) {
      }
      EXPECT_EQ(Boxes.Last(), QString::fromUtf8(c.Question)) << where.toStdString();
      EXPECT_EQ(Count(c.Table, where), answer ? 0 : 1) << where.toStdString() << answer;
    }
  }
}

// The address writes take a district, a settlement and a street that may be null, and act on the
// district's houses there as a group.
TEST_F(DMUchTest, AddressWritesMoveAndDeleteAllItsHouses) {
  // Adding an address also creates its first house, number 1, because an address exists here
  // through its house rows.
  EXPECT_TRUE(Uch->AddUchAddr(5, 1007, VarNull()));
  EXPECT_EQ(Keys(5, "ADDR_ID = 1007 AND STRT_ID IS NULL"), QStringList{"001 000 000"});
  OpenDistricts(5);
  // The street is null for this settlement, so the null is part of the key that is searched for.
  ASSERT_TRUE(Uch->IBqryUchAddr->Locate("ADDR_ID;STRT_ID", QVariantList{1007, VarNull()}));
  EXPECT_EQ(Uch->IBqryUchAddr->FieldByName("C_UCHA_ADDR_DESCR")->AsString(),
            QStringLiteral("Тюменская обл., Ишимский р-н.,  с. Каменка,"));
  EXPECT_EQ(Uch->IBqryUchAddrHs->RecordCount(), 1);
  EXPECT_EQ(Uch->IBqryUchAddrHs->FieldByName("UCHAH_HS_NMB")->AsInteger(), 1);

  // The arguments are the district, the old and new settlement, then the old and new street.
  // Houses 3 and 7 building 2 of district 5 go from street 3005 to 3001, where district 6 already
  // has two houses of its own.
  EXPECT_TRUE(Uch->ChangeUchAddr(5, 1005, 1005, 3005, 3001));
  EXPECT_EQ(Keys(5, "STRT_ID = 3001"), (QStringList{"003 000 000", "007 002 000"}));
  EXPECT_EQ(Count("UCHADDRHS", "STRT_ID = 3001 AND UCH_CD = 6"), 2);  // the other district's houses stay
  EXPECT_TRUE(Uch->ChangeUchAddr(5, 1007, 1006, VarNull(), 3002));
  EXPECT_EQ(Keys(5, "ADDR_ID = 1006 AND STRT_ID = 3002"), QStringList{"001 000 000"});

  // Both districts now have houses on street 3001, so this shows that the delete is limited to the
  // given district.
  EXPECT_TRUE(Uch->DelUchAddr(5, 1005, 3001));
  EXPECT_EQ(Count("UCHADDRHS", "UCH_CD = 5 AND ADDR_ID = 1005"), 0);
  EXPECT_EQ(Count("UCHADDRHS", "UCH_CD = 6"), 2);
}

TEST_F(DMUchTest, HouseRangeAddsTheMissingNumbersOfTheSide) {
  // Каменка has no streets; house 5 with a letter is there already.
  ExecCommitted({"INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_NMB, UCHAH_HS_LIT, UCHAH_HS_KEY) "
                 "VALUES (50, 6, 1007, 5, 'А', '005А000 000')"});
  // Side 0 adds odd numbers, 1 even ones, 2 both, and 3 none. The steps add up: 1..10 odd adds 1,
  // 3, 7 and 9 but not 5, which exists with a letter; the same call again adds nothing; 1..4 on
  // both sides adds 2 and 4; the reversed range 9..3 is empty; 11..14 even adds 12 and 14.
  const struct {
    int First, Last, Side;
    QStringList Keys;
  } steps[] = {
      {1, 10, 0, {"001 000 000", "003 000 000", "005А000 000", "007 000 000", "009 000 000"}},
      {1, 10, 0, {"001 000 000", "003 000 000", "005А000 000", "007 000 000", "009 000 000"}},
      {1, 4, 2, {"001 000 000", "002 000 000", "003 000 000", "004 000 000", "005А000 000", "007 000 000", "009 000 000"}},
      {9, 3, 2, {"001 000 000", "002 000 000", "003 000 000", "004 000 000", "005А000 000", "007 000 000", "009 000 000"}},
      {11, 14, 1, {"001 000 000", "002 000 000", "003 000 000", "004 000 000", "005А000 000", "007 000 000",
                   "009 000 000", "012 000 000", "014 000 000"}},
      {20, 25, 3, {"001 000 000", "002 000 000", "003 000 000", "004 000 000", "005А000 000", "007 000 000",
                   "009 000 000", "012 000 000", "014 000 000"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(QStringLiteral("%1..%2 side %3").arg(s.First).arg(s.Last).arg(s.Side).toStdString());
    // A call that finds nothing to add still returns true, so the key list is what tells the steps
    // apart.
    EXPECT_TRUE(Uch->LoadUchAddrHs(6, 1007, VarNull(), s.First, s.Last, s.Side));
    EXPECT_EQ(Keys(6, "ADDR_ID = 1007"), s.Keys);
  }
  // The other address with the same numbers is left alone.
  EXPECT_EQ(Keys(6, "ADDR_ID = 1005"), (QStringList{"010 000 000", "012 000 000"}));
}

TEST_F(DMUchTest, AFailedWriteIsRolledBackWhole) {
  // 32768 does not fit the number column: the whole range goes.
  EXPECT_FALSE(Uch->LoadUchAddrHs(6, 1007, VarNull(), 32766, 32768, 2));
  // Numbers 32766 and 32767 would fit the column, so finding no row shows that they were undone
  // together with the failing one.
  EXPECT_EQ(Count("UCHADDRHS", "ADDR_ID = 1007"), 0);
  EXPECT_EQ(Errors.Messages.size(), 1);
  // A transaction left open here would get in the way of the next write, which is the move below.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // A move whose cause does not fit moves neither the house nor a patient.
  QStringList moved;
  // The cause of 40 characters makes the move fail. House 2 must stay in district 5, and patient
  // 300 must still have a single attachment.
  EXPECT_FALSE(Uch->MoveUchAddrHs(2, 5, 6, 1, QDate(2024, 7, 1), QString(40, QLatin1Char('x')), moved));
  EXPECT_TRUE(moved.isEmpty());
  EXPECT_EQ(Count("UCHADDRHS", "UCHAH_ID = 2 AND UCH_CD = 5"), 1);
  EXPECT_EQ(Count("PERSUCH", "PRS_CD = 300"), 1);
  // The error list is not cleared in between, so this counts one message for each of the two
  // failed writes.
  EXPECT_EQ(Errors.Messages.size(), 2);
}

// The cases edit one row in turn. Refused text leaves the earlier value, so 1000, 0 and "12б" keep
// house number 10 until 999 is accepted. A small "б" is stored as a capital, and the digit and the
// two-letter text then leave that "Б" standing.
TEST_F(DMUchTest, TypedHouseNumbersAndLettersKeepTheirRange) {
  OpenDistricts(6);
  ASSERT_EQ(Uch->IBqryUchAddrHs->RecordCount(), 2);
  Uch->IBqryUchAddrHs->Edit();
  const struct {
    const char* Field;
    const char* Text;
    const char* Value;
    const char* Box;
  } cases[] = {
      {"UCHAH_HS_NMB", "1000", "10", "Значение номера должно быть в диапазоне 1..999"},
      {"UCHAH_HS_NMB", "0", "10", "Значение номера должно быть в диапазоне 1..999"},
      {"UCHAH_HS_NMB", "12б", "10", "Значение номера должно быть в диапазоне 1..999"},
      {"UCHAH_HS_NMB", "999", "999", ""},
      {"UCHAH_CRPS_NMB", "2", "2", ""},
      {"UCHAH_HS_LIT", "б", "Б", ""},
      {"UCHAH_HS_LIT", "1", "Б", "Символ должен быть в диапазоне 'А'..'Я'"},
      {"UCHAH_HS_LIT", "АБ", "Б", "Символ должен быть в диапазоне 'А'..'Я'"},
      {"UCHAH_HS_LIT", "", "", ""},
  };
  for (const auto& c : cases) {
    Boxes.Clear();
    TField* f = Uch->IBqryUchAddrHs->FieldByName(QLatin1String(c.Field));
    f->SetText(QString::fromUtf8(c.Text));
    EXPECT_EQ(f->AsString(), QString::fromUtf8(c.Value)) << c.Field << " " << c.Text;
    EXPECT_EQ(Boxes.Last(), QString::fromUtf8(c.Box)) << c.Field << " " << c.Text;
  }
  Uch->IBqryUchAddrHs->Post();
  // The key is rebuilt from the fields on posting: number 999, the cleared letter as a blank and
  // building 2 give "999 002 000".
  EXPECT_EQ(VarToStr(ValueCommitted("SELECT UCHAH_HS_KEY FROM UCHADDRHS WHERE UCHAH_ID = 3")), "999 002 000");
}

// The district shown is the one whose houses contain the patient's residence, not the one he is
// attached to. Patient 300 is attached to district 5 but shows district 6.
TEST_F(DMUchTest, PopulationShowsTheDistrictOfEachResidence) {
  // Two current attachments of one patient list him once.
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (900, 303, 5, '01.01.2021')"});
  ASSERT_TRUE(Uch->OpenPrsUchLst(5, QDate(2024, 6, 1))) << Uch->LastErrMsg.toStdString();
  TClientDataSet* ds = Uch->clDSPrsUch;
  std::map<int, std::pair<QString, QString>> rows;  // code: district code, district name
  // The map would hide a patient listed twice, as the second row overwrites the first. The list of
  // codes keeps both and fails the comparison at the end.
  QList<int> order;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const int prs = ds->FieldByName("PRS_ID")->AsInteger();
    order << prs;
    rows[prs] = {ds->FieldByName("UCH_CD_ADDR")->AsString(), ds->FieldByName("UCH_ADDR_DESCR")->AsString()};
    // The star does not mean that no district was found: another patient without a district has an
    // address without it.
    if (prs == cVasiliev) {
      EXPECT_TRUE(ds->FieldByName("PRS_ADDR_PLC")->AsString().startsWith("* ")) << ds->FieldByName("PRS_ADDR_PLC")->AsString().toStdString();
      EXPECT_TRUE(ds->FieldByName("PRS_ADDR_PLC")->AsString().contains("Энск"));
    } else {
      EXPECT_FALSE(ds->FieldByName("PRS_ADDR_PLC")->AsString().startsWith("*"));
    }
    if (prs == cAlekseev) {
      EXPECT_EQ(ds->FieldByName("C_PRS_DESCR")->AsString(), "300, Алексеев Иван Ильич, М, 01.02.1980");
      EXPECT_EQ(ds->FieldByName("PRS_ADDR_PLC")->AsString(), "Тюменская обл., Ишимский р-н., г. Ишим, ул. Садовая, д.10");
    }
  }
  EXPECT_EQ(rows[cAlekseev], std::make_pair(QStringLiteral("6"), QStringLiteral("Участок 6")));
  EXPECT_EQ(rows[cBorisov], std::make_pair(QString(), QString()));
  EXPECT_EQ(rows[cVasiliev], std::make_pair(QString(), QString()));
  EXPECT_EQ(rows[cGrigoriev], std::make_pair(QStringLiteral("5"), QStringLiteral("Участок 5")));
  // Grouped by district, no district first, then by description.
  EXPECT_EQ(order, (QList<int>{cBorisov, cVasiliev, cGrigoriev, cAlekseev}));
  // A patient whose attachment ended before the date is not listed.
  ASSERT_TRUE(Uch->OpenPrsUchLst(5, QDate(2019, 6, 1)));
  EXPECT_EQ(ds->RecordCount(), 0);
}

// The population finds each residence district in its one statement: the
// same district the district search finds for that address, key, age and date.
TEST_F(DMUchTest, PopulationDistrictsAreThoseTheDistrictSearchFinds) {
  // District 8 takes ages 0 to 17, district 9 ended with 2020 and district 10 ends with 2024, so
  // the age and the date decide in turn which house row counts.
  QStringList sql{
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) "
      "VALUES (8, 'Детский', 1, '01.01.2000', 0, 17)",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_DT_END, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) "
      "VALUES (9, 'Закрытый', 1, '01.01.2000', '31.12.2020', 0, 150)",
      "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID, UCH_DT_BEG, UCH_DT_END, UCH_AGE_MORE_EQ, UCH_AGE_LESS_EQ) "
      "VALUES (10, 'До конца года', 1, '01.01.2000', '31.12.2024', 0, 150)"};
  // District, settlement, street, number, letter, building, key.
  const char* const houses[] = {"5, 1007, NULL, 5, 'А', 2, '005А002 000'", "8, 1005, 3001, 14, NULL, NULL, '014 000 000'",
                                "9, 1005, 3001, 16, NULL, NULL, '016 000 000'", "7, 1005, 3001, 16, NULL, NULL, '016 000 000'",
                                "6, 1005, 3001, 18, NULL, NULL, '018 000 000'", "5, 1005, 3001, 18, NULL, NULL, '018 000 000'",
                                "10, 1005, 3001, 20, NULL, NULL, '020 000 000'"};
  int id = 200;
  for (const char* h : houses)
    sql << QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_LIT, "
                          "UCHAH_CRPS_NMB, UCHAH_HS_KEY) VALUES (%1, %2)")
               .arg(id++)
               .arg(QString::fromUtf8(h));
  // Birth, settlement, street, number, letter, building.
  const char* const patients[] = {"'01.01.1980', 1005, 3001, 12, NULL, NULL", "'01.01.1980', 1007, NULL, 5, 'А', 2",
                                  "'01.01.1980', 1007, NULL, 5, 'А', NULL",   "'01.01.1980', 1005, 3001, 14, NULL, NULL",
                                  "'01.01.2015', 1005, 3001, 14, NULL, NULL", "'01.01.1980', 1005, 3001, 16, NULL, NULL",
                                  "'01.01.1980', 1005, 3001, 18, NULL, NULL", "NULL, 1005, 3001, 12, NULL, NULL",
                                  "'01.01.1980', 1005, 3001, 12, ' ', NULL",  "'01.01.1980', 1005, 3001, 20, NULL, NULL",
                                  "'01.01.1980', 1005, NULL, 12, NULL, NULL"};
  // Codes run from 400 in the order of the array, so the expected maps below depend on that order.
  // Each attachment reuses the patient's code as its id and belongs to district 5 from 1 January
  // 2020, which puts the patients on the list on the three days tested.
  int prs = 400;
  for (const char* p : patients) {
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_PLC, STRT_ID_PLC, PRS_HS_NMB_PLC, "
                          "PRS_HS_LIT_PLC, PRS_CRPS_NMB_PLC, PRS_ANONIM) VALUES (%1, %2, 0)")
               .arg(prs)
               .arg(QString::fromUtf8(p))
        << QStringLiteral("INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (%1, %1, 5, "
                          "'01.01.2020')")
               .arg(prs);
    ++prs;
  }
  ExecCommitted(sql);
  // On 1 June 2024, patient 402 lacks the building of the house, 403 is too old for district 8
  // while 404 is not, and 405 has only a closed district and a foreign one. House 18 is in
  // districts 5 and 6, and 406 gets 5. A blank letter counts as none for 408. On 1 January 2025
  // district 10 has ended, so 409 gets nothing; in June 2020 district 9 still takes 405.
  const struct {
    QDate Date;
    std::map<int, QString> Expected;
  } days[] = {
      {QDate(2024, 6, 1), {{400, "6"}, {401, "5"}, {402, ""}, {403, ""}, {404, "8"}, {405, ""}, {406, "5"}, {407, "6"},
                           {408, "6"}, {409, "10"}, {410, ""}}},
      {QDate(2025, 1, 1), {{404, "8"}, {405, ""}, {409, ""}}},
      {QDate(2020, 6, 1), {{405, "9"}}},
  };
  for (const auto& day : days) {
    SCOPED_TRACE(day.Date.toString().toStdString());
    ASSERT_TRUE(Uch->OpenPrsUchLst(5, day.Date)) << Uch->LastErrMsg.toStdString();
    TClientDataSet* ds = Uch->clDSPrsUch;
    // The later days name just a few patients; the loop after this one compares the remaining
    // rows.
    for (const auto& [code, uch] : day.Expected) {
      ASSERT_TRUE(ds->Locate("PRS_ID", code)) << code;
      EXPECT_EQ(ds->FieldByName("UCH_CD_ADDR")->AsString(), uch) << code;
    }
    // Every row as the search of one address finds it.
    TIBQuery* q = Qry->IBqryRead1();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int code = ds->FieldByName("PRS_ID")->AsInteger();
      q->Close();
      q->SetSQL(QStringLiteral("SELECT * FROM PERSON WHERE PRS_CD = %1").arg(code));
      q->Open();
      // Kind 2 takes the residence columns, the same kind the moves use for patients by where they
      // live.
      const TPrsUchAddr a = PrsUchAddrOf(q, 2);
      QVariant found = VarNull();
      QString name;
      if (!VarIsClear(a.AddrId)) {
        const QVariant birth = q->FieldByName("PRS_DT_BITH")->Value();
        // An unknown birth date counts as age 0, as for patient 407, who is still found in
        // district 6.
        const int age = FullYears(TBirthDate(birth.toDate()), day.Date).value_or(0);
        // The search runs on the second read query, so the patient's row stays open in the first.
        FindUchByAddr(Qry->IBqryRead2(), a.AddrId.toInt(), a.StrtId, found, name, 1, day.Date, quint16(age), a.HsKey);
      }
      EXPECT_EQ(ds->FieldByName("UCH_CD_ADDR")->AsString(), VarToStr(found)) << code;
      EXPECT_EQ(ds->FieldByName("UCH_ADDR_DESCR")->AsString(), name) << code;
    }
    q->Close();
  }
}

// Both selected patients are attached to district 5, but only the first lives in a house of
// district 6. The old attachment ends on 30 June, the day before the move, so the two periods
// neither overlap nor leave a gap.
TEST_F(DMUchTest, MovingSelectedPatientsMovesThoseLivingInATargetHouse) {
  Uch->SelPrsLst = {QString::number(cAlekseev), QString::number(cBorisov)};
  ASSERT_TRUE(Uch->MovePrsUch(5, 6, 2, QDate(2024, 7, 1), QStringLiteral("Переезд"))) << Uch->LastErrMsg.toStdString();
  EXPECT_EQ(Attachments(cAlekseev), "5 2020-01-01 2024-06-30 Переезд; 6 2024-07-01 - -");
  EXPECT_EQ(Attachments(cBorisov), "5 2020-01-01 - -");
  // The patient's current attachment is the new one.
  EXPECT_EQ(CurrentUch(cAlekseev), 6);
  EXPECT_EQ(CurrentUch(cBorisov), 5);
  // Compares the attachment ids themselves, so the reference must point at the row the move has
  // just added.
  EXPECT_EQ(ValueCommitted("SELECT PRSUCH_ID FROM PERSON WHERE PRS_CD = 300").toInt(),
            ValueCommitted("SELECT PRSUCH_ID FROM PERSUCH WHERE PRS_CD = 300 AND UCH_CD = 6").toInt());
}

// A move that does not apply is no error: it returns true and leaves the history as it was. In the
// first case, for example, closing the attachment the day before the move would end it on 31
// December 2019, before its begin.
TEST_F(DMUchTest, MovesAreSkippedWhereTheyDoNotApply) {
  const struct {
    const char* What;
    int Src, Dst, LinkTp;
    QDate Date;
  } cases[] = {
      {"an attachment begins on the moving date", 5, 6, 2, QDate(2020, 1, 1)},
      {"the registration lies in no house of the target", 5, 6, 1, QDate(2024, 7, 1)},
      {"no link kind", 5, 6, 3, QDate(2024, 7, 1)},
      {"not attached to the source", 6, 5, 2, QDate(2024, 7, 1)},
      {"the target belongs to another institution", 5, 7, 2, QDate(2024, 7, 1)},
  };
  // Gives district 7 the patient's house, so that the house matches in the last case and the
  // institution alone stands in the way.
  ExecCommitted({"INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
                 "VALUES (60, 7, 1005, 3001, 10, '010 000 000')"});
  for (const auto& c : cases) {
    Uch->SelPrsLst = {QString::number(cAlekseev)};
    EXPECT_TRUE(Uch->MovePrsUch(c.Src, c.Dst, c.LinkTp, c.Date, QStringLiteral("Прочее"))) << c.What;
    EXPECT_EQ(Attachments(cAlekseev), "5 2020-01-01 - -") << c.What;
  }
}

// Covers the link kinds in turn: kind 1 moves the patients registered in the house, kind 2 those
// residing in it.
TEST_F(DMUchTest, MovingAHouseMovesItsRegisteredPatients) {
  QStringList moved;
  // District 6 has Садовая 10 already: nothing changes.
  ExecCommitted({"INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
                 "VALUES (61, 5, 1005, 3001, 10, '010 000 000')"});
  // Patient 300 lives in this house and would be moved if the house were. As the target has the
  // same key already, neither moves, yet the call succeeds.
  ASSERT_TRUE(Uch->MoveUchAddrHs(61, 5, 6, 2, QDate(2024, 7, 1), QStringLiteral("Перевод"), moved));
  EXPECT_TRUE(moved.isEmpty());
  EXPECT_EQ(Count("UCHADDRHS", "UCHAH_ID = 61 AND UCH_CD = 5"), 1);
  EXPECT_EQ(Attachments(cAlekseev), "5 2020-01-01 - -");

  // Ленина 7 корп. 2: Алексеев is registered there, Борисов at Ленина 7 without the building.
  const int house = HouseId(5, 3005, "007 002 000");
  ASSERT_TRUE(Uch->MoveUchAddrHs(house, 5, 6, 1, QDate(2024, 7, 1), QStringLiteral("Перевод"), moved));
  // The leading 1 is a running number within the call, followed by the patient's description,
  // which begins with the code 300.
  EXPECT_EQ(moved, QStringList{"1 300, Алексеев Иван Ильич, М, 01.02.1980"});
  EXPECT_EQ(Count("UCHADDRHS", QStringLiteral("UCHAH_ID = %1 AND UCH_CD = 6").arg(house)), 1);
  EXPECT_EQ(Attachments(cAlekseev), "5 2020-01-01 2024-06-30 Перевод; 6 2024-07-01 - -");
  EXPECT_EQ(CurrentUch(cAlekseev), 6);
  EXPECT_EQ(Attachments(cBorisov), "5 2020-01-01 - -");

  // Ленина 3 by the residence: Григорьев; numbered from 1 again.
  moved.clear();
  ASSERT_TRUE(Uch->MoveUchAddrHs(HouseId(5, 3005, "003 000 000"), 5, 6, 2, QDate(2024, 7, 2),
                                 QStringLiteral("Перевод"), moved));
  EXPECT_EQ(moved, QStringList{"1 303, Григорьев Иван Ильич, М, 04.05.1983"});
}

}  // namespace
