#pragma once
// TfrmRepName: the report names of the doctors' referrals ("Имя отчета"),
// edited in place; renaming or deleting one keeps the referral templates in step.
#include "DoctorBook.h"

class TDtMdRepName;

class TfrmRepName : public TfrmDoctorBookBase, public IRefusingForm {
  Q_OBJECT
public:
  explicit TfrmRepName(QWidget* owner = nullptr);
  bool AllowShow() const override { return Opened; }

  TDtMdRepName* DtMd;
  bool Opened = false;

protected:
  void closeEvent(QCloseEvent* event) override;
};
