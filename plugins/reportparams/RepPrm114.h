#pragma once
// TfrmRepPrm114 ("Параметры запроса"): the patients of a request, chosen
// by age or by year of birth, always for service groups, optionally for
// doctors and a diagnosis range, over a period (by year of birth only).
#include "RepPrmBase.h"

#include <QDate>
#include <memory>

class QComboBox;
class TDtMdQry;
class TframeDtBegDtEnd;
class TframePrm;

class TfrmRepPrm114 : public TfrmRepPrmBase {
  Q_OBJECT
public:
  TfrmRepPrm114(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRepPrm114() override;

  void SetSelTp(int value) { SelTp = value; }
  void SetIsPrsAgeChecked(bool value) { IsPrsAgeChecked = value; }
  void SetPrsAgeBeg(quint8 value) { PrsAgeBeg = value; }
  void SetPrsAgeEnd(quint8 value) { PrsAgeEnd = value; }
  void SetDtCalcAge(const QDate& value) { DtCalcAge = value; }
  void SetIsDSChecked(bool value) { IsDSChecked = value; }
  void SetDSBeg(const QString& value) { DSBeg = value; }
  void SetDSEnd(const QString& value) { DSEnd = value; }
  void SetIsDoctChecked(bool value) { IsDoctChecked = value; }
  void SetDoctIdSet(const QString& value) { DoctIdSet = value; }
  void SetIsUslGrpChecked(bool value) { IsUslGrpChecked = value; }
  void SetUslGrpIdSet(const QString& value) { UslGrpIdSet = value; }
  void SetIsYearBithChecked(bool value) { IsYearBithChecked = value; }
  void SetYearBithBeg(quint16 value) { YearBithBeg = value; }
  void SetYearBithEnd(quint16 value) { YearBithEnd = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }

  int SelTp = 0;
  bool IsPrsAgeChecked = false;
  quint8 PrsAgeBeg = 0;
  quint8 PrsAgeEnd = 100;
  bool IsAgeByUslDate = false;  // no setter: the line starts with it off
  QDate DtCalcAge;
  bool IsDSChecked = false;
  QString DSBeg;
  QString DSEnd;
  bool IsDoctChecked = false;
  QString DoctIdSet;
  bool IsUslGrpChecked = false;
  QString UslGrpIdSet;
  bool IsYearBithChecked = false;
  quint16 YearBithBeg = 2000;
  quint16 YearBithEnd = 2000;
  QDate DtBeg;
  QDate DtEnd;

  QComboBox* cmbBxSelTp;
  TframePrm* framePrmPrsAge;
  TframePrm* framePrmYearBith;
  TframeDtBegDtEnd* frameDtBegDtEnd;
  TframePrm* framePrmUslGrp;
  TframePrm* framePrmDoct;
  TframePrm* framePrmDSBegDSEnd;

  // The mode rule: by age (0) the period and the birth years off, by year of
  // birth (1) the age off; the boxes as the mode demands.
  void cmbBxSelTpClick();

protected:
  void FormShow() override;
  void btnOkClick() override;

private:
  TframePrm* AddLine(const QString& caption, const char* name);
  static void SetFrameEnabled(QWidget* frame, bool enabled);
  std::unique_ptr<TDtMdQry> FDtMdQry;
};
