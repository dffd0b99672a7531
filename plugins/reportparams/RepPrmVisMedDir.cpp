#include "RepPrmVisMedDir.h"

#include "CheckListBox.h"
#include "RepPrmWnd.h"
#include "UframeChLstBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
struct TMedDirKind {
  int Code;
  const char* Text;
};
const TMedDirKind cMedDirKinds[] = {
    {101, "Анализ крови общий"},
    {102, "Анализ крови на ВИЧ"},
    {103, "Анализ мочи общий"},
    {104, "Анализ мочи по Нечипоренко"},
    {105, "Анализ кала на я/г"},
    {106, "Анализ кала на энтеробиоз"},
    {107, "Копрологическое исследование"},
    {108, "Бакпосев кала"},
    {109, "Бакпосев кала на дисеактериоз"},
    {110, "Бакпосев из носа и зева на BL"},
    {111, "Бакпосев мочи"},
    {112, "Бакпосев на микрофлору и чувствительность к антибиотикам из зева и носа"},
    {113, "Направление в биохимическую лабораторию"},
    {114, "Направление в Р-кабинет"},
    {115, "Направление на флюорографию"},
    {116, "Направление на ЭКГ"},
    {117, "Направление на КТ головного мозга, пояснично-крестцового отдела позвоночника"},
    {118, "Направление на РЭГ, ЭЭГ, М-ЭХО"},
    {119, "Направление на УЗДГ артерий головы и шеи"},
    {120, "Направление на МРТ"},
    {121, "Направление на проведение микроскопических исследований на туберкулез"},
    {122, "Направление на УЗИ"},
};
}  // namespace

TfrmRepPrmVisMedDir::TfrmRepPrmVisMedDir(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmVisMedDir"));
  setWindowTitle(QStringLiteral("Направление на обследование"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  frameChLstBoxMedDir = new TframeChLstBox(this);
  frameChLstBoxMedDir->setObjectName(QStringLiteral("frameChLstBoxMedDir"));
  lay->addWidget(frameChLstBoxMedDir, 1);
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Выполнить"), QStringLiteral("Отмена"), true, [this] { btnExecuteClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnExecute = b.btnOk;
  btnCancel = b.btnCancel;
  btnHelp = b.btnHelp;
  resize(568, 265 + 40);
}

TfrmRepPrmVisMedDir::~TfrmRepPrmVisMedDir() { FreeItems(); }

void TfrmRepPrmVisMedDir::FreeItems() {
  TCheckListBox* box = frameChLstBoxMedDir->chLstBox;
  for (int i = 0; i < box->Count(); ++i) delete box->ItemObject(i);
  box->clear();
}

void TfrmRepPrmVisMedDir::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  frameChLstBoxMedDir->setFocusPolicy(Qt::NoFocus);
  frameChLstBoxMedDir->lblHead->setText(QStringLiteral("Список направлений"));
  FreeItems();
  TCheckListBox* box = frameChLstBoxMedDir->chLstBox;
  for (const TMedDirKind& k : cMedDirKinds) box->AddItem(QString::fromUtf8(k.Text), new TVisMedDir(k.Code));
  QList<int> kept;
  for (const QString& item : MedDirIdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) kept << item.trimmed().toInt();
  for (int i = 0; i < box->Count(); ++i)
    box->SetChecked(i, kept.contains(static_cast<const TVisMedDir*>(box->ItemObject(i))->Code));
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmRepPrmVisMedDir::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  FreeItems();
}

void TfrmRepPrmVisMedDir::btnExecuteClick() {
  TCheckListBox* box = frameChLstBoxMedDir->chLstBox;
  QStringList codes;
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i)) codes << QString::number(static_cast<const TVisMedDir*>(box->ItemObject(i))->Code);
  MedDirIdSet = codes.join(QStringLiteral(", "));
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
