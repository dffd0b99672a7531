/*
 * Edits the examination data of one visit, with its lists of complaints, states, directions and
 * development signs. OpenVisMed opens the visit row and then the lists that follow it; change
 * handlers on the fields keep derived classes and their names in step while the user types.
 * Posting the row saves it at once: AfterPost calls ApplyVisMed, which writes the row and copies
 * its changed values to the patient's other visits at the same moment. Reading and writing use two
 * transactions owned by the object. SaveAndClose ends the work and refuses to close while a save
 * is pending.
 */
#include "DMPersVis024.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "WriteScope.h"
#include "PrmVar.h"
#include "RepReport.h"
#include "VarUtils.h"

namespace {

// One visit row. Sex and age are selected because the head circumference class is found from them.
// The joined names and GRPZD_CD can be changed in memory by the handlers, but they are not among
// the columns the update writes; the ids behind them are.
const QString cVisMedSql = QStringLiteral(
    "SELECT VisMed.VISMD_CD, VisMed.PRS_CD, VisMed.VIS_DT, VisMed.VISMD_ILL_DAY_CNT, VisMed.VISMD_TMPRT, "
    "VisMed.VISMD_HEIGHT, VisMed.VISMD_WEIGHT, VisMed.VISMD_SPRING_SIZE_X, VisMed.VISMD_SPRING_SIZE_Y, "
    "VisMed.VISMD_CIRC_HEAD, VisMed.VISMD_CIRC_CHEST, VisMed.VISMD_TOOTH_CNT, VisMed.ANMNZ_ID, VisMed.RZSTN_ID, "
    "VisMed.DSUN_CD_CHRON, VisMed.SMTCH_ID, VisMed.GRMNCH_ID, VisMed.CRCHD_ID, VisMed.NPR_ID, VisMed.NPR46_ID, "
    "VisMed.FST_ID, CALCVISAGEEXT(Prs.PRS_DT_BITH, VisMed.VIS_DT) AS VISMD_AGE_EXT, VisMed.GRPZD_ID, "
    "VisMed.VCN_BCG_RSLT_ID, VisMed.VISMD_VCN_BCG_RSLT_SIZE, VisMed.FDTP_ID, PrsHist.PRS_SEX, CrcHd.CRCHD_NAME, "
    "Smtch.SMTCH_NAME, Grmnch.GRMNCH_NAME, GrpZd.GRPZD_CD FROM VISITMED VisMed "
    "LEFT OUTER JOIN GARMONICH Grmnch ON (Grmnch.GRMNCH_ID = VisMed.GRMNCH_ID) "
    "LEFT OUTER JOIN SOMATICH Smtch ON (Smtch.SMTCH_ID = VisMed.SMTCH_ID) "
    "LEFT OUTER JOIN CIRCHEAD CrcHd ON (CrcHd.CRCHD_ID = VisMed.CRCHD_ID) "
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
    // The sex valid on the visit day, not the one of a history row dated at the visit moment.
    "LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, CAST(VisMed.VIS_DT AS DATE)) PrsHist "
    "ON (PrsHist.PRS_ID_OUT = VisMed.PRS_CD) "
    "LEFT OUTER JOIN GRPZD GrpZd ON (GrpZd.GRPZD_ID = VisMed.GRPZD_ID) "
    "WHERE VisMed.VISMD_CD = :VISMD_CD");

// The edited columns the update writes.
const char* const cUpdateCols[] = {
    "ANMNZ_ID", "CRCHD_ID", "DSUN_CD_CHRON", "FDTP_ID", "FST_ID", "GRMNCH_ID", "GRPZD_ID", "NPR_ID", "NPR46_ID",
    "PRS_CD", "RZSTN_ID", "SMTCH_ID", "VCN_BCG_RSLT_ID", "VIS_DT", "VISMD_CD", "VISMD_CIRC_CHEST", "VISMD_CIRC_HEAD",
    "VISMD_HEIGHT", "VISMD_ILL_DAY_CNT", "VISMD_SPRING_SIZE_X", "VISMD_SPRING_SIZE_Y", "VISMD_TMPRT",
    "VISMD_TOOTH_CNT", "VISMD_VCN_BCG_RSLT_SIZE", "VISMD_WEIGHT"};
// The columns a save copies to the patient's other visits at the same moment,
// in this order (days of illness and temperature stay the visit's own).
const char* const cCopiedCols[] = {
    "VISMD_HEIGHT", "VISMD_WEIGHT", "VISMD_SPRING_SIZE_X", "VISMD_SPRING_SIZE_Y", "VISMD_CIRC_HEAD",
    "VISMD_CIRC_CHEST", "VISMD_TOOTH_CNT", "ANMNZ_ID", "RZSTN_ID", "DSUN_CD_CHRON", "SMTCH_ID", "GRMNCH_ID",
    "CRCHD_ID", "NPR_ID", "NPR46_ID", "FST_ID", "GRPZD_ID", "VCN_BCG_RSLT_ID", "VISMD_VCN_BCG_RSLT_SIZE",
    "FDTP_ID"};

// The names of the coded values and the memory tables they come from.
struct TEnumName {
  // The calculated field of the visit query that receives the name.
  const char* Calc;
  // The length of that text field.
  int Size;
  // The memory table, by its name in the lookup module.
  const char* Table;
  // Used twice, as the field of the visit row and as the key field of the memory table, so both
  // must have the same name.
  const char* Id;
  const char* Name;
};
// Drives both the creation of the calculated fields in BuildVisMed and their filling in
// VisMedCalcFields. A new entry needs its id column in the visit statement too.
const TEnumName cEnumNames[] = {
    {"C_ANMNZ_NAME", 32, "clDSAnamnez", "ANMNZ_ID", "ANMNZ_NAME"},
    {"C_NPR_NAME", 64, "clDSNPR", "NPR_ID", "NPR_NAME"},
    {"C_NPR46_NAME", 32, "clDSNPR46", "NPR46_ID", "NPR46_NAME"},
    {"C_RZSTN_NAME", 32, "clDSRezistent", "RZSTN_ID", "RZSTN_NAME"},
    {"C_VCN_BCG_RSLT_NAME", 24, "clDSVcnBCGRslt", "VCN_BCG_RSLT_ID", "VCN_BCG_RSLT_NAME"},
    {"C_FST_NAME", 128, "clDSFuncSost", "FST_ID", "FST_NAME"},
};

// The one result code with which a size can be recorded; for any other code BcgRsltChange empties
// the size.
const int cBcgScar = 4;

// FieldByName raises an error for an unknown name, so a column missing from a statement shows up
// at once and not as a null pointer.
TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }

}  // namespace

// Only the database is taken from the shared object; both transactions belong to this one. The
// Build methods come before the calls that hand out database and transactions, because those work
// on queries that already exist.
TDtMdPersVis024::TDtMdPersVis024(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FDtEnd(QDate::currentDate()), FDtBeg(QDate::currentDate()) {
  FTransR = new TIBTransaction(this);
  FTransR->setObjectName(QStringLiteral("IBTransR"));
  SetBrowseParams(FTransR);
  FTransW = new TIBTransaction(this);
  FTransW->setObjectName(QStringLiteral("IBTransW"));
  SetWriteEachParams(FTransW);
  FTmp = new TIBQuery(this);
  FTmp->SetName(QStringLiteral("IBqryTmp"));
  FEpicrDpzn = new TIBQuery(this);
  FEpicrDpzn->SetName(QStringLiteral("IBqryEpicrDpzn"));
  // Both limits are inclusive, so an age that ends one range and begins the next finds both rows,
  // the earlier range first. The casts fix the parameter as a floating number whatever the type of
  // the columns.
  FEpicrDpzn->SetSQL(QStringLiteral("SELECT EPCR_DPZN FROM EPICRDPZN WHERE (EPCR_AGE_EXT_BEG <= CAST(:VisAgeExt AS "
                                    "DOUBLE PRECISION)) AND (EPCR_AGE_EXT_END >= CAST(:VisAgeExt AS DOUBLE PRECISION)) "
                                    "ORDER BY EPCR_AGE_EXT_BEG"));
  FSqlTmp = new TIBSQL(this);
  FSqlTmp->setObjectName(QStringLiteral("IBSQLTmp"));
  BuildVisMed();
  BuildDetails();
  BuildReport();
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, FTransR);
  // A visit's row with its copies, and each change of a list, is written
  // and committed at once in a write transaction of its own.
  DtMdSetWriteTransaction(this, FTransW);
  // The visit query is not in this list because it has its own save path through ApplyVisMed, and
  // the diagnoses are not because they are read-only.
  for (TIBDataSet* ds : {FCmpl, FStPr, FMdDir, FNpr, FNpr46Pos, FNpr46Neg, FPov}) IBDataSetWriteEachChange(ds, FTransW);
}

// Whatever was left unfinished in the write transaction is rolled back, while the read transaction
// is simply ended. Errors are caught here because an exception must not leave a destructor.
TDtMdPersVis024::~TDtMdPersVis024() {
  FRepGrp->Close();
  try {
    if (FTransW->InTransaction()) FTransW->Rollback();
    if (FTransR->InTransaction()) FTransR->Commit();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // The lists let go of their master source before the sources go.
  for (TIBCustomDataSet* ds :
       std::initializer_list<TIBCustomDataSet*>{FCmpl, FStPr, FMdDir, FNpr, FNpr46Pos, FNpr46Neg, FPov, FVisDS})
    ds->SetDataSource(nullptr);
  // The sources have no owner and are deleted by hand. The datasets are children of this object
  // and are freed after this body, so each source lets go of its dataset first.
  for (TDataSource* s : {FVisMedSrc, FCmplSrc, FStPrSrc, FMdDirSrc, FNprSrc, FNpr46PosSrc, FNpr46NegSrc, FPovSrc,
                         FVisDSSrc}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TDtMdPersVis024::BuildVisMed() {
  FVisMed = new TIBQuery(this);
  FVisMed->SetName(QStringLiteral("IBqryVisMed"));
  FVisMed->SetSQL(cVisMedSql);
  // With cached updates Post changes the row only in memory; the database is written when
  // ApplyVisMed applies the updates.
  FVisMed->SetCachedUpdates(true);
  for (const TEnumName& e : cEnumNames) FVisMed->AddField(QLatin1String(e.Calc), ftString, e.Size, fkCalculated);
  FVisMedUpd = new TIBUpdateSQL(this);
  QStringList sets;
  // Each column becomes "HEIGHT = :HEIGHT" in form, with the parameter named like the field so
  // that the update object can bind it. The OLD_ prefix in the condition stands for the value
  // before the edit, which finds the row as it is stored.
  for (const char* c : cUpdateCols) sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c));
  FVisMedUpd->SetModifySQL(
      QStringLiteral("UPDATE VISITMED SET %1 WHERE VISMD_CD = :OLD_VISMD_CD").arg(sets.join(QStringLiteral(", "))));
  FVisMed->SetUpdateObject(FVisMedUpd);
  FVisMed->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind, TUpdateAction& action) {
    // Marked applied only once everything is written: a failure keeps the row pending.
    VisMedUpdateRecord(ds);
    action = uaApplied;
  };
  FVisMed->AfterOpen = [this](TDataSet* ds) { VisMedAfterOpen(ds); };
  FVisMed->OnCalcFields = [this](TDataSet* ds) { VisMedCalcFields(ds); };
  FVisMed->BeforeInsert = [](TDataSet*) { throw EAbort(); };  // a visit is never made here
  FVisMed->BeforeDelete = [](TDataSet*) { throw EAbort(); };
  FVisMed->AfterPost = [this](TDataSet*) { VisMedAfterPost(); };
  FVisMedSrc = new TDataSource(FVisMed);
}

// Gives a list that can be read and deleted from but not edited, and asks before each delete.
// Callers loosen or tighten this by replacing handlers afterwards. The order of calls therefore
// matters: handlers set before NewDetail returns do not exist yet.
TIBDataSet* TDtMdPersVis024::NewDetail(const char* name, const QString& select, const QString& deleteSql,
                                       const QString& question, const char* questionField) {
  auto* ds = new TIBDataSet(this);
  ds->SetName(QLatin1String(name));
  ds->SetSelectSQL(select);
  ds->SetDeleteSQL(deleteSql);
  ds->SetDataSource(FVisMedSrc);
  // Question and field name are captured by value because the handler runs long after this method
  // has returned. The field name is a bare pointer, so callers must pass a string literal. EAbort
  // cancels the delete.
  ds->BeforeDelete = [question, questionField](TDataSet* d) {
    if (!AskOkCancelLong(AppTitle(), question.arg(F(d, questionField)->AsString()))) throw EAbort();
  };
  ds->BeforeEdit = [](TDataSet*) { throw EAbort(); };
  return ds;
}

void TDtMdPersVis024::BuildDetails() {
  FCmpl = NewDetail("IBDSVisMedCmpl",
                    QStringLiteral("SELECT VisMedCmpl.VISMD_CD, VisMedCmpl.CMPL_ID, Cmpl.CMPL_NAME FROM VISMEDCMPL "
                                   "VisMedCmpl INNER JOIN COMPLAINT Cmpl ON (Cmpl.CMPL_ID = VisMedCmpl.CMPL_ID) "
                                   "WHERE (VisMedCmpl.VISMD_CD = :VISMD_CD) ORDER BY Cmpl.CMPL_NAME"),
                    QStringLiteral("DELETE FROM VISMEDCMPL WHERE (CMPL_ID = :OLD_CMPL_ID) AND (VISMD_CD = :OLD_VISMD_CD)"),
                    QStringLiteral("Удалить запись с Жалоба: %1"), "CMPL_NAME");
  FStPr = NewDetail("IBDSVisMedStPr",
                    QStringLiteral("SELECT VisMedStPr.VISMD_CD, VisMedStPr.STPR_ID, StPr.STPR_DESCR FROM VISMEDSTPR "
                                   "VisMedStPr INNER JOIN STATPRES StPr ON (StPr.STPR_ID = VisMedStPr.STPR_ID) "
                                   "WHERE (VisMedStPr.VISMD_CD = :VISMD_CD)"),
                    QStringLiteral("DELETE FROM VISMEDSTPR WHERE (STPR_ID = :OLD_STPR_ID) AND (VISMD_CD = :OLD_VISMD_CD)"),
                    QStringLiteral("Удалить запись с Описание состояния: %1"), "STPR_DESCR");
  // These two lists accept deletes but no new rows through the dataset.
  for (TIBDataSet* ds : {FCmpl, FStPr}) ds->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  FMdDir = NewDetail("IBDSVisMedMdDir",
                     QStringLiteral("SELECT VisMedMdDir.VISMD_CD, VisMedMdDir.MDDIR_ID, MdDir.MDDIR_DESCR, "
                                    "MdDir.RPNM_FILE, MdDir.MDDIR_GRP_IND FROM VISMEDMDDIR VisMedMdDir INNER JOIN "
                                    "MEDDIR MdDir ON (MdDir.MDDIR_ID = VisMedMdDir.MDDIR_ID) WHERE "
                                    "(VisMedMdDir.VISMD_CD = :VISMD_CD) ORDER BY MdDir.MDDIR_DESCR"),
                     QStringLiteral("DELETE FROM VISMEDMDDIR WHERE (MDDIR_ID = :OLD_MDDIR_ID) AND "
                                    "(VISMD_CD = :OLD_VISMD_CD)"),
                     QStringLiteral("Удалить запись с ИдНапр: %1"), "MDDIR_ID");
  // Directions are the one list whose rows can be edited, so the lock set by NewDetail is taken
  // off and insert and update statements are added.
  FMdDir->BeforeEdit = nullptr;
  FMdDir->SetInsertSQL(QStringLiteral("INSERT INTO VISMEDMDDIR (MDDIR_ID, VISMD_CD) VALUES (:MDDIR_ID, :VISMD_CD)"));
  FMdDir->SetModifySQL(QStringLiteral("UPDATE VISMEDMDDIR SET MDDIR_ID = :MDDIR_ID, VISMD_CD = :VISMD_CD WHERE "
                                      "(MDDIR_ID = :OLD_MDDIR_ID) AND (VISMD_CD = :OLD_VISMD_CD)"));
  // Takes the visit code remembered by OpenVisMed, which is set before this list is opened.
  FMdDir->OnNewRecord = [this](TDataSet* ds) {
    F(ds, "VISMD_CD")->SetAsInteger(FVisMdCd);
  };
  FMdDir->AfterOpen = [this](TDataSet* ds) {
    // The joined columns follow the chosen direction: its description, and
    // the template and group its prints take.
    F(ds, "MDDIR_ID")->OnChange = [this](TField* f) {
      // The column names come from this fixed array, so they can go into the statement text; the
      // id is bound. A cleared direction empties all three columns, so no template of the former
      // choice remains.
      const char* const joined[] = {"MDDIR_DESCR", "RPNM_FILE", "MDDIR_GRP_IND"};
      for (const char* c : joined)
        F(f->DataSet(), c)->SetValue(
            f->IsNull() ? VarNull()
                        : TmpValue(QStringLiteral("SELECT %1 FROM MEDDIR WHERE MDDIR_ID = :ID").arg(QLatin1String(c)),
                                   {{QStringLiteral("ID"), f->Value()}}));
    };
  };
  FNpr = NewDetail("IBDSVisMedNPR",
                   QStringLiteral("SELECT VisMedNPR.PKZNPR_ID, VisMedNPR.VISMD_CD, PkzNPR.PKZNPRGR_CD, "
                                  "PkzNPR.PKZNPR_NAME, PkzNPR.PKZNPR_AGE_EXT FROM VISMEDNPR VisMedNPR INNER JOIN "
                                  "PKZNPR PkzNPR ON (PkzNPR.PKZNPR_ID = VisMedNPR.PKZNPR_ID) WHERE "
                                  "(VisMedNPR.VISMD_CD = :VISMD_CD) ORDER BY PkzNPR.PKZNPRGR_CD"),
                   QStringLiteral("DELETE FROM VISMEDNPR WHERE (PKZNPR_ID = :OLD_PKZNPR_ID) AND (VISMD_CD = :OLD_VISMD_CD)"),
                   QStringLiteral("Удалить запись с Ид: %1"), "PKZNPR_ID");
  // One table serves two lists. The side completes the column names, so POS gives PKZNPR46POS_ID,
  // and the inner join on that column drops the rows where it is empty. Both lists delete by visit
  // and record number.
  const auto npr46 = [this](const char* name, const char* side) {
    return NewDetail(
        name,
        QStringLiteral("SELECT V.VISMD_CD, V.VISMDNPR46_N_REC, V.PKZNPR46GR_CD, V.PKZNPR46%1_ID, "
                       "Gr.PKZNPR46GR_NAME, Pkz.PKZNPR46_NAME AS PKZNPR46%1_NAME FROM VISMEDNPR46 V "
                       "INNER JOIN PKZNPR46GR Gr ON (Gr.PKZNPR46GR_CD = V.PKZNPR46GR_CD) "
                       "INNER JOIN PKZNPR46 Pkz ON (Pkz.PKZNPR46_ID = V.PKZNPR46%1_ID) "
                       "WHERE (V.VISMD_CD = :VISMD_CD) ORDER BY V.PKZNPR46GR_CD, V.VISMDNPR46_N_REC")
            .arg(QLatin1String(side)),
        QStringLiteral("DELETE FROM VISMEDNPR46 WHERE (VISMD_CD = :OLD_VISMD_CD) AND "
                       "(VISMDNPR46_N_REC = :OLD_VISMDNPR46_N_REC)"),
        QStringLiteral("Удалить запись с №: %1"), "VISMDNPR46_N_REC");
  };
  FNpr46Pos = npr46("IBDSVisMedNPR46Pos", "POS");
  FNpr46Neg = npr46("IBDSVisMedNPR46Neg", "NEG");
  // The names are fetched by outer joins that also test the norm flag, '1' for the positive side
  // and '0' for the negative, so a group with just one side filled keeps its row and shows an
  // empty name for the other.
  FPov = NewDetail("IBDSVisMedPov",
                   QStringLiteral("SELECT V.VISMD_CD, V.PKZPOVGR_ID, V.PKZPOVPOS_ID, V.PKZPOVNEG_ID, "
                                  "Gr.PKZPOVGR_NAME, Pos.PKZPOV_NAME AS PKZPOVPOS_NAME, Neg.PKZPOV_NAME AS "
                                  "PKZPOVNEG_NAME FROM VISMEDPOV V LEFT OUTER JOIN PKZPOVGR Gr ON "
                                  "(Gr.PKZPOVGR_ID = V.PKZPOVGR_ID) LEFT OUTER JOIN PKZPOV Pos ON "
                                  "(Pos.PKZPOV_ID = V.PKZPOVPOS_ID) AND (Pos.PKZPOV_NORMA = '1') LEFT OUTER JOIN "
                                  "PKZPOV Neg ON (Neg.PKZPOV_ID = V.PKZPOVNEG_ID) AND (Neg.PKZPOV_NORMA = '0') "
                                  "WHERE (V.VISMD_CD = :VISMD_CD) ORDER BY V.PKZPOVGR_ID"),
                   QStringLiteral("DELETE FROM VISMEDPOV WHERE (PKZPOVGR_ID = :OLD_PKZPOVGR_ID) AND "
                                  "(VISMD_CD = :OLD_VISMD_CD)"),
                   QStringLiteral("Удалить запись с ИдГрп: %1"), "PKZPOVGR_ID");
  FVisDS = new TIBQuery(this);
  FVisDS->SetName(QStringLiteral("IBqryVisDS"));
  // Starts from the services, so a service without a diagnosis still gives a row, with empty
  // diagnosis columns.
  FVisDS->SetSQL(QStringLiteral(
      "SELECT VisUsl.VISMD_CD, VisDs.DSUN_CD, VisDs.DSCH_CD, VisDs.DSTP_CD, DsCh.DSCH_NAME, DsCh.DSCH_CD_EXT, "
      "D.DS_NAME_JOIN, D.DS_DSP_UCH FROM VISITUSL VisUsl LEFT OUTER JOIN VISITDS VisDs ON "
      "(VisDs.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN DSCHAR DsCh ON (DsCh.DSCH_CD = VisDs.DSCH_CD) "
      "LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = VisDs.DSUN_CD) WHERE (VisUsl.VISMD_CD = :VISMD_CD)"));
  FVisDS->AddField(QStringLiteral("C_DSTP_NAME"), ftString, 24, fkCalculated);
  FVisDS->OnCalcFields = [](TDataSet* ds) {
    QString name;
    if (gDtMdLookup) gDtMdLookup->GetDsTpName(F(ds, "DSTP_CD")->Value(), name);
    F(ds, "C_DSTP_NAME")->SetAsString(name);
  };
  FVisDS->SetDataSource(FVisMedSrc);
  FVisDS->SetReadOnly(true);
  FCmplSrc = new TDataSource(FCmpl);
  FStPrSrc = new TDataSource(FStPr);
  FMdDirSrc = new TDataSource(FMdDir);
  FNprSrc = new TDataSource(FNpr);
  FNpr46PosSrc = new TDataSource(FNpr46Pos);
  FNpr46NegSrc = new TDataSource(FNpr46Neg);
  FPovSrc = new TDataSource(FPov);
  FVisDSSrc = new TDataSource(FVisDS);
}

// The handlers form short chains: a new head circumference sets CRCHD_ID, whose own handler then
// fetches CRCHD_NAME. Writing an id from code is therefore enough to update its name.
void TDtMdPersVis024::VisMedAfterOpen(TDataSet* ds) {
  for (const char* name : {"VISMD_HEIGHT", "VISMD_WEIGHT", "VISMD_CIRC_CHEST"})
    F(ds, name)->OnChange = [](TField* f) {
      // The somatotype and the harmony must be evaluated again.
      F(f->DataSet(), "SMTCH_ID")->Clear();
      F(f->DataSet(), "GRMNCH_ID")->Clear();
    };
  F(ds, "VISMD_CIRC_HEAD")->OnChange = [this](TField* f) { CircHeadChange(f); };
  F(ds, "CRCHD_ID")->OnChange = [this](TField* f) { ClassNameChange(f, "CRCHD_NAME", "CIRCHEAD", "CRCHD_ID"); };
  F(ds, "SMTCH_ID")->OnChange = [this](TField* f) { ClassNameChange(f, "SMTCH_NAME", "SOMATICH", "SMTCH_ID"); };
  F(ds, "GRMNCH_ID")->OnChange = [this](TField* f) { ClassNameChange(f, "GRMNCH_NAME", "GARMONICH", "GRMNCH_ID"); };
  F(ds, "VCN_BCG_RSLT_ID")->OnChange = [this](TField* f) { BcgRsltChange(f); };
  // Validation runs before the change event, so the id that GrpZdCdValidate leaves in FGrpZdId is
  // ready when the next handler copies it into GRPZD_ID.
  F(ds, "GRPZD_CD")->OnValidate = [this](TField* f) { GrpZdCdValidate(f); };
  F(ds, "GRPZD_CD")->OnChange = [this](TField* f) { F(f->DataSet(), "GRPZD_ID")->SetValue(FGrpZdId); };
  F(ds, "VISMD_TMPRT")->SetDisplayFormat(QStringLiteral("#.0"));
  F(ds, "VISMD_AGE_EXT")->SetDisplayFormat(QStringLiteral("#.00"));
}

// Names come from memory tables, so filling them for each recalculation costs no query.
void TDtMdPersVis024::VisMedCalcFields(TDataSet* ds) {
  for (const TEnumName& e : cEnumNames) {
    QString name;
    EnumName(e.Table, e.Id, e.Name, F(ds, e.Id)->Value(), name);
    F(ds, e.Calc)->SetAsString(name);
  }
}

void TDtMdPersVis024::EnumName(const char* table, const char* idField, const char* nameField, const QVariant& id,
                               QString& name) {
  name.clear();
  TClientDataSet* t = gDtMdLookup ? gDtMdLookup->Table(QLatin1String(table)) : nullptr;
  // With no lookup module or a closed table the name stays empty, which is also the result for an
  // unknown code.
  if (!t || !t->Active()) return;
  // A Null code is looked up as 0, which no entry has.
  const QVariant v = t->Lookup(QLatin1String(idField), VarIsClear(id) ? QVariant(0) : QVariant(id.toInt()),
                               QLatin1String(nameField));
  if (!VarIsClear(v)) name = v.toString();
}

void TDtMdPersVis024::GetAnmnzName(const QVariant& id, QString& name) {
  EnumName("clDSAnamnez", "ANMNZ_ID", "ANMNZ_NAME", id, name);
}
void TDtMdPersVis024::GetRzstnName(const QVariant& id, QString& name) {
  EnumName("clDSRezistent", "RZSTN_ID", "RZSTN_NAME", id, name);
}
void TDtMdPersVis024::GetFstName(const QVariant& id, QString& name) {
  EnumName("clDSFuncSost", "FST_ID", "FST_NAME", id, name);
}
void TDtMdPersVis024::GetNprName(const QVariant& id, QString& name) { EnumName("clDSNPR", "NPR_ID", "NPR_NAME", id, name); }
void TDtMdPersVis024::GetNpr46Name(const QVariant& id, QString& name) {
  EnumName("clDSNPR46", "NPR46_ID", "NPR46_NAME", id, name);
}

void TDtMdPersVis024::GetCrcHdName(const QVariant& id, QString& name) {
  name = ClassName("CIRCHEAD", "CRCHD_ID", "CRCHD_NAME", id).toString();
}
void TDtMdPersVis024::GetGrmnchName(const QVariant& id, QString& name) {
  name = ClassName("GARMONICH", "GRMNCH_ID", "GRMNCH_NAME", id).toString();
}
void TDtMdPersVis024::GetSmtchName(const QVariant& id, QString& name) {
  name = ClassName("SOMATICH", "SMTCH_ID", "SMTCH_NAME", id).toString();
}

// Table and field names go into the statement text and must be literals from this code; the id is
// bound. A Null id is answered without a query.
QVariant TDtMdPersVis024::ClassName(const char* table, const char* idField, const char* nameField, const QVariant& id) {
  if (VarIsClear(id)) return VarNull();
  return TmpValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ID")
                      .arg(QLatin1String(nameField), QLatin1String(table), QLatin1String(idField)),
                  {{QStringLiteral("ID"), id}});
}

// Returns the first column of the first row. No row and a NULL column give the same Null, so
// callers cannot tell them apart. All calls share FTmp, so the value is read out before it is
// closed, and a result cannot be kept open across another call.
QVariant TDtMdPersVis024::TmpValue(const QString& sql, const QVariantMap& params) {
  FTmp->Close();
  FTmp->SetSQL(sql);
  for (auto it = params.begin(); it != params.end(); ++it) FTmp->ParamByName(it.key()).SetAsVariant(it.value());
  FTmp->Open();
  const QVariant v = FTmp->IsEmpty() ? VarNull() : FTmp->Field(0)->Value();
  FTmp->Close();
  return v;
}

// The class depends on sex, age and circumference together. An empty circumference, or one for
// which GetCrcHdId finds no class, sets Null, so the class of the former value does not remain.
void TDtMdPersVis024::CircHeadChange(TField* f) {
  TDataSet* ds = f->DataSet();
  QVariant crcHd = VarNull();
  if (!f->IsNull()) {
    QVariant found;
    if (GetCrcHdId(F(ds, "PRS_SEX")->AsString(), found, F(ds, "VISMD_AGE_EXT")->AsFloat(), f->AsFloat()))
      crcHd = found;
  }
  F(ds, "CRCHD_ID")->SetValue(crcHd);
}

void TDtMdPersVis024::ClassNameChange(TField* f, const char* nameField, const char* table, const char* idField) {
  F(f->DataSet(), nameField)->SetValue(ClassName(table, idField, nameField, f->Value()));
}

// Code 4 keeps the size; code 3 or an empty result clears it. The size is left alone in browse
// state, where a field may not be assigned.
void TDtMdPersVis024::BcgRsltChange(TField* f) {
  FBcgSizeEnabled = !f->IsNull() && f->AsInteger() == cBcgScar;
  TDataSet* ds = f->DataSet();
  if (!FBcgSizeEnabled && ds->State() != dsBrowse) F(ds, "VISMD_VCN_BCG_RSLT_SIZE")->Clear();
}

// Works the flag out again from the current row, because opening a visit does not run the change
// handler and the flag could still describe the visit before.
bool TDtMdPersVis024::GetBcgSizeEnabled() {
  TField* f = FVisMed->Active() ? FVisMed->FindField(QStringLiteral("VCN_BCG_RSLT_ID")) : nullptr;
  FBcgSizeEnabled = f && !f->IsNull() && f->AsInteger() == cBcgScar;
  return FBcgSizeEnabled;
}

// Checks the code against the patient and the visit date. An exception here rejects the input, so
// the change handler does not run and GRPZD_ID keeps its former value.
void TDtMdPersVis024::GrpZdCdValidate(TField* f) {
  TDataSet* ds = f->DataSet();
  TPrmVar prm;
  QString err;
  // A text of blanks counts as no group and is passed on as Null.
  const QVariant code = f->AsString().trimmed().isEmpty() ? VarNull() : QVariant(f->AsString().trimmed());
  if (!gDtMdValidate->ValidateGrpZdCd(code, F(ds, "PRS_CD")->AsInteger(), F(ds, "VIS_DT")->AsDate(), prm, err))
    throw Exception(err);
  // An emptied code gives a Null id whatever the validation has put into prm.
  FGrpZdId = VarIsClear(code) ? VarNull() : prm.GrpZdId;
}

// The common frame for the public actions: an exception is kept in FLastError, handed to the
// application's handler and turned into false, so callers test only the result.
bool TDtMdPersVis024::Reported(const std::function<bool()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersVis024::OpenVisMed(int visMdCd) {
  return Reported([&] {
    if (!FTransR->InTransaction()) FTransR->StartTransaction();
    FVisMed->Close();
    FVisMed->ParamByName(QStringLiteral("VISMD_CD")).SetAsInteger(visMdCd);
    FVisMed->Open();
    // Set after the visit has opened, so a failed open does not change it, and before the lists
    // open, since new directions take their visit from it.
    FVisMdCd = visMdCd;
    // The lists read VISMD_CD from the visit row, so they can be opened only after it.
    for (TIBCustomDataSet* ds : std::initializer_list<TIBCustomDataSet*>{FNpr, FStPr, FMdDir, FVisDS, FPov, FNpr46Pos,
                                                                         FNpr46Neg, FCmpl})
      ds->Open();
    return true;
  });
}

// Saves right after each Post; a Post without changes has nothing pending and writes nothing. A
// failed save does not make Post fail, so whoever posts has to look at UpdatesPending afterwards,
// as SaveAndClose does.
void TDtMdPersVis024::VisMedAfterPost() {
  if (FVisMed->UpdatesPending()) ApplyVisMed();
}

bool TDtMdPersVis024::ApplyVisMed() {
  try {
    // The row and its copies to the other visits of the day in one write.
    TWriteScope write(FTransW);
    // Calls OnUpdateRecord for the changed row, which leads to VisMedUpdateRecord.
    FVisMed->ApplyUpdates();
    write.Commit();
    // The cache is cleared only after the database commit. In the other order a failed commit
    // would lose the edited values and there would be nothing to try again.
    FVisMed->CommitUpdates();
    return true;
  } catch (const std::exception& e) {
    // The copies go with the failed row (rolled back with the scope); the
    // row keeps its edited values, still to be saved.
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Copies the changed columns to the other visits first, then writes the visit itself; both belong
// to the transaction opened by ApplyVisMed.
void TDtMdPersVis024::VisMedUpdateRecord(TDataSet* ds) {
  QStringList sets;
  QVariantList values;
  for (const char* c : cCopiedCols) {
    TField* f = F(ds, c);
    // Unchanged columns are skipped, so values that differ in the other visits are not overwritten
    // by an edit of something else.
    if (VarSame(f->Value(), f->OldValue())) continue;
    // Parameters are numbered by the values gathered so far: if just height and weight changed,
    // the text is "VISMD_HEIGHT = :V0, VISMD_WEIGHT = :V1". The number must be taken before the
    // value is appended.
    sets << QStringLiteral("%1 = :V%2").arg(QLatin1String(c)).arg(values.size());
    values << (f->IsNull() ? VarNull() : f->Value());
  }
  // A change of temperature or days of illness alone leaves this list empty, and no other visit is
  // touched.
  if (!sets.isEmpty()) {
    FSqlTmp->Close();
    // Other visits match by patient and by the full date and time, not by the day. The visit's own
    // key is excluded, as its row is written below.
    FSqlTmp->SetSQL(QStringLiteral("UPDATE VISITMED SET %1 WHERE (PRS_CD = :PRS_CD) AND (VIS_DT = :VIS_DT) AND "
                                   "(VISMD_CD <> :VISMD_CD)")
                        .arg(sets.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i)
      FSqlTmp->ParamByName(QStringLiteral("V%1").arg(i)).SetAsVariant(values[i]);
    FSqlTmp->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(F(ds, "PRS_CD")->Value());
    FSqlTmp->ParamByName(QStringLiteral("VIS_DT")).SetAsVariant(F(ds, "VIS_DT")->Value());
    FSqlTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsVariant(F(ds, "VISMD_CD")->OldValue());
    FSqlTmp->ExecQuery();
    FSqlTmp->Close();
  }
  FVisMedUpd->Apply(ukModify);
}

// False means that everything is still open with the edited values in place, so the window must
// stay as well.
bool TDtMdPersVis024::SaveAndClose() {
  return Reported([this] {
    if (FVisMed->Active() && (FVisMed->State() == dsEdit || FVisMed->State() == dsInsert)) {
      FVisMed->Post();
      if (FVisMed->UpdatesPending()) return false;  // its save failed and was shown
    } else if (FVisMed->Active() && FVisMed->UpdatesPending() && !ApplyVisMed()) {
      return false;  // a row whose save failed before is tried again, never dropped
    }
    // The visit row is closed last, because the lists take their key from it.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{FCmpl, FNpr46Neg, FNpr46Pos, FPov, FVisDS, FMdDir, FStPr,
                                                         FNpr, FVisMed})
      ds->Close();
    return true;
  });
}

// Healthy means no complaints and all the states marked STPR_Z00 chosen. With 5 marked states in
// the table, a visit holding 5 of them passes and one holding 4 does not. Errors are not caught
// here and reach the caller.
bool TDtMdPersVis024::IsPrsHealthy(int visMdCd) {
  const QVariantMap vis{{QStringLiteral("VISMD_CD"), visMdCd}};
  const int complaints =
      TmpValue(QStringLiteral("SELECT COUNT(*) FROM VISMEDCMPL WHERE (VISMD_CD = :VISMD_CD)"), vis).toInt();
  const int healthy = TmpValue(QStringLiteral("SELECT COUNT(*) FROM STATPRES WHERE (STPR_Z00 = 1)"), {}).toInt();
  const int chosen = TmpValue(QStringLiteral("SELECT COUNT(*) FROM STATPRES StPr INNER JOIN VISMEDSTPR VisMedStPr ON "
                                             "(VisMedStPr.STPR_ID = StPr.STPR_ID) WHERE (StPr.STPR_Z00 = 1) AND "
                                             "(VisMedStPr.VISMD_CD = :VISMD_CD)"),
                              vis)
                         .toInt();
  return complaints == 0 && chosen == healthy;
}

bool TDtMdPersVis024::CheckGrpZdIndicators() {
  return Reported([this] {
    // Stops at the first empty field by an exception, which Reported shows, so the user sees one
    // missing value at a time, in the order below.
    const auto require = [this](const char* field, const char* label) {
      if (F(FVisMed, field)->IsNull())
        throw Exception(QStringLiteral("Не указано значение '%1'").arg(QString::fromUtf8(label)));
    };
    require("ANMNZ_ID", "Анамнез");
    require("RZSTN_ID", "Резистентность");
    require("SMTCH_ID", "Соматичность");
    require("GRMNCH_ID", "Гармоничность");
    require("CRCHD_ID", "Окружность головы");
    // The border belongs to the older group: at 3.99 NPR_ID is required, at exactly 4 NPR46_ID.
    // The other indicator is not asked for.
    if (F(FVisMed, "VISMD_AGE_EXT")->AsFloat() >= 4)
      require("NPR46_ID", "НПР 4-6 лет");
    else
      require("NPR_ID", "НПР до 4 лет");
    require("FST_ID", "Функциональное состояние");
    return true;
  });
}
