#pragma once
// "Физическое развитие": height, weight and head circumference of a child's
// record, their standard deviation scores from the growth standards and
// the proposed bands, which the user confirms or changes; the charts.
#include "EPMRDevelDialog.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TEPMR;
class TEPMRMap;
class TStringList;

class TfrmEPMRGetPhysDevel : public TfrmEPMRDevelBase {
  Q_OBJECT
public:
  TfrmEPMRGetPhysDevel(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj);

  static constexpr int cMaxDayAge = 1856;  // the day tables end here

  void FormShow();
  void btnOkClick();
  // The exits of the three measures: a text that is no number raises.
  void edPrsHeightExit();
  void edPrsWeightExit();
  void edPrsCircHeadExit();
  void actGetPrsHeightAgeId();
  void actGetPrsBMIAgeId();
  void actGetPrsCircHeadId();
  void actGraphHeightAge();
  void actGraphBMIAge();
  void actGraphCircHeadAge();

  QLineEdit* edPrsHeight;
  QLineEdit* edPrsWeight;
  QLineEdit* edPrsBMI;
  QLineEdit* edPrsCircHead;
  QComboBox* cmbBxHeightAge;
  QComboBox* cmbBxBMIAge;
  QComboBox* cmbBxCircHead;
  QLabel* lblHeightAgeSDS;
  QLabel* lblBMIAgeSDS;
  QLabel* lblCircHeadAgeSDS;
  QToolButton* btnGetHeightAgeId;
  QToolButton* btnGetBMIAgeId;
  QToolButton* btnGetCircHeadId;
  QToolButton* btnGraphHeightAge;
  QToolButton* btnGraphBMIAge;
  QToolButton* btnGraphCircHeadAge;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // The chart window a chart action opens (tests answer it); the default
  // shows it modally.
  std::function<void(QDialog*)> ShowChart;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // An exit run from a control: its error goes to the handler.
  void RunExit(void (TfrmEPMRGetPhysDevel::*exit)());
  void ShowBMI();
  // Computes the SDS of the measure and selects its band; false when there
  // is no measure or no standard row (SDS cleared, band kept).
  void Propose(int kind, double measure, QVariant& sds, QVariant& bandId, QComboBox* combo, QLabel* label);
  void OpenChart(int kind, const QString& caption);
  QString Sex() const;

  TEPMRMap* FMap;
};

// The band id of an SDS for the measure of a chart kind (0/1 height, 2/3
// BMI, 4 head circumference).
int EPMRSDSBand(int kind, double sds);
