#include "CRMPrm.h"

#include "PrmIni.h"

TCRMPrm gCRMPrm;

namespace {
template <class IO, class P, class D>
void VisitCRMIni(IO& io, P& p, const D& d) {
  io.Int("DriverVersion", p.DriverVersion, d.DriverVersion);
  io.Int("CRMDevId", p.CRMDevId, d.CRMDevId);
  io.Bool("TestMode", p.TestMode, d.TestMode);
}
}  // namespace

TCRMPrm::TCRMPrm() : DriverVersion(0), CRMDevId(-1), TestMode(false), FiscDocNmb(-1) {}

void TCRMPrm::LoadFromIni(const QString& section, const QString& fileName) {
  const TCRMPrm defaults;
  TPrmIniReader reader(fileName, section);
  VisitCRMIni(reader, *this, defaults);
}

void TCRMPrm::SaveToIni(const QString& section, const QString& fileName) const {
  TPrmIniWriter writer(fileName, section, true);
  VisitCRMIni(writer, *this, *this);
  writer.Finish();
}

QString Crm10DriverFileName() { return qEnvironmentVariable("CORVINA_CRM10_DRIVER"); }
