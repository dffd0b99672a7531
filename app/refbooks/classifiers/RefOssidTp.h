#pragma once
// TfrmRefOssidTp: the window "Вид реестра": the registry kinds above, the
// parameter rows of the current kind below, both edited in place through
// the navigators of their group boxes. Only the parameter columns that the
// kind's criterion uses are editable (cOssidTpCritCols); the description
// list shows the joined names of the current row. A kind is copied with its
// rows ("Копировать вид реестра") and the kinds are printed (report 51).
#include <vector>

#include "RefPattern.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class TDtMdOssidTp;

class TfrmRefOssidTp : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefOssidTp(QWidget* owner = nullptr);
  TfrmRefOssidTp(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefOssidTp() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  void actLookupUpdate() override;

  void actLookupExecute();
  void actPrintExecute();
  void mnItmOssidTpCopyClick();
  // The columns of the parameter grid opened by the kind's criterion, and
  // the description list (hidden or refilled).
  void OpenPrmColumns();
  void FillDescrList();
  void UpdateOwnActions();

  TDtMdOssidTp* DtMdOssidTp;
  QGroupBox* grBxOssidTp;
  TDBNavigatorExt* navOssidTp;
  TDBGridEh* dbgEhOssidTp;
  QLabel* lblCritName;
  QGroupBox* grBxOssidTpPrm;
  TDBNavigatorExt* navOssidTpPrm;
  TDBGridEh* dbgEhOssidTpPrm;
  QTreeWidget* lstVwPrmDescr;
  QAction* mnItmOssidTpCopy;

  static constexpr int cOssidTpReport = 51;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Build();
  TDBNavigatorExt* EditNavigator(QWidget* parent, TDataSet* ds);
  void Guarded(const std::function<void()>& work);
  void FocusChanged(QWidget* old, QWidget* now);
  TDBGridEh* FocusedGrid() const;
  QVariant CurrentValue(TDataSet* ds, const char* field) const;
  TDataSource* FSrcOssidTpPrm;
  bool FShownOnce = false;
};
