// The users window and its editor, offscreen on the embedded database: the
// menu command, the colours of the rows, the sorting by the title columns,
// the refusals, the editor's filled controls, its filter of the name and
// password characters and its check, and the printed list.
#include "Screenshot.h"
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "AppPublObj.h"
#include "DBGridEh.h"
#include "DMUsGrant.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbFixture.h"
#include "DllProc.h"
#include "IBQuery.h"
#include "MainWindowForms.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "UsGrant.h"
#include "UsGrantEdt.h"
#include "DMObj.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {
// Both fixtures below start from these rows. OLD ended in 2020 and has neither a role nor a
// register password. DOC begins on the current date with no end, so he is in force whenever the
// test runs, and he holds a role and the password '77'. DOC comes before OLD by name and also by
// description ('А' before 'Б').
const char* const cUsers[] = {
    "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USGR_DT_BEG, USGR_DT_END, REESTR_ENABLED, REPORT_ENABLED, "
    "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (1, 'OLD', 'Б', '2020-01-01', '2020-12-31', 1, 0, 0, 0)",
    "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
    "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (2, 'DOC', 'А', CURRENT_DATE, 0, 1, 0, 1)",
    "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (2, '77')",
    "GRANT RL_DOCTR TO USER DOC"};
}  // namespace

// Opens the users window as SYSDBA over the two sample users. The private variables are global, so
// SetUp resets them before setting the user name; otherwise a role left by an earlier test would
// decide what the window allows. The rows are committed before show(), so the list finds them when
// it opens.
class UsGrantWindowTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();
    *gPrivVar = TPrivVar();
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    QStringList sql;
    for (const char* s : cUsers) sql << QString::fromUtf8(s);
    ExecCommitted(sql);
    W = new TfrmUsGrant(nullptr);
    W->SetDtMdObj(DtMdObj());
    W->show();
  }
  // The window and its queries go before the base class closes the database under them.
  void TearDown() override {
    delete W.data();
    DbTest::TearDown();
  }
  TIBQuery* Users() const { return W->DtMdUsGrant()->IBqryUsGrant; }
  // A failed assertion here leaves only this helper; the calling test carries on with its next
  // line.
  void Locate(int id) { ASSERT_TRUE(Users()->Locate(QStringLiteral("USER_ID"), id)); }
  TAppPublObj FPubl;
  QPointer<TfrmUsGrant> W;
};

TEST(UsGrantMenu, RegisteredWindowEnablesTheCommand) {
  RegisterMainWindowForms();
  TfrmMnCorvina w;
  EXPECT_TRUE(w.CommandAction(QStringLiteral("Сервис|Пользователь"))->isEnabled());
}

TEST_F(UsGrantWindowTest, Screenshot) { SaveScreenshot(*W, "frmUsGrant"); }

TEST_F(UsGrantWindowTest, ExpiredUsersMaroonUnknownRedFocusedCellPlain) {
  TDataSetModel* model = W->dbgEhUsGrant->DataModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->rowCount(), 2);
  TField* name = Users()->FieldByName("USER_NAME");
  TField* descr = Users()->FieldByName("USER_DESCR");
  const int rowOld = 1, rowDoc = 0;  // ordered by name
  // Puts the focus on DOC's name cell, so one row supplies both a coloured cell and the focused
  // one.
  W->dbgEhUsGrant->setCurrentIndex(model->index(rowDoc, model->FieldColumn("USER_NAME")));
  EXPECT_EQ(W->UserCellColor(rowOld, name), QColor(128, 0, 0));
  EXPECT_EQ(W->UserCellColor(rowDoc, descr), QColor(255, 0, 0));  // the embedded list knows nobody
  // An invalid colour means that the cell gets none of its own: the focused cell stays plain
  // although its neighbour in the same row is red.
  EXPECT_FALSE(W->UserCellColor(rowDoc, name).isValid());
  EXPECT_TRUE(W->DtMdUsGrant()->ServerUserLst.isEmpty());
  // Only the grid's columns, titled as the users know them; the cashier password masked.
  EXPECT_EQ(W->dbgEhUsGrant->ColumnTitle(model->FieldColumn("C_ROLE_NAME_DB")), QStringLiteral("БД роль"));
  // FieldColumn gives -1 for a field that the grid does not show.
  EXPECT_EQ(model->FieldColumn("USER_ID"), -1);
  EXPECT_EQ(model->data(model->index(rowDoc, model->FieldColumn("CRM_PASSWORD"))).toString(), QStringLiteral("**"));
  // The database role RL_DOCTR granted to DOC appears under its readable title.
  EXPECT_EQ(model->data(model->index(rowDoc, model->FieldColumn("C_ROLE_NAME_DB"))).toString(), QStringLiteral("Врач"));
}

TEST_F(UsGrantWindowTest, TitleClicksSortAndKeepTheUser) {
  // The cursor is put on DOC first, so the checks can tell a kept user from one that merely
  // happens to stand first after the list is read again.
  Locate(2);
  TDataSetModel* model = W->dbgEhUsGrant->DataModel();
  const int descr = model->FieldColumn("USER_DESCR");
  // The header's signal is emitted directly, which needs no mouse position offscreen. The first
  // click sorts ascending.
  Q_EMIT W->dbgEhUsGrant->horizontalHeader()->sectionClicked(descr);
  EXPECT_EQ(Users()->FieldValue("USER_ID").toInt(), 2);
  EXPECT_EQ(Users()->RecNo(), 1);  // "А" first
  // A second click on the same column reverses the order: DOC moves from record 1 to record 2 and
  // remains the current user.
  Q_EMIT W->dbgEhUsGrant->horizontalHeader()->sectionClicked(descr);
  EXPECT_EQ(Users()->FieldValue("USER_ID").toInt(), 2);
  EXPECT_EQ(Users()->RecNo(), 2);
  EXPECT_TRUE(Users()->SQL().endsWith(QStringLiteral("ORDER BY UsGr.USER_DESCR DESC")));
  // Other columns do not re-read the list.
  Q_EMIT W->dbgEhUsGrant->horizontalHeader()->sectionClicked(model->FieldColumn("USER_INN"));
  EXPECT_TRUE(Users()->SQL().endsWith(QStringLiteral("ORDER BY UsGr.USER_DESCR DESC")));
}

// The cashiers' register passwords: a registrar reads his own (the entity
// the receipts take it from, and the users window), another user's stays
// NULL and the table itself is refused; an administrator's window shows
// every one.
class CrmPassword : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();
    *gPrivVar = TPrivVar();
    QStringList sql;
    for (const char* s : cUsers) sql << QString::fromUtf8(s);
    // The sample users took ids 1 and 2 without the generator. Moving it to 10 keeps the ids it
    // gives out next clear of them.
    sql << QStringLiteral("SET GENERATOR GEN_USER_ID TO 10");
    ExecCommitted(sql);
    GrantRoleUser(Db(), QStringLiteral("RL_REGST"));
    // The registrar's id is looked up by name, so this must follow GrantRoleUser, which leaves the
    // U_RL_REGST row in USGRANT.
    ExecCommitted({"INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) SELECT USER_ID, '55' FROM USGRANT "
                   "WHERE USER_NAME = 'U_RL_REGST'",
                   "GRANT RDB$ADMIN TO USER ADM1"});
  }
  void TearDown() override {
    *gPrivVar = TPrivVar();  // the next test's user is its own
    DbTest::TearDown();
  }
  // The users window on the connection of the user with the role: each
  // user's name and the password its list holds.
  QMap<QString, QString> Window(const QString& user, const QString& role) {
    const auto db = OpenConnection(user, role);
    TDtMdObj obj(nullptr, db.get());
    // The global user and role must match the connection, since the window's code reads them as
    // well as the server's own rights. They stay set after the return until TearDown clears them.
    gPrivVar->UserName = user;
    gPrivVar->RoleName = role;
    QMap<QString, QString> shown;
    {
      // The inner block destroys the window before the database object and the connection it works
      // on.
      std::unique_ptr<TfrmUsGrant> w(new TfrmUsGrant(nullptr));
      w->SetDtMdObj(&obj);
      w->show();
      // Read while the window exists. Both must agree: the query can be modified and the grid is
      // not read-only.
      LicenseEditable = w->DtMdUsGrant()->IBqryUsGrLicense->CanModify() && !w->dbgEhUsGrLicense->ReadOnly();
      TIBQuery* q = w->DtMdUsGrant()->IBqryUsGrant;
      // Walks the whole list. The map sorts by name, so the comparison does not depend on the
      // order of the rows.
      for (q->First(); !q->Eof(); q->Next())
        shown.insert(q->FieldByName("USER_NAME")->AsString(), q->FieldByName("CRM_PASSWORD")->AsString());
    }
    return shown;
  }
  TAppPublObj FPubl;
  bool LicenseEditable = false;  // the powers of attorney in the last window
};

TEST_F(CrmPassword, OnlyOwnOrAdministrator) {
  MsgRecorder rec;
  {
    // Connects as the registrar under his role, so the server's rights apply and not those of the
    // test's main connection.
    const auto db = OpenConnection(QStringLiteral("U_RL_REGST"), QStringLiteral("RL_REGST"));
    TDtMdObj obj(nullptr, db.get());
    // DOC has '77' stored, yet Load() succeeds and the password comes back empty: it is withheld
    // without failing the load.
    for (auto [name, password] : {std::pair{"U_RL_REGST", "55"}, std::pair{"DOC", ""}}) {
      TUsGrant user(&obj);
      int id = -1;
      ASSERT_TRUE(user.FindIdByName(QLatin1String(name), id)) << name;
      user.SetId(id);
      ASSERT_TRUE(user.Load()) << user.LastError().toStdString();
      EXPECT_EQ(user.CrmPassword(), QLatin1String(password)) << name;
    }
    // Reading, changing and adding are each refused on the table itself. User 1 has no password
    // row, so the failed INSERT cannot be put down to a duplicate.
    for (const char* sql : {"SELECT CRM_PASSWORD FROM USGRCRM", "UPDATE USGRCRM SET CRM_PASSWORD = '1'",
                            "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '1')"})
      EXPECT_ANY_THROW(ValueCommittedOn(db.get(), QLatin1String(sql))) << sql;
  }
  // The registrar still sees every user's row; only the passwords of the others are blank.
  EXPECT_EQ(Window(QStringLiteral("U_RL_REGST"), QStringLiteral("RL_REGST")),
            (QMap<QString, QString>{{"DOC", ""}, {"OLD", ""}, {"U_RL_REGST", "55"}}));
  EXPECT_FALSE(LicenseEditable);  // the powers of attorney are an administrator's
  // For the administrator OLD is still empty because no password is stored for him. ADM1 has no
  // row in USGRANT and so is missing from the map.
  EXPECT_EQ(Window(QStringLiteral("ADM1"), QStringLiteral("RDB$ADMIN")),
            (QMap<QString, QString>{{"DOC", "77"}, {"OLD", ""}, {"U_RL_REGST", "55"}}));
  EXPECT_TRUE(LicenseEditable);
  // Read on the test's own connection: the refused statements and the two windows left the stored
  // passwords as they were.
  EXPECT_EQ(ValueCommitted("SELECT LIST(CRM_PASSWORD) FROM USGRCRM").toString(), QStringLiteral("77,55"));
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join('\n').toStdString();
}

TEST_F(UsGrantWindowTest, RefusedActionsOpenNoEditor) {
  // The user changes after the window was opened, so the refusals show that the actions check the
  // rights when triggered.
  gPrivVar->UserName = QStringLiteral("DOCTOR");
  gPrivVar->RoleName = QStringLiteral("RL_DOCTR");
  MsgRecorder rec;
  W->actUserIns->trigger();
  W->actUserDel->trigger();
  W->actUserExport->trigger();
  // Fatal, because the lines below index the three texts.
  ASSERT_EQ(rec.Boxes().size(), 3u);
  EXPECT_TRUE(rec.Texts()[0].startsWith(QStringLiteral("Добавление новых записей")));
  EXPECT_TRUE(rec.Texts()[1].startsWith(QStringLiteral("Удаление записей")));
  EXPECT_TRUE(rec.Texts()[2].startsWith(QStringLiteral("Экспорт списка")));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM USGRANT")).toInt(), 2);
}

// The editor shows the row (no password), takes only the allowed
// characters, typed or pasted, and stays open when the check fails.
TEST_F(UsGrantWindowTest, EditorShowsTheRowFiltersCharactersAndChecks) {
  Locate(2);
  MsgRecorder rec;
  bool seen = false;
  // Queued before the action is triggered, since trigger() returns only after the dialog has
  // closed.
  OnModal<TfrmUsGrantEdt>([&](TfrmUsGrantEdt* d) {
    seen = true;
    EXPECT_EQ(d->edUserName->text(), QStringLiteral("DOC"));
    EXPECT_EQ(d->cmbBxRoleName->currentText(), QStringLiteral("Врач"));
    EXPECT_TRUE(d->edPassword->text().isEmpty());
    // DOC has no end date, so its box is unticked; the two boxes below follow his REPORT_ENABLED 1
    // and REESTR_ENABLED 0.
    EXPECT_FALSE(d->chkBxDtEnd->isChecked());
    EXPECT_TRUE(d->chkBxReport->isChecked());
    EXPECT_FALSE(d->chkBxReestr->isChecked());
    d->edPassword->clear();
    // Of the six characters typed, the space, the apostrophe and the Cyrillic letter are dropped,
    // leaving "ab1". Characters outside ASCII have no matching key code here, so they are sent as
    // an unknown key that carries the text.
    for (QChar c : QStringLiteral("a b'Я1"))
      TypeKey(d->edPassword, c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c));
    EXPECT_EQ(d->edPassword->text(), QStringLiteral("ab1"));
    // insert() sends no key events, so a filter on key presses alone would let the quote and the
    // semicolon through.
    d->edPasswordConfirm->insert(QStringLiteral("a\"b;1"));  // as pasted
    EXPECT_EQ(d->edPasswordConfirm->text(), QStringLiteral("ab1"));
    // Both password edits now hold "ab1", so the refusal below comes from the missing role and not
    // from differing passwords.
    d->cmbBxRoleName->setCurrentIndex(0);  // blank: no role
    EXPECT_FALSE(d->btnOkClick());
    EXPECT_TRUE(rec.Last().endsWith(QStringLiteral("Не задана роль!"))) << rec.Last().toStdString();
    EXPECT_TRUE(d->isVisible());
    // The failed check leaves the dialog open, so it has to be closed here for trigger() to
    // return.
    d->reject();
  });
  W->actUserEdt->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(Users()->FieldValue("USER_ID").toInt(), 2);
}

TEST_F(UsGrantWindowTest, PrintRunsTheUserListReport) {
  QTemporaryDir tmp;
  const QString reportDir = tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/');
  QDir().mkpath(reportDir);
  // An empty report file is enough, since the test looks only at the call and its path. The
  // temporary QFile creates the file and closes it at the end of the statement.
  QFile(reportDir + QStringLiteral("UserLst.fr3")).open(QIODevice::WriteOnly);
  SetReportDir(reportDir);
  SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
  const QString log = tmp.filePath(QStringLiteral("calls.log"));
  // Set before the action runs, so that the library called for printing finds the path of its log.
  qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(log));
  MsgRecorder rec;
  EXPECT_TRUE(W->actUserLstPrint->isEnabled());
  W->actUserLstPrint->trigger();
  // The libraries loaded by the printing are released before the log is read. The loop takes
  // references, so DllFree works on the stored handles themselves and not on copies.
  for (void*& h : gPlugInHandles) DllFree(h);
  qunsetenv("CORVINA_DOUBLE_LOG");
  SetPlugInDir(QString());
  SetReportDir(QString());
  QFile f(log);
  // If the log is missing, no report call was recorded; the texts of any message boxes are printed
  // to show why.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rec.Texts().join('\n').toStdString();
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Vantrel.RunReport075 file=") + reportDir +
                                                      QStringLiteral("UserLst.fr3")));
}
