/*
 * Edits one device row and its code tables on the data module that the caller hands over with
 * SetDtMdRefCRM before the dialog is executed. The first show binds the controls: texts and flags
 * go through field binders, while the fixed lists carry numeric codes as item data and are written
 * by StoreCode. The lower grid shows one parameter query at a time, chosen by the type list. OK
 * copies the controls into the row and has the data module save it, closing the dialog only on
 * success. Leaving in another way cancels the edits still open, and the caller undoes what
 * remains.
 */
#include "RefCRMEdt.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookupEnums.h"
#include "DMRefCRM.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString cReqStyle = QStringLiteral("QComboBox { background: #ffffe1; color: green; }");

// The number is what goes into CRMD_MODEL, the text is only shown. A text may be reworded freely,
// but a changed number would no longer match the rows already stored.
std::vector<std::pair<int, QString>> Models() {
  return {{67, "АТОЛ 11Ф"}, {57, "АТОЛ 25Ф"}, {61, "АТОЛ 30Ф"}, {62, "АТОЛ 55Ф"}, {106, "СП101ФР-К/СП402ФР-К"}};
}
// A COM port is stored as 1000 plus its number, so COM3 is 1003 and COM256 is 1256. The two
// network entries, 99 and 110, lie below that range and cannot collide with a port.
std::vector<std::pair<int, QString>> Ports() {
  std::vector<std::pair<int, QString>> v{{99, "TCP/IP (клиент)"}, {110, "UDP/IP"}};
  for (int i = 1; i <= 256; ++i) v.emplace_back(1000 + i, QStringLiteral("COM%1").arg(i));
  return v;
}
// The stored value is a code and not the speed itself: 9600 is kept as 7 and 115200 as 18. The
// codes have gaps, so the position in the list cannot stand in for them.
std::vector<std::pair<int, QString>> Speeds() {
  return {{3, "1200"}, {4, "2400"}, {5, "4800"}, {7, "9600"}, {9, "14400"}, {10, "19200"},
          {12, "38400"}, {14, "57600"}, {18, "115200"}};
}

QComboBox* NewList(QWidget* parent, const QString& name) {
  auto* b = new QComboBox(parent);
  b->setObjectName(name);
  b->setStyleSheet(cReqStyle);
  return b;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, bool password = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (password) e->setEchoMode(QLineEdit::Password);
  return e;
}
}  // namespace

TfrmRefCRMEdt::TfrmRefCRMEdt(QWidget* owner)
    : TFormBase(owner), dSrcCRMDev(new TDataSource()), dSrcCRMDevPrm(new TDataSource()) {
  setObjectName(QStringLiteral("frmRefCRMEdt"));
  setWindowTitle(QStringLiteral("Свойства ККМ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  cmbBxModel = NewList(this, QStringLiteral("cmbBxModel"));
  cmbBxConnectChannel = NewList(this, QStringLiteral("cmbBxConnectChannel"));
  cmbBxPortNumber = NewList(this, QStringLiteral("cmbBxPortNumber"));
  cmbBxBaudRate = NewList(this, QStringLiteral("cmbBxBaudRate"));
  dbedDescr = NewEdit(this, QStringLiteral("dbedDescr"));
  dbedSerialNumber = NewEdit(this, QStringLiteral("dbedSerialNumber"));
  dbedMachineName = NewEdit(this, QStringLiteral("dbedMachineName"));
  dbedAccessPassword = NewEdit(this, QStringLiteral("dbedAccessPassword"), true);
  dbedDefaultPassword = NewEdit(this, QStringLiteral("dbedDefaultPassword"), true);
  dbedAdminPassword = NewEdit(this, QStringLiteral("dbedAdminPassword"), true);
  dbedSysAdmPassword = NewEdit(this, QStringLiteral("dbedSysAdmPassword"), true);
  dbedTimeout = NewEdit(this, QStringLiteral("dbedTimeout"));
  dbchBxUseAccessPassword = new QCheckBox(QStringLiteral("Использовать пароль доступа"), this);
  dbchBxWriteLogFile = new QCheckBox(QStringLiteral("Расширенный журнал протокола"), this);
  lblPortNumber = new QLabel(QStringLiteral("Номер порта:"), this);
  lblBaudRate = new QLabel(QStringLiteral("Скорость обмена:"), this);
  form->addRow(QStringLiteral("Описание:"), dbedDescr);
  form->addRow(QStringLiteral("Модель:"), cmbBxModel);
  form->addRow(QStringLiteral("Заводской №:"), dbedSerialNumber);
  form->addRow(QStringLiteral("Канал связи:"), cmbBxConnectChannel);
  form->addRow(lblPortNumber, cmbBxPortNumber);
  form->addRow(lblBaudRate, cmbBxBaudRate);
  form->addRow(QStringLiteral("Пароль доступа:"), dbedAccessPassword);
  form->addRow(QStringLiteral("Пароль по умолчанию:"), dbedDefaultPassword);
  form->addRow(QStringLiteral("Пароль администратора:"), dbedAdminPassword);
  form->addRow(QStringLiteral("Пароль системного администратора:"), dbedSysAdmPassword);
  form->addRow(QString(), dbchBxUseAccessPassword);
  form->addRow(QString(), dbchBxWriteLogFile);
  form->addRow(QStringLiteral("Имя компьютера:"), dbedMachineName);
  form->addRow(QStringLiteral("Задержка в очереди (мс):"), dbedTimeout);
  cmbBxCRMDevPrmTp = NewList(this, QStringLiteral("cmbBxCRMDevPrmTp"));
  form->addRow(QStringLiteral("Тип параметра:"), cmbBxCRMDevPrmTp);
  layout->addLayout(form);

  auto* grBx = new QGroupBox(QStringLiteral("Значение параметра"), this);
  auto* grLay = new QVBoxLayout(grBx);
  DBNavigatorPrm = new TDBNavigatorExt(grBx);
  DBNavigatorPrm->Button(TDBNavigatorExt::nbRefresh)->hide();
  grLay->addWidget(DBNavigatorPrm);
  dbgEhCRMDevPrm = new TDBGridEh(grBx);
  dbgEhCRMDevPrm->setObjectName(QStringLiteral("dbgEhCRMDevPrm"));
  dbgEhCRMDevPrm->Column(QStringLiteral("CRMDPRM_ID_APP")).Title = QStringLiteral("Наименование");
  dbgEhCRMDevPrm->Column(QStringLiteral("CRMDPRM_ID_CRM")).Title = QStringLiteral("Значение ККМ");
  grLay->addWidget(dbgEhCRMDevPrm, 1);
  layout->addWidget(grBx, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ок"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  resize(480, 560);

  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, which is
  // why BindDevice calls both list handlers itself after filling the lists.
  connect(cmbBxConnectChannel, &QComboBox::activated, this, [this] { cmbBxConnectChannelClick(); });
  connect(cmbBxCRMDevPrmTp, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxCRMDevPrmTpClick(); }); });
  connect(DBNavigatorPrm, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    RunClick([this, b] { DataSetNavigate(dSrcCRMDevPrm->DataSet(), b); });
  });
  dSrcCRMDevPrm->OnStateChange = [this](TDataSource* s, TField*) {
    // Esc cancels a grid edit first; it closes the editor only while browsing.
    btnCancel->setShortcut(s->DataSet() && s->DataSet()->State() == dsBrowse ? QKeySequence(Qt::Key_Escape)
                                                                               : QKeySequence());
  };
}

TfrmRefCRMEdt::~TfrmRefCRMEdt() {
  // The binders go first, while the controls and the device row they connect still exist. The data
  // sources have no owner and are deleted here, after the grid and the data sets have been
  // detached from them. The data sets belong to the data module and outlive the dialog.
  for (TFieldBinder* b : FBinders) delete b;
  dbgEhCRMDevPrm->SetDataSource(nullptr);
  dSrcCRMDev->SetDataSet(nullptr);
  dSrcCRMDevPrm->SetDataSet(nullptr);
  delete dSrcCRMDev;
  delete dSrcCRMDevPrm;
}

void TfrmRefCRMEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A filled FBinders marks the dialog as bound. Spontaneous show events, such as a restore from
  // the minimised state, are skipped; binding again would add a second set of binders and reset
  // the lists to their stored codes.
  if (!event->spontaneous() && FDm && FBinders.empty()) BindDevice();
}

// Needs the device query on the row to be edited and the parameter queries with their fields
// present. The lists are filled before their handlers are called, because the handlers read the
// current selection.
void TfrmRefCRMEdt::BindDevice() {
  TDataSet* dev = FDm->IBqryCRMDev;
  dSrcCRMDev->SetDataSet(dev);
  const std::pair<QWidget*, const char*> bound[] = {
      {dbedDescr, "CRMD_DESCR"},
      {dbedSerialNumber, "CRMD_SERIAL_NUMBER"},
      {dbedMachineName, "CRMD_MACHINE_NAME"},
      {dbedAccessPassword, "CRMD_ACCESS_PASSWORD"},
      {dbedDefaultPassword, "CRMD_DEFAULT_PASSWORD"},
      {dbedAdminPassword, "CRMD_ADMIN_PASSWORD"},
      {dbedSysAdmPassword, "CRMD_SYSADM_PASSWORD"},
      {dbedTimeout, "CRMD_DEVICE_ENABLE_TIMEOUT"},
      {dbchBxUseAccessPassword, "CRMD_USE_ACCESS_PASSWORD"},
      {dbchBxWriteLogFile, "CRMD_WRITE_LOG_FILE"}};
  // The lists are left out of the binders: their fields take the code of the selected entry, not
  // the text shown.
  for (const auto& [w, f] : bound) FBinders.push_back(new TFieldBinder(w, dev, QLatin1String(f)));
  FillCodeList(cmbBxModel, QStringLiteral("CRMD_MODEL"), Models());
  FillCodeList(cmbBxConnectChannel, QStringLiteral("CRMD_CONNECT_CHANNEL"), {{0, "COM"}, {1, "USB"}});
  FillCodeList(cmbBxPortNumber, QStringLiteral("CRMD_PORT_NUMBER"), Ports());
  FillCodeList(cmbBxBaudRate, QStringLiteral("CRMD_BAUD_RATE"), Speeds());
  cmbBxConnectChannelClick();
  cmbBxCRMDevPrmTp->clear();
  // The position in this list is used directly as the parameter type, for the query as well as for
  // the value names, so the order of gCrmDevPrmTpLst must agree with the numbering of PrmQuery.
  for (int i = 0; i < gCrmDevPrmTpLst.Count(); ++i) cmbBxCRMDevPrmTp->addItem(gCrmDevPrmTpLst.Strings(i), i);
  cmbBxCRMDevPrmTp->setCurrentIndex(0);
  for (int t = 0; t < TDtMdRefCRM::cPrmTpCount; ++t) {
    TField* app = FDm->PrmQuery(t)->FieldByName(QStringLiteral("CRMDPRM_ID_APP"));
    // The field holds a bare number and the grid shows it with its name, so 3 appears as "3, "
    // followed by the name. The lambda captures the type by value and nothing of the dialog, so it
    // stays valid on the data module's field after the dialog is gone.
    app->OnGetText = [t](TField* f, QString& text, bool) {
      text = f->IsNull() ? QString() : QStringLiteral("%1, %2").arg(f->AsInteger()).arg(TDtMdRefCRM::PrmValueName(t, f->Value()));
    };
    app->OnSetText = [](TField* f, const QString& text) {
      // The reverse of the display text: only the part before the first comma counts, so "3, name"
      // and a plain "3" both store 3, and commas within a name do no harm. An empty text stores
      // null.
      const QString id = text.section(QLatin1Char(','), 0, 0).trimmed();
      f->SetValue(id.isEmpty() ? VarNull() : QVariant(id.toInt()));
    };
    // These columns hold the keys and the looked-up name, which the user has no need to edit; the
    // name already appears beside the number in CRMDPRM_ID_APP.
    FDm->PrmQuery(t)->FieldByName(QStringLiteral("CRMD_ID"))->SetVisible(false);
    FDm->PrmQuery(t)->FieldByName(QStringLiteral("CRMDPRMTP_ID"))->SetVisible(false);
    FDm->PrmQuery(t)->FieldByName(QStringLiteral("C_CRMDPRM_NAME"))->SetVisible(false);
  }
  cmbBxCRMDevPrmTpClick();
}

// Entries "text" with the code as data; the stored code selected, none when unknown.
void TfrmRefCRMEdt::FillCodeList(QComboBox* box, const QString& field,
                                 const std::vector<std::pair<int, QString>>& codes) {
  box->clear();
  for (const auto& [code, text] : codes) box->addItem(text, code);
  const QVariant stored = FDm->IBqryCRMDev->FieldValue(field);
  // findData gives -1 for a code that is not in the table, which clears the selection just as a
  // null field does.
  box->setCurrentIndex(VarIsClear(stored) ? -1 : box->findData(stored.toInt()));
}

void TfrmRefCRMEdt::cmbBxConnectChannelClick() {
  // Without a selection the item data is invalid and converts to 0, the code of COM, so port and
  // speed stay enabled for a new device. Only USB, code 1, disables them; their selections are
  // kept, and switching back to COM brings them up again.
  const bool com = cmbBxConnectChannel->currentData().toInt() != 1;
  for (QWidget* w : std::initializer_list<QWidget*>{cmbBxPortNumber, cmbBxBaudRate, lblPortNumber, lblBaudRate})
    w->setEnabled(com);
}

void TfrmRefCRMEdt::cmbBxCRMDevPrmTpClick() {
  // An empty selection gives index -1, which is raised to type 0 so that a valid query is always
  // picked.
  const int type = std::max(0, cmbBxCRMDevPrmTp->currentIndex());
  FDm->SetPrmTp(type);
  QStringList picks;
  // The enumerations number their values from 1 (at most 14, the VAT kinds).
  for (int id = 1; id <= 14; ++id) {
    // Numbers without a name in this type are left out, so shorter enumerations simply give
    // shorter lists. The entries have the same "number, name" form that the field's text handlers
    // produce and parse.
    const QString name = TDtMdRefCRM::PrmValueName(type, id);
    if (!name.isEmpty()) picks << QStringLiteral("%1, %2").arg(id).arg(name);
  }
  // A row still being edited in the previous query is settled before the data source moves on,
  // since the grid could no longer reach it afterwards. At the first call there is no data set
  // yet.
  if (dSrcCRMDevPrm->DataSet()) DataSetCheckBrowse(dSrcCRMDevPrm->DataSet());
  dSrcCRMDevPrm->SetDataSet(FDm->PrmQuery(type));
  dbgEhCRMDevPrm->Column(QStringLiteral("CRMDPRM_ID_APP")).PickList = picks;
  dbgEhCRMDevPrm->SetDataSource(dSrcCRMDevPrm);
  dbgEhCRMDevPrm->ApplyColumns();
}

void TfrmRefCRMEdt::StoreCode(QComboBox* box, const char* field) {
  // With nothing selected the field keeps its value. A stored model code missing from the table,
  // say 63, therefore shows as an empty list but survives OK unchanged.
  if (box->currentIndex() < 0) return;
  TDataSet* dev = FDm->IBqryCRMDev;
  DataSetEnsureEdit(dev);
  dev->FieldByName(QLatin1String(field))->SetValue(box->currentData().toInt());
}

void TfrmRefCRMEdt::btnOkClick() {
  // The controls are copied into the row first, because SaveCRMDev works on the data set and not
  // on the dialog.
  for (TFieldBinder* b : FBinders) b->Store();
  StoreCode(cmbBxModel, "CRMD_MODEL");
  StoreCode(cmbBxConnectChannel, "CRMD_CONNECT_CHANNEL");
  // The channel is read back from the field rather than from the list, so a value kept by an empty
  // selection counts too, and null counts as 0, COM. For USB the port and speed already in the row
  // stay as they are.
  if (FDm->IBqryCRMDev->FieldValue(QStringLiteral("CRMD_CONNECT_CHANNEL")).toInt() == 0) {
    StoreCode(cmbBxPortNumber, "CRMD_PORT_NUMBER");
    StoreCode(cmbBxBaudRate, "CRMD_BAUD_RATE");
  }
  // On failure the modal result is not set: the dialog stays open with the entries in place, and
  // the user can correct them and press OK again. An empty ErrMsg means there is nothing to show.
  if (!FDm->SaveCRMDev()) {
    if (!FDm->ErrMsg.isEmpty()) ShowErrorMsg(FDm->ErrMsg);
    return;
  }
  SetModalResult(QDialog::Accepted);
}

// Cancel, Esc and the window's close button all end here through reject. Every parameter query is
// checked, not just the one in the grid. Only open edits are cancelled; changes already posted to
// the device query are dropped by the caller with CancelUpdates. After OK nothing is touched, as
// the save has already dealt with the data.
void TfrmRefCRMEdt::done(int result) {
  if (result != QDialog::Accepted && FDm) {
    for (int t = 0; t < TDtMdRefCRM::cPrmTpCount; ++t)
      if (FDm->PrmQuery(t)->Active() && FDm->PrmQuery(t)->State() != dsBrowse) FDm->PrmQuery(t)->Cancel();
    if (FDm->IBqryCRMDev->Active() && FDm->IBqryCRMDev->State() != dsBrowse) FDm->IBqryCRMDev->Cancel();
  }
  TFormBase::done(result);
}
