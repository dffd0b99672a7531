#pragma once
// TfrmPrmOssidAccKv "Параметры вывода реестра за квартал": the accounts with
// rows of a range of periods (of one region when given) for the register of
// accounts; the year.months step by month with their up-down buttons.
#include "FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdReestr;
class TframeChLstBox;

class TfrmPrmOssidAccKv : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmOssidAccKv(QWidget* owner = nullptr);
  ~TfrmPrmOssidAccKv() override;

  void SetDtMdReestr(TDtMdReestr* dm) { FDm = dm; }
  void SetRgnCd(const QString& rgnCd) { FRgnCd = rgnCd; }
  void SetYrMnBeg(double yrMn) { FYrMnBeg = yrMn; }
  void SetYrMnEnd(double yrMn) { FYrMnEnd = yrMn; }
  void SetShowColBand(bool show) { FShowColBand = show; }
  const QString& RgnCd() const { return FRgnCd; }
  double YrMnBeg() const { return FYrMnBeg; }
  double YrMnEnd() const { return FYrMnEnd; }
  bool ShowColBand() const { return FShowColBand; }
  const QString& AccIdSet() const { return FAccIdSet; }

  // One month forward (up) or back in the year.month edit.
  static void StepYearMonth(QLineEdit* edit, bool up);
  void OssidAccLstOpen();
  void OkClick();

  QLineEdit* edRgnCd;
  QLineEdit* mEdYrMnBeg;
  QLineEdit* mEdYrMnEnd;
  QToolButton* upDnBegUp;
  QToolButton* upDnBegDown;
  QToolButton* upDnEndUp;
  QToolButton* upDnEndDown;
  QPushButton* btnOssidAccLstOpen;
  TframeChLstBox* frameChLstBoxOssidAcc;
  QCheckBox* chBxShowColBand;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FreeItems();
  void UpdateOpenEnabled();
  TDtMdReestr* FDm = nullptr;
  QString FRgnCd;
  double FYrMnBeg = 0, FYrMnEnd = 0;
  bool FShowColBand = true;
  QString FAccIdSet;
};
