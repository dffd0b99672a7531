#pragma once
// TfrmOssidAccLst "Счет": the accounts with rows of one period with their
// sums, and the printing of that list from "OssidAccLst.fr3". Each entry of
// the list owns the account record made from its row.
#include "FormBase.h"
#include "ReestrDialogs.h"

#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;
class QWidget;
class TDtMdReestr;
class TIBQuery;
class TOssidAcc;

class TfrmOssidAccLst : public TFormBase, public IOssidAccLstForm {
  Q_OBJECT
public:
  explicit TfrmOssidAccLst(QWidget* owner = nullptr);
  ~TfrmOssidAccLst() override;

  void SetDtMdReestr(TDtMdReestr* dm) override { FDm = dm; }
  void SetQry(TIBQuery* query) override { FQry = query; }
  void SetOssidHdId(int id) override { FOssidHdId = id; }
  // Refills the list from the account query; selects the account accId, the first one for -1.
  void FillLst(int ossidHdId, int accId);
  // The record of the selected entry, or nullptr.
  TOssidAcc* SelectedAcc() const;
  void PrintClick();

  QTreeWidget* lstVwOssidAcc;
  QWidget* pnlBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnPrint;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  TDtMdReestr* FDm = nullptr;
  TIBQuery* FQry = nullptr;
  int FOssidHdId = 0;
  std::vector<std::unique_ptr<TOssidAcc>> FAccs;
};
