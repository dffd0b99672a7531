// The interface object in process: the code list, the generic, page-selecting
// and template-only shows, the common builder run and the special steps of
// the operations before their runners.
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "RepBase.h"
#include "RepReport.h"

#include <QApplication>
#include <QEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The tests rely on the two rows this returns, "Поликлиника 5" and "Больница 6". OpenSel is
// expected to leave the same text in SqlText, so the string is compared as it stands.
const QString cLpuSql = QStringLiteral("SELECT LPU_ID, LPU_NAME FROM LPU ORDER BY LPU_ID");
// A list without the column-header variable.
const QString cPlainXml = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\"><ReportTitle name=\"t\" height=\"8\">"
    "<Text name=\"x\" width=\"100\" height=\"8\">[RepTitle]</Text></ReportTitle><MasterData name=\"MasterData\" "
    "dataSet=\"frxDBDSSel\" height=\"5\"><Text name=\"m\" width=\"100\" height=\"5\">[frxDBDSSel.\"LPU_NAME\"]"
    "</Text></MasterData></Page></Report>");

// QStringList::contains compares whole strings, so the text must be an entire printed item and not
// a part of one. It is enough that one page has it.
bool Contains(const std::vector<QStringList>& pages, const QString& text) {
  for (const QStringList& p : pages)
    if (p.contains(text)) return true;
  return false;
}

// Calls back with every widget shown while it lives.
class TShowSpy : public QObject {
public:
  // FShown is initialised before the filter is installed, and the destructor removes the filter
  // before FShown is destroyed, so no event can reach an unset or dead callback. A filter on qApp
  // sees the events of other objects without being attached to each of them.
  explicit TShowSpy(std::function<void(QObject*)> shown) : FShown(std::move(shown)) { qApp->installEventFilter(this); }
  ~TShowSpy() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    // Show events also reach child widgets and other objects, so the callback has to pick out by
    // type what it wants. Returning false below lets the event go on to its receiver; true would
    // swallow it and disturb the widget being watched.
    if (e->type() == QEvent::Show) FShown(o);
    return false;
  }

private:
  std::function<void(QObject*)> FShown;
};

class BrindleOps : public BrindleTest {
protected:
  // A runner that only counts its calls and keeps the arguments it was handed.
  TBrindleRepSlotRun Spy() {
    // The runner returns true, so when a RunReport call gives false with this spy in its slot, the
    // refusal came from a step before the runner. It writes into the fixture through this and must
    // not outlive the test.
    return [this](TBrindleIntfObj& obj) {
      ++Runs;
      Args = obj.SlotArgs();
      return true;
    };
  }
  // All the spies of a test share this counter, and it grows until a test resets it.
  int Runs = 0;
  // Holds the arguments of the latest run alone; each call overwrites them.
  TBrindleSlotArgs Args;
};
}  // namespace

// The codes are held without a dot, as in "L100" and "Q828". The size and both ends are pinned, so
// adding, dropping or reordering entries shows up here.
TEST_F(BrindleOps, TheSkinAndVenerealCodes) {
  const QStringList& codes = Make().KvdDgnsLst();
  EXPECT_EQ(codes.size(), 91);
  EXPECT_TRUE(codes.contains("L80"));
  EXPECT_TRUE(codes.contains("L88"));
  // A code padded with blanks would not match in an exact lookup such as contains.
  for (const QString& c : codes) EXPECT_EQ(c, c.trimmed());
  EXPECT_EQ(codes.first(), "L100");
  EXPECT_EQ(codes.last(), "Q828");
}

// A variable added from the parameter block arrives as a bool, while one the template already has
// arrives as its own text. In the third case the template says 1 and the block says false: the
// value seen is "1" and the header is printed.
TEST_F(BrindleOps, TheGenericShowKeepsATemplatesOwnColumnHeaderVariable) {
  struct TCase {
    const char* Name;
    QVariant Own;          // the template's own "ShowColumnHeader"
    bool PrmValue;         // TReportPrm.IsShowColumnHeader
    QVariant Seen;         // the variable's value when shown
    bool HeaderPrinted;
  };
  const TCase cases[] = {
      {"added from the block, off", QVariant(), false, false, false},
      {"added from the block, on", QVariant(), true, true, true},
      {"the template's own kept", 1, false, "1", true},
      {"the template's own off kept", 0, true, "0", false},
  };
  TBrindleIntfObj& obj = Make();
  // The index in the table is the number in the method name: RunReport090 runs whatever stands at
  // 90. Replacing the entry gives the test its own statement while the path around it stays the
  // same.
  obj.SlotTable()[90] = SqlSlot(cLpuSql);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture gathers shown reports across runs, so without this the size check below would
    // fail from the second case on.
    Shown.clear();
    Prm.RepFileName.Set(ListTemplate("List.fr3", "LPU_NAME", c.Own));
    Prm.IsShowColumnHeader = c.PrmValue;
    // This flag decides whether the built report is shown at all; the next test leaves it alone
    // and gets nothing shown.
    Prm.IsShowPrmDlg = true;
    EXPECT_TRUE(obj.RunReport090());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].ShowColumnHeader, c.Seen);
    EXPECT_EQ(Contains(Shown[0].Texts, "Колонка"), c.HeaderPrinted);
    EXPECT_TRUE(Contains(Shown[0].Texts, "Поликлиника 5"));
    EXPECT_TRUE(Contains(Shown[0].Texts, "Больница 6"));
    EXPECT_TRUE(Contains(Shown[0].Texts, "Список ЛПУ"));
    // Links and variables go, the dataset is closed.
    EXPECT_TRUE(obj.DtMdBrindle()->frxReport->VariableNames().isEmpty());
    EXPECT_TRUE(obj.DtMdBrindle()->frxReport->DataSets().empty());
    EXPECT_FALSE(obj.DtMdBrindle()->clDSSel->Active());
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

// The return value tells whether the report was built, not whether it was seen. The template is
// loaded, the statement run and DataSet set, yet the report is never prepared and its variables
// are removed all the same.
TEST_F(BrindleOps, WithoutTheShowFlagTheReportIsBuiltButNotShown) {
  TBrindleIntfObj& obj = Make();
  obj.SlotTable()[90] = SqlSlot(cLpuSql);
  Prm.RepFileName.Set(ListTemplate("List.fr3", "LPU_NAME"));
  EXPECT_TRUE(obj.RunReport090());
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Rec.Preparations, 0);
  EXPECT_EQ(Rec.TemplatePath, Prm.RepFileName.Get());
  EXPECT_EQ(obj.DtMdBrindle()->SqlText, cLpuSql);
  EXPECT_EQ(obj.DataSet, obj.DtMdBrindle()->clDSSel);
  EXPECT_TRUE(obj.DtMdBrindle()->frxReport->VariableNames().isEmpty());
}

// The two failures are treated differently. A template file that is not there still gives true and
// one shown report without any error; a statement that cannot run gives false, one error and no
// report.
TEST_F(BrindleOps, AMissingTemplateGivesAnEmptyReportAndAFailingStatementNone) {
  TBrindleIntfObj& obj = Make();
  obj.SlotTable()[90] = SqlSlot(cLpuSql);
  obj.SlotTable()[91] = SqlSlot("SELECT NO_SUCH_COLUMN FROM LPU");
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(Dir.filePath("Missing.fr3"));
  EXPECT_TRUE(obj.RunReport090());
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Errors.Messages.isEmpty());
  Shown.clear();
  EXPECT_FALSE(obj.RunReport091());
  EXPECT_TRUE(Shown.empty());
  // The successful run before used the same object, so a pointer left over from it would be
  // noticed here.
  EXPECT_EQ(obj.DataSet, nullptr);
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("NO_SUCH_COLUMN")) << Errors.Messages[0].toStdString();
  // The failing statement must not leave the working query open for the next report.
  EXPECT_FALSE(obj.DtMdBrindle()->IBqryTmp->Active());
}

TEST_F(BrindleOps, ThePageSelectingShow) {
  const QString path = Template(
      "Card.fr3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report>"
                  "<Page name=\"Page1\"><ReportTitle name=\"t1\" height=\"8\"><Text name=\"x1\" width=\"50\" "
                  "height=\"8\">Лицевая</Text></ReportTitle></Page>"
                  "<Page name=\"Page2\"><ReportTitle name=\"t2\" height=\"8\"><Text name=\"x2\" width=\"50\" "
                  "height=\"8\">Оборот</Text></ReportTitle></Page></Report>");
  TBrindleIntfObj& obj = Make();
  obj.SlotTable()[56] = SqlSlot(cLpuSql, TBrindleShow::Pages);
  Prm.RepFileName.Set(path);
  Prm.IsShowPrmDlg = true;
  // PageNmb picks the page by number: 1 leaves Page1 and 2 leaves Page2. A number past the last
  // page, 3 here, is no error: the report is still shown and returns true, but with no pages.
  const std::pair<int, QStringList> cases[] = {{1, {"Page1"}}, {2, {"Page2"}}, {3, {}}};
  for (const auto& [page, shown] : cases) {
    SCOPED_TRACE(page);
    Shown.clear();
    Prm.PageNmb = std::int16_t(page);
    EXPECT_TRUE(obj.RunReport056());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Pages, shown);
    // An invalid QVariant means the variable was absent, so this show, unlike the generic one,
    // adds no column-header variable.
    EXPECT_FALSE(Shown[0].ShowColumnHeader.isValid());
  }
}

TEST_F(BrindleOps, TheTemplateOnlyShowShowsWhateverTheFlag) {
  const QString path = Template("Blank.fr3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\">"
                                             "<ReportTitle name=\"t\" height=\"8\"><Text name=\"x\" width=\"50\" "
                                             "height=\"8\">Бланк</Text></ReportTitle></Page></Report>");
  TBrindleIntfObj& obj = Make();
  Prm.RepFileName.Set(path);
  // No slot is replaced and IsShowPrmDlg is not set, yet the report is shown. The empty list of
  // links below confirms that no dataset was tied to it.
  obj.RunReport067();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Contains(Shown[0].Texts, "Бланк"));
  EXPECT_TRUE(Rec.Links.empty());
}

// The settings are checked in a fixed order and the first one absent stops the report. With
// neither set, only the group message appears; with the group set, the characteristics message
// follows; with both, the runner is reached.
TEST_F(BrindleOps, TheFormTwelveReportChecksTwoSettingsFirst) {
  const QString noGroup = QStringLiteral(
      "Не указано значение Код группы услуг Амбулаторно-поликлинической помощи (см. Сервис->Константы...)");
  const QString noChars = QStringLiteral("Не указано значение Список Код Характ Заболев (+) (см. Сервис->Константы...)");
  MsgRecorder boxes;
  Make().SlotTable()[49] = Spy();
  EXPECT_FALSE(Obj->RunReport049());
  // The row is stored under LPU_ID -1 and is enough for the check to pass, although the reports
  // run for LPU 5.
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')"});
  Make().SlotTable()[49] = Spy();
  EXPECT_FALSE(Obj->RunReport049());
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1')"});
  Make().SlotTable()[49] = Spy();
  EXPECT_TRUE(Obj->RunReport049());
  // Exactly two messages over three runs: the first refusal did not go on to report the second
  // setting too.
  EXPECT_EQ(boxes.Texts(), (QStringList{noGroup, noChars}));
  for (const MsgRecorder::Box& b : boxes.Boxes()) {
    EXPECT_EQ(b.Kind, TMsgKind::Error);
    EXPECT_EQ(b.Title, AppTitle());
  }
  EXPECT_EQ(Runs, 1);
}

TEST_F(BrindleOps, RefusalsAndTheValuesHandedToTheRunners) {
  MsgRecorder boxes;
  TBrindleIntfObj& obj = Make();
  for (int slot : {11, 18, 73, 75, 107, 131}) obj.SlotTable()[slot] = Spy();

  // 107: the period must lie in one year.
  Prm.DtBeg = DateToPrm(QDate(2023, 12, 31));
  // The dates are one day apart, but the years 2023 and 2024 differ, so the length of the period
  // does not matter. Moving the start to 1 January 2024 makes a one-day period, which is accepted.
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 1));
  EXPECT_FALSE(obj.RunReport107());
  EXPECT_EQ(boxes.Texts(), QStringList{"Значение года у начальной и конечной дат должно быть одинаково"});
  EXPECT_EQ(Runs, 0);
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  EXPECT_TRUE(obj.RunReport107());
  EXPECT_EQ(Runs, 1);

  // 18: the answer to the balance question goes to the class.
  boxes.Clear();
  // The queued answers are used up in order, one for each run. Answering no does not cancel the
  // report: both runs return true and the answer changes CalcSaldo alone.
  boxes.QueueAnswers({true, false});
  EXPECT_TRUE(obj.RunReport018());
  EXPECT_TRUE(Args.CalcSaldo);
  EXPECT_TRUE(obj.RunReport018());
  EXPECT_FALSE(Args.CalcSaldo);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::YesNoDefNo);
  EXPECT_EQ(boxes.Boxes()[0].Text, "Выполнить расчет сальдо договоров?");

  // 73 without a case: False, no message, no run; 75 hands -1, or the key.
  boxes.Clear();
  // The runs of 107 and 18 were counted too, so the counter is reset before checking that 73 does
  // not reach its runner.
  Runs = 0;
  Prm.PrsSlId.Set(QVariant());
  EXPECT_FALSE(obj.RunReport073());
  EXPECT_EQ(Runs, 0);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(Errors.Messages.isEmpty());
  EXPECT_TRUE(obj.RunReport075());
  EXPECT_EQ(Args.PrsSlId, -1);
  Prm.PrsSlId.Set(12);
  EXPECT_TRUE(obj.RunReport073());
  EXPECT_EQ(Args.PrsSlId, 12);

  // 11: the values as name=value lines, in order.
  Prm.RepFileName.Set("/r/ContractUslCrDoctPay.fr3");
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("1, 2");
  // An unchecked filter still hands over its value: the lines carry the flag 0 next to the id 2,
  // and later 0 next to the user id 7. The receiver has to look at the flag before using the
  // value.
  Prm.IsPrmCntrctDurationChecked = false;
  Prm.CntrctDurationId = 2;
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set("-1");
  Prm.IsPrmUserChecked = false;
  Prm.UserIdSet.Set("7");
  Prm.IsShowColumnHeader = true;
  EXPECT_TRUE(obj.RunReport011());
  // The comparison covers order as well as content. Booleans are written as 1 or 0, dates as
  // dd.MM.yyyy, and id lists unchanged, including the blank in "1, 2".
  EXPECT_EQ(Args.PrmLines,
            (QStringList{"RepFileName=/r/ContractUslCrDoctPay.fr3", "LPUId=5", "DtBeg=01.03.2024", "DtEnd=31.03.2024",
                         "IsPrmDoctChecked=1", "DoctIdSet=1, 2", "IsPrmCntrctDurationChecked=0", "CntrctDurationId=2",
                         "IsPrmUslChecked=1", "UslIdSet=-1", "IsPrmUserChecked=0", "UserIdSet=7",
                         "IsShowColumnHeader=1"}));
}

TEST_F(BrindleOps, TheChronicListAsksForASpreadsheetFirst) {
  MsgRecorder boxes;
  TBrindleIntfObj& obj = Make();
  obj.SlotTable()[131] = Spy();
  Prm.PrsLstChronKnd = -1;
  // An empty answer does not refuse the report. It runs with an empty file name and no success
  // message follows.
  boxes.QueueInput(QString());
  EXPECT_TRUE(obj.RunReport131());
  ASSERT_EQ(boxes.Inputs().size(), 1u);
  EXPECT_EQ(boxes.Inputs()[0].Caption, "Подготовка отчета");
  EXPECT_EQ(boxes.Inputs()[0].Prompt,
            "Если необходимо вывести отчет в файл MS Excel, то введите имя файла и нажмите OK");
  EXPECT_TRUE(boxes.Inputs()[0].Start.isEmpty());
  EXPECT_TRUE(Args.XlsFileName.isEmpty());
  EXPECT_TRUE(boxes.Boxes().empty());

  const QString file = Dir.filePath("Chron.xlsx");
  // The kind selects the proposed name: 0 gives PrsLstChron.xlsx and 3 gives
  // PrsLstChronChild.xlsx. The proposal is matched by its ending because its folder is not fixed
  // here, and the name typed by the user replaces it in XlsFileName.
  for (const auto& [kind, name] : {std::pair{0, "PrsLstChron.xlsx"}, {3, "PrsLstChronChild.xlsx"}}) {
    Prm.PrsLstChronKnd = std::int16_t(kind);
    boxes.QueueInput(file);
    EXPECT_TRUE(obj.RunReport131());
    EXPECT_TRUE(Args.XlsFileNameProposed.endsWith(QLatin1String("/") + name)) << Args.XlsFileNameProposed.toStdString();
    EXPECT_EQ(Args.XlsFileName, file);
  }
  // One message for each of the two runs with a name. The spy writes no file, so the message
  // follows from the runner's true result and not from finding the file on disk.
  EXPECT_EQ(boxes.Texts(), QStringList(2, "Файл " + file + " успешно сформирован"));
}

TEST_F(BrindleOps, TheExaminationDirectionShow) {
  MsgRecorder boxes;
  TBrindleIntfObj& obj = Make();
  int built = 0;
  // Makes a slot for a given statement. The text is captured by value because the parameter is
  // gone once slot28 returns; the counter is captured by reference and outlives the slots' runs.
  const auto slot28 = [&built](const QString& sql) {
    return [sql, &built](TBrindleIntfObj& o) {
      TDtMdBrindle& dm = *o.DtMdBrindle();
      // DataSet is set before the show is called, so that ShowMdExmDir can find out whether there
      // are rows.
      o.DataSet = dm.RunBuilder(2, [&](TfrmIndic& indic) { dm.OpenSel(sql, indic); });
      return o.ShowMdExmDir([&built](TfrxReportPage*) { ++built; });
    };
  };
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(Template("Dir.fr3", cPlainXml));
  // No rows: the message, True, nothing shown.
  obj.SlotTable()[28] = slot28("SELECT LPU_NAME FROM LPU WHERE LPU_ID = 0");
  EXPECT_TRUE(obj.RunReport028());
  EXPECT_EQ(boxes.Texts(), QStringList{"Для отчета 'Направление на исследование' нет данных!"});
  EXPECT_TRUE(Shown.empty());
  // Rows: built by the manual-build handler and shown; the handler is cleared after.
  obj.SlotTable()[28] = slot28(cLpuSql);
  EXPECT_TRUE(obj.RunReport028());
  EXPECT_EQ(Shown.size(), 1u) << Errors.Messages.join('\n').toStdString();
  EXPECT_GT(built, 0);
  EXPECT_FALSE(obj.DtMdBrindle()->frxReport->OnManualBuild);
  EXPECT_FALSE(obj.DtMdBrindle()->clDSSel->Active());
  // A damaged template: the error reaches the host's handler, False.
  Prm.RepFileName.Set(Template("Broken.fr3", "<Report><Page name=\"Page\">"));
  // The tags are left unclosed, so the file exists but cannot be parsed. This is an error with a
  // false result, in contrast to a file that is absent, which gives an empty report.
  EXPECT_FALSE(obj.RunReport028());
  EXPECT_EQ(Errors.Messages.size(), 1);
  // The handler has to go on the failing path as well, since the same report object serves the
  // following reports.
  EXPECT_FALSE(obj.DtMdBrindle()->frxReport->OnManualBuild);
}

TEST_F(BrindleOps, ThePreparedListShowAndTheFilledAndTwoPassShows) {
  TBrindleIntfObj& obj = Make();
  Prm.IsShowPrmDlg = true;
  Prm.RepFileName.Set(Template("Plain.fr3", cPlainXml));
  bool prepared = false;
  // The flag is captured by reference, so one slot serves both runs: the first refuses with its
  // message, the second fills the dataset.
  obj.SlotTable()[130] = [&prepared](TBrindleIntfObj& o) {
    return o.ShowPreparedSel([&](QString& errMsg, QString& title, QString& descr) {
      if (!prepared) {
        errMsg = QStringLiteral("Не удалось подготовить список");
        return false;
      }
      TDtMdBrindle& dm = *o.DtMdBrindle();
      // This path does not go through RunBuilder, which would supply a progress form, so the
      // callback makes its own for OpenSel.
      TfrmIndic indic;
      indic.SetMaxValue(1);
      dm.OpenSel(cLpuSql, indic);
      title = QStringLiteral("Список по месту работы");
      descr = QStringLiteral("Все");
      return true;
    });
  };
  EXPECT_FALSE(obj.RunReport130());
  EXPECT_EQ(Errors.Messages, QStringList{"Не удалось подготовить список"});
  EXPECT_TRUE(Shown.empty());
  prepared = true;
  EXPECT_TRUE(obj.RunReport130());
  ASSERT_EQ(Shown.size(), 1u) << Errors.Messages.join('\n').toStdString();
  // The title set by the callback reaches the page through the [RepTitle] text of the template.
  EXPECT_TRUE(Contains(Shown[0].Texts, "Список по месту работы"));
  EXPECT_TRUE(Contains(Shown[0].Texts, "Поликлиника 5"));
  EXPECT_FALSE(obj.DtMdBrindle()->clDSSel->Active());

  // 20: the builder's Boolean and the show's; the dataset stays open. 27: shown, the dataset open too.
  obj.SlotTable()[20] = [](TBrindleIntfObj& o) {
    TDtMdBrindle& dm = *o.DtMdBrindle();
    // RunBuilder returns the dataset, or null on failure; ShowFilled takes that as a Boolean.
    return o.ShowFilled(dm.RunBuilder(2, [&](TfrmIndic& indic) { dm.OpenSel(cLpuSql, indic); }) != nullptr);
  };
  obj.SlotTable()[27] = SqlSlot(cLpuSql, TBrindleShow::TwoPass);
  // The order matters: slot 20 leaves clDSSel open, so slot 27 also proves that a builder can
  // start over an open dataset. The links to the report are removed in both cases even though the
  // data stays open.
  for (int slot : {20, 27}) {
    SCOPED_TRACE(slot);
    Shown.clear();
    EXPECT_TRUE(obj.RunSlot(slot));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Contains(Shown[0].Texts, "Больница 6"));
    EXPECT_EQ(Shown[0].ShowColumnHeader.isValid(), slot == 20);  // the filled show serves the header choice
    EXPECT_TRUE(obj.DtMdBrindle()->clDSSel->Active());
    EXPECT_TRUE(obj.DtMdBrindle()->frxReport->DataSets().empty());
  }
}

// A malformed id list refuses the report with its message before any statement.
TEST_F(BrindleOps, AMalformedIdListRunsNoStatement) {
  TBrindleIntfObj& obj = Make();
  obj.SlotTable()[93] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& o) {
    TDtMdBrindle& dm = *o.DtMdBrindle();
    return dm.RunBuilder(2, [&](TfrmIndic& indic) {
      // RepIdListCond is evaluated as an argument, before OpenSel is entered. Its refusal
      // therefore leaves SqlText empty, and RunBuilder turns it into a false result and one
      // message.
      dm.OpenSel(cLpuSql + RepIdListCond(" AND (LPU_ID IN (%1))", true, "1;DELETE FROM LPU"), indic);
    });
  });
  Prm.RepFileName.Set(Template("Plain.fr3", cPlainXml));
  EXPECT_FALSE(obj.RunReport093());
  EXPECT_EQ(Errors.Messages, QStringList{"Неверный идентификатор в списке: \"1;DELETE FROM LPU\""});
  EXPECT_TRUE(obj.DtMdBrindle()->SqlText.isEmpty());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM LPU").toInt(), 2);
}

// The status text each builder's progress form shows with: the builders of
// the dispensary, district, insurer and hospital-course lists keep the
// form's own "Обработка...", the others say "Подготовка отчета...".
TEST_F(BrindleOps, TheBuildersProgressText) {
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.Dt = DateToPrm(QDate(2024, 3, 15));
  const QDate b(2024, 3, 1), e(2024, 3, 31);
  const QString keep = QStringLiteral("Обработка..."), prepare = QStringLiteral("Подготовка отчета...");
  const std::pair<const char*, std::function<void()>> builders[] = {
      {"OpenPrsCntDspMoveDS", [&] { dm.OpenPrsCntDspMoveDS("-1", -1, b, e, "-1", true); }},
      {"OpenPrsCntDspMoveAsF12DS", [&] { dm.OpenPrsCntDspMoveAsF12DS("-1", -1, b, e, "-1", true); }},
      {"OpenPrsLstDspExistsDS", [&] { dm.OpenPrsLstDspExistsDS(Prm, nullptr); }},
      {"OpenPrsLstDspMoveDS", [&] { dm.OpenPrsLstDspMoveDS(Prm, nullptr, 1); }},
      {"OpenPrsLstDspOpenReqDS", [&] { dm.OpenPrsLstDspOpenReqDS(Prm, nullptr); }},
      {"OpenPrsLstNoVis2YearDS", [&] { dm.OpenPrsLstNoVis2YearDS(Prm); }},
      {"OpenPrsCntUchDS", [&] { dm.OpenPrsCntUchDS(e); }},
      {"OpenPrsLstInsCmpDS", [&] { dm.OpenPrsLstInsCmpDS(false, "-1", e); }},
      {"OpenPrsCsPodrCntDS", [&] { dm.OpenPrsCsPodrCntDS(-1, b, e); }},
      {"OpenPrsCsLstDS", [&] { dm.OpenPrsCsLstDS(b, e, false); }},
      {"OpenPrsCsLstExistsDS", [&] { dm.OpenPrsCsLstExistsDS(e); }},
      {"OpenPrsCsPrsCntPodrDS", [&] { dm.OpenPrsCsPrsCntPodrDS(-1, b, e); }},
  };
  // Declared before the spy, so it is destroyed after the spy and stays valid for the callback.
  QStringList shown;
  TShowSpy spy([&](QObject* o) {
    // The cast drops all other shown objects. The text is read at the moment of showing, so later
    // changes to it are not recorded.
    if (auto* f = qobject_cast<TfrmIndic*>(o)) shown << f->StatusText;
  });
  for (const auto& [name, run] : builders) {
    shown.clear();
    run();
    // Comparing with a list of one also requires each builder to show its form exactly once; a
    // second showing would add an entry and fail.
    EXPECT_EQ(shown, QStringList{QLatin1String(name) == u"OpenPrsCsPrsCntPodrDS" ? prepare : keep}) << name;
  }
}
