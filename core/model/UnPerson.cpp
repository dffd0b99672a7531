/*
 * Holds a patient as the PERSON row, a name record and lists of dependent records, and moves that
 * whole between database, XML and windows. A load by date joins the name and job valid on that
 * date and then fetches the registered details. A post first looks for the same person, writes the
 * patient, and only then the name record and the lists, which need the patient's key. The patient
 * list fills its objects from one query through the same row reader. A window keeps its own
 * patient object and reads it again by key.
 */
#include "UnPerson.h"

#include <QApplication>
#include "ConvText.h"
#include "UnPrsCrd.h"
#include "UnPrsDir.h"
#include "UnPrsIns.h"
#include "UnPrsLPU.h"
#include "UnPrsScSt.h"

#include "AppHandlers.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "ModelXml.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "AppDef.h"
#include "UnPersHist.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <utility>
#include <vector>

namespace {
// Used both in texts shown to the user and for the birth date in the XML.
const char* const cDateFmt = "dd.MM.yyyy";

QString DateText(const QDate& d) { return d.isValid() ? d.toString(cDateFmt) : QString(); }
// NULL counts as not set, as does a number other than 1.
bool IsOne(const QVariant& v) { return !VarIsNull(v) && v.toInt() == 1; }
// Parameter values with the meaning the literals had: a whole number, a
// date, or NULL.
QVariant IntVal(const QVariant& v) { return !v.isValid() || VarIsNull(v) ? VarNull() : QVariant(v.toLongLong()); }
// An invalid date becomes NULL. In the comparison made by SameNameWhere that is true for no row,
// so a patient without a birth date is not found by his name.
QVariant DateVal(const QDate& d) { return d.isValid() ? QVariant(d) : VarNull(); }
bool PersonHasField(TDataSet* ds, const QString& name) {
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Field(i)->FieldName().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}
// Blank text and NULL become the same NULL; a value with content is returned untrimmed.
QVariant BlankToNull(const QVariant& v) {
  return VarIsNull(v) || VarToStr(v).trimmed().isEmpty() ? VarNull() : v;
}
// Address columns of one address, read by the load, with the suffix.
QString AddrSelect(const char* sfx) {
  // For the suffix _REG this gives "Prs.ADDR_ID_REG, Prs.STRT_ID_REG, ..."; registration and
  // residence columns differ only in the suffix.
  QStringList cols;
  for (const char* c : {"ADDR_ID", "STRT_ID", "PRS_ADDR", "PRS_HS_NMB", "PRS_HS_LIT", "PRS_CRPS_NMB",
                        "PRS_CRPS_LIT", "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV", "PRS_HS_KEY"})
    cols << QStringLiteral("Prs.%1%2").arg(QLatin1String(c), QLatin1String(sfx));
  return cols.join(", ");
}
}  // namespace

TPerson::TPerson(TDtMdObj* dtMdObj)
    : TObjModel(dtMdObj), FHist(new TPrsHist(dtMdObj)), FHistLst(new TPrsHistLst(dtMdObj)),
      FInsLst(new TPrsInsLst(dtMdObj)), FScStLst(new TPrsScStLst(dtMdObj)), FCrdLst(new TPrsCrdLst(dtMdObj)),
      FDirLst(new TPrsDirLst(dtMdObj)), FLpuLst(new TPrsLPULst(dtMdObj)) {
  // The child objects are built in the initializer list, so Clear finds them ready.
  TPerson::Clear();
  // A browse-state post of a new patient found by his data goes on under the
  // stored key (the base takes it from the find, see Exists).
  SetAdoptFoundId(true);
}

// One address service per connection serves every patient object on it: a
// list of thousands of patients must not build a data module for each.
TDtMdAddr* TPerson::DtMdAddr() {
  if (!FDtMdAddr && FDtMdObj) {
    // Looked up by object name among the direct children of the connection's data module, so a
    // second patient finds the service the first one made. The data module is its parent and
    // deletes it; the patient's destructor must not.
    static const QString cName = QStringLiteral("PersonDtMdAddr");
    FDtMdAddr = FDtMdObj->findChild<TDtMdAddr*>(cName, Qt::FindDirectChildrenOnly);
    if (!FDtMdAddr) {
      FDtMdAddr = new TDtMdAddr(FDtMdObj, FDtMdObj);
      FDtMdAddr->setObjectName(cName);
    }
  }
  return FDtMdAddr;
}

TPerson::~TPerson() {
  delete FLpuLst;
  delete FDirLst;
  delete FCrdLst;
  delete FScStLst;
  delete FInsLst;
  delete FHistLst;
  delete FHist;
}

// Resets the patient and empties his child objects. Code that has to keep the id or the registered
// details across this call saves and restores them, as LoadOnDate does.
void TPerson::Clear() {
  TObjModel::Clear();
  if (FHist) FHist->Clear();
  if (FHistLst) FHistLst->Clear();
  if (FInsLst) FInsLst->Clear();
  if (FScStLst) FScStLst->Clear();
  if (FCrdLst) FCrdLst->Clear();
  if (FDirLst) FDirLst->Clear();
  FDtBirth = QDate();
  FSnils = VarNull();
  FJobName.clear();
  FAgeExt = 0;
  // -1 means age unknown, which GetDescrText tests before it shows an age.
  FAge = -1;
  FAnonim = FImmature = false;
  FDcmPrsCdFns.clear();
  // A new QVariant member has to join this list, or its value would carry over from one patient to
  // the next when the object is used again.
  for (QVariant* v : {&PhoneHome, &PhoneWork, &DcmPrsId, &PaspDescr, &KladrCdReg, &StrtCdReg, &KladrCdPlc,
                      &StrtCdPlc, &SrvceDtBeg, &SrvceDtEnd, &IdTfoms, &IdntErrCd, &FPaspSer, &FPaspNmb,
                      &FPaspDt, &FAddrReg, &FHsKeyReg, &FKvReg, &FAddrPlc, &FHsKeyPlc, &FKvPlc, &FEMail, &FInn})
    *v = VarNull();
}

TObjModel* TPerson::SetDataSetState(unsigned char state) {
  TObjModel::SetDataSetState(state);
  // The name record follows the patient's state, because Post checks that state to decide whether
  // the record still needs its owner key.
  FHist->SetDataSetState(state);
  return this;
}

void TPerson::SetDtBirth(const QDate& v) {
  // Setting the same date does not mark the patient as modified.
  if (v == FDtBirth) return;
  FDtBirth = v;
  FModified = true;
}

void TPerson::SetSnils(const QVariant& v) {
  // Being NULL is compared apart from the value, so a step between NULL and an empty text still
  // counts as a change.
  if (VarIsNull(v) == VarIsNull(FSnils) && v == FSnils) return;
  FSnils = v;
  FModified = true;
}

int TPerson::GetNewId() { return GenNewId("GEN_PRS_CD"); }

void TPerson::GetDescrText(bool withAge, QString& text) const {
  // Id, full name, sex and birth date; an invalid date leaves its place empty.
  text = QStringLiteral("%1, %2 %3 %4, %5, %6")
             .arg(FId)
             .arg(FHist->Surname(), FHist->Name(), FHist->PatronymicText(), FHist->Sex(), DateText(FDtBirth));
  if (!withAge || FAge < 0) return;
  // Under five years the age is shown with two decimals from FAgeExt: FAge 3 and FAgeExt 3.05 give
  // "3.05 года.мес".
  const bool small = FAge < 5 && FAgeExt > -1;
  const QString age = small ? QString::number(FAgeExt, 'f', 2) : QString::number(FAge);
  text = QStringLiteral("%1, Возраст: %2 %3%4").arg(text, age, AgeWord(FAge), small ? QStringLiteral(".мес") : QString());
}

QString TPerson::AgeWord(int age) {
  const int d = age % 10;
  if (d == 1) return QStringLiteral("год");
  if (d >= 2 && d <= 4) return QStringLiteral("года");
  return QStringLiteral("лет");
}

void TPerson::GetDescr(QString& descr) {
  QString text;
  GetDescrText(false, text);
  descr = QChar(13) + QStringLiteral("Пациент: ") + text;
}

bool TPerson::CheckDependents() {
  // The return value tells only whether the check could be made. The answer is in FHasDependents,
  // and when it is true FLastError holds the explanation although the method returns true.
  FHasDependents = false;
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // RDB$DATABASE is Firebird's one-row system table, so the query gives one row when an account
  // exists and none otherwise, however many accounts there are.
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT PRS_ID FROM PERSACCOUNT WHERE (PRS_ID = %1))").arg(FId));
  if (!q) return false;
  FHasDependents = !q->IsEmpty() && !q->Field(0)->IsNull();
  q->Close();
  if (FHasDependents)
    FLastError = QStringLiteral("Существуют зависимые объекты в таблице \"Лицевой счет пациента\" (PERSACCOUNT)");
  return true;
}

bool TPerson::CheckReplaceCode(const QString& replaceCode) {
  FLastError.clear();
  // The text must be a whole number before it goes into the SQL; surrounding blanks are allowed.
  const auto v = StrToInt(replaceCode.trimmed());
  if (!v) {
    FLastError = NotIntMsg(replaceCode);
    return false;
  }
  const QVariant found = FQry ? QryGetValue(FQry->IBqryRead1(),
                                            QStringLiteral("SELECT PRS_CD FROM PERSON WHERE (PRS_CD = %1)").arg(*v), 0)
                              : QVariant();
  if (!found.isValid() || VarIsNull(found)) {
    FLastError = QStringLiteral("Указанный код замены: '%1' не найден").arg(replaceCode);
    return false;
  }
  // Set only after the code was found, so a refused code leaves the earlier FReplaceCode in force.
  FReplaceCode = *v;
  return true;
}

QString TPerson::SameNameWhere() {
  const bool noPatr = VarIsNull(FHist->Patronymic());
  // Returns a condition and, as a side effect, replaces FSqlParams with its values. Parameters of
  // the caller's own have to be added after this call.
  FSqlParams = {{"SURNAME", SqlParamValue(FHist->Surname().toUpper())},
                {"NAME", SqlParamValue(FHist->Name().toUpper())},
                {"SEX", SqlParamValue(FHist->Sex().toUpper())},
                {"DT_BITH", DateVal(FDtBirth)}};
  // A missing patronymic is tested with IS NULL, since "= NULL" matches nothing. The parameter is
  // then left out, because the text has no placeholder for it.
  if (!noPatr) FSqlParams.push_back({"PATRONYMIC", SqlParamValue(FHist->PatronymicText().toUpper())});
  return QStringLiteral("(UPPER(TRIM(H.PRS_SURNAME)) = :SURNAME) AND (UPPER(TRIM(H.PRS_NAME)) = :NAME) AND "
                        "(UPPER(TRIM(H.PRS_PATRONYMIC)) %1) AND (H.PRS_SEX = :SEX) AND (P.PRS_DT_BITH = :DT_BITH)")
      .arg(noPatr ? QStringLiteral("IS NULL") : QStringLiteral("= :PATRONYMIC"));
}

void TPerson::GetFindSql(QString& sql) {
  // The join covers the patient's whole name history, so he is also found under a former name, and
  // one patient can appear in several rows.
  sql = "SELECT P.PRS_CD, H.PRSHIST_ID, P.PRS_SNILS FROM PERSON P INNER JOIN PERSHIST H ON (H.PRS_ID = P.PRS_CD) "
        "WHERE " + SameNameWhere();
}

void TPerson::GetDuplicateSql(QString& sql) {
  sql = "SELECT P.PRS_CD, P.PRS_SNILS FROM PERSON P INNER JOIN PERSHIST H ON (H.PRS_ID = P.PRS_CD) WHERE " +
        SameNameWhere() + QStringLiteral(" AND (P.PRS_CD <> :PRS_CD)");
  // Added after SameNameWhere has filled the list; the patient himself must not count as his own
  // duplicate.
  FSqlParams.push_back({"PRS_CD", FId});
}

namespace {
// The rows of a find: the columns PRS_CD, PRS_SNILS and, where given, PRSHIST_ID.
std::vector<TFoundPrs> ReadFound(TIBSQL* q) {
  std::vector<TFoundPrs> rows;
  // Columns are located by name since the two finds select different ones. One that is absent
  // keeps index -1 and reads as NULL.
  int hist = -1, cd = -1, snils = -1;
  for (int i = 0; i < q->FieldCount(); ++i) {
    const QString n = q->Fields(i).Name().toUpper();
    if (n == QLatin1String("PRS_CD")) cd = i;
    else if (n == QLatin1String("PRSHIST_ID")) hist = i;
    else if (n == QLatin1String("PRS_SNILS")) snils = i;
  }
  auto at = [q](int i) { return i < 0 || q->Fields(i).IsNull() ? VarNull() : q->Fields(i).AsVariant(); };
  for (; !q->Eof(); q->Next()) rows.push_back({at(cd), at(hist), at(snils)});
  return rows;
}

// The same reading for a plain query, used when the find came without parameters.
std::vector<TFoundPrs> ReadFound(TDataSet* q) {
  std::vector<TFoundPrs> rows;
  const bool hasHistId = PersonHasField(q, "PRSHIST_ID");
  for (; !q->Eof(); q->Next())
    rows.push_back({q->FieldValue("PRS_CD"), hasHistId ? q->FieldValue("PRSHIST_ID") : VarNull(),
                    q->FieldValue("PRS_SNILS")});
  return rows;
}
}  // namespace

bool TPerson::FindRows(const QString& sql, std::vector<TFoundPrs>& rows) {
  if (!FSqlParams.empty()) {
    // The parameters are moved out before the run, so FSqlParams is empty afterwards, even on an
    // error, and the next statement does not inherit them.
    const TSqlParams params = std::exchange(FSqlParams, {});
    try {
      TIBSQL* q = FDtMdObj->RunShared(sql, params, true);
      // The rows are copied before the statement is closed, so Exists works on them without
      // holding a cursor.
      rows = ReadFound(q);
      q->Close();
      return true;
    } catch (const Exception& e) {
      FLastError = e.Message();
      return false;
    }
  }
  QString err;
  // A text with its values already in it goes through the ordinary query.
  TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), sql, err);
  if (!q) {
    FLastError = err;
    return false;
  }
  rows = ReadFound(q);
  q->Close();
  return true;
}

bool TPerson::Exists(const QString& sql) {
  // The return value says that the search ran; whether someone was found is in FFound, with the
  // text in FDescr.
  FFound = false;
  FDescr.clear();
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // The loop overwrites these keys with those of the row under test, so they are kept for the
  // restore at the end.
  const int keptId = FId, keptHistId = FHist->Id(), keptHistOwner = FHist->OwnerId();
  std::vector<TFoundPrs> rows;
  if (!FindRows(sql, rows)) return false;
  for (const TFoundPrs& row : rows) {
    if (VarIsNull(row.Cd)) continue;
    // Set before GetDescrText, so the message shows the code of the patient found.
    FId = row.Cd.toInt();
    FHist->SetOwnerId(FId);
    if (!VarIsNull(row.HistId)) FHist->SetId(row.HistId.toInt());
    QString d;
    GetDescrText(false, d);
    // Name, sex and birth date settle the match unless a new patient has a SNILS. Then the stored
    // SNILS must be equal too: with rows holding B and A and a new patient with A, the first is
    // passed over and the second taken. A stored NULL compares as empty text and does not match a
    // filled one.
    if (FDataSetState != dssInsert || VarIsNull(FSnils)) {
      FFound = true;
      FDescr = QStringLiteral("Пациент: %1 уже существует!").arg(d);
      break;
    }
    const QString rowSnils = VarToStr(row.Snils);
    if (VarToStr(FSnils) == rowSnils) {
      FFound = true;
      FDescr = QStringLiteral("Пациент: %1, СHИЛС: %2 уже существует!").arg(d, rowSnils);
      break;
    }
  }
  // An edited patient keeps his key; a new one takes the key of the patient
  // found, so the post goes on with him: in the browse state through the
  // base's found key, in the insert state here. Rows passed over (another
  // SNILS) must not leave their key behind, or the insert would reuse it.
  FFoundId = FFound ? QVariant(FId) : QVariant();
  // Example: a new patient (-1) in the insert state who matches code 57 leaves with FId 57; in the
  // browse state he leaves with -1 and 57 stands in FFoundId. Patient 12 remains 12 in either
  // case.
  if (keptId != -1 || !FFound || FDataSetState == dssBrowse) {
    FId = keptId;
    if (!FFound) {
      FHist->SetId(keptHistId);
      FHist->SetOwnerId(keptHistOwner);
    }
  }
  return true;
}

QVariant TPerson::KeyOfCode(const char* table, const char* key, const QVariant& code) {
  // An address without a classifier code has no key to look up, so no query is run.
  if (VarIsNull(code) || !code.isValid() || !FDtMdObj) return VarNull();
  QVariant v = VarNull();
  try {
    // The table and column names go into the text and must be constants, as in AddrValues; the
    // code itself is bound.
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT %1 FROM %2 WHERE CODE = :CODE").arg(QLatin1String(key), QLatin1String(table)),
        {{"CODE", code}}, false);
    if (!q->Eof() && !q->Fields(0).IsNull()) v = q->Fields(0).AsVariant();
    q->Close();
  } catch (const Exception& e) {
    AppHandleException(nullptr, e);  // shown as the query routines show it; the key stays NULL
  }
  return IntVal(v);
}

void TPerson::AddrValues(const QString& sfx, const QVariant& addr, const QVariant& hsKey, const QVariant& kv,
                         const QVariant& kladrCd, const QVariant& strtCd, TSqlParams& values) {
  QVariant hsNmb, hsLit, crpsNmb, crpsLit, strnNmb, strnLit;
  // The house key is the single source of the six house, building and structure columns; they are
  // derived on each write and so agree with the key.
  HsKeySplit(hsKey, hsNmb, hsLit, crpsNmb, crpsLit, strnNmb, strnLit);
  // The two classifier codes are turned into row keys here, which can cost up to two queries for
  // each address.
  const std::pair<const char*, QVariant> cols[] = {
      {"PRS_ADDR", SqlParamValue(addr)},       {"PRS_HS_KEY", SqlParamValue(hsKey)},
      {"PRS_KV", SqlParamValue(kv)},           {"PRS_HS_NMB", IntVal(hsNmb)},
      {"PRS_HS_LIT", SqlParamValue(hsLit)},    {"PRS_CRPS_NMB", IntVal(crpsNmb)},
      {"PRS_CRPS_LIT", SqlParamValue(crpsLit)}, {"PRS_STRN_NMB", IntVal(strnNmb)},
      {"PRS_STRN_LIT", SqlParamValue(strnLit)}, {"ADDR_ID", KeyOfCode("KLADR", "ADDR_ID", kladrCd)},
      {"STRT_ID", KeyOfCode("STRT", "STRT_ID", strtCd)}};
  // The suffix completes the column name: PRS_KV with _REG becomes PRS_KV_REG.
  for (const auto& [col, val] : cols) values.push_back({QLatin1String(col) + sfx, val});
}

// The columns a post writes, with their values: both addresses, then the
// patient's own fields.
TSqlParams TPerson::RowValues(bool forInsert) {
  // Insert and update draw on the same list, so a column added here is written by both. They
  // differ in REC_STATUS and in the source of REC_DT_CHANGE.
  TSqlParams values;
  AddrValues("_REG", FAddrReg, FHsKeyReg, FKvReg, KladrCdReg, StrtCdReg, values);
  AddrValues("_PLC", FAddrPlc, FHsKeyPlc, FKvPlc, KladrCdPlc, StrtCdPlc, values);
  const std::pair<const char*, QVariant> more[] = {
      {"PRS_CD", FId}, {"PRS_DT_BITH", DateVal(FDtBirth)},
      {"PRS_SNILS", SqlParamValue(FSnils)}, {"PRS_ID_TFOMS", SqlParamValue(IdTfoms)},
      {"PRS_IDNT_ERR_CD", IntVal(IdntErrCd)}, {"DCMPRS_ID", IntVal(DcmPrsId)},
      {"PRS_PASP_SER", SqlParamValue(FPaspSer)}, {"PRS_PASP_NMB", SqlParamValue(FPaspNmb)},
      {"PRS_PASP_DESCR", SqlParamValue(PaspDescr)}, {"PRS_PASP_DT", SqlParamValue(FPaspDt)},
      {"PRS_PHONE_WORK", SqlParamValue(PhoneWork)}, {"PRS_PHONE_HOME", SqlParamValue(PhoneHome)},
      {"PRS_SRVCE_DT_BEG", SqlParamValue(SrvceDtBeg)}, {"PRS_SRVCE_DT_END", SqlParamValue(SrvceDtEnd)},
      {"REC_STATUS", forInsert ? "A" : "U"},
      {"PRS_ANONIM", FAnonim ? 1 : 0}, {"PRS_IMMATURE", FImmature ? 1 : 0}};
  for (const auto& [col, val] : more) values.push_back({QLatin1String(col), val});
  // An update sends the date as a value; an insert leaves it out here, because GetInsertSql has
  // the server fill it with CURRENT_TIMESTAMP.
  if (!forInsert) values.push_back({"REC_DT_CHANGE", Today()});
  return values;
}

void TPerson::GetInsertSql(QString& sql) {
  sql = ParamInsertSql("PERSON", RowValues(true), {{"REC_DT_CHANGE", "CURRENT_TIMESTAMP"}});
}

void TPerson::GetUpdateSql(QString& sql) {
  // PRS_CD is among the values but is named as the key, so it selects the row to update.
  sql = ParamUpdateSql("PERSON", RowValues(false), "PRS_CD", {QStringLiteral("REC_STATUS"), QStringLiteral("REC_DT_CHANGE")});
}

bool TPerson::Validate() {
  FLastError.clear();
  // The checks form a chain: each later one runs only while msg is empty, so the user sees the
  // first error and not the last.
  QString msg = FHist->FieldsError(FAnonim);
  const QDate today = Today();
  // Both ends are allowed: 01.01.1880 and today pass, 31.12.1879 and tomorrow do not.
  if (msg.isEmpty() && (!FDtBirth.isValid() || FDtBirth > today || FDtBirth < QDate(1880, 1, 1)))
    msg = QStringLiteral("Неверная дата рождения: '%1'!").arg(DateText(FDtBirth));
  if (msg.isEmpty() && (FHist->Surname().size() > 40 || FHist->Name().size() > 40 ||
                        FHist->PatronymicText().size() > 40))
    msg = QStringLiteral("Фамилия, имя и отчество не должны быть длиннее 40 знаков!");
  // The SNILS is optional: NULL or blanks pass without a check.
  if (msg.isEmpty() && !VarIsNull(FSnils) && !VarToStr(FSnils).trimmed().isEmpty()) {
    QString snilsMsg;
    // Over 14 characters SnilsCheck is not called, so snilsMsg stays empty and the general text is
    // used.
    if (VarToStr(FSnils).size() > 14 || !SnilsCheck(VarToStr(FSnils), snilsMsg))
      msg = snilsMsg.isEmpty() ? QStringLiteral("Неверный СНИЛС!") : snilsMsg;
  }
  FLastError = msg;
  return msg.isEmpty();
}

bool TPerson::Post(TStringList* log) {
  FLastError.clear();
  // The patient goes first, since his key may only be known after this call and the name record
  // and the lists need it.
  if (!TObjModel::Post(log)) return false;
  // The later posts can overwrite FLastError, so the duplicate result is set aside and put back at
  // the end. A successful post may therefore return true with a text in FLastError.
  const bool dup = FDuplicate;
  const QString dupText = FLastError;
  // A new name record gets its owner only now; in other states it keeps the one it has.
  if (FHist->DataSetState() == dssInsert) FHist->SetOwnerId(FId);
  if (!FHist->Post(log)) {
    FLastError = FHist->LastError();
    return false;
  }
  // Without a patient key the lists have nothing to hang on and are skipped.
  if (FId != -1 && !PostChildLists(log)) return false;
  FDuplicate = dup;
  FLastError = dupText;
  return true;
}

// Attaches the lists to a patient who is already stored. Neither the PERSON row nor the name
// record is written, and the result fields are set as if a find had returned this id.
bool TPerson::PostKnown(int id, TStringList* log) {
  FLastError.clear();
  FDuplicate = false;
  FFound = true;
  FFoundId = id;
  SetId(id);
  FHist->SetOwnerId(id);
  return PostChildLists(log);
}

// Policies, social statuses, cards, referrals and attachments, in that order,
// under the patient's key; the first failing list fails the post.
bool TPerson::PostChildLists(TStringList* log) {
  const std::vector<TPrsChildLst*> lists{FInsLst, FScStLst, FCrdLst, FDirLst, FLpuLst};
  for (TPrsChildLst* lst : lists)
    if (!lst->PostAllOwned(FId, log)) {
      // Lists posted before the failing one are not undone here; that is up to whoever controls
      // the transaction.
      FLastError = lst->LastError();
      return false;
    }
  return true;
}

void TPerson::TakeAge(const QDate& date) {
  // No age (a birth after the date) as with no birth date: -1 and 0.
  FAge = short(FullYears(BirthDate(), date).value_or(-1));
  FAgeExt = YearsMonthsBetween(BirthDate(), date).value_or(0);
}

QString TPerson::LoadSql(const QDate& date) {
  // The date is part of the text, so loads for the same date give identical SQL. LoadOnDate relies
  // on this to keep its prepared statement. The text has no WHERE or ORDER BY; callers add their
  // own.
  const QString d = SqlQuotedOrNull(date);
  // The outer joins keep a patient who has no name record, social status, job or document type on
  // that date; those columns are then NULL.
  return QStringLiteral(
      "SELECT Prs.PRS_CD, Prs.PRS_ANONIM, Prs.PRS_IMMATURE, Prs.PRS_DT_BITH, Prs.PRS_SNILS, Prs.PRS_INN, "
      "Prs.DCMPRS_ID, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Prs.PRS_PASP_DT, Prs.PRS_PASP_DESCR, %1, %2, "
      "Prs.PRS_E_MAIL, Prs.PRS_PHONE_HOME, Prs.PRS_PHONE_WORK, Prs.PRS_ID_TFOMS, Prs.PRS_IDNT_ERR_CD, "
      "Prs.PRS_SRVCE_DT_BEG, Prs.PRS_SRVCE_DT_END, H.PRSHIST_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
      "H.PRS_SEX, H.PRS_DT_UPDATE, J.JOB_NAME_JOIN, DcmPrs.DCMPRS_CD_FNS FROM PERSON Prs "
      "LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, %3) H ON (H.PRS_ID_OUT = Prs.PRS_CD) "
      "LEFT OUTER JOIN GET_PRSSCST_ID(Prs.PRS_CD, %3) S ON (S.PRS_ID_OUT = Prs.PRS_CD) "
      "LEFT OUTER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) "
      "LEFT OUTER JOIN DOCUMPERS DcmPrs ON (DcmPrs.DCMPRS_ID = Prs.DCMPRS_ID)")
      .arg(AddrSelect("_REG"), AddrSelect("_PLC"), d);
}

// Copies one row of LoadSql. The object must be cleared and carry its id already, because the id
// becomes the owner of the name record. An error is thrown, and both callers catch it.
void TPerson::TakeRow(TDataSet* q, const QDate& date) {
  auto v = [q](const char* n) { return q->FieldValue(n); };
  FOnDate = date;
  // The name record is read as stored, so that its save writes only what the
  // user changed since (another workstation's change of the rest stands).
  if (!FHist->LoadFromDataSet(q)) throw Exception(FHist->LastError());
  FHist->SetOwnerId(FId);
  // After the load and the owner change, so that neither counts as an edit.
  FHist->SetModified(false);
  FDtBirth = v("PRS_DT_BITH").toDate();
  FSnils = v("PRS_SNILS");
  FHsKeyReg = v("PRS_HS_KEY_REG"), FKvReg = v("PRS_KV_REG");
  FHsKeyPlc = v("PRS_HS_KEY_PLC"), FKvPlc = v("PRS_KV_PLC");
  // An address whose text cannot be made (a classifier error) reads as empty.
  const QString addrReg = DtMdAddr()->GetPrsAddrText(q, "_REG", true);
  FAddrReg = addrReg.isEmpty() ? VarNull() : QVariant(addrReg);
  const QString addrPlc = DtMdAddr()->GetPrsAddrText(q, "_PLC", true);
  FAddrPlc = addrPlc.isEmpty() ? VarNull() : QVariant(addrPlc);
  FJobName = VarToStr(v("JOB_NAME_JOIN"));
  // Without a birth date the age keeps the -1 and 0 that Clear set.
  if (FDtBirth.isValid()) TakeAge(date);
  FAnonim = IsOne(v("PRS_ANONIM"));
  FImmature = IsOne(v("PRS_IMMATURE"));
  FEMail = v("PRS_E_MAIL");
  FInn = BlankToNull(v("PRS_INN"));
  DcmPrsId = v("DCMPRS_ID");
  // Padded on the left to two characters: "7" becomes "07", while "21" and longer codes stay as
  // they are.
  if (!VarIsNull(v("DCMPRS_CD_FNS"))) FDcmPrsCdFns = VarToStr(v("DCMPRS_CD_FNS")).rightJustified(2, QLatin1Char('0'));
  FPaspSer = v("PRS_PASP_SER"), FPaspNmb = v("PRS_PASP_NMB"), FPaspDt = v("PRS_PASP_DT");
  PaspDescr = v("PRS_PASP_DESCR");
  PhoneHome = v("PRS_PHONE_HOME"), PhoneWork = v("PRS_PHONE_WORK");
  IdTfoms = v("PRS_ID_TFOMS"), IdntErrCd = v("PRS_IDNT_ERR_CD");
  SrvceDtBeg = v("PRS_SRVCE_DT_BEG"), SrvceDtEnd = v("PRS_SRVCE_DT_END");
}

bool TPerson::LoadOnDate(const QDate& date) {
  // Clear drops the id and the registered details, yet both are needed to know whom and what to
  // load.
  const int id = FId;
  const TObjDependentArr details = FDetails;
  TPerson::Clear();
  FId = id;
  FDetails = details;
  FOnDate = date;
  if (!CheckDtMdObj()) return false;
  try {
    // The key is bound, so a series of loads on one date (a name per report
    // line) prepares the statement once.
    TIBQuery* q = Qry()->IBqryRead1();
    const QString sql = LoadSql(date) + QStringLiteral(" WHERE Prs.PRS_CD = :PrsCd");
    try {
      q->Close();
      if (q->SQL() != sql) q->SetSQL(sql);
      q->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(FId);
      q->Open();
    } catch (const Exception& e) {
      // The exception is replaced by one that carries the SQL as well as the database message.
      throw Exception(FailedSqlText(e.Message(), sql));
    }
    if (q->IsEmpty()) {
      q->Close();
      // The outer handler turns this into a false result with the text in FLastError.
      throw Exception(QStringLiteral("Пациент с кодом: %1 не найден!").arg(FId));
    }
    TakeRow(q, date);
    q->Close();
    // Runs after the patient's query is closed, so the lists are free to use the shared queries.
    // Only the three kinds tested here are loaded; another registered kind is passed over.
    for (TObjDependent kind : FDetails)
      if (kind == odPersHist) {
        FHistLst->SetOwnerId(FId);
        if (!FHistLst->LoadFromDataSet()) throw Exception(FHistLst->LastError());
      } else if (kind == odPersIns || kind == odPersSocSt) {
        TObjModelLst* lst = kind == odPersIns ? static_cast<TObjModelLst*>(FInsLst) : FScStLst;
        lst->SetOwnerId(FId);
        if (!lst->LoadAll()) throw Exception(lst->LastError());
      }
    return true;
  } catch (const Exception& e) {
    // The shared query must not stay open after a failure. FQry is tested because the error may
    // have another cause.
    if (FQry) FQry->IBqryRead1()->Close();
    FLastError = e.Message();
    return false;
  }
}

bool TPerson::DoLoad() { return LoadOnDate(FOnDate); }

// Fills the patient from a row the caller already has. Columns may be missing, and address,
// passport and child lists are not taken.
bool TPerson::AssignFromDataSet(TDataSet* ds, const QDate& date) {
  try {
    TPerson::Clear();
    auto col = [ds](const char* n) { return PersonHasField(ds, n) ? ds->FieldValue(n) : VarNull(); };
    if (!VarIsNull(col("PRS_ID"))) FId = col("PRS_ID").toInt();
    // Read after PRS_ID, so PRS_CD wins when the row has both.
    if (!VarIsNull(col("PRS_CD"))) FId = col("PRS_CD").toInt();
    if (!VarIsNull(col("PRS_DT_BITH"))) FDtBirth = col("PRS_DT_BITH").toDate();
    FSnils = col("PRS_SNILS");
    FInn = BlankToNull(col("PRS_INN"));
    // An age delivered by the query is preferred; otherwise it is worked out for the given date,
    // with -1 when there is none.
    if (PersonHasField(ds, "PRS_AGE")) FAge = short(VarToIntDef(col("PRS_AGE"), -1));
    else FAge = short(FullYears(BirthDate(), date).value_or(-1));
    if (PersonHasField(ds, "PRS_AGE_EXT")) FAgeExt = VarToFloatDef(col("PRS_AGE_EXT"), 0);
    else FAgeExt = YearsMonthsBetween(BirthDate(), date).value_or(0);
    FAnonim = IsOne(col("PRS_ANONIM"));
    FImmature = IsOne(col("PRS_IMMATURE"));
    FEMail = col("PRS_E_MAIL");
    if (!FHist->LoadFromDataSet(ds)) throw Exception(FHist->LastError());
    return true;
  } catch (const Exception& e) {
    // Unlike the loads, a failure is shown at once and not left in FLastError.
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TPerson::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  TXmlNode* item = XmlAddChild(parent, FXmlName);
  XmlAddChild(item, "PRS_ID", QString::number(FId));
  XmlAddChild(item, "PRS_SURNAME", FHist->Surname());
  XmlAddChild(item, "PRS_NAME", FHist->Name());
  // A NULL patronymic leaves the element out, so a reader can tell it from a value.
  if (!VarIsNull(FHist->Patronymic())) XmlAddChild(item, "PRS_PATRONYMIC", FHist->PatronymicText());
  XmlAddChild(item, "PRS_SEX", FHist->Sex());
  XmlAddChild(item, "PRS_DT_BITH", DateText(FDtBirth));
  // An empty list adds no element, because its node is created only after the count has been
  // tested.
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FInsLst), static_cast<TObjModelLst*>(FScStLst)})
    if (lst->Count() > 0 && !lst->SaveToXmlNode(XmlAddChild(item, lst->XmlListName()))) {
      FLastError = lst->LastError();
      return false;
    }
  return true;
}

// Reads over the present values without a Clear, so elements missing from the node leave their
// members as they were.
bool TPerson::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  auto var = [](const QString& t) { return t.isEmpty() ? VarNull() : QVariant(t); };
  try {
    XmlForEachChild(node, [&](const QString& n, const QString& t) {
      // Text that is no whole number leaves the id unchanged.
      if (n == "PRS_ID") { if (const auto v = StrToInt(t.trimmed())) FId = *v; }
      else if (n == "PRS_SURNAME") FHist->SetSurname(t);
      else if (n == "PRS_NAME") FHist->SetName(t);
      else if (n == "PRS_PATRONYMIC") { if (!t.trimmed().isEmpty()) FHist->SetPatronymic(t); }
      else if (n == "PRS_SEX") FHist->SetSex(t);
      else if (n == "PRS_DT_BITH") FDtBirth = XmlElemDate(n, t).toDate();
      else if (n == "PRS_PASP_SER") FPaspSer = var(t);
      else if (n == "PRS_PASP_NMB") FPaspNmb = var(t);
      else if (n == "PRS_PASP_DESCR") PaspDescr = var(t);
      else if (n == "PRS_PASP_DT") FPaspDt = XmlElemDate(n, t);
      else if (n == "PRS_ADDR_REG") FAddrReg = var(t);
      else if (n == "PRS_HS_KEY_REG") FHsKeyReg = var(t);
      else if (n == "PRS_KV_REG") FKvReg = var(t);
      else if (n == "PRS_ADDR_PLC") FAddrPlc = var(t);
      else if (n == "PRS_HS_KEY_PLC") FHsKeyPlc = var(t);
      else if (n == "PRS_KV_PLC") FKvPlc = var(t);
    });
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
  // A second pass for the nested lists, recognised by their XML names; other child nodes are
  // ignored.
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
    const QString n = XmlNodeName(c);
    TObjModelLst* lst = n == FInsLst->XmlListName()    ? static_cast<TObjModelLst*>(FInsLst)
                        : n == FScStLst->XmlListName() ? static_cast<TObjModelLst*>(FScStLst)
                                                       : nullptr;
    if (lst && !lst->LoadFromXmlNode(c)) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

TPersonLst::TPersonLst(TDtMdObj* dtMdObj) : TObjModelLst(true, &ObjModelCreate<TPerson>, dtMdObj) {
  SetXmlListName("PersonLst");
  SetXmlItemName("PersonObj");
}

// Collects the codes alone; LoadAll does not need it when a query module is present.
bool TPersonLst::FillList() { return FillListFromSql("SELECT PRS_CD FROM PERSON ORDER BY PRS_CD", false); }

bool TPersonLst::LoadAll() {
  Clear();
  FLastError.clear();
  // Without a query module the base class's way of loading is used.
  if (!FQry) return TObjModelLst::LoadAll();
  try {
    QString err;
    // One query for the whole list instead of one per patient. It stays open during the loop, so
    // nothing called from TakeRow may use IBqryRead1.
    TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), TPerson::LoadSql(FOnDate) + " ORDER BY Prs.PRS_CD", err);
    if (!q) throw Exception(err);
    for (; !q->Eof(); q->Next()) {
      auto* p = static_cast<TPerson*>(GetItem(AddNew(FDtMdObj)));
      // Before TakeRow, which passes the id on to the name record.
      p->SetId(q->FieldValue("PRS_CD").toInt());
      p->TakeRow(q, FOnDate);
    }
    q->Close();
    return true;
  } catch (const Exception& e) {
    FQry->IBqryRead1()->Close();
    // Patients read before the error stay in the list, so its contents count only when the result
    // is true.
    FLastError = e.Message();
    return false;
  }
}

TWindowPatient::TWindowPatient() = default;
// FPerson is a unique_ptr, and destroying it needs the complete TPerson, which is known here.
TWindowPatient::~TWindowPatient() = default;

QString TWindowPatient::DescrText(bool withAge) const {
  QString descr;
  // Without a patient the text stays empty.
  if (FPerson) FPerson->GetDescrText(withAge, descr);
  return descr;
}

bool TWindowPatient::Reload(const QWidget* window) {
  // Nothing to read again for a window without a patient or with one not yet stored.
  if (!FPerson || FPerson->Id() == -1) return false;
  // While another modal window is open the patient is left alone; the window itself may be the
  // modal one.
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return false;
  // The working date decides which name and job are shown; the calendar date serves when no such
  // setting exists.
  if (FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate())) {
    // A successful read arms the message again, so a later failure is reported once more.
    FReloadFailShown = false;
    return true;
  }
  // Told once: closing the box activates the window again, which would read
  // again and fail again.
  if (!FReloadFailShown) {
    FReloadFailShown = true;
    ShowErrorMsg(FPerson->LastError());
  }
  return false;
}

bool TWindowPatient::Take(const TPerson* handed) {
  // No patient handed over is treated like one without a key: -1.
  const int id = handed ? handed->Id() : -1;
  if (!FPerson) {
    if (!handed) return false;
    // Created on the first patient handed over, with his connection, and reused for later ones.
    FPerson = std::make_unique<TPerson>(handed->DtMdObj());
  }
  // Compared before the id is replaced. The result tells whether the window now has another
  // patient, not whether the load succeeded.
  const bool changed = FPerson->Id() != id;
  // LoadOnDate reads by the id the object holds, so it is set first. The data come from the
  // database and not from the handed object, whose unsaved changes are not taken over.
  FPerson->SetId(id);
  if (id == -1) {
    FPerson->Clear();
    FPerson->SetId(-1);
  } else if (!FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate())) {
    ShowErrorMsg(FPerson->LastError());
  }
  return changed;
}
