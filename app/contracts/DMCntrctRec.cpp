// The rules the contract record carries while it is edited: the defaults of
// a new contract, of a copy and of an additional agreement, the handlers of
// its fields, the checks before it is posted, and the representative.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPersPar.h"
#include "UnPerson.h"
#include "UnVarPrm.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <initializer_list>

namespace {
// Without the gPrivVar settings object the system date stands in, so a date is available in either
// case.
QDate CntrctRecWorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
// The value -1 stands for no LPU chosen, and the PODR_CD_JOIN rule below tests for exactly that
// number.
int CntrctRecLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
QString CntrctRecMissing(const char* caption) {
  return QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(caption));
}
// Rule handlers and defaults pass values through here, so a value that counts as clear reaches the
// field as a plain null and the IsNull tests in RecordBeforePost see it.
QVariant CntrctRecOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
// An empty string would count as a value in an IsNull test, so it is turned into null first.
QVariant CntrctRecTextOrNull(const QString& v) { return v.isEmpty() ? VarNull() : QVariant(v); }

// The representative's own columns of a contract.
const char* const cCntrctRecParCols[] = {"CNTRCT_PAR_SURNAME",   "CNTRCT_PAR_NAME",     "CNTRCT_PAR_PATRONYMIC",
                                         "CNTRCT_PAR_PASP_SER",  "CNTRCT_PAR_PASP_NMB", "CNTRCT_PAR_PASP_DESCR",
                                         "CNTRCT_PAR_PASP_DT",   "CNTRCT_PAR_ADDR_DESCR", "CNTRCT_FAMREL_NAME"};

// Sets a flag of the module while it lives, then puts it back.
struct TCntrctRecFlag {
  // Held by reference, so the flag has to outlive this object. Here it is a member of the module
  // and the guard is a local, which keeps that order.
  bool& Flag;
  bool Before;
  // Before is read in the initializer list, ahead of the assignment in the body. Nested guards
  // therefore each put back what they found, not simply false.
  TCntrctRecFlag(bool& flag, bool value) : Flag(flag), Before(flag) { Flag = value; }
  // Runs on an exception as well, so a SetValue that throws halfway through a copy can't leave the
  // department rules switched off.
  ~TCntrctRecFlag() { Flag = Before; }
};
}  // namespace

// Turns a validator's false into an exception carrying its text. The callers write
// Refuse(Validate...(..., e), e): the validator fills e while the arguments are evaluated, and
// because error is a reference to that same e, the message is there whatever the order of
// evaluation.
void TDtMdCntrct::Refuse(bool ok, const QString& error) const {
  if (!ok) throw Exception(error);
}

// Hangs the rules on the edit query and its fields. The lookups work in pairs: OnValidate asks the
// validator, which gets FPrm to fill, and OnChange then copies the related columns out of FPrm.
// FPrm is one scratch object shared by these pairs, so an OnChange depends on the validation of
// its own field having run just before it.
void TDtMdCntrct::MakeRecordRules() {
  TIBQuery* q = IBqryCntrctEdt;
  q->OnNewRecord = [this](TDataSet* ds) { RecordNewRecord(ds); };
  q->BeforePost = [this](TDataSet* ds) { RecordBeforePost(ds); };
  // A calculation handler already installed is kept and runs first. It has to be read before the
  // assignment below, otherwise the new handler would replace it. Calling this method again would
  // wrap the handler once more.
  const auto prevCalc = q->OnCalcFields;
  q->OnCalcFields = [this, prevCalc](TDataSet* ds) {
    if (prevCalc) prevCalc(ds);
    QString text;
    GetCntrctPrsParDescr(ds, text);
    SetCut(Fld(ds, "C_PRS_PAR_DESCR"), text);
  };
  // Mirrors the begin date into the module at each change, so the member follows the field without
  // waiting for a post.
  Fld(q, "CNTRCT_DT_BEG")->OnChange = [this](TField* f) { FCntrctDtBegEdt = f->Value(); };
  // Erased text becomes null, not an empty string, so the column has one form of "no number".
  Fld(q, "CNTRCT_NMB_REG")->OnSetText = [](TField* f, const QString& text) {
    if (text.isEmpty()) f->Clear();
    else f->SetAsString(text);
  };
  // The same null rule for the representative's names; text that is not empty also passes through
  // UpperFirstChar before it is stored.
  for (const char* name : {"CNTRCT_PAR_SURNAME", "CNTRCT_PAR_NAME", "CNTRCT_PAR_PATRONYMIC"})
    Fld(q, name)->OnSetText = [](TField* f, const QString& text) {
      if (text.isEmpty()) f->Clear();
      else f->SetAsString(UpperFirstChar(text));
    };
  // A code of blanks alone counts as erased. The trim serves only this test: other text is stored
  // as typed, blanks included.
  Fld(q, "JOB_CD_JOIN")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) f->Clear();
    else f->SetAsString(text);
  };
  Fld(q, "JOB_CD_JOIN")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidateJobCd(f->Value(), false, FPrm, e), e);
  };
  // The code is what the user edits, while JOB_ID is what RecordBeforePost checks. An erased code
  // must clear id and name together, or the row would go on pointing at the former employer.
  Fld(q, "JOB_CD_JOIN")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    const bool none = f->IsNull();
    Fld(ds, "JOB_ID")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.JobId));
    Fld(ds, "JOB_NAME_JOIN")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.JobNameJoin));
  };
  Fld(q, "INSC_ID")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidateInsCmpCd(f->Value(), false, FPrm, e), e);
  };
  // The insurer's code, name and the three region columns change as one set, so the row can't show
  // one company with the region of another.
  Fld(q, "INSC_ID")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    const bool none = f->IsNull();
    Fld(ds, "INSC_CDE")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.InsCCde));
    Fld(ds, "INSC_NAME")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.InsCName));
    Fld(ds, "RGN_CD")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.RgnCd));
    Fld(ds, "RGN_NAME")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.RgnName));
    Fld(ds, "RGN_SOCR")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.RgnSocr));
  };
  // This pair exchanges its values through the global gVarPrm instead of FPrm. A null field is
  // passed on as -1.
  Fld(q, "LPU_ID_CUST")->OnValidate = [](TField* f) { GarvioValidateLPU(f->IsNull() ? -1 : f->AsInteger()); };
  Fld(q, "LPU_ID_CUST")->OnChange = [](TField* f) {
    TDataSet* ds = f->DataSet();
    // Besides an empty field, a gVarPrm with LPUId -1 also blanks the columns, so its other values
    // are not read as a customer's.
    const bool none = f->IsNull() || gVarPrm.LPUId == -1;
    Fld(ds, "RGN_CD_LPU_CUST")->SetValue(none ? VarNull() : CntrctRecTextOrNull(gVarPrm.RgnCd.Get()));
    Fld(ds, "LPU_CD_CUST")->SetValue(none ? VarNull() : CntrctRecTextOrNull(gVarPrm.LPUCd.Get()));
    Fld(ds, "LPU_NAME_CUST")->SetValue(none ? VarNull() : CntrctRecTextOrNull(gVarPrm.LPUName.Get()));
  };
  Fld(q, "PODR_CD_JOIN")->OnValidate = [this](TField* f) {
    // Set while a whole department is being copied from another contract. The code, name and id
    // then arrive as separate columns, and this check would test the copied code against the
    // current LPU.
    if (FNoPodrRules) return;
    // The department code is looked up within one LPU, so without a chosen LPU there is nothing to
    // look in and the user is sent to the settings.
    if (CntrctRecLpuId() == -1)
      throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
    QString e;
    Refuse(gDtMdValidate->ValidatePodrCd(CntrctRecLpuId(), f->Value(), false, FPrm, e), e);
  };
  Fld(q, "PODR_CD_JOIN")->OnChange = [this](TField* f) {
    // Has to be skipped together with the validation: without it FPrm holds no fresh department,
    // and old values would land in PODR_ID and PODR_NAME_JOIN.
    if (FNoPodrRules) return;
    TDataSet* ds = f->DataSet();
    const bool none = f->IsNull();
    Fld(ds, "PODR_ID")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PodrId));
    Fld(ds, "PODR_NAME_JOIN")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PodrNameJoin));
  };
  Fld(q, "PRGUSL_CD")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidatePrgUslCd(f->Value(), false, FPrm, e), e);
  };
  Fld(q, "PRGUSL_CD")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    const bool none = f->IsNull();
    Fld(ds, "PRGUSL_ID")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrgUslId));
    Fld(ds, "PRGUSL_NAME")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrgUslName));
  };
  // The caption "Пациент" is handed to the validator along with the value; the other lookups here
  // pass none.
  Fld(q, "PRS_ID")->OnValidate = [this](TField* f) {
    QString e;
    Refuse(gDtMdValidate->ValidatePrsCd(f->Value(), false, QStringLiteral("Пациент"), FPrm, e), e);
  };
  Fld(q, "PRS_ID")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    const bool none = f->IsNull();
    Fld(ds, "PRS_SURNAME")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrsSurname));
    Fld(ds, "PRS_NAME")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrsName));
    Fld(ds, "PRS_PATRONYMIC")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrsPatronymic));
    Fld(ds, "PRS_SEX")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrsSex));
    Fld(ds, "PRS_DT_BITH")->SetValue(none ? VarNull() : CntrctRecOrNull(FPrm.PrsDtBith));
  };
  // There is no validation for this field. The description starts as null, so it ends up blank
  // when the id is null or the lookup leaves the variable untouched.
  Fld(q, "DOCTSPC_ID")->OnChange = [](TField* f) {
    QVariant descr = VarNull();
    if (!f->IsNull()) gDtMdValidate->GetDoctSpcDescrById(f->AsInteger(), descr);
    Fld(f->DataSet(), "DOCTSPC_DESCR")->SetValue(CntrctRecOrNull(descr));
  };
}

// The representative object follows every opening: from the contract's own
// values, or for an additional agreement from its main contract's.
void TDtMdCntrct::RecordAfterOpen(TDataSet* ds) {
  // Starts from a blank object before the emptiness test, so an empty result doesn't keep the
  // representative of the contract opened before.
  FCntrctPrsPar = TCntrctPrsPar();
  if (ds->IsEmpty()) return;
  // The suffix picks the set of columns. With CNTRCT_ID_PAR null the surname comes from
  // CNTRCT_PAR_SURNAME; with a main contract given it comes from CNTRCT_PAR_SURNAME_MN.
  const QString sfx = Fld(ds, "CNTRCT_ID_PAR")->IsNull() ? QString() : QStringLiteral("_MN");
  const auto text = [ds, &sfx](const char* name) { return ds->FieldByName(QLatin1String(name) + sfx)->AsString(); };
  FCntrctPrsPar.SetSurname(text("CNTRCT_PAR_SURNAME"));
  FCntrctPrsPar.SetName(text("CNTRCT_PAR_NAME"));
  FCntrctPrsPar.SetPatronymic(text("CNTRCT_PAR_PATRONYMIC"));
  FCntrctPrsPar.SetPaspSer(text("CNTRCT_PAR_PASP_SER"));
  FCntrctPrsPar.SetPaspNmb(text("CNTRCT_PAR_PASP_NMB"));
  FCntrctPrsPar.SetPaspDescr(text("CNTRCT_PAR_PASP_DESCR"));
  // Taken as a raw value and not as text, so a missing passport date stays null.
  FCntrctPrsPar.SetPaspDt(ds->FieldByName(QStringLiteral("CNTRCT_PAR_PASP_DT") + sfx)->Value());
  FCntrctPrsPar.SetFamRelName(text("CNTRCT_FAMREL_NAME"));
  FCntrctPrsPar.SetAddr(text("CNTRCT_PAR_ADDR_DESCR"));
}

// Fills a new row in layers, where a later layer overrides an earlier one: plain defaults, then
// the copy or the main contract, then the patient, the type and dates, the customer, and last the
// user's initial settings. Moving a step changes which value wins. An exception is reported here
// and not passed on, so the row keeps whatever was filled up to that point.
void TDtMdCntrct::RecordNewRecord(TDataSet* ds) {
  try {
    // Mode 0 with a main contract given means an additional agreement. Mode 2 is a copy and is
    // never treated as one, even if FCntrctIdPar is set.
    const bool agreement = FEdtMode == 0 && !VarIsClear(FCntrctIdPar);
    FPKndId = VarNull();
    // An agreement keeps the price kind and price list that the module already holds; the payment
    // variant above is reset in both cases.
    if (!agreement) {
      FUslPriceTpId = VarNull();
      FPayTppId = VarNull();
    }
    FCntrctId = -1;
    Fld(ds, "CNTRCT_ID")->SetValue(-1);
    Fld(ds, "LPU_ID")->SetValue(CntrctRecLpuId());
    Fld(ds, "CNTRCT_POLICY_OMS_REQ")->SetValue(0);
    for (const char* f : {"CNTRCT_QTTY_REQ", "CNTRCT_IS_MED", "CNTRCT_ENABLED", "CNTRCT_PASP_EXISTS"})
      Fld(ds, f)->SetValue(1);
    // Runs after the defaults, so source values replace them, and before the type, dates and main
    // contract below, which a copy therefore doesn't inherit.
    if (FEdtMode == 2) RecordNewCopy(ds);
    if (agreement) RecordNewAgreement(ds);
    // Only a plain new contract with a known person gets these values, and only if the person's
    // data could be loaded for the work date.
    if (FEdtMode == 0 && !agreement && FPerson->Id() != -1 && FPerson->LoadOnDate(CntrctRecWorkDate())) {
      // The patient pays for himself.
      TPrsHist* h = FPerson->Hist();
      Fld(ds, "CNTRCT_PAR_SURNAME")->SetValue(CntrctRecTextOrNull(h->Surname()));
      Fld(ds, "CNTRCT_PAR_NAME")->SetValue(CntrctRecTextOrNull(h->Name()));
      Fld(ds, "CNTRCT_PAR_PATRONYMIC")->SetValue(CntrctRecOrNull(h->Patronymic()));
      Fld(ds, "CNTRCT_PAR_PASP_SER")->SetValue(CntrctRecOrNull(FPerson->PaspSer()));
      Fld(ds, "CNTRCT_PAR_PASP_NMB")->SetValue(CntrctRecOrNull(FPerson->PaspNmb()));
      Fld(ds, "CNTRCT_PAR_PASP_DESCR")->SetValue(CntrctRecOrNull(FPerson->PaspDescr));
      Fld(ds, "CNTRCT_PAR_PASP_DT")->SetValue(CntrctRecOrNull(FPerson->PaspDt()));
      Fld(ds, "CNTRCT_PAR_ADDR_DESCR")->SetValue(CntrctRecOrNull(FPerson->AddrReg()));
    }
    Fld(ds, "CNTRCTTP_ID")->SetValue(FCntrctTp);
    // All three dates start at the work date, for a copy too: a source running from 1 March to 31
    // March, copied on 10 April, gives 10 April three times.
    for (const char* f : {"CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCT_DT_REG"}) Fld(ds, f)->SetValue(CntrctRecWorkDate());
    Fld(ds, "CNTRCT_ID_PAR")->SetValue(CntrctRecOrNull(FCntrctIdPar));
    // The customer of the kind (a field left empty when there is none).
    switch (FCntrctTp) {
      case 1:
        if (!VarIsClear(FJobId)) {
          // The module knows the id, but the field rules hang on the code. Setting JOB_CD_JOIN
          // lets its handlers fill JOB_ID and the name, so the id is translated back to a code
          // first.
          const QVariant cd = QryGetValue(
              FQry->IBqryRead2(),
              QStringLiteral("SELECT JOB_CD_JOIN FROM JOB WHERE JOB_ID = %1").arg(VarToIntDef(FJobId, -1)), 0);
          if (!VarIsClear(cd)) Fld(ds, "JOB_CD_JOIN")->SetValue(cd);
        }
        break;
      case 2:
        // Here the id is itself the field with the rules, so it can be assigned directly; the same
        // goes for PRS_ID and LPU_ID_CUST below.
        if (!VarIsClear(FInsCmpId)) Fld(ds, "INSC_ID")->SetValue(FInsCmpId);
        break;
      case 3:
        if (FPerson->Id() != -1) Fld(ds, "PRS_ID")->SetValue(FPerson->Id());
        break;
      case 4:
        if (!VarIsClear(FLPUIdCust)) Fld(ds, "LPU_ID_CUST")->SetValue(FLPUIdCust);
        break;
      default: break;
    }
    // An agreement is left out because it has already taken the doctor of its main contract.
    if (!agreement && !VarIsClear(FDoctSpcId)) Fld(ds, "DOCTSPC_ID")->SetValue(FDoctSpcId);
    // The user's own starting values come last and win over those above; -1 means that no such
    // value is set. The three price settings apply to agreements as well, so they also replace the
    // price kind and list kept at the top.
    if (gPrivVar && gPrivVar->IsCntrctInitRec) {
      if (gPrivVar->CntrctUslPriceTpIdInit != -1) FUslPriceTpId = gPrivVar->CntrctUslPriceTpIdInit;
      if (gPrivVar->CntrctTppIdInit != -1) FPayTppId = gPrivVar->CntrctTppIdInit;
      if (gPrivVar->CntrctPKndIdInit != -1) FPKndId = gPrivVar->CntrctPKndIdInit;
      if (!agreement && gPrivVar->CntrctPodrIdInit != -1) {
        QString cd;
        // The setting holds an id, while the department rules start from the code. An id for which
        // no code comes back leaves the department alone.
        FAppProcObj->GetPodrCd(gPrivVar->CntrctPodrIdInit, cd);
        if (!cd.isEmpty()) Fld(ds, "PODR_CD_JOIN")->SetValue(cd);
      }
      // A doctor given by the caller goes before the one in the settings.
      if (!agreement && VarIsClear(FDoctSpcId) && gPrivVar->CntrctDoctSpcIdInit != -1)
        Fld(ds, "DOCTSPC_ID")->SetValue(gPrivVar->CntrctDoctSpcIdInit);
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Every data field of the new row takes the copy source's value of the same
// name; the key and the numbers are the new contract's own.
void TDtMdCntrct::RecordNewCopy(TDataSet* ds) {
  TIBQuery* src = IBqrySel;
  src->Close();
  // The edit query's own text is reused, so the source has the same columns under the same names,
  // joined ones included, and the loop can match them by name.
  src->SetSQL(IBqryCntrctEdt->SQL());
  src->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(FCntrctIdSrc);
  src->ParamByName(QStringLiteral("CntrctDtBeg")).SetAsDate(CntrctRecWorkDate());
  src->Open();
  if (!src->IsEmpty()) {
    // The department's code, name and id are all copied from the source, so its rules are held
    // off. Only those two handlers look at this flag; the rules of the other fields stay in force
    // during the loop.
    TCntrctRecFlag noPodr(FNoPodrRules, true);
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Field(i);
      // Calculated fields get their value from OnCalcFields and are not stored, so there is
      // nothing to copy into them.
      if (f->IsCalculated()) continue;
      // An empty source value leaves the new row's own (its defaults).
      if (TField* s = src->FindField(f->FieldName()); s && !s->IsNull()) f->SetValue(s->Value());
    }
  }
  src->Close();
  // The loop has just overwritten the key with that of the source. Without this the new row would
  // carry the id of an existing contract.
  Fld(ds, "CNTRCT_ID")->SetValue(-1);
  // Both numbers belong to the source contract and are emptied, so the copy doesn't repeat them.
  Fld(ds, "CNTRCT_NMB")->Clear();
  Fld(ds, "CNTRCT_NMB_REG")->Clear();
}

// A new agreement shows its main contract's representative and takes its
// department and doctor.
void TDtMdCntrct::RecordNewAgreement(TDataSet* ds) {
  TIBQuery* src = IBqrySel;
  src->Close();
  src->SetSQL(QStringLiteral("SELECT C.CNTRCT_PAR_SURNAME, C.CNTRCT_PAR_NAME, C.CNTRCT_PAR_PATRONYMIC, "
                             "C.CNTRCT_PAR_PASP_SER, C.CNTRCT_PAR_PASP_NMB, C.CNTRCT_PAR_PASP_DESCR, C.CNTRCT_PAR_PASP_DT, "
                             "C.CNTRCT_PAR_ADDR_DESCR, C.CNTRCT_FAMREL_NAME, C.PODR_ID, C.DOCTSPC_ID, P.PODR_CD_JOIN, "
                             "P.PODR_NAME_JOIN FROM CONTRACT C LEFT OUTER JOIN PODR P ON (P.PODR_ID = C.PODR_ID) "
                             "WHERE C.CNTRCT_ID = :CNTRCT_ID"));
  // A main contract id that can't be read as a number becomes -1.
  src->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(int(VarToIntDef(FCntrctIdPar, -1)));
  src->Open();
  if (!src->IsEmpty()) {
    // The values go into the "_MN" columns and not into the agreement's own ones, the same set
    // that RecordAfterOpen reads for a row with a main contract.
    for (const char* col : cCntrctRecParCols)
      ds->FieldByName(QLatin1String(col) + QStringLiteral("_MN"))->SetValue(src->FieldByName(QLatin1String(col))->Value());
    // Code, name and id come from one row of the main contract and already belong together, so the
    // department rules must not look them up again. The doctor's handler doesn't test the flag and
    // still fills the description.
    TCntrctRecFlag noPodr(FNoPodrRules, true);
    for (const char* col : {"PODR_CD_JOIN", "PODR_NAME_JOIN", "PODR_ID", "DOCTSPC_ID"})
      Fld(ds, col)->SetValue(Val(src, col));
  }
  src->Close();
}

// The price kind, payment variant and price list live in module members while the record is
// edited. They are written to the row first, because the checks below read the row. The first
// check that fails throws, which stops the post with that one message.
void TDtMdCntrct::RecordBeforePost(TDataSet* ds) {
  Fld(ds, "USLPRICETP_ID")->SetValue(CntrctRecOrNull(FUslPriceTpId));
  Fld(ds, "PKND_ID")->SetValue(CntrctRecOrNull(FPKndId));
  Fld(ds, "TPP_ID")->SetValue(CntrctRecOrNull(FPayTppId));
  // These null checks come before the comparison below, which needs two real dates.
  for (const auto& [field, caption] : std::initializer_list<std::pair<const char*, const char*>>{
           {"CNTRCT_DT_BEG", "Дата нач"}, {"CNTRCT_DT_END", "Дата кон"}, {"CNTRCT_DT_REG", "Дата рег"}})
    if (Fld(ds, field)->IsNull()) throw Exception(CntrctRecMissing(caption));
  // Equal dates pass, so a contract of one day is allowed: 10 April to 10 April is accepted, 10
  // April to 9 April is refused.
  if (Fld(ds, "CNTRCT_DT_END")->AsDate() < Fld(ds, "CNTRCT_DT_BEG")->AsDate())
    throw Exception(QStringLiteral("'Дата нач' больше 'Дата кон' договора"));
  if (Fld(ds, "USLPRICETP_ID")->IsNull()) throw Exception(CntrctRecMissing("Вид прейскуранта"));
  if (Fld(ds, "PKND_ID")->IsNull()) throw Exception(CntrctRecMissing("Вариант оплаты"));
  // The price list is compulsory only for price kind 1; with another kind it may stay null.
  if (Fld(ds, "TPP_ID")->IsNull() && Fld(ds, "USLPRICETP_ID")->AsInteger() == 1)
    throw Exception(QStringLiteral("Не указан прейскурант для единого прейскуранта"));
  // A null was dealt with above. The number -1 is not null and would get past that test, so it is
  // refused separately.
  if (!Fld(ds, "TPP_ID")->IsNull() && Fld(ds, "TPP_ID")->AsInteger() == -1)
    throw Exception(QStringLiteral("Недопустимое значение поля 'Прейскурант'"));
  if (FCntrctTp == 3 && Fld(ds, "PODR_ID")->IsNull()) throw Exception(CntrctRecMissing("Подразд"));
  if (FCntrctTp == 3 && gGlbVar && gGlbVar->CntrctExctvReq && Fld(ds, "DOCTSPC_ID")->IsNull())
    throw Exception(QStringLiteral("Значение поля 'Мед перс ответственный' должны быть указаны обязательно!"));
  // The ids are checked, not the codes the user typed: JOB_ID is filled by the rule of its code
  // field. The three types share the one caption "Код" in the message.
  if ((FCntrctTp == 1 && Fld(ds, "JOB_ID")->IsNull()) || (FCntrctTp == 2 && Fld(ds, "INSC_ID")->IsNull()) ||
      (FCntrctTp == 4 && Fld(ds, "LPU_ID_CUST")->IsNull()))
    throw Exception(CntrctRecMissing("Код"));
  if (FCntrctTp == 3 && Fld(ds, "PRS_ID")->IsNull()) throw Exception(CntrctRecMissing("Пациент"));
}

// ---------------------------------------------------------------- representative

void TDtMdCntrct::GetCntrctPrsParDescr(TDataSet* ds, QString& text) const {
  // Emptied first, so the early return below gives the caller an empty text and not the former
  // one.
  text.clear();
  // Either a person code or a surname is enough for a description. A row with only a surname gives
  // "<Код: не задан>; ФИО: ...", followed by the marks for missing sex and birth date.
  if (Fld(ds, "PRS_ID_PAR")->IsNull() && Fld(ds, "CNTRCT_PAR_SURNAME")->IsNull()) return;
  const QString code = Fld(ds, "PRS_ID_PAR")->IsNull() ? QStringLiteral("<Код: не задан>")
                                                       : QStringLiteral("Код: %1").arg(Fld(ds, "PRS_ID_PAR")->AsInteger());
  const QString sex = Fld(ds, "CNTRCT_PAR_SEX")->IsNull() ? QStringLiteral("<Пол: не задан>")
                                                          : QStringLiteral("Пол: %1").arg(Txt(ds, "CNTRCT_PAR_SEX"));
  const QString birth = Fld(ds, "CNTRCT_PAR_DT_BITH")->IsNull()
                            ? QStringLiteral("<ДР: не задан>")
                            : QStringLiteral("ДР: %1").arg(DateToStr(Fld(ds, "CNTRCT_PAR_DT_BITH")->AsDate()));
  // The arguments go in by a single arg call, which replaces the markers in one pass. With chained
  // calls a "%2" inside a name would be taken for a marker.
  text = QStringLiteral("%1; ФИО: %2 %3 %4; %5; %6")
             .arg(code, Txt(ds, "CNTRCT_PAR_SURNAME"), Txt(ds, "CNTRCT_PAR_NAME"), Txt(ds, "CNTRCT_PAR_PATRONYMIC"), sex,
                  birth);
}

// Copies a person linked to the patient into the contract row as representative. The row must
// already be in edit or insert state, otherwise the result is false and no message is shown. If no
// such link exists, the row stays as it is and the result is still true.
bool TDtMdCntrct::FillCntrctPrsPar(int prsId, int prsIdPar, TDataSet* ds) {
  if (ds->State() != dsEdit && ds->State() != dsInsert) return false;
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // Starts from the PERSPAR link between the two people, so a person who isn't linked to this
    // patient isn't found. Names and sex come from the person's history on the current date, the
    // passport and address from the person record.
    q->SetSQL(QStringLiteral(
        "SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_PASP_SER, P.PRS_PASP_NMB, "
        "P.PRS_PASP_DESCR, P.PRS_PASP_DT, P.PRS_ADDR_REG, F.FAMREL_NAME FROM PERSPAR PP "
        "INNER JOIN PERSON P ON (P.PRS_CD = PP.PRS_CD_PAR) LEFT OUTER JOIN FAMREL F ON (F.FAMREL_ID = PP.FAMREL_ID) "
        "LEFT OUTER JOIN GET_PERSHIST(PP.PRS_CD_PAR, CURRENT_DATE) H ON (H.PRS_ID_OUT = PP.PRS_CD_PAR) "
        "WHERE (PP.PRS_CD = :PRS_CD) AND (PP.PRS_CD_PAR = :PRS_CD_PAR)"));
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsId);
    q->ParamByName(QStringLiteral("PRS_CD_PAR")).SetAsInteger(prsIdPar);
    q->Open();
    if (!q->IsEmpty()) {
      Fld(ds, "PRS_ID_PAR")->SetValue(prsIdPar);
      // The columns are matched by position, not by name. The list below must keep the order of
      // the SELECT: position 3 is PRS_SEX for CNTRCT_PAR_SEX, position 10 is FAMREL_NAME for
      // CNTRCT_FAMREL_NAME.
      int i = 0;
      for (const char* col : {"CNTRCT_PAR_SURNAME", "CNTRCT_PAR_NAME", "CNTRCT_PAR_PATRONYMIC", "CNTRCT_PAR_SEX",
                              "CNTRCT_PAR_DT_BITH", "CNTRCT_PAR_PASP_SER", "CNTRCT_PAR_PASP_NMB", "CNTRCT_PAR_PASP_DESCR",
                              "CNTRCT_PAR_PASP_DT", "CNTRCT_PAR_ADDR_DESCR", "CNTRCT_FAMREL_NAME"})
        Fld(ds, col)->SetValue(q->Field(i++)->Value());
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Sets one representative on several contracts, all in a single transaction. Only the person code
// is written; the name and passport columns of those contracts are left alone. An empty list
// changes nothing and returns true.
bool TDtMdCntrct::SetCntrctPrsIdPar(int prsIdPar, const QStringList& cntrctIds) {
  try {
    // Every id is a whole number before anything is written.
    std::vector<int> ids;
    for (const QString& t : cntrctIds) {
      // Blanks around a number are accepted, so " 15 " gives 15, while "15a" refuses the whole
      // list.
      const std::optional<int> id = StrToInt(t.trimmed());
      if (!id) throw Exception(QStringLiteral("'%1' не является кодом договора").arg(t));
      ids.push_back(*id);
    }
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    s->SetSQL(QStringLiteral("UPDATE CONTRACT SET PRS_ID_PAR = :PRS_ID_PAR WHERE CNTRCT_ID = :CNTRCT_ID"));
    for (int id : ids) {
      s->ParamByName(QStringLiteral("PRS_ID_PAR")).SetAsInteger(prsIdPar);
      s->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(id);
      s->ExecQuery();
      // The same statement is run again with new parameters for the next id, so it is closed after
      // each run.
      s->Close();
    }
    // Reached only when each update went through; an exception leaves the scope without a commit.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Empties the representative in the edit row only. Nothing is posted here, so the change is saved
// with the record.
void TDtMdCntrct::ClearCntrctPrsPar() {
  TDataSet* ds = IBqryCntrctEdt;
  DataSetEnsureEdit(ds);
  for (const char* col : {"PRS_ID_PAR", "CNTRCT_PAR_SURNAME", "CNTRCT_PAR_NAME", "CNTRCT_PAR_PATRONYMIC",
                          "CNTRCT_PAR_PASP_SER", "CNTRCT_PAR_PASP_NMB", "CNTRCT_PAR_PASP_DT", "CNTRCT_PAR_PASP_DESCR",
                          "CNTRCT_PAR_ADDR_DESCR"})
    Fld(ds, col)->Clear();
}

// Makes sure the patient and the representative are linked with the given kinship: adds a missing
// link, corrects one with another kinship, and writes nothing when it already matches. In each of
// these cases the result is true.
bool TDtMdCntrct::LinkCntrctPrsPar(int prsId, int prsIdPar, int famRelId) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TPersPar link(FDtMdObj);
    link.SetPrsCd(prsId);
    link.SetPrsCdPar(prsIdPar);
    QString sql;
    link.GetFindSql(sql);
    // A false from Exists means that the search itself failed. Whether a link was found is asked
    // separately through Found.
    if (!link.Exists(sql)) throw Exception(link.LastError());
    if (!link.Found()) {
      link.SetDataSetState(dssInsert);
      link.SetFamRelId(famRelId);
      if (!link.Post(nullptr)) throw Exception(link.LastError());
    } else {
      // The stored link has to be loaded before its kinship can be compared with the new one.
      if (!link.Load()) throw Exception(link.LastError());
      if (link.FamRelId() != famRelId) {
        link.SetFamRelId(famRelId);
        link.SetDataSetState(dssEdit);
        if (!link.Post(nullptr)) throw Exception(link.LastError());
      }
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}
