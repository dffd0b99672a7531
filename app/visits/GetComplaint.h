#pragma once
// TfrmGetComplaint ("Жалоба"): ticks any number of complaints of a 024
// visit in one list of three columns; "Очистить все" unticks them all.
#include "GetVisSet.h"

class QToolButton;
class TCheckListBox;
class TDtMdGetComplaint;

class TfrmGetComplaint : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetComplaint(QWidget* owner = nullptr);
  void spBtnUnCheckAllClick();
  TDtMdGetComplaint* DtMd();
  TCheckListBox* chLstBxCmpl;
  QToolButton* spBtnUnCheckAll;

protected:
  void Load() override;
  bool Save() override;
  void Clear() override;

private:
  TDtMdGetComplaint* FDm = nullptr;
};
