/*
 * Turns the registry host data into a state in which account reports can be run and examined.
 * SetUp adds invoice texts, units and prices, opens the periods with item 10 current, and points
 * the report code at Recorder and at a temporary report folder. A test then calls OpenAccounts,
 * copies the templates it needs, runs a report and reads the received rows through LinkColumn.
 */
#include "RegistryAccFixture.h"

#include "AppProc.h"
#include "DMValidate.h"
#include "IBQuery.h"
#include "RepReport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

void RegistryAccTest::SetUp() {
  RegistryHostTest::SetUp();
  ExecCommitted({
      "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME, SIZE_NAME_SH) VALUES (1, '001', 'Посещение', 'пос')",
      "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME, SIZE_NAME_SH) VALUES (2, '002', 'Услуга', 'усл')",
      "UPDATE USL SET USL_CD_JOIN = 'A01', USL_CD_EXT = 'A01.1', USL_ACCFI_NAME = 'Прием врача', SIZE_ID_MAIN = 1, "
      "SIZE_ID_ADD = 2, USL_DT_BEG = '01.01.2000' WHERE USL_CD = 1",
      "UPDATE USL SET USL_CD_JOIN = 'B02', USL_CD_EXT = 'B02.1', SIZE_ID_MAIN = 1, USL_DT_BEG = '01.01.2000' "
      "WHERE USL_CD = 2",
      "UPDATE REESTR SET USL_ID = USL_ID_OSSID",
      "UPDATE OSSIDACCOUNTFITM SET OSSIDACCFI_NAME = 'Первая', USL_ID = 2, OSSIDACCFI_QTTY_MAIN = 1, "
      "OSSIDACCFI_QTTY_ADD = 0, OSSIDACCFI_PRICE = 10, OSSIDACCFI_SM = 10 WHERE OSSIDACCFI_N_REC = 1",
      "UPDATE OSSIDACCOUNTFITM SET OSSIDACCFI_NAME = 'Вторая', USL_ID = 1, OSSIDACCFI_QTTY_MAIN = 2.5, "
      "OSSIDACCFI_QTTY_ADD = 3, OSSIDACCFI_PRICE = 4, OSSIDACCFI_SM = 10 WHERE OSSIDACCFI_N_REC = 2",
  });
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  Boxes = std::make_unique<MsgRecorder>();
  RepSetRecorder(&Recorder);
  RepSetShowHandler([](TfrxReport&) {});
  // The trailing slash is needed because CopyTemplate joins ReportDir and the file name directly.
  SetReportDir(ReportTmp.path() + QLatin1Char('/'));
  Dm = std::make_unique<TDtMdReestr>(nullptr, DtMdObj());
  Dm->PrepareQueries();
  ASSERT_TRUE(Dm->OpenOssidHd(cLpuId)) << Dm->LastError().toStdString();
  ASSERT_TRUE(Dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), int(cItmOms)));
}

void RegistryAccTest::TearDown() {
  Dm->CloseAll();
  Dm->UnprepareQueries();
  Dm.reset();
  // The recorder handed over in SetUp is a member of this fixture, so the global pointer must be
  // cleared before the fixture is destroyed.
  RepSetRecorder(nullptr);
  RepSetShowHandler(nullptr);
  SetReportDir(QString());
  Boxes.reset();
  delete gDtMdValidate;
  gDtMdValidate = nullptr;
  RegistryHostTest::TearDown();
}

void RegistryAccTest::CopyTemplate(const char* name) const {
  // QFile::copy does not overwrite, so copying the same template twice in one test fails.
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/" + QLatin1String(name),
                          ReportDir() + QLatin1String(name)))
      << name;
}

void RegistryAccTest::OpenAccounts() const {
  QString err;
  ASSERT_TRUE(Dm->OpenOssidAcc(cItmOms, QVariant(), err)) << err.toStdString();
  ASSERT_TRUE(Dm->IBqryOssidAcc()->Locate(QStringLiteral("OSSIDACC_ID"), int(cAccFree)));
  Dm->IBqryOssidAccFI()->Close();
  Dm->IBqryOssidAccFI()->Open();
}

QStringList RegistryAccTest::LinkColumn(const char* link, const char* field) const {
  const TRepRecordedLink* l = Recorder.Link(QLatin1String(link));
  // A missing link gives one marker and a missing field one marker per row; a link without rows
  // gives an empty list whether the field exists or not.
  if (!l) return {QStringLiteral("<no link>")};
  const int col = int(l->Fields.indexOf(QLatin1String(field)));
  QStringList out;
  for (const QVariantList& row : l->Rows) out << (col < 0 ? QStringLiteral("<no field>") : row.at(col).toString());
  return out;
}
