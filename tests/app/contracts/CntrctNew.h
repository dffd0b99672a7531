#pragma once
// A new contract record of a patient opened in the contract module with the
// values its editor requires: start, end and registration on the date,
// department 01, price kind 2, payment kind 1, price list 3, the
// representative's surname; posted. False when the record could not be opened.
#include "DMCntrct.h"
#include "FieldAccess.h"
#include "IBQuery.h"

#include <QDate>
#include <QVariant>

namespace cntrcttest {
inline bool OpenNewCntrct(TDtMdCntrct* dm, const QDate& dt, int lpuId, int prsId, const QVariant& nmbReg = QVariant()) {
  dm->SetCntrctId(-1);
  dm->SetCntrctTp(3);
  if (!dm->OpenCntrctEdt(-1, dt)) return false;
  TIBQuery* r = dm->IBqryCntrctEdt;
  r->Insert();
  // The editor's three choices, which the record takes when it is posted.
  dm->SetUslPriceTpId(2);
  dm->SetPKndId(1);
  dm->SetPayTppId(3);
  Fld(r, "PODR_CD_JOIN")->SetValue(QStringLiteral("01"));
  Fld(r, "CNTRCT_ID")->SetValue(-1);
  Fld(r, "LPU_ID")->SetValue(lpuId);
  for (const char* f : {"CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_DT_REG"}) Fld(r, f)->SetValue(dt);
  Fld(r, "CNTRCTTP_ID")->SetValue(3);
  Fld(r, "PRS_ID")->SetValue(prsId);
  Fld(r, "PKND_ID")->SetValue(1);
  Fld(r, "USLPRICETP_ID")->SetValue(2);
  for (const char* f : {"CNTRCT_ENABLED", "CNTRCT_QTTY_REQ", "CNTRCT_IS_MED", "CNTRCT_PASP_EXISTS"}) Fld(r, f)->SetValue(1);
  Fld(r, "CNTRCT_POLICY_OMS_REQ")->SetValue(0);
  if (nmbReg.isValid()) Fld(r, "CNTRCT_NMB_REG")->SetValue(nmbReg);
  Fld(r, "CNTRCT_PAR_SURNAME")->SetValue(QStringLiteral("Петров"));
  r->Post();
  return true;
}
}  // namespace cntrcttest
