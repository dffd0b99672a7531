// The identification window offscreen, opened by its menu row: the file
// names, the load with its codes and filter, the colours, the register
// search, and the single and group substitution.
#include "Screenshot.h"
#include "PrsIdentFixture.h"

#include "DBGridEh.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "Pers.h"
#include "PrsIdent.h"
#include "PrsIdentProtocol.h"
#include "RegisterForms.h"
#include "StrList.h"
#include "UnFormFacade.h"

#include "OperationLock.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// 100 as queried, the fund knows her as Петрова (202); 200 queried with
// 72010, the fund has 72005 № 777 from 01.06.2023 (206); 300 answered 202
// without a birth date; 400 not in the database, not found (999).
QString Protocol() {
  // Each Sm is a queried row and the Sma inside it the answer. The rows cover the window's
  // outcomes: 100 needs a new name but no policy, 200 a new policy, 300 fails on substitution, and
  // 400 has no answer at all, which the load turns into 999.
  return Sm({{"ID_PAC", "100"}, {"FAM", "Иванова"}, {"IM", "Анна"}, {"OT", "Петровна"}, {"DR", "1980-03-15"},
             {"W", "2"}, {"DATA_USL", "2023-01-10"}, {"VPOLIS", "3"}, {"NPOLIS", "111"}, {"SMO", "72001"}},
            Sma({{"FAM", "Петрова"}, {"IM", "анна"}, {"OT", "Петровна"}, {"W", "2"}, {"DR", "1980-03-15"},
                 {"DBEG", "2015-01-01"}, {"VPOLIS", "3"}, {"NPOLIS", "111"}, {"SMO", "72001"}, {"EXTNR", "T100"},
                 {"CODEREM", "202"}, {"REM", "Не совпадает фамилия"}})) +
         Sm({{"ID_PAC", "200"}, {"FAM", "Петров"}, {"IM", "Иван"}, {"OT", "Сергеевич"}, {"DR", "1970-02-01"},
             {"W", "1"}, {"DATA_USL", "2023-01-10"}, {"VPOLIS", "1"}, {"NPOLIS", "222"}, {"SMO", "72010"}},
            Sma({{"FAM", "Петров"}, {"IM", "Иван"}, {"OT", "Сергеевич"}, {"W", "1"}, {"DR", "1970-02-01"},
                 {"DBEG", "2023-06-01"}, {"VPOLIS", "3"}, {"NPOLIS", "777"}, {"SMO", "72005"}, {"EXTNR", "T200"},
                 {"CODEREM", "206"}, {"REM", "Другой полис"}})) +
         Sm({{"ID_PAC", "300"}, {"FAM", "Сидоров"}, {"IM", "Пётр"}, {"DR", "2020-05-05"}, {"W", "1"},
             {"DATA_USL", "2023-01-10"}, {"VPOLIS", "1"}, {"SPOLIS", "АБ"}, {"SMO", "72005"}},
            Sma({{"FAM", "Сидоров"}, {"IM", "Пётр"}, {"W", "1"}, {"VPOLIS", "1"}, {"SPOLIS", "АБ"}, {"SMO", "72005"},
                 {"CODEREM", "202"}, {"REM", "Не совпадает фамилия"}})) +
         Sm({{"ID_PAC", "400"}, {"FAM", "Неизвестный"}, {"IM", "Нет"}, {"DR", "1999-01-01"}, {"W", "1"},
             {"DATA_USL", "2023-01-10"}});
}
}  // namespace

// Opens the window the way the program does: the main window and the form facade are built by
// hand, the menu row is found by its path and run, and the form is then picked up as one owned by
// the main window. Tests work on that form's public actions and datasets. What they wrote is
// checked through the base fixture's database, and the files they load lie in a temporary folder.
class PrsIdentWinTest : public PrsIdentTest {
protected:
  void SetUp() override {
    PrsIdentTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    // The forms must be registered before the command runs, since the menu row creates the window
    // through them.
    RegisterRegisterForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
    FWndList = std::make_unique<TStringList>();
    // The facade keeps plain pointers to the window list and the main window's toolbar, so both
    // are created before it and must outlive it.
    gFormFacade = new TFormFacade(DtMdObj(), FWndList.get(), Main->toolBarWnd);
    const TMenuCmd* cmd = nullptr;
    for (const TMenuCmd& c : MenuCmdTable())
      if (QString::fromUtf8(c.Path) == QStringLiteral("Сервис|Дополнительные возможности|Идентификация пациента"))
        cmd = &c;
    // The path is compared as a whole; a renamed menu row stops the set-up here and not at a null
    // dereference on the next line.
    ASSERT_NE(cmd, nullptr);
    Main->RunCommand(*cmd);
    Frm = FindOwnedForm<TfrmPrsIdent>(Main.get());
    ASSERT_NE(Frm, nullptr);
  }
  // Goes in reverse: first the forms, then the facade that points into the main window, then the
  // main window, and the base fixture with the database last. It also runs when an ASSERT in SetUp
  // failed, hence the checks for forms that never opened.
  void TearDown() override {
    if (Frm) delete Frm.data();
    if (frmPers) delete frmPers.data();
    delete gFormFacade;
    gFormFacade = nullptr;
    Main.reset();
    PrsIdentTest::TearDown();
  }
  QString Path(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }
  bool LoadProtocol() {
    // Lower case on purpose: the name rule speaks of 'SM' and '_PROT', and this name has to pass
    // it.
    const QString path = Path("sm720001t72_2301n_prot.xml");
    WriteProtocol(path, Protocol());
    return Frm->LoadFile(path);
  }
  // Moves the cursor of the dataset the window itself shows, so the actions and the answer list
  // afterwards belong to this patient. False means that no such row is loaded or that the filter
  // hides it.
  bool Go(const char* id) {
    TDataSet* q = Frm->DtMdXML->clDSPrsIdentQry;
    return q->Locate("ID_PAC", QString::fromLatin1(id));
  }
  QStringList LogLines() const { return Frm->memLog->toPlainText().split('\n', Qt::SkipEmptyParts); }
  QStringList FilterItems() const {
    QStringList items;
    for (int i = 0; i < Frm->cmbBxErr->count(); ++i) items << Frm->cmbBxErr->itemText(i);
    return items;
  }

  QTemporaryDir Dir;
  std::unique_ptr<TfrmMnCorvina> Main;
  std::unique_ptr<TStringList> FWndList;
  // A guarded pointer: it turns null if the window is destroyed earlier, so TearDown does not
  // delete it twice.
  QPointer<TfrmPrsIdent> Frm;
};

TEST_F(PrsIdentWinTest, TheMenuRowOpensTheWindowAndOnlyProtocolNamesAreRead) {
  EXPECT_TRUE(Main->CommandAction("Сервис|Дополнительные возможности|Идентификация пациента")->isEnabled());
  EXPECT_TRUE(Frm->isVisible());
  EXPECT_EQ(Frm->windowTitle(), "Идентификация пациента");
  EXPECT_EQ(Frm->HelpContext(), 660);
  const QString refused = "Имя файла протокола должно начинаться символами 'SM' и содержать символы '_PROT'";
  // One way to fail for each name: SM not at the start, no _PROT at all, and _PRO cut short by a
  // letter.
  for (const char* name : {"ASM720001_PROT.XML", "SM720001T72_2301N.XML", "sm_pro.xml"}) {
    SCOPED_TRACE(name);
    // The content is a good protocol each time, so the refusal can only come from the name.
    WriteProtocol(Path(name), Protocol());
    Boxes.Clear();
    EXPECT_FALSE(Frm->LoadFile(Path(name)));
    EXPECT_EQ(Boxes.Texts(), QStringList{refused});
    EXPECT_EQ(Frm->DtMdXML->clDSPrsIdentQry->RecordCount(), 0);
  }
  EXPECT_FALSE(Frm->actPrsSetUpdate->isEnabled());
  EXPECT_FALSE(Frm->actRefresh->isEnabled());
}

TEST_F(PrsIdentWinTest, TheLoadWritesTheCodesAndOffersTheFilter) {
  ASSERT_TRUE(LoadProtocol());
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  TDataSet* q = Frm->DtMdXML->clDSPrsIdentQry;
  EXPECT_EQ(q->RecordCount(), 4);
  SaveScreenshot(*Frm, "frmPrsIdent");
  // Each code is offered once, though both 100 and 300 have 202. 999 comes from row 400, which has
  // no answer, and 000 stands for no filter.
  EXPECT_EQ(FilterItems(), QStringList({"000, Все", "202, Не совпадает фамилия", "206, Другой полис", "999, Не найден"}));
  // The load alone has stored identifier and code in PERSON; no substitution was started yet.
  EXPECT_EQ(Scalar("SELECT PRS_ID_TFOMS FROM PERSON WHERE PRS_CD = 200").toString(), "T200");
  EXPECT_EQ(Scalar("SELECT PRS_IDNT_ERR_CD FROM PERSON WHERE PRS_CD = 100").toInt(), 202);
  EXPECT_TRUE(LogLines().contains("ID_PAC=400, Пациент не найден в базе данных"));
  // Light yellow and substitutable: 202 and 206 only.
  for (const auto& [id, yes] : {std::pair{"100", true}, {"200", true}, {"400", false}}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Go(id));
    EXPECT_EQ(Frm->actPrsUpdate->isEnabled(), yes);
    // RecNo counts from 1 and the grid's rows from 0, hence the minus one.
    const TDBGridEh::TCellParams p = Frm->dbgEhPrsIdentQry->CellParams(q->RecNo() - 1, q->FieldByName("FAM"));
    EXPECT_EQ(p.Background == QColor(255, 255, 204), yes);
  }
  // Red answer lines: the surname only (the first name differs in letter case).
  ASSERT_TRUE(Go("100"));
  QStringList red;
  // Column 0 holds the field name and column 1 the answer's value, which carries the colour.
  for (int i = 0; i < Frm->valLstEdtAnsw->rowCount(); ++i)
    if (Frm->valLstEdtAnsw->item(i, 1)->foreground().color() == QColor(Qt::red))
      red << Frm->valLstEdtAnsw->item(i, 0)->text();
  EXPECT_EQ(red, QStringList{"FAM"});
  // A code filter: its rows only, and no group substitution.
  Frm->cmbBxErr->setCurrentIndex(2);
  Frm->cmbBxErrChange();
  EXPECT_EQ(q->RecordCount(), 1);
  // Group substitution works on the whole file, so it is offered only with the filter at 000.
  EXPECT_FALSE(Frm->actPrsSetUpdate->isEnabled());
  Frm->cmbBxErr->setCurrentIndex(0);
  Frm->cmbBxErrChange();
  EXPECT_EQ(q->RecordCount(), 4);
  EXPECT_TRUE(Frm->actPrsSetUpdate->isEnabled());
}

TEST_F(PrsIdentWinTest, GroupSubstitution) {
  ASSERT_TRUE(LoadProtocol());
  Boxes.Clear();
  Frm->actPrsSetUpdate->trigger();
  // Only patient 200 leads to a question: the policy of 100 is found as the fund has it. The Yes
  // to repeating is still asked for, although no later row needs it.
  EXPECT_EQ(Boxes.Texts(), QStringList({"Выполнить групповую подстановку?",
                                         "Полис пациента 200, серия: NULL, №: '222' для СМО: 72005 не найден. "
                                         "Создать новый полис?",
                                         "Повторить выбранную операцию для всех однотипных случаев?",
                                         "Подстановка завершена."}));
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains("ID_PAC=100, Подстановка проведена успешно!")) << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains("ID_PAC=200, Подстановка проведена успешно!"));
  // A failed row is logged and the run goes on to its closing message.
  EXPECT_TRUE(log.contains("ID_PAC=300, Ошибка!"));
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100 AND PRS_SURNAME = 'Петрова'"), 1);
  // The answer's start 01.06.2023 less one day. This patient was queried with 72010 itself, so no
  // predecessor's end date comes into play.
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 102").toDate(), QDate(2023, 5, 31));
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 200 AND INSC_CD = 2 AND PRSINS_POLICY_NMB = '777'"), 1);
  // The substituted rows have no codes left, the others keep theirs.
  EXPECT_TRUE(Go("100"));
  EXPECT_FALSE(Frm->RowSubstitutable());
  EXPECT_TRUE(Go("300"));
  // The failed row stays substitutable, so it can be tried again after its data is put right.
  EXPECT_TRUE(Frm->RowSubstitutable());
  EXPECT_TRUE(Go("400"));
  EXPECT_EQ(Frm->DtMdXML->clDSPrsIdentQry->FieldByName("ERR_CD_SET")->AsString(), "999");
}

TEST_F(PrsIdentWinTest, SingleSubstitutionAndTheRegisterSearch) {
  ASSERT_TRUE(LoadProtocol());
  ASSERT_TRUE(Go("100"));
  Frm->actPrsUpdate->trigger();
  EXPECT_TRUE(LogLines().contains("ID_PAC=100, Подстановка проведена успешно!"));
  // Success takes the codes off the row, and the action follows at once, so the same answer cannot
  // be substituted a second time.
  EXPECT_FALSE(Frm->actPrsUpdate->isEnabled());
  ASSERT_TRUE(Go("200"));
  // The search opens the register window, or uses it, through the global frmPers, with the ID_PAC
  // of the current row as the patient code.
  Frm->actPrsLocate->trigger();
  ASSERT_NE(frmPers.data(), nullptr);
  EXPECT_EQ(frmPers->SearchKind(), 1);
  EXPECT_EQ(frmPers->lEdPrsCd->text(), "200");
  TDataSet* pers = frmPers->DtMdPers->IBqryPers;
  ASSERT_EQ(pers->RecordCount(), 1);
  EXPECT_EQ(pers->FieldByName("PRS_CD")->AsInteger(), 200);
}

// A load refused by the identification's lock, held by another run (a
// second lock on this connection conflicts as another workstation's does),
// leaves the window as it was: no file in the status bar, no answers, no
// codes written; once the other run ends, the same load writes them.
TEST_F(PrsIdentWinTest, ARefusedAnswerLoadShowsNoFile) {
  const QString before = Frm->StatusBar->PanelText(0);
  // The lock's kind and caption are taken from the program's own table by the form's class name,
  // so the test holds the very lock that the load asks for.
  const TOperationLockRow* row = FindOperationLock('F', 0, QStringLiteral("TfrmPrsIdent"));
  ASSERT_NE(row, nullptr);
  {
    TOperationLock other;
    ASSERT_TRUE(other.Acquire(Db(), row->LockKind(), QString::fromUtf8(row->Caption)));
    // A box shown while an operation lock is held is otherwise not allowed by Boxes; the
    // permission is withdrawn right after the refused load.
    Boxes.AllowBoxesUnderLock("the other run's lock, held by the test, stands while the refusal is shown");
    EXPECT_FALSE(LoadProtocol());
    Boxes.AllowBoxesUnderLock(nullptr);
    EXPECT_EQ(Boxes.Texts(), QStringList{QStringLiteral("%1 уже выполняется на этом рабочем месте")
                                             .arg(QString::fromUtf8(row->Caption))});
    EXPECT_EQ(Frm->StatusBar->PanelText(0), before);
    EXPECT_EQ(Frm->DtMdXML->clDSPrsIdentQry->RecordCount(), 0);
    EXPECT_TRUE(Frm->memLog->toPlainText().isEmpty());
    // Counted over all patients, since a refused load may not store a code for even one of them.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PERSON WHERE PRS_ID_TFOMS IS NOT NULL OR PRS_IDNT_ERR_CD IS NOT NULL").toInt(), 0);
  }
  Boxes.Clear();
  // The lock ended with the block above, so the same file loads now. This shows that the refusal
  // left nothing behind that would hinder a later try.
  ASSERT_TRUE(LoadProtocol());
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join("\n").toStdString();
  EXPECT_TRUE(Frm->StatusBar->PanelText(0).startsWith("Файл: "));
  EXPECT_EQ(Scalar("SELECT PRS_ID_TFOMS FROM PERSON WHERE PRS_CD = 200").toString(), "T200");
  EXPECT_EQ(Scalar("SELECT PRS_IDNT_ERR_CD FROM PERSON WHERE PRS_CD = 100").toInt(), 202);
}

TEST_F(PrsIdentWinTest, ABadFileLeavesTheTablesEmptyAndWritesNothing) {
  const QString path = Path("SM1_PROT.XML");
  // The file name is valid and the patient exists; the only thing wrong is the code abc, which is
  // not a number.
  WriteProtocol(path, Sm({{"ID_PAC", "100"}, {"FAM", "Иванова"}, {"DR", "1980-03-15"}, {"DATA_USL", "2023-01-10"}},
                         Sma({{"FAM", "Петрова"}, {"CODEREM", "abc"}})));
  EXPECT_FALSE(Frm->LoadFile(path));
  EXPECT_EQ(Boxes.Texts(), QStringList{"Неверный код ответа CODEREM 'abc' для пациента: 100"});
  // The row itself had been readable, but one bad answer rejects the file as a whole: no part of
  // it is shown or stored.
  EXPECT_EQ(Frm->DtMdXML->clDSPrsIdentQry->RecordCount(), 0);
  EXPECT_EQ(Changes(), 0);
  EXPECT_FALSE(Frm->actPrsSetUpdate->isEnabled());
}
