/*
 * Reads a person and his policy from XML and copies them into the Patient and Repres objects, and
 * supplies the value readers that the case records use too. LoadFromPersNode and LoadPacient fill
 * one TPers from two elements; WriteToPerson then fills the entities in memory and Post saves
 * them, so the calls must come in that order. The RegXmlRead functions leave a field untouched
 * when its text is blank, so the default set by Clear stands. The optional caches InsCache and
 * PrsKeyCache let records share insurers and patients.
 */
#include "RegXmlPers.h"
#include "CodePage.h"

#include "AppHandlers.h"
#include "ConvText.h"
#include "Exceptions.h"
#include "LoadCacheKey.h"
#include "LoadCount.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnInsComp.h"
#include "UnPersHist.h"
#include "UnPersPar.h"
#include "UnPerson.h"
#include "UnPrsIns.h"
#include "VarUtils.h"

// Reads 64 bits wide first, so 3000000000 is accepted as a number and passed to LoadInt together
// with the field name, while "12a" fails as no integer.
int RegXmlInt(const QString& text, const QString& field) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok, 10);
  if (!ok) throw EConvertError(NotIntMsg(text));
  return LoadInt(v, field);
}

namespace {
// "yyyy-MM-dd" of exactly ten characters read digit by digit (the general
// parser costs more than the rest of a record's reading); any other text
// goes to the general parser.
bool regXmlIsoDate(const QString& t, QDate& d) {
  // The length test comes first so that positions 4 and 7 exist.
  if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return false;
  int v[3] = {0, 0, 0};
  // Starts and lengths of year, month and day: "2024-03-15" fills v with 2024, 3 and 15.
  const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k)
    for (int i = from[k]; i < from[k] + len[k]; ++i) {
      const ushort c = t[i].unicode();
      if (c < '0' || c > '9') return false;
      v[k] = v[k] * 10 + (c - '0');
    }
  if (v[0] < 1) return false;
  // An impossible date such as 2024-02-30 gives an invalid QDate and still returns true;
  // RegXmlDate's validity test rejects it.
  d = QDate(v[0], v[1], v[2]);
  return true;
}
}  // namespace

QDate RegXmlDate(const QString& text, const TRegXmlFmt& fmt) {
  const QString t = text.trimmed();
  QDate d;
  if (fmt.DateFormat != QLatin1String("yyyy-MM-dd") || !regXmlIsoDate(t, d)) d = QDate::fromString(t, fmt.DateFormat);
  if (!d.isValid()) throw EConvertError(NotDateMsg(text));
  return d;
}

double RegXmlNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) throw EConvertError(NotFloatMsg(text));
  return v;
}

// Blank text counts as not given and leaves target as it was; the other readers below do the same.
void RegXmlReadInt(TXmlNode* node, int& target) {
  const QString t = XmlNodeText(node);
  if (!t.trimmed().isEmpty()) target = RegXmlInt(t, XmlNodeName(node));
}
// With a QVariant target a missing value stays null and can be told from 0.
void RegXmlReadInt(TXmlNode* node, QVariant& target) {
  const QString t = XmlNodeText(node);
  if (!t.trimmed().isEmpty()) target = RegXmlInt(t, XmlNodeName(node));
}
void RegXmlReadDate(TXmlNode* node, const TRegXmlFmt& fmt, QDate& target) {
  const QString t = XmlNodeText(node);
  if (!t.trimmed().isEmpty()) target = RegXmlDate(t, fmt);
}
void RegXmlReadDate(TXmlNode* node, const TRegXmlFmt& fmt, QVariant& target) {
  const QString t = XmlNodeText(node);
  if (!t.trimmed().isEmpty()) target = RegXmlDate(t, fmt);
}
void RegXmlReadNumber(TXmlNode* node, double& target) {
  const QString t = XmlNodeText(node);
  if (!t.trimmed().isEmpty()) target = RegXmlNumber(t);
}

QString RegXmlText(const QVariant& v) { return VarIsClear(v) ? QString() : v.toString(); }

void RegXmlAppendLog(const TStringList& log, QStringList* target) {
  if (!target) return;
  for (int i = 0; i < log.Count(); ++i) target->append(log.Strings(i));
}

namespace {
// Callers test for 1 or 2 first, so other numbers do not reach the second branch.
QString regXmlSex(int w) { return w == 1 ? QStringLiteral("М") : QStringLiteral("Ж"); }
}  // namespace

TPers::TPers(TDtMdObj* dtMdObj) : DtMdObj(dtMdObj) { Clear(); }

// Leaves LastError, the format, the caches and the Patient and Repres pointers alone.
void TPers::Clear() {
  IdPac.clear();
  Fam.clear();
  Im.clear();
  W = -1;
  Dr = Today();
  for (QVariant* v : {&Ot, &Tel, &FamP, &ImP, &OtP, &WP, &DrP, &DocType, &DocSer, &DocNum, &DocDate, &DocOrg, &Snils,
                      &SPolis, &NPolis, &Enp, &Smo})
    *v = VarNull();
  VPolis = -1;
}

// Used both when checking and when writing, so the checked text is the written one: 130 characters
// are cut to 128, null stays null.
QVariant LoadDocOrg(const QVariant& v) { return VarIsClear(v) ? v : QVariant(VarToStr(v).left(128)); }

QStringList LoadTextFitErrors(TDtMdObj* dtMdObj, const QString& idPac,
                              const std::vector<std::pair<const char*, QVariant>>& values) {
  static const QHash<QString, std::pair<const char*, const char*>> columns{
      {QStringLiteral("FAM"), {"PERSHIST", "PRS_SURNAME"}},    {QStringLiteral("FAM_P"), {"PERSHIST", "PRS_SURNAME"}},
      {QStringLiteral("IM"), {"PERSHIST", "PRS_NAME"}},        {QStringLiteral("IM_P"), {"PERSHIST", "PRS_NAME"}},
      {QStringLiteral("OT"), {"PERSHIST", "PRS_PATRONYMIC"}},  {QStringLiteral("OT_P"), {"PERSHIST", "PRS_PATRONYMIC"}},
      {QStringLiteral("TEL"), {"PERSON", "PRS_PHONE_HOME"}},   {QStringLiteral("DOCSER"), {"PERSON", "PRS_PASP_SER"}},
      {QStringLiteral("DOCNUM"), {"PERSON", "PRS_PASP_NMB"}},  {QStringLiteral("DOCORG"), {"PERSON", "PRS_PASP_DESCR"}},
      {QStringLiteral("SNILS"), {"PERSON", "PRS_SNILS"}},      {QStringLiteral("SPOLIS"), {"PERSINS", "PRSINS_POLICY_SER"}},
      {QStringLiteral("NPOLIS"), {"PERSINS", "PRSINS_POLICY_NMB"}}, {QStringLiteral("ENP"), {"PERSINS", "PRSINS_POLICY_NMB"}},
  };
  QStringList lines;
  for (const auto& [name, value] : values) {
    if (VarIsClear(value)) continue;
    const QString label = QLatin1String(name);
    const auto it = columns.constFind(label);
    const int size = it == columns.constEnd()
                         ? 0
                         : dtMdObj->TextColumnSize(QLatin1String(it->first), QLatin1String(it->second));
    const QString error = TextFitError(label, VarToStr(value), size);
    if (!error.isEmpty()) lines << QStringLiteral("ID_PAC %1: %2").arg(idPac, error);
  }
  return lines;
}

QStringList TPers::TextFitErrors() const {
  return LoadTextFitErrors(DtMdObj, IdPac,
                           {{"FAM", Fam}, {"IM", Im}, {"OT", Ot}, {"TEL", Tel}, {"FAM_P", FamP}, {"IM_P", ImP},
                            {"OT_P", OtP}, {"DOCSER", DocSer}, {"DOCNUM", DocNum}, {"DOCORG", LoadDocOrg(DocOrg)},
                            {"SNILS", Snils}, {"SPOLIS", SPolis}, {"NPOLIS", NPolis}, {"ENP", Enp}});
}

// Unknown elements are ignored. A bad number or date stops the walk, and the fields read before it
// stay filled.
bool TPers::LoadFromPersNode(TXmlNode* element) {
  LastError.clear();
  try {
    for (TXmlNode* c = XmlFirstChild(element); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      const QString text = XmlNodeText(c);
      if (name == QLatin1String("ID_PAC")) IdPac = text;
      else if (name == QLatin1String("FAM")) Fam = text;
      else if (name == QLatin1String("IM")) Im = text;
      else if (name == QLatin1String("OT")) Ot = text;
      else if (name == QLatin1String("W")) RegXmlReadInt(c, W);
      else if (name == QLatin1String("DR")) RegXmlReadDate(c, FmtSettings, Dr);
      else if (name == QLatin1String("TEL")) Tel = text;
      else if (name == QLatin1String("FAM_P")) FamP = text;
      else if (name == QLatin1String("IM_P")) ImP = text;
      else if (name == QLatin1String("OT_P")) OtP = text;
      else if (name == QLatin1String("W_P")) RegXmlReadInt(c, WP);
      else if (name == QLatin1String("DR_P")) RegXmlReadDate(c, FmtSettings, DrP);
      else if (name == QLatin1String("DOCTYPE")) DocType = text;
      else if (name == QLatin1String("DOCSER")) DocSer = text;
      else if (name == QLatin1String("DOCNUM")) DocNum = text;
      else if (name == QLatin1String("DOCDATE")) RegXmlReadDate(c, FmtSettings, DocDate);
      else if (name == QLatin1String("DOCORG")) DocOrg = text;
      else if (name == QLatin1String("SNILS")) Snils = text;
    }
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Touches just the policy fields, which LoadFromPersNode does not, and neither calls Clear, so the
// two can fill one object in either order.
bool TPers::LoadPacient(TXmlNode* element) {
  LastError.clear();
  try {
    for (TXmlNode* c = XmlFirstChild(element); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      if (name == QLatin1String("VPOLIS")) RegXmlReadInt(c, VPolis);
      else if (name == QLatin1String("SPOLIS")) SPolis = XmlNodeText(c);
      else if (name == QLatin1String("NPOLIS")) NPolis = XmlNodeText(c);
      else if (name == QLatin1String("ENP")) Enp = XmlNodeText(c);
      else if (name == QLatin1String("SMO")) Smo = XmlNodeText(c);
    }
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

bool TPers::WriteToPerson() {
  LastError.clear();
  try {
    if (!Patient) throw Exception(QStringLiteral("TPers: пациент не указан"));
    Patient->Hist()->SetSurname(Fam);
    Patient->Hist()->SetName(Im);
    Patient->Hist()->SetPatronymic(Ot);
    if (W == 1 || W == 2) Patient->Hist()->SetSex(regXmlSex(W));
    Patient->SetDtBirth(Dr);
    Patient->PhoneHome = Tel;
    Patient->DcmPrsId = DocType;
    Patient->SetPaspSer(DocSer);
    Patient->SetPaspNmb(DocNum);
    Patient->SetPaspDt(DocDate);
    Patient->PaspDescr = LoadDocOrg(DocOrg);
    Patient->SetSnils(Snils);
    auto* ins = static_cast<TPrsIns*>(Patient->InsLst()->GetItem(Patient->InsLst()->AddNew(DtMdObj)));
    ins->SetTppCd(gGlbVar ? gGlbVar->TppCdOms : 1);
    // A missing "VPOLIS" (-1) is no policy kind: written NULL.
    ins->SetPlcyTpId(VPolis == -1 ? VarNull() : QVariant(VPolis));
    ins->SetPolicySer(SPolis);
    // ENP stands in when NPOLIS is null; both end in the same column.
    ins->SetPolicyNmb(VarIsClear(NPolis) ? Enp : NPolis);
    // The policy's start is derived from the birth date, not read from the file: born 2024-01-01
    // gives 2024-01-30.
    ins->SetDtBeg(Dr.addDays(29));
    // The insurer is found here (once per code and load); the policy takes
    // its key, so its post does not look it up again.
    const QString smo = RegXmlText(Smo);
    // A code not asked before gives an invalid QVariant; without a cache the insurer is searched
    // each time.
    QVariant insc = InsCache ? InsCache->value(smo) : QVariant();
    if (!insc.isValid()) {
      TInsCmp cmp(DtMdObj);
      cmp.SetInscCde(smo);
      insc = cmp.FindByCd() ? QVariant(cmp.Id()) : QVariant(cmp.LastError());
      if (InsCache) InsCache->insert(smo, insc);
    }
    // A string is the look-up's failure text, kept in the cache like an id, so later patients with
    // that code fail without another search.
    if (insc.typeId() == QMetaType::QString) throw Exception(insc.toString());
    ins->SetValue(QStringLiteral("INSC_CD"), insc.toInt());
    // FAM_P decides whether there is a representative; Post applies the same test.
    if (!VarIsClear(FamP)) {
      if (!Repres) throw Exception(QStringLiteral("TPers: представитель не указан"));
      Repres->Clear();
      Repres->Hist()->SetSurname(RegXmlText(FamP));
      Repres->Hist()->SetName(RegXmlText(ImP));
      Repres->Hist()->SetPatronymic(OtP);
      // Unlike the patient's, the representative's sex and birth date must be in the file: a null
      // is refused with the error for an empty text.
      if (VarIsClear(WP)) throw EConvertError(NotIntMsg(QString()));
      if (VarIsClear(DrP)) throw EConvertError(NotDateMsg(QString()));
      const int wp = WP.toInt();
      if (wp == 1 || wp == 2) Repres->Hist()->SetSex(regXmlSex(wp));
      Repres->SetDtBirth(DrP.toDate());
    }
    return true;
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    return false;
  }
}

// Saves in the order the ids require: the patient, then the representative, then the TPersPar row
// that joins both. A failure returns at once; what was saved before it is not undone here.
bool TPers::Post() {
  LastError.clear();
  TStringList log;
  // Each return goes through this, so the log reaches the caller on failure as well.
  const auto done = [&](bool ok, const QString& error) {
    RegXmlAppendLog(log, Log);
    if (!ok) LastError = error;
    return ok;
  };
  // A patient without representative whose values an earlier ZAP of the load
  // posted is that ZAP's patient: only his policy, card and referral are posted.
  QString key;
  int knownId = -1;
  // With a representative, or without a cache, key stays empty and the patient is posted in full.
  if (PrsKeyCache && VarIsClear(FamP)) {
    // The policy fields and ID_PAC are left out: two records of one person with different policies
    // give the same key.
    key = LoadCacheKey({Fam, Im, Ot, W, Dr, Tel, DocType, DocSer, DocNum, DocDate, DocOrg, Snils});
    knownId = PrsKeyCache->value(key, -1);
  }
  if (!(knownId != -1 ? Patient->PostKnown(knownId, &log) : Patient->Post(&log))) return done(false, Patient->LastError());
  // A non-empty key means the cache exists, so the pointer needs no second test.
  if (!key.isEmpty() && Patient->Id() != -1) PrsKeyCache->insert(key, Patient->Id());
  if (VarIsClear(FamP)) return done(true, QString());
  if (!Repres->Post(&log)) return done(false, Repres->LastError());
  TPersPar par(DtMdObj);
  par.SetPrsCd(Patient->Id());
  par.SetPrsCdPar(Repres->Id());
  par.SetFamRelId(1);
  if (!par.Post(&log)) return done(false, par.LastError());
  return done(true, QString());
}
