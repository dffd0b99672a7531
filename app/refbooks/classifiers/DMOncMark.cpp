/*
 * Keeps three dated lists in step: the markers, and the values and the diagnoses of the marker the
 * cursor stands on. A move in the marker list reloads both dependent lists through
 * RefreshDependent, and closing the marker list closes them first. A post or delete is written at
 * once through the shared write transaction; a post then reopens the list on the same key.
 * ShowActual decides both the filter text and the binding of DT_WORK, so a change of it shows only
 * after the next refresh.
 */
#include "DMOncMark.h"

#include <functional>

#include "AppDef.h"
#include "AppProc.h"
#include "DMDatedBook.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnModel.h"

const char* const TDtMdOncMark::cRsltCaption = "Значение маркёра (N011)";
const char* const TDtMdOncMark::cDgnsCaption = "Соответствие маркёра диагнозу (N012)";

namespace {
// %1 takes the filter on the working date and %2 the sort columns. Both become SQL text, not bound
// values, so %2 must be a valid column list.
const QString cOncMarkSql = QStringLiteral(
    "SELECT ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG, ONCMARK_DT_END FROM ONCMARK WHERE (1 = 1)%1 \r"
    "ORDER BY %2");
const QString cOncMarkRsltSql = QStringLiteral(
    "SELECT DISTINCT ONCMARKRSLT_ID, ONCMARK_ID, ONCMARKRSLT_CD, ONCMARKRSLT_NAME, ONCMARKRSLT_DT_BEG, "
    "ONCMARKRSLT_DT_END FROM ONCMARKRSLT WHERE (ONCMARK_ID = :ONCMARK_ID)%1 \rORDER BY ONCMARKRSLT_CD, "
    "ONCMARKRSLT_DT_BEG");
// The outer join keeps a row whose diagnosis code is not found in DIAGNS; its DS_NAME_JOIN is then
// Null.
const QString cOncMarkDgnsSql = QStringLiteral(
    "SELECT DISTINCT OncMrkDgns.ONCMARKDGNS_ID, OncMrkDgns.ONCMARK_ID, OncMrkDgns.DSUN_CD, "
    "OncMrkDgns.ONCMARKDGNS_DT_BEG, OncMrkDgns.ONCMARKDGNS_DT_END, DS.DS_NAME_JOIN FROM ONCMARKDGNS OncMrkDgns "
    "LEFT OUTER JOIN DIAGNS DS ON (Ds.DSUN_CD = OncMrkDgns.DSUN_CD) WHERE (OncMrkDgns.ONCMARK_ID = :ONCMARK_ID)%1 \r"
    "ORDER BY OncMrkDgns.DSUN_CD, OncMrkDgns.ONCMARKDGNS_DT_BEG");

// Builds a table's own column list: key first, dates last. ONCMARK with {ONCMARK_CD, ONCMARK_NAME}
// gives ONCMARK_ID, ONCMARK_CD, ONCMARK_NAME, ONCMARK_DT_BEG, ONCMARK_DT_END.
QStringList OncMarkColumns(const QString& prefix, const QStringList& middle) {
  QStringList c{prefix + QStringLiteral("_ID")};
  c << middle << prefix + QStringLiteral("_DT_BEG") << prefix + QStringLiteral("_DT_END");
  return c;
}
}  // namespace

TDtMdOncMark::TDtMdOncMark(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdOncMark"));
  IBqryOncMark = DatedBookFields::MakeQuery(this, QStringLiteral("IBqryOncMark"), QStringLiteral("ONCMARK"),
                                            OncMarkColumns("ONCMARK", {"ONCMARK_CD", "ONCMARK_NAME"}),
                                            QStringLiteral("ONCMARK_ID"));
  IBqryOncMarkRslt = DatedBookFields::MakeQuery(
      this, QStringLiteral("IBqryOncMarkRslt"), QStringLiteral("ONCMARKRSLT"),
      OncMarkColumns("ONCMARKRSLT", {"ONCMARK_ID", "ONCMARKRSLT_CD", "ONCMARKRSLT_NAME"}), QStringLiteral("ONCMARKRSLT_ID"));
  IBqryOncMarkDgns = DatedBookFields::MakeQuery(this, QStringLiteral("IBqryOncMarkDgns"), QStringLiteral("ONCMARKDGNS"),
                                                OncMarkColumns("ONCMARKDGNS", {"ONCMARK_ID", "DSUN_CD"}),
                                                QStringLiteral("ONCMARKDGNS_ID"));
  // The name comes from the join and is no column of ONCMARKDGNS, so it is added apart from the
  // list given to MakeQuery.
  IBqryOncMarkDgns->AddField(QStringLiteral("DS_NAME_JOIN"), ftUnknown);
  // The three queries must exist by now: these calls are given the whole module, not single
  // queries.
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  Qry = new TDtMdQry(this, DtMdObj);
  SetUpQuery(IBqryOncMark, QStringLiteral("ONCMARK_ID"), QStringLiteral("ONCMARK"), true);
  SetUpQuery(IBqryOncMarkRslt, QStringLiteral("ONCMARKRSLT_ID"), QStringLiteral("ONCMARKRSLT"), false);
  SetUpQuery(IBqryOncMarkDgns, QStringLiteral("ONCMARKDGNS_ID"), QStringLiteral("ONCMARKDGNS"), false);
  for (const char* f : {"ONCMARK_CD", "ONCMARK_NAME"}) IBqryOncMark->FieldByName(QLatin1String(f))->SetRequired(true);
  IBqryOncMarkRslt->FieldByName(QStringLiteral("ONCMARKRSLT_CD"))->SetRequired(true);
  IBqryOncMarkDgns->FieldByName(QStringLiteral("DSUN_CD"))->SetRequired(true);
  DatedBookFields::SetDates(DtMdObj, IBqryOncMark, "ONCMARK_DT_BEG", "ONCMARK_DT_END", true);
  DatedBookFields::SetDates(DtMdObj, IBqryOncMarkRslt, "ONCMARKRSLT_DT_BEG", "ONCMARKRSLT_DT_END", true);
  IBqryOncMarkDgns->FieldByName(QStringLiteral("ONCMARKDGNS_DT_END"))->OnSetText =
      std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  // ValidRslt is passed by address, so it has to live as long as the handlers set here.
  DatedBookFields::SetDgns(DtMdObj, IBqryOncMarkDgns, &ValidRslt);
  // Set after the queries are configured. The Null key lets each dependent list try to return to
  // its own current row, which is found again only if the marker is the same.
  IBqryOncMark->AfterScroll = [this](TDataSet*) {
    const int mark = CurrentMarkId();
    RefreshMarkRslt(QVariant(), mark);
    RefreshMarkDgns(QVariant(), mark);
  };
  // Without this the dependent lists would go on showing rows of a marker that is no longer
  // loaded.
  IBqryOncMark->BeforeClose = [this](TDataSet*) {
    IBqryOncMarkRslt->Close();
    IBqryOncMarkDgns->Close();
  };
  // Replaces the plain question that SetUpQuery gave this query, so it must stay after that call.
  // BeforeDeleteMark asks the question itself.
  IBqryOncMark->BeforeDelete = [this](TDataSet* ds) { BeforeDeleteMark(ds); };
}

TDtMdOncMark::~TDtMdOncMark() {
  // Cleared before the close, so that no scroll event can reload the dependent lists during
  // destruction. BeforeClose stays set and closes them.
  IBqryOncMark->AfterScroll = nullptr;
  IBqryOncMark->Close();
}

// Gives the three queries their common rules. key is the key field, prefix builds the date field
// names, and isMark is false for the two lists that hang on a marker.
void TDtMdOncMark::SetUpQuery(TIBQuery* q, const QString& key, const QString& prefix, bool isMark) {
  q->FieldByName(key)->SetRequired(true);
  q->FieldByName(prefix + QStringLiteral("_DT_BEG"))->SetRequired(true);
  if (!isMark) q->FieldByName(QStringLiteral("ONCMARK_ID"))->SetRequired(true);
  // prefix and isMark are captured by value because the handler outlives this call.
  q->OnNewRecord = [this, prefix, isMark](TDataSet* ds) {
    if (!isMark) {
      const int mark = CurrentMarkId();
      // With no saved marker CurrentMarkId gives -1. ONCMARK_ID then stays Null, and as a required
      // field it holds back the post.
      if (mark >= 0) ds->FieldByName(QStringLiteral("ONCMARK_ID"))->SetValue(mark);
    }
    ds->FieldByName(prefix + QStringLiteral("_DT_BEG"))->SetValue(gPrivVar->DtWork);
  };
  q->AfterPost = [this, key](TDataSet* ds) {
    // The row must be written before the reopen, which reads the list from the database again and
    // finds the row by its key.
    ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, key);
  };
  q->BeforeDelete = [key](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с Id: %1 ?").arg(ds->FieldByName(key)->AsString())))
      throw EAbort();
  };
  q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
}

// A marker still named by values or diagnoses stays: the tables hold no
// foreign key that would refuse its delete.
void TDtMdOncMark::BeforeDeleteMark(TDataSet* ds) {
  // Looks for one row in each dependent table. Both are checked before the message, so that it can
  // name both lists at once.
  const QVariant id = ds->FieldByName(QStringLiteral("ONCMARK_ID"))->Value();
  QStringList captions;
  for (const auto& [table, caption] : {std::pair{"ONCMARKRSLT", cRsltCaption}, {"ONCMARKDGNS", cDgnsCaption}}) {
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE ONCMARK_ID = :ID").arg(QLatin1String(table)),
                                   {{"ID", id}}, false);
    const bool found = !q->Eof();
    q->Close();
    if (found) captions << QString::fromUtf8(caption);
  }
  if (!captions.isEmpty()) {
    ShowErrorMsg(TObjModel::DependentsText(captions));
    // EAbort stops the delete before the row leaves the dataset; the user has already seen the
    // reason.
    throw EAbort();
  }
  if (!AskOkCancel(QStringLiteral("Удалить запись с Id: %1 ?").arg(ds->FieldByName(QStringLiteral("ONCMARK_ID"))->AsString())))
    throw EAbort();
}

// Gives -1 for a closed or empty list, a Null key or a marker still being inserted. The dependent
// queries then run with ONCMARK_ID = -1.
int TDtMdOncMark::CurrentMarkId() const {
  const TField* f = IBqryOncMark->Active() && !IBqryOncMark->IsEmpty() ? IBqryOncMark->FieldByName(QStringLiteral("ONCMARK_ID"))
                                                                       : nullptr;
  return f && !f->IsNull() && IBqryOncMark->State() != dsInsert ? f->AsInteger() : -1;
}

bool TDtMdOncMark::RefreshData(const QVariant& keyValue, const QVariant& /*paramValue*/, const QString& orderBy) {
  QVariant key = keyValue;
  // The current key has to be read before Close, which drops the row.
  if (VarIsClear(key) && IBqryOncMark->Active() && !IBqryOncMark->IsEmpty())
    key = IBqryOncMark->FieldByName(QStringLiteral("ONCMARK_ID"))->Value();
  try {
    IBqryOncMark->Close();
    IBqryOncMark->SetSQL(cOncMarkSql.arg(
        TDtMdDatedBook::ActualFilter(QStringLiteral("ONCMARK_DT_BEG"), QStringLiteral("ONCMARK_DT_END"), ShowActual),
        orderBy.trimmed().isEmpty() ? QStringLiteral("ONCMARK_ID") : orderBy));
    // The parameter is bound under the same flag that ActualFilter was given; the text and the
    // bindings must change together.
    if (ShowActual) IBqryOncMark->ParamByName(QStringLiteral("DT_WORK")).SetAsDate(gPrivVar->DtWork);
    IBqryOncMark->Open();
    // Loads the two lists explicitly, so they are opened for an empty marker list too, with -1 as
    // the marker.
    const int mark = CurrentMarkId();
    RefreshMarkRslt(QVariant(), mark);
    RefreshMarkDgns(QVariant(), mark);
    // If this moves the cursor, AfterScroll loads the lists again for the marker found.
    if (!VarIsClear(key)) IBqryOncMark->Locate(QStringLiteral("ONCMARK_ID"), key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

// Common reload of both dependent lists. sql must hold the ONCMARK_ID parameter, and DT_WORK
// exactly when ShowActual is set. An error is shown here and ends in false, so it does not break
// the scroll that caused the reload.
bool TDtMdOncMark::RefreshDependent(TIBQuery* q, const QString& keyField, const QString& sql, const QVariant& keyValue,
                                    int markId) {
  QVariant key = keyValue;
  if (VarIsClear(key) && q->Active() && !q->IsEmpty()) key = q->FieldByName(keyField)->Value();
  try {
    q->Close();
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("ONCMARK_ID")).SetAsInteger(markId);
    if (ShowActual) q->ParamByName(QStringLiteral("DT_WORK")).SetAsDate(gPrivVar->DtWork);
    q->Open();
    if (!VarIsClear(key)) q->Locate(keyField, key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

bool TDtMdOncMark::RefreshMarkRslt(const QVariant& keyValue, int markId) {
  return RefreshDependent(IBqryOncMarkRslt, QStringLiteral("ONCMARKRSLT_ID"),
                          cOncMarkRsltSql.arg(TDtMdDatedBook::ActualFilter(QStringLiteral("ONCMARKRSLT_DT_BEG"),
                                                                            QStringLiteral("ONCMARKRSLT_DT_END"), ShowActual)),
                          keyValue, markId);
}

bool TDtMdOncMark::RefreshMarkDgns(const QVariant& keyValue, int markId) {
  // The date columns carry the alias that the query gives to ONCMARKDGNS.
  return RefreshDependent(IBqryOncMarkDgns, QStringLiteral("ONCMARKDGNS_ID"),
                          cOncMarkDgnsSql.arg(TDtMdDatedBook::ActualFilter(QStringLiteral("OncMrkDgns.ONCMARKDGNS_DT_BEG"),
                                                                            QStringLiteral("OncMrkDgns.ONCMARKDGNS_DT_END"),
                                                                            ShowActual)),
                          keyValue, markId);
}
