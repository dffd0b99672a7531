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
#include "PersEdt.h"
#include "PersHistEdt.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

void TfrmPers::BuildEditActions() {
  auto add = [this](const char *name, const QKeySequence &key, const std::function<void()> &run) {
    QAction *a = NewWindowAction(this, QStringLiteral("Добавить"), name, key);
    connect(a, &QAction::triggered, this, [this, a, run] {
      UpdatePersActions();
      if (a->isEnabled()) run();
    });
    FPersActions[QLatin1String(name)] = a;
    dbgPers->addAction(a);
    return a;
  };
  add("actPersIns", QKeySequence(Qt::Key_Insert), [this] { actPersInsExecute(); });
  add("actPersEdt", QKeySequence(Qt::Key_F9), [this] { actPersEdtExecute(); })->setText(QStringLiteral("Изменить"));
  add("actPersHistIns", QKeySequence(), [this] { actPersHistInsExecute(); })->setText(QStringLiteral("Заполнить ФИО"));
  connect(dbgPers, &QAbstractItemView::doubleClicked, this, [this] {
    QAction *edt = PersAction("actPersEdt");
    UpdatePersActions();
    if (edt->isEnabled()) edt->trigger();
  });
}

void TfrmPers::actPersInsExecute() {
  TPerson *person = DtMdPers->Person;
  person->SetId(-1);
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
