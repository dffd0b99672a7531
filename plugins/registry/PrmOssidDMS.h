#pragma once
// TfrmPrmOssidDMS: the parameters of a registry register print, the report
// kind and the kind of service code, two lists that the caller fills with
// the codes of their items. OK keeps the codes of the chosen items.
#include "FormBase.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmPrmOssidDMS : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmOssidDMS(QWidget* owner = nullptr);

  void AddRepTp(const QString& text, int code);
  void AddUslCdKind(const QString& text, int code);
  // Unset (Null) until OK.
  QVariant RepTpValue() const { return FRepTp; }
  QVariant UslCdKindValue() const { return FUslCdKind; }
  int RepTp() const { return FRepTp.toInt(); }
  int UslCdKind() const { return FUslCdKind.toInt(); }

  QLabel* Label1;
  QComboBox* cmbBxRepTp;
  QLabel* Label2;
  QComboBox* cmbBxUslCdKind;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void btnOkClick();
  QVariant FRepTp, FUslCdKind;
};
