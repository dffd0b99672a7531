/*
 * Reads a fund's identification protocol from XML into records and posts them into two tables. The
 * query set builds a record per child of the root, each patient record builds its own answer set,
 * and posting walks the same tree in document order. Records copy the target (data sets, error
 * list, date format) when they are created, so the setters must run before LoadFromXml. Reading
 * may throw and end the load, while posting catches the error of a row, cancels that row and goes
 * on with the next.
 */
#include "ObjPrsIdent.h"

#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "VarUtils.h"

namespace {
// Looks at direct children only and takes the first match, so a repeated element is read once.
const TXmlNode* Child(const TXmlNode* node, const char* name) {
  const QLatin1String n(name);
  for (const TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == n) return c;
  return nullptr;
}

// The text of a child, cut to the field size; empty when missing.
QString Text(const TXmlNode* node, const char* name, int size) {
  const TXmlNode* c = Child(node, name);
  return c ? XmlNodeText(c).left(size) : QString();
}

// The text of a child cut to the field size, Null when missing.
QVariant Value(const TXmlNode* node, const char* name, int size) {
  const TXmlNode* c = Child(node, name);
  return c ? QVariant(XmlNodeText(c).left(size)) : VarNull();
}

// A small integer of a text, Null when it is not one.
QVariant SmallIntOrNull(const QVariant& v) {
  // Surrounding blanks are ignored: " 3 " gives 3, while "40000" is outside the 16-bit range and
  // gives Null.
  if (VarIsClear(v)) return VarNull();
  bool ok = false;
  const int n = VarToStr(v).trimmed().toInt(&ok);
  return ok && n >= -32768 && n <= 32767 ? QVariant(qint16(n)) : VarNull();
}

// Missing and unreadable both end as Null; a caller that must tell them apart keeps the raw text,
// as the answer's DR does.
QVariant DateOrNull(const TPrsIdentFormat& format, const QVariant& v) {
  return VarIsClear(v) ? VarNull() : format.ReadDate(VarToStr(v));
}

void SetField(TDataSet* ds, const char* name, const QVariant& v) {
  ds->FieldByName(QLatin1String(name))->SetValue(VarIsClear(v) ? VarNull() : v);
}
// An empty text is stored as Null, so the tables hold no empty strings from here.
void SetText(TDataSet* ds, const char* name, const QString& s) {
  SetField(ds, name, s.isEmpty() ? VarNull() : QVariant(s));
}

// Reports a failed post of a row or an answer and lets the load go on.
void ReportPostError(const QString& idPac, const std::exception& e) {
  // Both arguments go into one arg call, so a "%1" inside the exception text is not taken for a
  // placeholder.
  AppHandleException(nullptr, Exception(QStringLiteral("PrsId = %1, %2").arg(idPac, ExceptionMessage(e))));
}
}  // namespace

TPrsIdentPolicy PrsIdentNoPolicy(const QString& rgnCdMain) {
  return {1, QStringLiteral("0000"), QStringLiteral("0000"), rgnCdMain.trimmed() + QStringLiteral("000")};
}

// Trimming both sides lets a blank-padded code such as "72000 " match region "72".
bool PrsIdentIsNoPolicySmo(const QString& smo, const QString& rgnCdMain) {
  return smo.trimmed() == PrsIdentNoPolicy(rgnCdMain).Smo;
}

// The whole trimmed text must fit the format and be a real day: "2023-02-30" gives Null.
QVariant TPrsIdentFormat::ReadDate(const QString& text) const {
  const QDate d = QDate::fromString(text.trimmed(), DateFormat);
  return d.isValid() ? QVariant(d) : VarNull();
}

// ---------------------------------------------------------------- lists

void TDataSetBase::LoadFromXml(const TXmlNode* node) {
  // Items are appended and earlier ones stay, so a second load into the same set adds to the
  // first.
  for (const TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) AddItem(c);
}

void TDataSetBase::PostAll() {
  try {
    for (int i = 0; i < Count(); ++i) PostItem(i);
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось записать строки списка"), e);
  }
}

void TPrsIdentQrySet::AddItem(const TXmlNode* node) {
  auto rec = std::make_unique<TPrsIdentQryRec>(FTarget);
  // The record joins the list only after its read succeeded; if the read throws, the unique_ptr
  // frees it.
  rec->LoadFromXml(node);
  FItems.push_back(std::move(rec));
}

void TPrsIdentAnswSet::AddItem(const TXmlNode* node) {
  // The parent SM also holds the patient's own fields as children; only SMA elements are answers.
  if (XmlNodeName(node) != QLatin1String("SMA")) return;
  auto rec = std::make_unique<TPrsIdentAnswRec>(FTarget, FIdPac);
  rec->LoadFromXml(node);
  FItems.push_back(std::move(rec));
}

// ---------------------------------------------------------------- a queried patient

void TPrsIdentQryRec::LoadFromXml(const TXmlNode* node) {
  // An empty set comes first so that Answers() is not null after a load, even for a node that is
  // not an SM.
  FAnsw = std::make_unique<TPrsIdentAnswSet>(FTarget, QString());
  // ID_PAC stays empty for such a node, and PostToDataSet uses that to skip it.
  if (XmlNodeName(node) != QLatin1String("SM")) return;
  ID_PAC = Text(node, "ID_PAC", 36);
  FAM = Text(node, "FAM", 40);
  IM = Text(node, "IM", 40);
  OT = Value(node, "OT", 40);
  const QString dr = Text(node, "DR", 64);
  DR = FTarget.Format.ReadDate(dr);
  // A bad date is shown at once, but the row is kept and its date is posted as Null.
  if (VarIsClear(DR)) ShowErrorMsg(QStringLiteral("Ошибка в дате рождения %1 для пациента: %2").arg(dr, ID_PAC));
  // Only "1" gives "М"; another text or a missing W gives "Ж", which Post writes as 2.
  Sex = Text(node, "W", 1) == QLatin1String("1") ? QStringLiteral("М") : QStringLiteral("Ж");
  const QString dataUsl = Text(node, "DATA_USL", 64);
  DATA_USL = FTarget.Format.ReadDate(dataUsl);
  if (VarIsClear(DATA_USL))
    ShowErrorMsg(QStringLiteral("Ошибка в дате оказания услуги %1 для пациента: %2").arg(dataUsl, ID_PAC));
  // Kept as text here and turned into a small integer in Post, unlike the answer's VPOLIS, which
  // is converted while reading.
  VPOLIS = Value(node, "VPOLIS", 16);
  SPOLIS = Text(node, "SPOLIS", 10);
  NPOLIS = Text(node, "NPOLIS", 20);
  SMO = Text(node, "SMO", 5);
  SMO_OGRN = Text(node, "SMO_OGRN", 15);
  SMO_OK = Text(node, "SMO_OK", 5);
  DOCTYPE = Text(node, "DOCTYPE", 2);
  DOCSER = Text(node, "DOCSER", 10);
  DOCNUM = Text(node, "DOCNUM", 20);
  SNILS = Text(node, "SNILS", 14);
  // Built again now that ID_PAC is known, because each answer takes the patient code from its set.
  FAnsw = std::make_unique<TPrsIdentAnswSet>(FTarget, ID_PAC);
  FAnsw->LoadFromXml(node);
}

void TPrsIdentQryRec::PostToDataSet() {
  if (ID_PAC.isEmpty()) return;
  try {
    Post();
  } catch (const std::exception& e) {
    TDataSet* q = FTarget.Qry;
    // A failed append leaves the data set in insert state; cancelling it lets the next row start
    // clean. If the row was already posted, there is nothing to cancel.
    if (q->State() == dsInsert || q->State() == dsEdit) q->Cancel();
    ReportPostError(ID_PAC, e);
  }
}

void TPrsIdentQryRec::Post() {
  TDataSet* q = FTarget.Qry;
  q->Append();
  SetText(q, "ID_PAC", ID_PAC);
  SetText(q, "FAM", FAM);
  SetText(q, "IM", IM);
  SetField(q, "OT", OT);
  SetField(q, "DR", DR);
  SetField(q, "W", qint16(Sex == QStringLiteral("М") ? 1 : 2));
  SetField(q, "DATA_USL", DATA_USL);
  SetField(q, "VPOLIS", SmallIntOrNull(VPOLIS));
  SetText(q, "SPOLIS", SPOLIS);
  SetText(q, "NPOLIS", NPOLIS);
  SetText(q, "SMO", SMO);
  SetText(q, "SMO_OGRN", SMO_OGRN);
  SetText(q, "SMO_OK", SMO_OK);
  SetText(q, "DOCTYPE", DOCTYPE);
  SetText(q, "DOCSER", DOCSER);
  SetText(q, "DOCNUM", DOCNUM);
  SetText(q, "SNILS", SNILS);
  // The answer codes of the row other than 200; 999 when the fund did not answer.
  // Their lines reach the error list only with a row that was posted.
  QStringList codes, lines;
  // Lines and codes are made unique separately: two answers with one code but different REM give
  // two lines and a single code.
  auto addCode = [&](int code, const QString& rem) {
    const QString line = QStringLiteral("%1, %2").arg(code).arg(rem);
    if (!lines.contains(line)) lines << line;
    if (!codes.contains(QString::number(code))) codes << QString::number(code);
  };
  if (FAnsw->Count() == 0) addCode(999, QStringLiteral("Не найден"));
  for (int i = 0; i < FAnsw->Count(); ++i) {
    const TPrsIdentAnswRec* a = FAnsw->Item(i);
    if (a->CODEREM != 200) addCode(a->CODEREM, a->REM);
  }
  // Cut to 32 characters: six three-digit codes with separators take 28, a seventh would need 33.
  // With no codes the field becomes Null.
  SetText(q, "ERR_CD_SET", codes.join(QStringLiteral(", ")).left(32));
  q->Post();
  for (const QString& line : lines)
    if (FTarget.ErrLst && !FTarget.ErrLst->contains(line)) FTarget.ErrLst->append(line);
  // Answers follow the posted row, so a row that fails to post leaves no answers behind.
  FAnsw->PostAll();
}

// ---------------------------------------------------------------- an answer

void TPrsIdentAnswRec::LoadFromXml(const TXmlNode* node) {
  FAM = Value(node, "FAM", 40);
  IM = Value(node, "IM", 40);
  OT = Value(node, "OT", 40);
  W = Value(node, "W", 1);
  // The raw text is kept beside the parsed date: text present with a Null date means a DR that did
  // not read, and only that case sets DateError.
  const QVariant dr = Value(node, "DR", 64);
  DR = DateOrNull(FTarget.Format, dr);
  if (!VarIsClear(dr) && VarIsClear(DR))
    DateError = QStringLiteral("Ошибка в дате рождения %1 для пациента: %2").arg(VarToStr(dr), ID_PAC);
  DBEG = DateOrNull(FTarget.Format, Value(node, "DBEG", 64));
  DEND = DateOrNull(FTarget.Format, Value(node, "DEND", 64));
  VPOLIS = SmallIntOrNull(Value(node, "VPOLIS", 16));
  SPOLIS = Value(node, "SPOLIS", 10);
  NPOLIS = Value(node, "NPOLIS", 20);
  SMO = Value(node, "SMO", 5);
  SMO_OGRN = Value(node, "SMO_OGRN", 15);
  SMO_OK = Value(node, "SMO_OK", 5);
  EXTNR = Value(node, "EXTNR", 36);
  const QString code = Text(node, "CODEREM", 16).trimmed();
  bool ok = false;
  const int n = code.toInt(&ok);
  // The limits match the qint16 cast made when the code is posted. A missing element gives an
  // empty text, which fails toInt and throws as well.
  if (!ok || n < -32768 || n > 32767)
    throw Exception(QStringLiteral("Неверный код ответа CODEREM '%1' для пациента: %2").arg(code, ID_PAC));
  CODEREM = n;
  REM = Text(node, "REM", 4000);
}

// Catches its own errors, so one failed answer does not stop the remaining answers of the patient.
void TPrsIdentAnswRec::PostToDataSet() {
  TDataSet* a = FTarget.Answ;
  try {
    a->Append();
    SetText(a, "ID_PAC", ID_PAC);
    const std::pair<const char*, const QVariant*> values[] = {
        {"FAM", &FAM}, {"IM", &IM}, {"OT", &OT}, {"DR", &DR}, {"W", &W}, {"DBEG", &DBEG}, {"DEND", &DEND},
        {"VPOLIS", &VPOLIS}, {"SPOLIS", &SPOLIS}, {"NPOLIS", &NPOLIS}, {"SMO", &SMO}, {"SMO_OGRN", &SMO_OGRN},
        {"SMO_OK", &SMO_OK}, {"EXTNR", &EXTNR}};
    for (const auto& [name, v] : values)
      SetField(a, name, *v);
    SetField(a, "CODEREM", qint16(CODEREM));
    SetText(a, "REM", REM);
    a->Post();
    // Reached only after a successful Post, so a rejected answer adds no date line; equal lines
    // are listed once.
    if (!DateError.isEmpty() && FTarget.ErrLst && !FTarget.ErrLst->contains(DateError))
      FTarget.ErrLst->append(DateError);
  } catch (const std::exception& e) {
    if (a->State() == dsInsert || a->State() == dsEdit) a->Cancel();
    ReportPostError(ID_PAC, e);
  }
}
