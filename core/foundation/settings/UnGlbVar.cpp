/*
 * Moves program settings between the rows of table GLBVAR and the members of one TGlbVar. Two key
 * tables, one for the system (institution id -1) and one per institution, bind a row's code to a
 * member, and the member's type selects the conversion in both directions. Loading notes in FRead
 * what was stored, and saving uses that to write changed values alone. Synchronising inserts rows
 * for codes that have none. Loads use the read transaction; saves and synchronisations commit
 * their own write transaction, and these scope operations report a failure through
 * AppHandleException and return false.
 */
#include "UnGlbVar.h"

#include "AppHandlers.h"
#include "ConvText.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QHash>
#include <limits>
#include <variant>

#include "Overload.h"
#include "WriteScope.h"

namespace {


// One key of the store: its code, the member holding it, its default and
// whether a stored value that does not convert is skipped on loading.
struct TGlbKey {
  using TMember = std::variant<bool TGlbVar::*, quint8 TGlbVar::*, qint16 TGlbVar::*, qint32 TGlbVar::*,
                               QString TGlbVar::*, QVariant TGlbVar::*>;
  // Must equal the text in GLBV_CD exactly; FindKey looks it up with regard to case.
  const char* Code;
  // The alternative held here decides how the stored text is converted and which range is
  // accepted, so changing a member's type changes both.
  TMember Member;
  QVariant Def;
  // When true, a value that does not convert leaves the member as it was and loading goes on. When
  // false, the error ends the load of the whole scope, and LoadScope returns false.
  bool Guarded;
};

// System keys (LPU_ID = -1), in the order saves and synchronisations write them.
const std::vector<TGlbKey>& SysKeys() {
  // Built once and never changed afterwards: FindKey keeps pointers to the elements.
  static const std::vector<TGlbKey> keys{
      {"DSCH_CD_FIRST", &TGlbVar::DschCdFirst, -1, true},
      {"DSCH_CD_FIRST_SET", &TGlbVar::DschCdFirstSet, VarNull(), false},
      {"DSCH_CD_SECOND", &TGlbVar::DschCdSecond, -1, true},
      {"GLBV_DB_VERSION", &TGlbVar::GlbvDbVersion, QString(), true},
      {"ISHDZAB_ID_DEATH_STAC", &TGlbVar::IshdzabIdDeathStac, -1, true},
      {"ISHDZAB_ID_DEATH_DAYSTAC", &TGlbVar::IshdzabIdDeathDaystac, -1, true},
      {"RSLTOBR_ID_OK", &TGlbVar::RsltobrIdOk, VarNull(), false},
      {"SCST_ID_ORGANIZ", &TGlbVar::ScstIdOrganiz, VarNull(), false},
      {"SCST_ID_PENS", &TGlbVar::ScstIdPens, VarNull(), false},
      {"SCST_ID_UNORGANIZ", &TGlbVar::ScstIdUnorganiz, VarNull(), false},
      {"SCST_ID_WORKING", &TGlbVar::ScstIdWorking, VarNull(), false},
      {"SMB_SEP", &TGlbVar::SmbSep, QString(), true},
      {"TPP_CD_BUDGET", &TGlbVar::TppCdBudget, -1, true},
      {"TPP_CD_DMS", &TGlbVar::TppCdDms, -1, true},
      {"TPP_CD_OMS", &TGlbVar::TppCdOms, -1, true},
      {"TPP_CD_PAY", &TGlbVar::TppCdPay, -1, true},
      {"TPP_CD_OTHER", &TGlbVar::TppCdOther, -1, true},
      {"USLGRP_CD_AMBUL", &TGlbVar::UslgrpCdAmbul, -1, true},
      {"USLGRP_CD_DAYSTAC", &TGlbVar::UslgrpCdDaystac, -1, true},
      {"USLGRP_CD_STAC", &TGlbVar::UslgrpCdStac, -1, true},
      {"USLTP_ID_STD", &TGlbVar::UsltpIdStd, -1, false},
      {"USLTP_ID_EXP", &TGlbVar::UsltpIdExp, -1, false},
      {"UNLOAD_DLL", &TGlbVar::UnloadDll, false, false},
      {"VISGL_CD_PROFIL_SET", &TGlbVar::VisglCdProfilSet, QString(), true},
      {"VISGL_CD_ZABOL_SET", &TGlbVar::VisglCdZabolSet, QString(), true},
      {"WEIGHT_BITH_MIN_NORM", &TGlbVar::WeightBithMinNorm, 2000, true},
  };
  return keys;
}

// Per-institution keys, in their write order.
const std::vector<TGlbKey>& LpuKeys() {
  static const std::vector<TGlbKey> keys{
      {"ANONIM_NMB", &TGlbVar::AnonimNmb, 0, true},
      {"CNTRCT_EXCTV_REQ", &TGlbVar::CntrctExctvReq, false, false},
      {"CNTRCTITM_EXCTV_REQ", &TGlbVar::CntrctitmExctvReq, false, false},
      {"GLBV_DAY_BEG", &TGlbVar::GlbvDayBeg, 1, true},
      {"GLBV_MONTH_INDIC_BEG", &TGlbVar::GlbvMonthIndicBeg, 0, true},
      {"IS_CNTRCT_ACT_PRINT", &TGlbVar::IsCntrctActPrint, true, false},
      {"IS_CNTRCT_ANNX_PRINT", &TGlbVar::IsCntrctAnnxPrint, true, false},
      {"IS_CNTRCT_REPRES_SINGLE", &TGlbVar::IsCntrctRepresSingle, true, false},
      {"IS_LINK_PERSON", &TGlbVar::IsLinkPerson, false, false},
      {"IS_MDHLP_DAYSTAC_SPEC", &TGlbVar::IsMdhlpDaystacSpec, false, false},
      {"IS_PRS_IDS_PAY_PRINT", &TGlbVar::IsPrsIdsPayPrint, true, false},
      {"IS_PUBLIC_USL_NAME_CHECK", &TGlbVar::IsPublicUslNameCheck, false, false},
      {"IS_PRINT_SECOND_PAGE", &TGlbVar::IsPrintSecondPage, false, false},
      {"IS_CALC_PRSCERTIFPAY_NMB", &TGlbVar::IsCalcPrscertifpayNmb, false, false},
      {"LPU_ADDR_DESCR", &TGlbVar::LpuAddrDescr, VarNull(), false},
      {"LPU_TEL", &TGlbVar::LpuTel, VarNull(), false},
      {"LPU_ADDR_DESCR_HSPLST", &TGlbVar::LpuAddrDescrHsplst, VarNull(), false},
      {"LPU_BANK_DESCR", &TGlbVar::LpuBankDescr, VarNull(), false},
      {"LPU_BANK_NAME", &TGlbVar::LpuBankName, VarNull(), false},
      {"LPU_BANK_BIC", &TGlbVar::LpuBankBic, VarNull(), false},
      {"LPU_BANK_OP_ACC", &TGlbVar::LpuBankOpAcc, VarNull(), false},
      {"LPU_BANK_CR_ACC", &TGlbVar::LpuBankCrAcc, VarNull(), false},
      {"LPU_BOOKKEEPER_MAIN", &TGlbVar::LpuBookkeeperMain, VarNull(), false},
      {"LPU_CNTRCT_DESCR", &TGlbVar::LpuCntrctDescr, VarNull(), false},
      {"LPU_NAME_HSPLST", &TGlbVar::LpuNameHsplst, VarNull(), false},
      {"LPU_OGRN", &TGlbVar::LpuOgrn, VarNull(), false},
      {"LPU_OKFS", &TGlbVar::LpuOkfs, VarNull(), false},
      {"LPU_OKONH", &TGlbVar::LpuOkonh, VarNull(), false},
      {"LPU_OKOPF", &TGlbVar::LpuOkopf, VarNull(), false},
      {"LPU_OKPO", &TGlbVar::LpuOkpo, VarNull(), false},
      {"LPU_OKVED", &TGlbVar::LpuOkved, VarNull(), false},
      {"LPU_REPRES_HEADER", &TGlbVar::LpuRepresHeader, VarNull(), false},
      {"LPU_REPRES_FOOTER", &TGlbVar::LpuRepresFooter, VarNull(), false},
      {"LPU_OID", &TGlbVar::LpuOid, QString(), false},
      {"MM_STEP", &TGlbVar::MmStep, 15, true},
      {"PAYMASTER_FROM_CRM", &TGlbVar::PaymasterFromCrm, false, false},
      {"PAYMENT_MODE", &TGlbVar::PaymentMode, 1, false},
      {"PODR_ID_POLIKL_SET", &TGlbVar::PodrIdPoliklSet, QString(), true},
      {"PRSCRD_NMB_TP", &TGlbVar::PrscrdNmbTp, 0, true},
      {"PRSSL_VIS_DT_MAX_CHECK", &TGlbVar::PrsslVisDtMaxCheck, true, false},
      {"PUBLIC_USL_NAME_CHECK", &TGlbVar::PublicUslNameCheck, QString(), true},
      {"OSSID_PRSCRD_NMB_EXT", &TGlbVar::OssidPrscrdNmbExt, false, false},
      {"RGN_CD_MAIN", &TGlbVar::RgnCdMain, QString(), true},
      {"TITLE_BOOKKEEPER_MAIN", &TGlbVar::TitleBookkeeperMain, VarNull(), false},
      {"USL_CD_HOME_SET", &TGlbVar::UslCdHomeSet, QString(), true},
      {"USE_DISP_UCH", &TGlbVar::UseDispUch, false, false},
      {"USE_CONTR", &TGlbVar::UseContr, false, false},
      {"USE_HSP_SHEET", &TGlbVar::UseHspSheet, false, false},
      {"USE_UCH", &TGlbVar::UseUch, false, false},
      {"USE_PHONE_MASK", &TGlbVar::UsePhoneMask, false, false},
  };
  return keys;
}

const std::vector<TGlbKey>& ScopeKeys(bool system) { return system ? SysKeys() : LpuKeys(); }

// The two scopes have separate indexes, so a system code in an institution's row is unknown there,
// and the other way round. Null means an unknown code.
const TGlbKey* FindKey(bool system, const QString& code) {
  // The hash points into the static vectors instead of copying keys, which works because their
  // elements do not move.
  static const auto index = [](const std::vector<TGlbKey>& keys) {
    QHash<QString, const TGlbKey*> h;
    for (const TGlbKey& k : keys) h.insert(QLatin1String(k.Code), &k);
    return h;
  };
  static const QHash<QString, const TGlbKey*> sys = index(SysKeys());
  static const QHash<QString, const TGlbKey*> lpu = index(LpuKeys());
  return (system ? sys : lpu).value(code, nullptr);
}

// SyncScope fills a missing row of this key from another member instead of its own.
const char* const cDschCdFirstSet = "DSCH_CD_FIRST_SET";
// The LPU_ID under which system rows are stored; LpuId uses the same number for "no institution
// chosen".
const int cSysLpuId = -1;

// A default has to fit its member, since the casts do not check: -1 would become 255 in a quint8
// but stays -1 in a qint16. A QVariant member starts as Null without Def being read.
void SetGlbDefault(TGlbVar& g, const TGlbKey& k) {
  std::visit(TOverload{[&](bool TGlbVar::*m) { g.*m = k.Def.toBool(); },
                       [&](quint8 TGlbVar::*m) { g.*m = quint8(k.Def.toInt()); },
                       [&](qint16 TGlbVar::*m) { g.*m = qint16(k.Def.toInt()); },
                       [&](qint32 TGlbVar::*m) { g.*m = k.Def.toInt(); },
                       [&](QString TGlbVar::*m) { g.*m = k.Def.toString(); },
                       [&](QVariant TGlbVar::*m) { g.*m = VarNull(); }},
             k.Member);
}

// The stored text of a value: decimal, 1/0, the text, or Null.
QVariant StoredValue(const TGlbVar& g, const TGlbKey& k) {
  return std::visit(
      TOverload{[&](bool TGlbVar::*m) { return QVariant(g.*m ? QStringLiteral("1") : QStringLiteral("0")); },
                [&](quint8 TGlbVar::*m) { return QVariant(QString::number(g.*m)); },
                [&](qint16 TGlbVar::*m) { return QVariant(QString::number(g.*m)); },
                [&](qint32 TGlbVar::*m) { return QVariant(QString::number(g.*m)); },
                [&](QString TGlbVar::*m) { return QVariant(g.*m); },
                [&](QVariant TGlbVar::*m) {
                  // An unset variant goes to the table as Null, not as empty text.
                  return VarIsClear(g.*m) ? VarNull() : QVariant(VarToStr(g.*m));
                }},
      k.Member);
}

// A stored value as an integer within [lo, hi]; raises EConvertError.
qint64 StoredInteger(const QVariant& v, qint64 lo, qint64 hi) {
  // Null is an error for numbers and Booleans alike; for a guarded key LoadScope then keeps the
  // value the member had.
  if (VarIsNull(v)) throw EConvertError(NotIntMsg(QString()));
  const QString text = VarToStr(v).trimmed();
  const auto n = StrToInt64(text);
  // A number out of range fails like text that is no number: "300" for a quint8 exceeds 255 and
  // raises, while " 15 " is trimmed and gives 15.
  if (!n || *n < lo || *n > hi) throw EConvertError(NotIntMsg(text));
  return *n;
}

template <class T>
T StoredInt(const QVariant& v) {
  // The limits of T are the accepted range, so the cast cannot lose digits.
  return T(StoredInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Puts a stored value into the key's member; raises EConvertError.
void AssignStored(TGlbVar& g, const TGlbKey& k, const QVariant& v) {
  // Just the number 1 is true: "0" and "2" both give false, and "abc" raises. Text members take a
  // value without such a check, and variant members keep it as it came, Null included.
  std::visit(TOverload{[&](bool TGlbVar::*m) { g.*m = StoredInt<qint32>(v) == 1; },
                       [&](quint8 TGlbVar::*m) { g.*m = StoredInt<quint8>(v); },
                       [&](qint16 TGlbVar::*m) { g.*m = StoredInt<qint16>(v); },
                       [&](qint32 TGlbVar::*m) { g.*m = StoredInt<qint32>(v); },
                       [&](QString TGlbVar::*m) { g.*m = VarToStr(v); },
                       [&](QVariant TGlbVar::*m) { g.*m = v; }},
             k.Member);
}

// The parameter names :P0, :P1, ... of a statement.
QString ParamName(int i) { return QStringLiteral("P%1").arg(i); }

// Shortens the member itself, so after a save the program also sees the cut text. Null and values
// that are not text stay as they are.
void CutDescr(QVariant& v) {
  if (VarIsStr(v) && v.toString().size() > TGlbVar::cMaxDescrLen) v = v.toString().left(TGlbVar::cMaxDescrLen);
}

}  // namespace

// The data module is kept as a plain pointer and used again by later saves, so it must outlive
// this object. Reads and writes get separate queries because they run in different transactions.
TGlbVar::TGlbVar(TDtMdObj* dtMdObj)
    : FDtMdObj(dtMdObj), FIBqryRead1(std::make_unique<TIBSQL>()), FIBqryWrite(std::make_unique<TIBSQL>()) {
  FIBqryRead1->SetDatabase(FDtMdObj->Database());
  FIBqryRead1->SetTransaction(FDtMdObj->IBTrRead());
  FIBqryWrite->SetDatabase(FDtMdObj->Database());
  FIBqryWrite->SetTransaction(FDtMdObj->IBTrWrite());
  InitValues();
}

TGlbVar::~TGlbVar() { FSqlLst.clear(); }

// Returns to the state with no institution chosen. System and institution keys both get their
// defaults, so loading has to follow before stored settings are seen.
void TGlbVar::InitValues() {
  FSqlLst.clear();
  LpuId = -1;
  LpuCd.clear();
  LpuName.clear();
  LpuNameSh.clear();
  ErrMsg.clear();
  for (const TGlbKey& k : SysKeys()) SetGlbDefault(*this, k);
  RunsUnderWine = false;
  ResetLpuKeys();
}

void TGlbVar::ResetLpuKeys() {
  for (const TGlbKey& k : LpuKeys()) SetGlbDefault(*this, k);
}

bool TGlbVar::LpuIsEnabled(int id) {
  // -1 stands for the system scope and is no institution, so the table is not asked.
  if (id == -1) return false;
  TIBSQL& q = *FIBqryRead1;
  q.SetSQL(QStringLiteral("SELECT LPU_ID FROM LPU WHERE (LPU_ID = :ID) AND (LPU_ENABLED = 1)"));
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
  q.ExecQuery();
  const bool found = !q.Eof();
  q.Close();
  return found;
}

// An enabled institution gets its code and names. One that is missing or disabled turns LpuId back
// to -1, and a failed query keeps the id without names. The names are cleared first so that none
// of these outcomes shows those of the institution chosen before.
void TGlbVar::SetLpu(int id) {
  LpuId = id;
  LpuCd.clear();
  LpuName.clear();
  LpuNameSh.clear();
  if (id == -1) return;
  try {
    TIBSQL& q = *FIBqryRead1;
    q.SetSQL(QStringLiteral(
        "SELECT LPU_CD, LPU_NAME, LPU_NAME_SH FROM LPU WHERE (LPU_ID = :ID) AND (LPU_ENABLED = 1)"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.ExecQuery();
    if (q.Eof()) {
      LpuId = -1;
    } else {
      LpuCd = q.FieldByName(QStringLiteral("LPU_CD")).AsString();
      LpuName = q.FieldByName(QStringLiteral("LPU_NAME")).AsString();
      LpuNameSh = q.FieldByName(QStringLiteral("LPU_NAME_SH")).AsString();
    }
    q.Close();
  } catch (const std::exception&) {
    // The names stay empty; the id is kept.
    LpuCd.clear();
    LpuName.clear();
    LpuNameSh.clear();
  }
}

// Asks Firebird's own catalogue whether GLBVAR has the column. Catalogue names can come padded
// with blanks, hence the trim before comparing. Errors go to the caller.
bool TGlbVar::HasLpuIdField() {
  TIBSQL& q = *FIBqryRead1;
  q.SetSQL(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                          "WHERE (RDB$RELATION_NAME = 'GLBVAR') AND (RDB$SYSTEM_FLAG = 0)"));
  bool found = false;
  for (q.ExecQuery(); !q.Eof() && !found; q.Next())
    found = q.Fields(0).AsString().trimmed() == QLatin1String("LPU_ID");
  q.Close();
  return found;
}

// Looks through the read transaction, so inserts still pending in the write transaction are not
// seen. Errors go to the caller, where SyncScope reports them.
bool TGlbVar::KeyExists(int lpuId, const QString& code) {
  TIBSQL& q = *FIBqryRead1;
  q.SetSQL(QStringLiteral("SELECT GLBV_CD FROM GLBVAR WHERE (LPU_ID = :LPU) AND (GLBV_CD = :CD)"));
  q.ParamByName(QStringLiteral("LPU")).SetAsInteger(lpuId);
  q.ParamByName(QStringLiteral("CD")).SetAsString(code);
  q.ExecQuery();
  const bool found = !q.Eof();
  q.Close();
  return found;
}

// System members are not reset first: a code without a row keeps the value it has now, unlike in
// LoadLpuKeys.
bool TGlbVar::LoadSysKeys() { return LoadScope(true, cSysLpuId); }

bool TGlbVar::LoadLpuKeys(int lpuId) {
  // Without the reset, a code that has no row here would keep the value of the institution loaded
  // before.
  ResetLpuKeys();
  return LoadScope(false, lpuId);
}

// Fills the members from the rows of one scope. An error stops the loop but undoes nothing: keys
// read before it keep their loaded values.
bool TGlbVar::LoadScope(bool system, int lpuId) {
  TIBSQL& q = *FIBqryRead1;
  try {
    // An older GLBVAR without LPU_ID holds system keys only.
    const bool byLpu = !system || HasLpuIdField();
    q.SetSQL(QStringLiteral("SELECT GLBV_CD, GLBV_VALUE FROM GLBVAR %1ORDER BY GLBV_CD")
                 .arg(byLpu ? QStringLiteral("WHERE (LPU_ID = :LPU) ") : QString()));
    // The parameter exists in the statement just when the WHERE clause was added, so it is bound
    // under the same condition.
    if (byLpu) q.ParamByName(QStringLiteral("LPU")).SetAsInteger(system ? cSysLpuId : lpuId);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      const TGlbKey* k = FindKey(system, q.Fields(0).AsString());
      if (!k) continue;
      try {
        const QVariant stored = q.Fields(1).AsVariant();
        AssignStored(*this, *k, stored);
        // Keeps two texts: the one in the row and the one the member would write back. A stored
        // "007" in an integer member gives {"007", "7"}, so an untouched member is not taken for a
        // change at the next save. A value skipped by the guard gets no entry here.
        if (byLpu) FRead[{system ? cSysLpuId : lpuId, QString::fromLatin1(k->Code)}] = {stored, StoredValue(*this, *k)};
      } catch (const EConvertError&) {
        if (!k->Guarded) throw;
      }
    }
    q.Close();
    return true;
  } catch (const std::exception& e) {
    // The error may have come in the middle of the rows; the query is shared by the other reading
    // methods and must not stay open.
    if (q.Open()) q.Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// Runs the collected statements in order and neither commits nor catches: the caller ends the
// transaction, so its statements succeed or fail together.
void TGlbVar::ExecStatements() {
  TIBSQL& q = *FIBqryWrite;
  for (const TStmt& s : FSqlLst) {
    // Setting the text again is skipped when it is unchanged, so a run of equal inserts differs in
    // parameters alone.
    if (q.SQL() != s.Sql) q.SetSQL(s.Sql);
    for (int i = 0; i < s.Values.size(); ++i) q.ParamByName(ParamName(i)).SetAsVariant(s.Values[i]);
    q.ExecQuery();
    q.Close();
  }
}

bool TGlbVar::SaveSysKeys() { return SaveScope(true, cSysLpuId); }
bool TGlbVar::SaveLpuKeys(int lpuId) { return SaveScope(false, lpuId); }

bool TGlbVar::SaveScope(bool system, int lpuId) {
  // Cutting comes before the comparison below, so the shortened text is what gets compared and
  // written.
  if (!system) {
    CutDescr(LpuBankDescr);
    CutDescr(LpuCntrctDescr);
  }
  // A key read: written only when changed since, checked against the value
  // stored then; a key never read, against the value stored at the save (a key
  // without a row is not written).
  // The settings commit their own rows: a caller's pending write is refused.
  TWriteScope scope(FDtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  try {
    TIBSQL& q = *FIBqryWrite;
    // Gathered during the loop and put into FRead after the commit, so a save that is rolled back
    // does not record its new values as stored.
    std::vector<std::pair<QString, QVariant>> written;
    for (const TGlbKey& k : ScopeKeys(system)) {
      const QString code = QString::fromLatin1(k.Code);
      const QVariant now = StoredValue(*this, k);
      auto read = FRead.find({lpuId, code});
      if (read == FRead.end()) {
        q.SetSQL(QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE (LPU_ID = :LPU_ID) AND (GLBV_CD = :GLBV_CD)"));
        q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
        q.ParamByName(QStringLiteral("GLBV_CD")).SetAsString(code);
        q.ExecQuery();
        const bool has = !q.Eof();
        const QVariant stored = has ? q.Fields(0).AsVariant() : QVariant();
        q.Close();
        if (!has) continue;
        // With no load to compare to, the row's text stands for both halves of the pair. The
        // comparison is then by text: a row "007" against a member giving "7" counts as a change.
        read = FRead.insert({{lpuId, code}, {stored, stored}}).first;
      }
      written.emplace_back(code, now);
      TChangedColumns changes;
      // The order matters: the new value, then the member's text at loading, which decides whether
      // it changed, then the row's text, which the update checks against.
      changes.Add(QStringLiteral("GLBV_VALUE"), now, read->second.second, read->second.first);
      if (changes.Empty()) continue;
      q.SetSQL(changes.Sql(QStringLiteral("GLBVAR"), QStringLiteral("(LPU_ID = :LPU_ID) AND (GLBV_CD = :GLBV_CD)")));
      q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
      q.ParamByName(QStringLiteral("GLBV_CD")).SetAsString(code);
      for (const auto& [name, value] : changes.Params()) q.ParamByName(name).SetAsVariant(value);
      q.ExecQuery();
      // Taken while the query is still open. If the check below raises, the catch rolls back the
      // updates of the earlier keys too, so a scope is saved whole or not at all.
      const int rows = q.RowsAffected();
      q.Close();
      RefuseUnlessRowWritten(rows);
    }
    tr->Commit();
    for (const auto& [code, now] : written) FRead[{lpuId, code}] = {now, now};
    return true;
  } catch (const std::exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    AppHandleException(nullptr, e);
    return false;
  }
}

// New system rows get the members' current values, which are the defaults unless something was
// loaded or set before.
bool TGlbVar::SyncSysKeys() { return SyncScope(true, cSysLpuId); }

bool TGlbVar::SyncLpuKeys(int lpuId) {
  // New rows thus get defaults and not the settings of another institution. The members also hold
  // defaults afterwards, so LoadLpuKeys has to follow to bring back stored values.
  ResetLpuKeys();
  return SyncScope(false, lpuId);
}

bool TGlbVar::SyncScope(bool system, int lpuId) {
  // The settings commit their own rows: a caller's pending write is refused.
  TWriteScope scope(FDtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  try {
    // Rows of codes this program does not know are kept: they may belong to
    // a newer version of the program.
    FSqlLst.clear();
    for (const TGlbKey& k : ScopeKeys(system)) {
      const QString code = QString::fromLatin1(k.Code);
      // An existing row is left alone whatever its value; synchronising adds rows and never
      // updates them.
      if (KeyExists(lpuId, code)) continue;
      // The set starts with the single first code: with DschCdFirst equal to 5 the new row gets
      // "5", where its own default would have given Null.
      const QVariant value =
          qstrcmp(k.Code, cDschCdFirstSet) == 0 ? QVariant(QString::number(DschCdFirst)) : StoredValue(*this, k);
      FSqlLst.push_back(
          {QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (:P0, :P1, :P2)"),
           {lpuId, code, value}});
    }
    // The inserts wait until the lookups are done and then share one commit, so a failure among
    // them leaves no partly filled scope.
    ExecStatements();
    tr->Commit();
    return true;
  } catch (const std::exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    AppHandleException(nullptr, e);
    return false;
  }
}

// The database version must be a leading part of the program's: "2.5" accepts program "2.5.13" but
// not "2.6.1". A database version with more parts than the program's is refused, and so is an
// empty one.
bool TGlbVar::DbVersionAccepts(const QString& programVersion, const QString& dbVersion) {
  const QStringList db = dbVersion.trimmed().split(QLatin1Char('.'));
  const QStringList prog = programVersion.trimmed().split(QLatin1Char('.'));
  if (dbVersion.trimmed().isEmpty() || db.size() > prog.size()) return false;
  for (qsizetype i = 0; i < db.size(); ++i) {
    const auto a = StrToInt64(db[i]);
    const auto b = StrToInt64(prog[i]);
    // Parts that are both numbers compare by value, so "05" equals "5"; otherwise the trimmed
    // texts must be the same.
    if (a && b ? *a != *b : db[i].trimmed() != prog[i].trimmed()) return false;
  }
  return true;
}

// GlbvDbVersion is empty by default, so before the system keys are loaded the answer is false.
bool TGlbVar::IsDbVersionAccepted(const QString& programVersion) const {
  return DbVersionAccepts(programVersion, GlbvDbVersion);
}

// Reads the counter and returns the number after it without storing anything; SaveAnonimNmb stores
// it. The result has at least four digits: "41" gives "0042" and "12345" gives "12346". After an
// error, which is reported, the result is empty.
QString TGlbVar::GetNextAnonimNmb() {
  TIBSQL& q = *FIBqryRead1;
  try {
    // The counter is shared by the institutions; it is read from one row,
    // the first by institution id (SaveAnonimNmb writes every row).
    q.SetSQL(QStringLiteral(
        "SELECT FIRST 1 GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'ANONIM_NMB' ORDER BY LPU_ID"));
    q.ExecQuery();
    const QString text = q.Eof() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    const auto n = StrToInt(text);
    // A missing row arrives here as empty text and is refused as no integer. The largest int is
    // refused too, because adding 1 would overflow.
    if (!n || *n == std::numeric_limits<int>::max())
      throw EConvertError(NotIntMsg(text));
    return QString::number(*n + 1).rightJustified(4, QLatin1Char('0'));
  } catch (const std::exception& e) {
    if (q.Open()) q.Close();
    AppHandleException(nullptr, e);
    return {};
  }
}

// Stores the number without its padding, so "0042" is written as "42". The error text is left in
// ErrMsg for the caller and not shown here.
bool TGlbVar::SaveAnonimNmb(const QString& number) {
  ErrMsg.clear();
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  // A transaction the caller opened is the caller's to end.
  const bool own = !tr->InTransaction();
  try {
    if (own) tr->StartTransaction();
    const auto n = StrToInt(number.trimmed());
    if (!n) throw EConvertError(NotIntMsg(number));
    FSqlLst.clear();
    FSqlLst.push_back({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = :P0 WHERE GLBV_CD = 'ANONIM_NMB'"),
                       {QString::number(*n)}});
    ExecStatements();
    if (own) tr->Commit();
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    if (own && tr->InTransaction()) tr->Rollback();
    return false;
  }
}

TGlbVar* gGlbVar = nullptr;

// The first call creates the object with its data module; later calls return that object and
// ignore the argument.
TGlbVar* GlbVarGet(TDtMdObj* dtMdObj) {
  if (!gGlbVar) gGlbVar = new TGlbVar(dtMdObj);
  return gGlbVar;
}

// Pointers handed out earlier become invalid. Resetting to null lets a later GlbVarGet create a
// new object and makes a second call harmless.
void GlbVarFree() {
  delete gGlbVar;
  gGlbVar = nullptr;
}
