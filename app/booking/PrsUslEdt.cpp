/*
 * Edits one booking within a segment of a doctor's schedule: the patient, the services, the start,
 * the duration and the visit type. RegisterPrsUslEdt installs the callback that opens the dialog;
 * box and segment must be set before exec, because showEvent fills the controls from them. FPrsUsl
 * is the working object: ReadPrsFields and ReadUslFields copy the controls into it, and
 * actApplyExecute hands it to CheckAndSave. FLoading silences the handlers that test it while code
 * fills the controls, and FModified tells whether OK still has to save. Handlers that change the
 * booking end with ShowStatus and UpdateActions, directly or through ServicesChanged, so that the
 * status and the buttons follow its state.
 */
#include "PrsUslEdt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "CntrctEdt.h"
#include "ConvText.h"
#include "DMQry.h"
#include "PersVisEdt.h"
#include "UnMedPersSet.h"
#include "WinMsg.h"
#include "AppType.h"
#include "DMCntrct.h"
#include "DMLookup.h"
#include "LookupEh.h"
#include "RepPrmCheckLst.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PersEdt.h"
#include "FormBase.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "HelpViewer.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrsUslItmEdt.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeSegmH.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {
// Blank input, spaces included, becomes Null, which PersonComplete and the patient search treat as
// "not given". Other text is passed on as typed, without trimming.
QVariant prsUslEdtText(const QLineEdit* e) {
  return e->text().trimmed().isEmpty() ? VarNull() : QVariant(e->text());
}
}  // namespace

// Hands the booking code a function that edits a box and returns true when the dialog was
// accepted. The dialog lives for one call and is given no parent.
void RegisterPrsUslEdt() {
  SetPrsUslEditor([](TPrsUsl* box, TTimeSegm* segm) {
    TfrmPrsUslEdt dlg(nullptr);
    dlg.setWindowTitle(QStringLiteral("Сегмент расписания Т нач: %1 Т кон: %2")
                           .arg(segm->TmBeg().toString(QStringLiteral("HH:mm:ss")),
                                segm->TmEnd().toString(QStringLiteral("HH:mm:ss"))));
    // A segment without a track leaves the date and doctor labels empty; the dialog works without
    // them.
    if (TTimeTrack* t = segm->Track()) {
      dlg.lblDoctDt->setText(DateToStr(t->TmTrDt()));
      dlg.lblDoctDescr->setText(QStringLiteral("%1, %2").arg(t->DoctDescr(), segm->MdSpcDescr()));
    }
    dlg.SetPrsUsl(box);
    dlg.SetTimeSegm(segm);
    return dlg.exec() == QDialog::Accepted;
  });
}

TfrmPrsUslEdt::TfrmPrsUslEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrsUslEdt"));
  setModal(true);
  resize(760, 640);
  // Has no parent, so the destructor deletes it.
  FSrc = new TDataSource();
  // The slider step until a booking is loaded: the configured step if there is a positive one,
  // else 15. showEvent replaces it by the booking's duration.
  FStep = gGlbVar && gGlbVar->MmStep > 0 ? gGlbVar->MmStep : 15;
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblDoctDt = new QLabel(this);
  lblDoctDt->setObjectName(QStringLiteral("lblDoctDt"));
  lblDoctDescr = new QLabel(this);
  lblDoctDescr->setObjectName(QStringLiteral("lblDoctDescr"));
  head->addWidget(new QLabel(QStringLiteral("Дата:"), this));
  head->addWidget(lblDoctDt);
  head->addWidget(new QLabel(QStringLiteral("Врач:"), this));
  head->addWidget(lblDoctDescr, 1);
  lay->addLayout(head);

  auto* grPrs = new QGroupBox(QStringLiteral("Пациент"), this);
  auto* g = new QGridLayout(grPrs);
  const auto edit = [grPrs](const char* name) {
    auto* e = new QLineEdit(grPrs);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  edPrsSurname = edit("edPrsSurname");
  edPrsName = edit("edPrsName");
  edPrsPatronymic = edit("edPrsPatronymic");
  cmbBxPrsSex = new QComboBox(grPrs);
  cmbBxPrsSex->setObjectName(QStringLiteral("cmbBxPrsSex"));
  mEdPrsDtBith = edit("mEdPrsDtBith");
  // The underscore is the mask's blank character. An untouched field still yields its dots, so
  // emptiness cannot be tested on the text directly; ReadPrsFields strips the separators first.
  mEdPrsDtBith->setInputMask(QStringLiteral("99.99.9999;_"));
  btnPrsDtBithClear = new QPushButton(QStringLiteral("X"), grPrs);
  btnPrsDtBithClear->setObjectName(QStringLiteral("btnPrsDtBithClear"));
  btnPrsDtBithClear->setToolTip(QStringLiteral("Очистить поле"));
  edPrsPhoneHome = edit("edPrsPhoneHome");
  edPrsPhoneWork = edit("edPrsPhoneWork");
  edPrsCrdDescr = edit("edPrsCrdDescr");
  edPrsCrdDescr->setReadOnly(true);
  edPrsId = edit("edPrsId");
  edPrsId->setReadOnly(true);
  lstBxPrs = new QListWidget(grPrs);
  lstBxPrs->setObjectName(QStringLiteral("lstBxPrs"));
  btnPrsRegstr = new QPushButton(QStringLiteral("Регистрировать"), grPrs);
  btnPrsRegstr->setObjectName(QStringLiteral("btnPrsRegstr"));
  btnPrsSelect = new QPushButton(QStringLiteral("Выбрать"), grPrs);
  btnPrsSelect->setObjectName(QStringLiteral("btnPrsSelect"));
  btnPrsSelect->setToolTip(QStringLiteral("Выбрать пациента"));
  btnPrsUnSelect = new QPushButton(QStringLiteral("Отменить"), grPrs);
  btnPrsUnSelect->setObjectName(QStringLiteral("btnPrsUnSelect"));
  btnPrsUnSelect->setToolTip(QStringLiteral("Отменить выбор"));
  int r = 0;
  // The order of the pairs fixes the grid rows: surname is row 0 and the birth date row 4, where
  // the clear button is placed below. After nine lines r is 9, so the patient list spans seven
  // rows from row 1 and the buttons stand in row 8, beside "Код:". A line added here has to keep
  // these numbers in step.
  for (auto [label, w] : {std::pair{"Фамилия:", static_cast<QWidget*>(edPrsSurname)}, std::pair{"Имя:", static_cast<QWidget*>(edPrsName)},
                          std::pair{"Отчество:", static_cast<QWidget*>(edPrsPatronymic)}, std::pair{"Пол:", static_cast<QWidget*>(cmbBxPrsSex)},
                          std::pair{"Дата рождения:", static_cast<QWidget*>(mEdPrsDtBith)},
                          std::pair{"Тел. домашний:", static_cast<QWidget*>(edPrsPhoneHome)},
                          std::pair{"Тел. рабочий:", static_cast<QWidget*>(edPrsPhoneWork)},
                          std::pair{"Карточка:", static_cast<QWidget*>(edPrsCrdDescr)}, std::pair{"Код:", static_cast<QWidget*>(edPrsId)}}) {
    g->addWidget(new QLabel(QString::fromUtf8(label), grPrs), r, 0);
    g->addWidget(w, r, 1);
    ++r;
  }
  g->addWidget(btnPrsDtBithClear, 4, 2);
  g->addWidget(new QLabel(QStringLiteral("Список пациентов в базе данных:"), grPrs), 0, 3);
  g->addWidget(lstBxPrs, 1, 3, r - 2, 1);
  auto* prsBtns = new QHBoxLayout();
  for (QPushButton* b : {btnPrsRegstr, btnPrsSelect, btnPrsUnSelect}) {
    // Enter in a patient field must not press one of these buttons.
    b->setAutoDefault(false);
    prsBtns->addWidget(b);
  }
  g->addLayout(prsBtns, r - 1, 3);
  lay->addWidget(grPrs);

  auto* grUsl = new QGroupBox(QStringLiteral("Услуга"), this);
  auto* u = new QVBoxLayout(grUsl);
  auto* bar = new QToolBar(grUsl);
  const auto act = [this, bar](const char* caption, const char* name, const char* hint) {
    auto* a = bar->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    if (*hint) a->setToolTip(QString::fromUtf8(hint));
    return a;
  };
  actPrsUslItmIns = act("Добавить", "actPrsUslItmIns", "Добавить услугу");
  actPrsUslItmEdt = act("Изменить", "actPrsUslItmEdt", "Изменить услугу");
  actPrsUslItmDel = act("Удалить", "actPrsUslItmDel", "Удалить услугу");
  actPrsUslCr = act("Реализация", "actPrsUslCr", "");
  actCntrctIns = act("Создать договор", "actCntrctIns", "Создать договор по списку услуг");
  actGetUslLstFromCntrct = act("Заполнить по договору", "actGetUslLstFromCntrct", "Заполнить список услуг из состава договора");
  u->addWidget(bar);
  dbgEhPrsUslItm = new TDBGridEh(grUsl);
  dbgEhPrsUslItm->setObjectName(QStringLiteral("dbgEhPrsUslItm"));
  dbgEhPrsUslItm->SetReadOnly(true);
  dbgEhPrsUslItm->setSelectionBehavior(QAbstractItemView::SelectRows);
  u->addWidget(dbgEhPrsUslItm, 1);
  auto* tm = new QHBoxLayout();
  dtTmPckUslTmBeg = new QTimeEdit(grUsl);
  dtTmPckUslTmBeg->setObjectName(QStringLiteral("dtTmPckUslTmBeg"));
  dtTmPckUslTmBeg->setDisplayFormat(QStringLiteral("HH:mm"));
  auto* btnRefresh = new QPushButton(QStringLiteral("Обновить"), grUsl);
  btnRefresh->setToolTip(QStringLiteral("Обновить сетку времени"));
  btnRefresh->setAutoDefault(false);
  actRefresh = new QAction(QStringLiteral("Обновить"), this);
  edUslLong = new QLineEdit(grUsl);
  edUslLong->setObjectName(QStringLiteral("edUslLong"));
  tm->addWidget(new QLabel(QStringLiteral("Время начала:"), grUsl));
  tm->addWidget(dtTmPckUslTmBeg);
  tm->addWidget(btnRefresh);
  tm->addWidget(new QLabel(QStringLiteral("Длительность (мин):"), grUsl));
  tm->addWidget(edUslLong);
  tm->addStretch(1);
  u->addLayout(tm);
  TrackBar = new QSlider(Qt::Horizontal, grUsl);
  TrackBar->setObjectName(QStringLiteral("TrackBar"));
  TrackBar->setMinimumHeight(70);
  u->addWidget(TrackBar);
  // A child of the slider, laid over it, so it moves with the slider. A click on it passes the
  // focus on to the slider, which keeps the arrow keys working.
  TimeSegmH = new TTimeSegmH(TrackBar);
  TimeSegmH->setGeometry(12, 24, 600, 40);
  TimeSegmH->SetMMStep(FStep);
  TimeSegmH->OnClick = [this] { TrackBar->setFocus(); };
  lay->addWidget(grUsl, 1);

  auto* bottom = new QHBoxLayout();
  cmbBxVisTp = new QComboBox(this);
  cmbBxVisTp->setObjectName(QStringLiteral("cmbBxVisTp"));
  stTxtStatus = new QLabel(this);
  stTxtStatus->setObjectName(QStringLiteral("stTxtStatus"));
  stTxtStatus->setAutoFillBackground(true);
  chBxPrsUslVisExists = new QCheckBox(QStringLiteral("Явка пациента"), this);
  chBxPrsUslVisExists->setObjectName(QStringLiteral("chBxPrsUslVisExists"));
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setToolTip(QStringLiteral("Применить изменения"));
  btnApply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setShortcut(QKeySequence(Qt::Key_F2));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  bottom->addWidget(new QLabel(QStringLiteral("Вид посещения:"), this));
  bottom->addWidget(cmbBxVisTp);
  bottom->addWidget(new QLabel(QStringLiteral("Статус записи:"), this));
  bottom->addWidget(stTxtStatus, 1);
  bottom->addWidget(btnApply);
  bottom->addWidget(chBxPrsUslVisExists);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  bottom->addWidget(btnHelp);
  lay->addLayout(bottom);

  connect(btnPrsRegstr, &QPushButton::clicked, this, [this] { actPrsRegstrExecute(); });

  // Typing in a name breaks the tie to a register patient: the id is cleared, and SearchPrs then
  // writes Null as the patient id. The textEdited signal comes from the user's typing alone, so
  // setText calls in the code do not start a search.
  for (QLineEdit* e : {edPrsSurname, edPrsName, edPrsPatronymic}) {
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (FLoading) return;
      edPrsId->clear();
      SearchPrs();
    });
    // On leaving the field the first letter is raised, "иванов" becoming "Иванов", and the search
    // runs again with it. The blank test protects at(0) from an empty text. A locked field belongs
    // to a bound patient and is left alone.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (FLoading || e->isReadOnly()) return;
      const QString t = e->text();
      if (!t.trimmed().isEmpty() && !t.at(0).isUpper()) e->setText(t.at(0).toUpper() + t.mid(1));
      SearchPrs();
    });
  }
  connect(cmbBxPrsSex, &QComboBox::activated, this, [this] {
    if (FLoading) return;
    edPrsId->clear();
    SearchPrs();
  });
  // This signal also comes when the focus merely passes through the field. The read-only test
  // keeps the id of a bound patient, who would otherwise be unbound by tabbing through the form.
  connect(mEdPrsDtBith, &QLineEdit::editingFinished, this, [this] {
    if (FLoading) return;
    if (!mEdPrsDtBith->isReadOnly()) edPrsId->clear();
    SearchPrs();
  });
  connect(btnPrsDtBithClear, &QPushButton::clicked, this, [this] {
    mEdPrsDtBith->clear();
    SearchPrs();
  });
  for (QLineEdit* e : {edPrsPhoneHome, edPrsPhoneWork}) connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(chBxPrsUslVisExists, &QCheckBox::clicked, this, [this] { SetModified(); });
  connect(cmbBxVisTp, &QComboBox::activated, this, [this] {
    if (FPrsUsl) FPrsUsl->SetVisTpId(cmbBxVisTp->currentData().toInt());
    SetModified();
  });
  connect(lstBxPrs, &QListWidget::itemDoubleClicked, this, [this] { actPrsSelectExecute(); });
  connect(lstBxPrs, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  connect(btnPrsSelect, &QPushButton::clicked, this, [this] { actPrsSelectExecute(); });
  connect(btnPrsUnSelect, &QPushButton::clicked, this, [this] { actPrsUnSelectExecute(); });
  connect(actPrsUslItmIns, &QAction::triggered, this, [this] { actPrsUslItmInsExecute(); });
  connect(actPrsUslItmEdt, &QAction::triggered, this, [this] { actPrsUslItmEdtExecute(); });
  connect(dbgEhPrsUslItm, &QTableView::doubleClicked, this, [this] { actPrsUslItmEdtExecute(); });
  connect(actPrsUslItmDel, &QAction::triggered, this, [this] { actPrsUslItmDelExecute(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { actRefreshExecute(); });
  connect(actGetUslLstFromCntrct, &QAction::triggered, this, [this] { actGetUslLstFromCntrctExecute(); });
  connect(actCntrctIns, &QAction::triggered, this, [this] { actCntrctInsExecute(); });
  connect(actPrsUslCr, &QAction::triggered, this, [this] { actPrsUslCrExecute(); });
  actFieldClear = new QAction(QStringLiteral("Очистить"), this);
  actFieldClear->setObjectName(QStringLiteral("actFieldClear"));
  actFieldClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  addAction(actFieldClear);
  connect(actFieldClear, &QAction::triggered, this, [this] { actFieldClearExecute(); });
  connect(TrackBar, &QSlider::valueChanged, this, [this](int v) { TrackBarChange(v); });
  connect(dtTmPckUslTmBeg, &QTimeEdit::editingFinished, this, [this] { dtTmPckUslTmBegExit(); });
  // Unlike textEdited, timeChanged is also raised by setTime in the code. TrackBarChange and
  // showEvent set the time under FLoading so that this does not count as an edit.
  connect(dtTmPckUslTmBeg, &QTimeEdit::timeChanged, this, [this] {
    if (!FLoading) SetModified();
  });
  connect(edUslLong, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(edUslLong, &QLineEdit::editingFinished, this, [this] { edUslLongExit(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { actApplyExecute(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { actOkExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnHelp, &QPushButton::clicked, this, [] { AppHelpContext(510); });
}

// The data source is detached before it is deleted, as the data set belongs to the appointments
// module and lives on after the dialog.
TfrmPrsUslEdt::~TfrmPrsUslEdt() {
  FSrc->SetDataSet(nullptr);
  delete FSrc;
  delete FAppProcObj;
}

// Fills the whole form from the box and the segment; without either it stays empty. FLoading is on
// while the controls are set, since several setters raise signals whose handlers would write
// half-loaded values back into the box.
void TfrmPrsUslEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FPrsUsl || !FTimeSegm) return;
  FLoading = true;
  TDtMdAppointments* dm = FTimeSegm->DtMdAppointments();
  // Created at the first show and kept for the dialog's life; the destructor deletes it. Without
  // the appointments module it stays null and the patient search gives no list.
  if (!FAppProcObj && dm) FAppProcObj = new TAppProcObj(dm->DtMdObj());
  if (dm) {
    FSrc->SetDataSet(dm->clDSPrsUslItm);
    dbgEhPrsUslItm->BindColumns(FSrc, {{QStringLiteral("USL_CD_JOIN"), QStringLiteral("Код услуги")},
                                       {QStringLiteral("USL_NAME_JOIN"), QStringLiteral("Наименование")},
                                       {QStringLiteral("C_SOURCE_PAY_DESCR"), QStringLiteral("Источник оплаты")},
                                       {QStringLiteral("MM_CNT"), QStringLiteral("Длит (мин)")},
                                       {QStringLiteral("VISUSL_ID"), QStringLiteral("Реализация")}});
    // A realised service shows a tick.
    SetGridImageColumn(dbgEhPrsUslItm, QStringLiteral("VISUSL_ID"), [](const QVariant& v) {
      return VarIsClear(v) ? QStringLiteral("SPACE") : QStringLiteral("SELECT");
    });
  }
  cmbBxVisTp->clear();
  // The item data 1 and 2 are the visit type ids stored in the booking; the order of the items
  // carries no meaning.
  cmbBxVisTp->addItem(QStringLiteral("Первичное"), 1);
  cmbBxVisTp->addItem(QStringLiteral("Повторное"), 2);
  cmbBxPrsSex->clear();
  cmbBxPrsSex->addItems({QStringLiteral("М"), QStringLiteral("Ж")});
  const auto text = [](const QVariant& v) { return VarIsClear(v) ? QString() : v.toString(); };
  TPrsUsl* b = FPrsUsl;
  edPrsSurname->setText(text(b->Surname()));
  edPrsName->setText(text(b->Name()));
  edPrsPatronymic->setText(text(b->Patronymic()));
  edPrsPhoneHome->setText(text(b->PhoneHome()));
  edPrsPhoneWork->setText(text(b->PhoneWork()));
  cmbBxPrsSex->setCurrentIndex(cmbBxPrsSex->findText(text(b->Sex())));
  mEdPrsDtBith->setText(VarIsClear(b->DtBirth()) ? QString() : b->DtBirth().toDate().toString(QStringLiteral("dd.MM.yyyy")));
  if (!VarIsClear(b->PrsId())) {
    edPrsId->setText(QString::number(b->PrsId().toInt()));
    QString crd;
    if (FAppProcObj) FAppProcObj->GetPrsCrdDescr(b->PrsId().toInt(), crd);
    edPrsCrdDescr->setText(crd);
  } else {
    edPrsId->clear();
    edPrsCrdDescr->clear();
  }
  // A visit type that is not in the box falls to the first entry, so ReadUslFields normally finds
  // a choice.
  const int vis = cmbBxVisTp->findData(b->VisTpId());
  cmbBxVisTp->setCurrentIndex(vis >= 0 ? vis : 0);
  dtTmPckUslTmBeg->setTime(b->UslTmBeg());
  edUslLong->setText(QString::number(b->MMCnt()));
  // The slider moves in steps of the booking's own length, so neighbouring positions do not
  // overlap. A booking without a length uses the configured step, or 15.
  FStep = b->MMCnt() > 0 ? b->MMCnt() : (gGlbVar && gGlbVar->MmStep > 0 ? gGlbVar->MmStep : 15);
  // The start and the length before any edit. CheckAndSave receives them with the new values, and
  // actApplyExecute moves them forward after each successful save.
  FTmBegAtOpen = b->UslTmBeg();
  FMMCntAtOpen = b->MMCnt();
  // Leaves 12 pixels on either side of the slider: a width of 700 gives 676. The width is taken
  // here because the layout is not yet done in the constructor; 50 is the least width used.
  TimeSegmH->setGeometry(12, 24, std::max(50, TrackBar->width() - 24), 40);
  TimeSegmH->SetPrsUslId(b->PrsUslId() == -1 ? VarNull() : QVariant(b->PrsUslId()));
  TimeSegmH->SetTmBeg(FTimeSegm->TmBeg());
  TimeSegmH->SetTmEnd(FTimeSegm->TmEnd());
  TimeSegmH->SetSelMMCnt(b->MMCnt());
  TimeSegmH->SetMMStep(FStep);
  TimeSegmH->SetTimeSegm(FTimeSegm);
  // The slider counts minutes from the start of the segment, so a segment of three hours has the
  // range 0 to 180. A reversed segment gives an empty range and not a negative one.
  TrackBar->setRange(0, std::max(0, FTimeSegm->MMEnd() - FTimeSegm->MMBeg()));
  TrackBar->setSingleStep(std::max(1, b->MMCnt()));
  TrackBar->setPageStep(std::max(1, b->MMCnt()));
  {
    // The signal is blocked and TrackBarChange called by hand below: setValue raises nothing when
    // the value stays the same, for example 0 for a new booking, and the picker and the time strip
    // would then not be set.
    const QSignalBlocker block(TrackBar);
    TrackBar->setValue(b->PrsUslId() == -1 ? 0 : b->MMBeg() - FTimeSegm->MMBeg());
  }
  TrackBarChange(TrackBar->value());
  LockPrsFields(!VarIsClear(b->PrsId()));
  chBxPrsUslVisExists->setChecked(b->VisExists());
  // Must be off before SearchPrs, which does nothing while loading. SearchPrs marks the booking as
  // modified, so FModified gets its real value after it, at the end.
  FLoading = false;
  SearchPrs();
  ShowStatus();
  edUslLongExit();
  // A booking shown elsewhere than it is stored (moved by a paste or an
  // unfinished drag) waits for its save.
  FModified = !b->IsAsStored();
  // Last, because the buttons depend on FModified as just set as well as on the patient and the
  // services.
  UpdateActions();
}

// Locks the personal fields while a register patient is bound, so that the booking cannot show a
// name that differs from the register. The line edits become read-only, which still allows copying
// and which the editing handlers test; a combo box has no such mode and is disabled. The
// background is set by hand to show the lock.
void TfrmPrsUslEdt::LockPrsFields(bool lock) {
  for (QLineEdit* e : {edPrsSurname, edPrsName, edPrsPatronymic, mEdPrsDtBith, edPrsPhoneHome, edPrsPhoneWork})
    e->setReadOnly(lock);
  cmbBxPrsSex->setEnabled(!lock);
  const QColor back = lock ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
  for (QWidget* w : {static_cast<QWidget*>(edPrsSurname), static_cast<QWidget*>(edPrsName),
                     static_cast<QWidget*>(edPrsPatronymic), static_cast<QWidget*>(mEdPrsDtBith),
                     static_cast<QWidget*>(edPrsPhoneHome), static_cast<QWidget*>(edPrsPhoneWork),
                     static_cast<QWidget*>(cmbBxPrsSex)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
  }
}

// Copies the patient controls into the box, blank ones as Null. ConvDate may throw on an
// incomplete date, so callers catch it; the names and the sex are then already written, while the
// id, the visit mark and the phones keep their old values.
void TfrmPrsUslEdt::ReadPrsFields() {
  if (!FPrsUsl) return;
  FPrsUsl->SetPrsSurname(prsUslEdtText(edPrsSurname));
  FPrsUsl->SetPrsName(prsUslEdtText(edPrsName));
  FPrsUsl->SetPrsPatronymic(prsUslEdtText(edPrsPatronymic));
  FPrsUsl->SetPrsSex(cmbBxPrsSex->currentIndex() < 0 ? VarNull() : QVariant(cmbBxPrsSex->currentText()));
  // Removes the mask's own characters to see whether anything was typed: "01.02.1980" leaves
  // "01021980", an empty mask leaves nothing and gives Null.
  QString digits = mEdPrsDtBith->text();
  digits.remove(QLatin1Char('.')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
  FPrsUsl->SetPrsDtBirth(digits.isEmpty() ? VarNull() : QVariant(ConvDate(mEdPrsDtBith->text())));
  FPrsUsl->SetPrsId(edPrsId->text().trimmed().isEmpty() ? VarNull() : QVariant(edPrsId->text().toInt()));
  FPrsUsl->SetVisExists(chBxPrsUslVisExists->isChecked());
  FPrsUsl->SetPhoneHome(prsUslEdtText(edPrsPhoneHome));
  FPrsUsl->SetPhoneWork(prsUslEdtText(edPrsPhoneWork));
}

// Writes the typed data into the box and lists the register patients that match it. The old list
// is cleared before the search, so a failed search leaves no entries that belong to earlier input.
// A date that cannot be read is reported and ends the search before the list is touched.
void TfrmPrsUslEdt::SearchPrs() {
  if (!FPrsUsl || FLoading) return;
  try {
    ReadPrsFields();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return;
  }
  SetModified();
  lstBxPrs->clear();
  if (!FAppProcObj) return;
  TStringList lst(true);
  if (!FAppProcObj->FindPrsLst(false, FPrsUsl->Surname(), FPrsUsl->Name(), FPrsUsl->Patronymic(), FPrsUsl->Sex(),
                               FPrsUsl->DtBirth(), false, lst))
    return;
  for (int i = 0; i < lst.Count(); ++i) {
    auto* item = new QListWidgetItem(lst.Strings(i), lstBxPrs);
    // The patient's code is copied into the item, because the list holding the TCdVar objects ends
    // with this method.
    item->setData(Qt::UserRole, static_cast<TCdVar*>(lst.Objects(i))->Value);
  }
  UpdateActions();
}

// Binds the highlighted patient. With a patient already bound nothing happens: the choice has to
// be cancelled first, which also unlocks the fields.
void TfrmPrsUslEdt::actPrsSelectExecute() {
  QListWidgetItem* item = lstBxPrs->currentItem();
  if (!item || !FPrsUsl || !VarIsClear(FPrsUsl->PrsId()) || !FTimeSegm) return;
  BindPrs(item->data(Qt::UserRole).toInt());
}

// Opens the patient card, either for the bound patient or as a new one prefilled from the form.
// The booking must be stored and have no unsaved changes, the same condition under which
// UpdateActions enables the button. If the editor leaves a different, positive id, that patient is
// bound to the booking, which then waits for its own save.
void TfrmPrsUslEdt::actPrsRegstrExecute() {
  if (!FPrsUsl || !FTimeSegm || FPrsUsl->PrsUslId() == -1 || FModified) return;
  TDtMdObj* obj = FTimeSegm->DtMdAppointments()->DtMdObj();
  // -1 stands for "no register patient" throughout this method and selects the insert branch.
  const int prsIdBefore = VarIsClear(FPrsUsl->PrsId()) ? -1 : FPrsUsl->PrsId().toInt();
  TDtMdPers pers(nullptr, obj);
  pers.Person->SetId(prsIdBefore);
  TIBQuery* q = pers.OpenPrsEdt(prsIdBefore);
  if (!q) return;
  try {
    // A new card starts from what was typed for the booking. Names that are blank, a missing sex
    // and an invalid date go in as Null, and a field that the query lacks is skipped.
    if (prsIdBefore == -1) {
      q->Insert();
      pers.Person->SetDataSetState(dssInsert);
      auto textOrNull = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? VarNull() : QVariant(e->text()); };
      const QDate birth = QDate::fromString(mEdPrsDtBith->text(), QStringLiteral("dd.MM.yyyy"));
      for (const auto& [field, value] : std::initializer_list<std::pair<const char*, QVariant>>{
               {"PRS_SURNAME", textOrNull(edPrsSurname)},
               {"PRS_NAME", textOrNull(edPrsName)},
               {"PRS_PATRONYMIC", textOrNull(edPrsPatronymic)},
               {"PRS_SEX", cmbBxPrsSex->currentIndex() < 0 ? VarNull() : QVariant(cmbBxPrsSex->currentText())},
               {"PRS_DT_BITH", birth.isValid() ? QVariant(birth) : VarNull()}})
        if (TField* f = q->FindField(QLatin1String(field))) f->SetValue(value);
      if (birth.isValid()) pers.Person->SetDtBirth(birth);
      // The card's head shows the name record.
      TPrsHist* hist = pers.Person->Hist();
      hist->SetSurname(edPrsSurname->text().trimmed());
      hist->SetName(edPrsName->text().trimmed());
      hist->SetPatronymic(textOrNull(edPrsPatronymic));
      if (cmbBxPrsSex->currentIndex() >= 0) hist->SetSex(cmbBxPrsSex->currentText());
    }
    std::unique_ptr<TfrmPersEdt> form(TFormBase::CreateObj<TfrmPersEdt>(this, obj));
    form->setWindowTitle(QStringLiteral("Код: %1").arg(prsIdBefore));
    form->SetEdtMode(prsIdBefore == -1 ? 0 : 4);
    form->SetDtMdPers(&pers);
    const bool ok = form->exec() == QDialog::Accepted;
    form.reset();
    const int prsIdAfter = pers.Person->Id();
    // An unchanged id means an existing card was edited, and there is nothing new to bind. For a
    // new patient the id was -1 before and is positive once saved.
    if (ok && prsIdAfter != prsIdBefore && prsIdAfter > 0) {
      // The patient the editor saved is bound by its id: a search by the
      // names could pick another patient of the same names first.
      SearchPrs();
      // Highlights the patient for the user; the binding below goes by the id and works even if
      // the search did not list it.
      for (int i = 0; i < lstBxPrs->count(); ++i)
        if (lstBxPrs->item(i)->data(Qt::UserRole).toInt() == prsIdAfter) lstBxPrs->setCurrentRow(i);
      BindPrs(prsIdAfter);
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Placed after the try block, so the query is closed after success, cancel and a reported error
  // alike.
  q->Close();
  UpdateActions();
}

// Loads a patient from the register into the form and the box, then locks the fields. The controls
// are filled first and ReadPrsFields carries them over, so the box gets exactly what the user
// sees. A code that is not found leaves everything as it was.
void TfrmPrsUslEdt::BindPrs(int prsCd) {
  TDtMdObj* obj = FTimeSegm->DtMdAppointments()->DtMdObj();
  try {
    TIBSQL* q = obj->RunShared(
        QStringLiteral("SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                       "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_PHONE_HOME, Prs.PRS_PHONE_WORK FROM PERSON Prs "
                       "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = "
                       "Prs.PRS_CD) WHERE (Prs.PRS_CD = :PRS_CD)"),
        {{QStringLiteral("PRS_CD"), prsCd}}, false);
    // No patient row: the shared query is closed before leaving, as it is on the normal path.
    if (q->Eof()) {
      q->Close();
      return;
    }
    FLoading = true;
    // The fields are read by position, so the numbers 0 to 6 must follow the order of the columns
    // in the SELECT above.
    edPrsSurname->setText(q->Fields(0).AsString());
    edPrsName->setText(q->Fields(1).AsString());
    edPrsPatronymic->setText(q->Fields(2).AsString());
    cmbBxPrsSex->setCurrentIndex(q->Fields(3).AsString() == QStringLiteral("М") ? 0 : 1);
    const QVariant dt = q->Fields(4).AsVariant();
    mEdPrsDtBith->setText(VarIsClear(dt) ? QString() : dt.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    edPrsPhoneHome->setText(q->Fields(5).AsString());
    edPrsPhoneWork->setText(q->Fields(6).AsString());
    q->Close();
    edPrsId->setText(QString::number(prsCd));
    QString crd;
    FAppProcObj->GetPrsCrdDescr(prsCd, crd);
    edPrsCrdDescr->setText(crd);
    FLoading = false;
    ReadPrsFields();
    TimeSegmH->SetPrsUslId(FPrsUsl->PrsUslId() == -1 ? VarNull() : QVariant(FPrsUsl->PrsUslId()));
    LockPrsFields(true);
    // The lowest bit of the state goes with a bound patient: set here, cleared in
    // actPrsUnSelectExecute. A state of 4 becomes 5 and later 4 again; the other bits are kept.
    FPrsUsl->SetState(FPrsUsl->State() | 1);
    SetModified();
    ShowStatus();
  } catch (const std::exception& e) {
    // Without this reset an error halfway would leave the flag on, and searches and time changes
    // would be ignored from then on.
    FLoading = false;
    AppHandleException(this, e);
  }
  UpdateActions();
}

// Unbinds the patient but keeps the names, the date and the phones as ordinary editable text.
// Clearing the id field makes ReadPrsFields store Null as the id.
void TfrmPrsUslEdt::actPrsUnSelectExecute() {
  edPrsId->setFocus();
  edPrsId->clear();
  edPrsCrdDescr->clear();
  try {
    ReadPrsFields();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Checks the box and not the control: if ReadPrsFields failed before it reached the id, the
  // patient is still bound and the fields stay locked.
  if (FPrsUsl && VarIsClear(FPrsUsl->PrsId())) {
    LockPrsFields(false);
    FPrsUsl->SetState(FPrsUsl->State() & ~1);
  }
  SetModified();
  ShowStatus();
  UpdateActions();
}

// Turns a slider position into a start time for the picker and the strip. The position is rounded
// down to the step and kept low enough for the booking to fit: with step 15, length 30 and a
// segment of 180 minutes, position 50 gives 45, and 170 gives 165 and then 150. The box itself
// gets the start later, in ReadUslFields.
void TfrmPrsUslEdt::TrackBarChange(int position) {
  if (!FPrsUsl || !FTimeSegm) return;
  int pos = FStep > 0 ? position / FStep * FStep : position;
  // A booking longer than the segment has no room to move; the inner max then yields 0.
  pos = std::min(pos, std::max(0, TrackBar->maximum() - FPrsUsl->MMCnt()));
  pos = std::max(pos, 0);
  // The old value is restored and not simply set to false, since showEvent calls this method while
  // it is still loading and must stay in that state.
  const bool loading = FLoading;
  FLoading = true;
  dtTmPckUslTmBeg->setTime(MinutesToTime(FTimeSegm->MMBeg() + pos));
  FLoading = loading;
  TimeSegmH->SetSelMMOffset(pos);
  if (!FLoading) SetModified();
}

// Takes a typed start into the box and moves the slider to it. The booking must end within the
// segment: with an end at minute 720 and a length of 30, a start at 705 gives 735 and is refused.
// The box then keeps its former start and the focus returns to the picker.
void TfrmPrsUslEdt::dtTmPckUslTmBegExit() {
  if (!FPrsUsl || !FTimeSegm || FLoading) return;
  const int mm = TimeToMinutes(dtTmPckUslTmBeg->time());
  if (FTimeSegm->MMEnd() < mm + FPrsUsl->MMCnt()) {
    ShowInfoMsg(QStringLiteral("Запись выходит за пределы диапазона приема!"));
    dtTmPckUslTmBeg->setFocus();
    return;
  }
  FPrsUsl->SetUslTmBeg(MinutesToTime(mm));
  const int pos = std::min(mm - FTimeSegm->MMBeg(), std::max(0, TrackBar->maximum() - FPrsUsl->MMCnt()));
  {
    // If the slider raised its signal, TrackBarChange would round the typed start to the step: an
    // offset of 10 with step 15 would fall back to 0.
    const QSignalBlocker block(TrackBar);
    TrackBar->setValue(pos);
  }
  TimeSegmH->SetSelMMOffset(pos);
  SetModified();
}

// Takes the duration into the box, the strip and the slider steps. Without services, or with a
// blank or "0", it becomes 5 minutes. Text that is not a whole number and negative values are
// reported, and the box keeps its previous duration.
void TfrmPrsUslEdt::edUslLongExit() {
  if (!FPrsUsl) return;
  const QString t = edUslLong->text().trimmed();
  int mm = 5;
  if (FPrsUsl->Items().empty() || t.isEmpty() || t == QStringLiteral("0")) {
    edUslLong->setText(QStringLiteral("5"));
  } else {
    bool ok = false;
    mm = t.toInt(&ok);
    if (!ok) {
      ShowErrorMsg(NotIntMsg(t));
      return;
    }
    if (mm < 1) {
      ShowErrorMsg(QStringLiteral("Длительность услуги должна быть положительным числом!"));
      return;
    }
  }
  FPrsUsl->SetMMCnt(mm);
  TimeSegmH->SetSelMMCnt(mm);
  FStep = mm > 0 ? mm : (gGlbVar && gGlbVar->MmStep > 0 ? gGlbVar->MmStep : 15);
  TrackBar->setSingleStep(FStep);
  TrackBar->setPageStep(FStep);
}

// Called after a change in the list of services. The duration is recomputed as GetItemsMMCnt gives
// it, which replaces a length typed by hand, and edUslLongExit passes it on; once the last service
// is gone this ends at 5 minutes.
void TfrmPrsUslEdt::ServicesChanged() {
  edUslLong->setText(QString::number(FPrsUsl->GetItemsMMCnt()));
  edUslLongExit();
  ShowStatus();
  SetModified();
  UpdateActions();
}

// Adds one or more services. The item created here is a template: the dialog sets its payment
// source and duration, and each service chosen in UslLst becomes an item of its own with those
// shared values. Nothing is added on Cancel, and the template is freed on leaving.
void TfrmPrsUslEdt::actPrsUslItmInsExecute() {
  if (!FPrsUsl || !FTimeSegm) return;
  TDtMdAppointments* dm = FTimeSegm->DtMdAppointments();
  auto item = std::make_unique<TPrsUslItm>(dm->DtMdObj());
  item->SetDtMdAppointments(dm);
  // With the setting on, the insurance of a bound patient is looked up once, as valid on the
  // working date. Once FPrsInsId is filled the lookup is skipped and that value is offered again.
  if (gPrivVar && gPrivVar->IsTimeSheetPrsInsDMSExists && VarIsClear(FPrsInsId) && !VarIsClear(FPrsUsl->PrsId()) &&
      FAppProcObj && gGlbVar)
    FAppProcObj->GetPrsInsId(FPrsUsl->PrsId().toInt(), qint16(gGlbVar->TppCdDms), FPrsInsId, gPrivVar->DtWork);
  item->SetPrsInsId(FPrsInsId);
  item->SetCntrctAnnxId(FCntrctAnnxId);
  TfrmPrsUslItmEdt dlg(this);
  dlg.SetMode(3);
  dlg.SetPrsUsl(FPrsUsl);
  dlg.SetPrsUslItm(item.get());
  if (dlg.exec() != QDialog::Accepted) return;
  // Remembered for the next added service, so its dialog starts with the same payment source.
  FPrsInsId = item->PrsInsId();
  FCntrctAnnxId = item->CntrctAnnxId();
  for (int i = 0; i < dlg.UslLst.Count(); ++i) {
    const auto* u = static_cast<TUsl*>(dlg.UslLst.Objects(i));
    auto* it = new TPrsUslItm(dm->DtMdObj());
    it->SetUslId(u->Id());
    it->SetUslCdJoin(u->CdJoin());
    it->SetUslNameJoin(u->NameJoin());
    it->SetCntrctAnnxId(item->CntrctAnnxId());
    it->SetPrsInsId(item->PrsInsId());
    it->SetVisUslId(item->VisUslId());
    it->SetMMCnt(item->MMCnt());
    // What AddItem returns is used from here on, not the pointer passed in; a null result adds no
    // row to the table.
    if (TPrsUslItm* added = FPrsUsl->AddItem(it)) added->AppendToTable();
  }
  ServicesChanged();
}

// Replaces the service of the current grid row. The row and the item in memory are linked by the
// service code, so the code is read before the dialog changes it. One service is enough here, and
// the first of the list is taken.
void TfrmPrsUslEdt::actPrsUslItmEdtExecute() {
  if (!FPrsUsl || !FTimeSegm) return;
  TClientDataSet* c = FTimeSegm->DtMdAppointments()->clDSPrsUslItm;
  if (!c->Active() || c->IsEmpty()) return;
  const QString cd = Txt(c, "USL_CD_JOIN");
  TPrsUslItm* item = nullptr;
  for (TPrsUslItm* i : FPrsUsl->Items())
    if (i->UslCdJoin() == cd) item = i;
  if (!item) return;
  TfrmPrsUslItmEdt dlg(this);
  dlg.SetMode(2);
  dlg.SetPrsUsl(FPrsUsl);
  dlg.SetPrsUslItm(item);
  if (dlg.exec() != QDialog::Accepted || dlg.UslLst.Count() == 0) return;
  const auto* u = static_cast<TUsl*>(dlg.UslLst.Objects(0));
  item->SetUslId(u->Id());
  item->SetUslCdJoin(u->CdJoin());
  item->SetUslNameJoin(u->NameJoin());
  // The row in the table still carries the old code, so it is found by cd and not by the item's
  // new code.
  item->UpdateInTable(cd);
  ServicesChanged();
}

// Removes the service both from the box and from the table behind the grid; they are separate
// copies and have to stay in step. The user confirms first.
void TfrmPrsUslEdt::actPrsUslItmDelExecute() {
  if (!FPrsUsl || !FTimeSegm) return;
  TClientDataSet* c = FTimeSegm->DtMdAppointments()->clDSPrsUslItm;
  if (!c->Active() || c->IsEmpty()) return;
  const QString cd = Txt(c, "USL_CD_JOIN");
  if (!AskOkCancel(QStringLiteral("Удалить запись с кодом: %1?").arg(cd))) return;
  auto& items = FPrsUsl->Items();
  for (auto it = items.begin(); it != items.end(); ++it)
    if ((*it)->UslCdJoin() == cd) {
      // The list holds raw pointers, so the object is deleted before its entry is erased. The
      // break is essential, as erase makes the iterator invalid.
      delete *it;
      items.erase(it);
      break;
    }
  try {
    // Deletes the current record, which is the one the code was read from above.
    c->Delete();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  ServicesChanged();
}

// Reads the booking anew and after that its services, then repaints the time strip from the
// refreshed data.
void TfrmPrsUslEdt::actRefreshExecute() {
  if (!FPrsUsl || !FTimeSegm) return;
  FTimeSegm->RefreshPrsUsl(FPrsUsl->PrsUslId());
  FPrsUsl->LoadItems();
  TimeSegmH->update();
}

// Copies the service part of the form into the box before a save. The first missing or unreadable
// value is reported and gives false; values set before it stay in the box, and nothing is saved,
// because the caller checks the result.
bool TfrmPrsUslEdt::ReadUslFields() {
  try {
    if (FPrsUsl->Items().empty()) throw Exception(QStringLiteral("Не выбрана услуга"));
    FPrsUsl->SetUslTmBeg(dtTmPckUslTmBeg->time());
    FPrsUsl->SetMMCnt(ConvInt(edUslLong->text().trimmed()));
    FPrsUsl->SetPhoneHome(prsUslEdtText(edPrsPhoneHome));
    FPrsUsl->SetPhoneWork(prsUslEdtText(edPrsPhoneWork));
    if (cmbBxVisTp->currentIndex() < 0) throw Exception(QStringLiteral("Не выбран вид посещения"));
    FPrsUsl->SetVisTpId(cmbBxVisTp->currentData().toInt());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Saves the booking and returns whether that worked. The patient part is read first and the
// service part second; if either fails, CheckAndSave is not reached. CheckAndSave reports through
// ok, and anything but success leaves the booking marked as modified.
bool TfrmPrsUslEdt::actApplyExecute() {
  if (!FPrsUsl) return false;
  try {
    ReadPrsFields();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  bool ok = false;
  if (ReadUslFields()) FPrsUsl->CheckAndSave(gPrivVar ? gPrivVar->LPUId : -1, FMMCntAtOpen, ok, FTmBegAtOpen);
  FModified = !ok;
  // After a save the stored start and length become the new reference, so a second Apply in the
  // same session is not given values that are out of date.
  if (ok) {
    FTmBegAtOpen = FPrsUsl->UslTmBeg();
    FMMCntAtOpen = FPrsUsl->MMCnt();
  }
  ShowStatus();
  TimeSegmH->update();
  UpdateActions();
  return ok;
}

// Closes the dialog with success, saving first if there are changes. A failed save keeps it open
// so the input can be corrected. PersonComplete also tests the box for null, so it has to stand
// first in the condition.
void TfrmPrsUslEdt::actOkExecute() {
  if (!PersonComplete() || FPrsUsl->Items().empty()) return;
  if (FModified && !actApplyExecute()) return;
  accept();
}

// Esc and closing the window come through here as well as the Cancel button, so what happens here
// applies to each of these ways out.
void TfrmPrsUslEdt::reject() {
  // Cancel also drops the booking kept by "Копировать".
  if (FTimeSegm)
    if (TTmSheet* sheet = FTimeSegm->Sheet()) sheet->SetClipboardBox(nullptr);
  QDialog::reject();
}

// The colours and the text come from CalcState of the box. The background shows because the
// constructor turned on autoFillBackground for the label.
void TfrmPrsUslEdt::ShowStatus() {
  if (!FPrsUsl) return;
  QColor font, back;
  QString text;
  FPrsUsl->CalcState(font, back, text);
  stTxtStatus->setText(text);
  QPalette p = stTxtStatus->palette();
  p.setColor(QPalette::WindowText, font);
  p.setColor(QPalette::Window, back);
  stTxtStatus->setPalette(p);
}

// The surname, name, sex and birth date are required; patronymic and phones are not. It looks at
// the box and not at the controls, so ReadPrsFields must have run before the answer is up to date.
bool TfrmPrsUslEdt::PersonComplete() const {
  return FPrsUsl && !VarIsClear(FPrsUsl->Surname()) && !VarIsClear(FPrsUsl->Name()) && !VarIsClear(FPrsUsl->Sex()) &&
         !VarIsClear(FPrsUsl->DtBirth());
}

// Derives what is enabled from the box, FModified and the patient list. It has to be called after
// a change to any of these, as nothing recalculates it by itself. Several Execute methods test the
// same conditions again, so a change of a rule here usually belongs there too.
void TfrmPrsUslEdt::UpdateActions() {
  if (!FPrsUsl) return;
  const bool services = !FPrsUsl->Items().empty();
  btnApply->setEnabled(FModified && PersonComplete() && services);
  btnOk->setEnabled(PersonComplete() && services);
  btnPrsSelect->setEnabled(lstBxPrs->count() > 0 && lstBxPrs->currentRow() >= 0 && VarIsClear(FPrsUsl->PrsId()));
  actPrsUslItmEdt->setEnabled(services);
  // Contracts need a register patient as their customer.
  const bool reg = !VarIsClear(FPrsUsl->PrsId());
  actCntrctIns->setEnabled(services && reg);
  actGetUslLstFromCntrct->setEnabled(!services && reg);
  // A visit refers to the stored booking by its id, so the booking must have an id and no unsaved
  // changes.
  actPrsUslCr->setEnabled(FPrsUsl->PrsUslId() != -1 && reg && services && !FModified);
  actPrsUslItmDel->setEnabled(services);
  btnPrsDtBithClear->setEnabled(VarIsClear(FPrsUsl->PrsId()));
  btnPrsRegstr->setEnabled(FPrsUsl->PrsUslId() != -1 && !FModified);
}

// Fills an empty list of services from a contract annex of the patient. The user picks the annex,
// then ticks the services to take. Leaving either dialog without a choice changes nothing.
void TfrmPrsUslEdt::actGetUslLstFromCntrctExecute() {
  if (!FPrsUsl || !FTimeSegm || !FPrsUsl->Items().empty() || VarIsClear(FPrsUsl->PrsId())) return;
  TDtMdAppointments* dm = FTimeSegm->DtMdAppointments();
  try {
    Word keyIdx = 0;
    TIBQuery* l = gDtMdLookup->GetCntrctAnnxLookupQry(gPrivVar ? gPrivVar->LPUId : -1, false, QDate(), QDate(), true, 3,
                                                      FPrsUsl->PrsId(), false, 0, keyIdx);
    if (!l) return;
    QVariant annx = VarNull();
    if (!ShowLookupEh(l, annx, QStringLiteral("Приложение к договору для пациента: %1").arg(FPrsUsl->PrsId().toInt()),
                      false, keyIdx) ||
        VarIsClear(annx))
      return;
    TStringList usl(true);
    if (!dm->FillCntrctAnnxUslList(annx.toInt(), usl)) return;
    TStringList items(true);
    for (int i = 0; i < usl.Count(); ++i) {
      const auto* u = static_cast<TUsl*>(usl.Objects(i));
      // The check list works with captions and ids, so the services are wrapped here; the full
      // TUsl objects stay in usl and are used again below.
      items.AddObject(QStringLiteral("%1, %2").arg(u->CdJoin(), u->NameJoin()), new TCdVar(u->Id()));
    }
    TfrmRepPrmCheckLst dlg(this);
    dlg.SetValueName(QStringLiteral("Состав услуг для приложения к договору"));
    dlg.SetItems(&items);
    dlg.SetIsAllExplicit(true);
    dlg.SetShowCloseAfterExecute(false);
    dlg.chBxCompositeReport->hide();
    if (dlg.exec() != QDialog::Accepted) return;
    QStringList ids;
    // IdSet is a comma-separated string. Splitting and trimming turns "12, 15" into "12" and "15",
    // so that 1 is not taken as found inside 12.
    for (const QString& id : dlg.IdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) ids << id.trimmed();
    for (int i = 0; i < usl.Count(); ++i) {
      const auto* u = static_cast<TUsl*>(usl.Objects(i));
      if (!ids.contains(QString::number(u->Id()))) continue;
      auto* it = new TPrsUslItm(dm->DtMdObj());
      it->SetUslId(u->Id());
      it->SetUslCdJoin(u->CdJoin());
      it->SetUslNameJoin(u->NameJoin());
      it->SetCntrctAnnxId(annx);
      // Each service brings its own duration here, unlike the manual insert, where one duration is
      // shared by those chosen together.
      it->SetMMCnt(u->MmCnt());
      if (TPrsUslItm* added = FPrsUsl->AddItem(it)) added->AppendToTable();
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Also reached after an error, since some services may already have been added and the total
  // duration has to match them.
  ServicesChanged();
}

// Creates a contract for the services that have no annex yet and links them to it. It needs a
// register patient, the same institution as current and active, and at least one service without
// an annex; the last two are explained to the user when they fail.
void TfrmPrsUslEdt::actCntrctInsExecute() {
  if (!FPrsUsl || !FTimeSegm || FPrsUsl->Items().empty() || VarIsClear(FPrsUsl->PrsId())) return;
  if (!gGlbVar || !gPrivVar || gPrivVar->TimeSheetLPUId != gGlbVar->LpuId) {
    ShowInfoMsg(QStringLiteral("Текущее ЛПУ отличается от активного ЛПУ, поэтому создать новый договор невозможно.\r"
                               "Измените текущее или активное ЛПУ."));
    return;
  }
  if (!FPrsUsl->HasItemWithoutAnnx()) {
    ShowInfoMsg(QStringLiteral("Договор, как источник оплаты указан для всех услуг, поэтому создать новый договор "
                               "невозможно.\rУдалите договор из услуги."));
    return;
  }
  TDtMdAppointments* appt = FTimeSegm->DtMdAppointments();
  TDtMdObj* obj = appt->DtMdObj();
  TDtMdCntrct dm(nullptr, obj);
  // The contract's customer is prefilled from the booking, so the editor opens with the patient's
  // data.
  if (TPerson* p = dm.Person()) {
    p->SetId(FPrsUsl->PrsId().toInt());
    p->Hist()->SetSurname(VarToStr(FPrsUsl->Surname()));
    p->Hist()->SetName(VarToStr(FPrsUsl->Name()));
    p->Hist()->SetPatronymic(FPrsUsl->Patronymic());
    p->Hist()->SetSex(VarToStr(FPrsUsl->Sex()));
    p->SetDtBirth(VarIsClear(FPrsUsl->DtBirth()) ? QDate() : FPrsUsl->DtBirth().toDate());
  }
  QVariant doctSpc;
  TTimeTrack* t = FTimeSegm->Track();
  FPrsUsl->GetDoctSpcId(t ? t->DoctId() : -1, FTimeSegm->MdSpcId(), doctSpc);
  dm.SetDoctSpcId(doctSpc);
  TStringList codes;
  // Services already paid through an annex are left out, both here and when the annexes are
  // assigned below.
  for (TPrsUslItm* i : FPrsUsl->Items())
    if (VarIsClear(i->CntrctAnnxId())) codes.Add(i->UslCdJoin());
  dm.SetUslCdLst(&codes);
  // Two things must hold before the booking is touched: the editor reports success and the module
  // has a contract id.
  if (ExecCntrctEdt(obj, &dm, -1, 0, FPrsUsl->PrsId(), 3, VarNull()) != 1 || dm.CntrctId() == -1) return;
  for (TPrsUslItm* i : FPrsUsl->Items()) {
    if (!VarIsClear(i->CntrctAnnxId())) continue;
    QVariant annx = VarNull();
    appt->SelectCntrctAnnx(dm.CntrctId(), annx);
    i->SetCntrctAnnxId(annx);
    // The code of the service has not changed, so the item's own code finds its row.
    i->UpdateInTable(i->UslCdJoin());
  }
  ServicesChanged();
}

// Opens the visit form for the booking, either for a new visit or for the one already made. The
// parameters are gathered completely before the form is opened, and each failed condition leaves
// with nothing created.
void TfrmPrsUslEdt::actPrsUslCrExecute() {
  if (!FPrsUsl || !FTimeSegm || FPrsUsl->PrsUslId() == -1 || VarIsClear(FPrsUsl->PrsId())) return;
  if (!gGlbVar || !gPrivVar || gPrivVar->TimeSheetLPUId != gGlbVar->LpuId) {
    ShowInfoMsg(QStringLiteral("Текущее ЛПУ отличается от активного ЛПУ, поэтому создать запись о реализации "
                               "невозможно.\rИзмените текущее или активное ЛПУ."));
    return;
  }
  TDtMdAppointments* appt = FTimeSegm->DtMdAppointments();
  QVariant vis = VarNull();
  // The visit is looked up in the database at this moment. If there is one, the user is asked,
  // with No as the default, whether to open it for viewing.
  appt->SelectPrsUslVisit(FPrsUsl->PrsUslId(), vis);
  if (!VarIsClear(vis) && !AskYesNoDefNo(QStringLiteral("Реализация уже выполнена, открыть форму ввода услуг для просмотра?")))
    return;
  TTimeTrack* t = FTimeSegm->Track();
  QVariant doctSpc;
  FPrsUsl->GetDoctSpcId(t ? t->DoctId() : -1, FTimeSegm->MdSpcId(), doctSpc);
  // Without a matching speciality of the doctor there is no staff set to look up below, so the
  // visit cannot be prepared.
  if (VarIsClear(doctSpc)) {
    ShowInfoMsg(QStringLiteral("Указанная специальность врача не соответствует расписанию!"));
    return;
  }
  TPrmPrsVisEdt prm;
  prm.Clear();
  prm.VisMdId = VarIsClear(vis) ? -1 : vis.toInt();
  prm.PrsUslId = FPrsUsl->PrsUslId();
  try {
    TDtMdQry qry(nullptr, appt->DtMdObj());
    TMedPersSet set(&qry, appt->DtMdObj(), gGlbVar->LpuId);
    QVariant setId;
    set.GetSetIdForDoct(doctSpc.toInt(), -1, VarNull(), VarNull(), setId);
    prm.MdPrsSetId = setId;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return;
  }
  prm.PrsId = FPrsUsl->PrsId().toInt();
  // The visit gets the date of the schedule; the working date serves when the segment has no
  // track.
  prm.OnDate = t ? t->TmTrDt() : gPrivVar->DtWork;
  prm.PodrId = VarIsClear(FTimeSegm->PodrId()) ? -1 : FTimeSegm->PodrId().toInt();
  const bool isNew = VarIsClear(vis);
  // A new visit is prepared from the booking (its rows new); an existing one
  // opens as stored.
  prm.SrcKind = isNew ? 2 : 0;
  prm.VisMode = prm.UslMode = prm.DSMode = isNew ? 0 : 4;
  prm.UslInsEnabled = true;
  prm.TppEnabled = true;
  ExecPersVisEdt(this, appt->DtMdObj(), prm);
}

// On cWmRefresh the services are read again and the box is told, so the form matches what was
// stored elsewhere. The booking counts as modified afterwards, which keeps "Реализация" disabled
// until it is saved. Other events go to the base class.
bool TfrmPrsUslEdt::event(QEvent* event) {
  if (event->type() == cWmRefresh && FPrsUsl) {
    SetModified();
    FPrsUsl->LoadItems();
    FPrsUsl->NotifyItemsRead();  // the box shows the services as the visit left them
    ShowStatus();
    UpdateActions();
    return true;
  }
  return QDialog::event(event);
}

// Clears the field that has the focus. The name, sex and birth date fields are cleared while no
// patient is bound, and each starts a new search; names also drop the id. The cleared duration
// reaches the box when the field is left, where edUslLongExit turns the blank into 5.
void TfrmPrsUslEdt::actFieldClearExecute() {
  if (!FPrsUsl) return;
  QWidget* w = focusWidget();
  const bool person = VarIsClear(FPrsUsl->PrsId());
  if (w == mEdPrsDtBith && person) {
    mEdPrsDtBith->clear();
    SearchPrs();
  } else if (person && (w == edPrsSurname || w == edPrsName || w == edPrsPatronymic)) {
    auto* e = static_cast<QLineEdit*>(w);
    e->clear();
    edPrsId->clear();
    SearchPrs();
  } else if (person && w == cmbBxPrsSex) {
    cmbBxPrsSex->setCurrentIndex(-1);
    SearchPrs();
  } else if (w == edUslLong) {
    edUslLong->clear();
  } else {
    return;  // the start picker keeps its time; other fields have nothing to clear
  }
  SetModified();
  ShowStatus();
  UpdateActions();
}
