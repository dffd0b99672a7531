// The district window offscreen: its address and house commands through
// their dialogs, the population page with its colours, the moves through
// the move dialog, and the menu registration.
#include "UchFixture.h"

#include "Addr.h"
#include "AppDef.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMUch.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "ParamLoadHsLst.h"
#include "PatientForms.h"
#include "PrmUchAddrHsMove.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "Uch.h"
#include "UchAddrHsEdit.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own window over the base fixture's database object. Tests trigger the
// window's actions directly, then compare three places: the data module's datasets, the tables
// through Count, and the recorded boxes and errors. An answer to a modal dialog is registered with
// OnModal before the action that opens it, because trigger() does not return until that dialog has
// closed.
class FrmUchTest : public UchTest {
protected:
  void SetUp() override {
    UchTest::SetUp();
    W = TFormBase::CreateObj<TfrmUch>(nullptr, DtMdObj());
    W->show();
  }
  void TearDown() override {
    // The window goes before the base fixture is torn down, the reverse of SetUp, since it was
    // built on the object that DtMdObj() returned.
    delete W;
    UchTest::TearDown();
  }
  // A failed ASSERT returns from this helper only, so the calling test still runs its next steps
  // on whichever row is then current.
  void GoToDistrict(int uchCd) { ASSERT_TRUE(W->Dm->IBqryUch->Locate("UCH_CD", uchCd)); }
  // Both key parts are needed: address 1005 occurs with streets 3001, 3005 and 3006. The street is
  // a QVariant so that an address without one can be located by passing VarNull().
  void GoToAddress(int addrId, const QVariant& strtId) {
    ASSERT_TRUE(W->Dm->IBqryUchAddr->Locate("ADDR_ID;STRT_ID", QVariantList{addrId, strtId}));
  }
  // Collects the keys in dataset order, so comparisons with the result also check the sorting. The
  // walk leaves the dataset at its end, and a test that needs a certain house must Locate it
  // afterwards. In a key the number comes first, then the letter or a blank, then the building:
  // 12А with building 3 reads "012А003 000".
  QStringList HouseKeys() {
    QStringList keys;
    TDataSet* hs = W->Dm->IBqryUchAddrHs;
    for (hs->First(); !hs->Eof(); hs->Next()) keys << hs->FieldByName("UCHAH_HS_KEY")->AsString();
    return keys;
  }
  // The house dialog of "Добавить": each text typed and OK pressed; the
  // dialog is cancelled when it stays open after the last.
  void AddHouse(const QStringList& texts) {
    OnModal<TfrmUchAddrHsEdit>([texts](TfrmUchAddrHsEdit* d) {
      for (const QString& t : texts) {
        d->edHs->setText(t);
        d->btnOk->click();
        // A dialog that OK has closed accepted the text, so later texts are not typed.
        if (!d->isVisible()) return;
      }
      // Without this Cancel a refused dialog would stay open and the trigger() below would never
      // return.
      d->btnCancel->click();
    });
    W->actUchAddrHsAdd->trigger();
  }
  // The move dialog answered with these values.
  static void AnswerMove(int uchCd, int linkTp, const QString& cause, const QDate& date) {
    // The values are captured by copy because the handler runs after AnswerMove has returned, when
    // references to its parameters would dangle.
    OnModal<TfrmPrmUchAddrHsMove>([=](TfrmPrmUchAddrHsMove* d) {
      d->dtPckr->setDate(date);
      SelectCmbBxItem(d->cmbBxUch, QVariant(uchCd));
      SelectCmbBxItem(d->cmbBxPrsUchLinkTp, QVariant(linkTp));
      d->cmbBxPrsUchCauseEnd->setCurrentText(cause);
      d->btnOk->click();
    });
  }
  // Selects the patients whose PRS_ID is in the list. The dataset's row number is used as the
  // grid's row number, so both must keep the same order.
  void SelectPatients(const QList<int>& codes) {
    TDataSet* ds = W->Dm->clDSPrsUch;
    auto* grid = W->dbgEhPrsUch;
    // The rows below are added to the selection one by one, so whatever was selected earlier has
    // to be dropped first.
    grid->ClearSelection();
    for (int row = 0; row < ds->RecordCount(); ++row)
      if (codes.contains(ds->RowValue(row, ds->FieldByName("PRS_ID")->Index()).toInt()))
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Has no parent widget, so the fixture owns it: created in SetUp, deleted in TearDown.
  TfrmUch* W = nullptr;
};

TEST_F(FrmUchTest, Screenshot) {
  GoToDistrict(5);
  SaveScreenshot(*W, "frmUch");
}

TEST_F(FrmUchTest, OpensOnTheInstitutionsDistrictsAndTheMenuOpensIt) {
  EXPECT_EQ(W->windowTitle(), "Участок");
  EXPECT_EQ(W->Dm->IBqryUch->RecordCount(), 2);
  EXPECT_EQ(W->dSrcActive->DataSet(), W->Dm->IBqryUch);
  RegisterPatientForms();
  EXPECT_NE(FindFormClass("TfrmUch"), nullptr);
  // Entering the house box makes the houses active, the patients' page the population.
  W->dbgEhUchAddrHs->setFocus();
  // Pending events, such as the window's activation after show(), are handled here and the focus
  // is then requested again, so the check does not rest on the first request alone.
  QApplication::processEvents();
  W->dbgEhUchAddrHs->setFocus();
  EXPECT_EQ(W->dSrcActive->DataSet(), W->Dm->IBqryUchAddrHs);
  W->pgCntrl->setCurrentWidget(W->tabPrsUch);
  EXPECT_EQ(W->dSrcActive->DataSet(), W->Dm->clDSPrsUch);
}

TEST_F(FrmUchTest, DoctorAndDepartmentAreChosenFromTheirLookups) {
  // Each case picks a row by its visible code and expects the matching id in the district row:
  // doctor code 101 gives DOCT_ID 1, department code 02 gives PODR_ID 11.
  GoToDistrict(6);
  const struct {
    const char* Field;
    const char* Code;
    const char* Id;
    const char* IdValue;
  } cases[] = {{"DOCT_CD", "101", "DOCT_ID", "1"}, {"PODR_CD_JOIN", "02", "PODR_ID", "11"}};
  for (const auto& c : cases) {
    W->activateWindow();
    // The lookup depends on the focused grid and its selected field, and a widget gets real
    // keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(W));
    W->dbgEhUch->setFocus();
    W->dbgEhUch->SetSelectedField(QLatin1String(c.Field));
    // Called by hand so that the action's enabled state is recomputed for the newly selected field
    // before it is checked.
    W->UpdateActions();
    EXPECT_TRUE(W->actLookup->isEnabled()) << c.Field;
    Pick([&] { W->actLookup->trigger(); }, QString::fromUtf8(c.Code));
    EXPECT_EQ(W->Dm->IBqryUch->FieldByName(QLatin1String(c.Id))->AsString(), QString::fromUtf8(c.IdValue)) << c.Field;
  }
  // Both picks went into the same edit row, so one Post stores them together. The count that
  // follows reads the table and also covers UCH_DT_DOCT, which the test itself does not set.
  W->Dm->IBqryUch->Post();
  EXPECT_EQ(Count("UCH", "UCH_CD = 6 AND DOCT_ID = 1 AND PODR_ID = 11 AND UCH_DT_DOCT = '01.06.2024'"), 1);
  // A plain text field has no list to choose from, so the action must switch off again.
  W->dbgEhUch->SetSelectedField("UCH_NAME");
  W->UpdateActions();
  EXPECT_FALSE(W->actLookup->isEnabled());
}

TEST_F(FrmUchTest, CtrlDelBelongsToTheFocusedAddressOrHouseGrid) {
  GoToDistrict(5);
  W->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(W));
  // Questions are answered with No, so the test sees which question is asked while nothing is
  // deleted. The count of two houses at the end confirms that.
  Boxes.SetAnswer(false);
  // An empty question marks a grid where the key must ask nothing: the district grid.
  const struct {
    QWidget* Grid;
    const char* Question;
  } cases[] = {{W->dbgEhUchAddr, "Удалить запись с адресом:"}, {W->dbgEhUchAddrHs, "Удалить запись ?\rДом: 3"},
               {W->dbgEhUch, ""}};
  for (const auto& c : cases) {
    Boxes.Clear();
    c.Grid->setFocus();
    // The key is sent to the grid that has just been given the focus.
    QTest::keyClick(c.Grid, Qt::Key_Delete, Qt::ControlModifier);
    if (*c.Question) {
      EXPECT_TRUE(Boxes.Last().startsWith(QString::fromUtf8(c.Question))) << c.Question;
    }
    // Exactly one box shows that a single grid's delete answered the key. A second box would mean
    // that the address and house commands both reacted.
    EXPECT_EQ(Boxes.Boxes().size(), *c.Question ? 1u : 0u) << c.Question;
  }
  EXPECT_EQ(Count("UCHADDRHS", "UCH_CD = 5"), 2);
}

TEST_F(FrmUchTest, RetiredAddressesAreDrawnInRed) {
  // Only house rows are inserted, yet the address list grows from one entry to three, so the
  // addresses of a district follow from its houses.
  ExecCommitted({"INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
                 "VALUES (70, 6, 1005, 3006, 1, '001 000 000')",
                 "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) "
                 "VALUES (71, 6, 1006, 1, '001 000 000')"});
  // The rows were committed outside the window's datasets, which have to be reread before the new
  // addresses can be located.
  W->actRefreshDS->trigger();
  GoToDistrict(6);
  // Address 1005 stays uncoloured with street 3001 but turns red with 3006, so a street alone can
  // cause the red. Address 1006 has no street and is red through the address itself. An invalid
  // QColor() means that the cell gets no colour of its own.
  const struct {
    int AddrId;
    QVariant StrtId;
    QColor Color;
  } cases[] = {{1005, 3001, QColor()}, {1005, 3006, QColor(Qt::red)}, {1006, VarNull(), QColor(Qt::red)}};
  TDataSet* ds = W->Dm->IBqryUchAddr;
  ASSERT_EQ(ds->RecordCount(), 3);
  for (const auto& c : cases) {
    GoToAddress(c.AddrId, c.StrtId);
    // RecNo counts from 1 and the colour function's rows from 0, so the third record is row 2.
    EXPECT_EQ(W->UchAddrCellColor(ds->RecNo() - 1, ds->FieldByName("C_UCHA_ADDR_DESCR")), c.Color)
        << c.AddrId << " " << VarToStr(c.StrtId).toStdString();
  }
}

TEST_F(FrmUchTest, AddressAddedThroughTheDialogStartsWithHouseOne) {
  GoToDistrict(5);
  OnModal<TfrmAddr>([](TfrmAddr* d) {
    EXPECT_EQ(d->windowTitle(), "Адрес по месту жительства");
    // The house edit is hidden because the new address gets house 1 by itself, seen below as "001
    // 000 000". isVisibleTo asks about the edit relative to the dialog, whether or not the dialog
    // is on screen.
    EXPECT_FALSE(d->edHs->isVisibleTo(d));
    // The codes and the street id are written straight into the dialog instead of being picked
    // from its lists.
    d->Parts.RgnCd = "72", d->Parts.DistrCd = "001", d->Parts.TownCd = "001", d->Parts.NaspnCd = "000";
    d->StrtId = 3001;
    d->btnOk->click();
  });
  W->actUchAddrAdd->trigger();
  // After the add the new address is the current row, which is why HouseKeys() then reads its
  // houses.
  EXPECT_EQ(VarToStr(W->Dm->IBqryUchAddr->FieldByName("STRT_ID")->Value()), "3001");
  EXPECT_EQ(HouseKeys(), QStringList{"001 000 000"});
  EXPECT_EQ(W->Dm->IBqryUchAddr->FieldByName("C_UCHA_ADDR_DESCR")->AsString(),
            "Тюменская обл., Ишимский р-н., г. Ишим,  ул. Садовая");
  // Deleting it asks with the address and removes its house.
  Boxes.Clear();
  W->actUchAddrDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с адресом:\r Тюменская обл., Ишимский р-н., г. Ишим,  ул. Садовая ?");
  EXPECT_EQ(Count("UCHADDRHS", "UCH_CD = 5 AND STRT_ID = 3001"), 0);
}

TEST_F(FrmUchTest, HouseRangeDialogChecksItsNumbersAndReportsSuccess) {
  GoToDistrict(6);
  GoToAddress(1005, 3001);
  // The cases run in order on the same address without a reset. Refused input must leave the two
  // houses alone. The reversed range 9..3 is accepted but adds nothing. Range 8..13 with side 1
  // covers 8, 10 and 12, of which only 8 is new. That case has to stay last, because its house
  // would show up in the keys of any case after it.
  const struct {
    const char* First;
    const char* Last;
    int Side;
    const char* Error;
    QStringList Keys;
  } cases[] = {
      {"", "10", 0, "Не указан начальный №", {"010 000 000", "012 000 000"}},
      {"а", "10", 0, "Значение начального № должно быть числом", {"010 000 000", "012 000 000"}},
      {"1", "", 0, "Не указан конечный №", {"010 000 000", "012 000 000"}},
      {"1", "1з", 0, "Значение конечного № должно быть числом", {"010 000 000", "012 000 000"}},
      {"1", "1000", 0, "Значение номера должно быть в диапазоне 1..999", {"010 000 000", "012 000 000"}},
      {"9", "3", 2, "", {"010 000 000", "012 000 000"}},
      {"8", "13", 1, "", {"008 000 000", "010 000 000", "012 000 000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.First) + ".." + c.Last);
    Errors.Messages.clear();
    Boxes.Clear();
    bool stayed = false;
    OnModal<TfrmParamLoadHsLst>([&](TfrmParamLoadHsLst* d) {
      EXPECT_TRUE(d->windowTitle().startsWith("Загрузка списка домов для адреса: Тюменская обл."));
      EXPECT_TRUE(d->windowTitle().endsWith("участка: Участок 6"));
      d->edFirst->setText(QString::fromUtf8(c.First));
      d->edLast->setText(QString::fromUtf8(c.Last));
      d->rbSide[c.Side]->setChecked(true);
      d->btnOk->click();
      // Read before Cancel, since afterwards the dialog is closed in either case and a refusal
      // could no longer be told from a success.
      stayed = d->isVisible();
      if (stayed) d->btnCancel->click();
    });
    W->actUchAddrHsLst->trigger();
    const bool refused = *c.Error != 0;
    EXPECT_EQ(stayed, refused);
    // Joining the messages makes a second, unexpected error fail the comparison too.
    EXPECT_EQ(Errors.Messages.join("|"), QString::fromUtf8(c.Error));
    EXPECT_EQ(Boxes.Last(), refused ? QString() : QStringLiteral("Загрузка списка домов успешно завершена"));
    EXPECT_EQ(HouseKeys(), c.Keys);
  }
}

TEST_F(FrmUchTest, HouseDialogSplitsNumberAndLetterAndRefusesBadParts) {
  GoToDistrict(6);
  GoToAddress(1005, 3001);
  // The small letter is stored as a capital, and 12А sorts after plain 12.
  AddHouse({"12а"});
  EXPECT_EQ(HouseKeys(), (QStringList{"010 000 000", "012 000 000", "012А000 000"}));
  const struct {
    const char* Text;
    const char* Message;
  } refused[] = {
      {"12-", "Символ должен быть в диапазоне 'А'..'Я'"},
      {"1000", "Значение номера должно быть в диапазоне 1..999"},
      {"б", "Не указано значение поля Дом"},
  };
  for (const auto& r : refused) {
    Boxes.Clear();
    Errors.Messages.clear();
    AddHouse({QString::fromUtf8(r.Text)});
    // A refusal may arrive as a message box or through the error handler. Joining both lists
    // demands exactly one message, whichever way it came.
    EXPECT_EQ((Boxes.Texts() + Errors.Messages).join("|"), QString::fromUtf8(r.Message)) << r.Text;
  }
  EXPECT_EQ(HouseKeys().size(), 3);
  // Change: the dialog shows the current parts.
  ASSERT_TRUE(W->Dm->IBqryUchAddrHs->Locate("UCHAH_HS_KEY", "012А000 000"));
  // Filled inside the handler through a reference. It can be read after trigger(), because the
  // dialog has run by then.
  QString shown;
  OnModal<TfrmUchAddrHsEdit>([&](TfrmUchAddrHsEdit* d) {
    shown = d->edHs->text();
    d->edCrps->setText("3");
    d->btnOk->click();
  });
  W->actUchAddrHsEdit->trigger();
  EXPECT_EQ(shown, "12А");
  // Only the building part of the key changes, from 000 to 003. The list still has three entries,
  // so the row was edited and not added again.
  EXPECT_EQ(HouseKeys(), (QStringList{"010 000 000", "012 000 000", "012А003 000"}));
}

TEST_F(FrmUchTest, HouseDialogScreenshot) {
  GoToDistrict(6);
  GoToAddress(1005, 3001);
  ASSERT_TRUE(W->Dm->IBqryUchAddrHs->Locate("UCHAH_HS_KEY", "012 000 000"));
  // Proves that the handler ran. Without the flag the test would pass even if the dialog had never
  // opened.
  bool shown = false;
  OnModal<TfrmUchAddrHsEdit>([&shown](TfrmUchAddrHsEdit* d) {
    shown = true;
    d->edCrps->setText("3");
    SaveScreenshot(*d, "frmUchAddrHsEdit");
    d->btnCancel->click();
  });
  W->actUchAddrHsEdit->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(FrmUchTest, PopulationDrawsMismatchesInMaroon) {
  GoToDistrict(5);
  W->pgCntrl->setCurrentWidget(W->tabPrsUch);
  W->actOpenPrsUch->trigger();
  EXPECT_EQ(W->lblUchDescr->text(), "Участок привязки: Участок 5");
  TDataSet* ds = W->Dm->clDSPrsUch;
  ASSERT_EQ(ds->RecordCount(), 4);
  TField* addr = ds->FieldByName("PRS_ADDR_PLC");
  for (int row = 0; row < ds->RecordCount(); ++row) {
    const int prs = ds->RowValue(row, ds->FieldByName("PRS_ID")->Index()).toInt();
    // Patients are drawn in maroon here except cGrigoriev, while the "* " prefix below belongs to
    // cVasiliev alone, so colour and prefix follow different conditions.
    const QColor expected = prs == cGrigoriev ? QColor() : QColor(128, 0, 0);
    EXPECT_EQ(W->PrsUchCellColor(row, addr), expected) << prs;
    EXPECT_EQ(ds->RowValue(row, addr->Index()).toString().startsWith("* "), prs == cVasiliev) << prs;
  }
  // No row selected: how to select.
  Boxes.Clear();
  W->actMovePrsUch->trigger();
  EXPECT_EQ(Boxes.Last(),
            "Не выбраны записи для перемещения! \rДля выбора нажмите мышкой на колонку индикатора записи. \rДля "
            "множественного раздельного выбора удерживайте клавишу [Ctrl].\rДля множественного сплошного выбора "
            "удерживайте клавишу [Shift].");
}

TEST_F(FrmUchTest, MovingSelectedPatientsKeepsTheOptionsForTheNextMove) {
  GoToDistrict(5);
  W->pgCntrl->setCurrentWidget(W->tabPrsUch);
  W->actOpenPrsUch->trigger();
  SelectPatients({cAlekseev, cBorisov});
  AnswerMove(6, 2, "Переезд", QDate(2024, 7, 1));
  W->actMovePrsUch->trigger();
  // The new link starts on the chosen day and the old one ends the day before: a move on
  // 01.07.2024 closes district 5 on 30.06.2024, with the cause stored in the closed row.
  EXPECT_EQ(Count("PERSUCH", "PRS_CD = 300 AND UCH_CD = 6 AND PRSUCH_DT_BEG = '01.07.2024'"), 1);
  EXPECT_EQ(Count("PERSUCH", "PRS_CD = 300 AND UCH_CD = 5 AND PRSUCH_DT_END = '30.06.2024' AND PRSUCH_CAUSE_END = 'Переезд'"), 1);
  // Patient 301 has a single link row afterwards, so the move left no second one.
  EXPECT_EQ(Count("PERSUCH", "PRS_CD = 301"), 1);
  EXPECT_EQ(W->Dm->clDSPrsUch->RecordCount(), 4);  // refreshed on the working date, before the move
  EXPECT_TRUE(W->Dm->SelPrsLst.isEmpty());
  EXPECT_EQ(gPrivVar->UchCdNew, 6);
  EXPECT_EQ(gPrivVar->PrsUchLinkTp, 2);
  EXPECT_EQ(gPrivVar->PrsUchCauseEnd, "Переезд");

  // After a restart the dialog shows them again.
  QTemporaryDir dir;
  const QString ini = dir.path() + "/PRIVVARS.INI";
  gPrivVar->Save(ini);
  // A fresh object, so the values checked below can have come only from the saved file and not
  // from gPrivVar.
  TPrivVar restarted;
  restarted.Load(ini);
  TfrmPrmUchAddrHsMove dlg(nullptr, DtMdObj());
  dlg.SetUchCd(restarted.UchCdNew);
  dlg.SetLinkTp(restarted.PrsUchLinkTp);
  dlg.SetCauseEnd(restarted.PrsUchCauseEnd);
  dlg.show();
  EXPECT_TRUE(dlg.cmbBxUch->currentText().startsWith("6, "));
  EXPECT_EQ(dlg.cmbBxPrsUchLinkTp->currentText(), "По месту жительства");
  EXPECT_EQ(dlg.cmbBxPrsUchCauseEnd->currentText(), "Переезд");
  // The date is not among the remembered options: the dialog starts at 1 June although the move
  // used 1 July.
  EXPECT_EQ(dlg.dtPckr->date(), QDate(2024, 6, 1));
  // One more than the two districts that the window itself lists.
  EXPECT_EQ(dlg.cmbBxUch->count(), 3);  // every district
}

TEST_F(FrmUchTest, MoveDialogRefusesAMissingDistrictOrCause) {
  TfrmPrmUchAddrHsMove dlg(nullptr, DtMdObj());
  dlg.SetUchCd(99);  // none such: the first district is chosen
  dlg.show();
  EXPECT_TRUE(dlg.cmbBxUch->currentText().startsWith("5, "));
  EXPECT_EQ(dlg.cmbBxPrsUchLinkTp->currentText(), "По месту регистрации");
  EXPECT_EQ(dlg.cmbBxPrsUchCauseEnd->currentText(), "Переезд");
  // The order of the pairs matters. The cleared cause is not restored, so both boxes are empty in
  // the second pass and only the district's message may appear: the district is checked first and
  // the check stops at the first gap. With the pairs swapped, the second pass would get the
  // district's message again.
  for (const auto& [box, message] : {std::pair{dlg.cmbBxPrsUchCauseEnd, "Не выбрано значение 'Причина снятия с учета'"},
                                     std::pair{dlg.cmbBxUch, "Не выбрано значение 'Участок перемещения'"}}) {
    Errors.Messages.clear();
    box->setCurrentIndex(-1);
    dlg.btnOk->click();
    EXPECT_EQ(Errors.Messages, QStringList{QString::fromUtf8(message)});
    EXPECT_TRUE(dlg.isVisible());
  }
}

TEST_F(FrmUchTest, MovingAHouseListsTheMovedPatientsAsAReport) {
  SetReportDir(QStringLiteral(CORVINA_DIST_REPORT_DIR "/"));
  int shown = 0;
  // The handler counts finished reports instead of showing them. It refers to the local counter,
  // so the previous handler has to be back in place before the test ends.
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport&) { ++shown; });
  GoToDistrict(5);
  GoToAddress(1005, 3005);
  ASSERT_TRUE(W->Dm->IBqryUchAddrHs->Locate("UCHAH_HS_KEY", "007 002 000"));
  AnswerMove(6, 1, "Перевод", QDate(2024, 7, 1));
  W->actUchAddrHsMove->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Count("PERSUCH", "PRS_CD = 300 AND UCH_CD = 6"), 1);
  // The same UCHAH_ID now carries district 6, so the house row itself was moved and not copied.
  EXPECT_EQ(Count("UCHADDRHS", "UCHAH_ID = 2 AND UCH_CD = 6"), 1);
  // The window stands on the address again.
  EXPECT_EQ(W->Dm->IBqryUchAddr->FieldByName("STRT_ID")->AsInteger(), 3005);
  // A house whose patients do not match moves without a report.
  ASSERT_TRUE(W->Dm->IBqryUchAddrHs->Locate("UCHAH_HS_KEY", "003 000 000"));
  AnswerMove(6, 1, "Перевод", QDate(2024, 7, 1));
  // Changed after the answer is registered but before the move runs, so the move finds the
  // patient's registration address empty.
  ExecCommitted({"UPDATE PERSON SET ADDR_ID_REG = NULL WHERE PRS_CD = 303"});
  W->actUchAddrHsMove->trigger();
  // The counter was not reset, so still 1 means that the second move showed no report.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Count("UCHADDRHS", "UCHAH_ID = 1 AND UCH_CD = 6"), 1);
  RepSetShowHandler(old);
  SetReportDir(QString());
}

}  // namespace
