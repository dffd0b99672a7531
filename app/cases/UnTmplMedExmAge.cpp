/*
 * Keeps the age rules that decide whether a patient of a given sex and age falls under a template
 * service. Owner and sex identify a rule, and its Id is computed from the sex. FillList therefore
 * produces the Ids 1 and 2, DoLoad turns the Id back into a letter for its query, and FindBySex
 * searches by Id. Owner and Id must both be set before a rule is looked up, loaded or inserted.
 */
#include "UnTmplMedExmAge.h"

#include "CasesXml.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnModelSql.h"

namespace {
// These are Cyrillic letters: a Latin M looks the same but does not compare equal.
const QString cSexM = QStringLiteral("М");
const QString cSexW = QStringLiteral("Ж");
}  // namespace

TTmplMdExmAge::TTmplMdExmAge(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TTmplMdExmAge::Clear(); }

void TTmplMdExmAge::Clear() {
  TObjModel::Clear();
  // SexOfId gives "Ж" for any Id but 1, and this default follows it.
  FSex = cSexW;
  FAgeSet.clear();
  FAgeBeg = 0;
  FAgeEnd = 100;
  FAgeStep = 0;
}

int TTmplMdExmAge::IdOfSex(const QString& sex) { return sex.trimmed() == cSexM ? 1 : 2; }

QString TTmplMdExmAge::SexOfId() const { return FId == 1 ? cSexM : cSexW; }

void TTmplMdExmAge::SetSex(const QString& v) {
  FSex = v;
  // The SQL takes the sex from the Id while SaveToXml takes it from FSex, so the two must change
  // together.
  FId = IdOfSex(v);
}

bool TTmplMdExmAge::Matches(int age) const {
  // With step 0, begin 18 and end 39, the ages 18 and 39 match and 40 does not.
  if (FAgeStep <= 0) return FAgeBeg <= age && age <= FAgeEnd;
  // With a step above 0, begin and end are not looked at: for the set "40, 42, 44" age 42 matches
  // and 43 does not. Blanks around a number are allowed, and items that are not numbers are
  // skipped.
  for (const QString& item : FAgeSet.split(QLatin1Char(','))) {
    const auto v = StrToInt(item.trimmed());
    if (v && *v == age) return true;
  }
  return false;
}

void TTmplMdExmAge::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT TMPLMDEXMAGE_SEX FROM TMPLMEDEXMAGE WHERE (TMPLMDEXM_ID = %1) AND (TMPLMDEXMAGE_SEX = '%2')")
            .arg(FOwnerId)
            .arg(SexOfId());
}

void TTmplMdExmAge::GetInsertSql(QString& sql) {
  // The sex stands in quotes in the statement but the age set does not, because its place takes
  // either the bare word NULL or the literal made by SqlStr.
  sql = QStringLiteral(
            "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, "
            "TMPLMDEXMAGE_AGE_END, TMPLMDEXMAGE_AGE_STEP) VALUES (%1, '%2', %3, %4, %5, %6)")
            .arg(FOwnerId)
            .arg(SexOfId(), FAgeSet.isEmpty() ? QStringLiteral("NULL") : SqlStr(FAgeSet))
            .arg(FAgeBeg)
            .arg(FAgeEnd)
            .arg(FAgeStep);
}

bool TTmplMdExmAge::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_SET, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
                                        "TMPLMDEXMAGE_AGE_STEP FROM TMPLMEDEXMAGE WHERE (TMPLMDEXM_ID = %1) AND "
                                        "(TMPLMDEXMAGE_SEX = '%2')")
                             .arg(FOwnerId)
                             .arg(SexOfId()));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FSex = q->FieldByName("TMPLMDEXMAGE_SEX")->AsString().trimmed();
    FAgeSet = q->FieldByName("TMPLMDEXMAGE_AGE_SET")->AsString();
    FAgeBeg = static_cast<qint16>(q->FieldByName("TMPLMDEXMAGE_AGE_BEG")->AsInteger());
    FAgeEnd = static_cast<qint16>(q->FieldByName("TMPLMDEXMAGE_AGE_END")->AsInteger());
    FAgeStep = static_cast<qint16>(q->FieldByName("TMPLMDEXMAGE_AGE_STEP")->AsInteger());
  }
  q->Close();
  return true;
}

bool TTmplMdExmAge::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  try {
    QSet<QString> seen;
    XmlForEachChild(node, [&](const QString& name, const QString& text) {
      // SetSex is used because the rule's Id has to come from the sex in the file.
      if (name == QLatin1String("TMPLMDEXMAGE_SEX")) SetSex(text.trimmed());
      else if (name == QLatin1String("TMPLMDEXMAGE_AGE_SET")) FAgeSet = text.trimmed();
      else if (name == QLatin1String("TMPLMDEXMAGE_AGE_BEG")) FAgeBeg = static_cast<qint16>(XmlElemInt(name, text));
      else if (name == QLatin1String("TMPLMDEXMAGE_AGE_END")) FAgeEnd = static_cast<qint16>(XmlElemInt(name, text));
      else if (name == QLatin1String("TMPLMDEXMAGE_AGE_STEP")) FAgeStep = static_cast<qint16>(XmlElemInt(name, text));
      else return;
      seen.insert(name);
    });
    // Only the sex is demanded. Other absent elements keep their values, so after Clear a rule
    // with nothing but a sex covers the ages 0 to 100.
    XmlRequireElems(seen, {QStringLiteral("TMPLMDEXMAGE_SEX")}, FXmlName);
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TTmplMdExmAge::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  try {
    TXmlNode* item = XmlAddChild(parent, FXmlName);
    XmlAddChild(item, QStringLiteral("TMPLMDEXMAGE_SEX"), FSex);
    XmlAddChild(item, QStringLiteral("TMPLMDEXMAGE_AGE_SET"), FAgeSet);
    XmlAddChild(item, QStringLiteral("TMPLMDEXMAGE_AGE_BEG"), QString::number(FAgeBeg));
    XmlAddChild(item, QStringLiteral("TMPLMDEXMAGE_AGE_END"), QString::number(FAgeEnd));
    XmlAddChild(item, QStringLiteral("TMPLMDEXMAGE_AGE_STEP"), QString::number(FAgeStep));
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("TmplMdExmAge.Sex = %1; %2").arg(FSex, e.Message());
    return false;
  }
}

TTmplMdExmAgeLst::TTmplMdExmAgeLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TTmplMdExmAge>, dtMdObj) {
  FXmlListName = QStringLiteral("TmplMdExmAgeLst");
  FXmlItemName = QStringLiteral("TmplMdExmAgeObj");
}

bool TTmplMdExmAgeLst::FillList() {
  // The Id of each rule is its sex as a number.
  return FillListFromSql(QStringLiteral("SELECT CASE WHEN TMPLMDEXMAGE_SEX = 'М' THEN 1 ELSE 2 END FROM TMPLMEDEXMAGE "
                                        "WHERE TMPLMDEXM_ID = %1").arg(FOwnerId),
                         true);
}

TTmplMdExmAge* TTmplMdExmAgeLst::FindBySex(const QString& sex) const {
  // The text is compared without trimming. This test must come first, because IdOfSex turns any
  // text other than "М" into 2 and would lead to the rule for "Ж".
  if (sex != cSexM && sex != cSexW) return nullptr;
  const int id = TTmplMdExmAge::IdOfSex(sex);
  for (TObjModel* item : FItems)
    if (item->Id() == id) return static_cast<TTmplMdExmAge*>(item);
  return nullptr;
}
