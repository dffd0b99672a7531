/*
 * Turns a record into two in-memory tables for printing: one row with the heading texts and one
 * row per body line. BuildRows drives the rest: it collects the heading, walks the chosen sections
 * through AddItemRow, then appends the examinations found by GetAssignedExams. Body lines go
 * through AddDataRow. The map set by SetEPMRMap supplies the template name and the band names;
 * without it these texts stay empty.
 */
#include "DMEPMRPrint.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnEPMR.h"
#include "UnEPMRInd.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
const QString cPrintCR = QStringLiteral("\r");

QString printFixed(double v, int decimals) { return QLocale::c().toString(v, 'f', decimals); }

// A number as the print writes it: no trailing zeros.
QString printNumber(double v) {
  // Six decimals at most, with a point as separator: 12.5 becomes "12.500000" and then "12.5", and
  // 100 becomes "100.000000", then "100." and at last "100". The test for the point keeps the
  // zeros of a whole number from being cut.
  QString s = QLocale::c().toString(v, 'f', 6);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}

QString printTypeName(const TEPMRDgns* d) {
  // Takes what follows the first comma and blank, so "1, Основной" gives "Основной". A text
  // without that separator is used whole.
  const QString name = d->DstpText.section(QStringLiteral(", "), 1);
  return name.isEmpty() ? d->DstpText : name;
}
}  // namespace

TDtMdEPMRPrint::TDtMdEPMRPrint(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TDtMdQry(this, dtMdObj)) {
  setObjectName(QStringLiteral("DtMdEPMRPrint"));
  clDSEPMRDescr = new TClientDataSet(QStringLiteral("clDSEPMRDescr"), this);
  // The sizes here match the cuts made in BuildRows and FixFieldsText (240, 1024 and 4096
  // characters); change them together.
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("EPMR_NAME"), ftString, 240);
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("EPMR_DT"), ftDateTime);
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("PRS_DESCR"), ftString, 240);
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("FIXFLD_DESCR"), ftString, 4096);
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("DOCT_DESCR"), ftString, 240);
  clDSEPMRDescr->FieldDefs.Add(QStringLiteral("DGNS_DESCR"), ftString, 1024);
  clDSEPMRDescr->CreateDataSet();
  clDSEPMRData = new TClientDataSet(QStringLiteral("clDSEPMRData"), this);
  clDSEPMRData->FieldDefs.Add(QStringLiteral("EPMRDATA_DESCR"), ftString, cTextMaxLen);
  clDSEPMRData->CreateDataSet();
}

TDtMdEPMRPrint::~TDtMdEPMRPrint() = default;

void TDtMdEPMRPrint::AddDataRow(TClientDataSet* table, const QString& text) {
  table->Append();
  // A longer text is cut to the field's size, and the markup counts towards the length.
  table->FieldByName(QStringLiteral("EPMRDATA_DESCR"))->SetAsString(text.left(cTextMaxLen));
  table->Post();
}

void TDtMdEPMRPrint::AddItemRow(TEPMRTpItm* itm, TClientDataSet* table) {
  // Five blanks per level: an item of level 2 starts after ten.
  const QString indent(5 * itm->Lev(), QLatin1Char(' '));
  // An item without an indicator is a header and prints its own name only; an item with one prints
  // the indicator's name and the value.
  if (VarIsClear(itm->IndId())) {
    const QString name = itm->Lev() == 0 ? itm->Name().toUpper() : itm->Name();
    AddDataRow(table, QStringLiteral("%1<b><u>%2</u></b>").arg(indent, name));
    return;
  }
  const QString indName = itm->Lev() == 0 ? itm->Ind()->Name().toUpper() : itm->Ind()->Name();
  const QString name = QStringLiteral("<u>%1:</u>").arg(indName);
  switch (itm->Ind()->IndTpId()) {
    case 0:
      // All parts go into a single arg call, so a "%1" inside a name or a value is printed as it
      // stands and not taken for a place marker.
      AddDataRow(table, QStringLiteral("%1<b>%2</b> %3 (%4)").arg(indent, name, printNumber(itm->ValNum()), itm->Ind()->SizeNameSh()));
      break;
    case 1:
    case 2: AddDataRow(table, QStringLiteral("%1<b>%2</b> %3").arg(indent, name, itm->ValTxt())); break;
    default: AddDataRow(table, QString()); break;
  }
}

QString TDtMdEPMRPrint::FixFieldsText(TEPMR* r) const {
  if (r->CountFixFields() == 0) return QString();
  QString t;
  // The pieces are joined in list order, and some fields count on their neighbour: 6 opens the
  // blood pressure that 7 ends, and 11 opens the fontanel size that 12 ends. With 120 and 80 the
  // first pair gives "АД: 120/80 (мм рт. ст.)" and a line break.
  for (int i = 0; i < r->FixFields->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(r->FixFields->GetItem(i));
    if (!f->Checked()) continue;
    switch (f->Id()) {
      // Height, weight, BMI, temperature and Sat O2 not measured write nothing.
      case 1:
        if (r->Height() > 0) t += QStringLiteral("<b>Рост:</b>  %1 (см)  ").arg(printFixed(r->Height(), 1));
        break;
      case 2:
        if (r->Weight() > 0) t += QStringLiteral("<b>Вес:</b> %1 (кг)  ").arg(printFixed(r->Weight(), 3));
        break;
      case 3:
        if (r->BMI() > 0) t += QStringLiteral("<b>ИМТ:</b> %1 (кг/м2)%2").arg(printFixed(r->BMI(), 2), cPrintCR);
        break;
      case 4:
        if (r->Temperature > 0) t += QStringLiteral("<b>Температура:</b> %1 (град С)  ").arg(printFixed(r->Temperature, 1));
        break;
      case 5:
        t += r->IllDays == -1 ? cPrintCR + cPrintCR : QStringLiteral("<b>Дней заболевания:</b> %1%2").arg(r->IllDays).arg(cPrintCR);
        break;
      case 6:
        t += r->BPSys == -1 ? QStringLiteral("<b>АД:</b> Не указано") : QStringLiteral("<b>АД:</b> %1").arg(r->BPSys);
        break;
      // -1 marks a missing pressure. If both values are missing, field 6 writes "Не указано" and
      // field 7 adds just the line break.
      case 7: t += r->BPDia == -1 ? cPrintCR : QStringLiteral("/%1 (мм рт. ст.)%2").arg(r->BPDia).arg(cPrintCR); break;
      case 8:
        if (r->RespRate != -1) t += QStringLiteral("<b>ЧДД:</b> %1%2").arg(r->RespRate).arg(cPrintCR);
        break;
      case 9:
        if (r->HeartRate != -1) t += QStringLiteral("<b>ЧСС:</b> %1 (уд/мин)%2").arg(r->HeartRate).arg(cPrintCR);
        break;
      case 10:
        if (r->HeadCirc != -1) t += QStringLiteral("<b>Окружность головы:</b> %1 (см)  ").arg(printFixed(r->HeadCirc, 1));
        break;
      case 11:
        t += r->FontanelX == -1 ? QStringLiteral("<b>Родничок:</b> Не указано")
                                : QStringLiteral("<b>Родничок:</b> %1").arg(printFixed(r->FontanelX, 1));
        break;
      case 12:
        t += r->FontanelY == -1 ? cPrintCR + cPrintCR
                                : QStringLiteral(" / %1 (см)%2").arg(printFixed(r->FontanelY, 1), cPrintCR);
        break;
      case 13:
        if (r->TeethCnt != -1) t += QStringLiteral("<b>Колич зубов:</b> %1  ").arg(r->TeethCnt);
        break;
      case 14:
        if (r->PulseRate != -1) t += QStringLiteral("<b>Частота пульса:</b> %1 (уд/мин)%2").arg(r->PulseRate).arg(cPrintCR);
        break;
      case 15:
        if (r->SatO2 > 0) t += QStringLiteral("<b>Sat O2:</b> %1 (").arg(printFixed(r->SatO2, 1)) + QStringLiteral("%)  ");
        break;
      default: break;
    }
  }
  QString h, b, c;
  // The three names stay empty without a map. Whether a line is printed at all depends on the
  // record's own ids below.
  if (FEPMRMap) FEPMRMap->GetSdsBandNames(h, b, c);
  if (!VarIsClear(r->HeightAgeId)) t += cPrintCR + cPrintCR + QStringLiteral("<b>Рост/возраст:</b> %1").arg(h);
  if (!VarIsClear(r->BMIAgeId)) t += cPrintCR + QStringLiteral("<b>ИМТ/возраст:</b> %1").arg(b);
  if (!VarIsClear(r->CircHeadId)) t += cPrintCR + QStringLiteral("<b>Окружность головы:</b> %1").arg(c);
  if (!VarIsClear(r->NPRId)) t += cPrintCR + QStringLiteral("<b>Нервно-психическое развитие:</b> %1").arg(TEPMRMap::NPRName(r->NPRId));
  if (!VarIsClear(r->RsltObrId())) t += cPrintCR + QStringLiteral("<b>Результат обращения:</b> %1").arg(r->RsltObrName);
  return t.left(cTextMaxLen);
}

bool TDtMdEPMRPrint::GetAssignedExams(TEPMR* epmr, QStringList& lines, QString& error) {
  lines.clear();
  error.clear();
  // A record not saved yet has no key that children could refer to, so the result is an empty list
  // and no error.
  if (epmr->Id == -1) return true;
  try {
    std::vector<std::pair<int, QString>> children;
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT E.EPMR_ID, G.EPMRTPGRP_NAME FROM EPMR E INNER JOIN EPMRTP T ON T.EPMRTP_ID = E.EPMRTP_ID "
                       "INNER JOIN EPMRTPGRP G ON G.EPMRTPGRP_ID = T.EPMRTPGRP_ID WHERE E.EPMR_ID_PAR = :ID "
                       "ORDER BY G.EPMRTPGRP_CD, E.EPMR_ID"),
        {{"ID", epmr->Id}}, false);
    // The groups are read to the end and the query is closed before the loop below runs a query
    // for each child, so the two are not open together.
    for (; !q->Eof(); q->Next()) children.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsString());
    q->Close();
    for (const auto& [id, group] : children) {
      lines << QStringLiteral("     <u>%1:</u>").arg(group);
      // Items without an indicator are left out, and FIRST 1 keeps the description to one value
      // per item, which a subselect in the column list requires.
      q = FDtMdObj->RunShared(
          QStringLiteral("SELECT (SELECT FIRST 1 D.EPMRTPITM_DESCR FROM GET_EPMRTPITM_DESCR(I.EPMRTPITM_ID) D) FROM EPMRINDVAL V "
                         "INNER JOIN EPMRTPITM I ON I.EPMRTPITM_ID = V.EPMRTPITM_ID WHERE V.EPMR_ID = :ID AND "
                         "I.EPMRIND_ID IS NOT NULL ORDER BY I.EPMRTPITM_N_REC_JOIN"),
          {{"ID", id}}, false);
      for (; !q->Eof(); q->Next()) lines << QStringLiteral("          ") + q->Fields(0).AsString();
      q->Close();
    }
    return true;
  } catch (const std::exception& e) {
    lines.clear();
    // Lines gathered before the failure are dropped, so the caller gets the whole list or none of
    // it.
    error = ExceptionMessage(e);
    return false;
  }
}

void TDtMdEPMRPrint::BuildRows(const TStringList* sections, TEPMR* r) {
  // Both tables are emptied first, so the same object can build one record after another.
  clDSEPMRDescr->EmptyDataSet();
  clDSEPMRData->EmptyDataSet();
  QString tpName;
  if (FEPMRMap) FEPMRMap->GetTpName(r->EPMRTpId, tpName);
  QString prs;
  // With no patient set, or one whose id is -1, a fixed sample text fills the line.
  if (r->Person && r->Person->Id() != -1) r->Person->GetDescrText(false, prs);
  else prs = QStringLiteral("Пациент Пациент Пациент, М, 01.01.2001");
  QString dgns;
  for (int i = 0; i < r->Dgnss.Count(); ++i) {
    const TEPMRDgns* d = r->Dgnss.Items(i);
    if (d->EditState == 3) continue;
    dgns += QStringLiteral("%1 (%2) %3").arg(DgnsCdDotted(d->DsunCd), printTypeName(d), d->DsNameJoin) + cPrintCR;
  }
  // The pair "\r\n" stands first in the pattern, so it counts as one break: "a\r\nb" gives two
  // lines and not three. Each line gets the print's own break.
  if (!r->DgnsText.isEmpty())
    for (const QString& line : r->DgnsText.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) dgns += line + cPrintCR;
  TClientDataSet* d = clDSEPMRDescr;
  d->Append();
  d->FieldByName(QStringLiteral("EPMR_NAME"))->SetAsString(tpName.left(240));
  d->FieldByName(QStringLiteral("EPMR_DT"))->SetValue(r->DtTmBeg);
  d->FieldByName(QStringLiteral("PRS_DESCR"))->SetAsString(QStringLiteral("<b>Пациент:</b>   %1").arg(prs).left(240));
  d->FieldByName(QStringLiteral("FIXFLD_DESCR"))->SetAsString(FixFieldsText(r));
  d->FieldByName(QStringLiteral("DOCT_DESCR"))
      ->SetAsString(QStringLiteral("<b>Врач:</b> _________________________ %1").arg(r->MdPrsSetDescr).left(240));
  // The label and the leading break are added before the cut, so they take part of the 1024
  // characters.
  d->FieldByName(QStringLiteral("DGNS_DESCR"))->SetAsString((cPrintCR + QStringLiteral("<b>Диагноз:</b>   %1").arg(dgns)).left(1024));
  d->Post();

  if (sections)
    for (int s = 0; s < sections->Count(); ++s) {
      // The outer loop sets the print order: with sections 7 and 3, the header 7 and the items
      // under it come before those of 3, whatever their order in the record. An item belongs to a
      // section by its own id or by its root's, and items of sections not listed are not printed.
      // Each list entry must carry a TObjVar, as the cast is unchecked.
      const int sectionId = static_cast<TObjVar*>(sections->Objects(s))->Value.toInt();
      for (TEPMRTpItm* itm : r->Itms)
        if (itm->Id() == sectionId || itm->RootItmId() == sectionId) AddItemRow(itm, clDSEPMRData);
    }
  QStringList lines;
  QString error;
  if (!GetAssignedExams(r, lines, error)) {
    // A failed read costs only this block; the rows built so far stay and the print goes on.
    ShowErrorMsg(error);
  } else if (!lines.isEmpty()) {
    AddDataRow(clDSEPMRData, QStringLiteral("<b><u>НАЗНАЧЕННЫЕ ОБСЛЕДОВАНИЯ</u></b>"));
    for (const QString& line : lines) AddDataRow(clDSEPMRData, line);
  }
  // Appending leaves each table on its last row, so both are set back for a reader that starts at
  // the current row.
  clDSEPMRDescr->First();
  clDSEPMRData->First();
}
