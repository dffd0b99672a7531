// The diagnosis dialog on the discharge diagnoses of the stored course.
#include "CoursesFixture.h"

#include "ClientDataSet.h"
#include "DBTextExt.h"
#include "DataSet.h"
#include "DgnsEdt.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "Screenshot.h"

#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the diagnosis dialog over the discharge diagnoses of a stored course and checks both the
// widgets and the dataset rows behind them. SetUp creates the dialog unbound, and Bind then sets
// the disease character switch and attaches the dataset. Tests that need the dialog's result go
// through ShowModal, which registers the steps to run before the modal loop starts.
class DgnsEdtTest : public CoursesTest {
protected:
  void SetUp() override {
    CoursesTest::SetUp();
    ASSERT_TRUE(Open(4));
    // Belongs to the course module of the base fixture, so the dialog bound to it is destroyed
    // first in TearDown.
    Dgns = Dm->clDSPrsCsDgnsEnd();
    Form.reset(TFormBase::Create<TfrmDgnsEdt>(nullptr));
    // The look-ups and checks work as of this date: character 2, ended before the course, is
    // refused.
    Form->SetLookupDt(cCourseBeg);
  }
  void TearDown() override {
    Form.reset();
    CoursesTest::TearDown();
  }
  // The dialog on the discharge diagnoses, the disease character as given.
  void Bind(bool dsCh) {
    Form->SetDSChEnabled(dsCh);
    Form->dSrcDgns->SetDataSet(Dgns);
  }
  // Shows the dialog modally and runs act inside; the dialog's result.
  int ShowModal(std::function<void(TfrmDgnsEdt*)> act) {
    // Registered first because exec blocks until the dialog closes. For the same reason act has to
    // end by closing it.
    OnModal<TfrmDgnsEdt>(act);
    return Form->exec();
  }
  static QString Shown(const TDBTextExt* t) { return t->DrawnText(2000); }

  TClientDataSet* Dgns = nullptr;
  std::unique_ptr<TfrmDgnsEdt> Form;
};

TEST_F(DgnsEdtTest, DiseaseCharacterOffIsDisabledAndEmptyOnAgainBound) {
  ASSERT_TRUE(Dgns->Locate("DSUN_CD", "J069"));
  Bind(false);
  Form->show();
  for (QWidget* w : {static_cast<QWidget*>(Form->lblDSChar), static_cast<QWidget*>(Form->dbEdEhDSChCd),
                     static_cast<QWidget*>(Form->dbTxtDSChName)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(Form->dbEdEhDSChCd->text(), "");
  EXPECT_EQ(Shown(Form->dbTxtDSChName), "");
  // With no binder left, the emptied editor cannot write its blank text into the row, which still
  // holds 1.
  EXPECT_EQ(TFieldBinder::Of(Form->dbEdEhDSChCd), nullptr);
  // The diagnosis, its name and type are shown; the code has the focus.
  EXPECT_EQ(Form->dbEdEhDSUnCd->text(), "J069");
  EXPECT_EQ(Shown(Form->dbTxtExtDSNameJoin), "Острая инфекция");
  EXPECT_EQ(Form->dbCmbBxEhDSTp->currentData().toInt(), 1);
  EXPECT_GE(Form->dbCmbBxEhDSTp->count(), 3);
  EXPECT_EQ(Form->focusWidget(), Form->dbEdEhDSUnCd);
  EXPECT_EQ(Form->windowTitle(), "Диагноз");

  // Switching back and forth has to end with the editor bound again and showing the stored value.
  Form->SetDSChEnabled(true);
  Form->SetDSChEnabled(false);
  Form->SetDSChEnabled(true);
  EXPECT_TRUE(Form->dbEdEhDSChCd->isEnabled());
  ASSERT_NE(TFieldBinder::Of(Form->dbEdEhDSChCd), nullptr);
  EXPECT_EQ(Form->dbEdEhDSChCd->text(), "1");
  EXPECT_EQ(Shown(Form->dbTxtDSChName), "Острое");
  // Both stay bound: a character ended before the course is refused and the
  // old one stays with its name.
  Form->dbEdEhDSChCd->setText("2");
  // setText alone does not reach the field; Store passes the text on as leaving the editor would.
  TFieldBinder::Of(Form->dbEdEhDSChCd)->Store();
  EXPECT_EQ(Dgns->FieldByName("DSCH_CD")->AsInteger(), 1);
  EXPECT_EQ(Form->dbEdEhDSChCd->text(), "1");
  EXPECT_EQ(Shown(Form->dbTxtDSChName), "Острое");
  EXPECT_EQ(Errors->Messages.size(), 1);
  Dgns->Cancel();
  SaveScreenshot(*Form, "frmDgnsEdt");
}

TEST_F(DgnsEdtTest, OkPostsTheAppendedRowAndCancelRemovesIt) {
  Bind(true);
  const int count = Dgns->RecordCount();
  Dgns->Append();
  EXPECT_EQ(ShowModal([](TfrmDgnsEdt* f) {
              f->dbEdEhDSUnCd->setText("u071");
              // Stored before Cancel, so that the appended row already holds a value and still has
              // to disappear.
              TFieldBinder::Of(f->dbEdEhDSUnCd)->Store();
              f->btnCancel->click();
            }),
            QDialog::Rejected);
  EXPECT_EQ(Dgns->RecordCount(), count);
  EXPECT_EQ(Dgns->State(), dsBrowse);

  Dgns->Append();
  EXPECT_EQ(ShowModal([](TfrmDgnsEdt* f) {
              f->dbEdEhDSUnCd->setText("u071");  // left in the editor: OK stores it
              const int tp = f->dbCmbBxEhDSTp->findData(3);
              f->dbCmbBxEhDSTp->setCurrentIndex(tp);
              // Qt emits activated for a choice by the user, not for setCurrentIndex, so the test
              // sends it itself.
              emit f->dbCmbBxEhDSTp->activated(tp);
              f->btnOk->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(Dgns->RecordCount(), count + 1);
  // Typed as "u071", found as "U071": the code is stored in upper case.
  ASSERT_TRUE(Dgns->Locate("DSUN_CD", "U071"));
  EXPECT_EQ(Text(Dgns, "DS_NAME_JOIN"), "COVID-19");
  EXPECT_EQ(Dgns->FieldByName("DSTP_ID")->AsInteger(), 3);
}

TEST_F(DgnsEdtTest, RefusedPostKeepsTheDialogOpenWithTheValues) {
  Bind(true);
  // Stands in for any rule that refuses the row at posting.
  Dgns->BeforePost = [](TDataSet*) { throw Exception(QStringLiteral("Запись отклонена")); };
  Dgns->Append();
  bool stayed = false;
  QString kept;
  EXPECT_EQ(ShowModal([&](TfrmDgnsEdt* f) {
              f->dbEdEhDSUnCd->setText("I10");
              f->btnOk->click();
              stayed = f->isVisible();
              kept = f->dbEdEhDSUnCd->text();
              // After the refused OK the dialog is still running, and without this click exec
              // would not return.
              f->btnCancel->click();
            }),
            QDialog::Rejected);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(kept, "I10");
  EXPECT_EQ(Errors->Messages, QStringList{"Запись отклонена"});
}

TEST_F(DgnsEdtTest, LookupsWriteTheChosenCodes) {
  ExecCommitted({"UPDATE DIAGNS SET DS_HEADER = 0"});
  ASSERT_TRUE(Dgns->Locate("DSUN_CD", "I10"));
  Bind(true);
  Form->show();
  Form->activateWindow();
  // The look-up action follows the focused editor, and focus takes effect only in an active
  // window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // Pick is the key chosen in the list, Written the text expected in Field. They can differ:
  // "Z00.0" is picked and "Z000" is written.
  struct Case {
    QLineEdit* Edit;
    const char* KeyField;
    QVariant Pick;
    const char* Caption;
    const char* Field;
    const char* Written;
  };
  const Case cases[] = {
      {Form->dbEdEhDSUnCd, "DS_CD_JOIN", "Z00.0", "Диагноз", "DSUN_CD", "Z000"},
      {Form->dbEdEhDSChCd, "DSCH_CD", 1, "Характер заболевания", "DSCH_CD", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    QString caption;
    QStringList offered;
    // Has to be registered before the action is triggered, since trigger returns after the look-up
    // has closed.
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
      caption = d->windowTitle();
      TDataSet* ds = d->LookupDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(c.KeyField)->AsString();
      // A missing key closes the look-up with Cancel, so the test fails on the field value instead
      // of hanging.
      if (!ds->Locate(c.KeyField, c.Pick)) return d->btnCancel->click();
      d->btnOk->click();
    });
    c.Edit->setFocus();
    Form->actLookup->trigger();
    EXPECT_EQ(caption, c.Caption) << offered.join(",").toStdString();
    EXPECT_EQ(Dgns->FieldByName(c.Field)->AsString().trimmed(), c.Written);
    if (c.Edit == Form->dbEdEhDSChCd) {
      EXPECT_EQ(offered, QStringList{"1"});  // "2" ended before the look-up date
    }
  }
  EXPECT_EQ(Shown(Form->dbTxtDSChName), "Острое");
  // The type combo has no look-up.
  Form->activateWindow();
  // The look-up windows took the activation, so it is awaited again before the focus moves to the
  // combo.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->dbCmbBxEhDSTp->setFocus();
  EXPECT_FALSE(Form->actLookup->isEnabled());
  Dgns->Cancel();
}

}  // namespace
