// TDtMdPersVisEdt: the field rules of the visit, its services and diagnoses.
#include "DMPersVisEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "VarUtils.h"

#include <functional>

namespace {
QString FieldText(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }
QVariant FieldValue(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->Value(); }
// Turns whatever VarIsClear accepts into VarNull, so callers can pass an unset result straight
// from FValRslt. The assignment still runs the validator and change handler of the target field.
void SetField(TDataSet* ds, const char* name, const QVariant& v) {
  ds->FieldByName(QLatin1String(name))->SetValue(VarIsClear(v) ? VarNull() : v);
}
QString DateText(const QVariant& v) { return VarIsClear(v) ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")); }
}  // namespace

// Turns a failed validator call into an exception carrying the text it left in FLastError. Thrown
// from OnValidate, it keeps the new value out of the field, so the matching change handler does
// not copy results of a failed check.
void TDtMdPersVisEdt::Check(bool ok) const {
  if (!ok) throw Exception(FLastError);
}

// Connects the datasets to the rules below. Most code fields work as a pair: the validator checks
// the value and leaves what it found in FValRslt, then the change handler copies that into the
// dependent columns. FValRslt is shared by the visit, its services and diagnoses, so a change
// handler must read it before it sets another field that has a validator. Handlers keep a plain
// this, so the object has to outlive their use.
void TDtMdPersVisEdt::AttachHandlers() {
  using namespace std::placeholders;
  const auto field = [](TClientDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); };
  const auto onValidate = [this, field](TClientDataSet* ds, const char* name, void (TDtMdPersVisEdt::*h)(TField*)) {
    field(ds, name)->OnValidate = std::bind(h, this, _1);
  };
  const auto onChange = [this, field](TClientDataSet* ds, const char* name, void (TDtMdPersVisEdt::*h)(TField*)) {
    field(ds, name)->OnChange = std::bind(h, this, _1);
  };
  // FDtMdObj is bound with the value it has now, so it must be set before this method runs.
  const auto textNull = std::bind_front(&TDtMdObj::FieldSetTextNull, FDtMdObj);
  for (const char* name : {"PODR_CD_JOIN", "GRPZD_CD", "PRSCRD_NMB"}) field(FVisMed, name)->OnSetText = textNull;
  field(FVisUsl, "USL_CD_JOIN")->OnSetText = textNull;
  field(FVisUsl, "OPER_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextOperCd, FDtMdObj);
  field(FVisDgns, "DSUN_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, FDtMdObj);

  // FUslGrp follows the visit dataset: it is opened just before it and closed just before it.
  // Opening FVisMed ahead of this call would leave FUslGrp closed.
  FVisMed->BeforeOpen = [this](TDataSet*) { FUslGrp->Open(); };
  FVisMed->BeforeClose = [this](TDataSet*) { FUslGrp->Close(); };
  FVisMed->OnCalcFields = std::bind(&TDtMdPersVisEdt::clDSVisMedCalcFields, this, _1);
  onValidate(FVisMed, "PODR_CD_JOIN", &TDtMdPersVisEdt::clDSVisMedPODR_CD_JOINValidate);
  onChange(FVisMed, "PODR_CD_JOIN", &TDtMdPersVisEdt::clDSVisMedPODR_CD_JOINChange);
  onValidate(FVisMed, "GRPZD_CD", &TDtMdPersVisEdt::clDSVisMedGRPZD_CDValidate);
  onChange(FVisMed, "GRPZD_CD", &TDtMdPersVisEdt::clDSVisMedGRPZD_CDChange);
  onChange(FVisMed, "MDPRSSET_ID", &TDtMdPersVisEdt::clDSVisMedMDPRSSET_IDChange);
  onValidate(FVisMed, "RSLTOBR_ID", &TDtMdPersVisEdt::clDSVisMedRSLTOBR_IDValidate);
  onValidate(FVisMed, "ISHDZAB_ID", &TDtMdPersVisEdt::clDSVisMedISHDZAB_IDValidate);
  onValidate(FVisMed, "PRFMD_ID", &TDtMdPersVisEdt::clDSVisMedPRFMD_IDValidate);
  onValidate(FVisMed, "PRS_ID_PAR", &TDtMdPersVisEdt::clDSVisMedPRS_ID_PARValidate);
  onChange(FVisMed, "PRS_ID_PAR", &TDtMdPersVisEdt::clDSVisMedPRS_ID_PARChange);

  FVisUsl->OnNewRecord = std::bind(&TDtMdPersVisEdt::clDSVisUslNewRecord, this, _1);
  FVisUsl->OnCalcFields = std::bind(&TDtMdPersVisEdt::clDSVisUslCalcFields, this, _1);
  FVisUsl->BeforeDelete = std::bind(&TDtMdPersVisEdt::clDSVisUslBeforeDelete, this, _1);
  // Keeps the diagnoses in step with the current service; deleting a service and adding a
  // diagnosis both rely on it.
  FVisUsl->AfterScroll = std::bind(&TDtMdPersVisEdt::clDSVisUslAfterScroll, this, _1);
  onValidate(FVisUsl, "USL_CD_JOIN", &TDtMdPersVisEdt::clDSVisUslUSL_CD_JOINValidate);
  onChange(FVisUsl, "USL_CD_JOIN", &TDtMdPersVisEdt::clDSVisUslUSL_CD_JOINChange);
  onValidate(FVisUsl, "TPP_ID", &TDtMdPersVisEdt::clDSVisUslTPP_IDValidate);
  onValidate(FVisUsl, "OPER_CD", &TDtMdPersVisEdt::clDSVisUslOPER_CDValidate);
  onChange(FVisUsl, "OPER_CD", &TDtMdPersVisEdt::clDSVisUslOPER_CDChange);
  // There is no validator here, so the handler reads the contract columns itself instead of taking
  // them from FValRslt.
  onChange(FVisUsl, "CNTRCTANNX_ID", &TDtMdPersVisEdt::clDSVisUslCNTRCTANNX_IDChange);
  onChange(FVisUsl, "MDPRSSET_ID_DIR", &TDtMdPersVisEdt::clDSVisUslMDPRSSET_ID_DIRChange);
  onChange(FVisUsl, "PRSDIR_ID", &TDtMdPersVisEdt::clDSVisUslPRSDIR_IDChange);
  onValidate(FVisUsl, "PRSINSW_ID", &TDtMdPersVisEdt::clDSVisUslPRSINSW_IDValidate);
  onChange(FVisUsl, "PRSINSW_ID", &TDtMdPersVisEdt::clDSVisUslPRSINSW_IDChange);

  FVisDgns->OnNewRecord = std::bind(&TDtMdPersVisEdt::clDSVisDgnsNewRecord, this, _1);
  FVisDgns->OnCalcFields = std::bind(&TDtMdPersVisEdt::clDSVisDgnsCalcFields, this, _1);
  FVisDgns->BeforeDelete = std::bind(&TDtMdPersVisEdt::clDSVisDgnsBeforeDelete, this, _1);
  onValidate(FVisDgns, "DSUN_CD", &TDtMdPersVisEdt::clDSVisDgnsDSUN_CDValidate);
  onValidate(FVisDgns, "DSCH_CD", &TDtMdPersVisEdt::clDSVisDgnsDSCH_CDValidate);
  onValidate(FVisDgns, "DSTP_CD", &TDtMdPersVisEdt::clDSVisDgnsDSTP_CDValidate);

  // The change rules that only copy what the validator found.
  const auto copyName = [this, field](TClientDataSet* ds, const char* name, const char* target, QVariant TPrmVar::*slot) {
    field(ds, name)->OnChange = [this, ds, target, slot](TField*) { SetField(ds, target, FValRslt.*slot); };
  };
  copyName(FVisMed, "RSLTOBR_ID", "RSLTOBR_NAME", &TPrmVar::RsltObrName);
  copyName(FVisMed, "ISHDZAB_ID", "ISHDZAB_NAME", &TPrmVar::IshdZabName);
  copyName(FVisMed, "PRFMD_ID", "PRFMD_NAME", &TPrmVar::PrfMdName);
  copyName(FVisUsl, "TPP_ID", "TPP_NAME", &TPrmVar::TppName);
  copyName(FVisDgns, "DSUN_CD", "DS_NAME_JOIN", &TPrmVar::DsNameJoin);
  // Two columns depend on this code, so copyName, which fills one, does not fit.
  field(FVisDgns, "DSCH_CD")->OnChange = [this](TField*) {
    SetField(FVisDgns, "DSCH_CD_EXT", FValRslt.DsChCdExt);
    SetField(FVisDgns, "DSCH_NAME", FValRslt.DsChName);
  };
}

// ---- the visit ---------------------------------------------------------------

void TDtMdPersVisEdt::clDSVisMedCalcFields(TDataSet* ds) {
  // Stays empty without a representative, so the description goes away together with PRS_ID_PAR.
  // All six parts go into one arg call, which keeps a percent sign inside a name from being read
  // as a placeholder. The limit of 60 characters applies to the finished text, so a long name can
  // cut off the relation at its end.
  QString text;
  if (!ds->FieldByName(QStringLiteral("PRS_ID_PAR"))->IsNull())
    text = QStringLiteral("%1 %2 %3, %4, %5 (%6)")
               .arg(FieldText(ds, "PRS_SURNAME_PAR"), FieldText(ds, "PRS_NAME_PAR"), FieldText(ds, "PRS_PATRONYMIC_PAR"),
                    FieldText(ds, "PRS_SEX_PAR"), DateText(FieldValue(ds, "PRS_DT_BITH_PAR")), FieldText(ds, "FAMREL_NAME"))
               .left(60);
  ds->FieldByName(QStringLiteral("C_PRS_DESCR_PAR"))->SetValue(text);
}

void TDtMdPersVisEdt::clDSVisMedPODR_CD_JOINValidate(TField* f) {
  // Codes are checked within one LPU, so without a chosen one the user is sent to the settings
  // before the validator is asked.
  if (gGlbVar->LpuId == -1) throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
  Check(gDtMdValidate->ValidatePodrCd(gGlbVar->LpuId, f->Value(), false, FValRslt, FLastError));
}

// PODR_ID set here feeds the look-up and the validator of PRFMD_ID as well as the filter of the
// staff look-up.
void TDtMdPersVisEdt::clDSVisMedPODR_CD_JOINChange(TField*) {
  SetField(FVisMed, "PODR_ID", FValRslt.PodrId);
  SetField(FVisMed, "PODR_NAME_JOIN", FValRslt.PodrNameJoin);
}

void TDtMdPersVisEdt::clDSVisMedGRPZD_CDValidate(TField* f) {
  Check(gDtMdValidate->ValidateGrpZdCd(f->Value(), FVisMed->FieldByName(QStringLiteral("PRS_ID"))->AsInteger(),
                                       VisDate(), FValRslt, FLastError));
}

void TDtMdPersVisEdt::clDSVisMedGRPZD_CDChange(TField*) { SetField(FVisMed, "GRPZD_ID", FValRslt.GrpZdId); }

// Refreshes the description and, under IsUslPolicy, takes PRFMD_ID from the staff set. With null
// both lookups are skipped and the description is blanked.
void TDtMdPersVisEdt::clDSVisMedMDPRSSET_IDChange(TField* f) {
  QVariant descr = VarNull();
  if (!f->IsNull()) gDtMdValidate->GetMedPersSetDescr(f->AsInteger(), descr);
  SetField(FVisMed, "MDPRSSET_DESCR", descr);
  if (!gPrivVar->IsUslPolicy) return;
  QVariant prfMd = VarNull();
  if (!f->IsNull()) gDtMdValidate->GetMedPersSetPrfMd(f->AsInteger(), prfMd);
  // A set that yields no value leaves the present PRFMD_ID standing. Otherwise the assignment goes
  // through the PRFMD_ID validator, which may refuse it with an exception, and then fills
  // PRFMD_NAME.
  if (!VarIsClear(prfMd)) SetField(FVisMed, "PRFMD_ID", prfMd);
}

void TDtMdPersVisEdt::clDSVisMedRSLTOBR_IDValidate(TField* f) {
  Check(gDtMdValidate->ValidateRsltObrCd(f->Value(), false, qint16(FVisMed->FieldByName(QStringLiteral("USLGRP_ID"))->AsInteger()),
                                         FValRslt, FLastError));
}

void TDtMdPersVisEdt::clDSVisMedISHDZAB_IDValidate(TField* f) {
  Check(gDtMdValidate->ValidateIshodZabCd(f->Value(), false, FieldValue(FVisMed, "USLGRP_ID"), FValRslt, FLastError));
}

// The check depends on the visit date and on PODR_ID as they are at this moment, so code that
// fills both fields should set PODR_ID first.
void TDtMdPersVisEdt::clDSVisMedPRFMD_IDValidate(TField* f) {
  Check(gDtMdValidate->ValidatePrfMedId(f->Value(), false, VisDate(), FieldValue(FVisMed, "PODR_ID"), FValRslt,
                                        FLastError));
}

void TDtMdPersVisEdt::clDSVisMedPRS_ID_PARValidate(TField* f) {
  Check(gDtMdValidate->ValidatePrsCd(f->Value(), false, QStringLiteral("Представитель"), FValRslt, FLastError));
  // The relation is not part of FValRslt and travels to the change handler in this member. It is
  // reset before the null test, so removing the representative does not leave the previous
  // relation behind.
  FFamRelName = VarNull();
  if (f->IsNull()) return;
  try {
    // The relation belongs to the pair of patient and representative. The patient id comes from
    // FPrm when there is one, otherwise from FPerson.
    FFamRelName = ReadValue(QStringLiteral("SELECT FmRel.FAMREL_NAME FROM PERSPAR PrsPar INNER JOIN FAMREL FmRel "
                                           "ON (FmRel.FAMREL_ID = PrsPar.FAMREL_ID) "
                                           "WHERE (PrsPar.PRS_CD = :PRS) AND (PrsPar.PRS_CD_PAR = :PAR)"),
                            {{"PRS", FPrm ? FPrm->PrsId : FPerson->Id()}, {"PAR", f->AsInteger()}});
  } catch (const std::exception& e) {
    // The error is shown here, and EAbort then stops the assignment without a second message.
    AppHandleException(this, e);
    throw EAbort();
  }
}

// With a null PRS_ID_PAR this still runs; FFamRelName is null by then, so FAMREL_NAME is blanked
// too.
void TDtMdPersVisEdt::clDSVisMedPRS_ID_PARChange(TField*) {
  SetField(FVisMed, "PRS_SURNAME_PAR", FValRslt.PrsSurname);
  SetField(FVisMed, "PRS_NAME_PAR", FValRslt.PrsName);
  SetField(FVisMed, "PRS_PATRONYMIC_PAR", FValRslt.PrsPatronymic);
  SetField(FVisMed, "PRS_SEX_PAR", FValRslt.PrsSex);
  SetField(FVisMed, "PRS_DT_BITH_PAR", FValRslt.PrsDtBith);
  SetField(FVisMed, "FAMREL_NAME", FFamRelName);
}

// ---- the services ------------------------------------------------------------

void TDtMdPersVisEdt::clDSVisUslNewRecord(TDataSet* ds) {
  // These members outlive a single row, so what the previous service left in them is dropped
  // before the new one is filled.
  FValRslt.SpcOccurId = VarNull();
  FSpcOccurSet->Clear();
  FLastError.clear();
  // New rows take ids from a counter that runs downwards: after -3 comes -4. The id has to be
  // unique among the services at once, because the diagnoses are ranged by it.
  SetField(ds, "VISUSL_ID", --FUslIdTmp);
  // The annex and PRSSL_ID come before the start values below, since the validators of TPP_ID and
  // USL_CD_JOIN read them from the row. Setting the annex also loads its contract columns.
  SetField(ds, "CNTRCTANNX_ID", FPrm->CntrctAnnxId);
  SetField(ds, "PRSSL_ID", FPrm->PrsSlId);
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QVariant>>{
           {"VISUSL_CNT", 1}, {"VISUSL_QTY", 1.0}, {"VISUSL_UET_CNT", 1}, {"VISUSL_UET_QTTY", 0.0},
           {"OSSIDACCTP_ID", 0}, {"USL_IN_OTHER_LPU", 0}, {"VISUSL_IN_OSSID", 1}, {"VISUSL_ID_PAR", VarNull()},
           {"VISUSL_BIOPSY", 0}})
    SetField(ds, name, value);
  // With another source kind the row keeps only the plain defaults.
  if (FSrcKind != 0) return;
  const TPrivVar& p = *gPrivVar;
  try {
    // The start service is offered when the row has no PRSSL_ID or FPrm allows the code to be
    // edited. Otherwise TPP_ID and USL_ID are blanked.
    if (VarIsClear(FPrm->PrsSlId) || FPrm->UslCdEnabled) {
      if (p.IsVisMdInitRec && p.VisMdTppCdInit != -1 && p.IsUslPolicy) SetField(ds, "TPP_ID", p.VisMdTppCdInit);
      if (p.IsVisMdInitRec && p.VisMdUslIdInit != -1) {
        // The setting holds an id, but the code is what gets assigned: the handlers of USL_CD_JOIN
        // then fill USL_ID, the group, the type and the name. Setting USL_ID directly would leave
        // those empty.
        QString code;
        FAppProcObj->GetUslCdJoin(p.VisMdUslIdInit, code);
        SetField(ds, "USL_CD_JOIN", code);
      }
    } else {
      SetField(ds, "TPP_ID", VarNull());
      SetField(ds, "USL_ID", VarNull());
    }
    if (p.IsVisMdInitRec) {
      // With variant 1 this setting replaces the annex taken from FPrm, and a blank setting
      // replaces it with null.
      if (p.VisMdUslSelVariant == 1)
        SetField(ds, "CNTRCTANNX_ID", p.VisMdCntrctAnnxIdInit.trimmed().isEmpty() ? VarNull() : QVariant(p.VisMdCntrctAnnxIdInit));
      // Must come after USL_CD_JOIN, whose change handler overwrites OPER_CD with the operation of
      // the service or with null.
      if (!p.VisUslOperCdInit.trimmed().isEmpty()) SetField(ds, "OPER_CD", p.VisUslOperCdInit);
    }
  } catch (const std::exception& e) {
    // A refused start value is reported but does not stop the insert; the row keeps what was set
    // up to then.
    AppHandleException(this, e);
  }
}

// Builds the display texts from columns already in the row; only the type name is fetched through
// gDtMdLookup. The text lengths are capped before they are stored.
void TDtMdPersVisEdt::clDSVisUslCalcFields(TDataSet* ds) {
  QString cntrct;
  // The contract columns are shown only while the annex is set. This matters because clearing
  // CNTRCTANNX_ID does not blank them. The last part depends on USLPRICETP_ID: 1 gives the general
  // price list, any other value or null the contract's own.
  if (!ds->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->IsNull())
    cntrct = QStringLiteral("№: %1, Прил: %2, ДатаНач: %3, ДатаКон: %4, Прейскурант: %5")
                 .arg(FieldText(ds, "CNTRCT_NMB"))
                 .arg(ds->FieldByName(QStringLiteral("CNTRCTANNX_NMB"))->AsInteger())
                 .arg(DateText(FieldValue(ds, "CNTRCT_DT_BEG")), DateText(FieldValue(ds, "CNTRCT_DT_END")),
                      VarToIntDef(FieldValue(ds, "USLPRICETP_ID"), 0) == 1 ? QStringLiteral("общий")
                                                                         : QStringLiteral("по договору"));
  SetField(ds, "C_CNTRCT_DESCR", cntrct.left(128));
  // Without a service the operation code stands alone. With both, the text is service/operation:
  // A1 and B2 give "A1/B2".
  if (ds->FieldByName(QStringLiteral("USL_ID"))->IsNull()) {
    SetField(ds, "C_USL_DESCR", QString());
    SetField(ds, "C_USL_OPER", FieldText(ds, "OPER_CD"));
  } else {
    QString tpName;
    gDtMdLookup->GetUslTpName(FieldValue(ds, "USLTP_ID"), tpName);
    SetField(ds, "C_USL_DESCR", QStringLiteral("%1; ВидУсл: %2").arg(FieldText(ds, "USL_NAME_JOIN"), tpName).left(320));
    SetField(ds, "C_USL_OPER",
             ds->FieldByName(QStringLiteral("OPER_ID"))->IsNull()
                 ? FieldText(ds, "USL_CD_JOIN")
                 : QStringLiteral("%1/%2").arg(FieldText(ds, "USL_CD_JOIN"), FieldText(ds, "OPER_CD")).left(48));
  }
  // The total is count times units, with two decimals: 2 times 1.5 shows as "3.00". Null columns
  // count as 0.
  const double uet = ds->FieldByName(QStringLiteral("VISUSL_UET_CNT"))->AsFloat() *
                     ds->FieldByName(QStringLiteral("VISUSL_UET_QTTY"))->AsFloat();
  SetField(ds, "C_VISUSL_UET_QTTY", QString::number(uet, 'f', 2));
}

// Removes the diagnoses of the service before the service itself goes. A service tied to PRSSL_ID
// is refused first, before the user is asked, and either refusal ends in EAbort so that the row
// stays.
void TDtMdPersVisEdt::clDSVisUslBeforeDelete(TDataSet* ds) {
  if (!ds->FieldByName(QStringLiteral("PRSSL_ID"))->IsNull()) {
    ShowInfoMsg(QStringLiteral("Нельзя удалить услугу, принадлежащую ЗС! Сначала отвяжите ее от ЗС."));
    throw EAbort();
  }
  if (!AskOkCancel(QStringLiteral("Удалить услугу: %1 ?").arg(FieldText(ds, "C_USL_OPER")))) throw EAbort();
  NoteDeletedUsl(ds);
  // The user has agreed to the whole deletion, so the diagnoses go without a question each. The
  // flag has to be raised again on every way out, or later deletions of a single diagnosis would
  // not ask.
  FConfirmDSDelete = false;
  const auto confirmAgain = [this] { FConfirmDSDelete = true; };
  // FVisDgns is ranged to the current service, so emptying it touches only this service's
  // diagnoses.
  try {
    while (!FVisDgns->IsEmpty()) FVisDgns->Delete();
  } catch (...) {
    confirmAgain();
    // The service stays after a failure, so its id is taken off the list of deleted ones again. A
    // row still in the inserted state is left out, and nothing is popped for it.
    if (ds->UpdateStatus() != usInserted) FDeletedUslIds.pop_back();
    throw;
  }
  confirmAgain();
}

// Shows only the diagnoses of the current service by limiting the index to a range that begins and
// ends at its id. A closed diagnosis dataset is skipped.
void TDtMdPersVisEdt::clDSVisUslAfterScroll(TDataSet* ds) {
  if (!FVisDgns->Active()) return;
  // The old range is dropped before the index is set, as a range belongs to the index it was made
  // on.
  FVisDgns->CancelRange();
  FVisDgns->SetIndexName(QStringLiteral("VISDS_PX"));
  // A closed service dataset has no current id, so 0 is used for the range.
  const int id = ds->Active() ? ds->FieldByName(QStringLiteral("VISUSL_ID"))->AsInteger() : 0;
  FVisDgns->SetRange(id, id);
}

// Checks the code by one of two routes. Without an annex it is tested against the service types in
// FUslTpIdSetText; with one it is tested against the annex and the main doctor of the staff set,
// and no type list is passed.
void TDtMdPersVisEdt::clDSVisUslUSL_CD_JOINValidate(TField* f) {
  const QVariant annx = FieldValue(FVisUsl, "CNTRCTANNX_ID");
  if (VarIsClear(annx)) {
    Check(gDtMdValidate->ValidateUslCd(f->Value(), false, VisDate(), gGlbVar->LpuId, VarNull(), VarNull(), VarNull(),
                                       QStringLiteral("1"), FUslTpIdSetText, VarNull(), QString(), FValRslt, FLastError));
    return;
  }
  QVariant doct = VarNull();
  if (const QVariant setId = FieldValue(FVisMed, "MDPRSSET_ID"); !VarIsClear(setId)) {
    int doctId = -1;
    QString doctCd;
    FAppProcObj->GetMedPersSetMainDoct(setId.toInt(), doctId, doctCd);
    // -1 means that no main doctor was found, and doct then stays null, just as it does without a
    // staff set.
    if (doctId != -1) doct = doctId;
  }
  Check(gDtMdValidate->ValidateUslCd(f->Value(), true, VisDate(), gGlbVar->LpuId, doct, annx, VarNull(),
                                     QStringLiteral("1"), QString(), VarNull(), QString(), FValRslt, FLastError));
}

// Spreads the found service over the row. The columns before OPER_CD can be read straight from
// FValRslt; the rest cannot, because the assignment of OPER_CD starts another check.
void TDtMdPersVisEdt::clDSVisUslUSL_CD_JOINChange(TField*) {
  SetField(FVisUsl, "USLGRP_ID", FValRslt.UslGrpCd);
  SetField(FVisUsl, "USL_ID", FValRslt.UslCd);
  SetField(FVisUsl, "USL_CD_EXT", FValRslt.UslCdExt);
  SetField(FVisUsl, "USLTP_ID", FValRslt.UslTpId);
  SetField(FVisUsl, "USL_NAME_JOIN", FValRslt.UslNameJoin);
  // Copied before OPER_CD is set: its validator is handed the same FValRslt and may replace these
  // values.
  const QVariant sizeName = FValRslt.SizeNameMain;
  const QVariant spcId = FValRslt.SpcOccurId, spcCd = FValRslt.SpcOccurCd, spcName = FValRslt.SpcOccurName;
  // The service's only medical service, or none (which drops one typed before).
  const QString operCd = VarToStr(FValRslt.OperCd).trimmed();
  // The OPER_CD handlers run inside this assignment and fill OPER_ID, OPER_NAME and, when an
  // operation was found, VISUSL_UET_QTTY.
  SetField(FVisUsl, "OPER_CD", operCd.isEmpty() ? VarNull() : QVariant(operCd));
  SetField(FVisUsl, "SIZE_NAME_SH", sizeName);
  // The old set is blanked first and written again only if the new service brings one, so codes of
  // the previous service do not stay on the row.
  SetField(FVisUsl, "SPCOCCUR_CD_SET", VarNull());
  SetField(FVisUsl, "SPCOCCUR_NAME_SET", VarNull());
  FSpcOccurSet->Clear();
  if (!VarIsClear(spcId)) {
    FSpcOccurSet->AddItem(spcId.toInt(), VarToStr(spcCd), VarToStr(spcName));
    // Has to follow AddItem and precede the reading of CodesText below, which decides whether
    // anything is written to the row.
    FSpcOccurSet->UpdateText();
  }
  if (!FSpcOccurSet->CodesText().trimmed().isEmpty()) {
    SetField(FVisUsl, "SPCOCCUR_CD_SET", FSpcOccurSet->CodesText());
    SetField(FVisUsl, "SPCOCCUR_NAME_SET", FSpcOccurSet->Descr());
  }
}

void TDtMdPersVisEdt::clDSVisUslTPP_IDValidate(TField* f) {
  // TPP_ID is compulsory only when all three hold: IsUslPolicy is on, the row has no PRSSL_ID and
  // it has no annex. Setting either field makes an empty TPP_ID acceptable.
  const bool required = gPrivVar->IsUslPolicy && FVisUsl->FieldByName(QStringLiteral("PRSSL_ID"))->IsNull() &&
                        FVisUsl->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->IsNull();
  Check(gDtMdValidate->ValidateTppCd(f->Value(), required, FValRslt, FLastError));
}

void TDtMdPersVisEdt::clDSVisUslOPER_CDValidate(TField* f) {
  Check(gDtMdValidate->ValidateOperCd(f->Value(), false, VisDate(), FValRslt, FLastError));
}

// Besides the id and name, a found operation brings its units for the age of the patient, with an
// unknown age counted as 0. Without an operation VISUSL_UET_QTTY keeps its value.
void TDtMdPersVisEdt::clDSVisUslOPER_CDChange(TField*) {
  SetField(FVisUsl, "OPER_ID", FValRslt.OperId);
  SetField(FVisUsl, "OPER_NAME", FValRslt.OperName);
  if (VarIsClear(FValRslt.OperId)) return;
  const QVariant age = PatientAge();
  SetField(FVisUsl, "VISUSL_UET_QTTY", FAppProcObj->GetOperUet(FValRslt.OperId.toInt(), VarIsClear(age) ? 0 : age.toDouble()));
}

// Loads the contract columns that the calculated description is built from. The selected column
// names double as field names of FVisUsl, so a column added to the query needs a field of the same
// name.
void TDtMdPersVisEdt::clDSVisUslCNTRCTANNX_IDChange(TField* f) {
  if (f->IsNull()) return;
  TIBQuery* qry = OpenRead(
      FQry->IBqryRead2(),
      QStringLiteral("SELECT Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, "
                     "Cntrct.USLPRICETP_ID, CntrctAnnx.CNTRCTANNX_NMB FROM CONTRACT Cntrct INNER JOIN CONTRACTANNX CntrctAnnx "
                     "ON (CntrctAnnx.CNTRCT_ID = Cntrct.CNTRCT_ID) WHERE (CntrctAnnx.CNTRCTANNX_ID = :ANNX)"),
      {{"ANNX", f->AsInteger()}});
  // The row is copied and the query closed before any field is set, since IBqryRead2 is shared
  // with other handlers such as that of PRSDIR_ID.
  TColumns values = RowColumns(qry);
  const bool found = !qry->IsEmpty();
  qry->Close();
  // An annex that is not found blanks the columns instead of leaving those of the former contract.
  for (auto& [name, value] : values) FVisUsl->FieldByName(name)->SetValue(found ? value : VarNull());
}

void TDtMdPersVisEdt::clDSVisUslMDPRSSET_ID_DIRChange(TField* f) {
  QVariant descr = VarNull();
  if (!f->IsNull()) gDtMdValidate->GetMedPersSetDescr(f->AsInteger(), descr);
  SetField(FVisUsl, "MDPRSSET_DESCR_DIR", descr);
}

// Describes the chosen PERSDIR row. The outer join keeps a row without a matching LPU, whose parts
// then come out empty.
void TDtMdPersVisEdt::clDSVisUslPRSDIR_IDChange(TField* f) {
  if (f->IsNull()) return SetField(FVisUsl, "PRSDIR_DESCR", VarNull());
  TIBQuery* qry = OpenRead(FQry->IBqryRead2(),
                           QStringLiteral("SELECT PrsDir.PRSDIR_DT, PrsDir.PRSDIR_NMB, PrsDir.RGN_CD, Lpu.RGN_CD, "
                                          "Lpu.LPU_CD, Lpu.LPU_NAME FROM PERSDIR PrsDir LEFT OUTER JOIN LPU Lpu "
                                          "ON (Lpu.LPU_ID = PrsDir.LPU_ID) WHERE PrsDir.PRSDIR_CD = :DIR"),
                           {{"DIR", f->AsInteger()}});
  // Columns are read by position because RGN_CD occurs twice: number 2 comes from PERSDIR, number
  // 3 from LPU. Reordering the select list means changing these numbers as well.
  QString descr;
  if (!qry->IsEmpty())
    descr = QStringLiteral("Дата: %1 №: %2, Рег напр: %3, Рег ЛПУ: %4, Код: %5 %6")
                .arg(DateText(qry->Field(0)->Value()), qry->Field(1)->AsString(), qry->Field(2)->AsString().trimmed(),
                     qry->Field(3)->AsString().trimmed(), qry->Field(4)->AsString(), qry->Field(5)->AsString())
                .left(320);
  qry->Close();
  SetField(FVisUsl, "PRSDIR_DESCR", descr);
}

// The id is checked for this patient, the same person whose rows the change handler then
// describes.
void TDtMdPersVisEdt::clDSVisUslPRSINSW_IDValidate(TField* f) {
  Check(gDtMdValidate->ValidatePrsInsWId(f->Value(), false, FPerson->Id(), FValRslt, FLastError));
}

// C_PRSINSW_DESCR is filled here and not in the calculation handler, so it changes only with
// PRSINSW_ID. A failed description is raised as an exception with the text returned by the call.
void TDtMdPersVisEdt::clDSVisUslPRSINSW_IDChange(TField* f) {
  if (f->IsNull()) return SetField(FVisUsl, "C_PRSINSW_DESCR", VarNull());
  QString descr, err;
  if (!FAppProcObj->GetPrsInsWDescr(f->AsInteger(), descr, err)) throw Exception(err);
  SetField(FVisUsl, "C_PRSINSW_DESCR", descr.left(320));
}

// ---- the diagnoses -----------------------------------------------------------------

void TDtMdPersVisEdt::clDSVisDgnsNewRecord(TDataSet* ds) {
  // Ids of new diagnoses count downwards like those of the services, from a counter of their own.
  SetField(ds, "VISDS_ID", --FDSIdTmp);
  // Ties the diagnosis to the current service. The range set in clDSVisUslAfterScroll works on
  // this id, so another value would put the row outside the visible range.
  SetField(ds, "VISUSL_ID", FieldValue(FVisUsl, "VISUSL_ID"));
  SetField(ds, "DSTP_CD", 1);
  if (!gPrivVar->IsVisMdInitRec) return;
  const QString ds0 = gPrivVar->VisMdDSUnCdInit.trimmed();
  // Assigned through the field, so the code is validated and DS_NAME_JOIN is filled as if it had
  // been typed. A blank setting gives null.
  SetField(ds, "DSUN_CD", ds0.isEmpty() ? VarNull() : QVariant(ds0));
  // Here -1 is the setting for no value, and it is stored as null.
  SetField(ds, "DSCH_CD", gPrivVar->VisMdDSChCdInit == -1 ? VarNull() : QVariant(gPrivVar->VisMdDSChCdInit));
}

void TDtMdPersVisEdt::clDSVisDgnsCalcFields(TDataSet* ds) {
  // The slash appears only together with an extension: an extension of 2 adds "/2" to the dotted
  // code, and an empty one adds nothing.
  const QString ext = FieldText(ds, "DSCH_CD_EXT");
  SetField(ds, "C_DSUN_CD", QStringLiteral("%1%2%3").arg(DgnsCdDotted(FieldText(ds, "DSUN_CD")),
                                                         ext.isEmpty() ? QString() : QStringLiteral("/"), ext));
}

void TDtMdPersVisEdt::clDSVisDgnsBeforeDelete(TDataSet* ds) {
  // The question is left out while a service is being deleted, because clDSVisUslBeforeDelete has
  // lowered the flag. The deletion is noted only after consent, so a declined one leaves no trace.
  if (FConfirmDSDelete && !AskOkCancel(QStringLiteral("Удалить диагноз: %1").arg(DgnsCdDotted(FieldText(ds, "DSUN_CD")))))
    throw EAbort();
  NoteDeletedDgns(ds);
}

void TDtMdPersVisEdt::clDSVisDgnsDSUN_CDValidate(TField* f) {
  // Leaves DsNameJoin in FValRslt for the change handler attached through copyName.
  Check(gDtMdValidate->ValidateDgnsCd(f->Value(), false, FValRslt, FLastError));
}

void TDtMdPersVisEdt::clDSVisDgnsDSCH_CDValidate(TField* f) {
  // Unlike the check of DSUN_CD, this one depends on the visit date, as the look-up of the same
  // field does.
  Check(gDtMdValidate->ValidateDsChCd(f->Value(), false, VisDate(), FValRslt, FLastError));
}

void TDtMdPersVisEdt::clDSVisDgnsDSTP_CDValidate(TField* f) {
  // This check belongs to gDtMdLookup, which keeps its own error text. Check would throw with
  // FLastError, which this call does not fill.
  if (!gDtMdLookup->ValidateDsTpCd(f->Value(), false, FValRslt)) throw Exception(gDtMdLookup->LastErrMsg());
}
