/*
 * Finds a patient by name, code, policy or birth date, or lists them all, and leaves the chosen
 * key in FPrsCd when accepted. A search runs in two steps: ReadEdits takes the boxes of the chosen
 * kind into fields, then RunSearch builds the query from those fields and fills the grid. Showing
 * the window prefills the boxes and searches at once. Adding and editing open the patient editor
 * on a temporary patient module and, when accepted, search again and return to that patient.
 * FPerson and the database object must be set before the window is run.
 */
#include "PersLookup.h"

#include "DTools2Win.h"
#include "AppDef.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PersEdt.h"
#include "PrsSearchConds.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {
// Every name record of the patient is searched; the birth date is the patient's.
const char* const cLookupSelect =
    "SELECT DISTINCT Prs.PRS_CD, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, "
    "PrsHist.PRS_SEX FROM PERSON Prs INNER JOIN PERSHIST PrsHist ON (PrsHist.PRS_ID = Prs.PRS_CD) ";
// The numbers are positions in the select list above (surname, name, patronymic), so reordering
// its columns changes the sorting. DISTINCT matters there too: the policy search joins PERSINS,
// and a patient with two matching policies would otherwise appear twice. A patient whose name
// changed still gets one row for each different name.
const char* const cLookupOrder = " ORDER BY 2, 3, 4";

QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// The edits arrive without a parent and are given the panel as theirs, which makes the panel
// delete them. The stretch on the row after the last one keeps them at the top.
QWidget* EditPanel(QWidget* parent, const char* name, const QList<QPair<QString, QLineEdit*>>& edits) {
  auto* pnl = new QWidget(parent);
  pnl->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(pnl);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (const auto& [label, edit] : edits) {
    edit->setParent(pnl);
    grid->addWidget(new QLabel(label, pnl), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  grid->setRowStretch(row, 1);
  return pnl;
}

// A maxLen of 0 sets no limit; the birth date box uses it, since its input mask already fixes the
// length.
QLineEdit* NewEdit(const char* name, int maxLen) {
  auto* e = new QLineEdit();
  e->setObjectName(QLatin1String(name));
  if (maxLen > 0) e->setMaxLength(maxLen);
  return e;
}
}  // namespace

TfrmPersLookup::TfrmPersLookup(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersLookup"));
  setWindowTitle(QStringLiteral("Пациент"));
  IBqryPersLookup = new TIBQuery(this);
  IBqryPersLookup->SetName(QStringLiteral("IBqryPersLookup"));
  // The source is not owned by the form, so the destructor deletes it.
  dSrcPersLookup = new TDataSource(IBqryPersLookup);
  dSrcPersLookup->AutoEdit = false;
  // UpdateActions touches actOk, btnOk and actEdit, which are made further down, so the query must
  // not be opened before the constructor has finished.
  dSrcPersLookup->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dSrcPersLookup->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };

  actAdd = NewAction(QStringLiteral("Добавить"), "actAdd", QKeySequence(Qt::Key_Insert));
  actAdd->setToolTip(QStringLiteral("Новая запись"));
  actEdit = NewAction(QStringLiteral("Изменить"), "actEdit", QKeySequence(Qt::Key_F9));
  actOk = NewAction(QStringLiteral("Ok"), "actOk", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actOk->setToolTip(QStringLiteral("Выбор"));
  connect(actAdd, &QAction::triggered, this, [this] { RunClick([this] { AddClick(); }); });
  connect(actEdit, &QAction::triggered, this, [this] { RunClick([this] { EditClick(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });

  auto* lay = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction(actAdd);
  tools->addAction(actEdit);
  lay->addWidget(tools);

  auto* body = new QHBoxLayout();
  dbgPrs = new TDBGridEh(this);
  dbgPrs->setObjectName(QStringLiteral("dbgPrs"));
  dbgPrs->SetReadOnly(true);
  const QPair<const char*, const char*> cols[] = {{"PRS_CD", "Код"},         {"PRS_SURNAME", "Фамилия"},
                                                  {"PRS_NAME", "Имя"},       {"PRS_PATRONYMIC", "Отчество"},
                                                  {"PRS_DT_BITH", "Дата рожд"}, {"PRS_SEX", "Пол"}};
  for (const auto& [field, title] : cols) dbgPrs->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  dbgPrs->SetDataSource(dSrcPersLookup);
  dbgPrs->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* pop = new QMenu(this);
  pop->addAction(actAdd);
  pop->addAction(actEdit);
  connect(dbgPrs, &QWidget::customContextMenuRequested, this,
          [this, pop](const QPoint& p) { pop->popup(dbgPrs->viewport()->mapToGlobal(p)); });
  // Double click, Ctrl+Enter and the Ok button all go through the one action.
  connect(dbgPrs, &QAbstractItemView::doubleClicked, actOk, &QAction::trigger);
  body->addWidget(dbgPrs, 1);
  auto* side = new QVBoxLayout();
  BuildSearch(side);
  body->addLayout(side);
  lay->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  lay->addLayout(bottom);
  resize(760, 440);
  UpdateActions();
}

// The grid lets go of the source before it is deleted. The query is owned by the form and goes
// later, when this class's members are already gone; with the source deleted, no late notice can
// call UpdateActions.
TfrmPersLookup::~TfrmPersLookup() {
  dbgPrs->SetDataSource(nullptr);
  delete dSrcPersLookup;
}

QAction* TfrmPersLookup::NewAction(const QString& caption, const char* name, const QKeySequence& key) {
  return NewWindowAction(this, caption, name, key);
}

void TfrmPersLookup::BuildSearch(QVBoxLayout* lay) {
  auto* grBx = new QGroupBox(QStringLiteral("Поиск"), this);
  auto* in = new QVBoxLayout(grBx);
  auto* rdGrp = new QGroupBox(QStringLiteral("По"), grBx);
  auto* rdLay = new QVBoxLayout(rdGrp);
  rdGrpSearchKind = new QButtonGroup(this);
  const char* kinds[] = {"ФИО", "Код пациента", "Серия, № полиса", "Дате рождения", "Все"};
  // The button ids 0 to 4 are the search kinds and also the indexes of the arrays in KindChanged.
  // A new kind, or a new order, has to be carried through all of them.
  for (int i = 0; i < 5; ++i) {
    rbKind[i] = new QRadioButton(QString::fromUtf8(kinds[i]), rdGrp);
    rdGrpSearchKind->addButton(rbKind[i], i);
    rdLay->addWidget(rbKind[i]);
  }
  rbKind[skFio]->setChecked(true);
  // idClicked comes only from a user's click, which is why SetSearchKind calls KindChanged itself.
  connect(rdGrpSearchKind, &QButtonGroup::idClicked, this, [this] { KindChanged(); });
  in->addWidget(rdGrp);
  edPrsSurname = NewEdit("edPrsSurname", 40);
  edPrsName = NewEdit("edPrsName", 40);
  edPrsPatronymic = NewEdit("edPrsPatronymic", 40);
  edPrsCd = NewEdit("edPrsCd", 10);
  edPolicySer = NewEdit("edPolicySer", 20);
  edPolicyNmb = NewEdit("edPolicyNmb", 20);
  mEdPrsDtBith = NewEdit("mEdPrsDtBith", 0);
  // With a mask the text is never empty: an untouched box reads as "..", so ReadEdits depends on
  // the date conversion to notice a missing date.
  mEdPrsDtBith->setInputMask(QStringLiteral("99.99.9999;_"));
  pnlFio = EditPanel(grBx, "pnlFio",
                     {{QStringLiteral("Фамилия:"), edPrsSurname}, {QStringLiteral("Имя:"), edPrsName},
                      {QStringLiteral("Отчество:"), edPrsPatronymic}});
  pnlPrsCd = EditPanel(grBx, "pnlPrsCd", {{QStringLiteral("Код:"), edPrsCd}});
  pnlPolicy = EditPanel(grBx, "pnlPolicy",
                        {{QStringLiteral("Серия:"), edPolicySer}, {QStringLiteral("№ полиса:"), edPolicyNmb}});
  pnlDtBith = EditPanel(grBx, "pnlDtBith", {{QStringLiteral("Дата рождения:"), mEdPrsDtBith}});
  for (QWidget* p : {pnlFio, pnlPrsCd, pnlPolicy, pnlDtBith}) in->addWidget(p);
  btnFind = new QPushButton(QStringLiteral("Найти"), grBx);
  btnFind->setObjectName(QStringLiteral("btnFind"));
  connect(btnFind, &QPushButton::clicked, this, [this] { RunClick([this] { Search(); }); });
  in->addWidget(btnFind);
  in->addStretch(1);
  lay->addWidget(grBx);
  // Must come after the panels and btnFind are made, because it shows, hides and focuses them.
  KindChanged();
}

int TfrmPersLookup::exec() {
  // Stops a modal run without a patient before anything is shown; showEvent and AddClick both work
  // from FPerson.
  if (!FPerson) throw Exception(QStringLiteral("FPerson = nil"));
  return TFormBase::exec();
}

// checkedId gives -1 when no button is checked; that counts as kind 0, the name search.
int TfrmPersLookup::SearchKind() const { return std::max(0, rdGrpSearchKind->checkedId()); }

void TfrmPersLookup::SetSearchKind(int kind) {
  rbKind[kind]->setChecked(true);
  KindChanged();
}

// Only the panel of the kind is visible; the focus goes to its first edit, or to "Найти".
void TfrmPersLookup::KindChanged() {
  const int kind = SearchKind();
  QWidget* pnls[] = {pnlFio, pnlPrsCd, pnlPolicy, pnlDtBith};
  // The last kind has no panel: at 4 the comparison fails for all of 0 to 3, and the focus goes to
  // btnFind, the fifth entry of the array below.
  for (int i = 0; i < 4; ++i) pnls[i]->setVisible(i == kind);
  QWidget* first[] = {edPrsSurname, edPrsCd, edPolicySer, mEdPrsDtBith, btnFind};
  first[kind]->setFocus();
}

void TfrmPersLookup::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FPerson) return;
  // A key already known wins and starts a search by code. Otherwise the surname of the patient
  // passed in is searched for, or an empty one when there is no name record.
  if (!VarIsNull(FPrsCd) && FPrsCd.isValid()) {
    edPrsCd->setText(VarToStr(FPrsCd));
    SetSearchKind(skPrsCd);
  } else {
    edPrsSurname->setText(FPerson->Hist() ? FPerson->Hist()->Surname() : QString());
    SetSearchKind(skFio);
  }
  // Filled whatever the kind, ready for a switch to the birth date search; an invalid date gives
  // an empty text.
  mEdPrsDtBith->setText(FDtBith.toString(QStringLiteral("dd.MM.yyyy")));
  RunClick([this] { Search(); });
}

// Takes over only the boxes of the given kind; the fields of the other kinds keep their earlier
// values. On a failed conversion it shows a message and returns false with the field unchanged, so
// the caller skips the search and the present rows stay.
bool TfrmPersLookup::ReadEdits(int kind) {
  switch (kind) {
    case skFio:
      FSurname = edPrsSurname->text();
      FName = edPrsName->text();
      FPatronymic = edPrsPatronymic->text();
      break;
    case skPrsCd: {
      bool ok = false;
      // " 12 " gives 12, while an empty box or "12a" is refused. The box admits ten digits, so a
      // number such as 9999999999 fits in it but overflows int and is refused as well.
      const int cd = edPrsCd->text().trimmed().toInt(&ok);
      if (!ok) {
        ShowErrorMsg(QStringLiteral("Ошибка преобразования"));
        return false;
      }
      FPrsId = cd;
      break;
    }
    case skPolicy:
      FPolicySer = edPolicySer->text();
      FPolicyNmb = edPolicyNmb->text();
      break;
    case skDtBith: {
      const std::optional<QDate> d = StrToDate(mEdPrsDtBith->text());
      // The conversion can give no value or an invalid date, and the optional has to be tested
      // before it is read.
      if (!d || !d->isValid()) {
        ShowErrorMsg(QStringLiteral("Ошибка преобразования"));
        return false;
      }
      FDtBith = *d;
      break;
    }
    default:
      break;
  }
  return true;
}

void TfrmPersLookup::Search() {
  const int kind = SearchKind();
  if (!ReadEdits(kind)) return;
  RunSearch(kind);
  // An inactive query means the search failed and RunSearch has already shown why, so neither the
  // "no records" message nor the focus change applies.
  if (IBqryPersLookup->Active() && IBqryPersLookup->IsEmpty())
    ShowInfoMsg(QStringLiteral("Нет записей с указанными параметрами"));
  else if (IBqryPersLookup->Active())
    dbgPrs->setFocus();
}

// Works from the stored fields and not from the boxes, so EditClick can repeat the last search
// even if the user has typed something else since.
void TfrmPersLookup::RunSearch(int kind) {
  TSqlConds conds;
  QString joins;
  switch (kind) {
    case skFio:
      AddPrsNameConds(conds, FSurname, FName, FPatronymic);
      break;
    case skPrsCd:
      conds.Add(QStringLiteral(" AND (Prs.PRS_CD = :PRS_CD)"), QStringLiteral("PRS_CD"), FPrsId);
      break;
    case skPolicy:
      // Joined for this kind alone. Being an inner join, it drops patients without any policy even
      // when both boxes are blank.
      joins = QStringLiteral("INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = Prs.PRS_CD) ");
      // A blank part is left out of the condition instead of being compared with an empty string:
      // with no series and the number " 123 ", the search is by number 123 alone.
      if (!SqlValueBlank(FPolicySer))
        conds.Add(QStringLiteral(" AND (PrsIns.PRSINS_POLICY_SER = :POLICY_SER)"), QStringLiteral("POLICY_SER"),
                  FPolicySer.trimmed());
      if (!SqlValueBlank(FPolicyNmb))
        conds.Add(QStringLiteral(" AND (PrsIns.PRSINS_POLICY_NMB = :POLICY_NMB)"), QStringLiteral("POLICY_NMB"),
                  FPolicyNmb.trimmed());
      break;
    case skDtBith:
      conds.Add(QStringLiteral(" AND (Prs.PRS_DT_BITH = :PRS_DT_BITH)"), QStringLiteral("PRS_DT_BITH"), FDtBith);
      break;
    default:
      break;
  }
  TWaitCursor wait;
  try {
    // Closed before its transaction and text are replaced. On a later error it is closed again, so
    // the grid ends up empty and does not show rows of an older search.
    IBqryPersLookup->Close();
    IBqryPersLookup->SetDatabase(DtMdObj->Database());
    IBqryPersLookup->SetTransaction(DtMdObj->IBTrRead());
    // Added for every kind, the full list included. The alias must be the one PERSON has in
    // cLookupSelect.
    conds.Text += PrsAnonimCond(IBqryPersLookup, QStringLiteral("Prs"));
    // "(1 = 1)" lets each condition start with " AND", however many there are, even none. A search
    // by code gives "WHERE (1 = 1) AND (Prs.PRS_CD = :PRS_CD)", followed by the condition added
    // above and the sorting.
    IBqryPersLookup->SetSQL(QLatin1String(cLookupSelect) + joins + QStringLiteral("WHERE (1 = 1)") + conds.Text +
                            QLatin1String(cLookupOrder));
    // Bound after SetSQL, since the parameters come from the new text.
    BindSqlParams(IBqryPersLookup, conds.Params);
    IBqryPersLookup->Open();
  } catch (const std::exception& e) {
    if (IBqryPersLookup->Active()) IBqryPersLookup->Close();
    ShowExceptionMsg(this, &e, QString());
  }
  // Runs after success and failure alike, so the grid and the buttons match whatever state the
  // query is in.
  dbgPrs->SyncDataSet();
  UpdateActions();
}

// Does nothing after a failed search, when the query is closed.
void TfrmPersLookup::LocatePrs(int prsCd) {
  if (IBqryPersLookup->Active()) IBqryPersLookup->Locate(QStringLiteral("PRS_CD"), prsCd);
}

// Ok and edit need a current row; adding stays enabled, so a patient can be entered when nothing
// was found.
void TfrmPersLookup::UpdateActions() {
  const bool rows = IBqryPersLookup->Active() && !IBqryPersLookup->IsEmpty();
  actOk->setEnabled(rows);
  btnOk->setEnabled(rows);
  actEdit->setEnabled(rows);
}

void TfrmPersLookup::OkClick() {
  if (!actOk->isEnabled()) return;
  // Taken before the result is set, so the caller finds the key once the window has closed.
  FPrsCd = IBqryPersLookup->FieldValue(QStringLiteral("PRS_CD"));
  SetModalResult(QDialog::Accepted);
}

void TfrmPersLookup::EditClick() {
  if (!actEdit->isEnabled()) return;
  const int prsCd = IBqryPersLookup->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  // A separate patient module for this one edit, so the editor's loading and cached changes do not
  // touch the patient this window was given.
  TDtMdPers dm(nullptr, DtMdObj);
  dm.Person->SetId(prsCd);
  if (!dm.Person->LoadOnDate(WorkDate())) throw Exception(dm.Person->LastError());
  TIBQuery* q = dm.OpenPrsEdt(prsCd);
  if (!q) return;
  // The editor expects the row to be opened by its caller: in edit for mode 1, in insert for mode
  // 0 as in AddClick.
  q->Edit();
  // Declared after dm and therefore destroyed before it; the form holds a pointer to that module.
  std::unique_ptr<TfrmPersEdt> form(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj));
  form->SetDtMdPers(&dm);
  form->SetEdtMode(1);
  const bool ok = form->exec() == QDialog::Accepted;
  if (ok) {
    RunSearch(SearchKind());
    // The new search has moved the cursor, so the edited patient is looked up again by key.
    LocatePrs(prsCd);
  }
  q->Close();
}

void TfrmPersLookup::AddClick() {
  const int kind = SearchKind();
  TDtMdPers dm(nullptr, DtMdObj);
  dm.SetPrsCdPar(FPerson->Id());
  // The key -1 marks a patient not yet stored; the same value is passed to OpenPrsEdt to get an
  // edit query for a new row.
  dm.Person->SetId(-1);
  TIBQuery* q = dm.OpenPrsEdt(-1);
  if (!q) return;
  dm.SetAuxVar(VarNull());
  q->Insert();
  // The row and the patient object are separate, so both have to be told that this is an insert.
  dm.Person->SetDataSetState(dssInsert);
  if (kind == skDtBith) {
    // A birth date typed for the search is offered for the new patient. An incomplete one is
    // passed over without a message, unlike in ReadEdits, because here it is just a convenience.
    if (const std::optional<QDate> d = StrToDate(mEdPrsDtBith->text()); d && d->isValid()) {
      q->FieldByName(QStringLiteral("PRS_DT_BITH"))->SetValue(*d);
      dm.Person->SetDtBirth(*d);  // the editor's head shows the patient object
    }
  }
  std::unique_ptr<TfrmPersEdt> form(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj));
  form->SetDtMdPers(&dm);
  form->SetEdtMode(0);
  // The row is read after the editor has closed, so the query must still be open.
  if (form->exec() == QDialog::Accepted && q->Active()) {
    const int prsCd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
    // The boxes are first set from the new patient and then read again, so that the repeated
    // search uses these values and not the ones that were there before.
    TakeNewPatient(kind, q);
    if (ReadEdits(kind)) RunSearch(kind);
    LocatePrs(prsCd);
  }
  q->Close();
}

void TfrmPersLookup::TakeNewPatient(int kind, TDataSet* row) {
  switch (kind) {
    case skFio:
    case skPolicy:
      edPrsSurname->setText(VarToStr(row->FieldValue(QStringLiteral("PRS_SURNAME"))));
      edPrsName->setText(VarToStr(row->FieldValue(QStringLiteral("PRS_NAME"))));
      edPrsPatronymic->setText(VarToStr(row->FieldValue(QStringLiteral("PRS_PATRONYMIC"))));
      break;
    case skPrsCd:
      edPrsCd->setText(row->FieldByName(QStringLiteral("PRS_CD"))->AsString());
      break;
    case skDtBith:
      // The pattern has to agree with the box's mask, two digits, two digits and four, because
      // ReadEdits converts this text back into a date.
      mEdPrsDtBith->setText(row->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate().toString(QStringLiteral("dd.MM.yyyy")));
      break;
    default:
      break;
  }
}
