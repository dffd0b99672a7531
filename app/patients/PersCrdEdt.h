#pragma once
// TfrmPersCrdEdt: the editor of one card number of the patient: the
// department (a lookup, its name, card prefix and age range shown), the
// number with its suffix (the opener fills the suffix list) and external
// form, the date and the archive flag. "Новый номер" takes the
// department's next number (when numbers are counted by department);
// "Номер для анонимного пациента" makes the number of the patient's sex and
// surname.
#include "PersRecEdt.h"
#include "PrsPageCtl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TIBQuery;

class TfrmPersCrdEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersCrdEdt(QWidget* owner);
  ~TfrmPersCrdEdt() override;

  // The suffixes of SUFFIX into the suffix list, an empty item first.
  void FillSuffixes(TIBQuery* query);
  void NewNmbClick();
  void AnonimNmbClick();
  void LookupClick();

  QLineEdit* dbEdPodrCd;
  QToolButton* btnPodrCd;
  QLineEdit* dbEdPodrName;
  QLineEdit* dbEdPodrCrdPref;
  QLineEdit* dbEdPodrAgeBeg;
  QLineEdit* dbEdPodrAgeEnd;
  QLineEdit* dbEdPrsCrdNmb;
  QComboBox* dbCmbBxPrsCrdSuff;
  QLineEdit* dbEdPrsCrdNmbExt;
  QLineEdit* dbEdPrsCrdDtBeg;
  QCheckBox* dbChBxInArchive;
  QPushButton* btnNewNmb;
  QPushButton* btnAnonimNmb;
  QAction* actLookup;
  QAction* actClear;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;

private:
  TLookupHandler FLookup;
};
