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

  std::unique_ptr<TDtMdRefDoct> Dm;

private:
  QDate FKeptDate;
  int FKeptLpu = -1;
  bool FOwnGlbVar = false;
};
