// The record engine on a fresh database: a seeded record saved and loaded
// back with all its parts, the author check, and a failing save that leaves
// every table as it was.
#include "DMObj.h"
#include "DMValidate.h"
#include "EPMRMapFixture.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "ErrorCatcher.h"
#include "SqlRows.h"
#include "VarUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "PrmEPMRTpItmVal.h"
#include "Screenshot.h"
#include "StrList.h"

namespace {

// The stored rows are read with plain SQL before the record is loaded back, so a mistake made
// alike in saving and loading cannot cancel itself out. The second record starts from its id and
// template id, hence the parts checked on it come from the database.
TEST_F(EPMRMapTest, ARecordIsSavedAndLoadedBackWhole) {
  ErrorCatcher errors;
  TEPMR r;
  TEPMRMap map(DtMdObj(), &r);
  FillNew(r, map);
  ASSERT_EQ(r.Itms.size(), 4u);
  EXPECT_EQ(Itm(r, 501)->Ind()->Name(), "Пульс (Усл: A01)");
  EXPECT_EQ(Itm(r, 501)->RootItmId(), 500);
  EXPECT_EQ(r.Hdrs.Count(), 2);
  // Save takes the id by reference: -1 goes in for a new record and the new key comes back.
  int id = -1;
  ASSERT_TRUE(map.Save(id)) << errors.Messages.join('\n').toStdString();
  // GEN_ID with step 0 reads the generator without moving it on, so the id must be the last value
  // it issued.
  EXPECT_EQ(id, ValueCommitted("SELECT GEN_ID(GEN_EPMR_ID, 0) FROM RDB$DATABASE").toInt());
  r.Id = id;
  // SqlRows gives one string per row with the columns joined by commas. The apostrophe in the
  // notes shows that quotes in a text reach the table unchanged.
  EXPECT_EQ(SqlRows(Db(), QString("SELECT EPMR_NOTES, USER_ID, MDPRSSET_ID, BMIAGE_SDS FROM EPMR WHERE EPMR_ID = %1").arg(id)),
            QStringList{"Со слов О'Брайена,1,5,1.23"});
  // The three rows are the ones read back further down as height 160, weight 0.4 and 3 days of
  // illness.
  EXPECT_EQ(SqlRows(Db(), QString("SELECT EPMRTPFXFLD_ID, EPMRFXFLD_VAL FROM EPMRFIXFIELD WHERE EPMR_ID = %1 ORDER BY 1").arg(id)),
            (QStringList{"1,160", "2,0.4", "5,3"}));
  // An item gets its row even with neither number nor text, as 500 and 510 do. The length is
  // counted in characters, not bytes, so the Cyrillic or Latin content of the text makes no
  // difference to 4096.
  EXPECT_EQ(SqlRows(Db(), QString("SELECT EPMRTPITM_ID, EPMRINDV_NUM, CHAR_LENGTH(EPMRINDV_TXT) FROM EPMRINDVAL WHERE EPMR_ID = "
                                  "%1 ORDER BY 1").arg(id)),
            (QStringList{"500,NULL,NULL", "501,72,NULL", "502,NULL,4096", "510,NULL,NULL"}));
  // Save also writes outside the record's own tables: the visit takes the result, and the service
  // takes the id of the record.
  EXPECT_EQ(SqlRows(Db(), "SELECT RSLTOBR_ID FROM VISITMED WHERE VISMD_CD = 300"), QStringList{"5"});
  EXPECT_EQ(SqlRows(Db(), "SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = 77"), QStringList{QString::number(id)});
  EXPECT_EQ(SqlRows(Db(), QString("SELECT PKZNPR_ID FROM EPMRNPR WHERE EPMR_ID = %1").arg(id)), QStringList{"1"});

  // Closed and saved again: the time of day stays, the diagnosis is written once.
  r.DtTmEnd = QDateTime(QDate(2026, 3, 2), QTime(14, 35, 20));
  ASSERT_TRUE(map.Save(id)) << errors.Messages.join('\n').toStdString();
  // A second insert of the diagnosis would give a list of two rows and fail the comparison.
  EXPECT_EQ(SqlRows(Db(), QString("SELECT DSUN_CD, DSTP_CD FROM VISITDS WHERE EPMR_ID = %1").arg(id)), QStringList{"K091,1"});
  // Seconds are left out here; the load below compares the full 14:35:20.
  EXPECT_EQ(SqlRows(Db(), QString("SELECT EXTRACT(HOUR FROM EPMR_DTTM_END) || ':' || EXTRACT(MINUTE FROM EPMR_DTTM_END) FROM EPMR "
                                  "WHERE EPMR_ID = %1").arg(id)),
            QStringList{"14:35"});

  TEPMR back;
  back.Id = id;
  back.EPMRTpId = 1;
  TEPMRMap backMap(DtMdObj(), &back);
  // Called ahead of LoadEPMR in this test, the one that checks the height, weight and days of
  // illness of a loaded record.
  backMap.LoadTpFixFields();
  QString msg;
  ASSERT_TRUE(backMap.LoadEPMR(msg)) << msg.toStdString();
  EXPECT_EQ(back.Notes, r.Notes);
  EXPECT_EQ(back.Height(), 160);
  // 0.4 has no exact binary form, so the comparison allows a tiny difference.
  EXPECT_NEAR(back.Weight(), 0.4, 1e-9);
  EXPECT_EQ(back.IllDays, 3);
  EXPECT_EQ(back.UserId, 1);
  EXPECT_EQ(back.MdPrsSetDescr, "Иванов И.И.");
  EXPECT_EQ(back.MdPrsSetDoctNames, "Иванов И. И.; Быков О. П.");  // the main doctor first
  EXPECT_EQ(back.RsltObrId().toInt(), 5);
  EXPECT_EQ(back.DtTmEnd.toDateTime().time(), QTime(14, 35, 20));
  ASSERT_EQ(back.Itms.size(), 4u);
  EXPECT_EQ(Itm(back, 501)->ValNum(), 72);
  // The length of 6 is given because the data begins with a zero byte, at which a constructor
  // without a length would stop. The bytes have also come through the second save.
  EXPECT_EQ(Itm(back, 501)->FileData(), QByteArray("\x00\x01\xffPNG", 6));
  EXPECT_EQ(Itm(back, 502)->ValTxt().size(), 4096);
  ASSERT_EQ(Itm(back, 502)->ValLst()->Count(), 1);
  EXPECT_EQ(Itm(back, 502)->ValLst()->GetItem(0)->Id(), 901);
  ASSERT_EQ(back.Dgnss.Count(), 1);
  EXPECT_EQ(back.Dgnss.Items(0)->DstpText, "1, Основной");
  // The row does exist in EPMRNPR, as the check after the first save showed, so the zero comes
  // from the load passing it over.
  EXPECT_EQ(back.PkzNPRs.Count(), 0);  // indicators only for a preventive template

  // The item set limits the items and the headers.
  TEPMR part;
  part.Id = id;
  part.EPMRTpId = 1;
  // Of the four items 502 and 510 are left out, and one of the two headers goes with them.
  part.EPMRTpItmIdSet = "500, 501";
  TEPMRMap partMap(DtMdObj(), &part);
  ASSERT_TRUE(partMap.LoadEPMR(msg)) << msg.toStdString();
  EXPECT_EQ(part.Itms.size(), 2u);
  EXPECT_EQ(part.Hdrs.Count(), 1);
  // The catcher has lived through the whole test, so this covers both saves and both loads.
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// A record of a preventive template reads its development indicators back.
TEST_F(EPMRMapTest, APreventiveRecordLoadsItsDevelopmentIndicators) {
  ErrorCatcher errors;
  // The flag must be committed before FillNew, after which the record is expected to know that its
  // template is preventive.
  ExecCommitted({"UPDATE EPMRTP SET EPMRTP_PROF_EXAM = 1 WHERE EPMRTP_ID = 1"});
  TEPMR r;
  TEPMRMap map(DtMdObj(), &r);
  FillNew(r, map);
  EXPECT_TRUE(r.IsProfExam);
  // The codes run downwards on purpose: 3 with position 43 is written first, then 2 with 42. A
  // load sorted by code or position would return 2 first and fail the order check below.
  for (int gr : {3, 2}) {
    auto n = std::make_unique<TPkzNPR46>();
    n->GrCd = gr;
    n->PosId = 40 + gr;
    // The list takes over the object; n is empty after the move.
    r.PkzNPR46s.Add(std::move(n));
  }
  int id = -1;
  ASSERT_TRUE(map.Save(id)) << errors.Messages.join('\n').toStdString();
  TEPMR back;
  back.Id = id;
  back.EPMRTpId = 1;
  TEPMRMap backMap(DtMdObj(), &back);
  QString msg;
  ASSERT_TRUE(backMap.LoadEPMR(msg)) << msg.toStdString();
  ASSERT_EQ(back.PkzNPRs.Count(), 1);
  // GrCd is a text in this list, while the PkzNPR46s entries below hold it as a number.
  EXPECT_EQ(back.PkzNPRs.Items(0)->GrCd, "Р");
  EXPECT_EQ(back.PkzNPRs.Items(0)->Text, "(1.06) Ходит");
  ASSERT_EQ(back.PkzNPR46s.Count(), 2);
  EXPECT_EQ(back.PkzNPR46s.Items(0)->GrCd, 3);  // in the order they were written
  EXPECT_EQ(back.PkzNPR46s.Items(0)->PosId.toInt(), 43);
  // NegId was not set before the save and has to come back as null, not as 0.
  EXPECT_TRUE(back.PkzNPR46s.Items(1)->NegId.isNull());
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// An id without a row is no failure: the load answers true, the items come from the template, and
// there are no headers and no staff set. A malformed item set, by contrast, is refused with a
// message.
TEST_F(EPMRMapTest, UnknownKeysAndBadItemSets) {
  TEPMR r;
  r.Id = 12345;
  r.EPMRTpId = 1;
  TEPMRMap map(DtMdObj(), &r);
  QString msg;
  ASSERT_TRUE(map.LoadEPMR(msg)) << msg.toStdString();
  EXPECT_EQ(r.MdPrsSetId, -1);
  EXPECT_EQ(r.Itms.size(), 4u);
  EXPECT_EQ(r.Hdrs.Count(), 0);

  TEPMR bad;
  bad.EPMRTpId = 1;
  // The set begins with a valid id, so taking it piece by piece would still load item 500. The
  // empty list below shows that a bad set is refused as a whole.
  bad.EPMRTpItmIdSet = "500; DROP";
  TEPMRMap badMap(DtMdObj(), &bad);
  EXPECT_FALSE(badMap.LoadEPMR(msg));
  EXPECT_FALSE(msg.isEmpty());
  EXPECT_TRUE(bad.Itms.empty());
}

TEST_F(EPMRMapTest, TheAuthorCheck) {
  // The connection works as program user 1, so record 41 is its own and record 40 belongs to
  // somebody else.
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, USER_ID) VALUES (40, 1, 2)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, USER_ID) VALUES (41, 1, 1)"});
  // An Id of -1 means a record not saved yet, Closed gives the record an end time, and an empty
  // Message means that nothing may be shown.
  struct Case {
    const char* Name;
    int Id, MdPrsSetId;
    bool Closed, Ok;
    const char* Message;
  };
  // The first case lacks the staff set and is refused although the record is new. The others have
  // set 5, which leaves the author as the one ground for refusal; the wording then depends on
  // whether the record is being changed or closed.
  const Case cases[] = {
      {"no staff set", -1, -1, false, false, "Не указано значение поля 'Мед перс'"},
      {"a new record", -1, 5, false, true, ""},
      {"own record", 41, 5, true, true, ""},
      {"another's open record", 40, 5, false, false, "Нельзя изменить ЭПМЗ созданную другим пользователем!"},
      {"another's closed record", 40, 5, true, false, "Нельзя закрыть ЭПМЗ созданную другим пользователем!"},
  };
  for (const Case& c : cases) {
    // A new catcher for each case keeps the messages of one from counting in the next.
    ErrorCatcher errors;
    TEPMR r;
    r.Id = c.Id;
    r.MdPrsSetId = c.MdPrsSetId;
    if (c.Closed) r.DtTmEnd = QDateTime::currentDateTime();
    TEPMRMap map(DtMdObj(), &r);
    // The record is not loaded first, so the different answers for 40 and 41 can come only from
    // the stored rows.
    EXPECT_EQ(map.CheckCanSave(), c.Ok) << c.Name;
    EXPECT_EQ(errors.Messages.join('\n'), QString::fromUtf8(c.Message)) << c.Name;
  }
  // A connection without a row of the program's users is refused.
  ExecCommitted({"DELETE FROM USGRANT"});
  ErrorCatcher errors;
  TEPMR r;
  // The same values passed above as "a new record", so the refusal comes from the emptied user
  // table and not from a missing staff set.
  r.MdPrsSetId = 5;
  TEPMRMap map(DtMdObj(), &r);
  EXPECT_FALSE(map.CheckCanSave());
  EXPECT_EQ(errors.Messages, QStringList{"Текущий пользователь не найден в списке пользователей программы!"});
}

TEST_F(EPMRMapTest, AFailingSaveLeavesNothing) {
  ErrorCatcher errors;
  TEPMR r;
  TEPMRMap map(DtMdObj(), &r);
  FillNew(r, map);
  // The diagnosis is the one bad part. The rest is valid and would stay in the tables if the parts
  // were committed one by one.
  r.Dgnss.Items(0)->DsunCd = "K091.1234567";  // longer than the column
  int id = -1;
  EXPECT_FALSE(map.Save(id));
  EXPECT_FALSE(errors.Messages.isEmpty());
  // One failure gives one message, even though the save has many steps.
  EXPECT_EQ(errors.Messages.size(), 1);
  // The save is the first to write records in this fresh database, so zero rows means that nothing
  // of it stayed.
  for (const char* t : {"EPMR", "EPMRINDVAL", "EPMRINDVALSET", "EPMRFIXFIELD", "EPMRNPR", "VISITDS"})
    EXPECT_EQ(ValueCommitted(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
  // These rows existed before the save, which only updates them; going back means the column is
  // NULL again, not that the row is gone.
  EXPECT_EQ(SqlRows(Db(), "SELECT EPMR_ID FROM PERSUSL"), QStringList{"NULL"});
  EXPECT_EQ(SqlRows(Db(), "SELECT RSLTOBR_ID FROM VISITMED"), QStringList{"NULL"});
}

// Record 40 open on two workstations (A this attachment, B the second one):
// each adds a different chosen value of item 502, and both stay; both change
// the number of item 501: the later save is refused and keeps its value.
TEST_F(EPMRMapTest, TwoWorkstationsSavingARecordKeepEachOthersRows) {
  // Committed first, since another attachment sees only committed rows. Both workstations start
  // from result 301 and number 70.
  ExecCommitted({"INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (301, 'Выздоровление')",
                 "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (302, 'Улучшение')",
                 "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (303, 'Без перемен')",
                 "UPDATE VISITMED SET RSLTOBR_ID = 301 WHERE VISMD_CD = 300",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG, VISMD_ID) VALUES (40, 1, 1, 5, "
                 "'02.03.2026 09:15', 300)",
                 "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_NUM) VALUES (40, 501, 70)"});
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  MsgRecorder boxes;
  // Changes the record in memory alone; the database learns of the value at Save.
  const auto choose = [this](TOpenRecord& w, int valueId) {
    auto* v = new TEPMRTpItmVal(nullptr);
    v->SetId(valueId);
    Itm(*w.Record, 502)->ValLst()->Add(v);
  };
  TOpenRecord a, b;
  // Both records are opened before either is saved, so B does not know of A's 900. If Save
  // replaced the whole set with the one in memory, B's save would delete 900.
  a.Open(DtMdObj(), 40);
  b.Open(pair.ObjB(), 40);
  choose(a, 900);
  choose(b, 901);
  int id = 40;
  ASSERT_TRUE(a.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  ASSERT_TRUE(b.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  // Each save has added its own value and left the rows it did not know about.
  EXPECT_EQ(SqlRows(Db(), "SELECT EPMRTPIV_ID FROM EPMRINDVALSET WHERE EPMR_ID = 40 ORDER BY 1"), (QStringList{"900", "901"}));

  // Opened anew so that both hold the current rows, with 70 in item 501. The conflict that follows
  // then comes from the number alone.
  a.Open(DtMdObj(), 40);
  b.Open(pair.ObjB(), 40);
  Itm(*a.Record, 501)->SetValNum(80);
  Itm(*b.Record, 501)->SetValNum(90);
  ASSERT_TRUE(a.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  // B read 70 but the row now holds 80, so its save must not write 90 over it.
  EXPECT_FALSE(b.Map->Save(id));
  EXPECT_TRUE(boxes.Last().contains(cRowChangedByAnother)) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(SqlRows(Db(), "SELECT EPMRINDV_NUM FROM EPMRINDVAL WHERE EPMR_ID = 40 AND EPMRTPITM_ID = 501"), QStringList{"80"});
  // The refusal leaves the typed 90 in the open record, so the user's input is not lost.
  EXPECT_EQ(Itm(*b.Record, 501)->ValNum(), 90);
  // The refused save has not touched the chosen values either.
  EXPECT_EQ(SqlRows(Db(), "SELECT EPMRTPIV_ID FROM EPMRINDVALSET WHERE EPMR_ID = 40 ORDER BY 1"), (QStringList{"900", "901"}));

  // The visit editor sets the visit's result 302 after A read 301; A edits item 501 alone: 302 stays.
  const auto result = [this] { return SqlRows(Db(), "SELECT RSLTOBR_ID FROM VISITMED WHERE VISMD_CD = 300"); };
  a.Open(DtMdObj(), 40);
  // Plain SQL on the second attachment plays the visit editor, after A has already read 301.
  ExecCommittedOn(pair.B(), {"UPDATE VISITMED SET RSLTOBR_ID = 302 WHERE VISMD_CD = 300"});
  Itm(*a.Record, 501)->SetValNum(85);
  // A still holds 301 but has not changed it. An untouched result is neither written back nor
  // taken for a conflict, so the save succeeds.
  ASSERT_TRUE(a.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(result(), QStringList{"302"});
  // Both change the result: the later save is refused.
  a.Open(DtMdObj(), 40);
  b.Open(pair.ObjB(), 40);
  // Both start from 302. A's 301 is saved first, after which the value that B read is out of date
  // and its 303 is refused.
  a.Record->SetRsltObrId(301);
  b.Record->SetRsltObrId(303);
  ASSERT_TRUE(a.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  // Cleared so that the text found by Last belongs to this save and not to the refusal above.
  boxes.Clear();
  EXPECT_FALSE(b.Map->Save(id));
  EXPECT_TRUE(boxes.Last().contains(cRowChangedByAnother)) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(result(), QStringList{"301"});

  // Item 501's file: B replaces it after A read it; A edits the item's number alone: B's file
  // stays. Both replace it: the later save is refused.
  const auto file = [this] {
    return ValueCommitted("SELECT EPMRINDV_FILE FROM EPMRINDVAL WHERE EPMR_ID = 40 AND EPMRTPITM_ID = 501").toByteArray();
  };
  ExecCommitted({"UPDATE EPMRINDVAL SET EPMRINDV_FILE = 'F1' WHERE EPMR_ID = 40 AND EPMRTPITM_ID = 501"});
  a.Open(DtMdObj(), 40);
  // Makes sure that A has really read F1 before B writes F2; otherwise the check below could pass
  // without A holding an outdated file.
  ASSERT_EQ(Itm(*a.Record, 501)->FileData(), QByteArray("F1"));
  ExecCommittedOn(pair.B(), {"UPDATE EPMRINDVAL SET EPMRINDV_FILE = 'F2' WHERE EPMR_ID = 40 AND EPMRTPITM_ID = 501"});
  // Only the number differs from what was read, so the file column must be left alone and F2
  // stays.
  Itm(*a.Record, 501)->SetValNum(86);
  ASSERT_TRUE(a.Map->Save(id)) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(file(), QByteArray("F2"));
  // A now reads F2, B puts F3 in its place, and A loads F4: this time the file itself is in
  // conflict.
  a.Open(DtMdObj(), 40);
  ExecCommittedOn(pair.B(), {"UPDATE EPMRINDVAL SET EPMRINDV_FILE = 'F3' WHERE EPMR_ID = 40 AND EPMRTPITM_ID = 501"});
  QByteArray bytes("F4");
  // QBuffer works directly on the given array, so bytes has to outlive it, and it must be open
  // before it can be read.
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  Itm(*a.Record, 501)->LoadFile(&buf);
  boxes.Clear();
  EXPECT_FALSE(a.Map->Save(id));
  EXPECT_TRUE(boxes.Last().contains(cRowChangedByAnother)) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(file(), QByteArray("F3"));
  // B's map was opened over an object of the pair, so the maps are released before the pair stops.
  b.Map.reset();
  a.Map.reset();
  pair.Stop();
}

// A stored visit result no longer valid for the visit's service group: the
// record still opens, with the stored name and the validator's warning.
TEST_F(EPMRMapTest, AnOutdatedVisitResultStillLoads) {
  // Result 301 belongs to service group 1 while the visit is in group 2, which is what makes the
  // stored result invalid.
  ExecCommitted({"INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID) VALUES (301, 'Выздоровление', 1)",
                 "UPDATE VISITMED SET RSLTOBR_ID = 301, USLGRP_ID = 2 WHERE VISMD_CD = 300",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, USER_ID, VISMD_ID) VALUES (40, 1, 1, 300)"});
  // The validator is reached through a global pointer. It is deleted and set back to null after
  // the last check, so that later tests do not meet a destroyed object.
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  MsgRecorder boxes;
  TEPMR r;
  r.Id = 40;
  r.EPMRTpId = 1;
  TEPMRMap map(DtMdObj(), &r);
  QString msg;
  EXPECT_TRUE(map.LoadEPMR(msg)) << msg.toStdString();
  // The invalid result is kept as stored, not cleared, so opening the record loses nothing.
  EXPECT_EQ(r.RsltObrId().toInt(), 301);
  EXPECT_EQ(r.RsltObrName, "Выздоровление");
  EXPECT_EQ(r.UslGrpId.toInt(), 2);
  // One warning, not several. The check is fatal because the next line takes the first text of the
  // list.
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts().first().contains("Результат обращения")) << boxes.Texts().first().toStdString();
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
}

// Every look-up of the editor runs against the reference schema and answers.
TEST_F(EPMRMapTest, TheLookUps) {
  ExecCommitted({"INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (7, 1, 'Вариант')",
                 "UPDATE VISITMED SET MDPRSSET_ID = 5, USLGRP_ID = 2 WHERE VISMD_CD = 300",
                 "INSERT INTO LPU (LPU_ID, LPU_NAME) VALUES (3, 'Поликлиника')",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, MDPRSSET_ID, EPMR_DTTM_BEG) VALUES (40, 1, 8, 5, "
                 "'2026-01-05 10:20:00')",
                 "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_TXT, EPMRINDV_NUM) VALUES (40, 502, 'Прежний', NULL)"});
  ErrorCatcher errors;
  TEPMR r;
  TEPMRMap map(DtMdObj(), &r);
  QString text, msg;
  map.GetTpName(1, text);
  EXPECT_EQ(text, "Осмотр");
  TStringList opts(true);
  map.FillOptValLst(1, &opts);
  ASSERT_EQ(opts.Count(), 2);
  EXPECT_EQ(opts.Strings(1), "Вариант");
  EXPECT_TRUE(VarIsClear(static_cast<TObjVar*>(opts.Objects(0))->Value));
  EXPECT_EQ(map.GetVisMdPrsSetId(300), 5);
  EXPECT_EQ(map.GetVisMdPrsSetId(301), -1);
  QVariant grp;
  map.GetVisUslGrpId(300, grp);
  EXPECT_EQ(grp.toInt(), 2);
  // Starting from 0 shows that the call itself wrote -1. It still returns true: a service without
  // a staff set is an answer, not a failure.
  int setId = 0;
  EXPECT_TRUE(map.GetPrsUslMdPrsSetId(77, setId, msg)) << msg.toStdString();
  EXPECT_EQ(setId, -1);
  EXPECT_TRUE(map.GetPrsUslPodrCd(77, text, msg)) << msg.toStdString();
  map.GetPrsScStText(8, text, QDate(2026, 1, 1));
  EXPECT_TRUE(text.isEmpty());
  map.GetCurUserName(text);
  EXPECT_EQ(text, "SYSDBA");
  map.GetLpuName(3, text);
  EXPECT_EQ(text, "Поликлиника");
  // An unknown key throws here, whereas GetVisMdPrsSetId above answers -1.
  EXPECT_THROW(map.GetLpuName(4, text), std::exception);
  TStringList prior(true);
  // The limit of 1 February lets in record 40, begun on 5 January.
  map.FillPriorEPMRLst(8, &prior, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
  EXPECT_EQ(prior.Count(), 1);
  // EXPECT_EQ does not stop the test, so the guard keeps an empty list from being indexed.
  if (prior.Count()) {
    EXPECT_EQ(prior.Strings(0), "05.01.2026 10:20: Иванов И.И.");
  }
  TStringList dgns;
  map.FillVisDgnsLst(300, &dgns);
  EXPECT_EQ(dgns.Count(), 0);
  TEPMRTpItm itm(DtMdObj());
  itm.SetId(502);
  // The stored row has a text but a NULL number. The text is taken over, while the 3 set here must
  // survive the load.
  itm.SetValNum(3);
  map.LoadItmValFromEPMR(40, &itm);
  EXPECT_EQ(itm.ValTxt(), "Прежний");
  EXPECT_EQ(itm.ValNum(), 3);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// Item 502's values: 900 "Хрипы" > 902 "сухие" > 903 "справа" (a default),
// 900 > 904 without a name, 901 "Есть"; its text value "Без особенностей".
class EPMRMapValTest : public EPMRMapTest {
protected:
  // The base set-up has to run first: value 900 is updated here, not inserted, and the new values
  // hang below it.
  void SetUp() override {
    EPMRMapTest::SetUp();
    // Parents come before their children. The level is 1 directly below a top value and 2 one step
    // deeper, and 902 and 904 are numbered 1 and 2 under the same parent.
    ExecCommitted({
        "UPDATE EPMRTPITMVAL SET EPMRTPIV_NAME = 'Хрипы' WHERE EPMRTPIV_ID = 900",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
        "EPMRTPIV_DEFLT) VALUES (902, 502, 900, 1, 1, 'сухие', 0)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, "
        "EPMRTPIV_DEFLT) VALUES (903, 502, 902, 2, 1, 'справа', 1)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_DEFLT) "
        "VALUES (904, 502, 900, 1, 2, 0)",
        "INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT) VALUES (1, 502, 'Без особенностей')",
    });
  }
  static std::unique_ptr<TStringList> Ids(const QStringList& ids) {
    auto l = std::make_unique<TStringList>();
    for (const QString& i : ids) l->Add(i);
    return l;
  }
};

// The lists of chosen ids are passed in directly, so the texts are built without a saved record.
// The second half loads the template alone and checks the descriptions built for its items.
TEST_F(EPMRMapValTest, ValueTextsDefaultsAndDescriptions) {
  ErrorCatcher errors;
  TEPMR r;
  TEPMRMap map(DtMdObj(), &r);
  // Values is the text of the chosen values alone; Joined adds the item's text value after a line
  // break.
  struct Case {
    const char* Name;
    QStringList Chosen;
    const char* Values;
    const char* Joined;
  };
  // A descendant is described by the path below its top value: 902 gives "сухие" and 903 gives
  // "сухие справа", without "Хрипы". The nameless 904 adds nothing, not even a separator, and with
  // nothing chosen the joined text starts without a line break.
  const Case cases[] = {
      {"a top value with two described descendants", {"900", "902", "903"}, "Хрипы; сухие; сухие справа",
       "Хрипы; сухие; сухие справа\r\nБез особенностей"},
      {"a descendant without a description", {"900", "904"}, "Хрипы", "Хрипы\r\nБез особенностей"},
      {"nothing chosen", {}, "", "Без особенностей"},
  };
  for (const Case& c : cases) {
    const auto list = Ids(c.Chosen);
    const TStringList* ids = list.get();
    QString text;
    // The text still holds the result of the case before, so the empty answer for "nothing chosen"
    // shows that it is replaced.
    map.GetValSetText(502, VarNull(), text, ids);
    EXPECT_EQ(text, QString::fromUtf8(c.Values)) << c.Name;
    map.GetItmValText(502, VarNull(), text, ids);
    EXPECT_EQ(text, QString::fromUtf8(c.Joined)) << c.Name;
  }
  TStringList defaults;
  map.FillDefaultValIds(502, VarNull(), &defaults);
  EXPECT_EQ(defaults.Count(), 1);
  // 903 is the value inserted with the default mark; its parent 902 is not taken along.
  EXPECT_EQ(defaults.Strings(0), "903");
  QString txt;
  map.GetItmTxtDefault(502, 77, txt);  // another variant has no text
  EXPECT_TRUE(txt.isEmpty());

  // No record id is set, so the load serves to bring in the template's items.
  r.EPMRTpId = 1;
  QString msg;
  ASSERT_TRUE(map.LoadEPMR(msg)) << msg.toStdString();
  ASSERT_TRUE(map.BuildItmDescrs(msg)) << msg.toStdString();
  TEPMRTpItm* itm = Itm(r, 502);
  // Each line begins with a carriage return and each level adds five spaces: 902 has five, 903 has
  // ten. The default 903 is underlined, and the nameless 904 leaves a line of spaces alone.
  EXPECT_EQ(itm->ValTxt().toStdString(), "\r<i>Значение: ()</i>\rХрипы\r     сухие\r          <u>справа</u>\r     \rЕсть\r"
                           "\r<i>Текст:</i>\rБез особенностей");
  EXPECT_TRUE(Itm(r, 510)->ValTxt().isEmpty());
  // The descriptions are kept in the items' text values, so they can be removed again without
  // touching the database.
  map.ClearItmTexts();
  EXPECT_TRUE(itm->ValTxt().isEmpty());

  r.BMIAgeId = 6;
  // 99 matches no band and the third id is left unset. Both give an empty name without an error
  // message.
  r.HeightAgeId = 99;
  QString h, b, c;
  map.GetSdsBandNames(h, b, c);
  EXPECT_EQ(b, "(> +2 SDS) Ожирение");
  EXPECT_TRUE(h.isEmpty());
  EXPECT_TRUE(c.isEmpty());
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// The chooser shown by the engine, driven through its controls while modal.
class EPMRChooserTest : public EPMRMapValTest {
protected:
  // Searches parents and children alike and gives nullptr when no node has the id.
  static QTreeWidgetItem* Node(TfrmPrmEPMRTpItmVal* dlg, int id) {
    for (QTreeWidgetItemIterator it(dlg->tvVal); *it; ++it)
      if (TfrmPrmEPMRTpItmVal::NodeId(*it) == id) return *it;
    return nullptr;
  }
  // The click goes to the viewport because visualItemRect is given in its coordinates. ASSERT_NE
  // needs a function returning void and leaves only this helper, not the test.
  static void Click(TfrmPrmEPMRTpItmVal* dlg, int id, Qt::KeyboardModifiers mods = {}) {
    QTreeWidgetItem* n = Node(dlg, id);
    ASSERT_NE(n, nullptr) << id;
    QTest::mouseClick(dlg->tvVal->viewport(), Qt::LeftButton, mods, dlg->tvVal->visualItemRect(n).center());
  }
  // The ids come in tree order, not in the order of the clicks, so 903 under 900 stands before
  // 901.
  static QList<int> Ticked(TfrmPrmEPMRTpItmVal* dlg) {
    QList<int> out;
    for (QTreeWidgetItemIterator it(dlg->tvVal); *it; ++it)
      if (TfrmPrmEPMRTpItmVal::IsTicked(*it)) out << TfrmPrmEPMRTpItmVal::NodeId(*it);
    return out;
  }
  // Runs the chooser for item 502 with the chosen ids, acting on it once shown.
  bool Choose(const QList<int>& chosen, const std::function<void(TfrmPrmEPMRTpItmVal*)>& act, QList<int>& result,
              QString& text) {
    TEPMR r;
    TEPMRMap map(DtMdObj(), &r);
    TEPMRTpItm itm(DtMdObj());
    itm.SetId(502);
    for (int id : chosen) {
      auto* v = new TEPMRTpItmVal(nullptr);
      v->SetId(id);
      itm.ValLst()->Add(v);
    }
    bool acted = false;
    // Queued before the call below, which does not return until the dialog is closed; the timer
    // fires inside the dialog's event loop. The captured locals are still alive then, because this
    // function is waiting in that call.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TfrmPrmEPMRTpItmVal*>(QApplication::activeModalWidget());
      if (!dlg) return;
      acted = true;
      act(dlg);
    });
    const bool ok = map.ChooseItmVal(&itm, VarNull(), text);
    // Fails the test if no chooser became the active window, in which case act was never run.
    EXPECT_TRUE(acted);
    // Callers reuse the list. It is filled after a cancel too, so that they can see the item was
    // left alone.
    result.clear();
    for (int i = 0; i < itm.ValLst()->Count(); ++i) result << itm.ValLst()->GetItem(i)->Id();
    return ok;
  }
};

TEST_F(EPMRChooserTest, ClicksTicksAndTheResult) {
  ErrorCatcher errors;
  QList<int> result;
  QString text;
  // Unknown ids drop out; a plain click unticks the other leaf, Ctrl+click keeps both.
  ASSERT_TRUE(Choose({903, 9999},
                     [](TfrmPrmEPMRTpItmVal* dlg) {
                       EXPECT_EQ(dlg->windowTitle(), "Выбор значения показателя");
                       EXPECT_EQ(Ticked(dlg), QList<int>{903});
                       SaveScreenshot(*dlg, "frmPrmEPMRTpItmVal");
                       // The ticks go from 903 to 901 alone here, and the Ctrl+click below brings
                       // 903 back beside it.
                       Click(dlg, 901);
                       EXPECT_EQ(Ticked(dlg), QList<int>{901});
                       Click(dlg, 903, Qt::ControlModifier);
                       EXPECT_EQ(Ticked(dlg), (QList<int>{903, 901}));
                       // Space: alone it keeps only the current node, with Ctrl it toggles it.
                       dlg->tvVal->setCurrentItem(Node(dlg, 901), 0, QItemSelectionModel::NoUpdate);
                       // 901 is current and ticked, so the first Space clears everything, 903
                       // included; the second one ticks 901 alone.
                       QTest::keyClick(dlg->tvVal, Qt::Key_Space);
                       EXPECT_EQ(Ticked(dlg), QList<int>{});
                       QTest::keyClick(dlg->tvVal, Qt::Key_Space);
                       EXPECT_EQ(Ticked(dlg), QList<int>{901});
                       // NoUpdate moves the current node without selecting it, so any change of
                       // the ticks comes from the key.
                       dlg->tvVal->setCurrentItem(Node(dlg, 903), 0, QItemSelectionModel::NoUpdate);
                       QTest::keyClick(dlg->tvVal, Qt::Key_Space, Qt::ControlModifier);
                       EXPECT_EQ(Ticked(dlg), (QList<int>{903, 901}));
                       dlg->btnOk->click();
                     },
                     result, text));
  EXPECT_EQ(result, (QList<int>{903, 901}));
  // 903 gives its path below "Хрипы", 901 its own name, and the stored text follows since the text
  // page was not edited.
  EXPECT_EQ(text, "сухие справа; Есть\r\nБез особенностей");

  // Every node, parents too; the text page's text replaces the stored one.
  ASSERT_TRUE(Choose({},
                     [](TfrmPrmEPMRTpItmVal* dlg) {
                       dlg->btnSelectAll->click();
                       dlg->mmText->setPlainText("Своё");
                       dlg->btnOk->click();
                     },
                     result, text));
  // The nameless 904 is chosen as well: having no description keeps a value out of the text, not
  // out of the result.
  EXPECT_EQ(result, (QList<int>{900, 902, 903, 904, 901}));
  EXPECT_TRUE(text.endsWith("\r\nСвоё")) << text.toStdString();

  // The defaults alone; a cancel changes nothing.
  EXPECT_FALSE(Choose({901},
                      [](TfrmPrmEPMRTpItmVal* dlg) {
                        // Everything is unticked first, so the 903 seen afterwards can only come
                        // from the default button.
                        dlg->btnUnselectAll->click();
                        dlg->btnDefault->click();
                        EXPECT_EQ(Ticked(dlg), QList<int>{903});
                        dlg->btnCancel->click();
                      },
                      result, text));
  // The dialog had 903 ticked when it was cancelled, yet the item still holds 901.
  EXPECT_EQ(result, QList<int>{901});
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}
}  // namespace
