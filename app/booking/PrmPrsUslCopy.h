#pragma once
// TfrmPrmPrsUslCopy: "Множественное копирование записи на приём": one row
// per selected booking; for the chosen row its dates are ticked in the
// check list and its start time may be changed. OK needs at least one
// ticked date in the list shown.
#include <QDialog>

#include "FormBase.h"

class QLabel;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TPrsUsl;
class TframeChLstBox;

class TfrmPrmPrsUslCopy : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPrsUslCopy(QWidget* owner = nullptr);

  // A row of the box: date, start, services, minutes, doctor, "0".
  void AddRow(TPrsUsl* box, const QString& dt, const QString& doct);
  TPrsUsl* RowBox(int row) const;
  int RowCount() const;
  QString RowText(int row, int col) const;
  void StoreChecks();
  void lstViewPrsUslChange();
  void dtTmPckUslTmBegExit();
  int MMBeg() const { return FMMBeg; }

  QLabel *lblPrsDescr, *lblUslDescr, *lblMMCount, *lblDoctDescr, *lblDtCount;
  QTreeWidget* lstViewPrsUsl;
  QTimeEdit* dtTmPckUslTmBeg;
  TframeChLstBox* frameChLstBox;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void btnOkClick();
  int FMMBeg = 0;
  bool FFilling = false;
};
