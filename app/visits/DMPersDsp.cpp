/*
 * Lists the PERSDISP records of one person and edits a single record, one of its diagnoses or one
 * of its planned dates, each in a dataset of its own. The current list row drives the detail
 * queries and gives both detail editors their key, so the list must be open before them. The
 * record editor stores the ids of the opening and closing visits; the dates, doctor and
 * specialties beside them are joined in, and field validators refill them when an id changes.
 * ApplyPrsDspEdt posts the row through the BeforePost checks into the update cache, then writes it
 * in a write transaction, where EdtUpdateRecord looks for a conflicting record first.
 */
#include "DMPersDsp.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {

// The opening visit (through its diagnosis and service) with its main
// specialist, and the closing visit with its own.
const QString cRecordJoins = QStringLiteral(
    "LEFT OUTER JOIN VISITDS VisDsBeg ON (VisDsBeg.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
    "LEFT OUTER JOIN VISITUSL VisUslBeg ON (VisUslBeg.VISUSL_ID = VisDsBeg.VISUSL_ID) "
    "LEFT OUTER JOIN VISITMED VisMedBeg ON (VisMedBeg.VISMD_CD = VisUslBeg.VISMD_CD) "
    "LEFT OUTER JOIN MEDPERSSETITM ItmBeg ON (ItmBeg.MDPRSSET_ID = VisMedBeg.MDPRSSET_ID) AND (ItmBeg.DOCTSPC_MAIN = 1) "
    "LEFT OUTER JOIN DOCTSPEC SpcBeg ON (SpcBeg.DOCTSPC_ID = ItmBeg.DOCTSPC_ID) "
    "LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = SpcBeg.DOCT_ID) "
    "LEFT OUTER JOIN MEDSPEC MdSpcBeg ON (MdSpcBeg.MDSPC_ID = SpcBeg.MDSPC_ID) "
    "LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = VisDsBeg.DSUN_CD) "
    "LEFT OUTER JOIN VISITMED VisMedEnd ON (VisMedEnd.VISMD_CD = PrsDsp.VISMD_ID_END) "
    "LEFT OUTER JOIN MEDPERSSETITM ItmEnd ON (ItmEnd.MDPRSSET_ID = VisMedEnd.MDPRSSET_ID) AND (ItmEnd.DOCTSPC_MAIN = 1) "
    "LEFT OUTER JOIN DOCTSPEC SpcEnd ON (SpcEnd.DOCTSPC_ID = ItmEnd.DOCTSPC_ID) "
    "LEFT OUTER JOIN MEDSPEC MdSpcEnd ON (MdSpcEnd.MDSPC_ID = SpcEnd.MDSPC_ID) "
    "LEFT OUTER JOIN DISPCAUSE DspCs ON (DspCs.DSPCS_CD = PrsDsp.DSPCS_CD) ");
// The marker %1 takes an alias for the opening specialty code. The list leaves it empty, while the
// editor also selects the closing specialty and needs the two codes under different names. Both
// record dates are dates of visits under an alias, not columns of PERSDISP.
const QString cRecordCols = QStringLiteral(
    "PrsDsp.PRSDSP_ID, PrsDsp.PRS_CD, PrsDsp.VISDS_ID_BEG, PrsDsp.VISMD_ID_END, PrsDsp.DSPCS_CD, PrsDsp.PRSDSP_HT_REQ, "
    "PrsDsp.PRSDSP_HT_EXISTS, VisMedBeg.VIS_DT AS PRSDSP_DT_BEG, VisMedEnd.VIS_DT AS PRSDSP_DT_END, VisDsBeg.DSUN_CD, "
    "D.DS_NAME_JOIN, Dct.DOCT_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, "
    "MdSpcBeg.MDSPC_CD_V021%1, MdSpcBeg.MDSPC_NAME, VisMedBeg.GRPZD_ID AS GRPZD_ID_BEG, "
    "VisMedEnd.GRPZD_ID AS GRPZD_ID_END, DspCs.DSPCS_NAME");

// Built from the two strings above when the program starts. Constants of one source file are
// initialised in the order they are written, so cRecordJoins and cRecordCols must stay above the
// statements that use them.
const QString cListSql =
    QStringLiteral("SELECT ") + cRecordCols.arg(QString()) +
    QStringLiteral(", Uch.UCH_CD, Uch.UCH_NAME FROM PERSDISP PrsDsp ") + cRecordJoins +
    QStringLiteral("LEFT OUTER JOIN GET_PRSUCH_ID(PrsDsp.PRS_CD, CURRENT_TIMESTAMP) GetUch ON "
                   "(GetUch.PRS_ID_OUT = PrsDsp.PRS_CD) "
                   "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = GetUch.PRSUCH_ID) "
                   "LEFT OUTER JOIN UCH Uch ON (Uch.UCH_CD = PrsUch.UCH_CD) "
                   "WHERE (PrsDsp.PRS_CD = :PRS_CD) ORDER BY VisDsBeg.DSUN_CD, VisMedBeg.VIS_DT");
// Reads one record by its id. The extra closing specialty is there for EdtBeforePost, which
// compares it with the opening one.
const QString cEditSql = QStringLiteral("SELECT ") + cRecordCols.arg(QStringLiteral(" AS MDSPC_CD_V021_BEG")) +
                         QStringLiteral(", MdSpcEnd.MDSPC_CD_V021 AS MDSPC_CD_V021_END FROM PERSDISP PrsDsp ") +
                         cRecordJoins + QStringLiteral("WHERE (PrsDsp.PRSDSP_ID = :PRSDSP_ID)");

// FillFromRow copies these columns by position into cOpenFields: VIS_DT, the second column, lands
// in PRSDSP_DT_BEG, the second name. A column added or moved here needs the same change there. The
// outer joins keep the row, and so the visit date, when the visit has no main specialist.
const QString cOpenSql = QStringLiteral(
    "SELECT VisMedBeg.PRS_CD, VisMedBeg.VIS_DT, Dct.DOCT_ID, MdSpcBeg.MDSPC_CD_V021, VisDSBeg.DSUN_CD, "
    "VisMedBeg.GRPZD_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, MdSpcBeg.MDSPC_NAME, "
    "D.DS_NAME_JOIN FROM VISITDS VisDsBeg "
    "LEFT OUTER JOIN VISITUSL VisUslBeg ON (VisUslBeg.VISUSL_ID = VisDsBeg.VISUSL_ID) "
    "LEFT OUTER JOIN VISITMED VisMedBeg ON (VisMedBeg.VISMD_CD = VisUslBeg.VISMD_CD) "
    "LEFT OUTER JOIN MEDPERSSETITM ItmBeg ON (ItmBeg.MDPRSSET_ID = VisMedBeg.MDPRSSET_ID) AND (ItmBeg.DOCTSPC_MAIN = 1) "
    "LEFT OUTER JOIN DOCTSPEC SpcBeg ON (SpcBeg.DOCTSPC_ID = ItmBeg.DOCTSPC_ID) "
    "LEFT OUTER JOIN DOCT Dct ON (Dct.DOCT_ID = SpcBeg.DOCT_ID) "
    "LEFT OUTER JOIN MEDSPEC MdSpcBeg ON (MdSpcBeg.MDSPC_ID = SpcBeg.MDSPC_ID) "
    "LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = VisDsBeg.DSUN_CD) WHERE (VisDsBeg.VISDS_ID = :ID)");
// Matched by position with cCloseFields. The joins are inner ones, so a visit without a main
// specialist gives no row and all three closing fields become Null.
const QString cCloseSql = QStringLiteral(
    "SELECT VisMed.VIS_DT, MdSpc.MDSPC_CD_V021, VisMed.GRPZD_ID FROM VISITMED VisMed "
    "INNER JOIN MEDPERSSETITM MdPrsSetItm ON (MdPrsSetItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND "
    "(MdPrsSetItm.DOCTSPC_MAIN = 1) INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) "
    "INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID) WHERE VisMed.VISMD_CD = :ID");

// The fields the opening visit diagnosis fills, in the order of cOpenSql's
// columns (PRS_CD is kept when the opening is cleared).
const char* const cOpenFields[] = {"PRS_CD", "PRSDSP_DT_BEG", "DOCT_ID", "MDSPC_CD_V021_BEG", "DSUN_CD", "GRPZD_ID_BEG",
                                   "DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC", "MDSPC_NAME",
                                   "DS_NAME_JOIN"};
// Used twice: FillFromRow fills these in the column order of cCloseSql, and ClearClosing empties
// them.
const char* const cCloseFields[] = {"PRSDSP_DT_END", "MDSPC_CD_V021_END", "GRPZD_ID_END"};

TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }
QVariant V(TDataSet* ds, const char* name) { return F(ds, name)->Value(); }
// Trimmed so that blanks padding a code neither show in the texts nor count in the specialty
// comparison of EdtBeforePost.
QString T(TDataSet* ds, const char* name) { return F(ds, name)->AsString().trimmed(); }
QString First(TDataSet* ds, const char* name) { return T(ds, name).left(1); }

// Sets no database or transaction; the constructor hands those out once all queries exist.
TIBQuery* NewQuery(QObject* owner, const char* name, const QString& sql) {
  auto* q = new TIBQuery(owner);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  return q;
}

// Builds the three write statements from the column names, each parameter bearing the name of its
// column. For the keys PRSDSP_ID and DSUN_CD the condition is (PRSDSP_ID = :OLD_PRSDSP_ID) AND
// (DSUN_CD = :OLD_DSUN_CD). Columns of the query that are not in cols, such as joined names, are
// never written.
TIBUpdateSQL* NewUpdate(QObject* owner, TIBQuery* q, const QString& table, const QStringList& cols,
                        const QStringList& keys) {
  auto* upd = new TIBUpdateSQL(owner);
  QStringList params, sets, where;
  for (const QString& c : cols) {
    params << QLatin1Char(':') + c;
    sets << QStringLiteral("%1 = :%1").arg(c);
  }
  // The OLD_ prefix binds the value as it was read, so a row whose key column was edited is still
  // found under its stored key.
  for (const QString& k : keys) where << QStringLiteral("(%1 = :OLD_%1)").arg(k);
  upd->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), params.join(", ")));
  upd->SetModifySQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(", "), where.join(" AND ")));
  upd->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(" AND ")));
  q->SetUpdateObject(upd);
  // With cached updates a Post changes only the local rows; the database is written when the
  // updates are applied.
  q->SetCachedUpdates(true);
  return upd;
}

// A check of a record before its post: the error box, then the post is cancelled.
[[noreturn]] void RefusePost(const QString& text) {
  ShowErrorMsg(text);
  // EAbort is the silent exception: ApplyPrsDspEdt catches it apart from the others and returns
  // false without a second message.
  throw EAbort();
}

QString DateText(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDateTime().date()); }

}  // namespace

TDtMdPersDsp::TDtMdPersDsp(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  // The queries are created first, with this object as their owner, because the three calls after
  // them are given only the owner to work from.
  BuildList();
  BuildEdit();
  BuildDetailEdits();
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdPersDsp::~TDtMdPersDsp() {
  // This body runs before the QObject base destroys the queries owned by this object, so each
  // source is detached and gone before its dataset goes.
  for (TDataSource* s : {FLstSrc, FEdtSrc, FDSEdtSrc, FItmEdtSrc}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TDtMdPersDsp::BuildList() {
  FLst = NewQuery(this, "IBqryPersDsp", cListSql);
  // The sizes match the cuts made in ListCalcFields, 64 or 48 characters; change both together.
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
           {"C_DOCT_DESCR", 64}, {"C_MDSPC_DESCR", 64}, {"C_DSPCS_DESCR", 48}, {"C_UCH_DESCR", 64}})
    FLst->AddField(QLatin1String(name), ftString, size, fkCalculated);
  FLst->OnCalcFields = [this](TDataSet* ds) { ListCalcFields(ds); };
  FLstSrc = new TDataSource(FLst);
  FItm = NewQuery(this, "IBqryPrsDspItm",
                  QStringLiteral("SELECT PRSDSP_ID, PRSDSPITM_DT_PLAN, PRSDSPITM_DT_FACT, PRSDSPITM_DESCR FROM "
                                 "PERSDISPITM WHERE (PRSDSP_ID = :PRSDSP_ID) ORDER BY PRSDSPITM_DT_PLAN"));
  FDS = NewQuery(this, "IBqryPrsDspDS",
                 QStringLiteral("SELECT PRSDSP_ID, DSUN_CD, DSTP_ID FROM PERSDISPDS WHERE (PRSDSP_ID = :PRSDSP_ID) "
                                "ORDER BY DSUN_CD"));
  FDS->AddField(QStringLiteral("C_DS_DESCR"), ftString, 32, fkCalculated);
  FDS->OnCalcFields = [](TDataSet* ds) {
    QString text = DgnsCdDotted(T(ds, "DSUN_CD"));
    QString name;
    if (!F(ds, "DSTP_ID")->IsNull() && gDtMdLookup) gDtMdLookup->GetDsTpName(F(ds, "DSTP_ID")->AsInteger(), name);
    if (!F(ds, "DSTP_ID")->IsNull()) text += QStringLiteral(", ") + name;
    // Cut to the size the field was declared with above.
    F(ds, "C_DS_DESCR")->SetAsString(text.left(32));
  };
  // Lists the person's courses that began no earlier than the opening of the current record: for
  // one opened on 10 March, a course begun on 9 March is left out. A record without an opening
  // date shows none, since a comparison with Null is never true in SQL.
  FPrsCs = NewQuery(this, "IBqryPrsCs",
                    QStringLiteral("SELECT PrsCs.PRSCS_CD, PrsCs.PRSCS_HIST_NMB, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, "
                                   "Dgns.DSUN_CD AS DSUN_CD_OUT FROM PERSCURS PrsCs LEFT OUTER JOIN "
                                   "GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) Dgns ON (Dgns.PRSCS_ID_OUT = PrsCs.PRSCS_CD) "
                                   "WHERE (PrsCs.PRS_CD = :PRS_CD) AND (PrsCs.PRSCS_DT_BEG >= :PRSDSP_DT_BEG) "
                                   "ORDER BY PrsCs.PRSCS_DT_BEG"));
  // The details take their parameters by name from the current list row: PRSDSP_ID for the first
  // two, PRS_CD and PRSDSP_DT_BEG for the courses. Renaming one of these columns in cListSql
  // breaks the link.
  for (TIBQuery* q : {FItm, FDS, FPrsCs}) q->SetDataSource(FLstSrc);
  // The details follow the list: opened once it has a row to give them parameters, closed before
  // that row goes away. OpenPrsDspLst therefore handles only FLst.
  FLst->AfterOpen = [this](TDataSet*) {
    for (TIBQuery* q : {FItm, FDS, FPrsCs}) q->Open();
  };
  FLst->BeforeClose = [this](TDataSet*) {
    for (TIBQuery* q : {FItm, FDS, FPrsCs}) q->Close();
  };
}

void TDtMdPersDsp::BuildEdit() {
  FEdt = NewQuery(this, "IBqryPersDspEdt", cEditSql);
  FEdt->AddField(QStringLiteral("C_PRSDSP_OPEN"), ftString, 128, fkCalculated);
  FEdt->AddField(QStringLiteral("C_PRSDSP_CLOSE"), ftString, 128, fkCalculated);
  FEdt->OnCalcFields = [this](TDataSet* ds) { EdtCalcFields(ds); };
  // Only the columns of PERSDISP itself are named. Dates, doctor, diagnosis and specialties are in
  // the dataset for display and checks, and changing them writes nothing.
  FEdtUpd = NewUpdate(this, FEdt, QStringLiteral("PERSDISP"),
                      {"PRS_CD", "DSPCS_CD", "PRSDSP_ID", "VISDS_ID_BEG", "VISMD_ID_END", "PRSDSP_HT_REQ",
                       "PRSDSP_HT_EXISTS"},
                      {"PRSDSP_ID"});
  FEdt->OnNewRecord = [](TDataSet* ds) {
    F(ds, "PRSDSP_HT_REQ")->SetAsInteger(0);
    F(ds, "PRSDSP_HT_EXISTS")->SetAsInteger(0);
  };
  // These three fields come from the statement and are not declared beforehand, so their
  // validators are attached after each open. OpenPrsDspEdt relies on this when it assigns the
  // opening visit right after opening.
  FEdt->AfterOpen = [this](TDataSet* ds) {
    F(ds, "VISDS_ID_BEG")->OnValidate = [this](TField*) { VisDsIdBegValidate(); };
    F(ds, "VISMD_ID_END")->OnValidate = [this](TField*) { VisMdIdEndValidate(); };
    F(ds, "DSPCS_CD")->OnValidate = [this](TField*) { DspCsCdValidate(); };
  };
  FEdt->BeforePost = [this](TDataSet* ds) { EdtBeforePost(ds); };
  FEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    EdtUpdateRecord(ds, kind);
    // Reached only when EdtUpdateRecord returned normally; if it throws, the row is not reported
    // as applied.
    action = uaApplied;
  };
  FEdtSrc = new TDataSource(FEdt);
}

void TDtMdPersDsp::BuildDetailEdits() {
  FDSEdt = NewQuery(this, "IBqryPrsDspDSEdt",
                    QStringLiteral("SELECT PrsDspDS.PRSDSP_ID, PrsDspDS.DSUN_CD, PrsDspDS.DSTP_ID, D.DS_NAME_JOIN FROM "
                                   "PERSDISPDS PrsDspDS INNER JOIN DIAGNS D ON (D.DSUN_CD = PrsDspDS.DSUN_CD) WHERE "
                                   "(PrsDspDS.PRSDSP_ID = :PRSDSP_ID) AND (PrsDspDS.DSUN_CD = :DSUN_CD)"));
  // Declared before the query is opened, so that the edit mask and the text handler can be
  // attached here once.
  FDSEdt->AddField(QStringLiteral("DSUN_CD"), ftString, 7);
  FDSEdt->AddField(QStringLiteral("DS_NAME_JOIN"), ftString, 400);
  FDSEdt->AddField(QStringLiteral("C_DSTP_NAME"), ftString, 24, fkCalculated);
  // The > turns letters to upper case, and the 0 keeps the dot out of the stored value: A12.3 on
  // screen is stored as A123. Three and four places make up the seven characters of the field.
  F(FDSEdt, "DSUN_CD")->SetEditMask(QStringLiteral(">aaa.aaaa;0;_"));
  F(FDSEdt, "DSUN_CD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, FDtMdObj);
  FDSEdt->OnCalcFields = [](TDataSet* ds) {
    QString name;
    if (!F(ds, "DSTP_ID")->IsNull() && gDtMdLookup) gDtMdLookup->GetDsTpName(F(ds, "DSTP_ID")->AsInteger(), name);
    F(ds, "C_DSTP_NAME")->SetAsString(name.left(24));
  };
  // DSUN_CD is both a written column and a key, so replacing the diagnosis of a row updates that
  // row instead of adding another.
  FDSEdtUpd = NewUpdate(this, FDSEdt, QStringLiteral("PERSDISPDS"), {"PRSDSP_ID", "DSUN_CD", "DSTP_ID"},
                        {"PRSDSP_ID", "DSUN_CD"});
  FDSEdt->OnNewRecord = [this](TDataSet* ds) {
    // The owning record is the current row of the list, so the list must not move between opening
    // the editor and inserting.
    F(ds, "PRSDSP_ID")->SetValue(V(FLst, "PRSDSP_ID"));
    F(ds, "DSTP_ID")->SetAsInteger(2);
  };
  FDSEdt->BeforePost = [this](TDataSet* ds) { DSBeforePost(ds); };
  FDSEdtSrc = new TDataSource(FDSEdt);

  FItmEdt = NewQuery(this, "IBqryPrsDspItmEdt",
                     QStringLiteral("SELECT PRSDSP_ID, PRSDSPITM_DT_PLAN, PRSDSPITM_DT_FACT, PRSDSPITM_DESCR FROM "
                                    "PERSDISPITM WHERE (PRSDSP_ID = :PRSDSP_ID) AND (PRSDSPITM_DT_PLAN = :PRSDSPITM_DT_PLAN)"));
  FItmEdtUpd = NewUpdate(this, FItmEdt, QStringLiteral("PERSDISPITM"),
                         {"PRSDSP_ID", "PRSDSPITM_DT_PLAN", "PRSDSPITM_DT_FACT", "PRSDSPITM_DESCR"},
                         {"PRSDSP_ID", "PRSDSPITM_DT_PLAN"});
  FItmEdt->OnNewRecord = [this](TDataSet* ds) {
    F(ds, "PRSDSP_ID")->SetValue(V(FLst, "PRSDSP_ID"));
    F(ds, "PRSDSPITM_DT_PLAN")->SetValue(Today());
  };
  FItmEdt->BeforePost = [](TDataSet* ds) {
    // The planned date is half of the key by which the row is later updated or deleted, so it
    // can't be left empty.
    if (F(ds, "PRSDSPITM_DT_PLAN")->IsNull())
      throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Дата план")));
  };
  FItmEdtSrc = new TDataSource(FItmEdt);
  // A deletion is sent on to the write transaction at once. Nothing is hooked to a post here, so
  // inserted and edited rows stay in the cache after it.
  for (TIBQuery* q : {FDSEdt, FItmEdt})
    q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, FDtMdObj->IBTrWrite()); };
}

// ---- calculated texts ----------------------------------------------------

void TDtMdPersDsp::ListCalcFields(TDataSet* ds) {
  // An absent code gives an empty text, not a lone comma.
  const auto coded = [ds](const char* cd, const char* name) {
    return F(ds, cd)->IsNull() ? QString() : QStringLiteral("%1, %2").arg(T(ds, cd), T(ds, name));
  };
  F(ds, "C_DOCT_DESCR")
      ->SetAsString(F(ds, "DOCT_CD")->IsNull()
                        ? QString()
                        : QStringLiteral("%1, %2 %3 %4")
                              .arg(T(ds, "DOCT_CD"), T(ds, "DOCT_SURNAME"), T(ds, "DOCT_NAME"), T(ds, "DOCT_PATRONYMIC"))
                              .left(64));
  F(ds, "C_MDSPC_DESCR")->SetAsString(coded("MDSPC_CD_V021", "MDSPC_NAME").left(64));
  F(ds, "C_DSPCS_DESCR")->SetAsString(coded("DSPCS_CD", "DSPCS_NAME").left(48));
  F(ds, "C_UCH_DESCR")->SetAsString(coded("UCH_CD", "UCH_NAME").left(64));
}

void TDtMdPersDsp::EdtCalcFields(TDataSet* ds) {
  QString open;
  // All nine values go into one arg call, which replaces the markers in a single pass, so a
  // percent sign inside a name is not taken for another marker. Without an opening visit the text
  // is empty.
  if (!F(ds, "VISDS_ID_BEG")->IsNull())
    open = QStringLiteral("Дата: %1; DS: %2; Спец: %3, %4; ГрпЗдор: %5; Врач: %6, %7 %8.%9.")
               .arg(DateText(V(ds, "PRSDSP_DT_BEG")), DgnsCdDotted(T(ds, "DSUN_CD")), T(ds, "MDSPC_CD_V021_BEG"),
                    T(ds, "MDSPC_NAME"), T(ds, "GRPZD_ID_BEG"), T(ds, "DOCT_CD"), T(ds, "DOCT_SURNAME"),
                    First(ds, "DOCT_NAME"), First(ds, "DOCT_PATRONYMIC"));
  F(ds, "C_PRSDSP_OPEN")->SetAsString(open.left(128));
  F(ds, "C_PRSDSP_CLOSE")
      ->SetAsString(F(ds, "VISMD_ID_END")->IsNull()
                        ? QString()
                        : QStringLiteral("Дата: %1; ГрпЗдор: %2").arg(DateText(V(ds, "PRSDSP_DT_END")), T(ds, "GRPZD_ID_END")));
}

// ---- the opening and closing visits ---------------------------------------

namespace {

// Fills the named fields from the one row the statement gives for id, Null where it gives none.
template <std::size_t N>
void FillFromRow(TDtMdObj* obj, TDataSet* ds, const QString& sql, const QVariant& id, const char* const (&fields)[N]) {
  TIBSQL* q = obj->RunShared(sql, {{QStringLiteral("ID"), id}}, false);
  const bool found = !q->Eof();
  int i = 0;
  // The index moves on only when a row was found; otherwise each named field gets Null, so nothing
  // from the previously chosen visit remains.
  for (const char* name : fields) F(ds, name)->SetValue(found ? q->Fields(i++).AsVariant() : VarNull());
  q->Close();
}

// The reason goes together with the closing visit, since DspCsCdValidate accepts a reason only for
// a closed record. Emptying DSPCS_CD can call that validator in turn, so callers run this inside
// FillQuietly.
void ClearClosing(TDataSet* ds) {
  for (const char* name : cCloseFields) F(ds, name)->Clear();
  F(ds, "DSPCS_CD")->Clear();
  F(ds, "DSPCS_NAME")->Clear();
}

}  // namespace

// Runs fill with FFilling set, which makes the three validators return at once when fill itself
// changes their fields. The flag is lowered on both paths; left set, it would switch off
// validation for good. A failure is shown here and goes on as EAbort, so the field change is
// refused without a second message. Calls must not be nested, as the inner one would lower the
// flag early.
void TDtMdPersDsp::FillQuietly(const std::function<void()>& fill) {
  FFilling = true;
  try {
    fill();
  } catch (const std::exception& e) {
    FFilling = false;
    AppHandleException(this, e);
    throw EAbort();
  }
  FFilling = false;
}

void TDtMdPersDsp::VisDsIdBegValidate() {
  if (FFilling) return;
  TIBQuery* ds = FEdt;
  const QVariant id = V(ds, "VISDS_ID_BEG");
  FillQuietly([&] {
    if (!VarIsClear(id)) {
      FillFromRow(FDtMdObj, ds, cOpenSql, id, cOpenFields);
      return;
    }
    // Removing the opening visit empties the closing as well, because a record can't be closed
    // without having been opened. Choosing another opening visit leaves the closing alone;
    // EdtBeforePost then compares the two again.
    for (const char* name : cOpenFields)
      if (qstrcmp(name, "PRS_CD") != 0) F(ds, name)->Clear();
    F(ds, "VISMD_ID_END")->Clear();
    // Called directly because the validator of VISMD_ID_END does nothing while FFilling is set.
    ClearClosing(ds);
  });
}

void TDtMdPersDsp::VisMdIdEndValidate() {
  if (FFilling) return;
  TIBQuery* ds = FEdt;
  const QVariant id = V(ds, "VISMD_ID_END");
  FillQuietly([&] {
    // Replacing the closing visit by another keeps the reason already entered; only removing the
    // visit clears it.
    if (VarIsClear(id))
      ClearClosing(ds);
    else
      FillFromRow(FDtMdObj, ds, cCloseSql, id, cCloseFields);
  });
}

void TDtMdPersDsp::DspCsCdValidate() {
  if (FFilling) return;
  TIBQuery* ds = FEdt;
  const QVariant cd = V(ds, "DSPCS_CD");
  // The closing visit has to be chosen before the reason. An empty reason passes this test, so it
  // can be removed at any time.
  if (!VarIsClear(cd) && F(ds, "VISMD_ID_END")->IsNull())
    throw Exception(QStringLiteral("Причина снятия с учета указана для открытого случая ДУ!"));
  QString err;
  if (!gDtMdValidate->ValidateDspCsCd(cd, false, FPrmVar, err)) throw Exception(err);
  FFilling = true;
  // The name comes from FPrmVar, which the validation call above fills, so the order of the two
  // matters.
  F(ds, "DSPCS_NAME")->SetValue(VarIsClear(cd) ? VarNull() : FPrmVar.DspCsName);
  FFilling = false;
}

// ---- checks and writes -------------------------------------------------------

void TDtMdPersDsp::EdtBeforePost(TDataSet* ds) {
  // Together with DspCsCdValidate this keeps the closing visit and the reason paired: a posted
  // record has both or neither.
  if (!F(ds, "VISMD_ID_END")->IsNull() && F(ds, "DSPCS_CD")->IsNull())
    RefusePost(QStringLiteral("Не указано значение причины снятия с учёта"));
  if (F(ds, "PRSDSP_DT_BEG")->IsNull()) RefusePost(QStringLiteral("Не выбрана дата начала случая ДУ"));
  // Only the calendar days are compared, and they must differ: a record opened on 10 March can be
  // closed on 11 March, but not later on 10 March. Records still open skip the test.
  if (!F(ds, "PRSDSP_DT_END")->IsNull() &&
      F(ds, "PRSDSP_DT_END")->AsDateTime().date() <= F(ds, "PRSDSP_DT_BEG")->AsDateTime().date())
    RefusePost(QStringLiteral("Дата начала случая ДУ не может быть бльше конечной даты"));
  // Compared only when both codes are known, so a missing specialty on either side doesn't block
  // the post.
  if (!F(ds, "MDSPC_CD_V021_BEG")->IsNull() && !F(ds, "MDSPC_CD_V021_END")->IsNull() &&
      T(ds, "MDSPC_CD_V021_BEG") != T(ds, "MDSPC_CD_V021_END"))
    RefusePost(QStringLiteral("Специализация врача открывшего случай диспансерного учета не соответствует "
                              "специализации закрывающего"));
  // Null counts as 0. A required flag of 0 or Null with an exists flag of 1 is refused; 1 and 1
  // pass.
  if (VarToIntDef(V(ds, "PRSDSP_HT_REQ"), 0) == 0 && VarToIntDef(V(ds, "PRSDSP_HT_EXISTS"), 0) == 1)
    RefusePost(QStringLiteral("Пациент не может получать ВМП, если она ему не требуется!"));
}

void TDtMdPersDsp::EdtUpdateRecord(TDataSet* ds, TUpdateKind kind) {
  // The search for an existing record is repeated only when the diagnosis or the opening date
  // differs from the stored value. A change of, say, the closing visit alone goes straight to the
  // write.
  const bool changed = kind == ukModify && (!VarSame(F(ds, "DSUN_CD")->OldValue(), V(ds, "DSUN_CD")) ||
                                            !VarSame(F(ds, "PRSDSP_DT_BEG")->OldValue(), V(ds, "PRSDSP_DT_BEG")));
  if (kind == ukInsert || changed) {
    QString msg;
    bool exists = false;
    TIBQuery check(nullptr);
    check.SetDatabase(FDtMdObj->Database());
    // Searching in the write transaction lets the check see rows this transaction has written but
    // not yet committed.
    check.SetTransaction(FDtMdObj->IBTrWrite());
    if (!CheckPrsDspExists(&check, F(ds, "PRS_CD")->AsInteger(), T(ds, "DSUN_CD"), msg, exists,
                           kind == ukInsert ? 0 : 1, F(ds, "PRSDSP_DT_BEG")->AsDateTime().date()))
      throw EAbort();
    if (exists) throw Exception(msg);
  }
  // Comes last: a throw from the check leaves the row unwritten and still pending.
  FEdtUpd->Apply(kind);
}

// False covers an edit with no changes as well as a refused or failed one, so callers can't take
// it for an error. True means the row was written; when an outer caller owns the transaction, it
// is not committed yet.
bool TDtMdPersDsp::ApplyPrsDspEdt() {
  TIBQuery* ds = FEdt;
  const QVariant visDsIdBeg = V(ds, "VISDS_ID_BEG");
  try {
    if (ds->State() == dsEdit && !ds->Modified()) return false;
    // Leaving the edit state posts a modified row, which runs EdtBeforePost. Its refusals arrive
    // as EAbort with the message already shown, hence the quiet handler.
    ds->CheckBrowseMode();
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  if (!ds->UpdatesPending()) return false;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    ds->ApplyUpdates();
    // The rows are forgotten only once committed, by whoever commits.
    if (trans.Owns()) {
      // The commit goes first: if it throws, the cached row is still pending and can be corrected
      // and saved again.
      trans.Commit();
      ds->CommitUpdates();
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Back to editing with what was entered; the row is still pending.
  try {
    ds->Edit();
    // Assigning the id runs its validator, which reads the visit again and refills the opening
    // fields, so it is skipped when the id hasn't changed.
    if (!VarSame(V(ds, "VISDS_ID_BEG"), visDsIdBeg)) F(ds, "VISDS_ID_BEG")->SetValue(visDsIdBeg);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  return false;
}

bool TDtMdPersDsp::OpenPrsDspLst(int prsCd) {
  try {
    // Closing first also closes the three details through BeforeClose. If the open fails, the
    // error is shown and the list stays closed.
    FLst->Close();
    FLst->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    FLst->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersDsp::DelPrsDsp(int prsDspId, QString& errMsg) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // The diagnoses and planned dates go before the record they belong to, so no row is left
    // pointing at a removed id. Errors go back in errMsg and are not shown here, and the open list
    // is not refreshed.
    for (const char* sql : {"DELETE FROM PERSDISPDS WHERE (PRSDSP_ID = :ID)", "DELETE FROM PERSDISPITM WHERE (PRSDSP_ID = :ID)",
                            "DELETE FROM PERSDISP WHERE (PRSDSP_ID = :ID)"})
      FDtMdObj->RunShared(QLatin1String(sql), {{QStringLiteral("ID"), prsDspId}}, true)->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPersDsp::OpenPrsDspEdt(int prsDspId, const QVariant& visDsIdBeg, int mode) {
  FEdtMode = mode;
  try {
    FEdt->Close();
    FEdt->ParamByName(QStringLiteral("PRSDSP_ID")).SetAsInteger(prsDspId);
    FEdt->Open();
    if (mode == 0) {
      FEdt->Insert();
      // The assignment runs VisDsIdBegValidate, which fills the person, opening date, doctor and
      // diagnosis from the visit. It therefore has to follow Insert. Modes other than 0 ignore
      // visDsIdBeg and edit the record read by prsDspId.
      F(FEdt, "VISDS_ID_BEG")->SetValue(visDsIdBeg);
    } else {
      FEdt->Edit();
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Closing also drops an edit that has not been applied.
void TDtMdPersDsp::ClosePrsDspEdt() { FEdt->Close(); }

void TDtMdPersDsp::DSBeforePost(TDataSet* ds) {
  if (F(ds, "DSUN_CD")->IsNull())
    throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("DS")));
  QString err;
  if (!gDtMdValidate->ValidateDgnsCd(V(ds, "DSUN_CD"), true, FPrmVar, err)) throw Exception(err);
  // Taken from what ValidateDgnsCd has just put into FPrmVar, so it must follow that call. The
  // name is for display; the update statements of this dataset don't contain it.
  F(ds, "DS_NAME_JOIN")->SetValue(FPrmVar.DsNameJoin);
  if (!gDtMdLookup->ValidateDsTpCd(V(ds, "DSTP_ID"), false, FPrmVar)) throw Exception(gDtMdLookup->LastErrMsg());
}

bool TDtMdPersDsp::OpenDetailEdt(TIBQuery* q, const char* keyField, int mode) {
  FEdtMode = mode;
  try {
    q->Close();
    // The key column decides which detail list gives the current key, and the same name serves as
    // the query parameter below.
    TIBQuery* src = qstrcmp(keyField, "DSUN_CD") == 0 ? FDS : FItm;
    q->ParamByName(QStringLiteral("PRSDSP_ID")).SetAsVariant(V(FLst, "PRSDSP_ID"));
    // With an empty detail list the key is Null, which matches no row; the query still opens and
    // has its fields ready for Insert.
    q->ParamByName(QLatin1String(keyField)).SetAsVariant(src->IsEmpty() ? VarNull() : V(src, keyField));
    q->Open();
    if (mode == 0) q->Insert();
    else q->Edit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// The name passed must be both a column of the detail list and a parameter of the editor's
// statement, as DSUN_CD is here and PRSDSPITM_DT_PLAN below. Mode 0 inserts, other values edit the
// current row.
bool TDtMdPersDsp::OpenPrsDspDSEdt(int mode) { return OpenDetailEdt(FDSEdt, "DSUN_CD", mode); }

bool TDtMdPersDsp::OpenPrsDspItmEdt(int mode) { return OpenDetailEdt(FItmEdt, "PRSDSPITM_DT_PLAN", mode); }
