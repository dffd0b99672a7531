// The prints of the 024 visit: the templates of the child-care folder in the
// one report of the module, its data links and the variables it answers.
// Every statement binds its values; a template a user named (a direction's
// RPNM_FILE) must be a plain file name of the folder.
#include "DMPersVis024.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"

#include <QFileInfo>

namespace {

TField* F(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name)); }

// The groups of directions with their templates, at most one row per pair.
const QString cRepGrpSql = QStringLiteral(
    "SELECT DISTINCT MedDir.MDDIR_GRP_IND, MedDir.RPNM_FILE FROM VISMEDMDDIR VisMedMdDir INNER JOIN MEDDIR MedDir ON "
    "(MedDir.MDDIR_ID = VisMedMdDir.MDDIR_ID) WHERE (MedDir.MDDIR_GRP_IND > 0) AND (VisMedMdDir.VISMD_CD = :VISMD_CD)");
// The directions of one group of the visit.
const QString cMdDirGrpSql = QStringLiteral(
    "SELECT MedDir.MDDIR_DESCR FROM MEDDIR MedDir INNER JOIN VISMEDMDDIR VisMedMdDir ON (VisMedMdDir.MDDIR_ID = "
    "MedDir.MDDIR_ID) WHERE (MedDir.MDDIR_GRP_IND = :GRP_IND) AND (VisMedMdDir.VISMD_CD = :VISMD_CD) ORDER BY "
    "MedDir.MDDIR_DESCR");

// Parts the group's name from the direction inside MDDIR_DESCR; MdDirGrpText relies on its length
// of two characters.
const QString cGrpSep = QStringLiteral(": ");
const QChar cCr(13);

// The certificate templates by kind 1..4.
const char* const cInformFiles[] = {"InformR1.fr3", "InformR2.fr3", "InformR3.fr3", "InformR4.fr3"};

// Keeps separators and ".." out of the name, since ChldRepPath simply appends it to the folder:
// MedDirR15.fr3 passes, ../MedDirR15.fr3 does not.
bool IsPlainFileName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral(".."));
}

}  // namespace

// Sets up what the prints share: one report, the seven standing links, two queries with their own
// links and the table of direction groups. The links are appended to FRepLinks, so a second call
// would add them again.
void TDtMdPersVis024::BuildReport() {
  FRep = std::make_unique<TfrxReport>();
  // The report calls back with the name of a variable it meets in a template, so the answers are
  // worked out while ShowReport runs, from the state the module has at that moment.
  FRep->OnGetValue = [this](const QString& name, QVariant& value) { frxRepSpec024GetValue(name, value); };
  const std::pair<const char*, TDataSet*> links[] = {
      {"frxDBDSVisMed", FVisMed}, {"frxDBDSVisMedCmpl", FCmpl}, {"frxDBDSVisMedStPr", FStPr},
      {"frxDBDSVisDS", FVisDS},   {"frxDBDSVisMdDir", FMdDir},  {"frxDBDSVisMedNPR", FNpr},
      {"frxDBDSVisMedPov", FPov}};
  for (const auto& [name, ds] : links) {
    // The templates refer to their data by these names, so renaming a link here cuts it off from
    // the .fr3 files.
    FRepLinks.push_back(std::make_unique<TfrxDBDataset>(QLatin1String(name)));
    FRepLinks.back()->SetDataSet(ds);
  }
  // The lists open only while their print runs, each with a link of its own.
  const auto printQuery = [this](const char* name, const QString& sql, const char* link,
                                 std::unique_ptr<TfrxDBDataset>& repLink) {
    // The query gets the module as its owner, while the link belongs to the unique_ptr passed in.
    // The query stays closed until ShowWithQuery opens it.
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(sql);
    repLink = std::make_unique<TfrxDBDataset>(QLatin1String(link));
    repLink->SetDataSet(q);
    return q;
  };
  // The conditions on PKZNPR46_NORMA stand in the ON clauses: a row that has just one of the two
  // ids is still printed with the other name empty, whereas a WHERE clause would drop it.
  FVisMedNpr46 = printQuery(
      "IBqryVisMedNPR46",
      QStringLiteral(
          "SELECT V.VISMD_CD, V.VISMDNPR46_N_REC, V.PKZNPR46GR_CD, V.PKZNPR46POS_ID, V.PKZNPR46NEG_ID, "
          "Gr.PKZNPR46GR_NAME, PkzNPR46Pos.PKZNPR46_NAME AS PKZNPR46POS_NAME, PkzNPR46Neg.PKZNPR46_NAME AS "
          "PKZNPR46NEG_NAME FROM VISMEDNPR46 V INNER JOIN PKZNPR46GR Gr ON (Gr.PKZNPR46GR_CD = V.PKZNPR46GR_CD) "
          "LEFT OUTER JOIN PKZNPR46 PkzNPR46Pos ON (PkzNPR46Pos.PKZNPR46_ID = V.PKZNPR46POS_ID) AND "
          "(PkzNPR46Pos.PKZNPR46_NORMA = '1') LEFT OUTER JOIN PKZNPR46 PkzNPR46Neg ON (PkzNPR46Neg.PKZNPR46_ID = "
          "V.PKZNPR46NEG_ID) AND (PkzNPR46Neg.PKZNPR46_NORMA = '0') WHERE (V.VISMD_CD = :VISMD_CD) ORDER BY "
          "V.PKZNPR46GR_CD, V.VISMDNPR46_N_REC"),
      "frxDBDSVisMedNPR46", FRepNpr46);
  // Gives the recommendations for the child's age and all later ages, the nearest first.
  FChldRecom = printQuery("IBqryChldRecom",
                          QStringLiteral("SELECT CHLDRCM_AGE_EXT, CHLDRCM_DESCR FROM CHLDRECOM WHERE (CHLDRCM_AGE_EXT "
                                         ">= CAST(:AgeExtRecom AS DOUBLE PRECISION)) ORDER BY CHLDRCM_AGE_EXT"),
                          "frxDBDSChldRecom", FRepChldRecom);
  // A table in memory that PrintMdDirGrps fills anew for each run. Its fields must be defined
  // before CreateDataSet builds it.
  FRepGrp = new TClientDataSet(QStringLiteral("clDSRepGrp"), this);
  FRepGrp->FieldDefs.Add(QStringLiteral("MDDIR_GRP_IND"), ftSmallint);
  // As wide as MEDDIR.RPNM_FILE: a cut name would find no template.
  FRepGrp->FieldDefs.Add(QStringLiteral("RPNM_FILE"), ftString, 32);
  FRepGrp->CreateDataSet();
}

// No separator is put in between, so ReportDir() has to end with one.
QString TDtMdPersVis024::ChldRepPath(const QString& fileName) {
  return ReportDir() + QStringLiteral("ChldRep/") + fileName;
}

// The common end of the prints: checks the template, loads it, links the data and shows it. False
// means that the file was missing and the user has been told.
bool TDtMdPersVis024::ShowWithLinks(const QString& fileName, TfrxDBDataset* extra) {
  const QString path = ChldRepPath(fileName);
  if (!QFileInfo::exists(path)) {
    ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(path));
    return false;
  }
  FRep->LoadFromFile(path, true);
  // One report object serves all prints, so the list of links is built afresh after each load;
  // otherwise the extra link of an earlier print would still be in it.
  FRep->ClearDataSets();
  for (const auto& l : FRepLinks) FRep->AddDataSet(l.get());
  if (extra) FRep->AddDataSet(extra);
  FRep->ShowReport();
  return true;
}

bool TDtMdPersVis024::ShowTemplate(const QString& fileName) { return ShowWithLinks(fileName, nullptr); }

// For template names that come from the directory of directions. An empty name gives false without
// a message, and a name with a path is reported even when quietMissing is set. That flag silences
// just the case of a file that is not there.
bool TDtMdPersVis024::ShowUserTemplate(const QString& fileName, bool quietMissing) {
  const QString name = fileName.trimmed();
  if (name.isEmpty()) return false;
  if (!IsPlainFileName(name)) {
    ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(ChldRepPath(name)));
    return false;
  }
  if (quietMissing && !QFileInfo::exists(ChldRepPath(name))) return false;
  return ShowTemplate(name);
}

bool TDtMdPersVis024::PrintVis() { return ShowTemplate(QStringLiteral("PersVis024_1.fr3")); }

// Opens the query for one print, with its single parameter bound, and hands its link to
// ShowWithLinks as the extra one.
bool TDtMdPersVis024::ShowWithQuery(const QString& fileName, TIBQuery* query, const QString& param,
                                    const QVariant& value, TfrxDBDataset* link) {
  query->Close();
  query->ParamByName(param).SetAsVariant(value);
  query->Open();
  // A local guard: the query is closed when the function is left, whether the print was shown, its
  // template was missing or an exception passed through.
  struct TClose {
    TIBQuery* Q;
    ~TClose() { Q->Close(); }
  } close{query};
  return ShowWithLinks(fileName, link);
}

bool TDtMdPersVis024::PrintPrfVis() {
  return ShowWithQuery(QStringLiteral("PersVis024_2.fr3"), FVisMedNpr46, QStringLiteral("VISMD_CD"),
                       F(FVisMed, "VISMD_CD")->Value(), FRepNpr46.get());
}

// The age is taken from the visit row and not reckoned from today, so a later reprint gives the
// same recommendations as long as the row is unchanged.
bool TDtMdPersVis024::PrintChldRecom() {
  return ShowWithQuery(QStringLiteral("PersChldRecom.fr3"), FChldRecom, QStringLiteral("AgeExtRecom"),
                       F(FVisMed, "VISMD_AGE_EXT")->AsFloat(), FRepChldRecom.get());
}

bool TDtMdPersVis024::PrintMdDirR15() { return ShowTemplate(QStringLiteral("MedDirR15.fr3")); }

bool TDtMdPersVis024::PrintInform(int kind) {
  // The kind counts from 1 and the array from 0: kind 3 prints InformR3.fr3. The check keeps the
  // index inside the four names.
  if (kind < 1 || kind > 4) return false;
  return ShowTemplate(QLatin1String(cInformFiles[kind - 1]));
}

// Prints each direction that has group index 0 with its own template and returns how many were
// shown; directions with a group index above 0 are left to PrintMdDirGrps.
int TDtMdPersVis024::PrintMdDirs() {
  if (!FMdDir->Active() || FMdDir->IsEmpty()) return 0;
  // The rows are taken first: a print walks the visit row, which reopens
  // the lists, so the direction is found again by its id for its print.
  const QVariant start = F(FMdDir, "MDDIR_ID")->Value();
  std::vector<std::pair<QVariant, QString>> dirs;
  for (FMdDir->First(); !FMdDir->Eof(); FMdDir->Next())
    if (F(FMdDir, "MDDIR_GRP_IND")->AsInteger() == 0)
      dirs.emplace_back(F(FMdDir, "MDDIR_ID")->Value(), F(FMdDir, "RPNM_FILE")->AsString());
  const QString id = QStringLiteral("MDDIR_ID");
  int shown = 0;
  try {
    // A direction that can no longer be found, or whose template is empty or missing, is passed
    // over and not counted.
    for (const auto& [dirId, file] : dirs)
      if (FMdDir->Locate(id, dirId) && ShowUserTemplate(file, true)) ++shown;
  } catch (...) {
    // The list goes back to the row the user stood on after an error too, before the exception
    // goes on.
    FMdDir->Locate(id, start);
    throw;
  }
  FMdDir->Locate(id, start);
  return shown;
}

// A row is a pair of group and template, so a group whose directions name two templates is printed
// twice, once with each.
int TDtMdPersVis024::PrintMdDirGrps() {
  FillMdDirRepGrp(FRepGrp, FVisMdCd);
  int shown = 0;
  for (FRepGrp->First(); !FRepGrp->Eof(); FRepGrp->Next()) {
    // The group must be set before its print: the variables of the template end up in
    // MdDirGrpText, which binds FMdDirGrpInd.
    SetMdDirGrpInd(qint16(F(FRepGrp, "MDDIR_GRP_IND")->AsInteger()));
    if (ShowUserTemplate(F(FRepGrp, "RPNM_FILE")->AsString(), true)) ++shown;
  }
  return shown;
}

// Prints the direction on the current row. Unlike the two runs over many directions, it reports a
// missing file, since the user asked for this very one.
bool TDtMdPersVis024::PrintMdDir() {
  if (!FMdDir->Active() || FMdDir->IsEmpty() || F(FMdDir, "RPNM_FILE")->IsNull()) return false;
  return ShowUserTemplate(F(FMdDir, "RPNM_FILE")->AsString(), false);
}

void TDtMdPersVis024::FillMdDirRepGrp(TClientDataSet* table, int visMdCd) {
  // The table is kept between runs, so the groups of the visit printed before have to go first.
  table->EmptyDataSet();
  FTmp->Close();
  FTmp->SetSQL(cRepGrpSql);
  FTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsInteger(visMdCd);
  FTmp->Open();
  for (; !FTmp->Eof(); FTmp->Next()) {
    table->Append();
    // Fields are read by position, so the order of columns in cRepGrpSql matters: group first,
    // template second.
    F(table, "MDDIR_GRP_IND")->SetValue(FTmp->Field(0)->Value());
    F(table, "RPNM_FILE")->SetValue(FTmp->Field(1)->Value());
    table->Post();
  }
  FTmp->Close();
}

// Puts the descriptions one under another. It walks the shown list itself and leaves it on the
// first row.
QString TDtMdPersVis024::StatusPraesensText() {
  QString text;
  if (!FStPr->Active()) return text;
  for (FStPr->First(); !FStPr->Eof(); FStPr->Next()) {
    const QString d = F(FStPr, "STPR_DESCR")->AsString();
    // The last character of each description is cut whatever it is, so "Skin clear;" becomes "Skin
    // clear".
    text += d.left(d.size() - 1) + cCr;
  }
  FStPr->First();
  return text;
}

// Gives either the name of the current group or the list of its directions, both from the same
// query. For a description "Tests: blood, " the name is "Tests"; the list gets "blood", as the
// text from position 7 loses its last two characters.
QString TDtMdPersVis024::MdDirGrpText(bool name) {
  QString text;
  FTmp->Close();
  FTmp->SetSQL(cMdDirGrpSql);
  FTmp->ParamByName(QStringLiteral("GRP_IND")).SetAsInteger(FMdDirGrpInd);
  FTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsInteger(FVisMdCd);
  FTmp->Open();
  for (; !FTmp->Eof(); FTmp->Next()) {
    const QString d = FTmp->Field(0)->AsString();
    const int sep = d.indexOf(cGrpSep);
    if (name) {
      // The group's name: the first description up to its ": ".
      text = sep < 0 ? QString() : d.left(sep);
      break;
    }
    // A description without the separator is taken whole, though its last two characters are cut
    // as well.
    const QString rest = sep < 0 ? d : d.mid(sep + cGrpSep.size());
    text += rest.left(rest.size() - 2) + cCr + cCr;
  }
  FTmp->Close();
  return text;
}

// Gives the surname with the first letters of the other two names, without points. When no row is
// found the three parts stay empty, and just the two blanks between them are left.
QString TDtMdPersVis024::DoctDescr() {
  FTmp->Close();
  if (FDoctCd == -1) {
    // No doctor given: the main one of the visit's staff set.
    FTmp->SetSQL(QStringLiteral(
        "SELECT Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC FROM VISITMED VisMed LEFT OUTER JOIN "
        "GET_MEDPERS_MAIN(VisMed.MDPRSSET_ID) Dct ON (Dct.MDPRSSET_ID_OUT = VisMed.MDPRSSET_ID) WHERE "
        "(VisMed.VISMD_CD = :CD)"));
    FTmp->ParamByName(QStringLiteral("CD")).SetAsInteger(FVisMdCd);
  } else {
    FTmp->SetSQL(QStringLiteral("SELECT DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT WHERE (DOCT_CD = :CD)"));
    FTmp->ParamByName(QStringLiteral("CD")).SetAsString(QString::number(FDoctCd));
  }
  FTmp->Open();
  QString parts[3];
  if (!FTmp->IsEmpty()) {
    parts[0] = FTmp->Field(0)->AsString();
    parts[1] = FTmp->Field(1)->AsString().left(1);
    parts[2] = FTmp->Field(2)->AsString().left(1);
  }
  FTmp->Close();
  return QStringLiteral("%1 %2 %3").arg(parts[0], parts[1], parts[2]);
}

// Answers by name, and a name not listed here leaves value as it came. Several branches run a
// query on FTmp, so FTmp must not be in use by the code that starts a print.
void TDtMdPersVis024::frxRepSpec024GetValue(const QString& varName, QVariant& value) {
  const QVariantMap vis{{QStringLiteral("VISMD_CD"), FVisMdCd}};
  if (varName == u"LPUName") {
    TLPU lpu(FDtMdObj);
    // Without the global settings the id is -1. A failed load is thrown, so the print does not go
    // on without the name of the institution.
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    value = lpu.LpuName();
  } else if (varName == u"PrsDescr") {
    // The description without its leading patient key: from the blank after the first comma.
    const int comma = FPrsDescr.indexOf(QStringLiteral(", "));
    value = comma < 0 ? FPrsDescr : FPrsDescr.mid(comma + 1);
  } else if (varName == u"UchCd") {
    value = TmpValue(QStringLiteral("SELECT PersU.UCH_CD FROM PERSON Pers LEFT OUTER JOIN PERSUCH PersU ON "
                                    "(PersU.PRSUCH_ID = Pers.PRSUCH_ID) WHERE (Pers.PRS_CD = :PRS_CD)"),
                     {{QStringLiteral("PRS_CD"), FPrsCd}});
  } else if (varName == u"DoctDescr") {
    value = DoctDescr();
  } else if (varName == u"DtBeg") {
    value = FDtBeg;
  } else if (varName == u"DtEnd") {
    value = FDtEnd;
  } else if (varName == u"CauseAbsenceName") {
    value = FCauseAbsenceName;
  } else if (varName == u"MdDirNameGrp") {
    value = MdDirGrpText(true);
  } else if (varName == u"MdDirDescrGrp") {
    value = MdDirGrpText(false);
  } else if (varName == u"StatusPreasens") {
    value = StatusPraesensText();
  } else if (varName == u"PersStat") {
    value = IsPrsHealthy(FVisMdCd) ? QStringLiteral("Здоров, жалоб нет") : QStringLiteral("Болен");
  } else if (varName == u"UslName") {
    // The name is given when the visit has exactly one service; with none or several the fixed
    // text below is printed.
    const bool one = TmpValue(QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = :VISMD_CD"), vis).toInt() == 1;
    value = one ? VarToStr(TmpValue(QStringLiteral("SELECT U.USL_NAME FROM VISITUSL VisUsl INNER JOIN USL U ON "
                                                   "(U.USL_CD = VisUsl.USL_CD) WHERE VisUsl.VISMD_CD = :VISMD_CD"),
                                    vis))
                : QStringLiteral("Услуга не определена");
  } else if (varName == u"DSMainDescr") {
    value = VarToStr(TmpValue(
        QStringLiteral("SELECT Dgns.DS_NAME_JOIN FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = "
                       "VisMed.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN "
                       "DIAGNS Dgns ON (Dgns.DSUN_CD = VisDS.DSUN_CD) WHERE (VisUsl.VISMD_CD = :VISMD_CD) AND "
                       "(VisDS.DSTP_CD = 1)"),
        vis));
  } else if (varName == u"FeedTpName") {
    QString name;
    // With the visit row closed a null id is looked up, so the print does not touch a closed
    // table.
    EnumName("clDSFeedTp", "FDTP_ID", "FDTP_NAME", FVisMed->Active() ? F(FVisMed, "FDTP_ID")->Value() : VarNull(), name);
    value = name;
  }
}
