// The 024 visit evaluations on the fixture's centile tables, classes,
// epicrisis periods and lists; the health group through the pattern table
// and its entry dialog.
#include "Visit024Fixture.h"

#include "DMPersVis024.h"
#include "GrpZdPtnAdd.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

class Vis024EvalTest : public Visit024Test {
protected:
  void SetUp() override {
    Visit024Test::SetUp();
    Dm = std::make_unique<TDtMdPersVis024>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->OpenVisMed(cVis));
  }
  void TearDown() override {
    Dm.reset();
    Visit024Test::TearDown();
  }
  // The shown NPR indicators of visit 901, one expected at each age.
  void ShowNpr(std::initializer_list<double> ages) {
    QStringList sql{"DELETE FROM VISMEDNPR WHERE VISMD_CD = 901"};
    int id = 100;
    for (double age : ages) {
      sql << QStringLiteral("INSERT INTO PKZNPR (PKZNPR_ID, PKZNPR_AGE_EXT) VALUES (%1, %2)").arg(id).arg(age)
          << QStringLiteral("INSERT INTO VISMEDNPR (VISMD_CD, PKZNPR_ID) VALUES (901, %1)").arg(id);
      ++id;
    }
    ExecCommitted({"DELETE FROM PKZNPR WHERE PKZNPR_ID >= 100"});
    ExecCommitted(sql);
  }
  // The assessments stored on the visits at the fixture's moment.
  void Assess(const QString& sets) { ExecCommitted({QStringLiteral("UPDATE VISITMED SET %1 WHERE PRS_CD = 210").arg(sets)}); }

  std::unique_ptr<TDtMdPersVis024> Dm;
};

TEST_F(Vis024EvalTest, HeadClassByZone) {
  const struct {
    const char* Sex;
    double Age, Circ;
    std::optional<int> Class;
  } cases[] = {
      {"Ж", 1.06, 46, 2},   {"Ж", 1.06, 44, 2},  // the upper bound of band 1 is in band 2
      {"Ж", 1.06, 43.99, 1}, {"Ж", 1.02, 50, 3},  // the smallest tabulated age not below the child's
      {"Ж", 1.06, 53, 3},   // only the band at 2.00 holds it: zone 4, class 3 (zones 3-7)
      {"М", 1.06, 46, 3},   {"Ж", 2.01, 46, {}},  // above every tabulated age: no zone
      {"", 1.06, 46, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Sex) + " " + std::to_string(c.Age) + " " + std::to_string(c.Circ));
    QVariant r = 77;
    EXPECT_EQ(Dm->GetCrcHdId(QString::fromUtf8(c.Sex), r, c.Age, c.Circ), c.Class.has_value());
    if (c.Class) EXPECT_EQ(r.toInt(), *c.Class);
    else EXPECT_TRUE(VarIsClear(r));
  }
}

TEST_F(Vis024EvalTest, SomatotypeByZoneSumAndHarmonyBySpread) {
  const struct {
    double Weight, Height, Chest;
    std::optional<int> Smtch, Grmnch;
  } cases[] = {
      {10.5, 80, 48, 1, 1},  // zones 3 3 3: sum 9, spread 0
      {9, 80, 48, 1, 1},     // 2 3 3: sum 8, spread 1
      {13, 80, 48, 2, 3},    // 7 3 3: sum 13, spread 4
      {13, 85, 52, 3, 1},    // 7 7 7: sum 21, spread 0
      {9, 71, 53, 2, 3},     // 2 2 7: sum 11, spread 5
      {12, 78, 46, 2, 3},    // bounds: 7 3 3
      {20, 80, 48, {}, {}},  // the weight in no band
      {10.5, 80, 0, {}, {}}, // an empty chest circumference counts as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Weight) + " " + std::to_string(c.Height) + " " + std::to_string(c.Chest));
    QVariant s = 77, g = 77;
    EXPECT_EQ(Dm->GetSmtchId("Ж", s, 1.06, c.Weight, c.Height, c.Chest), c.Smtch.has_value());
    EXPECT_EQ(Dm->GetGrmnchId("Ж", g, 1.06, c.Weight, c.Height, c.Chest), c.Grmnch.has_value());
    EXPECT_EQ(s, c.Smtch ? QVariant(*c.Smtch) : VarNull());
    EXPECT_EQ(g, c.Grmnch ? QVariant(*c.Grmnch) : VarNull());
  }
}

TEST_F(Vis024EvalTest, NprGroupByTheLagsOfTheIndicators) {
  // Age 1.06 (18 months), period 0.03 (3 months).
  const struct {
    std::initializer_list<double> Ages;
    std::optional<int> Npr;
  } cases[] = {
      {{1.06, 1.04}, 1},         // 1.04: -2 months, lag 0 (truncated)
      {{1.09, 1.10}, 2},         // lags 1, 1
      {{2.00, 2.03}, 3},         // lags 2, 3
      {{1.09, 2.00}, 4},         // lags 1, 2
      {{1.03, 1.03, 1.09}, 5},   // two at -1, one at +1
      {{1.03, 1.03, 1.03}, 6},
      {{1.03, 1.03, 1.03, 1.03, 1.03}, 7},
      {{1.00, 1.06}, 9},         // lag -2
      {{0.09}, 13},              // lag -3
      {{0.06, 0.03}, 17},        // lags -4, -5
      {{1.06, 1.06, 1.06, 1.09}, {}},  // three at 0, one at +1: no group, still usable
  };
  for (const auto& c : cases) {
    ShowNpr(c.Ages);
    QVariant r = 77;
    EXPECT_TRUE(Dm->GetNprId(cVisSameTime, r, 1.06)) << c.Ages.size();
    EXPECT_EQ(r, c.Npr ? QVariant(*c.Npr) : VarNull()) << *c.Ages.begin() << " " << c.Ages.size();
  }
  // An indicator at 1.03 lags one period; a period of one month at 0.06.
  ShowNpr({1.03});
  QVariant r;
  EXPECT_TRUE(Dm->GetNprId(cVisSameTime, r, 1.06));
  EXPECT_EQ(r.toInt(), 5);
  ShowNpr({0.07});
  EXPECT_TRUE(Dm->GetNprId(cVisSameTime, r, 0.06));
  EXPECT_EQ(r.toInt(), 2);
  // No period for the age, or no indicator shown: nothing computed.
  r = 77;
  EXPECT_FALSE(Dm->GetNprId(cVisSameTime, r, 3.05));
  EXPECT_TRUE(VarIsClear(r));
  EXPECT_FALSE(Dm->GetNprId(cVisLater, r, 1.06));
}

TEST_F(Vis024EvalTest, Npr46AndFunctionalState) {
  QVariant r = 77;
  EXPECT_TRUE(Dm->GetNpr46Id(cVis, r));
  EXPECT_EQ(r.toInt(), 2);  // a deviation row
  ExecCommitted({"DELETE FROM VISMEDNPR46 WHERE PKZNPR46NEG_ID IS NOT NULL"});
  EXPECT_TRUE(Dm->GetNpr46Id(cVis, r));
  EXPECT_EQ(r.toInt(), 1);
  EXPECT_FALSE(Dm->GetNpr46Id(cVisSameTime, r));
  EXPECT_TRUE(VarIsClear(r));

  r = 77;
  EXPECT_FALSE(Dm->GetFstId(cVisSameTime, r));  // no rows
  EXPECT_TRUE(VarIsClear(r));
  const int expected[] = {1, 2, 3, 3, 4, 4, 5, 5};  // by the number of deviations 0..7
  for (int n = 0; n <= 7; ++n) {
    QStringList sql{"DELETE FROM VISMEDPOV WHERE VISMD_CD = 901",
                    "INSERT INTO VISMEDPOV (VISMD_CD, PKZPOVGR_ID, PKZPOVPOS_ID) VALUES (901, 50, 1)"};
    for (int i = 0; i < n; ++i)
      sql << QStringLiteral("INSERT INTO VISMEDPOV (VISMD_CD, PKZPOVGR_ID, PKZPOVNEG_ID) VALUES (901, %1, 2)").arg(i + 1);
    ExecCommitted(sql);
    EXPECT_TRUE(Dm->GetFstId(cVisSameTime, r));
    EXPECT_EQ(r.toInt(), expected[n]) << n;
  }
}

TEST_F(Vis024EvalTest, AnExistingPatternIsReturnedWithoutADialog) {
  Assess("RZSTN_ID = 1, NPR_ID = 5, FST_ID = 2");
  ExecCommitted({"INSERT INTO GRPZDPTN (GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, NPR46_ID, "
                 "FST_ID) VALUES (2, 1, 1, 1, 1, 2, 5, NULL, 2)"});
  QVariant r;
  EXPECT_TRUE(Dm->GetGrpZdId(cChildId, r, 1.06, cVisMoment));
  EXPECT_EQ(r.toInt(), 2);
  // From four years the 4-6 evaluation is compared, not the NPR group.
  Assess("NPR_ID = 7, NPR46_ID = 1");
  ExecCommitted({"INSERT INTO GRPZDPTN (GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, NPR46_ID, "
                 "FST_ID) VALUES (1, 1, 1, 1, 1, 2, NULL, 1, 2)"});
  EXPECT_TRUE(Dm->GetGrpZdId(cChildId, r, 4.0, cVisMoment));
  EXPECT_EQ(r.toInt(), 1);
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(Vis024EvalTest, AMissingPatternIsAskedForAndStoredWithNullCodes) {
  Assess("RZSTN_ID = 2, NPR_ID = 5, FST_ID = 3");  // NPR46_ID stays empty
  QStringList shown;
  OnModal<TfrmGrpZdPtnAdd>([&shown](TfrmGrpZdPtnAdd* d) {
    for (QLabel* l : {d->lblAnmnzName, d->lblRzstnName, d->lblSmtchName, d->lblGrmnchName, d->lblCrcHdName,
                      d->lblNPRName, d->lblNPR46Name, d->lblFStName})
      shown << l->text();
    d->edGrpZdId->setText("2");
    d->btnOk->click();
  });
  QVariant r;
  ASSERT_TRUE(Dm->GetGrpZdId(cChildId, r, 1.06, cVisMoment)) << Errors->Messages.join('\n').toStdString();
  EXPECT_EQ(r.toInt(), 2);
  EXPECT_EQ(shown, (QStringList{"Не отягощен", "Неудовлетворительная", "Микросоматотип", "Гармоничное", "Средняя",
                                "2 группа, 1 степень", "",
                                "Умеренные отклонения (группа риска) - отклонения в поведении по 2-3 показателям"}));
  // Stored at once under the generator's id, the empty code as NULL.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GRPZDPTN"), 1);
  EXPECT_EQ(Value("SELECT GRPZDPTN_ID FROM GRPZDPTN").toInt(), Value("SELECT GEN_ID(GEN_GRPZDPTN_ID, 0) FROM RDB$DATABASE").toInt());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GRPZDPTN WHERE GRPZD_ID = 2 AND NPR46_ID IS NULL AND NPR_ID = 5 AND "
                  "RZSTN_ID = 2 AND CRCHD_ID = 2 AND FST_ID = 3"),
            1);
  // The same state with its empty code finds it next time: no dialog.
  bool asked = false;
  OnModal<TfrmGrpZdPtnAdd>([&asked](TfrmGrpZdPtnAdd* d) {
    asked = true;
    d->reject();
  }, 10);
  r = VarNull();
  EXPECT_TRUE(Dm->GetGrpZdId(cChildId, r, 1.06, cVisMoment));
  EXPECT_EQ(r.toInt(), 2);
  QTest::qWait(300);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(Vis024EvalTest, CancelOrAnErrorGivesNoGroup) {
  OnModal<TfrmGrpZdPtnAdd>([](TfrmGrpZdPtnAdd* d) { d->btnCancel->click(); });
  QVariant r = 77;
  EXPECT_FALSE(Dm->GetGrpZdId(cChildId, r, 1.06, cVisMoment));
  EXPECT_TRUE(VarIsClear(r));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GRPZDPTN"), 0);
  // The pattern table gone: the error is shown and nothing usable comes back.
  Dm.reset();
  ExecCommitted({"DROP TABLE GRPZDPTN"});
  std::unique_ptr<TDtMdPersVis024> dm = std::make_unique<TDtMdPersVis024>(nullptr, DtMdObj());
  r = 77;
  EXPECT_FALSE(dm->GetGrpZdId(cChildId, r, 1.06, cVisMoment));
  EXPECT_TRUE(VarIsClear(r));
  EXPECT_EQ(Errors->Messages.size(), 1);
}

TEST_F(Vis024EvalTest, PatternDialogAcceptsOnlyAGroupOfOneToFive) {
  std::unique_ptr<TfrmGrpZdPtnAdd> d(TFormBase::Create<TfrmGrpZdPtnAdd>(nullptr));
  EXPECT_EQ(d->windowTitle(), "Добавление новой записи в шаблон");
  d->AnmnzName = "Не отягощен";
  d->NPRName = "1 группа";
  d->show();
  EXPECT_EQ(d->lblAnmnzName->text(), "Не отягощен");
  EXPECT_EQ(d->lblNPRName->text(), "1 группа");
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"0", "Значение группы здоровья должно быть в интервале 1..5"},
      {"6", "Значение группы здоровья должно быть в интервале 1..5"},
      {"-1", "Значение группы здоровья должно быть в интервале 1..5"},
      {"", "Значение группы здоровья должно быть числом"},
      {"два", "Значение группы здоровья должно быть числом"},
      {"2.5", "Значение группы здоровья должно быть числом"},
  };
  for (const auto& c : cases) {
    Errors->Messages.clear();
    d->edGrpZdId->setText(QString::fromUtf8(c.Text));
    d->btnOk->click();
    EXPECT_EQ(Errors->Messages, QStringList{QString::fromUtf8(c.Message)}) << c.Text;
    EXPECT_TRUE(d->isVisible()) << c.Text;
  }
  d->edGrpZdId->setText("5");
  SaveScreenshot(*d, "GrpZdPtnAdd");
  Errors->Messages.clear();
  d->btnOk->click();
  EXPECT_TRUE(Errors->Messages.isEmpty());
  EXPECT_EQ(d->GrpZdId, 5);
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

}  // namespace
