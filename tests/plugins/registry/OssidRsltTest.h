/*
 * Gives each case a ready module and the helpers to fill, build and read its dataset. A case adds
 * registry rows with Row, changes Head or Glb if it needs to, calls Build, and then reads values
 * with At and V. V reads the current record and At moves to it, so At goes first. Build hands Head
 * to the module again on each call, so changes made up to then take effect.
 */
#pragma once
// The output dataset's tests: a module on the test database with two
// accounts, three services (two with operations) and two patients, and the
// closed registry rows a case adds.
#include "DMAddr.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

inline const QDate cDay(2024, 3, 15);

class OssidRslt : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Module = std::make_unique<TDtMdOssidRslt>(nullptr, DtMdObj());
    Fix().Exec("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDACC_NMB) VALUES (1, 'С-1')");
    Fix().Exec("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDACC_NMB) VALUES (2, 'С-2')");
    Fix().Service(50, 1).Service(51, 1).Service(52, 1);
    Fix().Exec("UPDATE USL SET USLTP_ID = 1");
    // The one argument fills both places: operation 2 gets the code A16.02.
    for (int op : {1, 2, 3}) Fix().Exec(QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (%1, 'A16.0%1')").arg(op));
    // Service 51 has two operations (stored out of code order), 52 one.
    Fix().Exec("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (1, 51, 3)");
    Fix().Exec("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (2, 51, 1)");
    Fix().Exec("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID) VALUES (3, 52, 2)");
    Person(7, "Яковлев", QDate(2000, 1, 1));
    Person(8, "Андреев", QDate(2000, 1, 1));
    Head.AccIdList = QStringLiteral("1");
    Head.FmtOutId = 0;
    Addr = std::make_unique<TDtMdAddr>(nullptr, DtMdObj());
    Module->SetDtMdAddr(Addr.get());
    Glb = GlbVarGet(DtMdObj());
    Glb->TppCdOms = 1;
    Glb->TppCdBudget = 5;
    Glb->TppCdDms = 2;
  }
  void TearDown() override {
    // Module was given the raw address of Addr, so it goes first. Left to the destructor the order
    // would be the reverse, because members are destroyed from the last declared to the first.
    Module.reset();
    Addr.reset();
    RegistryTest::TearDown();
  }
  void Person(int prsCd, const QString& surname, const QDate& since) {
    Fix().Patient(prsCd);
    // Patients differ only in number, surname and the date of their history entry; the other name
    // parts and the sex are the same for all.
    Fix().Exec(QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, "
                              "PRS_SEX, PRS_DT_UPDATE) VALUES (NULL, %1, '%2', 'Иван', "
                              "'Петрович', 'М', %3)")
                   .arg(prsCd)
                   .arg(surname, SqlDate(since)));
  }
  // A closed registry row of account 1; extra: "COL = value" pairs.
  void Row(int prsCd, int usl, const QDate& vis, double sm, double qty, const QString& extra = QString()) {
    // The two lists run in parallel, a column and its value at the same index. With extra "USL_SM
    // = 10; TPP_CD = 5" the value at index 6 is replaced and TPP_CD is appended to both. Values go
    // into the SQL as written, so a string brings its own quotes, and none may contain a semicolon
    // or an equals sign.
    QStringList cols{"OSSIDACC_ID", "PRSSL_CLOSED", "PRS_CD", "PRS_CD_PAR", "USL_ID_OSSID", "VIS_DT", "USL_SM",
                     "VISUSL_QTY", "DT_BEG", "DT_END", "OSSID_CASE_ID"};
    QStringList vals{"1", "1", QString::number(prsCd), QString::number(prsCd), QString::number(usl), SqlDate(vis),
                     QString::number(sm), QString::number(qty), SqlDate(vis), SqlDate(vis), "1"};
    for (const QString& pair : extra.split(';', Qt::SkipEmptyParts)) {
      const QStringList kv = pair.split('=');
      const int i = cols.indexOf(kv[0].trimmed());
      if (i >= 0) vals[i] = kv[1].trimmed();
      else { cols << kv[0].trimmed(); vals << kv[1].trimmed(); }
    }
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", ")));
  }
  bool Build() {
    Module->SetAccHead(Head);
    return Module->BuildOutputDS(Module->clDSReestr, Total);
  }
  TClientDataSet& Ds() { return Module->clDSReestr; }
  QVariant V(const char* name) { return Ds().FieldByName(QLatin1String(name))->AsVariant(); }

  // Locates the output row of the patient and service.
  void At(int prsCd, int usl) { ASSERT_TRUE(Ds().Locate("PRS_CD;USL_ID_OSSID", QVariantList{prsCd, usl})); }

  std::unique_ptr<TDtMdOssidRslt> Module;
  std::unique_ptr<TDtMdAddr> Addr;
  TGlbVar* Glb = nullptr;
  TOssidAccSetParams Head;
  double Total = 0;
};
