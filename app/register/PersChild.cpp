// The register window as the hub of the patient's windows: the child
// windows by code, the search requested by the dependants window, the
// current patient object and the address labels.
#include "Pers.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {
// The codes of the windows the register window keeps a reference to.
constexpr int cChildCodes[] = {0, 1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

QDate TfrmPers::WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

bool TfrmPers::IsChildCode(int code) { return std::find(std::begin(cChildCodes), std::end(cChildCodes), code) != std::end(cChildCodes); }

TFormBase* TfrmPers::ChildForm(int code) const {
  const auto it = FChildren.find(code);
  return it == FChildren.end() ? nullptr : it->second.data();
}

TFormBase* TfrmPers::GetChildForm(int code, const std::function<TFormBase*()>& make) {
  if (!IsChildCode(code)) return make();
  QPointer<TFormBase>& ref = FChildren[code];
  if (!ref) ref = make();
  return ref;
}

void TfrmPers::ChildFormFree(int code) {
  if (IsChildCode(code)) FChildren[code] = nullptr;
}

// The dependants window has stored the patient to find.
void TfrmPers::FindPrsMsg() {
  const int prsCd = DtMdPers->PrsCdFind;
  if (prsCd != -1) {
    SetSearchKind(1);
    actGoToFilterExecute();
    lEdPrsCd->setText(QString::number(prsCd));
    btnSearchClick(this);
  }
  DtMdPers->SetPrsCdPar(-1);
}

void TfrmPers::PersDataChange(TField* field) {
  if (!lblPrsAddrReg) return;
  TDataSet* q = DtMdPers->IBqryPers;
  ShowAddrLabels(!q->Active() || q->IsEmpty());
  for (QWidget* t : FDescrTexts) t->update();
  if (field) LoadPerson(QStringLiteral("frmPers.DataChange"));
  UpdateActions();
}

void TfrmPers::ShowAddrLabels(bool clear) {
  const TAddrLabel* labels[] = {&DtMdPers->AddrRegLabel, &DtMdPers->AddrPlcLabel};
  QLabel* targets[] = {lblPrsAddrReg, lblPrsAddrPlc};
  for (int i = 0; i < 2; ++i) {
    QLabel* l = targets[i];
    l->setText(clear ? QString() : labels[i]->Text);
    QFont f = l->font();
    f.setBold(!clear && labels[i]->Bold);
    l->setFont(f);
    QPalette p = l->palette();
    const TAddrColor c = clear ? TAddrColor::None : labels[i]->Color;
    p.setColor(QPalette::WindowText, c == TAddrColor::Navy ? QColor(0, 0, 128)
                                     : c == TAddrColor::Red ? QColor(Qt::red)
                                                            : palette().color(QPalette::WindowText));
    l->setPalette(p);
  }
}

// The current patient into the module's patient object on the work date;
// a failure is shown under the caption.
void TfrmPers::LoadPerson(const QString& caption) {
  TDataSet* q = DtMdPers->IBqryPers;
  if (!q->Active() || q->IsEmpty()) return;
  TPerson* person = DtMdPers->Person;
  person->SetId(q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
  if (!person->LoadOnDate(WorkDate()))
    ShowErrorMsgCaption(caption, person->LastError());
}

void TfrmPers::dbgPersDnEditButtonClick() {
  TDataSet* q = DtMdPers->IBqryPers;
  if (!q->Active() || q->IsEmpty() || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* lookup =
      gDtMdLookup->GetPrsDspVisLookupQry(q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), keyIdx, caption);
  if (!lookup) {
    ShowErrorMsg(gDtMdLookup->LastErrMsg());
    return;
  }
  QVariant value = VarNull();
  ShowLookupEh(lookup, value, caption, false, keyIdx);
}
