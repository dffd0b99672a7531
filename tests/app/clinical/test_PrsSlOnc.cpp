// The oncology cases window, offscreen: the one window the openers share,
// the owner's cases in bold, the "Создал" texts of the three owners and
// deleting the selected case.
#include "HospSheetFixture.h"

#include "ClinicalForms.h"
#include "DBGridEh.h"
#include "DataSet.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "PersForms.h"
#include "PrsSlOnc.h"
#include "DMPrsSlOnc.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QLabel>
#include <QPointer>

namespace {

class PrsSlOncWinTest : public HospSheetTest {
protected:
  void SetUp() override {
    HospSheetTest::SetUp();
    RegisterClinicalForms();
    gFormFacade = new TFormFacade(DtMdObj(), &FWindows, nullptr);
    ExecCommitted({
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (61, 'Акулова А.И.')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (62, 'B01.027', 'Прием онколога')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (70, 100, '05.03.2024', 61)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (71, 70, 62)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (72, 70, 62)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRSSL_DT_BEG) VALUES (73, '01.03.2024')",
        "UPDATE PERSCURS SET MDPRSSET_ID = 61 WHERE PRSCS_CD = 801",
        // Two cases of service 71, one of the open case 73, one of course 801 whose suspicion service 72 removed.
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (1, 100, 71, "
        "'05.03.2024', 1)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (2, 100, 71, "
        "'06.03.2024', 0)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSL_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (3, 100, 73, "
        "'07.03.2024', 0)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSCS_ID, PRSSLONC_DT, PRSSLONC_SUSP, VISUSL_ONCSUSP_END_ID) "
        "VALUES (4, 100, 801, '08.03.2024', 1, 72)",
    });
  }
  void TearDown() override {
    delete Win.data();
    delete gFormFacade;
    gFormFacade = nullptr;
    HospSheetTest::TearDown();
  }
  TfrmPrsSlOnc* Show(int visUsl, int prsSl, int prsCs) {
    auto* f = qobject_cast<TfrmPrsSlOnc*>(ShowPrsSlOncForm(nullptr, QStringLiteral("Случай ЗНО"), 100, visUsl, prsSl, prsCs));
    if (!Win) Win = f;
    return f;
  }
  TDataSet* List() const { return Win->DtMd()->IBqryPrsSlOnc; }
  QString Descr(int id, const char* field = "C_PRSSLONC_DESCR") const {
    return VarToStr(List()->Lookup("PRSSLONC_ID", id, QLatin1String(field)));
  }
  bool Bold(int id, int kind = 0) const {
    for (int r = 0; r < List()->RecordCount(); ++r)
      if (List()->RowValue(r, List()->FieldByName("PRSSLONC_ID")->Index()).toInt() == id) return Win->RowIsOwn(r, kind);
    return false;
  }

  TStringList FWindows;
  QPointer<TfrmPrsSlOnc> Win;
};

TEST_F(PrsSlOncWinTest, OpenersShareOneWindowThatFollowsTheirBinding) {
  MsgRecorder rec;
  ASSERT_NE(FindFormClass("TfrmPrsSlOnc"), nullptr);
  Show(71, -1, -1);
  ASSERT_TRUE(Win);
  EXPECT_TRUE(Win->lblPrsDescr->text().contains("Иванова"));
  ASSERT_EQ(List()->RecordCount(), 4);
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 1);  // on the service's first case
  EXPECT_EQ(Descr(1), "РУ: 05.03.2024/B01.027/; Акулова А.И.");
  EXPECT_EQ(Descr(3), "ЗС: ; ");  // the case is not closed yet
  EXPECT_EQ(Descr(4), "КС/ДС: 01.03.2024; Акулова А.И.");
  EXPECT_EQ(Descr(4, "C_PRSSLONC_SUSP_END_DESCR"), "РУ: 05.03.2024/B01.027/; Акулова А.И.");
  EXPECT_EQ(Descr(1, "C_PRSSLONC_SUSP_END_DESCR"), "");
  EXPECT_TRUE(Bold(1) && Bold(2));
  EXPECT_FALSE(Bold(3) || Bold(4) || Bold(4, 1));
  EXPECT_TRUE(Win->actPrsSlOncDel->isEnabled());
  SaveScreenshot(*Win, "frmPrsSlOnc");

  // Another opener re-targets the same window: a course, then the removing service.
  EXPECT_EQ(Show(-1, -1, 801), Win.data());
  EXPECT_EQ(Win->PrsCsId().toInt(), 801);
  EXPECT_TRUE(VarIsClear(Win->VisUslId()) && VarIsClear(Win->PrsSlId()));
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 4);
  EXPECT_TRUE(Bold(4));
  EXPECT_FALSE(Bold(1) || Bold(4, 1));
  Show(72, -1, -1);
  EXPECT_TRUE(Bold(4, 1));
  EXPECT_FALSE(Bold(4));
  Show(-1, 73, -1);
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 3);
  EXPECT_TRUE(Bold(3));
  EXPECT_TRUE(rec.Texts().isEmpty()) << rec.Texts().join("|").toStdString();
  // Closing frees the window; the next opener makes a new one.
  Win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Win);
  Win = Show(71, -1, -1);
  EXPECT_TRUE(Win);
}

TEST_F(PrsSlOncWinTest, DeleteRemovesTheSelectedCaseAndKeepsOneWithReferrals) {
  MsgRecorder rec;
  ExecCommitted({"INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, PRSDIR_DT, PRSSLONC_ID) VALUES (123, 100, '05.03.2024', 3)"});
  Show(71, -1, -1);
  // The second case of one service goes, the first stays.
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 2));
  rec.SetAnswer(true);
  Win->actPrsSlOncDel->trigger();
  EXPECT_EQ(rec.Texts(), QStringList({"Удалить данные для случая ЗНО?", "Данные для случая ЗНО удалены успешно!"}));
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 2"), 0);
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 1"), 1);
  EXPECT_EQ(List()->RecordCount(), 3);
  // Refused while referrals exist: the keys are listed and the row stays.
  rec.Clear();
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 3));
  Win->actPrsSlOncDel->trigger();
  ASSERT_EQ(rec.Texts().size(), 2);
  EXPECT_TRUE(rec.Last().contains("'123'"));
  EXPECT_EQ(Count("PERSSLONC", "WHERE PRSSLONC_ID = 3"), 1);
  EXPECT_EQ(List()->RecordCount(), 3);
  EXPECT_EQ(List()->FieldValue("PRSSLONC_ID").toInt(), 3);
  // Cancel deletes nothing.
  rec.Clear();
  rec.SetAnswer(false);
  ASSERT_TRUE(List()->Locate("PRSSLONC_ID", 1));
  Win->actPrsSlOncDel->trigger();
  EXPECT_EQ(Count("PERSSLONC"), 3);
}

}  // namespace
