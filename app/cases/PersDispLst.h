#pragma once
// TfrmPersDispLst: the non-modal journal of the patients under dispensary
// observation on a date (today) over TDtMdPersDispLst. A row is changed in
// the record editor TfrmPersDspEdt on its own TDtMdPersDsp; a row with a
// removal cause but no end date is drawn in red.
#include "FormBase.h"

#include <QDate>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class TDBGridEh;
class TDBNavigatorExt;
class TDtMdPersDispLst;
class TPerson;
class TStatusBar;

class TfrmPersDispLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersDispLst(QWidget* owner = nullptr);
  ~TfrmPersDispLst() override;

  TDtMdPersDispLst* DtMdPersDispLst();
  TPerson* Person();
  const QDate& ListDt() const { return FListDt; }

  void actRefreshExecute();
  void actEditExecute();
  void actRecCountExecute();
  void UpdateActions();
  // A row with a removal cause and no end date.
  bool IsRowRed(int row) const;

  TDBNavigatorExt* dbNav;
  TDBGridEh* dbgEhPrsDspLst;
  QLabel* dbTxtDSName;
  TStatusBar* stBar;
  QMenu* pmPrsDspLst;
  QAction *actClose, *actRefresh, *actEdit, *actRecCount;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildControls();
  bool HasRows() const;
  // The patient of the current row loaded on the work date.
  bool LoadRowPerson();

  TDtMdPersDispLst* FDm = nullptr;
  std::unique_ptr<TPerson> FPerson;
  QDate FListDt;
};
