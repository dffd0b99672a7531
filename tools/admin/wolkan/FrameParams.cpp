#include "FrameParams.h"

#include "AdmGuard.h"
#include "AdmVars.h"
#include "AppHandlers.h"
#include "ConvText.h"
#include "DTools2Msg.h"
#include "PrmDir.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TframeEmpty::TframeEmpty(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("frameEmpty")); }

namespace {
// A line with its edit and, when pick is given, a "..." button choosing its value.
QWidget* wolkanRow(QWidget* owner, QLineEdit* edit, const std::function<void()>& pick, const char* buttonName = nullptr) {
  auto* row = new QWidget(owner);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(edit, 1);
  if (pick) {
    auto* b = new QPushButton(QStringLiteral("..."), row);
    b->setFixedWidth(28);
    if (buttonName) b->setObjectName(QLatin1String(buttonName));
    QObject::connect(b, &QPushButton::clicked, row, pick);
    lay->addWidget(b);
  }
  return row;
}
}  // namespace

TframeParams::TframeParams(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("frameParams"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  edServer = edit("edServer");
  edPort = edit("edPort");
  edFirebirdDir = edit("edFirebirdDir");
  edDatabaseFileName = edit("edDatabaseFileName");
  edUserName = edit("edUserName");
  edDBArchCopyDir = edit("edDBArchCopyDir");
  edDBArchCopyCnt = edit("edDBArchCopyCnt");
  const auto pickDir = [this](QLineEdit* e, const QString& caption) {
    return [this, e, caption] {
      QString d = e->text();
      if (SelectPrmDir(this, caption, d)) e->setText(d);
    };
  };
  form->addRow(QStringLiteral("Сервер:"), edServer);
  form->addRow(QStringLiteral("Порт:"), edPort);
  form->addRow(QStringLiteral("Каталог исполняемых файлов Firebird:"),
               wolkanRow(this, edFirebirdDir, pickDir(edFirebirdDir, QStringLiteral("Расположение исполняемых файлов Firebird")),
                         "btnFirebirdDir"));
  form->addRow(QStringLiteral("Файл базы данных:"), wolkanRow(this, edDatabaseFileName, [this] {
                 const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Файл базы данных"), edDatabaseFileName->text(),
                                                                QStringLiteral("Файлы базы данных (*.FDB *.fdb)"));
                 if (!f.isEmpty()) edDatabaseFileName->setText(f);
               }, "btnDatabaseFileName"));
  form->addRow(QStringLiteral("Имя пользователя:"), edUserName);
  form->addRow(QStringLiteral("Каталог архивных копий:"),
               wolkanRow(this, edDBArchCopyDir, pickDir(edDBArchCopyDir, QStringLiteral("Каталог копий БД")), "btnDBArchCopyDir"));
  form->addRow(QStringLiteral("Количество архивных копий:"), edDBArchCopyCnt);
  lay->addLayout(form);
  btnSave = new QPushButton(QStringLiteral("Сохранить"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(btnSave);
  lay->addLayout(bar);
  lay->addStretch();
  // Server, port and user name go back when their edit is left.
  connect(edServer, &QLineEdit::editingFinished, this, [this] { AdmVars().Server = edServer->text(); });
  connect(edPort, &QLineEdit::editingFinished, this, [this] { AdmVars().Port = edPort->text(); });
  connect(edUserName, &QLineEdit::editingFinished, this, [this] { AdmVars().UserName = edUserName->text(); });
  connect(btnSave, &QPushButton::clicked, this, AdmGuarded(this, [this] { btnSaveClick(); }));
}

void TframeParams::FillFromVars() {
  const TAdmVars& v = AdmVars();
  edServer->setText(v.Server);
  edPort->setText(v.Port);
  edFirebirdDir->setText(v.FirebirdDir);
  edDatabaseFileName->setText(v.DatabaseFileName);
  edUserName->setText(v.UserName);
  edDBArchCopyDir->setText(v.DBArchCopyDir);
  edDBArchCopyCnt->setText(QString::number(v.DBArchCopyCnt));
}

void TframeParams::Apply() {
  const int count = ConvInt(edDBArchCopyCnt->text());  // raises before anything changes
  TAdmVars& v = AdmVars();
  v.Server = edServer->text();
  v.Port = edPort->text();
  v.UserName = edUserName->text();
  v.FirebirdDir = edFirebirdDir->text();
  v.DatabaseFileName = edDatabaseFileName->text();
  v.DBArchCopyDir = edDBArchCopyDir->text();
  v.DBArchCopyCnt = count;
}

bool TframeParams::CanLeave() {
  const std::pair<QLineEdit*, const char*> checks[] = {{edPort, "Порт"},
                                                       {edDatabaseFileName, "Файл базы данных"},
                                                       {edFirebirdDir, "Каталог исполняемых файлов Firebird"},
                                                       {edDBArchCopyDir, "Каталог архивных копий"}};
  for (const auto& [e, caption] : checks) {
    if (!e->text().trimmed().isEmpty()) continue;
    e->setFocus();
    return AskYesNo(QStringLiteral("Значение '%1' не задано!\rВыйти все равно?").arg(QString::fromUtf8(caption)));
  }
  return true;
}

void TframeParams::btnSaveClick() { Apply(); }
