/*
 * Edits one sick-leave certificate, or its copy or duplicate, on a row the data module has already
 * opened; FEdtKind picks the dataset and what may be changed. The constructor builds and wires the
 * controls, and the first show binds them to the dataset from Row(). From then on input goes into
 * the row's fields, the row's change events come back through RefreshTexts, and UpdateActions
 * recomputes which commands are allowed. The periods off work live in a second dataset with its
 * own editor, and the module's item counter must be kept in step with it.
 */
#include "HospSheetEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DBGridEh.h"
#include "DMHospSheet.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "HospSheetCtl.h"
#include "HospSheetItmEdt.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PersChild.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// Shows the text of each pair and keeps its key as the item's data, which is what gets compared
// with and written to the field. Filling an empty combo makes item 0 current, so it has to happen
// before the change handler is connected.
QComboBox* hspEdtCombo(QWidget* owner, const char* name, const THspShCodeLst& items, const QString& hint) {
  auto* c = new QComboBox(owner);
  c->setObjectName(QLatin1String(name));
  for (const auto& [key, text] : items) c->addItem(text, key);
  c->setToolTip(hint);
  return c;
}

// The item of the key (trimmed), the first when none matches.
void hspEdtSelect(QComboBox* c, const QString& key) {
  // findData gives -1 for an unknown key. The fallback is item 0 only if that item's key is empty;
  // otherwise nothing is selected, so a real code is not shown in place of an unknown one.
  // Trimming lets a padded "09 " find the item "09".
  const int i = c->findData(key.trimmed());
  c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 && c->itemData(0).toString().isEmpty() ? 0 : -1));
}

}  // namespace

// Needs neither the module nor the kind: the handlers connected here read Dm, FEdtKind and Row()
// when they run, not now. Both must be set before the window is first shown, because FormShow uses
// the row without a null check.
TfrmHospSheetEdt::TfrmHospSheetEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmHospSheetEdt"));
  SetHelpContext(540);
  auto* lay = new QVBoxLayout(this);
  auto edit = [this](const char* name, const char* hint = nullptr) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    if (hint) e->setToolTip(QString::fromUtf8(hint));
    return e;
  };
  auto text = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    SetNameColor(l);
    return l;
  };
  auto* head = new QHBoxLayout;
  lblPrsDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);

  edNmb = edit("edNmb", "№ больничного листа");
  dtRegstr = NewDateEdit(this, "dtRegstr");
  dtCreate = NewDateEdit(this, "dtCreate");
  chBxPrimary = new QCheckBox(QStringLiteral("Первичный"), this);
  chBxPrimary->setObjectName(QStringLiteral("chBxPrimary"));
  txtNmbPar = text("txtNmbPar");
  txtNmbPar->setToolTip(QStringLiteral("№ предыдущего больничного листа"));
  edJobName = edit("edJobName");
  cmbDestTp = hspEdtCombo(this, "cmbDestTp", HspShDestTpLst(), QStringLiteral("Вид места работы"));
  cmbCause = hspEdtCombo(this, "cmbCause", HspShCauseLst(), QStringLiteral("Код причины нетрудоспособности"));
  cmbCauseAdd =
      hspEdtCombo(this, "cmbCauseAdd", HspShCauseAddLst(), QStringLiteral("Дополнительный код причины нетрудоспособности"));
  txtPrsCs = edit("txtPrsCs");
  txtPrs1 = edit("txtPrs1");
  txtPrs2 = edit("txtPrs2");
  // These boxes show descriptions, not codes, so they can't be typed into; their fields change
  // through the lookup and clear commands alone.
  for (QLineEdit* e : {txtPrsCs, txtPrs1, txtPrs2}) e->setReadOnly(true);
  edNmbNext = edit("edNmbNext");
  cmbOther = hspEdtCombo(this, "cmbOther", HspShOtherLst(), QString());
  lblWorkBeg = new QLabel(QStringLiteral("Приступить к работе с"), this);
  dtWorkBeg = NewDateEdit(this, "dtWorkBeg");
  dtWorkBeg->setToolTip(QStringLiteral("Дата, с которой необходимо приступить к работе|Поле активно только при "
                                       "отсутствии значения поля 'Код: \"Иное\"'"));
  edDsEnd = edit("edDsEnd", "Диагноз при закрытии больничного листа");
  txtDsEnd = text("txtDsEnd");
  edDoctEnd = edit("edDoctEnd", "Код врача закрывшего больничный лист");
  txtDoctEnd = text("txtDoctEnd");
  txtLpuEnd = edit("txtLpuEnd");
  txtLpuEnd->setReadOnly(true);
  edPodrEnd = edit("edPodrEnd", "Код подразделение закрытия больничного листа");
  txtPodrEnd = text("txtPodrEnd");

  // The number given to HspCodeRow ties a box to its field: the same tags 1 to 7 are the cases of
  // LookupClick and, for 3, 5, 6 and 7, the choices of ClearClick. A new box needs its tag in all
  // of these places and in the range check of actLookup.
  auto lookup = [this](int tag) { RunClick([this, tag] { LookupClick(tag); }); };
  auto clear = [this](int tag) { RunClick([this, tag] { ClearClick(tag); }); };
  auto* grid = new QGridLayout;
  // The row counter moves on inside the last cell added to each grid row (r++), so a cell added
  // after that one lands in the next row.
  int r = 0;
  auto label = [this](const char* caption) { return new QLabel(QString::fromUtf8(caption), this); };
  grid->addWidget(label("* №"), r, 0);
  grid->addWidget(edNmb, r, 1);
  grid->addWidget(label("Дата оформления"), r, 2);
  grid->addWidget(dtRegstr, r++, 3);
  grid->addWidget(label("* Дата выдачи"), r, 0);
  grid->addWidget(dtCreate, r, 1);
  grid->addWidget(chBxPrimary, r, 2);
  auto* par = new QHBoxLayout;
  par->addWidget(label("№ предыдущего"));
  par->addWidget(txtNmbPar, 1);
  grid->addLayout(par, r++, 3);
  grid->addWidget(label("Место работы"), r, 0);
  grid->addWidget(edJobName, r, 1);
  grid->addWidget(label("Вид места работы"), r, 2);
  grid->addWidget(cmbDestTp, r++, 3);
  grid->addWidget(label("* Код"), r, 0);
  grid->addWidget(cmbCause, r, 1);
  grid->addWidget(label("Доп. код"), r, 2);
  grid->addWidget(cmbCauseAdd, r++, 3);
  grid->addWidget(label("Курс лечения"), r, 0);
  grid->addLayout(HspCodeRow(this, txtPrsCs, 5, nullptr, lookup, clear), r++, 1, 1, 3);
  grid->addWidget(label("По уходу 1"), r, 0);
  grid->addLayout(HspCodeRow(this, txtPrs1, 6, nullptr, lookup, clear), r, 1);
  grid->addWidget(label("По уходу 2"), r, 2);
  grid->addLayout(HspCodeRow(this, txtPrs2, 7, nullptr, lookup, clear), r++, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  lay->addLayout(grid);

  auto* grItm = new QGroupBox(QStringLiteral("Освобождение от работы"), this);
  grItm->setObjectName(QStringLiteral("grBxItm"));
  auto* itmLay = new QVBoxLayout(grItm);
  auto* bar = new QToolBar(grItm);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  actItmIns = NewWindowAction(this, QStringLiteral("Добавить"), "actItmIns", QKeySequence(), QStringLiteral("DATASETINSERT"));
  actItmIns->setToolTip(QStringLiteral("Добавить новую запись"));
  actItmEdt = NewWindowAction(this, QStringLiteral("Изменить"), "actItmEdt", QKeySequence(), QStringLiteral("DATASETEDIT"));
  actItmDel = NewWindowAction(this, QStringLiteral("Удалить"), "actItmDel", QKeySequence(), QStringLiteral("DATASETDELETE"));
  actItmPrint = NewWindowAction(this, QStringLiteral("Печать продления"), "actItmPrint", QKeySequence(), QStringLiteral("PRINT"));
  bar->addActions({actItmIns, actItmEdt, actItmDel, actItmPrint});
  itmLay->addWidget(bar);
  dbgItm = new TDBGridEh(grItm);
  dbgItm->setObjectName(QStringLiteral("dbgItm"));
  dbgItm->SetReadOnly(true);
  dbgItm->setSelectionBehavior(QAbstractItemView::SelectRows);
  itmLay->addWidget(dbgItm);
  lay->addWidget(grItm, 1);
  connect(actItmIns, &QAction::triggered, this, [this] { RunClick([this] { ItmInsClick(); }); });
  connect(actItmEdt, &QAction::triggered, this, [this] { RunClick([this] { ItmEdtClick(); }); });
  connect(actItmDel, &QAction::triggered, this, [this] { RunClick([this] { ItmDelClick(); }); });
  connect(actItmPrint, &QAction::triggered, this, [this] { RunClick([this] { ItmPrintClick(); }); });
  // Goes the same way as the edit command; ItmEdtClick checks the action's state itself, so an
  // empty list or a copy opens no editor.
  connect(dbgItm, &QAbstractItemView::doubleClicked, actItmEdt, &QAction::trigger);

  auto* grid2 = new QGridLayout;
  r = 0;
  grid2->addWidget(label("Продолжение №"), r, 0);
  grid2->addWidget(edNmbNext, r, 1);
  grid2->addWidget(label("Код: \"Иное\""), r, 2);
  grid2->addWidget(cmbOther, r++, 3);
  grid2->addWidget(lblWorkBeg, r, 0);
  grid2->addWidget(dtWorkBeg, r, 1);
  grid2->addWidget(label("DS закрытия"), r, 2);
  // No clear button for the typed code boxes (tags 1, 2 and 4): their text can be deleted by hand,
  // while the read-only boxes have no other way to be emptied.
  grid2->addLayout(HspCodeRow(this, edDsEnd, 1, txtDsEnd, lookup, nullptr), r++, 3);
  grid2->addWidget(label("Врач закрытия"), r, 0);
  grid2->addLayout(HspCodeRow(this, edDoctEnd, 2, txtDoctEnd, lookup, nullptr), r, 1);
  grid2->addWidget(label("ЛПУ закрытия"), r, 2);
  grid2->addLayout(HspCodeRow(this, txtLpuEnd, 3, nullptr, lookup, clear), r++, 3);
  grid2->addWidget(label("Подразделение закрытия"), r, 0);
  grid2->addLayout(HspCodeRow(this, edPodrEnd, 4, txtPodrEnd, lookup, nullptr), r++, 1, 1, 3);
  grid2->setColumnStretch(1, 1);
  grid2->setColumnStretch(3, 1);
  lay->addLayout(grid2);
  lay->addWidget(new QLabel(QStringLiteral("* Поля обязательные для заполнения"), this));

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actOk->setToolTip(QStringLiteral("Записать "));
  actApply = NewWindowAction(this, QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A));
  actApply->setToolTip(QStringLiteral("Применить изменения"));
  actPrint = NewWindowAction(this, QStringLiteral("Печать"), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("PRINT"));
  actPrint->setToolTip(QStringLiteral("Печать бланка"));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actLookup->setToolTip(QStringLiteral("Вызов справочника"));
  actClear = NewWindowAction(this, QStringLiteral("Очистить"), "actClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  actClear->setToolTip(QStringLiteral("Очистить поле "));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  // The state is worked out again at the moment of the command and then tested, so a shortcut or
  // button acts on the row as it is now and not as it was at the last refresh.
  connect(actApply, &QAction::triggered, this, [this] {
    UpdateActions();
    if (actApply->isEnabled()) RunClick([this] { ApplyClick(); });
  });
  connect(actPrint, &QAction::triggered, this, [this] {
    UpdateActions();
    if (actPrint->isEnabled()) RunClick([this] { PrintClick(); });
  });
  // The shortcut has no box of its own and takes the one with the focus. An untagged control gives
  // tag 0, which the range check drops; for the clear command below, ClearClick finds no field for
  // 0 and does nothing.
  connect(actLookup, &QAction::triggered, this, [this, lookup] {
    const int tag = FocusedTag();
    if (FEdtKind == 0 && tag >= 1 && tag <= 7) lookup(tag);
  });
  connect(actClear, &QAction::triggered, this, [this, clear] {
    if (FEdtKind == 0) clear(FocusedTag());
  });
  auto* buttons = new QHBoxLayout;
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnPrint = new QPushButton(ImageIcon(QStringLiteral("PRINT")), QStringLiteral("Печать"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
  // then press Apply or Print.
  for (QPushButton* b : {btnApply, btnPrint}) b->setAutoDefault(false);
  connect(btnApply, &QPushButton::clicked, actApply, &QAction::trigger);
  connect(btnPrint, &QPushButton::clicked, actPrint, &QAction::trigger);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnPrint);
  buttons->addStretch(1);
  buttons->addWidget(OkCancelHelpButtons(
      this, [this] { RunClick([this] { OkClick(); }); }, [this] { ShowHelpTopic(HelpContext(), QString()); }));
  lay->addLayout(buttons);

  // Combos write their key into the row.
  auto combo = [this](QComboBox* c, const char* field, std::function<void(const QString&)> after) {
    // Fires for program changes too, hence the FFilling test. Example: the field holds "09 " and
    // the user picks "12"; the trimmed old key "09" differs, the row goes into edit, "12" is
    // written and `after` receives "09". By the time `after` runs, the row already holds the new
    // key.
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, field, after](int) {
      if (FFilling) return;
      TDataSet* ds = Row();
      if (!ds || !ds->Active()) return;
      RunClick([this, c, field, after, ds] {
        TField* f = ds->FieldByName(QLatin1String(field));
        const QString before = f->AsString().trimmed();
        const QString key = c->currentData().toString();
        // Picking the stored key again must not put the row into edit, or Apply would light up
        // with nothing changed.
        if (before == key) return;
        DataSetEnsureEdit(ds);
        // The empty item means no code and is stored as Null, not as an empty string.
        if (key.isEmpty()) f->Clear();
        else f->SetAsString(key);
        if (after) after(before);
      });
    });
  };
  combo(cmbDestTp, "HSPSH_DESTTP_ID", nullptr);
  combo(cmbCause, "HSPSH_CD_CAUSE_DSBLTY", [this](const QString& before) { CauseChanged(before); });
  combo(cmbCauseAdd, "HSPSH_CD_CAUSE_DSBLTY_ADD", nullptr);
  combo(cmbOther, "HSPSH_CD_OTHER", [this](const QString&) { OtherChanged(); });
  // What RefreshTexts disables for a copy or duplicate. edNmb is left out because the number can
  // be changed in every kind, and edJobName because it depends on the kind. The lookup and clear
  // buttons are not listed either; LookupClick and ClearClick return at once for these kinds.
  CopyLocked = {dtRegstr, dtCreate, chBxPrimary, cmbDestTp, txtPrsCs, cmbCause, cmbCauseAdd, txtPrs1, txtPrs2,
                cmbOther, edNmbNext, dtWorkBeg, lblWorkBeg, edDsEnd, edDoctEnd, txtLpuEnd, edPodrEnd, dbgItm, bar};
  resize(794, 484);
}

// The grid is a child widget and outlives this body, so it must let go of FSrcItm before that
// source is deleted. If the window was never shown, both sources are still null and the deletes do
// nothing.
TfrmHospSheetEdt::~TfrmHospSheetEdt() {
  dbgItm->SetDataSource(nullptr);
  delete FSrc;
  delete FSrcItm;
}

// Kind 1 is the copy, 2 the duplicate, anything else the certificate itself. Null until the module
// is set, which the callers that can run that early test for.
TDataSet* TfrmHospSheetEdt::Row() const {
  if (!Dm) return nullptr;
  return FEdtKind == 1 ? static_cast<TDataSet*>(Dm->IBqryHspShCopyEdt)
                       : FEdtKind == 2 ? static_cast<TDataSet*>(Dm->IBqryHspShDublEdt) : Dm->IBqryHspShEdt;
}

// A control without the "tag" property yields an invalid variant, which converts to 0, the same as
// no focus at all.
int TfrmHospSheetEdt::FocusedTag() const {
  QWidget* w = focusWidget();
  return w ? w->property("tag").toInt() : 0;
}

// Spontaneous events come from the window system, for instance on restoring a minimised window.
// FSrc is created at the end of Bind, so its being null marks the first show; binding a second
// time would replace both sources and leak the old ones.
void TfrmHospSheetEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!event->spontaneous() && !FSrc) FormShow();
}

// The dataset must already be open and in its final state, since dsInsert is what picks the "new"
// caption: kind 2 in insert state takes captions[2][1], "Дубликат больничного листа (создание)".
void TfrmHospSheetEdt::FormShow() {
  TDataSet* ds = Row();
  const bool isNew = ds->State() == dsInsert;
  static const char* const captions[3][2] = {{"Больничный лист", "Больничный лист (новый)"},
                                              {"Копия больничного листа", "Копия больничного листа (создание)"},
                                              {"Дубликат больничного листа", "Дубликат больничного листа (создание)"}};
  setWindowTitle(QString::fromUtf8(captions[FEdtKind][isNew ? 1 : 0]));
  if (Dm->Person()) {
    QString descr;
    Dm->Person()->GetDescrText(false, descr);
    lblPrsDescr->setText(descr);
  }
  Bind();
}

// Runs once. The boxes are bound first and FSrc is attached last; the handlers are assigned only
// after the source exists, so the first fill is made by hand at the end.
void TfrmHospSheetEdt::Bind() {
  TDataSet* ds = Row();
  FSrcItm = new TDataSource(Dm->IBqryHspShItmEdt);
  // Moving through or changing the items affects the item buttons and also Apply and Print, so
  // each change recomputes them all.
  FSrcItm->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  dbgItm->BindColumns(FSrcItm, {{"HSPSHITM_DT_BEG", "Дата нач"},
                                {"HSPSHITM_DT_END", "Дата кон"},
                                {"C_DAY_CNT", "Дней"},
                                {"C_DOCT_DESCR", "Врач"},
                                {"C_MDSPC_DESCR", "Специальность"},
                                {"C_LPU_DESCR", "ЛПУ"},
                                {"PODR_NAME_JOIN", "Подразделение"},
                                {"C_DOCT_DESCR_VK", "Председатель ВК"}});
  BindBox(edNmb, ds, "HSPSH_NMB");
  BindBox(dtRegstr, ds, "HSPSH_DT_REGSTR");
  BindBox(dtCreate, ds, "HSPSH_DT_CREATE");
  BindBox(chBxPrimary, ds, "HSPSH_PRIMARY");
  BindBox(edJobName, ds, "HSPSH_JOB_NAME");
  BindBox(edNmbNext, ds, "HSPSH_NMB_NEXT");
  BindBox(dtWorkBeg, ds, "HSPSH_DT_WORK_BEG");
  BindBox(edDsEnd, ds, "DSUN_CD_END");
  BindBox(edDoctEnd, ds, "DOCT_CD_END");
  BindBox(edPodrEnd, ds, "PODR_CD_JOIN_END");
  // After the binders, so that the locks of a copy or duplicate come last.
  FSrc = new TDataSource(ds);
  // A change of a code also changes the names looked up from it, so every data change refills the
  // unbound labels, boxes and combos.
  FSrc->OnDataChange = [this](TDataSource*, TField*) { RefreshTexts(); };
  FSrc->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  RefreshTexts();
  // Besides setting the lock, this can ask its question right at opening, if the row is in edit or
  // insert and holds both the "Иное" code and a return-to-work date.
  OtherChanged();
}

// Carries the row's values to the controls that have no binder of their own, then sets the locks
// and commands. It can be called at any time; with no module or a closed dataset it does nothing.
void TfrmHospSheetEdt::RefreshTexts() {
  TDataSet* ds = Row();
  if (!ds || !ds->Active()) return;
  // Selecting an item fires currentIndexChanged at once, and the flag keeps that from being
  // written back. Without it a code missing from the list, shown as blank, would be cleared in the
  // row just by being displayed.
  FFilling = true;
  hspEdtSelect(cmbDestTp, HspFieldText(ds, "HSPSH_DESTTP_ID"));
  hspEdtSelect(cmbCause, HspFieldText(ds, "HSPSH_CD_CAUSE_DSBLTY"));
  hspEdtSelect(cmbCauseAdd, HspFieldText(ds, "HSPSH_CD_CAUSE_DSBLTY_ADD"));
  hspEdtSelect(cmbOther, HspFieldText(ds, "HSPSH_CD_OTHER"));
  FFilling = false;
  txtNmbPar->setText(HspFieldText(ds, "HSPSH_NMB_PAR"));
  txtPrsCs->setText(HspFieldText(ds, "C_PRSCS_DESCR"));
  txtPrs1->setText(HspFieldText(ds, "C_PRS_DESCR_1"));
  txtPrs2->setText(HspFieldText(ds, "C_PRS_DESCR_2"));
  txtDsEnd->setText(HspFieldText(ds, "DS_NAME_JOIN_END"));
  txtDoctEnd->setText(HspFieldText(ds, "C_DOCT_DESCR_END"));
  txtLpuEnd->setText(HspFieldText(ds, "C_LPU_DESCR_END"));
  txtPodrEnd->setText(HspFieldText(ds, "PODR_NAME_JOIN_END"));
  // A copy changes only its number and employer, a duplicate only its number.
  if (FEdtKind != 0) {
    // Set again on every refresh, not just at opening, so the locks hold even if something has
    // enabled a box in between.
    for (QWidget* w : CopyLocked) w->setEnabled(false);
    edJobName->setEnabled(FEdtKind == 1);
  } else {
    // The return-to-work date may be entered only while the "Иное" code is blank; OtherChanged
    // applies the same rule and the two must agree.
    const bool other = !HspFieldText(ds, "HSPSH_CD_OTHER").trimmed().isEmpty();
    lblWorkBeg->setEnabled(!other);
    dtWorkBeg->setEnabled(!other);
  }
  UpdateActions();
}

// Apply and Print are exact opposites: a blank can be printed only when nothing waits to be
// written. Example: the certificate is in browse but one item was added and is still pending, so
// `pending` is true, Apply is on and Print is off until the post succeeds.
void TfrmHospSheetEdt::UpdateActions() {
  TDataSet* ds = Row();
  TDataSet* itm = Dm ? Dm->IBqryHspShItmEdt : nullptr;
  if (!ds || !itm) return;
  const bool editing = ds->State() == dsEdit || ds->State() == dsInsert;
  // Items belong to the certificate alone, so for a copy or duplicate their state must not turn
  // Apply on.
  const bool pending = FEdtKind == 0 && itm->Active() && (itm->UpdatesPending() || itm->State() != dsBrowse);
  actApply->setEnabled(editing || pending || (ds->Active() && ds->UpdatesPending()));
  btnApply->setEnabled(actApply->isEnabled());
  actPrint->setEnabled(!actApply->isEnabled());
  btnPrint->setEnabled(actPrint->isEnabled());
  const bool items = itm->Active() && !itm->IsEmpty();
  // Allows at most three periods: at a count of 2 a third can be added, which makes it 3 and
  // disables the command. The module's counter is tested, not the dataset, so every insert and
  // delete has to update it.
  actItmIns->setEnabled(FEdtKind == 0 && Dm->ItmCount() <= 2);
  actItmEdt->setEnabled(FEdtKind == 0 && items);
  actItmDel->setEnabled(FEdtKind == 0 && items);
  actItmPrint->setEnabled(items);
  actLookup->setEnabled(FEdtKind == 0);
  actClear->setEnabled(FEdtKind == 0);
}

// Keeps the "Иное" code and the return-to-work date from standing together. The lock is set first,
// then the user is asked whether to clear a date already entered; on Cancel both values stay.
void TfrmHospSheetEdt::OtherChanged() {
  TDataSet* ds = Row();
  const bool set = !HspFieldText(ds, "HSPSH_CD_OTHER").trimmed().isEmpty();
  const bool enable = !set && FEdtKind == 0;
  lblWorkBeg->setEnabled(enable);
  dtWorkBeg->setEnabled(enable);
  // Nothing to ask when the code is blank, the combos are being filled or the date is empty. In
  // browse state there is no open edit in which the date could be cleared.
  if (!set || FFilling || ds->FieldByName(QStringLiteral("HSPSH_DT_WORK_BEG"))->IsNull() || ds->State() == dsBrowse)
    return;
  if (AskOkCancel(QStringLiteral("Поле 'Приступить к работе с' заполняется при отсутствии значения поля 'Код: "
                                 "\"Иное\"'.\rОчистить поле с данными 'Приступить к работе с'?")))
    ds->FieldByName(QStringLiteral("HSPSH_DT_WORK_BEG"))->Clear();
}

// The old key passed in isn't needed: the new cause is read from the row, where the combo handler
// has just written it. That handler has also put the row into edit, which the Clear calls below
// rely on.
void TfrmHospSheetEdt::CauseChanged(const QString&) {
  TDataSet* ds = Row();
  const QString cause = HspFieldText(ds, "HSPSH_CD_CAUSE_DSBLTY");
  const bool care = !ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_1"))->IsNull() ||
                    !ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_2"))->IsNull();
  // Asks only if the new cause doesn't allow care and at least one cared-for person is set. OK
  // empties both persons; Cancel keeps them along with the new cause.
  if (HspShCauseAllowsCare(cause) || !care) return;
  if (AskOkCancel(QStringLiteral("Поля 'По уходу' заполняются только для кодов: 09, 12, 13, 14, 15.\rОчистить поля с "
                                 "данными 'По уходу'?"))) {
    ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_1"))->Clear();
    ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_2"))->Clear();
  }
}

// Closes only when the post reports success; after a failure the window stays open with the input
// still in place.
void TfrmHospSheetEdt::OkClick() {
  const bool ok = FEdtKind == 1 ? Dm->PostCopy() : FEdtKind == 2 ? Dm->PostDubl() : Dm->PostHspSh();
  if (ok) SetModalResult(QDialog::Accepted);
}

// Cancels the certificate in the module before the window closes. For a copy or duplicate nothing
// is cancelled here, and the row keeps its state.
void TfrmHospSheetEdt::reject() {
  if (FEdtKind == 0) Dm->CancelHspSh();
  TFormBase::reject();
}

// Writes without closing. A copy or duplicate has no items to restore, so it needs just the post
// and fresh button states.
void TfrmHospSheetEdt::ApplyClick() {
  if (FEdtKind != 0) {
    FEdtKind == 1 ? Dm->PostCopy() : Dm->PostDubl();
    UpdateActions();
    return;
  }
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  // The begin date of the current item is taken before the post and used afterwards to return to
  // the same item. An empty list gives Null, and then, as after a failed post, the search is
  // skipped; the grid and texts are refreshed either way.
  const QVariant beg = itm->Active() && !itm->IsEmpty() ? itm->FieldValue(QStringLiteral("HSPSHITM_DT_BEG")) : VarNull();
  if (Dm->PostHspSh() && !VarIsClear(beg)) itm->Locate(QStringLiteral("HSPSHITM_DT_BEG"), beg);
  dbgItm->SyncDataSet();
  RefreshTexts();
}

// The certificate is found by its id in every kind; a copy or duplicate also hands over its own
// number, while kind 0 passes an empty one.
void TfrmHospSheetEdt::PrintClick() {
  TDataSet* ds = Row();
  Dm->PrintBlank(ds->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger(),
                 FEdtKind == 0 ? QString() : ds->FieldByName(QStringLiteral("HSPSH_NMB"))->AsString(), FEdtKind, true);
}

void TfrmHospSheetEdt::LookupClick(int tag) {
  if (FEdtKind != 0) return;
  TDataSet* ds = Row();
  TDtMdLookup* l = gDtMdLookup;
  Word keyIdx = 0;
  QString caption;
  auto show = [ds](const char* field, TIBQuery* q, Word key, const QString& cap) {
    // A lookup that yields no query opens no window and leaves the field alone.
    if (q) ShowLookupEhForField(ds, QLatin1String(field), q, false, key, cap);
  };
  switch (tag) {
    case 1: show("DSUN_CD_END", l->GetDgnsLookupQry(QString(), keyIdx, caption), keyIdx, caption); break;
    case 2: show("DOCT_CD_END", l->GetDoctLookupQry(QStringLiteral("1"), -1, keyIdx, caption), keyIdx, caption); break;
    case 3: {
      // The list of institutions is taken as of the issue date, or as of today while that date is
      // empty.
      const QVariant dt = ds->FieldValue(QStringLiteral("HSPSH_DT_CREATE"));
      show("LPU_ID_END", l->GetLpuLookupQry(VarIsClear(dt) ? Today() : dt.toDate(), keyIdx, caption), keyIdx, caption);
      break;
    }
    case 4:
      show("PODR_CD_JOIN_END",
           l->GetPodrLookupQry(int(VarToIntDef(ds->FieldValue(QStringLiteral("LPU_ID_END")), -1)), keyIdx, caption), keyIdx,
           caption);
      break;
    case 5:
      show("PRSCS_ID", l->GetPrsCsLookupQry(int(VarToIntDef(ds->FieldValue(QStringLiteral("PRS_ID")), -1)), keyIdx, caption),
           keyIdx, caption);
      break;
    case 6:
    case 7: {
      // The dependants of the certificate's patient; the one chosen becomes the person under care.
      TDtMdPers pers(nullptr, DtMdObj);
      // A temporary module is loaded with the certificate's patient as of the working date, or
      // today without gPrivVar. If loading fails, the error is shown and the row isn't touched.
      // The row goes into edit only once a person has been chosen, so leaving the list without a
      // choice changes nothing.
      pers.Person->SetId(int(VarToIntDef(ds->FieldValue(QStringLiteral("PRS_ID")), -1)));
      if (!pers.Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) {
        ShowErrorMsg(pers.Person->LastError());
        return;
      }
      if (ExecPersChild(DtMdObj, &pers, false)) {
        DataSetEnsureEdit(ds);
        ds->FieldByName(tag == 6 ? QStringLiteral("HSPSH_PRS_ID_1") : QStringLiteral("HSPSH_PRS_ID_2"))
            ->SetValue(pers.PrsCdFind);
      }
      break;
    }
    default: break;
  }
  RefreshTexts();
}

// Only tags 3, 5, 6 and 7 have a field here. Any other tag returns before DataSetEnsureEdit, so
// clearing in the wrong place doesn't leave the row in edit.
void TfrmHospSheetEdt::ClearClick(int tag) {
  if (FEdtKind != 0) return;
  const char* field = tag == 3 ? "LPU_ID_END" : tag == 5 ? "PRSCS_ID" : tag == 6 ? "HSPSH_PRS_ID_1"
                      : tag == 7 ? "HSPSH_PRS_ID_2" : nullptr;
  if (!field) return;
  TDataSet* ds = Row();
  DataSetEnsureEdit(ds);
  ds->FieldByName(QLatin1String(field))->Clear();
  RefreshTexts();
}

// CalcNextItmDtBeg comes before Append because it can refuse, and then no empty row has been
// started. The row is appended before the editor opens, so the editor works on the new item.
void TfrmHospSheetEdt::ItmInsClick() {
  if (!actItmIns->isEnabled() || !Dm->CalcNextItmDtBeg()) return;
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  std::unique_ptr<TfrmHospSheetItmEdt> edt(TFormBase::CreateObj<TfrmHospSheetItmEdt>(nullptr, DtMdObj));
  edt->SetDtMdHospSheet(Dm);
  itm->Append();
  // The counter grows only on OK; any other result must cancel the appended row, or a blank item
  // would stay in the list.
  if (edt->exec() == QDialog::Accepted) Dm->SetItmCount(short(Dm->ItmCount() + 1));
  else DataSetCancelEdit(itm);
  dbgItm->SyncDataSet();
  UpdateActions();
}

// Works on the current item. The number of items can't change here, so the dialog's result isn't
// used and the counter is left alone.
void TfrmHospSheetEdt::ItmEdtClick() {
  if (!actItmEdt->isEnabled()) return;
  std::unique_ptr<TfrmHospSheetItmEdt> edt(TFormBase::CreateObj<TfrmHospSheetItmEdt>(nullptr, DtMdObj));
  edt->SetDtMdHospSheet(Dm);
  edt->exec();
  dbgItm->SyncDataSet();
  UpdateActions();
}

void TfrmHospSheetEdt::ItmDelClick() {
  TDataSet* itm = Dm->IBqryHspShItmEdt;
  if (!actItmDel->isEnabled()) return;
  if (!AskOkCancel(QStringLiteral("Удалить запись с 'Дата нач': %1 ?")
                       .arg(itm->FieldByName(QStringLiteral("HSPSHITM_DT_BEG"))->DisplayText())))
    return;
  // Deletes the current item, the one whose date was quoted in the question, and lowers the
  // counter, never below 0. Going from 3 to 2 makes UpdateActions allow adding again.
  itm->Delete();
  Dm->SetItmCount(short(std::max(0, Dm->ItmCount() - 1)));
  dbgItm->SyncDataSet();
  UpdateActions();
}

// Makes no check of its own and relies on UpdateActions, which enables actItmPrint only while the
// list has items.
void TfrmHospSheetEdt::ItmPrintClick() { Dm->PrintItmBlank(); }
