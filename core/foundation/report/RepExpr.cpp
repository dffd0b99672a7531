/*
 * Parses report texts and expressions into trees and evaluates them. RepParseText splits a text
 * into literals and bracketed parts and gives each bracket's body to RepParseExpr, whose parser
 * descends from sums through products and unary minus to single operands. RepEvalExpr then walks a
 * tree, asking a TRepEvalContext for fields, variables, system values and aggregates. Nesting is
 * capped while parsing, but a chain of operators is not, so evaluation, node visits and
 * destruction use explicit stacks instead of recursion.
 */
#include "RepExpr.h"
#include "VarUtils.h"

namespace {

// A recursive-descent parser over one expression text.
class TExprParser {
public:
  explicit TExprParser(const QString& text) : FText(text) {}

  // Text left after a complete expression is an error: "2 3" parses as 2 and fails on "3".
  TRepExprPtr ParseAll() {
    TRepExprPtr e = ParseSum();
    SkipBlanks();
    if (FPos < FText.size()) Fail(QStringLiteral("лишний текст \"%1\"").arg(FText.mid(FPos)));
    return e;
  }

private:
  // Only a reference is held, so the text has to outlive the parser.
  const QString& FText;
  int FPos = 0;
  int FDepth = 0;

  // Counts one level of nesting while a nested part is parsed.
  class TNest {
  public:
    explicit TNest(TExprParser& p) : FParser(p) {
      // The outermost ParseSum already counts as one level, so 199 nested parentheses pass and the
      // 200th fails.
      if (++p.FDepth > RepMaxExprDepth)
        p.Fail(QStringLiteral("вложенность глубже %1 уровней").arg(RepMaxExprDepth));
    }
    ~TNest() { --FParser.FDepth; }
    TNest(const TNest&) = delete;
    TNest& operator=(const TNest&) = delete;

  private:
    TExprParser& FParser;
  };

  [[noreturn]] void Fail(const QString& why) const {
    // A long expression is named by its beginning.
    const QString shown = FText.size() > 80 ? FText.left(80) + QStringLiteral("…") : FText;
    throw ERepError(QStringLiteral("Ошибка в выражении \"%1\": %2").arg(shown, why));
  }
  void SkipBlanks() { while (FPos < FText.size() && FText[FPos].isSpace()) ++FPos; }
  // Leaves FPos on the next character that is not blank, even when the answer is no; the callers
  // step over the character themselves.
  bool Peek(QChar c) { SkipBlanks(); return FPos < FText.size() && FText[FPos] == c; }
  void Expect(QChar c) {
    if (!Peek(c)) Fail(QStringLiteral("ожидается \"%1\"").arg(c));
    ++FPos;
  }
  static bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

  QString Ident() {
    SkipBlanks();
    const int start = FPos;
    while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
    if (start == FPos) Fail(QStringLiteral("ожидается имя"));
    return FText.mid(start, FPos - start);
  }

  static TRepExprPtr Binary(QChar op, TRepExprPtr l, TRepExprPtr r) {
    auto n = std::make_shared<TRepExprNode>();
    n->Kind = TRepExprNode::ekBinary;
    n->Op = op;
    n->Left = std::move(l);
    n->Right = std::move(r);
    return n;
  }

  TRepExprPtr ParseSum() {
    const TNest nest(*this);
    TRepExprPtr e = ParseProduct();
    // Looping instead of recursing groups from the left: "10-4-3" is (10-4)-3 = 3. It also makes
    // the tree as deep as the chain is long.
    while (Peek('+') || Peek('-')) { const QChar op = FText[FPos++]; e = Binary(op, e, ParseProduct()); }
    return e;
  }
  TRepExprPtr ParseProduct() {
    TRepExprPtr e = ParseUnary();
    while (Peek('*') || Peek('/')) { const QChar op = FText[FPos++]; e = Binary(op, e, ParseUnary()); }
    return e;
  }
  TRepExprPtr ParseUnary() {
    if (Peek('-')) {
      // Each minus recurses once, so it counts as nesting; otherwise a long row of minuses could
      // exhaust the stack.
      const TNest nest(*this);
      ++FPos;
      auto n = std::make_shared<TRepExprNode>();
      n->Kind = TRepExprNode::ekNegate;
      n->Left = ParseUnary();
      return n;
    }
    return ParsePrimary();
  }

  TRepExprPtr ParsePrimary() {
    SkipBlanks();
    if (FPos >= FText.size()) Fail(QStringLiteral("выражение не закончено"));
    auto n = std::make_shared<TRepExprNode>();
    const QChar c = FText[FPos];
    if (c == '(') { ++FPos; TRepExprPtr e = ParseSum(); Expect(')'); return e; }
    if (c == '\'') { n->Value = QuotedText('\''); return n; }
    if (c.isDigit()) { n->Value = Number(); return n; }
    if (!IsIdentChar(c)) Fail(QStringLiteral("неожиданный символ \"%1\"").arg(c));
    const QString name = Ident();
    // Tested without skipping blanks, so the mark has to touch the name. It stays part of the name
    // given to SystemValue.
    if (FPos < FText.size() && FText[FPos] == '#') {
      ++FPos;
      n->Kind = TRepExprNode::ekSystem;
      n->Name = name + '#';
      return n;
    }
    if (Peek('.')) {
      ++FPos;
      n->Kind = TRepExprNode::ekField;
      n->Name = name;
      n->Field = Peek('"') ? QuotedText('"') : Ident();
      if (n->Field.isEmpty()) Fail(QStringLiteral("пустое имя поля"));
      return n;
    }
    const QString upper = name.toUpper();
    // SUM and COUNT are known in either letter case, but only before a parenthesis; otherwise the
    // name is a variable. Date and Time have to match exactly.
    if ((upper == u"SUM" || upper == u"COUNT") && Peek('(')) return Aggregate(upper);
    if (name == u"Date" || name == u"Time") { n->Kind = TRepExprNode::ekSystem; n->Name = name; return n; }
    n->Kind = TRepExprNode::ekVariable;
    n->Name = name;
    return n;
  }

  TRepExprPtr Aggregate(const QString& func) {
    Expect('(');
    auto n = std::make_shared<TRepExprNode>();
    n->Kind = TRepExprNode::ekAggregate;
    n->Name = func;
    // The comma is no operator, so ParseSum stops at it. COUNT has no expression and leaves Left
    // null.
    if (func == u"SUM") { n->Left = ParseSum(); Expect(','); }
    n->Field = Ident();
    Expect(')');
    return n;
  }

  QString QuotedText(QChar quote) {
    ++FPos;
    QString out;
    while (FPos < FText.size()) {
      const QChar c = FText[FPos++];
      if (c != quote) { out += c; continue; }
      // A doubled quote stands for one: 'it''s' gives it's.
      if (FPos < FText.size() && FText[FPos] == quote) { out += quote; ++FPos; continue; }
      return out;
    }
    Fail(QStringLiteral("нет закрывающей кавычки"));
  }

  QVariant Number() {
    const int start = FPos;
    while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == '.')) ++FPos;
    const QString t = FText.mid(start, FPos - start);
    if (!t.contains('.')) return t.toLongLong();
    const auto d = StrToFloat(t);
    if (!d) Fail(QStringLiteral("неверное число \"%1\"").arg(t));
    return *d;
  }
};

QVariant Arith(QChar op, const QVariant& a, const QVariant& b) {
  // Tested before Null, so a text joined with a Null value stays a text instead of turning the
  // whole result Null.
  if (op == '+' && (VarIsStr(a) || VarIsStr(b))) return VarToStr(a) + VarToStr(b);
  if (VarIsNull(a) || VarIsNull(b)) return VarNull();
  const double x = VarToFloatDef(a, 0), y = VarToFloatDef(b, 0);
  switch (op.unicode()) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return y == 0 ? VarNull() : QVariant(x / y);  // a ratio over nothing prints blank
  }
}

}  // namespace

TRepExprPtr RepParseExpr(const QString& text) { return TExprParser(text).ParseAll(); }

// "Sum: [x|#.00]!" gives three parts: the literal "Sum: ", the expression x with mask "#.00", and
// the literal "!". A "]" outside an expression is plain text.
TRepTextParts RepParseText(const QString& text) {
  TRepTextParts parts;
  QString literal;
  int i = 0;
  const int n = text.size();
  while (i < n) {
    const QChar c = text[i];
    if (c != '[') { literal += c; ++i; continue; }
    if (i + 1 < n && text[i + 1] == '[') { literal += '['; i += 2; continue; }
    // The closing bracket is the first one outside quotes.
    int j = i + 1;
    QChar quote;
    for (; j < n; ++j) {
      const QChar d = text[j];
      // A doubled quote closes and reopens at once, so it needs no case of its own here.
      if (!quote.isNull()) { if (d == quote) quote = QChar(); }
      else if (d == '"' || d == '\'') quote = d;
      else if (d == ']') break;
    }
    if (j >= n) throw ERepError(QStringLiteral("Ошибка в выражении \"%1\": нет закрывающей скобки").arg(text.mid(i)));
    if (!literal.isEmpty()) { parts.push_back({literal, nullptr, {}, {}}); literal.clear(); }
    QString body = text.mid(i + 1, j - i - 1);
    QString mask;
    // The last bar starts the mask unless a double quote follows it, which keeps the bar of
    // Link."A|B" in the field name.
    if (const int bar = body.lastIndexOf('|'); bar >= 0 && !body.mid(bar).contains('"')) {
      mask = body.mid(bar + 1);
      body = body.left(bar);
    }
    parts.push_back({QString(), RepParseExpr(body), mask, body});
    i = j + 1;
  }
  if (!literal.isEmpty()) parts.push_back({literal, nullptr, {}, {}});
  return parts;
}

TRepExprNode::~TRepExprNode() {
  // Operands owned by this node alone are taken over here and freed one by
  // one, so each destructor below finds no operands of its own.
  std::vector<TRepExprPtr> pending;
  auto take = [&pending](TRepExprPtr& p) {
    // An operand with another owner is left alone: that owner still needs its subtree, and
    // dropping this pointer frees nothing.
    if (p && p.use_count() == 1) pending.push_back(std::move(p));
  };
  take(Left);
  take(Right);
  while (!pending.empty()) {
    TRepExprPtr n = std::move(pending.back());
    pending.pop_back();
    take(n->Left);
    take(n->Right);
  }
}

namespace {

QVariant EvalLeaf(const TRepExprNode& node, TRepEvalContext& ctx) {
  switch (node.Kind) {
    case TRepExprNode::ekField: return ctx.LinkField(node.Name, node.Field);
    case TRepExprNode::ekVariable: return ctx.Variable(node.Name);
    case TRepExprNode::ekSystem: return ctx.SystemValue(node.Name);
    // The evaluator does not descend into an aggregate's Left; the context gets the whole node and
    // answers for it.
    case TRepExprNode::ekAggregate: return ctx.AggregateValue(node);
    default: return node.Value;
  }
}

}  // namespace

// Evaluated with a stack of its own: a long chain of operators is as deep as
// it is long.
QVariant RepEvalExpr(const TRepExprNode& root, TRepEvalContext& ctx) {
  // A node with operands is visited twice: first to queue them, then, with OperandsDone set, to
  // combine their results. Every finished node leaves exactly one entry in values.
  struct TStep { const TRepExprNode* Node; bool OperandsDone; };
  std::vector<TStep> steps{{&root, false}};
  std::vector<QVariant> values;
  while (!steps.empty()) {
    const TStep s = steps.back();
    steps.pop_back();
    const TRepExprNode& n = *s.Node;
    const bool binary = n.Kind == TRepExprNode::ekBinary;
    if (!binary && n.Kind != TRepExprNode::ekNegate) { values.push_back(EvalLeaf(n, ctx)); continue; }
    if (!s.OperandsDone) {
      steps.push_back({&n, true});
      if (binary) steps.push_back({n.Right.get(), false});
      steps.push_back({n.Left.get(), false});  // the left operand is evaluated first
      continue;
    }
    if (binary) {
      // The right operand was evaluated last and lies on top: for 10-4 values holds 10, 4, and r
      // takes the 4 before 6 replaces the 10.
      QVariant r = std::move(values.back());
      values.pop_back();
      values.back() = Arith(n.Op, values.back(), r);
    } else if (!VarIsNull(values.back())) {
      values.back() = QVariant(-VarToFloatDef(values.back(), 0));
    }
  }
  return values.back();
}

// Visits a node before its operands and the left side before the right. The operands are read
// after f returns, so changes f makes to them are followed. A null tree calls nothing.
void RepForEachNode(const TRepExprPtr& node, const std::function<void(TRepExprNode&)>& f) {
  std::vector<TRepExprNode*> pending;
  if (node) pending.push_back(node.get());
  while (!pending.empty()) {
    TRepExprNode* n = pending.back();
    pending.pop_back();
    f(*n);
    if (n->Right) pending.push_back(n->Right.get());
    if (n->Left) pending.push_back(n->Left.get());
  }
}
