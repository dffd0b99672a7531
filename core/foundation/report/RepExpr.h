#pragma once
// Expressions of report texts. A text is literal parts and expressions in
// square brackets: [Link."FIELD"], [Variable], [Page#], [TotalPages#],
// [Line#], [Date], [Time], [SUM(<expr>, BandName)], [COUNT(BandName)],
// numbers, 'texts', + - * / and parentheses; "[expr|mask]" formats the value
// by a mask (RepFormat.h). "[[" writes a bracket.
#include "Exceptions.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Every error of the report engine: a damaged template (with its file and
// line), a bad expression, a field or variable that nothing answers.
class ERepError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("ERepError"); }
};

struct TRepExprNode {
  TRepExprNode() = default;
  TRepExprNode(const TRepExprNode&) = default;
  TRepExprNode& operator=(const TRepExprNode&) = default;
  ~TRepExprNode();  // frees a long chain of operands without deep recursion
  enum TKind { ekLiteral, ekField, ekVariable, ekSystem, ekAggregate, ekBinary, ekNegate };
  TKind Kind = ekLiteral;
  QVariant Value;         // literal
  QString Name;           // link, variable, system name, aggregate function
  QString Field;          // field of a link; band of an aggregate
  QChar Op;               // binary operator
  std::shared_ptr<TRepExprNode> Left, Right;  // operands; Left is the aggregated expression
  int AggIndex = -1;      // slot of an aggregate in its report
};
using TRepExprPtr = std::shared_ptr<TRepExprNode>;

// What an expression reads while it is evaluated.
class TRepEvalContext {
public:
  virtual ~TRepEvalContext() = default;
  virtual QVariant LinkField(const QString& link, const QString& field) = 0;
  virtual QVariant Variable(const QString& name) = 0;
  virtual QVariant SystemValue(const QString& name) = 0;
  virtual QVariant AggregateValue(const TRepExprNode& node) = 0;
};

struct TRepTextPart {
  QString Literal;
  TRepExprPtr Expr;       // null for a literal part
  QString Mask;
  QString Source;         // the expression as written, for messages
};
using TRepTextParts = std::vector<TRepTextPart>;

// Deepest nesting of parentheses, unary minuses and aggregates the parser
// accepts.
constexpr int RepMaxExprDepth = 200;

// Parses a text with bracketed expressions; raises ERepError naming the
// expression and the reason.
TRepTextParts RepParseText(const QString& text);
// Parses one expression (a group condition, a visibility condition).
TRepExprPtr RepParseExpr(const QString& text);
QVariant RepEvalExpr(const TRepExprNode& node, TRepEvalContext& ctx);
// Calls f for every node of the tree (aggregates included).
void RepForEachNode(const TRepExprPtr& node, const std::function<void(TRepExprNode&)>& f);
