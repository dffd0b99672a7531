/*
 * Drives the conversion of one block DBF into two XML files and the two printed reports, all on
 * the GUI thread, with FXml doing the data work. FSettings carries the parts of the output name
 * between the INI file, the DBF's first row, the name dialog and the name edit. The chosen
 * registry type feeds that name and also sets the registry kind in FXml and the prefix of the
 * first file. RunClick wraps Run with the running state and the cleanup, while a timer polls the
 * record counters of FXml. The settings are read in the constructor, reach the widgets at the
 * first show and are written back on close.
 */
#include "FmMnTrundle.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DMImage.h"
#include "DMXML.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DbfTable.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FileNameXMLMaster.h"
#include "HelpViewer.h"
#include "IniFile.h"
#include "OssidType.h"
#include "PrmCheckXML.h"
#include "RepDataLink.h"
#include "VarUtils.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// ReadIni and WriteIni must name the same section, since WriteIni erases it before writing.
const char* const IniSection = "CheckXML";

// A duration in the long time format.
QString LongTime(qint64 ms) { return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("HH:mm:ss")); }

// A combo box that widens its drop-down to its widest entry.
class TWideComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  // The width is measured at each opening and before the base class shows the list, so entries
  // filled in later by showEvent are counted. The closed box keeps the width its layout gives it.
  void showPopup() override {
    view()->setMinimumWidth(ComboBoxMaxTextWidth(this) + 25);
    QComboBox::showPopup();
  }
};

}  // namespace

// The order matters: BuildControls creates the widgets that the following lines use, and ReadIni
// needs FIniFileName from the initializer list. ReadIni fills FSettings alone; the widgets get
// those values in showEvent. ScaleForm comes last, when the controls and the base size exist.
TfrmMnTrundle::TfrmMnTrundle(QWidget* owner, const QString& iniFileName, const QString& reportDir)
    : TFormBase(owner),
      FXml(new TDtMdXML(this)),
      FIniFileName(iniFileName.isEmpty() ? ExeDirFile(QStringLiteral("Trundle.ini")) : iniFileName),
      FReportDir(reportDir.isEmpty() ? QDir::cleanPath(ExeDirFile(QStringLiteral("../Report"))) : reportDir) {
  setObjectName(QStringLiteral("frmMnTrundle"));
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QStringList info;
  const QString version = FileVersionInfoList(QCoreApplication::applicationFilePath(), info);
  SetAppTitle(QStringLiteral("Конвертор DBF-XML Tolvix (сборка %1)").arg(version));
  setWindowTitle(AppTitle());
  SetAppHelpFile(QDir::cleanPath(ExeDirFile(QStringLiteral("../Hlp/Trundle.chm"))));
  BuildControls();
  resize(908, 600);
  setMinimumWidth(908);
  // Kept as the amount by which ShowErrorPane shrinks and grows the window, so both directions use
  // the same figure.
  FErrPaneHeight = grBxErrLst->sizeHint().height();
  dtTmPckOssidAccDt->setDate(QDate::currentDate());
  ReadIni();
  ScaleForm(this, 0);
}

// Frees the type objects when the window is destroyed without having been closed. After closeEvent
// the list is already empty, so nothing is freed twice.
TfrmMnTrundle::~TfrmMnTrundle() { StringsFreeObjects(FOssidTypes); }

void TfrmMnTrundle::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  mnMain = new QMenuBar(this);
  layout->setMenuBar(mnMain);
  QMenu* file = mnMain->addMenu(QStringLiteral("Файл"));
  file->addAction(QStringLiteral("Выход"), QKeySequence(Qt::ALT | Qt::Key_F4), this, [this] { close(); });
  QMenu* print = mnMain->addMenu(QStringLiteral("Печать"));
  QAction* acPrint = print->addAction(QStringLiteral("Печать реестра"), this, [this] { PrintRegistryClick(); });
  QAction* acPrintItm =
      print->addAction(QStringLiteral("Печать состава счета"), this, [this] { PrintAccItemsClick(); });
  mnMain->addAction(QStringLiteral("Помощь"), this, [this] { HelpClick(); });
  // The print icon is set only if the image list has it; otherwise the action shows its text.
  TDtMdImage images;
  images.LoadImages();
  if (images.IndexOfImage(QStringLiteral("PRINT")) >= 0) acPrint->setIcon(ImageIcon(QStringLiteral("PRINT")));

  auto* tools = new QToolBar(this);
  btnPrint = new QToolButton(tools);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  // The button body runs the default action, the registry print, while its arrow opens the menu
  // with both prints. Both menus share the same QAction objects, so an icon or state set on one
  // shows everywhere.
  btnPrint->setDefaultAction(acPrint);
  auto* printMenu = new QMenu(btnPrint);
  printMenu->addAction(acPrint);
  printMenu->addAction(acPrintItm);
  btnPrint->setMenu(printMenu);
  btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
  tools->addWidget(btnPrint);
  tools->addWidget(new QLabel(QStringLiteral("  Межстрочный интервал (мм): "), tools));
  edNullRowHeight = new QLineEdit(tools);
  edNullRowHeight->setObjectName(QStringLiteral("edNullRowHeight"));
  edNullRowHeight->setToolTip(QStringLiteral("Межстрочный интервал в распечатке реестра (мм)"));
  edNullRowHeight->setMaximumWidth(60);
  tools->addWidget(edNullRowHeight);
  layout->addWidget(tools);

  auto* data = new QGridLayout();
  // Returns the widget with its own type, so that creating, naming and storing it fit in one
  // expression.
  auto named = [](auto* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  edFileNameDBF = named(new QLineEdit(this), "edFileNameDBF");
  btnOpenDBF = named(new QPushButton(QStringLiteral("..."), this), "btnOpenDBF");
  btnOpenDBF->setToolTip(QStringLiteral("Открыть файл"));
  edFileNameBaseOut = named(new QLineEdit(this), "edFileNameBaseOut");
  btnFileNameMaster = named(new QPushButton(QStringLiteral("..."), this), "btnFileNameMaster");
  btnFileNameMaster->setToolTip(QStringLiteral("Мастер имени файла"));
  cmbBxXMLFileVersion = named(new QComboBox(this), "cmbBxXMLFileVersion");
  cmbBxXMLFileVersion->addItem(QStringLiteral("3.2.4"));
  dtTmPckOssidAccDt = named(NewDateEdit(this), "dtTmPckOssidAccDt");
  chBxGenUUID = named(new QCheckBox(QStringLiteral("Сформировать GUID"), this), "chBxGenUUID");
  chBxNullAsBlank = named(new QCheckBox(QStringLiteral("как 'пусто' для DOS"), this), "chBxNullAsBlank");
  cmbBxNullValueDOS = named(new QComboBox(this), "cmbBxNullValueDOS");
  // Run turns the chosen text into a number with toInt, so each entry must be a plain integer.
  cmbBxNullValueDOS->addItems({QStringLiteral("0"), QStringLiteral("-1")});
  chBxValidateXML = named(new QCheckBox(QStringLiteral("Проверка XML"), this), "chBxValidateXML");
  chBxValidateXML->setEnabled(false);
  chBxNativeToAnsi = named(new QCheckBox(QStringLiteral("Перекодировка в cp866"), this), "chBxNativeToAnsi");
  // Hidden from the user and checked; Run reads it just to choose the wording of the loading step.
  chBxNativeToAnsi->setChecked(true);
  chBxNativeToAnsi->setVisible(false);
  cmbBxOssidType = named(new TWideComboBox(this), "cmbBxOssidType");
  chBxDispObserv = named(new QCheckBox(QStringLiteral("Условное указание признака \"Диспансерное наблюдение\""), this),
                         "chBxDispObserv");
  // row moves on with the last widget of each grid row. A widget that shares a row must therefore
  // be added before the one whose call carries row++.
  int row = 0;
  data->addWidget(new QLabel(QStringLiteral("Имя файла в формате DBF:"), this), row++, 0, 1, 4);
  data->addWidget(edFileNameDBF, row, 0, 1, 3);
  data->addWidget(btnOpenDBF, row++, 3);
  data->addWidget(
      new QLabel(QStringLiteral("Основная часть имени результирующего файла без префикса и расширения:"), this), row++,
      0, 1, 4);
  data->addWidget(edFileNameBaseOut, row, 0, 1, 3);
  data->addWidget(btnFileNameMaster, row++, 3);
  data->addWidget(new QLabel(QStringLiteral("Версия файла DBF:"), this), row, 0);
  data->addWidget(cmbBxXMLFileVersion, row++, 1);
  data->addWidget(new QLabel(QStringLiteral("Дата счета:"), this), row, 0);
  data->addWidget(dtTmPckOssidAccDt, row++, 1);
  data->addWidget(chBxGenUUID, row++, 0, 1, 2);
  auto* dos = new QHBoxLayout();
  dos->addWidget(chBxNullAsBlank);
  dos->addWidget(new QLabel(QStringLiteral("Значение:"), this));
  dos->addWidget(cmbBxNullValueDOS);
  dos->addStretch(1);
  data->addLayout(dos, row++, 0, 1, 4);
  data->addWidget(chBxValidateXML, row++, 0, 1, 2);
  data->addWidget(new QLabel(QStringLiteral("Тип реестра:"), this), row, 0);
  data->addWidget(cmbBxOssidType, row++, 1, 1, 3);
  data->addWidget(chBxDispObserv, row++, 0, 1, 4);
  data->setColumnStretch(2, 1);
  layout->addLayout(data);

  grBxErrLst = named(new QGroupBox(QStringLiteral("Ошибки"), this), "grBxErrLst");
  auto* errs = new QVBoxLayout(grBxErrLst);
  memErrLst = named(new QPlainTextEdit(grBxErrLst), "memErrLst");
  memErrLst->setReadOnly(true);
  memErrLst->setLineWrapMode(QPlainTextEdit::NoWrap);
  memErrLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memErrLst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  errs->addWidget(memErrLst);
  grBxErrLst->setMinimumHeight(200);
  layout->addWidget(grBxErrLst, 1);

  auto* bottom = new QGridLayout();
  lbStep = named(new QLabel(this), "lbStep");
  pgBrStep = named(new QProgressBar(this), "pgBrStep");
  // One unit for each step of Run: loading, checking, writing. A change in the number of steps
  // must change this too.
  pgBrStep->setMaximum(3);
  lbRecord = named(new QLabel(this), "lbRecord");
  pgBrRecord = named(new QProgressBar(this), "pgBrRecord");
  btnRun = named(new QPushButton(QStringLiteral("Выполнить"), this), "btnRun");
  btnCancel = named(new QPushButton(QStringLiteral("Отмена"), this), "btnCancel");
  btnRun->setIcon(ImageIcon(QStringLiteral("PLAY")));
  btnCancel->setIcon(ImageIcon(QStringLiteral("STOP")));
  // Enabled by SetRunning for the time of a run.
  btnCancel->setEnabled(false);
  bottom->addWidget(lbStep, 0, 0);
  bottom->addWidget(pgBrStep, 1, 0);
  bottom->addWidget(lbRecord, 0, 1);
  bottom->addWidget(pgBrRecord, 1, 1);
  bottom->addWidget(btnRun, 1, 2);
  bottom->addWidget(btnCancel, 1, 3);
  layout->addLayout(bottom);

  tmProgress = new QTimer(this);
  tmProgress->setInterval(100);
  connect(tmProgress, &QTimer::timeout, this, [this] { TimerTick(); });
  connect(btnOpenDBF, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString(), gPrivDir,
                                                      QStringLiteral("Файл DBF (*.DBF *.dbf);;Все (*.*)"));
    // A cancelled dialog gives an empty name and leaves everything as it was.
    if (!name.isEmpty()) SetDbfFromOpen(QDir::toNativeSeparators(name));
  });
  // setText does not emit editingFinished, so filling the edit from showEvent or SetDbfFromOpen
  // does not trigger the name replacement in FileNameDBFExit.
  connect(edFileNameDBF, &QLineEdit::editingFinished, this, [this] { FileNameDBFExit(); });
  connect(btnFileNameMaster, &QPushButton::clicked, this, [this] { FileNameMasterClick(); });
  // activated fires on a choice by the user, not on setCurrentIndex or clear. Code that changes
  // the selection itself must call ApplyOssidType, as showEvent does.
  connect(cmbBxOssidType, &QComboBox::activated, this, [this] { OssidTypeClick(); });
  connect(edNullRowHeight, &QLineEdit::editingFinished, this, [this] { NullRowHeightExit(); });
  connect(btnRun, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

// ---------------------------------------------------------------- settings

void TfrmMnTrundle::ReadIni() {
  // A missing file or key gives empty texts and type index 0. XMLFileVersion is not read, so it
  // keeps the default of TSettings until Run copies the combo's text.
  TIniFile ini(FIniFileName);
  const QString s = QLatin1String(IniSection);
  FSettings.FileNameDBF = ini.ReadString(s, QStringLiteral("FileNameDBF"), QString());
  FSettings.LPUCd = ini.ReadString(s, QStringLiteral("LPUCd"), QString());
  FSettings.CustTpIndex = ini.ReadInteger(s, QStringLiteral("CustTpIndex"), 0);
  FSettings.CustCd = ini.ReadString(s, QStringLiteral("CustCd"), QString());
  FSettings.Year = ini.ReadString(s, QStringLiteral("Year"), QString());
  FSettings.Month = ini.ReadString(s, QStringLiteral("Month"), QString());
  FSettings.OssidTypeCd = ini.ReadString(s, QStringLiteral("OssidTypeCd"), QString());
  FSettings.PackNmb = ini.ReadString(s, QStringLiteral("PackNmb"), QString());
  FSettings.UslCdExtStom = ini.ReadString(s, QStringLiteral("UslCdExtStom"), QString());
}

void TfrmMnTrundle::WriteIni() {
  TIniFile ini(FIniFileName);
  const QString s = QLatin1String(IniSection);
  // Erasing first means that a key of this section survives only if it is written below.
  // UslCdExtStom is not used elsewhere in this class, but has to be read and written back or it
  // would be lost on close.
  ini.EraseSection(s);
  ini.WriteString(s, QStringLiteral("FileNameDBF"), FSettings.FileNameDBF);
  ini.WriteString(s, QStringLiteral("LPUCd"), FSettings.LPUCd);
  ini.WriteInteger(s, QStringLiteral("CustTpIndex"), FSettings.CustTpIndex);
  ini.WriteString(s, QStringLiteral("CustCd"), FSettings.CustCd);
  ini.WriteString(s, QStringLiteral("Year"), FSettings.Year);
  ini.WriteString(s, QStringLiteral("Month"), FSettings.Month);
  ini.WriteString(s, QStringLiteral("OssidTypeCd"), FSettings.OssidTypeCd);
  ini.WriteString(s, QStringLiteral("PackNmb"), FSettings.PackNmb);
  ini.WriteString(s, QStringLiteral("XMLFileVersion"), FSettings.XMLFileVersion);
  ini.WriteString(s, QStringLiteral("UslCdExtStom"), FSettings.UslCdExtStom);
  ini.UpdateFile();
}

// ---------------------------------------------------------------- show and close

void TfrmMnTrundle::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // The setup runs once. Spontaneous events come from the window system, for example when a
  // minimized window is restored, and must not reset what the user has entered.
  if (event->spontaneous() || FShown) return;
  FShown = true;
  edNullRowHeight->setText(QString::number(FXml->NullRowHeight()));
  edFileNameDBF->setText(FSettings.FileNameDBF);
  cmbBxXMLFileVersion->setCurrentIndex(0);  // the stored version is not restored
  // Item i of the combo box stands for object i of FOssidTypes; ApplyOssidType and closeEvent look
  // the type up by that index, so the two lists must keep the same order.
  TDtMdXML::FillRegistryTypes(FOssidTypes);
  cmbBxOssidType->clear();
  int selected = -1;
  for (int i = 0; i < FOssidTypes.Count(); ++i) {
    cmbBxOssidType->addItem(FOssidTypes.Strings(i));
    // With an empty stored code, or one that matches no type, selected stays -1 and the box opens
    // without a choice.
    if (static_cast<TOssidType*>(FOssidTypes.Objects(i))->Code == FSettings.OssidTypeCd &&
        !FSettings.OssidTypeCd.isEmpty())
      selected = i;
  }
  cmbBxOssidType->setCurrentIndex(selected);
  // Must come before the name is built: it sets the type code that MakeFileNameBaseOut appends,
  // and clears a stored code that matched no type.
  ApplyOssidType();
  edFileNameBaseOut->setText(MakeFileNameBaseOut());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  ShowErrorPane(false);
  lbStep->clear();
  lbRecord->clear();
  pgBrStep->setValue(0);
  chBxDispObserv->setChecked(FXml->DispObserv());
}

void TfrmMnTrundle::closeEvent(QCloseEvent* event) {
  // Takes over a path still being typed, for which editingFinished may not have fired, so that
  // WriteIni stores the current text.
  FileNameDBFExit();
  const int i = cmbBxOssidType->currentIndex();
  // The code is copied out before the objects are freed in the next step; afterwards the list and
  // the combo box are emptied so that no freed pointer can be reached.
  FSettings.OssidTypeCd = i >= 0 ? static_cast<TOssidType*>(FOssidTypes.Objects(i))->Code : QString();
  StringsFreeObjects(FOssidTypes);
  FOssidTypes.Clear();
  cmbBxOssidType->clear();
  WriteIni();
  TFormBase::closeEvent(event);
}

void TfrmMnTrundle::ShowErrorPane(bool show) {
  // A repeated call with the same state must not resize the window again. Until the first show the
  // test is bypassed, because isVisible is false for a child of a hidden window whatever its own
  // state. With a pane height of 220, hiding takes a 600 pixel window to 380 and showing takes it
  // back, as far as the minimum size allows.
  if (show == grBxErrLst->isVisible() && FShown) return;
  grBxErrLst->setVisible(show);
  resize(width(), height() + (show ? FErrPaneHeight : -FErrPaneHeight));
}

bool TfrmMnTrundle::ErrorPaneShown() const { return grBxErrLst->isVisible(); }

// ---------------------------------------------------------------- registry type and names

void TfrmMnTrundle::ApplyOssidType() {
  // Spreads the selection to its three users: the code to the output name, the kind to FXml, the
  // prefix to FileH. Without a selection they become empty, 0 and empty, and the name from FileH
  // then starts directly with the base name. The type object stays owned by FOssidTypes.
  const int i = cmbBxOssidType->currentIndex();
  if (i >= 0) {
    const auto* t = static_cast<TOssidType*>(FOssidTypes.Objects(i));
    FSettings.OssidTypeCd = t->Code;
    FXml->SetReestrKind(t->Kind);
    FFilePrefix = t->Prefix;
  } else {
    FSettings.OssidTypeCd.clear();
    FXml->SetReestrKind(0);
    FFilePrefix.clear();
  }
}

// The type is applied first because the new name contains its code. A name typed by hand is
// replaced.
void TfrmMnTrundle::OssidTypeClick() {
  ApplyOssidType();
  edFileNameBaseOut->setText(MakeFileNameBaseOut());
}

// Example: LPUCd "123", type index 0, CustCd "45", year "24", month "3", type code "1" and pack
// "7" give "M123S45_240317". Index 1 puts T in place of S; any other index gives an empty name,
// which RunClick refuses.
QString TfrmMnTrundle::MakeFileNameBaseOut() {
  // Changes the stored setting itself, so the padded month also reaches the INI file.
  if (FSettings.Month.size() < 2) FSettings.Month = QLatin1Char('0') + FSettings.Month;
  const TSettings& s = FSettings;
  if (s.CustTpIndex != 0 && s.CustTpIndex != 1) return QString();
  return QStringLiteral("M%1%2%3_%4%5%6%7")
      .arg(s.LPUCd, s.CustTpIndex == 0 ? QStringLiteral("S") : QStringLiteral("T"), s.CustCd, s.Year, s.Month,
           s.OssidTypeCd, s.PackNmb);
}

void TfrmMnTrundle::SetDbfFromOpen(const QString& fileName) {
  edFileNameDBF->setText(fileName);
  TDbfTable* t = FXml->OpenDbfTableMsg(fileName);
  // On failure the edit keeps the chosen path, while the settings and the output name stay
  // unchanged.
  if (!t) return;
  FSettings.FileNameDBF = fileName;
  // The first row speaks for the whole file. A missing field or a table without rows gives an
  // empty text instead of an error.
  auto value = [t](const char* f) {
    const int i = t->FieldIndex(QLatin1String(f));
    return i >= 0 && t->RecordCount() > 0 ? VarToStr(t->Value(0, i)).trimmed() : QString();
  };
  const QString codeMo = value("CODE_MO"), plat = value("PLAT"), year = value("YEAR").mid(2, 2);
  const QString month = value("MONTH").rightJustified(2, QLatin1Char('0'));
  FSettings.LPUCd = codeMo;
  FSettings.CustCd = plat;
  FSettings.Year = year;
  FSettings.Month = month;
  // Here the letter follows from the length of PLAT, two characters giving T, and no registry type
  // code is included, unlike in MakeFileNameBaseOut. CODE_MO "123", PLAT "45", YEAR "2024", MONTH
  // "3" and NSCHET "7" give "M123T45_24037".
  edFileNameBaseOut->setText(QStringLiteral("M%1%2%3_%4%5%6")
                                 .arg(codeMo, plat.size() == 2 ? QStringLiteral("T") : QStringLiteral("S"), plat,
                                      year, month, value("NSCHET")));
  const int dschet = t->FieldIndex(QStringLiteral("DSCHET"));
  // Without a date in the first row the date edit keeps its value.
  if (dschet >= 0 && t->RecordCount() > 0 && !VarIsClear(t->Value(0, dschet)))
    dtTmPckOssidAccDt->setDate(t->Value(0, dschet).toDate());
  // Drops the opened table; this has to follow the last read through t.
  FXml->tblDBF = TDbfTable();
  pgBrRecord->setValue(0);
}

void TfrmMnTrundle::FileNameDBFExit() {
  FSettings.FileNameDBF = edFileNameDBF->text();
  // Replaces whatever the output name edit held. completeBaseName cuts at the last dot, so
  // "reg.01.dbf" gives "reg.01".
  edFileNameBaseOut->setText(QFileInfo(FSettings.FileNameDBF).completeBaseName());
  pgBrRecord->setValue(0);
}

void TfrmMnTrundle::FileNameMasterClick() {
  const QString name = edFileNameDBF->text();
  if (name.isEmpty()) return ShowErrorMsg(QStringLiteral("Не указано имя файла"));
  if (!QFileInfo::exists(name)) return ShowErrorMsg(QStringLiteral("Файл: %1 не найден!").arg(name));
  TfrmFileNameXMLMaster dlg(this);
  // The DBF is read completely before the dialog opens, and its table is released at the end of
  // the block. An exception is reported and ends the method before any setting has changed.
  try {
    TDbfTable* t = FXml->OpenDbfTable(name);
    auto value = [t](const char* f) {
      const int i = t->FieldIndex(QLatin1String(f));
      return i >= 0 && t->RecordCount() > 0 ? VarToStr(t->Value(0, i)).trimmed() : QString();
    };
    dlg.SetLPUCd(value("CODE_MO"));
    dlg.SetCustCd(value("SMO"));
    dlg.SetYear(value("YEAR").mid(2, 2));
    dlg.SetMonth(value("MONTH"));
    dlg.SetPackNmb(value("NSCHET"));
    FXml->tblDBF = TDbfTable();
  } catch (const std::exception& e) {
    return AppHandleException(this, e);
  }
  // The type index comes from the last accepted dialog or the INI file, not from the DBF.
  dlg.SetCustTpIndex(FSettings.CustTpIndex);
  // The settings are taken over together and after acceptance, so cancelling leaves them and the
  // output name alone. A one-digit month is padded later by MakeFileNameBaseOut.
  if (dlg.exec() != QDialog::Accepted) return;
  FSettings.LPUCd = dlg.LPUCd();
  FSettings.CustTpIndex = dlg.CustTpIndex();
  FSettings.CustCd = dlg.CustCd();
  FSettings.Year = dlg.Year();
  FSettings.Month = dlg.Month();
  FSettings.PackNmb = dlg.PackNmb();
  edFileNameBaseOut->setText(MakeFileNameBaseOut());
}

QDate TfrmMnTrundle::AccDate() const { return dtTmPckOssidAccDt->date(); }

// Only the base name is put in upper case. Prefix "H", DBF "/data/reg.dbf" and name "m1s2_24031"
// give "/data/HM1S2_24031.XML". A relative DBF path is resolved against the current directory.
QString TfrmMnTrundle::FileH() const {
  return QFileInfo(edFileNameDBF->text()).absoluteDir().filePath(FFilePrefix + edFileNameBaseOut->text().toUpper() +
                                                                 QStringLiteral(".XML"));
}

QString TfrmMnTrundle::FileL() const {
  return QFileInfo(edFileNameDBF->text()).absoluteDir().filePath(QStringLiteral("L") +
                                                                 edFileNameBaseOut->text().toUpper() +
                                                                 QStringLiteral(".XML"));
}

void TfrmMnTrundle::NullRowHeightExit() {
  bool ok = false;
  const double mm = edNullRowHeight->text().trimmed().toDouble(&ok);
  // On a text that is no number FXml keeps the previous height and the focus returns to the edit.
  if (!ok) {
    ShowErrorMsg(NotFloatMsg(edNullRowHeight->text()));
    edNullRowHeight->setFocus();
    return;
  }
  FXml->SetNullRowHeight(mm);
}

// ---------------------------------------------------------------- the run

void TfrmMnTrundle::SetRunning(bool running) {
  // The flag in FXml and the two buttons change together, so Run and Cancel are not both
  // available.
  FXml->SetRunFlag(running);
  btnRun->setEnabled(!running);
  btnCancel->setEnabled(running);
}

// Just lowers the flag; Run tests it before writing, and the buttons change back when RunClick
// reaches its end. Since the run occupies the GUI thread, this click and the timer ticks arrive
// only while events are processed during it.
void TfrmMnTrundle::CancelClick() { FXml->SetRunFlag(false); }

void TfrmMnTrundle::TimerTick() {
  // The total may still be 0 early on; the bar then has the range 0 to 0, which Qt draws as a busy
  // indicator, and the percentage is left out to avoid a division by zero. The value is capped at
  // the maximum. Record 50 of 200 adds " (25%)".
  pgBrRecord->setMaximum(qMax(FXml->RecTotal(), 0));
  pgBrRecord->setValue(qMin(FXml->CurRecord(), pgBrRecord->maximum()));
  const int pos = FXml->CurRecord(), max = FXml->RecTotal();
  const QString pct = max > 0 ? QStringLiteral(" (%1%2)").arg(qRound(pos * 100.0 / max)).arg(QLatin1Char('%')) : QString();
  lbRecord->setText(QStringLiteral("Запись: %1 из %2%3").arg(pos).arg(max).arg(pct));
}

void TfrmMnTrundle::RunClick() {
  // Tested before SetRunning, so this early return leaves the buttons and the flag untouched.
  if (edFileNameBaseOut->text().trimmed().isEmpty())
    return ShowErrorMsg(QStringLiteral("Не задано имя выходного файла"));
  SetRunning(true);
  lbStep->clear();
  lbRecord->clear();
  pgBrStep->setValue(0);
  pgBrRecord->setValue(0);
  try {
    Run();
  } catch (const std::exception& e) {
    // Stopped before the message, so that no tick changes the progress while it is open. The step
    // bar then counts the failed step, held to its maximum.
    tmProgress->stop();
    pgBrStep->setValue(qMin(pgBrStep->value() + 1, pgBrStep->maximum()));
    ShowFailureMsg(QStringLiteral("Обработка не выполнена"), e);
  }
  // Reached after success, refusal, cancel and failure alike. The loaded data must stay open until
  // Run is done with it, so it is closed here and not inside Run.
  FXml->clDSResult->Close();
  tmProgress->stop();
  SetRunning(false);
}

void TfrmMnTrundle::Run() {
  FXml->SetNullValue(cmbBxNullValueDOS->currentText().toInt());
  if (grBxErrLst->isVisible()) ShowErrorPane(false);
  FSettings.XMLFileVersion = cmbBxXMLFileVersion->currentText();
  const QDate accDate = AccDate();
  // The dialog has this window as parent, but the unique_ptr deletes it at the end of each run,
  // including by exception, so dialogs do not pile up.
  auto check = std::make_unique<TfrmPrmCheckXML>(this);
  check->SetReestrKind(FXml->ReestrKind());
  QStringList errors;
  memErrLst->clear();
  // Both paths are fixed before the loading starts; later edits of the names do not affect this
  // run.
  const QString fileH = FileH(), fileL = FileL();
  QElapsedTimer clock;
  // Step 1: loading.
  lbStep->setText(chBxNativeToAnsi->isChecked() ? QStringLiteral("Загрузка данных с перекодировкой...")
                                                : QStringLiteral("Загрузка данных..."));
  tmProgress->start();
  clock.start();
  TClientDataSet* ds = nullptr;
  // A loading error is reported here and ends the run quietly with the step bar at 0. Errors of
  // the later steps are thrown on to RunClick, which shows its own failure message.
  try {
    ds = FXml->LoadBlockDbf(edFileNameDBF->text());
  } catch (const std::exception& e) {
    tmProgress->stop();
    AppHandleException(this, e);
    return;
  }
  const qint64 loadMs = clock.elapsed();
  tmProgress->stop();
  pgBrStep->setValue(pgBrStep->value() + 1);
  if (!ds) return;
  // Step 2: structure, then the data when the user agrees.
  if (!FXml->CheckStructure(ds, FSettings.XMLFileVersion)) throw Exception(FXml->LastError());
  // When the identifiers are to be generated, the check for duplicates is switched off and locked
  // in the dialog.
  if (chBxGenUUID->isChecked()) {
    check->SetChkPrsIdDouble(false);
    check->chBxPrsIdDouble->setEnabled(false);
  }
  bool goOn = true;
  qint64 checkMs = 0;
  // Declining the dialog skips the data check but not the conversion: goOn stays true, the
  // checking time stays 0 and the files are written.
  if (check->exec() == QDialog::Accepted) {
    pgBrRecord->setValue(0);
    tmProgress->start();
    lbStep->setText(QStringLiteral("Проверка данных..."));
    // The kind chosen in the dialog replaces the one set by ApplyOssidType and stays in FXml after
    // the run. FFilePrefix and the paths already built are not changed by it.
    FXml->SetReestrKind(qint16(check->ReestrKind()));
    clock.start();
    const bool ok = FXml->CheckObligFields(ds, errors, check->ChkPrsIdDouble());
    checkMs = clock.elapsed();
    // Errors found do not end the run by themselves; they are listed in the pane and the user
    // decides, with No as the default answer.
    if (!ok) {
      ShowErrorPane(true);
      memErrLst->setPlainText(errors.join(QLatin1Char('\n')));
      goOn = AskYesNoDefNo(QStringLiteral("При проверке обнаружены ошибки. Выполнить подготовку файла XML?"));
    }
    tmProgress->stop();
  }
  pgBrStep->setValue(pgBrStep->value() + 1);
  // Covers both a refusal after errors and a cancel during the earlier steps. Nothing has been
  // written up to here.
  if (!goOn || !FXml->RunFlag()) return;
  // Step 3: writing.
  const double total = TDtMdXML::SumField(ds, QStringLiteral("SUMV"));
  tmProgress->start();
  pgBrRecord->setValue(0);
  lbStep->setText(QStringLiteral("Преобразование данных..."));
  // The options are read from the boxes just before writing, so they do not affect the loading and
  // the check.
  FXml->SetZeroAsEmpty(chBxNullAsBlank->isChecked());
  FXml->SetGenGuidIds(chBxGenUUID->isChecked());
  FXml->SetDispObserv(chBxDispObserv->isChecked());
  clock.start();
  if (!FXml->WriteXmlFiles(ds, fileH, fileL, total, accDate)) throw Exception(FXml->LastError());
  const qint64 writeMs = clock.elapsed();
  tmProgress->stop();
  pgBrStep->setValue(pgBrStep->value() + 1);
  const QString cr = QStringLiteral("\r");
  // The arg overload with several texts fills all places in one pass, so a percent sign in a file
  // name is not taken for a place marker. Times drop the fraction of a second: 3725999 ms shows as
  // 01:02:05.
  ShowInfoMsg(QStringLiteral("Файлы: %1 и %2 успешно сформированы.%3Время загрузки: %4%3Время проверки: %5%3"
                             "Время преобразования: %6%3Общее время: %7")
                  .arg(fileH, fileL, cr, LongTime(loadMs), LongTime(checkMs), LongTime(writeMs),
                       LongTime(loadMs + checkMs + writeMs)));
}

// ---------------------------------------------------------------- prints

QString TfrmMnTrundle::ReportFile(const QString& name) const { return QDir(FReportDir).filePath(name); }

// The report gets the address of a local link object, so the data sets are cleared before the
// method ends. An exception skips that last line, which is why both callers clear them again in
// their handlers.
void TfrmMnTrundle::ShowReport(const QString& templateName, TDataSet* ds) {
  const QString path = ReportFile(templateName);
  if (!QFileInfo::exists(path)) throw Exception(QStringLiteral("Файл отчета: %1 не найден").arg(path));
  TfrxDBDataset link(QStringLiteral("frxDBDataset"));
  link.SetDataSet(ds);
  FXml->frxReport.ClearDataSets();
  FXml->frxReport.AddDataSet(&link);
  FXml->frxReport.LoadFromFile(path, true);
  FXml->frxReport.ShowReport();
  FXml->frxReport.ClearDataSets();
}

void TfrmMnTrundle::PrintRegistryClick() {
  // Clicking a tool button does not take the focus from the edit, so a height just typed may not
  // have been passed on yet. If it is invalid, the print goes on with the previous height.
  NullRowHeightExit();
  // A finished run leaves the flag false. It is raised directly and not through SetRunning, so the
  // Run and Cancel buttons keep their state.
  FXml->SetRunFlag(true);
  TClientDataSet cases(QStringLiteral("clDSCase"));
  try {
    TClientDataSet* ds = FXml->LoadBlockDbf(edFileNameDBF->text());
    if (ds) {
      // The cases: a copy of the rows limited to block S.
      cases.LoadFromDataSet(ds);
      // The range applies to the index fields, so the index must be set first. Equal bounds leave
      // exactly the rows whose BLOCK_CD is S.
      cases.SetIndexFieldNames(QStringLiteral("BLOCK_CD"));
      cases.SetRange(QStringLiteral("S"), QStringLiteral("S"));
      ShowReport(QStringLiteral("OssidFOMS_DBF.fr3"), &cases);
    }
  } catch (const std::exception& e) {
    FXml->frxReport.ClearDataSets();
    ShowFailureMsg(QStringLiteral("Не удалось напечатать реестр"), e);
  }
  // The copy is still inactive if the loading failed or gave nothing, hence the test.
  if (cases.Active()) cases.CancelRange();
  cases.Close();
  FXml->clDSResult->Close();
}

void TfrmMnTrundle::PrintAccItemsClick() {
  try {
    // The report gets the whole data set here, without a copy or a range. It is closed below after
    // success and failure alike.
    TClientDataSet* ds = FXml->GetAccItmDataSet(edFileNameDBF->text());
    ShowReport(QStringLiteral("OssidFOMSItm_DBF.fr3"), ds);
  } catch (const std::exception& e) {
    FXml->frxReport.ClearDataSets();
    ShowFailureMsg(QStringLiteral("Не удалось напечатать позиции счета"), e);
  }
  FXml->clDSResult->Close();
}

void TfrmMnTrundle::HelpClick() {
  QWidget* w = HtmlHelp(AppHelpFile() + QStringLiteral(">main"), HH_DISPLAY_TOPIC, 0);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!w || !screen) return;
  const QRect s = screen->geometry();
  // Places the help in the upper right quarter of the primary screen: on 1920 by 1080 it starts at
  // x 960 and is 960 by 540. Subtracting the half gives the odd pixel to the width, so 1367 splits
  // into 683 and 684.
  w->setGeometry(s.width() / 2, 0, s.width() - s.width() / 2, s.height() / 2);
}
