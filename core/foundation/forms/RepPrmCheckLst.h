#pragma once
// The check-list parameter dialog: the user ticks the values of one
// parameter; on OK IdSet holds the comma list of the ticked values ("-1"
// for all unless IsAllExplicit) and IsComposite the "Составной отчёт" box.
#include "RepPrmBase.h"

class QCheckBox;
class TStringList;
class TframeChLstBox;

class TfrmRepPrmCheckLst : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmCheckLst(QWidget* owner = nullptr);

  void SetValueName(const QString& value) { ValueName = value; }
  void SetIdSet(const QString& value) { IdSet = value; }
  void SetItems(TStringList* value) { Items = value; }
  void SetIsComposite(bool value) { IsComposite = value; }
  void SetIsAllExplicit(bool value) { IsAllExplicit = value; }
  void SetIsRequired(bool value) { IsRequired = value; }

  QString ValueName;
  QString IdSet;
  TStringList* Items = nullptr;  // not owned
  bool IsAllExplicit = false;
  bool IsRequired = true;
  bool IsComposite = false;

  TframeChLstBox* frameChLstBox;
  QCheckBox* chBxCompositeReport;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
