#pragma once
// TfrmPersSluch "Случай лечения": the non-modal window of one patient's
// cases in the current institution, with the visit services bound to the
// current case and the patient's free ones. Cases are added, changed,
// deleted, closed and reopened, services bound and unbound, examination
// results and questionnaires entered and the case documents printed; each
// action that changes one case works through a case editing data module of
// its own. The list data are a TDtMdPersSluch owned by the window.
#include "AppType.h"
#include "FormBase.h"
#include "UnPerson.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QItemSelectionModel;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdPersSluch;
class TDtMdPersSluchEdt;
class TIBQuery;
class TPerson;
class TStatusBar;

class TfrmPersSluch : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersSluch(QWidget* owner = nullptr);
  ~TfrmPersSluch() override;

  // The patient whose cases are shown (not owned); before the window is shown.
  void SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  TDtMdPersSluch* DtMd();
  TPrmPrsVisEdt* PrmVisEdt() { return &FPrmVisEdt; }
  // The order text of the case list for a sorted column: ascending or
  // descending by the period, the case or (any other column) the begin date.
  static QString OrderText(const QString& fieldName, Qt::SortOrder order);

  void actRefreshExecute();
  void actEditExecute();
  void actAddExecute();
  void actDeleteExecute();
  void actCloseCaseExecute();
  void actUncloseCaseExecute();
  void actMdExmExecute();
  void actAnswExecute();
  void actAnswRsltExecute();
  void actPrsSlOncExecute();
  void actLinkExecute();
  void actUnlinkExecute();
  // The visit editor: a new service of the case, a service of the case, a free service.
  void actVisAddExecute();
  void actVisSluchEditExecute();
  void actVisMedEditExecute();
  void Print(int report);
  // Enables the actions by the current rows (the Update handlers).
  void UpdateActions();
  // A click on a title button: the sort indicator and the list reopened in that order.
  void SortByColumn(int section);

  // Page indexes.
  enum { pgVisMed, pgVisSluch };

  QLabel* lblPersDescr;
  QToolBar* tlBar;
  TDBGridEh* dbgEhPersSluch;
  TDBGridEh* dbgEhPersVisMed;
  TDBGridEh* dbgEhPersVisSluch;
  QTabWidget* pgCtrl;
  QLabel *lblSizeName, *lblSpcOccur, *lblAcctTp, *lblRsltSlDsp, *lblVisGl, *lblUetQtty;
  QLabel *lblVisMedStaff, *lblVisMedTpp, *lblVisMedRsltObr, *lblVisSluchStaff, *lblVisSluchRsltObr;
  QMenu* pmExtra;
  QMenu* pmPrint;
  QToolButton* btnPrint;
  TStatusBar* stBar;
  QAction *actRefresh = nullptr, *actClose = nullptr, *actEdit = nullptr, *actAdd = nullptr, *actDelete = nullptr;
  QAction *actCloseCase = nullptr, *actUncloseCase = nullptr, *actMdExm = nullptr, *actAnsw = nullptr,
          *actAnswRslt = nullptr, *actPrsSlOnc = nullptr;
  QAction *actLink = nullptr, *actUnlink = nullptr, *actVisAdd = nullptr, *actVisSluchEdit = nullptr,
          *actVisMedEdit = nullptr;
  // The prints in menu order: 81, 40, 57, 73, 77, 58, 42.
  QList<QAction*> PrintActions;
  TDataSource* dSrcActive;
  TDataSource* dSrcPersVisMed;
  TDataSource* dSrcPersVisSluch;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;  // maximising stays below the main form

private:
  void BuildControls();
  void BuildGrids();
  void BuildMenus();
  QAction* NewAction(const QString& caption, const char* name, const QKeySequence& key, const char* image,
                     void (TfrmPersSluch::*run)());
  void ShowColumns();
  void RowChanged();
  TIBQuery* Cases() const;
  bool HasCases() const;
  bool Editable() const;
  bool Open() const;  // the current case has no end date
  int CaseId() const;
  QString PersonDescr() const;
  // A case editing module with the current case open; null when it does not open.
  std::unique_ptr<TDtMdPersSluchEdt> OpenCaseModule();
  // The case editor on a module loaded with the patient; Accepted when saved.
  bool RunCaseEditor(int prsSlId, int prsCd, int& savedId);
  // After a saved case: the reminder of an oncology case when its services
  // have oncology diagnoses and no oncology record exists for it.
  void RemindPrsSlOnc(int prsSlId);
  template <class TWin>
  void RunAnswWindow(bool results);
  void RunVisEdt(const TPrmPrsVisEdt& prm, int visMdId);
  QStringList SelectedVisUslIds(TDBGridEh* grid) const;
  void LinkOrUnlink(bool link);

  std::unique_ptr<TDtMdPersSluch> FDm;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TPrmPrsVisEdt FPrmVisEdt;
  int FSortSection = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
  QString FOrderText;
  bool FShown = false;
  int FMainFormHeight = 0;  // taken at creation
  QItemSelectionModel* FSelModels[2] = {nullptr, nullptr};
};
