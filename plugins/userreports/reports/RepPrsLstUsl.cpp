/*
 * Fills the extended patient list's parameters and words its title and filter description. The
 * constructor copies each filter as a pair, a flag and an id list, onto the fields inherited from
 * TRepPrsLst. Prepare then has DefineSel lay out the result set through DefineFields, and
 * GetRepPrmDescr puts its own filter lines among the numbered lines of the parent.
 */
#include "RepPrsLstUsl.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "PlugInPrm.h"

// ------------------------------------------------------ the extended list

TRepPrsLstUsl::TRepPrsLstUsl(TDtMdObj* dtMdObj, const TReportPrm* prm) : TRepPrsLst(dtMdObj, prm) {
  Ext = true;
  IsPrmDtChecked = true;  // the period always applies
  IsPrmDSCharChecked = prm->IsPrmDSCharChecked;
  DSChCdSet = prm->DSChCdSet.Get();
  IsInsCmpChecked = prm->IsInsCmpChecked;
  InsCmpIdSet = prm->InsCmpIdSet.Get();
  IsJobChecked = prm->IsJobChecked;
  JobIdSet = prm->JobIdSet.Get();
  PrmRCCWChecked = prm->PrmRCCWChecked;
  RCCWCdSet = prm->RCCWCdSet.Get();
}

// A failure comes back as false with its text in ErrMsg, not as an exception; ErrMsg is emptied
// first so that no older message survives a good run.
bool TRepPrsLstUsl::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([this](TClientDataSet& ds) { DefineFields(ds); });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TRepPrsLstUsl::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов по услуге за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsLstUsl::GetRepPrmDescr(QString& descr) {
  QStringList lines;
  for (int i = 1; i <= 8; ++i) lines << DescrLine(i);
  lines << QStringLiteral("Характер заболевания: ") + FilterLine(6, IsPrmDSCharChecked, DSChCdSet);
  lines << DescrLine(9) << DescrLine(10);
  lines << QStringLiteral("СМО: ") + RepFilterDescr(*AppProcObj, 17, IsInsCmpChecked, InsCmpIdSet);
  lines << QStringLiteral("Место работы: ") + RepFilterDescr(*AppProcObj, 16, IsJobChecked, JobIdSet);
  lines << QStringLiteral("Страна: ") + RepFilterDescr(*AppProcObj, 32, PrmRCCWChecked, RCCWCdSet);
  descr = lines.join(QStringLiteral("\r\n"));
}
