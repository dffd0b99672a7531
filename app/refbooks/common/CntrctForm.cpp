#include "CntrctForm.h"

#include "AppDef.h"
#include "FormBase.h"
#include "FormRegistry.h"

QString UslTpIdText(const QStringList& ids) {
  QStringList out;
  for (const QString& s : ids) {
    bool ok = false;
    const int id = s.trimmed().toInt(&ok);
    if (ok) out << QString::number(id);
  }
  return out.join(QLatin1Char(','));
}

bool CntrctFormAvailable() { return FindFormClass(QLatin1String(cCntrctFormClass)) != nullptr; }

bool OpenCntrctForm(TFormBase* owner, QPointer<TFormBase>& kept, const QString& caption, TPerson* person,
                    const TCntrctCustomer& customer) {
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(cCntrctFormClass));
  if (!cls) return false;
  if (!kept) kept = cls->Make(owner);
  auto* form = dynamic_cast<ICntrctForm*>(kept.data());
  if (!form) return false;
  kept->setWindowTitle(caption);
  QWidget* main = owner->parentWidget() ? owner->parentWidget()->window() : owner->window();
  form->SetPerson(person);
  form->SetMainFormHeight(main->height());
  form->SetCustDescr(customer.Descr);
  form->SetUslTpIdLst(UslTpIdText(gPrivVar ? gPrivVar->UslTpIdLst : QStringList()));
  form->SetCntrctTp(customer.Kind);
  if (customer.Kind == 2)
    form->SetInsCmpId(customer.Id);
  else if (customer.Kind == 4)
    form->SetLpuId(customer.Id);
  else
    form->SetJobId(customer.Id);
  form->SetJournalMode(false);
  form->LoadFilterFromPrivVar();
  if (kept->isVisible())
    form->FormShow();
  else
    kept->show();
  return true;
}
