/*
 * Asks for the signer, the date and the print flag of a form, and keeps the answers in fields the
 * caller reads after exec. The caller sets the person and, where there is one, the contract before
 * showing; showEvent then loads the controls from the fields. A click on a radio button changes
 * FSubjKind at once, while the date and the print flag reach their fields in OkClick. A contract
 * locks the choice of a representative, and its own representative's text is shown instead.
 */
#include "PrmPrsRepres.h"

#include "AppDef.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "PersRepres.h"
#include "UnCntrct.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// A module on the patient, for his list of representatives.
std::unique_ptr<TDtMdPers> PatientModule(TDtMdObj* dtMdObj, int prsCd) {
  // The module has no owner, so the returned unique_ptr alone keeps it alive. The person is loaded
  // as of the work date, and a failed load becomes an exception carrying the person's own error
  // text.
  auto dm = std::make_unique<TDtMdPers>(nullptr, dtMdObj);
  dm->Person->SetId(prsCd);
  if (!dm->Person->LoadOnDate(WorkDate())) throw Exception(dm->Person->LastError());
  return dm;
}
}  // namespace

TfrmPrmPrsRepres::TfrmPrmPrsRepres(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmPrsRepres"));
  SetPosition(TFormPosition::poScreenCenter);
  // The null variant means that there is no contract; showEvent, SetSubjKind and the select button
  // test for it.
  FCntrctId = VarNull();
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  head->addWidget(lblPrsDescr, 1);
  lay->addLayout(head);
  auto* rdGrp = new QGroupBox(QStringLiteral("Субъект данных / Заказчик услуг"), this);
  rdGrp->setObjectName(QStringLiteral("rdGrpPrsRepresTp"));
  auto* rdLay = new QHBoxLayout(rdGrp);
  rbPatient = new QRadioButton(QStringLiteral("Пациент"), rdGrp);
  rbRepres = new QRadioButton(QStringLiteral("Представитель пациента"), rdGrp);
  auto* group = new QButtonGroup(this);
  // The button ids are the values of FSubjKind, so idClicked can pass its id straight to
  // SetSubjKind.
  group->addButton(rbPatient, 0);
  group->addButton(rbRepres, 1);
  rdLay->addWidget(rbPatient);
  rdLay->addWidget(rbRepres);
  // idClicked comes from a user's click and not from setChecked, so SetSubjKind can check the
  // buttons itself without being called again.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { RunClick([this, id] { SetSubjKind(id); }); });
  lay->addWidget(rdGrp);
  grBxPrsRepres = new QGroupBox(QStringLiteral("Представитель пациента"), this);
  grBxPrsRepres->setObjectName(QStringLiteral("grBxPrsRepres"));
  auto* repLay = new QHBoxLayout(grBxPrsRepres);
  lblPrsRepresDescr = new QLabel(grBxPrsRepres);
  lblPrsRepresDescr->setObjectName(QStringLiteral("lblPrsRepresDescr"));
  btnPrsRepresSelect = new QPushButton(QStringLiteral("Выбрать"), grBxPrsRepres);
  btnPrsRepresSelect->setObjectName(QStringLiteral("btnPrsRepresSelect"));
  connect(btnPrsRepresSelect, &QPushButton::clicked, this, [this] { RunClick([this] { SelectClick(); }); });
  repLay->addWidget(lblPrsRepresDescr, 1);
  repLay->addWidget(btnPrsRepresSelect);
  grBxPrsRepres->setHidden(true);
  lay->addWidget(grBxPrsRepres);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("Дата:"), this));
  dtTmPckDtConsent = NewDateEdit(this);
  dtTmPckDtConsent->setObjectName(QStringLiteral("dtTmPckDtConsent"));
  row->addWidget(dtTmPckDtConsent);
  chBxDuplexPrint = new QCheckBox(QStringLiteral("Двусторонняя печать"), this);
  chBxDuplexPrint->setObjectName(QStringLiteral("chBxDuplexPrint"));
  row->addWidget(chBxDuplexPrint);
  row->addStretch(1);
  lay->addLayout(row);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, {}));
}

void TfrmPrmPrsRepres::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Cleared before the contract is looked at, so a dialog shown again without a contract, or with
  // one whose representative fails to load, doesn't keep the earlier text.
  FCntrctRepresText.clear();
  if (!VarIsNull(FCntrctId)) {
    TCntrctRec rec(DtMdObj);
    if (rec.LoadRepres(FCntrctId.toInt()))
      FCntrctRepresText = QStringLiteral("%1 %2 %3, %4")
                              .arg(VarToStr(rec.Surname), VarToStr(rec.Name), VarToStr(rec.Patronymic),
                                   VarToStr(rec.FamRelName));
  }
  QString descr;
  if (FPerson) FPerson->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  (FSubjKind == 0 ? rbPatient : rbRepres)->setChecked(true);
  dtTmPckDtConsent->setDate(FDtConsent);
  chBxDuplexPrint->setChecked(FIsDuplexPrint);
  // Besides blocking the choice, the disabled button tells OkClick that no representative has to
  // be picked.
  btnPrsRepresSelect->setEnabled(VarIsNull(FCntrctId));
  grBxPrsRepres->setVisible(FSubjKind == 1);
}

// Needs FPerson to be set. A new patient module is loaded on each call, so a failed load throws
// from here; a representative that can't be described gives an empty text.
QString TfrmPrmPrsRepres::RepresDescr(int prsCdRepres) const {
  std::unique_ptr<TDtMdPers> dm = PatientModule(DtMdObj, FPerson->Id());
  QString descr;
  if (!dm->GetPrsParDescr(FPerson->Id(), prsCdRepres, descr)) descr.clear();
  return descr;
}

void TfrmPrmPrsRepres::SetSubjKind(int kind) {
  FSubjKind = kind;
  (kind == 0 ? rbPatient : rbRepres)->setChecked(true);
  if (kind == 0) {
    grBxPrsRepres->setVisible(false);
    return;
  }
  // With the group disabled the representative isn't asked for: the group isn't brought up here,
  // and OkClick skips its check in the same case.
  if (!grBxPrsRepres->isEnabled()) return;
  grBxPrsRepres->setVisible(true);
  // -1 means nobody has been picked: the contract's text is shown if there is a contract,
  // otherwise the label is emptied.
  if (FPrsCdRepres == -1) lblPrsRepresDescr->setText(VarIsNull(FCntrctId) ? QString() : FCntrctRepresText);
  else lblPrsRepresDescr->setText(RepresDescr(FPrsCdRepres));
}

void TfrmPrmPrsRepres::SelectClick() {
  if (!SelectPrsRepres(DtMdObj, FPerson->Id(), FPrsCdRepres)) return;
  lblPrsRepresDescr->setText(RepresDescr(FPrsCdRepres));
}

void TfrmPrmPrsRepres::OkClick() {
  FDtConsent = dtTmPckDtConsent->date();
  FIsDuplexPrint = chBxDuplexPrint->isChecked();
  FSubjKind = rbRepres->isChecked() ? 1 : 0;
  // All four conditions must hold for the refusal. With kind 1, code -1 and a contract given, the
  // select button is disabled, so OK passes and the caller sees PrsCdRepres() == -1 together with
  // CntrctRepresText(). The exception leaves before SetModalResult, so the dialog isn't accepted.
  if (FSubjKind == 1 && grBxPrsRepres->isEnabled() && FPrsCdRepres == -1 && btnPrsRepresSelect->isEnabled())
    throw Exception(QStringLiteral("У пациента не выбран представитель!"));
  SetModalResult(QDialog::Accepted);
}
