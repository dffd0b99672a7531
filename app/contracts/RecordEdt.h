#pragma once
// TfrmRecordEdt: the base of the small modal editors of one dataset row.
// The status label says "Новая запись" (navy) in mode 0 and "Изменение"
// (green) in mode 1; the actions "Справочник" (Ctrl+Enter), "Ok" (F2),
// "Очистить" (Shift+F4) and "Отмена" (Esc) run the descendant's handlers.
// OK first moves the focus to the OK button, so that the focused editor
// writes its value, then runs OkExecute; "Очистить" clears the field behind
// the focused editor.
#include "FormBase.h"

class QAction;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TDataSource;
class TDataSet;

class TfrmRecordEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRecordEdt(QWidget* owner = nullptr);
  ~TfrmRecordEdt() override;

  // 0 new record, 1 change, anything else no status text; before showing.
  void SetEdtMode(quint8 mode) { FEdtMode = mode; }
  quint8 EdtMode() const { return FEdtMode; }
  // The dataset of the row (bound by the descendant).
  void SetActiveDataSet(TDataSet* ds);
  TDataSet* ActiveDataSet() const;

  void actLookupExecute() { LookupExecute(); }
  void actOkExecute();
  void actFieldClearExecute() { FieldClearExecute(); }

  QLabel* lblState;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actLookup;
  QAction* actOk;
  QAction* actFieldClear;
  QAction* actCancel;
  TDataSource* dSrcActive;

protected:
  void showEvent(QShowEvent* event) override;
  // The place of the descendant's controls, above the buttons.
  QVBoxLayout* Body() const { return FBody; }
  virtual void LookupExecute() {}
  // The field behind the focused editor is cleared (the row into edit first).
  virtual void FieldClearExecute();
  // After the focus has left the editors: closes with OK by default.
  virtual void OkExecute() { accept(); }

private:
  QVBoxLayout* FBody;
  quint8 FEdtMode = 255;
};
