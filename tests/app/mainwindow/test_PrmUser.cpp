// The personal settings dialog offscreen on the embedded database: every
// tab's keys in PRIVVARS.INI (and CRMPRM.INI), the working date, the checks
// of typed codes that keep the dialog open and write nothing, the staff-set
// fields through the picker, the default address in both modes and the
// cash-register operations through the register library's double.
#include "Addr.h"
#include "AppDef.h"
#include "AppProcList.h"
#include "AppType.h"
#include "CRMPrm.h"
#include "CheckListBox.h"
#include "CodePage.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "DllProc.h"
#include "IniFile.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmUser.h"
#include "Screenshot.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {
// Selects the item whose value is value.
void Pick(QComboBox* box, int value) {
  // Matches on the value held in the item, not on its position: Pick(box, 5) takes the item whose
  // value is 5 wherever it stands in the list. The fallback -99 differs from -1, which the
  // settings below use for no choice, so an item without a number is not taken for one.
  for (int i = 0; i < box->count(); ++i)
    if (VarToIntDef(ObjectValue(CmbBxItemObject(box, i)), -99) == value) {
      box->setCurrentIndex(i);
      // Qt emits activated only for a choice made by the user, and setCurrentIndex alone does not,
      // so it is emitted by hand for the handlers that listen to it.
      emit box->activated(i);
      return;
    }
  // ADD_FAILURE does not stop the test. The box keeps its old choice and the caller goes on, so
  // the check of the saved key usually fails as well.
  ADD_FAILURE() << "no item " << value << " in " << box->objectName().toStdString();
}
}  // namespace

// Runs the real dialog on a temporary settings folder and a small set of reference rows. The
// program's globals (settings, lookup modules, register parameters, plug-in folder) are replaced
// in SetUp and put back in TearDown. A test opens the dialog, works its controls, presses a button
// and then reads the INI files, the globals or the call log of the library's double.
class PrmUserTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    AppTypeInitialize();  // the fixed lists (price-list kinds)
    // Two institutions, each with its own department: 01.03 (id 3) belongs to institution 1, under
    // which the tests run, and 02.01 (id 9) to institution 2. So 02.01 exists in the table and yet
    // must be refused. KASSIR has both a grant row and a register password, which a receipt needs.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (1, '720001', 'Поликлиника', '72', 1)",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (2, '720002', 'Стационар', '72', 1)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 1, '01.03', 'Терапия')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (9, 2, '02.01', 'Хирургия')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')", "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Поликлиника')",
        "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD, USLTP_ID, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (100, 2, 1, 1, '2.1', 'Прием', '01.01.2000')",
        "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD, USLTP_ID, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (200, 2, 2, 1, '2.2', 'Курс', '01.01.2000')",
        "INSERT INTO USL (USL_CD, USLGRP_CD, SELR_CD, USLTP_ID, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) VALUES (300, 2, 3, 2, '2.3', 'Осмотр', '01.01.2000')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (301, 'Выздоровление')",
        "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (105, 'Смерть')",
        "INSERT INTO MEDHLPFRM (MDHLPFRM_ID, MDHLPFRM_NAME, MDHLPFRM_DT_BEG) VALUES (1, 'Плановая', '01.01.2000')",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Острое', '01.01.2000')",
        "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (4, '1.0', 'Посещение', '01.01.2000')",
        "INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG) VALUES (7, 'Терапевтические', '01.01.2000')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'B01.001.001', 'Прием', '01.01.2000')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', 'J06.9', 'ОРВИ', 1)",
        "INSERT INTO CRMDEV (CRMD_ID, CRMD_DESCR) VALUES (5, 'Касса 1')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USER_INN) VALUES (1, 'KASSIR', 'Иванова А. Б.', '720000000001')",
        "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '30')"});
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    gDtMdAddr = new TDtMdAddr(nullptr, DtMdObj());
    // The earlier settings object is set aside, not deleted, and TearDown puts it back after
    // deleting the test's own.
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    gPrivVar->LPUId = 1;
    gPrivVar->UserName = QStringLiteral("KASSIR");
    // Points the settings at this test's own temporary folder, so a test starts without INI files
    // and can check that none was written.
    gPrivDir = Tmp.path();
    // The register parameters are a global object that outlives a test. Without this reset the
    // driver version 7 or 2 set by one test would show in the next.
    gCRMPrm = TCRMPrm();
    GlbVarGet(DtMdObj());
    gGlbVar->SetLpu(1);
    ASSERT_TRUE(gGlbVar->SyncSysKeys());
    ASSERT_TRUE(gGlbVar->SyncLpuKeys(1));
    gGlbVar->LoadLpuKeys(1);
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // The variable names the log that Calls() reads. It must be set before an operation reaches
    // the library's double.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
  }
  // Undoes SetUp roughly backwards. The dialog goes first, while the settings and modules it works
  // with still exist, and the database fixture goes last, because the modules were built on its
  // connection object.
  void TearDown() override {
    W.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    qunsetenv("CORVINA_DOUBLE_LOG");
    // Only the cash-register test sets this variable. It is cleared here and not there, so it does
    // not leak into later tests even when that test stops at a failed ASSERT.
    qunsetenv("CORVINA_CRM10_DRIVER");
    SetPlugInDir(QString());
    GlbVarFree();
    gPrivDir.clear();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    // The modules are deleted in the reverse order of their creation. Going through the addresses
    // of the globals lets the loop null each pointer after its delete, so no later test finds a
    // dangling one.
    for (QObject** s : {reinterpret_cast<QObject**>(&gDtMdAddr), reinterpret_cast<QObject**>(&gDtMdValidate),
                        reinterpret_cast<QObject**>(&gDtMdLookup)}) {
      delete *s;
      *s = nullptr;
    }
    DbTest::TearDown();
  }
  void Open() {
    // Create runs before reset deletes the former dialog, so for a moment both exist. The new one
    // therefore takes its values from the settings, not from anything the old one does on its way
    // out.
    W.reset(TfrmPrmUser::Create(nullptr, DtMdObj()));
    // show returns at once, where exec would block, so the test itself can work the controls and
    // press the buttons.
    W->show();
  }
  QString PrivVars() const { return Tmp.filePath(QStringLiteral("PRIVVARS.INI")); }
  QString Ini(const char* section, const char* key, const char* file = "PRIVVARS.INI") const {
    TIniFile ini(Tmp.filePath(QLatin1String(file)));
    return ini.ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
  }
  // No log file gives an empty list, the same as no calls. The lines are decoded as UTF-8 although
  // the receipt's texts are in another code page, so callers compare only the Latin parts here;
  // the Cyrillic ones are compared as raw bytes.
  QStringList Calls() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Leaves an edit as the user does: the focus moves on to another control.
  void Leave(QLineEdit* edit) {
    // Focus events reach a widget only in the active window, so the window is activated before the
    // focus goes into the edit and out again. Without it, the handler for leaving the edit might
    // never run.
    QApplication::setActiveWindow(W.get());
    edit->setFocus(Qt::TabFocusReason);
    W->btnHelp->setFocus(Qt::TabFocusReason);
  }

  QTemporaryDir Tmp;
  TPrivVar* FPrevPrivVar = nullptr;
  // Owns the dialog last opened. A closed dialog is only hidden and lives until the next Open or
  // TearDown, so a test can still ask isVisible after OK.
  std::unique_ptr<TfrmPrmUser> W;
};

// Each row: what the user does, then the keys it must leave in the file;
// run first on untouched controls (every key at its default), then with the action.
TEST_F(PrmUserTest, EveryTabReachesTheFile) {
  MsgRecorder shown(true);
  // A row without an action checks one more key written by the action of the row above it:
  // unticking the four-digit year changes both IsFourDigitYear and DtEditMask. The rows' actions
  // run in table order on one dialog, so a new action must not undo an earlier one.
  struct Row {
    std::function<void(TfrmPrmUser*)> Set;
    const char* Section;
    const char* Key;
    QString Default, Value;
  };
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  // The expected value is what is stored, which may differ from what is typed. Typed b01.001.001
  // is saved as B01.001.001 and j069 as J069. Department 01.03 is saved as id 3 for visits, but as
  // the code itself for cases.
  const std::vector<Row> rows = {
      {[](TfrmPrmUser* w) { w->chBxFourDigitYear->setChecked(false); }, "PrmUserPublic", "IsFourDigitYear", "1", "0"},
      {nullptr, "PrmUserPublic", "DtEditMask", "!99/99/0000;1;_", "!99/99/0099;1;_"},
      {[](TfrmPrmUser* w) { w->chBxSNILSMask->setChecked(true); }, "PrmUserPublic", "IsPrsSNILSEditMaskUse", "0", "1"},
      {[](TfrmPrmUser* w) { w->chBxLookupIncLocate->setChecked(true); }, "PrmUserPublic", "IsLookupIncLocate", "0", "1"},
      {[](TfrmPrmUser* w) { w->chLstBxUslTp->SetChecked(0, true); }, "PrmUserPublic", "UslTpIdCount", "0", "1"},
      {nullptr, "PrmUserPublic", "UslTpId_0", "<none>", "1"},
      {[](TfrmPrmUser* w) {
         // One action feeds two keys: the choice of the user's own date gives DtWorkIndex 1, and
         // the date gives DtWorkUser 15.03.2024, which the next row checks.
         w->rdBtnDtWorkUser->setChecked(true);
         w->dtPckrDtWork->setDate(QDate(2024, 3, 15));
       },
       "PrmUserPublic", "DtWorkIndex", "0", "1"},
      {nullptr, "PrmUserPublic", "DtWorkUser", today, "15.03.2024"},
      {[](TfrmPrmUser* w) { w->chBxPrsScStInCode->setChecked(true); }, "PrmUserPublic", "IsPrsScStInCode", "0", "1"},
      {[](TfrmPrmUser* w) { w->chBxUslPolicy->setChecked(true); }, "PrmUserPublic", "IsUslPolicy", "0", "1"},
      {[](TfrmPrmUser* w) { w->chBxAlignCenter->setChecked(false); }, "PrmUserPublic", "IsAlignCenter", "1", "0"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisUslGrp, 2); }, "PrmUserVisMd", "VisMdUslGrpIdInit", "-1", "2"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisUsl, 100); }, "PrmUserVisMd", "VisMdUslIdInit", "-1", "100"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisTpp, 2); }, "PrmUserVisMd", "VisMdTppCdInit", "1", "2"},
      {[](TfrmPrmUser* w) { w->edVisDs->setText(QStringLiteral("J069")); }, "PrmUserVisMd", "VisMdDSUnCdInit", "", "J069"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisGl, 4); }, "PrmUserVisMd", "VisMdVisGlCdInit", "-1", "4"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisRsltObr, 301); }, "PrmUserVisMd", "VisMdRsltObrIdInit", "-1", "301"},
      {[](TfrmPrmUser* w) { w->edVisPodrCd->setText(QStringLiteral("01.03")); }, "PrmUserVisMd", "VisMdPodrIdInit", "-1", "3"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisIshdZab, 105); }, "PrmUserVisMd", "VisMdIshdZabIdInit", "-1", "105"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisMdHlpFrm, 1); }, "PrmUserVisMd", "VisMdMdHlpFrmIdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { w->edVisOperCd->setText(QStringLiteral("b01.001.001")); }, "PrmUserVisMd", "VisUslOperCdInit", "", "B01.001.001"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxVisDsCh, 1); }, "PrmUserVisMd", "VisMdDSChCdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { w->chBxVisInitRec->setChecked(true); }, "PrmUserVisMd", "IsVisMdInitRec", "0", "1"},
      {[](TfrmPrmUser* w) { w->chBxVisGetDSChar->setChecked(true); }, "PrmUserVisMd", "IsVisMdGetDSCharCd", "0", "1"},
      {[](TfrmPrmUser* w) { w->rdGrpVisUslSel->button(1)->setChecked(true); }, "PrmUserVisMd", "VisMdUslSelVariant", "0", "1"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsFormTp, 2); }, "PrmUserPrsCs", "PrsCsFormTpId", "1", "2"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsUslGrp, 2); }, "PrmUserPrsCs", "PrsCsUslGrpIdInit", "-1", "2"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsUsl, 200); }, "PrmUserPrsCs", "PrsCsUslIdInit", "-1", "200"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsTpp, 1); }, "PrmUserPrsCs", "PrsCsTppCdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { w->edCsPodrCd->setText(QStringLiteral("01.03")); }, "PrmUserPrsCs", "PrsCsPodrCdJoinInit", "", "01.03"},
      {[](TfrmPrmUser* w) { w->edCsDs->setText(QStringLiteral("j069")); }, "PrmUserPrsCs", "PrsCsDSUnCdInit", "", "J069"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsIshdZab, 105); }, "PrmUserPrsCs", "PrsCsIshdZabIdInit", "-1", "105"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsRsltObr, 301); }, "PrmUserPrsCs", "PrsCsRsltObrIdInit", "-1", "301"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsMdHlpFrm, 1); }, "PrmUserPrsCs", "PrsCsMdHlpFrmIdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCsPrfBd, 7); }, "PrmUserPrsCs", "PrsCsPrfBdIdInit", "-1", "7"},
      {[](TfrmPrmUser* w) { w->edCsOperCd->setText(QStringLiteral("B01.001.001")); }, "PrmUserPrsCs", "PrsCsOperCdInit", "", "B01.001.001"},
      {[](TfrmPrmUser* w) { w->edCsHistPrefix->setText(QStringLiteral("Т-")); }, "PrmUserPrsCs", "PrsCsHistNmbPrefixInit", "", "Т-"},
      {[](TfrmPrmUser* w) { w->chBxCsInitRec->setChecked(true); }, "PrmUserPrsCs", "IsPrsCsInitRec", "0", "1"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCnUslPriceTp, 1); }, "PrmUserCntrct", "CntrctUslPriceTpIdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCnTpp, 2); }, "PrmUserCntrct", "CntrctTppIdInit", "-1", "2"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCnPodr, 3); }, "PrmUserCntrct", "CntrctPodrIdInit", "-1", "3"},
      {[](TfrmPrmUser* w) { w->chBxCnInitRec->setChecked(true); }, "PrmUserCntrct", "IsCntrctInitRec", "0", "1"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxExUsl, 300); }, "PrmUserMdExm", "MdExmUslIdInit", "-1", "300"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxExPodr, 3); }, "PrmUserMdExm", "MdExmPodrIdInit", "-1", "3"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxExTpp, 1); }, "PrmUserMdExm", "PrsSlTppCdInit", "-1", "1"},
      {[](TfrmPrmUser* w) { w->chBxExInitRec->setChecked(true); }, "PrmUserMdExm", "IsMdExmInitRec", "0", "1"},
      {[](TfrmPrmUser* w) { w->cmbBxCrmDriver->setCurrentIndex(0); }, "CRMPrm", "DriverVersion", "0", "0"},
      {[](TfrmPrmUser* w) { Pick(w->cmbBxCrmDev, 5); }, "CRMPrm", "CRMDevId", "-1", "5"},
      {[](TfrmPrmUser* w) { w->chBxCrmTestMode->setChecked(true); }, "CRMPrm", "TestMode", "0", "1"},
  };
  // Group 2 is the only service group SetUp inserts, and the three services belong to it.
  gGlbVar->UslgrpCdAmbul = 2;
  for (bool act : {false, true}) {
    // The second pass must not find the keys written by the first, or a control that saves nothing
    // could pass on an old value.
    QFile::remove(PrivVars());
    gPrivVar->Load(PrivVars());  // no file: every key at its default
    // Set again after Load, so the dialog works for institution 1 whatever Load leaves in the
    // field.
    gPrivVar->LPUId = 1;
    Open();
    for (const Row& r : rows)
      if (act && r.Set) r.Set(W.get());
    W->btnOk->click();
    // A refused code would leave the dialog open with nothing saved. Stopping here shows the texts
    // of the boxes instead of a long list of wrong keys.
    ASSERT_FALSE(W->isVisible()) << shown.Texts().join('\n').toStdString();
    for (const Row& r : rows) {
      // The section name decides which file is read: rows of CRMPrm are looked up in CRMPRM.INI,
      // the others in PRIVVARS.INI.
      const char* file = QLatin1String(r.Section) == QLatin1String("CRMPrm") ? "CRMPRM.INI" : "PRIVVARS.INI";
      EXPECT_EQ(Ini(r.Section, r.Key, file), act ? r.Value : r.Default) << r.Key << (act ? " set" : " default");
    }
  }
  EXPECT_EQ(gPrivVar->DtWork, QDate(2024, 3, 15));  // the working date follows the picked one
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();

  // Shown again from the settings: the picker on, the date and the codes back.
  Open();
  EXPECT_TRUE(W->dtPckrDtWork->isEnabled());
  EXPECT_EQ(W->dtPckrDtWork->date(), QDate(2024, 3, 15));
  EXPECT_EQ(W->edVisPodrCd->text(), QStringLiteral("01.03"));
  // The two department names come from different stored forms, id 3 for the visit and code 01.03
  // for the case, and both must lead back to the same department.
  EXPECT_EQ(W->lblVisPodrName->text(), QStringLiteral("Терапия"));
  EXPECT_EQ(W->lblCsPodrName->text(), QStringLiteral("Терапия"));
  W->rdBtnDtWorkToday->setChecked(true);
  EXPECT_FALSE(W->dtPckrDtWork->isEnabled());
  W->btnOk->click();
  EXPECT_EQ(gPrivVar->DtWork, QDate::currentDate());
  EXPECT_EQ(Ini("PrmUserPublic", "DtWorkUser"), QStringLiteral("15.03.2024"));  // kept for the next choice
}

TEST_F(PrmUserTest, ImmediateChangesAndTheDispensaryCheck) {
  MsgRecorder shown(true);
  // The setting is on while the institution does not use the feature. The box must then be
  // disabled and unticked, and OK must save 0 over the stored setting.
  gPrivVar->IsVisMdCheckPrsDspUch = true;
  gGlbVar->UseDispUch = false;
  Open();
  EXPECT_FALSE(W->chBxVisCheckDspUch->isEnabled());
  EXPECT_FALSE(W->chBxVisCheckDspUch->isChecked());
  // Ticked service types stay in memory after Cancel.
  W->chLstBxUslTp->SetChecked(1, true);
  // The list position and the stored id differ: position 1 holds service type 2. The number in the
  // key UslTpId_0 is the place among the ticked types, so this single tick is saved there as 2.
  EXPECT_EQ(gPrivVar->UslTpIdLst, QStringList({"2"}));
  W->btnCancel->click();
  EXPECT_EQ(gPrivVar->UslTpIdLst, QStringList({"2"}));
  // Cancel leaves the file alone though the ticks stay in memory. The next dialog's OK then writes
  // them without a new tick.
  EXPECT_FALSE(QFile::exists(PrivVars()));
  Open();
  W->btnOk->click();
  EXPECT_EQ(Ini("PrmUserVisMd", "IsVisMdCheckPrsDspUch"), QStringLiteral("0"));
  EXPECT_EQ(Ini("PrmUserPublic", "UslTpId_0"), QStringLiteral("2"));

  gGlbVar->UseDispUch = true;
  // Set again because the OK above saved the unticked box as 0. Now only the institution's flag
  // differs from the first case.
  gPrivVar->IsVisMdCheckPrsDspUch = true;
  Open();
  EXPECT_TRUE(W->chBxVisCheckDspUch->isEnabled());
  EXPECT_TRUE(W->chBxVisCheckDspUch->isChecked());
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

// Faults: a course payment kind never chosen was shown and saved as the
// first kind; a driver version outside the list was overwritten; the
// register settings were written only when the program closed.
TEST_F(PrmUserTest, UnsetCourseKindAndUnknownDriverVersionStayAndRegisterFileIsWritten) {
  MsgRecorder shown(true);
  gPrivVar->PrsCsTppCdInit = -1;
  // 7 is not among the versions in the list, so the combo box can only show no selection, index
  // -1. OK must then keep the held 7 and not save -1 from the box.
  gCRMPrm.DriverVersion = 7;
  Open();
  EXPECT_EQ(W->cmbBxCsTpp->currentIndex(), -1);
  EXPECT_EQ(W->cmbBxCrmDriver->currentIndex(), -1);
  W->btnOk->click();
  EXPECT_EQ(Ini("PrmUserPrsCs", "PrsCsTppCdInit"), QStringLiteral("-1"));
  EXPECT_EQ(Ini("CRMPrm", "DriverVersion", "CRMPRM.INI"), QStringLiteral("7"));
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

TEST_F(PrmUserTest, RefusedCodesKeepTheDialogOpenAndWriteNothing) {
  MsgRecorder shown(true);
  // An empty Message means that only the number of boxes is checked, not the wording.
  struct Case {
    std::function<void(TfrmPrmUser*)> Set;
    QString Message;
  };
  const Case cases[] = {
      {[](TfrmPrmUser* w) { w->edVisOperCd->setText(QStringLiteral("B99.001.001")); },
       QStringLiteral("Значение B99.001.001 поля 'Медицинская услуга' не найдено в справочнике 'Номенклатура медицинских услуг (V001)'")},
      {[](TfrmPrmUser* w) { w->edCsOperCd->setText(QStringLiteral("B99.001.001")); },
       QStringLiteral("Значение B99.001.001 поля 'Медицинская услуга' не найдено в справочнике 'Номенклатура медицинских услуг (V001)'")},
      {[](TfrmPrmUser* w) { w->edVisDs->setText(QStringLiteral("Z999")); }, QString()},
      {[](TfrmPrmUser* w) { w->edVisPodrCd->setText(QStringLiteral("02.01")); }, QString()},  // another institution's
  };
  for (const Case& c : cases) {
    shown.Clear();
    // Replaces the dialog that the previous case left open, so only one bad code is on the form at
    // a time and exactly one box is expected.
    Open();
    c.Set(W.get());
    W->btnOk->click();
    EXPECT_TRUE(W->isVisible());
    ASSERT_EQ(shown.Boxes().size(), 1u);
    if (!c.Message.isEmpty()) {
      EXPECT_EQ(shown.Last(), c.Message);
    }
    EXPECT_FALSE(QFile::exists(PrivVars()));
    // The register file is checked too: the codes must be tested before either file is written, or
    // a refusal would leave the settings half saved.
    EXPECT_FALSE(QFile::exists(Tmp.filePath(QStringLiteral("CRMPRM.INI"))));
  }

  // Leaving the department edit with a code the institution lacks: the
  // message, the name cleared and the focus back in the edit.
  shown.Clear();
  Open();
  // A valid code comes first so that the label holds a name. Otherwise its being empty after the
  // bad code would prove nothing.
  W->edVisPodrCd->setText(QStringLiteral("01.03"));
  Leave(W->edVisPodrCd);
  EXPECT_EQ(W->lblVisPodrName->text(), QStringLiteral("Терапия"));
  W->edVisPodrCd->setText(QStringLiteral("02.01"));
  Leave(W->edVisPodrCd);
  // Exactly one box: putting the focus back into the edit must not raise the message a second
  // time.
  ASSERT_EQ(shown.Boxes().size(), 1u);
  EXPECT_TRUE(W->lblVisPodrName->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), W->edVisPodrCd);
}

TEST_F(PrmUserTest, StaffSetFieldsThroughThePicker) {
  MsgRecorder shown(true);
  // The rows form one chain: doctor 1 has specialty link 11, which works in department 3, and set
  // 40 holds exactly that pair. Choosing this specialist in the picker must therefore find set 40
  // again.
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Акулова', 'Анна', 'Борисовна')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 3, '01.01.2020')",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (40, 1, 'Акулова А. Б. (Терапия)')",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) VALUES (40, 11, 1, 3, 1)"});
  // The three fields start with the same set, so clearing one shows at once whether another was
  // cleared with it.
  gPrivVar->VisMdMdPrsSetIdInit = 40;
  gPrivVar->PrsCsMdPrsSetIdInit = 40;
  gPrivVar->PrsCsMdPrsSetIdOperInit = 40;
  Open();
  EXPECT_EQ(W->edCsMdPrsSet->text(), QStringLiteral("Акулова А. Б. (Терапия)"));
  // The picker confirmed without a set clears only its own field.
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->spBtnExtUnCheckAll->click();
    f->btnOk->click();
    // If OK did not close the picker, it is rejected here; otherwise the click that opened it
    // would never return and the test would hang.
    if (f->isVisible()) f->reject();
  });
  // The click returns only when the modal picker has closed, so the handler that works the picker
  // has to be installed before it.
  W->btnCsMdPrsSet->click();
  EXPECT_TRUE(W->edCsMdPrsSet->text().isEmpty());
  EXPECT_EQ(W->edCsMdPrsSetOper->text(), QStringLiteral("Акулова А. Б. (Терапия)"));
  // The visit's picker filtered by the visit's department, one specialist chosen.
  W->edVisPodrCd->setText(QStringLiteral("01.03"));
  QString filter;
  OnModal<TfrmMedPersSetExt>([&filter](TfrmMedPersSetExt* f) {
    // The filter is read while the picker is alive. It stays empty when the name filter is not
    // ticked, so the check after the click fails in that case too.
    filter = f->chBxPrmName->isChecked() ? f->edPodrDescr->text() : QString();
    f->lstVwMdPrsSet->setCurrentIndex(f->lstVwMdPrsSet->model()->index(0, 0));
    // Making the row current does not confirm it. The double click is emitted by hand, as the view
    // would do for the user's mouse.
    emit f->lstVwMdPrsSet->doubleClicked(f->lstVwMdPrsSet->currentIndex());
    if (f->isVisible()) f->reject();
  });
  W->btnVisMdPrsSet->click();
  EXPECT_TRUE(filter.contains(QStringLiteral("01.03"))) << filter.toStdString();
  EXPECT_EQ(W->HeldMdPrsSetId(TfrmPrmUser::msVisit), 40);  // the same combination is found
  W->btnCsMdPrsSetOperClear->click();
  W->btnOk->click();
  EXPECT_EQ(Ini("PrmUserVisMd", "VisMdMdPrsSetIdInit"), QStringLiteral("40"));
  EXPECT_EQ(Ini("PrmUserPrsCs", "PrsCsMdPrsSetIdInit"), QStringLiteral("-1"));
  EXPECT_EQ(Ini("PrmUserPrsCs", "PrsCsMdPrsSetIdOperInit"), QStringLiteral("-1"));
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

TEST_F(PrmUserTest, DefaultAddressInBothModes) {
  MsgRecorder shown(true);
  ExecCommitted({"INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE, KLADR_DESCR) VALUES "
                 "(77, '7200000000000', 'Тюменская', 'обл', 1, 'Тюменская обл')"});
  Open();
  // Free text: the dialog's text in normal type, no address id.
  OnModal<TfrmAddr>([](TfrmAddr* f) {
    f->chBxUseKladr->setChecked(false);
    f->Ctl.NameOf(TAddrLevel::Town)->setText(QStringLiteral("Ишим"));
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  W->btnAddrDefault->click();
  // -1 means that the address has no classifier id and stands as text only. The normal or bold
  // type of the field shows the user which of the two modes applies.
  EXPECT_EQ(gPrivVar->AddrIdDefault, -1);
  EXPECT_TRUE(W->edAddrDefault->text().contains(QStringLiteral("Ишим"))) << W->edAddrDefault->text().toStdString();
  EXPECT_FALSE(W->edAddrDefault->font().bold());
  // The classifier: the id and the formatted text in bold; the street row hidden.
  bool streetHidden = false;
  OnModal<TfrmAddr>([&streetHidden](TfrmAddr* f) {
    // Taken inside the handler because isVisible is false for a child of a closed window: asked
    // after the click, the rows would look hidden in either case. The title is part of the same
    // flag, so a failure can come from any of the three conditions.
    streetHidden = f->windowTitle() == QStringLiteral("Общая часть адреса по умолчанию") &&
                   !f->Ctl.NameOf(TAddrLevel::Strt)->isVisible() && !f->edHs->isVisible();
    f->chBxUseKladr->setChecked(true);
    // The address is put straight into the dialog's fields instead of being picked from its lists.
    // ShowParts then brings the controls in line with the assigned region 72.
    f->AddrId = 77;
    f->Parts.RgnCd = QStringLiteral("72");
    f->Ctl.ShowParts(f->Parts);
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  W->btnAddrDefault->click();
  EXPECT_TRUE(streetHidden);
  EXPECT_EQ(gPrivVar->AddrIdDefault, 77);
  EXPECT_TRUE(W->edAddrDefault->font().bold());
  EXPECT_TRUE(W->edAddrDefault->text().contains(QStringLiteral("Тюменская"))) << W->edAddrDefault->text().toStdString();
  W->btnOk->click();
  EXPECT_EQ(Ini("PrmUserPublic", "AddrDescrDefault"), W->edAddrDefault->text());
}

TEST_F(PrmUserTest, CashRegisterOperationsAndDriverFile) {
  MsgRecorder shown(true);
  Open();
  Pick(W->cmbBxCrmDev, 5);
  W->btnCrmCloseShift->click();
  W->btnCrmXReport->click();
  W->btnCrmOFDStat->click();
  // The receipt's texts reach the library in the block's code page.
  QFile log(Tmp.filePath(QStringLiteral("calls.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The expected line is converted as a whole and compared with the raw log, since decoding would
  // lose the Cyrillic name. The name and number come from KASSIR's grant row, the password 30 from
  // his register row. Each of the three operations sends it once, hence the count of 3.
  const QByteArray cashier =
      ToCp1251(QStringLiteral("Fennick.SetCashCheck check cashier=Иванова А. Б. inn=720000000001 password=30\n"));
  EXPECT_EQ(log.readAll().count(cashier), 3);
  // The pattern is anchored at both ends, so the receipt lines drop out and just the three
  // operations remain, in the order of the clicks.
  EXPECT_EQ(Calls().filter(QRegularExpression(QStringLiteral("^Fennick\\.(CloseShift|PrintXReport|ShowOFDStat)$"))),
            QStringList({"Fennick.CloseShift", "Fennick.PrintXReport", "Fennick.ShowOFDStat"}));
  EXPECT_EQ(gCRMPrm.CRMDevId, 5);  // taken from the lists at once
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();

  // No grant row for the user: the entity's error, nothing reaches the library.
  QFile::remove(Tmp.filePath(QStringLiteral("calls.log")));
  // Changed while the dialog stays open: the user is looked up when the operation starts, not when
  // the dialog is created.
  gPrivVar->UserName = QStringLiteral("NOBODY");
  W->btnCrmXReport->click();
  EXPECT_EQ(shown.Texts(), QStringList({"Не удалось выполнить операцию с кассовым аппаратом\n"
                                        "Имя пользователя 'NOBODY' не найдено в списке пользователей, имеющих доступ к базе данных!"}));
  EXPECT_TRUE(Calls().filter(QStringLiteral("Fennick.PrintXReport")).isEmpty());

  // A version-10 driver without its file: reported on OK, saving goes on.
  shown.Clear();
  // Position 2 in the list is the version-10 driver and is also the number saved as DriverVersion.
  W->cmbBxCrmDriver->setCurrentIndex(2);
  W->btnCrmVersion->click();
  W->btnOk->click();
  // The same text is expected twice, once from the version button and once from OK.
  EXPECT_EQ(shown.Texts(), QStringList({"Файл драйвера ККМ версии 10 'addin_fptr10_x86.dll' не установлен!",
                                        "Файл драйвера ККМ версии 10 'addin_fptr10_x86.dll' не установлен!"}));
  EXPECT_FALSE(W->isVisible());
  EXPECT_EQ(Ini("CRMPrm", "DriverVersion", "CRMPRM.INI"), QStringLiteral("2"));
  // With the file: its path and version.
  const QString driver = Tmp.filePath(QLatin1String(cCrm10DriverFile));
  // An empty file is enough, since only its presence and path are checked. The temporary QFile
  // creates it and closes it at the end of the statement.
  QFile(driver).open(QIODevice::WriteOnly);
  qputenv("CORVINA_CRM10_DRIVER", QFile::encodeName(driver));
  shown.Clear();
  // The dialog opens on driver version 2 saved by the OK above, so the version button looks for
  // the file just created without a new choice in the list.
  Open();
  W->btnCrmVersion->click();
  ASSERT_EQ(shown.Boxes().size(), 1u);
  EXPECT_TRUE(shown.Last().startsWith(QStringLiteral("Файл: %1 Версия: ").arg(driver))) << shown.Last().toStdString();
}

// A cashier connected as a registrar: the register operation's receipt
// carries his own register password, read through the database's routine.
TEST_F(PrmUserTest, RegistrarsReceiptCarriesHisOwnPassword) {
  MsgRecorder shown(true);
  // This connection is opened before the switch of role, so the grant and password rows can be
  // written past the registrar's own connection.
  const auto admin = OpenConnection();
  // SetUp inserted user 1 with an explicit id, which does not move the generator. Starting from 10
  // keeps the ids of new users clear of it.
  ExecCommitted({"SET GENERATOR GEN_USER_ID TO 10"});
  SwitchToRole(QStringLiteral("RL_REGST"));
  // Runs after the switch, because the update and the select both need the grant row of U_RL_REGST
  // to exist. Password 55 differs from KASSIR's 30, so a receipt that took the wrong user's
  // password would show.
  ExecCommittedOn(admin.get(), {"UPDATE USGRANT SET USER_DESCR = 'Kassa' WHERE USER_NAME = 'U_RL_REGST'",
                                "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) SELECT USER_ID, '55' FROM USGRANT "
                                "WHERE USER_NAME = 'U_RL_REGST'"});
  gPrivVar->UserName = QStringLiteral("U_RL_REGST");
  gPrivVar->RoleName = QStringLiteral("RL_REGST");
  Open();
  Pick(W->cmbBxCrmDev, 5);
  W->btnCrmXReport->click();
  // Takes the last word of the first receipt line. Without such a line, value(0) gives an empty
  // string and the comparison fails instead of reading past the list.
  EXPECT_EQ(Calls().filter(QStringLiteral("SetCashCheck")).value(0).section(QLatin1Char(' '), -1),
            QStringLiteral("password=55"));
  EXPECT_TRUE(shown.Boxes().empty()) << shown.Texts().join('\n').toStdString();
}

// The dialog is pictured as it opens on the data and settings from SetUp, with no control touched.
TEST_F(PrmUserTest, Screenshot) {
  MsgRecorder shown(true);
  Open();
  SaveScreenshot(*W, QStringLiteral("frmPrmUser"));
}
