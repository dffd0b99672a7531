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

// The values of one hospital sheet, in the order of the layout.
struct THospListData {
  std::array<bool, 11> Ticks{};
  bool TickPair = true;  // the first tick box of the pair is set
  std::array<QString, 34> Texts;
  std::array<QString, 6> SplitTexts;
  std::array<QVariant, 19> Dates;  // Null for none
};

// The values of one referral.
struct TPrsDirData {
  bool TickPair = true;
  std::array<QString, 22> Texts;
};

// One row of a blank's layout: the adder, its place and cell count.
struct TBlankRow {
  char Kind;  // 'T' text, 'S' split text, 'K' tick, 'P' tick pair, 'D' date
  int X, Y, Cells;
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
