/*
 * Links a master list of number counters to a read-only detail of released numbers through
 * dsDocNmb, and writes a counter change to the database as soon as it is posted. A caller sets the
 * kind with SetDocNmbTp and opens the pair with OpenDocNmb; from then on the master's handlers
 * fill defaults, check the row, write it in the write transaction of FDtMdObj and reopen the list.
 * OpenHoles lends out the reader of FQry with the free ranges, SetLastFromHole turns a chosen
 * range into an ordinary edit, and CloseHoles ends the reading.
 */
#include "DMDocNmb.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"
#include "UnVarPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// The outer join keeps a counter in the list even when its LPU row is missing; the three LPU
// columns are then Null.
const QString cDocNmbSql = QStringLiteral(
    "SELECT DNmb.DNMB_YEAR, DNmb.DNMB_SQNTL, DNmb.DNMB_VAL_LAST, DNmb.DNMBTP_ID, DNmb.LPU_ID, L.LPU_CD, L.RGN_CD, "
    "L.LPU_NAME FROM DOCNMB DNmb LEFT OUTER JOIN LPU L ON (L.LPU_ID = DNmb.LPU_ID) "
    "WHERE (DNmb.LPU_ID = :LPU_ID) AND (DNmb.DNMBTP_ID = :DNMBTP_ID) ORDER BY DNmb.DNMB_YEAR, L.LPU_CD");
// The OLD_ parameters carry the values the row had before the edit, so a changed year still finds
// the stored row.
const QString cOldKey = QStringLiteral(
    "WHERE (LPU_ID = :OLD_LPU_ID) AND (DNMB_YEAR = :OLD_DNMB_YEAR) AND (DNMBTP_ID = :OLD_DNMBTP_ID)");

// The hole procedure of each document kind.
QString HoleProc(int kind) {
  switch (kind) {
    case 1: return QStringLiteral("GET_CNTRCTNMB_HOLE");
    case 2: return QStringLiteral("GET_RQSTNMB_HOLE");
    case 3: return QStringLiteral("GET_PRSCRTFPNMB_HOLE");
    default: return {};
  }
}

QVariant TextOrNull(const QString& s) { return s.isEmpty() ? VarNull() : QVariant(s); }
}  // namespace

// The queries must exist before the three DtMdSet calls, which are given the module and not the
// single queries.
TDtMdDocNmb::TDtMdDocNmb(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TDtMdQry(this, dtMdObj)) {
  SetupDocNmb();
  SetupDocNmbDel();
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdDocNmb::~TDtMdDocNmb() {
  CloseHoles();
  CloseDocNmb();
  // The detail is a child of this object and is destroyed after this body, so it has to let go of
  // dsDocNmb before that is deleted.
  IBqryDocNmbDel->SetDataSource(nullptr);
  delete dsDocNmb;
}

void TDtMdDocNmb::SetupDocNmb() {
  IBqryDocNmb = new TIBQuery(this);
  IBqryDocNmb->SetName(QStringLiteral("IBqryDocNmb"));
  IBqryDocNmb->SetSQL(cDocNmbSql);
  for (const char* f : {"DNMB_YEAR", "DNMB_SQNTL", "DNMB_VAL_LAST", "DNMBTP_ID", "LPU_ID", "LPU_CD", "RGN_CD", "LPU_NAME"})
    IBqryDocNmb->AddField(QLatin1String(f), ftUnknown);
  IBqryDocNmb->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 160, fkCalculated);
  TField* lpu = IBqryDocNmb->FieldByName("LPU_ID");
  lpu->OnValidate = [](TField* f) { GarvioValidateLPU(f->IsNull() ? -1 : f->AsInteger()); };
  // The joined texts are not columns of DOCNMB and do not follow LPU_ID by themselves, so they are
  // refilled here from gVarPrm. The value -1 counts as no institution, just as Null does, and
  // empties all three.
  lpu->OnChange = [](TField* f) {
    const bool none = f->IsNull() || f->AsInteger() == -1;
    TDataSet* d = f->DataSet();
    d->FieldByName("RGN_CD")->SetValue(none ? VarNull() : TextOrNull(gVarPrm.RgnCd.Get()));
    d->FieldByName("LPU_CD")->SetValue(none ? VarNull() : TextOrNull(gVarPrm.LPUCd.Get()));
    d->FieldByName("LPU_NAME")->SetValue(none ? VarNull() : TextOrNull(gVarPrm.LPUName.Get()));
  };
  IBupdDocNmb = new TIBUpdateSQL(this);
  IBupdDocNmb->SetInsertSQL(QStringLiteral(
      "INSERT INTO DOCNMB (DNMBTP_ID, DNMB_YEAR, DNMB_VAL_LAST, DNMB_SQNTL, LPU_ID) "
      "VALUES (:DNMBTP_ID, :DNMB_YEAR, :DNMB_VAL_LAST, :DNMB_SQNTL, :LPU_ID)"));
  IBupdDocNmb->SetModifySQL(QStringLiteral("UPDATE DOCNMB SET DNMBTP_ID = :DNMBTP_ID, DNMB_YEAR = :DNMB_YEAR, "
                                           "DNMB_VAL_LAST = :DNMB_VAL_LAST, DNMB_SQNTL = :DNMB_SQNTL, "
                                           "LPU_ID = :LPU_ID ") + cOldKey);
  IBupdDocNmb->SetDeleteSQL(QStringLiteral("DELETE FROM DOCNMB ") + cOldKey);
  IBqryDocNmb->SetCachedUpdates(true);
  IBqryDocNmb->SetUpdateObject(IBupdDocNmb);
  // With region 77, code 12 and name N the description reads "77-12, N".
  IBqryDocNmb->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_LPU_DESCR")->SetAsString(QStringLiteral("%1-%2, %3").arg(
        ds->FieldByName("RGN_CD")->AsString(), ds->FieldByName("LPU_CD")->AsString(),
        ds->FieldByName("LPU_NAME")->AsString()));
  };
  // The detail takes its parameters from the master's current row, so it opens after the master
  // and closes before it.
  IBqryDocNmb->AfterOpen = [this](TDataSet*) { IBqryDocNmbDel->Open(); };
  IBqryDocNmb->BeforeClose = [this](TDataSet*) { IBqryDocNmbDel->Close(); };
  // The kind comes from SetDocNmbTp and the institution from gGlbVar, not from the parameters
  // given to OpenDocNmb. Without a call of SetDocNmbTp the kind is -1.
  IBqryDocNmb->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName("DNMBTP_ID")->SetValue(FDocNmbTp);
    ds->FieldByName("DNMB_YEAR")->SetValue(QDate::currentDate().year());
    ds->FieldByName("DNMB_VAL_LAST")->SetValue(0);
    ds->FieldByName("DNMB_SQNTL")->SetValue(0);
    ds->FieldByName("LPU_ID")->SetValue(gGlbVar->LpuId);
  };
  IBqryDocNmb->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName("DNMB_YEAR")->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Год")));
  };
  IBqryDocNmb->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Год: %1 ?").arg(ds->FieldByName("DNMB_YEAR")->AsInteger())))
      throw EAbort();
  };
  // The list is reopened after the write, and Locate by year returns to the posted row. On failure
  // the exception goes on after the reopening, so whoever called Post learns of it.
  IBqryDocNmb->AfterPost = [this](TDataSet* ds) {
    try {
      ApplyUpdatesInTrans(ds, FDtMdObj->IBTrWrite());
    } catch (const std::exception&) {
      // What was not written is dropped: the list shows the database again.
      ds->CancelUpdates();
      DataSetReopenLocate(ds, QStringLiteral("DNMB_YEAR"));
      throw;
    }
    DataSetReopenLocate(ds, QStringLiteral("DNMB_YEAR"));
  };
  IBqryDocNmb->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, FDtMdObj->IBTrWrite()); };
  dsDocNmb = new TDataSource(IBqryDocNmb);
}

void TDtMdDocNmb::SetupDocNmbDel() {
  IBqryDocNmbDel = new TIBQuery(this);
  IBqryDocNmbDel->SetName(QStringLiteral("IBqryDocNmbDel"));
  IBqryDocNmbDel->SetSQL(QStringLiteral(
      "SELECT LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT FROM DOCNMBDEL WHERE (LPU_ID = :LPU_ID) AND "
      "(DNMBTP_ID = :DNMBTP_ID) AND (DNMB_YEAR = :DNMB_YEAR) ORDER BY DNMBD_VAL"));
  for (const char* f : {"LPU_ID", "DNMBTP_ID", "DNMB_YEAR", "DNMBD_VAL", "DNMBD_DT"})
    IBqryDocNmbDel->AddField(QLatin1String(f), ftUnknown);
  IBqryDocNmbDel->FieldByName("DNMBD_DT")->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryDocNmbDel->SetReadOnly(true);
  IBqryDocNmbDel->SetDataSource(dsDocNmb);
}

bool TDtMdDocNmb::OpenDocNmb(int lpuId, int kind) {
  try {
    // The parameters are set on a closed query; closing the master takes the detail with it.
    CloseDocNmb();
    IBqryDocNmb->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    IBqryDocNmb->ParamByName(QStringLiteral("DNMBTP_ID")).SetAsInteger(kind);
    IBqryDocNmb->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdDocNmb::CloseDocNmb() { IBqryDocNmb->Close(); }

void TDtMdDocNmb::ClearTrash(int lpuId, int kind, const QDate& date) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  try {
    // If a statement throws, Commit is not reached. The open detail is not reread here and shows
    // the deleted rows until it is reopened.
    TWriteScope trans(tr);
    TIBSQL q;
    q.SetDatabase(FDtMdObj->Database());
    q.SetTransaction(tr);
    q.SetSQL(QStringLiteral(
        "DELETE FROM DOCNMBDEL WHERE (LPU_ID = :LPU_ID) AND (DNMBTP_ID = :DNMBTP_ID) AND (DNMBD_DT = :DNMBD_DT)"));
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    q.ParamByName(QStringLiteral("DNMBTP_ID")).SetAsInteger(kind);
    q.ParamByName(QStringLiteral("DNMBD_DT")).SetAsVariant(date);
    q.ExecQuery();
    q.Close();
    trans.Commit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The result is the reader owned by FQry: the caller must not delete it, and the next call
// replaces its rows. The procedure name is put into the text because a name cannot be a parameter;
// it can only be one of those in HoleProc. Kind 2 reads from GET_RQSTNMB_HOLE.
TIBQuery* TDtMdDocNmb::OpenHoles(int lpuId, int kind, int year) {
  const QString proc = HoleProc(kind);
  if (proc.isEmpty()) return nullptr;
  TIBQuery* q = FQry->IBqryRead1();
  try {
    q->Close();
    q->SetSQL(QStringLiteral("SELECT NMB_BEG, CNT FROM %1(:AYEAR, :ALPU_ID, :ADNMBTP_ID)").arg(proc));
    q->ParamByName(QStringLiteral("AYEAR")).SetAsInteger(year);
    q->ParamByName(QStringLiteral("ALPU_ID")).SetAsInteger(lpuId);
    q->ParamByName(QStringLiteral("ADNMBTP_ID")).SetAsInteger(kind);
    q->Open();
    return q;
  } catch (const std::exception& e) {
    // The reader is closed before the handler shows the error, so no half-opened query stays
    // behind.
    q->Close();
    AppHandleException(this, e);
    return nullptr;
  }
}

void TDtMdDocNmb::CloseHoles() { FQry->IBqryRead1()->Close(); }

QString TDtMdDocNmb::HoleQuestion(const QVariant& cnt) {
  // A Null count means there is nothing to ask; a count of 5 gives a question that names 5 free
  // numbers.
  if (VarIsClear(cnt)) return {};
  return QStringLiteral("Номер будет выдаваться из диапазона %1 свободных номеров, далее номера заняты. Продолжить?")
      .arg(cnt.toLongLong());
}

// Needs an open list with a current counter. A range that starts at 15 stores 14 as the last
// value, and one that starts at 1 stores 0, as in a new counter. Post runs the AfterPost handler,
// so the value is written at once.
void TDtMdDocNmb::SetLastFromHole(int nmbBeg) {
  IBqryDocNmb->Edit();
  IBqryDocNmb->FieldByName("DNMB_VAL_LAST")->SetValue(nmbBeg - 1);
  IBqryDocNmb->Post();
}
