// The single-item editor and the staff-set assignment dialog on the contract
// data module, shown offscreen and driven through their controls; the annex
// date change and the deletions of annexes and items.
#include "CntrctFixture.h"

#include "CheckListBox.h"
#include "CntrctItmEdt.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UpdCntrctItmExec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

// Simulates the end of typing: the handlers for a finished entry depend on editingFinished, which
// setText does not emit.
void CntrctItmEdtType(QLineEdit* ed, const QString& text) {
  ed->setFocus();
  ed->setText(text);
  emit ed->editingFinished();
}

TEST_F(CntrctTest, ItemEditorWritesTheItemOrKeepsItOpen) {
  MakeSavedCntrct();
  // An item is identified by its annex and service ids together, so exactly one row must come
  // back.
  ASSERT_TRUE(Dm->OpenCntrctItmEdt(60, 100));
  ASSERT_EQ(Dm->IBqryCntrctItmEdt->RecordCount(), 1);
  Dm->SetEdtMode(1);
  // The dataset is put into edit state before the dialog is shown; the dialog works on the row the
  // module has current.
  Dm->IBqryCntrctItmEdt->Edit();
  TfrmCntrctItmEdt dlg;
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetEdtMode(1);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Элемент состава договора");
  EXPECT_EQ(dlg.lblState->text(), "Изменение");
  EXPECT_EQ(dlg.edUslCd->text(), "1.1");
  CntrctItmEdtType(dlg.edQtty, "4");
  CntrctItmEdtType(dlg.edUslCdInsCmp, "S-1");
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The quantity typed as 4 comes back as "4.00", because the column keeps two decimals when
  // turned into text. The query reads the table, so it also shows that OK wrote the item without a
  // separate apply.
  EXPECT_EQ(Value("SELECT CNTRCTITM_QTTY || '|' || USL_CD_INSCMP FROM CONTRACTITM WHERE CNTRCTANNX_ID = 60 AND "
                  "USL_ID = 100")
                .toString(),
            "4.00|S-1");

  // A new item without a price stays open with the message; closing drops it.
  ASSERT_TRUE(Dm->OpenCntrctItmEdt(VarNull(), VarNull()));
  // The null keys name no stored item, so the record inserted here is a new one.
  Dm->IBqryCntrctItmEdt->Insert();
  TfrmCntrctItmEdt dlg2;
  dlg2.SetDtMdCntrct(Dm.get());
  dlg2.SetEdtMode(0);
  dlg2.show();
  EXPECT_EQ(dlg2.lblState->text(), "Новая запись");
  CntrctItmEdtType(dlg2.edUslCd, "1.2");
  EXPECT_EQ(dlg2.edUslName->text(), "Анализ");
  EXPECT_EQ(dlg2.edPrice->text(), "200");
  // The service code has just filled in the price of 200. Emptying it leaves the price as the
  // value OK complains about.
  CntrctItmEdtType(dlg2.edPrice, "");
  dlg2.btnOk->click();
  EXPECT_TRUE(dlg2.isVisible());
  EXPECT_EQ(Boxes->Last(), "Не указано значение поля 'Цена'");
  dlg2.close();
  // Closing must cancel the insert as well as hide the window: no pending change and no open
  // insert state may remain in the shared query.
  EXPECT_FALSE(Dm->IBqryCntrctItmEdt->UpdatesPending());
  EXPECT_EQ(Dm->IBqryCntrctItmEdt->State(), dsBrowse);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM"), 2);
}

TEST_F(CntrctTest, StaffSetAssignment) {
  MakeSavedCntrct();
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (5, 2, 'Иванов И. И.')",
                 "UPDATE CONTRACTITM SET MDPRSSET_ID_DIR = 5 WHERE CNTRCTANNX_ID = 61"});
  ASSERT_TRUE(Dm->OpenCntrctEdt(50, cWorkDate));
  TIBQuery* q = Dm->IBqryCntrctItmEdt;
  TStringList items(true);
  // Mode 1 lists items without a set in MDPRSSET_ID_DIR, which leaves only annex 60's. Mode 0
  // looks at MDPRSSET_ID, which is empty in both items.
  Dm->FillCntrctItmNoSetLst(1, q, items);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Strings(0), "Прил: 1, 01.03.2024, Услуга: 1.1, Осмотр");
  items.Clear();
  Dm->FillCntrctItmNoSetLst(0, q, items);
  ASSERT_EQ(items.Count(), 2);

  // No set chosen: refused before the check list is looked at.
  TfrmUpdCntrctItmExec dlg;
  dlg.SetDtMdCntrct(Dm.get());
  dlg.SetMode(0);
  dlg.SetPodrText("01, Терапия");
  dlg.SetItems(&items);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Подстановка набора специалистов исполнителей");
  EXPECT_EQ(dlg.lblPodr->text(), "01, Терапия");
  ASSERT_EQ(dlg.frameChLstBox->chLstBox->Count(), 2);
  dlg.btnOk->click();
  EXPECT_EQ(Boxes->Last(), "Не выбран медперсонал!");
  EXPECT_TRUE(dlg.isVisible());
  dlg.close();

  // The chosen set goes into the ticked items, each posted with its rules.
  static_cast<TCntrctItmRec*>(items.Objects(1))->Chosen = true;
  bool ok = false;
  Dm->SetCntrctItmSet(0, 5, ok, q, items);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(q->Locate("CNTRCTANNX_ID;USL_ID", QVariantList{61, 100}));
  EXPECT_EQ(Txt(q, "MDPRSSET_DESCR"), "Иванов И. И.");
  ASSERT_TRUE(q->Locate("CNTRCTANNX_ID;USL_ID", QVariantList{60, 100}));
  // The item that was not ticked must stay without a set.
  EXPECT_TRUE(Fld(q, "MDPRSSET_ID")->IsNull());
  // Until this call the set exists only in the dataset; the count below reads the table.
  ASSERT_TRUE(Dm->ApplyCntrct());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTITM WHERE MDPRSSET_ID = 5"), 1);
}

TEST_F(CntrctTest, AnnexDateChangeAndDeletions) {
  MakeSavedCntrct();
  TIBQuery* a = Dm->IBqryCntrctAnnx;
  a->ParamByName("CNTRCT_ID").SetAsInteger(50);
  a->Open();
  // ChangeCntrctAnnxDt takes no id and works on the current row, so the position set here decides
  // which annex is changed.
  ASSERT_TRUE(a->Locate("CNTRCTANNX_NMB", 2));
  EXPECT_EQ(Fld(a, "C_CNTRCTANNX_SM")->AsFloat(), 1000.0);
  // Well formed, but February has no 31st day, so the date must be refused and the annex left
  // alone.
  Boxes->QueueInput(QStringLiteral("31.02.2024"));
  EXPECT_FALSE(Dm->ChangeCntrctAnnxDt());
  EXPECT_EQ(Boxes->Last(), "31.02.2024 - некорректная дата!");
  ASSERT_FALSE(Boxes->Inputs().empty());
  EXPECT_EQ(Boxes->Inputs().back().Caption, "Изменение даты приложения № 2");
  EXPECT_EQ(Boxes->Inputs().back().Start, "05.03.2024");
  Boxes->QueueInput(QStringLiteral("07.03.2024"));
  ASSERT_TRUE(Dm->ChangeCntrctAnnxDt()) << Boxes->Texts().join("/").toStdString();
  EXPECT_EQ(Value("SELECT CNTRCTANNX_DT FROM CONTRACTANNX WHERE CNTRCTANNX_ID = 61").toDate(), QDate(2024, 3, 7));
  // The change must leave the cursor on the same annex.
  EXPECT_EQ(Fld(a, "CNTRCTANNX_ID")->AsInteger(), 61);

  // An annex with items is refused; its item goes, then the annex.
  EXPECT_FALSE(Dm->DelCntrctAnnx(61));
  EXPECT_EQ(Boxes->Last(), "Для приложения существует состав!");
  // The visit refers to the item by annex 61 and service 100, which blocks its deletion. The rows
  // therefore have to go in the order visit, item, annex.
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, CNTRCTANNX_ID, USL_CD, VISUSL_QTY) VALUES (1, 61, 100, 1)"});
  EXPECT_FALSE(Dm->DelCntrctItm(61, 100));
  EXPECT_EQ(Boxes->Last(), "Для элемента договора существует услуга! (см. форму 'Посещение')");
  ExecCommitted({"DELETE FROM VISITUSL"});
  ASSERT_TRUE(Dm->DelCntrctItm(61, 100));
  ASSERT_TRUE(Dm->DelCntrctAnnx(61)) << Boxes->Last().toStdString();
  // Only annex 60 is left.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTRACTANNX WHERE CNTRCT_ID = 50"), 1);
}

}  // namespace
