#pragma once
// TfrmHospSheetEdt: the modal editor of a sick-leave certificate (kind 0),
// a copy (kind 1: only the number and the employer) or a duplicate (kind 2:
// only the number) on the editing rows of TDtMdHospSheet; with its release
// periods (up to three, edited in TfrmHospSheetItmEdt), "Применить",
// "Печать", the lookups by tag and "Очистить".
#include "FormBase.h"

#include <QString>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdHospSheet;
class TField;

class TfrmHospSheetEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmHospSheetEdt(QWidget* owner);
  ~TfrmHospSheetEdt() override;

  void SetDtMdHospSheet(TDtMdHospSheet* dm) { Dm = dm; }
  void SetEdtKind(int kind) { FEdtKind = kind; }
  int EdtKind() const { return FEdtKind; }
  // The row the editor is bound to by its kind.
  TDataSet* Row() const;

  void OkClick();
  void ApplyClick();
  void PrintClick();
  // Lookups by the tag of the control (1 to 7) and "Очистить" (3, 5, 6, 7).
  void LookupClick(int tag);
  void ClearClick(int tag);
  void ItmInsClick();
  void ItmEdtClick();
  void ItmDelClick();
  void ItmPrintClick();
  void UpdateActions();

  QLabel* lblPrsDescr;
  QLineEdit* edNmb;
  QDateEdit* dtRegstr;
  QDateEdit* dtCreate;
  QCheckBox* chBxPrimary;
  QLabel* txtNmbPar;
  QLineEdit* edJobName;
  QComboBox* cmbDestTp;
  QComboBox* cmbCause;
  QComboBox* cmbCauseAdd;
  QLineEdit* txtPrsCs;
  QLineEdit* txtPrs1;
  QLineEdit* txtPrs2;
  TDBGridEh* dbgItm;
  QLineEdit* edNmbNext;
  QComboBox* cmbOther;
  QLabel* lblWorkBeg;
  QDateEdit* dtWorkBeg;
  QLineEdit* edDsEnd;
  QLabel* txtDsEnd;
  QLineEdit* edDoctEnd;
  QLabel* txtDoctEnd;
  QLineEdit* txtLpuEnd;
  QLineEdit* edPodrEnd;
  QLabel* txtPodrEnd;
  QPushButton* btnApply;
  QPushButton* btnPrint;
  QAction *actOk, *actApply, *actPrint, *actLookup, *actClear, *actItmIns, *actItmEdt, *actItmDel, *actItmPrint;
  // The controls disabled for a copy; for a duplicate the employer too.
  std::vector<QWidget*> CopyLocked;

public:
  void reject() override;  // Отмена

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void Bind();
  void RefreshTexts();
  void OtherChanged();
  void CauseChanged(const QString& before);
  int FocusedTag() const;

  TDtMdHospSheet* Dm = nullptr;
  int FEdtKind = 0;
  TDataSource* FSrc = nullptr;
  TDataSource* FSrcItm = nullptr;
  bool FFilling = false;
};
