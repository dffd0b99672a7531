/*
 * Turns the XML of one treatment into nested records, resolves their codes against the database
 * and fills the entity that will be saved. LoadFromNode hands each child element to ReadChild,
 * which for a nested element loads a further record the same way. Prepare needs a loaded record
 * and a Patient; it picks a Route and fills one of three entities, and Post later saves the one
 * that Route names. Look-ups share two caches that outlive Clear and hold failure texts as well as
 * ids. Helpers throw, and LoadFromNode, ParseComment and Prepare turn the exception into LastError
 * and false.
 */
#include "RegXmlCase.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "LoadCount.h"
#include "StrList.h"
#include "UnClinStatGrp.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnMedPersSet.h"
#include "UnOperation.h"
#include "UnPersCurs.h"
#include "UnPersHist.h"
#include "UnPersSluch.h"
#include "UnPersSluchSpcOccur.h"
#include "UnPerson.h"
#include "UnPodr.h"
#include "UnPrsCrd.h"
#include "UnPrsDir.h"
#include "UnUsl.h"
#include "UnVisitDS.h"
#include "UnVisitMed.h"
#include "UnVisitUslSpcOccur.h"
#include "VarUtils.h"

#include <cmath>
#include <nlohmann/json.hpp>

// Works on a copy, so the caller's text keeps its points: "J06.9" gives "J069".
QString RegXmlDsCode(const QString& ds) { return QString(ds).remove(QLatin1Char('.')); }

namespace {
[[noreturn]] void regXmlFail(const QString& text) { throw Exception(text); }

bool regXmlIs(const QString& name, const char* tag) { return name == QLatin1String(tag); }

// The JSON object of a comment, or none: a text without a brace fails with
// failText, one that is not valid JSON gives none, valid JSON that is not an
// object fails with failText.
bool regXmlCommentObject(QString text, const QString& failText, nlohmann::json& obj) {
  // Either brace alone gets past this test: "{abc" goes on to the parser, is discarded there and
  // counts as no object, while "abc" fails here.
  if (!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('}'))) regXmlFail(failText);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  obj = nlohmann::json::parse(text.toStdString(), nullptr, false);
  if (obj.is_discarded()) return false;
  if (!obj.is_object()) regXmlFail(failText);
  return true;
}

// A number value of a key, when the key holds a number.
bool regXmlJsonNumber(const nlohmann::json& obj, const char* key, double& out) {
  // obj must be an object. A missing key or a quoted number such as "2" leaves out untouched, so
  // the caller's earlier value stands.
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return false;
  out = it->get<double>();
  return true;
}
}  // namespace

// Does not call Clear and stops at the first child that throws, so fields read before it keep
// their new values. A nested record's LastError is thrown again by its parent's ReadChild and
// caught here one level up, which carries the text from the innermost record to the outermost.
bool TRegXmlRec::LoadFromNode(TXmlNode* element) {
  LastError.clear();
  try {
    for (TXmlNode* c = XmlFirstChild(element); c; c = XmlNextSibling(c)) ReadChild(XmlNodeName(c), c);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- TMR_USL_N, TKSG_KPG

void TMR_USL_N::Clear() {
  // -1 means the element was absent or blank, because RegXmlReadInt leaves its target alone for
  // blank text.
  MrN = -1;
  Prvs = -1;
  CodeMd.clear();
}

void TMR_USL_N::ReadChild(const QString& name, TXmlNode* child) {
  if (regXmlIs(name, "MR_N")) RegXmlReadInt(child, MrN);
  else if (regXmlIs(name, "PRVS")) RegXmlReadInt(child, Prvs);
  else if (regXmlIs(name, "CODE_MD")) CodeMd = XmlNodeText(child);
}

void TKSG_KPG::Clear() {
  NKsg = VarNull();
  VerKsg = 0;
}

void TKSG_KPG::ReadChild(const QString& name, TXmlNode* child) {
  if (regXmlIs(name, "N_KSG")) NKsg = XmlNodeText(child);
  else if (regXmlIs(name, "VER_KSG")) RegXmlReadInt(child, VerKsg);
}

// ---------------------------------------------------------------- TUSLXML

void TUSLXML::Clear() {
  VidVmeLst.clear();
  Yet = NplKoef = 0;
  MrUslNLst.clear();
  IdServ.clear();
  VidVme.clear();
  // A service without DATE_IN or DATE_OUT keeps today's date, which later dates its look-ups and
  // rows.
  DateIn = DateOut = Today();
  Ds.clear();
  CodeUsl.clear();
  KolUsl = 0;
  ComentU.clear();
}

void TUSLXML::ReadChild(const QString& name, TXmlNode* child) {
  if (regXmlIs(name, "IDSERV")) IdServ = XmlNodeText(child);
  else if (regXmlIs(name, "VID_VME")) VidVme = XmlNodeText(child);
  else if (regXmlIs(name, "DATE_IN")) RegXmlReadDate(child, FmtSettings, DateIn);
  else if (regXmlIs(name, "DATE_OUT")) RegXmlReadDate(child, FmtSettings, DateOut);
  else if (regXmlIs(name, "DS")) Ds = XmlNodeText(child);
  else if (regXmlIs(name, "CODE_USL")) CodeUsl = XmlNodeText(child);
  else if (regXmlIs(name, "KOL_USL")) RegXmlReadNumber(child, KolUsl);
  else if (regXmlIs(name, "COMENTU")) ComentU = XmlNodeText(child);
  else if (regXmlIs(name, "PROFIL") || regXmlIs(name, "NPL")) {
    // The value is dropped but still has to be an integer: "abc" fails the whole record, blank
    // text passes.
    int unused = 0;
    RegXmlReadInt(child, unused);
  }
  else if (regXmlIs(name, "MR_USL_N")) {
    // The record joins the list after it has loaded, so a failed one is never stored. It gets no
    // FmtSettings because it reads no dates.
    auto mr = std::make_unique<TMR_USL_N>(DtMdObj);
    if (!mr->LoadFromNode(child)) regXmlFail(mr->LastError);
    MrUslNLst.push_back(std::move(mr));
  }
}

// Prepare parses the first service's comment and PrepareCase or PrepareVisit parses it again, so
// the code list is emptied here to keep codes from doubling. Yet and NplKoef are not reset:
// without a numeric key they keep what they had.
bool TUSLXML::ParseComment() {
  LastError.clear();
  VidVmeLst.clear();
  try {
    nlohmann::json obj;
    if (!regXmlCommentObject(ComentU, QStringLiteral("Некорректное заполнение поля COMENTU = '%1'").arg(ComentU), obj))
      return true;
    const auto vid = obj.find("vid_vme");
    if (vid != obj.end() && vid->is_array())
      for (const auto& item : *vid)
        if (item.is_string()) VidVmeLst << QString::fromStdString(item.get<std::string>());
    regXmlJsonNumber(obj, "yet", Yet);
    regXmlJsonNumber(obj, "npl_koef", NplKoef);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- TSL

void TSL::Clear() {
  OsSluchLst.clear();
  Telemed = false;
  Koef = 0;
  SlId.clear();
  Lpu1 = Podr = ProfilK = VarNull();
  Profil = -1;
  NHistory.clear();
  PPer = -1;
  Date1 = Date2 = Today();
  Ds1.clear();
  Ds2.clear();
  Ds3.clear();
  KsgKpg.reset();
  Prvs = -1;
  IdDokt.clear();
  UslLst.clear();
  ComentSl.clear();
}

void TSL::ReadChild(const QString& name, TXmlNode* child) {
  // DS2 and DS3 may repeat and add up in file order, while a repeated DS1 overwrites the earlier
  // one.
  if (regXmlIs(name, "SL_ID")) SlId = XmlNodeText(child);
  else if (regXmlIs(name, "LPU_1")) Lpu1 = XmlNodeText(child);
  else if (regXmlIs(name, "PODR")) Podr = XmlNodeText(child);
  else if (regXmlIs(name, "PROFIL")) RegXmlReadInt(child, Profil);
  else if (regXmlIs(name, "PROFIL_K")) RegXmlReadInt(child, ProfilK);
  else if (regXmlIs(name, "NHISTORY")) NHistory = XmlNodeText(child);
  else if (regXmlIs(name, "P_PER")) RegXmlReadInt(child, PPer);
  else if (regXmlIs(name, "DATE_1")) RegXmlReadDate(child, FmtSettings, Date1);
  else if (regXmlIs(name, "DATE_2")) RegXmlReadDate(child, FmtSettings, Date2);
  else if (regXmlIs(name, "DS1")) Ds1 = XmlNodeText(child);
  else if (regXmlIs(name, "DS2")) Ds2 << XmlNodeText(child);
  else if (regXmlIs(name, "DS3")) Ds3 << XmlNodeText(child);
  else if (regXmlIs(name, "PRVS")) RegXmlReadInt(child, Prvs);
  else if (regXmlIs(name, "IDDOKT")) IdDokt = XmlNodeText(child);
  else if (regXmlIs(name, "COMENTSL")) ComentSl = XmlNodeText(child);
  else if (regXmlIs(name, "P_CEL")) (void)XmlNodeText(child);
  else if (regXmlIs(name, "KSG_KPG")) {
    auto ksg = std::make_unique<TKSG_KPG>(DtMdObj);
    if (!ksg->LoadFromNode(child)) regXmlFail(ksg->LastError);
    KsgKpg = std::move(ksg);
  } else if (regXmlIs(name, "USL")) {
    auto usl = std::make_unique<TUSLXML>(DtMdObj);
    // The service parses its dates with its own copy of the format, so this must come before
    // LoadFromNode.
    usl->SetFormatSettings(FmtSettings);
    if (!usl->LoadFromNode(child)) regXmlFail(usl->LastError);
    UslLst.push_back(std::move(usl));
  }
}

bool TSL::ParseComment() {
  LastError.clear();
  OsSluchLst.clear();
  try {
    nlohmann::json obj;
    if (!regXmlCommentObject(ComentSl, QStringLiteral("Некорректное заполнение поля COMENTSL = '%1'").arg(ComentSl), obj))
      return true;
    const auto os = obj.find("os_sluch");
    if (os != obj.end() && os->is_array())
      for (const auto& item : *os) {
        // Unsigned is tested first because the library's integer test is also true for unsigned
        // values, and those above the signed 64-bit range would come out wrong. Strings and
        // fractions are skipped: [1, "2", 3.5, -4] gives "1" and "-4".
        if (item.is_number_unsigned()) OsSluchLst << QString::number(item.get<quint64>());
        else if (item.is_number_integer()) OsSluchLst << QString::number(item.get<qint64>());
      }
    double telemed = 0;
    // The flag is a number rounded to the nearest integer: 1 and 1.4 switch it on, 0 and 2 switch
    // it off. A JSON true is no number and changes nothing.
    if (regXmlJsonNumber(obj, "telemed", telemed)) Telemed = std::nearbyint(telemed) == 1.0;
    regXmlJsonNumber(obj, "koef", Koef);
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- TZ_SL

TZ_SL::TZ_SL(TDtMdObj* dtMdObj) : TRegXmlRec(dtMdObj) {
  if (dtMdObj) {
    FPrsCs = std::make_unique<TPrsCs>(dtMdObj);
    FPrsSl = std::make_unique<TPrsSl>(dtMdObj);
    FVisMd = std::make_unique<TVisMd>(dtMdObj);
    FUsl = std::make_unique<TUsl>(dtMdObj);
    FPodr = std::make_unique<TPodr>(dtMdObj);
    FClinStatGrp = std::make_unique<TClinStatGrp>(dtMdObj);
    FAppProcObj = std::make_unique<TAppProcObj>(dtMdObj);
    FLpu = std::make_unique<TLPU>(dtMdObj);
  }
  Clear();
}

// Defined here, where the entity types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
TZ_SL::~TZ_SL() = default;

// Resets the record's values and the results of Prepare. Patient, Log, the entities and both
// caches stay, so one object can load record after record and reuse earlier look-ups; an entity is
// cleared when its own Prepare method fills it.
void TZ_SL::Clear() {
  LastError.clear();
  StaffSetId = -1;
  Route = TRegXmlRoute::None;
  IdCase = -1;
  // A record without USL_OK is handled as kind 3, so it goes the visit or case way.
  UslOk = 3;
  ForPom = -1;
  NprMo = NprDate = VarNull();
  DateZ1 = DateZ2 = Today();
  Rslt = Ishod = -1;
  SlLst.clear();
}

void TZ_SL::ReadChild(const QString& name, TXmlNode* child) {
  if (regXmlIs(name, "IDCASE")) RegXmlReadInt(child, IdCase);
  else if (regXmlIs(name, "USL_OK")) RegXmlReadInt(child, UslOk);
  else if (regXmlIs(name, "FOR_POM")) RegXmlReadInt(child, ForPom);
  else if (regXmlIs(name, "NPR_MO")) NprMo = XmlNodeText(child);
  else if (regXmlIs(name, "NPR_DATE")) RegXmlReadDate(child, FmtSettings, NprDate);
  else if (regXmlIs(name, "DATE_Z_1")) RegXmlReadDate(child, FmtSettings, DateZ1);
  else if (regXmlIs(name, "DATE_Z_2")) RegXmlReadDate(child, FmtSettings, DateZ2);
  else if (regXmlIs(name, "RSLT")) RegXmlReadInt(child, Rslt);
  else if (regXmlIs(name, "ISHOD")) RegXmlReadInt(child, Ishod);
  else if (regXmlIs(name, "VIDPOM") || regXmlIs(name, "KD_Z")) {
    int unused = 0;
    RegXmlReadInt(child, unused);
  }
  else if (regXmlIs(name, "SL")) {
    auto sl = std::make_unique<TSL>(DtMdObj);
    sl->SetFormatSettings(FmtSettings);
    if (!sl->LoadFromNode(child)) regXmlFail(sl->LastError);
    SlLst.push_back(std::move(sl));
  }
}

// Gives the first column of the first row, or an invalid QVariant when there is no row, which
// callers test with isValid. The value is taken before Close, as the query object is shared.
QVariant TZ_SL::FindOnce(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  TIBSQL* q = DtMdObj->RunShared(sql, params, false);
  const QVariant v = q->Eof() ? QVariant() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// Asks in turn for the doctor by code, the speciality by code, the pair of both, and then the set
// itself, which FindOrInsert may add to the database. So Prepare can already write here, before
// Post runs.
int TZ_SL::FindStaffSet(const QString& idDokt, int prvs, int podrId, int lpuId) {
  // Trimming first keeps the positions right: " ABCDEFGHIJKLMNO" gives "KLMNO". A text of ten
  // characters or fewer gives an empty code.
  const QString doctCd = idDokt.trimmed().mid(10, 5);
  // The leading letter keeps the different look-ups apart in the shared cache; S, P, O, C and U
  // are taken.
  const QString key = QStringLiteral("S|%1|%2|%3|%4").arg(doctCd).arg(prvs).arg(podrId).arg(lpuId);
  const auto it = FFindCache.constFind(key);
  if (it != FFindCache.constEnd()) {
    // A stored string is the text of an earlier failure, a stored int an id; FindPodr, FindOper
    // and FindSpcOccur follow the same convention.
    if (it->typeId() == QMetaType::QString) regXmlFail(it->toString());
    return it->toInt();
  }
  // Stores the answer before throwing, so the same unknown doctor or speciality fails again
  // without a query.
  const auto remember = [&](const QVariant& v) {
    FFindCache.insert(key, v);
    if (v.typeId() == QMetaType::QString) regXmlFail(v.toString());
    return v.toInt();
  };
  const QVariant doctId = FindOnce(QStringLiteral("SELECT FIRST 1 DOCT_ID FROM DOCT WHERE DOCT_CD = :CD"), {{"CD", doctCd}});
  if (!doctId.isValid()) return remember(QStringLiteral("Не найден врач: '%1'").arg(idDokt));
  const QVariant spcId =
      FindOnce(QStringLiteral("SELECT FIRST 1 MDSPC_ID FROM MEDSPEC WHERE MDSPC_CD_V021 = :CD"), {{"CD", prvs}});
  if (!spcId.isValid()) return remember(QStringLiteral("Не найдена специальность: %1").arg(prvs));
  QVariant setId;
  // Without an institution (-1), or when the doctor lacks the speciality, setId stays null and the
  // call fails below.
  if (lpuId != -1) {
    const QVariant doctSpcId = FindOnce(
        QStringLiteral("SELECT FIRST 1 DOCTSPC_ID FROM DOCTSPEC WHERE (DOCT_ID = :DOCT) AND (MDSPC_ID = :SPC)"),
        {{"DOCT", doctId}, {"SPC", spcId}});
    if (doctSpcId.isValid()) {
      // Declared before the set that is given its address, so that it is destroyed after it.
      TDtMdQry qry(nullptr, DtMdObj);
      TMedPersSet set(&qry, DtMdObj, lpuId);
      set.AddDoctSpec(doctSpcId, true, podrId == -1 ? VarNull() : QVariant(podrId));
      if (set.FindOrInsert()) setId = set.SetId();
    }
  }
  // A set that could not be made is not remembered: the next record tries again.
  if (VarIsClear(setId)) regXmlFail(QStringLiteral("Не сформирован набор медперсонала: код: %1, спец: %2").arg(idDokt).arg(prvs));
  return remember(setId.toInt());
}

// Has its own cache because the answer is a pair, the id and the SelrCd that chooses between visit
// and case. FUsl is one shared object, so the values are copied out before the next search changes
// them.
TZ_SL::TUslFound TZ_SL::FindUsl(const QString& code, bool tele, const QDate& date) {
  // The date belongs to the key because the code is searched as of that day: code A1 without tele
  // on 2024-01-01 gives "A1|0|2460311".
  const QString key = QStringLiteral("%1|%2|%3").arg(code).arg(tele ? 1 : 0).arg(date.toJulianDay());
  auto it = FUslCache.find(key);
  if (it == FUslCache.end()) {
    TUslFound f;
    FUsl->Clear();
    FUsl->SetCdExt(code);
    if (FUsl->FindByCdExtOnDate(tele, date)) {
      f.Id = FUsl->Id();
      f.SelrCd = FUsl->SelrCd();
    } else {
      f.Error = FUsl->LastError();
    }
    it = FUslCache.insert(key, f);
  }
  if (!it->Error.isEmpty()) regXmlFail(it->Error);
  return *it;
}

int TZ_SL::FindPodr(const TSL& sl) {
  // PROFIL_K of 0 is treated like a missing one, so no bed profile takes part in the search.
  const QVariant bed = !VarIsClear(sl.ProfilK) && sl.ProfilK.toInt() != 0 ? sl.ProfilK : VarNull();
  const QString lpu1 = RegXmlText(sl.Lpu1), podr = RegXmlText(sl.Podr);
  const QString key = QStringLiteral("P|%1|%2|%3|%4").arg(lpu1, podr).arg(sl.Profil).arg(RegXmlText(bed));
  auto it = FFindCache.constFind(key);
  if (it == FFindCache.constEnd()) {
    FPodr->Clear();
    // A file without PROFIL (the examinations' format) names the department by its codes alone.
    const bool ok = sl.Profil == -1 ? FPodr->FindByF033Codes(lpu1, podr) : FPodr->FindByF033(lpu1, podr, LoadSmallInt(sl.Profil, QStringLiteral("PROFIL")), bed);
    it = FFindCache.insert(key, ok ? QVariant(FPodr->Id()) : QVariant(FPodr->LastError()));
  }
  if (it->typeId() == QMetaType::QString) regXmlFail(it->toString());
  return it->toInt();
}

int TZ_SL::FindOper(const QString& code, const QDate& date) {
  const QString key = QStringLiteral("O|%1|%2").arg(code).arg(date.toJulianDay());
  auto it = FFindCache.constFind(key);
  if (it == FFindCache.constEnd()) {
    TOper oper(DtMdObj);
    oper.SetOperCd(code);
    const bool ok = oper.FindByCdOnDate(date);
    it = FFindCache.insert(key, ok ? QVariant(oper.Id()) : QVariant(oper.LastError()));
  }
  if (it->typeId() == QMetaType::QString) regXmlFail(it->toString());
  return it->toInt();
}

int TZ_SL::FindSpcOccur(const QString& code, const QDate& date) {
  const QString key = QStringLiteral("C|%1|%2").arg(code).arg(date.toJulianDay());
  auto it = FFindCache.constFind(key);
  if (it == FFindCache.constEnd()) {
    TSpcOccur spc(DtMdObj);
    spc.SetCd(code);
    const bool ok = spc.FindByCdOnDate(1, date);
    it = FFindCache.insert(key, ok ? QVariant(spc.Id()) : QVariant(spc.LastError()));
  }
  if (it->typeId() == QMetaType::QString) regXmlFail(it->toString());
  return it->toInt();
}

// Codes 5 and 6 get no occurrence row: 5, 1, 6, 3 leaves 1 and 3. Order and duplicates are kept.
QStringList TZ_SL::SpcOccurCodes(const TSL& sl) {
  QStringList codes;
  for (const QString& c : sl.OsSluchLst) {
    const QString code = c.trimmed();
    if (code != QLatin1String("5") && code != QLatin1String("6")) codes << code;
  }
  return codes;
}

// Run it once for a loaded record, since a run may add a card and a referral to the patient's
// lists. Route is set after the chosen method has finished, so a failure leaves it None and a
// later Post writes no treatment.
bool TZ_SL::Prepare() {
  LastError.clear();
  Route = TRegXmlRoute::None;
  StaffSetId = -1;
  try {
    if (!DtMdObj || !Patient) regXmlFail(QStringLiteral("TZ_SL: объект DtMdObj неопределен!"));
    // The kind of care picks the route; one past its 16-bit column is
    // refused here, not taken for a record without a route.
    LoadSmallInt(UslOk, QStringLiteral("USL_OK"));
    if (SlLst.empty()) regXmlFail(QStringLiteral("Нет элемента SL (IDCASE = %1)").arg(IdCase));
    TSL& sl = *SlLst.front();
    if (sl.UslLst.empty()) regXmlFail(QStringLiteral("Нет элемента USL (IDCASE = %1)").arg(IdCase));
    TUSLXML& usl0 = *sl.UslLst.front();
    // Both comments are parsed before the first look-up because FindUsl needs Telemed from
    // COMENTSL.
    if (!sl.ComentSl.isEmpty() && !sl.ParseComment()) regXmlFail(sl.LastError);
    if (!usl0.ComentU.isEmpty() && !usl0.ParseComment()) regXmlFail(usl0.LastError);
    // The first service stands for the whole record: its SelrCd decides between visit and case,
    // and its id becomes the course's service.
    const TUslFound usl = FindUsl(usl0.CodeUsl, sl.Telemed, usl0.DateIn);
    const int podrId = FindPodr(sl);
    const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
    // A file whose SL names no doctor (the examinations' format) has him in
    // the first service's MR_USL_N.
    if (sl.IdDokt.trimmed().isEmpty() && sl.Prvs == -1 && !usl0.MrUslNLst.empty())
      StaffSetId = FindStaffSet(usl0.MrUslNLst.front()->CodeMd, usl0.MrUslNLst.front()->Prvs, podrId, lpuId);
    else
      StaffSetId = FindStaffSet(sl.IdDokt, sl.Prvs, podrId, lpuId);
    if (UslOk == 3 || UslOk == 4) {
      auto* crd = static_cast<TPrsCrd*>(Patient->CrdLst()->GetItem(Patient->CrdLst()->AddNew(DtMdObj)));
      crd->Podr()->SetId(podrId);
      crd->SetCrdNmb(sl.NHistory);
    }
    if (!VarIsClear(NprMo)) {
      FLpu->Clear();
      FLpu->SetLpuCd(RegXmlText(NprMo));
      if (!FLpu->FindByCd()) regXmlFail(FLpu->LastError());
      if (VarIsClear(NprDate)) regXmlFail(QStringLiteral("Не указана дата направления от ЛПУ: %1").arg(RegXmlText(NprMo)));
      auto* dir = static_cast<TPrsDir*>(Patient->DirLst()->GetItem(Patient->DirLst()->AddNew(DtMdObj)));
      dir->Lpu()->SetLpuCd(RegXmlText(NprMo));
      dir->Lpu()->SetId(FLpu->Id());
      dir->SetDt(NprDate.toDate());
    }
    // Kinds 1 and 2 become a course whatever the service is. For 3 and 4 a SelrCd of 1 gives a
    // visit and 3 a case; other combinations leave Route at None and still return true.
    if (UslOk == 1 || UslOk == 2) {
      PrepareCourse(sl, usl.Id, podrId);
      Route = TRegXmlRoute::Course;
    } else if ((UslOk == 3 || UslOk == 4) && usl.SelrCd == 1) {
      PrepareVisit(sl);
      Route = TRegXmlRoute::Visit;
    } else if ((UslOk == 3 || UslOk == 4) && usl.SelrCd == 3) {
      PrepareCase(sl, podrId);
      Route = TRegXmlRoute::Case;
    }
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Fills the single FPrsCs anew; StaffSetId must already be set by Prepare. The dates come from the
// SL, the result codes from the enclosing Z_SL.
void TZ_SL::PrepareCourse(const TSL& sl, int uslId, int podrId) {
  TPrsCs& cs = *FPrsCs;
  cs.Clear();
  if (UslOk == 2) cs.SetDtSel(true);
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  cs.SetHistNmb(sl.NHistory);
  if (sl.PPer != -1) cs.SetInpTpId(sl.PPer);
  cs.SetDtBeg(sl.Date1);
  cs.SetDtEnd(sl.Date2);
  cs.SetRsltObrId(Rslt);
  cs.SetIshdzabId(Ishod);
  cs.SetUslGrpId(UslOk);
  cs.SetTppCd(gGlbVar ? gGlbVar->TppCdOms : 1);
  cs.SetUslId(uslId);
  cs.SetLpuId(lpuId);
  cs.SetPrsCd(Patient->Id());
  cs.SetPrfMdId(sl.Profil);
  cs.SetMdHlpFrmId(ForPom);
  if (!VarIsClear(sl.ProfilK)) cs.SetPrfBdId(sl.ProfilK.toInt());
  if (sl.KsgKpg && !VarIsClear(sl.KsgKpg->NKsg)) {
    FClinStatGrp->Clear();
    FClinStatGrp->SetCsgNmb(RegXmlText(sl.KsgKpg->NKsg));
    if (!FClinStatGrp->FindIdByNmb(sl.Date1)) regXmlFail(FClinStatGrp->LastError());
    cs.SetCsgId(FClinStatGrp->Id());
  }
  cs.SetPodrId(podrId);
  cs.SetMdPrsSetId(StaffSetId);
  const auto addDs = [&](const QString& code, qint16 kind) {
    auto* ds = static_cast<TPrsCsDiagnsEnd*>(cs.DiagnsEndLst()->GetItem(cs.DiagnsEndLst()->AddNew(DtMdObj)));
    ds->SetDsUnCd(RegXmlDsCode(code));
    ds->SetDsTpId(kind);
  };
  addDs(sl.Ds1, 1);
  for (const QString& ds : sl.Ds2) addDs(ds, 2);
  for (const QString& ds : sl.Ds3) addDs(ds, 3);
  // Decides the main mark below: with three coded services the first one's operation is marked,
  // with a single service none is.
  const bool one = sl.UslLst.size() == 1;
  for (size_t i = 0; i < sl.UslLst.size(); ++i) {
    const TUSLXML& u = *sl.UslLst[i];
    // A service without VID_VME gives neither an operation nor, for kind 2, a day row.
    if (u.VidVme.isEmpty()) continue;
    auto* op = static_cast<TPrsCsOper*>(cs.OperLst()->GetItem(cs.OperLst()->AddNew(DtMdObj)));
    op->SetMdPrsSetId(FindStaffSet(sl.IdDokt, sl.Prvs, cs.PodrId(), cs.LpuId()));
    op->SetDtBeg(u.DateIn);
    op->SetDtEnd(u.DateOut);
    op->Oper()->SetId(FindOper(u.VidVme, u.DateIn));
    op->SetCnt(LoadCount(u.KolUsl, QStringLiteral("KOL_USL")));
    op->SetMain(!one && i == 0);
    if (UslOk == 2) {
      auto* dt = static_cast<TPrsCsDt*>(cs.DtLst()->GetItem(cs.DtLst()->AddNew(DtMdObj)));
      dt->SetDt(u.DateIn);
    }
  }
  // Computed by the course from its own contents, so it has to come after the dates and day rows.
  cs.SetDayCnt(cs.GetDaysCount());
}

// Builds one case with a visit for each USL; each visit holds one service and one diagnosis, the
// service's own DS. PrepareVisit differs: one visit, a service row for each USL, and the diagnoses
// of the SL.
void TZ_SL::PrepareCase(const TSL& sl, int podrId) {
  TPrsSl& cs = *FPrsSl;
  cs.Clear();
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  const qint16 tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  // The case spans the whole Z_SL, not the SL inside it.
  cs.SetDtBeg(DateZ1);
  cs.SetDtEnd(DateZ2);
  cs.SetLpuId(lpuId);
  cs.SetPodrId(podrId);
  cs.SetDsUnCd(sl.Ds1);
  for (size_t i = 0; i < sl.UslLst.size(); ++i) {
    TUSLXML& u = *sl.UslLst[i];
    const TUslFound usl = FindUsl(u.CodeUsl, sl.Telemed, u.DateIn);
    if (i == 0) {
      cs.SetTppCd(tpp);
      cs.SetUslCd(usl.Id);
      cs.SetUslPay(true);
    }
    if (!u.ComentU.isEmpty() && !u.ParseComment()) regXmlFail(u.LastError);
    auto* vis = static_cast<TVisMd*>(cs.VisMdLst()->GetItem(cs.VisMdLst()->AddNew(DtMdObj)));
    vis->SetVisDt(u.DateIn);
    vis->SetRsltObrId(LoadSmallInt(Rslt, QStringLiteral("RSLT")));
    vis->SetIshdzabId(LoadSmallInt(Ishod, QStringLiteral("ISHOD")));
    vis->SetUslGrpId(LoadSmallInt(UslOk, QStringLiteral("USL_OK")));
    vis->SetLpuId(lpuId);
    vis->SetPrfMdId(LoadSmallInt(sl.Profil, QStringLiteral("PROFIL")));
    vis->SetMdPrsSetId(StaffSetId);
    auto* vu = static_cast<TVisUsl*>(vis->VisUslLst()->GetItem(vis->VisUslLst()->AddNew(DtMdObj)));
    vu->SetTppCd(tpp);
    vu->SetUslId(usl.Id);
    vu->SetPrsSlClosed(i == 0);
    vu->SetQty(LoadNumeric(u.KolUsl, 2, QStringLiteral("KOL_USL")));
    vu->SetCnt(1);
    vu->SetUetQtty(0);
    vu->SetUetCnt(1);
    auto* ds = static_cast<TVisDS*>(vu->DSLst()->GetItem(vu->DSLst()->AddNew(DtMdObj)));
    ds->SetDsunCd(RegXmlDsCode(u.Ds));
    ds->SetDstpCd(1);
  }
  // Codes hang on the case once here, while PrepareVisit repeats them for each service.
  for (const QString& code : SpcOccurCodes(sl)) {
    auto* so = static_cast<TPrsSlSpcOccur*>(cs.SpcOccurLst()->GetItem(cs.SpcOccurLst()->AddNew(DtMdObj)));
    so->SpcOccur()->SetCd(code);
    so->SpcOccur()->SetId(FindSpcOccur(code, DateZ1));
  }
  cs.SetPrsCd(Patient->Id());
}

void TZ_SL::PrepareVisit(const TSL& sl) {
  TVisMd& vis = *FVisMd;
  vis.Clear();
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  const qint16 tpp = gGlbVar ? gGlbVar->TppCdOms : 1;
  vis.SetVisDt(sl.Date1);
  vis.SetRsltObrId(LoadSmallInt(Rslt, QStringLiteral("RSLT")));
  vis.SetIshdzabId(LoadSmallInt(Ishod, QStringLiteral("ISHOD")));
  vis.SetUslGrpId(LoadSmallInt(UslOk, QStringLiteral("USL_OK")));
  vis.SetLpuId(lpuId);
  vis.SetPrsId(Patient->Id());
  vis.SetPrfMdId(LoadSmallInt(sl.Profil, QStringLiteral("PROFIL")));
  vis.SetMdPrsSetId(StaffSetId);
  if (UslOk == 4) vis.SetPrsCrdNmb(sl.NHistory);
  const QStringList spcCodes = SpcOccurCodes(sl);
  for (const auto& uPtr : sl.UslLst) {
    TUSLXML& u = *uPtr;
    if (!u.ComentU.isEmpty() && !u.ParseComment()) regXmlFail(u.LastError);
    const TUslFound usl = FindUsl(u.CodeUsl, sl.Telemed, u.DateIn);
    auto* vu = static_cast<TVisUsl*>(vis.VisUslLst()->GetItem(vis.VisUslLst()->AddNew(DtMdObj)));
    vu->SetTppCd(tpp);
    vu->SetUslId(usl.Id);
    vu->SetQty(LoadNumeric(u.KolUsl, 2, QStringLiteral("KOL_USL")));
    vu->SetCnt(1);
    // Yet comes from COMENTU. Below 0.01 it counts as absent, and VID_VME is then not looked up at
    // all.
    if (u.Yet < 0.01) {
      vu->SetUetQtty(0);
      vu->SetUetCnt(1);
    } else {
      const int operId = FindOper(u.VidVme, u.DateIn);
      vu->Oper()->SetId(operId);
      // No age (no birth date, or one after the service) has no UET.
      const std::optional<double> age = YearsMonthsBetween(Patient->BirthDate(), u.DateIn);
      // Ages that agree to two decimals share one cached answer, so 7.25 and 7.251 are looked up
      // once; the text is empty without an age.
      const QString ageText = age ? QString::number(*age, 'f', 2) : QString();
      const QString uetKey = QStringLiteral("U|%1|%2").arg(operId).arg(ageText);
      auto uetIt = FFindCache.constFind(uetKey);
      if (uetIt == FFindCache.constEnd())
        uetIt = FFindCache.insert(uetKey, age ? FAppProcObj->GetOperUet(operId, *age) : 0.0);
      const double uet = uetIt->toDouble();
      // A missing age was stored as 0.0 above, so it is refused here together with operations that
      // have no UET at that age.
      if (uet < 0.005) regXmlFail(QStringLiteral("Нет УЕТ для операции %1 на возраст %2").arg(u.VidVme, ageText));
      vu->SetUetQtty(uet);
      vu->SetUetCnt(LoadUetCount("yet", u.Yet, uet));
    }
    const auto addDs = [&](const QString& code, qint16 kind) {
      auto* ds = static_cast<TVisDS*>(vu->DSLst()->GetItem(vu->DSLst()->AddNew(DtMdObj)));
      ds->SetDsunCd(RegXmlDsCode(code));
      ds->SetDstpCd(kind);
    };
    // Each service gets the full set: two services with DS1 and two DS2 make six rows.
    addDs(sl.Ds1, 1);
    for (const QString& ds : sl.Ds2) addDs(ds, 2);
    for (const QString& ds : sl.Ds3) addDs(ds, 3);
    for (const QString& code : spcCodes) {
      auto* so = static_cast<TVisUslSpcOccur*>(vu->SpcOccurLst()->GetItem(vu->SpcOccurLst()->AddNew(DtMdObj)));
      so->SpcOccur()->SetCd(code);
      so->SpcOccur()->SetId(FindSpcOccur(code, sl.Date1));
    }
  }
}

// Needs Prepare and a patient already saved, since the entities get the patient's id again here.
// With Route None nothing is written and the result is true.
bool TZ_SL::Post() {
  LastError.clear();
  TStringList log;
  bool ok = true;
  QString error;
  const int prsCd = Patient->Id();
  switch (Route) {
    case TRegXmlRoute::Course: {
      FPrsCs->SetPrsCd(prsCd);
      // A course is linked to the patient's first referral, whose id is read here, after the
      // patient has been saved.
      if (Patient->DirLst()->Count() > 0) FPrsCs->SetPrsDirCd(Patient->DirLst()->GetItem(0)->Id());
      ok = FPrsCs->Post(&log);
      error = FPrsCs->LastError();
      break;
    }
    case TRegXmlRoute::Visit:
      FVisMd->SetPrsId(prsCd);
      ok = FVisMd->Post(&log);
      error = FVisMd->LastError();
      break;
    case TRegXmlRoute::Case:
      FPrsSl->SetPrsCd(prsCd);
      ok = FPrsSl->Post(&log);
      error = FPrsSl->LastError();
      break;
    case TRegXmlRoute::None: break;
  }
  RegXmlAppendLog(log, Log);
  if (ok) return true;
  TPrsHist* h = Patient->Hist();
  // The last five values go in through one arg call, which fills them in a single pass, so a
  // percent sign in a name or in the error text is not taken for a placeholder.
  LastError = QStringLiteral("(IDCASE = %1) %2 %3 %4, %5 %6")
                  .arg(IdCase)
                  .arg(h->Surname(), h->Name(), RegXmlText(h->Patronymic()), DateToStr(Patient->DtBirth()), error);
  return false;
}
