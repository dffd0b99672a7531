#include "PersUchEdt.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "DTools2DataSet.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmPersUchEdt::TfrmPersUchEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersUchEdt", QStringLiteral("Участок пациента"), "PrsEdt.htm#PrsUchEdt>main");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  cmbBxUch = new QComboBox(this);
  cmbBxUch->setObjectName(QStringLiteral("cmbBxUch"));
  SetReqColors(cmbBxUch);
  btnFindUch = new QPushButton(QStringLiteral("Определить по адресу"), this);
  btnFindUch->setObjectName(QStringLiteral("btnFindUch"));
  btnFindUch->setToolTip(QStringLiteral("Определить участок по адресу"));
  btnFindUch->setAutoDefault(false);
  chBxRegAddr = new QCheckBox(QStringLiteral("Привязка по месту регистрации"), this);
  chBxRegAddr->setObjectName(QStringLiteral("chBxRegAddr"));
  dbEdDtBeg = edit("dbEdDtBeg");
  dbEdDtEnd = edit("dbEdDtEnd");
  cmbBxCause = new QComboBox(this);
  cmbBxCause->setObjectName(QStringLiteral("cmbBxCause"));
  cmbBxCause->addItems({QString(), QStringLiteral("Переезд"), QStringLiteral("Перевод"),
                        QStringLiteral("Перевод на другой участок"), QStringLiteral("Смерть"),
                        QStringLiteral("Прочее")});
  dbEdDtEndPriorUch = edit("dbEdDtEndPriorUch");
  dbEdDtEndPriorUch->setEnabled(false);
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  Grid->addWidget(label(QStringLiteral("Участок:")), 0, 0);
  Grid->addWidget(cmbBxUch, 0, 1, 1, 2);
  Grid->addWidget(btnFindUch, 1, 1);
  Grid->addWidget(chBxRegAddr, 1, 2);
  Grid->addWidget(label(QStringLiteral("Дата постановки:")), 2, 0);
  Grid->addWidget(dbEdDtBeg, 2, 1);
  Grid->addWidget(label(QStringLiteral("Дата снятия:")), 3, 0);
  Grid->addWidget(dbEdDtEnd, 3, 1);
  Grid->addWidget(label(QStringLiteral("Причина снятия:")), 4, 0);
  Grid->addWidget(cmbBxCause, 4, 1, 1, 2);
  Grid->addWidget(label(QStringLiteral("Дата снятия с предыдущего состояния:")), 5, 0);
  Grid->addWidget(dbEdDtEndPriorUch, 5, 1);
  connect(btnFindUch, &QPushButton::clicked, this, [this] { RunClick([this] { FindUchClick(); }); });
}

TfrmPersUchEdt::~TfrmPersUchEdt() { CmbBxFreeObjects(cmbBxUch); }

TDataSet* TfrmPersUchEdt::Query() const { return FDtMdPers->IBqryPersUchEdt; }

void TfrmPersUchEdt::ShowRecord() {
  TDataSet* q = Query();
  if (!FQry) FQry = new TDtMdQry(this, DtMdObj);
  Word keyIdx = 0;
  QString caption;
  if (TIBQuery* uch = gDtMdLookup->GetUchLookupQry(keyIdx, caption))
    FillCmbBxByCds(FillUchLst, cmbBxUch, uch, true, q->FieldValue(QStringLiteral("UCH_CD")));
  const int cause = cmbBxCause->findText(VarToStr(q->FieldValue(QStringLiteral("PRSUCH_CAUSE_END"))));
  cmbBxCause->setCurrentIndex(std::max(cause, 0));
  BindBox(dbEdDtBeg, q, "PRSUCH_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSUCH_DT_END");
  BindBox(dbEdDtEndPriorUch, q, "PRSUCH_DT_END_PRIOR");
  dbEdDtEndPriorUch->setEnabled(false);
  // Registering or transferring sets no end; deregistering an existing row does.
  const bool editing = q->State() == dsEdit;
  dbEdDtEnd->setEnabled(editing);
  cmbBxCause->setEnabled(editing);
}

void TfrmPersUchEdt::StoreChoices() {
  TDataSet* q = Query();
  const int uch = GetCmbBxItemId(cmbBxUch);
  const QVariant uchCd = uch == -1 ? VarNull() : QVariant(uch);
  const QVariant cause = cmbBxCause->currentText().isEmpty() ? VarNull() : QVariant(cmbBxCause->currentText());
  DataSetEnsureEdit(q);
  if (!VarSame(q->FieldValue(QStringLiteral("UCH_CD")), uchCd)) q->FieldByName(QStringLiteral("UCH_CD"))->SetValue(uchCd);
  if (!VarSame(q->FieldValue(QStringLiteral("PRSUCH_CAUSE_END")), cause))
    q->FieldByName(QStringLiteral("PRSUCH_CAUSE_END"))->SetValue(cause);
}

void TfrmPersUchEdt::FindUchClick() {
  TDataSet* prs = FDtMdPers->IBqryPersEdt;
  TDataSet* q = Query();
  const QDate workDt = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
  // The age on the row's begin date; a row without one yet takes the work date.
  TField* dtBeg = q->FieldByName(QStringLiteral("PRSUCH_DT_BEG"));
  const int age = FullYears(TBirthDate(prs->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()),
                            dtBeg->IsNull() ? workDt : dtBeg->AsDate())
                      .value_or(0);
  const QString s = chBxRegAddr->isChecked() ? QStringLiteral("_REG") : QStringLiteral("_PLC");
  auto v = [prs, &s](const char* col) { return prs->FieldValue(QLatin1String(col) + s); };
  QString hsKey;
  HsKeyMake(v("PRS_HS_NMB"), v("PRS_HS_LIT"), v("PRS_CRPS_NMB"), v("PRS_CRPS_LIT"), v("PRS_STRN_NMB"),
            v("PRS_STRN_LIT"), hsKey);
  QVariant uchCd;
  QString uchName;
  const QVariant addrId = v("ADDR_ID");
  if (!VarIsNull(addrId))
    FindUchByAddr(FQry->IBqryRead1(), addrId.toInt(), v("STRT_ID"), uchCd, uchName, gGlbVar ? gGlbVar->LpuId : -1, workDt,
                  quint16(std::max(age, 0)), hsKey);
  if (VarIsNull(uchCd)) {
    ShowInfoMsg(QStringLiteral("Участок по адресу не найден.\rПроверьте справочник Участок"));
    return;
  }
  SelectCmbBxItem(cmbBxUch, uchCd);
}
