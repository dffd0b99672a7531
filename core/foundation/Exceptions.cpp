#include "Exceptions.h"

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void Exception::SetMessage(const QString& message) {
  FMessage = message;
  FUtf8 = message.toUtf8();
}

EIBError::EIBError(QString message, int sqlCode, int ibErrorCode)
    : EDatabaseError(std::move(message)), FSQLCode(sqlCode), FIBErrorCode(ibErrorCode) {}
