#pragma once
// TRepF57: federal form 57, injuries and poisonings. The injury codes
// (S00 to T98) of the visits (disease character of the first-found set) and
// of the treatment courses ended in the period are counted by age section
// into 42 fixed rows; the other diagnosis of the same visit or course fills
// the sixteen external-cause columns (V01 to Y89).
#include "RepBase.h"
#include "VantrelRowFile.h"

#include <QDate>
#include <QStringList>
#include <vector>

// One fixed row: number, printed codes, label, the code ranges it counts.
struct TF57Row {
  QString StrNmb, DsunCdLst, StrName;
  TVantrelRanges Ranges;
};
// The 42 rows in print order.
const std::vector<TF57Row>& F57Rows();
// One external-cause column: its field and the codes of its group.
struct TF57ExtCause {
  QString Field;
  TVantrelRanges Ranges;
};
// CNT_05 to CNT_20 in order.
const std::vector<TF57ExtCause>& F57ExtCauses();
// The three sections: "1000" (0-17), "2000" (18+), "3000" (women 55+, men 60+).
const QStringList& F57Sections();

class TRepF57 : public TRepBase {
public:
  TRepF57(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
          const QString& dschCdFirstSet, bool isPrmPodrChecked, const QString& podrIdSet);

  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  bool CreateDataSet();
  bool AppendSectionRows(const QString& section);
  // The numbers of the rows whose ranges hold the code, in row order.
  static void GetStrNmbLst(const QString& code, QStringList& list);
  // Adds 1 to every external-cause column of the record in edit mode whose
  // group holds the code.
  void CountExtCause(const QString& code);

  int LPUId;
  QDate DtBeg, DtEnd;
  QString DschCdFirstSet;
  bool IsPrmPodrChecked;
  QString PodrIdSet;
  QStringList StrNmbLst;

private:
  // One source (visits or courses) of one section counted in.
  void CountSource(bool visits, const QString& section, const QString& podrCond, const QString& dschCond);
};
