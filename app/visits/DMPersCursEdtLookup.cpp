// TDtMdPersCursEdt: the look-ups of the course row's fields, by the field
// kind the course windows pass. Each writes the user's choice into its
// field; the field's own rules then check it and fill its names.
#include "DMPersCursEdt.h"

#include "AppDef.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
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
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
// Leaves a row already in edit or insert state alone; calling Edit is needed only from browsing.
void EditBrowsing(TDataSet* ds) {
  if (ds->State() == dsBrowse) ds->Edit();
}
}  // namespace

// Kinds not listed here do nothing. The simple ones get a query and show it over their field;
// those needing a dialog or preparation of their own have a method.
void TDtMdPersCursEdt::ExecLookup(int kind) {
  Word keyIdx = 0;
  QString caption;
  const auto show = [this](const char* field, TDataSet* q, Word key, const QString& text) {
    // Without a query no window opens and the field keeps its value.
    if (q) ShowLookupEhForField(FPrsCs, QLatin1String(field), q, false, key, text);
  };
  const QString uslGrp = VarToStr(Course("USLGRP_ID"));
  switch (kind) {
    case 1:
    case 22: {
      // Both kinds choose from the same departments and differ only in the field that takes the
      // choice.
      TIBQuery* q = gDtMdLookup->GetPodrLookupQry(gGlbVar->LpuId, keyIdx, caption);
      return show(kind == 1 ? "PODR_CD_JOIN" : "PODR_CD_JOIN_OUT", q, keyIdx, caption);
    }
    case 2: return LookupMedPersSet();
    case 3: return LookupCntrctAnnx();
    case 4: return show("ISHDZAB_ID", gDtMdLookup->GetIshodZabLookupQry(uslGrp), 0, QStringLiteral("Исход заболевания"));
    case 5: {
      TIBQuery* q = gDtMdLookup->GetPrsDirLookupQry(FPrm->PrsId, keyIdx, caption);
      return show("PRSDIR_CD", q, keyIdx, caption);
    }
    case 7: return LookupUsl(true);
    case 8: return LookupRepres();
    case 9: {
      TIBQuery* q = gDtMdLookup->GetPrfBedLookupQry(keyIdx, caption);
      return show("PRFBD_ID", q, keyIdx, caption);
    }
    case 10: return LookupCsg();
    case 11: return LookupUsl(false);
    case 12: {
      TIBQuery* q = gDtMdLookup->GetTppLookupQry(keyIdx, caption);
      return show("TPP_CD", q, keyIdx, caption);
    }
    case 13: {
      // The profiles offered depend on the department and the start date of the course, so these
      // should be filled in before.
      TIBQuery* q = gDtMdLookup->GetPrfMedLookupQry(Course("PODR_ID"), CourseDtBeg(), keyIdx, caption);
      return show("PRFMD_ID", q, keyIdx, caption);
    }
    case 14: return show("RSLTOBR_ID", gDtMdLookup->GetRsltObrLookupQry(uslGrp), 0, QStringLiteral("Результат обращения"));
    case 15: {
      TIBQuery* q = gDtMdLookup->GetPrsInsWLookupQry(FPrm->PrsId, keyIdx, caption);
      return show("PRSINSW_ID", q, keyIdx, caption);
    }
    default: return;
  }
}

void TDtMdPersCursEdt::LookupMedPersSet() {
  const QVariant podr = Course("PODR_ID");
  // The dialog starts from the set already chosen. A missing department is passed as the text
  // "-1".
  TMedPersSet set(FQry, FDtMdObj, gGlbVar->LpuId, Course("MDPRSSET_ID"),
                  VarIsClear(podr) ? QStringLiteral("-1") : VarToStr(podr), CourseDtBeg(), VarNull());
  // A cancelled dialog returns before EditBrowsing, so merely looking does not put the course row
  // into edit state.
  if (!SelectMedPersSet(FDtMdObj, set)) return;
  EditBrowsing(FPrsCs);
  SetCourse("MDPRSSET_ID", set.SetId());
}

// The user's contract filter lives in the report block while the look-up
// runs (its dialog may change it and ask for the look-up again) and goes
// back to the private settings afterwards.
void TDtMdPersCursEdt::LookupCntrctAnnx() {
  TPrivVar& p = *gPrivVar;
  gReportPrm.IsPrmCntrctTpChecked = p.IsPrmPrsCsCntrctTpChecked;
  gReportPrm.CntrctTpId = p.PrmPrsCsCntrctTpId;
  gReportPrm.IsPrmCntrctDurationChecked = p.IsPrmPrsCsCntrctDurationChecked;
  gReportPrm.CntrctDurationId = p.PrmPrsCsCntrctDurationId;
  gReportPrm.IsPrmDtChecked = p.IsPrmPrsCsCntrctDtChecked;
  gReportPrm.DtBeg = DateToPrm(p.PrmPrsCsCntrctDtBeg);
  gReportPrm.DtEnd = DateToPrm(p.PrmPrsCsCntrctDtEnd);
  // The patient of the row comes first; the one the window was opened for is used only if the row
  // has none.
  const int prsId = VarToIntDef(Course("PRS_CD"), FPrm->PrsId);
  // One pass per filter setting: the flag is cleared, and the window sets it again if the user
  // changed the filter, which builds a new query from gReportPrm. Closing the window without such
  // a change ends the loop.
  for (bool changed = true; changed;) {
    changed = false;
    Word keyIdx = 0;
    TIBQuery* q = gDtMdLookup->GetCntrctAnnxLookupQry(
        gGlbVar->LpuId, gReportPrm.IsPrmDtChecked, PrmToDate(gReportPrm.DtBeg), PrmToDate(gReportPrm.DtEnd),
        gReportPrm.IsPrmCntrctTpChecked, gReportPrm.CntrctTpId, prsId, gReportPrm.IsPrmCntrctDurationChecked,
        gReportPrm.CntrctDurationId, keyIdx);
    // Leaves the loop rather than the method, so the filter is still copied back to the private
    // settings.
    if (!q) break;
    ShowLookupEhExtForField(FDtMdObj, false, FPrsCs, QStringLiteral("CNTRCTANNX_ID"), q,
                            QStringLiteral("Приложение к договору для пациента: %1").arg(prsId), keyIdx,
                            TfrmLookupEhExt::ikNone, changed);
  }
  p.IsPrmPrsCsCntrctTpChecked = gReportPrm.IsPrmCntrctTpChecked;
  p.PrmPrsCsCntrctTpId = gReportPrm.CntrctTpId;
  p.IsPrmPrsCsCntrctDurationChecked = gReportPrm.IsPrmCntrctDurationChecked;
  p.PrmPrsCsCntrctDurationId = gReportPrm.CntrctDurationId;
  p.IsPrmPrsCsCntrctDtChecked = gReportPrm.IsPrmDtChecked;
  p.PrmPrsCsCntrctDtBeg = PrmToDate(gReportPrm.DtBeg);
  p.PrmPrsCsCntrctDtEnd = PrmToDate(gReportPrm.DtEnd);
}

// Builds the comma-separated list for the service queries: " 1" and "2 " become "1, 2". No chosen
// types give an empty text.
QString TDtMdPersCursEdt::UslTpIdSetText() const {
  QStringList types;
  for (const QString& t : gPrivVar->UslTpIdLst) types << t.trimmed();
  return types.join(QStringLiteral(", "));
}

// The services valid on the course's end, or on the work date without one:
// priced ones of the institution, or the registry services of the annex.
void TDtMdPersCursEdt::LookupUsl(bool dayService) {
  const QVariant end = Course("PRSCS_DT_END");
  const QDate dt = VarIsClear(end) ? gPrivVar->DtWork : end.toDate();
  const QString selr = dayService ? QStringLiteral("2, 5") : QStringLiteral("2, 4, 5");
  const QString uslTp = UslTpIdSetText();
  const QVariant annx = Course("CNTRCTANNX_ID");
  // Only the main service of a course without an annex is narrowed by service group and CSG. The
  // day service passes null for both, and a course with an annex takes its services from that
  // annex.
  TIBQuery* q =
      VarIsClear(annx)
          ? gDtMdLookup->GetUslPriceLookupQry(gGlbVar->LpuId, selr, uslTp, VarNull(), false, QString(), VarNull(),
                                              dayService ? VarNull() : Course("USLGRP_ID"),
                                              dayService ? VarNull() : Course("CSG_ID"), VarNull(), dt)
          : gDtMdLookup->GetCntrctUslLookupQry(selr, uslTp, true, VarNull(), annx, VarNull(), dt);
  if (!q) return;
  ShowLookupEhForField(FPrsCs, dayService ? QStringLiteral("USL_CD_JOIN_DAY") : QStringLiteral("USL_CD_JOIN"), q, false,
                       0, QStringLiteral("Услуга для вида выборки: %1 и вида услуги: %2").arg(selr, uslTp));
}

// The representatives of the patient; the same one chosen again changes nothing.
void TDtMdPersCursEdt::LookupRepres() {
  const QVariant current = Course("PRS_ID_PAR");
  // -1 stands for no representative in both directions. Starting from an empty field, choosing
  // person 57 writes 57; getting -1 back when 57 was set clears the field to null.
  int par = VarToIntDef(current, -1);
  if (!SelectPrsRepres(FDtMdObj, FPerson->Id(), par)) return;
  // Compared before EditBrowsing, so an unchanged choice does not put the row into edit state.
  if (par == VarToIntDef(current, -1)) return;
  EditBrowsing(FPrsCs);
  SetCourse("PRS_ID_PAR", par == -1 ? VarNull() : QVariant(par));
}

// The candidate groups for the one main discharge diagnosis.
void TDtMdPersCursEdt::LookupCsg() {
  QVariant mainDgns;
  const int count = GetMainDgns(FDgnsEnd, mainDgns);
  // Needed because GetMainDgns has walked to the end of the list; done before the messages, so the
  // list is in place when they appear.
  FDgnsEnd->First();
  if (count == 0) return ShowErrorMsg(QStringLiteral("Не указано значение поля 'DS при выписке'"));
  if (count > 1) return ShowErrorMsg(QStringLiteral("Неоднозначное определение основного диагноза при выписке"));
  TStringList opers;
  // Called only for its answer: it has already shown its message if the operations are ambiguous,
  // and CsgCandidates collects them again for the look-up.
  if (!GetCsgOperLst(opers)) return;
  Word keyIdx = 0;
  QString caption;
  if (TClientDataSet* cands = CsgCandidates(FPrsCs, mainDgns, keyIdx, caption))
    ShowLookupEhForField(FPrsCs, QStringLiteral("CSG_ID"), cands, false, keyIdx, caption);
}
