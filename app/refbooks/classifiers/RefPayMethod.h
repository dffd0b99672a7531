#pragma once
// TfrmRefPayMethod: the ways of paying for medical care (V010), edited
// through the window's own navigator, with its own "Актуальные записи"
// box that is ticked at every opening.
#include "RefClassifier.h"

class QCheckBox;

class TfrmRefPayMethod : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPayMethod(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;

  TDBNavigatorExt* dbNavExtPayMethod;
  QCheckBox* chBxShowActual;

protected:
  void showEvent(QShowEvent* event) override;
};
