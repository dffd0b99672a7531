/*
 * Declares a modal parameter window whose public fields serve as both input and result. The opener
 * fills them through the setters before showing the window and reads them back once it has been
 * accepted.
 */
#pragma once
// TfrmRepPrm001: the period of a report with three display options (the
// speciality, emergency care, actual records only) and the close-after box.
#include "FormBase.h"

#include <QDate>

class QCheckBox;
class QPushButton;
class TframeDtBegDtEnd;

class TfrmRepPrm001 : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm001(QWidget* owner = nullptr);

  // The setters change only the fields, not the widgets, so a call made while the window is open
  // is not displayed.
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetIsShowMedSpc(bool value) { IsShowMedSpc = value; }
  void SetIsShowEmergency(bool value) { IsShowEmergency = value; }
  void SetIsShowDataActualOnly(bool value) { IsShowDataActualOnly = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }

  // Keep DtBeg declared before DtEnd, since the constructor initialises the second from the first.
  QDate DtBeg;
  QDate DtEnd;
  bool IsShowMedSpc = false;
  bool IsShowEmergency = false;
  bool IsShowDataActualOnly = false;
  bool CloseAfterExecute = false;

  // The widgets are created in the constructor; those it makes itself have this window as parent
  // and are deleted with it.
  TframeDtBegDtEnd* frameDtBegDtEnd;
  QCheckBox* chBxShowMedSpc;
  QCheckBox* chBxShowEmergency;
  QCheckBox* chBxShowDataActualOnly;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnExecute;
  QPushButton* btnClose;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void btnExecuteClick();
};
