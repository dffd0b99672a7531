/*
 * Stores insurance policies in PERSINS and swaps the insurer's key for its code on the way to and
 * from XML. FInsCmp carries the code and region: DoLoad fills it from the stored key, LoadFromXml
 * from the elements, and Post looks the key up again before writing. A policy found with other
 * numbers is reported and left unchanged, for which FConflict links the find post with the edit
 * post that follows it.
 */
#include "UnPrsIns.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnInsComp.h"
#include "VarUtils.h"

const TPrsChildDef& TPrsIns::Definition() {
  static const TPrsChildDef def{"PERSINS", "PRSINS_ID", "GEN_PRSINS_ID", "PRS_CD",
    {
     {"INSC_CD", TPrsColKind::Int},
     {"PLCYTP_ID", TPrsColKind::Int},
     {"PRSINS_DT_BEG", TPrsColKind::Date},
     {"PRSINS_DT_BEG_OMS", TPrsColKind::Date},
     {"PRSINS_DT_END", TPrsColKind::Date},
     {"PRSINS_DT_END_OMS", TPrsColKind::Date},
     {"PRSINS_POLICY_NMB", TPrsColKind::Str},
     {"PRSINS_POLICY_NMB_OMS", TPrsColKind::Str},
     {"PRSINS_POLICY_OMS", TPrsColKind::Str},
     {"PRSINS_POLICY_SER", TPrsColKind::Str},
     {"PRSINS_POLICY_SER_OMS", TPrsColKind::Str},
     {"PRSINS_UUID_CH", TPrsColKind::Str},
     {"TPP_CD", TPrsColKind::Int},
    }, 0};
  return def;
}

TPrsIns::TPrsIns(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()), FInsCmp(std::make_unique<TInsCmp>(dtMdObj)) {
  // Post relies on this to read the found policy through Id. The found row is not held back from
  // the edit post as a referral is; FConflict does that where needed.
  SetAdoptFoundId(true);
}

TPrsIns::~TPrsIns() = default;

void TPrsIns::Clear() {
  TPrsChild::Clear();
  FRgnTpCd = -1;
  FConflict = false;
  if (FInsCmp) FInsCmp->Clear();
}

namespace {
// Null reads as empty text, so in Post a stored NULL series and an empty new one count as equal.
QString prsInsText(const QVariant& v) { return VarIsNull(v) ? QString() : VarToStr(v); }
QString prsInsDate(const QVariant& v) { return VarIsNull(v) ? QString() : DateToStr(v.toDate()); }
}  // namespace

void TPrsIns::GetDescr(QString& descr) {
  descr = QStringLiteral("  Полис: Вид опл: %1; Вид полиса: %2; Серия: %3 №: %4; Дата нач: %5; Дата кон: %6")
              .arg(Value(QStringLiteral("TPP_CD")).toInt())
              .arg(prsInsText(Value(QStringLiteral("PLCYTP_ID"))), prsInsText(Value(QStringLiteral("PRSINS_POLICY_SER"))),
                   prsInsText(Value(QStringLiteral("PRSINS_POLICY_NMB"))), prsInsDate(Value(QStringLiteral("PRSINS_DT_BEG"))),
                   prsInsDate(Value(QStringLiteral("PRSINS_DT_END"))));
}

void TPrsIns::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSINS_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB FROM PERSINS WHERE (PRS_CD = :PRS_CD) AND "
                       "(TPP_CD = :TPP_CD) AND (PRSINS_DT_BEG = :DT_BEG)");
  FSqlParams = {{QStringLiteral("PRS_CD"), FOwnerId},
                {QStringLiteral("TPP_CD"), Value(QStringLiteral("TPP_CD"))},
                {QStringLiteral("DT_BEG"), Value(QStringLiteral("PRSINS_DT_BEG"))}};
}

bool TPrsIns::DoLoad() {
  if (!TPrsChild::DoLoad()) return false;
  // Emptied first, so a policy without an insurer does not show the one loaded before it.
  FInsCmp->Clear();
  const QVariant key = Value(QStringLiteral("INSC_CD"));
  if (VarIsNull(key)) return true;
  try {
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT INSC_CDE, RGN_CD FROM INSCOMP WHERE (INSC_CD = :INSC_CD)"),
                                     {{QStringLiteral("INSC_CD"), key}}, false);
    // An insurer key without a row in INSCOMP is not an error; the code and region just stay
    // empty.
    if (!q->Eof()) {
      FInsCmp->SetInscCde(prsInsText(q->Fields(0).AsVariant()));
      FInsCmp->SetRgnCd(q->Fields(1).AsVariant());
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TPrsIns::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  TXmlNode* item = XmlAddChild(parent, FXmlName);
  if (!prsInsText(FInsCmp->RgnCd()).isEmpty()) XmlAddChild(item, QStringLiteral("RGN_CD"), VarToStr(FInsCmp->RgnCd()));
  // The element is named after the key column but holds the insurer's code text, which is what
  // LoadFromXml expects. It is written even when empty, like TPP_CD and PRSINS_DT_BEG, while the
  // optional values are left out when Null.
  XmlAddChild(item, QStringLiteral("INSC_CD"), FInsCmp->InscCde());
  XmlAddChild(item, QStringLiteral("TPP_CD"), prsInsText(Value(QStringLiteral("TPP_CD"))));
  for (const char* col : {"PLCYTP_ID", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"}) {
    const QVariant v = Value(QLatin1String(col));
    if (!VarIsNull(v)) XmlAddChild(item, QLatin1String(col), VarToStr(v));
  }
  XmlAddChild(item, QStringLiteral("PRSINS_DT_BEG"), prsInsDate(Value(QStringLiteral("PRSINS_DT_BEG"))));
  const QVariant end = Value(QStringLiteral("PRSINS_DT_END"));
  if (!VarIsNull(end)) XmlAddChild(item, QStringLiteral("PRSINS_DT_END"), prsInsDate(end));
  return true;
}

bool TPrsIns::LoadFromXml(TXmlNode* node) {
  if (!TPrsChild::LoadFromXml(node)) return false;
  // The insurer comes as its code text; its key is found by Post.
  SetValue(QStringLiteral("INSC_CD"), VarNull());
  XmlForEachChild(node, [this](const QString& name, const QString& text) {
    if (name == QLatin1String("INSC_CD")) FInsCmp->SetInscCde(text.trimmed());
    else if (name == QLatin1String("RGN_CD")) FInsCmp->SetRgnCd(text);
  });
  // The base turns empty text into Null but keeps blanks; here a series or number of blanks
  // becomes Null too.
  for (const char* col : {"PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"}) {
    const QVariant v = Value(QLatin1String(col));
    if (!VarIsNull(v) && v.toString().trimmed().isEmpty()) SetValue(QLatin1String(col), VarNull());
  }
  return true;
}

bool TPrsIns::Post(TStringList* log) {
  const bool browse = DataSetState() == dssBrowse;
  // The conflicting find took over the key of the stored policy, so an edit now would overwrite
  // its numbers. The flag is used up, and the next post runs in full.
  if (!browse && FConflict) {  // the list's edit after a conflicting find
    FConflict = false;
    return true;
  }
  FConflict = false;
  // Without a code INSC_CD keeps its value, such as the key read by DoLoad.
  if (!FInsCmp->InscCde().isEmpty()) {
    FInsCmp->SetId(-1);  // the key of an earlier code must not stand for this one
    if (!FInsCmp->FindByCd()) {
      FLastError = FInsCmp->LastError();
      return false;
    }
    SetValue(QStringLiteral("INSC_CD"), FInsCmp->Id());
  }
  const QString ser = prsInsText(Value(QStringLiteral("PRSINS_POLICY_SER"))), nmb = prsInsText(Value(QStringLiteral("PRSINS_POLICY_NMB")));
  if (!TPrsChild::Post(log)) return false;
  // The comparison is made only for a browse post that found a row and inserted none.
  if (!browse || Inserted() || !Found() || !DtMdObj()) return true;
  // Found by patient, payment kind and start: said when its numbers differ.
  try {
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT PRSINS_POLICY_SER, PRSINS_POLICY_NMB FROM PERSINS WHERE (PRSINS_ID = :ID)"),
                                     {{QStringLiteral("ID"), Id()}}, true);
    const QString storedSer = q->Eof() ? QString() : prsInsText(q->Fields(0).AsVariant());
    const QString storedNmb = q->Eof() ? QString() : prsInsText(q->Fields(1).AsVariant());
    q->Close();
    // Only series and number count. With 1234 / 567 stored and 1234 / 568 posted, the policy is
    // refused with a log line and the result is still true. A difference in the end date alone is
    // no conflict, and the edit post goes ahead.
    FConflict = storedSer != ser || storedNmb != nmb;
    if (FConflict && log)
      log->Add(QStringLiteral("Полис не добавлен: у пациента %1 уже есть полис с датой начала %2 (%3 %4; в записи %5 %6)")
                   .arg(OwnerId())
                   .arg(prsInsDate(Value(QStringLiteral("PRSINS_DT_BEG"))), storedSer, storedNmb, ser, nmb)
                   .simplified());
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Asks the database procedure for the policy of this patient and payment kind on the date. True
// means that the query ran; FRgnTpCd stays -1 when there is no row or its value is NULL.
bool TPrsIns::LoadRgnTpCd(const QDate& date) {
  FLastError.clear();
  FRgnTpCd = -1;
  if (!CheckDtMdObj()) return false;
  try {
    TIBSQL* q = DtMdObj()->RunShared(QStringLiteral("SELECT FIRST 1 RGNTP_CD FROM GET_PRS_POLICY(:PRS_CD, :TPP_CD, :DT)"),
                                     {{QStringLiteral("PRS_CD"), FOwnerId},
                                      {QStringLiteral("TPP_CD"), Value(QStringLiteral("TPP_CD"))},
                                      {QStringLiteral("DT"), date}},
                                     true);
    if (!q->Eof() && !VarIsNull(q->Fields(0).AsVariant())) FRgnTpCd = q->Fields(0).AsVariant().toInt();
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// The name gives the elements PrsInsLst and PrsInsObj. PERSINS has a key column, so FillList works
// for this list.
TPrsInsLst::TPrsInsLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsIns>, dtMdObj, TPrsIns::Definition(), "PrsIns") {}
