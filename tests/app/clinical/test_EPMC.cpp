// The medical records window on a fresh database: the list with its
// sections, what a new record hands to the medical-records library, deleting
// an open record, binding a visit, the cost list, and the file actions.
#include "AppProcList.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "ClinicalForms.h"
#include "DMEPMC.h"
#include "DMLookup.h"
#include "DbFixture.h"
#include "EPMC.h"
#include "ErrorCatcher.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "DllProc.h"
#include "MiravoProc.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "PrintQString.h"
#include "PrmEPMRTp.h"
#include "AppProc.h"
#include "DBGridEh.h"
#include "DMImage.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"
#include "DataSetModel.h"
#include "DTools2Win.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "ShowFile.h"
#include "UframeChLstBox.h"
#include "UframeCmbBox.h"
#include "UnEPMCPrm.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <optional>
#include <QListWidget>
#include <QMessageBox>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>

namespace {
class EPMCTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Терапия')",
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (4, 2, 'Лаборатория')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG) VALUES (1, 'Осмотр', 3, '2020-01-01')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID) VALUES (2, 'Черновик', 4)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 1, 0, 1, "
        "'Жалобы')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (510, 1, 0, 2, "
        "'Итог')",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(510)",
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (5, 'Иванов И.И.')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.1990', 0, 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Петров', 'Пётр', 'М', "
        "'01.01.1990')",
        "INSERT INTO VISITMED (VISMD_CD) VALUES (300)",
        "INSERT INTO VISITMED (VISMD_CD) VALUES (301)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 300)",
        // 1 open, 2 closed, 3 open of a template without begin date, 4 bound to visit 301.
        "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG) VALUES (1, 1, 300, 1, 5, "
        "'02.03.2026 09:00')",
        "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG, EPMR_DTTM_END) VALUES (2, 1, 300, 1, "
        "5, '03.03.2026 09:00', '03.03.2026 10:00')",
        "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, EPMR_DTTM_BEG) VALUES (3, 2, 300, 1, '04.03.2026 09:00')",
        "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, EPMR_DTTM_BEG, VISMD_ID) VALUES (4, 1, 300, 1, "
        "'05.03.2026 09:00', 301)",
        "INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSTP_CD, EPMR_ID) VALUES (10, 'K091', 1, 1)",
        "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (1, 1, 120)",
    });
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gEPMCPrm = TEPMCPrm();
    W = std::make_unique<TfrmEPMC>();
    W->SetDtMdObj(DtMdObj());
  }
  void TearDown() override {
    if (FOldPriv) gPrivDir = *FOldPriv;
    W.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    gEPMCPrm = TEPMCPrm();
    DbTest::TearDown();
  }
  void Show(int linkKind = 3, int visMd = -1, int prsUsl = -1) {
    W->SetPrsCd(300);
    W->SetLinkKind(linkKind);
    W->SetVisMdId(visMd);
    W->SetPrsUslId(prsUsl);
    W->SetAuxId(-1);
    W->show();
  }
  // The library's institution (its private settings name LPU 1), a department of it and a staff set with its main
  // specialist; gPrivDir is restored in TearDown.
  void LibraryInstitution() {
    ExecCommitted({"UPDATE OR INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (1, '1', 'Поликлиника', 1) "
                   "MATCHING (LPU_ID)",
                   "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN) VALUES (7, 1, '01', "
                   "'01', 'Терапия', '01 Терапия')",
                   "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
                   "'Иван', 'Ильич')",
                   "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
                   "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID) VALUES (5, 11, 1, 7)",
                   "UPDATE OR INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 76, 'Терапия', 1) "
                   "MATCHING (MDSPC_ID)",
                   "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 7, '01.01.2020')",
                   "SET GENERATOR GEN_EPMR_ID TO 100"});
    QFile ini(FPriv.filePath(QStringLiteral("PRIVVARS.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Connection]\nLPUId=1\n");
    FOldPriv = gPrivDir;
    gPrivDir = FPriv.path();
  }
  // The real library runs the window's operations; the template choice takes the first template, all its items.
  void ThroughTheLibrary() {
    W->RunOp = [this](std::uint8_t op) { MiravoRunOp(W.get(), Db(), op, 0); };
    W->ExecDialog = [](QDialog* d) {
      auto* p = static_cast<TfrmPrmEPMRTp*>(d);
      p->show();
      SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
      p->CmbBoxClick();
      p->frameEPMRTpItm->chLstBox->CheckAll(true);
      p->btnOk->click();
      return p->result();
    };
  }
  QTemporaryDir FPriv;
  std::optional<QString> FOldPriv;
  bool Go(int id) { return W->DtMdEPMC->IBqryEPMC->Locate(QStringLiteral("EPMR_ID"), id, 0); }
  std::unique_ptr<TfrmEPMC> W;
};
}  // namespace

TEST(EPMCForm, TheWindowIsRegistered) {
  RegisterClinicalForms();
  EXPECT_NE(FindFormClass(QStringLiteral("TfrmEPMC")), nullptr);
}

TEST_F(EPMCTest, TheListAndItsActions) {
  Show();
  TIBQuery* q = W->DtMdEPMC->IBqryEPMC;
  ASSERT_EQ(q->RecordCount(), 4);
  EXPECT_TRUE(W->lblPrsDescr->text().contains("Петров"));
  ASSERT_TRUE(Go(1));
  W->UpdateActions();
  EXPECT_EQ(q->FieldByName("DSUN_CD")->AsString(), "K091");
  EXPECT_TRUE(W->actDel->isEnabled());
  EXPECT_TRUE(W->actWrite->isEnabled());
  ASSERT_TRUE(Go(2));  // closed: neither deleted nor closed
  W->UpdateActions();
  EXPECT_FALSE(W->actDel->isEnabled());
  EXPECT_FALSE(W->actWrite->isEnabled());
  ASSERT_TRUE(Go(3));  // a template without begin date cannot be closed
  W->UpdateActions();
  EXPECT_TRUE(W->actDel->isEnabled());
  EXPECT_FALSE(W->actWrite->isEnabled());
  // Sections.
  ASSERT_EQ(W->lstBxSection->count(), 2);
  EXPECT_EQ(W->lstBxSection->item(0)->text(), "1, Терапия");
  W->chBxSection->setChecked(true);
  EXPECT_EQ(q->RecordCount(), 3);
  W->lstBxSection->setCurrentRow(1);
  EXPECT_EQ(q->RecordCount(), 1);
  W->chBxSection->setChecked(false);
  EXPECT_EQ(q->RecordCount(), 4);
  SaveScreenshot(*W, "frmEPMC");
}

TEST_F(EPMCTest, ANewRecordHandsOverItsBindingAndNoStaleField) {
  MsgRecorder msgs;
  Show(0, 300, -1);
  std::vector<TEPMCPrm> calls;
  W->RunOp = [&](std::uint8_t op) {
    calls.push_back(gEPMCPrm);
    EXPECT_EQ(op, 2);
    gEPMCPrm.EPMRId = 3;  // as the library writes the saved record's id back
  };
  W->ExecDialog = [](QDialog* d) {
    auto* p = static_cast<TfrmPrmEPMRTp*>(d);
    p->show();
    SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
    p->CmbBoxClick();
    p->frameEPMRTpItm->chLstBox->CheckAll(true);
    p->btnOk->click();
    return p->result();
  };
  gEPMCPrm.EPMRCtxId2 = 55;  // left by an earlier call
  gEPMCPrm.EPMRCtxId1 = 66;
  W->actIns->trigger();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].EPMRKnd, 0);
  EXPECT_EQ(calls[0].VisMdCd, 300);
  EXPECT_EQ(calls[0].EPMRCtxId3, -1);
  EXPECT_EQ(calls[0].EPMRCtxId2, -1);
  EXPECT_EQ(calls[0].EPMRCtxId1, -1);
  EXPECT_EQ(calls[0].EPMRTpId, 1);
  EXPECT_EQ(calls[0].EPMRTpIdSet.Get(), "-1");
  EXPECT_EQ(calls[0].PrsId, 300);
  EXPECT_EQ(calls[0].EPMRId, -1);
  EXPECT_EQ(calls[0].UserId, 1);
  EXPECT_EQ(W->DtMdEPMC->IBqryEPMC->FieldByName("EPMR_ID")->AsInteger(), 3);  // the saved record is located
  // Cancel: the message and no call.
  W->ExecDialog = [](QDialog* d) {
    auto* p = static_cast<TfrmPrmEPMRTp*>(d);
    p->show();
    p->btnCancel->click();
    return p->result();
  };
  W->actIns->trigger();
  EXPECT_EQ(msgs.Last(), "Тип ЭПМЗ не выбран!");
  EXPECT_EQ(calls.size(), 1u);
  // Edit hands over the row with "-1" and no binding of an earlier call.
  gEPMCPrm.VisMdCd = 999;
  ASSERT_TRUE(Go(1));
  W->actEdt->trigger();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].EPMRId, 1);
  EXPECT_EQ(calls[1].VisMdCd, -1);
  EXPECT_EQ(calls[1].EPMRKnd, 3);
}

// 899 of the template's 900 items ticked: their id list does not fit the
// parameter field whole, so it is refused with the box, no call runs and
// the block stays as it was (a cut list would end inside an id).
TEST_F(EPMCTest, ATooLongItemListIsRefusedNotCut) {
  QStringList items;
  for (int i = 0; i < 898; ++i)
    items << QStringLiteral("INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
                            "VALUES (%1, 1, 0, %2, 'Пункт')").arg(1000 + i).arg(3 + i)
          << QStringLiteral("EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(%1)").arg(1000 + i);
  ExecCommitted(items);
  MsgRecorder msgs;
  Show(0, 300, -1);
  int calls = 0;
  W->RunOp = [&](std::uint8_t) { ++calls; };
  int listed = 0;
  W->ExecDialog = [&listed](QDialog* d) {
    auto* p = static_cast<TfrmPrmEPMRTp*>(d);
    p->show();
    SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
    p->CmbBoxClick();
    TCheckListBox* box = p->frameEPMRTpItm->chLstBox;
    listed = box->Count();
    box->CheckAll(true);
    box->SetChecked(0, false);
    p->btnOk->click();
    return p->result();
  };
  gEPMCPrm.EPMRCtxId2 = 55;  // left by an earlier call
  gEPMCPrm.EPMRTpIdSet.Set(QStringLiteral("7"));
  W->actIns->trigger();
  EXPECT_EQ(listed, 900);
  ASSERT_EQ(msgs.Texts().size(), 1);
  EXPECT_TRUE(msgs.Texts()[0].startsWith("Выбрано слишком много значений: Типы ЭПМЗ — 899; помещается не более "))
      << msgs.Texts()[0].toStdString();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(gEPMCPrm.EPMRCtxId2, 55);
  EXPECT_EQ(gEPMCPrm.EPMRTpIdSet.Get(), "7");
}

TEST_F(EPMCTest, DeletingBindingAndTheCost) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  Show();
  // A record whose diagnosis is bound to a visit service is not deleted.
  ExecCommitted({"INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSTP_CD, EPMR_ID, VISUSL_ID) VALUES (11, 'J00', 2, 3, 1)"});
  ASSERT_TRUE(Go(3));
  W->UpdateActions();
  msgs.SetAnswer(true);
  W->actDel->trigger();
  EXPECT_EQ(msgs.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMR WHERE EPMR_ID = 3").toInt(), 1);
  // An open record goes with its fixed fields and free diagnoses.
  ASSERT_TRUE(Go(1));
  W->UpdateActions();
  W->actDel->trigger();
  EXPECT_TRUE(msgs.Boxes()[msgs.Boxes().size() - 1].Text.startsWith("Удалить запись с ID: 1"));
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMR WHERE EPMR_ID = 1").toInt(), 0);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMRFIXFIELD WHERE EPMR_ID = 1").toInt(), 0);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = 10").toInt(), 0);
  // A visit another record holds: named, nothing changes.
  EXPECT_FALSE(W->DtMdEPMC->LinkEPMRToVisMd(3, 301));
  EXPECT_EQ(msgs.Last(), "Выбранное посещение уже используется в ЭПМЗ: 4!");
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = 3")));
  EXPECT_TRUE(W->DtMdEPMC->LinkEPMRToVisMd(3, 300));
  EXPECT_EQ(ValueCommitted("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = 3").toInt(), 300);
  EXPECT_TRUE(W->DtMdEPMC->UnLinkEPMRFromUsl(3));
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = 3")));
  // The cost of a record without child records.
  QStringList lines;
  QString err;
  ASSERT_TRUE(W->DtMdEPMC->CalcEPMRStdSum(2, lines, err, QDate(2026, 3, 3))) << err.toStdString();
  EXPECT_EQ(lines, (QStringList{"", "Итого: 0.00 руб."}));
  QString title;
  W->ShowList = [&](const QString& t, const QStringList& l) {
    title = t;
    lines = l;
  };
  W->actRefresh->trigger();
  ASSERT_TRUE(Go(2));
  W->actCalcSum->trigger();
  EXPECT_EQ(title, "Список услуг (назначений) ЭПМЗ");
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// Deleting a record keeps the booking it was made for, without the link to it.
TEST_F(EPMCTest, DeletingARecordClearsItsBooking) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  ExecCommitted({"INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, EPMR_ID) VALUES (50, 300, 540, 15, 1)",
                 "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT, EPMR_ID) VALUES (51, 300, 560, 15, 2)"});
  Show();
  ASSERT_TRUE(Go(1));
  W->UpdateActions();
  msgs.SetAnswer(true);
  W->actDel->trigger();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMR WHERE EPMR_ID = 1").toInt(), 0);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSUSL WHERE PRSUSL_ID = 50 AND EPMR_ID IS NULL").toInt(), 1);
  EXPECT_EQ(ValueCommitted("SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = 51").toInt(), 2);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

// Through the real medical-records library: a new record of a visit is
// saved there and located here.
TEST_F(EPMCTest, ANewRecordThroughTheLibrary) {
  ExecCommitted({"UPDATE VISITMED SET MDPRSSET_ID = 5 WHERE VISMD_CD = 300", "SET GENERATOR GEN_EPMR_ID TO 100"});
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  Show(0, 300, -1);
  W->RunOp = [this](std::uint8_t op) { MiravoRunOp(W.get(), Db(), op, 0); };
  W->ExecDialog = [](QDialog* d) {
    auto* p = static_cast<TfrmPrmEPMRTp*>(d);
    p->show();
    SelectCmbBxItem(p->frameEPMRTp->CmbBox, 1);
    p->CmbBoxClick();
    p->frameEPMRTpItm->chLstBox->CheckAll(true);
    p->btnOk->click();
    return p->result();
  };
  bool edited = false;
  OnModal<QDialog>([&edited](QDialog* d) {
    edited = d->objectName() == "frmEPMREdt";
    OnModal<QMessageBox>([](QMessageBox* b) {
      ADD_FAILURE() << "library box: " << b->text().toStdString();
      b->accept();
    });
    if (auto* ok = d->findChild<QPushButton*>("btnOk")) ok->click();
    else d->reject();
  });
  W->actIns->trigger();
  EXPECT_EQ(EndModalWaiters(), 1);  // the watch for a library box: none came
  EXPECT_TRUE(edited);
  ASSERT_NE(gEPMCPrm.EPMRId, -1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = %1").arg(gEPMCPrm.EPMRId)).toInt(), 300);
  EXPECT_EQ(W->DtMdEPMC->IBqryEPMC->FieldByName("EPMR_ID")->AsInteger(), gEPMCPrm.EPMRId);
  EXPECT_EQ(W->DtMdEPMC->IBqryEPMC->RecordCount(), 5);
  MiravoFree();
  SetPlugInDir(QString());
}

// Through the real medical-records library from a booking (link kind 2): the
// library's editor takes the booking's department and main specialist, and
// the saved record is bound to the booking and located here. The library's
// institution comes from the user's private settings.
TEST_F(EPMCTest, ANewRecordOfABookingThroughTheLibrary) {
  LibraryInstitution();
  ExecCommitted({"INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, LPU_ID, TMTR_DT) VALUES (1, 1, 1, '02.03.2026')",
                 "INSERT INTO TIMESEGM (TMSGM_ID, MDSPC_ID, PODR_ID, TMTR_ID) VALUES (201, 1, 7, 1)",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID) VALUES (77, 201, 300)"});
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  Show(2, -1, 77);
  ThroughTheLibrary();
  QString podr, staff;
  OnModal<QDialog>([&](QDialog* d) {
    OnModal<QMessageBox>([](QMessageBox* b) {
      ADD_FAILURE() << "library box: " << b->text().toStdString();
      b->accept();
    });
    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("edPodrCd"))) podr = e->text();
    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("edMdPrsSet"))) staff = e->text();
    if (auto* ok = d->findChild<QPushButton*>("btnOk")) ok->click();
    else d->reject();
  });
  W->actIns->trigger();
  EXPECT_EQ(EndModalWaiters(), 1);  // the watch for a library box: none came
  EXPECT_EQ(podr, "01");
  EXPECT_EQ(staff, "Иванов И.И.");
  ASSERT_NE(gEPMCPrm.EPMRId, -1);
  EXPECT_EQ(ValueCommitted("SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = 77").toInt(), gEPMCPrm.EPMRId);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT MDPRSSET_ID FROM EPMR WHERE EPMR_ID = %1").arg(gEPMCPrm.EPMRId)).toInt(), 5);
  EXPECT_EQ(W->DtMdEPMC->IBqryEPMC->FieldByName("EPMR_ID")->AsInteger(), gEPMCPrm.EPMRId);
  MiravoFree();
  SetPlugInDir(QString());
}

// Through the real medical-records library from the patient register (link
// kind 3): nothing is bound, so the staff set is picked in the library's
// editor (the department's specialist ticked); the saved record carries the
// set, is bound to no visit and is located.
TEST_F(EPMCTest, ANewRecordOfTheRegisterThroughTheLibrary) {
  LibraryInstitution();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  Show(3, -1, -1);
  ThroughTheLibrary();
  QString picker, staff;
  int candidates = -1;
  OnModal<QDialog>([&](QDialog* d) {
    OnModal<QDialog>([&](QDialog* p) {
      picker = p->objectName();
      auto* list = p->findChild<QTableView*>(QStringLiteral("lstVwMdPrsSet"));
      candidates = list ? list->model()->rowCount() : -1;
      if (candidates > 0) {
        list->setCurrentIndex(list->model()->index(0, 0));
        TypeKey(list, Qt::Key_Space, QStringLiteral(" "));
        for (QPushButton* b : p->findChildren<QPushButton*>())
          if (b->text() == "Ok") b->click();
      }
      if (p->isVisible()) p->reject();
    });
    auto* set = d->findChild<QLineEdit*>(QStringLiteral("edMdPrsSet"));
    set->setFocus();
    for (QAction* a : d->actions())
      if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Return)) a->trigger();
    staff = set->text();
    if (staff.isEmpty()) return d->reject();  // nothing picked: the save would stop with its message
    OnModal<QMessageBox>([](QMessageBox* b) {
      ADD_FAILURE() << "library box: " << b->text().toStdString();
      b->accept();
    });
    if (auto* ok = d->findChild<QPushButton*>("btnOk")) ok->click();
    else d->reject();
  });
  W->actIns->trigger();
  EXPECT_EQ(EndModalWaiters(), 1);  // the watch for a library box: none came
  EXPECT_EQ(picker, "frmMedPersSetExt");
  EXPECT_EQ(candidates, 1);
  EXPECT_FALSE(staff.isEmpty());
  ASSERT_NE(gEPMCPrm.EPMRId, -1);
  const QVariant setId = ValueCommitted(QStringLiteral("SELECT MDPRSSET_ID FROM EPMR WHERE EPMR_ID = %1").arg(gEPMCPrm.EPMRId));
  ASSERT_FALSE(VarIsClear(setId));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1 AND DOCTSPC_ID = 11")
                               .arg(setId.toInt()))
                .toInt(),
            1);
  EXPECT_TRUE(VarIsClear(ValueCommitted(QStringLiteral("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = %1").arg(gEPMCPrm.EPMRId))));
  EXPECT_EQ(W->DtMdEPMC->IBqryEPMC->FieldByName("EPMR_ID")->AsInteger(), gEPMCPrm.EPMRId);
  MiravoFree();
  SetPlugInDir(QString());
}

// "Подписать" and "Печать" of the window through the real library: the open
// record is closed after the library's closing dialog and the list shows it
// closed; the print prepares the record's page in the library's preview (the
// template in the institution's own folder of the program's Report folder).
TEST_F(EPMCTest, SigningAndPrintingThroughTheLibrary) {
  LibraryInstitution();
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  Show(3, -1, -1);
  ThroughTheLibrary();
  ASSERT_TRUE(Go(1));
  ASSERT_TRUE(W->actWrite->isEnabled());
  QString closing;
  OnModal<QDialog>([&closing](QDialog* d) {
    closing = d->objectName();
    if (auto* ok = d->findChild<QPushButton*>("btnOk")) ok->click();
    else d->reject();
  });
  W->actWrite->trigger();
  EXPECT_EQ(closing, "frmEPMRWriteEdt");
  EXPECT_FALSE(VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 1")));
  ASSERT_TRUE(Go(1));
  EXPECT_FALSE(W->actWrite->isEnabled());
  EXPECT_FALSE(W->actDel->isEnabled());

  const QString dir = SharedFolder(TSharedFolder::Report) + QStringLiteral("/1");
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString file = dir + QStringLiteral("/EPMR.fr3");
  QFile::remove(file);
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/EPMR.fr3"), file));
  const auto removeTemplate = qScopeGuard([&dir] { QDir(dir).removeRecursively(); });
  // A section choice is confirmed; the preview is read and closed; any box is a failure.
  QString title, pages;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    if (auto* b = qobject_cast<QMessageBox*>(d)) {
      ADD_FAILURE() << "library box: " << b->text().toStdString();
      return b->accept();
    }
    if (d->windowTitle() != "Предварительный просмотр") {
      if (auto* ok = d->findChild<QPushButton*>("btnOk")) return ok->click();
      return d->reject();
    }
    title = d->windowTitle();
    if (auto* l = d->findChild<QLabel*>()) pages = l->text();
    d->accept();
  });
  driver.start(20);
  W->actPrint->trigger();
  driver.stop();
  EXPECT_EQ(title, "Предварительный просмотр");
  EXPECT_EQ(pages.trimmed(), "из 1");
  MiravoFree();
  SetPlugInDir(QString());
}

TEST_F(EPMCTest, MenusStatusPanelsAndTheFileColumn) {
  Show();
  // The window's menu: "Файл" > "Закрыть" (Alt+X) and "Помощь".
  auto* bar = W->findChild<QMenuBar*>(QStringLiteral("mnMain"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "Файл");
  ASSERT_NE(bar->actions()[0]->menu(), nullptr);
  EXPECT_EQ(bar->actions()[0]->menu()->actions(), QList<QAction*>{W->actClose});
  EXPECT_EQ(W->actClose->text(), "Закрыть");
  EXPECT_EQ(W->actClose->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
  EXPECT_EQ(bar->actions()[1], W->actHelp);
  EXPECT_EQ(W->actHelp->text(), "Помощь");
  // The grid's popup menu holds every action.
  EXPECT_EQ(W->dbgEhEPMC->contextMenuPolicy(), Qt::ActionsContextMenu);
  for (QAction* a : {W->actIns, W->actEdt, W->actDel, W->actRefresh, W->actPrint, W->actWrite, W->actCalcSum, W->actLinkVis,
                     W->actLinkCs, W->actUnLink, W->actFileAttach, W->actFileDelete, W->actFileShow})
    EXPECT_TRUE(W->dbgEhEPMC->actions().contains(a)) << a->text().toStdString();
  // Three panels; the list's state in the second, the others empty.
  ASSERT_EQ(W->stBar->PanelCount(), 3);
  EXPECT_EQ(W->stBar->PanelText(0), "");
  EXPECT_EQ(W->stBar->PanelText(1), "Просмотр");
  EXPECT_EQ(W->stBar->PanelText(2), "");
  // "Файл" is painted as a picture from the image module.
  for (const auto& [v, name] : std::vector<std::pair<QVariant, QString>>{
           {QVariant(1), "DOCSINGLE"}, {QVariant(0), "SPACE"}, {VarNull(), "SPACE"}})
    EXPECT_EQ(EPMCFileImageName(v), name);
  EXPECT_FALSE(ImageResource(QStringLiteral("DOCSINGLE")).isNull());
  const int col = W->dbgEhEPMC->DataModel()->FieldColumn(QStringLiteral("C_EPMR_BLOB_EXISTS"));
  ASSERT_GE(col, 0);
  QAbstractItemDelegate* d = W->dbgEhEPMC->itemDelegateForColumn(col);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->objectName(), "ImageColumn_C_EPMR_BLOB_EXISTS");
  W->chBxSection->setChecked(true);  // reopened: the picture follows the column
  EXPECT_EQ(W->dbgEhEPMC->itemDelegateForColumn(W->dbgEhEPMC->DataModel()->FieldColumn("C_EPMR_BLOB_EXISTS")), d);
  // "Закрыть" closes the window.
  W->actClose->trigger();
  EXPECT_FALSE(W->isVisible());
}

TEST_F(EPMCTest, TheCostListPrintsOnTheMessageListPages) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  QTemporaryDir dir;
  SetReportDir(dir.path() + "/");
  const auto restoreDir = qScopeGuard([] { SetReportDir(QString()); });
  // Record 2 ordered two examinations through its child record 6; one has a paid price on the record's date.
  TGlbVar* prevGlb = gGlbVar;
  auto glb = std::make_unique<TGlbVar>(DtMdObj());
  glb->LpuId = 1;
  glb->TppCdPay = 4;
  gGlbVar = glb.get();
  const auto restoreGlb = qScopeGuard([prevGlb] { gGlbVar = prevGlb; });
  ExecCommitted({
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (900, 'A09', 'Анализ крови')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (901, 'A06', 'Рентгенография')",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, USL_ID) VALUES (520, 1, 900)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, USL_ID) VALUES (521, 1, 901)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR, EPMRTP_ID, EPMR_DTTM_BEG) VALUES (6, 2, 1, '03.03.2026 11:00')",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (6, 520)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (6, 521)",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, USLPR_PRICE, CLCR_CD) VALUES (1, 900, 4, 1, "
      "'01.01.2026', 150.5, 1)",
  });
  Show();
  ASSERT_TRUE(Go(2));
  W->UpdateActions();
  // No template: its text is shown and nothing printed.
  int shown = 0;
  std::vector<QStringList> pages;
  const TRepShowHandler old = RepSetShowHandler([&](TfrxReport& r) {
    ++shown;
    pages.clear();
    for (const auto& page : r.PreparedPages()) {
      QStringList texts;
      for (const auto& o : page.Objects)
        if (o.Kind == TfrxViewKind::Text) texts << o.PlainText();
      pages.push_back(texts);
    }
  });
  const auto restoreShow = qScopeGuard([old] { RepSetShowHandler(old); });
  W->actCalcSum->trigger();
  EXPECT_EQ(shown, 0);
  ASSERT_FALSE(errors.Messages.isEmpty() && msgs.Boxes().empty());
  const QString missing = errors.Messages.isEmpty() ? msgs.Last() : errors.Messages.last();
  EXPECT_TRUE(missing.contains("MsgLog.fr3")) << missing.toStdString();
  errors.Messages.clear();
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/MsgLog.fr3"), dir.filePath("MsgLog.fr3")));
  W->actCalcSum->trigger();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  ASSERT_EQ(shown, 1);
  ASSERT_FALSE(pages.empty());
  const QStringList& texts = pages[0];
  EXPECT_TRUE(texts.contains("Список услуг (назначений) ЭПМЗ")) << texts.join('|').toStdString();
  // Each line under its number: the priced one, the one without a price, the empty line and the total.
  const int first = int(texts.indexOf("1. A09, Анализ крови; Цена = 150.50 руб."));
  ASSERT_GE(first, 1) << texts.join('|').toStdString();
  EXPECT_EQ(texts.mid(first - 1, 8), (QStringList{"1", "1. A09, Анализ крови; Цена = 150.50 руб.", "2",
                                                  "2. A06, Рентгенография", "3", "", "4", "Итого: 150.50 руб."}))
      << texts.join('|').toStdString();
}
