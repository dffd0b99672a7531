// The medical-record template books on a fresh database, offscreen, with
// the medical-records double loaded as a shared library: the template list
// and what it hands the plug-in, its file transfer, the template groups and
// the indicators with their file, each opened from its menu row.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "CallersWrite.h"
#include "DMEPMRInd.h"
#include "AppType.h"
#include "DMEPMRTp.h"
#include "DMEPMRTpGrp.h"
#include "DllProc.h"
#include "EPMRInd.h"
#include "EPMRIndEdt.h"
#include "EPMRTp.h"
#include "EPMRTpGrp.h"
#include "EPMRTpGrpEdt.h"
#include "FileDialogDriver.h"
#include "IBQuery.h"
#include "MiravoProc.h"
#include "RefWindowFixture.h"
#include "Screenshot.h"
#include "UnEPMCPrm.h"
#include "UnModel.h"
#include "XMLDocument.h"

namespace {
// Opens the template, group and indicator windows by these menu paths and checks them against the
// database, the files they write and the calls they pass to the plug-in double. Answers are
// written to a file before an action runs, and the double's log is read and removed afterwards, so
// each check sees just its own calls. Modal windows and file dialogs are prepared before the
// action that opens them. A recorder catches the message boxes and supplies the reply to
// questions.
const QString cTpRow = QStringLiteral("Справочник|Электронная медицинская карта|Шаблон ЭПМЗ");
const QString cGrpRow = QStringLiteral("Справочник|Электронная медицинская карта|Группа шаблонов ЭПМЗ");
const QString cIndRow = QStringLiteral("Справочник|Электронная медицинская карта|Показатель ЭПМЗ");

class RefEPMRTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // The plug-in directory and the two variables are set before a test opens its window, so the
    // double is found and knows where to log and where to read its answers.
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    qputenv("CORVINA_DOUBLE_ANSWERS", QFile::encodeName(Tmp.filePath(QStringLiteral("answers.txt"))));
    gPrivDir = Tmp.path();
    // Template 1 has a group, an option, two nested items and a fixed field, while 2 and 3 have no
    // such rows and serve as import targets. Indicator 3 has the type 7, which has no kind name.
    // The generators stand at 10, so the first new id is 11.
    ExecCommitted({
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (1, 10, 'Терапия')",
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (2, 20, 'Хирургия')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG) VALUES (1, 'Бета', 1, '01.01.2024')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (2, 'Альфа')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (3, 'Гамма')",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (100, 1, 'Взрослый')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 1, 0, 1, 'Жалобы')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
        "VALUES (501, 1, 500, 1, 1, 'Боль')",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 3)",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'см')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID, SIZE_ID, EPMRIND_SET, EPMRIND_REQ) VALUES (1, 'Рост', 0, 1, 1, 0)",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (2, 'Жалобы', 1)",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (3, 'Странный', 7)",
        "SET GENERATOR GEN_EPMRIND_ID TO 10",
        "SET GENERATOR GEN_EPMRTPGRP_ID TO 10",
    });
  }
  void TearDown() override {
    Main.reset();  // the windows go with their owner
    // The library is released after the windows that call into it are gone.
    MiravoFree();
    // Environment variables, the plug-in directory and gPrivDir belong to the whole process, so
    // they are cleared to keep later tests from seeing them.
    qunsetenv("CORVINA_DOUBLE_LOG");
    qunsetenv("CORVINA_DOUBLE_ANSWERS");
    SetPlugInDir(QString());
    gPrivDir.clear();
    RefWindowTest::TearDown();
  }
  void Answers(const QString& a) {
    QFile f(Tmp.filePath(QStringLiteral("answers.txt")));
    // Truncating replaces the previous answer, so one answer holds until the next call of this
    // method.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(a.toUtf8());
  }
  // Returns the logged plug-in calls since the last reading. Lines starting with "Miravo.export"
  // or "Miravo.Set" are left out, so tests compare just the calls that matter to them. With no log
  // file the list is empty.
  QStringList Calls() {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (l.startsWith("Miravo.") && !l.startsWith("Miravo.export") && !l.startsWith("Miravo.Set")) out << l;
    // Removing the log makes the next reading start afresh; without it the calls of earlier
    // actions would be counted again.
    QFile::remove(f.fileName());
    return out;
  }
  QString File(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
  void Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
  }
  // Rows of the template's own tables.
  int TpRows(int tpId) {
    // Adds up items, options and fixed fields. Template 1 gives 2 + 1 + 1 = 4, the number an
    // import into another template must reach.
    return Count("EPMRTPITM", QStringLiteral("WHERE EPMRTP_ID = %1").arg(tpId)) +
           Count("EPMRTPOPTVAL", QStringLiteral("WHERE EPMRTP_ID = %1").arg(tpId)) +
           Count("EPMRTPFIXFIELD", QStringLiteral("WHERE EPMRTP_ID = %1").arg(tpId));
  }
  static int CurId(TDataSet* q) { return q->FieldByName(QStringLiteral("EPMRTP_ID"))->AsInteger(); }
  QTemporaryDir Tmp;
};

TEST_F(RefEPMRTest, TemplateActionsHandTheBlockToThePlugIn) {
  auto* w = Open<TfrmEPMRTp>(cTpRow);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Шаблон ЭПМЗ");
  TDataSet* q = w->DtMd()->IBqryEPMRTp;
  ASSERT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->FieldByName("EPMRTP_NAME")->AsString(), "Альфа");  // by name
  ASSERT_TRUE(q->Locate("EPMRTP_ID", 1));
  EXPECT_EQ(q->FieldByName("EPMRTPGRP_NAME")->AsString(), "Терапия");
  MsgRecorder boxes(true);
  // Each case names the row to stand on, the answer of the double, the expected call and the row
  // that must be current afterwards. In the calls an id of -1 means a new template, and src is the
  // template copied from, also -1 for a plain add.
  struct {
    const char* Name;
    QAction* Action;
    int Current;
    QString Answers;
    QString Call;
    int CurrentAfter;
  } cases[] = {
      {"add: the id the editor left is current", w->actEPMRTpIns, 2, "1;id=3", "Miravo.EditEPMRTp id=-1 src=-1", 3},
      {"edit", w->actEPMRTpEdt, 2, "1", "Miravo.EditEPMRTp id=2 src=2", 2},
      {"copy: the source stays current", w->actEPMRTpCopy, 1, "1;id=3", "Miravo.EditEPMRTp id=-1 src=1", 1},
      {"delete: the copy source of the block is located", w->actEPMRTpDel, 2, "1", "Miravo.DelEPMRTp id=2 src=1", 1},
      {"test", w->actEPMRTpTestForm, 1, "0", "Miravo.TestEPMRTp id=1 src=1", 1},
  };
  // The order of the cases matters: the delete expects src=1, which the copy before it left in the
  // shared block, and the list then moves to that row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(q->Locate("EPMRTP_ID", c.Current));
    Answers(c.Answers);
    c.Action->trigger();
    EXPECT_EQ(Calls(), QStringList{c.Call});
    // After the add the list stands on the id the answer handed back, 3. After the copy it stays
    // on the source although the same answer came.
    EXPECT_EQ(CurId(q), c.CurrentAfter);
  }
  // The recorder ran through all five cases, so this also proves that the other four ask nothing.
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с 'Шаблон': 'Альфа'?"});
  // A declined question sends nothing.
  boxes.SetAnswer(false);
  w->actEPMRTpDel->trigger();
  EXPECT_TRUE(Calls().isEmpty());
  // A cancelled edit does not reload the list; a saved one does.
  ExecCommitted({"INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (4, 'Дельта')"});
  // Row 4 was added behind the window's back and serves as a probe. The count stays 3 after answer
  // "0" and becomes 4 after "1", which tells whether the list was reloaded.
  Answers("0");
  w->actEPMRTpEdt->trigger();
  EXPECT_EQ(q->RecordCount(), 3);
  Answers("1");
  w->actEPMRTpEdt->trigger();
  EXPECT_EQ(q->RecordCount(), 4);
  boxes.Clear();
  w->actEPMRTpPrint->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Извините, эта функция пока не реализована."});
  w->resize(930, 574);
  SaveScreenshot(*w, "frmEPMRTp");
}

TEST_F(RefEPMRTest, TemplateExportAndImport) {
  auto* w = Open<TfrmEPMRTp>(cTpRow);
  ASSERT_NE(w, nullptr);
  TDataSet* q = w->DtMd()->IBqryEPMRTp;
  ASSERT_TRUE(q->Locate("EPMRTP_ID", 1));
  const QString path = File("Бета.XML");
  // The old content lets the test tell a declined overwrite from a performed one.
  Write(path, "old");
  MsgRecorder boxes(false);
  // The file dialog blocks inside trigger(), so the choice has to be prepared beforehand, and
  // again for each further dialog.
  ChooseFileInNextDialog(path);
  w->actEPMRTpExportXML->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Файл %1 уже существует, перезаписать его?").arg(path)});
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
  // Closed here so that the export can write the same file again.
  old.close();
  boxes.Clear();
  boxes.SetAnswer(true);
  ChooseFileInNextDialog(path);
  w->actEPMRTpExportXML->trigger();
  // Box 0 is the overwrite question and box 1 the result. value() gives an empty string when the
  // box is missing, so the check fails instead of reading past the end.
  EXPECT_EQ(boxes.Texts().value(1), QStringLiteral("Файл %1 успешно сформирован!").arg(path));
  {
    TXMLDocument doc;
    doc.SetFileName(path);
    TXmlNode* root = doc.DocumentElement();
    ASSERT_EQ(XmlNodeName(root), "EPMRTP");
    ASSERT_NE(XmlFirstChild(root), nullptr);
    EXPECT_EQ(XmlNodeName(XmlFirstChild(root)), "EPMRTpObj");
    // A template file holds a single EPMRTpObj under its root, even though the table has three
    // templates.
    EXPECT_EQ(XmlNextSibling(XmlFirstChild(root)), nullptr);
  }
  // Into template 2: its lists are written.
  ASSERT_TRUE(q->Locate("EPMRTP_ID", 2));
  boxes.Clear();
  ChooseFileInNextDialog(path);
  w->actEPMRTpImportXML->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Импорт из Файл %1 прошел успешно!").arg(path)});
  // Template 2 had no such rows before, so equal totals mean that all four rows of template 1 came
  // over.
  EXPECT_EQ(TpRows(2), TpRows(1));
  // The item order is checked through the joined record number, which puts the parent item before
  // its child.
  EXPECT_EQ(Text("SELECT LIST(EPMRTPITM_NAME, ',') FROM (SELECT EPMRTPITM_NAME FROM EPMRTPITM WHERE EPMRTP_ID = 2 "
                 "ORDER BY EPMRTPITM_N_REC_JOIN)"),
            "Жалобы,Боль");
  // An empty root and a wrong first child write nothing.
  ASSERT_TRUE(q->Locate("EPMRTP_ID", 3));
  // The bodies fail at successive depths: a root without children, a wrong first child, and XML
  // that breaks off. For the last one the wording comes from the parser, so an empty Box means
  // that just the file name is looked for.
  const struct {
    QByteArray Body;
    QString Box;
  } bad[] = {{"<?xml version=\"1.0\"?><EPMRTP/>", "Не найден корневой сегмент <EPMRTP>."},
             {"<?xml version=\"1.0\"?><EPMRTP><Other><EPMRTP_NAME>x</EPMRTP_NAME></Other></EPMRTP>",
              "Не найден корневой сегмент <EPMRTpObj>."},
             {"<EPMRTP><EPMRTpObj>", ""}};
  for (const auto& b : bad) {
    const QString file = File("Плохой.XML");
    Write(file, b.Body);
    boxes.Clear();
    ChooseFileInNextDialog(file);
    w->actEPMRTpImportXML->trigger();
    // Asserted before Boxes()[0] is read; it also proves that a failed import shows a single box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
    if (b.Box.isEmpty()) {
      EXPECT_TRUE(boxes.Texts()[0].contains(file)) << boxes.Texts()[0].toStdString();
    } else {
      EXPECT_EQ(boxes.Texts()[0], b.Box);
    }
    // Template 3 has no rows at the start and stays so through all the bad files.
    EXPECT_EQ(TpRows(3), 0);
  }
}

TEST_F(RefEPMRTest, TemplateGroups) {
  auto* w = Open<TfrmEPMRTpGrp>(cGrpRow);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Группа шаблонов ЭПМЗ");
  TDataSet* q = w->DtMdEPMRTpGrp->IBqryEPMRTpGrp;
  EXPECT_EQ(q->RecordCount(), 2);
  MsgRecorder boxes(true);
  // The dialog's refusals keep it open with what was typed.
  const struct {
    const char* Name;
    QAction* Action;
    QString Code, Typed, Name70;
    QString Box;
  } cases[] = {
      {"no code", w->actEPMRTpGrpIns, "", "", "Кардиология", "Не указано значение поля 'Код'"},
      {"no name", w->actEPMRTpGrpIns, "30", "", "  ", "Не указано значение поля 'Наименование'"},
      {"a code another group has", w->actEPMRTpGrpIns, "10", "", "Дубль", "Группа шаблонов с кодом 10 уже существует"},
      {"an edit onto another's code", w->actEPMRTpGrpEdt, "20", "", "Терапия", "Группа шаблонов с кодом 20 уже существует"},
      {"letters are dropped from the code", w->actEPMRTpGrpIns, "", "3x0б", QString(70, QChar(0x0416)), ""},
  };
  // The edit case works on group 1, so the refused inserts before it must leave this row current.
  ASSERT_TRUE(q->Locate("EPMRTPGRP_ID", 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    boxes.Clear();
    bool stayed = false;
    QString code;
    OnModal<TfrmEPMRTpGrpEdt>([&](TfrmEPMRTpGrpEdt* d) {
      SaveScreenshot(*d, "frmEPMRTpGrpEdt");
      d->edCode->clear();
      if (!c.Typed.isEmpty()) {
        // The non-Latin letter has no key code of its own here and is sent as an unknown key with
        // its text. From "3x0б" the field must keep just "30".
        for (QChar ch : c.Typed) TypeKey(d->edCode, ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown), ch);
      } else {
        d->edCode->setText(c.Code);
      }
      code = d->edCode->text();
      d->edName->setText(c.Name70);
      d->btnOk->click();
      // A refused dialog is still visible after OK. It is then cancelled, since the action does
      // not return while the modal dialog is open.
      stayed = d->isVisible();
      if (stayed) d->btnCancel->click();
    });
    c.Action->trigger();
    EXPECT_EQ(stayed, !c.Box.isEmpty());
    if (!c.Box.isEmpty()) {
      EXPECT_TRUE(boxes.Last().endsWith(c.Box)) << boxes.Last().toStdString();
    }
    if (!c.Typed.isEmpty()) {
      EXPECT_EQ(code, "30");
    }
  }
  // The id is 11 because the generator stood at 10, so the refused inserts before it used none up.
  // The name of 70 characters was stored as 64.
  EXPECT_EQ(Text("SELECT EPMRTPGRP_ID || ':' || CHAR_LENGTH(EPMRTPGRP_NAME) FROM EPMRTPGRP WHERE EPMRTPGRP_CD = 30"), "11:64");
  EXPECT_EQ(q->FieldByName("EPMRTPGRP_ID")->AsInteger(), 11);
  // Group 1 keeps its code, so the refused edit onto 20 wrote nothing.
  EXPECT_EQ(Text("SELECT EPMRTPGRP_CD FROM EPMRTPGRP WHERE EPMRTPGRP_ID = 1"), "10");
  // A group that a template names stays; an unused one goes after the question.
  ASSERT_TRUE(q->Locate("EPMRTPGRP_ID", 1));
  boxes.Clear();
  w->actEPMRTpGrpDel->trigger();
  // The question comes first, and the check for templates that use the group follows the
  // confirmation.
  EXPECT_EQ(boxes.Texts(), QStringList({"Удалить запись с Код: 10 ?", TObjModel::DependentsText({"Шаблон ЭПМЗ"})}));
  EXPECT_EQ(Count("EPMRTPGRP", "WHERE EPMRTPGRP_ID = 1"), 1);
  ASSERT_TRUE(q->Locate("EPMRTPGRP_ID", 2));
  // While another operation's write is pending the deletion is refused and that work is left alone.
  boxes.Clear();
  // Runs the delete while another write is pending on the same data object and reports whether
  // that write survived. The user is still asked before the refusal appears.
  EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] { w->actEPMRTpGrpDel->trigger(); }));
  EXPECT_EQ(boxes.Texts(), QStringList({"Удалить запись с Код: 20 ?", callers::cOtherOperationPending}));
  EXPECT_EQ(Count("EPMRTPGRP", "WHERE EPMRTPGRP_ID = 2"), 1);
  boxes.Clear();
  // The same delete passes once nothing is pending, so the earlier refusal was not due to the
  // group itself.
  w->actEPMRTpGrpDel->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{"Удалить запись с Код: 20 ?"});
  EXPECT_EQ(Count("EPMRTPGRP", "WHERE EPMRTPGRP_ID = 2"), 0);
  // Two groups at the start, one added, one deleted.
  EXPECT_EQ(q->RecordCount(), 2);
  w->resize(490, 303);
  SaveScreenshot(*w, "frmEPMRTpGrp");
}

TEST_F(RefEPMRTest, Indicators) {
  auto* w = Open<TfrmEPMRInd>(cIndRow);
  ASSERT_NE(w, nullptr);
  TDtMdEPMRInd* dm = w->DtMdEPMRInd;
  TDataSet* q = dm->IBqryEPMRInd;
  QStringList kinds;
  for (q->First(); !q->Eof(); q->Next())
    kinds << q->FieldByName("EPMRIND_NAME")->AsString() + "=" + q->FieldByName("C_EPMRINDTP_NAME")->AsString();
  // The rows come by name, not by id. The unknown type 7 gives an empty kind name rather than an
  // error.
  EXPECT_EQ(kinds, QStringList({"Жалобы=Текст", "Рост=Число", "Странный="}));
  EXPECT_EQ(dm->KindName(2), "Число + Текст");
  MsgRecorder boxes(true);

  // The export writes EPMRIND.XML whatever name is chosen.
  ChooseFileInNextDialog(File("Другое.xml"));
  w->actDataExport->trigger();
  // The result is looked for in the chosen directory under the fixed name, and the name picked in
  // the dialog must not appear there.
  const QString out = File("EPMRIND.XML");
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Файл %1 успешно сформирован!").arg(out)});
  EXPECT_FALSE(QFile::exists(File("Другое.xml")));
  {
    TXMLDocument doc;
    doc.SetFileName(out);
    TXmlNode* root = doc.DocumentElement();
    ASSERT_EQ(XmlNodeName(root), "EPMRIndLst");
    EXPECT_EQ(XmlNodeName(XmlFirstChild(root)), "ID_MIN");
    EXPECT_EQ(XmlNodeText(XmlFirstChild(root)), "0");
    QStringList units;
    // Starts after ID_MIN, so the remaining children are the indicators.
    for (TXmlNode* c = XmlNextSibling(XmlFirstChild(root)); c; c = XmlNextSibling(c)) {
      // The dash stands for an indicator without a SIZE_NAME_SH element. The units come out as
      // "-", "см", "-", which is again the order by name.
      QString u = "-";
      for (TXmlNode* f = XmlFirstChild(c); f; f = XmlNextSibling(f))
        if (XmlNodeName(f) == "SIZE_NAME_SH") u = XmlNodeText(f);
      units << u;
    }
    EXPECT_EQ(units, QStringList({"-", "см", "-"}));
  }

  // Three new indicators, one only differing in case from an existing one.
  const QString in = File("Новые.XML");
  // The file also holds an unknown element, which must be skipped without stopping the import, and
  // РОСТ, which matches the seeded Рост apart from case.
  Write(in, QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EPMRIndLst><ID_MIN>0</ID_MIN>"
                    "<EPMRIndObj><EPMRIND_NAME>Вес</EPMRIND_NAME><EPMRINDTP_ID>0</EPMRINDTP_ID></EPMRIndObj>"
                    "<EPMRIndObj><EPMRIND_NAME>Пульс</EPMRIND_NAME><EPMRINDTP_ID>0</EPMRINDTP_ID></EPMRIndObj>"
                    "<Other/><EPMRIndObj><EPMRIND_NAME>Осмотр</EPMRIND_NAME><EPMRINDTP_ID>2</EPMRINDTP_ID></EPMRIndObj>"
                    "<EPMRIndObj><EPMRIND_NAME>РОСТ</EPMRIND_NAME><EPMRINDTP_ID>0</EPMRINDTP_ID></EPMRIndObj>"
                    "</EPMRIndLst>").toUtf8());
  boxes.Clear();
  ChooseFileInNextDialog(in);
  w->actDataImport->trigger();
  EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Файл %1 успешно загружен!").arg(in)});
  // Ids above 3 leave out the seeded rows. The three new ones get 11 to 13 from the generator, and
  // РОСТ adds no row.
  EXPECT_EQ(Text("SELECT LIST(EPMRIND_ID || ':' || EPMRIND_NAME, ',') FROM (SELECT * FROM EPMRIND WHERE EPMRIND_ID > 3 "
                 "ORDER BY EPMRIND_ID)"),
            "11:Вес,12:Пульс,13:Осмотр");
  // The refusals name the file or its root and write nothing.
  const struct {
    QString File;
    QByteArray Body;
    QString Box;
  } bad[] = {
      {File("Нет.XML"), {}, QStringLiteral("Файл %1 не существует!").arg(File("Нет.XML"))},
      {File("Пусто.XML"), "<EPMRIndLst/>", "Не найден корневой сегмент <EPMRIndLst>."},
      {File("Буквы.XML"),
       QString("<EPMRIndLst><EPMRIndObj><EPMRIND_NAME>Новый</EPMRIND_NAME><EPMRINDTP_ID>х</EPMRINDTP_ID></EPMRIndObj>"
               "</EPMRIndLst>").toUtf8(),
       QStringLiteral("Файл %1: EPMRIndId = -1; 'х' не является целым числом").arg(File("Буквы.XML"))},
      {File("Сломан.XML"), "<EPMRIndLst><EPMRIndObj>", ""},
  };
  for (const auto& b : bad) {
    // The entry without a body is never written, which gives the case of a missing file.
    if (!b.Body.isEmpty()) Write(b.File, b.Body);
    boxes.Clear();
    ChooseFileInNextDialog(b.File);
    w->actDataImport->trigger();
    ASSERT_EQ(boxes.Texts().size(), 1) << b.File.toStdString();
    if (b.Box.isEmpty()) {
      EXPECT_TRUE(boxes.Texts()[0].contains(b.File)) << boxes.Texts()[0].toStdString();
    } else {
      EXPECT_EQ(boxes.Texts()[0], b.Box);
    }
    // Three seeded and three imported indicators; a refused file must not change this count.
    EXPECT_EQ(Count("EPMRIND"), 6);
  }

  // An added indicator becomes current; a delete asks by id.
  w->actRefreshDSExecute();
  OnModal<TfrmEPMRIndEdt>([](TfrmEPMRIndEdt* d) {
    d->edName->setText("Аппетит");
    d->cmbBxTp->setCurrentIndex(1);
    d->OkClick();
    // If the dialog refused the values it is closed here, so the test fails on the check below
    // instead of hanging.
    if (d->isVisible()) d->reject();
  });
  boxes.Clear();
  w->actEPMRIndIns->trigger();
  EXPECT_EQ(q->FieldByName("EPMRIND_NAME")->AsString(), "Аппетит") << boxes.Texts().join('|').toStdString();
  // Kept because the question and the later counts need the id after the row has gone.
  const int id = q->FieldByName("EPMRIND_ID")->AsInteger();
  boxes.Clear();
  EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] { w->actEPMRIndDel->trigger(); }));
  // Box 0 is the delete question and box 1 the refusal because of the pending write. The row must
  // then still be there.
  EXPECT_EQ(boxes.Texts().value(1), callers::cOtherOperationPending);
  EXPECT_EQ(Count("EPMRIND", QStringLiteral("WHERE EPMRIND_ID = %1").arg(id)), 1);
  boxes.Clear();
  w->actEPMRIndDel->trigger();
  EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("Удалить запись с Id: %1 ?").arg(id));
  EXPECT_EQ(Count("EPMRIND", QStringLiteral("WHERE EPMRIND_ID = %1").arg(id)), 0);
  w->resize(760, 480);
  SaveScreenshot(*w, "frmEPMRInd");
}
}  // namespace
