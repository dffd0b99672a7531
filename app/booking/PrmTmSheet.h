#pragma once
// TfrmPrmTmSheet: the modal dialog "Параметры листа записи": the institution
// and department, the specialities and doctors (two TframePrm lines, the
// doctor chooser restricted to the chosen specialities), the period (at most
// 31 days), the DMS-policy check and the four sheet colours. The booking
// window fills it from the settings and reads the fields back after OK; the
// dialog itself reads only the department list.
#include <QDate>
#include <QString>
#include <memory>

#include "PrmBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TAppProcObj;
class TStringList;
class TframeCmbBox;
class TframePrm;

// A colour box: standard, extended and system colours with their names and
// swatches; the item data is the stored integer ($00BBGGRR, negative for a
// system colour).
void FillTmShColorBox(QComboBox* box);
// The entry of the colour; the first entry when none has it.
void SelectTmShColor(QComboBox* box, int color);

class TfrmPrmTmSheet : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmTmSheet(QWidget* owner = nullptr);
  ~TfrmPrmTmSheet() override;

  void SetAppProcObj(TAppProcObj* v) { FAppProcObj = v; }
  void SetLpuCaption(const QString& v) { FLpuCaption = v; }
  void SetLpuId(int v) { FLpuId = v; }
  void SetLpuList(TStringList* v) { FLpuLst = v; }
  void SetPodrCaption(const QString& v) { FPodrCaption = v; }
  void SetPodrId(int v) { FPodrId = v; }
  void SetColorGrid(int v) { FColorGrid = v; }
  void SetColorPrsUsl(int v) { FColorPrsUsl = v; }
  void SetColorTmSegm(int v) { FColorTmSegm = v; }
  void SetColorTmTrack(int v) { FColorTmTrack = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QDate& v) { FDtEnd = v; }
  void SetPrsInsDMSExists(bool v) { FPrsInsDMSExists = v; }
  void SetDefaultColors();

  int ColorTmSegm() const { return FColorTmSegm; }
  int ColorPrsUsl() const { return FColorPrsUsl; }
  int ColorTmTrack() const { return FColorTmTrack; }
  int ColorGrid() const { return FColorGrid; }
  int LpuId() const { return FLpuId; }
  int PodrId() const { return FPodrId; }
  QDate DtBeg() const { return FDtBeg; }
  QDate DtEnd() const { return FDtEnd; }
  bool PrsInsDMSExists() const { return FPrsInsDMSExists; }

  void FormShow();
  void frameCmbBxLPUCmbBoxClick();
  void framePrmMedSpecspBtnPrmSelClick();
  void btnSetDefaultClick();

  TframeCmbBox* frameCmbBxLPU;
  TframeCmbBox* frameCmbBxPodr;
  TframePrm* framePrmMedSpec;
  TframePrm* framePrmDoct;
  QDateEdit* dtTmPckDtBeg;
  QDateEdit* dtTmPckDtEnd;
  QCheckBox* chBxPrsInsDMSExists;
  QComboBox *clBxTmTrack, *clBxTmSegm, *clBxPrsUsl, *clBxGrid;
  QPushButton* btnSetDefault;

protected:
  void showEvent(QShowEvent* event) override;
  void btnOkClick() override;

private:
  int FColorTmSegm = 0, FColorPrsUsl = 0, FColorTmTrack = 0, FColorGrid = 0;
  QString FPodrCaption;
  int FPodrId = -1;
  QDate FDtEnd, FDtBeg;
  TAppProcObj* FAppProcObj = nullptr;
  TStringList* FLpuLst = nullptr;
  QString FLpuCaption;
  int FLpuId = -1;
  std::unique_ptr<TStringList> FPodrLst;
  bool FPrsInsDMSExists = false;
};
