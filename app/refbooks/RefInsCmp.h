#pragma once
// TfrmRefInsCmp: the insurers, edited in place in a grid: region and
// delegate lookups, clearable dates and delegate, the address and bank
// texts in the memo dialog, delete with replacement, the contracts of the
// insurer and the printed list (standard report 53).
#include <QPointer>

#include "RefPattern.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TDtMdRefInsCmp;
class TPerson;

class TfrmRefInsCmp : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefInsCmp(QWidget* owner = nullptr);
  ~TfrmRefInsCmp() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void actLookupUpdate() override;
  void actLookupExecute();
  void FieldClearExecute();  // after the pattern's clearing
  void EditAddrExecute();
  void EditBankExecute();
  void actCntrctExecute();
  void actPrintExecute();
  void UpdateOwnActions();

  TDtMdRefInsCmp* DtMdRefInsCmp;
  TDBGridEh* dbgEhInsCmp;
  QLabel* lblRgnDescr;
  QLineEdit* edAddr;
  QLineEdit* edBank;
  QToolButton* btnAddr;
  QToolButton* btnBank;
  QAction* actCntrct;
  QPointer<TFormBase> CntrctForm;  // cleared when the contracts window closes and frees itself

  static constexpr int cAddrLen = 320;
  static constexpr int cBankLen = 400;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void EditMemo(const QString& field, const QString& caption, int limit);
  TPerson* FPerson;
};
