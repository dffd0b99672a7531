/*
 * Builds the dialog that picks regions for the classifier load. Both fill buttons gather text
 * lines and hand them to FillRegions, so the list shows one source at a time, either the database
 * or the DBF folder. OK checks the ticked lines and only then accepts. After that the opener reads
 * CheckedRegions and uses KladrProc, so the dialog object must still exist at that point.
 */
#include "LoadKladr.h"

#include "AppDef.h"
#include "CheckListBox.h"
#include "DMKladrProc.h"
#include "DTools2Win.h"
#include "DirKLADR.h"
#include "DTools2Msg.h"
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
  btnDirKladr = new QPushButton(QStringLiteral("Размещение КЛАДР"), this);
  // The folder dialog writes the setting itself, so after OK the label only has to read it again;
  // after Cancel the label still matches.
  connect(btnDirKladr, &QPushButton::clicked, this, [this] {
    TfrmDirKLADR dlg(this);
    if (dlg.exec() == QDialog::Accepted) lblDir->setText(gPrivVar->DirKLADR);
  });
  connect(btnDbRgn, &QPushButton::clicked, this, [this] {
    QStringList lines;
    KladrProc->FillDbRgnLst(lines);
    FillRegions(lines);
  });
  connect(btnDbfRgn, &QPushButton::clicked, this, [this] {
    QStringList lines;
    // The folder is read at each click, so a newly chosen one counts from the next fill; lines
    // already listed stay until then.
    TDtMdKladrProc::FillDbfRgnLst(gPrivVar->DirKLADR, lines);
    FillRegions(lines);
  });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { chLstBxRgn->CheckAll(true); });
  connect(btnUnCheckAll, &QPushButton::clicked, this, [this] { chLstBxRgn->CheckAll(false); });
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {btnDirKladr, btnDbRgn, btnDbfRgn, btnCheckAll, btnUnCheckAll}) side->addWidget(b);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(chLstBxRgn, 1);
  middle->addLayout(side);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblDir);
  top->addLayout(middle);
  top->addWidget(OkCancelHelpButtons(this, [this] { btnOkClick(); }, [] { AppHelpContext(620); }));
}

// Clearing first drops the earlier lines together with their ticks, so nothing carries over
// between the two sources.
void TfrmLoadKladr::FillRegions(const QStringList& lines) {
  chLstBxRgn->clear();
  for (const QString& line : lines) chLstBxRgn->AddItem(line);
}

// Every ticked item must begin with a two-digit region code: the codes go into the load.
void TfrmLoadKladr::btnOkClick() {
  for (int i = 0; i < chLstBxRgn->Count(); ++i) {
    if (!chLstBxRgn->Checked(i)) continue;
    const QString code = chLstBxRgn->ItemText(i).left(2);
    // The length is tested first because code[1] must not be read from a shorter text: "7" is
    // refused by its size, "7a" by its second character, while "72 ..." passes as "72".
    if (code.size() != 2 || !code[0].isDigit() || !code[1].isDigit()) {
      ShowErrorMsg(QStringLiteral("Регион '%1' не начинается с двузначного кода региона").arg(chLstBxRgn->ItemText(i)));
      return;
    }
  }
  accept();
}

// Codes come in list order and are not checked here; their two-digit form is assured only after
// btnOkClick has accepted.
QStringList TfrmLoadKladr::CheckedRegions() const {
  QStringList codes;
  for (int i = 0; i < chLstBxRgn->Count(); ++i)
    if (chLstBxRgn->Checked(i)) codes << chLstBxRgn->ItemText(i).left(2);
  return codes;
}
