#pragma once
// TframePrmExt: a parameter whose value is a set of reference-book ids
// (doctors, insurers, departments, services, districts ...): a check box
// with the parameter name, the description of the chosen items and "..."
// that opens the chooser of the kind. IdSet is comma text, "-1" for all.
#include "UframePrmBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TAppProcObj;
class TStringList;
class TfrmRepPrmCheckLst;
struct TReportPrm;

class TframePrmExt : public TframePrmBase {
  Q_OBJECT
public:
  explicit TframePrmExt(QWidget* parent = nullptr);

  void SetKind(quint8 value) { Kind = value; }
  void SetChecked(bool value) { Checked = value; }
  void SetIdSet(const QString& value) { IdSet = value; }
  void SetAppProcObj(TAppProcObj* value) { AppProcObj = value; }
  void SetReportPrm(TReportPrm* value) { ReportPrm = value; }

  void FrameEnter() override;
  // Raises "Не выбрано значение: %s" (the caption) when checked, required
  // and empty.
  void FrameExit() override;
  void chBxPrmNameClick();
  void spBtnPrmSelClick();

  // The caption of the check box for a kind ("Страховая компания:").
  static QString KindCaption(quint8 kind);

  TAppProcObj* AppProcObj = nullptr;
  TReportPrm* ReportPrm = nullptr;
  quint8 Kind = 0;
  QString IdSet;
  QString HeadText;
  bool Checked = false;
  bool Required = true;
  QString DistrictSet;

  QCheckBox* chBxPrmName;
  QLabel* lblHead;
  QLineEdit* edPrmDescr;
  QToolButton* spBtnPrmSel;

private:
  void ShowDescr();
  void SpcSetToDialog();
  // The chooser's list of the kind; false when the kind has none or the
  // list failed (and showed its error).
  bool FillKindList(TStringList& items, QString& valueName, bool& emptyOk, bool& allExplicit);
  void DistrictFilter(TfrmRepPrmCheckLst& chooser);
  void ChooseFromTree(TStringList& items);
};
