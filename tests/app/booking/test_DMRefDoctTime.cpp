// Doctors' time sheets: days and segments written at once, the overlap
// check on save, generation for one and several doctors, and deletes that
// would orphan bookings.
#include "BookingFixture.h"

#include <QTime>

#include "FieldAccess.h"

namespace {

class DMRefDoctTimeTest : public BookingTest {
protected:
  // Day 100 (02.03.2020) and day 101 (03.03.2020) of doctor 1 in institution 1.
  void SeedDays() {
    ExecCommitted({"INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
                   "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 1, '03.03.2020', 1)",
                   "SET GENERATOR GEN_TMSGM_ID TO 500"});
  }
  void AddSegm(int id, int day, const char* beg, const char* end) {
    ExecCommitted({QString("INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES "
                           "(%1, %2, '%3', '%4', 1)")
                       .arg(id)
                       .arg(day)
                       .arg(beg, end)});
  }
  static constexpr std::array<bool, 7> cMonSat{true, true, true, true, true, true, false};
};

TEST_F(DMRefDoctTimeTest, OverlapTable) {
  const struct {
    const char* B1;
    const char* E1;
    int Day2;
    const char* B2;
    const char* E2;
    const char* Msg;  // empty: no overlap
  } cases[] = {
      {"08:00", "12:00", 100, "12:00", "16:00", "Пересечение времени: 08:00:00 - 12:00:00 для даты: 02.03.2020"},
      {"08:00", "11:59", 100, "12:00", "16:00", ""},
      {"08:00", "12:00", 101, "08:00", "12:00", ""},
      {"08:00", "12:00", 100, "09:00", "10:00", "Пересечение времени: 09:00:00 - 10:00:00 для даты: 02.03.2020"},
  };
  SeedDays();
  int id = 1;
  for (const auto& c : cases) {
    ExecCommitted({"DELETE FROM TIMESEGM"});
    AddSegm(id++, 100, c.B1, c.E1);
    AddSegm(id++, c.Day2, c.B2, c.E2);
    ASSERT_TRUE(Dm->LoadDoct(1, 1));
    QString msg;
    EXPECT_EQ(Dm->CheckTimeSegmOverlap(msg), !*c.Msg) << c.B2;
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
  }
  // Save with an unchanged doctor still refuses an overlap.
  MsgRecorder rec;
  EXPECT_FALSE(Dm->Save());
  EXPECT_EQ(rec.Last(), QString::fromUtf8(cases[3].Msg));
}

TEST_F(DMRefDoctTimeTest, DaysAndSegmentsInTheEditor) {
  SeedDays();
  AddSegm(1, 100, "08:00", "12:00");
  AddSegm(2, 100, "13:00", "14:00");
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 1));
  TDataSet* d = Dm->IBqryTimeTrackEdt;
  EXPECT_EQ(Txt(d, "C_TMTR_WDAY"), "Пнд");
  TClientDataSet* s = Dm->clDSTimeSegm;
  EXPECT_EQ(s->RecordCount(), 2);
  d->Next();
  EXPECT_EQ(s->RecordCount(), 0);
  // A new segment: speciality of the doctor only; a reversed one refused.
  s->Append();
  Fld(s, "TMSGM_TM_BEG")->SetValue(QTime(15, 0));
  Fld(s, "TMSGM_TM_END")->SetValue(QTime(14, 0));
  Fld(s, "MDSPC_CD_V021")->SetText("76");
  EXPECT_EQ(Raised([s] { s->Post(); }), "Значение 'Код спец' не найдено в списке специальностей медперсонала");
  Fld(s, "MDSPC_CD_V021")->SetText("27");
  EXPECT_EQ(Raised([s] { s->Post(); }), "Время конечное меньше времени начального!");
  Fld(s, "TMSGM_TM_END")->SetValue(QTime(16, 0));
  Fld(s, "PODR_CD_JOIN")->SetText("02");
  s->Post();
  EXPECT_EQ(Count("TIMESEGM", "WHERE TMTR_ID = 101 AND TMSGM_TM_BEG = '15:00' AND PODR_ID = 11 AND MDSPC_ID = 1"), 1);
  // A new day takes the working date.
  d->Append();
  EXPECT_EQ(Fld(d, "TMTR_DT")->AsDate(), QDate(2020, 3, 1));
  d->Post();
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1 AND TMTR_DT = '01.03.2020' AND LPU_ID = 1"), 1);

  // A booked segment or its day cannot go; nothing is written.
  ExecCommitted({"INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (1, 2, 780, 15)"});
  ASSERT_TRUE(d->Locate("TMTR_ID", 100));
  ASSERT_TRUE(s->Locate("TMSGM_ID", 2));
  rec.Clear();
  EXPECT_EQ(Raised([s] { s->Delete(); }), "(silent)");
  EXPECT_EQ(rec.Last(), "Удаление невозможно: на время приёма есть записи пациентов.");
  EXPECT_EQ(Raised([d] { d->Delete(); }), "(silent)");
  EXPECT_EQ(rec.Last(), "Удаление невозможно: на время приёма есть записи пациентов.");
  EXPECT_EQ(Count("TIMESEGM", "WHERE TMTR_ID = 100"), 2);
  EXPECT_EQ(Count("TIMETRACK", "WHERE TMTR_ID = 100"), 1);
  // Without bookings: one question, the day goes with its segments.
  ExecCommitted({"DELETE FROM PERSUSL"});
  rec.Clear();
  d->Delete();
  int questions = 0;
  for (const auto& b : rec.Boxes()) questions += b.Kind == TMsgKind::OkCancel ? 1 : 0;
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(Count("TIMESEGM", "WHERE TMTR_ID = 100"), 0);
  EXPECT_EQ(Count("TIMETRACK", "WHERE TMTR_ID = 100"), 0);
  EXPECT_FALSE(Dm->DetailsPending());
}

TEST_F(DMRefDoctTimeTest, GenerationAddsOnlyWhatIsMissing) {
  MsgRecorder rec;
  // 02.03.2020 is a Monday: Monday to Sunday 08.03 gives six days.
  const QDate b(2020, 3, 2), e(2020, 3, 8);
  ASSERT_TRUE(Dm->GenerateTimeSheet(1, -1, b, e, QTime(8, 0), QTime(12, 0), 1, cMonSat, 1));
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 6);
  EXPECT_EQ(Count("TIMESEGM", "WHERE PODR_ID IS NULL AND TMSGM_TM_BEG = '08:00' AND TMSGM_TM_END = '12:00'"), 6);
  ASSERT_TRUE(Dm->GenerateTimeSheet(1, -1, b, e, QTime(8, 0), QTime(12, 0), 1, cMonSat, 1));
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 6);
  EXPECT_EQ(Count("TIMESEGM"), 6);
  // A one-day range on the unticked Sunday writes nothing and succeeds.
  ASSERT_TRUE(Dm->GenerateTimeSheet(1, 10, QDate(2020, 3, 8), QDate(2020, 3, 8), QTime(9, 0), QTime(10, 0), 1, cMonSat, 1));
  EXPECT_EQ(Count("TIMESEGM"), 6);
  // An overlapping time is added; the next save reports it.
  ASSERT_TRUE(Dm->GenerateTimeSheet(1, 10, b, b, QTime(9, 0), QTime(13, 0), 1, cMonSat, 1));
  EXPECT_EQ(Count("TIMESEGM", "WHERE PODR_ID = 10"), 1);
  EXPECT_TRUE(rec.Boxes().empty());
  ASSERT_TRUE(Dm->LoadDoct(1, 1));
  EXPECT_FALSE(Dm->Save());
  EXPECT_TRUE(rec.Last().startsWith("Пересечение времени: ")) << rec.Last().toStdString();
}

TEST_F(DMRefDoctTimeTest, SeveralDoctorsEachWithItsFirstSpeciality) {
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (14, 2, 2)"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->RefreshDoctList(VarNull(), VarNull(), false));
  const QDate dt(2020, 3, 2);
  EXPECT_EQ(Dm->GenerateTimeSheets({1, 2, 3}, 10, dt, dt, QTime(8, 0), QTime(20, 0), cMonSat, 1), 2);
  EXPECT_EQ(Count("TIMESEGM S INNER JOIN TIMETRACK T ON T.TMTR_ID = S.TMTR_ID",
                  "WHERE T.DOCT_ID = 1 AND S.MDSPC_ID = 1 AND S.PODR_ID = 10"),
            1);
  EXPECT_EQ(Count("TIMESEGM S INNER JOIN TIMETRACK T ON T.TMTR_ID = S.TMTR_ID", "WHERE T.DOCT_ID = 2 AND S.MDSPC_ID = 1"),
            1);
  // The doctor without speciality is skipped and named once.
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 3"), 0);
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_TRUE(rec.Last().contains("103 Волков Иван")) << rec.Last().toStdString();
  EXPECT_TRUE(Dm->IBqryDoct->Active());
}

}  // namespace
