// Each main dialog rendered offscreen to a PNG in the build tree
// (screenshots/), for review; the pictures are not compared.
#include "AppType.h"
#include "FileNameXMLMaster.h"
#include "FakePrinter.h"
#include "Indic.h"
#include "MemoEdit.h"
#include "PrintSetupUnit.h"
#include "PrmCheckXML.h"
#include "PrmDelWithRepl.h"
#include "PrmProgramUsl.h"
#include "PrmBase.h"
#include "RefTree.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "Screenshot.h"
#include "ViewHspLst.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds the dialogs one after another, fills some with sample data and passes each to Shoot,
// which saves the picture and closes the window. Whatever should be visible must therefore be set
// before Shoot is called. Each dialog lives in a block of its own and is destroyed before the next
// one is built.
void Shoot(QWidget& w, const char* name) {
  SaveScreenshot(w, QString::fromUtf8(name));
  w.close();
}

TEST(ScreenshotTest, ReferenceAndRegistryDialogs) {
  {
    TfrmRefTree d;
    d.setWindowTitle("Выбор записи");
    Shoot(d, "frmRefTree");
  }
  {
    TfrmPrmDelWithRepl d;
    Shoot(d, "frmPrmDelWithRepl");
  }
  {
    // Declared before the dialog, the list is destroyed after it, so the pointer handed over stays
    // valid for the dialog's whole life.
    TStringList programmes(true);
    programmes.AddObject("Диспансеризация", new TObjVar(1));
    TfrmPrmProgramUsl d;
    d.SetValueName("Программа");
    d.SetItemName("Услуги");
    d.SetValueLst(&programmes);
    Shoot(d, "frmPrmProgramUsl");
  }
  {
    TfrmPrmCheckXML d;
    Shoot(d, "frmPrmCheckXML");
  }
  {
    TfrmFileNameXMLMaster d;
    Shoot(d, "frmFileNameXMLMaster");
  }
}

TEST(ScreenshotTest, MainDialogs) {
  // A fake printer keeps the printers of the machine out of the pictures; it has to be installed
  // before the setup dialog is built.
  auto fake = std::make_shared<TFakePrinterSystem>();
  fake->Printers = {TFakePrinterSystem::Make("Laser", 600, 100)};
  SetPrinterSystem(fake);
  {
    TfrmPrmBase d;
    d.setWindowTitle("Параметры");
    Shoot(d, "frmPrmBase");
  }
  {
    TStringList items(true);
    // Each item's value is its own name, which is why the id set below is given as text.
    for (const char* n : {"Терапия", "Хирургия", "Педиатрия"}) items.AddObject(n, new TObjVar(QString(n)));
    TfrmRepPrmCheckLst d;
    d.SetValueName("Отделение");
    d.SetItems(&items);
    d.SetIdSet("Хирургия");
    Shoot(d, "frmRepPrmCheckLst");
  }
  {
    TfrmMemoEdit d;
    d.SetMemoText("Текст для правки\nвторая строка");
    Shoot(d, "frmMemoEdit");
  }
  {
    TfrmIndic d;
    d.SetMaxValue(4);
    d.StepIt();
    Shoot(d, "frmIndic");
  }
  {
    TfmSetupPrinter d;
    d.SetBlankSize(2100, 2970);
    Shoot(d, "fmSetupPrinter");
  }
  {
    TfrmViewHspLst v;
    // This view keeps its initial kind and gets data; the next one sets another kind and stays
    // without data.
    THospListData data;
    data.Surname = "ИВАНОВ";
    data.DtCreate = QDate(2024, 5, 17);
    data.Itm1MdSpc = "ТЕРАПЕВТ ПРЕД ВК";
    v.SetHospListData(data);
    Shoot(v, "frmViewHspLst_10");
  }
  {
    TfrmViewHspLst v;
    v.SetKind(TfrmViewHspLst::kPrsDir);
    Shoot(v, "frmViewHspLst_20");
  }
  SetPrinterSystem(nullptr);
}

}  // namespace
