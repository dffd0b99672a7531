/*
 * Turns XML nodes of a reference book into rows of values, driven by the caller's field lists.
 * RefReadRows walks the children of the document element and RefReadRow converts one node field by
 * field; file name and row number travel along so that a bad value ends in an exception that names
 * its place. Each row read raises a per-thread counter, which RefLoad compares before and after
 * the walk to refuse a file without rows.
 */
#include "RefRowReader.h"

#include <QDate>
#include <cmath>

#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

// Of several children with the same name the first wins; names are compared with case.
QString RefFieldText(const TXmlNode* node, const char* name, bool attrs, bool* found) {
  const QString key = QLatin1String(name);
  if (attrs) return XmlAttribute(node, key, found);
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == key) {
      if (found) *found = true;
      return XmlNodeText(c);
    }
  if (found) *found = false;
  return QString();
}

namespace {
// Never reset: RefLoad looks at the difference, so a walk must read its rows on the thread that
// runs RefLoad.
thread_local int tRefRowsRead = 0;

[[noreturn]] void refRowFail(const TXmlNode* node, const QString& fileName, int n, const QString& field, const QString& what) {
  throw Exception(QStringLiteral("Файл %1, %2 № %3, %4: %5").arg(fileName, XmlNodeName(node)).arg(n).arg(field, what));
}
}  // namespace

int RefRowsRead() { return tRefRowsRead; }
void RefRowsAdd(int n) { tRefRowsRead += n; }

// Values come out in field order, one per field except Split, which gives two.
TRefRow RefReadRow(const TXmlNode* node, bool attrs, const std::vector<TRefFld>& flds, const QString& fileName, int n) {
  ++tRefRowsRead;
  TRefRow row;
  row.reserve(flds.size() + 1);
  for (const TRefFld& f : flds) {
    const auto fail = [&](const QString& what) { refRowFail(node, fileName, n, QLatin1String(f.Name), what); };
    bool found = false;
    const QString text = RefFieldText(node, f.Name, attrs, &found);
    // Required asks for presence alone; an empty value goes on to the rule of its kind.
    if (!found && f.Required) fail(QStringLiteral("значение отсутствует"));
    const QString t = text.trimmed();
    const auto date = [&]() -> QVariant {
      const std::optional<QDate> d = StrToDate(t);
      if (!d) fail(NotDateMsg(text));
      return *d;
    };
    switch (f.Kind) {
      case TRefFldKind::Int:
      case TRefFldKind::IntOpt: {
        if (!found) {
          // A missing Int becomes -1, a missing IntOpt NULL.
          row.push_back(f.Kind == TRefFldKind::Int ? QVariant(-1) : VarNull());
          break;
        }
        const std::optional<int> i = StrToInt(t);
        if (!i) fail(NotIntMsg(text));
        row.push_back(*i);
        break;
      }
      case TRefFldKind::IntZero: {
        if (t.isEmpty()) {
          row.push_back(0);
          break;
        }
        const std::optional<int> i = StrToInt(t);
        if (!i) fail(NotIntMsg(text));
        row.push_back(*i);
        break;
      }
      case TRefFldKind::Text:
        row.push_back(f.Len > 0 ? text.left(f.Len) : text);
        break;
      case TRefFldKind::Diag:
      case TRefFldKind::DiagNull: {
        // Points go before the empty test: "C50.1" becomes "C501", and "." counts as empty.
        const QString cd = QString(text).remove(QLatin1Char('.'));
        row.push_back(cd.isEmpty() && f.Kind == TRefFldKind::DiagNull ? VarNull() : QVariant(cd));
        break;
      }
      case TRefFldKind::TextNull:
        row.push_back(text.isEmpty() ? VarNull() : QVariant(f.Len > 0 ? text.left(f.Len) : text));
        break;
      case TRefFldKind::Date:
        row.push_back(t.isEmpty() ? VarNull() : date());
        break;
      case TRefFldKind::DateReq:
        row.push_back(date());
        break;
      case TRefFldKind::DateToday:
        // Today replaces a missing field; one that is present must hold a date.
        row.push_back(found ? date() : QVariant(QDate::currentDate()));
        break;
      case TRefFldKind::FloatOpt:
      case TRefFldKind::Float: {
        if (!found && f.Kind == TRefFldKind::FloatOpt) {
          row.push_back(VarNull());
          break;
        }
        const std::optional<double> v = StrToFloat(t);
        // For floats Len is the number of decimals, 3 when it is 0: with Len 2, 1.23456 becomes
        // 123.456, then 123, then 1.23. The negated comparison below also refuses NaN.
        const double scale = std::pow(10.0, f.Len > 0 ? f.Len : 3);
        // Beyond 2^53 the scaled value has no exact integer to round to
        // (and beyond 2^63 none at all): not a number the book can hold.
        if (!v || !(std::fabs(*v * scale) < 9007199254740992.0)) fail(NotFloatMsg(text));
        row.push_back(double(qRound64(*v * scale)) / scale);
        break;
      }
      case TRefFldKind::Split: {
        // The first "^" splits: "A^B^C" gives "A" and "B^C", and "A^" gives "A" and NULL.
        const int at = text.indexOf(QLatin1Char('^'));
        if (at < 0) {
          row.push_back(text);
          row.push_back(VarNull());
        } else {
          const QString rest = text.mid(at + 1);
          row.push_back(text.left(at));
          row.push_back(rest.isEmpty() ? VarNull() : QVariant(rest));
        }
        break;
      }
    }
  }
  return row;
}

// A missing list gives an empty result. Order and duplicates are kept, and n is the number of the
// owning row.
std::vector<int> RefReadIntList(const TXmlNode* node, const char* listTag, const char* childTag, const QString& fileName,
                                int n) {
  std::vector<int> out;
  const TXmlNode* list = nullptr;
  for (TXmlNode* c = XmlFirstChild(node); c && !list; c = XmlNextSibling(c))
    if (XmlNodeName(c) == QLatin1String(listTag)) list = c;
  for (TXmlNode* c = list ? XmlFirstChild(list) : nullptr; c; c = XmlNextSibling(c)) {
    if (XmlNodeName(c) != QLatin1String(childTag)) continue;
    const QString text = XmlNodeText(c);
    const std::optional<int> i = StrToInt(text.trimmed());
    if (!i) refRowFail(node, fileName, n, QLatin1String(childTag), NotIntMsg(text));
    out.push_back(*i);
  }
  return out;
}

// n counts matching nodes from 1. A row reaches the callback before the next is read, so a failure
// in row 5 comes after four calls.
void RefReadRows(const TXmlNode* root, const char* rowTag, bool attrs, const std::vector<TRefFld>& flds,
                 const QString& fileName, const std::function<void(const TRefRow&)>& each) {
  int n = 0;
  for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
    if (rowTag && XmlNodeName(node) != QLatin1String(rowTag)) continue;
    each(RefReadRow(node, attrs, flds, fileName, ++n));
  }
}
