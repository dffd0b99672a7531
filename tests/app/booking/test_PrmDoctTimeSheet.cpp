// The parameters dialog of "Создать расписание", driven offscreen through
// its controls: its defaults, a reversed range refused with the dialog kept
// open, and the chosen values generating the sheets of several doctors.
#include "BookingFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

#include "ModalDriver.h"
#include "PrmDoctTimeSheet.h"
#include "Screenshot.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "UframeTmBegTmEnd.h"

namespace {

class PrmDoctTimeSheetTest : public BookingTest {};

TEST_F(PrmDoctTimeSheetTest, DefaultsRefusalAndGeneration) {
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '103', 'Волков', 'Иван')",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 2)"});
  MsgRecorder rec;
  bool checked = false;
  OnModal<TfrmPrmDoctTimeSheet>([&](TfrmPrmDoctTimeSheet* d) {
    EXPECT_EQ(d->windowTitle(), "Параметры расписания");
    EXPECT_EQ(d->frameDtBegDtEnd->dtTmPckDtBeg->date(), QDate::currentDate());
    EXPECT_EQ(d->frameTmBegTmEnd->dtTmPckDtBeg->time(), QTime(8, 0));
    EXPECT_EQ(d->frameTmBegTmEnd->dtTmPckDtEnd->time(), QTime(20, 0));
    EXPECT_EQ(d->frameCmbBx->lblHead->text(), "Подразделение:");
    EXPECT_EQ(d->frameCmbBx->CmbBox->count(), 2);
    EXPECT_EQ(d->frameCmbBx->CmbBox->currentIndex(), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d->chBxDay[size_t(i)]->isChecked(), i < 6);
    SaveScreenshot(*d, "PrmDoctTimeSheet");
    // A reversed time range: the frame's message, the dialog stays.
    d->frameTmBegTmEnd->dtTmPckDtEnd->setTime(QTime(7, 0));
    d->btnOk->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(rec.Last(), "Значение времени окончания должно быть больше или равно времени начала");
    d->frameTmBegTmEnd->dtTmPckDtEnd->setTime(QTime(12, 0));
    // Monday 02.03.2020 to Wednesday, Monday only, the second department.
    d->frameDtBegDtEnd->dtTmPckDtBeg->setDate(QDate(2020, 3, 2));
    d->frameDtBegDtEnd->dtTmPckDtEnd->setDate(QDate(2020, 3, 4));
    for (int i = 1; i < 7; ++i) d->chBxDay[size_t(i)]->setChecked(false);
    d->frameCmbBx->CmbBox->setCurrentIndex(1);
    checked = true;
    d->btnOk->click();
  });
  ASSERT_TRUE(Dm->RefreshDoctList(VarNull(), VarNull(), false));
  EXPECT_EQ(DoctTimeSheetRun(Dm.get(), {1, 2, 3}, nullptr), 3);
  ASSERT_TRUE(checked);
  EXPECT_EQ(Count("TIMETRACK", "WHERE TMTR_DT = '02.03.2020' AND LPU_ID = 1"), 3);
  EXPECT_EQ(Count("TIMETRACK"), 3);
  EXPECT_EQ(Count("TIMESEGM", "WHERE PODR_ID = 11 AND TMSGM_TM_BEG = '08:00' AND TMSGM_TM_END = '12:00'"), 3);
  EXPECT_EQ(Count("TIMESEGM S INNER JOIN TIMETRACK T ON T.TMTR_ID = S.TMTR_ID", "WHERE T.DOCT_ID = 3 AND S.MDSPC_ID = 2"), 1);

  // Cancel generates nothing.
  OnModal<TfrmPrmDoctTimeSheet>([](TfrmPrmDoctTimeSheet* d) { d->btnCancel->click(); });
  EXPECT_EQ(DoctTimeSheetRun(Dm.get(), {1}, nullptr), -1);
  EXPECT_EQ(Count("TIMETRACK"), 3);
}

}  // namespace
