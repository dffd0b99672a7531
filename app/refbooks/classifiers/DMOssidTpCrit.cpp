/*
 * Reads and rewrites the rows of OSSIDTPCRIT through the single transaction IBTransR, which serves
 * the query and the statements alike. ReadCriteria turns the rows into list entries whose TCd
 * keeps the values as read; once the entries have been reordered or marked, SaveCriteria compares
 * them with those values and updates what differs. LoadDefaults instead replaces the whole table
 * from the lookup module's memory table. Errors caught on the way go to AppHandleException and
 * come back as false, so the result has to be tested.
 */
#include "DMOssidTpCrit.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

TDtMdOssidTpCrit::TDtMdOssidTpCrit(QObject* owner, TIBDatabase* database) : QObject(owner) {
  setObjectName(QStringLiteral("DtMdOssidTpCrit"));
  IBTransR = new TIBTransaction(this);
  IBTransR->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  // With automatic start off, a transaction must be begun explicitly before a query opens:
  // ReadCriteria does it by hand, the two writing methods through TWriteScope.
  IBTransR->SetAllowAutoStart(false);
  IBqryOssidTpCrit = new TIBQuery(this);
  IBqryOssidTpCrit->SetName(QStringLiteral("IBqryOssidTpCrit"));
  IBqryOssidTpCrit->SetSQL(QStringLiteral("SELECT OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED "
                                          "FROM OSSIDTPCRIT ORDER BY OSSIDTPCRT_PRTY"));
  IBSQLTmp = new TIBSQL(this);
  DtMdSetDatabase(this, database);
  DtMdSetTransaction(this, IBTransR);
  DtMdSetWriteTransaction(this, IBTransR);
}

// Anything still uncommitted at this point is dropped, not saved.
TDtMdOssidTpCrit::~TDtMdOssidTpCrit() {
  IBqryOssidTpCrit->Close();
  if (IBTransR->InTransaction()) IBTransR->Rollback();
}

bool TDtMdOssidTpCrit::ReadCriteria(std::vector<TOssidTpCritEntry>& list) {
  list.clear();
  bool ok = true;
  try {
    if (!IBTransR->InTransaction()) IBTransR->StartTransaction();
    IBqryOssidTpCrit->Close();
    IBqryOssidTpCrit->Open();
    for (; !IBqryOssidTpCrit->Eof(); IBqryOssidTpCrit->Next()) {
      const qint16 id = qint16(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_ID"))->AsInteger());
      const qint16 prty = qint16(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_PRTY"))->AsInteger());
      // A null mark reads as 0, and just the value 1 counts as checked.
      const bool checked = VarToIntDef(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_CHECKED"))->Value(), 0) == 1;
      // The name is trimmed before the id is added: "Age  " with id 3 is listed as "Age - (3)".
      // The TCd starts with CheckedRead equal to Checked, so an untouched entry shows no
      // difference later.
      list.push_back({QStringLiteral("%1 - (%2)")
                          .arg(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_NAME"))->AsString().trimmed())
                          .arg(id),
                      std::make_unique<TCd>(id, prty, checked)});
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    ok = false;
  }
  // The reading transaction ends whatever happened.
  IBqryOssidTpCrit->Close();
  if (IBTransR->InTransaction()) IBTransR->Commit();
  return ok;
}

// The priority of each criterion's place and its check mark, where they differ
// from those read, each checked against them: a criterion another workstation
// moved or marked meanwhile refuses the save.
bool TDtMdOssidTpCrit::SaveCriteria(const std::vector<const TCd*>& order) {
  try {
    TWriteScope scope(IBTransR);
    // The position becomes the priority. Entries read with priorities 0, 2, 1 in this order leave
    // the first row alone and write 1 and 2 to the others. The TCd objects are const and keep
    // their old values after a save, so the list must be read again before the next one.
    for (size_t i = 0; i < order.size(); ++i) {
      TChangedColumns changes;
      changes.Add(QStringLiteral("OSSIDTPCRT_PRTY"), int(i), int(order[i]->Prty));
      changes.Add(QStringLiteral("OSSIDTPCRT_CHECKED"), order[i]->Checked ? 1 : 0, order[i]->CheckedRead ? 1 : 0);
      if (changes.Empty()) continue;
      // The text is rebuilt for each row because it names just the columns that changed there.
      IBSQLTmp->SetSQL(changes.Sql(QStringLiteral("OSSIDTPCRIT"), QStringLiteral("OSSIDTPCRT_ID = :OSSIDTPCRT_ID")));
      IBSQLTmp->ParamByName(QStringLiteral("OSSIDTPCRT_ID")).SetAsInteger(order[i]->Id);
      for (const auto& [name, value] : changes.Params()) IBSQLTmp->ParamByName(name).SetAsVariant(value);
      IBSQLTmp->ExecQuery();
      const int rows = IBSQLTmp->RowsAffected();
      IBSQLTmp->Close();
      // The check stands inside the scope, so one refused row also undoes the rows written before
      // it.
      RefuseUnlessRowWritten(rows);
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdOssidTpCrit::LoadDefaults(bool keepCurrent) {
  std::vector<TCd> kept;  // freed in every case
  try {
    // The defaults are looked up before the transaction begins; without them the table is not
    // touched.
    TClientDataSet* defaults = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSOssidTpCrit")) : nullptr;
    if (!defaults) throw Exception(QStringLiteral("Не найдена таблица значений по умолчанию 'clDSOssidTpCrit'"));
    TWriteScope scope(IBTransR);
    if (keepCurrent) {
      // The current rows must be read before the DELETE below, and in the same transaction.
      IBqryOssidTpCrit->Close();
      IBqryOssidTpCrit->Open();
      for (; !IBqryOssidTpCrit->Eof(); IBqryOssidTpCrit->Next())
        kept.emplace_back(qint16(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_ID"))->AsInteger()),
                          qint16(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_PRTY"))->AsInteger()),
                          VarToIntDef(IBqryOssidTpCrit->FieldByName(QStringLiteral("OSSIDTPCRT_CHECKED"))->Value(), 0) == 1);
      IBqryOssidTpCrit->Close();
    }
    // The table is emptied completely, so a criterion missing from the defaults is gone
    // afterwards, even with keepCurrent.
    IBSQLTmp->SetSQL(QStringLiteral("DELETE FROM OSSIDTPCRIT"));
    IBSQLTmp->ExecQuery();
    IBSQLTmp->Close();
    IBSQLTmp->SetSQL(QStringLiteral("INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, "
                                    "OSSIDTPCRT_CHECKED) VALUES (:ID, :NAME, :PRTY, :CHECKED)"));
    for (defaults->First(); !defaults->Eof(); defaults->Next()) {
      const int id = defaults->FieldByName(QStringLiteral("OSSIDTPCRT_ID"))->AsInteger();
      int prty = defaults->FieldByName(QStringLiteral("OSSIDTPCRT_PRTY"))->AsInteger();
      bool checked = defaults->FieldByName(QStringLiteral("OSSIDTPCRT_CHECKED"))->AsInteger() == 1;
      // Kept values win over the defaults: a default with priority 3, unchecked, whose stored row
      // had priority 0 and a check is inserted with 0 and 1. The name comes from the defaults in
      // either case. With keepCurrent off, kept is empty and the loop changes nothing.
      for (const TCd& k : kept)
        if (k.Id == id) {
          prty = k.Prty;
          checked = k.Checked;
        }
      IBSQLTmp->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
      IBSQLTmp->ParamByName(QStringLiteral("NAME")).SetAsString(defaults->FieldByName(QStringLiteral("OSSIDTPCRT_NAME"))->AsString());
      IBSQLTmp->ParamByName(QStringLiteral("PRTY")).SetAsInteger(prty);
      IBSQLTmp->ParamByName(QStringLiteral("CHECKED")).SetAsInteger(checked ? 1 : 0);
      IBSQLTmp->ExecQuery();
      IBSQLTmp->Close();
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // An error during the first loop leaves the query open, so it is closed here.
    IBqryOssidTpCrit->Close();
    AppHandleException(this, e);
    return false;
  }
}
