/*
 * Runs a modal dialog over one borrowed TPersCertifPay. The Exec routines prepare the certificate
 * and ShowEditor hands it over before exec, because the first showEvent copies it into the boxes
 * and only then sets FShown. From there the certificate is the working copy: editingFinished
 * handlers and look-ups write into it, and FillControls brings it back to the screen. actOkExecute
 * keeps a fixed order: WriteControls, the Modified test, CheckSmAndTaxInsp, then SaveCertif.
 */
#include "PersCertifPayEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersRepres.h"
#include "PrmPersCertifPayItm.h"
#include "PrsPageCtl.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnPersCertifPay.h"
#include "UnPerson.h"
#include "UnUsGrant.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmPersCertifPayEdt* frmPersCertifPayEdt = nullptr;

namespace {

const QColor cNavy(0, 0, 128);
const QColor cGreen(0, 128, 0);

int IntFromText(const QString& text) { return ConvInt(text); }

// Parses the text as a floating-point number and lets MoneyFromDouble turn it into the integer
// money the certificate holds. Unreadable text throws instead of giving zero, so it cannot be
// stored as a real amount.
qint64 MoneyFromText(const QString& text) {
  const auto v = StrToFloat(text);
  if (!v) throw EConvertError(NotFloatMsg(text));
  return TPersCertifPay::MoneyFromDouble(*v);
}

// Labels paint with WindowText and input boxes with Text, so setting both roles lets one helper
// serve either kind. The palette is copied first to keep the widget's other colours.
void SetTextColor(QWidget* w, const QColor& color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, color);
  pal.setColor(QPalette::Text, color);
  w->setPalette(pal);
}

// A certificate of the current institution and user.
std::unique_ptr<TPersCertifPay> NewCertif(TDtMdObj* dtMdObj, unsigned char state) {
  auto certif = std::make_unique<TPersCertifPay>(dtMdObj);
  certif->LPU()->SetId(gGlbVar ? gGlbVar->LpuId : -1);
  // Without gPrivVar there is no name to look up and the certificate gets user -1, just as a
  // missing gGlbVar gives institution -1.
  int userId = -1;
  if (gPrivVar) certif->UsGrant()->FindIdByName(gPrivVar->UserName, userId);
  certif->UsGrant()->SetId(userId);
  certif->SetDataSetState(state);
  return certif;
}

// The certificate is only borrowed and must outlive the call. The dialog has no owner widget, so
// the unique_ptr alone deletes it, and the global pointer is cleared before that happens.
int ShowEditor(TDtMdObj* dtMdObj, TPersCertifPay* certif) {
  std::unique_ptr<TfrmPersCertifPayEdt> dlg(TFormBase::CreateObj<TfrmPersCertifPayEdt>(nullptr, dtMdObj));
  dlg->SetPersCertifPay(certif);
  frmPersCertifPayEdt = dlg.get();
  const int result = dlg->exec();
  frmPersCertifPayEdt = nullptr;
  return result;
}

}  // namespace

int ExecPersCertifPayEdt(TDtMdObj* dtMdObj, int prsCrtfPId) {
  std::unique_ptr<TPersCertifPay> certif = NewCertif(dtMdObj, dssEdit);
  certif->SetId(prsCrtfPId);
  // A failed load answers 0, which equals QDialog::Rejected, so a caller that tests for Accepted
  // needs no extra case.
  if (!certif->Load()) {
    ShowErrorMsg(certif->LastError());
    return 0;
  }
  certif->SetDataSetState(dssEdit);  // the load starts from a cleared certificate
  return ShowEditor(dtMdObj, certif.get());
}

// Passing nmb as -1 asks for automatic numbering, which SaveCertif does only if
// IsCalcPrscertifpayNmb is set. prsCrtfPId is written only after Accepted; on cancel or a failed
// load the caller's value stays.
int ExecPersCertifPayIns(TDtMdObj* dtMdObj, int prsId, int nmb, int& prsCrtfPId, qint16 corr) {
  std::unique_ptr<TPersCertifPay> certif = NewCertif(dtMdObj, dssInsert);
  certif->Person()->SetId(prsId);
  certif->SetNmb(nmb);
  certif->SetCorr(corr);
  // The patient must be loaded before the editor opens, since FormShow takes the heading text from
  // this object.
  if (!certif->Person()->LoadOnDate(Today())) {
    ShowErrorMsg(certif->Person()->LastError());
    return 0;
  }
  const int result = ShowEditor(dtMdObj, certif.get());
  if (result == QDialog::Accepted) prsCrtfPId = certif->Id();
  return result;
}

TfrmPersCertifPayEdt::TfrmPersCertifPayEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersCertifPayEdt"));
  setWindowTitle(QStringLiteral("Справка об оплате медицинских услуг"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(560, 360);
}

void TfrmPersCertifPayEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  int row = 0;
  // Adds one captioned row; row moves on only with the field, so the order of the calls is the
  // order on screen. Without beside, w takes the spare width. With it, w keeps its own width and
  // beside stretches: in the representative row the number box stays within 110 and the
  // description fills the rest.
  const auto add = [&](const char* caption, QWidget* w, QWidget* extra = nullptr, QWidget* beside = nullptr) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(w, beside ? 0 : 1);
    if (extra) line->addWidget(extra);
    if (beside) line->addWidget(beside, 1);
    grid->addLayout(line, row++, 1);
  };
  // The Tag property is what LookupTag reads later; the default 0 means that the box has no
  // look-up.
  const auto edit = [this](const char* name, int tag = 0) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setProperty("Tag", tag);
    return e;
  };
  // The buttons receive the address of this handler, so it is static and outlives the call. Being
  // shared by all editors it cannot capture this, and finds its own dialog through the window of
  // the box.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersCertifPayEdt*>(box->window())) f->actLookup->trigger();
  };
  lblPersDescr = new QLabel(this);
  lblPersDescr->setObjectName(QStringLiteral("lblPersDescr"));
  QFont bold = lblPersDescr->font();
  bold.setBold(true);
  lblPersDescr->setFont(bold);
  SetTextColor(lblPersDescr, cNavy);
  grid->addWidget(new QLabel(QStringLiteral("Пациент:"), this), row, 0);
  grid->addWidget(lblPersDescr, row++, 1);
  dtTmPckEhDt = NewDateEdit(this, "dtTmPckEhDt");
  dtTmPckEhDt->setDate(Today());
  add("Дата справки:", dtTmPckEhDt);
  dbEdEhPrsCrtfPayYearRep = edit("dbEdEhPrsCrtfPayYearRep");
  add("Отчетный год:", dbEdEhPrsCrtfPayYearRep);
  dbEdEhPrsIdPar = edit("dbEdEhPrsIdPar", 1);
  dbEdEhPrsIdPar->setMaximumWidth(110);
  lblPersParDescr = new QLabel(this);
  lblPersParDescr->setObjectName(QStringLiteral("lblPersParDescr"));
  // With the Ignored policy a long description cannot widen the dialog; the label takes what the
  // layout leaves, and the tooltip carries the full text.
  lblPersParDescr->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  SetTextColor(lblPersParDescr, cNavy);
  add("Представитель пациента:", dbEdEhPrsIdPar, NewLookupButton(dbEdEhPrsIdPar, &onLookup), lblPersParDescr);
  dbEdEhPrsCrtfPayNmb = edit("dbEdEhPrsCrtfPayNmb");
  add("№ справки:", dbEdEhPrsCrtfPayNmb);
  dbEdEhPrsCrtfPayCorr = edit("dbEdEhPrsCrtfPayCorr");
  add("№ корректировки:", dbEdEhPrsCrtfPayCorr);
  dbEdEhPrsCrtfPaySm1 = edit("dbEdEhPrsCrtfPaySm1", 2);
  dbEdEhPrsCrtfPaySm2 = edit("dbEdEhPrsCrtfPaySm2", 3);
  add("Сумма 1:", dbEdEhPrsCrtfPaySm1, NewLookupButton(dbEdEhPrsCrtfPaySm1, &onLookup));
  add("Сумма 2:", dbEdEhPrsCrtfPaySm2, NewLookupButton(dbEdEhPrsCrtfPaySm2, &onLookup));
  for (QLineEdit* sm : {dbEdEhPrsCrtfPaySm1, dbEdEhPrsCrtfPaySm2}) {
    sm->setReadOnly(true);
    sm->setAlignment(Qt::AlignRight);
  }
  dbEdPrsCrtfPayNotes = edit("dbEdPrsCrtfPayNotes");
  dbEdPrsCrtfPayNotes->setMaxLength(TPersCertifPay::cNotesLen);
  add("Примечание:", dbEdPrsCrtfPayNotes);
  edTaxInspCd = edit("edTaxInspCd");
  edTaxInspCd->setMaxLength(4);
  add("Код налоговой инспекции:", edTaxInspCd);
  lay->addLayout(grid);
  lay->addStretch(1);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actOk->setToolTip(QStringLiteral("Записать"));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  // The signal reports every focus change in the application. Recomputing the tag each time keeps
  // the look-up, and its shortcut, enabled only while a tagged box has the focus of this dialog.
  connect(qApp, &QApplication::focusChanged, this, [this] { actLookup->setEnabled(LookupTag() != 0); });
  // The FShown test keeps a box from being written before FormShow has filled it, which would put
  // empty or half-filled text into the certificate. The sum boxes are not connected here: WriteSm
  // runs from the look-up and from WriteControls.
  const auto onLeave = [this](QLineEdit* box, void (TfrmPersCertifPayEdt::*write)()) {
    connect(box, &QLineEdit::editingFinished, this, [this, write] {
      if (FPersCertifPay && FShown) RunClick([this, write] { (this->*write)(); });
    });
  };
  onLeave(dbEdEhPrsCrtfPayYearRep, &TfrmPersCertifPayEdt::WriteYearRep);
  onLeave(dbEdEhPrsIdPar, &TfrmPersCertifPayEdt::WritePersPar);
  onLeave(dbEdEhPrsCrtfPayNmb, &TfrmPersCertifPayEdt::WriteNmb);
  onLeave(dbEdEhPrsCrtfPayCorr, &TfrmPersCertifPayEdt::WriteCorr);
  onLeave(dbEdPrsCrtfPayNotes, &TfrmPersCertifPayEdt::WriteNotes);
  onLeave(edTaxInspCd, &TfrmPersCertifPayEdt::WriteTaxInsp);
  connect(dtTmPckEhDt, &QDateEdit::editingFinished, this, [this] {
    if (FPersCertifPay && FShown) WriteDt();
  });

  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  lblDSStatus->setFont(bold);
  auto* bar = new QHBoxLayout();
  bar->addWidget(lblDSStatus);
  bar->addStretch(1);
  const auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // In a dialog a focused button with autoDefault would take Enter for itself. Turning it off
    // leaves Enter to btnOk, the declared default.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  btnOk = button(actOk->text(), "btnOk");
  btnOk->setDefault(true);
  btnOk->setToolTip(actOk->toolTip());
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel");
  btnCancel->setToolTip(QStringLiteral("Отмена изменений"));
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  // The button goes through the action, so a click and F2 run the same code.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/PersCertifPay.htm#PersCertifPayEdt>main")); });
  lay->addLayout(bar);
  actLookup->setEnabled(false);
}

// The boxes are filled on the first show that has a certificate. Later shows skip this, so hiding
// and showing the dialog does not overwrite what was typed.
void TfrmPersCertifPayEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown || !FPersCertifPay) return;
  FormShow();
  FShown = true;
}

void TfrmPersCertifPayEdt::FormShow() {
  setWindowTitle(QStringLiteral("Редактирование справки об оплате медицинских услуг"));
  QString descr;
  FPersCertifPay->Person()->GetDescrText(false, descr);
  lblPersDescr->setText(descr);
  lblPersParDescr->clear();
  const bool edit = FPersCertifPay->DataSetState() == dssEdit;
  lblDSStatus->setText(edit ? QStringLiteral("Изменение") : QStringLiteral("Новая запись"));
  SetTextColor(lblDSStatus, edit ? cGreen : cNavy);
  // A new certificate counts as modified from the start. Otherwise OK without any edit could take
  // the unchanged branch of actOkExecute and close without saving it.
  if (!edit) FPersCertifPay->SetModified(true);
  FillControls();
  dtTmPckEhDt->setFocus();
}

// Sets both colours in either case, so a box can be switched back and forth by repeated calls.
void TfrmPersCertifPayEdt::SetReadOnlyLook(QLineEdit* box, bool readOnly) {
  box->setReadOnly(readOnly);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, readOnly ? palette().color(QPalette::Button) : QColor(Qt::white));
  pal.setColor(QPalette::Text, readOnly ? cNavy : QColor(Qt::black));
  box->setPalette(pal);
}

void TfrmPersCertifPayEdt::FillControls() {
  const TPersCertifPay& c = *FPersCertifPay;
  dtTmPckEhDt->setDate(c.Dt());
  dbEdEhPrsCrtfPayYearRep->setText(QString::number(c.YearRep()));
  // A representative key of -1 is shown as an empty box, and WritePersPar turns an empty box back
  // into -1.
  dbEdEhPrsIdPar->setText(c.PersonPar()->Id() == -1 ? QString() : QString::number(c.PersonPar()->Id()));
  ShowPersParDescr();
  dbEdEhPrsCrtfPayNmb->setText(QString::number(c.Nmb()));
  dbEdEhPrsCrtfPayCorr->setText(QString::number(c.Corr()));
  dbEdEhPrsCrtfPaySm1->setText(TPersCertifPay::MoneyStr(c.Sm1()));
  dbEdEhPrsCrtfPaySm2->setText(TPersCertifPay::MoneyStr(c.Sm2()));
  dbEdPrsCrtfPayNotes->setText(c.Notes());
  edTaxInspCd->setText(c.TaxInspCd());
  SetReadOnlyLook(dbEdEhPrsCrtfPayCorr, c.Corr() == TPersCertifPay::cCorrAnnul);
  // While the institution numbers certificates the box is locked. A new one then shows "-1",
  // WriteNmb reads the same -1 back, and SaveCertif still recognises it as waiting for its number.
  SetReadOnlyLook(dbEdEhPrsCrtfPayNmb, gGlbVar && gGlbVar->IsCalcPrscertifpayNmb);
}

void TfrmPersCertifPayEdt::ShowPersParDescr() {
  QString descr;
  if (FPersCertifPay->PersonPar()->Id() != -1) FPersCertifPay->PersonPar()->GetDescrText(false, descr);
  lblPersParDescr->setText(descr);
  lblPersParDescr->setToolTip(descr);
}

void TfrmPersCertifPayEdt::WriteDt() { FPersCertifPay->SetDt(dtTmPckEhDt->date()); }

void TfrmPersCertifPayEdt::WriteYearRep() {
  FPersCertifPay->SetYearRep(quint16(IntFromText(dbEdEhPrsCrtfPayYearRep->text())));
}

void TfrmPersCertifPayEdt::WritePersPar() {
  const QString text = dbEdEhPrsIdPar->text().trimmed();
  SetPersPar(text.isEmpty() ? -1 : IntFromText(text));
}

void TfrmPersCertifPayEdt::SetPersPar(int prsId) {
  TPerson* par = FPersCertifPay->PersonPar();
  // An unchanged key skips the reload and the modified mark. This matters because WriteControls
  // comes through here on each OK, and an untouched certificate must not look edited. Going from
  // 15 to 20 first loads 20 into probe; if that throws, the certificate still holds 15.
  if (prsId != par->Id()) {
    if (prsId != -1) {
      // The key is tried first, so a wrong one leaves the representative as it was.
      TPerson probe(DtMdObj);
      probe.SetId(prsId);
      if (!probe.LoadOnDate(FPersCertifPay->Dt())) throw Exception(probe.LastError());
    }
    // Clearing first drops the previous person's data, so that nothing of it stays beside the new
    // key.
    par->Clear();
    par->SetId(prsId);
    if (prsId != -1 && !par->LoadOnDate(FPersCertifPay->Dt())) throw Exception(par->LastError());
    FPersCertifPay->SetModified(true);
  }
  ShowPersParDescr();
}

void TfrmPersCertifPayEdt::WriteNmb() { FPersCertifPay->SetNmb(IntFromText(dbEdEhPrsCrtfPayNmb->text())); }

void TfrmPersCertifPayEdt::WriteCorr() { FPersCertifPay->SetCorr(qint16(IntFromText(dbEdEhPrsCrtfPayCorr->text()))); }

void TfrmPersCertifPayEdt::WriteSm(QLineEdit* box) {
  const qint64 sum = MoneyFromText(box->text());
  if (box == dbEdEhPrsCrtfPaySm1) FPersCertifPay->SetSm1(sum);
  else FPersCertifPay->SetSm2(sum);
}

void TfrmPersCertifPayEdt::WriteNotes() { FPersCertifPay->SetNotes(dbEdPrsCrtfPayNotes->text()); }

void TfrmPersCertifPayEdt::WriteTaxInsp() { FPersCertifPay->SetTaxInspCd(edTaxInspCd->text()); }

// Writes the boxes again although most do so when left, because F2 can fire while the focused box
// has not yet reported the end of editing. The date goes first since WritePersPar loads the
// representative for that date. A text that raises stops the boxes after it and the save.
void TfrmPersCertifPayEdt::WriteControls() {
  WriteDt();
  WriteYearRep();
  WritePersPar();
  WriteNmb();
  WriteCorr();
  WriteSm(dbEdEhPrsCrtfPaySm1);
  WriteSm(dbEdEhPrsCrtfPaySm2);
  WriteNotes();
  WriteTaxInsp();
}

// A widget without the property, such as the date box, converts to 0, and a value outside 1 to 3
// is also answered as 0, meaning no look-up.
int TfrmPersCertifPayEdt::LookupTag() const {
  const QWidget* w = focusWidget();
  const int tag = w ? w->property("Tag").toInt() : 0;
  return tag >= 1 && tag <= 3 ? tag : 0;
}

// Mouse presses that no child widget accepts, for instance on a plain label, arrive here and open
// the look-up of the focused box.
void TfrmPersCertifPayEdt::mousePressEvent(QMouseEvent* event) {
  TFormBase::mousePressEvent(event);
  if (actLookup->isEnabled()) actLookup->trigger();
}

void TfrmPersCertifPayEdt::actLookupExecute() {
  if (!FPersCertifPay) return;
  const int tag = LookupTag();
  if (tag == 1) return SelectRepres();
  if (tag == 0) return;
  QLineEdit* box = tag == 2 ? dbEdEhPrsCrtfPaySm1 : dbEdEhPrsCrtfPaySm2;
  // The box's own amount is the starting value. After Cancel or an error it comes back unchanged,
  // so writing it to the box and the certificate below keeps the old sum. Tag 2 pairs UsltpIdStd
  // with the first sum, tag 3 pairs UsltpIdExp with the second.
  qint64 sum = MoneyFromText(box->text());
  if (!SelectPayItm(tag == 2 ? gGlbVar->UsltpIdStd : gGlbVar->UsltpIdExp, sum)) ShowErrorMsg(FErrMsg);
  box->setText(TPersCertifPay::MoneyStr(sum));
  WriteSm(box);
}

// True means that no error occurred, not that something was chosen: Cancel also returns true. The
// candidates are loaded before the dialog is created, so a failed load opens no window.
bool TfrmPersCertifPayEdt::SelectPayItm(qint16 uslTpId, qint64& sum) {
  FErrMsg.clear();
  if (!FPersCertifPay->LoadPayItmCandidates(uslTpId)) {
    FErrMsg = FPersCertifPay->LastError();
    return false;
  }
  std::unique_ptr<TfrmPrmPersCertifPayItm> dlg(TFormBase::CreateObj<TfrmPrmPersCertifPayItm>(nullptr, DtMdObj));
  dlg->SetPersCertifPay(FPersCertifPay);
  dlg->SetUslTpId(uslTpId);
  if (dlg->exec() == QDialog::Accepted) sum = FPersCertifPay->GetPayItmSum(uslTpId);
  return true;
}

void TfrmPersCertifPayEdt::SelectRepres() {
  const int prsId = FPersCertifPay->Person()->Id();
  auto dm = std::make_unique<TDtMdPers>(nullptr, DtMdObj);
  dm->Person->SetId(prsId);
  if (!dm->Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) throw Exception(dm->Person->LastError());
  // The list borrows dm. Being declared after it, the list is destroyed first, while the module
  // still exists.
  std::unique_ptr<TfrmPersRepres> list(TFormBase::CreateObj<TfrmPersRepres>(nullptr, DtMdObj));
  list->SetDtMdPers(dm.get());
  list->SetPrsCdPar(FPersCertifPay->PersonPar()->Id());
  // The list follows the certificate's patient, not a master row.
  dm->IBqryPersPar->SetDataSource(nullptr);
  dm->IBqryPersPar->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsId);
  const bool chosen = list->exec() == QDialog::Accepted;
  dm->IBqryPersPar->Close();
  dm->IBqryPersPar->SetDataSource(dm->dSrcPersEdt);
  if (!chosen) return;
  SetPersPar(list->PrsCdPar());
  // SetPersPar refreshes only the description; this also brings the chosen key into its box.
  FillControls();
}

// A new certificate to be numbered is stored first and takes its number at the end of the save.
bool TfrmPersCertifPayEdt::SaveCertif() {
  // Decided before the save and kept, because StoreNextNmb may change the number while the failure
  // path still has to know that there was none. Putting -1 back there makes the next OK ask for a
  // number again.
  const bool numbering = gGlbVar && gGlbVar->IsCalcPrscertifpayNmb &&
                         FPersCertifPay->DataSetState() == dssInsert && FPersCertifPay->Nmb() == -1;
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    // StoreNextNmb runs only after a successful Post, and the commit needs both, so a certificate
    // is not stored without its number.
    if (FPersCertifPay->Post(nullptr) && (!numbering || FPersCertifPay->StoreNextNmb())) {
      trans.Commit();
      return true;
    }
    // The transaction ends before the message is shown, so it is not held open while the user
    // reads.
    trans.Rollback();
    ShowErrorMsg(FPersCertifPay->LastError());
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сохранить сертификат"), e);
  }
  if (numbering) FPersCertifPay->SetNmb(-1);  // the rolled-back number was never kept
  return false;
}

void TfrmPersCertifPayEdt::actOkExecute() {
  if (!FPersCertifPay) return;
  WriteControls();
  if (!FPersCertifPay->Modified()) {
    // Nothing to save closes the editor as rejected, so the calling list does not reread itself.
    // Accepted is set only after a commit.
    reject();
    return;
  }
  if (!FPersCertifPay->CheckSmAndTaxInsp()) {
    ShowErrorMsg(FPersCertifPay->LastError());
    return;
  }
  if (SaveCertif()) SetModalResult(QDialog::Accepted);
}
