#include "HospSheetItmEdt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMHospSheet.h"
#include "DMLookup.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "HospSheetCtl.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "PrsPageCtl.h"
#include "VarUtils.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmHospSheetItmEdt::TfrmHospSheetItmEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmHospSheetItmEdt"));
  setWindowTitle(QStringLiteral("Освобождение от работы"));
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto text = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    SetNameColor(l);
    return l;
  };
  dtBeg = NewDateEdit(this, "dtBeg");
  dtEnd = NewDateEdit(this, "dtEnd");
  txtDayCnt = text("txtDayCnt");
  edDs = edit("edDs");
  txtDs = text("txtDs");
  edDoct = edit("edDoct");
  txtDoct = text("txtDoct");
  edMdSpc = edit("edMdSpc");
  edMdSpc->setToolTip(QStringLiteral("Код специальности"));
  txtMdSpc = text("txtMdSpc");
  txtLpu = edit("txtLpu");
  txtLpu->setReadOnly(true);
  edPodr = edit("edPodr");
  txtPodr = text("txtPodr");
  edDoctVk = edit("edDoctVk");
  edDoctVk->setToolTip(QStringLiteral("Код председателя ВК"));
  txtDoctVk = text("txtDoctVk");
  auto lookup = [this](int tag) { RunClick([this, tag] { LookupClick(tag); }); };
  auto clear = [this](int) {
    RunClick([this] {
      TDataSet* itm = Dm->IBqryHspShItmEdt;
      DataSetEnsureEdit(itm);
      itm->FieldByName(QStringLiteral("LPU_ID"))->Clear();
    });
  };
  int r = 0;
  auto add = [this, grid, &r](const char* caption, QLayout* row) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    grid->addLayout(row, r++, 1);
  };
  auto plain = [](QWidget* w, QWidget* w2 = nullptr) {
    auto* row = new QHBoxLayout;
    row->addWidget(w);
    if (w2) row->addWidget(w2, 1);
    else row->addStretch(1);
    return row;
  };
  add("С какого числа", plain(dtBeg));
  add("По какое число", plain(dtEnd));
  add("Количество дней:", plain(txtDayCnt));
  add("DS", HspCodeRow(this, edDs, 1, txtDs, lookup, nullptr));
  add("Врач", HspCodeRow(this, edDoct, 2, txtDoct, lookup, nullptr));
  add("Специальность", HspCodeRow(this, edMdSpc, 5, txtMdSpc, lookup, nullptr));
  add("ЛПУ", HspCodeRow(this, txtLpu, 3, nullptr, lookup, clear));
  add("Подразделение", HspCodeRow(this, edPodr, 4, txtPodr, lookup, nullptr));
  add("Председатель ВК", HspCodeRow(this, edDoctVk, 6, txtDoctVk, lookup, nullptr));
  grid->setColumnStretch(1, 1);
  lay->addLayout(grid);
  auto* actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actLookup, &QAction::triggered, this, [this, lookup] {
    const int tag = focusWidget() ? focusWidget()->property("tag").toInt() : 0;
    if (tag >= 1 && tag <= 6) lookup(tag);
  });
  auto* actClear = NewWindowAction(this, QStringLiteral("Очистка поля"), "actClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(actClear, &QAction::triggered, this, [this, clear] {
    if (focusWidget() && focusWidget()->property("tag").toInt() == 3) clear(3);
  });
  // Codes are typed in Latin letters: the diagnosis edit upper-cases them.
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, nullptr));
  resize(520, 300);
}

TfrmHospSheetItmEdt::~TfrmHospSheetItmEdt() { delete FSrc; }

void TfrmHospSheetItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous() || FSrc) return;
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  FSrc = new TDataSource(itm);
  FSrc->OnDataChange = [this](TDataSource*, TField*) { RefreshTexts(); };
  BindBox(dtBeg, itm, "HSPSHITM_DT_BEG");
  BindBox(dtEnd, itm, "HSPSHITM_DT_END");
  BindBox(edDs, itm, "DSUN_CD");
  BindBox(edDoct, itm, "DOCT_CD");
  BindBox(edMdSpc, itm, "MDSPC_CD_V021");
  BindBox(txtLpu, itm, "C_LPU_DESCR");
  BindBox(edPodr, itm, "PODR_CD_JOIN");
  BindBox(edDoctVk, itm, "DOCT_CD_VK");
  RefreshTexts();
}

void TfrmHospSheetItmEdt::RefreshTexts() {
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  txtDayCnt->setText(HspFieldText(itm, "C_DAY_CNT"));
  txtDs->setText(HspFieldText(itm, "DS_NAME_JOIN"));
  txtDoct->setText(HspFieldText(itm, "C_DOCT_DESCR"));
  txtMdSpc->setText(HspFieldText(itm, "MDSPC_NAME"));
  txtPodr->setText(HspFieldText(itm, "PODR_NAME_JOIN"));
  txtDoctVk->setText(HspFieldText(itm, "C_DOCT_DESCR_VK"));
}

void TfrmHospSheetItmEdt::OkClick() {
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  DataSetSetMode(itm, 1);  // a refused post raises: shown, the editor stays open
  if (itm->State() == dsBrowse) SetModalResult(QDialog::Accepted);
}

void TfrmHospSheetItmEdt::reject() {
  DataSetCancelEdit(Dm->IBqryHspShItmEdt);
  TFormBase::reject();
}

void TfrmHospSheetItmEdt::LookupClick(int tag) {
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  TDtMdLookup* l = gDtMdLookup;
  Word keyIdx = 0;
  QString caption;
  if (tag == 1) {
    if (TIBQuery* q = l->GetDgnsLookupQry(QString(), keyIdx, caption))
      ShowLookupEhForField(itm, QStringLiteral("DSUN_CD"), q, false, keyIdx, caption);
  } else if (tag == 2 || tag == 6) {
    QVariant keys;
    TIBQuery* q = l->GetMedPersByPodrLookupQry(QStringLiteral("1"), -1, caption, keys, Today(), VarNull());
    if (!q) return;
    // Tag 2 takes the doctor with his speciality; the chairman only his code.
    if (tag == 2)
      ShowLookupEhExtByKeysForFields(DtMdObj, itm, QVariantList{QStringLiteral("DOCT_CD"), QStringLiteral("MDSPC_CD_V021")},
                                     keys, caption, q);
    else
      ShowLookupEhExtByKeysForFields(DtMdObj, itm, QStringLiteral("DOCT_CD_VK"),
                                     keys.toList().value(0, keys), caption, q);
  } else if (tag == 3) {
    const QVariant beg = itm->FieldValue(QStringLiteral("HSPSHITM_DT_BEG"));
    if (TIBQuery* q = l->GetLpuLookupQry(VarIsClear(beg) ? Today() : beg.toDate(), keyIdx, caption))
      ShowLookupEhForField(itm, QStringLiteral("LPU_ID"), q, false, keyIdx, caption);
  } else if (tag == 4) {
    if (TIBQuery* q = l->GetPodrLookupQry(int(VarToIntDef(itm->FieldValue(QStringLiteral("LPU_ID")), -1)), keyIdx, caption))
      ShowLookupEhForField(itm, QStringLiteral("PODR_CD_JOIN"), q, false, keyIdx, caption);
  } else if (tag == 5) {
    const QVariant doct = itm->FieldValue(QStringLiteral("DOCT_ID"));
    TIBQuery* q = l->GetMdSpcLookupQry(QStringLiteral("1"), doct);
    if (!q) return;
    caption = VarIsClear(doct) ? QStringLiteral("Специальность")
                               : QStringLiteral("Специальность для врача с кодом: %1")
                                     .arg(itm->FieldByName(QStringLiteral("DOCT_CD"))->AsString());
    ShowLookupEhForField(itm, QStringLiteral("MDSPC_CD_V021"), q, false, 0, caption);
  }
  RefreshTexts();
}
