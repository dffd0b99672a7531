// The dated records of the patient data module: the rules before post of
// each kind, the previous period, the overlap check, cards written by their
// old values and the department's card counter from two connections.
#include "PersFixture.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "SqlRows.h"

#include <gtest/gtest.h>
#include <set>

namespace {
using TValues = QList<QPair<QString, QVariant>>;
// Stands for SQL NULL on both sides of these tests: setting it clears a value that a new row
// begins with, such as the begin date, and comparing with it expects an empty field or no earlier
// period.
const QVariant N = VarNull();

// One line of a rule table. Error is compared as the exact text, so it also tells which rule
// stopped the row when the values break more than one.
struct TRuleCase {
  const char* Name;
  TValues Values;
  QString Error;  // empty: the row is posted
};
}  // namespace

// Fixture for the child records of one patient, Ivanova. Its helpers try a row against the rules
// of a query and then drop it, so one query can serve a whole table of cases.
class DMPersRecsTest : public PersTest {
protected:
  // The patient is opened and put into edit here, before the test body runs. A test that commits
  // more rows of this patient by SQL has to cancel the edit and open her again before it relies on
  // them.
  void SetUp() override {
    PersTest::SetUp();
    ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
    Dm->IBqryPersEdt->Edit();
  }
  // A new row of the query with the values, posted; the text that stopped it
  // (raised, or reported through the handler or a box when the post stopped
  // silently), empty when it was posted. The row is dropped again.
  QString PostNew(TIBQuery* q, const TValues& values, bool editStored = false) {
    // Both sinks are emptied first, so a text found after a silent stop belongs to this post and
    // not to an earlier case.
    Errors.Messages.clear();
    Boxes.Clear();
    QString error;
    try {
      // Edits whichever row the query stands on; nothing is located here, so the caller must have
      // the wanted row current.
      if (editStored) q->Edit();
      else q->Append();
      // The values are set inside the try, so a refusal raised by a field while it is being set
      // counts the same as one raised by the post.
      Set(q, values);
      q->Post();
    } catch (const EAbort&) {
      // EAbort is the silent exception and its own message is not the reason shown to the user.
      // The handler's last message is preferred and the last box is used only when the handler got
      // nothing. This catch must stand before the general one, which would take EAbort too.
      error = !Errors.Messages.isEmpty() ? Errors.Messages.last() : Boxes.Last();
    } catch (const Exception& e) {
      error = e.Message();
    }
    // A refused post leaves the query in insert or edit state, which Cancel ends. A successful
    // post is already back in browse and is undone by CancelUpdates below.
    if (q->State() != dsBrowse) q->Cancel();
    // Throws away the cached change, so an accepted row cannot become the duplicate or the
    // previous period of the next case.
    q->CancelUpdates();
    return error;
  }
  // Uses EXPECT, so a failed case is reported by its name and the remaining ones still run.
  void Check(TIBQuery* q, const std::vector<TRuleCase>& cases, bool editStored = false) {
    for (const TRuleCase& c : cases) EXPECT_EQ(PostNew(q, c.Values, editStored), c.Error) << c.Name;
  }
  // Builds the text for a missing mandatory value; the label must match the field's caption letter
  // for letter.
  static QString Req(const char* label) { return QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label)); }
};

TEST_F(DMPersRecsTest, PolicyRulesInTheirOrder) {
  // The stored policy that the duplicate cases meet: patient 200, payment kind 2, insurer 2,
  // series АБ, number 777.
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (200, 2, 2, 'АБ', '777', '01.01.2020')"});
  const QDate beg(2024, 1, 1);
  // Several number-length cases leave out the begin date on purpose. A number that passes the
  // length rule is then stopped by the missing date, so "Дата нач" as the result proves the length
  // was accepted: 7 characters of type 1 get that far, 8 do not.
  const std::vector<TRuleCase> cases = {
      {"1 kind", {{"TPP_CD", N}}, Req("Вид оплаты")},
      {"2 type without policy", {{"TPP_CD", 1}, {"PLCYTP_ID", 1}, {"PRSINS_DT_BEG", beg}},
       "Для пациента без полиса 'Вид полиса' не указывается!"},
      {"3 insurer without policy", {{"TPP_CD", 1}, {"INSC_CD", 1}, {"PRSINS_DT_BEG", beg}},
       "Для пациента без полиса 'Код СМО' не указывается!"},
      {"4 number without insurer", {{"TPP_CD", 2}, {"PRSINS_POLICY_NMB", "123"}, {"PRSINS_DT_BEG", beg}}, Req("Код СМО")},
      {"5 number without type", {{"TPP_CD", 1}, {"INSC_CD", 1}, {"PRSINS_POLICY_NMB", "123"}, {"PRSINS_DT_BEG", beg}},
       Req("Вид полиса")},
      {"6 type 1 of 72001, 8 characters", {{"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 1}, {"PRSINS_POLICY_NMB", "12345678"}},
       "Длина поля '№ полиса' больше 7 символов"},
      {"6 type 1 of 72008, 8 characters", {{"TPP_CD", 1}, {"INSC_CD", 4}, {"PLCYTP_ID", 1}, {"PRSINS_POLICY_NMB", "12345678"}},
       "Длина поля '№ полиса' больше 7 символов"},
      {"6 type 1 of 72001, 7 characters", {{"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 1}, {"PRSINS_POLICY_NMB", "1234567"}},
       Req("Дата нач")},
      {"6 type 1 of another insurer", {{"TPP_CD", 1}, {"INSC_CD", 2}, {"PLCYTP_ID", 1}, {"PRSINS_POLICY_NMB", "123456789012"}},
       Req("Дата нач")},
      {"6 type 2", {{"TPP_CD", 1}, {"INSC_CD", 2}, {"PLCYTP_ID", 2}, {"PRSINS_POLICY_NMB", "12345678"}},
       "Длина поля '№ полиса' должна быть равна 9 символов"},
      {"6 type 3, 15 characters", {{"TPP_CD", 1}, {"INSC_CD", 2}, {"PLCYTP_ID", 3}, {"PRSINS_POLICY_NMB", "123456789012345"}},
       "Длина поля '№ полиса' должна быть равна 16 символов"},
      {"6 type 3 of another region", {{"TPP_CD", 1}, {"INSC_CD", 3}, {"PLCYTP_ID", 3}, {"PRSINS_POLICY_NMB", "123456789012345"}},
       Req("Дата нач")},
      {"6 not compulsory", {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PLCYTP_ID", 3}, {"PRSINS_POLICY_NMB", "1"}}, Req("Дата нач")},
      {"8 end not after begin", {{"TPP_CD", 2}, {"PRSINS_DT_BEG", beg}, {"PRSINS_DT_END", beg}},
       "Конечная дата меньше или равна начальной"},
      {"9 duplicate", {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_SER", "АБ"}, {"PRSINS_POLICY_NMB", "777"}, {"PRSINS_DT_BEG", beg}},
       "Полис Серия: АБ №: 777 уже существует у пациента с кодом: 200"},
      {"9 same number without series", {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "777"}, {"PRSINS_DT_BEG", beg}}, ""},
      {"9 same number of another kind", {{"TPP_CD", 1}, {"INSC_CD", 2}, {"PLCYTP_ID", 3}, {"PRSINS_POLICY_SER", "АБ"},
        {"PRSINS_POLICY_NMB", "777"}, {"PRSINS_DT_BEG", beg}}, "Длина поля '№ полиса' должна быть равна 16 символов"},
      {"9 a quote in the number", {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_SER", "А'Б"}, {"PRSINS_POLICY_NMB", "7'77"},
        {"PRSINS_DT_BEG", beg}}, ""},
      {"valid", {{"TPP_CD", 1}, {"INSC_CD", 1}, {"PLCYTP_ID", 3}, {"PRSINS_POLICY_NMB", "1234567890123456"}, {"PRSINS_DT_BEG", beg}}, ""},
  };
  Check(Dm->IBqryPersInsEdt, cases);
  // The insurer's texts come with its code.
  TIBQuery* q = Dm->IBqryPersInsEdt;
  q->Append();
  // Setting the code alone must fill the insurer's external code and the calculated description,
  // with no post in between.
  q->FieldByName("INSC_CD")->SetValue(3);
  EXPECT_EQ(q->FieldValue("INSC_CDE").toString(), "66001");
  EXPECT_EQ(q->FieldByName("C_INSC_DESCR")->AsString(), QStringLiteral("66001 СМО Чужая; 66 Свердловская обл"));
  // A text of one space is stored as null, not as a blank series.
  q->FieldByName("PRSINS_POLICY_SER")->SetText(" ");
  EXPECT_TRUE(q->FieldByName("PRSINS_POLICY_SER")->IsNull());
  q->Cancel();
}

TEST_F(DMPersRecsTest, SocialStatusPrivilegeDisabilityAndAttachmentRules) {
  // The two dates are one day apart, which gives the smallest period that ends before it begins
  // and the shortest one that is valid where equal dates are refused.
  const QDate beg(2024, 1, 1), before(2023, 12, 31);
  Check(Dm->IBqryPersScStEdt, {
      {"no begin", {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", N}}, Req("Дата нач")},
      {"end not after begin", {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", beg}, {"PRSSCST_DT_END", beg}},
       "Конечная дата меньше или равна начальной"},
      {"no status", {{"PRSSCST_DT_BEG", beg}}, Req("Соц статус")},
      {"valid", {{"SCST_CD", "02"}, {"PRSSCST_DT_BEG", beg}}, ""},
  });
  // A typed enterprise name stands without the enterprise code.
  ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME) VALUES (7, '000007', '000007', 'Завод')"});
  // The code 000007 brings the id 7 with it. Typing a name afterwards must clear both, otherwise
  // the row would name one enterprise and point to another.
  TIBQuery* st = Dm->IBqryPersScStEdt;
  st->Append();
  st->FieldByName("JOB_CD_JOIN")->SetValue("000007");
  EXPECT_EQ(st->FieldValue("JOB_ID").toInt(), 7);
  st->FieldByName("PRSSCST_JOB_NAME")->SetText(QStringLiteral("Своё предприятие"));
  EXPECT_TRUE(st->FieldByName("JOB_CD_JOIN")->IsNull());
  EXPECT_TRUE(st->FieldByName("JOB_ID")->IsNull());
  EXPECT_EQ(st->FieldByName("C_JOB_NAME")->AsString(), QStringLiteral("Своё предприятие"));
  st->Cancel();
  // Privileges differ from the other kinds in this test: begin and end may be the same day, and
  // only an end before the begin is refused.
  Check(Dm->IBqryPersPrvlgEdt, {
      {"no privilege", {{"PRSPRVLG_DT_BEG", beg}}, Req("Код льготы")},
      {"no begin", {{"PRVLG_CD", "010"}, {"PRSPRVLG_DT_BEG", N}}, Req("Дата нач")},
      {"end before begin", {{"PRVLG_CD", "010"}, {"PRSPRVLG_DT_BEG", beg}, {"PRSPRVLG_DT_END", before}},
       "Конечная дата меньше начальной даты"},
      {"equal dates", {{"PRVLG_CD", "010"}, {"PRSPRVLG_DT_BEG", beg}, {"PRSPRVLG_DT_END", beg}}, ""},
  });
  Check(Dm->IBqryPersInvEdt, {
      {"no begin", {{"INV_ID", 1}, {"PRSINV_DT_BEG", N}}, Req("Дата нач")},
      {"equal dates", {{"INV_ID", 1}, {"PRSINV_DT_BEG", beg}, {"PRSINV_DT_END", beg}}, "Конечная дата меньше или равна начальной"},
      {"valid", {{"INV_ID", 1}, {"PRSINV_DT_BEG", before}, {"PRSINV_DT_END", beg}}, ""},
  });
  Check(Dm->IBQryPersLPUEdt, {
      {"no institution", {{"PRSLPU_DT_BEG", beg}}, Req("ЛПУ")},
      {"equal dates", {{"LPU_ID", 1}, {"PRSLPU_DT_BEG", beg}, {"PRSLPU_DT_END", beg}}, "Конечная дата меньше или равна начальной"},
      {"unknown institution", {{"LPU_ID", 999}}, "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'"},
      {"valid", {{"LPU_ID", 1}, {"PRSLPU_DT_BEG", beg}}, ""},
  });
  // New rows begin on the work date; an attachment names its institution.
  TIBQuery* lpu = Dm->IBQryPersLPUEdt;
  // The row is only appended, not posted: the begin date and the patient's code must be there
  // before anything is entered.
  lpu->Append();
  EXPECT_EQ(lpu->FieldByName("PRSLPU_DT_BEG")->AsDate(), QDate(2024, 6, 1));
  EXPECT_EQ(lpu->FieldValue("PRS_ID").toInt(), cIvanova);
  lpu->FieldByName("LPU_ID")->SetValue(1);
  EXPECT_EQ(lpu->FieldByName("C_LPU_DESCR")->AsString(), QStringLiteral("720001, Городская поликлиника"));
  lpu->Cancel();
  // Without the validation library the id is taken unchecked.
  GarvioIntfRelease();
  // The same id 999 was refused in the table above. The row now has a begin date as well, so no
  // other mandatory value can stop it.
  EXPECT_EQ(PostNew(lpu, {{"LPU_ID", 999}, {"PRSLPU_DT_BEG", beg}}), "");
}

TEST_F(DMPersRecsTest, DistrictRulesInTheirOrder) {
  // An open district record of Ivanova, needed by the second table, which edits a stored row
  // instead of appending one.
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (50, 100, 5, '01.02.2020')"});
  Dm->IBqryPersEdt->Cancel();
  ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
  const QDate beg(2024, 1, 1);
  // New rows: an end date is refused outright, while a cause without an end is accepted. The
  // second table refuses that same cause on a stored row.
  Check(Dm->IBqryPersUchEdt, {
      {"no begin", {{"UCH_CD", 5}, {"PRSUCH_DT_BEG", N}}, "Не указана дата постановки"},
      {"before birth", {{"UCH_CD", 5}, {"PRSUCH_DT_BEG", QDate(1979, 1, 1)}}, "Дата постановки на участок меньше даты рождения"},
      {"no district", {{"PRSUCH_DT_BEG", beg}}, "Не определен участок"},
      {"previous end not before", {{"UCH_CD", 5}, {"PRSUCH_DT_BEG", beg}, {"PRSUCH_DT_END_PRIOR", beg}},
       "Дата снятия с предыдущего учета больше или равна даты постановки на учет"},
      {"new with end", {{"UCH_CD", 5}, {"PRSUCH_DT_BEG", beg}, {"PRSUCH_DT_END", QDate(2024, 5, 1)}},
       "При постановке на участок дата снятия не указывается"},
      {"new with cause only", {{"UCH_CD", 6}, {"PRSUCH_DT_BEG", beg}, {"PRSUCH_CAUSE_END", "Переезд"}}, ""},
  });
  // Each case edits record 50 again, restored to open since 01.02.2020 by the CancelUpdates of the
  // case before. An end on 01.02.2020 equals the begin and is refused.
  Check(Dm->IBqryPersUchEdt, {
      {"end not after begin", {{"PRSUCH_DT_END", QDate(2020, 2, 1)}, {"PRSUCH_CAUSE_END", "Переезд"}},
       "Дата снятия с учета меньше или равна дате постановки на учет"},
      {"end without cause", {{"PRSUCH_DT_END", beg}}, "Не указана причина снятия с учета"},
      {"cause without end", {{"PRSUCH_CAUSE_END", "Переезд"}}, "Не указана дата снятия с учета"},
      {"closed", {{"PRSUCH_DT_END", beg}, {"PRSUCH_CAUSE_END", "Переезд"}}, ""},
  }, true);
}

TEST_F(DMPersRecsTest, CardRules) {
  // The two stored cards of patient 200 are 55 without a suffix and 56 with suffix 1. Number and
  // suffix count together, so 55 with suffix 1 and 56 without one are both free.
  AddCard(cPetrov, "55");
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_IN_ARCHIVE) "
                 "VALUES (200, 11, '56', '1', 0)"});
  // The age is counted on the card's begin date: the refusal expects 39 years on 01.01.2020.
  const QDate on(2020, 1, 1);
  // A card's refusal is a box: the failed check above its reason.
  const auto box = [](const QString& reason) { return QStringLiteral("Не удалось проверить запись\n") + reason; };
  Check(Dm->IBqryPersCrdEdt, {
      {"no department", {{"PRSCRD_NMB", "1"}}, box(Req("Подразд"))},
      {"no number", {{"PODR_CD_JOIN", "02"}}, box(Req("№ амбулаторной карты"))},
      {"age out of range", {{"PODR_CD_JOIN", "01"}, {"PRSCRD_NMB", "1"}, {"PRSCRD_DT_BEG", on}},
       box("Возраст пациента: 39 лет, выходит за диапазон возрастов 0 - 17 лет для подразделения 01")},
      {"duplicate without suffix", {{"PODR_CD_JOIN", "02"}, {"PRSCRD_NMB", "55"}},
       box("Аналогичная карточка с № 55 найдена у пациента с кодом: 200")},
      {"same number with a suffix", {{"PODR_CD_JOIN", "02"}, {"PRSCRD_NMB", "55"}, {"PRSCRD_SUFF_CD", "1"}}, ""},
      {"duplicate with suffix", {{"PODR_CD_JOIN", "02"}, {"PRSCRD_NMB", "56"}, {"PRSCRD_SUFF_CD", "1"}},
       box("Аналогичная карточка с № 56 найдена у пациента с кодом: 200")},
      {"same number without the suffix", {{"PODR_CD_JOIN", "02"}, {"PRSCRD_NMB", "56"}}, ""},
  });
  // The person keeps the age counted for the card. Someone aged 39 on 01.01.2020 would be 43 or 44
  // on the work date of 01.06.2024.
  EXPECT_EQ(Dm->Person->Age(), 39);
  // A quote in the number is refused with a box; the field keeps its value.
  TIBQuery* q = Dm->IBqryPersCrdEdt;
  q->Append();
  q->FieldByName("PRSCRD_NMB")->SetText("12");
  Boxes.Clear();
  // The refusal shows a box and does not raise, so the code goes on and the earlier 12 must still
  // be in the field.
  q->FieldByName("PRSCRD_NMB")->SetText("1'2");
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Недопустимый символ \"'\""));
  EXPECT_EQ(q->FieldValue("PRSCRD_NMB").toString(), "12");
  // Without a suffix the extended number is the number itself.
  EXPECT_EQ(q->FieldValue("PRSCRD_NMB_EXT").toString(), "12");
  EXPECT_EQ(q->FieldValue("PRSCRD_IN_ARCHIVE").toInt(), 0);
  q->Cancel();
}

TEST_F(DMPersRecsTest, ThePreviousPeriodEndsBeforeTheNewOne) {
  ExecCommitted({
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (31, 100, 1, '01.01.2010', '31.12.2014')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (32, 100, 2, '01.01.2015')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (41, 100, 1, '01.01.2018')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (42, 100, 2, '01.01.2019', '31.12.2019')",
  });
  Dm->IBqryPersEdt->Cancel();
  ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
  TIBQuery* st = Dm->IBqryPersScStEdt;
  // The copy is taken before the append, while the query holds the stored periods only and not the
  // new row.
  Dm->CopyQryToClDS(st, Dm->clDSTmp);
  st->Append();
  const struct {
    QDate Beg;
    QVariant Id, Prior;
  } statuses[] = {
      {QDate(2020, 6, 1), 32, QDate(2020, 5, 31)},  // after the open one: the day before
      {QDate(2014, 6, 1), 31, QDate(2014, 12, 31)},  // after a closed one: its end
      {QDate(2005, 1, 1), N, N},                      // none earlier
  };
  // One appended row is used for all the dates, so every change of the begin must replace the
  // earlier answer, and the last one must clear it. For 01.06.2014 the end 31.12.2014 of record 31
  // is given as stored, although it lies after the new begin.
  for (const auto& c : statuses) {
    st->FieldByName("PRSSCST_DT_BEG")->SetValue(c.Beg);
    EXPECT_EQ(Dm->PriorPeriodId, c.Id) << c.Beg.toString().toStdString();
    EXPECT_EQ(st->FieldValue("PRSSCST_DT_END_PRIOR"), c.Prior) << c.Beg.toString().toStdString();
    // Nullness is compared separately, because equality of two variants alone does not show that
    // the field is really null.
    EXPECT_EQ(VarIsNull(st->FieldValue("PRSSCST_DT_END_PRIOR")), VarIsNull(c.Prior));
  }
  st->Cancel();
  // Policies: only within their payment kind.
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  Dm->CopyQryToClDS(ins, Dm->clDSTmp);
  const struct {
    int Tpp;
    QVariant Id, Prior;
  } policies[] = {{2, 42, QDate(2019, 12, 31)}, {1, 41, QDate(2020, 5, 31)}, {3, N, N}};
  // Policy 42 begins later than 41, so a search across kinds would give 42 for kind 1 too.
  // Expecting 41 there, with the day before 01.06.2020 as its end, shows that the kind is
  // respected.
  for (const auto& c : policies) {
    ins->Append();
    ins->FieldByName("TPP_CD")->SetValue(c.Tpp);
    ins->FieldByName("PRSINS_DT_BEG")->SetValue(QDate(2020, 6, 1));
    EXPECT_EQ(Dm->PriorPeriodId, c.Id) << c.Tpp;
    EXPECT_EQ(ins->FieldValue("PRSINS_DT_END_PRIOR"), c.Prior) << c.Tpp;
    ins->Cancel();
  }
}

TEST_F(DMPersRecsTest, PeriodsOverlapOnlyAcrossPaymentKinds) {
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  // Adds a policy to the cached rows only; nothing is saved, so the overlap check works on unsaved
  // rows.
  auto add = [ins](int tpp, const QDate& beg, const QVariant& end) {
    ins->Append();
    Set(ins, {{"TPP_CD", tpp}, {"PRSINS_DT_BEG", beg}, {"PRSINS_DT_END", end}});
    ins->Post();
  };
  add(1, QDate(2020, 1, 1), QDate(2020, 12, 31));
  add(2, QDate(2020, 6, 1), N);
  // The two policies overlap from June to December 2020, but their payment kinds differ, so the
  // check passes without a box.
  EXPECT_TRUE(Dm->CheckPrsPeriods());
  EXPECT_TRUE(Boxes.Boxes().empty());
  add(2, QDate(2021, 1, 1), N);  // two open ones of one kind
  EXPECT_FALSE(Dm->CheckPrsPeriods());
  ASSERT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Boxes.Last().startsWith(QStringLiteral("Полис: "))) << Boxes.Last().toStdString();
  // Drops all three policies, so the second part does not meet the open ones again.
  ins->CancelUpdates();
  Boxes.Clear();
  add(1, QDate(2020, 1, 1), QDate(2020, 12, 31));
  // Overlaps the first policy from 01.06.2020 to 31.12.2020; the box must name this later one.
  add(1, QDate(2020, 6, 1), QDate(2021, 6, 1));
  EXPECT_FALSE(Dm->CheckPrsPeriods());
  EXPECT_TRUE(Boxes.Last().startsWith(QStringLiteral("Полис: Дата нач: 01.06.2020"))) << Boxes.Last().toStdString();
}

TEST_F(DMPersRecsTest, CardsAreWrittenByTheirOldValues) {
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_IN_ARCHIVE) VALUES (100, 11, '10', 0)",
                 "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_IN_ARCHIVE) "
                 "VALUES (100, 11, '10', '2', 0)"});
  Dm->IBqryPersEdt->Cancel();
  ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
  TIBQuery* crd = Dm->IBqryPersCrdEdt;
  ASSERT_EQ(crd->RecordCount(), 2);
  // Both cards have the number 10, so only the empty suffix tells this one from the other.
  ASSERT_TRUE(crd->Locate("PRSCRD_SUFF_CD", N));
  crd->Edit();
  crd->FieldByName("PRSCRD_IN_ARCHIVE")->SetValue(1);
  crd->Post();
  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString() << Boxes.Texts().join('\n').toStdString();
  // In SQL a comparison with NULL by the equals sign is never true, so the card without a suffix
  // would match no row and its change would be lost.
  EXPECT_TRUE(Dm->SqlText.contains("PRSCRD_SUFF_CD IS NOT DISTINCT FROM :OLD_PRSCRD_SUFF_CD")) << Dm->SqlText.toStdString();
  EXPECT_EQ(Count("PERSCRD", "PRSCRD_IN_ARCHIVE = 1 AND PRSCRD_SUFF_CD IS NULL"), 1);
  EXPECT_EQ(Count("PERSCRD", "PRSCRD_IN_ARCHIVE = 0 AND PRSCRD_SUFF_CD = '2'"), 1);
  crd = Dm->IBqryPersCrdEdt;
  // The card with the suffix is deleted next; the counts after the save prove that its twin
  // without one stays.
  ASSERT_TRUE(crd->Locate("PRSCRD_SUFF_CD", "2"));
  EXPECT_EQ(crd->FieldByName("C_PRSCRD_NMB_EXT")->AsString(), "10.2");
  crd->Delete();
  ASSERT_TRUE(Dm->SavePrs());
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 100"), 1);
  EXPECT_EQ(Count("PERSCRD", "PRS_CD = 100 AND PRSCRD_SUFF_CD IS NULL"), 1);
}

TEST_F(DMPersRecsTest, CardNumbersFromTwoConnectionsNeverRepeat) {
  // Declared before the objects that use it, so that it is destroyed after them.
  std::unique_ptr<TIBDatabase> db2 = OpenConnection();
  TDtMdObj obj2(nullptr, db2.get());
  TDtMdPers dm2(nullptr, &obj2);
  std::set<int> seen;
  for (int i = 0; i < 10; ++i)
    for (TDtMdPers* dm : {Dm.get(), &dm2}) {
      // The connections take turns, so each call has to see the number that the other one has just
      // stored.
      const int n = dm->GetNewPrsCrdNmb(11);
      EXPECT_TRUE(seen.insert(n).second) << n;
    }
  // Twenty different numbers between 101 and 120 leave no room for a gap.
  EXPECT_EQ(*seen.begin(), 101);
  EXPECT_EQ(*seen.rbegin(), 120);
  // The department's counter holds the last number given out, not the next free one.
  EXPECT_EQ(Scalar("SELECT PRSCRD_NMB FROM PODR WHERE PODR_ID = 11").toInt(), 120);
  EXPECT_EQ(Dm->GetNewPrsCrdNmb(10), 1);  // a department without a counter starts it
  EXPECT_TRUE(Errors.Messages.isEmpty());
  // While another workstation holds the counter, no number is handed out;
  // afterwards the count goes on from its number.
  SqlRowLock lock(db2.get(), "UPDATE PODR SET PRSCRD_NMB = PRSCRD_NMB + 1 WHERE PODR_ID = 11");
  // The held update has moved the counter to 121 without committing it. The call must answer -1
  // with one message and must not use up a number.
  EXPECT_EQ(Dm->GetNewPrsCrdNmb(11), -1);
  EXPECT_EQ(Errors.Messages.size(), 1);
  lock.Commit();
  // After the commit 121 belongs to the other workstation, so 122 comes next.
  EXPECT_EQ(Dm->GetNewPrsCrdNmb(11), 122);
}
