/*
 * Stores one oncology service, reads it back with its medicines, and lists the services of one
 * oncology record. The SQL builders only compose a statement and leave its values in FSqlParams. A
 * load copies the row's columns first and then has the medicine list load under the service's id.
 * The nested reads depend on separate shared queries: the service list reads on IBqryRead3,
 * medicines on IBqryRead1 and injections on IBqryRead2, so an outer row can stay open while its
 * details are read.
 */
#include "UnPersSlOncUsl.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

namespace {
// A classifier id: Null stays NULL.
QVariant oncUslIdOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : QVariant(int(VarToIntDef(v, 0))); }
}  // namespace

TPrsSlOncUsl::TPrsSlOncUsl(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Built before Clear runs, which empties it; the service owns the list and the list owns its
  // medicines.
  FMedLst = new TPrsSlOncUslMedLst(true, dtMdObj);
  TPrsSlOncUsl::Clear();
}

TPrsSlOncUsl::~TPrsSlOncUsl() {
  FMedLst->Clear();
  delete FMedLst;
}

void TPrsSlOncUsl::Clear() {
  // The base reset comes first and the detail is registered after it, so a cleared service is
  // ready to load its medicines again.
  TObjModel::Clear();
  FOncUslTpId = -1;
  FOncUslHTpId = FOncLnMdThrId = FOncClMdThrId = FOncRdThrTpId = VarNull();
  FPptr = false;
  // A stand-by date until a load brings the date of the owning record; RowParams does not write
  // it.
  FPrsSlOncDt = Today();
  AddDetail(odPrsSlOncUslMed);
  if (FMedLst) FMedLst->Clear();
}

int TPrsSlOncUsl::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSLONCUSL_ID")); }

TSqlParams TPrsSlOncUsl::RowParams() const {
  // One set of values serves both insert and update, so a new column is added here and in the
  // insert text. The four optional ids keep Null as NULL, while text that is no number becomes 0:
  // "12" is written as 12, "abc" as 0.
  return {{QStringLiteral("PRSSLONCUSL_ID"), FId},
          {QStringLiteral("PRSSLONC_ID"), FOwnerId},
          {QStringLiteral("ONCUSLTP_ID"), int(FOncUslTpId)},
          {QStringLiteral("ONCUSLHTP_ID"), oncUslIdOrNull(FOncUslHTpId)},
          {QStringLiteral("ONCLNMDTHR_ID"), oncUslIdOrNull(FOncLnMdThrId)},
          {QStringLiteral("ONCCLMDTHR_ID"), oncUslIdOrNull(FOncClMdThrId)},
          {QStringLiteral("ONCRDTHRTP_ID"), oncUslIdOrNull(FOncRdThrTpId)},
          {QStringLiteral("PRSSLONCUSL_PPTR"), FPptr ? 1 : 0}};
}

void TPrsSlOncUsl::GetDeleteSql(QString& sql) {
  // Removes the service row alone; DoDelete has taken out the rows below it by then.
  sql = QStringLiteral("DELETE FROM PERSSLONCUSL WHERE (PRSSLONCUSL_ID = :PRSSLONCUSL_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSL_ID"), FId}};
}

void TPrsSlOncUsl::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql(QStringLiteral("PERSSLONCUSL"), RowParams(), QStringLiteral("PRSSLONCUSL_ID"));
}

void TPrsSlOncUsl::GetFindSql(QString& sql) {
  // Within one record the service type alone decides the match: a service of the same type is
  // found as the same row even when its other ids differ.
  sql = QStringLiteral("SELECT PRSSLONCUSL_ID FROM PERSSLONCUSL WHERE (PRSSLONC_ID = :PRSSLONC_ID) AND "
                       "(ONCUSLTP_ID = :ONCUSLTP_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONC_ID"), FOwnerId}, {QStringLiteral("ONCUSLTP_ID"), int(FOncUslTpId)}};
}

void TPrsSlOncUsl::GetInsertSql(QString& sql) {
  sql = QStringLiteral(
      "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, ONCUSLHTP_ID, ONCLNMDTHR_ID, ONCCLMDTHR_ID, "
      "ONCRDTHRTP_ID, PRSSLONCUSL_PPTR) VALUES (:PRSSLONCUSL_ID, :PRSSLONC_ID, :ONCUSLTP_ID, :ONCUSLHTP_ID, "
      ":ONCLNMDTHR_ID, :ONCCLMDTHR_ID, :ONCRDTHRTP_ID, :PRSSLONCUSL_PPTR)");
  FSqlParams = RowParams();
}

bool TPrsSlOncUsl::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    // The inner join supplies the record's date, so a service without its PERSSLONC row reads as
    // not found.
    TIBQuery* q = OncOpenQuery(
        Qry()->IBqryRead1(),
        QStringLiteral("SELECT PrsSlOncUsl.PRSSLONC_ID, PrsSlOncUsl.ONCUSLTP_ID, PrsSlOncUsl.ONCUSLHTP_ID, "
                       "PrsSlOncUsl.ONCLNMDTHR_ID, PrsSlOncUsl.ONCCLMDTHR_ID, PrsSlOncUsl.ONCRDTHRTP_ID, "
                       "PrsSlOncUsl.PRSSLONCUSL_PPTR, PrsSlOnc.PRSSLONC_DT FROM PERSSLONCUSL PrsSlOncUsl INNER JOIN "
                       "PERSSLONC PrsSlOnc ON (PrsSlOnc.PRSSLONC_ID = PrsSlOncUsl.PRSSLONC_ID) WHERE "
                       "(PrsSlOncUsl.PRSSLONCUSL_ID = :ID)"),
        {{QStringLiteral("ID"), FId}});
    // No row leaves the cleared values; the medicines are read in both cases.
    const bool ok = LoadFromDataSet(q);
    // By now q may already hold the medicines' result, because their list opens on the same
    // IBqryRead1. The service's own fields were copied before that.
    q->Close();
    return ok;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsSlOncUsl::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    if (!ds->IsEmpty()) {
      auto has = [ds](const char* f) { return DataSetHasField(ds, QLatin1String(f)); };
      auto val = [ds](const char* f) { return ds->FieldValue(QLatin1String(f)); };
      // A column the dataset lacks leaves its member unchanged, so a narrower query can be used as
      // the source.
      if (has("PRSSLONCUSL_ID")) FId = int(VarToIntDef(val("PRSSLONCUSL_ID"), -1));
      if (has("PRSSLONC_ID")) FOwnerId = int(VarToIntDef(val("PRSSLONC_ID"), -1));
      if (has("ONCUSLTP_ID")) FOncUslTpId = qint16(VarToIntDef(val("ONCUSLTP_ID"), -1));
      if (has("ONCUSLHTP_ID")) FOncUslHTpId = oncUslIdOrNull(val("ONCUSLHTP_ID"));
      if (has("ONCLNMDTHR_ID")) FOncLnMdThrId = oncUslIdOrNull(val("ONCLNMDTHR_ID"));
      if (has("ONCCLMDTHR_ID")) FOncClMdThrId = oncUslIdOrNull(val("ONCCLMDTHR_ID"));
      if (has("ONCRDTHRTP_ID")) FOncRdThrTpId = oncUslIdOrNull(val("ONCRDTHRTP_ID"));
      if (has("PRSSLONCUSL_PPTR")) FPptr = VarToIntDef(val("PRSSLONCUSL_PPTR"), 0) == 1;
      // A NULL date keeps the value set earlier instead of turning it into an invalid date.
      if (has("PRSSLONC_DT") && !VarIsClear(val("PRSSLONC_DT"))) FPrsSlOncDt = val("PRSSLONC_DT").toDate();
    }
    // Must follow the field copy: FId, just read from the row, becomes the owner key of the
    // medicines.
    for (TObjDependent d : Details())
      if (d == odPrsSlOncUslMed) {
        FMedLst->Clear();
        FMedLst->SetOwnerId(FId);
        if (!FMedLst->LoadFromDataSet()) Fail(FMedLst->LastError());
      }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsSlOncUsl::DoDelete() {
  // The injections are found through their medicines, so they have to go first. With the medicines
  // already deleted the subselect would be empty and no injection would be removed.
  FSqlParams = {{QStringLiteral("ID"), FId}};
  if (!ExecSql(QStringLiteral("DELETE FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID IN (SELECT PRSSLONCUSLMD_ID FROM "
                              "PERSSLONCUSLMED WHERE PRSSLONCUSL_ID = :ID)")))
    return false;
  // The parameters are set afresh for the second statement and not expected to survive the first.
  FSqlParams = {{QStringLiteral("ID"), FId}};
  if (!ExecSql(QStringLiteral("DELETE FROM PERSSLONCUSLMED WHERE PRSSLONCUSL_ID = :ID"))) return false;
  return TObjModel::DoDelete();
}

TPrsSlOncUslLst::TPrsSlOncUslLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSlOncUsl>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlOncUslLst");
  FXmlItemName = QStringLiteral("PrsSlOncUslObj");
}

bool TPrsSlOncUslLst::FillList() {
  // Fetches the ids only, in contrast to OpenDataSet, which brings the full rows.
  return FillListFromSql(QStringLiteral("SELECT PRSSLONCUSL_ID FROM PERSSLONCUSL WHERE PRSSLONC_ID = %1").arg(FOwnerId), true);
}

TDataSet* TPrsSlOncUslLst::OpenDataSet() {
  // FOwnerId is used after this call, so the list's Clear has to keep the owner.
  Clear();
  FLastError.clear();
  if (!FQry) {
    FLastError = QStringLiteral("TPrsSlOncUslLst: объект DtMdObj неопределен!");
    return nullptr;
  }
  QString err;
  // The result is returned open for the caller to read; ordering by id keeps the services in a
  // stable sequence.
  TIBQuery* q = QryOpenSql(FQry->IBqryRead3(),
                           QStringLiteral("SELECT PrsSlOncUsl.PRSSLONCUSL_ID, PrsSlOncUsl.PRSSLONC_ID, PrsSlOncUsl.ONCUSLTP_ID, "
                                          "PrsSlOncUsl.ONCUSLHTP_ID, PrsSlOncUsl.ONCLNMDTHR_ID, PrsSlOncUsl.ONCCLMDTHR_ID, "
                                          "PrsSlOncUsl.ONCRDTHRTP_ID, PrsSlOncUsl.PRSSLONCUSL_PPTR, PrsSlOnc.PRSSLONC_DT FROM "
                                          "PERSSLONCUSL PrsSlOncUsl INNER JOIN PERSSLONC PrsSlOnc ON (PrsSlOnc.PRSSLONC_ID = "
                                          "PrsSlOncUsl.PRSSLONC_ID) WHERE PrsSlOncUsl.PRSSLONC_ID = %1 ORDER BY "
                                          "PrsSlOncUsl.PRSSLONCUSL_ID")
                               .arg(FOwnerId),
                           err);
  if (!q) FLastError = err;
  return q;
}
