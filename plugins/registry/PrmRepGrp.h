#pragma once
// TfrmPrmRepGrp: the report grouping dialog, a check list of grouping
// items (each with its code) and OK / Cancel; the two arrow buttons stay
// disabled. ExecPrmRepGrp shows it with the registry report's two items.
#include "FormBase.h"

#include <QList>

class QPushButton;
class TCheckListBox;

class TfrmPrmRepGrp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmRepGrp(QWidget* owner = nullptr);
  ~TfrmPrmRepGrp() override;

  // One unchecked item with its code.
  void AddItem(const QString& text, int code);
  // The codes of the checked items in list order.
  QList<int> CheckedCodes() const;

  TCheckListBox* chLstBox;
  QPushButton* btnUp;
  QPushButton* btnDown;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

// "СМО" (0) and "Вид реестра" (1), both unchecked: on OK the checked codes,
// on Cancel none.
QList<int> ExecPrmRepGrp(QWidget* owner);
