// The cases of a request: the computed list (the cases the schemes and the
// computed sum are built on) and the working list (every case of the
// request), their counts, and the changes of a case's place in the request.
#include "DMRequestEdt.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMPersSluch.h"
#include "DMPersSluchEdt.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {

// Every alias used here is defined in cPrsSlJoins, so a column and its join have to change
// together. The text ends with a blank because PrsSlSelect puts the joins directly behind it.
const char* const cPrsSlCols =
    "PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.RQST_ID, PrsSl.PRSSL_RQST_CALC, PrsSl.DOCTSPC_ID_CREATE, PrsSl.PRSSL_WORK_LENGTH, "
    "PrsSl.PRSSL_DT_CREATE, PrsSl.PRSSL_EDIT_CLOSED, PrsSl.PRSSL_DT_MDEXM_PREV, PrsSl.PRSSL_DT_PRSCRD_BEG, "
    "PrsSl.PRSSL_DT_PRSCRD_END, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, PrsSl.PRSSL_DT_END, PrsSl.PRSSL_SCHM_VALID, "
    "PrsSl.JOBPODR_ID, PrsSl.TPP_CD, PrsSl.OSSIDHDITM_ID, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
    "GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, JobPodr.JOB_NAME AS RQSTP_NAME, ScSt.PRFS_CD, "
    "ScSt.PRFS_NAME, Doct.DOCT_CD, Doct.DOCT_SURNAME, Doct.DOCT_NAME, Doct.DOCT_PATRONYMIC, "
    "FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR, OssItm.OSSIDHD_ID, "
    "OssItm.OSSIDHDITM_CLOSED, OssItm.OSSIDHDITM_EDIT_CLOSED, "
    "(SELECT UGr.REESTR_ENABLED FROM USGRANT UGr WHERE UGr.USER_NAME = CURRENT_USER) AS USER_REESTR_ENABLED, "
    "MdExm.MDEXM_SCHM_CNT, MdExm.MDEXM_EXEC_CNT ";

// Only PERSON is an inner join; the other tables and procedures may have nothing for a case, and
// the case still shows with empty columns. The GET_WORKENVSET_DESCR calls already receive the set
// id as their argument, so their ON condition is simply true.
const char* const cPrsSlJoins =
    "FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN JOB JobPodr ON (JobPodr.JOB_ID = PrsSl.JOBPODR_ID) "
    "LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) "
    "LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCTSPC_ID = PrsSl.DOCTSPC_ID_CREATE) "
    "LEFT OUTER JOIN DOCT Doct ON (Doct.DOCT_ID = DctSpc.DOCT_ID) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm ON (1 = 1) "
    "LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON (1 = 1) "
    "LEFT OUTER JOIN OSSIDHDITM OssItm ON (OssItm.OSSIDHDITM_ID = PrsSl.OSSIDHDITM_ID) "
    "LEFT OUTER JOIN GET_MDEXM_EXEC(PrsSl.PRSSL_ID) MdExm ON (MdExm.PRSSL_ID_OUT = PrsSl.PRSSL_ID) ";
}  // namespace

QString TDtMdRequestEdt::PrsSlSelect(int rqstId, int mdSpcId, bool calcOnly) {
  // The specialty joins give one row per matching service, so a case with two such services would
  // appear twice; DISTINCT folds these rows into one. Without the filter neither the joins nor
  // DISTINCT are needed.
  const bool bySpc = mdSpcId != -1;
  return QStringLiteral("SELECT %1%2%3%4WHERE (PrsSl.RQST_ID = %5)%6%7 "
                        "ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
      .arg(bySpc ? QStringLiteral("DISTINCT ") : QString(), QLatin1String(cPrsSlCols), QLatin1String(cPrsSlJoins),
           bySpc ? QStringLiteral("LEFT OUTER JOIN PERSSLUCHUSL PrsSlUsl ON (PrsSlUsl.PRSSL_ID = PrsSl.PRSSL_ID) "
                                  "LEFT OUTER JOIN USLMEDSPEC UslMdSpc ON (UslMdSpc.USL_ID = PrsSlUsl.USL_ID) ")
                 : QString())
      .arg(rqstId)
      .arg(bySpc ? QStringLiteral(" AND (UslMdSpc.MDSPC_ID = %1)").arg(mdSpcId) : QString(),
           calcOnly ? QStringLiteral(" AND (PrsSl.PRSSL_RQST_CALC = 1)") : QString());
}

// Serves both lists. Fields that only the working list has are looked up with FindField and
// skipped when absent; the others are expected in both.
void TDtMdRequestEdt::PrsSlCalcFields(TDataSet* ds) {
  SetCut(Fld(ds, "C_PRS_DESCR"), PrsDescr(ds, "%1, %2 %3 %4, %5, %6"));
  if (Fld(ds, "PRFS_CD")->IsNull()) Fld(ds, "C_PRFS_DESCR")->Clear();
  else SetCut(Fld(ds, "C_PRFS_DESCR"), QStringLiteral("%1, %2").arg(Txt(ds, "PRFS_CD"), Txt(ds, "PRFS_NAME")));
  // Zero, one or two parts, separated by a carriage return, so that factors and kinds of work
  // stand on lines of their own. With neither set the text is empty.
  QStringList env;
  if (!Fld(ds, "FCTHRMSET_ID")->IsNull()) env << QStringLiteral("Факторы вредности: %1").arg(Txt(ds, "FCTHRMSET_DESCR"));
  if (!Fld(ds, "WRKKNDSET_ID")->IsNull()) env << QStringLiteral("Виды работ: %1").arg(Txt(ds, "WRKKNDSET_DESCR"));
  SetCut(Fld(ds, "C_WRKENVSET_DESCR"), env.join(QLatin1Char('\r')));
  // A null count is taken as 0, which also means that no scheme exists.
  const qint64 schm = VarToIntDef(Fld(ds, "MDEXM_SCHM_CNT")->Value(), 0);
  Fld(ds, "C_MDEXM_SCHM_EXISTS")->SetValue(schm > 0 ? 1 : 0);
  if (TField* closed = ds->FindField(QStringLiteral("C_PRSSL_CLOSED")))
    closed->SetValue(Fld(ds, "PRSSL_DT_END")->IsNull() ? 0 : 1);
  // The share of the scheme that is done: 3 of 4 gives 75.0. A case without a scheme gets 0.0,
  // which also keeps the division away from zero.
  if (TField* pct = ds->FindField(QStringLiteral("C_MDEXM_PERCENT")))
    pct->SetValue(schm > 0 ? double(VarToIntDef(Fld(ds, "MDEXM_EXEC_CNT")->Value(), 0)) / double(schm) * 100.0 : 0.0);
}

void TDtMdRequestEdt::MakePrsSlLists() {
  // The first pass makes the computed list, the second the working list; they differ in the two
  // extra calculated fields and in the members that receive them.
  for (bool fact : {false, true}) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(fact ? "IBqryPrsSlFact" : "IBqryPrsSlCalc"));
    // The lists are for display: changes of a case go through ChangeCases, and a list shows them
    // after it is opened again.
    q->SetReadOnly(true);
    q->AddField(QStringLiteral("RQSTP_NAME"), ftUnknown, 240);
    for (const char* f : {"FCTHRMSET_DESCR", "WRKKNDSET_DESCR"}) q->AddField(QLatin1String(f), ftUnknown, 6400);
    q->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
    q->AddField(QStringLiteral("C_PRFS_DESCR"), ftString, 160, fkCalculated);
    q->AddField(QStringLiteral("C_WRKENVSET_DESCR"), ftString, 6400, fkCalculated);
    q->AddField(QStringLiteral("C_MDEXM_SCHM_EXISTS"), ftSmallint, 0, fkCalculated);
    if (fact) {
      q->AddField(QStringLiteral("C_PRSSL_CLOSED"), ftSmallint, 0, fkCalculated);
      q->AddField(QStringLiteral("C_MDEXM_PERCENT"), ftFloat, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("0.0"));
    }
    // The grids draw the flags as pictures.
    for (const char* f : {"C_MDEXM_SCHM_EXISTS", "PRSSL_SCHM_VALID", "PRSSL_RQST_CALC", "C_PRSSL_CLOSED"}) {
      TField* flag = q->FindField(QLatin1String(f));
      // The computed list has no such field: its SELECT does not return one and none was added
      // above, so it must not be created here.
      if (!flag && !fact && QLatin1String(f) == QLatin1String("C_PRSSL_CLOSED")) continue;
      // PRSSL_SCHM_VALID and PRSSL_RQST_CALC come from the SELECT and have no field object yet, so
      // one is made to carry the handler.
      if (!flag) flag = q->AddField(QLatin1String(f), ftUnknown);
      // Empties the display text only; the field value stays readable for code such as
      // CalcPrsSlSchemes, which tests PRSSL_SCHM_VALID.
      flag->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
    }
    q->OnCalcFields = &TDtMdRequestEdt::PrsSlCalcFields;
    (fact ? IBqryPrsSlFact : IBqryPrsSlCalc) = q;
    (fact ? dSrcPrsSlFact : dSrcPrsSlCalc) = new TDataSource(q);
  }
}

// Reopens the working list with a newly built SELECT. Unlike FillMdSpcLst it does not show a
// failure but hands the text back in error, so the caller has to report it.
bool TDtMdRequestEdt::OpenPrsSlFact(int rqstId, int mdSpcId, QString& error) {
  error.clear();
  try {
    IBqryPrsSlFact->Close();
    IBqryPrsSlFact->SetSQL(PrsSlSelect(rqstId, mdSpcId, false));
    IBqryPrsSlFact->Open();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

// Counts directly in PERSSLUCH, without the specialty filter, so the number can be larger than the
// rows of a filtered working list. It uses the shared IBqryRead1 and must not be called while
// another method is still walking through that query.
int TDtMdRequestEdt::GetPrsSlCnt(int rqstId, bool calcOnly) {
  const QVariant n = QryGetValue(FQry->IBqryRead1(),
                                 QStringLiteral("SELECT COUNT(DISTINCT PRSSL_ID) FROM PERSSLUCH WHERE (RQST_ID = %1)%2")
                                     .arg(rqstId)
                                     .arg(calcOnly ? QStringLiteral(" AND (PRSSL_RQST_CALC = 1)") : QString()),
                                 0);
  return int(VarToIntDef(n, 0));
}

// Fills the choices for the specialty filter from the services of the request that have
// PRSSLU_USL_EXEC = 1. Each line carries its MDSPC_ID in a TObjVar. After a failure the list still
// holds the empty line and whatever was added before the error.
bool TDtMdRequestEdt::FillMdSpcLst(int rqstId, TStringList& items) {
  // The objects have to be freed while the lines still point to them, so this comes before Clear.
  StringsFreeObjects(items);
  items.Clear();
  // The empty first line stands for all specialties: its -1 is the value that PrsSlSelect takes as
  // no filter.
  items.AddObject(QString(), new TObjVar(-1));
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral(
                  "SELECT DISTINCT MdSpc.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM PERSSLUCH PrsSl INNER JOIN "
                  "PERSSLUCHUSL PrsSlUsl ON (PrsSlUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN USLMEDSPEC UslMdSpc ON "
                  "(UslMdSpc.USL_ID = PrsSlUsl.USL_ID) INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = UslMdSpc.MDSPC_ID) "
                  "WHERE (PrsSl.RQST_ID = %1) AND (PrsSlUsl.PRSSLU_USL_EXEC = 1) ORDER BY MdSpc.MDSPC_CD_V021")
                  .arg(rqstId));
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      items.AddObject(QStringLiteral("%1, %2").arg(q->Field(1)->AsString(), q->Field(2)->AsString()),
                      new TObjVar(q->Field(0)->Value()));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Common path for the changes of a case's place and marks: read the affected cases, run the
// statements, then log one change per case, all inside one write transaction. keySql must return
// PRSSL_ID and PRS_CD as its first two columns and pick the same cases as the statements, or the
// log will not match what was changed. When it finds no case, the statements still run and nothing
// is logged.
bool TDtMdRequestEdt::ChangeCases(const QString& keySql, const QStringList& statements) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  return RunInWriteTrans(tr, this, [&] {
    // A transaction that is already running is joined, not started a second time.
    if (!tr->InTransaction()) tr->StartTransaction();
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    s->SetSQL(keySql);
    // The keys are copied out first for two reasons: the same IBSQL object runs the statements
    // next, and a statement may change the very columns that keySql selects by.
    QList<QPair<int, int>> cases;
    for (s->ExecQuery(); !s->Eof(); s->Next()) cases << qMakePair(s->Fields(0).AsInteger(), s->Fields(1).AsInteger());
    s->Close();
    for (const QString& sql : statements) {
      s->SetSQL(sql);
      s->ExecQuery();
      s->Close();
    }
    for (const auto& [prsSlId, prsCd] : cases) {
      s->SetSQL(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSSLUCH', 'U', %1, %2);").arg(prsSlId).arg(prsCd));
      s->ExecQuery();
      s->Close();
    }
    return true;
  });
}

// Overwrites RQST_ID whatever it held, so a case that belongs to another request moves to this
// one. With calc false the case lands in the working list only.
bool TDtMdRequestEdt::AddPrsSlToRqst(int rqstId, int prsSlId, bool calc) {
  return ChangeCases(QStringLiteral("SELECT PRSSL_ID, PRS_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(prsSlId),
                     {QStringLiteral("UPDATE PERSSLUCH SET RQST_ID = %1, PRSSL_RQST_CALC = %2 WHERE PRSSL_ID = %3")
                          .arg(rqstId)
                          .arg(calc ? 1 : 0)
                          .arg(prsSlId)});
}

// Takes a case out at one of two levels. With fromCalc it only leaves the computed list and stays
// in the request, and tppId is ignored. Otherwise it leaves the request and gets the given TPP_CD,
// or NULL when tppId is empty. For case 15 and tppId 2 the statement sets RQST_ID = NULL, TPP_CD =
// 2 where PRSSL_ID = 15. PRSSL_RQST_CALC is left as it was, which has no effect on the lists and
// counts here because they select by RQST_ID first.
bool TDtMdRequestEdt::RemovePrsSlFromRqst(int prsSlId, bool fromCalc, const QVariant& tppId) {
  const QString sql =
      fromCalc ? QStringLiteral("UPDATE PERSSLUCH SET PRSSL_RQST_CALC = 0 WHERE PRSSL_ID = %1").arg(prsSlId)
               : QStringLiteral("UPDATE PERSSLUCH SET RQST_ID = NULL, TPP_CD = %1 WHERE PRSSL_ID = %2")
                     .arg(VarIsClear(tppId) ? QStringLiteral("NULL") : QString::number(VarToIntDef(tppId, 0)))
                     .arg(prsSlId);
  return ChangeCases(QStringLiteral("SELECT PRSSL_ID, PRS_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(prsSlId), {sql});
}

// Marks the schemes of the computed cases as valid or not. The mark decides what CalcPrsSlSchemes
// does next: a valid scheme is only priced again, any other is built anew.
bool TDtMdRequestEdt::SetPrsSlSchmValid(int rqstId, bool valid) {
  // One condition for both the key query and the update, so that the logged cases are exactly the
  // updated ones.
  const QString where = QStringLiteral("WHERE (RQST_ID = %1) AND (PRSSL_RQST_CALC = 1)").arg(rqstId);
  return ChangeCases(QStringLiteral("SELECT PRSSL_ID, PRS_CD FROM PERSSLUCH ") + where,
                     {QStringLiteral("UPDATE PERSSLUCH SET PRSSL_SCHM_VALID = %1 ").arg(valid ? 1 : 0) + where});
}

// Action 0 sets the beginning date, 1 clears both dates, 2 sets the end date and 3 clears the end
// date. The number is an index into sets, so the order of its entries is part of the contract with
// the callers.
bool TDtMdRequestEdt::SetPrsSlPrsCrd(int prsSlId, int action) {
  // The program's working date comes first; the calendar date is used only when gPrivVar does not
  // exist.
  const QString dt = DateToStr(gPrivVar ? gPrivVar->DtWork : Today());
  const QString sets[] = {QStringLiteral("PRSSL_DT_PRSCRD_BEG = '%1'").arg(dt),
                          QStringLiteral("PRSSL_DT_PRSCRD_BEG = NULL, PRSSL_DT_PRSCRD_END = NULL"),
                          QStringLiteral("PRSSL_DT_PRSCRD_END = '%1'").arg(dt), QStringLiteral("PRSSL_DT_PRSCRD_END = NULL")};
  // Must stay ahead of the indexing below: an action outside 0 to 3 would read past the array.
  // Such a call changes nothing and logs nothing.
  if (action < 0 || action > 3) return false;
  return ChangeCases(QStringLiteral("SELECT PRSSL_ID, PRS_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(prsSlId),
                     {QStringLiteral("UPDATE PERSSLUCH SET %1 WHERE PRSSL_ID = %2").arg(sets[action]).arg(prsSlId)});
}

bool TDtMdRequestEdt::DelPrsSl(int prsSlId) {
  // The log entry names the case's patient.
  TPerson person(FDtMdObj);
  person.SetId(int(VarToIntDef(QryGetValue(FQry->IBqryRead1(),
                                           QStringLiteral("SELECT PRS_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(prsSlId), 0),
                               -1)));
  // Declared after person on purpose: locals are destroyed in reverse order, so the person whose
  // address is passed here outlives this object.
  TDtMdPersSluch cases(nullptr, FDtMdObj);
  cases.SetPerson(&person);
  return cases.DeleteCase(prsSlId);
}

// Sums the prices of the services of the computed cases that have both PRSSLU_USL_EXEC and
// PRSSLU_USL_PAY set to 1. TPP_ID and the calculation date come from the stored REQUEST row, not
// from the row open in IBqryRqstEdt. A service without a price gives NULL, which SUM leaves out,
// so it lowers no total and raises no error.
double TDtMdRequestEdt::GetRqstSmCalc(int rqstId) {
  const QVariant sum = QryGetValue(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT CAST(SUM(GetUslPriceRqst.USLPR_PRICE) AS NUMERIC(18, 4)) AS SM_CALC FROM PERSSLUCH PrsSl "
                     "INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) INNER JOIN PERSSLUCHUSL PrsSlU ON "
                     "(PrsSlU.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN GET_USL_PRICE_RQST(PrsSl.LPU_ID, PrsSlU.USL_ID, "
                     "Rqst.TPP_ID, Rqst.RQST_DT_CALC) GetUslPriceRqst ON (GetUslPriceRqst.USL_ID_OUT = PrsSlU.USL_ID) "
                     "WHERE (PrsSl.RQST_ID = %1) AND (PrsSl.PRSSL_RQST_CALC = 1) AND (PrsSlU.PRSSLU_USL_EXEC = 1) AND "
                     "(PrsSlU.PRSSLU_USL_PAY = 1)")
          .arg(rqstId),
      0);
  // SUM over no rows is NULL, so a request without matching services comes out as 0.
  return VarIsClear(sum) ? 0.0 : sum.toDouble();
}

// Writes the computed sum into the request row being edited and then lets ContractSumChange react
// to it. The row is not posted here; that stays with the caller.
void TDtMdRequestEdt::PutRqstSmCalc(int rqstId) {
  const double sum = GetRqstSmCalc(rqstId);
  TDataSet* h = IBqryRqstEdt;
  // A row already in edit or insert state keeps its pending values; only a browsed one has to be
  // switched.
  if (h->State() == dsBrowse) h->Edit();
  Fld(h, "RQST_SM_CALC")->SetValue(sum);
  ContractSumChange(Fld(h, "RQST_SM_CNTRCT"));
}

// Walks through the computed list, builds or reprices each case's scheme, and updates the request
// sum at the end. An unreadable case is reported and skipped, while a failed calculation stops the
// run. The result is true only if no case was skipped and none failed; an empty list gives false
// and leaves the sum alone.
bool TDtMdRequestEdt::CalcPrsSlSchemes() {
  TDataSet* list = IBqryPrsSlCalc;
  TDataSet* h = IBqryRqstEdt;
  const QVariant tppId = Fld(h, "TPP_ID")->Value();
  const QDate dtCalc = Fld(h, "RQST_DT_CALC")->AsDate();
  TDtMdPersSluchEdt dm(nullptr, FDtMdObj);
  // The templates and prices are the same for every case of the run.
  dm.SetSchemeCache(true);
  bool lastOk = false;
  QStringList skipped;  // cases that could not be read: no sum, no save
  // Keeps bound grids from following the cursor through the whole list; EnableControls after the
  // loop is the counterpart.
  list->DisableControls();
  for (list->First(); !list->Eof(); list->Next()) {
    // The same case and person objects serve the whole run, so whatever the previous case left in
    // them has to be cleared or loaded over.
    TPrsSl* sl = dm.PrsSl();
    // Clearing drops the detail kinds too: the examination kinds load with the row again.
    sl->Clear();
    sl->AddDetail(odPersSluchMdExmTp);
    if (!sl->LoadFromDataSet(list)) {
      ShowErrorMsg(sl->LastError());
      skipped << Fld(list, "PRSSL_ID")->AsString();
      continue;
    }
    TPerson* person = dm.Person();
    person->SetId(sl->PrsCd());
    // The person is loaded first, as of the calculation date, and a failure there skips the scheme
    // step. A PRSSL_SCHM_VALID of null counts as 0 and leads to a rebuild.
    const bool ok = person->LoadOnDate(dtCalc) &&
                    (VarToIntDef(Fld(list, "PRSSL_SCHM_VALID")->Value(), 0) != 0 ? dm.SetUslPrices(sl, tppId)
                                                                                 : dm.BuildMdExmScheme(sl));
    lastOk = ok;
    if (!ok) {
      // When loading the person failed, dm had no part in it and its text is empty, so the
      // person's own text is shown.
      ShowErrorMsg(dm.LastError().isEmpty() ? person->LastError() : dm.LastError());
      break;
    }
  }
  list->EnableControls();
  list->First();
  // One skipped case is enough to withhold the sum, since the total would be put in as if the
  // whole list had been calculated. All their ids are named in one message.
  if (!skipped.isEmpty()) {
    ShowWarningMsg(QStringLiteral("Схемы не рассчитаны для случаев: %1").arg(skipped.join(QStringLiteral(", "))));
    return false;
  }
  if (lastOk) PutRqstSmCalc(int(VarToIntDef(Fld(h, "RQST_ID")->Value(), -1)));
  return lastOk;
}

// Collects messages about doubled services for the computed cases, in the order of the patients'
// names. True means that the check ran to its end, not that nothing was found: the caller has to
// look at msgs, which is added to and not cleared here.
bool TDtMdRequestEdt::CheckPrsSlSchm(int rqstId, TStringList& msgs) {
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT PrsSl.PRSSL_ID FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) "
                             "LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CURRENT_DATE) GetPrsHist ON "
                             "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) WHERE (PrsSl.RQST_ID = %1) AND "
                             "(PrsSl.PRSSL_RQST_CALC = 1) ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
                             "GetPrsHist.PRS_PATRONYMIC")
                  .arg(rqstId));
    q->Open();
    // The ids are read to the end and the shared query is closed before the per-case checks start,
    // so they are free to run queries of their own.
    QList<int> ids;
    for (q->First(); !q->Eof(); q->Next()) ids << q->Field(0)->AsInteger();
    q->Close();
    TDtMdPersSluchEdt dm(nullptr, FDtMdObj);
    for (int id : ids)
      if (!dm.GetUslDoubles(id, &msgs)) throw Exception(dm.LastError());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
