#pragma once
// TDtMdEPMRTpItmVal: the allowed values and text values of one template
// item per option variant: the check that the item takes values at all,
// and the copy of one variant's values and text values to another.
#include <QObject>
#include <QString>

class TDtMdObj;
class TEPMRTpItm;

class TDtMdEPMRTpItmVal : public QObject {
public:
  TDtMdEPMRTpItmVal(QObject* owner, TDtMdObj* dtMdObj);

  // "Значение вводится только для показателя! ..." unless the item has an
  // indicator of the kind 1 or 2; shown, false.
  static bool CheckValueItem(const TEPMRTpItm& item);
  // The copy the window's "Скопировать" runs once a target is chosen
  // (-1: none): refused without variants, onto no variant and onto the
  // source itself; then CopyVals and CopyTxts. Messages shown; false.
  bool CopyVariant(int tpId, int itmId, int srcOvId, int dstOvId);
  // The item's values of variant src (-1: none) as new rows of variant dst
  // beside what dst has, the tree kept: one key block reserved from
  // GEN_EPMRTPIV_ID with a single GEN_ID. One write transaction.
  bool CopyVals(int itmId, int srcOvId, int dstOvId);
  // The item's text values of src as new rows of dst (fresh keys).
  bool CopyTxts(int itmId, int srcOvId, int dstOvId);

  TDtMdObj* DtMdObj;
};
