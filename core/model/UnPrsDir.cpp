/*
 * Stores referrals in PERSDIR, at most one looked up per patient, institution and day. Post first
 * turns the attached institution and operation into key columns and tidies the values, and then
 * the base searches and inserts. A referral found is left as stored.
 */
#include "UnPrsDir.h"

#include "UnLPU.h"
#include "UnOperation.h"
#include "VarUtils.h"

const TPrsChildDef& TPrsDir::Definition() {
  // The names serve both as table columns and as XML element names, so renaming one changes both.
  static const TPrsChildDef def{"PERSDIR", "PRSDIR_CD", "GEN_PRSDIR_CD", "PRS_CD",
    {
     {"CNTRCTTP_ID", TPrsColKind::Int},
     {"DIRKND_ID", TPrsColKind::Int},
     {"DSUN_CD", TPrsColKind::Str},
     {"JOB_ID", TPrsColKind::Int},
     {"LPU_ID", TPrsColKind::Int},
     {"LPU_ID_TO", TPrsColKind::Int},
     {"MDPRSSET_ID", TPrsColKind::Int},
     {"MTHDGNSTD_ID", TPrsColKind::Int},
     {"OPER_ID", TPrsColKind::Int},
     {"PODR_ID", TPrsColKind::Int},
     {"PRSDIR_DESCR", TPrsColKind::Str},
     {"PRSDIR_DT", TPrsColKind::Date},
     {"PRSDIR_DT_END", TPrsColKind::Date},
     {"PRSDIR_MSE", TPrsColKind::Int},
     {"PRSDIR_NMB", TPrsColKind::Str},
     {"PRSDIR_PRSCS_DT", TPrsColKind::Date},
     {"PRSDIR_SM", TPrsColKind::Num},
     {"PRSDIR_TAL_DT", TPrsColKind::Date},
     {"PRSDIR_TAL_NMB", TPrsColKind::Str},
     {"PRSINS_ID", TPrsColKind::Int},
     {"PRSSLONC_ID", TPrsColKind::Int},
     {"RGN_CD", TPrsColKind::Str},
    }, 0};
  return def;
}

TPrsDir::TPrsDir(TDtMdObj* dtMdObj)
    : TPrsChild(dtMdObj, Definition()), FLpu(std::make_unique<TLPU>(dtMdObj)), FOper(std::make_unique<TOper>(dtMdObj)) {
  // Id takes the key of a referral already stored, and the list's edit post after the find then
  // writes nothing over it.
  SetAdoptFoundId(true);
  SetKeepFoundRow(true);
}

TPrsDir::~TPrsDir() = default;

void TPrsDir::Clear() {
  TPrsChild::Clear();
  if (FLpu) FLpu->Clear();
  if (FOper) FOper->Clear();
}

void TPrsDir::GetFindSql(QString& sql) {
  // Replaces the base search by key. With a Null institution or date the "=" tests match no row,
  // so such a referral counts as new.
  sql = QStringLiteral("SELECT PRSDIR_CD FROM PERSDIR WHERE (PRS_CD = :PRS_CD) AND (LPU_ID = :LPU_ID) AND (PRSDIR_DT = :PRSDIR_DT)");
  FSqlParams = {{QStringLiteral("PRS_CD"), FOwnerId},
                {QStringLiteral("LPU_ID"), Value(QStringLiteral("LPU_ID"))},
                {QStringLiteral("PRSDIR_DT"), Value(QStringLiteral("PRSDIR_DT"))}};
}

bool TPrsDir::Post(TStringList* log) {
  if (DataSetState() != dssEdit) {
    // This has to come before the base post, because the search reads LPU_ID from the column
    // values.
    if (FLpu->Id() != -1) SetValue(QStringLiteral("LPU_ID"), FLpu->Id());
    if (FOper->Id() != -1) SetValue(QStringLiteral("OPER_ID"), FOper->Id());
    // A caller may pass -1 for "none", for example through SetDirKndId; it is stored as NULL
    // instead of as a key.
    for (const char* col : {"DIRKND_ID", "MTHDGNSTD_ID", "OPER_ID", "PRSSLONC_ID"}) {
      const QVariant v = Value(QLatin1String(col));
      if (!VarIsNull(v) && v.toInt() == -1) SetValue(QLatin1String(col), VarNull());
    }
    const QVariant nmb = Value(QStringLiteral("PRSDIR_NMB"));
    if (!VarIsNull(nmb) && nmb.toString().isEmpty()) SetValue(QStringLiteral("PRSDIR_NMB"), VarNull());
    // Replaces whatever value was set or loaded from XML.
    SetValue(QStringLiteral("PRSDIR_MSE"), 0);
  }
  return TPrsChild::Post(log);
}

TPrsDirLst::TPrsDirLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsDir>, dtMdObj, TPrsDir::Definition(), "PrsDir") {}
