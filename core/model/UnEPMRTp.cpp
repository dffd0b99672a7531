/*
 * Loads, posts, deletes and carries in XML a template made of three lists: fixed fields, named
 * options and a tree of items, where an item has its own lists of values and texts. Export loads
 * the whole structure and writes one file. Import reads that file, binds items to local rows by
 * name and code, and posts the lists into an empty template in one write scope. Keys from the file
 * move by one common shift into a reserved block, so parent links survive. Options must be posted
 * before items, because values look up their option in the database by name.
 */
#include "UnEPMRTp.h"

#include "ConvText.h"
#include "DMObj.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OperationLock.h"
#include "UnEPMRInd.h"
#include "UnOperation.h"
#include "UnUsl.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace {
// Tail of the messages the XML methods give when they are called with a null node.
const char* const cEpmrtpNoNode = "Node = nil";

// The statement's first column of the first row (unassigned without a row),
// on the write transaction while it is active, else on the read one.
// Raises on a database error.
QVariant epmrtpValue(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  // Rows written but not yet committed are visible only to their own transaction. Choosing the
  // write transaction while it is active lets a lookup find options and items posted earlier in
  // the same import.
  TIBSQL* q = db->RunShared(sql, params, db->IBTrWrite()->InTransaction());
  QVariant v;
  if (!q->Eof()) v = q->Fields(0).AsVariant();
  // The value is already held in v, so the query can be closed before the return.
  q->Close();
  return v;
}

// A whole number of the file, or the conversion text raised.
int epmrtpXmlInt(const QString& text) {
  const std::optional<int> v = StrToInt(text.trimmed());
  if (!v) throw Exception(NotIntMsg(text));
  return *v;
}

// The range is checked before the cast, so 40000 raises the conversion text instead of wrapping to
// -25536.
short epmrtpXmlShort(const QString& text) {
  const int v = epmrtpXmlInt(text);
  if (v < SHRT_MIN || v > SHRT_MAX) throw Exception(NotIntMsg(text));
  return short(v);
}

// An unset key is -1 in memory and NULL in the table; writing -1 itself would make it look like a
// reference to a row.
QVariant epmrtpKeyOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }

// Empty text is stored as NULL, and the loads turn it back into text through VarToStr.
QVariant epmrtpTextOrNull(const QString& text) { return text.isEmpty() ? VarNull() : QVariant(text); }

// The template an item belongs to (-1 when the item has no row yet).
int epmrtpItemTemplate(TDtMdObj* db, int itmId) {
  const QVariant v = epmrtpValue(db, QStringLiteral("SELECT EPMRTP_ID FROM EPMRTPITM WHERE EPMRTPITM_ID = :EPMRTPITM_ID"),
                                 {{"EPMRTPITM_ID", itmId}});
  // No row leaves the variant unassigned and an empty column gives a null. Both are tested, as
  // toInt would turn either into 0, which looks like a real key.
  return !v.isValid() || VarIsNull(v) ? -1 : v.toInt();
}

// Rebinds an option part to the variant of the same name in the template
// of the item (none: -1). A database error goes to `error`: False.
bool epmrtpRebindOption(TDtMdObj* db, int itmId, TEPMRTpOptVal* opt, QString& error) {
  // A value without an option stays without one, and no query is run.
  if (opt->Id() == -1) return true;
  try {
    // A value row knows only its item, so the template is found through the item's row. That row
    // must already be written: without it tpId is -1 and the lookup is made under no real
    // template.
    const int tpId = epmrtpItemTemplate(db, itmId);
    // The option's present key may come from another database, so only its name is used. Letter
    // case is ignored, and if several options share the name the one with the smallest key is
    // taken.
    const QVariant v = epmrtpValue(db,
                                   QStringLiteral("SELECT FIRST 1 EPMRTPOV_ID FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :EPMRTP_ID "
                                                  "AND UPPER(EPMRTPOV_NAME) = UPPER(:EPMRTPOV_NAME) ORDER BY EPMRTPOV_ID"),
                                   {{"EPMRTP_ID", tpId}, {"EPMRTPOV_NAME", opt->Name()}});
    opt->SetId(!v.isValid() || VarIsNull(v) ? -1 : v.toInt());
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
  return true;
}

// The option part of a value or text row read with its variant's name.
void epmrtpReadOption(TIBQuery* q, TEPMRTpOptVal* opt) {
  const QVariant ov = q->FieldValue("EPMRTPOV_ID");
  // A null key must return here: toInt would give 0, and the rest of the code treats every key
  // except -1 as a set option.
  if (VarIsNull(ov)) return;
  opt->SetId(ov.toInt());
  opt->SetName(VarToStr(q->FieldValue("EPMRTPOV_NAME")));
}

// The re-keyed post of a list of tree rows (parent key read and written
// through parentOf/setParent; none for a flat list): one block of keys,
// span = largest - smallest key + 1, is reserved with a single GEN_ID, and
// every key and parent key moves by the same shift into it. The generator
// is never set back. A row without a key takes the generator's next value.
bool epmrtpPostRekeyed(TObjModelLst* lst, const QString& generator,
                       const std::function<QVariant(TObjModel*)>& parentOf,
                       const std::function<void(TObjModel*, const QVariant&)>& setParent, TStringList* log,
                       QString& error) {
  error.clear();
  // The bounds start reversed, so the first key sets both. They are 64-bit so that hi - lo + 1
  // can't overflow even when the keys lie at the two ends of the int range.
  qint64 lo = LLONG_MAX, hi = LLONG_MIN;
  QSet<int> keys;
  for (int i = 0; i < lst->Count(); ++i) {
    const int id = lst->GetItem(i)->Id();
    // Rows without a key take no part in the block and don't widen its span.
    if (id == -1) continue;
    lo = std::min<qint64>(lo, id);
    hi = std::max<qint64>(hi, id);
    keys.insert(id);
  }
  try {
    // When no row has a key there is nothing to move, so no block is reserved and the list goes
    // straight to the post.
    if (!keys.isEmpty()) {
      // A parent outside the list would leave the row hanging under a key
      // of another template.
      if (parentOf)
        for (int i = 0; i < lst->Count(); ++i) {
          TObjModel* row = lst->GetItem(i);
          const QVariant par = parentOf(row);
          // The check covers the whole list before the generator is advanced, so a broken tree
          // uses up no keys. Root rows, whose parent is null or unassigned, pass.
          if (!VarIsNull(par) && par.isValid() && !keys.contains(par.toInt()))
            throw Exception(QStringLiteral("Запись %1: родительская запись %2 не найдена").arg(row->Id()).arg(par.toInt()));
        }
      TDtMdObj* db = lst->DtMdObj();
      if (!db) throw Exception(QStringLiteral("TObjModelLst: объект DtMdObj неопределен!"));
      // The span counts gaps as well as rows: keys 10, 12 and 15 need a block of 6, not 3.
      const qint64 span = hi - lo + 1;
      // A step of 0 reads the generator without moving it.
      const qint64 current =
          epmrtpValue(db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator), {}).toLongLong();
      // Keys are held as int, so the block must end at or below INT_MAX. The test comes before the
      // reservation because a generator step isn't undone by a rollback.
      if (current + span > INT_MAX)
        throw Exception(QStringLiteral("Генератор %1: не хватает ключей для %2 записей").arg(generator).arg(span));
      // One call moves the generator over the whole block, so a key drawn by another session at
      // the same time falls outside it. The cast gives the bound parameter a definite type. The
      // result is the last key of the block.
      const qint64 last = epmrtpValue(db, QStringLiteral("SELECT GEN_ID(%1, CAST(:SPAN AS BIGINT)) FROM RDB$DATABASE")
                                              .arg(generator), {{"SPAN", span}})
                              .toLongLong();
      // The first key of the block is last - span + 1, and the smallest old key lands on it. With
      // keys 10, 12 and 15 and a result of 106 the shift is 106 - 6 + 1 - 10 = 91, giving 101, 103
      // and 106.
      const int shift = int(last - span + 1 - lo);
      lst->SetIdMin(int(lo));
      for (int i = 0; i < lst->Count(); ++i) {
        TObjModel* row = lst->GetItem(i);
        // A shift of -1 tells GetNewId to draw from the generator. The row skips the parent step
        // too, so its parent key stays as it was.
        if (row->Id() == -1) {
          row->SetIdShift(-1);
          continue;
        }
        // The loaded key and the shift must both be set before GetNewId is called, because it
        // returns their sum.
        row->SetLoadedId(row->Id());
        row->SetIdShift(shift);
        row->SetId(row->GetNewId());
        if (parentOf) {
          const QVariant par = parentOf(row);
          // The parent moves by the same shift as its row's own key, so no table of old and new
          // keys is needed. With a shift of 91, a child of row 10 becomes a child of row 101,
          // whichever of the two is handled first.
          if (par.isValid() && !VarIsNull(par)) setParent(row, par.toInt() + shift);
        }
      }
    }
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
  // The qualified name calls the base class version directly. A plain lst->PostAll would go back
  // to the override that called this helper and never end.
  if (!lst->TObjModelLst::PostAll(log)) {
    error = lst->LastError();
    return false;
  }
  return true;
}

// The option part of a value or text value under its row's element.
bool epmrtpSaveOptPart(TEPMRTpOptVal* opt, TXmlNode* row) {
  // Without an option no element is written, and reading such a row back leaves the option unset.
  if (opt->Id() == -1) return true;
  opt->SetXmlName(QStringLiteral("EPMRTpOptVal"));
  return opt->SaveToXml(row);
}
}  // namespace

// ------------------------------------------------------------ TEPMRTpOptVal

TEPMRTpOptVal::TEPMRTpOptVal(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TEPMRTpOptVal::Clear(); }

void TEPMRTpOptVal::Clear() {
  TObjModel::Clear();
  FName.clear();
}

// With a shift of -1 the generator gives the key; otherwise the key read from the file is moved
// into the reserved block, as in 12 + 91 = 103. The values and the items of a template follow the
// same rule.
int TEPMRTpOptVal::GetNewId() {
  return FIdShift == -1 ? GenNewId(QStringLiteral("GEN_EPMRTPOV_ID")) : FLoadedId + FIdShift;
}

void TEPMRTpOptVal::GetDescr(QString& descr) { descr = QStringLiteral("  Вариант применения шаблона: %1").arg(FId); }

// An option is identified by its template and its name, so FOwnerId must hold the template's key
// before the lookup. Letter case counts here, while FindIdByName ignores it.
void TEPMRTpOptVal::GetFindSql(QString& sql) {
  FSqlParams = {{"EPMRTP_ID", FOwnerId}, {"EPMRTPOV_NAME", FName}};
  sql = QStringLiteral("SELECT EPMRTPOV_ID FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :EPMRTP_ID AND EPMRTPOV_NAME = :EPMRTPOV_NAME");
}

void TEPMRTpOptVal::GetInsertSql(QString& sql) {
  sql = ParamInsertSql("EPMRTPOPTVAL", {{"EPMRTPOV_ID", FId}, {"EPMRTP_ID", FOwnerId}, {"EPMRTPOV_NAME", FName}});
}

void TEPMRTpOptVal::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = %1").arg(FId);
}

bool TEPMRTpOptVal::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT EPMRTPOV_NAME, EPMRTP_ID FROM EPMRTPOPTVAL WHERE EPMRTPOV_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row leaves the name as it was and isn't reported as an error.
  if (!q->IsEmpty()) FName = VarToStr(q->FieldValue("EPMRTPOV_NAME"));
  q->Close();
  return true;
}

// Returns -1 both when no option has the name and when the query fails. FLastError is cleared at
// the start, so a text in it afterwards marks the failure.
int TEPMRTpOptVal::FindIdByName(int tpId, const QString& name) {
  FLastError.clear();
  if (!CheckDtMdObj()) return -1;
  try {
    const QVariant v = epmrtpValue(
        FDtMdObj,
        QStringLiteral("SELECT FIRST 1 EPMRTPOV_ID FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :EPMRTP_ID "
                       "AND UPPER(EPMRTPOV_NAME) = UPPER(:EPMRTPOV_NAME) ORDER BY EPMRTPOV_ID"),
        {{"EPMRTP_ID", tpId}, {"EPMRTPOV_NAME", name}});
    return !v.isValid() || VarIsNull(v) ? -1 : v.toInt();
  } catch (const Exception& e) {
    FLastError = e.Message();
    return -1;
  }
}

bool TEPMRTpOptVal::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("EPMRTpOVId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  // The row's element takes its name from FXmlName: the list's item name for a template's option,
  // EPMRTpOptVal for the option part of a value or text.
  TXmlNode* row = XmlAddChild(parent, FXmlName);
  XmlAddChild(row, "EPMRTPOV_ID", QString::number(FId));
  XmlAddChild(row, "EPMRTPOV_NAME", FName);
  return true;
}

bool TEPMRTpOptVal::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  try {
    // A bad number raises inside the callback and ends the walk at once; fields read before it
    // keep their new values.
    XmlForEachChild(node, [&](const QString& name, const QString& text) {
      if (name == QLatin1String("EPMRTPOV_ID"))
        FId = epmrtpXmlInt(text);
      else if (name == QLatin1String("EPMRTPOV_NAME"))
        FName = text;
    });
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TEPMRTpOptValLst::TEPMRTpOptValLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpOptVal>, dtMdObj) {}

bool TEPMRTpOptValLst::FillList() {
  if (!FillListFromSql(QStringLiteral("SELECT EPMRTPOV_ID FROM EPMRTPOPTVAL WHERE EPMRTP_ID = %1").arg(FOwnerId), true))
    return false;
  FIdMin = 0;
  // The query has no order, so the smallest key is found by a pass over the rows. It stays 0 for
  // an empty list.
  for (int i = 0; i < Count(); ++i) FIdMin = i == 0 ? GetItem(i)->Id() : std::min(FIdMin, GetItem(i)->Id());
  return true;
}

bool TEPMRTpOptValLst::PostAll(TStringList* log) {
  FLastError.clear();
  // Options form a flat list, so both parent functions are left empty and the re-keying skips its
  // parent steps.
  return epmrtpPostRekeyed(this, QStringLiteral("GEN_EPMRTPOV_ID"), {}, {}, log, FLastError);
}

// ---------------------------------------------------------- TEPMRTpFixField

TEPMRTpFixField::TEPMRTpFixField(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TEPMRTpFixField::Clear(); }

void TEPMRTpFixField::Clear() {
  TObjModel::Clear();
  FChecked = false;
  FName.clear();
}

// The key is the field's number in the catalogue, shared by all templates, so it is never
// generated or shifted. A row is told apart by this number together with its template.
int TEPMRTpFixField::GetNewId() { return FId; }

void TEPMRTpFixField::GetDescr(QString& descr) { descr = QStringLiteral("  Фиксированное поле: %1").arg(FId); }

// Both parts of the key are needed: field 4 may be set in many templates, but it is looked for
// only in the owner's.
void TEPMRTpFixField::GetFindSql(QString& sql) {
  FSqlParams = {{"EPMRTP_ID", FOwnerId}, {"EPMRTPFXFLD_ID", FId}};
  sql = QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = :EPMRTP_ID AND "
                       "EPMRTPFXFLD_ID = :EPMRTPFXFLD_ID");
}

void TEPMRTpFixField::GetInsertSql(QString& sql) {
  sql = ParamInsertSql("EPMRTPFIXFIELD", {{"EPMRTP_ID", FOwnerId}, {"EPMRTPFXFLD_ID", FId}});
}

void TEPMRTpFixField::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1 AND EPMRTPFXFLD_ID = %2").arg(FOwnerId).arg(FId);
}

bool TEPMRTpFixField::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1 AND "
                                        "EPMRTPFXFLD_ID = %2").arg(FOwnerId).arg(FId));
  if (!q) return false;
  // The table holds no flag: the field is checked exactly when a row exists for this template and
  // number. FOwnerId must therefore be set before the load, not just FId.
  FChecked = !q->IsEmpty();
  q->Close();
  return true;
}

bool TEPMRTpFixField::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("SaveObjToXML: EPMRTpFxFldId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  TXmlNode* row = XmlAddChild(parent, FXmlName);
  XmlAddChild(row, "EPMRTPFXFLD_ID", QString::number(FId));
  return true;
}

bool TEPMRTpFixField::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  try {
    XmlForEachChild(node, [&](const QString& name, const QString& text) {
      if (name == QLatin1String("EPMRTPFXFLD_ID")) FId = epmrtpXmlInt(text);
    });
    // Being listed in the file is what marks a field as checked; the element carries only the
    // number.
    FChecked = true;
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("LoadObjFromXML: EPMRTpFxFldId = %1; %2").arg(FId).arg(e.Message());
    return false;
  }
}

// Builds the full catalogue of selectable fields without touching the database. The numbers are
// what EPMRTPFIXFIELD and the exchange files store, so changing one would give saved rows another
// meaning. List order isn't number order: 10 stands after 3, so a position can't be used as a
// number.
TEPMRTpFixFieldLst::TEPMRTpFixFieldLst(bool ownsObjects)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpFixField>, nullptr) {
  SetXmlListName("EPMRTpFixFieldLst");
  SetXmlItemName("EPMRTpFixFieldObj");
  static const struct {
    int No;
    const char* Name;
  } catalogue[] = {
      {1, "Рост (см)"},
      {2, "Вес (кг)"},
      {3, "ИМТ (см/кг2)"},
      {10, "Окружность головы (см)"},
      {4, "Температура (град C)"},
      {5, "Дней заболевания"},
      {6, "АД Sys (мм рт. ст.)"},
      {7, "АД Dia (мм рт. ст.)"},
      {8, "ЧДД"},
      {9, "ЧCC (уд/мин)"},  // the two letters after Ч are Latin C
      {11, "Родничок X (см)"},
      {12, "Родничок Y (см)"},
      {13, "Колич зубов"},
      {14, "Частота пульса (уд/мин)"},
      {15, "Sat O2 (%)"},
  };
  for (const auto& entry : catalogue) {
    // AddNew returns the position of the new item, which GetItem turns back into the object to
    // fill.
    auto* field = static_cast<TEPMRTpFixField*>(GetItem(AddNew(nullptr)));
    field->SetId(entry.No);
    field->SetName(QString::fromUtf8(entry.Name));
  }
}

// Starts empty, unlike the catalogue constructor; FillList then brings in only the fields stored
// for the owner template. The XML names are the same, so both lists use the same elements.
TEPMRTpFixFieldLst::TEPMRTpFixFieldLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpFixField>, dtMdObj) {
  SetXmlListName("EPMRTpFixFieldLst");
  SetXmlItemName("EPMRTpFixFieldObj");
}

bool TEPMRTpFixFieldLst::FillList() {
  return FillListFromSql(
      QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1 ORDER BY EPMRTPFXFLD_ID").arg(FOwnerId),
      true);
}

// ------------------------------------------------------------ TEPMRTpItmVal

TEPMRTpItmVal::TEPMRTpItmVal(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The option part only holds a key and a name, so it gets no database object. Its lookups run on
  // the value's own connection through epmrtpRebindOption.
  FOptVal = new TEPMRTpOptVal(nullptr);
  TEPMRTpItmVal::Clear();
}

TEPMRTpItmVal::~TEPMRTpItmVal() { delete FOptVal; }

void TEPMRTpItmVal::Clear() {
  TObjModel::Clear();
  // A null parent marks a root value.
  FIvIdPar = VarNull();
  FLev = 0;
  FNRec = -1;
  FName.clear();
  FDeflt = false;
  FNRecJoin.clear();
  if (FOptVal) {
    FOptVal->Clear();
    FOptVal->SetXmlName(QStringLiteral("EPMRTpOptVal"));
  }
}

int TEPMRTpItmVal::GetNewId() {
  return FIdShift == -1 ? GenNewId(QStringLiteral("GEN_EPMRTPIV_ID")) : FLoadedId + FIdShift;
}

void TEPMRTpItmVal::GetDescr(QString& descr) {
  descr = QStringLiteral("  Допустимое значение показателя элемента шаблона: %1").arg(FId);
}

// The natural key is the item, the parent, the name without regard to case, and the option. In SQL
// a comparison with NULL is never true, so a missing parent or option needs IS NULL. A placeholder
// goes into the text only when its parameter is bound too, and the two conditions must stay in
// step.
void TEPMRTpItmVal::GetFindSql(QString& sql) {
  const bool root = VarIsNull(FIvIdPar) || !FIvIdPar.isValid();
  const bool noOpt = FOptVal->Id() == -1;
  FSqlParams = {{"EPMRTPITM_ID", FOwnerId}, {"EPMRTPIV_NAME", FName}};
  if (!root) FSqlParams.push_back({"EPMRTPIV_ID_PAR", FIvIdPar.toInt()});
  if (!noOpt) FSqlParams.push_back({"EPMRTPOV_ID", FOptVal->Id()});
  sql = QStringLiteral("SELECT EPMRTPIV_ID FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :EPMRTPITM_ID AND EPMRTPIV_ID_PAR %1 "
                       "AND UPPER(EPMRTPIV_NAME) = UPPER(:EPMRTPIV_NAME) AND EPMRTPOV_ID %2")
            .arg(root ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRTPIV_ID_PAR"),
                 noOpt ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRTPOV_ID"));
}

// FOwnerId, the parent key and the option key must have their final values by now; Post and the
// re-keying see to that beforehand.
void TEPMRTpItmVal::GetInsertSql(QString& sql) {
  sql = ParamInsertSql("EPMRTPITMVAL", {{"EPMRTPIV_ID", FId},
                                        {"EPMRTPIV_ID_PAR", FIvIdPar.isValid() ? FIvIdPar : VarNull()},
                                        {"EPMRTPIV_LEV", FLev},
                                        {"EPMRTPITM_ID", FOwnerId},
                                        {"EPMRTPIV_NAME", FName},
                                        {"EPMRTPIV_DEFLT", FDeflt ? 1 : 0},
                                        {"EPMRTPIV_N_REC", FNRec},
                                        {"EPMRTPOV_ID", epmrtpKeyOrNull(FOptVal->Id())},
                                        {"EPMRTPIV_N_REC_JOIN", epmrtpTextOrNull(FNRecJoin)}});
}

void TEPMRTpItmVal::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM EPMRTPITMVAL WHERE EPMRTPIV_ID = %1").arg(FId);
}

bool TEPMRTpItmVal::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT V.EPMRTPITM_ID, V.EPMRTPIV_ID_PAR, V.EPMRTPIV_LEV, V.EPMRTPIV_N_REC, V.EPMRTPIV_N_REC_JOIN, "
      "V.EPMRTPIV_DEFLT, V.EPMRTPIV_NAME, V.EPMRTPOV_ID, O.EPMRTPOV_NAME FROM EPMRTPITMVAL V "
      "LEFT OUTER JOIN EPMRTPOPTVAL O ON (O.EPMRTPOV_ID = V.EPMRTPOV_ID) WHERE V.EPMRTPIV_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    // The owner is taken from the row, so a value can be loaded by its own key alone.
    FOwnerId = q->FieldValue("EPMRTPITM_ID").toInt();
    FIvIdPar = q->FieldValue("EPMRTPIV_ID_PAR");
    FLev = short(q->FieldValue("EPMRTPIV_LEV").toInt());
    FNRec = short(q->FieldValue("EPMRTPIV_N_REC").toInt());
    FNRecJoin = VarToStr(q->FieldValue("EPMRTPIV_N_REC_JOIN"));
    FDeflt = q->FieldValue("EPMRTPIV_DEFLT").toInt() == 1;
    FName = VarToStr(q->FieldValue("EPMRTPIV_NAME"));
    // The option's name is loaded with its key because the XML and the later rebinding depend on
    // the name.
    epmrtpReadOption(q, FOptVal);
  }
  q->Close();
  return true;
}

bool TEPMRTpItmVal::Post(TStringList* log) {
  FLastError.clear();
  // The option must be rebound before the base post, since both the lookup and the insert use its
  // key. With the file's key they would point at a foreign option.
  if (!CheckDtMdObj() || !epmrtpRebindOption(FDtMdObj, FOwnerId, FOptVal, FLastError)) return false;
  return TObjModel::Post(log);
}

bool TEPMRTpItmVal::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("EPMRTpIVId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  TXmlNode* row = XmlAddChild(parent, FXmlName);
  XmlAddChild(row, "EPMRTPIV_ID", QString::number(FId));
  // Root rows get no parent element. On reading, the missing element leaves the parent null, which
  // keeps the row a root.
  if (FIvIdPar.isValid() && !VarIsNull(FIvIdPar)) XmlAddChild(row, "EPMRTPIV_ID_PAR", QString::number(FIvIdPar.toInt()));
  XmlAddChild(row, "EPMRTPIV_N_REC", QString::number(FNRec));
  XmlAddChild(row, "EPMRTPIV_N_REC_JOIN", FNRecJoin);
  XmlAddChild(row, "EPMRTPIV_LEV", QString::number(FLev));
  if (!FName.trimmed().isEmpty()) XmlAddChild(row, "EPMRTPIV_NAME", FName);
  XmlAddChild(row, "EPMRTPIV_DEFLT", FDeflt ? QStringLiteral("1") : QStringLiteral("0"));
  if (!epmrtpSaveOptPart(FOptVal, row)) {
    FLastError = QStringLiteral("EPMRTpIVId = %1; %2").arg(FId).arg(FOptVal->LastError());
    return false;
  }
  return true;
}

bool TEPMRTpItmVal::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  try {
    // The children are walked by node, not by name and text, because the nested option element has
    // to be passed on whole.
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c), text = XmlNodeText(c);
      if (name == QLatin1String("EPMRTPIV_ID"))
        FId = epmrtpXmlInt(text);
      else if (name == QLatin1String("EPMRTPIV_ID_PAR"))
        FIvIdPar = epmrtpXmlInt(text);
      else if (name == QLatin1String("EPMRTPIV_LEV"))
        FLev = epmrtpXmlShort(text);
      else if (name == QLatin1String("EPMRTPIV_N_REC"))
        FNRec = epmrtpXmlShort(text);
      else if (name == QLatin1String("EPMRTPIV_N_REC_JOIN"))
        FNRecJoin = text;
      else if (name == QLatin1String("EPMRTPIV_NAME"))
        FName = text;
      else if (name == QLatin1String("EPMRTPIV_DEFLT"))
        FDeflt = text.trimmed() == QLatin1String("1");
      else if (name == QLatin1String("EPMRTpOptVal") && !FOptVal->LoadFromXml(c))
        throw Exception(FOptVal->LastError());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TEPMRTpItmValLst::TEPMRTpItmValLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpItmVal>, dtMdObj) {}

// The stored procedure supplies the keys of the item's value tree. Sorting by level first puts
// lower levels ahead of deeper ones, and by the joined number within a level.
bool TEPMRTpItmValLst::FillList() {
  if (!FillListFromSql(QStringLiteral("SELECT T.EPMRTPIV_ID_OUT FROM GET_EPMRTPITMVAL_TREE(%1) T INNER JOIN EPMRTPITMVAL V "
                                      "ON (V.EPMRTPIV_ID = T.EPMRTPIV_ID_OUT) ORDER BY V.EPMRTPIV_LEV, "
                                      "V.EPMRTPIV_N_REC_JOIN").arg(FOwnerId),
                       true))
    return false;
  FIdMin = 0;
  // The rows come in tree order, so the first one needn't have the smallest key and the whole list
  // is compared.
  for (int i = 0; i < Count(); ++i) FIdMin = i == 0 ? GetItem(i)->Id() : std::min(FIdMin, GetItem(i)->Id());
  return true;
}

// The two functions let the shared re-keying read and replace a value's parent key, so the values
// keep their tree under the new keys.
bool TEPMRTpItmValLst::PostAll(TStringList* log) {
  FLastError.clear();
  return epmrtpPostRekeyed(
      this, QStringLiteral("GEN_EPMRTPIV_ID"),
      [](TObjModel* row) { return static_cast<TEPMRTpItmVal*>(row)->IvIdPar(); },
      [](TObjModel* row, const QVariant& par) { static_cast<TEPMRTpItmVal*>(row)->SetIvIdPar(par); }, log, FLastError);
}

// --------------------------------------------------------- TEPMRTpItmValTxt

TEPMRTpItmValTxt::TEPMRTpItmValTxt(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FOptVal = new TEPMRTpOptVal(nullptr);
  TEPMRTpItmValTxt::Clear();
}

TEPMRTpItmValTxt::~TEPMRTpItmValTxt() { delete FOptVal; }

void TEPMRTpItmValTxt::Clear() {
  TObjModel::Clear();
  FTxt.clear();
  if (FOptVal) {
    FOptVal->Clear();
    FOptVal->SetXmlName(QStringLiteral("EPMRTpOptVal"));
  }
}

// Texts have no parent links to keep, so they take single keys from the generator and ignore the
// shift.
int TEPMRTpItmValTxt::GetNewId() { return GenNewId(QStringLiteral("GEN_EPMRTPIVT_ID")); }

void TEPMRTpItmValTxt::GetDescr(QString& descr) {
  descr = QStringLiteral("  Текстовое значение показателя элемента шаблона: %1").arg(FId);
}

// The text itself isn't part of the key: an item is looked up for one row per option, plus one
// without an option. The option must be rebound first, otherwise the search uses a foreign key.
void TEPMRTpItmValTxt::GetFindSql(QString& sql) {
  const bool noOpt = FOptVal->Id() == -1;
  FSqlParams = {{"EPMRTPITM_ID", FOwnerId}};
  if (!noOpt) FSqlParams.push_back({"EPMRTPOV_ID", FOptVal->Id()});
  sql = QStringLiteral("SELECT EPMRTPIVT_ID FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = :EPMRTPITM_ID AND EPMRTPOV_ID %1")
            .arg(noOpt ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRTPOV_ID"));
}

void TEPMRTpItmValTxt::GetInsertSql(QString& sql) {
  sql = ParamInsertSql("EPMRTPITMVALTXT", {{"EPMRTPIVT_ID", FId},
                                           {"EPMRTPITM_ID", FOwnerId},
                                           {"EPMRTPIVT_TXT", FTxt},
                                           {"EPMRTPOV_ID", epmrtpKeyOrNull(FOptVal->Id())}});
}

void TEPMRTpItmValTxt::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM EPMRTPITMVALTXT WHERE EPMRTPIVT_ID = %1").arg(FId);
}

bool TEPMRTpItmValTxt::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT T.EPMRTPITM_ID, T.EPMRTPIVT_TXT, T.EPMRTPOV_ID, O.EPMRTPOV_NAME FROM EPMRTPITMVALTXT T "
      "LEFT OUTER JOIN EPMRTPOPTVAL O ON (O.EPMRTPOV_ID = T.EPMRTPOV_ID) WHERE T.EPMRTPIVT_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldValue("EPMRTPITM_ID").toInt();
    FTxt = VarToStr(q->FieldValue("EPMRTPIVT_TXT"));
    epmrtpReadOption(q, FOptVal);
  }
  q->Close();
  return true;
}

bool TEPMRTpItmValTxt::Post(TStringList* log) {
  FLastError.clear();
  // The option key is settled first because the lookup in the base post depends on it.
  if (!CheckDtMdObj() || !epmrtpRebindOption(FDtMdObj, FOwnerId, FOptVal, FLastError)) return false;
  // A row written anew always takes a fresh key; one found by its natural
  // key keeps its own for the edit pass (which has no statement and fails).
  const int keep = FId;
  if (FDataSetState != dssEdit) FId = -1;
  const bool ok = TObjModel::Post(log);
  // After an insert FId holds the new key and must stay. In the other cases, a failed post
  // included, the key put aside comes back, so the object doesn't lose its identity.
  if (!FInserted) FId = keep;
  return ok;
}

bool TEPMRTpItmValTxt::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("EPMRTpIVTId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  TXmlNode* row = XmlAddChild(parent, FXmlName);
  XmlAddChild(row, "EPMRTPIVT_ID", QString::number(FId));
  XmlAddChild(row, "EPMRTPIVT_TXT", FTxt);
  // Only the option part can fail here, and its message is given the key of the text it belongs
  // to.
  if (!epmrtpSaveOptPart(FOptVal, row)) {
    FLastError = QStringLiteral("EPMRTpIVTId = %1; %2").arg(FId).arg(FOptVal->LastError());
    return false;
  }
  return true;
}

bool TEPMRTpItmValTxt::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  try {
    // Elements with other names are skipped without an error.
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      if (name == QLatin1String("EPMRTPIVT_ID"))
        FId = epmrtpXmlInt(XmlNodeText(c));
      else if (name == QLatin1String("EPMRTPIVT_TXT"))
        FTxt = XmlNodeText(c);
      else if (name == QLatin1String("EPMRTpOptVal") && !FOptVal->LoadFromXml(c))
        throw Exception(FOptVal->LastError());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TEPMRTpItmValTxtLst::TEPMRTpItmValTxtLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpItmValTxt>, dtMdObj) {}

// Rows whose text is NULL are left out, so they reach neither the item nor the exported file.
bool TEPMRTpItmValTxtLst::FillList() {
  return FillListFromSql(
      QStringLiteral("SELECT EPMRTPIVT_ID FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = %1 AND EPMRTPIVT_TXT IS NOT NULL")
          .arg(FOwnerId),
      true);
}

// --------------------------------------------------------------- TEPMRTpItm

TEPMRTpItm::TEPMRTpItm(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The value lists are owned by the item and freed in its destructor. The XML names set here
  // serve both directions: SaveToXml writes the list elements under them and LoadFromXml
  // recognises them by the same names.
  FValLst = new TEPMRTpItmValLst(true, dtMdObj);
  FValLst->SetXmlListName("EPMRTpItmValLst");
  FValLst->SetXmlItemName("EPMRTpItmValObj");
  FValTxtLst = new TEPMRTpItmValTxtLst(true, dtMdObj);
  FValTxtLst->SetXmlListName("EPMRTpItmValTxtLst");
  FValTxtLst->SetXmlItemName("EPMRTpItmValTxtObj");
  // The indicator and the service only hold keys and display names filled by DoLoad or
  // LoadFromXml, so they are created without a database object.
  FInd = new TEPMRInd(nullptr);
  FUsl = new TUsl(nullptr);
  FOper = new TOper(dtMdObj);
  TEPMRTpItm::Clear();
}

TEPMRTpItm::~TEPMRTpItm() {
  delete FValLst;
  delete FValTxtLst;
  delete FInd;
  delete FUsl;
  delete FOper;
}

void TEPMRTpItm::Clear() {
  TObjModel::Clear();
  FName.clear();
  FItmIdPar = VarNull();
  FLev = 0;
  FNRec = -1;
  FNRecJoin.clear();
  FValNum = 0;
  FValTxt.clear();
  FRootItmId = -1;
  // The key of the indicator is kept apart from FInd. FIndId decides whether the item has an
  // indicator; FInd carries its name, kind and unit.
  FIndId = VarNull();
  FFileData.clear();
  if (FValLst) FValLst->Clear();
  if (FValTxtLst) FValTxtLst->Clear();
  if (FInd) FInd->Clear();
  if (FUsl) FUsl->Clear();
  if (FOper) FOper->Clear();
}

int TEPMRTpItm::GetNewId() {
  return FIdShift == -1 ? GenNewId(QStringLiteral("GEN_EPMRTPITM_ID")) : FLoadedId + FIdShift;
}

void TEPMRTpItm::GetDescr(QString& descr) { descr = QStringLiteral("  Элемент шаблона: %1").arg(FId); }

// An item is found by its place, not its name: template, level, number and parent. Renaming it
// therefore doesn't make it a different row. A root needs IS NULL, and the parent parameter is
// bound only for the other rows.
void TEPMRTpItm::GetFindSql(QString& sql) {
  const bool root = VarIsNull(FItmIdPar) || !FItmIdPar.isValid();
  FSqlParams = {{"EPMRTP_ID", FOwnerId}, {"EPMRTPITM_LEV", FLev}, {"EPMRTPITM_N_REC", FNRec}};
  if (!root) FSqlParams.push_back({"EPMRTPITM_ID_PAR", FItmIdPar.toInt()});
  sql = QStringLiteral("SELECT EPMRTPITM_ID FROM EPMRTPITM WHERE EPMRTP_ID = :EPMRTP_ID AND EPMRTPITM_LEV = :EPMRTPITM_LEV "
                       "AND EPMRTPITM_N_REC = :EPMRTPITM_N_REC AND EPMRTPITM_ID_PAR %1")
            .arg(root ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRTPITM_ID_PAR"));
}

void TEPMRTpItm::GetInsertSql(QString& sql) {
  // An item is named either by its indicator or by its own text. With an indicator the name column
  // is written as NULL even if FName holds something.
  const bool withInd = FIndId.isValid() && !VarIsNull(FIndId);
  sql = ParamInsertSql("EPMRTPITM", {{"EPMRTPITM_ID", FId},
                                     {"EPMRTPITM_ID_PAR", FItmIdPar.isValid() ? FItmIdPar : VarNull()},
                                     {"EPMRTPITM_LEV", FLev},
                                     {"EPMRTP_ID", FOwnerId},
                                     {"EPMRTPITM_NAME", withInd ? VarNull() : QVariant(FName)},
                                     {"EPMRTPITM_N_REC", FNRec},
                                     {"EPMRTPITM_N_REC_JOIN", epmrtpTextOrNull(FNRecJoin)},
                                     {"EPMRIND_ID", withInd ? FIndId : VarNull()},
                                     {"USL_ID", epmrtpKeyOrNull(FUsl->Id())},
                                     {"OPER_ID", epmrtpKeyOrNull(FOper->Id())}});
}

// Changes only what the item means: its name, indicator, service and operation. Its parent, level
// and number aren't written, so an update never moves it in the tree.
void TEPMRTpItm::GetUpdateSql(QString& sql) {
  const bool withInd = FIndId.isValid() && !VarIsNull(FIndId);
  sql = ParamUpdateSql("EPMRTPITM", {{"EPMRTPITM_ID", FId},
                                     {"EPMRTPITM_NAME", withInd ? VarNull() : QVariant(FName)},
                                     {"EPMRIND_ID", withInd ? FIndId : VarNull()},
                                     {"USL_ID", epmrtpKeyOrNull(FUsl->Id())},
                                     {"OPER_ID", epmrtpKeyOrNull(FOper->Id())}},
                       "EPMRTPITM_ID");
}

void TEPMRTpItm::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM EPMRTPITM WHERE EPMRTPITM_ID = %1").arg(FId);
}

// The values and texts hang on the item, so they go before its own row. A failure in either list
// stops the method before the item's row is deleted.
bool TEPMRTpItm::DoDelete() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  if (!FValLst->DeleteAll()) {
    FLastError = FValLst->LastError();
    return false;
  }
  if (!FValTxtLst->DeleteAll()) {
    FLastError = FValTxtLst->LastError();
    return false;
  }
  return TObjModel::DoDelete();
}

bool TEPMRTpItm::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // The outer joins keep an item that has no indicator, service or operation; inner joins would
  // drop it. USL_ID is matched with USL_CD, which is the key of the service table here.
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT I.EPMRTPITM_ID_PAR, I.EPMRTP_ID, I.EPMRIND_ID, I.EPMRTPITM_N_REC, I.EPMRTPITM_LEV, "
      "I.EPMRTPITM_N_REC_JOIN, I.EPMRTPITM_NAME, I.USL_ID, I.OPER_ID, "
      "SUBSTRING(IIF(I.EPMRIND_ID IS NULL, I.EPMRTPITM_NAME, E.EPMRIND_NAME) FROM 1 FOR 80) AS EPMRTPITM_DESCR, "
      "E.EPMRINDTP_ID, E.SIZE_ID, E.EPMRIND_SET, E.EPMRIND_REQ, S.SIZE_NAME_SH, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
      "O.OPER_CD, O.OPER_NAME FROM EPMRTPITM I "
      "LEFT OUTER JOIN EPMRIND E ON (E.EPMRIND_ID = I.EPMRIND_ID) "
      "LEFT OUTER JOIN SIZEQTTY S ON (S.SIZE_ID = E.SIZE_ID) "
      "LEFT OUTER JOIN USL U ON (U.USL_CD = I.USL_ID) "
      "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = I.OPER_ID) WHERE I.EPMRTPITM_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FItmIdPar = q->FieldValue("EPMRTPITM_ID_PAR");
    FOwnerId = q->FieldValue("EPMRTP_ID").toInt();
    FIndId = q->FieldValue("EPMRIND_ID");
    FNRec = short(q->FieldValue("EPMRTPITM_N_REC").toInt());
    FLev = short(q->FieldValue("EPMRTPITM_LEV").toInt());
    FNRecJoin = VarToStr(q->FieldValue("EPMRTPITM_N_REC_JOIN"));
    const bool withInd = !VarIsNull(FIndId);
    if (!withInd) FName = VarToStr(q->FieldValue("EPMRTPITM_NAME"));
    // The three parts are cleared before they are filled, so nothing from an earlier load stays
    // behind when the row now holds a null key.
    FInd->Clear();
    if (withInd) {
      FInd->SetId(FIndId.toInt());
      FInd->SetName(VarToStr(q->FieldValue("EPMRTPITM_DESCR")));
      const QVariant tp = q->FieldValue("EPMRINDTP_ID");
      // Null becomes -1 because 0 is a kind of its own.
      FInd->SetIndTpId(VarIsNull(tp) ? short(-1) : short(tp.toInt()));
      FInd->SetSizeId(q->FieldValue("SIZE_ID"));
      FInd->SetSizeNameSh(VarToStr(q->FieldValue("SIZE_NAME_SH")));
      FInd->SetValueSet(q->FieldValue("EPMRIND_SET").toInt() == 1);
      FInd->SetReq(q->FieldValue("EPMRIND_REQ").toInt() == 1);
    }
    FUsl->Clear();
    const QVariant usl = q->FieldValue("USL_ID");
    if (!VarIsNull(usl)) {
      FUsl->SetId(usl.toInt());
      FUsl->SetCdJoin(VarToStr(q->FieldValue("USL_CD_JOIN")));
      FUsl->SetNameJoin(VarToStr(q->FieldValue("USL_NAME_JOIN")));
    }
    FOper->Clear();
    const QVariant oper = q->FieldValue("OPER_ID");
    if (!VarIsNull(oper)) {
      FOper->SetId(oper.toInt());
      FOper->SetOperCd(VarToStr(q->FieldValue("OPER_CD")));
      FOper->SetName(VarToStr(q->FieldValue("OPER_NAME")));
    }
  }
  q->Close();
  // Only the kinds asked for through AddDetail are loaded; kinds that aren't lists of an item give
  // a null pointer and are skipped. The owner key must be set before LoadAll, as the lists select
  // by it.
  for (TObjDependent kind : FDetails) {
    TObjModelLst* lst = kind == odEPMRTpItmVal ? static_cast<TObjModelLst*>(FValLst)
                        : kind == odEPMRTpItmValTxt ? static_cast<TObjModelLst*>(FValTxtLst)
                                                    : nullptr;
    if (!lst) continue;
    lst->SetOwnerId(FId);
    if (!lst->LoadAll()) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

// Gives the largest number among the rows with the same template and parent, or 0 when there are
// none. An error also returns 0, so the caller has to look at FLastError to tell the two apart.
int TEPMRTpItm::GetMaxNRec() {
  FLastError.clear();
  if (!CheckDtMdObj()) return 0;
  const bool root = VarIsNull(FItmIdPar) || !FItmIdPar.isValid();
  TSqlParams params = {{"EPMRTP_ID", FOwnerId}};
  // Bound only together with its placeholder; for a root the text says IS NULL instead.
  if (!root) params.push_back({"EPMRTPITM_ID_PAR", FItmIdPar.toInt()});
  try {
    const QVariant v = epmrtpValue(
        FDtMdObj,
        QStringLiteral("SELECT MAX(EPMRTPITM_N_REC) FROM EPMRTPITM WHERE EPMRTP_ID = :EPMRTP_ID AND EPMRTPITM_ID_PAR %1")
            .arg(root ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRTPITM_ID_PAR")),
        params);
    return !v.isValid() || VarIsNull(v) ? 0 : v.toInt();
  } catch (const Exception& e) {
    FLastError = e.Message();
    return 0;
  }
}

// Requires exactly one source for the name: the item's own text or an indicator. Neither and both
// are refused, and a name of spaces counts as missing.
bool TEPMRTpItm::CheckName() {
  FLastError.clear();
  const bool withInd = FIndId.isValid() && !VarIsNull(FIndId);
  if (!withInd && FName.trimmed().isEmpty())
    FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование"));
  else if (withInd && !FName.trimmed().isEmpty())
    FLastError = QStringLiteral("Наименование не указывается если указан показатель");
  return FLastError.isEmpty();
}

// Turns the names and codes read from a file into keys of this database. A part that already has a
// key is left alone, and a part without a name or code stays unset. The first one that can't be
// found ends the method with its message.
bool TEPMRTpItm::BindByNames() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  try {
    // A file always carries the kind, which is -1 without an indicator, so either a kind or a name
    // shows that one was meant.
    const bool indGiven = FInd->IndTpId() != -1 || !FInd->Name().isEmpty();
    if (indGiven && (!FIndId.isValid() || VarIsNull(FIndId))) {
      // The kind belongs to the match: a numeric and a text indicator may share a name. An unknown
      // kind is searched for as NULL.
      const bool noKind = FInd->IndTpId() == -1;
      TSqlParams params = {{"EPMRIND_NAME", FInd->Name()}};
      if (!noKind) params.push_back({"EPMRINDTP_ID", int(FInd->IndTpId())});
      const QVariant v = epmrtpValue(FDtMdObj,
                                     QStringLiteral("SELECT FIRST 1 EPMRIND_ID FROM EPMRIND WHERE UPPER(EPMRIND_NAME) = "
                                                    "UPPER(:EPMRIND_NAME) AND EPMRINDTP_ID %1 ORDER BY EPMRIND_ID")
                                         .arg(noKind ? QStringLiteral("IS NULL") : QStringLiteral("= :EPMRINDTP_ID")),
                                     params);
      if (!v.isValid() || VarIsNull(v)) throw Exception(QStringLiteral("Показатель ЭПМЗ '%1' не найден").arg(FInd->Name()));
      // Both copies of the key are set: the statements write FIndId, while FInd is the part others
      // read.
      FIndId = v.toInt();
      FInd->SetId(v.toInt());
      FName.clear();  // an indicator item has no name of its own
    }
    // The service is matched by its joined code with outer spaces removed, while the key stored on
    // the item is USL_CD. Letter case counts here, unlike in the indicator's name.
    if (FUsl->Id() == -1 && !FUsl->CdJoin().trimmed().isEmpty()) {
      const QVariant v = epmrtpValue(
          FDtMdObj, QStringLiteral("SELECT FIRST 1 USL_CD FROM USL WHERE USL_CD_JOIN = :USL_CD_JOIN ORDER BY USL_CD"),
          {{"USL_CD_JOIN", FUsl->CdJoin().trimmed()}});
      if (!v.isValid() || VarIsNull(v)) throw Exception(QStringLiteral("Услуга '%1' не найдена").arg(FUsl->CdJoin()));
      FUsl->SetId(v.toInt());
    }
    // The operation is bound in the same way, by its code; if the code occurs more than once the
    // smallest key wins.
    if (FOper->Id() == -1 && !FOper->OperCd().trimmed().isEmpty()) {
      const QVariant v = epmrtpValue(
          FDtMdObj, QStringLiteral("SELECT FIRST 1 OPER_ID FROM OPERATION WHERE OPER_CD = :OPER_CD ORDER BY OPER_ID"),
          {{"OPER_CD", FOper->OperCd().trimmed()}});
      if (!v.isValid() || VarIsNull(v))
        throw Exception(QStringLiteral("Медицинская услуга '%1' не найдена").arg(FOper->OperCd()));
      FOper->SetId(v.toInt());
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TEPMRTpItm::Post(TStringList* log) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  if (FDataSetState == dssInsert) {
    // A new item goes after its siblings: after numbers 1 to 3 it gets 4, and the first child gets
    // 1.
    FNRec = short(GetMaxNRec() + 1);
    // A failed query also gives 0, so without this test the item would be numbered 1 and could
    // collide with a sibling.
    if (!FLastError.isEmpty()) return false;
  }
  if (!TObjModel::Post(log)) return false;
  // A row found by its natural key wrote nothing: its lists follow in the
  // edit pass; a duplicate writes nothing at all.
  if (FDuplicate || (!FInserted && FDataSetState != dssEdit) || FId == -1) return true;
  // The procedure needs this row's key as its only parameter, so the values left by the earlier
  // lookup are replaced.
  FSqlParams = {{"EPMRTPITM_ID", FId}};
  if (!ExecSql(QStringLiteral("EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(:EPMRTPITM_ID)"))) return false;
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FValLst), static_cast<TObjModelLst*>(FValTxtLst)}) {
    if (lst->Count() == 0) continue;
    // The item's final key is known only after its own row is posted. The list and each of its
    // rows need it, because the lookups and inserts of the values use their own FOwnerId.
    lst->SetOwnerId(FId);
    for (int i = 0; i < lst->Count(); ++i) lst->GetItem(i)->SetOwnerId(FId);
    if (!lst->PostAll(log)) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

bool TEPMRTpItm::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("EPMRTpItmId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  TXmlNode* row = XmlAddChild(parent, FXmlName);
  XmlAddChild(row, "EPMRTPITM_ID", QString::number(FId));
  // A root is written without a parent element, so it stays a root when read back.
  if (FItmIdPar.isValid() && !VarIsNull(FItmIdPar))
    XmlAddChild(row, "EPMRTPITM_ID_PAR", QString::number(FItmIdPar.toInt()));
  XmlAddChild(row, "EPMRTPITM_N_REC", QString::number(FNRec));
  XmlAddChild(row, "EPMRTPITM_N_REC_JOIN", FNRecJoin);
  XmlAddChild(row, "EPMRTPITM_LEV", QString::number(FLev));
  if (!FName.trimmed().isEmpty()) XmlAddChild(row, "EPMRTPITM_NAME", FName);
  // The kind is written for every item, and -1 tells the reader that there is no indicator.
  XmlAddChild(row, "EPMRINDTP", QString::number(FInd->IndTpId()));
  // The file binds the item to the other database's indicator, service and
  // operation by these names.
  if (FIndId.isValid() && !VarIsNull(FIndId) && !FInd->Name().isEmpty()) XmlAddChild(row, "EPMRIND_NAME", FInd->Name());
  if (FUsl->Id() != -1 && !FUsl->CdJoin().isEmpty()) XmlAddChild(row, "USL_CD_JOIN", FUsl->CdJoin());
  if (FOper->Id() != -1 && !FOper->OperCd().isEmpty()) XmlAddChild(row, "OPER_CD", FOper->OperCd());
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FValLst), static_cast<TObjModelLst*>(FValTxtLst)}) {
    // An empty list adds no element, and the reader then leaves its own list untouched.
    if (lst->Count() == 0) continue;
    // FillList of the texts doesn't work out a smallest key, so it is set to 0 before the list is
    // written.
    if (lst == FValTxtLst) lst->SetIdMin(0);
    if (!lst->SaveToXmlNode(XmlAddChild(row, lst->XmlListName()))) {
      FLastError = QStringLiteral("EPMRTpItmId = %1; %2").arg(FId).arg(lst->LastError());
      return false;
    }
  }
  return true;
}

bool TEPMRTpItm::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  try {
    for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
      const QString name = XmlNodeName(c);
      // The two lists are handled first and skip the rest of the loop, since they need the node
      // itself and not its text.
      if (name == FValLst->XmlListName()) {
        if (!FValLst->LoadFromXmlNode(c)) throw Exception(FValLst->LastError());
        continue;
      }
      if (name == FValTxtLst->XmlListName()) {
        if (!FValTxtLst->LoadFromXmlNode(c)) throw Exception(FValTxtLst->LastError());
        continue;
      }
      const QString text = XmlNodeText(c);
      if (name == QLatin1String("EPMRTPITM_ID"))
        FId = epmrtpXmlInt(text);
      else if (name == QLatin1String("EPMRTPITM_ID_PAR"))
        FItmIdPar = epmrtpXmlInt(text);
      else if (name == QLatin1String("EPMRTPITM_N_REC"))
        FNRec = epmrtpXmlShort(text);
      else if (name == QLatin1String("EPMRTPITM_N_REC_JOIN"))
        FNRecJoin = text;
      else if (name == QLatin1String("EPMRTPITM_LEV"))
        FLev = epmrtpXmlShort(text);
      else if (name == QLatin1String("EPMRTPITM_NAME"))
        FName = text;
      else if (name == QLatin1String("EPMRINDTP"))
        FInd->SetIndTpId(epmrtpXmlShort(text));
      else if (name == QLatin1String("EPMRIND_NAME"))
        FInd->SetName(text);
      else if (name == QLatin1String("USL_CD_JOIN"))
        FUsl->SetCdJoin(text);
      else if (name == QLatin1String("OPER_CD"))
        FOper->SetOperCd(text);
    }
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

// Reads everything from the stream's present position to its end; a null stream empties the stored
// data.
void TEPMRTpItm::LoadFile(QIODevice* stream) { FFileData = stream ? stream->readAll() : QByteArray(); }

TEPMRTpItmLst::TEPMRTpItmLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TEPMRTpItm>, dtMdObj) {}

// The keys come from the procedure that walks the template's tree, in the order of the joined
// number.
bool TEPMRTpItmLst::FillList() {
  if (!FillListFromSql(QStringLiteral("SELECT T.EPMRTPITM_ID_OUT FROM GET_EPMRTPITM_TREE(%1) T INNER JOIN EPMRTPITM I "
                                      "ON (I.EPMRTPITM_ID = T.EPMRTPITM_ID_OUT) ORDER BY I.EPMRTPITM_N_REC_JOIN")
                           .arg(FOwnerId),
                       true))
    return false;
  FIdMin = 0;
  for (int i = 0; i < Count(); ++i) {
    TObjModel* item = GetItem(i);
    // DoLoad fetches only the lists that were asked for, so each item is told here to bring its
    // values and texts along.
    item->AddDetail(odEPMRTpItmVal);
    item->AddDetail(odEPMRTpItmValTxt);
    FIdMin = i == 0 ? item->Id() : std::min(FIdMin, item->Id());
  }
  return true;
}

// The items' parent keys are moved together with their own. The values follow later, in each
// item's Post, when the item's final key is known.
bool TEPMRTpItmLst::PostAll(TStringList* log) {
  FLastError.clear();
  return epmrtpPostRekeyed(
      this, QStringLiteral("GEN_EPMRTPITM_ID"),
      [](TObjModel* row) { return static_cast<TEPMRTpItm*>(row)->ItmIdPar(); },
      [](TObjModel* row, const QVariant& par) { static_cast<TEPMRTpItm*>(row)->SetItmIdPar(par); }, log, FLastError);
}

// ------------------------------------------------------------------ TEPMRTp

TEPMRTp::TEPMRTp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Uses the constructor that starts empty, so the template holds just its own fields and not the
  // whole catalogue.
  FFixFieldLst = new TEPMRTpFixFieldLst(true, dtMdObj);
  FItmLst = new TEPMRTpItmLst(true, dtMdObj);
  FItmLst->SetXmlListName("EPMRTpItmLst");
  FItmLst->SetXmlItemName("EPMRTpItmObj");
  FOptValLst = new TEPMRTpOptValLst(true, dtMdObj);
  FOptValLst->SetXmlListName("EPMRTpOptValLst");
  FOptValLst->SetXmlItemName("EPMRTpOptValObj");
  TEPMRTp::Clear();
}

TEPMRTp::~TEPMRTp() {
  delete FFixFieldLst;
  delete FItmLst;
  delete FOptValLst;
}

void TEPMRTp::Clear() {
  TObjModel::Clear();
  FName.clear();
  FDtBeg = VarNull();
  FDtEnd = VarNull();
  FProfExam = false;
  FGrpId = -1;
  if (FFixFieldLst) FFixFieldLst->Clear();
  if (FItmLst) FItmLst->Clear();
  if (FOptValLst) FOptValLst->Clear();
}

namespace {
// Maps a detail kind to the template's list for it; a kind that isn't a template's gives null, and
// the callers skip it.
TObjModelLst* epmrtpDetailList(TEPMRTp* tp, TObjDependent kind) {
  switch (kind) {
    case odEPMRTpFixField: return tp->FixFieldLst();
    case odEPMRTpOptVal: return tp->OptValLst();
    case odEPMRTpItm: return tp->ItmLst();
    default: return nullptr;
  }
}
}  // namespace

bool TEPMRTp::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_DT_END, EPMRTP_PROF_EXAM, EPMRTPGRP_ID "
                                        "FROM EPMRTP WHERE EPMRTP_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FName = VarToStr(q->FieldValue("EPMRTP_NAME"));
    FDtBeg = q->FieldValue("EPMRTP_DT_BEG");
    FDtEnd = q->FieldValue("EPMRTP_DT_END");
    FProfExam = q->FieldValue("EPMRTP_PROF_EXAM").toInt() == 1;
    const QVariant grp = q->FieldValue("EPMRTPGRP_ID");
    // Without a group FGrpId isn't touched, so the -1 set by Clear stays.
    if (!VarIsNull(grp)) FGrpId = grp.toInt();
  }
  q->Close();
  // The lists are loaded in the order in which AddDetail registered them.
  for (TObjDependent kind : FDetails) {
    TObjModelLst* lst = epmrtpDetailList(this, kind);
    if (!lst) continue;
    lst->SetOwnerId(FId);
    if (!lst->LoadAll()) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

// Posts only the registered lists and doesn't write the EPMRTP row, so FId must be the key of an
// existing template. The lists go in the order of registration, which must put options before
// items.
bool TEPMRTp::Post(TStringList* log) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  for (TObjDependent kind : FDetails) {
    TObjModelLst* lst = epmrtpDetailList(this, kind);
    if (!lst) continue;
    lst->SetOwnerId(FId);
    // Rows read from a file know nothing of this template, so its key is given to each of them
    // before the post; their lookups and inserts depend on it.
    for (int i = 0; i < lst->Count(); ++i) lst->GetItem(i)->SetOwnerId(FId);
    if (!lst->PostAll(log)) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

// Clears out the contents in a fixed order: items before the options their values refer to, then
// the fixed fields. The first failure stops it. The template's own row isn't deleted here.
bool TEPMRTp::DoDelete() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FItmLst), static_cast<TObjModelLst*>(FOptValLst),
                            static_cast<TObjModelLst*>(FFixFieldLst)})
    if (!lst->DeleteAll()) {
      FLastError = lst->LastError();
      return false;
    }
  return true;
}

bool TEPMRTp::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  if (!parent) {
    FLastError = QStringLiteral("EPMRTpId = %1; %2").arg(FId).arg(cEpmrtpNoNode);
    return false;
  }
  // The template's key isn't written, as the importing side names the target template itself.
  TXmlNode* el = XmlAddChild(parent, FXmlName);
  XmlAddChild(el, "EPMRTP_NAME", FName);
  if (!VarIsNull(FDtBeg) && FDtBeg.isValid()) XmlAddChild(el, "EPMRTP_DT_BEG", DateToStr(FDtBeg.toDate()));
  if (!VarIsNull(FDtEnd) && FDtEnd.isValid()) XmlAddChild(el, "EPMRTP_DT_END", DateToStr(FDtEnd.toDate()));
  XmlAddChild(el, "EPMRTP_PROF_EXAM", FProfExam ? QStringLiteral("1") : QStringLiteral("0"));
  // The fixed fields are known by catalogue numbers and their list works out no smallest key, so
  // it is set to 0.
  FFixFieldLst->SetIdMin(0);
  for (TObjModelLst* lst : {static_cast<TObjModelLst*>(FFixFieldLst), static_cast<TObjModelLst*>(FOptValLst),
                            static_cast<TObjModelLst*>(FItmLst)}) {
    if (lst->Count() == 0) continue;
    if (!lst->SaveToXmlNode(XmlAddChild(el, lst->XmlListName()))) {
      FLastError = QStringLiteral("EPMRTpId = %1; %2").arg(FId).arg(lst->LastError());
      return false;
    }
  }
  return true;
}

// Takes the examination flag and the three lists from the file and passes over other elements, the
// name and the dates among them. The object therefore keeps its own values for those.
bool TEPMRTp::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  if (!node) {
    FLastError = cEpmrtpNoNode;
    return false;
  }
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
    const QString name = XmlNodeName(c);
    TObjModelLst* lst = nullptr;
    if (name == QLatin1String("EPMRTP_PROF_EXAM")) {
      FProfExam = XmlNodeText(c).trimmed() == QLatin1String("1");
      continue;
    }
    if (name == FFixFieldLst->XmlListName()) {
      // Drops the fields held so far, so the file's set replaces them and isn't added to them.
      FFixFieldLst->Clear();
      lst = FFixFieldLst;
    } else if (name == FOptValLst->XmlListName()) {
      lst = FOptValLst;
    } else if (name == FItmLst->XmlListName()) {
      lst = FItmLst;
    }
    if (lst && !lst->LoadFromXmlNode(c)) {
      FLastError = lst->LastError();
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------ exchange file

namespace {
// The export writes these two element names and the import insists on them, so changing either
// makes earlier files unreadable.
const char* const cEpmrtpRoot = "EPMRTP";
const char* const cEpmrtpObj = "EPMRTpObj";

// Readies a template for loading or posting with all its lists. The options are registered before
// the items because a value finds its option by name among rows already in the database. The other
// way round, values of a new template would lose their options.
void epmrtpPrepare(TEPMRTp& tp, int tpId) {
  tp.SetXmlName(QLatin1String(cEpmrtpObj));
  tp.AddDetail(odEPMRTpFixField);
  tp.AddDetail(odEPMRTpOptVal);
  tp.AddDetail(odEPMRTpItm);
  tp.SetId(tpId);
}
}  // namespace

// Loads the template with all its lists, builds the whole document in memory and only then writes
// the file, so an error while building leaves an existing file as it was. On failure the text goes
// to message.
bool SaveEPMRTpToFile(TDtMdObj* dtMdObj, int tpId, const QString& fileName, QString& message) {
  message.clear();
  TEPMRTp tp(dtMdObj);
  epmrtpPrepare(tp, tpId);
  if (!tp.Load()) {
    message = tp.LastError();
    return false;
  }
  try {
    TXMLDocument doc;
    doc.SetEncoding(QStringLiteral("Windows-1251"));
    doc.SetStandalone(true);
    if (!tp.SaveToXml(doc.CreateDocumentElement(QLatin1String(cEpmrtpRoot)))) throw Exception(tp.LastError());
    // A failed write keeps the file that was there.
    doc.SaveToFile(fileName);
    return true;
  } catch (const Exception& e) {
    message = e.Message();
    return false;
  }
}

bool LoadEPMRTpFromFile(TDtMdObj* dtMdObj, int tpId, const QString& fileName, QString& message) {
  message.clear();
  // Tested first, because the lock and the write scope below both use the object.
  if (!dtMdObj) {
    message = QStringLiteral("TEPMRTp: объект DtMdObj неопределен!");
    return false;
  }
  if (!QFileInfo(fileName).isFile()) {
    message = QStringLiteral("Файл %1 не существует!").arg(fileName);
    return false;
  }
  try {
    // The lock is taken before the write scope opens. Local objects are destroyed in reverse
    // order, so the scope ends first and the lock is held until after that.
    const TOperationLockHold lock(dtMdObj->Database(), cEpmrTpImport);
    TWriteScope scope(dtMdObj->IBTrWrite());
    // Natural keys of a filled template would merge the file into the wrong rows.
    const QVariant items = epmrtpValue(dtMdObj, QStringLiteral("SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = :EPMRTP_ID"),
                                       {{"EPMRTP_ID", tpId}});
    // The count is taken under the lock and on the write transaction if it is active, so two
    // imports that use this lock can't both find the template empty.
    if (items.toInt() > 0) throw Exception(QStringLiteral("Импорт возможен только в пустой шаблон"));
    TXMLDocument doc;
    doc.SetFileName(fileName);
    TXmlNode* root = doc.DocumentElement();
    // Checks the form before anything is written: the root must have the expected name and at
    // least one child.
    if (!root || XmlNodeName(root) != QLatin1String(cEpmrtpRoot) || !XmlFirstChild(root))
      throw Exception(QStringLiteral("Не найден корневой сегмент <%1>.").arg(QLatin1String(cEpmrtpRoot)));
    // Only the first child of the root is read; later ones are ignored.
    TXmlNode* first = XmlFirstChild(root);
    if (XmlNodeName(first) != QLatin1String(cEpmrtpObj))
      throw Exception(QStringLiteral("Не найден корневой сегмент <%1>.").arg(QLatin1String(cEpmrtpObj)));
    TEPMRTp tp(dtMdObj);
    epmrtpPrepare(tp, tpId);
    if (!tp.LoadFromXml(first)) throw Exception(tp.LastError());
    // Binds all the items before the first row is posted, so an unknown indicator, service or
    // operation stops the import before it writes rows or reserves keys.
    for (int i = 0; i < tp.ItmLst()->Count(); ++i) {
      auto* item = static_cast<TEPMRTpItm*>(tp.ItmLst()->GetItem(i));
      if (!item->BindByNames()) throw Exception(item->LastError());
    }
    if (!tp.Post(nullptr)) throw Exception(tp.LastError());
    // Reached only when reading, binding and posting have all succeeded. Each failure before it is
    // thrown as an exception and ends in the handler below, so a half-posted template is never
    // committed here.
    scope.Commit();
    return true;
  } catch (const Exception& e) {
    message = e.Message();
    return false;
  }
}
