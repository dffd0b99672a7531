// The whole data check with its checks on parallel attachments: on a year of
// generated records with planted hits (the benchmark's generator, a few
// thousand patients), the lines and the failure are those of the run of one
// check after the other, and "Отмена" ends the run of every worker.
#include "CancelRow.h"
#include "BenchPatients.h"
#include "BenchPrsDoc.h"
#include "BenchVisits.h"
#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "IBDatabase.h"
#include "PrintQString.h"
#include "ServerPair.h"
#include "ServiceTest.h"
#include "UnGlbVar.h"
#include "RowWriteCheck.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int cPatients = 3000;

class DataCheckParallel : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    Obj = std::make_unique<TDtMdObj>(nullptr, Db());
    // The benchmarks' fillers set the generated rows' codes by key: fixture writes.
    const TFixtureWrites fixture;
    FillBenchPatients(*Obj, cPatients, true);
    FillBenchVisits(*Obj, cPatients, 2024);
    FillBenchCheckRefs(*Obj, cPatients, 2024);
    FillBenchUslVisRefs(*Obj, cPatients, 2024);
    FillBenchPrsDocRefs(*Obj, cPatients);
    TGlbVar* glb = GlbVarGet(Obj.get());  // the settings of the generated records
    glb->TppCdOms = 1;
    glb->TppCdBudget = 2;
    glb->UslgrpCdStac = 1;
    glb->UslgrpCdDaystac = 1;
    glb->UslgrpCdAmbul = 1;
    glb->DschCdFirstSet = QStringLiteral("1, 3");
    glb->ScstIdWorking = 1;
    glb->LpuCd = QStringLiteral("720001");
    Dm = std::make_unique<TDtMdDataCheckIB>(nullptr, Obj.get());
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.DoctIdSet.Set("-1");
    Cat.SetAllChecked(true);
  }
  void TearDown() override {
    Dm.reset();
    GlbVarFree();
    Obj.reset();
    ServiceTest::TearDown();
  }
  // The run with at most workers workers; its lines, or its failure after them.
  QStringList Run(int workers) {
    Dm->ParallelWorkers = workers;
    QStringList lines;
    if (!Dm->ExecChecks(&Prm, &Cat, lines)) lines << QStringLiteral("failed: ") + Dm->LastErrMsg;
    return lines;
  }

  std::unique_ptr<TDtMdObj> Obj;
  std::unique_ptr<TDtMdDataCheckIB> Dm;
  TCheckErrLst Cat;
};

TEST_F(DataCheckParallel, TheLinesAreThoseOfTheRunOfOneCheckAfterTheOther) {
  MsgRecorder boxes;
  const QStringList one = Run(1);
  EXPECT_EQ(Dm->LastWorkers, 0);
  const QStringList shownOne = boxes.Texts();
  ASSERT_GT(one.size(), 200);
  ASSERT_FALSE(one.last().startsWith("failed: ")) << one.last().toStdString();
  boxes.Clear();
  const QStringList four = Run(4);
  EXPECT_GE(Dm->LastWorkers, 2);
  EXPECT_EQ(four, one);
  EXPECT_EQ(boxes.Texts(), shownOne);
  // A failing check ends both runs alike: the lines before it, then its failure.
  GlbVarGet(Obj.get())->DschCdFirstSet = QStringLiteral("1, x");  // 11.1 refuses a malformed setting
  const QStringList failedOne = Run(1);
  ASSERT_TRUE(failedOne.last().startsWith("failed: Проверка: 11.1 (")) << failedOne.last().toStdString();
  EXPECT_EQ(Run(4), failedOne);
  // The correction waits for the earlier checks: after 11.1's failure 12.9 neither asks nor corrects.
  Prm.CorrDataChecked = true;
  boxes.Clear();
  EXPECT_EQ(Run(4), failedOne);
  EXPECT_TRUE(boxes.Texts().filter("12.9").isEmpty()) << boxes.Texts().join('|').toStdString();
}

TEST_F(DataCheckParallel, CancelEndsEveryWorkerAtItsNextRow) {
  const QStringList all = Run(1);
  // "Отмена" pressed as soon as the window first processes events.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* indic = qobject_cast<TfrmIndic*>(w)) indic->btnCancel->click();
  });
  QStringList lines;
  Dm->ParallelWorkers = 4;
  const TCancelRow row("plugins/service/datachecks/DMDataCheckIB.cpp", "ExecChecks", TCancelAt::ByTheTest);
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, lines));
  EXPECT_TRUE(Dm->LastErrMsg.endsWith("(Принудительная отмена процесса.)")) << Dm->LastErrMsg.toStdString();
  EXPECT_GE(Dm->LastWorkers, 2);
  ASSERT_LT(lines.size(), all.size());
  EXPECT_EQ(lines, all.mid(0, lines.size()));
}

// Through a server, on a plug-in's connection sharing the host's attachment:
// with the host's log-in handed over (in memory), the checks run on several
// workers and give the lines of the run of one check after the other; the
// password is in no file of the server's folder, and the log-in is gone
// once the connection closes.
TEST_F(DataCheckParallel, ThroughAServerTheSharedConnectionRunsOnWorkers) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  const QString password = Db()->ParamValue(QStringLiteral("password"));
  ASSERT_FALSE(password.isEmpty());
  auto shared = std::make_unique<TIBDatabase>();
  shared->SetHandle(Db()->Handle());
  shared->SetOwnerLogin(Db()->DatabaseName(), Db()->Params());
  EXPECT_TRUE(shared->Params().isEmpty());
  TDtMdObj obj(nullptr, shared.get());
  Dm = std::make_unique<TDtMdDataCheckIB>(nullptr, &obj);
  MsgRecorder boxes;
  const QStringList one = Run(1);
  ASSERT_GT(one.size(), 200);
  ASSERT_FALSE(one.last().startsWith("failed: ")) << one.last().toStdString();
  const QStringList shownOne = boxes.Texts();
  boxes.Clear();
  EXPECT_EQ(Run(4), one);
  EXPECT_GE(Dm->LastWorkers, 2);
  EXPECT_EQ(boxes.Texts(), shownOne);
  Dm.reset();
  shared->Close();
  EXPECT_TRUE(shared->OwnerName().isEmpty());
  EXPECT_TRUE(shared->OwnerParams().isEmpty());
  // The server's folder: its root, its log, the database copy.
  const QString entry = pair.Entry();
  const QString folder = QFileInfo(entry.mid(entry.indexOf(QLatin1Char(':')) + 1)).absolutePath();
  int files = 0;
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray bytes = f.readAll();
    ++files;
    EXPECT_FALSE(bytes.contains(password.toUtf8())) << f.fileName().toStdString();
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)))
        << f.fileName().toStdString();
  }
  EXPECT_GT(files, 0);
}

}  // namespace
