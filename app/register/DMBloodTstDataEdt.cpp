/*
 * Loads, checks and saves a blood test record together with its diagnostic methods and dispensary
 * guarantees. The record has one editing query, while methods and guarantees have a list query for
 * display and another for editing a single row. The ids FBldTDId, FBldTMId and FBldTDGId steer
 * everything: they choose the row to open, -1 asks for a new one, and BeforePost replaces that -1
 * with a generated key. Field checks leave their findings in PrmVar or gVarPrm, from which the
 * change handlers fill the dependent fields. Public operations go through Run, which turns
 * exceptions into a false result and a message.
 */
#include "DMBloodTstDataEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "UnVarPrm.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <exception>

namespace {

// The record's own columns the editor writes, after its key.
const QStringList cDataColumns = {"PRS_ID",        "BLDTD_DT_INP",  "BLDTD_DT_OUT",   "BLDTD_DT_DGNS",
                                  "BLDTD_SRC_DESCR", "DOCT_ID_OUT",  "BLDTD_CAB_OUT",  "BLDTD_REC_NMB",
                                  "BLDTD_NOTES_OUT", "DSUN_CD_OUT",  "LPU_ID_INP",     "BLDTD_CSC",
                                  "BLDTS_ID",      "BLDTD_DT_CNSLT", "DOCT_ID_CNSLT"};
// Columns for NewUpdate, which adds the key itself. The parent id BLDTD_ID is among them and is
// written with the row.
const QStringList cMethodColumns = {"BLDTD_ID", "CDLM_ID", "CDLR_ID", "BLDTM_DT", "BLDTM_NOTES"};
const QStringList cDispGrntColumns = {"BLDTD_ID", "BLDTDG_DT", "LPU_ID"};

// The joined institution, doctor and diagnosis columns serve display and code entry and are absent
// from cDataColumns, so they are not written back. The _CNSLT aliases must match the suffix that
// SetDoctRule and DoctDescr append to field names. FIRST 1 keeps the subquery to one value when
// several diagnoses share a code.
const char* const cDataSql =
    "SELECT BldTstD.BLDTD_ID, BldTstD.PRS_ID, BldTstD.BLDTD_DT_INP, BldTstD.LPU_ID_INP, BldTstD.BLDTD_SRC_DESCR, "
    "BldTstD.BLDTD_REC_NMB, BldTstD.BLDTD_DT_CNSLT, BldTstD.DOCT_ID_CNSLT, BldTstD.BLDTD_DT_OUT, "
    "BldTstD.DOCT_ID_OUT, BldTstD.BLDTD_DT_DGNS, BldTstD.DSUN_CD_OUT, BldTstD.BLDTS_ID, BldTstD.BLDTD_NOTES_OUT, "
    "BldTstD.BLDTD_CAB_OUT, BldTstD.BLDTD_CSC, BldTstD.LPU_NAME_INP_OLD, BldTstD.DOCT_CNSLT_OLD, BldTstD.KSK_OLD, "
    "BldTstD.IFA_OLD, BldTstD.MICROMETHOD_OLD, BldTstD.RIF200_OLD, BldTstD.RIFABS_OLD, BldTstD.RPGA_OLD, "
    "BldTstD.RW_OLD, L.RGN_CD, L.LPU_CD, L.LPU_NAME, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
    "DCn.DOCT_CD AS DOCT_CD_CNSLT, DCn.DOCT_SURNAME AS DOCT_SURNAME_CNSLT, DCn.DOCT_NAME AS DOCT_NAME_CNSLT, "
    "DCn.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_CNSLT, "
    "(SELECT FIRST 1 Ds.DS_NAME_JOIN FROM DIAGNS Ds WHERE Ds.DSUN_CD = BldTstD.DSUN_CD_OUT) AS DS_NAME_JOIN "
    "FROM BLOODTSTDATA BldTstD LEFT OUTER JOIN LPU L ON (L.LPU_ID = BldTstD.LPU_ID_INP) "
    "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = BldTstD.DOCT_ID_OUT) "
    "LEFT OUTER JOIN DOCT DCn ON (DCn.DOCT_ID = BldTstD.DOCT_ID_CNSLT) "
    "WHERE BldTstD.BLDTD_ID = :BldTDId";

// Outer joins keep a method row in the list even if its method or result is missing from the
// reference tables.
const char* const cMethodLstSql =
    "SELECT BldTM.BLDTM_ID, BldTM.BLDTD_ID, BldTM.CDLM_ID, BldTM.CDLR_ID, BldTM.BLDTM_DT, BldTM.BLDTM_NOTES, "
    "CdlM.CDLM_NAME, CdlR.CDLR_NAME FROM BLOODTSTMETHOD BldTM "
    "LEFT OUTER JOIN CDLMETHOD CdlM ON (CdlM.CDLM_ID = BldTM.CDLM_ID) "
    "LEFT OUTER JOIN CDLRESULT CdlR ON (CdlR.CDLR_ID = BldTM.CDLR_ID) "
    "WHERE BldTM.BLDTD_ID = :BldTDId ORDER BY BldTM.BLDTM_DT";
const char* const cMethodEdtSql =
    "SELECT BLDTM_ID, BLDTD_ID, CDLM_ID, CDLR_ID, BLDTM_DT, BLDTM_NOTES FROM BLOODTSTMETHOD WHERE BLDTM_ID = :BldTMId";
const char* const cDispGrntLstSql =
    "SELECT BldTDG.BLDTDG_ID, BldTDG.BLDTD_ID, BldTDG.BLDTDG_DT, BldTDG.LPU_ID, L.RGN_CD, L.LPU_CD, L.LPU_NAME "
    "FROM BLOODTSTDISPGRNT BldTDG LEFT OUTER JOIN LPU L ON (L.LPU_ID = BldTDG.LPU_ID) "
    "WHERE BldTDG.BLDTD_ID = :BldTDId ORDER BY BldTDG.BLDTDG_DT";
// The editing query needs the joined codes and name as well, because SetLpuRule writes to them and
// CalcLpuDescr builds the description from them.
const char* const cDispGrntEdtSql =
    "SELECT BldTDG.BLDTDG_ID, BldTDG.BLDTD_ID, BldTDG.BLDTDG_DT, BldTDG.LPU_ID, L.RGN_CD, L.LPU_CD, L.LPU_NAME "
    "FROM BLOODTSTDISPGRNT BldTDG LEFT OUTER JOIN LPU L ON (L.LPU_ID = BldTDG.LPU_ID) "
    "WHERE BldTDG.BLDTDG_ID = :BldTDGId";

// The working date held in gPrivVar takes precedence, with today's date as the fallback when that
// object does not exist.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

// The update statements of a table over its key and columns.
TIBUpdateSQL* NewUpdate(QObject* owner, const char* table, const char* key, const QStringList& columns) {
  // The key is inserted but left out of the SET list. For BLOODTSTDISPGRNT the update becomes "SET
  // BLDTD_ID = :BLDTD_ID, BLDTDG_DT = :BLDTDG_DT, LPU_ID = :LPU_ID WHERE BLDTDG_ID =
  // :OLD_BLDTDG_ID". Parameter names equal field names, so a column added to a list must also be
  // selected by the matching query.
  auto* u = new TIBUpdateSQL(owner);
  const QStringList all = QStringList{QLatin1String(key)} + columns;
  QStringList params, sets;
  for (const QString& c : all) params << ":" + c;
  for (const QString& c : columns) sets << c + " = :" + c;
  u->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), all.join(", "), params.join(", ")));
  u->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3")
                      .arg(QLatin1String(table), sets.join(", "), QLatin1String(key)));
  u->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(QLatin1String(table), QLatin1String(key)));
  return u;
}

TIBQuery* NewQuery(QObject* owner, const char* name, const char* sql) {
  auto* q = new TIBQuery(owner);
  q->SetName(QLatin1String(name));
  q->SetSQL(QLatin1String(sql));
  return q;
}

void SetRequired(TDataSet* ds, const char* field, const QString& label) {
  TField* f = ds->FieldByName(QLatin1String(field));
  f->SetRequired(true);
  f->SetDisplayLabel(label);
}

// "%s %s. %s." of a doctor's names, empty without the doctor.
QString DoctDescr(TDataSet* ds, const char* idField, const QString& sfx) {
  // The suffix applies to the name fields, while idField is passed complete. "Surname", "Name" and
  // "Patronymic" give "Surname N. P.". The cut to 80 characters matches the size of the calculated
  // fields.
  if (ds->FieldByName(QLatin1String(idField))->IsNull()) return QString();
  const auto s = [ds, &sfx](const char* f) { return ds->FieldByName(QLatin1String(f) + sfx)->AsString(); };
  return QStringLiteral("%1 %2. %3.").arg(s("DOCT_SURNAME"), s("DOCT_NAME").left(1), s("DOCT_PATRONYMIC").left(1)).left(80);
}

void CalcLpuDescr(TDataSet* ds) {
  TField* d = ds->FieldByName(QStringLiteral("C_LPU_DESCR"));
  // The id decides, not the codes: without an institution the description is emptied even if
  // joined texts are still present.
  if (ds->FieldByName(QStringLiteral("LPU_ID"))->IsNull()) {
    d->SetAsString(QString());
    return;
  }
  SetLpuDescrField(ds, ds->FieldValue("RGN_CD"), ds->FieldValue("LPU_CD"), ds->FieldValue("LPU_NAME"));
}

}  // namespace

TDtMdBloodTstDataEdt::TDtMdBloodTstDataEdt(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  BuildDataQuery();
  BuildMethodQueries();
  BuildDispGrntQueries();
  Qry = new TDtMdQry(this, dtMdObj);
  AppProcObj = new TAppProcObj(dtMdObj);
  // The database and transactions are assigned after the queries and Qry exist, since these calls
  // work on what this module owns.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdBloodTstDataEdt::~TDtMdBloodTstDataEdt() {
  // Closing the record's query also closes both list queries through its BeforeClose handler.
  for (TIBQuery* q : {IBQryBloodTstMethodEdt, IBQryBloodTstDispGrntEdt, IBQryBloodTstDataEdt}) q->Close();
  // AppProcObj is created without this object as owner, so it needs an explicit delete, unlike the
  // queries, which are children.
  delete AppProcObj;
}

void TDtMdBloodTstDataEdt::BuildDataQuery() {
  TIBQuery* q = IBQryBloodTstDataEdt = NewQuery(this, "IBQryBloodTstDataEdt", cDataSql);
  IBUpdBloodTstData = NewUpdate(this, "BLOODTSTDATA", "BLDTD_ID", cDataColumns);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(IBUpdBloodTstData);
  q->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 248, fkCalculated);
  q->AddField(QStringLiteral("C_DOCT_DESCR"), ftString, 80, fkCalculated);
  q->AddField(QStringLiteral("C_DOCT_DESCR_CNSLT"), ftString, 80, fkCalculated);
  q->OnCalcFields = [this](TDataSet* ds) { CalcData(ds); };
  // The key starts as the placeholder -1. Without FPerson the patient stays null, and as PRS_ID is
  // marked required in SetDataFieldRules, such a row is not complete.
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName("BLDTD_ID")->SetValue(-1);
    ds->FieldByName("PRS_ID")->SetValue(FPerson ? QVariant(FPerson->Id()) : VarNull());
    ds->FieldByName("BLDTD_DT_INP")->SetValue(WorkDate());
    ds->FieldByName("BLDTD_CSC")->SetValue(0);
  };
  q->BeforePost = [this](TDataSet* ds) {
    // A cleared institution comes as 0 from its check: none is stored.
    TField* lpu = ds->FieldByName("LPU_ID_INP");
    if (!lpu->IsNull() && lpu->AsInteger() == 0) lpu->Clear();
    // Besides filling the field, this updates FBldTDId, so method and guarantee rows added later
    // refer to the stored record.
    if (ds->State() == dsInsert) TakeNewKey(ds, "GEN_BLDTD_ID", "BLDTD_ID", FBldTDId);
  };
  q->AfterOpen = [this](TDataSet*) {
    // Rules are attached on each open, before the user can edit. The lists are then loaded for the
    // same record, with -1 meaning that no particular row is looked for.
    SetDataFieldRules();
    RefreshBloodTstMethod(-1);
    RefreshBloodTstDispGrnt(-1);
  };
  // The lists belong to the open record and must not outlive it on screen.
  q->BeforeClose = [this](TDataSet*) {
    IBQryBloodTstMethod->Close();
    IBQryBloodTstDispGrnt->Close();
  };
}

void TDtMdBloodTstDataEdt::BuildMethodQueries() {
  IBQryBloodTstMethod = NewQuery(this, "IBQryBloodTstMethod", cMethodLstSql);
  TIBQuery* q = IBQryBloodTstMethodEdt = NewQuery(this, "IBQryBloodTstMethodEdt", cMethodEdtSql);
  IBUpdBloodTstMethod = NewUpdate(this, "BLOODTSTMETHOD", "BLDTM_ID", cMethodColumns);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(IBUpdBloodTstMethod);
  // FBldTMId is -1 here when OpenEdit appends the row. The parent key is copied from FBldTDId at
  // this moment, so the blood test record must have its real key before a method is added.
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName("BLDTM_ID")->SetValue(FBldTMId);
    ds->FieldByName("BLDTD_ID")->SetValue(FBldTDId);
    ds->FieldByName("BLDTM_DT")->SetValue(WorkDate());
  };
  // Only a new row takes a generator value; an edited one keeps the key it was read with.
  q->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert) TakeNewKey(ds, "GEN_BLDTM_ID", "BLDTM_ID", FBldTMId);
  };
  q->AfterOpen = [](TDataSet* ds) {
    SetRequired(ds, "BLDTM_DT", QStringLiteral("Дата анализа"));
    SetRequired(ds, "CDLM_ID", QStringLiteral("Метод исследования"));
    SetRequired(ds, "CDLR_ID", QStringLiteral("Результат исследования"));
  };
}

void TDtMdBloodTstDataEdt::BuildDispGrntQueries() {
  TIBQuery* lst = IBQryBloodTstDispGrnt = NewQuery(this, "IBQryBloodTstDispGrnt", cDispGrntLstSql);
  TIBQuery* q = IBQryBloodTstDispGrntEdt = NewQuery(this, "IBQryBloodTstDispGrntEdt", cDispGrntEdtSql);
  // List and editor both show the institution as one calculated text, so both get the field and
  // its handler.
  for (TIBQuery* d : {lst, q}) {
    d->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 256, fkCalculated);
    d->OnCalcFields = [](TDataSet* ds) { CalcLpuDescr(ds); };
  }
  IBUpdBloodTstDispGrnt = NewUpdate(this, "BLOODTSTDISPGRNT", "BLDTDG_ID", cDispGrntColumns);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(IBUpdBloodTstDispGrnt);
  // As with methods, FBldTDId must already hold the key of a saved record, because the new
  // guarantee is tied to it here.
  q->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName("BLDTDG_ID")->SetValue(FBldTDGId);
    ds->FieldByName("BLDTD_ID")->SetValue(FBldTDId);
    ds->FieldByName("BLDTDG_DT")->SetValue(WorkDate());
  };
  q->BeforePost = [this](TDataSet* ds) {
    if (ds->State() == dsInsert) TakeNewKey(ds, "GEN_BLDTDG_ID", "BLDTDG_ID", FBldTDGId);
  };
  q->AfterOpen = [this, q](TDataSet* ds) {
    SetRequired(ds, "BLDTDG_DT", QStringLiteral("Дата"));
    SetRequired(ds, "LPU_ID", QStringLiteral("ЛПУ"));
    // Attached after SetRequired and on each open, so the institution id is checked and its codes
    // follow as soon as the look-up sets it.
    SetLpuRule(q, "LPU_ID");
  };
}

void TDtMdBloodTstDataEdt::SetDataFieldRules() {
  TIBQuery* q = IBQryBloodTstDataEdt;
  SetRequired(q, "BLDTD_DT_INP", QStringLiteral("Дата передачи"));
  SetRequired(q, "PRS_ID", QStringLiteral("Пациент"));
  SetRequired(q, "BLDTD_CSC", QStringLiteral("Состоит на КСК"));
  // The size is set before the change handler below can use it to cut the diagnosis name.
  q->FieldByName("DS_NAME_JOIN")->SetSize(400);
  for (const char* f : {"DOCT_CD", "DOCT_CD_CNSLT"})
    q->FieldByName(QLatin1String(f))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  TField* ds = q->FieldByName("DSUN_CD_OUT");
  ds->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, DtMdObj);
  ds->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));
  // The two doctors share one rule and differ by suffix: the first writes DOCT_SURNAME, the second
  // DOCT_SURNAME_CNSLT.
  SetDoctRule("DOCT_CD", "", "DOCT_ID_OUT");
  SetDoctRule("DOCT_CD_CNSLT", "_CNSLT", "DOCT_ID_CNSLT");
  // Validation has a second task: it fills PrmVar, which the change handler reads. The handler
  // therefore depends on running straight after the check of the same field.
  ds->OnValidate = [this](TField* f) {
    QString err;
    if (!gDtMdValidate->ValidateDgnsCd(f->Value(), false, PrmVar, err)) throw Exception(err);
  };
  ds->OnChange = [this](TField* f) {
    TField* name = f->DataSet()->FieldByName("DS_NAME_JOIN");
    // A cleared code empties the name whatever PrmVar still holds. A found name is cut to the
    // field's size, 400 as set above.
    name->SetValue(VarIsClear(PrmVar.DsNameJoin) || f->IsNull() ? VarNull()
                                                                 : QVariant(VarToStr(PrmVar.DsNameJoin).left(name->Size())));
  };
  SetLpuRule(q, "LPU_ID_INP");
}

// A doctor code of education type 1; the doctor's id and names follow it.
void TDtMdBloodTstDataEdt::SetDoctRule(const char* codeField, const char* sfx, const char* idField) {
  TField* f = IBQryBloodTstDataEdt->FieldByName(QLatin1String(codeField));
  // PrmVar is shared by both doctor fields and the diagnosis, so its content is good just until
  // the next check. Throwing here refuses the code before the change handler can copy a doctor's
  // data.
  f->OnValidate = [this](TField* s) {
    QString err;
    if (!gDtMdValidate->ValidateDoctCd(s->Value(), false, 1, PrmVar, err)) throw Exception(err);
  };
  const QString suffix = QLatin1String(sfx);
  const QString id = QLatin1String(idField);
  f->OnChange = [this, suffix, id](TField* s) {
    TDataSet* ds = s->DataSet();
    const bool none = s->IsNull();
    // Writes null both for a cleared code and for a value the check left empty, so no part of the
    // previous doctor remains. With suffix "_CNSLT" a cleared code empties DOCT_ID_CNSLT and the
    // three _CNSLT name fields.
    const auto put = [ds, none](const QString& field, const QVariant& v) {
      ds->FieldByName(field)->SetValue(none || VarIsClear(v) ? VarNull() : v);
    };
    put(id, PrmVar.DoctId);
    put("DOCT_SURNAME" + suffix, PrmVar.DoctSurname);
    put("DOCT_NAME" + suffix, PrmVar.DoctName);
    put("DOCT_PATRONYMIC" + suffix, PrmVar.DoctPatronymic);
  };
}

// The institution is checked by the validation library (a cleared field as
// 0, accepted with empty texts; an id without a row refused); its codes and
// name follow it.
void TDtMdBloodTstDataEdt::SetLpuRule(TIBQuery* q, const char* idField) {
  TField* f = q->FieldByName(QLatin1String(idField));
  // Used for the record's institution and for the guarantee's. The check leaves its findings in
  // the global gVarPrm, so the change handler has to run before another institution is checked.
  f->OnValidate = [](TField* s) { GarvioValidateLPU(s->IsNull() ? 0 : s->AsInteger()); };
  f->OnChange = [](TField* s) {
    TDataSet* ds = s->DataSet();
    // An id of -1 in gVarPrm means that no institution was found. Then, as for empty texts, the
    // fields get null rather than an empty string.
    const bool none = gVarPrm.LPUId == -1;
    const auto text = [none](const QString& v) { return none || v.isEmpty() ? VarNull() : QVariant(v); };
    ds->FieldByName("RGN_CD")->SetValue(text(gVarPrm.RgnCd.Get()));
    ds->FieldByName("LPU_CD")->SetValue(text(gVarPrm.LPUCd.Get()));
    ds->FieldByName("LPU_NAME")->SetValue(text(gVarPrm.LPUName.Get()));
  };
}

void TDtMdBloodTstDataEdt::CalcData(TDataSet* ds) {
  TField* lpu = ds->FieldByName("C_LPU_DESCR");
  // A record without an institution id shows the name kept in LPU_NAME_INP_OLD instead, so the
  // field is not blank where just the text is known.
  if (ds->FieldByName("LPU_ID_INP")->IsNull()) lpu->SetAsString(ds->FieldByName("LPU_NAME_INP_OLD")->AsString());
  else SetLpuDescrField(ds, ds->FieldValue("RGN_CD"), ds->FieldValue("LPU_CD"), ds->FieldValue("LPU_NAME"));
  ds->FieldByName("C_DOCT_DESCR")->SetAsString(DoctDescr(ds, "DOCT_ID_OUT", QString()));
  ds->FieldByName("C_DOCT_DESCR_CNSLT")->SetAsString(DoctDescr(ds, "DOCT_ID_CNSLT", QStringLiteral("_CNSLT")));
}

// The id parameter is a reference to one of the module's id members, so the caller's next refresh
// or reopen finds the new row. The member is set before the row is written. Generator values are
// not returned when a transaction rolls back, so gaps in the keys are normal.
void TDtMdBloodTstDataEdt::TakeNewKey(TDataSet* ds, const char* generator, const char* keyField, int& id) {
  const QVariant v =
      QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), 0);
  // Stops the post, so a row cannot be stored under the placeholder key.
  if (VarIsClear(v)) throw Exception(QStringLiteral("Не удалось получить значение генератора %1").arg(QLatin1String(generator)));
  id = int(VarToIntDef(v, -1));
  ds->FieldByName(QLatin1String(keyField))->SetValue(id);
}

bool TDtMdBloodTstDataEdt::Run(const std::function<void()>& work) {
  // The message belongs to the latest run, so a caller has to read it before starting another
  // operation. Runs can nest: opening the record refreshes the lists through Run as well.
  FErrMsg.clear();
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Closing first drops the previous row and lets the parameter change. With id -1 a row is
// appended; with id 7 row 7 is put into edit mode. If that row no longer exists, the query stays
// open and empty and the result is still true, so true means that the query opened, not that a row
// was found.
bool TDtMdBloodTstDataEdt::OpenEdit(TIBQuery* q, const char* param, int id) {
  return Run([q, param, id] {
    q->Close();
    q->ParamByName(QLatin1String(param)).SetAsInteger(id);
    q->Open();
    if (id == -1) q->Append();
    else if (!q->IsEmpty()) q->Edit();
  });
}

bool TDtMdBloodTstDataEdt::OpenBloodTstData() { return OpenEdit(IBQryBloodTstDataEdt, "BldTDId", FBldTDId); }
bool TDtMdBloodTstDataEdt::OpenBloodTstMethod() { return OpenEdit(IBQryBloodTstMethodEdt, "BldTMId", FBldTMId); }
bool TDtMdBloodTstDataEdt::OpenBloodTstDispGrnt() { return OpenEdit(IBQryBloodTstDispGrntEdt, "BldTDGId", FBldTDGId); }
void TDtMdBloodTstDataEdt::CloseBloodTstData() { IBQryBloodTstDataEdt->Close(); }

void TDtMdBloodTstDataEdt::Save(TIBQuery* q) {
  // Ends editing first, which runs BeforePost and with it the key generation. If the dataset is
  // not back in browse state, or nothing was changed, there is nothing to write; the caller sees
  // this as success.
  DataSetSetMode(q, 1);
  if (q->State() != dsBrowse || !q->UpdatesPending()) return;
  try {
    ApplyUpdatesInTrans(q, DtMdObj->IBTrWrite());
  } catch (const std::exception& e) {
    throw Exception(ExceptionMessage(e));
  }
}

// The state is passed in by the caller, with -1 meaning none. Comparing first avoids putting an
// untouched record into edit mode: stored 3 with argument 3 changes nothing, while stored 3 with
// argument -1 clears the field and is saved.
bool TDtMdBloodTstDataEdt::ApplyBloodTstData(int bldtsId) {
  TIBQuery* q = IBQryBloodTstDataEdt;
  return Run([this, q, bldtsId] {
    TField* state = q->FieldByName("BLDTS_ID");
    const QVariant v = bldtsId == -1 ? VarNull() : QVariant(bldtsId);
    if (!VarSame(v, state->Value())) {
      DataSetSetMode(q, 2);
      state->SetValue(v);
    }
    Save(q);
  });
}

bool TDtMdBloodTstDataEdt::ApplyBloodTstMethod() {
  return Run([this] { Save(IBQryBloodTstMethodEdt); });
}

bool TDtMdBloodTstDataEdt::ApplyBloodTstDispGrnt() {
  return Run([this] { Save(IBQryBloodTstDispGrntEdt); });
}

bool TDtMdBloodTstDataEdt::RunDeletes(const QStringList& sql) {
  return Run([this, &sql] {
    // The statements share one write transaction. A failing one throws past Commit, so the deletes
    // before it are not committed either.
    TWriteScope trans(DtMdObj->IBTrWrite());
    for (const QString& s : sql)
      if (!DtMdObj->ExecSql(s)) throw Exception(DtMdObj->LastErrMsg());
    trans.Commit();
  });
}

bool TDtMdBloodTstDataEdt::DeleteBloodTstData() {
  // Rows that refer to the record go first and the record itself last, as a foreign key on
  // BLDTD_ID would require. The order of the list is the order of execution.
  return RunDeletes({QStringLiteral("DELETE FROM BLOODTSTMETHOD WHERE BLDTD_ID = %1").arg(FBldTDId),
                     QStringLiteral("DELETE FROM BLOODTSTDISPGRNT WHERE BLDTD_ID = %1").arg(FBldTDId),
                     QStringLiteral("DELETE FROM BLOODTSTDATA WHERE BLDTD_ID = %1").arg(FBldTDId)});
}

bool TDtMdBloodTstDataEdt::DeleteBloodTstMethod() {
  // Deletes by FBldTMId, so the caller must set it to the chosen row beforehand. The list query is
  // not refreshed here.
  return RunDeletes({QStringLiteral("DELETE FROM BLOODTSTMETHOD WHERE BLDTM_ID = %1").arg(FBldTMId)});
}

bool TDtMdBloodTstDataEdt::DeleteBloodTstDispGrnt() {
  return RunDeletes({QStringLiteral("DELETE FROM BLOODTSTDISPGRNT WHERE BLDTDG_ID = %1").arg(FBldTDGId)});
}

// The list is read again for the current FBldTDId, which matters after a new record has received
// its key. The cursor moves to the given key, or stays where Open leaves it when the key is -1.
bool TDtMdBloodTstDataEdt::Reopen(TIBQuery* q, const char* keyField, int key) {
  return Run([this, q, keyField, key] {
    q->Close();
    q->ParamByName(QStringLiteral("BldTDId")).SetAsInteger(FBldTDId);
    q->Open();
    if (key != -1) q->Locate(QLatin1String(keyField), key);
  });
}

bool TDtMdBloodTstDataEdt::RefreshBloodTstMethod(int bldtmId) { return Reopen(IBQryBloodTstMethod, "BLDTM_ID", bldtmId); }

bool TDtMdBloodTstDataEdt::RefreshBloodTstDispGrnt(int bldtdgId) {
  // The key passed here is a guarantee's id, so a caller that has just saved one can pass
  // FBldTDGId's value to return to it.
  return Reopen(IBQryBloodTstDispGrnt, "BLDTDG_ID", bldtdgId);
}
