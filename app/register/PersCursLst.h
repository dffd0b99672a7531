#pragma once
// TfrmPersCursLst ("Список курсов лечения за период"): the treatment courses
// of the current institution ending in a period (or all of them) over
// TDtMdPersCurs, with the course editor the private setting PrsCsFormTpId
// chooses and three batch checks: courses lacking a referral and the
// services of hospital and day-hospital courses against their
// clinical-statistical group, each offering the faulty course for editing.
#include "FormBase.h"
#include "PersCurs.h"

#include <QDate>
#include <memory>

class QAction;
class QLabel;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdPersCurs;
class TDtMdQry;
class TFindDialog;
class TPerson;
class TStatusBar;

// The period dialog of the report-parameter library over gReportPrm: the
// custom dialog with the period and its on/off box when withCheckBox, else
// the plain period dialog. False when cancelled or the library is missing.
bool ShowReportPeriod(TDtMdObj* dtMdObj, bool withCheckBox);

class TfrmPersCursLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCursLst(QWidget* owner);
  ~TfrmPersCursLst() override;

  TDtMdPersCurs* DtMdPersCurs() const { return FDm; }
  TPrmPrsCsEdt& PrmPrsCsEdt() { return FEd.Prm; }
  TfrmPersCursOMSEdt* OmsEditor() const { return FEd.Oms; }
  TfrmPersCursEdt* CursEditor() const { return FEd.Curs; }

  void actRefreshDSExecute();
  void actPrsCsEdtExecute();
  void actPrsCsDirCheckExecute();
  void actPrsCsUslStacCheckCSGExecute() { CheckCsg(1); }
  void actPrsCsUslDayStacCheckCSGExecute() { CheckCsg(2); }
  void actGetRecordCountExecute();
  void actFindPatternExecute();

  TDBGridEh* dbgEhPersCursLst;
  TDataSource* dSrcPrsCsLst;
  TStatusBar* StatusBar;
  QAction *actPrsCsEdt, *actRefreshDS, *actPrsCsUslStacCheckCSG, *actPrsCsUslDayStacCheckCSG, *actPrsCsDirCheck,
      *actFormClose, *actFindPattern, *actGetRecordCount;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  QAction* NewAction(const char* name, const char* caption, const QKeySequence& key, const char* image,
                     void (TfrmPersCursLst::*handler)());
  void UpdateActions();
  // The block from the current row (patient, course, service group, payment type).
  void FillPrm();
  // The row's patient loaded on the work date into the module's patient; a failure raises its text.
  void LoadPerson();
  // Asks "<text>. Открыть форму для редактирования?"; Yes opens the treatment course editor
  // on the current row. False when the answer was Cancel.
  bool OfferEdit(const QString& text);
  void CheckCsg(int uslGrpCd);
  void Reopen(const QVariant& prsCsId);
  void AfterSave();

  TDtMdQry* FQry = nullptr;
  TDtMdPersCurs* FDm = nullptr;
  std::unique_ptr<TPerson> FPerson;
  TPrsCsEditors FEd;
  QString FCheckText;
  std::unique_ptr<TFindDialog> FFind;
  // The list shown: its period and whether the period applies.
  bool FWithPeriod = true;
  QDate FDtBeg, FDtEnd;
  bool FShownOnce = false;
};
