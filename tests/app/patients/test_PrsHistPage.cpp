// The name history page of the patient edit form: a copy of a record on a
// date already taken is refused and written at once on another, the
// current record only takes a new date, the only record is not deleted.
#include "PersEdtFixture.h"
#include "SqlRows.h"

#include "DMPers.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "PersHistEdt.h"
#include "UframePrsHist.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the fixture it derives from; a type of its own gives these tests a separate
// suite name in gtest's reports and filters.
class PrsHistTest : public PersEdtTest {};

TEST_F(PrsHistTest, ACopyOnATakenDateIsRefusedAndOnAnotherWrittenAtOnce) {
  Open(cPetrov, 1);
  Form->ShowPage(13);
  ASSERT_EQ(Form->CurPage(), 13) << Boxes.Last().toStdString();
  QStringList refused;
  bool stayed = false;
  // Set up before the trigger below, because the editor is driven while trigger() is still
  // running. Whatever must be checked after it has closed is carried out in refused and stayed.
  OnModal<TfrmPersHistEdt>([&](TfrmPersHistEdt* e) {
    EXPECT_EQ(e->windowTitle(), "Редактирование основных данных пациента с кодом: 200");
    EXPECT_EQ(e->lblDSStatus->text(), "Новая запись");
    EXPECT_EQ(e->edSurname->text(), "Петров");
    EXPECT_EQ(e->dtEdDtUpdate->date(), QDate(2024, 6, 1));  // the working date
    EXPECT_EQ(e->lblUser->text(), "SYSDBA");
    EXPECT_TRUE(e->edSurname->isEnabled());
    e->edSurname->setText("Петренко");
    e->dtEdDtUpdate->setDate(QDate(2000, 1, 1));
    e->btnOk->click();
    // The texts are copied between the two clicks, so that they hold what the first date caused
    // and nothing from the second attempt. 01.01.2000 is the date of the patient's existing
    // record; 01.03.2024 is free.
    refused = Boxes.Texts();
    stayed = e->isVisible();
    e->dtEdDtUpdate->setDate(QDate(2024, 3, 1));
    e->btnOk->click();
  });
  Form->framePrsHist->actIns->trigger();
  EXPECT_EQ(refused, QStringList{"Запись с датой изменения '01.01.2000' для пациента с кодом: 200 уже "
                                 "существует!\rИзмените дату."});
  EXPECT_TRUE(stayed);
  // Committed by the editor, not by the form.
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 200"), 2);
  EXPECT_EQ(Scalar("SELECT PRS_SURNAME FROM PERSHIST WHERE PRS_ID = 200 AND PRS_DT_UPDATE = '01.03.2024'").toString(),
            "Петренко");
  // Besides the table, the page's dataset has to follow: two rows loaded and the cursor on the
  // copy, since FieldByName reads the current row and would give the old surname elsewhere.
  EXPECT_EQ(Dm->IBqryPersHist->RecordCount(), 2);
  EXPECT_EQ(Dm->IBqryPersHist->FieldByName("PRS_SURNAME")->AsString(), "Петренко");  // located
}

TEST_F(PrsHistTest, TheCurrentRecordKeepsItsNamesAndTakesANewDate) {
  Open(cPetrov, 1);
  Form->ShowPage(13);
  bool locked = false;
  OnModal<TfrmPersHistEdt>([&](TfrmPersHistEdt* e) {
    EXPECT_EQ(e->lblDSStatus->text(), "Изменение");
    // One flag for the four boxes: it turns false as soon as one of them can be edited. The date
    // box is left out because it is the part that may change.
    locked = !e->edSurname->isEnabled() && !e->edName->isEnabled() && !e->edPatronymic->isEnabled() &&
             !e->cmbBxSex->isEnabled();
    e->dtEdDtUpdate->setDate(QDate(2000, 2, 1));
    e->btnOk->click();
  });
  Form->framePrsHist->actEdt->trigger();
  EXPECT_TRUE(locked);
  EXPECT_EQ(Scalar("SELECT PRS_DT_UPDATE FROM PERSHIST WHERE PRS_ID = 200").toDate(), QDate(2000, 2, 1));
  EXPECT_EQ(Scalar("SELECT PRS_SURNAME FROM PERSHIST WHERE PRS_ID = 200").toString(), "Петров");
  // The loaded patient object must carry the new date as well, not just the table.
  EXPECT_EQ(Dm->Person->Hist()->DtUpdate(), QDate(2000, 2, 1));
}

// A second workstation holding the record: the save is refused with the
// Russian line of the lock above the server's text, the editor stays open
// and nothing is written.
TEST_F(PrsHistTest, ARecordHeldByAnotherWorkstationIsToldInRussianFirst) {
  Open(cPetrov, 1);
  Form->ShowPage(13);
  auto other = OpenConnection();
  // Setting the surname to itself changes no value, yet the uncommitted update holds the row. It
  // needs a connection of its own, since a transaction does not conflict with its own changes.
  // Being declared after the connection, the holder is also destroyed before it.
  SqlRowLock holder(other.get(), QStringLiteral("UPDATE PERSHIST SET PRS_SURNAME = PRS_SURNAME WHERE PRS_ID = 200"));
  QString box;
  bool stayed = false;
  OnModal<TfrmPersHistEdt>([&](TfrmPersHistEdt* e) {
    e->dtEdDtUpdate->setDate(QDate(2000, 2, 1));
    e->btnOk->click();
    box = Boxes.Last();
    stayed = e->isVisible();
    e->btnCancel->click();
  });
  Form->framePrsHist->actEdt->trigger();
  holder.Release();
  // The box has several lines: the first is the translated one, and the server's own text is
  // looked for in the whole box below.
  EXPECT_EQ(box.section('\n', 0, 0),
            "Конфликт блокировок на транзакции без ожидания (Повторите процедуру через некоторое время)")
      << box.toStdString();
  EXPECT_TRUE(box.contains("update conflicts with concurrent update")) << box.toStdString();
  EXPECT_TRUE(stayed);
  EXPECT_NE(Scalar("SELECT PRS_DT_UPDATE FROM PERSHIST WHERE PRS_ID = 200").toDate(), QDate(2000, 2, 1));
}

TEST_F(PrsHistTest, TheOnlyRecordIsNotDeletedASecondIs) {
  Open(cPetrov, 1);
  Form->ShowPage(13);
  // The question comes before the check, so the refusal is the second box, and the count must
  // still be 1 afterwards.
  Form->framePrsHist->actDel->trigger();
  EXPECT_EQ(Boxes.Texts(), QStringList({"Удалить запись с датой изменения: 01.01.2000?",
                                        "Удаление невозможно для единственной записи!"}));
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 200"), 1);

  ExecCommitted({"INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (200, 'Петрович', 'Иван', 'М', '01.01.1990')"});
  // The row was inserted past the page, so the dataset is reopened before Locate can find it.
  // Locate also chooses what is deleted: the record of 1990, not the one of 2000.
  Dm->OpenPrsHist(-1);
  ASSERT_TRUE(Dm->IBqryPersHist->Locate("PRS_SURNAME", "Петрович"));
  Boxes.Clear();
  Form->framePrsHist->actDel->trigger();
  EXPECT_EQ(Boxes.Texts(), QStringList{"Удалить запись с датой изменения: 01.01.1990?"});
  // Counted without a save in the form: a deletion on this page goes to the table at once.
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 200"), 1);
  EXPECT_EQ(Dm->IBqryPersHist->RecordCount(), 1);
}

}  // namespace
