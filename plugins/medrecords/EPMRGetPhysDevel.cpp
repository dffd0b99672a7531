/*
 * Takes height, weight and head circumference, has the record work out the BMI, scores the
 * measures by age and sex, and offers a band for each score. Leaving a field writes its measure
 * straight into the record, which the dialog shares with its caller, and the score and proposed
 * band follow through Propose. A band picked by hand reaches the record only when OK is pressed.
 * cMaxDayAge decides whether a score or chart is looked up by age in days or in months, and past
 * it head circumference is not scored. A missing height or head circumference is -1, a missing
 * weight or BMI is zero.
 */
#include "EPMRGetPhysDevel.h"
#include "EdtControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "GraphWHO.h"
#include "StrList.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
// A value with at most `decimals` decimals and no trailing zeros ("0.#").
QString physDevFmt(double v, int decimals) {
  // The C locale keeps the decimal point whatever the system language, which the trimming below
  // relies on. With one decimal, 70 becomes "70.0", then "70.", then "70"; the test for a point
  // keeps the zeros of a whole number such as "100".
  QString s = QLocale::c().toString(v, 'f', decimals);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}

// Tests the value as it would be displayed, not its exact bits: with 3 decimals 0.0004 counts as
// zero, while 0.0006 rounds to 0.001 and does not.
bool physDevRoundsToZero(double v, int decimals) { return std::round(v * std::pow(10, decimals)) == 0; }

// No score gives an empty text, so a real score of zero stays distinct as "0.00".
QString physDevSdsText(const QVariant& sds) {
  return VarIsClear(sds) ? QString() : QLocale::c().toString(sds.toDouble(), 'f', 2);
}

// Each list object must be a TObjVar, as the cast is unchecked; its Value becomes the item data by
// which bands are found later. A null id, or one not in the list, leaves nothing selected.
void physDevFillBands(QComboBox* combo, const TStringList& bands, const QVariant& id) {
  combo->clear();
  for (int i = 0; i < bands.Count(); ++i)
    combo->addItem(bands.Strings(i), static_cast<TObjVar*>(bands.Objects(i))->Value);
  combo->setCurrentIndex(VarIsClear(id) ? -1 : combo->findData(id.toInt()));
}

// The reverse of physDevFillBands: no selection comes back as Null, not as band 0.
QVariant physDevBandOf(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? VarNull() : QVariant(combo->currentData().toInt());
}

// An empty text gives `empty`; otherwise the number (decimal point) or the
// conversion error.
double physDevRead(const QLineEdit* ed, double empty) {
  const QString t = ed->text().trimmed();
  return t.isEmpty() ? empty : ConvFloat(t);
}
}  // namespace

// Kinds 0 and 1 (height) have five bands, 2 and 3 (BMI) six, the rest (head circumference) three.
// A score exactly on a limit falls to the band nearer the middle: for kind 0, -2 gives band 2 and
// 2 gives band 4, while 2.1 gives 5. The numbers are looked up in the item data of the combo
// boxes, so they must agree with the ids in the record's band lists.
int EPMRSDSBand(int kind, double s) {
  if (kind == 0 || kind == 1) return s < -2 ? 1 : s < -1 ? 2 : s <= 1 ? 3 : s <= 2 ? 4 : 5;
  if (kind == 2 || kind == 3) return s < -3 ? 1 : s < -2 ? 2 : s < -1 ? 3 : s <= 1 ? 4 : s <= 2 ? 5 : 6;
  return s < -1 ? 1 : s <= 1 ? 2 : 3;
}

TfrmEPMRGetPhysDevel::TfrmEPMRGetPhysDevel(QWidget* owner, TEPMRMap* map, TEPMR* epmr, TDtMdObj* dtMdObj)
    : TfrmEPMRDevelBase(owner, epmr), FMap(map) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmEPMRGetPhysDevel"));
  setWindowTitle(QStringLiteral("Физическое развитие"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(80);
    e->setMaximumWidth(100);
    return e;
  };
  const auto tool = [this](const char* name, const QString& hint, bool chart) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    if (chart) b->setIcon(ImageIcon(QStringLiteral("GRAPHLINE")));
    else b->setText(QStringLiteral("SDS"));
    return b;
  };
  edPrsHeight = edit("edPrsHeight");
  edPrsWeight = edit("edPrsWeight");
  edPrsBMI = edit("edPrsBMI");
  edPrsBMI->setReadOnly(true);
  edPrsCircHead = edit("edPrsCircHead");
  cmbBxHeightAge = new QComboBox(this);
  cmbBxHeightAge->setObjectName(QStringLiteral("cmbBxHeightAge"));
  cmbBxBMIAge = new QComboBox(this);
  cmbBxBMIAge->setObjectName(QStringLiteral("cmbBxBMIAge"));
  cmbBxCircHead = new QComboBox(this);
  cmbBxCircHead->setObjectName(QStringLiteral("cmbBxCircHead"));
  lblHeightAgeSDS = new QLabel(this);
  lblBMIAgeSDS = new QLabel(this);
  lblCircHeadAgeSDS = new QLabel(this);
  btnGetHeightAgeId = tool("btnGetHeightAgeId", QStringLiteral("Рассчитать SDS и группу"), false);
  btnGetBMIAgeId = tool("btnGetBMIAgeId", QStringLiteral("Рассчитать SDS и группу"), false);
  btnGetCircHeadId = tool("btnGetCircHeadId", QStringLiteral("Рассчитать SDS и группу"), false);
  btnGraphHeightAge = tool("btnGraphHeightAge", QStringLiteral("Открыть график"), true);
  btnGraphBMIAge = tool("btnGraphBMIAge", QStringLiteral("Открыть график"), true);
  btnGraphCircHeadAge = tool("btnGraphCircHeadAge", QStringLiteral("Открыть график"), true);
  grid->addWidget(new QLabel(QStringLiteral("Рост (см):"), this), 0, 0);
  grid->addWidget(edPrsHeight, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Вес (кг):"), this), 1, 0);
  grid->addWidget(edPrsWeight, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("ИМТ (кг/м2):"), this), 2, 0);
  grid->addWidget(edPrsBMI, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Окружность головы (см):"), this), 3, 0);
  grid->addWidget(edPrsCircHead, 3, 1);
  // Grid rows of the measures that have a score. Row 1, the weight, is left out because it is
  // judged through the BMI in row 2.
  const struct {
    int Row;
    const char* Caption;
    QComboBox* Combo;
    QLabel* Sds;
    QToolButton* Get;
    QToolButton* Graph;
  } rows[] = {{0, "Рост/возраст:", cmbBxHeightAge, lblHeightAgeSDS, btnGetHeightAgeId, btnGraphHeightAge},
              {2, "ИМТ/возраст:", cmbBxBMIAge, lblBMIAgeSDS, btnGetBMIAgeId, btnGraphBMIAge},
              {3, "Окружность головы/возраст:", cmbBxCircHead, lblCircHeadAgeSDS, btnGetCircHeadId, btnGraphCircHeadAge}};
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.Caption), this), r.Row, 2);
    grid->addWidget(r.Combo, r.Row, 3);
    grid->addWidget(new QLabel(QStringLiteral("SDS:"), this), r.Row, 4);
    r.Sds->setMinimumWidth(40);
    grid->addWidget(r.Sds, r.Row, 5);
    grid->addWidget(r.Get, r.Row, 6);
    grid->addWidget(r.Graph, r.Row, 7);
  }
  grid->setColumnStretch(3, 1);
  main->addLayout(grid);
  main->addLayout(NewOkCancelRow(this, btnOk, btnCancel));

  // Set-up from the record.
  edPrsHeight->setText(FEPMR->Height() == -1 ? QString() : physDevFmt(FEPMR->Height(), 1));
  // Zero stands for "not entered" here, unlike the -1 of height and head circumference, so the
  // field is left blank.
  edPrsWeight->setText(physDevRoundsToZero(FEPMR->Weight(), 3) ? QString() : physDevFmt(FEPMR->Weight(), 3));
  edPrsBMI->setText(physDevRoundsToZero(FEPMR->BMI(), 2) ? QString() : physDevFmt(FEPMR->BMI(), 2));
  edPrsCircHead->setText(FEPMR->HeadCirc == -1 ? QString() : physDevFmt(FEPMR->HeadCirc, 1));
  physDevFillBands(cmbBxHeightAge, FEPMR->HeightAgeLst, FEPMR->HeightAgeId);
  physDevFillBands(cmbBxBMIAge, FEPMR->BMIAgeLst, FEPMR->BMIAgeId);
  physDevFillBands(cmbBxCircHead, FEPMR->CircHeadLst, FEPMR->CircHeadId);
  lblHeightAgeSDS->setText(physDevSdsText(FEPMR->HeightAgeSDS));
  lblBMIAgeSDS->setText(physDevSdsText(FEPMR->BMIAgeSDS));
  lblCircHeadAgeSDS->setText(physDevSdsText(FEPMR->CircHeadAgeSDS));
  // Drop-down lists as wide as their widest band.
  for (QComboBox* c : {cmbBxHeightAge, cmbBxBMIAge, cmbBxCircHead}) {
    int w = 0;
    for (int i = 0; i < c->count(); ++i) w = std::max(w, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    // Widens only the drop-down list, so long band names can be read without stretching the box
    // itself.
    c->view()->setMinimumWidth(ScaleValue(w) + 25);
  }

  connect(edPrsHeight, &QLineEdit::editingFinished, this, [this] { RunExit(&TfrmEPMRGetPhysDevel::edPrsHeightExit); });
  connect(edPrsWeight, &QLineEdit::editingFinished, this, [this] { RunExit(&TfrmEPMRGetPhysDevel::edPrsWeightExit); });
  connect(edPrsCircHead, &QLineEdit::editingFinished, this,
          [this] { RunExit(&TfrmEPMRGetPhysDevel::edPrsCircHeadExit); });
  connect(btnGetHeightAgeId, &QToolButton::clicked, this, [this] { RunClick([this] { actGetPrsHeightAgeId(); }); });
  connect(btnGetBMIAgeId, &QToolButton::clicked, this, [this] { RunClick([this] { actGetPrsBMIAgeId(); }); });
  connect(btnGetCircHeadId, &QToolButton::clicked, this, [this] { RunClick([this] { actGetPrsCircHeadId(); }); });
  connect(btnGraphHeightAge, &QToolButton::clicked, this, [this] { RunClick([this] { actGraphHeightAge(); }); });
  connect(btnGraphBMIAge, &QToolButton::clicked, this, [this] { RunClick([this] { actGraphBMIAge(); }); });
  connect(btnGraphCircHeadAge, &QToolButton::clicked, this, [this] { RunClick([this] { actGraphCircHeadAge(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // OpenChart goes through this function object, so a replacement set after construction takes the
  // place of the modal run.
  ShowChart = [](QDialog* d) { d->exec(); };
}

void TfrmEPMRGetPhysDevel::showEvent(QShowEvent* event) {
  TfrmEPMRDevelBase::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; they must not score the measures again and move a band chosen by hand.
  if (!event->spontaneous()) RunExit(&TfrmEPMRGetPhysDevel::FormShow);
}

// Runs an exit handler and reports its error, such as a number that does not convert, because an
// exception must not escape into Qt's event loop.
void TfrmEPMRGetPhysDevel::RunExit(void (TfrmEPMRGetPhysDevel::*exit)()) {
  try {
    (this->*exit)();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// The exits read the edit fields, so the constructor must have filled them first. Height goes
// before weight because the weight exit scores the BMI, which needs both.
void TfrmEPMRGetPhysDevel::FormShow() {
  edPrsHeightExit();
  edPrsWeightExit();
  if (FEPMR->AgeDays <= cMaxDayAge) edPrsCircHeadExit();
}

QString TfrmEPMRGetPhysDevel::Sex() const {
  return FEPMR->Person && FEPMR->Person->Hist() ? FEPMR->Person->Hist()->Sex() : QString();
}

// The BMI is taken from the record, so call this after SetHeight or SetWeight, not before.
void TfrmEPMRGetPhysDevel::ShowBMI() {
  edPrsBMI->setText(physDevRoundsToZero(FEPMR->BMI(), 2) ? QString() : QLocale::c().toString(FEPMR->BMI(), 'f', 2));
}

void TfrmEPMRGetPhysDevel::edPrsHeightExit() {
  // Converted before the record is touched: a bad text raises its error and the old height stays.
  // A blank field gives -1, for which Propose clears the score.
  const double h = physDevRead(edPrsHeight, -1);
  FEPMR->SetHeight(h);
  ShowBMI();
  actGetPrsHeightAgeId();
}

void TfrmEPMRGetPhysDevel::edPrsWeightExit() {
  // An empty field ends the exit here, leaving the record's weight, BMI and BMI score as they
  // were.
  if (edPrsWeight->text().trimmed().isEmpty()) return;
  FEPMR->SetWeight(physDevRead(edPrsWeight, 0));
  ShowBMI();
  actGetPrsBMIAgeId();
}

void TfrmEPMRGetPhysDevel::edPrsCircHeadExit() {
  FEPMR->HeadCirc = physDevRead(edPrsCircHead, -1);
  // The measure is stored at any age, but scored only while the age in days is within cMaxDayAge.
  if (FEPMR->AgeDays <= cMaxDayAge) actGetPrsCircHeadId();
}

// Scores one measure and selects the matching band. sds and bandId are references to the record's
// own fields, so the record changes at once, before OK.
void TfrmEPMRGetPhysDevel::Propose(int kind, double measure, QVariant& sds, QVariant& bandId, QComboBox* combo,
                                   QLabel* label) {
  // Kinds 0, 2 and 4 are looked up by age in days, 1 and 3 by months; callers pick the kind by
  // cMaxDayAge, so the unit fits the age.
  const bool days = kind == 0 || kind == 2 || kind == 4;
  double s = 0;
  // A measure not taken has no score: its band stays as it is.
  if (measure <= 0 || !FMap->GetSDS(kind, Sex(), s, measure, days ? FEPMR->AgeDays : FEPMR->AgeMonths)) {
    sds = VarNull();
    label->clear();
    return;
  }
  sds = s;
  label->setText(physDevSdsText(sds));
  // For a height with kind 0 and a score of 1.4 the label shows "1.40" and band 4 is proposed,
  // replacing whatever was selected.
  bandId = EPMRSDSBand(kind, s);
  combo->setCurrentIndex(combo->findData(bandId.toInt()));
}

void TfrmEPMRGetPhysDevel::actGetPrsHeightAgeId() {
  Propose(FEPMR->AgeDays <= cMaxDayAge ? 0 : 1, FEPMR->Height(), FEPMR->HeightAgeSDS, FEPMR->HeightAgeId, cmbBxHeightAge,
          lblHeightAgeSDS);
}

void TfrmEPMRGetPhysDevel::actGetPrsBMIAgeId() {
  Propose(FEPMR->AgeDays <= cMaxDayAge ? 2 : 3, FEPMR->BMI(), FEPMR->BMIAgeSDS, FEPMR->BMIAgeId, cmbBxBMIAge, lblBMIAgeSDS);
}

void TfrmEPMRGetPhysDevel::actGetPrsCircHeadId() {
  Propose(4, FEPMR->HeadCirc, FEPMR->CircHeadAgeSDS, FEPMR->CircHeadId, cmbBxCircHead, lblCircHeadAgeSDS);
}

void TfrmEPMRGetPhysDevel::btnOkClick() {
  // The bands shown when OK is pressed are written, a hand choice included;
  // the exits only take the measures and their scores.
  const int height = cmbBxHeightAge->currentIndex(), bmi = cmbBxBMIAge->currentIndex(),
            head = cmbBxCircHead->currentIndex();
  // Called directly, not through RunExit, so a conversion error leaves this method before the
  // bands are written and the dialog is accepted. Height again comes first, for the BMI score.
  edPrsHeightExit();
  edPrsWeightExit();
  // The exits have just moved the boxes to the proposed bands. If 3 was proposed and the user had
  // picked 4, this brings 4 back, and the lines below write it over the 3 that Propose left in the
  // record.
  cmbBxHeightAge->setCurrentIndex(height);
  cmbBxBMIAge->setCurrentIndex(bmi);
  FEPMR->HeightAgeId = physDevBandOf(cmbBxHeightAge);
  FEPMR->BMIAgeId = physDevBandOf(cmbBxBMIAge);
  // Past this age the head circumference and its band are left alone by OK.
  if (FEPMR->AgeDays <= cMaxDayAge) {
    edPrsCircHeadExit();
    cmbBxCircHead->setCurrentIndex(head);
    FEPMR->CircHeadId = physDevBandOf(cmbBxCircHead);
  }
  FEPMR->IsModified = true;
  SetModalResult(QDialog::Accepted);
}

void TfrmEPMRGetPhysDevel::OpenChart(int kind, const QString& caption) {
  // The chart is destroyed when this method returns, so ShowChart has to be finished with it by
  // then and must not keep the pointer.
  auto g = std::make_unique<TfrmGraphWHO>(this);
  g->setWindowTitle(caption);
  g->SetEPMR(FEPMR);
  g->SetEPMRMap(FMap);
  g->SetKind(kind);
  ShowChart(g.get());
}

void TfrmEPMRGetPhysDevel::actGraphHeightAge() {
  OpenChart(FEPMR->AgeDays <= cMaxDayAge ? 0 : 1, QStringLiteral("Рост/возраст"));
}

void TfrmEPMRGetPhysDevel::actGraphBMIAge() {
  OpenChart(FEPMR->AgeDays <= cMaxDayAge ? 2 : 3, QStringLiteral("ИМТ/возраст"));
}

void TfrmEPMRGetPhysDevel::actGraphCircHeadAge() {
  // Kind 4 is looked up by days only and has no counterpart by months, so older patients get a
  // message instead of a chart.
  if (FEPMR->AgeDays > cMaxDayAge) {
    ShowInfoMsg(QStringLiteral("Для данного возраста нет данных!"));
    return;
  }
  OpenChart(4, QStringLiteral("Окружность головы/возраст"));
}
