/*
 * Serves the list of therapy schemes in MEDTHRSCH for editing in place and can shift a start date
 * for many schemes at once. RefreshMedThrSch loads the list; the handlers set in the constructor
 * then check each post, give new rows a key, write the cached change through the write transaction
 * and reopen on the same row. ReplaceDtBeg bypasses the dataset and updates the table directly, so
 * the list shows its result only after another refresh.
 */
#include "DMRefMedThrSch.h"

#include <functional>

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

TDtMdRefMedThrSch::TDtMdRefMedThrSch(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefMedThrSch"));
  KeyValue = VarNull();
  IBqryMedThrSch = new TIBQuery(this);
  IBqryMedThrSch->SetName(QStringLiteral("IBqryMedThrSch"));
  IBqryMedThrSch->AddField(QStringLiteral("MDTHRSCH_CD"), ftString, 24);
  IBqryMedThrSch->AddField(QStringLiteral("MDTHRSCH_DT_BEG"), ftDate);
  IBqryMedThrSch->AddField(QStringLiteral("MDTHRSCH_DT_END"), ftDate);
  IBqryMedThrSch->AddField(QStringLiteral("MDTHRSCH_ID"), ftInteger);
  IBqryMedThrSch->AddField(QStringLiteral("MDTHRSCH_NAME"), ftString, 1024);
  for (const char* f : {"MDTHRSCH_DT_BEG", "MDTHRSCH_DT_END"}) {
    TField* d = IBqryMedThrSch->FieldByName(QLatin1String(f));
    d->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    d->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  }
  IBUpdMedThrSch = new TIBUpdateSQL(this);
  IBUpdMedThrSch->setObjectName(QStringLiteral("IBUpdMedThrSch"));
  // Rows are found by MDTHRSCH_ID, so the code and the dates can themselves be edited.
  UpdateSqlSetStatements(IBUpdMedThrSch, QStringLiteral("MEDTHRSCH"),
                         {"MDTHRSCH_ID", "MDTHRSCH_CD", "MDTHRSCH_NAME", "MDTHRSCH_DT_BEG", "MDTHRSCH_DT_END"},
                         {QStringLiteral("MDTHRSCH_ID")});
  IBqryMedThrSch->SetUpdateObject(IBUpdMedThrSch);
  IBqryMedThrSch->SetCachedUpdates(true);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  // The default start is today by this computer's clock, and the user can change it before
  // posting.
  IBqryMedThrSch->OnNewRecord = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("MDTHRSCH_DT_BEG"))->SetValue(QDate::currentDate());
  };
  // Throwing here stops the post before anything is cached, and the first missing field is the one
  // named. Text of spaces counts as missing.
  IBqryMedThrSch->BeforePost = [this](TDataSet* ds) {
    for (const auto& [f, caption] : {std::pair{"MDTHRSCH_CD", "Код"}, std::pair{"MDTHRSCH_NAME", "Наименование"},
                                     std::pair{"MDTHRSCH_DT_BEG", "Дата нач"}})
      if (ds->FieldByName(QLatin1String(f))->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(caption)));
    // The key comes from the generator only on insert; drawing a new one on edit would cut the row
    // off from its stored record.
    if (ds->State() == dsInsert)
      ds->FieldByName(QStringLiteral("MDTHRSCH_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_MDTHRSCH_ID, 1) FROM RDB$DATABASE"), 0));
  };
  IBqryMedThrSch->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("MDTHRSCH_ID"));
  };
  // EAbort ends the delete when the user declines, so AfterDelete and its write are not reached.
  IBqryMedThrSch->BeforeDelete = [](TDataSet* ds) {
    const TField* beg = ds->FieldByName(QStringLiteral("MDTHRSCH_DT_BEG"));
    if (!AskOkCancel(QStringLiteral("Удалить запись ?\rКод: %1\rДата нач: %2")
                         .arg(ds->FieldByName(QStringLiteral("MDTHRSCH_CD"))->AsString().trimmed(),
                              beg->IsNull() ? QString() : beg->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
      throw EAbort();
  };
  IBqryMedThrSch->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

TDtMdRefMedThrSch::~TDtMdRefMedThrSch() { IBqryMedThrSch->Close(); }

bool TDtMdRefMedThrSch::RefreshMedThrSch(const QVariant& keyValue, const QVariant&, const QDate& onDate, bool actualOnly,
                                         const QString&) {
  try {
    KeyValue = keyValue;
    // With a Null keyValue the user's place is kept: the id is read before Close and searched for
    // again after Open.
    if (VarIsClear(KeyValue) && IBqryMedThrSch->Active() && !IBqryMedThrSch->IsEmpty())
      KeyValue = IBqryMedThrSch->FieldValue(QStringLiteral("MDTHRSCH_ID"));
    IBqryMedThrSch->Close();
    IBqryMedThrSch->SetSQL(
        QStringLiteral("select MDTHRSCH_CD, MDTHRSCH_DT_BEG, MDTHRSCH_DT_END, MDTHRSCH_ID, MDTHRSCH_NAME FROM MEDTHRSCH "
                       "WHERE (1 = 1) %1\nORDER BY MDTHRSCH_CD, MDTHRSCH_DT_BEG")
            .arg(actualOnly ? QStringLiteral("AND ((:DT BETWEEN MDTHRSCH_DT_BEG AND MDTHRSCH_DT_END) OR ((MDTHRSCH_DT_BEG <= "
                                             ":DT) AND (MDTHRSCH_DT_END IS NULL))) ")
                            : QString()));
    // Without actualOnly the statement has no DT parameter to bind.
    if (actualOnly) IBqryMedThrSch->ParamByName(QStringLiteral("DT")).SetAsDate(onDate);
    IBqryMedThrSch->Open();
    if (!VarIsClear(KeyValue)) IBqryMedThrSch->Locate(QStringLiteral("MDTHRSCH_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Moves a changeover date. With oldDate 01.01.2024 and newDate 01.02.2024, open rows starting
// 01.01.2024 now start 01.02.2024, and rows ending 31.12.2023 now end 31.01.2024, so the periods
// still meet without gap or overlap. Rows are matched by date alone, whatever their code. Finding
// no rows is not an error and also returns true.
bool TDtMdRefMedThrSch::ReplaceDtBeg(const QDate& newDate, const QDate& oldDate) {
  try {
    TIBTransaction* tr = DtMdObj->IBTrWrite();
    TWriteScope scope(tr);
    // Declared after the scope, so the statement is destroyed before the scope ends.
    TIBSQL s;
    s.SetTransaction(tr);
    s.SetSQL(QStringLiteral("UPDATE MEDTHRSCH SET MDTHRSCH_DT_BEG = :NEW_DT WHERE (MDTHRSCH_DT_BEG = :OLD_DT) AND "
                            "(MDTHRSCH_DT_END IS NULL)"));
    s.ParamByName(QStringLiteral("NEW_DT")).SetAsDate(newDate);
    s.ParamByName(QStringLiteral("OLD_DT")).SetAsDate(oldDate);
    s.ExecQuery();
    s.Close();
    s.SetSQL(QStringLiteral("UPDATE MEDTHRSCH SET MDTHRSCH_DT_END = :NEW_DT WHERE (MDTHRSCH_DT_END = :OLD_DT)"));
    // An end date is the last valid day, hence one day before the start that follows it, in both
    // the old and the new value.
    s.ParamByName(QStringLiteral("NEW_DT")).SetAsDate(newDate.addDays(-1));
    s.ParamByName(QStringLiteral("OLD_DT")).SetAsDate(oldDate.addDays(-1));
    s.ExecQuery();
    s.Close();
    // Reached only when both updates have run, since one without the other would leave the periods
    // out of step.
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
