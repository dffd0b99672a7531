#pragma once
// TDtMdAddr: the address service: address-classifier keys of a patient to
// the parts of an address and back, and the address texts shown to users.
// (Only the operations the patient and address objects need so far.)
#include <QObject>
#include <QString>
#include <QVariant>

class TDtMdObj;
class TDtMdQry;
class TDataSet;

// The five levels of an address: codes, names and abbreviations.
struct TAddrParts {
  QString RgnCd, DistrCd, TownCd, NaspnCd, StrtCd;
  QString RgnName, DistrName, TownName, NaspnName, StrtName;
  QString RgnSocr, DistrSocr, TownSocr, NaspnSocr, StrtSocr;
};

class TDtMdAddr : public QObject {
public:
  TDtMdAddr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdAddr() override;

  // The description text of the ten parts: "%s,%s,..." name and abbreviation
  // per level, trimmed; empty when all are empty.
  static QString JoinAddrDescr(const TAddrParts& p);
  // The reverse of JoinAddrDescr (the ten texts; codes untouched).
  static void SplitAddrDescr(const QString& text, TAddrParts& p);
  // Codes, names and abbreviations of the settlement key and street key
  // (either may be Null) from ADDR_UNPACK_KLADR. False with errMsg.
  bool UnpackKladrAddr(const QVariant& addrId, const QVariant& strtId, TAddrParts& p, QString& errMsg);
  // One-line address of the patient row of dataSet with the column suffix
  // "_REG" or "_PLC"; the region part only with withRegion. False with errMsg.
  bool GetPrsAddrText(TDataSet* dataSet, const QString& suffix, QString& text, bool withRegion,
                      QString& errMsg);
  // Settlement and street keys of the ten texts (GET_ADDR_ID_FROM_DESCR);
  // both Null when not found; a failure is shown and gives false.
  bool GetAddrIdFromDescr(const TAddrParts& p, QVariant& addrId, QVariant& strtId);
  // The address text of the parts and the house columns' values.
  static QString AddrText(const TAddrParts& p, bool withRegion, const QVariant& hsNmb, const QVariant& hsLit,
                          const QVariant& crpsNmb, const QVariant& crpsLit, const QVariant& strnNmb,
                          const QVariant& strnLit, const QVariant& kv);

private:
  TDtMdQry* FQry;
};
