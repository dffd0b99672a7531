#pragma once
// TfrmOperCdLst: a check list of operation codes ("Медицинская услуга") to
// add several additional operations at once; the caller fills the items and
// reads the ticked ones after OK.
#include "FormBase.h"

class QGroupBox;
class QPushButton;
class TStringList;
class TframeChLstBox;

class TfrmOperCdLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmOperCdLst(QWidget* owner);

  // Items "code, name" with their value objects (the list keeps them).
  void SetItems(const TStringList& items, const QString& heading);
  // The values of the ticked items, in list order.
  QStringList CheckedValues() const;

  QGroupBox* grBxOper;
  TframeChLstBox* frameChLstBoxOper;
  QPushButton *btnOk, *btnCancel, *btnHelp;
};
