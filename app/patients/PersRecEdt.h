#pragma once
// TfrmPersRecEdt: what the editors of one dated record of a patient share.
// The opener has put the record's cached query into insert or edit; the
// editor shows its row ("Новая запись" in navy while inserting, "Изменение"
// in green while editing), and OK posts it into the cache, where the data
// module's rules check it (a refused row stays in edit, the editor open).
// "Отмена" drops the row's unposted changes.
//
// Policies, social statuses, privileges and disabilities also offer to
// close the previous period: with "Закрыть предыдущее состояние" checked
// the previous record (PriorPeriodId of the data module) takes the
// proposed end date of the posted row.
#include "FormBase.h"

#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TDtMdPers;

class TfrmPersRecEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersRecEdt(QWidget* owner);

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  void OkClick();
  void CancelClick();

  QLabel* lblDSStatus;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QAction* actOk;
  // The close-previous block (only in the editors of period kinds).
  QCheckBox* chBxClosePrior = nullptr;
  QLabel* lblDtEndPrior = nullptr;
  QLineEdit* dbEdDtEndPrior = nullptr;

protected:
  // The descendant names itself, its title and help topic, and puts its
  // controls into Grid.
  void Setup(const char* name, const QString& title, const char* topic);
  // The block of the period kind with this field prefix ("PRSINS").
  void AddClosePrior(const char* prefix);
  virtual TDataSet* Query() const = 0;
  // The row's values into the lists and labels, when the editor is shown.
  virtual void ShowRecord() {}
  // The choices of the lists into the row, first thing on OK.
  virtual void StoreChoices() {}

  void showEvent(QShowEvent* event) override;
  QGridLayout* Grid;
  TDtMdPers* FDtMdPers = nullptr;

private:
  void StoreBoxes();
  void ShowClosePrior();
  void ClosePrior();
  QString FPrefix;
  QString FTopic;
};
