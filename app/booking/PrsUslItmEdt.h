#pragma once
// TfrmPrsUslItmEdt ("Услуга для записи на прием"): the service or services
// of a booking with their duration and payment source (a contract annex or
// one of the patient's policies, never both chosen here). Mode 2 edits one
// booked service, mode 3 adds one or more services sharing one duration.
// After OK the chosen services are in UslLst (first = the edited one); a
// Cancel puts back the payment source the service had at opening.
#include <QDialog>
#include <QVariant>

#include "PrmVar.h"
#include "StrList.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TPrsUsl;
class TPrsUslItm;

class TfrmPrsUslItmEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrsUslItmEdt(QWidget* owner = nullptr);
  ~TfrmPrsUslItmEdt() override;

  void SetMode(int mode) { FMode = mode; }
  void SetPrsUsl(TPrsUsl* box) { FPrsUsl = box; }
  void SetPrsUslItm(TPrsUslItm* item) { FPrsUslItm = item; }
  int Mode() const { return FMode; }

  // Splits the codes at "," and validates each; false with the message.
  bool ParseUslCdSet(QString& msg);
  bool CheckInput(QString& msg);
  void ClearUslLst() { UslLst.Clear(); }
  void UpdateActions();

  void actLookupCntrctExecute();
  void actLookupPrsInsExecute();
  void actLookupUslExecute(bool append);
  void actGetUslLstFromCntrctExecute();
  void actCntrctEdtExecute();
  void actCntrctInsExecute();
  void actFieldClearCntrctExecute();
  void actFieldClearPrsInsExecute();
  void actOkExecute();

  TStringList UslLst{true};  // TUsl of the chosen services, in the order typed

  QLineEdit* edCntrctDescr;
  QLineEdit* edPrsInsDescr;
  QLineEdit* edUslCdJoinSet;
  QLineEdit* edUslTmLong;
  QPlainTextEdit* memUslDescr;
  QToolButton* btnLookupCntrct;
  QToolButton* btnFieldClearCntrct;
  QToolButton* spBtnExtCntrct;
  QToolButton* btnLookupPrsIns;
  QToolButton* btnFieldClearPrsIns;
  QToolButton* spBtnUslLookup;
  QToolButton* btnLookupAdd;
  QToolButton* btnGetUslLstFromCntrct;
  QAction *actLookupCntrct, *actLookupPrsIns, *actFieldClearCntrct, *actFieldClearPrsIns, *actCntrctEdt, *actCntrctIns,
      *actLookupAdd, *actGetUslLstFromCntrct, *actFieldClear;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  QVariant PrsId() const;
  QVariant DoctId() const;
  QDate ColumnDate() const;
  QString UslTps() const;
  void ShowSources();
  void ChooseAnnxOf(int cntrctId);
  TPrmVar FPrm;
  TPrsUsl* FPrsUsl = nullptr;
  TPrsUslItm* FPrsUslItm = nullptr;
  int FMode = 2;
  QVariant FAnnxAtOpen, FInsAtOpen;
};
