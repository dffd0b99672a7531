#pragma once
// A parameter dialog with one list to pick an entry from (the earlier
// records a record is filled from).
#include "RepPrmBase.h"

class QLabel;
class QListWidget;
class TStringList;

class TfrmRepPrmListBox : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmListBox(QWidget* owner = nullptr);

  void SetHeadText(const QString& value) { HeadText = value; }
  void SetItems(TStringList* value) { Items = value; }

  QString HeadText;
  TStringList* Items = nullptr;  // not owned
  int ItemIndex = -1;

  QWidget* pnlHead;
  QLabel* lblHead;
  QListWidget* lstBx;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
