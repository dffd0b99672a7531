#pragma once
// TfrmRefJob: the enterprises as a read-only tree (the tree table of the
// reference data module), edited one row at a time through TJob and its
// editor: add at the root or below, edit, delete with replacement, move
// under a picked enterprise or to the root, align the codes, rebuild the
// joined descriptions, the contracts of an enterprise, the printed list
// (standard report 43) and the request departments of its requests.
#include <QPointer>
#include <vector>

#include "RefPattern.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TDataSource;
class TJob;
class TPerson;

class TfrmRefJob : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefJob(QWidget* owner = nullptr);
  ~TfrmRefJob() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;

  void actAddRootExecute();
  void actAddChildExecute();
  void actEditExecute();
  void actDeleteExecute();
  void actMoveExecute();
  void actMoveRootExecute();
  void actCntrctExecute();
  void actAlignCodesExecute();
  void actUpdDescrExecute();
  void chBxExpandAllClick();
  void actRqstPodrDeleteExecute();
  void actPrintExecute();
  // A click on a column title: the code and name columns order the tree.
  void TitleClick(int column);
  void UpdateOwnActions();

  TDBGridEh* dbgEhJob;
  TDBGridEh* dbgEhRqstPodr;
  QLabel* lblCdJoin;
  QLabel* lblNameJoin;
  QToolButton* btnAdd;
  QToolButton* btnMove;
  QCheckBox* chBxExpandAll;
  QAction* actAddRoot;
  QAction* actAddChild;
  QAction* actEdit;
  QAction* actDelete;
  QAction* actMove;
  QAction* actMoveRoot;
  QAction* actCntrct;
  QAction* actAlignCodes;
  QAction* actUpdDescr;
  QAction* actRqstPodrDelete;
  QPointer<TFormBase> CntrctForm;  // cleared when the contracts window closes and frees itself

  static constexpr int cCdWidth = 6;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  // The editor over the enterprise; on OK the tree is reread and the row found.
  void EditJob(TJob& job);
  // The JOB_IDs of the rows chosen by the indicator column; none: the
  // information text.
  std::vector<int> ChosenIds();
  void MoveChosen(const std::vector<int>& ids, const QVariant& parentId, qint16 parentLev);
  void GridDblClickJob();
  QVariant CurrentValue(const char* field) const;

  TPerson* FPerson;
  TDataSource* FSrcRqstPodr;
  int FSortColumn = -1;
  bool FSortAsc = false;
};
