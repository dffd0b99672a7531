#pragma once
// TfrmPersVis024 ("Посещение специалиста 024"): the modal window in which a
// paediatrician fills in one visit of a child: on "Прием" the days of
// illness, temperature, complaints, diagnoses and directions; on
// "Профприем" the anamnesis, physical and neuro-psychic development,
// functional state, resistance, chronic disease, BCG scar and feeding;
// below both the status praesens and the health group.
//
// The window owns its TDtMdPersVis024. The toolbar's navigator works on
// dSrcActive, the dataset the user is in (the visit row, or the list grid
// that has the focus, with fewer buttons for the lists that refuse edits);
// F2 posts it and F9 edits it wherever the focus is. The "Выбор" buttons
// hand the visit to its picker and reopen the list; the evaluation buttons
// compute the assessments and post the row. OK saves and closes, a failed
// save keeps the window open; Cancel drops only the edit in progress.
//
// The opener creates it with TFormBase::CreateObj (no owner, the shared
// TDtMdObj), sets PrsCd, VisDt, VisMdCd and PrsDescr, runs ShowModal and
// frees it.
#include "FormBase.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdPersVis024;
class TField;

class TfrmPersVis024 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersVis024(QWidget* owner = nullptr);
  ~TfrmPersVis024() override;

  int VisMdCd = -1;
  int PrsCd = -1;
  QDateTime VisDt;
  QString PrsDescr;
  int DoctCd = -1;  // -1: the prints name the main doctor of the visit's staff set

  int ShowModal() { return exec(); }
  // The window's module, made at the first use.
  TDtMdPersVis024* DtMd();
  // The dataset the navigator and F2 / F9 work on (null when none).
  TDataSet* ActiveDataSet() const;

  // Opening (at show and by "Обновить НД").
  void OpenVisit();
  // Evaluations and pickers.
  void btnGetFRClick();
  void btnNPRClick();
  void btnNPR46Click();
  void btnFuncSostClick();
  void btnGrpZdClick();
  void spBtnGetComplaintClick();
  void spBtnGetStatPreasClick();
  void spBtnGetMedDirClick();
  void spBtnGetPkzNPRClick();
  void spBtnGetPkzNPR46Click();
  void spBtnGetPkzPovClick();
  void actLookupExecute();
  void actFieldClearExecute();
  void btnOkClick();
  // "Печать справки", "По причине": asks for the dates and the cause first.
  void actPrintInformCauseExecute();

  QLabel *lblPrsDescr, *lblVisDt, *lblAge, *lblPersStat;
  QToolBar* tlBar;
  TDBNavigatorExt* DBNavigator;
  QToolButton* tlBtnPrint;
  QMenu* popMnPrint;
  QTabWidget *pgCtrl, *pgCtrlVis, *pgCtrlPrf;
  QWidget *tbShVis, *tbShPrfVis;
  QLineEdit *dbEdIllDayCnt, *dbEdTmprt, *dbEdWeight, *dbEdHeight, *dbEdCircChest, *dbEdCircHead, *dbEdSpringSizeX,
      *dbEdSpringSizeY, *dbEdToothCnt, *dbEdDsunCdChron, *dbEdVcnBcgRsltSize, *dbEdGrpZdCd;
  QLabel *lblVcnBcgRsltSize, *lblSmtchName, *lblGrmnchName, *lblCrcHdName, *lblNprName, *lblNpr46Name, *lblFstName,
      *lblPovPosName, *lblPovNegName, *lblDsNameJoin;
  QComboBox *dbLCmbBxAnmnz, *dbLCmbBxRzstn, *dbLCmbBxVcnBcgRslt, *dbLCmbBxFdTp;
  TDBGridEh *dbgVisMedCmpl, *dbgVisitDS, *dbgVisMedMdDir, *dbgVisMedNPR, *dbgVisMedNPR46Pos, *dbgVisMedNPR46Neg,
      *dbgVisMedPov, *dbgVisMedStPr;
  QToolButton *spBtnGetComplaint, *spBtnGetMedDir, *spBtnGetPkzNPR, *spBtnGetPkzNPR46, *spBtnGetPkzPov,
      *spBtnGetStatPreas;
  QPushButton *btnGetFR, *btnNPR, *btnNPR46, *btnFuncSost, *btnGrpZd, *btnOk, *btnCancel;
  TDataSource* dSrcActive;
  QAction *actLookup, *actFieldClear, *actPrintVis, *actPrintPrfVis, *actPrintMdDir, *actRefreshDS, *actPrintRecom,
      *actPrintMdDirs, *actPrintMdDirGrp, *actPrintMdDirR15, *actPrintInformCause, *actPrintInformAdm,
      *actPrintInformPool, *actPrintInformSport;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A combo box of a fixed enumeration of the look-up module, for an id field.
  struct TLookupBox {
    QComboBox* Box;
    const char* Field;
  };
  // A click runs the handler as the window's buttons do.
  void OnClick(class QAbstractButton* button, void (TfrmPersVis024::*handler)());
  void BuildHead(class QVBoxLayout* lay);
  void BuildActions();
  QWidget* BuildVisPage();
  QWidget* BuildPrfPage();
  QWidget* BuildBottom();
  QComboBox* NewLookupBox(const char* name, const char* table, const char* idField, const char* nameField,
                          const char* field);
  QLineEdit* NewFieldEdit(const char* name, const char* field);
  void BindGrids();
  void SetActive(TDataSet* ds);
  void GridEntered(TDBGridEh* grid);
  void GridLeft(TDBGridEh* grid);
  void ShowNavButtons(bool editButtons, bool insertDelete, int width);
  void RowChanged(TField* field);
  void ShowPersStat();
  void UpdateBcgSize();
  void UpdateActions();
  // The visit row put into edit (for the evaluation buttons).
  TDataSet* EditRow();
  void PostEvaluated();
  // Puts the result of an evaluation that succeeded into the field and posts the row.
  void Evaluate(const char* field, const std::function<bool(QVariant&)>& evaluate);
  // Runs a picker of the visit; on OK reopens the lists.
  template <class T>
  bool RunPicker(int visMdCd, const std::function<void(T*)>& prepare);
  void Reopen(std::initializer_list<TDataSet*> lists);
  int RowVisMdCd();
  double RowAge();

  TDtMdPersVis024* FDm = nullptr;
  std::vector<std::pair<QLineEdit*, const char*>> FBoundEdits;
  TDataSource* FVisSrc;     // the visit row, for the bound boxes and labels
  TDataSource* FMdDirSrc;   // the direction row, for its print action
  std::vector<TLookupBox> FLookupBoxes;
  std::vector<TDBGridEh*> FListGrids;  // lists that refuse edits
};
