// An operation run twice at once, on two workstations or twice on one,
// writes its rows once: the second start is refused in Russian naming the
// holder, before the library is touched. Every command that reads a file or
// writes its rows (FileCommandRows(), found again by the main window's walk)
// is a test case of its own, run on the rows and files its feed gives it.
#include "Addr.h"
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "BloodTstDataLoad.h"
#include "BloodTstOuterFiles.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DbConnect.h"
#include "ErrorCatcher.h"
#include "DllProc.h"
#include "DM.h"
#include "DMAddr.h"
#include "DMFileDBF.h"
#include "DMObj.h"
#include "DMRef.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "FileCommandRows.h"
#include "ImportFeeds.h"
#include "KladrFixture.h"
#include "LibraryMsgLog.h"
#include "LoadKladr.h"
#include "LoadRecordSeam.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MnKladr.h"
#include "MsgRecorder.h"
#include "OperationLock.h"
#include "PelloraProc.h"
#include "PlugInPrm.h"
#include "PrintQString.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "RefBookForms.h"
#include "RegisterForms.h"
#include "PrsIdentProtocol.h"
#include "RefBookFiles.h"
#include "RefProfess.h"
#include "RegXmlPairText.h"
#include "RepPrm.h"
#include "RepReport.h"
#include "ServerPair.h"
#include "ServiceRows.h"
#include "ServiceTest.h"
#include "SharedFolder.h"
#include "SqlRows.h"
#include "TwiceAtOnce.h"
#include "UnGlbVar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

// Boxes shown while a lock is held, allowed here: workstations A and B run in
// this one process, so one's lock is live while the other's refusal box is
// shown; and the service launcher holds its kind over the library's work
// call, which shows the operation's closing boxes itself.
const char* const cBoxesUnderLock =
    "two workstations in one process, and the library's closing boxes inside the work call that holds its kind";

namespace {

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

class OperationTwiceTest : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    if (WithLoadBooks) ExecCommitted(RegXmlPairBooksSql());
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
  // patient with two visits) and sets the load's parameters; the operation's
  // code. With xmlPatient the first record of a DBF is the XML pair's
  // patient (surname, name, patronymic, sex and birth date).
  int PrepareLoad(TFileKind kind, bool xmlPatient = false) {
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
    if (xmlPatient) {
      rows.FieldDefs.Add(QStringLiteral("OT"), ftString, 40);
      rows.FieldDefs.Add(QStringLiteral("W"), ftInteger, 0);
    }
    rows.CreateDataSet();
    // Patients of their own for each layout, so that each load writes.
    const std::pair<const char*, QDate> people[] = {{z && !xmlPatient ? "Сидоров" : "Иванов", QDate(1980, 6, 15)},
                                                    {z ? "Козлов" : "Петров", QDate(1975, 2, 3)}};
    int n = 0;
    for (const auto& [fam, dr] : people) {
      ++n;
      rows.Append();
      if (xmlPatient && n == 1) {
        rows.FieldByName(QStringLiteral("OT"))->SetValue(QStringLiteral("Иванович"));
        rows.FieldByName(QStringLiteral("W"))->SetValue(1);
      }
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
    ASSERT_FALSE(ChangedTables(start, alone).isEmpty()) << "the load wrote nothing";
    modal.Shown.clear();
    MsgRecorder boxes;
    boxes.AllowBoxesUnderLock(cBoxesUnderLock);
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
    EXPECT_EQ(ChangedTables(alone, after).join(QLatin1String("; ")).toStdString(), "")
        << "rows of one run: " << ChangedTables(start, alone).join("; ").toStdString();
    EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
  }

  // The menu's command 28 (the XML load) run from the main window with UNLOAD_DLL,
  // the menu's command of code inner started from the next round of the
  // load's event processing at its first written record: the inner start
  // refused with refusal alone, the load's dialog shown once, one load's rows
  // written, the library freed by the outer launch. A code without a menu
  // row (21, started from the patient's window) runs through its launcher.
  void LoadWithCommandInside(int inner, const QStringList& shown) {
    gGlbVar->UnloadDll = true;
    const auto command = [](int code) {
      for (const TMenuCmd& c : MenuCmdTable())
        if (c.Way == 'P' && c.Code == code) return &c;
      return static_cast<const TMenuCmd*>(nullptr);
    };
    const TMenuCmd* load = command(28);
    const TMenuCmd* cmd = command(inner);
    ASSERT_NE(load, nullptr);
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = DtMdObj();
    TModalAnswers modal;
    MsgRecorder boxes;
    boxes.AllowBoxesUnderLock(cBoxesUnderLock);
    bool innerRan = false, loadedDuringInner = false;
    TRecordSeam seam([&] {
      QTimer::singleShot(0, [&] {
        if (cmd) W->RunCommand(*cmd);
        else PelloraRunOp(Db(), std::uint8_t(inner), 0, QString());
        innerRan = true;
        loadedDuringInner = gPlugInHandles[plPellora] != nullptr;
      });
    });
    W->RunCommand(*load);
    EXPECT_TRUE(innerRan);
    EXPECT_TRUE(loadedDuringInner);
    EXPECT_EQ(boxes.Texts().join(QLatin1String(" | ")).toStdString(), shown.join(QLatin1String(" | ")).toStdString());
    EXPECT_EQ(modal.Shown.count(QStringLiteral("TfrmPrmLoadXMLToFDB")), 1) << modal.Shown.join(" | ").toStdString();
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VISITMED) FROM PERSON")).toString(),
              "1/1");
    EXPECT_EQ(gPlugInHandles[plPellora], nullptr);  // freed by the outer launch, by UNLOAD_DLL
    EXPECT_FALSE(gIsProcRunning);
  }

  bool WithLoadBooks = true;  // the reference rows the loads' files name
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
  PrepareLoad(kXmlPair);
  LoadWithCommandInside(28, {QStringLiteral("%1 уже выполняется на этом рабочем месте").arg(Caption(28))});
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Another service command started during the load (codes 7, 17, 10 and 21,
// which would replace the load's shared data modules) is refused before
// any library object exists, and the load completes.
class AnotherCommandDuringALoadIsRefused : public OperationTwiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnotherCommandDuringALoadIsRefused, Code) {
  Connect();
  PrepareLoad(kXmlPair);
  gGlbVar->TppCdOms = 1;  // the data check's own condition, checked before its launch
  QStringList shown{QStringLiteral("Выполняется другая операция. Дождитесь её завершения.")};
  // The main window's questions of commands 7 and 17 come before their launch; no success follows the refusal.
  const std::map<int, QString> questions = {
      {7, QStringLiteral("Выполнить коррекцию даты окончания социального статуса пациентов?")},
      {17, QStringLiteral("Отформатировать СНИЛС ?")}};
  if (questions.count(GetParam())) shown.prepend(questions.at(GetParam()));
  LoadWithCommandInside(GetParam(), shown);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(OperationTwiceTest, AnotherCommandDuringALoadIsRefused, ::testing::Values(7, 17, 10, 21));

// The service launcher holds nothing while an operation's dialog stands:
// while A's parameter dialog of the XML load is open, B's start of the same
// command is not refused (its probe finds the kind free) and B takes the
// kind; once A's dialog is answered, A loads once.
TEST_F(OperationTwiceTest, AnOpenQuestionHoldsNoLock) {
  ASSERT_NO_FATAL_FAILURE(StartPair());
  const int code = PrepareLoad(kXmlPair);
  ASSERT_FALSE(HasFailure());
  MsgRecorder boxes;
  boxes.AllowBoxesUnderLock(cBoxesUnderLock);
  std::unique_ptr<TModalAnswers> answers;  // made once A's dialog stands: it answers the rest
  int heldAtDialog = -1;
  bool bBusy = true, bTook = false;
  QTimer hook;
  hook.setInterval(10);
  QObject::connect(&hook, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (answers || !w || !w->isVisible() ||
        !QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1String("TfrmPrmLoad")))
      return;
    hook.stop();
    heldAtDialog = TOperationLock::LiveHolds();
    bBusy = OperationLockBusy(Pair.B(), 'P', code);
    TOperationLock b;
    bTook = b.Acquire(Pair.B(), FindOperationLock('P', code)->LockKind(), Caption(code));
    b.Release();
    answers = std::make_unique<TModalAnswers>();
  });
  hook.start();
  PelloraRunOp(Db(), std::uint8_t(code), 0, QString());
  hook.stop();
  ASSERT_TRUE(answers) << "the load's dialog was not shown";
  EXPECT_EQ(heldAtDialog, 0);
  EXPECT_FALSE(bBusy);
  EXPECT_TRUE(bTook);
  EXPECT_EQ(boxes.Texts().filter(QStringLiteral("уже выполняется")), QStringList());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VISITMED) FROM PERSON")).toString(),
            "1/1");
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// ---- every file command, each on data it changes --------------------------

// What a command's run is fed with (the reference-book imports by their own
// feeds, ImportCases()): the committed rows (and files) it changes and the
// answers of its dialogs; or, for an operation that writes no row on any
// data, why.
class EveryFileCommandTwiceAtOnce;
struct TOperationFeed {
  const char* Name;  // the command's row, FileCommandRows()
  // The rows and files, committed before the workstations start.
  std::function<void(EveryFileCommandTwiceAtOnce&)> Rows;
  // The parameters its dialogs show (and return with OK).
  std::function<void(TReportPrm&)> Prm;
  // The answers of its input boxes, in turn.
  QStringList Inputs;
  // Sets the first dialog's controls before its OK (a dialog without OK: runs and closes it).
  std::function<void(QWidget*)> AtDialog;
  const char* WritesNothing = nullptr;
  // The run prints its journal with the message-log template, and stops without it.
  bool MsgLog = false;
  // A window's state the user sets before the command (a folder of the
  // settings, the file it reads), and the window's commands run after it.
  std::function<void(EveryFileCommandTwiceAtOnce&, QWidget*)> AtWindow = {};
  QStringList Then = {};
};

class EveryFileCommandTwiceAtOnce : public OperationTwiceTest, public ::testing::WithParamInterface<size_t> {
public:
  EveryFileCommandTwiceAtOnce() { WithLoadBooks = false; }
  static const std::vector<TOperationFeed>& Feeds();
  static const TOperationFeed* FeedOf(const std::string& name) {
    for (const TOperationFeed& f : Feeds())
      if (name == f.Name) return &f;
    return nullptr;
  }

protected:
  void SetUp() override {
    OperationTwiceTest::SetUp();
    OldShow = RepSetShowHandler([](TfrxReport&) {});  // the journals' previews are not shown
    // The windows as the program registers them.
    RegisterRefBookForms();
    RegisterRegisterForms();
  }
  void TearDown() override {
    for (auto it = Cleanups.rbegin(); it != Cleanups.rend(); ++it) (*it)();
    RepSetShowHandler(OldShow);
    gDtMdRef = nullptr;
    if (gDtMdAddr == Addr.get()) gDtMdAddr = nullptr;
    Addr.reset();
    RefObj.reset();
    OperationTwiceTest::TearDown();
  }
  // The command started as the program starts it, on a connection and its
  // objects: a service operation through its launcher, a main-window
  // command through its routine, a window's command through the window.
  bool Start(const TFileCommandRow& cmd, TIBDatabase* db, TDtMdObj* obj) {
    switch (cmd.Way) {
      case 'P': PelloraRunOp(db, std::uint8_t(cmd.Code), 0, QString()); return true;
      case 'X':
        // The address dialog of a command reads the classifier through the address module.
        if (!gDtMdAddr) {
          Addr = std::make_unique<TDtMdAddr>(nullptr, DtMdObj());
          gDtMdAddr = Addr.get();
        }
        return RunKladrCommand(cmd.Target, obj);
      case 'W': return RunWindowCommand(cmd, obj);
      default: return false;
    }
  }
  // A window's command run as the user runs it: the window of its class made
  // by the program's form registry on the connection's objects (and
  // reference data module), shown, set as the feed says, and the command
  // triggered (an action by its object name, else its caption; a button by
  // its object name), then the feed's commands after it that it enabled.
  bool RunWindowCommand(const TFileCommandRow& cmd, TDtMdObj* obj) {
    const TFormFacade::TFormClass* cls = FindFormClass(cmd.Target);
    if (!cls) return false;
    TDtMdRef ref(nullptr, obj);
    TDtMdRef* const old = gDtMdRef;
    gDtMdRef = &ref;
    bool ran = true;
    {
      std::unique_ptr<TFormBase> w(cls->Make(nullptr));
      w->SetDtMdObj(obj);
      if (auto* named = dynamic_cast<IFileNameForm*>(w.get())) named->SetFileName(File);
      w->show();
      QCoreApplication::processEvents();
      if (Feed && Feed->AtWindow) Feed->AtWindow(*this, w.get());
      ran = TriggerCommand(w.get(), cmd.Command);
      // Those after it, where the command left them enabled (a refused load leaves nothing to substitute).
      if (ran && Feed)
        for (const QString& c : Feed->Then) TriggerCommand(w.get(), c, false);
    }
    gDtMdRef = old;
    return ran;
  }
  static bool TriggerCommand(QWidget* w, const QString& command, bool required = true) {
    for (QAction* a : w->findChildren<QAction*>())
      if (WindowCommandName(a) == command && a->isEnabled()) {
        a->trigger();
        return true;
      }
    if (auto* b = w->findChild<QAbstractButton*>(command); b && b->isEnabled()) {
      b->click();
      return true;
    }
    if (required) ADD_FAILURE() << command.toStdString() << ": no such enabled command of " << w->metaObject()->className();
    return false;
  }
  // The operations that take their kind after their questions, for the
  // work alone (the service launcher and the identification window hold it
  // across their dialogs): while any of their windows waits, nothing is held.
  static bool LockedAfterQuestions(const TFileCommandRow& cmd) {
    return cmd.Import || (cmd.Lock && cmd.Lock->Way != 'P' && cmd.Lock->Way != 'F');
  }
  static QString Refusal(const TFileCommandRow& cmd) {
    return QStringLiteral("%1 уже выполняется на рабочем месте %2 (SYSDBA)").arg(cmd.Caption(), QSysInfo::machineHostName());
  }
  // B starts the same command with the same file while A holds the kind:
  // refused in Russian with the command's caption and A's host, nothing
  // shown or written. A command the engine keeps single only runs.
  void ExpectRefused(const TFileCommandRow& cmd) {
    const auto before = TableFigures(Pair.B());
    TRunAnswers answers({}, Feed->Inputs, Feed->AtDialog);
    answers.OpenFile = File;
    answers.Ignore = QApplication::activeModalWidget();  // A's, waiting for this run
    MsgRecorder boxes;
    boxes.AllowBoxesUnderLock(cBoxesUnderLock);
    // Its input boxes answered as A's are (then "1").
    for (const QString& input : Feed->Inputs + QStringList(3, QStringLiteral("1"))) boxes.QueueInput(input);
    ErrorCatcher handled;
    ASSERT_TRUE(Start(cmd, Pair.B(), Pair.ObjB())) << "no launcher for the command";
    if (cmd.UniqueKey) return;
    EXPECT_EQ((boxes.Texts() + handled.Messages).join(" | ").toStdString(), Refusal(cmd).toStdString());
    // Only the file it is to read is asked for before the refusal.
    EXPECT_TRUE(answers.Shown.filter(QRegularExpression(QStringLiteral("^(?!QFileDialog$)"))).isEmpty())
        << answers.Shown.join(" | ").toStdString();
    EXPECT_EQ(ChangedTables(before, TableFigures(Pair.B())).join("; ").toStdString(), "");
  }
  // A holds the kind as its launcher takes it; B refused; once A let go, B takes it.
  void HeldByAThenTakenByB(const TFileCommandRow& cmd) {
    const TOperationLockRow& row = *cmd.Lock;
    MsgRecorder outer;
    outer.AllowBoxesUnderLock(cBoxesUnderLock);
    {
      const TOperationLockHold heldByA(Db(), row.Way, row.Code, QString::fromUtf8(row.Target));
      ASSERT_FALSE(heldByA.Refused()) << outer.Texts().join(" | ").toStdString();
      ExpectRefused(cmd);
      EXPECT_EQ(SqlRows(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN WHERE OPR_KIND = '%1'").arg(row.LockKind())),
                QStringList{"1"});
    }
    TOperationLock b;
    EXPECT_TRUE(b.Acquire(Pair.B(), row.LockKind(), QString::fromUtf8(row.Caption)))
        << b.RefusalText().toStdString();
  }

  // A file of Init/XML beside the program folder, where the reference-book
  // loads look for their books (the folder is the test's, under its lock).
  void InitXmlFile(const QString& name, const QByteArray& bytes) {
    const QString folder = SharedFolder(TSharedFolder::InitXml);
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    Cleanups.push_back([folder] { QDir(folder).removeRecursively(); });
    QFile f(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The classifier's four DBF files in a folder of the test, the KLADR
  // folder of the settings.
  void KladrFiles() {
    const QString dir = Tmp.filePath(QStringLiteral("kladr"));
    ASSERT_TRUE(QDir().mkpath(dir));
    TKladrDbfSet::Base().Write(dir);
    gPrivVar->DirKLADR = dir;
  }
  // ... and its region 72 loaded.
  void KladrLoaded() {
    ASSERT_NO_FATAL_FAILURE(KladrFiles());
    TDtMdKladrProc proc(nullptr, DtMdObj());
    int added = 0, changed = 0, deleted = 0;
    QStringList log;
    ASSERT_TRUE(proc.LoadKladr(gPrivVar->DirKLADR, {QStringLiteral("72")}, added, changed, deleted, log));
  }
  // The message-log template in a Report folder of the test, where this
  // program's commands look for it.
  void HostMsgLog() {
    const QString folder = Tmp.filePath(QStringLiteral("Report"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/MsgLog.fr3"),
                            folder + QStringLiteral("/MsgLog.fr3")));
    SetReportDir(folder);
    Cleanups.push_back([] { SetReportDir(QString()); });
  }

  std::unique_ptr<TDtMdObj> RefObj;
  QString File;  // the file a window's load reads, where the window names it
  const TOperationFeed* Feed = nullptr;  // the command's
  std::vector<std::function<void()>> Cleanups;  // run at the test's end, last first
  std::unique_ptr<TDtMdAddr> Addr;
  TRepShowHandler OldShow;
};

// A written statement of a run, not the lock's own (OPERLOCK, OPERRUN).
bool WritesData(const TIBSQL& q) {
  const QString sql = q.SQL().trimmed();
  static const QRegularExpression write(QStringLiteral(R"(^(INSERT|UPDATE|DELETE|MERGE|EXECUTE)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
  return write.match(sql).hasMatch() && !sql.contains(QLatin1String("OPERLOCK"), Qt::CaseInsensitive) &&
         !sql.contains(QLatin1String("OPERRUN"), Qt::CaseInsensitive);
}

// Each command on two workstations with its feed. The run alone on a
// reference copy of the fed data changes it. When its first window waits
// before it holds its kind, B taking the kind there refuses A, answered,
// which writes nothing. Then A's run through the command's launcher starts
// B's run of the same command at A's first written statement (this
// program's statements; a load's first written record; for the service
// library, whose statements this program does not see, A's first window
// under its kind): B is refused in Russian with the command's caption and
// A's host, shows nothing but the open dialog of its file and writes
// nothing, and A's run gives exactly the figures of the run alone. A
// command whose runs the engine keeps single (a primary key on what it
// inserts) is checked on its figures alone. A service operation that shows
// no window under its kind is held by A as its launcher takes it while B is
// refused. While any window of a command that takes its kind after its
// questions waits, A holds no writing transaction and B's probe finds the
// kind free.
TEST_P(EveryFileCommandTwiceAtOnce, Row) {
  const TFileCommandRow& cmd = FileCommandRows()[GetParam()];
  RecordProperty("Command", cmd.Label().toStdString());
  const TOperationFeed* feed = FeedOf(cmd.Name);
  ASSERT_TRUE(feed || cmd.Import) << cmd.Label().toStdString() << " has no feed";
  ASSERT_TRUE(cmd.Lock || cmd.Import || cmd.UniqueKey)
      << cmd.Label().toStdString() << " takes no lock and names no key that keeps it single";
  static const TOperationFeed cNoFeed{"", {}, {}, {}, {}};
  if (!feed) feed = &cNoFeed;
  Feed = feed;
  if (cmd.Import) {
    if (!cmd.Import->Rows.isEmpty()) ExecCommitted(cmd.Import->Rows);
    File = cmd.Import->File(DtMdObj(), Tmp.path());
    if (!cmd.Import->AfterFile.isEmpty()) ExecCommitted(cmd.Import->AfterFile);
  }
  if (feed->Rows) feed->Rows(*this);
  if (feed->Prm) feed->Prm(gReportPrm);
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(StartPair());
  std::optional<TLibraryMsgLog> msgLog;
  if (feed->MsgLog) {
    ASSERT_TRUE(msgLog.emplace().Ok());
  }
  if (feed->WritesNothing) {
    RecordProperty("WritesNothing", feed->WritesNothing);
    HeldByAThenTakenByB(cmd);
    return;
  }
  RefObj = std::make_unique<TDtMdObj>(nullptr, Ref.get());
  const TReportPrm prm = gReportPrm;  // the dialogs write their answers back
  const auto start = TableFigures(Db());
  // Its first window waits before it holds its kind and writes (not a
  // closing box after its work).
  bool asksBeforeItsKind = false;
  {
    TRunAnswers alone(
        [&] {
          asksBeforeItsKind =
              TOperationLock::LiveHolds() == 0 && ChangedTables(start, TableFigures(Ref.get())).isEmpty();
        },
        feed->Inputs, feed->AtDialog);
    alone.OpenFile = File;
    ASSERT_TRUE(Start(cmd, Ref.get(), RefObj.get()));
    RecordProperty("Shown", alone.Shown.join(" | ").toStdString());
    EXPECT_TRUE(alone.Stayed.isEmpty()) << "a dialog refused its answers: " << alone.Stayed.join(" | ").toStdString();
  }
  const auto alone = TableFigures(Ref.get());
  ASSERT_FALSE(ChangedTables(start, alone).isEmpty()) << "the run alone on the fed data changed nothing";
  gReportPrm = prm;
  if (!cmd.UniqueKey && asksBeforeItsKind) {
    // B takes the kind while A's first window waits before A holds it (a
    // question, a dialog, the file to read): A, answered, is refused then
    // and writes nothing.
    std::optional<TOperationLockHold> heldByB;
    QStringList shown;
    {
      ErrorCatcher handled;
      TRunAnswers a(
          [&] {
            if (cmd.Import) heldByB.emplace(Pair.B(), cmd.Import->Kind);
            else heldByB.emplace(Pair.B(), cmd.Lock->Way, cmd.Lock->Code, QString::fromUtf8(cmd.Lock->Target));
          },
          feed->Inputs, feed->AtDialog);
      a.OpenFile = File;
      Start(cmd, Db(), DtMdObj());
      shown = a.Shown + handled.Messages;
    }
    ASSERT_TRUE(heldByB.has_value()) << "A showed no window before its kind, as it did alone";
    EXPECT_FALSE(heldByB->Refused());
    EXPECT_TRUE(shown.join(" | ").contains(QStringLiteral("%1 уже выполняется").arg(cmd.Caption())))
        << shown.join(" | ").toStdString();
    heldByB.reset();  // its OPERRUN row goes with it
    EXPECT_EQ(ChangedTables(start, TableFigures(Db())).join("; ").toStdString(), "");
    gReportPrm = prm;
  }
  const qlonglong attA = ValueCommittedOn(Db(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
  QString bAt;  // where B started
  {
    TRunAnswers a({}, feed->Inputs, feed->AtDialog);
    a.OpenFile = File;
    const auto startB = [&](const char* at) {
      if (!bAt.isEmpty()) return;
      bAt = QString::fromLatin1(at);
      // A's windows wait for B's run, which has answers of its own.
      a.Poll.stop();
      const TReportPrm atA = gReportPrm;
      gReportPrm = prm;
      ExpectRefused(cmd);
      gReportPrm = atA;
      a.Poll.start();
    };
    TIBSQL::SetExecObserver([&](const TIBSQL& q) {
      if (q.Database() == Db() && WritesData(q)) startB("A's first written statement");
    });
    TRecordSeam seam([&] { startB("A's first written record"); });
    a.AtEvery = [&](QWidget* w) {
      if (TOperationLock::LiveHolds() > 0) {
        startB("A's first window under its kind");
        return;
      }
      if (!LockedAfterQuestions(cmd) || !bAt.isEmpty()) return;
      const QString what = w->windowTitle() + QLatin1Char(' ') + w->property("text").toString();
      EXPECT_EQ(ValueCommittedOn(Pair.B(), QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID "
                                                          "= %1 AND MON$READ_ONLY = 0")
                                               .arg(attA))
                    .toInt(),
                0)
          << "a writing transaction of A while " << what.toStdString() << " waits";
      TOperationLock probe;
      EXPECT_FALSE(probe.Busy(Pair.B(), cmd.LockKind(), cmd.Caption()))
          << "B refused while " << what.toStdString() << " waits";
    };
    Start(cmd, Db(), DtMdObj());
    TIBSQL::SetExecObserver({});
    RecordProperty("A showed", a.Shown.join(" | ").toStdString());
  }
  if (bAt.isEmpty() && cmd.Lock && cmd.Lock->Way == 'P') {
    bAt = QStringLiteral("A's kind held as its launcher takes it");
    HeldByAThenTakenByB(cmd);
  }
  RecordProperty("B started at", bAt.toStdString());
  EXPECT_FALSE(bAt.isEmpty()) << "B never started: A wrote nothing this program saw";
  EXPECT_EQ(ChangedTables(alone, TableFigures(Db())).join("; ").toStdString(), "")
      << "one run: " << ChangedTables(start, alone).join("; ").toStdString();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryFileCommandTwiceAtOnce, ::testing::Range(size_t(0), FileCommandRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return FileCommandRows()[info.param].Name; });

// Every command has its feed and every feed its command; every kind taken
// its OPERLOCK row and every OPERLOCK row a kind taken.
TEST_F(OperationTwiceTest, EveryFileCommandHasItsFeed) {
  QStringList problems;
  std::set<std::string> names;
  for (const TFileCommandRow& cmd : FileCommandRows()) {
    names.insert(cmd.Name);
    const QString label = cmd.Label();
    if (!cmd.Import && !EveryFileCommandTwiceAtOnce::FeedOf(cmd.Name)) problems << label + QStringLiteral(": no feed");
    if (cmd.Way == 'W' && cmd.Command.isEmpty()) problems << label + QStringLiteral(": names no window command");
  }
  for (const TOperationFeed& f : EveryFileCommandTwiceAtOnce::Feeds()) {
    const QString name = QString::fromLatin1(f.Name);
    if (!names.count(f.Name)) problems << name + QStringLiteral(": a feed of no command");
    if (f.WritesNothing && (f.Rows || f.Prm)) problems << name + QStringLiteral(": fed, yet said to write nothing");
    if (!f.WritesNothing && !f.Rows) problems << name + QStringLiteral(": neither rows nor a reason");
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT TRIM(OPL_KIND) FROM OPERLOCK ORDER BY 1")).join(" ").toStdString(),
            OperationLockKinds().join(" ").toStdString());
}

namespace {

// The OK of a dialog's button box, from the event loop.
void ClickBoxOk(QWidget* d) {
  auto* buttons = d->findChild<QDialogButtonBox*>();
  QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
  if (ok) QMetaObject::invokeMethod(ok, [ok] { ok->click(); }, Qt::QueuedConnection);
}

void March(TReportPrm& p) {
  p.DtBeg = DateToPrm(QDate(2024, 3, 1));
  p.DtEnd = DateToPrm(QDate(2024, 3, 31));
}

}  // namespace

const std::vector<TOperationFeed>& EveryFileCommandTwiceAtOnce::Feeds() {
  // The substitutions' data with the rows of the operation's own test.
  const auto subst = [](std::initializer_list<void (*)(TIBDatabase*)> more) {
    std::vector<void (*)(TIBDatabase*)> fns(more);
    return [fns](EveryFileCommandTwiceAtOnce& t) {
      SubstRows(t.Db());
      for (auto fn : fns) fn(t.Db());
    };
  };
  const auto marchAnd = [](std::function<void(TReportPrm&)> more) {
    return [more](TReportPrm& p) {
      March(p);
      if (more) more(p);
    };
  };
  static const std::vector<TOperationFeed> feeds = {
      // One book of the folder the load dialog lists, ticked and loaded.
      {"P_0", [](EveryFileCommandTwiceAtOnce& t) { t.InitXmlFile(QStringLiteral("V009.xml"), V009BookXml()); },
       {}, {},
       [](QWidget* d) {
         auto* list = d->findChild<QListWidget*>();
         auto* execute = d->findChild<QPushButton*>(QStringLiteral("btnExecute"));
         if (!list || !execute) return;
         for (int i = 0; i < list->count(); ++i)
           if (list->item(i)->text().startsWith(QLatin1String("V009."))) list->item(i)->setCheckState(Qt::Checked);
         // Run from the event loop, where the load's question is answered; then closed.
         QMetaObject::invokeMethod(
             d,
             [d, execute] {
               execute->click();
               static_cast<QDialog*>(d)->reject();
             },
             Qt::QueuedConnection);
       }},
      {"P_7", subst({SocialStatusRows}), {}, {}, {}},
      {"P_8", subst({SocialStatusRows}), {}, {QStringLiteral("12")}, {}},
      {"P_9", subst({WorkingPatientRows}), {}, {QStringLiteral("W")}, {}},
      {"P_11", subst({}), March, {},
       [](QWidget* d) {
         if (auto* box = d->findChild<QCheckBox*>(QStringLiteral("chBxUpdExecute"))) box->setChecked(true);
       },
       nullptr, true},
      {"P_12", subst({ExamTemplateRows}), {}, {QStringLiteral("300"), QStringLiteral("12")}, {}},
      {"P_13", subst({SnilsAddressRows}), {}, {}, {}},
      {"P_14", subst({ContractRows}),
       [](TReportPrm& p) {
         p.IsPrmUslChecked = true;
         p.UslIdSet.Set(QStringLiteral("200, 300"));
         p.Dt = DateToPrm(QDate(2024, 9, 5));
       },
       {}, {}, nullptr, true},
      {"P_15", subst({PodrProfileRows}), March, {}, {}, nullptr, true},
      {"P_16", subst({CardRows}), {}, {QStringLiteral("01")}, {}},
      {"P_17", subst({SnilsAddressRows}), {}, {}, {}},
      {"P_18", subst({DistrictLinkRows}), {}, {}, {}, nullptr, true},
      {"P_19", subst({AgeSexServiceRows}), March, {}, {}},
      {"P_20", [](EveryFileCommandTwiceAtOnce& t) { LogChangeRows(t.Db()); }, {}, {},
       [](QWidget* d) {
         // Every year of the journal ticked.
         for (QListWidget* list : d->findChildren<QListWidget*>())
           for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
       }},
      {"P_21", {}, {}, {}, {},
       "hands a message for the patient's e-mail address to the mail program: no row is written on any data"},
      {"P_22", {}, {}, {}, {},
       "hands a message for the e-mail addresses of the patients of an age and sex to the mail program: no row is "
       "written on any data"},
      {"P_23", subst({}), marchAnd([](TReportPrm& p) { p.MdSpcId = 7; }), {}, {}},
      {"P_24", subst({CareProfileRows}), March, {}, {}},
      {"P_25", subst({}), March, {QStringLiteral("7")}, {}},
      {"P_26", subst({DentistryOperationRows}),
       [](TReportPrm& p) {
         p.MdSpcIdSet.Set(QStringLiteral("7, 8"));
         p.OperUETIdSet.Set(QStringLiteral("-1"));
       },
       {}, {}},
      {"P_27",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.ExecCommitted(RegXmlPairBooksSql());
         t.PrepareLoad(kDbf);
       },
       {}, {}, {}},
      {"P_28",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.ExecCommitted(RegXmlPairBooksSql());
         t.PrepareLoad(kXmlPair);
       },
       {}, {}, {}},
      {"P_29", [](EveryFileCommandTwiceAtOnce& t) { UetRows(t.Db()); }, March, {}, {}},
      {"P_30", subst({SubstBookRows}), marchAnd([](TReportPrm& p) {
         p.IsPrmUslChecked = p.PrmSpcOccurChecked = true;
         p.UslIdSet.Set(QStringLiteral("200"));
         p.SpcOccurId = 6;
       }),
       {}, {}},
      {"P_31", subst({SubstBookRows}), marchAnd([](TReportPrm& p) {
         p.IsPrmUslChecked = p.PrmVisGlChecked = true;
         p.UslIdSet.Set(QStringLiteral("200"));
         p.VisGlId = 4;
       }),
       {}, {}},
      {"P_32", subst({}), marchAnd([](TReportPrm& p) {
         p.IsPrmUslChecked = true;
         p.UslIdSet.Set(QStringLiteral("200, 300"));
         p.OssidAccTpId = 2;
         p.OssidHdId = 202403;
       }),
       {}, {}},
      {"P_33", subst({PlaceVisitRows}), March, {QStringLiteral("2")}, {}},
      {"P_34", subst({CareProfileRows}), March, {}, {}},
      {"P_35", subst({CardRows}), {}, {}, {}},
      {"P_36", subst({SnilsAddressRows}), {}, {}, {}},
      // The fund knows patient 1 of the substitutions as Иванович.
      {"TfrmPrsIdent",
       [](EveryFileCommandTwiceAtOnce& t) {
         SubstRows(t.Db());
         t.File = t.Tmp.filePath(QStringLiteral("sm000005t72_2403n_prot.xml"));
         WriteProtocol(t.File, Sm({{"ID_PAC", "1"}, {"FAM", "Иванов"}, {"IM", "Петр"}, {"OT", "Ильич"}, {"DR", "1988-06-15"},
                                   {"W", "1"}, {"DATA_USL", "2024-03-05"}},
                                  Sma({{"FAM", "Иванович"}, {"IM", "Петр"}, {"OT", "Ильич"}, {"W", "1"}, {"DR", "1988-06-15"},
                                       {"CODEREM", "202"}, {"REM", "Не совпадает фамилия"}})));
       },
       {}, {}, {}, nullptr, false, {}, {QStringLiteral("actPrsUpdate")}},
      // The earlier register with one patient and his visit.
      {"TfrmBloodTstDataLoad",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.File = t.Tmp.filePath(QStringLiteral("blood"));
         ASSERT_TRUE(QDir().mkpath(t.File));
         TBloodTstOuterFiles files(t.File);
         files.AddPatient({{"AmbNumber", 1}, {"Number", 7}, {"Lastname", "Сидоров"}, {"Name", "Петр"}, {"Sex", "м"},
                           {"Birthday", QDate(1970, 1, 1)}});
         files.AddVisit({{"AmbNumber", 1}, {"RedealDate", QDate(2010, 3, 1)}});
         files.Save();
       },
       {}, {}, {}, nullptr, false,
       // The outside register's folder, as the shared settings name it.
       [](EveryFileCommandTwiceAtOnce& t, QWidget* w) { static_cast<TfrmBloodTstDataLoad*>(w)->SetOuterDbPath(t.File); }},
      {"TfrmRefProfess",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.File = t.Tmp.filePath(QStringLiteral("Profess.xml"));
         QFile f(t.File);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(ProfessXml());
       },
       {}, {}, {}, nullptr, false,
       // The book the window reads.
       [](EveryFileCommandTwiceAtOnce& t, QWidget* w) { static_cast<TfrmRefProfess*>(w)->ImportFile = t.File; }},
      {"TfrmRefWorkEnv",
       [](EveryFileCommandTwiceAtOnce& t) { t.InitXmlFile(QStringLiteral("FactHrm_2021.xml"), WorkEnvXml()); }, {}, {},
       {}},
      // The folder dialog confirmed on the classifier's folder.
      {"TfrmRefRegion", [](EveryFileCommandTwiceAtOnce& t) { t.KladrFiles(); }, {}, {},
       ClickBoxOk},
      // Two first names, written to the exchange file and gone from the book.
      {"TfrmRefPersName",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.ExecCommitted({"INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Агафья', 'Ж')",
                          "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Евлампий', 'М')"});
         t.File = t.Tmp.filePath(QStringLiteral("PersName.xml"));
         ASSERT_TRUE(TDtMdRef(nullptr, t.DtMdObj()).ExportPersName(t.File));
         t.ExecCommitted({"DELETE FROM PERSNAME"});
       },
       {}, {}, {}},
      // The regions of the files listed, 72 ticked.
      {"KLADR_LOAD",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.KladrFiles();
         t.HostMsgLog();
       },
       {}, {},
       [](QWidget* w) {
         auto* d = qobject_cast<TfrmLoadKladr*>(w);
         if (!d) return;
         d->btnDbfRgn->click();
         d->chLstBxRgn->SetChecked(1, true);  // "72 Тюменская обл"
         ClickBoxOk(d);
       }},
      // Каменка's patient moved to Мысовка.
      {"KLADR_REPLACE",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.KladrLoaded();
         KladrPatientAt(t.Db(), QStringLiteral("7200100000100"));
         t.HostMsgLog();
       },
       {}, {QStringLiteral("72.001.000.001.00")},
       [](QWidget* w) {
         auto* d = qobject_cast<TfrmAddr*>(w);
         if (!d) return;
         d->Parts.RgnCd = QStringLiteral("72");
         d->Parts.DistrCd = QStringLiteral("001");
         d->Parts.TownCd = QStringLiteral("001");
         d->Parts.NaspnCd = QStringLiteral("001");
       }},
      // The descriptions of the loaded classifier emptied first.
      {"KLADR_DESCR",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.KladrLoaded();
         t.ExecCommitted({"UPDATE KLADR SET KLADR_DESCR = NULL"});
       },
       {}, {}, {}},
      {"KLADR_FILL",
       [](EveryFileCommandTwiceAtOnce& t) {
         t.KladrLoaded();
         KladrPatientByText(t.Db());
         t.HostMsgLog();
       },
       {}, {QString()}, {}},
  };
  return feeds;
}

}  // namespace

// ---- loads of different kinds that share a patient ------------------------

namespace {

// The loads that find or insert patients share one lock: a block DBF load, the
// registry XML load or the blood-test load started on B at the first record
// A's load of another kind has written, of the same patient, is refused
// naming A's operation; the patient is written once, with the rows of A's
// run alone. The case: A's load (28 the XML pair, 27 the block DBF of layout
// Z), and B's (27 the block DBF, 28 the XML pair, 0 the blood-test window).
struct TTwoLoadsCase {
  const char* Name;
  int A;
  int B;
};

const TTwoLoadsCase cTwoLoads[] = {
    {"XML_then_DBF", 28, 27},
    {"XML_then_blood_tests", 28, 0},
    {"DBF_Z_then_XML", 27, 28},
};

class TwoLoadsOfOnePatientWriteHimOnce : public OperationTwiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(TwoLoadsOfOnePatientWriteHimOnce, Pair) {
  const TTwoLoadsCase& c = cTwoLoads[GetParam()];
  ASSERT_NO_FATAL_FAILURE(StartPair());
  // B's file first: A's parameters are then the ones its dialog shows.
  QString blood;
  if (c.B == 0) {
    blood = Tmp.filePath(QStringLiteral("blood"));
    ASSERT_TRUE(QDir().mkpath(blood));
    TBloodTstOuterFiles files(blood);
    files.AddPatient({{"AmbNumber", 1}, {"Number", 7}, {"Lastname", "Иванов"}, {"Name", "Иван"},
                      {"Patronymic", "Иванович"}, {"Sex", "м"}, {"Birthday", QDate(1980, 6, 15)}});
    files.AddVisit({{"AmbNumber", 1}, {"RedealDate", QDate(2010, 3, 1)}});
    files.Save();
  } else {
    PrepareLoad(c.B == 28 ? kXmlPair : kDbf, true);
  }
  const int codeA = PrepareLoad(c.A == 28 ? kXmlPair : kDbfZ, true);
  ASSERT_FALSE(HasFailure());
  const QString patient = QStringLiteral(
      "SELECT COUNT(DISTINCT PRS_ID) FROM PERSHIST WHERE PRS_SURNAME = 'Иванов' AND PRS_NAME = 'Иван' "
      "AND PRS_PATRONYMIC = 'Иванович'");
  const auto start = TableFigures(Db());
  TModalAnswers modal;
  PelloraRunOp(Ref.get(), std::uint8_t(codeA), 0, QString());
  const auto alone = TableFigures(Ref.get());
  ASSERT_EQ(SqlRows(Ref.get(), patient), QStringList{"1"}) << "A's run alone did not write the patient";
  MsgRecorder boxes;
  boxes.AllowBoxesUnderLock(cBoxesUnderLock);
  TRecordSeam seam([&] {
    if (c.B) {
      PelloraRunOp(Pair.B(), std::uint8_t(c.B), 0, QString());
      return;
    }
    TfrmBloodTstDataLoad w;
    w.SetDtMdObj(Pair.ObjB());
    w.SetOuterDbPath(blood);
    w.btnLoadClick();
  });
  PelloraRunOp(Db(), std::uint8_t(codeA), 0, QString());
  EXPECT_EQ(seam.Calls, 1);
  EXPECT_EQ(boxes.Texts().join(QLatin1String(" | ")).toStdString(), RefusedByA(codeA).toStdString());
  EXPECT_EQ(SqlRows(Db(), patient), QStringList{"1"});
  EXPECT_EQ(ChangedTables(alone, TableFigures(Db())).join(QLatin1String("; ")).toStdString(), "")
      << "rows of A's run alone: " << ChangedTables(start, alone).join("; ").toStdString();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT COUNT(*) FROM OPERRUN")), QStringList{"0"});
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(OperationTwiceTest, TwoLoadsOfOnePatientWriteHimOnce,
                         ::testing::Range(0, int(std::size(cTwoLoads))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(cTwoLoads[info.param].Name); });

}  // namespace
