// The register window's patient editor: a new patient (found again by the
// current search kind) and the current patient edited.
#include "Pers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "IBTransaction.h"
#include "PersCrdEdt.h"
#include "PersEdt.h"
#include "PersInsEdt.h"
#include "PersHistEdt.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>


void TfrmPers::BuildEditActions() {
  const struct {
    const char *Name;
    const char *Caption;
    QKeySequence Key;
    void (TfrmPers::*Run)();
  } acts[] = {
      {"actPersIns", "Добавить", QKeySequence(Qt::Key_Insert), &TfrmPers::actPersInsExecute},
      {"actPersEdt", "Изменить", QKeySequence(Qt::Key_F9), &TfrmPers::actPersEdtExecute},
      {"actPersHistIns", "Заполнить ФИО", QKeySequence(), &TfrmPers::actPersHistInsExecute},
      {"actPersInsIns", "Добавить", QKeySequence(), &TfrmPers::actPersInsInsExecute},
      {"actPersInsEdt", "Изменить", QKeySequence(), &TfrmPers::actPersInsEdtExecute},
      {"actPersInsDel", "Удалить", QKeySequence(), &TfrmPers::actPersInsDelExecute},
      {"actPersCrdIns", "Добавить", QKeySequence(), &TfrmPers::actPersCrdInsExecute},
      {"actPersCrdEdt", "Изменить", QKeySequence(), &TfrmPers::actPersCrdEdtExecute},
      {"actPersCrdDel", "Удалить", QKeySequence(), &TfrmPers::actPersCrdDelExecute},
  };
  for (const auto &a : acts) {
    const auto run = a.Run;
    AddPersAction(a.Name, QString::fromUtf8(a.Caption), a.Key, [this, run] { (this->*run)(); });
  }
  // A double click runs the grid's edit action when it is enabled.
  const std::pair<TDBGridEh *, const char *> edits[] = {
      {dbgPers, "actPersEdt"}, {dbgPersIns, "actPersInsEdt"}, {dbgPersCrd, "actPersCrdEdt"}};
  for (const auto &[grid, name] : edits)
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, name = name] { PersAction(name)->trigger(); });
}

void TfrmPers::actPersInsExecute() {
  // A fresh patient object: one loaded before keeps the ids of its name record.
  TPerson *person = DtMdPers->Person;
  person->Clear();
  person->SetId(-1);
  // A patient of no one's: the dependants window's parent gives only its own new patients.
  DtMdPers->SetPrsCdPar(-1);
  TIBQuery *q = DtMdPers->OpenPrsEdt(-1);
  if (!q) return;
  try {
    DtMdPers->SetAuxVar(VarNull());
    std::unique_ptr<TfrmPersEdt> form(TFormBase::CreateObj<TfrmPersEdt>(this, DtMdObj));
    q->Insert();
    person->SetDataSetState(dssInsert);
    const int kind = SearchKind();
    if (kind == 3) {
      const QDate d = QDate::fromString(mEdPrsDtBith->text(), QStringLiteral("dd.MM.yyyy"));
      if (d.isValid()) {
        q->FieldByName(QStringLiteral("PRS_DT_BITH"))->SetValue(d);
        person->SetDtBirth(d);
      }
    }
    form->SetEdtMode(0);
    form->SetDtMdPers(DtMdPers);
    if (form->exec() == QDialog::Accepted && q->Active()) {
      const int prsCd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      auto text = [q](const char *f) { return VarToStr(q->FieldValue(QLatin1String(f))); };
      switch (kind) {
      case 0:
      case 2:
        lEdPrsSurName->setText(text("PRS_SURNAME"));
        lEdPrsName->clear();
        lEdPrsPatronymic->clear();
        break;
      case 1: lEdPrsCd->setText(QString::number(prsCd)); break;
      case 3:
        mEdPrsDtBith->setText(q->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")));
        break;
      case 4: mEdPrsSNILS->setText(text("PRS_SNILS")); break;
      default: break;
      }
      rdGrpPrsSearchKindClick();
      btnSearchClick(btnSearch);
      TDataSet *pers = DtMdPers->IBqryPers;
      if (pers->Active()) pers->Locate(QStringLiteral("PRS_CD"), prsCd);
      if (HasPatient()) PersDataChange(pers->FieldByName(QStringLiteral("PRS_CD")));
    }
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
  q->Close();
}

void TfrmPers::actPersEdtExecute() {
  if (!HasPatient()) return;
  const int prsCd = CurrentPrsCd();
  DtMdPers->Person->SetId(prsCd);
  TIBQuery *q = DtMdPers->OpenPrsEdt(prsCd);
  if (!q) return;
  try {
    std::unique_ptr<TfrmPersEdt> form(TFormBase::CreateObj<TfrmPersEdt>(this, DtMdObj));
    q->Edit();
    form->SetEdtMode(1);
    form->SetDtMdPers(DtMdPers);
    if (form->exec() == QDialog::Accepted) {
      actRefreshDSExecute();
      DtMdPers->IBqryPers->Locate(QStringLiteral("PRS_CD"), prsCd);
    }
  } catch (const std::exception &e) {
    AppHandleException(this, e);
  }
  if (HasPatient()) PersDataChange(DtMdPers->IBqryPers->FieldByName(QStringLiteral("PRS_CD")));
  q->Close();
}

// The first name record of a patient listed without one; the editor takes
// its default date from the work date, so that is the birth date meanwhile.
void TfrmPers::actPersHistInsExecute() {
  if (!HasPatient() || !gPrivVar) return;
  TDataSet *pers = DtMdPers->IBqryPers;
  const int prsCd = CurrentPrsCd();
  const QDate keptWork = gPrivVar->DtWork;
  try {
    TPrsHist hist(DtMdObj);
    TfrmPersHistEdt editor(nullptr, &hist, DtMdObj);
    hist.SetDataSetState(dssInsert);
    hist.SetId(-1);
    hist.SetOwnerId(prsCd);
    gPrivVar->DtWork = pers->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate();
    editor.DoCreate();
    const bool ok = editor.exec() == QDialog::Accepted;
    gPrivVar->DtWork = keptWork;
    if (ok) {
      actRefreshDSExecute();
      pers->Locate(QStringLiteral("PRS_CD"), DtMdPers->Person->Id());
    }
  } catch (const std::exception &e) {
    gPrivVar->DtWork = keptWork;
    AppHandleException(this, e);
  }
}

namespace {
// The values of the key fields of the dataset's current row.
QVariantList KeyValues(TDataSet *ds, const QString &keys) {
  QVariantList values;
  for (const QString &f : keys.split(QLatin1Char(';'))) values << ds->FieldValue(f);
  return values;
}

// Runs the editor over a new row of the edit query or over the row with the
// keys of the list's current row; on OK, when check passes (a refusal drops
// every pending change), writes the row at once and reopens the list on it
// by listKeys. True when the row was written.
bool RunRecEditor(TfrmPersRecEdt *editor, TIBQuery *edt, TDataSet *list, const QString &keys, bool insert,
                  const QString &listKeys, const std::function<bool()> &check, TIBTransaction *tr) {
  if (insert) {
    edt->Insert();
  } else {
    if (!edt->Locate(keys, KeyValues(list, keys))) return false;
    edt->Edit();
  }
  editor->setFocus();
  if (editor->exec() != QDialog::Accepted) return false;
  if (check && !check()) {
    CancelEditOrUpdates(edt);
    return false;
  }
  if (!PostAndApplyUpdates(tr, edt)) return false;
  const QVariantList written = KeyValues(edt, listKeys);
  list->Close();
  list->Open();
  list->Locate(listKeys, written.size() == 1 ? written.first() : QVariant(written));
  return true;
}

// The dated records of the current patient are open only while one of his
// policies or cards is edited.
struct TRecEdtScope {
  TDtMdPers *Dm;
  bool Open;
  TRecEdtScope(TDtMdPers *dm, int prsCd) : Dm(dm), Open(dm->OpenPrsRecEdt(prsCd)) {}
  ~TRecEdtScope() { Dm->ClosePrsRecEdt(); }
};
}  // namespace

// A new policy meets the module's own rules; a changed one also the period
// check of its payment type, which a refusal leaves unwritten.
bool TfrmPers::RunInsEditor(bool insert) {
  TDataSet *ins = DtMdPers->IBqryPersIns;
  if (!HasPatient() || (!insert && (!ins->Active() || ins->IsEmpty()))) return false;
  const int prsCd = CurrentPrsCd();
  DtMdPers->Person->SetId(prsCd);
  bool written = false;
  {
    TRecEdtScope scope(DtMdPers, prsCd);
    if (!scope.Open) return false;
    TIBQuery *edt = DtMdPers->IBqryPersInsEdt;
    DtMdPers->CopyQryToClDS(edt, DtMdPers->clDSTmp);  // the previous period is proposed from it
    try {
      std::unique_ptr<TfrmPersInsEdt> editor(TFormBase::Create<TfrmPersInsEdt>(this));
      editor->SetDtMdPers(DtMdPers);
      std::function<bool()> check;
      if (!insert) check = [this] { return DtMdPers->OpenPrsInsEdt(); };
      written = RunRecEditor(editor.get(), edt, ins, QStringLiteral("PRSINS_ID"), insert, QStringLiteral("PRSINS_ID"),
                             check, DtMdObj->IBTrWrite());
    } catch (const std::exception &e) {
      AppHandleException(this, e);
    }
  }
  dbgPersIns->setFocus();
  return written;
}

bool TfrmPers::RunCrdEditor(bool insert) {
  TDataSet *crd = DtMdPers->IBqryPersCrd;
  if (!HasPatient() || (!insert && (!crd->Active() || crd->IsEmpty()))) return false;
  if (!DtMdPers->Person->AssignFromDataSet(DtMdPers->IBqryPers, WorkDate())) return false;
  bool written = false;
  {
    TRecEdtScope scope(DtMdPers, CurrentPrsCd());
    if (!scope.Open) return false;
    try {
      std::unique_ptr<TfrmPersCrdEdt> editor(TFormBase::CreateObj<TfrmPersCrdEdt>(this, DtMdObj));
      editor->SetDtMdPers(DtMdPers);
      editor->FillSuffixes(DtMdQry->IBqryRead1());
      written = RunRecEditor(editor.get(), DtMdPers->IBqryPersCrdEdt, crd,
                             QStringLiteral("PRS_CD;PODR_ID;PRSCRD_NMB;PRSCRD_SUFF_CD"), insert,
                             QStringLiteral("PODR_ID;PRSCRD_NMB;PRSCRD_SUFF_CD"), {}, DtMdObj->IBTrWrite());
    } catch (const std::exception &e) {
      AppHandleException(this, e);
    }
  }
  dbgPersCrd->setFocus();
  return written;
}

void TfrmPers::actPersInsInsExecute() { RunInsEditor(true); }
void TfrmPers::actPersInsEdtExecute() { RunInsEditor(false); }
void TfrmPers::actPersCrdInsExecute() { RunCrdEditor(true); }
void TfrmPers::actPersCrdEdtExecute() { RunCrdEditor(false); }
