// The look-ups of the course fields by field kind, on course 800: each
// writes the chosen value into its field; kinds without one do nothing.
#include "AppDef.h"
#include "CoursesFixture.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "PersRepres.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Choose and Offers open nothing themselves: they arm a handler for the next modal dialog, so they
// are called before the ExecLookup that shows it.
class DMPersCursLookupTest : public CoursesTest {
protected:
  // The base set-up runs first because these rows are added to its database, and Open comes last
  // so that the course is read with them. The course starts with CSG 2, so the look-up of kind 10,
  // which picks CSG 1, has a real change to make.
  void SetUp() override {
    CoursesTest::SetUp();
    ExecCommitted({
        "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME, USLGRP_ID, ISHDZAB_DT_BEG) VALUES (103, 'Без перемен', 1, '01.01.2020')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_NAME, USLGRP_ID, RSLTOBR_DT_BEG) VALUES (104, 'Переведен', 1, '01.01.2020')",
        "INSERT INTO PRFBED (PRFBD_ID, PRFBD_NAME, PRFBD_DT_BEG) VALUES (6, 'Хирургические', '01.01.2020')",
        "INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID, PRSINS_ID, PRSINSW_NMB, PRSINSW_DT_BEG) "
        "VALUES (7, 200, 1, 'ГП-7', '01.01.2024')",
        // A service of the course's group and CSG valid only after the course ended.
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USLTP_ID, USLGRP_CD, SELR_CD, CSG_ID, "
        "USL_DT_BEG) VALUES (115, '2.115', 'Лечение инфекции 3', 'Лечение инфекции 3', 'st01.001', 1, 1, 2, 1, '13.03.2024')",
        "UPDATE PERSCURS SET CSG_ID = 2 WHERE PRSCS_CD = 800",
    });
    ASSERT_TRUE(Open(4));
  }
  // The next look-up dialog: its list positioned on the value, then OK.
  static void Choose(const char* column, const QVariant& value) {
    // The handler runs after Choose has returned, so both arguments are captured by value. The
    // column is only a pointer and must outlive the dialog, as string literals do.
    OnModal<TfrmLookupEh>([column, value](TfrmLookupEh* dlg) {
      EXPECT_TRUE(dlg->LookupDataSet()->Locate(QLatin1String(column), value)) << column;
      dlg->OkClick();
      // A dialog that refuses OK would stay open and block ExecLookup, so it is closed here and
      // the test fails on its checks instead of hanging.
      if (dlg->isVisible()) dlg->reject();
    });
  }
  // Whether the next look-up dialog offers the value; it is cancelled.
  static void Offers(const char* column, const QVariant& value, bool& offered) {
    // The result is written through a reference while ExecLookup runs, so the caller's variable
    // must still exist then. It keeps its old value if no dialog opens.
    OnModal<TfrmLookupEh>([column, value, &offered](TfrmLookupEh* dlg) {
      offered = dlg->LookupDataSet()->Locate(QLatin1String(column), value);
      dlg->reject();
    });
  }
};

TEST_F(DMPersCursLookupTest, KindsWriteTheirFields) {
  struct Case {
    int Kind;
    const char* Column;  // of the look-up list
    QVariant Value;
    const char* Field;   // of the course row
    const char* Expected;
  };
  // The row is neither posted nor reopened between cases, so the edits pile up: kind 11 runs on a
  // course that already holds the CSG chosen by kind 10.
  const Case cases[] = {
      {1, "PODR_CD_JOIN", "01.04", "PODR_ID", "4"},
      {22, "PODR_CD_JOIN", "01.04", "PODR_CD_JOIN_OUT", "01.04"},
      {4, "ISHDZAB_ID", 103, "ISHDZAB_NAME", "Без перемен"},
      {5, "PRSDIR_CD", 50, "PRSDIR_NMB", "17"},
      {9, "PRFBD_ID", 6, "PRFBD_NAME", "Хирургические"},
      {10, "CSG_ID", 1, "CSG_NMB", "st01.001"},
      {11, "USL_CD_JOIN", "2.111", "USL_ID", "111"},
      {12, "TPP_CD", 2, "TPP_NAME", "Бюджет"},
      {13, "PRFMD_ID", 97, "PRFMD_NAME", "Терапия"},
      {14, "RSLTOBR_ID", 104, "RSLTOBR_NAME", "Переведен"},
      {15, "PRSINSW_ID", 7, "PRSINSW_ID", "7"},
      {7, "USL_CD_JOIN", "3.113", "USL_ID_DAY", "113"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    Choose(c.Column, c.Value);
    Dm->ExecLookup(c.Kind);
    EXPECT_EQ(Cs()->State(), dsEdit);
    EXPECT_EQ(Text(Cs(), c.Field), QString::fromUtf8(c.Expected));
  }
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('\n').toStdString();
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

TEST_F(DMPersCursLookupTest, OtherKindsDoNothing) {
  // The numbers lie beside or between the kinds that work: 6 between 5 and 7, 16 after 15, 21 and
  // 23 around 22. No dialog handler is armed.
  for (int kind : {0, 6, 16, 21, 23, -1}) Dm->ExecLookup(kind);
  EXPECT_EQ(Cs()->State(), dsBrowse);
  EXPECT_TRUE(Boxes->Texts().isEmpty());
}

TEST_F(DMPersCursLookupTest, ServicesOnTheEndDateOrOnTheWorkDate) {
  // Service 115 belongs to CSG 1, so the course is moved back from the CSG 2 of SetUp, and the
  // service is linked to department 3. Otherwise the date would not be the only thing deciding
  // whether it is offered.
  ExecCommitted({"UPDATE PERSCURS SET CSG_ID = 1 WHERE PRSCS_CD = 800",
                 "INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (115, 3, '01.01.2020')"});
  ASSERT_TRUE(Open(4));
  // Starts as the opposite of the expected answer, so the check also proves that the dialog ran.
  // The false left by the first look-up does the same for the second.
  bool offered = true;
  Offers("USL_CD_JOIN", "2.115", offered);
  Dm->ExecLookup(11);
  EXPECT_FALSE(offered);  // ended 12.03.2024, the service begins on 13.03.2024
  Cs()->Edit();
  // Cleared in the edited row only, without a post: the look-up takes the end date from the open
  // row, not from the stored one.
  Cs()->FieldByName("PRSCS_DT_END")->Clear();
  Offers("USL_CD_JOIN", "2.115", offered);
  Dm->ExecLookup(11);
  EXPECT_TRUE(offered);  // the work date 15.03.2024
}

TEST_F(DMPersCursLookupTest, CsgNeedsOneMainDischargeDiagnosis) {
  // Without a WHERE clause every discharge diagnosis gets type 1, which leaves more than one main
  // diagnosis to choose from.
  ExecCommitted({"UPDATE PERSCURSDIAGNSEND SET DSTP_ID = 1"});
  ASSERT_TRUE(Open(4));
  Dm->ExecLookup(10);
  EXPECT_EQ(Boxes->Texts(), QStringList{"Неоднозначное определение основного диагноза при выписке"});
  ExecCommitted({"DELETE FROM PERSCURSDIAGNSEND"});
  ASSERT_TRUE(Open(4));
  // The boxes collect texts across look-ups, so the first message is dropped before the list is
  // compared again.
  Boxes->Clear();
  Dm->ExecLookup(10);
  EXPECT_EQ(Boxes->Texts(), QStringList{"Не указано значение поля 'DS при выписке'"});
  EXPECT_EQ(Cs()->State(), dsBrowse);
}

TEST_F(DMPersCursLookupTest, StaffSetPicker) {
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    f->actUnCheckAll();
    // With everything unchecked first, the set ends up holding just the entries of speciality 13.
    // An entry without a speciality gives -1 and is passed over.
    for (int i = 0; i < int(f->Shown().size()); ++i)
      if (VarToIntDef(f->Shown()[i]->DoctSpcId, -1) == 13) f->ToggleDoctSpec(i);
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  Dm->ExecLookup(2);
  EXPECT_NE(Text(Cs(), "MDPRSSET_ID"), "21");
  // Text returns "null" for an empty field, which would also differ from 21, so both checks are
  // needed to show that a set was written.
  EXPECT_NE(Text(Cs(), "MDPRSSET_ID"), "null");
}

// A changed filter shows the list again and goes back to the settings; the
// chosen annex empties the course service and the payment type.
TEST_F(DMPersCursLookupTest, ContractAnnexLoopKeepsItsFilter) {
  gPrivVar->IsPrmPrsCsCntrctDtChecked = false;
  OnModal<TfrmLookupEhExt>([](TfrmLookupEhExt* first) {
    EXPECT_EQ(first->windowTitle(), "Приложение к договору для пациента: 200");
    gReportPrm.IsPrmDtChecked = true;
    gReportPrm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2024, 12, 31));
    // Armed from inside the first handler, because the second dialog appears only after the first
    // one has closed.
    OnModal<TfrmLookupEhExt>([](TfrmLookupEhExt* second) {
      EXPECT_TRUE(second->LookupDataSet()->Locate("CNTRCTANNX_ID", 20));
      second->OkClick();
      if (second->isVisible()) second->reject();
    });
    // Changed together with accept asks for the list again under the new dates, rather than for
    // the current row.
    first->Changed = true;
    first->accept();
  });
  Dm->ExecLookup(3);
  EXPECT_EQ(Text(Cs(), "CNTRCTANNX_ID"), "20");
  EXPECT_EQ(Text(Cs(), "USL_ID"), "null");
  EXPECT_EQ(Text(Cs(), "TPP_CD"), "null");
  EXPECT_TRUE(gPrivVar->IsPrmPrsCsCntrctDtChecked);
  EXPECT_EQ(gPrivVar->PrmPrsCsCntrctDtBeg, QDate(2024, 1, 1));
  EXPECT_EQ(gPrivVar->PrmPrsCsCntrctDtEnd, QDate(2024, 12, 31));
}

TEST_F(DMPersCursLookupTest, RepresentativeChosenCancelledOrTheSame) {
  const auto pick = [](bool ok) {
    OnModal<TfrmPersRepres>([ok](TfrmPersRepres* f) {
      // The row is located for Cancel too, so the untouched course comes from the button and not
      // from a missing selection.
      f->dSrcActive->DataSet()->Locate("PRS_CD_PAR", int(cRepresId));
      (ok ? f->btnOk : f->btnCancel)->click();
    });
  };
  pick(false);
  Dm->ExecLookup(8);
  EXPECT_EQ(Cs()->State(), dsBrowse);
  pick(true);
  Dm->ExecLookup(8);
  EXPECT_EQ(Cs()->State(), dsEdit);
  EXPECT_EQ(Text(Cs(), "PRS_ID_PAR"), "201");
  EXPECT_EQ(Text(Cs(), "PRS_SURNAME_PAR"), "Петрова");
  // Posting returns the row to browse state, so the last look-up can show that choosing the
  // representative already stored does not start an edit.
  Cs()->Post();
  pick(true);
  Dm->ExecLookup(8);
  EXPECT_EQ(Cs()->State(), dsBrowse);
}

}  // namespace
