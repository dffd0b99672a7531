#include "RepExpr.h"
#include "VarUtils.h"

namespace {

// A recursive-descent parser over one expression text.
class TExprParser {
public:
  explicit TExprParser(const QString& text) : FText(text) {}

  TRepExprPtr ParseAll() {
    TRepExprPtr e = ParseSum();
    SkipBlanks();
    if (FPos < FText.size()) Fail(QStringLiteral("лишний текст \"%1\"").arg(FText.mid(FPos)));
    return e;
  }

private:
  const QString& FText;
  int FPos = 0;

  [[noreturn]] void Fail(const QString& why) const {
    throw ERepError(QStringLiteral("Ошибка в выражении \"%1\": %2").arg(FText, why));
  }
  void SkipBlanks() { while (FPos < FText.size() && FText[FPos].isSpace()) ++FPos; }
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
    TRepExprPtr e = ParseProduct();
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
      if (!quote.isNull()) { if (d == quote) quote = QChar(); }
      else if (d == '"' || d == '\'') quote = d;
      else if (d == ']') break;
    }
    if (j >= n) throw ERepError(QStringLiteral("Ошибка в выражении \"%1\": нет закрывающей скобки").arg(text.mid(i)));
    if (!literal.isEmpty()) { parts.push_back({literal, nullptr, {}, {}}); literal.clear(); }
    QString body = text.mid(i + 1, j - i - 1);
    QString mask;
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

QVariant RepEvalExpr(const TRepExprNode& node, TRepEvalContext& ctx) {
  switch (node.Kind) {
    case TRepExprNode::ekLiteral: return node.Value;
    case TRepExprNode::ekField: return ctx.LinkField(node.Name, node.Field);
    case TRepExprNode::ekVariable: return ctx.Variable(node.Name);
    case TRepExprNode::ekSystem: return ctx.SystemValue(node.Name);
    case TRepExprNode::ekAggregate: return ctx.AggregateValue(node);
    case TRepExprNode::ekNegate: {
      const QVariant v = RepEvalExpr(*node.Left, ctx);
      return VarIsNull(v) ? v : QVariant(-VarToFloatDef(v, 0));
    }
    case TRepExprNode::ekBinary:
      return Arith(node.Op, RepEvalExpr(*node.Left, ctx), RepEvalExpr(*node.Right, ctx));
  }
  return QVariant();
}

void RepForEachNode(const TRepExprPtr& node, const std::function<void(TRepExprNode&)>& f) {
  if (!node) return;
  f(*node);
  RepForEachNode(node->Left, f);
  RepForEachNode(node->Right, f);
}
