// The dialogs that edit one child row of an oncology case, offscreen on a
// case of a fresh database: their lists, the type and kind rules, the checks
// of "Ok" (the dialog stays open with the message) and what they store.
#include "HospSheetFixture.h"

#include "ConvText.h"
#include "DMPrsSlOncEdt.h"
#include "ModalDriver.h"
#include "PrsSlOncCnslEdt.h"
#include "PrsSlOncCntrEdt.h"
#include "PrsSlOncDgnstEdt.h"
#include "PrsSlOncDirEdt.h"
#include "PrsSlOncUslEdt.h"
#include "PrsSlOncUslMedEdt.h"
#include "PrsSlOncUslMedInjEdt.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnModel.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every test follows one path: it fills an edit buffer or entity of Case, lets Run open the dialog
// on that same Case, and then reads back the buffer, the cached row or the table. Because the
// buffer outlives the dialog, a second Run without a new Prepare call opens on what the first one
// stored.
class PrsSlOncPartTest : public HospSheetTest {
protected:
  // The base fixture goes first, since both the inserts and the data module work on the database
  // it sets up.
  void SetUp() override {
    HospSheetTest::SetUp();
    // The rows build a chain: visit 70, its service 71, and oncology case 2 on that service. The
    // reference rows give each list few entries, so the tests can address them by index. The
    // second ONCCNTR entry ended on 31.12.2010 and is there to be filtered out. The histology and
    // marker links name the rubric C16, while the case has the finer code C162.
    ExecCommitted({
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (70, 100, '05.03.2024')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (71, 70, 1)",
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, VISUSL_ID, PRSSLONC_DT, PRSSLONC_SUSP, DSUN_CD) VALUES (2, 100, 71, "
        "'05.03.2024', 0, 'C162')",
        "INSERT INTO ONCCNTR (ONCCNTR_ID, ONCCNTR_NAME, ONCCNTR_DT_BEG) VALUES (1, 'Отказ от лечения', '01.01.2020')",
        "INSERT INTO ONCCNTR (ONCCNTR_ID, ONCCNTR_NAME, ONCCNTR_DT_BEG, ONCCNTR_DT_END) VALUES (2, 'Прежний', "
        "'01.01.2000', '31.12.2010')",
        "INSERT INTO ONCHIST (ONCHIST_ID, ONCHIST_NAME) VALUES (1, 'Тип опухоли')",
        "INSERT INTO ONCHISTDGNS (ONCHISTDGNS_ID, ONCHIST_ID, DSUN_CD, ONCHISTDGNS_DT_BEG) VALUES (1, 1, 'C16', "
        "'01.01.2020')",
        "INSERT INTO ONCHISTRSLT (ONCHISTRSLT_ID, ONCHIST_ID, ONCHISTRSLT_NAME) VALUES (5, 1, 'Аденокарцинома')",
        "INSERT INTO ONCMARK (ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG) VALUES (2, 'HER2', 'Рецептор', "
        "'01.01.2020')",
        "INSERT INTO ONCMARKDGNS (ONCMARKDGNS_ID, ONCMARK_ID, DSUN_CD, ONCMARKDGNS_DT_BEG) VALUES (1, 2, 'C16', "
        "'01.01.2020')",
        "INSERT INTO ONCMARKRSLT (ONCMARKRSLT_ID, ONCMARK_ID, ONCMARKRSLT_CD, ONCMARKRSLT_NAME) VALUES (7, 2, '1', "
        "'Гиперэкспрессия')",
        "INSERT INTO ONCCONSIL (ONCCNSL_ID, ONCCNSL_NAME, ONCCNSL_DT_BEG) VALUES (0, 'Не требуется', '01.01.2020')",
        "INSERT INTO ONCCONSIL (ONCCNSL_ID, ONCCNSL_NAME, ONCCNSL_DT_BEG) VALUES (1, 'Определена тактика', "
        "'01.01.2020')",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_DT_BEG) VALUES (900, '720900', 'Онкодиспансер', '72', "
        "'01.01.2000')",
        "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME, DIRKND_DT_BEG) VALUES (1, 'К онкологу', '01.01.2020')",
        "INSERT INTO DIRKIND (DIRKND_ID, DIRKND_NAME, DIRKND_DT_BEG) VALUES (3, 'На обследование', '01.01.2020')",
        "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME, MTHDGNSTD_DT_BEG) VALUES (1, 'Лабораторная', '01.01.2020')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (500, 'A16.20.005', 'Резекция', "
        "'01.01.2020')",
        "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME, ONCUSLTP_DT_BEG) VALUES (1, 'Хирургическое', '01.01.2020')",
        "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME, ONCUSLTP_DT_BEG) VALUES (2, 'Лекарственное', '01.01.2020')",
        "INSERT INTO ONCUSLTP (ONCUSLTP_ID, ONCUSLTP_NAME, ONCUSLTP_DT_BEG) VALUES (3, 'Лучевая', '01.01.2020')",
        "INSERT INTO ONCUSLHIRTP (ONCUSLHTP_ID, ONCUSLHTP_NAME, ONCUSLHTP_DT_BEG) VALUES (1, 'Первичной опухоли', "
        "'01.01.2020')",
        "INSERT INTO ONCLINEMEDTHR (ONCLNMDTHR_ID, ONCLNMDTHR_NAME, ONCLNMDTHR_DT_BEG) VALUES (1, 'Первая линия', "
        "'01.01.2020')",
        "INSERT INTO ONCCYCLMEDTHR (ONCCLMDTHR_ID, ONCCLMDTHR_NAME, ONCCLMDTHR_DT_BEG) VALUES (1, 'Первый цикл', "
        "'01.01.2020')",
        "INSERT INTO ONCRADTHRTP (ONCRDTHRTP_ID, ONCRDTHRTP_NAME, ONCRDTHRTP_DT_BEG) VALUES (1, 'Первичной опухоли', "
        "'01.01.2020')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (10, 'sh001', "
        "'Цисплатин + фторурацил', '01.01.2020')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (20, '000123', 'Цисплатин', "
        "'01.01.2020')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME, MDPREP_DT_BEG) VALUES (21, '000124', 'Фторурацил', "
        "'01.01.2020')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (30, "
        "20, 'sh001', 'X1', '01.01.2020')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (31, "
        "21, 'sh001', 'X2', '01.01.2020')",
    });
    // The ids repeat those inserted above: patient 100, case 2, visit service 71. Changing one
    // there means changing it here and in the OpenCase call.
    Case = std::make_unique<TDtMdPrsSlOncEdt>(nullptr, DtMdObj(), 100, 2, QVariant(71), VarNull(), VarNull());
    TStringList dgns;
    ASSERT_TRUE(Case->OpenCase(2, QVariant(71), VarNull(), VarNull(), dgns));
    // The objects hung on the strings are released by hand; the tests have no use for the list
    // that OpenCase fills.
    StringsFreeObjects(dgns);
    // The histology and marker lists depend on this code: C162 has to lead to the entries linked
    // to C16.
    Case->SetDsunCd(QStringLiteral("C162"));
  }
  // Case is released before the base teardown because it was built on DtMdObj() and must not
  // outlive the database behind it.
  void TearDown() override {
    Case.reset();
    HospSheetTest::TearDown();
  }

  // Shows the dialog modally, runs act inside it and closes it with Cancel
  // when act left it open; true when it closed with OK.
  template <class T>
  bool Run(const std::function<void(T*)>& act, const std::function<void(T*)>& setup = nullptr) {
    // The dialog has no parent, so the unique_ptr is its sole owner and deletes it when Run
    // returns.
    std::unique_ptr<T> d(TFormBase::CreateObj<T>(nullptr, DtMdObj()));
    // The data module is attached before setup and exec, so both the extra setup and the opening
    // dialog can already use it.
    d->SetDataModule(Case.get());
    if (setup) setup(d.get());
    bool ran = false;
    // The callback has to be registered before exec, which blocks until the dialog is closed.
    OnModal<T>([&](T* w) {
      ran = true;
      // Every part dialog is pictured as it opens (its class name without the T).
      SaveScreenshot(*w, QString::fromLatin1(w->metaObject()->className()).mid(1));
      act(w);
      // A failed ASSERT inside act only returns from that lambda, so this line still runs and
      // closes the dialog. Without it exec would wait forever. After an accepted "Ok" the dialog
      // is already hidden and keeps its result.
      if (w->isVisible()) w->reject();
    });
    const bool ok = d->exec() == QDialog::Accepted;
    // Guards against a dialog that closes before act is called, which would skip all the checks
    // inside it unnoticed.
    EXPECT_TRUE(ran);
    return ok;
  }
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent by
  // hand to set off the dialog's reaction. Tests call setCurrentIndex directly where filling in
  // the value is enough.
  static void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  static QStringList Items(QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
  // The click is handled synchronously, so the message and the dialog's visibility can be checked
  // on the next line.
  static void Ok(QWidget* d) { d->findChild<QPushButton*>("btnOk")->click(); }

  // Owns the buffers, entities and cached queries that the tests reach through raw pointers and
  // references, so those are valid only until TearDown. GoogleTest builds a new fixture object per
  // test, so nothing carries over.
  std::unique_ptr<TDtMdPrsSlOncEdt> Case;
};

TEST_F(PrsSlOncPartTest, ContraindicationListsTheEntriesOfItsDateAndNeedsOne) {
  MsgRecorder rec;
  Case->PrepareCntr(3);
  // The date decides the list: 05.03.2024 lies after the start of entry 1 (01.01.2020) and after
  // the end of entry 2 (31.12.2010), so only entry 1 is offered.
  Case->PrsSlOncCntr.Dt = QDate(2024, 3, 5);
  EXPECT_TRUE(Run<TfrmPrsSlOncCntrEdt>([&](TfrmPrsSlOncCntrEdt* d) {
    EXPECT_EQ(d->windowTitle(), "Противопоказание / отказ");
    // Index 0 is the empty line, so entry 1 sits at index 1 below.
    EXPECT_EQ(Items(d->cmbBxOncCntr), QStringList({"", "1, Отказ от лечения"}));
    // The dialog opens at its minimum size and so cannot be shrunk below it.
    EXPECT_EQ(d->minimumSize(), d->size());
    Ok(d);
    // Comparing the whole list, not just the last text, also proves that opening the dialog raised
    // no message.
    EXPECT_EQ(rec.Texts(), QStringList({"Значение \"Противопоказание / отказ\" не выбрано!"}));
    ASSERT_TRUE(d->isVisible());
    Choose(d->cmbBxOncCntr, 1);
    d->dtTmPckPrsSlOncCntrDt->setDate(QDate(2024, 3, 6));
    Ok(d);
  }));
  // "Ok" hands the choice and the changed date to the buffer in Case; the test does not look at
  // the table.
  EXPECT_EQ(Case->PrsSlOncCntr.OncCntrId, 1);
  EXPECT_EQ(Case->PrsSlOncCntr.Dt, QDate(2024, 3, 6));
}

TEST_F(PrsSlOncPartTest, DiagnosticTypeRuleClearsTheClosedPairAndAMarkerMayLackItsResult) {
  MsgRecorder rec;
  Case->PrepareDgnst(3);
  EXPECT_TRUE(Run<TfrmPrsSlOncDgnstEdt>([&](TfrmPrsSlOncDgnstEdt* d) {
    EXPECT_EQ(d->windowTitle(), "Диагностика");
    // A new indicator starts undated: the box is unticked and the date edit shows blank text, not
    // a default day.
    EXPECT_FALSE(d->chBxPrsSlOncDgnstDt->isChecked());
    EXPECT_EQ(d->dtTmPckPrsSlOncDgnstDt->text().trimmed(), "");
    // Without a date the type is required.
    Ok(d);
    EXPECT_EQ(rec.Last(), "Значение диагностического показателя обязательно при отсутствии даты!");
    ASSERT_TRUE(d->isVisible());
    // Histology first: its indicators are those of the diagnosis's rubric, its results those of the indicator.
    Choose(d->cmbBxDgnstIndTp, 1);
    // The link row names C16 and the case C162, so the entry appears only because the match is
    // made on the rubric.
    EXPECT_EQ(Items(d->cmbBxOncHist), QStringList({"", "1, Тип опухоли"}));
    Choose(d->cmbBxOncHist, 1);
    EXPECT_EQ(Items(d->cmbBxOncHistRslt), QStringList({"", "5, Аденокарцинома"}));
    Choose(d->cmbBxOncHistRslt, 1);
    // Type 1 opens the histology pair and keeps the marker closed; the switch to type 2 below
    // turns this round.
    EXPECT_FALSE(d->cmbBxOncMark->isEnabled());
    // Type 2 afterwards closes and clears the histology pair.
    Choose(d->cmbBxDgnstIndTp, 2);
    EXPECT_FALSE(d->cmbBxOncHist->isEnabled());
    // Index -1 means no selection at all, which differs from index 0, the empty line. Were the old
    // choice kept, a marker row would be stored with a histology id.
    EXPECT_EQ(d->cmbBxOncHist->currentIndex(), -1);
    EXPECT_EQ(d->cmbBxOncHistRslt->currentIndex(), -1);
    Choose(d->cmbBxOncMark, 1);
    // The marker result is listed by its code 1, not by its id 7, whereas the histology result
    // above is listed by its id 5. The result is left unchosen on purpose, as a marker may be
    // stored without one.
    EXPECT_EQ(Items(d->cmbBxOncMarkRslt), QStringList({"", "1, Гиперэкспрессия"}));
    // A real click is used instead of setChecked, so that the handlers of the clicked signal run
    // too and open the date edit.
    d->chBxPrsSlOncDgnstDt->click();
    EXPECT_TRUE(d->dtTmPckPrsSlOncDgnstDt->isEnabled());
    d->dtTmPckPrsSlOncDgnstDt->setDate(QDate(2024, 3, 7));
    Ok(d);
  }));
  // In the buffer -1 stands for "not chosen". Histology was picked first and cleared by the type
  // change, so both of its ids must be back at -1.
  const TPrsSlOncDgnst& b = Case->PrsSlOncDgnst;
  EXPECT_EQ(b.DgnstIndTpId, 2);
  EXPECT_EQ(b.OncHistId, -1);
  EXPECT_EQ(b.OncHistRsltId, -1);
  EXPECT_EQ(b.OncMarkId, 2);
  EXPECT_EQ(b.OncMarkRsltId, -1);
  EXPECT_EQ(b.Dt.toDate(), QDate(2024, 3, 7));
  // Written into the cached row: the histology columns stay empty.
  Case->PostDgnst(3);
  // Posting turns the buffer's -1 into NULL, while the chosen marker id 2 is written as it is.
  TDataSet* q = Case->IBQryPrsSlOncDgnstEdt;
  EXPECT_TRUE(q->FieldByName("ONCHIST_ID")->IsNull() && q->FieldByName("ONCMARKRSLT_ID")->IsNull());
  EXPECT_EQ(q->FieldByName("ONCMARK_ID")->AsInteger(), 2);
}

TEST_F(PrsSlOncPartTest, ConsiliumPurposeZeroTakesNoDate) {
  MsgRecorder rec;
  Case->PrepareCnsl(3);
  EXPECT_TRUE(Run<TfrmPrsSlOncCnslEdt>([&](TfrmPrsSlOncCnslEdt* d) {
    EXPECT_EQ(d->windowTitle(), "Консилиум");
    EXPECT_TRUE(d->chBxDataEnabled->isChecked());  // a new consilium is dated today
    Ok(d);
    EXPECT_EQ(rec.Last(), "Значение 'Цель консилиума' не указано!");
    // Because of the empty line the index is one more than the id: index 1 is purpose 0, index 2
    // is purpose 1. Purpose 0 is a real choice, so zero cannot be used to mean "nothing chosen".
    Choose(d->cmbBxOncCnsl, 1);  // 0, Не требуется
    Ok(d);
    EXPECT_EQ(rec.Last(), "Дата не указывается, если значение 'Цель консилиума' равно 0!");
    ASSERT_TRUE(d->isVisible());
    // Unticking the box takes the date away and so lifts the conflict with purpose 0; the same
    // choice is then accepted.
    d->chBxDataEnabled->click();
    EXPECT_FALSE(d->dtTmPckPrsSlOncCnslDt->isEnabled());
    rec.Clear();
    Ok(d);
  }));
  EXPECT_EQ(Case->PrsSlOncCnsl.OncCnslId, 0);
  // No date is kept as an empty variant, not as some default day.
  EXPECT_TRUE(VarIsClear(Case->PrsSlOncCnsl.Dt));
  // Ticking a consilium without a date offers the working date.
  EXPECT_TRUE(Run<TfrmPrsSlOncCnslEdt>([&](TfrmPrsSlOncCnslEdt* d) {
    // There is no new PrepareCnsl call, so the dialog opens on the buffer just stored: purpose 0
    // and no date, hence the unticked box.
    EXPECT_FALSE(d->chBxDataEnabled->isChecked());
    d->chBxDataEnabled->click();
    EXPECT_EQ(d->dtTmPckPrsSlOncCnslDt->date(), QDate(2024, 6, 1));
    Choose(d->cmbBxOncCnsl, 2);
    Ok(d);
  }));
  // Purpose 1 may have a date, so the ticked box and the chosen purpose pass together.
  EXPECT_EQ(Case->PrsSlOncCnsl.OncCnslId, 1);
  EXPECT_EQ(Case->PrsSlOncCnsl.Dt.toDate(), QDate(2024, 6, 1));
}

// "Ok" stops at the first value not filled in, in the order destination, kind, method, service.
// The test fills them one at a time and expects the next message after each step.
TEST_F(PrsSlOncPartTest, ReferralOfKindThreeNeedsMethodAndAValidService) {
  MsgRecorder rec;
  Case->PrepareDir(3);
  Case->PrsSlOncDir.Dt = QDate(2024, 3, 5);
  EXPECT_TRUE(Run<TfrmPrsSlOncDirEdt>([&](TfrmPrsSlOncDirEdt* d) {
    // The entry is looked up by its text, so the test does not depend on its position. A result
    // above 0 rules out both "not found" (-1) and the empty first line.
    const int lpu = d->cmbBxLpu->findText("72, 720900, Онкодиспансер");
    ASSERT_GT(lpu, 0);
    EXPECT_FALSE(d->mEdOperCd->isEnabled());
    Ok(d);
    EXPECT_EQ(rec.Last(), "Не указано значение 'Куда'!");
    d->cmbBxLpu->setCurrentIndex(lpu);
    Ok(d);
    EXPECT_EQ(rec.Last(), "Не указано значение 'Вид направления'!");
    Choose(d->cmbBxDirKnd, 2);  // kind 3
    // Kind 3 is what opens both fields; the service code was closed while no kind was chosen.
    EXPECT_TRUE(d->mEdOperCd->isEnabled() && d->cmbBxMthDgnStd->isEnabled());
    Ok(d);
    EXPECT_EQ(rec.Last(), "Не указано значение 'Метод исследования'!");
    d->cmbBxMthDgnStd->setCurrentIndex(1);
    Ok(d);
    EXPECT_EQ(rec.Last(), "Не указано значение 'Медицинская услуга'!");
    // An unknown code is refused on leaving the edit and on "Ok".
    rec.Clear();
    d->mEdOperCd->setText("B99.999");
    EXPECT_FALSE(d->mEdOperCdExit());
    Ok(d);
    // One message comes from leaving the edit and one from "Ok". The count is asserted first
    // because Last() needs a recorded text.
    ASSERT_EQ(rec.Texts().size(), 2);
    EXPECT_TRUE(rec.Last().contains("не найдено в справочнике")) << rec.Last().toStdString();
    ASSERT_TRUE(d->isVisible());
    d->mEdOperCd->setText("A16.20.005");
    EXPECT_EQ(d->OperCdText(), "A16.20.005");
    EXPECT_TRUE(d->mEdOperCdExit());
    EXPECT_EQ(d->lblOperName->text(), "Резекция");
    SaveScreenshot(*d, "frmPrsSlOncDirEdt");
    Ok(d);
  }));
  // This is a reference to the live buffer, so the checks after the second dialog see the new
  // values through it.
  const TPrsSlOncDir& b = Case->PrsSlOncDir;
  EXPECT_EQ(b.LpuIdTo, 900);
  EXPECT_EQ(b.DirKndId, 3);
  EXPECT_EQ(b.MthDgnStdId, 1);
  // The dialog takes the code A16.20.005 but stores the id of the operation found for it, 500.
  EXPECT_EQ(b.OperId, 500);
  // Opened again, the service shows its code; kind 1 clears method and service and needs nothing else.
  EXPECT_TRUE(Run<TfrmPrsSlOncDirEdt>([&](TfrmPrsSlOncDirEdt* d) {
    EXPECT_EQ(d->OperCdText(), "A16.20.005");
    EXPECT_EQ(d->lblOperName->text(), "Резекция");
    Choose(d->cmbBxDirKnd, 1);
    EXPECT_EQ(d->OperCdText(), "");
    EXPECT_EQ(d->cmbBxMthDgnStd->currentIndex(), -1);
    Ok(d);
  }));
  // The buffer held 3, 1 and 500 before. After the change to kind 1 the method and the service
  // must be -1, or a referral of this kind would keep data from the old one.
  EXPECT_EQ(b.DirKndId, 1);
  EXPECT_EQ(b.MthDgnStdId, -1);
  EXPECT_EQ(b.OperId, -1);
}

TEST_F(PrsSlOncPartTest, ServiceTypeRuleStoresNullsAndASecondOfOneTypeIsRefused) {
  MsgRecorder rec;
  TPrsSlOncUsl* u = Case->PrsSlOncUsl;
  // Resets the shared entity to a new service of case 2: id -1 and the insert state mark a row not
  // yet stored. It runs before each dialog, as the entity otherwise still holds the service saved
  // last.
  auto fresh = [&] {
    u->Clear();
    u->SetId(-1);
    u->SetOwnerId(2);
    u->SetDataSetState(dssInsert);
    // A failed ASSERT leaves only this lambda; the test itself goes on.
    ASSERT_TRUE(u->Load());
  };
  fresh();
  EXPECT_TRUE(Run<TfrmPrsSlOncUslEdt>([&](TfrmPrsSlOncUslEdt* d) {
    EXPECT_EQ(d->cmbBxOncUslHTp->toolTip(), "Справочник N014");
    // All four detail lists stay closed until a type is chosen, since the type decides which of
    // them applies.
    for (QComboBox* b : {d->cmbBxOncUslHTp, d->cmbBxOncLnMdThr, d->cmbBxOncClMdThr, d->cmbBxOncRdThrTp})
      EXPECT_FALSE(b->isEnabled());
    Ok(d);
    EXPECT_EQ(rec.Last(), "Значение \"Тип услуги\" не выбрано!");
    // Surgery first, then radiation: only the radiation type stays.
    Choose(d->cmbBxOncUslTp, 1);
    EXPECT_TRUE(d->cmbBxOncUslHTp->isEnabled());
    d->cmbBxOncUslHTp->setCurrentIndex(1);
    Choose(d->cmbBxOncUslTp, 3);
    EXPECT_FALSE(d->cmbBxOncUslHTp->isEnabled());
    // The surgery detail chosen a moment ago has to go, because the query below expects
    // ONCUSLHTP_ID to be NULL for a service of type 3.
    EXPECT_EQ(d->cmbBxOncUslHTp->currentIndex(), -1);
    EXPECT_TRUE(d->cmbBxOncRdThrTp->isEnabled());
    d->cmbBxOncRdThrTp->setCurrentIndex(1);
    d->chBxPptr->setChecked(true);
    Ok(d);
  }));
  // Here "Ok" writes to the table itself, without a separate post. The query names each detail
  // column, so a value left over from the surgery choice would make the count 0.
  EXPECT_EQ(Count("PERSSLONCUSL", "WHERE PRSSLONC_ID = 2 AND ONCUSLTP_ID = 3 AND ONCRDTHRTP_ID = 1 AND ONCUSLHTP_ID IS "
                                  "NULL AND ONCLNMDTHR_ID IS NULL AND ONCCLMDTHR_ID IS NULL AND PRSSLONCUSL_PPTR = 1"),
            1);
  // A second service of type 3: the duplicate's text, the dialog stays, nothing more is written.
  fresh();
  rec.Clear();
  // False is expected because the refused "Ok" leaves the dialog open and Run then closes it with
  // Cancel.
  EXPECT_FALSE(Run<TfrmPrsSlOncUslEdt>([&](TfrmPrsSlOncUslEdt* d) {
    Choose(d->cmbBxOncUslTp, 3);
    Ok(d);
    EXPECT_TRUE(d->isVisible());
  }));
  // The recorder was cleared before this dialog, so exactly one text means the duplicate was
  // reported once and nothing else came up.
  ASSERT_EQ(rec.Texts().size(), 1);
  EXPECT_TRUE(rec.Last().startsWith("Запись с введенным ключом уже существует!")) << rec.Last().toStdString();
  EXPECT_EQ(Count("PERSSLONCUSL"), 1);
}

TEST_F(PrsSlOncPartTest, MedicineFindsItsSchemeAndOffersItsDrugs) {
  // The medicine needs a parent service: row 40 belongs to case 2 and has type 2.
  ExecCommitted({"INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (40, 2, 2, "
                 "0)"});
  MsgRecorder rec;
  TPrsSlOncUslMed* m = Case->PrsSlOncUslMed;
  m->Clear();
  m->SetId(-1);
  m->SetDataSetState(dssInsert);
  ASSERT_TRUE(m->Load());
  m->SetOwnerId(40);
  m->SetPrsSlOncDt(QDate(2024, 3, 5));
  EXPECT_TRUE(Run<TfrmPrsSlOncUslMedEdt>([&](TfrmPrsSlOncUslMedEdt* d) {
    EXPECT_EQ(d->windowTitle(), "Лекарственный препарат");
    Ok(d);
    EXPECT_EQ(rec.Last(), "Значение \"Схема лечения\" не указано!");
    // A code that is no scheme: the entity's text, no name.
    d->edMdThrSchCd->setText("nosuch");
    EXPECT_FALSE(d->edMdThrSchCdExit());
    EXPECT_TRUE(rec.Last().contains("Схема лекарственной терапии (V024)")) << rec.Last().toStdString();
    EXPECT_EQ(d->lblMdThrSchName->text(), "");
    // A quote typed in the code reaches the database bound.
    d->edMdThrSchCd->setText("x' OR '1'='1");
    // Bound as a value, the text matches no scheme. Pasted into the statement, its OR '1'='1' part
    // would be true for any row and the code would be accepted.
    EXPECT_FALSE(d->edMdThrSchCdExit());
    // Blanks around the code are ignored: " sh001 " finds the scheme sh001.
    d->edMdThrSchCd->setText(" sh001 ");
    EXPECT_TRUE(d->edMdThrSchCdExit());
    EXPECT_EQ(d->lblMdThrSchName->text(), "Цисплатин + фторурацил");
    // The drugs come from the two MEDPREPSCH rows for sh001, which link it to drugs 20 and 21; the
    // list shows their codes and not their ids.
    EXPECT_EQ(Items(d->cmbBxMdPrep), QStringList({"", "000123, Цисплатин", "000124, Фторурацил"}));
    Ok(d);
    EXPECT_EQ(rec.Last(), "Значение \"Препарат\" не указано!");
    d->cmbBxMdPrep->setCurrentIndex(2);
    SaveScreenshot(*d, "frmPrsSlOncUslMedEdt");
    Ok(d);
  }));
  EXPECT_EQ(m->MdPrepDescr(), "000124, Фторурацил");
  // The ids are stored, not what was typed or shown: sh001 became scheme 10, and index 2 became
  // drug 21.
  EXPECT_EQ(Count("PERSSLONCUSLMED", "WHERE PRSSLONCUSL_ID = 40 AND MDTHRSCH_ID = 10 AND MDPREP_ID = 21"), 1);
  // Edited: the scheme and drug of the row are shown.
  m->SetId(m->Id());
  // The entity keeps the key of the row just inserted, so loading it in the edit state reads that
  // row back from the table.
  m->SetDataSetState(dssEdit);
  ASSERT_TRUE(m->Load());
  EXPECT_TRUE(Run<TfrmPrsSlOncUslMedEdt>([&](TfrmPrsSlOncUslMedEdt* d) {
    EXPECT_EQ(d->edMdThrSchCd->text(), "sh001");
    EXPECT_EQ(d->cmbBxMdPrep->currentText(), "000124, Фторурацил");
    d->cmbBxMdPrep->setCurrentIndex(1);
    Ok(d);
  }));
  // Index 1 is drug 20, so this count shows that the change from 21 reached the table.
  EXPECT_EQ(Count("PERSSLONCUSLMED", "WHERE PRSSLONCUSL_ID = 40 AND MDPREP_ID = 20"), 1);
}

TEST_F(PrsSlOncPartTest, InjectionQuantitiesAndASecondOnOneDate) {
  // An injection hangs on a medicine and that on a service, so rows 40 and 41 are inserted in this
  // order.
  ExecCommitted({
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (40, 2, 2, 0)",
      "INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDTHRSCH_ID, MDPREP_ID) VALUES (41, 40, 10, 20)",
  });
  MsgRecorder rec;
  TPrsSlOncUslMedInj* inj = Case->PrsSlOncUslMedInj;
  auto fresh = [&] {
    inj->Clear();
    inj->SetId(-1);
    inj->SetDataSetState(dssInsert);
    ASSERT_TRUE(inj->Load());
    inj->SetOwnerId(41);
  };
  // This dialog is given its entity explicitly, before it opens; the other dialogs here run
  // without such a setup.
  auto setup = [&](TfrmPrsSlOncUslMedInjEdt* d) { d->SetPrsSlOncUslMedInj(inj); };
  fresh();
  EXPECT_TRUE(Run<TfrmPrsSlOncUslMedInjEdt>(
      [&](TfrmPrsSlOncUslMedInjEdt* d) {
        EXPECT_EQ(d->windowTitle(), "Дата и количество");
        EXPECT_EQ(d->edInpQtty->text(), "0.000");
        d->dtTmPckInjDt->setDate(QDate(2024, 3, 5));
        // Text that is no number is refused with an error box that quotes it. The dialog stays
        // open and the table stays empty.
        d->edInpQtty->setText("abc");
        Ok(d);
        EXPECT_EQ(rec.Last(), NotFloatMsg("abc"));
        EXPECT_EQ(rec.Boxes().back().Kind, TMsgKind::Error);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(Count("PERSSLONCUSLMEDINJ"), 0);
        // Blanks around the number are dropped, giving 1.5, and an emptied quantity counts as 0;
        // the query below expects both.
        d->edInpQtty->setText(" 1.5 ");
        d->edAllQtty->clear();
        Ok(d);
      },
      setup));
  EXPECT_EQ(Count("PERSSLONCUSLMEDINJ",
                  "WHERE PRSSLONCUSLMD_ID = 41 AND PRSSLONCUSLMDINJ_DT = '05.03.2024' AND PRSSLONCUSLMDINJ_INP_QTTY = 1.5 "
                  "AND PRSSLONCUSLMDINJ_ALL_QTTY = 0"),
            1);
  // A second injection on the same date is refused and the dialog stays.
  fresh();
  rec.Clear();
  EXPECT_FALSE(Run<TfrmPrsSlOncUslMedInjEdt>(
      [&](TfrmPrsSlOncUslMedInjEdt* d) {
        // Medicine 41 already has an injection on 05.03.2024, and that pair is what collides; the
        // quantities are left as they opened.
        d->dtTmPckInjDt->setDate(QDate(2024, 3, 5));
        Ok(d);
        EXPECT_TRUE(d->isVisible());
      },
      setup));
  ASSERT_EQ(rec.Texts().size(), 1);
  EXPECT_TRUE(rec.Last().startsWith("Запись с введенным ключом уже существует!"));
  // Still one row: the refused insert left nothing behind.
  EXPECT_EQ(Count("PERSSLONCUSLMEDINJ"), 1);
}

}  // namespace
