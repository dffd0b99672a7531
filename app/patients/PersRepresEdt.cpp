#include "PersRepresEdt.h"

#include "AppProc.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "DTools2Err.h"
#include "IBQuery.h"
#include "PersLookup.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

TfrmPersRepresEdt::TfrmPersRepresEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersRepresEdt"));
  setWindowTitle(QStringLiteral("Представитель пациента"));
  FPrsCd = VarNull();
  FPrsCdPar = VarNull();
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  dbEdEhPrsIdPar = new QLineEdit(this);
  dbEdEhPrsIdPar->setObjectName(QStringLiteral("dbEdEhPrsIdPar"));
  dbTxtPrsDescrPar = new QLabel(this);
  dbTxtPrsDescrPar->setObjectName(QStringLiteral("dbTxtPrsDescrPar"));
  cmbBxFamRel = new QComboBox(this);
  cmbBxFamRel->setObjectName(QStringLiteral("cmbBxFamRel"));
  grid->addWidget(new QLabel(QStringLiteral("Пациент:"), this), 0, 0);
  grid->addWidget(lblPrsDescr, 0, 1);
  grid->addWidget(lblDSStatus, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Код представителя:"), this), 1, 0);
  grid->addWidget(dbEdEhPrsIdPar, 1, 1);
  grid->addWidget(dbTxtPrsDescrPar, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Кем приходится представитель пациенту:"), this), 3, 0);
  grid->addWidget(cmbBxFamRel, 3, 1, 1, 2);
  lay->addLayout(grid);
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersRepresEdt*>(box->window())) f->RunClick([f] { f->LookupClick(); });
  };
  NewLookupButton(dbEdEhPrsIdPar, &onLookup);
  auto* actLookup = new QAction(this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] {
    if (focusWidget() == dbEdEhPrsIdPar) RunClick([this] { LookupClick(); });
  });
  auto* actOk = new QAction(this);
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(actOk);
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  lay->addWidget(OkCancelHelpButtons(
      this, [this] { RunClick([this] { OkClick(); }); }, [this] { ShowHelpTopic(HelpContext(), QString()); }));
}

TfrmPersRepresEdt::~TfrmPersRepresEdt() {
  if (FQry && FQry->Active()) FQry->Close();
}

void TfrmPersRepresEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A restore after minimising is a spontaneous show: the record is open.
  if (!event->spontaneous()) FormShow();
}

TPerson* TfrmPersRepresEdt::Patient() const { return FPerson ? FPerson : FDtMdPers->Person; }

void TfrmPersRepresEdt::FormShow() {
  SetReqColors(dbEdEhPrsIdPar);
  SetReqColors(cmbBxFamRel);
  FQry = FDtMdPers->OpenPrsParEdt(FPrsCd, FPrsCdPar);
  if (!FQry) {
    ShowErrorMsg(FDtMdPers->LastErrMsg);
    return;
  }
  QString descr;
  Patient()->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  QPalette pal = lblDSStatus->palette();
  if (FEdtMode == 0) {
    lblDSStatus->setText(QStringLiteral("Новая запись"));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    FQry->Append();
    FQry->FieldByName(QStringLiteral("PRS_CD"))->SetValue(FPrsCd);
  } else {
    lblDSStatus->setText(QStringLiteral("Изменение"));
    pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
  }
  lblDSStatus->setPalette(pal);
  CmbBxFreeObjects(cmbBxFamRel);
  cmbBxFamRel->clear();
  if (FFamRelItems)
    for (int i = 0; i < FFamRelItems->Count(); ++i) {
      // The list keeps its objects; the box gets copies it frees itself.
      auto* src = static_cast<TCdVar*>(FFamRelItems->Objects(i));
      CmbBxAddItem(cmbBxFamRel, FFamRelItems->Strings(i), src ? new TCdVar(src->Value) : nullptr);
    }
  cmbBxFamRel->setCurrentIndex(cmbBxFamRel->count() > 0 ? 0 : -1);
  SelectCmbBxItem(cmbBxFamRel, FQry->FieldValue(QStringLiteral("FAMREL_ID")));
  BindBox(dbEdEhPrsIdPar, FQry, "PRS_CD_PAR");
  ShowParDescr();
}

void TfrmPersRepresEdt::ShowParDescr() {
  dbTxtPrsDescrPar->setText(FQry ? FieldText(FQry, "C_PRS_DESCR_PAR") : QString());
}

void TfrmPersRepresEdt::LookupClick() {
  if (!FQry) return;
  std::unique_ptr<TfrmPersLookup> dlg(TFormBase::CreateObj<TfrmPersLookup>(nullptr, DtMdObj));
  dlg->SetPerson(Patient());
  dlg->SetPrsCd(FEdtMode == 0 ? VarNull() : FQry->FieldValue(QStringLiteral("PRS_CD_PAR")));
  if (dlg->exec() != QDialog::Accepted) return;
  if (FQry->State() == dsBrowse) FQry->Edit();
  FQry->FieldByName(QStringLiteral("PRS_CD_PAR"))->SetValue(dlg->PrsCd());
  BindBox(dbEdEhPrsIdPar, FQry, "PRS_CD_PAR");
  ShowParDescr();
}

void TfrmPersRepresEdt::OkClick() {
  if (!FQry) return;
  TField* famRel = FQry->FieldByName(QStringLiteral("FAMREL_ID"));
  if (cmbBxFamRel->currentIndex() < 0) {
    if (FQry->State() == dsBrowse) FQry->Edit();
    famRel->SetValue(VarNull());
  } else if (const int id = GetCmbBxItemId(cmbBxFamRel); famRel->IsNull() || famRel->AsInteger() != id) {
    if (FQry->State() == dsBrowse) FQry->Edit();
    famRel->SetValue(id);
  }
  FPrsCdPar = FQry->FieldValue(QStringLiteral("PRS_CD_PAR"));
  if (VarIsNull(FPrsCdPar)) {
    ShowErrorMsg(QStringLiteral("Не указан код представителя!"));
    return;
  }
  if (PostAndApplyUpdates(DtMdObj->IBTrWrite(), FQry)) SetModalResult(QDialog::Accepted);
}

void TfrmPersRepresEdt::reject() {
  if (FQry) CancelEditOrUpdates(FQry);
  TFormBase::reject();
}
