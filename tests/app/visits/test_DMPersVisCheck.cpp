// The check of an edited visit before saving, as a table of cases on the
// fixture's stored visit made complete: each case changes one thing and
// expects the check's result, the messages shown and the questions asked.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMPersVisEdt.h"
#include "MsgRecorder.h"
#include "VarUtils.h"
#include "VisitsFixture.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each test builds on the same complete stored visit: SetUp adds the limits, contracts and payment
// kinds the checks look up, OpenComplete loads the visit into a new module and fills the missing
// fields, and the Set helpers then spoil one thing. CheckVis runs under a MsgRecorder, which
// answers its questions and keeps the texts for comparison. Book data has to be committed before
// the check that reads it. The module holds the address of Prm, so the two are kept together as
// members.
class DMPersVisCheckTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // The service 100 limits drive the range cases: quantity 1 to 2 and labour units 0 to 5, both
    // ends allowed. The USLSPCOCCUR row for service 101 keeps the special case on the second
    // service acceptable; without it every case would also get the question tested in
    // SpecialCaseQuestion.
    ExecCommitted({"UPDATE USL SET USL_QTTY_MIN = 1, USL_QTTY_MAX = 2, USL_UET_MIN = 0, USL_UET_MAX = 5 WHERE USL_CD = 100",
                   "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (200, 4, '77')",
                   "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (101, 4)",
                   // A contract ended before the visit; a payment kind needing a policy the patient lacks.
                   "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, PRS_ID, LPU_ID, "
                   "CNTRCT_ENABLED) VALUES (31, 16, '01.01.2024', '01.03.2024', 200, 1, 1)",
                   "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 1)",
                   "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE, MDPRSSET_ID) "
                   "VALUES (21, 100, 1, 700, 21)",
                   "INSERT INTO DOCTUSL (DOCTU_DT_BEG, DOCT_ID, USL_ID) VALUES ('01.01.2020', 1, 100)",
                   "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (3, 'Платно', 0)",
                   "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_POLICY_REQ) VALUES (4, 'ДМС', 1)"});
  }
  // The module was built on the fixture's DtMdObj(), so it goes before the base class takes its
  // own things down.
  void TearDown() override {
    Dm.reset();
    VisitsTest::TearDown();
  }

public:
  // The stored visit in edit, with everything an insurance-paid visit needs.
  void OpenComplete() {
    // A new module for each call drops the edits and the remembered confirmations of the previous
    // case. The old one is destroyed only after the new one has been constructed.
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    Prm = TPrmPrsVisEdt();
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = cVisMdId;
    Dm->SetPrm(&Prm);
    // A failed ASSERT here ends only this helper, not the test that called it; the module's
    // LastError then tells why the visit did not open.
    ASSERT_TRUE(Dm->OpenVisEdt(0, 0, 1, 1, 1, &Prm)) << Dm->LastError().toStdString();
    SetVis("RSLTOBR_ID", 301);
    SetVis("ISHDZAB_ID", 302);
    SetVis("PRFMD_ID", 97);
    SetVis("MDHLPFRM_ID", 3);
    SetVis("PRSCRD_NMB", QStringLiteral("12"));
  }
  // Each call is a full Edit and Post cycle, so rules tied to the field or to the post run for
  // every single change. VarNull() as the value empties the field.
  void SetVis(const char* name, const QVariant& value) {
    TClientDataSet* ds = Dm->clDSVisMed();
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  // Sets a field of the service at the position (1-based).
  void SetUsl(int recNo, const char* name, const QVariant& value) {
    // Moves the service cursor and leaves it on that row, which also decides whose diagnoses are
    // current afterwards.
    TClientDataSet* ds = Dm->clDSVisUsl();
    ds->SetRecNo(recNo);
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  void SetFirstDgns(int uslRecNo, const char* name, const QVariant& value) {
    // The service is selected first because the diagnosis dataset holds the rows of the current
    // service. First() takes the first row in dataset order, which need not be the main diagnosis.
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    ds->First();
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  // Deletes every diagnosis of the service, confirming each delete.
  void DeleteDgns(int uslRecNo) {
    // Yes is the standing answer, so every delete in the loop goes through and the list runs
    // empty. The recorder lives only in this helper, which keeps the delete questions out of the
    // caller's recorder; the table test expects that one to stay empty.
    MsgRecorder confirm(true);
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    while (!ds->IsEmpty()) ds->Delete();
  }

  // Declared before Dm, so it is destroyed after it: the module was given its address in SetPrm.
  TPrmPrsVisEdt Prm;
  std::unique_ptr<TDtMdPersVisEdt> Dm;
};

TEST_F(DMPersVisCheckTest, RulesAsTable) {
  using T = DMPersVisCheckTest;
  // Answers are consumed in order by the questions of the check. Shown is the complete list of
  // texts expected, information and questions alike, so an empty list means silence.
  struct Case {
    const char* Name;
    std::function<void(T*)> Change;
    std::vector<bool> Answers;
    bool Ok;
    QStringList Shown;
    std::optional<TMsgAnswer> Ync = std::nullopt;  // the answer to a Yes/No/Cancel question
  };
  // Shared by the three cases that empty the second service, whose code is 1.101, and differ only
  // in the answer. Yes passes; No and Cancel both fail the check.
  const QString noDs = QStringLiteral("Для услуг: 1.101 не указан диагноз.\rЗаписать все равно?");
  const Case cases[] = {
      {"complete", [](T*) {}, {}, true, {}},
      {"no service nor operation",
       [](T* t) {
         // Emptying the joined code of the second row is enough to reach the rule that wants a
         // service or an operation.
         t->SetUsl(2, "USL_CD_JOIN", VarNull());
       },
       {}, false, {"Не указано ни значение поля 'Услуга' ни 'Медуслуга'!"}},
      {"quantity at the maximum", [](T* t) { t->SetUsl(1, "VISUSL_QTY", 2); }, {}, true, {}},
      {"quantity above the maximum",
       [](T* t) { t->SetUsl(1, "VISUSL_QTY", 2.5); },
       {}, false, {"Колич не попадает в допустимый диапазон (1.00 - 2.00) для услуги: 1.100"}},
      {"labour units out of range only inform",
       [](T* t) {
         // 3 units times a count of 2 gives 6.00, above the maximum of 5. The text is shown but
         // the check still succeeds, unlike the quantity range, which refuses.
         t->SetUsl(1, "VISUSL_UET_QTTY", 3);
         t->SetUsl(1, "VISUSL_UET_CNT", 2);
       },
       {}, true, {"Колич УЕТ (6.00) не попадает в допустимый диапазон (0.00 - 5.00) для услуги: 1.100"}},
      {"no multiplicity", [](T* t) { t->SetUsl(2, "VISUSL_CNT", VarNull()); }, {}, false,
       {"Не указана кратность услуги"}},
      {"Z diagnosis with a character", [](T* t) { t->SetFirstDgns(2, "DSCH_CD", 1); }, {}, false,
       {"Для диагноза: Z00.0 характер заболевания не указывается!"}},
      {"main diagnosis without a character warns",
       [](T* t) {
         t->Dm->clDSVisUsl()->SetRecNo(1);
         TClientDataSet* ds = t->Dm->clDSVisDgns();
         // Stops on the row with DSTP_CD 1, the main diagnosis, and the break leaves the cursor
         // there for the Edit below. The warning is about that row only.
         for (ds->First(); !ds->Eof(); ds->Next())
           if (ds->FieldByName("DSTP_CD")->AsInteger() == 1) break;
         ds->Edit();
         ds->FieldByName("DSCH_CD")->SetValue(VarNull());
         ds->Post();
       },
       {}, true, {"Для основного диагноза: J06.9 не указан характер заболевания!"}},
      {"account kind 1 without a period", [](T* t) { t->SetUsl(1, "OSSIDACCTP_ID", 1); }, {}, false,
       {"Не указано значение поля 'Год.мес'.\rУкажите год.мес (формат ГГГГ.ММ, напрмер: 2017.04) отчетного "
        "периода, куда будет включена текущая запись при расчете реестра"}},
      {"account kind 2 with a period",
       [](T* t) {
         // The reverse of the case before: kind 1 demands a period, kind 2 refuses one.
         t->SetUsl(1, "OSSIDACCTP_ID", 2);
         t->SetUsl(1, "OSSIDHD_ID", 5);
       },
       {}, false, {"Значение поля 'Год.мес' указывается только для вида счета 'Первичный' и 'Корректирующий'!"}},
      {"account kind 0 with a period", [](T* t) { t->SetUsl(1, "OSSIDHD_ID", 5); }, {}, true, {}},
      {"one row of two in another LPU", [](T* t) { t->SetUsl(1, "USL_IN_OTHER_LPU", 1); }, {}, false,
       {"Количество записей услуг с признаком 'Услуга оказана в другом ЛПУ' не равно количеству записей услуг!"}},
      {"all rows in another LPU need no department",
       [](T* t) {
         // With both rows flagged the count of 2 equals the number of services, so the mismatch
         // rule of the previous case is met, and the empty department and staff set are then
         // accepted.
         t->SetUsl(1, "USL_IN_OTHER_LPU", 1);
         t->SetUsl(2, "USL_IN_OTHER_LPU", 1);
         t->SetVis("PODR_ID", VarNull());
         t->SetVis("MDPRSSET_ID", VarNull());
       },
       {}, true, {}},
      {"no department", [](T* t) { t->SetVis("PODR_ID", VarNull()); }, {}, false,
       {"Не указано подразделение оказания услуги!"}},
      {"no staff set", [](T* t) { t->SetVis("MDPRSSET_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Мед перс'"}},
      {"no service group", [](T* t) { t->SetVis("USLGRP_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Группа услуг'"}},
      {"no result", [](T* t) { t->SetVis("RSLTOBR_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Рез обращ'"}},
      {"no form of care", [](T* t) { t->SetVis("MDHLPFRM_ID", VarNull()); }, {}, false,
       {"Не указано значение поля 'Форма пом'."}},
      {"no diagnosis, Yes", [](T* t) { t->DeleteDgns(2); }, {true}, true, {noDs}},
      {"no diagnosis, No", [](T* t) { t->DeleteDgns(2); }, {false}, false, {noDs}},
      {"no diagnosis, Cancel", [](T* t) { t->DeleteDgns(2); }, {}, false, {noDs}, TMsgAnswer::Cancel},
      {"same service twice",
       [](T* t) {
         // The payment kind is cleared before the appendix is set, since having both is an error
         // of its own and would hide the repetition. The second row then takes the first one's
         // code 1.100.
         t->SetUsl(1, "OPER_CD", VarNull());
         t->SetUsl(1, "TPP_ID", VarNull());
         t->SetUsl(1, "CNTRCTANNX_ID", 20);
         t->SetUsl(2, "USL_CD_JOIN", QStringLiteral("1.100"));
         t->SetUsl(2, "OPER_CD", VarNull());
       },
       {}, false, {"Услуга '1.100' повторяется для одного посещения!"}},
      {"quantity at the minimum", [](T* t) { t->SetUsl(1, "VISUSL_QTY", 1); }, {}, true, {}},
      {"quantity below the minimum", [](T* t) { t->SetUsl(1, "VISUSL_QTY", 0.5); }, {}, false,
       {"Колич не попадает в допустимый диапазон (1.00 - 2.00) для услуги: 1.100"}},
      {"appendix with a payment kind", [](T* t) { t->SetUsl(1, "CNTRCTANNX_ID", 20); }, {}, false,
       {"Договор и вид оплаты не должны быть указаны одновременно!"}},
      {"appendix of an expired contract",
       [](T* t) {
         // Again the payment kind goes first, so that the contract dates are what the check
         // refuses and not the pair of contract and payment kind.
         t->SetUsl(1, "TPP_ID", VarNull());
         t->SetUsl(1, "CNTRCTANNX_ID", 21);
       },
       {}, false, {"Дата оказания услуги не входит в диапазон действия договора!"}},
      {"policy required by the payment kind", [](T* t) { t->SetUsl(1, "TPP_ID", 4); }, {}, false,
       {"У представителя пациента отсутствует страховой полис с указанным видом оплаты\rПроверьте дату посещения "
        "или наличие представителя пациента."}},
      {"profile outside the department's licence", [](T* t) { t->SetVis("PODR_CD_JOIN", QStringLiteral("01.04")); }, {}, false,
       {"Профиль 97 не соответствует лицензии для подразделения 01.04!"}},
      {"card missing, Yes", [](T* t) { t->SetVis("PRSCRD_NMB", VarNull()); }, {true}, true,
       {"Медицинская карточка для пациента в подразделении '01.03' не найдена.\rЗаписать все равно?"}},
      {"card missing, No", [](T* t) { t->SetVis("PRSCRD_NMB", VarNull()); }, {false}, false,
       {"Медицинская карточка для пациента в подразделении '01.03' не найдена.\rЗаписать все равно?"}},
      {"other payment kind needs no result nor card",
       [](T* t) {
         // Both services move to kind 3, which requires no policy. The same empty result and card
         // number are refused or questioned in the cases above, where the original payment kind
         // stands.
         t->SetUsl(1, "TPP_ID", 3);
         t->SetUsl(2, "TPP_ID", 3);
         t->SetVis("RSLTOBR_ID", VarNull());
         t->SetVis("PRSCRD_NMB", VarNull());
       },
       {}, true, {}},
  };
  for (const Case& c : cases) {
    // Reopened for every case, so one case's change cannot influence the next.
    OpenComplete();
    {
      // Catches anything the change itself shows. Its scope ends before the check, so a text from
      // a field rule is reported here and not mistaken for one from CheckVis.
      MsgRecorder setUp;
      c.Change(this);
      EXPECT_EQ(setUp.Texts(), QStringList()) << c.Name;
    }
    // No is the standing answer: a question the case did not foresee is declined, and its text
    // also breaks the comparison of the list.
    MsgRecorder shown(false);
    for (bool a : c.Answers) shown.QueueAnswer(a);
    // Cancel cannot be expressed as a bool, so it has its own queue.
    if (c.Ync) shown.QueueYesNoCancel(*c.Ync);
    EXPECT_EQ(Dm->CheckVis(), c.Ok) << c.Name << ": " << Dm->LastError().toStdString();
    // Compares the whole list, so a missing, extra or reordered message fails even when the result
    // is right.
    EXPECT_EQ(shown.Texts(), c.Shown) << c.Name;
  }
}

// Yes to the question about services without a diagnosis is kept: the
// question is not asked again for the block.
TEST_F(DMPersVisCheckTest, NoDiagnosisQuestionAskedOnce) {
  OpenComplete();
  DeleteDgns(2);
  // The standing Yes would also answer a repeated question, so a second asking shows up as a count
  // of 2 and not as a failed check.
  MsgRecorder shown(true);
  EXPECT_TRUE(Dm->CheckVis());
  EXPECT_TRUE(Dm->CheckVis());
  EXPECT_EQ(shown.Texts().size(), 1);
  EXPECT_TRUE(Dm->IsNoDSConfirmed());
}

// A visit date inside a closed registry period is refused; the contract of
// an appendix must be valid on the visit date.
TEST_F(DMPersVisCheckTest, ClosedPeriodAndExpiredContract) {
  // The closed period covers March 2024 for LPU 1, and the visit date falls inside it.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) "
                 "VALUES (1, 1, 1, '01.03.2024', '31.03.2024')"});
  OpenComplete();
  {
    MsgRecorder shown;
    EXPECT_FALSE(Dm->CheckVis());
    EXPECT_EQ(shown.Last(), QStringLiteral("Запись попадает в диапазон дат закрытого отчетного периода"));
  }
  // The module stays open: the contract check below has to see the new end date without reopening
  // the visit. Removing the period leaves the contract as the only obstacle.
  ExecCommitted({"DELETE FROM OSSIDHDITM", "UPDATE CONTRACT SET CNTRCT_DT_END = '01.03.2024' WHERE CNTRCT_ID = 30"});
  // Called directly, this check reports through LastError, so no recorder is needed.
  EXPECT_FALSE(Dm->CheckCntrctDate(cAnnxId, cVisitDate));
  EXPECT_EQ(Dm->LastError(), QStringLiteral("Дата оказания услуги не входит в диапазон действия договора!"));
  // 1 February lies before the new end of 1 March, so the same appendix passes; only the date
  // differs from the refused call.
  EXPECT_TRUE(Dm->CheckCntrctDate(cAnnxId, QDate(2024, 2, 1)));
  bool found = false;
  // The return value only says that the lookup worked; the answer comes through found. The second
  // call starts with found still true, so it has to set false itself to pass.
  EXPECT_TRUE(Dm->IsUslOper(31, 100, found));
  EXPECT_TRUE(found);
  EXPECT_TRUE(Dm->IsUslOper(32, 100, found));
  EXPECT_FALSE(found);
}

}  // namespace

namespace {

// A patient whose policy is of another region: the result and outcome codes
// closed to non-residents and a service excluded for them are refused.
TEST_F(DMPersVisCheckTest, NonResidentRules) {
  // The policy update has no WHERE, so every stored policy moves to the insurer of region 45. The
  // new result 300 and outcome 105 belong to service group 3 and are already in force.
  ExecCommitted({"INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('45', 2, 'Курганская')",
                 "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'СМО', '45')",
                 "UPDATE PERSINS SET INSC_CD = 9",
                 "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID, RSLTOBR_DT_BEG) VALUES (300, 'Направлен', 3, '01.01.2020')",
                 "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME, USLGRP_ID, ISHDZAB_DT_BEG) VALUES (105, 'Без перемен', 3, '01.01.2020')"});
  struct Case {
    const char* Field;
    QVariant Value;
    QString Shown;
  };
  // The first case changes nothing and proves that codes 301 and 302 are accepted for such a
  // patient; the refusals that follow then come from the one replaced code. An empty Shown also
  // stands for success.
  const Case cases[] = {
      {nullptr, {}, {}},
      {"RSLTOBR_ID", 300, QStringLiteral("Недопустимое значение 'Рез обращ' для иногородних пациентов")},
      {"ISHDZAB_ID", 105, QStringLiteral("Недопустимое значение 'Исход заб' для иногородних пациентов")},
  };
  for (const Case& c : cases) {
    OpenComplete();
    if (c.Field) SetVis(c.Field, c.Value);
    MsgRecorder shown;
    EXPECT_EQ(Dm->CheckVis(), c.Shown.isEmpty()) << c.Field;
    EXPECT_EQ(shown.Last(), c.Shown) << c.Field;
  }
  // Uses the otherwise accepted complete visit, so the exclusion of service 101 is the only reason
  // left to refuse it.
  ExecCommitted({"UPDATE USL SET USL_EXCLUDE_FOR_INOG = 1 WHERE USL_CD = 101"});
  OpenComplete();
  MsgRecorder shown;
  EXPECT_FALSE(Dm->CheckVis());
  EXPECT_EQ(shown.Last(), QStringLiteral("Данная услуга недоступна для иногороднего пациента"));
}

// A visit goal the registry service does not allow asks whether to correct
// it: Yes with one allowed goal takes that goal and goes on; Yes with two
// stops; No goes on as it is.
TEST_F(DMPersVisCheckTest, GoalQuestion) {
  // Both goals are in the book, but only goal 2 is linked to service 100, so the first round has
  // exactly one allowed value, 1.0.
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (2, '1.0', 'Посещение', '01.01.2020')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME, VISGL_DT_BEG) VALUES (3, '2.6', 'Другое', '01.01.2020')",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (100, 2)"});
  const QString question =
      QStringLiteral("Цель посещения не соответствует коду услуги: B01.047.001.\rДоступные значения: 1.0\rБудете исправлять?");
  OpenComplete();
  {
    MsgRecorder shown(true);
    EXPECT_TRUE(Dm->CheckVis()) << Dm->LastError().toStdString();
    EXPECT_EQ(shown.Texts(), QStringList{question});
    // With a single candidate the check writes the goal into the visit itself and goes on, without
    // a second message.
    EXPECT_EQ(Dm->clDSVisMed()->FieldByName("VISGL_CD")->AsInteger(), 2);
  }
  // Now 1.0 and 2.6 are both allowed, so Yes leaves the choice to the user and the check stops.
  ExecCommitted({"INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (100, 3)"});
  for (bool yes : {true, false}) {
    // Reopening brings back the stored goal. Goal 2, taken in the first round, is allowed and
    // would raise no question.
    OpenComplete();
    MsgRecorder shown(yes);
    EXPECT_EQ(Dm->CheckVis(), !yes);
    EXPECT_EQ(shown.Last(), QStringLiteral("Цель посещения не соответствует коду услуги: B01.047.001.\rДоступные значения: "
                                           "1.0, 2.6\rБудете исправлять?"));
  }
}

// A special case the service does not allow asks whether to correct it;
// Yes stops the check. A code missing from the book fails it.
TEST_F(DMPersVisCheckTest, SpecialCaseQuestion) {
  // Swaps the link made in SetUp for another one, so the code 7 on the second service is no longer
  // allowed and 12 is the only value offered.
  ExecCommitted({"DELETE FROM USLSPCOCCUR WHERE USL_ID = 101", "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (101, 5)"});
  const QString question = QStringLiteral("Для услуги: A06.09.007 указано недопустимое значение признака 'Особый случай': 7. "
                                          "Список допустимых значений: 12\rБудете исправлять?");
  for (bool yes : {true, false}) {
    OpenComplete();
    MsgRecorder shown(yes);
    // Yes means the user will correct the value, so the check fails; No accepts it as it is and
    // the check succeeds.
    EXPECT_EQ(Dm->CheckVis(), !yes);
    EXPECT_EQ(shown.Texts(), QStringList{question});
  }
  OpenComplete();
  Dm->clDSVisUsl()->SetRecNo(2);
  Dm->clDSVisUsl()->Edit();
  Dm->clDSVisUsl()->FieldByName("SPCOCCUR_CD_SET")->SetValue(QStringLiteral("99"));
  Dm->clDSVisUsl()->Post();
  // Started after the edit, so it holds only what the check shows. The standing Yes changes
  // nothing: an unknown code gives one plain message instead of the question about allowed values.
  MsgRecorder shown(true);
  EXPECT_FALSE(Dm->CheckVis());
  EXPECT_EQ(shown.Texts(), QStringList{QStringLiteral("Значение: '99' не найдено в справочнике 'Особый случай'")});
}

}  // namespace
