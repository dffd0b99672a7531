// The service-programme dialog over a fresh database: the services of the
// chosen programme valid on the working date, all checked at first; OK
// hands back the value and the checked services ("-1" for all), and an
// empty choice keeps the dialog open with its message.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "AppDef.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "PrmProgramUsl.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"

namespace {

// Seeds one programme with two current services and another whose single service ended in 2020,
// then runs the dialog once per case. The lists, names and TAppProcObj are set before show(), and
// the service box is read after it. Clicking OK either closes the dialog with ValueId and ItemIds
// filled or leaves it open with one collected message.
class PrmProgramUslTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) "
                   "VALUES (1, '01', 'Осмотр', 'A01', 'Осмотр', '2020-01-01')",
                   "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG) "
                   "VALUES (2, '02', 'Анализ', 'A02', 'Анализ', '2020-01-01')",
                   "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, USL_DT_END) "
                   "VALUES (3, '03', 'Снятая', 'A03', 'Снятая', '2020-01-01', '2020-12-31')",
                   "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (1, '1', 'Программа')",
                   "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (2, '2', 'Старая')",
                   "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY) VALUES (1, 1, 1)",
                   "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY) VALUES (1, 2, 1)",
                   "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, PRGUSLITM_QTTY) VALUES (2, 3, 1)"});
    // The boxed numbers are the PRGUSL_ID values inserted above. The order matters too, because
    // the empty entry is later selected by its index, 2.
    Values.AddObject("Программа", new TObjVar(1));
    Values.AddObject("Старая", new TObjVar(2));
    Values.AddObject("", new TObjVar());
  }
  TStringList Values{true};
  // The same list is given to the dialog of each case, so the zero count expected for programme 2
  // also requires that nothing stays from programme 1.
  TStringList Items{true};
};

TEST_F(PrmProgramUslTest, ChosenProgrammeAndItsServices) {
  struct Case {
    const char* name;
    int valueId;
    // Row indexes in the box, not service ids: clearing row 0 drops service 1 and leaves "2".
    std::vector<int> uncheck;
    QString itemIds;  // after OK; empty: refused with the message
    QString message;
  };
  const Case cases[] = {
      {"every service checked at first", 1, {}, "-1", ""},
      {"one service left out", 1, {0}, "2", ""},
      {"services all ended before the working date", 2, {}, "", "Не выбрано значение: Список услуг программы!"},
      {"no programme", -1, {}, "", "Не выбрано значение: Программа услуг!"},
  };
  TAppProcObj appProc(DtMdObj());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCatcher errors;
    TfrmPrmProgramUsl dlg;
    dlg.SetValueLst(&Values);
    dlg.SetValueName("Программа услуг");
    dlg.SetItemLst(&Items);
    dlg.SetItemName("Список услуг программы");
    dlg.SetAppProcObj(&appProc);
    dlg.ValueId = c.valueId;
    if (c.valueId == -1) dlg.ValueId = 0;  // matches no entry: the empty one is chosen below
    dlg.show();
    // Done after show(): ValueId 0 matches neither 1 nor 2, and index 2 then selects the entry
    // whose TObjVar was made without an id.
    if (c.valueId == -1) dlg.frameCmbBx->CmbBox->setCurrentIndex(2);
    EXPECT_EQ(dlg.windowTitle(), "Параметры");
    TCheckListBox* box = dlg.frameChLstBx->chLstBox;
    if (c.valueId == 1) {
      // Stops the test on a wrong count, since rows 0 and 1 are read next.
      ASSERT_EQ(box->Count(), 2);
      EXPECT_EQ(box->ItemText(0), "A01, Осмотр");
      EXPECT_TRUE(box->Checked(0) && box->Checked(1));
    }
    if (c.valueId == 2) {
      EXPECT_EQ(box->Count(), 0);
    }
    for (int i : c.uncheck) box->SetChecked(i, false);
    dlg.btnOk->click();
    EXPECT_EQ(dlg.isVisible(), !c.message.isEmpty());
    // With no errors the join gives an empty string, equal to the empty message. Two messages
    // would be joined with a bar and fail, so a refusal has to report exactly one.
    EXPECT_EQ(errors.Messages.join('|'), c.message);
    if (c.message.isEmpty()) {
      EXPECT_EQ(dlg.ValueId, c.valueId);
      EXPECT_EQ(dlg.ItemIds, c.itemIds);
    }
  }
}

}  // namespace
