#pragma once
// TOper: one operation of the federal nomenclature of medical services V001
// (table OPERATION) with its validity dates: turns a typed code into an
// OPER_ID valid on a date, guards against deletes while other tables refer
// to the operation, and reads one entry of the V001 book.
#include "UnModel.h"

class TOperCombinedLst;

class TOper : public TObjModel {
public:
  explicit TOper(TDtMdObj* dtMdObj);
  ~TOper() override;
  QString ClassName() const override { return "TOper"; }
  int GetNewId() override;
  void Clear() override;
  // First referring table found (OPERATIONCOMBINED pairs are removed by
  // DoDelete, not tested).
  bool CheckDependents() override;
  QString RefKey() const override { return QStringLiteral("OPERATION"); }
  // Deletes the operation's pairs in OPERATIONCOMBINED (both sides) with it.
  bool DoDelete() override;
  void GetFindSql(QString& sql) override;    // normalises the code first
  void GetInsertSql(QString& sql) override;  // empty unless 1..19 characters
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;                      // and the pairs for odOperationCombined
  bool LoadFromXml(TXmlNode* node) override; // S_CODE, NAME, DATEOUT

  bool LoadCd();                             // only OPER_CD
  // Normalises the code and takes the operation of that code valid on the
  // date; an empty code succeeds and changes nothing.
  bool FindByCdOnDate(const QDate& date);

  const QString& Name() const { return FName; }
  const QString& OperCd() const { return FOperCd; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  TOperCombinedLst* CombinedLst() const;    // the pairs, made on first use
  void SetOperCd(const QString& v) { FOperCd = v; }
  void SetName(const QString& v) { FName = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }

  static constexpr int cCdMaxLen = 19;
  static constexpr int cNameMaxLen = 240;

private:
  bool CodeWritable() const;

  QString FName;
  QString FOperCd;
  QVariant FDtEnd;
  QDate FDtBeg;
  mutable TOperCombinedLst* FCombinedLst = nullptr;
};

// The operations of a V001 book (root "book", list "entries", items
// "entry"): one operation per "data" child of an entry, or, for an entry
// without one, from the entry's own elements when it has an "S_CODE".
class TOperLst : public TObjModelLst {
public:
  TOperLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool LoadFromXmlNode(TXmlNode* listNode) override;
};
