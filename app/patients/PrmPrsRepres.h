#pragma once
// TfrmPrmPrsRepres: asked before a consent or a denial is printed — who
// signs it (the patient himself or one of his representatives), the date of
// the form and the two-sided print flag. With a contract given, the
// contract's representative stands for the chosen one.
#include "FormBase.h"

#include <QDate>
#include <QVariant>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TPerson;

class TfrmPrmPrsRepres : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPrsRepres(QWidget* owner);

  void SetPerson(TPerson* person) { FPerson = person; }
  void SetCntrctId(const QVariant& cntrctId) { FCntrctId = cntrctId; }
  void SetDuplexPrint(bool value) { FIsDuplexPrint = value; }

  // Read after OK: 0 the patient signs, 1 a representative.
  int SubjKind() const { return FSubjKind; }
  int PrsCdRepres() const { return FPrsCdRepres; }  // -1 none chosen
  QDate DtConsent() const { return FDtConsent; }
  bool IsDuplexPrint() const { return FIsDuplexPrint; }
  QString CntrctRepresText() const { return FCntrctRepresText; }

  void SetSubjKind(int kind);  // the radio group's click
  void SelectClick();          // "Выбрать"
  void OkClick();

  QLabel* lblPrsDescr;
  QRadioButton* rbPatient;
  QRadioButton* rbRepres;
  QGroupBox* grBxPrsRepres;
  QLabel* lblPrsRepresDescr;
  QPushButton* btnPrsRepresSelect;
  QDateEdit* dtTmPckDtConsent;
  QCheckBox* chBxDuplexPrint;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QString RepresDescr(int prsCdRepres) const;

  TPerson* FPerson = nullptr;
  QVariant FCntrctId;
  QString FCntrctRepresText;
  int FSubjKind = 0;
  int FPrsCdRepres = -1;
  QDate FDtConsent = QDate::currentDate();
  bool FIsDuplexPrint = false;
};
