/*
 * Keeps a course of treatment in PERSCURS together with its operations, its days and its final
 * diagnoses, which live in three owned lists. Posting writes the course first and then the lists,
 * because the child rows carry the course's key. Loading reads the course row and then just those
 * lists named in FDetails. The day count depends on flags set by the load and, for courses with
 * picked dates, on the list of days, so it is meaningful only after both are in place.
 */
#include "UnPersCurs.h"

#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnOperation.h"
#include "UnUsl.h"

namespace {
// Keeps the current value for a NULL column, so an id set to -1 by Clear still reads as not set
// after a load.
int IntOrKeep(TField* f, int keep) { return f->IsNull() ? keep : f->AsInteger(); }
// Gives the value as SQL text for a VALUES list, with an unset variant written as the word NULL.
QString VarOrNull(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("NULL") : SqlValueOrNull(v); }
// Returns the comparison with its operator, because "= NULL" matches no row. The statement
// therefore has just the column name before the marker, as in "CNTRCTANNX_ID %5", which becomes
// "CNTRCTANNX_ID IS NULL" for an unset value.
QString VarEq(const QVariant& v) { return SqlEqValueOrIsNull(VarIsClear(v) ? VarNull() : v); }
// Gives every item the owner's key and posts the list; false with its error.
bool PostChildList(TObjModelLst* lst, int ownerId, TStringList* log, QString& error) {
  // An empty list is a success and nothing is posted for it.
  if (lst->Count() == 0) return true;
  // The key is handed out just before posting because items may have been added while the course
  // had no key yet.
  for (int i = 0; i < lst->Count(); ++i) lst->GetItem(i)->SetOwnerId(ownerId);
  if (lst->PostAll(log)) return true;
  error = lst->LastError();
  return false;
}
}  // namespace

// ---------------------------------------------------------------- TPrsCsOper

TPrsCsOper::TPrsCsOper(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Both objects belong to this one and exist for its whole life, so the other methods use them
  // without a test. They are made before Clear, which resets them.
  FOper = new TOper(dtMdObj);
  FUsl = new TUsl(dtMdObj);
  TPrsCsOper::Clear();
}

TPrsCsOper::~TPrsCsOper() {
  delete FUsl;
  delete FOper;
}

void TPrsCsOper::Clear() {
  TObjModel::Clear();
  if (FOper) FOper->Clear();
  if (FUsl) FUsl->Clear();
  // A new operation starts and ends today, unlike a course, whose end is left open.
  FDtEnd = Today();
  FDtBeg = Today();
  FCnt = 1;
  FMdPrsSetId = VarNull();
  FMdPrsSetIdDir = VarNull();
  FCntrctAnnxId = VarNull();
  FMain = true;
}

int TPrsCsOper::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSCSOP_ID")); }

// The row's own key is part of the condition, so an equal operation stored under another key does
// not count as found. The columns that may be NULL get their operator from the helpers.
void TPrsCsOper::GetFindSql(QString& sql) {
  sql = QStringLiteral(
            "SELECT PRSCSOP_ID FROM PERSCURSOPER WHERE (PRSCSOP_ID = %1) AND (OPER_ID %2) AND (PRSCSOP_DT_BEG = %3) AND (USL_ID %4) "
            "AND (CNTRCTANNX_ID %5) AND (MDPRSSET_ID %6)")
            .arg(FId)
            .arg(SqlEqIdOrIsNull(FOper->Id()), SqlDate(FDtBeg), SqlEqIdOrIsNull(FUsl->Id()), VarEq(FCntrctAnnxId), VarEq(FMdPrsSetId));
}

// Chained arg calls fill the lowest-numbered markers left, so the values have to follow the order
// of the column list. A missing operation or service is written as NULL.
void TPrsCsOper::GetInsertSql(QString& sql) {
  sql = QStringLiteral(
            "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG, PRSCSOP_DT_END, USL_ID, PRSCSOP_CNT, "
            "CNTRCTANNX_ID, MDPRSSET_ID, MDPRSSET_ID_DIR, PRSCSOP_MAIN) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(SqlIdOrNull(FOper->Id()), SqlDate(FDtBeg), SqlDate(FDtEnd), SqlIdOrNull(FUsl->Id()))
            .arg(FCnt)
            .arg(VarOrNull(FCntrctAnnxId), VarOrNull(FMdPrsSetId), VarOrNull(FMdPrsSetIdDir), SqlBool(FMain));
}

bool TPrsCsOper::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT OPER_ID, PRSCSOP_DT_BEG, PRSCSOP_DT_END, PRSCSOP_CNT, MDPRSSET_ID, MDPRSSET_ID_DIR, "
                                        "USL_ID, CNTRCTANNX_ID FROM PERSCURSOPER WHERE PRSCSOP_ID = %1")
                             .arg(FId));
  if (!q) return false;
  // A missing row is reported as success with the fields unchanged.
  if (q->IsEmpty()) {
    q->Close();
    return true;
  }
  FOper->SetId(IntOrKeep(q->FieldByName("OPER_ID"), FOper->Id()));
  FUsl->SetId(IntOrKeep(q->FieldByName("USL_ID"), FUsl->Id()));
  FDtBeg = q->FieldByName("PRSCSOP_DT_BEG")->AsDate();
  FDtEnd = q->FieldByName("PRSCSOP_DT_END")->AsDate();
  // The count is held in 16 bits, so the stored value has to fit that range.
  FCnt = static_cast<qint16>(q->FieldByName("PRSCSOP_CNT")->AsInteger());
  FMdPrsSetId = q->FieldByName("MDPRSSET_ID")->Value();
  FMdPrsSetIdDir = q->FieldByName("MDPRSSET_ID_DIR")->Value();
  FCntrctAnnxId = q->FieldByName("CNTRCTANNX_ID")->Value();
  // The row's query is finished before the operation and the service run their own reads.
  q->Close();
  // -1 means that the row names no operation, so there is nothing to load. An error in the nested
  // object is copied up, since callers look at this object's FLastError.
  if (FOper->Id() != -1 && !FOper->Load()) {
    FLastError = FOper->LastError();
    return false;
  }
  if (FUsl->Id() != -1 && !FUsl->LoadWithDetails()) {
    FLastError = FUsl->LastError();
    return false;
  }
  return true;
}

// Fills the object from a joined row without further queries: the operation and the service get
// just their key and code, not their names or dates. OPER_CD and USL_CD_JOIN have to be in the
// data set whenever the matching key is not NULL.
bool TPrsCsOper::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    FId = ds->FieldByName("PRSCSOP_ID")->AsInteger();
    FOwnerId = ds->FieldByName("PRSCS_ID")->AsInteger();
    FDtBeg = ds->FieldByName("PRSCSOP_DT_BEG")->AsDate();
    FDtEnd = ds->FieldByName("PRSCSOP_DT_END")->AsDate();
    // A NULL key leaves the nested object as it was, so an object that is reused should be cleared
    // before the next row.
    if (!ds->FieldByName("OPER_ID")->IsNull()) {
      FOper->SetId(ds->FieldByName("OPER_ID")->AsInteger());
      FOper->SetOperCd(ds->FieldByName("OPER_CD")->AsString());
    }
    if (!ds->FieldByName("USL_ID")->IsNull()) {
      FUsl->SetId(ds->FieldByName("USL_ID")->AsInteger());
      FUsl->SetCdJoin(ds->FieldByName("USL_CD_JOIN")->AsString());
    }
    FMdPrsSetId = ds->FieldByName("MDPRSSET_ID")->Value();
    FMdPrsSetIdDir = ds->FieldByName("MDPRSSET_ID_DIR")->Value();
    FCntrctAnnxId = ds->FieldByName("CNTRCTANNX_ID")->Value();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Copies the values into the current record and leaves posting it to the caller. The error goes
// out through a parameter because a const method cannot set FLastError.
bool TPrsCsOper::SaveToDataSet(TDataSet* ds, QString& error) const {
  error.clear();
  if (ds->State() != dsEdit && ds->State() != dsInsert) {
    error = QStringLiteral("НД должен находиться в состоянии dsEdit или dsInsert.");
    return false;
  }
  try {
    ds->FieldByName("PRSCSOP_DT_BEG")->SetValue(FDtBeg);
    ds->FieldByName("PRSCSOP_DT_END")->SetValue(FDtEnd);
    // The record receives the codes shown to the user, not the keys. Without an operation or a
    // service the column keeps what it had.
    if (FOper->Id() != -1) ds->FieldByName("OPER_CD")->SetAsString(FOper->OperCd());
    if (FUsl->Id() != -1) ds->FieldByName("USL_CD_JOIN")->SetAsString(FUsl->CdJoin());
    ds->FieldByName("MDPRSSET_ID")->SetValue(FMdPrsSetId);
    ds->FieldByName("MDPRSSET_ID_DIR")->SetValue(FMdPrsSetIdDir);
    ds->FieldByName("CNTRCTANNX_ID")->SetValue(FCntrctAnnxId);
    return true;
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
}

// ---------------------------------------------------------------- TPrsCsDt

TPrsCsDt::TPrsCsDt(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPrsCsDt::Clear(); }

// The day defaults to today; the owner is supplied later by the list or the course.
void TPrsCsDt::Clear() {
  TObjModel::Clear();
  FDt = Today();
}

// A day has no key of its own: course and date together identify the row, so the same day entered
// twice for one course is found the second time.
void TPrsCsDt::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSCS_ID FROM PERSCURSDT WHERE (PRSCS_ID = %1) AND (PRSCSDT_DT = %2)").arg(FOwnerId).arg(SqlDate(FDt));
}

// FOwnerId must already hold the course's key, which PostChildList sets just before posting.
void TPrsCsDt::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (%1, %2)").arg(FOwnerId).arg(SqlDate(FDt));
}

bool TPrsCsDt::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    FOwnerId = ds->FieldByName("PRSCS_ID")->AsInteger();
    FDt = ds->FieldByName("PRSCSDT_DT")->AsDate();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// ---------------------------------------------------------------- TPrsCsDiagnsEnd

TPrsCsDiagnsEnd::TPrsCsDiagnsEnd(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPrsCsDiagnsEnd::Clear(); }

// -1 marks an unset type or character; the diagnosis code starts empty.
void TPrsCsDiagnsEnd::Clear() {
  TObjModel::Clear();
  FDsTpId = -1;
  FDsUnCd.clear();
  FDschCd = -1;
}

// Course and diagnosis code identify the row. The same code with another type therefore counts as
// already stored.
void TPrsCsDiagnsEnd::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSCS_ID FROM PERSCURSDIAGNSEND WHERE (PRSCS_ID = %1) AND (DSUN_CD = %2)").arg(FOwnerId).arg(SqlStr(FDsUnCd));
}

// FDschCd is optional and passes through SqlIdOrNull, whereas FDsTpId is written as a plain number
// and so needs its value before posting.
void TPrsCsDiagnsEnd::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID, DSCH_CD) VALUES (%1, %2, %3, %4)")
            .arg(QString::number(FOwnerId), SqlStr(FDsUnCd), QString::number(FDsTpId), SqlIdOrNull(FDschCd));
}

// ---------------------------------------------------------------- lists

TPrsCsOperLst::TPrsCsOperLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsCsOper>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsCsOperLst");
  FXmlItemName = QStringLiteral("PrsCsOperObj");
}

// Asks for the keys alone and leaves creating the items to FillListFromSql. The owner must be set
// first, and the old items are dropped even if the query then fails.
bool TPrsCsOperLst::FillList() {
  Clear();
  return FillListFromSql(QStringLiteral("SELECT PRSCSOP_ID FROM PERSCURSOPER WHERE (PRSCS_ID = %1)").arg(FOwnerId), true);
}

TPrsCsDtLst::TPrsCsDtLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsCsDt>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsCsDtLst");
  FXmlItemName = QStringLiteral("PrsCsDtObj");
}

// The items are filled straight from this query, since a row has no key by which it could be
// loaded one at a time.
bool TPrsCsDtLst::FillList() {
  Clear();
  FLastError.clear();
  if (!FQry) {
    FLastError = QStringLiteral("Список объектов не создан!");
    return false;
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), QStringLiteral("SELECT PRSCSDT_DT FROM PERSCURSDT WHERE (PRSCS_ID = %1)").arg(FOwnerId), err);
  if (!q) {
    FLastError = err;
    return false;
  }
  for (; !q->Eof(); q->Next()) {
    // AddNew returns the index of the new item. The cast holds because the list's factory creates
    // TPrsCsDt objects.
    auto* item = static_cast<TPrsCsDt*>(GetItem(AddNew(FDtMdObj)));
    item->SetDt(q->Field(0)->AsDate());
    // The query does not return the course's key, so it is copied from the list; without it the
    // item could not be found or posted later.
    item->SetOwnerId(FOwnerId);
  }
  q->Close();
  return true;
}

// Returns the days in date order, with both columns that TPrsCsDt::DoLoadFromDataSet reads. Null
// means failure, with the reason in FLastError.
TDataSet* TPrsCsDtLst::OpenDataSet() {
  if (!FQry) {
    FLastError = QStringLiteral("НД объектов не создан!");
    return nullptr;
  }
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT PRSCS_ID, PRSCSDT_DT FROM PERSCURSDT WHERE (PRSCS_ID = %1) ORDER BY PRSCSDT_DT").arg(FOwnerId), err);
  if (!q) FLastError = err;
  return q;
}

TPrsCsDiagnsEndLst::TPrsCsDiagnsEndLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsCsDiagnsEnd>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsCsDiagnsEndLst");
  FXmlItemName = QStringLiteral("PrsCsDiagnsEndObj");
}

// ---------------------------------------------------------------- TPrsCs

TPrsCs::TPrsCs(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The lists own their items and are created before Clear, which empties them.
  FDtLst = new TPrsCsDtLst(true, dtMdObj);
  FOperLst = new TPrsCsOperLst(true, dtMdObj);
  FDiagnsEndLst = new TPrsCsDiagnsEndLst(true, dtMdObj);
  TPrsCs::Clear();
}

TPrsCs::~TPrsCs() {
  delete FDiagnsEndLst;
  delete FOperLst;
  delete FDtLst;
}

void TPrsCs::Clear() {
  TObjModel::Clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
  FFirstLastOneDay = FPrsCsDtSel = false;
  // The three pointers have different types, and the braces need one common type, hence the casts
  // to the base list.
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FDtLst), static_cast<TObjModelLst*>(FOperLst),
                            static_cast<TObjModelLst*>(FDiagnsEndLst)})
    if (lst) lst->Clear();
  FCntrctAnnxId = VarNull();
  FHistNmb.clear();
  // -1 stands for not set in all these keys. Several of them are inserted as plain numbers, so an
  // unset one reaches the table as -1 and not as NULL.
  FRsltObrId = FIshdZabId = FUslGrpId = FTppCd = FUslId = FLpuId = FPrsCd = -1;
  FPrsCsNmb = 1;
  FRgnSelTpId = 0;
  FOssidAccTpId = 0;
  FPrsCsInpTpId = 1;
  FEditClosed = FRehab = FDspExists = false;
  FClosed = true;
  FPrfMdId = FPrfBdId = FCsgId = FPodrId = FMdPrsSetId = FPrsDirCd = FMdHlpFrmId = -1;
  FDayCnt = 0;
}

int TPrsCs::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSCS_CD")); }

// An open course is described with an empty end date.
void TPrsCs::GetDescr(QString& descr) {
  descr = QStringLiteral("  PERSCURS: Id курса: %1, Id пациента: %2, № ист: %3, ДатаНач: %4, ДатаКон: %5")
              .arg(FId)
              .arg(FPrsCd)
              .arg(FHistNmb, DateToStr(FDtBeg), VarIsClear(FDtEnd) ? QString() : VarToStr(FDtEnd));
}

// A course is recognised by patient, begin date, number and LPU_ID, without its own key. A second
// course starting the same day in the same place thus needs another FPrsCsNmb.
void TPrsCs::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSCS_CD FROM PERSCURS WHERE (PRS_CD = %1) AND (PRSCS_DT_BEG = %2) AND (PRSCS_NMB = %3) AND (LPU_ID = %4)")
            .arg(FPrsCd)
            .arg(SqlDate(FDtBeg))
            .arg(FPrsCsNmb)
            .arg(FLpuId);
}

void TPrsCs::GetInsertSql(QString& sql) {
  sql.clear();
  // The end must be present and convertible to a date; otherwise the text stays empty. Post tests
  // for this beforehand so that the user gets a message.
  const auto end = VarToDate(FDtEnd);
  if (VarIsClear(FDtEnd) || !end) return;  // an open course is not inserted
  // The 27 values stand in the order of the 27 columns named below and are joined into the single
  // marker. A new column has to be added at the same position in both.
  const QStringList values{QString::number(FId),     QString::number(FPrsCd),     SqlDate(FDtBeg),
                           SqlDate(*end),            QString::number(FPrsCsNmb),  QString::number(FLpuId),
                           QString::number(FUslGrpId), QString::number(FRgnSelTpId), QString::number(FOssidAccTpId),
                           SqlBool(FEditClosed),     SqlBool(FRehab),             SqlBool(FDspExists),
                           SqlBool(FClosed),         QString::number(FPrfMdId),   SqlIdOrNull(FPrfBdId),
                           SqlIdOrNull(FCsgId),      QString::number(FPrsCsInpTpId), SqlIdOrNull(FPodrId),
                           QString::number(FTppCd),  QString::number(FUslId),     QString::number(FRsltObrId),
                           QString::number(FIshdZabId), SqlStr(FHistNmb),         SqlIdOrNull(FMdPrsSetId),
                           SqlIdOrNull(FPrsDirCd),   SqlIdOrNull(FMdHlpFrmId),    QString::number(FDayCnt)};
  sql = QStringLiteral(
            "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_NMB, LPU_ID, USLGRP_ID, RGNSELTP_ID, "
            "OSSIDACCTP_ID, PRSCS_EDIT_CLOSED, PRSCS_REHAB, PRSCS_DSP_EXISTS, PRSCS_CLOSED, PRFMD_ID, PRFBD_ID, CSG_ID, "
            "PRSCSINPTP_ID, PODR_ID, TPP_CD, USL_ID, RSLTOBR_ID, ISHDZAB_ID, PRSCS_HIST_NMB, MDPRSSET_ID, PRSDIR_CD, MDHLPFRM_ID, "
            "PRSCS_DAY_CNT) VALUES (%1)")
            .arg(values.join(QStringLiteral(", ")));
}

// The outer joins keep the course row even when its service or the service's group is missing. The
// two day-count settings come from the group of the service, not from the course's own USLGRP_ID.
bool TPrsCs::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  const QString sql = QStringLiteral(
                          "SELECT PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.CNTRCTANNX_ID, PrsCs.PRSCS_HIST_NMB, PrsCs.RSLTOBR_ID, "
                          "PrsCs.ISHDZAB_ID, PrsCs.USLGRP_ID, PrsCs.TPP_CD, PrsCs.USL_ID, PrsCs.PRFMD_ID, PrsCs.PRFBD_ID, "
                          "PrsCs.PRSDIR_CD, PrsCs.MDHLPFRM_ID, UGrp.USLGRP_FIRST_LAST_ONE_DAY, UGrp.USLGRP_PRSCS_DT_SEL "
                          "FROM PERSCURS PrsCs LEFT OUTER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
                          "LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = U.USLGRP_CD) WHERE (PrsCs.PRSCS_CD = %1)")
                          .arg(FId);
  QString err;
  TIBQuery* q = QryOpenSql(FQuery, sql, err);
  if (!q) {
    FLastError = err;
    return false;
  }
  if (!q->IsEmpty()) {
    FDtBeg = q->FieldByName("PRSCS_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("PRSCS_DT_END")->Value();
    FCntrctAnnxId = q->FieldByName("CNTRCTANNX_ID")->Value();
    FHistNmb = q->FieldByName("PRSCS_HIST_NMB")->AsString();
    FRsltObrId = IntOrKeep(q->FieldByName("RSLTOBR_ID"), FRsltObrId);
    FIshdZabId = IntOrKeep(q->FieldByName("ISHDZAB_ID"), FIshdZabId);
    FPrsDirCd = IntOrKeep(q->FieldByName("PRSDIR_CD"), FPrsDirCd);
    FMdHlpFrmId = IntOrKeep(q->FieldByName("MDHLPFRM_ID"), FMdHlpFrmId);
    FUslGrpId = q->FieldByName("USLGRP_ID")->AsInteger();
    FTppCd = q->FieldByName("TPP_CD")->AsInteger();
    FUslId = q->FieldByName("USL_ID")->AsInteger();
    FPrfMdId = q->FieldByName("PRFMD_ID")->AsInteger();
    FPrfBdId = q->FieldByName("PRFBD_ID")->AsInteger();
    // A paid course counts first and last day as one and never picks dates.
    const bool paid = !VarIsClear(FCntrctAnnxId);
    // Without a contract annex the group decides, and 1 is the value taken as yes. With one, the
    // first flag is true and the second false whatever the group says.
    FFirstLastOneDay = paid || q->FieldByName("USLGRP_FIRST_LAST_ONE_DAY")->AsInteger() == 1;
    FPrsCsDtSel = !paid && q->FieldByName("USLGRP_PRSCS_DT_SEL")->AsInteger() == 1;
  }
  q->Close();
  // The lists are filled only for the kinds asked for, and each needs the course's key as owner
  // before it loads. The final diagnoses are not read here.
  for (TObjDependent kind : FDetails) {
    if (kind == odPersCursOper) {
      FOperLst->SetOwnerId(FId);
      if (!FOperLst->LoadAll()) {
        FLastError = FOperLst->LastError();
        return false;
      }
    } else if (kind == odPersCursDt) {
      FDtLst->SetOwnerId(FId);
      if (!FDtLst->LoadFromDataSet()) {
        FLastError = FDtLst->LastError();
        return false;
      }
    }
  }
  return true;
}

// A new course without a usable end date is refused before anything is written, because its insert
// text would be empty. The test is limited to inserts, so it does not stop changes to an existing
// open course.
bool TPrsCs::Post(TStringList* log) {
  if (FDataSetState == dssInsert && !VarToDate(FDtEnd)) {
    FLastError = QStringLiteral("Не указана дата окончания курса лечения!");
    return false;
  }
  if (!TObjModel::Post(log)) return false;
  // Without a key the child rows could not be tied to a course, so they are skipped and the result
  // is still true.
  if (FId == -1) return true;
  // The lists are posted in this order and the first failure stops the rest, leaving its text in
  // FLastError.
  return PostChildList(FDiagnsEndLst, FId, log, FLastError) && PostChildList(FOperLst, FId, log, FLastError) &&
         PostChildList(FDtLst, FId, log, FLastError);
}

// For a course with picked dates the answer is the number of items in FDtLst, so the days must
// have been loaded through odPersCursDt or added, otherwise it is 0. An open course also counts 0
// days when no dates are picked.
int TPrsCs::GetDaysCount() const {
  if (FPrsCsDtSel) return FDtLst->Count();
  const auto end = VarToDate(FDtEnd);
  if (VarIsClear(FDtEnd) || !end) return 0;
  const qint64 diff = FDtBeg.daysTo(*end);
  // Both ends count unless first and last day are taken as one: 1 to 10 March is a difference of
  // 9, which gives 10 days, or 9 with the flag.
  const qint64 n = diff + (FFirstLastOneDay ? 0 : 1);
  // A course that begins and ends on the same day would give 0 with the flag, yet it lasted a day.
  // The date test is needed because an end one day before the begin also gives 0 without the flag,
  // and that stays 0.
  if (n == 0 && *end == FDtBeg) return 1;
  return static_cast<int>(n);
}
