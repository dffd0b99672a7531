/*
 * Stores patient cards in PERSCRD and tells who already holds a card number. The search looks for
 * the number in the department across all patients and returns the patient instead of a card key,
 * which Post turns into FFoundPrsCd and a log line.
 */
#include "UnPrsCrd.h"

#include "StrList.h"
#include "UnPodr.h"
#include "VarUtils.h"

const TPrsChildDef& TPrsCrd::Definition() {
  // The order matters: the count of 2 at the end makes PODR_ID and PRSCRD_NMB, with the owner, the
  // key for updates and deletes.
  static const TPrsChildDef def{"PERSCRD", "", "", "PRS_CD",
    {
     {"PODR_ID", TPrsColKind::Int},
     {"PRSCRD_NMB", TPrsColKind::Str},
     {"PRSCRD_DT_BEG", TPrsColKind::Date},
     {"PRSCRD_IN_ARCHIVE", TPrsColKind::Int},
     {"PRSCRD_NMB_EXT", TPrsColKind::Str},
     {"PRSCRD_SUFF_CD", TPrsColKind::Str},
    }, 2};
  return def;
}

TPrsCrd::TPrsCrd(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()), FPodr(std::make_unique<TPodr>(dtMdObj)) {}

// Defined here because the header only declares TPodr, and unique_ptr needs the full type to
// delete it.
TPrsCrd::~TPrsCrd() = default;

void TPrsCrd::Clear() {
  TPrsChild::Clear();
  FFoundPrsCd = -1;
  if (FPodr) FPodr->Clear();
}

// A card without a department (PODR_ID NULL) is found as one too, so a
// second post of the same patient does not add it again.
void TPrsCrd::GetFindSql(QString& sql) {
  const QVariant suff = Value(QStringLiteral("PRSCRD_SUFF_CD"));
  const bool noSuff = VarIsNull(suff) || suff.toString().isEmpty();
  sql = QStringLiteral("SELECT PRS_CD FROM PERSCRD WHERE (PODR_ID IS NOT DISTINCT FROM :PODR_ID) AND (PRSCRD_NMB = :PRSCRD_NMB) AND %1")
            .arg(noSuff ? QStringLiteral("(PRSCRD_SUFF_CD IS NULL)") : QStringLiteral("(PRSCRD_SUFF_CD = :PRSCRD_SUFF_CD)"));
  FSqlParams = {{QStringLiteral("PODR_ID"), Value(QStringLiteral("PODR_ID"))}, {QStringLiteral("PRSCRD_NMB"), Value(QStringLiteral("PRSCRD_NMB"))}};
  if (!noSuff) FSqlParams.emplace_back(QStringLiteral("PRSCRD_SUFF_CD"), suff);
}

bool TPrsCrd::Post(TStringList* log) {
  const bool browse = DataSetState() == dssBrowse;
  if (browse) FFoundPrsCd = -1;  // the list's edit after the find keeps the holder
  if (DataSetState() != dssEdit && FPodr->Id() != -1) SetValue(QStringLiteral("PODR_ID"), FPodr->Id());
  const QVariant suff = Value(QStringLiteral("PRSCRD_SUFF_CD"));
  // An empty suffix is stored as NULL because the search tests for a missing one with IS NULL.
  if (!VarIsNull(suff) && suff.toString().isEmpty()) SetValue(QStringLiteral("PRSCRD_SUFF_CD"), VarNull());  // written NULL
  if (!TPrsChild::Post(log)) return false;
  if (!browse || !Found() || !FFoundId.isValid() || FFoundId.isNull()) return true;
  FFoundPrsCd = FFoundId.toInt();
  // A number held by another patient is no failure. If patient 9 posts card 12 that patient 7
  // holds, FoundPrsCd is 7, the log names 7 and the result is true.
  if (FFoundPrsCd != FOwnerId && log)
    log->Add(QStringLiteral("Номер карты %1 в подразделении уже выдан пациенту %2").arg(VarToStr(Value(QStringLiteral("PRSCRD_NMB")))).arg(FFoundPrsCd));
  return true;
}

TPrsCrdLst::TPrsCrdLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsCrd>, dtMdObj, TPrsCrd::Definition(), "PrsCrd") {}
