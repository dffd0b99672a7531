#pragma once
// TfrmPersAccEdt ("Поступление на лицевой счет пациента"): the modal editor
// of one hand entry of the personal account (date, debit sum, description)
// over the data module's edit row. OK applies it; "Отмена" drops it.
#include "FormBase.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDtMdPersAccount;

class TfrmPersAccEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersAccEdt(QWidget* owner);
  ~TfrmPersAccEdt() override;

  void SetDtMdPersAccount(TDtMdPersAccount* dm) { FDm = dm; }
  void actOkExecute();
  void actCancelExecute();

  QDateEdit* dbDtTmEhPrsAccDt;
  QLineEdit* dbEdPrsAccSmDb;
  QLineEdit* dbEdPrsAccDescr;
  QLabel* lblDSStatus;
  QPushButton *btnOk, *btnCancel;
  QAction *actOk, *actCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void ShowState();

  TDtMdPersAccount* FDm = nullptr;
  TDataSource* FSource;
};
