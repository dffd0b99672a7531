#pragma once
// TfrmRefUslEdt: the modal editor of one service over the services module's
// edit query (prepared by the caller: SetEdtMode, SetUslId, OpenUslEdt).
// "Справочник" (Ctrl+Enter) offers the list behind the focused lookup edit,
// "Очистить" (Shift+F4) clears it; "Ok" (F2) saves through the module and
// closes with the saved key in the module's UslId; a refused or failed save
// keeps the dialog open; "Отмена" (Esc) cancels the edit.
#include <QMap>
#include <vector>

#include "FormBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDtMdRefUsl;
class TFieldBinder;

class TfrmRefUslEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRefUslEdt(QWidget* owner = nullptr);
  ~TfrmRefUslEdt() override;

  void SetDtMdRefUsl(TDtMdRefUsl* module);
  void OkClick();
  void LookupClick();  // for the focused lookup edit (its tag)
  void ClearClick();
  void HelpClick();
  // The tag of the lookup edit with the focus, 0 for any other control.
  int FocusedTag() const;

  QLabel *lblUslCd, *lblDSStatus, *lblMdExmDir;
  QLineEdit* Edit(const QString& field) const { return FEdits.value(field); }
  QCheckBox* Check(const QString& field) const { return FChecks.value(field); }
  QLabel* NameLabel(const QString& field) const { return FNames.value(field); }
  QDateEdit *dtEdDtBeg, *dtEdDtEnd;
  QComboBox *cmbBxNds, *cmbBxMdExmDir;
  QAction *actLookup, *actClear;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void RefreshNames();
  void UpdateMdExmDir();
  TDtMdRefUsl* FModule = nullptr;
  TDataSource* FSource = nullptr;
  std::vector<TFieldBinder*> FBinders;
  QMap<QString, QLineEdit*> FEdits;   // by field
  QMap<QString, QCheckBox*> FChecks;  // by field
  QMap<QString, QLabel*> FNames;      // the name shown beside a lookup edit, by its field
  QMap<QString, QString> FNameFields; // the field of that name, by the edit's field
};
