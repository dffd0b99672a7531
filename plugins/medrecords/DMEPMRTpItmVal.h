#pragma once
// TDtMdEPMRTpItmVal: the allowed values and text values of one template
// item per option variant: the check that the item takes values at all,
// and the copy of one variant's values and text values to another.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TEPMRTpItm;
class TIBQuery;
class TIBUpdateSQL;
struct TEPMCPrm;

class TDtMdEPMRTpItmVal : public QObject {
public:
  TDtMdEPMRTpItmVal(QObject* owner, TDtMdObj* dtMdObj, TEPMCPrm* prm = nullptr);
  ~TDtMdEPMRTpItmVal() override;

  // The variant list: "< не задано >" (Null key) and the template's
  // variants, by name. Errors shown; false.
  bool FillOptValLst(int tpId);
  // The key of the current variant entry (Null: no variant).
  QVariant CurOptValId() const;
  // The item's values of the variant (Null: none) as a tree by order
  // number, the given value located. Errors shown; false.
  bool RefreshVals(int locateId, int itmId, const QVariant& ovId);
  // The item's text value rows of the variant. Errors shown; false.
  bool OpenTxt(int itmId, const QVariant& ovId);
  QString CurTxt() const;
  // A non-empty text goes into the text row (a new one when there is none);
  // an empty one deletes the row there is. Written by SaveTxt.
  void SetTxt(const QString& text);
  // The value of the key, or a new one (-1) from the call block's parent
  // and level under the current variant. Errors shown; false.
  bool OpenVal(int ivId);
  // Writes the value row and commits (a new one takes its key and the next
  // order number under its parent). Messages shown; false.
  bool SaveVal();
  // Writes the pending text value and commits. Errors shown; false.
  bool SaveTxt();
  // Deletes the value row and commits. Errors shown; false.
  bool DeleteVal(int ivId);
  struct TValSibling {
    int Id;
    int NRec;
    QString Name;
  };
  // The current value and its siblings (same parent, level, variant) by order number.
  std::vector<TValSibling> GetValSiblings();
  // Order numbers 1..n in the new order, through negative numbers. Errors go to the application's handler.
  bool RenumberVals(const std::vector<TValSibling>& order);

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
  TDtMdQry* Qry;
  TEPMCPrm* Prm;
  TClientDataSet* clDSEPMRTpOptVal;
  TClientDataSet* mtEhEPMRTpItmVal;
  TIBQuery* IBqryEPMRTpItmVal;  // reads the tree table
  TIBQuery* IBqryEPMRTpItmValEdt;
  TIBUpdateSQL* IBupdEPMRTpItmValEdt;
  TIBQuery* IBqryEPMRTpItmValTxtEdt;
  TIBUpdateSQL* IBupdEPMRTpItmValTxtEdt;

private:
  int FTxtItmId = -1;
  QVariant FTxtOvId;
};
