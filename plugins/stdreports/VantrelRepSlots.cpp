#include "VantrelRepSlots.h"

#include "DMVantrel.h"
#include "VantrelIntfObj.h"

namespace {
// Pattern A over a builder of the data module without inputs.
TVantrelRepSlotRun VantrelRefSlot(TClientDataSet* (TDtMdVantrel::*build)()) {
  return TVantrelIntfObj::BuilderSlot([build](TVantrelIntfObj& obj) { return (obj.DtMdVantrel()->*build)(); });
}
}  // namespace

void RegisterVantrelRepSlots(TVantrelRepSlotTable& table) {
  // Places of work, districts and the reference-book prints.
  table[48] = VantrelRefSlot(&TDtMdVantrel::BuildJobLst);
  table[49] = VantrelRefSlot(&TDtMdVantrel::BuildUchLst);
  table[52] = VantrelRefSlot(&TDtMdVantrel::BuildRefDSSmlr);
  table[53] = VantrelRefSlot(&TDtMdVantrel::BuildDoctR1);
  table[54] = VantrelRefSlot(&TDtMdVantrel::BuildRefDoctUsl);
  table[55] = VantrelRefSlot(&TDtMdVantrel::BuildRefMedSpec);
  table[56] = VantrelRefSlot(&TDtMdVantrel::BuildOssidTp);
  table[58] = VantrelRefSlot(&TDtMdVantrel::BuildInsCmp);
  table[59] = VantrelRefSlot(&TDtMdVantrel::BuildRefProgramUsl);
}
