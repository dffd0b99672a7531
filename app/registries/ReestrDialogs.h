#pragma once
// The dialogs the registry window opens through the window registry, by what
// the window hands them and reads back.

#include <QString>
#include <QVariant>

class TDtMdReestr;
class TIBQuery;
class TOssidAcc;

// The account editor ("TfrmOssidAccEdt"), reached through the window registry:
// given the module, the record and the mode (0 new, 1 change) before its modal run.
class IOssidAccEdtForm {
public:
  virtual ~IOssidAccEdtForm() = default;
  virtual void SetDtMdReestr(TDtMdReestr* dm) = 0;
  virtual void SetOssidAcc(TOssidAcc* acc) = 0;
  virtual void SetEditMode(int mode) = 0;
};

// The account list of a period ("TfrmOssidAccLst").
class IOssidAccLstForm {
public:
  virtual ~IOssidAccLstForm() = default;
  virtual void SetDtMdReestr(TDtMdReestr* dm) = 0;
  virtual void SetQry(TIBQuery* qry) = 0;
  virtual void SetOssidHdId(int ossidHdId) = 0;
};

// The invoice parameters ("TfrmPrmOssidAccF"): after OK the chosen account ids, joined by ",".
class IPrmOssidAccFForm {
public:
  virtual ~IPrmOssidAccFForm() = default;
  virtual void SetQry(TIBQuery* qry) = 0;
  virtual void SetOssidHdItmId(int itemId) = 0;
  virtual void SetOssidAccTpId(const QVariant& accTpId) = 0;
  virtual QString AccIdSet() const = 0;
};

// The editor of an item's dates ("TfrmOssidHdItmEdt"), over the module's edited item.
class IOssidHdItmEdtForm {
public:
  virtual ~IOssidHdItmEdtForm() = default;
  virtual void SetDtMdReestr(TDtMdReestr* dm) = 0;
};

// The accounts of a range of periods ("TfrmPrmOssidAccKv"): region, first and
// last year.month (2023.01), the column-header flag; the chosen accounts.
class IPrmOssidAccKvForm {
public:
  virtual ~IPrmOssidAccKvForm() = default;
  virtual void SetDtMdReestr(TDtMdReestr* dm) = 0;
  virtual void SetRgnCd(const QString& rgnCd) = 0;
  virtual void SetYrMnBeg(double yrMn) = 0;
  virtual void SetYrMnEnd(double yrMn) = 0;
  virtual void SetShowColBand(bool show) = 0;
  virtual QString RgnCd() const = 0;
  virtual double YrMnBeg() const = 0;
  virtual double YrMnEnd() const = 0;
  virtual bool ShowColBand() const = 0;
  virtual QString AccIdSet() const = 0;
};

class TStringList;

// The identification query parameters ("TfrmPrmPrsIdent"): the proposed file
// name, the header of the region list and its entries (TCdVar values, Null
// for "Без полиса") before the modal run; after OK the file name and the
// region text ("-1" when every region is ticked, else the codes and NULL).
class IPrmPrsIdentForm {
public:
  virtual ~IPrmPrsIdentForm() = default;
  virtual void SetFileName(const QString& name) = 0;
  virtual void SetListHeader(const QString& header) = 0;
  virtual void SetRegions(TStringList* regions) = 0;
  virtual QString FileName() const = 0;
  virtual QString RgnCdSet() const = 0;
};
