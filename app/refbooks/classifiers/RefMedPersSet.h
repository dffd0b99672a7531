#pragma once
// TfrmRefMedPersSet: the institution's medical staff sets with their members
// ("Состав набора"): a set is added through the staff-set picker, deleted
// (several at once, optionally moving their references to a replacement),
// listed by duplicated descriptions, and the descriptions are rebuilt.
#include "RefPattern.h"

class QCheckBox;
class QListView;
class TDtMdQry;

class TfrmRefMedPersSet : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefMedPersSet(QWidget* owner = nullptr);
  ~TfrmRefMedPersSet() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void SetShowDouble(bool value);

  void actMdPrsSetInsExecute();
  void actMdPrsSetDelExecute();
  void mnItmFindDoublesClick();
  void mnItmFindIncompleteClick();
  void mnItmUpdDescrClick();
  void UpdateOwnActions();

  TDtMdQry* Qry;
  TDBGridEh* dbgEhMdPrsSet;
  TDBGridEh* dbgEhMdPrsSetItm;
  QCheckBox* chBxShowDouble;
  QAction* actMdPrsSetIns;
  QAction* actMdPrsSetDel;
  QAction* mnItmFindDoubles;
  QAction* mnItmFindIncomplete;
  QAction* mnItmUpdDescr;
  bool ShowDouble = false;
  QString IdList;  // the filter of the sets shown

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void ShowLines(const QString& caption, const QStringList& lines);
  int LpuId() const;
  TDataSource* FSrcItm;
  bool FShownOnce = false;
};
