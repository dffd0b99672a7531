#include "LoadKladr.h"

#include "AppDef.h"
#include "CheckListBox.h"
#include "DMKladrProc.h"
#include "DTools2Win.h"
#include "HelpViewer.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoadKladr::TfrmLoadKladr(QWidget* owner, TDtMdObj* dtMdObj)
    : QDialog(owner), KladrProc(new TDtMdKladrProc(this, dtMdObj)) {
  setObjectName(QStringLiteral("frmLoadKladr"));
  setWindowTitle(QStringLiteral("Загрузка КЛАДР"));
  lblDir = new QLabel(gPrivVar->DirKLADR, this);
  chLstBxRgn = new TCheckListBox(this);
  chLstBxRgn->setMinimumSize(360, 260);
  btnDbRgn = new QPushButton(QStringLiteral("Загрузка регионов из базы"), this);
  btnDbfRgn = new QPushButton(QStringLiteral("Загрузка регионов из КЛАДР"), this);
  btnCheckAll = new QPushButton(QStringLiteral("Выбрать все "), this);
  btnUnCheckAll = new QPushButton(QStringLiteral("Очистить все"), this);
  connect(btnDbRgn, &QPushButton::clicked, this, [this] {
    QStringList lines;
    KladrProc->FillDbRgnLst(lines);
    FillRegions(lines);
  });
  connect(btnDbfRgn, &QPushButton::clicked, this, [this] {
    QStringList lines;
    TDtMdKladrProc::FillDbfRgnLst(gPrivVar->DirKLADR, lines);
    FillRegions(lines);
  });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { chLstBxRgn->CheckAll(true); });
  connect(btnUnCheckAll, &QPushButton::clicked, this, [this] { chLstBxRgn->CheckAll(false); });
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {btnDbRgn, btnDbfRgn, btnCheckAll, btnUnCheckAll}) side->addWidget(b);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(chLstBxRgn, 1);
  middle->addLayout(side);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblDir);
  top->addLayout(middle);
  top->addWidget(OkCancelHelpButtons(this, [this] { accept(); }, [] { AppHelpContext(620); }));
}

void TfrmLoadKladr::FillRegions(const QStringList& lines) {
  chLstBxRgn->clear();
  for (const QString& line : lines) chLstBxRgn->AddItem(line);
}

QStringList TfrmLoadKladr::CheckedRegions() const {
  QStringList codes;
  for (int i = 0; i < chLstBxRgn->Count(); ++i)
    if (chLstBxRgn->Checked(i)) codes << chLstBxRgn->ItemText(i).left(2);
  return codes;
}
