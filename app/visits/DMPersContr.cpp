/*
 * Edits a patient's contraception records, which store references to a begin and an end visit;
 * dates and doctors are joined in for display and not written back. The caller loads the person,
 * sets the record id, begin visit and mode, and OpenPrsCntrEdt puts FEdt into insert or edit.
 * Setting a visit code pulls in its date and doctor through VisitValidate, Post runs the checks of
 * EdtBeforePost, and SavePrsCntr applies the cached row in FTransW. Delete and cancellation skip
 * the dataset and use RunWrite on the same transaction. The checks share the one query IBqryRead1,
 * so their reads must follow one another, not nest.
 */
#include "DMPersContr.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {

// The naming rule for the columns of the two visits: Side("DOCT_CD", "BEG") is DOCT_CD_BEG. The
// select's aliases, CalcFields and VisitValidate all build names with it, so they must change
// together.
QString Side(const char* col, const char* side) { return QStringLiteral("%1_%2").arg(QLatin1String(col), QLatin1String(side)); }

// The records with their visits' dates and main doctors.
QString RecordSql(const QString& extraCols, const QString& where) {
  // Adds four doctor columns a side, such as ", DctBEG.DOCT_CD AS DOCT_CD_BEG". DctBEG still means
  // the join's DctBeg because unquoted SQL names ignore case.
  QString cols;
  for (const char* side : {"BEG", "END"}) {
    const QString alias = QStringLiteral("Dct%1").arg(QLatin1String(side));
    for (const char* col : {"DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC"})
      cols += QStringLiteral(", %1.%2 AS %3").arg(alias, QLatin1String(col), Side(col, side));
  }
  // The joins are outer so that a record in force, whose VISMD_CD_END is null, still returns its
  // row, with empty end date and doctor.
  return QStringLiteral(
             "SELECT PrsCntr.PRS_CD, Cntr.CONTR_NAME, PrsCntr.PRSCNTR_ID, PrsCntr.CNTR_ID, VisBeg.VIS_DT AS "
             "PRSCNTR_DT_BEG, VisEnd.VIS_DT AS PRSCNTR_DT_END%1, PrsCntr.VISMD_CD_BEG, PrsCntr.VISMD_CD_END%2 "
             "FROM PERSCONTR PrsCntr LEFT OUTER JOIN CONTR Cntr ON (Cntr.CONTR_CD = PrsCntr.CNTR_ID) "
             "LEFT OUTER JOIN VISITMED VisBeg ON (VisBeg.VISMD_CD = PrsCntr.VISMD_CD_BEG) "
             "LEFT OUTER JOIN GET_MEDPERS_MAIN(VisBeg.MDPRSSET_ID) DctBeg ON (DctBeg.MDPRSSET_ID_OUT = VisBeg.MDPRSSET_ID) "
             "LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = PrsCntr.VISMD_CD_END) "
             "LEFT OUTER JOIN GET_MEDPERS_MAIN(VisEnd.MDPRSSET_ID) DctEnd ON (DctEnd.MDPRSSET_ID_OUT = VisEnd.MDPRSSET_ID) "
             "WHERE %3")
      .arg(cols, extraCols, where);
}

// VisitValidate reads the first five columns by position, so their order must stay that of its
// cols array.
const QString cVisitSql = QStringLiteral(
    "SELECT VisMed.VIS_DT, Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, Dct.MDSPC_CD_V021 FROM "
    "VISITMED VisMed LEFT OUTER JOIN GET_MEDPERS_MAIN(VisMed.MDPRSSET_ID) Dct ON (Dct.MDPRSSET_ID_OUT = VisMed.MDPRSSET_ID) "
    "WHERE VisMed.VISMD_CD = :ID");
// The first other record of the patient still in force.
const QString cOpenSql = QStringLiteral(
    "SELECT FIRST 1 VisBeg.VIS_DT FROM PERSCONTR PrsCntr INNER JOIN VISITMED VisBeg ON (VisBeg.VISMD_CD = "
    "PrsCntr.VISMD_CD_BEG) WHERE (PrsCntr.PRS_CD = :PRS) AND (PrsCntr.PRSCNTR_ID <> :ID) AND "
    "(PrsCntr.VISMD_CD_END IS NULL) ORDER BY VisBeg.VIS_DT");
// The first other record whose span [begin, end) meets [:BEG, :END) (an open
// end reaching on for ever).
const QString cOverlapSql = QStringLiteral(
    "SELECT FIRST 1 VisBeg.VIS_DT, VisEnd.VIS_DT FROM PERSCONTR PrsCntr INNER JOIN VISITMED VisBeg ON "
    "(VisBeg.VISMD_CD = PrsCntr.VISMD_CD_BEG) LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = "
    "PrsCntr.VISMD_CD_END) WHERE (PrsCntr.PRS_CD = :PRS) AND (PrsCntr.PRSCNTR_ID <> :ID) AND "
    "((CAST(:END AS TIMESTAMP) IS NULL) OR (VisBeg.VIS_DT < CAST(:END AS TIMESTAMP))) AND "
    "((PrsCntr.VISMD_CD_END IS NULL) OR (VisEnd.VIS_DT > CAST(:BEG AS TIMESTAMP))) ORDER BY VisBeg.VIS_DT");

TField* F(TDataSet* ds, const QString& name) { return ds->FieldByName(name); }
TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }
QString DateText(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDateTime().date()); }

}  // namespace

TDtMdPersContr::TDtMdPersContr(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FQry(new TDtMdQry(this, dtMdObj)), FDtMdObj(dtMdObj) {
  FPerson = new TPerson(dtMdObj);
  FTransW = new TIBTransaction(this);
  FTransW->setObjectName(QStringLiteral("IBTransW"));
  // With rec_version a read takes the last committed version of a row; with nowait a row locked by
  // another user raises at once instead of holding up the form.
  FTransW->Params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                  QStringLiteral("nowait")};
  FLst = new TIBQuery(this);
  FLst->SetName(QStringLiteral("IBqryPersContr"));
  // Column 5 is PRSCNTR_DT_BEG, after PRS_CD, CONTR_NAME, PRSCNTR_ID and CNTR_ID. A column put in
  // front of it in RecordSql would silently change the sort.
  FLst->SetSQL(RecordSql(QString(), QStringLiteral("(PrsCntr.PRS_CD = :PRS_ID) ORDER BY 5 DESC")));
  FEdt = new TIBQuery(this);
  FEdt->SetName(QStringLiteral("IBqryPersContrEdt"));
  FEdt->SetSQL(RecordSql(QStringLiteral(", DctBeg.MDSPC_CD_V021 AS MDSPC_CD_V021_BEG"),
                         QStringLiteral("(PrsCntr.PRSCNTR_ID = :PRSCNTR_ID)")));
  for (TIBQuery* q : {FLst, FEdt}) {
    for (const char* name : {"PRSCNTR_DT_BEG", "PRSCNTR_DT_END"}) {
      q->AddField(QLatin1String(name), ftDateTime);
      F(q, name)->SetDisplayWidth(10);
      F(q, name)->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
      F(q, name)->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    }
    q->AddField(QStringLiteral("C_DOCT_DESCR_BEG"), ftString, 128, fkCalculated);
    q->AddField(QStringLiteral("C_DOCT_DESCR_END"), ftString, 128, fkCalculated);
    q->OnCalcFields = [this](TDataSet* ds) { CalcFields(ds); };
  }
  FUpd = new TIBUpdateSQL(this);
  FUpd->SetInsertSQL(QStringLiteral("INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) "
                                    "VALUES (:PRSCNTR_ID, :PRS_CD, :CNTR_ID, :VISMD_CD_BEG, :VISMD_CD_END)"));
  // The OLD_ parameter carries the key as it was read, so the row is found by its stored id
  // whatever the edited fields hold.
  FUpd->SetModifySQL(QStringLiteral("UPDATE PERSCONTR SET PRSCNTR_ID = :PRSCNTR_ID, PRS_CD = :PRS_CD, CNTR_ID = :CNTR_ID, "
                                    "VISMD_CD_BEG = :VISMD_CD_BEG, VISMD_CD_END = :VISMD_CD_END "
                                    "WHERE (PRSCNTR_ID = :OLD_PRSCNTR_ID)"));
  FUpd->SetDeleteSQL(QStringLiteral("DELETE FROM PERSCONTR WHERE (PRSCNTR_ID = :OLD_PRSCNTR_ID)"));
  FEdt->SetUpdateObject(FUpd);
  // With cached updates Post keeps the row in memory; the database sees it when SavePrsCntr calls
  // ApplyUpdates.
  FEdt->SetCachedUpdates(true);
  // The id -1 marks a record not yet numbered, which EdtBeforePost replaces. Person and begin
  // visit are taken at this moment, so both must be set before OpenPrsCntrEdt.
  FEdt->OnNewRecord = [this](TDataSet* ds) {
    F(ds, "PRSCNTR_ID")->SetAsInteger(-1);
    F(ds, "PRS_CD")->SetValue(FPerson->Id());
    F(ds, "VISMD_CD_BEG")->SetAsInteger(FVisMdCdBeg);
  };
  // The two visit fields are not among those added above, so their handlers are attached once the
  // query is open. That still comes before Insert and OnNewRecord, so the begin visit of a new
  // record is validated too.
  FEdt->AfterOpen = [this](TDataSet* ds) {
    F(ds, "VISMD_CD_BEG")->OnValidate = [this](TField* f) { VisitValidate(f->DataSet(), "BEG"); };
    F(ds, "VISMD_CD_END")->OnValidate = [this](TField* f) { VisitValidate(f->DataSet(), "END"); };
  };
  FEdt->BeforePost = [this](TDataSet* ds) { EdtBeforePost(ds); };
  FLstSrc = new TDataSource(FLst);
  FEdtSrc = new TDataSource(FEdt);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  // The shared write transaction is assigned to the module first and the next call then puts FUpd
  // on FTransW. In the opposite order the saves could land in the shared transaction.
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
  // The saves run in the module's own transaction.
  UpdateSqlSetTransaction(FUpd, FTransW);
}

TDtMdPersContr::~TDtMdPersContr() {
  // The sources were created without the module as owner, so they are deleted by hand, detached
  // first while their queries still exist; the queries go later as children of the module.
  for (TDataSource* s : {FLstSrc, FEdtSrc}) {
    s->SetDataSet(nullptr);
    delete s;
  }
  if (FTransW->InTransaction()) FTransW->Rollback();
  delete FPerson;
}

void TDtMdPersContr::CalcFields(TDataSet* ds) {
  for (const char* side : {"BEG", "END"}) {
    const auto t = [ds, side](const char* col) { return F(ds, Side(col, side))->AsString().trimmed(); };
    // The doctor's code decides: without one the text is empty rather than a lone comma, and code
    // 17 with names A, B, C gives "17, A B C". The cut at 128 matches the size the calculated
    // fields were added with.
    F(ds, QStringLiteral("C_DOCT_DESCR_%1").arg(QLatin1String(side)))
        ->SetAsString(t("DOCT_CD").isEmpty() ? QString()
                                             : QStringLiteral("%1, %2 %3 %4")
                                                   .arg(t("DOCT_CD"), t("DOCT_SURNAME"), t("DOCT_NAME"), t("DOCT_PATRONYMIC"))
                                                   .left(128));
  }
}

void TDtMdPersContr::OpenPrsCntrLst(int prsCd, int prsCntrId) {
  FLst->Close();
  FLst->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsCd);
  FLst->Open();
  // With -1 the list stays where opening left it, on the first row of the descending sort by begin
  // date.
  if (prsCntrId != -1) FLst->Locate(QStringLiteral("PRSCNTR_ID"), prsCntrId);
}

void TDtMdPersContr::OpenPrsCntrEdt() {
  FEdt->Close();
  FEdt->ParamByName(QStringLiteral("PRSCNTR_ID")).SetAsInteger(FPrsCntrId);
  FEdt->Open();
  // The query must be open before either call. Mode 0 inserts whatever the id found; any other
  // mode edits the found row, so FPrsCntrId has to name an existing record then.
  if (FEdtMode == 0) FEdt->Insert();
  else FEdt->Edit();
}

void TDtMdPersContr::ClosePrsCntrEdt() {
  FEdt->Close();
}

void TDtMdPersContr::VisitValidate(TDataSet* ds, const char* side) {
  const QVariant id = F(ds, Side("VISMD_CD", side))->Value();
  const char* cols[] = {"PRSCNTR_DT", "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC"};
  try {
    // The five values start as Null, so a cleared visit code, or one that finds no visit, empties
    // the date and doctor of that side instead of leaving those of the former visit.
    QVariantList values(5, VarNull());
    if (!VarIsClear(id)) {
      TIBSQL* q = FDtMdObj->RunShared(cVisitSql, {{QStringLiteral("ID"), id}}, false);
      for (int i = 0; i < 5 && !q->Eof(); ++i) values[i] = q->Fields(i).AsVariant();
      q->Close();
    }
    for (int i = 0; i < 5; ++i) F(ds, Side(cols[i], side))->SetValue(values[i]);
  } catch (const std::exception& e) {
    // The cause is reported here; EAbort then just refuses the new value, being by VCL convention
    // the exception that is not displayed a second time.
    AppHandleException(this, e);
    throw EAbort();
  }
}

QVariant TDtMdPersContr::VisitDt(const QVariant& visMdCd) {
  // Null stands both for no visit given and for a visit not found; the callers treat the two
  // alike.
  if (VarIsClear(visMdCd)) return VarNull();
  TIBQuery* q = FQry->IBqryRead1();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT VIS_DT FROM VISITMED WHERE VISMD_CD = :ID"));
  q->ParamByName(QStringLiteral("ID")).SetAsVariant(visMdCd);
  q->Open();
  const QVariant dt = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return dt;
}

bool TDtMdPersContr::CheckPrsCntr(TDataSet* ds, int mode, QString& errMsg) {
  return CheckPrsCntrValues(F(ds, "PRS_CD")->Value(), F(ds, "PRSCNTR_ID")->AsInteger(), F(ds, "VISMD_CD_BEG")->Value(),
                            F(ds, "VISMD_CD_END")->Value(), mode, errMsg);
}

bool TDtMdPersContr::CheckPrsCntrValues(const QVariant& prs, int prsCntrId, const QVariant& visMdCdBeg,
                                        const QVariant& visMdCdEnd, int mode, QString& errMsg) {
  errMsg.clear();
  // Refusals are thrown inside the try like database errors, so both leave through the one catch,
  // as false with the text in errMsg.
  try {
    // Both dates are read before q is used below: VisitDt works on the same IBqryRead1, and a
    // later call would replace the statement being read.
    const QVariant beg = VisitDt(visMdCdBeg);
    const QVariant end = VisitDt(visMdCdEnd);
    // Equal times are refused too, so a record cannot begin and end at the same visit. With no end
    // visit there is nothing to compare.
    if (!VarIsClear(beg) && !VarIsClear(end) && beg.toDateTime() >= end.toDateTime())
      throw Exception(QStringLiteral("Дата нач должна быть меньше Дата кон!"));
    // In an edit the record must not collide with its own stored row, so its id is excluded. A new
    // record passes -1, the unnumbered mark, which excludes nothing.
    const int self = mode == 1 ? prsCntrId : -1;
    TIBQuery* q = FQry->IBqryRead1();
    // Asked for new records only: in an edit the record itself may be the one in force, and a
    // clash with another is left to the overlap query.
    if (mode == 0) {
      q->Close();
      q->SetSQL(cOpenSql);
      q->ParamByName(QStringLiteral("PRS")).SetAsVariant(prs);
      q->ParamByName(QStringLiteral("ID")).SetAsInteger(self);
      q->Open();
      const QVariant open = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
      q->Close();
      if (!VarIsClear(open)) throw Exception(QStringLiteral("Не закрыто состояние с Дата нач: %1").arg(DateText(open)));
    }
    q->Close();
    // Spans are half open. Against a stored span from the 10th to the 20th, a record starting at
    // the very time of the 20th passes, as 20 > 20 is false; one starting on the 15th with no end
    // is found, as a null END skips the first test and 20 > 15 holds. The CASTs give the
    // parameters a type even where the end is Null.
    q->SetSQL(cOverlapSql);
    q->ParamByName(QStringLiteral("PRS")).SetAsVariant(prs);
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(self);
    q->ParamByName(QStringLiteral("BEG")).SetAsVariant(beg);
    q->ParamByName(QStringLiteral("END")).SetAsVariant(end);
    q->Open();
    const bool found = !q->IsEmpty();
    const QVariant foundBeg = found ? q->Field(0)->Value() : VarNull();
    const QVariant foundEnd = found ? q->Field(1)->Value() : VarNull();
    q->Close();
    if (found) {
      QString text = QStringLiteral("Значения дат текущей записи пересекаются с существующими записями Дата нач: %1")
                         .arg(DateText(foundBeg));
      if (!VarIsClear(foundEnd)) text += QStringLiteral(", Дата кон: %1").arg(DateText(foundEnd));
      throw Exception(text);
    }
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPersContr::EdtBeforePost(TDataSet* ds) {
  if (F(ds, "CNTR_ID")->IsNull()) throw Exception(QStringLiteral("Не указано значение поля Код!"));
  QString err;
  if (!CheckPrsCntr(ds, FEdtMode, err)) throw Exception(err);
  // The number is drawn last, after the checks, so a refused post uses up no generator value;
  // generators are not rolled back.
  if (F(ds, "PRSCNTR_ID")->AsInteger() == -1) {
    TIBSQL* gen = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_PRSCNTR_ID, 1) FROM RDB$DATABASE"), {}, false);
    const int id = gen->Fields(0).AsInteger();
    gen->Close();
    F(ds, "PRSCNTR_ID")->SetAsInteger(id);
  }
}

bool TDtMdPersContr::SavePrsCntr() {
  if (FEdt->State() == dsEdit || FEdt->State() == dsInsert) FEdt->Post();
  if (FEdt->State() != dsBrowse) return false;
  // Nothing changed counts as saved, without starting a transaction. After a failed write the
  // posted row is still pending, so a second call comes past this line and tries it again.
  if (!FEdt->UpdatesPending()) return true;
  try {
    FTransW->StartTransaction();
    FEdt->ApplyUpdates();
    FTransW->Commit();
    // The cache is cleared after the database commit. Were it cleared first, a failed commit would
    // lose the edit, since nothing would be left to apply again.
    FEdt->CommitUpdates();
    FPrsCntrId = F(FEdt, "PRSCNTR_ID")->AsInteger();
    return true;
  } catch (...) {
    if (FTransW->InTransaction()) FTransW->Rollback();
    throw;
  }
}

bool TDtMdPersContr::RunWrite(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params,
                              QString& errMsg) {
  TIBSQL st;
  st.SetDatabase(FDtMdObj->Database());
  st.SetTransaction(FTransW);
  try {
    // Started without a test, so FTransW must be idle on entry; both this method and SavePrsCntr
    // end it on success and on failure.
    FTransW->StartTransaction();
    st.SetSQL(sql);
    for (const auto& [name, value] : params) st.ParamByName(name).SetAsVariant(value);
    st.ExecQuery();
    st.Close();
    FTransW->Commit();
    // Success means no exception: an id that matches no row also returns true. The list FLst is
    // not refreshed here, so a caller showing it has to reopen it.
    return true;
  } catch (const std::exception& e) {
    if (FTransW->InTransaction()) FTransW->Rollback();
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersContr::DelPrsCntr(int prsCntrId, QString& errMsg) {
  return RunWrite(QStringLiteral("DELETE FROM PERSCONTR WHERE (PRSCNTR_ID = :ID)"), {{QStringLiteral("ID"), prsCntrId}},
                  errMsg);
}

bool TDtMdPersContr::SetPrsCntrEnd(int prsCntrId, int visMdCd, QString& errMsg) {
  return RunWrite(QStringLiteral("UPDATE PERSCONTR SET VISMD_CD_END = :VIS WHERE (PRSCNTR_ID = :ID)"),
                  {{QStringLiteral("VIS"), visMdCd}, {QStringLiteral("ID"), prsCntrId}}, errMsg);
}
