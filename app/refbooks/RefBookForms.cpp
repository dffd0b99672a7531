/*
 * Ties the class names of the reference windows to their types, so that a window can be opened
 * from a text name without the caller including its header. RegisterRefBookForms has to run before
 * the first such opening. The call takes the type and the string separately, so the compiler does
 * not check that they agree. Here each string repeats its class name exactly, and a new line must
 * do the same. Dialogs that need more than an owner, such as TfrmLoadKladr with its data object,
 * are not in this list.
 */
#include "RefBookForms.h"

#include "FormRegistry.h"
#include "RefCategAge.h"
#include "RefContr.h"
#include "RefDispCause.h"
#include "RefDSChar2.h"
#include "RefHospGoal.h"
#include "RefInsCmp.h"
#include "RefJob.h"
#include "RefPodr.h"
#include "RefSizeQtty.h"
#include "RefSpcOccur.h"
#include "RefTypePay.h"
#include "RefUsl.h"
#include "RefUslGrp.h"
#include "RefWorkEnv.h"
#include "OssidTpCrit.h"
#include "RefOssidTp.h"
#include "RefDiagns.h"
#include "RefOper.h"
#include "RefCSG.h"
#include "RefMedPersSet.h"
#include "RefMedThrSch.h"
#include "RefResInsp.h"
#include "RefLPU.h"
#include "RefMdSpc.h"
#include "RefMedPrep.h"
#include "DatedBook.h"
#include "OncMark.h"
#include "CDLMethod.h"
#include "RefPayMethod.h"
#include "RefPolicyTp.h"
#include "RefRCCW.h"
#include "RefFamRel.h"
#include "RefHTMethod.h"
#include "RefDispTp.h"
#include "RefRsltSluchDisp.h"
#include "RefPrfMed.h"
#include "RefRegion.h"
#include "EPMRTp.h"
#include "EPMRTpGrp.h"
#include "EPMRInd.h"
#include "RefReg72.h"
#include "Kladr.h"
#include "RefProfess.h"
#include "RefPrvlg.h"
#include "RefSocSt.h"
#include "RefUslTp.h"
#include "RefPersName.h"
#include "RefDocum.h"
#include "RefSuffix.h"
#include "RefDocumPers.h"
#include "RefDSErr.h"
#include "RefMedHlpTp.h"
#include "RefRsltObr.h"
#include "RefIshodZab.h"
#include "RefDSSmlr.h"
#include "RefVisGoal.h"
#include "RefHoliday.h"
#include "RefPayKind.h"
#include "RefCategJob.h"
#include "RefDSTp.h"
#include "RefPrfBed.h"
#include "DoctorBook.h"
#include "RepName.h"
#include "ChldRecom.h"
#include "DoctorGroupBook.h"
#include "GrpZdPtn.h"
#include "RefTmplMedExm.h"
#include "RefProgramUsl.h"

// Each reference window of the area is added here by its class name, as
// RegisterFormClass<TfrmRefXxx>("TfrmRefXxx"); the main menu's command
// table opens it by that name (and enables its command once registered).
void RegisterRefBookForms() {
  // The name is matched as text, so renaming a class means changing the template argument, the
  // string and the command table together; the compiler reports only the first.
  RegisterFormClass<TfrmRefTypePay>(QStringLiteral("TfrmRefTypePay"));
  RegisterFormClass<TfrmRefContr>(QStringLiteral("TfrmRefContr"));
  RegisterFormClass<TfrmRefSizeQtty>(QStringLiteral("TfrmRefSizeQtty"));
  RegisterFormClass<TfrmRefSpcOccur>(QStringLiteral("TfrmRefSpcOccur"));
  // The trailing digit belongs to the class name and has to stay in the string.
  RegisterFormClass<TfrmRefDSChar2>(QStringLiteral("TfrmRefDSChar2"));
  RegisterFormClass<TfrmRefHospGoal>(QStringLiteral("TfrmRefHospGoal"));
  // The shown list windows take their queries from gDtMdRef in their constructors, so the
  // reference data module must exist by the time a window is opened.
  RegisterFormClass<TfrmRefCategAge>(QStringLiteral("TfrmRefCategAge"));
  RegisterFormClass<TfrmRefUslGrp>(QStringLiteral("TfrmRefUslGrp"));
  // This window derives from TfrmRefStd, while the other list windows shown derive from
  // TfrmRefPattern; registration is the same for both, since either can be constructed from an
  // owner alone.
  RegisterFormClass<TfrmRefDispCause>(QStringLiteral("TfrmRefDispCause"));
  RegisterFormClass<TfrmRefInsCmp>(QStringLiteral("TfrmRefInsCmp"));
  RegisterFormClass<TfrmRefJob>(QStringLiteral("TfrmRefJob"));
  // This is the department list; the editor of a single department, TfrmPodrEdt, is not
  // registered, because it also needs its module set before it is shown.
  RegisterFormClass<TfrmRefPodr>(QStringLiteral("TfrmRefPodr"));
  RegisterFormClass<TfrmRefUsl>(QStringLiteral("TfrmRefUsl"));
  RegisterFormClass<TfrmRefWorkEnv>(QStringLiteral("TfrmRefWorkEnv"));
  // The names of this pair are built differently: the first carries "Ref" after "Tfrm", the second
  // does not.
  RegisterFormClass<TfrmRefOssidTp>(QStringLiteral("TfrmRefOssidTp"));
  RegisterFormClass<TfrmOssidTpCrit>(QStringLiteral("TfrmOssidTpCrit"));
  RegisterFormClass<TfrmRefDiagns>(QStringLiteral("TfrmRefDiagns"));
  RegisterFormClass<TfrmRefOper>(QStringLiteral("TfrmRefOper"));
  RegisterFormClass<TfrmRefCSG>(QStringLiteral("TfrmRefCSG"));
  RegisterFormClass<TfrmRefMedThrSch>(QStringLiteral("TfrmRefMedThrSch"));
  RegisterFormClass<TfrmRefMedPersSet>(QStringLiteral("TfrmRefMedPersSet"));
  RegisterFormClass<TfrmRefResInsp>(QStringLiteral("TfrmRefResInsp"));
  RegisterFormClass<TfrmRefLPU>(QStringLiteral("TfrmRefLPU"));
  // No included header bears this name, so look for the class by its declaration and not by a file
  // name.
  RegisterFormClass<TfrmRefMedSpec>(QStringLiteral("TfrmRefMedSpec"));
  RegisterFormClass<TfrmRefMedPrep>(QStringLiteral("TfrmRefMedPrep"));
  // The ten classes from here to TfrmReasIntrCase have no include of their own name; they are
  // declared in headers named otherwise. Removing an include that looks unrelated can therefore
  // break these lines.
  RegisterFormClass<TfrmOncCntr>(QStringLiteral("TfrmOncCntr"));
  RegisterFormClass<TfrmOncStage>(QStringLiteral("TfrmOncStage"));
  RegisterFormClass<TfrmOncTumor>(QStringLiteral("TfrmOncTumor"));
  RegisterFormClass<TfrmOncNode>(QStringLiteral("TfrmOncNode"));
  RegisterFormClass<TfrmOncMetsts>(QStringLiteral("TfrmOncMetsts"));
  RegisterFormClass<TfrmOncReason>(QStringLiteral("TfrmOncReason"));
  RegisterFormClass<TfrmKindEmploy>(QStringLiteral("TfrmKindEmploy"));
  RegisterFormClass<TfrmPlaceVisit>(QStringLiteral("TfrmPlaceVisit"));
  RegisterFormClass<TfrmCoeffDiffTreat2>(QStringLiteral("TfrmCoeffDiffTreat2"));
  RegisterFormClass<TfrmReasIntrCase>(QStringLiteral("TfrmReasIntrCase"));
  // From here the classes again have headers of their own name.
  RegisterFormClass<TfrmOncMark>(QStringLiteral("TfrmOncMark"));
  RegisterFormClass<TfrmCDLMethod>(QStringLiteral("TfrmCDLMethod"));
  RegisterFormClass<TfrmRefPayMethod>(QStringLiteral("TfrmRefPayMethod"));
  RegisterFormClass<TfrmRefPolicyTp>(QStringLiteral("TfrmRefPolicyTp"));
  RegisterFormClass<TfrmRefRCCW>(QStringLiteral("TfrmRefRCCW"));
  RegisterFormClass<TfrmRefFamRel>(QStringLiteral("TfrmRefFamRel"));
  RegisterFormClass<TfrmRefHTMethod>(QStringLiteral("TfrmRefHTMethod"));
  RegisterFormClass<TfrmRefDispTp>(QStringLiteral("TfrmRefDispTp"));
  RegisterFormClass<TfrmRefRsltSluchDisp>(QStringLiteral("TfrmRefRsltSluchDisp"));
  RegisterFormClass<TfrmRefPrfMed>(QStringLiteral("TfrmRefPrfMed"));
  // This name and the next one differ only at the end. Swapping two such strings would still
  // compile, but a command would then open the wrong window.
  RegisterFormClass<TfrmRefRegion>(QStringLiteral("TfrmRefRegion"));
  RegisterFormClass<TfrmRefReg72>(QStringLiteral("TfrmRefReg72"));
  // This is the classifier window, not the load dialog TfrmLoadKladr.
  RegisterFormClass<TfrmKladr>(QStringLiteral("TfrmKladr"));
  RegisterFormClass<TfrmRefProfess>(QStringLiteral("TfrmRefProfess"));
  RegisterFormClass<TfrmRefPrvlg>(QStringLiteral("TfrmRefPrvlg"));
  RegisterFormClass<TfrmRefSocSt>(QStringLiteral("TfrmRefSocSt"));
  RegisterFormClass<TfrmRefUslTp>(QStringLiteral("TfrmRefUslTp"));
  RegisterFormClass<TfrmRefPersName>(QStringLiteral("TfrmRefPersName"));
  RegisterFormClass<TfrmRefDocum>(QStringLiteral("TfrmRefDocum"));
  RegisterFormClass<TfrmRefSuffix>(QStringLiteral("TfrmRefSuffix"));
  RegisterFormClass<TfrmRefDocumPers>(QStringLiteral("TfrmRefDocumPers"));
  RegisterFormClass<TfrmRefDSErr>(QStringLiteral("TfrmRefDSErr"));
  RegisterFormClass<TfrmRefMedHlpTp>(QStringLiteral("TfrmRefMedHlpTp"));
  RegisterFormClass<TfrmRefRsltObr>(QStringLiteral("TfrmRefRsltObr"));
  RegisterFormClass<TfrmRefIshodZab>(QStringLiteral("TfrmRefIshodZab"));
  RegisterFormClass<TfrmRefDSSmlr>(QStringLiteral("TfrmRefDSSmlr"));
  RegisterFormClass<TfrmRefVisGoal>(QStringLiteral("TfrmRefVisGoal"));
  RegisterFormClass<TfrmRefHoliday>(QStringLiteral("TfrmRefHoliday"));
  RegisterFormClass<TfrmRefPayKind>(QStringLiteral("TfrmRefPayKind"));
  RegisterFormClass<TfrmRefCategJob>(QStringLiteral("TfrmRefCategJob"));
  RegisterFormClass<TfrmRefDSTp>(QStringLiteral("TfrmRefDSTp"));
  RegisterFormClass<TfrmRefPrfBed>(QStringLiteral("TfrmRefPrfBed"));
  // Ten more classes without a header of their own name, down to TfrmEpicrDpzn. Their names also
  // lack the "Ref" part, so a search for "TfrmRef" misses them.
  RegisterFormClass<TfrmAnamnez>(QStringLiteral("TfrmAnamnez"));
  RegisterFormClass<TfrmNPR>(QStringLiteral("TfrmNPR"));
  RegisterFormClass<TfrmNPR46>(QStringLiteral("TfrmNPR46"));
  RegisterFormClass<TfrmFuncSost>(QStringLiteral("TfrmFuncSost"));
  RegisterFormClass<TfrmRezistent>(QStringLiteral("TfrmRezistent"));
  RegisterFormClass<TfrmComplaint>(QStringLiteral("TfrmComplaint"));
  RegisterFormClass<TfrmGarmonich>(QStringLiteral("TfrmGarmonich"));
  RegisterFormClass<TfrmCircHead>(QStringLiteral("TfrmCircHead"));
  RegisterFormClass<TfrmSomatich>(QStringLiteral("TfrmSomatich"));
  RegisterFormClass<TfrmEpicrDpzn>(QStringLiteral("TfrmEpicrDpzn"));
  RegisterFormClass<TfrmRepName>(QStringLiteral("TfrmRepName"));
  RegisterFormClass<TfrmChldRecom>(QStringLiteral("TfrmChldRecom"));
  // These four, down to TfrmPkzPov, are likewise declared in a header with another name. Keep
  // TfrmPkzNPR and TfrmPkzNPR46 apart from TfrmNPR and TfrmNPR46 above: they are separate classes.
  RegisterFormClass<TfrmDocPattern>(QStringLiteral("TfrmDocPattern"));
  RegisterFormClass<TfrmPkzNPR>(QStringLiteral("TfrmPkzNPR"));
  RegisterFormClass<TfrmPkzNPR46>(QStringLiteral("TfrmPkzNPR46"));
  RegisterFormClass<TfrmPkzPov>(QStringLiteral("TfrmPkzPov"));
  RegisterFormClass<TfrmGrpZdPtn>(QStringLiteral("TfrmGrpZdPtn"));
  RegisterFormClass<TfrmRefTmplMedExm>(QStringLiteral("TfrmRefTmplMedExm"));
  RegisterFormClass<TfrmRefProgramUsl>(QStringLiteral("TfrmRefProgramUsl"));
  // This name is the beginning of the next one, so a search for it finds both lines.
  RegisterFormClass<TfrmEPMRTp>(QStringLiteral("TfrmEPMRTp"));
  RegisterFormClass<TfrmEPMRTpGrp>(QStringLiteral("TfrmEPMRTpGrp"));
  RegisterFormClass<TfrmEPMRInd>(QStringLiteral("TfrmEPMRInd"));
}
