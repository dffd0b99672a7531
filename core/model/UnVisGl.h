#pragma once
// TVisGl: a goal of a visit (table VISGOAL): a pick-list item, and the
// delete of a goal with replacement of every reference to it.
#include "UnModel.h"

class TVisGl : public TObjModel {
public:
  explicit TVisGl(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TVisGl"; }
  bool ReplaceDependent(TObjDependent kind) override;
  void GetDependentSql(TObjDependent kind, QString& sql, QString& caption) override;
  QString RefKey() const override { return QStringLiteral("VISGOAL"); }
  void Clear() override;
  void GetDeleteSql(QString& sql) override;
  // The replacement goal must exist (and differ from this goal).
  void GetReplaceCodeSql(QString& sql) override;
  // The text must be an integer: "Код замены не переводится в число!".
  bool CheckReplaceCode(const QString& replaceCode) override;

  const QString& CdV025() const { return FCdV025; }
  const QString& Name() const { return FName; }
  void SetCdV025(const QString& v) { FCdV025 = v; }
  void SetName(const QString& v) { FName = v; }

private:
  QString FCdV025;
  QString FName;
};
