// The constants window offscreen on the embedded database: every control
// stored under its scope, the refused payment types and numbers, another
// institution, a new one without rows, "Инициализация" and the department
// picker without an active institution.
#include "Screenshot.h"
#include "AppDef.h"
#include "AppPublObj.h"
#include "DMLookup.h"
#include "DbFixture.h"
#include "GlbVars.h"
#include "FormRegistry.h"
#include "MainWindowForms.h"
#include "MenuCmd.h"
#include "ModalDriver.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

// Drives the constants window through its controls and checks what ends up in the GLBVAR table.
// SetUp seeds reference rows, loads the settings for institution 1 and opens the window. A test
// then fills controls by key code with Set, presses Ok and compares rows through Stored, where
// institution -1 holds the system-wide keys. Message boxes are caught by the recorder, so a
// refusal can be told from a successful save. Settings, user data and lookups are process globals,
// which is why the fixture builds them before the window and releases them after it.
class GlbVarsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();
    // These rows supply the entries the tests pick later. Two institutions let a test switch away
    // from the active one. The social status row has id 7 and code '02', so choosing "02" must
    // store 7.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED, LPU_DT_BEG) VALUES (1, '720001', 'Поликлиника', '72', 1, '01.01.2000')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED, LPU_DT_BEG) VALUES (2, '720002', 'Стационар', '72', 1, '01.01.2000')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')", "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'Бюджет')",
        "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (7, '02', 'Пенсионер')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Поликлиника')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME) VALUES (301, 'Выздоровление')",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (1, 'Острое')",
        "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (105, 'Смерть')"});
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    // The global pointer is swapped for a private object. The old pointer is kept so that TearDown
    // can delete the replacement and put the old one back.
    FPrevPrivVar = gPrivVar;
    gPrivVar = new TPrivVar();
    gPrivVar->LPUId = 1;
    // GlbVarGet must come before the first use of gGlbVar just below; GlbVarFree in TearDown is
    // its counterpart.
    GlbVarGet(DtMdObj());
    gGlbVar->SetLpu(1);
    ASSERT_TRUE(gGlbVar->SyncSysKeys());
    // Keys are synchronised for institution 1 alone. Institution 2 stays without rows, which the
    // tests on another institution and on initialisation depend on.
    ASSERT_TRUE(gGlbVar->SyncLpuKeys(1));
    // The recorder is in place before the window is built, so a box raised during construction is
    // caught as well. The argument true makes it answer questions with yes.
    Shown = std::make_unique<MsgRecorder>(true);
    W = new TfrmGlbVars(nullptr);
    W->SetDtMdObj(DtMdObj());
    W->show();
  }
  void TearDown() override {
    // W is a QPointer and turns null if the window has already been destroyed, so this cannot
    // delete it twice. The window goes first because the globals below were set up for it.
    delete W.data();
    Shown.reset();
    GlbVarFree();
    delete gPrivVar;
    gPrivVar = FPrevPrivVar;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  // Institution and code together select the row: Stored(-1, "TPP_CD_OMS") reads a system key,
  // Stored(1, "LPU_TEL") a key of institution 1.
  QVariant Stored(int lpu, const char* code) const {
    return ValueCommitted(QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE LPU_ID = %1 AND GLBV_CD = '%2'")
                              .arg(lpu).arg(QLatin1String(code)));
  }
  // Sets a control: a text, a check ("1"/"0"), the list entry beginning with the value, a radio by index.
  void Set(const char* code, const QString& value) {
    // A failed ASSERT here leaves Set but not the test that called it; the test is marked as
    // failed and goes on with its next line.
    QWidget* w = W->Control(QLatin1String(code));
    ASSERT_NE(w, nullptr) << code;
    // Each cast gives null for a widget of another class, so the chain falls through to the
    // matching kind. What is left is treated as a container of radio buttons.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(value);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(value == QLatin1String("1"));
    else if (auto* b = qobject_cast<QComboBox*>(w)) {
      // The match is on the beginning of the entry. The cases pass the code with its comma, as in
      // "1,", so that an entry starting with "10," would not be taken for code 1.
      int i = 0;
      while (i < b->count() && !b->itemText(i).startsWith(value)) ++i;
      // The loop ends with i equal to the count when no entry matches, and that must not reach
      // setCurrentIndex.
      ASSERT_LT(i, b->count()) << code << " " << value.toStdString();
      b->setCurrentIndex(i);
    } else {
      // The value is a zero-based position among the radio buttons found under the container: "1"
      // checks the second one.
      auto radios = w->findChildren<QRadioButton*>();
      ASSERT_LT(value.toInt(), radios.size()) << code;
      radios[value.toInt()]->setChecked(true);
    }
  }
  // The click runs its handlers before it returns, so the result, the boxes and the stored rows
  // can be checked on the next line.
  void Ok() { W->btnOk->click(); }
  TAppPublObj FPubl;
  TPrivVar* FPrevPrivVar = nullptr;
  std::unique_ptr<MsgRecorder> Shown;
  QPointer<TfrmGlbVars> W;
};

TEST(GlbVarsMenu, RegisteredWindowEnablesTheCommand) {
  // Registration comes before the main window is built, because the menu learns of the registered
  // windows during construction.
  RegisterMainWindowForms();
  TfrmMnCorvina w;
  EXPECT_TRUE(w.CommandAction(QStringLiteral("Сервис|Константы"))->isEnabled());
}

TEST_F(GlbVarsTest, Screenshot) { SaveScreenshot(*W, "frmGlbVars"); }

TEST_F(GlbVarsTest, EveryControlIsStoredUnderItsScope) {
  // Value and Stored differ where the window converts its input. A list entry keeps the code
  // before the comma ("72," gives "72"), surrounding blanks are trimmed (" 1027700 " gives
  // "1027700"), a social status code becomes its id ("02" gives "7"), and "Аванс" is stored as
  // "3". Quotes inside texts must survive unchanged.
  const struct {
    const char* Code;
    // Selects the institution the row is looked up under: true reads -1, false reads 1.
    bool System;
    const char* Value;  // what is set
    const char* Stored;
  } cases[] = {
      {"TITLE_BOOKKEEPER_MAIN", false, "Гл. бухгалтер 'О'Нил'", "Гл. бухгалтер 'О'Нил'"},
      {"LPU_BOOKKEEPER_MAIN", false, "Иванова", "Иванова"},
      {"RGN_CD_MAIN", false, "72,", "72"},
      {"TPP_CD_BUDGET", true, "3,", "3"},
      {"TPP_CD_DMS", true, "2,", "2"},
      {"TPP_CD_OMS", true, "1,", "1"},
      {"TPP_CD_PAY", true, "2,", "2"},
      {"TPP_CD_OTHER", true, "3,", "3"},
      {"SMB_SEP", true, ";", ";"},
      {"ANONIM_NMB", false, "42", "42"},
      {"MM_STEP", false, "20", "20"},
      {"LPU_OID", false, "1.2.643.5", "1.2.643.5"},
      {"USLTP_ID_STD", true, "1,", "1"},
      {"USLTP_ID_EXP", true, "3,", "3"},
      {"PRSCRD_NMB_TP", false, "1", "1"},
      {"USL_CD_HOME_SET", false, "5, 7", "5, 7"},
      {"SCST_ID_ORGANIZ", true, "02", "7"},
      {"SCST_ID_UNORGANIZ", true, "02", "7"},
      {"SCST_ID_PENS", true, "02", "7"},
      {"SCST_ID_WORKING", true, "02", "7"},
      {"VISGL_CD_ZABOL_SET", true, "1, 2", "1, 2"},
      {"VISGL_CD_PROFIL_SET", true, "3", "3"},
      {"LPU_ADDR_DESCR", false, "ул. 'Мира', 1", "ул. 'Мира', 1"},
      {"LPU_TEL", false, "22-33-44", "22-33-44"},
      {"LPU_BANK_DESCR", false, "Банк \"Север\"", "Банк \"Север\""},
      {"LPU_OGRN", false, " 1027700 ", "1027700"},
      {"LPU_OKPO", false, "11", "11"},
      {"LPU_OKVED", false, "12", "12"},
      {"LPU_OKOPF", false, "13", "13"},
      {"LPU_OKFS", false, "14", "14"},
      {"LPU_OKONH", false, "15", "15"},
      {"LPU_BANK_NAME", false, "ПАО 'Банк'", "ПАО 'Банк'"},
      {"LPU_BANK_BIC", false, "047102001", "047102001"},
      {"LPU_BANK_OP_ACC", false, "4070", "4070"},
      {"LPU_BANK_CR_ACC", false, "3010", "3010"},
      {"PRSSL_VIS_DT_MAX_CHECK", false, "0", "0"},
      {"UNLOAD_DLL", true, "1", "1"},
      {"OSSID_PRSCRD_NMB_EXT", false, "1", "1"},
      {"USE_PHONE_MASK", false, "1", "1"},
      {"IS_LINK_PERSON", false, "1", "1"},
      {"IS_PRINT_SECOND_PAGE", false, "1", "1"},
      {"IS_CALC_PRSCERTIFPAY_NMB", false, "1", "1"},
      {"USLGRP_CD_AMBUL", true, "2,", "2"},
      {"RSLTOBR_ID_OK", true, "301,", "301"},
      {"DSCH_CD_FIRST_SET", true, "1", "1"},
      {"DSCH_CD_FIRST", true, "1,", "1"},
      {"DSCH_CD_SECOND", true, "1,", "1"},
      {"USLGRP_CD_STAC", true, "2,", "2"},
      {"ISHDZAB_ID_DEATH_STAC", true, "105,", "105"},
      {"WEIGHT_BITH_MIN_NORM", true, "2500", "2500"},
      {"USLGRP_CD_DAYSTAC", true, "2,", "2"},
      {"ISHDZAB_ID_DEATH_DAYSTAC", true, "105,", "105"},
      {"IS_MDHLP_DAYSTAC_SPEC", false, "1", "1"},
      {"LPU_CNTRCT_DESCR", false, "ООО \"Клиника\"", "ООО \"Клиника\""},
      {"LPU_REPRES_HEADER", false, "Директор", "Директор"},
      {"LPU_REPRES_FOOTER", false, "Петров", "Петров"},
      {"PUBLIC_USL_NAME_CHECK", false, "Услуги", "Услуги"},
      {"IS_PUBLIC_USL_NAME_CHECK", false, "1", "1"},
      {"PAYMENT_MODE", false, "Аванс", "3"},
      {"CNTRCT_EXCTV_REQ", false, "1", "1"},
      {"CNTRCTITM_EXCTV_REQ", false, "1", "1"},
      {"GLBV_DAY_BEG", false, "15", "15"},
      {"GLBV_MONTH_INDIC_BEG", false, "1", "1"},
      {"IS_CNTRCT_REPRES_SINGLE", false, "0", "0"},
      {"IS_CNTRCT_ANNX_PRINT", false, "0", "0"},
      {"IS_CNTRCT_ACT_PRINT", false, "0", "0"},
      {"IS_PRS_IDS_PAY_PRINT", false, "0", "0"},
      {"PAYMASTER_FROM_CRM", false, "1", "1"},
      {"LPU_NAME_HSPLST", false, "ГБУЗ", "ГБУЗ"},
      {"LPU_ADDR_DESCR_HSPLST", false, "г. Тюмень", "г. Тюмень"},
  };
  // All controls are filled before a single OK, so the test also shows that saving one key does
  // not disturb another.
  for (const auto& c : cases) Set(c.Code, QString::fromUtf8(c.Value));
  auto* func = qobject_cast<QListWidget*>(W->Control("USE_FUNC"));
  // The count is checked first because item() returns null for a row out of range, and rows 0 and
  // 2 are used right after.
  ASSERT_EQ(func->count(), 4);
  func->item(0)->setCheckState(Qt::Checked);
  func->item(2)->setCheckState(Qt::Checked);
  Ok();
  // If the save was refused, the recorded messages are printed as the reason, and the row
  // comparisons are skipped.
  ASSERT_EQ(W->result(), QDialog::Accepted) << Shown->Texts().join('\n').toStdString();
  for (const auto& c : cases)
    EXPECT_EQ(Stored(c.System ? -1 : 1, c.Code).toString(), QString::fromUtf8(c.Stored)) << c.Code;
  // One list control feeds four separate keys. Checked rows 0 and 2 give "1" for USE_DISP_UCH and
  // USE_UCH, while the unchecked rows must be written as "0". Only the first element names
  // std::pair, which is enough for the array's element type to be deduced.
  for (const auto& [code, on] : {std::pair{"USE_DISP_UCH", "1"}, {"USE_CONTR", "0"}, {"USE_UCH", "1"}, {"USE_HSP_SHEET", "0"}})
    EXPECT_EQ(Stored(1, code).toString(), QLatin1String(on)) << code;
}

TEST_F(GlbVarsTest, EqualPaymentTypesAndBadNumbersKeepTheWindowOpen) {
  Set("TPP_CD_OMS", "");  // the blank entries
  Set("TPP_CD_DMS", "");
  Ok();
  EXPECT_TRUE(W->isVisible());
  EXPECT_TRUE(Shown->Last().contains(QStringLiteral("Коды видов оплаты по ОМС и ДМС должны быть разными")))
      << Shown->Last().toStdString();
  // Two different codes get past the payment type check, so the second press reaches the check on
  // numbers.
  Set("TPP_CD_OMS", "1,");
  Set("TPP_CD_DMS", "2,");
  Set("ANONIM_NMB", "12А");
  // Without clearing, Last() could still return the box from the first press.
  Shown->Clear();
  Ok();
  EXPECT_TRUE(W->isVisible());
  EXPECT_TRUE(Shown->Last().contains(QStringLiteral("12А"))) << Shown->Last().toStdString();
  // The valid choice "1," was on screen during the second press, yet the key still holds -1: one
  // bad number holds back the whole save, not just its own field.
  EXPECT_EQ(Stored(-1, "TPP_CD_OMS").toString(), QStringLiteral("-1"));
}

TEST_F(GlbVarsTest, AnUnsetServiceTypeShowsBlankAndStaysUnset) {
  auto* std = qobject_cast<QComboBox*>(W->Control("USLTP_ID_STD"));
  // Index -1 is Qt's "nothing selected". The unset key must not appear as the first service type.
  EXPECT_EQ(std->currentIndex(), -1);
  // The two payment types have to differ before OK is accepted; they are filled here so that the
  // save can go through.
  Set("TPP_CD_OMS", "1,");
  Set("TPP_CD_DMS", "2,");
  Ok();
  ASSERT_EQ(W->result(), QDialog::Accepted);
  // Saving a blank list writes -1 back, so opening and accepting the window does not assign a
  // service type by accident.
  EXPECT_EQ(Stored(-1, "USLTP_ID_STD").toString(), QStringLiteral("-1"));
}

TEST_F(GlbVarsTest, AnotherInstitutionWithoutRowsKeepsItsSettingsAndSystemKeysAreSaved) {
  auto* lpu = W->cmbBxLPUEnabled;
  int i = 0;
  while (i < lpu->count() && !lpu->itemText(i).contains(QStringLiteral("Стационар"))) ++i;
  ASSERT_LT(i, lpu->count());
  lpu->setCurrentIndex(i);
  // The handler is called directly after the index is changed from code; it switches the window to
  // the chosen institution.
  W->cmbBxLPUEnabledClick();
  EXPECT_EQ(W->ShownLpuId(), 2);
  // The telephone is entered after the switch, so it belongs to institution 2.
  Set("LPU_TEL", "555");
  Set("TPP_CD_OMS", "1,");
  Set("TPP_CD_DMS", "2,");
  Ok();
  ASSERT_EQ(W->result(), QDialog::Accepted) << Shown->Texts().join('\n').toStdString();
  EXPECT_EQ(Stored(2, "LPU_TEL").toString(), QStringLiteral("555"));
  EXPECT_TRUE(VarIsNull(Stored(1, "LPU_TEL")));  // institution 1 keeps its Null
  // System keys land under -1 even though the window is showing institution 2.
  EXPECT_EQ(Stored(-1, "TPP_CD_DMS").toString(), QStringLiteral("2"));
}

TEST_F(GlbVarsTest, InitialisationAsksAndCreatesTheRows) {
  auto* lpu = W->cmbBxLPUEnabled;
  // The last entry is expected to be institution 2; the ASSERT on ShownLpuId confirms it before
  // anything is created.
  lpu->setCurrentIndex(lpu->count() - 1);
  W->cmbBxLPUEnabledClick();
  ASSERT_EQ(W->ShownLpuId(), 2);
  W->btnInitGlbVarLPU->click();
  // At least two boxes are needed, because the next check reads the one before the last: first the
  // question, then the outcome.
  ASSERT_GE(Shown->Texts().size(), 2);
  EXPECT_EQ(Shown->Texts()[Shown->Texts().size() - 2],
            QStringLiteral("Выполнить создание глобальных переменных для выбранного ЛПУ?"));
  EXPECT_EQ(Shown->Last(), QStringLiteral("Инициализация ЛПУ выполнена успешно!"));
  // Institution 2 had no rows, so this 15 was written by the initialisation itself.
  EXPECT_EQ(Stored(2, "MM_STEP").toString(), QStringLiteral("15"));
}

TEST_F(GlbVarsTest, DepartmentPickerNeedsAnActiveInstitution) {
  // The active institution is taken away while the window is already open, so the button has to
  // look at the setting at the moment of the click.
  gGlbVar->LpuId = -1;
  W->btnEditPodrCdJoinSet->click();
  EXPECT_TRUE(Shown->Last().contains(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)")))
      << Shown->Last().toStdString();
  EXPECT_FALSE(W->btnRefPodr->isEnabled());  // no departments window in this program yet
}

TEST_F(GlbVarsTest, AfterOkTheMenusFollowTheSwitches) {
  RegisterMainWindowForms();
  RegisterFormClass<TfrmGlbVars>(QStringLiteral("TfrmUch"));  // a stand-in for the district window
  TfrmMnCorvina mn;
  mn.DtMdObj = DtMdObj();
  QAction* uch = mn.CommandAction(QStringLiteral("Справочник|Участок"));
  ASSERT_NE(uch, nullptr);
  // The district window is registered, but USE_UCH is still off, so the command must end up
  // disabled.
  mn.EnableMenusByGlbVar();
  EXPECT_FALSE(uch->isEnabled());
  const TMenuCmd* row = nullptr;
  for (const TMenuCmd& c : MenuCmdTable())
    if (QString::fromUtf8(c.Path) == QStringLiteral("Сервис|Константы")) row = &c;
  ASSERT_NE(row, nullptr);
  // The handler is prepared before RunCommand, which does not return until the modal window has
  // closed.
  OnModal<TfrmGlbVars>([](TfrmGlbVars* d) {
    qobject_cast<QListWidget*>(d->Control("USE_FUNC"))->item(2)->setCheckState(Qt::Checked);  // "Учет пациентов по участкам"
    // Set works on the fixture's own window W, so the lists of this second window are filled here
    // with the same prefix match.
    for (const auto& [code, prefix] : {std::pair{"TPP_CD_OMS", "1,"}, {"TPP_CD_DMS", "2,"}}) {
      auto* b = qobject_cast<QComboBox*>(d->Control(QLatin1String(code)));
      for (int i = 0; i < b->count(); ++i)
        if (b->itemText(i).startsWith(QLatin1String(prefix))) b->setCurrentIndex(i);
    }
    d->btnOk->click();
  });
  mn.RunCommand(*row);
  EXPECT_EQ(Stored(1, "USE_UCH").toString(), QStringLiteral("1"));
  // EnableMenusByGlbVar is not called again by the test: running the command must refresh the
  // menus itself.
  EXPECT_TRUE(uch->isEnabled());
}
