#pragma once
// TfrmExtraNotifEdt ("Экстренное извещение"): the modal editor of one
// emergency notification on the caller's TDtMdExtraNotif (whose patient is
// set): the bound controls, the code lists, the source-of-data rule, the
// lookups of the tagged fields (1 diagnosis, 2 confirming institution, 3
// specialty, 4 service group, 5 detecting institution, 6 laboratory
// studies), the clear of the focused field, and OK with its checks and the
// write of the notification with its studies. The caller frees the window.
#include "FormBase.h"

#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDataSource;
class TDtMdExtraNotif;
class TField;

class TfrmExtraNotifEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmExtraNotifEdt(QWidget* owner);
  ~TfrmExtraNotifEdt() override;

  void SetDtMdExtraNotif(TDtMdExtraNotif* dm) { FDm = dm; }
  // The notification to edit; Null for a new one.
  void SetExNtfId(const QVariant& id) { FExNtfId = id; }
  const QVariant& ExNtfId() const { return FExNtfId; }
  // 0 a new record, 1 a change (the default).
  void SetEdtMode(int mode) { FEdtMode = mode; }

  void actOkExecute();
  void actCancelExecute();
  void actLookupExecute();
  // The lookup of a tagged control (its "..." button): the focus goes to it first.
  void LookupFor(QWidget* box);
  void actFieldClearExecute();
  // The laboratory check list; OK replaces the studies.
  void LabStudyDialog();
  // "Источник данных:": 1 disables the medical examination, 2 enables it.
  void DtSrcInfRule();

  QLabel *lblPersDescr, *lblDSStatus;
  QDateEdit *dbDtEdExNtfDt, *dbDtEdExNtfDtDs;
  QLineEdit *dbEdExNtfNmb, *dbEdDSUnCd, *dbEdLpuConf, *dbEdLpuFind, *dbEdMdSpcCd, *dbEdUslGrpId, *edLabStudy;
  QLabel *lblMdSpcName, *lblUslGrpName;
  QPlainTextEdit* dbMemoDsName;
  QGroupBox* rdGrpDtSrcInf;
  QRadioButton *rdBtnDtSrcInf1, *rdBtnDtSrcInf2;
  QLabel *lblMedViewTp, *lblPregncyTime;
  QComboBox *cmbBxInfectPath, *cmbBxInfectSpecif, *cmbBxMedViewTp, *cmbBxPersCateg, *cmbBxPregncyTime, *cmbBxCategJob;
  QCheckBox *dbChBxReinf, *dbChBxKaol, *dbChBxLpuOtherReq;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction *actOk, *actCancel, *actLookup, *actFieldClear;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void BuildButtons(class QVBoxLayout* lay);
  void FormShow();
  void BindControls();
  void FillLists();
  void ShowState();
  void ShowDsName();
  void ShowLabStudy();
  void UpdateLookup();
  void SourceClicked(int value);
  // The combos into the row (step one of OK).
  void StoreLists();
  void StoreList(QComboBox* box, const char* field, bool minus1IsNull);
  int FocusedTag() const;
  void LookupForTag(int tag);
  void FreeLists();

  TDtMdExtraNotif* FDm = nullptr;
  TDataSource* FSource;
  QVariant FExNtfId;
  int FEdtMode = 1;
};
