// TDtMdPersVisEdt: the look-ups of the code fields and their clearing, by
// the kind of the control the editor has focused.
#include "DMPersVisEdt.h"

#include "AppDef.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"
#include "MedPersSetExt.h"
#include "PersRepres.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <memory>

namespace {
// A dataset already in insert or edit state is left alone, so a look-up on a new row keeps that
// insert going. The setters below call this first, because a field of a dataset in browse state
// does not take a new value.
void EnsureEdit(TDataSet* ds) {
  if (ds->State() == dsBrowse) ds->Edit();
}
}  // namespace

// Offers the rows of the query and puts the choice into one field. A null query ends the look-up
// with the field untouched, so callers hand over a builder's result without testing it.
void TDtMdPersVisEdt::LookupForField(TClientDataSet* ds, const QString& field, TIBQuery* qry, quint16 keyIdx,
                                     const QString& caption) {
  if (!qry) return;  // the builder has reported why
  ShowLookupEhForField(ds, field, qry, false, keyIdx, caption);
}

// Maps a control kind to the dataset, field and query of its look-up; a kind without a case does
// nothing. Where a builder also fills keyIdx and caption, it is called in a statement of its own:
// C++ leaves the order of argument evaluation open, so nesting it in the LookupForField call could
// pass keyIdx on before it is filled.
void TDtMdPersVisEdt::LookupField(int kind) {
  Word keyIdx = 0;
  QString caption;
  const QDate dt = VisDate();
  const auto visValue = [this](const char* name) { return FVisMed->FieldByName(QLatin1String(name))->Value(); };
  switch (kind) {
    case 1:
      return LookupMedPersSet(FVisMed, QStringLiteral("MDPRSSET_ID"),
                              VarIsClear(visValue("PODR_ID")) ? QString() : VarToStr(visValue("PODR_ID")));
    case 2: return LookupOperCd();
    case 5: return LookupUslCd();
    case 6: {
      TIBQuery* q = gDtMdLookup->GetTppLookupQry(keyIdx, caption);
      return LookupForField(FVisUsl, QStringLiteral("TPP_ID"), q, keyIdx, caption);
    }
    case 7: {
      TIBQuery* q = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
      return LookupForField(FVisDgns, QStringLiteral("DSUN_CD"), q, keyIdx, caption);
    }
    case 8: {
      TIBQuery* q = gDtMdLookup->GetDsChLookupQry(dt, keyIdx, caption);
      return LookupForField(FVisDgns, QStringLiteral("DSCH_CD"), q, keyIdx, caption);
    }
    case 11: return LookupMedPersSet(FVisUsl, QStringLiteral("MDPRSSET_ID_DIR"), QStringLiteral("-1"));
    case 15: {
      // An int cannot carry null, so a visit without LPU_ID asks with -1. Kinds 26 and 27 treat a
      // missing PRS_ID the same way.
      TIBQuery* q = gDtMdLookup->GetPodrLookupQry(VarToIntDef(visValue("LPU_ID"), -1), keyIdx, caption);
      return LookupForField(FVisMed, QStringLiteral("PODR_CD_JOIN"), q, keyIdx, caption);
    }
    case 16: return LookupCntrctAnnx();
    case 17: {
      TIBQuery* q = gDtMdLookup->GetGrpZdLookupQry(keyIdx, caption);
      return LookupForField(FVisMed, QStringLiteral("GRPZD_CD"), q, keyIdx, caption);
    }
    case 21:
      // This builder takes no key index or title to fill, so both are fixed here. The list depends
      // on USLGRP_ID of the visit, as the validator of RSLTOBR_ID does.
      return LookupForField(FVisMed, QStringLiteral("RSLTOBR_ID"),
                            gDtMdLookup->GetRsltObrLookupQry(VarToStr(visValue("USLGRP_ID"))), 0,
                            QStringLiteral("Результат обращения"));
    case 22:
      return LookupForField(FVisMed, QStringLiteral("ISHDZAB_ID"),
                            gDtMdLookup->GetIshodZabLookupQry(VarToStr(visValue("USLGRP_ID"))), 0,
                            QStringLiteral("Исход заболевания"));
    case 23: {
      TIBQuery* q = gDtMdLookup->GetPrfMedLookupQry(visValue("PODR_ID"), dt, keyIdx, caption);
      return LookupForField(FVisMed, QStringLiteral("PRFMD_ID"), q, keyIdx, caption);
    }
    case 24: return LookupSpcOccur();
    case 26: {
      TIBQuery* q = gDtMdLookup->GetPrsDirLookupQry(VarToIntDef(visValue("PRS_ID"), -1), keyIdx, caption);
      return LookupForField(FVisUsl, QStringLiteral("PRSDIR_ID"), q, keyIdx, caption);
    }
    case 27: {
      TIBQuery* q = gDtMdLookup->GetPrsInsWLookupQry(VarToIntDef(visValue("PRS_ID"), -1), keyIdx, caption);
      return LookupForField(FVisUsl, QStringLiteral("PRSINSW_ID"), q, keyIdx, caption);
    }
    case 25: return LookupPrsPar();
    default: return;
  }
}

// The representative of the visit, chosen among the patient's own.
void TDtMdPersVisEdt::LookupPrsPar() {
  // The current value, or -1 when there is none, goes in and the choice comes back in the same
  // variable. Storing it runs the PRS_ID_PAR handlers, which look up the relation and fill the
  // name columns.
  int prsCdPar = VarToIntDef(FVisMed->FieldByName(QStringLiteral("PRS_ID_PAR"))->Value(), -1);
  if (!SelectPrsRepres(FDtMdObj, FPerson->Id(), prsCdPar)) return;
  EnsureEdit(FVisMed);
  FVisMed->FieldByName(QStringLiteral("PRS_ID_PAR"))->SetValue(prsCdPar);
}

// Empties the field behind a control kind. The kinds differ from those of LookupField: 9 and 13
// can only be cleared here, while 5 or 15, for example, can only be looked up. Null is assigned
// like any other value, so the change handlers run: clearing MDPRSSET_ID also blanks
// MDPRSSET_DESCR.
void TDtMdPersVisEdt::ClearField(int kind) {
  const std::pair<TClientDataSet*, const char*> target = [&]() -> std::pair<TClientDataSet*, const char*> {
    switch (kind) {
      case 1: return {FVisMed, "MDPRSSET_ID"};
      case 2: return {FVisUsl, "OPER_CD"};
      case 9: return {FVisMed, "VISGL_CD"};
      case 11: return {FVisUsl, "MDPRSSET_ID_DIR"};
      case 13: return {FVisMed, "MDHLPFRM_ID"};
      case 16: return {FVisUsl, "CNTRCTANNX_ID"};
      default: return {nullptr, nullptr};
    }
  }();
  // An unknown kind leaves before EnsureEdit, so it does not put a dataset into edit state.
  if (!target.first) return;
  EnsureEdit(target.first);
  target.first->FieldByName(QLatin1String(target.second))->SetValue(VarNull());
}

// Opens the selection with the set the field holds now and writes back only when it is accepted. A
// selection that ends without a set id is stored as null.
void TDtMdPersVisEdt::LookupMedPersSet(TClientDataSet* ds, const QString& field, const QString& podrFilter) {
  TMedPersSet set(FQry, FDtMdObj, gGlbVar->LpuId, ds->FieldByName(field)->Value(), podrFilter, VisDate(), VarNull());
  if (!SelectMedPersSet(FDtMdObj, set)) return;
  EnsureEdit(ds);
  ds->FieldByName(field)->SetValue(VarIsClear(set.SetId()) ? VarNull() : set.SetId());
}

// Lists operations by service where that is possible, otherwise by the MDSPC_ID of the staff set.
// The first way needs at least one service with rows in USLOPERATION; the second needs MDPRSSET_ID
// on the visit and stops with a message without it.
void TDtMdPersVisEdt::LookupOperCd() {
  QStringList ids;
  if (const QVariant usl = FVisUsl->FieldByName(QStringLiteral("USL_ID"))->Value(); !VarIsClear(usl))
    ids << VarToStr(usl);
  QVariant caseUsl;
  // The service of the case joins the row's own one, compared as text so that the same id is not
  // listed twice: 10 and 10 give "10", 10 and 20 give "10, 20".
  if (GetCaseUsl(FVisUsl, caseUsl) && !VarIsClear(caseUsl) && !ids.contains(VarToStr(caseUsl))) ids << VarToStr(caseUsl);
  // Only services that have operations of their own narrow the list.
  QStringList withOper;
  for (const QString& id : ids)
    if (!VarIsClear(ReadValue(QStringLiteral("SELECT FIRST 1 USLOPER_ID FROM USLOPERATION WHERE USL_ID = :USL"),
                              {{"USL", id.toInt()}})))
      withOper << id;
  // withOper only decides which way to go. One hit keeps the whole list, no hit empties it and
  // leads to the branch by staff set.
  if (withOper.isEmpty()) ids.clear();
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = nullptr;
  if (!ids.isEmpty()) {
    q = gDtMdLookup->GetOperByUslSetLookupQry(-1, ids.join(QStringLiteral(", ")), -1, VisDate(), keyIdx, caption);
  } else {
    const QVariant setId = FVisMed->FieldByName(QStringLiteral("MDPRSSET_ID"))->Value();
    if (VarIsClear(setId)) return ShowInfoMsg(QStringLiteral("Не указан мед персонал выполнения!"));
    const QVariant spc =
        ReadValue(QStringLiteral("SELECT MDSPC_ID FROM GET_MEDPERS_MAIN(:SET)"), {{"SET", setId.toInt()}});
    if (VarIsClear(spc)) return ShowInfoMsg(QStringLiteral("Не удалось определить специальность ведущего специалиста!"));
    q = gDtMdLookup->GetOperLookupQry(3, -1, spc.toInt(), VisDate(), keyIdx, caption);
  }
  LookupForField(FVisUsl, QStringLiteral("OPER_CD"), q, keyIdx, caption);
}

// The annex decides the source: with CNTRCTANNX_ID set the services come from the contract,
// without it from the price list, which also takes TPP_ID, sex and age of the patient. The
// validator of USL_CD_JOIN splits on the same field, so the two have to be changed together.
void TDtMdPersVisEdt::LookupUslCd() {
  const QVariant annx = FVisUsl->FieldByName(QStringLiteral("CNTRCTANNX_ID"))->Value();
  TIBQuery* q = nullptr;
  if (!VarIsClear(annx)) {
    q = gDtMdLookup->GetCntrctUslLookupQry(QString(), FUslTpIdSetText, false, VarNull(), annx, VarNull(), VisDate());
  } else {
    // A person without loaded history gives an empty sex instead of a null dereference.
    const QString sex = FPerson->Hist() ? FPerson->Hist()->Sex() : QString();
    q = gDtMdLookup->GetUslPriceLookupQry(gGlbVar->LpuId, QString(), FUslTpIdSetText,
                                          FVisUsl->FieldByName(QStringLiteral("TPP_ID"))->Value(), false, sex,
                                          PatientAge(), VarNull(), VarNull(), VarNull(), VisDate());
  }
  LookupForField(FVisUsl, QStringLiteral("USL_CD_JOIN"), q, 0,
                 QStringLiteral("Услуга для вида услуги: %1").arg(FUslTpIdSetText));
}

// Does not go through LookupForField, because the chosen text is trimmed before it is stored.
// Declining the list leaves both the field and the dataset state as they were.
void TDtMdPersVisEdt::LookupSpcOccur() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetSpcOccurLookupQry(FVisUsl->FieldByName(QStringLiteral("USLTP_ID"))->Value(),
                                                  FVisUsl->FieldByName(QStringLiteral("USL_ID"))->Value(), VisDate(), 1,
                                                  keyIdx, caption);
  if (!q) return;
  QVariant value = FVisUsl->FieldByName(QStringLiteral("SPCOCCUR_CD_SET"))->Value();
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  EnsureEdit(FVisUsl);
  FVisUsl->FieldByName(QStringLiteral("SPCOCCUR_CD_SET"))->SetValue(VarToStr(value).trimmed());
}

// Lets the user pick a contract annex under filters that last between calls. They are copied from
// gPrivVar to gReportPrm, used there by each round of the loop, and copied back at the end.
void TDtMdPersVisEdt::LookupCntrctAnnx() {
  TPrivVar& p = *gPrivVar;
  gReportPrm.IsPrmCntrctTpChecked = p.IsPrmVisMedCntrctTpChecked;
  gReportPrm.CntrctTpId = p.PrmVisMedCntrctTpId;
  gReportPrm.IsPrmCntrctDurationChecked = p.IsPrmVisMedCntrctDurationChecked;
  gReportPrm.CntrctDurationId = p.PrmVisMedCntrctDurationId;
  gReportPrm.IsPrmDtChecked = p.IsPrmVisMedCntrctDtChecked;
  gReportPrm.DtBeg = DateToPrm(p.PrmVisMedCntrctDtBeg);
  gReportPrm.DtEnd = DateToPrm(p.PrmVisMedCntrctDtEnd);
  // The list is shown again as long as the call leaves changed set, each time with a query built
  // anew from gReportPrm. The flag is reset first, so a missing query or an unchanged filter ends
  // the loop.
  for (bool changed = true; changed;) {
    changed = false;
    Word keyIdx = 0;
    TIBQuery* q = gDtMdLookup->GetCntrctAnnxLookupQry(
        gGlbVar->LpuId, gReportPrm.IsPrmDtChecked, PrmToDate(gReportPrm.DtBeg), PrmToDate(gReportPrm.DtEnd),
        gReportPrm.IsPrmCntrctTpChecked, gReportPrm.CntrctTpId, FPerson->Id(), gReportPrm.IsPrmCntrctDurationChecked,
        gReportPrm.CntrctDurationId, keyIdx);
    if (!q) break;
    ShowLookupEhExtForField(FDtMdObj, false, FVisUsl, QStringLiteral("CNTRCTANNX_ID"), q,
                            QStringLiteral("Приложение к договору для пациента: %1").arg(FPerson->Id()), keyIdx,
                            TfrmLookupEhExt::ikNone,
                            changed);
  }
  // Reached however the loop ends, so changed filters are kept even when no annex was chosen.
  p.IsPrmVisMedCntrctTpChecked = gReportPrm.IsPrmCntrctTpChecked;
  p.PrmVisMedCntrctTpId = gReportPrm.CntrctTpId;
  p.IsPrmVisMedCntrctDurationChecked = gReportPrm.IsPrmCntrctDurationChecked;
  p.PrmVisMedCntrctDurationId = gReportPrm.CntrctDurationId;
  p.IsPrmVisMedCntrctDtChecked = gReportPrm.IsPrmDtChecked;
  p.PrmVisMedCntrctDtBeg = PrmToDate(gReportPrm.DtBeg);
  p.PrmVisMedCntrctDtEnd = PrmToDate(gReportPrm.DtEnd);
}
