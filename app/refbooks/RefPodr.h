#pragma once
// TfrmRefPodr: the departments of one institution as a read-only tree with
// the care profiles, bed profiles and care-type variants (their services and
// specialities) of the current department, edited in place; departments are
// added at the top or below, edited in TfrmPodrEdt, deleted with or without
// a replacement and moved under a picked department or to the top. Shown
// modally it is a picker: OK hands back the department's joined code.
#include <vector>

#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class TDtMdRefPodr;

class TfrmRefPodr : public TfrmRefPattern {
  Q_OBJECT
public:
  // The window registry's constructor: the active institution, the program's access object.
  explicit TfrmRefPodr(QWidget* owner = nullptr);
  TfrmRefPodr(QWidget* owner, int lpuId, TDtMdObj* dtMdObj);
  ~TfrmRefPodr() override;

  void SetLPUId(int lpuId);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;

  void actPodrInsExecute();
  void actPodrChildInsExecute();
  void actPodrEdtExecute();
  void actPodrDelExecute();
  void actRecMoveExecute();
  void actRecMoveToRootExecute();
  void actMdHlpTpVarCheckExecute();
  void actLookupExecute();
  void chBxExpandAllClick();
  void UpdateOwnActions();

  TDtMdRefPodr* DtMdRefPodr;
  int LPUId;
  QString ResultCd;

  QToolButton* spBtnExtPodrIns;
  QCheckBox* chBxExpandAll;
  QGroupBox* grBxPodr;
  TDBGridEh* dbgEhPodr;
  QLabel* lblCdJoin;
  QLabel* lblNameJoin;
  QTabWidget* pgCtrl;
  TDBGridEh* dbgEhPodrPrfMed;
  TDBGridEh* dbgEhPodrPrfBed;
  TDBGridEh* dbgEhMedHlpTpVar;
  TDBGridEh* dbgEhMedHlpTpUsl;
  TDBGridEh* dbgEhMedHlpTpMdSpc;
  QAction* actPodrIns;
  QAction* actPodrChildIns;
  QAction* actPodrEdt;
  QAction* actPodrDel;
  QAction* actRecMove;
  QAction* actRecMoveToRoot;
  QAction* actMdHlpTpVarCheck;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void Build();
  void Guarded(const std::function<void()>& work);
  // The editor over the editing query; on OK the tree returns to the row.
  void EditPodr(bool insert);
  // Reopens the tree on the current department.
  void ReopenTree();
  std::vector<int> ChosenIds();
  QVariant CurrentValue(const char* field) const;
  TDBGridEh* DetailGrid(QWidget* parent, TDataSet* ds, int tag, const QString& name);
  TDBGridEh* ActiveDetailGrid() const;
  std::vector<TDataSource*> FSources;
};
