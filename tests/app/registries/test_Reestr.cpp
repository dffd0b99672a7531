// The registry window offscreen on the registry fixture, opened by its menu
// row, with the test registry and report-parameter libraries and stand-ins
// of the account dialogs: the action table over the data states, the
// calculation and substitutions, the item and period commands, the detail
// tab with its accounts, row groups and invoice items.
#include "PlugInLaunch.h"
#include "Screenshot.h"
#include "RegistryHostFixture.h"
#include "FreshUsedRows.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMReestr.h"
#include "DMValidate.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "FormRegistry.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "OssidAccEdt.h"
#include "OssidAccLst.h"
#include "OssidHdItmEdt.h"
#include "PrmPrsIdent.h"
#include "CheckListBox.h"
#include "UframeChLstBox.h"
#include "AppProc.h"
#include "LookupEh.h"
#include "RepReport.h"
#include "OssidAcc.h"
#include "OssidPrm.h"
#include "RepPrm.h"
#include "Reestr.h"
#include "RegistryForms.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// What the stand-in dialogs saw and answer.
struct TStandIns {
  // Shared answer of the account editor, the date editor and the account chooser. With false their
  // exec() returns Rejected before writing anything; the account list dialog accepts without
  // looking at it.
  bool Ok = true;
  QDate AccDt;
  // The first two are answers the account editor writes into the account. AccMode is a recording,
  // made by SetEditMode, and it also steers exec(): 0 inserts, another value updates.
  int AccFmtOut = -1, AccAddrFmt = -1, AccMode = -1;
  QString Nmb;
  // What the window had put into the account before the editor opened. Kept as a QVariant so that
  // a date the window left unset can be told from a real one.
  QVariant SeenAccDt;
  int SeenFmtOut = -1, SeenAddrFmt = -1;
  // The dataset state as a number, taken when the date editor runs. The start value -1 stands for
  // a dialog that was not opened.
  int HdItmEdtState = -1;
  QString PrmAccIds;
  int PrmItem = -1;
  int Lists = 0;
};
// The window creates its dialogs through the form registry, so a test has no pointer to them and
// talks to them through this global. SetUp assigns a fresh one, otherwise a Cancel set by one test
// would carry over into the next.
TStandIns gStand;

// Stands in for the account editor: it notes the presets of the account it is given, overwrites
// them with the answers from gStand and saves through the account's own Insert or Update. The
// window therefore meets a real row in the database afterwards, without a user at the controls.
class TStandAccEdt : public TFormBase, public IOssidAccEdtForm {
public:
  explicit TStandAccEdt(QWidget* owner) : TFormBase(owner) {}
  void SetDtMdReestr(TDtMdReestr*) override {}
  void SetOssidAcc(TOssidAcc* acc) override { FAcc = acc; }
  void SetEditMode(int mode) override { gStand.AccMode = mode; }
  int exec() override {
    // The presets are noted before the Ok check. A test can therefore cancel the dialog and still
    // read what the window proposed, as the account test does on its second insert.
    gStand.SeenAccDt = FAcc->OssidAccDt;
    gStand.SeenFmtOut = FAcc->FmtOutId;
    gStand.SeenAddrFmt = FAcc->AddrFmtId;
    if (!gStand.Ok) return Rejected;
    FAcc->Nmb = gStand.Nmb;
    FAcc->OssidAccDt = gStand.AccDt;
    FAcc->FmtOutId = gStand.AccFmtOut;
    FAcc->AddrFmtId = gStand.AccAddrFmt;
    FAcc->RgnCd = QStringLiteral("72");
    // The result follows the write: an Insert or Update that returns false gives Rejected, as if
    // the user had left the dialog without saving.
    return (gStand.AccMode == 0 ? FAcc->Insert() : FAcc->Update()) ? Accepted : Rejected;
  }
  // Borrowed from the caller through SetOssidAcc and not freed here. It has to be set before
  // exec(), which dereferences it without a check.
  TOssidAcc* FAcc = nullptr;
};

// Stands in for the date editor. It works on the dataset of the window's data module, not on a
// copy, so a posted date is seen by the window and the database alike.
class TStandHdItmEdt : public TFormBase, public IOssidHdItmEdtForm {
public:
  explicit TStandHdItmEdt(QWidget* owner) : TFormBase(owner) {}
  void SetDtMdReestr(TDtMdReestr* dm) override { FDm = dm; }
  int exec() override {
    TDataSet* ds = FDm->IBqryOssidHdItmEdt();
    // Noted before anything is changed. The window is expected to have switched the dataset to
    // dsEdit already; this class does not call Edit itself, and the SetValue below relies on it.
    gStand.HdItmEdtState = ds->State();
    // Leaves the dataset in the state it was handed over in: neither Post nor Cancel is called, so
    // ending the edit falls to the caller.
    if (!gStand.Ok) return Rejected;
    ds->FieldByName(QStringLiteral("OSSIDHDITM_DT_END"))->SetValue(QDate(2024, 3, 30));
    ds->Post();
    return Accepted;
  }
  TDtMdReestr* FDm = nullptr;
};

// Stands in for the dialog that picks accounts for an invoice of kind 1. It remembers which item
// it was asked about and returns the prepared id list without consulting the query.
class TStandPrmAccF : public TFormBase, public IPrmOssidAccFForm {
public:
  explicit TStandPrmAccF(QWidget* owner) : TFormBase(owner) {}
  void SetQry(TIBQuery*) override {}
  void SetOssidHdItmId(int itemId) override { gStand.PrmItem = itemId; }
  void SetOssidAccTpId(const QVariant&) override {}
  QString AccIdSet() const override { return gStand.PrmAccIds; }
  int exec() override { return gStand.Ok ? Accepted : Rejected; }
};

// The period dialog: records what it was opened with and answers from gKv.
struct TStandKv {
  bool Ok = true;
  QString SeenRgn;
  double SeenBeg = 0, SeenEnd = 0;
  int SeenBand = -1;  // -1: not set
  // Three characters on purpose: the report block is expected to keep two, so "720" comes back
  // from it as "72".
  QString Rgn = QStringLiteral("720");
  // Year and month as one decimal number, the month in the hundredths: 2023.01 is January 2023 and
  // has to reach the report block as 202301.
  double Beg = 2023.01, End = 2023.03;
  bool Band = true;
  QString AccIds = QStringLiteral("500,501");
  int Shown = 0;
};
// Kept apart from gStand, so a test can cancel the period dialog while the account dialogs go on
// accepting.
TStandKv gKv;

// Stands in for the period dialog of the three commands that work over several months. The setters
// record what the window proposes, the getters return the answers in gKv, and the two are held in
// separate fields so that a test can compare proposal and result.
class TStandPrmAccKv : public TFormBase, public IPrmOssidAccKvForm {
public:
  explicit TStandPrmAccKv(QWidget* owner) : TFormBase(owner) {}
  void SetDtMdReestr(TDtMdReestr*) override {}
  void SetRgnCd(const QString& rgnCd) override { gKv.SeenRgn = rgnCd; }
  void SetYrMnBeg(double yrMn) override { gKv.SeenBeg = yrMn; }
  void SetYrMnEnd(double yrMn) override { gKv.SeenEnd = yrMn; }
  // Stored as 0 or 1, which leaves -1 for a window that did not call this setter. The file
  // commands are expected to leave it at -1, the print command to pass its value.
  void SetShowColBand(bool show) override { gKv.SeenBand = show ? 1 : 0; }
  QString RgnCd() const override { return gKv.Rgn; }
  double YrMnBeg() const override { return gKv.Beg; }
  double YrMnEnd() const override { return gKv.End; }
  bool ShowColBand() const override { return gKv.Band; }
  QString AccIdSet() const override { return gKv.AccIds; }
  int exec() override {
    // Counted for a cancelled dialog too, so a test can tell "asked and refused" from "not asked".
    ++gKv.Shown;
    return gKv.Ok ? Accepted : Rejected;
  }
};

class TStandAccLst : public TFormBase, public IOssidAccLstForm {
public:
  explicit TStandAccLst(QWidget* owner) : TFormBase(owner) {}
  void SetDtMdReestr(TDtMdReestr*) override {}
  void SetQry(TIBQuery* qry) override { FQry = qry; }
  void SetOssidHdId(int) override {}
  int exec() override {
    ++gStand.Lists;
    return Accepted;
  }
  TIBQuery* FQry = nullptr;
};

// Compared with the whole path of a menu row, both sides decoded from UTF-8. A changed wording in
// the menu table means no row is run, and SetUp then stops at its check for the window.
const char* const cMenuRow = "Реестр|Реестр оказанных медицинских услуг";
// Actions whose state does not depend on the data. Enabled() drops them from its result, so the
// expected sets list the varying ones alone; a test that cares about one of these has to ask the
// action itself.
const char* const cAlways[] = {"actFormClose", "actRefreshDS", "actRecordCount", "actOssidPrintKv", "actOssidDBFKv",
                               "actOssidXMLKv", "actRepOssidMedHlp", "actRepUslComprRegExt",
                               "actRepUslComprRegInsCompExt", "actRepOssidUslLst", "actRepOssidUslLstApp",
                               "actRepOssidUslPrf", "actRepOssidPrsDspLst", "actRepOssidPrsLst"};

}  // namespace

class ReestrWinTest : public RegistryHostTest {
protected:
  void SetUp() override {
    RegistryHostTest::SetUp();
    // A failed ASSERT here skips the test body, but GoogleTest still runs TearDown. That is why
    // TearDown must cope with a window that was not created.
    ASSERT_TRUE(Dir.isValid());
    gStand = TStandIns();
    gKv = TStandKv();
    Boxes = std::make_unique<MsgRecorder>();
    // Exceptions thrown inside actions end up as text in Errors instead of ending the program. The
    // tests therefore check Errors at their end, and TearDown removes the handler because it
    // captures this fixture.
    SetAppExceptionHandler([this](QObject*, const std::exception& e) { Errors << ExceptionMessage(e); });
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // The test libraries learn the places of the log and the answers from the environment. Both
    // names have to be set before the first library call, and both lie in the temporary folder, so
    // tests do not see each other's logs.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Dir.filePath(QStringLiteral("calls.log"))));
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(Dir.filePath(QStringLiteral("answers.txt"))));
    gGlbVar->LpuCd = QStringLiteral("720001");
    gGlbVar->LpuNameSh = QStringLiteral("Поликлиника");
    gGlbVar->TppCdOms = 1;
    gGlbVar->UnloadDll = false;
    gIsAppClosing = false;
    gIsProcRunning = false;
    gReestrPrm = TReestrPrm();
    RegisterRegistryForms();
    RegisterFormClass<TStandAccEdt>(QStringLiteral("TfrmOssidAccEdt"));
    RegisterFormClass<TStandHdItmEdt>(QStringLiteral("TfrmOssidHdItmEdt"));
    RegisterFormClass<TStandPrmAccF>(QStringLiteral("TfrmPrmOssidAccF"));
    RegisterFormClass<TStandAccLst>(QStringLiteral("TfrmOssidAccLst"));
    RegisterFormClass<TStandPrmAccKv>(QStringLiteral("TfrmPrmOssidAccKv"));
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    WndList = std::make_unique<TStringList>();
    // The facade takes the window list and the toolbar, so both must exist before it. It is a bare
    // global pointer; TearDown deletes it and sets it to null.
    gFormFacade = new TFormFacade(DtMdObj(), WndList.get(), Main->toolBarWnd);
    RunMenuRow();
    Frm = FindOwnedForm<TfrmReestr>(Main.get());
    // Also catches a menu row that was not found or a window that failed to open, before Frm is
    // dereferenced on the next line.
    ASSERT_NE(Frm, nullptr);
    Dm = Frm->DtMdReestr();
  }
  void TearDown() override {
    // The window goes first, while the facade, the main window and the libraries still exist. Frm
    // is a QPointer, so a window that a test has deleted itself reads as null here and is not
    // deleted twice.
    if (Frm) delete Frm.data();
    for (const char* c : {"TfrmOssidAccEdt", "TfrmOssidHdItmEdt", "TfrmPrmOssidAccF", "TfrmOssidAccLst", "TfrmPrmOssidAccKv",
                          "TfrmPrmPrsIdent"})
      UnregisterFormClass(QLatin1String(c));
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    SetReportDir(QString());
    // The handler holds this, which is about to be destroyed, so it must not outlive the fixture.
    SetAppExceptionHandler({});
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    Boxes.reset();
    RegistryHostTest::TearDown();
  }
  // Empty report templates of these names in the test's report folder.
  void UseReports(std::initializer_list<const char*> names) const {
    // Ends with a slash because template names are appended to it directly. Opening a file for
    // writing creates it, and an empty one is enough for tests that look at the logged call and
    // not at a printed page.
    const QString reports = Dir.filePath(QStringLiteral("Report")) + QLatin1Char('/');
    QDir().mkpath(reports);
    for (const char* t : names) QFile(reports + QLatin1String(t)).open(QIODevice::WriteOnly);
    SetReportDir(reports);
  }
  void RunMenuRow() {
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QString::fromUtf8(cMenuRow)) Main->RunCommand(c);
  }
  QStringList Calls() const {
    QFile f(Dir.filePath(QStringLiteral("calls.log")));
    // A missing log means that no library was called, which is the normal state after
    // ClearCalls(). It is an empty list, not an error.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void ClearCalls() const { QFile::remove(Dir.filePath(QStringLiteral("calls.log"))); }
  // Replaces the previous answers. Values are taken in the order in which the libraries ask: "1,0"
  // confirms a dialog and then lets the operation return false, "2" cancels the dialog. Fields
  // after a semicolon, as in "1;hd=202402", are written back into the registry block.
  void Answers(const QString& answers) const {
    QFile f(Dir.filePath(QStringLiteral("answers.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(answers.toUtf8());
  }
  // The calls of the registry library's operations.
  QStringList Ops() const {
    // Calls that merely prepare or release the library are left out, and so are the calls of other
    // libraries, by the "Ossid." prefix. A cancelled dialog thus gives an empty list although the
    // library was loaded, and a completed command gives one entry.
    QStringList ops;
    for (const QString& c : Calls())
      if (c.startsWith(QStringLiteral("Ossid.")) && !c.startsWith(QStringLiteral("Ossid.SetDBHandle")) &&
          !c.startsWith(QStringLiteral("Ossid.SetDBLogin")) &&
          !c.startsWith(QStringLiteral("Ossid.SetHelpContext")) &&
          !c.startsWith(QStringLiteral("Ossid.export")) && c != QStringLiteral("Ossid.Release"))
        ops << c;
    return ops;
  }
  void Trigger(const char* action) {
    // The enabled state is worked out from the data on request, so it has to be brought up to date
    // first; otherwise the check below would judge the state before the last move or SQL change.
    Frm->UpdateActions();
    QAction* a = Frm->Action(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    // Keeps the tests to commands a user could reach. As with the other helpers, a failed ASSERT
    // returns from this function alone: the calling test goes on and usually reports follow-up
    // failures.
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  }
  // Moves the window's own dataset, so the item list and the sums row depending on it are the ones
  // the next action sees. An absent id fails here rather than leaving the command to run on
  // another period.
  void GoPeriod(int hd) { ASSERT_TRUE(Dm->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), hd)); }
  void GoItem(int item) { ASSERT_TRUE(Dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), item)); }
  // Item 10, its sums row of the given contract kind (Null: none), then the detail tab.
  void OpenDetail(int item, const QVariant& cntrctTp) {
    // Selects top down: the period, then the item, then the sums row. Changing an upper level
    // moves the lower ones, so this order cannot be turned around.
    GoPeriod(cHdMar);
    GoItem(item);
    TDataSet* sm = Dm->IBqryTpPaySm();
    // Null is compared separately because its toInt() is 0: without that, a search for contract
    // kind 0 would stop at a row that has none. A search for kind 1 passes over a Null row, and an
    // empty QVariant matches nothing but a Null row.
    const auto same = [&cntrctTp](const QVariant& v) {
      return VarIsClear(cntrctTp) ? VarIsClear(v) : !VarIsClear(v) && v.toInt() == cntrctTp.toInt();
    };
    sm->First();
    while (!sm->Eof() && !same(sm->FieldValue(QStringLiteral("CNTRCTTP_ID")))) sm->Next();
    // The loop also ends at the end of the rows, so the current row is checked once more before
    // its detail is opened.
    ASSERT_TRUE(same(sm->FieldValue(QStringLiteral("CNTRCTTP_ID"))));
    Trigger("actOpenOssidItm");
    // The second page is the detail tab. The action changes the page itself; the test does not.
    ASSERT_EQ(Frm->PageControl->currentIndex(), 1);
  }
  std::set<QString> Enabled() {
    Frm->UpdateActions();
    std::set<QString> names;
    // Walks the window's own table of rules, so a newly added action turns up in the result, and
    // in the comparisons with whole sets, without a change here.
    for (const TfrmReestr::TActionRule& r : Frm->ActionRules())
      if (r.Action->isEnabled()) names.insert(r.Action->objectName());
    for (const char* a : cAlways) names.erase(QLatin1String(a));
    return names;
  }
  // A row picked by the indicator column.
  static void Pick(TDBGridEh* grid, int row) {
    // Select without Clear adds to the selection. Calling this for rows 0, 1 and 2 leaves the
    // three of them selected, which the test of excluding groups relies on.
    grid->selectionModel()->select(grid->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  int ItemFlag(const char* column, int item) const {
    // Reads the table itself and not the window's dataset, so a flag counts as set once it has
    // really been stored.
    return Value(QStringLiteral("SELECT %1 FROM OSSIDHDITM WHERE OSSIDHDITM_ID = %2").arg(QLatin1String(column)).arg(item))
        .toInt();
  }

  QTemporaryDir Dir;
  std::unique_ptr<MsgRecorder> Boxes;
  QStringList Errors;
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> WndList;
  // A guarded pointer, because the window can disappear before TearDown, for example when a test
  // deletes it; it then turns null by itself.
  QPointer<TfrmReestr> Frm;
  TDtMdReestr* Dm = nullptr;
};

TEST_F(ReestrWinTest, TheMenuRowOpensThePeriodsOfTheInstitutionAndBringsTheWindowForward) {
  EXPECT_EQ(Frm->windowTitle(), QStringLiteral("Реестр оказанных медицинских услуг (ЛПУ: 720001, Поликлиника)"));
  EXPECT_EQ(Frm->HelpContext(), 520);
  TDataSet* hd = Dm->IBqryOssidHd();
  ASSERT_TRUE(hd->Active());
  EXPECT_EQ(hd->RecordCount(), 2);
  // The fixture has February and March for this institution, and the window starts on the later
  // one.
  EXPECT_EQ(hd->FieldValue(QStringLiteral("OSSIDHD_ID")).toInt(), int(cHdMar));  // on the last period
  EXPECT_EQ(hd->FieldByName(QStringLiteral("C_OSSIDHD_ID"))->AsString(), QStringLiteral("2024.03"));
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: 2"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
  // The second run of the same menu row has to end at the window already open: the pointer found
  // afterwards is still the first one.
  RunMenuRow();
  EXPECT_EQ(FindOwnedForm<TfrmReestr>(Main.get()), Frm.data());
  SaveScreenshot(*Frm, QStringLiteral("Reestr"));
  // An empty QVariant picks the sums row that has no contract kind.
  OpenDetail(cItmOms, QVariant());
  SaveScreenshot(*Frm, QStringLiteral("ReestrDetail"));
  // The record count follows the list entered.
  Frm->SetActiveDataSet(Dm->IBqryOssidHdItm());
  // The third panel showed 2 for the periods; after another dataset becomes the active one it must
  // show the count of that list.
  EXPECT_EQ(Frm->StatusBar->PanelText(2), QStringLiteral("Зап: %1").arg(Dm->IBqryOssidHdItm()->RecordCount()));
}

// The action table over the data states of the first tab.
TEST_F(ReestrWinTest, FirstTabActionsFollowTheItemState) {
  // Enabled as soon as there is a period. The set is expected unchanged for the four item states
  // and also for a period without sums, so none of these may depend on the flags or on calculated
  // rows.
  const std::set<QString> hdActs = {"actCalcReestr", "actOssidHdAdd", "actUpdOssidTp", "actUpdOssidPrice",
                                    "actUpdOssidAccTp", "actCorrOssidUslSm", "actDelOssidHd", "actDelOssidTmp",
                                    "actOssidAccLst", "actPrsIdentSocSt", "actPrsIdentToXML"};
  // The composition reports of the current sums row.
  const std::set<QString> smActs = {"actPrintOssidItmInsCompOssidTp", "actPrintOssidItmOssidTp", "actPrintOssidHItmUsl",
                                    "actPrintOssidItmFactExecPlan", "actPrintOssidItmFactExecPlanLst",
                                    "actPrintUslComprReg", "actPrintUslComprRegInsComp"};
  // These need an item but ignore its flags. They are also expected for a period whose rows have
  // been deleted.
  const std::set<QString> itmActs = {"actOssidHdItmAdd", "actOssidAccIns"};
  struct TCase {
    const char* Name;
    int Closed, Locked;
    std::set<QString> Item;  // the item actions enabled
  };
  // The four combinations of the two flags. Closing outranks the lock: a closed item can be
  // reopened and, if not yet locked, locked, but neither unlocked nor re-dated. So "closed and
  // locked" leaves reopening alone.
  const TCase cases[] = {
      {"open", 0, 0, {"actCloseOssid", "actDataEditDisabled", "actChangeDtOssidHdItm"}},
      {"closed", 1, 0, {"actOpenOssid", "actDataEditDisabled"}},
      {"locked", 0, 1, {"actCloseOssid", "actDataEditEnabled", "actChangeDtOssidHdItm"}},
      {"closed and locked", 1, 1, {"actOpenOssid"}},
  };
  for (const TCase& c : cases) {
    ExecCommitted({QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_CLOSED = %1, OSSIDHDITM_EDIT_CLOSED = %2 "
                                  "WHERE OSSIDHDITM_ID = 10")
                       .arg(c.Closed)
                       .arg(c.Locked)});
    // The flags were changed by SQL behind the window's back, so its lists have to be read again.
    // The item is then located explicitly, as the test must not depend on where the refresh leaves
    // the cursor.
    Frm->actRefreshDSExecute();
    GoItem(cItmOms);
    std::set<QString> want = hdActs;
    want.insert(itmActs.begin(), itmActs.end());
    want.insert(c.Item.begin(), c.Item.end());
    want.insert("actOpenOssidItm");
    want.insert(smActs.begin(), smActs.end());
    EXPECT_EQ(Enabled(), want) << c.Name;
    // The colour of the row in the grid model.
    const int row = Dm->IBqryOssidHdItm()->RecNo() - 1;
    const QColor bg = Frm->dbgEhOssidHdItm->CellParams(row, Dm->IBqryOssidHdItm()->FieldByName("C_CALCTP_DESCR")).Background;
    // The closed colour is tested first, so an item both closed and locked is expected in the
    // closed one. An invalid QColor stands for an open item, for which the background is not
    // compared.
    const QColor want2 = c.Closed ? QColor(0xA6, 0xCA, 0xF0) : c.Locked ? QColor(0xC0, 0xDC, 0xC0) : QColor();
    if (want2.isValid()) {
      EXPECT_EQ(bg, want2) << c.Name;
    }
  }
  // No sums: the period without rows.
  ExecCommitted({"DELETE FROM REESTR WHERE OSSIDHDITM_ID = 9"});
  Frm->actRefreshDSExecute();
  GoPeriod(cHdFeb);
  std::set<QString> noSums = hdActs;
  noSums.insert(itmActs.begin(), itmActs.end());
  noSums.insert({"actCloseOssid", "actDataEditDisabled", "actChangeDtOssidHdItm"});
  EXPECT_EQ(Enabled(), noSums);
  // No periods at all.
  ExecCommitted({"UPDATE OSSIDHDITM SET LPU_ID = 2"});
  Frm->actRefreshDSExecute();
  EXPECT_EQ(Enabled(), std::set<QString>{"actCalcReestr"});
  // The actions of the next steps stay disabled with the hint; the account kind's one is never on.
  for (const TfrmReestr::TActionRule& r : Frm->ActionRules())
    if (!r.Enabled) {
      // A rule without a condition function belongs to an action that stays off; the hint is what
      // tells the user why.
      EXPECT_EQ(r.Action->toolTip(), NotImplementedHint()) << r.Action->objectName().toStdString();
    }
  EXPECT_FALSE(Frm->Action("actReplaceOssidAccTpId")->isEnabled());
  EXPECT_TRUE(Frm->findChild<QWidget*>(QStringLiteral("SpeedButton3"))->isVisibleTo(Frm));
}

TEST_F(ReestrWinTest, CalculationNeedsThePaymentKindAndGoesToThePeriodItWorkedOn) {
  // The value -1 stands for a constant that has not been set. The command must notice it before
  // loading the library, hence the empty call log below.
  gGlbVar->TppCdOms = -1;
  Trigger("actCalcReestr");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Глобальной константе 'Код вида оплаты ОМС' не присвоено значение "
                                          "(см. Главное меню -> Сервис -> Константы)"));
  EXPECT_TRUE(Calls().isEmpty());
  gGlbVar->TppCdOms = 1;
  // No period yet: the current month; the library reports it worked on February.
  ExecCommitted({"UPDATE OSSIDHDITM SET LPU_ID = 2"});
  Frm->actRefreshDSExecute();
  // The period id is the year times 100 plus the month: March 2024 gives 2024 * 100 + 3 = 202403.
  const int month = QDate::currentDate().year() * 100 + QDate::currentDate().month();
  ExecCommitted({"UPDATE OSSIDHDITM SET LPU_ID = 1"});
  // The library answers with another period than the one it was given. The window has to follow
  // the returned id, not its own proposal.
  Answers(QStringLiteral("1;hd=202402"));
  Trigger("actCalcReestr");
  EXPECT_TRUE(Calls().contains(QStringLiteral("Ossid.SetHelpContext 531")));
  ASSERT_EQ(Ops().size(), 1);
  EXPECT_TRUE(Ops().first().startsWith(QStringLiteral("Ossid.CalcRegistry lpu=1 hd=%1 ").arg(month)));
  EXPECT_EQ(Dm->IBqryOssidHd()->FieldValue(QStringLiteral("OSSIDHD_ID")).toInt(), int(cHdFeb));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// Success is reported only when the operation ran.
TEST_F(ReestrWinTest, SubstitutionsReportOnlyAnOperationThatRan) {
  struct TCase {
    const char* Action;
    const char* Slot;
    const char* Done;
  };
  const TCase cases[] = {
      {"actUpdOssidPrice", "SetRegistryPrice", "Подстановка цен выполнена успешно"},
      {"actUpdOssidTp", "SetRegistryKind", "Подстановка вида реестра выполнена успешно"},
      {"actUpdOssidAccTp", "SetAccountKind", "Подстановка вида счета выполнена успешно"},
      {"actCorrOssidUslSm", "CorrRegistryRounding", "Коррекция округления стоимости услуг выполнена успешно"},
  };
  for (const TCase& c : cases) {
    // Three outcomes per command: "1,1" confirms the dialog and succeeds, "2" cancels the dialog,
    // "1,0" confirms it but the operation returns false.
    for (const char* answers : {"1,1", "2", "1,0"}) {
      Boxes->Clear();
      ClearCalls();
      Answers(QLatin1String(answers));
      Trigger(c.Action);
      const QString ctx = QStringLiteral("%1 %2").arg(QLatin1String(c.Action), QLatin1String(answers));
      const bool cancelled = answers[0] == '2';
      // A failed operation still counts as one call; a cancelled dialog leaves none.
      ASSERT_EQ(Ops().size(), cancelled ? 0 : 1) << ctx.toStdString();
      if (!cancelled) {
        EXPECT_TRUE(Ops().first().startsWith(QStringLiteral("Ossid.%1 lpu=1 hd=202403 ").arg(QLatin1String(c.Slot))))
            << Ops().first().toStdString();
      }
      // Wrapped in QLatin1String to compare the text; comparing the two char pointers would
      // compare addresses. Just the first outcome may show the success box, so a failure and a
      // cancel both expect silence.
      const QStringList want = QLatin1String(answers) == QLatin1String("1,1") ? QStringList{QString::fromUtf8(c.Done)}
                                                                               : QStringList();
      EXPECT_EQ(Boxes->Texts(), want) << ctx.toStdString();
    }
  }
}

TEST_F(ReestrWinTest, ItemsAreClosedLockedAndReDatedAfterTheirQuestion) {
  GoItem(cItmOms);
  // The refused question comes first: the flag has to stay 0, which shows that the question is
  // asked before the write.
  Boxes->SetAnswer(false);
  Trigger("actCloseOssid");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Закрыть отчетный период: 2024.03 Вид расчета: %1?")
                               .arg(Dm->IBqryOssidHdItm()->FieldByName("C_CALCTP_DESCR")->AsString()));
  EXPECT_EQ(ItemFlag("OSSIDHDITM_CLOSED", cItmOms), 0);
  Boxes->SetAnswer(true);
  struct TStep {
    const char* Action;
    const char* Column;
    int Value;
    const char* Info;
  };
  // The order matters, because each step needs the state the one before it leaves: reopening is
  // enabled after closing, and unlocking after locking. Trigger() would fail on a disabled action
  // if two steps were swapped.
  const TStep steps[] = {
      {"actCloseOssid", "OSSIDHDITM_CLOSED", 1, nullptr},
      {"actOpenOssid", "OSSIDHDITM_CLOSED", 0, nullptr},
      {"actDataEditDisabled", "OSSIDHDITM_EDIT_CLOSED", 1, "Изменение данных запрещено!"},
      {"actDataEditEnabled", "OSSIDHDITM_EDIT_CLOSED", 0, "Изменение данных разрешено!"},
  };
  for (const TStep& s : steps) {
    Boxes->Clear();
    Trigger(s.Action);
    EXPECT_EQ(ItemFlag(s.Column, cItmOms), s.Value) << s.Action;
    // The item list is read again after the change, and the cursor must come back to the item the
    // user was on.
    EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldValue(QStringLiteral("OSSIDHDITM_ID")).toInt(), int(cItmOms)) << s.Action;
    // The question alone for closing and reopening, the question and a confirmation for the lock.
    ASSERT_EQ(Boxes->Texts().size(), s.Info ? 2 : 1) << s.Action;
    if (s.Info) {
      EXPECT_EQ(Boxes->Last(), QString::fromUtf8(s.Info));
    }
  }
  // Boxes is emptied at the start of every step, so the first text here is the question of the
  // last step, the unlocking.
  EXPECT_TRUE(Boxes->Texts().first().startsWith(QStringLiteral("Разрешить изменение данных в отчетный период: 2024.03")));

  // The dates in the editor, which gets the item in edit mode.
  Trigger("actChangeDtOssidHdItm");
  EXPECT_EQ(gStand.HdItmEdtState, int(dsEdit));
  EXPECT_EQ(Value("SELECT OSSIDHDITM_DT_END FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 10").toDate(), QDate(2024, 3, 30));
  EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldValue(QStringLiteral("OSSIDHDITM_DT_END")).toDate(), QDate(2024, 3, 30));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(ReestrWinTest, PeriodsAndTheirRowsAreDeletedAfterTheQuestion) {
  Boxes->SetAnswer(false);
  Trigger("actDelOssidTmp");
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Удалить расчетные данные отчетного периода 2024.03 ?")});
  // Refusing the question must leave the calculated rows in place.
  EXPECT_GT(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHD_ID = 202403").toInt(), 0);
  Boxes->SetAnswer(true);
  Boxes->Clear();
  Trigger("actDelOssidTmp");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Расчетные данные отчетного периода 2024.03 удалены успешно!"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM REESTR WHERE OSSIDHD_ID = 202403").toInt(), 0);
  // With the calculated rows gone there is no sums row left to open, although the period itself
  // still exists.
  EXPECT_FALSE(Frm->Action("actOpenOssidItm")->isEnabled());
  Boxes->Clear();
  Trigger("actDelOssidHd");
  // Two boxes this time: the question, then the report of success. The period's items go with it,
  // and one of the two periods remains.
  EXPECT_EQ(Boxes->Texts(), (QStringList{QStringLiteral("Удалить отчетный период 2024.03 ?"),
                                         QStringLiteral("Отчетный период 2024.03 удален успешно!")}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDHDITM WHERE OSSIDHD_ID = 202403").toInt(), 0);
  EXPECT_EQ(Dm->IBqryOssidHd()->RecordCount(), 1);
}

TEST_F(ReestrWinTest, TheDetailTabOpensTheAccountsOfTheContractKind) {
  // Fills the requisites buffer before the detail is entered, so the IsBufEmpty() check below
  // proves that entering emptied it and not that it had been empty from the start.
  Dm->CopyOssidAccCust();  // a stale buffer is emptied on entering
  OpenDetail(cItmOms, QVariant());
  EXPECT_EQ(Frm->lblOssidHd->text(), QStringLiteral("2024.03"));
  EXPECT_TRUE(Dm->IsBufEmpty());
  EXPECT_EQ(Dm->IBqryOssidAcc()->RecordCount(), 1);  // account 500, no contract kind
  EXPECT_EQ(Frm->PageControlOssidItm->currentIndex(), 0);
  EXPECT_FALSE(Frm->Action("actCalcReestr")->isEnabled());
  EXPECT_FALSE(Frm->Action("actPasteRecvizFromBuff")->isEnabled());
  Trigger("actCopyRecvizIntoBuff");
  EXPECT_TRUE(Frm->Action("actPasteRecvizFromBuff")->isEnabled());
  // No group selected: neither move.
  EXPECT_FALSE(Frm->Action("actIncludeInOssidAcc")->isEnabled());
  EXPECT_FALSE(Frm->Action("actExcludeFromOssidAcc")->isEnabled());
  // Selecting a free group enables moving it in. Moving out depends on the other grid and is not
  // touched by this selection.
  Pick(Frm->dbgEhOssidItm, 0);
  ASSERT_FALSE(Frm->dbgEhOssidItm->SelectedRows().empty());
  Frm->UpdateActions();
  EXPECT_TRUE(Frm->Action("actIncludeInOssidAcc")->isEnabled());

  // Back on the first tab the detail lists are closed; a sums row without accounts starts on the groups.
  Frm->PageControl->setCurrentIndex(0);
  EXPECT_FALSE(Dm->IBqryOssidAcc()->Active());
  EXPECT_FALSE(Dm->IBqryOssidItm()->Active());
  // The contract item has no account for kind 1, so the inner pages open on the groups, index 1,
  // rather than on the empty account page, index 0.
  OpenDetail(cItmCntrct, 1);
  EXPECT_TRUE(Dm->IBqryOssidAcc()->IsEmpty());
  EXPECT_EQ(Frm->PageControlOssidItm->currentIndex(), 1);
  const std::set<QString> noAcc = Enabled();
  // These act on an existing account and have to be off without one. Creating an account is
  // checked separately below, as it must remain possible.
  for (const char* a : {"actOssidAccEdt", "actOssidAccDel", "actOssidAccPrsCnt", "actOssidAccFItmCreate",
                        "actCopyRecvizIntoBuff", "actIncludeInOssidAcc"})
    EXPECT_EQ(noAcc.count(QLatin1String(a)), 0u) << a;
  EXPECT_EQ(noAcc.count(QStringLiteral("actOssidAccIns")), 1u);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(ReestrWinTest, AccountsAreCreatedWithTheLastDefaultsChangedAndDeleted) {
  OpenDetail(cItmOms, QVariant());
  gStand.Nmb = QStringLiteral("17");
  gStand.AccDt = QDate(2024, 4, 10);
  gStand.AccFmtOut = 2;
  gStand.AccAddrFmt = 1;
  Trigger("actOssidAccIns");
  EXPECT_EQ(gStand.AccMode, 0);
  // With nothing saved yet the proposal is today's date and output format 0.
  EXPECT_EQ(gStand.SeenAccDt.toDate(), QDate::currentDate());
  EXPECT_EQ(gStand.SeenFmtOut, 0);
  ASSERT_EQ(Dm->IBqryOssidAcc()->RecordCount(), 2);
  EXPECT_EQ(Dm->IBqryOssidAcc()->FieldValue(QStringLiteral("OSSIDACC_NMB")).toString(), QStringLiteral("17"));
  const int newId = Dm->IBqryOssidAcc()->FieldValue(QStringLiteral("OSSIDACC_ID")).toInt();
  // Asks the table for the item of the new account, to show that it was attached to the item whose
  // detail is open and not just added to the list.
  EXPECT_EQ(Value(QStringLiteral("SELECT OSSIDHDITM_ID FROM OSSIDACCOUNT WHERE OSSIDACC_ID = %1").arg(newId)).toInt(),
            int(cItmOms));
  // The next new account starts from the last one saved.
  gStand.Ok = false;
  Trigger("actOssidAccIns");
  EXPECT_EQ(gStand.SeenAccDt.toDate(), QDate(2024, 4, 10));
  EXPECT_EQ(gStand.SeenFmtOut, 2);
  EXPECT_EQ(gStand.SeenAddrFmt, 1);
  EXPECT_EQ(Dm->IBqryOssidAcc()->RecordCount(), 2);
  // Changing keeps the defaults.
  gStand.Ok = true;
  gStand.Nmb = QStringLiteral("18");
  gStand.AccDt = QDate(2024, 4, 12);
  gStand.AccFmtOut = 0;
  Trigger("actOssidAccEdt");
  EXPECT_EQ(gStand.AccMode, 1);
  EXPECT_EQ(Dm->IBqryOssidAcc()->FieldValue(QStringLiteral("OSSIDACC_NMB")).toString(), QStringLiteral("18"));
  // The edit moved the account to 12.04.2024, but the default for the next new account stays at
  // 10.04.2024: creating sets the default, changing does not.
  EXPECT_EQ(Frm->NewAccDt, QDate(2024, 4, 10));
  // Deleting asks first.
  Boxes->SetAnswer(false);
  Trigger("actOssidAccDel");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Удалить счет №: 18 от 12.04.2024?"));
  EXPECT_EQ(Dm->IBqryOssidAcc()->RecordCount(), 2);
  Boxes->SetAnswer(true);
  Trigger("actOssidAccDel");
  // The account just created has been deleted, so the cursor is put on the fixture's account
  // explicitly before the second deletion.
  Dm->IBqryOssidAcc()->Locate(QStringLiteral("OSSIDACC_ID"), int(cAccFree));
  Trigger("actOssidAccDel");
  EXPECT_TRUE(Dm->IBqryOssidAcc()->IsEmpty());
  EXPECT_EQ(Dm->dSrcOssidAccFI()->DataSet(), nullptr);  // the last account gone: no invoice items
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNT WHERE OSSIDHDITM_ID = 10 AND CNTRCTTP_ID IS NULL").toInt(), 0);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(ReestrWinTest, GroupsMoveIntoAndOutOfTheAccountAndItsPatientsAreCounted) {
  OpenDetail(cItmOms, QVariant());
  const int groups = Dm->IBqryOssidItm()->RecordCount();
  // More than one group is needed, otherwise moving a single one could not be told from emptying
  // the list.
  ASSERT_GT(groups, 1);
  Pick(Frm->dbgEhOssidItm, 0);
  Boxes->SetAnswer(false);
  Trigger("actIncludeInOssidAcc");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Добавить выделенные элементы к счету: №15 от 05.04.2024 ?"));
  EXPECT_EQ(Dm->IBqryOssidItm()->RecordCount(), groups);
  Boxes->SetAnswer(true);
  // Picked again, so the second attempt does not depend on the grid keeping its selection after
  // the refused one.
  Pick(Frm->dbgEhOssidItm, 0);
  Trigger("actIncludeInOssidAcc");
  EXPECT_LT(Dm->IBqryOssidItm()->RecordCount(), groups);
  // The account's total is recalculated and stored with the move, not merely shown.
  EXPECT_GT(Value("SELECT OSSIDACC_SM FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").toDouble(), 0);
  ASSERT_FALSE(Dm->IBqryOssidItmAcc()->IsEmpty());
  Boxes->Clear();
  Trigger("actOssidAccPrsCnt");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Для счета №: 15 от 05.04.2024 количество пациентов равно: 1"));
  Frm->PageControlOssidItm->setCurrentIndex(0);
  // Pick() adds to the selection, so the loop ends with the account's groups all selected and one
  // command takes them out together.
  for (int r = 0; r < Dm->IBqryOssidItmAcc()->RecordCount(); ++r) Pick(Frm->dbgEhOssidItmAcc, r);
  Trigger("actExcludeFromOssidAcc");
  EXPECT_EQ(Boxes->Last(), QStringLiteral("Исключить выделенные элементы из счета: №15 от 05.04.2024 ?"));
  EXPECT_TRUE(Dm->IBqryOssidItmAcc()->IsEmpty());
  // Back at the starting number, so the rows rejoined their former groups and did not form extra
  // ones.
  EXPECT_EQ(Dm->IBqryOssidItm()->RecordCount(), groups);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(ReestrWinTest, InvoiceItemsAreComposedByTheLibraryAndEditedInTheGrid) {
  OpenDetail(cItmOms, QVariant());
  // Kind 0: the account alone.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACCFTP_ID = 0, OSSIDACC_FMTOUT_ID = 3 WHERE OSSIDACC_ID = 500"});
  Frm->actRefreshDSExecute();
  Trigger("actOssidAccFItmCreate");
  // Kind 0 opens no dialog: the id of the account goes straight to the library, both in the
  // account list and as the single account id, with the account's own output format 3.
  ASSERT_EQ(Ops().size(), 1);
  EXPECT_TRUE(Ops().last().startsWith(QStringLiteral("Ossid.MakeAccountItems lpu=1 hd=")));
  EXPECT_TRUE(Ops().last().contains(QStringLiteral(" acc=500 ")));
  EXPECT_TRUE(Ops().last().endsWith(QStringLiteral(" accid=500 fmt=3")));
  // Kind 1: the ids of the dialog; Cancel runs nothing.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACCFTP_ID = 1 WHERE OSSIDACC_ID = 500"});
  Frm->actRefreshDSExecute();
  ClearCalls();
  // Kind 1 asks for the accounts first; a cancel there must keep the library from running.
  gStand.Ok = false;
  Trigger("actOssidAccFItmCreate");
  EXPECT_TRUE(Ops().isEmpty());
  gStand.Ok = true;
  gStand.PrmAccIds = QStringLiteral("500,501");
  Trigger("actOssidAccFItmCreate");
  EXPECT_EQ(gStand.PrmItem, int(cItmOms));
  ASSERT_EQ(Ops().size(), 1);
  EXPECT_TRUE(Ops().last().contains(QStringLiteral(" acc=500,501 ")));
  // Another kind: nothing, no message.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACCFTP_ID = 2 WHERE OSSIDACC_ID = 500"});
  Frm->actRefreshDSExecute();
  ClearCalls();
  Boxes->Clear();
  Trigger("actOssidAccFItmCreate");
  EXPECT_TRUE(Ops().isEmpty());
  EXPECT_TRUE(Boxes->Texts().isEmpty());

  // The invoice tab takes the account shortcuts away; F9 edits and F2 posts.
  Frm->PageControlOssidItm->setCurrentIndex(2);
  // On this page F9 edits the invoice row in the grid, so the account actions must give their keys
  // up; otherwise the same key would belong to two commands.
  EXPECT_TRUE(Frm->Action("actOssidAccIns")->shortcut().isEmpty());
  EXPECT_TRUE(Frm->Action("actOssidAccEdt")->shortcut().isEmpty());
  EXPECT_TRUE(Frm->Action("actOssidAccDel")->shortcut().isEmpty());
  TDataSet* fi = Dm->IBqryOssidAccFI();
  ASSERT_EQ(Frm->ActiveDataSet(), fi);
  ASSERT_TRUE(fi->Active() && !fi->IsEmpty());
  // The key is sent to the grid itself. It has to put the dataset into edit mode, because SetValue
  // below is not preceded by a call of Edit().
  QTest::keyClick(Frm->dbgEhOssidAccFI, Qt::Key_F9);
  EXPECT_EQ(fi->State(), dsEdit);
  fi->FieldByName(QStringLiteral("OSSIDACCFI_NAME"))->SetValue(QStringLiteral("Прием врача"));
  QTest::keyClick(Frm->dbgEhOssidAccFI, Qt::Key_F2);
  EXPECT_EQ(fi->State(), dsBrowse);
  // Looked up by the new name in the table, which shows that F2 posted the row and did not just
  // leave edit mode.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OSSIDACCOUNTFITM WHERE OSSIDACCFI_NAME = 'Прием врача'").toInt(), 1);
  // Ctrl+Enter is offered on the service code only.
  Frm->dbgEhOssidAccFI->SetSelectedField(QStringLiteral("OSSIDACCFI_NAME"));
  Frm->dbgEhOssidAccFI->setFocus();
  Frm->UpdateActions();
  EXPECT_FALSE(Frm->Action("actLookup")->isEnabled());
  // Back to the groups: the shortcuts return.
  Frm->PageControlOssidItm->setCurrentIndex(1);
  EXPECT_EQ(Frm->Action("actOssidAccIns")->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(Frm->Action("actOssidAccEdt")->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(Frm->Action("actOssidAccDel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// Registered as the program registers them, the dialogs themselves open.
TEST_F(ReestrWinTest, TheWindowOpensTheAccountDialogsOfTheProgram) {
  RegisterRegistryForms();
  QStringList shown;
  const auto reject = [&shown](TFormBase* d) {
    shown << QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + d->windowTitle();
    d->reject();
  };
  // The handler is prepared before the action is triggered, because a modal exec() does not return
  // to the test until somebody closes the dialog.
  OnModal<TfrmOssidHdItmEdt>(reject);
  Trigger("actChangeDtOssidHdItm");
  OnModal<TfrmOssidAccLst>(reject);
  Trigger("actOssidAccLst");
  OpenDetail(cItmOms, QVariant());
  OnModal<TfrmOssidAccEdt>(reject);
  Trigger("actOssidAccIns");
  ASSERT_EQ(shown.size(), 3);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("TfrmOssidHdItmEdt"))) << shown[0].toStdString();
  EXPECT_EQ(shown[1], QStringLiteral("TfrmOssidAccLst Счета за период: 2024.03"));
  EXPECT_TRUE(shown[2].startsWith(QStringLiteral("TfrmOssidAccEdt"))) << shown[2].toStdString();
  // Still the single account of the fixture: rejecting the editor must not leave a new row behind.
  EXPECT_EQ(Dm->IBqryOssidAcc()->RecordCount(), 1);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// The program's date editor shows the item being edited, not an earlier
// one, and OK writes onto that item: two items of different dates, the
// second edited after the first.
TEST_F(ReestrWinTest, TheDateEditorShowsAndWritesTheCurrentItem) {
  RegisterRegistryForms();
  // The two items need different dates, 2 to 29 March here against 1 to 31 March for the other, or
  // a dialog still showing the earlier item would go unnoticed.
  ExecCommitted({"UPDATE OSSIDHDITM SET OSSIDHDITM_DT_BEG = '02.03.2024', OSSIDHDITM_DT_END = '29.03.2024' "
                 "WHERE OSSIDHDITM_ID = 11"});
  Frm->actRefreshDSExecute();
  struct TSeen {
    QString Period, CalcTp;
    QDate Beg, End;
  };
  std::vector<TSeen> seen;
  // Runs the editor once on the given item. An invalid QDate means "leave this field as it is
  // shown", so each call changes one end of the range and the other end must be written back
  // unchanged.
  const auto edit = [&](int item, const QDate& beg, const QDate& end) {
    GoPeriod(cHdMar);
    GoItem(item);
    OnModal<TfrmOssidHdItmEdt>([&seen, beg, end](TfrmOssidHdItmEdt* d) {
      // Taken before the fields are changed, so it holds what the dialog displayed when it opened.
      seen.push_back({d->lblOssidHd->text(), d->lblCalcTp->text(), d->dtEdDtBeg->date(), d->dtEdDtEnd->date()});
      if (beg.isValid()) d->dtEdDtBeg->setDate(beg);
      if (end.isValid()) d->dtEdDtEnd->setDate(end);
      d->RunClick([d] { d->OkClick(); });
    });
    Trigger("actChangeDtOssidHdItm");
  };
  // The contract item opens with 2 and 29 March and gets the end 30. The second call must then
  // show 1 and 31 March, not 2 and 30, and change just the beginning to 4.
  edit(cItmCntrct, QDate(), QDate(2024, 3, 30));
  edit(cItmOms, QDate(2024, 3, 4), QDate());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Period, QStringLiteral("2024.03"));
  EXPECT_EQ(seen[0].CalcTp, QStringLiteral("Услуги по договору"));
  EXPECT_EQ(seen[0].Beg, QDate(2024, 3, 2));
  EXPECT_EQ(seen[0].End, QDate(2024, 3, 29));
  EXPECT_EQ(seen[1].CalcTp, QStringLiteral("1, ОМС"));
  EXPECT_EQ(seen[1].Beg, QDate(2024, 3, 1));
  EXPECT_EQ(seen[1].End, QDate(2024, 3, 31));
  const auto dates = [this](int item) {
    // Both dates are joined into one text, since Value() returns a single value.
    return Value(QStringLiteral("SELECT OSSIDHDITM_DT_BEG || ';' || OSSIDHDITM_DT_END FROM OSSIDHDITM "
                                "WHERE OSSIDHDITM_ID = %1").arg(item)).toString();
  };
  EXPECT_EQ(dates(cItmCntrct), QStringLiteral("2024-03-02;2024-03-30"));
  EXPECT_EQ(dates(cItmOms), QStringLiteral("2024-03-04;2024-03-31"));
  EXPECT_EQ(Dm->IBqryOssidHdItm()->FieldValue(QStringLiteral("OSSIDHDITM_ID")).toInt(), int(cItmOms));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('|').toStdString();
}

TEST_F(ReestrWinTest, TheInvoicePrintsAndTheServiceCodeIsLookedUp) {
  ExecCommitted({"UPDATE USL SET USL_CD_JOIN = 'A01', USL_ACCFI_NAME = 'Прием врача', USL_DT_BEG = '01.01.2000' "
                 "WHERE USL_CD = 1",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (1, 1, 1, '01.01.2000', 90)"});
  // The lookup part of the test needs the global validation module, which SetUp does not create.
  // The guard below frees it and clears the pointer even when an ASSERT leaves the test early.
  gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  const auto freeValidate = qScopeGuard([] {
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
  });
  OpenDetail(cItmOms, QVariant());
  // The templates of the program itself, because here the report is really built; the empty files
  // of UseReports() serve the tests that stop at the library call.
  SetReportDir(QStringLiteral(CORVINA_DIST_REPORT_DIR "/"));
  int shows = 0;
  // Takes the place of the preview, so no window opens and the count shows that the report was
  // built and offered once. The previous handler is put back right after the command.
  TRepShowHandler prev = RepSetShowHandler([&shows](TfrxReport&) { ++shows; });
  Trigger("actOssidAccFPrint");
  RepSetShowHandler(prev);
  SetReportDir(QString());
  EXPECT_EQ(shows, 1);
  // Ctrl+Enter in the invoice grid on "Код услуги" offers the services.
  Frm->PageControlOssidItm->setCurrentIndex(2);
  Frm->activateWindow();
  // Keyboard focus is given to an active window, so the test waits for activation before it sets
  // the focus to the grid.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frm));
  Frm->dbgEhOssidAccFI->setFocus();
  Frm->dbgEhOssidAccFI->SetSelectedField(QStringLiteral("USL_CD_JOIN"));
  // The lookup depends on the current column, so its state has to be worked out again after the
  // column has been selected.
  Frm->UpdateActions();
  ASSERT_TRUE(Frm->Action("actLookup")->isEnabled());
  QString caption;
  QStringList offered;
  OnModal<TfrmLookupEh>([&caption, &offered](TfrmLookupEh* d) {
    caption = d->windowTitle();
    TDataSet* ds = d->LookupDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->Field(0)->AsString();
    // The dialog is closed on either branch; if neither button were pressed, exec() would wait on
    // and the test would hang.
    if (ds->Locate(ds->Field(0)->FieldName(), QStringLiteral("A01"))) d->btnOk->click();
    else d->reject();
  });
  QTest::keyClick(Frm->dbgEhOssidAccFI, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(caption, QStringLiteral("Услуга"));
  EXPECT_TRUE(offered.contains(QStringLiteral("A01"))) << offered.join('|').toStdString();
  TDataSet* fi = Dm->IBqryOssidAccFI();
  // The chosen code is in the row but not posted yet: the row stays in edit mode for the user to
  // confirm.
  EXPECT_EQ(fi->State(), dsEdit);
  EXPECT_EQ(fi->FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString(), QStringLiteral("A01"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(ReestrWinTest, RequisitesAreCopiedFromOneAccountIntoAnother) {
  // A second account of the same item, filled with a customer name and notes, so the pasted values
  // can be told from those account 500 started with.
  ExecCommitted({"INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, OSSIDACC_NMB, OSSIDACC_DT, RGN_CD, "
                 "OSSIDACC_FMTINP_ID, OSSIDACC_FMTOUT_ID, OSSIDACC_CUST_NAME, OSSIDACC_NOTES) VALUES (502, 10, 0, '19', "
                 "'07.04.2024', '72', 0, 0, 'ТФОМС', 'Примечание')"});
  OpenDetail(cItmOms, QVariant());
  TDataSet* acc = Dm->IBqryOssidAcc();
  ASSERT_TRUE(acc->Locate(QStringLiteral("OSSIDACC_ID"), 502));
  Trigger("actCopyRecvizIntoBuff");
  // The buffer must survive the move to another account; it is emptied by pasting and on entering
  // the detail tab.
  ASSERT_TRUE(acc->Locate(QStringLiteral("OSSIDACC_ID"), int(cAccFree)));
  Trigger("actPasteRecvizFromBuff");
  EXPECT_EQ(Value("SELECT OSSIDACC_CUST_NAME FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").toString(), QStringLiteral("ТФОМС"));
  EXPECT_EQ(Value("SELECT OSSIDACC_NOTES FROM OSSIDACCOUNT WHERE OSSIDACC_ID = 500").toString(), QStringLiteral("Примечание"));
  EXPECT_EQ(acc->FieldValue(QStringLiteral("OSSIDACC_ID")).toInt(), int(cAccFree));  // back on the account
  EXPECT_FALSE(Frm->Action("actPasteRecvizFromBuff")->isEnabled());  // the buffer is empty again
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// The file, print and report commands of the accounts and the sums: what each hands the library.
TEST_F(ReestrWinTest, OutputCommandsHandTheAccountTheItemAndThePrivateFolderToTheLibrary) {
  // The launcher looks for the template file before it runs a report operation, so the six names
  // have to exist.
  UseReports({"ReestrR3SmExt.fr3", "ReestrR3Sm2Ext.fr3", "ReestrR4SmExt.fr3", "OssidAccUslExt.fr3",
              "OssidFactExecPlan.fr3", "OssidFactExecPlanLst.fr3"});
  gPrivDir = Dir.path();
  gPrivVar->NullRowHeight = QStringLiteral("2.5");
  // The second statement puts rows into account 500. Without them its file and print commands
  // would be disabled and Trigger() would fail.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'HM720001' WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  OpenDetail(cItmOms, QVariant());
  // The spaces on both sides make it a whole field of the logged line, so a longer path that
  // begins the same does not match.
  const QString dir = QStringLiteral(" dir=%1 ").arg(Dir.path());
  struct TCase {
    const char* Action;
    const char* Slot;
    std::vector<QString> Has;  // parts of the logged line
  };
  // Account commands must pass the account id, the files also the private folder, the register
  // print the row height. The commands of the sums pass the item and its account kind instead.
  const std::vector<TCase> cases = {
      {"actOssidAccToDBF_TFOMS", "MakeDBF", {" acc=500 ", dir}},
      {"actOssidAccToDBF_MIAC", "MakeDBFExt", {" acc=500 ", dir}},
      {"actOssidAccToXML_TFOMS", "MakeXML", {" acc=500 ", dir}},
      {"actOssidAccToExcelContur", "MakeXLS", {" acc=500 ", dir}},
      {"actOssidAccToExcelRESO", "MakeXLSExt", {" acc=500 ", dir}},
      {"actOssidAccOssidPrint", "PrintAccountRegister", {" acc=500 ", " rowh=2.5 "}},
      {"actOssidAccUslPrint", "PrintRegistryGrouped", {" acc=500 "}},
      {"actPrintOssidItmInsCompOssidTp", "PrintRegistryByInsKind", {" itm=10 acctp=0 ", "ReestrR3SmExt.fr3"}},
      {"actPrintOssidItmOssidTp", "PrintRegistryByKind", {" itm=10 acctp=0 "}},
      {"actPrintOssidHItmUsl", "PrintRegistryByUsl", {" itm=10 acctp=0 "}},
      {"actPrintOssidItmFactExecPlan", "PrintRegistryByInsurer", {" itm=10 acctp=0 "}},
      {"actPrintOssidItmFactExecPlanLst", "PrintRegistryByVisit", {" itm=10 acctp=0 "}},
  };
  for (const TCase& c : cases) {
    // Emptied before each command, so that an id or a folder left by the previous one cannot
    // satisfy the check.
    gReestrPrm = TReestrPrm();
    ClearCalls();
    Answers(QStringLiteral("1,1"));  // the library's dialog, then the operation
    Errors.clear();
    Boxes->Clear();
    Trigger(c.Action);
    ASSERT_EQ(Ops().size(), 1) << c.Action << ": " << Calls().join(" | ").toStdString() << Errors.join(" | ").toStdString();
    const QString op = Ops().first();
    EXPECT_TRUE(op.startsWith(QStringLiteral("Ossid.%1 ").arg(QLatin1String(c.Slot)))) << op.toStdString();
    for (const QString& part : c.Has) EXPECT_TRUE(op.contains(part)) << c.Action << ": " << op.toStdString();
    EXPECT_TRUE(Calls().contains(QStringLiteral("Ossid.SetHelpContext 0"))) << c.Action;
    EXPECT_TRUE(Errors.isEmpty()) << c.Action;
    EXPECT_TRUE(Boxes->Texts().isEmpty()) << c.Action;  // the library reports its own files
  }
  // A command that sets a wait cursor has to remove it again; a cursor left over would stay for
  // the whole application.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The files and prints of an account need rows in it; the other account
// commands need the account alone.
TEST_F(ReestrWinTest, AccountFilesAndPrintsNeedTheAccountsGroups) {
  const char* const withRows[] = {"actOssidAccOssidPrint", "actOssidAccUslPrint", "actOssidAccToDBF_TFOMS",
                                  "actOssidAccToDBF_MIAC", "actOssidAccToXML_TFOMS", "actOssidAccToExcelContur",
                                  "actOssidAccToExcelRESO"};
  OpenDetail(cItmOms, QVariant());
  ASSERT_FALSE(Dm->IBqryOssidAcc()->IsEmpty());
  // A precondition of the test: account 500 exists but has no groups, which separates "needs an
  // account" from "needs rows in it".
  ASSERT_TRUE(Dm->IBqryOssidItmAcc()->IsEmpty());
  std::set<QString> on = Enabled();
  for (const char* a : withRows) EXPECT_EQ(on.count(QLatin1String(a)), 0u) << a;
  for (const char* a : {"actOssidAccEdt", "actOssidAccPrint", "actOssidAccFile", "actOssidAccFItmCreate"})
    EXPECT_EQ(on.count(QLatin1String(a)), 1u) << a;
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  // Going back to the first tab closes the detail lists, so opening the detail again reads the
  // rows just put into the account.
  Frm->PageControl->setCurrentIndex(0);
  OpenDetail(cItmOms, QVariant());
  ASSERT_FALSE(Dm->IBqryOssidItmAcc()->IsEmpty());
  on = Enabled();
  for (const char* a : withRows) EXPECT_EQ(on.count(QLatin1String(a)), 1u) << a;
}

// "Обновить" on the detail tab reads the accounts again with the groups of
// the current account: the groups another user put into it show, and the
// account's files and prints stay enabled.
TEST_F(ReestrWinTest, RefreshOnTheDetailTabKeepsTheAccountsGroups) {
  OpenDetail(cItmOms, QVariant());
  ASSERT_TRUE(Dm->IBqryOssidItmAcc()->IsEmpty());
  // Changed past the window, as another user would do it: the detail lists that are open do not
  // know of it until the refresh.
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  Trigger("actRefreshDS");
  EXPECT_EQ(Dm->IBqryOssidAcc()->FieldValue(QStringLiteral("OSSIDACC_ID")).toInt(), 500);
  // The list of groups depends on the account list. Reading the accounts again must reopen it for
  // the current account, not leave it closed.
  ASSERT_TRUE(Dm->IBqryOssidItmAcc()->Active());
  EXPECT_FALSE(Dm->IBqryOssidItmAcc()->IsEmpty());
  const std::set<QString> on = Enabled();
  for (const char* a : {"actOssidAccToDBF_MIAC", "actOssidAccToXML_TFOMS", "actOssidAccOssidPrint"})
    EXPECT_EQ(on.count(QLatin1String(a)), 1u) << a;
}

// One menu bar as the window lists it.
TEST_F(ReestrWinTest, OneMenuBarWithFileReportAndHelp) {
  const QList<QMenuBar*> bars = Frm->findChildren<QMenuBar*>();
  ASSERT_EQ(bars.size(), 1);
  QStringList titles;
  for (QAction* a : bars.first()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"Файл", "Отчет", "Помощь"}));
  QStringList file;
  for (QAction* a : bars.first()->actions().first()->menu()->actions())
    if (!a->isSeparator()) file << a->text();
  EXPECT_EQ(file, (QStringList{"Обновить НД", "Рассчитать", "Создать файл DBF за период", "Создать файл XML за период",
                               "Количество записей", "Выход"}));
}

TEST_F(ReestrWinTest, AccountFilesNeedTheFileNameAndAnXmlOfAnotherKindAsks) {
  gPrivDir = Dir.path();
  // Three spaces instead of an empty text: the file name has to be trimmed before it is judged to
  // be missing.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = '   ' WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  OpenDetail(cItmOms, QVariant());
  for (const char* a : {"actOssidAccToDBF_TFOMS", "actOssidAccToDBF_MIAC", "actOssidAccToXML_TFOMS",
                        "actOssidAccToExcelContur", "actOssidAccToExcelRESO"}) {
    Errors.clear();
    ClearCalls();
    Trigger(a);
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Не указано имя файла")}) << a;
    EXPECT_TRUE(Ops().isEmpty()) << a;
    // Checked after a refusal as well, since an exception on the way must not leave the wait
    // cursor behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << a;
  }

  // The rows of account kind 2: the XML file only after OK.
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'HM720001' WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACCTP_ID = 2 WHERE OSSIDHDITM_ID = 10"});
  Frm->PageControl->setCurrentIndex(0);
  // The account kind sits in the sums row, which is read on the first tab. So the test leaves the
  // detail, refreshes and opens it again before it relies on kind 2.
  Frm->actRefreshDSExecute();
  OpenDetail(cItmOms, QVariant());
  ASSERT_EQ(Dm->IBqryTpPaySm()->FieldValue(QStringLiteral("OSSIDACCTP_ID")).toInt(), 2);
  const QString question = QStringLiteral("Недопустимый вид счёта для ОМС. Выполнить подготовку файла?");
  // Refused first, then accepted: the same single question in both runs, with no operation after
  // the first and one after the second.
  for (const bool ok : {false, true}) {
    Boxes->Clear();
    Boxes->SetAnswer(ok);
    ClearCalls();
    Answers(QStringLiteral("1,1"));
    Trigger("actOssidAccToXML_TFOMS");
    EXPECT_EQ(Boxes->Texts(), QStringList{question});
    EXPECT_EQ(Ops().size(), ok ? 1 : 0);
  }
  // The other files do not ask.
  Boxes->Clear();
  ClearCalls();
  Answers(QStringLiteral("1,1"));
  Trigger("actOssidAccToDBF_TFOMS");
  EXPECT_TRUE(Boxes->Texts().isEmpty());
  EXPECT_EQ(Ops().size(), 1);
}

TEST_F(ReestrWinTest, SocialStatusRequestIsReportedOnlyWhenWritten) {
  gPrivDir = Dir.path();
  gPrivVar->DtWork = QDate(2024, 4, 10);
  GoPeriod(cHdMar);
  for (const char* answer : {"1", "0"}) {
    Boxes->Clear();
    ClearCalls();
    Answers(QLatin1String(answer));
    // A leftover result text must be cleared before the library runs, which is seen in the empty "
    // out= " field of the logged call.
    gReestrPrm.OutFileName.Set(QStringLiteral("stale"));
    Trigger("actPrsIdentSocSt");
    ASSERT_EQ(Ops().size(), 1);
    const QString op = Ops().first();
    EXPECT_TRUE(op.startsWith(QStringLiteral("Ossid.ExportRegistryFile lpu="))) << op.toStdString();
    EXPECT_TRUE(op.contains(QStringLiteral(" hd=202403 "))) << op.toStdString();
    EXPECT_TRUE(op.contains(QStringLiteral(" out= "))) << op.toStdString();
    // The date travels as a count of days from 30.12.1899: 10.04.2024 is day 45392.
    EXPECT_TRUE(op.contains(QStringLiteral(" dir=%1 file=PrsIdentSocSt dt=%2 ")
                                .arg(Dir.path())
                                .arg(QDate(1899, 12, 30).daysTo(QDate(2024, 4, 10)))))
        << op.toStdString();
    // The success message depends on the library's answer. After "0" the call has been made, but
    // nothing may be announced.
    const QStringList want = *answer == '1'
                                 ? QStringList{QStringLiteral("Файл: %1/PrsIdentSocSt успешно сформирован!").arg(Dir.path())}
                                 : QStringList();
    EXPECT_EQ(Boxes->Texts(), want) << answer;
  }
}

TEST_F(ReestrWinTest, RowSpacingIsStoredOnLeavingTheEditAndANonNumberKeepsTheFocus) {
  // Storing happens when the edit loses the focus, and focus moves properly just in an active
  // window.
  Frm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frm));
  OpenDetail(cItmOms, QVariant());
  struct TCase {
    const char* Text;
    const char* Stored;  // null: refused
  };
  gPrivVar->NullRowHeight = QStringLiteral("0");
  // "3.5" is stored as it is, "abc" is refused with the stored "3.5" kept, and " 4 " is stored
  // trimmed as "4".
  for (const TCase& c : {TCase{"3.5", "3.5"}, TCase{"abc", nullptr}, TCase{" 4 ", "4"}}) {
    Errors.clear();
    const QString before = gPrivVar->NullRowHeight;
    Frm->edNullRowHeight->setFocus();
    Frm->edNullRowHeight->setText(QLatin1String(c.Text));
    // Moving on to the account grid is what triggers the check of the text. The events are then
    // processed so that a focus sent back to the edit has arrived before it is tested.
    Frm->dbgEhOssidAcc->setFocus();
    QApplication::processEvents();
    if (c.Stored) {
      EXPECT_EQ(gPrivVar->NullRowHeight, QLatin1String(c.Stored)) << c.Text;
      EXPECT_TRUE(Errors.isEmpty()) << c.Text;
    } else {
      EXPECT_EQ(gPrivVar->NullRowHeight, before);
      // Exactly one message: returning the focus to the edit must not run the check a second time.
      EXPECT_EQ(Errors.size(), 1);
      EXPECT_TRUE(Frm->edNullRowHeight->hasFocus());
    }
  }
}

// 700 accounts of six-digit ids (4,899 characters) do not fit the block's
// list of 4,096: the period command says so and runs nothing, the block's
// list as it was (a cut list would end inside an id, another account).
TEST_F(ReestrWinTest, PeriodCommandRefusesMoreAccountsThanTheBlockHolds) {
  gPrivDir = Dir.path();
  QStringList ids;
  // Ids 100000 to 100699. With commas, n of them take 7n - 1 characters: 585 give 4094 and fit,
  // 586 give 4101 and do not, hence the 585 in the message.
  for (int i = 0; i < 700; ++i) ids << QString::number(100000 + i);
  gKv.AccIds = ids.join(QLatin1Char(','));
  // A marker value: still finding "7" at the end shows that the list was left alone and neither
  // cut nor cleared.
  gReestrPrm.AccIdSet.Set(QStringLiteral("7"));
  ClearCalls();
  Answers(QStringLiteral("1,1"));
  Boxes->Clear();
  Trigger("actOssidPrintKv");
  EXPECT_EQ(gKv.Shown, 1);
  EXPECT_EQ(Boxes->Texts(), QStringList{"Выбрано слишком много значений: Счета — 700; помещается не более 585"});
  EXPECT_TRUE(Ops().isEmpty()) << Calls().join(" | ").toStdString();
  EXPECT_EQ(gReestrPrm.AccIdSet.Get(), QStringLiteral("7"));
}

// The period commands open the dialog with the last answers, keep the new ones and run the library on its accounts.
TEST_F(ReestrWinTest, PeriodCommandsKeepTheDialogAnswersAndRunOnTheChosenAccounts) {
  gPrivDir = Dir.path();
  gPrivVar->NullRowHeight = QStringLiteral("1.5");
  struct TCase {
    const char* Action;
    const char* Slot;
    bool Print;
  };
  const TCase cases[] = {{"actOssidPrintKv", "PrintAccountRegister", true},
                         {"actOssidDBFKv", "MakeDBF", false},
                         {"actOssidXMLKv", "MakeXML", false}};
  for (const TCase& c : cases) {
    // Both blocks are reset for each command, with the column band off. A true found later must
    // then come from the dialog's answer.
    gReportPrm = TReportPrm();
    gReportPrm.RgnCd.Set(QStringLiteral("72"));
    gReportPrm.OssidHdIdBeg = 202210;
    gReportPrm.OssidHdIdEnd = 202212;
    gReportPrm.IsShowColBand = false;
    gReestrPrm = TReestrPrm();
    gReestrPrm.IsShowColBand = false;
    gKv = TStandKv();
    // Cancel: nothing runs, nothing is kept.
    gKv.Ok = false;
    ClearCalls();
    Trigger(c.Action);
    EXPECT_EQ(gKv.Shown, 1);
    EXPECT_TRUE(Ops().isEmpty()) << c.Action;
    EXPECT_EQ(gReportPrm.OssidHdIdBeg, 202210);
    EXPECT_EQ(gKv.SeenRgn, QStringLiteral("72"));
    // The period 202210 is shown to the dialog as 2022.10. Such decimals have no exact binary
    // form, so they are compared with a tolerance.
    EXPECT_DOUBLE_EQ(gKv.SeenBeg, 2022.10);
    EXPECT_DOUBLE_EQ(gKv.SeenEnd, 2022.12);
    // The file commands have no use for the column band and must not pass it at all, which leaves
    // the -1.
    EXPECT_EQ(gKv.SeenBand, c.Print ? 0 : -1) << c.Action;

    gKv.Ok = true;
    ClearCalls();
    Answers(QStringLiteral("1,1"));
    Trigger(c.Action);
    EXPECT_EQ(gReportPrm.RgnCd.Get(), QStringLiteral("72"));  // cut to two characters
    // The answers 2023.01 and 2023.03 are turned back into period ids, 202301 and 202303, and kept
    // for the next opening.
    EXPECT_EQ(gReportPrm.OssidHdIdBeg, 202301);
    EXPECT_EQ(gReportPrm.OssidHdIdEnd, 202303);
    // The dialog answers true in each run, but just the print command may take the band over.
    EXPECT_EQ(gReportPrm.IsShowColBand, c.Print) << c.Action;
    ASSERT_EQ(Ops().size(), 1) << c.Action << ": " << Calls().join(" | ").toStdString();
    const QString op = Ops().first();
    EXPECT_TRUE(op.startsWith(QStringLiteral("Ossid.%1 ").arg(QLatin1String(c.Slot)))) << op.toStdString();
    EXPECT_TRUE(op.contains(QStringLiteral(" acc=500,501 "))) << op.toStdString();
    // Printing passes no folder; the two files go to the private folder. Row height and band are
    // the reverse: given for printing, 0 for the files.
    const QString dir = c.Print ? QStringLiteral(" dir= ") : QStringLiteral(" dir=%1 ").arg(Dir.path());
    const QString print = c.Print ? QStringLiteral(" rowh=1.5 band=1") : QStringLiteral(" rowh=0 band=0");
    EXPECT_TRUE(op.contains(dir) && op.endsWith(print)) << op.toStdString();
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The standard reports of the sums and of the menu "Отчет": the region reports need the main region.
TEST_F(ReestrWinTest, RegistryReportsRunTheStandardReportsWithTheirParameters) {
  UseReports({"ReestrR11.fr3", "ReestrR12.fr3", "OssidMedHlpTpUsl.fr3", "OssidPrsDspLst.fr3", "OssidPrsLst.fr3",
              "OssidUslLst.fr3", "OssidPrfLst.fr3"});
  GoPeriod(cHdMar);
  GoItem(cItmOms);
  // Matches the start of the logged report call. With an empty argument it matches a run of
  // whichever report, which is how the refusals below prove that none was started.
  const auto ran = [this](const QString& op) {
    for (const QString& c : Calls())
      if (c.startsWith(QStringLiteral("Vantrel.RunReport") + op)) return true;
    return false;
  };
  const char* const regional[] = {"actPrintUslComprReg", "actPrintUslComprRegInsComp", "actRepUslComprRegExt",
                                  "actRepUslComprRegInsCompExt"};
  // Without a main region the four regional reports must stop at the message, before the report
  // library is asked to run anything.
  gGlbVar->RgnCdMain.clear();
  for (const char* a : regional) {
    Boxes->Clear();
    ClearCalls();
    Trigger(a);
    EXPECT_EQ(Boxes->Texts(),
              QStringList{QStringLiteral("Не указано значение \"Код основного региона\" (см. Сервис->Константы...)")})
        << a;
    EXPECT_FALSE(ran(QString())) << a;
  }
  gGlbVar->RgnCdMain = QStringLiteral("72");
  // The reports of a sums row take their parameters from it: its period as both ends of the range,
  // its payment kind and its account kind.
  const auto item = [] {
    EXPECT_EQ(gReportPrm.OssidHdIdBeg, 202403);
    EXPECT_EQ(gReportPrm.OssidHdIdEnd, 202403);
    EXPECT_EQ(gReportPrm.TppId, 1);
    EXPECT_EQ(gReportPrm.OssidAccTpIdSet.Get(), QStringLiteral("0"));
  };
  // The regional reports of the menu have no row to go by; they are set to cover the departments
  // by the id list "-1" with the check mark on.
  const auto allPodr = [] {
    EXPECT_TRUE(gReportPrm.IsPrmPodrChecked);
    EXPECT_EQ(gReportPrm.PodrIdSet.Get(), QStringLiteral("-1"));
  };
  const auto untouched = [] { EXPECT_FALSE(gReportPrm.IsPrmPodrChecked); };
  struct TCase {
    const char* Action;
    const char* Op;  // the library's report operation
    std::function<void()> Check;
  };
  const TCase cases[] = {
      {"actPrintUslComprReg", "043", item},       {"actPrintUslComprRegInsComp", "044", item},
      {"actRepUslComprRegExt", "043", allPodr},   {"actRepUslComprRegInsCompExt", "044", allPodr},
      {"actRepOssidMedHlp", "045", untouched},    {"actRepOssidPrsDspLst", "046", untouched},
      {"actRepOssidPrsLst", "047", untouched},    {"actRepOssidUslLst", "041", untouched},
      {"actRepOssidUslLstApp", "042", untouched}, {"actRepOssidUslPrf", "040", untouched},
  };
  for (const TCase& c : cases) {
    // The checks sit in shared lambdas, so their failures alone would not say which command was
    // running.
    SCOPED_TRACE(c.Action);
    gReportPrm = TReportPrm();
    Boxes->Clear();
    ClearCalls();
    Answers(QStringLiteral("1,1"));
    Trigger(c.Action);
    EXPECT_TRUE(ran(QLatin1String(c.Op))) << Calls().join(" | ").toStdString() << Boxes->Texts().join(" | ").toStdString();
    EXPECT_TRUE(Calls().contains(QStringLiteral("Vantrel.SetHelpContext 0")));
    c.Check();
  }
  // While a report is being built: the box, no report, the block as the running report has it.
  TReportBuildGuard building;
  // One command of each kind that fills the report block. Both must refuse before writing to it,
  // because the running report still reads from it.
  for (const char* a : {"actPrintUslComprReg", "actRepUslComprRegExt"}) {
    SCOPED_TRACE(a);
    gReportPrm = TReportPrm();
    Boxes->Clear();
    ClearCalls();
    Trigger(a);
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Отчет уже формируется. Дождитесь окончания его формирования!")});
    EXPECT_FALSE(ran(QString()));
    EXPECT_EQ(gReportPrm.OssidHdIdBeg, TReportPrm().OssidHdIdBeg);
    EXPECT_FALSE(gReportPrm.IsPrmPodrChecked);
  }
}

// The identification query with the program's dialog: the proposed name, the
// regions of the period's rows of the two payment kinds, the ticks, the
// refusals that keep the dialog open, and the message only of a done run.
TEST_F(ReestrWinTest, IdentificationQueryProposesNameAndRegionsAndReportsOnlyADoneRun) {
  gPrivDir = Dir.path();
  // The dialog collects regions for two payment kinds, so the second constant is needed next to
  // the one from SetUp.
  gGlbVar->TppCdBudget = 5;
  // Three regions are prepared and one may be offered: 72 comes from rows of item 10, 66 from rows
  // without a payment kind, 45 from another institution's item in the same period.
  ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('66', 'Свердловская', 'обл')",
                 "UPDATE INSCOMP SET RGN_CD = '72' WHERE INSC_CD = 7",
                 "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '66001', 'СМО Урал', '66')",
                 "INSERT INTO PERSINS (PRSINS_ID, INSC_CD, PRS_CD) VALUES (1, 7, 300)",
                 "INSERT INTO PERSINS (PRSINS_ID, INSC_CD, PRS_CD) VALUES (2, 8, 300)",
                 "UPDATE REESTR SET PRSINS_ID = 1 WHERE OSSIDHDITM_ID = 10 AND INSC_CD = 7",
                 // A region only of rows without payment kind.
                 "UPDATE REESTR SET PRSINS_ID = 2 WHERE OSSIDHDITM_ID = 11",
                 // A region only of another institution's item of the same period.
                 "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('45', 'Курганская', 'обл')",
                 "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'СМО Курган', '45')",
                 "INSERT INTO PERSINS (PRSINS_ID, INSC_CD, PRS_CD) VALUES (3, 9, 300)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                 "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (20, 202403, 2, 1, '01.03.2024', '31.03.2024', 0)",
                 "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, TPP_CD, PRS_CD, PRSINS_ID, PRSSL_CLOSED) "
                 "VALUES (202403, 20, 1, 300, 3, 1)"});
  GoPeriod(cHdMar);
  struct TSeen {
    QString Name, Head;
    QStringList Entries;
    int Checked = -1;
    bool FocusOnName = false;
  } seen;
  // Runs the command with the dialog driven by act (its refusals recorded), then the op 4 calls.
  const auto run = [&](const QString& answer, std::function<void(TfrmPrmPrsIdent*)> act) {
    Errors.clear();
    Boxes->Clear();
    ClearCalls();
    Answers(answer);
    gReestrPrm.OutFileName.Set(QStringLiteral("stale"));
    OnModal<TfrmPrmPrsIdent>([&, act](TfrmPrmPrsIdent* f) {
      seen.Name = f->edFileName->text();
      seen.Head = f->frameChLstBox->lblHead->text();
      seen.Entries.clear();
      for (int i = 0; i < f->frameChLstBox->chLstBox->Count(); ++i) seen.Entries << f->frameChLstBox->chLstBox->ItemText(i);
      seen.Checked = f->frameChLstBox->CheckedCount();
      // The second comparison asks the dialog itself, because the application has no focus widget
      // while its window is not active.
      seen.FocusOnName = QApplication::focusWidget() == f->edFileName || f->focusWidget() == f->edFileName;
      act(f);
    });
    Trigger("actPrsIdentToXML");
    return Ops();
  };
  const auto ok = [](TfrmPrmPrsIdent* f) { f->btnOk->click(); };
  const QString dir = QStringLiteral(" dir=%1 ").arg(Dir.path());

  // Every region ticked: "-1"; the message of the library.
  QStringList ops = run(QStringLiteral("1;out=2 files SM720001T72_2403N.XML"), ok);
  EXPECT_EQ(seen.Name, QStringLiteral("SM720001T72_2403N"));
  EXPECT_EQ(seen.Head, QStringLiteral("Регион:"));
  EXPECT_EQ(seen.Entries, QStringList({"Без полиса", "72, Тюменская обл"}));
  EXPECT_EQ(seen.Checked, 2);
  EXPECT_TRUE(seen.FocusOnName);
  ASSERT_EQ(ops.size(), 1) << Errors.join(" | ").toStdString();
  EXPECT_TRUE(ops[0].startsWith(QStringLiteral("Ossid.MakeXMLParts "))) << ops[0].toStdString();
  // With both entries ticked the list is sent as "-1" rather than spelled out.
  for (const QString& part : {QStringLiteral(" hd=202403 "), QStringLiteral(" out= "), dir,
                              QStringLiteral(" file=SM720001T72_2403N "), QStringLiteral(" rgn=-1")})
    EXPECT_TRUE(ops[0].contains(part)) << part.toStdString() << " in " << ops[0].toStdString();
  EXPECT_TRUE(Calls().contains(QStringLiteral("Ossid.SetHelpContext 0")));
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("2 files SM720001T72_2403N.XML")});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The patients without policy only, under another name; a failed or silent run shows nothing.
  for (const char* answer : {"0", "1"}) {
    ops = run(QLatin1String(answer), [](TfrmPrmPrsIdent* f) {
      // Entry 1 is the region; what stays ticked is entry 0, the patients without a policy, which
      // is sent as NULL. The file name is typed with blanks around it and must arrive trimmed.
      f->frameChLstBox->chLstBox->SetChecked(1, false);
      f->edFileName->setText(QStringLiteral(" SMQUERY "));
      f->btnOk->click();
    });
    ASSERT_EQ(ops.size(), 1) << answer;
    EXPECT_TRUE(ops[0].contains(QStringLiteral(" file=SMQUERY "))) << ops[0].toStdString();
    EXPECT_TRUE(ops[0].endsWith(QStringLiteral(" rgn=NULL"))) << ops[0].toStdString();
    EXPECT_TRUE(Boxes->Texts().isEmpty()) << answer;
  }
  // Even the runs that showed nothing have cleared the stale text.
  EXPECT_EQ(gReestrPrm.OutFileName.Get(), QString());

  // Refusals keep the dialog open; Cancel runs nothing.
  struct TRefusal {
    const char* Name;
    bool Untick;
    QString Error;
  };
  // Nothing ticked, a blank name, and names with a path in them: a step up, a backslash, an
  // absolute path. The name has to stay a plain file name inside the private folder.
  const TRefusal refusals[] = {
      {"SM1", true, QStringLiteral("Не выбрано значение: 'Регион'!")},
      {"  ", false, QStringLiteral("Не указано имя файла")},
      {"../SM1", false, QStringLiteral("Недопустимое имя файла: ../SM1")},
      {"sub\\SM1", false, QStringLiteral("Недопустимое имя файла: sub\\SM1")},
      {"/tmp/SM1", false, QStringLiteral("Недопустимое имя файла: /tmp/SM1")},
  };
  for (const TRefusal& r : refusals) {
    SCOPED_TRACE(r.Name);
    bool stayed = false;
    ops = run(QStringLiteral("1"), [&](TfrmPrmPrsIdent* f) {
      f->edFileName->setText(QLatin1String(r.Name));
      if (r.Untick) f->frameChLstBox->spBtnUnCheckAllClick();
      f->btnOk->click();
      // Read between the two clicks: after the refused OK and before Cancel, which is still needed
      // to end the modal loop.
      stayed = f->isVisible();
      f->btnCancel->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Errors, QStringList{r.Error});
    EXPECT_TRUE(ops.isEmpty());
  }

  // The main region of the constants names the file.
  gGlbVar->RgnCdMain = QStringLiteral("66");
  ops = run(QStringLiteral("1"), [](TfrmPrmPrsIdent* f) {
    SaveScreenshot(*f, QStringLiteral("PrmPrsIdent"));
    f->btnCancel->click();
  });
  // The name is built from the institution code, the main region and the period without its
  // century: 720001, 66 and 2403. Earlier, with no main region set, the same place held 72.
  EXPECT_EQ(seen.Name, QStringLiteral("SM720001T66_2403N"));
  EXPECT_TRUE(ops.isEmpty());
}

// The file menu of an account names the formats by their recipients and runs the same commands.
TEST_F(ReestrWinTest, TheFileMenuNamesTheFormatsAndRunsTheAccountFiles) {
  gPrivDir = Dir.path();
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'HM720001' WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  OpenDetail(cItmOms, QVariant());
  QStringList captions;
  for (QAction* a : Frm->popMnOssidAccFile->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"Формат DBF ТФОМС", "Формат DBF МИАЦ", "Формат XML ТФОМС",
                                   "Формат Excel \"Контур-Экстерн\"", "Формат Excel \"РЕСО-Гарантия\""}));
  QStringList popup;
  for (QAction* a : Frm->popMnOssidAccAdd->actions())
    if (!a->isSeparator()) popup << a->text();
  EXPECT_TRUE(popup.contains(QStringLiteral("Создать файл DBF 3.2.1")));
  // The operations behind the first three entries, in menu order; the index links the two lists,
  // so reordering the menu means reordering this array.
  const char* const libOps[] = {"MakeDBF", "MakeDBFExt", "MakeXML"};
  for (int i = 0; i < 3; ++i) {
    ClearCalls();
    Answers(QStringLiteral("1,1"));
    // The menu entries are triggered directly here and not through Trigger(), so the state has to
    // be refreshed by hand.
    Frm->UpdateActions();
    QAction* item = Frm->popMnOssidAccFile->actions().at(i);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(Ops().size(), 1) << captions[i].toStdString();
    EXPECT_TRUE(Ops().first().startsWith(QStringLiteral("Ossid.%1 ").arg(QLatin1String(libOps[i]))));
  }
  // No account: the items follow their actions.
  Frm->PageControl->setCurrentIndex(0);
  // This detail has no account, and the entries of the file menu must be disabled along with the
  // actions they stand for.
  OpenDetail(cItmCntrct, 1);
  ASSERT_TRUE(Dm->IBqryOssidAcc()->IsEmpty());
  Frm->UpdateActions();
  for (QAction* a : Frm->popMnOssidAccFile->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

// "Помощь" asks the application for the help of the window's context.
TEST_F(ReestrWinTest, HelpOpensTheTopicOfTheWindowsHelpContext) {
  QList<qintptr> asked;
  // Catches the request before a help viewer opens: callHelp is set to false and the request is
  // reported as handled.
  const TAppHelpHandler prev = SetAppHelpHandler([&asked](unsigned command, qintptr data, bool& callHelp) {
    EXPECT_EQ(command, HH_HELP_CONTEXT);
    asked << data;
    callHelp = false;
    return true;
  });
  // The handler refers to a local list, so the previous one must be back before the test ends,
  // also when an ASSERT leaves it early.
  const auto restore = qScopeGuard([&prev] { SetAppHelpHandler(prev); });
  QAction* help = nullptr;
  for (QAction* a : Frm->findChild<QMenuBar*>()->actions())
    if (a->text() == QStringLiteral("Помощь")) help = a;
  ASSERT_NE(help, nullptr);
  help->trigger();
  // One request with 520, the help context the window reports for itself.
  EXPECT_EQ(asked, QList<qintptr>{520});
}

// The window guard's row of the registry window: with the program's own
// dialogs, a window whose item, account-list and account editors were
// cancelled on another item gives what a fresh one gives.
class FreshVersusUsedReestr : public ReestrWinTest {};

// Compares a window whose editors were opened and cancelled on one item with a fresh window on
// another. It first restores the program's own dialogs and removes the window SetUp opened, then
// describes to CompareRows how to reach an item, which actions to run and which lists to compare.
// What the editors leave behind, such as a changed row or a moved cursor, would show up as a
// difference.
TEST_F(FreshVersusUsedReestr, EditorsLeaveTheWindowAsFound) {
  using namespace freshused;
  using A = std::vector<QAction*>;
  RegisterRegistryForms();
  // The comparison works with windows of its own. Frm turns null with this, so TearDown does not
  // delete it again; Dm must not be used from here on.
  delete Frm.data();
  // On the item of March, chosen on the periods tab, the detail of its first sums row open.
  const auto go = [](TfrmReestr* w, int item) {
    TDtMdReestr* dm = w->DtMdReestr();
    // Periods and items are chosen on the first tab, and the window may still be on the detail of
    // the item visited before.
    w->PageControl->setCurrentIndex(0);
    if (!dm->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), int(cHdMar)) ||
        !dm->IBqryOssidHdItm()->Locate(QStringLiteral("OSSIDHDITM_ID"), item))
      return false;
    dm->IBqryTpPaySm()->First();
    w->UpdateActions();
    w->Action(QStringLiteral("actOpenOssidItm"))->trigger();
    // False when the detail did not open, just as for a period or item that was not found above.
    return w->PageControl->currentIndex() == 1;
  };
  // Refreshes the states before handing out the action, so its enabled flag fits the item the
  // window is on at that moment.
  const auto action = [](TfrmReestr* w, const char* name) {
    w->UpdateActions();
    return w->Action(QLatin1String(name));
  };
  CompareRows({WithRowLists<TfrmReestr>(WithPrints<TfrmReestr>(
                  ListRow<TfrmReestr>(
                      "TfrmReestr", [](TfrmReestr* w) -> TDataSet* { return w->DtMdReestr()->IBqryOssidHdItm(); }, go,
                      cItmOms, cItmCntrct, [action](TfrmReestr* w) { return A{action(w, "actOssidAccIns")}; },
                      [action](TfrmReestr* w) {
                        return A{action(w, "actOssidAccIns"), action(w, "actChangeDtOssidHdItm"),
                                 action(w, "actOssidAccLst")};
                      },
                      [](TfrmReestr* w) { w->actRefreshDSExecute(); }),
                  [action](TfrmReestr* w) { return A{action(w, "actOssidPrintKv")}; }),
                  [](TfrmReestr* w) {
                    return std::vector<TDataSet*>{w->DtMdReestr()->IBqryTpPaySm(), w->DtMdReestr()->IBqryOssidAcc()};
                  })},
              DtMdObj(), *Boxes);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

namespace {
// Adds nothing to the fixture; it gives the path test a suite name of its own to be selected by.
class PlugInPrm : public ReestrWinTest {};
}  // namespace

// A private folder with a letter Windows-1251 lacks would reach the library
// as "?" and fail there, naming a folder that does not exist: the registry
// commands say which path and letter, and start no library.
TEST_F(PlugInPrm, APathOutsideTheSingleByteCodePageIsRefused) {
  // The accented letter is the point of the name: it can be stored by the file system but not in
  // the single-byte code page used for the library's text fields.
  const QString priv = Dir.filePath(QString::fromUtf8("józef"));
  ASSERT_TRUE(QDir().mkpath(priv));
  gPrivDir = priv;
  EXPECT_FALSE(PrmTextFits(priv, 240));
  ExecCommitted({"UPDATE OSSIDACCOUNT SET OSSIDACC_FILENAME = 'HM720001' WHERE OSSIDACC_ID = 500",
                 "UPDATE REESTR SET OSSIDACC_ID = 500 WHERE PRSCS_CD = 100"});
  OpenDetail(cItmOms, QVariant());
  const QString refusal = QString::fromUtf8("Путь %1 содержит знак «ó», который не передаётся модулю").arg(priv);
  for (const char* a : {"actOssidAccToDBF_TFOMS", "actOssidAccToXML_TFOMS", "actPrsIdentSocSt"}) {
    // Compared as a string_view, by text and not by address. This command works on a period and
    // comes last, after the two that need the account's detail open.
    if (std::string_view(a) == "actPrsIdentSocSt") GoPeriod(cHdMar);
    Boxes->Clear();
    Errors.clear();
    ClearCalls();
    // Answers are supplied although no library should start. If a command did get through, its
    // operation would succeed and be seen in Ops() instead of failing for another reason.
    Answers(QStringLiteral("1,1"));
    Trigger(a);
    EXPECT_EQ(Boxes->Texts(), QStringList{refusal}) << a << " " << Errors.join('|').toStdString();
    EXPECT_TRUE(Ops().isEmpty()) << a << ": " << Ops().join(" | ").toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << a;
  }
}
