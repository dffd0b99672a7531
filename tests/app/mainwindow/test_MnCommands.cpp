// The menu commands that check, ask or prepare before they launch, one case
// each, against the test libraries (which record the calls they receive):
// the data check, the report checks on constants, the reference-book load,
// the social-status correction, the doctor's report lists, the removal of
// the form places, the history of printed forms and the two view toggles.
#include "AppDef.h"
#include "AppProc.h"
#include "AppType.h"
#include "DM.h"
#include "DbFixture.h"
#include "DTools2Err.h"
#include "DllProc.h"
#include "ErrorCatcher.h"
#include "MainWindowForms.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ClinicalForms.h"
#include "HospSheet.h"
#include "DTools2Win.h"
#include "SharedFolder.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "MsgRecorder.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Runs main menu commands by path and checks what they show, which globals they fill and which
// plug-in calls they make. Cmd finds the table row for a path, and throws on an unknown one so
// that a mistyped path cannot pass unnoticed. The fixture points the program at test libraries
// that write each received call to a log in a temporary folder; Calls and Launched read it back.
// Commands pass their parameters through the global gReportPrm, so tests often preset it to a
// value the command has to change or leave alone.
const TMenuCmd& Cmd(const char* path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (qstrcmp(cmd.Path, path) == 0) return cmd;
  throw std::runtime_error(std::string("no command ") + path);
}
// The constant's name replaces %1 through QString::arg. The text is raw UTF-8, so it goes through
// fromUtf8 before use.
const char* const cUnset = "Глобальной константе '%1' не присвоено значение (см. Главное меню -> Сервис -> Константы)";
}  // namespace

// Private files, report templates and the call log all live under Tmp, so they disappear with the
// fixture object and do not carry over into the next test.
class MenuCommandsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    // The two numbers, 3.5 and 1.25, are what the reference book load must later copy into the
    // report parameters.
    ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED, LPU_UR, LPU_KOEF_D) "
                   "VALUES (1, '720001', 'Поликлиника', '72', 1, 3.5, 1.25)"});
    // These are process globals; resetting them keeps a value left by an earlier test from
    // influencing a command.
    gIsAppClosing = gIsProcRunning = false;
    *gPrivVar = TPrivVar();
    gPrivVar->LPUId = 1;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivDir = Tmp.path();
    gReportPrm = TReportPrm();
    GlbVarGet(DtMdObj());
    gGlbVar->SetLpu(1);
    gDtMd = new TDtMd(nullptr);
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    const QString reports = Tmp.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(reports);
    // Empty files are enough for commands that just need their template to be there. The two sick
    // leave templates are left out, and the journal test expects the "not found" message for them.
    for (const char* t : {"PrsLst.fr3", "PrsLstUsl.fr3", "PersLst10.fr3", "PrsLstComorbidn.fr3", "CntrctRotSld.fr3"})
      QFile(reports + QLatin1String(t)).open(QIODevice::WriteOnly);
    SetReportDir(reports);
    // The libraries learn the log's path from this variable, so it is set before any command can
    // call them.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    // The window is built last, once the settings, the data module and the folders it works with
    // are in place.
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = DtMdObj();
  }
  void TearDown() override {
    W.reset();
    // The libraries are released after the window that uses them and before the log variable and
    // folders are reset, so the next test starts without loaded plug-ins.
    for (void*& h : gPlugInHandles) DllFree(h);
    qunsetenv("CORVINA_DOUBLE_LOG");
    SetReportDir(QString());
    SetPlugInDir(QString());
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    gPrivDir.clear();
    DbTest::TearDown();
  }
  QStringList Calls() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    // No log file means that no call was recorded, so an empty list is a valid answer here and not
    // an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Removing the log lets a later check see just the calls made after this point.
  void ClearCalls() const { QFile::remove(Tmp.filePath(QStringLiteral("calls.log"))); }
  // Looks for "<lib>.export" in the log, so a library that recorded nothing but other calls does
  // not count as launched.
  bool Launched(const char* lib) const { return !Calls().filter(QLatin1String(lib) + QLatin1String(".export")).isEmpty(); }

  QTemporaryDir Tmp;
  std::unique_ptr<TfrmMnCorvina> W;
};

TEST_F(MenuCommandsTest, DataCheckNeedsTheCompulsoryPaymentKind) {
  MsgRecorder shown(true);
  // A value of -1 marks a constant as not set.
  gGlbVar->TppCdOms = -1;
  W->RunCommand(Cmd("Сервис|Проверка данных"));
  // The whole list is compared, so a second, unexpected box would fail the test too.
  EXPECT_EQ(shown.Texts(), QStringList({QString::fromUtf8(cUnset).arg(QStringLiteral("Вид оплаты ОМС"))}));
  EXPECT_FALSE(Launched("Pellora"));

  shown.Clear();
  gGlbVar->TppCdOms = 1;
  W->RunCommand(Cmd("Сервис|Проверка данных"));
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.SetHelpContext 830"))) << Calls().join('\n').toStdString();
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.ShowDlgDataCheck")));
  EXPECT_EQ(gReportPrm.DataCheckIniSection.Get(), QStringLiteral("DataCheck"));
  // The settings file is expected in the private folder, which SetUp directed to Tmp.
  EXPECT_EQ(gReportPrm.DataCheckIniFileName.Get(), Tmp.filePath(QStringLiteral("PRIVDTCH.INI")));
}

TEST_F(MenuCommandsTest, ReportsCheckTheirConstantsFirst) {
  MsgRecorder shown(true);
  // The first report refuses with a message box, the others by raising an error. Both channels are
  // watched, each with its own expected list.
  ErrorCatcher errors;
  // This constant is a set of codes kept as text, so its unset mark is the string "-1" rather than
  // a number.
  gGlbVar->DschCdFirstSet = QStringLiteral("-1");
  W->RunCommand(Cmd("Отчет|Сведения о травмах (Форма №57)"));
  EXPECT_EQ(shown.Texts(), QStringList({"Не указано значение 'Список кодов характ. заболев (+) или выбраны все значения' "
                                        "(см. Сервис->Константы->Поликлиника)"}));
  gGlbVar->UslgrpCdStac = -1;
  W->RunCommand(Cmd("Отчет|Стационар (Форма №14)|Форма №14 таблица 2000"));
  W->RunCommand(Cmd("Отчет|Стационар (Форма №14)|Форма №14 таблица 3000"));
  gGlbVar->UslgrpCdDaystac = -1;
  W->RunCommand(Cmd("Отчет|Дневной стационар (Форма №14дс)"));
  // With the group filled in, the check moves on to the next constant. That is why the same
  // command gives two different messages in the expected list.
  gGlbVar->UslgrpCdDaystac = 3;
  gGlbVar->IshdzabIdDeathDaystac = -1;
  W->RunCommand(Cmd("Отчет|Дневной стационар (Форма №14дс)"));
  const QString unset = QString::fromUtf8(cUnset);
  EXPECT_EQ(errors.Messages, QStringList({unset.arg("Код группы услуг стационара"), unset.arg("Код группы услуг стационара"),
                                          unset.arg("Код группы услуг дневного стационара"),
                                          unset.arg("Код смертельного исхода заболевания дневного стационара")}));
  // Every refusal has to come before the launch, so the log holds no report call.
  EXPECT_FALSE(Launched("Vantrel"));
}

TEST_F(MenuCommandsTest, ReferenceBookLoadTakesTheInstitutionsValues) {
  MsgRecorder shown(true);
  W->RunCommand(Cmd("Сервис|Дополнительные возможности|Загрузка регламентированных справочников"));
  // Both values come from the LPU row inserted in SetUp for the active institution.
  EXPECT_DOUBLE_EQ(gReportPrm.LpuUr, 3.5);
  EXPECT_DOUBLE_EQ(gReportPrm.LpuKoefD, 1.25);
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.SetHelpContext 24")));
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.LoadRefStd")));
}

TEST_F(MenuCommandsTest, SocialStatusCorrectionAsksAndReports) {
  MsgRecorder shown(true);
  W->RunCommand(Cmd("Сервис|Подстановка|Дата окончания социального статуса"));
  EXPECT_EQ(shown.Texts(), QStringList({"Выполнить коррекцию даты окончания социального статуса пациентов?",
                                        "Коррекция выполнена успешно"}));
  EXPECT_TRUE(Calls().contains(QStringLiteral("Pellora.UpdPrsScStDtEnd")));
  shown.Clear();
  ClearCalls();
  // With the answer no, the question must be the only box and the library must not be called.
  shown.SetAnswer(false);
  W->RunCommand(Cmd("Сервис|Подстановка|Дата окончания социального статуса"));
  EXPECT_EQ(shown.Boxes().size(), 1u);
  EXPECT_FALSE(Launched("Pellora"));
}

TEST_F(MenuCommandsTest, DoctorReportListsPrepareTheBlock) {
  MsgRecorder shown(true);
  ErrorCatcher errors;
  // The command passes on the first two characters of the main region code: "72001" becomes "72".
  gGlbVar->RgnCdMain = QStringLiteral("72001");
  W->RunCommand(Cmd("Отчет врача|Список пациентов|Общий"));
  EXPECT_EQ(gReportPrm.RgnCd.Get(), QStringLiteral("72"));
  EXPECT_TRUE(Launched("Brindle"));
  // The region is emptied first; otherwise the "72" left by the previous report would satisfy the
  // next check.
  gReportPrm.RgnCd.Set(QString());
  ClearCalls();
  W->RunCommand(Cmd("Отчет врача|Список пациентов|По услуге"));
  EXPECT_EQ(gReportPrm.RgnCd.Get(), QStringLiteral("72"));
  EXPECT_TRUE(Launched("Brindle"));

  // SYSDBA without a grant row: the failure shown, the report run with the right off.
  ClearCalls();
  // Preset to true so that the switch to false can be seen.
  gReportPrm.IsReportEnabled = true;
  W->RunCommand(Cmd("Отчет врача|Список пациентов|По врачу"));
  EXPECT_EQ(errors.Messages, QStringList({"Имя пользователя 'SYSDBA' не найдено в списке пользователей, имеющих доступ к базе данных!"}));
  EXPECT_FALSE(gReportPrm.IsReportEnabled);
  EXPECT_TRUE(Launched("Brindle"));

  // An unusable id is put in the block to show that the command fills in the active institution,
  // 1, itself.
  gReportPrm.LPUId = -1;
  W->RunCommand(Cmd("Отчет врача|Список пациентов|С коморбидной патологией"));
  EXPECT_EQ(gReportPrm.LPUId, 1);
  // A contract left over from earlier use must be cleared by the command, or the statement would
  // be tied to contract 5.
  gReportPrm.CntrctId.Set(5);
  W->RunCommand(Cmd("Отчет|Договор|Ведомость реализации услуг"));
  EXPECT_TRUE(gReportPrm.CntrctId.IsNull);
  // The count is still one, so neither of the last two commands raised an error of its own.
  EXPECT_EQ(errors.Messages.size(), 1);
}

// While a report is being built, the menu's reports are refused with the
// message before their block is written; a service operation still runs.
TEST_F(MenuCommandsTest, ReportsWaitForAReportBeingBuilt) {
  MsgRecorder shown(true);
  ErrorCatcher errors;
  gGlbVar->RgnCdMain = QStringLiteral("72001");
  // The constant is set so that the inpatient report cannot fail on its own check; the refusal
  // must come from the report in progress.
  gGlbVar->UslgrpCdStac = 3;
  // Each preset differs from what a report would write: "45" against "72", true against false, -1
  // against 1, and 5 against null. Any early write to the block would therefore show up below.
  gReportPrm.RgnCd.Set(QStringLiteral("45"));
  gReportPrm.IsReportEnabled = true;
  gReportPrm.LPUId = -1;
  gReportPrm.CntrctId.Set(5);
  const QString box = QStringLiteral("Отчет уже формируется. Дождитесь окончания его формирования!");
  // The guard lives until the end of the test, so the service command at the bottom also runs
  // while a report counts as being built.
  TReportBuildGuard building;
  for (const char* path : {"Отчет врача|Список пациентов|Общий", "Отчет врача|Список пациентов|По врачу",
                           "Отчет врача|Список пациентов|С коморбидной патологией",
                           "Отчет|Договор|Ведомость реализации услуг", "Отчет|Стационар (Форма №14)|Форма №14 таблица 2000"}) {
    SCOPED_TRACE(path);
    shown.Clear();
    W->RunCommand(Cmd(path));
    EXPECT_EQ(shown.Texts(), QStringList{box});
  }
  EXPECT_FALSE(Launched("Brindle"));
  EXPECT_FALSE(Launched("Vantrel"));
  EXPECT_EQ(gReportPrm.RgnCd.Get(), QStringLiteral("45"));
  EXPECT_TRUE(gReportPrm.IsReportEnabled);
  EXPECT_EQ(gReportPrm.LPUId, -1);
  EXPECT_EQ(gReportPrm.CntrctId.Get().toInt(), 5);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  shown.Clear();
  // The question appearing is proof enough that the command was not refused; answering no keeps
  // the correction from running.
  shown.SetAnswer(false);
  W->RunCommand(Cmd("Сервис|Подстановка|Дата окончания социального статуса"));
  EXPECT_EQ(shown.Texts(), QStringList({"Выполнить коррекцию даты окончания социального статуса пациентов?"}));
}

TEST_F(MenuCommandsTest, FormPlacesAreRemovedOnce) {
  MsgRecorder shown(true);
  // Opening for writing creates the two empty files that the first run has to delete.
  for (const char* f : {"PrivPos.ini", "PrivPosModal.ini"}) QFile(Tmp.filePath(QLatin1String(f))).open(QIODevice::WriteOnly);
  const QString pos = Tmp.filePath(QStringLiteral("PrivPos.ini")), modal = Tmp.filePath(QStringLiteral("PrivPosModal.ini"));
  W->RunCommand(Cmd("Сервис|Удаление параметров размещения форм"));
  EXPECT_EQ(shown.Texts(), QStringList({"Удалить параметры размещения форм?", QStringLiteral("Файл %1 успешно удалён!").arg(pos),
                                        QStringLiteral("Файл %1 успешно удалён!").arg(modal)}));
  shown.Clear();
  // The second run still asks, but now finds nothing to delete and must say so for each file
  // instead of claiming success.
  W->RunCommand(Cmd("Сервис|Удаление параметров размещения форм"));
  EXPECT_EQ(shown.Texts(), QStringList({"Удалить параметры размещения форм?", QStringLiteral("Файл %1 был уже удалён!").arg(pos),
                                        QStringLiteral("Файл %1 был уже удалён!").arg(modal)}));
}

// Fault: a file that could not be deleted was passed over in silence.
TEST_F(MenuCommandsTest, AFormPlaceFileThatCannotBeDeletedIsReported) {
  MsgRecorder shown(true);
  const QString pos = Tmp.filePath(QStringLiteral("PrivPos.ini"));
  QDir().mkpath(pos + QStringLiteral("/kept"));  // a folder of that name with content: no file removal takes it
  W->RunCommand(Cmd("Сервис|Удаление параметров размещения форм"));
  // One question and one box for each of the two files. The count is checked first because index 1
  // is read next.
  ASSERT_EQ(shown.Texts().size(), 3);
  EXPECT_EQ(shown.Texts()[1], QStringLiteral("Файл %1 не удалось удалить!").arg(pos));
  EXPECT_EQ(shown.Boxes()[1].Kind, TMsgKind::Error);
}

TEST_F(MenuCommandsTest, HistoryOfPrintedForms) {
  MsgRecorder shown(true);
  // The history folder is named after the institution's code, 720001 in SetUp, not after its id.
  const QString dir = SharedFolder(TSharedFolder::Report) + QStringLiteral("/720001/");
  // Folders left by an earlier run would spoil the "not found" case.
  QDir(dir).removeRecursively();
  W->RunCommand(Cmd("Сервис|Дополнительные возможности|История печатных форм документов"));
  EXPECT_EQ(shown.Texts(), QStringList({"История печатных форм не найдена!"}));
  shown.Clear();
  // The folders are created newest first, while the message must list them oldest first, with
  // 20231201 shown as 01.12.2023.
  for (const char* f : {"20240105", "20231201"}) QDir().mkpath(dir + QLatin1String(f));
  W->RunCommand(Cmd("Сервис|Дополнительные возможности|История печатных форм документов"));
  QDir(dir).removeRecursively();
  EXPECT_EQ(shown.Texts(), QStringList({"История печатных форм:\r01.12.2023\r05.01.2024"}));
}

TEST_F(MenuCommandsTest, ViewTogglesFitTheHeight) {
  // isVisible() is false for children of a window that is not shown, so the checks below need
  // this.
  W->show();
  QAction* wnd = W->CommandAction(QStringLiteral("Вид|Панель окон"));
  QAction* status = W->CommandAction(QStringLiteral("Вид|Строка состояния"));
  ASSERT_TRUE(wnd->isEnabled() && status->isEnabled());
  QWidget* panel = W->centralWidget();
  // A bar takes up the larger of its preferred and minimum heights; the expected sizes are
  // calculated from that instead of fixed pixels.
  const auto bar = [](const QWidget* b) { return std::max(b->sizeHint().height(), b->minimumHeight()); };
  wnd->trigger();
  // Pending layout and resize events must be handled before heights are read.
  QApplication::processEvents();
  EXPECT_FALSE(wnd->isChecked());
  EXPECT_FALSE(W->toolBarWnd->isVisible());
  EXPECT_EQ(panel->height(), bar(W->toolBarMain) + 2);
  wnd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(W->toolBarWnd->isVisible());
  EXPECT_EQ(panel->height(), bar(W->toolBarMain) + bar(W->toolBarWnd) + 2);
  // Measured after the window bar is back, so the difference below comes from the status bar
  // alone.
  const int withStatus = W->height();
  status->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(W->statusBar()->isVisible());
  // Hiding the status bar makes the whole window shorter by its height, and showing it again
  // restores the earlier height exactly.
  EXPECT_EQ(W->height(), withStatus - bar(W->statusBar()));
  status->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(W->statusBar()->isVisible());
  EXPECT_EQ(W->height(), withStatus);
}

// "Журнал больничных листов": the registered journal window with a patient of id -1; its
// period dialog and its two reports go to the plug-ins.
TEST_F(MenuCommandsTest, SickLeaveJournalOpensForAllPatients) {
  MsgRecorder shown(true);
  RegisterClinicalForms();
  // The menu learns of the registered windows when it is built.
  W = std::make_unique<TfrmMnCorvina>();  // the old window freed the institution settings
  W->DtMdObj = DtMdObj();
  // The assignment builds the new window before it destroys the old one, so settings loaded any
  // earlier would be lost with the old window.
  GlbVarGet(DtMdObj());
  gGlbVar->SetLpu(1);
  gFormFacade = new TFormFacade(DtMdObj(), nullptr, W->toolBarWnd);  // the main window frees it
  // The journal command depends on this switch, and the menu does not react until
  // EnableMenusByGlbVar is run.
  gGlbVar->UseHspSheet = true;
  W->EnableMenusByGlbVar();
  QAction* cmd = W->CommandAction(QStringLiteral("Файл|Журнал больничных листов"));
  ASSERT_NE(cmd, nullptr);
  EXPECT_TRUE(cmd->isEnabled());
  W->RunCommand(Cmd("Файл|Журнал больничных листов"));
  // The cast gives null both when no window was opened and when it is of another class; the
  // recorded messages then help to explain why.
  auto* win = qobject_cast<TfrmHospSheet*>(W->FrmHospSheet.data());
  ASSERT_NE(win, nullptr) << shown.Texts().join('|').toStdString();
  EXPECT_TRUE(win->Journal());
  EXPECT_EQ(W->Person()->Id(), -1);
  EXPECT_EQ(win->StatusBar->PanelText(2), "Зап: 0");
  // Drops the calls made while the journal opened, so the next check sees the period dialog alone.
  ClearCalls();
  win->PrmExecute();
  EXPECT_FALSE(Calls().filter(QStringLiteral("Zephrin.ShowCustomDlg 9 ")).isEmpty()) << Calls().join('\n').toStdString();
  ClearCalls();
  shown.Clear();
  // Report 126 asks for HspShSlLog.fr3 and 127 for HspShSlDgns.fr3, so the order of the calls
  // fixes the order of the messages.
  win->RepExecute(126);
  win->RepExecute(127);
  // The user-report plug-in does not carry the two templates yet: its own message.
  EXPECT_EQ(shown.Texts(), QStringList({"Файл отчета: " + Tmp.filePath("Report/HspShSlLog.fr3") + " не найден",
                                        "Файл отчета: " + Tmp.filePath("Report/HspShSlDgns.fr3") + " не найден"}));
  // The journal is closed while the main window and the settings still exist; TearDown destroys
  // them next.
  win->close();
}
