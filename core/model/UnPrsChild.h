#pragma once
// TPrsChild: one row of a patient's child table (policy, social status, card,
// referral, attachment) kept as column values; TPrsChildLst: the rows of one
// patient. A descendant names its table, key, generator, owner column and
// columns; the base writes, reads and carries them in XML.
//
// The owner column takes OwnerId on every write, so a list posted under a
// patient lands under that patient. A row without a key column (PERSCRD) is
// found and updated by its owner and the first column of its natural key.
#include "UnModel.h"
#include <QMap>

// Column kinds: integer, date, text, number.
enum class TPrsColKind : char { Int, Date, Str, Num };
struct TPrsCol {
  const char* Name;
  TPrsColKind Kind;
};

struct TPrsChildDef {
  const char* Table;
  const char* KeyCol;    // empty when the table has no key
  const char* Generator; // empty when the table has no key
  const char* OwnerCol;
  std::vector<TPrsCol> Cols;  // without key and owner; for a keyless table the first ones find the row
  int NaturalKeyCols = 0;     // keyless table only
};

class TPrsChild : public TObjModel {
public:
  TPrsChild(TDtMdObj* dtMdObj, const TPrsChildDef& def);
  QString ClassName() const override { return "TPrsChild"; }

  void Clear() override;
  int GetNewId() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool SaveToXml(TXmlNode* parent) override;
  bool LoadFromXml(TXmlNode* node) override;

  // With KeepFoundRow: after a browse post found the row, the list's edit
  // post that follows writes nothing (insert-only rows: a row found is never
  // changed, so its adopted key can be held safely).
  bool Post(TStringList* log) override;
  void SetKeepFoundRow(bool value) { FKeepFoundRow = value; }
  // The value of a column (Null when unset); SetValue ignores unknown names.
  QVariant Value(const QString& col) const { return FValues.value(col, VarNullValue()); }
  void SetValue(const QString& col, const QVariant& value);
  const TPrsChildDef& Def() const { return FDef; }

private:
  static QVariant VarNullValue();
  const TPrsCol* FindCol(const QString& name) const;
  QString KeyWhere() const;
  TSqlParams ParamValues() const;
  const TPrsChildDef& FDef;
  QMap<QString, QVariant> FValues;
  bool FKeepFoundRow = false;
  bool FFoundKept = false;  // the last browse post found the row
};

// List of one patient's rows: FillList by the owner column (OwnerId).
class TPrsChildLst : public TObjModelLst {
public:
  TPrsChildLst(TObjModelClass itemClass, TDtMdObj* dtMdObj, const TPrsChildDef& def, const QString& xmlName);
  bool FillList() override;
  // Gives every item the owner and posts the list (nothing to do when empty).
  bool PostAllOwned(int ownerId, TStringList* log);

private:
  const TPrsChildDef& FDef;
};
