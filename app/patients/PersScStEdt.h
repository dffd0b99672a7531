#pragma once
// TfrmPersScStEdt: the editor of one social status of the patient: the
// status code (a lookup, its name beside it), the workplace and the
// profession (by code through lookups that can add a new one, or as free
// texts, as the personal setting says), the certificate's series and
// number, the period and the closing of the previous status.
#include "PersRecEdt.h"
#include "PrsPageCtl.h"

class QLineEdit;
class QToolButton;

class TfrmPersScStEdt : public TfrmPersRecEdt {
  Q_OBJECT
public:
  explicit TfrmPersScStEdt(QWidget* owner);

  // The lookup of the code box (status, workplace or profession).
  void LookupClick(QWidget* box);

  QLineEdit* dbEdScStCd;
  QToolButton* btnScStCd;
  QLineEdit* dbEdScStName;
  QLineEdit* dbEdJobCd;
  QToolButton* btnJobCd;
  QLineEdit* dbEdJobName;
  QLineEdit* dbEdSer;
  QLineEdit* dbEdNmb;
  QLineEdit* dbEdPrfsCd;
  QToolButton* btnPrfsCd;
  QLineEdit* dbEdPrfsName;
  QLineEdit* dbEdDtBeg;
  QLineEdit* dbEdDtEnd;
  QAction* actLookup;
  QAction* actClear;

protected:
  TDataSet* Query() const override;
  void ShowRecord() override;

private:
  // The extended lookup, opened again while it reports a record added.
  void ExtLookup(const QString& field, quint8 insertKind);
  TLookupHandler FLookup;
};
