// The course list of one patient offscreen: the tree with its actions and
// colours, the stay days, the editors it opens, the refresh after a save,
// delete with dependants, the moves and their refusals, the record counts
// and the close question. Besides the fixture's course 800 (in a closed
// registry period): its child 801, a later root course 802 (in a period
// closed for edits only) and a course of the patient in another institution.
#include "CoursesFixture.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPersCurs.h"
#include "DTools2Win.h"
#include "DataSetModel.h"
#include "MemoEdit.h"
#include "ModalDriver.h"
#include "PersCurs.h"
#include "PersForms.h"
#include "FormRegistry.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "PersCursEdt.h"
#include "PersCursOMSEdt.h"
#include "RefTree.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "AppDef.h"
#include "Screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

class PersCursTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    ExecCommitted({
        "UPDATE PERSCURS SET OSSIDHD_ID = 202403 WHERE PRSCS_CD = 800",
        "INSERT INTO PERSCURS (PRSCS_CD, PRSCS_ID_PAR, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, "
        "USLGRP_ID, TPP_CD) VALUES (801, 800, 200, 1, '11.03.2024', '11.03.2024', 1, 1, 1)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD) "
        "VALUES (802, 200, 1, '01.04.2024', '05.04.2024', 1, 2, 2)",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, USLGRP_ID, TPP_CD) "
        "VALUES (803, 200, 2, '01.03.2024', '02.03.2024', 1, 1, 1)",
        "UPDATE PERSCURS SET OSSIDHD_ID = 202404 WHERE PRSCS_CD = 802",
        // The items are locked once their courses are entered; the closed one
        // holds 800's end (12.03) but not 801's or 803's, which stay writable.
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
        "OSSIDHDITM_EDIT_CLOSED) VALUES (202403, '12.03.2024', '31.03.2024', 1, 1)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
        "OSSIDHDITM_EDIT_CLOSED) VALUES (202404, '01.04.2024', '30.04.2024', 0, 1)",
    });
    gPrivVar->PrsCsFormTpId = 1;
    gPrivVar->PrsCsTppCdInit = 1;
    // The settings of a new course as a fresh ini gives them.
    for (int TPrivVar::*f : {&TPrivVar::PrsCsUslGrpIdInit, &TPrivVar::PrsCsMdPrsSetIdInit, &TPrivVar::PrsCsMdPrsSetIdOperInit,
                             &TPrivVar::PrsCsPrfBdIdInit, &TPrivVar::PrsCsUslIdInit, &TPrivVar::PrsCsRsltObrIdInit,
                             &TPrivVar::PrsCsIshdZabIdInit, &TPrivVar::PrsCsMdHlpFrmIdInit})
      gPrivVar->*f = -1;
    OpenWindow();
  }
  // Test setup on the records of the locked items: the administrator opens
  // the items, writes and locks them again.
  void ExecUnlocked(const QString& sql) {
    ExecCommitted({"UPDATE OSSIDHDITM SET OSSIDHDITM_CLOSED = 0, OSSIDHDITM_EDIT_CLOSED = 0", sql,
                   "UPDATE OSSIDHDITM SET OSSIDHDITM_CLOSED = IIF(OSSIDHDITM_ID = 202403, 1, 0), "
                   "OSSIDHDITM_EDIT_CLOSED = 1"});
  }
  // The patient's course window on the test's connection.
  void OpenWindow() {
    delete Win.data();
    Patient = std::make_unique<TPerson>(DtMdObj());
    Patient->SetId(cPrsId);
    Win = TFormBase::CreateObj<TfrmPersCurs>(nullptr, DtMdObj());
    Win->SetPerson(Patient.get());
    Win->chBxExpandAll->setChecked(true);
    Win->show();
    Settle();
  }
  void TearDown() override {
    if (Win) {
      Boxes->SetAnswer(true);
      for (QWidget* w : Win->findChildren<TFormBase*>()) w->close();
      Settle();
      Win->close();
      Settle();
    }
    delete Win.data();
    Patient.reset();
    CoursesTest::TearDown();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  TClientDataSet* Tree() const { return Win->DtMdPersCurs()->mtEhPrsCs(); }
  void Go(int prsCsId) {
    ASSERT_TRUE(Tree()->Locate("PRSCS_CD", prsCsId)) << prsCsId;
    Win->dSrcPrsCsTreeDataChange();
  }
  void Select(std::initializer_list<int> ids) {
    Win->dbgEhPrsCs->ClearSelection();
    for (int id : ids) {
      ASSERT_TRUE(Tree()->Locate("PRSCS_CD", id));
      Win->dbgEhPrsCs->selectionModel()->select(Win->dbgEhPrsCs->DataModel()->index(Tree()->RecNo() - 1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  QStringList TreeIds() const {
    QStringList ids;
    for (int r = 0; r < Tree()->RecordCount(); ++r)
      ids << Tree()->RowValue(r, Tree()->FieldByName("PRSCS_CD")->Index()).toString();
    return ids;
  }
  int Parent(int id) const {
    return VarToIntDef(Value(QStringLiteral("SELECT PRSCS_ID_PAR FROM PERSCURS WHERE PRSCS_CD = %1").arg(id)), -1);
  }
  // What an editor sends after a save.
  void SendSaved() {
    TWinMsgEvent e(cWmRefresh, 0, 0);
    QCoreApplication::sendEvent(Win, &e);
  }
  // Closes whichever editor the window opened.
  void CloseEditors() {
    Boxes->SetAnswer(true);
    if (Win->OmsEditor()) Win->OmsEditor()->close();
    if (Win->CursEditor()) Win->CursEditor()->close();
    Settle();
  }

  std::unique_ptr<TPerson> Patient;
  QPointer<TfrmPersCurs> Win;
};

TEST_F(PersCursTest, TreeActionsFollowTheCurrentCourse) {
  EXPECT_EQ(Win->windowTitle().left(17), "Курс лечения (ЛПУ");
  EXPECT_EQ(TreeIds(), (QStringList{"800", "801", "802"}));  // the other institution's course is not listed
  SaveScreenshot(*Win, "frmPersCurs");
  struct Case {
    int Id;
    bool Edit, InsChild, MoveRoot;
  };
  // 800 lies in a closed registry period, 802 in one closed for edits; 801 is a subordinate.
  for (const Case& c : {Case{800, false, true, false}, Case{801, true, false, true}, Case{802, false, true, false}}) {
    SCOPED_TRACE(c.Id);
    Go(c.Id);
    EXPECT_EQ(Win->actPrsCsEdt->isEnabled(), c.Edit);
    EXPECT_EQ(Win->actPrsCsDel->isEnabled(), c.Edit);
    EXPECT_EQ(Win->actPrsCsInsChild->isEnabled(), c.InsChild);
    EXPECT_EQ(Win->actPrsCsMoveRoot->isEnabled(), c.MoveRoot);
    EXPECT_TRUE(Win->actPrsCsCopy->isEnabled());
    EXPECT_TRUE(Win->actPrsCsMove->isEnabled());
  }
  // Double click on a course that cannot be changed opens nothing.
  Go(800);
  Win->dbgEhPrsCsDblClick();
  EXPECT_EQ(Win->OmsEditor(), nullptr);

  EXPECT_EQ(TfrmPersCurs::RowColor(1, 1), QColor(0xA6, 0xCA, 0xF0));
  EXPECT_EQ(TfrmPersCurs::RowColor(0, 1), QColor(0xC0, 0xDC, 0xC0));
  EXPECT_FALSE(TfrmPersCurs::RowColor(0, 0).isValid());
  EXPECT_FALSE(TfrmPersCurs::RowColor(VarNull(), VarNull()).isValid());
  ASSERT_TRUE(Tree()->Locate("PRSCS_CD", 802));
  const TDBGridEh::TCellParams p = Win->dbgEhPrsCs->CellParams(Tree()->RecNo() - 1, Tree()->FieldByName("PRSCS_NMB"));
  EXPECT_EQ(p.Background, QColor(0xC0, 0xDC, 0xC0));

  Win->actPrsEPMCExecute();
  EXPECT_EQ(Boxes->Texts().last(), "Извините, эта функция пока не реализована.");

  // Folded, the subordinate course is out of the list until the box is on again.
  Win->chBxExpandAll->setChecked(false);
  Win->actRefreshDSExecute();
  EXPECT_EQ(TreeIds(), (QStringList{"800", "802"}));
}

TEST_F(PersCursTest, StayDays) {
  struct Case {
    const char* Name;
    const char* Sql;
    int Id;
    QStringList Days;
  };
  const Case cases[] = {
      {"five days", "", 802, {"01.04.2024", "02.04.2024", "03.04.2024", "04.04.2024", "05.04.2024"}},
      {"first and last as one", "UPDATE PERSCURS SET USLGRP_ID = 1 WHERE PRSCS_CD = 802", 802,
       {"01.04.2024", "02.04.2024", "03.04.2024", "04.04.2024"}},
      // The course list module lists the single day of a one-day course.
      {"one day of that group", "", 801, {"11.03.2024"}},
      {"no end date", "UPDATE PERSCURS SET PRSCS_DT_END = NULL WHERE PRSCS_CD = 802", 802, {}},
      {"picked dates", "UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1 WHERE USLGRP_CD = 1", 800,
       {"10.03.2024", "11.03.2024"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (*c.Sql) ExecUnlocked(QString::fromUtf8(c.Sql));
    Win->actRefreshDSExecute();
    Go(c.Id);
    EXPECT_EQ(Win->DayTexts(), c.Days);
  }
}

TEST_F(PersCursTest, EditorsOpenWithTheBlockOfTheirAction) {
  struct Case {
    const char* Name;
    int Kind;
    int Course;  // the tree's current course
    QAction* TfrmPersCurs::*Action;
    int PrsCsId, Parent, Tpp, Grp, Mode;
  };
  const Case cases[] = {
      {"add", 1, 801, &TfrmPersCurs::actPrsCsIns, -1, -1, 1, 1, 0},
      {"add subordinate", 1, 802, &TfrmPersCurs::actPrsCsInsChild, -1, 802, 1, 1, 0},
      {"change", 1, 801, &TfrmPersCurs::actPrsCsEdt, 801, 800, 1, 1, 4},
      {"copy", 1, 802, &TfrmPersCurs::actPrsCsCopy, 802, -1, 2, 2, 2},
      {"add, other editor", 2, 801, &TfrmPersCurs::actPrsCsIns, -1, -1, 1, 1, 0},
      {"change, other editor", 2, 801, &TfrmPersCurs::actPrsCsEdt, 801, 800, 1, 1, 1},
      {"copy, other editor", 2, 800, &TfrmPersCurs::actPrsCsCopy, 800, -1, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    gPrivVar->PrsCsFormTpId = c.Kind;
    Go(c.Course);
    (Win->*c.Action)->trigger();
    Settle();
    const TPrmPrsCsEdt& prm = Win->PrmPrsCsEdt();
    Errors->Messages.clear();
    EXPECT_EQ(prm.PrsId, cPrsId);
    EXPECT_EQ(prm.PrsCsId, c.PrsCsId);
    EXPECT_EQ(prm.PrsCsIdPar, c.Parent);
    EXPECT_EQ(prm.TppCd, c.Tpp);
    EXPECT_EQ(prm.UslGrpId, c.Grp);
    EXPECT_EQ(prm.Mode, c.Mode);
    EXPECT_EQ(Win->OmsEditor() != nullptr, c.Kind == 1);
    EXPECT_EQ(Win->CursEditor() != nullptr, c.Kind == 2);
    CloseEditors();
    EXPECT_EQ(Win->OmsEditor(), nullptr);
    EXPECT_EQ(Win->CursEditor(), nullptr);
    EXPECT_EQ(Win->DtMdPersCursEdt(), nullptr);
  }
  // The other editor has no subordinate variant; an unknown kind opens nothing.
  gPrivVar->PrsCsFormTpId = 2;
  Go(802);
  Win->actPrsCsInsChild->trigger();
  EXPECT_EQ(Boxes->Texts().last(), "Вариант подчиненного курса разработан только для варианта ввода 'По виду оплаты'!");
  EXPECT_EQ(Win->CursEditor(), nullptr);
  gPrivVar->PrsCsFormTpId = 3;
  for (QAction* a : {Win->actPrsCsIns, Win->actPrsCsInsChild, Win->actPrsCsCopy}) a->trigger();
  Settle();
  EXPECT_EQ(Win->OmsEditor(), nullptr);
  EXPECT_EQ(Win->CursEditor(), nullptr);
}

TEST_F(PersCursTest, AfterASaveTheDayCountAndTheOncologyReminder) {
  ExecCommitted({"UPDATE PERSCURS SET PRSCS_DAY_CNT = 99 WHERE PRSCS_CD = 801"});
  Go(801);
  Win->actPrsCsEdt->trigger();
  Settle();
  ASSERT_NE(Win->DtMdPersCursEdt(), nullptr);
  Go(802);  // the save relocates the edited course
  const int boxes = int(Boxes->Texts().size());
  SendSaved();
  EXPECT_NE(Value("SELECT PRSCS_DAY_CNT FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 99);
  EXPECT_EQ(Tree()->FieldByName("PRSCS_CD")->AsInteger(), 801);
  EXPECT_EQ(Boxes->Texts().size(), boxes);  // no oncology diagnosis
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) "
                 "VALUES (9, 'C341', 'C34.1', 'Новообразование', 1)",
                 "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (801, 'C341', 1)"});
  SendSaved();
  EXPECT_EQ(Boxes->Texts().last(), "Не забудьте создать случай ЗНО!");
  ExecCommitted({"INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ID, PRSSLONC_DT, PRSSLONC_SUSP) "
                 "VALUES (1, 200, 801, '11.03.2024', 0)"});
  const int before = int(Boxes->Texts().size());
  SendSaved();
  EXPECT_EQ(Boxes->Texts().size(), before);
}

TEST_F(PersCursTest, DeleteShowsDependantsOrDeletes) {
  ExecCommitted({"INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, PRSCS_ID, HSPSH_DT_CREATE) VALUES (1, 200, 801, '12.03.2024')"});
  Go(801);
  Boxes->QueueAnswer(false);
  Win->actPrsCsDelExecute();
  EXPECT_EQ(Boxes->Texts().last(), "Удалить запись с Курс: 801?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 1);

  QString title, text;
  OnModal<TfrmMemoEdit>([&](TfrmMemoEdit* dlg) {
    title = dlg->windowTitle();
    text = dlg->memEdit->toPlainText();
    dlg->reject();
  });
  Boxes->QueueAnswer(true);
  Win->actPrsCsDelExecute();
  EXPECT_EQ(title, "Список зависимых объектов");
  EXPECT_EQ(text, "Список зависимых листков нетрудоспособности:\nПациент: 200, дата создания: 12.03.2024");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 1);

  ExecCommitted({"DELETE FROM HOSPSHEET"});
  Boxes->QueueAnswer(true);
  Win->actPrsCsDelExecute();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 0);
  EXPECT_EQ(TreeIds(), (QStringList{"800", "802"}));
}

// The in-use check refused by the server (a role that may not read the
// sick-leave sheets): after the question its text is shown, the course stays.
TEST_F(PersCursTest, ADeleteWhoseCheckFailsSaysWhy) {
  ExecCommitted({"REVOKE SELECT ON HOSPSHEET FROM RL_REGST"});
  SwitchToRole("RL_REGST");
  OpenWindow();
  Go(801);
  Boxes->Clear();
  Boxes->QueueAnswer(true);
  Win->actPrsCsDelExecute();
  const QStringList texts = Boxes->Texts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Удалить запись с Курс: 801?");
  EXPECT_TRUE(texts[1].contains("HOSPSHEET")) << texts[1].toStdString();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 1);
  EXPECT_EQ(TreeIds(), (QStringList{"800", "801", "802"}));
}

TEST_F(PersCursTest, MovesAndTheirRefusals) {
  const QString none = "Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора записи. "
                       "Для множественного выбора удерживайте клавишу [Ctrl].";
  Go(801);
  Win->dbgEhPrsCs->ClearSelection();
  Win->actPrsCsMoveRootExecute();
  EXPECT_EQ(Boxes->Texts().last(), none);
  Win->actPrsCsMoveExecute();
  EXPECT_EQ(Boxes->Texts().last(), none);

  // Refused moves change nothing: a course under its own subordinate, a course with subordinates under another.
  struct Refusal {
    int Id, Target;
    const char* Error;
  };
  for (const Refusal& r : {Refusal{800, 801, "Запись не может ссылаться на себя!"},
                           Refusal{800, 802, "Курс лечения, имеющий подчиненные курсы, не может быть подчиненным!"}}) {
    SCOPED_TRACE(r.Target);
    Errors->Messages.clear();
    Select({r.Id});
    OnModal<TfrmRefTree>([target = r.Target](TfrmRefTree* dlg) {
      QTreeWidget* tree = dlg->trVwRef;
      for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        dlg->ExpandNode(root);
        if (root->text(0).startsWith(QString::number(target) + ",")) tree->setCurrentItem(root);
        for (int k = 0; k < root->childCount(); ++k)
          if (root->child(k)->text(0).startsWith(QString::number(target) + ":")) tree->setCurrentItem(root->child(k));
      }
      dlg->OkClick();
    });
    Win->actPrsCsMoveExecute();
    EXPECT_EQ(Errors->Messages, QStringList{QString::fromUtf8(r.Error)});
    EXPECT_EQ(Parent(800), -1);
    EXPECT_EQ(Parent(801), 800);
  }

  Go(801);
  Select({801});
  Win->actPrsCsMoveRootExecute();
  EXPECT_EQ(Parent(801), -1);
  const auto moveUnder800 = [this](std::initializer_list<int> ids) {
    Select(ids);
    OnModal<TfrmRefTree>([](TfrmRefTree* dlg) {
      QTreeWidget* tree = dlg->trVwRef;
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith("800,")) tree->setCurrentItem(tree->topLevelItem(i));
      dlg->OkClick();
    });
    Win->actPrsCsMoveExecute();
  };
  // 802 ends in the edit-locked item: the database refuses its move, and the whole move with it.
  Errors->Messages.clear();
  const int boxes = int(Boxes->Texts().size());
  moveUnder800({801, 802});
  EXPECT_TRUE((Errors->Messages + Boxes->Texts().mid(boxes)).join('|').contains(
      "Запись попадает в диапазон дат отчетного периода с запретом на изменение"))
      << (Errors->Messages + Boxes->Texts()).join('|').toStdString();
  EXPECT_EQ(Parent(801), -1);
  EXPECT_EQ(Parent(802), -1);
  moveUnder800({801});
  EXPECT_EQ(Parent(801), 800);
  EXPECT_EQ(TreeIds(), (QStringList{"800", "801", "802"}));
}

TEST_F(PersCursTest, RecordCountsAndTheCloseQuestion) {
  Go(800);
  Win->actGetRecordCountExecute();
  EXPECT_EQ(Win->StatusBar->PanelText(2), "Зап: 4");  // every course of the patient
  Win->grBxPrsCsOpEnter();
  Win->actGetRecordCountExecute();
  EXPECT_EQ(Win->StatusBar->PanelText(2), "Зап: 1");

  ExecCommitted({"UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1"});
  Win->actRefreshDSExecute();
  Go(800);  // it has picked dates: no question
  const int before = int(Boxes->Texts().size());
  Go(802);
  Boxes->QueueAnswer(false);
  Win->close();
  Settle();
  ASSERT_FALSE(Win.isNull());
  EXPECT_TRUE(Win->isVisible());
  EXPECT_EQ(Boxes->Texts().size(), before + 1);
  EXPECT_EQ(Boxes->Texts().last(), "Даты посещений не сформированы. Выходить все равно?");
  Boxes->QueueAnswer(true);
  Win->close();
  Settle();
  EXPECT_TRUE(Win.isNull());
}

}  // namespace

namespace {
// The stand-in of the oncology cases window: records what it was given.
class TPrsSlOncCursStandIn : public TFormBase, public IPrsSlOncForm {
public:
  explicit TPrsSlOncCursStandIn(QWidget* owner) : TFormBase(owner) {}
  void SetPrsCd(int v) override { Got << QStringLiteral("PrsCd=%1").arg(v); }
  void SetVisUslId(int v) override { Got << QStringLiteral("VisUslId=%1").arg(v); }
  void SetPrsSlId(int v) override { Got << QStringLiteral("PrsSlId=%1").arg(v); }
  void SetPrsCsId(int v) override { Got << QStringLiteral("PrsCsId=%1").arg(v); }
  void FormShow() override { Got << QStringLiteral("FormShow"); }
  QStringList Got;
};
}  // namespace

// "Случай ЗНО" is enabled with the window in the program and hands it the patient and the current course only.
TEST_F(PersCursTest, OncologyCasesWindowTakesTheCurrentCourse) {
  Go(802);
  EXPECT_FALSE(Win->actPrsSlOnc->isEnabled());
  RegisterFormClass<TPrsSlOncCursStandIn>(QStringLiteral("TfrmPrsSlOnc"));
  TStringList windows;
  gFormFacade = new TFormFacade(DtMdObj(), &windows, nullptr);
  auto cleanup = qScopeGuard([] {
    UnregisterFormClass(QStringLiteral("TfrmPrsSlOnc"));
    delete gFormFacade;
    gFormFacade = nullptr;
  });
  Go(802);
  ASSERT_TRUE(Win->actPrsSlOnc->isEnabled());
  Win->actPrsSlOnc->trigger();
  auto* f = Win->findChild<TPrsSlOncCursStandIn*>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Got, QStringList({QStringLiteral("PrsCd=%1").arg(cPrsId), "VisUslId=-1", "PrsSlId=-1", "PrsCsId=802"}));
  delete f;
}
