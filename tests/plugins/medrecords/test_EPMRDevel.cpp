// Child development on a fresh database: the neuro-psychic indicators and
// their estimates through the engine and both dialogs, the standard
// deviation scores of the growth standards, the physical-development
// dialog and the growth chart.
#include "ConvText.h"
#include "DbFixture.h"
#include "EPMREdt.h"
#include "EPMRFrameFixture.h"
#include "EPMRGetPhysDevel.h"
#include "EPMRGetPkzNPR.h"
#include "EPMRGetPkzNPR46.h"
#include "ErrorCatcher.h"
#include "GraphWHO.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UframeEPMR.h"
#include "VarUtils.h"
#include "CheckListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>

namespace {
// The development indicators of both age ranges and the estimate's
// correction table.
QStringList DevelReferenceRows() {
  // Ages are written as years with two digits of months, so 1.06 is one year and six months. The
  // first row sets a step of 0.03, three months, for ages 1.00 to 1.11. Steps cross the year: 0.09
  // is one step below 1.00. In the second set, group 2 is inserted before group 1 and indicator
  // 102 before 101, so the order expected in the dialog cannot come from the order of insertion.
  return {
      "INSERT INTO EPICRDPZN (EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END, EPCR_DPZN) VALUES (1.00, 1.11, 0.03)",
      "INSERT INTO PKZNPRGR (PKZNPRGR_CD, PKZNPRGR_NAME) VALUES ('А', 'Анализаторы')",
      "INSERT INTO PKZNPRGR (PKZNPRGR_CD, PKZNPRGR_NAME) VALUES ('Б', 'Движения')",
      "INSERT INTO PKZNPRGR (PKZNPRGR_CD, PKZNPRGR_NAME) VALUES ('В', 'Речь')",
      "INSERT INTO PKZNPRGR (PKZNPRGR_CD, PKZNPRGR_NAME) VALUES ('Г', 'Эмоции')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (11, 'А', 1.03, 'Следит')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (12, 'А', 1.06, 'Различает')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (13, 'А', 1.09, 'Узнает')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (21, 'Б', 1.03, 'Ходит')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (31, 'В', 0.09, 'Лепечет')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (41, 'Г', 1.06, 'Улыбается')",
      "INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (2, 'Речь')",
      "INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (1, 'Моторика')",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NMB, PKZNPR46_NAME, PKZNPR46_AGE_EXT, PKZNPR46_NORMA) "
      "VALUES (102, 1, 2, 'Прыгает', 5, 1)",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NMB, PKZNPR46_NAME, PKZNPR46_AGE_EXT, PKZNPR46_NORMA) "
      "VALUES (101, 1, 1, 'Бегает', 5, 1)",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NMB, PKZNPR46_NAME, PKZNPR46_AGE_EXT, PKZNPR46_NORMA) "
      "VALUES (103, 1, 1, 'Неловок', 5, 0)",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NMB, PKZNPR46_NAME, PKZNPR46_AGE_EXT, PKZNPR46_NORMA) "
      "VALUES (104, 1, 3, 'Катается', 4, 1)",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NMB, PKZNPR46_NAME, PKZNPR46_AGE_EXT, PKZNPR46_NORMA) "
      "VALUES (201, 2, 1, 'Говорит фразами', 5, 1)",
  };
}
// Growth rows of boys: height by day 100 and 1856, by month 61 and 70; BMI
// with a tied band; head circumference by day 100.
QStringList GrowthRows() {
  // Builds a row with nine lines, from SD4N to SD4P, for the tables kept by day. The three names
  // fill %1 to %3 in one call; the later calls each take the lowest place left, so the key must
  // come before the values.
  const auto nine = [](const char* table, const char* sex, const char* age, int key, const char* values) {
    return QStringLiteral("INSERT INTO %1 (%2, %3, SD4N, SD3N, SD2N, SD1N, SD0, SD1P, SD2P, SD3P, SD4P) VALUES ('М', %4, %5)")
        .arg(QLatin1String(table), QLatin1String(sex), QLatin1String(age))
        .arg(key)
        .arg(QLatin1String(values));
  };
  // The tables kept by month have seven lines, from SD3N to SD3P, so their scores end at 3 where
  // those of the day tables end at 4.
  const auto seven = [](const char* table, const char* sex, const char* age, int key, const char* values) {
    return QStringLiteral("INSERT INTO %1 (%2, %3, SD3N, SD2N, SD1N, SD0, SD1P, SD2P, SD3P) VALUES ('М', %4, %5)")
        .arg(QLatin1String(table), QLatin1String(sex), QLatin1String(age))
        .arg(key)
        .arg(QLatin1String(values));
  };
  // The days are inserted out of order, 100, 0, 1856, 50, so a chart line that comes back sorted
  // was sorted by the code under test. The BMI row repeats 13 on its -1, 0 and +1 lines to make a
  // band of no width.
  return {nine("HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", 100, "50, 52, 54, 56, 58, 60, 62, 64, 66"),
          nine("HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", 0, "44, 46, 48, 50, 52, 54, 56, 58, 60"),
          nine("HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", 1856, "90, 94, 98, 102, 106, 110, 114, 118, 122"),
          nine("HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", 50, "47, 49, 51, 53, 55, 57, 59, 61, 63"),
          seven("HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", 70, "100, 105, 110, 115, 120, 125, 130"),
          seven("HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", 61, "96, 101, 106, 111, 116, 121, 126"),
          nine("BMIAGE", "BMIAG_SEX", "BMIAG_DAY", 100, "10, 11, 12, 13, 13, 13, 15, 16, 17"),
          nine("CIRCHEADAGE", "CRCHDAG_SEX", "CRCHDAG_DAY", 100, "36, 37, 38, 39, 40, 41, 42, 43, 44")};
}

// Sets up a boy aged 1.06 with the development reference rows and a map over one record. The
// growth rows are left to the tests that need them, through SeedGrowth.
class EPMRDevelTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted(DevelReferenceRows());
    Person = std::make_unique<TPerson>(DtMdObj());
    // The extended age and the whole years are set separately and must agree; a test that moves
    // the child to another age range changes both.
    Person->SetAgeExt(1.06);
    Person->SetAge(1);
    // Has to equal the sex in the growth rows, or no row is found.
    Person->Hist()->SetSex("М");
    R.Person = Person.get();
    Map = std::make_unique<TEPMRMap>(DtMdObj(), &R);
  }
  void TearDown() override {
    // The map reaches the person through R, so it goes first, and both go before the base class
    // takes down what they were built on.
    Map.reset();
    Person.reset();
    DbTest::TearDown();
  }
  void Choose(std::initializer_list<double> ages) {
    R.PkzNPRs.Clear();
    for (double a : ages) {
      auto p = std::make_unique<TPkzNPR>();
      p->PkzNPRId = 1;
      p->Age = a;
      R.PkzNPRs.Add(std::move(p));
    }
  }
  void SeedGrowth() { ExecCommitted(GrowthRows()); }
  static int ListIndexOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text) return i;
    return -1;
  }

  std::unique_ptr<TPerson> Person;
  // Held by value, while Map works on its address: a test changes R directly and the map sees the
  // change at once.
  TEPMR R;
  std::unique_ptr<TEPMRMap> Map;
};

// A boy's record 800 stored with every development field (fixed height 100
// and weight 16, bands and scores, both estimates, both indicator lists),
// opened in the record editor; the development dialogs come from the
// frame's buttons.
class EPMRDevelCancelTest : public EPMRFrameFixture {
protected:
  void SetUp() override {
    EPMRFrameFixture::SetUp();
    ExecCommitted(DevelReferenceRows());
    SetFixFields({1, 2}, true);  // a preventive examination: its development buttons and lists
    ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG, EPMR_NOTES, "
                   "HEIGHTAGE_ID, HEIGHTAGE_SDS, BMIAGE_ID, BMIAGE_SDS, NPR_ID, NPR46_ID) VALUES (800, 1, 300, 1, 5, "
                   "'02.03.2026 09:15', 'Старое', 2, 0.5, 4, 0.25, 5, 1)",
                   "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (800, 1, 100)",
                   "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (800, 2, 16)",
                   "INSERT INTO EPMRNPR (EPMR_ID, PKZNPR_ID) VALUES (800, 12)",
                   "INSERT INTO EPMRNPR (EPMR_ID, PKZNPR_ID) VALUES (800, 41)",
                   "INSERT INTO EPMRNPR46 (EPMR_ID, EPMRNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID) VALUES (800, 1, 1, 102)"});
    // The growth rows of the record's day (791 days), so a measure proposes its band.
    const int day = int(QDate(2024, 1, 1).daysTo(QDate(2026, 3, 2)));
    // From 1 January 2024 to 2 March 2026 there are 366 + 365 + 60 = 791 days. Without rows for
    // exactly this day the dialog would find no score, since the tables are looked up by the exact
    // age.
    ExecCommitted({QStringLiteral("INSERT INTO HEIGHTAGE (HGHTAG_SEX, HGHTAG_DAY, SD4N, SD3N, SD2N, SD1N, SD0, SD1P, SD2P, "
                                  "SD3P, SD4P) VALUES ('М', %1, 70, 74, 78, 82, 86, 90, 94, 98, 102)")
                       .arg(day),
                   QStringLiteral("INSERT INTO BMIAGE (BMIAG_SEX, BMIAG_DAY, SD4N, SD3N, SD2N, SD1N, SD0, SD1P, SD2P, SD3P, "
                                  "SD4P) VALUES ('М', %1, 12, 13, 14, 15, 16, 17, 18, 19, 20)")
                       .arg(day)});
  }
  void TearDown() override {
    // The editor points to the map and the record, and the map to the record, so they are released
    // in that order, ahead of the fixture below them.
    W.reset();
    Map.reset();
    R.reset();
    EPMRFrameFixture::TearDown();
  }
  // The patient born on the day given, the record opened in the editor.
  void Open(const QDate& birth) {
    ExecCommitted({QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = '%1' WHERE PRS_CD = 300").arg(birth.toString("dd.MM.yyyy"))});
    // The birth date was changed in the database alone; loading the person again brings it into
    // memory, where the age that selects the dialog comes from.
    ASSERT_TRUE(Person->Load()) << Person->LastError().toStdString();
    R = NewRecord();
    R->Id = 800;
    Map = std::make_unique<TEPMRMap>(DtMdObj(), R.get());
    W = std::make_unique<TfrmEPMREdt>(nullptr, DtMdObj());
    W->SetEPMR(R.get());
    W->SetEPMRMap(Map.get());
    W->show();
  }
  // The development fields of the record in memory.
  static std::string Devel(const TEPMR& r) {
    // Turns the development fields into one string, so that a whole record can be compared at once
    // and a failure prints all of it. Indicators are listed in the record's own order, so a
    // changed order counts as a difference too.
    QStringList npr, npr46;
    for (int i = 0; i < r.PkzNPRs.Count(); ++i) npr << VarToStr(r.PkzNPRs.Items(i)->PkzNPRId);
    for (int i = 0; i < r.PkzNPR46s.Count(); ++i) {
      const TPkzNPR46* p = r.PkzNPR46s.Items(i);
      npr46 << QStringLiteral("%1:%2:%3").arg(p->GrCd).arg(VarToStr(p->PosId), VarToStr(p->NegId));
    }
    // The three numbers fill %1 to %3 one after another, then a single call fills %4 to %9 with
    // the six texts.
    return QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8 %9 | ")
               .arg(r.Height())
               .arg(r.Weight())
               .arg(r.HeadCirc)
               .arg(VarToStr(r.HeightAgeId), VarToStr(r.BMIAgeId), VarToStr(r.CircHeadId), VarToStr(r.HeightAgeSDS),
                    VarToStr(r.BMIAgeSDS), VarToStr(r.CircHeadAgeSDS))
               .toStdString() +
           QStringLiteral("%1 %2 | %3 | %4")
               .arg(VarToStr(r.NPRId), VarToStr(r.NPR46Id), npr.join(','), npr46.join(','))
               .toStdString();
  }
  // The development columns and rows stored for record 800.
  std::string Stored() const {
    // In SQL one null makes a whole concatenation null, so the nullable columns and the lists are
    // given a substitute. The inner queries sort before LIST joins, which keeps the text
    // independent of the row order. The rows from SetUp give "12,41" for EPMRNPR and "1:102:0" for
    // EPMRNPR46.
    return ValueCommitted(
               "SELECT COALESCE(CAST(E.HEIGHTAGE_ID AS VARCHAR(6)), '-') || ' ' || COALESCE(CAST(E.HEIGHTAGE_SDS AS "
               "VARCHAR(10)), '-') || ' ' || COALESCE(CAST(E.BMIAGE_ID AS VARCHAR(6)), '-') || ' ' || "
               "COALESCE(CAST(E.BMIAGE_SDS AS VARCHAR(10)), '-') || ' ' || COALESCE(CAST(E.CIRCHEAD_ID AS VARCHAR(6)), "
               "'-') || ' ' || COALESCE(CAST(E.NPR_ID AS VARCHAR(6)), '-') || ' ' || COALESCE(CAST(E.NPR46_ID AS "
               "VARCHAR(6)), '-') || ' | ' || COALESCE((SELECT LIST(P, ',') FROM (SELECT CAST(PKZNPR_ID AS "
               "VARCHAR(11)) AS P FROM EPMRNPR WHERE EPMR_ID = 800 ORDER BY 1)), '') || ' | ' || COALESCE((SELECT "
               "LIST(P, ',') FROM (SELECT PKZNPR46GR_CD || ':' || COALESCE(PKZNPR46POS_ID, 0) || ':' || "
               "COALESCE(PKZNPR46NEG_ID, 0) AS P FROM EPMRNPR46 WHERE EPMR_ID = 800 ORDER BY 1)), '') || ' | ' || "
               "COALESCE((SELECT LIST(P, ',') FROM (SELECT EPMRTPFXFLD_ID || '=' || EPMRFXFLD_VAL AS P FROM "
               "EPMRFIXFIELD WHERE EPMR_ID = 800 ORDER BY 1)), '') FROM EPMR E WHERE E.EPMR_ID = 800")
        .toString()
        .toStdString();
  }
  // Listed so that each one points back to those above it; destruction in reverse order would suit
  // them even without TearDown.
  std::unique_ptr<TEPMR> R;
  std::unique_ptr<TEPMRMap> Map;
  std::unique_ptr<TfrmEPMREdt> W;
};
}  // namespace

// Each development dialog, worked in and cancelled (button or Esc), leaves
// the record as stored and unmodified; notes and OK then store the same
// development fields and rows.
TEST_F(EPMRDevelCancelTest, CancelLeavesTheRecordAsStored) {
  // On the record's date the children are 2 years 2 months and 5 years 2 months old, which selects
  // the dialog for under 4 or for 4 to 6. The rows also divide the two ways out, the Cancel button
  // and Esc.
  const struct {
    const char* Name;
    QDate Birth;
    bool Phys;
    std::function<QPushButton*(QDialog*)> Work;  // works in the dialog; its Cancel button
    bool Esc;
  } cases[] = {
      {"under 4: a tick and the estimate", QDate(2024, 1, 1), false,
       [](QDialog* d) -> QPushButton* {
         // A null result means that the frame opened a different dialog; it is passed on and
         // reported by the caller.
         auto* n = qobject_cast<TfrmEPMRGetPkzNPR*>(d);
         if (!n) return nullptr;
         n->chLstBxPkzNPR->item(0)->setCheckState(Qt::Checked);
         n->btnCalc->click();
         return n->btnCancel;
       },
       false},
      {"4 to 6: a tick", QDate(2021, 1, 1), false,
       [](QDialog* d) -> QPushButton* {
         auto* n = qobject_cast<TfrmEPMRGetPkzNPR46*>(d);
         if (!n) return nullptr;
         // The record holds indicator 102, while the first row is 101, so the tick changes the
         // list in memory.
         n->chLstBxPkzNPR46Pos->item(0)->setCheckState(Qt::Checked);
         return n->btnCancel;
       },
       true},
      {"physical: shown, a height typed", QDate(2024, 1, 1), true,
       [](QDialog* d) -> QPushButton* {
         auto* p = qobject_cast<TfrmEPMRGetPhysDevel*>(d);
         if (!p) return nullptr;
         // setText moves no focus, so the exit handler is called by hand. With 78 on the -2 line
         // and 82 on the -1 line, 80 scores -1.5 in place of the stored 0.5.
         p->edPrsHeight->setText("80");
         p->edPrsHeightExit();
         return p->btnCancel;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ErrorCatcher errors;
    MsgRecorder msgs;
    Open(c.Birth);
    // Two snapshots, database and memory, are taken after opening and before any work, because
    // loading may legitimately set fields.
    const std::string stored = Stored(), opened = Devel(*R);
    ASSERT_FALSE(R->IsModified);
    bool worked = false;
    // Replaces the modal loop for this case: show the dialog, work in it, leave it and return its
    // result as a real run would.
    W->frameEPMR->ExecDialog = [&](QDialog* d) {
      d->show();
      QPushButton* cancel = c.Work(d);
      EXPECT_NE(cancel, nullptr);
      // Taken before the dialog is left. It shows that the dialogs write into the record while
      // they are being used, so Cancel has to put the old values back; without this check a dialog
      // that did nothing would pass.
      worked = Devel(*R) != opened;
      // Esc is also the way out when Work returned null, so a wrong dialog fails the test but is
      // still closed.
      if (c.Esc || !cancel) QTest::keyClick(d, Qt::Key_Escape);
      else cancel->click();
      return d->result();
    };
    (c.Phys ? W->frameEPMR->actPhysDevel : W->frameEPMR->actNPR)->trigger();
    EXPECT_TRUE(worked) << Devel(*R);
    EXPECT_EQ(Devel(*R), opened);
    EXPECT_FALSE(R->IsModified);
    // Puts the cursor at the end without selecting, so the keys are appended to the old text and
    // do not replace it.
    W->edNotes->end(false);
    QTest::keyClicks(W->edNotes, " 2");
    // The note makes the record modified, so OK really saves. Values that Cancel had failed to
    // restore would reach the database here.
    W->btnOk->click();
    EXPECT_EQ(W->result(), QDialog::Accepted);
    EXPECT_EQ(ValueCommitted("SELECT EPMR_NOTES FROM EPMR WHERE EPMR_ID = 800").toString(), "Старое 2");
    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    // The cases share one stored record, so the notes go back to the text that the next case
    // expects to extend.
    ExecCommitted({"UPDATE EPMR SET EPMR_NOTES = 'Старое' WHERE EPMR_ID = 800"});
    // The editor must go before the next Open replaces the record it points to.
    W.reset();
  }
}

TEST_F(EPMRDevelTest, TheEstimateUnderFour) {
  struct Case {
    const char* Name;
    std::vector<double> Ages;
    int Npr;  // -1: Null
  };
  // Traced at age 1.06 with a step of three months: 1.03 is one step behind, 1.00 two, 0.09 three
  // and 0.06 four, while 1.09 is one ahead and 2.00 two. How far the indicators lag and how many
  // do so pick the value. At the age mixed with ahead fits no group, which gives null.
  const Case cases[] = {
      {"two at the age, one behind", {1.06, 1.06, 1.03}, 5},
      {"all at the age", {1.06, 1.06}, 1},
      {"all one interval ahead", {1.09, 1.09}, 2},
      {"all more than one ahead", {2.00, 2.03}, 3},
      {"ahead by one and two", {1.09, 2.00}, 4},
      {"three behind by one", {1.03, 1.03, 1.03}, 6},
      {"five behind by one", {1.03, 1.03, 1.03, 1.03, 1.03}, 7},
      {"behind by two", {1.00}, 9},
      {"behind by three", {0.09}, 13},
      {"behind by four", {0.06}, 17},
      {"at the age and one ahead", {1.06, 1.09}, -1},
  };
  MsgRecorder msgs;
  for (const Case& c : cases) {
    // R is shared by all the cases, so the previous indicators have to go first.
    R.PkzNPRs.Clear();
    for (double a : c.Ages) {
      auto p = std::make_unique<TPkzNPR>();
      p->PkzNPRId = 1;
      p->Age = a;
      R.PkzNPRs.Add(std::move(p));
    }
    // A start value that no case expects, so a result left unwritten cannot pass, the null one
    // included.
    QVariant npr = 99;
    // True comes back even for the undefined mix: the calculation succeeded, and its answer is
    // null.
    ASSERT_TRUE(Map->CalcNPR(npr, 1.06)) << c.Name;
    if (c.Npr == -1) EXPECT_TRUE(VarIsClear(npr)) << c.Name;
    else EXPECT_EQ(npr.toInt(), c.Npr) << c.Name;
  }
  EXPECT_TRUE(msgs.Boxes().empty());
  EXPECT_EQ(TEPMRMap::NPRName(5), "2 группа, 1 степень");
  EXPECT_EQ(TEPMRMap::NPRName(VarNull()), "Значение не определено");

  QVariant npr;
  // The reference rows hold a single range, 1.00 to 1.11, so at 3.05 there is no step to count
  // with and the estimate is refused.
  EXPECT_FALSE(Map->CalcNPR(npr, 3.05));
  EXPECT_EQ(msgs.Last(), "Не найден эпикризный диапазон для возраста: 3.05");
  R.PkzNPRs.Clear();
  // An empty choice is an error here, unlike CalcNPR46, which accepts it and answers null.
  EXPECT_FALSE(Map->CalcNPR(npr, 1.06));
  EXPECT_EQ(msgs.Last(), "Не выбраны показатели для оценки НПР");
  EXPECT_EQ(msgs.Boxes().back().Kind, TMsgKind::Error);
}

TEST_F(EPMRDevelTest, GroupsAndIndicatorsUnderFour) {
  TStringList groups(true), inds(true);
  Map->SetNPRGrLst(&groups);
  Map->SetNPRIndLst(&inds);
  Map->FillNPRGroups();
  // В has nothing at 1.06 nor at 1.03, the greatest age below.
  ASSERT_EQ(groups.Count(), 3);
  EXPECT_EQ(groups.Strings(0), "(А) Анализаторы");
  EXPECT_EQ(groups.Strings(2), "(Г) Эмоции");
  // Looks the object up in the list at the moment of the call, because filling the groups again
  // may replace the objects held there.
  const auto chosen = [&](int i) { return static_cast<TPkzNPR*>(groups.Objects(i)); };
  // Nothing chosen yet: the indicators of exactly the age are proposed.
  EXPECT_EQ(chosen(0)->PkzNPRId.toInt(), 12);
  EXPECT_EQ(chosen(0)->Text, "(1.06) Различает");
  // The group Б has an indicator for 1.03 alone. That is enough to list the group, but not to
  // propose a choice at 1.06.
  EXPECT_TRUE(VarIsClear(chosen(1)->PkzNPRId));
  EXPECT_EQ(chosen(2)->PkzNPRId.toInt(), 41);
  // Neither a row nor the -1 for no choice, so a call that left it alone would be noticed.
  int index = -2;
  Map->FillNPRInds(chosen(0), index);
  ASSERT_EQ(inds.Count(), 3);
  EXPECT_EQ(inds.Strings(0), "(1.03) Следит");
  // Row 1 is the proposed 1.06 indicator, between those of 1.03 and 1.09.
  EXPECT_EQ(index, 1);
  Map->FillNPRInds(chosen(1), index);
  EXPECT_EQ(index, -1);

  // A record's chosen indicators come back into their groups.
  auto p = std::make_unique<TPkzNPR>();
  // The group code is what brings a stored indicator back to its group; the id then marks the row.
  p->GrCd = "А";
  p->PkzNPRId = 11;
  p->Age = 1.03;
  p->Text = "(1.03) Следит";
  R.PkzNPRs.Add(std::move(p));
  Map->FillNPRGroups();
  EXPECT_EQ(chosen(0)->PkzNPRId.toInt(), 11);
  EXPECT_DOUBLE_EQ(chosen(0)->Age, 1.03);
  // Г was proposed at first, but proposals are made for a record with no indicators at all. Once
  // one is stored, the other groups stay empty.
  EXPECT_TRUE(VarIsClear(chosen(2)->PkzNPRId));
}

TEST_F(EPMRDevelTest, TheUnderFourDialog) {
  MsgRecorder msgs;
  // An estimate already present, so that the label has a text at opening and the clearing further
  // down can be seen.
  R.NPRId = 1;
  TfrmEPMRGetPkzNPR d(nullptr, Map.get(), &R, DtMdObj());
  d.show();
  ASSERT_EQ(d.lstBxPkzNPRGr->count(), 3);
  EXPECT_EQ(d.lstBxPkzNPRGr->currentRow(), 0);
  // Two of the three groups have an indicator at exactly 1.06 and were filled by proposal.
  EXPECT_EQ(d.lstBxSelValue->count(), 2);
  EXPECT_EQ(d.lstBxSelValue->item(0)->text(), "(А), (1.06) Различает");
  EXPECT_EQ(d.lblNPRDescr->text(), "1 группа");
  ASSERT_EQ(d.chLstBxPkzNPR->Count(), 3);
  EXPECT_TRUE(d.chLstBxPkzNPR->Checked(1));
  SaveScreenshot(d, "frmEPMRGetPkzNPR");

  // Checking another indicator of the group takes its place.
  d.chLstBxPkzNPR->item(0)->setCheckState(Qt::Checked);
  EXPECT_FALSE(d.chLstBxPkzNPR->Checked(1));
  // The estimate belongs to the set of indicators it was made from, so a changed tick empties both
  // the value and its label until it is calculated again.
  EXPECT_TRUE(VarIsClear(R.NPRId));
  EXPECT_TRUE(d.lblNPRDescr->text().isEmpty());
  EXPECT_EQ(d.lstBxSelValue->item(0)->text(), "(А), (1.03) Следит");
  // Another group and back: the choice stays.
  d.lstBxPkzNPRGr->setCurrentRow(1);
  // The check list now shows the group Б, so item 0 below is a different indicator from the item 0
  // ticked before.
  EXPECT_EQ(d.chLstBxPkzNPR->Count(), 1);
  d.chLstBxPkzNPR->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(d.lstBxSelValue->count(), 3);
  d.lstBxPkzNPRGr->setCurrentRow(0);
  EXPECT_TRUE(d.chLstBxPkzNPR->Checked(0));
  // А 1.03, Б 1.03 and Г 1.06: two behind by one interval.
  d.btnCalc->click();
  EXPECT_EQ(R.NPRId.toInt(), 5);
  EXPECT_EQ(d.lblNPRDescr->text(), "2 группа, 1 степень");
  ASSERT_EQ(R.PkzNPRs.Count(), 3);

  // Clears the choices of all groups, not just those of the group on screen.
  d.btnClearAll->click();
  EXPECT_EQ(d.lstBxSelValue->count(), 0);
  EXPECT_FALSE(d.chLstBxPkzNPR->Checked(0));
  // OK runs the estimate: with nothing chosen it refuses and still closes.
  d.btnOk->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(msgs.Last(), "Не выбраны показатели для оценки НПР");
  EXPECT_EQ(R.PkzNPRs.Count(), 0);
  EXPECT_EQ(R.NPRId.toInt(), 5);  // the refusal leaves it
}

TEST_F(EPMRDevelTest, ASavedRecordIsEstimatedAgainTheSame) {
  // The template, its group, the user and the staff set that the saved record refers to; this
  // fixture does not bring them itself.
  ExecCommitted({"INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Педиатрия')",
                 "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (1, "
                 "'Профосмотр', 3, '2020-01-01', 1)",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
                 "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (5, 'Иванов И.И.')"});
  ErrorCatcher errors;
  MsgRecorder msgs;
  R.EPMRTpId = 1;
  QString msg;
  ASSERT_TRUE(Map->LoadEPMR(msg)) << msg.toStdString();
  R.MdPrsSetId = 5;
  R.UserId = 1;
  {
    TfrmEPMRGetPkzNPR d(nullptr, Map.get(), &R, DtMdObj());
    d.show();
    d.chLstBxPkzNPR->item(0)->setCheckState(Qt::Checked);  // А 1.03 with Г 1.06
    // Calc was not pressed, so the estimate expected below comes from OK.
    d.btnOk->click();
  }
  ASSERT_EQ(R.NPRId.toInt(), 5);
  int id = -1;
  ASSERT_TRUE(Map->Save(id)) << errors.Messages.join('\n').toStdString();

  // A second record and a second map share nothing with the first but the person and the database,
  // so what they hold was really read back.
  TEPMR back;
  back.Id = id;
  back.EPMRTpId = 1;
  back.Person = Person.get();
  TEPMRMap backMap(DtMdObj(), &back);
  ASSERT_TRUE(backMap.LoadEPMR(msg)) << msg.toStdString();
  EXPECT_EQ(back.NPRId.toInt(), 5);
  // The loaded estimate is wiped, so the 5 after Calc must have been worked out again from the
  // loaded indicators and their ages.
  back.NPRId = VarNull();
  TfrmEPMRGetPkzNPR d(nullptr, &backMap, &back, DtMdObj());
  d.show();
  EXPECT_EQ(d.lstBxSelValue->count(), 2);
  d.btnCalc->click();
  EXPECT_EQ(back.NPRId.toInt(), 5);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Last().toStdString();
}

TEST_F(EPMRDevelTest, FourToSix) {
  Person->SetAge(5);
  Person->SetAgeExt(5.03);
  // The 7 must be replaced by null: with nothing chosen the call succeeds and has no estimate to
  // give.
  QVariant npr46 = 7;
  ASSERT_TRUE(Map->CalcNPR46(npr46));
  EXPECT_TRUE(VarIsClear(npr46));

  TfrmEPMRGetPkzNPR46 d(nullptr, Map.get(), &R, DtMdObj());
  d.show();
  ASSERT_EQ(d.lstBxPkzNPR46Gr->count(), 2);
  // Group 1 comes first although it was inserted second, so the list follows the code.
  EXPECT_EQ(d.lstBxPkzNPR46Gr->item(0)->text(), "Моторика");
  ASSERT_EQ(d.chLstBxPkzNPR46Pos->Count(), 2);  // 104 is of age 4
  EXPECT_EQ(d.chLstBxPkzNPR46Pos->ItemText(0), "(№: 1) Бегает (Ид: 101)");
  // The rows with PKZNPR46_NORMA 0 go to the negative list and those with 1 to the positive list;
  // 103 is the single negative of this age.
  ASSERT_EQ(d.chLstBxPkzNPR46Neg->Count(), 1);
  EXPECT_EQ(d.lblNPR46Descr->text(), "Значение не определено");

  d.chLstBxPkzNPR46Pos->item(0)->setCheckState(Qt::Checked);
  d.chLstBxPkzNPR46Pos->item(1)->setCheckState(Qt::Checked);
  ASSERT_EQ(R.PkzNPR46s.Count(), 2);
  d.btnCalc->click();
  // Positives with no negative among them give 1, the norm.
  EXPECT_EQ(R.NPR46Id.toInt(), 1);
  EXPECT_EQ(d.lblNPR46Descr->text(), "Соответствует норме");
  SaveScreenshot(d, "frmEPMRGetPkzNPR46");

  // A negative one unchecks the group's positives.
  d.chLstBxPkzNPR46Neg->item(0)->setCheckState(Qt::Checked);
  EXPECT_FALSE(d.chLstBxPkzNPR46Pos->Checked(0));
  EXPECT_FALSE(d.chLstBxPkzNPR46Pos->Checked(1));
  EXPECT_TRUE(VarIsClear(R.NPR46Id));
  // The two positives were taken out of the record as well, not just unticked on screen, leaving
  // one entry that carries the negative id.
  ASSERT_EQ(R.PkzNPR46s.Count(), 1);
  EXPECT_EQ(R.PkzNPR46s.Items(0)->NegId.toInt(), 103);
  // Another group's positive beside it: one negative still gives 2.
  d.lstBxPkzNPR46Gr->setCurrentRow(1);
  d.chLstBxPkzNPR46Pos->item(0)->setCheckState(Qt::Checked);
  d.btnCalc->click();
  // The estimate looks at all groups together, so a good result in the second does not cancel the
  // negative in the first.
  EXPECT_EQ(R.NPR46Id.toInt(), 2);
  // Back in the first group the stored check is shown; a positive checked
  // there unchecks the negative, and OK estimates.
  d.lstBxPkzNPR46Gr->setCurrentRow(0);
  EXPECT_TRUE(d.chLstBxPkzNPR46Neg->Checked(0));
  d.chLstBxPkzNPR46Pos->item(1)->setCheckState(Qt::Checked);
  EXPECT_FALSE(d.chLstBxPkzNPR46Neg->Checked(0));
  d.btnOk->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(R.NPR46Id.toInt(), 1);
  // One positive of each group is left, 102 and 201, and with the negative gone the estimate
  // returns to 1.
  EXPECT_EQ(R.PkzNPR46s.Count(), 2);
}

TEST_F(EPMRDevelTest, TheEstimateNameFollowsTheAge) {
  // Both estimates are filled, so the age alone decides which name is given.
  R.NPRId = 5;
  R.NPR46Id = 2;
  // The ages sit on the edges: 3.11 is the last month of the younger range, 4.00 and 6.00 both
  // belong to the older one, and from 6.01 there is no name.
  const std::pair<double, const char*> cases[] = {
      {3.11, "2 группа, 1 степень"}, {4.00, "С отклонениями"}, {6.00, "С отклонениями"}, {6.01, ""}};
  for (const auto& [age, name] : cases) {
    Person->SetAgeExt(age);
    // The text must be replaced even where the answer is empty, which the x makes visible.
    QString text = "x";
    Map->GetNPRDescr(text);
    EXPECT_EQ(text, QString::fromUtf8(name)) << age;
  }
}

TEST_F(EPMRDevelTest, StandardDeviationScores) {
  SeedGrowth();
  MsgRecorder msgs;
  struct Case {
    const char* Name;
    int Kind;
    int Age;
    double Measure;
    double Sds;
    int Band;
  };
  // A score is interpolated between the two nearest lines. For 60.1 these are 60 (+1) and 62 (+2),
  // so 1 + 0.1 / 2 = 1.05; for 112.5 by month they are 110 (-1) and 115 (0), giving -0.5. Beyond
  // the outer lines the score stops at 4 or 3. A measure on tied lines takes the lowest of them:
  // BMI 13 gives -1. A measure of 14 lies halfway from 13 (+1) to 15 (+2).
  const Case cases[] = {
      {"on +1SD", 0, 100, 60, 1.0, 3},
      {"just above +1SD", 0, 100, 60.1, 1.05, 4},
      {"between -2SD and -1SD", 0, 100, 55.5, -1.25, 2},
      {"above +4SD by day", 0, 100, 70, 4, 5},
      {"below -4SD by day", 0, 100, 49, -4, 1},
      {"above +3SD by month", 1, 70, 131, 3, 5},
      {"below -3SD by month", 1, 70, 99, -3, 1},
      {"between lines by month", 1, 70, 112.5, -0.5, 3},
      {"a tied band", 2, 100, 13, -1, 4},
      {"above the tie", 2, 100, 14, 1.5, 5},
      {"head", 4, 100, 41.5, 1.5, 3},
  };
  for (const Case& c : cases) {
    double sds = 99;
    ASSERT_TRUE(Map->GetSDS(c.Kind, "М", sds, c.Measure, c.Age)) << c.Name;
    EXPECT_NEAR(sds, c.Sds, 1e-9) << c.Name;
    // The same score can mean another band in another table, so the band needs the kind as well:
    // 1.5 is band 5 for BMI and band 3 for the head.
    EXPECT_EQ(EPMRSDSBand(c.Kind, sds), c.Band) << c.Name;
  }
  EXPECT_TRUE(msgs.Boxes().empty());
  double sds = 0;
  // There are rows for days 100 and 1856, but none for 101. The age has to match exactly; values
  // are not interpolated between ages.
  EXPECT_FALSE(Map->GetSDS(0, "М", sds, 60, 101));
  EXPECT_EQ(msgs.Last(), "Запись для возраста: 101 дней не найдена");
  EXPECT_EQ(msgs.Boxes().back().Kind, TMsgKind::Info);
  // Kind 3 counts its age in months, and the message names the unit to match.
  EXPECT_FALSE(Map->GetSDS(3, "М", sds, 15, 71));
  EXPECT_EQ(msgs.Last(), "Запись для возраста: 71 месяцев не найдена");
  // The growth rows are for boys, so a girl of the same age finds none.
  EXPECT_FALSE(Map->GetSDS(0, "Ж", sds, 60, 100));

  // Equal lines anywhere never divide by zero.
  for (double x : {9.0, 10.0, 10.5, 11.0}) {
    // The measures lie below, on and above nine equal lines, where the width to divide by is zero.
    const double s = TEPMRMap::SDSFromLines({10, 10, 10, 10, 10, 10, 10, 10, 10}, x);
    EXPECT_TRUE(std::isfinite(s)) << x;
  }
  // Seven lines run from -3 to +3, so the tie at 12 covers -1, 0 and +1 and answers with its
  // lowest.
  EXPECT_DOUBLE_EQ(TEPMRMap::SDSFromLines({10, 11, 12, 12, 12, 13, 14}, 12), -1);

  TGraphPointLst pts;
  Map->FillGraphLine(0, "М", pts, 4);
  ASSERT_EQ(pts.Count(), 4);
  EXPECT_EQ(pts.Items(0)->Day, 0);
  EXPECT_EQ(pts.Items(1)->Day, 50);
  EXPECT_EQ(pts.Items(3)->Day, 1856);
  EXPECT_DOUBLE_EQ(pts.Items(2)->Value, 58);
  // The line number is the same for both kinds of table: 7 is the +3 line, 126 at month 61,
  // although that table has just seven lines. The list is refilled, not extended, hence two
  // points.
  Map->FillGraphLine(1, "М", pts, 7);
  ASSERT_EQ(pts.Count(), 2);
  EXPECT_EQ(pts.Items(0)->Month, 61);
  EXPECT_DOUBLE_EQ(pts.Items(0)->Value, 126);
}

TEST_F(EPMRDevelTest, ThePhysicalDevelopmentDialog) {
  SeedGrowth();
  ErrorCatcher errors;
  MsgRecorder msgs;
  R.AgeDays = 100;
  R.AgeMonths = 3;
  // A band and a head score are stored without any measure, to see what opening the dialog keeps
  // and what it recalculates.
  R.HeightAgeId = 2;
  R.CircHeadAgeSDS = 0.5;
  {
    TfrmEPMRGetPhysDevel d(nullptr, Map.get(), &R, DtMdObj());
    EXPECT_EQ(d.cmbBxHeightAge->currentText(), "(-2-1 SDS) Ниже среднего");
    EXPECT_EQ(d.lblCircHeadAgeSDS->text(), "0.50");
    d.show();
    // No measure yet: no score, the band stays.
    EXPECT_TRUE(VarIsClear(R.HeightAgeSDS));
    EXPECT_EQ(R.HeightAgeId.toInt(), 2);
    EXPECT_TRUE(d.lblHeightAgeSDS->text().isEmpty());
    // Weight before height: no BMI until a height above 0.
    d.edPrsWeight->setText("1.8");
    d.edPrsWeightExit();
    EXPECT_TRUE(d.edPrsBMI->text().isEmpty());
    EXPECT_TRUE(VarIsClear(R.BMIAgeSDS));
    d.edPrsHeight->setText("60");
    d.edPrsHeightExit();
    // The weight was typed first and is used now: 1.8 / 0.6² = 5.00.
    EXPECT_EQ(d.edPrsBMI->text(), "5.00");
    EXPECT_EQ(d.lblHeightAgeSDS->text(), "1.00");
    // A height of 60 is exactly the +1 line of day 100, which still counts as the middle band, so
    // the stored band 2 is replaced by 3.
    EXPECT_EQ(R.HeightAgeId.toInt(), 3);
    EXPECT_EQ(d.cmbBxHeightAge->currentText(), "(-1+1 SDS) Норма");
    d.edPrsCircHead->setText("41.5");
    d.edPrsCircHeadExit();
    EXPECT_EQ(d.lblCircHeadAgeSDS->text(), "1.50");
    EXPECT_EQ(d.cmbBxCircHead->currentText(), "(> +1 SDS) Макроцефалия");
    SaveScreenshot(d, "frmEPMRGetPhysDevel");

    // A second decimal point: the conversion message, the dialog stays, nothing stored.
    d.edPrsHeight->setText("6.0.1");
    // The exit handler is not called for this text, so OK is the one to convert it, and it must do
    // so before anything is written or closed.
    d.btnOk->click();
    EXPECT_EQ(d.result(), 0);
    ASSERT_FALSE(errors.Messages.isEmpty());
    EXPECT_EQ(errors.Messages.last(), NotFloatMsg("6.0.1"));
    EXPECT_DOUBLE_EQ(R.Height(), 60);

    // A band chosen by hand is the one written.
    d.edPrsHeight->setText("60");
    // Index 4 is band 5, as the lists start at band 1. It is chosen after the text is set and with
    // no exit handler in between, which would propose the band from the measure again.
    d.cmbBxHeightAge->setCurrentIndex(4);
    d.cmbBxCircHead->setCurrentIndex(1);
    d.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(R.HeightAgeId.toInt(), 5);
    // The score stays the calculated 1.0 even though the band chosen by hand does not match it.
    EXPECT_NEAR(R.HeightAgeSDS.toDouble(), 1.0, 1e-9);
    EXPECT_EQ(R.CircHeadId.toInt(), 2);
    EXPECT_DOUBLE_EQ(R.HeadCirc, 41.5);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Last().toStdString();
}

TEST_F(EPMRDevelTest, DayTablesEndAt1856) {
  SeedGrowth();
  MsgRecorder msgs;
  // One height serves both tables: 106 is the 0 line at day 1856 and the -1 line at month 61, so
  // the score tells which table was read.
  R.SetHeight(106);
  R.AgeDays = 1856;
  R.AgeMonths = 61;
  std::vector<int> kinds;
  {
    TfrmEPMRGetPhysDevel d(nullptr, Map.get(), &R, DtMdObj());
    // Replaces showing the chart. The checks read just the number of entries, that is, how many
    // charts were opened.
    d.ShowChart = [&](QDialog* g) { kinds.push_back(static_cast<TfrmGraphWHO*>(g)->windowTitle() == "Рост/возраст"); };
    d.show();
    EXPECT_EQ(d.lblHeightAgeSDS->text(), "0.00");  // the day row: 106 is its 0 line
    d.actGraphCircHeadAge();
    EXPECT_EQ(kinds.size(), 1u);
  }
  // One day past the last day row, with the month left at 61, so the change of table is the one
  // difference from the block above.
  R.AgeDays = 1857;
  {
    TfrmEPMRGetPhysDevel d(nullptr, Map.get(), &R, DtMdObj());
    d.ShowChart = [&](QDialog*) { kinds.push_back(0); };
    d.show();
    EXPECT_EQ(d.lblHeightAgeSDS->text(), "-1.00");  // the month row 61: 106 is its -1 line
    d.actGraphCircHeadAge();
    EXPECT_EQ(msgs.Last(), "Для данного возраста нет данных!");
    // The count is unchanged: head circumference has no table by month, so the user gets the
    // message and no chart is opened.
    EXPECT_EQ(kinds.size(), 1u);
    d.actGraphHeightAge();
    // Height does continue by month, so its chart still opens at this age.
    EXPECT_EQ(kinds.size(), 2u);
  }
}

TEST_F(EPMRDevelTest, TheChart) {
  SeedGrowth();
  R.SetHeight(75);
  R.AgeDays = 1000;
  TfrmGraphWHO g;
  // The record, the map and the kind are given before the window is shown; the picture is read
  // after that.
  g.SetEPMR(&R);
  g.SetEPMRMap(Map.get());
  g.SetKind(0);
  g.setWindowTitle("Рост/возраст");
  g.show();
  // A reference into the chart window, so g has to outlive the checks on it.
  const QImage& img = g.Image();
  ASSERT_EQ(img.size(), QSize(TfrmGraphWHO::cWidth, TfrmGraphWHO::cHeight));
  // The 0 line is green at its mapped points.
  for (const auto& [day, value] : {std::pair{50, 55.0}, std::pair{100, 58.0}}) {
    // The values are the 0 line at those days, 55 and 58. MapX and MapY give fractions, which are
    // rounded to the pixel that is read.
    const QPoint at(int(std::lround(g.MapX(day))), int(std::lround(g.MapY(value))));
    EXPECT_EQ(img.pixelColor(at), QColor(Qt::green)) << day;
  }
  // The child's circle at the crossing of its age and height.
  const QPointF c(g.MapX(1000), g.MapY(75));
  bool blue = false;
  // The point looked for lies 4 pixels to the right of the centre, on the edge of the circle. Its
  // eight neighbours are accepted too, because rounding can move the drawn edge by a pixel.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      blue = blue || img.pixelColor(int(std::lround(c.x() + 4)) + dx, int(std::lround(c.y())) + dy) == QColor(Qt::blue);
  EXPECT_TRUE(blue);
  SaveScreenshot(g, "frmGraphWHO");
}
