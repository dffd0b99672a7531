// Two registrars working on bookings of one doctor's time segment on a
// Firebird server at the same moment: both cannot end up holding the same
// minutes, and neither saves over what the other changed meanwhile.
#include "BookingFixture.h"

#include "AppPublObj.h"

#include "DMAppointments.h"
#include "IBDatabase.h"
#include "ServerPair.h"
#include "UnPrsUsl.h"
#include "PrsUslEdt.h"
#include "DbFixture.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "VarUtils.h"
#include "IBQuery.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"

#include <QWidget>

namespace {

class PrsUslServerTest : public BookingSegmentTest {
protected:
  void SetUp() override {
    BookingSegmentTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    // The program's handler: an error reaches the registrar translated.
    Publ.Install();
  }
  void TearDown() override {
    FreeSheets();
    Pair.Stop();
    BookingSegmentTest::TearDown();
  }
  // Pairs of bookings of the segment whose minutes overlap.
  int Overlaps() const {
    return Count("PERSUSL A", "INNER JOIN PERSUSL B ON (B.TMSGM_ID = A.TMSGM_ID) AND (B.PRSUSL_ID > A.PRSUSL_ID) "
                              "WHERE A.PRSUSL_MM_BEG < B.PRSUSL_MM_BEG + B.PRSUSL_MM_CNT AND "
                              "B.PRSUSL_MM_BEG < A.PRSUSL_MM_BEG + A.PRSUSL_MM_CNT");
  }

  TServerPair Pair;
  TAppPublObj Publ;
};

// B moves 501 to 09:40 and its save has not committed yet; A, meanwhile, moves 500 to 09:35,
// where 501 stood free of it when read. A must not save over B's minutes.
TEST_F(PrsUslServerTest, TwoRegistrarsCannotBothTakeTheSameMinutes) {
  MsgRecorder rec;
  TPrsUsl* a = Booking(DtMdObj(), 500);
  TPrsUsl* b = Booking(Pair.ObjB(), 501);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  TIBTransaction* trB = Pair.ObjB()->IBTrWrite();
  trB->StartTransaction();
  b->SetMMBeg(580);
  ASSERT_TRUE(b->Save()) << rec.Texts().join('|').toStdString();
  a->SetMMBeg(575);
  EXPECT_FALSE(a->Save());
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Конфликт блокировок на транзакции без ожидания\n(Повторите процедуру через некоторое время)")))
      << rec.Texts().join('|').toStdString();
  trB->Commit();
  EXPECT_EQ(Overlaps(), 0);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 540"), 1);
  // Tried again after B's commit, A finds B's booking in its way; a free place it gets.
  a->SetMMBeg(575);
  EXPECT_FALSE(a->Save());
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("MM: 575 длительностью 20"))) << rec.Texts().join('|').toStdString();
  a->SetMMBeg(560);
  EXPECT_TRUE(a->Save()) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Overlaps(), 0);
  EXPECT_EQ(Count("PERSUSL", "WHERE PRSUSL_ID = 500 AND PRSUSL_MM_BEG = 560"), 1);
}

// A gives booking 500 a phone number; B, who read it before, moves it: both stand. Both type a
// phone then: B's later save is refused and keeps its number; read again, it goes through.
TEST_F(PrsUslServerTest, SecondSaveOfABookingChangedMeanwhileIsRefused) {
  MsgRecorder rec;
  TPrsUsl* a = Booking(DtMdObj(), 500);
  TPrsUsl* b = Booking(Pair.ObjB(), 500);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const QString row = QStringLiteral("SELECT PRSUSL_MM_BEG || '|' || COALESCE(PRS_PHONE_HOME, '-') FROM PERSUSL "
                                     "WHERE PRSUSL_ID = 500");
  a->SetPhoneHome(QStringLiteral("22-33-44"));
  ASSERT_TRUE(a->Save()) << rec.Texts().join('|').toStdString();
  b->SetMMBeg(575);
  ASSERT_TRUE(b->Save()) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Text(row), QStringLiteral("575|22-33-44"));

  a = Booking(DtMdObj(), 500);
  b = Booking(Pair.ObjB(), 500);
  ASSERT_TRUE(a && b);
  a->SetPhoneHome(QStringLiteral("11-11-11"));
  ASSERT_TRUE(a->Save()) << rec.Texts().join('|').toStdString();
  b->SetPhoneHome(QStringLiteral("55-66-77"));
  EXPECT_FALSE(b->Save());
  EXPECT_EQ(Text(row), QStringLiteral("575|11-11-11"));
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                 "(Обновите данные и повторите изменение)")))
      << rec.Texts().join('|').toStdString();
  EXPECT_EQ(VarToStr(b->PhoneHome()), QStringLiteral("55-66-77"));
  b = Booking(Pair.ObjB(), 500);
  ASSERT_NE(b, nullptr);
  b->SetPhoneHome(QStringLiteral("55-66-77"));
  EXPECT_TRUE(b->Save()) << rec.Texts().join('|').toStdString();
  EXPECT_EQ(Text(row), QStringLiteral("575|55-66-77"));
  // Its own saves, one after another, are no conflict.
  for (int beg : {580, 585}) {
    b->SetMMBeg(beg);
    EXPECT_TRUE(b->Save()) << rec.Texts().join('|').toStdString();
  }
  EXPECT_EQ(Text(row), QStringLiteral("585|55-66-77"));
}

// The registrar's editor open on booking 500 while a visit saved at another workstation links
// its service: OK with a phone typed, OK unchanged and OK after pasting the cut box keep the
// link; removing that service is refused.
TEST_F(PrsUslServerTest, EditorOkAndPasteKeepTheVisitLink) {
  // The person complete, as the editor's OK needs; a second service beside the linked one.
  ExecCommitted({"UPDATE PERSUSL SET PRS_NAME = 'Иван', PRS_SEX = 'М', PRS_DT_BITH = '01.01.1980' WHERE PRSUSL_ID = 500",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES "
                 "(201, 'U201', 'B02', 'Анализ', 1, '01.01.2000', 10)",
                 "UPDATE PERSUSLITM SET PRSUSLITM_MM_CNT = 10 WHERE PRSUSL_ID = 500",
                 "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (500, 201, 10)"});
  MsgRecorder rec;
  RegisterPrsUslEdt();
  const QString link = QStringLiteral("SELECT COALESCE(VISUSL_ID, 0) FROM PERSUSLITM WHERE PRSUSL_ID = 500 AND USL_ID = 200");
  struct TRound {
    const char* What;
    std::function<void(TfrmPrsUslEdt*)> Edit;
    bool Paste, Refused;
  };
  const TRound rounds[] = {
      {"phone typed",
       [](TfrmPrsUslEdt* e) {
         e->edPrsPhoneHome->setText(QStringLiteral("22-33-44"));
         Q_EMIT e->edPrsPhoneHome->textEdited(e->edPrsPhoneHome->text());
       },
       false, false},
      {"unchanged", nullptr, false, false},
      {"pasted", nullptr, true, false},
      {"service removed",
       [&](TfrmPrsUslEdt* e) {
         ASSERT_TRUE(Appts.back()->clDSPrsUslItm->Locate("USL_CD_JOIN", "B01"));
         rec.QueueAnswer(true);
         e->actPrsUslItmDel->trigger();
       },
       false, true},
  };
  for (const TRound& r : rounds) {
    SCOPED_TRACE(r.What);
    ExecCommitted({"UPDATE PERSUSLITM SET VISUSL_ID = NULL WHERE PRSUSL_ID = 500"});
    TPrsUsl* a = Booking(DtMdObj(), 500);
    ASSERT_NE(a, nullptr);
    bool ran = false;
    OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
      ExecCommittedOn(Pair.B(), {"UPDATE PERSUSLITM SET VISUSL_ID = 7777 WHERE PRSUSL_ID = 500 AND USL_ID = 200"});
      if (r.Edit) r.Edit(e);
      e->btnOk->click();
      ran = true;
      if (e->isVisible()) e->btnCancel->click();
    });
    if (r.Paste) {
      a->Cut();
      a->Segm()->PastePrsUsl();
    } else {
      a->Edit();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(Text(link), QStringLiteral("7777")) << rec.Texts().join('|').toStdString();
    if (r.Refused) {
      EXPECT_TRUE(rec.Texts().join('|').contains(cRowChangedByAnother)) << rec.Texts().join('|').toStdString();
    }
  }
  EXPECT_EQ(Text(QStringLiteral("SELECT COALESCE(PRS_PHONE_HOME, '-') FROM PERSUSL WHERE PRSUSL_ID = 500")),
            QStringLiteral("22-33-44"));
}

}  // namespace
