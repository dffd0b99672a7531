#pragma once
// TfrmRefDiagns: the window "Диагноз" over the diagnosis tree, one level at
// a time: "Следующий уровень" enters the current row (when the level is the
// top one or its parent is a header), "Предыдущий уровень" and the trail of
// the levels entered go back; rows are edited in place, moved under a row
// chosen in the picker, and the list is printed (user report 48).
#include "RefPattern.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TDtMdRefDiagns;

class TfrmRefDiagns : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefDiagns(QWidget* owner = nullptr);
  TfrmRefDiagns(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefDiagns() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  void actLevelDownExecute();
  void actLevelUpExecute();
  // Back to the level of a trail entry, dropping it and the entries after it.
  void JumpToTrail(int index);
  void actMoveExecute();
  void actPrintExecute();
  void UpdateOwnActions();

  TDtMdRefDiagns* DtMdRefDiagns;
  TDBGridEh* dbgEhDiagns;
  QLabel* lblDescr;
  QTreeWidget* lstVwIdPar;  // "Состояние предыдущего уровня"
  QAction* actMove;

  static constexpr int cDiagnsReport = 48;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void SetLevelState(const QVariant& parentId, const QVariant& parentCd, int level);
  QVariant CurrentValue(const char* field) const;
};
