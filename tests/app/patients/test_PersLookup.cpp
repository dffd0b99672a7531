// The patient lookup dialog offscreen on the test database: its search
// kinds over every name record, the conversion and empty-result boxes, the
// code given before showing, and adding or changing a patient through the
// patient editor.
#include "PersEdtFixture.h"

#include "DBGridEh.h"
#include "DMPers.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "DMLookup.h"
#include "ModalDriver.h"
#include "AppProcObj.h"
#include "StrList.h"
#include "PersLookup.h"
#include "Screenshot.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Fixture for the dialog. SetUp stores two name records for patient 100 and leaves Петров (200)
// loaded, ShowLookup builds and shows the dialog, Find runs one search, and Codes and CurCode read
// the rows it left.
class PersLookupTest : public PersEdtTest {
protected:
  void SetUp() override {
    PersEdtTest::SetUp();
    // Иванова had the surname Смирнова before; she has a policy АБ 123, Петров none.
    ExecCommitted({"INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                   "VALUES (100, 'Смирнова', 'Анна', 'Петровна', 'Ж', '15.03.1980')",
                   "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
                   "PRSINS_DT_BEG) VALUES (100, 1, 1, 1, 'АБ', '123', '01.01.2015')"});
    Dm->Person->SetId(cPetrov);
    ASSERT_TRUE(Dm->Person->LoadOnDate(QDate::currentDate()));
  }
  void TearDown() override {
    // The dialog holds Dm->Person, so it must go before the base fixture takes its data down; as a
    // member it would otherwise live until after TearDown.
    Lookup.reset();
    PersEdtTest::TearDown();
  }
  // The dialog shown (not modally) for Петров, optionally on a code.
  void ShowLookup(const QVariant& prsCd = VarNull()) {
    // The new dialog is built before reset destroys the one held so far, so for a moment both
    // exist.
    Lookup.reset(TFormBase::CreateObj<TfrmPersLookup>(nullptr, DtMdObj()));
    Lookup->SetPerson(Dm->Person);
    // Patient and code have to be set before show(), because showing already runs a search: by the
    // code if there is one, else by the patient's surname.
    Lookup->SetPrsCd(prsCd);
    Lookup->show();
  }
  void Find(int kind) {
    Lookup->SetSearchKind(kind);
    Lookup->btnFind->click();
  }
  // The codes in row order with repeats kept: a patient appears once for each name record found,
  // so {100, 200, 100} is three rows of two patients. A closed or empty result gives an empty
  // list.
  QList<int> Codes() const {
    QList<int> codes;
    TIBQuery* q = Lookup->Result();
    if (!q->Active() || q->IsEmpty()) return codes;
    // The walk moves the cursor of the dialog's own query. The bookmark puts it back, so that
    // CurCode, OK and Edit still act on the row that was current.
    const TBookmark b = q->GetBookmark();
    for (q->First(); !q->Eof(); q->Next()) codes << q->FieldByName("PRS_CD")->AsInteger();
    q->GotoBookmark(b);
    return codes;
  }
  int CurCode() const { return Lookup->Result()->FieldByName("PRS_CD")->AsInteger(); }

  std::unique_ptr<TfrmPersLookup> Lookup;
};

// One dialog serves all cases, so text typed for one kind is still there during the next. That
// does no harm, as each case fills every edit of its own kind.
TEST_F(PersLookupTest, SearchKindsFindByEveryNameRecordCodePolicyAndBirthDate) {
  struct Case {
    int kind;
    QStringList edits;  // the edits of the kind, in panel order
    // Expected rows, order included. "смир" matches only the former surname, giving one row of
    // 100, while a policy search lists both name records of its holder. Empty policy edits still
    // leave out Петров, who has no policy.
    QList<int> codes;
  } cases[] = {
      {TfrmPersLookup::skFio, {"смир", "", ""}, {100}},
      {TfrmPersLookup::skFio, {"", "ив", ""}, {200}},
      {TfrmPersLookup::skFio, {"", "", ""}, {100, 200, 100}},
      {TfrmPersLookup::skAll, {}, {100, 200, 100}},
      {TfrmPersLookup::skPrsCd, {" 200 "}, {200}},
      {TfrmPersLookup::skPolicy, {"", "123"}, {100, 100}},
      {TfrmPersLookup::skPolicy, {"АБ", "123"}, {100, 100}},
      {TfrmPersLookup::skPolicy, {"ВГ", "123"}, {}},
      {TfrmPersLookup::skPolicy, {"", ""}, {100, 100}},
      {TfrmPersLookup::skDtBith, {"01.02.1970"}, {200}},
  };
  ShowLookup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.edits.join('|').toStdString());
    // Indexed by the search kind, so the rows must stand in the order of the kind values. Short
    // rows are padded with null pointers, so a case may not give more texts than its kind has
    // edits.
    QLineEdit* edits[][3] = {{Lookup->edPrsSurname, Lookup->edPrsName, Lookup->edPrsPatronymic},
                             {Lookup->edPrsCd},
                             {Lookup->edPolicySer, Lookup->edPolicyNmb},
                             {Lookup->mEdPrsDtBith},
                             {}};
    for (int i = 0; i < c.edits.size(); ++i) edits[c.kind][i]->setText(c.edits[i]);
    // Clearing first ties Last() to this search; with no box shown it must compare equal to an
    // empty string.
    Boxes.Clear();
    Find(c.kind);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Boxes.Last(), c.codes.isEmpty() ? QStringLiteral("Нет записей с указанными параметрами") : QString());
    EXPECT_EQ(Lookup->actOk->isEnabled(), !c.codes.isEmpty());
    EXPECT_EQ(Lookup->actEdit->isEnabled(), !c.codes.isEmpty());
  }
}

TEST_F(PersLookupTest, EveryNameRecordRowOfAPatientReturnsHisCode) {
  ShowLookup();
  // Showing filled in Петров's surname; without it the search returns every name record.
  Lookup->edPrsSurname->clear();
  Find(TfrmPersLookup::skFio);
  ASSERT_EQ(Codes(), (QList<int>{100, 200, 100}));
  // Rows 0 and 2 are the two name records of patient 100. SetRecNo counts from one, so they become
  // records 1 and 3.
  for (int row : {0, 2}) {
    Lookup->Result()->SetRecNo(row + 1);
    // The code is wiped before each OK, so the second pass can't succeed on the value left by the
    // first. The dialog result is no such proof, being Accepted already after the first pass.
    Lookup->SetPrsCd(VarNull());
    Lookup->actOk->trigger();
    EXPECT_EQ(Lookup->result(), QDialog::Accepted);
    EXPECT_EQ(Lookup->PrsCd().toInt(), cIvanova) << row;
  }
}

TEST_F(PersLookupTest, UnconvertibleCodeOrDateKeepsTheResult) {
  ShowLookup();
  Find(TfrmPersLookup::skAll);
  const QList<int> before = Codes();
  ASSERT_EQ(before.size(), 3);
  // The first text ends in a letter, the second names a day that February doesn't have; neither
  // converts.
  for (auto [kind, edit, text] : {std::tuple{int(TfrmPersLookup::skPrsCd), Lookup->edPrsCd, "12а"},
                                  std::tuple{int(TfrmPersLookup::skDtBith), Lookup->mEdPrsDtBith, "31.02.1970"}}) {
    edit->setText(QString::fromUtf8(text));
    Boxes.Clear();
    Find(kind);
    ASSERT_EQ(Boxes.Boxes().size(), 1u) << kind;
    EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Last(), "Ошибка преобразования");
    // The refusal must come before the open result is touched: the three rows found earlier are
    // still listed.
    EXPECT_EQ(Codes(), before);
  }
}

TEST_F(PersLookupTest, ShownWithACodeSelectsThatPatientAndOkReturnsIt) {
  Lookup.reset(TFormBase::CreateObj<TfrmPersLookup>(nullptr, DtMdObj()));
  Lookup->SetPerson(Dm->Person);
  Lookup->SetPrsCd(cIvanova);
  int kind = -1;
  QList<int> codes;
  // The handler is registered before exec(), which doesn't return until the dialog closes. Kind
  // and rows are copied out here and checked afterwards.
  OnModal<TfrmPersLookup>([&](TfrmPersLookup* f) {
    kind = f->SearchKind();
    codes = Codes();
    EXPECT_TRUE(f->pnlPrsCd->isVisible());
    EXPECT_FALSE(f->pnlFio->isVisible());
    // This click ends exec(); without it the test would wait forever.
    f->btnOk->click();
  });
  ASSERT_EQ(Lookup->exec(), QDialog::Accepted);
  EXPECT_EQ(kind, TfrmPersLookup::skPrsCd);
  EXPECT_EQ(codes, (QList<int>{100, 100}));
  EXPECT_EQ(Lookup->PrsCd().toInt(), cIvanova);
}

// No click on Find is needed: show() itself puts the surname of the loaded patient in the edit and
// searches by it.
TEST_F(PersLookupTest, ShownWithoutACodeSearchesTheSurnameOfThePatient) {
  ShowLookup();
  EXPECT_EQ(Lookup->SearchKind(), TfrmPersLookup::skFio);
  EXPECT_EQ(Lookup->edPrsSurname->text(), "Петров");
  EXPECT_EQ(Codes(), (QList<int>{200}));
}

TEST_F(PersLookupTest, ShowingWithoutAPatientIsAProgrammingError) {
  Lookup.reset(TFormBase::CreateObj<TfrmPersLookup>(nullptr, DtMdObj()));
  try {
    Lookup->exec();
    // FAIL leaves the test at once, so the visibility check below is reached only after the
    // exception.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "FPerson = nil");
  }
  EXPECT_FALSE(Lookup->isVisible());
}

TEST_F(PersLookupTest, AddUnderBirthDateTakesTheDateAndFindsTheNewPatient) {
  ShowLookup();
  // No stored patient has this birth date, so the list is empty and the only row after adding can
  // be the new one.
  Lookup->mEdPrsDtBith->setText("03.04.2005");
  Find(TfrmPersLookup::skDtBith);
  ASSERT_TRUE(Codes().isEmpty());
  QString shownBirth;
  // Registered before the trigger, since actAdd runs the editor modally and returns only once it
  // is closed. The surname isn't typed, because it should come from the loaded patient.
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    shownBirth = f->mEdPrsDtBith->text();
    f->edPrsName->setText("Олег");
    f->edPrsPatronymic->setText("Иванович");
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();  // refused: the test fails below instead of hanging
  });
  const int before = Count("PERSON");
  Lookup->actAdd->trigger();
  EXPECT_EQ(shownBirth, "03.04.2005");
  ASSERT_EQ(Count("PERSON"), before + 1) << Boxes.Texts().join('|').toStdString();
  // The test data holds only patients 100 and 200, so the one code left over is the new patient's.
  const int newCd = Scalar("SELECT PRS_CD FROM PERSON WHERE PRS_CD NOT IN (100, 200)").toInt();
  EXPECT_EQ(Codes(), (QList<int>{newCd}));
  EXPECT_EQ(CurCode(), newCd);
  // The parent's surname came into the new patient.
  EXPECT_EQ(Lookup->Result()->FieldValue("PRS_SURNAME").toString(), "Петров");
}

// Adding copies the new name into the name edits but leaves the policy search in force. The new
// patient has no policy 123, so the list still shows the two rows of 100.
TEST_F(PersLookupTest, AddUnderPolicyFindsTheNewPatientOnlyWithThatPolicy) {
  ShowLookup();
  Lookup->edPolicyNmb->setText("123");
  Find(TfrmPersLookup::skPolicy);
  ASSERT_EQ(Codes(), (QList<int>{100, 100}));
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    f->edPrsName->setText("Олег");
    f->edPrsPatronymic->setText("Иванович");
    f->mEdPrsDtBith->setText("03.04.2005");
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();  // refused: the test fails below instead of hanging
  });
  Lookup->actAdd->trigger();
  EXPECT_EQ(Lookup->edPrsSurname->text(), "Петров");
  EXPECT_EQ(Lookup->edPrsName->text(), "Олег");
  EXPECT_EQ(Lookup->edPolicyNmb->text(), "123");
  EXPECT_EQ(Codes(), (QList<int>{100, 100}));
}

TEST_F(PersLookupTest, EditReopensAndStaysOnTheEditedPatient) {
  ShowLookup();
  Find(TfrmPersLookup::skAll);
  // Edit works on the current row, so the cursor is moved to Петров first. With all three rows
  // listed, staying on him after the reopen is a real check.
  ASSERT_TRUE(Lookup->Result()->Locate("PRS_CD", cPetrov));
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* f) {
    EXPECT_EQ(f->EdtMode(), 1);
    f->mEdPrsDtBith->setText("02.02.1970");
    f->actOk->trigger();
    if (f->isVisible()) f->CancelClick();  // refused: the test fails below instead of hanging
  });
  Lookup->actEdit->trigger();
  EXPECT_EQ(Scalar("SELECT PRS_DT_BITH FROM PERSON WHERE PRS_CD = 200").toDate(), QDate(1970, 2, 2));
  EXPECT_EQ(CurCode(), cPetrov);
  EXPECT_EQ(Lookup->Result()->FieldByName("PRS_DT_BITH")->AsDate(), QDate(1970, 2, 2));
}

// An anonymous patient (Петров, with a policy ВГ 456) is found by none of the
// search kinds, nor by the contract editor's patient list and the quick
// search, while the user's ANONIM_ENABLED is 0; with 1 he is found.
TEST_F(PersLookupTest, AnonymousHiddenWithoutTheRight) {
  // The policy is added so that each of the four kinds below has something to find him by;
  // otherwise an empty policy search would prove nothing about the right.
  ExecCommitted({"UPDATE PERSON SET PRS_ANONIM = 1 WHERE PRS_CD = 200",
                 "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
                 "PRSINS_DT_BEG) VALUES (200, 1, 1, 1, 'ВГ', '456', '01.01.2015')"});
  struct Kind {
    int kind;
    QStringList edits;
  } kinds[] = {
      {TfrmPersLookup::skFio, {"петр", "", ""}},
      {TfrmPersLookup::skPrsCd, {"200"}},
      {TfrmPersLookup::skPolicy, {"ВГ", "456"}},
      {TfrmPersLookup::skDtBith, {"01.02.1970"}},
  };
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    // Committed before the dialog is created, so everything in this round runs under the new flag.
    ExecCommitted({QStringLiteral("UPDATE USGRANT SET ANONIM_ENABLED = %1 WHERE USER_NAME = 'SYSDBA'").arg(flag)});
    const QList<int> expected = flag ? QList<int>{cPetrov} : QList<int>{};
    ShowLookup();
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.kind);
      QLineEdit* edits[][3] = {{Lookup->edPrsSurname, Lookup->edPrsName, Lookup->edPrsPatronymic},
                               {Lookup->edPrsCd},
                               {Lookup->edPolicySer, Lookup->edPolicyNmb},
                               {Lookup->mEdPrsDtBith}};
      for (int i = 0; i < k.edits.size(); ++i) edits[k.kind][i]->setText(k.edits[i]);
      Find(k.kind);
      EXPECT_EQ(Codes(), expected);
      EXPECT_EQ(Lookup->actEdit->isEnabled(), flag == 1);
    }
    // Shown on his code (as the representative, child and case editors show it).
    ShowLookup(cPetrov);
    EXPECT_EQ(Codes(), expected);
    // The contract editor's patient list.
    TIBQuery* list = gDtMdLookup->GetPrsLookupQry(QDate::currentDate());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Locate("PRS_CD", cPetrov), flag == 1);
    // Иванова isn't anonymous and must be listed with either flag, which shows that the list isn't
    // merely empty.
    EXPECT_TRUE(list->Locate("PRS_CD", cIvanova));
    list->Close();
    // The quick search of the booking and contract payer editors.
    TAppProcObj procs(DtMdObj());
    TStringList found;
    ASSERT_TRUE(procs.FindPrsLst(false, "Петр", VarNull(), VarNull(), VarNull(), VarNull(), false, found));
    // Only Петров can match "Петр", so the count equals the flag: 0 while he is hidden, 1 when he
    // may be seen.
    EXPECT_EQ(found.Count(), flag);
    StringsFreeObjects(found);
  }
}

TEST_F(PersLookupTest, Screenshot) {
  ShowLookup();
  // With the surname cleared, the picture shows all three rows and not just Петров.
  Lookup->edPrsSurname->clear();
  Find(TfrmPersLookup::skFio);
  SaveScreenshot(*Lookup, "frmPersLookup");
}

}  // namespace
