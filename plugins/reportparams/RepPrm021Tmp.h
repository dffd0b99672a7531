#pragma once
// TfrmRepPrm021Tmp ("Талон амбулаторного пациента"): the visit date (or
// today), the doctor by code and the doctor's speciality by its federal
// code. Each code is checked against the reference books when the focus
// leaves its edit and described beside it; "Справочник" picks the code of
// the focused edit from its book. OK checks both codes again and stays
// open when one fails.
#include "FormBase.h"

#include <QDate>
#include "PrmVar.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

class TfrmRepPrm021Tmp : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm021Tmp(QWidget* owner = nullptr);
  ~TfrmRepPrm021Tmp() override;

  void SetDtVis(const QDate& value) { DtVis = value; }
  void SetIsUseCurrentDate(bool value) { IsUseCurrentDate = value; }
  void SetDoctCd(const QString& value) { DoctCd = value; }
  void SetMdSpcCd(qint16 value) { MdSpcCd = value; }

  QDate DtVis;
  bool IsUseCurrentDate = true;
  QString DoctCd;
  qint16 MdSpcCd = -1;
  QVariant MdSpcFilter;  // handed to the speciality lookup; always Null
  QString LastErrMsg;
  TPrmVar DoctRec;       // the doctor of the last successful check
  QMetaObject::Connection FFocusWatch;  // cut before the children go

  QDateEdit* dtTmPckDtVis;
  QCheckBox* chBxUseCurrentDate;
  QLineEdit* edDoctCdE;
  QLabel* lblDoctDescr;
  QLineEdit* edMedSpcCd;
  QLabel* lblMedSpcDescr;
  QToolBar* ToolBar;
  QAction* actLookup;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  void chBxUseCurrentDateClick();
  // The exit checks: an error goes to the handler and the focus back to the edit.
  void edDoctCdEExit();
  void edMedSpcCdExit();
  void actLookupExecute();
  void actLookupUpdate();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  bool eventFilter(QObject* watched, QEvent* event) override;
  void btnOkClick();

private:
  // The checks themselves; each raises its error text.
  TPrmVar CheckDoct();
  TPrmVar CheckMdSpc();
  void ShowDoct();
  void ShowMdSpc();
  void RunExitCheck(QLineEdit* edit);
};
