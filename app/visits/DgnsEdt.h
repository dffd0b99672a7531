#pragma once
// TfrmDgnsEdt ("Диагноз"): the modal dialog of one diagnosis row of any
// dataset with DSUN_CD, DS_NAME_JOIN, DSTP_ID and, when the disease
// character is used, DSCH_CD and DSCH_NAME. The caller sets the dataset of
// dSrcDgns, appends a row or keeps the current one, shows the dialog and
// applies the data afterwards; OK means the row was posted, Cancel drops the
// row's changes (an appended row goes).
#include "FormBase.h"

#include <QDate>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBTextExt;
class TDataSet;
class TDataSource;

class TfrmDgnsEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmDgnsEdt(QWidget* owner = nullptr);
  ~TfrmDgnsEdt() override;

  // The date on which disease characters are valid for their look-up.
  void SetLookupDt(const QDate& dt) { FLookupDt = dt; }
  QDate LookupDt() const { return FLookupDt; }
  // On enables the disease character and binds its code and name to the
  // dataset; off disables and empties them, for datasets without DSCH_CD.
  void SetDSChEnabled(bool enabled);
  bool DSChEnabled() const { return FDSChEnabled; }

  // The look-up of the focused field: 1 the diagnosis, 2 the disease character.
  void actLookupExecute();
  void actOkExecute();
  void actCancelExecute();

  TDataSource* dSrcDgns;
  QLineEdit* dbEdEhDSUnCd;
  TDBTextExt* dbTxtExtDSNameJoin;
  QComboBox* dbCmbBxEhDSTp;
  QLabel* lblDSChar;
  QLineEdit* dbEdEhDSChCd;
  TDBTextExt* dbTxtDSChName;
  QPushButton *btnOk, *btnCancel;
  QAction *actOk, *actCancel, *actLookup;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void BuildControls();
  void FormShow();
  TDataSet* DataSet() const;
  void BindControls();
  void BindDSCh();
  void FillTypes();
  void ShowType();
  void StoreType(int index);
  int FocusedKind() const;
  void LookupFor(QWidget* box);

  QDate FLookupDt;
  bool FDSChEnabled = false;
};
