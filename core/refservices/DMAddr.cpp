/*
 * Builds one-line address texts from classifier keys or from a comma-joined description, and
 * resolves typed names back to keys and codes. The parts travel in a TAddrParts, filled by
 * splitting a description or from a stored procedure row, and PatientText or ClassifierPieces then
 * lays them out. Several methods share the query FIBQry and replace its SQL on each use, so they
 * close it before setting a new statement and copy the values out before closing it again.
 * GetKladrByCd works on a query of its own, whose SQL is fixed in the constructor.
 */
#include "DMAddr.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QStringList>

TDtMdAddr* gDtMdAddr = nullptr;

namespace {

// The ten texts of an address in description order.
QString TAddrParts::* const kDescrOrder[] = {
    &TAddrParts::RgnName,  &TAddrParts::RgnSocr,   &TAddrParts::DistrName, &TAddrParts::DistrSocr,
    &TAddrParts::TownName, &TAddrParts::TownSocr,  &TAddrParts::NaspnName, &TAddrParts::NaspnSocr,
    &TAddrParts::StrtName, &TAddrParts::StrtSocr};

// The parameters of GET_ADDR_ID_FROM_DESCR: the five names, then the five
// abbreviations.
struct TPartCol {
  // Serves as a parameter name in kDescrParams and as a column name in kUnpackCols, so it has to
  // match the procedure's own spelling.
  const char* Name;
  QString TAddrParts::*Member;
};
// The order of the rows is the order of the call: GetAddrIdFromDescr writes them out as positional
// arguments, so swapping two rows would pass, say, a district as a town.
const TPartCol kDescrParams[] = {
    {"RGN_NAME", &TAddrParts::RgnName},   {"DISTR_NAME", &TAddrParts::DistrName},
    {"TOWN_NAME", &TAddrParts::TownName}, {"NASPN_NAME", &TAddrParts::NaspnName},
    {"STRT_NAME", &TAddrParts::StrtName}, {"RGN_SOCR", &TAddrParts::RgnSocr},
    {"DISTR_SOCR", &TAddrParts::DistrSocr}, {"TOWN_SOCR", &TAddrParts::TownSocr},
    {"NASPN_SOCR", &TAddrParts::NaspnSocr}, {"STRT_SOCR", &TAddrParts::StrtSocr}};

// The output row of ADDR_UNPACK_KLADR.
const TPartCol kUnpackCols[] = {
    {"RGN_CD", &TAddrParts::RgnCd},         {"DISTR_CD", &TAddrParts::DistrCd},
    {"TOWN_CD", &TAddrParts::TownCd},       {"NASPN_CD", &TAddrParts::NaspnCd},
    {"STRT_CD", &TAddrParts::StrtCd},       {"RGN_NAME", &TAddrParts::RgnName},
    {"DISTR_NAME", &TAddrParts::DistrName}, {"TOWN_NAME", &TAddrParts::TownName},
    {"NASPN_NAME", &TAddrParts::NaspnName}, {"STRT_NAME", &TAddrParts::StrtName},
    {"RGN_SOCR", &TAddrParts::RgnSocr},     {"DISTR_SOCR", &TAddrParts::DistrSocr},
    {"TOWN_SOCR", &TAddrParts::TownSocr},   {"NASPN_SOCR", &TAddrParts::NaspnSocr},
    {"STRT_SOCR", &TAddrParts::StrtSocr}};

// The width of the texts GET_ADDR_ID_FROM_DESCR takes.
constexpr int kMaxDescrPart = 240;

// House, building, structure and flat of an address as read from a row.
struct THouse {
  // Kept as variants because PatientText may have to tell Null from a blank text when it decides
  // on a prefix.
  QVariant HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit;
  QString Kv;
};

// Region and district in a patient text: "name kind., ".
QString NameFirstPiece(const QString& name, const QString& socr) {
  return name.isEmpty() ? QString() : QStringLiteral("%1 %2., ").arg(name, socr);
}

// Town, settlement and street in a patient text: "kind. name" or the name
// alone when it has no kind, followed by the tail.
QString KindFirstPiece(const QString& name, const QString& socr, const QString& tail) {
  // A part without a name vanishes together with its tail, so no stray separator is left behind.
  if (name.isEmpty()) return QString();
  return (socr.isEmpty() ? name : QStringLiteral("%1. %2").arg(socr, name)) + tail;
}

QString Trimmed(const QVariant& v) { return VarToStr(v).trimmed(); }

// The patient address text. byText: a house part gets its prefix when its
// number and letter texts, joined and trimmed, are not empty, and the flat
// when its text is not empty (the stored row); otherwise when the number or
// letter is not Null and the trimmed flat is not empty (the address object).
QString PatientText(const TAddrParts& p, bool withRegion, const THouse& h, bool byText) {
  // Example without a region: town "Тула" of kind "г", street "Ленина" of kind "ул", house 5 with
  // letter "а" give "г. Тула, ул. Ленина, д.5а".
  QString t;
  if (withRegion) t += NameFirstPiece(p.RgnName, p.RgnSocr);
  t += NameFirstPiece(p.DistrName, p.DistrSocr);
  t += KindFirstPiece(p.TownName, p.TownSocr, QStringLiteral(", "));
  t += KindFirstPiece(p.NaspnName, p.NaspnSocr, QStringLiteral(", "));
  t += KindFirstPiece(p.StrtName, p.StrtSocr, QString());
  auto part = [&t, byText](const QString& prefix, const QVariant& nmb, const QVariant& lit) {
    const QString text = Trimmed(nmb) + Trimmed(lit);
    // The modes part ways on a value that is not Null but trims to nothing, such as a single
    // blank: the address object still gets the prefix, the stored row does not.
    const bool given = byText ? !text.isEmpty() : !VarIsClear(nmb) || !VarIsClear(lit);
    if (given) t += prefix;
    t += text;
  };
  // Without a street the settlement piece ends in ", ": the house goes on
  // without a comma of its own.
  part(p.StrtName.isEmpty() ? QStringLiteral(" д.") : QStringLiteral(", д."), h.HsNmb, h.HsLit);
  part(QStringLiteral(", корп."), h.CrpsNmb, h.CrpsLit);
  part(QStringLiteral(", строен."), h.StrnNmb, h.StrnLit);
  // The flat is appended as it came, with its own blanks, in both modes; only the test for the
  // prefix differs.
  if (byText ? !h.Kv.isEmpty() : !h.Kv.trimmed().isEmpty()) t += QStringLiteral(", кв.") + h.Kv;
  return t.trimmed();
}

// The five pieces of a classifier text, joined by blanks (an empty piece
// keeps its blank): region and district "name kind.,", town and settlement
// "kind. name,", street "kind. name"; a piece only with its name.
QString ClassifierPieces(const TAddrParts& p) {
  // The name is passed once more, apart from a and b, because it is the first argument of the
  // name-first patterns and the second of the kind-first ones, while the test for emptiness must
  // look at the name in both.
  auto piece = [](const QString& pattern, const QString& a, const QString& b, const QString& name) {
    return name.isEmpty() ? QString() : pattern.arg(a, b);
  };
  // With only a town and a street the result is "  г. Тула,  ул. Ленина": two blanks in front for
  // region and district, two in the middle around the empty settlement. The callers trim the ends,
  // the inner blanks stay.
  return QStringList{piece(QStringLiteral("%1 %2.,"), p.RgnName, p.RgnSocr, p.RgnName),
                     piece(QStringLiteral("%1 %2.,"), p.DistrName, p.DistrSocr, p.DistrName),
                     piece(QStringLiteral("%1. %2,"), p.TownSocr, p.TownName, p.TownName),
                     piece(QStringLiteral("%1. %2,"), p.NaspnSocr, p.NaspnName, p.NaspnName),
                     piece(QStringLiteral("%1. %2"), p.StrtSocr, p.StrtName, p.StrtName)}
      .join(QLatin1Char(' '));
}

QString ErrorText(const std::exception& e) { return ExceptionMessage(e); }

}  // namespace

TDtMdAddr::TDtMdAddr(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FIBqryKladrCd(new TIBQuery(this)), FIBqryStrtCd(new TIBQuery(this)),
      FIBQry(new TIBQuery(this)) {
  FIBqryKladrCd->SetName(QStringLiteral("IBqryKladrCd"));
  // GetKladrByCd reads ADDR_ID, NAME, SOCR and STATUS of this row by name, so a column renamed or
  // dropped here breaks it.
  FIBqryKladrCd->SetSQL(
      QStringLiteral("SELECT ADDR_ID, NAME, SOCR, STATUS, KLADR_ACTIVE FROM KLADR WHERE CODE = :Cd"));
  FIBqryStrtCd->SetName(QStringLiteral("IBqryStrtCd"));
  FIBqryStrtCd->SetSQL(QStringLiteral("SELECT STRT_ID, NAME, SOCR, STRT_ACTIVE FROM STRT WHERE CODE = :Cd"));
  FIBQry->SetName(QStringLiteral("IBQry"));
  // Without dtMdObj the module is still created, but its queries get no database or transaction
  // here; the static text methods work all the same.
  if (dtMdObj) {
    DtMdSetDatabase(this, dtMdObj->Database());
    DtMdSetTransaction(this, dtMdObj->IBTrRead());
  }
}

TDtMdAddr::~TDtMdAddr() {
  for (TIBQuery* q : {FIBqryKladrCd, FIBqryStrtCd, FIBQry}) q->Close();
  // The global is cleared only when it points at this object, so destroying another instance
  // leaves the published service in place.
  if (gDtMdAddr == this) gDtMdAddr = nullptr;
}

// Empty parts keep their commas so that SplitAddrDescr can find each part by position: a lone town
// "Тула" of kind "г" gives ",,,,Тула,г,,,,". The any flag is needed because ten empty parts would
// otherwise give nine bare commas instead of an empty text.
QString TDtMdAddr::JoinAddrDescr(const TAddrParts& p) {
  QStringList parts;
  bool any = false;
  for (auto m : kDescrOrder) {
    parts << p.*m;
    any = any || !(p.*m).isEmpty();
  }
  return any ? parts.join(QLatin1Char(',')).trimmed() : QString();
}

// The loop ends as soon as nothing is left, so "a," sets RgnName and leaves RgnSocr as it was. An
// empty text still makes one pass and empties RgnName. Pass a fresh p, as GetPrsAddrText and
// GetKladrDescrText do, when untouched parts have to be empty.
void TDtMdAddr::SplitAddrDescr(const QString& text, TAddrParts& p) {
  QString rest = text;
  int index = 0;
  // The bound on index keeps the access inside the ten entries of kDescrOrder, whatever number of
  // commas the text has.
  do {
    const int comma = rest.indexOf(QLatin1Char(','));
    p.*kDescrOrder[index] = comma < 0 ? rest : rest.left(comma);
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
    ++index;
  } while (!rest.isEmpty() && index < int(std::size(kDescrOrder)));
}

// Takes over FIBQry, so it must not be called while another result of that query is still being
// read. Without a row p stays as it was; with one, all fifteen parts are overwritten with trimmed
// texts.
void TDtMdAddr::UnpackKladrAddr(const QVariant& addrId, const QVariant& strtId, TAddrParts& p) {
  FIBQry->Close();
  FIBQry->SetSQL(QStringLiteral("SELECT * FROM ADDR_UNPACK_KLADR(:ADDR_ID, :STRT_ID)"));
  FIBQry->ParamByName(QStringLiteral("ADDR_ID")).SetAsVariant(addrId);
  FIBQry->ParamByName(QStringLiteral("STRT_ID")).SetAsVariant(strtId);
  FIBQry->Open();
  if (!FIBQry->IsEmpty())
    for (const TPartCol& c : kUnpackCols) p.*c.Member = Trimmed(FIBQry->FieldValue(QLatin1String(c.Name)));
  FIBQry->Close();
}

QString TDtMdAddr::GetPrsAddrText(TDataSet* dataSet, const QString& suffix, bool withRegion) {
  QString text, err;
  return GetPrsAddrText(dataSet, suffix, text, withRegion, err) ? text : QString();
}

bool TDtMdAddr::GetPrsAddrText(TDataSet* ds, const QString& suffix, QString& text, bool withRegion,
                               QString& errMsg) {
  errMsg.clear();
  text.clear();
  try {
    // The suffix is appended to the base name, so "ADDR_ID" under "_REG" reads the column
    // ADDR_ID_REG.
    auto v = [&](const char* col) { return ds->FieldValue(QLatin1String(col) + suffix); };
    TAddrParts p;
    const QVariant addrId = v("ADDR_ID");
    // A clear ADDR_ID marks a free-text address, whose parts come from PRS_ADDR. With a key the
    // classifier decides alone and PRS_ADDR is not read.
    if (VarIsClear(addrId))
      SplitAddrDescr(VarToStr(v("PRS_ADDR")), p);
    else
      UnpackKladrAddr(addrId, v("STRT_ID"), p);
    const THouse h{v("PRS_HS_NMB"), v("PRS_HS_LIT"),   v("PRS_CRPS_NMB"),     v("PRS_CRPS_LIT"),
                   v("PRS_STRN_NMB"), v("PRS_STRN_LIT"), VarToStr(v("PRS_KV"))};
    // Assigned only after every column has been read, so a failure on the way leaves the text
    // empty from the clear at the top.
    text = PatientText(p, withRegion, h, true);
    return true;
  } catch (const std::exception& e) {
    errMsg = ErrorText(e);
    return false;
  }
}

// Shares PatientText with GetPrsAddrText, so a change of the layout there shows in both; the final
// false selects the Null-based prefix rule.
QString TDtMdAddr::AddrText(const TAddrParts& p, bool withRegion, const QVariant& hsNmb, const QVariant& hsLit,
                            const QVariant& crpsNmb, const QVariant& crpsLit, const QVariant& strnNmb,
                            const QVariant& strnLit, const QVariant& kv) {
  return PatientText(p, withRegion, THouse{hsNmb, hsLit, crpsNmb, crpsLit, strnNmb, strnLit, VarToStr(kv)}, false);
}

QString TDtMdAddr::GetKladrDescrText(TDataSet* ds) {
  TAddrParts p;
  SplitAddrDescr(VarToStr(ds->FieldValue(QStringLiteral("KLADR_DESCR"))), p);
  // Set after the split, because a description with nine or ten pieces fills the street as well,
  // and the street columns of the record must win.
  p.StrtName = VarToStr(ds->FieldValue(QStringLiteral("STRT_NAME")));
  p.StrtSocr = VarToStr(ds->FieldValue(QStringLiteral("STRT_SOCR")));
  return ClassifierPieces(p).trimmed();
}

QString TDtMdAddr::FormatAddrText(const QVariant& addrId, const QVariant& strtId, const QVariant& hsNmb,
                                  const QVariant& hsLit, const QVariant& crpsNmb, const QVariant& crpsLit,
                                  const QVariant& strnNmb, const QVariant& strnLit, const QString& kv) {
  TAddrParts p;
  UnpackKladrAddr(addrId, strtId, p);
  QString t = ClassifierPieces(p);
  // A part gets its prefix by its number alone; the letter follows as it is.
  auto part = [&t](const QString& prefix, const QVariant& nmb, const QVariant& lit) {
    if (!VarIsClear(nmb)) t += prefix;
    t += VarToStr(nmb) + VarToStr(lit);
  };
  part(QStringLiteral(", д."), hsNmb, hsLit);
  part(QStringLiteral(", корп."), crpsNmb, crpsLit);
  part(QStringLiteral(", строен."), strnNmb, strnLit);
  if (!kv.isEmpty()) t += QStringLiteral(", кв.") + kv;
  // Trimming waits until the end so that it removes the blanks which empty leading pieces left in
  // the joined text.
  return t.trimmed();
}

bool TDtMdAddr::GetAddrIdFromDescr(const TAddrParts& p, QVariant& addrId, QVariant& strtId) {
  // Cleared first, so a query without a row leaves both Null while the method still returns true:
  // true says that the lookup ran, not that it found an address.
  addrId = strtId = VarNull();
  try {
    QStringList params;
    // Gives ":RGN_NAME, :DISTR_NAME, ..." from the same table that supplies the values below, so
    // placeholders and values cannot drift apart.
    for (const TPartCol& c : kDescrParams) params << QLatin1Char(':') + QLatin1String(c.Name);
    FIBQry->Close();
    FIBQry->SetSQL(QStringLiteral("SELECT ADDR_ID_OUT, STRT_ID_OUT FROM GET_ADDR_ID_FROM_DESCR(%1)")
                       .arg(params.join(QStringLiteral(", "))));
    // The procedure takes texts up to kMaxDescrPart: one cut there is still
    // longer than any classifier name, so it still matches none.
    for (const TPartCol& c : kDescrParams)
      FIBQry->ParamByName(QLatin1String(c.Name)).SetAsString((p.*c.Member).left(kMaxDescrPart));
    FIBQry->Open();
    if (!FIBQry->IsEmpty()) {
      addrId = FIBQry->FieldValue(QStringLiteral("ADDR_ID_OUT"));
      strtId = FIBQry->FieldValue(QStringLiteral("STRT_ID_OUT"));
    }
    FIBQry->Close();
    return true;
  } catch (const std::exception& e) {
    // A failure may come while the query is open, so it is closed before the error is shown and
    // the next method finds it ready. Both keys are reset because the first may already have been
    // read, and half a pair must not reach the caller.
    FIBQry->Close();
    addrId = strtId = VarNull();
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdAddr::GetKladrByCd(const QString& cd, QString& name, QString& socr, QString& status, QVariant& addrId) {
  FIBqryKladrCd->Close();
  FIBqryKladrCd->ParamByName(QStringLiteral("Cd")).SetAsString(cd);
  FIBqryKladrCd->Open();
  const bool found = !FIBqryKladrCd->IsEmpty();
  // Without a row each text comes out empty instead of keeping what the caller's variable held
  // before.
  auto text = [this, found](const char* col) {
    return found ? VarToStr(FIBqryKladrCd->FieldValue(QLatin1String(col))) : QString();
  };
  addrId = found ? FIBqryKladrCd->FieldValue(QStringLiteral("ADDR_ID")) : VarNull();
  name = text("NAME");
  socr = text("SOCR");
  status = text("STATUS");
  FIBqryKladrCd->Close();
}

void TDtMdAddr::FindKladrLevel(int lvl, const QString& name, const QString& socr, const QString& codePrefix,
                               bool regionalCentre, QString& code, QVariant& addrId) {
  // The join admits the abbreviation only if SOCRBASE lists it for this level. FIRST 1 together
  // with the order by code makes the choice among namesakes repeatable: the lowest code wins.
  QString sql = QStringLiteral(
      "SELECT FIRST 1 K.CODE, K.ADDR_ID FROM KLADR K INNER JOIN SOCRBASE SB ON (SB.SCNAME = K.SOCR) "
      "WHERE SB.LVL = :LVL AND K.NAME = :NAME AND K.SOCR = :SOCR");
  if (!codePrefix.isEmpty()) sql += QStringLiteral(" AND K.CODE STARTING WITH :PFX");
  if (regionalCentre) sql += QStringLiteral(" AND K.STATUS IN ('2', '3')");
  sql += QStringLiteral(" ORDER BY K.CODE");
  FIBQry->Close();
  FIBQry->SetSQL(sql);
  FIBQry->ParamByName(QStringLiteral("LVL")).SetAsString(QString::number(lvl));
  FIBQry->ParamByName(QStringLiteral("NAME")).SetAsString(name);
  FIBQry->ParamByName(QStringLiteral("SOCR")).SetAsString(socr);
  // Bound under the same condition that added the clause, because the statement has no :PFX
  // otherwise.
  if (!codePrefix.isEmpty()) FIBQry->ParamByName(QStringLiteral("PFX")).SetAsString(codePrefix);
  FIBQry->Open();
  const bool found = !FIBQry->IsEmpty();
  // Eleven zeros let the caller cut the code without a check: a missing row yields "00" or "000"
  // for each part, the very values that stand for no level.
  code = found ? VarToStr(FIBQry->FieldValue(QStringLiteral("CODE"))) : QString(11, QLatin1Char('0'));
  addrId = found ? FIBQry->FieldValue(QStringLiteral("ADDR_ID")) : VarNull();
  FIBQry->Close();
}

// Walks from region to settlement, narrowing each search by the codes found so far. A code is cut
// as 2, 3, 3 and 3 digits, so "71000001000" gives 71, 000, 001 and 000; anything beyond is
// ignored. Each search overwrites addrId, so it ends as the result for the last level sought, even
// if a higher level was found.
void TDtMdAddr::GetKladrCdByNames(TAddrParts& p, QVariant& addrId) {
  try {
    // The codes must be zeroed before the first search: the tests below compare with zeros, and a
    // code left in p from earlier would pass for a found level.
    p.RgnCd = QStringLiteral("00");
    p.DistrCd = p.TownCd = p.NaspnCd = QStringLiteral("000");
    addrId = VarNull();
    QString cd;
    FindKladrLevel(1, p.RgnName, p.RgnSocr, QString(), false, cd, addrId);
    p.RgnCd = cd.mid(0, 2);
    if (p.RgnCd != QLatin1String("00") && !p.DistrName.isEmpty()) {
      FindKladrLevel(2, p.DistrName, p.DistrSocr, p.RgnCd, false, cd, addrId);
      p.DistrCd = cd.mid(2, 3);
    }
    // The district may be missing: region 71 alone gives the prefix "71000", which finds towns
    // directly under the region.
    if (p.RgnCd + p.DistrCd != QLatin1String("00000") && !p.TownName.isEmpty()) {
      FindKladrLevel(3, p.TownName, p.TownSocr, p.RgnCd + p.DistrCd, false, cd, addrId);
      p.TownCd = cd.mid(5, 3);
    }
    // A town typed without its region or district: a regional centre anywhere.
    if (p.TownCd == QLatin1String("000") && !p.TownName.isEmpty()) {
      // The empty prefix lifts the region limit and the centre status takes its place, so ordinary
      // towns of the same name stay out. All three codes are then taken from this row, replacing
      // those of the typed region and district; without a row they become zeros and no settlement
      // is sought.
      FindKladrLevel(3, p.TownName, p.TownSocr, QString(), true, cd, addrId);
      p.RgnCd = cd.mid(0, 2);
      p.DistrCd = cd.mid(2, 3);
      p.TownCd = cd.mid(5, 3);
    }
    const QString townPrefix = p.RgnCd + p.DistrCd + p.TownCd;
    // A settlement needs no town: district 005 of region 71 gives the prefix "71005000".
    if (townPrefix != QLatin1String("00000000") && !p.NaspnName.isEmpty()) {
      FindKladrLevel(4, p.NaspnName, p.NaspnSocr, townPrefix, false, cd, addrId);
      p.NaspnCd = cd.mid(8, 3);
    }
  } catch (const std::exception& e) {
    FIBQry->Close();
    AppHandleException(this, e);
  }
}
