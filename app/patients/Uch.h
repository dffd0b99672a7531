#pragma once
// TfrmUch: the window "Участок". Its first page keeps the districts of the
// active institution (edited in the grid), the addresses of the current
// district and the houses of the current address, written through the
// district data module; its second page lists the patients attached to the
// district with the district their residence belongs to, and moves the
// selected ones, or a house with its patients, to another district.
//
// Entering a group box (or the patients' page) makes its dataset the
// window's active one: status bar, record count and navigator follow it.
#include "RefPattern.h"

#include <QColor>
#include <QDate>
#include <QVariant>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdUch;
class TfrmAddr;

class TfrmUch : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmUch(QWidget* owner = nullptr);
  ~TfrmUch() override;

  bool IsDataSetSaved() override;
  void CancelDataSetEdits() override;
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void actLookupUpdate() override;

  // Window commands.
  void actUchAddrAddExecute();
  void actUchAddrEditExecute();
  void actUchAddrDelExecute();
  void actUchAddrHsLstExecute();
  void actUchAddrHsAddExecute();
  void actUchAddrHsEditExecute();
  void actUchAddrHsDelExecute();
  void actUchAddrHsMoveExecute();
  void actOpenPrsUchExecute();
  void actMovePrsUchExecute();
  void actLookupExecute();
  void actPrintExecute();

  // The text colour of a cell of the address or population grid (invalid:
  // the grid's own).
  QColor UchAddrCellColor(int row, TField* field) const;
  QColor PrsUchCellColor(int row, TField* field) const;

  TDtMdUch* Dm = nullptr;
  QTabWidget* pgCntrl;
  QWidget* tabUch;
  QWidget* tabPrsUch;
  QGroupBox* gbUch;
  QGroupBox* gbUchAddr;
  QGroupBox* gbUchAddrHs;
  TDBGridEh* dbgEhUch;
  TDBGridEh* dbgEhUchAddr;
  TDBGridEh* dbgEhUchAddrHs;
  TDBGridEh* dbgEhPrsUch;
  TDataSource* dSrcPrsUch;
  QLabel* lblUchDescr;
  QToolBar* toolBarUchAddr;
  QToolBar* toolBarUchAddrHs;
  QMenu* pmUchAddr;
  QMenu* pmUchAddrHs;
  QAction* actUchAddrAdd;
  QAction* actUchAddrEdit;
  QAction* actUchAddrDel;
  QAction* actUchAddrHsLst;
  QAction* actUchAddrHsAdd;
  QAction* actUchAddrHsEdit;
  QAction* actUchAddrHsDel;
  QAction* actUchAddrHsMove;
  QAction* actOpenPrsUch;
  QAction* actMovePrsUch;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildUchPage();
  void BuildPrsUchPage();
  void BuildActions();
  void BindDataModule();
  QAction* NewCommand(const QString& caption, const QString& hint, const std::function<void()>& handler);
  void RunCommand(const std::function<void()>& handler);
  void UpdateCommands();
  // The dataset of the box or page that holds the focus becomes active.
  void FocusMoved(QWidget* now);
  void SetActive(TDataSet* ds);
  // The address dialog at street level on the given ids; null on Cancel.
  std::unique_ptr<TfrmAddr> AskAddr(const QVariant& addrId, const QVariant& strtId);
  void ReopenUchAddr(const QVariant& addrId, const QVariant& strtId);
  QString UchAddrText() const;
  // The house dialog; on OK the house row (appended or edited) takes its parts and is posted.
  void EditHouse(bool append);
  // The move dialog preset from the personal settings; on OK they take its values.
  bool AskMove(QDate& date, int& uchCd, int& linkTp, QString& cause);
  QVariant CurrentUchCd() const;
};
