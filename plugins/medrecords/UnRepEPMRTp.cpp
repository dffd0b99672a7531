/*
 * Describes one record template as a report: Fill loads two in-memory tables, one row for the
 * template and one per item, and Run binds them to the report file and shows it. The constructor
 * creates the tables and their links, so they exist before either method runs. ValueList supplies
 * the value column of each item row. Texts are cut to the field lengths on the way in.
 */
#include "UnRepEPMRTp.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepObjects.h"

namespace {
const QString cTpCR = QStringLiteral("\r");

// Maps the numbers 1 to 15 to names, so 3 gives "ИМТ"; a number outside that range is printed as
// itself, 16 as "16".
QString repTpFixFieldName(int no) {
  static const char* const names[] = {"Рост",
                                      "Вес",
                                      "ИМТ",
                                      "Температура",
                                      "Количество дней заболевания",
                                      "Артериальное давление Sys",
                                      "Артериальное давление Dia",
                                      "Частота дыхательных движений",
                                      "Частота сердечных сокращений",
                                      "Окружность головы",
                                      "Размер родничка X",
                                      "Размер родничка Y",
                                      "Количество зубов",
                                      "Частота пульса (уд/мин)",
                                      "Sat O2 (%)"};
  return no >= 1 && no <= 15 ? QString::fromUtf8(names[no - 1]) : QString::number(no);
}
}  // namespace

TRepEPMRTp::TRepEPMRTp(const QString& templatePath, int tpId, TDtMdObj* dtMdObj)
    : clDSEPMRTp(std::make_unique<TClientDataSet>(QStringLiteral("clDSEPMRTp"))),
      clDSEPMRTpItm(std::make_unique<TClientDataSet>(QStringLiteral("clDSEPMRTpItm"))),
      FDtMdObj(dtMdObj),
      FTpId(tpId),
      FTemplatePath(templatePath) {
  // The lengths here and the cuts in Fill belong together: 160 and 1024 are repeated there as
  // numbers, while the item table shares its constants with the code that cuts.
  clDSEPMRTp->FieldDefs.Add(QStringLiteral("EPMRTP_NAME"), ftString, 160);
  clDSEPMRTp->FieldDefs.Add(QStringLiteral("EPMRTP_DT_BEG"), ftDateTime);
  clDSEPMRTp->FieldDefs.Add(QStringLiteral("EPMRTP_PROF_EXAM"), ftBoolean);
  clDSEPMRTp->FieldDefs.Add(QStringLiteral("EPMRTP_FXFLD_DESCR"), ftString, 1024);
  clDSEPMRTp->CreateDataSet();
  clDSEPMRTpItm->FieldDefs.Add(QStringLiteral("EPMRTPITM_NAME"), ftString, cItmNameLen);
  clDSEPMRTpItm->FieldDefs.Add(QStringLiteral("EPMRIND_NAME"), ftString, cItmNameLen);
  clDSEPMRTpItm->FieldDefs.Add(QStringLiteral("EPMRTPIV_DESCR"), ftString, cValDescrLen);
  clDSEPMRTpItm->CreateDataSet();
  frxDBDSEPMRTp.SetDataSet(clDSEPMRTp.get());
  frxDBDSEPMRTpItm.SetDataSet(clDSEPMRTpItm.get());
  // The handler does nothing, so a value the template asks for keeps what the report gave it.
  frxReport.OnGetValue = [](const QString&, QVariant&) {};
}

TRepEPMRTp::~TRepEPMRTp() = default;

// Lists each top value and below it all its descendants, one per line, indented by ten blanks per
// level. Descendants are sorted by level first, so all those of level 1 precede those of level 2.
// The result is at most cValDescrLen characters long.
QString TRepEPMRTp::ValueList(int itmId) {
  // q is reused for the descendants inside the loop, so the top values have to be copied out
  // before that.
  std::vector<std::pair<int, QString>> tops;
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMRTPIV_ID, EPMRTPIV_NAME FROM EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM "
                                                 "AND EPMRTPIV_LEV = 0 ORDER BY EPMRTPIV_N_REC, EPMRTPIV_ID"),
                                  {{"ITM", itmId}}, false);
  for (; !q->Eof(); q->Next()) tops.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsString());
  q->Close();
  QString text;
  for (const auto& [id, name] : tops) {
    text += name + cTpCR;
    q = FDtMdObj->RunShared(QStringLiteral("SELECT V.EPMRTPIV_LEV, V.EPMRTPIV_NAME FROM GET_EPMRTPITMVAL_CHILD(:ID) C INNER JOIN "
                                           "EPMRTPITMVAL V ON V.EPMRTPIV_ID = C.EPMRTPIV_ID ORDER BY V.EPMRTPIV_LEV, "
                                           "V.EPMRTPIV_N_REC, V.EPMRTPIV_ID"),
                            {{"ID", id}}, false);
    for (; !q->Eof(); q->Next()) text += QString(10 * q->Fields(0).AsInteger(), QLatin1Char(' ')) + q->Fields(1).AsString() + cTpCR;
    q->Close();
    // Anything added beyond this length would be cut off below, so the remaining queries are
    // spared.
    if (text.length() > cValDescrLen) break;
  }
  return text.left(cValDescrLen);
}

// Empties both tables and fills them again, so it can be run repeatedly. The template table gets
// exactly one row even if the id is not found; name and date are then blank and the flag is false.
// Database errors pass through to the caller of Run.
void TRepEPMRTp::Fill() {
  clDSEPMRTp->EmptyDataSet();
  clDSEPMRTpItm->EmptyDataSet();
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM FROM EPMRTP WHERE EPMRTP_ID = :TP"), {{"TP", FTpId}},
      false);
  QString name;
  QVariant dtBeg;
  bool prof = false;
  if (!q->Eof()) {
    name = q->Fields(0).AsString();
    dtBeg = q->Fields(1).AsVariant();
    prof = !q->Fields(2).IsNull() && q->Fields(2).AsInteger() == 1;
  }
  q->Close();
  QString fix;
  q = FDtMdObj->RunShared(QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = :TP ORDER BY EPMRTPFXFLD_ID"),
                          {{"TP", FTpId}}, false);
  for (; !q->Eof(); q->Next()) fix += repTpFixFieldName(q->Fields(0).AsInteger()) + cTpCR;
  q->Close();
  clDSEPMRTp->Append();
  clDSEPMRTp->FieldByName(QStringLiteral("EPMRTP_NAME"))->SetAsString(name.left(160));
  clDSEPMRTp->FieldByName(QStringLiteral("EPMRTP_DT_BEG"))->SetValue(dtBeg);
  clDSEPMRTp->FieldByName(QStringLiteral("EPMRTP_PROF_EXAM"))->SetValue(prof);
  // Without fixed fields the report says "Нет" instead of leaving the place blank.
  clDSEPMRTp->FieldByName(QStringLiteral("EPMRTP_FXFLD_DESCR"))->SetAsString(fix.isEmpty() ? QStringLiteral("Нет") : fix.left(1024));
  clDSEPMRTp->Post();

  struct TItm {
    int Id, Lev, Fill, Set;
    QString Name, Ind;
    bool HasInd;
  };
  // The items are read completely first, because ValueList runs its own shared queries for each of
  // them in the loop below.
  std::vector<TItm> items;
  q = FDtMdObj->RunShared(
      QStringLiteral("SELECT I.EPMRTPITM_ID, G.EPMRTPITM_LEV, I.EPMRTPITM_NAME, I.EPMRTPITM_FILL_KIND, I.EPMRTPITM_SET, "
                     "I.EPMRIND_ID, N.EPMRIND_NAME FROM GET_EPMRTPITM_TREE(:TP) G INNER JOIN EPMRTPITM I ON I.EPMRTPITM_ID = "
                     "G.EPMRTPITM_ID_OUT LEFT JOIN EPMRIND N ON N.EPMRIND_ID = I.EPMRIND_ID"),
      {{"TP", FTpId}}, false);
  // A NULL fill kind or set flag is read as 0, which is printed below as "Значение" and "Одно
  // значение".
  for (; !q->Eof(); q->Next())
    items.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(3).IsNull() ? 0 : q->Fields(3).AsInteger(),
                     q->Fields(4).IsNull() ? 0 : q->Fields(4).AsInteger(), q->Fields(2).AsString(), q->Fields(6).AsString(),
                     !q->Fields(5).IsNull()});
  q->Close();
  for (const TItm& it : items) {
    const QString indent(10 * it.Lev, QLatin1Char(' '));
    QString ind = indent + it.Ind;
    // The kinds are added only if the item refers to an indicator. On level 1, an indicator
    // "Pulse" with both flags 0 gives ten blanks and "Pulse; (Значение; Одно значение)".
    if (it.HasInd)
      ind = QStringLiteral("%1; (%2; %3)")
                .arg(ind, it.Fill != 0 ? QStringLiteral("Текст") : QStringLiteral("Значение"),
                     it.Set != 0 ? QStringLiteral("Множество значений") : QStringLiteral("Одно значение"));
    clDSEPMRTpItm->Append();
    // The cut comes after indenting, so the blanks use up part of the 80 characters: on level 2
    // there are 60 left for the name. An empty name stays empty and gets no indent.
    clDSEPMRTpItm->FieldByName(QStringLiteral("EPMRTPITM_NAME"))
        ->SetAsString(it.Name.isEmpty() ? QString() : (indent + it.Name).left(cItmNameLen));
    clDSEPMRTpItm->FieldByName(QStringLiteral("EPMRIND_NAME"))->SetAsString(ind.left(cItmNameLen));
    clDSEPMRTpItm->FieldByName(QStringLiteral("EPMRTPIV_DESCR"))->SetAsString(ValueList(it.Id));
    clDSEPMRTpItm->Post();
  }
  // Appending leaves the tables at their last row; the report is to read them from the first.
  clDSEPMRTp->First();
  clDSEPMRTpItm->First();
}

// With show false the tables are filled and the template is loaded and bound, but nothing is
// displayed. The result is true whenever the method returns; failures leave it as exceptions.
bool TRepEPMRTp::Run(bool show) {
  Fill();
  frxReport.LoadFromFile(FTemplatePath, true);
  frxReport.ClearDataSets();
  frxReport.AddDataSet(&frxDBDSEPMRTp);
  frxReport.AddDataSet(&frxDBDSEPMRTpItm);
  // The band is looked up by name and rebound only if it really is a master data band; a template
  // without it is shown as loaded.
  if (TfrxReportPage* page = frxReport.FindPage(QStringLiteral("Page")))
    if (TfrxBand* band = page->FindBand(QStringLiteral("MasterData")); band && band->Kind() == TfrxBandKind::MasterData)
      band->DataSetName = frxDBDSEPMRTpItm.UserName();
  if (show) frxReport.ShowReport(true);
  return true;
}
