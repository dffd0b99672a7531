/*
 * Holds the process-wide Firebird interfaces, fetched once on first use, and turns a failed status
 * into an EIBError.
 */
#include "FbApi.h"

#include "Exceptions.h"

namespace Fb {

Firebird::IMaster* Master() {
  static Firebird::IMaster* master = Firebird::fb_get_master_interface();
  return master;
}

Firebird::IUtil* Util() {
  static Firebird::IUtil* util = Master()->getUtilInterface();
  return util;
}

Status::Status() : FStatus(Master()->getStatus()), FWrapper(FStatus) {}

Status::~Status() { FStatus->dispose(); }

void Status::Raise() {
  // The vector belongs to the status, so text and both codes are taken before clearException wipes
  // it for the next call.
  const ISC_STATUS* vector = FStatus->getErrors();
  char text[4096];
  unsigned len = Util()->formatStatus(text, sizeof(text), FStatus);
  QString message = QString::fromUtf8(text, int(len)).trimmed();
  int sqlCode = int(isc_sqlcode(vector));
  int gdsCode = (vector[0] == isc_arg_gds) ? int(vector[1]) : 0;
  FWrapper.clearException();
  throw EIBError(message, sqlCode, gdsCode);
}

void RaiseClientError(const QString& message) { throw EIBError(message, 0, 0); }

}  // namespace Fb
