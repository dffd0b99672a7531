#pragma once
// TfrmPersDspEdt ("Случай диспансерного учета"): the modal editor of one
// dispensary record of a TDtMdPersDsp (opened by the caller with
// OpenPrsDspEdt): the opening visit diagnosis (look-up of the patient's
// visit diagnoses), the closing visit (look-up of the patient's later visits
// to the opening specialty) with its closing cause, and the two
// high-technology care flags. OK writes the record (ApplyPrsDspEdt) and
// closes only when that succeeded; the caller frees the editor and closes
// the edit query.
#include "FormBase.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDBTextExt;
class TDataSource;
class TDtMdPersDsp;

class TfrmPersDspEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersDspEdt(QWidget* owner = nullptr);
  ~TfrmPersDspEdt() override;

  void SetDtMdPersDsp(TDtMdPersDsp* value);
  int ShowModal();

  // The look-up of a field kind: 1 the opening, 2 the closing visit, 3 the cause.
  void LookupKind(int kind);
  // Clears the opening (1) or the closing visit (2).
  void ClearKind(int kind);
  void actLookupExecute();
  void actFieldClearExecute();
  void actOkExecute();
  // The cause and its look-up only while a closing visit is set.
  void UpdateActions();

  QLabel* lblPrsDescr;
  QLineEdit *dbEdPrsDspOpen, *dbEdPrsDspClose, *dbEdDspCsCd;
  QPlainTextEdit* memDSDescr;
  QLabel* lblDspCs;
  TDBTextExt* dbTxtDspCsName;
  QToolButton *btnOpenLookup, *btnOpenClear, *btnCloseLookup, *btnCloseClear, *btnDspCsLookup;
  QCheckBox *dbChBxPrsDspHtReq, *dbChBxPrsDspHtExists;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction *actOk, *actLookup, *actFieldClear;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void Bind();
  int FocusedKind() const;

  TDtMdPersDsp* FDm = nullptr;
  TDataSource* FSource;
  QMetaObject::Connection FFocusConn;  // dropped first on destruction: children are freed after it
};
