#pragma once
// TfrmPrmOssidAccKv "Параметры вывода реестра за квартал": the accounts with
// rows of a range of periods (of one region when given) for the register of
// accounts; the year.months step by month with their up-down buttons.
#include "FormBase.h"
#include "ReestrDialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdReestr;
class TframeChLstBox;

class TfrmPrmOssidAccKv : public TFormBase, public IPrmOssidAccKvForm {
  Q_OBJECT
public:
  explicit TfrmPrmOssidAccKv(QWidget* owner = nullptr);
  ~TfrmPrmOssidAccKv() override;

  void SetDtMdReestr(TDtMdReestr* dm) override { FDm = dm; }
  void SetRgnCd(const QString& rgnCd) override { FRgnCd = rgnCd; }
  void SetYrMnBeg(double yrMn) override { FYrMnBeg = yrMn; }
  void SetYrMnEnd(double yrMn) override { FYrMnEnd = yrMn; }
  void SetShowColBand(bool show) override { FShowColBand = show; }
  QString RgnCd() const override { return FRgnCd; }
  double YrMnBeg() const override { return FYrMnBeg; }
  double YrMnEnd() const override { return FYrMnEnd; }
  bool ShowColBand() const override { return FShowColBand; }
  QString AccIdSet() const override { return FAccIdSet; }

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
