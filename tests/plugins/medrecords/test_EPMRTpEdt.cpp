// The template editor window driven through its controls on a fresh
// database: the header and its rules, the copy's closed tabs, the item,
// speciality and variant tabs with their dialogs, and the ordering dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMEPMRTpEdt.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "EPMRTpEdt.h"
#include "EPMRTpFixture.h"
#include "EPMRTpItmEdt.h"
#include "EPMRTpMdSpcEdt.h"
#include "EPMRTpOptValEdt.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PlugInPrm.h"
#include "PrmSortItmLst.h"
#include "RefTree.h"
#include "Screenshot.h"

namespace {
// The tests press the window's controls and compare the database through Rows, so what counts is
// what was written. Open builds the window on the keys in Prm, Boxes collects message texts and
// Errors the messages that reach the application's handler. Nested dialogs are answered by an
// OnModal callback, which has to be set before the action is triggered, since the trigger does not
// return until the dialog closes.
class EPMRTpEdtTest : public EPMRTpFixture {
protected:
  // The lookup and validation modules are globals created on the base fixture's data module, so
  // the base is set up first.
  void SetUp() override {
    EPMRTpFixture::SetUp();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  }
  // The window goes first, while the modules it may use still exist; the base fixture goes last
  // because both modules were built on its data module. The globals are reset to null so that the
  // next test does not meet a dangling pointer.
  void TearDown() override {
    W.reset();
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    EPMRTpFixture::TearDown();
  }
  // The window for the source and edited keys, shown.
  TfrmEPMRTpEdt* Open(int src, int dst) {
    // Key pairs select the mode: (-1, -1) is a new template, (1, 1) edits template 1, and (1, -1)
    // starts a copy of it. Prm is reset so that no result of an earlier window remains.
    Prm = TEPMCPrm{};
    Prm.EPMRTpIdSrc = src;
    Prm.EPMRTpId = dst;
    W.reset(new TfrmEPMRTpEdt(nullptr, &Prm, DtMdObj()));
    W->DoCreate();
    // DoCreate reports failure through EPMRTpPrmId, for example -1 for an unknown key, and such a
    // window is not shown.
    if (Prm.EPMRTpPrmId == 0) W->show();
    return W.get();
  }
  // Finds the box by the start of its text, so its place in the list does not matter.
  void Tick(int fixNo, bool on) {
    TCheckListBox* box = W->chLstFixFld;
    for (int i = 0; i < box->Count(); ++i)
      if (box->ItemText(i).startsWith(FixName(fixNo))) box->SetChecked(i, on);
  }
  // The default branch stands for field 10, the one other number the tests pass.
  static QString FixName(int no) {
    switch (no) {
      case 1: return QStringLiteral("Рост");
      case 2: return QStringLiteral("Вес");
      case 3: return QStringLiteral("ИМТ");
      default: return QStringLiteral("Окружность головы");
    }
  }
  // Selects the grid rows of the items, in the grid's order.
  void SelectItems(std::initializer_list<int> ids, bool fresh = true) {
    TClientDataSet* t = W->Dm()->mtEhEPMRTpItm;
    const int idx = t->FieldByName("EPMRTPITM_ID")->Index();
    // With fresh set to false the rows are added to the earlier selection, which lets a test fix
    // the order of picking across calls.
    if (fresh) W->grdItm->ClearSelection();
    // The record number is used as the grid row, which holds as long as the grid shows the
    // dataset's rows in the same order.
    for (int r = 0; r < t->RecordCount(); ++r)
      if (std::find(ids.begin(), ids.end(), t->RowValue(r, idx).toInt()) != ids.end())
        W->grdItm->selectionModel()->select(W->grdItm->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The key of the current row, or -1 when the dataset is empty.
  int CurItm() const {
    TClientDataSet* t = W->Dm()->mtEhEPMRTpItm;
    return t->IsEmpty() ? -1 : t->FieldByName("EPMRTPITM_ID")->AsInteger();
  }
  // The window keeps a pointer to Prm and writes results into it. Prm is declared before W, so it
  // is destroyed after it.
  TEPMCPrm Prm{};
  std::unique_ptr<TfrmEPMRTpEdt> W;
};
}  // namespace

TEST_F(EPMRTpEdtTest, OpensOnlyAKnownTemplate) {
  Open(-1, -1);
  EXPECT_EQ(Prm.EPMRTpPrmId, 0);
  EXPECT_EQ(W->lblState->text(), "Новая запись");
  Open(77, 77);
  EXPECT_EQ(Prm.EPMRTpPrmId, -1);
  EXPECT_EQ(Boxes.Last(), "Не удалось открыть шаблон ЭПМЗ\nШаблон ЭПМЗ с Id: 77 не найден!");
  Boxes.Clear();
  Prm = TEPMCPrm{};
  Prm.EPMRTpIdSrc = 77;
  Prm.EPMRTpId = 77;
  // The entry function returns 0 for the unknown key without waiting for a dialog, so no OnModal
  // callback is needed.
  EXPECT_EQ(ExecEPMRTpEdt(&Prm, DtMdObj()), 0);
}

TEST_F(EPMRTpEdtTest, ANewTemplateIsSavedFromItsControls) {
  Open(-1, -1);
  // Nothing but the header until the template has its key.
  EXPECT_FALSE(W->actItmInsRoot->isEnabled());
  EXPECT_FALSE(W->pgCtrl->widget(0)->isEnabled());
  EXPECT_FALSE(W->actApply->isEnabled());
  EXPECT_FALSE(W->btnApply->isEnabled());
  // Two clicks bring the box back to unchecked but still mark the header as changed, which enables
  // Apply without filling in a name.
  W->chkProfExam->click();
  W->chkProfExam->click();
  ASSERT_TRUE(W->actApply->isEnabled());
  W->btnApply->click();
  EXPECT_EQ(Boxes.Last(), "Не указано значение поля 'Наименование'");
  // Template 1 comes from the fixture, so any higher key would be a row written in spite of the
  // refusal.
  EXPECT_TRUE(Rows("SELECT EPMRTP_ID FROM EPMRTP WHERE EPMRTP_ID > 1").isEmpty());
  W->edName->setText("  Первичный прием ");
  // QLineEdit's setText does not emit textEdited, so the signal is sent by hand to make the text
  // count as typed by the user.
  emit W->edName->textEdited(W->edName->text());
  W->cmbGrp->setCurrentIndex(W->cmbGrp->findData(3));
  EXPECT_EQ(W->cmbGrp->currentText(), "3, Терапия");
  EXPECT_FALSE(W->chkDtBeg->isChecked());
  // Unchecked: the working date held, no text shown.
  EXPECT_EQ(W->dtBeg->date(), QDate::currentDate());
  EXPECT_TRUE(W->dtBeg->styleSheet().contains("transparent"));
  W->chkDtBeg->click();
  W->dtBeg->setDate(QDate(2024, 3, 1));
  Tick(2, true);
  Boxes.Clear();
  W->btnApply->click();
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Said();
  // The name is stored without its outer spaces, the end date is NULL because its box is
  // unchecked, and the examination flag is 0 after the two clicks.
  EXPECT_EQ(Rows("SELECT EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_DT_END, EPMRTP_PROF_EXAM, EPMRTPGRP_ID FROM EPMRTP "
                 "WHERE EPMRTP_ID = 11"),
            QStringList{"11,Первичный прием,01.03.2024,NULL,0,3"});
  EXPECT_EQ(Rows("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = 11"), QStringList{"2"});
  EXPECT_FALSE(W->actApply->isEnabled());
  EXPECT_TRUE(W->actItmInsRoot->isEnabled());
  EXPECT_TRUE(W->pgCtrl->widget(0)->isEnabled());
  // Ok after more changes writes them into the same row.
  W->chkDtEnd->click();
  W->dtEnd->setDate(QDate(2024, 12, 31));
  W->btnOk->click();
  EXPECT_FALSE(W->isVisible()) << Said();
  EXPECT_EQ(W->result(), QDialog::Accepted);
  // The new key is handed back to the caller through Prm.
  EXPECT_EQ(Prm.EPMRTpId, 11);
  EXPECT_EQ(Rows("SELECT EPMRTP_DT_END FROM EPMRTP WHERE EPMRTP_ID = 11"), QStringList{"31.12.2024"});
}

TEST_F(EPMRTpEdtTest, APreventiveTemplateNeedsItsFixedFields) {
  Open(1, 1);
  EXPECT_EQ(W->edName->text(), "Осмотр");
  EXPECT_EQ(W->cmbGrp->currentData().toInt(), 3);
  EXPECT_TRUE(W->chkDtBeg->isChecked());
  EXPECT_EQ(W->dtBeg->date(), QDate(2024, 2, 1));
  EXPECT_EQ(W->lblState->text(), "Просмотр");
  SaveScreenshot(*W, "frmEPMRTpEdt");
  W->chkProfExam->click();
  W->btnApply->click();
  // The message names the first missing field. With height and weight ticked that is "ИМТ"; once
  // both are unticked it is "Рост".
  EXPECT_EQ(Boxes.Last(), "Не удалось применить заголовок шаблона\nНе выбрано обязательное фиксированное поле 'ИМТ'");
  Tick(1, false);
  Tick(2, false);
  W->btnApply->click();
  EXPECT_EQ(Boxes.Last(), "Не удалось применить заголовок шаблона\nНе выбрано обязательное фиксированное поле 'Рост'");
  // "Ok" reports through the application's handler and stays open.
  W->btnOk->click();
  EXPECT_TRUE(W->isVisible());
  ASSERT_FALSE(Errors.Messages.isEmpty());
  EXPECT_EQ(Errors.Messages.last(), "Не выбрано обязательное фиксированное поле 'Рост'");
  // The refused saves left the stored flag at 0.
  EXPECT_EQ(Rows("SELECT EPMRTP_PROF_EXAM FROM EPMRTP WHERE EPMRTP_ID = 1"), QStringList{"0"});
  // Ticks the complete set: 1, 2, 3 and 10.
  for (int no : {1, 2, 3, 10}) Tick(no, true);
  W->btnOk->click();
  EXPECT_FALSE(W->isVisible()) << Said();
  EXPECT_EQ(Rows("SELECT EPMRTP_PROF_EXAM FROM EPMRTP WHERE EPMRTP_ID = 1"), QStringList{"1"});
  EXPECT_EQ(Rows("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = 1 ORDER BY 1"),
            (QStringList{"1", "2", "3", "10"}));
}

TEST_F(EPMRTpEdtTest, ACopysTabsStayClosedUntilItsFirstSave) {
  Open(1, -1);
  EXPECT_EQ(W->edName->text(), "Осмотр");
  EXPECT_EQ(W->lblState->text(), "Новая запись");
  // The source has seven items, but the copy shows none until it has a key of its own.
  EXPECT_TRUE(W->Dm()->mtEhEPMRTpItm->IsEmpty());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(W->pgCtrl->widget(i)->isEnabled());
  for (QAction* a : {W->actItmInsRoot, W->actItmEdit, W->actItmDelete, W->actSpcIns, W->actOVIns})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  W->edName->setText("Осмотр (копия)");
  emit W->edName->textEdited(W->edName->text());
  ASSERT_TRUE(W->btnApply->isEnabled());
  W->btnApply->click();
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = 11"), QStringList{"7"}) << Said();
  // The first save copies the seven items but not the speciality links.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM MEDSPECEPMRTP WHERE EPMRTP_ID = 11"), QStringList{"0"});
  EXPECT_EQ(W->Dm()->mtEhEPMRTpItm->RecordCount(), 7);
  EXPECT_TRUE(W->pgCtrl->widget(0)->isEnabled());
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = 1"), QStringList{"7"});
}

TEST_F(EPMRTpEdtTest, TheItemTabAddsMovesOrdersAndDeletes) {
  Open(1, 1);
  ASSERT_EQ(W->Dm()->mtEhEPMRTpItm->RecordCount(), 7);
  EXPECT_EQ(W->actItmInsRoot->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_FALSE(W->actItmMoveRoot->isEnabled());  // the first row is a root
  // Ordering the roots 1, 2, 5, 9: the last one up twice.
  ASSERT_TRUE(W->Dm()->mtEhEPMRTpItm->Locate("EPMRTPITM_ID", 510));
  bool upFirst = true, downLast = true;
  OnModal<TfrmPrmSortItmLst>([&](TfrmPrmSortItmLst* d) {
    SaveScreenshot(*d, "frmPrmSortItmLst");
    EXPECT_EQ(d->lbItems->count(), 4);
    d->lbItems->setCurrentRow(0);
    upFirst = d->btnUp->isEnabled();
    d->lbItems->setCurrentRow(3);
    downLast = d->btnDown->isEnabled();
    d->btnUp->click();
    d->btnUp->click();
    EXPECT_EQ(d->lbItems->currentRow(), 1);
    d->btnOk->click();
  });
  W->actItmSort->trigger();
  EXPECT_FALSE(upFirst);
  EXPECT_FALSE(downLast);
  // The last root, 512, moved from the fourth place to the second, and the numbers 1, 2, 5, 9 were
  // rewritten as 1 to 4 without gaps.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_N_REC FROM EPMRTPITM WHERE EPMRTPITM_ID_PAR IS NULL ORDER BY 2"),
            (QStringList{"500,1", "512,2", "510,3", "511,4"}))
      << Said();
  // A new root item goes after them and becomes the current row.
  OnModal<TfrmEPMRTpItmEdt>([](TfrmEPMRTpItmEdt* d) {
    d->edName->setText("Анамнез");
    d->btnOk->click();
  });
  W->actItmInsRoot->trigger();
  // Four roots are numbered 1 to 4, so the new one gets 5, at level 0.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_N_REC, EPMRTPITM_LEV FROM EPMRTPITM WHERE EPMRTPITM_NAME = 'Анамнез'"),
            QStringList{"1001,5,0"})
      << Said();
  EXPECT_EQ(CurItm(), 1001);
  // A move without a selection is refused with the hint.
  W->grdItm->ClearSelection();
  W->actItmMove->trigger();
  EXPECT_TRUE(Boxes.Last().startsWith("Не выбраны записи для перемещения!")) << Said();
  // 501 (with 503 below it) under the root 510, chosen in the tree dialog.
  SelectItems({501});
  QStringList roots;
  OnModal<TfrmRefTree>([&](TfrmRefTree* d) {
    for (int i = 0; i < d->trVwRef->topLevelItemCount(); ++i) roots << d->trVwRef->topLevelItem(i)->text(0);
    for (int i = 0; i < d->trVwRef->topLevelItemCount(); ++i)
      if (d->trVwRef->topLevelItem(i)->text(0) == "Б2") d->trVwRef->setCurrentItem(d->trVwRef->topLevelItem(i));
    d->btnOk->click();
  });
  W->actItmMove->trigger();
  // The tree lists the roots by name; by number "Жалобы" would come first and "Анамнез" last.
  EXPECT_EQ(roots.join("|"), "Анамнез|Б2|Б5|Б9|Жалобы");
  // 501 becomes the first child of 510 at level 1. Its child 503 keeps its parent and number and
  // has level 2.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC FROM EPMRTPITM WHERE EPMRTPITM_ID IN "
                 "(501, 503) ORDER BY 1"),
            (QStringList{"501,510,1,1", "503,501,2,1"}))
      << Said();
  // 503 and then 502 to the root, after every root, in the order they were picked.
  ASSERT_TRUE(W->Dm()->mtEhEPMRTpItm->Locate("EPMRTPITM_ID", 502));
  EXPECT_TRUE(W->actItmMoveRoot->isEnabled());
  SelectItems({503});
  SelectItems({502}, false);
  W->actItmMoveRoot->trigger();
  // Five roots exist by now, so the picked items get 6 and 7. 503 leaves its parent 501, and both
  // drop to level 0 with no parent.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC FROM EPMRTPITM WHERE EPMRTPITM_ID "
                 "IN (502, 503) ORDER BY 4"),
            (QStringList{"503,NULL,0,6", "502,NULL,0,7"}))
      << Said();
  // Delete after the question, by the display name.
  ASSERT_TRUE(W->Dm()->mtEhEPMRTpItm->Locate("EPMRTPITM_ID", 511));
  Boxes.Clear();
  W->actItmDelete->trigger();
  EXPECT_EQ(Boxes.Texts().value(0), "Удалить запись с 'Показатель': 'Б5'?");
  EXPECT_TRUE(Rows("SELECT 1 FROM EPMRTPITM WHERE EPMRTPITM_ID = 511").isEmpty()) << Said();
  // Seven items, plus the added one, less the deleted one.
  EXPECT_EQ(W->Dm()->mtEhEPMRTpItm->RecordCount(), 7);
}

TEST_F(EPMRTpEdtTest, TheSpecialityAndVariantTabsUseTheirDialogs) {
  Open(1, 1);
  W->pgCtrl->setCurrentIndex(2);
  EXPECT_EQ(W->actOVIns->shortcut(), QKeySequence(Qt::Key_Insert));
  // The Insert key belongs to the action of the open tab. Two enabled actions sharing it would be
  // ambiguous to Qt, and neither would be triggered.
  EXPECT_TRUE(W->actItmInsRoot->shortcut().isEmpty());
  // A blank name is refused and the dialog stays; a name is written.
  bool stayed = false;
  OnModal<TfrmEPMRTpOptValEdt>([&](TfrmEPMRTpOptValEdt* d) {
    SaveScreenshot(*d, "frmEPMRTpOptValEdt");
    EXPECT_EQ(d->lblState->text(), "Новая запись");
    d->edName->setText("   ");
    d->btnOk->click();
    // Visibility is read inside the callback, while the dialog still exists, and checked after the
    // trigger returns.
    stayed = d->isVisible();
    d->edName->setText("В");
    d->btnOk->click();
  });
  W->actOVIns->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Boxes.Texts().value(0), "Не указано значение поля 'Наименование'");
  EXPECT_EQ(Rows("SELECT EPMRTPOV_ID, EPMRTP_ID FROM EPMRTPOPTVAL WHERE EPMRTPOV_NAME = 'В'"), QStringList{"1001,1"}) << Said();
  // The added variant is the current record, and the delete that follows acts on it.
  EXPECT_EQ(W->Dm()->IBqryEPMRTpOptVal->FieldByName("EPMRTPOV_NAME")->AsString(), "В");
  Boxes.Clear();
  W->actOVDelete->trigger();
  EXPECT_EQ(Boxes.Texts().value(0), "Удалить запись с 'Вариант применения': 'В'?");
  EXPECT_TRUE(Rows("SELECT 1 FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = 1001").isEmpty());
  // The speciality's code moves the link to another speciality.
  W->pgCtrl->setCurrentIndex(1);
  EXPECT_EQ(W->actSpcEdit->shortcut(), QKeySequence(Qt::Key_F9));
  QString name;
  OnModal<TfrmEPMRTpMdSpcEdt>([&](TfrmEPMRTpMdSpcEdt* d) {
    EXPECT_EQ(d->edCd->text(), "27");
    SaveScreenshot(*d, "frmEPMRTpMdSpcEdt");
    d->edCd->setText("31");
    // Leaving the code field makes the window look up the name, so the focus moves before lblName
    // is read.
    d->btnOk->setFocus();
    name = d->lblName->text();
    d->btnOk->click();
  });
  W->actSpcEdit->trigger();
  EXPECT_EQ(name, "Хирургия");
  // The link stores the speciality's key, 8, and not the typed code 31.
  EXPECT_EQ(Rows("SELECT MDSPC_ID FROM MEDSPECEPMRTP WHERE EPMRTP_ID = 1"), QStringList{"8"}) << Said();
  // An unknown code: the validator's message, nothing written.
  OnModal<TfrmEPMRTpMdSpcEdt>([&](TfrmEPMRTpMdSpcEdt* d) {
    d->edCd->setText("99");
    d->btnOk->click();
    stayed = d->isVisible();
    // The refused dialog stays open, so it has to be cancelled for the trigger to return.
    d->btnCancel->click();
  });
  // Cleared before the trigger, so that a message found afterwards comes from this attempt.
  Errors.Messages.clear();
  W->actSpcIns->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(Errors.Messages.isEmpty()) << Said();
  // The link is still the one set above, which shows that the refused code added no second row.
  EXPECT_EQ(Rows("SELECT MDSPC_ID FROM MEDSPECEPMRTP WHERE EPMRTP_ID = 1"), QStringList{"8"});
  Boxes.Clear();
  W->actSpcDelete->trigger();
  // This question names the speciality by its code, 31, and not by its key.
  EXPECT_EQ(Boxes.Texts().value(0), "Удалить запись 'Специальность': 31?");
  EXPECT_TRUE(Rows("SELECT 1 FROM MEDSPECEPMRTP WHERE EPMRTP_ID = 1").isEmpty());
}
