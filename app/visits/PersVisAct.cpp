// The commands of the patient visits window: the editor openers, the
// deletions, copies and the move of a service, the parameters, the prints
// and the windows of the other areas.
#include "PersVis.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "BrindleProc.h"
#include "DMObj.h"
#include "DMPersDsp.h"
#include "DMPersVis.h"
#include "DMPersVisEdt.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DMPers.h"
#include "DataSet.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "MdPrsSetGrp.h"
#include "MiravoProc.h"
#include "PersContr.h"
#include "PersDspEdt.h"
#include "PersForms.h"
#include "PersVis024.h"
#include "PersVisEdt.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "PrmCmbBx.h"
#include "PrmVisMed.h"
#include "RepPrm.h"
#include "StrList.h"
#include "UnEPMCPrm.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QDateTime>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>
#include <memory>

namespace {
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }
QString DateTimeText(const QVariant& v) {
  return VarIsClear(v) ? QString() : v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
}  // namespace

// ---- the visit editor ----------------------------------------------------------

void TfrmPersVis::OpenEditor(int visMdId, bool withUsl, bool withDS, quint8 focusKind, quint8 visMode, quint8 uslMode,
                             quint8 dsMode) {
  Prm.Clear();
  const QVariant prs = Cur(FSrcVisMed->DataSet(), "PRS_CD");
  Prm.PrsId = visMdId == -1 || VarIsClear(prs) ? (FPerson ? FPerson->Id() : -1) : prs.toInt();
  Prm.OnDate = WorkDate();
  Prm.SrcKind = 0;
  Prm.VisMdId = visMdId;
  Prm.UslId = withUsl ? Cur(FSrcVisUsl->DataSet(), "USL_CD") : VarNull();
  Prm.VisDSId = withDS ? Cur(FSrcVisDS->DataSet(), "VISDS_ID") : VarNull();
  Prm.FocusKind = focusKind;
  Prm.VisMode = visMode;
  Prm.UslMode = uslMode;
  Prm.DSMode = dsMode;
  ShowPersVisEdt(this, Prm);
}

void TfrmPersVis::actVisMedInsExecute() { OpenEditor(-1, false, false, 0, 0, 0, 0); }
void TfrmPersVis::actVisMedEdtExecute() { OpenEditor(CurVisMd(), true, true, 0, 1, 4, 4); }
void TfrmPersVis::actVisUslInsExecute() { OpenEditor(CurVisMd(), false, false, 1, 4, 0, 0); }
void TfrmPersVis::actVisUslEdtExecute() { OpenEditor(CurVisMd(), true, true, 1, 4, 1, 4); }
void TfrmPersVis::actVisDSInsExecute() { OpenEditor(CurVisMd(), true, false, 2, 4, 4, 0); }
void TfrmPersVis::actVisDSEdtExecute() { OpenEditor(CurVisMd(), true, true, 2, 4, 4, 1); }

void TfrmPersVis::actVisMedCopyExecute() {
  if (!FDm->IsVisCopyAllowed(CurVisMd())) {
    ShowErrorMsg(QStringLiteral("Не разрешается копировать посещение закрывающее ЗС"));
    return;
  }
  OpenEditor(CurVisMd(), false, false, 0, 2, 2, 2);
}

void TfrmPersVis::actRefreshDSExecute() {
  FPatient.Reload(this);
  ShowPersDescr();
  OpenVisMed(CurVisMd());
}

// ---- deleting ---------------------------------------------------------------------

bool TfrmPersVis::DeleteWith(const std::function<bool(TDtMdPersVisEdt&)>& work, bool ownTransaction) {
  TWaitCursor cursor;
  TDtMdPersVisEdt dm(nullptr, DtMdObj);
  dm.Person()->SetId(VarToIntDef(Cur(FSrcVisMed->DataSet(), "PRS_CD"), FPerson ? FPerson->Id() : -1));
  if (!dm.Person()->LoadOnDate(WorkDate())) {
    ShowErrorMsg(dm.Person()->LastError());
    return false;
  }
  if (ownTransaction) return work(dm);
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    return work(dm);
  });
}

void TfrmPersVis::actVisMedDelExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  if (!AskOkCancelLong(AppTitle(), QStringLiteral("Удалить запись с Дата: %1, Мед перс: %2 ?")
                                       .arg(DateTimeText(Cur(vis, "VIS_DT")), VarToStr(Cur(vis, "MDPRSSET_DESCR")))))
    return;
  const int visMdCd = CurVisMd();
  const bool ok = DeleteWith(
      [visMdCd](TDtMdPersVisEdt& dm) {
        if (dm.DeleteVis(visMdCd)) return true;
        if (!dm.LastError().isEmpty()) ShowErrorMsg(dm.LastError());
        return false;
      },
      true);
  if (!ok) return;
  FKeptVisMd = -1;
  OpenVisMed(-1);
}

void TfrmPersVis::actVisUslDelExecute() {
  TDataSet* usl = FSrcVisUsl->DataSet();
  if (!VarIsClear(Cur(usl, "PRSSL_ID"))) {
    ShowInfoMsg(QStringLiteral("Нельзя удалить услугу, принадлежащую ЗС! Сначала отвяжите ее от ЗС."));
    return;
  }
  if (!AskOkCancelLong(AppTitle(), QStringLiteral("Удалить запись с Код усл: ") + VarToStr(Cur(usl, "USL_CD_JOIN")) +
                                       QStringLiteral(" ?")))
    return;
  const int id = VarToIntDef(Cur(usl, "VISUSL_ID"), -1);
  const bool ok = DeleteWith(
      [id](TDtMdPersVisEdt& dm) {
        if (!dm.DeleteVisUsl(id)) throw Exception(dm.LastError());
        return true;
      },
      false);
  if (ok) OpenVisMed(CurVisMd());
}

void TfrmPersVis::actVisDSDelExecute() {
  TDataSet* ds = FSrcVisDS->DataSet();
  if (!AskOkCancel(QStringLiteral("Удалить запись с DS: %1 ?").arg(DgnsCdDotted(VarToStr(Cur(ds, "DSUN_CD")))))) return;
  const int id = VarToIntDef(Cur(ds, "VISDS_ID"), -1);
  FKeptUsl = Cur(FSrcVisUsl->DataSet(), "USL_CD");
  FKeptDS = VarNull();
  if (!DeleteWith([id](TDtMdPersVisEdt& dm) { return dm.DeleteVisDS(id); }, false)) return;
  OpenVisMed(CurVisMd());
  LocateKept();
}

// ---- copying and moving -------------------------------------------------------------

void TfrmPersVis::actVisMedGrpCopyExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  TPrmPrsVisEdt prm;
  prm.VisMdId = CurVisMd();
  prm.PrsId = VarToIntDef(Cur(vis, "PRS_CD"), -1);
  prm.OnDate = WorkDate();
  TDtMdPersVisEdt dm(nullptr, DtMdObj);
  dm.SetPrm(&prm);
  std::unique_ptr<TfrmMdPrsSetGrp> dlg(TFormBase::CreateObj<TfrmMdPrsSetGrp>(nullptr, DtMdObj));
  dlg->SetDtMdPersVisEdt(&dm);
  dlg->SetPodrId(VarToIntDef(Cur(vis, "PODR_ID"), -1));
  dlg->SetOnDate(Cur(vis, "VIS_DT").toDateTime().date());
  TStringList ids;
  for (const QString& id : (gPrivVar ? gPrivVar->MdPrsSetIdSet : QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
    ids.Add(id.trimmed());
  dlg->SetIdLst(&ids);
  if (dlg->exec() != QDialog::Accepted) return;
  if (!dm.CopyVisToMdPrsSets(dlg->Items())) {
    ShowErrorMsg(dm.LastError());
    return;
  }
  OpenVisMed(prm.VisMdId);
  QStringList kept;
  for (int i = 0; i < ids.Count(); ++i) kept << ids.Strings(i);
  if (gPrivVar) gPrivVar->MdPrsSetIdSet = kept.join(QStringLiteral(", "));
}

void TfrmPersVis::actVisUslMoveExecute() {
  const int source = CurVisMd();
  TStringList visits(true);
  bool ok = false;
  FDm->FillOtherVisLst(source, visits, ok);
  if (!ok) return;
  TfrmPrmCmbBx dlg(this);
  dlg.setWindowTitle(actVisUslMove->text());
  dlg.SetHead(QStringLiteral("В посещение:"));
  dlg.SetItems(&visits);
  if (dlg.exec() != QDialog::Accepted || dlg.SelIndex < 0 || dlg.SelIndex >= visits.Count()) return;
  const auto* target = dynamic_cast<const TVisMdRec*>(visits.Objects(dlg.SelIndex));
  if (!target) return;
  FDm->MoveVisUsl(target->Id, source, ok, VarToIntDef(Cur(FSrcVisUsl->DataSet(), "VISUSL_ID"), -1));
  if (ok) actRefreshDSExecute();
}

void TfrmPersVis::actVisUslRsExecute() {
  ShowInfoMsg(QStringLiteral("Извините, эта функция отключена. При ее необходимости сообщите разработчику."));
}

// ---- parameters and prints ------------------------------------------------------------

void TfrmPersVis::actParamsExecute() {
  std::unique_ptr<TfrmPrmVisMed> dlg(TFormBase::CreateObj<TfrmPrmVisMed>(nullptr, DtMdObj));
  dlg->Load(FDm->AppProcObj);
  if (dlg->exec() != QDialog::Accepted) return;
  dlg->Store();
  OpenVisMed(CurVisMd());
}

void TfrmPersVis::actVisMedDirExecute() {
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("MedDir.fr3"), path, err)) {
    ShowErrorMsg(err);
    return;
  }
  if (ReportBuildRefused()) return;
  gReportPrm.RepFileName.Set(path);
  gReportPrm.VisMdId = CurVisMd();
  BrindleRunReport(DtMdObj->Database(), 45, 0, QString());
}

void TfrmPersVis::actPersCrdExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  QVariant dsUnCd;
  QString err;
  if (!FDm->GetVisMainDSUnCd(CurVisMd(), dsUnCd, err)) throw Exception(err);
  int doctId = -1;
  QString doctCd;
  FDm->AppProcObj->GetMedPersSetMainDoct(VarToIntDef(Cur(vis, "MDPRSSET_ID"), -1), doctId, doctCd);
  if (ReportBuildRefused()) return;
  gReportPrm.DoctCd.Set(doctCd);
  gReportPrm.MdSpcCd = std::int16_t(VarToIntDef(Cur(vis, "MDSPC_CD_V021"), -1));
  gReportPrm.PrsCd = VarToIntDef(Cur(vis, "PRS_CD"), -1);
  gReportPrm.DSUnCd.Set(VarToStr(dsUnCd).left(7));
  // The visit's coupon carries no card: no number of an earlier card print stays.
  gReportPrm.PrsCrdNmb.Set(QString());
  gReportPrm.PrsCrdNmbExt.Set(QString());
  gReportPrm.PageNmb = 1;
  BrindleRunReport(DtMdObj->Database(), 43, 0, QString());
}

// ---- medical records ----------------------------------------------------------------

QVariant TfrmPersVis::SelectEPMRTp() {
  TStringList list(true);
  if (!FDm->FillEPMRTpLst(CurVisMd(), list, WorkDate())) return VarNull();
  TfrmPrmCmbBx dlg(this);
  dlg.setWindowTitle(QStringLiteral("Выбор типа ЭПМЗ"));
  dlg.SetHead(QStringLiteral("Список типов ЭПМЗ:"));
  dlg.SetItems(&list);
  if (dlg.exec() != QDialog::Accepted || dlg.SelIndex < 0 || dlg.SelIndex >= list.Count()) return VarNull();
  const auto* item = dynamic_cast<const TObjVar*>(list.Objects(dlg.SelIndex));
  return item ? item->Value : VarNull();
}

void TfrmPersVis::actPrsEPMRInsExecute() {
  FKeptVisMd = CurVisMd();
  Prm.VisMdId = FKeptVisMd;
  const QVariant tp = SelectEPMRTp();
  if (VarIsClear(tp)) {
    ShowInfoMsg(QStringLiteral("Тип ЭПМЗ не выбран!"));
    return;
  }
  // The shared block starts from its defaults: no booking or context of an earlier call stays.
  gEPMCPrm = TEPMCPrm();
  gEPMCPrm.PrsId = FPerson ? FPerson->Id() : -1;
  gEPMCPrm.EPMRId = -1;
  gEPMCPrm.EPMRTpId = tp.toInt();
  gEPMCPrm.EPMRDt = DateTimeToPrm(QDateTime::currentDateTime());
  gEPMCPrm.UserId = FDm->AppProcObj->GetCurUserId();
  gEPMCPrm.VisMdCd = FKeptVisMd;
  (void)gEPMCPrm.EPMRTpIdSet.SetWhole(QStringLiteral("-1"));
  MiravoRunOp(this, DtMdObj->Database(), 2, 0);
}

void TfrmPersVis::actPrsEPMREdtExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  Prm.VisMdId = CurVisMd();
  gEPMCPrm = TEPMCPrm();
  gEPMCPrm.PrsId = VarToIntDef(Cur(vis, "PRS_CD"), -1);
  gEPMCPrm.EPMRId = VarToIntDef(Cur(vis, "EPMR_ID"), -1);
  gEPMCPrm.EPMRTpId = VarToIntDef(Cur(vis, "EPMRTP_ID"), -1);
  const QVariant dt = Cur(vis, "EPMR_DTTM_BEG");
  gEPMCPrm.EPMRDt = VarIsClear(dt) ? 0 : DateTimeToPrm(dt.toDateTime());
  gEPMCPrm.UserId = FDm->AppProcObj->GetCurUserId();
  (void)gEPMCPrm.EPMRTpIdSet.SetWhole(QStringLiteral("-1"));
  MiravoRunOp(this, DtMdObj->Database(), 2, 0);
}

// ---- the windows of the other areas ---------------------------------------------------

namespace {
// The registered window of the class for the owner (none while the class is not registered).
TFormBase* RegisteredForm(QWidget* owner, const char* className, const QString& caption) {
  const TFormFacade::TFormClass* cls = FindFormClass(QLatin1String(className));
  if (!cls || !gFormFacade) return nullptr;
  return gFormFacade->GetForm(owner, caption, *cls, -1);
}

// A window that took its values: a visible one reloads, then it is shown and brought forward.
template <class TForm>
void ShowWithValues(TFormBase* f, TForm* values) {
  if (values && f->isVisible()) values->FormShow();
  f->show();
  f->raise();
  f->activateWindow();
}
}  // namespace

void TfrmPersVis::actPrsEPMCExecute() {
  try {
    TFormBase* f = RegisteredForm(this, "TfrmEPMC", actPrsEPMC->text() + QStringLiteral(" (Посещение)"));
    if (!f) return;
    // The patient's records bound to the current visit.
    auto* w = dynamic_cast<IEPMCForm*>(f);
    if (w) {
      w->SetPrsCd(VarToIntDef(Cur(FSrcVisMed->DataSet(), "PRS_CD"), -1));
      w->SetLinkKind(0);
      w->SetVisMdId(CurVisMd());
      w->SetAuxId(-1);
      w->SetPrsUslId(-1);
    }
    ShowWithValues(f, w);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersVis::actPrsSlOncExecute() {
  // The oncology cases of the current service: no case, no course.
  FPrsSlOnc = ShowPrsSlOncForm(this, actPrsSlOnc->text(), VarToIntDef(Cur(FSrcVisMed->DataSet(), "PRS_CD"), -1),
                               VarToIntDef(Cur(FSrcVisUsl->DataSet(), "VISUSL_ID"), -1), -1, -1);
}

void TfrmPersVis::actPrsGinExecute() {
  std::unique_ptr<TfrmPersContr> f(TFormBase::CreateObj<TfrmPersContr>(nullptr, DtMdObj));
  f->SetPrsCd(VarToIntDef(Cur(FSrcVisMed->DataSet(), "PRS_CD"), -1));
  f->SetVisMdCd(CurVisMd());
  f->SetEdtEnabled(true);
  f->ShowModal();
}

void TfrmPersVis::actPrsPediatrExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  std::unique_ptr<TfrmPersVis024> f(TFormBase::CreateObj<TfrmPersVis024>(nullptr, DtMdObj));
  f->PrsCd = VarToIntDef(Cur(vis, "PRS_CD"), -1);
  f->VisDt = Cur(vis, "VIS_DT").toDateTime();
  f->VisMdCd = CurVisMd();
  if (FPerson) FPerson->GetDescrText(false, f->PrsDescr);
  f->ShowModal();
}

void TfrmPersVis::actPersDspInpExecute() {
  TDataSet* vis = FSrcVisMed->DataSet();
  const int prsCd = VarToIntDef(Cur(vis, "PRS_CD"), -1);
  QString msg;
  bool exists = false;
  if (!CheckPrsDspExists(FDm->Qry->IBqryRead2(), prsCd, VarToStr(Cur(FSrcVisDS->DataSet(), "DSUN_CD")), msg, exists, 0,
                         Cur(vis, "VIS_DT").toDateTime().date()))
    return;
  if (exists) {
    ShowInfoMsg(msg);
    return;
  }
  TDtMdPersDsp dm(nullptr, DtMdObj);
  dm.SetPerson(FPerson);
  if (!dm.OpenPrsDspEdt(-1, Cur(FSrcVisDS->DataSet(), "VISDS_ID"), 0)) return;
  std::unique_ptr<TfrmPersDspEdt> dlg(TFormBase::CreateObj<TfrmPersDspEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPersDsp(&dm);
  dlg->ShowModal();
}
