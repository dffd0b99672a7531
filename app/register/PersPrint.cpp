// The register window's prints: the patient's documents and the card and
// coupon prints, through the user-report and standard-report launchers with
// the parameter block filled from the current patient or card.
#include "Pers.h"

#include "AppDef.h"
#include "DBGridEh.h"
#include "BrindleProc.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "PlugInPrm.h"
#include "PrmPrsRepres.h"
#include "UnPerson.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VarUtils.h"
#include "ViewHspLst.h"

#include <QAction>
#include <QToolButton>
#include <memory>


// Drives the plain patient prints. Standard selects the launcher and Number is the report's number
// within it, so the same number can stand for different reports: 29 here goes to VantrelRunReport,
// 29 in PersCrdPrints to BrindleRunReport. Numbers are cast to uint8_t when launched and must stay
// within 0 to 255. The table is static because the print actions keep references to its rows.
const std::vector<TPersPrint> &PersPrints() {
  // Extra: 0 none, 1 DtRep the work date, 2 TppId the OMS payment type,
  // 3 Dt the work date and the payer dialog's help topic.
  static const std::vector<TPersPrint> prints = {
      {"actPersConsentMedKVD", "Согласие на медицинское вмешательство (КВД)", false, 14, 0},
      {"actPersConsentPMU", "Согласие на оказание платных медицинских услуг", false, 15, 0},
      {"actPersConsentVaccin", "Согласие на профилактическую прививку", false, 18, 0},
      {"actPersDenialVaccin", "Отказ от профилактической прививки", false, 21, 0},
      {"actRepPrsConsentPsych", "Согласие на психиатрическое освидетельствование", false, 22, 0},
      {"actRepPrsRefusalPsych", "Отказ от психиатрического освидетельствования", false, 23, 0},
      {"actPersConsentCovid19", "Согласие на проведение обследования на COVID-19 ", false, 25, 0},
      {"actContractUslCrPrs", "Список услуг оказанных по договору", false, 138, 0},
      {"actRepPrsMedCertifIll", "Справка о болезни", false, 24, 1},
      {"actRepPrsMedCertifOMS", "Справка об оказанных услугах по ОМС", true, 29, 2},
      {"actRepPrsMedCertifPay", "Справка об оплате медицинских услуг", true, 30, 3},
      {"actRepPrsMedRef086", "Медицинская справка (форма № 086/у)", true, 32, 0},
  };
  return prints;
}

// Drives the prints that start from a card row. Kind decides which parameters PrintCrdExecute
// fills, and the flag before it sets the page number to 1. Two rows may share a report: 43 is
// printed with the card's data as kind 2 and as a blank as kind 3.
const std::vector<TPersCrdPrint> &PersCrdPrints() {
  // Kind: 0 card fields, 1 no field, 2 coupon of the card, 3 blank coupon.
  static const std::vector<TPersCrdPrint> prints = {
      {"actPersCrdAmb", "Печать титульного листа медицинской карты амбулаторного больного", 26, false, 0},
      {"actPersCrdAmbExt", "Расширенный титульный лист медицинской карты амбулаторного больного ", 27, false, 0},
      {"actPersCrdAmb255",
       "Титульный лист медицинской карты амбулаторного больного по приказу №255 от 22.11.2004", 28, true, 0},
      {"actPersCrdAmb834",
       "Титульный лист медицинской карты амбулаторного больного (приказ №834н от 15.12.2014)", 29, true, 0},
      {"actPersCrdAmb255_2",
       "Титульный лист медицинской карты амбулаторного больного по приказу №255 от 22.11.2004 для детей", 31, false,
       0},
      {"actPersCrdAmbPay", "Титульный лист медицинской карты амбулаторного больного (платные услуги)", 32, false, 0},
      {"actPersCrdStom", "Печать титульного листа медицинской карты стоматологического больного", 33, false, 0},
      {"actPersCrdAmb065U",
       "Титульный лист медицинской карты амбулаторного больного (учетная форма №065у)", 34, false, 0},
      {"actPersCrdAmb1006n",
       "Титульный лист медицинской карты амбулаторного больного по приказу №1006н от 03.12.2012", 35, false, 0},
      {"actPersCrdDDGSPrint",
       "Карта учета дополнительной диспансеризации для государственных и муниципальных служащих", 36, true, 0},
      {"actPersCrdDDRGPrint", "Карта учета дополнительной диспансеризации для работающих граждан", 37, true, 0},
      {"actPersPaspZdor", "Заполнение титульного листа паспорта здоровья", 39, false, 0},
      {"actPersCrdDSEndLst", "Лист записи заключительных (уточненных) диагнозов", 38, false, 1},
      {"actPersTalonAmb834", "Талон амбулаторного пациента (приказ №834н от 15.12.2014)", 43, true, 2},
      {"actPersTalonAmb834DRAVIK", "Талон амбулаторного пациента (приказ №834н от 15.12.2014) DRAVIK ", 44, true, 2},
      {"actPersTalonAmb834Empty", "Чистый талон амбулаторного пациента (приказ №834н от 15.12.2014)", 43, true, 3},
  };
  return prints;
}

// Each row holds two report numbers, first the one for a patient who signs in person, then the one
// for a representative. PrintSignedExecute recognises two of the rows by the first number, 10 and
// 12, so renumbering these must be matched there.
const std::vector<TPersSignedPrint> &PersSignedPrints() {
  static const std::vector<TPersSignedPrint> prints = {
      {"actPersConsentPrint", "Согласие на обработку персональных данных", 10, 11},
      {"actPersConsentMed", "Согласие на медицинское вмешательство", 12, 13},
      {"actPersConsentVIC", "Согласие освидетельствования на ВИЧ-инфекцию", 16, 17},
      {"actPersDenialMed", "Отказ от медицинского вмешательства", 19, 20},
  };
  return prints;
}

// Creates the actions first and the menus last, because the menus refer to the actions by name.
// The lambdas capture the table row by reference, which holds since the tables live as long as the
// program.
void TfrmPers::BuildPrintActions() {
  for (const TPersSignedPrint &p : PersSignedPrints())
    AddPersAction(p.Name, QString::fromUtf8(p.Caption), QKeySequence(), [this, &p] { PrintSignedExecute(p); });
  // Changes the text of the action alone; the dialog opened by PrintSignedExecute is still titled
  // with the caption from the table.
  PersAction("actPersConsentVIC")->setText(QStringLiteral("Согласие на проведение обследования на ВИЧ-инфекцию"));
  for (const TPersPrint &p : PersPrints())
    AddPersAction(p.Name, QString::fromUtf8(p.Caption), QKeySequence(), [this, &p] { PrintExecute(p); });
  AddPersAction("actPersDirPrint", QStringLiteral("Направление на исследование крови в ЦКДЛ"), QKeySequence(),
                [this] { actPersDirPrintExecute(); });
  for (const TPersCrdPrint &p : PersCrdPrints())
    AddPersAction(p.Name, QString::fromUtf8(p.Caption), QKeySequence(), [this, &p] { PrintCrdExecute(p); });
  PersAction("actPersCrdAmb")->setText(QStringLiteral("Титульный лист медицинской карты амбулаторного больного"));
  PersAction("actPersCrdStom")->setText(QStringLiteral("Титульный лист медицинской карты стоматологического больного"));
  // The menu has its own order, independent of the tables. A print added to a table gets an action
  // from the loops above but must also be listed here to appear in the menu.
  pmPersPrint = BuildPersMenu("pmPersPrint",
                              {"actPersConsentPrint", "actPersConsentMed", "actPersDenialMed", "-",
                               "actPersConsentMedKVD", "actPersConsentVIC", "actPersConsentPMU", "-",
                               "actPersConsentVaccin", "actPersDenialVaccin", "-", "actRepPrsConsentPsych",
                               "actRepPrsRefusalPsych", "-", "actPersConsentCovid19", "-", "actContractUslCrPrs",
                               "actRepPrsMedCertifOMS", "actRepPrsMedCertifPay", "actRepPrsMedCertifIll",
                               "actRepPrsMedRef086", "actPersDirPrint"});
  pmPersCrdPrint = BuildPersMenu("pmPersCrdPrint",
                                 {"actPersCrdAmb", "actPersCrdAmbPay", "actPersCrdAmbExt", "actPersCrdAmb255",
                                  "actPersCrdAmb834", "actPersCrdAmb255_2", "actPersCrdAmb1006n", "actPersCrdAmb065U",
                                  "actPersCrdStom", "actPersTalonAmb834", "actPersTalonAmb834DRAVIK",
                                  "actPersTalonAmb834Empty", "actPersCrdDSEndLst", "-", "actPersCrdDDRGPrint",
                                  "actPersCrdDDGSPrint", "actPersPaspZdor"});
}

void TfrmPers::UpdatePrintActions() {
  const bool patient = HasPatient();
  TDataSet *crd = DtMdPers->IBqryPersCrd;
  // Card prints need both a patient and a card row, and that includes the blank coupon, which
  // takes no data from the card.
  const bool card = patient && crd->Active() && !crd->IsEmpty();
  for (const TPersPrint &p : PersPrints()) PersAction(p.Name)->setEnabled(patient);
  for (const TPersSignedPrint &p : PersSignedPrints()) PersAction(p.Name)->setEnabled(patient);
  for (const TPersCrdPrint &p : PersCrdPrints()) PersAction(p.Name)->setEnabled(card);
  PersAction("actPersDirPrint")->setEnabled(patient);
  // The drop-downs follow the edit actions of their grids.
  if (tlBtnPersPrint) tlBtnPersPrint->setEnabled(patient);
  // The buttons are tested for null, so this may run while they do not exist.
  if (tlBtnPersCrdPrint) tlBtnPersCrdPrint->setEnabled(card);
}

// The blood-test referral blank of the current patient, shown to be
// completed and printed.
void TfrmPers::actPersDirPrintExecute() {
  if (!HasPatient()) return;
  // This form bypasses gReportPrm and the report launchers: the data is copied into a local block,
  // handed to the viewer and shown modally, so both locals outlive its use.
  TPrsDirData data;
  DtMdPers->FillHspLstData(data);
  TfrmViewHspLst view(this);
  view.SetKind(TfrmViewHspLst::kPrsDir);
  view.SetPrsDirData(data);
  view.exec();
}

// Fills the global gReportPrm and starts the report. The block is shared by all prints and keeps
// its values between them, so whatever a report depends on has to be set before the launch.
void TfrmPers::PrintExecute(const TPersPrint &print) {
  if (!HasPatient() || ReportBuildRefused()) return;
  // The patient alone: no representative or contract of an earlier print.
  gReportPrm.PrsCd = CurrentPrsCd();
  gReportPrm.PrsRepresId = -1;
  gReportPrm.CntrctId.Set(VarNull());
  // DtRep, TppId and Dt are written just for the rows whose Extra asks for them; for the other
  // rows they keep what an earlier print left.
  if (print.Extra == 1) gReportPrm.DtRep = DateToPrm(WorkDate());
  // Falls back to 0 when the global variables are not loaded.
  if (print.Extra == 2) gReportPrm.TppId = gGlbVar ? gGlbVar->TppCdOms : 0;
  QString text;
  if (print.Extra == 3) {
    gReportPrm.Dt = DateToPrm(WorkDate());
    // Builds a topic address inside the help file: with a help file named app.chm the text is
    // app.chm::/Prs.htm#PrsMedCertifPay>main. For the other prints the text stays empty.
    text = QStringLiteral("%1::/Prs.htm#PrsMedCertifPay>main").arg(AppHelpFile());
  }
  if (print.Standard)
    VantrelRunReport(DtMdObj->Database(), std::uint8_t(print.Number), 0, text);
  else
    BrindleRunReport(DtMdObj->Database(), std::uint8_t(print.Number), 0, text);
}

void TfrmPers::PrintCrdExecute(const TPersCrdPrint &print) {
  TDataSet *crd = DtMdPers->IBqryPersCrd;
  // Repeats the conditions of UpdatePrintActions, since the field reads below need a current card
  // row.
  if (!HasPatient() || !crd->Active() || crd->IsEmpty() || ReportBuildRefused()) return;
  auto text = [crd](const char *name) { return VarToStr(crd->FieldValue(QLatin1String(name))); };
  // Kind 1 falls to the default branch: the report is started without any card field being set.
  switch (print.Kind) {
  case 0:
    // A code that is empty or not a number becomes -1.
    gReportPrm.PrsCd = int(VarToIntDef(crd->FieldValue(QStringLiteral("PRS_CD")), -1));
    gReportPrm.PodrId = int(VarToIntDef(crd->FieldValue(QStringLiteral("PODR_ID")), -1));
    gReportPrm.PrsCrdNmb.Set(text("PRSCRD_NMB"));
    gReportPrm.PrsCrdSuffCd.Set(text("PRSCRD_SUFF_CD"));
    break;
  case 2:
  case 3:
    // Doctor, specialty and diagnosis are cleared for both coupon kinds, so values left in the
    // shared block by other work don't get onto the coupon.
    gReportPrm.DoctCd.Set(QString());
    gReportPrm.MdSpcCd = -1;
    gReportPrm.DSUnCd.Set(QString());
    // A blank coupon passes -1 and empty numbers in place of the card's data; skipping the
    // assignments instead would print the previous patient.
    gReportPrm.PrsCd = print.Kind == 3 ? -1 : int(VarToIntDef(crd->FieldValue(QStringLiteral("PRS_CD")), -1));
    // Coupons take PrsCrdNmb from C_PRSCRD_NMB_EXT, while the title pages in kind 0 take it from
    // PRSCRD_NMB and pass the suffix separately.
    gReportPrm.PrsCrdNmb.Set(print.Kind == 3 ? QString() : text("C_PRSCRD_NMB_EXT"));
    gReportPrm.PrsCrdNmbExt.Set(print.Kind == 3 ? QString() : text("PRSCRD_NMB_EXT"));
    break;
  default:
    break;
  }
  // Set for the flagged rows alone; the other prints leave PageNmb as it was.
  if (print.PageOne) gReportPrm.PageNmb = 1;
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(print.Number), 0, QString());
}

// A document signed by the patient or a representative: who signs, the
// date and, for the medical-intervention consent, the two-sided print are
// asked first.
void TfrmPers::PrintSignedExecute(const TPersSignedPrint &print) {
  if (!HasPatient() || ReportBuildRefused()) return;
  TPerson *person = DtMdPers->Person;
  const bool consentMed = print.Self == 12;
  // The personal-data consent loads the patient by id as of the work date; the other documents
  // take the patient from the current grid row. If either way fails, the print ends without a
  // message from here.
  if (print.Self == 10) {
    person->SetId(CurrentPrsCd());
    if (!person->LoadOnDate(WorkDate())) return;
  } else if (!person->AssignFromDataSet(DtMdPers->IBqryPers, WorkDate())) {
    return;
  }
  std::unique_ptr<TfrmPrmPrsRepres> dlg(TFormBase::CreateObj<TfrmPrmPrsRepres>(nullptr, DtMdObj));
  // Cleared before the dialog, so a representative or contract from an earlier print can't carry
  // over when the patient signs. After a cancel these two stay cleared, while patient and date are
  // still unchanged.
  gReportPrm.PrsRepresId = -1;
  gReportPrm.CntrctId.Set(VarNull());
  dlg->setWindowTitle(QString::fromUtf8(print.Caption));
  // The dialog starts with the two-sided choice of the last print, and the answer is stored back
  // after OK, so it is remembered for the next consent.
  if (consentMed) dlg->SetDuplexPrint(gReportPrm.IsDuplexPrint);
  dlg->SetPerson(person);
  if (dlg->exec() != QDialog::Accepted) return;
  gReportPrm.PrsCd = person->Id();
  // The report carries the date chosen in the dialog, not the work date.
  gReportPrm.DtRep = DateToPrm(dlg->DtConsent());
  if (consentMed) gReportPrm.IsDuplexPrint = dlg->IsDuplexPrint();
  int number = print.Self;
  // Kind 0 is the patient. For the medical-intervention consent that launches report 12; any other
  // signer stores the representative's code and launches 13 instead.
  if (dlg->SubjKind() != 0) {
    gReportPrm.PrsRepresId = dlg->PrsCdRepres();
    number = print.Repres;
  }
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(number), 0, QString());
}
