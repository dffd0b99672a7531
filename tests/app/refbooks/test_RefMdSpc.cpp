// The medical specialities (V021) on a fresh database: the list and its
// filter, the delete refusals, the replacement of one speciality by another
// across the doctors' pairs and their references, the two marks, the report
// and the service operation, and the menu row.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "DBGridEh.h"
#include "DMRefMdSpc.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"
#include "PrintQString.h"
#include "PrmDelWithRepl.h"
#include "RefMdSpc.h"
#include "RepPrm.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UframeCmbBox.h"
#include "RefWindowFixture.h"

namespace {

// Drives the speciality window against real tables: each test commits its rows, opens the window,
// acts through its datasets, actions and dialogs, then checks the tables with separate SQL. The
// fixture owns the window that OpenWin creates and drops it before the base fixture is torn down.
// A delete opens a modal dialog, so AnswerDelete has to queue the answer before Delete is called.
// The last test opens its window through the menu instead and leaves Win empty.
class MedSpecTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    AddMedSpecs();
  }
  void TearDown() override {
    Win.reset();
    RefWindowTest::TearDown();
  }
  // The ASSERT here returns from OpenWin alone, so a failed activation is recorded but the calling
  // test goes on.
  void OpenWin() {
    Win = std::make_unique<TfrmRefMedSpec>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
  }
  // Answers the next delete dialog: OK with the candidate whose text holds
  // the name (empty: without replacement; "-": checked, none chosen).
  static void AnswerDelete(const QString& name) {
    // The name is captured by value because the handler runs later, inside the Delete call, when
    // the caller's temporary string is gone.
    OnModal<TfrmPrmDelWithRepl>([name](TfrmPrmDelWithRepl* d) {
      if (!name.isEmpty()) {
        d->chBxDelWithReplace->setChecked(true);
        // Clearing the choice first means that "-", or a name no candidate contains, leaves
        // nothing selected. If several candidates match, the last one wins.
        d->cmbBxLstRepl->setCurrentIndex(-1);
        for (int i = 0; name != "-" && i < d->cmbBxLstRepl->count(); ++i)
          if (d->cmbBxLstRepl->itemText(i).contains(name)) d->cmbBxLstRepl->setCurrentIndex(i);
      }
      d->btnOk->click();
    });
  }
  // Valid only after OpenWin, since it goes through Win.
  TDataSet* MdSpc() { return Win->DtMdRefMedSpec->IBqryMedSpec; }
  std::unique_ptr<TfrmRefMedSpec> Win;
};

TEST_F(MedSpecTest, ListFilterNewRowAndMarks) {
  ExecCommitted({"INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 10, 1)",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (2, 11, 1)"});
  OpenWin();
  // Two of the three specialities pass the filter at first; the third appears once the show-all
  // box is clicked.
  EXPECT_EQ(MdSpc()->RecordCount(), 2);
  ASSERT_TRUE(MdSpc()->Locate("MDSPC_ID", 1));
  EXPECT_EQ(MdSpc()->FieldByName("DOCTSPC_CNT")->AsInteger(), 2);
  Win->chBxShowAll->click();
  ASSERT_EQ(MdSpc()->RecordCount(), 3);
  ASSERT_TRUE(MdSpc()->Locate("MDSPC_ID", 3));
  Win->dbgEhMedSpc->clearFocus();
  // RecNo counts from one and the grid row from zero, hence the minus one. Speciality 3, hidden by
  // the filter, is the row drawn in this dark red.
  EXPECT_EQ(Win->dbgEhMedSpc->CellParams(MdSpc()->RecNo() - 1, MdSpc()->FieldByName("MDSPC_NAME")).Text, QColor(128, 0, 0));
  // A new speciality: the required values in order, then the next generator value.
  TDataSet* s = MdSpc();
  s->Append();
  // The new row carries -1 as a placeholder until Post; the stored row below has 51.
  EXPECT_EQ(s->FieldByName("MDSPC_ID")->AsInteger(), -1);
  // A refused Post leaves the row in insert mode, so the test fills the next field and posts again
  // without a second Append.
  EXPECT_EQ(Raised([s] { s->Post(); }), "Не указано значение поля 'Код V021'");
  s->FieldByName("MDSPC_CD_V021")->SetText("100");
  EXPECT_EQ(Raised([s] { s->Post(); }), "Не указано значение поля 'Наименование'");
  s->FieldByName("MDSPC_NAME")->SetText("Новая");
  s->Post();
  EXPECT_EQ(Count("MEDSPEC", "WHERE MDSPC_ID = 51 AND MDSPC_CD_V021 = 100"), 1);
  // The marks: one per group.
  ASSERT_TRUE(s->Locate("MDSPC_ID", 1));
  TDataSet* o = Win->DtMdRefMedSpec->IBqryMedSpecOper;
  for (const char* cd : {"A01.001", "A01.002"}) {
    o->Append();
    o->FieldByName("USLGRP_ID")->SetText("5");
    o->FieldByName("OPER_CD")->SetText(cd);
    o->Post();
  }
  // The group name is filled in although the test set just the group's id.
  EXPECT_EQ(o->FieldByName("USLGRP_NAME")->AsString(), "Амбулаторные");
  // Renders each operation as id=default digit, prof digit: "2=10" is operation 2 with the default
  // mark set and the other clear. The inner ORDER BY keeps the text stable.
  const auto marks = [this] {
    return Text("SELECT LIST(OPER_ID || '=' || MDSPCOP_DEFLT || MDSPCOP_PROF, ',') FROM (SELECT * FROM MEDSPECOPER WHERE "
                "MDSPC_ID = 1 ORDER BY OPER_ID)");
  };
  EXPECT_EQ(marks(), "1=00,2=00");
  Win->DtMdRefMedSpec->ToggleOperDefault(5, 1);
  EXPECT_EQ(marks(), "1=10,2=00");
  // Marking operation 2 takes the default from operation 1, as both are in group 5.
  Win->DtMdRefMedSpec->ToggleOperDefault(5, 2);
  EXPECT_EQ(marks(), "1=00,2=10");
  // A second toggle of the same operation clears its default, so the group may have none. The prof
  // mark then set on operation 1 gives "1=01".
  Win->DtMdRefMedSpec->ToggleOperDefault(5, 2);
  Win->DtMdRefMedSpec->ToggleOperProf(5, 1);
  EXPECT_EQ(marks(), "1=01,2=00");
}

TEST_F(MedSpecTest, DeleteRefusalsAndReplacement) {
  // Doctor 7 holds both specialities, so replacing 1 by 2 must merge pair 10 into pair 20; doctor
  // 8 holds just speciality 1, so pair 11 can be changed in place. Set 1 contains both pairs and
  // set 2 only pair 10, which covers a member that would become a duplicate and one that has to
  // move. Record type 4 is likewise linked to both specialities.
  ExecCommitted({
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (10, 7, 1)",   // A of doctor 7
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (20, 7, 2)",   // B of doctor 7
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 8, 1)",   // A of doctor 8 only
      "INSERT INTO CONTRACT (CNTRCT_ID, DOCTSPC_ID) VALUES (1, 10)",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (10, 3, '01.01.2020')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, DOCTSPC_ID_CREATE) VALUES (1, 10)",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (1, 1, 'Оба')",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 10, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 20, 0)",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (2, 1, 'Только A')",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 10, 1)",
      "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (4, 'Осмотр')",
      "INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) VALUES (1, 4)",
      "INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) VALUES (2, 4)",
      // Rows the speciality's own list does not name: a request service of 4, a template of 1.
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (4, 30, 'Хирургия', '01.01.2000')",
      "INSERT INTO REQUESTUSL (RQSTU_ID, MDSPC_ID) VALUES (1, 4)",
      "INSERT INTO TMPLTDDRG (TMPLTDDRG_ID, MDSPC_ID) VALUES (1, 1)",
  });
  OpenWin();
  MsgRecorder boxes;
  ASSERT_TRUE(MdSpc()->Locate("MDSPC_ID", 4));
  AnswerDelete(QString());
  // The refusal reaches the caller as a silent exception; its text goes to the message box, which
  // the recorder collects.
  EXPECT_EQ(Raised([this] { MdSpc()->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Texts(), QStringList{"Для текущей записи существует зависимая запись в таблице REQUESTUSL."});
  EXPECT_EQ(Count("MEDSPEC", "WHERE MDSPC_ID = 4"), 1);
  boxes.Clear();
  ASSERT_TRUE(MdSpc()->Locate("MDSPC_ID", 1));
  // Held by doctors: refused with the numbered list.
  AnswerDelete(QString());
  EXPECT_EQ(Raised([this] { MdSpc()->Delete(); }), "(silent)");
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith("1. ")) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[0].contains("(DOCTSPEC)"));
  boxes.Clear();
  AnswerDelete(QStringLiteral("-"));
  EXPECT_EQ(Raised([this] { MdSpc()->Delete(); }), "(silent)");
  AnswerDelete(QStringLiteral("Терапия"));
  EXPECT_EQ(Raised([this] { MdSpc()->Delete(); }), "(silent)");
  // The boxes were not cleared between the two attempts, so both refusals are here in order. The
  // second shows that the dialog offers the speciality being deleted as a candidate and that the
  // check comes after OK.
  EXPECT_EQ(boxes.Texts(), QStringList({"Код замены не указан", "Код замены не может быть равен удаляемому"}));
  EXPECT_EQ(Count("MEDSPEC", "WHERE MDSPC_ID = 1"), 1);
  // A by B.
  boxes.Clear();
  AnswerDelete(QStringLiteral("Педиатрия"));
  // No new Locate is needed: the refused deletes left the cursor on speciality 1.
  MdSpc()->Delete();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Count("MEDSPEC", "WHERE MDSPC_ID = 1"), 0);
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 10"), 0);
  // Pair 11 keeps its id and changes speciality, so whatever refers to it stays valid.
  EXPECT_EQ(Text("SELECT MDSPC_ID FROM DOCTSPEC WHERE DOCTSPC_ID = 11"), "2");
  // References to the vanished pair 10 now point to 20, the pair the same doctor already had.
  EXPECT_EQ(Text("SELECT DOCTSPC_ID FROM CONTRACT WHERE CNTRCT_ID = 1"), "20");
  EXPECT_EQ(Text("SELECT DOCTSPC_ID FROM DOCTPODR"), "20");
  EXPECT_EQ(Text("SELECT DOCTSPC_ID_CREATE FROM PERSSLUCH WHERE PRSSL_ID = 1"), "20");
  // Set 1 ends with a single 20, not two; in set 2 the member 10 became 20.
  EXPECT_EQ(Text("SELECT LIST(DOCTSPC_ID, ',') FROM MEDPERSSETITM WHERE MDPRSSET_ID = 1"), "20");
  EXPECT_EQ(Text("SELECT LIST(DOCTSPC_ID, ',') FROM MEDPERSSETITM WHERE MDPRSSET_ID = 2"), "20");
  // Both specialities had type 4, so one link remains instead of a duplicate.
  EXPECT_EQ(Text("SELECT LIST(MDSPC_ID, ',') FROM MEDSPECEPMRTP"), "2");
  EXPECT_EQ(Text("SELECT MDSPC_ID FROM TMPLTDDRG"), "2");
}

TEST_F(MedSpecTest, ReportOperationAndMenu) {
  auto* w = Open<TfrmRefMedSpec>("Справочник|Регламентированный|Специальность (V021)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Специальность (V021)");
  TDataSet* s = w->DtMdRefMedSpec->IBqryMedSpec;
  ASSERT_TRUE(s->Locate("MDSPC_ID", 2));
  // This commit happens outside the window, so the dataset must be refreshed before the new
  // profile can show, and UpdateOwnActions called before the label is read.
  ExecCommitted({"INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME, PRFMD_DT_BEG) VALUES (97, 'Терапии', '01.01.2000')",
                 "UPDATE MEDSPEC SET PRFMD_ID = 97 WHERE MDSPC_ID = 2"});
  w->actRefreshDS->trigger();
  w->UpdateOwnActions();
  EXPECT_EQ(w->lblPrfMd->text(), "Терапии");
  MsgRecorder boxes;
  {
    // The double must outlive both the print and the service operation, and its calls are read
    // before the block ends.
    TReportDouble report(QStringLiteral("RefMedSpec.fr3"));
    w->actPrint->trigger();
    // Triggering a disabled action does nothing in Qt, so the enabled state is asserted first.
    ASSERT_TRUE(w->actUpdPrfMdId->isEnabled());
    w->actUpdPrfMdId->trigger();
    EXPECT_EQ(gReportPrm.MdSpcId, 2);
    // A speciality id past 16 bits reaches the block whole.
    ExecCommitted({"INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, PRFMD_ID) VALUES (65537, 77, 'Кардиология', 97)"});
    w->actRefreshDS->trigger();
    ASSERT_TRUE(s->Locate("MDSPC_ID", 65537));
    w->UpdateOwnActions();
    w->actUpdPrfMdId->trigger();
    EXPECT_EQ(gReportPrm.MdSpcId, 65537);
    const QString calls = report.Calls();
    // The recorded boxes are added to the failure text, so an error message shown instead of a
    // report can be seen.
    EXPECT_TRUE(calls.contains("Vantrel.RunReport055 file=")) << calls.toStdString() << boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(calls.contains("Pellora.")) << calls.toStdString();
  }
  w->resize(930, 574);
  SaveScreenshot(*w, "frmRefMdSpc");
}

}  // namespace
