/*
 * Runs the dialog that creates or edits one account: it shows the fields of FAcc, refills
 * dependent lists as the user chooses, and writes everything back on OK. FMode 0 means a new
 * account, where the service types narrow the insurer or region tab, and the choice there narrows
 * the registry kinds and sets or clears the customer. Handlers change FAcc at once; OkClick
 * gathers the remaining controls and calls Insert or Update. The list queries take turns on one
 * scratch query, FDm->IBqryTmp. FDm and FAcc must be set before the form can load.
 */
#include "OssidAccEdt.h"
#include "ConvText.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMLookup.h"
#include "DMReestr.h"
#include "DMValidate.h"
#include "DMXML.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "OssidAcc.h"
#include "OssidConst.h"
#include "OssidType.h"
#include "PrmVar.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using TParams = std::vector<std::pair<QString, QVariant>>;

// The rows of the item and account kind still without an account.
const char* const cFreeRows =
    "FROM REESTR Ossid LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) "
    "WHERE (Ossid.OSSIDHDITM_ID = :ITEM) AND (Ossid.OSSIDACCTP_ID = :ACCTP) AND (Ossid.OSSIDACC_ID IS NULL)";


// Closes the query first because callers share one scratch query that may still be open with
// another statement. The names in params must match the parameters in sql.
void OpenQuery(TIBQuery* q, const QString& sql, const TParams& params) {
  q->Close();
  q->SetSQL(sql);
  for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
  q->Open();
}

// The rows hold plain pointers owned by this dialog, so the objects are deleted before clear()
// removes the rows through which they are reached.
void FreeCheckList(TCheckListBox* box) {
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

// Items carry a TCdVar or a TObjVar, depending on the list that filled the combo. No selection, or
// an item with neither object, gives Null.
QVariant CmbBxValue(const QComboBox* box) {
  const TObject* o = box->currentIndex() < 0 ? nullptr : CmbBxItemObject(box, box->currentIndex());
  if (const auto* cd = dynamic_cast<const TCdVar*>(o)) return cd->Value;
  if (const auto* ov = dynamic_cast<const TObjVar*>(o)) return ov->Value;
  return VarNull();
}

// Releases the old item objects, then hands over the new ones, which stay with the combo until the
// next fill or FreeLists.
void FillCmbBx(QComboBox* box, TStringList& items) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}

}  // namespace

TfrmOssidAccEdt::TfrmOssidAccEdt(QWidget* owner) : TFormBase(owner) {
  setWindowTitle(QStringLiteral("Счет"));
  BuildControls();
  resize(654, 579);
}

// Runs while the child widgets still exist: Qt deletes them later, in the base class destructor,
// and the item objects are reached through them.
TfrmOssidAccEdt::~TfrmOssidAccEdt() { FreeLists(); }

void TfrmOssidAccEdt::FreeLists() {
  for (QComboBox* box : {cmbBxOssidType, cmbBxOssidFmtOut, cmbBxAddrFmt, cmbBxAddrTp, cmbBxInsCmp, cmbBxRgn})
    CmbBxFreeObjects(box);
  FreeCheckList(chLstBxOssidTp);
  FreeCheckList(frameChLstBoxUslTp->chLstBox);
}

// Creates the widgets, lays them out and connects the signals last, so tab changes made during
// construction reach no handler before FDm and FAcc are set.
void TfrmOssidAccEdt::BuildControls() {
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  const auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  edOssidAccNmb = edit("edOssidAccNmb");
  dtTmPckOssidAccDt = NewDateEdit(this, "dtTmPckOssidAccDt");
  edOssidAccFileName = edit("edOssidAccFileName");
  edOssidAccName = edit("edOssidAccName");
  cmbBxOssidType = combo("cmbBxOssidType");
  cmbBxOssidFmtOut = combo("cmbBxOssidFmtOut");
  lblOssidFmtOut = new QLabel(QStringLiteral("Формат файла:"), this);
  cmbBxAddrFmt = combo("cmbBxAddrFmt");
  cmbBxAddrTp = combo("cmbBxAddrTp");
  frameChLstBoxUslTp = new TframeChLstBox(this);
  frameChLstBoxUslTp->setObjectName(QStringLiteral("frameChLstBoxUslTp"));
  frameChLstBoxUslTp->lblHead->setText(QStringLiteral("Вид услуги:"));
  frameChLstBoxUslTp->setFocusPolicy(Qt::NoFocus);
  chBxOssidAccCorrUslSmReq = new QCheckBox(QStringLiteral("Корректировать сумму услуг"), this);
  chBxOssidAccPlatReq = new QCheckBox(QStringLiteral("Указать код плательщика"), this);
  lblRule = new QLabel(QStringLiteral("Правило формирования счета:"), this);
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  cmbBxInsCmp = combo("cmbBxInsCmp");
  cmbBxRgn = combo("cmbBxRgn");
  // Tab order carries meaning: index 0 is the insurer and 1 the region, and OkClick stores the
  // index as FmtInpId. Swapping or inserting tabs would change what is written.
  pgCtrl->addTab(cmbBxInsCmp, QStringLiteral("МСК"));
  pgCtrl->addTab(cmbBxRgn, QStringLiteral("Регион"));
  pgCtrl->setCurrentIndex(0);
  pgCtrl->setMaximumHeight(70);
  lblOssidTp = new QLabel(QStringLiteral("Вид реестра:"), this);
  chLstBxOssidTp = new TCheckListBox(this);
  chLstBxOssidTp->setObjectName(QStringLiteral("chLstBxOssidTp"));
  lblOssidTpDescr = new QLabel(this);
  lblOssidTpDescr->setWordWrap(true);
  edOssidAccCustName = edit("edOssidAccCustName");
  // Read-only because the name belongs to CustId. It changes with a pick, the clear button or a
  // new insurer or region, while address and bank stay free to edit.
  edOssidAccCustName->setReadOnly(true);
  btnCust = new QToolButton(this);
  btnCust->setText(QStringLiteral("..."));
  btnCust->setToolTip(QStringLiteral("Выбрать покупателя"));
  spBtnClearCustId = NewClearButton(this, "spBtnClearCustId");
  spBtnClearCustId->setToolTip(QStringLiteral("Очистить данные о покупателе"));
  edOssidAccCustAddr = edit("edOssidAccCustAddr");
  memOssidAccCustBank = new QPlainTextEdit(this);
  memOssidAccCustBank->setObjectName(QStringLiteral("memOssidAccCustBank"));
  memOssidAccCustBank->setMaximumHeight(44);
  rdOssidAccFTp0 = new QRadioButton(QStringLiteral("Обычный"), this);
  rdOssidAccFTp1 = new QRadioButton(QStringLiteral("Сводный"), this);
  auto* ftp = new QButtonGroup(this);
  ftp->addButton(rdOssidAccFTp0, 0);
  ftp->addButton(rdOssidAccFTp1, 1);
  edOssidAccNotes = edit("edOssidAccNotes");
  edCntrctId = edit("edCntrctId");
  btnLookupContract = new QToolButton(this);
  btnLookupContract->setText(QStringLiteral("..."));
  btnLookupContract->setToolTip(QStringLiteral("Выбор договора"));
  lblCntrctDescr = new QLabel(this);
  lblCntrctDescr->setObjectName(QStringLiteral("lblCntrctDescr"));
  edOssidAccPrice = edit("edOssidAccPrice");
  edOssidAccPrice->setToolTip(QStringLiteral("Тариф услуги для пациента без полиса ОМС"));
  lblOssidHd = new QLabel(this);
  lblCalcTp = new QLabel(this);
  lblAccTp = new QLabel(this);

  auto* head = new QHBoxLayout;
  for (auto [caption, label] : {std::pair{"Год мес:", lblOssidHd}, {"Вид расчета:", lblCalcTp}, {"Вид счета:", lblAccTp}}) {
    head->addWidget(new QLabel(QString::fromUtf8(caption), this));
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    label->setMinimumWidth(110);
    head->addWidget(label);
  }
  head->addStretch();
  auto* left = new QFormLayout;
  left->addRow(QStringLiteral("№ счета:"), edOssidAccNmb);
  left->addRow(QStringLiteral("Дата счета:"), dtTmPckOssidAccDt);
  left->addRow(QStringLiteral("Имя файла:"), edOssidAccFileName);
  left->addRow(QStringLiteral("Наименование:"), edOssidAccName);
  left->addRow(QStringLiteral("Тип реестра:"), cmbBxOssidType);
  left->addRow(lblOssidFmtOut, cmbBxOssidFmtOut);
  left->addRow(QStringLiteral("Формат адреса:"), cmbBxAddrFmt);
  left->addRow(QStringLiteral("Тип адреса:"), cmbBxAddrTp);
  auto* right = new QVBoxLayout;
  right->addWidget(frameChLstBoxUslTp, 1);
  right->addWidget(chBxOssidAccCorrUslSmReq);
  right->addWidget(chBxOssidAccPlatReq);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 3);
  top->addLayout(right, 2);
  auto* cust = new QHBoxLayout;
  cust->addWidget(edOssidAccCustName, 1);
  cust->addWidget(btnCust);
  cust->addWidget(spBtnClearCustId);
  auto* cntrct = new QHBoxLayout;
  cntrct->addWidget(edCntrctId);
  cntrct->addWidget(btnLookupContract);
  cntrct->addWidget(lblCntrctDescr, 1);
  auto* ftpRow = new QHBoxLayout;
  ftpRow->addWidget(rdOssidAccFTp0);
  ftpRow->addWidget(rdOssidAccFTp1);
  ftpRow->addStretch();
  auto* price = new QHBoxLayout;
  price->addWidget(edOssidAccPrice);
  price->addWidget(new QLabel(QStringLiteral("руб.коп"), this));
  price->addStretch();
  auto* bottom = new QFormLayout;
  bottom->addRow(QStringLiteral("Наименование покупателя:"), cust);
  bottom->addRow(QStringLiteral("Адрес покупателя:"), edOssidAccCustAddr);
  bottom->addRow(QStringLiteral("Банк покупателя:"), memOssidAccCustBank);
  bottom->addRow(QStringLiteral("Вид счета-фактуры"), ftpRow);
  bottom->addRow(QStringLiteral("Примечание:"), edOssidAccNotes);
  bottom->addRow(QStringLiteral("Договор:"), cntrct);
  bottom->addRow(QStringLiteral("Тариф:"), price);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(head);
  lay->addLayout(top);
  lay->addWidget(lblRule);
  lay->addWidget(pgCtrl);
  lay->addWidget(lblOssidTp);
  lay->addWidget(chLstBxOssidTp, 1);
  lay->addWidget(lblOssidTpDescr);
  lay->addLayout(bottom);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));

  // Makes a slot that runs f through RunClick. f is captured by value because the connection
  // outlives this function.
  const auto run = [this](std::function<void()> f) { return [this, f] { RunClick(f); }; };
  // A tick only records the ID set. The lists that depend on it are queried again when the box
  // loses focus, so five ticks in a row cost one refill.
  connect(frameChLstBoxUslTp->chLstBox, &QListWidget::itemChanged, this, run([this] { UslTpChanged(); }));
  frameChLstBoxUslTp->chLstBox->installEventFilter(this);
  edCntrctId->installEventFilter(this);
  edOssidAccPrice->installEventFilter(this);
  connect(pgCtrl, &QTabWidget::currentChanged, this, run([this] { RefreshActiveTab(); }));
  // Qt raises activated on a user's pick but not on setCurrentIndex, so filling and selecting from
  // code does not start these handlers.
  connect(cmbBxInsCmp, &QComboBox::activated, this, run([this] { InsCmpChanged(); }));
  connect(cmbBxRgn, &QComboBox::activated, this, run([this] { RgnChanged(); }));
  connect(cmbBxOssidType, &QComboBox::activated, this, run([this] { OssidTypeChanged(); }));
  // Unlike textChanged, textEdited ignores setText, so loading an existing account keeps its
  // stored file name until the user types a number.
  connect(edOssidAccNmb, &QLineEdit::textEdited, this, run([this] {
            FAcc->Nmb = edOssidAccNmb->text();
            BuildFileName();
          }));
  // Repeats the current entry in a word-wrapped label, where a long caption can be read in full.
  connect(chLstBxOssidTp, &QListWidget::currentRowChanged, this, [this](int row) {
    lblOssidTpDescr->setText(row < 0 ? QString() : chLstBxOssidTp->ItemText(row));
  });
  // On the region tab, ticking a kind proposes the region's text as the account name. A name
  // already entered is kept, and unticking changes nothing.
  connect(chLstBxOssidTp, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (pgCtrl->currentIndex() == 1 && item->checkState() == Qt::Checked && edOssidAccName->text().isEmpty())
      edOssidAccName->setText(cmbBxRgn->currentText());
  });
  connect(btnCust, &QToolButton::clicked, this, run([this] { LookupCustomer(); }));
  // The customer code is part of the file name, hence the rebuild after clearing.
  connect(spBtnClearCustId, &QToolButton::clicked, this, run([this] {
            ClearCustomer();
            BuildFileName();
          }));
  connect(btnLookupContract, &QToolButton::clicked, this, run([this] { LookupContract(); }));
}

// Acts on focus leaving the service types or the contract number, then passes the event to the
// base class so that normal handling goes on.
bool TfrmOssidAccEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == frameChLstBoxUslTp->chLstBox) RunClick([this] { RefreshActiveTab(); });
    else if (watched == edCntrctId) RunClick([this] { ShowCntrctDescr(); });
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmOssidAccEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Loads the form once, since a repeated show would overwrite what the user has entered. While
  // FDm or FAcc is missing, FShown stays false and the next show tries again.
  if (FShown || !FDm || !FAcc) return;
  FShown = true;
  RunClick([this] { FormShow(); });
}

// Order matters: each combo is filled before a value is selected in it, and the registry type is
// found before the tab refresh rebuilds the file name.
void TfrmOssidAccEdt::FormShow() {
  TStringList fmts;
  // Each entry gets its own TObjVar, since the combo frees its objects while OssidFmt() keeps
  // using its list. The same order lets GetIndex serve as the combo index further down.
  for (int i = 0; i < OssidFmt().Lst.Count(); ++i)
    fmts.AddObject(OssidFmt().Lst.Strings(i),
                   new TObjVar(dynamic_cast<TObjVar*>(OssidFmt().Lst.Objects(i))->Value));
  FillCmbBx(cmbBxOssidFmtOut, fmts);
  TDataSet* item = FDm->IBqryOssidHdItm();
  // An OSSIDHD_ID of 202403 becomes 2024.03. Two characters from position 2 give year 24 and two
  // from position 5 give month 03, both for the file name.
  const QString hd = QString::number(Fld(item, "OSSIDHD_ID")->AsInteger() * 0.01, 'f', 2);
  lblOssidHd->setText(hd);
  FYearTx = hd.mid(2, 2);
  FMonthTx = hd.mid(5, 2);
  lblCalcTp->setText(Txt(item, "C_CALCTP_DESCR"));
  lblAccTp->setText(FDm->IBqryTpPaySm()->Active() ? Txt(FDm->IBqryTpPaySm(), "C_OSSIDACCTP_NAME") : QString());
  const bool isNew = FMode == 0;
  // These controls decide insurer, region and attached rows, which are settled by Insert and not
  // written by Update, so they are locked for an existing account.
  for (QWidget* w : std::initializer_list<QWidget*>{lblRule, lblOssidTp, chLstBxOssidTp, frameChLstBoxUslTp, pgCtrl})
    w->setEnabled(isNew);
  if (isNew) {
    FillUslTpLst();
    // Read back from the list because a preset set may name service types that this item does not
    // contain.
    FAcc->UslTpIdSet = GetChLstBxCheckedIds(frameChLstBoxUslTp->chLstBox, true);
    BuildFileName();
  }
  TStringList addrFmts;
  if (gDtMdLookup) FillAddrFmtLst(addrFmts, gDtMdLookup->Table(QStringLiteral("clDSAddrFmt")), false);
  FillCmbBx(cmbBxAddrFmt, addrFmts);
  SelectCmbBxItem(cmbBxAddrFmt, FAcc->AddrFmtId);
  TStringList addrTps;
  FillAddrKindLst(addrTps);
  FillCmbBx(cmbBxAddrTp, addrTps);
  SelectCmbBxItem(cmbBxAddrTp, FAcc->AddrTpId);
  edOssidAccNmb->setText(FAcc->Nmb);
  edOssidAccName->setText(FAcc->Name);
  edOssidAccFileName->setText(FAcc->FileName);
  chBxOssidAccCorrUslSmReq->setChecked(FAcc->CorrUslSmReq);
  chBxOssidAccPlatReq->setChecked(FAcc->PlatReq);
  cmbBxOssidFmtOut->setCurrentIndex(OssidFmt().GetIndex(FAcc->FmtOutId));
  dtTmPckOssidAccDt->setDate(FAcc->OssidAccDt);
  edOssidAccNotes->setText(FAcc->Notes);
  edOssidAccCustName->setText(FAcc->CustName);
  edOssidAccCustAddr->setText(FAcc->CustAddr);
  memOssidAccCustBank->setPlainText(FAcc->CustBank);
  (FAcc->OssidAccFTpId == 1 ? rdOssidAccFTp1 : rdOssidAccFTp0)->setChecked(true);
  // An unset contract shows as an empty edit, which OkClick turns back into Null; the price works
  // the same way.
  edCntrctId->setText(VarIsClear(FAcc->CntrctId) ? QString() : VarToStr(FAcc->CntrctId));
  ShowCntrctDescr();
  edOssidAccPrice->setText(VarIsClear(FAcc->Price) ? QString() : QString::number(FAcc->Price.toDouble(), 'f', 2));
  lblOssidTpDescr->clear();
  TStringList types;
  TDtMdXML::FillRegistryTypes(types);
  FillCmbBx(cmbBxOssidType, types);
  types.Clear();  // the combo owns the entries now
  SelectOssidTypeFromFileName();
  // Comes after the type selection because it ends in BuildFileName, which uses FTpCode. For an
  // existing account it would replace the stored customer and file name, so it is skipped.
  if (isNew) RefreshActiveTab();
  layout()->activate();
}

// Recovers the type from a name laid out as in BuildFileName: after the underscore come four
// characters of year and month, then a two-character code. In M1S2_2403AB7 the underscore is at
// position 4, so the code is taken from position 9 and is AB.
void TfrmOssidAccEdt::SelectOssidTypeFromFileName() {
  const int bar = FAcc->FileName.indexOf(QLatin1Char('_'));
  const QString code = bar < 0 ? QString() : FAcc->FileName.mid(bar + 5, 2);
  int index = 0;
  // Starts at 1, leaving entry 0 as the fallback for a name without an underscore or with an
  // unknown code.
  for (int i = 1; !code.isEmpty() && i < cmbBxOssidType->count(); ++i)
    if (const auto* t = dynamic_cast<const TOssidType*>(CmbBxItemObject(cmbBxOssidType, i)); t && t->Code == code)
      index = i;
  // An empty combo takes -1. The type is then taken by a direct call, as this selection raises no
  // activated signal.
  cmbBxOssidType->setCurrentIndex(cmbBxOssidType->count() ? index : -1);
  TakeOssidType();
}

void TfrmOssidAccEdt::OssidTypeChanged() {
  TakeOssidType();
  BuildFileName();
}

// The chosen registry type's code, kind and letter; the output format is offered only without one.
void TfrmOssidAccEdt::TakeOssidType() {
  // An entry without a TOssidType empties code and letter and sets the kind to -1, which tells
  // OkClick to read the output format from the combo.
  const auto* t = dynamic_cast<const TOssidType*>(CmbBxItemObject(cmbBxOssidType, cmbBxOssidType->currentIndex()));
  FTpCode = t ? t->Code : QString();
  FTpKind = t ? t->Kind : -1;
  FTpLetter = t ? t->Prefix : QString();
  lblOssidFmtOut->setVisible(FTpKind == -1);
  cmbBxOssidFmtOut->setVisible(FTpKind == -1);
}

// A two-character customer code gives T, another length S. With LpuCd 1, customer 25, March 2024,
// type AB and number 7 the name is M1T25_2403AB7; without a customer it is M1S_2403AB7. The result
// replaces a name typed by hand.
void TfrmOssidAccEdt::BuildFileName() {
  const QString custCd = VarIsClear(FAcc->CustCd) ? QString() : VarToStr(FAcc->CustCd);
  FAcc->FileName = QStringLiteral("M%1%2%3_%4%5%6%7")
                       .arg(gGlbVar ? gGlbVar->LpuCd : QString(), custCd.size() == 2 ? QStringLiteral("T") : QStringLiteral("S"),
                            custCd, FYearTx, FMonthTx, FTpCode, FAcc->Nmb);
  edOssidAccFileName->setText(FAcc->FileName);
}

// ---- service types, insurers, regions, registry kinds -------------------------------------------

void TfrmOssidAccEdt::FillUslTpLst() {
  TCheckListBox* box = frameChLstBoxUslTp->chLstBox;
  // Changes to the items would call UslTpChanged, which would overwrite UslTpIdSet from a
  // half-filled list. Blocked, the preset survives until it is applied at the end.
  const QSignalBlocker block(box);
  FreeCheckList(box);
  TIBQuery* q = FDm->IBqryTmp();
  // Unlike cFreeRows, this does not ask whether a row already has an account, so a ticked type can
  // still leave the other lists empty.
  OpenQuery(q,
            QStringLiteral("SELECT DISTINCT U.USLTP_ID FROM REESTR Ossid INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) "
                           "WHERE (Ossid.OSSIDHDITM_ID = :ITEM) AND (Ossid.OSSIDACCTP_ID = :ACCTP) ORDER BY U.USLTP_ID"),
            {{QStringLiteral("ITEM"), FAcc->OssidHdItmId}, {QStringLiteral("ACCTP"), FAcc->OssidAccTpId}});
  for (; !q->Eof(); q->Next()) {
    const QVariant id = q->Field(0)->Value();
    QString name;
    if (gDtMdLookup) gDtMdLookup->GetUslTpName(id, name);
    // The TCdVar stays with the list row until FreeCheckList deletes it.
    box->AddItem(QStringLiteral("%1, %2").arg(VarToStr(id), name), new TCdVar(id));
  }
  q->Close();
  if (!FAcc->UslTpIdSet.trimmed().isEmpty()) CheckChLstBxItemsByCsv(box, FAcc->UslTpIdSet);
}

void TfrmOssidAccEdt::UslTpChanged() {
  FAcc->UslTpIdSet = GetChLstBxCheckedIds(frameChLstBoxUslTp->chLstBox, true);
}

// The service-type condition of the lists: the parsed id list, none for "-1",
// rows without a service type for an empty choice.
QString TfrmOssidAccEdt::UslTpCond() const {
  // A set of 1,3 limits the lists to those two types. The IDs enter the SQL as text, hence
  // CsvToIdList. The + 0 turns the column into an expression, which keeps the database from using
  // a plain index on USLTP_ID.
  const QString ids = FAcc->UslTpIdSet.trimmed();
  if (ids == QLatin1String("-1")) return QString();
  if (ids.isEmpty()) return QStringLiteral(" AND (U.USLTP_ID IS NULL)");
  return QStringLiteral(" AND (U.USLTP_ID + 0 IN (%1))").arg(CsvToIdList(ids));
}

// Refills the visible tab only, then calls its change handler directly, which carries the
// selection on to FAcc, the customer, the registry kinds and the file name. Without a TppCd
// nothing is loaded.
void TfrmOssidAccEdt::RefreshActiveTab() {
  if (!FDm || !FAcc || VarIsClear(FAcc->TppCd)) return;
  // Takes the ticks again, so the conditions below match the box even where signals were blocked.
  UslTpChanged();
  TIBQuery* q = FDm->IBqryTmp();
  const TParams params{{QStringLiteral("ITEM"), FAcc->OssidHdItmId}, {QStringLiteral("ACCTP"), FAcc->OssidAccTpId}};
  TStringList items;
  if (pgCtrl->currentIndex() == 0) {
    // cFreeRows contains WHERE once, so replacing the word puts the join in front of it; a second
    // WHERE there would receive the join too. The inner join leaves out rows whose insurer is not
    // in INSCOMP.
    OpenQuery(q,
              QStringLiteral("SELECT DISTINCT Ossid.INSC_CD, I.INSC_CDE, I.INSC_NAME %1 AND (Ossid.PRSSL_CLOSED = 1)%2")
                      .arg(QString::fromLatin1(cFreeRows)
                               .replace(QStringLiteral("WHERE"),
                                        QStringLiteral("INNER JOIN INSCOMP I ON (I.INSC_CD = Ossid.INSC_CD) WHERE")),
                           UslTpCond()) +
                  QStringLiteral(" ORDER BY I.INSC_CDE"),
              params);
    for (; !q->Eof(); q->Next())
      items.AddObject(QStringLiteral("%1, %2").arg(Txt(q, "INSC_CDE"), 8).arg(Txt(q, "INSC_NAME")),
                      new TCdVar(Fld(q, "INSC_CD")->Value()));
    // Closed before InsCmpChanged, whose SetCustomer and FillOssidTpLst reuse this query. The
    // values are already held in items.
    q->Close();
    FillCmbBx(cmbBxInsCmp, items);
    SelectCmbBxItem(cmbBxInsCmp, FAcc->InscCd);
    InsCmpChanged();
  } else {
    // The left join keeps a region code that REGION does not contain, shown without a name, while
    // rows with no region code are filtered out.
    OpenQuery(q,
              QStringLiteral("SELECT DISTINCT Ossid.RGN_CD, R.RGN_NAME, R.RGN_SOCR %1 AND (Ossid.PRSSL_CLOSED = 1) AND "
                             "(Ossid.RGN_CD IS NOT NULL)%2 ORDER BY Ossid.RGN_CD")
                  .arg(QString::fromLatin1(cFreeRows)
                           .replace(QStringLiteral("WHERE"),
                                    QStringLiteral("LEFT OUTER JOIN REGION R ON (R.RGN_CD = Ossid.RGN_CD) WHERE")),
                       UslTpCond()),
              params);
    for (; !q->Eof(); q->Next())
      items.AddObject(QStringLiteral("%1, %2 %3").arg(Txt(q, "RGN_CD"), Txt(q, "RGN_NAME"), Txt(q, "RGN_SOCR")),
                      new TCdVar(Fld(q, "RGN_CD")->Value()));
    q->Close();
    FillCmbBx(cmbBxRgn, items);
    SelectCmbBxItem(cmbBxRgn, FAcc->RgnCd);
    RgnChanged();
  }
}

void TfrmOssidAccEdt::InsCmpChanged() {
  // An account is formed by insurer or by region, so choosing one sets the other to its "no
  // condition" value; RgnChanged does the reverse.
  FAcc->RgnCd = QStringLiteral("-1");
  FAcc->InscCd = CmbBxValue(cmbBxInsCmp);
  TParams params{{QStringLiteral("ITEM"), FAcc->OssidHdItmId}, {QStringLiteral("ACCTP"), FAcc->OssidAccTpId}};
  QString cond;
  // Without an insurer both the condition and its parameter are left out. They have to be added
  // together, because the parameter is bound by name.
  if (VarIsClear(FAcc->InscCd)) {
    ClearCustomer();
  } else {
    SetCustomer(FAcc->InscCd);
    cond = QStringLiteral(" AND (Ossid.INSC_CD = :INSC)");
    params.push_back({QStringLiteral("INSC"), FAcc->InscCd});
  }
  // Closed rows only: the rows of open cases never go into an account.
  FillOssidTpLst(QStringLiteral(" AND (Ossid.PRSSL_CLOSED = 1)") + cond, params);
  BuildFileName();
}

void TfrmOssidAccEdt::RgnChanged() {
  FAcc->InscCd = -1;
  // A region brings no customer with it, so the one from an earlier insurer is dropped. Until the
  // user picks another, the file name has S and no customer code.
  ClearCustomer();
  FAcc->RgnCd = VarToStr(CmbBxValue(cmbBxRgn));
  FillOssidTpLst(QStringLiteral(" AND (Ossid.PRSSL_CLOSED = 1) AND (Ossid.RGN_CD = :RGN)"),
                 {{QStringLiteral("ITEM"), FAcc->OssidHdItmId},
                  {QStringLiteral("ACCTP"), FAcc->OssidAccTpId},
                  {QStringLiteral("RGN"), FAcc->RgnCd}});
  BuildFileName();
}

// cond is appended to the shared selection, so it must begin with AND. Its parameters have to be
// in params, along with ITEM and ACCTP.
void TfrmOssidAccEdt::FillOssidTpLst(const QString& cond, const TParams& params) {
  // Keeps the refill from starting the handlers that set the description label and propose an
  // account name.
  const QSignalBlocker block(chLstBxOssidTp);
  FreeCheckList(chLstBxOssidTp);
  TIBQuery* q = FDm->IBqryTmp();
  OpenQuery(q,
            QStringLiteral("SELECT DISTINCT U.USLTP_ID, Ossid.OSSIDTP_CD, U.PRGTP_ID, T.OSSIDTP_NAME, U.USLGRP_CD, "
                           "G.USLGRP_NAME %1%2%3 ORDER BY Ossid.OSSIDTP_CD")
                .arg(QString::fromLatin1(cFreeRows)
                         .replace(QStringLiteral("WHERE"),
                                  QStringLiteral("LEFT OUTER JOIN OSSIDTYPE T ON (T.OSSIDTP_CD = Ossid.OSSIDTP_CD) "
                                                 "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = U.USLGRP_CD) WHERE")),
                     UslTpCond(), cond),
            params);
  for (; !q->Eof(); q->Next()) {
    // The left join lets rows without a registry kind through, and their caption then omits that
    // part.
    const QString tp = Fld(q, "OSSIDTP_CD")->IsNull()
                           ? QString()
                           : QStringLiteral("ВидРее: %1 %2, ").arg(Txt(q, "OSSIDTP_CD"), Txt(q, "OSSIDTP_NAME"));
    // The attached object carries the three values that Insert uses to pick the rows for the
    // account; the service type appears in the caption only.
    chLstBxOssidTp->AddItem(QStringLiteral("ВидУсл: %1, %2 УслГрп: %3 %4, ВидПрогр: %5")
                                .arg(Txt(q, "USLTP_ID"), tp, Txt(q, "USLGRP_CD"), Txt(q, "USLGRP_NAME"), Txt(q, "PRGTP_ID")),
                            new TOssidTpSelPrm(Fld(q, "OSSIDTP_CD")->Value(), Fld(q, "USLGRP_CD")->Value(),
                                               Fld(q, "PRGTP_ID")->Value()));
  }
  q->Close();
}

// ---- customer and contract ------------------------------------------------------------------------

void TfrmOssidAccEdt::SetCustomer(const QVariant& inscCd) {
  // INSC_CD becomes CustId, while INSC_CDE becomes the CustCd used in the file name. Rebuilding
  // that name is left to the caller.
  TIBQuery* q = FDm->IBqryTmp();
  OpenQuery(q, QStringLiteral("SELECT INSC_CD, INSC_CDE, INSC_NAME, INSC_ADDR, INSC_BANK FROM INSCOMP WHERE INSC_CD = :CD"),
            {{QStringLiteral("CD"), inscCd}});
  if (!q->IsEmpty()) {
    FAcc->CustId = Fld(q, "INSC_CD")->Value();
    FAcc->CustCd = Fld(q, "INSC_CDE")->Value();
    FAcc->CustName = Txt(q, "INSC_NAME");
    FAcc->CustAddr = Txt(q, "INSC_ADDR");
    FAcc->CustBank = Txt(q, "INSC_BANK");
  }
  q->Close();
  edOssidAccCustName->setText(FAcc->CustName);
  edOssidAccCustAddr->setText(FAcc->CustAddr);
  memOssidAccCustBank->setPlainText(FAcc->CustBank);
}

// Clears FAcc and the controls together: OkClick reads name, address and bank back from the
// controls, while CustId and CustCd are held in FAcc alone.
void TfrmOssidAccEdt::ClearCustomer() {
  FAcc->CustId = VarNull();
  FAcc->CustCd = VarNull();
  FAcc->CustName.clear();
  FAcc->CustAddr.clear();
  FAcc->CustBank.clear();
  edOssidAccCustName->clear();
  edOssidAccCustAddr->clear();
  memOssidAccCustBank->clear();
}

void TfrmOssidAccEdt::LookupCustomer() {
  if (!gDtMdLookup) return;
  Word key = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetInsCmpLookupQry(key, caption);
  // Passed in as the present customer and read back as the chosen one when the lookup succeeds;
  // otherwise the customer stays as it was.
  QVariant value = FAcc->CustId;
  if (q && ShowLookupEh(q, value, caption, false, key)) {
    SetCustomer(value);
    BuildFileName();
  }
}

void TfrmOssidAccEdt::LookupContract() {
  if (!gDtMdLookup) return;
  int key = 0;
  TIBQuery* q = gDtMdLookup->GetCntrctLookupQry(FAcc->CntrctTpId, VarNull(), key);
  // An empty edit goes to the lookup as Null, not as an empty string.
  QVariant value = edCntrctId->text().trimmed().isEmpty() ? VarNull() : QVariant(edCntrctId->text().trimmed());
  const QString caption = VarIsClear(FAcc->CntrctTpId)
                              ? QStringLiteral("Список договоров")
                              : QStringLiteral("Список договоров вида: %1").arg(VarToStr(FAcc->CntrctTpId));
  if (q && ShowLookupEh(q, value, caption, false, quint16(key))) {
    // setText moves no focus, so eventFilter would not notice the new number and the description
    // is refreshed directly.
    edCntrctId->setText(VarToStr(value));
    ShowCntrctDescr();
  }
}

void TfrmOssidAccEdt::ShowCntrctDescr() {
  // Cleared first, so an empty or rejected number does not keep the previous contract's
  // description.
  lblCntrctDescr->clear();
  const QString text = edCntrctId->text().trimmed();
  if (text.isEmpty() || !gDtMdValidate) return;
  TPrmVar prm;
  QString err;
  if (!gDtMdValidate->ValidateCntrctId(text, false, prm, err)) {
    ShowErrorMsg(QStringLiteral("Ошибка: %1").arg(err));
    return;
  }
  // An unset date becomes an empty string, so a contract without an end date shows nothing after
  // the dash.
  const auto date = [](const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); };
  lblCntrctDescr->setText(
      QStringLiteral("№ %1; %2 - %3").arg(VarToStr(prm.CntrctNmb), date(prm.CntrctDtBeg), date(prm.CntrctDtEnd)));
}

// ---- OK --------------------------------------------------------------------------------------------

void TfrmOssidAccEdt::OkClick() {
  if (FMode == 0 && GetChLstBxCheckedIds(frameChLstBoxUslTp->chLstBox, true).isEmpty())
    throw Exception(QStringLiteral("Не выбрано значение: 'Вид услуги'!"));
  FAcc->Nmb = edOssidAccNmb->text();
  FAcc->OssidAccDt = dtTmPckOssidAccDt->date();
  FAcc->FileName = edOssidAccFileName->text();
  FAcc->FileNamePref = FTpLetter;
  // A registry type with its own kind decides the output format, and the format combo, hidden in
  // that case, is not read.
  if (FTpKind >= 0) {
    FAcc->FmtOutId = FTpKind;
  } else {
    if (cmbBxOssidFmtOut->currentIndex() < 0) throw Exception(QStringLiteral("Не выбран формат файла"));
    FAcc->FmtOutId = int(VarToIntDef(CmbBxValue(cmbBxOssidFmtOut), 0));
  }
  FAcc->Name = edOssidAccName->text();
  FAcc->CorrUslSmReq = chBxOssidAccCorrUslSmReq->isChecked();
  FAcc->PlatReq = chBxOssidAccPlatReq->isChecked();
  // Taken for a new account only: the tab is not set from an existing account's FmtInpId, so its
  // index would say nothing about it.
  if (FMode == 0) FAcc->FmtInpId = pgCtrl->currentIndex();
  if (cmbBxAddrFmt->currentIndex() < 0 || cmbBxAddrTp->currentIndex() < 0)
    throw Exception(QStringLiteral("Не выбран формат или тип адреса"));
  FAcc->AddrFmtId = int(VarToIntDef(CmbBxValue(cmbBxAddrFmt), 0));
  FAcc->AddrTpId = int(VarToIntDef(CmbBxValue(cmbBxAddrTp), 0));
  // Cut to 400 characters here because a plain text edit has no length limit of its own.
  FAcc->CustBank = memOssidAccCustBank->toPlainText().left(400);
  FAcc->Notes = edOssidAccNotes->text();
  FAcc->CustName = edOssidAccCustName->text();
  FAcc->CustAddr = edOssidAccCustAddr->text();
  FAcc->OssidAccFTpId = rdOssidAccFTp1->isChecked() ? 1 : 0;
  const QString cntrct = edCntrctId->text().trimmed();
  // Starts as true because an empty edit skips the conversion and counts as valid. Text such as
  // 12a makes toInt fail and ends in the exception.
  bool ok = true;
  FAcc->CntrctId = cntrct.isEmpty() ? VarNull() : QVariant(cntrct.toInt(&ok));
  if (!ok) throw EConvertError(NotIntMsg(cntrct));
  const QString price = edOssidAccPrice->text().trimmed();
  FAcc->Price = price.isEmpty() ? VarNull() : QVariant(price.toDouble(&ok));
  if (!ok) throw EConvertError(NotFloatMsg(price));
  bool written = false;
  if (FMode == 0) {
    // Emptied first, so a second OK after a failed Insert does not add the same entries twice. The
    // ticked objects are then copied, because the list deletes its own at the next refill.
    FAcc->SelPrms.clear();
    for (int i = 0; i < chLstBxOssidTp->Count(); ++i)
      if (chLstBxOssidTp->Checked(i))
        if (const auto* p = dynamic_cast<const TOssidTpSelPrm*>(chLstBxOssidTp->ItemObject(i)))
          FAcc->SelPrms.push_back(std::make_unique<TOssidTpSelPrm>(*p));
    written = FAcc->Insert();
  } else {
    written = FAcc->Update();
  }
  // After a failed write the dialog stays open with its input, so the user can change it and try
  // again.
  if (written) SetModalResult(QDialog::Accepted);
}
