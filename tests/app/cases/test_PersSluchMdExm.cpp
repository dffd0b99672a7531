// The examination case window, driven offscreen over case 50.
#include "AppDef.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPersSluchEdt.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "LookupEh.h"
#include "MdExmFixture.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PersSluchMdExm.h"
#include "Screenshot.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "PrintQString.h"

namespace {
// Every test starts with the results of the case already loaded into Dm and a new window bound to
// that data module. The tests choose the mode with SetMode and show the window themselves, then
// compare what the grids, the datasets and the database hold.
class MdExmFormTest : public MdExmTest {
protected:
  // The base goes first because Load and Dm come from it. A failed Load ends SetUp early with Form
  // still null, and GoogleTest then skips the test body but still runs TearDown, where resetting
  // an empty pointer does nothing.
  void SetUp() override {
    MdExmTest::SetUp();
    ASSERT_TRUE(Load());
    Form = std::make_unique<TfrmPersSluchMdExm>();
    Form->SetDtMdPersSluchEdt(Dm.get());
  }
  // The window holds the raw pointer to Dm, so it is destroyed before the base cleans up.
  void TearDown() override {
    Form.reset();
    MdExmTest::TearDown();
  }
  // The visible titles of a grid in their order on screen.
  static QStringList Titles(TDBGridEh* g) {
    QStringList out;
    QHeaderView* h = g->horizontalHeader();
    // v is a place on screen and c the column's own index, so moved columns come out in the order
    // the user sees. Hidden sections are still counted by the header and have to be skipped.
    for (int v = 0; v < h->count(); ++v) {
      const int c = h->logicalIndex(v);
      if (!g->isColumnHidden(c)) out << g->ColumnTitle(c);
    }
    return out;
  }
  // Focuses the grid on the row of the field of the first row whose field has the value.
  static void Focus(TDBGridEh* g, const char* locateField, const QVariant& value, const char* column) {
    // A null locateField leaves the current row alone. The result of Locate is not checked, so a
    // value that is not found only shows up in the later expectations.
    g->setFocus();
    if (locateField) g->DataSet()->Locate(QLatin1String(locateField), value);
    g->SetSelectedField(QLatin1String(column));
  }

  std::unique_ptr<TfrmPersSluchMdExm> Form;
};
}  // namespace

TEST_F(MdExmFormTest, EntryWithLookupsStaffPickerAndSubstitution) {
  TfrmPersSluchMdExm* f = Form.get();
  f->SetMode(1);
  f->show();
  EXPECT_EQ(f->windowTitle(), "Выполнение услуг для случая обследования: 50");
  EXPECT_EQ(f->lblPrsDescr->text(), "1, Иванова Анна Петровна, Ж, 15.03.1980");
  EXPECT_EQ(Titles(f->dbgEhPrsSlMdExm),
            (QStringList{"Код усл", "Наименование услуги", "Дата", "Мед перс", "Другое ЛПУ", "Откл от нормы", "Форма пом"}));
  EXPECT_EQ(Titles(f->dbgEhPrsSlMdExmDS), (QStringList{"Код DS", "Вид DS", "Наименование вида DS", "Характ забол",
                                                       "Наименование характера заболевания"}));
  EXPECT_EQ(f->lblMdPrsSetDescr->text(), "Сидоров С. С. (Терапия)");
  TDataSet* usl = Dm->clDSPrsSlMdExm;
  TDataSet* ds = Dm->clDSPrsSlMdExmDS;

  // The staff-set picker offers the specialists of the service's specialties.
  QStringList offered;
  // The handler is armed before the action is triggered, because trigger does not return until the
  // modal dialog has closed.
  OnModal<TfrmMedPersSetExt>([&offered](TfrmMedPersSetExt* d) {
    for (const TDoctSpec* s : d->Shown()) offered << VarToStr(s->DoctSpcId);
    // With the expected order the surgeon is at index 0. If 12 is not offered, indexOf gives -1
    // and nothing is toggled, so the test fails on its expectations and not on a bad index.
    const int surgeon = offered.indexOf("12");
    if (surgeon >= 0) d->ToggleDoctSpec(surgeon);
    d->btnOk->click();
    if (d->isVisible()) d->reject();
  });
  Focus(f->dbgEhPrsSlMdExm, "USL_CD_JOIN", "A02", "MDPRSSET_DESCR");
  f->UpdateActions();
  ASSERT_TRUE(f->actLookup->isEnabled());
  f->actLookup->trigger();
  EXPECT_EQ(offered, (QStringList{"12", "11"}));
  EXPECT_EQ(usl->FieldByName("MDPRSSET_ID")->AsInteger(), 8);
  EXPECT_EQ(usl->FieldByName("MDPRSSET_DESCR")->AsString(), "Петров П. П. (Хирургия)");

  // "Подставить" dates every service without a date with the picker's date.
  f->dtTmPck->setDate(QDate(2024, 3, 12));
  f->btnSubstDt->click();
  EXPECT_EQ(usl->State(), dsBrowse);
  EXPECT_EQ(usl->FieldByName("MDEXM_DT")->AsString(), "12.03.2024");

  // A diagnosis through its lookup; F2 posts it.
  QString caption;
  OnModal<TfrmLookupEh>([&caption](TfrmLookupEh* d) {
    caption = d->windowTitle();
    EXPECT_TRUE(d->LookupDataSet()->Locate("DSUN_CD", "Z00.0"));
    d->btnOk->click();
  });
  Focus(f->dbgEhPrsSlMdExmDS, nullptr, QVariant(), "DSUN_CD");
  // The lookup writes into the current row, so an empty one is appended first.
  ds->Append();
  f->actLookup->trigger();
  EXPECT_EQ(caption, "Диагноз");
  EXPECT_EQ(ds->FieldByName("DSUN_CD")->AsString(), "Z00.0");
  TypeKey(f->dbgEhPrsSlMdExmDS, Qt::Key_F2);
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(f->lblDsName->text(), "Общий осмотр");

  // The deviation of a dated service.
  Focus(f->dbgEhPrsSlMdExm, "USL_CD_JOIN", "A01", "USL_CD_JOIN");
  // The diagnosis dataset follows the current service, which is why A01 is focused first. R01.0 is
  // found again among the saved codes of visit service 81 below.
  f->actSetDSUnCdAber->trigger();
  EXPECT_TRUE(ds->Locate("DSUN_CD", "R01.0"));
  SaveScreenshot(*f, "frmPersSluchMdExm");

  f->btnOk->click();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->result(), QDialog::Accepted);
  // One string checks three entries together: the picker's date, staff set 8 and the diagnosis
  // Z00.0. The inner joins give no row if the visit, the service or the diagnosis was not saved.
  EXPECT_EQ(Value("SELECT VisMed.VIS_DT || ':' || VisMed.MDPRSSET_ID || ':' || VisDS.DSUN_CD FROM VISITUSL VisUsl INNER "
                  "JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID "
                  "= VisUsl.VISUSL_ID) WHERE VisUsl.USL_CD = 901")
                .toString(),
            "2024-03-12 00:00:00.0000:8:Z00.0");
  // The inner select sorts the codes before LIST joins them, so the text does not depend on the
  // order of saving.
  EXPECT_EQ(Value("SELECT LIST(DSUN_CD) FROM (SELECT DSUN_CD FROM VISITDS WHERE VISUSL_ID = 81 ORDER BY DSUN_CD)").toString(),
            "R01.0,Z01.0");
}

// A dated service without staff stays in the window after OK with the rule's text.
TEST_F(MdExmFormTest, RefusedSaveKeepsTheWindow) {
  ExpectBoxes = true;
  TfrmPersSluchMdExm* f = Form.get();
  f->SetMode(1);
  f->show();
  Focus(f->dbgEhPrsSlMdExm, "USL_CD_JOIN", "A02", "MDEXM_DT");
  // The double click on the date column puts the entry date into A02 while its staff stays empty,
  // which is the state that OK must refuse.
  f->dbgEhPrsSlMdExmDblClick();
  EXPECT_EQ(Dm->clDSPrsSlMdExm->FieldByName("MDEXM_DT")->AsDate(), f->EntryDate());
  f->btnOk->click();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Boxes->Last(), "При наличии даты медицинский персонал не указываются только для услуги оказанной в другом ЛПУ");
  // The count is still the one visit from before, so the refused save left no new visit behind.
  EXPECT_EQ(Count("VISITMED"), 1);
  f->btnCancel->click();
  EXPECT_EQ(f->result(), QDialog::Rejected);
}

TEST_F(MdExmFormTest, ViewModeTakesNoEdits) {
  TfrmPersSluchMdExm* f = Form.get();
  f->SetMode(4);
  f->show();
  EXPECT_TRUE(f->dbgEhPrsSlMdExm->ReadOnly());
  EXPECT_TRUE(f->dbgEhPrsSlMdExmDS->ReadOnly());
  EXPECT_FALSE(Dm->clDSPrsSlMdExm->CanModify());
  EXPECT_FALSE(Dm->clDSPrsSlMdExmDS->CanModify());
  Focus(f->dbgEhPrsSlMdExm, "USL_CD_JOIN", "A02", "MDPRSSET_DESCR");
  f->UpdateActions();
  EXPECT_FALSE(f->actLookup->isEnabled());
  EXPECT_FALSE(f->actSubstDt->isEnabled());
  EXPECT_FALSE(f->actSetDSUnCdAber->isEnabled());
  // OK is accepted in view mode too, but it writes nothing: the number of visits stays 1.
  f->btnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Count("VISITMED"), 1);
  // The next load is editable again.
  ASSERT_TRUE(Dm->LoadMdExmResults(50));
  // Loading lifts the lock that view mode put on the shared datasets; otherwise it would carry
  // over to the next window using this data module.
  EXPECT_TRUE(Dm->clDSPrsSlMdExm->CanModify());
}
