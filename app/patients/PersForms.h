#pragma once
// What the windows that show one patient's records take before they are
// shown, for the windows that other areas open by their registered class
// name (the sick-leave certificates, the bookings, the dependants, the
// medical record): the registered class implements the interface.
class TDtMdPers;
class TPerson;

// A window of the patient's records: the patient (not owned).
class IPersonForm {
public:
  virtual ~IPersonForm() = default;
  virtual void SetPerson(TPerson* person) = 0;
};

// The dependants window: the opener's patient data module (not owned),
// whose parent patient and found patient it sets.
class IPersChildForm {
public:
  virtual ~IPersChildForm() = default;
  virtual void SetDtMdPers(TDtMdPers* dtMdPers) = 0;
};

// The medical record window: the patient and what the records are bound to
// (-1 none); FormShow reloads for the values set.
class IEPMCForm {
public:
  virtual ~IEPMCForm() = default;
  virtual void SetPrsCd(int prsCd) = 0;
  virtual void SetLinkKind(int kind) = 0;  // 3 the register
  virtual void SetVisMdId(int id) = 0;
  virtual void SetPrsUslId(int id) = 0;
  virtual void SetAuxId(int id) = 0;
  virtual void FormShow() = 0;
};

// The oncology cases window: the patient key and what the cases are
// looked for by (-1 none): a service of a visit, a case, a course; FormShow
// reloads for the values set.
class IPrsSlOncForm {
public:
  virtual ~IPrsSlOncForm() = default;
  virtual void SetPrsCd(int prsCd) = 0;
  virtual void SetVisUslId(int id) = 0;
  virtual void SetPrsSlId(int id) = 0;
  virtual void SetPrsCsId(int id) = 0;
  virtual void FormShow() = 0;
};

// The one oncology cases window of the program ("TfrmPrsSlOnc"), made on
// first use with owner as its owner and the caption: takes the patient and
// exactly one binding (the others -1), reloads when already shown and comes
// to the front. Null when the class is not registered.
class QString;
class QWidget;
class TFormBase;
TFormBase* ShowPrsSlOncForm(QWidget* owner, const QString& caption, int prsCd, int visUslId, int prsSlId,
                            int prsCsId);
