#pragma once
// TfrmPrmCheckXML: the confirmation of the block DBF data check: the kind of
// check (registry kind 0, 8, 4 or 5) and the duplicate patient code check.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TfrmPrmCheckXML : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrmCheckXML(QWidget* owner = nullptr);

  void SetReestrKind(int kind) { FReestrKind = kind; }
  int ReestrKind() const { return FReestrKind; }
  void SetChkPrsIdDouble(bool value) { FChkPrsIdDouble = value; }
  bool ChkPrsIdDouble() const { return FChkPrsIdDouble; }

  // The selected item of the kind group, -1 when none.
  int ModeIndex() const;
  void OkClick();

  QGroupBox* rdGrpModeCheck;
  QRadioButton* rdMode[4];
  QCheckBox* chBxPrsIdDouble;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  int FReestrKind = -1;
  bool FChkPrsIdDouble = true;
};
