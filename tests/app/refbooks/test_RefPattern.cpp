// The reference window pattern over a seeded book: refresh and relocation,
// select mode, edit mode against incremental search, incremental search and
// find, the record count, the close check for every kind of main dataset,
// a window without a main dataset, and the menu's "ro" and "refuse" rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "ModalDriver.h"
#include "RefPattern.h"
#include "RefWindowFixture.h"
#include "VarUtils.h"

namespace {

TDtMdObj* gTestDtMdObj = nullptr;  // the connection of the windows the menu makes

// A descendant over the hospitalisation goals, a cached-update query whose
// posts stay pending (the test decides when to apply).
class TfrmTestBook : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmTestBook(QWidget* owner = nullptr, const QString& sql = Sql) : TfrmRefPattern(owner) {
    Qry = new TIBQuery(this);
    Qry->SetDatabase(gTestDtMdObj->Database());
    Qry->SetTransaction(gTestDtMdObj->IBTrRead());
    Qry->SetSQL(sql);
    Qry->SetCachedUpdates(true);
    UseGridOver(Qry, QStringLiteral("HSPGL_CD"));
    ResultFieldName = QStringLiteral("HSPGL_CD");
    try {
      Qry->Open();
    } catch (const std::exception&) {
      InitResult = -1;
    }
  }
  static inline const QString Sql = QStringLiteral("SELECT HSPGL_CD, HSPGL_NAME FROM HOSPGOAL ORDER BY HSPGL_CD");
  TIBQuery* Qry;
};

// The same window over a book that does not exist: its creation fails.
class TfrmTestBrokenBook : public TfrmTestBook {
  Q_OBJECT
public:
  explicit TfrmTestBrokenBook(QWidget* owner = nullptr)
      : TfrmTestBook(owner, QStringLiteral("SELECT HSPGL_CD, HSPGL_NAME FROM NO_SUCH_BOOK")) {}
};

// A pattern window whose descendant names no main dataset.
class TfrmTestEmpty : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmTestEmpty(QWidget* owner = nullptr) : TfrmRefPattern(owner) {}
};

class RefPatternTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    gTestDtMdObj = DtMdObj();
    ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (1, 'Альфа')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (2, 'Игла')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (3, 'Ивовый')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (4, 'Иаков')",
                   "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (5, 'Омега')"});
  }
  void TearDown() override {
    gTestDtMdObj = nullptr;
    DbTest::TearDown();
  }
  // A non-modal window shown and active, the grid focused.
  static QPointer<TfrmTestBook> Shown() {
    QPointer<TfrmTestBook> w = new TfrmTestBook();
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    w->GridEh->setFocus();
    return w;
  }
  static QString Name(TfrmTestBook* w) { return w->Qry->FieldByName("HSPGL_NAME")->AsString(); }
  static int Code(TfrmTestBook* w) { return w->Qry->FieldByName("HSPGL_CD")->AsInteger(); }
};

TEST_F(RefPatternTest, RefreshKeepsTheRowOrFallsBackToTheFirst) {
  struct Case {
    const char* name;
    QVariant keyValue;  // the window's KeyValue at refresh
    bool dropCurrent;   // the current row (code 3) is deleted by another user first
    int expected;
  };
  const Case cases[] = {
      {"Null key keeps the current row", VarNull(), false, 3},
      {"a given key is located", 4, false, 4},
      {"a vanished current key falls back to the first row", VarNull(), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgRecorder msgs;
    QPointer<TfrmTestBook> w = Shown();
    EXPECT_EQ(Code(w), 1);  // KeyValue Null at show: the first row
    w->Qry->Locate("HSPGL_CD", 3);
    if (c.dropCurrent) ExecCommitted({"DELETE FROM HOSPGOAL WHERE HSPGL_CD = 3"});
    w->SetKeyValue(c.keyValue);
    w->actRefreshDS->trigger();
    EXPECT_EQ(Code(w), c.expected);
    EXPECT_EQ(w->GridEh->currentIndex().row(), w->Qry->RecNo() - 1);
    delete w;
    if (c.dropCurrent) ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (3, 'Ивовый')"});
  }
}

TEST_F(RefPatternTest, ModalWindowIsReadOnlyAndHandsBackTheKey) {
  enum TWay { ctrlEnter, doubleClick, cancel };
  for (TWay way : {ctrlEnter, doubleClick, cancel}) {
    SCOPED_TRACE(int(way));
    MsgRecorder msgs;
    TfrmTestBook w;
    w.SetAutoEdit(true);  // select mode overrides it
    bool readOnly = false, panelShown = false;
    OnModal<TfrmTestBook>([&](TfrmTestBook* dlg) {
      readOnly = !dlg->AutoEdit && dlg->GridEh->ReadOnly() && !dlg->dSrcActive->AutoEdit && !dlg->actAutoEdit->isChecked();
      panelShown = dlg->pnlModal->isVisible();
      dlg->Qry->Locate("HSPGL_CD", 4);
      dlg->GridEh->setFocus();
      // A window left open fails the test instead of hanging it.
      QTimer::singleShot(15000, dlg, [dlg] { dlg->done(-1); });
      dlg->activateWindow();  // window shortcuts fire in the active window only
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
      if (way == ctrlEnter) return QTest::keyClick(dlg->GridEh, Qt::Key_Return, Qt::ControlModifier);
      if (way == cancel) return QTest::keyClick(dlg->GridEh, Qt::Key_Escape);
      const QRect cell = dlg->GridEh->visualRect(dlg->GridEh->model()->index(3, 1));
      QTest::mouseClick(dlg->GridEh->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(dlg->GridEh->viewport(), Qt::LeftButton, {}, cell.center());
    });
    const int result = w.exec();
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(result, way == cancel ? QDialog::Rejected : QDialog::Accepted);
    EXPECT_EQ(VarToStr(w.KeyValue), way == cancel ? QString() : QStringLiteral("4"));
    EXPECT_FALSE(w.Qry->Active());  // closed with the window
  }
}

TEST_F(RefPatternTest, EditModeAndIncrementalSearchExcludeEachOther) {
  MsgRecorder msgs;
  QPointer<TfrmTestBook> w = Shown();
  // Non-modal, AutoEdit at creation: edit mode on, search unavailable.
  EXPECT_TRUE(w->actAutoEdit->isChecked());
  EXPECT_FALSE(w->actIncLocate->isEnabled());
  EXPECT_FALSE(w->GridEh->ReadOnly());
  EXPECT_TRUE(w->actLookup->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
  EXPECT_TRUE(w->actOk->shortcuts().isEmpty());
  w->actAutoEdit->trigger();  // off
  EXPECT_TRUE(w->GridEh->ReadOnly());
  EXPECT_TRUE(w->actLookup->shortcuts().isEmpty());
  EXPECT_TRUE(w->actIncLocate->isEnabled());
  w->actIncLocate->trigger();  // on
  EXPECT_FALSE(w->actAutoEdit->isEnabled());
  EXPECT_TRUE(w->GridEh->font().bold());
  w->actIncLocate->trigger();  // off
  EXPECT_TRUE(w->actAutoEdit->isEnabled());
  w->actAutoEdit->trigger();  // on again; a row in edit keeps search off
  TypeKey(w->GridEh, Qt::Key_F9);  // F9 edits, F2 posts
  EXPECT_EQ(w->Qry->State(), dsEdit);
  EXPECT_FALSE(w->actIncLocate->isEnabled());
  w->Qry->FieldByName("HSPGL_NAME")->SetAsString("Бета");
  TypeKey(w->GridEh, Qt::Key_F2);
  EXPECT_EQ(w->Qry->State(), dsBrowse);
  EXPECT_TRUE(w->Qry->UpdatesPending());
  w->Qry->CancelUpdates();
  delete w;
}

TEST_F(RefPatternTest, IncrementalSearchLocatesThePrefixInTheSelectedColumn) {
  MsgRecorder msgs;
  QPointer<TfrmTestBook> w = Shown();
  w->actAutoEdit->trigger();  // edit mode off
  w->actIncLocate->trigger();
  w->GridEh->SetSelectedField("HSPGL_NAME");
  struct Step {
    int key;
    QString text;
    QString name;  // the row found
    QString typed;
  };
  const Step steps[] = {
      {Qt::Key_unknown, "и", "Игла", "и"},
      {Qt::Key_unknown, "в", "Ивовый", "ив"},
      {Qt::Key_Backspace, "", "Игла", "и"},
      {Qt::Key_unknown, "а", "Иаков", "иа"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed.toStdString());
    TypeKey(w->GridEh, s.key, s.text);
    EXPECT_EQ(Name(w), s.name);
    EXPECT_EQ(w->StatusBar->PanelText(0), w->IncLocatePrompt + s.typed);
  }
  // Off and on again empties the text; a key typed outside the grid
  // searches the grid's current column.
  w->actIncLocate->trigger();
  EXPECT_EQ(w->StatusBar->PanelText(0), "F1 - помощь");
  w->actIncLocate->trigger();
  w->StatusBar->setFocus();
  w->FindField.clear();
  TypeKey(w->StatusBar, Qt::Key_unknown, "О");
  EXPECT_EQ(Name(w), "Омега");
  EXPECT_EQ(w->IncLocateText, "О");
  delete w;
}

TEST_F(RefPatternTest, FindByPatternAndTheNotFoundMessage) {
  MsgRecorder msgs;
  QPointer<TfrmTestBook> w = Shown();
  w->GridEh->SetSelectedField("HSPGL_NAME");
  w->actFindPict->trigger();
  ASSERT_TRUE(w->FindDialog->isVisible());
  struct Case {
    QString text;
    QString name;
    QString message;
  };
  const Case cases[] = {
      {"Ив", "Ивовый", ""},
      {"Омег", "Омега", ""},
      {"Ясень", "Омега", "Текст 'Ясень' не найден!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    msgs.Clear();
    w->FindDialog->SetFindText(c.text);
    Q_EMIT w->FindDialog->FindNext();
    EXPECT_EQ(Name(w), c.name);
    EXPECT_EQ(msgs.Last(), c.message);
    EXPECT_EQ(QApplication::focusWidget(), w->GridEh);
  }
  w->FindDialog->close();
  EXPECT_EQ(w->FindDialog->FindText(), "");
  delete w;
}

TEST_F(RefPatternTest, RecordCountInTheThirdPanel) {
  MsgRecorder msgs;
  QPointer<TfrmTestBook> w = Shown();
  EXPECT_EQ(w->StatusBar->PanelText(2), "Зап: 5");
  w->Qry->Locate("HSPGL_CD", 2);
  ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (6, 'Дельта')"});
  w->actRefreshDS->trigger();
  w->actRecordCount->trigger();
  EXPECT_EQ(w->StatusBar->PanelText(2), "Зап: 6");
  EXPECT_EQ(Code(w), 2);  // the count returns to the row
  delete w;
}

// Pending changes of any kind of main dataset ask before the window closes;
// Yes discards them, No keeps the window with them.
TEST_F(RefPatternTest, CloseAsksOnPendingChangesOfAnyMainDataSet) {
  enum TKind { queryEdit, queryPosted, dataSetEdit, memoryPosted };
  for (TKind kind : {queryEdit, queryPosted, dataSetEdit, memoryPosted}) {
    for (bool answer : {false, true}) {
      SCOPED_TRACE(std::to_string(int(kind)) + (answer ? " yes" : " no"));
      MsgRecorder msgs(answer);
      QPointer<TfrmTestBook> w = Shown();
      TIBDataSet ibds;
      TClientDataSet cds;
      TDataSet* ds = w->Qry;
      if (kind == dataSetEdit) {
        ibds.SetDatabase(Db());
        ibds.SetTransaction(DtMdObj()->IBTrRead());
        ibds.SetSelectSQL(TfrmTestBook::Sql);
        ibds.Open();
        ds = &ibds;
      } else if (kind == memoryPosted) {
        cds.FieldDefs.Add("HSPGL_CD", ftInteger);
        cds.CreateDataSet();
        ds = &cds;
      }
      w->MainDataSet = ds;
      if (kind == memoryPosted) ds->Append();
      else ds->Edit();
      ds->FieldByName("HSPGL_CD")->SetAsInteger(77);
      if (kind == queryPosted || kind == memoryPosted) ds->Post();
      w->close();
      ASSERT_EQ(msgs.Texts(), QStringList{"Изменения не записаны. Закрыть все равно?"});
      if (!answer) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->IsDataSetSaved());
        w->MainDataSet = nullptr;  // let it go
        w->close();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(w.isNull());  // freed on close
      if (answer) {
        EXPECT_TRUE(!ds->Active() || (ds->State() == dsBrowse && !ds->UpdatesPending()));
      }
    }
  }
}

TEST_F(RefPatternTest, WindowWithoutMainDataSet) {
  MsgRecorder msgs;
  QPointer<TfrmTestEmpty> w = new TfrmTestEmpty();
  w->show();
  EXPECT_TRUE(w->IsDataSetSaved());
  EXPECT_FALSE(w->RefreshDataSet(VarNull(), VarNull(), QString()));
  w->actRecordCount->trigger();
  EXPECT_EQ(w->StatusBar->PanelText(2), "");
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(msgs.Boxes().empty());
}

const TMenuCmd& Cmd(const QString& path) { return MenuCmdByPath(path); }

// The main menu opens a pattern window read-only under "ro" and releases
// one whose creation failed under "refuse".
TEST_F(RefPatternTest, MenuRowsReadOnlyAndRefuse) {
  MsgRecorder msgs;
  RegisterFormClass<TfrmTestBook>(QStringLiteral("TfrmRefUslTp"));             // ro
  RegisterFormClass<TfrmTestBrokenBook>(QStringLiteral("TfrmRefDispCause"));   // refuse
  {
    TfrmMnCorvina w;
    w.DtMdObj = DtMdObj();
    w.RunCommand(Cmd(QStringLiteral("Справочник|Вид услуги")));
    auto* ro = w.findChild<TfrmTestBook*>();
    ASSERT_NE(ro, nullptr);
    EXPECT_TRUE(ro->isVisible());
    EXPECT_FALSE(ro->AutoEdit);
    EXPECT_TRUE(ro->GridEh->ReadOnly());
    EXPECT_FALSE(ro->dSrcActive->AutoEdit);
    w.RunCommand(Cmd(QStringLiteral("Справочник|Регламентированный|Причина снятия с диспансерного учета")));
    EXPECT_EQ(w.findChild<TfrmTestBrokenBook*>(), nullptr);
    EXPECT_EQ(w.findChildren<TfrmTestBook*>().size(), 1);
  }
  RegisterFormClass<TfrmTestBrokenBook>(QStringLiteral("TfrmRefUslTp"));
  RegisterFormClass<TfrmTestBook>(QStringLiteral("TfrmRefDispCause"));
  {
    TfrmMnCorvina w;
    w.DtMdObj = DtMdObj();
    w.RunCommand(Cmd(QStringLiteral("Справочник|Регламентированный|Причина снятия с диспансерного учета")));
    auto* usable = w.findChild<TfrmTestBook*>();
    ASSERT_NE(usable, nullptr);
    EXPECT_TRUE(usable->isVisible());
    EXPECT_TRUE(usable->AutoEdit);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

}  // namespace

#include "test_RefPattern.moc"
