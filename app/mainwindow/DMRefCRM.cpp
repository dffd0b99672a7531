/*
 * Keeps a device row and its three code tables in cached datasets and writes them as one unit.
 * OpenCRMDev loads the devices and OpenCRMDevPrm the codes of one of them; edits then stay in the
 * caches until SaveCRMDev posts them and applies the device first and the codes after it. For a
 * new device that order matters: CRMDevUpdateRecord draws the id and passes it to the waiting code
 * rows before they are written. Deleting a device is the exception, since it is written at once by
 * the AfterDelete handler.
 */
#include "DMRefCRM.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "CRMConst.h"
#include "DMLookup.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
struct TModel {
  int Code;
  const char* Name;
};
const TModel cModels[] = {
    {67, "АТОЛ 11Ф"}, {57, "АТОЛ 25Ф"}, {61, "АТОЛ 30Ф"}, {62, "АТОЛ 55Ф"}, {106, "СП101ФР-К/СП402ФР-К"}};

// The type belongs to the key: the same application code may occur once under each type, and
// without it an update or delete would hit the rows of the other types too.
const QString cPrmOldKey = QStringLiteral(
    "WHERE (CRMD_ID = :OLD_CRMD_ID) AND (CRMDPRM_ID_APP = :OLD_CRMDPRM_ID_APP) AND (CRMDPRMTP_ID = :OLD_CRMDPRMTP_ID)");

bool IsEditing(const TDataSet* ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }
}  // namespace

TDtMdRefCRM::TDtMdRefCRM(QObject* owner, TIBDatabase* db) : QObject(owner) {
  IBTrRead = new TIBTransaction(this);
  IBTrRead->Params() << "read_committed" << "rec_version" << "nowait" << "read";
  IBTrWrite = new TIBTransaction(this);
  IBTrWrite->Params() << "read_committed" << "rec_version" << "nowait";
  // The write transaction does not start by itself, so a write has to run inside a TWriteScope, as
  // SaveCRMDev does.
  IBTrWrite->SetAllowAutoStart(false);
  SetupCRMDev();
  for (int t = 0; t < cPrmTpCount; ++t) SetupCRMDevPrm(t);
  DtMdSetDatabase(this, db);
  DtMdSetTransaction(this, IBTrRead);
  DtMdSetWriteTransaction(this, IBTrWrite);
}

TDtMdRefCRM::~TDtMdRefCRM() {
  // Closing the device list also closes the code tables through its BeforeClose handler. What is
  // still uncommitted after that is rolled back.
  IBqryCRMDev->Close();
  if (IBTrWrite->InTransaction()) IBTrWrite->Rollback();
}

QString TDtMdRefCRM::ModelName(const QVariant& code) {
  if (VarIsClear(code)) return {};
  // Code 57 gives "АТОЛ 25Ф"; code 58 is not in the table and gives an empty text.
  for (const TModel& m : cModels)
    if (m.Code == code.toInt()) return QString::fromUtf8(m.Name);
  return {};
}

QString TDtMdRefCRM::PrmValueName(int type, const QVariant& id) {
  QVariant name;
  // Without the lookup module the names stay empty instead of failing. A type other than 0 and 1
  // is looked up as a VAT kind.
  if (!gDtMdLookup) return {};
  if (type == 0) gDtMdLookup->GetCheckTpName(id, name);
  else if (type == 1) gDtMdLookup->GetPayModeName(id, name);
  else gDtMdLookup->GetNdsName(id, name);
  return VarToStr(name);
}

void TDtMdRefCRM::SetupCRMDev() {
  IBqryCRMDev = new TIBQuery(this);
  IBqryCRMDev->SetName(QStringLiteral("IBqryCRMDev"));
  // One list feeds the select, the insert, the update and the field definitions, so a new column
  // is added only here. It is split at a comma and one space, so each piece of the literal must
  // end with exactly that. CRMD_ID stays out because the update must not assign it.
  const QString cols = QStringLiteral(
      "CRMD_DESCR, CRMD_MODEL, CRMD_PORT_NUMBER, CRMD_BAUD_RATE, CRMD_ACCESS_PASSWORD, CRMD_DEFAULT_PASSWORD, "
      "CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE, CRMD_SERIAL_NUMBER, CRMD_MACHINE_NAME, "
      "CRMD_DEVICE_ENABLE_TIMEOUT, CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, CRMD_SYSADM_PASSWORD");
  // The device's columns by name, with the two administrator passwords the reports need.
  IBqryCRMDev->SetSQL(QStringLiteral("SELECT CRMD_ID, %1 FROM CRMDEV").arg(cols));
  IBqryCRMDev->AddField(QStringLiteral("CRMD_ID"), ftUnknown);
  for (const QString& c : cols.split(QStringLiteral(", "))) IBqryCRMDev->AddField(c, ftUnknown);
  IBqryCRMDev->AddField(QStringLiteral("C_CRMD_MODEL"), ftString, 32, fkCalculated);
  QStringList assign, params;
  // For CRMD_MODEL this adds "CRMD_MODEL = :CRMD_MODEL" to the update and ":CRMD_MODEL" to the
  // insert, in the order of the column list.
  for (const QString& c : cols.split(QStringLiteral(", "))) {
    assign << c + QStringLiteral(" = :") + c;
    params << QLatin1Char(':') + c;
  }
  IBupdCRMDev = new TIBUpdateSQL(this);
  IBupdCRMDev->SetInsertSQL(QStringLiteral("INSERT INTO CRMDEV (CRMD_ID, %1) VALUES (:CRMD_ID, %2)")
                                .arg(cols, params.join(QStringLiteral(", "))));
  IBupdCRMDev->SetModifySQL(QStringLiteral("UPDATE CRMDEV SET %1 WHERE (CRMD_ID = :OLD_CRMD_ID)")
                                .arg(assign.join(QStringLiteral(", "))));
  IBupdCRMDev->SetDeleteSQL(QStringLiteral("DELETE FROM CRMDEV WHERE (CRMD_ID = :OLD_CRMD_ID)"));
  IBqryCRMDev->SetCachedUpdates(true);
  IBqryCRMDev->SetUpdateObject(IBupdCRMDev);
  IBqryCRMDev->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_CRMD_MODEL")->SetAsString(ModelName(ds->FieldValue("CRMD_MODEL")));
  };
  // The id -1 stands for a device not yet written; RenumberPrmRows looks for exactly this value.
  IBqryCRMDev->OnNewRecord = [this](TDataSet* ds) {
    CRMDevId = -1;
    ds->FieldByName("CRMD_ID")->SetValue(-1);
    for (const char* f : {"CRMD_USE_ACCESS_PASSWORD", "CRMD_WRITE_LOG_FILE", "CRMD_DEVICE_ENABLE_TIMEOUT"})
      ds->FieldByName(QLatin1String(f))->SetValue(0);
    ds->FieldByName("CRMD_ADMIN_PASSWORD")->SetValue(CRMAdminPasswordDefault());
    ds->FieldByName("CRMD_SYSADM_PASSWORD")->SetValue(CRMSysAdmPasswordDefault());
  };
  IBqryCRMDev->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Id: %1 ?").arg(ds->FieldByName("CRMD_ID")->AsInteger())))
      throw EAbort();
  };
  IBqryCRMDev->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, IBTrWrite); };
  IBqryCRMDev->BeforeClose = [this](TDataSet*) { CloseCRMDevPrm(); };
  // The handler writes the row itself, because an insert needs its id first. uaApplied tells the
  // dataset that the row is done, so it does not write it again.
  IBqryCRMDev->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    CRMDevUpdateRecord(ds, int(kind));
    action = uaApplied;
  };
}

// The type is fixed in the SQL text, which leaves the device id as the only parameter. There is no
// AfterPost or AfterDelete here, so changes to codes wait in the cache for SaveCRMDev.
void TDtMdRefCRM::SetupCRMDevPrm(int type) {
  auto* q = new TIBQuery(this);
  q->SetName(QStringLiteral("IBqryCRMDevPrm_%1").arg(type));
  q->SetSQL(QStringLiteral("SELECT CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP, CRMDPRM_ID_CRM FROM CRMDEVPRM "
                           "WHERE (CRMD_ID = :CRMD_ID) AND (CRMDPRMTP_ID = %1) ORDER BY CRMDPRM_ID_APP").arg(type));
  for (const char* f : {"CRMD_ID", "CRMDPRMTP_ID", "CRMDPRM_ID_APP", "CRMDPRM_ID_CRM"}) q->AddField(QLatin1String(f), ftUnknown);
  q->AddField(QStringLiteral("C_CRMDPRM_NAME"), ftString, 32, fkCalculated);
  auto* upd = new TIBUpdateSQL(this);
  upd->SetInsertSQL(QStringLiteral("INSERT INTO CRMDEVPRM (CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP, CRMDPRM_ID_CRM) "
                                   "VALUES (:CRMD_ID, :CRMDPRMTP_ID, :CRMDPRM_ID_APP, :CRMDPRM_ID_CRM)"));
  upd->SetModifySQL(QStringLiteral("UPDATE CRMDEVPRM SET CRMD_ID = :CRMD_ID, CRMDPRMTP_ID = :CRMDPRMTP_ID, "
                                   "CRMDPRM_ID_APP = :CRMDPRM_ID_APP, CRMDPRM_ID_CRM = :CRMDPRM_ID_CRM ") + cPrmOldKey);
  upd->SetDeleteSQL(QStringLiteral("DELETE FROM CRMDEVPRM ") + cPrmOldKey);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(upd);
  q->OnCalcFields = [type](TDataSet* ds) {
    ds->FieldByName("C_CRMDPRM_NAME")->SetAsString(PrmValueName(type, ds->FieldValue("CRMDPRM_ID_APP")));
  };
  // The row takes the id of the current device, which is -1 while that device is new.
  q->OnNewRecord = [this, type](TDataSet* ds) {
    ds->FieldByName("CRMD_ID")->SetValue(IBqryCRMDev->FieldValue("CRMD_ID"));
    ds->FieldByName("CRMDPRMTP_ID")->SetValue(type);
  };
  // The register's code is required: a row without it would be written without a value.
  q->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName("CRMDPRM_ID_APP")->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование")));
    if (ds->FieldByName("CRMDPRM_ID_CRM")->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Значение ККМ")));
  };
  q->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с '%1'?").arg(ds->FieldByName("C_CRMDPRM_NAME")->AsString())))
      throw EAbort();
  };
  IBqryCRMDevPrm[type] = q;
  IBupdCRMDevPrm[type] = upd;
}

void TDtMdRefCRM::OpenCRMDev() {
  try {
    IBqryCRMDev->Close();
    IBqryCRMDev->Open();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Unlike OpenCRMDev this catches nothing, so an error reaches the caller and the remaining tables
// stay as they were.
void TDtMdRefCRM::OpenCRMDevPrm(const QVariant& crmdId) {
  for (TIBQuery* q : IBqryCRMDevPrm) {
    q->Close();
    q->ParamByName(QStringLiteral("CRMD_ID")).SetAsVariant(crmdId);
    q->Open();
  }
}

void TDtMdRefCRM::CloseCRMDevPrm() {
  for (TIBQuery* q : IBqryCRMDevPrm) q->Close();
}

// Must run while IBTrWrite is active, since that transaction does not start by itself. A generator
// is not rolled back, so a failed save leaves a gap in the ids.
int TDtMdRefCRM::NewCRMDevId() {
  TIBSQL q;
  q.SetDatabase(IBTrWrite->DefaultDatabase());
  q.SetTransaction(IBTrWrite);
  q.SetSQL(QStringLiteral("SELECT GEN_ID(GEN_CRMD_ID, 1) FROM RDB$DATABASE"));
  q.ExecQuery();
  const int id = int(q.Fields(0).AsVariant().toLongLong());
  q.Close();
  return id;
}

// Moves the code rows of a new device from -1 to its real id: with 12 drawn, each row holding -1
// gets 12 and the others are left alone. The change goes into the cache only; SaveCRMDev writes it
// afterwards.
void TDtMdRefCRM::RenumberPrmRows(int crmdId) {
  for (TIBQuery* q : IBqryCRMDevPrm) {
    if (!q->Active()) continue;
    for (q->First(); !q->Eof(); q->Next()) {
      if (q->FieldValue("CRMD_ID").toInt() != -1) continue;
      q->Edit();
      q->FieldByName("CRMD_ID")->SetValue(crmdId);
      q->Post();
    }
  }
}

void TDtMdRefCRM::CRMDevUpdateRecord(TDataSet* ds, int kind) {
  if (TUpdateKind(kind) == ukInsert) {
    // The insert statement takes :CRMD_ID from the record, so the id must be in place before
    // Apply.
    const int id = NewCRMDevId();
    ds->FieldByName("CRMD_ID")->SetValue(id);
    RenumberPrmRows(id);
  }
  IBupdCRMDev->Apply(TUpdateKind(kind));
}

bool TDtMdRefCRM::SaveCRMDev() {
  ErrMsg.clear();
  std::vector<TDataSet*> all{IBqryCRMDev};
  for (TIBQuery* q : IBqryCRMDevPrm) all.push_back(q);
  try {
    // An unposted row does not count as a pending update, so open edits are posted before anything
    // is checked.
    for (TDataSet* ds : all)
      if (ds->Active() && IsEditing(ds)) ds->Post();
    // A dataset that is still not browsing stops the save before any write; ErrMsg stays empty in
    // this case.
    for (TDataSet* ds : all)
      if (ds->Active() && ds->State() != dsBrowse) return false;
    bool pending = false;
    for (TDataSet* ds : all) pending = pending || (ds->Active() && ds->UpdatesPending());
    if (!pending) return true;
    TWriteScope trans(IBTrWrite);
    // When only codes changed, the device row is still updated with its present values. The write
    // therefore always begins with the device, and Firebird holds that row until the transaction
    // ends.
    if (IBqryCRMDev->UpdatesPending()) IBqryCRMDev->ApplyUpdates();
    else IBupdCRMDev->Apply(ukModify);
    // The codes follow the device, because applying a new device is what gives them their id.
    for (TIBQuery* q : IBqryCRMDevPrm)
      if (q->Active() && q->UpdatesPending()) q->ApplyUpdates();
    CRMDevId = IBqryCRMDev->FieldValue("CRMD_ID").toInt();
    trans.Commit();
    // The caches are marked as written only after the commit; an exception before it skips this
    // step.
    for (TDataSet* ds : all)
      if (ds->Active()) CommitUpdatesAfter(trans, ds);
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}
