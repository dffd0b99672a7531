#pragma once
// TfrmMedPrepPriceEdt ("Стоимость лекарственного препарата") and
// TfrmMedPrepSchEdt ("Схема применения лекарственного препарата"): the modal
// edits of one price and one application scheme of a medicine over their
// model objects. "Ok" writes the row in one transaction; a refusal (a row
// of that begin date, or code and begin date, already there included) keeps
// the dialog open with its message.
#include "FormBase.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TMedPrepPrice;
class TMedPrepSch;

// The begin and end dates shared by both dialogs.
class TfrmMedPrepDatedEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMedPrepDatedEdt(QWidget* owner = nullptr);
  QDateEdit* dtpDtBeg;
  QCheckBox* chBxDtEnd;
  QDateEdit* dtpDtEnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void AddDateRows(class QFormLayout* form);
  void ShowDates(const QDate& beg, const QVariant& end);
  QVariant DtEndValue() const;
  // Posts in one write transaction; false (rolled back) with the message shown.
  bool PostInTrans(class TObjModel* model, const QString& duplicateText);
  virtual void OkClick() = 0;
  void SetEndEnabled(bool on);
};

class TfrmMedPrepPriceEdt : public TfrmMedPrepDatedEdt {
  Q_OBJECT
public:
  explicit TfrmMedPrepPriceEdt(QWidget* owner = nullptr);
  void SetMedPrepPrice(TMedPrepPrice* price) { FPrice = price; }
  QLineEdit* edPrice;

protected:
  void showEvent(QShowEvent* event) override;
  void OkClick() override;

private:
  TMedPrepPrice* FPrice = nullptr;
};

class TfrmMedPrepSchEdt : public TfrmMedPrepDatedEdt {
  Q_OBJECT
public:
  explicit TfrmMedPrepSchEdt(QWidget* owner = nullptr);
  void SetMedPrepSch(TMedPrepSch* sch) { FSch = sch; }
  QLineEdit* edMdThrSchCd;
  QLineEdit* edCdExt;

protected:
  void showEvent(QShowEvent* event) override;
  void OkClick() override;

private:
  TMedPrepSch* FSch = nullptr;
};
