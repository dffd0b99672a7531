#pragma once
// The indicator editor: name, value kind, unit of measure and the two flags
// of one indicator of the structured medical records (TEPMRInd, not owned),
// with its table of normal values by sex and age. "Применить" saves and
// stays open, "Ок" saves and closes; indicator and norms are written in one
// transaction (TDtMdEPMRIndEdt).
#include "FormBase.h"

#include <QVariant>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TDataSetModel;
class TDataSource;
class TDtMdEPMRIndEdt;
class TEPMRInd;

class TfrmEPMRIndEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRIndEdt(QWidget* owner = nullptr);
  ~TfrmEPMRIndEdt() override;

  // Sets the indicator in the dialog and in its data module (the data
  // module is made on the dialog's TDtMdObj at the first call).
  void SetEPMRInd(TEPMRInd* ind);
  TDtMdEPMRIndEdt* DtMd() const { return FDtMd; }

  // The check of a chosen unit: its id (Null for none) in, its short name
  // out; false with the error text. By default the validation service's
  // unit check (every unit is taken when the program has no such service).
  using TSizeCheck = std::function<bool(const QVariant& sizeId, QVariant& sizeNameSh, QString& errMsg)>;
  TSizeCheck CheckSizeQtty;

  // Commands.
  void SizeLookupClick();
  void SizeClearClick();
  bool ApplyClick();  // true when saved
  void OkClick();
  void NormInsertClick();
  bool ApplyEnabled() const;
  bool Changed() const { return FChanged; }

  QLineEdit* edName;
  QComboBox* cmbBxTp;
  QLineEdit* edSize;
  QToolButton* btnSizeLookup;
  QToolButton* btnSizeClear;
  QCheckBox* chBxSet;
  QCheckBox* chBxReq;
  QTableView* grdNorms;
  QAction* actNormInsert;
  QAction* actNormDelete;
  QAction* actNormEdit;
  QAction* actNormPost;
  QAction* actNormCancel;
  QAction* actApply;
  QPushButton* btnOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  QWidget* BuildNormsGroup();
  void FillControls();
  void OpenNorms();
  void StoreControls();
  // Stores a unit (Null for none) after its check; raises the check's text.
  void SetSize(const QVariant& sizeId);
  void SetChanged();
  void UpdateApply();
  bool Save();
  void NormCommand(const std::function<void()>& command);

  TEPMRInd* FEPMRInd = nullptr;
  TDtMdEPMRIndEdt* FDtMd = nullptr;
  TDataSetModel* FNormsModel = nullptr;
  TDataSource* FNormsSource = nullptr;
  bool FChanged = false;
  bool FShown = false;
};
