/*
 * Opens any registered window class the way a user would, hands it to a visitor and closes it
 * again. A class is reached by its menu row or, failing that, by a command of another window,
 * which is itself opened by the same walk, so the calls nest until a menu row is met. Modal
 * dialogs met on the way are answered by a timer, because the command that opened them does not
 * return until they end. The rest feeds the database the walk runs on, sorts the commands of a
 * window and checks the two hand-kept tables against the registered classes.
 */
#include "WindowWalker.h"

#include "FormRegistry.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MenuCmd.h"
#include "Pers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <memory>

namespace {

// The window a class is opened from when the menu has no row for it, and
// what is done in that window first so that its command has a row to act
// on.
struct TOpener {
  QString Class;    // the window the program opens it from
  QString Command;  // the object name of that window's command, else its caption
  // Run on the opener before its command is looked up; may be empty, and is then skipped.
  std::function<void(QWidget*)> Prepare;
};

// The patient register finds its patients by a search; the default one
// (by name, empty) lists them, the first one current.
void SearchPatients(QWidget* w) {
  // Any other window is left as it is, which lets WalkFirstRow call this for every class.
  auto* pers = qobject_cast<TfrmPers*>(w);
  if (!pers) return;
  pers->SetSearchKind(0);
  pers->rdGrpPrsSearchKindClick();
  pers->btnSearch->click();
  // Lets the events queued by the search run before the caller looks for a command that needs a
  // current row.
  QCoreApplication::processEvents();
}

// Built once, on the first call, and keyed by the class to be opened, so each class has a single
// opener.
const std::map<QString, TOpener>& Openers() {
  static const std::map<QString, TOpener> openers = [] {
    std::map<QString, TOpener> m;
    // The patient register's own table of the windows it opens for its patient.
    for (const TPersChildAct& act : PersChildActs())
      m.emplace(QLatin1String(act.ClassName),
                TOpener{QStringLiteral("TfrmPers"), QLatin1String(act.Name), SearchPatients});
    // Commands of other windows, each opening the class on the window's first row.
    const struct {
      const char* Class;
      const char* Opener;
      const char* Command;
    } commands[] = {
          {"TfrmCntrctEdt", "TfrmCntrct", "actCntrctIns"},
        {"TfrmRequestEdt", "TfrmRequest", "actRqstIns"},
        {"TfrmRefPodr", "TfrmRefLPU", "Подразделение"},  // its commands are known by their captions
        {"TfrmPersVisEdt", "TfrmPersVis", "actVisMedEdt"},
        {"TfrmPersVis024", "TfrmPersVis", "actPrsPediatr"},
        {"TfrmVisUslOper", "TfrmPersVisEdt", "actVisUslOperCdAddSet"},
        {"TfrmVisUslOperEdt", "TfrmVisUslOper", "actInsVisUslOper"},
        {"TfrmOperCdLst", "TfrmVisUslOper", "actAddVisUslOperLst"},
        {"TfrmPersContr", "TfrmPersVis", "actPrsGin"},
        {"TfrmMdPrsSetGrp", "TfrmPersVis", "actVisMedGrpCopy"},
        {"TfrmPersContrEdt", "TfrmPersContr", "actDataSetInsert"},
        {"TfrmPersDspEdt", "TfrmPersDsp", "actPrsDspIns"},
        {"TfrmPrsDspItmEdt", "TfrmPersDsp", "actPrsDspItmIns"},
        {"TfrmDgnsEdt", "TfrmPersDsp", "actPrsDspDSIns"},
            {"TfrmPersCursEdt", "TfrmPersCurs", "actPrsCsIns"},
        {"TfrmPrsSlOnc", "TfrmPersCurs", "actPrsSlOnc"},
          {"TfrmOssidAccLst", "TfrmReestr", "actOssidAccLst"},
        {"TfrmOssidAccEdt", "TfrmReestr", "actOssidAccIns"},
        {"TfrmOssidHdItmEdt", "TfrmReestr", "actChangeDtOssidHdItm"},
        {"TfrmPrmOssidAccF", "TfrmReestr", "actOssidAccFItmCreate"},
        {"TfrmPrmOssidAccKv", "TfrmReestr", "actOssidPrintKv"},
        {"TfrmPrmPrsIdent", "TfrmReestr", "actPrsIdentToXML"},
        {"TfrmPersSluchAnsw", "TfrmPersSluch", "actAnsw"},
        {"TfrmPersSluchAnswRslt", "TfrmPersSluch", "actAnswRslt"},
    };
    // emplace keeps an entry already there, so a class named by the patient register's table stays
    // with the register. The command is read as UTF-8 because it may be a Russian caption.
    for (const auto& c : commands)
      m.emplace(QLatin1String(c.Class), TOpener{QLatin1String(c.Opener), QString::fromUtf8(c.Command), {}});
    return m;
  }();
  return openers;
}

// Reached only from editors deeper than the walk's fed database has rows
// for, or from a command the fed database leaves disabled (a patient's
// dispensary record and course are fed; cases, registry periods and
// drug records are not).
const std::map<QString, const char*>& NotWalked() {
  // The class and the reason it is left out. A class may stand here and among the openers too, as
  // TfrmCntrctEdt does: the way to it is known, but the fed data does not let it open.
  static const std::map<QString, const char*> classes = {
      {"TfrmCntrctEdt", "the contract journal opened on its parameter dialog's defaults has no contract kind: "
                        "its add commands do nothing"},
      {"TfrmDrugCOVIDEdt", "opened from the drug frame of a visit editor's row of a drug record"},
      {"TfrmGrpZdPtnAdd", "opened from the health-group evaluation of a 024 visit with a pattern to add"},
      {"TfrmMedPersSetExt", "opened by the staff-set picker of editors (SelectMedPersSet), no window command"},
      {"TfrmOperCdLst", "the visit service's operation list opens nothing without operations booked for the service"},
      {"TfrmPersCursCfDfTr", "opened from a course editor's treatment coefficients"},
      {"TfrmPersCursCfDfTr2", "opened from a course editor's treatment coefficients (V041)"},
      {"TfrmPersCursEdt", "the course window's add needs the service group reference filled (\"Не заполнен справочник 'Группа услуг'!\")"},
      {"TfrmPersCursOMSEdt", "opened from the course window for a course of the insurance kind"},
      {"TfrmSelVisDt", "opened from a course or drug editor's visit date choice"},
      {"TfrmVisUslOperEdt", "the visit service's operation add opens nothing without operations booked for the service"},
      {"TfrmPersSluchAnsw", "the case's questionnaire needs a case with an examination kind of questionnaires"},
      {"TfrmPersSluchAnswRslt", "the case's questionnaire results need a case with an examination kind of questionnaires"},
      {"TfrmPrmOssidAccF", "the registry window's invoice command needs an account of the invoice kind"},
  };
  return classes;
}

// The first row that opens a window of the class in one of the four ways listed; rows of other
// ways are passed over. Null sends the callers to the openers.
const TMenuCmd* MenuRow(const QString& className) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QByteArray("FWBM").contains(cmd.Way) && className == QLatin1String(cmd.Target)) return &cmd;
  return nullptr;
}

// Compares the exact class name, so a window of a derived class does not count; null gives false.
bool IsClass(const QWidget* w, const QString& className) {
  return w && className == QLatin1String(w->metaObject()->className());
}

}  // namespace

// Each insert at size() - 1 lands just before the last statement and after the ones inserted
// earlier, so the new statements run in the order written here; the list must not be empty. The
// registry period is year * 100 + month: a visit of 15 March 2024 goes to period 202403.
QStringList WalkFill(int days) {
  TBenchYearsShape shape;
  shape.Days = days;
  QStringList fill = BenchYearsFill(shape);
  // Each visit with a service, its diagnosis and its registry row, before the indexes are
  // weighed (the fill's last statement): an empty table would be read
  // whole by any plan, as cheaply as it can be.
  fill.insert(fill.size() - 1, QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) SELECT VISMD_CD, VISMD_CD FROM VISITMED"));
  // Reads the VISITUSL rows, so it has to follow the statement that fills them.
  fill.insert(fill.size() - 1, QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD) "
                                              "SELECT U.VISUSL_ID, U.VISUSL_ID, M.PRS_CD FROM VISITUSL U "
                                              "INNER JOIN VISITMED M ON (M.VISMD_CD = U.VISMD_CD)"));
  // Each visit's registry row, of its month's period; this month's rows in account 1 (fed below).
  fill.insert(fill.size() - 1, QStringLiteral(
                                   "INSERT INTO REESTR (OSSIDHD_ID, VISMD_CD, VISUSL_ID, PRS_CD, OSSIDACC_ID) "
                                   "SELECT EXTRACT(YEAR FROM VIS_DT) * 100 + EXTRACT(MONTH FROM VIS_DT), VISMD_CD, "
                                   "VISMD_CD, PRS_CD, IIF(EXTRACT(YEAR FROM VIS_DT) * 100 + EXTRACT(MONTH FROM VIS_DT) "
                                   "= EXTRACT(YEAR FROM CURRENT_DATE) * 100 + EXTRACT(MONTH FROM CURRENT_DATE), 1, "
                                   "NULL) FROM VISITMED"));
  // The rows above took the visit's code as their own key without drawing on the generators.
  // Moving these far up keeps keys drawn later from meeting them, as long as visit codes stay
  // below that number.
  fill.insert(fill.size() - 1, QStringLiteral("SET GENERATOR GEN_VISUSL_ID TO 100000000"));
  fill.insert(fill.size() - 1, QStringLiteral("SET GENERATOR GEN_VISDS_ID TO 100000000"));
  // These rows refer to each other by fixed keys, so their order matters where one needs another.
  // The period item begins on the first of the month: on the 17th, 1 - 17 moves the date back 16
  // days.
  return fill + QStringList{
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (1, 'Иванова', 'Анна', 'Ж', '01.01.1970')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
      "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, PRSDSP_DT_BEG) VALUES (1, 1, DATEADD(-30 DAY TO CURRENT_DATE))",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG) VALUES (1, 1, 1, DATEADD(-30 DAY TO CURRENT_DATE))",
      // This month's registry period with the institution's item and an account of it.
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, "
      "OSSIDHDITM_LEV, OSSIDHDITM_SM, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (1, "
      "EXTRACT(YEAR FROM CURRENT_DATE) * 100 + EXTRACT(MONTH FROM CURRENT_DATE), 1, 1, "
      "DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE), CURRENT_DATE, 0, 100, 0, 0)",
      "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_NMB, OSSIDACC_DT, RGN_CD, "
      "OSSIDACC_FMTINP_ID, OSSIDACC_FMTOUT_ID) VALUES (1, 1, 0, '1', CURRENT_DATE, '72', 0, 0)"};
}

namespace {
// The registry as the program fills it, the test program's own put back after.
TFormClassMap ProgramClasses() {
  // Filling the registry changes state shared by the whole test program, so it is kept first and
  // restored before returning; the caller gets a copy of the filled one.
  const TFormClassMap saved = FormClassesSnapshot();
  RegisterProgramForms();
  const TFormClassMap classes = FormClassesSnapshot();
  RestoreFormClasses(saved);
  return classes;
}
}  // namespace

void ExecEngineText(TIBDatabase* db, const QStringList& statements) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(&tr);
  // With parameter parsing off, a colon inside a statement is left as text and not taken for a
  // parameter.
  q.SetParamCheck(false);
  tr.StartTransaction();
  for (const QString& sql : statements) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
  }
  // One transaction covers the whole list, and the commit is reached only after the last statement
  // has run.
  tr.Commit();
}

std::vector<std::string> WalkedClasses() {
  std::vector<std::string> out;
  const TFormClassMap classes = ProgramClasses();
  for (auto it = classes.begin(); it != classes.end(); ++it) out.push_back(it.key().toStdString());
  return out;
}

// The class name becomes part of the test's name; googletest takes only letters, digits and
// underscores there, which class names satisfy.
std::string WalkedClassName(const testing::TestParamInfo<std::string>& info) { return info.param; }

// Null means that the class is expected to open. The text is a literal, so the pointer stays good
// for the whole run.
const char* NotWalkedYet(const QString& className) {
  const auto it = NotWalked().find(className);
  return it == NotWalked().end() ? nullptr : it->second;
}

// An empty list means that the tables agree with the registry and the menu. An opener must itself
// have a menu row or an opener, or the walk could not start; a left-out class that has gained a
// menu row is reported, so that its excuse is looked at again.
QStringList WalkTablesStale() {
  const TFormClassMap classes = ProgramClasses();
  const auto registered = [&](const QString& cls) { return classes.contains(cls); };
  QStringList out;
  for (const auto& [cls, o] : Openers()) {
    if (!registered(cls)) out << cls + QStringLiteral(": opener of a class not registered");
    if (!registered(o.Class)) out << cls + QStringLiteral(": opened from ") + o.Class + QStringLiteral(", not registered");
    if (!MenuRow(o.Class) && Openers().find(o.Class) == Openers().end())
      out << cls + QStringLiteral(": its opener ") + o.Class + QStringLiteral(" cannot be opened");
  }
  for (const auto& [cls, why] : NotWalked()) {
    if (!registered(cls)) out << cls + QStringLiteral(": not walked, yet not registered");
    if (MenuRow(cls)) out << cls + QStringLiteral(": not walked, yet it has a menu row");
  }
  return out;
}

// The menu goes before the openers, as in WalkClass, so the text names the way really taken.
// Without a menu row TfrmPersDspEdt gives "TfrmPersDsp.actPrsDspIns"; a class with neither way
// gives an empty string.
QString WalkWay(const QString& className) {
  if (const TMenuCmd* cmd = MenuRow(className)) return QString::fromUtf8(cmd->Path);
  const auto it = Openers().find(className);
  if (it == Openers().end()) return QString();
  return it->second.Class + QLatin1Char('.') + it->second.Command;
}

bool WalkIsCommand(const QAction* a) {
  if (a->menu() || a->isSeparator() || a->objectName().startsWith(QLatin1String("_q_"))) return false;
  // A tool bar owns an action that shows and hides the bar itself; it is found among the window's
  // children but is no command of the window.
  if (auto* bar = qobject_cast<QToolBar*>(a->parent()); bar && bar->toggleViewAction() == a) return false;
  return true;
}

bool WalkEndsItsWindow(const QAction* a) {
  // Both patterns are anchored: actFormClose and actCloseForm match, while a name that merely
  // contains Close, such as actCloseMonth, remains a command. The caption is compared without its
  // & mark, so "&Закрыть" matches too.
  static const QRegularExpression name(QStringLiteral("^act(Form)?(Close|Exit|Cancel)(Form)?$"));
  static const QRegularExpression text(QStringLiteral("^(Закрыть|Выход|Выйти|Отмена)( окно)?$"));
  return name.match(a->objectName()).hasMatch() || text.match(a->text().remove(QLatin1Char('&')).trimmed()).hasMatch();
}

bool WalkAcceptsItsWindow(const QAction* a) {
  static const QRegularExpression name(QStringLiteral("^act(Ok|OK|ApplyAndClose|Select)$"));
  // The caption OK is listed in Latin and in Cyrillic letters: they look alike but do not match
  // each other.
  static const QRegularExpression text(QStringLiteral("^(Ok|OK|ОК|Выбрать)$"));
  return name.match(a->objectName()).hasMatch() || text.match(a->text().remove(QLatin1Char('&')).trimmed()).hasMatch();
}

// Guarded pointers, because running one command may delete the actions of others; the caller has
// to check each before use. Disabled commands are included.
QList<QPointer<QAction>> WalkCommands(QWidget* window) {
  QList<QPointer<QAction>> out;
  for (QAction* a : window->findChildren<QAction*>())
    if (WalkIsCommand(a) && !WalkEndsItsWindow(a) && !WalkAcceptsItsWindow(a)) out << a;
  return out;
}

// Empty both for a class with a menu row and for one that no table knows.
QString WalkOpenerClass(const QString& className) {
  if (MenuRow(className)) return QString();
  const auto it = Openers().find(className);
  return it == Openers().end() ? QString() : it->second.Class;
}

void WalkFirstRow(QWidget* window) { SearchPatients(window); }

// Visited tells whether a window of the class was reached; when it was not, Why holds the reason.
// The visitor runs while the window is still open, and the window is closed or rejected after it.
TWalkResult WalkClass(TDailyMain& main, const QString& className, TWalkDialogs dialogs, const TWalkVisit& visit,
                      const TWalkAround& around) {
  TWalkResult out;
  const TMenuCmd* row = MenuRow(className);
  const auto opener = Openers().find(className);
  if (!row && opener == Openers().end()) {
    out.Why = QStringLiteral("%1 has no row in the menu and no opener: the walk cannot open it").arg(className);
    return out;
  }
  const auto see = [&](QWidget* w) {
    // The visitor runs once for a walk, even if the command opens several windows of the class.
    if (out.Visited) return;
    out.Visited = true;
    if (visit) visit(w);
  };
  // The modal dialogs of the command: the class's own is visited, then
  // rejected; another one is confirmed or cancelled.
  QSet<QString> confirmed;
  // A modal dialog holds the command inside its own event loop; the timer still fires in that loop
  // and is what lets the command return.
  QTimer modal;
  modal.setInterval(20);
  QObject::connect(&modal, &QTimer::timeout, [&] {
    // Guarded, since the visitor or the reject may delete the dialog.
    QPointer<QDialog> d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d->property("WalkSeen").toBool()) return;
    // The mark sits on the dialog itself, so later ticks pass it by. So does the timer of a nested
    // step: a dialog being visited as the opener is already marked and is not rejected while its
    // command runs.
    d->setProperty("WalkSeen", true);
    if (IsClass(d, className)) {
      see(d);  // the visitor may end it
      if (d) d->reject();
      if (d && d->isVisible()) d->hide();  // one that refuses its Cancel is hidden: its loop ends
      return;
    }
    const QString name = QString::fromLatin1(d->metaObject()->className());
    out.Dialogs << name;
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
    // OK is clicked once for each dialog class in a walk. If the command shows the same dialog
    // again, it is rejected, so a dialog that keeps coming back cannot hold the walk forever.
    if (dialogs == TWalkDialogs::Accept && ok && !confirmed.contains(name)) {
      confirmed.insert(name);
      ok->click();
    }
    // Reached with the dialog still open when OK was not clicked or was refused; hiding is the
    // last resort for one that also refuses the reject.
    if (d->isVisible()) d->reject();
    if (d->isVisible()) d->hide();
  });
  // The class's own step: the command, the windows it opened visited and closed.
  const auto run = [&](const std::function<void()>& command) {
    const auto step = [&] {
      // The windows open before the command are noted, so that the opener and the main window are
      // neither visited nor closed as its result.
      const QSet<QWidget*> before = TDailyMain::Visible();
      modal.start();
      command();
      // Queued events may still open windows or dialogs, so they run before the timer stops and
      // the windows are compared.
      QCoreApplication::processEvents();
      // Stopped before the visit, so dialogs that the visitor opens from these windows are left to
      // the visitor.
      modal.stop();
      const QSet<QWidget*> opened = TDailyMain::Visible() - before;
      for (QWidget* w : opened)
        if (IsClass(w, className)) see(w);
      // Closes everything the command opened, windows of other classes included, so the next walk
      // starts from the same state.
      TDailyMain::CloseWindows(opened);
    };
    // The wrapper has to call the step it is given, or the command never runs.
    if (around) around(step);
    else step();
  };
  if (row) {
    run([&] { main.W->RunCommand(*row); });
  } else {
    const TOpener& o = opener->second;
    // The opener is walked with its dialogs accepted whatever the caller chose, since a cancelled
    // parameter dialog could keep it from opening. The class's own command runs inside this visit,
    // while the opener is still open. The caller's wrapper is not handed on, so opening the parent
    // stays outside it.
    const TWalkResult parent = WalkClass(main, o.Class, TWalkDialogs::Accept, [&](QWidget* w) {
      if (o.Prepare) o.Prepare(w);
      QAction* a = w->findChild<QAction*>(o.Command);
      // The caption is tried only when no action has that object name, and the first action with
      // the caption is taken.
      for (QAction* named : w->findChildren<QAction*>())
        if (!a && named->text() == o.Command) a = named;
      if (!a) {
        out.Why = QStringLiteral("%1 has no command %2").arg(o.Class, o.Command);
        return;
      }
      // Triggering a disabled action does nothing, so the reason is recorded here instead of
      // ending as "opened no window".
      if (!a->isEnabled()) {
        out.Why = QStringLiteral("the command %1 of %2 is disabled on its first row").arg(o.Command, o.Class);
        return;
      }
      run([&] { a->trigger(); });
    });
    // The class's own dialogs were recorded during the nested step, so the opener's come after
    // them in the list.
    out.Dialogs += parent.Dialogs;
    // The opener's reason is passed on only if the opener itself was never reached; otherwise the
    // failure lies with the command, and the reason below applies.
    if (!parent.Visited && out.Why.isEmpty()) out.Why = parent.Why;
  }
  if (!out.Visited && out.Why.isEmpty())
    out.Why = QStringLiteral("%1 opened no window of the class (dialogs met: %2)")
                  .arg(WalkWay(className), out.Dialogs.join(QStringLiteral(", ")));
  return out;
}
