/*
 * Stores a patient's child row from a table description instead of code written per table. The SQL
 * and XML methods walk FDef.Cols and take the values from FValues, with the key in FId and the
 * patient in FOwnerId. An empty KeyCol switches the find, insert and update from parameters to
 * literal texts, with KeyWhere picking the row. The list hands its owner to the items before it
 * posts them, since their statements read it.
 */
#include "UnPrsChild.h"
#include "DMObj.h"
#include "UnModelSql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

// The definition is held by reference and must outlive the object; the descendants here pass a
// function-local static.
TPrsChild::TPrsChild(TDtMdObj* dtMdObj, const TPrsChildDef& def) : TObjModel(dtMdObj), FDef(def) {
  TPrsChild::Clear();
}

QVariant TPrsChild::VarNullValue() { return VarNull(); }

void TPrsChild::Clear() {
  TObjModel::Clear();
  FValues.clear();
  FFoundKept = false;
}

bool TPrsChild::Post(TStringList* log) {
  // The state is read before the base post, so the flag set at the end speaks of the state on
  // entry. A browse post that finds a row sets FFoundKept, and the next post outside browse uses
  // it up and writes nothing. It is dropped before the base post, so a failed post leaves no flag
  // behind.
  const bool browse = DataSetState() == dssBrowse;
  if (!browse && FFoundKept) {  // the list's edit after the find
    FFoundKept = false;
    FLastError.clear();
    return true;
  }
  FFoundKept = false;
  if (!TObjModel::Post(log)) return false;
  FFoundKept = FKeepFoundRow && browse && Found() && !Inserted();
  return true;
}

const TPrsCol* TPrsChild::FindCol(const QString& name) const {
  for (const TPrsCol& c : FDef.Cols)
    if (name == QLatin1String(c.Name)) return &c;
  return nullptr;
}

void TPrsChild::SetValue(const QString& col, const QVariant& value) {
  // The key and owner columns are not in Cols, so they cannot be set this way; they come from FId
  // and FOwnerId.
  if (FindCol(col)) FValues.insert(col, value);
}

// The test reads the first character, so a table without a generator needs an empty string in its
// definition, not a null pointer.
int TPrsChild::GetNewId() { return *FDef.Generator ? GenNewId(FDef.Generator) : -1; }

// The row of this item: by key, or for a keyless table by owner and natural key.
QString TPrsChild::KeyWhere() const {
  if (*FDef.KeyCol) return QStringLiteral("%1 = %2").arg(FDef.KeyCol).arg(FId);
  QStringList conds{QStringLiteral("%1 = %2").arg(FDef.OwnerCol).arg(FOwnerId)};
  // PERSCRD has NaturalKeyCols 2, so its row is picked by PRS_CD, PODR_ID and PRSCRD_NMB, the
  // first two entries of Cols after the owner. A count of 0 in a keyless table would leave the
  // owner alone, and an update or delete would then reach every row of that patient.
  for (int i = 0; i < FDef.NaturalKeyCols; ++i)
    conds << QString(FDef.Cols[i].Name) + " " + SqlEqQuotedOrIsNull(Value(FDef.Cols[i].Name));
  return conds.join(" AND ");
}

// A table with a key finds, inserts and updates through statements with
// parameters (prepared once per connection: a load posts thousands of rows);
// a keyless table keeps its literal texts.
void TPrsChild::GetFindSql(QString& sql) {
  if (*FDef.KeyCol) {
    sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :%1").arg(FDef.KeyCol, FDef.Table);
    FSqlParams = {{QString(FDef.KeyCol), FId}};
    return;
  }
  sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(FDef.OwnerCol, FDef.Table, KeyWhere());
}

// The owner and the columns of this item as parameter values (the key first
// when the table has one), with the meaning the literals give them.
TSqlParams TPrsChild::ParamValues() const {
  TSqlParams values;
  if (*FDef.KeyCol) values.push_back({QString(FDef.KeyCol), FId});
  // An owner of -1 means none and is written as NULL.
  values.push_back({QString(FDef.OwnerCol), FOwnerId == -1 ? VarNull() : QVariant(FOwnerId)});
  for (const TPrsCol& c : FDef.Cols) values.push_back({QString(c.Name), SqlParamValue(Value(c.Name))});
  return values;
}

void TPrsChild::GetInsertSql(QString& sql) {
  if (*FDef.KeyCol) {
    sql = ParamInsertSql(FDef.Table, ParamValues());
    return;
  }
  QStringList cols, vals;
  cols << FDef.OwnerCol, vals << SqlIdOrNull(FOwnerId);
  // Column and value are appended in the same step, because the INSERT matches the two lists by
  // position.
  for (const TPrsCol& c : FDef.Cols) cols << c.Name, vals << SqlQuotedOrNull(Value(c.Name));
  sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(FDef.Table, cols.join(", "), vals.join(", "));
}

void TPrsChild::GetUpdateSql(QString& sql) {
  if (*FDef.KeyCol) {
    sql = ParamUpdateSql(FDef.Table, ParamValues(), FDef.KeyCol);
    return;
  }
  QStringList sets{QString(FDef.OwnerCol) + " = " + SqlIdOrNull(FOwnerId)};
  for (const TPrsCol& c : FDef.Cols) sets << QString(c.Name) + " = " + SqlQuotedOrNull(Value(c.Name));
  // The row is looked up by the current values, so this statement cannot move a keyless row to
  // another owner or natural key.
  sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(FDef.Table, sets.join(", "), KeyWhere());
}

void TPrsChild::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(FDef.Table, KeyWhere());
}

bool TPrsChild::DoLoad() {
  // Clear would lose what the query and the XML need, so key, owner and element name are carried
  // across it. The owner is then replaced by the one stored in the row.
  const int id = FId, owner = FOwnerId;
  const QString xmlName = FXmlName;
  TPrsChild::Clear();
  FId = id, FOwnerId = owner, FXmlName = xmlName;
  if (!CheckDtMdObj()) return false;
  QStringList cols{FDef.OwnerCol};
  for (const TPrsCol& c : FDef.Cols) cols << c.Name;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(cols.join(", "), FDef.Table, KeyWhere()));
  if (!q) return false;
  try {
    // A missing row is an error here; throwing sends it through the same close and message as a
    // failed read.
    if (q->IsEmpty()) throw Exception(QStringLiteral("%1: запись с кодом %2 не найдена!").arg(FDef.Table).arg(FId));
    const QVariant owner2 = q->FieldValue(FDef.OwnerCol);
    FOwnerId = VarIsNull(owner2) ? -1 : owner2.toInt();
    for (const TPrsCol& c : FDef.Cols) FValues.insert(c.Name, q->FieldValue(c.Name));
    q->Close();
    return true;
  } catch (const Exception& e) {
    q->Close();
    FLastError = e.Message();
    return false;
  }
}

bool TPrsChild::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  TXmlNode* item = XmlAddChild(parent, FXmlName);
  if (*FDef.KeyCol) XmlAddChild(item, FDef.KeyCol, QString::number(FId));
  for (const TPrsCol& c : FDef.Cols) {
    const QVariant v = Value(c.Name);
    // Null columns get no element at all, and a column without an element keeps its value in
    // LoadFromXml.
    if (VarIsNull(v)) continue;
    XmlAddChild(item, c.Name, c.Kind == TPrsColKind::Date ? DateToStr(v.toDate()) : VarToStr(v));
  }
  return true;
}

bool TPrsChild::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  XmlForEachChild(node, [&](const QString& n, const QString& t) {
    if (*FDef.KeyCol && n == QLatin1String(FDef.KeyCol)) {
      if (const auto v = StrToInt(t.trimmed())) FId = *v;
      return;
    }
    const TPrsCol* c = FindCol(n);
    if (!c) return;
    // Text that does not parse ends as Null: " 12 " in an Int column gives 12, "abc" gives Null,
    // and neither stops the load.
    QVariant v = VarNull();
    switch (c->Kind) {
      case TPrsColKind::Int: if (const auto i = StrToInt(t.trimmed())) v = *i; break;
      case TPrsColKind::Date: if (const auto d = StrToDate(t.trimmed())) v = *d; break;
      case TPrsColKind::Num: if (const auto f = StrToFloat(t.trimmed())) v = *f; break;
      case TPrsColKind::Str: if (!t.isEmpty()) v = t; break;
    }
    FValues.insert(c->Name, v);
  });
  return true;
}

TPrsChildLst::TPrsChildLst(TObjModelClass itemClass, TDtMdObj* dtMdObj, const TPrsChildDef& def,
                           const QString& xmlName)
    : TObjModelLst(true, itemClass, dtMdObj), FDef(def) {
  SetXmlListName(xmlName + "Lst");
  SetXmlItemName(xmlName + "Obj");
}

bool TPrsChildLst::FillList() {
  // The list is filled from keys, so a keyless table cannot be listed.
  if (!*FDef.KeyCol) {
    FLastError = QStringLiteral("Список объектов не создан!");
    return false;
  }
  return FillListFromSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                             .arg(FDef.KeyCol, FDef.Table, FDef.OwnerCol).arg(FOwnerId), true);
}

bool TPrsChildLst::PostAllOwned(int ownerId, TStringList* log) {
  if (Count() == 0) return true;
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetOwnerId(ownerId);
  return PostAll(log);
}
