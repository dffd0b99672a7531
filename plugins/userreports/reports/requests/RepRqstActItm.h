#pragma once
// The final act of an employer's request: its cases split by the result of
// the examination (completed, temporarily or permanently unfit, not
// finished, refused, no result), one row of counters by result, sex and case
// attribute, and the diagnoses found. A plain class printing into the
// caller's report on the caller's query; the act text is served as
// "RepTitle".
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

class TClientDataSet;
class TDataSet;
class TIBQuery;
class TfrxDBDataset;
class TfrxReport;

class TRepRqstActItm {
public:
  TRepRqstActItm();
  ~TRepRqstActItm();
  TRepRqstActItm(const TRepRqstActItm&) = delete;
  TRepRqstActItm& operator=(const TRepRqstActItm&) = delete;

  // False when building failed (already reported); else true, shown when show is set.
  bool Execute(const QString& repFileName, TfrxReport* report, TIBQuery* query, int rqstId, bool show);
  bool BuildDataSets(int rqstId);
  // Appends to target a row with the values of source's current row, by position.
  static void CopyRow(TDataSet* source, TClientDataSet* target);
  QVariant GetGrpZdCd(int prsSlId);
  QVariant GetDsMainSet(int prsSlId);
  QVariant GetDsFirstSet(int prsSlId);
  void GetPrsSlAttrLst(int prsSlId, QList<int>& list);
  // The codes (dotted) joined by ", ", cut after the last whole code that
  // fits in width characters; Null for none.
  static QVariant DsList(const QStringList& codes, int width);

  TIBQuery* Query = nullptr;  // not owned
  QString SqlText, ActText;
  int RqstId = -1;
  std::unique_ptr<TClientDataSet> clDSMain, clDSHdr, clDSPrsSl, clDSPrsSlEmpty, clDSPrsSlNotBeg, clDSPrsSlNotEnd,
      clDSPrsSlPrfNotTemp, clDSPrsSlPrfNotConst, clDSPrsSlAttr, clDSDgns;
  std::unique_ptr<TfrxDBDataset> frxDBDataSetHdr, frxDBDataSetPrsSl, frxDBDataSetPrsSlEmpty, frxDBDataSetPrsSlNotBeg,
      frxDBDataSetPrsSlNotEnd, frxDBDataSetPrsSlPrfNotTemp, frxDBDataSetPrsSlPrfNotConst, frxDBDataSetPrsSlAttr,
      frxDBDataSetDgns;

private:
  QVariant DsSet(int prsSlId, const QString& cond);
  void OpenQuery(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds);
  // The counters by name and the women's ones.
  std::map<QString, int> FCnt, FCntWmn;
  void Count(const QString& name, bool woman);
};
