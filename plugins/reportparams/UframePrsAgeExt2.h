#pragma once
// TframePrsAgeExt2: a patient age range in years.months (kind 26): 5.06 is
// five years and six months; months above 11 are refused.
#include "UframePrsAge2.h"

class TframePrsAgeExt2 : public TframePrsAge2 {
  Q_OBJECT
public:
  explicit TframePrsAgeExt2(QWidget* parent = nullptr);

protected:
  QString AgeText(double age) const override;
  double AgeValue(const QString& text) const override;
};
