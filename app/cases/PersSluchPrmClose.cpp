/*
 * Runs the closing of one case as a modal dialogue. ClosePrsSl opens the case in the module, shows
 * the window over it and saves only after OK. The window and the module share the module's case
 * object: the health group and the visit goal are written into it while the window is open, so
 * PutCloseValues and SavePrsSl need nothing back from the form. On first show the window attaches
 * itself to the visit query, and from then on each row change refreshes the labels and the
 * health-group edit. A failed rule on OK either is shown directly or arrives as an exception, and
 * both leave the window open.
 */
#include "PersSluchPrmClose.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrmVar.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnVisGl.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Falls back to today's date when the global work settings do not exist, so the list of goals can
// still be filled.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }

// The colours of a code-entry control.
void SetLookupColors(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::Text, QColor(Qt::darkGreen));
  w->setPalette(pal);
}
}  // namespace

// The data source and the goal list are created in the initialiser list because BuildControls
// already hangs its handler on FSrcVisUsl.
TfrmPersSluchPrmClose::TfrmPersSluchPrmClose(QWidget* owner)
    : TFormBase(owner), FSrcVisUsl(new TDataSource), FGrpZdId(VarNull()), FVisGlLst(new TStringList) {
  setObjectName(QStringLiteral("frmPersSluchPrmClose"));
  setWindowTitle(QStringLiteral("Закрытие законченного случая"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(820, 507);
}

// The goal objects go first, while both the combo and the list that point to them still exist;
// neither the list nor the data source has a Qt parent, so both are deleted by hand.
TfrmPersSluchPrmClose::~TfrmPersSluchPrmClose() {
  FreeVisGlLst();
  delete FVisGlLst;
  delete FSrcVisUsl;
}

void TfrmPersSluchPrmClose::BuildControls() {
  grBxVisUsl = new QGroupBox(QStringLiteral("Услуги законченного случая"), this);
  dbgEhPersVisSluch = new TDBGridEh(grBxVisUsl);
  dbgEhPersVisSluch->setObjectName(QStringLiteral("dbgEhPersVisSluch"));
  dbgEhPersVisSluch->SetReadOnly(true);
  dbgEhPersVisSluch->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhPersVisSluch->setSelectionMode(QAbstractItemView::SingleSelection);
  (new QVBoxLayout(grBxVisUsl))->addWidget(dbgEhPersVisSluch);

  auto label = [this](const QString& text) { return new QLabel(text, this); };
  lblMdPrsSet = label(QString());
  lblRsltObr = label(QString());
  lblQtty = label(QString());
  lblUetQtty = label(QString());
  edGrpZdCd = new QLineEdit(this);
  edGrpZdCd->setObjectName(QStringLiteral("edGrpZdCd"));
  // Tag 1 marks the edit that has a lookup: the focus handler and the actLookup handler below both
  // test for this value. Another control given the same tag would enable the action too and still
  // open the health-group lookup.
  edGrpZdCd->setProperty("Tag", 1);
  edGrpZdCd->installEventFilter(this);
  btnGrpZd = new QToolButton(this);
  btnGrpZd->setText(QStringLiteral("..."));
  cmbBxVisGl = new QComboBox(this);
  cmbBxVisGl->setObjectName(QStringLiteral("cmbBxVisGl"));
  SetLookupColors(edGrpZdCd);
  SetLookupColors(cmbBxVisGl);

  auto* info = new QGridLayout;
  info->addWidget(label(QStringLiteral("Мед перс:")), 0, 0);
  info->addWidget(lblMdPrsSet, 0, 1, 1, 5);
  info->addWidget(label(QStringLiteral("Наимен рез обращ:")), 1, 0);
  info->addWidget(lblRsltObr, 1, 1, 1, 5);
  info->addWidget(label(QStringLiteral("Колич:")), 2, 0);
  info->addWidget(lblQtty, 2, 1);
  info->addWidget(label(QStringLiteral("Колич (УЕТ):")), 2, 2);
  info->addWidget(lblUetQtty, 2, 3);
  info->addWidget(label(QStringLiteral("Группа здоровья:")), 3, 0);
  info->addWidget(edGrpZdCd, 3, 1);
  info->addWidget(btnGrpZd, 3, 2);
  info->addWidget(label(QStringLiteral("Цель посещения:")), 4, 0);
  info->addWidget(cmbBxVisGl, 4, 1, 1, 5);
  info->setColumnStretch(5, 1);

  actOk = new QAction(QStringLiteral("Ok"), this);
  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  actLookup->setEnabled(false);
  addAction(actLookup);
  QHBoxLayout* buttons = NewOkCancelRow(this, btnOk, btnCancel);

  auto* main = new QVBoxLayout(this);
  main->addWidget(grBxVisUsl, 1);
  main->addLayout(info);
  main->addLayout(buttons);

  // The OK button and a double click on a visit row both go through this action, so there is a
  // single path into OkClick and no way to accept the window without its checks.
  connect(actOk, &QAction::triggered, this, [this] { OkClick(); });
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(dbgEhPersVisSluch, &QAbstractItemView::doubleClicked, actOk, &QAction::trigger);
  connect(actLookup, &QAction::triggered, this, [this] {
    if (focusWidget() && focusWidget()->property("Tag").toInt() == 1) LookupGrpZd();
  });
  connect(btnGrpZd, &QToolButton::clicked, this, [this] { LookupGrpZd(); });
  // The signal comes from the application and reports focus changes in every window, hence the
  // test that the newly focused widget belongs to this one. Passing this as context ends the
  // connection with the form.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    actLookup->setEnabled(now && now->window() == this && now->property("Tag").toInt() == 1);
  });
  // A null field means that the row as a whole changed; a change of one field is ignored, so it
  // does not overwrite a health-group code that is being typed.
  FSrcVisUsl->OnDataChange = [this](TDataSource*, TField* field) {
    if (!field) VisUslRowChanged();
  };
}

bool TfrmPersSluchPrmClose::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the health-group edit checks its code (not when a box of the check itself takes the focus).
  if (watched == edGrpZdCd && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ValidateGrpZd();
  }
  // The check does not consume the event: the edit still gets its focus loss and can redraw
  // itself.
  return TFormBase::eventFilter(watched, event);
}

// The attached dataset serves as the flag that the window has been set up, so a repeated show
// event neither moves the visit cursor nor refills the combo. SetDtMd has to come before the first
// show, otherwise nothing is loaded.
void TfrmPersSluchPrmClose::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FDtMd || FSrcVisUsl->DataSet()) return;
  TDataSet* vis = FDtMd->IBqryPrsSlVisUsl;
  vis->Last();  // the latest visit is the proposed closing service
  FSrcVisUsl->SetDataSet(vis);
  dbgEhPersVisSluch->SetDataSource(FSrcVisUsl);
  const std::pair<const char*, const char*> columns[] = {
      {"VIS_DT", "Дата"},          {"MDPRSSET_DESCR", "Медицинский персонал"}, {"DSUN_CD", "DS"},
      {"C_USL_OPER", "Код усл"},   {"C_USL_NAME_JOIN", "Наименование услуги"}, {"C_USLTP_NAME", "Вид услуг"},
      {"RSLTOBR_ID", "Рез обращ"}};
  for (const auto& [field, title] : columns) dbgEhPersVisSluch->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  dbgEhPersVisSluch->ApplyColumns();
  // Only the listed columns, in their order, fitted to their texts.
  const TDataSetModel* m = dbgEhPersVisSluch->DataModel();
  QHeaderView* header = dbgEhPersVisSluch->horizontalHeader();
  // Every column is hidden first and the listed ones are then shown again, so further fields of
  // the query stay invisible without being named here.
  for (int c = 0; c < m->columnCount(); ++c) dbgEhPersVisSluch->setColumnHidden(c, true);
  int place = 0;
  for (const auto& [field, title] : columns) {
    const int c = m->FieldColumn(QLatin1String(field));
    dbgEhPersVisSluch->setColumnHidden(c, false);
    // moveSection takes visual positions, and earlier moves shift them, so the current one is
    // asked for each time. Filling the places from the left keeps finished columns where they are:
    // VIS_DT goes to 0, MDPRSSET_DESCR to 1, and RSLTOBR_ID ends at 6.
    header->moveSection(header->visualIndex(c), place++);
  }
  dbgEhPersVisSluch->resizeColumnsToContents();
  dbgEhPersVisSluch->SyncDataSet();
  TDataSet* sl = FDtMd->IBqryPrsSlEdt;
  lblQtty->setText(Fld(sl, "PRSSL_QTTY")->AsString());
  lblUetQtty->setText(Fld(sl, "PRSSL_UET_QTTY")->AsString());
  FreeVisGlLst();
  // A case without a service code is passed as -1. The combo then receives the same object
  // pointers as FVisGlLst, which remains the one that frees them.
  FDtMd->AppProcObj()->FillVisGlLst(VarToIntDef(Fld(sl, "USL_CD")->Value(), -1), true, WorkDate(), *FVisGlLst);
  for (int i = 0; i < FVisGlLst->Count(); ++i) CmbBxAddItem(cmbBxVisGl, FVisGlLst->Strings(i), FVisGlLst->Objects(i));
  SelectCmbBxItem(cmbBxVisGl, FDtMd->PrsSl()->VisGlId());
  VisUslRowChanged();
}

// The combo is emptied before the objects are freed, because its items hold the same pointers and
// ChosenVisGl reads through them.
void TfrmPersSluchPrmClose::FreeVisGlLst() {
  cmbBxVisGl->clear();
  StringsFreeObjects(*FVisGlLst);
}

// Replaces the text of the health-group edit with the code of the visit now current, so a code
// typed for another row is lost on moving. The case object is not touched here; it takes the code
// in ValidateGrpZd, at the latest on OK.
void TfrmPersSluchPrmClose::VisUslRowChanged() {
  TDataSet* vis = FSrcVisUsl->DataSet();
  if (!vis || !vis->Active()) return;
  lblMdPrsSet->setText(Fld(vis, "MDPRSSET_DESCR")->AsString());
  lblRsltObr->setText(Fld(vis, "RSLTOBR_NAME")->AsString());
  edGrpZdCd->setText(Fld(vis, "GRPZD_CD")->AsString().trimmed());
}

// Runs on leaving the edit and again on OK, since OK can be triggered while the focus is still in
// the edit. The case object is written only after the code has been accepted; after a refusal it
// keeps its previous health group, although FGrpZdId is already Null.
bool TfrmPersSluchPrmClose::ValidateGrpZd() {
  const QString cd = edGrpZdCd->text().trimmed();
  FGrpZdId = VarNull();
  if (!cd.isEmpty()) {
    TPrmVar prm;
    if (!gDtMdValidate->ValidateGrpZdCdOnly(cd, false, prm, FLastError)) {
      ShowErrorMsg(FLastError);
      edGrpZdCd->setFocus();
      return false;
    }
    FGrpZdId = prm.GrpZdId;
  }
  if (FDtMd) FDtMd->PrsSl()->SetGrpZdId(FGrpZdId);
  return true;
}

// Only puts the chosen code into the edit. Returning the focus there means that leaving the edit,
// or OK, passes the code through ValidateGrpZd like a typed one.
void TfrmPersSluchPrmClose::LookupGrpZd() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* lookup = gDtMdLookup->GetGrpZdLookupQry(keyIdx, caption);
  if (!lookup) {
    ShowErrorMsg(gDtMdLookup->LastErrMsg());
    return;
  }
  const QString typed = edGrpZdCd->text().trimmed();
  QVariant value = typed.isEmpty() ? VarNull() : QVariant(typed);
  if (ShowLookupEh(lookup, value, caption, false, keyIdx)) edGrpZdCd->setText(VarToStr(value));
  edGrpZdCd->setFocus();
}

// Id -1 belongs to the empty item and becomes Null. The code is cleared at the start, so with no
// goal chosen the comparison with 1.3 in OkClick cannot succeed on an old value.
QVariant TfrmPersSluchPrmClose::ChosenVisGl(QString& cdV025) const {
  cdV025.clear();
  if (cmbBxVisGl->currentIndex() < 0) return VarNull();
  const auto* goal = dynamic_cast<const TVisGl*>(CmbBxItemObject(cmbBxVisGl, cmbBxVisGl->currentIndex()));
  if (!goal || goal->Id() == -1) return VarNull();
  cdV025 = goal->CdV025().trimmed();
  return goal->Id();
}

// Tells two failures apart: a state that could not be determined throws the text delivered by
// GetDspState, while a successful call that leaves the state at -1 throws the message naming the
// diagnosis. A Null date of the case is passed on as an invalid QDate.
void TfrmPersSluchPrmClose::CheckDspState() {
  TPrsSl* prsSl = FDtMd->PrsSl();
  TPrsDsp dsp;
  dsp.SetPrsCd(Fld(FDtMd->IBqryPrsSlEdt, "PRS_CD")->AsInteger());
  QString error;
  const QString ds = VarToStr(prsSl->DsUnCd());
  if (!FDtMd->PrsDspMap()->GetDspState(dsp, ds, VarToDate(prsSl->DtBeg()).value_or(QDate()),
                                       VarToDate(prsSl->DtEnd()).value_or(QDate()),
                                       error))
    throw Exception(error);
  if (dsp.DspState() == -1)
    throw Exception(QStringLiteral("Для цели посещения 1.3 не указано состояние ДУ пациента для диагноза: %1").arg(ds));
}

// The health group and goal are stored before CheckClose, so that the module's rules see the
// values on screen. The dispensary check applies only when the payer code equals TppCdOms and the
// goal is 1.3. It throws, which skips accept. A failed CheckUetQtty is merely reported and does
// not prevent closing; when CheckClose returns false the window stays open, but the later checks
// still run.
void TfrmPersSluchPrmClose::OkClick() {
  try {
    if (!ValidateGrpZd()) return;
    QString cdV025;
    FDtMd->PrsSl()->SetVisGlId(ChosenVisGl(cdV025));
    const bool close = FDtMd->CheckClose();
    const bool oms = gGlbVar && VarToIntDef(Fld(FDtMd->IBqryPrsSlEdt, "TPP_CD")->Value(), -1) == gGlbVar->TppCdOms;
    if (oms && cdV025 == QLatin1String("1.3")) CheckDspState();
    if (!FDtMd->CheckUetQtty(Fld(FDtMd->IBqryPrsSlEdt, "PRSSL_ID")->AsInteger())) ShowInfoMsg(FDtMd->LastError());
    if (close) accept();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
  }
}

bool ClosePrsSl(TDtMdPersSluchEdt* dtMd, int prsSlId, QWidget* owner) {
  // OpenPrsSl loads the special cases too: the save rewrites them from that set.
  if (!dtMd->OpenPrsSl(prsSlId)) return false;
  // Stays true on Cancel, so the result tells the caller about failures and not whether the case
  // was closed.
  bool ok = true;
  try {
    dtMd->SetEditMode(3);
    // The form lives only inside the try block, so it and its grid are gone before CloseAll closes
    // the datasets they show, also when an exception is thrown.
    std::unique_ptr<TfrmPersSluchPrmClose> form(TFormBase::Create<TfrmPersSluchPrmClose>(owner));
    form->SetDtMd(dtMd);
    if (form->exec() == QDialog::Accepted) {
      dtMd->PutCloseValues();
      QVariant id = prsSlId;
      ok = dtMd->SavePrsSl(id);
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    ok = false;
  }
  dtMd->CloseAll();
  return ok;
}
