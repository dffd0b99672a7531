#include "UframeDSBegDSEnd.h"

#include "DMLookup.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "FrameFocus.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Three letters or digits, the dot shown but not kept, four more.
const QString cDsMask = QStringLiteral("nnn.nnnn;_");

QLineEdit* MakeCodeEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setInputMask(cDsMask);
  e->setMaxLength(8);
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

QString DSCodeOfEdit(const QLineEdit* edit) { return edit->text().remove(QLatin1Char('.')).trimmed(); }

TframeDSBegDSEnd::TframeDSBegDSEnd(QWidget* parent) : QWidget(parent) {
  setObjectName("frameDSBegDSEnd");
  resize(409, 34);
  setFixedHeight(34);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  Label1 = new QLabel(QStringLiteral("Диагноз нач:"), this);
  mEdDSUnCdBeg = MakeCodeEdit(this);
  mEdDSUnCdBeg->setObjectName("mEdDSUnCdBeg");
  btnEditDSBeg = MakeLookupButton(this);
  Label2 = new QLabel(QStringLiteral("Диагноз кон:"), this);
  mEdDSUnCdEnd = MakeCodeEdit(this);
  mEdDSUnCdEnd->setObjectName("mEdDSUnCdEnd");
  btnEditDSEnd = MakeLookupButton(this);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, mEdDSUnCdBeg, btnEditDSBeg, Label2, mEdDSUnCdEnd,
                                                    btnEditDSEnd})
    lay->addWidget(w);
  lay->addStretch();
  for (QLineEdit* e : {mEdDSUnCdBeg, mEdDSUnCdEnd}) e->installEventFilter(this);
  connect(btnEditDSBeg, &QPushButton::clicked, this, [this] { btnEditDSBegClick(); });
  connect(btnEditDSEnd, &QPushButton::clicked, this, [this] { btnEditDSEndClick(); });
  WatchFrameFocus(this, [] {}, [this] { FrameExit(); });
}

QString TframeDSBegDSEnd::DSBeg() const { return DSCodeOfEdit(mEdDSUnCdBeg); }
QString TframeDSBegDSEnd::DSEnd() const { return DSCodeOfEdit(mEdDSUnCdEnd); }
void TframeDSBegDSEnd::SetDSBeg(const QString& code) { mEdDSUnCdBeg->setText(code); }
void TframeDSBegDSEnd::SetDSEnd(const QString& code) { mEdDSUnCdEnd->setText(code); }

void TframeDSBegDSEnd::FrameExit() {
  const QString beg = DSBeg();
  const QString end = DSEnd();
  if (beg.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Диагноз нач'"));
  if (end.isEmpty()) throw Exception(QStringLiteral("Не указано значение 'Диагноз кон'"));
  // A plain comparison of character codes, as the codes are stored.
  if (QString::compare(end, beg, Qt::CaseSensitive) < 0)
    throw Exception(QStringLiteral("Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"));
}

// Entering a code edit switches to the code-entry layout; leaving it with
// text upper-cases the text.
bool TframeDSBegDSEnd::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::FocusIn) KbdLayoutEng();
  if (edit && event->type() == QEvent::FocusOut && !DSCodeOfEdit(edit).isEmpty())
    edit->setText(DSCodeOfEdit(edit).toUpper());
  return QWidget::eventFilter(watched, event);
}

void TframeDSBegDSEnd::btnEditDSBegClick() { LookupInto(mEdDSUnCdBeg); }
void TframeDSBegDSEnd::btnEditDSEndClick() { LookupInto(mEdDSUnCdEnd); }

void TframeDSBegDSEnd::LookupInto(QLineEdit* edit) {
  if (!gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!q) return;
  const QString code = DSCodeOfEdit(edit);
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (ShowLookupEh(q, value, caption, false, keyIdx)) edit->setText(VarToStr(value));
}
