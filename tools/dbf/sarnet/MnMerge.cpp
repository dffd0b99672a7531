/*
 * Builds the merge window and gathers its fields into a TPrmMerge for TDtMdMerge. The folder tree
 * sets the working folder, the file list shows that folder's DBFs, and chosen names are collected
 * as lines of an editable text. The lines hold bare names, and the folder current at the time of
 * the run is applied to all of them. Changing the account date resets the period, which can then
 * be typed or stepped by itself. The merge runs on the window's thread and reports back through
 * the Progress signal.
 */
#include "MnMerge.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DMMerge.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// The merge object is a child of the window, so Qt deletes it along with the window.
TfrmMnMerge::TfrmMnMerge(QWidget* owner) : TFormBase(owner), FMerge(new TDtMdMerge(this)) {
  setObjectName(QStringLiteral("frmMnMerge"));
  QStringList info;
  setWindowTitle(QStringLiteral("Объединение файлов DBF (сборка %1)")
                     .arg(FileVersionInfoList(QCoreApplication::applicationFilePath(), info)));
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QGridLayout(this);
  // Two models are needed because the tree and the list differ in filter and root: this one offers
  // folders, the next one the files of a single folder.
  FDirs = new QFileSystemModel(this);
  FDirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // An empty root path ties the model to no single folder, so the tree starts at the roots of the
  // file system.
  FDirs->setRootPath(QString());
  FFiles = new QFileSystemModel(this);
  FFiles->setFilter(QDir::Files);
  FFiles->setNameFilters({QStringLiteral("*.DBF"), QStringLiteral("*.dbf")});
  // Files that do not match are hidden; with the default setting they would be shown greyed out.
  FFiles->setNameFilterDisables(false);
  tvFolders = new QTreeView(this);
  tvFolders->setObjectName(QStringLiteral("tvFolders"));
  tvFolders->setModel(FDirs);
  // Column 0 holds the folder name; the remaining columns of the model, such as size and date, are
  // hidden.
  for (int c = 1; c < FDirs->columnCount(); ++c) tvFolders->hideColumn(c);
  tvFolders->setHeaderHidden(true);
  lvFiles = new QListView(this);
  lvFiles->setObjectName(QStringLiteral("lvFiles"));
  lvFiles->setModel(FFiles);
  lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The list can be edited by hand, one file name per line, and the order of the lines is the
  // order of merging.
  memFileSelected = new QPlainTextEdit(this);
  memFileSelected->setObjectName(QStringLiteral("memFileSelected"));
  btnAddFiles = new QPushButton(QStringLiteral("Добавить файлы в список"), this);
  btnClearList = new QPushButton(QStringLiteral("Очистить список"), this);
  edOssidAccNmb = new QLineEdit(QStringLiteral("1"), this);
  dtTmPckOssidAccDt = NewDateEdit(this);
  dtTmPckOssidAccDt->setDate(QDate::currentDate());
  mEdYrMn = new QLineEdit(this);
  mEdYrMn->setObjectName(QStringLiteral("mEdYrMn"));
  // The mask allows four digits, a dot and two digits, and shows open places as "_". text() leaves
  // those blanks out, so a half-filled period is read as a shorter number.
  mEdYrMn->setInputMask(QStringLiteral("0000.00;_"));
  btnYrMnUp = new QToolButton(this);
  btnYrMnUp->setArrowType(Qt::UpArrow);
  btnYrMnDown = new QToolButton(this);
  btnYrMnDown->setArrowType(Qt::DownArrow);
  cmbBxDBFFileVersion = new QComboBox(this);
  // The text itself is passed on as the version, and the merge compares it with "1.0.0". Changing
  // that entry here alone would switch it to the other layout.
  cmbBxDBFFileVersion->addItems({QStringLiteral("1.0.0"), QStringLiteral("3.2.3")});
  edFileNameOut = new QLineEdit(QStringLiteral("FileResult"), this);
  lblStepDescr = new QLabel(this);
  lblStepDescr->setObjectName(QStringLiteral("lblStepDescr"));
  lblStepDescr->setMinimumWidth(100);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnRun = new QPushButton(QStringLiteral("Выполнить"), this);

  layout->addWidget(new QLabel(QStringLiteral("Рабочая папка:"), this), 0, 0);
  layout->addWidget(tvFolders, 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Файл:"), this), 2, 0);
  layout->addWidget(lvFiles, 3, 0);
  layout->addWidget(new QLabel(QStringLiteral("Список файлов для объединения:"), this), 0, 1);
  layout->addWidget(memFileSelected, 1, 1, 3, 1);
  auto* listButtons = new QHBoxLayout();
  listButtons->addWidget(btnAddFiles);
  listButtons->addWidget(btnClearList);
  layout->addLayout(listButtons, 4, 0, 1, 2);
  auto* out = new QGroupBox(QStringLiteral("Выходной файл:"), this);
  auto* form = new QGridLayout(out);
  form->addWidget(new QLabel(QStringLiteral("№ счета:"), out), 0, 0);
  form->addWidget(edOssidAccNmb, 0, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("Дата счета:"), out), 1, 0);
  form->addWidget(dtTmPckOssidAccDt, 1, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("Год.мес:"), out), 2, 0);
  form->addWidget(mEdYrMn, 2, 1);
  form->addWidget(btnYrMnUp, 2, 2);
  form->addWidget(btnYrMnDown, 2, 3);
  form->addWidget(new QLabel(QStringLiteral("Версия файла:"), out), 3, 0);
  form->addWidget(cmbBxDBFFileVersion, 3, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("Имя файла:"), out), 4, 0);
  form->addWidget(edFileNameOut, 4, 1, 1, 3);
  layout->addWidget(out, 5, 0, 1, 2);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(lblStepDescr, 1);
  bottom->addWidget(btnHelp);
  bottom->addWidget(btnRun);
  layout->addLayout(bottom, 6, 0, 1, 2);

  connect(tvFolders, &QTreeView::clicked, this, [this](const QModelIndex& i) { SetFolder(FDirs->filePath(i)); });
  // The selection model comes into being with setModel, so the model must be set before this line.
  // Setting another model later would replace it and drop this connection.
  connect(lvFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  connect(memFileSelected, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(btnAddFiles, &QPushButton::clicked, this, [this] { AddFilesClick(); });
  connect(btnClearList, &QPushButton::clicked, this, [this] { ClearListClick(); });
  connect(btnYrMnUp, &QToolButton::clicked, this, [this] { YearMonthStep(true); });
  connect(btnYrMnDown, &QToolButton::clicked, this, [this] { YearMonthStep(false); });
  connect(dtTmPckOssidAccDt, &QDateEdit::dateChanged, this, [this] { AccDateChanged(); });
  connect(btnRun, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
  // The signal arrives while Merge is still running and the event loop is not, so the label is
  // repainted at once. The text is cut to the label's width.
  connect(FMerge, &TDtMdMerge::Progress, this, [this](const QString& text) {
    lblStepDescr->setText(lblStepDescr->fontMetrics().elidedText(text, Qt::ElideRight, lblStepDescr->width()));
    lblStepDescr->repaint();
  });
  resize(640, 560);
  setMinimumSize(640, 560);
  SetFolder(gPrivDir.isEmpty() ? QDir::homePath() : gPrivDir);
  // The date was set before its signal was connected, so the period gets its first value from this
  // direct call.
  AccDateChanged();
  UpdateButtons();
}

// Returns a reference to one opener shared by the whole process, so a caller can put another
// function in its place. HelpClick goes through it on each use.
std::function<void(const QString&)>& TfrmMnMerge::OpenHelpFile() {
  static std::function<void(const QString&)> open = [](const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return open;
}

void TfrmMnMerge::SetFolder(const QString& folder) {
  FFolder = folder;
  tvFolders->setCurrentIndex(FDirs->index(folder));
  // setRootPath returns the index of the folder, which becomes the root of the list; without it
  // the view would not follow the model to the new folder.
  lvFiles->setRootIndex(FFiles->setRootPath(folder));
  UpdateButtons();
}

// The selection comes in no dependable order, so the names are sorted without regard to case. The
// order matters because case and patient numbers are given by first appearance.
QStringList TfrmMnMerge::SelectedFiles() const {
  QStringList names;
  for (const QModelIndex& i : lvFiles->selectionModel()->selectedIndexes()) names << FFiles->fileName(i);
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Running depends on the text list, not on what is selected in the file view, so names typed by
// hand enable it too.
void TfrmMnMerge::UpdateButtons() {
  const bool listed = !memFileSelected->toPlainText().trimmed().isEmpty();
  btnAddFiles->setEnabled(lvFiles->selectionModel()->hasSelection());
  btnClearList->setEnabled(listed);
  btnRun->setEnabled(listed);
}

void TfrmMnMerge::AddFilesClick() {
  // Names are appended without their folder and without a check for repeats. A name listed twice
  // is loaded twice, and its cases get separate numbers each time.
  for (const QString& name : SelectedFiles()) memFileSelected->appendPlainText(name);
}

void TfrmMnMerge::ClearListClick() { memFileSelected->clear(); }

void TfrmMnMerge::AccDateChanged() {
  // Two fixed decimals keep October as "2024.10"; a shorter form would give "2024.1", which does
  // not fill the mask.
  mEdYrMn->setText(QString::number(DateToYearMonthNum(dtTmPckOssidAccDt->date()), 'f', 2));
}

// The conversion may raise on unsuitable text, so both callers call this inside a try block.
double TfrmMnMerge::YearMonth() const {
  return ConvFloat(mEdYrMn->text().trimmed());
}

void TfrmMnMerge::YearMonthStep(bool up) {
  try {
    int year = 0, month = 0;
    NumToYearMonth(YearMonth(), year, month);
    if (up) IncYearMonth(year, month);
    else DecYearMonth(year, month);
    // The text is padded to the seven characters of the mask: year 999, month 12 becomes
    // "0999.12". Without the zero the digits would land in the wrong places.
    mEdYrMn->setText(QString::number(YearMonthToNum(year, month), 'f', 2).rightJustified(7, QLatin1Char('0')));
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сменить период"), e);
  }
}

void TfrmMnMerge::RunClick() {
  TPrmMerge prm;
  try {
    // The period is read first, so a bad one ends the run before anything else is collected.
    prm.Period = YearMonth();
  } catch (const std::exception& e) {
    return ShowFailureMsg(QStringLiteral("Не удалось прочитать период"), e);
  }
  prm.Folder = FFolder;
  for (const QString& line : memFileSelected->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) prm.Files << line.trimmed();
  // The button is disabled while the list is empty; this test also covers a call that does not
  // come from the button.
  if (prm.Files.isEmpty()) return ShowErrorMsg(QStringLiteral("Список файлов для объединения пуст"));
  prm.FileNameOut = edFileNameOut->text().trimmed();
  prm.AccNmb = edOssidAccNmb->text();
  prm.AccDate = dtTmPckOssidAccDt->date();
  prm.DbfVersion = cmbBxDBFFileVersion->currentText();
  // Merge has already shown its own error box when it returns false, so only success is announced
  // here.
  if (FMerge->Merge(prm))
    ShowInfoMsg(QStringLiteral("Файл: %1/%2.DBF создан.").arg(prm.Folder, prm.FileNameOut));
}

void TfrmMnMerge::HelpClick() {
  OpenHelpFile()(QDir::cleanPath(ExeDirFile(QStringLiteral("../Hlp/Sarnet.txt"))));
}
