// The case actions of the request editor: creating a case in the request,
// attaching an open examination case, changing a case, entering its
// results, closing and unclosing it. Each works on the current list.
#include "RequestEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DMPersSluchEdt.h"
#include "DTools2Date.h"
#include "DMRequestEdt.h"
#include "DBGridEh.h"
#include "DTools2Win.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PersEdt.h"
#include "PersSluchEdt.h"
#include "PersSluchMdExm.h"
#include "PersSluchPrmClose.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTime>
#include <memory>

namespace {
// Falls back to today when gPrivVar is not set.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
}  // namespace

// A null id gives -1, the same value that marks a case not yet stored.
int TfrmRequestEdt::RqstId() const { return int(VarToIntDef(Fld(FDm->IBqryRqstEdt, "RQST_ID")->Value(), -1)); }

// The lists are reopened first, so the case has to be located again. The last two calls come after
// that and work with the new rows and position.
void TfrmRequestEdt::ShowPrsSl(int prsSlId) {
  ReopenPrsSlLists();
  CurPrsSlList()->Locate(QStringLiteral("PRSSL_ID"), prsSlId);
  FillMdSpcList();
  UpdateActions();
}

// The case starts with the id -1. After OK the id is read again from the same object, so that the
// lists are placed on the stored case and not on -1.
void TfrmRequestEdt::actPrsSlInsExecute() {
  auto f = std::make_unique<TfrmPersSluchEdt>(nullptr, DtMdObj);
  f->DoCreate();
  TDtMdPersSluchEdt* dm = f->DtMd();
  TPrsSl* sl = dm->PrsSl();
  sl->SetId(-1);
  sl->SetRqstId(RqstId());
  sl->SetRqstCalc(FCurListCalc);
  if (!dm->OpenPrsSl(-1) || f->exec() != QDialog::Accepted) return;
  ShowPrsSl(sl->Id());
}

void TfrmRequestEdt::actPrsSlInsToRqstExecute() {
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = FCurListCalc ? gDtMdLookup->GetPrsSlExmRqstLookupDS(RqstId(), keyIdx, caption)
                                  : gDtMdLookup->GetPrsSlExmLookupDS(keyIdx, caption);
  if (!lookup) throw Exception(gDtMdLookup->LastErrMsg());
  QVariant id;
  if (!ShowLookupEh(lookup, id, caption, false, keyIdx)) return;
  const int prsSlId = int(VarToIntDef(id, -1));
  if (DtMd()->AddPrsSlToRqst(RqstId(), prsSlId, FCurListCalc)) ShowPrsSl(prsSlId);
}

// The person is loaded before the case, because the case takes its person code from the loaded
// object. A failed load throws before the window is opened.
void TfrmRequestEdt::actPrsSlEdtExecute() {
  TDataSet* cur = CurPrsSlList();
  const int prsSlId = CurPrsSlId();
  auto f = std::make_unique<TfrmPersSluchEdt>(nullptr, DtMdObj);
  f->DoCreate();
  TDtMdPersSluchEdt* dm = f->DtMd();
  dm->SetPriceAsStored(FCurListCalc);
  TPerson* person = dm->Person();
  person->SetId(Fld(cur, "PRS_CD")->AsInteger());
  if (!person->LoadOnDate(WorkDate())) throw Exception(person->LastError());
  TPrsSl* sl = dm->PrsSl();
  sl->SetId(prsSlId);
  sl->SetRqstId(RqstId());
  sl->SetPrsCd(person->Id());
  TDataSet* items = FDm->IBqryRqstItmEdt;
  // A closed item query counts the same as an empty one.
  sl->SetRqstNoItems(!items->Active() || items->IsEmpty());
  if (!dm->OpenPrsSl(prsSlId) || f->exec() != QDialog::Accepted) return;
  ShowPrsSl(prsSlId);
}

void TfrmRequestEdt::actPrsSlMdExmExecExecute() {
  TDataSet* fact = FDm->IBqryPrsSlFact;
  const int prsSlId = int(VarToIntDef(Fld(fact, "PRSSL_ID")->Value(), -1));
  // Entry is on while the row is editable and the case has no end date; otherwise the same call is
  // made with entry off.
  const bool entry = IsOssidPrdEditable(fact) && Fld(fact, "PRSSL_DT_END")->IsNull();
  if (ExecPrsSlMdExm(DtMdObj, prsSlId, entry)) ShowPrsSl(prsSlId);
}

void TfrmRequestEdt::actPrsSlCloseExecute() {
  const int prsSlId = int(VarToIntDef(Fld(FDm->IBqryPrsSlFact, "PRSSL_ID")->Value(), -1));
  TDtMdPersSluchEdt dm(nullptr, DtMdObj);
  if (ClosePrsSl(&dm, prsSlId, this)) ShowPrsSl(prsSlId);
}

void TfrmRequestEdt::actPrsSlClearExecute() {
  TDataSet* fact = FDm->IBqryPrsSlFact;
  const int prsSlId = int(VarToIntDef(Fld(fact, "PRSSL_ID")->Value(), -1));
  // A null flag is read as 0 and lets the action go on; 1 stops it with the warning.
  if (VarToIntDef(Fld(fact, "PRSSL_EDIT_CLOSED")->Value(), 0) == 1) {
    ShowWarningMsg(QStringLiteral("Для данной записи запрещено изменение"));
    return;
  }
  TDtMdPersSluchEdt dm(nullptr, DtMdObj);
  if (dm.ReopenPrsSl(prsSlId)) ShowPrsSl(prsSlId);
}

void TfrmRequestEdt::actPrsEdtExecute() {
  TDataSet* cur = CurPrsSlList();
  const int prsCd = Fld(cur, "PRS_CD")->AsInteger();
  TDtMdPers dm(nullptr, DtMdObj);
  dm.Person->SetId(prsCd);
  if (!dm.Person->LoadOnDate(WorkDate())) throw Exception(dm.Person->LastError());
  // When the load leaves the age at -1 and the row has a birth date, full years are counted up to
  // the creation date of the case, or to the work date if that is null. If no age comes out, -1
  // stays.
  if (dm.Person->Age() == -1 && !Fld(cur, "PRS_DT_BITH")->IsNull()) {
    const QDate created = Fld(cur, "PRSSL_DT_CREATE")->IsNull() ? WorkDate() : Fld(cur, "PRSSL_DT_CREATE")->AsDate();
    dm.Person->SetAge(short(FullYears(TBirthDate(Fld(cur, "PRS_DT_BITH")->AsDate()), created).value_or(-1)));
  }
  TIBQuery* q = dm.OpenPrsEdt(prsCd);
  if (!q) return;
  // Declared after dm, so the window is destroyed first, while the module it points to still
  // exists.
  std::unique_ptr<TfrmPersEdt> f(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj));
  q->Edit();
  f->SetEdtMode(1);
  f->SetDtMdPers(&dm);
  const bool ok = f->exec() == QDialog::Accepted;
  q->Close();
  if (!ok) return;
  ReopenPrsSlLists();
  CurPrsSlList()->Locate(QStringLiteral("PRS_CD"), prsCd);
  UpdateActions();
}

// ---------------------------------------------------------------- the schemes of the computed list

void TfrmRequestEdt::actRqstPrsSlSchmCalcExecute() {
  if (!AskOkCancel(QStringLiteral("Рассчитать схемы для всего списка?"))) return;
  QElapsedTimer timer;
  timer.start();
  bool done;
  {
    // The inner block ends the wait cursor before the message is shown. Saving and reopening run
    // just when the calculation succeeded.
    TWaitCursor wait;
    done = FDm->CalcPrsSlSchemes() && SaveAndReopen();
  }
  if (!done) return;
  // The elapsed time is added to midnight to be formatted as a clock: 95000 ms shows as 00:01:35.
  ShowInfoMsg(QStringLiteral("Схема для всего списка рассчитана успешно.\r") +
              QStringLiteral("Время расчета: %1").arg(QTime(0, 0).addMSecs(int(timer.elapsed())).toString(QStringLiteral("HH:mm:ss"))));
}

void TfrmRequestEdt::actRqstPrsSlSchmCheckExecute() {
  if (!AskOkCancel(QStringLiteral("Проверить схемы всего списка пациентов?"))) return;
  TStringList msgs;
  bool ok;
  {
    TWaitCursor wait;
    ok = FDm->CheckPrsSlSchm(RqstId(), msgs);
  }
  // ok tells that the check ran, while msgs holds what it found, so success needs both ok and an
  // empty list.
  if (!ok) return;
  if (msgs.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Проверка схем завершена успешно!"));
    return;
  }
  QStringList lines;
  for (int i = 0; i < msgs.Count(); ++i) lines << msgs.Strings(i);
  lines << QString();
  PrintMsgLog(lines, QStringLiteral("Список случаев с дубликатами услуг"));
}

// ---------------------------------------------------------------- finding in the working list

void TfrmRequestEdt::actPrsSlFactFindExecute() {
  // The dialog is made on first use and kept, so its signals are connected once and not on each
  // call.
  if (!FindDialog) {
    FindDialog = new TFindDialog(this);
    connect(FindDialog, &TFindDialog::FindNext, this, [this] { RunClick([this] { FindDialogFind(); }); });
    connect(FindDialog, &QDialog::finished, this, [this] { FindDialog->SetFindText(QString()); });
  }
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  FindDialog->adjustSize();
  // The size is adjusted first, as the centring needs it. On a free area of 1920 by 1040 a 400 by
  // 200 dialog goes to 959-199, 519-99, that is 760, 420.
  if (!screen.isEmpty()) FindDialog->move(screen.center() - FindDialog->rect().center());
  FindDialog->show();
  FindDialog->raise();
}

void TfrmRequestEdt::FindDialogFind() {
  const QString text = FindDialog->FindText();
  // The flag tells the search whether the text differs from the last one. The new text is stored
  // afterwards; stored earlier, the two would be equal each time.
  FindTextInDataSet(FindDialog, FDm->dSrcPrsSlFact, text != FLastFindText);
  FLastFindText = text;
  dbgEhPrsSlFact->setFocus();
}
