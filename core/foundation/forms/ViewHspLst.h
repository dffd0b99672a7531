#pragma once
// The viewer of the two blanks printed on pre-printed paper: the hospital
// sheet (kind 10) and the referral (kind 20). The caller sets the kind and
// the values, then shows the form; the user edits the fields in place,
// zooms, picks the font and prints.
#include "BlankUnit.h"
#include "ImgTools.h"

#include <QDialog>
#include <QVariant>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

// The values of one hospital sheet. Texts empty, dates Null (none) and
// flags off after InitHospListData. IsMale is the sex mark: the first box of
// the layout's tick pair when set, the second when not.
struct THospListData {
  bool IsPrimary = false, IsDubl = false;
  QString NmbPar, LpuName, LpuAddr;
  QVariant DtCreate;
  QString LpuOgrn, Surname, Name, Patronymic;
  QVariant DtBirth;
  bool IsMale = false;
  QString CdCause, CdCauseAdd, JobName;
  bool IsJobMain = false, IsJobPart = false;
  QString NmbMain;
  bool IsJobEmpl = false;
  QString Care1AgeYears, Care1AgeMonths, Care1FamRel, Care1Name;
  QString Care2AgeYears, Care2AgeMonths, Care2FamRel, Care2Name;
  QVariant CsDtBeg, CsDtEnd;
  QVariant Itm1DtBeg, Itm1DtEnd;
  QString Itm1MdSpc, Itm1Doct;
  QVariant Itm2DtBeg, Itm2DtEnd;
  QString Itm2MdSpc, Itm2Doct;
  QVariant Itm3DtBeg, Itm3DtEnd;
  QString Itm3MdSpc, Itm3Doct;
  QVariant DtWorkBeg;
  QString CdOther, NmbNext;
  // The boxes of the blank no field above prints (filled by other uses of
  // the blank), in layout order.
  std::array<bool, 6> OtherTicks{};
  std::array<QString, 10> OtherTexts;
  std::array<QString, 3> OtherSplitTexts;
  std::array<QVariant, 8> OtherDates;
};

// One named field of THospListData: exactly one member pointer is set, by
// the field's kind.
struct THospListMember {
  const char* Name;
  bool THospListData::*Flag = nullptr;
  QString THospListData::*Text = nullptr;
  QVariant THospListData::*Date = nullptr;
};
// Every named field of the record, in record order.
const std::vector<THospListMember>& HospListMembers();
// The member of a name, nullptr when there is none.
const THospListMember* FindHospListMember(const char* name);

// The values of one referral.
struct TPrsDirData {
  bool TickPair = true;
  std::array<QString, 22> Texts;
};

// One row of a blank's layout: the adder, its place and cell count.
struct TBlankRow {
  char Kind;  // 'T' text, 'S' split text, 'K' tick, 'P' tick pair, 'D' date
  int X, Y, Cells;
  // The field of THospListData the row prints; nullptr for a box of the
  // record's Other* arrays (and for every row of the referral).
  const char* Field = nullptr;
};
const std::vector<TBlankRow>& HospListLayout();
const std::vector<TBlankRow>& PrsDirLayout();

class TfrmViewHspLst : public QDialog {
  Q_OBJECT
public:
  explicit TfrmViewHspLst(QWidget* owner = nullptr);
  ~TfrmViewHspLst() override;

  static constexpr int kHospList = 10;
  static constexpr int kPrsDir = 20;

  static void InitHospListData(THospListData& data);
  void SetKind(int kind) { Kind = kind; }
  void SetHospListData(const THospListData& data) { HospListData = data; }
  void SetPrsDirData(const TPrsDirData& data) { PrsDirData = data; }
  void SetTickPairHidden(bool value) { IsTickPairHidden = value; }
  // Extension mode: only period rows are printed, without the sex mark.
  void SetExtMode(bool value) { SetTickPairHidden(value); }

  // "+" and "-": 5 % up to 500 %, down to 10 %.
  void ZoomBy(int delta);
  // The printing after the setup dialog's OK (also for the tests).
  void PrintWith(class TfmSetupPrinter& dlg);
  void ApplyFont(const QFont& font);  // blank, fields, settings, label

  int Kind = kHospList;
  THospListData HospListData;
  TPrsDirData PrsDirData;
  bool IsTickPairHidden = false;
  std::unique_ptr<TBlank> Blank;
  TImgZoom Zoom;

  QScrollArea* ScrollBox;
  QWidget* ScrollContent;
  QLabel* FonImage;
  QLabel* lbFont;
  QPushButton* btnFont;
  QPushButton* btnPrint;
  QPushButton* btnMinus;
  QPushButton* btnPlus;
  QLabel* stScaleProc;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLayout();
  void FontClick();
  void PrintClick();
  void ShowFontName();
  void Wheel(QWheelEvent* event);  // 10 units down or up
  QPixmap FNatural;
};
