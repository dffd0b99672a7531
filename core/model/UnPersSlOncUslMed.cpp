/*
 * Stores one medicine of an oncology service, reads it back with its injections, and looks up the
 * therapy scheme valid on a date. Single and list loads share one SELECT, which joins the drug,
 * the scheme and the external code of their pair. They treat a missing code differently: the
 * single load reports an error, the list leaves the medicine out. FindScheme is a separate step
 * that needs the scheme code and the date set beforehand and supplies the scheme id used by the
 * find, insert and update statements.
 */
#include "UnPersSlOncUslMed.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

namespace {
// The callers append the WHERE. As MEDPREPSCH is inner joined, a medicine whose drug and scheme
// have no pair there yields no row at all, which differs from a pair with a NULL external code.
// The pair's validity dates are not tested, so it may match several times; DISTINCT folds those
// rows together when their codes are equal.
const char* const cPrsSlOncMedSelect =
    "SELECT DISTINCT PrsSlOncUslMd.PRSSLONCUSLMD_ID, PrsSlOncUslMd.PRSSLONCUSL_ID, PrsSlOncUslMd.MDPREP_ID, "
    "PrsSlOncUslMd.MDTHRSCH_ID, MdPrep.MDPREP_CD, MdThrSch.MDTHRSCH_CD, MdPrepSch.MDPREPSCH_CD_EXT, PrsSlOnc.PRSSLONC_DT "
    "FROM PERSSLONCUSLMED PrsSlOncUslMd INNER JOIN PERSSLONCUSL PrsSlOncUsl ON (PrsSlOncUsl.PRSSLONCUSL_ID = "
    "PrsSlOncUslMd.PRSSLONCUSL_ID) INNER JOIN PERSSLONC PrsSlOnc ON (PrsSlOnc.PRSSLONC_ID = PrsSlOncUsl.PRSSLONC_ID) "
    "INNER JOIN MEDPREP MdPrep ON (MdPrep.MDPREP_ID = PrsSlOncUslMd.MDPREP_ID) INNER JOIN MEDTHRSCH MdThrSch ON "
    "(MdThrSch.MDTHRSCH_ID = PrsSlOncUslMd.MDTHRSCH_ID) INNER JOIN MEDPREPSCH MdPrepSch ON (MdPrepSch.MDPREP_ID = "
    "PrsSlOncUslMd.MDPREP_ID) AND (MdPrepSch.MDTHRSCH_CD = MdThrSch.MDTHRSCH_CD) ";
}  // namespace

TPrsSlOncUslMed::TPrsSlOncUslMed(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Has to exist before Clear, which empties it; the destructor deletes it.
  FInjLst = new TPrsSlOncUslMedInjLst(true, dtMdObj);
  TPrsSlOncUslMed::Clear();
}

TPrsSlOncUslMed::~TPrsSlOncUslMed() {
  FInjLst->Clear();
  delete FInjLst;
}

void TPrsSlOncUslMed::Clear() {
  TObjModel::Clear();
  // -1 marks a drug or scheme not chosen yet; both ids go into the SQL as they are, without a turn
  // into NULL.
  FMdPrepId = FMdThrSchId = -1;
  FMdPrepCd.clear();
  FMdPrepSchCdExt.clear();
  FMdThrSchCd.clear();
  FMdThrSchName.clear();
  FMdPrepDescr.clear();
  // Today stands in until a load or SetPrsSlOncDt gives the record's date, the date on which
  // FindScheme looks.
  FPrsSlOncDt = Today();
  AddDetail(odPrsSlOncUslMedInj);
  if (FInjLst) FInjLst->Clear();
}

int TPrsSlOncUslMed::GetNewId() { return GenNewId(QStringLiteral("GEN_PRSSLONCUSLMD_ID")); }

void TPrsSlOncUslMed::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSSLONCUSLMED WHERE (PRSSLONCUSLMD_ID = :PRSSLONCUSLMD_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSLMD_ID"), FId}};
}

void TPrsSlOncUslMed::GetUpdateSql(QString& sql) {
  // Service, scheme and drug can change; the code and name members are not columns of this table
  // and are not written.
  sql = ParamUpdateSql(QStringLiteral("PERSSLONCUSLMED"),
                       {{QStringLiteral("PRSSLONCUSL_ID"), FOwnerId},
                        {QStringLiteral("MDTHRSCH_ID"), FMdThrSchId},
                        {QStringLiteral("MDPREP_ID"), FMdPrepId},
                        {QStringLiteral("PRSSLONCUSLMD_ID"), FId}},
                       QStringLiteral("PRSSLONCUSLMD_ID"));
}

void TPrsSlOncUslMed::GetFindSql(QString& sql) {
  // All three ids must match, so the same drug under another scheme counts as a different medicine
  // of the service.
  sql = QStringLiteral("SELECT PRSSLONCUSLMD_ID FROM PERSSLONCUSLMED WHERE (PRSSLONCUSL_ID = :PRSSLONCUSL_ID) AND "
                       "(MDTHRSCH_ID = :MDTHRSCH_ID) AND (MDPREP_ID = :MDPREP_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSL_ID"), FOwnerId},
                {QStringLiteral("MDTHRSCH_ID"), FMdThrSchId},
                {QStringLiteral("MDPREP_ID"), FMdPrepId}};
}

void TPrsSlOncUslMed::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDTHRSCH_ID, MDPREP_ID) VALUES "
                       "(:PRSSLONCUSLMD_ID, :PRSSLONCUSL_ID, :MDTHRSCH_ID, :MDPREP_ID)");
  FSqlParams = {{QStringLiteral("PRSSLONCUSLMD_ID"), FId},
                {QStringLiteral("PRSSLONCUSL_ID"), FOwnerId},
                {QStringLiteral("MDTHRSCH_ID"), FMdThrSchId},
                {QStringLiteral("MDPREP_ID"), FMdPrepId}};
}

bool TPrsSlOncUslMed::LoadDetails() {
  // The injections load only while their detail kind is registered, as Clear does. A failure
  // leaves through Fail, which is why the method has no false result of its own.
  for (TObjDependent d : Details())
    if (d == odPrsSlOncUslMedInj) {
      FInjLst->SetOwnerId(FId);
      if (!FInjLst->LoadFromDataSet()) Fail(FInjLst->LastError());
    }
  return true;
}

bool TPrsSlOncUslMed::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    // This query stays open while the row and its injections are read; that works because the
    // injection list opens on IBqryRead2.
    TIBQuery* q = OncOpenQuery(Qry()->IBqryRead1(),
                               QLatin1String(cPrsSlOncMedSelect) +
                                   QStringLiteral("WHERE (PrsSlOncUslMd.PRSSLONCUSLMD_ID = :ID)"),
                               {{QStringLiteral("ID"), FId}});
    const bool found = !q->IsEmpty();
    // Tested before the row is taken, so a medicine without an external code does not change the
    // object's fields.
    const bool withCode = found && !VarIsClear(q->FieldValue(QStringLiteral("MDPREPSCH_CD_EXT")));
    // The text is passed on through Fail so that a failed row or injection read ends in the catch
    // below.
    if (withCode && !LoadFromDataSet(q)) Fail(FLastError);
    // Closed before the missing code is reported, so that error does not leave the shared query
    // open.
    q->Close();
    // A stored medicine whose pair lost its external code cannot be written to the registry.
    if (found && !withCode) Fail(QStringLiteral("Для препарата не задан внешний код в схеме лечения"));
    // Also reached when no row was found: the load then succeeds and the members stay as they
    // were.
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsSlOncUslMed::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    auto has = [ds](const char* f) { return DataSetHasField(ds, QLatin1String(f)); };
    auto val = [ds](const char* f) { return ds->FieldValue(QLatin1String(f)); };
    // Columns absent from the dataset leave their members alone. The scheme name is not among the
    // columns read here; FindScheme supplies it.
    if (has("PRSSLONCUSLMD_ID")) FId = int(VarToIntDef(val("PRSSLONCUSLMD_ID"), -1));
    if (has("PRSSLONCUSL_ID")) FOwnerId = int(VarToIntDef(val("PRSSLONCUSL_ID"), -1));
    if (has("MDPREP_ID")) FMdPrepId = int(VarToIntDef(val("MDPREP_ID"), -1));
    if (has("MDPREP_CD")) FMdPrepCd = VarToStr(val("MDPREP_CD"));
    if (has("MDPREPSCH_CD_EXT")) FMdPrepSchCdExt = VarToStr(val("MDPREPSCH_CD_EXT"));
    if (has("MDTHRSCH_ID")) FMdThrSchId = int(VarToIntDef(val("MDTHRSCH_ID"), -1));
    if (has("MDTHRSCH_CD")) FMdThrSchCd = VarToStr(val("MDTHRSCH_CD"));
    if (has("PRSSLONC_DT") && !VarIsClear(val("PRSSLONC_DT"))) FPrsSlOncDt = val("PRSSLONC_DT").toDate();
    // Last, because the injections are loaded under the FId taken above.
    return LoadDetails();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsSlOncUslMed::DoDelete() {
  // The injections refer to the medicine by its id and so are removed before the base class
  // deletes the medicine row; if this fails the medicine is left in place.
  FSqlParams = {{QStringLiteral("ID"), FId}};
  if (!ExecSql(QStringLiteral("DELETE FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID = :ID"))) return false;
  return TObjModel::DoDelete();
}

bool TPrsSlOncUslMed::FindScheme() {
  FLastError.clear();
  // Reset before the search, so a failed lookup cannot leave the id and name of an earlier scheme
  // behind.
  FMdThrSchId = -1;
  FMdThrSchName.clear();
  if (!CheckDtMdObj()) return false;
  try {
    // Both the scheme and its link to a drug must cover the date. BETWEEN with a NULL end is not
    // true in SQL, so open periods need the second branch: a scheme from 01.01.2020 without an end
    // matches 15.03.2021 only through it. The link is matched by scheme code alone, whatever the
    // drug in FMdPrepId.
    TIBQuery* q = OncOpenQuery(
        Qry()->IBqryRead1(),
        QStringLiteral(
            "SELECT MdThrSch.MDTHRSCH_ID, MdThrSch.MDTHRSCH_NAME FROM MEDTHRSCH MdThrSch INNER JOIN MEDPREPSCH MdPrepSch "
            "ON (MdPrepSch.MDTHRSCH_CD = MdThrSch.MDTHRSCH_CD) WHERE (MdThrSch.MDTHRSCH_CD = :CD) AND ((:DT BETWEEN "
            "MdThrSch.MDTHRSCH_DT_BEG AND MdThrSch.MDTHRSCH_DT_END) OR ((MdThrSch.MDTHRSCH_DT_BEG <= :DT) AND "
            "(MdThrSch.MDTHRSCH_DT_END IS NULL))) AND ((:DT BETWEEN MdPrepSch.MDPREPSCH_DT_BEG AND "
            "MdPrepSch.MDPREPSCH_DT_END) OR ((MdPrepSch.MDPREPSCH_DT_BEG <= :DT) AND (MdPrepSch.MDPREPSCH_DT_END IS NULL)))"),
        {{QStringLiteral("CD"), FMdThrSchCd}, {QStringLiteral("DT"), FPrsSlOncDt}});
    const bool found = !q->IsEmpty();
    if (found) {
      // Several drugs linked to the scheme give several rows; the first one is enough, as the id
      // and name come from the scheme.
      FMdThrSchId = q->FieldByName(QStringLiteral("MDTHRSCH_ID"))->AsInteger();
      FMdThrSchName = q->FieldByName(QStringLiteral("MDTHRSCH_NAME"))->AsString();
    }
    q->Close();
    if (!found)
      FLastError = QStringLiteral("Значение поля '%1' не найдено в справочнике '%2'")
                       .arg(QStringLiteral("Схема лечения"), QStringLiteral("Схема лекарственной терапии (V024)"));
    return found;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

TPrsSlOncUslMedLst::TPrsSlOncUslMedLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSlOncUslMed>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlOncUslMedLst");
  FXmlItemName = QStringLiteral("PrsSlOncUslMedObj");
}

bool TPrsSlOncUslMedLst::FillList() {
  // The list is emptied but FOwnerId is still needed in the next statement, so Clear has to keep
  // it.
  Clear();
  return FillListFromSql(
      QStringLiteral("SELECT DISTINCT PRSSLONCUSLMD_ID FROM PERSSLONCUSLMED WHERE PRSSLONCUSL_ID = %1").arg(FOwnerId), true);
}

TDataSet* TPrsSlOncUslMedLst::OpenDataSet() {
  FLastError.clear();
  try {
    // Medicines whose pair has a NULL external code are filtered out here without an error. The
    // query is handed over open, and the caller reads it while injections go through IBqryRead2.
    return OncOpenQuery(FQry->IBqryRead1(),
                        QLatin1String(cPrsSlOncMedSelect) +
                            QStringLiteral("WHERE (PrsSlOncUslMd.PRSSLONCUSL_ID = :ID) AND (MdPrepSch.MDPREPSCH_CD_EXT IS "
                                           "NOT NULL) ORDER BY MdPrep.MDPREP_CD, MdThrSch.MDTHRSCH_CD"),
                        {{QStringLiteral("ID"), FOwnerId}});
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return nullptr;
  }
}
