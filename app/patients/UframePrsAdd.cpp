/*
 * Lays out additional patient fields and ties them to the patient module's edit row. Most boxes
 * are bound by BindBox, while the category list and the diagnosis name are kept current by hand
 * through FSource, whose data-change event redraws them. A chosen category goes the other way,
 * from the list into the row. SetDtMdPers has to be called before the controls are used, since the
 * constructor only creates them. Nothing here posts the row.
 */
#include "UframePrsAdd.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "PelloraProc.h"
#include "RepPrm.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TframePrsAdd::TframePrsAdd(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("framePrsAdd"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  // Puts a caption and up to three widgets on one grid line. row is captured by reference, so the
  // order of the calls is the order on screen, and afterwards row is the first free line, which
  // takes the spare height.
  auto line = [&](const QString& caption, QWidget* w, QWidget* beside = nullptr, QWidget* third = nullptr) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(w, row, 1);
    if (beside) grid->addWidget(beside, row, 2);
    if (third) grid->addWidget(third, row, 3);
    ++row;
  };
  dbEdPhoneWork = edit("dbEdPhoneWork");
  dbEdPhoneHome = edit("dbEdPhoneHome");
  dbEdEMail = edit("dbEdEMail");
  btnSendMsg = new QPushButton(QStringLiteral("Отправить сообщение"), this);
  btnSendMsg->setObjectName(QStringLiteral("btnSendMsg"));
  // In a dialog an auto-default button can be pressed by Enter, which here would start sending a
  // message while the user is only filling in fields.
  btnSendMsg->setAutoDefault(false);
  dbEdInn = edit("dbEdInn");
  dbEdWeightBith = edit("dbEdWeightBith");
  dbChBxImmature = new QCheckBox(QStringLiteral("Недоношенный"), this);
  dbChBxImmature->setObjectName(QStringLiteral("dbChBxImmature"));
  dbLCmbBxCtgNas = new QComboBox(this);
  dbLCmbBxCtgNas->setObjectName(QStringLiteral("dbLCmbBxCtgNas"));
  dbEdDtDeath = edit("dbEdDtDeath");
  dbEdCauseDeath = edit("dbEdCauseDeath");
  dbEdDsunCd = edit("dbEdDsunCd");
  btnDsunCd = NewLookupButton(dbEdDsunCd, &OnLookup);
  lblDSPatalDescr = new QLabel(this);
  lblDSPatalDescr->setObjectName(QStringLiteral("lblDSPatalDescr"));
  dbEdSrvceDtBeg = edit("dbEdSrvceDtBeg");
  dbEdSrvceDtEnd = edit("dbEdSrvceDtEnd");

  line(QStringLiteral("Тел раб:"), dbEdPhoneWork);
  line(QStringLiteral("Тел дом:"), dbEdPhoneHome);
  line(QStringLiteral("E-mail:"), dbEdEMail, btnSendMsg);
  line(QStringLiteral("ИНН:"), dbEdInn);
  line(QStringLiteral("Вес при рождении (г):"), dbEdWeightBith, dbChBxImmature);
  line(QStringLiteral("Категория населения:"), dbLCmbBxCtgNas);
  line(QStringLiteral("Дата смерти:"), dbEdDtDeath);
  line(QStringLiteral("Причина смерти:"), dbEdCauseDeath);
  line(QStringLiteral("DS патологоанатомический:"), dbEdDsunCd, btnDsunCd, lblDSPatalDescr);
  line(QStringLiteral("Дата начала обслуж:"), dbEdSrvceDtBeg);
  line(QStringLiteral("Дата оконч обслуж:"), dbEdSrvceDtEnd);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(row, 1);

  dbEdDsunCd->installEventFilter(this);
  connect(btnSendMsg, &QPushButton::clicked, this, [this] { SendMsgClick(); });
  // activated reports the user's choice only, so setCurrentIndex in ShowCtgNas does not write the
  // category back into the row.
  connect(dbLCmbBxCtgNas, &QComboBox::activated, this, [this](int index) { CtgNasChosen(index); });
  // A null field means the record as a whole may have changed, so both displays are refreshed; a
  // named field refreshes just the display that depends on it.
  FSource.OnDataChange = [this](TDataSource*, TField* f) {
    if (!f || f->FieldName() == QLatin1String("DSUN_CD_PATAL_ANATOM")) RefreshDgnsDescr();
    if (!f || f->FieldName() == QLatin1String("CTGNAS_ID")) ShowCtgNas();
  };
}

void TframePrsAdd::SetDtMdPers(TDtMdPers* dtMdPers) {
  FDtMdPers = dtMdPers;
  TDataSet* ds = dtMdPers->IBqryPersEdt;
  FSource.SetDataSet(ds);
  BindBox(dbEdPhoneWork, ds, "PRS_PHONE_WORK");
  BindBox(dbEdPhoneHome, ds, "PRS_PHONE_HOME");
  BindBox(dbEdEMail, ds, "PRS_E_MAIL");
  BindBox(dbEdInn, ds, "PRS_INN");
  BindBox(dbEdWeightBith, ds, "PRS_WEIGHT_BITH");
  BindBox(dbChBxImmature, ds, "PRS_IMMATURE");
  BindBox(dbEdDtDeath, ds, "PRS_DT_DEATH");
  BindBox(dbEdCauseDeath, ds, "PRS_CAUSE_DEATH");
  BindBox(dbEdDsunCd, ds, "DSUN_CD_PATAL_ANATOM");
  BindBox(dbEdSrvceDtBeg, ds, "PRS_SRVCE_DT_BEG");
  BindBox(dbEdSrvceDtEnd, ds, "PRS_SRVCE_DT_END");
  // Shown, not edited (a binder enables its box).
  dbEdSrvceDtBeg->setEnabled(false);
  dbEdSrvceDtEnd->setEnabled(false);
  // The list must be filled first: ShowCtgNas looks the current id up among its items. Both
  // displays are then brought up to date explicitly, without waiting for a data change.
  FillCtgNas();
  ShowCtgNas();
  RefreshDgnsDescr();
}

// The population categories of the lookup module, a blank entry first.
void TframePrsAdd::FillCtgNas() {
  dbLCmbBxCtgNas->clear();
  // Index 0 is the entry for "no category"; ShowCtgNas falls back to it and CtgNasChosen stores
  // null for it. It is there even when the lookup table is not open.
  dbLCmbBxCtgNas->addItem(QString(), VarNull());
  TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCategNas")) : nullptr;
  if (!t || !t->Active()) return;
  // The table belongs to the shared lookup module and the loop moves its cursor, so the position
  // is remembered and restored for its other users.
  const TBookmark pos = t->GetBookmark();
  for (t->First(); !t->Eof(); t->Next())
    dbLCmbBxCtgNas->addItem(t->FieldByName(QStringLiteral("CTGNAS_NAME"))->AsString(),
                            t->FieldValue(QStringLiteral("CTGNAS_ID")));
  if (t->BookmarkValid(pos)) t->GotoBookmark(pos);
}

void TframePrsAdd::ShowCtgNas() {
  TDataSet* ds = FSource.DataSet();
  const QVariant id = ds && ds->Active() ? ds->FieldValue(QStringLiteral("CTGNAS_ID")) : VarNull();
  // A null id, or one that is not in the list, leaves the blank entry selected. With items blank,
  // 1 and 3, an id of 3 gives index 2.
  int index = 0;
  for (int i = 1; i < dbLCmbBxCtgNas->count(); ++i)
    if (!VarIsNull(id) && dbLCmbBxCtgNas->itemData(i).toInt() == id.toInt()) index = i;
  dbLCmbBxCtgNas->setCurrentIndex(index);
}

void TframePrsAdd::CtgNasChosen(int index) {
  TDataSet* ds = FSource.DataSet();
  if (!ds || !ds->Active()) return;
  // The row must be in an edit state before a field can be assigned, and choosing from the list
  // may be the user's first change.
  DataSetEnsureEdit(ds);
  ds->FieldByName(QStringLiteral("CTGNAS_ID"))->SetValue(index <= 0 ? VarNull() : dbLCmbBxCtgNas->itemData(index));
}

void TframePrsAdd::RefreshDgnsDescr() {
  // The name starts empty, so a null code or a closed dataset clears the label and does not leave
  // the previous patient's diagnosis there.
  QString name;
  TDataSet* ds = FSource.DataSet();
  if (FDtMdPers && ds && ds->Active()) {
    const QVariant cd = ds->FieldValue(QStringLiteral("DSUN_CD_PATAL_ANATOM"));
    if (!VarIsNull(cd)) FDtMdPers->AppProcs->GetDgnsName(cd, name);
  }
  lblDSPatalDescr->setText(name);
}

void TframePrsAdd::SetColors() {
  SetReqColors(dbLCmbBxCtgNas);
  SetReqColors(dbEdDsunCd);
  SetNameColor(lblDSPatalDescr);
}

void TframePrsAdd::SendMsgClick() {
  TIBQuery* q = FDtMdPers->IBqryPersEdt;
  // The check reads the field of the edit row, not the text in the box.
  if (q->FieldByName(QStringLiteral("PRS_E_MAIL"))->IsNull()) {
    ShowWarningMsg(QStringLiteral("Не указан адрес электронной почты."));
    return;
  }
  // The patient code travels through the global report parameters, as no argument of the call
  // below carries it; it must be set first.
  gReportPrm.PrsCd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  PelloraRunOp(q->Database(), 21, 0, QString());
}

bool TframePrsAdd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dbEdDsunCd) {
    // The diagnosis code is typed in Latin letters, so the keyboard layout is switched while this
    // edit has the focus and set to Russian when it leaves. The event still goes on to the base
    // class, so the edit handles its focus as usual.
    if (event->type() == QEvent::FocusIn) KbdLayoutEng(dbEdDsunCd);
    else if (event->type() == QEvent::FocusOut) KbdLayoutRus();
  }
  return QWidget::eventFilter(watched, event);
}
