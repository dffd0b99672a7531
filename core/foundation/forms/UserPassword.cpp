/*
 * Asks for a password through an installed handler, or through a masked Qt dialog when none is
 * set.
 */
#include "UserPassword.h"

#include "DTools2Msg.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {
TUserPasswordHandler& userPasswordHandler() {
  static TUserPasswordHandler handler;
  return handler;
}
}  // namespace

TUserPasswordHandler SetUserPasswordHandler(TUserPasswordHandler handler) {
  // The previous handler is returned so that the caller can put it back.
  TUserPasswordHandler prev = userPasswordHandler();
  userPasswordHandler() = std::move(handler);
  return prev;
}

bool InputUserPassword(QString& password, const QString& label) {
  if (userPasswordHandler()) return userPasswordHandler()(label, password);
  bool ok = false;
  const QString text = QInputDialog::getText(nullptr, AppTitle(), label, QLineEdit::Password, QString(), &ok);
  // Cancelling leaves the caller's password unchanged.
  if (ok) password = text;
  return ok;
}
