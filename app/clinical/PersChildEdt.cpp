#include "PersChildEdt.h"

#include "AppProc.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "HospSheetCtl.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PersLookup.h"
#include "PrsPageCtl.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

TfrmPersChildEdt::TfrmPersChildEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersChildEdt"));
  setWindowTitle(QStringLiteral("Зависимый пациент"));
  FPrsCd = VarNull();
  FPrsCdPar = VarNull();
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  auto edit = [this](const char* name, int tag) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setProperty("tag", tag);
    return e;
  };
  lblPrsDescr = label("lblPrsDescr");
  lblDSStatus = label("lblDSStatus");
  dbEdEhPrsCd = edit("dbEdEhPrsCd", 1);
  dbTxtPrsDescr = label("dbTxtPrsDescr");
  cmbBxFamRel = new QComboBox(this);
  cmbBxFamRel->setObjectName(QStringLiteral("cmbBxFamRel"));
  dbEdEhPrsCsIdBith = edit("dbEdEhPrsCsIdBith", 2);
  dbTxtPrsCsDescr = label("dbTxtPrsCsDescr");
  auto lookup = [this](int tag) { RunClick([this, tag] { LookupClick(tag); }); };
  grid->addWidget(new QLabel(QStringLiteral("Представитель:"), this), 0, 0);
  grid->addWidget(lblPrsDescr, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Код пациента:"), this), 1, 0);
  grid->addLayout(HspCodeRow(this, dbEdEhPrsCd, 1, dbTxtPrsDescr, lookup, nullptr), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Кем приходится представитель пациенту:"), this), 2, 0);
  grid->addWidget(cmbBxFamRel, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Код курса рождения:"), this), 3, 0);
  grid->addLayout(HspCodeRow(this, dbEdEhPrsCsIdBith, 2, dbTxtPrsCsDescr, lookup, nullptr), 3, 1);
  grid->addWidget(lblDSStatus, 4, 0);
  grid->setColumnStretch(1, 1);
  lay->addLayout(grid);
  auto* actLookup = new QAction(this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] {
    QWidget* w = focusWidget();
    const int tag = w ? w->property("tag").toInt() : 0;
    if (tag == 1 || tag == 2) RunClick([this, tag] { LookupClick(tag); });
  });
  auto* actOk = new QAction(this);
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(actOk);
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  lay->addWidget(OkCancelHelpButtons(
      this, [this] { RunClick([this] { OkClick(); }); }, [this] { ShowHelpTopic(HelpContext(), QString()); }));
  resize(635, 161);
}

TfrmPersChildEdt::~TfrmPersChildEdt() {
  if (FQry && FQry->Active()) FQry->Close();
}

void TfrmPersChildEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

TPerson* TfrmPersChildEdt::Patient() const { return FPerson ? FPerson : FDtMdPers->Person; }

void TfrmPersChildEdt::FormShow() {
  SetReqColors(dbEdEhPrsCd);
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
    FQry->Append();  // the birth course proposed by the module comes with the new row
    FQry->FieldByName(QStringLiteral("PRS_CD_PAR"))->SetValue(FPrsCdPar);
  } else {
    lblDSStatus->setText(QStringLiteral("Изменение"));
    pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
  }
  lblDSStatus->setPalette(pal);
  CmbBxFreeObjects(cmbBxFamRel);
  cmbBxFamRel->clear();
  if (FFamRelItems)
    for (int i = 0; i < FFamRelItems->Count(); ++i) {
      auto* src = static_cast<TCdVar*>(FFamRelItems->Objects(i));
      CmbBxAddItem(cmbBxFamRel, FFamRelItems->Strings(i), src ? new TCdVar(src->Value) : nullptr);
    }
  cmbBxFamRel->setCurrentIndex(cmbBxFamRel->count() > 0 ? 0 : -1);
  SelectCmbBxItem(cmbBxFamRel, FQry->FieldValue(QStringLiteral("FAMREL_ID")));
  BindBox(dbEdEhPrsCd, FQry, "PRS_CD");
  BindBox(dbEdEhPrsCsIdBith, FQry, "PRSCS_ID_BITH");
  ShowDescr();
}

void TfrmPersChildEdt::ShowDescr() {
  dbTxtPrsDescr->setText(FQry ? FieldText(FQry, "C_PRS_DESCR") : QString());
  dbTxtPrsCsDescr->setText(FQry ? FieldText(FQry, "C_PRSCS_DESCR") : QString());
}

void TfrmPersChildEdt::LookupClick(int tag) {
  if (!FQry) return;
  if (tag == 1) {
    std::unique_ptr<TfrmPersLookup> dlg(TFormBase::CreateObj<TfrmPersLookup>(nullptr, DtMdObj));
    dlg->SetPerson(Patient());
    dlg->SetPrsCd(FEdtMode == 0 ? VarNull() : FQry->FieldValue(QStringLiteral("PRS_CD")));
    if (dlg->exec() != QDialog::Accepted) return;
    if (FQry->State() == dsBrowse) FQry->Edit();
    FQry->FieldByName(QStringLiteral("PRS_CD"))->SetValue(dlg->PrsCd());
    BindBox(dbEdEhPrsCd, FQry, "PRS_CD");
  } else if (tag == 2) {
    Word keyIdx = 0;
    QString caption;
    TIBQuery* l = gDtMdLookup->GetPrsCsLookupQry(int(VarToIntDef(FQry->FieldValue(QStringLiteral("PRS_CD_PAR")), -1)),
                                                 keyIdx, caption);
    if (!l) return;
    ShowLookupEhForField(FQry, QStringLiteral("PRSCS_ID_BITH"), l, false, keyIdx, caption);
    BindBox(dbEdEhPrsCsIdBith, FQry, "PRSCS_ID_BITH");
  }
  ShowDescr();
}

void TfrmPersChildEdt::OkClick() {
  if (!FQry) return;
  TField* famRel = FQry->FieldByName(QStringLiteral("FAMREL_ID"));
  // A link without relation would drop out of the dependants list: refused.
  if (cmbBxFamRel->currentIndex() < 0) {
    ShowErrorMsg(QStringLiteral("Не выбрано, кем является представитель!"));
    return;
  }
  if (const int id = GetCmbBxItemId(cmbBxFamRel); famRel->IsNull() || famRel->AsInteger() != id) {
    if (FQry->State() == dsBrowse) FQry->Edit();
    famRel->SetValue(id);
  }
  FPrsCd = FQry->FieldValue(QStringLiteral("PRS_CD"));
  if (PostAndApplyUpdates(DtMdObj->IBTrWrite(), FQry)) SetModalResult(QDialog::Accepted);
}

void TfrmPersChildEdt::reject() {
  if (FQry) CancelEditOrUpdates(FQry);
  TFormBase::reject();
}
