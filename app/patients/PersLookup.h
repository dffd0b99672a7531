#pragma once
// TfrmPersLookup ("Пациент"): the modal dialog with which a window picks a
// patient other than the one it shows. It searches by name (every name
// record, so a former surname finds the patient too), patient code, policy
// or birth date, every typed value bound as a parameter; it adds or changes
// a patient through the patient editor, and returns the chosen PRS_CD.
//
// The caller sets the patient on whose behalf the search is made
// (SetPerson, required) and optionally a code to search first (SetPrsCd),
// shows the dialog modally and, after OK, reads PrsCd().
#include "FormBase.h"

#include <QDate>
#include <QVariant>

class QAction;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDBGridEh;
class TDataSource;
class TIBQuery;
class TPerson;

class TfrmPersLookup : public TFormBase {
  Q_OBJECT
public:
  // The search kinds, in the order of the radio group.
  enum TSearchKind { skFio, skPrsCd, skPolicy, skDtBith, skAll };

  explicit TfrmPersLookup(QWidget* owner);
  ~TfrmPersLookup() override;

  void SetPerson(TPerson* person) { FPerson = person; }
  // The code to search first (Null for none); after OK the chosen code.
  void SetPrsCd(const QVariant& prsCd) { FPrsCd = prsCd; }
  QVariant PrsCd() const { return FPrsCd; }
  // Raises "FPerson = nil" when no patient was set.
  int exec() override;

  int SearchKind() const;
  void SetSearchKind(int kind);
  // "Найти": reads the edits of the kind and reruns the result.
  void Search();
  TIBQuery* Result() const { return IBqryPersLookup; }

  TDBGridEh* dbgPrs;
  QButtonGroup* rdGrpSearchKind;
  QRadioButton* rbKind[5];
  QWidget* pnlFio;
  QWidget* pnlPrsCd;
  QWidget* pnlPolicy;
  QWidget* pnlDtBith;
  QLineEdit* edPrsSurname;
  QLineEdit* edPrsName;
  QLineEdit* edPrsPatronymic;
  QLineEdit* edPrsCd;
  QLineEdit* edPolicySer;
  QLineEdit* edPolicyNmb;
  QLineEdit* mEdPrsDtBith;
  QPushButton* btnFind;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actAdd;
  QAction* actEdit;
  QAction* actOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildSearch(class QVBoxLayout* lay);
  QAction* NewAction(const QString& caption, const char* name, const QKeySequence& key);
  void KindChanged();
  // The values of the kind from the edits; false after "Ошибка преобразования".
  bool ReadEdits(int kind);
  void RunSearch(int kind);
  void LocatePrs(int prsCd);
  void UpdateActions();
  void OkClick();
  void EditClick();
  void AddClick();
  // The new patient's data into the edits of the kind.
  void TakeNewPatient(int kind, class TDataSet* row);

  TPerson* FPerson = nullptr;
  QVariant FPrsCd;
  QString FSurname, FName, FPatronymic, FPolicySer, FPolicyNmb;
  int FPrsId = -1;
  QDate FDtBith = QDate::currentDate();
  TIBQuery* IBqryPersLookup;
  TDataSource* dSrcPersLookup;
};
