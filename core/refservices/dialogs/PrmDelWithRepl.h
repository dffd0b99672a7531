#pragma once
// The delete-with-replacement dialog of the reference data modules: the
// message set by the module, and the replacement chosen from a list of
// candidate records (each item a TCdVar whose value is the candidate's
// key, owned by the caller). After OK the caller reads DelWithReplace and
// ReplValue: the chosen key, or -1 when the box is ticked and nothing is
// chosen. The caller creates it without owner and frees it.
#include <QVariant>

#include "PrmDelBase.h"
#include "VarUtils.h"

class TDropDownComboBox;
class TStringList;

class TfrmPrmDelWithRepl : public TfrmPrmDelBase {
  Q_OBJECT
public:
  explicit TfrmPrmDelWithRepl(QWidget* owner = nullptr);

  void SetMsgText(const QString& text) { MsgText = text; }
  void SetReplLst(TStringList* list) { ReplLst = list; }

  QString MsgText;
  QVariant ReplValue = VarNull();
  TStringList* ReplLst = nullptr;

  void OkClick() override;

  TDropDownComboBox* cmbBxLstRepl;  // widens its list to the widest item

protected:
  QString MessageText() const override { return MsgText; }
  void showEvent(QShowEvent* event) override;
};
