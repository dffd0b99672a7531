/*
 * Extends the single-date dialog with an age range, 0 to 100 by default; ages set by the opener
 * reach the frame at the next FormShow.
 */
#pragma once
// TfrmRepPrm113: TfrmRepPrm111 with an optional age range.
#include "RepPrm111.h"

class TframeAgeBegAgeEnd;

class TfrmRepPrm113 : public TfrmRepPrm111 {
  Q_OBJECT
public:
  explicit TfrmRepPrm113(QWidget* owner = nullptr);

  void SetAgeBeg(quint8 value) { AgeBeg = value; }
  void SetAgeEnd(quint8 value) { AgeEnd = value; }
  quint8 AgeBeg = 0;
  quint8 AgeEnd = 100;
  TframeAgeBegAgeEnd* frameAgeBegAgeEnd;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
