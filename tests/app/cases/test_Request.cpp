// The request list window: its filter kept in the private settings and set
// through the report-parameter dialog, one editor per request, deletion of
// a request without items or cases, the editor's notice and the prints.
#include "RequestMoneyFixture.h"

#include "AppType.h"
#include "CaseForms.h"
#include "DMRequest.h"
#include "DataSet.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "Request.h"
#include "RequestEdt.h"
#include "Screenshot.h"
#include "WinMsg.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestMoneyTest;

namespace {
class RequestWinTest : public RequestMoneyTest {
protected:
  void SetUp() override {
    RequestMoneyTest::SetUp();
    ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, TPP_ID) VALUES (2, 2, 8, '01.03.2024', 1)"});
    gPrivDir = Tmp.path();
  }
  void TearDown() override {
    W.reset();
    gPrivDir.clear();
    RequestMoneyTest::TearDown();
  }
  void Show() {
    W.reset(new TfrmRequest(nullptr));
    W->SetDtMdObj(DtMdObj());
    W->DoCreate();
    W->setAttribute(Qt::WA_DeleteOnClose, false);
    W->show();
  }
  QString Ids() const {
    QStringList ids;
    TDataSet* q = W->DtMd()->IBqryRqst;
    for (q->First(); !q->Eof(); q->Next()) ids << q->FieldByName("RQST_ID")->AsString();
    return ids.join(',');
  }
  int Current() const { return W->DtMd()->IBqryRqst->FieldByName("RQST_ID")->AsInteger(); }
  // The list shown with request 2 open in its editor, its number changed to
  // 81 and not applied; header: the editor's header dataset.
  QPointer<TfrmRequestEdt> EditorWithAChange(TDataSet*& header) {
    Show();
    EXPECT_TRUE(W->DtMd()->IBqryRqst->Locate("RQST_ID", 2));
    W->actRqstEdt->trigger();
    EXPECT_EQ(W->Editors().size(), 1);
    if (W->Editors().isEmpty()) return nullptr;
    QPointer<TfrmRequestEdt> editor = W->Editors().first();
    header = editor->DtMd()->IBqryRqstEdt;
    header->Edit();
    header->FieldByName("RQST_NMB")->SetAsInteger(81);
    return editor;
  }
  std::unique_ptr<TfrmRequest> W;
};
}  // namespace

TEST_F(RequestWinTest, RegisteredForTheMenu) {
  RegisterCaseForms();
  EXPECT_NE(FindFormClass(QStringLiteral("TfrmRequest")), nullptr);
}

// The filter is written on closing and read on opening; "-1" and a list that
// is no list of numbers restrict nothing; a long list comes back whole from
// the dialog.
TEST_F(RequestWinTest, FilterSurvivesARestartAndGoesThroughTheDialog) {
  Show();
  EXPECT_EQ(Ids(), "1,2");
  const struct {
    const char* Tpp;
    QString Ids;
  } lists[] = {{"1", "2"}, {"-1", "1,2"}, {"1,a", "1,2"}, {"3, 1", "1,2"}};
  for (const auto& l : lists) {
    W->Prm().IsPrmTpPayChecked = true;
    W->Prm().TppIdSet = QString::fromUtf8(l.Tpp);
    W->actRefreshDataSet->trigger();
    EXPECT_EQ(Ids(), l.Ids) << l.Tpp;
  }
  Boxes->Clear();  // the list with a letter is refused with its message
  QStringList many;
  for (int i = 100; i < 200; ++i) many << QString::number(i);
  W->Prm().TppIdSet = many.join(',') + QStringLiteral(",3");
  ASSERT_GT(W->Prm().TppIdSet.size(), 255);
  Answer("1;dt=1");
  W->actRqstPrm->trigger();
  EXPECT_EQ(Calls("ShowCustomDlg"), QStringList{"Zephrin.ShowCustomDlg 9,44,39 noclose help=0"});
  EXPECT_TRUE(W->Prm().IsPrmDtChecked);
  EXPECT_EQ(W->Prm().TppIdSet, many.join(',') + QStringLiteral(",3"));
  EXPECT_EQ(Ids(), "");  // both requests lie outside today
  // Cancel leaves the filter.
  Answer("2;dt=0");
  W->actRqstPrm->trigger();
  EXPECT_TRUE(W->Prm().IsPrmDtChecked);
  W->Prm().DtBeg = QDate(2024, 2, 1);
  W->Prm().DtEnd = QDate(2024, 2, 29);
  W.reset();
  Show();
  EXPECT_TRUE(W->Prm().IsPrmDtChecked);
  EXPECT_EQ(W->Prm().DtBeg, QDate(2024, 2, 1));
  EXPECT_EQ(W->Prm().TppIdSet, many.join(',') + QStringLiteral(",3"));
  EXPECT_EQ(Ids(), "1");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
  // Without the report-parameter library: the loader's message, the filter stays.
  for (void*& h : gPlugInHandles) DllFree(h);
  SetPlugInDir(Tmp.filePath(QStringLiteral("Report")));
  W->actRqstPrm->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Отсутствует библиотека %1\nФайл %2 не найден в папке %3").arg("ZEPHRIN.DLL", "libZephrin.so", PlugInDir())});
  EXPECT_EQ(W->Prm().DtBeg, QDate(2024, 2, 1));
  EXPECT_EQ(Ids(), "1");
}

TEST_F(RequestWinTest, OneEditorPerRequestAndTheEditorsNotice) {
  Show();
  ASSERT_TRUE(W->DtMd()->IBqryRqst->Locate("RQST_ID", 2));
  W->actRqstEdt->trigger();
  W->actRqstEdt->trigger();
  ASSERT_EQ(W->Editors().size(), 1);
  EXPECT_EQ(W->Editors().first()->windowTitle(), "Заявка №8 от 01.03.2024");
  W->actRqstIns->trigger();
  W->actRqstIns->trigger();
  ASSERT_EQ(W->Editors().size(), 2);
  EXPECT_EQ(W->Editors().last()->windowTitle(), "Заявка (создание)");
  SaveScreenshot(*W, "Request");
  // "Применить и закрыть" in an editor: the list reloads on the saved request.
  W->DtMd()->IBqryRqst->Locate("RQST_ID", 1);
  QCoreApplication::sendEvent(W.get(), new TWinMsgEvent(cWmUser, 0, 2));
  EXPECT_EQ(Current(), 2);
}

// Closing the list asks an editor whose header waits for "Применить": "No"
// keeps the list and the editor with its change; "Yes" closes both.
TEST_F(RequestWinTest, ClosingTheListAsksItsEditors) {
  TDataSet* header = nullptr;
  QPointer<TfrmRequestEdt> editor = EditorWithAChange(header);
  ASSERT_FALSE(editor.isNull());
  Boxes->QueueAnswer(false);
  W->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Изменения не записаны. Закрыть все равно?")});
  EXPECT_TRUE(W->isVisible());
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(header->FieldByName("RQST_NMB")->AsInteger(), 81);
  EXPECT_TRUE(W->DtMd()->IBqryRqst->Active());

  Boxes->Clear();
  Boxes->QueueAnswer(true);
  W->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Изменения не записаны. Закрыть все равно?")});
  EXPECT_FALSE(W->isVisible());
  EXPECT_TRUE(editor.isNull() || !editor->isVisible());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_NMB = 81"), 0);
  Boxes->Clear();
}

// The close the system asks for (gIsAppClosing) asks no editor: the list
// and its editor go without a box, the change not written.
TEST_F(RequestWinTest, AForcedCloseAsksNoEditor) {
  TDataSet* header = nullptr;
  QPointer<TfrmRequestEdt> editor = EditorWithAChange(header);
  ASSERT_FALSE(editor.isNull());
  Boxes->SetAnswer(false);
  gIsAppClosing = true;
  W->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gIsAppClosing = false;
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(W->isVisible());
  EXPECT_TRUE(editor.isNull() || !editor->isVisible());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_NMB = 81"), 0);
}

TEST_F(RequestWinTest, DeletingAndPrinting) {
  Show();
  ASSERT_TRUE(W->DtMd()->IBqryRqst->Locate("RQST_ID", 1));
  Boxes->QueueAnswer(true);
  W->actRqstDel->trigger();
  ASSERT_EQ(Boxes->Texts().size(), 2);
  EXPECT_EQ(Boxes->Texts()[0], "Удалить заявку № 7 от 01.02.2024 ?");
  EXPECT_EQ(Boxes->Texts()[1], "\rЗаявка содержит в списке 3 записей.\rУдаление невозможно!");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_ID = 1"), 1);
  ASSERT_TRUE(W->DtMd()->IBqryRqst->Locate("RQST_ID", 2));
  Boxes->QueueAnswer(false);
  W->actRqstDel->trigger();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_ID = 2"), 1);
  Boxes->QueueAnswer(true);
  W->actRqstDel->trigger();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REQUEST WHERE RQST_ID = 2"), 0);
  EXPECT_EQ(Ids(), "1");

  const struct {
    QAction* Action;
    const char* Call;
  } prints[] = {// kinds 74, 80, 79 and 78
                {W->actRepRqstActPrint, "Brindle.RunReport159"},
                {W->actRepRqstZabol, "Brindle.RunReport166"},
                {W->actRepRqstGrpZdor, "Brindle.RunReport165"},
                {W->actRepRqstDoctLoad, "Brindle.RunReport164"}};
  for (const auto& p : prints) {
    gReportPrm.RqstId = -1;
    Answer("1,2");  // the plug-in's own parameter dialog, if any: OK once, then closed
    const qsizetype before = Calls(".RunReport").size();
    p.Action->trigger();
    EXPECT_EQ(Calls(".RunReport").size(), before + 1) << p.Call;
    EXPECT_EQ(Calls(".RunReport").value(before), p.Call);
    EXPECT_EQ(gReportPrm.RqstId, 1);
  }
  EXPECT_EQ(PrmToDate(gReportPrm.DtBeg), QDate(2024, 2, 1));
  EXPECT_EQ(PrmToDate(gReportPrm.DtEnd), Today());
}
