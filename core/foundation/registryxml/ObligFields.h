#pragma once
// The field rules of the block DBF data check: per block letter and registry
// kind the obligatory fields (type "О") with their descriptions, and the
// fields that a row's own values make obligatory (type "У").
#include <QString>
#include <QVariant>
#include <vector>

struct TFieldDescr {
  const char* Name;
  QString Descr;
};

// The values of the row under check, by field name.
class TCheckRow {
public:
  virtual ~TCheckRow() = default;
  virtual QVariant Value(const char* field) const = 0;
  // Null, or a blank text as a blank DBF field holds.
  bool IsNull(const char* field) const;
  // As a whole number; a null reads as 0.
  qint64 Whole(const char* field) const;
  QString Text(const char* field) const;
};

// The obligatory fields of a block for a registry kind, in message order.
std::vector<TFieldDescr> ObligFieldList(char letter, int kind);
// The fields the conditional rules of the block require for this row, in
// the order of the rules (a field may come twice from two rules).
std::vector<const char*> CondFieldList(char letter, int kind, const TCheckRow& row);
