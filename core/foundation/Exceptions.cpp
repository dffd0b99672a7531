/*
 * Keeps each message as a QString and as UTF-8 bytes, so what() returns a stored buffer that
 * SetMessage replaces together with the text.
 */
#include "Exceptions.h"

#include "DTools2Err.h"

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void Exception::SetMessage(const QString& message) {
  FMessage = message;
  FUtf8 = message.toUtf8();
}

EIBError::EIBError(QString message, int sqlCode, int ibErrorCode)
    : EDatabaseError(EngineErrorText(message)), FSQLCode(sqlCode), FIBErrorCode(ibErrorCode) {
  if (!IsRussianFirst(message)) {
    FServerText = std::move(message);
    return;
  }
  const qsizetype eol = message.indexOf(QLatin1Char('\n'));
  // "Сбой\nabc" leaves "abc"; a text without a line break is kept whole.
  FServerText = eol < 0 ? message : message.mid(eol + 1);
}
