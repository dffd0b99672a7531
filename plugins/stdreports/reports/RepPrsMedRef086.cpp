/*
 * Prints a form about one person that is fed by variables alone, with no dataset built here.
 * Execute loads the person, the registration address and the head of the institution, then loads
 * the template and shows it. While the report runs, frxReportGetValue answers from that loaded
 * state, so the loading must come first.
 */
#include "RepPrsMedRef086.h"

#include "AppHandlers.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

TRepPrsMedRef086::TRepPrsMedRef086(const QString& repFileName, TDtMdObj* dtMdObj, int prsCd, const QDate& dt)
    : TRepBase(repFileName, dtMdObj), PrsCd(prsCd), Dt(dt) {}

bool TRepPrsMedRef086::Execute(bool show) {
  // Declared outside the try block, so its destructor clears the report's variables on success, on
  // a cancelled show and after an error alike.
  struct TClearVariables {
    TfrxReport& Report;
    ~TClearVariables() { Report.ClearVariables(); }
  } clear{*frxReport};
  try {
    Person->SetId(PrsCd);
    if (!Person->LoadOnDate(Dt)) throw Exception(Person->LastError());
    // The registration address and the institution's head.
    QString err;
    TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(),
                             QStringLiteral("SELECT ADDR_ID_REG, STRT_ID_REG, PRS_ADDR_REG, PRS_HS_NMB_REG, "
                                            "PRS_HS_LIT_REG, PRS_CRPS_NMB_REG, PRS_CRPS_LIT_REG, PRS_STRN_NMB_REG, "
                                            "PRS_STRN_LIT_REG, PRS_KV_REG FROM PERSON WHERE PRS_CD = :PRS_CD"),
                             {{QStringLiteral("PRS_CD"), PrsCd}}, err);
    if (!q) throw Exception(err);
    // Empty when the address module is absent or the person has no row; the form is still printed.
    PrsAddrReg = gDtMdAddr && !q->Eof() ? gDtMdAddr->GetPrsAddrText(q, QStringLiteral("_REG"), true) : QString();
    q->Close();
    TLPU lpu(DtMdObj);
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    LpuDoctMain = QStringLiteral("%1, %2, %3").arg(lpu.LpuHeadSurname(), lpu.LpuHeadName(), lpu.LpuHeadPatronymic());
    frxReport->LoadFromFile(RepFileName);
    frxReport->ClearDataSets();
    // With show false the report is loaded but not displayed, and the result is true.
    const bool shown = !show || frxReport->ShowReport(true);
    return shown;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

void TRepPrsMedRef086::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  // The history part may be null, in which case the three name variables are empty strings.
  TPrsHist* hist = Person->Hist();
  // Passed as a date value, not as text.
  if (varName == u"Dt") value = Dt;
  if (varName == u"PrsSurname") value = hist ? hist->Surname() : QString();
  if (varName == u"PrsName") value = hist ? hist->Name() : QString();
  if (varName == u"PrsPatronymic") value = hist ? VarToStr(hist->Patronymic()) : QString();
  if (varName == u"PrsDtBith") value = Person->DtBirth();
  if (varName == u"PrsAddrReg") value = PrsAddrReg;
  if (varName == u"PrsScStJobName") value = Person->JobName();
  if (varName == u"LPUDoctMain") value = LpuDoctMain;
}
