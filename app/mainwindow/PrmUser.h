#pragma once
// TfrmPrmUser: the modal dialog "Параметры пользователя", the user's
// personal settings on six tabs: general entry options and the working
// date, the defaults of new visits, courses, contracts and examination
// cases, and the cash-register settings with the register's shift and
// report operations. The values live in the global settings objects; OK
// checks the typed codes and writes PRIVVARS.INI and CRMPRM.INI.
#include "FormBase.h"
#include "StrList.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAppProcObj;
class TCheckListBox;
class TDtMdQry;

class TfrmPrmUser : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmUser(QWidget* owner = nullptr);
  ~TfrmPrmUser() override;
  // The dialog on the database access object, its creation step done.
  static TfrmPrmUser* Create(QWidget* owner, TDtMdObj* dtMdObj);

  // The three staff-set fields.
  enum TMdPrsSetField { msVisit, msCourse, msCourseOper, msFieldCount };
  int HeldMdPrsSetId(TMdPrsSetField field) const { return FMdPrsSet[field].Id; }

  void btnOkClick();
  void btnAddrDefaultClick();
  // The department-code edit of the visit or course tab when it is left.
  void PodrCdExit(QLineEdit* edit, QLabel* name);
  void PodrCdLookup(QLineEdit* edit, QLabel* name);
  void MdPrsSetSelect(TMdPrsSetField field);
  void MdPrsSetClear(TMdPrsSetField field);
  void DsCdExit(QLineEdit* edit);
  // False (shown, the focus back in the edit) when the operation code is refused.
  bool OperCdExit(QLineEdit* edit);
  void OperCdLookup(QLineEdit* edit);
  void CntrctAnnxLookup();
  void CntrctAnnxClear();
  void UslPriceTpChange();
  void UslTpClick();
  void CrmSetupClick();
  // "Закрыть смену" (1), "Сформировать X-отчет" (0), "Статистика ОФД" (5).
  void CrmOpClick(int op);
  void CrmVersionClick();

  QTabWidget* pgCntrl;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  // "Общая"
  QCheckBox *chBxFourDigitYear, *chBxSNILSMask, *chBxLookupIncLocate, *chBxPrsScStInCode, *chBxUslPolicy,
      *chBxAlignCenter;
  QLineEdit* edAddrDefault;
  QPushButton* btnAddrDefault;
  TCheckListBox* chLstBxUslTp;
  QButtonGroup* rdGrpDtWork;
  QRadioButton *rdBtnDtWorkToday, *rdBtnDtWorkUser;
  QDateEdit* dtPckrDtWork;
  // "Поликлиника"
  QComboBox *cmbBxVisUsl, *cmbBxVisTpp, *cmbBxVisGl, *cmbBxVisRsltObr, *cmbBxVisIshdZab, *cmbBxVisMdHlpFrm,
      *cmbBxVisDsCh, *cmbBxVisUslGrp;
  QLineEdit *edVisDs, *edVisPodrCd, *edVisCntrctAnnx, *edVisMdPrsSet, *edVisOperCd;
  QLabel* lblVisPodrName;
  QPushButton *btnVisDs, *btnVisPodr, *btnVisCntrctAnnx, *btnVisCntrctAnnxClear, *btnVisMdPrsSet,
      *btnVisMdPrsSetClear, *btnVisOper, *btnVisOperClear;
  QCheckBox *chBxVisInitRec, *chBxVisGetDSChar, *chBxVisCheckDspUch;
  QButtonGroup* rdGrpVisUslSel;
  // "Курс лечения"
  QComboBox *cmbBxCsFormTp, *cmbBxCsUsl, *cmbBxCsTpp, *cmbBxCsIshdZab, *cmbBxCsRsltObr, *cmbBxCsUslGrp,
      *cmbBxCsMdHlpFrm, *cmbBxCsPrfBd;
  QLineEdit *edCsPodrCd, *edCsDs, *edCsMdPrsSet, *edCsOperCd, *edCsMdPrsSetOper, *edCsHistPrefix;
  QLabel* lblCsPodrName;
  QPushButton *btnCsPodr, *btnCsDs, *btnCsMdPrsSet, *btnCsMdPrsSetClear, *btnCsOper, *btnCsOperClear,
      *btnCsMdPrsSetOper, *btnCsMdPrsSetOperClear;
  QCheckBox* chBxCsInitRec;
  // "Договор"
  QComboBox *cmbBxCnUslPriceTp, *cmbBxCnTpp, *cmbBxCnPKnd, *cmbBxCnPodr, *cmbBxCnDoctSpc;
  QLabel* lblCnTpp;
  QCheckBox* chBxCnInitRec;
  // "Случай обследования"
  QComboBox *cmbBxExMdExmTp, *cmbBxExUsl, *cmbBxExPodr, *cmbBxExDoctSpc, *cmbBxExTpp;
  QCheckBox* chBxExInitRec;
  // "ККМ"
  QComboBox *cmbBxCrmDriver, *cmbBxCrmDev;
  QCheckBox* chBxCrmTestMode;
  QPushButton *btnCrmSetup, *btnCrmCloseShift, *btnCrmXReport, *btnCrmOFDStat, *btnCrmVersion;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // the lists' value objects freed
  bool eventFilter(QObject* watched, QEvent* event) override;  // leaving the code edits

private:
  struct TMdPrsSet {
    int Id = -1;
    QLineEdit* Edit = nullptr;
    QLineEdit* PodrEdit = nullptr;  // the department filter's edit
  };
  void BuildPublic();
  void BuildVisit();
  void BuildCourse();
  void BuildContract();
  void BuildExam();
  void BuildCrm();
  QComboBox* NewList(QGridLayout* grid, int row, const QString& caption);
  QPushButton* NewButton(const QString& caption);
  void ConnectControls();

  void ShowPublic();
  void ShowVisit();
  void ShowCourse();
  void ShowContract();
  void ShowExam();
  void ShowCrm();
  void StorePublic();
  void StoreVisit();
  void StoreCourse();
  void StoreContract();
  void StoreExam();
  void StoreCrm();

  // The box filled by the filler, its value selected.
  void Fill(QComboBox* box, const std::function<bool(TStringList&)>& filler, const QVariant& value);
  void FillUsl(QComboBox* box, int uslGrpCd, const QString& sellers, const QVariant& value);
  void FillDoctSpc(QComboBox* box, int podrId, const QVariant& value);
  void ShowMdPrsSet(TMdPrsSetField field, int id);
  void ShowAddrDefault(const QString& text, bool bold);
  QString CheckedUslTps() const;
  // The normalised operation code of the edit; raises the lookup's error.
  QString CheckOperCd(QLineEdit* edit) const;
  // Raises the check's error for a typed code no department of the institution has.
  void CheckPodrCd(QLineEdit* edit) const;
  void TakeCrmLists();
  void TakeUslTps();
  void EnsureServices();

  TDtMdQry* FQry = nullptr;
  TAppProcObj* FAppProcObj = nullptr;
  TMdPrsSet FMdPrsSet[msFieldCount];
  std::vector<QComboBox*> FLists;
  TStringList FUslTpItems{true};  // the service types of the check list
  bool FFillingUslTp = false;
};

// The text of an operation-code edit without blanks and without one trailing ".".
QString OperCdEditText(const QLineEdit* edit);
