// Additional realisation of a contract: services rendered under it and
// entered directly against it (CONTRACTCRADD), the view of its rows and the
// editor of one row with its rules.
#include "DTools2Text.h"
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// The columns the editor writes. The joined ones it also selects (PKND_CF, USL_CD_JOIN,
// USL_NAME_JOIN, DOCTSPC_DESCR) are left out because they belong to other tables and serve only
// display and calculation.
const QStringList cCntrctCrAddWritten = {"CNTRCT_ID", "CNTRCTCRADD_DT", "USL_ID", "CNTRCTCRADD_PRICE", "CNTRCTCRADD_QTTY",
                                         "DOCTSPC_ID"};
// Gives -1 while the global variables do not exist, so callers need no null check of their own.
int CntrctCrAddLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
}  // namespace

// Fields that get a format or a handler are added by name first, since neither dataset is open yet
// and the handlers have to be in place before the first row is read.
void TDtMdCntrct::MakeCrAdd() {
  IBqryCntrctCrAdd = new TIBQuery(this);
  IBqryCntrctCrAdd->SetName(QStringLiteral("IBqryCntrctCrAdd"));
  // USL is joined with INNER JOIN here, so a row whose service is missing from USL is not listed.
  // The editor below uses outer joins and would still open such a row.
  IBqryCntrctCrAdd->SetSQL(QStringLiteral(
      "SELECT A.CNTRCT_ID, A.CNTRCTCRADD_DT, A.USL_ID, A.CNTRCTCRADD_PRICE, A.CNTRCTCRADD_QTTY, A.DOCTSPC_ID, K.PKND_CF, "
      "U.USL_CD_JOIN, U.USL_NAME_JOIN FROM CONTRACTCRADD A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
      "LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) INNER JOIN USL U ON (U.USL_CD = A.USL_ID) "
      "WHERE A.CNTRCT_ID = :CNTRCT_ID ORDER BY A.CNTRCTCRADD_DT, U.USL_CD_JOIN"));
  for (const char* f : {"CNTRCTCRADD_PRICE", "CNTRCTCRADD_QTTY", "PKND_CF"}) IBqryCntrctCrAdd->AddField(QLatin1String(f), ftUnknown);
  IBqryCntrctCrAdd->AddField(QStringLiteral("C_CNTRCTCRADD_SM"), ftFloat, 0, fkCalculated)
      ->SetDisplayFormat(QStringLiteral("#,###.##"));
  IBqryCntrctCrAdd->OnCalcFields = [](TDataSet* ds) {
    Fld(ds, "C_CNTRCTCRADD_SM")->SetValue(ItemCharge(Fld(ds, "CNTRCTCRADD_PRICE")->AsFloat(),
                                                     Fld(ds, "CNTRCTCRADD_QTTY")->AsFloat(), TPayCf(Fld(ds, "PKND_CF"))));
  };
  dSrcCntrctCrAdd = new TDataSource(IBqryCntrctCrAdd);

  TIBQuery* q = new TIBQuery(this);
  IBqryCntrctCrAddEdt = q;
  q->SetName(QStringLiteral("IBqryCntrctCrAddEdt"));
  // The three parameters are the row's key. A null parameter matches nothing in SQL, so opening
  // with an empty date or service gives an empty set, ready for a new record.
  q->SetSQL(QStringLiteral(
      "SELECT A.CNTRCT_ID, A.CNTRCTCRADD_DT, A.USL_ID, A.CNTRCTCRADD_PRICE, A.CNTRCTCRADD_QTTY, A.DOCTSPC_ID, K.PKND_CF, "
      "U.USL_CD_JOIN, U.USL_NAME_JOIN, D.DOCTSPC_DESCR FROM CONTRACTCRADD A "
      "LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = A.USL_ID) "
      "LEFT OUTER JOIN GET_DOCTSPC_DESCR(A.DOCTSPC_ID) D ON (D.DOCTSPC_ID_OUT = A.DOCTSPC_ID) "
      "WHERE (A.CNTRCT_ID = :CNTRCT_ID) AND (A.CNTRCTCRADD_DT = :CNTRCTCRADD_DT) AND (A.USL_ID = :USL_ID)"));
  IBupdCntrctCrAddEdt = new TIBUpdateSQL(this);
  IBupdCntrctCrAddEdt->setObjectName(QStringLiteral("IBupdCntrctCrAddEdt"));
  UpdateSqlSetStatements(IBupdCntrctCrAddEdt, QStringLiteral("CONTRACTCRADD"), cCntrctCrAddWritten,
                         {QStringLiteral("CNTRCT_ID"), QStringLiteral("CNTRCTCRADD_DT"), QStringLiteral("USL_ID")});
  q->SetUpdateObject(IBupdCntrctCrAddEdt);
  // With cached updates Post only keeps the row in memory. The database is written when
  // ApplyCntrctCrAddEdt applies the updates, through OnUpdateRecord.
  q->SetCachedUpdates(true);
  for (const char* f : {"CNTRCT_ID", "CNTRCTCRADD_DT", "USL_ID", "CNTRCTCRADD_PRICE", "CNTRCTCRADD_QTTY", "DOCTSPC_ID",
                        "PKND_CF", "USL_CD_JOIN"})
    q->AddField(QLatin1String(f), ftUnknown);
  Fld(q, "CNTRCTCRADD_PRICE")->SetDisplayFormat(QStringLiteral("#,###.##"));
  Fld(q, "CNTRCTCRADD_QTTY")->SetDisplayFormat(QStringLiteral("#,###.#"));
  // Defaults of a new row. It has not been read through the joins, so the payment coefficient is
  // fetched separately. FCntrctId must already hold the contract, because both lookups and the key
  // use it.
  q->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "CNTRCT_ID")->SetValue(FCntrctId);
    Fld(ds, "CNTRCTCRADD_DT")->SetValue(Today());
    Fld(ds, "PKND_CF")->SetValue(QryGetValue(FQry->IBqryRead2(),
                                             QStringLiteral("SELECT K.PKND_CF FROM CONTRACT C INNER JOIN PAYKIND K ON "
                                                            "(K.PKND_ID = C.PKND_ID) WHERE C.CNTRCT_ID = %1")
                                                 .arg(FCntrctId),
                                             0));
    Fld(ds, "CNTRCTCRADD_QTTY")->SetValue(1);
    const QVariant doct = QryGetValue(FQry->IBqryRead2(),
                                      QStringLiteral("SELECT DOCTSPC_ID FROM CONTRACT WHERE CNTRCT_ID = %1").arg(FCntrctId), 0);
    // Assigning the id fires its OnChange, which fills DOCTSPC_DESCR as well.
    if (!VarIsClear(doct)) Fld(ds, "DOCTSPC_ID")->SetValue(doct);
  };
  // Blank text clears the date instead of failing to parse. Text that is not a date raises the
  // message and leaves the field's value as it was.
  Fld(q, "CNTRCTCRADD_DT")->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) {
      f->Clear();
      return;
    }
    const std::optional<QDate> d = StrToDate(text.trimmed());
    if (!d) throw Exception(QStringLiteral("Неправильное значение даты для поля '%1'").arg(QStringLiteral("Дата")));
    f->SetValue(*d);
  };
  Fld(q, "CNTRCTCRADD_DT")->OnValidate = [](TField* f) {
    if (f->IsNull()) throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Дата")));
  };
  // Validation must come before OnChange: it leaves the service it found in FPrm, and OnChange
  // copies the id and the name from there.
  Fld(q, "USL_CD_JOIN")->OnValidate = [this](TField* f) { CrAddValidateUsl(f->Value()); };
  Fld(q, "USL_CD_JOIN")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    Fld(ds, "USL_ID")->SetValue(VarIsClear(FPrm.UslCd) ? VarNull() : FPrm.UslCd);
    Fld(ds, "USL_NAME_JOIN")->SetValue(VarIsClear(FPrm.UslNameJoin) ? VarNull() : FPrm.UslNameJoin);
    QVariant price = VarNull();
    // The price is the one valid on the contract's start date, not on the row's own date, so
    // changing CNTRCTCRADD_DT does not change the price. With no price found the field becomes
    // null and CheckCntrctCrAdd asks for it.
    if (!Fld(ds, "USL_ID")->IsNull())
      GetUslPriceByTpp(FQry->IBqryRead2(), Fld(ds, "USL_ID")->AsInteger(), FPayTppId, price, CntrctCrAddLpuId(), VarNull(),
                       CrAddCntrctDtBeg());
    Fld(ds, "CNTRCTCRADD_PRICE")->SetValue(VarIsClear(price) ? VarNull() : price);
  };
  Fld(q, "DOCTSPC_ID")->OnChange = [](TField* f) {
    QVariant descr = VarNull();
    if (!f->IsNull()) gDtMdValidate->GetDoctSpcDescrById(f->AsInteger(), descr);
    Fld(f->DataSet(), "DOCTSPC_DESCR")->SetValue(VarIsClear(descr) ? VarNull() : descr);
  };
  // The error is shown here, where the failing row is known, and goes on as EAbort, so
  // ApplyCntrctCrAddEdt stops without showing it a second time.
  q->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction&) {
    try {
      IBupdCntrctCrAddEdt->Apply(kind);
    } catch (const std::exception& e) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
      throw EAbort();
    }
  };
  q->OnUpdateError = [](TDataSet*, const std::exception&, TUpdateKind, TUpdateAction& a) { a = uaFail; };
}

// Falls back to today when the contract has no start date or is not in the table yet, so the
// service and price lookups always get a date.
QDate TDtMdCntrct::CrAddCntrctDtBeg() {
  const QVariant dt = QryGetValue(FQry->IBqryRead2(),
                                  QStringLiteral("SELECT CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1").arg(FCntrctId), 0);
  return VarIsClear(dt) ? Today() : dt.toDate();
}

// Used both by the field's OnValidate and by CheckCntrctCrAdd. Besides checking, the call refills
// FPrm. A refusal becomes an exception that carries the validator's text.
void TDtMdCntrct::CrAddValidateUsl(const QVariant& code) {
  QString e;
  if (!gDtMdValidate->ValidateUslCd(code, true, CrAddCntrctDtBeg(), CntrctCrAddLpuId(), VarNull(), VarNull(), FCntrctId,
                                    QString(), FUslTpIdLst, VarNull(), QString(), FPrm, e))
    throw Exception(e);
}

bool TDtMdCntrct::OpenCntrctCrAddLst(int cntrctId) {
  try {
    IBqryCntrctCrAdd->Close();
    IBqryCntrctCrAdd->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    IBqryCntrctCrAdd->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Expects the full key of one row to edit it, or an empty date or service to get an empty set for
// adding.
bool TDtMdCntrct::OpenCntrctCrAddEdt(int cntrctId, const QVariant& date, const QVariant& uslId) {
  try {
    TIBQuery* q = IBqryCntrctCrAddEdt;
    q->Close();
    q->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    q->ParamByName(QStringLiteral("CNTRCTCRADD_DT")).SetAsVariant(VarIsClear(date) ? VarNull() : date);
    q->ParamByName(QStringLiteral("USL_ID")).SetAsVariant(VarIsClear(uslId) ? VarNull() : uslId);
    q->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Field handlers run only when a value is assigned, so a field the user never touched would pass
// unnoticed. This repeats the rules on the whole record before saving and shows the first one
// broken.
bool TDtMdCntrct::CheckCntrctCrAdd() {
  TDataSet* q = IBqryCntrctCrAddEdt;
  try {
    if (Fld(q, "CNTRCTCRADD_DT")->IsNull()) throw Exception(QStringLiteral("Не указано значение поля 'Дата'"));
    CrAddValidateUsl(Val(q, "USL_CD_JOIN"));
    if (Fld(q, "CNTRCTCRADD_PRICE")->IsNull()) throw Exception(QStringLiteral("Не указано значение поля 'Цена'"));
    if (Fld(q, "CNTRCTCRADD_QTTY")->IsNull()) throw Exception(QStringLiteral("Не указано значение поля 'Колич'"));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Posts the row and writes it in the write transaction. EAbort means OnUpdateRecord has already
// shown the reason, so only other failures are reported here.
bool TDtMdCntrct::ApplyCntrctCrAddEdt() {
  try {
    return PostAndApplyUpdates(FDtMdObj->IBTrWrite(), IBqryCntrctCrAddEdt);
  } catch (const std::exception& e) {
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    return false;
  }
}

// Deletes straight from the table, past the editor and its cached updates. The open list keeps
// showing the row until it is reopened. A key that matches no row still counts as success.
bool TDtMdCntrct::DelCntrctCrAdd(int cntrctId, int uslId, const QDate& date) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    s->SetSQL(QStringLiteral("DELETE FROM CONTRACTCRADD WHERE (CNTRCT_ID = :CNTRCT_ID) AND (CNTRCTCRADD_DT = :DT) AND "
                             "(USL_ID = :USL_ID)"));
    s->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId);
    s->ParamByName(QStringLiteral("DT")).SetAsDate(date);
    s->ParamByName(QStringLiteral("USL_ID")).SetAsInteger(uslId);
    s->ExecQuery();
    s->Close();
    // Leaving the block by an exception skips this line, and the scope then ends without a commit.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
