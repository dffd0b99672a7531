/*
 * Loads, inserts and updates one row of OSSIDACCOUNT through a query and a statement handed in by
 * the caller. Construction copies the row's columns into public fields and keeps two snapshots,
 * FRead and FStored, from which Update works out its changes. Both writing methods run their body
 * inside InTransaction, which records the error text, and send their SQL through Exec, which
 * records the statement and its row count. EditableParams supplies the values for insert, snapshot
 * and comparison alike, so its order and that of cEditableColumns must stay in step.
 */
#include "OssidAcc.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcAcc.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <iterator>

namespace {

using TParams = std::vector<std::pair<QString, QVariant>>;

// A column absent from the row gives an invalid QVariant instead of an error, so rows from queries
// with different column lists can build an account.
QVariant Col(TDataSet* row, const char* name) {
  TField* f = row->FindField(QLatin1String(name));
  return f ? f->Value() : QVariant();
}
// Turns an unset variant into Null, so that parameters and stored values have one form of "no
// value".
QVariant NullIfClear(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
int IntOf(const QVariant& v) { return int(VarToIntDef(v, 0)); }

// The columns Update may write, by the parameter of EditableParams.
const std::pair<const char*, const char*> cEditableColumns[] = {
    {"NMB", "OSSIDACC_NMB"},           {"DT", "OSSIDACC_DT"},
    {"NAME", "OSSIDACC_NAME"},         {"FILENAME", "OSSIDACC_FILENAME"},
    {"FMTINP", "OSSIDACC_FMTINP_ID"},  {"FMTOUT", "OSSIDACC_FMTOUT_ID"},
    {"ADDRFMT", "ADDRFMT_ID"},         {"ADDRTP", "ADDRTP_ID"},
    {"NOTES", "OSSIDACC_NOTES"},       {"CUST_NAME", "OSSIDACC_CUST_NAME"},
    {"CUST_ADDR", "OSSIDACC_CUST_ADDR"}, {"CUST_BANK", "OSSIDACC_CUST_BANK"},
    {"FTP", "OSSIDACCFTP_ID"},         {"CUST_ID", "CUST_ID"},
    {"PLAT_REQ", "OSSIDACC_PLAT_REQ"}, {"CNTRCT_ID", "CNTRCT_ID"},
    {"CORR", "OSSIDACC_CORR_USL_SM_REQ"}, {"PREF", "OSSIDACC_FILENAME_PREF"},
    {"PRICE", "OSSIDACC_PRICE"}};

}  // namespace

// With a null row the defaults from the class stay and both snapshots remain empty, which Update
// takes as nothing read.
TOssidAcc::TOssidAcc(TIBQuery* query, TDataSet* row, TIBSQL* sql) : FQuery(query), FSql(sql) {
  if (!row) return;
  // A column the row lacks keeps the zero value, not the default of a new account.
  OssidAccDt = Col(row, "OSSIDACC_DT").toDate();
  // Just a stored 1 gives true; a missing column gives false, although a new account starts with
  // true.
  PlatReq = IntOf(Col(row, "OSSIDACC_PLAT_REQ")) == 1;
  AddrFmtId = IntOf(Col(row, "ADDRFMT_ID"));
  AddrTpId = IntOf(Col(row, "ADDRTP_ID"));
  CustId = Col(row, "CUST_ID");
  CustCd = Col(row, "CUST_CD");
  CntrctId = Col(row, "CNTRCT_ID");
  CntrctTpId = Col(row, "CNTRCTTP_ID");
  InscCd = Col(row, "INSC_CD");
  CustAddr = VarToStr(Col(row, "OSSIDACC_CUST_ADDR"));
  CustBank = VarToStr(Col(row, "OSSIDACC_CUST_BANK"));
  CustName = VarToStr(Col(row, "OSSIDACC_CUST_NAME"));
  OssidAccId = IntOf(Col(row, "OSSIDACC_ID"));
  FileName = VarToStr(Col(row, "OSSIDACC_FILENAME"));
  FileNamePref = Col(row, "OSSIDACC_FILENAME_PREF");
  FmtInpId = IntOf(Col(row, "OSSIDACC_FMTINP_ID"));
  FmtOutId = IntOf(Col(row, "OSSIDACC_FMTOUT_ID"));
  OssidAccFTpId = IntOf(Col(row, "OSSIDACCFTP_ID"));
  Name = VarToStr(Col(row, "OSSIDACC_NAME"));
  Nmb = VarToStr(Col(row, "OSSIDACC_NMB"));
  Notes = VarToStr(Col(row, "OSSIDACC_NOTES"));
  Price = Col(row, "OSSIDACC_PRICE");
  CorrUslSmReq = IntOf(Col(row, "OSSIDACC_CORR_USL_SM_REQ")) == 1;
  OssidAccSm = VarToFloatDef(Col(row, "OSSIDACC_SM"), 0);
  OssidAccTpId = IntOf(Col(row, "OSSIDACCTP_ID"));
  OssidHdItmId = IntOf(Col(row, "OSSIDHDITM_ID"));
  RgnCd = VarToStr(Col(row, "RGN_CD"));
  TppCd = Col(row, "TPP_CD");
  // As read: an update writes only the columns changed since, each checked
  // against the row's stored value (the value read where the row lacks it).
  // (EditableParams lists its parameters in the order of cEditableColumns.)
  FRead = EditableParams();
  // FRead holds converted values and FStored the row's own. A Null OSSIDACC_NAME is an empty
  // string in FRead but Null in FStored, so an untouched field is not taken for a change, while
  // the stored-value check still has the Null to compare with.
  for (size_t i = 0; i < std::size(cEditableColumns); ++i) {
    const QLatin1String column(cEditableColumns[i].second);
    TField* f = row->FindField(column);
    FStored.emplace_back(column, f ? NullIfClear(f->Value()) : FRead[i].second);
  }
}

void TOssidAcc::Exec(const QString& sql, const TParams& params) {
  // Recorded before the run, so LastSql gives the statement even when binding or execution throws.
  FLastSql = sql;
  FSql->Close();
  FSql->SetSQL(sql);
  for (const auto& [name, value] : params) FSql->ParamByName(name).SetAsVariant(value);
  FSql->ExecQuery();
  // Update relies on this count to see whether its row was hit.
  FRowsAffected = FSql->RowsAffected();
  FSql->Close();
}

bool TOssidAcc::InTransaction(const std::function<void()>& body) {
  FLastError.clear();
  TIBTransaction* tr = FSql->Transaction();
  return RunInWriteTrans(tr, nullptr, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    try {
      body();
    } catch (const std::exception& e) {
      // The text is kept for LastError and the exception goes on: swallowing it here would let the
      // lambda return true as if the write had succeeded.
      FLastError = ExceptionMessage(e);
      throw;
    }
    return true;
  });
}

// The columns Update writes; Insert writes them too.
TParams TOssidAcc::EditableParams() const {
  // Flags go out as 1 or 0, an invalid date and unset variants as Null. Strings and integers go
  // out as they are, so empty Notes are an empty string, not Null.
  return {{QStringLiteral("NMB"), Nmb},
          {QStringLiteral("DT"), OssidAccDt.isValid() ? QVariant(OssidAccDt) : VarNull()},
          {QStringLiteral("NAME"), Name},
          {QStringLiteral("FILENAME"), FileName},
          {QStringLiteral("FMTINP"), FmtInpId},
          {QStringLiteral("FMTOUT"), FmtOutId},
          {QStringLiteral("ADDRFMT"), AddrFmtId},
          {QStringLiteral("ADDRTP"), AddrTpId},
          {QStringLiteral("NOTES"), Notes},
          {QStringLiteral("CUST_NAME"), CustName},
          {QStringLiteral("CUST_ADDR"), CustAddr},
          {QStringLiteral("CUST_BANK"), CustBank},
          {QStringLiteral("FTP"), OssidAccFTpId},
          {QStringLiteral("CUST_ID"), NullIfClear(CustId)},
          {QStringLiteral("PLAT_REQ"), PlatReq ? 1 : 0},
          {QStringLiteral("CNTRCT_ID"), NullIfClear(CntrctId)},
          {QStringLiteral("CORR"), CorrUslSmReq ? 1 : 0},
          {QStringLiteral("PREF"), NullIfClear(FileNamePref)},
          {QStringLiteral("PRICE"), NullIfClear(Price)}};
}

bool TOssidAcc::Insert() {
  return InTransaction([this] {
    FQuery->Close();
    FQuery->SetSQL(QStringLiteral("SELECT GEN_ID(GEN_OSSIDACC_ID, 1) FROM RDB$DATABASE"));
    FQuery->Open();
    // The key is drawn before the insert because the attached rows need it as well as the account
    // row.
    const int id = FQuery->Field(0)->AsInteger();
    FQuery->Close();
    TParams params = EditableParams();
    // Added for creation only. Exec binds by name, so their place after the editable values does
    // not matter.
    params.insert(params.end(), {{QStringLiteral("ID"), id},
                                 {QStringLiteral("ITEM"), OssidHdItmId},
                                 {QStringLiteral("RGN"), RgnCd},
                                 {QStringLiteral("ACCTP"), OssidAccTpId},
                                 {QStringLiteral("INSC"), NullIfClear(InscCd)},
                                 {QStringLiteral("CNTRCTTP"), NullIfClear(CntrctTpId)}});
    Exec(QStringLiteral(
             "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, RGN_CD, OSSIDACC_NMB, OSSIDACC_DT, OSSIDACC_NAME, "
             "OSSIDACC_FILENAME, OSSIDACC_FMTINP_ID, OSSIDACC_FMTOUT_ID, OSSIDACCTP_ID, INSC_CD, ADDRFMT_ID, ADDRTP_ID, "
             "OSSIDACC_NOTES, OSSIDACC_CUST_NAME, OSSIDACC_CUST_ADDR, OSSIDACC_CUST_BANK, OSSIDACCFTP_ID, CUST_ID, "
             "CNTRCTTP_ID, OSSIDACC_PLAT_REQ, CNTRCT_ID, OSSIDACC_CORR_USL_SM_REQ, OSSIDACC_FILENAME_PREF, "
             "OSSIDACC_PRICE) VALUES (:ID, :ITEM, :RGN, :NMB, :DT, :NAME, :FILENAME, :FMTINP, :FMTOUT, :ACCTP, :INSC, "
             ":ADDRFMT, :ADDRTP, :NOTES, :CUST_NAME, :CUST_ADDR, :CUST_BANK, :FTP, :CUST_ID, :CNTRCTTP, :PLAT_REQ, "
             ":CNTRCT_ID, :CORR, :PREF, :PRICE)"),
         params);
    // Each ticked entry runs both calls. The first failure throws its err text and takes the
    // account row back too, since all of it shares one transaction.
    for (const auto& prm : SelPrms) {
      QString err;
      if (!SetOssidRowsAcc(FQuery, FSql, OssidHdItmId, err, 0, UslTpIdSet, CntrctId, prm->OssidTpCd, prm->PrgTpId,
                           prm->UslGrpCd, RgnCd, InscCd, id, OssidAccTpId, TppCd) ||
          !UpdOssidAccSm(FSql, OssidHdItmId, err))
        throw Exception(err);
    }
    // Set after the last step, so an error thrown above leaves the old value in place.
    OssidAccId = id;
  });
}

bool TOssidAcc::Update() {
  return InTransaction([this] {
    const TParams now = EditableParams();
    TChangedColumns changes;
    for (size_t i = 0; i < std::size(cEditableColumns); ++i) {
      const QString column = QLatin1String(cEditableColumns[i].second);
      // An account built without a row has no snapshot, so Null stands in for both earlier values.
      const bool read = i < FRead.size();
      changes.Add(column, now[i].second, read ? FRead[i].second : VarNull(), read ? FStored[i].second : VarNull());
    }
    // With no change no statement is run, and LastSql keeps its earlier text.
    if (changes.Empty()) return;
    TParams params{{QStringLiteral("OSSIDACC_ID"), OssidAccId}};
    params.insert(params.end(), changes.Params().begin(), changes.Params().end());
    Exec(changes.Sql(QStringLiteral("OSSIDACCOUNT"), QStringLiteral("OSSIDACC_ID = :OSSIDACC_ID")), params);
    // An update that hits no row is refused here, before the snapshots below take the new values.
    RefuseUnlessRowWritten(FRowsAffected);
    FRead = now;
    for (size_t i = 0; i < FStored.size(); ++i) FStored[i].second = now[i].second;
  });
}
