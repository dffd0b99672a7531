/*
 * Keeps a bound TAddr and a set of address controls in step and writes the result into the
 * patient's edit row. ShowAddr fills the controls under FShowing; after that typed changes only
 * mark the address as edited, while picks change its parts and ids directly. House, building and
 * structure are parsed when their edit is left, and StoreEdits takes everything over again before
 * FrameExit writes the row. FRefocus links these steps: while a refused edit is getting the focus
 * back, neither the edit's exit nor the frame's exit is handled.
 */
#include "UframeAddr.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "FrameFocus.h"
#include "IBQuery.h"
#include "UnAddr.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The hint: one line cut with an ellipsis; the tooltip shows it whole.
class THintLabel : public QLabel {
public:
  using QLabel::QLabel;
  // A zero minimum width lets the layout squeeze the label; otherwise a long hint would force the
  // whole frame to grow.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
  // The text is cut anew at each paint for the current width, so resizing shows more or less of it
  // while text() stays whole.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect r = contentsRect();
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
  }
};

// A control's handler: what it raises goes to the application's handler.
void Run(QObject* sender, const std::function<void()>& handler) {
  // Qt does not support exceptions that escape a slot into its event loop, so they are caught
  // here.
  try {
    handler();
  } catch (const std::exception& e) {
    AppHandleException(sender, e);
  }
}

bool IsCtrlEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* k = static_cast<QKeyEvent*>(event);
  return (k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
}

}  // namespace

TframeAddr::TframeAddr(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frameAddr"));
  BuildControls();
  ConnectControls();
  // Leaving: the focus goes to another control of the same window (not to
  // a dialog, nor away with the window).
  WatchFrameFocus(this, [] {}, [this] {
    const QWidget* now = QApplication::focusWidget();
    // A set FRefocus means the focus is only passing through on its way back to a refused edit;
    // saving the address at that moment would be premature.
    if (!FRefocus && now && now->window() == window()) FrameExit();
  });
}

void TframeAddr::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  chBxUseKladr = new QCheckBox(QStringLiteral("Использовать КЛАДР"), this);
  chBxUseKladr->setObjectName(QStringLiteral("chBxUseKladr"));
  btnAddrDefault = new QPushButton(QStringLiteral("По умолчанию"), this);
  btnAddrDefault->setObjectName(QStringLiteral("btnAddrDefault"));
  btnAddrDefault->setToolTip(QStringLiteral("Подстановка общей части адреса по умолчанию"));
  btnClear = new QPushButton(QStringLiteral("Очистить"), this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnClear->setToolTip(QStringLiteral("Очистить поля адреса"));
  top->addWidget(chBxUseKladr);
  top->addStretch();
  top->addWidget(btnAddrDefault);
  top->addWidget(btnClear);
  lay->addLayout(top);

  auto* grid = new QGridLayout;
  Ctl.Build(this, grid, QStringLiteral("Сокращ:"));
  lay->addLayout(grid);
  auto* hint = new QHBoxLayout;
  hint->addWidget(new QLabel(QStringLiteral("Подсказка:"), this));
  lblAddrHint = new THintLabel(this);
  lblAddrHint->setObjectName(QStringLiteral("lblAddrHint"));
  QPalette pal = lblAddrHint->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  lblAddrHint->setPalette(pal);
  hint->addWidget(lblAddrHint, 1);
  lay->addLayout(hint);
  lay->addStretch();

  // The named members are aliases of the controls that Ctl has just built, so Build must come
  // first. Index order is that of TAddrLevel, because ConnectControls casts the same index to a
  // level for PickClick.
  edRgn = Ctl.Name[0], edDistr = Ctl.Name[1], edTown = Ctl.Name[2], edNasPn = Ctl.Name[3], edStrt = Ctl.Name[4];
  edRgnSocr = Ctl.Socr[0], edDistrSocr = Ctl.Socr[1], edTownSocr = Ctl.Socr[2], edNasPnSocr = Ctl.Socr[3];
  edStrtSocr = Ctl.Socr[4];
  btnRgn = Ctl.Pick[0], btnDistr = Ctl.Pick[1], btnTown = Ctl.Pick[2], btnNasPn = Ctl.Pick[3], btnStrt = Ctl.Pick[4];
  edHs = Ctl.Hs, edCrps = Ctl.Crps, edStrn = Ctl.Strn, edKv = Ctl.Kv;
  chBxUpdAddrPlc = Ctl.UpdAddrPlc;
  edStrtPict = Ctl.StrtPict;
  actStrtExt = Ctl.actStrtExt;
  chBxFirstPos = Ctl.FirstPos;
}

void TframeAddr::ConnectControls() {
  for (int l = 0; l < cAddrLevelCount; ++l) {
    connect(Ctl.Pick[l], &QPushButton::clicked, this, [this, l] { Run(this, [this, l] { PickClick(TAddrLevel(l)); }); });
    Ctl.Pick[l]->installEventFilter(this);
    // textChanged also fires when code sets a text, which is why EditChange tests FShowing.
    for (QLineEdit* e : {Ctl.Name[l], Ctl.Socr[l]}) connect(e, &QLineEdit::textChanged, this, &TframeAddr::EditChange);
  }
  for (QLineEdit* e : {edHs, edCrps, edStrn, edKv}) connect(e, &QLineEdit::textChanged, this, &TframeAddr::EditChange);
  for (QLineEdit* e : {edHs, edCrps, edStrn}) e->installEventFilter(this);
  connect(actStrtExt, &QAction::triggered, this, [this] { Run(this, [this] { StrtExtClick(); }); });
  connect(edStrtPict, &QLineEdit::textChanged, this, [this] {
    if (FAddr) Ctl.UpdateStrtExt(FAddr->Parts);
  });
  connect(btnClear, &QPushButton::clicked, this, [this] { Run(this, [this] { ClearClick(); }); });
  connect(btnAddrDefault, &QPushButton::clicked, this, [this] { Run(this, [this] { DefaultClick(); }); });
  // clicked fires for the user's action only, so setChecked in ShowAddr does not write back into
  // the address.
  connect(chBxUseKladr, &QCheckBox::clicked, this, [this](bool on) {
    if (FAddr) FAddr->SetUseKladr(on);
    UpdateKladrState();
  });
  connect(chBxUpdAddrPlc, &QCheckBox::clicked, this, [this](bool on) {
    if (FAddr) FAddr->SetUpdAddrPlc(on);
  });
}

bool TframeAddr::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button && IsCtrlEnter(event)) {
    button->click();
    // The key is consumed, so Ctrl+Enter does not act a second time on the button or its window.
    return true;
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::FocusOut && !FRefocus) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) HouseExit(edit);
  }
  return QWidget::eventFilter(watched, event);
}

void TframeAddr::ShowAddr() {
  if (!FAddr) return;
  // Without this flag filling the edits would mark the address as modified and, in free-text mode,
  // erase its ids.
  FShowing = true;
  // Only a registration address (kind 1) can be copied into the residence address.
  chBxUpdAddrPlc->setEnabled(FAddrKind == 1);
  chBxUpdAddrPlc->setChecked(FAddr->UpdAddrPlc);
  chBxUseKladr->setChecked(FAddr->UseKladr);
  Ctl.ShowParts(FAddr->Parts);
  edHs->setText(HouseText(FAddr->HsNmb, FAddr->HsLit));
  edCrps->setText(HouseText(FAddr->CrpsNmb, FAddr->CrpsLit));
  edStrn->setText(HouseText(FAddr->StrnNmb, FAddr->StrnLit));
  edKv->setText(FAddr->Kv);
  lblAddrHint->setText(FAddr->AddrHint);
  lblAddrHint->setToolTip(FAddr->AddrHint);
  UpdateKladrState();
  FShowing = false;
}

void TframeAddr::EditChange() {
  if (FShowing || !FAddr) return;
  FAddr->SetModified(true);
  // Free text no longer corresponds to the classifier entry the ids point to, so keeping them
  // would tie the address to the wrong street.
  if (!FAddr->UseKladr) FAddr->AddrId = FAddr->StrtId = VarNull();
}

void TframeAddr::UpdateKladrState() {
  // With no address bound the controls still get a consistent state, computed from empty parts.
  const TAddrParts empty;
  const TAddrParts& p = FAddr ? FAddr->Parts : empty;
  Ctl.SetEditState(p, chBxUseKladr->isChecked(), true);
  Ctl.UpdateStrtExt(p);
}

void TframeAddr::ShowPicked(bool regionToo, bool withStrtSocr) {
  // Change events are held back here because in free-text mode EditChange would drop the ids the
  // pick has just stored. The modified mark it would have set is therefore set by hand below.
  FShowing = true;
  Ctl.ShowParts(FAddr->Parts, regionToo, withStrtSocr);
  FShowing = false;
  FAddr->SetModified(true);
}

void TframeAddr::PickClick(TAddrLevel level) {
  if (!FAddr) return;
  const bool picked = level == TAddrLevel::Strt
                          ? FPick.PickStrt(FAddr->Parts, FAddr->StrtId, FAddr->StrtActive)
                          : FPick.PickKladr(level, FAddr->Parts, FAddr->AddrId, FAddr->StrtId);
  if (picked) ShowPicked(true, true);
  // Runs after a cancelled pick as well, so the edits' state always matches the parts now held.
  UpdateKladrState();
}

void TframeAddr::StrtExtClick() {
  if (!FAddr) return;
  if (FPick.PickStrtExt(edStrtPict->text(), chBxFirstPos->isChecked(), FAddr->Parts, FAddr->StrtId,
                        FAddr->AddrId))
    ShowPicked(false, false);
}

void TframeAddr::ClearClick() {
  if (!FAddr) return;
  FAddr->Clear();
  // Clear works on the whole address, so the mode is taken again from the check box, which the
  // user still sees unchanged.
  FAddr->SetUseKladr(chBxUseKladr->isChecked());
  // Only the address parts are redrawn. House and flat texts stay on screen, and StoreEdits takes
  // them into the address later.
  Ctl.ShowParts(FAddr->Parts);
  UpdateKladrState();
}

void TframeAddr::DefaultClick() {
  if (!FAddr) return;
  ClearClick();
  // The house edits keep their text, as "Очистить" keeps it.
  const QString hs = edHs->text(), crps = edCrps->text(), strn = edStrn->text(), kv = edKv->text();
  // -1 stands for "no default id". In free-text mode it leads to the default description being
  // split into parts; an id such as 57 leads there to the message instead, and the parts stay
  // cleared. In classifier mode the id, or null, is unpacked.
  const int id = gPrivVar ? gPrivVar->AddrIdDefault : -1;
  FAddr->AddrId = id == -1 ? VarNull() : QVariant(id);
  // The parts are worked out in a copy and assigned at the end, so an exception while unpacking
  // does not leave them half filled.
  TAddrParts p = FAddr->Parts;
  if (FAddr->UseKladr) {
    gDtMdAddr->UnpackKladrAddr(FAddr->AddrId, VarNull(), p);
  } else if (id == -1) {
    TDtMdAddr::SplitAddrDescr(gPrivVar ? gPrivVar->AddrDescrDefault : QString(), p);
  } else {
    ShowInfoMsg(QStringLiteral(
        "Адрес по умолчанию без использования КЛАД не задан! (см. \"Сервис - Параметры\")"));
  }
  FAddr->Parts = p;
  // ShowAddr rewrites the house and flat edits from the address, so the texts saved above have to
  // be put back after it.
  ShowAddr();
  edHs->setText(hs), edCrps->setText(crps), edStrn->setText(strn), edKv->setText(kv);
}

void TframeAddr::HouseExit(QLineEdit* ed) {
  if (!FAddr) return;
  QVariant nmb, lit;
  // A refused text returns before any assignment, so the address keeps its previous number and
  // letter.
  if (!ParseHouseEdit(ed, nmb, lit, &FRefocus)) return;
  if (ed == edHs) FAddr->HsNmb = nmb, FAddr->HsLit = lit;
  if (ed == edCrps) FAddr->CrpsNmb = nmb, FAddr->CrpsLit = lit;
  if (ed == edStrn) FAddr->StrnNmb = nmb, FAddr->StrnLit = lit;
}

bool TframeAddr::StoreEdits() {
  if (!FAddr) return true;
  QVariant hs[2], crps[2], strn[2];
  // All three texts are parsed into locals before the first write; a bad structure therefore
  // cannot leave a new house number in the address.
  if (!ParseHouseEdit(edHs, hs[0], hs[1], &FRefocus) || !ParseHouseEdit(edCrps, crps[0], crps[1], &FRefocus) ||
      !ParseHouseEdit(edStrn, strn[0], strn[1], &FRefocus))
    return false;
  Ctl.TakeParts(FAddr->Parts);
  FAddr->HsNmb = hs[0], FAddr->HsLit = hs[1];
  FAddr->CrpsNmb = crps[0], FAddr->CrpsLit = crps[1];
  FAddr->StrnNmb = strn[0], FAddr->StrnLit = strn[1];
  FAddr->SetKv(edKv->text());
  // The description is joined from Parts, so TakeParts has to run earlier. The display text is
  // formatted last, when parts, house and flat are all in place.
  FAddr->SetPrsAddr(TDtMdAddr::JoinAddrDescr(FAddr->Parts));
  FAddr->FormatText(FAddr->AddrText);
  return true;
}

void TframeAddr::FrameExit() {
  if (!FDtMdPers) return;
  if (!FAddr) {
    FDtMdPers->SetAddrValid(true);
    return;
  }
  // Invalid is the starting assumption: a refused text returns just below, and an exception while
  // saving skips the later calls, so both leave the address marked invalid.
  FDtMdPers->SetAddrValid(false);
  if (!StoreEdits()) return;
  TIBQuery* row = FDtMdPers->IBqryPersEdt;
  if (FAddrKind != 1) {
    FDtMdPers->SetAddrValid(FAddr->SaveToDataSet(row, QStringLiteral("_PLC")));
    return;
  }
  bool ok = FAddr->SaveToDataSet(row, QStringLiteral("_REG"));
  // A registration address also fills an empty residence address.
  if (ok && FAddr->UpdAddrPlc && FDtMdPers->AddrPlc->IsEmpty()) {
    // For example, with a registration entered, the box ticked and no residence, the same address
    // goes into the "_PLC" columns too, and the result of this second save decides validity.
    // AddrPlc is then reloaded from the row so that the residence object agrees with the columns.
    ok = FAddr->SaveToDataSet(row, QStringLiteral("_PLC"));
    FDtMdPers->AddrPlc->LoadFromDataSet(row, QStringLiteral("_PLC"));
  }
  FDtMdPers->SetAddrValid(ok);
}
