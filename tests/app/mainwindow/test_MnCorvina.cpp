// The main program: single instance, first run, log-in dialog, rights and
// version checks, the menu against the command table, window opening,
// forced and ordinary close. On the embedded fixture database.
#include "AppDef.h"
#include "AppType.h"
#include "CorvinaProgram.h"
#include "CodePage.h"
#include "DbCreate.h"
#include "DbFixture.h"
#include "DMObj.h"
#include "DM.h"
#include "Exceptions.h"
#include "FirstRun.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IniFile.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgCloseApplication.h"
#include "MsgRecorder.h"
#include "DTools2Win.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "ModalDriver.h"
#include "PersVisEdt.h"
#include "PersVis.h"
#include "Request.h"
#include "RequestEdt.h"
#include "DMRequestEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PasswordIB.h"
#include "PrmChangeLPUActive.h"
#include "RepPrm.h"
#include "SingleInstance.h"
#include "Splash.h"
#include "UnGlbVar.h"
#include "UnVarPrm.h"
#include "WinMsg.h"
#include "Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <set>

namespace {
// A work window of the test: stands for a reference window.
class TfrmTestRef : public TFormBase {
  Q_OBJECT
public:
  // Adds nothing to the base window. Its own type is what counts: with Q_OBJECT, findChild and
  // findChildren can tell this window from the others a main window owns, and so count how many a
  // command has made.
  explicit TfrmTestRef(QWidget* owner) : TFormBase(owner) {}
};

// Windows of the tests for the command rows that give a window more than opening.
class TfrmTestRo : public TFormBase, public IAutoEditForm {
  Q_OBJECT
public:
  explicit TfrmTestRo(QWidget* owner) : TFormBase(owner) {}
  // Records the value and does nothing else. The field starts as true, so finding it false after
  // the command proves that the opening code called this with false.
  void SetAutoEdit(bool value) override { AutoEdit = value; }
  bool AutoEdit = true;
};
// Decides while being created that it can be used, or not.
class TfrmTestUsable : public TFormBase, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmTestUsable(QWidget* owner) : TFormBase(owner) {}
  bool AllowShow() const override { return true; }
};
// The counterpart of the usable window: it answers no after it has been built. The command must
// then delete it, and the test looks for that by finding no child of this type.
class TfrmTestUnusable : public TFormBase, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmTestUnusable(QWidget* owner) : TFormBase(owner) {}
  bool AllowShow() const override { return false; }
};
// Keeps the pointer as it was handed over, so that the test can compare it with the address of
// gReportPrm. A copy of the block with equal contents would not pass.
class TfrmTestReportPrm : public TFormBase, public IReportPrmForm {
  Q_OBJECT
public:
  explicit TfrmTestReportPrm(QWidget* owner) : TFormBase(owner) {}
  void SetReportPrm(TReportPrm* prm) override { Prm = prm; }
  TReportPrm* Prm = nullptr;
};
class TfrmTestFileName : public TFormBase, public IFileNameForm {
  Q_OBJECT
public:
  explicit TfrmTestFileName(QWidget* owner) : TFormBase(owner) {}
  void SetFileName(const QString& path) override { FileName = path; }
  QString FileName;
};
class TfrmTestAskPrm : public TFormBase, public IAskPrmForm {
  Q_OBJECT
public:
  explicit TfrmTestAskPrm(QWidget* owner) : TFormBase(owner) {}
  bool AskPrm() override {
    ++Asked;
    return false;  // cancelled: the window is shown all the same
  }
  // A counter and not a flag, because the same command is run twice against one window: the second
  // run finds the window already open and must still ask, which makes 2.
  int Asked = 0;
};
// Its creation runs a statement the database refuses (a duplicate key) and
// lets the error go, as a window whose data module fails to open does.
class TfrmTestDbError : public TFormBase {
  Q_OBJECT
public:
  // The owner is cast without a check, so this window can be created only with the main window as
  // owner and with that window's DtMdObj already set, as happens when RunCommand opens it.
  explicit TfrmTestDbError(QWidget* owner) : TFormBase(owner) {
    TDtMdObj* obj = static_cast<TfrmMnCorvina*>(owner)->DtMdObj;
    TIBSQL q;
    q.SetTransaction(obj->IBTrWrite());
    obj->IBTrWrite()->StartTransaction();
    q.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (-1, 'GLBV_DB_VERSION')"));
    try {
      q.ExecQuery();
    } catch (...) {
      // The write transaction belongs to the shared data module object and outlives this window,
      // so it is rolled back before the error leaves; otherwise the next user would find it still
      // started. The bare throw passes on the same exception, with its database details, to the
      // application's handler.
      obj->IBTrWrite()->Rollback();
      throw;
    }
  }
};

// Finds a command by its full path, the captions joined with a bar, compared exactly. The
// reference points into the command table. A path that is not there throws with its name, so a
// mistyped caption ends the test and does not run some other command.
const TMenuCmd& Cmd(const QString& path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QString::fromUtf8(cmd.Path) == path) return cmd;
  throw std::runtime_error("no command " + path.toStdString());
}

// Keeps the event loop turning in slices of up to 50 ms until the condition holds or the time is
// up. Timers and database events are delivered meanwhile. It does not report a timeout, so the
// caller has to check the condition again afterwards. A condition that already holds returns at
// once, with no events processed.
void WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Writes the list of databases offered by the log-in dialog and returns the path of the file. The
// folder must exist already. With one entry, the fixture database, the dialog needs no choice of
// database from the test.
QString WriteAppInit(const QString& dir, const QStringList& dbs) {
  const QString path = dir + QStringLiteral("/AppInit.ini");
  TAppVar v;
  v.DataBaseNameLst = dbs;
  v.SaveSection(path, QStringLiteral("Databases"));
  return path;
}

// While it lives, answers every log-in dialog shown: user, role, OK (Cancel
// when refused); counts the dialogs.
class TLogInAnswers {
public:
  // The log-in dialog is modal and blocks the test inside FormCreate, so the answers come from a
  // timer that the dialog's own event loop keeps firing. The object must therefore be created
  // before FormCreate is called and still live while it runs.
  TLogInAnswers(const QString& user, int roleIndex) {
    FTimer.setInterval(50);
    QObject::connect(&FTimer, &QTimer::timeout, [this, user, roleIndex] {
      // Other modal windows, and the time before the dialog is visible, are passed over until the
      // next tick.
      auto* dlg = qobject_cast<TfrmPasswordIB*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      ++Shown;
      dlg->cmbBxUserName->setCurrentText(user);
      dlg->cmbBxRoleName->setCurrentIndex(roleIndex);
      // A refused log-in leaves the dialog open. Without the reject it would be answered again at
      // the next tick and FormCreate might not return; with it one dialog adds one to Shown, which
      // the start-up tests compare with 1.
      if (!dlg->btnOkClick()) dlg->reject();
    });
    FTimer.start();
  }
  int Shown = 0;

private:
  // A member, so the timer stops with the object and the lambda, which holds this, cannot run
  // after it.
  QTimer FTimer;
};
}  // namespace

TEST(SingleInstance, SecondCopyIsRefused) {
  // The process id makes the name differ between test runs going on at the same time, which would
  // otherwise refuse each other.
  const QString name = QStringLiteral("CorvinaTest-%1").arg(QCoreApplication::applicationPid());
  TSingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  TSingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
}

// The common ground of the main window tests: a database with its first rows, an AppInit.ini that
// points to it, a temporary folder for private settings, and the program's global variables set
// back to a known state.
class MainWindowTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // These flags are global and outlive a test. A closing flag left over from a forced close
    // would change how the next main window behaves, so both are cleared before anything is
    // opened.
    gIsAppClosing = false;
    gIsProcRunning = false;
    ASSERT_TRUE(FTmp.isValid());
    AppInit = WriteAppInit(FTmp.path(), {DbPath()});
    WriteInitialRows(DbPath());
    *gPrivVar = TPrivVar();
    // Institution 1 is the one the first rows contain. Tests that save gPrivVar as PRIVVARS.INI
    // before starting the program thus give it a valid active institution, and no question about
    // it comes up at start.
    gPrivVar->LPUId = 1;
  }
  void TearDown() override {
    // The forced-close tests end with this flag set; it is cleared before the base class takes the
    // database down.
    gIsAppClosing = false;
    DbTest::TearDown();
  }
  QTemporaryDir FTmp;
  QString AppInit;
};

TEST_F(MainWindowTest, FirstRowsMakeTheDatabaseUsable) {
  // A connection of its own, so the query sees what the first rows really committed and not
  // something pending in the fixture's connection.
  std::unique_ptr<TIBDatabase> db = OpenConnection();
  TIBTransaction tr;
  tr.SetDefaultDatabase(db.get());
  tr.StartTransaction();
  TIBSQL q;
  q.SetDatabase(db.get());
  q.SetTransaction(&tr);
  // Three independent values in one row: RDB$DATABASE always holds exactly one record, so the
  // outer query returns one row whatever the subqueries find.
  q.SetSQL(QStringLiteral("SELECT (SELECT GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'GLBV_DB_VERSION'), "
                          "(SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'SYSDBA'), "
                          "(SELECT COUNT(*) FROM LPU WHERE LPU_ENABLED = 1) FROM RDB$DATABASE"));
  q.ExecQuery();
  EXPECT_EQ(q.Fields(0).AsString(), ProgramDbVersion());
  EXPECT_EQ(q.Fields(1).AsInteger(), 1);
  EXPECT_EQ(q.Fields(2).AsInteger(), 1);
}

// The program's own connection (the data module's parameters, opened by the
// log-in dialog): Cyrillic in a literal and in a parameter is stored as
// Windows-1251 and reads back as written.
TEST_F(MainWindowTest, ProgramConnectionStoresCyrillicAsWin1251) {
  MsgRecorder rec(true);
  TDtMd dm(nullptr);
  // Works on the database object owned by dm. The order of declaration matters: obj is declared
  // later and so is destroyed first, while the database it uses still exists.
  TDtMdObj obj(nullptr, dm.IBDatabase);
  QString db, user = QStringLiteral("SYSDBA"), role, pwd;
  {
    TfrmPasswordIB dlg(nullptr, &db, &user, &role, &pwd);
    dlg.SetDtMdObj(&obj);
    dlg.SetAppInitPath(AppInit);
    dlg.cmbBxUserName->setCurrentText(user);
    // The button's handler is called directly, without showing the dialog. It opens the connection
    // of the data module itself, which is the one whose character set is under test here.
    ASSERT_TRUE(dlg.btnOkClick()) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  }
  const QString text = QStringLiteral("Жёлтый МО");
  obj.IBTrWrite()->StartTransaction();
  // The first of two ways for the text to reach the server: here as part of the SQL text, below as
  // a parameter value. They are converted separately, so one could be right while the other is
  // wrong.
  ASSERT_TRUE(obj.ExecSql(
      QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'ЛИТЕРАЛ', '%1')").arg(text)))
      << obj.LastErrMsg().toStdString();
  TIBSQL& w = *obj.IBSQLWrite();
  w.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, :CD, :VAL)"));
  w.ParamByName(QStringLiteral("CD")).SetAsString(QStringLiteral("ПАРАМЕТР"));
  w.ParamByName(QStringLiteral("VAL")).SetAsString(text);
  w.ExecQuery();
  w.Close();
  obj.IBTrWrite()->Commit();
  TIBSQL& q = *obj.IBSQLRead();
  // The cast to OCTETS returns the stored bytes without conversion. That matters because a wrong
  // character set used both for writing and for reading would still give the same text back. The
  // nine characters of the text must be nine bytes, beginning C6 B8; in UTF-8 they would be
  // seventeen.
  q.SetSQL(QStringLiteral("SELECT GLBV_CD, GLBV_VALUE, CAST(GLBV_VALUE AS VARCHAR(40) CHARACTER SET OCTETS) "
                          "FROM GLBVAR WHERE LPU_ID = 1 ORDER BY GLBV_CD"));
  QStringList codes;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    codes << q.Fields(0).AsString();
    EXPECT_EQ(q.Fields(1).AsString(), text) << codes.last().toStdString();
    EXPECT_EQ(q.Fields(2).AsString().toLatin1().toHex(), ToCp1251(text).toHex()) << codes.last().toStdString();
  }
  q.Close();
  // Also proves that the loop ran over both rows: with an empty result the checks inside it would
  // all have passed unseen.
  EXPECT_EQ(codes, (QStringList{QStringLiteral("ЛИТЕРАЛ"), QStringLiteral("ПАРАМЕТР")}));
}

// The institution of the first run, written by the program's own
// connection: its name in the active-institution list (region, code, name),
// its short name in the window title.
TEST_F(MainWindowTest, FirstRunInstitutionReadsBackInCyrillic) {
  MsgRecorder rec(false);
  gPrivVar->DtWork = QDate::currentDate();
  {
    TfrmPrmChangeLPUActive dlg(nullptr, DtMdObj());
    dlg.show();
    // The empty entry plus the one enabled institution of the first rows.
    ASSERT_EQ(dlg.cmbBxLPUEnabled->count(), 2);
    EXPECT_EQ(dlg.cmbBxLPUEnabled->itemText(0), QString());
    EXPECT_EQ(dlg.cmbBxLPUEnabled->itemText(1), QStringLiteral("000001, Медицинская организация"));
    EXPECT_EQ(dlg.cmbBxLPUEnabled->currentIndex(), 1);  // the stored LPUId 1
    // Choosing the empty entry is a valid answer and is stored as -1, which means no active
    // institution.
    dlg.cmbBxLPUEnabled->setCurrentIndex(0);
    dlg.btnOkClick();
    EXPECT_EQ(gPrivVar->LPUId, -1);
  }
  const QString priv = FTmp.path() + QStringLiteral("/Priv");
  QDir().mkpath(priv);
  // The dialog has just left -1 here. The value goes back to 1 before it is saved, because the
  // main window reads the file at start and shows the institution's name in its title.
  gPrivVar->LPUId = 1;
  gPrivVar->Save(priv + QStringLiteral("/PRIVVARS.INI"));
  TLogInAnswers answers(QStringLiteral("SYSDBA"), 0);
  TfrmMnCorvina w;
  w.AppInitPath = AppInit;
  w.FormCreate({priv});
  ASSERT_TRUE(w.StartOk) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" (Активное ЛПУ: 000001, МО)"))) << w.windowTitle().toStdString();
  w.StartOk = false;  // no question at the end of the test
}

// The validation library is bound at start-up to the program's connection
// and released when the main window goes.
TEST_F(MainWindowTest, ValidationLibraryIsBoundAtStartAndReleasedAtClose) {
  MsgRecorder rec(false);
  const QString priv = FTmp.path() + QStringLiteral("/Priv");
  QDir().mkpath(priv);
  gPrivVar->Save(priv + QStringLiteral("/PRIVVARS.INI"));
  {
    TLogInAnswers answers(QStringLiteral("SYSDBA"), 0);
    TfrmMnCorvina w;
    w.AppInitPath = AppInit;
    // Empty before FormCreate, so the check after it proves that the start-up itself did the
    // binding.
    EXPECT_FALSE(gGarvioIntf);
    w.FormCreate({priv});
    ASSERT_TRUE(w.StartOk) << rec.Texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(gGarvioIntf);
    // The library looks the institution up through the program's connection and leaves its code
    // and name in gVarPrm. An id with no institution behind it, such as -1, is reported by an
    // exception and not by empty values.
    GarvioValidateLPU(1);
    EXPECT_EQ(gVarPrm.LPUCd.Get(), QStringLiteral("000001"));
    EXPECT_EQ(gVarPrm.LPUName.Get(), QStringLiteral("Медицинская организация"));
    EXPECT_THROW(GarvioValidateLPU(-1), Exception);
    w.StartOk = false;  // no question at the end of the test
  }
  // Checked after the block, because the release happens when the main window is destroyed at the
  // closing brace.
  EXPECT_FALSE(gGarvioIntf);
}

TEST_F(MainWindowTest, LogInDialogEditsTheDatabaseList) {
  MsgRecorder rec(true);
  QString db, user = QStringLiteral("SYSDBA"), role, pwd;
  TfrmPasswordIB dlg(nullptr, &db, &user, &role, &pwd);
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetAppInitPath(AppInit);
  ASSERT_EQ(dlg.lstBxDatabaseName->count(), 1);
  // The reply is queued before the click, since the click asks for the text and waits for it
  // before it returns.
  rec.QueueInput(QStringLiteral("srv:/data/b.fdb"));
  dlg.lblDatabaseAddClick();
  rec.QueueInput(QStringLiteral("srv:/data/c.fdb"));
  dlg.lblDatabaseEdtClick();  // a new entry beside the one it started from
  TAppVar saved;
  // The list is read back from the file and not from the dialog, which shows that each click saves
  // at once, without OK. The count goes from 1 to 2 by the addition, to 3 by the edit, and to 2 by
  // the deletion.
  saved.LoadSection(AppInit, QStringLiteral("Databases"));
  EXPECT_EQ(saved.DataBaseNameLst.size(), 3);
  dlg.lstBxDatabaseName->setCurrentRow(dlg.lstBxDatabaseName->count() - 1);
  // Drops what was recorded so far, so that the two boxes counted below are the two questions of
  // the deletion and index 1 is the second of them.
  rec.Clear();
  dlg.lblDatabaseDelClick();
  saved.LoadSection(AppInit, QStringLiteral("Databases"));
  EXPECT_EQ(saved.DataBaseNameLst.size(), 2);
  // The second question defaults to No.
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[1].Text, QStringLiteral("Вы хорошо подумали?"));
  EXPECT_EQ(rec.Boxes()[1].Kind, TMsgKind::YesNoDefNo);
  dlg.lstBxDatabaseName->clearSelection();
  // Clearing the selection leaves the current row in place, so both are reset to reach the state
  // in which no database is chosen.
  dlg.lstBxDatabaseName->setCurrentRow(-1);
  dlg.lblDatabaseDelClick();
  EXPECT_EQ(rec.Last(), QStringLiteral("Не выбрана база данных!"));
}

TEST_F(MainWindowTest, LogInChecksUserAndRole) {
  MsgRecorder rec(true);
  QString db, user, role, pwd;
  TfrmPasswordIB dlg(nullptr, &db, &user, &role, &pwd);
  dlg.SetDtMdObj(DtMdObj());
  dlg.SetAppInitPath(AppInit);
  struct Case {
    const char* User;
    int Role;
    bool Ok;
    const char* Message;
  };
  // Index 0 of the role list is the empty entry. SYSDBA must leave it so, any other user must pick
  // a role, and a role not granted to the user is refused by name. The accepted case stands last,
  // so the refusals are tried before this dialog has logged in.
  const Case cases[] = {
      {"", 0, false, "Не указано имя пользователя!"},
      {"sysdba", 2, false, "Для пользователя SYSDBA роль не указывается!"},
      {"DOCTOR", 0, false, "Не выбрана роль пользователя!"},
      {"DOCTOR", 3, false, "Выбранная роль: 'Врач' недоступна для пользователя: 'DOCTOR'!"},
      {"sysdba", 0, true, ""},
  };
  for (const Case& c : cases) {
    rec.Clear();
    dlg.cmbBxUserName->setCurrentText(QString::fromUtf8(c.User));
    dlg.cmbBxRoleName->setCurrentIndex(c.Role);
    EXPECT_EQ(dlg.btnOkClick(), c.Ok) << c.User;
    if (!c.Ok) {
      EXPECT_TRUE(rec.Last().contains(QString::fromUtf8(c.Message))) << rec.Last().toStdString();
    }
  }
  // The name was typed in small letters, and the caller gets it back in capitals through the
  // pointer given to the constructor.
  EXPECT_EQ(user, QStringLiteral("SYSDBA"));
  EXPECT_TRUE(DtMdObj()->Database()->Connected());
}

TEST(PasswordIB, PasswordStatementIsQuoted) {
  // The two parts follow different quoting rules: the user name is an identifier in double quotes,
  // the password a string in single quotes, and each doubles its own quote character. So A"B
  // becomes "A""B" and x'y becomes 'x''y'.
  EXPECT_EQ(AlterUserPasswordSql(QStringLiteral("A\"B"), QStringLiteral("x'y")),
            QStringLiteral("ALTER USER \"A\"\"B\" PASSWORD 'x''y'"));
  QString all;
  // 200 calls give 1200 digits. If all ten digits are equally likely, the chance of seeing no 9
  // among them is about 1 in 10 to the power 55, so a failure means that 9 cannot come up, as when
  // the upper bound is left out by mistake.
  for (int i = 0; i < 200; ++i) all += RandomPasswordDigits(6);
  EXPECT_TRUE(all.contains(QLatin1Char('9')));
  EXPECT_EQ(RandomPasswordDigits(6).size(), 6);
}

TEST_F(MainWindowTest, GrantRowAndVersionAreChecked) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  // FormCreate is not run here, so the settings object that it would provide is made by hand. It
  // is global: the test frees it at the end and clears the pointer, so that no later test meets a
  // freed object.
  gGlbVar = GlbVarGet(DtMdObj());
  QString message;
  EXPECT_TRUE(w.EnableMenusByGrant(QStringLiteral("SYSDBA"), message));
  EXPECT_FALSE(w.EnableMenusByGrant(QStringLiteral("NOBODY"), message));
  EXPECT_EQ(message, QStringLiteral("Имя пользователя 'NOBODY' не найдено в списке пользователей, имеющих доступ к базе данных!"));
  ExecCommitted({QStringLiteral("INSERT INTO USGRANT (USER_NAME, REESTR_ENABLED, REPORT_ENABLED, REFERENCE_ENABLED) "
                                "VALUES ('STAT', 1, 0, 1)")});
  EXPECT_TRUE(w.EnableMenusByGrant(QStringLiteral("STAT"), message));
  // The row has REPORT_ENABLED at 0, which closes this menu as a whole. The doctor's report menu
  // stays open for the same row, so that switch does not cover it.
  EXPECT_FALSE(w.TopMenu(QStringLiteral("mnItmRep"))->menuAction()->isEnabled());
  EXPECT_TRUE(w.TopMenu(QStringLiteral("mnItmRepDoct"))->menuAction()->isEnabled());

  gPrivVar->UserName = QStringLiteral("SYSDBA");
  EXPECT_TRUE(w.CheckRightsAndVersion());
  // The database version is derived from the program's version, not written out as a number, so
  // this check goes on holding when the program's version changes.
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '%1' WHERE GLBV_CD = 'GLBV_DB_VERSION'")
                     .arg(DbVersionOfProgram(gPrivVar->ProgramVersion))});
  EXPECT_TRUE(w.CheckRightsAndVersion());
  // A database of an earlier version is refused until it is updated.
  for (const char* earlier : {"1.0", "1.1"}) {
    ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '%1' WHERE GLBV_CD = 'GLBV_DB_VERSION'").arg(earlier)});
    rec.Clear();
    EXPECT_FALSE(w.CheckRightsAndVersion());
    EXPECT_EQ(rec.Last(), QStringLiteral("Не удалось проверить права пользователя и версию БД\n"
                                         "Версия программы: %1 не соответствует версии базы данных: %2 !")
                              .arg(gPrivVar->ProgramVersion, QLatin1String(earlier)));
  }
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '1.00.1' WHERE GLBV_CD = 'GLBV_DB_VERSION'")});
  rec.Clear();
  EXPECT_FALSE(w.CheckRightsAndVersion());
  EXPECT_EQ(rec.Last(), QStringLiteral("Не удалось проверить права пользователя и версию БД\n"
                                       "Версия программы: %1 не соответствует версии базы данных: 1.00.1 !")
                            .arg(gPrivVar->ProgramVersion));
  // A database without a version fits no program, and a database the
  // program does not fit gets no new setting rows.
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = NULL WHERE GLBV_CD = 'GLBV_DB_VERSION'"),
                 QStringLiteral("DELETE FROM GLBVAR WHERE GLBV_CD = 'MM_STEP'")});
  // Counts in a transaction of its own, started anew at every call, so the second count would see
  // rows that the check had committed in between.
  auto rows = [this] {
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetTransaction(&tr);
    tr.StartTransaction();
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM GLBVAR"));
    q.ExecQuery();
    const int n = q.Fields(0).AsInteger();
    tr.Commit();
    return n;
  };
  // One setting row, MM_STEP, was deleted just before. A check that filled in missing settings
  // before it compared versions would put the row back and raise this count.
  const int before = rows();
  EXPECT_FALSE(w.CheckRightsAndVersion());
  EXPECT_EQ(rows(), before);
  GlbVarFree();
  gGlbVar = nullptr;
}

TEST(MenuTable, MenuIsTheCommandTable) {
  TfrmMnCorvina w;
  std::set<std::string> paths;
  for (const TMenuCmd& cmd : MenuCmdTable()) {
    // The path is the key by which commands are looked up, so two rows with the same path would
    // leave the second out of reach. The insert reports a repeated one by returning false.
    EXPECT_TRUE(paths.insert(cmd.Path).second) << "twice: " << cmd.Path;
    QAction* a = w.CommandAction(QString::fromUtf8(cmd.Path));
    ASSERT_NE(a, nullptr) << cmd.Path;
    EXPECT_EQ(a->text(), MenuCmdPath(cmd).last());
    // The menu that holds it carries the path's captions.
    QStringList path = MenuCmdPath(cmd);
    QWidget* holder = a->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu*>(a->associatedObjects().first());
    // Climbs from the action to the menu bar, comparing titles from the innermost menu outwards.
    // The last caption is the action itself, so the walk starts at size minus 2: for
    // Справочник|Врач that is index 0, a single menu titled Справочник. It stops where a menu has
    // no holder.
    for (int i = path.size() - 2; i >= 0 && holder; --i) {
      auto* m = qobject_cast<QMenu*>(holder);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->title(), path[i]) << cmd.Path;
      holder = m->menuAction()->associatedObjects().isEmpty()
                   ? nullptr
                   : qobject_cast<QMenu*>(m->menuAction()->associatedObjects().first());
    }
    // A command without a switch cannot be greyed by the user's rights, so if it is grey the
    // reason must be that it is not implemented, and the tooltip has to say so.
    if (!a->isEnabled() && QString::fromUtf8(cmd.Switch).isEmpty()) {
      EXPECT_EQ(a->toolTip(), QStringLiteral("Функция не реализована")) << cmd.Path;
    }
  }
  // A lower bound, because the loop above would pass without a single check if the table were
  // empty or cut short.
  EXPECT_GT(paths.size(), 330u);
  EXPECT_TRUE(w.CommandAction(QStringLiteral("Файл|Выход"))->isEnabled());
  EXPECT_FALSE(w.CommandAction(QStringLiteral("Справочник|Профессия"))->isEnabled());
}

TEST_F(MainWindowTest, WindowsOpenOncePerClass) {
  // The test window takes the place of the real one under the real class name. The registry
  // outlives the test, and another test registers a different window under this same name, so a
  // test registers what it needs before it runs the command.
  RegisterFormClass<TfrmTestRef>(QStringLiteral("TfrmRefDoct"));
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  const TMenuCmd* doct = nullptr;
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QString::fromUtf8(cmd.Path) == QStringLiteral("Справочник|Врач")) doct = &cmd;
  ASSERT_NE(doct, nullptr);
  w.RunCommand(*doct);
  w.RunCommand(*doct);
  QList<TfrmTestRef*> forms = w.findChildren<TfrmTestRef*>();
  ASSERT_EQ(forms.size(), 1);
  // The object name is the class name registered for the command without its leading T, not the
  // name of the C++ class that was created.
  EXPECT_EQ(forms.first()->objectName(), QStringLiteral("frmRefDoct"));
  EXPECT_EQ(forms.first()->DtMdObj, DtMdObj());
  // Deleted directly and not closed, so the main window has to notice that the window is gone. The
  // next command must create a new one and not bring back a dead pointer.
  delete forms.first();
  w.RunCommand(*doct);
  EXPECT_EQ(w.findChildren<TfrmTestRef*>().size(), 1);
}

// What a command's row gives its window before showing: read-only, the
// report block, the patient-name file, its own parameter query; a window
// that refuses while being created is released unshown.
TEST_F(MainWindowTest, CommandRowOptionsReachTheWindow) {
  MsgRecorder rec(false);
  RegisterFormClass<TfrmTestRo>(QStringLiteral("TfrmRefUslTp"));                // B ro
  RegisterFormClass<TfrmTestUnusable>(QStringLiteral("TfrmRefDispCause"));      // B refuse
  RegisterFormClass<TfrmTestUsable>(QStringLiteral("TfrmComplaint"));           // W refuse
  RegisterFormClass<TfrmTestReportPrm>(QStringLiteral("TfrmObrLst"));           // W reportprm
  RegisterFormClass<TfrmTestFileName>(QStringLiteral("TfrmRefPersName"));       // B persname
  RegisterFormClass<TfrmTestAskPrm>(QStringLiteral("TfrmBloodTstDataLst"));     // F askprm
  // Normally set at start-up, which is not run here. The name file's path is built from it, and it
  // is cleared again at the end because it is global.
  gPrivDir = FTmp.path();
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  gFormFacade = new TFormFacade(DtMdObj(), nullptr, w.toolBarWnd);  // the main window frees it
  const auto run = [&w](const char* path) { w.RunCommand(Cmd(QString::fromUtf8(path))); };

  run("Справочник|Вид услуги");
  auto* ro = w.findChild<TfrmTestRo*>();
  ASSERT_NE(ro, nullptr);
  EXPECT_FALSE(ro->AutoEdit);
  EXPECT_TRUE(ro->isVisible());
  run("Справочник|Регламентированный|Причина снятия с диспансерного учета");
  // The refused window is already gone when the command returns; no event loop has to run first.
  EXPECT_EQ(w.findChild<TfrmTestUnusable*>(), nullptr);
  run("Справочник врача|Жалоба");
  auto* usable = w.findChild<TfrmTestUsable*>();
  ASSERT_NE(usable, nullptr);
  EXPECT_TRUE(usable->isVisible());
  run("Файл|Список обращений");
  auto* obr = w.findChild<TfrmTestReportPrm*>();
  ASSERT_NE(obr, nullptr);
  EXPECT_EQ(obr->Prm, &gReportPrm);
  run("Сервис|Имя пациента");
  auto* names = w.findChild<TfrmTestFileName*>();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->FileName, FTmp.path() + QStringLiteral("/PersName.xml"));
  run("Файл|Журнал положительных результатов");
  run("Файл|Журнал положительных результатов");
  const QList<TfrmTestAskPrm*> journals = w.findChildren<TfrmTestAskPrm*>();
  ASSERT_EQ(journals.size(), 1);
  EXPECT_EQ(journals.first()->Asked, 2);  // asked at every command
  EXPECT_TRUE(journals.first()->isVisible());
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  gPrivDir.clear();
}

// A window that cannot be opened is reported, never passed over in silence.
TEST_F(MainWindowTest, AWindowThatCannotOpenIsReported) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  // Two different failures are provoked: here the class has no registered factory, and below the
  // class is registered but the registry of open windows is absent. Each message names the window
  // class, so the two can be told apart.
  w.RunCommand(Cmd(QStringLiteral("Файл|Журнал экстренных извещений")));  // F, class not registered
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Окно TfrmExtraNotifLst не зарегистрировано в программе")))
      << rec.Last().toStdString();
  RegisterFormClass<TfrmTestRef>(QStringLiteral("TfrmPrsVisDayLst"));
  rec.Clear();
  w.RunCommand(Cmd(QStringLiteral("Файл|Приём на день")));  // F before the registry of open windows exists
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Реестр открытых окон не создан: окно TfrmPrsVisDayLst")))
      << rec.Last().toStdString();
  EXPECT_EQ(w.findChild<TfrmTestRef*>(), nullptr);
}

// A refused grant row or version ends the start-up: the log-in comes once.
TEST_F(MainWindowTest, RefusedStartUpEndsTheProgram) {
  struct Case {
    const char* User;
    int Role;
    const char* Sql;
    const char* Message;
  };
  // The order matters, since both cases work on the same database: the second one spoils the
  // version for whatever comes after it, so it stands last. The first needs a granted role,
  // because without one the log-in itself would refuse the user before the grant row is looked at.
  const Case cases[] = {
      {"NOBODY", 3, "GRANT RL_DOCTR TO NOBODY",  // may log in, has no USGRANT row
       "Имя пользователя 'NOBODY' не найдено в списке пользователей, имеющих доступ к базе данных!"},
      {"SYSDBA", 0, "UPDATE GLBVAR SET GLBV_VALUE = '0.1' WHERE GLBV_CD = 'GLBV_DB_VERSION'",
       "не соответствует версии базы данных: 0.1 !"},
  };
  for (const Case& c : cases) {
    ExecCommitted({QString::fromUtf8(c.Sql)});
    MsgRecorder rec(false);
    TLogInAnswers answers(QString::fromUtf8(c.User), c.Role);
    TfrmMnCorvina w;
    w.AppInitPath = AppInit;
    w.FormCreate({FTmp.path() + QStringLiteral("/Priv")});
    EXPECT_FALSE(w.StartOk) << c.User;
    // Exactly one dialog: the refusal comes after a successful log-in and must not lead back to a
    // new attempt.
    EXPECT_EQ(answers.Shown, 1) << c.User;
    EXPECT_TRUE(rec.Last().contains(QString::fromUtf8(c.Message))) << rec.Last().toStdString();
    EXPECT_FALSE(w.FormShow());
  }
}

// The program block: a second copy is refused with a warning; the first
// installs the application's handlers, so that an unhandled database error
// of a command is shown translated and "Содержание" reaches the help.
TEST_F(MainWindowTest, ProgramBlockInstallsTheHandlers) {
  const QString instance = QStringLiteral("CorvinaTest-%1").arg(QCoreApplication::applicationPid());
  const QString priv = FTmp.path() + QStringLiteral("/Priv");
  QDir().mkpath(priv);
  gPrivVar->Save(priv + QStringLiteral("/PRIVVARS.INI"));  // the first-run institution is active
  MsgRecorder rec(true);
  {
    // Plays the copy already running. It gives the name up at the end of the block, which is what
    // lets the second call of the program block go through with the same name.
    TSingleInstance running(instance);
    ASSERT_TRUE(running.Acquire());
    // The refused copy also returns 0, as the ordinary run does below, so the recorded warning is
    // what shows that it was refused.
    EXPECT_EQ(CorvinaProgramBlock({priv}, {instance, AppInit, false}), 0);
    ASSERT_EQ(rec.Boxes().size(), 1u);
    EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(rec.Last(), QStringLiteral("Приложение уже загружено"));
  }
  rec.Clear();
  RegisterFormClass<TfrmTestDbError>(QStringLiteral("TfrmRefDoct"));
  TLogInAnswers answers(QStringLiteral("SYSDBA"), 0);
  bool ran = false;
  QTimer work;
  work.setInterval(50);
  // The program block runs its own event loop and returns only when the application quits, so the
  // commands have to be given from inside it by a timer.
  QObject::connect(&work, &QTimer::timeout, [&] {
    auto* w = qobject_cast<TfrmMnCorvina*>(MainForm());
    // Ticks also arrive during the log-in, when the main window is absent or not yet shown. The
    // flag is set before the commands run, since a command may turn the event loop itself and let
    // the next tick in.
    if (ran || !w || !w->isVisible()) return;
    ran = true;
    w->RunCommand(Cmd(QStringLiteral("Справочник|Врач")));
    w->RunCommand(Cmd(QStringLiteral("Помощь|Содержание")));
    QApplication::quit();
  });
  work.start();
  EXPECT_EQ(CorvinaProgramBlock({priv}, {instance, AppInit, false}), 0);
  ASSERT_TRUE(ran) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  const QStringList texts = rec.Texts();
  // Exactly one box with the translated text: the error was neither lost nor shown a second time.
  EXPECT_TRUE(texts.filter(QStringLiteral("Нарушение защиты первичного или уникального ключа")).size() == 1)
      << texts.join(QLatin1Char('\n')).toStdString();
  // Either outcome proves that the command was handled: a help window if the help file is there,
  // or the message that it is missing.
  bool helpShown = !texts.filter(QStringLiteral("Файл справки не найден")).isEmpty();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<QTextBrowser*>(top) && top->isVisible()) helpShown = true;
  EXPECT_TRUE(helpShown) << texts.join(QLatin1Char('\n')).toStdString();
}

// The splash stands in the middle of the screen.
TEST(Splash, IsCentred) {
  TfrmSplash splash;
  splash.resize(400, 150);
  splash.show();
  const QRect screen = splash.screen()->geometry();
  // The centre of a rectangle is rounded to whole pixels, so sizes of different parity may differ
  // by one even when the window is placed correctly.
  EXPECT_LE(std::abs(splash.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(splash.frameGeometry().center().y() - screen.center().y()), 1);
}

// Runs each forced-close test twice, with the closing event coming from a second connection in
// this process and from another process. The program must react in the same way to both.
class ForcedCloseTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  // Posts CLOSE_APPLICATION from a second attachment of this process, or from a second process.
  void PostCloseApplication() {
    if (GetParam()) {
      // The helper program is looked for in the build folder, so this variable must be set for the
      // second variant to run.
      const QString poster = qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/tests/db_event_poster");
      ASSERT_EQ(QProcess::execute(poster, {DbPath(), QStringLiteral("CLOSE_APPLICATION")}), 0);
      return;
    }
    std::unique_ptr<TIBDatabase> other = OpenConnection();
    TIBTransaction tr;
    tr.SetDefaultDatabase(other.get());
    tr.StartTransaction();
    TIBSQL q;
    q.SetDatabase(other.get());
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'CLOSE_APPLICATION'; END"));
    q.ExecQuery();
    // The server delivers a posted event when the transaction commits. Without this line the main
    // window would hear nothing.
    tr.Commit();
  }
};

INSTANTIATE_TEST_SUITE_P(Poster, ForcedCloseTest, ::testing::Values(false, true));

TEST_P(ForcedCloseTest, ClosesWithoutAskingAfterTheCountdown) {
  MsgRecorder rec(false);  // Cancel at every question
  // On the heap and held by a guarded pointer: the window deletes itself when it closes, and the
  // pointer then turns null, which is how the test recognises a completed close.
  QPointer<TfrmMnCorvina> w = new TfrmMnCorvina;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->AppInitPath = AppInit;
  // Shortens the countdown to 1.5 seconds. It leaves time to look at the waiting state below and
  // fits well within the 8 seconds the test waits for the end.
  w->CloseWaitMs = 1500;
  const QString priv = FTmp.path() + QStringLiteral("/Priv");
  TLogInAnswers answers(QStringLiteral("SYSDBA"), 0);
  w->FormCreate({priv});
  ASSERT_TRUE(w->StartOk) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(w->FormShow());
  w->show();
  EXPECT_TRUE(w->StatusText(2).startsWith(QStringLiteral("Пользователь: SYSDBA | База данных: ")));
  EXPECT_TRUE(QFile::exists(priv + QStringLiteral("/PRIVVARS.INI")));

  // An ordinary close asks and, with Cancel, stays.
  w->close();
  EXPECT_TRUE(w);
  EXPECT_TRUE(rec.Texts().contains(QStringLiteral("Закончить работу с программой ?")));
  // The ordinary close has just recorded the very question that must not come up in the forced
  // one, so the record is emptied before the event is posted.
  rec.Clear();

  PostCloseApplication();
  WaitUntil([&] { return gIsAppClosing; }, 5000);
  ASSERT_TRUE(gIsAppClosing);
  ASSERT_TRUE(w && w->gMsgCloseApp && w->gMsgCloseApp->isVisible());
  EXPECT_TRUE(w->StatusText(2).endsWith(QStringLiteral(" | Приложение в ожидании закрытия!")));
  WaitUntil([&] { return w.isNull(); }, 8000);
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(rec.Texts().contains(QStringLiteral("Закончить работу с программой ?")));
  EXPECT_TRUE(QFile::exists(priv + QStringLiteral("/REPPRM.INI")));
}

TEST_F(MainWindowTest, ScreenshotsOfLogInAndMainWindow) {
  MsgRecorder rec(false);
  const QString dir = ScreenshotDir();
  // Set up before FormCreate, which blocks in the modal dialog; the timer fires in the dialog's
  // loop. The picture is taken before OK, because OK closes the dialog.
  QTimer::singleShot(100, [dir] {
    auto* dlg = qobject_cast<TfrmPasswordIB*>(QApplication::activeModalWidget());
    if (!dlg) return;
    dlg->cmbBxUserName->setCurrentText(QStringLiteral("SYSDBA"));
    dlg->grab().save(dir + QStringLiteral("/login.png"));
    dlg->btnOkClick();
  });
  const QString priv = FTmp.path() + QStringLiteral("/Priv2");
  QDir().mkpath(priv);
  gPrivVar->Save(priv + QStringLiteral("/PRIVVARS.INI"));  // the first-run institution is active
  TfrmMnCorvina w;
  w.AppInitPath = AppInit;
  w.FormCreate({priv});
  ASSERT_TRUE(w.StartOk);
  w.FormShow();
  w.resize(1024, w.height());
  w.show();
  QApplication::processEvents();
  // The window with its title above it, as a window manager draws it.
  const QPixmap body = w.grab();
  // Makes room for a title band 24 pixels high: the band is filled and the title written in it,
  // then the window's picture is drawn from y = 24 down.
  QPixmap shot(body.width(), body.height() + 24);
  shot.fill(QColor(0xd6, 0xdb, 0xe9));
  QPainter painter(&shot);
  painter.drawText(QRect(8, 0, body.width() - 16, 24), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
  painter.drawPixmap(0, 24, body);
  // The painter must let go of the pixmap before it is saved.
  painter.end();
  EXPECT_TRUE(shot.save(dir + QStringLiteral("/mainwindow.png")));
  EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/login.png")));
  {
    TfrmPrmChangeLPUActive lpu(nullptr, w.DtMdObj);
    lpu.show();
    QApplication::processEvents();
    EXPECT_TRUE(lpu.grab().save(dir + QStringLiteral("/lpuactive.png")));
  }
  w.StartOk = false;  // no question at the end of the test
}

TEST_F(MainWindowTest, AttorneyWarningAndActiveLpuQuestion) {
  MsgRecorder rec(false);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  gGlbVar = GlbVarGet(DtMdObj());
  ExecCommitted({QStringLiteral("INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (100, 'DOC')")});
  struct Case {
    int Days;
    const char* Text;
  };
  // The warning starts three days before the end and goes on after it; at four days there is none.
  // The cases also cover the three Russian forms of the word for days: 0 дней, 1 день, 3 дня. The
  // last day still counts as 0 days left, and the expired text starts at -1.
  const Case cases[] = {
      {-1, "Срок действия доверенности для пользователя DOC закончился!"},
      {0, "Срок действия доверенности для пользователя DOC закончится через 0 дней!"},
      {1, "Срок действия доверенности для пользователя DOC закончится через 1 день!"},
      {3, "Срок действия доверенности для пользователя DOC закончится через 3 дня!"},
      {4, ""},
  };
  for (const Case& c : cases) {
    // The previous case's row is removed first, so one period at a time is valid for the user. The
    // server works out the end from its own date: with 3 it lies three days ahead.
    ExecCommitted({QStringLiteral("DELETE FROM USGRLICENSE"),
                   QStringLiteral("INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG, USGRLIC_DT_END) "
                                  "VALUES (100, DATE '2000-01-01', CURRENT_DATE + %1)").arg(c.Days)});
    rec.Clear();
    w.WarnAttorneyExpiry(QStringLiteral("DOC"));
    // With nothing recorded since the clearing the last text is empty, and this is what the
    // four-day case expects.
    EXPECT_EQ(rec.Last(), QString::fromUtf8(c.Text)) << c.Days;
  }
  // No valid institution: the question, Cancel leaves it.
  gPrivVar->LPUId = 77;
  rec.Clear();
  w.EnsureActiveLpu();
  EXPECT_EQ(rec.Last(), QStringLiteral("Активное ЛПУ не выбрано! Для выбора открыть форму 'Сервис - Выбор активного ЛПУ'"));
  EXPECT_EQ(gPrivVar->LPUId, 77);
  gPrivVar->LPUId = 1;
  rec.Clear();
  w.EnsureActiveLpu();
  EXPECT_TRUE(rec.Boxes().empty());
  GlbVarFree();
  gGlbVar = nullptr;
}

TEST_F(MainWindowTest, CloseWaitsForARunningOperation) {
  MsgRecorder rec(true);
  TfrmMnCorvina w;
  w.DtMdObj = DtMdObj();
  gIsAppClosing = true;
  gIsProcRunning = true;
  // Its address serves as a handle that is not null. It is no real library, so the refusal must
  // come before anything is done with the handle; the entry is set back to null below, before the
  // window is destroyed.
  static int fakeModule;
  gPlugInHandles[plBrindle] = &fakeModule;  // loaded, never freed here
  EXPECT_FALSE(w.FreePluginLibs());
  EXPECT_EQ(rec.Last(), QStringLiteral("Не удалось закрыть окна и библиотеки\n"
                                       "Невозможно закрыть библиотеку BRINDLE.DLL! Закройте форму отчета!"));
  gPlugInHandles[plBrindle] = nullptr;
  gIsProcRunning = false;
  // The launcher's notice at the end of its call: a new attempt in one second.
  PostCloseWait(&w, 1);
  // The notice is posted and not sent, so the timer is started only when the event loop delivers
  // it.
  QApplication::processEvents();
  EXPECT_TRUE(w.TimerClose->isActive());
  EXPECT_EQ(w.TimerClose->interval(), 1000);
  // Stopped at once, or a second later it would start a real attempt to close.
  w.TimerClose->stop();
}

namespace {
// A started main window with a patient's visits window whose new visit has
// "42" typed in its card number, unsaved.
struct THalfTypedVisit {
  // Guarded pointers, because these windows are deleted by closing and the tests then ask whether
  // they are gone. The person is owned here instead: the visits window receives a plain pointer to
  // it, so this structure has to outlive that window.
  QPointer<TfrmMnCorvina> Main;
  QPointer<TfrmPersVis> Visits;
  QPointer<TfrmPersVisEdt> Visit;
  std::unique_ptr<TPerson> Person;
};

// Fills the structure it is given and returns nothing, because a fatal check may leave only a
// function without a result. Such a check ends this function but not the test, so the caller looks
// at HasFatalFailure before it uses the windows. The rows of patient 300 must be in the database
// beforehand.
void OpenHalfTypedVisit(const QString& privDir, const QString& appInit, MsgRecorder& rec, THalfTypedVisit& out) {
  QDir().mkpath(privDir);
  gPrivVar->Save(privDir + QStringLiteral("/PRIVVARS.INI"));  // the first-run institution is active
  out.Main = new TfrmMnCorvina;
  out.Main->setAttribute(Qt::WA_DeleteOnClose);
  out.Main->AppInitPath = appInit;
  TLogInAnswers answers(QStringLiteral("SYSDBA"), 0);
  out.Main->FormCreate({privDir});
  ASSERT_TRUE(out.Main->StartOk) << rec.Texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(out.Main->FormShow());
  out.Main->show();
  ASSERT_NE(gFormFacade, nullptr);
  out.Visits = gFormFacade->GetForm<TfrmPersVis>(out.Main, QStringLiteral("Посещение"), -1);
  ASSERT_FALSE(out.Visits.isNull());
  out.Person = std::make_unique<TPerson>(out.Main->DtMdObj);
  // The same number as in the patient rows inserted by the caller.
  out.Person->SetId(300);
  out.Visits->SetPerson(out.Person.get());
  out.Visits->show();
  out.Visits->actVisMedIns->trigger();
  out.Visit = FindOwnedForm<TfrmPersVisEdt>(out.Visits.data());
  ASSERT_FALSE(out.Visit.isNull()) << rec.Texts().join(QLatin1Char('|')).toStdString();
  // Typed as keystrokes and not set as text, so the field goes through the same path as a user's
  // input and the visit counts as modified. The last check makes sure of this, since without it no
  // question would be asked at closing.
  TypeKey(out.Visit->dbEdPrsCrdNmb, Qt::Key_4, QStringLiteral("4"));
  TypeKey(out.Visit->dbEdPrsCrdNmb, Qt::Key_2, QStringLiteral("2"));
  ASSERT_EQ(out.Visit->dbEdPrsCrdNmb->text(), QStringLiteral("42"));
  ASSERT_TRUE(out.Visit->IsModified());
}

// Two statements, although there are three literals: the last two have no comma between them and
// join into one. The person and the name history are separate tables, both tied to number 300.
const char* const cPatient300[] = {
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Иванов', "
    "'Пётр', 'М', '01.01.1990')"};
}  // namespace

// "Закончить работу" asks the windows beneath the main window: a visit half
// typed in a patient's visits window, its question answered No, keeps the
// program running with the visit; answered Yes, the program closes.
TEST_F(MainWindowTest, EndOfWorkKeepsAHalfTypedVisit) {
  ExecCommitted({cPatient300[0], cPatient300[1]});
  MsgRecorder rec(true);
  THalfTypedVisit open;
  OpenHalfTypedVisit(FTmp.path() + QStringLiteral("/Priv"), AppInit, rec, open);
  if (HasFatalFailure()) return;
  QPointer<TfrmMnCorvina> w = open.Main;
  QPointer<TfrmPersVisEdt> visit = open.Visit;

  rec.Clear();
  // The answers are used up in the order in which the questions come, so this also relies on the
  // main window asking before the visit does.
  rec.QueueAnswers({true, false});  // OK to the end of work, No to the visit's question
  w->close();
  // A window that deletes itself on closing does so by a deferred event, which is delivered here
  // by hand. After the No it proves that no deletion is pending; after the second Yes it carries
  // the deletion out, so that the pointers turn null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rec.Texts(), (QStringList{QStringLiteral("Закончить работу с программой ?"),
                                      QStringLiteral("Изменения не записаны. Закрыть все равно?")}));
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  ASSERT_FALSE(visit.isNull());
  EXPECT_TRUE(visit->isVisible());
  EXPECT_EQ(visit->dbEdPrsCrdNmb->text(), QStringLiteral("42"));

  rec.Clear();
  rec.QueueAnswers({true, true});
  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(visit.isNull());
}

// The close the system asks for asks no one, whatever the answers would
// be: a half-typed visit and a request editor with a change go without a
// box within the countdown, the settings files are written, and nothing
// typed reaches the database.
TEST_P(ForcedCloseTest, AsksNoOneAndKeepsWhatIsWritten) {
  ExecCommitted({cPatient300[0], cPatient300[1]});
  MsgRecorder rec(true);
  THalfTypedVisit open;
  const QString priv = FTmp.path() + QStringLiteral("/Priv");
  OpenHalfTypedVisit(priv, AppInit, rec, open);
  if (HasFatalFailure()) return;
  QPointer<TfrmMnCorvina> w = open.Main;
  w->CloseWaitMs = 1500;
  QPointer<TfrmRequest> list = gFormFacade->GetForm<TfrmRequest>(w, QStringLiteral("Профосмотр"), -1);
  ASSERT_FALSE(list.isNull()) << rec.Texts().join(QLatin1Char('|')).toStdString();
  list->show();
  list->actRqstIns->trigger();
  ASSERT_EQ(list->Editors().size(), 1) << rec.Texts().join(QLatin1Char('|')).toStdString();
  QPointer<TfrmRequestEdt> editor = list->Editors().first();
  TDataSet* header = editor->DtMd()->IBqryRqstEdt;
  // After the insert command the record may already be in insert state; a switch to edit is needed
  // only from browsing.
  if (header->State() == TDataSetState::dsBrowse) header->Edit();
  header->FieldByName("RQST_NMB")->SetAsInteger(81);
  const QStringList settings{"PRIVVARS.INI", "REPPRM.INI", "OSSIDPRM.INI", "CRMPRM.INI"};
  // PRIVVARS.INI is already there before the start. The files are removed so that finding them at
  // the end shows the closing itself wrote them.
  for (const QString& f : settings) QFile::remove(QDir(priv).filePath(f));

  rec.Clear();
  // A No would keep the windows open. If anything asked, the test would therefore fail twice over:
  // the box would be recorded, and the main window would not go away.
  rec.SetAnswer(false);  // every question, were one asked, answered No
  PostCloseApplication();
  WaitUntil([&] { return gIsAppClosing; }, 5000);
  ASSERT_TRUE(gIsAppClosing);
  WaitUntil([&] { return w.isNull(); }, 8000);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(open.Visit.isNull() && editor.isNull() && list.isNull());
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join(QLatin1Char('|')).toStdString();
  for (const QString& f : settings) EXPECT_TRUE(QFile::exists(QDir(priv).filePath(f))) << f.toStdString();
  // 42 and 81 are the values entered above but not saved. They are looked for in committed data,
  // where neither may be found.
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM VISITMED WHERE PRSCRD_NMB = '42'").toInt(), 0);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM REQUEST WHERE RQST_NMB = 81").toInt(), 0);
}

// "Выбор активного ЛПУ" with a half-typed visit open: the visit's "No" ends
// the command (no institution dialog, the institution and the visit kept);
// "Yes" closes the windows and the dialog opens.
TEST_F(MainWindowTest, InstitutionSwitchStopsAtANo) {
  ExecCommitted({cPatient300[0], cPatient300[1],
                 "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (2, '000002', 'Стационар', "
                 "'72', 1)"});
  MsgRecorder rec(true);
  THalfTypedVisit open;
  OpenHalfTypedVisit(FTmp.path() + QStringLiteral("/Priv"), AppInit, rec, open);
  if (HasFatalFailure()) return;
  QPointer<TfrmMnCorvina> w = open.Main;
  // The menu action itself is triggered, so the path from the menu to the command is covered along
  // with the command.
  QAction* cmd = w->CommandAction(QStringLiteral("Сервис|Выбор активного ЛПУ"));
  ASSERT_NE(cmd, nullptr);
  // Whatever institution dialog opens is seen and cancelled (the old code
  // opened it past the "No").
  int dialogs = 0;
  QTimer watch;
  // The dialog is modal, so trigger would not return while it is open. The timer runs in the
  // dialog's loop, counts it and cancels it; in the first part it has to find none.
  QObject::connect(&watch, &QTimer::timeout, [&dialogs] {
    if (auto* d = qobject_cast<TfrmPrmChangeLPUActive*>(QApplication::activeModalWidget())) {
      ++dialogs;
      d->reject();
    }
  });
  watch.start(20);

  rec.Clear();
  rec.QueueAnswers({true, false});  // OK to close the work windows, No to the visit's question
  cmd->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rec.Texts(),
            (QStringList{QStringLiteral("Активное ЛПУ нельзя выбрать при открытых рабочих окнах. Закрыть рабочие окна?"),
                         QStringLiteral("Изменения не записаны. Закрыть все равно?")}));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(gGlbVar->LpuId, 1);
  ASSERT_FALSE(open.Visit.isNull());
  EXPECT_TRUE(open.Visit->isVisible());
  EXPECT_EQ(open.Visit->dbEdPrsCrdNmb->text(), QStringLiteral("42"));

  rec.Clear();
  rec.QueueAnswers({true, true});
  cmd->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(open.Visit.isNull());
  EXPECT_EQ(gGlbVar->LpuId, 1);  // the dialog was cancelled
  watch.stop();

  // One answer is enough: the visit was closed by the command before, so the end-of-work question
  // is the only one left.
  rec.QueueAnswers({true});
  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(MainWindowTest, ClockFollowsTheWorkingDate) {
  TfrmMnCorvina w;
  gPrivVar->DtWorkIndex = 1;  // a fixed working date
  gPrivVar->DtWorkUser = QDate(2001, 2, 3);
  gPrivVar->DtWork = gPrivVar->DtWorkUser;
  w.InitDatePanel();
  // With a fixed date there is nothing to follow, so the clock does not run. The explicit tick
  // below shows that the date would hold even if one came.
  EXPECT_FALSE(w.TimerCurrent->isActive());
  EXPECT_TRUE(w.StatusText(0).startsWith(QStringLiteral("Дата: 03.02.2001 "))) << w.StatusText(0).toStdString();
  w.ShowCurrentDate();  // a tick of the clock leaves the fixed date
  EXPECT_EQ(gPrivVar->DtWork, QDate(2001, 2, 3));
  EXPECT_TRUE(w.StatusText(0).startsWith(QStringLiteral("Дата: 03.02.2001 ")));
  gPrivVar->DtWorkIndex = 0;  // today's date, by the clock
  w.InitDatePanel();
  EXPECT_TRUE(w.TimerCurrent->isActive());
  // The working date goes from 2001 to today as soon as the panel is set up again, without waiting
  // for the first tick.
  EXPECT_EQ(gPrivVar->DtWork, QDate::currentDate());
  EXPECT_TRUE(w.StatusText(0).startsWith(
      QStringLiteral("Дата: %1 ").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))));
  w.TimerCurrent->stop();
}

TEST_F(MainWindowTest, TwoArgumentsGiveNoPrivateFolder) {
  MsgRecorder rec(true);
  const QString a = FTmp.path() + QStringLiteral("/PrivA"), b = FTmp.path() + QStringLiteral("/PrivB");
  TfrmMnCorvina w;
  w.AppInitPath = AppInit;
  // The private folder is taken when there is a single argument. With two, neither is used: the
  // path stays empty, the message quotes it as '', and the start fails. This has to happen before
  // the log-in, since nothing here would answer the dialog.
  w.FormCreate({a, b});
  EXPECT_FALSE(w.StartOk);
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("Не удалось создать папку личных настроек ''")))
      << rec.Last().toStdString();
  // Neither folder may have been created on the way to the refusal, not even the first.
  EXPECT_FALSE(QDir(a).exists());
  EXPECT_FALSE(QDir(b).exists());
  EXPECT_TRUE(gPrivDir.isEmpty());
}

#include "test_MnCorvina.moc"
