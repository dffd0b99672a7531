// Saving, cancelling and deleting certificates, copies and duplicates, and
// the case dates of a chain.
#include "DMHospSheet.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <vector>

namespace {

// Posts a row being edited; a refused post is shown and leaves the row in edit.
bool hspShPostEdit(TDataSet* ds, QObject* sender) {
  try {
    DataSetSetMode(ds, 1);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(sender, e);
    return false;
  }
}

// The first value of a select with one integer parameter, Null without a row.
QVariant hspShValue(TIBQuery* q, const QString& sql, const QString& param, const QVariant& value) {
  // The query object is borrowed from the caller, so an earlier statement is closed before its
  // text is replaced. Null comes back both when no row matches and when the column itself is Null;
  // the callers cannot tell the two apart.
  q->Close();
  q->SetSQL(sql);
  q->ParamByName(param).SetAsVariant(value);
  q->Open();
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

// Runs in the transaction the caller has already opened and neither starts nor commits one, so
// several calls succeed or fail together.
void hspShExec(TIBSQL* s, const QString& sql, const TSqlParams& params) {
  s->Close();
  s->SetSQL(sql);
  for (const auto& [name, value] : params) s->ParamByName(name).SetAsVariant(value);
  s->ExecQuery();
  s->Close();
}

}  // namespace

// One pending certificate row: a new one takes its key first, and its new
// periods take it too.
void TDtMdHospSheet::HspShUpdateRecord(int kind) {
  TIBQuery* h = IBqryHspShEdt;
  if (kind == ukInsert) {
    // The key comes from a generator, which stands outside transaction control: reading it on the
    // read side is enough, and a save that is rolled back merely leaves a gap in the numbers.
    const QVariant newId =
        QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_HSPSH_ID, 1) FROM RDB$DATABASE"), 0);
    // PostHspSh catches EAbort separately, so the save ends with false and no message from there.
    if (VarIsClear(newId)) throw EAbort();
    // The former key must be read before it is overwritten, because the loop below recognises the
    // periods by it. Example: a failed attempt left 501 on the certificate and its periods; the
    // retry draws 502, and periods holding 501, -1 or Null all move to 502.
    const QVariant oldId = h->FieldValue(QStringLiteral("HSPSH_ID"));
    h->FieldByName(QStringLiteral("HSPSH_ID"))->SetValue(newId);
    // A period keeps the key of an earlier, rolled-back attempt: it follows too.
    TIBQuery* itm = IBqryHspShItmEdt;
    if (itm->Active()) {
      // The loop moves the cursor of the periods, so the user's place is remembered and restored
      // afterwards.
      const TBookmark b = itm->GetBookmark();
      for (itm->First(); !itm->Eof(); itm->Next()) {
        const QVariant id = itm->FieldValue(QStringLiteral("HSPSH_ID"));
        if (VarToIntDef(id, -1) == -1 || VarSame(id, oldId)) {
          itm->Edit();
          itm->FieldByName(QStringLiteral("HSPSH_ID"))->SetValue(newId);
          itm->Post();
        }
      }
      if (itm->BookmarkValid(b)) itm->GotoBookmark(b);
    }
  }
  // Comes last, so that an insert is written with the key set above.
  IBUpdHspSh->Apply(TUpdateKind(kind));
}

bool TDtMdHospSheet::PostHspSh() {
  TIBQuery* h = IBqryHspShEdt;
  TIBQuery* itm = IBqryHspShItmEdt;
  // The certificate is posted first; if it is refused, the periods are not touched and stay as the
  // user left them.
  if (!hspShPostEdit(h, this) || !hspShPostEdit(itm, this)) return false;
  if (h->State() != dsBrowse || itm->State() != dsBrowse) return false;
  // Checked before the transaction starts, so a certificate without a release period is never
  // written from here.
  if (itm->IsEmpty()) {
    ShowErrorMsg(QStringLiteral("Не указано освобождение от работы!"));
    return false;
  }
  // With nothing pending, no transaction is opened and the case dates are not recomputed.
  if (!h->UpdatesPending() && !itm->UpdatesPending()) return true;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // The certificate goes before its periods: applying a new one draws the key and puts it into
    // the period rows, which would otherwise be written without it.
    if (h->UpdatesPending()) h->ApplyUpdates();
    else h->ExecRowModify(IBUpdHspSh->Query(ukModify));  // only periods changed: the unchanged row writes nothing
    itm->ApplyUpdates();
    // Read only now, since a new certificate has no final key before its update is applied.
    FHspShId = h->FieldByName(QStringLiteral("HSPSH_ID"))->AsInteger();
    // Runs inside the open transaction and so counts the periods just written. On failure the
    // error has already been shown, and leaving without Commit drops the certificate, periods and
    // dates together.
    if (!CalcHspShSlDates(FHspShId)) return false;
    trans.Commit();
    CommitUpdatesAfter(trans, h);
    CommitUpdatesAfter(trans, itm);
    // With the caller's transaction the rows stay pending for his commit.
    if (trans.Owns()) OpenItmEdt(FHspShId);
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Follows the same steps as PostHspSh for a single row, but without the case dates, which are
// computed from certificates and periods only.
bool TDtMdHospSheet::PostRow(TIBQuery* q) {
  if (!hspShPostEdit(q, this)) return false;
  if (q->State() != dsBrowse) return false;
  if (!q->UpdatesPending()) return true;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    q->ApplyUpdates();
    trans.Commit();
    CommitUpdatesAfter(trans, q);
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdHospSheet::PostCopy() { return PostRow(IBqryHspShCopyEdt); }
bool TDtMdHospSheet::PostDubl() { return PostRow(IBqryHspShDublEdt); }

void TDtMdHospSheet::CancelHspSh() {
  CancelEditOrUpdates(IBqryHspShEdt);
  CancelEditOrUpdates(IBqryHspShItmEdt);
  // Cancelling can change the number of period rows, so the count is taken again from what
  // remains.
  if (IBqryHspShItmEdt->Active()) FItmCount = short(IBqryHspShItmEdt->RecordCount());
}

void TDtMdHospSheet::CancelCopy() { CancelEditOrUpdates(IBqryHspShCopyEdt); }
void TDtMdHospSheet::CancelDubl() { CancelEditOrUpdates(IBqryHspShDublEdt); }

// A new copy or duplicate row filled from the certificate.
static bool hspShNewCopyRow(TDtMdHospSheet* dm, TIBQuery* cert, TIBQuery* row, bool copy) {
  row->Close();
  row->ParamByName(QStringLiteral("HSPSH_ID")).SetAsVariant(cert->FieldValue(QStringLiteral("HSPSH_ID")));
  row->ParamByName(QStringLiteral("HSPSH_NMB")).SetAsString(QString());
  row->Open();
  row->Append();
  // Fields are matched by name, and only stored ones on both sides are taken; calculated fields
  // are skipped, as are columns the certificate lacks. The key HSPSH_ID is carried over too, which
  // ties the new row to its certificate.
  for (int i = 0; i < row->FieldCount(); ++i) {
    TField* f = row->Field(i);
    if (f->FieldKind() != fkData) continue;
    if (TField* src = cert->FindField(f->FieldName()); src && src->FieldKind() == fkData) f->SetValue(src->Value());
  }
  // The loop has also brought over the certificate's number. The new row needs its own, because
  // HSPSH_ID together with HSPSH_NMB picks out the row when it is deleted.
  row->FieldByName(QStringLiteral("HSPSH_NMB"))->Clear();
  // A copy is meant for a further employer, so the workplace is emptied and the certificate's
  // number is kept in HSPSH_NMB_MAIN. A duplicate keeps the copied values. Either way the row
  // stays in edit until PostCopy or PostDubl.
  if (copy) {
    row->FieldByName(QStringLiteral("HSPSH_JOB_NAME"))->Clear();
    row->FieldByName(QStringLiteral("HSPSH_DESTTP_ID"))->SetValue(0);
    row->FieldByName(QStringLiteral("HSPSH_NMB_MAIN"))->SetValue(cert->FieldValue(QStringLiteral("HSPSH_NMB")));
  }
  (void)dm;
  return true;
}

bool TDtMdHospSheet::NewCopy(int hspShId) {
  try {
    // The certificate is loaded into the shared editing query, replacing the row that was open
    // there.
    if (!OpenHspShEdt(hspShId) || IBqryHspShEdt->IsEmpty()) return false;
    return hspShNewCopyRow(this, IBqryHspShEdt, IBqryHspShCopyEdt, true);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdHospSheet::NewDubl(int hspShId) {
  try {
    if (!OpenHspShEdt(hspShId) || IBqryHspShEdt->IsEmpty()) return false;
    return hspShNewCopyRow(this, IBqryHspShEdt, IBqryHspShDublEdt, false);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// ---- deleting ---------------------------------------------------------------

bool TDtMdHospSheet::DelHspSh(int hspShId) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBQuery* q = FQry->IBqryWrite1();
    const QString id = QStringLiteral("HSPSH_ID");
    // Only the last certificate of a chain may go; removing a middle one would leave its
    // continuation pointing at a missing parent. The exception is shown by the handler below,
    // before anything is deleted.
    if (!VarIsClear(hspShValue(q, QStringLiteral("SELECT FIRST 1 HSPSH_ID FROM HOSPSHEET WHERE (HSPSH_ID_PAR = :HSPSH_ID)"),
                               id, hspShId)))
      throw Exception(QStringLiteral("Для удаляемой записи существует зависимые записи!"));
    // Must be read before the delete, while the row still exists. In a chain 10, 11, 12, deleting
    // 12 yields parent 11, from which the dates are recomputed; a first certificate yields Null
    // and needs no recomputation.
    const QVariant par =
        hspShValue(q, QStringLiteral("SELECT HSPSH_ID_PAR FROM HOSPSHEET WHERE (HSPSH_ID = :HSPSH_ID)"), id, hspShId);
    // The periods, copies and duplicates go with the certificate (the schema has no reference rules).
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list;
    // the key is still bound.
    for (const char* table : {"HOSPSHEETITM", "HOSPSHEETCOPY", "HOSPSHEETDUBL", "HOSPSHEET"})
      hspShExec(s, QStringLiteral("DELETE FROM %1 WHERE (HSPSH_ID = :HSPSH_ID)").arg(QLatin1String(table)),
                {{id, hspShId}});
    // The case dates follow from what is left of the chain.
    if (!VarIsClear(par) && !CalcHspShSlDates(int(VarToIntDef(par, -1)))) return false;
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Key and number together select the row. A pair that matches nothing deletes nothing and still
// returns true.
static bool hspShDelNumbered(TDtMdHospSheet* dm, TDtMdObj* obj, const char* table, int hspShId, const QString& nmb) {
  try {
    TWriteScope trans(obj->IBTrWrite());
    hspShExec(obj->IBSQLWrite(),
              QStringLiteral("DELETE FROM %1 WHERE (HSPSH_ID = :HSPSH_ID) AND (HSPSH_NMB = :HSPSH_NMB)")
                  .arg(QLatin1String(table)),
              {{QStringLiteral("HSPSH_ID"), hspShId}, {QStringLiteral("HSPSH_NMB"), nmb}});
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(dm, e);
    return false;
  }
}

bool TDtMdHospSheet::DelCopy(int hspShId, const QString& nmb) {
  return hspShDelNumbered(this, FDtMdObj, "HOSPSHEETCOPY", hspShId, nmb);
}

bool TDtMdHospSheet::DelDubl(int hspShId, const QString& nmb) {
  return hspShDelNumbered(this, FDtMdObj, "HOSPSHEETDUBL", hspShId, nmb);
}

// ---- case dates ---------------------------------------------------------------

bool TDtMdHospSheet::CalcHspShSlDates(int hspShId) {
  try {
    // The statements stay prepared on the connection (a recomputation of the
    // whole journal runs them for every case); they run on the write
    // transaction, so they see what the running save has written.
    auto value = [this, hspShId](const char* sql) {
      // The value is taken out before Close, because the statement is shared and the next call may
      // use it again.
      TIBSQL* q = FDtMdObj->RunShared(QLatin1String(sql), {{QStringLiteral("HSPSH_ID"), hspShId}}, true);
      const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
      q->Close();
      return v;
    };
    // The row without a parent is the first certificate, which carries the dates of the whole
    // case. If none is found there is nothing to update, and that counts as success.
    const QVariant first = value("SELECT HSPSH_ID FROM GET_HSPSH_PARENT(:HSPSH_ID) WHERE HSPSH_ID_PAR IS NULL");
    if (VarIsClear(first)) return true;
    const QVariant beg = value(
        "SELECT MIN(H2.HSPSH_DT_CREATE) AS HSPSHSL_DT_BEG FROM GET_HSPSH_PARENT(:HSPSH_ID) H1 "
        "INNER JOIN HOSPSHEET H2 ON (H2.HSPSH_ID = H1.HSPSH_ID)");
    // A case has an end only once a work start date is entered. The certificate itself is asked
    // first, then its continuations. Example: periods ending on 10 and 20 March with a work start
    // give 20 March; with no work start anywhere the end stays Null.
    QVariant end = value(
        "SELECT MAX(I.HSPSHITM_DT_END) FROM HOSPSHEET H INNER JOIN HOSPSHEETITM I ON (I.HSPSH_ID = H.HSPSH_ID) "
        "WHERE (H.HSPSH_ID = :HSPSH_ID) AND (H.HSPSH_DT_WORK_BEG IS NOT NULL)");
    if (VarIsClear(end))
      end = value(
          "SELECT MAX(I.HSPSHITM_DT_END) FROM GET_HSPSH_CHILD(:HSPSH_ID) C INNER JOIN HOSPSHEET H ON "
          "(H.HSPSH_ID = C.HSPSH_ID) INNER JOIN HOSPSHEETITM I ON (I.HSPSH_ID = H.HSPSH_ID) "
          "WHERE H.HSPSH_DT_WORK_BEG IS NOT NULL");
    // Null is written as well, so an end date stored earlier disappears when the case is open
    // again.
    FDtMdObj
        ->RunShared(QStringLiteral("UPDATE HOSPSHEET SET HSPSHSL_DT_BEG = :DT_BEG, HSPSHSL_DT_END = :DT_END "
                                   "WHERE HSPSH_ID = :HSPSH_ID"),
                    {{QStringLiteral("DT_BEG"), VarIsClear(beg) ? VarNull() : QVariant(beg.toDate())},
                     {QStringLiteral("DT_END"), VarIsClear(end) ? VarNull() : QVariant(end.toDate())},
                     {QStringLiteral("HSPSH_ID"), first}},
                    true)
        ->Close();
    // The module's period is widened to take in the recomputed begin, never narrowed. With 1 to 31
    // March and a begin of 25 February, the period then starts on 25 February.
    if (!VarIsClear(beg)) {
      const QDate b = beg.toDate();
      if (b < FDtBeg) FDtBeg = b;
      if (b > FDtEnd) FDtEnd = b;
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdHospSheet::CalcAllHspShSlDates() {
  TIBQuery* sl = IBqryHspShSl;
  try {
    // The keys are collected by row index before any recomputation, without moving the list's
    // cursor. A closed list gives no keys, and the method then succeeds without changing anything.
    std::vector<int> ids;
    if (sl->Active()) {
      const int idx = sl->FieldByName(QStringLiteral("HSPSH_ID"))->Index();
      ids.reserve(size_t(sl->RecordCount()));
      for (int i = 0; i < sl->RecordCount(); ++i) ids.push_back(sl->RowValue(i, idx).toInt());
    }
    TWriteScope trans(FDtMdObj->IBTrWrite());
    bool ok = true;
    // One transaction covers all cases: the first failure stops the loop, and the dates already
    // written for earlier cases are not committed.
    for (int id : ids)
      if (!CalcHspShSlDates(id)) {
        ok = false;
        break;
      }
    if (sl->Active()) sl->First();
    if (!ok) return false;
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
