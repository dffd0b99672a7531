#pragma once
// TfrmRepPrm010: the period of a patient list with a diagnosis range, an
// age range in years and the sex ("" for both).
#include "FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TIBQuery;
class TframeDSBegDSEnd;
class TframeDtBegDtEnd;

class TfrmRepPrm010 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm010(QWidget* owner = nullptr);

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDSBeg(const QString& value) { DSBeg = value; }
  void SetDSEnd(const QString& value) { DSEnd = value; }
  void SetPrsAgeBeg(quint8 value) { PrsAgeBeg = value; }
  void SetPrsAgeEnd(quint8 value) { PrsAgeEnd = value; }
  void SetPrsSex(const QString& value) { PrsSex = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  // Kept for the opener; the window does not read it.
  void SetQuery(TIBQuery* value) { Query = value; }

  QDate DtBeg;
  QDate DtEnd;
  QString DSBeg;
  QString DSEnd;
  quint8 PrsAgeBeg = 0;
  quint8 PrsAgeEnd = 100;
  QString PrsSex;
  bool CloseAfterExecute = true;
  TIBQuery* Query = nullptr;

  TframeDtBegDtEnd* frameDtBegDtEnd;
  TframeDSBegDSEnd* frameDSBegDSEnd;
  QLineEdit* edPrsAgeBeg;
  QLineEdit* edPrsAgeEnd;
  QComboBox* edPrsSex;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void btnOkClick();
};
