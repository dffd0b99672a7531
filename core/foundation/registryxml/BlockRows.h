#pragma once
// TBlockRows: the rows of a block DBF held by a dataset, read in the order of
// its view (the source order), with the child indexes built once: per block
// letter, the link values of a parent -> its rows in the order the registry
// XML lists them (U rows by REC_NMB, the others in source order). Values are
// read by field name without moving the dataset's cursor.
#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class TDataSet;

class TBlockRows {
public:
  // Raises when a field the links need is missing.
  explicit TBlockRows(TDataSet* ds);

  bool Has(const char* field) const { return Find(field) >= 0; }
  // The value of a field of a row; a missing field raises naming it.
  QVariant Value(int row, const char* field) const;

  // The distinct IDCASE texts of the Z rows, in the order first met.
  const std::vector<QString>& CaseIds() const { return FCaseIds; }
  int CountS() const { return FCountS; }

  // Rows of a letter under the parent's link values (joined by Key).
  const std::vector<int>& Children(char letter, const QString& key) const;
  static QString Key(const QString& a) { return a; }
  static QString Key(const QString& a, const QString& b) { return a + QChar(0x1F) + b; }
  static QString Key(const QString& a, const QString& b, const QString& c) { return Key(Key(a, b), c); }
  // The text of a link value (whole numbers as digits).
  static QString LinkText(const QVariant& v);

private:
  int FieldIndex(const char* field) const;
  // The field's index, -1 without it. The names are texts written in the
  // code, so each is looked up by name once and then by its address.
  int Find(const char* field) const;
  void Add(char letter, const QString& key, int row);
  void SortServices();

  TDataSet* FDs;
  std::map<std::string, int, std::less<>> FFields;  // upper-case name -> field index
  mutable std::unordered_map<const char*, int> FByText;
  std::vector<QString> FCaseIds;
  int FCountS = 0;
  QHash<QString, std::vector<int>> FChildren[9];  // by letter, see LetterSlot
  std::vector<int> FNone;
};
