#pragma once
// TfrmRepPrm030: TfrmRepPrm03 with a range of diagnosis codes.
#include "RepPrm03.h"

class TframeDSBegDSEnd;

class TfrmRepPrm030 : public TfrmRepPrm03 {
  Q_OBJECT
public:
  explicit TfrmRepPrm030(QWidget* owner = nullptr);

  // Store the code and write it into the frame's edit.
  void SetDSBeg(const QString& value);
  void SetDSEnd(const QString& value);

  QString DSBeg;
  QString DSEnd;
  TframeDSBegDSEnd* frameDSBegDSEnd;

protected:
  // The frame's range check runs here too: with the focus never in the
  // frame (always so when the dialog confirms itself) it would not run.
  void btnOkClick() override;
};

// A diagnosis-range frame for pnlData, out of the tab order.
TframeDSBegDSEnd* AddDSFrame(QWidget* pnlData);
// The frame's range check, then both codes from its edits.
void ReadDSFrame(TframeDSBegDSEnd* frame, QString& dsBeg, QString& dsEnd);
