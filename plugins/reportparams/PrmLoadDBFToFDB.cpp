/*
 * Builds a dialog that collects a DBF file name, six load options and a list of service codes, and
 * supplies the file-row helpers that the XML load dialog also uses. Setters write a value to both
 * the public field and its control; after that the user changes only the control. btnOkClick
 * validates the texts and then copies the controls back to the fields, so the fields hold accepted
 * values only once it has returned without an exception.
 */
#include "PrmLoadDBFToFDB.h"

#include "AppType.h"
#include "Exceptions.h"
#include "PlugInPrm.h"
#include "RepPrm03.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int cBoxHeight = 22;

// A comma list of service codes: letters, digits, "." and "-" only, no empty item.
bool IsUslCdList(const QString& text) {
  // Blanks around a comma are allowed, blanks inside a code are not: "A01, B-2" passes, "A 01"
  // fails on the blank and "A01,,B-2" fails on the empty middle item. An empty text splits into
  // one empty item and fails too, so the caller must treat an empty list separately. Letters are
  // judged by Unicode, so Cyrillic codes pass.
  for (const QString& item : text.split(QLatin1Char(','))) {
    const QString cd = item.trimmed();
    if (cd.isEmpty()) return false;
    for (QChar c : cd)
      if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-')) return false;
  }
  return true;
}
}  // namespace

// Takes controls that were created without a parent and makes them children of the row, which in
// turn belongs to parent, so Qt deletes them all together. The caller still has to add the
// returned row to a layout and connect the button.
QWidget* NewFileRow(QWidget* parent, QLabel* label, QLineEdit* edit, QToolButton* button) {
  auto* row = new QWidget(parent);
  row->setFixedHeight(46);
  auto* col = new QVBoxLayout(row);
  col->setContentsMargins(6, 2, 6, 2);
  col->setSpacing(1);
  auto* line = new QHBoxLayout;
  // The controls are reparented here so that they have an owner before the layouts place them.
  label->setParent(row);
  edit->setParent(row);
  button->setParent(row);
  button->setText(QStringLiteral("..."));
  line->addWidget(edit, 1);
  line->addWidget(button);
  col->addWidget(label);
  col->addLayout(line);
  return row;
}

void ChooseLoadFile(QLineEdit* edit, const QString& filter) {
  // filePath leaves an absolute name as it is and puts a relative one under gPrivDir, so "a.dbf"
  // starts in the private folder while a full path chosen earlier starts in its own folder.
  const QString start = QDir(gPrivDir).filePath(edit->text().trimmed());
  const QString name = QFileDialog::getOpenFileName(edit->window(), QString(), start, filter);
  // A cancelled dialog returns an empty name, and the edit then keeps its text. Only the edit
  // changes here; the field follows on Ok.
  if (!name.isEmpty()) edit->setText(QDir::toNativeSeparators(name));
}

void SetBoxChecked(QCheckBox* box, bool value) {
  if (box->isChecked() != value) box->setChecked(value);
}

TfrmPrmLoadDBFToFDB::TfrmPrmLoadDBFToFDB(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmLoadDBFToFDB"));
  edDBFFileName = new QLineEdit;
  edDBFFileName->setObjectName(QStringLiteral("edDBFFileName"));
  edDBFFileName->setToolTip(QStringLiteral("Имя DBF-файла с исходными данными"));
  spBtnDBFFileName = new QToolButton;
  spBtnDBFFileName->setObjectName(QStringLiteral("spBtnDBFFileName"));
  // The edit and the button are created without a parent because NewFileRow adopts them.
  pnlData->layout()->addWidget(
      NewFileRow(pnlData, new QLabel(QStringLiteral("Файл DBF:")), edDBFFileName, spBtnDBFFileName));
  chBxUpdateFDBEnabled = AddCheckBox("chBxUpdateFDBEnabled", QStringLiteral("Разрешить замену при загрузке"));
  chBxPrsDataOnly = AddCheckBox("chBxPrsDataOnly", QStringLiteral("Только данные о пациенте (без услуг)"));
  chBxUseBlockZ = AddCheckBox("chBxUseBlockZ", QStringLiteral("Включить блок 'Z'"));
  chBxCheckDocPattern = AddCheckBox("chBxCheckDocPattern", QStringLiteral("Включить проверку на шаблон документа"));
  chBxFormatDBFMIAC = AddCheckBox("chBxFormatDBFMIAC", QStringLiteral("Формат DBF МИАЦ"));
  chBxBlockUAsVisUslOperAdd = AddCheckBox("chBxBlockUAsVisUslOperAdd",
                                          QStringLiteral("Считать блок 'U' дополнительной медицинской услугой"));
  auto* uslRow = new QWidget(pnlData);
  uslRow->setFixedHeight(46);
  auto* uslLay = new QVBoxLayout(uslRow);
  uslLay->setContentsMargins(6, 2, 6, 2);
  uslLay->setSpacing(1);
  edUslCdUETSet = new QLineEdit(uslRow);
  edUslCdUETSet->setObjectName(QStringLiteral("edUslCdUETSet"));
  uslLay->addWidget(new QLabel(QStringLiteral("Список кодов услуг УЕТ:"), uslRow));
  uslLay->addWidget(edUslCdUETSet);
  pnlData->layout()->addWidget(uslRow);
  SetShowCloseAfterExecute(false);
  connect(spBtnDBFFileName, &QToolButton::clicked, this, [this] { spBtnDBFFileNameClick(); });
}

// Appends the box to the end of the panel's layout, so the order of the calls in the constructor
// is the order on screen. The panel owns the box; the returned pointer is only for access.
QCheckBox* TfrmPrmLoadDBFToFDB::AddCheckBox(const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, pnlData);
  box->setObjectName(QLatin1String(name));
  box->setFixedHeight(cBoxHeight);
  box->setContentsMargins(6, 0, 6, 0);
  pnlData->layout()->addWidget(box);
  return box;
}

// The field and the edit agree after this call, but later typing changes the edit alone, and the
// field stays behind until btnOkClick.
void TfrmPrmLoadDBFToFDB::SetDBFFileName(const QString& value) {
  DBFFileName = value;
  edDBFFileName->setText(value);
}
void TfrmPrmLoadDBFToFDB::SetIsUpdateFDBEnabled(bool value) {
  IsUpdateFDBEnabled = value;
  SetBoxChecked(chBxUpdateFDBEnabled, value);
}
void TfrmPrmLoadDBFToFDB::SetIsPrsDataOnly(bool value) {
  IsPrsDataOnly = value;
  SetBoxChecked(chBxPrsDataOnly, value);
}
void TfrmPrmLoadDBFToFDB::SetIsUseBlockZ(bool value) {
  IsUseBlockZ = value;
  SetBoxChecked(chBxUseBlockZ, value);
}
void TfrmPrmLoadDBFToFDB::SetIsCheckDocPattern(bool value) {
  IsCheckDocPattern = value;
  SetBoxChecked(chBxCheckDocPattern, value);
}
void TfrmPrmLoadDBFToFDB::SetIsFormatDBFMIAC(bool value) {
  IsFormatDBFMIAC = value;
  SetBoxChecked(chBxFormatDBFMIAC, value);
}
void TfrmPrmLoadDBFToFDB::SetIsBlockUAsVisUslOperAdd(bool value) {
  IsBlockUAsVisUslOperAdd = value;
  SetBoxChecked(chBxBlockUAsVisUslOperAdd, value);
}
void TfrmPrmLoadDBFToFDB::SetUslCdUETSet(const QString& value) {
  UslCdUETSet = value;
  edUslCdUETSet->setText(value);
}

void TfrmPrmLoadDBFToFDB::spBtnDBFFileNameClick() {
  ChooseLoadFile(edDBFFileName, QStringLiteral("Файлы DBF (*.dbf *.DBF);;Все (*)"));
}

void TfrmPrmLoadDBFToFDB::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // The base handler decides first whether the dialog is accepted; if it did not accept, nothing
  // is checked or copied.
  if (ModalResult() != QDialog::Accepted) return;
  const QString name = edDBFFileName->text();
  const QString usl = edUslCdUETSet->text().trimmed();
  // Blanks are trimmed only for this test. The length check below and the stored field use the
  // text as typed, so what is measured is exactly what is kept. The limit is read from the type of
  // the parameter block's field, so the check and its message follow a change of that field's
  // size.
  if (name.trimmed().isEmpty()) throw Exception(QStringLiteral("Имя файла DBF не задано!"));
  // A name is never cut into its field of the parameter block.
  if (!PrmTextFits(name, decltype(TReportPrm::DBFFileName)::Capacity))
    throw Exception(QStringLiteral("Имя файла DBF длиннее %1 символов!").arg(decltype(TReportPrm::DBFFileName)::Capacity));
  // The list is optional: an empty one skips IsUslCdList, which would reject it.
  if (!usl.isEmpty() && !IsUslCdList(usl)) throw Exception(QStringLiteral("Неверный список кодов услуг УЕТ: %1").arg(usl));
  CheckIdSetLen(usl, 4096, QStringLiteral("Список кодов услуг УЕТ"));
  // Fields are assigned only after the checks, so an exception above leaves the whole previous set
  // of values intact instead of a mix of old and new.
  DBFFileName = name;
  IsUpdateFDBEnabled = chBxUpdateFDBEnabled->isChecked();
  IsPrsDataOnly = chBxPrsDataOnly->isChecked();
  IsUseBlockZ = chBxUseBlockZ->isChecked();
  IsCheckDocPattern = chBxCheckDocPattern->isChecked();
  IsFormatDBFMIAC = chBxFormatDBFMIAC->isChecked();
  IsBlockUAsVisUslOperAdd = chBxBlockUAsVisUslOperAdd->isChecked();
  UslCdUETSet = usl;
}
