#pragma once
// TfrmGrpZdPtn: the health groups above and, below, the patterns that
// assign the current group from eight indicators, each indicator a
// drop-down list that shows names and stores the key. A group is deleted
// through the deletion dialog, optionally with a replacement that takes
// over its patients, visits and patterns.
#include "DoctorGroupBook.h"

class QComboBox;
class TIBQuery;
class TIBSQL;
class TIBTransaction;

class TfrmGrpZdPtn : public TfrmDoctorGroupBook {
  Q_OBJECT
public:
  explicit TfrmGrpZdPtn(QWidget* owner = nullptr);
  ~TfrmGrpZdPtn() override;

  // The eight indicators in the order of their checks.
  struct TIndicator {
    const char* Field;
    const char* Label;
  };
  static const TIndicator cIndicators[8];

  QComboBox* cmbBx[8];
  TIBTransaction* IBTransW;
  TIBSQL* IBSQLTmp;
  TIBQuery* IBqryTmp;
  TIBQuery* IBqryLookup[3];  // SOMATICH, GARMONICH, CIRCHEAD

  void PrepareReport(TfrxReport& report) override;

private:
  void FillIndicators();
  void ShowIndicators();
  void DeleteGroup(TDataSet* ds);
};
