/*
 * Builds the insurers query with its own write statements and ties the editing steps to its
 * events. A post passes CheckPost, is cached, and AfterPost then writes it in the write
 * transaction and reopens the query. A delete goes through AskDelete, which either lets a plain
 * cached delete go on or has a stored procedure delete the row with a replacement; FReplaced
 * carries that outcome to AfterDelete. The handlers use DtMdObj for their transactions, so it has
 * to be there for as long as rows are edited.
 */
#include "DMRefInsCmp.h"

#include <QApplication>
#include <memory>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "WaitCursor.h"

namespace {
// The writable columns, without the key. The insert, update and refresh statements and the field
// list are built from this array, so a column added here reaches them together; the SELECT in the
// constructor is written out and needs the same column by hand.
const char* const cColumns[] = {"INSC_CDE", "INSC_NAME", "INSC_OKPO", "RGN_CD", "INSC_OGRN", "INSC_ADDR",
                                "INSC_BANK", "INSC_CDE_PRVLG", "INSC_DT_BEG", "INSC_DT_END", "INSC_ID_DLG"};

// QString::arg replaces every %1 in the format, so '%1 = :%1' turns INSC_CDE into 'INSC_CDE =
// :INSC_CDE'; the pieces are then joined with sep.
QString Columns(const QString& format, const QString& sep) {
  QStringList out;
  for (const char* c : cColumns) out << format.arg(QLatin1String(c));
  return out.join(sep);
}

// The columns of the schema that name an insurer, with the table that owns the key.
const std::pair<const char*, const char*> cInsurerColumns[] = {
    {"INSC_CD", "INSCOMP"}, {"INSC_ID", "INSCOMP"}, {"INSC_ID_DLG", ""}};
}  // namespace

TDtMdRefInsCmp::TDtMdRefInsCmp(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdRefInsCmp"));
  IBqryInsCmp = new TIBQuery(this);
  IBqryInsCmp->SetName(QStringLiteral("IBqryInsCmp"));
  IBqryInsCmp->SetSQL(QStringLiteral(
      "SELECT InsCmp.INSC_CD, InsCmp.INSC_CDE, InsCmp.INSC_NAME, InsCmp.INSC_OKPO,\n"
      "InsCmp.RGN_CD, InsCmp.INSC_OGRN, \n"
      "InsCmp.INSC_ADDR, InsCmp.INSC_BANK, InsCmp.INSC_CDE_PRVLG,\n"
      "InsCmp.INSC_DT_BEG, InsCmp.INSC_DT_END,\n"
      "InsCmp.INSC_ID_DLG,\n"
      "Rgn.RGN_NAME, Rgn.RGN_SOCR, Rgn.RGN_OKATO,\n"
      "InsCmpDlg.RGN_CD AS RGN_CD_DLG, InsCmpDlg.INSC_CDE AS INSC_CD_DLG\n"
      "\n"
      "FROM INSCOMP InsCmp\n"
      "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = InsCmp.RGN_CD)\n"
      "LEFT OUTER JOIN INSCOMP InsCmpDlg ON (InsCmpDlg.INSC_CD = InsCmp.INSC_ID_DLG)"));
  IBupdInsCmp = new TIBUpdateSQL(this);
  IBupdInsCmp->setObjectName(QStringLiteral("IBupdInsCmp"));
  // The key goes in as a literal NULL, so the client does not learn the new INSC_CD from its own
  // statement. AfterPost therefore finds the row again by region and code.
  IBupdInsCmp->SetInsertSQL(QStringLiteral("INSERT INTO INSCOMP (INSC_CD, %1) VALUES (NULL, %2)")
                                .arg(Columns(QStringLiteral("%1"), QStringLiteral(", ")),
                                     Columns(QStringLiteral(":%1"), QStringLiteral(", "))));
  IBupdInsCmp->SetModifySQL(QStringLiteral("UPDATE INSCOMP SET %1 WHERE INSC_CD = :OLD_INSC_CD")
                                .arg(Columns(QStringLiteral("%1 = :%1"), QStringLiteral(", "))));
  IBupdInsCmp->SetDeleteSQL(QStringLiteral("delete from INSCOMP\nwhere\n  INSC_CD = :OLD_INSC_CD"));
  IBupdInsCmp->SetRefreshSQL(QStringLiteral("SELECT INSC_CD, %1 FROM INSCOMP WHERE INSC_CD = :INSC_CD")
                                 .arg(Columns(QStringLiteral("%1"), QStringLiteral(", "))));
  IBqryInsCmp->SetUpdateObject(IBupdInsCmp);
  IBqryInsCmp->SetCachedUpdates(true);
  IBqryInsCmp->AddField(QStringLiteral("INSC_CD"), ftUnknown);
  for (const char* c : cColumns) IBqryInsCmp->AddField(QLatin1String(c), ftUnknown);
  for (const char* c : {"RGN_NAME", "RGN_SOCR", "RGN_OKATO", "RGN_CD_DLG", "INSC_CD_DLG"})
    IBqryInsCmp->AddField(QLatin1String(c), ftUnknown);
  IBqryInsCmp->FieldByName(QStringLiteral("INSC_NAME"))->SetSize(128);
  IBqryInsCmp->AddField(QStringLiteral("C_RGN_DESCR"), ftString, 64, fkCalculated);
  IBqryInsCmp->AddField(QStringLiteral("C_INSC_DLG_DESCR"), ftString, 12, fkCalculated);
  for (const char* c : {"INSC_DT_BEG", "INSC_DT_END"})
    IBqryInsCmp->FieldByName(QLatin1String(c))->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  IBqryInsCmp->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_RGN_DESCR"))
        ->SetAsString(QStringLiteral("%1 %2").arg(ds->FieldByName(QStringLiteral("RGN_NAME"))->AsString(),
                                                  ds->FieldByName(QStringLiteral("RGN_SOCR"))->AsString()));
    ds->FieldByName(QStringLiteral("C_INSC_DLG_DESCR"))
        ->SetAsString(ds->FieldByName(QStringLiteral("INSC_ID_DLG"))->IsNull()
                          ? QString()
                          : QStringLiteral("(%1) %2").arg(ds->FieldByName(QStringLiteral("RGN_CD_DLG"))->AsString(),
                                                          ds->FieldByName(QStringLiteral("INSC_CD_DLG"))->AsString()));
  };
  // A set-text handler replaces the default conversion, so SetRgnText has to store the value
  // itself.
  IBqryInsCmp->FieldByName(QStringLiteral("RGN_CD"))->OnSetText = [this](TField*, const QString& text) { SetRgnText(text); };
  IBqryInsCmp->BeforePost = [this](TDataSet* ds) { CheckPost(ds); };
  IBqryInsCmp->AfterPost = [this](TDataSet* ds) {
    // The write comes before the reopen, since reopening drops cached changes. The reopen also
    // brings in the joined region and delegate columns of the saved row.
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("RGN_CD;INSC_CDE"));
  };
  IBqryInsCmp->BeforeDelete = [this](TDataSet* ds) { AskDelete(ds); };
  IBqryInsCmp->AfterDelete = [this](TDataSet* ds) {
    if (!FReplaced) return ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite());
    // The procedure deleted the row: the cached delete is dropped by the reopen.
    const int recNo = ds->RecNo();
    ds->Close();
    ds->Open();
    ds->SetRecNo(recNo);
  };
  IBqryInsCmp->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    // The check sits at the moment of writing, ahead of the DELETE. A delete done by the procedure
    // is not applied from the cache and so does not pass through here.
    if (kind == ukDelete) RefuseInUse(ds);
    IBupdInsCmp->Apply(kind);
    action = uaApplied;
  };
  dSrcInsCmp = new TDataSource(IBqryInsCmp);
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
}

// The data source has no owner, unlike the query it points to, so it is freed by hand before
// QObject deletes the children.
TDtMdRefInsCmp::~TDtMdRefInsCmp() { delete dSrcInsCmp; }

bool TDtMdRefInsCmp::RefreshInsCmp(const QVariant& keyValue, const QVariant&, const QString& orderBy) {
  try {
    LastKey = keyValue;
    // With no key given the current row is remembered, and it has to be read before Close.
    if (VarIsClear(LastKey) && IBqryInsCmp->Active() && !IBqryInsCmp->IsEmpty())
      LastKey = IBqryInsCmp->FieldByName(QStringLiteral("INSC_CD"))->Value();
    if (!orderBy.isEmpty()) {
      QString sql = IBqryInsCmp->SQL();
      // Cuts off the clause an earlier call appended; otherwise a second sort would leave two
      // ORDER BY clauses in the text. An empty orderBy keeps the last order.
      const int at = sql.indexOf(QLatin1String("\nORDER BY"));
      if (at >= 0) sql.truncate(at);
      IBqryInsCmp->SetSQL(sql + QStringLiteral("\nORDER BY ") + orderBy);
    }
    IBqryInsCmp->Close();
    IBqryInsCmp->Open();
    if (!VarIsClear(LastKey)) IBqryInsCmp->Locate(QStringLiteral("INSC_CD"), LastKey);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRefInsCmp::GetInsCmpDescr(QString& text) {
  TDataSet* ds = IBqryInsCmp;
  text.clear();
  if (!ds->Active() || ds->FieldByName(QStringLiteral("INSC_CD"))->IsNull()) return;
  const auto s = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
  text = QStringLiteral("%1 %2; %3 %4 %5").arg(s("INSC_CDE"), s("INSC_NAME"), s("RGN_CD"), s("RGN_NAME"), s("RGN_SOCR"));
}

void TDtMdRefInsCmp::CloseInsCmp() { IBqryInsCmp->Close(); }

void TDtMdRefInsCmp::CheckPost(TDataSet* ds) {
  const auto empty = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString().trimmed().isEmpty(); };
  if (empty("INSC_CDE")) throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Код")));
  if (empty("INSC_NAME"))
    throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование")));
  const TField* dlg = ds->FieldByName(QStringLiteral("INSC_ID_DLG"));
  const TField* own = ds->FieldByName(QStringLiteral("INSC_CD"));
  // A new insurer has no INSC_CD yet, so the test applies to stored rows: insurer 7 naming
  // delegate 7 is refused, naming 8 passes.
  if (!dlg->IsNull() && !own->IsNull() && dlg->AsInteger() == own->AsInteger())
    throw Exception(QStringLiteral("Код СМО делегата не может быть равен коду СМО!"));
}

// Takes the text typed into RGN_CD. The trimmed code is validated before it is stored, so a bad
// one leaves the old code in place; on success the name and abbreviation found by the check are
// copied in, and the row can show the new region before any reopen.
void TDtMdRefInsCmp::SetRgnText(const QString& text) {
  TDataSet* ds = IBqryInsCmp;
  TField* rgn = ds->FieldByName(QStringLiteral("RGN_CD"));
  if (text.trimmed().isEmpty()) {
    rgn->Clear();
    return;
  }
  QString err;
  RgnRec = TPrmVar();
  if (!gDtMdValidate->ValidateRgnCd(text.trimmed(), false, RgnRec, err)) {
    LastError = err;
    throw Exception(err);
  }
  rgn->SetAsString(text.trimmed());
  ds->FieldByName(QStringLiteral("RGN_NAME"))->SetValue(RgnRec.RgnName);
  ds->FieldByName(QStringLiteral("RGN_SOCR"))->SetValue(RgnRec.RgnSocr);
}

void TDtMdRefInsCmp::AskDelete(TDataSet* ds) {
  // Cleared before anything can throw, so AfterDelete does not see the result of an earlier
  // delete.
  FReplaced = false;
  TStringList list(true);
  // Without the candidates nothing is deleted (the filler has shown its error).
  if (!FillInsCmpLst(list, Qry->IBqryRead1())) throw EAbort();
  const QVariant id = ds->FieldByName(QStringLiteral("INSC_CD"))->Value();
  // Declared after list, so the dialog, which was given a pointer to it, is destroyed first.
  std::unique_ptr<TfrmPrmDelWithRepl> dlg(new TfrmPrmDelWithRepl());
  dlg->SetMsgText(QStringLiteral("Удалить запись с Рег:%1 Код: %2 ?")
                      .arg(ds->FieldByName(QStringLiteral("RGN_CD"))->AsString(),
                           ds->FieldByName(QStringLiteral("INSC_CDE"))->AsString()));
  dlg->SetReplLst(&list);
  if (dlg->exec() != QDialog::Accepted) throw EAbort();
  // Returning normally lets the plain delete go ahead; EAbort stops it.
  if (!dlg->DelWithReplace) return;
  const QVariant repl = dlg->ReplValue;
  if (VarIsClear(repl) || repl.toInt() == -1) {
    ShowErrorMsg(QStringLiteral("Код замены не указан"));
    throw EAbort();
  }
  if (repl.toInt() == id.toInt()) {
    ShowErrorMsg(QStringLiteral("Код замены не может быть равен удаляемому."));
    throw EAbort();
  }
  // Once this succeeds the row is gone from the database, but the dataset still goes on to delete
  // its own copy, which AfterDelete then discards.
  if (!DeleteWithReplacement(repl, id)) throw EAbort();
  FReplaced = true;
}

bool TDtMdRefInsCmp::DeleteWithReplacement(const QVariant& replacement, const QVariant& deleted) {
  TWaitCursor wait;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  const bool ok = RunInWriteTrans(tr, this, [&] {
    if (!tr->InTransaction()) tr->StartTransaction();
    DtMdObj->RunShared(QStringLiteral("EXECUTE PROCEDURE INSCOMP_DEL_WITH_REPL(:REPL, :INSC_CD)"),
                       {{"REPL", replacement}, {"INSC_CD", deleted}}, true)
        ->Close();
    return true;
  });
  return ok;
}

void TDtMdRefInsCmp::RefuseInUse(TDataSet* ds) {
  // OldValue gives the key as it was read, the same value the DELETE matches through :OLD_INSC_CD.
  const QVariant id = ds->FieldByName(QStringLiteral("INSC_CD"))->OldValue();
  for (const auto& [column, own] : cInsurerColumns) {
    // The first table found ends the delete with a message naming it, before any statement is
    // sent.
    const QString table = gDtMdRef->DependentTable(QLatin1String(column), QLatin1String(own), id);
    if (!table.isEmpty())
      throw Exception(DependentRecordMsg(table));
  }
}
