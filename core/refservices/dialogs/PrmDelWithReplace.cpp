/*
 * Asks for the deletion and checks a typed replacement code before accepting.
 */
#include "PrmDelWithReplace.h"

#include <QCheckBox>
#include <QLineEdit>

#include "DTools2Msg.h"

TfrmPrmDelWithReplace::TfrmPrmDelWithReplace(QWidget* owner, const QString& objCd, const QString& objDescr)
    : TfrmPrmDelBase(owner, QStringLiteral("Удаление")), ObjCd(objCd), ObjDescr(objDescr) {
  edObjCdReplace = new QLineEdit(this);
  SetReplControl(edObjCdReplace, true);
}

QString TfrmPrmDelWithReplace::MessageText() const {
  return QStringLiteral("Удалить запись?%1%2").arg(QStringLiteral("\n"), ObjDescr);
}

void TfrmPrmDelWithReplace::OkClick() {
  // IsDelWithReplace is a reference to the base's DelWithReplace, so this writes the one shared
  // flag.
  IsDelWithReplace = chBxDelWithReplace->isChecked();
  ObjCdReplace = edObjCdReplace->text();
  if (IsDelWithReplace) {
    // Trimming serves the checks only. The comparison is textual: " 12 " equals "12", but "012"
    // counts as a different code.
    const QString replace = ObjCdReplace.trimmed();
    if (replace.isEmpty()) {
      ShowInfoMsg(QStringLiteral("Не указан код замены!"));
      return;
    }
    if (replace == ObjCd.trimmed()) {
      ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому коду!"));
      return;
    }
  }
  accept();
}
