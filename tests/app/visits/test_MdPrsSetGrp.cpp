// A team's visit copied once per ticked doctor: the list of the department's
// doctors with their own staff sets, the copies with each doctor's profile
// operation and specialty diagnosis, one failure undoing every copy, and the
// picker that ticks and returns staff-set ids.
#include "AppType.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DMPersVisEdt.h"
#include "MdPrsSetGrp.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VisitsFixture.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

class MdPrsSetGrpTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // The stored visit is the team's (Акулова with the nurse); each
    // specialty has its profile operation, the nurse's a diagnosis too.
    ExecCommitted({"UPDATE VISITMED SET MDPRSSET_ID = 22 WHERE VISMD_CD = 500",
                   "UPDATE MEDSPECOPER SET MDSPCOP_PROF = 1",
                   "INSERT INTO MEDSPECOPER (MDSPC_ID, USLGRP_ID, OPER_ID, OPER_CD, MDSPCOP_PROF) VALUES (2, 3, 33, 'A06.09.007.002', 1)",
                   "UPDATE MEDSPEC SET DSUN_CD = 'Z000' WHERE MDSPC_ID = 2"});
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = cVisMdId;
    Dm->SetPrm(&Prm);
  }
  void TearDown() override {
    Dm.reset();
    VisitsTest::TearDown();
  }
  TMdPrsSetGrpItm* Item(int i) const { return dynamic_cast<TMdPrsSetGrpItm*>(List.Objects(i)); }
  int Count(const QString& sql) const { return Value(sql).toInt(); }

  TPrmPrsVisEdt Prm;
  std::unique_ptr<TDtMdPersVisEdt> Dm;
  TStringList List{true};
};

TEST_F(MdPrsSetGrpTest, FillCreatesTheMissingOneDoctorSets) {
  const int sets = Count("SELECT COUNT(*) FROM MEDPERSSET");
  Dm->FillMdPrsSetGrp(cPodrTher, List, cVisitDate);
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Strings(0), QStringLiteral("101, Акулова Анна Борисовна (76) Терапия"));
  EXPECT_EQ(List.Strings(1), QStringLiteral("103, Веткина Ольга Петровна (206) Лечебное дело; DS: Z00.0"));
  EXPECT_EQ(Item(0)->MdPrsSetId, int(cSetAkulova));
  EXPECT_EQ(Item(1)->DSUnCd, QStringLiteral("Z000"));
  EXPECT_FALSE(Item(1)->Checked);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDPERSSET"), sets + 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MEDPERSSETITM WHERE MDPRSSET_ID = %1 AND DOCTSPC_ID = 13 AND "
                                 "DOCTSPC_MAIN = 1")
                      .arg(Item(1)->MdPrsSetId)),
            1);
  // Listed again, the same sets come back.
  TStringList again(true);
  Dm->FillMdPrsSetGrp(cPodrTher, again, cVisitDate);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDPERSSET"), sets + 1);
  // Nobody in the surgery.
  TStringList none(true);
  Dm->FillMdPrsSetGrp(cPodrSurg, none, cVisitDate);
  EXPECT_EQ(none.Count(), 0);
}

// Only the ticked doctors get a copy, each with his set, his profile
// operation on every service and his diagnosis as the main one (a specialty
// without one keeps the copied diagnoses); the stored visit stays.
TEST_F(MdPrsSetGrpTest, CopyForTickedDoctorsOnly) {
  Dm->FillMdPrsSetGrp(cPodrTher, List, cVisitDate);
  ASSERT_EQ(List.Count(), 2);
  EXPECT_TRUE(Dm->CopyVisToMdPrsSets(List));  // nothing ticked, nothing written
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED"), 1);
  Item(1)->Checked = true;
  ASSERT_TRUE(Dm->CopyVisToMdPrsSets(List)) << Dm->LastError().toStdString();
  EXPECT_EQ(Prm.VisMdId, int(cVisMdId));
  const QVariant copy = Value(QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE MDPRSSET_ID = %1").arg(Item(1)->MdPrsSetId));
  ASSERT_TRUE(copy.isValid() && !copy.isNull());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = %1 AND OPER_ID = 33").arg(copy.toInt())), 2);
  EXPECT_EQ(Value(QStringLiteral("SELECT LIST(D.DSUN_CD, ',') FROM VISITDS D INNER JOIN VISITUSL U ON (U.VISUSL_ID = "
                                 "D.VISUSL_ID) WHERE U.VISMD_CD = %1 AND U.USL_CD = 100 AND D.DSTP_CD = 1")
                      .arg(copy.toInt()))
                .toString(),
            QStringLiteral("Z000"));
  EXPECT_EQ(Value("SELECT DSUN_CD FROM VISITDS WHERE VISDS_ID = 700").toString(), QStringLiteral("J069"));
  EXPECT_EQ(Value("SELECT OPER_ID FROM VISITUSL WHERE VISUSL_ID = 600").toInt(), 31);

  Item(0)->Checked = true;
  Item(1)->Checked = false;
  ASSERT_TRUE(Dm->CopyVisToMdPrsSets(List)) << Dm->LastError().toStdString();
  const QVariant own = Value(QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE MDPRSSET_ID = %1").arg(int(cSetAkulova)));
  ASSERT_TRUE(own.isValid() && !own.isNull());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = %1 AND OPER_ID = 31").arg(own.toInt())), 2);
  EXPECT_EQ(Value(QStringLiteral("SELECT LIST(D.DSUN_CD, ',') FROM VISITDS D INNER JOIN VISITUSL U ON (U.VISUSL_ID = "
                                 "D.VISUSL_ID) WHERE U.VISMD_CD = %1 AND U.USL_CD = 100 AND D.DSTP_CD = 1")
                      .arg(own.toInt()))
                .toString(),
            QStringLiteral("J069"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED"), 3);
}

// A copy that fails undoes the copies written before it in the same call.
TEST_F(MdPrsSetGrpTest, OneFailureRollsBackAllCopies) {
  ExecCommitted({"UPDATE MEDSPEC SET DSUN_CD = 'I10' WHERE MDSPC_ID = 2"});  // the first service has I10 already
  Dm->FillMdPrsSetGrp(cPodrTher, List, cVisitDate);
  ASSERT_EQ(List.Count(), 2);
  // Акулова's copy is written first, then the nurse's fails on its diagnosis.
  Item(0)->Checked = true;
  Item(1)->Checked = true;
  MsgRecorder shown;
  EXPECT_FALSE(Dm->CopyVisToMdPrsSets(List));
  EXPECT_TRUE(Dm->LastError().contains(QStringLiteral("VISDS_PX"))) << Dm->LastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL"), 2);
}

// The picker ticks the staff sets of the caller's list, drops ids no longer
// listed on OK and returns the ticked ones; Cancel leaves the list.
TEST_F(MdPrsSetGrpTest, PickerTicksAndReturnsIds) {
  TStringList ids;
  ids.Add(QString::number(cSetAkulova));
  ids.Add(QStringLiteral("999"));
  TfrmMdPrsSetGrp f;
  f.SetDtMdPersVisEdt(Dm.get());
  f.SetPodrId(cPodrTher);
  f.SetOnDate(cVisitDate);
  f.SetIdLst(&ids);
  f.show();
  TCheckListBox* box = f.frameChLstBox->chLstBox;
  ASSERT_EQ(box->Count(), 2);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Выбор группы специалистов"));
  EXPECT_EQ(f.frameChLstBox->lblHead->text(),
            QStringLiteral("Подразделение: 01.03, Терапия (список актуален на дату: 10.03.2024)"));
  EXPECT_TRUE(box->Checked(0));
  EXPECT_FALSE(box->Checked(1));
  box->SetChecked(1, true);
  f.btnCancel->click();
  EXPECT_EQ(f.result(), int(QDialog::Rejected));
  EXPECT_EQ(ids.Count(), 2);

  f.show();
  box->SetChecked(0, false);
  box->SetChecked(1, true);
  f.btnOk->click();
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  const auto* nurse = dynamic_cast<TMdPrsSetGrpItm*>(box->ItemObject(1));
  ASSERT_NE(nurse, nullptr);
  EXPECT_TRUE(nurse->Checked);
  EXPECT_EQ(ids.Count(), 1);
  EXPECT_EQ(ids.Strings(0), QString::number(nurse->MdPrsSetId));

  f.show();
  box->SetChecked(1, false);
  f.btnOk->click();
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  EXPECT_EQ(ids.Count(), 0);
}

}  // namespace
