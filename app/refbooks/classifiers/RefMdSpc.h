#pragma once
// TfrmRefMedSpec: the window of the medical specialities (V021): the list
// edited in place ("Показать все" adds the ended ones), and on two pages the
// current speciality's services with their two marks and its medical-record
// templates. It prints the list (report 50) and hands a speciality to the
// substitution of the care profile in visits (service operation 23).
#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class TDtMdRefMedSpec;

class TfrmRefMedSpec : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefMedSpec(QWidget* owner = nullptr);
  TfrmRefMedSpec(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefMedSpec() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  void actLookupUpdate() override;

  void actLookupExecute();
  void actPrintExecute();
  void actUpdPrfMdIdExecute();
  void actSetMedSpcOperDefaultExecute();
  void actSetMedSpxOperProfExecute();
  void UpdateOwnActions();

  TDtMdRefMedSpec* DtMdRefMedSpec;
  bool ShowAll = false;
  QGroupBox* grBxMedSpc;
  QCheckBox* chBxShowAll;
  TDBGridEh* dbgEhMedSpc;
  QLabel* lblEdctn;
  QLabel* lblPrfMd;
  QLabel* lblDs;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhMedSpcOper;
  TDBGridEh* dbgEhMedSpcEPMRTp;
  QAction* actUpdPrfMdId;
  QAction* actSetMedSpcOperDefault;
  QAction* actSetMedSpxOperProf;

  static constexpr int cMedSpecReport = 50, cPrfMdSubstOp = 23;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDBNavigatorExt* EditNavigator(QWidget* parent, TDataSet* ds);
  void Guarded(const std::function<void()>& work);
  void FocusChanged(QWidget* old, QWidget* now);
  TDBGridEh* FocusedGrid() const;
  std::vector<TDataSource*> FSources;
  bool FShownOnce = false;
};
