/*
 * Collects the filters, the period and the four colours of the booking sheet in one modal dialog.
 * The F fields hold the values between uses: setters fill them, FormShow copies them into the
 * controls when the dialog appears, and btnOkClick copies the controls back before checking the
 * period. The chosen institution drives the department box, which is refilled through FAppProcObj
 * at each change, and the chosen specialities narrow the doctor chooser. The combo boxes of
 * institutions and departments keep raw pointers to the list objects as item data, so FLpuLst and
 * FPodrLst must outlive the items made from them.
 */
#include "PrmTmSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframePrm.h"
#include "UnTmSheet.h"

namespace {
// A display name in UTF-8 with its stored integer. The lowest byte is red: 0x0000FF is "Красный"
// and 0xFF0000 is "Синий". System colours have the top byte FF and turn negative as int:
// 0xFF000005 ("Окно") is kept as -16777211.
struct TPrmTmShNamedColor {
  const char* Name;
  int Value;
};
// Standard, extended and system colours of the colour boxes.
const TPrmTmShNamedColor cPrmTmShColors[] = {
    {"Черный", 0x000000},          {"Бордовый", 0x000080},      {"Зеленый", 0x008000},
    {"Оливковый", 0x008080},       {"Темно-синий", 0x800000},   {"Фиолетовый", 0x800080},
    {"Сине-зеленый", 0x808000},    {"Серый", 0x808080},         {"Серебряный", 0xC0C0C0},
    {"Красный", 0x0000FF},         {"Лайм", 0x00FF00},          {"Желтый", 0x00FFFF},
    {"Синий", 0xFF0000},           {"Фуксия", 0xFF00FF},        {"Голубой", 0xFFFF00},
    {"Белый", 0xFFFFFF},           {"Денежно-зеленый", 0xC0DCC0}, {"Небесно-голубой", 0xF0CAA6},
    {"Кремовый", 0xF0FBFF},        {"Средне-серый", 0xA4A0A0},
    {"Неактивный заголовок", int(0xFF000003)}, {"Окно", int(0xFF000005)}, {"Текст окна", int(0xFF000008)},
    {"Выделение", int(0xFF00000D)}, {"Поверхность кнопки", int(0xFF00000F)},
};
// Each default must also be a value of the table above, or SelectTmShColor would not find it and
// would show the first entry. They stand there as "Серебряный", "Сине-зеленый", "Неактивный
// заголовок" and "Серый".
constexpr int cPrmTmShDefTrack = 0xC0C0C0, cPrmTmShDefSegm = 0x808000, cPrmTmShDefPrsUsl = int(0xFF000003),
              cPrmTmShDefGrid = 0x808080;
}  // namespace

// Rebuilds the box from the table, with a framed 16 by 12 swatch for each entry. The stored
// integer becomes the item data, which SelectTmShColor searches and btnOkClick reads back;
// TmShColor is used for painting alone.
void FillTmShColorBox(QComboBox* box) {
  box->clear();
  for (const TPrmTmShNamedColor& c : cPrmTmShColors) {
    QPixmap swatch(16, 12);
    swatch.fill(TmShColor(c.Value));
    // The painter is a temporary that ends with this statement, which releases the pixmap before
    // it is copied into the icon. The one-pixel pen makes a 15 by 11 rectangle cover the outer
    // edge of the 16 by 12 swatch.
    QPainter(&swatch).drawRect(0, 0, 15, 11);
    box->addItem(QIcon(swatch), QString::fromUtf8(c.Name), c.Value);
  }
}

// A colour outside the table selects entry 0, "Черный", and OK then reads that entry's value back.
// An empty box gets index -1.
void SelectTmShColor(QComboBox* box, int color) {
  const int i = box->findData(color);
  box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 ? 0 : -1));
}

TfrmPrmTmSheet::TfrmPrmTmSheet(QWidget* owner) : TfrmPrmBase(owner), FPodrLst(std::make_unique<TStringList>(true)) {
  setObjectName(QStringLiteral("frmPrmTmSheet"));
  setWindowTitle(QStringLiteral("Параметры листа записи"));
  auto* lay = new QVBoxLayout(pnlData);
  frameCmbBxLPU = new TframeCmbBox(pnlData);
  frameCmbBxLPU->setObjectName(QStringLiteral("frameCmbBxLPU"));
  frameCmbBxPodr = new TframeCmbBox(pnlData);
  frameCmbBxPodr->setObjectName(QStringLiteral("frameCmbBxPodr"));
  framePrmMedSpec = new TframePrm(pnlData);
  framePrmMedSpec->setObjectName(QStringLiteral("framePrmMedSpec"));
  framePrmMedSpec->chBxPrmName->setText(QStringLiteral("Специальность:"));
  framePrmDoct = new TframePrm(pnlData);
  framePrmDoct->setObjectName(QStringLiteral("framePrmDoct"));
  framePrmDoct->chBxPrmName->setText(QStringLiteral("Врач:"));
  for (QWidget* w : {static_cast<QWidget*>(frameCmbBxLPU), static_cast<QWidget*>(frameCmbBxPodr),
                     static_cast<QWidget*>(framePrmMedSpec), static_cast<QWidget*>(framePrmDoct)})
    lay->addWidget(w);
  auto* dates = new QGridLayout;
  dtTmPckDtBeg = NewDateEdit(pnlData, "dtTmPckDtBeg");
  dtTmPckDtBeg->setToolTip(QStringLiteral("Дата начала отчетного периода"));
  dtTmPckDtEnd = NewDateEdit(pnlData, "dtTmPckDtEnd");
  dtTmPckDtEnd->setToolTip(QStringLiteral("Дата конца отчетного периода"));
  dates->addWidget(new QLabel(QStringLiteral("Дата нач:"), pnlData), 0, 0);
  dates->addWidget(dtTmPckDtBeg, 0, 1);
  dates->addWidget(new QLabel(QStringLiteral("Дата кон:"), pnlData), 0, 2);
  dates->addWidget(dtTmPckDtEnd, 0, 3);
  lay->addLayout(dates);
  chBxPrsInsDMSExists = new QCheckBox(QStringLiteral("Проверить полис ДМС"), pnlData);
  chBxPrsInsDMSExists->setObjectName(QStringLiteral("chBxPrsInsDMSExists"));
  lay->addWidget(chBxPrsInsDMSExists);
  auto* grBxColor = new QGroupBox(QStringLiteral("Цвет"), pnlData);
  grBxColor->setObjectName(QStringLiteral("grBxColor"));
  auto* colors = new QGridLayout(grBxColor);
  int row = 0;
  for (auto [box, name, caption] :
       {std::tuple{&clBxTmTrack, "clBxTmTrack", "Дорожка:"}, std::tuple{&clBxTmSegm, "clBxTmSegm", "Сегмент:"},
        std::tuple{&clBxPrsUsl, "clBxPrsUsl", "Запись:"}, std::tuple{&clBxGrid, "clBxGrid", "Сетка:"}}) {
    *box = new QComboBox(grBxColor);
    (*box)->setObjectName(QLatin1String(name));
    FillTmShColorBox(*box);
    colors->addWidget(new QLabel(QString::fromUtf8(caption), grBxColor), row / 2, (row % 2) * 2);
    colors->addWidget(*box, row / 2, (row % 2) * 2 + 1);
    ++row;
  }
  btnSetDefault = new QPushButton(QStringLiteral("Цвет по умолчанию"), grBxColor);
  btnSetDefault->setObjectName(QStringLiteral("btnSetDefault"));
  // Keeps Enter from pressing this button in place of the dialog's default one.
  btnSetDefault->setAutoDefault(false);
  colors->addWidget(btnSetDefault, 2, 3);
  lay->addWidget(grBxColor);
  // Sets the fields, not the boxes; the selection in the boxes follows in FormShow. A colour
  // setter called before the dialog is shown still wins.
  SetDefaultColors();
  // The activated signal comes from a choice of the user, not from code that selects an entry, so
  // FormShow has to call the handler itself after filling the box.
  connect(frameCmbBxLPU->CmbBox, &QComboBox::activated, this, [this] { frameCmbBxLPUCmbBoxClick(); });
  // The speciality chooser, then the doctors restricted to the chosen specialities.
  disconnect(framePrmMedSpec->spBtnPrmSel, nullptr, framePrmMedSpec, nullptr);
  // The frame's own connection is cut first because the handler calls the frame's spBtnPrmSelClick
  // itself; with both connected one press would open the chooser twice.
  connect(framePrmMedSpec->spBtnPrmSel, &QAbstractButton::clicked, this, [this] { framePrmMedSpecspBtnPrmSelClick(); });
  connect(btnSetDefault, &QPushButton::clicked, this, [this] { btnSetDefaultClick(); });
  resize(470, 380);
}

// Defined here, where TStringList is a complete type, since the unique_ptr member needs that to
// delete the list; the header only declares the class.
TfrmPrmTmSheet::~TfrmPrmTmSheet() = default;

void TfrmPrmTmSheet::SetDefaultColors() {
  FColorTmTrack = cPrmTmShDefTrack;
  FColorTmSegm = cPrmTmShDefSegm;
  FColorPrsUsl = cPrmTmShDefPrsUsl;
  FColorGrid = cPrmTmShDefGrid;
}

// A spontaneous show comes from the window system, for example after minimising. Reloading then
// would replace what the user has entered by the old field values.
void TfrmPrmTmSheet::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Loads the controls from the fields. The order matters for the institution: its box is filled and
// FLpuId selected first, because frameCmbBxLPUCmbBoxClick reads FLpuId back from the box and fills
// the departments for it. A null FLpuLst leaves the institution box empty.
void TfrmPrmTmSheet::FormShow() {
  SelectTmShColor(clBxTmTrack, FColorTmTrack);
  SelectTmShColor(clBxTmSegm, FColorTmSegm);
  SelectTmShColor(clBxPrsUsl, FColorPrsUsl);
  SelectTmShColor(clBxGrid, FColorGrid);
  frameCmbBxLPU->setFocusPolicy(Qt::NoFocus);
  frameCmbBxLPU->lblHead->setText(QStringLiteral("%1:").arg(FLpuCaption));
  frameCmbBxLPU->CmbBox->clear();
  if (FLpuLst)
    for (int i = 0; i < FLpuLst->Count(); ++i)
      frameCmbBxLPU->CmbBox->addItem(FLpuLst->Strings(i),
                                     QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(FLpuLst->Objects(i))));
  SelectCmbBxItem(frameCmbBxLPU->CmbBox, FLpuId);
  frameCmbBxPodr->setFocusPolicy(Qt::NoFocus);
  frameCmbBxPodr->lblHead->setText(QStringLiteral("%1:").arg(FPodrCaption));
  frameCmbBxLPUCmbBoxClick();
  for (TframePrm* f : {framePrmMedSpec, framePrmDoct}) {
    f->setFocusPolicy(Qt::NoFocus);
    f->chBxPrmNameClick();
  }
  dtTmPckDtBeg->setDate(FDtBeg);
  dtTmPckDtEnd->setDate(FDtEnd);
  chBxPrsInsDMSExists->setChecked(FPrsInsDMSExists);
}

// Takes the institution from the box and rebuilds the departments for it. The department box is
// emptied before the old list is replaced, as its items hold pointers to the objects of that list.
// Without FAppProcObj, or when FillPodrLst fails, the box stays empty; otherwise the department in
// FPodrId is looked for in the new list.
void TfrmPrmTmSheet::frameCmbBxLPUCmbBoxClick() {
  FLpuId = GetCmbBxItemId(frameCmbBxLPU->CmbBox);
  frameCmbBxPodr->CmbBox->clear();
  FPodrLst = std::make_unique<TStringList>(true);
  if (!FAppProcObj || !FAppProcObj->FillPodrLst(FLpuId, true, *FPodrLst)) return;
  for (int i = 0; i < FPodrLst->Count(); ++i)
    frameCmbBxPodr->CmbBox->addItem(FPodrLst->Strings(i),
                                    QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(FPodrLst->Objects(i))));
  SelectCmbBxItem(frameCmbBxPodr->CmbBox, FPodrId);
}

// The frame's chooser runs first and updates its IdSet, which then becomes the filter of the
// doctor line. In the opposite order the doctors would be limited by the previous specialities.
void TfrmPrmTmSheet::framePrmMedSpecspBtnPrmSelClick() {
  framePrmMedSpec->spBtnPrmSelClick();
  framePrmDoct->SetFilterIdSet(framePrmMedSpec->IdSet);
}

// SetDefaultColors changes the fields alone, so FormShow is needed to bring the new colours into
// the boxes.
void TfrmPrmTmSheet::btnSetDefaultClick() {
  SetDefaultColors();
  FormShow();
}

// The base handler runs first so that SetModalResult(0) below has the last word and keeps the
// dialog open. The fields are written before the period is checked, so they hold the refused
// values too; a caller may rely on them after an accepted OK.
void TfrmPrmTmSheet::btnOkClick() {
  TfrmPrmBase::btnOkClick();
  FColorTmTrack = clBxTmTrack->currentData().toInt();
  FColorTmSegm = clBxTmSegm->currentData().toInt();
  FColorPrsUsl = clBxPrsUsl->currentData().toInt();
  FColorGrid = clBxGrid->currentData().toInt();
  FLpuId = GetCmbBxItemId(frameCmbBxLPU->CmbBox);
  FPodrId = GetCmbBxItemId(frameCmbBxPodr->CmbBox);
  FPrsInsDMSExists = chBxPrsInsDMSExists->isChecked();
  FDtBeg = dtTmPckDtBeg->date();
  FDtEnd = dtTmPckDtEnd->date();
  // Equal dates pass, and so does a distance of exactly 31 days: 1 January to 1 February is
  // accepted, 1 January to 2 February (32 days) is refused.
  if (FDtEnd < FDtBeg) {
    SetModalResult(0);
    ShowErrorMsg(QStringLiteral("'Дата кон' меньше 'Дата нач'!"));
  } else if (FDtBeg.daysTo(FDtEnd) > 31) {
    SetModalResult(0);
    ShowErrorMsg(QStringLiteral("'Дата кон' больше 'Дата нач' более чем на 31 день!"));
  }
}
