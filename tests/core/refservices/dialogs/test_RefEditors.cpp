// The delete-with-replacement confirmation and the profession, enterprise
// and indicator editors over the fixture database.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "DMEPMRIndEdt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "DialogTestUtil.h"
#include "EPMRIndEdt.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "MemoEdit.h"
#include "MsgRecorder.h"
#include "PrmDelWithReplace.h"
#include "RefJobEdt.h"
#include "RefProfessEdt.h"
#include "UnEPMRInd.h"
#include "UnJob.h"
#include "UnModel.h"
#include "UnProfess.h"
#include "VarUtils.h"

namespace {

// Checks the delete confirmation and the three editors by filling their controls, calling the OK
// or Apply handler and comparing the dialog state, the recorded messages and the stored rows. The
// confirmation works on plain text, while the editors work on a model object that the test
// creates, puts into insert or edit state and hands over before show(). The dialogs are shown
// without blocking, so a refused OK can be corrected and repeated on the same dialog. After a
// save, rows are read back through the read transaction, and the last test calls the save module
// without a dialog.
TEST(PrmDelWithReplace, RefusesAMissingOrEqualReplacementAndHandsBackTheText) {
  struct Case {
    bool checked;
    QString replace;
    bool closes;
    QString message;
  };
  // The deleted code is given as "A12 ", so refusing " A12 " shows that both sides are compared
  // trimmed, while accepting "a12" shows that case counts. A blank code matters only when the box
  // is ticked.
  const Case cases[] = {
      {false, "   ", true, ""},
      {true, "   ", false, "Не указан код замены!"},
      {true, " A12 ", false, "Код замены не может быть равен удаляемому коду!"},
      {true, "a12", true, ""},
      {true, " B7 ", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replace.toStdString());
    MsgRecorder msgs;
    TfrmPrmDelWithReplace dlg(nullptr, "A12 ", "Код: 12");
    dlg.show();
    EXPECT_EQ(dlg.lblMsg->text(), "Удалить запись?\nКод: 12");
    EXPECT_FALSE(dlg.edObjCdReplace->isVisible());
    dlg.chBxDelWithReplace->setChecked(c.checked);
    EXPECT_EQ(dlg.edObjCdReplace->isVisible(), c.checked);
    // The edit may still be hidden here; its text is set all the same and must come back even when
    // the box is not ticked.
    dlg.edObjCdReplace->setText(c.replace);
    dlg.OkClick();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.closes);
    EXPECT_EQ(dlg.isVisible(), !c.closes);
    EXPECT_EQ(msgs.Last(), c.message);
    // These two hold for refused input as well, and the code comes back untrimmed (" B7 " keeps
    // its spaces), so a caller has to look at the result first and trim for itself.
    EXPECT_EQ(dlg.IsDelWithReplace, c.checked);
    EXPECT_EQ(dlg.ObjCdReplace, c.replace);
  }
}

class EditorTest : public DbTest {};

TEST_F(EditorTest, NewProfessionGetsTheNextPaddedCode) {
  // The lower code is inserted last, so the expected 000042 comes from the highest code and not
  // from the newest row.
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (GEN_ID(GEN_PRFS_ID, 1), '000041', 'Токарь')",
                 "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (GEN_ID(GEN_PRFS_ID, 1), '000007', 'Слесарь')"});
  MsgRecorder msgs;
  TProfess profess(DtMdObj());
  // The insert state is set before the object is handed to the dialog, which then offers a new
  // code.
  profess.SetDataSetState(dssInsert);
  TfrmRefProfessEdt dlg;
  dlg.SetProfess(&profess);
  dlg.show();
  EXPECT_EQ(dlg.edCd->text(), "000042");
  dlg.edName->setText("Токарь");  // the name of another profession
  // The duplicate name is refused and the dialog stays open, so the second OK reuses the same
  // dialog and object.
  dlg.OkClick();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(msgs.Texts().isEmpty());
  dlg.edName->setText("Фрезеровщик");
  dlg.OkClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  TIBQuery q;
  q.SetDatabase(Db());
  q.SetTransaction(DtMdObj()->IBTrRead());
  q.SetSQL("SELECT PRFS_ID, PRFS_NAME FROM PROFESS WHERE PRFS_CD = '000042'");
  q.Open();
  EXPECT_EQ(q.FieldByName("PRFS_NAME")->AsString(), "Фрезеровщик");
  // The key of the stored row also has to be in the caller's object after the save.
  EXPECT_EQ(q.FieldByName("PRFS_ID")->AsInteger(), profess.Id());
}

class JobEditorTest : public DbTest {
protected:
  // Gives the values of the requested columns, or an empty list when there is no such row, which
  // the test uses to prove that nothing was written. The name is fixed, so the test has to type
  // exactly this one.
  QVariantList Row(const QString& columns) {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL("SELECT " + columns + " FROM JOB WHERE JOB_NAME = 'Завод'");
    q.Open();
    QVariantList out;
    // IsEmpty in the loop condition keeps the fields from being read when no row was found.
    for (int i = 0; !q.IsEmpty() && i < q.FieldCount(); ++i) out << q.Field(i)->Value();
    return out;
  }
};

TEST_F(JobEditorTest, LimitsCodeAsTypedAndClearedEndDate) {
  MsgRecorder msgs;
  TJob job(DtMdObj());
  job.SetDataSetState(dssInsert);
  TfrmRefJobEdt dlg;
  dlg.SetJob(&job);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Предприятие (Новая запись)");
  // The test inserts no enterprise beforehand, so numbering starts at 1, padded to six digits.
  EXPECT_EQ(dlg.edCd->text(), "000001");
  const std::pair<QLineEdit*, int> limits[] = {{dlg.edCd, 6},        {dlg.edName, 240},        {dlg.edAddr, 320},
                                               {dlg.edBank, 400},    {dlg.edCntrctTitle, 240}, {dlg.edChiefTitle, 64},
                                               {dlg.edChiefDescr, 64}};
  for (const auto& [edit, limit] : limits) EXPECT_EQ(edit->maxLength(), limit);
  EXPECT_EQ(dlg.dtpDtBeg->date(), QDate::currentDate());
  EXPECT_FALSE(dlg.chBxDtEnd->isChecked());
  EXPECT_FALSE(dlg.dtpDtEnd->isEnabled());

  // Only digits reach the code.
  dlg.edCd->clear();
  QTest::keyClicks(dlg.edCd, "0a7-5");
  EXPECT_EQ(dlg.edCd->text(), "075");

  // The address dialog's text is cut to the address limit.
  OnModal<TfrmMemoEdit>([](TfrmMemoEdit* memo) {
    EXPECT_EQ(memo->windowTitle(), "Адрес");
    memo->memEdit->setPlainText(QString(400, QChar(u'д')));
    memo->btnOk->click();
  });
  dlg.EditAddrText();
  // The memo returned 400 characters and 320 remain, the same limit as typing has.
  EXPECT_EQ(dlg.edAddr->text().size(), 320);
  dlg.edAddr->setText("  ");  // blank: stored as none

  dlg.edName->setText("Завод");
  dlg.chBxDtEnd->click();
  EXPECT_TRUE(dlg.dtpDtEnd->isEnabled());
  // This date must not reach the row: the box is cleared next, and JOB_DT_END is expected to be
  // null.
  dlg.dtpDtEnd->setDate(QDate(2030, 1, 1));
  dlg.chBxDtEnd->click();  // cleared again: no end date whatever the picker showed
  dlg.chBxBudget->setChecked(true);

  // A code that is no number is refused on OK and nothing is written.
  dlg.edCd->setText("07 5");
  // setText is not held back by the filtering that key clicks meet, so the space in "07 5" gets
  // into the edit and OK itself has to catch it.
  dlg.OkClick();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(msgs.Last().contains("Введенный код не является целым числом")) << msgs.Last().toStdString();
  EXPECT_TRUE(Row("JOB_CD").isEmpty());

  dlg.edCd->setText("075");
  dlg.OkClick();
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << msgs.Last().toStdString();
  const QVariantList row = Row("JOB_CD, JOB_ADDR, JOB_DT_END, JOB_DT_BEG");
  // Must stop the test on a mismatch, because the elements are indexed below.
  ASSERT_EQ(row.size(), 4);
  EXPECT_EQ(row[0].toString(), "075");  // the leading zero stays
  EXPECT_TRUE(VarIsNull(row[1]));
  EXPECT_TRUE(VarIsNull(row[2]));
  EXPECT_EQ(row[3].toDate(), QDate::currentDate());
}

class EPMRIndEditorTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME_SH, SIZE_NAME) VALUES (10, '001', 'мм', 'миллиметр')"});
  }
  // Gives the first column of the first row, or an invalid QVariant when there is no row, which
  // then reads as 0 or an empty string.
  QVariant Value(const QString& sql) {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Field(0)->Value();
  }
  // The caller owns the returned dialog. The dialog works on the caller's indicator object, so the
  // tests declare that object first and it is destroyed last.
  std::unique_ptr<TfrmEPMRIndEdt> Editor(TEPMRInd* ind) {
    std::unique_ptr<TfrmEPMRIndEdt> dlg(TFormBase::CreateObj<TfrmEPMRIndEdt>(nullptr, DtMdObj()));
    dlg->SetEPMRInd(ind);
    dlg->show();
    return dlg;
  }
  // Expects the dataset to be in insert state already, so NormInsertClick comes first. The
  // indicator key is not set here.
  void AddNorm(TIBQuery* q, const QString& sex, double ageBeg) {
    q->FieldByName("EPMRINDNM_SEX")->SetAsString(sex);
    q->FieldByName("EPMRINDNM_AGE_BEG")->SetAsFloat(ageBeg);
    q->FieldByName("EPMRINDNM_NUM_BEG")->SetAsFloat(1.5);
    q->Post();
  }
};

TEST_F(EPMRIndEditorTest, IndicatorAndNormsAreSavedTogether) {
  MsgRecorder msgs;
  TEPMRInd ind(DtMdObj());
  ind.SetDataSetState(dssInsert);
  auto dlg = Editor(&ind);
  EXPECT_EQ(dlg->cmbBxTp->currentText(), "Число");
  EXPECT_TRUE(dlg->ApplyEnabled());  // new

  // No norm before the indicator has a key.
  dlg->NormInsertClick();
  // A norm needs its indicator's key, and that exists only after Apply; the refused insert must
  // leave the dataset empty and in browse state.
  EXPECT_EQ(msgs.Last(),
            "Для выполнения команды основную запись необходимо сохранить. Нажмите кнопку \"Применить\"!");
  EXPECT_EQ(dlg->DtMd()->qryNorms->State(), dsBrowse);
  EXPECT_TRUE(dlg->DtMd()->qryNorms->IsEmpty());

  // A numeric indicator needs a unit; a text one must have none.
  dlg->edName->setText("Рост");
  EXPECT_FALSE(dlg->ApplyClick());
  EXPECT_TRUE(msgs.Last().contains("Для числового показателя не указана 'Единица измерения'!"));
  // An Id of -1 means not stored yet, so the refused Apply wrote no key into the object.
  EXPECT_EQ(ind.Id(), -1);

  // The unit comes through its check, which gives the short name.
  dlg->CheckSizeQtty = [](const QVariant& id, QVariant& name, QString& err) {
    if (VarIsNull(id)) return name = VarNull(), true;
    if (id.toInt() != 10) return err = "Введенные значение единицы измерения не найдено в справочнике 'Единица измерения'", false;
    return name = QString("мм"), true;
  };
  // The global is emptied before the local lookup is created and again at the end, so that it does
  // not keep pointing to a local object.
  gDtMdLookup = nullptr;
  TDtMdLookup lookup(nullptr, DtMdObj());
  OnModal<TfrmLookupEh>([](TfrmLookupEh* lk) {
    EXPECT_EQ(lk->windowTitle(), "Единица измерения");
    lk->OkClick();
  });
  dlg->SizeLookupClick();
  // The short name shown comes from the check function set above, which accepts a null id with a
  // null name and, besides that, id 10 alone.
  EXPECT_EQ(dlg->edSize->text(), "мм");
  EXPECT_EQ(ind.SizeId().toInt(), 10);
  ASSERT_TRUE(dlg->ApplyClick()) << msgs.Last().toStdString();
  EXPECT_GT(ind.Id(), 0);
  EXPECT_FALSE(dlg->ApplyEnabled());

  // Norms after the first apply; OK saves them with the indicator.
  TIBQuery* norms = dlg->DtMd()->qryNorms;
  dlg->NormInsertClick();
  AddNorm(norms, "Ж", 18);
  EXPECT_TRUE(dlg->ApplyEnabled());  // only a norm changed
  dlg->edName->setText("Рост стоя");
  dlg->OkClick();
  ASSERT_EQ(dlg->result(), QDialog::Accepted) << msgs.Last().toStdString();
  EXPECT_EQ(Value(QString("SELECT EPMRIND_NAME FROM EPMRIND WHERE EPMRIND_ID = %1").arg(ind.Id())).toString(),
            "Рост стоя");
  // AddNorm did not set EPMRIND_ID, so finding the norm under ind.Id() shows that the link to the
  // indicator was filled in for it.
  EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM EPMRINDNOM WHERE EPMRIND_ID = %1 AND EPMRINDNM_SEX = 'Ж'")
                      .arg(ind.Id()))
                .toInt(),
            1);
  gDtMdLookup = nullptr;
}

TEST_F(EPMRIndEditorTest, AFailingNormRollsBackTheIndicatorToo) {
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME, EPMRIND_REQ, EPMRIND_SET, SIZE_ID) "
                 "VALUES (5, 1, 'Жалобы', 0, 0, NULL)",
                 "INSERT INTO EPMRINDNOM (EPMRINDNM_ID, EPMRIND_ID, EPMRINDNM_SEX, EPMRINDNM_TXT) "
                 "VALUES (900, 5, 'М', 'нет')"});
  MsgRecorder msgs;
  TEPMRInd ind(DtMdObj());
  ind.SetId(5);
  // The stored record is loaded first and only then put into edit state, before the editor takes
  // it over.
  ASSERT_TRUE(ind.Load());
  ind.SetDataSetState(dssEdit);
  auto dlg = Editor(&ind);
  EXPECT_EQ(dlg->cmbBxTp->currentText(), "Текст");
  TIBQuery* norms = dlg->DtMd()->qryNorms;
  EXPECT_EQ(norms->RecordCount(), 1);
  dlg->edName->setText("Жалобы больного");
  dlg->NormInsertClick();
  // Set between the insert and the Post inside AddNorm. The local dataset takes the duplicate key,
  // and the clash with stored norm 900 comes up when OK writes to the database.
  norms->FieldByName("EPMRINDNM_ID")->SetAsInteger(900);  // a key already taken
  AddNorm(norms, "Ж", 1);
  dlg->OkClick();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(msgs.Texts().isEmpty());
  // The new name was valid in itself; the old one is still stored because indicator and norms are
  // written in one transaction.
  EXPECT_EQ(Value("SELECT EPMRIND_NAME FROM EPMRIND WHERE EPMRIND_ID = 5").toString(), "Жалобы");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM EPMRINDNOM").toInt(), 1);
  EXPECT_TRUE(norms->UpdatesPending());  // kept for another try

  // A text indicator with a unit is refused as well.
  ind.SetSizeId(10);
  // The unit was put straight into the object, past the dialog's controls, so the refusal comes
  // from the check made on OK.
  dlg->OkClick();
  EXPECT_TRUE(msgs.Last().contains("Для текстового показателя 'Единица измерения' не указывается!"));
}

// A write the caller still has open is reported, never rolled back.
TEST_F(EPMRIndEditorTest, AnOpenWriteIsLeftToItsOwner) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // The test starts the write transaction itself and so plays the owner that Save must not
  // disturb.
  tr->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (7, 1, 'Жалобы')"));
  TEPMRInd ind(DtMdObj());
  ind.SetName("Анамнез");
  ind.SetIndTpId(1);
  ind.SetDataSetState(dssInsert);
  TDtMdEPMRIndEdt dm(nullptr, DtMdObj());
  dm.SetEPMRInd(&ind);
  QString err;
  EXPECT_FALSE(dm.Save(err));
  EXPECT_FALSE(err.isEmpty());
  // Save failed with an error text but left the transaction running, so the owner can still
  // commit.
  ASSERT_TRUE(tr->InTransaction());
  tr->Commit();
  // The one row is the owner's own insert, with key 7; the indicator passed to Save was not
  // written.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM EPMRIND").toInt(), 1);
}

}  // namespace
