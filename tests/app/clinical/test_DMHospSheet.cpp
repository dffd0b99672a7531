// The sick-leave data module: new certificates and periods, the course
// choice, the checks before a save, saving with the case dates, deleting,
// copies and duplicates, persons under care and typed codes.
#include "HospSheetFixture.h"
#include "CallersWrite.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {

// Takes the day first, as the dates are written in the messages and SQL: D(5, 6) is 05.06.2024.
QDate D(int d, int m, int y = 2024) { return QDate(y, m, d); }

class DMHospSheetTest : public HospSheetTest {
protected:
  TDataSet* H() const { return Dm->IBqryHspShEdt; }
  TDataSet* I() const { return Dm->IBqryHspShItmEdt; }
  QVariant F(TDataSet* ds, const char* f) const { return ds->FieldValue(QLatin1String(f)); }
  // A new primary certificate with one period to 05.06.2024 of doctor 101, diagnosis J06.9.
  void NewPrimaryToTheFifth() {
    NewPrimary();
    AddPeriod(D(5, 6));
    I()->Edit();
    // The codes are typed with spaces and in lower case on purpose of the lookup: SetText has to
    // end in DOCT_ID 1 and the stored code J069, which the saving test checks.
    I()->FieldByName("DOCT_CD")->SetText(" 101 ");
    I()->FieldByName("DSUN_CD")->SetText("j069");
    I()->Post();
  }
  // Appends one period through the module's rules.
  void AddPeriod(const QDate& end) {
    // Must run before Append, because the new row takes its start from the date worked out here.
    // It returns false after an open last period, and the ASSERT then leaves this helper without a
    // new row.
    ASSERT_TRUE(Dm->CalcNextItmDtBeg());
    I()->Append();
    // An invalid date leaves the end that the module proposed; for cause 01 that is none, so the
    // period stays open.
    if (end.isValid()) I()->FieldByName("HSPSHITM_DT_END")->SetValue(end);
    I()->Post();
  }
};

TEST_F(DMHospSheetTest, NewPrimaryAndContinuationTakeTheirDefaults) {
  MsgRecorder rec;
  NewPrimary();
  EXPECT_EQ(F(H(), "HSPSH_LEV").toInt(), 0);
  EXPECT_EQ(F(H(), "HSPSH_PRIMARY").toInt(), 1);
  EXPECT_EQ(F(H(), "HSPSH_DESTTP_ID").toInt(), 1);
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(1, 6));
  EXPECT_EQ(F(H(), "HSPSH_DT_REGSTR").toDate(), D(1, 6));
  EXPECT_EQ(F(H(), "PRS_ID").toInt(), 100);
  EXPECT_TRUE(VarIsClear(F(H(), "HSPSH_ID_PAR")));

  AddCert(1, VarNull(), "01.03.2024", "100000000001", "", "100000000002");
  // Level 2 instead of 0 shows that the continuation takes the parent's level plus one, here 3,
  // and not a fixed 1.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSH_LEV = 2 WHERE HSPSH_ID = 1"});
  AddItm(1, "01.03.2024", "05.03.2024");
  AddItm(1, "06.03.2024", "10.03.2024");
  Dm->SetHspShId(-1);
  Dm->SetHspShIdPar(1);
  ASSERT_TRUE(Dm->OpenHspShEdt(-1));
  // The later of the two periods ends on 10.03, so the continuation is dated the next day. Its
  // number comes from the parent's HSPSH_NMB_NEXT.
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(11, 3));
  EXPECT_EQ(F(H(), "HSPSH_NMB").toString(), "100000000002");
  EXPECT_EQ(F(H(), "HSPSH_NMB_PAR").toString(), "100000000001");
  EXPECT_EQ(F(H(), "HSPSH_CD_CAUSE_DSBLTY").toString().trimmed(), "09");
  EXPECT_EQ(F(H(), "HSPSH_CD_CAUSE_DSBLTY_ADD").toString().trimmed(), "017");
  EXPECT_EQ(F(H(), "HSPSH_LEV").toInt(), 3);
  EXPECT_EQ(F(H(), "HSPSH_PRIMARY").toInt(), 0);
  EXPECT_EQ(F(H(), "HSPSH_ID_PAR").toInt(), 1);
  // A parent without periods: the working date.
  AddCert(2, VarNull(), "01.03.2024", "200000000001");
  // Only the parent changes here; the id set to -1 above is left as it is.
  Dm->SetHspShIdPar(2);
  ASSERT_TRUE(Dm->OpenHspShEdt(-1));
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(1, 6));
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

TEST_F(DMHospSheetTest, NewPeriodsStartAfterTheLastAndEndByCause) {
  MsgRecorder rec;
  // The end depends on both codes: cause 05 alone gives the long period, the additional code 020
  // cuts it to the 16th day, 16.02.2024, and cause 01 proposes no end, written here as an invalid
  // date.
  const struct {
    const char* Cause;
    const char* Add;
    QDate End;
  } cases[] = {{"05", "", D(1, 2).addDays(139)}, {"05", "020", D(1, 2).addDays(15)}, {"01", "", QDate()}};
  for (const auto& c : cases) {
    NewPrimary();
    H()->FieldByName("HSPSH_CD_CAUSE_DSBLTY")->SetAsString(c.Cause);
    H()->FieldByName("HSPSH_CD_CAUSE_DSBLTY_ADD")->SetText(c.Add);
    // Set before the start is worked out: with no periods yet, the first one begins on the issue
    // date, so 01.02 is expected and not the working date 01.06.
    H()->FieldByName("HSPSH_DT_CREATE")->SetValue(D(1, 2));
    ASSERT_TRUE(Dm->CalcNextItmDtBeg());
    EXPECT_EQ(Dm->ItmDtBegNext(), D(1, 2));
    I()->Append();
    EXPECT_EQ(F(I(), "HSPSHITM_DT_BEG").toDate(), D(1, 2)) << c.Cause << c.Add;
    EXPECT_EQ(VarIsClear(F(I(), "HSPSHITM_DT_END")) ? QDate() : F(I(), "HSPSHITM_DT_END").toDate(), c.End)
        << c.Cause << c.Add;
    // The certificate has no real id until it is saved, so its periods carry the same -1.
    EXPECT_EQ(F(I(), "HSPSH_ID").toInt(), -1);
    // Drops the unposted row, so the next case does not begin with a period still being inserted.
    I()->Cancel();
  }
  EXPECT_EQ(D(1, 2).addDays(139), D(19, 6));  // 140 days counted inclusively

  // The next period starts the day after the last end; after an open last period no start is proposed.
  NewPrimary();
  AddPeriod(D(5, 6));
  ASSERT_TRUE(Dm->CalcNextItmDtBeg());
  EXPECT_EQ(Dm->ItmDtBegNext(), D(6, 6));
  AddPeriod(QDate());
  rec.Clear();
  EXPECT_FALSE(Dm->CalcNextItmDtBeg());
  EXPECT_EQ(rec.Last(), "Последний период освобождения не закрыт: укажите дату окончания.");
  EXPECT_EQ(I()->RecordCount(), 2);
  // An end before the start is refused and the period stays in edit.
  I()->Edit();
  // The current row is the open period that starts on 06.06, so 01.06 lies before its start.
  // Setting the value passes; the refusal comes from Post.
  I()->FieldByName("HSPSHITM_DT_END")->SetValue(D(1, 6));
  EXPECT_EQ(Raised([this] { I()->Post(); }), "Дата окончания меньше даты начала!");
  EXPECT_EQ(I()->State(), dsEdit);
}

TEST_F(DMHospSheetTest, CourseChoiceDatesTheCertificateAndMakesOnePeriod) {
  MsgRecorder rec;
  NewPrimary();
  AddPeriod(D(3, 6));
  AddPeriod(D(5, 6));
  // Course 801 is of service group 1, so the certificate is dated by the course's last day, 10.03,
  // and the return to work is the day after. The two periods entered above are replaced by a
  // single one covering the course, 01.03 to 10.03.
  H()->FieldByName("PRSCS_ID")->SetValue(801);
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(10, 3));
  EXPECT_EQ(F(H(), "HSPSH_DT_REGSTR").toDate(), D(10, 3));
  EXPECT_EQ(F(H(), "HSPSH_DT_WORK_BEG").toDate(), D(11, 3));
  EXPECT_EQ(F(H(), "PRSCS_HIST_NMB").toString(), "И-1");
  EXPECT_EQ(H()->FieldByName("C_PRSCS_DESCR")->AsString(), "№ ист: И-1; Даты: 01.03.2024 - 10.03.2024");
  ASSERT_EQ(I()->RecordCount(), 1);
  I()->First();
  EXPECT_EQ(F(I(), "HSPSHITM_DT_BEG").toDate(), D(1, 3));
  EXPECT_EQ(F(I(), "HSPSHITM_DT_END").toDate(), D(10, 3));
  EXPECT_EQ(Dm->ItmCount(), 1);

  NewPrimary();
  // Course 802 has the same dates but service group 2, and here the issue date is the first day of
  // the course, 01.03.
  H()->FieldByName("PRSCS_ID")->SetValue(802);
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(1, 3));
  // A course of another patient is refused; the field keeps its value.
  ExecCommitted({"INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID) VALUES (803, 300, 1)"});
  EXPECT_EQ(Raised([this] { H()->FieldByName("PRSCS_ID")->SetValue(803); }),
            "Введенный 'Курс леч' не найден в списке курсов лечения пациента");
  EXPECT_EQ(F(H(), "PRSCS_ID").toInt(), 802);
  // Clearing the course clears only the course columns.
  H()->FieldByName("PRSCS_ID")->Clear();
  EXPECT_TRUE(VarIsClear(F(H(), "PRSCS_HIST_NMB")));
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(1, 3));
  EXPECT_EQ(I()->RecordCount(), 1);
}

TEST_F(DMHospSheetTest, ChecksBeforeSavingStopWithTheirMessageAndWriteNothing) {
  MsgRecorder rec;
  // Each row changes one field of a fresh certificate with one period; a null Value clears the
  // field instead of setting it.
  const struct {
    const char* Field;
    const char* Value;
    const char* Msg;
  } cases[] = {
      {"HSPSH_DT_CREATE", nullptr, "Не указана дата выдачи!"},
      {"HSPSH_CD_CAUSE_DSBLTY", nullptr, "Не указан код причины нетрудоспособности!"},
      {"HSPSH_CD_OTHER", "31", "Для кода 'Иное: 31' должен быть указан № продолжения б/л!"},
      {"HSPSH_NMB_NEXT", "123456789012", "№ продолжения б/л указывается только для кода 'Иное: 31'!"},
      {"HSPSH_NMB", nullptr, "Не указан № б/л!"},
      {"HSPSH_NMB", "12345678901", "Количество символов в № б/л меньше 12!"},
      {"HSPSH_DT_WORK_BEG", "02.06.2024", "Не указан диагноз при закрытии б/л!"},
  };
  for (const auto& c : cases) {
    NewPrimary();
    AddPeriod(D(3, 6));
    TField* f = H()->FieldByName(c.Field);
    if (c.Value) f->SetAsString(c.Value);
    else f->Clear();
    // Comes after the return date is set, because setting that date can fill an empty closing
    // diagnosis from the last period, and this check needs it empty.
    if (QByteArray(c.Field) == "HSPSH_DT_WORK_BEG") H()->FieldByName("DSUN_CD_END")->Clear();
    if (QByteArray(c.Field) == "HSPSH_CD_OTHER") H()->FieldByName("HSPSH_NMB_NEXT")->Clear();
    // Forgets earlier boxes, so Last() can only return a message of this save.
    rec.Clear();
    EXPECT_FALSE(Dm->PostHspSh()) << c.Field;
    EXPECT_EQ(rec.Last(), QString::fromUtf8(c.Msg)) << c.Field;
    // The refusal leaves the record in insert state with nothing written, so the user can correct
    // it and save again.
    EXPECT_EQ(H()->State(), dsInsert) << c.Field;
    EXPECT_EQ(Count("HOSPSHEET"), 0) << c.Field;
  }
  // Code 32 with a continuation number; code 31 with a return date; a short continuation number.
  NewPrimary();
  AddPeriod(D(3, 6));
  // From here one record is corrected step by step, and each correction lets the next check speak.
  // Changing 32 to 31 makes the continuation number allowed, but then the return date is in the
  // way; with that cleared, the five-character number is refused for its length.
  H()->FieldByName("HSPSH_CD_OTHER")->SetAsString("32");
  H()->FieldByName("HSPSH_NMB_NEXT")->SetAsString("123456789012");
  EXPECT_FALSE(Dm->PostHspSh());
  EXPECT_EQ(rec.Last(), "№ продолжения б/л указывается только для кода 'Иное: 31'!");
  H()->FieldByName("HSPSH_CD_OTHER")->SetAsString("31");
  H()->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(D(5, 6));
  EXPECT_FALSE(Dm->PostHspSh());
  EXPECT_EQ(rec.Last(), "Для кода 'Иное: 31' не указывается 'Приступить к работе'!");
  H()->FieldByName("HSPSH_DT_WORK_BEG")->Clear();
  H()->FieldByName("HSPSH_NMB_NEXT")->SetAsString("12345");
  EXPECT_FALSE(Dm->PostHspSh());
  EXPECT_EQ(rec.Last(), "Количество символов в № продолжения б/л меньше 12!");
  // Without periods.
  NewPrimary();
  rec.Clear();
  EXPECT_FALSE(Dm->PostHspSh());
  EXPECT_EQ(rec.Last(), "Не указано освобождение от работы!");
  EXPECT_EQ(Count("HOSPSHEET"), 0);
  EXPECT_EQ(Count("HOSPSHEETITM"), 0);
}

// Saved inside the caller's transaction, the certificate and its period stay
// pending until his commit succeeds: a failed commit and a retry write them once.
TEST_F(DMHospSheetTest, InTheCallersTransactionTheCertificateWaitsForHisCommit) {
  MsgRecorder rec;
  NewPrimaryToTheFifth();
  // The expected 11 packs both counts into one number: one certificate times ten plus one period.
  // A retry that wrote the period twice would give 12, and one that doubled both rows would give
  // 22.
  EXPECT_TRUE(callers::WritesOnceAfterAFailedCommit(
      DtMdObj(), [&] { EXPECT_TRUE(Dm->PostHspSh()) << rec.Texts().join("|").toStdString(); },
      [&] { return Count("HOSPSHEET") * 10 + Count("HOSPSHEETITM"); }, 11));
}

TEST_F(DMHospSheetTest, SavingWritesCertificateAndPeriodsAndTheCaseDates) {
  MsgRecorder rec;
  NewPrimaryToTheFifth();
  EXPECT_EQ(F(I(), "DOCT_ID").toInt(), 1);
  EXPECT_EQ(I()->FieldByName("C_DOCT_DESCR")->AsString(), "Акулова Анна Ивановна");
  EXPECT_EQ(F(I(), "DS_NAME_JOIN").toString(), "ОРВИ");
  // Both ends count: 01.06 to 05.06 is 5 days.
  EXPECT_EQ(I()->FieldByName("C_DAY_CNT")->AsInteger(), 5);
  ASSERT_TRUE(Dm->PostHspSh()) << rec.Texts().join("|").toStdString();
  // The fixture leaves the generator at 500, so the first save takes 501 and the continuation
  // below takes 502.
  EXPECT_EQ(Dm->HspShId(), 501);
  EXPECT_EQ(Count("HOSPSHEETITM", "WHERE HSPSH_ID = 501 AND DSUN_CD = 'J069' AND DOCT_ID = 1"), 1);
  // An open case: begin set, no end, no day count.
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_BEG FROM HOSPSHEET WHERE HSPSH_ID = 501").toDate(), D(1, 6));
  EXPECT_TRUE(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 501").isNull());
  // Invalid dates mean no limit by period, so the patient's cases are listed whatever their begin.
  ASSERT_TRUE(Dm->OpenHspShSlLst(100, QDate(), QDate()));
  ASSERT_EQ(Dm->IBqryHspShSl->RecordCount(), 1);
  EXPECT_TRUE(Dm->IBqryHspShSl->FieldByName("C_HSPSHSL_DAY_CNT")->IsNull());
  // The code is stored without the dot as J069 and shown with it.
  EXPECT_EQ(Dm->IBqryHspShSl->FieldByName("DSUN_CD_BEG")->DisplayText(), "J06.9");
  EXPECT_EQ(Dm->IBqryHspShSl->FieldByName("C_DOCT_DESCR_BEG")->AsString(), "101, Акулова Анна Ивановна");

  // A closed continuation gives the case its last end.
  Dm->SetHspShId(-1);
  Dm->SetHspShIdPar(501);
  ASSERT_TRUE(Dm->OpenHspShEdt(-1));
  EXPECT_EQ(F(H(), "HSPSH_DT_CREATE").toDate(), D(6, 6));
  // The first certificate was saved without a continuation number, so the module has none to hand
  // over and the test enters one.
  H()->FieldByName("HSPSH_NMB")->SetAsString("910000000002");
  AddPeriod(D(12, 6));
  H()->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(D(13, 6));
  EXPECT_EQ(F(H(), "DSUN_CD_END").toString(), QString());  // the new period has no diagnosis
  H()->FieldByName("DSUN_CD_END")->SetText("J069");
  ASSERT_TRUE(Dm->PostHspSh()) << rec.Texts().join("|").toStdString();
  // The case dates are kept on the first certificate of the chain: saving 502 writes its end,
  // 12.06, into row 501.
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 501").toDate(), D(12, 6));
  EXPECT_EQ(Val("SELECT HSPSH_LEV FROM HOSPSHEET WHERE HSPSH_ID = 502").toInt(), 1);
  ASSERT_TRUE(Dm->OpenHspShSlLst(VarNull(), D(1, 6), D(30, 6)));
  ASSERT_EQ(Dm->IBqryHspShSl->RecordCount(), 1);
  // Counted over the whole chain with both ends included: 01.06 to 12.06 is 12 days.
  EXPECT_EQ(Dm->IBqryHspShSl->FieldByName("C_HSPSHSL_DAY_CNT")->AsInteger(), 12);
  EXPECT_EQ(Dm->IBqryHspSh->RecordCount(), 2);
  Dm->IBqryHspSh->Last();
  EXPECT_EQ(Dm->IBqryHspSh->FieldByName("C_HSPSH_KIND")->AsString(), "Продолжение");

  // Only periods changed: saved, and the case dates follow.
  ASSERT_TRUE(Dm->OpenHspShEdt(502));
  EXPECT_EQ(Dm->ItmCount(), 1);
  I()->Edit();
  I()->FieldByName("HSPSHITM_DT_END")->SetValue(D(11, 6));
  I()->Post();
  ASSERT_TRUE(Dm->PostHspSh());
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 501").toDate(), D(11, 6));

  // Copies and duplicates of the continuation; then deleting it recomputes from the parent.
  ExecCommitted({"INSERT INTO HOSPSHEETCOPY (HSPSH_ID, HSPSH_NMB) VALUES (502, '777777777777')",
                 "INSERT INTO HOSPSHEETDUBL (HSPSH_ID, HSPSH_NMB) VALUES (502, '888888888888')"});
  rec.Clear();
  // Certificate 502 names 501 as its parent, so the chain has to be deleted from its end.
  EXPECT_FALSE(Dm->DelHspSh(501));
  EXPECT_EQ(rec.Last(), "Для удаляемой записи существует зависимые записи!");
  EXPECT_EQ(Count("HOSPSHEET"), 2);
  ASSERT_TRUE(Dm->DelHspSh(502));
  EXPECT_EQ(Count("HOSPSHEET"), 1);
  for (const char* t : {"HOSPSHEETITM", "HOSPSHEETCOPY", "HOSPSHEETDUBL"}) EXPECT_EQ(Count(t, "WHERE HSPSH_ID = 502"), 0) << t;
  // What remains is 501, which has no return date, so the case is open again and its end is
  // emptied.
  EXPECT_TRUE(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 501").isNull());
  // The first certificate alone: deleted with its periods, no case is left.
  ASSERT_TRUE(Dm->DelHspSh(501));
  EXPECT_EQ(Count("HOSPSHEET") + Count("HOSPSHEETITM"), 0);
}

TEST_F(DMHospSheetTest, CaseListCountAndRecomputation) {
  MsgRecorder rec;
  AddCert(1, VarNull(), "01.03.2024", "100000000001");  // open, its continuation closed
  AddItm(1, "01.03.2024", "05.03.2024");
  AddCert(2, 1, "06.03.2024", "100000000002", "16.03.2024");
  AddItm(2, "06.03.2024", "15.03.2024");
  // Without periods this certificate is seen by the case count but not by the case list, which
  // explains the differing numbers below.
  AddCert(3, VarNull(), "02.03.2024", "300000000001");  // without periods
  AddCert(4, VarNull(), "01.05.2024", "400000000001");
  AddItm(4, "01.05.2024", "");
  // AddCert leaves the case begin empty, and the counts by period below depend on it.
  ExecCommitted({"UPDATE HOSPSHEET SET HSPSHSL_DT_BEG = HSPSH_DT_CREATE WHERE HSPSH_ID_PAR IS NULL"});
  // Cases 1 and 3 begin in March. The list opened below for the same dates shows one row, since
  // case 3 has no periods; for patient 100 without dates it is 3 against 2 for the same reason.
  EXPECT_EQ(Dm->GetHspShSlCount(VarNull(), D(1, 3), D(31, 3)), 2);
  EXPECT_EQ(Dm->GetHspShSlCount(100, QDate(), QDate()), 3);
  EXPECT_EQ(Dm->GetHspShSlCount(300, QDate(), QDate()), 0);
  ASSERT_TRUE(Dm->OpenHspShSlLst(VarNull(), D(1, 3), D(31, 3)));
  EXPECT_EQ(Dm->IBqryHspShSl->RecordCount(), 1);
  EXPECT_EQ(Dm->IBqryHspShSl->FieldByName("C_PRS_DESCR")->AsString(), "100, Иванова Анна Петровна, Ж, 15.03.1980");
  ASSERT_TRUE(Dm->OpenHspShSlLst(100, QDate(), QDate()));
  ASSERT_EQ(Dm->IBqryHspShSl->RecordCount(), 2);
  // No case begins on 01.04 or 02.04, so the widening checked below has to come from the
  // recomputation.
  Dm->SetDtBeg(D(1, 4));
  Dm->SetDtEnd(D(2, 4));
  ASSERT_TRUE(Dm->CalcAllHspShSlDates());
  // Certificate 1 has no return date of its own; the end 15.03 comes from the last period of its
  // closed continuation 2.
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 1").toDate(), D(15, 3));
  EXPECT_EQ(Val("SELECT HSPSHSL_DT_BEG FROM HOSPSHEET WHERE HSPSH_ID = 1").toDate(), D(1, 3));
  // Case 4 has an open period and no return date, so recomputing leaves it without an end.
  EXPECT_TRUE(Val("SELECT HSPSHSL_DT_END FROM HOSPSHEET WHERE HSPSH_ID = 4").isNull());
  // The journal period widened to the case begins.
  EXPECT_EQ(Dm->DtBeg(), D(1, 3));
  EXPECT_EQ(Dm->DtEnd(), D(1, 5));
  // After the recomputation the list stands on its first row.
  EXPECT_EQ(Dm->IBqryHspShSl->RecNo(), 1);
  EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
}

TEST_F(DMHospSheetTest, CopiesAndDuplicatesTakeTheCertificatesData) {
  MsgRecorder rec;
  AddCert(1, VarNull(), "01.03.2024", "100000000001", "11.03.2024");
  AddItm(1, "01.03.2024", "10.03.2024");
  // A copy starts with an empty number and job name and with destination 0, while the main number
  // and the return date come from the certificate.
  ASSERT_TRUE(Dm->NewCopy(1));
  // The pointer is used again after CloseCopyEdt and OpenCopyEdt, which relies on the module
  // keeping the same data set object.
  TDataSet* c = Dm->IBqryHspShCopyEdt;
  EXPECT_EQ(c->State(), dsInsert);
  EXPECT_TRUE(c->FieldByName("HSPSH_NMB")->IsNull());
  EXPECT_TRUE(c->FieldByName("HSPSH_JOB_NAME")->IsNull());
  EXPECT_EQ(F(c, "HSPSH_DESTTP_ID").toInt(), 0);
  EXPECT_EQ(F(c, "HSPSH_NMB_MAIN").toString(), "100000000001");
  EXPECT_EQ(F(c, "HSPSH_DT_WORK_BEG").toDate(), D(11, 3));
  c->FieldByName("HSPSH_NMB")->SetAsString("5555");
  EXPECT_FALSE(Dm->PostCopy());
  EXPECT_EQ(rec.Last(), "Количество символов в № б/л меньше 12!");
  c->FieldByName("HSPSH_NMB")->SetAsString("555555555555");
  c->FieldByName("HSPSH_JOB_NAME")->SetAsString("ЗАО Василек");
  ASSERT_TRUE(Dm->PostCopy());
  EXPECT_EQ(Count("HOSPSHEETCOPY", "WHERE HSPSH_ID = 1 AND HSPSH_NMB = '555555555555' AND HSPSH_JOB_NAME = 'ЗАО Василек'"), 1);
  EXPECT_EQ(Val("SELECT HSPSH_DESTTP_ID FROM HOSPSHEET WHERE HSPSH_ID = 1").toInt(), 1);  // the certificate unchanged
  Dm->CloseCopyEdt();
  // A certificate can have several copies, so a copy is found by the certificate id together with
  // the copy's own number; deleting works by the same pair.
  ASSERT_TRUE(Dm->OpenCopyEdt(1, "555555555555"));
  EXPECT_EQ(F(c, "HSPSH_JOB_NAME").toString(), "ЗАО Василек");

  // Unlike a copy, a duplicate keeps the certificate's job name and destination, and only its
  // number has to be entered.
  ASSERT_TRUE(Dm->NewDubl(1));
  TDataSet* d = Dm->IBqryHspShDublEdt;
  EXPECT_TRUE(d->FieldByName("HSPSH_NMB")->IsNull());
  EXPECT_EQ(F(d, "HSPSH_JOB_NAME").toString(), "ООО Ромашка");
  EXPECT_EQ(F(d, "HSPSH_DESTTP_ID").toInt(), 1);
  rec.Clear();
  EXPECT_FALSE(Dm->PostDubl());
  EXPECT_EQ(rec.Last(), "Не указан № б/л!");
  d->FieldByName("HSPSH_NMB")->SetAsString("666666666666");
  ASSERT_TRUE(Dm->PostDubl());
  EXPECT_EQ(Count("HOSPSHEETDUBL", "WHERE HSPSH_ID = 1 AND HSPSH_NMB = '666666666666'"), 1);
  ASSERT_TRUE(Dm->DelDubl(1, "666666666666"));
  ASSERT_TRUE(Dm->DelCopy(1, "555555555555"));
  EXPECT_EQ(Count("HOSPSHEETDUBL") + Count("HOSPSHEETCOPY"), 0);
}

TEST_F(DMHospSheetTest, PersonsUnderCareAndTypedCodes) {
  MsgRecorder rec;
  NewPrimary();
  // The relation code 38 is found through the PERSPAR link between patient 100 and person 300.
  // Person 301 has no such link, so below his name is filled in but the relation code stays empty.
  H()->FieldByName("HSPSH_PRS_ID_1")->SetValue(300);
  EXPECT_EQ(F(H(), "FAMREL_CD_HSPSH_1").toString(), "38");
  EXPECT_EQ(H()->FieldByName("C_PRS_DESCR_1")->AsString(), "Иванов Петр Олегович, М, 01.10.2023");
  H()->FieldByName("HSPSH_PRS_ID_2")->SetValue(301);
  EXPECT_TRUE(VarIsClear(F(H(), "FAMREL_CD_HSPSH_2")));
  EXPECT_EQ(F(H(), "PRS_SURNAME_2").toString(), "Сидоров");
  H()->FieldByName("HSPSH_PRS_ID_2")->Clear();
  EXPECT_TRUE(VarIsClear(F(H(), "PRS_SURNAME_2")));
  EXPECT_EQ(H()->FieldByName("C_PRS_DESCR_2")->AsString(), QString());
  // There is no person 999. The field had just been cleared, so keeping its old value means that
  // it is still null.
  EXPECT_FALSE(Raised([this] { H()->FieldByName("HSPSH_PRS_ID_2")->SetValue(999); }).isEmpty());
  EXPECT_TRUE(H()->FieldByName("HSPSH_PRS_ID_2")->IsNull());

  // Closing doctor: found, or refused keeping the old value.
  H()->FieldByName("DOCT_CD_END")->SetText("102");
  EXPECT_EQ(F(H(), "DOCT_ID_END").toInt(), 2);
  EXPECT_EQ(H()->FieldByName("C_DOCT_DESCR_END")->AsString(), "Быковский-Задунайский Олег Петрович");
  EXPECT_FALSE(Raised([this] { H()->FieldByName("DOCT_CD_END")->SetText("999"); }).isEmpty());
  EXPECT_EQ(F(H(), "DOCT_CD_END").toString(), "102");
  // Text of nothing but spaces counts as clearing, and the doctor id goes together with the code.
  H()->FieldByName("DOCT_CD_END")->SetText("  ");
  EXPECT_TRUE(VarIsClear(F(H(), "DOCT_ID_END")));
  EXPECT_FALSE(Raised([this] { H()->FieldByName("DSUN_CD_END")->SetText("z99"); }).isEmpty());
  H()->FieldByName("DSUN_CD_END")->SetText(" j069 ");
  EXPECT_EQ(F(H(), "DSUN_CD_END").toString(), "J069");
  EXPECT_EQ(F(H(), "DS_NAME_JOIN_END").toString(), "ОРВИ");
  H()->FieldByName("LPU_ID_END")->SetValue(1);
  EXPECT_EQ(H()->FieldByName("C_LPU_DESCR_END")->AsString(), "720001, Городская поликлиника");
  // LPU 77 does not exist; the refusal leaves the value 1 that was accepted before.
  EXPECT_FALSE(Raised([this] { H()->FieldByName("LPU_ID_END")->SetValue(77); }).isEmpty());
  EXPECT_EQ(F(H(), "LPU_ID_END").toInt(), 1);
  H()->FieldByName("LPU_ID_END")->Clear();
  EXPECT_TRUE(VarIsClear(F(H(), "LPU_NAME_END")));

  // Closing takes the last period's diagnosis and doctor when they are empty.
  AddPeriod(D(5, 6));
  I()->Edit();
  I()->FieldByName("DOCT_CD")->SetText("101");
  I()->FieldByName("DOCT_CD_VK")->SetText("102");
  // The typed speciality code 27 is turned into the row id 1 seeded by the fixture.
  I()->FieldByName("MDSPC_CD_V021")->SetText("27");
  I()->Post();
  EXPECT_EQ(F(I(), "DOCT_ID_VK").toInt(), 2);
  EXPECT_EQ(F(I(), "MDSPC_ID").toInt(), 1);
  // Removes the diagnosis typed earlier, because closing fills in only empty fields; the closing
  // doctor was already emptied above.
  H()->FieldByName("DSUN_CD_END")->Clear();
  ExecCommitted({"UPDATE DIAGNS SET DS_ENABLED = 1"});
  I()->Edit();
  I()->FieldByName("DSUN_CD")->SetText("J069");
  I()->Post();
  // Setting the return date starts the fill, so the period with its doctor and diagnosis has to be
  // posted before this line.
  H()->FieldByName("HSPSH_DT_WORK_BEG")->SetValue(D(6, 6));
  EXPECT_EQ(F(H(), "DSUN_CD_END").toString(), "J069");
  EXPECT_EQ(F(H(), "DOCT_CD_END").toString(), "101");
  EXPECT_EQ(F(H(), "DOCT_ID_END").toInt(), 1);
  ASSERT_TRUE(Dm->PostHspSh()) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(Count("HOSPSHEET", "WHERE HSPSH_PRS_ID_1 = 300 AND DOCT_ID_END = 1 AND HSPSH_DESTTP_ID = 1"), 1);
}

}  // namespace
