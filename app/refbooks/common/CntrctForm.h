#pragma once
// The contracts window as the reference windows open it: the class
// registered as "TfrmCntrct" implements this interface. The window hands
// the data-module settings on to its own data module. The opener keeps a
// QPointer to the window, which clears when the window closes and frees itself.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class TFormBase;
class TPerson;

class ICntrctForm {
public:
  virtual ~ICntrctForm() = default;
  virtual void SetPerson(TPerson* person) = 0;
  virtual void SetMainFormHeight(int height) = 0;
  virtual void SetCustDescr(const QString& descr) = 0;
  // Settings of its data module.
  virtual void SetUslTpIdLst(const QString& idList) = 0;  // ids joined by ","
  virtual void SetCntrctTp(int kind) = 0;                 // 1 enterprise, 2 insurer, 3 patient
  virtual void SetInsCmpId(int id) = 0;
  virtual void SetJobId(int id) = 0;
  // The customer institution of kind 4 (a window without institution customers ignores it).
  virtual void SetLpuId(int) {}
  virtual void SetJournalMode(bool on) = 0;
  virtual void LoadFilterFromPrivVar() = 0;
  virtual void SetDetailShow(bool on) = 0;
  // 1: the shown window reloads its list when its show handler runs again.
  virtual void SetReopen(int flag) = 0;
  // Re-reads its data when it is already shown.
  virtual void FormShow() = 0;
  // The journal's filter as its parameter dialog gave it (a window without
  // these filters ignores them).
  virtual void SetPeriodFltr(bool, const QDate&, const QDate&) {}
  virtual void SetCntrctDurationFltr(bool, int) {}
  virtual void SetDoctFltr(bool, const QString&) {}
  // No customer of any kind (enterprise, insurer, institution): every customer.
  virtual void ClearCustomer() {}
};

// The registered class name of the contracts window.
inline const char* const cCntrctFormClass = "TfrmCntrct";

// The private service-type ids as integers joined by "," (texts that are no
// number are dropped).
QString UslTpIdText(const QStringList& ids);

// Whether a contracts window class is registered.
bool CntrctFormAvailable();

class TDtMdObj;

// The contract list's parameter dialog of the report-parameter library
// (period, contract duration, doctors) over the personal settings; on OK the
// settings take the chosen values. False when cancelled or the library is
// missing.
bool RunCntrctPrmDlg(TDtMdObj* dtMdObj);
// The window's period, duration and doctor filters from the dialog's values.
void SetCntrctFltrFromPrm(ICntrctForm& form);

// The customer of the contracts window to open.
struct TCntrctCustomer {
  int Kind;          // 1 enterprise (the id is a JOB_ID), 2 insurer (an INSC_CD), 4 institution (an LPU_ID)
  int Id;
  QString Descr;
};

// The contracts window of owner for a customer: the one kept (made when
// gone), captioned, given the person, the main window's height, the
// customer and the private settings, then re-read when shown or shown.
// False when no class is registered or it lacks the interface.
bool OpenCntrctForm(TFormBase* owner, QPointer<TFormBase>& kept, const QString& caption, TPerson* person,
                    const TCntrctCustomer& customer);

// The contract editor reached through the window registry ("TfrmCntrctEdt"):
// before its modal run it takes the contract (-1 new, mode 0 new / 1 edit),
// the customer kind (1 enterprise) with its id and the parent contract; after
// OK it gives the appendix chosen for the saved contract (Null for none).
class ICntrctEdtForm {
public:
  virtual ~ICntrctEdtForm() = default;
  virtual void SetCntrct(int cntrctId, int mode, int customerKind, const QVariant& customerId,
                         const QVariant& parentId) = 0;
  virtual QVariant ChosenCntrctAnnxId() = 0;
};
