/*
 * Replaces the blood test register with the contents of a folder of DBF tables. TBloodTstOuterDb
 * opens the tables and joins visits to patients; TBloodTstDataLoad::Run then empties the three
 * register tables, seeds the look-ups and hands the joined rows one by one to a single reused
 * TObjData. That object first reads a row into its fields, then writes the person, the record, its
 * methods and its guarantees. Ids found or created on the way are kept in one TBloodTstLoadIds
 * shared by the whole run. All writing happens inside one write scope whose commit comes last, so
 * the first failing row ends the run before anything is committed. The window supplies the folder,
 * an operation lock and the log and progress callbacks.
 */
#include "BloodTstDataLoad.h"
#include "OperationLock.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IniFile.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"

#include <QApplication>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Columns VISIT must have, each under its full name or its short form; Read refuses the table
// otherwise. The order here has no effect, since values are fetched by name.
const QStringList cVisitFields = {
    "AmbNumber", "DoctorName", "LPU", "RedealDate", "AnalyseDate", "Diagnostic", "DiagnosticDate", "KSK", "ConsDate",
    "ConsDoctor", "IFA", "IFADate", "IFAN", "MicroMethod", "MicroMethodDate", "MicroMethodN", "RIF200", "RIF200Date",
    "RIF200N", "RIFAbs", "RIFAbsDate", "RIFAbsN", "RPGA", "RPGADate", "RPGAN", "RW", "RWDate", "RWN", "IS1", "IS2",
    "IS3", "IS4", "IS5", "IS6", "IS7", "IS8", "IS9", "ISD1", "ISD2", "ISD3", "ISD4", "ISD5", "ISD6", "ISD7", "ISD8",
    "ISD9"};
// Columns PATIENTS must have. AmbNumber is the join key to VISIT, while the Addr and Place groups
// feed two separate addresses of the person.
const QStringList cPatientFields = {"AmbNumber", "Number", "Lastname", "Name", "Patronymic", "Sex", "Birthday",
                                    "AboveDate", "DateTab", "AddrFlat", "AddrHouse", "AddrStreet", "AddrTerritory",
                                    "PlaceFlat", "PlaceHouse", "PlaceStreet", "PlaceTerritory"};

// TObjData::Post binds these parameters by name, so a column added here needs a matching pair
// there. The _OLD columns keep texts of the source beside the converted values.
const char* const cInsertData =
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_REC_NMB, BLDTD_DT_INP, BLDTD_SRC_DESCR, BLDTD_DT_DGNS, "
    "BLDTD_DT_OUT, BLDTD_DT_CNSLT, DOCT_CNSLT_OLD, DSUN_CD_OUT, BLDTD_NOTES_OUT, LPU_NAME_INP_OLD, AMBNUMBER, "
    "LASTNAME_OLD, NAME_OLD, PATRONYMIC_OLD, BIRTHDAY_OLD, SEX_OLD, IFA_OLD, MICROMETHOD_OLD, RIF200_OLD, "
    "RIFABS_OLD, RPGA_OLD, RW_OLD, IS_SET_OLD, ISD_SET_OLD, KSK_OLD, BLDTD_CSC, BLDTS_ID) VALUES (:BLDTD_ID, "
    ":PRS_ID, :BLDTD_REC_NMB, :BLDTD_DT_INP, :BLDTD_SRC_DESCR, :BLDTD_DT_DGNS, :BLDTD_DT_OUT, :BLDTD_DT_CNSLT, "
    ":DOCT_CNSLT_OLD, :DSUN_CD_OUT, :BLDTD_NOTES_OUT, :LPU_NAME_INP_OLD, :AMBNUMBER, :LASTNAME_OLD, :NAME_OLD, "
    ":PATRONYMIC_OLD, :BIRTHDAY_OLD, :SEX_OLD, :IFA_OLD, :MICROMETHOD_OLD, :RIF200_OLD, :RIFABS_OLD, :RPGA_OLD, "
    ":RW_OLD, :IS_SET_OLD, :ISD_SET_OLD, :KSK_OLD, :BLDTD_CSC, :BLDTS_ID)";
// One row for a laboratory method of a record. CDLM_ID and CDLR_ID point to look-up rows that
// MethodId and ResultId find or create beforehand.
const char* const cInsertMethod =
    "INSERT INTO BLOODTSTMETHOD (BLDTM_ID, BLDTD_ID, CDLM_ID, CDLR_ID, BLDTM_DT, BLDTM_NOTES) "
    "VALUES (:BLDTM_ID, :BLDTD_ID, :CDLM_ID, :CDLR_ID, :BLDTM_DT, :BLDTM_NOTES)";
const char* const cInsertDispGrnt =
    "INSERT INTO BLOODTSTDISPGRNT (BLDTDG_ID, BLDTD_ID, BLDTDG_DT) VALUES (:BLDTDG_ID, :BLDTD_ID, :BLDTDG_DT)";

// A DBF field name holds ten characters: the fields of longer names are
// found under these short forms when their full name is absent.
const QHash<QString, QString>& ShortFieldNames() {
  // Both sides are in upper case because FieldOf and Read compare in upper case. For example,
  // "MicroMethodN" has twelve characters, so it is looked for as MICROMETHODN and then as MICROMN.
  static const QHash<QString, QString> names = {
      {"ANALYSEDATE", "ANALYSDATE"},   {"DIAGNOSTICDATE", "DIAGNDATE"}, {"MICROMETHOD", "MICROMETH"},
      {"MICROMETHODDATE", "MICROMDATE"}, {"MICROMETHODN", "MICROMN"},    {"ADDRTERRITORY", "ADDRTERR"},
      {"PLACESTREET", "PLACESTRT"},    {"PLACETERRITORY", "PLACETERR"}};
  return names;
}

// Returns the column index, trying the full name before the short form, or -1 when neither exists.
// Read uses the -1 to reject a table early, so later reads of the required fields can rely on a
// valid index.
int FieldOf(const QHash<QString, int>& fields, const QString& field) {
  const QString name = field.toUpper();
  const auto it = fields.constFind(name);
  if (it != fields.constEnd()) return *it;
  return fields.value(ShortFieldNames().value(name), -1);
}

// A text trimmed, Null when empty, cut to the column's width.
QVariant TextOrNull(const QVariant& v, int width) {
  // Trimming comes before the cut, so leading blanks do not use up the column's width, and a text
  // of blanks alone becomes Null.
  const QString t = VarIsClear(v) ? QString() : VarToStr(v).trimmed();
  return t.isEmpty() ? VarNull() : QVariant(t.left(width));
}

// Null turns into an empty string here, which lets callers test isEmpty() and join texts without
// checking for Null first.
QString Text(const QVariant& v) { return VarIsClear(v) ? QString() : VarToStr(v).trimmed(); }

QVariant DateOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }

// The text with the first occurrence of a code taken out: the trimmed part
// before it joined to the trimmed part after it. False when absent.
bool CutCode(QString& text, const QString& code) {
  // The search is case-sensitive and takes out one occurrence. With the code "A51.0" the text
  // "A51.0 abc" becomes "abc"; when the code is absent the text is left as it was, so the caller
  // can try the next code.
  const int at = text.indexOf(code);
  if (at < 0) return false;
  text = text.left(at).trimmed() + text.mid(at + code.size()).trimmed();
  return true;
}

// The registration or residence address of a new patient: the territory as
// the fourth level, the street as the fifth; the house number (the leading
// digits) and its letter into the house key; the flat.
void AddrOf(const QString& territory, const QString& street, const QString& house, const QString& flat,
            QVariant& addr, QVariant& hsKey, QVariant& kv) {
  // Only these two levels are filled; JoinAddrDescr makes the address text from them, and an empty
  // result is stored as Null.
  TAddrParts p;
  p.NaspnName = territory;
  p.StrtName = street;
  const QString descr = TDtMdAddr::JoinAddrDescr(p).trimmed();
  addr = descr.isEmpty() ? VarNull() : QVariant(descr);
  // Just the first four characters of the house take part. "12б" gives the number 12 and the
  // letter "б"; "12/3" gives 12 and "/3", since the split falls at the first character that is not
  // a digit.
  QString h = house.left(4).trimmed();
  h.remove(QLatin1Char('\''));
  int digits = 0;
  while (digits < h.size() && h.at(digits).isDigit()) ++digits;
  const QString nmb = h.left(digits).trimmed();
  const QString lit = h.mid(digits).trimmed();
  QString key;
  // Without a number and a letter no key is made, and hsKey becomes Null. If only one of the two
  // is present, the other is passed on as Null.
  if (!nmb.isEmpty() || !lit.isEmpty())
    HsKeyMake(nmb.isEmpty() ? VarNull() : QVariant(nmb.toInt()), lit.isEmpty() ? VarNull() : QVariant(lit), VarNull(),
              VarNull(), VarNull(), VarNull(), key);
  hsKey = key.isEmpty() ? VarNull() : QVariant(key);
  const QString k = flat.left(8).trimmed();
  kv = k.isEmpty() ? VarNull() : QVariant(k);
}

}  // namespace

// Gives an empty string when the ini file or its entry is missing. TBloodTstOuterDb::Open turns
// that into an error message, so callers need no check of their own.
QString BloodTstOuterDbPath() {
  const QString ini = AppInitFileName();
  if (!QFileInfo::exists(ini)) return QString();
  TIniFile f(ini);
  return f.ReadString(QStringLiteral("Aliases"), QStringLiteral("Dravik"), QString()).trimmed();
}

// ---------------------------------------------------------------- the outside tables

void TBloodTstOuterDb::Read(TDbfTable& t, QHash<QString, int>& fields, const QString& folder, const QString& name,
                            const QStringList& required) {
  // The folder is listed and compared without regard to case, because "visit.DBF" and "VISIT.dbf"
  // are different names on a case-sensitive file system.
  QString path;
  const QStringList files = QDir(folder).entryList(QDir::Files);
  for (const QString& f : files)
    if (f.compare(name + QStringLiteral(".dbf"), Qt::CaseInsensitive) == 0) path = QDir(folder).filePath(f);
  if (path.isEmpty())
    throw Exception(QStringLiteral("Не найдена таблица %1 базы данных положительных результатов (папка: %2)")
                        .arg(name, QDir::toNativeSeparators(folder)));
  t.Open(path);
  fields.clear();
  // The map goes from upper-case column name to column index, the form FieldOf expects. It is
  // cleared first so that no index of an earlier table survives.
  for (int i = 0; i < t.FieldCount(); ++i) fields.insert(t.Field(i).Name.toUpper(), i);
  // The check runs at opening, before the register is touched, so a table of the wrong layout
  // stops the load with the name of the first missing field.
  for (const QString& f : required)
    if (FieldOf(fields, f) < 0)
      throw Exception(QStringLiteral("В таблице %1 нет поля %2").arg(QDir::toNativeSeparators(path), f));
}

void TBloodTstOuterDb::Open(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    throw Exception(QStringLiteral("Не найдена папка базы данных положительных результатов (псевдоним \"Dravik\"): %1")
                        .arg(QDir::toNativeSeparators(folder)));
  // The tables are read before the join below, which needs both VISIT and PATIENTS with their
  // field maps. Any missing table ends Open with an exception.
  Read(FVisit, FVisitFields, folder, QStringLiteral("VISIT"), cVisitFields);
  Read(FPatients, FPatientFields, folder, QStringLiteral("PATIENTS"), cPatientFields);
  Read(FDiagnostic, FDiagnosticFields, folder, QStringLiteral("DIAGNOSTIC"), {"CODE", "NAME"});
  QHash<QString, int> lpuFields;
  // No columns are required of this table; it only has to be present and open without error.
  Read(FLpu, lpuFields, folder, QStringLiteral("Lpu"), {});
  // VISIT LEFT OUTER JOIN PATIENTS ON AmbNumber, rows without an AmbNumber left out.
  QMultiHash<QString, int> patients;
  const int pAmb = FieldOf(FPatientFields, "AmbNumber");
  // The records are inserted from last to first because QMultiHash::values returns the most
  // recently inserted value first. Patients in records 3 and 7 with the same number go in as 7, 3
  // and come out as 3, 7, in table order.
  for (int r = FPatients.RecordCount() - 1; r >= 0; --r) {
    if (FPatients.Deleted(r)) continue;
    const QVariant v = FPatients.Value(r, pAmb);
    // The number is trimmed here and in the visit loop alike; the two sides would not meet if only
    // one of them were.
    if (!VarIsClear(v)) patients.insert(VarToStr(v).trimmed(), r);
  }
  const int vAmb = FieldOf(FVisitFields, "AmbNumber");
  FRows.clear();
  for (int r = 0; r < FVisit.RecordCount(); ++r) {
    if (FVisit.Deleted(r)) continue;
    const QVariant v = FVisit.Value(r, vAmb);
    if (VarIsClear(v)) continue;
    const QList<int> found = patients.values(VarToStr(v).trimmed());
    // A visit without a patient keeps its row with the index -1, for which Value gives Null. A
    // visit with several matching patients yields one row for each of them.
    if (found.isEmpty()) FRows.push_back({r, -1});
    for (int p : found) FRows.push_back({r, p});
  }
  FCodes.clear();
  const int code = FieldOf(FDiagnosticFields, "CODE"), name = FieldOf(FDiagnosticFields, "NAME");
  for (int r = 0; r < FDiagnostic.RecordCount(); ++r) {
    if (FDiagnostic.Deleted(r)) continue;
    FCodes.emplace_back(Text(FDiagnostic.Value(r, code)), Text(FDiagnostic.Value(r, name)));
  }
  // Sorting puts equal pairs side by side, as std::unique needs. Pairs are compared by code and
  // name, so one code with two different names stays twice; Seed then takes the first name in sort
  // order.
  std::sort(FCodes.begin(), FCodes.end());
  FCodes.erase(std::unique(FCodes.begin(), FCodes.end()), FCodes.end());
}

QVariant TBloodTstOuterDb::Value(const TDbfTable& t, const QHash<QString, int>& fields, int rec,
                                 const QString& field) const {
  // A negative record stands for the missing patient of the left join, so its fields read as Null
  // and never reach the table.
  if (rec < 0) return VarNull();
  const QVariant v = t.Value(rec, FieldOf(fields, field));
  // Blank text counts as Null as well, so callers need only one test for an absent value.
  if (VarIsClear(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) return VarNull();
  return v;
}

QVariant TBloodTstOuterDb::DateValue(const TDbfTable& t, const QHash<QString, int>& fields, int rec,
                                     const QString& field) const {
  // A true date column passes through unchanged, and Null stays Null. Text is tried in three
  // formats: "12.03.1999", "19990312" and "1999-03-12" all give the same date.
  const QVariant v = Value(t, fields, rec, field);
  if (VarIsClear(v) || v.typeId() == QMetaType::QDate) return v;
  const QString s = v.toString().trimmed();
  for (const char* fmt : {"dd.MM.yyyy", "yyyyMMdd", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(s, QLatin1String(fmt));
    if (d.isValid()) return d;
  }
  // Unreadable text is an error and not a Null, so that a date is not lost silently. ReadRow
  // catches this and the run stops; the record number in the message counts from one.
  throw Exception(QStringLiteral("Значение \"%1\" поля %2 не является датой (запись %3, таблица %4)")
                      .arg(s, field)
                      .arg(rec + 1)
                      .arg(QDir::toNativeSeparators(t.FileName())));
}

QVariant TBloodTstOuterDb::Visit(const TRow& row, const QString& field) const {
  return Value(FVisit, FVisitFields, row.Visit, field);
}
QVariant TBloodTstOuterDb::Patient(const TRow& row, const QString& field) const {
  return Value(FPatients, FPatientFields, row.Patient, field);
}
QVariant TBloodTstOuterDb::VisitDate(const TRow& row, const QString& field) const {
  return DateValue(FVisit, FVisitFields, row.Visit, field);
}
QVariant TBloodTstOuterDb::PatientDate(const TRow& row, const QString& field) const {
  return DateValue(FPatients, FPatientFields, row.Patient, field);
}

// ---------------------------------------------------------------- one row

TObjData::TObjData(TDtMdObj* dtMdObj, const TBloodTstLoadLists& lists, TBloodTstLoadIds& ids)
    : FDtMdObj(dtMdObj), FLists(lists), FIds(ids), FPerson(std::make_unique<TPerson>(dtMdObj)) {
  Clear();
}

TObjData::~TObjData() = default;

void TObjData::Clear() {
  // One object serves all rows, so a value left over would pass to the next record. This matters
  // most for FDsUnCd, FStateId and FNotes, which ParseDiagnostic sets only when it finds
  // something.
  for (QVariant* v : {&FAmbNumber, &FNumber, &FRedealDate, &FAnalyseDate, &FDgnsDate, &FConsDate, &FAboveDate, &FDateTab,
                      &FDoctorName, &FLpu, &FDiagnostic, &FKsk, &FConsDoctor, &FPatronymic, &FBirthday, &FAddrReg,
                      &FHsKeyReg, &FKvReg, &FAddrPlc, &FHsKeyPlc, &FKvPlc, &FDsUnCd, &FStateId, &FNotes})
    *v = VarNull();
  for (QString* s : {&FSurname, &FName, &FSex, &FAddrTerritory, &FAddrStreet, &FAddrHouse, &FAddrFlat, &FLogLine,
                     &FLastError})
    s->clear();
  FMethods.clear();
  FIsLst.clear();
  FIsdLst.clear();
  FIsdText.clear();
  FPerson->Clear();
}

// Copies one joined row into the fields without writing to the database. A failure is reported
// through false and FLastError; the fields may then be partly filled and must not be posted.
bool TObjData::ReadRow(const TBloodTstOuterDb& db, const TBloodTstOuterDb::TRow& row) {
  Clear();
  try {
    FAmbNumber = db.Visit(row, "AmbNumber");
    FDoctorName = db.Visit(row, "DoctorName");
    FLpu = db.Visit(row, "LPU");
    FRedealDate = db.VisitDate(row, "RedealDate");
    FAnalyseDate = db.VisitDate(row, "AnalyseDate");
    FDiagnostic = db.Visit(row, "Diagnostic");
    FDgnsDate = db.VisitDate(row, "DiagnosticDate");
    FKsk = db.Visit(row, "KSK");
    FConsDate = db.VisitDate(row, "ConsDate");
    FConsDoctor = db.Visit(row, "ConsDoctor");
    // FMethods takes the order of FLists.MethodFields. Post relies on it twice: for the fixed
    // positions of the _OLD texts and to pair each entry with its name in FLists.Methods.
    for (const QString& m : FLists.MethodFields)
      FMethods.push_back({Text(db.Visit(row, m)), Text(db.Visit(row, m + "N")), db.VisitDate(row, m + "Date")});
    // The IS and ISD columns are gathered independently and empty ones are skipped, so positions
    // in the lists do not match column numbers: with only IS1 and IS3 filled, IS3 is the second
    // entry.
    for (int i = 1; i <= 9; ++i) {
      const QVariant is = db.Visit(row, QStringLiteral("IS%1").arg(i));
      if (!VarIsClear(is)) FIsLst << Text(is);
      const QVariant isd = db.VisitDate(row, QStringLiteral("ISD%1").arg(i));
      if (VarIsClear(isd)) continue;
      FIsdLst.push_back(isd.toDate());
      FIsdText << DateToStr(isd.toDate());
    }
    FNumber = db.Patient(row, "Number");
    FSurname = Text(db.Patient(row, "Lastname"));
    FName = Text(db.Patient(row, "Name"));
    FPatronymic = TextOrNull(db.Patient(row, "Patronymic"), 40);
    FSex = Text(db.Patient(row, "Sex")).toUpper();
    FBirthday = db.PatientDate(row, "Birthday");
    FAboveDate = db.PatientDate(row, "AboveDate");
    FDateTab = db.PatientDate(row, "DateTab");
    FAddrTerritory = Text(db.Patient(row, "AddrTerritory"));
    FAddrStreet = Text(db.Patient(row, "AddrStreet"));
    FAddrHouse = Text(db.Patient(row, "AddrHouse")).left(4);
    FAddrFlat = Text(db.Patient(row, "AddrFlat"));
    AddrOf(FAddrTerritory, FAddrStreet, FAddrHouse, FAddrFlat, FAddrReg, FHsKeyReg, FKvReg);
    AddrOf(Text(db.Patient(row, "PlaceTerritory")), Text(db.Patient(row, "PlaceStreet")),
           Text(db.Patient(row, "PlaceHouse")), Text(db.Patient(row, "PlaceFlat")), FAddrPlc, FHsKeyPlc, FKvPlc);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Splits one free text into a diagnosis code, a state and notes, cutting out what it recognises.
// With "A51.0" in the code list, "A51.0 abc" gives FDsUnCd "A510" and, if no state code occurs in
// "abc", the notes "abc".
void TObjData::ParseDiagnostic(const QString& source) {
  QString text = source.trimmed();
  for (const QString& code : FLists.DgnsCodes) {
    bool found = CutCode(text, code);
    // A code typed with the Cyrillic capital А in place of the Latin A.
    if (!found && code.startsWith(QLatin1Char('A'))) found = CutCode(text, QString(QChar(0x0410)) + code.mid(1));
    if (!found) continue;
    // The dot is dropped because the code is stored and checked against DIAGNS without it. The
    // loop ends at the first hit, so the order of the list decides when several codes occur.
    FDsUnCd = QString(code).remove(QLatin1Char('.'));
    break;
  }
  // States are sought in what the diagnosis left over, so the characters of the diagnosis code
  // cannot be taken for a state. Again the first hit in list order wins.
  for (const QString& code : FLists.StateCodes) {
    if (!CutCode(text, code)) continue;
    FStateId = StateIdOf(code);
    break;
  }
  if (!text.isEmpty()) FNotes = text.left(80);
}

// An unknown code is cached as Null too, so it costs one query per run. Seed has normally filled
// this cache before the first row is read.
QVariant TObjData::StateIdOf(const QString& code) {
  const auto it = FIds.States.constFind(code);
  if (it != FIds.States.constEnd()) return *it;
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT BLDTS_ID FROM BLOODTSTSTATE WHERE BLDTS_CD = :CD"),
                                  {{"CD", code}}, true);
  const QVariant id = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  FIds.States.insert(code, id);
  return id;
}

// The generator name becomes part of the SQL text, as GEN_ID takes no parameter for it, so it must
// come from a literal. Generators work outside transactions: numbers drawn by a failed run leave
// gaps.
int TObjData::NextId(const char* generator) {
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(generator)), {},
                                  true);
  const int id = q->Fields(0).AsInteger();
  q->Close();
  return id;
}

void TObjData::Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  FDtMdObj->RunShared(sql, params, true)->Close();
}

// Finds a method by name regardless of case, or adds it with the spelling given. The id is cached
// under the upper-case name, so repeated calls reach the database once.
int TObjData::MethodId(const QString& name) {
  const QString key = name.toUpper();
  const auto it = FIds.Methods.constFind(key);
  if (it != FIds.Methods.constEnd()) return *it;
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT CDLM_ID FROM CDLMETHOD WHERE UPPER(CDLM_NAME) = :NAME"),
                                  {{"NAME", key}}, true);
  int id = q->Eof() ? -1 : q->Fields(0).AsInteger();
  q->Close();
  if (id == -1) {
    id = NextId("GEN_CDLM_ID");
    Exec(QStringLiteral("INSERT INTO CDLMETHOD (CDLM_ID, CDLM_NAME) VALUES (:ID, :NAME)"), {{"ID", id}, {"NAME", name}});
  }
  FIds.Methods.insert(key, id);
  return id;
}

QVariant TObjData::ResultId(int methodId, const QString& name) {
  if (name.isEmpty()) return VarNull();
  // A result belongs to one method, so the method id is part of the key: "abc" for method 5 is
  // cached as "5|ABC" and is separate from "abc" for method 6.
  const QString key = QStringLiteral("%1|%2").arg(methodId).arg(name.toUpper());
  const auto it = FIds.Results.constFind(key);
  if (it != FIds.Results.constEnd()) return *it;
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT CDLR_ID FROM CDLRESULT WHERE (CDLM_ID = :CDLM_ID) AND (UPPER(CDLR_NAME) = :NAME)"),
      {{"CDLM_ID", methodId}, {"NAME", name.toUpper()}}, true);
  int id = q->Eof() ? -1 : q->Fields(0).AsInteger();
  q->Close();
  if (id == -1) {
    id = NextId("GEN_CDLR_ID");
    Exec(QStringLiteral("INSERT INTO CDLRESULT (CDLR_ID, CDLM_ID, CDLR_NAME) VALUES (:ID, :CDLM_ID, :NAME)"),
         {{"ID", id}, {"CDLM_ID", methodId}, {"NAME", name}});
  }
  FIds.Results.insert(key, id);
  return id;
}

// The result name of a method's code: 1, 2, 3 by the list; any other number empty.
QString TObjData::ResultName(const TMethod& m, bool capital) const {
  // An empty code means no result and is no error, while a code that is not a whole number throws
  // and stops the load.
  if (m.Code.isEmpty()) return QString();
  bool ok = false;
  const int code = m.Code.toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("'%1' не является целым числом (код результата метода, AmbNumber: %2)")
                        .arg(m.Code, VarToStr(FAmbNumber)));
  // Codes count from one and the list from zero, so code 2 takes entry 1. Code 0 or one past the
  // end gives an empty name, which ResultId stores as Null.
  if (code < 1 || code > FLists.Results.size()) return QString();
  const QString name = FLists.Results.at(code - 1);
  return capital ? name : name.toLower();
}

QString TObjData::MethodText(const TMethod& m) const {
  // The three values go into a single arg call, so a percent sign within one of them is not taken
  // for a place marker.
  QString t = QStringLiteral("%1, %2, %3")
                  .arg(ResultName(m, false), m.Number, VarIsClear(m.Date) ? QStringLiteral("NULL") : DateToStr(m.Date.toDate()));
  t.remove(QLatin1Char('\''));
  // This is exactly what the pattern gives when result, number and date are all absent; it becomes
  // an empty text and so Null in the column. With only the number 12 the text is ", 12, NULL" and
  // is kept.
  return t == QLatin1String(", , NULL") ? QString() : t.left(80);
}

// Returns the person for the current row, creating one at the first occurrence in this run. Rows
// that agree in name, patronymic, sex and birth date share that person, and the address of the
// first such row is the one stored.
int TObjData::PatientId(const QString& descr) {
  const QString key = QStringList{FSurname.toUpper(), FName.toUpper(), Text(FPatronymic).toUpper(), FSex,
                                  DateToStr(FBirthday.toDate())}
                          .join(QLatin1Char('|'));
  const auto it = FIds.Patients.constFind(key);
  if (it != FIds.Patients.constEnd()) return *it;
  TPerson* p = FPerson.get();
  p->Hist()->SetSurname(FSurname.left(40));
  p->Hist()->SetName(FName.left(40));
  if (!VarIsClear(FPatronymic)) p->Hist()->SetPatronymic(FPatronymic);
  p->SetDtBirth(FBirthday.toDate());
  // The sex of the earlier database wins over the one guessed from the patronymic.
  if (!FSex.isEmpty()) p->Hist()->SetSex(FSex.left(1));
  p->SetAddrReg(FAddrReg);
  p->SetHsKeyReg(FHsKeyReg);
  p->SetKvReg(FKvReg);
  p->SetAddrPlc(FAddrPlc);
  p->SetHsKeyPlc(FHsKeyPlc);
  p->SetKvPlc(FKvPlc);
  p->SetDataSetState(dssBrowse);
  // The id is cached only after a successful Post, so a person that could not be saved is never
  // referred to by a later row.
  if (!p->Post(nullptr)) throw Exception(QStringLiteral("Err: '%1', %2").arg(p->LastError(), descr));
  FIds.Patients.insert(key, p->Id());
  return p->Id();
}

// Writes one row in order of dependence: the person, then the record with the person's id, then
// methods and guarantees with the record's id. Some checks follow the first write, so a throw
// leaves partial work that must not be committed; PostRow reports it and Run stops.
void TObjData::Post() {
  const auto quoted = [](const QVariant& v) { return VarIsClear(v) ? QStringLiteral("NULL") : "'" + VarToStr(v) + "'"; };
  const QString descr =
      QStringLiteral("PrsDescr: %1 %2 %3, %4, %5; PrsHsKeyReg: '%6', AddrTerritory: '%7'; AddrStreet: '%8'; "
                     "AddrHouse: '%9'; AddrFlat: '%10';")
          .arg(FSurname, FName, quoted(FPatronymic), VarIsClear(FBirthday) ? QString() : DateToStr(FBirthday.toDate()), FSex,
               Text(FHsKeyReg), FAddrTerritory, FAddrStreet, FAddrHouse)
          .arg(FAddrFlat);
  const int prsId = PatientId(descr);
  FLogLine = QStringLiteral("Add: %1").arg(descr);
  // One present date is enough to run the update, and it sets both columns: with FDateTab alone,
  // PRS_DT_ILLNESS_LAST is set to Null.
  if (!VarIsClear(FDateTab) || !VarIsClear(FAboveDate))
    Exec(QStringLiteral("UPDATE PERSON SET PRS_DT_DEREGSTR = :DT_DEREGSTR, PRS_DT_ILLNESS_LAST = :DT_ILLNESS WHERE (PRS_CD = :PRS_CD)"),
         {{"DT_DEREGSTR", DateOrNull(FDateTab)}, {"DT_ILLNESS", DateOrNull(FAboveDate)}, {"PRS_CD", prsId}});
  if (!VarIsClear(FDiagnostic)) ParseDiagnostic(VarToStr(FDiagnostic));
  QStringList texts;
  // The texts are built before the record is inserted, so a bad result code throws here, ahead of
  // the insert.
  for (const TMethod& m : FMethods) texts << MethodText(m);
  if (VarIsClear(FRedealDate))
    throw Exception(QStringLiteral("Не указано значение поля RedealDate (таблица VISIT, AmbNumber: %1)").arg(VarToStr(FAmbNumber)));
  if (!VarIsClear(FDsUnCd)) {
    const QString cd = VarToStr(FDsUnCd);
    // Only whether the code exists is cached, so many rows with the same diagnosis cost one query.
    // A code absent from DIAGNS ends the load.
    if (!FIds.Diagnoses.contains(cd)) {
      TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DSUN_CD = :CD)"), {{"CD", cd}}, true);
      FIds.Diagnoses.insert(cd, !q->Eof());
      q->Close();
    }
    if (!FIds.Diagnoses.value(cd))
      throw Exception(QStringLiteral("Number: %1; DSUnCd: %2").arg(VarToIntDef(FNumber, 0)).arg(cd));
  }
  const int id = NextId("GEN_BLDTD_ID");
  const auto text = [](const QString& t) { return t.isEmpty() ? VarNull() : QVariant(t); };
  // The texts at positions 0 to 5 go to fixed columns, from IFA_OLD to RW_OLD, so
  // FLists.MethodFields must hold at least six entries in that order. BLDTD_CSC is 1 only when the
  // trimmed KSK value is exactly "+". A record number that is present but not numeric is stored as
  // 0, an absent one as Null.
  Exec(QLatin1String(cInsertData),
       {{"BLDTD_ID", id},
        {"PRS_ID", prsId},
        {"BLDTD_REC_NMB", VarIsClear(FNumber) ? VarNull() : QVariant(VarToIntDef(FNumber, 0))},
        {"BLDTD_DT_INP", FRedealDate},
        {"BLDTD_SRC_DESCR", TextOrNull(FDoctorName, 40)},
        {"BLDTD_DT_DGNS", DateOrNull(FDgnsDate)},
        {"BLDTD_DT_OUT", DateOrNull(FAnalyseDate)},
        {"BLDTD_DT_CNSLT", DateOrNull(FConsDate)},
        {"DOCT_CNSLT_OLD", TextOrNull(FConsDoctor, 48)},
        {"DSUN_CD_OUT", FDsUnCd},
        {"BLDTD_NOTES_OUT", FNotes},
        {"LPU_NAME_INP_OLD", Text(FLpu).left(48)},
        {"AMBNUMBER", VarToIntDef(FAmbNumber, 0)},
        {"LASTNAME_OLD", FSurname.left(40)},
        {"NAME_OLD", FName.left(40)},
        {"PATRONYMIC_OLD", FPatronymic},
        {"BIRTHDAY_OLD", DateOrNull(FBirthday)},
        {"SEX_OLD", FSex.isEmpty() ? VarNull() : QVariant(FSex.left(1))},
        {"IFA_OLD", text(texts.at(0))},
        {"MICROMETHOD_OLD", text(texts.at(1))},
        {"RIF200_OLD", text(texts.at(2))},
        {"RIFABS_OLD", text(texts.at(3))},
        {"RPGA_OLD", text(texts.at(4))},
        {"RW_OLD", text(texts.at(5))},
        {"IS_SET_OLD", text(FIsLst.join(QStringLiteral(", ")).left(240))},
        {"ISD_SET_OLD", text(FIsdText.join(QStringLiteral(", ")).left(240))},
        {"KSK_OLD", TextOrNull(FKsk, 48)},
        {"BLDTD_CSC", Text(FKsk) == QLatin1String("+") ? 1 : 0},
        {"BLDTS_ID", FStateId}});
  for (size_t i = 0; i < FMethods.size(); ++i) {
    const TMethod& m = FMethods[i];
    // A method with neither date nor number gets no row, even if it has a result code; the code
    // then survives only in the record's _OLD text.
    if (VarIsClear(m.Date) && m.Number.isEmpty()) continue;
    const int methodId = MethodId(FLists.Methods.at(int(i)));
    Exec(QLatin1String(cInsertMethod), {{"BLDTM_ID", NextId("GEN_BLDTM_ID")},
                                        {"BLDTD_ID", id},
                                        {"CDLM_ID", methodId},
                                        {"CDLR_ID", ResultId(methodId, ResultName(m, true))},
                                        {"BLDTM_DT", DateOrNull(m.Date)},
                                        {"BLDTM_NOTES", text(m.Number.left(40))}});
  }
  // One guarantee a date.
  std::vector<QDate> written;
  // If ISD1 and ISD3 hold the same day, one row is written. The search is linear, which is cheap
  // for at most nine dates.
  for (const QDate& d : FIsdLst) {
    if (std::find(written.begin(), written.end(), d) != written.end()) continue;
    written.push_back(d);
    Exec(QLatin1String(cInsertDispGrnt), {{"BLDTDG_ID", NextId("GEN_BLDTDG_ID")}, {"BLDTD_ID", id}, {"BLDTDG_DT", d}});
  }
}

// True means that the run may go on, not that something was written; FPosted tells the two apart.
bool TObjData::PostRow() {
  FLogLine.clear();
  FLastError.clear();
  FPosted = false;
  // A row without surname or name is skipped and not treated as an error. This covers visits that
  // found no patient, since their names read as Null.
  if (FSurname.isEmpty() || FName.isEmpty()) return true;
  try {
    Post();
    FPosted = true;
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- the run

void TObjData::SeedLabBook() {
  // Puts all listed methods and results into the look-up tables even if no row uses them, and
  // fills the id caches so that the rows rarely need a query.
  for (const QString& m : FLists.Methods) {
    const int id = MethodId(m);
    for (const QString& r : FLists.Results) ResultId(id, r);
  }
}

void TBloodTstDataLoad::Seed(const TBloodTstOuterDb& db, TBloodTstLoadIds& ids) {
  // The codes arrive sorted and may repeat with different names. A five-character code with "A5"
  // or "Z" in it, such as "Z11.3", is passed over as a diagnosis, while a bare "A5" would be kept
  // as a state.
  for (const auto& [code, name] : db.DiagnosticCodes()) {
    if (code.isEmpty()) continue;
    // Diagnosis codes such as "A51.0" are no states.
    if ((code.contains(QLatin1String("A5")) || code.contains(QLatin1Char('Z'))) && code.size() == 5) continue;
    if (ids.States.contains(code)) continue;
    // The code is looked up with the same ten-character cut used for the insert. The state table
    // is not emptied by Run, so a repeated load finds its earlier rows here instead of adding them
    // again.
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT BLDTS_ID FROM BLOODTSTSTATE WHERE BLDTS_CD = :CD"),
                                    {{"CD", code.left(10)}}, true);
    QVariant id = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
    if (VarIsClear(id)) {
      q = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_BLDTS_ID, 1) FROM RDB$DATABASE"), {}, true);
      id = q->Fields(0).AsInteger();
      q->Close();
      FDtMdObj
          ->RunShared(QStringLiteral("INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (:ID, :CD, :NAME)"),
                      {{"ID", id}, {"CD", code.left(10)}, {"NAME", name.isEmpty() ? VarNull() : QVariant(name.left(80))}},
                      true)
          ->Close();
    }
    // The key is the full code, not the cut one, because StateIdOf asks with the full code.
    ids.States.insert(code, id);
  }
}

bool TBloodTstDataLoad::Run(const QString& folder) {
  FLastError.clear();
  FRowCount = 0;
  TBloodTstOuterDb db;
  try {
    // The source is opened and checked before the write scope begins, so a missing folder or table
    // costs no write to the register.
    db.Open(folder);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  const int total = int(db.Rows().size());
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // Guarantees and methods carry the BLDTD_ID of a record, so they are deleted before the
    // records themselves. Persons are not deleted here.
    for (const char* sql : {"DELETE FROM BLOODTSTDISPGRNT", "DELETE FROM BLOODTSTMETHOD", "DELETE FROM BLOODTSTDATA"})
      if (!FDtMdObj->ExecSql(QLatin1String(sql))) throw Exception(FDtMdObj->LastErrMsg());
    // The caches live for this run alone; ids created by a run that was not committed must not be
    // used by the next one.
    TBloodTstLoadIds ids;
    TObjData data(FDtMdObj, FLists, ids);
    // Both seeding steps come before the rows, so that methods, results and states have their ids
    // when Post asks for them.
    data.SeedLabBook();
    Seed(db, ids);
    int logLines = 0, posted = 0;
    for (const TBloodTstOuterDb::TRow& row : db.Rows()) {
      // If reading fails, PostRow is not called, and LastError holds the reason in either case.
      // One bad row stops the whole load.
      if (!data.ReadRow(db, row) || !data.PostRow()) throw Exception(data.LastError());
      if (data.Posted()) ++posted;
      // Log lines have their own number, since skipped rows log nothing: if the second of three
      // rows is skipped, the third is logged as 2 while FRowCount reaches 3.
      if (!data.LogLine().isEmpty() && OnLog) OnLog(QStringLiteral("%1, %2").arg(++logLines).arg(data.LogLine()));
      ++FRowCount;
      if (OnProgress) OnProgress(QStringLiteral("№ зап: %1 из %2").arg(FRowCount).arg(total));
    }
    // The register is replaced as a whole: a source that posts nothing
    // would empty it, so it is kept as it was.
    if (posted == 0)
      throw Exception(QStringLiteral("В базе %1 нет ни одной записи для загрузки (таблица VISIT), регистр не изменён")
                          .arg(QDir::toNativeSeparators(folder)));
    // Reached only when all rows went through and at least one was posted; an exception above
    // leaves the scope without this call.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- the window

TfrmBloodTstDataLoad::TfrmBloodTstDataLoad(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstDataLoad"));
  setWindowTitle(QStringLiteral("Загрузка БД положительных результатов"));
  auto* lay = new QVBoxLayout(this);
  btnLoad = new QPushButton(QStringLiteral("Загрузить"), this);
  btnLoad->setObjectName(QStringLiteral("btnLoad"));
  // In a dialog, Enter presses an auto-default button; turning that off keeps a stray Enter from
  // starting a load that replaces the register.
  btnLoad->setAutoDefault(false);
  lay->addWidget(btnLoad, 0, Qt::AlignLeft);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lay->addWidget(lblInfo);
  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  memoLog->setReadOnly(true);
  lay->addWidget(memoLog, 1);
  connect(btnLoad, &QPushButton::clicked, this, [this] { RunClick([this] { btnLoadClick(); }); });
  resize(700, 500);
}

void TfrmBloodTstDataLoad::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The old progress text goes at each showing, while the log of the last load stays until the
  // next one starts.
  lblInfo->clear();
}

void TfrmBloodTstDataLoad::btnLoadClick() {
  // The load runs once at a time per database; the lock is held for the
  // load alone and ends before its closing box.
  std::optional<TOperationLockHold> lock;
  lock.emplace(DtMdObj ? DtMdObj->Database() : nullptr, 'M', 0, QStringLiteral("TfrmBloodTstDataLoad"));
  // A refused lock ends the click before the log is cleared or any table is opened.
  if (lock->Refused()) return;
  // A path set on the window takes precedence over the one from the ini file.
  const QString folder = FOuterDbPath.isEmpty() ? BloodTstOuterDbPath() : FOuterDbPath;
  memoLog->clear();
  btnLoad->setEnabled(false);
  TBloodTstDataLoad load(DtMdObj);
  int shown = 0;
  load.OnLog = [this](const QString& line) { memoLog->appendPlainText(line); };
  // The counter is captured by reference and outlives the callback, as both are local to this
  // click. User input is left out of the event processing, so the window repaints but cannot be
  // closed or clicked in the middle of a load.
  load.OnProgress = [this, &shown](const QString& text) {
    lblInfo->setText(text);
    // The window is repainted every hundred rows.
    if (++shown % 100 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  bool ok;
  {
    // The block ends the wait cursor before the closing message box appears.
    TWaitCursor wait;
    ok = load.Run(folder);
  }
  btnLoad->setEnabled(true);
  // Run turns its exceptions into a false result, so the button is enabled again and the lock
  // released after a failed load too.
  lock.reset();
  if (ok) ShowInfoMsg(QStringLiteral("Загрузка завершена успешно!"));
  else ShowErrorMsg(load.LastError());
}
