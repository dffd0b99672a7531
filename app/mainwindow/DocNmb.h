#pragma once
// TfrmDocNmb: the window "Нумератор". The document counters of the active
// institution for one document kind (edited in the grid), the bin of the
// numbers released by deleted documents of the current counter, emptying
// the bin of one date, and resetting a counter to the start of a free range
// of numbers. Entering a group makes its dataset the window's active one.
#include "RefPattern.h"

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class TDtMdDocNmb;

class TfrmDocNmb : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmDocNmb(QWidget* owner = nullptr);
  ~TfrmDocNmb() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  TDtMdDocNmb* DtMdDocNmb() const { return FDm; }

  // Handlers (public for the tests).
  void cmbBxDocNmbTpClick();
  void actGetDocNmbLastExecute();
  void spBtnExtClearTrashClick();
  void UpdateCommands();

  QComboBox* cmbBxDocNmbTp;
  QGroupBox* grBxDocNmb;
  QGroupBox* grBxDocNmbDel;
  TDBGridEh* dbgEhDocNmbDel;
  QAction* actGetDocNmbLast;
  QPushButton* btnGetDocNmbLast;
  QPushButton* spBtnExtClearTrash;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BindDataModule();
  void FocusMoved(QWidget* now);
  int CurrentKind() const;
  void Run(const std::function<void()>& work);

  TDtMdDocNmb* FDm = nullptr;
  TDataSource* dSrcDocNmbDel;
};
