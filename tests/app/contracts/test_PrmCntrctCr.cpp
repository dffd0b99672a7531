// The realisation dialogs and the list window's realisation actions over the
// visits' fixture (contract 30, annex 20, patient 200): the groups decide
// whether the whole-contract dialog opens, its refusals, a run through both
// dialogs with typed lower-case diagnoses, the single-item run with its
// payment question, its refusal of a realised item and the blocks handed to
// the visit and course editors.
#include "VisitsFixture.h"

#include "AppDef.h"
#include "CntrctItmCrEdt.h"
#include "DMCntrct.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "DMPersCursEdt.h"
#include "PersCursEdt.h"
#include "PersVisEdt.h"
#include "PrmCntrctCr.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"

#include <QElapsedTimer>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The tests press the buttons of the realisation dialogs and then read the outcome from message
// boxes, the database or the blocks prepared for an editor. A modal dialog blocks its caller, so
// its handler is registered with OnModal before the call that opens it and runs while that call
// waits. ExecCntrctCr handles the contract as a whole and adds the visits itself. ExecCntrctItmCr
// handles the current item and returns 0 for nothing, 1 for a prepared course editor or 3 for a
// visit editor. The dates come from the global gPrivVar->DtWork, which the tests set themselves.
class PrmCntrctCrTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // Service 110 belongs to group 1, unlike the fixture's service 100. That gives the tests a
    // mixed contract and an item that leads to the course editor.
    ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')",
                   "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USLTP_ID, USLGRP_CD, SELR_CD, "
                   "SIZE_ID_MAIN, USL_DT_BEG) VALUES (110, '2.110', 'Курс лечения', 'Курс лечения', 'X', 1, 1, 2, 1, "
                   "'01.01.2020')"});
    Dm = std::make_unique<TDtMdCntrct>(nullptr, DtMdObj());
    Dm->SetCntrctId(30);
  }
  void TearDown() override {
    // The module was built on the fixture's DtMdObj(), so it goes before the fixture is taken
    // down.
    Dm.reset();
    VisitsTest::TearDown();
  }
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  // Reopens the list so that items committed by SQL since the last call are seen. The dataset
  // belongs to Dm, and reopening loses the current row, so callers locate theirs again.
  TIBQuery* Items() {
    EXPECT_TRUE(Dm->OpenCntrctItmLst(VarNull()));
    return Dm->IBqryCntrctItm;
  }
  MsgRecorder Boxes;
  std::unique_ptr<TDtMdCntrct> Dm;
};

TEST_F(PrmCntrctCrTest, GroupsOfTheItemsDecideWhetherTheDialogOpens) {
  // The cases build on each other, as their SQL is committed and not undone: the first empties the
  // contract, the second adds services 100 and 110, the third removes 100 and leaves only 110. The
  // last one is turned down without any message.
  const struct {
    const char* Name;
    QStringList Sql;
    const char* Message;
  } cases[] = {
      {"no items", {"DELETE FROM CONTRACTITM"}, "В составе договора нет услуг!"},
      {"groups 3 and 1",
       {"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (20, 100, 1, 100)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (20, 110, 1, 100)"},
       "В составе договора обнаружены услуги разных групп. Выполните реализацию для каждой услуги отдельно!"},
      {"group 1 only", {"DELETE FROM CONTRACTITM WHERE USL_ID = 100"}, ""},
  };
  bool opened = false;
  for (const auto& c : cases) {
    ExecCommitted(c.Sql);
    Boxes.Clear();
    // Should the dialog open after all, rejecting it lets ExecCntrctCr return instead of waiting
    // for a user.
    OnModal<TfrmPrmCntrctCr>([&opened](TfrmPrmCntrctCr* d) {
      opened = true;
      d->reject();
    }, 3);
    EXPECT_FALSE(ExecCntrctCr(nullptr, Dm.get(), 30, cPrsId, Items())) << c.Name;
    EXPECT_EQ(Boxes.Texts().join("|"), QString::fromUtf8(c.Message)) << c.Name;
  }
  EXPECT_FALSE(opened);
  // The unused watchers run out before the next test.
  QElapsedTimer t;
  // The handlers refer to the local variable opened and would reject the dialog of a later test,
  // so none may still be pending when this function ends.
  for (t.start(); t.elapsed() < 300;) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(PrmCntrctCrTest, OkRefusesNoChoiceAndEntriesWithoutExecutor) {
  // Neither item has an executor, while the fixture's service 100 has one. The list therefore
  // shows three entries, and the refusal names only 1.101 and 1.102.
  ExecCommitted({"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (20, 101, 1, 100)",
                 "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (20, 102, 1, 100)"});
  // Declared before the dialog, which is given its address, so that it is destroyed after it.
  TStringList out(true);
  TfrmPrmCntrctCr dlg;
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetCntrctItm(Items());
  dlg.SetUslLst(&out);
  // Shown without exec, so the clicks below run directly in the test and need no modal handler.
  dlg.show();
  ASSERT_EQ(dlg.lvUsl->topLevelItemCount(), 3);
  dlg.btnUnCheckAll->click();
  dlg.btnOk->click();
  EXPECT_EQ(Boxes.Last(), "Не выбраны услуги!");
  dlg.btnCheckAll->click();
  dlg.btnOk->click();
  // Entries without an executor are gathered into one message instead of stopping at the first,
  // and each part ends with a blank.
  EXPECT_EQ(Boxes.Last(), "Для выбранной услуги: 1.101 не указан исполнитель! "
                          "Для выбранной услуги: 1.102 не указан исполнитель! ");
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  dlg.close();
}

// Both dialogs driven through their controls; the visits carry the typed
// diagnoses upper-cased and without the dot.
TEST_F(PrmCntrctCrTest, WholeContractThroughBothDialogs) {
  // Item 101 gets executor set 22 here, without which OK would refuse the entry.
  ExecCommitted({"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE, MDPRSSET_ID) "
                 "VALUES (20, 101, 1, 100, 22)"});
  // The dialog offers the work date, and the visits are stored on it. No other day is counted in
  // the queries at the end.
  gPrivVar->DtWork = QDate(2024, 3, 14);
  OnModal<TfrmPrmCntrctCr>([this](TfrmPrmCntrctCr* d) {
    EXPECT_EQ(d->windowTitle(), "Добавление реализации по договору");
    EXPECT_EQ(d->dtPck->date(), QDate(2024, 3, 14));
    ASSERT_EQ(d->lvUsl->topLevelItemCount(), 2);
    d->edDsCd->setText("j069");
    // Typing "j069" gives capitals and a dot after the third character.
    EXPECT_EQ(d->edDsCd->text(), "J06.9");  // capitals as typed
    // In Qt setText does not emit editingFinished, so the test emits it. Only then are the name
    // looked up and the code passed on to the entries of the list.
    emit d->edDsCd->editingFinished();
    EXPECT_EQ(d->lblDsName->text(), "Острая инфекция");
    EXPECT_EQ(d->lvUsl->topLevelItem(1)->text(2), "J06.9");
    // The second entry gets its own diagnosis in the entry dialog.
    d->lvUsl->setCurrentItem(d->lvUsl->topLevelItem(1));
    // Registered before btnEdit is clicked, because that click returns only after the inner dialog
    // has closed.
    OnModal<TfrmCntrctItmCrEdt>([this](TfrmCntrctItmCrEdt* e) {
      EXPECT_EQ(e->windowTitle(), "Услуга: 1.101, Рентгенография");
      EXPECT_EQ(e->edDsCd->text(), "J06.9");
      e->edDsCd->setText("x99");
      emit e->edDsCd->editingFinished();
      EXPECT_FALSE(Boxes.Boxes().empty());
      // Clears the message about the unknown code X99, so that the next check speaks for i10
      // alone.
      Boxes.Clear();
      e->edDsCd->setText("i10");
      emit e->edDsCd->editingFinished();
      EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Last().toStdString();
      EXPECT_EQ(e->lblDsName->text(), "Гипертензия");
      SaveScreenshot(*e, QStringLiteral("frmCntrctItmCrEdt"));
      // Without an executor OK is refused and the dialog stays open, which leaves Cancel to close
      // it.
      e->btnMdPrsSetClear->click();
      e->btnOk->click();
      EXPECT_EQ(Boxes.Last(), "Не указано значение поля 'Мед перс'");
      e->btnCancel->click();
    });
    d->btnEdit->click();
    // The I10 typed in the entry dialog was dropped by Cancel, so the entry still has the
    // diagnosis of the main dialog.
    EXPECT_EQ(d->lvUsl->topLevelItem(1)->text(2), "J06.9");  // cancelled
    OnModal<TfrmCntrctItmCrEdt>([](TfrmCntrctItmCrEdt* e) {
      e->edDsCd->setText("i10");
      emit e->edDsCd->editingFinished();
      e->btnOk->click();
    });
    d->btnEdit->click();
    // Confirmed this time. A code of three characters gets no dot.
    EXPECT_EQ(d->lvUsl->topLevelItem(1)->text(2), "I10");
    SaveScreenshot(*d, QStringLiteral("frmPrmCntrctCr"));
    d->btnOk->click();
  });
  ASSERT_TRUE(ExecCntrctCr(nullptr, Dm.get(), 30, cPrsId, Items())) << Boxes.Texts().join("\n").toStdString();
  EXPECT_EQ(Boxes.Last(), "Записи об услугах успешно добавлены в БД");
  // J069 comes from the entry left as it was and I10 from the one edited. The inner query sorts
  // the codes so that the joined text is predictable.
  EXPECT_EQ(Value("SELECT LIST(D.DSUN_CD, ',') FROM (SELECT D.DSUN_CD FROM VISITDS D INNER JOIN VISITUSL U ON "
                  "(U.VISUSL_ID = D.VISUSL_ID) INNER JOIN VISITMED M ON (M.VISMD_CD = U.VISMD_CD) WHERE "
                  "CAST(M.VIS_DT AS DATE) = '14.03.2024' ORDER BY D.DSUN_CD) D")
                .toString(),
            "I10,J069");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL U INNER JOIN VISITMED M ON (M.VISMD_CD = U.VISMD_CD) WHERE "
                  "(U.CNTRCTANNX_ID = 20) AND (CAST(M.VIS_DT AS DATE) = '14.03.2024')"),
            2);
}

TEST_F(PrmCntrctCrTest, FromTheLastVisitOffersItsDiagnoses) {
  // The dialog is used without ExecCntrctCr, so the test itself supplies the patient and the date
  // by which the last visit is found.
  TfrmPrmCntrctCr dlg;
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetCntrctItm(Items());
  dlg.SetPrsId(cPrsId);
  dlg.SetDate(QDate(2024, 3, 15));
  dlg.show();
  // Stays -1 if the lookup never opens or has no table, which tells these apart from an empty
  // list.
  int rows = -1;
  OnModal<TfrmLookupEh>([&rows](TfrmLookupEh* l) {
    rows = l->findChild<QTableView*>() ? l->findChild<QTableView*>()->model()->rowCount() : -1;
    l->btnOk->click();
  });
  dlg.btnDsVis->click();
  EXPECT_EQ(rows, 3);  // J069, I10 and Z000 of the visit of 10.03.2024
  const QString cd = CntrctCrDsCd(dlg.edDsCd);
  EXPECT_FALSE(cd.isEmpty());
  // The list shows the code with its dot and CntrctCrDsCd returns it without, so J06.9 has to
  // become J069 before comparing.
  EXPECT_EQ(dlg.lvUsl->topLevelItem(0)->text(2).remove('.'), cd);
  dlg.close();
}

TEST_F(PrmCntrctCrTest, SingleItemAsksAboutPaymentRefusesARealisedItemAndPreparesTheEditor) {
  QWidget owner;
  TStringList windows;
  gFormFacade = new TFormFacade(DtMdObj(), &windows, nullptr);
  TCntrctCrEditors ed;
  // Patient, department and contract start; the last two come back below as PodrId and DtBeg of
  // the course block.
  const TCntrctCrCntrct cntrct{cPrsId, int(cPodrTher), QDate(2024, 1, 1)};
  TIBQuery* itm = Items();
  // The call works on the current row of the dataset, so the item is located first.
  ASSERT_TRUE(itm->Locate("USL_ID", 100));
  // Not paid: the question; No ends.
  Boxes.SetAnswer(false);
  EXPECT_EQ(ExecCntrctItmCr(&owner, Dm.get(), cntrct, itm, ed), 0);
  EXPECT_EQ(Boxes.Last(), "Для текущего приложения оплата еще не проведена! Добавить реализацию услуги?");
  // A failed check asks too; a printed one later does not.
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                 "VALUES (1, 20, '02.03.2024', 1, 17)"});
  // Empties the record so that the count below covers this call only. The answer is still No,
  // hence the 0.
  Boxes.Clear();
  EXPECT_EQ(ExecCntrctItmCr(&owner, Dm.get(), cntrct, itm, ed), 0);
  EXPECT_EQ(Boxes.Boxes().size(), 1u);
  ExecCommitted({"INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                 "VALUES (2, 20, '03.03.2024', 1, 0)"});
  Boxes.Clear();
  gPrivVar->DtWork = QDate(2024, 3, 15);
  // Set to true beforehand so that the check after the call shows that the call resets it.
  gPrivVar->IsUslPolicy = true;
  // Payment 2 has result 0, so nothing is asked although the failed payment 1 is still there.
  EXPECT_EQ(ExecCntrctItmCr(&owner, Dm.get(), cntrct, itm, ed), 3);
  EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Last().toStdString();
  EXPECT_FALSE(gPrivVar->IsUslPolicy);
  EXPECT_EQ(ed.VisPrm.PrsId, int(cPrsId));
  EXPECT_EQ(ed.VisPrm.VisMdId, -1);
  EXPECT_EQ(ed.VisPrm.OnDate, QDate(2024, 3, 15));
  EXPECT_EQ(ed.VisPrm.UslId.toInt(), 100);
  EXPECT_EQ(ed.VisPrm.CntrctAnnxId.toInt(), int(cAnnxId));
  EXPECT_EQ(ed.VisPrm.MdPrsSetId.toInt(), int(cSetAkulova));
  EXPECT_EQ(ed.VisPrm.SrcKind, 1);
  ASSERT_NE(ed.VisForm, nullptr);
  // The caller owns the prepared form. The pointer is cleared so that the course run below does
  // not meet a deleted one.
  delete ed.VisForm;
  ed.VisForm = nullptr;
  // A realised item is refused.
  ExecCommitted({"UPDATE VISITUSL SET CNTRCTANNX_ID = 20 WHERE VISUSL_ID = 600"});
  // An open dataset keeps the rows it has already fetched. Closing it makes the next call read the
  // realisation just committed.
  Dm->IBqryCntrctCr->Close();
  EXPECT_EQ(ExecCntrctItmCr(&owner, Dm.get(), cntrct, itm, ed), 0);
  EXPECT_EQ(Boxes.Last(), "Для текущей услуги запись о выполнении уже создана!");
  // A course item hands the course block on.
  ExecCommitted({"INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE, MDPRSSET_ID) "
                 "VALUES (20, 110, 3, 100, 22)",
                 "UPDATE CONTRACTANNX SET CNTRCTANNX_DT = '05.03.2024' WHERE CNTRCTANNX_ID = 20"});
  itm = Items();
  ASSERT_TRUE(itm->Locate("USL_ID", 110));
  EXPECT_EQ(ExecCntrctItmCr(&owner, Dm.get(), cntrct, itm, ed), 1);
  EXPECT_EQ(ed.CsPrm.PrsId, int(cPrsId));
  EXPECT_EQ(ed.CsPrm.PrsCsId, -1);
  EXPECT_EQ(ed.CsPrm.UslGrpId, 1);
  EXPECT_EQ(ed.CsPrm.CntrctAnnxId, int(cAnnxId));
  EXPECT_EQ(ed.CsPrm.PodrId.toInt(), int(cPodrTher));
  EXPECT_EQ(ed.CsPrm.DtBeg, QDate(2024, 1, 1));
  // The contract starts on 01.01.2024, but the first procedure is dated by the annex, moved to
  // 05.03.2024 above. OperCnt is the item's quantity, 3.
  EXPECT_EQ(ed.CsPrm.OperDtBeg, QDate(2024, 3, 5));
  EXPECT_EQ(ed.CsPrm.UslCdJoin, "2.110");
  EXPECT_EQ(ed.CsPrm.MdPrsSetId, int(cSetAkulovaVetk));
  EXPECT_EQ(ed.CsPrm.OperCnt, 3);
  EXPECT_EQ(ed.CsPrm.Mode, 0);
  EXPECT_NE(ed.CsForm, nullptr) << Boxes.Texts().join("\n").toStdString();
  // The form goes first and its queued events are handled while the data module still exists. The
  // global facade is deleted last and set to null, so that no later test finds a dangling pointer.
  delete ed.CsForm;
  QCoreApplication::processEvents();
  delete ed.CsDm;
  delete gFormFacade;
  gFormFacade = nullptr;
}

}  // namespace
