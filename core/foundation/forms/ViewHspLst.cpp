#include "ViewHspLst.h"

#include "AppDef.h"
#include "PrintSetupUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Style bits of the saved blank font.
constexpr int fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

QString InitPicture(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Init/") + QLatin1String(name);
}

// The font of the blank from the user's settings.
QFont SettingsFont(const QFont& base) {
  QFont f = base;
  if (!gPrivVar) return f;
  if (!gPrivVar->BlankFontName.isEmpty()) f.setFamily(gPrivVar->BlankFontName);
  if (gPrivVar->BlankFontSize > 0) f.setPointSize(gPrivVar->BlankFontSize);
  const int st = gPrivVar->BlankFontStyle;
  f.setBold(st & fsBold);
  f.setItalic(st & fsItalic);
  f.setUnderline(st & fsUnderline);
  f.setStrikeOut(st & fsStrikeOut);
  return f;
}

}  // namespace

const std::vector<TBlankRow>& HospListLayout() {
  static const std::vector<TBlankRow> rows = {
      {'K', 181, 20, 1},  {'K', 181, 34, 1},  {'T', 283, 26, 12},
      {'T', 40, 55, 30},  {'T', 420, 55, 12},
      {'T', 40, 87, 10},  {'D', 192, 87, 0},  {'D', 420, 87, 0},
      {'T', 40, 115, 40}, {'T', 40, 140, 40},
      {'P', 159, 167, 0}, {'T', 260, 167, 20},
      {'D', 40, 195, 0},  {'D', 200, 195, 0}, {'D', 360, 195, 0}, {'T', 480, 195, 8},
      {'T', 40, 222, 16}, {'T', 300, 222, 16},
      {'K', 40, 253, 1},  {'K', 100, 253, 1}, {'K', 160, 253, 1}, {'K', 220, 253, 1},
      {'T', 300, 250, 20},
      {'D', 40, 278, 0},  {'D', 200, 278, 0}, {'D', 360, 278, 0}, {'T', 480, 278, 8},
      {'T', 40, 305, 40}, {'T', 40, 330, 40},
      {'K', 40, 358, 1},  {'K', 100, 358, 1}, {'K', 160, 358, 1}, {'K', 220, 358, 1},
      {'K', 280, 358, 1},
      {'T', 40, 380, 40},
      {'S', 40, 403, 9},  {'S', 220, 403, 9}, {'S', 400, 403, 9},
      {'S', 40, 440, 9},  {'S', 220, 440, 9}, {'S', 400, 440, 9},
      {'T', 40, 470, 40},
      {'D', 40, 495, 0},  {'D', 200, 495, 0}, {'D', 360, 495, 0}, {'T', 480, 495, 8},
      {'T', 40, 520, 40}, {'T', 40, 545, 40},
      {'D', 40, 570, 0},  {'D', 200, 570, 0}, {'D', 360, 570, 0}, {'T', 480, 570, 8},
      {'T', 40, 600, 20}, {'T', 300, 600, 20},
      {'T', 40, 625, 20}, {'T', 300, 625, 20},
      {'D', 40, 655, 0},  {'D', 200, 655, 0}, {'D', 360, 655, 0}, {'T', 480, 655, 8},
      {'T', 40, 685, 40},
      {'T', 40, 710, 20}, {'T', 300, 710, 20},
      {'D', 40, 740, 0},  {'D', 200, 740, 0}, {'T', 480, 740, 8},
      {'T', 40, 770, 20}, {'T', 300, 770, 20},
      {'T', 40, 795, 40},
      {'T', 40, 820, 20}, {'T', 300, 820, 20},
  };
  return rows;
}

const std::vector<TBlankRow>& PrsDirLayout() {
  static const std::vector<TBlankRow> rows = [] {
    std::vector<TBlankRow> r = {{'T', 142, 36, 6}, {'T', 252, 36, 18}, {'T', 40, 70, 20},
                                {'T', 40, 96, 30}, {'P', 496, 96, 0}};
    for (int k = 0; k < 18; ++k) r.push_back({'T', 20, 130 + 34 * k, 38});
    return r;
  }();
  return rows;
}

TfrmViewHspLst::TfrmViewHspLst(QWidget* owner) : QDialog(owner) {
  setObjectName("frmViewHspLst");
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  auto* lay = new QHBoxLayout(this);
  ScrollBox = new QScrollArea(this);
  ScrollContent = new QWidget;
  QFont sf(QStringLiteral("Times New Roman"));
  sf.setPixelSize(13);
  ScrollContent->setFont(sf);
  FonImage = new QLabel(ScrollContent);
  FonImage->setObjectName("FonImage");
  ScrollBox->setWidget(ScrollContent);
  ScrollBox->setWidgetResizable(false);
  ScrollBox->viewport()->installEventFilter(this);
  lay->addWidget(ScrollBox, 1);
  auto* right = new QVBoxLayout;
  lbFont = new QLabel(this);
  lbFont->setWordWrap(true);
  btnFont = new QPushButton(QStringLiteral("Шрифт"), this);
  btnPrint = new QPushButton(QStringLiteral("Печать"), this);
  right->addWidget(lbFont);
  right->addWidget(btnFont);
  right->addWidget(btnPrint);
  right->addWidget(new QLabel(QStringLiteral("Масштаб"), this));
  auto* zoomRow = new QHBoxLayout;
  btnMinus = new QPushButton(QStringLiteral("-"), this);
  stScaleProc = new QLabel(this);
  stScaleProc->setAlignment(Qt::AlignCenter);
  stScaleProc->setMinimumWidth(stScaleProc->fontMetrics().horizontalAdvance(QStringLiteral("500%")) + 8);
  btnPlus = new QPushButton(QStringLiteral("+"), this);
  btnMinus->setFixedWidth(28);
  btnPlus->setFixedWidth(28);
  zoomRow->addWidget(btnMinus);
  zoomRow->addWidget(stScaleProc);
  zoomRow->addWidget(btnPlus);
  right->addLayout(zoomRow);
  right->addStretch();
  lay->addLayout(right);
  resize(776, 633);
  connect(btnFont, &QPushButton::clicked, this, [this] { FontClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(btnMinus, &QPushButton::clicked, this, [this] { ZoomBy(-5); });
  connect(btnPlus, &QPushButton::clicked, this, [this] { ZoomBy(5); });
  // OnCreate
  InitHospListData(HospListData);
}

TfrmViewHspLst::~TfrmViewHspLst() { Blank.reset(); }

void TfrmViewHspLst::InitHospListData(THospListData& data) { data = THospListData(); }

void TfrmViewHspLst::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || Blank) return;
  const bool hosp = Kind != kPrsDir;
  const QString pic = InitPicture(hosp ? "BlankHspLst.jpg" : "BlankPrsDir.jpg");
  FNatural = QFileInfo::exists(pic) ? QPixmap(pic) : QPixmap();
  FonImage->setPixmap(FNatural);
  FonImage->adjustSize();
  const QSize page = hosp ? QSize(596, 848) : QSize(596, 820);
  Zoom = {FNatural.size(), QPoint(0, 0), FNatural.size(), 100};
  stScaleProc->setText(QStringLiteral("100%"));
  Blank = std::make_unique<TBlank>(ScrollContent, hosp ? QSizeF(11.4359, 15.0) : QSizeF(13.7143, 15.0),
                                   hosp ? QSizeF(9.0, 9.0) : QSizeF(13.0, 13.0), QChar('v'), page,
                                   hosp ? QPoint(4, 8) : QPoint(0, 0));
  Blank->Font = SettingsFont(Blank->Font);
  ShowFontName();
  ScrollContent->resize(page.expandedTo(FNatural.size()));
  BuildLayout();
}

void TfrmViewHspLst::BuildLayout() {
  const bool hosp = Kind != kPrsDir;
  int text = 0, split = 0, tick = 0, date = 0;
  for (const TBlankRow& r : hosp ? HospListLayout() : PrsDirLayout()) {
    switch (r.Kind) {
      case 'T':
        Blank->AddText(r.X, r.Y, r.Cells, hosp ? HospListData.Texts[text] : PrsDirData.Texts[text]);
        ++text;
        break;
      case 'S': Blank->AddSplitText(r.X, r.Y, 0, 14, r.Cells, HospListData.SplitTexts[split++]); break;
      case 'K': Blank->AddTick(r.X, r.Y, HospListData.Ticks[tick++]); break;
      case 'D': Blank->AddDate(r.X, r.Y, HospListData.Dates[date++]); break;
      case 'P':
        if (!(hosp && IsTickPairHidden))
          Blank->AddTickPair(r.X, r.Y, 23, 0, hosp ? HospListData.TickPair : PrsDirData.TickPair);
        break;
      default: break;
    }
  }
}

void TfrmViewHspLst::ShowFontName() {
  lbFont->setText(QStringLiteral("%1  %2").arg(Blank->Font.family(), QString::number(Blank->Font.pointSize())));
}

void TfrmViewHspLst::ApplyFont(const QFont& font) {
  Blank->Font = font;
  for (const auto& f : Blank->Fields)
    if (f) f->update();
  if (gPrivVar) {
    gPrivVar->BlankFontName = font.family();
    gPrivVar->BlankFontSize = font.pointSize();
    gPrivVar->BlankFontStyle = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                               (font.underline() ? fsUnderline : 0) |
                               (font.strikeOut() ? fsStrikeOut : 0);
  }
  ShowFontName();
}

void TfrmViewHspLst::FontClick() {
  if (!Blank) return;
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, Blank->Font, this);
  if (ok) ApplyFont(f);
}

void TfrmViewHspLst::ZoomBy(int delta) {
  if (!Blank) return;
  const int next = std::clamp(Zoom.Percent + delta, 10, 500);
  if (next == Zoom.Percent) return;
  const int h = ScrollBox->horizontalScrollBar()->value();
  const int v = ScrollBox->verticalScrollBar()->value();
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  ScaleImage(FonImage, FNatural, next, Zoom);
  Zoom.Percent = next;
  stScaleProc->setText(QStringLiteral("%1%").arg(next));
  Blank->SetScale(next / 100.0);
  const QSize page = Blank->PageSize * (next / 100.0);
  ScrollContent->resize(page.expandedTo(Zoom.Current));
  ScrollBox->horizontalScrollBar()->setValue(h);
  ScrollBox->verticalScrollBar()->setValue(v);
}

void TfrmViewHspLst::wheelEvent(QWheelEvent* event) { Wheel(event); }

// The wheel over the blank scrolls by the form's own steps, not the box's.
bool TfrmViewHspLst::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
    Wheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmViewHspLst::Wheel(QWheelEvent* event) {
  const int step = event->angleDelta().y() < 0 ? 10 : -10;
  const bool horz = event->modifiers() != Qt::NoModifier || event->buttons() != Qt::NoButton;
  QScrollBar* bar = horz ? ScrollBox->horizontalScrollBar() : ScrollBox->verticalScrollBar();
  bar->setValue(bar->value() + step);
  event->accept();
}

void TfrmViewHspLst::PrintClick() {
  if (!Blank) return;
  TfmSetupPrinter dlg(this);
  if (gPrivVar) {
    dlg.Determination->SettingsFromList(gPrivVar->HspLstPrinterLst);
    dlg.SetOffset(gPrivVar->BlankPrintOrgX, gPrivVar->BlankPrintOrgY);
    dlg.SetBlankSize(gPrivVar->BlankPrintSizeX, gPrivVar->BlankPrintSizeY);
  }
  if (dlg.exec() == QDialog::Accepted) PrintWith(dlg);
}

void TfrmViewHspLst::PrintWith(TfmSetupPrinter& dlg) {
  if (gPrivVar) {
    gPrivVar->HspLstPrinterLst = dlg.Determination->SettingsToList();
    gPrivVar->BlankPrintOrgX = dlg.Offset.x();
    gPrivVar->BlankPrintOrgY = dlg.Offset.y();
    gPrivVar->BlankPrintSizeX = dlg.BlankSize.width();
    gPrivVar->BlankPrintSizeY = dlg.BlankSize.height();
  }
  for (int i = 0; i < 3; ++i) Blank->Debug.SetFlag(i, dlg.Debug->Flag(i));
  Blank->SetPrintShift(dlg.Offset.x(), dlg.Offset.y());
  Blank->SetBlankSize(dlg.BlankSize.width(), dlg.BlankSize.height());
  Blank->SetMargins(dlg.Determination->GetMargins());
  Blank->Print();
}

void TfrmViewHspLst::closeEvent(QCloseEvent* event) {
  if (Blank) {
    ScaleImage(FonImage, FNatural, 100, Zoom);
    Blank.reset();
  }
  QDialog::closeEvent(event);
}
