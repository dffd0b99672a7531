#pragma once
// TfrmFileNameXMLMaster: the parts of the registry output base name: the
// institution code, the recipient kind (0 insurer, 1 territorial fund), the
// recipient code, the year, the month and the package number.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmFileNameXMLMaster : public QDialog {
  Q_OBJECT
public:
  explicit TfrmFileNameXMLMaster(QWidget* owner = nullptr);

  void SetLPUCd(const QString& v) { FLPUCd = v; }
  void SetCustTpIndex(int v) { FCustTpIndex = v; }
  void SetCustCd(const QString& v) { FCustCd = v; }
  void SetYear(const QString& v) { FYear = v; }
  void SetMonth(const QString& v) { FMonth = v; }
  void SetPackNmb(const QString& v) { FPackNmb = v; }
  const QString& LPUCd() const { return FLPUCd; }
  int CustTpIndex() const { return FCustTpIndex; }
  const QString& CustCd() const { return FCustCd; }
  const QString& Year() const { return FYear; }
  const QString& Month() const { return FMonth; }
  const QString& PackNmb() const { return FPackNmb; }

  void OkClick();

  QLineEdit* edLPUCd;
  QComboBox* cmbBxCustTp;
  QLineEdit* edCustCd;
  QLineEdit* edYear;
  QLineEdit* edMonth;
  QLineEdit* edPackNmb;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // "ТФОМС" sets the recipient code "72"; "СМО" shows the kept code.
  void CustTpChange();

  QString FLPUCd, FCustCd, FYear, FMonth, FPackNmb;
  int FCustTpIndex = 0;
};
