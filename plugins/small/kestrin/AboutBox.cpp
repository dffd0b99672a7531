#include "AboutBox.h"

#include "AppScale.h"
#include "DMFTP.h"
#include "DTools2Err.h"
#include "DTools2Text.h"
#include "PlugInApp.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cUserLineMax = 49;

QLabel* BoldLabel(QWidget* parent, int pointSizeDelta) {
  auto* l = new QLabel(parent);
  QFont f = l->font();
  f.setBold(true);
  if (pointSizeDelta) f.setPointSize(f.pointSize() + pointSizeDelta);
  l->setFont(f);
  return l;
}

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}
}  // namespace

TUpdateNote UpdateNoteFor(const QString& published, const QString& programVersion, const QString& siteUrl) {
  if (published.isEmpty()) return {QStringLiteral("Отсутствует интернет-соединение."), QColor(Qt::darkBlue)};
  if (VersionCompare(published, programVersion) > 0) {
    const QString site = siteUrl.isEmpty() ? QString() : QLatin1Char(' ') + siteUrl;
    return {QStringLiteral("На сайте программы%1 доступна новая версия: %2").arg(site, published), QColor(Qt::red)};
  }
  return {QStringLiteral("У Вас установлена последняя версия программы. Обновление не требуется."),
          QColor(Qt::darkBlue)};
}

TfrmAboutBox::TfrmAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAboutBox"));
  setWindowTitle(QStringLiteral("О программе"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);

  auto* picture = new QLabel(panel);
  if (const QIcon* icon = PlugInHostIcon(); icon && !icon->isNull()) picture->setPixmap(icon->pixmap(48, 48));
  lblProductName = BoldLabel(panel, 6);
  lblProductName->setObjectName(QStringLiteral("lblProductName"));
  lblPrgVers = BoldLabel(panel, 0);
  lblPrgVers->setObjectName(QStringLiteral("lblPrgVers"));
  lblDBVers = BoldLabel(panel, 0);
  lblDBVers->setObjectName(QStringLiteral("lblDBVers"));

  auto* grid = new QGridLayout(panel);
  grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(lblProductName, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Версия программы:"), panel), 1, 1);
  grid->addWidget(lblPrgVers, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Версия базы данных:"), panel), 2, 1);
  grid->addWidget(lblDBVers, 2, 2);
  const QString rights[] = {QStringLiteral("Все права защищены."),
                            QStringLiteral("Копирование и распространение без разрешения правообладателя запрещено.")};
  for (int i = 0; i < 2; ++i) {
    auto* line = new QLabel(rights[i], panel);
    line->setWordWrap(true);
    grid->addWidget(line, 3 + i, 0, 1, 3);
  }
  grid->setColumnStretch(2, 1);

  memInfo = new QPlainTextEdit(this);
  memInfo->setObjectName(QStringLiteral("memInfo"));
  memInfo->setReadOnly(true);
  lblVersionUpdate = new QLabel(this);
  lblVersionUpdate->setObjectName(QStringLiteral("lblVersionUpdate"));
  lblVersionUpdate->setWordWrap(true);
  lblVersionUpdate->setMinimumHeight(2 * lblVersionUpdate->fontMetrics().lineSpacing());  // room for the new-version note
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(memInfo, 1);
  layout->addWidget(lblVersionUpdate);
  layout->addLayout(buttons);

  resize(429, 374);
  TScaleOptions options;
  options.Position = TFormPosition::poScreenCenter;
  options.DialogIcons = true;
  ScaleForm(this, 0, options);
  setFixedSize(size());
}

void TfrmAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return btnOk->click();
  QDialog::keyPressEvent(event);
}

void TfrmAboutBox::FormShow() {
  lblProductName->setText(FProductName);
  const QString privDir = FSysPrm ? FSysPrm->PrivDir.Get() : QString();
  QStringList lines{
      (QStringLiteral("Имя пользователя: ") + (FSysPrm ? FSysPrm->UserName.Get() : QString())).left(cUserLineMax),
      QStringLiteral("База данных: ") + (FSysPrm ? FSysPrm->DataBaseName.Get() : QString()),
      QStringLiteral("Каталог размещения личных файлов: ") + privDir, QString()};
  const QString programVersion = FileVersionInfoList(QCoreApplication::applicationFilePath(), lines);
  memInfo->setPlainText(lines.join(QLatin1Char('\n')));
  lblPrgVers->setText(programVersion);
  lblDBVers->setText(gGlbVar ? gGlbVar->GlbvDbVersion : QString());

  const QString published = TDtMdFTP().GetUpdateVersion(privDir);
  const TUpdateNote note = UpdateNoteFor(published, programVersion, InetUrls().SiteUrl);
  lblVersionUpdate->setText(note.Text);
  SetTextColor(lblVersionUpdate, note.Color);
}
