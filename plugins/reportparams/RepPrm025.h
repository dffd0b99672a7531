#pragma once
// TfrmRepPrm025: a period, an enterprise (all of them or the branch ones
// only) and a diagnosis range typed as plain codes. The enterprise list is
// read through the opener's query.
#include "FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TIBQuery;

class TfrmRepPrm025 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm025(QWidget* owner = nullptr);
  ~TfrmRepPrm025() override;

  void SetQuery(TIBQuery* value) { Query = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetJobId(int value) { JobId = value; }
  void SetDSBeg(const QString& value) { DSBeg = value; }
  void SetDSEnd(const QString& value) { DSEnd = value; }
  void SetIsOnlyBranch(bool value) { IsOnlyBranch = value; }

  TIBQuery* Query = nullptr;
  QDate DtBeg;
  QDate DtEnd;
  int JobId = -1;
  QString DSBeg;
  QString DSEnd;
  bool IsOnlyBranch = false;

  QDateEdit* dtTmPckDtBeg;
  QDateEdit* dtTmPckDtEnd;
  QComboBox* cmbBxJob;
  QCheckBox* chBxBranch;
  QLineEdit* edDSBeg;
  QLineEdit* edDSEnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  // Reloads the enterprises: the branch ones only while the box is on.
  void chBxBranchClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide
  void btnOkClick();
};

// A diagnosis code as a report may splice it into its statement: letters
// and digits only, at most 7, upper-cased; empty stays empty. Anything
// else raises "Неверный код диагноза: %s".
QString CheckedDgnsCd(const QString& text);
