/*
 * Builds the appointments window: a period calendar and zoom on the left, a sheet of time columns
 * in the centre, three pick lists on the right, the copy log below. The first show creates the
 * data module and the sheet, and OpenSheet then fills the lists and loads the sheet for the chosen
 * period. A click on a date, doctor or patient clears the other two selections and goes through
 * ShowSheet, which filters the columns, and PlaceSheet, which sizes them. List rows and the string
 * lists behind them share indexes, so they are refilled together. Period and zoom are kept in
 * gPrivVar between openings.
 */
#include "Appointments.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMAppointments.h"
#include "DMRefDoct.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "PrmTmSheet.h"
#include "RefDoctEdt.h"
#include "StrList.h"
#include "UframePrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "VarUtils.h"

namespace {
// Width in pixels of one column at X scale 1; PlaceSheet multiplies it by the slider value, so
// scale 3 gives 240.
constexpr int cApptColWidth = 80;
QString apptShortDate(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
// Items are added in list order and nothing is sorted or skipped, so row i of the box stays entry
// i of the string list. The click handlers rely on this when they look up the object behind a row.
void apptFillList(QListWidget* box, const TStringList& lst) {
  box->clear();
  for (int i = 0; i < lst.Count(); ++i) box->addItem(lst.Strings(i));
}
// Gives the value stored behind a list row, or a null variant when there is no list, the row is
// out of range (-1 when nothing is selected) or the object is not a TCdVar. Callers therefore need
// only one VarIsClear test for all of these cases.
QVariant apptObjValue(const TStringList* lst, int row) {
  if (!lst || row < 0 || row >= lst->Count()) return VarNull();
  if (auto* c = dynamic_cast<TCdVar*>(lst->Objects(row))) return c->Value;
  return VarNull();
}
}  // namespace

// Only the widgets, actions and connections are made here. FDm and FSheet do not exist until the
// first showEvent, so whatever can run before that has to cope with their absence.
TfrmAppointments::TfrmAppointments(QWidget* owner)
    : TFormBase(owner),
      FDtLst(std::make_unique<TStringList>(true)),
      FDoctLst(std::make_unique<TStringList>(true)),
      FPrsLst(std::make_unique<TStringList>(true)),
      FErrLst(std::make_unique<TStringList>(false)),
      FMsgLog(std::make_unique<TStringList>(false)) {
  setObjectName(QStringLiteral("frmAppointments"));
  setWindowTitle(QStringLiteral("Запись на приём"));
  // Closing destroys the window, so whatever must survive to the next opening has to be stored in
  // closeEvent.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window);
  resize(930, 574);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  // Each action is also added to the window itself, not just to a button. That is what lets a
  // shortcut such as F5 work anywhere in the window.
  auto makeAct = [this](QAction*& a, const char* name, const QString& text) {
    a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    addAction(a);
  };
  makeAct(actOpen, "actOpen", QStringLiteral("Открыть"));
  makeAct(actRefresh, "actRefresh", QStringLiteral("Обновить"));
  makeAct(actOptions, "actOptions", QStringLiteral("Параметры"));
  makeAct(actXScaleIn, "actXScaleIn", QStringLiteral("X+"));
  makeAct(actXScaleOut, "actXScaleOut", QStringLiteral("X-"));
  makeAct(actYScaleIn, "actYScaleIn", QStringLiteral("Y+"));
  makeAct(actYScaleOut, "actYScaleOut", QStringLiteral("Y-"));
  makeAct(actAppointmentPrint, "actAppointmentPrint", QStringLiteral("Печать расписания"));
  makeAct(actDtPrint, "actDtPrint", QStringLiteral("Печать списка приёма на дату"));
  makeAct(actDoctPrint, "actDoctPrint", QStringLiteral("Печать расписания для врача"));
  makeAct(actPrsPrint, "actPrsPrint", QStringLiteral("Печать расписания для пациента"));
  makeAct(actDoctEdt, "actDoctEdt", QStringLiteral("Изменить расписание приёма"));
  makeAct(actFormClose, "actFormClose", QStringLiteral("Закрыть"));
  makeAct(actPrsUslErrEdit, "actPrsUslErrEdit", QStringLiteral("Изменить"));
  makeAct(actPrsUslErrDelete, "actPrsUslErrDelete", QStringLiteral("Удалить"));
  actRefresh->setShortcut(QKeySequence(Qt::Key_F5));

  // Top bar.
  auto* pnlToolBtn = new QWidget(this);
  pnlToolBtn->setObjectName(QStringLiteral("pnlToolBtn"));
  auto* top = new QHBoxLayout(pnlToolBtn);
  top->setContentsMargins(4, 2, 10, 2);
  for (QAction* a : {actRefresh, actOptions, actXScaleIn, actXScaleOut, actYScaleIn, actYScaleOut, actFormClose}) {
    auto* b = new QToolButton(pnlToolBtn);
    b->setDefaultAction(a);
    top->addWidget(b);
  }
  top->addWidget(new QLabel(QStringLiteral("  Текущее ЛПУ (подразделение):  "), pnlToolBtn));
  lblLPUDescr = new QLabel(pnlToolBtn);
  lblLPUDescr->setObjectName(QStringLiteral("lblLPUDescr"));
  top->addWidget(lblLPUDescr, 1);
  lay->addWidget(pnlToolBtn);
  // The printed schedules and the doctor's time sheet on a second bar.
  auto* pnlPrint = new QWidget(this);
  pnlPrint->setObjectName(QStringLiteral("pnlPrint"));
  auto* prints = new QHBoxLayout(pnlPrint);
  prints->setContentsMargins(4, 0, 10, 2);
  for (QAction* a : {actAppointmentPrint, actDtPrint, actDoctPrint, actPrsPrint, actDoctEdt}) {
    auto* b = new QToolButton(pnlPrint);
    b->setDefaultAction(a);
    prints->addWidget(b);
  }
  prints->addStretch();
  lay->addWidget(pnlPrint);

  auto* body = new QHBoxLayout;
  // Left: the period.
  auto* pnlLeft = new QWidget(this);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  pnlLeft->setFixedWidth(180);
  auto* left = new QVBoxLayout(pnlLeft);
  left->addWidget(new QLabel(QStringLiteral("    Диапазон дат:"), pnlLeft));
  MonthCalendar = new QCalendarWidget(pnlLeft);
  MonthCalendar->setObjectName(QStringLiteral("MonthCalendar"));
  MonthCalendar->setGridVisible(false);
  MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthCalendar->setMinimumHeight(170);
  MonthCalendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  left->addWidget(MonthCalendar);
  auto* btnOpen = new QPushButton(QStringLiteral("Открыть"), pnlLeft);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  // The button goes through the action, so both share the one connection to actOpenExecute.
  connect(btnOpen, &QPushButton::clicked, actOpen, &QAction::trigger);
  left->addWidget(btnOpen);
  TrackBarX = new QSlider(Qt::Horizontal, pnlLeft);
  TrackBarX->setObjectName(QStringLiteral("TrackBarX"));
  TrackBarY = new QSlider(Qt::Horizontal, pnlLeft);
  TrackBarY->setObjectName(QStringLiteral("TrackBarY"));
  // Both sliders hold a whole zoom factor from 1 to 9. The same limits are repeated in showEvent
  // and Zoom, so a change of range has to be made in all three places.
  for (QSlider* s : {TrackBarX, TrackBarY}) {
    s->setRange(1, 9);
    s->setPageStep(1);
  }
  left->addWidget(new QLabel(QStringLiteral("Масштаб X:"), pnlLeft));
  left->addWidget(TrackBarX);
  left->addWidget(new QLabel(QStringLiteral("Масштаб Y:"), pnlLeft));
  left->addWidget(TrackBarY);
  pnlScale = new QLabel(pnlLeft);
  pnlScale->setObjectName(QStringLiteral("pnlScale"));
  left->addWidget(pnlScale);
  // The colour legend of the booking states.
  auto* legend = new QLabel(QStringLiteral("Зарегистрирован — фамилия жирным\nБез регистрации — без полосы"), pnlLeft);
  legend->setObjectName(QStringLiteral("pnlLegend"));
  legend->setWordWrap(true);
  left->addWidget(legend);
  left->addStretch();
  body->addWidget(pnlLeft);

  // Centre: the filter text, the header and the sheet.
  auto* centre = new QVBoxLayout;
  lblFilterDescr = new QLabel(this);
  lblFilterDescr->setObjectName(QStringLiteral("lblFilterDescr"));
  centre->addWidget(lblFilterDescr);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setWidgetResizable(false);
  // Created without a parent because setWidget below hands it to the scroll area, which then owns
  // it. As the area does not resize its widget, PlaceSheet must set the host's size whenever the
  // columns, the zoom or the header change.
  FSheetHost = new QWidget;
  FSheetHost->setObjectName(QStringLiteral("pnlSheetHost"));
  HeaderControlX = new QHeaderView(Qt::Horizontal, FSheetHost);
  HeaderControlX->setObjectName(QStringLiteral("HeaderControlX"));
  // The model carries no rows; it only gives the header its number of sections and their captions.
  // Setting its column count to 0 is how the other methods empty the header.
  FHeaderModel = new QStandardItemModel(this);
  HeaderControlX->setModel(FHeaderModel);
  // Fixed sections cannot be dragged by the user, so the captions stay aligned with the sheet's
  // columns, whose width PlaceSheet works out.
  HeaderControlX->setSectionResizeMode(QHeaderView::Fixed);
  HeaderControlX->setDefaultAlignment(Qt::AlignCenter);
  HeaderControlX->hide();
  ScrollBox->setWidget(FSheetHost);
  centre->addWidget(ScrollBox, 1);
  body->addLayout(centre, 1);

  // Right: the three lists.
  auto* pnlRight = new QSplitter(Qt::Vertical, this);
  pnlRight->setObjectName(QStringLiteral("pnlRight"));
  pnlRight->setMinimumWidth(180);
  // Adds one captioned list to the splitter. A non-null search pointer also puts a lookup line
  // above the list and returns it through that pointer; only the doctor list asks for one.
  auto makeList = [pnlRight](QListWidget*& box, const char* name, const QString& caption, QLineEdit** search) {
    auto* w = new QWidget(pnlRight);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, w));
    if (search) {
      *search = new QLineEdit(w);
      (*search)->setObjectName(QStringLiteral("edDoctLookup"));
      (*search)->setPlaceholderText(QStringLiteral("Поиск врача"));
      l->addWidget(*search);
    }
    box = new QListWidget(w);
    box->setObjectName(QLatin1String(name));
    box->setMinimumHeight(108);
    l->addWidget(box);
    pnlRight->addWidget(w);
  };
  makeList(lstBxDt, "lstBxDt", QStringLiteral("Дата:"), nullptr);
  makeList(lstBxDoct, "lstBxDoct", QStringLiteral("Врач:"), &edDoctLookup);
  makeList(lstBxPrs, "lstBxPrs", QStringLiteral("Пациент:"), nullptr);
  body->addWidget(pnlRight);
  lay->addLayout(body, 1);

  // Bottom: the log and the failed copies.
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  memMsgLog = new QPlainTextEdit(pgCtrl);
  memMsgLog->setObjectName(QStringLiteral("memMsgLog"));
  memMsgLog->setReadOnly(true);
  lstBxErr = new QListWidget(pgCtrl);
  lstBxErr->setObjectName(QStringLiteral("lstBxErr"));
  pgCtrl->addTab(memMsgLog, QStringLiteral("Журнал"));
  auto* errPage = new QWidget(pgCtrl);
  auto* errLay = new QHBoxLayout(errPage);
  errLay->setContentsMargins(0, 0, 0, 0);
  errLay->addWidget(lstBxErr, 1);
  auto* errBtns = new QVBoxLayout;
  for (QAction* a : {actPrsUslErrEdit, actPrsUslErrDelete}) {
    auto* b = new QToolButton(errPage);
    b->setDefaultAction(a);
    errBtns->addWidget(b);
  }
  errBtns->addStretch();
  errLay->addLayout(errBtns);
  lstBxErr->setParent(errPage);
  pgCtrl->addTab(errPage, QStringLiteral("Список"));
  pgCtrl->setMaximumHeight(110);
  lay->addWidget(pgCtrl);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  lay->addWidget(StatusBar);

  connect(actOpen, &QAction::triggered, this, [this] { actOpenExecute(); });
  connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
  connect(actOptions, &QAction::triggered, this, [this] { actOptionsExecute(); });
  connect(actXScaleIn, &QAction::triggered, this, [this] { Zoom(TrackBarX, 1); });
  connect(actXScaleOut, &QAction::triggered, this, [this] { Zoom(TrackBarX, -1); });
  connect(actYScaleIn, &QAction::triggered, this, [this] { Zoom(TrackBarY, 1); });
  connect(actYScaleOut, &QAction::triggered, this, [this] { Zoom(TrackBarY, -1); });
  // The zoom buttons just move the sliders, and the sheet follows from valueChanged. Dragging and
  // the buttons thus take the same path.
  connect(TrackBarX, &QSlider::valueChanged, this, [this] { TrackBarXChange(); });
  connect(TrackBarY, &QSlider::valueChanged, this, [this] { TrackBarYChange(); });
  connect(actAppointmentPrint, &QAction::triggered, this, [this] { actAppointmentPrintExecute(); });
  connect(actDtPrint, &QAction::triggered, this, [this] { actDtPrintExecute(); });
  connect(actDoctPrint, &QAction::triggered, this, [this] { actDoctPrintExecute(); });
  connect(actPrsPrint, &QAction::triggered, this, [this] { actPrsPrintExecute(); });
  connect(actDoctEdt, &QAction::triggered, this, [this] { actDoctEdtExecute(); });
  connect(actFormClose, &QAction::triggered, this, [this] { close(); });
  connect(actPrsUslErrEdit, &QAction::triggered, this, [this] { actPrsUslErrEditExecute(); });
  connect(actPrsUslErrDelete, &QAction::triggered, this, [this] { actPrsUslErrDeleteExecute(); });
  connect(lstBxErr, &QListWidget::itemDoubleClicked, this, [this] { actPrsUslErrEditExecute(); });
  // itemClicked comes from the mouse only, not from setCurrentRow. Code that selects a row itself
  // has to call the matching click method to get the sheet redrawn, as OpenSheet and
  // actRefreshExecute do.
  connect(lstBxDt, &QListWidget::itemClicked, this, [this] { lstBxDtClick(); });
  connect(lstBxDoct, &QListWidget::itemClicked, this, [this] { lstBxDoctClick(); });
  connect(lstBxPrs, &QListWidget::itemClicked, this, [this] { lstBxPrsClick(); });
  // Unlike a click, a change of the current row by keyboard, lookup or code only updates which
  // actions are enabled; the sheet keeps what it shows.
  for (QListWidget* l : {lstBxDt, lstBxDoct, lstBxPrs})
    connect(l, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  connect(edDoctLookup, &QLineEdit::textChanged, this, [this] { edDoctLookupChange(); });
  // Wheel and tooltip events go to the viewport inside a scrolling widget, not to the widget
  // itself, so the filter has to sit there.
  ScrollBox->viewport()->installEventFilter(this);
  for (QListWidget* l : {lstBxDoct, lstBxPrs}) l->viewport()->installEventFilter(this);
  connect(MonthCalendar, &QCalendarWidget::clicked, this, [this](const QDate& d) { MonthCalendarClick(d); });
}

TfrmAppointments::~TfrmAppointments() = default;

// The window takes the handed patient (id -1: nobody) into its own object,
// which new bookings and the patient prints use.
void TfrmAppointments::SetPerson(TPerson* person) {
  FPatient.Take(person);
  FPerson = FPatient.Person();
  // Before the first show there is no data module yet; showEvent passes FPerson on once it has
  // created one.
  if (FDm) FDm->SetPerson(FPerson);
}

// A window can receive several show events in its life, for example after being minimised. FShown
// lets the setup below run once, so the sheet and the data module are not created a second time.
void TfrmAppointments::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown) return;
  FShown = true;
  if (!FAppProcObj) FAppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  FDm = new TDtMdAppointments(this, DtMdObj);
  FDm->SetPerson(FPerson);
  FSheet = new TTmSheet(FSheetHost, DtMdObj);
  FSheet->setObjectName(QStringLiteral("TmSheet"));
  FSheet->SetDtMdAppointments(FDm);
  // The sheet gets plain pointers to these two lists, so this class must keep the same objects and
  // not replace them, unlike the three lists that OpenSheet creates anew.
  FSheet->SetErrLst(FErrLst.get());
  FSheet->SetMsgLog(FMsgLog.get());
  FSheet->OnCopyLogChanged = [this] { ShowErrLst(); };
  FSheet->show();
  const QDate today = QDate::currentDate();
  // Each stored date is used only if it is valid, otherwise today takes its place, separately for
  // start and end. With a stored start of 10 March, no stored end and today 5 March, the end falls
  // before the start, and SelectPeriod raises it to 10 March.
  SelectPeriod(gPrivVar && gPrivVar->TimeSheetDtBeg.isValid() ? gPrivVar->TimeSheetDtBeg : today,
               gPrivVar && gPrivVar->TimeSheetDtEnd.isValid() ? gPrivVar->TimeSheetDtEnd : today);
  // Signals are held back while the saved zoom is restored, since the change handlers would place
  // a sheet that has nothing loaded. OpenSheet applies both values and the scale text afterwards.
  TrackBarX->blockSignals(true);
  TrackBarY->blockSignals(true);
  TrackBarX->setValue(gPrivVar ? std::clamp(gPrivVar->TimeSheetXScale, 1, 9) : 1);
  TrackBarY->setValue(gPrivVar ? std::clamp(gPrivVar->TimeSheetYScale, 1, 9) : 1);
  TrackBarX->blockSignals(false);
  TrackBarY->blockSignals(false);
  pgCtrl->setCurrentIndex(0);
  ShowErrLst();
  // The first sheet has no boxes, so nothing can refuse it.
  static_cast<void>(OpenSheet());
}

// Sets the period and paints it in the calendar. Afterwards FDtBeg is never later than FDtEnd: an
// end before the start is replaced by the start, giving a single day. Nothing is loaded here.
void TfrmAppointments::SelectPeriod(const QDate& dtBeg, const QDate& dtEnd) {
  // A null date clears the formats of all dates, which removes the highlight of the previous
  // period before the new one is painted.
  MonthCalendar->setDateTextFormat(QDate(), QTextCharFormat());
  FDtBeg = dtBeg;
  FDtEnd = dtEnd < dtBeg ? dtBeg : dtEnd;
  QTextCharFormat f;
  f.setBackground(palette().highlight());
  f.setForeground(palette().highlightedText());
  for (QDate d = FDtBeg; d <= FDtEnd; d = d.addDays(1)) MonthCalendar->setDateTextFormat(d, f);
  MonthCalendar->setSelectedDate(FDtBeg);
}

void TfrmAppointments::MonthCalendarClick(const QDate& date) {
  // Shift+click extends the range, a plain click starts a new one.
  if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
    SelectPeriod(std::min(FDtBeg, date), std::max(FDtBeg, date));
  else
    SelectPeriod(date, date);
  // The choice is stored and shown in the title at once, but the lists and the sheet stay on the
  // old period until it is opened. A Shift+click is measured from the start only: with 10 to 12
  // chosen, Shift+click on 15 gives 10 to 15, and then on 5 gives 5 to 10.
  if (gPrivVar) {
    gPrivVar->TimeSheetDtBeg = FDtBeg;
    gPrivVar->TimeSheetDtEnd = FDtEnd;
  }
  ShowCaption();
}

void TfrmAppointments::ShowCaption() {
  setWindowTitle(QStringLiteral("Запись на приём за период: %1 - %2 (Активное ЛПУ: %3, %4)")
                     .arg(apptShortDate(FDtBeg), apptShortDate(FDtEnd), gGlbVar ? gGlbVar->LpuCd : QString(),
                          gGlbVar ? gGlbVar->LpuNameSh : QString()));
}

// Reloads everything for the current period and filter settings. It returns false only when an
// owned window refused to close, and then nothing has been changed. Without a sheet there is
// nothing to refuse, so the answer is true.
bool TfrmAppointments::OpenSheet() {
  if (!FSheet) return true;
  // The boxes go with the sheet: their windows are asked first, and one kept
  // open by its close question keeps the sheet as it is.
  if (!CloseOwnedForms(FSheet)) return false;
  if (gPrivVar) {
    gPrivVar->TimeSheetDtBeg = FDtBeg;
    gPrivVar->TimeSheetDtEnd = FDtEnd;
  }
  ShowCaption();
  TApptFilter f;
  f.LpuId = gPrivVar ? gPrivVar->TimeSheetLPUId : -1;
  f.PodrId = gPrivVar ? gPrivVar->TimeSheetPodrId : -1;
  f.DtBeg = FDtBeg;
  f.DtEnd = FDtEnd;
  // A stored set of ids takes part only while its switch is on. The set itself stays in gPrivVar,
  // so switching it off in the settings does not lose the selection.
  f.MdSpcIdSet = gPrivVar && gPrivVar->IsTimeSheetMedSpec ? gPrivVar->TimeSheetMdSpcIdSet : QString();
  f.DoctIdSet = gPrivVar && gPrivVar->IsTimeSheetDoct ? gPrivVar->TimeSheetDoctIdSet : QString();
  // The lists are replaced, filled and then copied to their boxes in one go. Leaving out a box
  // would let its rows point at entries of another load.
  FDtLst = std::make_unique<TStringList>(true);
  FDoctLst = std::make_unique<TStringList>(true);
  FPrsLst = std::make_unique<TStringList>(true);
  FDm->FillDateList(f, *FDtLst);
  FDm->FillDoctList(f, *FDoctLst);
  FDm->FillPrsList(f, *FPrsLst);
  apptFillList(lstBxDt, *FDtLst);
  apptFillList(lstBxDoct, *FDoctLst);
  apptFillList(lstBxPrs, *FPrsLst);
  FHeaderModel->setColumnCount(0);
  HeaderControlX->hide();
  FSheet->Clear();
  FSheet->update();
  FSheet->Load(f.LpuId, f.MdSpcIdSet, f.DtBeg, f.DtEnd, f.DoctIdSet, f.PodrId);
  lblLPUDescr->setText(QStringLiteral("%1 (%2)").arg(FDm->GetLpuDescr(f.LpuId), FDm->GetPodrDescr(f.PodrId)));
  // The first date is shown by default. setCurrentRow alone would only mark the row, so the click
  // method is called to filter and draw. With no dates the sheet is reduced to zero columns
  // instead.
  if (lstBxDt->count() > 0) {
    lstBxDt->setCurrentRow(0);
    lstBxDtClick();
  } else {
    lblFilterDescr->clear();
    FSheet->SetColCount(0);
    PlaceSheet();
  }
  FSheet->update();
  ShowScale();
  UpdateActions();
  return true;
}

void TfrmAppointments::actOpenExecute() {
  if (!OpenSheet()) return;
  if (lstBxDt->count() == 0) ShowInfoMsg(QStringLiteral("Для указанных параметров нет данных!"));
}

// Filters the loaded sheet and lays it out again without reading the lists anew. Mode 0 shows the
// selected doctor, 1 the selected date, 2 the selected patient. Criteria that the mode does not
// set keep their defaults: -1 for the doctor and specialty, today for the date, and the patient id
// last stored in FDm.
void TfrmAppointments::ShowSheet(int mode) {
  if (!FSheet) return;
  int doctId = -1, mdSpcId = -1;
  QDate dt = QDate::currentDate();
  if (mode == 0) {
    const int row = lstBxDoct->currentRow();
    if (row >= 0 && row < FDoctLst->Count())
      if (auto* sel = dynamic_cast<TDoctSel*>(FDoctLst->Objects(row))) {
        doctId = VarToIntDef(sel->DoctId, -1);
        mdSpcId = VarToIntDef(sel->MdSpcId, -1);
      }
  } else if (mode == 1) {
    // The date is read back from the row's text, so the entries of the date list must stay in the
    // dd.MM.yyyy form.
    if (QListWidgetItem* it = lstBxDt->currentItem()) dt = QDate::fromString(it->text(), QStringLiteral("dd.MM.yyyy"));
  } else if (mode == 2) {
    const QVariant prsId = apptObjValue(FPrsLst.get(), lstBxPrs->currentRow());
    if (lstBxPrs->count() > 0 && !VarIsClear(prsId)) FDm->SetFilterPrsId(prsId.toInt());
  }
  // Painting is held back until the columns, scale, time range and positions agree; otherwise the
  // steps in between would flicker on screen. There must be no early return before it is switched
  // on again.
  ScrollBox->setUpdatesEnabled(false);
  const int cols = FSheet->ApplyFilter(mode, doctId, mdSpcId, dt, FDm->FilterPrsId());
  FSheet->SetColCount(cols);
  FSheet->SetXScale(TrackBarX->value());
  FSheet->SetYScale(TrackBarY->value());
  FHeaderModel->setColumnCount(0);
  if (cols != 0) {
    // Captions are collected in the sheet's own column order and only from tracks that the filter
    // left visible, so that each section names the column below it. isVisibleTo is used because
    // isVisible would also be false while a parent is hidden.
    QStringList captions;
    for (const QString& id : FSheet->ColumnOrder())
      for (TTimeTrack* t : FSheet->Tracks())
        if (t->isVisibleTo(FSheet) && QString::number(t->TmTrId()) == id) captions << t->Caption();
    FHeaderModel->setColumnCount(captions.size());
    FHeaderModel->setHorizontalHeaderLabels(captions);
    HeaderControlX->show();
  }
  // The vertical range is narrowed to the times actually shown. It has to be set after the filter,
  // as it depends on which tracks are visible.
  QTime b, e;
  if (FSheet->CalcTimeRange(b, e) > 0) {
    FSheet->SetTmBeg(b);
    FSheet->SetTmEnd(e);
  } else {
    // Nothing shown: the sheet's default span, not the last choice's.
    FSheet->resize(FSheet->width(), FSheet->DefaultSpan() * TrackBarY->value());
  }
  if (cols != 0) FSheet->ArrangeColumns();
  PlaceSheet();
  StatusBar->showMessage(QStringLiteral("Время Min: %1 Max: %2")
                             .arg(MinutesToTime(FSheet->MMMin()).toString(QStringLiteral("HH:mm:ss")),
                                  MinutesToTime(FSheet->MMMax()).toString(QStringLiteral("HH:mm:ss"))));
  ScrollBox->setUpdatesEnabled(true);
  FSheet->update();
}

// The header over the columns and the sheet below it, the host sized to both.
void TfrmAppointments::PlaceSheet() {
  // Needs the column count and sheet size already set. The left 50 pixels are outside the header.
  // With 3 columns at X scale 2 each section is 160 wide, the header 480, and the host at least
  // 530.
  if (!FSheet) return;
  const int x = TrackBarX->value();
  const int cols = FSheet->ColCount();
  // A hidden header takes no height, so the sheet moves up to the top of the host.
  const int headerH = HeaderControlX->isVisibleTo(FSheetHost) ? HeaderControlX->sizeHint().height() : 0;
  for (int i = 0; i < FHeaderModel->columnCount(); ++i) HeaderControlX->resizeSection(i, cApptColWidth * x);
  HeaderControlX->setGeometry(50, 0, cApptColWidth * cols * x, headerH);
  FSheet->move(0, headerH);
  FSheetHost->resize(std::max(FSheet->width(), 50 + cApptColWidth * cols * x), FSheet->height() + headerH);
}

void TfrmAppointments::ShowScale() {
  pnlScale->setText(QStringLiteral("%1%2 \\ %3%4")
                        .arg(TrackBarY->value() * 100)
                        .arg(QStringLiteral("%"))
                        .arg(TrackBarX->value() * 100)
                        .arg(QStringLiteral("%")));
}

void TfrmAppointments::lstBxDtClick() {
  if (!lstBxDt->currentItem()) return;
  lblFilterDescr->setText(QStringLiteral(" ") + lstBxDt->currentItem()->text());
  // Clearing the other two rows keeps one criterion in force and, through currentRowChanged,
  // disables the actions that belong to the other lists.
  lstBxDoct->setCurrentRow(-1);
  lstBxPrs->setCurrentRow(-1);
  FDm->SetFilterMode(1);
  ShowSheet(FDm->FilterMode());
  UpdateActions();
}

void TfrmAppointments::lstBxDoctClick() {
  if (!lstBxDoct->currentItem()) return;
  lblFilterDescr->setText(QStringLiteral(" ") + lstBxDoct->currentItem()->text());
  lstBxDt->setCurrentRow(-1);
  lstBxPrs->setCurrentRow(-1);
  FDm->SetFilterMode(0);
  ShowSheet(FDm->FilterMode());
  // Emptying the lookup normally fires edDoctLookupChange, which deselects the doctor on empty
  // text. Signals are blocked so the row just clicked stays selected.
  edDoctLookup->blockSignals(true);
  edDoctLookup->clear();
  edDoctLookup->blockSignals(false);
  UpdateActions();
}

void TfrmAppointments::lstBxPrsClick() {
  if (!lstBxPrs->currentItem()) return;
  const QVariant prsId = apptObjValue(FPrsLst.get(), lstBxPrs->currentRow());
  // A patient without a stored id cannot be used as a filter. The handler leaves before touching
  // the other lists or the sheet, so the previous view stays, but the remembered patient id is
  // reset to -1.
  if (VarIsClear(prsId)) {
    FDm->SetFilterPrsId(-1);
    ShowInfoMsg(QStringLiteral("Выбор возможен только для зарегистрированного пациента"));
    return;
  }
  FDm->SetFilterPrsId(prsId.toInt());
  lblFilterDescr->setText(QStringLiteral(" ") + lstBxPrs->currentItem()->text());
  lstBxDt->setCurrentRow(-1);
  lstBxDoct->setCurrentRow(-1);
  FDm->SetFilterMode(2);
  ShowSheet(2);
  UpdateActions();
}

// Moves to the first doctor whose text contains the typed letters anywhere, ignoring case. No
// match leaves the current row alone, while empty text clears it. Only the row is selected; the
// doctor's schedule appears on a click.
void TfrmAppointments::edDoctLookupChange() {
  const QString t = edDoctLookup->text().toUpper();
  if (t.isEmpty()) {
    lstBxDoct->setCurrentRow(-1);
    return;
  }
  for (int i = 0; i < lstBxDoct->count(); ++i)
    if (lstBxDoct->item(i)->text().toUpper().contains(t)) {
      lstBxDoct->setCurrentRow(i);
      return;
    }
}

bool TfrmAppointments::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FPatient.Reload(this);
  return TFormBase::event(e);
}

void TfrmAppointments::actRefreshExecute() {
  FPatient.Reload(this);
  // Positions must be read before OpenSheet, which refills the lists and selects the first date.
  // If only a patient was selected both are -1, and the view falls back to that first date.
  const int dtPos = lstBxDt->currentRow(), doctPos = lstBxDoct->currentRow();
  if (!OpenSheet()) return;
  if (dtPos >= 0 && lstBxDt->count() > 0) {
    // A remembered position the renewed list no longer has selects nothing.
    lstBxDt->setCurrentRow(dtPos < lstBxDt->count() ? dtPos : -1);
    if (dtPos < lstBxDt->count()) lstBxDtClick();
  }
  // The doctor is restored after the date and so wins when both rows were set, because
  // lstBxDoctClick clears the date row. For doctor row 2, OpenSheet first shows date row 0, then
  // this step replaces it with the doctor's view.
  if (doctPos >= 0 && lstBxDoct->count() > 0) {
    lstBxDoct->setCurrentRow(doctPos < lstBxDoct->count() ? doctPos : -1);
    if (doctPos < lstBxDoct->count()) lstBxDoctClick();
  }
  // Reaching the code below means that no date or doctor is selected. If the remembered date was
  // row 6 and only 4 dates remain, the row becomes -1 and the sheet is emptied, so no columns
  // stand without a selection.
  if (lstBxDoct->currentRow() >= 0 || lstBxDt->currentRow() >= 0) return;
  if (dtPos >= 0 || doctPos >= 0) {
    lblFilterDescr->clear();
    FSheet->ApplyFilter(1, -1, -1, QDate(), -1);
    FSheet->SetColCount(0);
    FHeaderModel->setColumnCount(0);
    HeaderControlX->hide();
    PlaceSheet();
  }
}

void TfrmAppointments::actOptionsExecute() {
  if (!gPrivVar) return;
  // The dialog receives a pointer to this local list. It is declared before the dialog and so
  // outlives it.
  TStringList lpuLst(true);
  if (!FAppProcObj->FillLpuLst(false, true, gPrivVar->DtWork, lpuLst)) return;
  if (lpuLst.Count() == 0) {
    ShowInfoMsg(QStringLiteral("Не выбрано активное ЛПУ! (см. \"Справочник - Регламентированный - ЛПУ\".)"));
    return;
  }
  std::unique_ptr<TfrmPrmTmSheet> dlg(TFormBase::CreateObj<TfrmPrmTmSheet>(this, DtMdObj));
  dlg->SetAppProcObj(FAppProcObj.get());
  dlg->SetColorTmTrack(gPrivVar->TimeSheetColorTmTrack);
  dlg->SetColorTmSegm(gPrivVar->TimeSheetColorTmSegm);
  dlg->SetColorPrsUsl(gPrivVar->TimeSheetColorPrsUsl);
  dlg->SetColorGrid(gPrivVar->TimeSheetColorGrid);
  dlg->SetDtBeg(gPrivVar->TimeSheetDtBeg.isValid() ? gPrivVar->TimeSheetDtBeg : FDtBeg);
  dlg->SetDtEnd(gPrivVar->TimeSheetDtEnd.isValid() ? gPrivVar->TimeSheetDtEnd : FDtEnd);
  dlg->SetPrsInsDMSExists(gPrivVar->IsTimeSheetPrsInsDMSExists);
  dlg->SetLpuId(gPrivVar->TimeSheetLPUId);
  dlg->SetLpuList(&lpuLst);
  dlg->SetLpuCaption(QStringLiteral("ЛПУ"));
  dlg->SetPodrId(gPrivVar->TimeSheetPodrId);
  dlg->SetPodrCaption(QStringLiteral("Подразделение"));
  for (auto [frame, kind, ids, on] :
       {std::tuple{dlg->framePrmMedSpec, 4, gPrivVar->TimeSheetMdSpcIdSet, gPrivVar->IsTimeSheetMedSpec},
        std::tuple{dlg->framePrmDoct, 2, gPrivVar->TimeSheetDoctIdSet, gPrivVar->IsTimeSheetDoct}}) {
    frame->SetDtMdObj(DtMdObj);
    frame->SetPrmKind(quint8(kind));
    frame->SetIdSet(ids);
    frame->chBxPrmName->setChecked(on);
  }
  dlg->framePrmDoct->SetFilterIdSet(gPrivVar->TimeSheetMdSpcIdSet);
  if (dlg->exec() != QDialog::Accepted) return;
  // A box's window kept open keeps the settings and the sheet.
  if (!CloseOwnedForms(FSheet)) return;
  // Settings are written only after the dialog was accepted and the owned windows have closed.
  // Storing them earlier could leave new settings beside the old sheet if one of those windows
  // stayed open.
  gPrivVar->TimeSheetLPUId = dlg->LpuId();
  gPrivVar->TimeSheetPodrId = dlg->PodrId();
  gPrivVar->TimeSheetColorTmTrack = dlg->ColorTmTrack();
  gPrivVar->TimeSheetColorTmSegm = dlg->ColorTmSegm();
  gPrivVar->TimeSheetColorPrsUsl = dlg->ColorPrsUsl();
  gPrivVar->TimeSheetColorGrid = dlg->ColorGrid();
  ApplyColors();
  gPrivVar->TimeSheetDtBeg = dlg->DtBeg();
  gPrivVar->TimeSheetDtEnd = dlg->DtEnd();
  gPrivVar->IsTimeSheetPrsInsDMSExists = dlg->PrsInsDMSExists();
  gPrivVar->TimeSheetMdSpcIdSet = dlg->framePrmMedSpec->IdSet;
  gPrivVar->IsTimeSheetMedSpec = dlg->framePrmMedSpec->chBxPrmName->isChecked();
  gPrivVar->TimeSheetDoctIdSet = dlg->framePrmDoct->IdSet;
  gPrivVar->IsTimeSheetDoct = dlg->framePrmDoct->chBxPrmName->isChecked();
  // Everything needed has been copied out by now, so the dialog is destroyed before the sheet is
  // reloaded.
  dlg.reset();
  // The calendar goes first because OpenSheet takes its dates from FDtBeg and FDtEnd, not from
  // gPrivVar, and writes them back there.
  SelectPeriod(gPrivVar->TimeSheetDtBeg, gPrivVar->TimeSheetDtEnd);
  actOpenExecute();
  FSheet->update();
}

// The new colours at once on every column, segment and booking box.
void TfrmAppointments::ApplyColors() {
  if (!FSheet || !gPrivVar) return;
  const QColor track = TmShColor(gPrivVar->TimeSheetColorTmTrack), segm = TmShColor(gPrivVar->TimeSheetColorTmSegm),
               box = TmShColor(gPrivVar->TimeSheetColorPrsUsl), grid = TmShColor(gPrivVar->TimeSheetColorGrid);
  for (TTimeTrack* t : FSheet->Tracks()) {
    t->SetColor(track);
    t->SetColorGrid(grid);
    for (TTimeSegm* s : t->Segms()) {
      s->SetColor(segm);
      s->SetColorGrid(grid);
      for (TPrsUsl* b : s->Boxes()) b->SetColor(box);
    }
  }
}

// At either end the clamp returns the present value: 9 plus 1 becomes 9 again. setValue then emits
// no signal and nothing is redrawn.
void TfrmAppointments::Zoom(QSlider* bar, int step) { bar->setValue(std::clamp(bar->value() + step, 1, 9)); }

void TfrmAppointments::TrackBarXChange() {
  if (FSheet) FSheet->SetXScale(TrackBarX->value());
  PlaceSheet();
  ShowScale();
}

void TfrmAppointments::TrackBarYChange() {
  if (FSheet) FSheet->SetYScale(TrackBarY->value());
  PlaceSheet();
  ShowScale();
}

void TfrmAppointments::actAppointmentPrintExecute() {
  if (!gPrivVar) return;
  FDm->PrintSchedule(FDm->BuildPeriodSchedule(gPrivVar->TimeSheetLPUId, gPrivVar->TimeSheetPodrId, FDtBeg, FDtEnd),
                     QStringLiteral("Appointment.fr3"));
}

void TfrmAppointments::actDtPrintExecute() {
  if (!gPrivVar || !lstBxDt->currentItem()) return;
  const QDate dt = QDate::fromString(lstBxDt->currentItem()->text(), QStringLiteral("dd.MM.yyyy"));
  FDm->PrintSchedule(FDm->BuildDaySchedule(gPrivVar->TimeSheetLPUId, gPrivVar->TimeSheetPodrId, dt),
                     QStringLiteral("AppointmentDt.fr3"));
}

void TfrmAppointments::actDoctPrintExecute() {
  const int row = lstBxDoct->currentRow();
  if (!gPrivVar || row < 0 || row >= FDoctLst->Count()) return;
  auto* sel = dynamic_cast<TDoctSel*>(FDoctLst->Objects(row));
  if (!sel) return;
  FDm->PrintSchedule(FDm->BuildDoctSchedule(VarToIntDef(sel->DoctId, -1), gPrivVar->TimeSheetLPUId, FDtBeg, FDtEnd,
                                            gPrivVar->TimeSheetPodrId),
                     QStringLiteral("AppointmentDoct.fr3"));
}

void TfrmAppointments::actPrsPrintExecute() {
  const int row = lstBxPrs->currentRow();
  if (row < 0) return;
  const QVariant prsId = apptObjValue(FPrsLst.get(), row);
  if (VarIsClear(prsId)) {
    ShowInfoMsg(QStringLiteral("Отчет формируется только для зарегистрированного пациента"));
    return;
  }
  FDm->PrintSchedule(FDm->BuildPrsSchedule(prsId.toInt(), FDtBeg, FDtEnd), QStringLiteral("AppointmentPrs.fr3"));
}

void TfrmAppointments::actDoctEdtExecute() {
  const int row = lstBxDoct->currentRow();
  if (row < 0 || row >= FDoctLst->Count()) return;
  auto* sel = dynamic_cast<TDoctSel*>(FDoctLst->Objects(row));
  if (!sel) return;
  TDtMdRefDoct dm(nullptr, DtMdObj);
  // The form works on the local data module, so it is destroyed before the module's data sets are
  // closed and the module goes out of scope.
  auto edt = std::make_unique<TfrmRefDoctEdt>(this);
  edt->SetDtMdRefDoct(&dm);
  if (dm.LoadDoct(gGlbVar ? gGlbVar->LpuId : -1, VarToIntDef(sel->DoctId, -1))) edt->exec();
  edt.reset();
  dm.CloseDataSets();
}

// Ends a pending cut or copy: removes the mark from every box of the sheet, then forgets the
// clipboard box and disables pasting. All three belong together, since a leftover clipboard box
// would no longer be visible as marked.
void TfrmAppointments::ClearClipboardMarks() {
  if (!FSheet) return;
  for (TTimeTrack* t : FSheet->Tracks())
    for (TTimeSegm* s : t->Segms())
      for (TPrsUsl* b : s->Boxes()) {
        if (b->IsCut())
          b->SetCut(false);
        else if (b->IsCopied())
          b->SetCopied(false);
      }
  FSheet->SetClipboardBox(nullptr);
  FSheet->SetPasteEnabled(false);
}

void TfrmAppointments::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape is used up here and is not passed to the base class, so in this window it only
    // cancels the cut or copy.
    ClearClipboardMarks();
    event->accept();
    return;
  }
  TFormBase::keyPressEvent(event);
}

bool TfrmAppointments::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(event);
    // Horizontal movement counts when there is no vertical one, so wheels that tilt sideways also
    // scroll.
    const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
    if (delta == 0) return true;
    QScrollBar* bar = (w->modifiers() & Qt::ShiftModifier) ? ScrollBox->horizontalScrollBar()
                                                           : ScrollBox->verticalScrollBar();
    // Each event moves the bar by a fixed 8 units, whatever the size of the delta: a delta of 120
    // takes the bar from 100 to 92. Returning true keeps the scroll area from adding its own step.
    bar->setValue(bar->value() + (delta > 0 ? -8 : 8));
    return true;
  }
  if (event->type() == QEvent::ToolTip)
    for (QListWidget* l : {lstBxDoct, lstBxPrs})
      if (watched == l->viewport()) {
        // The text is set just before the event travels on, so the tip shows the selected row, not
        // the one under the pointer.
        l->setToolTip(l->currentItem() ? l->currentItem()->text() : QString());
        break;
      }
  return TFormBase::eventFilter(watched, event);
}

void TfrmAppointments::changeEvent(QEvent* event) {
  TFormBase::changeEvent(event);
  // ActivationChange arrives both on gaining and on losing activation; the second test lets only
  // the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ActivateToolButton();
}

// Redraws both bottom pages from FErrLst and FMsgLog. The sheet calls it through OnCopyLogChanged,
// and showEvent calls it once for the initial state. Edit and delete are enabled only while failed
// copies exist.
void TfrmAppointments::ShowErrLst() {
  actPrsUslErrEdit->setEnabled(FErrLst->Count() > 0);
  actPrsUslErrDelete->setEnabled(FErrLst->Count() > 0);
  lstBxErr->clear();
  for (int i = 0; i < FErrLst->Count(); ++i) lstBxErr->addItem(FErrLst->Strings(i));
  memMsgLog->setPlainText(QStringList([this] {
                            QStringList l;
                            for (int i = 0; i < FMsgLog->Count(); ++i) l << FMsgLog->Strings(i);
                            return l;
                          }())
                              .join(QLatin1Char('\n')));
}

void TfrmAppointments::actPrsUslErrEditExecute() {
  // Without a selected row the first entry is taken, so the buttons work straight away; an empty
  // list gives -1 and ends the method.
  const int row = lstBxErr->currentRow() >= 0 ? lstBxErr->currentRow() : (lstBxErr->count() > 0 ? 0 : -1);
  if (!FSheet || row < 0 || row >= int(FSheet->ErrBoxes().size())) return;
  TPrsUsl* b = FSheet->ErrBoxes()[row];
  TTimeSegm* s = b->Segm();
  if (!s) return;
  // The editor the boxes use, captioned by the segment; saved, the box shows.
  if (!b->Edit()) return;
  // The entry is removed only after the editor reported success; a cancelled edit leaves it in the
  // list. The flag is false here and true in the delete action, which is the only difference
  // between the two calls.
  FSheet->RemoveErr(row, false);
  s->update();
}

void TfrmAppointments::actPrsUslErrDeleteExecute() {
  const int row = lstBxErr->currentRow() >= 0 ? lstBxErr->currentRow() : (lstBxErr->count() > 0 ? 0 : -1);
  if (FSheet && row >= 0) FSheet->RemoveErr(row, true);
}

void TfrmAppointments::UpdateActions() {
  actDtPrint->setEnabled(lstBxDt->currentRow() >= 0);
  actDoctPrint->setEnabled(lstBxDoct->currentRow() >= 0);
  actDoctEdt->setEnabled(lstBxDoct->currentRow() >= 0);
  actPrsPrint->setEnabled(lstBxPrs->currentRow() >= 0);
}

void TfrmAppointments::closeEvent(QCloseEvent* event) {
  // A window of a booking box kept open by its close question keeps this one.
  if (!CloseOwnedForms(this)) return event->ignore();
  // Stored only once closing is no longer refused by an owned window; showEvent of the next window
  // reads these four values back.
  if (gPrivVar) {
    gPrivVar->TimeSheetDtBeg = FDtBeg;
    gPrivVar->TimeSheetDtEnd = FDtEnd;
    gPrivVar->TimeSheetXScale = TrackBarX->value();
    gPrivVar->TimeSheetYScale = TrackBarY->value();
  }
  TFormBase::closeEvent(event);
  // The base class may still refuse the close, so the main form is told only after the event has
  // come back accepted.
  if (event->isAccepted()) NotifyMainFormFree(TCloseAction::caFree, 0);
}
