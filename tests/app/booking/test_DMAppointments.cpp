// The booking data module on a fresh database: the sheet reads with their
// filters, the free-slot schedule of a doctor, the lists, the four printouts
// on their prepared pages, and the annex and visit choices.
#include "BookingFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "AppProc.h"
#include "DMAppointments.h"
#include "FieldAccess.h"
#include "ModalDriver.h"
#include "PrmCmbBx.h"
#include "PrmSelVisMdId.h"
#include "RepPages.h"
#include "RepReport.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnUsl.h"

namespace {

// Each test starts from the same seeded rows plus a module built on them. Doctors 1 and 2,
// specialities 1 and 2 and departments 10 and 11 are used here without being inserted, so they
// have to come from BookingTest::SetUp, which runs first.
class ApptTest : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    // Later rows refer to earlier ids, so the order runs from track to segment to booking to
    // service item. PRSUSL_MM_BEG counts minutes from midnight: 570 is 9 * 60 + 30, that is 09:30,
    // inside segment 200. Booking 501 has a name but a NULL PRS_ID, which gives the tests a
    // patient without a record.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME_SH) VALUES (1, '0101', 'Поликлиника 1')",
        "UPDATE PODR SET PODR_CRD_PREF = 'A' WHERE PODR_ID = 10",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_MM_CNT) VALUES (200, 'U200', 'B01', 'Приём', 15)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, USL_MM_CNT) VALUES (201, 'U201', 'B02', 'Анализ', 20)",
        // Doctor 1 on 02.03: 09:00-10:00 speciality 1, 11:00-12:00 speciality 2; on 03.03 10:00-11:00.
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(200, 100, '09:00', '10:00', 1, 10)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(201, 100, '11:00', '12:00', 2, 11)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (102, 1, '03.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID, PODR_ID) VALUES "
        "(202, 102, '10:00', '11:00', 1, 10)",
        // Doctor 2's day without segments.
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 2, '02.03.2020', 1)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', 'Пётр', "
        "'М', '01.01.1990')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (300, 10, '12')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (300, NULL, '15')",
        // 09:30 for 15 minutes, one service; 03.03 10:00 for 30 minutes, two services.
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME, PRS_SEX, "
        "PRS_DT_BITH, PRS_PHONE_WORK) VALUES (500, 200, 300, 570, 15, 'Иванов', 'Пётр', 'М', '01.01.1990', '123')",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (500, 200, 15)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME, PRS_NAME) VALUES "
        "(501, 202, NULL, 600, 30, 'Сидоров', 'Олег')",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (501, 200, 15)",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (501, 201, 15)",
    });
    Appt = std::make_unique<TDtMdAppointments>(nullptr, DtMdObj());
    // The slot step is a global that outlives the test, so it is saved here and put back in
    // TearDown. The expected slot times below hold for a step of 15.
    FKeptStep = gGlbVar->MmStep;
    gGlbVar->MmStep = 15;
  }
  // The module goes before the base fixture is torn down, because it was built on the object from
  // DtMdObj().
  void TearDown() override {
    gGlbVar->MmStep = FKeptStep;
    Appt.reset();
    BookingTest::TearDown();
  }
  // Filter for March 2020 in which -1 means no restriction. The speciality is passed as text
  // because it may hold a set of ids, not just one.
  static TApptFilter Period(const QString& spc = "-1", const QString& doct = "-1", int podr = -1) {
    return TApptFilter{1, spc, QDate(2020, 3, 1), QDate(2020, 3, 31), doct, podr};
  }
  // The rows of a dataset as "field=value|…" of the given fields.
  static QStringList Rows(TDataSet* d, const QStringList& fields) {
    // Reads from the first row to the end and leaves the cursor there, so a caller that wants a
    // certain row must position the dataset again. Nulls become empty cells; dates lose their year
    // and date-times also their time of day, so 02.03.2020 gives "02.03".
    QStringList out;
    for (d->First(); !d->Eof(); d->Next()) {
      QStringList cells;
      for (const QString& f : fields) {
        TField* fld = d->FieldByName(f);
        const QVariant v = fld->Value();
        if (VarIsClear(v)) cells << QString();
        else if (v.typeId() == QMetaType::QTime) cells << v.toTime().toString("HH:mm");
        else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) cells << v.toDate().toString("dd.MM");
        else cells << fld->AsString();
      }
      out << cells.join('|');
    }
    return out;
  }
  std::unique_ptr<TDtMdAppointments> Appt;

private:
  quint8 FKeptStep = 15;
};

TEST_F(ApptTest, SheetReadsFilterTracksAndKeepAllTheirSegments) {
  // The track ids are compared as an ordered list, so {100, 102} also fixes the order. The id text
  // is reduced to its numbers: " 2 , x; DROP TABLE DOCT" gives the same result as "2", while "abc"
  // leaves no number and counts as no filter. Track 101 lies in the period but has no segments, so
  // it is not listed.
  struct Case {
    const char* name;
    TApptFilter f;
    std::vector<int> tracks;
    int segmsOfFirst;
  } cases[] = {
      {"no filter", Period(), {100, 102}, 2},
      // One matching segment lists the track with all its segments.
      {"speciality 2", Period("2"), {100}, 2},
      {"hand-edited id set", Period(" 2 , x; DROP TABLE DOCT"), {100}, 2},
      {"text only: no filter", Period("abc"), {100, 102}, 2},
      {"department 10", Period("-1", "-1", 10), {100, 102}, 2},
      {"doctor 2 has no segments", Period("-1", "2"), {}, 0},
      {"empty period", TApptFilter{1, "", QDate(2020, 4, 1), QDate(2020, 4, 30), "", -1}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TApptSheetRows rows;
    ASSERT_TRUE(Appt->ReadSheet(c.f, rows));
    std::vector<int> ids;
    for (const auto& t : rows.Tracks) ids.push_back(t.TmTrId);
    EXPECT_EQ(ids, c.tracks);
    // The segment count is compared when a track came back; the 0 in the cases without tracks is a
    // filler.
    if (!rows.Tracks.empty()) {
      EXPECT_EQ(int(rows.Tracks[0].Segms.size()), c.segmsOfFirst);
    }
  }
  TApptSheetRows rows;
  ASSERT_TRUE(Appt->ReadSheet(Period(), rows));
  // Track 100, segment 200. This is a reference into rows, so rows must not be read again while it
  // is in use.
  const auto& s = rows.Tracks[0].Segms[0];
  EXPECT_EQ(s.TmBeg, QTime(9, 0));
  EXPECT_EQ(s.MdSpcName, "Терапия");
  ASSERT_EQ(s.PrsUsl.size(), 1u);
  EXPECT_EQ(s.PrsUsl[0].PrsId.toInt(), 300);
  EXPECT_EQ(s.PrsUsl[0].MmBeg, 570);
  // Track 102 holds booking 501 with two services. They must arrive as one booking with two items,
  // not as two bookings.
  ASSERT_EQ(rows.Tracks[1].Segms[0].PrsUsl.size(), 1u);
  EXPECT_EQ(rows.Tracks[1].Segms[0].PrsUsl[0].Items.size(), 2u);
  // The missing patient id has to stay null; a 0 would look like a real id.
  EXPECT_TRUE(VarIsClear(rows.Tracks[1].Segms[0].PrsUsl[0].PrsId));
  // The same rows through the per-id queries.
  std::vector<TPrsUslRow> seg;
  // The argument is a segment id here, whereas OpenTimeSegm below takes a track id.
  ASSERT_TRUE(Appt->ReadPrsUsl(202, seg));
  ASSERT_EQ(seg.size(), 1u);
  EXPECT_EQ(seg[0].Items.size(), 2u);
  TIBQuery* q = Appt->OpenTimeSegm(100);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(ApptTest, DoctScheduleShowsFreeSlotsAroundBookings) {
  TClientDataSet* d = Appt->BuildDoctSchedule(1, 1, QDate(2020, 3, 2), QDate(2020, 3, 3), -1);
  ASSERT_NE(d, nullptr);
  const QStringList rows = Rows(d, {"TMTR_DT", "PRSUSL_TM_BEG", "USL_MM_CNT", "PRSCRD_DESCR", "USL_DESCR"});
  // Segment 200 in steps of 15 gives 09:00 and 09:15 free, the booking at 09:30, then 09:30 + 15 =
  // 09:45 free; 10:00 is the end and gets no row. Segment 201 has no bookings and adds no rows.
  // The date stands on the first row of a day. Card 12 belongs to department 10 and takes its
  // prefix, giving "A.12"; card 15 has no department and stays bare.
  const QStringList expected = {
      "02.03|09:00|||", "|09:15|||", "|09:30|15|A.12; 15|B01, Приём", "|09:45|||",
      // Two services: two rows at the same time, the next free slot after the booking's end.
      "03.03|10:00|30||B01, Приём", "|10:00|30||B02, Анализ", "|10:30|||", "|10:45|||"};
  EXPECT_EQ(rows, expected) << rows.join('\n').toStdString();
  // Rows left the cursor at the end, so the 09:30 booking is looked up again by its length, which
  // no other row shares.
  ASSERT_TRUE(d->Locate("USL_MM_CNT", 15));
  EXPECT_EQ(Txt(d, "PRS_DESCR"), "300, Иванов Пётр , М, 01.01.1990; тел. раб: 123");
  // RepTitle and LpuDescr take no arguments and describe the schedule built last, so they are
  // checked before the next build.
  EXPECT_EQ(Appt->RepTitle(), "Расписание приёма врача [101, Акулова А. .] подразделения: (Все) на период: "
                              "[02.03.2020 - 03.03.2020]");
  EXPECT_EQ(Appt->LpuDescr(), "0101, Поликлиника 1");
  // No bookings in the period: an empty table; a step of 0 falls back to nothing but the bookings.
  d = Appt->BuildDoctSchedule(1, 1, QDate(2020, 3, 4), QDate(2020, 3, 31), -1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->RecordCount(), 0);
  // With both the booking length and the step at 0, adding either to the current time would never
  // move it forward, so the build must still come to an end. On 02.03 that leaves booking 500 with
  // its single service: one row.
  ExecCommitted({"UPDATE PERSUSL SET PRSUSL_MM_CNT = 0"});
  gGlbVar->MmStep = 0;
  d = Appt->BuildDoctSchedule(1, 1, QDate(2020, 3, 2), QDate(2020, 3, 2), -1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->RecordCount(), 1);
}

TEST_F(ApptTest, ListsAndDescriptions) {
  EXPECT_EQ(Appt->GetLpuDescr(-1), "Все");
  EXPECT_EQ(Appt->GetPodrDescr(-1), "Все");
  EXPECT_EQ(Appt->GetLpuDescr(1), "0101, Поликлиника 1");
  EXPECT_EQ(Appt->GetPodrDescr(10), "01, Терапевтическое");
  TStringList doct(true);
  ASSERT_TRUE(Appt->FillDoctList(Period(), doct));
  // One entry per doctor and speciality, not per segment: doctor 1 has three segments in the
  // period, two of them in speciality 1, which gives two entries. Doctor 2 has no segments and is
  // absent.
  ASSERT_EQ(doct.Count(), 2);
  EXPECT_EQ(doct.Strings(0), "  101, Акулова А. ., (27) Терапия");
  EXPECT_EQ(doct.Strings(1), "  101, Акулова А. ., (76) Педиатрия");
  // The attached object carries the speciality id, 2, while the text shows its code, 76. The cast
  // must match the type that FillDoctList attaches.
  EXPECT_EQ(static_cast<TDoctSel*>(doct.Objects(1))->MdSpcId.toInt(), 2);
  TStringList dates;
  ASSERT_TRUE(Appt->FillDateList(Period(), dates));
  // 02.03 has two tracks, one per doctor, yet appears once.
  EXPECT_EQ(dates.Count(), 2);
  EXPECT_EQ(dates.Strings(0), "02.03.2020");
  TStringList prs(true);
  ASSERT_TRUE(Appt->FillPrsList(Period(), prs));
  ASSERT_EQ(prs.Count(), 2);
  EXPECT_EQ(prs.Strings(0), "300, Иванов Пётр , М, 01.01.1990");
  EXPECT_EQ(static_cast<TCdVar*>(prs.Objects(0))->Value.toInt(), 300);
  // Missing parts leave their separators in place, so a patient without id, sex and birth date
  // still gives the full pattern. The attached value is null, as there is no id to filter by.
  EXPECT_EQ(prs.Strings(1), ", Сидоров Олег , , ");
  EXPECT_TRUE(VarIsClear(static_cast<TCdVar*>(prs.Objects(1))->Value));
}

TEST_F(ApptTest, FourPrintoutsOnTheirPreparedPages) {
  TRepPreparedPages pages;
  int shows = 0;
  // The handler stands in for showing the report and keeps the prepared pages so they can be
  // searched after PrintSchedule returns. It holds references to locals of this test and must not
  // outlive them.
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& r) {
    ++shows;
    pages = r.PreparedPages();
  });
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  // Records message boxes; their texts explain a failed build or print, and the list has to be
  // empty at the end.
  MsgRecorder rec;
  // Each build is a callable, so it runs right before its own print. The title belongs to the last
  // build, and building all four up front would put the wrong one on the pages.
  struct Case {
    const char* file;
    std::function<TClientDataSet*()> build;
    const char* title;
    const char* row;
  } cases[] = {
      {"Appointment.fr3", [&] { return Appt->BuildPeriodSchedule(1, -1, QDate(2020, 3, 2), QDate(2020, 3, 3)); },
       "Расписание за период: 02.03.2020 - 03.03.2020", "Пнд"},
      {"AppointmentDoct.fr3", [&] { return Appt->BuildDoctSchedule(1, 1, QDate(2020, 3, 2), QDate(2020, 3, 2), -1); },
       "Расписание приёма врача [101, Акулова А. .]", "A.12; 15"},
      {"AppointmentDt.fr3", [&] { return Appt->BuildDaySchedule(1, -1, QDate(2020, 3, 2)); },
       "Расписание приёма на дату: [02.03.2020] подразделения: (Все)", "300, Иванов П. ., М, 01.01.1990"},
      {"AppointmentPrs.fr3", [&] { return Appt->BuildPrsSchedule(300, QDate(2020, 3, 1), QDate(2020, 3, 31)); },
       "Расписание посещений для пациента [300, Иванов П. ., М, 01.01.1990]", "B01, Приём"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Without this, a printout that shows nothing would be checked against the pages of the
    // previous case.
    pages.clear();
    TClientDataSet* d = c.build();
    ASSERT_NE(d, nullptr) << rec.Texts().join('|').toStdString();
    EXPECT_GE(d->RecordCount(), 1);
    ASSERT_TRUE(Appt->PrintSchedule(d, QString::fromUtf8(c.file)));
    ASSERT_FALSE(pages.empty()) << rec.Texts().join('|').toStdString();
    // The search matches part of a text: the doctor case gives just the beginning of its title.
    // "Пнд" in the first case is the weekday of 02.03.2020, a Monday.
    EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(c.title)).empty()) << Appt->RepTitle().toStdString();
    EXPECT_FALSE(pages[0].FindText("ЛПУ: 0101, Поликлиника 1").empty());
    EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(c.row)).empty());
  }
  EXPECT_EQ(shows, 4);
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join('|').toStdString();
  SetReportDir(QString());
  RepSetShowHandler(prev);
}

TEST_F(ApptTest, AnnexAndVisitChoices) {
  ExecCommitted({"INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1)",
                 "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (30, 1)",
                 "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (31, 1)"});
  // Starts with a value so that the check shows the call clearing it when the contract has no
  // annex.
  QVariant r = 99;
  Appt->SelectCntrctAnnx(30, r);
  EXPECT_TRUE(VarIsClear(r));
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (20, 30, "
                 "'1', '01.03.2020')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (20, 200, 0, 1)"});
  // A single annex is taken without asking, so no dialog handler is set up here.
  Appt->SelectCntrctAnnx(30, r);
  EXPECT_EQ(r.toInt(), 20);
  ExecCommitted({"INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT) VALUES (21, 30, "
                 "'2', '02.03.2020')",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (21, 201, "
                 "150.5, 2)"});
  // The second entry is picked in both rounds, so the button alone decides the result. The cancel
  // round starts with 21 still in r from the first round and shows that cancelling clears an
  // earlier choice.
  for (bool ok : {true, false}) {
    QStringList lines;
    QString caption;
    // Set up before the call, because the modal dialog holds SelectCntrctAnnx until a button is
    // clicked.
    OnModal<TfrmPrmCmbBx>([&](TfrmPrmCmbBx* d) {
      caption = d->windowTitle();
      for (int i = 0; i < d->cmbBx->count(); ++i) lines << d->cmbBx->itemText(i);
      d->cmbBx->setCurrentIndex(1);
      ok ? d->btnOk->click() : d->btnCancel->click();
    });
    Appt->SelectCntrctAnnx(30, r);
    EXPECT_EQ(caption, "Выбор приложения к договору");
    // The sum is price times quantity: 150.5 * 2 = 301.00 for annex 2. For annex 1 it is 0 * 1,
    // printed as ".00" without a leading zero.
    EXPECT_EQ(lines, QStringList({"Приложение №1 от 01.03.2020 на сумму: .00 руб.",
                                  "Приложение №2 от 02.03.2020 на сумму: 301.00 руб."}));
    if (ok) EXPECT_EQ(r.toInt(), 21);
    else EXPECT_TRUE(VarIsClear(r));
  }
  TStringList usl(true);
  ASSERT_TRUE(Appt->FillCntrctAnnxUslList(21, usl));
  ASSERT_EQ(usl.Count(), 1);
  // Annex 21 holds service 201, whose length of 20 minutes comes from USL; the list text is its
  // join code.
  EXPECT_EQ(static_cast<TUsl*>(usl.Objects(0))->MmCnt(), 20);
  EXPECT_EQ(usl.Strings(0), "B02");

  // Visits of the booked patient on the sheet date, at any hour, with a booked service.
  Appt->SelectPrsUslVisit(500, r);
  EXPECT_TRUE(VarIsClear(r));
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (6, 1, 'Акулова')",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (6, 11, 1)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (700, 300, '02.03.2020 10:00', 6)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (800, 700, 200)"});
  // The visit is at 10:00 and the booking at 09:30, so the match is by day, not by hour. One match
  // is taken without a dialog.
  Appt->SelectPrsUslVisit(500, r);
  EXPECT_EQ(r.toInt(), 700);
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (701, 300, '02.03.2020 14:30', 6)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (801, 701, 200)"});
  for (bool ok : {true, false}) {
    QStringList lines;
    OnModal<TfrmPrmSelVisMdId>([&](TfrmPrmSelVisMdId* d) {
      for (int i = 0; i < d->lstBxVisMd->count(); ++i) lines << d->lstBxVisMd->item(i)->text();
      d->lstBxVisMd->setCurrentRow(1);
      ok ? d->btnOk->click() : d->btnCancel->click();
    });
    Appt->SelectPrsUslVisit(500, r);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Дата: 02.03.2020; Услуга: B01; Мед перс: Акулова");
    // Both visits fall on the same day with the same service and staff, and the line shows no
    // time, so their order cannot be told from the text and either id is accepted.
    if (ok) EXPECT_TRUE(r.toInt() == 700 || r.toInt() == 701);
    else EXPECT_TRUE(VarIsClear(r));
  }
}

// The items table of the editor: the payment source text by what is set.
TEST_F(ApptTest, ItemsTableShowsThePaymentSource) {
  TClientDataSet* c = Appt->clDSPrsUslItm;
  // Both descriptions are filled in both rounds, so the choice rests on CNTRCTANNX_ID: set, it
  // gives the annex text; null, it gives the policy text.
  for (auto [annx, text] : {std::pair{QVariant(20), "Приложение 1"}, std::pair{QVariant(), "Полис 7"}}) {
    c->Append();
    Fld(c, "USL_ID")->SetValue(200);
    Fld(c, "USL_CD_JOIN")->SetValue(annx.isValid() ? "B01" : "B02");
    Fld(c, "CNTRCTANNX_ID")->SetValue(annx.isValid() ? annx : VarNull());
    Fld(c, "CNTRCTANNX_DESCR")->SetValue("Приложение 1");
    Fld(c, "PRSINS_DESCR")->SetValue("Полис 7");
    Fld(c, "VISUSL_ID")->SetValue(800);
    c->Post();
    EXPECT_EQ(Txt(c, "C_SOURCE_PAY_DESCR"), text);
    // The field holds 800, yet its display text must be empty so that the grid shows no raw id.
    EXPECT_EQ(Fld(c, "VISUSL_ID")->DisplayText(), "");
  }
}

}  // namespace
