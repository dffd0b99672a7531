#pragma once
// The doctors data module on a fresh database: two specialities, two
// departments of institution 1, two services, doctors 1 (Акулова, code 101)
// and 2 (Быков, 102) with speciality 27; working date 01.03.2020,
// active institution 1; message boxes recorded.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>

#include "AppDef.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRefDoct.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

class BookingTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    FKeptDate = gPrivVar->DtWork;
    FKeptLpu = gPrivVar->LPUId;
    gPrivVar->DtWork = QDate(2020, 3, 1);
    gPrivVar->LPUId = 1;
    // The institution's settings (step of the booking minutes and the like).
    FOwnGlbVar = !gGlbVar;
    if (FOwnGlbVar) GlbVarGet(DtMdObj());
    ExecCommitted({
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (2, 76, 'Педиатрия', '01.01.2000')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN, PODR_LEV) VALUES "
        "(10, 1, '01', '01', 'Терапевтическое', 'Терапевтическое', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN, PODR_LEV) VALUES "
        "(11, 1, '02', '02', 'Детское', 'Детское', 0)",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, '102', 'Быков', 'Олег')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
        "SET GENERATOR GEN_DOCT_ID TO 50",
        "SET GENERATOR GEN_DOCTSPC_ID TO 50",
    });
    Dm = std::make_unique<TDtMdRefDoct>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    gPrivVar->DtWork = FKeptDate;
    gPrivVar->LPUId = FKeptLpu;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    if (FOwnGlbVar) GlbVarFree();
    DbTest::TearDown();
  }
  // The message an action raises: "(silent)" for a silent abort, empty when none.
  static QString Raised(const std::function<void()>& act) {
    try {
      act();
    } catch (const EAbort&) {
      return "(silent)";
    } catch (const Exception& e) {
      return e.Message();
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    return QString();
  }
  int Count(const QString& table, const QString& where = QString()) const {
    return ValueCommitted("SELECT COUNT(*) FROM " + table + " " + where).toInt();
  }
  QString Text(const QString& sql) const { return ValueCommitted(sql).toString(); }

  // Doctor 1's details: speciality 11 in department 10 from 01.01.2020, services 100 and
  // 101 from 01.01.2020, service 100 with a salary coefficient of 1.5 from that date.
  void AddDoctorDetails() {
    ExecCommitted({"INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2020')",
                   "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020')",
                   "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 101, '01.01.2020')",
                   "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY) VALUES (1, 100, '01.01.2020', 1.5)"});
  }

  std::unique_ptr<TDtMdRefDoct> Dm;

private:
  QDate FKeptDate;
  int FKeptLpu = -1;
  bool FOwnGlbVar = false;
};

#include "DMAppointments.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"

#include <QWidget>
#include <vector>

// The booking fixture with doctor 1's time segment 200 on 02.03.2020,
// 09:00-10:00, holding booking 500 at 09:00 for 20 minutes and 501 at 09:20
// for 10 (service 200 each); the minutes from 09:30 are free.
class BookingSegmentTest : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, USL_DT_BEG, USL_MM_CNT) VALUES (200, "
        "'U200', 'B01', 'Приём', 1, '01.01.2000', 10)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES (200, 100, '09:00', "
        "'10:00', 1)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) VALUES "
        "(500, 200, 540, 20, 'Сидоров')",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRS_SURNAME) VALUES "
        "(501, 200, 560, 10, 'Петров')",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (500, 200, 20)",
        "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSUSLITM_MM_CNT) VALUES (501, 200, 10)",
    });
  }
  void TearDown() override {
    FreeSheets();
    BookingTest::TearDown();
  }
  // The sheets and their modules freed (before their connection closes).
  void FreeSheets() {
    Sheets.clear();
    Appts.clear();
  }
  // The booking as a registrar's sheet on the attachment shows it, its services read.
  TPrsUsl* Booking(TDtMdObj* obj, int id) {
    Appts.push_back(std::make_unique<TDtMdAppointments>(nullptr, obj));
    Sheets.push_back(std::make_unique<QWidget>());
    auto* sheet = new TTmSheet(Sheets.back().get(), obj);
    sheet->SetDtMdAppointments(Appts.back().get());
    sheet->Load(1, "-1", QDate(2020, 3, 1), QDate(2020, 3, 31), "-1", -1);
    sheet->ApplyFilter(1, -1, -1, QDate(2020, 3, 2), -1);
    for (TPrsUsl* b : sheet->FindTrack(100)->Segms()[0]->Boxes())
      if (b->PrsUslId() == id) {
        b->LoadItems();
        return b;
      }
    return nullptr;
  }

  std::vector<std::unique_ptr<TDtMdAppointments>> Appts;
  std::vector<std::unique_ptr<QWidget>> Sheets;
};
