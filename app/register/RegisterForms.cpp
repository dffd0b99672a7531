/*
 * Fills the window-class registry with one entry per form, keyed by the class name as text, so
 * that a window can be looked up by name without including its header, as PrsVisDayLst.cpp does
 * with FindFormClass.
 */
#include "RegisterForms.h"

#include "BloodTstData.h"
#include "BloodTstDataLoad.h"
#include "BloodTstDataLst.h"
#include "BloodTstState.h"
#include "DocPrintReport.h"
#include "ExtraNotif.h"
#include "ExtraNotifLst.h"
#include "FormRegistry.h"
#include "ObrLst.h"
#include "Pers.h"
#include "PersAccount.h"
#include "PersCertifPay.h"
#include "PersCertifPayLst.h"
#include "PersCurs.h"
#include "PersCursLst.h"
#include "PersCursCfDfTr2.h"
#include "PersCursOMSEdt.h"
#include "PersInsWarr.h"
#include "PersVisLst.h"
#include "PrsDSChar.h"
#include "PrsIdent.h"
#include "PrsVisDayLst.h"
#include "VisitLst.h"

// A new form needs both its include above and a line here. The compiler checks the template
// argument but not the text beside it: a misspelt name still builds and shows up only when a
// lookup by the right name finds nothing, so the two must match letter for letter.
void RegisterRegisterForms() {
  // The print module of the printed payment certificate.
  RegisterDocPrintReport();
  RegisterFormClass<TfrmBloodTstData>(QStringLiteral("TfrmBloodTstData"));
  RegisterFormClass<TfrmBloodTstDataLoad>(QStringLiteral("TfrmBloodTstDataLoad"));
  RegisterFormClass<TfrmBloodTstDataLst>(QStringLiteral("TfrmBloodTstDataLst"));
  RegisterFormClass<TfrmBloodTstState>(QStringLiteral("TfrmBloodTstState"));
  RegisterFormClass<TfrmPers>(QStringLiteral("TfrmPers"));
  RegisterFormClass<TfrmPersCertifPay>(QStringLiteral("TfrmPersCertifPay"));
  RegisterFormClass<TfrmPersInsWarr>(QStringLiteral("TfrmPersInsWarr"));
  RegisterFormClass<TfrmPersAccount>(QStringLiteral("TfrmPersAccount"));
  RegisterFormClass<TfrmPersCertifPayLst>(QStringLiteral("TfrmPersCertifPayLst"));
  RegisterFormClass<TfrmExtraNotif>(QStringLiteral("TfrmExtraNotif"));
  RegisterFormClass<TfrmExtraNotifLst>(QStringLiteral("TfrmExtraNotifLst"));
  RegisterFormClass<TfrmPersCurs>(QStringLiteral("TfrmPersCurs"));
  RegisterFormClass<TfrmPersCursLst>(QStringLiteral("TfrmPersCursLst"));
  RegisterFormClass<TfrmPersCursOMSEdt>(QStringLiteral("TfrmPersCursOMSEdt"));
  // This class has no include of its own name above; its declaration arrives through one of the
  // other headers, so removing an include that seems unrelated can break this line.
  RegisterFormClass<TfrmPersCursCfDfTr>(QStringLiteral("TfrmPersCursCfDfTr"));
  RegisterFormClass<TfrmPersCursCfDfTr2>(QStringLiteral("TfrmPersCursCfDfTr2"));
  RegisterFormClass<TfrmPrsIdent>(QStringLiteral("TfrmPrsIdent"));
  RegisterFormClass<TfrmPersVisLst>(QStringLiteral("TfrmPersVisLst"));
  RegisterFormClass<TfrmObrLst>(QStringLiteral("TfrmObrLst"));
  RegisterFormClass<TfrmPrsVisDayLst>(QStringLiteral("TfrmPrsVisDayLst"));
  RegisterFormClass<TfrmPrsDSChar>(QStringLiteral("TfrmPrsDSChar"));
  RegisterFormClass<TfrmVisitLst>(QStringLiteral("TfrmVisitLst"));
}
