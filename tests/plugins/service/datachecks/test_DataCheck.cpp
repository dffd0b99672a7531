// The data check of the service library: the catalogue and its INI
// selection, the run with test checks in its dispatch table, the run and
// dialog slots of the interface object and the selection dialog offscreen.
#include "AppProc.h"
#include "CheckErr.h"
#include "CheckListBox.h"
#include "DMDataCheckIB.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IniFile.h"
#include "Indic.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PelloraIntfObj.h"
#include "PrmDataCheck.h"
#include "RepPrmPodr.h"
#include "Screenshot.h"
#include "ServiceTest.h"
#include "SubstTest.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Reads the INI file as plain text instead of through TIniFile, so the tests see the lines really
// stored. Gives the trimmed "key=value" lines of one section in file order, or an empty list when
// the file cannot be opened.
QStringList DataCheckKeys(const QString& file, const QString& section) {
  QStringList keys;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return keys;
  bool in = false;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    // A header line switches the flag on or off, so keys of the sections after the wanted one are
    // left out. The match is exact and case-sensitive.
    if (t.startsWith(QLatin1Char('['))) in = t == QStringLiteral("[%1]").arg(section);
    else if (in && t.contains(QLatin1Char('='))) keys << t;
  }
  return keys;
}

// Pins the numbering of the catalogue: group and check numbers form the INI keys and appear in the
// messages of a run, so a renumbered check would lose its stored selection.
TEST(CheckErrLst, CatalogueHoldsTheFifteenGroupsAndTheirChecks) {
  TCheckErrLst cat;
  const QStringList groups = {"Основной диагноз",
                              "Страховой полис",
                              "Результат обращения / исход заболевания",
                              "Посещение в выходной день",
                              "Экстренное извещение",
                              "Различные группы услуг за одну дату",
                              "Курс лечения",
                              "Законченный случай лечения",
                              "Услуга и вид оплаты",
                              "Посещение врача",
                              "Корректность данных для отчетов",
                              "Проверка паспортных данных пациента",
                              "Корректность ввода признака 'Особый случай'",
                              "Диспансерный учет",
                              "Справочники"};
  // Checks per group in catalogue order; they add up to the 112 of DetCount below.
  const int counts[15] = {8, 13, 3, 2, 1, 3, 10, 28, 5, 14, 2, 14, 3, 3, 3};
  ASSERT_EQ(cat.Count(), 15);
  int errors = 0, warnings = 0, corrected = 0;
  QStringList pairs;
  for (int i = 0; i < 15; ++i) {
    const TCheckErrGrp* g = cat.Grp(i);
    EXPECT_EQ(g->Nmb, i + 1);
    EXPECT_EQ(cat.GrpLst.Strings(i), groups[i]);
    EXPECT_EQ(g->Count(), counts[i]) << i + 1;
    for (int j = 0; j < g->Count(); ++j) {
      const QString t = g->DetLst.Strings(j);
      EXPECT_FALSE(g->Det(j)->Checked);
      // Numbers within a group must rise but may skip. Past a gap the index and the number drift
      // apart: the 13 checks of group 2 end with number 14.
      if (j > 0) {
        EXPECT_GT(g->Det(j)->Nmb, g->Det(j - 1)->Nmb);
      }
      errors += t.startsWith("*О* ");
      warnings += t.startsWith("*П* ");
      corrected += t.startsWith("*О (К)* ");
      pairs << QStringLiteral("%1.%2").arg(g->Nmb).arg(g->Det(j)->Nmb);
    }
  }
  EXPECT_EQ(cat.DetCount(), 112);
  EXPECT_EQ(errors, 74);
  EXPECT_EQ(warnings, 37);
  EXPECT_EQ(corrected, 1);
  for (const char* gap : {"2.8", "7.4", "13.3"}) EXPECT_FALSE(pairs.contains(gap)) << gap;
  // Indexes here count from zero: Grp(11) is group 12 and Grp(14) is group 15.
  EXPECT_EQ(cat.Grp(11)->DetLst.Strings(8), "*О (К)* Однозначность определения социального статуса");
  EXPECT_EQ(cat.Grp(14)->DetLst.Strings(2), "*О* Пересечение возрастов УЕТ в справочнике 'Номенклатура медицинских услуг (V001)'");
  EXPECT_EQ(cat.Grp(9)->DetLst.Strings(5), "*О* Неактивное значение поля \"Профиль\"");
  // IniKey takes the printed numbers, not indexes, and pads both to two digits.
  EXPECT_EQ(TCheckErrLst::IniKey(15, 3), "CheckErrNmb_15_03");
  EXPECT_EQ(TCheckErrLst::IniKey(8, 28), "CheckErrNmb_08_28");
}

TEST(CheckErrLst, SelectionRoundTripsThroughItsIniSection) {
  QTemporaryDir dir;
  const QString file = dir.filePath("PRIVDTCH.INI");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three keys stand for an integer other than 1, a text and a plain 1; the remaining checks
    // have no key. The section Other is there to show that saving leaves it alone.
    f.write("[Other]\nKeep=yes\n[DataCheck]\nCheckErrNmb_01_01=2\nCheckErrNmb_02_14=abc\nCheckErrNmb_15_03=1\n");
  }
  TCheckErrLst cat;
  // With everything checked beforehand, the count of 2 proves that loading also clears the checks
  // whose key is absent or unusable.
  cat.SetAllChecked(true);
  cat.LoadCheckedFromIni("DataCheck", file);
  EXPECT_EQ(cat.CheckedCount(), 2);
  EXPECT_TRUE(cat.Grp(0)->Det(0)->Checked);    // "2" selects
  // Index 12 is check 2.14, because the missing 2.8 shifts the later indexes by one.
  EXPECT_FALSE(cat.Grp(1)->Det(12)->Checked);  // no integer: not
  EXPECT_TRUE(cat.Grp(14)->Det(2)->Checked);
  cat.SaveCheckedToIni("DataCheck", file);
  const QStringList keys = DataCheckKeys(file, "DataCheck");
  // Saving writes a key for each check, with 0 for the unchecked ones. The value 2 read above
  // comes back as 1.
  EXPECT_EQ(keys.size(), 112);
  EXPECT_TRUE(keys.contains("CheckErrNmb_01_01=1"));
  EXPECT_TRUE(keys.contains("CheckErrNmb_08_28=0"));
  EXPECT_TRUE(keys.contains("CheckErrNmb_15_03=1"));
  EXPECT_FALSE(keys.contains("CheckErrNmb_02_08=0"));
  EXPECT_EQ(TIniFile(file).ReadString("Other", "Keep", QString()), "yes");
  // A missing section or file selects nothing.
  for (const auto& [f, section] : {std::pair{file, QStringLiteral("Nothing")}, std::pair{dir.filePath("none.ini"), QStringLiteral("DataCheck")}}) {
    // Checked again on each pass, otherwise the zero could be left over from the load before.
    cat.SetAllChecked(true);
    cat.LoadCheckedFromIni(section, f);
    EXPECT_EQ(cat.CheckedCount(), 0);
  }
}

TEST(DtMdDataCheckIB, SpecialCaseCodesAllowTheirServices) {
  struct Case {
    const char* Usl;
    QStringList Codes;
    bool A2122, A1620;
  };
  const Case cases[] = {
      {"1.1.3.229", {"21"}, true, false},  {"1.1.3.229", {"22"}, false, false}, {"1.1.3.142", {"22"}, true, false},
      {"1.1.3.185", {"16"}, false, true},  {"1.1.3.159", {"18"}, false, true},  {"1.1.3.159", {"16"}, false, false},
      {"1.1.3.159", {}, false, false},     {"1.1.3.999", {"21", "16"}, false, false},
  };
  for (const Case& c : cases) {
    TStringList codes;
    for (const QString& s : c.Codes) codes.Add(s);
    EXPECT_EQ(TDtMdDataCheckIB::UslSpcOccurAllowed2122(c.Usl, codes), c.A2122) << c.Usl << " " << c.Codes.join(",").toStdString();
    EXPECT_EQ(TDtMdDataCheckIB::UslSpcOccurAllowed1620(c.Usl, codes), c.A1620) << c.Usl << " " << c.Codes.join(",").toStdString();
  }
}

// ---- the run, with test checks of every shape --------------------------------

class TTestDataCheck : public TDtMdDataCheckIB {
public:
  using TDtMdDataCheckIB::TDtMdDataCheckIB;
  QStringList Calls;
  // The progress text has to be taken while a check is running, as the indicator is gone after the
  // run. It is captured again whenever Calls is empty.
  QString FirstStatus;
  bool BoolResult = true;

  // Ends its line with the doctor condition, so that a test can read from the printed text which
  // filter reached the check. With "-1" the condition is empty.
  void DoctPeriod(const QString& doct, QStringList& lines, const QDate& beg, const QDate& end) {
    if (Calls.isEmpty()) FirstStatus = Indic ? Indic->StatusText : QString();
    Calls << QStringLiteral("doct %1 %2-%3").arg(doct, beg.toString("dd.MM"), end.toString("dd.MM"));
    bool header = false;
    // Asked for twice on purpose: the shared flag must let the header through once, and the
    // expected lines hold it a single time.
    AddHeaderOnce(lines, header, "*** Ошибка 1.1 *** (Тест)");
    AddHeaderOnce(lines, header, "*** Ошибка 1.1 *** (Тест)");
    lines << NameLine(1, 100) + DoctCond("Dct");
  }
  void Period(QStringList&, const QDate&, const QDate&) { Calls << "period"; }
  // The exception text ends up in LastErrMsg behind the number of the check, as "Проверка: 2.3
  // (Сбой проверки)".
  void Raise(QStringList&, const QDate&, const QDate&) {
    Calls << "raise";
    throw Exception("Сбой проверки");
  }
  void Corr(bool corr, QStringList&) { Calls << QStringLiteral("corr %1").arg(corr); }
  // Leaves its text in LastErrMsg before returning; on false the run wraps that text with the
  // number of the check.
  bool Bool(QStringList&, const QDate&, const QDate&) {
    Calls << "bool";
    LastErrMsg = "Ложь проверки";
    return BoolResult;
  }
  void NoPeriod(QStringList&) { Calls << "none"; }
};

class DataCheckRun : public ServiceTest {
protected:
  // Drives ExecChecks directly, without the interface object. Patient 100 needs the PERSHIST row
  // as well, because the line printed by NameLine carries the surname, name and patronymic held
  // there.
  void SetUp() override {
    ServiceTest::SetUp();
    ExecCommitted({
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, USER_ID) "
        "VALUES (100, 'Иванова', 'Анна', 'Петровна', 'Ж', '01.01.2000', 1)",
    });
    // Created before Dm, which is handed a bare pointer to it.
    DtMdObj = std::make_unique<TDtMdObj>(nullptr, Db());
    Dm = std::make_unique<TTestDataCheck>(nullptr, DtMdObj.get());
    Dm->ParallelWorkers = 1;  // the stand-in checks are this object's own
    using T = TTestDataCheck;
    // Ties group and check numbers to methods, with one entry for each method shape. The casts
    // turn members of TTestDataCheck into members of the base class, which is valid only because
    // Dm really is a TTestDataCheck. Entries stand in catalogue order, and a test below removes
    // two of them by position.
    Dm->Checks = {{1, 1, static_cast<TCheckPeriodDoct>(&T::DoctPeriod)},
                  {2, 1, static_cast<TCheckPeriod>(&T::Period)},
                  {2, 3, static_cast<TCheckPeriod>(&T::Raise)},
                  {8, 28, static_cast<TCheckPeriodBool>(&T::Bool)},
                  {12, 9, static_cast<TCheckCorrData>(&T::Corr)},
                  {15, 3, static_cast<TCheckNoPeriod>(&T::NoPeriod)}};
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
    // "-1" means no filter by doctor.
    Prm.DoctIdSet.Set("-1");
    Prm.CorrDataChecked = true;
  }
  void TearDown() override {
    // Reverse order of creation: the checks let go of DtMdObj before it is destroyed, and both go
    // before the database.
    Dm.reset();
    DtMdObj.reset();
    ServiceTest::TearDown();
  }
  // Takes printed numbers. The group is reached by index, but the check is searched by Nmb because
  // of the gaps: 2.14 would be found at index 12. A number that does not exist selects nothing and
  // raises no failure.
  void Select(std::initializer_list<std::pair<int, int>> pairs) {
    Cat.SetAllChecked(false);
    for (const auto& [g, d] : pairs)
      for (int j = 0; j < Cat.Grp(g - 1)->Count(); ++j)
        if (Cat.Grp(g - 1)->Det(j)->Nmb == d) Cat.Grp(g - 1)->Det(j)->Checked = true;
  }
  // Looks for both traces of a progress display, the window and the wait cursor. A window merely
  // hidden but not destroyed still counts as left over.
  static bool NoProgressLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmIndic*>(w)) return false;
    return QGuiApplication::overrideCursor() == nullptr;
  }

  TCheckErrLst Cat;
  std::unique_ptr<TDtMdObj> DtMdObj;
  std::unique_ptr<TTestDataCheck> Dm;
  QStringList Lines;
};

TEST_F(DataCheckRun, SelectedChecksRunInCatalogueOrderWithTheirShapes) {
  Cat.SetAllChecked(true);
  // Positions 2 and 3 are checks 2.3 and 8.28. Four entries remain, while the catalogue still has
  // everything checked.
  Dm->Checks.erase(Dm->Checks.begin() + 2, Dm->Checks.begin() + 4);  // no failing check
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, Lines)) << Dm->LastErrMsg.toStdString();
  // The number shown counts the checks selected in the catalogue, not the table entries: 112
  // although only four have a method here. Selected checks without an entry are passed over
  // without an error.
  EXPECT_EQ(Dm->FirstStatus, "Обработка 1.1 (запущено 112 проверок)");
  EXPECT_EQ(Dm->Calls, QStringList({"doct -1 01.01-31.01", "period", "corr 1", "none"}));
  EXPECT_EQ(Lines, QStringList({"", "*** Ошибка 1.1 *** (Тест)", "", "1 Код: 100 ФИО: Иванова Анна Петровна"}));
  EXPECT_TRUE(NoProgressLeft());
  // Only the selected ones; the doctor filter reaches the condition as checked ids.
  Select({{15, 3}, {1, 1}});
  Prm.DoctIdSet.Set("12,57");
  // Emptied so that the comparison sees this run alone.
  Dm->Calls.clear();
  Lines.clear();
  ASSERT_TRUE(Dm->ExecChecks(&Prm, &Cat, Lines));
  // The selection named 15.3 first, yet 1.1 runs first: selecting only sets flags, and the order
  // comes from the catalogue.
  EXPECT_EQ(Dm->Calls, QStringList({"doct 12,57 01.01-31.01", "none"}));
  // The list was given as "12,57" and returns as "12, 57", so the condition is built from the
  // parsed ids and not from the raw text.
  EXPECT_EQ(Lines.last(), "1 Код: 100 ФИО: Иванова Анна Петровна AND (Dct.DOCT_ID IN (12, 57))");
  // The second argument adds "+ 0" to the column, which in Firebird keeps an index on that column
  // from being used.
  EXPECT_EQ(Dm->DoctCond("Vm", true), " AND (Vm.DOCT_ID + 0 IN (12, 57))");
  EXPECT_EQ(Dm->DtBegSql(), "'01.01.2024'");
  // None selected: nothing runs, nothing is added.
  Cat.SetAllChecked(false);
  Dm->Calls.clear();
  Lines.clear();
  EXPECT_TRUE(Dm->ExecChecks(&Prm, &Cat, Lines));
  EXPECT_TRUE(Dm->Calls.isEmpty() && Lines.isEmpty());
}

TEST_F(DataCheckRun, AFailureStopsTheRunAndKeepsTheEarlierLines) {
  Cat.SetAllChecked(true);
  // 2.3 is third in the table, so 8.28, 12.9 and 15.3 are never reached.
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, Lines));
  EXPECT_EQ(Dm->LastErrMsg, "Проверка: 2.3 (Сбой проверки)");
  EXPECT_EQ(Dm->Calls, QStringList({"doct -1 01.01-31.01", "period", "raise"}));
  // The four lines come from check 1.1, which ran before the failure; Period adds none.
  EXPECT_EQ(Lines.size(), 4);
  EXPECT_TRUE(NoProgressLeft());
  // A Boolean check's False stops the run with its own text.
  Select({{8, 28}, {15, 3}});
  Dm->BoolResult = false;
  Dm->Calls.clear();
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, Lines));
  EXPECT_EQ(Dm->LastErrMsg, "Проверка: 8.28 (Ложь проверки)");
  // 15.3 was selected too but comes after the false result, so it is absent.
  EXPECT_EQ(Dm->Calls, QStringList({"bool"}));
  // A malformed doctor list, and a failure preparing the queries, stop before the first check.
  Prm.DoctIdSet.Set("12, 1; DROP TABLE PERSON");
  // The list becomes part of the SQL condition, so it is parsed into ids before any query runs.
  // The number -1.-1 in the message marks a failure that came before a check was chosen.
  Dm->Calls.clear();
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, Lines));
  EXPECT_TRUE(Dm->LastErrMsg.startsWith("Проверка: -1.-1 (Неверный идентификатор в списке")) << Dm->LastErrMsg.toStdString();
  Prm.DoctIdSet.Set("-1");
  // The doctor list is valid again; now the query for patients' names refers to a table that does
  // not exist, which fails when it is prepared.
  Dm->IBqryPersFIO->SetSQL("SELECT NOTHING FROM NOWHERE WHERE X = :PrsCd");
  EXPECT_FALSE(Dm->ExecChecks(&Prm, &Cat, Lines));
  EXPECT_TRUE(Dm->LastErrMsg.startsWith("Проверка: -1.-1 (")) << Dm->LastErrMsg.toStdString();
  // Calls was last emptied before the malformed list, so this covers both early failures.
  EXPECT_TRUE(Dm->Calls.isEmpty());
  EXPECT_TRUE(NoProgressLeft());
  // Still the one patient of SetUp: the second statement inside the doctor list was not executed.
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSON").toInt(), 1);
}

// ---- the slots of the interface object ---------------------------------------

class DataCheckSlots : public ServiceTest {
protected:
  // Works through the interface object: the block supplies the doctors, the period and the place
  // of the INI file. Doctors 12 and 60 belong to department 31 and doctor 57 to 32, a split the
  // department button test depends on.
  void SetUp() override {
    ServiceTest::SetUp();
    ExecCommitted({
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (12, 12, 'Акулова', "
        "'Анна', 'Ивановна')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (57, 57, 'Быков', 'Олег', "
        "'Петрович')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (60, 60, 'Волков', 'Иван', "
        "'Сергеевич')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (112, 12, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (157, 57, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (160, 60, 1)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (112, 31, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (157, 32, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (160, 31, '01.01.2020')",
    });
    Prm.LPUId = 5;
    Prm.IsShowPrmDlg = true;
    Prm.DoctIdSet.Set("-1");
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
    Prm.DataCheckIniSection.Set("DataCheck");
    // The temporary folder is new for each test, so the file does not exist until a test or the
    // dialog writes it.
    Prm.DataCheckIniFileName.Set(Dir.filePath("PRIVDTCH.INI"));
    // The object is given the address of Prm, so a test can change the block between calls without
    // connecting again.
    Obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = Obj;
    // The pointer was stored directly, so the reference that Intf gives up on Reset has to be
    // taken here.
    Obj->AddRef();
    Obj->SetDBHandle(Db()->Handle());
    ASSERT_TRUE(Obj->IsConnected());
  }
  void TearDown() override {
    Intf.Reset();
    // Undoes the report folder set by TJournal, whose destructor leaves it in place.
    SetReportDir(QString());
    ServiceTest::TearDown();
  }
  // Runs act in the dialog; true when ShowDlgDataCheck gave OK.
  bool Dialog(const std::function<void(TfrmPrmDataCheck*)>& act) {
    // Registered before the dialog opens, because ShowDlgDataCheck does not return until it
    // closes. If act leaves it open, for instance after a refused OK or a failed ASSERT, it is
    // rejected here; the test cannot hang and Dialog gives false.
    OnModal<TfrmPrmDataCheck>([act](TfrmPrmDataCheck* d) {
      act(d);
      if (d->isVisible()) d->reject();
    });
    return Obj->ShowDlgDataCheck() == 1;
  }
  // Gives the visible texts in list order, so doctors come back as "code, name" and not as ids.
  static QStringList Checked(TCheckListBox* box) {
    QStringList l;
    for (int i = 0; i < box->Count(); ++i)
      if (box->Checked(i)) l << box->ItemText(i);
    return l;
  }

  QTemporaryDir Dir;
  TServiceIntfObj* Obj = nullptr;
  TIntfPtr<IntfPellora> Intf;
};

TEST_F(DataCheckSlots, RunSaysNothingFoundOrPrintsTheLines) {
  MsgRecorder boxes;
  TJournal journal;
  // The INI file does not exist yet, so no check is selected and the run counts as having found
  // nothing.
  EXPECT_TRUE(Obj->RunDataCheck());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Info);
  EXPECT_EQ(boxes.Last(), "Ошибок не обнаружено\rВремя проверки: 00:00:00");
  EXPECT_EQ(journal.Shows, 0);
  // The selected checks come from the INI file: lines are printed with the time, the result is 0.
  {
    TIniFile ini(Dir.filePath("PRIVDTCH.INI"));
    ini.WriteInteger("DataCheck", "CheckErrNmb_01_01", 1);
    ini.WriteInteger("DataCheck", "CheckErrNmb_02_03", 0);
    ini.WriteInteger("DataCheck", "Workers", 1);  // the stand-in checks are this object's own: one after the other
    ini.UpdateFile();
  }
  Obj->DtMdDataCheckIB = std::make_unique<TTestDataCheck>(nullptr, Obj->DtMdObj.get());
  using T = TTestDataCheck;
  Obj->DtMdDataCheckIB->Checks = {{1, 1, static_cast<TCheckPeriodDoct>(&T::DoctPeriod)},
                                  {2, 3, static_cast<TCheckPeriod>(&T::Raise)}};
  Prm.DoctIdSet.Set("-1");
  boxes.Clear();
  // False here means that lines were found, not that the run broke down; the absence of a message
  // box tells the two apart.
  EXPECT_FALSE(Obj->RunDataCheck());
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
  EXPECT_EQ(journal.Shows, 1);
  EXPECT_EQ(journal.Title(), "Время проверки: 00:00:00");
  const QStringList printed = journal.Lines();
  // Four lines of check 1.1 (blank, header, blank, patient) and then a blank and the time make
  // six.
  ASSERT_GE(printed.size(), 6);
  EXPECT_EQ(printed.mid(printed.size() - 2), QStringList({"", "Время проверки: 00:00:00"}));
  // A failing check is shown as an error and nothing is printed.
  {
    TIniFile ini(Dir.filePath("PRIVDTCH.INI"));
    ini.WriteInteger("DataCheck", "CheckErrNmb_02_03", 1);
    // Written out before the next run, which reads the selection from the file again.
    ini.UpdateFile();
  }
  boxes.Clear();
  EXPECT_FALSE(Obj->RunDataCheck());
  EXPECT_EQ(boxes.Texts(), QStringList({"Проверка: 2.3 (Сбой проверки)"}));
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(journal.Shows, 1);
}

TEST_F(DataCheckSlots, DialogShowsTheCatalogueAndStoresTheDoctors) {
  MsgRecorder boxes;
  Prm.DoctIdSet.Set("-1");
  EXPECT_TRUE(Dialog([&](TfrmPrmDataCheck* d) {
    EXPECT_EQ(d->windowTitle(), "Проверка данных");
    ASSERT_EQ(d->lstBxErrGrp->count(), 15);
    EXPECT_EQ(d->lstBxErrGrp->item(0)->text(), "1. Основной диагноз");
    // The dialog opens on the first group, whose 8 checks fill the list.
    EXPECT_EQ(d->chLstBxErrLst->Count(), 8);
    EXPECT_EQ(d->chLstBxErrLst->ItemText(0), "1.1 *О* Однозначность ввода основного DS");
    TCheckListBox* doct = d->frameChLstBoxDoct->chLstBox;
    EXPECT_EQ(Checked(doct).size(), 3);  // "-1": every doctor
    // Group 2: all its checks, the description shows the last one.
    d->lstBxErrGrp->setCurrentRow(1);
    // Index 7 shows 2.9 and not 2.8, the number that does not exist.
    EXPECT_EQ(d->chLstBxErrLst->ItemText(7), "2.9 *О* Отсутствие полиса у новорожденного после 29 дней со дня рождения");
    // Affects only the group on display: 13 checks become selected, and clearing one by hand
    // brings the dialog's catalogue to 12 at once, without OK.
    d->spBtnCheckGrpAll->click();
    EXPECT_EQ(d->lblErrDescr->text(), "2.14 *О* Полис ОМС не соответствует виду оплаты: бюджет");
    EXPECT_EQ(d->CheckErrLst->CheckedCount(), 13);
    d->chLstBxErrLst->SetChecked(0, false);
    EXPECT_EQ(d->CheckErrLst->CheckedCount(), 12);
    d->spBtnCheckAll->click();
    EXPECT_EQ(d->CheckErrLst->CheckedCount(), 112);
    d->spBtnUnCheckAll->click();
    EXPECT_EQ(Checked(d->chLstBxErrLst).size(), 0);
    // Row 14 is group 15 with its 3 checks. Everything else was cleared just before, which gives
    // the three "=1" lines expected in the file.
    d->lstBxErrGrp->setCurrentRow(14);
    d->spBtnCheckGrpAll->click();
    d->chBxCorrData->click();
    SaveScreenshot(*d, "service-datacheck");
    d->btnOk->click();
  }));
  // With all three doctors checked the field gets "-1" and not "12, 57, 60".
  EXPECT_EQ(QString(Prm.DoctIdSet.Get()), "-1");
  EXPECT_TRUE(Prm.CorrDataChecked);
  const QStringList keys = DataCheckKeys(Dir.filePath("PRIVDTCH.INI"), "DataCheck");
  EXPECT_EQ(keys.size(), 112);
  EXPECT_EQ(keys.filter("=1").size(), 3);
  // Two ids and a stale one: those two open checked, the stale one is dropped on OK.
  Prm.DoctIdSet.Set("12, 57, 99");
  EXPECT_TRUE(Dialog([&](TfrmPrmDataCheck* d) {
    EXPECT_EQ(Checked(d->frameChLstBoxDoct->chLstBox).size(), 2);
    d->btnOk->click();
  }));
  // The field is rebuilt from the checked rows, so 99, which has no row, disappears.
  EXPECT_EQ(QString(Prm.DoctIdSet.Get()), "12, 57");
  // None checked: the message, the dialog stays; the department button checks its doctors.
  EXPECT_TRUE(Dialog([&](TfrmPrmDataCheck* d) {
    d->frameChLstBoxDoct->chLstBox->CheckAll(false);
    d->btnOk->click();
    // Stops here if no message came, since last() on an empty list is not allowed.
    ASSERT_FALSE(Errors.Messages.isEmpty());
    EXPECT_EQ(Errors.Messages.last(), "Нет выбранных врачей");
    ASSERT_TRUE(d->isVisible());
    // Has to be registered before the click, because the button opens a second modal dialog inside
    // the first.
    OnModal<TfrmRepPrmPodr>([](TfrmRepPrmPodr* p) {
      TCheckListBox* box = p->frameChLstBox->chLstBox;
      // Sets each row explicitly, so that only department 31 stays checked whatever the list
      // opened with.
      for (int i = 0; i < box->Count(); ++i) box->SetChecked(i, box->ItemText(i).contains("Терапия"));
      p->btnOk->click();
    });
    d->btnPodr->click();
    // Doctor 57 is missing because he belongs to department 32.
    EXPECT_EQ(Checked(d->frameChLstBoxDoct->chLstBox),
              QStringList({"12, Акулова Анна Ивановна", "60, Волков Иван Сергеевич"}));
    d->btnOk->click();
  }));
  EXPECT_EQ(QString(Prm.DoctIdSet.Get()), "12, 60");
  // Cancel leaves the block and the INI file as they were.
  const std::vector<char> before = Bytes(Prm);
  const QStringList saved = DataCheckKeys(Dir.filePath("PRIVDTCH.INI"), "DataCheck");
  // Neither click confirms anything; the helper then rejects the dialog, which is the cancel under
  // test.
  EXPECT_FALSE(Dialog([](TfrmPrmDataCheck* d) {
    d->spBtnCheckAll->click();
    d->chBxCorrData->click();
  }));
  // Comparing the raw bytes covers the whole block, including fields the dialog has no control
  // for.
  EXPECT_EQ(Bytes(Prm), before);
  EXPECT_EQ(DataCheckKeys(Dir.filePath("PRIVDTCH.INI"), "DataCheck"), saved);
  // 600 doctors of five-digit ids: 599 of them do not fit the 4096 characters
  // of the field and are refused, never cut inside an id; all of them are "-1".
  QStringList many;
  // Ids 10000 to 10599. Written as "12, 57" is, 599 of them take 599 * 5 digits and 598 * 2
  // separators, 4191 characters in total.
  for (int id = 10000; id < 10600; ++id)
    many << QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (%1, %1, 'Врач', 'Пятизначный')").arg(id)
         << QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (%1, %1, 1)").arg(id)
         << QStringLiteral("INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (%1, 31, '01.01.2020')").arg(id);
  ExecCommitted(many);
  // A value unlike any the dialog could produce here, so that a refused OK can be seen to leave
  // the field alone.
  Prm.DoctIdSet.Set("12");
  Errors.Messages.clear();
  EXPECT_FALSE(Dialog([&](TfrmPrmDataCheck* d) {
    TCheckListBox* doct = d->frameChLstBoxDoct->chLstBox;
    ASSERT_EQ(doct->Count(), 603);
    int ticked = 0;
    for (int i = 0; i < doct->Count(); ++i) {
      // The texts begin with the doctor's code, so "10" matches the new doctors and not 12, 57 or
      // 60. Stopping at 599 leaves one of the 600 out; a complete selection would turn into "-1"
      // and avoid the limit.
      const bool tick = doct->ItemText(i).startsWith("10") && ticked < 599;
      doct->SetChecked(i, tick);
      ticked += tick;
    }
    ASSERT_EQ(Checked(doct).size(), 599);
    d->btnOk->click();
    // Exactly one message: the refusal is reported once, with the number of doctors chosen.
    ASSERT_EQ(Errors.Messages.size(), 1);
    EXPECT_TRUE(Errors.Messages[0].startsWith("Выбрано слишком много значений: Список врачей — 599; помещается не более "))
        << Errors.Messages[0].toStdString();
    EXPECT_TRUE(d->isVisible());
  }));
  EXPECT_EQ(QString(Prm.DoctIdSet.Get()), "12");
  // The full set of 603 is accepted where 599 were refused, since it is stored as "-1".
  EXPECT_TRUE(Dialog([&](TfrmPrmDataCheck* d) {
    d->frameChLstBoxDoct->chLstBox->CheckAll(true);
    d->btnOk->click();
  }));
  EXPECT_EQ(QString(Prm.DoctIdSet.Get()), "-1");
}

}  // namespace
