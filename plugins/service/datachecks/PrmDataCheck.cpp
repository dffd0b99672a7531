/*
 * Asks the user for a data check's settings: a date range, a set of doctors and the checks to run.
 * The caller sets the public fields and CheckErrLst before showing the dialog; the first show
 * fills the widgets from them. Ticks on checks and the correction flag are stored as soon as they
 * change, while dates, doctors and the close flag are copied back only in btnOkClick. The check
 * rows point straight at the catalogue's objects, which the dialog borrows, whereas the doctor
 * rows hold objects it must delete. FFilling keeps programmatic changes to the check list from
 * being taken for user clicks.
 */
#include "PrmDataCheck.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckErr.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "RepPrmPodr.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

QToolButton* prmDataCheckButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// Builds and wires the widgets without loading any data. Loading waits for FormShow, so the caller
// can still set the fields between construction and exec.
TfrmPrmDataCheck::TfrmPrmDataCheck(QWidget* owner, TDtMdObj* dtMdObj) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmDataCheck"));
  setWindowTitle(QStringLiteral("Проверка данных"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
  auto* lay = new QVBoxLayout(this);

  auto* grBxPeriod = new QGroupBox(QStringLiteral("Параметры"), this);
  grBxPeriod->setObjectName(QStringLiteral("grBxPeriod"));
  auto* per = new QGridLayout(grBxPeriod);
  dtTmPckDtBeg = NewDateEdit(grBxPeriod, "dtTmPckDtBeg");
  dtTmPckDtEnd = NewDateEdit(grBxPeriod, "dtTmPckDtEnd");
  per->addWidget(new QLabel(QStringLiteral("Дата нач:"), grBxPeriod), 0, 0);
  per->addWidget(dtTmPckDtBeg, 0, 1);
  per->addWidget(new QLabel(QStringLiteral("Дата кон:"), grBxPeriod), 1, 0);
  per->addWidget(dtTmPckDtEnd, 1, 1);
  frameChLstBoxDoct = new TframeChLstBox(grBxPeriod);
  frameChLstBoxDoct->setObjectName(QStringLiteral("frameChLstBoxDoct"));
  frameChLstBoxDoct->lblHead->setText(QStringLiteral("Список врачей:"));
  // The doctor frame is out of the tab order (its controls take the focus by click).
  for (QWidget* w : frameChLstBoxDoct->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) w->setFocusPolicy(Qt::ClickFocus);
  per->addWidget(frameChLstBoxDoct, 0, 2, 4, 1);
  btnPodr = new QPushButton(QStringLiteral("Подразделение"), grBxPeriod);
  btnPodr->setObjectName(QStringLiteral("btnPodr"));
  btnPodr->setToolTip(QStringLiteral("Вызов списка подразделений для быстрого форирования списка врачей"));
  per->addWidget(btnPodr, 2, 0, 1, 2);
  chBxCorrData = new QCheckBox(QStringLiteral("Программная коррекция данных"), grBxPeriod);
  chBxCorrData->setObjectName(QStringLiteral("chBxCorrData"));
  per->addWidget(chBxCorrData, 3, 0, 1, 2, Qt::AlignTop);
  per->setColumnStretch(2, 1);
  lay->addWidget(grBxPeriod, 2);

  auto* groupBox1 = new QGroupBox(QStringLiteral("Проверка на"), this);
  groupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* chk = new QGridLayout(groupBox1);
  lstBxErrGrp = new QListWidget(groupBox1);
  lstBxErrGrp->setObjectName(QStringLiteral("lstBxErrGrp"));
  chLstBxErrLst = new TCheckListBox(groupBox1);
  chLstBxErrLst->setObjectName(QStringLiteral("chLstBxErrLst"));
  auto* buttons = new QHBoxLayout;
  spBtnCheckGrpAll = prmDataCheckButton(groupBox1, "spBtnCheckGrpAll", QStringLiteral("+"),
                                        QStringLiteral("Выделить все для группы"));
  spBtnUnCheckGrpAll = prmDataCheckButton(groupBox1, "spBtnUnCheckGrpAll", QStringLiteral("−"),
                                          QStringLiteral("Отменить все для группы"));
  spBtnCheckAll = prmDataCheckButton(groupBox1, "spBtnCheckAll", QStringLiteral("++"), QStringLiteral("Выделить все"));
  spBtnUnCheckAll = prmDataCheckButton(groupBox1, "spBtnUnCheckAll", QStringLiteral("−−"), QStringLiteral("Отменить все"));
  for (QToolButton* b : {spBtnCheckGrpAll, spBtnUnCheckGrpAll, spBtnCheckAll, spBtnUnCheckAll}) buttons->addWidget(b);
  buttons->addStretch(1);
  lblErrDescr = new QLabel(groupBox1);
  lblErrDescr->setObjectName(QStringLiteral("lblErrDescr"));
  lblErrDescr->setWordWrap(true);
  lblErrDescr->setMinimumHeight(36);
  chk->addWidget(lstBxErrGrp, 0, 0, 2, 1);
  chk->addLayout(buttons, 0, 1);
  chk->addWidget(chLstBxErrLst, 1, 1);
  chk->addWidget(lblErrDescr, 2, 0, 1, 2);
  chk->setColumnStretch(0, 2);
  chk->setColumnStretch(1, 3);
  lay->addWidget(groupBox1, 3);

  auto* bottom = new QHBoxLayout;
  chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), this);
  chBxCloseAfterExecute->setObjectName(QStringLiteral("chBxCloseAfterExecute"));
  bottom->addWidget(chBxCloseAfterExecute);
  bottom->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bottom->addWidget(b);
  lay->addLayout(bottom);

  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpCtx, QString()); });
  connect(btnPodr, &QPushButton::clicked, this, [this] { RunClick([this] { btnPodrClick(); }); });
  // The clicked signal comes from the user only, not from setChecked, so the setChecked inside
  // SetCorrData does not call back here.
  connect(chBxCorrData, &QCheckBox::clicked, this, [this](bool on) { SetCorrData(on); });
  // currentRowChanged also fires for keyboard moves, setCurrentRow and clear(), so the handler
  // must cope with row -1.
  connect(lstBxErrGrp, &QListWidget::currentRowChanged, this, [this] { lstBxErrGrpClick(); });
  // itemChanged reports any change to a row, its tooltip included, and also catches ticks made
  // from the keyboard. Only changes made outside a fill may reach the catalogue.
  connect(chLstBxErrLst, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (!FFilling) chLstBxErrLstClick(chLstBxErrLst->row(it));
  });
  // A click on the text changes no tick and raises no itemChanged, so this link shows the
  // description then. A click on the box may run the handler twice, which stores the same value
  // again.
  connect(chLstBxErrLst, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* it) { chLstBxErrLstClick(chLstBxErrLst->row(it)); });
  connect(spBtnCheckGrpAll, &QToolButton::clicked, this, [this] { spBtnCheckGrpAllClick(true); });
  connect(spBtnUnCheckGrpAll, &QToolButton::clicked, this, [this] { spBtnCheckGrpAllClick(false); });
  connect(spBtnCheckAll, &QToolButton::clicked, this, [this] { spBtnCheckAllClick(true); });
  connect(spBtnUnCheckAll, &QToolButton::clicked, this, [this] { spBtnCheckAllClick(false); });
  AppProc = new TAppProcObj(DtMdObj);
  resize(960, 620);
}

// The child widgets still exist while this body runs, so the doctor box can be read. After done()
// the box is already empty and the call does nothing; it matters when the dialog is destroyed
// without being closed.
TfrmPrmDataCheck::~TfrmPrmDataCheck() {
  FreeDoctItems();
  delete AppProc;
}

void TfrmPrmDataCheck::SetCorrData(bool value) {
  if (CorrData == value) return;
  CorrData = value;
  chBxCorrData->setChecked(value);
}

// Only the first show loads data, so a later show event does not overwrite what the user has
// entered. FShown stays set while done() empties the lists, so each run needs a new dialog object.
void TfrmPrmDataCheck::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown) return;
  FShown = true;
  // A fixed-size dialog at its scaled size.
  setFixedSize(size());
  FormShow();
}

// The objects are deleted before clear(), which would lose the pointers to them. Emptying the box
// in the same call makes a repeated call harmless.
void TfrmPrmDataCheck::FreeDoctItems() {
  TCheckListBox* box = frameChLstBoxDoct->chLstBox;
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmPrmDataCheck::FormShow() {
  FFilling = true;
  lstBxErrGrp->clear();
  // Row i must stay group i of the catalogue, because lstBxErrGrpClick uses the row number as the
  // group index. Sorting this list would show the wrong checks.
  if (CheckErrLst)
    for (int i = 0; i < CheckErrLst->Count(); ++i)
      lstBxErrGrp->addItem(QStringLiteral("%1. %2").arg(CheckErrLst->Grp(i)->Nmb).arg(CheckErrLst->GrpLst.Strings(i)));
  FFilling = false;
  DoctIdLst.clear();
  // Undoes the join in btnOkClick: "5, 12" gives "5" and "12". The short form "-1" comes through
  // as a single entry.
  for (const QString& id : DoctIdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) DoctIdLst << id.trimmed();
  // Every doctor working in a department today, checked by the stored ids.
  FreeDoctItems();
  TCheckListBox* box = frameChLstBoxDoct->chLstBox;
  TStringList doct;
  if (AppProc->FillDoctLst(-1, QStringLiteral("-1"), Today(), QStringLiteral("-1"), false, doct)) {
    for (int i = 0; i < doct.Count(); ++i) box->AddItem(doct.Strings(i), doct.Objects(i));
    // The box now holds these objects and FreeDoctItems deletes them, so the local list must not
    // free them when it goes out of scope.
    doct.SetOwnsObjects(false);
    TStringList ids;
    for (const QString& id : DoctIdLst) ids.Add(id);
    CheckChLstBxItemsByLst(box, &ids);
  }
  // The departments of the doctors' links valid today, for the department button.
  FDoctPodr.clear();
  // A failed query is reported and the dialog still opens. The map is then empty or partly filled,
  // and the department button finds no match for the doctors missing from it.
  try {
    TDtMdQry qry(nullptr, DtMdObj);
    TIBQuery* q = qry.IBqryRead1();
    q->Close();
    // Both date limits are inclusive, and a link with no end date counts as still valid. The day
    // is the database server's, not the workstation's.
    q->SetSQL(QStringLiteral("SELECT DISTINCT DoctSpc.DOCT_ID, DoctPodr.PODR_ID FROM DOCTPODR DoctPodr INNER JOIN DOCTSPEC "
                             "DoctSpc ON (DoctSpc.DOCTSPC_ID = DoctPodr.DOCTSPC_ID) WHERE (DoctPodr.DOCTPODR_DT_BEG <= "
                             "CURRENT_DATE) AND ((DoctPodr.DOCTPODR_DT_END IS NULL) OR (DoctPodr.DOCTPODR_DT_END >= "
                             "CURRENT_DATE))"));
    q->Open();
    // The key is the doctor and the value a department; btnPodrClick asks for all values of one
    // doctor.
    for (q->First(); !q->Eof(); q->Next()) FDoctPodr.insert(q->Field(0)->AsString(), q->Field(1)->AsString());
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  dtTmPckDtBeg->setDate(DtBeg);
  dtTmPckDtEnd->setDate(DtEnd);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
  chBxCorrData->setChecked(CorrData);
  if (lstBxErrGrp->count() > 0) lstBxErrGrp->setCurrentRow(0);
  // Called directly as well, since an empty group list has no row to select and so raises no
  // signal.
  lstBxErrGrpClick();
  lstBxErrGrp->setFocus();
}

// Rebuilds the check list from the catalogue for the current group. With no group selected or no
// catalogue, the list is just left empty.
void TfrmPrmDataCheck::lstBxErrGrpClick() {
  try {
    // Without the flag, setToolTip below would raise itemChanged while the new box is still
    // unticked. The handler would store false in d->Checked, and SetChecked would then read that
    // false, losing the saved tick.
    FFilling = true;
    chLstBxErrLst->clear();
    const int row = lstBxErrGrp->currentRow();
    if (CheckErrLst && row >= 0 && row < CheckErrLst->Count()) {
      const TCheckErrGrp* g = CheckErrLst->Grp(row);
      for (int j = 0; j < g->Count(); ++j) {
        TCheckErrDet* d = g->Det(j);
        // Group 2, check 3 gives "2.3 " and the check's text. The text goes in with the last arg,
        // so a "%1" inside it is not replaced.
        const QString text = QStringLiteral("%1.%2 %3").arg(g->Nmb).arg(d->Nmb).arg(g->DetLst.Strings(j));
        const int i = chLstBxErrLst->AddItem(text, d);
        // The long hint of the check list: the item's whole text.
        chLstBxErrLst->item(i)->setToolTip(text);
        chLstBxErrLst->SetChecked(i, d->Checked);
      }
    }
    FFilling = false;
  } catch (const std::exception& e) {
    // The flag must drop on failure too, or later ticks from the keyboard would no longer be
    // stored.
    FFilling = false;
    AppHandleException(this, e);
  }
}

// Shows the row's text and copies its tick into the catalogue object, so ticks survive a switch to
// another group.
void TfrmPrmDataCheck::chLstBxErrLstClick(int row) {
  if (row < 0 || row >= chLstBxErrLst->Count()) return;
  lblErrDescr->setText(chLstBxErrLst->ItemText(row));
  if (auto* d = static_cast<TCheckErrDet*>(chLstBxErrLst->ItemObject(row))) d->Checked = chLstBxErrLst->Checked(row);
}

// Sets the ticks of the visible group only. The signal handler is muted during SetChecked, and the
// direct call then stores each row once, whether or not its tick changed. The last row ends up
// current, with its text in the label.
void TfrmPrmDataCheck::spBtnCheckGrpAllClick(bool checked) {
  for (int i = 0; i < chLstBxErrLst->Count(); ++i) {
    FFilling = true;
    if (chLstBxErrLst->Checked(i) != checked) chLstBxErrLst->SetChecked(i, checked);
    FFilling = false;
    chLstBxErrLst->SetItemIndex(i);
    chLstBxErrLstClick(i);
  }
}

// Works the other way round from the group buttons: the catalogue changes first, hidden groups
// included, and the visible list is then refilled from it.
void TfrmPrmDataCheck::spBtnCheckAllClick(bool checked) {
  if (!CheckErrLst) return;
  CheckErrLst->SetAllChecked(checked);
  lstBxErrGrpClick();
}

void TfrmPrmDataCheck::btnPodrClick() {
  TStringList podr;
  std::unique_ptr<TfrmRepPrmPodr> dlg(new TfrmRepPrmPodr(this, DtMdObj));
  dlg->SetPodrIdLst(&podr);
  if (dlg->exec() != QDialog::Accepted) return;
  // The dialog was given the address of podr, so it is destroyed before the list's objects are
  // freed below.
  dlg.reset();
  QStringList chosen;
  for (int i = 0; i < podr.Count(); ++i) chosen << podr.Strings(i).trimmed();
  StringsFreeObjects(podr);
  TCheckListBox* box = frameChLstBoxDoct->chLstBox;
  // The department choice replaces the earlier ticks instead of adding to them.
  box->CheckAll(false);
  for (int i = 0; i < box->Count(); ++i) {
    const auto* cd = dynamic_cast<const TCdVar*>(box->ItemObject(i));
    if (!cd) continue;
    // One shared department is enough: a doctor linked to 2 and 7 is ticked when only 7 was
    // chosen.
    for (const QString& p : FDoctPodr.values(VarToStr(cd->Value).trimmed()))
      if (chosen.contains(p)) {
        box->SetChecked(i, true);
        break;
      }
  }
}

void TfrmPrmDataCheck::btnOkClick() {
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  TCheckListBox* box = frameChLstBoxDoct->chLstBox;
  DoctIdLst.clear();
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i))
      if (const auto* cd = dynamic_cast<const TCdVar*>(box->ItemObject(i))) DoctIdLst << VarToStr(cd->Value);
  // Must come before the "all" test below: with an empty box, 0 selected equals 0 rows and would
  // turn into "-1".
  if (DoctIdLst.isEmpty()) throw Exception(QStringLiteral("Нет выбранных врачей"));
  // With three rows, all three ticked give "-1", while two give a list such as "5, 12".
  const QString idSet = DoctIdLst.size() == box->Count() ? QStringLiteral("-1") : DoctIdLst.join(QStringLiteral(", "));
  // The caller stores the list whole: one its field cannot hold is refused.
  CheckIdSetLen(idSet, decltype(TReportPrm::DoctIdSet)::Capacity, QStringLiteral("Список врачей"));
  // Reached only once both checks have passed, so a refused selection leaves the previous
  // DoctIdSet in place.
  DoctIdSet = idSet;
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}

// Accept and reject both end here, so the lists are emptied on either path. The results are
// already in the fields and do not depend on the widgets.
void TfrmPrmDataCheck::done(int result) {
  // The check and group lists let go of the catalogue's objects; the doctors' go.
  chLstBxErrLst->clear();
  // Clearing a list with a current row calls lstBxErrGrpClick with row -1, which leaves the check
  // list empty.
  lstBxErrGrp->clear();
  FreeDoctItems();
  TFormBase::done(result);
}
