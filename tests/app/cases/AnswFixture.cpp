/*
 * Sets up case 50 so that tests can store answers, print, and check which reports were run. SetUp
 * adds the diagnoses and points the plug-in and report directories at test ones; the library
 * double writes its calls to a log in Tmp, which Reports reads back. Directories, plug-in handles
 * and the log variable are process-wide, so TearDown resets them for the next test.
 */
#include "AnswFixture.h"

#include "AppProc.h"
#include "AppType.h"
#include "DllProc.h"
#include "RepPrm.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

void AnswTest::SetUp() {
  MdExmTest::SetUp();
  ExecCommitted({
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (10, 'I10', 'I10', "
      "'Гипертензия', 1, 0)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (11, 'I64', 'I64', "
      "'Инсульт', 1, 0)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (12, 'E11', 'E11', "
      "'Сахарный диабет', 1, 0)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) VALUES (13, 'I25', 'I25', "
      "'Хроническая ишемическая болезнь', 1, 0)",
  });
  SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
  qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
  gGlbVar->UnloadDll = false;
  gReportPrm = TReportPrm();
  SetReportDir(Tmp.filePath(QStringLiteral("Report")));
  QDir().mkpath(ReportDir());
  // The templates are empty files: they only have to exist.
  for (const char* t : {"PrsSlAnsw.fr3", "PrsSlAnswEmpty.fr3", "PrsSlAnswRslt.fr3", "MdExmDirExt.fr3", "PrsTalonAmbDD.fr3",
                        "PrsSlMdExmRouteMap.fr3", "PrsSlMdExmPsych.fr3", "PrsSlMdRepA4.fr3", "PrsSlPaspZdor.fr3",
                        "PrsSlMdExmExtract.fr3"}) {
    QFile file(ReportDir() + QLatin1String(t));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
}

void AnswTest::TearDown() {
  SetReportDir(QString());
  for (void*& h : gPlugInHandles) DllFree(h);
  SetPlugInDir(QString());
  qunsetenv("CORVINA_DOUBLE_LOG");
  MdExmTest::TearDown();
}

void AnswTest::StoreAnswers(std::initializer_list<std::pair<int, const char*>> yes) {
  QStringList sql;
  // All 40 questions get a row first, because the updates below change existing rows only; a
  // number outside 1 to 40 would store nothing.
  for (int q = 1; q <= 40; ++q)
    sql << QStringLiteral("INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID, ANSW_ID) VALUES (50, %1, 0)").arg(q);
  // A null diagnosis becomes an unquoted NULL, while {3, "I10"} stores answer 1 with 'I10' for
  // question 3.
  for (const auto& [q, ds] : yes)
    sql << QStringLiteral("UPDATE PERSSLUCHANSW SET ANSW_ID = 1, DSUN_CD = %1 WHERE PRSSL_ID = 50 AND QSTN_ID = %2")
               .arg(ds ? QStringLiteral("'%1'").arg(QLatin1String(ds)) : QStringLiteral("NULL"))
               .arg(q);
  ExecCommitted(sql);
}

QStringList AnswTest::Reports() const {
  QFile f(Tmp.filePath(QStringLiteral("calls.log")));
  // No log file yet means no calls, hence an empty list.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
    if (l.contains(QLatin1String(".RunReport"))) out << l;
  return out;
}
