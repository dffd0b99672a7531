#pragma once
// TfrmPersHistEdt: the editor of one name record of a patient (surname,
// name, patronymic, sex and the date from which they hold). It writes the
// record itself, in the write transaction of its database object, once the
// record passes its check and its date is not taken by another record of
// the patient; the result is Accepted only then. With the names locked
// (the patient's current record) only the date can change.
#include "FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TPrsHist;

class TfrmPersHistEdt : public TFormBase {
  Q_OBJECT
public:
  TfrmPersHistEdt(QWidget* owner, TPrsHist* hist, TDtMdObj* dtMdObj);

  void SetNamesLocked(bool locked) { FLocked = locked; }
  void OkClick();

  QLineEdit* edSurname;
  QLineEdit* edName;
  QLineEdit* edPatronymic;
  QComboBox* cmbBxSex;
  QDateEdit* dtEdDtUpdate;
  QLabel* lblUser;
  QLabel* lblDSStatus;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QAction* actOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowRecord();
  // Every box into the record, as when it is left.
  void StoreBoxes();
  bool Write();
  TPrsHist* FHist;
  bool FLocked = false;
};
