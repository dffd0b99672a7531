/*
 * Runs the common course of a picker: showing it calls LoadLists, which goes through the virtual
 * Clear and Load, Ok goes through Save, and hiding clears again. A subclass puts its controls into
 * Body() and supplies Load and Save.
 */
#include "GetVisSet.h"

#include "AppHandlers.h"
#include "CheckListBox.h"
#include "EdtControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmGetVisSet::TfrmGetVisSet(QWidget* owner) : TFormBase(owner) {
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  FBody = new QVBoxLayout();
  lay->addLayout(FBody, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  btnOk->setDefault(true);
  btnOk->setToolTip(QStringLiteral("Записать"));
  btnCancel->setToolTip(QStringLiteral("Отмена выбора"));
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// FLoaded turns true only after Load returns; if Load throws, it stays false and Loaded() tells
// the caller.
void TfrmGetVisSet::LoadLists() {
  Clear();
  FLoaded = false;
  Load();
  FLoaded = true;
}

void TfrmGetVisSet::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  try {
    LoadLists();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    // exec() shows the window before its event loop runs, so the reject is queued until the loop
    // can end on it.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

void TfrmGetVisSet::hideEvent(QHideEvent* event) {
  Clear();
  TFormBase::hideEvent(event);
}

void TfrmGetVisSet::btnOkClick() {
  if (Save()) SetModalResult(QDialog::Accepted);
}

TCheckListBox* TfrmGetVisSet::AddCheckSide(QGridLayout* grid, int col, const QString& caption, const char* name,
                                           const char* descrName, QLabel*& descr) {
  grid->addWidget(new QLabel(caption, this), 0, col);
  auto* box = new TCheckListBox(this);
  box->setObjectName(QLatin1String(name));
  grid->addWidget(box, 1, col);
  descr = new QLabel(this);
  descr->setObjectName(QLatin1String(descrName));
  descr->setWordWrap(true);
  grid->addWidget(descr, 2, col);
  return box;
}
