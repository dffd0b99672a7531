// The four service dialogs and the export dialog, offscreen on a fresh
// database, driven through their controls.
#include <QCheckBox>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AppType.h"
#include "CheckListBox.h"
#include "ModalDriver.h"
#include "PrintQString.h"
#include "PrmExportUsl.h"
#include "Screenshot.h"
#include "RefUslEdt.h"
#include "RefUslPriceEdt.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeFileName.h"
#include "UnLPU.h"
#include "UnModel.h"
#include "UnOperation.h"
#include "UnUslOperation.h"
#include "UnUslPodr.h"
#include "UslFixture.h"
#include "UslOperEdt.h"
#include "UslPodrEdt.h"

namespace {

// The dialogs are created directly, filled through their widgets and accepted with the OK button,
// after which the stored row is read back by SQL. They are opened with show() and not as modal
// loops, so the test keeps control and can check that a refused OK leaves the dialog visible. The
// service and price dialogs work on the shared module Usl, which must be opened or positioned
// before they are shown. The operation and department dialogs work on value objects that the test
// prepares with an owner or id and a state.
class RefUslDialogsTest : public UslTest {
protected:
  void SetUp() override {
    UslTest::SetUp();
    // The payment kinds steer the price dialog: kind 1 offers the group calculation for a course
    // price, kind 2 does not and refuses a region kind.
    gGlbVar->TppCdOms = 1;
    gGlbVar->TppCdPay = 2;
    // A disabled institution is left out of the dialog's list, so they are enabled here. Price 1
    // has no institution, which the dialog shows as "Все ЛПУ". Its id is given by hand, so the
    // sequence is moved on to keep generated ids clear of it.
    ExecCommitted({"UPDATE LPU SET LPU_ENABLED = 1, LPU_DT_BEG = '01.01.2000'",
                   "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_NAME) VALUES (5, 'st01', 'Группа')",
                   "UPDATE USL SET CSG_ID = 5 WHERE USL_CD = 11",
                   "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (1, 11, "
                   "1, '01.01.2019', 1, 100, NULL)",
                   "ALTER SEQUENCE GEN_USLPR_ID RESTART WITH 10"});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no dialog is tried on a
    // tree that did not open.
    ASSERT_TRUE(Usl->OpenUslTree(11, false));
  }
  // A price dialog shown on service 11 in the mode.
  std::unique_ptr<TfrmRefUslPriceEdt> PriceDialog(int mode) {
    auto d = std::make_unique<TfrmRefUslPriceEdt>();
    // The module, mode and service are set before show(). Mode 3 starts a new price, mode 2
    // changes the one last read with RefreshUslPrice.
    d->SetDtMdRefUsl(Usl.get());
    d->SetMode(mode);
    d->SetUslId(11);
    d->show();
    return d;
  }
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is emitted
  // by hand to run the dialog's reaction. The value is the item's data, not its position: -1 finds
  // the entry for "no region kind".
  static void Choose(QComboBox* box, int value) {
    box->setCurrentIndex(box->findData(value));
    emit box->activated(box->currentIndex());
  }
};

TEST_F(RefUslDialogsTest, ServiceDialogShowsTheParentCodeAndSaves) {
  // A root service has no code prefix. Under service 11, whose joined code is 01.01, the label
  // shows "01.01." in front of the part to be typed.
  const struct {
    QVariant parent;
    int level;
    const char* label;
  } cases[] = {{VarNull(), 0, "* Код:"}, {11, 2, "* Код: 01.01."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MsgRecorder boxes;
    // Mode 0 is a new service, mode 1 a change. The id is reset too, because the save of the
    // previous pass left its own there.
    Usl->SetEdtMode(0);
    Usl->SetUslId(VarNull());
    Usl->RefData->ParentId = c.parent;
    Usl->RefData->Level = c.level;
    ASSERT_TRUE(Usl->OpenUslEdt(VarNull()));
    TfrmRefUslEdt d;
    d.SetDtMdRefUsl(Usl.get());
    d.show();
    EXPECT_EQ(d.lblUslCd->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(d.lblDSStatus->text(), "Новая запись");
    EXPECT_FALSE(d.cmbBxMdExmDir->isEnabled());
    d.Check("USL_MDEXMDIR_HDR")->setChecked(true);
    EXPECT_TRUE(d.cmbBxMdExmDir->isEnabled());
    // Unticked again, so the service saved below goes without a direction.
    d.Check("USL_MDEXMDIR_HDR")->setChecked(false);
    // A required value missing: the module's message, the dialog stays.
    d.btnOk->click();
    EXPECT_EQ(boxes.Texts(), QStringList{"Не указано значение поля 'Код'"});
    EXPECT_TRUE(d.isVisible());
    boxes.Clear();
    // The type, group and third reference are typed as codes. The dialog finds the name itself, as
    // the type label shows after the save.
    for (auto [field, text] : {std::pair{"USL_CD", "07"}, std::pair{"USL_NAME", "Новая"}, std::pair{"USLTP_ID", "1"},
                               std::pair{"USLGRP_CD", "5"}, std::pair{"SELR_CD", "1"}})
      d.Edit(QLatin1String(field))->setText(QString::fromUtf8(text));
    d.btnOk->click();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The seeded services have ids from 10 to 14, so an id of 100 or more was generated by the
    // save.
    EXPECT_EQ(Usl->UslId.toInt() >= 100, true);
    EXPECT_EQ(d.NameLabel("USLTP_ID")->text(), "Стандартный");
    // The edit query is closed before the next pass opens it for another parent.
    Usl->CloseUslEdt();
  }
  // The second pass joined the parent's 01.01 and the typed 07. The first pass saved the same 07
  // as a root, so it does not match.
  EXPECT_EQ(Count("USL", "WHERE USL_CD_JOIN = '01.01.07'"), 1);
}

TEST_F(RefUslDialogsTest, PriceDialogEnablingByCalculationKind) {
  MsgRecorder boxes;
  auto d = PriceDialog(3);
  // A new price: the working date, the active institution, the first payment
  // kind, no region kind, the first calculation kind.
  EXPECT_EQ(d->dtPckrUslPrDt->date(), QDate(2020, 1, 1));
  EXPECT_EQ(d->cmbBxLpu->currentData().toInt(), 1);
  EXPECT_FALSE(d->cmbBxLpu->isEnabled());
  // The entry for all institutions is in the list although the active one is preselected and the
  // box is locked.
  EXPECT_EQ(d->cmbBxLpu->itemText(0), "Все ЛПУ");
  EXPECT_EQ(d->cmbBxTpp->currentData().toInt(), 1);
  EXPECT_EQ(d->cmbBxRgnTp->currentData().toInt(), -1);
  EXPECT_EQ(d->cmbBxClcr->currentData().toInt(), 1);
  // The value object already holds the preselected payment kind, before OK is clicked.
  EXPECT_EQ(d->Price()->TppCd(), 1);
  // Calculation kind 1 opens the service price, kind 2 the course price and kind 3 neither. The
  // group calculation needs a course price together with payment kind 1.
  const struct {
    int tpp, clcr;
    bool service, course, csg;
  } cases[] = {
      {1, 1, true, false, false}, {1, 2, false, true, true}, {2, 2, false, true, false}, {1, 3, false, false, false}};
  for (const auto& c : cases) {
    // Prints the pair as two digits: 22 is payment kind 2 with calculation kind 2.
    SCOPED_TRACE(c.tpp * 10 + c.clcr);
    Choose(d->cmbBxTpp, c.tpp);
    Choose(d->cmbBxClcr, c.clcr);
    EXPECT_EQ(d->edUslPrPrice->isEnabled(), c.service);
    EXPECT_EQ(d->edPrsCsPrice->isEnabled(), c.course);
    EXPECT_EQ(d->btnCalcCsg->isEnabled(), c.csg);
  }
  // The group's course price offered; No keeps the edit.
  ExecCommitted({"INSERT INTO CLINSTATGRPCOEFF (USL_ID, CSGCF_DT_BEG, CSGCF_BZTSZ, CSGCF_KOEF_Z, CSGCF_KOEF_UP, CSGCF_KOEF_D, "
                 "CSGCF_KOEF_U) VALUES (11, '01.01.2020', 1000, 1.5, 1, 1, 1)"});
  Choose(d->cmbBxTpp, 1);
  Choose(d->cmbBxClcr, 2);
  // A value unlike the calculated one, so that answering No (7 stays) and Yes (1500.00) can be
  // told apart.
  d->edPrsCsPrice->setText("7");
  boxes.SetAnswer(false);
  d->btnCalcCsg->click();
  EXPECT_EQ(boxes.Texts(), QStringList{"Расчетная цена курса: 1500.00 руб. Подставить расчетное значение?"});
  EXPECT_EQ(d->edPrsCsPrice->text(), "7");
  boxes.SetAnswer(true);
  d->btnCalcCsg->click();
  EXPECT_EQ(d->edPrsCsPrice->text(), "1500.00");
  boxes.Clear();
  // The value object's checks keep the dialog open.
  d->edPrsCsPrice->clear();
  d->btnOk->click();
  EXPECT_EQ(boxes.Texts(), QStringList{"Не указано значение поля 'Цена курса'"});
  EXPECT_TRUE(d->isVisible());
  boxes.Clear();
  // Payment kind 2 together with a region kind is a forbidden pair. OK reports it and keeps the
  // dialog open, so the same dialog can be corrected and accepted below.
  Choose(d->cmbBxTpp, 2);
  Choose(d->cmbBxRgnTp, 1);
  // A decimal comma is accepted: "10,5" is stored as 10.50.
  d->edPrsCsPrice->setText("10,5");
  d->btnOk->click();
  EXPECT_EQ(boxes.Texts(), QStringList{"Для вида оплаты 'Платно' вид региона не указывается"});
  boxes.Clear();
  Choose(d->cmbBxRgnTp, -1);
  d->btnOk->click();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // In SQL joining text with NULL gives NULL, so the service price, expected to be empty, goes
  // through COALESCE. Without it the whole result would be lost.
  EXPECT_EQ(Text(QStringLiteral("SELECT TPP_CD || '|' || CLCR_CD || '|' || COALESCE(USLPR_PRICE, 'NULL') || '|' || PRSCS_PRICE "
                                "|| '|' || LPU_ID FROM USLPRICE WHERE USLPR_ID = %1").arg(d->Price()->Id())),
            "2|2|NULL|10.50|1");
}

TEST_F(RefUslDialogsTest, PriceWithoutInstitutionKeepsIt) {
  // Reads price 1 into the module first, since mode 2 changes the price that the module holds.
  Usl->RefreshUslPrice(1);
  MsgRecorder boxes;
  auto d = PriceDialog(2);
  EXPECT_EQ(d->cmbBxLpu->currentText(), "Все ЛПУ");
  EXPECT_EQ(d->edUslPrPrice->text(), "100.00");
  // From a service price to a course price: the service price goes.
  Choose(d->cmbBxClcr, 2);
  // The field is emptied by the change of kind itself, and the save then stores NULL for it.
  EXPECT_TRUE(d->edUslPrPrice->text().isEmpty());
  d->edPrsCsPrice->setText("250");
  d->btnOk->click();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  // The institution must come back as NULL: an unchanged "Все ЛПУ" must not turn into the active
  // institution.
  EXPECT_EQ(Text("SELECT CLCR_CD || '|' || COALESCE(USLPR_PRICE, 'NULL') || '|' || PRSCS_PRICE || '|' || COALESCE(LPU_ID, "
                 "'NULL') FROM USLPRICE WHERE USLPR_ID = 1"),
            "2|NULL|250.00|NULL");
  // An amount below one is written without the leading zero.
  EXPECT_EQ(TfrmRefUslPriceEdt::PriceText(0.5), ".50");
}

// The price's institution, left out of the list (disabled, or ended before
// the working date), is shown as itself and stored, never "Все ЛПУ".
TEST_F(RefUslDialogsTest, PriceKeepsAnInstitutionTheListLeavesOut) {
  // Institution 1 is disabled and institution 2 ended the day before the working date, so neither
  // is offered by the list. Number 5 has no row at all.
  ExecCommitted({"UPDATE LPU SET LPU_ENABLED = 0 WHERE LPU_ID = 1",
                 "UPDATE LPU SET LPU_DT_END = '31.12.2019', RGN_CD = '72' WHERE LPU_ID = 2",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, LPU_ID) VALUES (2, 11, "
                 "1, '01.01.2019', 1, 200, 2)"});
  // The text shown depends on what is known: code and name for 1, the region code 72 in front for
  // 2, and the bare number for 5.
  const struct {
    const char* Name;
    int Mode, PriceId, Lpu;
    const char* Shown;
  } cases[] = {{"new price, active institution disabled", 3, -1, 1, "000001, Первое"},
               {"price of an ended active institution, changed", 2, 2, 2, "72, 000002, Второе"},
               {"new price, active institution without a row", 3, -1, 5, "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    gGlbVar->LpuId = c.Lpu;  // the active institution, whose prices the list shows
    // The tree is reopened after the active institution changes, so that the price list is read
    // for the new one before price 2 is looked up.
    ASSERT_TRUE(Usl->OpenUslTree(11, false));
    if (c.PriceId > 0) Usl->RefreshUslPrice(c.PriceId);
    MsgRecorder boxes;
    auto d = PriceDialog(c.Mode);
    EXPECT_EQ(d->cmbBxLpu->currentData().toInt(), c.Lpu);
    EXPECT_EQ(d->cmbBxLpu->currentText(), QString::fromUtf8(c.Shown));
    d->edUslPrPrice->setText("300");
    d->btnOk->click();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
    // A lost institution would be stored as NULL and read here as 0, which matches none of the
    // expected ids.
    EXPECT_EQ(Text(QStringLiteral("SELECT COALESCE(LPU_ID, 0) FROM USLPRICE WHERE USLPR_ID = %1").arg(d->Price()->Id())),
              QString::number(c.Lpu));
  }
}

TEST_F(RefUslDialogsTest, OperationDialogNormalisesTheCode) {
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A16.01.001', 'Операция', "
                 "'01.01.2000')"});
  TUslOper oper(DtMdObj());
  // A new link needs its owner service, the insert state and a start date. The operation itself is
  // left for the dialog to find from the typed code.
  oper.SetOwnerId(11);
  oper.SetDataSetState(dssInsert);
  oper.SetDtBeg(QDate(2020, 1, 1));
  TfrmUslOperEdt d;
  d.SetUslOper(&oper);
  d.SetOnDate(QDate(2020, 1, 1));
  d.show();
  MsgRecorder boxes;
  // A code that is not in the table: one message, the dialog stays and no link is stored.
  d.edOperCd->setText("B99.999.999.999.999");
  d.btnOk->click();
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Count("USLOPERATION"), 0);
  boxes.Clear();
  // The table holds the code with a Latin letter, so the match succeeds only if the dialog turns
  // the look-alike Cyrillic one into it.
  d.edOperCd->setText(QStringLiteral("А16.01.001"));  // a Cyrillic first letter
  d.btnOk->click();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(d.lblOperName->text(), "Операция");
  // Joins the row into one text: service 11, operation 7, the start date, and "-" for an end that
  // was left open.
  EXPECT_EQ(Text("SELECT USL_ID || ':' || OPER_ID || ':' || USLOPER_DT_BEG || ':' || COALESCE(USLOPER_DT_END, '-') FROM "
                 "USLOPERATION"),
            "11:7:2020-01-01:-");
}

TEST_F(RefUslDialogsTest, DepartmentDialogChecksCodesAndClearsTheEnd) {
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (7, 1, '01', "
                 "'Поликлиника', '01', 'Поликлиника')",
                 "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG, USLPODR_DT_END) VALUES (3, 11, 7, "
                 "'01.01.2019', '31.12.2030')"});
  TUslPodr link(DtMdObj());
  // Only the id and the edit state are given. The codes, names and dates checked below come from
  // the stored rows behind link 3.
  link.SetId(3);
  link.SetDataSetState(dssEdit);
  // Both objects are declared before the dialog, which receives pointers to them, and so they
  // outlive it.
  TLPU lpu(DtMdObj());
  TfrmUslPodrEdt d;
  d.SetUslPodr(&link);
  d.SetLpu(&lpu);
  d.show();
  EXPECT_EQ(d.edLpuCd->text(), "000001");
  EXPECT_EQ(d.lblPodrName->text(), "Поликлиника");
  EXPECT_TRUE(d.chBxDtEnd->isChecked());
  MsgRecorder boxes;
  d.edLpuCd->setText("999999");
  d.btnOk->click();
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(d.isVisible());
  // The name of the former institution is cleared, so it does not stand beside a code it does not
  // belong to.
  EXPECT_TRUE(d.lblLpuName->text().isEmpty());
  boxes.Clear();
  d.edLpuCd->setText("000001");
  // Unticking the box means "no end date": the picker is disabled, and the stored 31.12.2030
  // becomes NULL, read below as "-". The start date stays as it was.
  d.chBxDtEnd->setChecked(false);
  EXPECT_FALSE(d.dtPckrDtEnd->isEnabled());
  d.btnOk->click();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(Text("SELECT PODR_ID || ':' || USLPODR_DT_BEG || ':' || COALESCE(USLPODR_DT_END, '-') FROM USLPODR"),
            "7:2019-01-01:-");
}

TEST_F(RefUslDialogsTest, ExportDialogTakesTheTickedCodes) {
  TStringList roots(true);
  Usl->FillUslRootLst(roots, QDate(2020, 1, 1));
  TfrmPrmExportUsl d;
  d.SetItems(roots);
  d.frameFileNameOut->SetFileName("/tmp/UslData.xml");
  // Format 1 is XML, format 0 DBF.
  d.frameFileNameOut->SetFileFormat(1);
  d.frameFileNameOut->FrameEnter();
  d.show();
  EXPECT_EQ(d.windowTitle(), "Параметры отчета");
  EXPECT_EQ(d.frameChLstBoxUsl->lblHead->text(), "Услуга");
  d.frameChLstBoxUsl->chLstBox->SetChecked(0, true);
  // The ticked position is turned back into a service code: the first root is 01.
  EXPECT_EQ(d.CheckedCodes(), QStringList{"01"});
  MsgRecorder boxes;
  // The name contradicts the chosen XML format, so OK refuses it and the dialog stays open.
  d.frameFileNameOut->edFileName->setText("/tmp/UslData.dbf");
  d.btnOk->click();
  EXPECT_EQ(boxes.Texts(), QStringList{"Указан не XML файл!"});
  EXPECT_TRUE(d.isVisible());
}

// The file button of an empty name starts in the user's private folder with
// "Data." and the format's extension.
TEST_F(RefUslDialogsTest, FileButtonStartsInThePrivateFolder) {
  QTemporaryDir dir;
  // The folder is a global shared with other tests, so it is put back at the end.
  const QString keptPrivDir = gPrivDir;
  gPrivDir = dir.path();
  TfrmPrmExportUsl d;
  d.show();
  for (const auto& [format, file] : {std::pair{0, "Data.dbf"}, std::pair{1, "Data.xml"}}) {
    SCOPED_TRACE(file);
    d.frameFileNameOut->cmbBxFileFormatShar->setCurrentIndex(format);
    d.frameFileNameOut->edFileName->clear();
    QString folder, name;
    OnModal<QFileDialog>([&folder, &name](QFileDialog* f) {
      folder = f->directory().absolutePath();
      // This is the object name of the line edit in Qt's own file dialog. If it is not found, name
      // stays empty and the comparison below fails.
      if (auto* edit = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
      f->reject();
    });
    d.frameFileNameOut->spBtnFileNameDBF->click();
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(name, QString::fromLatin1(file));
    // Cancelling must not carry the suggested name over into the dialog.
    EXPECT_TRUE(d.frameFileNameOut->edFileName->text().isEmpty());
  }
  gPrivDir = keptPrivDir;
}

TEST_F(RefUslDialogsTest, Screenshots) {
  MsgRecorder boxes;
  Usl->SetEdtMode(1);
  Usl->SetUslId(11);
  ASSERT_TRUE(Usl->OpenUslEdt(11));
  {
    // The block destroys the dialog before CloseUslEdt closes the query that it displays.
    TfrmRefUslEdt d;
    d.SetDtMdRefUsl(Usl.get());
    SaveScreenshot(d, "frmRefUslEdt");
  }
  Usl->CloseUslEdt();
  Usl->RefreshUslPrice(1);
  // The temporary dialog lives to the end of the full expression, so it is still there while the
  // screenshot is taken.
  SaveScreenshot(*PriceDialog(2), "frmRefUslPriceEdt");
  // Links 4 and 3 are stored with their operation and department, so that the two dialogs below
  // open in the edit state on filled rows.
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A16.01.001', 'Операция', "
                 "'01.01.2000')",
                 "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (4, 11, 7, '01.01.2020')",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_NAME, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (7, 1, '01', "
                 "'Поликлиника', '01', 'Поликлиника')",
                 "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (3, 11, 7, '01.01.2019')"});
  {
    TUslOper oper(DtMdObj());
    oper.SetId(4);
    oper.SetDataSetState(dssEdit);
    TfrmUslOperEdt d;
    d.SetUslOper(&oper);
    d.SetOnDate(QDate(2020, 1, 1));
    SaveScreenshot(d, "frmUslOperEdt");
  }
  {
    TUslPodr link(DtMdObj());
    link.SetId(3);
    link.SetDataSetState(dssEdit);
    TLPU lpu(DtMdObj());
    TfrmUslPodrEdt d;
    d.SetUslPodr(&link);
    d.SetLpu(&lpu);
    SaveScreenshot(d, "frmUslPodrEdt");
  }
  TStringList roots(true);
  Usl->FillUslRootLst(roots, QDate(2020, 1, 1));
  TfrmPrmExportUsl d;
  d.SetItems(roots);
  // The path is only shown for the picture; the dialog is not accepted.
  d.frameFileNameOut->SetFileName("/home/user/PrivDir/UslData.xml");
  d.frameFileNameOut->SetFileFormat(1);
  d.frameFileNameOut->FrameEnter();
  SaveScreenshot(d, "frmPrmExportUsl");
  // Covers the whole test: none of the dialogs may report anything while it loads and is drawn.
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

}  // namespace
