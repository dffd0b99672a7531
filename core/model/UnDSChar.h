#pragma once
// TDSChar: a disease character of the reference book (table DSCHAR), and
// TDSCharLst, every row of the book in the order of its code.
#include "UnModel.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TDSChar : public TObjModel {
public:
  explicit TDSChar(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TDSChar"; }
  void Clear() override;  // begin today, end and external code Null
  bool DoLoad() override;   // the row DSCH_CD = Id

  const QString& Name() const { return FName; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }  // Null = open
  const QVariant& CdExt() const { return FCdExt; }

private:
  QString FName;
  QDate FDtBeg;
  QVariant FDtEnd;
  QVariant FCdExt;
};

class TDSCharLst : public TObjModelLst {
public:
  TDSCharLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;  // every DSCH_CD, ascending
  TDSChar* Item(int index) const { return static_cast<TDSChar*>(GetItem(index)); }
};
