// The record frame on a real record: the fixed part and its edits, the
// items and their values, filling by default and from an earlier record,
// the diagnoses and the development buttons; the diagnosis and closing
// dialogs and the earlier-record list.
#include "CodePage.h"
#include "ConvText.h"
#include "EPMRDgnsEdt.h"
#include "EPMRFrameFixture.h"
#include "EPMRGetPkzNPR.h"
#include "EPMRWriteEdt.h"
#include "ErrorCatcher.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "PrmEPMRTpItmVal.h"
#include "RepPrmListBox.h"
#include "Screenshot.h"
#include "UframeEPMR.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Puts a TframeEPMR into a plain host window and feeds it records without the editor around it.
// Show can be called repeatedly in one test and swaps the record and its map under the same frame.
// Dialogs opened through the frame's ExecDialog hook are replaced by lambdas, message boxes are
// answered through MsgRecorder, and results are read from the widgets and the record.
class EPMRFrameTest : public EPMRFrameFixture {
protected:
  void SetUp() override {
    EPMRFrameFixture::SetUp();
    Host = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(Host.get());
    // The host owns the frame as its Qt parent, so this pointer must not be deleted on its own and
    // is dead once Host is reset.
    Frame = new TframeEPMR(Host.get());
    l->addWidget(Frame);
    // A fixed size keeps the wrapping of the fixed fields the same from run to run. The host has
    // to be shown too, because isVisible is false for a child of a hidden window.
    Host->resize(1000, 720);
    Host->show();
  }
  void TearDown() override {
    Map.reset();
    // Destroys the frame along with the host, while the record it was showing still exists.
    Host.reset();
    R.reset();
    EPMRFrameFixture::TearDown();
  }
  // A fresh record shown in the frame.
  void Show(std::unique_ptr<TEPMR> r = nullptr) {
    // Without an argument a fresh NewRecord is shown. The record is stored before the map is built
    // on it, and the frame gets the new record and map before ShowEPMR fills it from them.
    R = r ? std::move(r) : NewRecord();
    Map = std::make_unique<TEPMRMap>(DtMdObj(), R.get());
    Frame->SetDtMdObj(DtMdObj());
    Frame->SetEPMR(R.get());
    Frame->SetEPMRMap(Map.get());
    Frame->ShowEPMR();
  }
  static void Enter(QLineEdit* e, const QString& text) {
    // setText puts the text in whole, past the filter that drops characters from typed keys; that
    // is how '36.6.1' gets in later. Return then makes the frame take the value over.
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
  }

  std::unique_ptr<QWidget> Host;
  TframeEPMR* Frame = nullptr;
  std::unique_ptr<TEPMR> R;
  std::unique_ptr<TEPMRMap> Map;
};
}  // namespace

TEST_F(EPMRFrameTest, TheFixedPartHeightAndItsEdits) {
  struct Case {
    const char* Name;
    std::vector<int> Fields;
    bool Prof;
    int Height;  // 0: hidden
    bool Buttons;
  };
  // The heights include the preventive buttons: with the same three fields the group is 84 high
  // without them and 108 with them, so they add 24.
  const Case cases[] = {
      {"ten fields", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, 124, false},
      {"three, preventive", {1, 2, 4}, true, 108, true},
      {"three", {1, 2, 4}, false, 84, false},
      {"none", {}, false, 0, false},
  };
  for (const Case& c : cases) {
    SetFixFields(c.Fields, c.Prof);
    Show();
    // A template without fixed fields hides the whole group, so there is no height or button panel
    // to compare.
    if (c.Height == 0) {
      EXPECT_TRUE(Frame->grBxEPMRFix->isHidden()) << c.Name;
      continue;
    }
    EXPECT_FALSE(Frame->grBxEPMRFix->isHidden()) << c.Name;
    EXPECT_EQ(Frame->grBxEPMRFix->height(), c.Height) << c.Name;
    EXPECT_EQ(Frame->pnlFixButtons->isVisible(), c.Buttons) << c.Name;
  }
  // All fifteen: in the template's order, rows at 20 + 41 n, left to right from 8.
  SetFixFields({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  Show();
  const char* order[] = {"lblEdPrsHeight",      "lblEdPrsWeight",      "lblEdPrsBMI",        "lblEdPrsCircHead",
                         "lblEdPrsTmprt",       "lblEdPrsIllDayCnt",   "lblEdPrsArtPressSys", "lblEdPrsArtPressDia",
                         "lblEdPrsRespirRate",  "lblEdPrsHeartRate",   "lblEdPrsSpringSizeX", "lblEdPrsSpringSizeY",
                         "lblEdPrsToothCnt",    "lblEdPrsPulseRate",   "lblEdPrsSatO2"};
  // The numbers FixEdit takes, in the order the edits stand on the screen. They are not sorted:
  // field 10, the head circumference, comes right after 3.
  const int nos[] = {1, 2, 3, 10, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
  // Lies above any real row, so the first edit, at y 20 or lower, counts as the start of a row.
  QPoint prev(-1, -1);
  int rows = 0;
  for (int i = 0; i < 15; ++i) {
    QLineEdit* e = Frame->FixEdit(nos[i]);
    ASSERT_NE(e, nullptr) << nos[i];
    EXPECT_EQ(e->objectName(), order[i]);
    // Rows lie at 20, 61, 102 and so on.
    EXPECT_EQ((e->y() - 20) % 41, 0) << order[i];
    EXPECT_GE(e->width(), 48);
    // A larger y means that the layout has wrapped, and the edit must be back at the left margin.
    // Otherwise it has to stand to the right of its predecessor.
    const bool newRow = e->y() > prev.y();
    if (newRow) {
      EXPECT_EQ(e->x(), 8) << order[i];
      ++rows;
    } else {
      EXPECT_GT(e->x(), prev.x()) << order[i];
    }
    prev = e->pos();
  }
  // Guards the loop above: if all fifteen edits fitted into one row, the wrapping would not have
  // been tested.
  EXPECT_GE(rows, 2);
  // Field 3 is the body mass index, which the frame works out from height and weight.
  EXPECT_TRUE(Frame->FixEdit(3)->isReadOnly());
  EXPECT_EQ(Frame->FixEdit(1)->toolTip(), "Допустимые символы: '0..9', '.'");
  EXPECT_EQ(Frame->FixEdit(5)->toolTip(), "Допустимые символы: '0..9'");
  QApplication::processEvents();
  SaveScreenshot(*Host, "frameEPMR");
}

TEST_F(EPMRFrameTest, FixedValuesAreReadAndStored) {
  ErrorCatcher errors;
  SetFixFields({1, 2, 3, 4, 5});
  Show();
  // Cleared after showing, so that the flag checked below can only have been raised by the typing.
  R->IsModified = false;
  QTest::keyClicks(Frame->FixEdit(1), "120");
  QTest::keyClick(Frame->FixEdit(1), Qt::Key_Return);
  EXPECT_TRUE(R->IsModified);  // a typed value is a change
  // The index follows from both values once the weight is entered: 24 / (1.2 * 1.2) = 16.666,
  // shown as 16.67.
  Enter(Frame->FixEdit(2), "24");
  EXPECT_EQ(Frame->FixEdit(3)->text(), "16.67");
  EXPECT_DOUBLE_EQ(R->Height(), 120);
  // A cleared height stores -1.
  Enter(Frame->FixEdit(1), "");
  EXPECT_DOUBLE_EQ(R->Height(), -1);
  // Typed letters are dropped; an integer edit takes no point.
  Frame->FixEdit(4)->clear();
  // The letter is dropped and the point kept, giving 36.6. Field 5 below holds whole days, so
  // '1.2x' loses the point as well and becomes 12.
  QTest::keyClicks(Frame->FixEdit(4), "3a6.6");
  EXPECT_EQ(Frame->FixEdit(4)->text(), "36.6");
  QTest::keyClick(Frame->FixEdit(4), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(R->Temperature, 36.6);
  Frame->FixEdit(5)->clear();
  QTest::keyClicks(Frame->FixEdit(5), "1.2x");
  EXPECT_EQ(Frame->FixEdit(5)->text(), "12");
  // A second decimal point: the conversion message, nothing stored.
  Enter(Frame->FixEdit(4), "36.6.1");
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), NotFloatMsg("36.6.1"));
  // A failed conversion leaves the last good value in the record, although the edit still held the
  // bad text.
  EXPECT_DOUBLE_EQ(R->Temperature, 36.6);
  // Collecting reads every edit and the diagnosis text.
  Frame->FixEdit(4)->setText("37");
  Frame->memEPMRDgns->setPlainText("ОРВИ");
  // The 37 was set without Return, so it is still in the edit alone. Saving code depends on this
  // call to pick up such unconfirmed input.
  Frame->CollectFixFields();
  EXPECT_DOUBLE_EQ(R->Temperature, 37);
  EXPECT_EQ(R->IllDays, 12);
  EXPECT_EQ(R->DgnsText, "ОРВИ");
}

TEST_F(EPMRFrameTest, ItemsAndTheirValues) {
  MsgRecorder msgs;
  Show();
  QTreeWidget* list = Frame->lstVwEPMRTpItm;
  ASSERT_EQ(list->topLevelItemCount(), 5);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "ОСМОТР");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "     Пульс");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Число");
  EXPECT_EQ(list->topLevelItem(2)->text(1), "Текст");
  // The first row is current after loading. It is a heading without a value, so the frame shows
  // lblNoInd instead of an input panel.
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  EXPECT_TRUE(Frame->lblNoInd->isVisible());
  // A number.
  Frame->SelectRow(1);
  // The panel follows the kind of the selected item: row 1 is the number item 501, row 2 the text
  // item 502.
  EXPECT_TRUE(Frame->pnlEPMRIndNum->isVisible());
  EXPECT_EQ(Frame->lblSizeNameSh->text(), "уд/мин");
  QTest::keyClicks(Frame->edEPMRIndVNum, "7x2");
  EXPECT_EQ(Frame->edEPMRIndVNum->text(), "72");
  // Return moves the number from the edit into the item and marks the record as modified.
  QTest::keyClick(Frame->edEPMRIndVNum, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Itm(*R, 501)->ValNum(), 72);
  EXPECT_TRUE(R->IsModified);
  // A text: its length, and the warning past 4096.
  Frame->SelectRow(2);
  EXPECT_TRUE(Frame->pnlEPMRIndTxt->isVisible());
  // One character over the limit. The count is of characters, not bytes: in UTF-8 these letters
  // would take two bytes apiece.
  Frame->memEPMRIndVTxt->setPlainText(QString(4097, QChar(u'ж')));
  EXPECT_EQ(Frame->lblSymbCnt->text(), "4097");
  EXPECT_EQ(Frame->lblSymbCntMsg->text(), "Длина текста превышает в 4096 символов!");
  Frame->memEPMRIndVTxt->setPlainText("Кашель");
  EXPECT_TRUE(Frame->lblSymbCntMsg->text().isEmpty());
  // "..." fills the memo from the chooser.
  OnModal<TfrmPrmEPMRTpItmVal>([](TfrmPrmEPMRTpItmVal* d) {
    // Selecting all takes both values of item 502. The item then holds them as a list of two and
    // also as the text shown in the memo, and the two forms have to agree.
    d->btnSelectAll->click();
    d->btnOk->click();
  });
  Frame->actLookup->trigger();
  EXPECT_TRUE(Frame->memEPMRIndVTxt->toPlainText().contains("Нет")) << Frame->memEPMRIndVTxt->toPlainText().toStdString();
  EXPECT_EQ(Itm(*R, 502)->ValLst()->Count(), 2);
  EXPECT_EQ(Itm(*R, 502)->ValTxt(), Frame->memEPMRIndVTxt->toPlainText());
  Frame->actEPMRTpItmFieldClear->trigger();
  // Clearing must empty the value list as well as the text, or the chosen values would stay
  // attached to an item that looks empty.
  EXPECT_EQ(Itm(*R, 502)->ValLst()->Count(), 0);
  EXPECT_TRUE(Frame->memEPMRIndVTxt->toPlainText().isEmpty());
  // A text file, an unreadable one, the clipboard.
  const QString file = TempDir() + "/frame_text.txt";
  {
    // The block closes the file so that its content is on disk before the frame loads it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Первая\r\nВторая\r\n");
  }
  Frame->ChooseTextFile = [file] { return file; };
  Frame->actEPMRTpItmTxtLoadFile->trigger();
  // The line ends change from CR LF to LF on the way into the memo.
  EXPECT_EQ(Frame->memEPMRIndVTxt->toPlainText(), "Первая\nВторая\n");
  // The path does not exist, so reading fails. The message has to appear, and the text loaded
  // before has to stay.
  Frame->ChooseTextFile = [] { return QStringLiteral("/nonexistent/нет.txt"); };
  Frame->actEPMRTpItmTxtLoadFile->trigger();
  EXPECT_TRUE(msgs.Last().startsWith("Ошибка чтения файла")) << msgs.Last().toStdString();
  EXPECT_EQ(Frame->memEPMRIndVTxt->toPlainText(), "Первая\nВторая\n");
  QApplication::clipboard()->setText("Из буфера");
  Frame->spBtnExtLoadFromClipBoard->click();
  // The pasted text reaches the item at once, with no Return or change of row in between.
  EXPECT_EQ(Itm(*R, 502)->ValTxt(), "Из буфера");
  Frame->actEPMRTpItmHistory->trigger();
  EXPECT_EQ(msgs.Last(), "Извините, эта функция пока не реализована.");
  // The option variant.
  ASSERT_EQ(Frame->cmbBxEPMRTpOptVal->count(), 2);
  Frame->cmbBxEPMRTpOptVal->setCurrentIndex(1);
  // Setting the index from code does not raise Qt's activated signal, so the click handler is
  // called directly. Index 1 is variant 7.
  Frame->cmbBxEPMRTpOptValClick();
  EXPECT_EQ(R->EPMRTpOvId.toInt(), 7);
}

TEST_F(EPMRFrameTest, FillByDefaultAndFromAnEarlierRecord) {
  MsgRecorder msgs;
  auto r = NewRecord();
  // Ties the record to visit 300, from which the default filling takes the diagnoses.
  r->VisMdId = 300;
  Show(std::move(r));
  // Values of the user's own, which the default filling would overwrite. They tell the cancelled
  // run from the confirmed one.
  Itm(*R, 511)->SetValTxt("Своё");
  Frame->memEPMRDgns->setPlainText("Свой диагноз");
  // Cancel changes nothing, the diagnosis text included.
  msgs.QueueAnswer(false);
  Frame->actSetValueDefault->trigger();
  EXPECT_TRUE(msgs.Last().startsWith("Подстановка значений по умолчанию удалит"));
  EXPECT_EQ(Itm(*R, 511)->ValTxt(), "Своё");
  EXPECT_EQ(Frame->memEPMRDgns->toPlainText(), "Свой диагноз");
  // OK: defaults or the default text, and the visit's diagnoses.
  msgs.QueueAnswer(true);
  Frame->actSetValueDefault->trigger();
  // Item 511 has a default text, item 502 a default choice from its values, number 900. Both ways
  // of giving a default are covered.
  EXPECT_EQ(Itm(*R, 511)->ValTxt(), "Здоров");
  ASSERT_EQ(Itm(*R, 502)->ValLst()->Count(), 1);
  EXPECT_EQ(Itm(*R, 502)->ValLst()->GetItem(0)->Id(), 900);
  EXPECT_TRUE(Itm(*R, 502)->ValTxt().contains("Нет"));
  EXPECT_TRUE(Frame->memEPMRDgns->toPlainText().startsWith("J00")) << Frame->memEPMRDgns->toPlainText().toStdString();

  // The record saved; a later one takes its values.
  Itm(*R, 501)->SetValNum(88);
  // Save returns the new id through this variable. The record has to be stored, as the list of
  // earlier records is what the next part reads.
  int id = -1;
  ASSERT_TRUE(Map->Save(id));
  auto later = NewRecord();
  // The saved record begins on 2 March at 09:15. This one begins in April, so the saved one counts
  // as earlier and is offered as the single row.
  later->DtTmBeg = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
  Show(std::move(later));
  bool shown = false;
  // Takes the place of the modal run: the dialog is shown, checked and closed by its own OK
  // button, and its result goes back to the frame as if it had been executed.
  Frame->ExecDialog = [&](QDialog* d) {
    auto* lb = qobject_cast<TfrmRepPrmListBox*>(d);
    // EXPECT with an explicit return is used because an ASSERT returns without a value and would
    // not compile in a lambda that returns int.
    EXPECT_NE(lb, nullptr);
    if (!lb) return 0;
    lb->show();
    shown = true;
    EXPECT_EQ(lb->windowTitle(), "Параметры заполнения");
    EXPECT_EQ(lb->lblHead->text(), "Список предыдущих ЭПМЗ:");
    EXPECT_FALSE(lb->chBxCloseAfterExecute->isChecked());
    EXPECT_EQ(lb->lstBx->count(), 1);
    EXPECT_TRUE(lb->lstBx->item(0)->text().startsWith("02.03.2026 09:15: Иванов И.И."));
    SaveScreenshot(*lb, "frmRepPrmListBox");
    lb->btnOk->click();
    return lb->result();
  };
  Frame->actSetValueFromPrior->trigger();
  // Without this, an action that opened no dialog would skip the checks inside the lambda
  // unnoticed.
  EXPECT_TRUE(shown);
  // The fresh record was given none of these values, so 88, the text and choice 900 must all have
  // been copied from the saved one.
  EXPECT_DOUBLE_EQ(Itm(*R, 501)->ValNum(), 88);
  EXPECT_EQ(Itm(*R, 511)->ValTxt(), "Здоров");
  ASSERT_EQ(Itm(*R, 502)->ValLst()->Count(), 1);
  EXPECT_EQ(Itm(*R, 502)->ValLst()->GetItem(0)->Id(), 900);
}

TEST_F(EPMRFrameTest, TheDevelopmentButtons) {
  MsgRecorder msgs;
  Show();
  std::vector<QString> opened;
  Frame->ExecDialog = [&](QDialog* d) {
    opened.push_back(d->objectName());
    return 0;
  };
  // Six years and five months, over the limit of six years. NPRId is preset to 3 to show that the
  // refusal also clears an older result, and no dialog opens.
  Person->SetAgeExt(6.05);
  R->NPRId = 3;
  Frame->actNPR->trigger();
  EXPECT_TRUE(VarIsClear(R->NPRId));
  EXPECT_EQ(msgs.Last(), "НПР определяется до 6-ти летнего возраста!");
  EXPECT_TRUE(opened.empty());
  // The age picks the dialog: 2.00 leads to frmEPMRGetPkzNPR and 5.00 to frmEPMRGetPkzNPR46. The
  // physical development dialog is opened at 5.00 as well.
  Person->SetAgeExt(2.00);
  Frame->actNPR->trigger();
  Person->SetAgeExt(5.00);
  Frame->actNPR->trigger();
  Frame->actPhysDevel->trigger();
  EXPECT_EQ(opened, (std::vector<QString>{"frmEPMRGetPkzNPR", "frmEPMRGetPkzNPR46", "frmEPMRGetPhysDevel"}));
  // The three dialogs above returned 0, so they do not count as a change; an accepted one does.
  EXPECT_FALSE(Frame->ChangedByDialog());
  Frame->ExecDialog = [](QDialog*) { return int(QDialog::Accepted); };
  Frame->actPhysDevel->trigger();
  EXPECT_TRUE(Frame->ChangedByDialog());
  // The hint has one line for each of three measures. A measure without a result keeps its caption
  // with nothing after it.
  R->HeightAgeId = 3;
  EXPECT_EQ(Frame->PhysDevelHint(), "Рост/возраст: (-1+1 SDS) Норма\nИМТ/возраст: \nОкужность головы: ");
}

TEST_F(EPMRFrameTest, DiagnosesAddedEditedAndDeleted) {
  MsgRecorder msgs;
  auto r = NewRecord();
  auto saved = std::make_unique<TEPMRDgns>();
  saved->DsunCd = "K091";
  saved->DstpCd = 2;
  saved->DstpText = "2, Сопутствующий";
  saved->DsNameJoin = "K09.1 Киста";
  // With this id the diagnosis counts as already stored, which decides how it is deleted further
  // down.
  saved->VisDsId = 40;
  r->Dgnss.Add(std::move(saved));
  Show(std::move(r));
  ASSERT_EQ(Frame->lstBxDgns->count(), 1);
  // The code is kept without its point and shown with it, K091 as K09.1. The type is shown without
  // its leading number.
  EXPECT_EQ(Frame->lstBxDgns->item(0)->text(), "K09.1, (Сопутствующий), K09.1 Киста");
  // Add: the dialog driven through its controls.
  Frame->ExecDialog = [](QDialog* d) {
    // The hook passes a plain QDialog, so the cast relies on the action opening this dialog class
    // and no other.
    auto* dlg = static_cast<TfrmEPMRDgnsEdt*>(d);
    dlg->show();
    dlg->dbEdEhDSUnCd->setText("J00");
    dlg->cmbBxDSTp->setCurrentIndex(0);
    dlg->btnOk->click();
    return dlg->result();
  };
  Frame->actAddDgns->trigger();
  ASSERT_EQ(R->Dgnss.Count(), 2);
  // EditState tells what has happened to an entry since loading: 0 untouched, 1 changed, 2 added,
  // 3 deleted.
  EXPECT_EQ(R->Dgnss.Items(1)->EditState, 2);
  EXPECT_EQ(R->Dgnss.Items(1)->DsunCd, "J00");
  EXPECT_EQ(R->Dgnss.Items(1)->DstpCd, 1);
  EXPECT_EQ(Frame->lstBxDgns->item(1)->text(), "J00, (Основной), J00 Назофарингит");
  // Edit the saved one: changed.
  Frame->lstBxDgns->setCurrentRow(0);
  Frame->ExecDialog = [](QDialog* d) {
    auto* dlg = static_cast<TfrmEPMRDgnsEdt*>(d);
    dlg->show();
    // This box has a blank entry at index 0, so index and code agree and 2 gives code 2. The type
    // box has no blank, which is why index 0 gave code 1 above.
    dlg->cmbBxDSCh->setCurrentIndex(2);
    dlg->btnOk->click();
    return dlg->result();
  };
  Frame->actEdtDgns->trigger();
  EXPECT_EQ(R->Dgnss.Items(0)->EditState, 1);
  EXPECT_EQ(R->Dgnss.Items(0)->DschCd, 2);
  // Delete: a new one goes outright, a saved one is flagged.
  msgs.SetAnswer(true);
  Frame->lstBxDgns->setCurrentRow(1);
  Frame->actDelDgns->trigger();
  EXPECT_EQ(msgs.Last(), "Удалить запись с J00?");
  ASSERT_EQ(R->Dgnss.Count(), 1);
  Frame->lstBxDgns->setCurrentRow(0);
  // The stored entry stays in Dgnss with state 3 while its row leaves the list box. From here on
  // the number of rows and the number of entries differ.
  Frame->actDelDgns->trigger();
  ASSERT_EQ(R->Dgnss.Count(), 1);
  EXPECT_EQ(R->Dgnss.Items(0)->EditState, 3);
  EXPECT_EQ(Frame->lstBxDgns->count(), 0);
  // A refused add that is cancelled leaves nothing in the list.
  Frame->ExecDialog = [](QDialog* d) {
    auto* dlg = static_cast<TfrmEPMRDgnsEdt*>(d);
    dlg->show();
    dlg->dbEdEhDSUnCd->setText("K091");  // the flagged row still holds this code
    dlg->btnOk->click();
    EXPECT_TRUE(dlg->isVisible());
    // The refused OK left the dialog open. Cancelling it must bring the list back to the one
    // flagged entry.
    dlg->btnCancel->click();
    return dlg->result();
  };
  Frame->actAddDgns->trigger();
  EXPECT_EQ(R->Dgnss.Count(), 1);
}

TEST_F(EPMRFrameTest, ACancelledEditKeepsTheStoredDiagnosis) {
  MsgRecorder msgs;
  auto r = NewRecord();
  // Two entries are needed so that changing the second one to A01 collides with the first.
  for (const char* cd : {"A01", "J00"}) {
    auto d = std::make_unique<TEPMRDgns>();
    d->DsunCd = cd;
    d->DstpCd = 2;
    d->DstpText = "2, Сопутствующий";
    d->DschCd = 1;
    d->DschText = "Острое (1)";
    d->DsNameJoin = QString(cd) == "A01" ? "A01 Тиф" : "J00 Назофарингит";
    r->Dgnss.Add(std::move(d));
  }
  Show(std::move(r));
  R->IsModified = false;
  const QString rowText = Frame->lstBxDgns->item(1)->text();
  Frame->lstBxDgns->setCurrentRow(1);
  Frame->ExecDialog = [](QDialog* d) {
    auto* dlg = static_cast<TfrmEPMRDgnsEdt*>(d);
    dlg->show();
    // Code, type and character are all altered before the refused OK, so Cancel has to bring back
    // every one of them, including the texts that go with the codes.
    dlg->dbEdEhDSUnCd->setText("A01");
    dlg->cmbBxDSTp->setCurrentIndex(0);
    dlg->cmbBxDSCh->setCurrentIndex(2);
    dlg->btnOk->click();
    EXPECT_TRUE(dlg->isVisible());
    dlg->btnCancel->click();
    return dlg->result();
  };
  Frame->actEdtDgns->trigger();
  EXPECT_EQ(msgs.Last(), "Диагноз A01 уже присутствует в списке диагнозов!");
  const TEPMRDgns* j = R->Dgnss.Items(1);
  EXPECT_EQ(j->DsunCd, "J00");
  EXPECT_EQ(j->DstpCd, 2);
  EXPECT_EQ(j->DstpText, "2, Сопутствующий");
  EXPECT_EQ(j->DschCd, 1);
  EXPECT_EQ(j->DschText, "Острое (1)");
  EXPECT_EQ(j->DsNameJoin, "J00 Назофарингит");
  // A cancelled edit must not leave the entry marked as changed, nor the record as modified, or
  // the next save would write it for nothing.
  EXPECT_EQ(j->EditState, 0);
  EXPECT_EQ(Frame->lstBxDgns->item(1)->text(), rowText);
  EXPECT_FALSE(R->IsModified);
}

// The chooser's "Загрузить из файла" reads as the frame does: a Windows-1251
// file unchanged, a missing file with the frame's message.
TEST_F(EPMRFrameTest, TheChooserLoadsATextFileAsTheFrameDoes) {
  MsgRecorder msgs;
  const QString file = TempDir() + "/chooser_1251.txt";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In Windows-1251 these letters are single bytes that do not form valid UTF-8, so reading the
    // file as UTF-8 would garble them.
    f.write(ToCp1251(QStringLiteral("Жалоб нет")));
  }
  TfrmPrmEPMRTpItmVal d;
  d.show();
  d.ChooseTextFile = [file] { return file; };
  d.btnLoadFile->click();
  EXPECT_EQ(d.mmText->toPlainText(), "Жалоб нет");
  d.ChooseTextFile = [] { return QStringLiteral("/nonexistent/нет.txt"); };
  d.btnLoadFile->click();
  // Exactly one box: the successful load before it has to be silent.
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_TRUE(msgs.Last().startsWith("Ошибка чтения файла /nonexistent/нет.txt: ")) << msgs.Last().toStdString();
  EXPECT_EQ(d.mmText->toPlainText(), "Жалоб нет");
}

TEST_F(EPMRFrameTest, TheDiagnosisDialog) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  TEPMRDgnsLst list;
  // A main diagnosis, type 1, is already in the list. It serves as the duplicate for K091 and as
  // the obstacle to a second main one.
  auto main = std::make_unique<TEPMRDgns>();
  main->DsunCd = "K091";
  main->DstpCd = 1;
  list.Add(std::move(main));
  auto fresh = std::make_unique<TEPMRDgns>();
  {
    TfrmEPMRDgnsEdt d(nullptr, DtMdObj());
    d.SetMode(TfrmEPMRDgnsEdt::cModeAdd);
    d.SetDgns(fresh.get());
    d.SetDgnsLst(&list);
    d.show();
    EXPECT_EQ(d.cmbBxDSTp->count(), 3);
    EXPECT_EQ(d.cmbBxDSTp->itemText(0), "1, Основной");
    ASSERT_EQ(d.cmbBxDSCh->count(), 3);
    EXPECT_EQ(d.cmbBxDSCh->itemText(1), "1, Острое (1)");
    EXPECT_EQ(d.cmbBxDSCh->itemText(2), "2, Хроническое ()");
    SaveScreenshot(d, "frmEPMRDgnsEdt");
    // The mask: upper case, the point shown, not kept.
    d.dbEdEhDSUnCd->clear();
    // Typing goes through the mask: 'a010' becomes 'A01.0', with the letter raised and the point
    // put in by the mask.
    QTest::keyClicks(d.dbEdEhDSUnCd, "a010");
    EXPECT_EQ(d.dbEdEhDSUnCd->text(), "A01.0");
    // A duplicate keeps the dialog open, repeated OK adds once.
    d.dbEdEhDSUnCd->setText("K091");
    d.cmbBxDSTp->setCurrentIndex(1);
    d.btnOk->click();
    EXPECT_EQ(msgs.Last(), "Диагноз K09.1 уже присутствует в списке диагнозов!");
    EXPECT_TRUE(d.isVisible());
    d.btnOk->click();
    // The refused OK has already put the new entry into the list, next to the main one. A repeated
    // OK must not append it again, so the count stays 2.
    EXPECT_EQ(list.Count(), 2);
    // A second main diagnosis.
    d.dbEdEhDSUnCd->setText("J00");
    d.cmbBxDSTp->setCurrentIndex(0);
    // The code is now unique, but index 0 is type 1, which K091 already has, so the second rule
    // refuses it.
    d.btnOk->click();
    EXPECT_EQ(msgs.Last(), "Неоднозначность основного диагноза (основной диагноз должен быть один)!");
    EXPECT_TRUE(d.isVisible());
    // The blank character gives -1.
    d.cmbBxDSTp->setCurrentIndex(1);
    d.cmbBxDSCh->setCurrentIndex(0);
    d.btnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(fresh->DschCd, -1);
    EXPECT_EQ(fresh->DsNameJoin, "J00 Назофарингит");
    EXPECT_TRUE(d.Appended());
  }
  fresh.release();  // owned by the list
  // Leaving the code edit: a code with sub-rubrics asks; Cancel keeps the focus there.
  TEPMRDgns other;
  // This entry is not in the list. The dialog is used here just for what happens on leaving the
  // code edit.
  other.DstpCd = 2;
  TfrmEPMRDgnsEdt d(nullptr, DtMdObj());
  d.SetMode(TfrmEPMRDgnsEdt::cModeEdit);
  d.SetDgns(&other);
  d.SetDgnsLst(&list);
  d.show();
  d.dbEdEhDSUnCd->setText("A01");
  msgs.Clear();
  msgs.QueueAnswer(true);
  d.dbEdEhDSUnCdExit();
  EXPECT_EQ(d.lblDSDescr->text(), "A01 Тиф");
  msgs.QueueAnswer(false);
  d.dbEdEhDSUnCdExit();
  // Three boxes in all: the question answered with yes, the question answered with no, and the
  // message that the no brings. The no also empties the description found before.
  ASSERT_EQ(msgs.Boxes().size(), 3u);
  EXPECT_EQ(msgs.Last(), "Не указана подрубрика для диагноза: A01!");
  EXPECT_TRUE(d.lblDSDescr->text().isEmpty());
  d.dbEdEhDSUnCd->setText("Z99");
  d.dbEdEhDSUnCdExit();
  EXPECT_EQ(msgs.Last(), "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
  // An unknown code sends the focus back to the edit, so the user cannot move on past it.
  EXPECT_EQ(d.focusWidget(), d.dbEdEhDSUnCd);
}

TEST_F(EPMRFrameTest, ClosingARecord) {
  struct Case {
    const char* Name;
    QVariant End;
    bool Ok;
  };
  // The 35 seconds are there on purpose. The dialog works in hours and minutes, so OK stores
  // 10:20:00, while Cancel must leave 10:20:35 untouched.
  const QDateTime closedAt(QDate(2026, 3, 2), QTime(10, 20, 35));
  const Case cases[] = {
      {"closed, OK", closedAt, true},
      {"closed, Cancel", closedAt, false},
      {"open, Cancel", VarNull(), false},
  };
  for (const Case& c : cases) {
    TEPMR r;
    r.DtTmEnd = c.End;
    bool checked = false;
    OnModal<TfrmEPMRWriteEdt>([&](TfrmEPMRWriteEdt* d) {
      checked = true;
      EXPECT_EQ(d->windowTitle(), "Закрытие ЭПМЗ");
      // An open record has no end time of its own to compare the pickers with, so they are checked
      // for closed ones.
      if (!VarIsClear(c.End)) {
        EXPECT_EQ(d->dtTmPckEPMRDtEnd->date(), closedAt.date()) << c.Name;
        EXPECT_EQ(d->dtTmPckEPMRTmEnd->time(), QTime(10, 20)) << c.Name;
        SaveScreenshot(*d, "frmEPMRWriteEdt");
      }
      (c.Ok ? d->btnOk : d->btnCancel)->click();
    });
    // The function returns whether the dialog was confirmed. The checked flag after it makes sure
    // that the handler did run in this pass.
    EXPECT_EQ(ExecEPMRWriteEdt(nullptr, &r), c.Ok) << c.Name;
    EXPECT_TRUE(checked) << c.Name;
    if (c.Ok) EXPECT_EQ(r.DtTmEnd.toDateTime(), QDateTime(closedAt.date(), QTime(10, 20))) << c.Name;
    else if (VarIsClear(c.End)) EXPECT_TRUE(VarIsClear(r.DtTmEnd)) << c.Name;
    else EXPECT_EQ(r.DtTmEnd.toDateTime(), closedAt) << c.Name;
  }
}
