#pragma once
// TfrmPersSluchEdt "ЗС лечения пациента": the modal editor of one completed
// case of treatment or examination. The window owns a case editing data
// module and does all reading and writing through it; it adds the form
// rules (which lookups are allowed, which controls are shown, the checks
// before a save) and the actions of its pages: referrals, working
// conditions and contraindications, the examination scheme with its prints
// and the visit services of the case with closing through one of them.
//
// The opener creates the window, sets the patient and case on its module
// (DtMd()), opens the case (OpenPrsSl) and shows the window modally;
// Accepted means the case was saved (its id is then DtMd()->PrsSl()->Id()).
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "FormBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TCheckListBox;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdPersSluchEdt;
class TMdExmOptnLst;
class TPrmPrsVisEdt;

class TfrmPersSluchEdt : public TFormBase {
  Q_OBJECT
public:
  TfrmPersSluchEdt(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmPersSluchEdt() override;

  TDtMdPersSluchEdt* DtMd() const { return FDm; }
  // "Отмена": closes after the question on pending changes.
  void reject() override;
  void done(int result) override;

  // Page indexes.
  enum { pgMain, pgDir, pgParams, pgResults, pgScheme, pgVisits };

  void FormShow();
  // The lookup of the focused control's tag; whether it is allowed now.
  void actLookupExecute();
  bool LookupEnabled(int tag) const;
  void actFieldClearExecute();
  void actApplyExecute();
  void actOkExecute();
  // The question on pending changes; true when the window may close.
  bool CloseQuery();
  // The form checks before a save; false when the save must not go on.
  bool CheckForm();

  // Field and control rules.
  void chBxUslPayClick();
  void ApplyPayKindVisibility(bool byPayKindOnly);
  void UslCdExit();
  void DtCreateChange();
  bool SpcOccurExit();
  bool MdExmTpIdSetExit();
  bool OssidHdIdExit();
  void PlcVisClick();
  void MdExmOptnClick();
  void MdExmOptnClear();
  void WorkEnvClear();
  void RsltSlPrfClick();
  void CauseFailLeave();
  void AttrCheckChanged(int row);
  void PageChanged(int page);

  // Page actions.
  void actDirAddExecute();
  void actDirEditExecute();
  void actDirDeleteExecute();
  void actWorkEnvExecute();
  void actWrkEnvExclExecute();
  void actNewPrsDirExecute();
  void actSchemeBuildExecute();
  void actSchemeCheckExecute();
  void actSchemeDeleteExecute();
  void actSchemeCancelExecute();
  void actSchemePostExecute();
  void SetUslExecAll(bool on);
  void PrintScheme(int report);
  void actVisEditExecute();
  void actVisAddExecute();
  void actVisDetachExecute();
  void actVisCloseExecute();
  void actVisReopenExecute();
  void actVisCheckExecute();
  void UpdateActions();

  QTabWidget* pgCtrl;
  QLabel* lblPersDescr;
  QLabel* lblDSStatus;
  QLabel* lblDSDescr;
  QToolButton* spBtnApply;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  // page "Главное"
  QLabel* lblPrsCd;
  QLineEdit* dbEdPrsCd;
  QLabel* lblTppCd;
  QLineEdit* dbEdTppCd;
  QLabel* lblTppName;
  QCheckBox* chBxUslPay;
  QLabel* lblUslCd;
  QLineEdit* dbEdUslCdJoin;
  QLabel* lblUslDescr;
  QLabel* lblSpcOccur;
  QLineEdit* dbEdEhSpcOccurCdSet;
  QLabel* lblSpcOccurDescr;
  QComboBox* cmbBxOssidAccTp;
  QLineEdit* mEdOssidHdId;
  QCheckBox* chBxRehab;
  QComboBox* cmbBxVisGl;
  QComboBox* cmbBxPlcVis;
  QLabel* lblPrsDirCd;
  QLineEdit* dbEdPrsDirCd;
  QToolButton* btnNewPrsDir;
  QLabel* lblPrsDirDescr;
  QLabel* lblRgnPrsDir;
  QLabel* lblRgnPrsDirValue;
  QLabel* lblRgnSelTp;
  QComboBox* cmbBxRgnSelTp;
  QLineEdit* dbEdMonthNextDsp;
  // page "Назначения"
  TDBGridEh* dbgEhPrsSlDir;
  QPushButton* btnDirAdd;
  QPushButton* btnDirEdit;
  QPushButton* btnDirDelete;
  // page "Параметры"
  QLineEdit* dbEdDtCreate;
  QLineEdit* dbEdPodrCdJoin;
  QLabel* lblPodrName;
  QLineEdit* dbEdDoctSpcDescr;
  QLabel* lblRqst;
  QLabel* lblRqstDescr;
  QLabel* lblCntrct;
  QLineEdit* dbEdCntrctDescr;
  QLabel* lblRqstPodr;
  QComboBox* cmbBxRqstPodr;
  QLineEdit* dbEdDtMdExmPrev;
  QLineEdit* dbEdWorkLength;
  QLabel* lblMdExmTpIdSet;
  QLineEdit* dbEdEhMdExmTpIdSet;
  QLabel* lblMdExmTpSetDescr;
  QLabel* lblPrfsDescr;
  QCheckBox* chBxMobile;
  QPlainTextEdit* memWorkEnvDescr;
  QToolButton* btnWorkEnv;
  QToolButton* btnWorkEnvClear;
  QComboBox* cmbBxMdExmOptn;
  QToolButton* btnMdExmOptnClear;
  QLineEdit* dbEdDtPrsCrdBeg;
  QLineEdit* dbEdDtPrsCrdEnd;
  // page "Результаты"
  QLineEdit* dbEdRsltSlDspId;
  QLabel* lblRsltSlDspName;
  TCheckListBox* chLstBxPrsSlAttr;
  QComboBox* cmbBxRsltSlPrf;
  QLabel* lblCauseFail;
  QComboBox* cmbBxExCauseFail;
  QLabel* lblPrsSlWrkEnvExclDescr;
  QPlainTextEdit* memDgnsRslt;
  // page "Схема"
  QToolButton* btnSchemePrint;
  QMenu* pmPrint;
  QPushButton* btnSchemeBuild;
  QPushButton* btnSchemeCheck;
  QPushButton* btnSchemeDelete;
  QPushButton* btnSchemeCancel;
  QPushButton* btnSchemePost;
  QCheckBox* chBxSchmValid;
  QToolButton* btnCheckAll;
  QToolButton* btnUnCheckAll;
  TDBGridEh* dbgEhPrsSlUsl;
  // page "Посещения"
  QPushButton* btnVisDetach;
  QPushButton* btnVisEdit;
  QPushButton* btnVisAdd;
  QPushButton* btnVisClose;
  QPushButton* btnVisReopen;
  QPushButton* btnVisCheck;
  TDBGridEh* dbgEhPrsSlVisMd;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMain(QWidget* page);
  void BuildDir(QWidget* page);
  void BuildParams(QWidget* page);
  void BuildResults(QWidget* page);
  void BuildScheme(QWidget* page);
  void BuildVisits(QWidget* page);
  QLineEdit* BoundEdit(QWidget* owner, const char* name, const char* field, int tag = 0, bool readOnly = false);
  QLabel* BoundLabel(QWidget* owner, const char* name, const char* field);
  void BindAll();
  static std::vector<std::pair<QString, QString>> SchemeColumns(bool dsp);
  void RefreshBound();
  void ShowState();
  void Lookup(int tag);
  void LookupCntrctAnnx();
  void LookupMdExmTp();
  void LookupUsl();
  void FillVisGl();
  void FillPlcVis();
  void ShowPrfsDescr();
  void ShowWorkDescr();
  void ShowMdExmTpDescr();
  void ShowSpcOccur();
  void FillRqstPodr();
  void FillAttrList();
  void FillCauseFail();
  void ApplyCauseFailText(const QString& text);
  void FreeComboObjects();
  void CloseDown();
  bool Save();
  QVariant ComboValue(const QComboBox* box) const;
  bool IsOms() const;
  bool HasRqst() const;
  bool IsClosed() const;
  int CaseId() const;
  void RunVisEdt(bool add);
  bool LoadCaseObject();

  TDtMdPersSluchEdt* FDm;
  TMdExmOptnLst* FMdExmOptnLst;
  std::vector<TDataSource*> FSources;
  bool FClosing = false;
  bool FMdExmTpLoading = false;
};

// The lines printed by the message-log report "MsgLog.fr3" of the Report
// folder under the title; a missing template is shown in an error box.
void PrintMsgLog(const QStringList& lines, const QString& title);
// The referral print's block: the header services of the case's examination
// referrals (no contract) as UslIdSet, CntrctId Null; false with the error shown.
class TAppProcObj;
bool PutMdExmDirUslIdSet(TAppProcObj* proc, int prsSlId);
