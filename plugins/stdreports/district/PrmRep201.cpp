#include "PrmRep201.h"

#include "Addr.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DLstObjParam.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRep201.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
template <class T>
T* PrmRep201Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}
QLabel* PrmRep201Label(QWidget* parent, const char* name, const QString& text) {
  auto* l = PrmRep201Make<QLabel>(parent, name);
  l->setText(text);
  return l;
}
QDateEdit* PrmRep201Date(QWidget* parent, const char* name) { return NewDateEdit(parent, name); }
void PrmRep201Green(QComboBox* box) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::Text, QColor(Qt::darkGreen));
  box->setPalette(pal);
}
void PrmRep201Navy(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Text, QColor(0, 0, 128));
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  w->setPalette(pal);
}
}  // namespace

TfrmPrmRep201::TfrmPrmRep201(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner), FDtMdQry(std::make_unique<TDtMdQry>(nullptr, dtMdObj)) {
  setObjectName(QStringLiteral("frmPrmRep201"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
  FDtMdRep201 = new TDtMdRep201(this, dtMdObj);
  FDtMdRep201->IBTransR->StartTransaction();

  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  lblUchHead = PrmRep201Label(this, "lblUchHead", QStringLiteral("Участок:"));
  cmbBxUchCd = PrmRep201Make<TDropDownComboBox>(this, "cmbBxUchCd");
  PrmRep201Green(cmbBxUchCd);
  grid->addWidget(lblUchHead, row, 0);
  grid->addWidget(cmbBxUchCd, row++, 1, 1, 2);
  lblYearBith = PrmRep201Label(this, "lblYearBith", QStringLiteral("Год рождения:"));
  edYrBith = PrmRep201Make<QLineEdit>(this, "edYrBith");
  grid->addWidget(lblYearBith, row, 0);
  grid->addWidget(edYrBith, row++, 1);
  lblUchAddrHead = PrmRep201Label(this, "lblUchAddrHead", QStringLiteral("Адрес места жительства:"));
  edAddrDescr = PrmRep201Make<QLineEdit>(this, "edAddrDescr");
  edAddrDescr->setReadOnly(true);
  PrmRep201Navy(edAddrDescr);
  btnAddr = PrmRep201Make<QPushButton>(this, "btnAddr");
  btnAddr->setText(QStringLiteral("..."));
  btnAddr->setToolTip(QStringLiteral("Выбор адреса"));
  grid->addWidget(lblUchAddrHead, row, 0);
  grid->addWidget(edAddrDescr, row, 1);
  grid->addWidget(btnAddr, row++, 2);
  dbgUchAddr = PrmRep201Make<TDBGridEh>(this, "dbgUchAddr");
  dbgUchAddr->SetDataSource(FDtMdRep201->dSrcUchAddr.get());
  dbgUchAddr->ShowOnlyFields(FDtMdRep201->IBqryUchAddr, {{QStringLiteral("C_UCHA_ADDR_DESCR"), QStringLiteral("Адрес")}});
  dbgUchAddrHs = PrmRep201Make<TDBGridEh>(this, "dbgUchAddrHs");
  dbgUchAddrHs->SetDataSource(FDtMdRep201->dSrcUchAddrHs.get());
  dbgUchAddrHs->ShowOnlyFields(FDtMdRep201->IBqryUchAddrHs,
                               {{QStringLiteral("C_UCHADDRHS_DESCR"), QStringLiteral("ДомКорпСтроен")}});
  dbgUchAddrHs->SetMultiSelect(true);
  for (TDBGridEh* g : {dbgUchAddr, dbgUchAddrHs}) g->horizontalHeader()->setStretchLastSection(true);
  auto* grids = new QHBoxLayout;
  grids->addWidget(dbgUchAddr, 3);
  grids->addWidget(dbgUchAddrHs, 1);
  grid->addLayout(grids, row++, 0, 1, 3);
  lblJobHead = PrmRep201Label(this, "lblJobHead", QStringLiteral("Место работы / Учебы / Детское дошк. учрежд.:"));
  edJobCdJoin = PrmRep201Make<QLineEdit>(this, "edJobCdJoin");
  edJobCdJoin->installEventFilter(this);
  lblJobNameJoin = PrmRep201Make<QLabel>(this, "lblJobNameJoin");
  PrmRep201Navy(lblJobNameJoin);
  btnJobLookup = PrmRep201Make<QPushButton>(this, "btnJobLookup");
  btnJobLookup->setText(QStringLiteral("..."));
  grid->addWidget(lblJobHead, row++, 0, 1, 3);
  auto* jobRow = new QHBoxLayout;
  jobRow->addWidget(edJobCdJoin, 1);
  jobRow->addWidget(btnJobLookup);
  jobRow->addWidget(lblJobNameJoin, 3);
  grid->addLayout(jobRow, row++, 0, 1, 3);
  lblGrpZdHead = PrmRep201Label(this, "lblGrpZdHead", QStringLiteral("Группа здоровья:"));
  edGrpZdIdSet = PrmRep201Make<QLineEdit>(this, "edGrpZdIdSet");
  edGrpZdIdSet->setReadOnly(true);
  btnEditGrpZdCdLst = PrmRep201Make<QPushButton>(this, "btnEditGrpZdCdLst");
  btnEditGrpZdCdLst->setText(QStringLiteral("..."));
  btnEditGrpZdCdLst->setToolTip(QStringLiteral("Изменить значение"));
  grid->addWidget(lblGrpZdHead, row, 0);
  grid->addWidget(edGrpZdIdSet, row, 1);
  grid->addWidget(btnEditGrpZdCdLst, row++, 2);
  lblDtHead = PrmRep201Label(this, "lblDtHead", QStringLiteral("Дата:"));
  dtTmPckDt = PrmRep201Date(this, "dtTmPckDt");
  lblDtBegHead = PrmRep201Label(this, "lblDtBegHead", QStringLiteral("ДатаНач:"));
  dtTmPckDtBeg = PrmRep201Date(this, "dtTmPckDtBeg");
  lblDtEndHead = PrmRep201Label(this, "lblDtEndHead", QStringLiteral("ДатаКон:"));
  dtTmPckDtEnd = PrmRep201Date(this, "dtTmPckDtEnd");
  auto* dates = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{lblDtHead, dtTmPckDt, lblDtBegHead, dtTmPckDtBeg, lblDtEndHead,
                                                     dtTmPckDtEnd})
    dates->addWidget(w);
  grid->addLayout(dates, row++, 0, 1, 3);
  rdGrpSortTp = PrmRep201Make<QGroupBox>(this, "rdGrpSortTp");
  rdGrpSortTp->setTitle(QStringLiteral("Сортировать по"));
  rdGrpSortTpItems = new QButtonGroup(this);
  auto* sortLay = new QHBoxLayout(rdGrpSortTp);
  int id = 0;
  for (const char* text : {"ФИО", "Дате рождения", "Адресу", "Полу"}) {
    auto* b = new QRadioButton(QString::fromUtf8(text), rdGrpSortTp);
    rdGrpSortTpItems->addButton(b, id++);
    sortLay->addWidget(b);
  }
  grid->addWidget(rdGrpSortTp, row++, 0, 1, 3);
  lblPodrHead = PrmRep201Label(this, "lblPodrHead", QStringLiteral("Подразделение:"));
  cmbBxPodr = PrmRep201Make<TDropDownComboBox>(this, "cmbBxPodr");
  PrmRep201Green(cmbBxPodr);
  grid->addWidget(lblPodrHead, row, 0);
  grid->addWidget(cmbBxPodr, row++, 1, 1, 2);
  lay->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = PrmRep201Make<QPushButton>(this, "btnOk");
  btnOk->setText(QStringLiteral("Ok"));
  btnOk->setDefault(true);
  btnCancel = PrmRep201Make<QPushButton>(this, "btnCancel");
  btnCancel->setText(QStringLiteral("Отмена"));
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  const QWidget* const tabs[] = {cmbBxUchCd, edYrBith, edAddrDescr, btnAddr, dbgUchAddr, dbgUchAddrHs, edJobCdJoin, btnJobLookup,
               edGrpZdIdSet, btnEditGrpZdCdLst, dtTmPckDt, dtTmPckDtBeg, dtTmPckDtEnd, rdGrpSortTp, cmbBxPodr, btnOk,
               btnCancel};
  for (size_t i = 1; i < std::size(tabs); ++i) setTabOrder(const_cast<QWidget*>(tabs[i - 1]), const_cast<QWidget*>(tabs[i]));
  resize(595, 381);

  Dt = DtBeg = DtEnd = QDate::currentDate();
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblUchHead, cmbBxUchCd, lblYearBith, edYrBith, lblUchAddrHead, lblJobHead, edJobCdJoin, lblJobNameJoin,
           btnJobLookup, lblGrpZdHead, edGrpZdIdSet, lblDtHead, dtTmPckDt, lblDtBegHead, dtTmPckDtBeg, lblDtEndHead,
           dtTmPckDtEnd, rdGrpSortTp, dbgUchAddr, lblPodrHead, cmbBxPodr})
    w->setEnabled(false);
  FAppProcObj = std::make_unique<TAppProcObj>(dtMdObj);

  connect(cmbBxUchCd, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbBxUchCdChange(); });
  connect(btnAddr, &QPushButton::clicked, this, [this] { btnAddrClick(); });
  connect(btnJobLookup, &QPushButton::clicked, this, [this] { btnJobLookupClick(); });
  connect(btnEditGrpZdCdLst, &QPushButton::clicked, this, [this] { btnEditGrpZdCdLstClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] {
    try {
      btnOkClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrmRep201::~TfrmPrmRep201() {
  CmbBxFreeObjects(cmbBxUchCd);
  CmbBxFreeObjects(cmbBxPodr);
  if (FDtMdRep201->IBTransR->InTransaction()) FDtMdRep201->IBTransR->Commit();
}

void TfrmPrmRep201::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmPrmRep201::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  CmbBxFreeObjects(cmbBxUchCd);
  CmbBxFreeObjects(cmbBxPodr);
}

bool TfrmPrmRep201::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edJobCdJoin && event->type() == QEvent::FocusOut) {
    try {
      edJobCdJoinExit();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmPrmRep201::ShowAddrDescr() {
  edAddrDescr->setText(VarIsClear(AddrId) ? QString()
                                         : gDtMdAddr ? gDtMdAddr->FormatAddrText(AddrId, QVariant(), QVariant(), QVariant(),
                                                                                 QVariant(), QVariant(), QVariant(),
                                                                                 QVariant(), QString())
                                                     : QString());
}

void TfrmPrmRep201::FormShow() {
  try {
    const QSignalBlocker block(cmbBxUchCd);
    CmbBxFreeObjects(cmbBxUchCd);
    FillUchCmbBx(cmbBxUchCd, FDtMdQry->IBqryRead1(), QVariant(int(UchCd)));
  } catch (const std::exception& e) {
    cmbBxUchCd->setCurrentIndex(-1);
    AppHandleException(this, e);
  }
  try {
    cmbBxUchCdChange();
    ShowAddrDescr();
    if (JobId == -1) {
      edJobCdJoin->clear();
    } else {
      TIBQuery* q = FDtMdQry->IBqryRead1();
      q->Close();
      q->SetSQL(QStringLiteral("SELECT JOB_CD_JOIN FROM JOB WHERE JOB_ID = :JOB_ID"));
      q->ParamByName(QStringLiteral("JOB_ID")).SetAsInteger(JobId);
      q->Open();
      edJobCdJoin->setText(q->IsEmpty() ? QString() : q->Field(0)->AsString());
      q->Close();
    }
    edJobCdJoinExit();
    edYrBith->setText(YearBith == -1 ? QString() : QString::number(YearBith));
    dtTmPckDt->setDate(Dt);
    dtTmPckDtBeg->setDate(DtBeg);
    dtTmPckDtEnd->setDate(DtEnd);
    edGrpZdIdSet->setText(GrpZdIdSet);
    if (QAbstractButton* b = rdGrpSortTpItems->button(SortTp)) b->setChecked(true);
    CmbBxFreeObjects(cmbBxPodr);
    TStringList podr;
    const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
    if (FAppProcObj->FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), true, podr)) {
      for (int i = 0; i < podr.Count(); ++i) CmbBxAddItem(cmbBxPodr, podr.Strings(i), podr.Objects(i));
      SelectCmbBxItem(cmbBxPodr, PodrId);
    }
  } catch (const std::exception& e) {
    cmbBxUchCd->setCurrentIndex(-1);
    AppHandleException(this, e);
  }
}

void TfrmPrmRep201::cmbBxUchCdChange() {
  if (!dbgUchAddr->isEnabled() || cmbBxUchCd->currentIndex() < 0) return;
  UchCd = std::int16_t(GetCmbBxItemId(cmbBxUchCd));
  if (UchCd == -1) {
    FDtMdRep201->IBqryUchAddr->Close();
    edAddrDescr->setEnabled(true);
    btnAddr->setEnabled(true);
  } else {
    edAddrDescr->setEnabled(false);
    btnAddr->setEnabled(false);
    FDtMdRep201->OpenUchAddr(UchCd);
  }
  dbgUchAddr->SyncDataSet();
  dbgUchAddrHs->SyncDataSet();
}

void TfrmPrmRep201::btnAddrClick() {
  QVariant addrId = AddrId, strtId = StrtId;
  if (!SelectAddrStreet(DtMdObj, addrId, strtId)) return;
  AddrId = addrId;
  StrtId = strtId;
  ShowAddrDescr();
}

void TfrmPrmRep201::btnJobLookupClick() {
  if (!gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetJobLookupQry(keyIdx, caption);
  QVariant value = edJobCdJoin->text().trimmed().isEmpty() ? VarNull() : QVariant(edJobCdJoin->text().trimmed());
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edJobCdJoin->setText(VarToStr(value));
  edJobCdJoinExit();
}

void TfrmPrmRep201::edJobCdJoinExit() {
  const QString cd = edJobCdJoin->text().trimmed();
  if (cd.isEmpty()) {
    // An emptied code names no enterprise: the report must not filter by the old one.
    lblJobNameJoin->clear();
    JobId = -1;
    return;
  }
  TIBQuery* q = FDtMdQry->IBqryRead1();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT JOB_ID, JOB_NAME FROM JOB WHERE JOB_CD_JOIN = :JOB_CD_JOIN"));
  q->ParamByName(QStringLiteral("JOB_CD_JOIN")).SetAsString(cd);
  q->Open();
  JobId = q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
  lblJobNameJoin->setText(q->IsEmpty() ? QString() : q->Field(1)->AsString());
  q->Close();
}

void TfrmPrmRep201::btnEditGrpZdCdLstClick() {
  QString ids = edGrpZdIdSet->text();
  if (SelectLstObjParam(QStringLiteral("SELECT GRPZD_ID, GRPZD_ID AS GRPZD_NAME FROM GRPZD ORDER BY GRPZD_ID"),
                        FDtMdRep201->IBqryTmp, ids, QStringLiteral("Группа здоровья")))
    edGrpZdIdSet->setText(ids);
}

void TfrmPrmRep201::btnOkClick() {
  if (cmbBxUchCd->currentIndex() < 0) throw Exception(QStringLiteral("Не выбран участок"));
  if (edJobCdJoin->isEnabled()) {
    edJobCdJoinExit();
    if (JobId == -1) throw Exception(QStringLiteral("Не задано место работы / учебы"));
  }
  const std::int16_t uchCd = std::int16_t(GetCmbBxItemId(cmbBxUchCd));
  std::int16_t yearBith = -1;
  const QString year = edYrBith->text().trimmed();
  if (!year.isEmpty()) {
    bool ok = false;
    const int y = year.toInt(&ok);
    if (!ok || y < -32768 || y > 32767) throw EConvertError(NotIntMsg(year));
    yearBith = std::int16_t(y);
  }
  UchCd = uchCd;
  YearBith = yearBith;
  GrpZdIdSet = edGrpZdIdSet->text();
  Dt = dtTmPckDt->date();
  DtBeg = dtTmPckDtBeg->date();
  DtEnd = dtTmPckDtEnd->date();
  SortTp = rdGrpSortTpItems->checkedId();
  if (cmbBxPodr->count() > 0) PodrId = GetCmbBxItemId(cmbBxPodr);
  if (UchCd == -1) {
    StrtId = VarNull();
    AddrDescr = edAddrDescr->text();
  } else if (FDtMdRep201->IBqryUchAddr->Active()) {
    TIBQuery& strt = *FDtMdRep201->IBqryUchAddr;
    TIBQuery& hs = *FDtMdRep201->IBqryUchAddrHs;
    AddrId = strt.IsEmpty() ? VarNull() : strt.FieldValue(QStringLiteral("ADDR_ID"));
    StrtId = strt.IsEmpty() ? VarNull() : strt.FieldValue(QStringLiteral("STRT_ID"));
    QStringList keys, houses;
    if (hs.Active()) {
      const int keyIdx = hs.FieldByName(QStringLiteral("UCHAH_HS_KEY"))->Index();
      TField* descr = hs.FieldByName(QStringLiteral("C_UCHADDRHS_DESCR"));
      for (int r : dbgUchAddrHs->SelectedRows()) {
        keys << VarToStr(hs.RowValue(r, keyIdx));
        houses << hs.RowText(r, descr, false);
      }
    }
    HsKeyLst = keys.join(QStringLiteral(", "));
    AddrDescr = QStringLiteral("%1, (%2)")
                    .arg(strt.IsEmpty() ? QString() : strt.FieldByName(QStringLiteral("C_UCHA_ADDR_DESCR"))->AsString(),
                         houses.join(QStringLiteral("; ")));
  }
  accept();
}
