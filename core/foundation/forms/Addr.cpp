/*
 * Keeps one address in the form's fields and shows it through a shared set of edit controls. On
 * showing, Parts is filled from the ids or, without an id, from the description text, and
 * ShowFields draws it. In classifier mode the edits are read-only and the pick lists change Parts;
 * in free-text mode the typed names go into Parts when an edit is left. OkClick settles the ids,
 * builds the description and accepts, so a caller sets the fields before exec and reads them
 * afterwards.
 */
#include "Addr.h"

#include "AppDef.h"
#include "DMQry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

TfrmAddr* frmAddr = nullptr;

TfrmAddr::TfrmAddr(QWidget* owner, TDtMdObj* dtMdObj) : TFormBase(owner), FQry(new TDtMdQry(this, dtMdObj)) {
  setObjectName(QStringLiteral("frmAddr"));
  setWindowTitle(QStringLiteral("Адрес"));
  SetPosition(TFormPosition::poScreenCenter);
  SetDtMdObj(dtMdObj);
  AddrId = StrtId = VarNull();
  HsNmb = HsLit = CrpsNmb = CrpsLit = StrnNmb = StrnLit = VarNull();
  // These zero strings mean "level not chosen". AddrLevelSet compares with exactly these texts, so
  // an empty code would count as a chosen level.
  Parts.RgnCd = QStringLiteral("00");
  Parts.DistrCd = Parts.TownCd = Parts.NaspnCd = QStringLiteral("000");
  Parts.StrtCd = QString(17, QLatin1Char('0'));
  // Without a query module OpenList gives no list, so it is handed over before a pick button can
  // be clicked.
  FPick.SetDtMdQry(FQry);
  BuildControls();
  ConnectControls();
  frmAddr = this;
}

TfrmAddr::~TfrmAddr() {
  // A dialog created later may have taken over the global pointer, so it is cleared only while it
  // still points here.
  if (frmAddr == this) frmAddr = nullptr;
}

TfrmAddr* TfrmAddr::Create(QWidget* owner, TDtMdObj* dtMdObj) {
  auto* f = new TfrmAddr(owner, dtMdObj);
  // Runs after the constructor has finished, when the controls and their connections already
  // exist.
  f->DoCreate();
  return f;
}

void TfrmAddr::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  chBxUseKladr = new QCheckBox(QStringLiteral("Включить справочник"), this);
  chBxUseKladr->setObjectName(QStringLiteral("chBxUseKladr"));
  lay->addWidget(chBxUseKladr);
  auto* grid = new QGridLayout;
  Ctl.Build(this, grid, QStringLiteral("Сокр:"));
  lay->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& caption, const char* name, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Push buttons in a dialog are auto-default, and a focused one would take Enter away from Ok.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnAddrDefault = button(QStringLiteral("По умолчанию"), "btnAddrDefault",
                          QStringLiteral("Подстановка общей части адреса по умолчанию"));
  btnClear = button(QStringLiteral("Очистить"), "btnClear", QStringLiteral("Очистить поля адреса"));
  buttons->addStretch();
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp", QString());
  btnOk = button(QStringLiteral("Ok"), "btnOk", QStringLiteral("Записать"));
  btnOk->setDefault(true);
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel", QString());
  lay->addLayout(buttons);
  actOk = new QAction(QStringLiteral("Ok"), this);
  actOk->setObjectName(QStringLiteral("actOk"));
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(actOk);

  // Second names for the widgets made by Ctl.Build, so this must come after it. The indexes are
  // the address levels from region (0) to street (4).
  edRgn = Ctl.Name[0], edDistr = Ctl.Name[1], edTown = Ctl.Name[2], edNasPn = Ctl.Name[3], edStrt = Ctl.Name[4];
  btnRgn = Ctl.Pick[0], btnDistr = Ctl.Pick[1], btnTown = Ctl.Pick[2], btnNasPn = Ctl.Pick[3], btnStrt = Ctl.Pick[4];
  edHs = Ctl.Hs, edCrps = Ctl.Crps, edStrn = Ctl.Strn, edKv = Ctl.Kv;
  chBxUpdAddrPlc = Ctl.UpdAddrPlc;
  edStrtPict = Ctl.StrtPict;
  actStrtExt = Ctl.actStrtExt;
  chBxFirstPos = Ctl.FirstPos;
  for (int l = 0; l < cAddrLevelCount; ++l) Ctl.Name[l]->setReadOnly(true), Ctl.Socr[l]->setReadOnly(true);
}

void TfrmAddr::ConnectControls() {
  for (int l = 0; l < cAddrLevelCount; ++l) {
    // The level is captured by value because the click comes long after the loop variable is gone.
    connect(Ctl.Pick[l], &QPushButton::clicked, this, [this, l] { RunClick([this, l] { PickClick(TAddrLevel(l)); }); });
    Ctl.Name[l]->installEventFilter(this);
    Ctl.Socr[l]->installEventFilter(this);
  }
  // The flat edit has no filter: its text is not parsed and is read once, in OkClick.
  for (QLineEdit* e : {edHs, edCrps, edStrn}) e->installEventFilter(this);
  connect(actStrtExt, &QAction::triggered, this, [this] { RunClick([this] { StrtExtClick(); }); });
  connect(edStrtPict, &QLineEdit::textChanged, this, [this] { Ctl.UpdateStrtExt(Parts); });
  // clicked comes from the user alone; setChecked in ShowFields does not emit it, so drawing the
  // form never drops or looks up ids.
  connect(chBxUseKladr, &QCheckBox::clicked, this, [this](bool on) { RunClick([this, on] { UseKladrClick(on); }); });
  connect(btnClear, &QPushButton::clicked, this, [this] { RunClick([this] { ClearClick(); }); });
  connect(btnAddrDefault, &QPushButton::clicked, this, [this] { RunClick([this] { DefaultClick(); }); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  // The button goes through the action, so a click and F2 share one path.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAddr::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Reloading then would overwrite what the user has entered.
  if (!event->spontaneous()) {
    RunClick([this] {
      if (!VarIsClear(AddrId))
        gDtMdAddr->UnpackKladrAddr(AddrId, StrtId, Parts);
      else
        TDtMdAddr::SplitAddrDescr(AddrDescr, Parts);
    });
    ShowFields();
    chBxUseKladr->setFocus();
  }
  TFormBase::showEvent(event);
}

bool TfrmAddr::eventFilter(QObject* watched, QEvent* event) {
  auto* ed = qobject_cast<QLineEdit*>(watched);
  if (ed && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a context menu also takes the focus, but the user has
    // not left the edit, so nothing is parsed or stored yet.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
      if (ed == edHs || ed == edCrps || ed == edStrn)
        HouseExit(ed);
      else
        NameExit(ed);
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmAddr::ShowFields() {
  chBxUseKladr->setChecked(!VarIsClear(AddrId) || UseKladrDefault);
  Ctl.ShowParts(Parts);
  edHs->setText(HouseText(HsNmb, HsLit));
  edCrps->setText(HouseText(CrpsNmb, CrpsLit));
  edStrn->setText(HouseText(StrnNmb, StrnLit));
  edKv->setText(Kv);
  // The box applies to address kind 1; for another kind it is shown unchecked and disabled, and
  // OkClick then stores false.
  chBxUpdAddrPlc->setEnabled(AddrKind == 1);
  chBxUpdAddrPlc->setChecked(AddrKind == 1 && UpdAddrPlc);
  UpdateEditState();
}

void TfrmAddr::UpdateEditState() {
  // With the last argument false the edits stay enabled in both modes; classifier mode makes them
  // read-only.
  Ctl.SetEditState(Parts, chBxUseKladr->isChecked(), false);
  Ctl.UpdateStrtExt(Parts);
}

void TfrmAddr::PickClick(TAddrLevel level) {
  QVariant ignored;  // the dialog resolves its id on OK only
  // A pick changes the codes, the texts and StrtId, while AddrId keeps its old value until OkClick
  // looks the code up. A cancelled list leaves the edits as they were.
  if (level == TAddrLevel::Strt ? FPick.PickStrt(Parts, StrtId, StrtActive)
                                : FPick.PickKladr(level, Parts, ignored, StrtId))
    Ctl.ShowParts(Parts);
  UpdateEditState();
}

void TfrmAddr::StrtExtClick() {
  QVariant ignored;
  // The search stays inside the chosen region, so the region row needs no redrawing.
  if (FPick.PickStrtExt(edStrtPict->text(), chBxFirstPos->isChecked(), Parts, StrtId, ignored))
    Ctl.ShowParts(Parts, false, false);
}

void TfrmAddr::UseKladrClick(bool on) {
  // Leaving classifier mode drops the ids but keeps Parts, so the shown text becomes the start of
  // a free-text address. Turning the mode on without an id goes the other way and looks the codes
  // up by the names.
  if (!on)
    AddrId = StrtId = VarNull();
  else if (!VarIsClear(AddrId))
    gDtMdAddr->UnpackKladrAddr(AddrId, StrtId, Parts);
  else
    gDtMdAddr->GetKladrCdByNames(Parts, AddrId);
  UpdateEditState();
}

void TfrmAddr::ClearClick() {
  AddrId = StrtId = VarNull();
  TAddrParts empty;
  empty.RgnCd = QStringLiteral("00");
  empty.DistrCd = empty.TownCd = empty.NaspnCd = QStringLiteral("000");
  empty.StrtCd = QString(17, QLatin1Char('0'));
  // The five levels are emptied together with their codes; house, building, structure and flat
  // keep their values.
  Parts = empty;
  Ctl.ShowParts(Parts);
  UpdateEditState();
}

void TfrmAddr::DefaultClick() {
  ClearClick();
  if (chBxUseKladr->isChecked()) {
    const int id = gPrivVar ? gPrivVar->AddrIdDefault : -1;
    // -1 stands for "no default address" and is turned into Null, also when there are no personal
    // settings.
    AddrId = id == -1 ? VarNull() : QVariant(id);
    gDtMdAddr->UnpackKladrAddr(AddrId, VarNull(), Parts);
  } else {
    TDtMdAddr::SplitAddrDescr(gPrivVar ? gPrivVar->AddrDescrDefault : QString(), Parts);
  }
  ShowFields();
}

void TfrmAddr::NameExit(QLineEdit* ed) {
  for (int l = 0; l < cAddrLevelCount; ++l) {
    if (ed == Ctl.Name[l]) {
      // Level names get a capital first letter, "москва" becoming "Москва". The edit is rewritten
      // only if the text differs, which spares the cursor position.
      QString text = ed->text();
      if (!text.isEmpty()) text[0] = text[0].toUpper();
      if (text != ed->text()) ed->setText(text);
    }
  }
  // Also reached when an abbreviation edit is left, which the loop above does not match.
  Ctl.TakeParts(Parts);
}

void TfrmAddr::HouseExit(QLineEdit* ed) {
  QVariant nmb, lit;
  // A refused text leaves the stored number and letter at their last accepted values.
  if (!ParseHouseEdit(ed, nmb, lit)) return;
  if (ed == edHs) HsNmb = nmb, HsLit = lit;
  if (ed == edCrps) CrpsNmb = nmb, CrpsLit = lit;
  if (ed == edStrn) StrnNmb = nmb, StrnLit = lit;
}

void TfrmAddr::TakeKladrRow() {
  // A classifier code has 13 digits, 2+3+3+3+2: region "50", district "003" and zeros below give
  // "5000300000000".
  const QString cd = Parts.RgnCd + Parts.DistrCd + Parts.TownCd + Parts.NaspnCd + QStringLiteral("00");
  TIBQuery* q = gDtMdAddr->IBqryKladrCd();
  q->Close();
  q->ParamByName(QStringLiteral("Cd")).SetAsString(cd);
  q->Open();
  if (q->IsEmpty()) {
    // The query is shared, so it is closed before the exception leaves; the ids are reset so that
    // no earlier address survives the error.
    q->Close();
    AddrId = StrtId = VarNull();
    throw Exception(QStringLiteral("Введенного адреса нет в справочнике"));
  }
  AddrId = q->FieldValue(QStringLiteral("ADDR_ID"));
  KladrActive = q->FieldValue(QStringLiteral("KLADR_ACTIVE")).toInt() == 1;
  q->Close();
  // The row's own names and abbreviations (and the picked street's): the
  // description always matches the ids.
  gDtMdAddr->UnpackKladrAddr(AddrId, StrtId, Parts);
}

void TfrmAddr::OkClick() {
  QVariant hs[2], crps[2], strn[2];
  // Enter and F2 can get here without the focus leaving an edit, so the three texts are parsed
  // again. The results wait in local variables: a refusal aborts before a field has changed, and
  // the first refused edit gets the focus.
  if (!ParseHouseEdit(edHs, hs[0], hs[1]) || !ParseHouseEdit(edCrps, crps[0], crps[1]) ||
      !ParseHouseEdit(edStrn, strn[0], strn[1]))
    throw EAbort();
  if (chBxUseKladr->isChecked()) {
    TakeKladrRow();
  } else {
    // Both ids may end up Null here, which is a valid free-text address. A known place with no
    // street entered keeps AddrId and a Null StrtId.
    Ctl.TakeParts(Parts);
    gDtMdAddr->GetAddrIdFromDescr(Parts, AddrId, StrtId);
    const bool street = !Parts.StrtName.trimmed().isEmpty() || !Parts.StrtSocr.trimmed().isEmpty();
    // A named street the classifier lacks: a free-text address.
    if (VarIsClear(AddrId) || (VarIsClear(StrtId) && street)) AddrId = StrtId = VarNull();
  }
  // Built after both branches, since each of them may still change Parts.
  AddrDescr = TDtMdAddr::JoinAddrDescr(Parts);
  HsNmb = hs[0], HsLit = hs[1], CrpsNmb = crps[0], CrpsLit = crps[1], StrnNmb = strn[0], StrnLit = strn[1];
  Kv = edKv->text();
  UpdAddrPlc = chBxUpdAddrPlc->isChecked();
  SetModalResult(QDialog::Accepted);
}

bool SelectAddrStreet(TDtMdObj* dtMdObj, QVariant& addrId, QVariant& strtId) {
  KbdLayoutRus();
  // The dialog has no parent, so the smart pointer deletes it on either return, and the destructor
  // then resets frmAddr.
  std::unique_ptr<TfrmAddr> dlg(TfrmAddr::Create(nullptr, dtMdObj));
  dlg->AddrId = addrId;
  dlg->StrtId = strtId;
  gDtMdAddr->UnpackKladrAddr(addrId, strtId, dlg->Parts);
  dlg->SetHouseVisible(false);
  // On cancel the caller's ids are left untouched.
  if (dlg->exec() != QDialog::Accepted) return false;
  addrId = dlg->AddrId;
  strtId = dlg->StrtId;
  return true;
}
