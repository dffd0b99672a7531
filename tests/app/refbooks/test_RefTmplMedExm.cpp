// The examination templates on a fresh database, offscreen: the age dialog
// over a table of cases, the kinds' rules and their delete with
// replacement, the copy, the export and import through the file dialogs,
// a broken file, the print and the menu row.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "DMRefTmplMedExm.h"
#include "FileDialogDriver.h"
#include "IBQuery.h"
#include "PrintQString.h"
#include "RefTmplMedExm.h"
#include "RefWindowFixture.h"
#include "RepPrm.h"
#include "ReportDouble.h"
#include "Screenshot.h"
#include "UnFormFacade.h"
#include "TmplMedExmAgeEdt.h"

namespace {

// Runs the templates window over seeded kinds, template rows and age rows, and compares what the
// window shows with what the tables hold. OpenWin must run before Dm is used. Dm belongs to the
// window, so it dangles as soon as Win is reset or replaced.
class TmplMedExmTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    AddMedExmTemplates();
  }
  void TearDown() override {
    // The window goes first, while the database set up by the base fixture is still there.
    Win.reset();
    RefWindowTest::TearDown();
  }
  void OpenWin() {
    Win = std::make_unique<TfrmRefTmplMedExm>(nullptr, DtMdObj());
    Win->show();
    Win->activateWindow();
    // A failed assertion leaves only this helper, before Dm is set, and the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Win.get()));
    Dm = Win->DtMdRefTmplMedExm;
  }
  // Chooses the file in the next file dialog.
  static void ChooseFile(const QString& path) { ChooseFileInNextDialog(path); }
  // Puts the age rows of one template row into a single string, ordered by sex, for example
  // "Ж:18-30/3=18, 24". COALESCE is needed because joining a NULL set would make the whole text
  // NULL, and LIST would then drop the row.
  QString Ages(int tmplId) {
    return Text(QStringLiteral("SELECT LIST(TMPLMDEXMAGE_SEX || ':' || TMPLMDEXMAGE_AGE_BEG || '-' || TMPLMDEXMAGE_AGE_END || '/' "
                               "|| TMPLMDEXMAGE_AGE_STEP || '=' || COALESCE(TMPLMDEXMAGE_AGE_SET, 'NULL'), ';') FROM "
                               "(SELECT * FROM TMPLMEDEXMAGE WHERE TMPLMDEXM_ID = %1 ORDER BY TMPLMDEXMAGE_SEX)")
                    .arg(tmplId));
  }
  std::unique_ptr<TfrmRefTmplMedExm> Win;
  TDtMdRefTmplMedExm* Dm = nullptr;
};

TEST_F(TmplMedExmTest, AgeDialogCases) {
  OpenWin();
  ASSERT_TRUE(Dm->IBqryTmplMedExm->Locate("TMPLMDEXM_ID", 1));
  // The cases run in order on the same template row. Stored is therefore the state after all cases
  // so far, and a refused case repeats the text of the one before it.
  struct Case {
    const char* Name;
    QString Sex;
    // Step is the index set in the step box. Index 3 offers every third year, and index 0 offers
    // no list of ages.
    int Beg, End, Step;
    QStringList Check;       // ages to check
    QStringList Offered;     // ages the list offers after the change
    // A star stands for exactly one box whose wording is not compared.
    QString Box;             // the error shown, empty when saved
    QString Stored;          // the rows of template row 1 afterwards
  };
  // From 18 to 30 by 3 the list offers 18, 21, 24, 27 and 30, both ends included. The ages are
  // stored in list order, not in the order given here. With 30 to 18 the list is empty, so the
  // refusal is the one for nothing checked.
  const std::vector<Case> cases = {
      {"step 3 from 18 to 30", "Ж", 18, 30, 3, {"24", "18"}, {"18", "21", "24", "27", "30"}, "", "Ж:18-30/3=18, 24"},
      {"nothing checked", "М", 18, 30, 2, {}, {"18", "20", "22", "24", "26", "28", "30"}, "Не выбран возраст!", "Ж:18-30/3=18, 24"},
      {"end below begin", "М", 30, 18, 2, {}, {}, "Не выбран возраст!", "Ж:18-30/3=18, 24"},
      {"a second row of one sex", "Ж", 0, 100, 0, {}, {}, "*", "Ж:18-30/3=18, 24"},
      {"not a sex", "Х", 0, 100, 0, {}, {}, "Значение поля Пол не равно 'М' или 'Ж'", "Ж:18-30/3=18, 24"},
      {"step 0 stores NULL", "М", 0, 100, 0, {}, {}, "", "Ж:18-30/3=18, 24;М:0-100/0=NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MsgRecorder boxes;
    QStringList offered;
    bool stayed = false, defaults = false;
    // Capturing by reference is possible because the dialog runs inside the trigger below, while
    // these variables still exist.
    OnModal<TfrmTmplMedExmAgeEdt>([&](TfrmTmplMedExmAgeEdt* d) {
      // Checked in every case: the dialog must start from its defaults and not from the values of
      // the case before.
      defaults = d->cmbSex->currentText() == "Ж" && d->edAgeBeg->value() == 0 && d->edAgeEnd->value() == 100 &&
                 d->cmbStep->currentIndex() == 0 && d->chLstAge->count() == 0;
      // The text is typed, not chosen, so that a value outside the box's list can reach the check
      // on saving.
      d->cmbSex->setEditText(c.Sex);
      d->edAgeBeg->setValue(c.Beg);
      d->edAgeEnd->setValue(c.End);
      d->cmbStep->setCurrentIndex(c.Step);
      for (int i = 0; i < d->chLstAge->count(); ++i) {
        offered << d->chLstAge->item(i)->text();
        if (c.Check.contains(d->chLstAge->item(i)->text())) d->chLstAge->item(i)->setCheckState(Qt::Checked);
      }
      d->btnOk->click();
      stayed = d->isVisible();
      // A refused dialog is still open and has to be cancelled, or the trigger would not return.
      if (stayed) d->btnCancel->click();
    });
    Win->actAgeIns->trigger();
    EXPECT_TRUE(defaults);
    EXPECT_EQ(offered, c.Offered);
    EXPECT_EQ(stayed, !c.Box.isEmpty());
    if (c.Box == "*") {
      EXPECT_EQ(boxes.Texts().size(), 1);
    } else {
      EXPECT_EQ(boxes.Texts(), c.Box.isEmpty() ? QStringList() : QStringList{c.Box});
    }
    EXPECT_EQ(Ages(1), c.Stored);
  }
  // The list shows the set or "begin - end"; editing shows the stored ages checked.
  TDataSet* age = Dm->IBqryTmplMedExmAge;
  ASSERT_EQ(age->RecordCount(), 2);
  EXPECT_EQ(age->FieldByName("TMPLMDEXMAGE_SEX")->AsString(), "М");
  EXPECT_EQ(age->FieldByName("C_AGE_SET")->AsString(), "0 - 100");
  ASSERT_TRUE(age->Locate("TMPLMDEXMAGE_SEX", "Ж"));
  EXPECT_EQ(age->FieldByName("C_AGE_SET")->AsString(), "18, 24");
  // The actions follow the current age row, so they are refreshed after the cursor was moved from
  // code.
  Win->UpdateOwnActions();
  QStringList checked;
  OnModal<TfrmTmplMedExmAgeEdt>([&checked](TfrmTmplMedExmAgeEdt* d) {
    // The stored marks are read before the button below checks all the ages.
    for (int i = 0; i < d->chLstAge->count(); ++i)
      if (d->chLstAge->item(i)->checkState() == Qt::Checked) checked << d->chLstAge->item(i)->text();
    d->btnSelectAll->click();
    d->btnOk->click();
  });
  Win->actAgeEdt->trigger();
  EXPECT_EQ(checked, QStringList({"18", "24"}));
  EXPECT_EQ(Ages(1), "Ж:18-30/3=18, 21, 24, 27, 30;М:0-100/0=NULL");
  // Delete an age row through its question.
  MsgRecorder boxes;
  ASSERT_TRUE(age->Locate("TMPLMDEXMAGE_SEX", "М"));
  Win->actAgeDel->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с Пол: М ?"});
  EXPECT_EQ(Ages(1), "Ж:18-30/3=18, 21, 24, 27, 30");
  EXPECT_EQ(age->RecordCount(), 1);
}

TEST_F(TmplMedExmTest, KindsTemplateRowsAndDeleteWithReplacement) {
  OpenWin();
  TDataSet* kinds = Dm->IBqryMedExmTp;
  TDataSet* rows = Dm->IBqryTmplMedExm;
  ASSERT_EQ(kinds->RecordCount(), 2);
  ASSERT_EQ(rows->RecordCount(), 2);  // kind 3, by group number
  EXPECT_EQ(rows->FieldByName("USL_ID")->AsInteger(), 901);
  EXPECT_EQ(rows->FieldByName("USL_CD_JOIN")->AsString(), "01");
  EXPECT_EQ(rows->FieldByName("OPER_CD")->AsString(), "A01.901");
  // An unknown dispensary kind is refused; an empty one stores NULL.
  kinds->Edit();
  // The refused text leaves the record in edit mode, so the next value can be set without another
  // Edit.
  EXPECT_EQ(Raised([kinds] { kinds->FieldByName("DSPTP_ID")->SetText("XX"); }),
            "Значение поля 'Вид дисп' не найдено в справочнике 'Вид диспансеризации'");
  // Blanks alone count as empty and are stored as NULL, not looked up as a code.
  kinds->FieldByName("DSPTP_ID")->SetText("  ");
  kinds->Post();
  EXPECT_EQ(Count("MEDEXMTP", "WHERE MDEXMTP_ID = 3 AND DSPTP_ID IS NULL"), 1);
  // A template row: an unknown service is refused, a known one fills the name.
  rows->Append();
  EXPECT_EQ(rows->FieldByName("TMPLMDEXM_IN_OSSID")->AsInteger(), 1);
  EXPECT_FALSE(Raised([rows] { rows->FieldByName("USL_CD_JOIN")->SetText("77"); }).isEmpty());
  rows->FieldByName("USL_CD_JOIN")->SetText("03");
  EXPECT_EQ(rows->FieldByName("USL_NAME_JOIN")->AsString(), Text("SELECT USL_NAME_JOIN FROM USL WHERE USL_CD = 903"));
  rows->Post();
  // Kind 3 and group number 1 were not typed, so they have to come from the current kind and the
  // defaults of a new row.
  EXPECT_EQ(Count("TMPLMEDEXM", "WHERE MDEXMTP_ID = 3 AND USL_ID = 903 AND TMPLMDEXM_ID > 10 AND TMPLMDEXM_GRP_NMB = 1"), 1);
  EXPECT_EQ(rows->FieldByName("USL_ID")->AsInteger(), 903);
  // An unknown replacement deletes nothing.
  MsgRecorder boxes;
  ASSERT_TRUE(kinds->Locate("MDEXMTP_ID", 3));
  AnswerDelete(QStringLiteral("99"));
  // The reason has already been shown in a box, so the delete ends without an error text of its
  // own.
  EXPECT_EQ(Raised([kinds] { kinds->Delete(); }), "(silent)");
  EXPECT_EQ(boxes.Texts(), QStringList{"Код замены не найден"});
  EXPECT_EQ(Count("MEDEXMTP"), 2);
  // With replacement: the cases move, the template and its age rows go.
  AnswerDelete(QStringLiteral("4"));
  kinds->Delete();
  EXPECT_EQ(Count("MEDEXMTP"), 1);
  // The case that named kind 3 now names kind 4. The template rows of kind 3 are not moved but
  // deleted, and their age rows go with them.
  EXPECT_EQ(Text("SELECT MDEXMTP_ID FROM PERSSLUCH WHERE PRSSL_ID = 1"), "4");
  EXPECT_EQ(Count("TMPLMEDEXM", "WHERE MDEXMTP_ID = 3"), 0);
  EXPECT_EQ(Count("TMPLMEDEXMAGE"), 0);
}

// A kind cases name: without a replacement it stays; with one the cases and
// their lists of kinds follow it in the delete's one transaction, so a
// failed delete leaves them where they were.
// A template row of a service whose id is beyond 16 bits: added, saved, read back.
TEST_F(TmplMedExmTest, ServiceIdsBeyondSixteenBits) {
  // An id cut to 16 bits would come back as another number: 70000 would turn into 4464.
  AddServiceBeyondSixteenBits();
  OpenWin();
  ExpectServiceBeyondSixteenBitsKept(Dm->IBqryTmplMedExm, "TMPLMEDEXM", "MDEXMTP_ID = 3");
}

TEST_F(TmplMedExmTest, DeleteOfAKindCasesName) {
  // Case 2 lists both kinds. Replacing 3 by 4 would give it kind 4 twice, so the expected result
  // keeps a single pair for it.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, MDEXMTP_ID) VALUES (2, 1, 4)",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 3)",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (2, 3)",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (2, 4)"});
  const QString kindsOfCases = "SELECT LIST(K, ';') FROM (SELECT PRSSL_ID || ',' || MDEXMTP_ID AS K FROM PERSSLUCHMDEXMTP "
                               "ORDER BY PRSSL_ID, MDEXMTP_ID)";
  const QString unchanged = "1,3;2,3;2,4";
  // No value in Replacement means that none is given. An empty Boxes is not compared, because the
  // failing delete may report its error in either way. The answer " 03" has to be recognised as
  // kind 3 in spite of the blank and the zero.
  const struct {
    const char* Name;
    std::optional<QString> Replacement;
    bool FailingDelete;
    QStringList Boxes;
    const char* CaseKind;
    QString KindsOfCases;
    int Kinds;
  } cases[] = {
      {"no replacement", std::nullopt, false, {"Для текущей записи существует зависимая запись в таблице ЗС (PERSSLUCH)."}, "3",
       unchanged, 2},
      {"replacement 03, the kind itself", QStringLiteral(" 03"), false, {"Код замены не может быть равен удаляемому коду!"}, "3",
       unchanged, 2},
      {"replacement 4, failing delete", QStringLiteral("4"), true, {}, "3", unchanged, 2},
      {"replacement 4", QStringLiteral("4"), false, {}, "4", "1,4;2,4", 1},
  };
  for (const auto& c : cases) {  // in this order: the last one deletes
    SCOPED_TRACE(c.Name);
    // The trigger makes the delete of the kind itself fail. The cases and their lists must then
    // still name kind 3, so any move made before the failure has to be rolled back with it.
    if (c.FailingDelete)
      ExecCommitted({"CREATE TRIGGER MEDEXMTP_TEST_FAIL FOR MEDEXMTP ACTIVE BEFORE DELETE POSITION 0 AS "
                     "BEGIN EXCEPTION E_DEL_WITH_REPL; END"});
    OpenWin();
    TDataSet* kinds = Dm->IBqryMedExmTp;
    ASSERT_TRUE(kinds->Locate("MDEXMTP_ID", 3));
    MsgRecorder boxes;
    AnswerDelete(c.Replacement);
    const QString raised = Raised([kinds] { kinds->Delete(); });
    if (!c.Boxes.isEmpty()) {
      EXPECT_EQ(boxes.Texts(), c.Boxes);
    }
    if (c.FailingDelete) {
      EXPECT_FALSE(raised.isEmpty() && boxes.Texts().isEmpty());
    }
    EXPECT_EQ(Text("SELECT MDEXMTP_ID FROM PERSSLUCH WHERE PRSSL_ID = 1"), c.CaseKind);
    EXPECT_EQ(Text(kindsOfCases), c.KindsOfCases);
    EXPECT_EQ(Count("MEDEXMTP"), c.Kinds);
    // The window is closed before the trigger is dropped, so that none of its statements still
    // uses the table when its definition changes.
    Win.reset();
    if (c.FailingDelete) ExecCommitted({"DROP TRIGGER MEDEXMTP_TEST_FAIL"});
  }
}

TEST_F(TmplMedExmTest, CopyOfAKind) {
  OpenWin();
  MsgRecorder boxes;
  ASSERT_TRUE(Dm->IBqryMedExmTp->Locate("MDEXMTP_ID", 3));
  // The code for the copy is queued here, because the action asks for it.
  boxes.QueueInput(QStringLiteral("7"));
  Win->actCopy->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList());
  EXPECT_EQ(Text("SELECT MDEXMTP_NAME || '|' || SUFF_CD || '|' || VISGL_CD || '|' || DSPTP_ID FROM MEDEXMTP WHERE MDEXMTP_ID = 7"),
            "Диспансеризация_Копия|Д|5|ДВ1");
  EXPECT_EQ(Text("SELECT LIST(USL_ID || ':' || TMPLMDEXM_GRP_NMB || ':' || TMPLMDEXM_IN_OSSID || ':' || TMPLMDEXM_REQ, ';') FROM "
                 "(SELECT * FROM TMPLMEDEXM WHERE MDEXMTP_ID = 7 ORDER BY USL_ID)"),
            "901:1:1:0;902:2:0:1");
  // The copied template rows have ids of their own, so the new id is looked up before the ages are
  // compared.
  const int copied = Text("SELECT TMPLMDEXM_ID FROM TMPLMEDEXM WHERE MDEXMTP_ID = 7 AND USL_ID = 902").toInt();
  EXPECT_EQ(Ages(copied), "Ж:18-30/3=18, 24");
  EXPECT_EQ(Dm->CurrentMedExmTpId(), 7);
  // Onto an existing code and out of range: refused, nothing left.
  const int before = Count("TMPLMEDEXM");
  // The two codes fail in different places: 4 breaks the key in the database, while 70000 is
  // stopped by the range check. Only the start of the key error is compared, as the rest comes
  // from the database.
  for (const QString& code : {QStringLiteral("4"), QStringLiteral("70000")}) {
    boxes.Clear();
    ASSERT_TRUE(Dm->IBqryMedExmTp->Locate("MDEXMTP_ID", 3));
    boxes.QueueInput(code);
    Win->actCopy->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1) << code.toStdString();
    if (code == "70000") EXPECT_EQ(boxes.Texts()[0], "Код должен быть в диапазоне от 1 до 32767");
    else EXPECT_TRUE(boxes.Texts()[0].startsWith("Нарушение защиты первичного или уникального ключа (Возможно есть записи с таким же ключем в этой таблице)\nError: ")) << boxes.Texts()[0].toStdString();
  }
  // A refused copy must leave neither template rows nor a kind behind, and kind 4 must keep its
  // own name.
  EXPECT_EQ(Count("TMPLMEDEXM"), before);
  EXPECT_EQ(Count("MEDEXMTP"), 3);
  EXPECT_EQ(Text("SELECT MDEXMTP_NAME FROM MEDEXMTP WHERE MDEXMTP_ID = 4"), "Периодический");
}

TEST_F(TmplMedExmTest, ExportImportAndBrokenFiles) {
  OpenWin();
  QTemporaryDir dir;
  MsgRecorder boxes;
  ASSERT_TRUE(Dm->IBqryMedExmTp->Locate("MDEXMTP_ID", 3));
  ChooseFile(dir.filePath("Шаблон.xml"));
  Win->actExport->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Выгрузка файла выполнена успешно!"});
  // The file was chosen with a lower-case extension and is written with an upper-case one, which
  // matters where file names are case-sensitive.
  ASSERT_TRUE(QFile::exists(dir.filePath("Шаблон.XML")));
  // Into kind 4, which has 902 already: only 901 is added, the name stays.
  boxes.Clear();
  // The import goes into the current kind, not into the one the file was exported from.
  ASSERT_TRUE(Dm->IBqryMedExmTp->Locate("MDEXMTP_ID", 4));
  ChooseFile(dir.filePath("Шаблон.XML"));
  Win->actImport->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Загрузка файла выполнена успешно!"}) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(Text("SELECT LIST(USL_ID, ';') FROM (SELECT USL_ID FROM TMPLMEDEXM WHERE MDEXMTP_ID = 4 ORDER BY USL_ID)"), "901;902");
  EXPECT_EQ(Text("SELECT MDEXMTP_NAME FROM MEDEXMTP WHERE MDEXMTP_ID = 4"), "Периодический");
  EXPECT_EQ(Dm->IBqryTmplMedExm->RecordCount(), 2);
  // A broken file and a wrong root name the file and write nothing.
  const int before = Count("TMPLMEDEXM");
  // The first body breaks off with its elements unclosed. The second is well-formed XML, but its
  // root is not the expected one.
  for (const QByteArray& body : {QByteArray("<MdExmTpLst><MdExmTpObj>"), QByteArray("<?xml version=\"1.0\"?><Other/>")}) {
    boxes.Clear();
    QFile f(dir.filePath("Плохой.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body);
    // Closed by hand so that the content is on disk before the import reads it.
    f.close();
    ChooseFile(dir.filePath("Плохой.XML"));
    Win->actImport->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains("Плохой.XML")) << boxes.Texts()[0].toStdString();
  }
  EXPECT_EQ(Count("TMPLMEDEXM"), before);
}

TEST_F(TmplMedExmTest, PrintMenuAndScreenshot) {
  TFormFacade facade(DtMdObj(), nullptr, nullptr);
  // The global points at a local object, so it is set only while the menu row opens the window and
  // cleared before the facade goes out of scope.
  gFormFacade = &facade;
  auto* w = Open<TfrmRefTmplMedExm>("Справочник|Шаблон медицинского обследования");
  gFormFacade = nullptr;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Шаблон медицинского обследования");
  ASSERT_TRUE(w->DtMdRefTmplMedExm->IBqryMedExmTp->Locate("MDEXMTP_ID", 4));
  MsgRecorder boxes;
  {
    TReportDouble report(QStringLiteral("RefTmplMedExm.fr3"));
    ASSERT_TRUE(w->actPrint->isEnabled());
    w->actPrint->trigger();
    // The print hands the current kind to the report through this global, so it must hold the kind
    // located above.
    EXPECT_EQ(gReportPrm.MdExmTpId, 4);
    const QString calls = report.Calls();
    EXPECT_TRUE(calls.contains("Vantrel.RunReport057 file=")) << calls.toStdString() << boxes.Texts().join('|').toStdString();
  }
  // A fixed size keeps the picture the same from run to run.
  w->resize(930, 620);
  SaveScreenshot(*w, "frmRefTmplMedExm");
}

}  // namespace
