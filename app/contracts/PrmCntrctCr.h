#pragma once
// TfrmPrmCntrctCr: the parameters of the realisation of a whole contract -
// the date of the services, a diagnosis for every entry and the list of the
// contract's visit services (group 3) to realise, each entry with its own
// TCntrctItmUsl. After OK the date and the caller's list (entries with new
// TCntrctItmUsl objects, owned by the list) hold the choice.
//
// The list window's realisation actions:
//   ExecCntrctCr     - the whole contract: one new visit per chosen entry in
//                      one transaction (TDtMdCntrct::RunCntrctCr).
//   ExecCntrctItmCr  - one item: the course editor (groups 1 and 2) or the
//                      visit editor (group 3) prepared for it.
#include "AppType.h"
#include "FormBase.h"

#include <QDate>
#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TCntrctItmUsl;
class TDataSet;
class TDtMdCntrct;
class TDtMdPersCursEdt;
class TfrmPersCursEdt;
class TfrmPersVisEdt;

class TfrmPrmCntrctCr : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmCntrctCr(QWidget* owner = nullptr);
  ~TfrmPrmCntrctCr() override;

  void SetDtMdCntrct(TDtMdCntrct* dm) { FDm = dm; }
  // The list's item view; the entries are made from its rows of group 3.
  void SetCntrctItm(TDataSet* ds) { FItm = ds; }
  void SetPrsId(int v) { FPrsId = v; }
  void SetUslLst(TStringList* list) { FUslLst = list; }
  void SetDate(const QDate& v) { FDate = v; }
  const QDate& Date() const { return FDate; }

  // Upper-cases and checks the typed diagnosis and hands it to every entry.
  void DsCdExit();
  void SelectFromVis();
  void SelectFromRef();
  void CheckAll(bool on);
  void EditExecute();
  void btnOkClick();
  // The entry's object (owned by the dialog).
  TCntrctItmUsl* EntryUsl(QTreeWidgetItem* item) const;

  QDateEdit* dtPck;
  QLineEdit* edDsCd;
  QLabel* lblDsName;
  QPushButton *btnDsVis, *btnDsRef, *btnDsUpdate;
  QTreeWidget* lvUsl;
  QPushButton *btnCheckAll, *btnUnCheckAll, *btnEdit, *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void UpdateActions();
  void ClearEntries();
  TDtMdCntrct* FDm = nullptr;
  TDataSet* FItm = nullptr;
  int FPrsId = -1;
  TStringList* FUslLst = nullptr;
  QDate FDate;
  std::vector<std::unique_ptr<TCntrctItmUsl>> FEntries;
};

// "Добавить реализацию для договора" on the list's current contract and its
// item view; false when nothing was written.
bool ExecCntrctCr(QWidget* owner, TDtMdCntrct* dm, int cntrctId, int prsId, TDataSet* itm);

// The editors the list window keeps for the single-item realisation.
struct TCntrctCrEditors {
  TPrmPrsVisEdt VisPrm;
  TPrmPrsCsEdt CsPrm;
  TDtMdPersCursEdt* CsDm = nullptr;
  TfrmPersCursEdt* CsForm = nullptr;
  TfrmPersVisEdt* VisForm = nullptr;
  TStringList* WindowList = nullptr;
  QToolBar* WindowBar = nullptr;
};

// The contract values the single-item realisation hands on.
struct TCntrctCrCntrct {
  int PrsId = -1;
  QVariant PodrId;
  QDate DtBeg;
};

// "Добавить реализацию для услуги" on the item view's current row: the
// service group whose editor was opened (1, 2 or 3), 0 when none was.
int ExecCntrctItmCr(QWidget* owner, TDtMdCntrct* dm, const TCntrctCrCntrct& cntrct, TDataSet* itm,
                    TCntrctCrEditors& editors);
