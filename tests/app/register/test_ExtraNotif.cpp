// The emergency notification module and its editor on the notification
// fixture: a new notification's defaults, the field rules with the
// validators' refusals, the save checks in their order, the write of the
// notification with its studies in one transaction (and its rollback that
// keeps the edits), the delete of both in one transaction, and the editor
// offscreen: the patient's sex, the source-of-data rule, the code lists,
// the laboratory check list and the clear of the studies.
#include "ExtraNotifFixture.h"

#include "CheckListBox.h"
#include "ExtraNotifEdt.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "RepPrmCheckLst.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

// Appends to the caller's list and returns that same list, so it can be filled inside the call
// that needs it. Nothing is cleared first, which is why the tests pass a newly declared list each
// time.
TStringList& Ids(TStringList& list, std::initializer_list<const char*> ids) {
  for (const char* id : ids) list.Add(QLatin1String(id));
  return list;
}

}  // namespace

TEST_F(ExtraNotifTest, NewNotificationTakesItsIdAtOnceWithTodaysDefaults) {
  // GEN_ID with a step of 0 reads the generator without moving it, so the measurement does not
  // spend a number itself.
  const int before = ValueCommitted("SELECT GEN_ID(GEN_EXNTF_ID, 0) FROM RDB$DATABASE").toInt();
  Notif->SetPerson(Man.get());
  // A null id asks for a new notification; an existing id opens the stored one.
  ASSERT_TRUE(Notif->OpenExtraNotif(VarNull()));
  Notif->SetEdtMode(3);
  // The number is drawn on opening, before any save, so the studies can refer to their
  // notification while both are still unsaved.
  EXPECT_EQ(F("EXNTF_ID")->AsInteger(), before + 1);
  // The null in the last pair is an expectation too: the examination must start out empty, not as
  // 0.
  const std::pair<const char*, QVariant> defaults[] = {
      {"PRS_ID", cPetrov},   {"EXNTF_DT", Today()}, {"EXNTF_DT_DS", Today()},       {"DTSRCINF_ID", 1},
      {"EXNTF_REINF", 0},    {"EXNTF_KAOL", 0},     {"EXNTF_LPU_OTHER_REQ", 0},      {"MEDVWTP_ID", VarNull()}};
  for (const auto& [field, value] : defaults) EXPECT_TRUE(VarSame(F(field)->Value(), value)) << field;
  // An abandoned new notification writes nothing; its id is spent.
  Notif->CancelExtraNotif();
  EXPECT_EQ(Count("EXTRANOTIF"), 0);
  // A generator works outside transactions, so cancelling does not give the number back and gaps
  // in the ids are normal.
  EXPECT_EQ(ValueCommitted("SELECT GEN_ID(GEN_EXNTF_ID, 0) FROM RDB$DATABASE").toInt(), before + 1);
}

// The first half sets valid values and checks what each rule fills in. The second half tries bad
// values on the same record and relies on those values still being there.
TEST_F(ExtraNotifTest, FieldRulesFillTheNamesAndRefuseUnknownValues) {
  Notif->SetPerson(Woman.get());
  ASSERT_TRUE(Notif->OpenExtraNotif(VarNull()));
  Notif->SetEdtMode(3);
  // The code is typed in lower case to show that the rule raises it to upper case before it finds
  // the name.
  F("DSUN_CD")->SetText("a51.0");
  EXPECT_EQ(F("DSUN_CD")->AsString(), "A51.0");
  EXPECT_EQ(F("DS_NAME_JOIN")->AsString(), "Первичный сифилис половых органов");
  // The detecting institution follows the confirming one, then changes on its own.
  F("LPU_ID_CONF")->SetValue(2);
  EXPECT_EQ(F("LPU_ID_FIND")->AsInteger(), 2);
  EXPECT_EQ(F("C_LPU_CONF_DESCR")->AsString(), "Рег: 72, Код: 720002, Областной КВД");
  EXPECT_EQ(F("C_LPU_FIND_DESCR")->AsString(), "Рег: 72, Код: 720002, Областной КВД");
  // The order matters: setting the confirming institution overwrites the detecting one, so a
  // different detecting institution has to be set afterwards. Here 2 was copied across, then 1
  // replaces it on one side only.
  F("LPU_ID_FIND")->SetValue(1);
  EXPECT_EQ(F("LPU_ID_CONF")->AsInteger(), 2);
  EXPECT_EQ(F("LPU_NAME_FIND")->AsString(), "Городская поликлиника");
  // The typed specialty code 17 is resolved to the key 5; the save stores the key, while the user
  // sees the code.
  F("MDSPC_CD_V021")->SetText("17");
  EXPECT_EQ(F("MDSPC_ID")->AsInteger(), 5);
  EXPECT_EQ(F("MDSPC_NAME")->AsString(), "Дерматовенерология");
  F("USLGRP_ID")->SetValue(2);
  EXPECT_EQ(F("USLGRP_NAME")->AsString(), "Поликлиника");
  F("DTSRCINF_ID")->SetValue(2);
  F("MEDVWTP_ID")->SetValue(3);
  // Going back from source 2 to source 1 empties the examination, so the 3 set a line earlier must
  // be gone.
  F("DTSRCINF_ID")->SetValue(1);
  EXPECT_TRUE(F("MEDVWTP_ID")->IsNull());

  // Unknown or cleared values: the validator's message, the value kept.
  const struct {
    // The setter is a function because the ways in differ: typed text, a value from a lookup or a
    // clear. Kept is what the steps above left in the field, for example institution 2 as
    // confirming and 1 as detecting.
    const char* Field;
    std::function<void(TField*)> Set;
    const char *Message, *Kept;
  } refused[] = {
      {"DSUN_CD", [](TField* f) { f->SetText("z99.9"); }, "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'",
       "A51.0"},
      {"DSUN_CD", [](TField* f) { f->SetText(" "); }, "Не указан код диагноза", "A51.0"},
      {"LPU_ID_CONF", [](TField* f) { f->SetValue(99); }, "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'", "2"},
      {"LPU_ID_CONF", [](TField* f) { f->Clear(); }, "Не указано значение поля 'ЛПУ'", "2"},
      {"LPU_ID_FIND", [](TField* f) { f->SetValue(77); }, "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'", "1"},
      {"MDSPC_CD_V021", [](TField* f) { f->SetText("99"); },
       "Значение поля 'Спец' не найдено в справочнике 'Специализация'", "17"},
      {"USLGRP_ID", [](TField* f) { f->SetValue(9); }, "Значение поля 'Грп усл' не найдено в справочнике 'Группа услуг'",
       "2"},
      {"USLGRP_ID", [](TField* f) { f->Clear(); }, "Не указано значение поля 'Грп усл'", "2"},
  };
  for (const auto& r : refused) {
    TField* f = F(r.Field);
    try {
      r.Set(f);
      // ADD_FAILURE records the failure without throwing, so the catch below is not entered and
      // the kept value is still compared.
      ADD_FAILURE() << r.Field << " accepted";
    } catch (const std::exception& e) {
      EXPECT_EQ(ExceptionMessage(e), QString::fromUtf8(r.Message)) << r.Field;
    }
    EXPECT_EQ(f->AsString(), QString::fromUtf8(r.Kept)) << r.Field;
  }
  // Institution 0 passes with empty texts; a blank specialty clears it.
  F("LPU_ID_CONF")->SetValue(0);
  // The detecting institution held 1 until now, so its 0 shows that the copying also works for
  // this value.
  EXPECT_EQ(F("LPU_ID_FIND")->AsInteger(), 0);
  EXPECT_TRUE(F("LPU_NAME_CONF")->IsNull());
  F("MDSPC_CD_V021")->SetText(" ");
  EXPECT_TRUE(F("MDSPC_CD_V021")->IsNull());
  EXPECT_TRUE(F("MDSPC_ID")->IsNull());
}

// Each case spoils one valid notification and calls the check directly, without saving. The check
// reports by throwing, and an empty expected message means that it returned normally.
TEST_F(ExtraNotifTest, SaveChecksRefuseInTheirOrder) {
  const struct {
    const char* Name;
    std::function<void(ExtraNotifTest*)> Change;
    const char* Message;  // empty: the checks pass
  } cases[] = {
      {"valid", [](ExtraNotifTest*) {}, ""},
      {"no confirming institution",
       [](ExtraNotifTest* t) {
         // With the validators in place the clear itself would be refused and the save check never
         // reached. Both are removed because a change of the confirming institution is carried
         // over to the detecting one. Both fields end up null, and the message names the
         // confirming one, which shows that it is checked first.
         for (const char* f : {"LPU_ID_CONF", "LPU_ID_FIND"}) t->F(f)->OnValidate = nullptr;
         t->F("LPU_ID_CONF")->Clear();
       },
       "Не указано значение поля 'ЛПУ подтверждения'"},
      {"no detecting institution",
       [](ExtraNotifTest* t) {
         // Here the confirming institution keeps its value, so the check gets past it to the
         // detecting one.
         t->F("LPU_ID_FIND")->OnValidate = nullptr;
         t->F("LPU_ID_FIND")->Clear();
       },
       "Не указано значение поля 'ЛПУ выявления'"},
      {"no specialty", [](ExtraNotifTest* t) { t->F("MDSPC_CD_V021")->SetText(""); },
       "Не указано значение поля 'Специальность'"},
      {"no service group",
       [](ExtraNotifTest* t) {
         // The service group also refuses a clear on its own, with a different text, so its
         // validator has to go before the save check can be seen.
         t->F("USLGRP_ID")->OnValidate = nullptr;
         t->F("USLGRP_ID")->Clear();
       },
       "Не указано значение поля 'Группа услуги'"},
      {"active, 17, neither",
       [](ExtraNotifTest* t) {
         // For source 2 with specialty code 17 and a group other than the hospital, the check
         // wants either INFSPCF_ID or MEDVWTP_ID, but not both. This case sets neither; the next
         // three set both, then one each.
         t->F("DTSRCINF_ID")->SetValue(2);
         t->F("MDSPC_CD_V021")->SetText("17");
       },
       "Не указано значение поля 'Особенности выявления'"},
      {"active, 17, both",
       [](ExtraNotifTest* t) {
         t->F("DTSRCINF_ID")->SetValue(2);
         t->F("MDSPC_CD_V021")->SetText("17");
         t->F("INFSPCF_ID")->SetValue(1);
         // The examination is set after the source, since a later change of the source to 1 would
         // empty it again.
         t->F("MEDVWTP_ID")->SetValue(2);
       },
       "Одновременно указаны поля 'Особенности выявления' и 'Медосмотр'"},
      {"active, 17, specifics only",
       [](ExtraNotifTest* t) {
         t->F("DTSRCINF_ID")->SetValue(2);
         t->F("MDSPC_CD_V021")->SetText("17");
         t->F("INFSPCF_ID")->SetValue(1);
       },
       ""},
      {"active, 17, examination only",
       [](ExtraNotifTest* t) {
         t->F("DTSRCINF_ID")->SetValue(2);
         t->F("MDSPC_CD_V021")->SetText("17");
         t->F("MEDVWTP_ID")->SetValue(2);
       },
       ""},
      {"active, 17, hospital, neither",
       [](ExtraNotifTest* t) {
         t->F("DTSRCINF_ID")->SetValue(2);
         t->F("MDSPC_CD_V021")->SetText("17");
         // Service group 1 is the hospital. It lifts the demand for specifics or an examination,
         // so the same record with neither now passes.
         t->F("USLGRP_ID")->SetValue(1);
       },
       ""},
      {"self-referral in hospital", [](ExtraNotifTest* t) { t->F("USLGRP_ID")->SetValue(1); },
       "При самостоятельном обращении не может быть указана группа услуга стационара"},
  };
  for (const auto& c : cases) {
    NewValid();
    c.Change(this);
    // Starts empty for each case and stays so when nothing is thrown, which matches the empty
    // message of the passing cases.
    QString message;
    try {
      Notif->CheckExtraNotif();
    } catch (const std::exception& e) {
      message = ExceptionMessage(e);
    }
    EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Name;
    // The unsaved record is dropped so that the next case does not begin with this one's changes.
    Notif->CancelExtraNotif();
  }
}

TEST_F(ExtraNotifTest, ExaminationInHospitalOnActiveDetectionIsRefusedAtPost) {
  NewValid();
  F("DTSRCINF_ID")->SetValue(2);
  F("USLGRP_ID")->SetValue(1);
  F("MEDVWTP_ID")->SetValue(1);
  // Here the refusal does not reach the test as an exception: the save returns false and the text
  // lands in the collected messages.
  EXPECT_FALSE(Notif->ApplyExtraNotif());
  EXPECT_EQ(Errors.Messages.value(0), "Медосмотр не указывается при активном выявлении в стационаре!");
  // The row is still an unsaved insert, so the user could correct it and save again.
  EXPECT_EQ(Edt()->State(), dsInsert);
  EXPECT_EQ(Count("EXTRANOTIF"), 0);
}

// A notification is first stored with all fourteen studies, then cut down to two, and lastly given
// a list that must be refused. The lists that describe the studies are compared after each change.
TEST_F(ExtraNotifTest, StudiesAreWrittenWithTheirNotificationAndDescribed) {
  NewValid();
  TStringList all;
  for (int i = 1; i <= 14; ++i) all.Add(QString::number(i));
  ASSERT_TRUE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, all));
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 0);  // cached until the save
  ASSERT_TRUE(Notif->ApplyExtraNotif());
  // The id is read after the save and must be the one under which the studies were written.
  const int id = F("EXNTF_ID")->AsInteger();
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD", QStringLiteral("EXNTF_ID = %1").arg(id)), 14);
  // A single null column would make the whole concatenation null, so this also shows that none of
  // the six was left empty.
  EXPECT_EQ(ValueCommitted("SELECT DSUN_CD || '|' || LPU_ID_CONF || '|' || LPU_ID_FIND || '|' || MDSPC_ID || '|' || "
                           "USLGRP_ID || '|' || EXNTF_NMB FROM EXTRANOTIF")
                .toString(),
            "A54.0|2|2|6|2|12");

  // Changed to studies 5 and 1: two rows, described in code order without the last "; ".
  ASSERT_TRUE(Notif->OpenExtraNotif(id));
  // Mode 2 goes with a stored notification that is being changed, as mode 3 goes with a new one.
  Notif->SetEdtMode(2);
  TStringList two;
  // The list replaces the previous studies and does not add to them. It is given as 5, 1 on
  // purpose, so that the description below has to sort it.
  ASSERT_TRUE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, Ids(two, {"5", "1"})));
  ASSERT_TRUE(Notif->ApplyExtraNotif());
  // Of the 14 stored rows 2 are left, so the save also deletes the studies that dropped out of the
  // list.
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 2);
  EXPECT_EQ(Notif->LabStudyDescr(Notif->IBqryExtrNtfLbStdEdt), "1, Серологическое КСР; 5, Серологическое ИФА");
  TStringList read;
  // The way back from SetLabStudyIds: the rows of the dataset are read into a list of codes.
  TDtMdExtraNotif::GetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, read);
  EXPECT_EQ(read.Count(), 2);
  // A list item that is not a study code refuses the whole list.
  TStringList bad;
  // The first item, 3, is a valid code but must not be taken over either, because the second is
  // not a number. The description stays at studies 1 and 5, so a refused list leaves the earlier
  // choice whole.
  EXPECT_FALSE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, Ids(bad, {"3", "1); DELETE FROM LPU"})));
  EXPECT_EQ(Notif->LabStudyDescr(Notif->IBqryExtrNtfLbStdEdt), "1, Серологическое КСР; 5, Серологическое ИФА");
  EXPECT_FALSE(Errors.Messages.isEmpty());
  // A closed dataset gives an empty description instead of an error. This is the dataset of the
  // patient's list, not the one being edited.
  EXPECT_EQ(Notif->LabStudyDescr(Notif->IBqryExtrNtfLbStd), QString());  // the list is not open
}

// A study the database refuses rolls back the notification too; the edits
// stay pending and a corrected save writes both.
TEST_F(ExtraNotifTest, AFailedSaveRollsBackBothAndKeepsTheEdits) {
  // The trigger refuses study 13 alone. Study 2 is acceptable by itself, so its absence afterwards
  // is due to the rollback and not to the trigger.
  ExecCommitted({"CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'",
                 "CREATE TRIGGER TEST_LABSTD_BI FOR EXTRANOTIFLABSTD BEFORE INSERT AS BEGIN "
                 "IF (NEW.LBSTD_ID = 13) THEN EXCEPTION E_TEST_REFUSED; END"});
  NewValid();
  TStringList ids;
  ASSERT_TRUE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, Ids(ids, {"2", "13"})));
  EXPECT_FALSE(Notif->ApplyExtraNotif());
  EXPECT_EQ(Count("EXTRANOTIF"), 0);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 0);
  // The rows are marked as written only after success. If the failed save had cleared the marks,
  // the next save would find nothing to write.
  EXPECT_TRUE(Edt()->UpdatesPending());
  EXPECT_EQ(F("DSUN_CD")->AsString(), "A54.0");
  TStringList fixed;
  // Only the list of studies is replaced; the notification is neither reopened nor filled in
  // again, and still both are written by the next save.
  ASSERT_TRUE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, Ids(fixed, {"2"})));
  ASSERT_TRUE(Notif->ApplyExtraNotif());
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 1);
  EXPECT_FALSE(Edt()->UpdatesPending());
}

TEST_F(ExtraNotifTest, DeleteRemovesTheNotificationWithItsStudiesOrNothing) {
  // The two notifications have different numbers of studies, 2 and 1, so the counts after the
  // delete show whose rows remain.
  const int gone = Store(cPetrov, "01.03.2024", "1", {1, 5});
  const int kept = Store(cPetrov, "02.03.2024", "2", {3});
  ASSERT_TRUE(Notif->OpenExtraNotif(gone));
  ASSERT_TRUE(Notif->DeleteExtraNotif());
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 1);
  // The notification refused: its studies stay as well.
  ExecCommitted({"CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'",
                 "CREATE TRIGGER TEST_EXNTF_BD FOR EXTRANOTIF BEFORE DELETE AS BEGIN EXCEPTION E_TEST_REFUSED; END"});
  // This time the trigger stops the delete of the notification itself. Its study must still be
  // there afterwards, so both deletes have to share one transaction.
  ASSERT_TRUE(Notif->OpenExtraNotif(kept));
  EXPECT_FALSE(Notif->DeleteExtraNotif());
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 1);
  // The refused delete must not stay behind as a pending change, or a later save would try it
  // again; the row is back in the dataset instead.
  EXPECT_FALSE(Edt()->UpdatesPending());
  EXPECT_FALSE(Edt()->IsEmpty());
}

// Every write statement of both update objects prepares against the schema.
TEST_F(ExtraNotifTest, UpdateStatementsPrepare) {
  // Preparing needs an active transaction, so one is opened for all the statements.
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  for (TIBUpdateSQL* u : {Notif->IBupdExtrNtfEdt, Notif->IBUpdExtrNtfLbStdEdt})
    for (TUpdateKind k : {ukInsert, ukModify, ukDelete}) {
      TIBSQL* s = u->Query(k);
      // Preparing makes the server check the syntax and the table and column names without running
      // the statement, so no test data is needed. The text of the statement is printed if it
      // fails.
      EXPECT_NO_THROW(s->Prepare()) << s->SQL().toStdString();
      s->Unprepare();
    }
  // Nothing was executed; the rollback just ends the transaction opened above.
  tr->Rollback();
}

// The later notification is stored first, so neither the order of insertion nor the order of the
// ids can produce the expected list, in which 01.03 comes before 02.03.
TEST_F(ExtraNotifTest, CountsAndListsThePatientsNotifications) {
  Store(cPetrov, "02.03.2024", "2", {3});
  const int first = Store(cPetrov, "01.03.2024", "1", {5, 1});
  // A notification of another patient, which neither the count nor the list may include.
  Store(cIvanova, "01.03.2024", "9");
  EXPECT_EQ(Notif->CountExtraNotif(cPetrov), 2);
  // The second argument names the row to stand on after opening.
  ASSERT_TRUE(Notif->OpenExtraNotifLst(cPetrov, first));
  TIBQuery* l = Notif->IBqryExtrNtf;
  EXPECT_EQ(l->RecordCount(), 2);
  EXPECT_EQ(l->FieldByName("EXNTF_ID")->AsInteger(), first);
  // The texts are those of the row opened on. The patient was born on 01.02.1970, so on 01.03.2024
  // he is 2024 - 1970 = 54, his birthday having passed. The examination was not set, so its text
  // is empty rather than an error.
  const std::pair<const char*, const char*> row[] = {
      {"PRS_AGE", "54"},
      {"DS_NAME_JOIN", "Первичный сифилис половых органов"},
      {"LPU_NAME_CONF", "Областной КВД"},
      {"LPU_NAME_FIND", "Городская поликлиника"},
      {"C_DTSRCINF_DESCR", "Активное выявление"},
      {"C_INFPTH_DESCR", "Бытовой"},
      {"C_INFSPCF_DESCR", "Контакт с больным"},
      {"C_MEDVWTP_DESCR", ""},
      {"C_CTGJB_DESCR", "01: Рабочие"},
  };
  for (const auto& [field, text] : row) EXPECT_EQ(l->FieldByName(field)->AsString(), QString::fromUtf8(text)) << field;
  EXPECT_EQ(Notif->LabStudyDescr(Notif->IBqryExtrNtfLbStd), "1, Серологическое КСР; 5, Серологическое ИФА");
  // Moving the list by one row must bring up the studies of that row, so the dataset of studies
  // has to follow the list without a call from the test.
  l->Next();
  EXPECT_EQ(Notif->LabStudyDescr(Notif->IBqryExtrNtfLbStd), "3, Серологическое РПР");
  // Reopened on the current row when no id is given.
  ASSERT_TRUE(Notif->OpenExtraNotifLst(cPetrov, VarNull()));
  // The list stood on number 2 after Next, and a null id has to keep it there instead of falling
  // back to the first row.
  EXPECT_EQ(l->FieldByName("EXNTF_NMB")->AsString(), "2");
}

// ---- the editor -------------------------------------------------------------------

class ExtraNotifEdtTest : public ExtraNotifTest {
protected:
  // The editor works on the fixture's notification module, so it has to be destroyed before the
  // base fixture takes its own objects down.
  void TearDown() override {
    Dlg.reset();
    ExtraNotifTest::TearDown();
  }
  // Opens the editor as a caller would: module, id and mode are set before the window is shown.
  // The editor counts its modes differently from the module: 0 is a new notification and 1 a
  // change, where the module tests use 3 and 2.
  void Show(TPerson* person, const QVariant& id, int mode) {
    Notif->SetPerson(person);
    // The new editor is created before reset destroys the previous one, so for a moment both
    // exist. The tests close the old one by its cancel or OK action first.
    Dlg.reset(TFormBase::CreateObj<TfrmExtraNotifEdt>(nullptr, DtMdObj()));
    Dlg->SetDtMdExtraNotif(Notif.get());
    Dlg->SetExNtfId(id);
    Dlg->SetEdtMode(mode);
    Dlg->show();
  }
  // The fields every check needs.
  void Fill() {
    F("DSUN_CD")->SetText("A51.0");
    // The detecting institution is not set here because it takes over the 2 from the confirming
    // one.
    F("LPU_ID_CONF")->SetValue(2);
    F("MDSPC_CD_V021")->SetText("27");
    F("USLGRP_ID")->SetValue(2);
  }
  std::unique_ptr<TfrmExtraNotifEdt> Dlg;
};

TEST_F(ExtraNotifEdtTest, PregnancyFollowsThePatientsSex) {
  const int stored = Store(cPetrov, "01.03.2024", "1");
  // The pregnancy is written straight to the table, since the editor keeps that box disabled for a
  // man.
  ExecCommitted({QStringLiteral("UPDATE EXTRANOTIF SET PRGNCYTM_ID = 2 WHERE EXNTF_ID = %1").arg(stored)});
  Show(Man.get(), VarNull(), 0);
  EXPECT_EQ(Dlg->lblDSStatus->text(), "Новая запись");
  EXPECT_EQ(Dlg->lblPersDescr->text(), "200, Петров Иван Сергеевич, М, 01.02.1970");
  EXPECT_FALSE(Dlg->cmbBxPregncyTime->isEnabled());
  EXPECT_TRUE(F("PRGNCYTM_ID")->IsNull());
  // The default source 1 ticks the first button, and with it the examination box is disabled.
  EXPECT_TRUE(Dlg->rdBtnDtSrcInf1->isChecked());
  EXPECT_FALSE(Dlg->cmbBxMedViewTp->isEnabled());
  Dlg->actCancel->trigger();
  // A man's stored pregnancy goes when his notification is changed.
  Show(Man.get(), stored, 1);
  EXPECT_EQ(Dlg->lblDSStatus->text(), "Изменение");
  // The value 2 is emptied in the open record as soon as the editor shows it; the user does not
  // have to touch anything.
  EXPECT_TRUE(F("PRGNCYTM_ID")->IsNull());
  EXPECT_EQ(Dlg->cmbBxInfectPath->currentText(), "3, Бытовой");
  EXPECT_EQ(Dlg->cmbBxCategJob->currentText(), "01, Рабочие");
  Dlg->actCancel->trigger();
  Show(Woman.get(), VarNull(), 0);
  EXPECT_TRUE(Dlg->cmbBxPregncyTime->isEnabled());
  // One entry stands before the first trimester, so index 1 is the first real choice.
  EXPECT_EQ(Dlg->cmbBxPregncyTime->count(), 4);
  EXPECT_EQ(Dlg->cmbBxPregncyTime->itemText(1), "1, I триместр");
}

TEST_F(ExtraNotifEdtTest, SourceRuleListsAndOkWriteTheNotification) {
  Show(Woman.get(), VarNull(), 0);
  Fill();
  // The buttons are clicked, not set through the field, so that the editor's own reaction runs.
  Dlg->rdBtnDtSrcInf2->click();
  EXPECT_TRUE(Dlg->cmbBxMedViewTp->isEnabled());
  EXPECT_EQ(F("DTSRCINF_ID")->AsInteger(), 2);
  // An examination is chosen only to be lost again: returning to source 1 must reset the box and,
  // as the stored row shows later, the field behind it.
  Dlg->cmbBxMedViewTp->setCurrentIndex(2);
  Dlg->rdBtnDtSrcInf1->click();
  EXPECT_FALSE(Dlg->cmbBxMedViewTp->isEnabled());
  EXPECT_EQ(Dlg->cmbBxMedViewTp->currentIndex(), 0);
  Dlg->cmbBxPregncyTime->setCurrentIndex(1);
  Dlg->cmbBxCategJob->setCurrentIndex(2);
  Dlg->cmbBxInfectPath->setCurrentIndex(1);
  // A refused check keeps the window open with its message.
  F("USLGRP_ID")->SetValue(1);
  // Source 1 together with group 1, the hospital, is the combination that the save check refuses.
  Dlg->actOk->trigger();
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_EQ(Errors.Messages.value(0), "При самостоятельном обращении не может быть указана группа услуга стационара");
  EXPECT_EQ(Count("EXTRANOTIF"), 0);
  F("USLGRP_ID")->SetValue(2);
  // The same window is used again after the refusal, so the choices made in the boxes before it
  // must still be there and be written now.
  Dlg->actOk->trigger();
  EXPECT_EQ(Dlg->result(), QDialog::Accepted);
  // The expected text follows the clicks: source 1, examination null and shown as -1, pregnancy 1,
  // job category 2, path 1, specifics never chosen and so -1, patient 100. COALESCE keeps the two
  // nulls from turning the whole text null.
  EXPECT_EQ(ValueCommitted("SELECT DTSRCINF_ID || '|' || COALESCE(MEDVWTP_ID, -1) || '|' || PRGNCYTM_ID || '|' || "
                           "CTGJB_ID || '|' || INFPTH_ID || '|' || COALESCE(INFSPCF_ID, -1) || '|' || PRS_ID FROM EXTRANOTIF "
                           "WHERE EXNTF_ID = " + Dlg->ExNtfId().toString())
                .toString(),
            "1|-1|1|2|1|-1|100");
}

// The list is changed twice in an editor that is then cancelled, and once more in an editor that
// is confirmed. The row counts in the dataset show the pending choice, the table counts what was
// really saved.
TEST_F(ExtraNotifEdtTest, LaboratoryCheckListTicksTheStudiesAndClearRemovesThem) {
  const int stored = Store(cIvanova, "01.03.2024", "1", {1, 5});
  Show(Woman.get(), stored, 1);
  EXPECT_EQ(Dlg->edLabStudy->text(), "1, Серологическое КСР; 5, Серологическое ИФА");
  SaveScreenshot(*Dlg, "frmExtraNotifEdt");
  QStringList ticked;
  // The handler has to be registered before LookupFor, which opens the dialog and waits for it to
  // close. It notes the ticks first, before CheckAll overwrites them, and must end with an
  // accepted OK so that the call can return.
  OnModal<TfrmRepPrmCheckLst>([&](TfrmRepPrmCheckLst* w) {
    TCheckListBox* box = w->frameChLstBox->chLstBox;
    for (int i = 0; i < box->Count(); ++i)
      if (box->Checked(i)) ticked << box->ItemText(i);
    EXPECT_FALSE(w->chBxCompositeReport->isVisible());
    // Nothing ticked is refused and the dialog stays.
    box->CheckAll(false);
    w->btnOk->click();
    EXPECT_TRUE(w->isVisible());
    box->CheckAll(true);
    w->btnOk->click();
  });
  Dlg->LookupFor(Dlg->edLabStudy);
  // The dialog opened with the stored studies 1 and 5 ticked, and shows their names without the
  // codes.
  EXPECT_EQ(ticked, QStringList({"Серологическое КСР", "Серологическое ИФА"}));
  EXPECT_TRUE(Errors.Messages.contains("Не выбрано значение: Лабораторное подтверждение!")) << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(Notif->IBqryExtrNtfLbStdEdt->RecordCount(), 14);
  EXPECT_TRUE(Dlg->edLabStudy->text().endsWith("14, Клинически"));
  // The clear action is given no field, so the box is focused first.
  Dlg->edLabStudy->setFocus();
  Dlg->actFieldClearExecute();
  EXPECT_EQ(Dlg->edLabStudy->text(), QString());
  // The rows are gone from the open dataset only; the table still holds both, which the check
  // after the cancel confirms.
  EXPECT_EQ(Notif->IBqryExtrNtfLbStdEdt->RecordCount(), 0);
  // Cancel writes nothing.
  Dlg->actCancel->trigger();
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 2);
  // A second editor starts from the stored studies again, and this time the same clear is
  // confirmed with OK.
  Show(Woman.get(), stored, 1);
  Dlg->edLabStudy->setFocus();
  Dlg->actFieldClearExecute();
  Dlg->actOk->trigger();
  EXPECT_EQ(Dlg->result(), QDialog::Accepted);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 0);
}

// Each tagged control's lookup writes the chosen key into its field, whose rules then apply.
TEST_F(ExtraNotifEdtTest, LookupsWriteTheChosenValueThroughTheFieldRules) {
  Show(Woman.get(), VarNull(), 0);
  // The boxes belong to the open editor, so the table can be built only after Show. Key is a
  // column of the lookup's dataset, while Field belongs to the notification. The confirming row
  // looks at the detecting text because that one must follow.
  const struct {
    QLineEdit* Box;
    const char *Key, *Field, *Shown;
    QVariant Value;
  } cases[] = {
      {Dlg->dbEdDSUnCd, "DSUN_CD", "DS_NAME_JOIN", "Гонококковая инфекция", "A54.0"},
      {Dlg->dbEdLpuConf, "LPU_ID", "C_LPU_FIND_DESCR", "Рег: 72, Код: 720002, Областной КВД", 2},
      {Dlg->dbEdLpuFind, "LPU_ID", "C_LPU_FIND_DESCR", "Рег: 72, Код: 720001, Городская поликлиника", 1},
      {Dlg->dbEdMdSpcCd, "MDSPC_CD_V021", "MDSPC_NAME", "Дерматовенерология", 17},
      {Dlg->dbEdUslGrpId, "USLGRP_CD", "USLGRP_NAME", "Стационар", 1},
  };
  for (const auto& c : cases) {
    OnModal<TfrmLookupEh>([&c](TfrmLookupEh* lk) {
      // EXPECT is used, not ASSERT: an ASSERT would leave the handler before the click on OK, and
      // the modal lookup would stay open.
      EXPECT_TRUE(lk->LookupDataSet()->Locate(QLatin1String(c.Key), c.Value)) << c.Key;
      lk->btnOk->click();
    });
    Dlg->LookupFor(c.Box);
    EXPECT_EQ(F(c.Field)->AsString(), QString::fromUtf8(c.Shown)) << c.Field;
  }
  // The third lookup changed the detecting institution to 1, and the confirming one must still
  // hold its 2.
  EXPECT_EQ(F("LPU_ID_CONF")->AsInteger(), 2);
  EXPECT_EQ(Dlg->lblUslGrpName->text(), "Стационар");
}

// Saved inside the caller's transaction, the rows stay pending until his
// commit succeeds: a failed commit and a retry write every row once.
TEST_F(ExtraNotifTest, InTheCallersTransactionTheRowsWaitForHisCommit) {
  // The trigger runs at every commit but fails only if it finds the FAIL_COMMIT row, by dividing 1
  // by 0. The row works as a switch that the test turns on for one commit.
  ExecCommitted({"CREATE TRIGGER TEST_COMMIT_FAILS ON TRANSACTION COMMIT AS DECLARE X INTEGER; BEGIN "
                 "IF (EXISTS (SELECT 1 FROM GLBVAR WHERE GLBV_CD = 'FAIL_COMMIT')) THEN X = 1 / 0; END"});
  NewValid();
  TStringList ids;
  ASSERT_TRUE(Notif->SetLabStudyIds(Notif->IBqryExtrNtfLbStdEdt, Ids(ids, {"2", "5"})));
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  // The row is inserted in the same transaction whose commit is to fail. The rollback therefore
  // removes it as well, and the retry can commit.
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (-7, 'FAIL_COMMIT')"));
  // The save finds a transaction already running, so it writes its rows into that one and leaves
  // the commit to the caller. The rows are sent to the database, yet both datasets still count
  // them as pending.
  ASSERT_TRUE(Notif->ApplyExtraNotif());
  EXPECT_TRUE(tr->InTransaction());
  EXPECT_TRUE(Edt()->UpdatesPending());
  EXPECT_TRUE(Notif->IBqryExtrNtfLbStdEdt->UpdatesPending());
  EXPECT_ANY_THROW(tr->Commit());
  // The failed commit leaves the transaction to be ended here, before a new one is started.
  tr->Rollback();
  EXPECT_TRUE(Edt()->UpdatesPending());
  tr->StartTransaction();
  // The rows are still pending, so the second call sends them all again. Had the first save
  // dropped the marks, the retry would commit nothing.
  ASSERT_TRUE(Notif->ApplyExtraNotif());
  tr->Commit();
  // The marks go only now, after the commit and without another call to the module.
  EXPECT_FALSE(Edt()->UpdatesPending());
  EXPECT_FALSE(Notif->IBqryExtrNtfLbStdEdt->UpdatesPending());
  EXPECT_EQ(Count("EXTRANOTIF"), 1);
  EXPECT_EQ(Count("EXTRANOTIFLABSTD"), 2);
}
