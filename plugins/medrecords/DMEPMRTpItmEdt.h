#pragma once
// TDtMdEPMRTpItmEdt: the delete of one template item: refused while the
// item has children; record values that refer to it go with it after the
// user agrees.
#include <QObject>

class TDtMdObj;
class TDtMdQry;
struct TEPMCPrm;

class TDtMdEPMRTpItmEdt : public QObject {
public:
  TDtMdEPMRTpItmEdt(QObject* owner, TDtMdObj* dtMdObj, TEPMCPrm* prm);
  // Deletes the item of the block (EPMRPrmId: the item's key); false when
  // refused, declined or failed (the reason shown).
  bool DeleteItem();

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TEPMCPrm* Prm;
};

// The item delete of the template editor for the block's item.
bool DeleteEPMRTpItm(TEPMCPrm* prm, TDtMdObj* dtMdObj);
