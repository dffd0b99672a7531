#pragma once
// The fixed enumerations of the lookup module: one definition per memory
// table (fields, rows in order, index, display settings) and the routine that
// builds a TClientDataSet from a definition. Nothing here reads the database.
#include "DataSet.h"

#include <QString>
#include <QVariant>
#include <vector>

class TClientDataSet;
class TStringList;

struct TEnumField {
  TEnumField(const QString& name, TFieldType type, int size = 0, const QString& label = QString(), int width = 0,
             bool hidden = false, int tag = 0)
      : Name(name), Type(type), Size(size), Label(label), Width(width), Hidden(hidden), Tag(tag) {}
  QString Name;
  TFieldType Type;
  int Size = 0;            // width of a string field
  QString Label;           // display label; empty keeps the field name
  int Width = 0;           // display width; 0 keeps the default
  bool Hidden = false;
  int Tag = 0;
};

struct TEnumTable {
  QString Name;                         // component name, "clDSNDS"
  std::vector<TEnumField> Fields;       // identifier first, then the name
  std::vector<std::vector<QVariant>> Rows;
  QString IndexFields;                  // empty: rows stay as appended
};

// The 42 enumeration tables, in the order the module fills them.
const std::vector<TEnumTable>& EnumTables();
// Closes the table and creates it empty with these fields (no index, no
// change log, writable).
void DefineTable(TClientDataSet* ds, const std::vector<TEnumField>& fields);
// Sets label, width, tag and visibility of the fields, by position.
void ApplyDisplay(TClientDataSet* ds, const std::vector<TEnumField>& fields);
// Defines, fills, indexes and locks one table; goes to its first row.
void FillEnumTable(TClientDataSet* ds, const TEnumTable& def);

// The parameter types of a cash register's code tables: "Тип чека" 0,
// "Способ оплаты" 1, "НДС" 2, each with a TObjVar of its number.
extern const TStringList& gCrmDevPrmTpLst;
