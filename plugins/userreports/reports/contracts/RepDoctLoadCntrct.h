#pragma once
// The staff load under paid-service contracts by department: the services
// by their realisation (visit services and course operations rendered
// against contract items) or the items of paid annexes, with the amounts
// per executing and per referring staff set. Plain classes on the report
// data module of the plug-in: its report, links, result table and queries.
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class TClientDataSet;
class TDataSet;
class TDtMdBrindle;
class TIBQuery;
class TfrmIndic;
class TfrxDBDataset;

class TRepDoctLoadCntrctBase {
public:
  TRepDoctLoadCntrctBase();
  virtual ~TRepDoctLoadCntrctBase();
  TRepDoctLoadCntrctBase(const TRepDoctLoadCntrctBase&) = delete;
  TRepDoctLoadCntrctBase& operator=(const TRepDoctLoadCntrctBase&) = delete;

  void SetDtMd(TDtMdBrindle* dtMd) { DtMd = dtMd; }
  // Builds the three tables into the module's clDSSel and the details,
  // binds pages "Page1" to "Page3", shows when asked; false after a failure
  // (shown through the host's handler) or a cancel.
  bool RunReport(const QString& repFileName, int lpuId, const QDate& dtBeg, const QDate& dtEnd, bool isPrmUslChecked,
                 const QString& uslIdSet, bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmCntrctTpChecked,
                 const QString& cntrctTpIdSet, bool showColumnHeader, bool show);
  void frxReportGetValue(const QString& varName, QVariant& value);

  QString SqlText;
  QString ErrMsg;
  QString RepTitle;
  TDtMdBrindle* DtMd = nullptr;  // not owned
  bool IsPrmDoctChecked = false;
  QString DoctIdSet;
  bool IsPrmUslChecked = false;
  QString UslIdSet;
  bool IsPrmCntrctTpChecked = false;
  QString CntrctTpIdSet;
  std::unique_ptr<TfrxDBDataset> frxDBDSSelDetExe;
  std::unique_ptr<TfrxDBDataset> frxDBDSSelDetDir;
  std::unique_ptr<TClientDataSet> clDSSelDetExe;
  std::unique_ptr<TClientDataSet> clDSSelDetDir;

protected:
  virtual QString Title() const = 0;
  virtual QString CancelText() const = 0;
  virtual bool WithCntrctTp() const = 0;
  // The rows counted into the main table and the details.
  virtual void Fill(TfrmIndic& indic) = 0;
  void CreateMainFields();
  void CreateDetFields();
  // The filters after the period and institution: services (on uslCol),
  // staff (executing or referring set), contract kinds.
  QString Filters(const char* uslCol) const;
  // The query opened on the module's IBqryTmp; the progress maximum its rows.
  TIBQuery* OpenCounted(const QString& sql, TfrmIndic& indic);
  // One step; the cancel raised.
  void Step(TfrmIndic& indic);
  // Adds the amount to the detail row of the department and staff set of
  // the main table's current row (appended when missing).
  void AddDetail(TClientDataSet& det, const char* setId, const char* setDescr, const char* smField,
                 const QVariant& amount);

  int LPUId = -1;
  QDate DtBeg, DtEnd;
};

class TRepDoctLoadCntrct : public TRepDoctLoadCntrctBase {
protected:
  QString Title() const override;
  QString CancelText() const override;
  bool WithCntrctTp() const override { return true; }
  void Fill(TfrmIndic& indic) override;
};

class TRepDoctLoadCntrctPay : public TRepDoctLoadCntrctBase {
protected:
  QString Title() const override;
  QString CancelText() const override;
  bool WithCntrctTp() const override { return false; }
  void Fill(TfrmIndic& indic) override;
};
