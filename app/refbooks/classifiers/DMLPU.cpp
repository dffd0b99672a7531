/*
 * Keeps the LPU directory: a read-only list with two editable detail lists, a one-row edit query,
 * deletion, XML exchange and a licence check. RefreshLpuList opens the list, which opens the
 * details; they follow its current row through dSrcLPU. OpenLpuEdt loads one row for editing and
 * ApplyLpuEdt writes it. Queries read in IBTrRead, while changes are cached and go out through
 * IBTrWrite. The list, edit and delete methods report a failure in LastError, the XML and licence
 * methods through AppHandleException. Codes are compared in the zero-padded form made by PadLpuCd.
 */
#include "DMLPU.h"

#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataPacket.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OperationLock.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "UnLPU.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

namespace {
// The outer joins keep an institution whose region or RG72 code is empty or has no match.
// RefreshLpuList appends the WHERE and ORDER BY, so the text must end where a WHERE can follow.
const QString cLpuListSql = QStringLiteral(
    "SELECT L.LPU_ID, L.LPU_CD, L.LPU_NAME, L.LPU_NAME_SH, L.RGN_CD, L.LPU_ENABLED, L.RG72_CD, L.LPU_DT_BEG, L.LPU_DT_END, "
    "L.LPU_UR, L.LPU_KOEF_D, R.RGN_NAME, R.RGN_SOCR, R72.RG72_NAME FROM LPU L LEFT OUTER JOIN REGION R ON (R.RGN_CD = "
    "L.RGN_CD) LEFT OUTER JOIN REG72 R72 ON (R72.RG72_CD = L.RG72_CD)");

// The packet's columns: the list's, the numbers as texts.
const std::vector<TDataPacketField>& LpuPacketFields() {
  // The text widths repeat those of the fields in MakeList, so a width changed there has to change
  // here too. The calculated C_RGN_DESCR is not part of the packet.
  static const std::vector<TDataPacketField> f = {
      {"LPU_ID", "i4"},           {"LPU_CD", "string", 6},     {"LPU_NAME", "string", 240},
      {"LPU_NAME_SH", "string", 80}, {"RGN_CD", "string", 2},  {"LPU_ENABLED", "i4"},
      {"RG72_CD", "string", 2},   {"LPU_DT_BEG", "date"},      {"LPU_DT_END", "date"},
      {"LPU_UR", "string", 20},   {"LPU_KOEF_D", "string", 24}, {"RGN_NAME", "string", 40},
      {"RGN_SOCR", "string", 10}, {"RG72_NAME", "string", 48}};
  return f;
}

// A typed number stored as its text in the pattern's decimals; empty clears.
void LpuSetTextNumber(TField* f, const QString& text, int decimals) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return f->Clear();
  // A comma and a point both serve as the decimal separator: "1,26" with one decimal is stored as
  // 1.3.
  f->SetValue(RoundHalfAway(ConvFloat(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))), decimals));
}
}  // namespace

const QStringList& TDtMdLPU::LpuEdtColumns() {
  // Both the SELECT of the edit query and its update statements are built from this one list, so a
  // column added here is read and written alike. Columns of joined tables must stay out of it, as
  // they cannot be written to LPU.
  static const QStringList cols{"LPU_ID",         "LPU_CD",           "LPU_NAME",           "LPU_NAME_SH", "RGN_CD",
                                "LPU_ENABLED",    "RG72_CD",          "LPU_DT_BEG",         "LPU_DT_END",  "LPU_UR",
                                "LPU_KOEF_D",     "LPU_TITLE_HEAD",   "LPU_HEAD_SURNAME",   "LPU_HEAD_NAME",
                                "LPU_HEAD_PATRONYMIC", "LPU_INN",     "LPU_KPP"};
  return cols;
}

// "42" becomes "000042". A code longer than the width is kept whole, and an empty one turns into
// all zeros, so callers that treat empty input differently must test for it first.
QString TDtMdLPU::PadLpuCd(const QString& code) { return code.trimmed().rightJustified(cLpuCdWidth, QLatin1Char('0')); }

TDtMdLPU::TDtMdLPU(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdLPU"));
  KeyValue = VarNull();
  // Must precede MakeDetails, which hands the dSrcLPU created here to the detail queries.
  MakeList();
  MakeDetails();
  MakeEdit();
  clDSTmp = new TClientDataSet(QStringLiteral("clDSTmp"), this);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  AppProcObj = new TAppProcObj(DtMdObj);
  LPU = new TLPU(DtMdObj);
}

TDtMdLPU::~TDtMdLPU() {
  IBqryLPUEdt->Close();
  // Closing the list runs its BeforeClose, which uses the detail queries, so it has to happen
  // while they still exist.
  IBqryLPU->Close();
  // The detail queries are children of this object and outlive the body of the destructor, so they
  // must let go of dSrcLPU before it is deleted.
  for (TIBQuery* q : {IBqryLPULic, IBqryCntrctPrnFrm}) q->SetDataSource(nullptr);
  delete dSrcLPU;
  delete LPU;
  delete AppProcObj;
}

void TDtMdLPU::MakeList() {
  IBqryLPU = new TIBQuery(this);
  IBqryLPU->SetName(QStringLiteral("IBqryLPU"));
  IBqryLPU->SetCachedUpdates(true);
  IBqryLPU->SetReadOnly(true);
  const struct {
    const char* Name;
    TFieldType Type;
    int Size;
  } fields[] = {{"LPU_ID", ftInteger, 0},   {"LPU_CD", ftString, 6},   {"LPU_NAME", ftString, 240}, {"LPU_NAME_SH", ftString, 80},
                {"RGN_CD", ftString, 2},    {"LPU_ENABLED", ftSmallint, 0}, {"RG72_CD", ftString, 2}, {"LPU_DT_BEG", ftDate, 0},
                {"LPU_DT_END", ftDate, 0},  {"LPU_UR", ftBCD, 0},      {"LPU_KOEF_D", ftBCD, 0},    {"RGN_NAME", ftString, 40},
                {"RGN_SOCR", ftString, 10}, {"RG72_NAME", ftString, 48}};
  for (const auto& f : fields) IBqryLPU->AddField(QLatin1String(f.Name), f.Type, f.Size);
  IBqryLPU->AddField(QStringLiteral("C_RGN_DESCR"), ftString, 60, fkCalculated);
  IBqryLPU->FieldByName(QStringLiteral("LPU_UR"))->SetDisplayFormat(QStringLiteral("0.0"));
  IBqryLPU->FieldByName(QStringLiteral("LPU_KOEF_D"))->SetDisplayFormat(QStringLiteral("0.00000"));
  // The outer trim leaves an empty text when the region was not found, and no stray blank when
  // only one of the two parts is filled.
  IBqryLPU->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_RGN_DESCR"))
        ->SetAsString((ds->FieldByName(QStringLiteral("RGN_NAME"))->AsString().trimmed() + QLatin1Char(' ') +
                       ds->FieldByName(QStringLiteral("RGN_SOCR"))->AsString().trimmed())
                          .trimmed());
  };
  dSrcLPU = new TDataSource(IBqryLPU);
  // The details take their :LPU_ID from the list's current row, so they open after it and close
  // before it. The handler looks the queries up when it runs, which is why it can be set before
  // MakeDetails has created them.
  IBqryLPU->AfterOpen = [this](TDataSet*) {
    IBqryLPULic->Open();
    IBqryCntrctPrnFrm->Open();
  };
  IBqryLPU->BeforeClose = [this](TDataSet*) {
    IBqryLPULic->Close();
    IBqryCntrctPrnFrm->Close();
  };
}

void TDtMdLPU::MakeDetails() {
  IBqryLPULic = new TIBQuery(this);
  IBqryLPULic->SetName(QStringLiteral("IBqryLPULic"));
  IBqryLPULic->SetSQL(QStringLiteral("SELECT LPU_ID, LPULIC_DT_BEG, LPULIC_DT_END, LPULIC_DESCR FROM LPULICENSE WHERE "
                                     "LPU_ID = :LPU_ID ORDER BY LPULIC_DT_BEG"));
  IBqryLPULic->AddField(QStringLiteral("LPU_ID"), ftInteger);
  IBqryLPULic->AddField(QStringLiteral("LPULIC_DT_BEG"), ftDate)->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryLPULic->AddField(QStringLiteral("LPULIC_DT_END"), ftDate)->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  IBqryLPULic->AddField(QStringLiteral("LPULIC_DESCR"), ftString, 400);
  IBqryLPULic->FieldByName(QStringLiteral("LPULIC_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  IBupdLPULic = new TIBUpdateSQL(this);
  IBupdLPULic->setObjectName(QStringLiteral("IBupdLPULic"));
  // A licence is identified by its institution and its begin date; it has no number of its own.
  // That is why BeforePost refuses an empty begin date.
  UpdateSqlSetStatements(IBupdLPULic, QStringLiteral("LPULICENSE"), {"LPU_ID", "LPULIC_DT_BEG", "LPULIC_DT_END", "LPULIC_DESCR"},
                         {QStringLiteral("LPU_ID"), QStringLiteral("LPULIC_DT_BEG")});
  IBqryCntrctPrnFrm = new TIBQuery(this);
  IBqryCntrctPrnFrm->SetName(QStringLiteral("IBqryCntrctPrnFrm"));
  IBqryCntrctPrnFrm->SetSQL(QStringLiteral("SELECT CNTRCTPRNFRM_ID, LPU_ID, CNTRCTPRNFRM_NAME FROM CONTRACTPRINTFORM WHERE "
                                           "LPU_ID = :LPU_ID ORDER BY CNTRCTPRNFRM_ID"));
  IBqryCntrctPrnFrm->AddField(QStringLiteral("CNTRCTPRNFRM_ID"), ftInteger);
  IBqryCntrctPrnFrm->AddField(QStringLiteral("LPU_ID"), ftInteger);
  IBqryCntrctPrnFrm->AddField(QStringLiteral("CNTRCTPRNFRM_NAME"), ftString, 64);
  IBUpdCntrctPrnPrm = new TIBUpdateSQL(this);
  IBUpdCntrctPrnPrm->setObjectName(QStringLiteral("IBUpdCntrctPrnPrm"));
  UpdateSqlSetStatements(IBUpdCntrctPrnPrm, QStringLiteral("CONTRACTPRINTFORM"), {"CNTRCTPRNFRM_ID", "LPU_ID", "CNTRCTPRNFRM_NAME"},
                         {QStringLiteral("CNTRCTPRNFRM_ID"), QStringLiteral("LPU_ID")});
  // Wiring common to both detail lists: the master row supplies the parameter, and changes are
  // cached until a handler applies them.
  for (auto [q, u] : {std::pair{IBqryLPULic, IBupdLPULic}, std::pair{IBqryCntrctPrnFrm, IBUpdCntrctPrnPrm}}) {
    q->SetUpdateObject(u);
    q->SetCachedUpdates(true);
    q->SetDataSource(dSrcLPU);
    q->OnNewRecord = [this](TDataSet* ds) {
      // The :LPU_ID parameter only filters what is read; a new row gets its institution here.
      ds->FieldByName(QStringLiteral("LPU_ID"))->SetValue(IBqryLPU->FieldValue(QStringLiteral("LPU_ID")));
    };
    // The deletion is written at once, so it does not wait in the cache for the next post.
    q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  }
  IBqryLPULic->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName(QStringLiteral("LPULIC_DT_BEG"))->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Дата нач")));
  };
  IBqryLPULic->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    // The reopening puts the row in its place by begin date, and the key brings the cursor back to
    // it.
    DataSetReopenLocate(ds, QStringLiteral("LPU_ID;LPULIC_DT_BEG"));
  };
  IBqryLPULic->BeforeDelete = [](TDataSet* ds) {
    const TField* beg = ds->FieldByName(QStringLiteral("LPULIC_DT_BEG"));
    if (!AskOkCancel(QStringLiteral("Удалить запись с Дата нач: %1 ?")
                         .arg(beg->IsNull() ? QString() : beg->AsDate().toString(QStringLiteral("dd.MM.yyyy")))))
      throw EAbort();
  };
  IBqryCntrctPrnFrm->BeforePost = [](TDataSet* ds) {
    // The number is typed by the user and is part of the key, so it cannot be left empty. Zero is
    // accepted, since only null is refused.
    if (ds->FieldByName(QStringLiteral("CNTRCTPRNFRM_ID"))->IsNull()) throw Exception(QStringLiteral("Не введено значение поля 'Код'"));
    if (ds->FieldByName(QStringLiteral("CNTRCTPRNFRM_NAME"))->AsString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Не введено значение поля 'Наименование'"));
  };
  IBqryCntrctPrnFrm->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("LPU_ID;CNTRCTPRNFRM_ID"));
  };
  IBqryCntrctPrnFrm->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1 ?").arg(ds->FieldByName(QStringLiteral("CNTRCTPRNFRM_ID"))->AsInteger())))
      throw EAbort();
  };
}

void TDtMdLPU::MakeEdit() {
  IBqryLPUEdt = new TIBQuery(this);
  IBqryLPUEdt->SetName(QStringLiteral("IBqryLPUEdt"));
  // The join puts "L." before every column but the first, which gets it from the leading literal:
  // "L.LPU_ID, L.LPU_CD, ...". The prefix is needed because RGN_CD and RG72_CD also exist in the
  // joined tables.
  IBqryLPUEdt->SetSQL(QStringLiteral("SELECT %1, R.RGN_NAME, R.RGN_SOCR, R72.RG72_NAME FROM LPU L LEFT OUTER JOIN REGION R ON "
                                     "(R.RGN_CD = L.RGN_CD) LEFT OUTER JOIN REG72 R72 ON (R72.RG72_CD = L.RG72_CD) WHERE "
                                     "L.LPU_ID = :LPU_ID")
                          .arg(QStringLiteral("L.") + LpuEdtColumns().join(QStringLiteral(", L."))));
  for (const QString& c : LpuEdtColumns()) IBqryLPUEdt->AddField(c, ftUnknown);
  // The joined names are for display only: they are absent from LpuEdtColumns and so from the
  // statements that write the row.
  for (const char* f : {"RGN_NAME", "RGN_SOCR", "RG72_NAME"}) IBqryLPUEdt->AddField(QLatin1String(f), ftUnknown);
  IBupdLPU = new TIBUpdateSQL(this);
  IBupdLPU->setObjectName(QStringLiteral("IBupdLPU"));
  UpdateSqlSetStatements(IBupdLPU, QStringLiteral("LPU"), LpuEdtColumns(), {QStringLiteral("LPU_ID")});
  IBqryLPUEdt->SetUpdateObject(IBupdLPU);
  IBqryLPUEdt->SetCachedUpdates(true);
  // The fields were added without type or size, so their limits, formats and typing rules are set
  // after each opening.
  IBqryLPUEdt->AfterOpen = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("LPU_NAME"))->SetSize(240);
    ds->FieldByName(QStringLiteral("LPU_NAME_SH"))->SetSize(80);
    TField* cd = ds->FieldByName(QStringLiteral("LPU_CD"));
    cd->OnSetText = [](TField* f, const QString& text) {
      if (text.trimmed().isEmpty()) return;  // the code stays as it was
      f->SetAsString(PadLpuCd(text));
    };
    // The decimals passed here match the display formats below, one for LPU_UR and five for
    // LPU_KOEF_D, so the stored value is the one shown. Change them together.
    ds->FieldByName(QStringLiteral("LPU_UR"))->OnSetText = [](TField* f, const QString& t) { LpuSetTextNumber(f, t, 1); };
    ds->FieldByName(QStringLiteral("LPU_KOEF_D"))->OnSetText = [](TField* f, const QString& t) { LpuSetTextNumber(f, t, 5); };
    ds->FieldByName(QStringLiteral("LPU_UR"))->SetDisplayFormat(QStringLiteral("0.0"));
    ds->FieldByName(QStringLiteral("LPU_KOEF_D"))->SetDisplayFormat(QStringLiteral("0.00000"));
  };
  IBqryLPUEdt->OnNewRecord = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("LPU_ID"))->SetValue(0);
    // A row entered by hand starts with 0, whereas ImportFromXml inserts its new rows with 1.
    ds->FieldByName(QStringLiteral("LPU_ENABLED"))->SetValue(0);
  };
  IBqryLPUEdt->BeforePost = [](TDataSet* ds) {
    // The first empty field in this order stops the post with its label. A value of blanks counts
    // as empty.
    for (const auto& [f, label] : {std::pair{"RGN_CD", "Код региона"}, std::pair{"LPU_CD", "Код ЛПУ"},
                                   std::pair{"LPU_NAME", "Наименование полное"}, std::pair{"LPU_DT_BEG", "Дата нач"}})
      if (ds->FieldByName(QLatin1String(f))->AsString().trimmed().isEmpty())
        throw Exception(QStringLiteral("Не введено значение поля '%1'").arg(QString::fromUtf8(label)));
  };
}

// Reloads the list and returns to a row. With activeOnly the list holds just the institution whose
// id is in gPrivVar->LPUId. On failure the message is in LastError and the list may be left
// closed.
bool TDtMdLPU::RefreshLpuList(const QVariant& keyValue, const QVariant&, bool activeOnly, const QString&) {
  LastError.clear();
  try {
    KeyValue = keyValue;
    // The current row's id has to be taken before Close, after which there is no row to read.
    if (VarIsClear(KeyValue) && IBqryLPU->Active() && !IBqryLPU->IsEmpty()) KeyValue = IBqryLPU->FieldValue(QStringLiteral("LPU_ID"));
    IBqryLPU->Close();
    IBqryLPU->SetSQL(cLpuListSql + (activeOnly ? QStringLiteral(" WHERE L.LPU_ID = :LPU_ID") : QString()) +
                     QStringLiteral("\nORDER BY L.RGN_CD, L.LPU_CD"));
    // The parameter exists only when the WHERE was added above.
    if (activeOnly) IBqryLPU->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gPrivVar->LPUId);
    IBqryLPU->Open();
    // The edit rules of the edit query's fields follow its first open.
    if (!VarIsClear(KeyValue)) IBqryLPU->Locate(QStringLiteral("LPU_ID"), KeyValue);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Loads one institution into the edit query and attaches the rules that need this object. An id
// that is not found still returns true, with an empty query.
bool TDtMdLPU::OpenLpuEdt(int lpuId) {
  LastError.clear();
  try {
    IBqryLPUEdt->Close();
    IBqryLPUEdt->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    IBqryLPUEdt->Open();
    TField* rg = IBqryLPUEdt->FieldByName(QStringLiteral("RG72_CD"));
    rg->OnSetText = [](TField* f, const QString& text) {
      if (text.trimmed().isEmpty()) return f->Clear();
      f->SetAsString(text.trimmed());
    };
    // Validation fills ValidRslt with the name that OnChange then shows, so the two handlers
    // depend on running in that order. A rejected code throws.
    rg->OnValidate = [this](TField* f) {
      QString err;
      if (!gDtMdValidate->ValidateRg72Cd(f->Value(), false, ValidRslt, err)) throw Exception(err);
    };
    rg->OnChange = [this](TField* f) {
      // A cleared code clears the name too, so the name of the former code does not stay beside an
      // empty one.
      f->DataSet()->FieldByName(QStringLiteral("RG72_NAME"))->SetValue(f->IsNull() ? VarNull() : ValidRslt.Rg72Name);
    };
    IBqryLPUEdt->FieldByName(QStringLiteral("LPU_DT_END"))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdLPU::ApplyLpuEdt() {
  LastError.clear();
  TDataSet* q = IBqryLPUEdt;
  // Nothing typed and nothing cached counts as success. A change that was posted but not yet
  // written is still pending, so a repeated call goes on to apply it.
  if (q->State() == dsBrowse && !q->UpdatesPending()) return true;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  try {
    // A row still being edited must be posted into the cache first, since only cached changes are
    // applied. The checks of BeforePost run here, and their message ends up in LastError.
    DataSetPostIfEdit(q);
    // Its own transaction is rolled back by the scope; the caller's is left to him.
    ApplyUpdatesInTrans(q, tr);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Deletes the current institution, either passing its id and a replacement to a procedure or
// directly when nothing depends on it. True does not prove that a row was deleted: an empty list
// and a cancelled dialog return it as well. False comes with the reason in LastError.
bool TDtMdLPU::DeleteLpu(TDataSet* ds) {
  LastError.clear();
  if (!ds->Active() || ds->IsEmpty()) return true;
  const int lpuId = ds->FieldByName(QStringLiteral("LPU_ID"))->AsInteger();
  TStringList candidates(true);
  if (!AppProcObj->FillLpuLst(false, false, QDate::currentDate(), candidates)) return true;  // reported by the handler
  TfrmPrmDelWithRepl dlg;
  dlg.setWindowTitle(QStringLiteral("Параметры удаления"));
  dlg.SetMsgText(QStringLiteral("Удалить запись с Код: %1 ?").arg(ds->FieldByName(QStringLiteral("LPU_CD"))->AsString().trimmed()));
  dlg.SetReplLst(&candidates);
  if (dlg.exec() != QDialog::Accepted) return true;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TWaitCursor wait;
  try {
    // Opened only after the dialog is closed, so no write transaction waits for the user. The
    // early returns below leave the scope without a Commit.
    TWriteScope scope(tr);
    TIBSQL* s = DtMdObj->IBSQLWrite();
    if (dlg.DelWithReplace) {
      // -1 stands for no choice, which covers an empty value and one that is not a number.
      const int repl = VarToIntDef(dlg.ReplValue, -1);
      if (repl == -1) {
        LastError = QStringLiteral("Не указан код замены!");
        return false;
      }
      // The institution itself is among the candidates: no replacement by itself.
      if (repl == lpuId) {
        LastError = QStringLiteral("Код замены не может быть равен удаляемому");
        return false;
      }
      // Both ids go to the procedure in one call; dependents are not checked here, as they are in
      // the branch without a replacement.
      s->SetSQL(QStringLiteral("EXECUTE PROCEDURE LPU_DEL_WITH_REPL(:REPL_ID, :DEL_ID)"));
      s->ParamByName(QStringLiteral("REPL_ID")).SetAsInteger(repl);
      s->ParamByName(QStringLiteral("DEL_ID")).SetAsInteger(lpuId);
    } else {
      LPU->LoadFromDataSet(ds);
      // A failed check stops the deletion just as found dependents do; in both cases LPU supplies
      // the message.
      if (!LPU->CheckDependents() || LPU->HasDependents()) {
        LastError = LPU->LastError();
        return false;
      }
      s->SetSQL(QStringLiteral("DELETE FROM LPU WHERE LPU_ID = :DEL_ID"));
      s->ParamByName(QStringLiteral("DEL_ID")).SetAsInteger(lpuId);
    }
    // Either branch has only prepared the statement and its parameters; it runs here for both, and
    // the commit follows only if it did not throw.
    s->ExecQuery();
    s->Close();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Rewrites the stored codes in padded form, "42" as "000042", so that the import can compare them
// as equal texts. It neither commits nor catches errors: the caller holds the transaction and
// decides the outcome.
void TDtMdLPU::NormalizeLpuCodes() {
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  TIBSQL read, upd;
  read.SetTransaction(tr);
  upd.SetTransaction(tr);
  read.SetSQL(QStringLiteral("SELECT LPU_ID, RGN_CD, LPU_CD FROM LPU"));
  // All rows are collected before the first update, so no cursor is open on the table while it is
  // being changed.
  std::vector<std::pair<int, QString>> rows;
  for (read.ExecQuery(); !read.Eof(); read.Next()) rows.emplace_back(read.Fields(0).AsInteger(), read.Fields(2).AsString());
  read.Close();
  upd.SetSQL(QStringLiteral("UPDATE LPU SET LPU_CD = :CD WHERE LPU_ID = :ID"));
  for (const auto& [id, cd] : rows) {
    upd.ParamByName(QStringLiteral("CD")).SetAsString(PadLpuCd(cd));
    upd.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    upd.ExecQuery();
    upd.Close();
  }
}

// Writes the currently opened list, so a list narrowed by activeOnly gives a file with that one
// institution. Errors are shown by the application's handler, and false is returned.
bool TDtMdLPU::ExportToXml(const QString& fileName) {
  TWaitCursor wait;
  try {
    if (!IBqryLPU->Active()) throw Exception(QStringLiteral("Список ЛПУ не открыт"));
    // The file carries the codes padded; the database is left as it is.
    clDSTmp->Close();
    clDSTmp->LoadFromDataSet(IBqryLPU);
    // The copy has to accept edits for the padding below, although the list it comes from is read
    // only.
    clDSTmp->SetReadOnly(false);
    for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
      clDSTmp->Edit();
      clDSTmp->FieldByName(QStringLiteral("LPU_CD"))->SetAsString(PadLpuCd(clDSTmp->FieldByName(QStringLiteral("LPU_CD"))->AsString()));
      clDSTmp->Post();
    }
    WriteDataPacket(fileName, LpuPacketFields(), clDSTmp);
    clDSTmp->Close();
    return true;
  } catch (const std::exception& e) {
    clDSTmp->Close();
    AppHandleException(this, e);
    return false;
  }
}

// Merges a packet into LPU by region and code: known institutions are updated, others inserted,
// and none are deleted. The whole file is one transaction, so a failing row leaves nothing of the
// import behind.
bool TDtMdLPU::ImportFromXml(const QString& fileName) {
  TWaitCursor wait;
  try {
    ReadDataPacket(fileName, *clDSTmp);
    // Checked before the lock and the transaction are taken, so a wrong file is turned away
    // without touching the database. Further columns may be present and are ignored.
    for (const char* f : {"RGN_CD", "LPU_CD", "LPU_NAME", "LPU_NAME_SH", "LPU_ENABLED"})
      if (!clDSTmp->FindField(QLatin1String(f)))
        throw Exception(QStringLiteral("Файл %1 не является пакетом данных справочника ЛПУ: нет поля %2").arg(fileName, QLatin1String(f)));
    // Declared before the scope, so it is destroyed after it: the lock is still held while the
    // transaction is committed or rolled back.
    const TOperationLockHold lock(DtMdObj->Database(), cLpuImport);
    TIBTransaction* tr = DtMdObj->IBTrWrite();
    TWriteScope scope(tr);
    // Has to come before the searches, which compare the padded code of the file with the stored
    // one. It shares the import's transaction and is undone with it.
    NormalizeLpuCodes();
    TIBSQL find, upd, ins;
    for (TIBSQL* s : {&find, &upd, &ins}) s->SetTransaction(tr);
    find.SetSQL(QStringLiteral("SELECT COUNT(*) FROM LPU WHERE RGN_CD = :RGN AND LPU_CD = :CD"));
    upd.SetSQL(QStringLiteral("UPDATE LPU SET LPU_NAME_SH = :NAME_SH, LPU_NAME = :NAME, LPU_ENABLED = :ENABLED WHERE RGN_CD = "
                              ":RGN AND LPU_CD = :CD"));
    // A new row gets LPU_ENABLED 1 whatever the file says; the file's value is used only for
    // updates.
    ins.SetSQL(QStringLiteral("INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME_SH, LPU_NAME, LPU_ENABLED) VALUES (NULL, :RGN, "
                              ":CD, :NAME_SH, :NAME, 1)"));
    for (clDSTmp->First(); !clDSTmp->Eof(); clDSTmp->Next()) {
      // The file's code padded as the stored codes are, so that "42" finds 000042.
      const QString rgn = clDSTmp->FieldByName(QStringLiteral("RGN_CD"))->AsString().trimmed();
      const QString cd = PadLpuCd(clDSTmp->FieldByName(QStringLiteral("LPU_CD"))->AsString());
      const QVariant nameSh = clDSTmp->FieldByName(QStringLiteral("LPU_NAME_SH"))->Value();
      const QVariant name = clDSTmp->FieldByName(QStringLiteral("LPU_NAME"))->Value();
      find.ParamByName(QStringLiteral("RGN")).SetAsString(rgn);
      find.ParamByName(QStringLiteral("CD")).SetAsString(cd);
      find.ExecQuery();
      // COUNT returns a row even when nothing matches, so the field can be read without testing
      // Eof. A key repeated in the file is inserted the first time and updated the next, because
      // the search sees the import's own rows.
      const bool found = find.Fields(0).AsInteger() > 0;
      find.Close();
      TIBSQL& s = found ? upd : ins;
      s.ParamByName(QStringLiteral("RGN")).SetAsString(rgn);
      s.ParamByName(QStringLiteral("CD")).SetAsString(cd);
      s.ParamByName(QStringLiteral("NAME_SH")).SetAsVariant(VarIsClear(nameSh) ? QVariant() : nameSh);
      s.ParamByName(QStringLiteral("NAME")).SetAsVariant(name);
      // Only the update has an :ENABLED parameter.
      if (found) s.ParamByName(QStringLiteral("ENABLED")).SetAsVariant(clDSTmp->FieldByName(QStringLiteral("LPU_ENABLED"))->Value());
      s.ExecQuery();
      s.Close();
    }
    scope.Commit();
    clDSTmp->Close();
    return true;
  } catch (const std::exception& e) {
    clDSTmp->Close();
    AppHandleException(this, e);
    return false;
  }
}

// True means the caller may go on. False comes only when the user chooses to correct the licences
// found; a failed query is reported and does not hold him up.
bool TDtMdLPU::CheckActiveLicenses() {
  TIBQuery* r = Qry->IBqryRead1();
  QStringList codes;
  try {
    r->Close();
    // A licence without an end date counts as active. A code with two of them appears in the
    // message once.
    r->SetSQL(QStringLiteral("SELECT L.LPU_CD FROM LPULICENSE Lic INNER JOIN LPU L ON (L.LPU_ID = Lic.LPU_ID) WHERE "
                             "Lic.LPULIC_DT_END IS NULL GROUP BY L.LPU_CD HAVING COUNT(*) > 1 ORDER BY L.LPU_CD"));
    r->Open();
    for (; !r->Eof(); r->Next()) codes << r->Field(0)->AsString().trimmed();
    r->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return true;
  }
  if (codes.isEmpty()) return true;
  // Yes means the user wants to correct the data, hence the negation.
  return !AskYesNo(QStringLiteral("Для списка ЛПУ: %1 обнаружено более одной активной лицензии. Будете исправлять?")
                       .arg(codes.join(QStringLiteral(", "))));
}

QString TDtMdLPU::GetLpuCustDescr() const {
  TDataSet* q = IBqryLPU;
  if (!q->Active() || q->IsEmpty()) return QString();
  const auto v = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString().trimmed(); };
  // Gives "code name; region code, name and abbreviation", with blanks between the parts. The five
  // values are put in by one call, so a "%1" inside a name is not taken for a placeholder.
  return QStringLiteral("%1 %2; %3 %4 %5").arg(v("LPU_CD"), v("LPU_NAME"), v("RGN_CD"), v("RGN_NAME"), v("RGN_SOCR"));
}
