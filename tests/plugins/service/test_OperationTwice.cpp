// An operation run twice at once, on two workstations or twice on one,
// writes its rows once: the second start is refused in Russian naming the
// holder, before the library is touched.
#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DM.h"
#include "DMFileDBF.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "LoadRecordSeam.h"
#include "BloodTstDataLoad.h"
#include "DMRef.h"
#include "MenuCmd.h"
#include "MnKladr.h"
#include "PrsIdent.h"
#include "RefProfess.h"
#include "RefRegion.h"
#include "RefWorkEnv.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "OperationLock.h"
#include "PelloraProc.h"
#include "PrintQString.h"
#include "RegXmlPairText.h"
#include "RepPrm.h"
#include "ServerPair.h"
#include "ServiceTest.h"
#include "SqlRows.h"
#include "UnGlbVar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Rows and the sums of the numeric columns of every table of the database
// (from the catalogue), one text a table.
std::map<QString, QString> TableFigures(TIBDatabase* db) {
  const QStringList cols = SqlRows(
      db, QStringLiteral("SELECT TRIM(R.RDB$RELATION_NAME), "
                         "(SELECT LIST('COALESCE(SUM(CAST(\"' || TRIM(RF.RDB$FIELD_NAME) || '\" AS DOUBLE PRECISION)), 0)', "
                         "' || ''|'' || ') FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                         "(F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE) WHERE RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                         "AND F.RDB$FIELD_TYPE IN (7, 8, 10, 16, 27) AND F.RDB$COMPUTED_BLR IS NULL) "
                         "FROM RDB$RELATIONS R WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
                         "AND R.RDB$RELATION_TYPE = 0 ORDER BY 1"));
  std::map<QString, QString> figures;
  QStringList parts;
  const auto flush = [&] {
    if (parts.isEmpty()) return;
    for (const QString& row : SqlRows(db, parts.join(QStringLiteral(" UNION ALL ")))) {
      const int bar = row.indexOf(QLatin1Char('|'));
      figures[row.left(bar)] = row.mid(bar + 1);
    }
    parts.clear();
  };
  for (const QString& row : cols) {
    const int comma = row.indexOf(QLatin1Char(','));
    const QString table = row.left(comma), sums = row.mid(comma + 1);
    // Its rows note the number of the transaction that wrote visit services:
    // no two runs have the same.
    if (table == QLatin1String("OSSID_SRCCHG")) continue;
    parts << QStringLiteral("SELECT CAST('%1|' || COUNT(*)%2 AS VARCHAR(8000)) FROM \"%1\"")
                 .arg(table, sums == QLatin1String("NULL") ? QString() : QStringLiteral(" || '|' || ") + sums);
    if (parts.size() == 40) flush();
  }
  flush();
  return figures;
}

// The tables whose figures differ, as "TABLE: before -> after".
QStringList Changed(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
  QStringList out;
  for (const auto& [table, f] : after) {
    const auto it = before.find(table);
    if (it == before.end() || it->second != f)
      out << QStringLiteral("%1: %2 -> %3").arg(table, it == before.end() ? QString() : it->second, f);
  }
  return out;
}

// Calls a function once, at the first record a load has written.
class TRecordSeam : public QObject {
public:
  explicit TRecordSeam(std::function<void()> fn) : Fn(std::move(fn)) { qApp->installEventFilter(this); }
  ~TRecordSeam() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == cLoadRecordWritten && Fn) {
      auto fn = std::move(Fn);
      Fn = nullptr;
      ++Calls;
      fn();
    }
    return false;
  }
  std::function<void()> Fn;
  int Calls = 0;
};

// Answers every modal window of the runs: a load's parameter dialog with OK
// (its values come from gReportPrm), a box with OK (the load's success, the
// missing template of its message list: the shared Report folder is left
// alone), any other window closed; records what it saw.
class TModalAnswers {
public:
  TModalAnswers() {
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      const QString cls = QString::fromLatin1(w->metaObject()->className());
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        Shown << box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        else box->accept();
      } else if (cls.startsWith(QLatin1String("TfrmPrmLoad"))) {
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOk"));
        if (!ok) return;
        Shown << cls;
        ok->click();
      } else if (auto* d = qobject_cast<QDialog*>(w)) {
        Shown << d->windowTitle();
        d->reject();
      }
    });
    Poll.start();
  }
  QTimer Poll;
  QStringList Shown;
};

// Answers the windows of one run of any operation the same way every time:
// its first dialog with OK and any later one closed, a box with Yes or OK,
// an input box with "1"; calls AtFirst once, at the first window the run
// shows (the run then holds its lock).
class TRunAnswers {
public:
  explicit TRunAnswers(std::function<void()> atFirst = {}) : AtFirst(std::move(atFirst)) {
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      if (w == Last) {
        // A window that stayed after its answer (a dialog that refused its OK) is closed.
        if (++Waits > 20) {
          Waits = 0;
          if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
          else w->close();
        }
        return;
      }
      Last = w;
      Waits = 0;
      if (!Seen) {
        Seen = true;
        if (AtFirst) AtFirst();
      }
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* ok = yes ? yes : box->button(QMessageBox::Ok);
        QMetaObject::invokeMethod(box, [box, ok] { ok ? ok->click() : box->accept(); }, Qt::QueuedConnection);
      } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
        input->setTextValue(QStringLiteral("1"));
        QMetaObject::invokeMethod(input, [input] { input->accept(); }, Qt::QueuedConnection);
      } else if (auto* d = qobject_cast<QDialog*>(w)) {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
        if (++Dialogs == 1 && ok) QMetaObject::invokeMethod(ok, [ok] { ok->click(); }, Qt::QueuedConnection);
        else QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
      }
    });
    Poll.start();
  }
  std::function<void()> AtFirst;
  QTimer Poll;
  QPointer<QWidget> Last;
  bool Seen = false;
  int Dialogs = 0;
  int Waits = 0;
};

class OperationTwiceTest : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    ExecCommitted(RegXmlPairBooksSql());
    gIsAppClosing = gIsProcRunning = false;
    *gPrivVar = TPrivVar();
    gPrivVar->LPUId = 5;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivDir = Tmp.path();
    gReportPrm = TReportPrm();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  }
  void TearDown() override {
    W.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    gPrivDir.clear();
    Ref.reset();
    Pair.Stop();
    ServiceTest::TearDown();
  }
  // The settings of institution 5 and the main window's connection on the
  // test's attachment (after the pair started, when there is one).
  void Connect() {
    GlbVarGet(DtMdObj())->SetLpu(5);
    gDtMd = new TDtMd(nullptr);
    gDtMd->IBDatabase->SetHandle(Db()->Handle());
  }
  // Workstations A (the test's connection) and B on a server; Ref an
  // embedded copy of the same committed data, for a run alone.
  void StartPair() {
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    const QString ref = Tmp.filePath(QStringLiteral("ref.fdb"));
    ASSERT_TRUE(QFile::copy(DbPath(), ref));
    Ref = std::make_unique<TIBDatabase>();
    Ref->SetDatabaseName(ref);
    Ref->Params() = ConnectParams(QStringLiteral("SYSDBA"));
    Ref->Open();
    Connect();
  }
  // The kinds of file a load reads, set in gReportPrm as its dialog shows them.
  enum TFileKind { kXmlPair, kDbf, kDbfZ };
  // Writes the file of the kind (two records of two patients, or of one
  // patient with two visits) and sets the load's parameters; the operation's code.
  int PrepareLoad(TFileKind kind) {
    if (kind == kXmlPair) {
      const QString l = WriteRegXmlPair(Tmp.path(), XmlPers(QStringLiteral("P1")),
                                        XmlZap(1, QStringLiteral("P1")) +
                                            XmlZap(2, QStringLiteral("P1"),
                                                   XmlZSl(2, 3, XmlSl(XmlUsl(QStringLiteral("1"), QStringLiteral("2024-03-02"))))));
      gReportPrm.XMLFileNameL.Set(l);
      return 28;
    }
    TClientDataSet rows;
    const bool z = kind == kDbfZ;
    struct TField {
      const char* Name;
      TFieldType Type;
      int Size;
    };
    const std::vector<TField> fields =
        z ? std::vector<TField>{{"BLOCK_CD", ftString, 1}, {"IDCASE", ftInteger, 0}, {"CODE_MO", ftString, 6},
                                {"FAM", ftString, 40},    {"IM", ftString, 40},     {"DR", ftDate, 0},
                                {"SMO", ftString, 5}}
          : std::vector<TField>{{"BLOCK_CD", ftString, 1}, {"SL_ID", ftString, 10}, {"FAM", ftString, 40},
                                {"IM", ftString, 40},      {"DR", ftDate, 0},      {"SMO", ftString, 5}};
    for (const TField& f : fields) rows.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
    rows.CreateDataSet();
    // Patients of their own for each layout, so that each load writes.
    const std::pair<const char*, QDate> people[] = {{z ? "Сидоров" : "Иванов", QDate(1980, 6, 15)},
                                                    {z ? "Козлов" : "Петров", QDate(1975, 2, 3)}};
    int n = 0;
    for (const auto& [fam, dr] : people) {
      ++n;
      rows.Append();
      rows.FieldByName(QStringLiteral("BLOCK_CD"))->SetValue(z ? QStringLiteral("Z") : QStringLiteral("S"));
      if (z) {
        rows.FieldByName(QStringLiteral("IDCASE"))->SetValue(n);
        rows.FieldByName(QStringLiteral("CODE_MO"))->SetValue(QStringLiteral("000005"));
      } else {
        rows.FieldByName(QStringLiteral("SL_ID"))->SetValue(QString::number(n));
      }
      rows.FieldByName(QStringLiteral("FAM"))->SetValue(QString::fromUtf8(fam));
      rows.FieldByName(QStringLiteral("IM"))->SetValue(QStringLiteral("Иван"));
      rows.FieldByName(QStringLiteral("DR"))->SetValue(dr);
      rows.FieldByName(QStringLiteral("SMO"))->SetValue(QStringLiteral("39001"));
      rows.Post();
    }
    const QString path = Tmp.filePath(z ? QStringLiteral("Z0001.DBF") : QStringLiteral("R0001.DBF"));
    TDtMdFileDBF dbf;
    EXPECT_TRUE(dbf.WriteBlockDbfFile(path, &rows, !z)) << dbf.LastError().toStdString();
    gReportPrm.DBFFileName.Set(path);
    gReportPrm.IsPrsDataOnly = true;
    gReportPrm.IsUseBlockZ = z;
    return 27;
  }
  static QString Caption(int code) { return QString::fromUtf8(FindOperationLock('P', code)->Caption); }
  // The refusal of a start while another workstation's run holds the kind.
  static QString RefusedByA(int code) {
    return QStringLiteral("%1 уже выполняется на рабочем месте %2 (SYSDBA)").arg(Caption(code), QSysInfo::machineHostName());
  }
  // A load on A with B's start of the same load at A's first written record:
  // B refused naming A's host, nothing of B written, the rows those of the
  // same load run alone on the reference copy.
  void LoadTwiceAtOnce(TFileKind kind) {
    const int code = PrepareLoad(kind);
    ASSERT_FALSE(HasFailure());
    const auto start = TableFigures(Db());
    TModalAnswers modal;
    // The run alone, on the reference copy.
    PelloraRunOp(Ref.get(), std::uint8_t(code), 0, QString());
    const auto alone = TableFigures(Ref.get());
    const QStringList aloneShown = modal.Shown;
    ASSERT_FALSE(Changed(start, alone).isEmpty()) << "the load wrote nothing";
    modal.Shown.clear();
    MsgRecorder boxes;
    QStringList bShown;
    TRecordSeam seam([&] {
      const int before = int(modal.Shown.size());
      PelloraRunOp(Pair.B(), std::uint8_t(code), 0, QString());
      bShown = modal.Shown.mid(before);
    });
    PelloraRunOp(Db(), std::uint8_t(code), 0, QString());
    EXPECT_EQ(seam.Calls, 1);
    EXPECT_EQ(boxes.Texts().join(QLatin1String(" | ")).toStdString(), RefusedByA(code).toStdString());
    EXPECT_TRUE(bShown.isEmpty()) << bShown.join(QLatin1String(" | ")).toStdString();
    // A's run showed what the run alone showed (its dialog, its success, its list).
    EXPECT_EQ(modal.Shown, aloneShown);
    const auto after = TableFigures(Db());
    EXPECT_EQ(Changed(alone, after).join(QLatin1String("; ")).toStdString(), "")
        << "rows of one run: " << Changed(start, alone).join("; ").toStdString();
    EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
  }

  QTemporaryDir Tmp;
  TServerPair Pair;
  std::unique_ptr<TIBDatabase> Ref;
  std::unique_ptr<TfrmMnCorvina> W;
};

TEST_F(OperationTwiceTest, TwoWorkstationsLoadTheSameFileOnce) {
  ASSERT_NO_FATAL_FAILURE(StartPair());
  for (TFileKind kind : {kXmlPair, kDbf, kDbfZ}) {
    SCOPED_TRACE(kind == kXmlPair ? "XML pair" : kind == kDbf ? "DBF" : "DBF, layout Z");
    LoadTwiceAtOnce(kind);
    // The next kind starts on both copies from what this one left.
    if (HasFailure()) return;
  }
}

// Command 28 started again from the event processing of its own load, on
// the same workstation: refused "… на этом рабочем месте", the rows those
// of one load; with UNLOAD_DLL the inner launch frees no library the outer
// one still runs in.
TEST_F(OperationTwiceTest, ASecondStartWhileALoadRunsIsRefused) {
  Connect();
  gGlbVar->UnloadDll = true;
  PrepareLoad(kXmlPair);
  W = std::make_unique<TfrmMnCorvina>();
  W->DtMdObj = DtMdObj();
  const TMenuCmd* cmd = nullptr;
  for (const TMenuCmd& c : MenuCmdTable())
    if (c.Way == 'P' && c.Code == 28) cmd = &c;
  ASSERT_NE(cmd, nullptr);
  TModalAnswers modal;
  MsgRecorder boxes;
  bool innerRan = false, loadedDuringInner = false;
  TRecordSeam seam([&] {
    // The next round of the load's own event processing starts it again.
    QTimer::singleShot(0, [&] {
      W->RunCommand(*cmd);
      innerRan = true;
      loadedDuringInner = gPlugInHandles[plPellora] != nullptr;
    });
  });
  W->RunCommand(*cmd);
  EXPECT_TRUE(innerRan);
  EXPECT_TRUE(loadedDuringInner);
  EXPECT_EQ(boxes.Texts().join(QLatin1String(" | ")).toStdString(),
            QStringLiteral("%1 уже выполняется на этом рабочем месте").arg(Caption(28)).toStdString());
  EXPECT_EQ(modal.Shown.count(QStringLiteral("TfrmPrmLoadXMLToFDB")), 1) << modal.Shown.join(" | ").toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VISITMED) FROM PERSON")).toString(),
            "1/1");
  EXPECT_EQ(gPlugInHandles[plPellora], nullptr);  // freed by the outer launch, by UNLOAD_DLL
  EXPECT_FALSE(gIsProcRunning);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Every row of the lock table on two workstations. A service operation runs
// on A through its launcher, and at A's first window (its lock then held) B
// starts the same: refused before anything is shown or written, with the
// row's caption and A's host; afterwards the rows and numeric sums of every
// table are those of the same run alone on the reference copy. A row whose
// run shows no window, and every window or command row, is held by A as its
// launcher takes it while B starts it through the window's or command's own
// routine. Once A let go, B takes the kind. Every kind has its row in
// OPERLOCK and every row its kind. (The loads with their files are run whole
// by TwoWorkstationsLoadTheSameFileOnce.)
TEST_F(OperationTwiceTest, EachLockedOperationTwiceAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartPair());
  MsgRecorder outer;
  QStringList kinds;
  for (const TOperationLockRow& row : OperationLockTable()) kinds << QString::fromLatin1(row.Kind);
  kinds.sort();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT TRIM(OPL_KIND) FROM OPERLOCK ORDER BY 1")).join(" ").toStdString(),
            kinds.join(" ").toStdString());
  const auto refB = std::make_unique<TDtMdRef>(nullptr, Pair.ObjB());
  gDtMdRef = refB.get();
  // B's start of a row's operation, as the program starts it.
  const auto startB = [&](const TOperationLockRow& row) -> bool {
    const QString target = QString::fromUtf8(row.Target);
    switch (row.Way) {
      case 'P': PelloraRunOp(Pair.B(), std::uint8_t(row.Code), 0, QString()); return true;
      case 'X': return RunKladrCommand(target, Pair.ObjB());
      case 'M': {
        TfrmBloodTstDataLoad w;
        w.SetDtMdObj(Pair.ObjB());
        w.btnLoadClick();
        return true;
      }
      case 'F': {
        TfrmPrsIdent w(nullptr);
        w.SetDtMdObj(Pair.ObjB());
        w.actPrsUpdateExecute();
        return true;
      }
      case 'W':
        if (target == QLatin1String("TfrmRefProfess")) TfrmRefProfess().actDataImportExecute();
        else if (target == QLatin1String("TfrmRefWorkEnv")) TfrmRefWorkEnv().actDataImportExecute();
        else if (target == QLatin1String("TfrmRefRegion")) TfrmRefRegion().actDataImportExecute();
        else return false;
        return true;
      default: return false;
    }
  };
  // B started while A holds the kind: refused with A's host, nothing shown
  // or written.
  const auto expectRefused = [&](const TOperationLockRow& row) {
    const auto before = TableFigures(Pair.B());
    TModalAnswers modal;
    MsgRecorder boxes;
    ASSERT_TRUE(startB(row)) << "no launcher for the row";
    EXPECT_EQ(boxes.Texts().join(" | ").toStdString(),
              QStringLiteral("%1 уже выполняется на рабочем месте %2 (SYSDBA)")
                  .arg(QString::fromUtf8(row.Caption), QSysInfo::machineHostName())
                  .toStdString());
    EXPECT_TRUE(modal.Shown.isEmpty()) << modal.Shown.join(" | ").toStdString();
    EXPECT_EQ(Changed(before, TableFigures(Pair.B())).join("; ").toStdString(), "");
  };
  QStringList ranByLauncher;  // the kinds whose A ran through its launcher
  for (const TOperationLockRow& row : OperationLockTable()) {
    SCOPED_TRACE(row.Kind);
    const QString kind = QString::fromLatin1(row.Kind), caption = QString::fromUtf8(row.Caption);
    if (row.Way == 'P') {
      // A's own run through the launcher, B started at A's first window; the
      // rows afterwards those of the same run alone on the reference copy.
      const std::uint8_t code = std::uint8_t(row.Code);
      {
        TRunAnswers alone;
        PelloraRunOp(Ref.get(), code, 0, QString());
      }
      const auto aloneFigures = TableFigures(Ref.get());
      bool startedB = false;
      {
        TRunAnswers a([&] {
          startedB = true;
          expectRefused(row);
        });
        PelloraRunOp(Db(), code, 0, QString());
      }
      EXPECT_EQ(Changed(aloneFigures, TableFigures(Db())).join("; ").toStdString(), "");
      EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
      if (startedB) {
        ranByLauncher << kind;
        continue;
      }
      // A run that shows no window: A holds the kind as its launcher takes it.
    }
    {
      const TOperationLockHold heldByA(Db(), row.Way, row.Code, QString::fromUtf8(row.Target));
      ASSERT_FALSE(heldByA.Refused()) << outer.Texts().join(" | ").toStdString();
      expectRefused(row);
      EXPECT_EQ(SqlRows(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN WHERE OPR_KIND = '%1'").arg(kind)),
                QStringList{"1"});
    }
    TOperationLock b;
    EXPECT_TRUE(b.Acquire(Pair.B(), kind, caption)) << b.RefusalText().toStdString();
  }
  // The loads (both of them) and most service operations show a window while they run.
  EXPECT_TRUE(ranByLauncher.contains(QStringLiteral("SERVICE_27")) && ranByLauncher.contains(QStringLiteral("SERVICE_28")))
      << ranByLauncher.join(' ').toStdString();
  RecordProperty("RanByLauncher", ranByLauncher.join(' ').toStdString());
  gDtMdRef = nullptr;
}

}  // namespace
