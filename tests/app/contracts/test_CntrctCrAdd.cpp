// Additional realisation of a contract: a new row's defaults, the service
// with its price, the sum of the view, a row moved by its date, the delete,
// and the editor window driven through its controls.
#include "CntrctFixture.h"

#include "CntrctCrAddEdt.h"
#include "FieldAccess.h"
#include "IBQuery.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;

TEST_F(CntrctTest, AdditionalRealisationRowsAndTheirEditor) {
  MakeSavedCntrct();
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = 2, DOCTSPC_ID = 4 WHERE CNTRCT_ID = 50"});
  Dm->SetCntrctId(50);
  ASSERT_TRUE(Dm->OpenCntrctCrAddEdt(50, VarNull(), VarNull()));
  TIBQuery* q = Dm->IBqryCntrctCrAddEdt;
  q->Insert();
  EXPECT_EQ(Fld(q, "CNTRCTCRADD_DT")->AsDate(), QDate::currentDate());
  EXPECT_EQ(Fld(q, "CNTRCTCRADD_QTTY")->AsFloat(), 1.0);
  EXPECT_DOUBLE_EQ(Fld(q, "PKND_CF")->AsFloat(), 1.5);
  EXPECT_EQ(Fld(q, "DOCTSPC_ID")->AsInteger(), 4);
  // A service of the contract's items, priced from its price list on its start date.
  Fld(q, "USL_CD_JOIN")->SetAsString("1.1");
  EXPECT_EQ(Txt(q, "USL_NAME_JOIN"), "Осмотр");
  EXPECT_EQ(Fld(q, "CNTRCTCRADD_PRICE")->AsFloat(), 500.0);
  EXPECT_THROW(Fld(q, "USL_CD_JOIN")->SetAsString("1.2"), std::exception);  // not an item of the contract
  EXPECT_THROW(Fld(q, "CNTRCTCRADD_DT")->SetText("31.02.2024"), std::exception);
  Fld(q, "CNTRCTCRADD_DT")->SetValue(QDate(2024, 3, 10));
  Fld(q, "CNTRCTCRADD_PRICE")->SetValue(150);
  Fld(q, "CNTRCTCRADD_QTTY")->SetValue(2);
  ASSERT_TRUE(Dm->CheckCntrctCrAdd());
  ASSERT_TRUE(Dm->ApplyCntrctCrAddEdt()) << Boxes->Last().toStdString();
  ASSERT_TRUE(Dm->OpenCntrctCrAddLst(50));
  ASSERT_EQ(Dm->IBqryCntrctCrAdd->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Fld(Dm->IBqryCntrctCrAdd, "C_CNTRCTCRADD_SM")->AsFloat(), 450.0);
  // The editor window: a changed date moves the saved row.
  ASSERT_TRUE(Dm->OpenCntrctCrAddEdt(50, QDate(2024, 3, 10), 100));
  q->Edit();
  TfrmCntrctCrAddEdt dlg;
  dlg.SetDtMdCntrct(Dm.get());
  dlg.show();
  EXPECT_EQ(dlg.edUslCd->text(), "1.1");
  dlg.edDt->setFocus();
  dlg.edDt->setDate(QDate(2024, 3, 12));
  emit dlg.edDt->editingFinished();
  dlg.edQtty->setFocus();
  dlg.edQtty->setText("3");
  emit dlg.edQtty->editingFinished();
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << Boxes->Texts().join("\n").toStdString();
  EXPECT_EQ(Value("SELECT CNTRCTCRADD_DT || '|' || CNTRCTCRADD_QTTY FROM CONTRACTCRADD").toString(), "2024-03-12|3.0");
  // A contract without a payment variant shows its rows at coefficient 1,
  // as its sum counts them; the delete removes the row.
  ExecCommitted({"UPDATE CONTRACT SET PKND_ID = NULL WHERE CNTRCT_ID = 50"});
  ASSERT_TRUE(Dm->OpenCntrctCrAddLst(50));
  ASSERT_EQ(Dm->IBqryCntrctCrAdd->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Fld(Dm->IBqryCntrctCrAdd, "C_CNTRCTCRADD_SM")->AsFloat(), 450.0);
  ASSERT_TRUE(Dm->DelCntrctCrAdd(50, 100, QDate(2024, 3, 12)));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTCRADD"), 0);
}

}  // namespace
