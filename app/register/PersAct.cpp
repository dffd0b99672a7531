// The register window's actions over the current patient: the patient's
// child windows, opened through the registry of open windows, and the
// deletions (flag, restore, erase, the list of dependent rows).
#include "Pers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "BloodTstData.h"
#include "DBGridEh.h"
#include "DMMsgLog.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "ExtraNotif.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersCertifPay.h"
#include "PersVis.h"
#include "PrmDelWithReplace.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>

namespace {
// The tooltip of an action whose window is not in the program (the main
// menu's text for the same case).
const char *const cNotImplemented = "Функция не реализована";

std::map<QString, TPersHandOver> &HandOvers() {
  static std::map<QString, TPersHandOver> map = [] {
    std::map<QString, TPersHandOver> m;
    m[QStringLiteral("TfrmBloodTstData")] = [](TFormBase *f, TfrmPers *p) {
      static_cast<TfrmBloodTstData *>(f)->SetPerson(p->DtMdPers->Person);
    };
    m[QStringLiteral("TfrmPersCertifPay")] = [](TFormBase *f, TfrmPers *p) {
      static_cast<TfrmPersCertifPay *>(f)->SetPerson(p->DtMdPers->Person);
    };
    m[QStringLiteral("TfrmExtraNotif")] = [](TFormBase *f, TfrmPers *p) {
      static_cast<TfrmExtraNotif *>(f)->SetPerson(p->DtMdPers->Person);
    };
    m[QStringLiteral("TfrmPersVis")] = [](TFormBase *f, TfrmPers *p) {
      static_cast<TfrmPersVis *>(f)->SetPerson(p->DtMdPers->Person);
    };
    return m;
  }();
  return map;
}

QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

QString FieldText(TDataSet *ds, const char *name) {
  TField *f = ds->FindField(QLatin1String(name));
  return f ? f->AsString() : QString();
}
} // namespace

void RegisterPersHandOver(const QString &className, TPersHandOver handOver) {
  HandOvers()[className] = std::move(handOver);
}

const TPersHandOver *FindPersHandOver(const QString &className) {
  const auto &m = HandOvers();
  const auto it = m.find(className);
  return it == m.end() ? nullptr : &it->second;
}

const std::vector<TPersChildAct> &PersChildActs() {
  static const std::vector<TPersChildAct> acts = {
      {"actPersVis", "Посещение", QKeySequence(Qt::Key_F3), "TfrmPersVis", nullptr, 4, 0},
      {"actPersSluch", "Законченный случай лечения (ЗС)", QKeySequence(Qt::Key_F4), "TfrmPersSluch",
       "Законенный случай", 11, 0},
      {"actPersCurs", "Курс лечения", QKeySequence(Qt::Key_F5), "TfrmPersCurs", "Курсы лечения пациента", 5, 0},
      {"actPersInsWarr", "Гарантийное письмо", QKeySequence(), "TfrmPersInsWarr", nullptr, -1, 0},
      {"actPersDisp", "Диспансерный учет", QKeySequence(Qt::Key_F8), "TfrmPersDsp", nullptr, 2, 2},
      {"actPersDir", "Направление", QKeySequence(Qt::Key_F7), "TfrmPersDir", nullptr, 1, 0},
      {"actPersHspSheet", "Листок нетрудоспособности", QKeySequence(Qt::Key_F6), "TfrmHospSheet",
       "Больничный лист пациента: %1", 12, 1},
      {"actPersAccount", "Лицевой счет", QKeySequence(), "TfrmPersAccount", nullptr, -1, 0},
      {"actPersAppointments", "Запись на приём", QKeySequence(), "TfrmAppointments", "Запись на прием пациента", 0, 0},
      {"actPersChild", "Зависимый пациент", QKeySequence(), "TfrmPersChild", nullptr, 8, 0},
      {"actPersRepres", "Представитель пациента", QKeySequence(), "TfrmPersRepres", nullptr, 10, 0},
      {"actPersContract", "Договор", QKeySequence(Qt::CTRL | Qt::Key_F3), "TfrmCntrct", nullptr, 13, 0},
      {"actPersBloodTstData", "Положительный результат анализа крови", QKeySequence(), "TfrmBloodTstData", nullptr,
       15, 0},
      {"actPersCertifPay", "Справка об оплате медицинских услуг", QKeySequence(), "TfrmPersCertifPay", nullptr, 14, 0},
      {"actExtraNotif", "Экстренное извещение КВД", QKeySequence(), "TfrmExtraNotif", "Экстренное извещение", 9, 0},
      {"actPersEPMC", "Электронная медицинская карта", QKeySequence(), "TfrmEPMC",
       "Электронная медицинская карта (Регистратура)", -1, 0},
  };
  return acts;
}

QAction *TfrmPers::PersAction(const char *name) const {
  const auto it = FPersActions.find(QLatin1String(name));
  return it == FPersActions.end() ? nullptr : it->second;
}

void TfrmPers::BuildPersActions() {
  auto add = [this](const char *name, const char *caption, const QKeySequence &key,
                    const std::function<void()> &run) {
    QAction *a = NewWindowAction(this, QString::fromUtf8(caption), name, key);
    connect(a, &QAction::triggered, this, [this, run] {
      UpdatePersActions();
      if (sender() && !static_cast<QAction *>(sender())->isEnabled()) return;
      run();
    });
    FPersActions[QLatin1String(name)] = a;
    dbgPers->addAction(a);
    return a;
  };
  for (const TPersChildAct &act : PersChildActs())
    add(act.Name, act.Caption, act.Key, [this, &act] { OpenChildExecute(act); });
  add("actPersDel", "Удалить", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { actPersDelExecute(); });
  add("actPersUnDelete", "Отменить удаление", QKeySequence(), [this] { actPersUnDeleteExecute(); });
  add("actErasePerse", "Удалить запись без восстановления", QKeySequence(Qt::SHIFT | Qt::Key_Delete),
      [this] { actErasePerseExecute(); });
  add("actPersStatistic", "Статистика", QKeySequence(), [this] { actPersStatisticExecute(); });
  dbgPers->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgPersIns->addAction(add("actPersInsDel", "Удалить", QKeySequence(), [this] { actPersInsDelExecute(); }));
  dbgPersIns->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgPersCrd->addAction(add("actPersCrdDel", "Удалить", QKeySequence(), [this] { actPersCrdDelExecute(); }));
  BuildPrintActions();
  BuildEditActions();
}

bool TfrmPers::HasPatient() const {
  TDataSet *q = DtMdPers ? DtMdPers->IBqryPers : nullptr;
  return q && q->Active() && !q->IsEmpty();
}

int TfrmPers::CurrentPrsCd() const {
  return DtMdPers->IBqryPers->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
}

void TfrmPers::UpdatePersActions() {
  if (FPersActions.empty()) return;
  const bool patient = HasPatient();
  for (const TPersChildAct &act : PersChildActs()) {
    QAction *a = PersAction(act.Name);
    const QString cls = QLatin1String(act.ClassName);
    const bool there = FindFormClass(cls) && FindPersHandOver(cls);
    const bool on = act.Switch == 1   ? gGlbVar && gGlbVar->UseHspSheet
                    : act.Switch == 2 ? gGlbVar && gGlbVar->UseDispUch
                                      : true;
    a->setEnabled(patient && there && on);
    a->setToolTip(there ? QString() : QString::fromUtf8(cNotImplemented));
  }
  const bool deleted = patient && FieldText(DtMdPers->IBqryPers, "REC_STATUS") == QLatin1String("D");
  PersAction("actPersDel")->setEnabled(patient);
  PersAction("actPersUnDelete")->setEnabled(deleted);
  PersAction("actErasePerse")->setEnabled(deleted);
  PersAction("actPersStatistic")->setEnabled(patient);
  if (QAction *edt = PersAction("actPersEdt")) edt->setEnabled(patient);
  if (QAction *hist = PersAction("actPersHistIns"))
    hist->setEnabled(patient && VarIsNull(DtMdPers->IBqryPers->FieldValue(QStringLiteral("PRSHIST_ID"))));
  TDataSet *ins = DtMdPers->IBqryPersIns, *crd = DtMdPers->IBqryPersCrd;
  PersAction("actPersInsDel")->setEnabled(patient && ins->Active() && !ins->IsEmpty());
  PersAction("actPersCrdDel")->setEnabled(patient && crd->Active() && !crd->IsEmpty());
  UpdatePrintActions();
}

// The window of the class through the registry of open windows (owned by
// this window, with its window-bar button), kept under its code; the
// current patient handed over; shown and brought forward.
void TfrmPers::OpenChildExecute(const TPersChildAct &act) {
  const QString cls = QLatin1String(act.ClassName);
  const TFormFacade::TFormClass *formClass = FindFormClass(cls);
  const TPersHandOver *handOver = FindPersHandOver(cls);
  if (!formClass || !handOver || !HasPatient()) return;
  const int prsCd = CurrentPrsCd();
  QString caption = act.FormCaption ? QString::fromUtf8(act.FormCaption) : PersAction(act.Name)->text();
  if (caption.contains(QLatin1String("%1"))) caption = caption.arg(prsCd);
  TFormFacade facade(DtMdObj, WindowList, WindowBar);
  auto make = [&] { return facade.GetForm(this, caption, *formClass, -1); };
  TFormBase *form = act.Code >= 0 ? GetChildForm(act.Code, make) : make();
  if (!form) return;
  DtMdPers->Person->SetId(prsCd);
  try {
    (*handOver)(form, this);
    form->show();
    form->raise();
    form->activateWindow();
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

// Flags the patient deleted, first moving his rows to the replacing patient
// when the dialog asks for it; the replacement code is checked as a patient
// code before it is used.
void TfrmPers::actPersDelExecute() {
  if (!HasPatient()) return;
  TDataSet *q = DtMdPers->IBqryPers;
  TPerson *person = DtMdPers->Person;
  if (!person->AssignFromDataSet(q, WorkDate())) return;
  const int prsCd = CurrentPrsCd();
  TField *dtBirth = q->FindField(QStringLiteral("PRS_DT_BITH"));
  const QString descr = QStringLiteral("Пациент: %1%2ФИО: %3 %4 %5%6Дата рожд: %7")
                            .arg(prsCd)
                            .arg(QStringLiteral("\n"), FieldText(q, "PRS_SURNAME"), FieldText(q, "PRS_NAME"),
                                 FieldText(q, "PRS_PATRONYMIC"), QString(QLatin1Char('\n')),
                                 dtBirth && !dtBirth->IsNull()
                                     ? dtBirth->AsDate().toString(QStringLiteral("dd.MM.yyyy"))
                                     : QString());
  try {
    TfrmPrmDelWithReplace dlg(this, QString::number(prsCd), descr);
    if (dlg.exec() != QDialog::Accepted) return;
    QVariant repl = VarNull();
    if (dlg.IsDelWithReplace) {
      if (!person->CheckReplaceCode(dlg.ObjCdReplace)) throw Exception(person->LastError());
      repl = person->ReplaceCode();
    }
    QString err;
    if (!DtMdPers->DelPrsWithReplace(prsCd, repl, err)) throw Exception(err);
    actRefreshDSExecute();
    q->Locate(QStringLiteral("PRS_CD"), prsCd);
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

void TfrmPers::actPersUnDeleteExecute() {
  if (!HasPatient()) return;
  const int prsCd = CurrentPrsCd();
  if (!AskOkCancel(QStringLiteral("Отменить удаление записи с Код: %1?").arg(prsCd))) return;
  if (!DtMdPers->UnDeletePrs(prsCd)) return;
  actRefreshDSExecute();
}

// Erases the patient physically unless other rows refer to him (the
// reference services' check, then the module's own refusal of a patient
// with registry rows).
void TfrmPers::actErasePerseExecute() {
  if (!HasPatient()) return;
  TDataSet *q = DtMdPers->IBqryPers;
  const int recNo = q->RecNo();
  const int prsCd = CurrentPrsCd();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 без восстановления?").arg(prsCd))) return;
  QString msg;
  if (DtMdPers->AppProcs->CheckRecInUse(18, prsCd, msg)) {
    ShowInfoMsg(msg);
    return;
  }
  if (!DtMdPers->ErasePrs(prsCd, msg)) {
    ShowErrorMsg(msg);
    return;
  }
  actRefreshDSExecute();
  if (q->Active() && recNo >= 1 && recNo <= q->RecordCount()) q->SetRecNo(recNo);
}

void TfrmPers::actPersStatisticExecute() {
  if (!HasPatient()) return;
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
    ShowErrorMsg(err);
    return;
  }
  const int prsCd = CurrentPrsCd();
  QStringList lines;
  if (!DtMdPers->CountPrsDependants(prsCd, lines, err)) {
    ShowErrorMsg(err);
    return;
  }
  try {
    TDtMdMsgLog log;
    log.ShowMsgLst(path, QStringLiteral("Для пациента с кодом %1 обнаружены следующие данные").arg(prsCd), lines);
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
}

// Deletes the current policy unless a registry row uses it.
void TfrmPers::actPersInsDelExecute() {
  TDataSet *ins = DtMdPers->IBqryPersIns;
  if (!HasPatient() || !ins->Active() || ins->IsEmpty()) return;
  const int id = ins->FieldByName(QStringLiteral("PRSINS_ID"))->AsInteger();
  if (!AskOkCancel(QStringLiteral("Удалить запись ?\nВид оплаты: %1\nДата нач: %2")
                       .arg(FieldText(ins, "TPP_NAME"), ins->FieldByName(QStringLiteral("PRSINS_DT_BEG"))->DisplayText())))
    return;
  QString msg;
  if (DtMdPers->AppProcs->CheckRecInUse(26, id, msg)) {
    ShowErrorMsg(msg);
    return;
  }
  TIBTransaction *tr = DtMdObj->IBTrWrite();
  try {
    tr->StartTransaction();
    if (!DtMdObj->ExecSql(QStringLiteral("DELETE FROM PERSINS WHERE PRSINS_ID = %1").arg(id)))
      throw Exception(DtMdObj->LastErrMsg());
    tr->Commit();
    ins->Close();
    ins->Open();
  } catch (const std::exception &e) {
    if (tr->InTransaction()) tr->Rollback();
    AppHandleException(this, e);
  }
}

// Deletes the current card through the card edit query, its row found by
// the card's four key fields.
void TfrmPers::actPersCrdDelExecute() {
  TDataSet *crd = DtMdPers->IBqryPersCrd;
  if (!HasPatient() || !crd->Active() || crd->IsEmpty()) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с Подразд: %1 № карточки: %2?")
                       .arg(FieldText(crd, "PODR_CD_JOIN"), FieldText(crd, "C_PRSCRD_NMB_EXT"))))
    return;
  const QString keys = QStringLiteral("PRS_CD;PODR_ID;PRSCRD_NMB;PRSCRD_SUFF_CD");
  QVariantList key;
  for (const QString &f : keys.split(QLatin1Char(';'))) key << crd->FieldValue(f);
  TIBQuery *edt = DtMdPers->IBqryPersCrdEdt;
  TDataSource *master = edt->DataSource();
  try {
    edt->Close();
    edt->SetDataSource(nullptr);
    edt->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(CurrentPrsCd());
    edt->Open();
    if (edt->Locate(keys, key)) {
      edt->Delete();
      if (PostAndApplyUpdates(DtMdObj->IBTrWrite(), edt)) {
        crd->Close();
        crd->Open();
      }
    }
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
  edt->Close();
  edt->SetDataSource(master);
}
