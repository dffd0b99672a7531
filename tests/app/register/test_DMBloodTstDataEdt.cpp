// The editing data module of the positive blood test register on a fresh
// database: a new record's defaults and its generated key, the state, the
// field rules of doctors, diagnosis and institutions with their texts, the
// required fields of the three edit queries, and the deletes.
#include "BloodTstFixture.h"

#include "DMBloodTstDataEdt.h"
#include "DataSet.h"
#include "AppHandlers.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// Each test gets its own module, built on the data module and the patient that the base fixture
// prepares, so no record key or pending edit passes from one test to the next.
class DMBloodTstDataEdtTest : public BloodTstTest {
protected:
  // The base goes first because DtMdObj() and Patient are used right after it.
  void SetUp() override {
    BloodTstTest::SetUp();
    Dm = std::make_unique<TDtMdBloodTstDataEdt>(nullptr, DtMdObj());
    Dm->SetPerson(Patient.get());
  }
  // The reverse order of SetUp: the module goes while the database object it was built on still
  // stands.
  void TearDown() override {
    Dm.reset();
    BloodTstTest::TearDown();
  }
  TIBQuery* Rec() const { return Dm->IBQryBloodTstDataEdt; }
  QString Text(const char* field) const { return Rec()->FieldByName(QLatin1String(field))->AsString(); }
  // The text typed into a field: empty when accepted, else the refusal.
  QString Typed(const char* field, const QString& text) {
    // Both outcomes come back as a plain string, so one comparison in a table serves accepted and
    // refused input alike. An exception with an empty text would therefore look like an
    // acceptance.
    try {
      Rec()->FieldByName(QLatin1String(field))->SetText(text);
      return QString();
    } catch (const std::exception& e) {
      return ExceptionMessage(e);
    }
  }
  std::unique_ptr<TDtMdBloodTstDataEdt> Dm;
};

// One record is saved three times through the same module: with the blank state, with state 2 and
// with the blank state again. Between the saves it is opened anew, so each save starts from the
// stored row.
TEST_F(DMBloodTstDataEdtTest, NewRecordTakesItsDefaultsAndItsGeneratedKeyAndTheBlankStateIsNull) {
  ASSERT_TRUE(Dm->OpenBloodTstData()) << Dm->ErrMsg().toStdString();
  EXPECT_EQ(Rec()->State(), dsInsert);
  EXPECT_EQ(Rec()->FieldByName("BLDTD_DT_INP")->AsDate(), QDate(2024, 3, 5));
  EXPECT_EQ(Rec()->FieldByName("BLDTD_CSC")->AsInteger(), 0);
  EXPECT_EQ(Rec()->FieldByName("PRS_ID")->AsInteger(), 10);
  // The generator is moved only after the new record is open. The key 41 expected below is 40 + 1,
  // which shows that the number is drawn at the save and not when the record is opened.
  ExecCommitted({"SET GENERATOR GEN_BLDTD_ID TO 40"});
  ASSERT_TRUE(Dm->ApplyBloodTstData(-1)) << Dm->ErrMsg().toStdString();
  EXPECT_EQ(Dm->BldTDId(), 41);
  // In SQL a null operand makes the whole concatenation null, so the state goes through COALESCE.
  // The -1 in the expected text thus means a null column, not a stored -1.
  EXPECT_EQ(ValueCommitted("SELECT COALESCE(BLDTS_ID, -1) || ':' || BLDTD_CSC || ':' || BLDTD_DT_INP FROM BLOODTSTDATA")
                .toString(),
            "-1:0:2024-03-05");
  // A chosen state is written; the blank one clears it again.
  ASSERT_TRUE(Dm->OpenBloodTstData());
  // No key was set by the test: the module kept 41 from the first save, so this open finds the
  // stored row and edits it instead of starting another.
  EXPECT_EQ(Rec()->State(), dsEdit);
  ASSERT_TRUE(Dm->ApplyBloodTstData(2));
  EXPECT_EQ(ValueCommitted("SELECT BLDTS_ID FROM BLOODTSTDATA").toInt(), 2);
  ASSERT_TRUE(Dm->OpenBloodTstData());
  ASSERT_TRUE(Dm->ApplyBloodTstData(-1));
  EXPECT_TRUE(VarIsNull(ValueCommitted("SELECT BLDTS_ID FROM BLOODTSTDATA")));
}

TEST_F(DMBloodTstDataEdtTest, CodesAreCheckedAndTheNamesBesideThemFollow) {
  ASSERT_TRUE(Dm->OpenBloodTstData());
  // The rows run in order on one open record and build on each other. Doctor 101 fills the name,
  // and the refused 999 after it must leave that name standing. A row moved or removed changes
  // what the next one should expect.
  const struct {
    const char *field, *text, *refusal, *shown, *shownText;
  } cases[] = {
      {"DOCT_CD", "101", "", "C_DOCT_DESCR", "Сидоров П. И."},
      {"DOCT_CD", "999", "Значение поля 'Код врача/Код ср перс' не найдено в справочнике 'Врач'", "C_DOCT_DESCR",
       "Сидоров П. И."},
      {"DOCT_CD_CNSLT", "101", "", "C_DOCT_DESCR_CNSLT", "Сидоров П. И."},
      {"DOCT_CD_CNSLT", "", "", "C_DOCT_DESCR_CNSLT", ""},
      {"DSUN_CD_OUT", "a510", "", "DS_NAME_JOIN", "Первичный сифилис"},
      {"DSUN_CD_OUT", "B999", "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'", "DS_NAME_JOIN",
       "Первичный сифилис"},
      {"LPU_ID_INP", "5", "", "C_LPU_DESCR", "Рег: 72, Код: 720005, Диспансер"},
      {"LPU_ID_INP", "77", "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'", "C_LPU_DESCR",
       "Рег: 72, Код: 720005, Диспансер"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    EXPECT_EQ(Typed(c.field, QString::fromUtf8(c.text)), QString::fromUtf8(c.refusal));
    EXPECT_EQ(Text(c.shown), QString::fromUtf8(c.shownText));
  }
  // The typed a510 was turned to upper case, and the refused B999 did not replace it.
  EXPECT_EQ(Text("DSUN_CD_OUT"), "A510");
  // The typed code 101 and the stored key 1 are different numbers: the rule looks the doctor up by
  // code and puts his id into DOCT_ID_OUT.
  EXPECT_EQ(Rec()->FieldByName("DOCT_ID_OUT")->AsInteger(), 1);
  // The consultant was 101 before the empty text was accepted, so the blank has to clear the id as
  // well as the name.
  EXPECT_TRUE(Rec()->FieldByName("DOCT_ID_CNSLT")->IsNull());
  ASSERT_TRUE(Dm->ApplyBloodTstData(-1)) << Dm->ErrMsg().toStdString();
  EXPECT_EQ(ValueCommitted("SELECT DOCT_ID_OUT || ':' || DSUN_CD_OUT || ':' || LPU_ID_INP FROM BLOODTSTDATA").toString(),
            "1:A510:5");
  // A cleared institution passes the check as 0 and is stored as none; the old name shows.
  ExecCommitted({"UPDATE BLOODTSTDATA SET LPU_NAME_INP_OLD = 'Старая больница'"});
  // Opening again reads the old name, which was written to the table past the module.
  ASSERT_TRUE(Dm->OpenBloodTstData());
  Rec()->FieldByName("LPU_ID_INP")->Clear();
  EXPECT_EQ(Text("C_LPU_DESCR"), "Старая больница");
  ASSERT_TRUE(Dm->ApplyBloodTstData(-1)) << Dm->ErrMsg().toStdString();
  EXPECT_TRUE(VarIsNull(ValueCommitted("SELECT LPU_ID_INP FROM BLOODTSTDATA")));
}

TEST_F(DMBloodTstDataEdtTest, RequiredFieldsRefuseTheSaveAndKeepTheRowPending) {
  const int id = StoreRecord("01.03.2024", 0);
  // The key set here decides which row the next open loads and which record the new method and
  // guarantee below belong to.
  Dm->SetBldTDId(id);
  ASSERT_TRUE(Dm->OpenBloodTstData());
  Rec()->FieldByName("BLDTD_DT_INP")->Clear();
  EXPECT_FALSE(Dm->ApplyBloodTstData(-1));
  EXPECT_EQ(Dm->ErrMsg(), "Поле 'Дата передачи' должно иметь значение");
  // The method: new with its defaults, refused without method and result.
  Dm->SetBldTMId(-1);
  ASSERT_TRUE(Dm->OpenBloodTstMethod());
  TIBQuery* m = Dm->IBQryBloodTstMethodEdt;
  // The new method takes the key of the current record, so the test never sets BLDTD_ID itself.
  EXPECT_EQ(m->FieldByName("BLDTD_ID")->AsInteger(), id);
  EXPECT_EQ(m->FieldByName("BLDTM_DT")->AsDate(), QDate(2024, 3, 5));
  EXPECT_FALSE(Dm->ApplyBloodTstMethod());
  EXPECT_EQ(Dm->ErrMsg(), "Поле 'Метод исследования' должно иметь значение");
  // The refused row is completed in place and saved without a new open, so a refusal must leave
  // the method in its insert state with its defaults.
  m->FieldByName("CDLM_ID")->SetValue(1);
  m->FieldByName("CDLR_ID")->SetValue(2);
  ASSERT_TRUE(Dm->ApplyBloodTstMethod()) << Dm->ErrMsg().toStdString();
  // The -1 that asked for a new method has been replaced by the key of the stored row.
  EXPECT_NE(Dm->BldTMId(), -1);
  // The guarantee needs its institution, checked like the record's.
  Dm->SetBldTDGId(-1);
  ASSERT_TRUE(Dm->OpenBloodTstDispGrnt());
  EXPECT_FALSE(Dm->ApplyBloodTstDispGrnt());
  EXPECT_EQ(Dm->ErrMsg(), "Поле 'ЛПУ' должно иметь значение");
  TIBQuery* g = Dm->IBQryBloodTstDispGrntEdt;
  // Unlike the empty institution, which is refused only at the save, an unknown one is refused as
  // soon as it is set. The row stays usable, and institution 1 goes in next.
  EXPECT_THROW(g->FieldByName("LPU_ID")->SetValue(77), Exception);
  g->FieldByName("LPU_ID")->SetValue(1);
  EXPECT_EQ(g->FieldByName("C_LPU_DESCR")->AsString(), "Рег: 72, Код: 720001, Поликлиника");
  ASSERT_TRUE(Dm->ApplyBloodTstDispGrnt()) << Dm->ErrMsg().toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM BLOODTSTMETHOD WHERE BLDTD_ID = %1 AND CDLR_ID = 2").arg(id)).toInt(), 1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LPU_ID FROM BLOODTSTDISPGRNT WHERE BLDTD_ID = %1").arg(id)).toInt(), 1);
  // The record's lists show them.
  ASSERT_TRUE(Dm->RefreshBloodTstMethod(-1));
  ASSERT_TRUE(Dm->RefreshBloodTstDispGrnt(-1));
  EXPECT_EQ(Dm->IBQryBloodTstMethod->FieldByName("CDLR_NAME")->AsString(), "Положительный");
  EXPECT_EQ(Dm->IBQryBloodTstDispGrnt->FieldByName("C_LPU_DESCR")->AsString(), "Рег: 72, Код: 720001, Поликлиника");
}

// The second record loses its two details one by one, then the first is deleted whole. Each stored
// record brings one method and one guarantee, so the counts tell whose rows are gone.
TEST_F(DMBloodTstDataEdtTest, DeletesTakeTheRecordWithItsMethodsAndGuaranteesOrOneDetail) {
  const int first = StoreRecord("01.03.2024");
  const int second = StoreRecord("02.03.2024");
  // StoreRecord returns just the record's key, so the key of its method is read from the table.
  Dm->SetBldTMId(ValueCommitted(QStringLiteral("SELECT BLDTM_ID FROM BLOODTSTMETHOD WHERE BLDTD_ID = %1").arg(second)).toInt());
  ASSERT_TRUE(Dm->DeleteBloodTstMethod());
  Dm->SetBldTDGId(ValueCommitted(QStringLiteral("SELECT BLDTDG_ID FROM BLOODTSTDISPGRNT WHERE BLDTD_ID = %1").arg(second)).toInt());
  ASSERT_TRUE(Dm->DeleteBloodTstDispGrnt());
  // Of two methods one is left, the first record's; the same holds for the guarantees.
  EXPECT_EQ(Count("BLOODTSTMETHOD"), 1);
  EXPECT_EQ(Count("BLOODTSTDISPGRNT"), 1);
  Dm->SetBldTDId(first);
  ASSERT_TRUE(Dm->DeleteBloodTstData()) << Dm->ErrMsg().toStdString();
  EXPECT_EQ(Count("BLOODTSTDATA"), 1);
  // The last method and guarantee belonged to the first record, so zero here means they went along
  // with it, while the second record still counts above.
  EXPECT_EQ(Count("BLOODTSTMETHOD"), 0);
  EXPECT_EQ(Count("BLOODTSTDISPGRNT"), 0);
  // Each delete has to end the write transaction it worked in, or later saves would run inside a
  // transaction left open.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

}  // namespace
