#pragma once
// The pure row reader of the reference-book files: the row elements of a
// document element, each turned into typed values by a field list, with
// the conversion errors of the load frame. It writes nothing.
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "XMLDocument.h"

enum class TRefFldKind {
  Int,        // integer; a missing element gives -1, other text must be a number
  IntOpt,     // integer; a missing element gives Null (the row is skipped by its loader)
  Text,       // text as written, cut to Len when Len > 0; missing gives ""
  TextNull,   // as Text, but an empty or missing text gives Null
  Date,       // empty gives Null, other text must be a date
  DateReq,    // must be a date, empty or missing fails
  DateToday,  // missing gives today, other text must be a date
  Split,      // "short^full": two values, the full name Null when there is none
  IntZero,    // integer; an empty or missing text gives 0
  Diag,       // a diagnosis code with its points removed ("C34.1" -> "C341"); empty gives ""
  DiagNull,   // as Diag, but an empty text gives Null
  Float,      // decimal number with the point, rounded to Len decimals (three when Len is 0)
  FloatOpt    // as Float, but a missing value gives Null
};

struct TRefFld {
  const char* Name;
  TRefFldKind Kind;
  int Len = 0;
  bool Required = false;  // a missing element or attribute fails
};

using TRefRow = std::vector<QVariant>;

// The text of a child element (or an attribute when attrs) of node; empty
// when missing, found telling the two apart.
QString RefFieldText(const TXmlNode* node, const char* name, bool attrs, bool* found = nullptr);

// The values of one row element, the n-th of its name (for the messages).
TRefRow RefReadRow(const TXmlNode* node, bool attrs, const std::vector<TRefFld>& flds, const QString& fileName, int n);

// The integers of the children named childTag of the first child named
// listTag of node (V016's DTRULE/RULE), in document order; a text that is not
// a number raises the row-located message of the n-th row element.
std::vector<int> RefReadIntList(const TXmlNode* node, const char* listTag, const char* childTag, const QString& fileName,
                                int n);

// The rows RefReadRow has read on this thread so far (a running count): the
// load frame tells a file that holds no row of its book by it.
int RefRowsRead();
// Counts n rows read otherwise (the items of a data-model list).
void RefRowsAdd(int n);

// Calls each with the values of every child of root named rowTag (every
// child element when rowTag is null), in document order (a Split field gives two values). Raises Exception with the
// row's place and the conversion message on a value that does not convert.
void RefReadRows(const TXmlNode* root, const char* rowTag, bool attrs, const std::vector<TRefFld>& flds,
                 const QString& fileName, const std::function<void(const TRefRow&)>& each);
