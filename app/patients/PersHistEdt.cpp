/*
 * Edits one name record of a patient through plain boxes that are not bound to the record:
 * ShowRecord copies the record into them when the window is shown, and StoreBoxes copies them back
 * when Ok is pressed. OkClick is then a row of gates: no change closes the window as Rejected, a
 * failed field check or a taken date leaves it open, and a committed post ends in Accepted. The
 * boxes are stored before the checks, so the caller's record object keeps the typed values even if
 * the window is cancelled after a refused Ok.
 */
#include "PersHistEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "HelpViewer.h"
#include "IBTransaction.h"
#include "PrsPageCtl.h"
#include "UnPersHist.h"
#include "UnUsGrant.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Only builds the window and reads nothing from the record, so SetNamesLocked still takes effect
// when called between construction and showing. The database object is set here because Write
// takes its write transaction from it.
TfrmPersHistEdt::TfrmPersHistEdt(QWidget* owner, TPrsHist* hist, TDtMdObj* dtMdObj) : TFormBase(owner), FHist(hist) {
  setObjectName(QStringLiteral("frmPersHistEdt"));
  SetPosition(TFormPosition::poScreenCenter);
  SetDtMdObj(dtMdObj);
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  edSurname = edit("edSurname");
  edName = edit("edName");
  edPatronymic = edit("edPatronymic");
  cmbBxSex = new QComboBox(this);
  cmbBxSex->setObjectName(QStringLiteral("cmbBxSex"));
  cmbBxSex->addItems({QStringLiteral("М"), QStringLiteral("Ж")});
  SetReqColors(cmbBxSex);
  dtEdDtUpdate = NewDateEdit(this);
  dtEdDtUpdate->setObjectName(QStringLiteral("dtEdDtUpdate"));
  lblUser = new QLabel(this);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  // The order of this table is the order on screen. The row number rises only in the second
  // addWidget of the loop, so a caption and its box share a row: "Пол:" and cmbBxSex both land in
  // row 3.
  const std::pair<const char*, QWidget*> rows[] = {{"Фамилия:", edSurname},       {"Имя:", edName},
                                                   {"Отчество:", edPatronymic},   {"Пол:", cmbBxSex},
                                                   {"Дата изменения:", dtEdDtUpdate}, {"Пользователь:", lblUser}};
  int row = 0;
  for (const auto& [caption, w] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(w, row++, 1);
  }
  lay->addLayout(grid);
  QHBoxLayout* bottom = NewStatusBar(this, lblDSStatus, 120);
  auto button = [&](const QString& caption, const char* name) { return AddBarButton(this, bottom, caption, name); };
  btnOk = button(QStringLiteral("Ok"), "btnOk");
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  lay->addLayout(bottom);
  actOk = new QAction(QStringLiteral("Ok"), this);
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(actOk);
  // F2 and the Ok button both end in this one handler, since the button merely triggers the
  // action. Cancel goes straight to reject and stores nothing.
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/PersEdt.htm#PersHistEdt>main")); });
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. Refilling the boxes then would overwrite what the user has typed, so the record is
// read only for a show made by the program.
void TfrmPersHistEdt::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) RunClick([this] { ShowRecord(); });
  TFormBase::showEvent(event);
}

void TfrmPersHistEdt::ShowRecord() {
  TPrsHist* h = FHist;
  const bool inserting = h->DataSetState() == dssInsert;
  setWindowTitle(QStringLiteral("Редактирование основных данных пациента с кодом: %1").arg(h->OwnerId()));
  edSurname->setText(h->Surname());
  edName->setText(h->Name());
  edPatronymic->setText(VarToStr(h->Patronymic()));
  // A new record is offered the working date, or today's date when gPrivVar is not set; an
  // existing one shows its own date.
  dtEdDtUpdate->setDate(inserting ? (gPrivVar ? gPrivVar->DtWork : QDate::currentDate()) : h->DtUpdate());
  TUsGrant* user = h->UsGrant();
  // An id of -1 means the record has no user yet. The current user's name is resolved to an id and
  // then loaded into the record's own user object, not just into the label. Each of the two steps
  // can fail with its own message, and the window is still filled to the end.
  if (user->Id() == -1) {
    int id = -1;
    if (!user->FindIdByName(gPrivVar ? gPrivVar->UserName : QString(), id)) ShowErrorMsg(user->LastError());
    else if (!user->SetId(id)->Load()) ShowErrorMsg(user->LastError());
  }
  lblUser->setText(user->UserName());
  // findText gives -1 when the record's sex matches neither item. The box then stands empty, and
  // StoreBoxes leaves the record's sex as it was.
  cmbBxSex->setCurrentIndex(cmbBxSex->findText(h->Sex()));
  // The date box is left out on purpose: with the names locked it is the one value that may still
  // change.
  for (QWidget* w : std::initializer_list<QWidget*>{edSurname, edName, edPatronymic, cmbBxSex}) w->setEnabled(!FLocked);
  lblDSStatus->setText(inserting ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
  QPalette pal = lblDSStatus->palette();
  pal.setColor(QPalette::WindowText, inserting ? QColor(Qt::darkBlue) : QColor(Qt::darkGreen));
  lblDSStatus->setPalette(pal);
  QFont f = lblDSStatus->font();
  f.setBold(true);
  lblDSStatus->setFont(f);
}

// Each name goes into the record and is read back into its box, so the user sees the value as the
// record holds it, including any change the setter made.
void TfrmPersHistEdt::StoreBoxes() {
  TPrsHist* h = FHist;
  h->SetSurname(edSurname->text());
  edSurname->setText(h->Surname());
  h->SetName(edName->text());
  edName->setText(h->Name());
  // A patronymic of nothing but blanks is stored as null and not as an empty string: "  " becomes
  // null, while any other text is handed over as typed.
  h->SetPatronymic(edPatronymic->text().trimmed().isEmpty() ? VarNull() : QVariant(edPatronymic->text()));
  edPatronymic->setText(VarToStr(h->Patronymic()));
  if (cmbBxSex->currentIndex() >= 0) h->SetSex(cmbBxSex->currentText());
  h->SetDtUpdate(dtEdDtUpdate->date());
}

void TfrmPersHistEdt::OkClick() {
  TPrsHist* h = FHist;
  StoreBoxes();
  // Asked after StoreBoxes, because until then the record knows nothing of what was typed. An
  // unchanged record closes the window without a write, and the caller gets Rejected.
  if (!h->Modified()) {
    done(QDialog::Rejected);
    return;
  }
  if (!h->CheckFields(false)) return;
  // An edited record may keep its own date, so it is asked about the other records of the patient;
  // a new one has no stored row to leave out.
  const bool taken = h->DataSetState() == dssInsert ? h->DtUpdateTaken() : h->DtUpdateTakenByOther();
  if (taken) {
    ShowInfoMsg(QStringLiteral("Запись с датой изменения '%1' для пациента с кодом: %2 уже существует!\rИзмените дату.")
                    .arg(h->DtUpdate().toString(QStringLiteral("dd.MM.yyyy")))
                    .arg(h->OwnerId()));
    return;
  }
  // A failed write leaves the window open with the typed values, so the user can correct them and
  // press Ok again.
  if (Write()) SetModalResult(QDialog::Accepted);
}

// The record posted in the write transaction: committed, or rolled back with its error shown.
bool TfrmPersHistEdt::Write() {
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    // Post reports an ordinary failure by returning false. The transaction is rolled back before
    // the message is shown, so it does not stay open while the user reads it. A thrown error takes
    // the other path below, and both end in false.
    if (FHist->Post(nullptr)) {
      trans.Commit();
      return true;
    }
    trans.Rollback();
    ShowErrorMsg(FHist->LastError());
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить запись истории пациента"), e);
  }
  return false;
}
