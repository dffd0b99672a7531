#pragma once
// TfrmPrmLoadDBFToFDB: the registry DBF file to load and the options of
// the load. It only chooses and returns them; it opens no file.
#include "RepPrmBase.h"

class QLabel;
class QLineEdit;
class QToolButton;

class TfrmPrmLoadDBFToFDB : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmLoadDBFToFDB(QWidget* owner = nullptr);

  // Each setter also puts the value into its control.
  void SetDBFFileName(const QString& value);
  void SetIsUpdateFDBEnabled(bool value);
  void SetIsPrsDataOnly(bool value);
  void SetIsUseBlockZ(bool value);
  void SetIsCheckDocPattern(bool value);
  void SetIsFormatDBFMIAC(bool value);
  void SetIsBlockUAsVisUslOperAdd(bool value);
  void SetUslCdUETSet(const QString& value);

  QString DBFFileName;
  bool IsUpdateFDBEnabled = false;
  bool IsPrsDataOnly = false;
  bool IsUseBlockZ = false;
  bool IsCheckDocPattern = false;
  bool IsFormatDBFMIAC = false;
  bool IsBlockUAsVisUslOperAdd = false;
  QString UslCdUETSet;

  QLineEdit* edDBFFileName;
  QToolButton* spBtnDBFFileName;
  QCheckBox* chBxUpdateFDBEnabled;
  QCheckBox* chBxPrsDataOnly;
  QCheckBox* chBxUseBlockZ;
  QCheckBox* chBxCheckDocPattern;
  QCheckBox* chBxFormatDBFMIAC;
  QCheckBox* chBxBlockUAsVisUslOperAdd;
  QLineEdit* edUslCdUETSet;

  void spBtnDBFFileNameClick();

protected:
  // Raises "Имя файла DBF не задано!" for a name of blanks and "Неверный
  // список кодов услуг УЕТ: %s" for service codes that are not a comma
  // list of codes (letters, digits, ".", "-"): the load uses them.
  void btnOkClick() override;

private:
  QCheckBox* AddCheckBox(const char* name, const QString& caption);
};

// A file row of a load dialog: the label over the edit with its "..." button.
QWidget* NewFileRow(QWidget* parent, QLabel* label, QLineEdit* edit, QToolButton* button);
// The open-file dialog of a load dialog's button, starting at the edit's
// name in the private folder; a confirmed choice replaces the edit's text.
void ChooseLoadFile(QLineEdit* edit, const QString& filter);
// A check box set to value only when it differs.
void SetBoxChecked(QCheckBox* box, bool value);
