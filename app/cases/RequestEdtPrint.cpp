// The prints of the request editor: the request's lists printed by its data
// module from report templates, and the case documents of the user-report
// plug-in with the ids in the report parameter block.
#include "RequestEdt.h"
#include "FieldAccess.h"
#include "PlugInLaunch.h"

#include "AppDef.h"
#include "AppProcObj.h"
#include "BrindleProc.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMPersSluchEdt.h"
#include "DMRequestEdt.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "FormActions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersSluchEdt.h"
#include "PrmCmbBx.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "UnRqst.h"
#include "VarUtils.h"

#include <QAction>
#include <memory>

namespace {
// A closed data set counts as having no rows; the active test comes first, so IsEmpty is not asked
// of it.
bool HasRows(TDataSet* ds) { return ds->Active() && !ds->IsEmpty(); }
}  // namespace

// The helper stores each new action in its own member. UpdatePrintActions and CaseDocActions use
// those members, so this has to run before either of them.
void TfrmRequestEdt::MakePrintActions() {
  const auto act = [this](QAction** slot, const char* caption, const char* name, const std::function<void()>& run,
                          const char* hint = nullptr) {
    *slot = NewRunAction(this, QString::fromUtf8(caption), name, QKeySequence(), nullptr, run);
    if (hint) (*slot)->setToolTip(QString::fromUtf8(hint));
  };
  act(&actRqstItmPrint, "Состав заявки", "actRqstItmPrint", [this] { actRqstItmPrintExecute(); });
  act(&actRqstItmUslPrint, "Список услуг для элемента заявки", "actRqstItmUslPrint", [this] { actRqstItmUslPrintExecute(); });
  // The number is the kind that PrintList switches on; a value without a branch there prints
  // nothing.
  act(&actRqstUslPrint, "Печать", "actRqstUslPrint", [this] { PrintList(3); });
  act(&actPrsSlLstPrint, "Список пациентов ", "actPrsSlLstPrint", [this] { PrintList(4); });
  act(&actPrsSlWrkEnvLstPrint, "Список пациентов по условиям труда", "actPrsSlWrkEnvLstPrint", [this] { PrintList(5); });
  act(&actPrsSlUslCalcPrint, "Печать", "actPrsSlUslCalcPrint", [this] { PrintList(6); }, "Печать услуг расчетного списка");
  act(&actPrsSlUslFactPrint, "Печать", "actPrsSlUslFactPrint", [this] { PrintList(7); }, "Печать услуг рабочего списка");
  // This one goes through PrintPlugIn but takes the id of the request, not of a case. So the rows
  // of the current list enable it, and it is left out of CaseDocActions.
  act(&actPrsSlPrsCrdBegLstPrint, "Список пациентов начавших обследование", "actPrsSlPrsCrdBegLstPrint",
      [this] { PrintPlugIn(75); });
  act(&actPrsSlMdExmExtractPrint, "Выписка из медицинской карты", "actPrsSlMdExmExtractPrint", [this] { PrintPlugIn(81); });
  act(&actPrsSlRgstrDocPrint, "Документы регистратуры", "actPrsSlRgstrDocPrint", [this] { actPrsSlRgstrDocPrintExecute(); });
  act(&actPrsSluchSchemePrint, "Схема", "actPrsSluchSchemePrint", [this] { PrintPlugIn(52); }, "Печать схемы обследования");
  act(&actPrsSluchMdExmDirPrint, "Направление ", "actPrsSluchMdExmDirPrint", [this] { PrintPlugIn(40); },
      "Печать направления на обследование");
  act(&actPrsSlMdExmZaclPrint, "Медицинское заключение", "actPrsSlMdExmZaclPrint", [this] { PrintPlugIn(73); });
  act(&actPrsSlPaspZdorPrint, "Паспорт здоровья", "actPrsSlPaspZdorPrint", [this] { PrintPlugIn(77); });
}

QList<QAction*> TfrmRequestEdt::CaseDocActions() const {
  return {actPrsSlMdExmExtractPrint, actPrsSlRgstrDocPrint, actPrsSluchSchemePrint,
          actPrsSluchMdExmDirPrint,  actPrsSlMdExmZaclPrint, actPrsSlPaspZdorPrint};
}

// Five prints are also held back by waits: the two for items, the request services and the service
// prints of both lists. The patient lists and the case documents ignore it.
void TfrmRequestEdt::UpdatePrintActions(bool waits) {
  TDataSet* itm = FDm->IBqryRqstItmEdt;
  actRqstItmPrint->setEnabled(HasRows(itm) && !waits);
  actRqstItmUslPrint->setEnabled(HasRows(itm) && !waits);
  actRqstUslPrint->setEnabled(HasRows(FDm->IBqryRqstUslEdt) && !waits);
  const bool cur = HasRows(CurPrsSlList());
  actPrsSlLstPrint->setEnabled(cur);
  actPrsSlWrkEnvLstPrint->setEnabled(cur);
  actPrsSlPrsCrdBegLstPrint->setEnabled(cur);
  actPrsSlUslCalcPrint->setEnabled(HasRows(FDm->IBqryPrsSlUslCalc) && !waits);
  actPrsSlUslFactPrint->setEnabled(HasRows(FDm->IBqryPrsSlUslFact) && !waits);
  TDataSet* fact = FDm->IBqryPrsSlFact;
  const bool factCase = HasRows(fact);
  for (QAction* a : {actPrsSlMdExmExtractPrint, actPrsSlRgstrDocPrint, actPrsSlMdExmZaclPrint, actPrsSlPaspZdorPrint})
    a->setEnabled(factCase);
  // The two scheme documents need a case that has a scheme. A null count is read as 0 and leaves
  // them disabled; a count of 2 enables both.
  const bool schm = factCase && VarToIntDef(Fld(fact, "MDEXM_SCHM_CNT")->Value(), 0) > 0;
  actPrsSluchSchemePrint->setEnabled(schm);
  actPrsSluchMdExmDirPrint->setEnabled(schm);
}

QString TfrmRequestEdt::RqstNmbDt() const {
  TDataSet* h = FDm->IBqryRqstEdt;
  // Both values go into one arg call, so a percent sign inside the request number is not taken for
  // the next placeholder. Number 17 gives a text that begins "заявка № 17 от".
  return QStringLiteral("заявка № %1 от %2").arg(Fld(h, "RQST_NMB")->AsString(), Fld(h, "RQST_DT")->AsString());
}

// Each branch hands PrintRqstRep a template, a title and a function that fetches the data, not an
// open data set. The id and the list flag are copied first, so the functions hold the values from
// the moment of the call. Kinds 4 and 5 follow the current list; 3, 6 and 7 do not depend on it.
void TfrmRequestEdt::PrintList(int kind) {
  TDtMdRequestEdt* dm = DtMd();
  const int id = RqstId();
  const bool calc = FCurListCalc;
  const QString list = calc ? QStringLiteral("расчетный") : QStringLiteral("фактический");
  switch (kind) {
    case 3:
      dm->PrintRqstRep(QStringLiteral("RqstUslLst.fr3"), QStringLiteral("Список услуг по составу (%1)").arg(RqstNmbDt()),
                       [dm, id] { return dm->GetRqstUslRepDS(id); });
      break;
    case 4:
      dm->PrintRqstRep(QStringLiteral("RqstPrsSlLst.fr3"), QStringLiteral("Список пациентов %1 (%2)").arg(list, RqstNmbDt()),
                       [dm, id, calc] { return dm->GetPrsSlLstRepDS(id, calc); });
      break;
    case 5:
      dm->PrintRqstRep(QStringLiteral("RqstPrsSlWrkEnvLst.fr3"),
                       QStringLiteral("Список пациентов по условиям труда %1 (%2)").arg(list, RqstNmbDt()),
                       [dm, id, calc] { return dm->GetPrsSlWrkEnvLstRepDS(id, calc); });
      break;
    case 6:
      dm->PrintRqstRep(QStringLiteral("RqstPrsSlUslCalc.fr3"),
                       QStringLiteral("Список услуг по расчетному составу (%1)").arg(RqstNmbDt()),
                       [dm, id] { return dm->GetPrsSlUslCalcRepDS(id); });
      break;
    case 7:
      dm->PrintRqstRep(QStringLiteral("RqstPrsSlUslFact.fr3"),
                       QStringLiteral("Список услуг по рабочему составу (%1)").arg(RqstNmbDt()),
                       [dm, id] { return dm->GetPrsSlUslFactRepDS(id); });
      break;
    default:
      break;
  }
}

void TfrmRequestEdt::actRqstItmPrintExecute() {
  TDtMdRequestEdt* dm = DtMd();
  const int id = RqstId();
  dm->PrintRqstRep(QStringLiteral("RqstItmLst.fr3"), QStringLiteral("Состав заявки (%1)").arg(RqstNmbDt()),
                   [dm, id] { return dm->GetRqstItmRepDS(id); });
}

// The group of the current item: one count row is taken as it is, several
// are offered in the choice dialog; cancel prints nothing.
void TfrmRequestEdt::actRqstItmUslPrintExecute() {
  TDtMdRequestEdt* dm = DtMd();
  TDataSet* itm = dm->IBqryRqstItmEdt;
  const int rqstiId = Fld(itm, "RQSTI_ID")->AsInteger();
  TStringList groups(true);
  TIBSQL* s = dm->IBSQLRqstItmCnt;
  s->Close();
  s->ParamByName(QStringLiteral("RQSTI_ID")).SetAsInteger(rqstiId);
  for (s->ExecQuery(); !s->Eof(); s->Next()) {
    auto* g = new TRqstItmCnt(DtMdObj);
    g->SetSex(s->FieldByName(QStringLiteral("RQSTIC_SEX")).AsVariant());
    g->SetAgeGe40(s->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40")).AsInteger() == 1);
    // Trimming keeps padding of the sex value out of the text. Sex "М" with the age flag 1 gives
    // "М(>=40)", with the flag 0 just "М".
    groups.AddObject(QStringLiteral("%1%2").arg(VarToStr(g->Sex()).trimmed(),
                                                 g->AgeGe40() ? QStringLiteral("(>=40)") : QString()),
                     g);
  }
  s->Close();
  int chosen = 0;
  if (groups.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Для элемента заявки не указаны пол и возраст."));
    return;
  }
  // With a single row chosen stays 0 and the dialog is skipped. SelIndex is used directly as an
  // index into groups, so the list must keep its order until the object is taken from it.
  if (groups.Count() > 1) {
    TfrmPrmCmbBx f(this);
    f.setWindowTitle(QStringLiteral("Пол и возраст"));
    f.SetItems(&groups);
    if (f.exec() != QDialog::Accepted || f.SelIndex < 0) return;
    chosen = f.SelIndex;
  }
  // The print function captures this raw pointer to an object held by the local list, so it must
  // not be kept beyond this call.
  const auto* group = static_cast<TRqstItmCnt*>(groups.Objects(chosen));
  TDataSet* h = dm->IBqryRqstEdt;
  dm->PrintRqstRep(QStringLiteral("RqstItmUsl.fr3"),
                   QStringLiteral("Список услуг для элемента № %1 заявки (№ %2 от %3)")
                       .arg(Fld(itm, "RQSTI_REC_NMB")->AsInteger())
                       .arg(Fld(h, "RQST_NMB")->AsString(), Fld(h, "RQST_DT")->AsString()),
                   [dm, rqstiId, group] { return dm->GetRqstItmUslRepDS(rqstiId, *group); });
}

// The branches fill the shared gReportPrm, and the report is started after that. A branch writes
// just the fields it needs; the others keep what an earlier report left there. The refusal check
// comes first, so a refused build leaves the block untouched.
void TfrmRequestEdt::PrintPlugIn(int kind) {
  if (ReportBuildRefused()) return;
  TDataSet* fact = DtMd()->IBqryPrsSlFact;
  switch (kind) {
    case 75:
      gReportPrm.RqstId = RqstId();
      break;
    case 81:
      gReportPrm.PrsSlId.Set(Fld(fact, "PRSSL_ID")->Value());
      // Reset here because the block is shared: a true left by another report would otherwise
      // carry over.
      gReportPrm.IsCompositeReport = false;
      break;
    case 40:
    case 52: {
      TDtMdPersSluchEdt dm(nullptr, DtMdObj);
      if (!dm.PrsSl()->LoadFromDataSet(fact)) {
        ShowErrorMsgCaption(AppTitle(), dm.PrsSl()->LastError());
        return;
      }
      // Kind 40 has one step more than 52. If it returns false, no report is run and PrsSlId keeps
      // its earlier value.
      if (kind == 40 && !PutMdExmDirUslIdSet(dm.AppProcObj(), dm.PrsSl()->Id())) return;
      gReportPrm.PrsSlId.Set(dm.PrsSl()->Id());
      break;
    }
    default:
      gReportPrm.PrsSlId.Set(Fld(fact, "PRSSL_ID")->Value());
      break;
  }
  // The kind is cut to one byte. The values in use, 40 to 81, fit; 300 would arrive as 44.
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(kind), 0, QString());
}

// The person is loaded as of the work date, or of today when gPrivVar is null. The query opened
// for the person stays open during the print, and a failed load closes it before throwing.
void TfrmRequestEdt::actPrsSlRgstrDocPrintExecute() {
  const int prsCd = Fld(DtMd()->IBqryPrsSlFact, "PRS_CD")->AsInteger();
  TDtMdPers dm(nullptr, DtMdObj);
  dm.Person->SetId(prsCd);
  TIBQuery* q = dm.OpenPrsEdt(prsCd);
  if (!q) return;
  if (!dm.Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) {
    q->Close();
    throw Exception(dm.Person->LastError());
  }
  dm.PrintRgstrDocs();
  q->Close();
}
