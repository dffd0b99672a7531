/*
 * Edits one row of the module's IBqryExtrNtfEdt together with its laboratory studies, which sit in
 * a second query, IBqryExtrNtfLbStdEdt. The caller hands over the module, the id and the mode
 * before showing the window; the show event then opens the row, binds the text, date and check
 * boxes to its fields and fills the combo boxes. Bound boxes pass their values on through field
 * binders, while the combo boxes keep their choice to themselves until OK copies it into the row.
 * OK stores, checks and applies in that order, and cancelling goes through the module's
 * CancelExtraNotif. A data source reports state and data changes, which refresh the status label
 * and the looked-up names.
 */
#include "ExtraNotifEdt.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DataSet.h"
#include "DMExtraNotif.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The lookup kinds of the tagged controls.
enum TLookupTag { ltDgns = 1, ltLpuConf = 2, ltMdSpc = 3, ltUslGrp = 4, ltLpuFind = 5, ltLabStudy = 6 };

// The tag is kept as the dynamic property "Tag", which FocusedTag and LookupFor read back to
// choose the lookup. Read-only boxes show a description or a summary, so their content changes
// only through a lookup or a clear.
QLineEdit* NewEdit(QWidget* owner, const char* name, int tag, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  e->setProperty("Tag", tag);
  return e;
}

QDateEdit* NewDate(QWidget* owner, const char* name) {
  QDateEdit* d = NewDateEdit(owner, name);
  d->setProperty("Tag", int(ltDgns));
  return d;
}

QComboBox* NewCombo(QWidget* owner, const char* name) {
  auto* c = new QComboBox(owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

QCheckBox* NewCheck(QWidget* owner, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

// Held as plain source bytes, so LabStudyDialog converts it with fromUtf8 before handing it to the
// check list.
const char* const cLabValueName = "Лабораторное подтверждение";

}  // namespace

// The two callbacks use labels that BuildControls makes later. That order works because the source
// gets its dataset only in FormShow. The minimum height is taken after the build, when the layout
// can give a real size hint.
TfrmExtraNotifEdt::TfrmExtraNotifEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmExtraNotifEdt"));
  setWindowTitle(QStringLiteral("Экстренное извещение"));
  SetPosition(TFormPosition::poScreenCenter);
  FSource = new TDataSource();
  FSource->OnStateChange = [this](TDataSource*, TField*) { ShowState(); };
  FSource->OnDataChange = [this](TDataSource*, TField*) { ShowDsName(); };
  BuildControls();
  resize(720, 700);
  setMinimumHeight(sizeHint().height());
}

// The combo boxes are still alive in this body, since Qt deletes child widgets later, so their
// item objects can be freed here. The source is not a Qt child: it is detached from the module's
// query, which may live on, and then deleted by hand.
TfrmExtraNotifEdt::~TfrmExtraNotifEdt() {
  FreeLists();
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmExtraNotifEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  lblDSStatus = new QLabel(this);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  lblDSStatus->setMinimumWidth(ScaleValue(100));
  lblDSStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  head->addWidget(lblDSStatus);
  lay->addLayout(head);

  auto* grid = new QGridLayout();
  int row = 0;
  // The buttons receive the address of this handler, so it is static and outlives the call. It
  // captures nothing and finds its editor through the window of the box, which lets several
  // editors share it.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmExtraNotifEdt*>(box->window())) f->RunClick([f, box] { f->LookupFor(box); });
  };
  // Puts a caption in column 0 and the control, with an optional button beside it, in column 1,
  // then moves the shared row counter on by one. Rows therefore appear in the order of the calls.
  // The label argument hands the caption back for rows that are later enabled and disabled.
  auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr, QLabel** label = nullptr) {
    auto* l = new QLabel(caption, this);
    if (label) *label = l;
    grid->addWidget(l, row, 0);
    auto* line = new QHBoxLayout();
    line->addWidget(w, 1);
    if (extra) line->addWidget(extra);
    grid->addLayout(line, row++, 1);
  };
  dbDtEdExNtfDt = NewDate(this, "dbDtEdExNtfDt");
  dbEdExNtfNmb = NewEdit(this, "dbEdExNtfNmb", ltDgns);
  dbEdExNtfNmb->setMaxLength(5);
  add(QStringLiteral("* Дата:"), dbDtEdExNtfDt);
  add(QStringLiteral("* №:"), dbEdExNtfNmb);
  dbEdDSUnCd = NewEdit(this, "dbEdDSUnCd", ltDgns);
  dbEdDSUnCd->setMaxLength(7);
  KbdLayoutEngWhileFocused(dbEdDSUnCd);
  add(QStringLiteral("* Диагноз:"), dbEdDSUnCd, NewLookupButton(dbEdDSUnCd, &onLookup));
  dbMemoDsName = new QPlainTextEdit(this);
  dbMemoDsName->setObjectName(QStringLiteral("dbMemoDsName"));
  dbMemoDsName->setReadOnly(true);
  dbMemoDsName->setMaximumHeight(48);
  // The diagnosis name has no caption and stands in column 1 directly under its code. ShowDsName
  // fills it.
  grid->addWidget(dbMemoDsName, row++, 1);
  dbDtEdExNtfDtDs = NewDate(this, "dbDtEdExNtfDtDs");
  add(QStringLiteral("Дата установления:"), dbDtEdExNtfDtDs);
  dbEdLpuConf = NewEdit(this, "dbEdLpuConf", ltLpuConf, true);
  add(QStringLiteral("* ЛПУ подтверждения:"), dbEdLpuConf, NewLookupButton(dbEdLpuConf, &onLookup));
  dbEdLpuFind = NewEdit(this, "dbEdLpuFind", ltLpuFind, true);
  add(QStringLiteral("* ЛПУ выявления:"), dbEdLpuFind, NewLookupButton(dbEdLpuFind, &onLookup));

  rdGrpDtSrcInf = new QGroupBox(QStringLiteral("Источник данных:"), this);
  rdGrpDtSrcInf->setObjectName(QStringLiteral("rdGrpDtSrcInf"));
  auto* rdLay = new QHBoxLayout(rdGrpDtSrcInf);
  rdBtnDtSrcInf1 = new QRadioButton(QStringLiteral("Самостоятельное обращение"), rdGrpDtSrcInf);
  rdBtnDtSrcInf2 = new QRadioButton(QStringLiteral("Активное выявление"), rdGrpDtSrcInf);
  rdBtnDtSrcInf1->setObjectName(QStringLiteral("rdBtnDtSrcInf1"));
  rdBtnDtSrcInf2->setObjectName(QStringLiteral("rdBtnDtSrcInf2"));
  rdLay->addWidget(rdBtnDtSrcInf1);
  rdLay->addWidget(rdBtnDtSrcInf2);
  grid->addWidget(rdGrpDtSrcInf, row++, 0, 1, 2);
  // Connected to clicked and not to toggled: DtSrcInfRule sets the buttons with setChecked, which
  // does not emit clicked, so showing a stored value never writes it back to the row.
  connect(rdBtnDtSrcInf1, &QRadioButton::clicked, this, [this] { RunClick([this] { SourceClicked(1); }); });
  connect(rdBtnDtSrcInf2, &QRadioButton::clicked, this, [this] { RunClick([this] { SourceClicked(2); }); });

  cmbBxInfectSpecif = NewCombo(this, "cmbBxInfectSpecif");
  add(QStringLiteral("Особенности выявления:"), cmbBxInfectSpecif);
  cmbBxMedViewTp = NewCombo(this, "cmbBxMedViewTp");
  add(QStringLiteral("Медосмотр:"), cmbBxMedViewTp, nullptr, &lblMedViewTp);
  cmbBxInfectPath = NewCombo(this, "cmbBxInfectPath");
  add(QStringLiteral("Путь передачи:"), cmbBxInfectPath);
  cmbBxPersCateg = NewCombo(this, "cmbBxPersCateg");
  add(QStringLiteral("Категория больного:"), cmbBxPersCateg);
  cmbBxPregncyTime = NewCombo(this, "cmbBxPregncyTime");
  add(QStringLiteral("Наличие беременности:"), cmbBxPregncyTime, nullptr, &lblPregncyTime);
  cmbBxCategJob = NewCombo(this, "cmbBxCategJob");
  add(QStringLiteral("Категория работы или учебы:"), cmbBxCategJob);
  // The filter is what lets eventFilter widen each drop-down list before it opens.
  for (QComboBox* b : {cmbBxInfectPath, cmbBxInfectSpecif, cmbBxMedViewTp, cmbBxPersCateg, cmbBxPregncyTime, cmbBxCategJob})
    b->installEventFilter(this);

  // This row and the next are laid out by hand because they hold three widgets, the code, its
  // button and the name, while add takes a control and one extra.
  dbEdMdSpcCd = NewEdit(this, "dbEdMdSpcCd", ltMdSpc);
  lblMdSpcName = new QLabel(this);
  lblMdSpcName->setObjectName(QStringLiteral("lblMdSpcName"));
  auto* spc = new QHBoxLayout();
  spc->addWidget(dbEdMdSpcCd);
  spc->addWidget(NewLookupButton(dbEdMdSpcCd, &onLookup));
  spc->addWidget(lblMdSpcName, 1);
  grid->addWidget(new QLabel(QStringLiteral("* Специализация:"), this), row, 0);
  grid->addLayout(spc, row++, 1);
  dbEdUslGrpId = NewEdit(this, "dbEdUslGrpId", ltUslGrp);
  lblUslGrpName = new QLabel(this);
  lblUslGrpName->setObjectName(QStringLiteral("lblUslGrpName"));
  auto* grp = new QHBoxLayout();
  grp->addWidget(dbEdUslGrpId);
  grp->addWidget(NewLookupButton(dbEdUslGrpId, &onLookup));
  grp->addWidget(lblUslGrpName, 1);
  grid->addWidget(new QLabel(QStringLiteral("* Группа услуг:"), this), row, 0);
  grid->addLayout(grp, row++, 1);

  dbChBxReinf = NewCheck(this, "dbChBxReinf", QStringLiteral("Реинфекция:"));
  dbChBxKaol = NewCheck(this, "dbChBxKaol", QStringLiteral("КАОЛ:"));
  dbChBxLpuOtherReq = NewCheck(this, "dbChBxLpuOtherReq", QStringLiteral("По поручению другого ЛПУ:"));
  auto* flags = new QHBoxLayout();
  // The right-to-left direction puts the caption to the left of its check mark, in line with the
  // captions of the other rows.
  for (QCheckBox* c : {dbChBxReinf, dbChBxKaol, dbChBxLpuOtherReq}) {
    c->setLayoutDirection(Qt::RightToLeft);
    flags->addWidget(c);
  }
  flags->addStretch(1);
  grid->addLayout(flags, row++, 0, 1, 2);
  edLabStudy = NewEdit(this, "edLabStudy", ltLabStudy, true);
  add(QStringLiteral("Лабораторное подтверждение:"), edLabStudy, NewLookupButton(edLabStudy, &onLookup));
  grid->addWidget(new QLabel(QStringLiteral("* Поля обязательные для заполнения"), this), row++, 0, 1, 2);
  lay->addLayout(grid);
  lay->addStretch(1);
  BuildButtons(lay);
}

// The OK and Cancel buttons only trigger their actions, so a click and the shortcut key take the
// same path. The actions must exist before the buttons, which copy their texts from them.
void TfrmExtraNotifEdt::BuildButtons(QVBoxLayout* lay) {
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actOk->setToolTip(QStringLiteral("Записать "));
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence(Qt::Key_Escape));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  // The signal comes from the whole application, so it also fires for focus changes in other
  // windows. UpdateLookup copes with that by asking this window for its own focus widget. Having
  // this window as the context ends the connection when it is destroyed.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { UpdateLookup(); });
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Without this, Enter in an input field could press one of these buttons, as dialog buttons
    // are auto-default otherwise.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  btnOk = button(actOk->text(), "btnOk");
  btnOk->setToolTip(actOk->toolTip());
  btnCancel = button(actCancel->text(), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  lay->addLayout(bar);
  UpdateLookup();
}

// An exception must not leave a Qt event handler, so a failure while opening the row is reported
// here.
void TfrmExtraNotifEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  try {
    FormShow();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Runs at each show, and the order matters. The row is opened and put into its mode first, then
// the controls are bound and the lists filled from it, and only then are the rules for sex and
// source applied, because they reset combo boxes that FillLists has just set.
void TfrmExtraNotifEdt::FormShow() {
  if (!FDm) return;
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  FSource->SetDataSet(q);
  QString descr;
  if (FDm->Person()) FDm->Person()->GetDescrText(false, descr);
  lblPersDescr->setText(descr);
  // A notification gone meanwhile leaves the form empty.
  if (FDm->OpenExtraNotif(FExNtfId) && (FEdtMode == 0 || !q->IsEmpty())) {
    // Mode 0 asks the module for 3 and a change asks for 2. A new record takes its id from the row
    // straight after that, so FExNtfId no longer holds the caller's Null.
    FDm->SetEdtMode(FEdtMode == 0 ? 3 : 2);
    if (FEdtMode == 0) FExNtfId = q->FieldValue(QStringLiteral("EXNTF_ID"));
  }
  BindControls();
  FillLists();
  // A missing patient or history counts as not female. The pregnancy field is then disabled, and a
  // stored value is cleared from both the row and the combo box; clearing just one would let
  // StoreLists see a difference at OK. The row is left alone in browse state, where fields cannot
  // be changed.
  const bool female = FDm->Person() && FDm->Person()->Hist() && FDm->Person()->Hist()->Sex() == QStringLiteral("Ж");
  lblPregncyTime->setEnabled(female);
  cmbBxPregncyTime->setEnabled(female);
  if (!female && q->State() != dsBrowse && !q->FieldByName(QStringLiteral("PRGNCYTM_ID"))->IsNull()) {
    q->FieldByName(QStringLiteral("PRGNCYTM_ID"))->Clear();
    cmbBxPregncyTime->setCurrentIndex(0);
  }
  DtSrcInfRule();
  ShowLabStudy();
  ShowState();
  ShowDsName();
}

// Does nothing while the query is closed, as there are no fields to bind. Both institution boxes
// are bound to description fields, while lookups and clears work on LPU_ID_CONF and LPU_ID_FIND.
void TfrmExtraNotifEdt::BindControls() {
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  if (!q->Active()) return;
  const QPair<QWidget*, const char*> binds[] = {
      {dbDtEdExNtfDt, "EXNTF_DT"},       {dbEdExNtfNmb, "EXNTF_NMB"},       {dbEdDSUnCd, "DSUN_CD"},
      {dbDtEdExNtfDtDs, "EXNTF_DT_DS"},  {dbEdLpuConf, "C_LPU_CONF_DESCR"}, {dbEdLpuFind, "C_LPU_FIND_DESCR"},
      {dbEdMdSpcCd, "MDSPC_CD_V021"},    {dbEdUslGrpId, "USLGRP_ID"},       {lblMdSpcName, "MDSPC_NAME"},
      {lblUslGrpName, "USLGRP_NAME"},    {dbChBxReinf, "EXNTF_REINF"},      {dbChBxKaol, "EXNTF_KAOL"},
      {dbChBxLpuOtherReq, "EXNTF_LPU_OTHER_REQ"}};
  for (const auto& [w, field] : binds) {
    // Labels are not bound: they get their text once here and again from ShowDsName whenever the
    // data source reports a change.
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(FieldText(q, field));
      continue;
    }
    BindBox(w, q, field);
  }
}

// Frees the old item objects first, since the window can be shown again. Each list is then filled
// with the row's current value to select, or Null when the query is closed.
void TfrmExtraNotifEdt::FillLists() {
  FreeLists();
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  const auto value = [q](const char* field) {
    return q->Active() ? q->FieldValue(QLatin1String(field)) : VarNull();
  };
  TDtMdLookup* lk = gDtMdLookup;
  const struct {
    QComboBox* Box;
    TCdsFiller Filler;
    const char *Table, *Field;
  } lists[] = {{cmbBxInfectPath, &FillInfectPathLst, "clDSInfectPath", "INFPTH_ID"},
               {cmbBxInfectSpecif, &FillInfectSpecifLst, "clDSInfectSpecif", "INFSPCF_ID"},
               {cmbBxMedViewTp, &FillMedViewTpLst, "clDSMedViewTp", "MEDVWTP_ID"},
               {cmbBxPersCateg, &FillPersCategLst, "clDSPersCateg", "PRSCTG_ID"},
               {cmbBxPregncyTime, &FillPregncyTimeLst, "clDSPregncyTime", "PRGNCYTM_ID"}};
  // Without the lookup module these five lists are not filled; the job category below does not
  // depend on it, as it is read through the module's own query.
  for (const auto& l : lists)
    if (lk) FillCmbBxByCds(l.Filler, l.Box, lk->Table(QLatin1String(l.Table)), true, value(l.Field));
  const QVariant job = value("CTGJB_ID");
  // A Null job category is passed as -1. StoreLists turns it back: with the last argument true, -1
  // becomes Null again, so an untouched empty choice does not count as a change.
  FillCmbBxBy(&FillCategJobLst, cmbBxCategJob, FDm->Qry->IBqryRead1(), true, VarIsClear(job) ? QVariant(-1) : job);
}

void TfrmExtraNotifEdt::FreeLists() {
  for (QComboBox* b : {cmbBxInfectPath, cmbBxInfectSpecif, cmbBxMedViewTp, cmbBxPersCateg, cmbBxPregncyTime, cmbBxCategJob})
    CmbBxFreeObjects(b);
}

void TfrmExtraNotifEdt::ShowState() {
  ShowEditStateLabel(lblDSStatus, FSource->DataSet(), QString());
}

// Called from the data source as well as from FormShow, so a diagnosis, specialty or service group
// picked in a lookup gets its new name without further calls.
void TfrmExtraNotifEdt::ShowDsName() {
  if (!FDm) return;
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  dbMemoDsName->setPlainText(FieldText(q, "DS_NAME_JOIN"));
  lblMdSpcName->setText(FieldText(q, "MDSPC_NAME"));
  lblUslGrpName->setText(FieldText(q, "USLGRP_NAME"));
}

// The text can be longer than the box, so it is repeated as the tool tip, and the cursor goes to
// the start to keep the beginning in view.
void TfrmExtraNotifEdt::ShowLabStudy() {
  const QString text = FDm ? FDm->LabStudyDescr(FDm->IBqryExtrNtfLbStdEdt) : QString();
  edLabStudy->setText(text);
  edLabStudy->setToolTip(text);
  edLabStudy->setCursorPosition(0);
}

// Puts the row into edit mode before writing, then lets DtSrcInfRule read the field back, so the
// buttons and the medical examination follow the row and not the click.
void TfrmExtraNotifEdt::SourceClicked(int value) {
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  if (!q->Active()) return;
  DataSetSetMode(q, 2);
  q->FieldByName(QStringLiteral("DTSRCINF_ID"))->SetValue(value);
  DtSrcInfRule();
}

// Works from DTSRCINF_ID alone. A closed query or a Null reads as 0, which disables the medical
// examination just as 1 does; only 2 enables it.
void TfrmExtraNotifEdt::DtSrcInfRule() {
  TIBQuery* q = FDm ? FDm->IBqryExtrNtfEdt : nullptr;
  const int src = q && q->Active() ? int(VarToIntDef(q->FieldValue(QStringLiteral("DTSRCINF_ID")), 0)) : 0;
  rdBtnDtSrcInf1->setChecked(src == 1);
  rdBtnDtSrcInf2->setChecked(src == 2);
  const bool active = src == 2;
  lblMedViewTp->setEnabled(active);
  cmbBxMedViewTp->setEnabled(active);
  // Only the combo box is reset here. MEDVWTP_ID in the row follows at OK, through StoreLists. An
  // unfilled list is skipped.
  if (!active && cmbBxMedViewTp->count() > 0) cmbBxMedViewTp->setCurrentIndex(0);
}

// A widget without the "Tag" property, such as a combo box or a check box, gives 0, the same as no
// focus at all, and so falls outside the lookup range 1 to 6.
int TfrmExtraNotifEdt::FocusedTag() const {
  const QWidget* w = focusWidget();
  return w ? w->property("Tag").toInt() : 0;
}

void TfrmExtraNotifEdt::UpdateLookup() {
  const int tag = FocusedTag();
  actLookup->setEnabled(tag >= ltDgns && tag <= ltLabStudy);
}

void TfrmExtraNotifEdt::actLookupExecute() {
  const int tag = FocusedTag();
  if (tag >= ltDgns && tag <= ltLabStudy) LookupForTag(tag);
}

// Moving the focus first keeps FocusedTag in step with the button pressed, so a following clear
// acts on the same field. The tag is still read from the box itself.
void TfrmExtraNotifEdt::LookupFor(QWidget* box) {
  box->setFocus();
  LookupForTag(box->property("Tag").toInt());
}

// Chooses the lookup query and the field that receives the key. Laboratory studies branch off
// early because they are a set in another query and not one field of this row. For example, tag 5
// opens the institution lookup and writes LPU_ID_FIND, though the box shows C_LPU_FIND_DESCR.
void TfrmExtraNotifEdt::LookupForTag(int tag) {
  if (!FDm || !gDtMdLookup) return;
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  if (!q->Active()) return;
  if (tag == ltLabStudy) return LabStudyDialog();
  TDtMdLookup* lk = gDtMdLookup;
  Word keyIdx = 0;
  QString caption;
  // Institutions are looked up for the date of the notification; while that is still empty, today
  // is used.
  const QDate dt = q->FieldByName(QStringLiteral("EXNTF_DT"))->IsNull() ? Today() : q->FieldByName(QStringLiteral("EXNTF_DT"))->AsDate();
  TIBQuery* lookup = nullptr;
  const char* field = "";
  switch (tag) {
    case ltDgns: lookup = lk->GetDgnsLookupQry(QString(), keyIdx, caption), field = "DSUN_CD"; break;
    case ltLpuConf: lookup = lk->GetLpuLookupQry(dt, keyIdx, caption), field = "LPU_ID_CONF"; break;
    case ltLpuFind: lookup = lk->GetLpuLookupQry(dt, keyIdx, caption), field = "LPU_ID_FIND"; break;
    case ltMdSpc:
      // This lookup call returns neither a key index nor a caption, so the index stays 0 and the
      // caption is set here.
      lookup = lk->GetMdSpcLookupQry(QString(), VarNull());
      caption = QStringLiteral("Медицинская специальность");
      field = "MDSPC_CD_V021";
      break;
    case ltUslGrp: lookup = lk->GetUslGrpLookupQry(keyIdx, caption), field = "USLGRP_ID"; break;
    default: return;
  }
  // A missing query means the lookup module failed, and its last error text becomes the message.
  if (!lookup) throw Exception(lk->LastErrMsg());
  ShowLookupEhForField(q, QLatin1String(field), lookup, false, keyIdx, caption);
}

// Passes the chosen studies as a comma-separated set: ids 3 and 7 go in as "3,7", and the result
// is split at the commas with empty parts dropped and blanks trimmed. SetLabStudyIds then gets the
// whole new set, not the differences.
void TfrmExtraNotifEdt::LabStudyDialog() {
  TIBQuery* lab = FDm->IBqryExtrNtfLbStdEdt;
  if (!lab->Active()) return;
  TStringList ids;
  TDtMdExtraNotif::GetLabStudyIds(lab, ids);
  QStringList current;
  for (int i = 0; i < ids.Count(); ++i) current << ids.Strings(i);
  TStringList items(true);
  FDm->LabStudy()->FillChLst(items, nullptr);
  // The dialog is given a pointer to items, which is declared earlier and so destroyed later. The
  // smart pointer deletes the dialog on every way out, including the return after a cancel.
  std::unique_ptr<TfrmRepPrmCheckLst> dlg(TFormBase::Create<TfrmRepPrmCheckLst>(this));
  dlg->SetValueName(QString::fromUtf8(cLabValueName));
  dlg->SetIdSet(current.join(QLatin1Char(',')));
  dlg->SetItems(&items);
  dlg->SetIsRequired(true);
  dlg->SetIsAllExplicit(true);
  dlg->SetShowCloseAfterExecute(false);
  dlg->chBxCompositeReport->hide();
  if (dlg->exec() != QDialog::Accepted) return;
  TStringList chosen;
  for (const QString& id : dlg->IdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) chosen.Add(id.trimmed());
  FDm->SetLabStudyIds(lab, chosen);
  ShowLabStudy();
}

// Three cases by tag: the studies are replaced by an empty set, an institution loses its id, and
// other focused controls are left to ClearDbControlField. The institutions need their own case
// because their boxes are bound to a description and not to the id.
void TfrmExtraNotifEdt::actFieldClearExecute() {
  if (!FDm) return;
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  if (!q->Active()) return;
  const int tag = FocusedTag();
  if (tag == ltLabStudy) {
    FDm->SetLabStudyIds(FDm->IBqryExtrNtfLbStdEdt, TStringList());
    ShowLabStudy();
    return;
  }
  if (tag == ltLpuConf || tag == ltLpuFind) {
    DataSetSetMode(q, 2);
    q->FieldByName(QLatin1String(tag == ltLpuConf ? "LPU_ID_CONF" : "LPU_ID_FIND"))->Clear();
    return;
  }
  if (QWidget* w = focusWidget()) ClearDbControlField(w);
}

// Copies the value held by the selected item's object into the field; no selection gives Null. An
// equal value returns before the mode is set: with 4 in both the box and the field, the row is not
// touched. The item objects must still exist, so this has to run before FreeLists.
void TfrmExtraNotifEdt::StoreList(QComboBox* box, const char* field, bool minus1IsNull) {
  TIBQuery* q = FDm->IBqryExtrNtfEdt;
  const int idx = box->currentIndex();
  QVariant v = idx < 0 ? VarNull() : ObjectValue(CmbBxItemObject(box, idx));
  if (VarIsClear(v) || (minus1IsNull && VarToIntDef(v, -1) == -1)) v = VarNull();
  TField* f = q->FieldByName(QLatin1String(field));
  if (VarSame(v, f->Value())) return;
  DataSetSetMode(q, 2);
  f->SetValue(v);
}

// Only the job category treats -1 as Null, matching the -1 that FillLists passes for an empty one.
void TfrmExtraNotifEdt::StoreLists() {
  StoreList(cmbBxInfectPath, "INFPTH_ID", false);
  StoreList(cmbBxInfectSpecif, "INFSPCF_ID", false);
  StoreList(cmbBxMedViewTp, "MEDVWTP_ID", false);
  StoreList(cmbBxPersCateg, "PRSCTG_ID", false);
  StoreList(cmbBxPregncyTime, "PRGNCYTM_ID", false);
  StoreList(cmbBxCategJob, "CTGJB_ID", true);
}

// The order is essential: the focused box and the combo boxes are stored first, so that the check
// and the write see everything on the screen.
void TfrmExtraNotifEdt::actOkExecute() {
  if (!FDm || !FDm->IBqryExtrNtfEdt->Active()) return;
  // A value still being typed goes to its field first.
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  StoreLists();
  FDm->CheckExtraNotif();
  // A failed write leaves without an Accepted result and before the id is taken over.
  if (!FDm->ApplyExtraNotif()) {
    SetModalResult(0);
    return;
  }
  // Read back from the row so that the caller can find the saved notification through ExNtfId()
  // after the window closes.
  FExNtfId = FDm->IBqryExtrNtfEdt->FieldValue(QStringLiteral("EXNTF_ID"));
  SetModalResult(QDialog::Accepted);
}

// Ends with done() and not reject(), because reject() is overridden to call this method and the
// two would call each other without end.
void TfrmExtraNotifEdt::actCancelExecute() {
  if (FDm) FDm->CancelExtraNotif();
  done(QDialog::Rejected);
}

// Sends the dialog's own ways of rejecting through the same cancel, so the module is told in each
// case.
void TfrmExtraNotifEdt::reject() { actCancelExecute(); }

// The item objects last only while the window is visible; the next show fills the lists again. OK
// has already copied the choices into the row by the time the window hides.
void TfrmExtraNotifEdt::hideEvent(QHideEvent* event) {
  FreeLists();
  TFormBase::hideEvent(event);
}

// Opening a list widens it to its widest item.
bool TfrmExtraNotifEdt::eventFilter(QObject* watched, QEvent* event) {
  // Reacts to mouse and key presses, which come before the list opens, so the new width is in
  // place in time. The event is then passed on, and the combo box still handles it.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
    if (auto* box = qobject_cast<QComboBox*>(watched))
      box->view()->setMinimumWidth(ComboBoxMaxTextWidth(box) + ScaleValue(25));
  return TFormBase::eventFilter(watched, event);
}
