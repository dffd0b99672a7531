#pragma once
// TfrmRepPrm04: the period dialog with a range of diagnosis codes; the
// opener's database component is handed on to the frame.
#include "RepPrm0.h"

class TIBDatabase;
class TframeDSBegDSEnd;

class TfrmRepPrm04 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmRepPrm04(QWidget* owner = nullptr);

  void SetDatabase(TIBDatabase* value);
  // Store the code and write it into the frame's edit.
  void SetDSBeg(const QString& value);
  void SetDSEnd(const QString& value);

  QString DSBeg;
  QString DSEnd;
  TframeDSBegDSEnd* frameDSBegDSEnd;

protected:
  void btnOkClick() override;  // runs the frame's range check (see TfrmRepPrm030)
};
