/*
 * Lays out two diagnosis code edits with their lookup buttons and checks the pair when the focus
 * leaves the frame. The edits themselves hold the codes, so there is no stored copy to load on
 * entry. Both the range check and the holder read them through DSBeg and DSEnd, and so see the
 * same trimmed form.
 */
#include "UframeDSBegDSEnd.h"

#include "DgnsCodeEdit.h"
#include "FrameFocus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit* MakeCodeEdit(QWidget* parent, const char* name) {
  QLineEdit* e = NewDgnsCodeEdit(parent, QLatin1String(name));
  e->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; color: green; }"));
  e->setFixedWidth(70);
  return e;
}

QPushButton* MakeLookupButton(QWidget* parent) {
  auto* b = new QPushButton(QStringLiteral("..."), parent);
  b->setFixedWidth(22);
  return b;
}
}  // namespace

TframeDSBegDSEnd::TframeDSBegDSEnd(QWidget* parent) : QWidget(parent) {
  setObjectName("frameDSBegDSEnd");
  resize(409, 34);
  setFixedHeight(34);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  Label1 = new QLabel(QStringLiteral("Диагноз нач:"), this);
  mEdDSUnCdBeg = MakeCodeEdit(this, "mEdDSUnCdBeg");
  btnEditDSBeg = MakeLookupButton(this);
  Label2 = new QLabel(QStringLiteral("Диагноз кон:"), this);
  mEdDSUnCdEnd = MakeCodeEdit(this, "mEdDSUnCdEnd");
  btnEditDSEnd = MakeLookupButton(this);
  // The list order is the left-to-right order on screen. Its type is spelled out because the
  // pointers are of different classes and would not deduce to one.
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, mEdDSUnCdBeg, btnEditDSBeg, Label2, mEdDSUnCdEnd,
                                                    btnEditDSEnd})
    lay->addWidget(w);
  lay->addStretch();
  connect(btnEditDSBeg, &QPushButton::clicked, this, [this] { btnEditDSBegClick(); });
  connect(btnEditDSEnd, &QPushButton::clicked, this, [this] { btnEditDSEndClick(); });
  // Nothing has to be filled on entry, hence the empty first handler.
  WatchFrameFocus(this, [] {}, [this] { FrameExit(); });
}

// Trimming makes an edit that holds only blanks read as an empty code.
QString TframeDSBegDSEnd::DSBeg() const { return DgnsEditCode(mEdDSUnCdBeg).trimmed(); }
QString TframeDSBegDSEnd::DSEnd() const { return DgnsEditCode(mEdDSUnCdEnd).trimmed(); }
void TframeDSBegDSEnd::SetDSBeg(const QString& code) { mEdDSUnCdBeg->setText(code); }
void TframeDSBegDSEnd::SetDSEnd(const QString& code) { mEdDSUnCdEnd->setText(code); }

void TframeDSBegDSEnd::FrameExit() { CheckDgnsRange(DSBeg(), DSEnd()); }

void TframeDSBegDSEnd::btnEditDSBegClick() { DgnsLookupInto(mEdDSUnCdBeg); }
void TframeDSBegDSEnd::btnEditDSEndClick() { DgnsLookupInto(mEdDSUnCdEnd); }
