/*
 * Builds the window in code and turns its controls into one call of LumbraCopy or ReadDbfHeader.
 * Whenever the input name changes, the output path is derived from it, kept in FFileNameOut and
 * shown shortened in a label. A run derives that path and the code list again from the edits,
 * fills the options, deletes an old output and then copies. Everything happens on the window's own
 * thread, so status texts are painted at once instead of waiting for the event loop. Errors from
 * the check and the run end in message boxes.
 */
#include "FmMnLumbra.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "LumbraCopy.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

const char* ProgramName = "Lumbra";
const char* Build = "1.0.2.3";

// A label that shortens a long path with an ellipsis in the middle.
class TPathLabel : public QLabel {
public:
  using QLabel::QLabel;
  // The full path stays in FPath and in the tooltip; the label's own text is just a shortened view
  // of it.
  void SetPath(const QString& path) {
    FPath = path;
    setToolTip(path);
    Elide();
  }

protected:
  // The text is cut anew from FPath at each size change. Cutting the shown text again would lose
  // characters for good when the window grows.
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    Elide();
  }

private:
  // At least 50 pixels are assumed, so a label that has no real width yet still gets some text.
  void Elide() { setText(fontMetrics().elidedText(FPath, Qt::ElideMiddle, qMax(width(), 50))); }
  QString FPath;
};

QStringList ToQStringList(const TStringList& list) {
  QStringList out;
  for (int i = 0; i < list.Count(); ++i) out << list.Strings(i);
  return out;
}

}  // namespace

TfrmMnLumbra::TfrmMnLumbra(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmMnLumbra");
  setWindowTitle(QStringLiteral("%1 (сборка %2)").arg(QLatin1String(ProgramName), QLatin1String(Build)));
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  SetPosition(TFormPosition::poScreenCenter);
  auto* grid = new QGridLayout(this);
  // Names the widget and makes the window its parent, which then deletes it. The generic parameter
  // keeps the widget's own type, so the result can be assigned to the typed member.
  auto make = [this](auto* w, const char* name) {
    w->setObjectName(name);
    w->setParent(this);
    return w;
  };
  edFileNameInp = make(new QLineEdit, "edFileNameInp");
  btnOpen = make(new QPushButton(QStringLiteral("...")), "btnOpen");
  // The member is declared as a plain QLabel, but ShowOutputName casts it to TPathLabel, so this
  // object must stay of that type.
  lbFileNameOut = make(new TPathLabel, "lbFileNameOut");
  chBxModifyStructure = make(new QCheckBox(QStringLiteral("Изменить структуру файла")), "chBxModifyStructure");
  chBxCreateBlockZ = make(new QCheckBox(QStringLiteral("Добавить блок 'Z'")), "chBxCreateBlockZ");
  chBxExcludeBlockU = make(new QCheckBox(QStringLiteral("Выделить блок 'U'")), "chBxExcludeBlockU");
  lbUslCdSet = make(new QLabel(QStringLiteral("Список кодов услуг (УЕТ):")), "lbUslCdSet");
  edUslCdSet = make(new QLineEdit, "edUslCdSet");
  lbStatus = make(new QLabel, "lbStatus");
  btnHelp = make(new QPushButton(QStringLiteral("Помощь")), "btnHelp");
  btnCheck = make(new QPushButton(QStringLiteral("Проверить")), "btnCheck");
  btnRun = make(new QPushButton(QStringLiteral("Выполнить")), "btnRun");
  grid->addWidget(new QLabel(QStringLiteral("Имя входного файла DBF:"), this), 0, 0, 1, 3);
  grid->addWidget(edFileNameInp, 1, 0, 1, 2);
  grid->addWidget(btnOpen, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Имя выходного файла DBF:"), this), 2, 0, 1, 3);
  grid->addWidget(lbFileNameOut, 3, 0, 1, 3);
  grid->addWidget(chBxModifyStructure, 4, 0, 1, 3);
  grid->addWidget(chBxCreateBlockZ, 5, 0, 1, 3);
  grid->addWidget(chBxExcludeBlockU, 6, 0, 1, 3);
  grid->addWidget(lbUslCdSet, 7, 0, 1, 3);
  grid->addWidget(edUslCdSet, 8, 0, 1, 3);
  grid->addWidget(lbStatus, 9, 0, 1, 3);
  grid->addWidget(btnHelp, 10, 0);
  grid->addWidget(btnCheck, 10, 1);
  grid->addWidget(btnRun, 10, 2);
  resize(520, 330);
  // The box starts unchecked and sends no toggled signal for that, so the dependent controls are
  // hidden by this direct call.
  ModifyStructureClick();
  // textEdited fires for typing but not for setText, which is why SetInputFile calls
  // ShowOutputName itself.
  connect(edFileNameInp, &QLineEdit::textEdited, this, [this](const QString& text) { ShowOutputName(text); });
  connect(btnOpen, &QPushButton::clicked, this, [this] { OpenClick(); });
  connect(chBxModifyStructure, &QCheckBox::toggled, this, [this] { ModifyStructureClick(); });
  connect(edUslCdSet, &QLineEdit::editingFinished, this, [this] { UslCdSetExit(); });
  connect(btnCheck, &QPushButton::clicked, this, [this] { CheckClick(); });
  connect(btnRun, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
}

void TfrmMnLumbra::SetInputFile(const QString& fileName) {
  edFileNameInp->setText(fileName);
  ShowOutputName(fileName);
}

// An empty name gives an empty output path. Otherwise the last four characters are replaced:
// "IN.DBF" becomes "IN_cp866.DBF".
void TfrmMnLumbra::ShowOutputName(const QString& inputName) {
  const QString name = inputName.trimmed();
  FFileNameOut = name.isEmpty() ? QString() : LumbraOutputName(name);
  static_cast<TPathLabel*>(lbFileNameOut)->SetPath(FFileNameOut);
}

void TfrmMnLumbra::OpenClick() {
  // QDir of an empty path means the working directory, which exists, so emptiness needs its own
  // test.
  const QString start = QDir(gPrivDir).exists() && !gPrivDir.isEmpty() ? gPrivDir : QString();
  const QString name = QFileDialog::getOpenFileName(this, QString(), start,
                                                    QStringLiteral("Файлы DBF (*.DBF *.dbf);;Все (*.*)"));
  // A cancelled dialog returns an empty name, and the present input then stays.
  if (!name.isEmpty()) SetInputFile(QDir::toNativeSeparators(name));
}

// Hiding a control does not clear it: a box ticked earlier stays ticked while invisible. RunClick
// therefore combines both box states with the main option.
void TfrmMnLumbra::ModifyStructureClick() {
  const bool on = chBxModifyStructure->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(chBxCreateBlockZ), static_cast<QWidget*>(chBxExcludeBlockU),
                     static_cast<QWidget*>(lbUslCdSet), static_cast<QWidget*>(edUslCdSet)})
    w->setVisible(on);
}

void TfrmMnLumbra::UslCdSetExit() { TextToStrings(edUslCdSet->text(), FUslCdSet, ','); }

// setText alone schedules a paint that would wait until the copy returns to the event loop;
// repaint draws the text now.
void TfrmMnLumbra::ShowStatus(const QString& text) {
  lbStatus->setText(text);
  lbStatus->repaint();
}

void TfrmMnLumbra::CheckClick() {
  const QString name = edFileNameInp->text().trimmed();
  if (name.isEmpty()) {
    ShowInfoMsg(QStringLiteral("Имя файла не указано!"));
    return;
  }
  try {
    const TDbfHeaderInfo h = ReadDbfHeader(name);
    // The sizes must match exactly. Two records of 33 bytes with a header of 225 give 2 * 33 + 225
    // + 1 = 292, so a file of 291 bytes, lacking the end byte, is reported.
    if (h.ExpectedSize() != h.FileSize) {
      ShowErrorMsg(QStringLiteral("Size = %1, FileSize = %2").arg(h.ExpectedSize()).arg(h.FileSize));
      return;
    }
    ShowInfoMsg(QStringLiteral("Размер записи: %1 байт(а). Размер заголовка: %2 байт. Номер драйвера языка: %3")
                    .arg(h.RecordSize).arg(h.HeaderSize).arg(h.Ldid));
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось проверить файл"), e);
  }
}

void TfrmMnLumbra::RunClick() {
  const QString name = edFileNameInp->text().trimmed();
  if (name.isEmpty()) {
    ShowInfoMsg(QStringLiteral("Имя файла не указано!"));
    return;
  }
  // The path and the code list are taken from the edits again, so the run does not depend on their
  // signals having fired before the click.
  ShowOutputName(name);
  UslCdSetExit();
  TLumbraOptions options;
  options.ModifyStructure = chBxModifyStructure->isChecked();
  options.CreateBlockZ = options.ModifyStructure && chBxCreateBlockZ->isChecked();
  options.ExcludeBlockU = options.ModifyStructure && chBxExcludeBlockU->isChecked();
  if (options.ModifyStructure) options.UslCdSet = ToQStringList(FUslCdSet);
  try {
    // An old output is removed before the copy starts, so it is gone even if the copy then fails.
    // The output name is longer than the input name, so the two paths differ.
    if (QFile::exists(FFileNameOut) && !QFile::remove(FFileNameOut))
      throw Exception(QStringLiteral("Не удалось удалить файл %1").arg(FFileNameOut));
    LumbraCopy(name, FFileNameOut, options, [this](const QString& s) { ShowStatus(s); });
    ShowInfoMsg(QStringLiteral("Обработка успешно завершена."));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The help file is found from the program's folder, not the working directory; cleanPath folds the
// ".." so that bin/../Hlp becomes Hlp.
void TfrmMnLumbra::HelpClick() {
  const QString help = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../Hlp/Lumbra.txt");
  QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(help)));
}
