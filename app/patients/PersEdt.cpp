/*
 * Edits one patient record: a head with the names, sex, birth date and SNILS above a panel that
 * shows one page at a time. FormShow fills the head from the module's person object and binds the
 * frames; afterwards a head box writes into that object when it loses the focus. CheckHead repeats
 * those writes and copies the birth date and SNILS into the edit query, and it must succeed before
 * a record page opens or the form's OK and Apply save. The record pages except the name history
 * share one client data set, refilled at each switch. A timer keeps the enabled state of the
 * actions in step with the focus and the pending changes.
 */
#include "PersEdt.h"

#include "EditExt.h"
#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "UframeAddr.h"
#include "UframePrsAdd.h"
#include "UframePrsCrd.h"
#include "UframePrsHist.h"
#include "UframePrsIns.h"
#include "UframePrsInv.h"
#include "UframePrsLPU.h"
#include "UframePrsPrvlg.h"
#include "UframePrsScSt.h"
#include "UframePrsUch.h"
#include "UframePrsDoc.h"
#include "UframePrsInfo.h"
#include "UnAddr.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The pages in the order of their buttons.
struct TPage {
  // The key of FPageButtons and FPageFrames and the argument of ShowPage. It is not the position
  // in the table: 10 comes first and 11 stands between 8 and 9.
  int No;
  const char* Button;
  // The title of the data panel while the page is shown; it differs from the button text for page
  // 10 only.
  const char* Caption;
  const char* Topic;  // the page and anchor of the help file
};
// A row gives a button, an action and a help topic. Its number also needs a frame in FPageFrames
// and either a case of its own in ShowPage or a row in ShowListPage.
const TPage cPages[] = {
    {10, "Информация", "Описание", "PersEdt.htm>main"},
    {1, "Документ", "Документ", "PersEdt.htm#PrsDocEdt>main"},
    {2, "Адрес регистрации", "Адрес регистрации", "PersEdt.htm#PrsAddrEdt>main"},
    {3, "Адрес места жительства", "Адрес места жительства", "PersEdt.htm#PrsAddrEdt>main"},
    {4, "Карточка", "Карточка", "PersEdt.htm#PrsCrdEdt>main"},
    {5, "Полис", "Полис", "PersEdt.htm#PrsInsEdt>main"},
    {6, "Социальный статус", "Социальный статус", "PersEdt.htm#PrsScStEdt>main"},
    {7, "Льгота", "Льгота", "PersEdt.htm#PrsPrvlgEdt>main"},
    {8, "Участок", "Участок", "PersEdt.htm#PrsUchEdt>main"},
    {11, "Инвалидность", "Инвалидность", "PersEdt.htm#PrsInvEdt>main"},
    {9, "Дополнительно", "Дополнительно", "PersEdt.htm#PrsAddEdt>main"},
    {12, "ЛПУ прикрепления", "ЛПУ прикрепления", "PersEdt.htm#PrsAccEdt>main"},
    {13, "История ФИО", "История ФИО", "PersEdt.htm#PersHist>main"},
};
// Gives null for a number outside the table, so the -1 that FCurPage holds when no page is chosen
// ends up as "no page" in HelpClick.
const TPage* PageOf(int no) {
  for (const TPage& p : cPages)
    if (p.No == no) return &p;
  return nullptr;
}

// What MaskText returns for an untouched date box: 2 + 1 + 2 + 1 + 4 = 10 characters. The
// comparison is exact, so the blanks must match the mask place for place.
const QString cEmptyDate = QStringLiteral("  .  .    ");
// Fourteen characters, as in the mask below. The last six blanks are the third group, the
// separating blank and the two final digits.
const QString cEmptySnils = QStringLiteral("   -   -      ");
const QString cSnilsMask = QStringLiteral("999\\-999\\-999\\ 99;1;_");

// The text of a masked box with its unfilled places as blanks ("  .  .    ").
QString MaskText(const QLineEdit* e) {
  // Without a mask the raw text is returned, so callers must test for plain blank text as well as
  // for the empty patterns above. With a mask displayText is used, because text() leaves out the
  // unfilled places and the rest would shift.
  if (e->inputMask().isEmpty()) return e->text();
  return e->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Runs a head field's handler; on an error its box takes the focus and the error goes on.
template <class Fn>
void InBox(QWidget* box, Fn fn) {
  try {
    fn();
  } catch (...) {
    box->setFocus();
    // The bare rethrow keeps the exception's type and message for whoever reports it.
    throw;
  }
}

// Serves buttons and labels alike, so it sets both text roles: buttons draw with ButtonText,
// labels with WindowText.
void SetLook(QWidget* w, bool bold, Qt::GlobalColor color) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
  QPalette pal = w->palette();
  pal.setColor(QPalette::ButtonText, color);
  pal.setColor(QPalette::WindowText, color);
  w->setPalette(pal);
}
}  // namespace

TfrmPersEdt::TfrmPersEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersEdt"));
  setWindowTitle(QStringLiteral("Пациент"));
  resize(820, 537);
  SetHelpContext(290);
  KbdLayoutRus();
  auto* lay = new QVBoxLayout(this);
  BuildHead(lay);
  auto* body = new QHBoxLayout;
  auto* pagesBox = new QGroupBox(QStringLiteral("Вид данных"), this);
  auto* pagesLay = new QVBoxLayout(pagesBox);
  for (const TPage& p : cPages) {
    auto* b = new QPushButton(QString::fromUtf8(p.Button), pagesBox);
    b->setObjectName(QStringLiteral("btnPage%1").arg(p.No));
    // Otherwise Enter pressed in a head box could push a page button, as dialogs do with
    // auto-default buttons.
    b->setAutoDefault(false);
    pagesLay->addWidget(b);
    FPageButtons[p.No] = b;
  }
  pagesLay->addWidget(new QLabel(QStringLiteral("Ctrl+Tab - переключение"), pagesBox));
  pagesLay->addStretch();
  body->addWidget(pagesBox);
  grBxData = new QGroupBox(this);
  grBxData->setObjectName(QStringLiteral("grBxData"));
  BuildPages(grBxData);
  body->addWidget(grBxData, 1);
  lay->addLayout(body, 1);
  BuildBottom(lay);
  SetReqColors(cmbBxPrsSex);
  // Needs the page buttons and the bottom buttons to exist already, since it connects to them.
  ConnectActions();
  // Polled because UpdateActions depends on the focus and on pending edits in the data sets, for
  // which no signal is connected here. The timer only runs between showEvent and done.
  FIdle = new QTimer(this);
  FIdle->setInterval(250);
  connect(FIdle, &QTimer::timeout, this, [this] { UpdateActions(); });
}

TfrmPersEdt::~TfrmPersEdt() = default;

void TfrmPersEdt::BuildHead(QVBoxLayout* lay) {
  auto* grid = new QGridLayout;
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    // Leaving the box is seen by eventFilter, which runs the matching exit handler. The sex box is
    // not filtered and writes through its activated signal.
    e->installEventFilter(this);
    return e;
  };
  dbEdEhPrsSurname = edit("dbEdEhPrsSurname");
  QFont bold = dbEdEhPrsSurname->font();
  bold.setBold(true);
  dbEdEhPrsSurname->setFont(bold);
  edPrsName = edit("edPrsName");
  edPrsPatronymic = edit("edPrsPatronymic");
  cmbBxPrsSex = new QComboBox(this);
  cmbBxPrsSex->setObjectName(QStringLiteral("cmbBxPrsSex"));
  // These texts must equal the values of the name record's sex, since the box is filled by
  // findText and written back by currentText.
  cmbBxPrsSex->addItems({QStringLiteral("М"), QStringLiteral("Ж")});
  mEdPrsDtBith = edit("mEdPrsDtBith");
  mEdPrsSNILS = edit("mEdPrsSNILS");
  dbChBxPrsAnonim = new QCheckBox(QStringLiteral("Анонимный пациент"), this);
  dbChBxPrsAnonim->setObjectName(QStringLiteral("dbChBxPrsAnonim"));
  lblPrsDtUpdate = new QLabel(this);
  lblPrsDtUpdate->setObjectName(QStringLiteral("lblPrsDtUpdate"));
  SetLook(lblPrsDtUpdate, false, Qt::darkBlue);
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  grid->addWidget(label(QStringLiteral("Фамилия:")), 0, 0);
  grid->addWidget(dbEdEhPrsSurname, 0, 1);
  grid->addWidget(label(QStringLiteral("Имя:")), 0, 2);
  grid->addWidget(edPrsName, 0, 3);
  grid->addWidget(label(QStringLiteral("Отчество:")), 0, 4);
  grid->addWidget(edPrsPatronymic, 0, 5);
  grid->addWidget(label(QStringLiteral("Пол:")), 1, 0);
  grid->addWidget(cmbBxPrsSex, 1, 1);
  grid->addWidget(label(QStringLiteral("Дата рожд:")), 1, 2);
  grid->addWidget(mEdPrsDtBith, 1, 3);
  grid->addWidget(label(QStringLiteral("СНИЛС:")), 1, 4);
  grid->addWidget(mEdPrsSNILS, 1, 5);
  grid->addWidget(dbChBxPrsAnonim, 2, 1);
  grid->addWidget(label(QStringLiteral("Дата изменения:")), 2, 4);
  grid->addWidget(lblPrsDtUpdate, 2, 5);
  lay->addLayout(grid);
}

void TfrmPersEdt::BuildPages(QWidget* panel) {
  auto* lay = new QVBoxLayout(panel);
  framePrsInfo = new TframePrsInfo(panel);
  frameAddrReg = new TframeAddr(panel);
  // Pages 2 and 3 are two objects of the same frame class, so each gets a name of its own.
  frameAddrReg->setObjectName(QStringLiteral("frameAddrReg"));
  frameAddrPlc = new TframeAddr(panel);
  frameAddrPlc->setObjectName(QStringLiteral("frameAddrPlc"));
  framePrsDoc = new TframePrsDoc(panel);
  framePrsCrd = new TframePrsCrd(panel);
  framePrsIns = new TframePrsIns(panel);
  framePrsScSt = new TframePrsScSt(panel);
  framePrsPrvlg = new TframePrsPrvlg(panel);
  framePrsUch = new TframePrsUch(panel);
  framePrsInv = new TframePrsInv(panel);
  framePrsAdd = new TframePrsAdd(panel);
  framePrsHist = new TframePrsHist(panel);
  framePrsLPU = new TframePrsLPU(panel);
  FPageFrames = {{10, framePrsInfo}, {2, frameAddrReg}, {3, frameAddrPlc}, {1, framePrsDoc},
                 {4, framePrsCrd},   {5, framePrsIns},  {6, framePrsScSt},  {7, framePrsPrvlg},
                 {8, framePrsUch},   {11, framePrsInv}, {9, framePrsAdd},   {13, framePrsHist},
                 {12, framePrsLPU}};
  for (const auto& [no, frame] : FPageFrames) {
    lay->addWidget(frame);
    // All frames share one layout and start hidden; ShowPage reveals the one it needs.
    frame->hide();
  }
  // The widget passed by the frame is ignored: LookupClick finds the box from the focus, so the
  // focus must be in the field when the callback runs.
  framePrsDoc->OnLookup = framePrsAdd->OnLookup = [this](QWidget*) { LookupClick(); };
}

void TfrmPersEdt::BuildBottom(QVBoxLayout* lay) {
  QHBoxLayout* bottom = NewStatusBar(this, lblDSStatus, 140);
  auto button = [&](const QString& caption, const char* name) { return AddBarButton(this, bottom, caption, name); };
  btnPrint = button(QStringLiteral("Печать"), "btnPrint");
  btnApply = button(QStringLiteral("Применить"), "btnApply");
  btnOk = button(QStringLiteral("Ok"), "btnOk");
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  lay->addLayout(bottom);
}

void TfrmPersEdt::ConnectActions() {
  auto action = [this](const QString& caption, const char* name, const QKeySequence& key,
                       void (TfrmPersEdt::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    // A shortcut works only for an action that belongs to a widget, so the action is added to the
    // form even when a button triggers it too.
    addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
    return a;
  };
  actOk = action(QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2), &TfrmPersEdt::OkClick);
  actApply = action(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A),
                    &TfrmPersEdt::ApplyClick);
  actPrint = action(QStringLiteral("Печать"), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P),
                    &TfrmPersEdt::PrintClick);
  actLookup = action(QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return),
                     &TfrmPersEdt::LookupClick);
  actGetAnonimNmb = action(QString(), "actGetAnonimNmb", QKeySequence(), &TfrmPersEdt::AnonimNmbClick);
  actGetAnonimNmb->setToolTip(QStringLiteral("Сформировать фамилию анонимного пациента"));
  actGetAnonimNmb->setIcon(ImageIcon(QStringLiteral("FONT_13_13")));
  // Shows the action as an icon at the end of the surname box; it has no button at the bottom and
  // no shortcut.
  dbEdEhPrsSurname->addAction(actGetAnonimNmb, QLineEdit::TrailingPosition);
  actCtrlTab = action(QString(), "actCtrlTab", QKeySequence(Qt::CTRL | Qt::Key_Tab), &TfrmPersEdt::CtrlTabClick);
  for (const TPage& p : cPages) {
    auto* a = new QAction(QString::fromUtf8(p.Button), this);
    a->setObjectName(QStringLiteral("actPage%1").arg(p.No));
    const int no = p.No;
    connect(a, &QAction::triggered, this, [this, no] { RunClick([this, no] { ShowPage(no); }); });
    // The button goes through the action, not straight to ShowPage, so a disabled action also
    // blocks the page.
    connect(FPageButtons[no], &QPushButton::clicked, a, &QAction::trigger);
    // Kept apart because UpdateActions switches this page on and off.
    if (no == 8) actPersUch = a;
  }
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnApply, &QPushButton::clicked, actApply, &QAction::trigger);
  connect(btnPrint, &QPushButton::clicked, actPrint, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, [this] { RunClick([this] { CancelClick(); }); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { RunClick([this] { HelpClick(); }); });
  connect(dbChBxPrsAnonim, &QCheckBox::toggled, this, [this] { UpdateActions(); });
  // activated comes from a choice by the user, not from setCurrentIndex, so filling the box in
  // ShowHead or ApplyPatronymic does not write back into the record.
  connect(cmbBxPrsSex, &QComboBox::activated, this, [this] { RunClick([this] { SexExit(); }); });
  for (QAction* a : {actApply, actPrint, actLookup, actGetAnonimNmb, actPersUch})
    connect(a, &QAction::changed, this, [this, a] {
      // Copies the action's enabled state to its button. The lookup and anonymous-number actions
      // have no button here and give null.
      QPushButton* b = a == actApply ? btnApply : a == actPrint ? btnPrint : a == actPersUch ? FPageButtons[8] : nullptr;
      if (b) b->setEnabled(a->isEnabled());
    });
}

// ---------------------------------------------------------------- showing

void TfrmPersEdt::showEvent(QShowEvent* event) {
  // Spontaneous events come from the window system, for instance when a minimized window is
  // restored; loading again then would throw away what was typed. The module must be set before
  // the form is shown, or nothing is loaded and the timer stays off.
  if (!event->spontaneous() && FDtMdPers) {
    RunClick([this] { FormShow(); });
    FIdle->start();
  }
  TFormBase::showEvent(event);
}

void TfrmPersEdt::FormShow() {
  // Made at the first show and used again at later ones.
  if (!FQry) FQry = new TDtMdQry(this, DtMdObj);
  TPrsHist* hist = FDtMdPers->Person->Hist();
  ShowHead();
  // Mode 0 is a new patient, 4 is viewing; other values are treated as changing.
  const bool isNew = FEdtMode == 0;
  // For an existing patient the names and the sex are locked in the head. The birth date and SNILS
  // are not in this list and stay as they are.
  for (QWidget* w : std::initializer_list<QWidget*>{dbEdEhPrsSurname, edPrsName, edPrsPatronymic, cmbBxPrsSex})
    w->setEnabled(isNew);
  // DtBithExit reads this state: in dssInsert it also sets the update date of the name record.
  hist->SetDataSetState(isNew ? dssInsert : dssBrowse);
  if (isNew) dbEdEhPrsSurname->setFocus();
  else if (!focusWidget()) PageButton(10)->setFocus();
  BindFrames();
  // The module may come from an editor that refused a house: this editor's
  // addresses are judged afresh.
  FDtMdPers->SetAddrValid(true);
  // Must come before ShowPage(10), whose summary shows the addresses.
  InitAddresses();
  ShowPage(10);
  setWindowTitle(QStringLiteral("Пациент (код: %1)").arg(FDtMdPers->Person->Id()));
  UpdateActions();
}

void TfrmPersEdt::ShowHead() {
  TPerson* prs = FDtMdPers->Person;
  TPrsHist* hist = prs->Hist();
  dbEdEhPrsSurname->setText(hist->Surname());
  edPrsName->setText(hist->Name());
  edPrsPatronymic->setText(VarToStr(hist->Patronymic()));
  lblPrsDtUpdate->setText(hist->DtUpdate().isValid() ? hist->DtUpdate().toString(QStringLiteral("dd.MM.yyyy"))
                                                     : QString());
  // A sex that is not in the list gives -1, an empty box, and SexExit then writes nothing.
  cmbBxPrsSex->setCurrentIndex(cmbBxPrsSex->findText(hist->Sex()));
  // The mask is set before the text so that the date is laid into its places; an invalid date
  // leaves the box empty.
  mEdPrsDtBith->setInputMask(InputMaskOf(gPrivVar ? gPrivVar->DtEditMask : QStringLiteral("!99/99/0000;1;_")));
  mEdPrsDtBith->setText(prs->DtBirth().isValid() ? prs->DtBirth().toString(QStringLiteral("dd.MM.yyyy")) : QString());
  // An empty mask switches masking off, and the box then takes free text that SnilsExit checks by
  // itself.
  mEdPrsSNILS->setInputMask(gPrivVar && gPrivVar->IsPrsSNILSEditMaskUse ? InputMaskOf(cSnilsMask) : QString());
  mEdPrsSNILS->setText(VarToStr(prs->Snils()));
}

void TfrmPersEdt::BindFrames() {
  TDtMdPers* dm = FDtMdPers;
  BindBox(dbChBxPrsAnonim, dm->IBqryPersEdt, "PRS_ANONIM");
  framePrsInfo->SetDtMdPers(dm);
  frameAddrReg->SetDtMdPers(dm);
  frameAddrPlc->SetDtMdPers(dm);
  framePrsDoc->SetDataSet(dm->IBqryPersEdt);
  framePrsAdd->SetDtMdPers(dm);
  for (TframePrsRec* f : std::initializer_list<TframePrsRec*>{framePrsCrd, framePrsIns, framePrsScSt, framePrsPrvlg,
                                                              framePrsUch, framePrsInv, framePrsLPU, framePrsHist}) {
    // The name history reads its own query. The other seven frames share clDSTmp, so it holds the
    // rows of one page at a time and ShowListPage must fill it before a frame is shown.
    f->SetDataSet(f == framePrsHist ? static_cast<TDataSet*>(dm->IBqryPersHist) : dm->clDSTmp);
    f->SetDtMdPers(dm);
    f->SetDtMdObj(DtMdObj);
    // A frame can save the patient by itself; the form then leaves the new-record mode just as
    // after Apply.
    f->OnPrsSaved = [this] { PrsSaved(); };
  }
  framePrsCrd->SetDtMdQry(FQry);
}

void TfrmPersEdt::InitAddresses() {
  TDtMdPers* dm = FDtMdPers;
  TDataSet* q = dm->IBqryPersEdt;
  if (FEdtMode == 0) {
    SetStatus(QStringLiteral("Новая запись"), Qt::darkBlue);
    // Both objects belong to the module and may still hold another patient's address, so they are
    // cleared before any loading.
    for (TAddr* a : {dm->AddrReg, dm->AddrPlc}) {
      a->Clear();
      a->SetUseKladr(true);
    }
    // With a PrsCdPar other than -1 the new record does not start with blank addresses but with
    // those in the _REG and _PLC fields of the query's row.
    if (dm->PrsCdPar != -1) {
      dm->AddrReg->LoadFromDataSet(q, QStringLiteral("_REG"));
      dm->AddrPlc->LoadFromDataSet(q, QStringLiteral("_PLC"));
    }
    dm->AddrReg->SetAddrHint(VarToStr(q->FieldValue(QStringLiteral("PRS_ADDR_HINT_REG"))));
  } else {
    // Viewing and changing differ in this method by the status text alone.
    if (FEdtMode == 4) SetStatus(QStringLiteral("Просмотр"), Qt::black);
    else SetStatus(QStringLiteral("Изменение"), Qt::darkGreen);
    // Viewed as well as changed: the address pages and the summary show the stored addresses.
    dm->AddrReg->Clear();
    dm->AddrReg->LoadFromDataSet(q, QStringLiteral("_REG"));
    dm->AddrPlc->Clear();
    dm->AddrPlc->LoadFromDataSet(q, QStringLiteral("_PLC"));
  }
  dm->AddrReg->SetUpdAddrPlc(true);
  dm->AddrPlc->SetUpdAddrPlc(false);
}

void TfrmPersEdt::SetStatus(const QString& text, Qt::GlobalColor color) {
  lblDSStatus->setText(text);
  SetLook(lblDSStatus, true, color);
}

// ---------------------------------------------------------------- pages

void TfrmPersEdt::StoreVisibleAddrs() {
  if (!FDtMdPers) return;
  // isVisibleTo asks whether the frame itself is hidden within the form, whatever the state of the
  // form's window. An address without changes is skipped.
  if (frameAddrReg->isVisibleTo(this) && FDtMdPers->AddrReg->Modified) frameAddrReg->FrameExit();
  if (frameAddrPlc->isVisibleTo(this) && FDtMdPers->AddrPlc->Modified) frameAddrPlc->FrameExit();
}

void TfrmPersEdt::ShowPage(int pageNo) {
  // Must run before the frames are hidden, because it picks the address to store by visibility.
  StoreVisibleAddrs();
  for (const auto& [no, frame] : FPageFrames) frame->hide();
  for (const auto& [no, button] : FPageButtons) SetLook(button, false, Qt::black);
  const TPage* page = PageOf(pageNo);
  // An unknown number leaves the panel empty and sets FCurPage to -1, which HelpClick and
  // CtrlTabClick test for.
  if (!page) {
    grBxData->setTitle(QString());
    FCurPage = -1;
    return;
  }
  TDtMdPers* dm = FDtMdPers;
  switch (pageNo) {
    case 10: {
      QFont f = framePrsInfo->rEdPrsInfo->font();
      // Takes over the size of the form's font and keeps the other font settings of the summary.
      f.setPointSize(font().pointSize());
      framePrsInfo->rEdPrsInfo->setFont(f);
      framePrsInfo->BuildInfo();
      break;
    }
    case 1:
      framePrsDoc->SetColors();
      break;
    case 2:
    case 3: {
      TframeAddr* frame = pageNo == 2 ? frameAddrReg : frameAddrPlc;
      // Address, kind, module and query are handed over at each opening, and ShowAddr comes last
      // because it shows what was set.
      frame->SetAddr(pageNo == 2 ? dm->AddrReg : dm->AddrPlc);
      frame->SetAddrKind(pageNo == 2 ? 1 : 2);
      frame->SetDtMdObj(DtMdObj);
      frame->SetDtMdQry(FQry);
      frame->ShowAddr();
      break;
    }
    case 9:
      framePrsAdd->RefreshDgnsDescr();
      framePrsAdd->SetColors();
      break;
    // The history has its own query, so it needs the head check but no refill of the shared data
    // set.
    case 13:
      if (!CheckHead()) return;
      break;
    // The record pages 4 to 8, 11 and 12. The head is checked first, which also writes the birth
    // date into the query that ShowListPage reads for the cards.
    default:
      if (!CheckHead()) return;
      ShowListPage(pageNo);
  }
  PageFrame(pageNo)->show();
  SetLook(PageButton(pageNo), true, Qt::darkBlue);
  grBxData->setTitle(QString::fromUtf8(page->Caption));
  FCurPage = pageNo;
}

void TfrmPersEdt::ShowListPage(int pageNo) {
  TDtMdPers* dm = FDtMdPers;
  struct TList {
    int No;
    TIBQuery* Query;
    const char* DescFields;
  };
  const TList lists[] = {{4, dm->IBqryPersCrdEdt, nullptr},
                         {5, dm->IBqryPersInsEdt, "TPP_CD;PRSINS_DT_BEG"},
                         {6, dm->IBqryPersScStEdt, "PRSSCST_DT_BEG"},
                         {7, dm->IBqryPersPrvlgEdt, "PRSPRVLG_DT_BEG"},
                         {8, dm->IBqryPersUchEdt, "PRSUCH_DT_BEG"},
                         {11, dm->IBqryPersInvEdt, "PRSINV_DT_BEG"},
                         {12, dm->IBQryPersLPUEdt, "PRSLPU_DT_BEG"}};
  for (const TList& l : lists) {
    if (l.No != pageNo) continue;
    // The card editors check the age by the birth date.
    if (pageNo == 4) dm->Person->SetDtBirth(dm->IBqryPersEdt->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate());
    // Replaces the previous page's rows. Its index definitions have to go too, as they may name
    // fields the new rows lack.
    dm->LoadClDS(l.Query, dm->clDSTmp);
    // The descending index is defined, not made current: the copy keeps the query's order.
    dm->clDSTmp->IndexDefs.Clear();
    // Page 4 has no field list and gets no index.
    if (l.DescFields)
      dm->clDSTmp->IndexDefs.Add(QStringLiteral("IDX_DESC"), QLatin1String(l.DescFields), ixDescending);
    dm->clDSTmp->First();
  }
}

// ---------------------------------------------------------------- head

void TfrmPersEdt::SurnameExit() {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  // Case alone does not count as a change: "иванов" typed over "Иванов" leaves the record as it
  // is.
  if (dbEdEhPrsSurname->text().toUpper() == hist->Surname().toUpper()) return;
  hist->SetSurname(dbEdEhPrsSurname->text());
  // Read back so that the box shows the surname as the record holds it after the setter.
  dbEdEhPrsSurname->setText(hist->Surname());
}

void TfrmPersEdt::NameExit() {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  if (edPrsName->text().toUpper() == hist->Name().toUpper()) return;
  hist->SetName(edPrsName->text());
  edPrsName->setText(hist->Name());
}

// With selectSex, used on leaving the box, the sex box takes the sex the record has after the
// patronymic is set. ApplyHeadFields passes false, so that the sex shown in the box survives until
// SexExit writes it.
void TfrmPersEdt::ApplyPatronymic(bool selectSex) {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  const QString text = edPrsPatronymic->text();
  if (text.trimmed().isEmpty()) {
    // A blank patronymic is stored as null, not as an empty string, and the sex box is left alone.
    hist->SetPatronymic(VarNull());
    return;
  }
  hist->SetPatronymic(text);
  edPrsPatronymic->setText(VarToStr(hist->Patronymic()));
  if (selectSex) cmbBxPrsSex->setCurrentIndex(cmbBxPrsSex->findText(hist->Sex()));
}

void TfrmPersEdt::SexExit() {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  // Without a selection the record keeps its sex.
  if (cmbBxPrsSex->currentIndex() >= 0 && cmbBxPrsSex->currentText() != hist->Sex())
    hist->SetSex(cmbBxPrsSex->currentText());
}

void TfrmPersEdt::DtBithExit() {
  // The checks run from empty to unreadable to out of range, and the person gets the date only
  // when all have passed, so a refused entry leaves the earlier date in place.
  InBox(mEdPrsDtBith, [this] {
    const QString text = MaskText(mEdPrsDtBith);
    // The first test catches the empty mask, whose dots keep it from being blank; the second
    // catches a box without a mask.
    if (text == cEmptyDate || text.trimmed().isEmpty())
      throw Exception(QStringLiteral("Не указано значение поля 'Дата рожд'."));
    const auto dt = StrToDate(text.trimmed());
    if (!dt || !dt->isValid()) throw EConvertError(NotDateMsg(text));
    const QDate work = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
    // The first of January 1801 itself passes, the day before is refused.
    if (*dt < QDate(1801, 1, 1))
      throw Exception(QStringLiteral("Значение поля 'Дата рожд' меньше минимально допустимой даты."));
    if (*dt > work) throw Exception(QStringLiteral("Значение поля 'Дата рожд' больше рабочей даты."));
    // Exactly 150 full years still pass, 151 do not. When no age can be computed, value_or(0) lets
    // the date through. With a work date in 2020, a birth in 1801 passes the lower limit above but
    // is refused here at over 200 years.
    if (FullYears(TBirthDate(*dt), work).value_or(0) > 150)
      throw Exception(QStringLiteral(
          "Ошибка в дате рождения\r(Возраст рассчитанный относительно рабочей даты > 150 лет.\r"
          "Если дата рождения правильна, то проверьте правильность установки рабочей даты)"));
    TPerson* prs = FDtMdPers->Person;
    prs->SetDtBirth(*dt);
    // For a new name record the update date follows the birth date; an existing one keeps its own.
    if (prs->Hist()->DataSetState() == dssInsert) prs->Hist()->SetDtUpdate(*dt);
  });
}

void TfrmPersEdt::SnilsExit() {
  InBox(mEdPrsSNILS, [this] {
    const QString text = MaskText(mEdPrsSNILS);
    // An empty number is allowed and stored as null; the pattern covers the masked box, the
    // trimmed test the unmasked one.
    if (text.trimmed().isEmpty() || text == cEmptySnils) {
      FDtMdPers->Person->SetSnils(VarNull());
      return;
    }
    QString msg;
    if (!SnilsCheck(text, msg)) throw Exception(msg);
    FDtMdPers->Person->SetSnils(text);
  });
}

// Needed because a shortcut such as F2 runs while the focus is still in a box, so its exit handler
// has not run. The sex must follow the patronymic, and the first error stops the rest: a bad date
// hides a bad SNILS until it is corrected.
void TfrmPersEdt::ApplyHeadFields() {
  SurnameExit();
  NameExit();
  ApplyPatronymic(false);
  SexExit();
  DtBithExit();
  SnilsExit();
}

// Returns true when the head is acceptable and copied to the query. Exceptions are shown here and
// turned into false, so callers need only stop.
bool TfrmPersEdt::CheckHead() {
  try {
    StoreVisibleAddrs();
    ApplyHeadFields();
    TDataSet* q = FDtMdPers->IBqryPersEdt;
    TPerson* prs = FDtMdPers->Person;
    const bool anonim = q->FieldByName(QStringLiteral("PRS_ANONIM"))->AsInteger() == 1;
    if (!prs->Hist()->CheckFields(anonim)) {
      // The name record has refused a field; the focus goes to the box to be filled.
      NameFaultBox(anonim)->setFocus();
      return false;
    }
    TField* dt = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
    // Written only when it differs, so that opening a page does not put an unchanged row into edit
    // mode.
    if (dt->IsNull() || dt->AsDate() != prs->DtBirth()) {
      DataSetEnsureEdit(q);
      dt->SetValue(prs->DtBirth());
    }
    TField* snils = q->FieldByName(QStringLiteral("PRS_SNILS"));
    // Null is compared separately, because null and an empty string both read as "": a null field
    // against an empty value would otherwise look equal.
    if (snils->IsNull() != VarIsNull(prs->Snils()) || snils->AsString() != VarToStr(prs->Snils())) {
      DataSetEnsureEdit(q);
      snils->SetValue(prs->Snils());
    }
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось проверить данные пациента"), e);
    return false;
  }
}

// The box of the field the name record refused, in the order of its check.
QWidget* TfrmPersEdt::NameFaultBox(bool anonim) const {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  if (hist->Surname().trimmed().isEmpty()) return dbEdEhPrsSurname;
  if (hist->Name().trimmed().isEmpty()) return edPrsName;
  // Both names are filled here, so the refusal concerns the surname of an anonymous patient or the
  // sex of any other.
  return anonim ? static_cast<QWidget*>(dbEdEhPrsSurname) : cmbBxPrsSex;
}

bool TfrmPersEdt::IsModified() const {
  TDtMdPers* dm = FDtMdPers;
  if (!dm) return false;
  // Looks at the patient's row and both addresses first, then at the updates pending in the seven
  // record queries. What is still being typed in a head box shows up only after its exit handler.
  if (dm->IsPrsModified() || dm->AddrReg->Modified || dm->AddrPlc->Modified) return true;
  for (TDataSet* q : std::initializer_list<TDataSet*>{dm->IBqryPersCrdEdt, dm->IBqryPersInsEdt, dm->IBqryPersScStEdt,
                                                      dm->IBqryPersPrvlgEdt, dm->IBqryPersUchEdt, dm->IBqryPersInvEdt,
                                                      dm->IBQryPersLPUEdt})
    if (q->UpdatesPending()) return true;
  return false;
}

// ---------------------------------------------------------------- actions

void TfrmPersEdt::UpdateActions() {
  if (!FDtMdPers) return;
  actApply->setEnabled(IsModified());
  // Printing needs a patient that is already stored.
  actPrint->setEnabled(FDtMdPers->IsPrsSaved());
  actGetAnonimNmb->setEnabled(dbChBxPrsAnonim->isChecked());
  // Follows the focus, which is why this method is also run by the timer.
  actLookup->setEnabled(LookupBox() != nullptr);
  actPersUch->setEnabled(gGlbVar && gGlbVar->UseUch);
}

void TfrmPersEdt::OkClick() {
  // Comes before IsModified, since it can itself write a changed birth date or SNILS into the
  // query. An unchanged record closes without saving; a failed check or save keeps the form open.
  if (!CheckHead()) return;
  if (IsModified() && !FDtMdPers->SavePrs()) return;
  SetModalResult(QDialog::Accepted);
}

void TfrmPersEdt::ApplyClick() {
  StoreVisibleAddrs();
  if (!CheckHead() || !FDtMdPers->SavePrs()) return;
  TPerson* prs = FDtMdPers->Person;
  PrsSaved();
  // After a successful save the person, the name record and both addresses are marked unchanged,
  // so that they no longer count as pending when UpdateActions runs below.
  prs->SetModified(false);
  prs->Hist()->SetModified(false);
  // The row now exists, so further changes are edits of it and not another insert.
  prs->SetDataSetState(dssEdit);
  lblPrsDtUpdate->setText(prs->Hist()->DtUpdate().toString(QStringLiteral("dd.MM.yyyy")));
  FDtMdPers->AddrReg->SetModified(false);
  FDtMdPers->AddrPlc->SetModified(false);
  UpdateActions();
}

// Runs after Apply and as the OnPrsSaved callback of the eight record frames. It changes only the
// mode, the status and the title, where a new patient's code now appears; the fields are not
// reloaded.
void TfrmPersEdt::PrsSaved() {
  FEdtMode = 1;
  SetStatus(QStringLiteral("Изменение"), Qt::darkGreen);
  setWindowTitle(QStringLiteral("Код: %1").arg(FDtMdPers->Person->Id()));
}

void TfrmPersEdt::CancelUpdates() {
  TDtMdPers* dm = FDtMdPers;
  if (!dm) return;
  // The patient's own query comes last, after the seven record queries.
  for (TDataSet* q : std::initializer_list<TDataSet*>{dm->IBQryPersLPUEdt, dm->IBqryPersInvEdt, dm->IBqryPersUchEdt,
                                                      dm->IBqryPersPrvlgEdt, dm->IBqryPersInsEdt, dm->IBqryPersCrdEdt,
                                                      dm->IBqryPersScStEdt, dm->IBqryPersEdt})
    CancelEditOrUpdates(q);
}

void TfrmPersEdt::CancelClick() {
  // Comes before done, so that the updates dropped here no longer raise its question about unsaved
  // changes.
  CancelUpdates();
  done(QDialog::Rejected);
}

void TfrmPersEdt::done(int result) {
  // Whatever closes the visible dialog through done is asked about changes not saved. A refusal
  // returns early and leaves it open with the timer still running.
  if (isVisible() && IsModified()) {
    if (!AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return;
    CancelUpdates();
    // The changes were dropped, so the caller must not see an accepted result, whatever was passed
    // in.
    result = QDialog::Rejected;
  }
  // Stops UpdateActions from touching the module after the form is closed; showEvent starts the
  // timer again.
  FIdle->stop();
  TFormBase::done(result);
}

void TfrmPersEdt::PrintClick() {
  TPerson* prs = FDtMdPers->Person;
  // The person is loaded as of the work date, or today's date without the global settings, before
  // printing. A failed load becomes an exception with the person's own error text.
  if (!prs->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate())) throw Exception(prs->LastError());
  FDtMdPers->PrintRgstrDocs();
}

QWidget* TfrmPersEdt::LookupBox() const {
  // Only the three boxes tested below have a lookup. UpdateActions and LookupClick both use this
  // answer, so the action is enabled exactly when the focus is in one of them.
  QWidget* f = focusWidget();
  if (f && (f == framePrsDoc->dbEdRccwCd || f == framePrsDoc->dbEdDcmPrsId || f == framePrsAdd->dbEdDsunCd)) return f;
  return nullptr;
}

void TfrmPersEdt::LookupClick() {
  QWidget* box = LookupBox();
  // Tested again because the frames call this method directly, past the enabled state of the
  // action.
  if (!box || !gDtMdLookup) return;
  TDataSet* q = FDtMdPers->IBqryPersEdt;
  // Filled by the lookup module together with the caption, then passed on to the list; a null
  // query opens nothing.
  Word keyIdx = 0;
  QString caption;
  if (box == framePrsDoc->dbEdRccwCd) {
    if (TIBQuery* l = gDtMdLookup->GetRccwLookupQry(keyIdx, caption))
      ShowLookupEhForField(q, QStringLiteral("RCCW_CD"), l, false, keyIdx, caption);
  } else if (box == framePrsDoc->dbEdDcmPrsId) {
    if (TIBQuery* l = gDtMdLookup->GetDcmPrsLookupQry(keyIdx, caption))
      ShowLookupEhForField(q, QStringLiteral("DCMPRS_ID"), l, false, keyIdx, caption);
  } else if (TIBQuery* l = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption)) {
    ShowLookupEhForField(q, QStringLiteral("DSUN_CD_PATAL_ANATOM"), l, false, keyIdx, caption);
    // The description beside the code has to be refreshed by hand after the choice.
    framePrsAdd->RefreshDgnsDescr();
  }
}

void TfrmPersEdt::AnonimNmbClick() {
  // Fills the box only. The name record receives the number in SurnameExit, on leaving the box or
  // in the next head check.
  if (gGlbVar) dbEdEhPrsSurname->setText(gGlbVar->GetNextAnonimNmb());
}

void TfrmPersEdt::HelpClick() {
  const TPage* page = PageOf(FCurPage);
  if (!page) ShowHelpTopic(HelpContext(), QString());
  else ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/") + QString::fromUtf8(page->Topic));
}

// On the shown page: its button takes the focus, or when it has it, the page's first control.
void TfrmPersEdt::CtrlTabClick() {
  if (FCurPage < 0) return;
  QPushButton* button = PageButton(FCurPage);
  // The first press goes from anywhere to the page's button, the next from there into the page, so
  // repeated presses alternate.
  if (focusWidget() != button) {
    button->setFocus();
    return;
  }
  QWidget* first = nullptr;
  switch (FCurPage) {
    case 10: first = framePrsInfo->rEdPrsInfo; break;
    case 1: first = framePrsDoc->dbEdRccwCd; break;
    case 2: first = frameAddrReg->chBxUseKladr; break;
    case 3: first = frameAddrPlc->chBxUseKladr; break;
    case 9: first = framePrsAdd->dbEdPhoneWork; break;
    // The history page names no first control, so the focus stays on its button.
    case 13: break;
    // The cast holds for pages 4 to 8, 11 and 12, whose frames derive from TframePrsRec. A page
    // with another kind of frame needs its own case.
    default: first = static_cast<TframePrsRec*>(PageFrame(FCurPage))->btnIns;
  }
  if (first) first->setFocus();
}

bool TfrmPersEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && FDtMdPers) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Losing the focus to another window or to a popup menu does not mean the field is finished.
    // Without this test a half-typed date would raise an error on switching programs, and an
    // error's own message box would set off the check again.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
      if (watched == dbEdEhPrsSurname) RunClick([this] { SurnameExit(); });
      else if (watched == edPrsName) RunClick([this] { NameExit(); });
      else if (watched == edPrsPatronymic) RunClick([this] { ApplyPatronymic(true); });
      else if (watched == mEdPrsDtBith) RunClick([this] { DtBithExit(); });
      else if (watched == mEdPrsSNILS) RunClick([this] { SnilsExit(); });
    }
  }
  // The event is passed on after the handler, not swallowed here.
  return TFormBase::eventFilter(watched, event);
}
