#include "OssidPrm.h"

#include "AppHandlers.h"
#include "PrmIni.h"

#include <cstring>

TReestrPrm gReestrPrm;

namespace {

template <class IO, class P, class D>
void VisitReestrIni(IO& io, P& p, const D& d) {
  io.Int("OssidHdId", p.OssidHdId, d.OssidHdId);
  io.IdSet("OssidHdItmIdSet", p.OssidHdItmIdSet, d.OssidHdItmIdSet);
  io.IdSet("OssidAccTpIdSet", p.OssidAccTpIdSet, d.OssidAccTpIdSet);
  io.Int("TppCdAlter", p.TppCdAlter, d.TppCdAlter);
  io.IdSet("UslIdSet", p.UslIdSet, d.UslIdSet);
}

TReestrPrm ReestrDefaults() {
  TReestrPrm d;
  (void)d.OssidAccTpIdSet.SetWhole(QStringLiteral("-1"));
  return d;
}

}  // namespace

TReestrPrm::TReestrPrm() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  LPUId = -1;
  IsPrintOpt1 = IsKvOpt = true;
  OssidHdItmId = -1;
  (void)OssidHdItmIdSet.SetWhole(QStringLiteral("-1"));
  OssidAccFmtOutId = OssidAccId = -1;
  (void)OutIdSet.SetWhole(QStringLiteral("-1"));
  ScaleNum = ScaleDen = 100;
  TppCdAlter = -1;
  (void)UslIdSet.SetWhole(QStringLiteral("-1"));
  IsShowColBand = true;
  (void)RgnCdSet.SetWhole(QStringLiteral("-1"));
  IsShowReport = true;
  CorrCentCnt = CorrRowCnt = 0;
}

void TReestrPrm::LoadFromIni(const QString& section, const QString& fileName) {
  const TReestrPrm defaults = ReestrDefaults();
  TPrmIniReader reader(fileName, section);
  VisitReestrIni(reader, *this, defaults);
  reader.Finish();
}

void TReestrPrm::SaveToIni(const QString& section, const QString& fileName) const {
  try {
    TPrmIniWriter writer(fileName, section, true);
    VisitReestrIni(writer, *this, *this);
    writer.Finish();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}
