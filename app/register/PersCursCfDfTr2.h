#pragma once
// TfrmPersCursCfDfTr2 ("Список КСЛП (V041) курса лечения"): the course's
// V041 coefficients, added through the look-up of the coefficients valid on
// the course's begin date, deleted with the module's question; the rows stay
// pending with the course and are written when the course is applied.
#include "PersCursCfDfTr.h"

class TfrmPersCursCfDfTr2 : public TfrmPersCursCfDfLst {
  Q_OBJECT
public:
  explicit TfrmPersCursCfDfTr2(QWidget* owner);

protected:
  TIBQuery* List() const override;
  bool CheckDupl() override;
  TIBQuery* LookupQry(const QDate& dt, quint16& keyIdx, QString& caption) override;
};
