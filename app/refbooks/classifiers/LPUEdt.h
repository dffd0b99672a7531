#pragma once
// TfrmLPUEdt: the modal edit of one institution over the edit query of
// TDtMdLPU: codes, names, head, tax numbers, level, coefficient, validity
// and the "active" flag. "Ok" (F2) writes the row; a refusal leaves the
// dialog open with its message.
#include <QMap>

#include "FormBase.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdLPU;

class TfrmLPUEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmLPUEdt(QWidget* owner = nullptr);
  void SetDtMdLPU(TDtMdLPU* module);

  void actOkExecute();
  void actLookupExecute();
  // The editor of a field of the edit query.
  QWidget* Editor(const QString& fieldName) const { return FEditors.value(fieldName); }

  QLabel* lblState;
  QLabel* lblRgnName;
  QLabel* lblRg72Name;
  QToolButton* btnRg72;
  QCheckBox* chBxEnabled;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QAction* actOk;
  QAction* actLookup;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void ShowNames();
  TDtMdLPU* FModule = nullptr;
  QMap<QString, QWidget*> FEditors;
};
