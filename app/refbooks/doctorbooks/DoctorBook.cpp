/*
 * Builds the windows that show one table as a grid, together with the descriptors that tell them
 * which table, columns and texts to use. The base window wires the navigator, the F2 and F9 keys
 * and the state panel to whatever data set dSrc holds at that moment, so changing dSrc redirects
 * them all. An editable book creates a data module from its descriptor, binds the grid, hooks up
 * refresh and print, and opens the list last. A read-only book attaches a list taken from
 * gDtMdLookup instead. Work started by buttons and keys runs inside Guarded, which hands
 * exceptions to AppHandleException.
 */
#include "DoctorBook.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMDoctorBook.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "WaitCursor.h"
#include "AppProc.h"
#include "DTools2Msg.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include <QFileInfo>
#include <memory>

namespace {
// Makes the descriptor of a book that maps a range of zones to a text. Field names are the prefix
// plus a suffix: GRMNCH with _ZONE_SBTR_BEG gives GRMNCH_ZONE_SBTR_BEG, and the key becomes
// GRMNCH_ID. That key also serves as sort order, checked field and the value named in the delete
// question. Titles are Cyrillic and so are read as UTF-8, while table and field names are plain
// Latin-1.
TDoctorBookDescr DoctorBookZones(const char* table, const char* prefix, const char* beg, const char* end,
                                 const char* begTitle, const char* endTitle) {
  const QString p = QString::fromLatin1(prefix);
  TDoctorBookDescr d;
  d.Table = QString::fromLatin1(table);
  d.Key = d.Order = p + QStringLiteral("_ID");
  d.Columns = {d.Key, p + QStringLiteral("_NAME"), p + QLatin1String(beg), p + QLatin1String(end)};
  d.Shown = {{d.Key, QStringLiteral("Ид")},
             {p + QLatin1String(beg), QString::fromUtf8(begTitle)},
             {p + QLatin1String(end), QString::fromUtf8(endTitle)},
             {p + QStringLiteral("_NAME"), QStringLiteral("Наименование")}};
  d.CheckField = d.Key;
  d.CheckLabel = QStringLiteral("Ид");
  d.KeyVarType = 2;
  d.Question = QStringLiteral("Удалить запись с Ид: %1 ?");
  d.QuestionFields = {d.Key};
  return d;
}
}  // namespace

const TDoctorBookDescr& DoctorBookComplaint() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for windows opened later.
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr c;
    c.Table = QStringLiteral("COMPLAINT");
    c.Columns = {QStringLiteral("CMPL_ID"), QStringLiteral("CMPL_NAME")};
    c.Shown = {{"CMPL_NAME", "Наименование"}, {"CMPL_ID", "Ид"}};
    // The id has a generator, so the grid shows it but does not let the user type it.
    c.ReadOnly = {QStringLiteral("CMPL_ID")};
    c.Key = QStringLiteral("CMPL_ID");
    c.Order = QStringLiteral("CMPL_NAME");
    c.Generator = QStringLiteral("GEN_CMPL_ID");
    c.Template = QStringLiteral("ComplaintLstR1.fr3");
    c.RepLink = QStringLiteral("frxDBDSComplaint");
    c.Question = QStringLiteral("Удалить запись с Ид: %1 ?");
    c.QuestionFields = {c.Key};
    return c;
  }();
  return d;
}
const TDoctorBookDescr& DoctorBookGarmonich() {
  static const TDoctorBookDescr d =
      DoctorBookZones("GARMONICH", "GRMNCH", "_ZONE_SBTR_BEG", "_ZONE_SBTR_END", "НачРазнЗон", "КонРазнЗон");
  return d;
}
const TDoctorBookDescr& DoctorBookCircHead() {
  static const TDoctorBookDescr d =
      DoctorBookZones("CIRCHEAD", "CRCHD", "_ZONE_NMB_BEG", "_ZONE_NMB_END", "НачЗона", "КонЗона");
  return d;
}
const TDoctorBookDescr& DoctorBookSomatich() {
  static const TDoctorBookDescr d =
      DoctorBookZones("SOMATICH", "SMTCH", "_ZONE_SM_BEG", "_ZONE_SM_END", "НачСуммаЗон", "КонСуммаЗон");
  return d;
}
const TDoctorBookDescr& DoctorBookEpicrDpzn() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr e;
    e.Table = QStringLiteral("EPICRDPZN");
    e.Columns = {QStringLiteral("EPCR_AGE_EXT_BEG"), QStringLiteral("EPCR_AGE_EXT_END"), QStringLiteral("EPCR_DPZN")};
    e.Shown = {{"EPCR_AGE_EXT_BEG", "ВозрастНач"}, {"EPCR_AGE_EXT_END", "ВозрастКон"}, {"EPCR_DPZN", "ЭпикрСрок"}};
    // The three columns together identify a row, so the key is the list
    // EPCR_AGE_EXT_BEG;EPCR_AGE_EXT_END;EPCR_DPZN. The semicolon is the separator on which
    // actPrintExecute splits a key.
    e.Key = e.Columns.join(QLatin1Char(';'));
    e.Order = QStringLiteral("EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END");
    e.Question = QStringLiteral("Удалить запись %1 %2 %3 ?");
    e.QuestionFields = e.Columns;
    e.AgeFields = e.Columns;
    // Refresh stays available on the tool bar, but without Ctrl+R.
    e.RefreshShortcut = false;
    e.CheckField = QStringLiteral("EPCR_DPZN");
    e.CheckLabel = QStringLiteral("ЭпикрСрок");
    return e;
  }();
  return d;
}

// ---------------------------------------------------------------- the base

TfrmDoctorBookBase::TfrmDoctorBookBase(QWidget* owner) : TFormBase(owner), dSrc(new TDataSource()) {
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(600, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* tools = new QToolBar(this);
  DBNavigator = new TDBNavigatorExt(this);
  DBNavigator->Button(TDBNavigatorExt::nbRefresh)->setVisible(false);
  NavigatorSetEditHints(DBNavigator);
  // The data set is looked up at the click and not when connecting, so the buttons follow a later
  // change of dSrc.
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this,
          [this](int b) { Guarded([this, b] { DataSetNavigate(dSrc->DataSet(), b); }); });
  tools->addWidget(DBNavigator);
  const auto action = [this, tools](const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    addAction(a);
    tools->addAction(a);
    return a;
  };
  actFindPict = action(QStringLiteral("Поиск по шаблону"), QKeySequence(Qt::CTRL | Qt::Key_F));
  actIncLocate = action(QStringLiteral("Поиск по первому вхождению"), QKeySequence(Qt::CTRL | Qt::Key_I));
  actLookup = action(QStringLiteral("Справочник"), QKeySequence(Qt::CTRL | Qt::Key_Return));
  actRefreshDS = action(QStringLiteral("Обновить"), QKeySequence());
  actFieldClear = action(QStringLiteral("Очистить поле"), QKeySequence());
  actPrint = action(QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P));
  // The searches and the lookup have no effect in these books.
  for (QAction* a : {actFindPict, actIncLocate, actLookup, actPrint}) a->setEnabled(false);
  connect(actFieldClear, &QAction::triggered, this, [this] {
    Guarded([this] {
      // Buttons in a tool bar take no focus when clicked, so focusWidget() is still the control
      // the user was working in. With no such control nothing happens.
      if (QWidget* w = focusWidget()) ClearDbControlField(w);
    });
  });
  layout->addWidget(tools);
  dbgEh = new TDBGridEh(this);
  dbgEh->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(dbgEh, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(200);
  StatusBar->AddPanel(100);
  layout->addWidget(StatusBar);
  dSrc->OnStateChange = [this](TDataSource*, TField*) { StatusBarShowState(StatusBar, 1, dSrc->DataSet()); };
}

TfrmDoctorBookBase::~TfrmDoctorBookBase() {
  // The handler uses StatusBar and dSrc, so it goes first and the detaching below cannot call it.
  // The grid is a child widget that is destroyed only after this body, so it must let go of dSrc
  // before dSrc is deleted.
  dSrc->OnStateChange = nullptr;
  dbgEh->SetDataSource(nullptr);
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

void TfrmDoctorBookBase::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmDoctorBookBase::SetList(TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns, bool editable) {
  dSrc->SetDataSet(ds);
  dbgEh->BindColumns(dSrc, columns);
  dbgEh->SetReadOnly(!editable);
  dSrc->AutoEdit = editable;
  // Relies on the order of the button enum: from nbInsert up to nbCount the buttons are hidden,
  // those before it stay. A later call with editable set does not bring them back.
  if (!editable)
    for (int b = TDBNavigatorExt::nbInsert; b < TDBNavigatorExt::nbCount; ++b)
      DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
}

// F2 posts the list in edit or insert, F9 puts it into edit; both keys are consumed.
void TfrmDoctorBookBase::keyPressEvent(QKeyEvent* event) {
  // The return inside the lambda leaves only the lambda, so F2 and F9 are accepted even when no
  // list is open. F9 acts in browse state alone; a list already in edit or insert is left as it
  // is.
  TDataSet* ds = dSrc->DataSet();
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9) {
    Guarded([&] {
      if (!ds || !ds->Active()) return;
      if (event->key() == Qt::Key_F2) DataSetPostIfEdit(ds);
      else if (ds->CanModify() && ds->State() == dsBrowse) ds->Edit();
    });
    return event->accept();
  }
  TFormBase::keyPressEvent(event);
}

// ---------------------------------------------------------------- editable

TfrmDoctorBook::TfrmDoctorBook(QWidget* owner, const TDoctorBookDescr& descr) : TfrmDoctorBookBase(owner) {
  DtMd = new TDtMdDoctorBook(this, gDtMdRef->DtMdObj->Database(), descr);
  SetList(DtMd->IBDS, descr.Shown, true);
  for (const QString& f : descr.ReadOnly) dbgEh->Column(f).ReadOnly = true;
  dbgEh->ApplyColumns();
  if (descr.RefreshShortcut) actRefreshDS->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(actRefreshDS, &QAction::triggered, this, [this] { Guarded([this] { actRefreshDSExecute(); }); });
  if (!descr.Template.isEmpty()) {
    connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
    // A handler that is already installed is kept and called first, so taking over the event does
    // not cut it off. Print is then re-evaluated, because its state can depend on whether the list
    // has rows.
    auto change = dSrc->OnDataChange;
    dSrc->OnDataChange = [this, change](TDataSource* s, TField* f) {
      if (change) change(s, f);
      UpdatePrintAction();
    };
  }
  // Opened last, when columns and handlers are in place. A failure does not throw out of the
  // constructor: it is reported here, and Opened stays false for AllowShow().
  Opened = DtMd->Open();
  if (!Opened) AppHandleException(this, Exception(DtMd->ErrMsg));
  UpdatePrintAction();
}

// Without a template printing is off. With one, it is on if PrintNeedsRows is false, even for a
// closed list; otherwise the list must be open and hold at least one row.
void TfrmDoctorBook::UpdatePrintAction() {
  const TDoctorBookDescr& d = DtMd->Descr();
  TDataSet* ds = DtMd->IBDS;
  actPrint->setEnabled(!d.Template.isEmpty() && (!d.PrintNeedsRows || (ds->Active() && !ds->IsEmpty())));
}

// The parts are joined without a separator after ReportDir(), so that path has to end with one.
// The complaints book gets ReportDir() followed by ChldRep/ComplaintLstR1.fr3.
QString TfrmDoctorBook::TemplatePath() const { return ReportDir() + QStringLiteral("ChldRep/") + DtMd->Descr().Template; }

void TfrmDoctorBook::actPrintExecute() {
  // The method is public and can be called without the action, so the state is worked out afresh
  // before it is tested.
  UpdatePrintAction();
  if (!actPrint->isEnabled()) return;
  const QString path = TemplatePath();
  if (!QFileInfo::exists(path)) return ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(path));
  TDataSet* ds = DtMd->IBDS;
  // Remembers the current row by its key values, one for each field of the key. An empty or closed
  // list leaves the key empty, and then no row is looked up afterwards.
  const QStringList keys = DtMd->Descr().Key.split(QLatin1Char(';'));
  QVariantList key;
  if (ds->Active() && !ds->IsEmpty())
    for (const QString& k : keys) key << ds->FieldByName(k)->Value();
  // Goes back to the remembered row in its destructor, so this also happens when loading or
  // showing the report throws. It is declared before the report and the links and therefore runs
  // after both are gone. Locate gets a bare value for a key of one field and a list of values for
  // a longer key.
  struct TBack {
    TDataSet* Ds;
    QString Keys;
    QVariantList Key;
    ~TBack() {
      if (!Key.isEmpty() && Ds->Active()) Ds->Locate(Keys, Key.size() == 1 ? Key.first() : QVariant(Key));
    }
  } back{ds, DtMd->Descr().Key, key};
  TfrxReport report;
  report.LoadFromFile(path, true);
  // The first list and every detail list with a link of its own.
  std::vector<std::unique_ptr<TfrxDBDataset>> links;
  links.push_back(std::make_unique<TfrxDBDataset>(DtMd->Descr().RepLink));
  links.back()->SetDataSet(ds);
  // Details and DetailDescr share an index, so a link name is paired with its own data set. A book
  // without details adds only the link made above.
  for (size_t i = 0; i < DtMd->Details.size(); ++i)
    if (!DtMd->DetailDescr(i).RepLink.isEmpty()) {
      links.push_back(std::make_unique<TfrxDBDataset>(DtMd->DetailDescr(i).RepLink));
      links.back()->SetDataSet(DtMd->Details[i]);
    }
  // The report receives plain pointers; the links vector owns the objects and must live until
  // ShowReport returns.
  for (auto& l : links) report.AddDataSet(l.get());
  // Runs when the data sets are attached but before the preview, so an override can still set what
  // the report needs.
  PrepareReport(report);
  ds->First();
  report.ShowReport();
}

void TfrmDoctorBook::actRefreshDSExecute() {
  TWaitCursor wait;
  DtMd->Refresh();
}

void TfrmDoctorBook::closeEvent(QCloseEvent* event) {
  // The base class may refuse the close; the list then stays open and the window alive. Otherwise
  // the window is deleted through deleteLater, since it is still handling its own event here.
  TFormBase::closeEvent(event);
  if (!event->isAccepted()) return;
  DtMd->IBDS->Close();
  deleteLater();
}

// A further book of this kind needs a descriptor function and a constructor like these; the
// behaviour comes from TfrmDoctorBook.
TfrmComplaint::TfrmComplaint(QWidget* o) : TfrmDoctorBook(o, DoctorBookComplaint()) {}
TfrmGarmonich::TfrmGarmonich(QWidget* o) : TfrmDoctorBook(o, DoctorBookGarmonich()) {}
TfrmCircHead::TfrmCircHead(QWidget* o) : TfrmDoctorBook(o, DoctorBookCircHead()) {}
TfrmSomatich::TfrmSomatich(QWidget* o) : TfrmDoctorBook(o, DoctorBookSomatich()) {}
TfrmEpicrDpzn::TfrmEpicrDpzn(QWidget* o) : TfrmDoctorBook(o, DoctorBookEpicrDpzn()) {}

// ---------------------------------------------------------------- read-only

TfrmDoctorList::TfrmDoctorList(QWidget* owner, const QString& table, const QString& idField, const QString& nameField)
    : TfrmDoctorBookBase(owner) {
  // The list is obtained from gDtMdLookup and not created here; the window only attaches it, and
  // the base destructor detaches it without closing it.
  TClientDataSet* list = gDtMdLookup->Table(table);
  SetList(list, {{idField, QStringLiteral("Ид")}, {nameField, QStringLiteral("Наименование")}}, false);
  // These windows neither edit nor reload, and no refresh handler is connected for them.
  actFieldClear->setEnabled(false);
  actRefreshDS->setEnabled(false);
}

// Table and field names must match those known to gDtMdLookup, as they are looked up by text.
TfrmAnamnez::TfrmAnamnez(QWidget* o) : TfrmDoctorList(o, "clDSAnamnez", "ANMNZ_ID", "ANMNZ_NAME") {}
TfrmNPR::TfrmNPR(QWidget* o) : TfrmDoctorList(o, "clDSNPR", "NPR_ID", "NPR_NAME") {}
TfrmNPR46::TfrmNPR46(QWidget* o) : TfrmDoctorList(o, "clDSNPR46", "NPR46_ID", "NPR46_NAME") {}
TfrmFuncSost::TfrmFuncSost(QWidget* o) : TfrmDoctorList(o, "clDSFuncSost", "FST_ID", "FST_NAME") {}
TfrmRezistent::TfrmRezistent(QWidget* o) : TfrmDoctorList(o, "clDSRezistent", "RZSTN_ID", "RZSTN_NAME") {}
