#pragma once
// The extended lookup dialog TfrmLookupEhExt: the plain lookup plus an Add
// action (a new enterprise, profession or medical-record indicator made in
// its own editor), a panel with the report parameters that filter the book
// and the choice of several key columns at once. When the dialog closes
// because a record was added or the parameters changed, Changed tells the
// caller to rebuild the list and show the dialog again.
#include "LookupEh.h"

#include <functional>

class QLabel;
class TIBQuery;

class TfrmLookupEhExt : public TfrmLookupEh {
  Q_OBJECT
public:
  explicit TfrmLookupEhExt(QWidget* owner = nullptr);

  // What Add creates.
  enum : quint8 { ikJob = 0, ikProfess = 1, ikEPMRInd = 2, ikNone = 3 };
  quint8 InsertKind = ikNone;
  bool NoParams = false;
  QVariant KeyFieldIndexes;  // unassigned, or a list of column indexes
  bool Changed = false;

  void AddClick();
  void ParamsClick();
  void OkClick() override;
  void CancelClick() override;
  // "Дата: %s; Вид договора: %s; Длительность: %s" of the global report
  // parameters.
  QString PrmDescr() const;

  // The description of a chosen filter (kind, id list), read through the
  // application procedures on the dialog's TDtMdObj.
  QString FilterPrmDescr(quint8 kind, const QString& ids) const;

  QAction* actAdd;
  QAction* actParams;
  QWidget* pnlParams;
  QLabel* lblPrmDescr;

protected:
  void showEvent(QShowEvent* event) override;
  void TakeSelectedValue() override;
  bool KeepRecordOnFilterOff() const override { return false; }

private:
  // The editor of the insert kind closed with OK: its new record's id.
  void Added(int id);
};

extern TfrmLookupEhExt* frmLookupEhExt;

// The extended dialog with the Add and Parameters actions; changed comes
// back True when it closed because a record was added or the parameters
// were changed. The initial locate is partial and case-sensitive.
bool ShowLookupEhExt(TDtMdObj* dtMdObj, bool noParams, TDataSet* lookupDataSet, QVariant& value,
                     const QString& caption, quint16 keyIdx, quint8 insertKind, bool& changed);
// ShowLookupEhExt on the field's value; writes the chosen value back only
// when a record was chosen and nothing was added or changed.
void ShowLookupEhExtForField(TDtMdObj* dtMdObj, bool noParams, TDataSet* editDataSet, const QString& fieldName,
                             TDataSet* lookupDataSet, const QString& caption, quint16 keyIdx, quint8 insertKind,
                             bool& changed);
// The extended dialog over one or several key columns: keyCols is a list of
// column indexes (values then a list of the same size, element i for column
// keyCols[i]) or one index (values one value of that column).
bool ShowLookupEhExtByKeys(TDtMdObj* dtMdObj, TDataSet* lookupDataSet, QVariant& values, const QVariant& keyCols,
                           const QString& caption);
// Reads the named fields (a list of names, or one name) into values, shows
// ShowLookupEhExtByKeys and on True writes each chosen value into its field.
void ShowLookupEhExtByKeysForFields(TDtMdObj* dtMdObj, TDataSet* editDataSet, const QVariant& fieldNames,
                                    const QVariant& keyCols, const QString& caption, TIBQuery* lookupQuery);
