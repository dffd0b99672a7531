/*
 * Builds the dialog that records a contract's services as carried out, and holds the two functions
 * that start such a record from a contract's items. ExecCntrctCr checks the service groups, opens
 * the dialog over a list of its own and hands the filled list to RunCntrctCr; ExecCntrctItmCr
 * takes the current item alone and opens a course or visit editor. In the dialog each tree row
 * carries an index into the entries behind it, so rows and entries are filled and cleared
 * together. A diagnosis is validated once and then spread over the rows, and Ok copies the checked
 * ones to the caller's list. The setters must be called before the dialog is shown, because
 * showing it reads the items.
 */
#include "PrmCntrctCr.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "CntrctItmCrEdt.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PersCursEdt.h"
#include "PersVisEdt.h"
#include "PrmVar.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The numbers follow the order of the header labels and of the texts given to a new row. The code
// column also holds the check mark and the entry index.
enum { cPrmCntrctCrColCd = 0, cPrmCntrctCrColName = 1, cPrmCntrctCrColDs = 2, cPrmCntrctCrColSet = 3 };

QPushButton* PrmCntrctCrButton(QWidget* owner, const char* name, const QString& text) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  return b;
}
}  // namespace

TfrmPrmCntrctCr::TfrmPrmCntrctCr(QWidget* owner) : TFormBase(owner), FDate(Today()) {
  setObjectName(QStringLiteral("frmPrmCntrctCr"));
  SetHelpContext(490);
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  dtPck = NewDateEdit(this, "dtPck");
  dtPck->setToolTip(QStringLiteral("Дата оказания услуг"));
  head->addWidget(dtPck);
  head->addWidget(new QLabel(QStringLiteral("Диагноз:"), this));
  edDsCd = new QLineEdit(this);
  edDsCd->setObjectName(QStringLiteral("edDsCd"));
  // Typed letters become capitals (the diagnosis codes are Latin capitals).
  edDsCd->setInputMask(QStringLiteral(">nnn.nnnn;_"));
  edDsCd->setMaximumWidth(90);
  head->addWidget(edDsCd);
  lblDsName = new QLabel(this);
  lblDsName->setObjectName(QStringLiteral("lblDsName"));
  head->addWidget(lblDsName, 1);
  lay->addLayout(head);
  auto* dsBar = new QHBoxLayout();
  btnDsVis = PrmCntrctCrButton(this, "btnDsVis", QStringLiteral("Выбрать из посещения"));
  btnDsRef = PrmCntrctCrButton(this, "btnDsRef", QStringLiteral("Выбрать из справочника"));
  btnDsUpdate = PrmCntrctCrButton(this, "btnDsUpdate", QStringLiteral("Подставить"));
  for (QPushButton* b : {btnDsVis, btnDsRef, btnDsUpdate}) dsBar->addWidget(b);
  dsBar->addStretch(1);
  lay->addLayout(dsBar);
  lvUsl = new QTreeWidget(this);
  lvUsl->setObjectName(QStringLiteral("lvUsl"));
  lvUsl->setRootIsDecorated(false);
  lvUsl->setHeaderLabels({QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("DS"),
                          QStringLiteral("Мед перс")});
  lvUsl->header()->setSectionResizeMode(cPrmCntrctCrColName, QHeaderView::Stretch);
  lay->addWidget(lvUsl, 1);
  auto* bar = new QHBoxLayout();
  btnCheckAll = PrmCntrctCrButton(this, "btnCheckAll", QStringLiteral("Выбрать все"));
  btnUnCheckAll = PrmCntrctCrButton(this, "btnUnCheckAll", QStringLiteral("Отменить все"));
  btnEdit = PrmCntrctCrButton(this, "btnEdit", QStringLiteral("Изменить"));
  for (QPushButton* b : {btnCheckAll, btnUnCheckAll, btnEdit}) bar->addWidget(b);
  bar->addStretch(1);
  btnOk = PrmCntrctCrButton(this, "btnOk", QStringLiteral("Ok"));
  btnCancel = PrmCntrctCrButton(this, "btnCancel", QStringLiteral("Отмена"));
  btnHelp = PrmCntrctCrButton(this, "btnHelp", QStringLiteral("Помощь"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bar->addWidget(b);
  lay->addLayout(bar);
  // The handlers refuse by throwing an exception, so clicks go through RunClick and not straight
  // from the signal to the handler.
  const auto run = [this](QPushButton* b, std::function<void()> h) {
    connect(b, &QPushButton::clicked, this, [this, h] { RunClick(h); });
  };
  // Fires on Enter and when the field loses focus, but not on setText. Code that fills the field
  // itself has to call DsCdExit afterwards.
  connect(edDsCd, &QLineEdit::editingFinished, this, [this] { RunClick([this] { DsCdExit(); }); });
  run(btnDsVis, [this] { SelectFromVis(); });
  run(btnDsRef, [this] { SelectFromRef(); });
  run(btnDsUpdate, [this] { DsCdExit(); });
  run(btnCheckAll, [this] { CheckAll(true); });
  run(btnUnCheckAll, [this] { CheckAll(false); });
  run(btnEdit, [this] { EditExecute(); });
  run(btnOk, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  // The widget context limits F9 to the moments when the tree has the focus. The key and the
  // double click both go through the button, so its enabled state governs all three ways in.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), lvUsl, nullptr, nullptr, Qt::WidgetShortcut);
  connect(f9, &QShortcut::activated, this, [this] {
    if (btnEdit->isEnabled()) btnEdit->click();
  });
  connect(lvUsl, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (btnEdit->isEnabled()) btnEdit->click();
  });
  connect(lvUsl, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  // A changed check mark arrives as itemChanged, and the Edit button depends on that mark.
  connect(lvUsl, &QTreeWidget::itemChanged, this, [this] { UpdateActions(); });
  connect(edDsCd, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  resize(720, 420);
}

// The child widgets still exist at this point, since the QWidget base destroys them later, so the
// tree can still be cleared.
TfrmPrmCntrctCr::~TfrmPrmCntrctCr() { ClearEntries(); }

// The rows go first, so no row is left with an index to an entry that has been freed.
void TfrmPrmCntrctCr::ClearEntries() {
  lvUsl->clear();
  FEntries.clear();
}

// Returns null for no row or for an index outside the entries. The pointer is only lent: FEntries
// owns the object, and it stays valid until ClearEntries.
TCntrctItmUsl* TfrmPrmCntrctCr::EntryUsl(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const int i = item->data(cPrmCntrctCrColCd, Qt::UserRole).toInt();
  return i >= 0 && i < int(FEntries.size()) ? FEntries[size_t(i)].get() : nullptr;
}

// Rebuilds the dialog at each showing, so marks and diagnoses of an earlier showing don't come
// back.
void TfrmPrmCntrctCr::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  dtPck->setDate(FDate);
  edDsCd->clear();
  lblDsName->clear();
  ClearEntries();
  if (FItm && FItm->Active()) {
    for (FItm->First(); !FItm->Eof(); FItm->Next()) {
      // Only services of group 3 are offered; a missing group reads as -1 and is skipped too.
      if (VarToIntDef(Val(FItm, "USLGRP_CD"), -1) != 3) continue;
      auto usl = std::make_unique<TCntrctItmUsl>();
      usl->CntrctAnnxId = int(VarToIntDef(Val(FItm, "CNTRCTANNX_ID"), -1));
      usl->UslId = int(VarToIntDef(Val(FItm, "USL_ID"), -1));
      // Without a performer id the description is dropped as well, so a row can't show a performer
      // that Ok would report as missing.
      usl->MdPrsSetId = Fld(FItm, "MDPRSSET_ID")->IsNull() ? VarNull() : Val(FItm, "MDPRSSET_ID");
      usl->MdPrsSetDescr = VarIsClear(usl->MdPrsSetId) ? QString() : Txt(FItm, "MDPRSSET_DESCR");
      auto* item = new QTreeWidgetItem(lvUsl, {Txt(FItm, "USL_CD_JOIN"), Txt(FItm, "USL_NAME_JOIN"), QString(),
                                               usl->MdPrsSetDescr});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Rows start checked, so pressing Ok straight away takes the whole list.
      item->setCheckState(cPrmCntrctCrColCd, Qt::Checked);
      // The size before push_back is the index the entry is about to get: 0 for the first row, 1
      // for the second. The two lines must keep this order.
      item->setData(cPrmCntrctCrColCd, Qt::UserRole, int(FEntries.size()));
      FEntries.push_back(std::move(usl));
    }
    // The dataset belongs to the caller and was read to its end, so it is put back on the first
    // row.
    FItm->First();
  }
  if (lvUsl->topLevelItemCount() > 0) lvUsl->setCurrentItem(lvUsl->topLevelItem(0));
  UpdateActions();
}

// The entries are freed as soon as the dialog is hidden, and accepting it hides it. What the
// caller needs must be copied out before that.
void TfrmPrmCntrctCr::hideEvent(QHideEvent* event) {
  ClearEntries();
  TFormBase::hideEvent(event);
}

void TfrmPrmCntrctCr::UpdateActions() {
  // The input mask keeps its dot in the text even when nothing is typed, so emptiness is judged by
  // the extracted code and not by the field's text.
  btnDsUpdate->setEnabled(!CntrctCrDsCd(edDsCd).isEmpty());
  QTreeWidgetItem* item = lvUsl->currentItem();
  btnEdit->setEnabled(item && item->checkState(cPrmCntrctCrColCd) == Qt::Checked);
}

// Validates the typed diagnosis and gives it to the rows. An empty code stops early and leaves the
// diagnoses already set in place.
void TfrmPrmCntrctCr::DsCdExit() {
  const QString cd = CntrctCrDsCd(edDsCd).toUpper();
  edDsCd->setText(cd);
  if (cd.isEmpty()) return;
  TPrmVar prm;
  QString err;
  if (!gDtMdValidate->ValidateDgnsCd(cd, false, prm, err)) {
    // The focus returns to the field before the exception leaves, so the user can correct the code
    // at once.
    edDsCd->setFocus();
    throw Exception(err);
  }
  if (VarIsClear(prm.DsId)) return;
  const QString name = VarToStr(prm.DsNameJoin);
  lblDsName->setText(name);
  // Reaches unchecked rows as well and replaces a diagnosis set for a single service through Edit.
  // The row shows the dotted form, while the entry keeps the code as validated.
  for (int i = 0; i < lvUsl->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvUsl->topLevelItem(i);
    item->setText(cPrmCntrctCrColDs, DgnsCdDotted(cd));
    if (TCntrctItmUsl* usl = EntryUsl(item)) {
      usl->DsCd = cd;
      usl->DsName = name;
    }
  }
}

void TfrmPrmCntrctCr::SelectFromRef() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* l = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!l) throw Exception(gDtMdLookup->LastErrMsg());
  const QString cd = CntrctCrDsCd(edDsCd);
  QVariant v = cd.isEmpty() ? VarNull() : QVariant(cd);
  // Closing the lookup without a choice leaves the field and the rows as they were.
  if (!ShowLookupEh(l, v, caption, false, keyIdx)) return;
  edDsCd->setText(VarToStr(v));
  DsCdExit();
}

void TfrmPrmCntrctCr::SelectFromVis() {
  QString cd = CntrctCrDsCd(edDsCd);
  // The current code goes in through cd, and whatever cd holds after the call is put into the
  // field and validated like a typed one.
  FDm->SelectLastVisDgns(FPrsId, cd, dtPck->date());
  edDsCd->setText(cd);
  DsCdExit();
}

void TfrmPrmCntrctCr::CheckAll(bool on) {
  for (int i = 0; i < lvUsl->topLevelItemCount(); ++i)
    lvUsl->topLevelItem(i)->setCheckState(cPrmCntrctCrColCd, on ? Qt::Checked : Qt::Unchecked);
  UpdateActions();
}

void TfrmPrmCntrctCr::EditExecute() {
  QTreeWidgetItem* item = lvUsl->currentItem();
  TCntrctItmUsl* usl = EntryUsl(item);
  // Repeats the condition of the Edit button, so an unchecked or missing row is turned away here
  // too.
  if (!usl || item->checkState(cPrmCntrctCrColCd) != Qt::Checked) return;
  TfrmCntrctItmCrEdt dlg(this);
  dlg.SetDtMdObj(DtMdObj);
  dlg.SetDtMdCntrct(FDm);
  // The dialog works on the entry itself through a lent pointer; the row's texts are refreshed
  // from that entry after it is accepted.
  dlg.SetCntrctItmUsl(usl);
  dlg.setWindowTitle(QStringLiteral("Услуга: %1, %2").arg(item->text(cPrmCntrctCrColCd), item->text(cPrmCntrctCrColName)));
  if (dlg.exec() != QDialog::Accepted) return;
  item->setText(cPrmCntrctCrColDs, usl->DsCd.isEmpty() ? QString() : DgnsCdDotted(usl->DsCd));
  item->setText(cPrmCntrctCrColSet, VarIsClear(usl->MdPrsSetId) ? QString() : usl->MdPrsSetDescr);
}

// Fills the caller's list from the checked rows. A refusal throws before accept, so the dialog
// stays open and the user can go on.
void TfrmPrmCntrctCr::btnOkClick() {
  FDate = dtPck->date();
  if (!FUslLst) return;
  // An earlier attempt that was refused may have left entries behind, so each attempt starts from
  // an empty list.
  FUslLst->Clear();
  QString noSet;
  for (int i = 0; i < lvUsl->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvUsl->topLevelItem(i);
    const TCntrctItmUsl* src = EntryUsl(item);
    if (!src || item->checkState(cPrmCntrctCrColCd) != Qt::Checked) continue;
    // A separate copy is made for the list, because the dialog's own entries are freed when accept
    // hides it.
    auto* usl = new TCntrctItmUsl();
    usl->CntrctAnnxId = src->CntrctAnnxId;
    usl->UslId = src->UslId;
    // The code is taken from the visible column without its dot: "J06.9" becomes "J069".
    usl->DsCd = item->text(cPrmCntrctCrColDs).remove(QLatin1Char('.'));
    usl->DsName = src->DsName;
    usl->MdPrsSetId = src->MdPrsSetId;
    usl->MdPrsSetDescr = src->MdPrsSetDescr;
    FUslLst->AddObject(item->text(cPrmCntrctCrColCd), usl);
    // Services without a performer are collected, so a single message names them all instead of
    // stopping at the first.
    if (VarIsClear(usl->MdPrsSetId))
      noSet += QStringLiteral("Для выбранной услуги: %1 не указан исполнитель! ").arg(item->text(cPrmCntrctCrColCd));
  }
  if (FUslLst->Count() == 0) throw Exception(QStringLiteral("Не выбраны услуги!"));
  if (!noSet.isEmpty()) throw Exception(noSet);
  accept();
}

// ---------------------------------------------------------------- the list window's actions

bool ExecCntrctCr(QWidget* owner, TDtMdCntrct* dm, int cntrctId, int prsId, TDataSet* itm) {
  TStringList groups;
  if (!dm->FillCntrctUslGrpLst(cntrctId, groups)) return false;
  if (groups.Count() == 0) {
    ShowInfoMsg(QStringLiteral("В составе договора нет услуг!"));
    return false;
  }
  if (groups.Count() > 1) {
    ShowInfoMsg(QStringLiteral(
        "В составе договора обнаружены услуги разных групп. Выполните реализацию для каждой услуги отдельно!"));
    return false;
  }
  // The dialog lists only services of group 3, so a contract of another single group ends here
  // without a message.
  if (groups.Strings(0).trimmed() != QLatin1String("3")) return false;
  // Declared before the dialog, which holds a pointer to it, so it is destroyed after the dialog.
  TStringList entries(true);
  TfrmPrmCntrctCr dlg(owner);
  dlg.SetDtMdObj(dm->DtMdObj());
  dlg.SetDtMdCntrct(dm);
  dlg.SetCntrctItm(itm);
  dlg.SetPrsId(prsId);
  dlg.SetUslLst(&entries);
  dlg.SetDate(gPrivVar ? gPrivVar->DtWork : Today());
  dlg.setWindowTitle(QStringLiteral("Добавление реализации по договору"));
  if (dlg.exec() != QDialog::Accepted) return false;
  return dm->RunCntrctCr(cntrctId, prsId, dlg.Date(), entries);
}

// Opens the editor that fits the group of the current item and returns that group, or 0 when none
// was opened. The number tells which editor was started, not whether anything was saved in it.
int ExecCntrctItmCr(QWidget* owner, TDtMdCntrct* dm, const TCntrctCrCntrct& cntrct, TDataSet* itm,
                    TCntrctCrEditors& editors) {
  if (!itm || !itm->Active() || itm->IsEmpty()) return 0;
  const int annxId = int(VarToIntDef(Val(itm, "CNTRCTANNX_ID"), -1));
  const int uslId = int(VarToIntDef(Val(itm, "USL_ID"), -1));
  // A missing payment is a question and not a refusal: the user may go on.
  if (!dm->IsCntrctAnnxPaid(annxId) &&
      !AskYesNo(QStringLiteral("Для текущего приложения оплата еще не проведена! Добавить реализацию услуги?")))
    return 0;
  if (!dm->IBqryCntrctCr->Active()) dm->OpenCntrctCrLst(int(VarToIntDef(Val(itm, "CNTRCT_ID"), -1)));
  // One record per annex and service: a second one is refused, whatever the quantity of the item.
  if (dm->ExistsCntrctItmCr(annxId, uslId)) {
    ShowInfoMsg(QStringLiteral("Для текущей услуги запись о выполнении уже создана!"));
    return 0;
  }
  const int grp = int(VarToIntDef(Val(itm, "USLGRP_CD"), -1));
  if (grp == 1 || grp == 2) {
    TPrmPrsCsEdt& p = editors.CsPrm;
    // The parameters live in the caller's editors object and keep the values of the former call.
    // They are cleared because some, such as MdPrsSetId, are set below only when the item has a
    // value.
    p.Clear();
    p.PrsId = cntrct.PrsId;
    p.PrsCsId = -1;
    p.Mode = 0;  // a new course
    p.UslGrpId = std::int16_t(grp);
    p.PodrId = cntrct.PodrId;
    p.CntrctAnnxId = annxId;
    p.DtBeg = cntrct.DtBeg;
    p.OperDtBeg = Fld(itm, "CNTRCTANNX_DT")->AsDate();
    p.UslCdJoin = Txt(itm, "USL_CD_JOIN");
    if (!Fld(itm, "MDPRSSET_ID")->IsNull()) p.MdPrsSetId = Fld(itm, "MDPRSSET_ID")->AsInteger();
    if (!Fld(itm, "MDPRSSET_ID_DIR")->IsNull()) p.MdPrsSetIdDir = Fld(itm, "MDPRSSET_ID_DIR")->AsInteger();
    // The quantity may be fractional but the course takes a whole number, rounded to the nearest:
    // 2.4 gives 2 and 2.6 gives 3.
    p.OperCnt = std::int16_t(qRound(Fld(itm, "CNTRCTITM_QTTY")->AsFloat()));
    ShowPersCursEdt(owner, dm->DtMdObj(), p, editors.CsDm, editors.CsForm, editors.WindowList, editors.WindowBar,
                    p.Mode);
    return grp;
  }
  if (grp == 3) {
    // The flag is global, so it is reset before the visit editor opens and not after.
    if (gPrivVar) gPrivVar->IsUslPolicy = false;
    TPrmPrsVisEdt& p = editors.VisPrm;
    p.Clear();
    p.PrsId = cntrct.PrsId;
    // A visit is dated by the work date, unlike the course above, which starts from the contract's
    // begin date.
    p.OnDate = gPrivVar ? gPrivVar->DtWork : Today();
    p.CntrctAnnxId = annxId;
    p.MdPrsSetId = Fld(itm, "MDPRSSET_ID")->IsNull() ? VarNull() : Val(itm, "MDPRSSET_ID");
    p.VisMdId = -1;
    p.UslId = uslId;
    p.SrcKind = 1;
    p.FocusKind = p.VisMode = p.UslMode = p.DSMode = 0;
    p.UslInsEnabled = p.TppEnabled = false;
    editors.VisForm = ShowPersVisEdt(owner, p);
    return grp;
  }
  return 0;
}
