// The booking sheet offscreen on a fresh database: columns by filter mode,
// the time range and heights, column positions by scale, the ruler's marks,
// the segment strip, and a screenshot of a loaded sheet.
#include "BookingFixture.h"

#include <QImage>
#include <QScrollArea>

#include "Screenshot.h"
#include "UnGlbVar.h"
#include "UnTimeLine.h"
#include "UnTimeSegm.h"
#include "UnTimeSegmH.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"

namespace {

// Fixture whose sheet is laid out inside an offscreen host widget. SetUp commits four tracks: 100
// and 101 on 02.03 for doctors 1 and 2, and 110 and 111 for doctor 1 on 30.01 and 01.02. Nothing
// is loaded until a test calls Load, so each test picks its own period.
class TmSheetTest : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    ExecCommitted({
        // Doctor 1 on 02.03: 08:00-12:00 and 14:00-18:00 (speciality 1), 18:00-19:00 (speciality 2).
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(200, 100, '08:00', '12:00', 1, 10)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(201, 100, '14:00', '18:00', 1, 10)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(202, 100, '18:00', '19:00', 2, 10)",
        // Doctor 2 on 02.03 09:00-13:00 with a booking of patient 300; doctor 1 on 30.01 and 01.02.
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 2, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(203, 101, '09:00', '13:00', 1, 10)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) VALUES "
        "(500, 203, 300, 570, 15, 'Иванов')",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (110, 1, '30.01.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(210, 110, '08:00', '09:00', 1, 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (111, 1, '01.02.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(211, 111, '08:00', '09:00', 1, 10)",
    });
    Appt = std::make_unique<TDtMdAppointments>(nullptr, DtMdObj());
    Host = std::make_unique<QWidget>();
    Host->resize(400, 700);
    // Host is the Qt parent and deletes the sheet, so this stays a raw pointer that must not be
    // deleted here.
    Sheet = new TTmSheet(Host.get(), DtMdObj());
    Sheet->SetDtMdAppointments(Appt.get());
    // The step is a global that the ruler test sets to 0, so it is kept here and put back in
    // TearDown.
    FKeptStep = gGlbVar->MmStep;
    gGlbVar->MmStep = 15;
  }
  void TearDown() override {
    gGlbVar->MmStep = FKeptStep;
    // The sheet goes with its host, before the appointments module whose pointer it was given.
    Host.reset();
    Appt.reset();
    BookingTest::TearDown();
  }
  // Three months cover all four tracks. Loading chooses no columns; Show does that afterwards.
  void LoadJanToMar() { Sheet->Load(1, "-1", QDate(2020, 1, 1), QDate(2020, 3, 31), "-1", -1); }
  // The window's sequence after a choice in its lists.
  int Show(int mode, int doctId, int mdSpcId, const QDate& dt, int prsId, int xScale = 1, int yScale = 1) {
    const int cols = Sheet->ApplyFilter(mode, doctId, mdSpcId, dt, prsId);
    Sheet->SetColCount(cols);
    Sheet->SetXScale(xScale);
    Sheet->SetYScale(yScale);
    QTime beg, end;
    const int minutes = Sheet->CalcTimeRange(beg, end);
    // With no visible column there is no range to set, so the height falls back to the default
    // span: 720 * 3 = 2160 for an unknown patient at scale 3.
    if (minutes <= 0) {
      Sheet->resize(Sheet->width(), Sheet->DefaultSpan() * yScale);
    } else {
      Sheet->SetTmBeg(beg);
      Sheet->SetTmEnd(end);
      Sheet->resize(Sheet->width(), minutes * yScale);
    }
    // Columns are placed last, once the count, both scales and the sheet's height are known.
    if (cols > 0) Sheet->ArrangeColumns();
    return cols;
  }
  QStringList Captions() const {
    QStringList out;
    // The order holds track ids as text, so each is turned back into a number to find its track.
    for (const QString& id : Sheet->ColumnOrder()) out << Sheet->FindTrack(id.toInt())->Caption();
    return out;
  }
  std::unique_ptr<TDtMdAppointments> Appt;
  std::unique_ptr<QWidget> Host;
  TTmSheet* Sheet = nullptr;

private:
  quint8 FKeptStep = 15;
};

TEST_F(TmSheetTest, ColumnsTimeRangeAndGeometry) {
  Sheet->Load(1, "-1", QDate(2020, 3, 2), QDate(2020, 3, 2), "-1", -1);
  ASSERT_EQ(Sheet->Tracks().size(), 2u);
  TTimeTrack* t = Sheet->FindTrack(100);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->objectName(), "TimeTrack_100");
  EXPECT_EQ(t->DoctDescr(), "101, Акулова А..");
  ASSERT_EQ(t->Segms().size(), 3u);
  EXPECT_EQ(t->Segms()[0]->objectName(), "TimeSegm_100_200");
  EXPECT_EQ(t->Segms()[0]->MdSpcDescr(), "(27, Терапия)");
  // Mode 0, doctor 1 with speciality 1: one column; the hidden 18:00-19:00 still counts.
  ASSERT_EQ(Show(0, 1, 1, QDate(), -1, 1, 2), 1);
  // isVisibleTo asks whether the segment would show if its track did, so it works although the
  // host is never shown.
  EXPECT_FALSE(t->Segms()[2]->isVisibleTo(t));
  // Minutes since midnight: 480 is 08:00 and 1140 is 19:00. The hidden last segment stretches the
  // range to 660 minutes.
  EXPECT_EQ(Sheet->MMMin(), 480);
  EXPECT_EQ(Sheet->MMMax(), 1140);
  EXPECT_EQ(Sheet->height(), 660 * 2);
  EXPECT_EQ(Captions(), QStringList{"02.03.2020"});
  // The segment 14:00-18:00 in its column.
  TTimeSegm* s = t->Segms()[1];
  // The top is 14:00 less the sheet's start, (840 - 480) * 2 = 720 pixels, and the height is four
  // hours at two pixels a minute, 480.
  EXPECT_EQ(s->geometry(), QRect(0, (840 - 480) * 2, 80, 240 * 2));
  // The first 50 pixels belong to the ruler, so the first column starts there and takes the
  // sheet's full height.
  EXPECT_EQ(t->geometry(), QRect(50, 0, 80, 1320));

  // Mode 1: both doctors of the date, by doctor text; XScale 2 puts the second at 210.
  ASSERT_EQ(Show(1, -1, -1, QDate(2020, 3, 2), -1, 2, 1), 2);
  EXPECT_EQ(Captions(), QStringList({"101, Акулова А..", "102, Быков О.."}));
  // One column of 80 * 2 pixels lies to the left, after the ruler: 50 + 160 = 210.
  EXPECT_EQ(Sheet->FindTrack(101)->x(), 210);
  EXPECT_EQ(Sheet->FindTrack(101)->width(), 160);
  EXPECT_EQ(Sheet->width(), 80 * 2 * 2 + 50);
  // The segment hidden by the speciality filter above must come back once the filter no longer
  // names one.
  EXPECT_TRUE(t->Segms()[2]->isVisibleTo(t));

  // Mode 2: the track with the patient's booking, all its segments.
  ASSERT_EQ(Show(2, -1, -1, QDate(), 300), 1);
  // Booking 500 of patient 300 sits in segment 203 of track 101, so that track alone remains,
  // captioned with both date and doctor.
  EXPECT_EQ(Captions(), QStringList{"02.03.2020; 102, Быков О.."});
  // Nobody: no column, 0 minutes, the default height.
  ASSERT_EQ(Show(2, -1, -1, QDate(), 999, 1, 3), 0);
  QTime b, e;
  EXPECT_EQ(Sheet->CalcTimeRange(b, e), 0);
  EXPECT_EQ(Sheet->height(), 720 * 3);
}

TEST_F(TmSheetTest, ModeZeroOrdersColumnsByTheDateText) {
  LoadJanToMar();
  ASSERT_EQ(Show(0, 1, 1, QDate(), -1), 3);
  // The captions sort as text, day first, so 30.01 comes after 02.03 although it is the earliest
  // date.
  EXPECT_EQ(Captions(), QStringList({"01.02.2020", "02.03.2020", "30.01.2020"}));
  SaveScreenshot(*Host, "TmSheet");
  // A reload empties everything first.
  Sheet->Clear();
  EXPECT_TRUE(Sheet->Tracks().empty());
  EXPECT_EQ(Sheet->TimeLine(), nullptr);
  EXPECT_EQ(Sheet->MMMax(), 0);
  // An empty period builds nothing, not even the ruler.
  Sheet->Load(1, "-1", QDate(2021, 1, 1), QDate(2021, 1, 31), "-1", -1);
  EXPECT_TRUE(Sheet->Tracks().empty());
  EXPECT_EQ(Sheet->TimeLine(), nullptr);
}

TEST_F(TmSheetTest, RulerMarksAndQuarterGrid) {
  // The ruler stands alone here, without a sheet: it needs only the two bounds, a scale and the
  // global step.
  TTimeLine line;
  line.resize(50, 60);
  line.SetMMMinSheet(480);
  line.SetMMMaxSheet(540);
  QStringList texts;
  std::vector<int> ys;
  for (const TTimeLine::TMark& m : line.Marks()) {
    // An asterisk marks the bold full hours, so one list checks both text and weight.
    texts << m.Text + (m.Bold ? "*" : "");
    ys.push_back(m.Y);
  }
  EXPECT_EQ(texts, QStringList({"08:00*", ":15", ":30", ":45", "09:00*"}));
  EXPECT_EQ(ys, std::vector<int>({0, 15, 30, 45, 60}));
  EXPECT_EQ(line.Marks().front().TextY, 1);
  // The last mark is at 60, the bottom edge, so its label is lifted to 46 to stay inside; the
  // first sits just below its mark.
  EXPECT_EQ(line.Marks().back().TextY, 46);
  // A step of 0: only the full hours, each at its own minute.
  gGlbVar->MmStep = 0;
  // The widget stays 60 high, yet the second mark is expected at 60 * 2 = 120: marks follow the
  // range and scale, not the widget's size.
  line.SetYScale(2);
  texts.clear();
  ys.clear();
  for (const TTimeLine::TMark& m : line.Marks()) {
    texts << m.Text;
    ys.push_back(m.Y);
  }
  EXPECT_EQ(texts, QStringList({"08:00", "09:00"}));
  EXPECT_EQ(ys, std::vector<int>({0, 120}));
  // An end before the start, 400 against 480, must give no marks at all.
  line.SetMMMaxSheet(400);
  EXPECT_TRUE(line.Marks().empty());
  // Lines start at offset 10 and step by 15 minutes * 2 = 30 pixels, with both ends of 480 to 510
  // included.
  EXPECT_EQ(QuarterGridLines(10, 2, 510, 480), std::vector<int>({10, 40, 70}));
  EXPECT_TRUE(QuarterGridLines(0, 1, 400, 480).empty());
  // Seconds are dropped: 9 * 60 + 30 = 570.
  EXPECT_EQ(TimeToMinutes(QTime(9, 30, 45)), 570);
  EXPECT_EQ(MinutesToTime(570), QTime(9, 30));
}

TEST_F(TmSheetTest, SegmentStrip) {
  Sheet->Load(1, "-1", QDate(2020, 3, 2), QDate(2020, 3, 2), "2", -1);
  TTimeSegm* s = Sheet->FindTrack(101)->Segms()[0];
  TTimeSegmH h;
  // The strip is 240 pixels for the four hours set below, so one pixel is one minute and the
  // expected positions read as minutes.
  h.resize(240, 40);
  h.SetTimeSegm(s);
  h.SetTmBeg(QTime(9, 0));
  h.SetTmEnd(QTime(13, 0));
  h.SetMMStep(15);
  h.SetSelMMOffset(60);
  h.SetSelMMCnt(30);
  h.SetPrsUslId(500);
  const auto ticks = h.Ticks();
  // 240 minutes in steps of 15 give 16 intervals and so 17 ticks, both ends counted.
  ASSERT_EQ(ticks.size(), 17u);
  EXPECT_TRUE(ticks[0].Major);
  EXPECT_EQ(ticks[0].Text, "09:00");
  EXPECT_EQ(ticks[1].Text, ":15");
  EXPECT_EQ(ticks[1].X, 15);
  EXPECT_TRUE(ticks[4].Major);
  const auto boxes = h.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The box counts as edited because its booking is the one named by SetPrsUslId.
  EXPECT_TRUE(boxes[0].Edited);
  // The booking starts at minute 570, 30 after 09:00, and lasts 15, so it fills pixels 31 to 45.
  EXPECT_EQ(boxes[0].Rect, QRect(QPoint(31, 1), QPoint(45, 13)));
  // The proposal comes from the selection alone: offset 60 and length 30, that is 10:00 to 10:30.
  EXPECT_EQ(h.Proposed(), QRect(QPoint(61, 1), QPoint(88, 12)));
  // A strip of no length draws its frame only.
  h.SetTmEnd(QTime(9, 0));
  EXPECT_TRUE(h.Ticks().empty());
  EXPECT_TRUE(h.Boxes().empty());
  EXPECT_TRUE(h.Proposed().isNull());
  const QImage img = h.grab().toImage();
  const QRgb bg = img.pixel(100, 30);
  // Every seventh column below row 15 must match the background, which shows that nothing is drawn
  // inside the frame.
  for (int y = 16; y < 40; ++y)
    for (int x = 1; x < 239; x += 7) ASSERT_EQ(img.pixel(x, y), bg) << x << "," << y;
  EXPECT_NE(img.pixel(100, 0), bg);
  // The segment's menu: "Новая запись" waits for the booking box, "Вставить" is off at creation.
  EXPECT_EQ(s->MnItmPrsUslAdd()->text(), "Новая запись");
  EXPECT_FALSE(s->MnItmPrsUslInsert()->isEnabled());
}

}  // namespace
