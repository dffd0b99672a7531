#pragma once
// TfrmRefPrvlg: the privilege categories (T004); a delete offers a replacement code through the reference module, edited in place over the reference data module.
#include "RefClassifier.h"

class TfrmRefPrvlg : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefPrvlg(QWidget* owner = nullptr);
};
