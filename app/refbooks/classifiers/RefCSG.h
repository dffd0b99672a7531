#pragma once
// TfrmRefCSG: the window "Клинико-статистическая группа" (V023): the groups
// in the box "КСГ" (with "Записи связанные с услугами" and the stored
// "Актуальные записи"), and on pages the current group's attribute rows,
// its coefficients and the services pointing to it. "Дополнительно" offers
// the two yearly date operations.
#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class TDtMdRefCSG;

class TfrmRefCSG : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefCSG(QWidget* owner = nullptr);
  TfrmRefCSG(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefCSG() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  void actLookupUpdate() override;

  void actLookupExecute();
  void mnItmReplaceDtBegClick();
  void mnItmCloseDuplicatesClick();
  void chBxShowDataSetActualClick();
  void UpdateAttrTexts();

  TDtMdRefCSG* DtMdRefCSG;
  QGroupBox* grBxCSG;
  QCheckBox* chBxUslLink;
  QToolButton* btnExtra;
  QAction* mnItmReplaceDtBeg;
  QAction* mnItmCloseDuplicates;
  TDBGridEh* dbgEhCSG;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhCSGAttr;
  TDBGridEh* dbgEhCSGCf;
  TDBGridEh* dbgEhCSGUsl;
  QLabel* lblAge;
  QLabel* lblSex;
  QLabel* lblDuration;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* Area(QWidget* parent, TDataSet* ds, TDBGridEh*& grid, const QString& name, int tag, bool navigator);
  void Guarded(const std::function<void()>& work);
  void FocusChanged(QWidget* old, QWidget* now);
  TDBGridEh* FocusedGrid() const;
  std::vector<TDataSource*> FSources;
  bool FShownOnce = false;
};
