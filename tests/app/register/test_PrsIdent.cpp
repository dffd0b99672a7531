// The identification module: the patient of an answer, the fund's codes,
// names and birth date, the policy, and the check that a row names this
// database's patient as it was queried.
#include "PrsIdentFixture.h"
#include "ServerPair.h"

#include <gtest/gtest.h>

// Each test feeds one queried row and its answers through AddRow, points the identification module
// Ident at the datasets Q() and A(), and reads the outcome back from the database with Scalar and
// Count. Two more channels are checked beside the tables: Log, to which the update methods append
// one line per outcome, and Boxes, which records the questions shown and supplies the user's
// reply. Both accumulate over a test, so a test that calls a method again clears them first or
// expects the old content still there. The tests move from finding the patient, through codes,
// names and birth date, to the policy, where the insurer, the dates and the user's reply decide
// between correcting a policy and adding one.
TEST_F(PrsIdentTest, FindPrsByAnswer) {
  struct Case {
    const char* What;
    TVals Answer;
    QVariant PrsCd;
  };
  const TVals petrov{{"FAM", "ПЕТРОВ"}, {"IM", "иван"},  {"OT", "Сергеевич"}, {"DR", QDate(1970, 2, 1)},
                     {"W", "1"},        {"VPOLIS", 1},   {"NPOLIS", "222"},   {"SMO", "72001"}};
  const TVals sidorov{{"FAM", "Сидоров"}, {"IM", "Пётр"}, {"DR", QDate(2020, 5, 5)}, {"W", "1"},
                      {"VPOLIS", 1},      {"SPOLIS", "АБ"}, {"NPOLIS", "0000"},      {"SMO", "72005"}};
  const Case cases[] = {
      {"names in another case", With(IvanovaAnswer(), {{"FAM", "иВаНоВа"}, {"OT", "ПЕТРОВНА"}}), 100},
      {"series 0000 is none", With(IvanovaAnswer(), {{"SPOLIS", "0000"}}), 100},
      {"series empty is none", With(IvanovaAnswer(), {{"SPOLIS", ""}}), 100},
      {"another number", With(IvanovaAnswer(), {{"NPOLIS", "112"}}), VarNull()},
      {"another sex", With(IvanovaAnswer(), {{"W", "1"}}), VarNull()},
      {"a patronymic where there is none", With(sidorov, {{"OT", "Иванович"}}), VarNull()},
      {"no patronymic, number 0000", sidorov, 300},
      {"the insurer succeeded by the answer's", petrov, 200},
      {"an insurer of another region", With(petrov, {{"SMO", "66001"}}), VarNull()},
  };
  int n = 0;
  // Rows are not cleared between the cases, so each call has to work on the answer just added,
  // under its own ID_PAC.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    AddRow({{"ID_PAC", QString::number(++n)}}, {c.Answer});
    // 0 is the expected result of no case, so a call that left the variable untouched would fail
    // both the found and the not found cases.
    QVariant prsCd = 0;
    Ident->FindPrsByAnswer(A(), prsCd);
    // Compared as text: a null code becomes an empty string, and the integer type of the expected
    // code does not matter.
    EXPECT_EQ(VarToStr(prsCd), VarToStr(c.PrsCd));
  }
  // Not finding a patient is an ordinary result for these nine answers: neither a box nor an
  // error. Only the missing sex below is told to the user.
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  EXPECT_TRUE(Errors.Messages.isEmpty());
  AddRow({{"ID_PAC", "w"}}, {With(IvanovaAnswer(), {{"W", VarNull()}})});
  // Starts from a real patient code to show that a search given up early clears it; otherwise the
  // caller would go on with the patient of an earlier answer.
  QVariant prsCd = 100;
  Ident->FindPrsByAnswer(A(), prsCd);
  EXPECT_TRUE(VarIsClear(prsCd));
  EXPECT_EQ(Boxes.Texts(), QStringList{"В файле ответа не указан пол пациента: Fam = 'Иванова', Im = 'Анна'"});
}

TEST_F(PrsIdentTest, UpdatePrsIdntCodes) {
  // Not yet known: both written.
  AddRow(Ivanova(), {IvanovaAnswer()});
  EXPECT_TRUE(Ident->UpdatePrsIdntCodes(Q(), A(), Log));
  EXPECT_EQ(Scalar("SELECT PRS_ID_TFOMS FROM PERSON WHERE PRS_CD = 100").toString(), "T100");
  EXPECT_EQ(Scalar("SELECT PRS_IDNT_ERR_CD FROM PERSON WHERE PRS_CD = 100").toInt(), 202);
  // Identifier and answer code go into PERSON as one change, and share one log line.
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, Записаны идентификатор ТФОМС: T100, код ответа: 202"});
  // The same again: nothing written.
  EXPECT_TRUE(Ident->UpdatePrsIdntCodes(Q(), A(), Log));
  EXPECT_EQ(Changes(), 1);
  // No identifier and no code: NULL and 0.
  A()->Edit();
  // The answer is edited in place, so the queried row stays the same and only the emptied fields
  // can cause the second change.
  A()->FieldByName("EXTNR")->Clear();
  A()->FieldByName("CODEREM")->Clear();
  A()->Post();
  EXPECT_TRUE(Ident->UpdatePrsIdntCodes(Q(), A(), Log));
  EXPECT_TRUE(Scalar("SELECT PRS_ID_TFOMS FROM PERSON WHERE PRS_CD = 100").isNull());
  // The two columns treat a missing value differently: the old identifier T100 is erased to NULL,
  // while the answer code 202 becomes 0.
  EXPECT_EQ(Scalar("SELECT PRS_IDNT_ERR_CD FROM PERSON WHERE PRS_CD = 100").toInt(), 0);
  EXPECT_EQ(Changes(), 2);
}

TEST_F(PrsIdentTest, ARowThatIsNotThisDatabasesPatientAsQueriedWritesNothing) {
  struct Case {
    const char* What;
    TVals Qry;
    const char* Line;
  };
  // The first two codes fail before any data is compared: 72-1 is not a number and 999 belongs to
  // nobody. The other rows name an existing patient but differ in surname or birth date; the last
  // puts Иванова's data under Петров's code 200.
  const Case cases[] = {
      {"no code", With(Ivanova("72-1"), {}), "ID_PAC=72-1, Пациент не найден в базе данных"},
      {"no such patient", With(Ivanova("999"), {}), "ID_PAC=999, Пациент не найден в базе данных"},
      {"another surname", With(Ivanova(), {{"FAM", "Иванов"}}), "ID_PAC=100, Данные запроса не совпадают с данными пациента"},
      {"another birth date", With(Ivanova(), {{"DR", QDate(1980, 3, 16)}}),
       "ID_PAC=100, Данные запроса не совпадают с данными пациента"},
      {"no birth date", With(Ivanova(), {{"DR", VarNull()}}), "ID_PAC=100, Данные запроса не совпадают с данными пациента"},
      {"another patient's data", With(Ivanova("200"), {}), "ID_PAC=200, Данные запроса не совпадают с данными пациента"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The answer differs in surname, birth date and insurer, so each of the three updates would
    // have something to write if it skipped the check of the queried row.
    AddRow(c.Qry, {With(IvanovaAnswer(), {{"FAM", "Петрова"}, {"DR", QDate(1981, 1, 1)}, {"SMO", "72005"}})});
    Log.clear();
    EXPECT_FALSE(Ident->UpdatePrsIdntCodes(Q(), A(), Log));
    EXPECT_FALSE(Ident->UpdatePrsHist(Q(), A(), Log));
    EXPECT_FALSE(Ident->UpdatePrsPolicy(Q(), A(), Log));
    // Each method makes the check itself and logs its own refusal, hence the same line three
    // times.
    EXPECT_EQ(Log, QStringList({c.Line, c.Line, c.Line}));
    ClearRows();
  }
  EXPECT_EQ(Changes(), 0);
  // Three name records and three policies are what the fixture starts with, one policy each for
  // patients 100, 200 and 300.
  EXPECT_EQ(Count("PERSHIST"), 3);
  EXPECT_EQ(Count("PERSINS"), 3);
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  // A child queried under his mother's data is his mother's... as sent.
  AddRow({{"ID_PAC", "300"}, {"FAM", "Иванова"}, {"IM", "Анна"}, {"DR", QDate(1980, 3, 15)}, {"W", 2}},
         {{{"EXTNR", "T300"}, {"CODEREM", 200}}});
  // The row carries Иванова's names, birth date and sex under the code 300. It is accepted, and
  // the identifier goes to 300, the code in ID_PAC, not to the mother's 100.
  EXPECT_TRUE(Ident->UpdatePrsIdntCodes(Q(), A(), Log));
  EXPECT_EQ(Scalar("SELECT PRS_ID_TFOMS FROM PERSON WHERE PRS_CD = 300").toString(), "T300");
}

TEST_F(PrsIdentTest, UpdatePrsHist) {
  // Names equal but for letter case, same birth date: nothing.
  AddRow(Ivanova(), {With(IvanovaAnswer(), {{"FAM", "ИВАНОВА"}, {"OT", "петровна"}})});
  EXPECT_TRUE(Ident->UpdatePrsHist(Q(), A(), Log));
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100"), 1);
  EXPECT_TRUE(Log.isEmpty());
  // Another surname and birth date: a name record of today, the birth date.
  ClearRows();
  // The empty patronymic counts as a value of the new name: the record gets NULL and does not
  // inherit Петровна from the old one.
  AddRow(Ivanova(), {With(IvanovaAnswer(), {{"FAM", "Петрова"}, {"OT", VarNull()}, {"DR", QDate(1980, 3, 5)}})});
  EXPECT_TRUE(Ident->UpdatePrsHist(Q(), A(), Log));
  EXPECT_EQ(Count("PERSHIST", QStringLiteral("PRS_ID = 100 AND PRS_SURNAME = 'Петрова' AND PRS_PATRONYMIC IS NULL "
                                              "AND PRS_SEX = 'Ж' AND PRS_DT_UPDATE = '%1'")
                                  .arg(DateToStr(Today()))),
            1);
  EXPECT_EQ(Scalar("SELECT PRS_DT_BITH FROM PERSON WHERE PRS_CD = 100").toDate(), QDate(1980, 3, 5));
  // The name record and the birth date are two separate changes with a log line each, so one can
  // be written without the other.
  EXPECT_EQ(Changes(), 2);
  EXPECT_EQ(Log, QStringList({"ID_PAC=100, Добавлена запись ФИО: Петрова Анна, пол: Ж",
                              "ID_PAC=100, Дата рождения изменена на 05.03.1980"}));
  // An answer whose birth date did not read never changes the patient's.
  ClearRows();
  // The queried birth date has to be the new 05.03.1980: the step above changed the patient's, and
  // a row still asking with 15.03.1980 would be refused before the answer's empty date was looked
  // at.
  AddRow(With(Ivanova(), {{"DR", QDate(1980, 3, 5)}}), {With(IvanovaAnswer(), {{"DR", VarNull()}})});
  Log.clear();
  EXPECT_TRUE(Ident->UpdatePrsHist(Q(), A(), Log));
  EXPECT_EQ(Scalar("SELECT PRS_DT_BITH FROM PERSON WHERE PRS_CD = 100").toDate(), QDate(1980, 3, 5));
}

// Makes the insert of a second name record fail on a uniqueness rule, to check which Russian text
// replaces the database's error. The two tests differ only in how that rule is declared.
class PrsIdentKeyTest : public PrsIdentTest {
public:
  // ddl must allow one PERSHIST record per PRS_ID; line is the whole expected log line, with its
  // ID_PAC prefix.
  void Run(const char* ddl, const char* line) {
    // The rule can be added because each patient has a single name record so far; the surname
    // Петрова then asks for a second one for patient 100, which breaks it.
    ExecCommitted({QString::fromUtf8(ddl)});
    AddRow(Ivanova(), {With(IvanovaAnswer(), {{"FAM", "Петрова"}})});
    // The name step failed, the birth date needed nothing.
    EXPECT_TRUE(Ident->UpdatePrsHist(Q(), A(), Log));
    // The failure shows up here and not in the result: UpdatePrsHist still returns true, so a
    // caller has to read Log to learn that the name was not written.
    EXPECT_EQ(Log, QStringList{QString::fromUtf8(line)});
    EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100"), 1);
    Log.clear();
  }
};

// A named constraint is reported as a key violation.
TEST_F(PrsIdentKeyTest, UpdatePrsHistReplacesThePrimaryOrUniqueKeyError) {
  Run("ALTER TABLE PERSHIST ADD CONSTRAINT UQ_PERSHIST_TEST UNIQUE (PRS_ID)",
      "ID_PAC=100, Нарушение защиты первичного или уникального ключа. (Возможно есть записи с таким же ключем в этой "
      "таблице)");
}

// A bare unique index on the same column is reported as a duplicate value, with another text than
// the constraint above, so both replacements need a test.
TEST_F(PrsIdentKeyTest, UpdatePrsHistReplacesTheDuplicateValueError) {
  Run("CREATE UNIQUE INDEX UQ_PERSHIST_TEST ON PERSHIST (PRS_ID)",
      "ID_PAC=100, Попытка записать дублируемое значение. (Возможно такая запись уже существует)");
}

namespace {
// The question mixes two sources: series and number are those the patient was queried with, the
// insurer is the answer's. NULL stands for an absent value, and a present one is quoted.
const char* const cAskNew =
    "Полис пациента 100, серия: NULL, №: '111' для СМО: 72005 не найден. Создать новый полис?";
// Asked right after the first question, in group mode only.
const char* const cAskAll = "Повторить выбранную операцию для всех однотипных случаев?";
}  // namespace

TEST_F(PrsIdentTest, UpdatePrsPolicyFoundOrCorrected) {
  // Found as the fund has it: nothing, and no line.
  AddRow(Ivanova(), {IvanovaAnswer()});
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_TRUE(Log.isEmpty());
  EXPECT_EQ(Count("PERSINS"), 3);
  // Found, another number by the fund: the queried policy takes it.
  A()->Edit();
  // Only the number differs now: the patient was queried with 111 and the fund answers with the
  // 16-digit one, the insurer being the same.
  A()->FieldByName("NPOLIS")->SetValue("7200000000000111");
  A()->Post();
  Q()->Edit();
  Q()->FieldByName("NPOLIS")->SetValue("111");
  Q()->Post();
  // the answer's number is searched as the queried one: not found, the user says No
  Boxes.SetAnswer(false);
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  // No question is put: the queried policy is found with the answer's insurer, so row 101 is
  // corrected in place and the number of policies stays at three.
  EXPECT_EQ(Boxes.Texts(), QStringList{});
  EXPECT_EQ(Scalar("SELECT PRSINS_POLICY_NMB FROM PERSINS WHERE PRSINS_ID = 101").toString(), "7200000000000111");
  EXPECT_EQ(Count("PERSINS"), 3);
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, Полис изменён: вид 3, серия: NULL, №: 7200000000000111"});
  EXPECT_EQ(Changes(), 1);
  // An answer's SMO that is not known: false, nothing.
  ClearRows();
  AddRow(Ivanova(), {With(IvanovaAnswer(), {{"SMO", "99999"}})});
  Log.clear();
  // An insurer code missing from the directory stops the method before it writes, so the count of
  // changes stays at the one from the correction above.
  EXPECT_FALSE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, СМО ответа '99999' не найдена в справочнике страховых компаний"});
  EXPECT_EQ(Changes(), 1);
}

// The same row and answer are substituted twice, once for each reply. In the checks INSC_CD 2 is
// the insurer 72005 and INSC_CD 4 is 72008.
TEST_F(PrsIdentTest, UpdatePrsPolicyNewPolicy) {
  // Сидоров is queried with his 72005 policy; the fund has him with 72008.
  const char* ask = "Полис пациента 300, серия: 'АБ', №: NULL для СМО: 72008 не найден. Создать новый полис?";
  // The query has no NPOLIS, hence №: NULL in the question, although the answer brings the number
  // 555.
  AddRow({{"ID_PAC", "300"}, {"FAM", "Сидоров"}, {"IM", "Пётр"}, {"DR", QDate(2020, 5, 5)}, {"W", 1}, {"VPOLIS", 1},
          {"SPOLIS", "АБ"}, {"SMO", "72005"}},
         {{{"FAM", "Сидоров"}, {"IM", "Пётр"}, {"W", "1"}, {"VPOLIS", 3}, {"NPOLIS", "555"}, {"SMO", "72008"},
           {"DBEG", QDate(2023, 3, 1)}, {"CODEREM", 202}}});
  // No: no new policy; the queried one takes the fund's type, series and number.
  Boxes.SetAnswer(false);
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Boxes.Texts(), QStringList{ask});
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 300 AND INSC_CD = 4"), 0);
  // The insurer stays 72005 (INSC_CD 2): after a No the policy takes type 3, no series and number
  // 555 from the answer, but is not moved to 72008.
  EXPECT_EQ(Count("PERSINS", "PRSINS_ID = 103 AND INSC_CD = 2 AND PLCYTP_ID = 3 AND PRSINS_POLICY_SER IS NULL "
                             "AND PRSINS_POLICY_NMB = '555'"),
            1);
  // Puts policy 103 back as it was queried; with the fund's values left in it, the second call
  // would not start from the same state as the first.
  ExecCommitted({"UPDATE PERSINS SET PLCYTP_ID = 1, PRSINS_POLICY_SER = 'АБ', PRSINS_POLICY_NMB = NULL "
                 "WHERE PRSINS_ID = 103"});
  // Yes: his policy closes the day before the answer's start, the new one starts on it.
  Boxes.Clear();
  Boxes.SetAnswer(true);
  Log.clear();
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Boxes.Texts(), QStringList{ask});
  // The start 01.03.2023 less one day gives 28.02.2023, so the two policies neither overlap nor
  // leave a gap.
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 103").toDate(), QDate(2023, 2, 28));
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRS_CD = 300 AND INSC_CD = 4 AND PLCYTP_ID = 3 "
                   "AND PRSINS_POLICY_SER IS NULL AND PRSINS_POLICY_NMB = '555' AND TPP_CD = 1")
                .toDate(),
            QDate(2023, 3, 1));
  EXPECT_EQ(Log, QStringList{"ID_PAC=300, Добавлен полис серия: NULL, №: 555 с 01.03.2023 для СМО: 72008"});
  EXPECT_EQ(Changes(), 2);
}

// A predecessor's end date takes precedence over the answer's start. Policy 102 belongs to 72010
// while the query names its successor 72001, so it closes on 31.12.2022 and the new one starts on
// 01.01.2023, not on the answer's 01.06.2023.
TEST_F(PrsIdentTest, UpdatePrsPolicyClosesThePredecessorsPolicyOnItsEndDate) {
  // Petrov is queried with 72001, whose predecessor 72010 ended 31.12.2022.
  AddRow({{"ID_PAC", "200"}, {"FAM", "Петров"}, {"IM", "Иван"}, {"OT", "Сергеевич"}, {"DR", QDate(1970, 2, 1)},
          {"W", 1}, {"VPOLIS", 1}, {"NPOLIS", "222"}, {"SMO", "72001"}},
         {{{"FAM", "Петров"}, {"IM", "Иван"}, {"OT", "Сергеевич"}, {"W", "1"}, {"VPOLIS", 3}, {"NPOLIS", "777"},
           {"SMO", "72005"}, {"DBEG", QDate(2023, 6, 1)}, {"CODEREM", 206}}});
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 102").toDate(), QDate(2022, 12, 31));
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRS_CD = 200 AND INSC_CD = 2").toDate(), QDate(2023, 1, 1));
}

TEST_F(PrsIdentTest, UpdatePrsPolicyOfAPatientQueriedWithoutPolicy) {
  // Policy 104 has neither insurer nor number: the record of a patient without a known policy. It
  // lies beside the real policy 101, so the method has to choose which one to close.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (104, 100, 1, '01.01.2020')"});
  // Series 0000, number 0000 and insurer 72000 are the placeholder sent for such a patient. The
  // question below shows both zeros as NULL.
  AddRow(With(Ivanova(), {{"VPOLIS", 1}, {"SPOLIS", "0000"}, {"NPOLIS", "0000"}, {"SMO", "72000"}}),
         {With(IvanovaAnswer(), {{"SMO", "72005"}, {"NPOLIS", "555"}, {"DBEG", QDate(2023, 3, 1)}})});
  // No reply was set, and the new policy is still created: Boxes says Yes unless told otherwise.
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Boxes.Texts(),
            QStringList{"Полис пациента 100, серия: NULL, №: NULL для СМО: 72005 не найден. Создать новый полис?"});
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 104").toDate(), QDate(2023, 2, 28));
  // Only the policy matching the query is closed; 101, which the query did not name, stays open.
  EXPECT_TRUE(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 101").isNull());
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRS_CD = 100 AND INSC_CD = 2").toDate(), QDate(2023, 3, 1));
}

TEST_F(PrsIdentTest, UpdatePrsPolicyOfAPatientQueriedWithoutPolicyNoNewOne) {
  AddRow(With(Ivanova(), {{"VPOLIS", 1}, {"SPOLIS", "0000"}, {"NPOLIS", "0000"}, {"SMO", "72000"}}),
         {With(IvanovaAnswer(), {{"SMO", "72005"}, {"NPOLIS", "555"}})});
  Boxes.SetAnswer(false);
  // Nothing of the placeholder to correct: said so, nothing written.
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, Полис. Запрос на обновление не подготовлен!"});
  EXPECT_EQ(Changes(), 0);
  EXPECT_EQ(Count("PERSINS"), 3);
}

// The new policy's start is what the old one's end is worked out from, so without DBEG the method
// stops before touching either.
TEST_F(PrsIdentTest, UpdatePrsPolicyWithoutBeginDateEndsNoPolicy) {
  AddRow(With(Ivanova(), {{"VPOLIS", 1}, {"SPOLIS", "0000"}, {"NPOLIS", "0000"}, {"SMO", "72000"}}),
         {With(IvanovaAnswer(), {{"SMO", "72005"}, {"NPOLIS", "555"}, {"DBEG", VarNull()}})});
  // Already ended on 31.12.2020: a close with an empty date would wipe that end date, which the
  // check below would show.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG, PRSINS_DT_END) "
                 "VALUES (104, 100, 1, '01.01.2020', '31.12.2020')"});
  EXPECT_FALSE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, В ответе не указана дата начала полиса (DBEG)"});
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 104").toDate(), QDate(2020, 12, 31));
  EXPECT_EQ(Count("PERSINS"), 4);
}

// Closing the old policy and adding the new one stand or fall together. Were the close kept after
// the missing type stopped the insert, the patient would be left with no open policy.
TEST_F(PrsIdentTest, UpdatePrsPolicyWithoutTypeFailsAndRollsTheCloseBack) {
  AddRow(Ivanova(), {With(IvanovaAnswer(), {{"SMO", "72005"}, {"VPOLIS", VarNull()}, {"DBEG", QDate(2023, 3, 1)}})});
  EXPECT_FALSE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  EXPECT_EQ(Log, QStringList{"ID_PAC=100, В ответе не указан вид полиса (VPOLIS)"});
  // The error handler gets the bare text; the ID_PAC prefix is added only in Log.
  EXPECT_EQ(Errors.Messages, QStringList{"В ответе не указан вид полиса (VPOLIS)"});
  EXPECT_TRUE(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 101").isNull());
  EXPECT_EQ(Count("PERSINS"), 3);
  EXPECT_EQ(Changes(), 0);
}

TEST_F(PrsIdentTest, UpdatePrsPolicyInGroupModeCreatesTheLaterOnesWithoutAsking) {
  Ident->SetGroupMode(true);
  AddRow(Ivanova(), {With(IvanovaAnswer(), {{"SMO", "72005"}, {"DBEG", QDate(2023, 3, 1)}})});
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  // The first Yes creates this policy, the second sets the flag that CreatePolicyForAll returns. A
  // later patient in the same mode is then served without a question.
  EXPECT_EQ(Boxes.Texts(), QStringList({cAskNew, cAskAll}));
  EXPECT_TRUE(Ident->CreatePolicyForAll());
  AddRow({{"ID_PAC", "200"}, {"FAM", "Петров"}, {"IM", "Иван"}, {"DR", QDate(1970, 2, 1)}, {"W", 1}, {"VPOLIS", 1},
          {"NPOLIS", "222"}, {"SMO", "72010"}},
         {{{"FAM", "Петров"}, {"IM", "Иван"}, {"W", "1"}, {"VPOLIS", 3}, {"NPOLIS", "777"}, {"SMO", "72005"},
           {"DBEG", QDate(2023, 6, 1)}, {"CODEREM", 206}}});
  EXPECT_TRUE(Ident->UpdatePrsPolicy(Q(), A(), Log));
  // Still the two boxes of the first patient, though Петров's policy 777 was created as well.
  EXPECT_EQ(Boxes.Texts().size(), 2);
  EXPECT_EQ(Count("PERSINS", "INSC_CD = 2 AND PRS_CD IN (100, 200)"), 2);
}

// Two operators substitute one answer file: B says Yes and commits while A's
// question is open; A's Yes then finds the answer's policy added, and the
// patient has one new policy.
TEST_F(PrsIdentTest, TwoOperatorsAddOnePolicyOnce) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  {
    // B's module lives in this inner block, so it is gone before the pair is stopped at the end.
    TDtMdPrsIdent identB(nullptr, pair.ObjB());
    AddRow({{"ID_PAC", "300"}, {"FAM", "Сидоров"}, {"IM", "Пётр"}, {"DR", QDate(2020, 5, 5)}, {"W", 1}, {"VPOLIS", 1},
            {"SPOLIS", "АБ"}, {"SMO", "72005"}},
           {{{"FAM", "Сидоров"}, {"IM", "Пётр"}, {"W", "1"}, {"VPOLIS", 3}, {"NPOLIS", "555"}, {"SMO", "72008"},
             {"DBEG", QDate(2023, 3, 1)}, {"CODEREM", 202}}});
    QStringList asked, logB;
    bool resultB = false;
    // A's question: B substitutes the same row (answering Yes) before A answers Yes.
    TMsgHandler prev = SetMsgHandler([&](TMsgKind, const QString&, const QString& text) {
      asked << text;
      // Only the first question starts B. B's own question comes back into this same handler as
      // the second one and just gets Yes; without the size check the calls would nest without end.
      if (asked.size() == 1) resultB = identB.UpdatePrsPolicy(Q(), A(), logB);
      return true;
    });
    const bool resultA = Ident->UpdatePrsPolicy(Q(), A(), Log);
    // The handler refers to local variables of this block, so the previous one is put back before
    // they go.
    SetMsgHandler(prev);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(resultB);
    EXPECT_EQ(logB, QStringList{"ID_PAC=300, Добавлен полис серия: NULL, №: 555 с 01.03.2023 для СМО: 72008"});
    EXPECT_TRUE(resultA);
    // A has to look again after the reply: its search before the question is out of date once B
    // has committed. Finding the policy there counts as success, so the result is true.
    EXPECT_EQ(Log, QStringList{"ID_PAC=300, Полис уже добавлен"});
  }
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 300 AND INSC_CD = 4"), 1);
  EXPECT_EQ(Scalar("SELECT PRSINS_DT_END FROM PERSINS WHERE PRSINS_ID = 103").toDate(), QDate(2023, 2, 28));
  // A's module is released before the pair stops, as B's was at the end of the block.
  Ident.reset();
  pair.Stop();
}
