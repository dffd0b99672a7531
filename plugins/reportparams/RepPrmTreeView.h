#pragma once
// TfrmRepPrmTreeView: the tree chooser of the custom dialog's kind 47. It
// shows its value name as the header and hands back the id set it was
// given; nothing fills its tree.
#include "RepPrmBase.h"

class TStringList;
class TframeTreeView;

class TfrmRepPrmTreeView : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmTreeView(QWidget* owner = nullptr);

  void SetValueName(const QString& value) { ValueName = value; }
  void SetItems(TStringList* value) { Items = value; }
  void SetIdSet(const QString& value) { IdSet = value; }

  QString ValueName;
  TStringList* Items = nullptr;
  QString IdSet;
  TframeTreeView* frameTreeView;

protected:
  void FormShow() override;
};
