/*
 * Asks for the name of a query file and for the regions it covers. The caller hands over the
 * header, the regions and the proposed name before the dialog is shown; each real show puts the
 * name and the ticks back to the stored values. OK checks both inputs, stores them and only then
 * lets the base dialog finish. The region objects are borrowed, so the caller's list must outlive
 * the dialog.
 */
#include "PrmPrsIdent.h"

#include "ButtonExt.h"
#include "CheckListBox.h"
#include "DMFileDBF.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The most characters the registry block keeps of a region text.
constexpr int cRgnCdSetLen = 4096;
}  // namespace

void CheckPrsIdentFileName(const QString& name) {
  if (name.trimmed().isEmpty()) throw Exception(QStringLiteral("Не указано имя файла"));
  CheckOutFileName(name);
}

TfrmPrmPrsIdent::TfrmPrmPrsIdent(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmPrsIdent"));
  setWindowTitle(QStringLiteral("Параметры запроса"));
  auto* row = new QHBoxLayout();
  auto* label = new QLabel(QStringLiteral("Имя файла:"), pnlData);
  edFileName = new QLineEdit(pnlData);
  edFileName->setObjectName(QStringLiteral("edFileName"));
  label->setBuddy(edFileName);
  row->addWidget(label);
  row->addWidget(edFileName, 1);
  frameChLstBox = new TframeChLstBox(pnlData);
  frameChLstBox->setObjectName(QStringLiteral("frameChLstBox"));
  frameChLstBox->spBtnFilter->setVisible(false);
  auto* lay = qobject_cast<QBoxLayout*>(pnlData->layout());
  // A widget can have only one layout, so a new one is made only where the base has left the panel
  // without a box layout.
  if (!lay) lay = new QVBoxLayout(pnlData);
  lay->addLayout(row);
  lay->addWidget(frameChLstBox, 1);
  setTabOrder(edFileName, frameChLstBox->chLstBox);
  resize(470, 258);
}

// Unlike the two account dialogs, this one drops its entries without deleting their objects, which
// belong to the caller.
TfrmPrmPrsIdent::~TfrmPrmPrsIdent() { frameChLstBox->chLstBox->clear(); }

void TfrmPrmPrsIdent::SetListHeader(const QString& header) {
  FHeader = header;
  frameChLstBox->lblHead->setText(header);
}

void TfrmPrmPrsIdent::SetRegions(TStringList* regions) {
  TCheckListBox* box = frameChLstBox->chLstBox;
  box->clear();
  for (int i = 0; regions && i < regions->Count(); ++i) box->AddItem(regions->Strings(i), regions->Objects(i));
}

void TfrmPrmPrsIdent::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  // A spontaneous show comes from the window system, for example after minimising; going on would
  // throw away what the user has typed and ticked.
  if (event->spontaneous()) return;
  // The colon is added only for display; FHeader stays bare because btnOkClick quotes it in its
  // message.
  frameChLstBox->lblHead->setText(FHeader + QLatin1Char(':'));
  edFileName->setText(FFileName);
  TCheckListBox* box = frameChLstBox->chLstBox;
  box->CheckAll(false);
  CheckChLstBxItemsByCsv(box, FRgnCdSet);
  edFileName->setFocus();
}

void TfrmPrmPrsIdent::btnOkClick() {
  const QString name = edFileName->text().trimmed();
  // Both checks come before the fields are written, so a refused OK keeps the earlier name and
  // regions.
  CheckPrsIdentFileName(name);
  if (frameChLstBox->CheckedCount() == 0)
    throw Exception(QStringLiteral("Не выбрано значение: '%1'!").arg(FHeader));
  FFileName = name;
  FRgnCdSet = GetChLstBxCheckedIds(frameChLstBox->chLstBox, false).left(cRgnCdSetLen);
  TfrmPrmBase::btnOkClick();
}
