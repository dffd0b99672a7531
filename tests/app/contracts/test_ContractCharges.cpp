// One figure for a pair of charges everywhere, and the rule that keeps it.
//
// Two items of 99.99 at the coefficient 1.5 (payment kind 2) charge 149.99
// each, 299.98 the annex, in the database's sums and in every sum the
// program adds itself (ContractCharges).
//
// Every sum of charges adds the charge of one item as ITEM_CHARGE (SQL) or
// ItemCharge (C++) give it (SourceRules.EveryChargeIsItemCharge). The price
// columns come from the catalogue (every ..._PRICE column of the CONTRACT...
// tables, and PKND_CF); a product with such a factor, in any SQL text (the
// C++ literals of a statement joined, the reference script's files, the
// update scripts, and every statement the contract paths below run) or in
// C++ (a factor read from such a field, or a variable or member assigned from
// one), lies in the arguments of ITEM_CHARGE/ItemCharge or is a unit price
// (the price times the coefficient alone), or it has an allow-list entry.
#include "CntrctFixture.h"

#include "CashCheck.h"
#include "DTools2Text.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "SourceTree.h"
#include "StrList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {


// ---- expressions -------------------------------------------------------------

// A token of an expression: a word (names with their qualifiers and ":"
// parameters, numbers, "%n" places), one character of punctuation, or a
// whole literal.
struct TTok {
  QString Text;
  qsizetype Pos;
};

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$' || c == '.' || c == ':' || c == '%'; }

// C++ code: comments go, literals stay whole ('...' and "..." alike).
std::vector<TTok> Tokens(const QString& s, bool cpp) {
  std::vector<TTok> out;
  for (qsizetype i = 0; i < s.size();) {
    const QChar c = s.at(i);
    if (c.isSpace()) {
      ++i;
    } else if (cpp && s.mid(i, 2) == QLatin1String("//")) {
      i = s.indexOf('\n', i);
      if (i < 0) break;
    } else if (s.mid(i, 2) == QLatin1String("/*")) {
      i = s.indexOf(QLatin1String("*/"), i + 2);
      if (i < 0) break;
      i += 2;
    } else if (!cpp && s.mid(i, 2) == QLatin1String("--")) {
      i = s.indexOf('\n', i);
      if (i < 0) break;
    } else if (c == '"' || c == '\'') {
      qsizetype j = i + 1;
      while (j < s.size() && s.at(j) != c) j += (cpp && s.at(j) == '\\') ? 2 : 1;
      out.push_back({s.mid(i, j + 1 - i), i});
      i = j + 1;
    } else if (IsWordChar(c)) {
      qsizetype j = i;
      while (j < s.size() && IsWordChar(s.at(j))) ++j;
      out.push_back({s.mid(i, j - i), i});
      i = j;
    } else if (cpp && s.mid(i, 2) == QLatin1String("->")) {
      out.push_back({QStringLiteral("->"), i});
      i += 2;
    } else {
      out.push_back({QString(c), i});
      ++i;
    }
  }
  return out;
}

bool Is(const std::vector<TTok>& t, qsizetype i, const char* text) {
  return i >= 0 && i < qsizetype(t.size()) && t[i].Text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool IsOperand(const QString& w) {
  return !w.isEmpty() && (IsWordChar(w.at(0)) || w.at(0) == '"' || w.at(0) == '\'') &&
         w.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 && w.compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0 &&
         w.compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) != 0 && w != QLatin1String("return");
}

// The first token of the operand that ends at `end`, -1 when there is none.
qsizetype OperandStart(const std::vector<TTok>& t, qsizetype end) {
  if (end < 0) return -1;
  qsizetype i = end;
  if (t[i].Text == QLatin1String("END")) {  // CASE ... END
    int depth = 0;
    for (; i >= 0; --i) {
      if (t[i].Text == QLatin1String("END")) ++depth;
      if (t[i].Text == QLatin1String("CASE") && --depth == 0) return i;
    }
    return -1;
  }
  if (t[i].Text == ')' || t[i].Text == ']') {
    const QString open = t[i].Text == ')' ? QStringLiteral("(") : QStringLiteral("[");
    int depth = 0;
    for (; i >= 0; --i) {
      if (t[i].Text == ')' || t[i].Text == ']') ++depth;
      if ((t[i].Text == open || (open == '(' && t[i].Text == '[')) && --depth == 0) break;
    }
    if (i < 0) return -1;
    if (i > 0 && IsOperand(t[i - 1].Text)) return OperandStart(t, i - 1);  // a call: its name
    return i;
  }
  if (!IsOperand(t[i].Text)) return -1;
  // A member chain: a->b.c
  while (i >= 2 && (t[i - 1].Text == QLatin1String("->")) && (IsOperand(t[i - 2].Text) || t[i - 2].Text == ')' || t[i - 2].Text == ']'))
    i = OperandStart(t, i - 2);
  return i;
}

// The last token of the operand that starts at `from`, -1 when there is none.
qsizetype OperandEnd(const std::vector<TTok>& t, qsizetype from) {
  const qsizetype n = qsizetype(t.size());
  if (from >= n) return -1;
  qsizetype i = from;
  if (t[i].Text == QLatin1String("CASE")) {
    int depth = 0;
    for (; i < n; ++i) {
      if (t[i].Text == QLatin1String("CASE")) ++depth;
      if (t[i].Text == QLatin1String("END") && --depth == 0) return i;
    }
    return -1;
  }
  if (t[i].Text == '(' ) {
    int depth = 0;
    for (; i < n; ++i) {
      if (t[i].Text == '(') ++depth;
      if (t[i].Text == ')' && --depth == 0) break;
    }
    return i < n ? i : -1;
  }
  if (t[i].Text == '-' || t[i].Text == '+') return OperandEnd(t, i + 1);  // a sign
  if (!IsOperand(t[i].Text)) return -1;
  while (i + 1 < n && (t[i + 1].Text == '(' || t[i + 1].Text == '[')) {  // a call, an index
    const QString close = t[i + 1].Text == '(' ? QStringLiteral(")") : QStringLiteral("]");
    int depth = 0;
    qsizetype j = i + 1;
    for (; j < n; ++j) {
      if (t[j].Text == '(' || t[j].Text == '[') ++depth;
      if ((t[j].Text == ')' || t[j].Text == ']') && --depth == 0) break;
    }
    if (j >= n) return -1;
    i = j;
  }
  if (i + 2 < n && t[i + 1].Text == QLatin1String("->")) return OperandEnd(t, i + 2);
  return i;
}

// A "*" between two operands: in C++ written alike on both sides ("a * b",
// "a*b"); a pointer's star leans on one side ("T* p", "T *p", "*p").
const QString* gText = nullptr;
bool Binary(const std::vector<TTok>& t, qsizetype i) {
  if (!gText) return true;
  const qsizetype pos = t[i].Pos;
  const bool before = pos > 0 && gText->at(pos - 1).isSpace();
  const bool after = pos + 1 < gText->size() && gText->at(pos + 1).isSpace();
  return before == after;
}

// One product: its factors (token ranges) and the position of its first "*".
struct TProduct {
  std::vector<std::pair<qsizetype, qsizetype>> Factors;
  qsizetype Pos;
  qsizetype First;
};

// Every product of the tokens ("*" between two operands; "SELECT *",
// "COUNT(*)", "A.*" and pointers are not).
std::vector<TProduct> Products(const std::vector<TTok>& t) {
  std::vector<TProduct> out;
  QSet<qsizetype> done;
  for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
    if (t[i].Text != '*' || done.contains(i) || !Binary(t, i)) continue;
    const qsizetype ls = OperandStart(t, i - 1);
    const qsizetype re = OperandEnd(t, i + 1);
    if (ls < 0 || re < 0) continue;
    TProduct p{{{ls, i - 1}, {i + 1, re}}, t[i].Pos, ls};
    done.insert(i);
    // Further factors to the right and to the left ("/" divides within the product).
    for (qsizetype k = re + 1; k < qsizetype(t.size()) && (t[k].Text == '*' || t[k].Text == '/');) {
      const qsizetype e = OperandEnd(t, k + 1);
      if (e < 0) break;
      if (t[k].Text == '*') p.Factors.push_back({k + 1, e});
      done.insert(k);
      k = e + 1;
    }
    for (qsizetype k = ls - 1; k >= 0 && t[k].Text == '*';) {
      const qsizetype s = OperandStart(t, k - 1);
      if (s < 0) break;
      p.Factors.insert(p.Factors.begin(), {s, k - 1});
      p.First = s;
      done.insert(k);
      k = s - 1;
    }
    out.push_back(p);
  }
  return out;
}

// Whether the tokens before `at` leave it inside the arguments of a call of `fn`.
bool InsideCall(const std::vector<TTok>& t, qsizetype at, const QString& fn) {
  int depth = 0;
  for (qsizetype i = at - 1; i >= 0; --i) {
    if (t[i].Text == ')') ++depth;
    if (t[i].Text == '(') {
      if (depth > 0) {
        --depth;
      } else if (i > 0 && t[i - 1].Text.compare(fn, Qt::CaseInsensitive) == 0) {
        return true;
      }
    }
  }
  return false;
}

// The names a factor refers to outside a call of ITEM_CHARGE/ItemCharge or a
// sub-select (whose products are products of their own): words, the last part
// of a qualified name, and the contents of literals.
QStringList FactorNames(const std::vector<TTok>& t, std::pair<qsizetype, qsizetype> f) {
  QStringList names;
  int blocked = 0, depth = 0;
  std::vector<int> blockAt;
  for (qsizetype i = f.first; i <= f.second; ++i) {
    const QString& w = t[i].Text;
    if (w == '(') {
      ++depth;
      const bool block = (i > 0 && (t[i - 1].Text.compare(QLatin1String("ITEM_CHARGE"), Qt::CaseInsensitive) == 0 ||
                                     t[i - 1].Text == QLatin1String("ItemCharge"))) ||
                         Is(t, i + 1, "SELECT");
      if (block) {
        ++blocked;
        blockAt.push_back(depth);
      }
    } else if (w == ')') {
      if (!blockAt.empty() && blockAt.back() == depth) {
        blockAt.pop_back();
        --blocked;
      }
      --depth;
    } else if (!blocked) {
      QString name = w;
      if (name.startsWith('"') || name.startsWith('\'')) name = name.mid(1, name.size() - 2);
      names << name.section('.', -1).section(':', -1);
    }
  }
  return names;
}

// ---- the places -------------------------------------------------------------------

struct TPriceNames {
  QSet<QString> Columns;   // the price columns and PKND_CF, upper case
  QSet<QString> CppNames;  // C++ variables and members assigned from a price field
  // The file fills the places of its SQL texts ("%1") with text naming a
  // price column: a place is taken for a price.
  bool PlacesArePrices = false;
};

bool IsPrice(const QStringList& names, const QSet<QString>& set, bool caseSensitive) {
  for (const QString& n : names)
    if (set.contains(caseSensitive ? n : n.toUpper())) return true;
  return false;
}

// "path:line: expression" of every product with a price factor that is not a
// charge of ITEM_CHARGE/ItemCharge nor a unit price (a price column, or a
// name read from one, times the coefficient alone).
void AddCharges(const QString& path, const QString& text, const std::vector<TTok>& t, const TPriceNames& p,
                bool cpp, QStringList& found) {
  static const QString cf = QStringLiteral("PKND_CF");
  for (const TProduct& prod : Products(t)) {
    int priced = 0, coefficient = 0;
    for (const auto& f : prod.Factors) {
      const QStringList names = FactorNames(t, f);
      const bool column = IsPrice(names, p.Columns, false) ||
                          (p.PlacesArePrices && std::any_of(names.begin(), names.end(), [](const QString& n) {
                             return n.startsWith('%');
                           }));
      const bool name = cpp && IsPrice(names, p.CppNames, true);
      if (!column && !name) continue;
      ++priced;
      if (names.contains(cf, Qt::CaseInsensitive) || names.contains(QStringLiteral("Cf")) ||
          names.contains(QStringLiteral("cf")))
        ++coefficient;
    }
    if (priced == 0) continue;
    if (prod.Factors.size() == 2 && priced == 2 && coefficient == 1) continue;  // a unit price
    const qsizetype at = prod.First;
    if (InsideCall(t, at, QStringLiteral("ITEM_CHARGE")) || InsideCall(t, at, QStringLiteral("ItemCharge"))) continue;
    const qsizetype from = t[prod.Factors.front().first].Pos;
    const qsizetype to = t[prod.Factors.back().second].Pos + t[prod.Factors.back().second].Text.size();
    found << QStringLiteral("%1:%2: %3")
                 .arg(path)
                 .arg(LineOf(text, prod.Pos))
                 .arg(text.mid(from, to - from).simplified().left(120));
  }
}

// The SQL texts of a C++ file: the literals of each statement joined as the
// compiler and QString's + join them, with the line of the statement's first.
std::vector<std::pair<qsizetype, QString>> CppSqlTexts(const QString& text) {
  std::vector<std::pair<qsizetype, QString>> out;
  const std::vector<TTok> t = Tokens(text, true);
  QString sql;
  qsizetype pos = -1;
  for (const TTok& k : t) {
    if (k.Text == ';' || k.Text == '{' || k.Text == '}') {
      if (!sql.isEmpty()) out.push_back({pos, sql});
      sql.clear();
      pos = -1;
    } else if (k.Text.startsWith('"')) {
      if (pos < 0) pos = k.Pos;
      sql += k.Text.mid(1, k.Text.size() - 2).replace(QLatin1String("\\\""), QLatin1String("\""));
    } else if (!sql.isEmpty() && !sql.endsWith(' ') && k.Text != '+' && k.Text != '(' && k.Text != ')' &&
               k.Text != QLatin1String("QStringLiteral") && k.Text != QLatin1String("QLatin1String")) {
      sql += ' ';  // something between two literals: a place of its own
    }
  }
  return out;
}

// The C++ names read from a price field: a variable (of its file) or a
// member (of any file) assigned or initialised from an expression that reads
// a price column by its name, or from one such name alone (through a
// conversion such as VarToFloatDef), to a fixed point.
struct TCppPriceNames {
  QSet<QString> Members;
  std::map<QString, QSet<QString>> Locals;  // by path
  const QSet<QString> Of(const QString& path) const {
    QSet<QString> all = Members;
    if (auto it = Locals.find(path); it != Locals.end()) all.unite(it->second);
    return all;
  }
};

TCppPriceNames CppPriceNames(const std::vector<TSourceFile>& files, const QSet<QString>& columns) {
  static const QRegularExpression assign(QStringLiteral(R"(((?:->|\.)?)(\w+)\s*=(?!=)\s*([^;{}]*);)"));
  QStringList quoted;
  for (const QString& c : columns) quoted << QRegularExpression::escape('"' + c + '"');
  const QRegularExpression reads(quoted.join('|'));
  // Each assignment once: its file, name, whether a member, and what it reads.
  struct TAssign {
    QString Path, Name;
    bool Member;
    bool ReadsColumn;
    QString Single;  // the one name of its right side, when it has one alone
  };
  std::vector<TAssign> all;
  for (const TSourceFile& f : files) {
    for (auto it = assign.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QString rhs = m.captured(3);
      if (rhs.contains(QLatin1String("ItemCharge")) || rhs.contains(QLatin1String("Set"))) continue;
      // A price read (a unit price too: the price times the coefficient);
      // else one name alone, perhaps converted.
      TAssign a{f.Path, m.captured(2), !m.captured(1).isEmpty() || m.captured(2).startsWith('F'), rhs.contains(reads), {}};
      if (!a.ReadsColumn) {
        if (rhs.contains('*')) continue;
        const std::vector<TTok> t = Tokens(rhs, true);
        QStringList operands;
        for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
          const QString& w = t[i].Text;
          if (!IsWordChar(w.at(0)) || w.at(0).isDigit() || Is(t, i + 1, "(")) continue;
          operands << w.section('.', -1);
        }
        if (operands.size() != 1) continue;
        a.Single = operands.front();
      }
      all.push_back(a);
    }
  }
  TCppPriceNames names;
  for (bool grew = true; grew;) {
    grew = false;
    for (const TAssign& a : all) {
      QSet<QString>& into = a.Member ? names.Members : names.Locals[a.Path];
      if (into.contains(a.Name)) continue;
      const bool priced = a.ReadsColumn || (!a.Single.isEmpty() && (names.Members.contains(a.Single) ||
                                                                   names.Locals[a.Path].contains(a.Single)));
      if (priced) {
        into.insert(a.Name);
        grew = true;
      }
    }
  }
  return names;
}

// Every file of the reference script and of the update scripts, by path.
std::vector<TSourceFile> SqlFiles() {
  std::vector<TSourceFile> out;
  const QString root = qEnvironmentVariable("CORVINA_SOURCE_DIR");
  for (const char* dir : {"db/metadata", "db/DBUpdate"}) {
    QDirIterator it(QDir(root).filePath(QLatin1String(dir)), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) out.push_back({QDir(root).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
    }
  }
  return out;
}

QStringList UnroundedCharges(const std::vector<TSourceFile>& cpp, const std::vector<TSourceFile>& sql, const QSet<QString>& columns) {
  const TCppPriceNames cppNames = CppPriceNames(cpp, columns);
  QStringList names(columns.values());
  const QRegularExpression priceArgument(
      QStringLiteral(R"(\.arg\s*\([^;]*"[^"]*\b(?:%1)\b[^"]*")").arg(names.join('|')));
  QStringList found;
  TPriceNames p{columns, {}};
  for (const TSourceFile& f : sql) AddCharges(f.Path, f.Text, Tokens(f.Text, false), p, false, found);
  for (const TSourceFile& f : cpp) {
    if (!f.Path.endsWith(QLatin1String(".cpp")) && !f.Path.endsWith(QLatin1String(".h"))) continue;
    p.CppNames = cppNames.Of(f.Path);
    p.PlacesArePrices = f.Text.contains(priceArgument);
    // The SQL texts of its statements.
    for (const auto& [pos, text] : CppSqlTexts(f.Text)) {
      QStringList inText;
      AddCharges(f.Path, text, Tokens(text, false), p, false, inText);
      for (QString& e : inText) e = QStringLiteral("%1:%2:%3").arg(f.Path).arg(LineOf(f.Text, pos)).arg(e.section(':', 2));
      found << inText;
    }
    // Its own arithmetic.
    gText = &f.Text;
    AddCharges(f.Path, f.Text, Tokens(f.Text, true), p, true, found);
    gText = nullptr;
  }
  found.removeDuplicates();
  return found;
}

// The places the rule allows, each with its reason.
struct TAllowed {
  const char* Path;
  const char* Expression;
  const char* Reason;
};
const TAllowed cChargesAllowed[] = {
    {"plugins/small/fennick/DriverATOL.cpp", "item.Price * item.Qtty",
     "the register's line amount: FillFromPayment makes each line whole kopecks, price × quantity its charge; the "
     "emulator refuses any other"},
    {"app/contracts/DMCntrctPrn.cpp", "VarToFloatDef(rowVal(\"PKND_CF\"), 0) * 100",
     "the payment kind's coefficient printed as a percentage (times 100): no charge"},
    {"plugins/registry/UnRecOMS.cpp", "i.Price * i.K",
     "a registry injection's tariff price times its count: the registry's own price, no contract charge"},
    {"plugins/stdreports/reports/RepPrsMedCertifOMS.cpp", "r.Price * r.Qtty",
     "a certificate service's price in hundredths times its quantity, rounded there: the certificate's own price, no "
     "contract charge"},
};


// ---- the pair ---------------------------------------------------------------------

// The contract 50 of the fixture with payment kind 2 (coefficient 1.5, or
// none: NULL): annex 60 holds services 100 and 101 at 99.99, one each; the
// same two as additional realisation; payment 1 of annex 60 takes both, paid
// 299.98 (199.98 without a payment kind).
class TPairTest : public cntrcttest::CntrctTest {
protected:
  void MakePair(const char* payKind = "2") {
    MakeSavedCntrct();
    ExecCommitted({QStringLiteral("UPDATE CONTRACT SET PKND_ID = %1 WHERE CNTRCT_ID = 50").arg(QLatin1String(payKind)),
                   "DELETE FROM CONTRACTITM WHERE CNTRCTANNX_ID IN (60, 61)",
                   "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 100, 99.99, 1)",
                   "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY) VALUES (60, 101, 99.99, 1)",
                   "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                   "VALUES (50, '10.03.2024', 100, 99.99, 1)",
                   "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) "
                   "VALUES (50, '10.03.2024', 101, 99.99, 1)",
                   "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CHECKTP_ID, CNTRCTPY_RSLT_CD) "
                   "VALUES (1, 60, '02.03.2024', 1, 0)",
                   "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 100, 1)",
                   "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (1, 101, 1)",
                   "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) "
                   "SELECT 1, 1, CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(1)",
                   "UPDATE USL SET NDS_ID = NULL WHERE USL_CD IN (100, 101)",  // one line of the grouped receipt
                   "EXECUTE PROCEDURE UPD_CONTRACT_SM(50)", "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR_ADD(50)"});
  }
  static QString Cents(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }

  // Each place's figure for the pair (an item's for the rows of one item), by place.
  std::vector<std::pair<QString, QString>> Figures(const QString& pair = QStringLiteral("299.98")) {
    std::vector<std::pair<QString, QString>> out;
    const auto add = [&out](const char* place, const QVariant& v) { out.push_back({QString::fromUtf8(place), Cents(v)}); };
    // The contract's coefficient as it is read (NULL without a payment kind).
    const QVariant cf = Value("SELECT K.PKND_CF FROM CONTRACT C LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
                              "WHERE C.CNTRCT_ID = 50");
    add("ITEM_CHARGE, an item", Value("SELECT ITEM_CHARGE(99.99, 1, K.PKND_CF) FROM CONTRACT C LEFT OUTER JOIN PAYKIND K "
                                      "ON (K.PKND_ID = C.PKND_ID) WHERE C.CNTRCT_ID = 50"));
    add("ItemCharge, an item", ItemCharge(99.99, 1, TPayCf(cf)));
    add("CNTRCT_SM", Value("SELECT CNTRCT_SM FROM CONTRACT WHERE CNTRCT_ID = 50"));
    add("CNTRCT_SM_CR_ADD", Value("SELECT CNTRCT_SM_CR_ADD FROM CONTRACT WHERE CNTRCT_ID = 50"));
    add("GET_CNTRCTPAY_SM_USL", Value("SELECT CNTRCTPY_SM_USL FROM GET_CNTRCTPAY_SM_USL(1)"));
    if (!Dm->OpenCntrctEdt(50, cntrcttest::cWorkDate)) return out;
    // The item rows, an item and the running total.
    if (Dm->OpenCntrctItmLst(60)) {
      Dm->IBqryCntrctItm->First();
      add("item row, an item", Fld(Dm->IBqryCntrctItm, "C_CNTRCTITM_SM")->AsFloat());
      add("item rows' total", Dm->GetCntrctItmSm(Dm->IBqryCntrctItm));
    }
    add("printed annex", Dm->GetCntrctAnnxSm(60));
    QString title;
    Dm->GetCntrctAnnxTitle(60, title);
    add("annex title", title.contains(pair) ? pair.toDouble() : 0);
    TStringList annexes;
    QStringList lines;
    if (Dm->FillCntrctAnnxLst(50, annexes))
      for (int i = 0; i < annexes.Count(); ++i) lines << annexes.Strings(i);
    add("annex choice", lines.join('\n').contains(pair) ? pair.toDouble() : 0);
    if (Dm->OpenCntrctCrAddLst(50)) {
      double crAdd = 0;
      for (Dm->IBqryCntrctCrAdd->First(); !Dm->IBqryCntrctCrAdd->Eof(); Dm->IBqryCntrctCrAdd->Next())
        crAdd += Fld(Dm->IBqryCntrctCrAdd, "C_CNTRCTCRADD_SM")->AsFloat();
      add("additional realisation rows", crAdd);
    }
    // The payment's items and the grouped receipt line.
    if (Dm->OpenCntrctPayEdt(1)) {
      double pay = 0;
      for (Dm->IBqryCntrctPayItmEdt->First(); !Dm->IBqryCntrctPayItmEdt->Eof(); Dm->IBqryCntrctPayItmEdt->Next())
        pay += Fld(Dm->IBqryCntrctPayItmEdt, "C_CNTRCTPYI_SM")->AsFloat();
      add("payment items", pay);
      // The receipt's line of each item: its price times its quantity.
      TCashCheck lines;
      if (lines.FillFromPayment(Dm->IBqryCntrctPayItmEdt, Dm->IBqryCntrctPaySmItmEdt, false, false, QString()))
        for (int i = 0; i < lines.ItemCount(); ++i)
          add("receipt line, an item", lines.Item(i).Price * lines.Item(i).Qtty);
      TCashCheck check;
      if (check.FillFromPayment(Dm->IBqryCntrctPayItmEdt, Dm->IBqryCntrctPaySmItmEdt, true, true, QStringLiteral("Услуги")) &&
          check.ItemCount() == 1)
        add("grouped receipt line", check.Item(0).Price);
    }
    return out;
  }
};
class SourceRules : public TPairTest {
protected:
  QSet<QString> PriceColumns() {
    QSet<QString> out{QStringLiteral("PKND_CF")};
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetDatabase(Db());
    q.SetTransaction(&tr);
    tr.StartTransaction();
    q.SetSQL(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME STARTING WITH "
                            "'CONTRACT' AND TRIM(RDB$FIELD_NAME) LIKE '%\\_PRICE' ESCAPE '\\'"));
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) out.insert(q.Fields(0).AsString());
    q.Close();
    tr.Rollback();
    return out;
  }
};



class ContractChargesOfPayKind : public TPairTest, public testing::WithParamInterface<const char*> {};

// At coefficient 1.5 and without a payment kind (a missing coefficient
// counts 1 in SQL and C++ alike): every figure of the pair, and each
// receipt line.
TEST_P(ContractChargesOfPayKind, ThePairIsOneFigureEverywhere) {
  const bool none = QLatin1String(GetParam()) == QLatin1String("NULL");
  MakePair(GetParam());
  const auto figures = Figures(none ? QStringLiteral("199.98") : QStringLiteral("299.98"));
  QStringList places;
  for (const auto& f : figures) places << f.first;
  ASSERT_EQ(figures.size(), 15u) << places.join(", ").toStdString() << "\n" << Boxes->Texts().join('\n').toStdString();
  for (const auto& [place, figure] : figures)
    EXPECT_EQ(figure, place.endsWith(QLatin1String("an item")) ? (none ? "99.99" : "149.99") : (none ? "199.98" : "299.98"))
        << place.toStdString();
  // Without a coefficient an item charges its price.
  EXPECT_EQ(Cents(Value("SELECT ITEM_CHARGE(99.99, 1, NULL) FROM RDB$DATABASE")), "99.99");
  EXPECT_EQ(Cents(ItemCharge(99.99, 1, TPayCf::None())), "99.99");
  EXPECT_EQ(Cents(ItemCharge(99.99, 1, TPayCf(VarNull()))), "99.99");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join('\n').toStdString();
}
INSTANTIATE_TEST_SUITE_P(ContractCharges, ContractChargesOfPayKind, testing::Values("2", "NULL"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return std::string(QLatin1String(i.param) == QLatin1String("NULL") ? "NoPayKind" : "Cf1_5");
                         });

}  // namespace

TEST_F(SourceRules, EveryChargeIsItemCharge) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const std::vector<TSourceFile> sql = SqlFiles();
  ASSERT_GT(sql.size(), 20u);
  const QSet<QString> columns = PriceColumns();
  ASSERT_TRUE(columns.contains(QStringLiteral("CNTRCTITM_PRICE")) && columns.contains(QStringLiteral("CNTRCTCRADD_PRICE")))
      << QStringList(columns.values()).join(", ").toStdString();
  QStringList found = UnroundedCharges(SourceFiles(), sql, columns);
  // The statements the contract paths run, as the server sees them.
  MakePair();
  QStringList run;
  TIBSQL::SetExecObserver([&run](const TIBSQL& s) { run << s.SQL(); });
  const auto figures = Figures();
  TIBSQL::SetExecObserver({});
  EXPECT_GT(run.size(), 10) << "the paths ran no statements";
  std::vector<TSourceFile> observed;
  run.removeDuplicates();
  for (const QString& text : run) observed.push_back({QStringLiteral("(run) ") + text.simplified().left(60), text});
  found << UnroundedCharges({}, observed, columns);
  QStringList stale;
  for (const TAllowed& a : cChargesAllowed) {
    const qsizetype before = found.size();
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const QString& f) {
                                 return f.startsWith(QLatin1String(a.Path) + ':') &&
                                        f.section(':', 2).trimmed().startsWith(QString::fromUtf8(a.Expression));
                               }),
                found.end());
    if (found.size() == before) stale << QStringLiteral("%1: %2").arg(QLatin1String(a.Path), QString::fromUtf8(a.Expression));
    EXPECT_GT(strlen(a.Reason), 20u);
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " places:\n" << found.join('\n').toStdString();
  EXPECT_TRUE(stale.isEmpty()) << "allowed but not found: " << stale.join(", ").toStdString();

  // Planted places, written other ways, and the forms the rule allows.
  struct TCase {
    const char* Path;
    const char* Code;
    bool Flagged;
  };
  const TCase cases[] = {
      {"app/x/X.cpp", "q.SetSQL(\"SELECT SUM(I.CNTRCTITM_PRICE * I.CNTRCTITM_QTTY) FROM CONTRACTITM I\");", true},
      {"app/x/X.cpp", "const QString s = QStringLiteral(\"SELECT SUM(I.CNTRCTITM_QTTY * \") + \"K.PKND_CF * I.CNTRCTITM_PRICE) FROM T\";", true},
      {"app/x/X.cpp", "double f(TDataSet* d) { return Fld(d, \"CNTRCTCRADD_PRICE\")->AsFloat() * Fld(d, \"CNTRCTCRADD_QTTY\")->AsFloat(); }", true},
      {"app/x/X.cpp", "void g(T* q) { const double p = q->FieldByName(\"CNTRCTITM_PRICE\")->AsFloat(); total += p * n; }", true},
      {"app/x/X.cpp", "const QString h = QStringLiteral(\"SELECT SUM(%2 * %1) FROM T\");\n"
                      "run(h.arg(QStringLiteral(\"I.CNTRCTITM_PRICE\"), QStringLiteral(\"I.CNTRCTITM_QTTY\")));", true},
      {"db/metadata/99_x.sql", "SELECT CAST(SUM(CAST(A.CNTRCTCRADD_PRICE * A.CNTRCTCRADD_QTTY AS NUMERIC(18,2))) AS NUMERIC(18,2)) FROM A;", true},
      {"app/x/X.cpp", "q.SetSQL(\"SELECT SUM(ITEM_CHARGE(I.CNTRCTITM_PRICE, I.CNTRCTITM_QTTY, K.PKND_CF)) FROM T\");", false},
      {"app/x/X.cpp", "q.SetSQL(\"SELECT I.CNTRCTITM_PRICE * K.PKND_CF AS PRICE FROM T\");", false},
      {"app/x/X.cpp", "double f(TDataSet* d) { return ItemCharge(Fld(d, \"CNTRCTITM_PRICE\")->AsFloat(), n, cf); }", false},
      {"app/x/X.cpp", "q.SetSQL(\"SELECT COUNT(*), A.* FROM T A WHERE A.X * 2 > 1\");", false},
  };
  for (const TCase& c : cases) {
    const std::vector<TSourceFile> file{{QString::fromLatin1(c.Path), QString::fromUtf8(c.Code)}};
    const bool isSql = QString::fromLatin1(c.Path).endsWith(QLatin1String(".sql"));
    const QStringList got = isSql ? UnroundedCharges({}, file, columns) : UnroundedCharges(file, {}, columns);
    EXPECT_EQ(!got.isEmpty(), c.Flagged) << c.Code << "\n" << got.join('\n').toStdString();
  }
}
