/*
 * Starts the medical-record block as zero bytes, then writes the defaults that differ from zero,
 * so the memset has to come first.
 */
#include "UnEPMCPrm.h"

#include <cstring>

TEPMCPrm gEPMCPrm;

TEPMCPrm::TEPMCPrm() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  EPMRTpId = EPMRTpIdSrc = EPMRPrmId = -1;
  EPMRVar.IsNull = true;
  EPMRTpOptValId = -1;
  EPMRTpMdSpcId = -1;
  PrsId = EPMRCtxId1 = VisMdCd = EPMRCtxId2 = -1;
  EPMRCnt = 1;
  EPMRId = UserId = -1;
  EPMRDt = PrmNow();
  EPMRCtxId3 = EPMRCtxId4 = -1;
  EPMRKnd = 3;
  EPMRTpItmValId = -1;
  EPMRTpItmValParent.IsNull = true;
  EPMRTpPrmId = -1;
}
