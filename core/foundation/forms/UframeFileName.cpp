/*
 * Edits an output file name together with its format. FrameEnter copies the stored pair into the
 * controls and FrameExit checks and stores what they hold. The save dialog writes into the edit
 * alone, so a picked name passes the same check as a typed one.
 */
#include "UframeFileName.h"

#include "AppType.h"
#include "Exceptions.h"
#include "FrameFocus.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TframeFileName::TframeFileName(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 2, 4, 2);
  lay->addWidget(new QLabel(QStringLiteral("Формат:"), this));
  cmbBxFileFormatShar = new QComboBox(this);
  cmbBxFileFormatShar->setObjectName(QStringLiteral("cmbBxFileFormatShar"));
  cmbBxFileFormatShar->addItems({QStringLiteral("DBF"), QStringLiteral("XML")});
  lay->addWidget(cmbBxFileFormatShar);
  lay->addWidget(new QLabel(QStringLiteral("Имя файла:"), this));
  edFileName = new QLineEdit(this);
  edFileName->setObjectName(QStringLiteral("edFileName"));
  lay->addWidget(edFileName, 1);
  spBtnFileNameDBF = new QToolButton(this);
  spBtnFileNameDBF->setObjectName(QStringLiteral("spBtnFileNameDBF"));
  spBtnFileNameDBF->setText(QStringLiteral("..."));
  lay->addWidget(spBtnFileNameDBF);
  resize(500, 36);
  connect(spBtnFileNameDBF, &QToolButton::clicked, this, [this] { spBtnFileNameClick(); });
  WatchFrameFocus(this, [this] { FrameEnter(); }, [this] { FrameExit(); });
}

// Any format other than 1 counts as DBF, the same rule the combo index follows below.
QString TframeFileName::FormatExt(int format) { return format == 1 ? QStringLiteral("xml") : QStringLiteral("dbf"); }

void TframeFileName::FrameEnter() {
  cmbBxFileFormatShar->setCurrentIndex(FileFormat == 1 ? 1 : 0);
  edFileName->setText(FileName);
}

void TframeFileName::FrameExit() {
  // Both values stay in locals until the checks pass, so an exception leaves FileName and
  // FileFormat untouched.
  const QString name = edFileName->text().trimmed();
  const int format = cmbBxFileFormatShar->currentIndex() == 1 ? 1 : 0;
  if (name.isEmpty()) throw Exception(QStringLiteral("Не указано имя файла!"));
  // The suffix is the part after the last dot, compared without case: "Data.XML" passes for format
  // 1 and fails for format 0, and a name without a dot fails for both.
  if (QFileInfo(name).suffix().compare(FormatExt(format), Qt::CaseInsensitive) != 0)
    throw Exception(format == 1 ? QStringLiteral("Указан не XML файл!") : QStringLiteral("Указан не DBF файл!"));
  FileName = name;
  FileFormat = format;
}

void TframeFileName::spBtnFileNameClick() {
  const int format = cmbBxFileFormatShar->currentIndex() == 1 ? 1 : 0;
  const QString ext = FormatExt(format);
  // An empty edit proposes Data.dbf or Data.xml in gPrivDir.
  const QString start = edFileName->text().isEmpty() ? gPrivDir + QStringLiteral("/Data.") + ext : edFileName->text();
  const QString name = QFileDialog::getSaveFileName(this, QString(), start,
                                                    QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext));
  // A cancelled dialog returns an empty string, and the edit then keeps its text.
  if (!name.isEmpty()) edFileName->setText(name);
}
