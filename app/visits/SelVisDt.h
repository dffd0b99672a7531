#pragma once
// TfrmSelVisDt ("Даты посещений"): the modal picker of days of a period. The
// left list "Расчетные:" holds the days of DtBeg..DtEnd not chosen yet (the
// last day left out when FirstLastOneDay is set, a one-day period always
// listing its day), the right list "Фактические:" the chosen days; ">" and
// ">>" move the selected or all days right, "<" and "<<" back (appended at
// the end, not sorted). Under each list its count "%d дня(ей)".
//
// The caller (the drug editor, the course editor of the patient register)
// creates it with TFormBase::Create<TfrmSelVisDt>(nullptr), sets the three
// fields, puts the days already chosen into lstBxDtFact (or SetFactDates),
// calls ShowModal and frees it; on QDialog::Accepted the chosen days are
// the items of lstBxDtFact (FactDates), "dd.mm.yyyy" texts. "Ok" with no
// chosen day says "Не выбрано ни одной даты!" and stays open.
#include "FormBase.h"

#include <QDate>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmSelVisDt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmSelVisDt(QWidget* owner = nullptr);

  bool FirstLastOneDay = false;
  QDate DtBeg = QDate::currentDate();
  QDate DtEnd = QDate::currentDate();

  // Fills the lists (also done when the window is shown) and shows it modally.
  int ShowModal();
  // The left list anew from the period, without the days of the right list.
  void FillDtCalc();
  // The items of the right list, and the right list replaced.
  QStringList FactDates() const;
  void SetFactDates(const QStringList& dates);

  // The moves of the four buttons.
  void MoveSelected(QListWidget* from, QListWidget* to);
  void MoveAll(QListWidget* from, QListWidget* to);
  void btnOkClick();

  QListWidget* lstBxDtCalc;
  QListWidget* lstBxDtFact;
  QLabel* lblDtCalcCnt;
  QLabel* lblDtFactCnt;
  QPushButton *btnRight, *btnRightAll, *btnLeft, *btnLeftAll;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowCounts();
  bool FFilled = false;
};
