#pragma once
// TfrmRepPrm102: TfrmRepPrm100 with a check list of one parameter (the
// opener's items, header "%s:" of the value name); OK refuses an empty
// choice with "Не выбрано значение: %s!".
#include "RepPrm03.h"
#include "RepPrm100.h"

class TfrmRepPrm102 : public TfrmRepPrm100 {
  Q_OBJECT
public:
  explicit TfrmRepPrm102(QWidget* owner = nullptr);

  void SetIdSet(const QString& value) { Lst.IdSet = value; }
  void SetValueName(const QString& value) { Lst.ValueName = value; }
  void SetItems(TStringList* value) { Lst.Items = value; }
  void SetIdSetMaxLen(int value) { Lst.MaxLen = value; }

  TChLstPrm Lst;
  TframeChLstBox* frameChLstBox;

protected:
  void FormShow() override;
  void btnExecuteClick() override;
};
