#pragma once
// TfrmRefWorkEnv: the work-environment book of one kind (harmful factors or
// kinds of work) as a read-only tree with the services and the
// contraindicating diagnosis ranges of the current node, edited in place.
// Nodes are added at the root or below, edited in TfrmRefWorkEnvEdt,
// deleted, moved under a picked node or to the root; a node's services are
// copied onto another; a service is added to every node of the kind; the
// book is printed, exported to its exchange file and loaded from it, its
// descriptions rebuilt and the unused condition sets removed. Every rule is
// the data module's (TDtMdRefWorkEnv); the window binds its datasets.
#include <QStringList>
#include <vector>

#include "RefPattern.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class TDtMdRefWorkEnv;
class TWorkEnv;

class TfrmRefWorkEnv : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefWorkEnv(QWidget* owner = nullptr);
  ~TfrmRefWorkEnv() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  void actLookupUpdate() override;

  void actWorkEnvInsRootExecute();
  void actWorkEnvInsAfterExecute();
  void actWorkEnvEdtExecute();
  void actWorkEnvDelExecute();
  void actCopyUslExecute();
  void actPasteUslExecute();
  void actMoveRecExecute();
  void actMoveRecInRootExecute();
  void actLookupExecute();
  void actPrintExecute();
  void actDataExportExecute();
  void actDataImportExecute();
  void mnItmUpdWorkEnvDescrClick();
  void mnItmWorkEnvUslAddClick();
  void mnItmClearWorkEnvSetClick();
  void cmbBxEnvKndChange();
  void chBxShowActualClick();
  void chBxExpandAllClick();
  void UpdateOwnActions();
  // Reads the tree again on the key with the window's kind and check boxes.
  bool Refresh(const QVariant& key);

  // The kind's text of the list ("Фактор вредности", "Вид работ").
  QString EnvKndText() const;
  // The exchange file of the kind: written in the private folder, read from
  // the program's Init/XML folder.
  QString ExportFileName() const;
  QString ImportFileName() const;
  // The hint over the services grid: the name in its current column.
  QString UslHint() const;

  TDtMdRefWorkEnv* DtMdRefWorkEnv;
  quint8 EnvKnd = 0;
  QVariant CopiedId = VarNull();

  QComboBox* cmbBxEnvKnd;
  QToolButton* spBtnExtWorkEnvIns;
  QCheckBox* chBxShowActual;
  QCheckBox* chBxExpandAll;
  QGroupBox* grBxWorkEnv;
  TDBGridEh* dbgEhWorkEnv;
  QLabel* lblNameJoin;
  QTabWidget* pgCtrl;
  TDBGridEh* dbgEhWorkEnvUsl;
  TDBGridEh* dbgEhWorkEnvDgnsExcl;
  TDataSource* dSrcWorkEnv;
  TDataSource* dSrcWorkEnvUsl;
  TDataSource* dSrcWorkEnvDgnsExcl;
  QAction* actWorkEnvInsRoot;
  QAction* actWorkEnvInsAfter;
  QAction* actWorkEnvEdt;
  QAction* actWorkEnvDel;
  QAction* actCopyUsl;
  QAction* actPasteUsl;
  QAction* actMoveRec;
  QAction* actMoveRecInRoot;
  QAction* mnItmUpdWorkEnvDescr;
  QAction* mnItmWorkEnvUslAdd;
  QAction* mnItmClearWorkEnvSet;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildHeader();
  void BuildTree();
  void BuildPages();
  void BuildActions();
  TDBGridEh* DetailGrid(const QString& caption, TDataSource* source, int tag, const QString& name);
  void Guarded(const std::function<void()>& work);
  // The editor over the node; on OK the tree is reread on it.
  void EditNode(TWorkEnv& node);
  // Loads the node to act on; when it cannot (deleted on another
  // workstation, or the read failed) says so, refreshes the tree, false.
  bool LoadNode(TWorkEnv& node, int id);
  // The ids of the rows chosen by the indicator column; none: the information box.
  QStringList ChosenIds();
  QVariant CurrentValue(const char* field) const;
  // The grid the focus is in, or null; which dataset is the active one.
  TDBGridEh* FocusedGrid() const;
  void FocusChanged(QWidget* old, QWidget* now);
};
