#pragma once
// TfrmPrmDoctTimeSheet: the parameters of generating doctors' time sheets
// ("Параметры расписания"): the date and time ranges, the department and
// the weekdays. The opener sets the values, shows the dialog and reads them
// back after OK; a reversed range is refused and the dialog stays open.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>

#include "PrmBase.h"

class QCheckBox;
class TStringList;
class TframeCmbBox;
class TframeDtBegDtEnd;
class TframeTmBegTmEnd;

class TfrmPrmDoctTimeSheet : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmDoctTimeSheet(QWidget* owner = nullptr);
  ~TfrmPrmDoctTimeSheet() override;

  void SetCmbHead(const QString& text) { FCmbHead = text; }
  // The departments (items carrying TCdVar values); not owned.
  void SetPodrLst(TStringList* list) { FPodrLst = list; }
  void SetPodrId(int id) { FPodrId = id; }
  int PodrId() const { return FPodrId; }
  // Monday first.
  std::array<bool, 7> Days() const;

  TframeDtBegDtEnd* frameDtBegDtEnd;
  TframeTmBegTmEnd* frameTmBegTmEnd;
  TframeCmbBox* frameCmbBx;
  std::array<QCheckBox*, 7> chBxDay{};

protected:
  void showEvent(QShowEvent* event) override;
  void btnOkClick() override;

private:
  TStringList* FPodrLst = nullptr;
  QString FCmbHead;
  int FPodrId = -1;
};

class TDtMdRefDoct;

// "Создать расписание" for the selected doctors: the dialog with today,
// 08:00 to 20:00, the departments of the active institution (the first
// selected) and Monday to Saturday; on OK the sheets of every doctor.
// The number of doctors generated; -1 when the dialog was cancelled or
// could not be filled.
int DoctTimeSheetRun(TDtMdRefDoct* dm, const QList<int>& doctIds, QWidget* owner);
