#pragma once
// TfrmExtraNotifLst ("Журнал экстренных извещений"): the notifications of a
// day, a month or a period over TDtMdExtraNotifLst; a row is changed in
// TfrmExtraNotifEdt on its patient and deleted with its studies. The
// period starts as today and is kept while the window is open.
#include "ExtraNotif.h"

#include <QDate>
#include <memory>

class QActionGroup;
class TDtMdExtraNotifLst;
class TPerson;

class TfrmExtraNotifLst : public TfrmExtraNotifWin {
  Q_OBJECT
public:
  explicit TfrmExtraNotifLst(QWidget* owner);
  ~TfrmExtraNotifLst() override;

  TDtMdExtraNotifLst* DtMdExtraNotifLst();
  TPerson* Person() const { return FPerson.get(); }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }

  void actEditExecute() override;
  void actRefreshExecute() override;
  void actRecCountExecute() override;
  void actShowDayExecute();
  void actShowMonthExecute();
  // The first and the last day of the day's month; a bad month raises.
  static void MonthPeriod(const QDate& day, QDate& dtBeg, QDate& dtEnd);
  void actShowPeriodExecute();

  QAction *actShowDay, *actShowMonth, *actShowPeriod;
  QActionGroup* grpShow;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool DeleteRow(const QVariant& exNtfId) override;
  void UpdateActions() override;

private:
  // The journal's patient loaded for the current row on the work date.
  bool LoadRowPerson();
  QDate WorkDate() const;

  TDtMdExtraNotifLst* FDm = nullptr;
  std::unique_ptr<TPerson> FPerson;
  QDate FDtBeg, FDtEnd;
};
