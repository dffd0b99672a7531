#pragma once
// The profession editor: code and name of one PROFESS row, written through
// the TProfess it is given (not owned). A new profession gets the next
// six-digit code when shown. OK means the row was saved.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TProfess;

class TfrmRefProfessEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRefProfessEdt(QWidget* owner = nullptr);
  void SetProfess(TProfess* profess) { FProfess = profess; }
  // "Ок": stores both edits and saves; a failure is shown and the dialog
  // stays open.
  void OkClick();

  QLineEdit* edCd;
  QLineEdit* edName;
  QPushButton* btnOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void StoreEdits();
  TProfess* FProfess = nullptr;
  bool FShown = false;
};
