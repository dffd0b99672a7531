#pragma once
// TfrmRefMedThrSch: the window of the additional classification criteria
// (V024): the therapy schemes edited in place, "Актуальные записи" (on at
// start, not stored) and "Дополнительно > Изменить начальную дату".
#include "RefPattern.h"

class QToolButton;
class TDtMdRefMedThrSch;

class TfrmRefMedThrSch : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefMedThrSch(QWidget* owner = nullptr);
  TfrmRefMedThrSch(QWidget* owner, TDtMdObj* dtMdObj);

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void mnItmReplaceDtBegClick();

  TDtMdRefMedThrSch* DtMdRefMedThrSch;
  QToolButton* btnExtra;
  QAction* mnItmReplaceDtBeg;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool FShownOnce = false;
};
