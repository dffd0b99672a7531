/*
 * Shows a blank form as a picture with editable fields laid over it, lets the user zoom it and
 * change its font, and prints it. Two static tables place the fields, and BuildLayout walks the
 * one chosen by Kind, tying each row to a record member or to the next free slot of an array. The
 * overlay, Blank, lives from the first showEvent to closeEvent, so Kind and the data must be set
 * before showing. Font, zoom and print actions do nothing while Blank is null. Font and printer
 * choices are kept in gPrivVar when it exists.
 */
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

// The path starts from the program's own directory, so the current directory does not matter.
QString InitPicture(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Init/") + QLatin1String(name);
}

// The font of the blank from the user's settings.
QFont SettingsFont(const QFont& base) {
  QFont f = base;
  // Without settings the base font is used as it is. An empty name or a size of zero or less keeps
  // that part of the base, but the style bits are applied in full: 5 gives bold and underline and
  // switches italic and strike-out off.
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

// Maps a field name to a pointer to the record member, so that layout rows can refer to members by
// text. Each entry sets exactly one of its three pointers, and that one tells the member's type.
// The table is static, so the pointers FindHospListMember hands out stay valid.
const std::vector<THospListMember>& HospListMembers() {
  using D = THospListData;
  auto flag = [](const char* n, bool D::*m) { return THospListMember{n, m, nullptr, nullptr}; };
  auto text = [](const char* n, QString D::*m) { return THospListMember{n, nullptr, m, nullptr}; };
  auto date = [](const char* n, QVariant D::*m) { return THospListMember{n, nullptr, nullptr, m}; };
  static const std::vector<THospListMember> members = {
      flag("IsPrimary", &D::IsPrimary),         flag("IsDubl", &D::IsDubl),
      text("NmbPar", &D::NmbPar),               text("LpuName", &D::LpuName),
      text("LpuAddr", &D::LpuAddr),             date("DtCreate", &D::DtCreate),
      text("LpuOgrn", &D::LpuOgrn),             text("Surname", &D::Surname),
      text("Name", &D::Name),                   text("Patronymic", &D::Patronymic),
      date("DtBirth", &D::DtBirth),             flag("IsMale", &D::IsMale),
      text("CdCause", &D::CdCause),             text("CdCauseAdd", &D::CdCauseAdd),
      text("JobName", &D::JobName),             flag("IsJobMain", &D::IsJobMain),
      flag("IsJobPart", &D::IsJobPart),         text("NmbMain", &D::NmbMain),
      flag("IsJobEmpl", &D::IsJobEmpl),         text("Care1AgeYears", &D::Care1AgeYears),
      text("Care1AgeMonths", &D::Care1AgeMonths), text("Care1FamRel", &D::Care1FamRel),
      text("Care1Name", &D::Care1Name),         text("Care2AgeYears", &D::Care2AgeYears),
      text("Care2AgeMonths", &D::Care2AgeMonths), text("Care2FamRel", &D::Care2FamRel),
      text("Care2Name", &D::Care2Name),         date("CsDtBeg", &D::CsDtBeg),
      date("CsDtEnd", &D::CsDtEnd),             date("Itm1DtBeg", &D::Itm1DtBeg),
      date("Itm1DtEnd", &D::Itm1DtEnd),         text("Itm1MdSpc", &D::Itm1MdSpc),
      text("Itm1Doct", &D::Itm1Doct),           date("Itm2DtBeg", &D::Itm2DtBeg),
      date("Itm2DtEnd", &D::Itm2DtEnd),         text("Itm2MdSpc", &D::Itm2MdSpc),
      text("Itm2Doct", &D::Itm2Doct),           date("Itm3DtBeg", &D::Itm3DtBeg),
      date("Itm3DtEnd", &D::Itm3DtEnd),         text("Itm3MdSpc", &D::Itm3MdSpc),
      text("Itm3Doct", &D::Itm3Doct),           date("DtWorkBeg", &D::DtWorkBeg),
      text("CdOther", &D::CdOther),             text("NmbNext", &D::NmbNext),
  };
  return members;
}

// Matches the whole name with case. Null comes back for a null or unknown name, and BuildLayout
// then treats the row as unnamed.
const THospListMember* FindHospListMember(const char* name) {
  if (!name) return nullptr;
  for (const THospListMember& m : HospListMembers())
    if (qstrcmp(m.Name, name) == 0) return &m;
  return nullptr;
}

// The rows of the sick-leave blank, top to bottom, each named after the
// record field it prints (as the cells of the blank's picture hold them):
// the period rows carry the specialty on the split texts (9 cells, the
// commission mark on the second line) and the doctor texts on the long lines.
const std::vector<TBlankRow>& HospListLayout() {
  // Row order matters beyond the look: unnamed rows take slots of the Other arrays in turn, by
  // kind. The first unnamed 'T', at 40, 87, gets OtherTexts[0] and the next, at 480, 195, gets
  // OtherTexts[1]. An unnamed row put between them would shift the data of all later unnamed rows
  // of that kind.
  static const std::vector<TBlankRow> rows = {
      {'K', 181, 20, 1, "IsPrimary"},  {'K', 181, 34, 1, "IsDubl"},   {'T', 283, 26, 12, "NmbPar"},
      {'T', 40, 55, 30, "LpuName"},    {'T', 420, 55, 12, "LpuOgrn"},
      {'T', 40, 87, 10},               {'D', 192, 87, 0, "DtCreate"}, {'D', 420, 87, 0},
      {'T', 40, 115, 40, "LpuAddr"},   {'T', 40, 140, 40, "Surname"},
      {'P', 159, 167, 0, "IsMale"},    {'T', 260, 167, 20, "Name"},
      {'D', 40, 195, 0, "DtBirth"},    {'D', 200, 195, 0, "CsDtBeg"}, {'D', 360, 195, 0, "CsDtEnd"}, {'T', 480, 195, 8},
      {'T', 40, 222, 16, "CdCause"},   {'T', 300, 222, 16, "CdCauseAdd"},
      {'K', 40, 253, 1, "IsJobMain"},  {'K', 100, 253, 1, "IsJobPart"}, {'K', 160, 253, 1, "IsJobEmpl"}, {'K', 220, 253, 1},
      {'T', 300, 250, 20, "NmbMain"},
      {'D', 40, 278, 0},               {'D', 200, 278, 0},            {'D', 360, 278, 0},            {'T', 480, 278, 8},
      {'T', 40, 305, 40, "JobName"},   {'T', 40, 330, 40, "Patronymic"},
      {'K', 40, 358, 1},               {'K', 100, 358, 1},            {'K', 160, 358, 1},            {'K', 220, 358, 1},
      {'K', 280, 358, 1},
      {'T', 40, 380, 40},
      {'S', 40, 403, 9, "Itm1MdSpc"},   {'S', 220, 403, 9, "Itm2MdSpc"}, {'S', 400, 403, 9, "Itm3MdSpc"},
      {'S', 40, 440, 9},               {'S', 220, 440, 9},            {'S', 400, 440, 9},
      {'T', 40, 470, 40},
      {'D', 40, 495, 0, "Itm1DtBeg"},  {'D', 200, 495, 0, "Itm1DtEnd"}, {'D', 360, 495, 0},          {'T', 480, 495, 8},
      {'T', 40, 520, 40, "Itm1Doct"},  {'T', 40, 545, 40, "Itm2Doct"},
      {'D', 40, 570, 0, "Itm2DtBeg"},  {'D', 200, 570, 0, "Itm2DtEnd"}, {'D', 360, 570, 0},          {'T', 480, 570, 8},
      {'T', 40, 600, 20, "Care1AgeYears"}, {'T', 300, 600, 20, "Care1AgeMonths"},
      {'T', 40, 625, 20, "Care1FamRel"},   {'T', 300, 625, 20, "Care1Name"},
      {'D', 40, 655, 0, "Itm3DtBeg"},  {'D', 200, 655, 0, "Itm3DtEnd"}, {'D', 360, 655, 0},          {'T', 480, 655, 8},
      {'T', 40, 685, 40, "Itm3Doct"},
      {'T', 40, 710, 20, "Care2AgeYears"}, {'T', 300, 710, 20, "Care2AgeMonths"},
      {'D', 40, 740, 0, "DtWorkBeg"},  {'D', 200, 740, 0},            {'T', 480, 740, 8, "CdOther"},
      {'T', 40, 770, 20, "Care2FamRel"},   {'T', 300, 770, 20, "Care2Name"},
      {'T', 40, 795, 40, "NmbNext"},
      {'T', 40, 820, 20},              {'T', 300, 820, 20},
  };
  return rows;
}

const std::vector<TBlankRow>& PrsDirLayout() {
  static const std::vector<TBlankRow> rows = [] {
    std::vector<TBlankRow> r = {{'T', 142, 36, 6}, {'T', 252, 36, 18}, {'T', 40, 70, 20},
                                {'T', 40, 96, 30}, {'P', 496, 96, 0}};
    // Eighteen full-width lines, 34 apart, run from y 130 to 130 + 34 * 17 = 708. With the four
    // texts above they use Texts[0] to Texts[21].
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
  // The content keeps the size set by showEvent and ZoomBy; a resizable widget would be stretched
  // to the viewport instead.
  ScrollBox->setWidgetResizable(false);
  // Wheel events reach the viewport first, so the filter has to sit there for eventFilter to see
  // them.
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
  // Room for the widest value, since ZoomBy stops at 500, keeps the buttons from moving as the
  // number changes.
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

// The overlay goes before the base destructor deletes ScrollContent, the widget it was built on.
TfrmViewHspLst::~TfrmViewHspLst() { Blank.reset(); }

void TfrmViewHspLst::InitHospListData(THospListData& data) { data = THospListData(); }

void TfrmViewHspLst::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window,
  // and must not rebuild the fields. A Blank that already exists is kept for the same reason.
  if (event->spontaneous() || Blank) return;
  const bool hosp = Kind != kPrsDir;
  const QString pic = InitPicture(hosp ? "BlankHspLst.jpg" : "BlankPrsDir.jpg");
  // A missing picture gives a null pixmap, and the fields are then shown without a background.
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
  // The larger value is taken in each direction, so neither page nor picture is cut off: a 596 by
  // 848 page with a 700 by 800 picture gives 700 by 848.
  ScrollContent->resize(page.expandedTo(FNatural.size()));
  BuildLayout();
}

void TfrmViewHspLst::BuildLayout() {
  if (Kind == kPrsDir) {
    // Only text rows advance the index; the tick pair has its own member.
    int text = 0;
    for (const TBlankRow& r : PrsDirLayout()) {
      if (r.Kind == 'T') Blank->AddText(r.X, r.Y, r.Cells, PrsDirData.Texts[text++]);
      else if (r.Kind == 'P') Blank->AddTickPair(r.X, r.Y, 23, 0, PrsDirData.TickPair);
    }
    return;
  }
  THospListData& d = HospListData;
  // Each kind counts its unnamed rows separately, and a named row advances no counter.
  int text = 0, split = 0, tick = 0, date = 0;
  for (const TBlankRow& r : HospListLayout()) {
    // A named row must name a member of its own kind, because the case below uses the matching
    // pointer without testing it.
    const THospListMember* m = FindHospListMember(r.Field);
    switch (r.Kind) {
      case 'T': Blank->AddText(r.X, r.Y, r.Cells, m ? d.*(m->Text) : d.OtherTexts[text++]); break;
      case 'S': Blank->AddSplitText(r.X, r.Y, 0, 14, r.Cells, m ? d.*(m->Text) : d.OtherSplitTexts[split++]); break;
      case 'K': Blank->AddTick(r.X, r.Y, m ? d.*(m->Flag) : d.OtherTicks[tick++]); break;
      case 'D': Blank->AddDate(r.X, r.Y, m ? d.*(m->Date) : d.OtherDates[date++]); break;
      case 'P':
        // The pair is bound to IsMale directly, not through the row's name. When it is hidden, no
        // field is created for it.
        if (!IsTickPairHidden) Blank->AddTickPair(r.X, r.Y, 23, 0, d.IsMale);
        break;
      default: break;
    }
  }
}

void TfrmViewHspLst::ShowFontName() {
  lbFont->setText(QStringLiteral("%1  %2").arg(Blank->Font.family(), QString::number(Blank->Font.pointSize())));
}

// Repaints the fields in the new font and stores it for the next SettingsFont. Blank must exist,
// which FontClick checks.
void TfrmViewHspLst::ApplyFont(const QFont& font) {
  Blank->Font = font;
  for (const auto& f : Blank->Fields)
    if (f) f->update();
  if (gPrivVar) {
    gPrivVar->BlankFontName = font.family();
    // A font sized in pixels reports -1 here, which SettingsFont later skips.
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
  // The percent stays within 10 to 500. At a limit the step changes nothing and the method returns
  // before touching the scroll bars.
  const int next = std::clamp(Zoom.Percent + delta, 10, 500);
  if (next == Zoom.Percent) return;
  const int h = ScrollBox->horizontalScrollBar()->value();
  const int v = ScrollBox->verticalScrollBar()->value();
  // The picture and fields are rescaled with the view at its origin, and the old position is put
  // back at the end, where each bar limits it to its range.
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  ScaleImage(FonImage, FNatural, next, Zoom);
  // Percent changes after ScaleImage, which is handed the state of the previous scale along with
  // the new percent.
  Zoom.Percent = next;
  stScaleProc->setText(QStringLiteral("%1%").arg(next));
  Blank->SetScale(next / 100.0);
  // At 105 percent a PageSize of 596 by 848 rounds to 626 by 890. The content then grows to the
  // scaled picture if that is larger.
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
    // Returning true ends the event here, so the scroll area does not scroll a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmViewHspLst::Wheel(QWheelEvent* event) {
  // Only the sign of the delta counts: -120 moves the bar by 10 and so does -240. Any keyboard
  // modifier or held mouse button turns the movement horizontal.
  const int step = event->angleDelta().y() < 0 ? 10 : -10;
  const bool horz = event->modifiers() != Qt::NoModifier || event->buttons() != Qt::NoButton;
  QScrollBar* bar = horz ? ScrollBox->horizontalScrollBar() : ScrollBox->verticalScrollBar();
  bar->setValue(bar->value() + step);
  event->accept();
}

void TfrmViewHspLst::PrintClick() {
  if (!Blank) return;
  TfmSetupPrinter dlg(this);
  // Without settings the dialog opens with its own values. A cancelled dialog prints nothing and
  // writes nothing back to gPrivVar.
  if (gPrivVar) {
    dlg.Determination->SettingsFromList(gPrivVar->HspLstPrinterLst);
    dlg.SetOffset(gPrivVar->BlankPrintOrgX, gPrivVar->BlankPrintOrgY);
    dlg.SetBlankSize(gPrivVar->BlankPrintSizeX, gPrivVar->BlankPrintSizeY);
  }
  if (dlg.exec() == QDialog::Accepted) PrintWith(dlg);
}

void TfrmViewHspLst::PrintWith(TfmSetupPrinter& dlg) {
  // The choices are stored before printing starts, so they are kept even if printing fails.
  if (gPrivVar) {
    gPrivVar->HspLstPrinterLst = dlg.Determination->SettingsToList();
    gPrivVar->BlankPrintOrgX = dlg.Offset.x();
    gPrivVar->BlankPrintOrgY = dlg.Offset.y();
    gPrivVar->BlankPrintSizeX = dlg.BlankSize.width();
    gPrivVar->BlankPrintSizeY = dlg.BlankSize.height();
  }
  for (int i = 0; i < 3; ++i) Blank->Debug.SetFlag(i, dlg.Debug->Flag(i));
  // Shift, size and margins must all be handed over before Print, which is called last.
  Blank->SetPrintShift(dlg.Offset.x(), dlg.Offset.y());
  Blank->SetBlankSize(dlg.BlankSize.width(), dlg.BlankSize.height());
  Blank->SetMargins(dlg.Determination->GetMargins());
  Blank->Print();
}

void TfrmViewHspLst::closeEvent(QCloseEvent* event) {
  if (Blank) {
    // The picture returns to 100 percent while Zoom still describes the current scale.
    ScaleImage(FonImage, FNatural, 100, Zoom);
    // Dropping the overlay is what lets the next showEvent build a new one from the data and the
    // saved font.
    Blank.reset();
  }
  QDialog::closeEvent(event);
}
