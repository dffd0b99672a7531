#pragma once
// The confirmation of a deletion that may move every reference of the
// record onto another code first: OK with the check box ticked hands back
// the replacement code as typed; a missing replacement or one equal to the
// deleted code keeps the dialog open with its message.
#include "PrmDelBase.h"

class QLineEdit;

class TfrmPrmDelWithReplace : public TfrmPrmDelBase {
  Q_OBJECT
public:
  // objCd: the code of the record to delete; objDescr: its description
  // ("Код: %d" and the like).
  TfrmPrmDelWithReplace(QWidget* owner, const QString& objCd, const QString& objDescr);

  QString ObjCd;
  QString ObjDescr;
  bool& IsDelWithReplace = DelWithReplace;
  QString ObjCdReplace;

  void OkClick() override;

  QLineEdit* edObjCdReplace;

protected:
  QString MessageText() const override;
};
