#pragma once
// TfrmPersVis ("Посещение (ЛПУ: %s, %s)"): every visit of one patient in the
// active institution, the services of the current visit and the diagnoses
// of the current service, painted by the state of their registry period and
// filtered by a begin date and payment kinds (TDtMdPersVis). Visits,
// services and diagnoses are added and changed in the visit editor and
// deleted here; a visit is copied (also for a team of doctors), a service
// moved to another visit. The window also reaches the medical records,
// contraception, dispensary registration, the drug rows, the course list
// and the visit prints.
//
// Entry points: the register, the visit lists and the booking sheet get it
// through TFormFacade::GetForm (registered as "TfrmPersVis"), call SetPerson
// before showing it, and may replace the handler of actVisMedIns (the
// booking sheet fills Prm for a visit made from a booking). cWmRefresh
// reloads the lists on the visit, service and diagnosis of Prm; closing
// sends cWmFormFree with code 4 to the owner.
#include "AppType.h"
#include "FormBase.h"
#include "UnPerson.h"

#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QWidget;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdDrugCOVID;
class TDtMdPersVis;
class TDtMdQry;
class TPerson;
class TStatusBar;
class TframeDrugCOVID;

class TfrmPersVis : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersVis(QWidget* owner = nullptr);
  ~TfrmPersVis() override;

  // The patient (not owned); before the window is shown.
  TfrmPersVis* SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  TDtMdPersVis* DtMdPersVis() const { return FDm; }
  // The block handed to every visit editor opened from here.
  TPrmPrsVisEdt Prm;

  // The lists again on the kept visit, service and diagnosis (each activation).
  void FormActivate();
  // The patient line of the header, from the window's object.
  void ShowPersDescr();
  // cWmRefresh: the keys of Prm kept, the lists reloaded on them, the
  // reminder of a missing oncology case.
  void WMRefresh();
  void UpdateActions();

  // The handlers of the actions.
  void actRefreshDSExecute();
  void actParamsExecute();
  void actVisMedInsExecute();
  void actVisMedEdtExecute();
  void actVisMedDelExecute();
  void actVisMedCopyExecute();
  void actVisMedGrpCopyExecute();
  void actVisMedDirExecute();
  void actPersCrdExecute();
  void actVisUslInsExecute();
  void actVisUslEdtExecute();
  void actVisUslDelExecute();
  void actVisUslMoveExecute();
  void actVisUslRsExecute();
  void actVisDSInsExecute();
  void actVisDSEdtExecute();
  void actVisDSDelExecute();
  void actPersDspInpExecute();
  void actPrsEPMRInsExecute();
  void actPrsEPMREdtExecute();
  void actPrsEPMCExecute();
  void actPrsSlOncExecute();
  void actPrsGinExecute();
  void actPrsPediatrExecute();
  // The template of a new medical record, Null when none was chosen (said).
  QVariant SelectEPMRTp();

  QLabel* lblPersDescr;
  QLabel* dbTxtVisMdAgeExt;
  QWidget* pnlPrsContrDescr;
  QLabel* dbTxtContrDescr;
  QGroupBox* grBxVisMed;
  QGroupBox* grBxVisUsl;
  QGroupBox* grBxVisDS;
  TDBGridEh* dbgEhVisMed;
  TDBGridEh* dbgEhVisUsl;
  TDBGridEh* dbgEhVisDS;
  QLabel *dbTxtSpcOccur, *dbTxtPrsSl, *dbTxtCntrct, *dbTxtMdPrsSetDir;
  QTabWidget* pgCtrl;
  QWidget *tbShVisUsl, *tbShDrug, *tbShPrsCs;
  TframeDrugCOVID* frameDrugCOVID;
  QListWidget* lstBxPrsCsLst;
  TStatusBar* StatusBar;
  QMenu *popMnVisMed, *popMnVisUsl, *popMnVisDS;
  QAction *actViewContr, *actViewPrsCs;

  QAction *actFormClose, *actRefreshDS, *actParams;
  QAction *actVisMedIns, *actVisMedEdt, *actVisMedDel, *actVisMedCopy, *actVisMedGrpCopy, *actVisMedDir,
      *actVisMdDDTalonPrint, *actPersCrd;
  QAction *actVisUslIns, *actVisUslEdt, *actVisUslDel, *actVisUslMove, *actVisUslRs;
  QAction *actVisDSIns, *actVisDSEdt, *actVisDSDel, *actPersDspInp;
  QAction *actPrsEPMRIns, *actPrsEPMREdt, *actPrsEPMC, *actPrsSlOnc, *actPrsGin, *actPrsPediatr;

protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildActions();
  void BuildControls();
  QGroupBox* NewGroup(const QString& title, const char* name, TDBGridEh*& grid, const char* gridName,
                      TDataSource* source, QMenu*& menu, const QList<QAction*>& items, const QList<QAction*>& buttons);
  void FormShow();
  // OpenVisMed with the private settings on the visit.
  bool OpenVisMed(int visMdCd);
  // The kept service and diagnosis located.
  void LocateKept();
  void FillPrsCsLst();
  // The visit editor on a block filled by the opener's row of the table.
  void OpenEditor(int visMdId, bool withUsl, bool withDS, quint8 focusKind, quint8 visMode, quint8 uslMode,
                  quint8 dsMode);
  // A deletion through a temporary visit edit module; false (shown) when the patient does not load.
  bool DeleteWith(const std::function<bool(class TDtMdPersVisEdt&)>& work, bool ownTransaction);
  void OncoReminder();
  void CurrentVisitChanged();
  void HandDrugFrame();
  void GroupFocus(QWidget* now);
  QVariant Cur(TDataSet* ds, const char* field) const;
  int CurVisMd() const;
  bool Rows(TDataSet* ds) const;

  // The grids on the module's queries, each showing its columns.
  void BindGrids();

  std::vector<std::pair<TDBGridEh*, std::vector<std::pair<QString, QString>>>> FColumns;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TDtMdPersVis* FDm = nullptr;
  TDtMdDrugCOVID* FDtMdDrugCOVID = nullptr;
  TDataSource *FSrcVisMed, *FSrcVisUsl, *FSrcVisDS, *FSrcContr;
  TDataSet* FActive = nullptr;
  QPointer<TFormBase> FPrsSlOnc;
  int FKeptVisMd = -1;
  QVariant FKeptUsl, FKeptDS;
  bool FShown = false;
};
