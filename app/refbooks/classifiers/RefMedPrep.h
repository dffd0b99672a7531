#pragma once
// TfrmRefMedPrep: the window "Лекарственный препарат" (N020, N021): the
// medicines edited in place above, and on two tabs the current medicine's
// prices and application schemes, changed through their dialogs. The
// "Актуальные записи" state is kept in the private settings.
#include "RefPattern.h"

class QGroupBox;
class QTabWidget;
class TDtMdRefMedPrep;

class TfrmRefMedPrep : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefMedPrep(QWidget* owner = nullptr);
  TfrmRefMedPrep(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefMedPrep() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;

  void actPriceInsExecute();
  void actPriceEdtExecute();
  void actPriceDelExecute();
  void actSchInsExecute();
  void actSchEdtExecute();
  void actSchDelExecute();
  void chBxShowDataSetActualClick();
  void UpdateOwnActions();

  TDtMdRefMedPrep* DtMdRefMedPrep;
  QGroupBox* grBxMedPrep;
  TDBGridEh* dbgEhMedPrep;
  QTabWidget* PageControl;
  TDBGridEh* dbgEhMedPrepPrice;
  TDBGridEh* dbgEhMedPrepSch;
  QAction *actPriceIns, *actPriceEdt, *actPriceDel, *actSchIns, *actSchEdt, *actSchDel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* Page(TDataSet* ds, TDBGridEh*& grid, const QString& name, QAction*& ins, QAction*& edt, QAction*& del);
  void Guarded(const std::function<void()>& work);
  void EditPrice(bool inserting);
  void EditSch(bool inserting);
  void FocusChanged(QWidget* old, QWidget* now);
  std::vector<TDataSource*> FSources;
  bool FShownOnce = false;
};
