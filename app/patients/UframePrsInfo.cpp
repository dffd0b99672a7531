/*
 * Turns the patient module's queries into plain text and then into formatted lines. SectionTexts
 * gathers one string for each heading, using the entry functions below through ListSection for the
 * lists; BuildInfo splits the strings at the carriage returns and writes them under the headings.
 * The two steps meet only in the CR convention and in the order of the sections, so a change to
 * either must be made on both sides.
 */
#include "UframePrsInfo.h"
#include "FieldAccess.h"

#include "DMLookup.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnAddr.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QChar cCr(u'\r');

bool Has(TDataSet* ds, const char* field) { return !ds->FieldByName(QLatin1String(field))->IsNull(); }
// The text when the field has a value, else nothing.
QString If(TDataSet* ds, const char* field, const QString& text) { return Has(ds, field) ? text : QString(); }
// Tests the text where If tests for null: a field that holds an empty string passes If but gets no
// label here.
QString IfText(TDataSet* ds, const char* field, const QString& text) {
  return Txt(ds, field).isEmpty() ? QString() : text;
}
// Label, value and separator, label and separator only with a value.
QString Group(TDataSet* ds, const char* label, const char* field) {
  return If(ds, field, QString::fromUtf8(label)) + Txt(ds, field) + If(ds, field, QStringLiteral(", "));
}
// "beg", then " - " and "end" when the period has an end.
QString Period(TDataSet* ds, const char* beg, const char* end) {
  // A begin date alone gives "beg", both dates give "beg - end", and an end date alone gives " -
  // end".
  return Txt(ds, beg) + If(ds, end, QStringLiteral(" - ")) + Txt(ds, end);
}
QString Entry(const QString& text) { return QStringLiteral("    ") + text + cCr; }

QString CrdEntry(TDataSet* ds) {
  // The multi-argument arg fills all places in one pass, so a "%1" inside a card number or other
  // value is not replaced again.
  return QStringLiteral("Подр: %1, №: %2, Дата оформления: %3, Находится: %4")
      .arg(Txt(ds, "PODR_CD_JOIN"), Txt(ds, "C_PRSCRD_NMB_EXT"), Txt(ds, "PRSCRD_DT_BEG"),
           Txt(ds, "C_PRSCRD_IN_ARCHIVE"));
}

QString InsEntry(TDataSet* ds) {
  // Payment kind, number and insurer are labelled even when empty; policy kind and series get
  // their labels only with a value.
  return QStringLiteral("Вид оплаты: ") + Txt(ds, "TPP_NAME") + QStringLiteral(", ") +
         If(ds, "PLCYTP_ID", QStringLiteral("Вид полиса: ")) + Txt(ds, "PLCYTP_ID") +
         If(ds, "PLCYTP_ID", QStringLiteral(", ")) + If(ds, "PRSINS_POLICY_SER", QStringLiteral("Сер: ")) +
         Txt(ds, "PRSINS_POLICY_SER") + QStringLiteral(" №: ") + Txt(ds, "PRSINS_POLICY_NMB") +
         QStringLiteral(", СМО: %1 (%2), %3, %4 - %5")
             .arg(Txt(ds, "INSC_CDE"), Txt(ds, "RGN_CD"), Txt(ds, "INSC_NAME"), Txt(ds, "PRSINS_DT_BEG"),
                  Txt(ds, "PRSINS_DT_END"));
}

QString ScStEntry(TDataSet* ds) {
  // The workplace label depends on the field not being null, while the document number and
  // profession labels depend on non-empty text.
  return QStringLiteral("Статус: ") + Txt(ds, "C_SCST_NAME") + QStringLiteral(", ") +
         If(ds, "C_JOB_NAME", QStringLiteral("Место работы: ")) + Txt(ds, "C_JOB_NAME") +
         If(ds, "C_JOB_NAME", QStringLiteral(", ")) + IfText(ds, "C_PRSSCST_SER_NMB", QStringLiteral("Сер и №: ")) +
         Txt(ds, "C_PRSSCST_SER_NMB") + IfText(ds, "C_PRSSCST_SER_NMB", QStringLiteral(", ")) +
         IfText(ds, "C_PRFS_NAME", QStringLiteral("Профессия: ")) + Txt(ds, "C_PRFS_NAME") +
         IfText(ds, "C_PRFS_NAME", QStringLiteral(", ")) + Period(ds, "PRSSCST_DT_BEG", "PRSSCST_DT_END");
}

QString PrvlgEntry(TDataSet* ds) {
  return QStringLiteral("Льгота: %1, %2, ").arg(Txt(ds, "PRVLG_CD"), Txt(ds, "PRVLG_NAME")) +
         Group(ds, "Док: ", "DCM_NAME") + Group(ds, "Сер: ", "PRSPRVLG_SER") + Group(ds, "№: ", "PRSPRVLG_NMB") +
         Group(ds, "Период дисп: ", "PRSPRVLG_DD_PERIOD") + Period(ds, "PRSPRVLG_DT_BEG", "PRSPRVLG_DT_END");
}

QString UchEntry(TDataSet* ds) {
  return QStringLiteral("%1, %2, ").arg(Txt(ds, "UCH_CD"), Txt(ds, "UCH_NAME")) +
         Group(ds, "Причина снятия: ", "PRSUCH_CAUSE_END") + Period(ds, "PRSUCH_DT_BEG", "PRSUCH_DT_END");
}

QString InvEntry(TDataSet* ds) {
  QString name;
  // Without the lookup module the name stays empty and the entry starts with the comma, but the
  // period is still shown.
  if (gDtMdLookup) gDtMdLookup->GetInvName(ds->FieldValue(QStringLiteral("INV_ID")), name);
  return name + QStringLiteral(", ") + Period(ds, "PRSINV_DT_BEG", "PRSINV_DT_END");
}

// One entry a row, first to last in the query's order; the current row is
// restored afterwards, also when an entry fails.
QString ListSection(TDataSet* ds, QString (*entry)(TDataSet*)) {
  // A closed or empty query gives an empty string without the closing CR, so only the heading
  // appears.
  if (!ds->Active() || ds->IsEmpty()) return {};
  // Its destructor runs on every way out of the function, exceptions included. The row is restored
  // first and the controls enabled after that, so that bound views do not follow the walk through
  // the rows.
  struct TKeepPos {
    TDataSet* Ds;
    TBookmark Pos;
    ~TKeepPos() {
      if (Ds->BookmarkValid(Pos)) Ds->GotoBookmark(Pos);
      Ds->EnableControls();
    }
  } keep{ds, ds->GetBookmark()};
  ds->DisableControls();
  QString text;
  for (ds->First(); !ds->Eof(); ds->Next()) text += Entry(entry(ds));
  // Two entries a and b give "    a", CR, "    b", CR, CR: the extra CR becomes the blank line
  // after the section.
  return text + cCr;
}

// The address text goes in as it stands, without the indent of Entry; the first CR ends its line
// and the second makes the blank line.
QString AddrSection(const TAddr* addr) { return addr->AddrText.isEmpty() ? QString() : addr->AddrText + cCr + cCr; }
}  // namespace

TframePrsInfo::TframePrsInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("framePrsInfo"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  rEdPrsInfo = new QTextEdit(this);
  rEdPrsInfo->setObjectName(QStringLiteral("rEdPrsInfo"));
  rEdPrsInfo->setReadOnly(true);
  rEdPrsInfo->setLineWrapMode(QTextEdit::NoWrap);
  rEdPrsInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rEdPrsInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = rEdPrsInfo->palette();
  // The page background takes the button colour, so the text does not look like an edit box.
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  rEdPrsInfo->setPalette(pal);
  QFont font(QStringLiteral("Tahoma"));
  font.setBold(true);
  rEdPrsInfo->setFont(font);
  lay->addWidget(rEdPrsInfo);
}

const QStringList& TframePrsInfo::Headings() {
  // The order is fixed by SectionTexts, which returns its strings in the same sequence; a heading
  // added here needs a string there at the same index.
  static const QStringList headings{"Документ",     "Адрес регистрации", "Адрес места жительства",
                                    "Карточка",     "Полис",             "Социальный статус",
                                    "Льгота",       "Участок",           "Инвалидность",
                                    "Дополнительно"};
  return headings;
}

QString TframePrsInfo::DocumentText() const {
  // FDtMdPers is not checked here or in AdditionalText; SectionTexts calls both only after its own
  // check.
  TDataSet* ds = FDtMdPers->IBqryPersEdt;
  QString text;
  if (Has(ds, "RCCW_CD"))
    text += Entry(QStringLiteral("Гражданство: %1, %2").arg(Txt(ds, "RCCW_CD"), Txt(ds, "RCCW_NAME_SH")));
  if (Has(ds, "DCMPRS_ID"))
    text += Entry(QStringLiteral("Док: %1, %2 Сер: %3 №: %4, Кем выдан: %5, Дата выдачи: %6")
                      .arg(Txt(ds, "DCMPRS_ID"), Txt(ds, "DCMPRS_NAME"), Txt(ds, "PRS_PASP_SER"),
                           Txt(ds, "PRS_PASP_NMB"), Txt(ds, "PRS_PASP_DESCR"), Txt(ds, "PRS_PASP_DT"))) +
            cCr;
  return text;
}

QString TframePrsInfo::AdditionalText() const {
  TDataSet* ds = FDtMdPers->IBqryPersEdt;
  static const std::pair<const char*, const char*> entries[] = {
      {"PRS_PHONE_WORK", "Тел раб: %1"},       {"PRS_PHONE_HOME", "Тел дом: %1"},
      {"PRS_SRVCE_DT_BEG", "Дата нач обслуж: %1"}, {"PRS_SRVCE_DT_END", "Дата кон обслуж: %1"},
      {"PRS_WEIGHT_BITH", "Вес при рождении: %1 г"}};
  QString text;
  for (const auto& [field, format] : entries)
    if (Has(ds, field)) text += Entry(QString::fromUtf8(format).arg(Txt(ds, field)));
  // The closing CR is added only when at least one field had a value, so an empty section has no
  // blank line.
  return text.isEmpty() ? text : text + cCr;
}

QStringList TframePrsInfo::SectionTexts() const {
  TDtMdPers* dm = FDtMdPers;
  // Without a module or an open edit row there is still one empty string for each heading, so
  // BuildInfo can index both lists alike and shows the headings alone.
  if (!dm || !dm->IBqryPersEdt->Active()) return QStringList(Headings().size(), QString());
  return {DocumentText(),
          AddrSection(dm->AddrReg),
          AddrSection(dm->AddrPlc),
          ListSection(dm->IBqryPersCrdEdt, CrdEntry),
          ListSection(dm->IBqryPersInsEdt, InsEntry),
          ListSection(dm->IBqryPersScStEdt, ScStEntry),
          ListSection(dm->IBqryPersPrvlgEdt, PrvlgEntry),
          ListSection(dm->IBqryPersUchEdt, UchEntry),
          ListSection(dm->IBqryPersInvEdt, InvEntry),
          AdditionalText()};
}

void TframePrsInfo::BuildInfo() {
  const QStringList sections = SectionTexts();
  QTextCharFormat heading;
  heading.setFont(rEdPrsInfo->font());
  heading.setFontWeight(QFont::Bold);
  heading.setForeground(QColor(Qt::darkBlue));
  // Copied from the heading format so that both share the font; only weight and colour differ.
  QTextCharFormat body = heading;
  body.setFontWeight(QFont::Normal);
  body.setForeground(QColor(Qt::black));

  rEdPrsInfo->setReadOnly(false);
  rEdPrsInfo->clear();
  QTextCursor c(rEdPrsInfo->document());
  bool first = true;
  // Each CR ends a line; a section's last CR adds no line of its own.
  auto addLine = [&](const QString& line, const QTextCharFormat& fmt) {
    // A cleared document already has one empty block. The first line fills it, and each later line
    // opens a new one.
    if (!first) c.insertBlock();
    first = false;
    c.setCharFormat(fmt);
    c.insertText(line, fmt);
  };
  for (int i = 0; i < sections.size(); ++i) {
    addLine(Headings().at(i), heading);
    QStringList lines = sections.at(i).split(cCr);
    // Splitting "a", CR, CR gives "a" and two empty strings. Dropping the last leaves "a" and one
    // blank line; an empty section gives one empty string and so no line at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) addLine(line, body);
  }
  rEdPrsInfo->setReadOnly(true);
  rEdPrsInfo->moveCursor(QTextCursor::Start);
}
