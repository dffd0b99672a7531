#pragma once
// TfrmRepPrm040: TfrmRepPrm04 with an optional age range.
#include "RepPrm04.h"

class TframeAgeBegAgeEnd;

class TfrmRepPrm040 : public TfrmRepPrm04 {
  Q_OBJECT
public:
  explicit TfrmRepPrm040(QWidget* owner = nullptr);

  // Store the age and hand it to the frame.
  void SetAgeBeg(quint8 value);
  void SetAgeEnd(quint8 value);

  quint8 AgeBeg = 0;
  quint8 AgeEnd = 0;
  TframeAgeBegAgeEnd* frameAgeBegAgeEnd;

protected:
  void FormShow() override;
  void btnOkClick() override;
};

// An age-range frame for pnlData, out of the tab order.
TframeAgeBegAgeEnd* AddAgeFrame(QWidget* pnlData);
// The frame's exit check, then both ages from it.
void ReadAgeFrame(TframeAgeBegAgeEnd* frame, quint8& ageBeg, quint8& ageEnd);
