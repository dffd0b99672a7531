// The document prints of the report data module: the examination direction
// sheets of a case or a contract (composed page by page while the report
// prepares), the outpatient coupon and the outpatient card; and the slot
// entries of these reports.
#include "BrindleIntfObj.h"
#include "BrindleRepSlots.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DMBrindleRows.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepReport.h"
#include "RepText.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <map>

namespace {
// Opens query on sql with its parameters set by bind.
void brDocOpen(TIBQuery& query, const QString& sql, const std::function<void(TIBQuery&)>& bind = nullptr) {
  // Closing first lets the callers run one query object through several statements in turn. The
  // values are bound after the SQL is set, because the parameter names come from that text, and
  // before Open, which runs it.
  query.Close();
  query.SetSQL(sql);
  // A statement without parameters is opened with no bind function, as the list of DSCHAR is.
  if (bind) bind(query);
  query.Open();
}

// Reads a field as text. Callers test the result with isEmpty, so a NULL and an empty string are
// treated alike.
QString brDocStr(TDataSet* ds, const char* field) { return VarToStr(ds->FieldValue(QLatin1String(field))); }

// "Surname N. P.": the surname and the first letters of name and patronymic;
// empty without a surname.
QString brDocDoctShort(const QString& surname, const QString& name, const QString& patronymic) {
  // A case or contract without a doctor gives NULL names through the outer joins. This return
  // keeps the bare dots of the pattern off the sheet.
  if (surname.trimmed().isEmpty()) return QString();
  return QStringLiteral("%1 %2. %3.").arg(surname, name.left(1), patronymic.left(1));
}

// "Surname Name Patronymic, sex, birth date".
QString brDocPrsDescr(TDataSet* ds) {
  // The date is tested before toDate. A missing birth date leaves the last part empty while the
  // commas of the pattern stay.
  const QVariant birth = ds->FieldValue(QStringLiteral("PRS_DT_BITH"));
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(brDocStr(ds, "PRS_SURNAME"), brDocStr(ds, "PRS_NAME"), brDocStr(ds, "PRS_PATRONYMIC"),
           brDocStr(ds, "PRS_SEX"), VarIsClear(birth) ? QString() : DateToStr(birth.toDate()));
}

// The card number text: the trimmed prefix and ".", the number, "." and the
// trimmed suffix (prefix and suffix only when not empty).
QString brDocCrdNmbText(const QString& prefix, const QString& nmb, const QString& suffix) {
  // Prefix " A ", number "123" and no suffix give "A.123"; with suffix "X" the text is "A.123.X".
  // The number itself is not trimmed.
  const QString pref = prefix.trimmed(), suff = suffix.trimmed();
  return QStringLiteral("%1%2%3").arg(pref.isEmpty() ? QString() : pref + QLatin1Char('.'), nmb,
                                      suff.isEmpty() ? QString() : QLatin1Char('.') + suff);
}

// A text of data made literal for a report text ("[" would open an expression).
QString brDocLiteral(const QString& text) {
  // Doubling the bracket turns "a[b]" into "a[[b]". Texts that are meant to hold an expression,
  // such as the doctor field of form 20, must not pass through here.
  QString t = text;
  return t.replace(QLatin1Char('['), QStringLiteral("[["));
}

// The rows a direction sheet adds to its template: at 8 pt, so that a line
// stands whole in the form's 4 mm rows; a service row is 93 mm wide and as
// tall as its lines, at least 4 mm.
constexpr double kMdExmDirServiceWidthMm = 93;
// One font serves both the measuring in MdExmDirServiceHeight and the drawing in
// MdExmDirManualBuild. With two different fonts the computed heights would no longer fit the
// printed lines.
TRepFont MdExmDirRowFont() {
  TRepFont f;
  f.Size = 8;
  return f;
}
// The page split in OpenMdExmDirDS and the drawing in MdExmDirManualBuild both take their heights
// from here. They have to pass the same "code name" text, or rows would be counted on a page with
// one height and drawn with another.
double MdExmDirServiceHeight(const QString& text) {
  // The text is wrapped at the row width and its lines are measured. A line lower than 4 mm still
  // gives 4, and lines of 9.5 mm together give 9.5.
  return qMax(4.0, RepLinesHeight(RepLayoutText(text, MdExmDirRowFont(), kMdExmDirServiceWidthMm, true)));
}

// The counterpart of brDocSuffixCond. Both test the suffix with VarIsClear, so :SUFF is bound
// exactly when the condition names it; change the two together.
void brDocBindSuffix(TIBQuery& q, const QVariant& suffix) {
  if (!VarIsClear(suffix)) q.ParamByName(QStringLiteral("SUFF")).SetAsString(suffix.toString());
}

// A comparison with NULL is not true in SQL, so a card without a suffix has to be looked for with
// IS NULL. The text returned then has no parameter.
QString brDocSuffixCond(const QVariant& suffix) {
  return VarIsClear(suffix) ? QStringLiteral("(C.PRSCRD_SUFF_CD IS NULL)")
                            : QStringLiteral("(C.PRSCRD_SUFF_CD = CAST(:SUFF AS VARCHAR(5)))");
}

// Binds the card of the patient: :PRS_CD, :PODR_ID, :NMB and the suffix.
void brDocBindCard(TIBQuery& q, const QVariant& prsCd, const QVariant& podrId, const QString& nmb,
                   const QVariant& suffix) {
  // The statement must name these three parameters, as both outpatient card selects do. The suffix
  // is bound apart, because its parameter is there only for a card that has one.
  q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
  q.ParamByName(QStringLiteral("PODR_ID")).SetAsVariant(podrId);
  q.ParamByName(QStringLiteral("NMB")).SetAsString(nmb);
  brDocBindSuffix(q, suffix);
}

// The privilege document text of the card row in edit, and the social
// status name where the place of work is empty.
void brDocSetPrvlgJob(TDataSet* ds) {
  // The row must already be in edit or insert state, and the caller posts it. The dataset needs
  // the PRSPRVLG, PRSSCST_JOB_NAME, SCST_NAME and DOC_PRVLG_DESCR fields, which both card selects
  // supply.
  const QString ser = brDocStr(ds, "PRSPRVLG_SER"), nmb = brDocStr(ds, "PRSPRVLG_NMB");
  // Either a series or a number is enough to print the document. With both empty the description
  // stays NULL, so no bare captions appear on the card.
  if (!ser.isEmpty() || !nmb.isEmpty()) {
    const QVariant dt = ds->FieldValue(QStringLiteral("PRSPRVLG_DT_BEG"));
    ds->FieldByName(QStringLiteral("DOC_PRVLG_DESCR"))
        ->SetValue(QStringLiteral("Серия: %1, №: %2 Дата: %3")
                       .arg(ser, nmb, VarIsClear(dt) ? QString() : DateToStr(dt.toDate())));
  }
  // A place of work that is filled in wins. The social status name is written over an empty one,
  // so the same printed field serves people with and without a job.
  if (brDocStr(ds, "PRSSCST_JOB_NAME").isEmpty())
    ds->FieldByName(QStringLiteral("PRSSCST_JOB_NAME"))->SetValue(ds->FieldValue(QStringLiteral("SCST_NAME")));
}

const QString cBrDocPageMain = QStringLiteral("PageMain");
}  // namespace

// ------------------------------------------------------------ direction sheets

TClientDataSet* TDtMdBrindle::OpenMdExmDirDS(const TReportPrm* prm) {
  // Fills two tables in memory: clDSSel gets one row per printed page of each copy, and clDSSelDet
  // the services of those pages. Header code, copy number and page number tie them together. The
  // work runs in order: payment source, patient header, card number, pages, page counts.
  // MdExmDirManualBuild reads both tables later, so their fields and the detail index are a
  // contract between the two methods.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    BrindleClearTable(*clDSSel);
    // Codes are keys of USL (integers); the copy number (own field, last)
    // keeps the pages of every copy apart.
    clDSSel->FieldDefs.Add(QStringLiteral("USL_HDR_ID"), ftInteger);
    // This value picks the form drawn by MdExmDirManualBuild. A clear value means a plain list of
    // services taken from clDSSelDet.
    clDSSel->FieldDefs.Add(QStringLiteral("MDEXMDIR_ID"), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("MDEXMDIR_PAGE_NMB"), ftSmallint);
    // Stays empty while the pages are appended, and is filled by the last pass over the table.
    clDSSel->FieldDefs.Add(QStringLiteral("MDEXMDIR_PAGE_CNT"), ftSmallint);
    // The texts put together for a page are cut with left() in appendPage to the sizes declared
    // here, for example 32 for this field and 240 for the address. Change a size and its cut
    // together.
    clDSSel->FieldDefs.Add(QStringLiteral("PRSCRD_NMB_EXT"), ftString, 32);
    clDSSel->FieldDefs.Add(QStringLiteral("PRSSL_DT_CREATE"), ftDateTime);
    clDSSel->FieldDefs.Add(QStringLiteral("MDEXMDIR_NAME"), ftString, 160);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_SURNAME"), ftString, 40);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_NAME"), ftString, 40);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_PATRONYMIC"), ftString, 40);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_DT_BITH"), ftDateTime);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_SEX"), ftString, 1);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_DESCR"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_AGE"), ftSmallint);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_SNILS"), ftString, 14);
    clDSSel->FieldDefs.Add(QStringLiteral("JOB_NAME_JOIN"), ftString, 1024);
    clDSSel->FieldDefs.Add(QStringLiteral("PRFS_NAME"), ftString, 64);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_ADDR_DESCR_REG"), ftString, 240);
    clDSSel->FieldDefs.Add(QStringLiteral("DCT_DESCR"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("USLTP_ID"), ftInteger);
    clDSSel->FieldDefs.Add(QStringLiteral("SOURCE_PAY_CAPTION"), ftString, 10);
    clDSSel->FieldDefs.Add(QStringLiteral("SOURCE_PAY_DESCR"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("MDEXMDIR_COPY_NMB"), ftSmallint);
    clDSSel->CreateDataSet();
    // The detail table is reused between runs. Its old field and index definitions are dropped
    // first, or the new fields would be added to those of the previous run.
    clDSSelDet->Close();
    clDSSelDet->FieldDefs.Clear();
    clDSSelDet->IndexDefs.Clear();
    // The index name goes together with the index definitions, so that the table is not created
    // while it still refers to an index that is no longer defined.
    clDSSelDet->SetIndexName(QString());
    clDSSelDet->FieldDefs.Add(QStringLiteral("USL_HDR_ID"), ftInteger);
    clDSSelDet->FieldDefs.Add(QStringLiteral("MDEXMDIR_PAGE_NMB"), ftSmallint);
    clDSSelDet->FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
    clDSSelDet->FieldDefs.Add(QStringLiteral("USL_CD"), ftString, 15);
    clDSSelDet->FieldDefs.Add(QStringLiteral("MDEXM_NAME"), ftString, 160);
    clDSSelDet->FieldDefs.Add(QStringLiteral("MDEXMDIR_COPY_NMB"), ftSmallint);
    // The first three fields are the key by which MdExmDirManualBuild selects the services of one
    // page, and the last two give their printed order. The key is unique because a service comes
    // once under a header and the copy number separates repeated prints.
    clDSSelDet->IndexDefs.Add(QStringLiteral("MDEXMITM_PX"),
                              QStringLiteral("USL_HDR_ID;MDEXMDIR_COPY_NMB;MDEXMDIR_PAGE_NMB;USL_CD;USL_ID"),
                              ixPrimary | ixUnique);
    clDSSelDet->CreateDataSet();
    clDSSelDet->SetIndexName(QStringLiteral("MDEXMITM_PX"));

    // A case wins when both a case and a contract are given.
    const bool byCase = !prm->PrsSlId.IsNull;
    const bool byCntrct = !byCase && !prm->CntrctId.IsNull;
    // With neither key the tables are returned with their structure and no rows, so there is
    // nothing to print.
    if (!byCase && !byCntrct) {
      indic.StepIt();
      return;
    }
    // The key that does not apply is set to -1. It is not used, since each select takes its key
    // inside the branch for its own kind.
    const int prsSlId = byCase ? int(prm->PrsSlId.Value) : -1;
    const int cntrctId = byCntrct ? int(prm->CntrctId.Value) : -1;

    // The payment source and the header row (patient, doctor, department,
    // social status) of the case or the contract.
    QString caption, descr;
    // A case is paid by the contract of its annex when it has one, otherwise by an insurance
    // policy. A contract print names the contract itself.
    if (byCase) {
      brDocOpen(*IBqryTmp, QStringLiteral("SELECT TPP_CD, CNTRCTANNX_ID, PRS_CD, PRSSL_DT_CREATE FROM PERSSLUCH "
                                          "WHERE PRSSL_ID = :PRSSL_ID"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId); });
      // The four values are copied out before Close, because the same query object is opened next
      // for the contract or the policy.
      const QVariant tppCd = IBqryTmp->FieldValue(QStringLiteral("TPP_CD"));
      const QVariant annxId = IBqryTmp->FieldValue(QStringLiteral("CNTRCTANNX_ID"));
      const QVariant prsCd = IBqryTmp->FieldValue(QStringLiteral("PRS_CD"));
      const QVariant dtCreate = IBqryTmp->FieldValue(QStringLiteral("PRSSL_DT_CREATE"));
      IBqryTmp->Close();
      if (!VarIsClear(annxId)) {
        caption = QStringLiteral("Договор:");
        brDocOpen(*IBqryTmp,
                  QStringLiteral("SELECT C.CNTRCT_NMB, C.CNTRCT_NMB_REG, C.CNTRCT_DT_BEG, C.CNTRCTTP_ID, J.JOB_NAME "
                                 "FROM CONTRACTANNX A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
                                 "LEFT OUTER JOIN JOB J ON (J.JOB_ID = C.JOB_ID) WHERE A.CNTRCTANNX_ID = :ID"),
                  [&](TIBQuery& q) { q.ParamByName(QStringLiteral("ID")).SetAsVariant(annxId); });
        // If the contract is not found the description stays empty, while the caption set above
        // remains.
        if (!IBqryTmp->IsEmpty()) {
          const QVariant dtBeg = IBqryTmp->FieldValue(QStringLiteral("CNTRCT_DT_BEG"));
          const QString dt = VarIsClear(dtBeg) ? QString() : DateToStr(dtBeg.toDate());
          // A contract of type 3 is shown by its registration number and date. Any other type, a
          // missing one included, is shown by its own number, the date and the name of the
          // employer.
          if (VarToIntDef(IBqryTmp->FieldValue(QStringLiteral("CNTRCTTP_ID")), -1) == 3)
            descr = QStringLiteral("№ %1 от %2").arg(brDocStr(IBqryTmp, "CNTRCT_NMB_REG"), dt);
          else
            descr = QStringLiteral("№ %1 от %2 %3").arg(brDocStr(IBqryTmp, "CNTRCT_NMB"), dt,
                                                         brDocStr(IBqryTmp, "JOB_NAME"));
        }
        IBqryTmp->Close();
      } else {
        // A policy is valid on the case date when it has begun and ends
        // after it, or has no end.
        brDocOpen(*IBqryTmp,
                  QStringLiteral("SELECT FIRST 1 I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, C.INSC_NAME FROM PERSINS I "
                                 "LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
                                 "WHERE I.PRS_CD = :PRS_CD AND I.TPP_CD = :TPP_CD AND I.PRSINS_DT_BEG <= :DT "
                                 "AND (I.PRSINS_DT_END > :DT OR I.PRSINS_DT_END IS NULL) "
                                 "ORDER BY I.PRSINS_DT_BEG DESC, I.PRSINS_ID DESC"),
                  [&](TIBQuery& q) {
                    q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
                    // The policy must have the payment type of the case. A case with no payment
                    // type finds no policy here, because the comparison with NULL is not true.
                    q.ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(tppCd);
                    q.ParamByName(QStringLiteral("DT")).SetAsVariant(dtCreate);
                  });
        // Without a valid policy both caption and description stay empty, so the sheet does not
        // show a caption with nothing after it.
        if (!IBqryTmp->IsEmpty()) {
          caption = QStringLiteral("Полис:");
          // The word for the series is printed together with the series or not at all. Insurer X,
          // series 12 and number 345 give "СМО: 'X' Серия: 12 №: 345".
          const QVariant ser = IBqryTmp->FieldValue(QStringLiteral("PRSINS_POLICY_SER"));
          descr = QStringLiteral("СМО: '%1' %2%3 №: %4")
                      .arg(brDocStr(IBqryTmp, "INSC_NAME"),
                           VarIsClear(ser) ? QString() : QStringLiteral("Серия: "), VarToStr(ser),
                           brDocStr(IBqryTmp, "PRSINS_POLICY_NMB"));
        }
        IBqryTmp->Close();
      }
      // The patient is an inner join, and the rest are outer joins, so a case without a doctor,
      // department or job still gives its header row. The person history is asked for the start
      // date of the case and the social status for its creation date, which are two different
      // fields.
      brDocOpen(*IBqryTmpDet,
                QStringLiteral("SELECT S.PRS_CD, S.PRSSL_DT_CREATE, S.PODR_ID, H.PRS_SURNAME, H.PRS_NAME, "
                               "H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_SNILS, %1, "
                               "D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, PD.PODR_CRD_PREF, "
                               "J.JOB_NAME_JOIN, PF.PRFS_NAME, U.USLTP_ID "
                               "FROM PERSSLUCH S INNER JOIN PERSON P ON (P.PRS_CD = S.PRS_CD) "
                               "LEFT OUTER JOIN GET_PERSHIST(S.PRS_CD, S.PRSSL_DT_BEG) H ON (1 = 1) "
                               "LEFT OUTER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = S.DOCTSPC_ID_CREATE) "
                               "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DS.DOCT_ID) "
                               "LEFT OUTER JOIN PODR PD ON (PD.PODR_ID = S.PODR_ID) "
                               "LEFT OUTER JOIN GET_PRSSCST_ID(S.PRS_CD, CAST(S.PRSSL_DT_CREATE AS DATE)) SC "
                               "ON (1 = 1) "
                               "LEFT OUTER JOIN JOB J ON (J.JOB_ID = SC.JOB_ID) "
                               "LEFT OUTER JOIN PROFESS PF ON (PF.PRFS_ID = SC.PRFS_ID) "
                               "LEFT OUTER JOIN USL U ON (U.USL_CD = S.USL_CD) WHERE S.PRSSL_ID = :PRSSL_ID")
                    .arg(BrindleAddrColsOf("P", "_REG")),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId); });
    } else {
      caption = QStringLiteral("Договор:");
      // This select returns the columns of the case select under the same names, with typed NULLs
      // for what a contract does not have, such as the department and its card prefix. The code
      // after the branch can therefore read either result without knowing its source.
      brDocOpen(*IBqryTmpDet,
                QStringLiteral("SELECT C.PRS_ID AS PRS_CD, CAST(C.CNTRCT_DT_BEG AS TIMESTAMP) AS PRSSL_DT_CREATE, "
                               "CAST(NULL AS INTEGER) AS PODR_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                               "H.PRS_SEX, P.PRS_DT_BITH, P.PRS_SNILS, %1, D.DOCT_SURNAME, D.DOCT_NAME, "
                               "D.DOCT_PATRONYMIC, CAST(NULL AS VARCHAR(5)) AS PODR_CRD_PREF, J.JOB_NAME_JOIN, "
                               "PF.PRFS_NAME, CAST(NULL AS INTEGER) AS USLTP_ID, C.CNTRCT_NMB_REG, C.CNTRCT_DT_BEG "
                               "FROM CONTRACT C INNER JOIN PERSON P ON (P.PRS_CD = C.PRS_ID) "
                               "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID, C.CNTRCT_DT_BEG) H ON (1 = 1) "
                               "LEFT OUTER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = C.DOCTSPC_ID) "
                               "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DS.DOCT_ID) "
                               "LEFT OUTER JOIN GET_PRSSCST_ID(C.PRS_ID, C.CNTRCT_DT_BEG) SC ON (1 = 1) "
                               "LEFT OUTER JOIN JOB J ON (J.JOB_ID = SC.JOB_ID) "
                               "LEFT OUTER JOIN PROFESS PF ON (PF.PRFS_ID = SC.PRFS_ID) WHERE C.CNTRCT_ID = :ID")
                    .arg(BrindleAddrColsOf("P", "_REG")),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("ID")).SetAsVariant(cntrctId); });
      const QVariant dtBeg = IBqryTmpDet->FieldValue(QStringLiteral("CNTRCT_DT_BEG"));
      descr = QStringLiteral("№ %1 от %2").arg(brDocStr(IBqryTmpDet, "CNTRCT_NMB_REG"),
                                               VarIsClear(dtBeg) ? QString() : DateToStr(dtBeg.toDate()));
    }
    // The header values, kept before the detail query is reused.
    TDataSet* hdr = IBqryTmpDet;
    // Tells an existing header row from an empty result. Without it the description would be built
    // from empty fields and come out as bare commas.
    const bool hdrFound = !hdr->IsEmpty();
    // The values are kept by field name because IBqryTmpDet is opened again for the services,
    // while the page rows still need the header. A field added to this list must be returned by
    // both header selects.
    std::map<QString, QVariant> h;
    for (const char* f : {"PRS_CD", "PRSSL_DT_CREATE", "PODR_ID", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC",
                          "PRS_SEX", "PRS_DT_BITH", "PRS_SNILS", "JOB_NAME_JOIN", "PRFS_NAME", "USLTP_ID",
                          "PODR_CRD_PREF"})
      h[QLatin1String(f)] = hdr->FieldValue(QLatin1String(f));
    const QString prsDescr = hdrFound ? brDocPrsDescr(hdr) : QString();
    // The address text is made from the _REG columns of the open row, so it has to be read before
    // Close. Without the address module the address is simply left empty.
    const QString addr = hdrFound && gDtMdAddr ? gDtMdAddr->GetPrsAddrText(hdr, QStringLiteral("_REG"), false)
                                               : QString();
    const QString doct = brDocDoctShort(brDocStr(hdr, "DOCT_SURNAME"), brDocStr(hdr, "DOCT_NAME"),
                                        brDocStr(hdr, "DOCT_PATRONYMIC"));
    IBqryTmpDet->Close();
    // A missing creation date gives an invalid QDateTime, which is tested before the age is
    // computed.
    const QDateTime dtCreate = h["PRSSL_DT_CREATE"].toDateTime();
    const QVariant birth = h["PRS_DT_BITH"];

    // The card: of the department and of the suffix of the case's one
    // examination kind (none with several).
    QVariant suffix;
    if (byCase) {
      brDocOpen(*IBqryTmp, QStringLiteral("SELECT T.SUFF_CD FROM PERSSLUCHMDEXMTP K "
                                          "LEFT OUTER JOIN MEDEXMTP T ON (T.MDEXMTP_ID = K.MDEXMTP_ID) "
                                          "WHERE K.PRSSL_ID = :ID"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("ID")).SetAsVariant(prsSlId); });
      if (IBqryTmp->RecordCount() == 1) suffix = IBqryTmp->FieldValue(QStringLiteral("SUFF_CD"));
      IBqryTmp->Close();
    }
    const QVariant podrId = h["PODR_ID"];
    // Takes the card begun last among those matching. For a contract the department is NULL, so
    // the search is for cards without a department.
    brDocOpen(*IBqryTmp,
              QStringLiteral("SELECT FIRST 1 C.PRSCRD_NMB, C.PRSCRD_SUFF_CD FROM PERSCRD C WHERE C.PRS_CD = :PRS_CD "
                             "AND %1 AND %2 ORDER BY C.PRSCRD_DT_BEG DESC")
                  .arg(VarIsClear(podrId) ? QStringLiteral("(C.PODR_ID IS NULL)")
                                          : QStringLiteral("(C.PODR_ID = :PODR_ID)"),
                       brDocSuffixCond(suffix)),
              [&](TIBQuery& q) {
                q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(h["PRS_CD"]);
                // The parameter exists only in the variant of the condition with a department, so
                // the test here has to mirror the one that built the SQL.
                if (!VarIsClear(podrId)) q.ParamByName(QStringLiteral("PODR_ID")).SetAsVariant(podrId);
                brDocBindSuffix(q, suffix);
              });
    const QString crdNmb = brDocCrdNmbText(VarToStr(h["PODR_CRD_PREF"]), brDocStr(IBqryTmp, "PRSCRD_NMB"),
                                           brDocStr(IBqryTmp, "PRSCRD_SUFF_CD"));
    IBqryTmp->Close();
    indic.StepIt();

    // The pages of every header service of the list, in list order.
    const QString items = prm->UslIdSet.Get().trimmed();
    // The split relies on the list coming back separated by a comma and a space. An empty list is
    // caught first, because splitting an empty string gives one empty item, which toInt would turn
    // into header code 0.
    const QStringList codes = items.isEmpty() ? QStringList() : CsvToIdList(items).split(QStringLiteral(", "));
    // One number is enough for all copies of a header, because each copy is split from the same
    // rows with the same heights.
    std::map<int, int> pageCnt;   // header code -> pages of one copy
    std::map<int, int> copyNmb;   // header code -> copies made so far
    for (const QString& item : codes) {
      const int hdrCd = item.toInt();
      brDocOpen(*IBqryTmpDet,
                QStringLiteral("SELECT USL_NAME_JOIN, MDEXMDIR_ID, USL_MDEXMDIR_COPY_CNT FROM USL WHERE USL_CD = :CD"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("CD")).SetAsVariant(hdrCd); });
      const QString hdrName = brDocStr(IBqryTmpDet, "USL_NAME_JOIN").left(160);
      const QVariant dirId = IBqryTmpDet->FieldValue(QStringLiteral("MDEXMDIR_ID"));
      // A code that is not in USL, and a service with no copy count, both give 0 and so print no
      // sheet.
      const int copies = IBqryTmpDet->IsEmpty() ? 0 : VarToIntDef(IBqryTmpDet->FieldValue(
                                                                     QStringLiteral("USL_MDEXMDIR_COPY_CNT")), 0);
      IBqryTmpDet->Close();
      if (copies <= 0) continue;
      // The service lines under the header (each service once), by code.
      if (byCase)
        brDocOpen(*IBqryTmpDet,
                  QStringLiteral("SELECT DISTINCT U.USL_CD, U.USL_CDE, U.USL_NAME FROM PERSSLUCHUSL S "
                                 "INNER JOIN USL U ON (U.USL_CD = S.USL_ID) WHERE S.PRSSL_ID = :ID "
                                 "AND S.PRSSLU_USL_EXEC = 1 AND COALESCE(U.USL_MDEXMDIR_HDR, 0) = 0 "
                                 "AND S.USL_ID IN (SELECT USL_ID FROM GET_USL_CHILD(:HDR)) ORDER BY U.USL_CDE, U.USL_CD"),
                  [&](TIBQuery& q) {
                    q.ParamByName(QStringLiteral("ID")).SetAsVariant(prsSlId);
                    q.ParamByName(QStringLiteral("HDR")).SetAsVariant(hdrCd);
                  });
      else
        brDocOpen(*IBqryTmpDet,
                  QStringLiteral("SELECT DISTINCT U.USL_CD, U.USL_CDE, U.USL_NAME FROM CONTRACTANNX A "
                                 "INNER JOIN CONTRACTITM I ON (I.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
                                 "INNER JOIN USL U ON (U.USL_CD = I.USL_ID) WHERE A.CNTRCT_ID = :ID "
                                 "AND COALESCE(U.USL_MDEXMDIR_HDR, 0) = 0 "
                                 "AND I.USL_ID IN (SELECT USL_ID FROM GET_USL_CHILD(:HDR)) ORDER BY U.USL_CDE, U.USL_CD"),
                  [&](TIBQuery& q) {
                    // Here :ID is the contract, in the branch above it is the case. Both selects
                    // return the same three columns and leave out services that are themselves
                    // headers, so the paging below does not depend on the source. For a case, a
                    // service must also be marked as carried out.
                    q.ParamByName(QStringLiteral("ID")).SetAsVariant(cntrctId);
                    q.ParamByName(QStringLiteral("HDR")).SetAsVariant(hdrCd);
                  });
      // The service query stays open through the copies and is read from its first row again for
      // each one.
      for (int c = 0; c < copies; ++c) {
        // The counter goes on when a header is listed more than once. With "5, 5" and two copies
        // per header the copies are numbered 1, 2 and then 3, 4. Starting again from 1 would
        // repeat the keys of the service rows and break the unique index.
        const int copy = ++copyNmb[hdrCd];
        // Writes the page row once the services of that page have been placed. It takes the header
        // values by reference, so those must stay as they are until the copies are done.
        const auto appendPage = [&](int page) {
          clDSSel->Append();
          // Writes into the row being appended, so it may be used only between Append and Post.
          const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
          set("USL_HDR_ID", hdrCd);
          set("MDEXMDIR_COPY_NMB", copy);
          set("MDEXMDIR_ID", dirId);
          set("MDEXMDIR_PAGE_NMB", page);
          set("MDEXMDIR_NAME", hdrName);
          set("PRSCRD_NMB_EXT", crdNmb.left(32));
          set("PRSSL_DT_CREATE", h["PRSSL_DT_CREATE"]);
          for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_DT_BITH", "PRS_SEX", "PRS_SNILS",
                                "PRFS_NAME"})
            set(f, h[QLatin1String(f)]);
          set("JOB_NAME_JOIN", VarToStr(h["JOB_NAME_JOIN"]).left(1024));
          set("PRS_DESCR", prsDescr.left(128));
          // The age is counted in full years on the creation date of the case or the start of the
          // contract, not on the day of printing. If either date is missing the field stays empty.
          if (!VarIsClear(birth) && dtCreate.isValid())
            set("PRS_AGE", AgeValue(FullYears(TBirthDate(birth.toDate()), dtCreate.date())));
          set("PRS_ADDR_DESCR_REG", addr.left(240));
          set("DCT_DESCR", doct.left(128));
          set("SOURCE_PAY_CAPTION", caption);
          set("SOURCE_PAY_DESCR", descr.left(128));
          clDSSel->Post();
        };
        // Pages are numbered from 1 again in each copy.
        int page = 1;
        double sum = 0;
        for (IBqryTmpDet->First(); !IBqryTmpDet->Eof(); IBqryTmpDet->Next()) {
          const QString cde = brDocStr(IBqryTmpDet, "USL_CDE"), name = brDocStr(IBqryTmpDet, "USL_NAME");
          // The row as the sheet prints it (code and name cut as stored below).
          sum += MdExmDirServiceHeight(QStringLiteral("%1 %2").arg(cde.left(15), name.left(160))) + 1;
          // The limit is in millimetres, with 1 mm of gap counted for each row. On the first page,
          // short rows of 4 mm count 5 each: fourteen make 70, which still fits, and the fifteenth
          // makes 75 and opens page 2.
          if (sum > 70) {
            // The full page is written before the number moves on. The service in hand is stored
            // after that and so goes to the new page.
            appendPage(page);
            ++page;
            sum = 0;
          }
          clDSSelDet->Append();
          clDSSelDet->FieldByName(QStringLiteral("USL_HDR_ID"))->SetValue(hdrCd);
          clDSSelDet->FieldByName(QStringLiteral("MDEXMDIR_COPY_NMB"))->SetValue(copy);
          clDSSelDet->FieldByName(QStringLiteral("MDEXMDIR_PAGE_NMB"))->SetValue(page);
          // The names are crossed here: the field USL_ID takes the key column USL_CD, and the
          // field USL_CD takes the printed code USL_CDE.
          clDSSelDet->FieldByName(QStringLiteral("USL_ID"))->SetValue(IBqryTmpDet->FieldValue(QStringLiteral("USL_CD")));
          clDSSelDet->FieldByName(QStringLiteral("USL_CD"))->SetValue(cde.left(15));
          clDSSelDet->FieldByName(QStringLiteral("MDEXM_NAME"))->SetValue(name.left(160));
          clDSSelDet->Post();
        }
        // The last page is written after the loop, so a header without services still gets page 1.
        // The forms drawn by direction number depend on this, as they do not need any service
        // rows.
        appendPage(page);
        pageCnt[hdrCd] = page;
      }
      IBqryTmpDet->Close();
    }
    indic.StepIt();
    // The page counts, by the code as a number (a code typed with leading
    // zeros is the same code).
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // The number of pages is known only after the services of a header have been split, when its
      // page rows are already posted. That is why it is filled in by a separate pass.
      const auto it = pageCnt.find(clDSSel->FieldByName(QStringLiteral("USL_HDR_ID"))->AsInteger());
      if (it == pageCnt.end()) continue;
      clDSSel->Edit();
      clDSSel->FieldByName(QStringLiteral("MDEXMDIR_PAGE_CNT"))->SetValue(it->second);
      clDSSel->Post();
    }
    // The passes above leave the table at its end, so it is put back on the first page for the
    // reader of the result.
    clDSSel->First();
    indic.StepIt();
  });
}

// Draws the sheets while the report prepares. For each row of clDSSel it restores the template
// objects, adds the texts of the form or the service list to the MasterData band, shows the band
// and takes the added texts off again. OpenMdExmDirDS must have filled both tables before.
void TDtMdBrindle::MdExmDirManualBuild(TfrxReportPage* page) {
  TfrxReport& report = *frxReport;
  // The function may be handed any page of the report, and does its work for the main page alone.
  // Without this test the sheets would be produced again for another page.
  if (!page || page->Name() != cBrDocPageMain) return;
  page->Columns = 2;
  // The back page is optional in the template. When present it is hidden, so that it does not
  // print among the sheets.
  if (TfrxReportPage* back = report.FindPage(QStringLiteral("PageBack"))) back->SetVisible(false);
  TfrxBand* band = page->FindBand(QStringLiteral("MasterData"));
  // The band is the one object that cannot be missing, since everything is drawn on it. The single
  // views below are looked up softly, so a template may leave some of them out.
  if (!band) throw Exception(QStringLiteral("В шаблоне нет полосы MasterData"));
  const auto setVisible = [&](const char* name, bool visible) {
    if (TfrxView* v = report.FindView(QLatin1String(name))) v->SetVisible(visible);
  };
  const auto setText = [&](const char* name, const QString& text) {
    if (TfrxView* v = report.FindView(QLatin1String(name))) v->SetText(text);
  };
  // The counter runs on through all pages of one call, so the object names do not repeat within
  // it.
  int added = 0;
  // Positions and sizes are in millimetres inside the band. The text is handed over as report
  // text, so an expression in brackets is evaluated, and plain data has to go through brDocLiteral
  // first.
  const auto add = [&](double left, double top, double width, double height, const QString& text, bool framed) {
    const QString name = QStringLiteral("memMdExmDirAdd%1").arg(++added);
    TfrxView* v = band->AddText(name, QRectF(left, top, width, height), text);
    v->Font = MdExmDirRowFont();
    v->WordWrap = true;
    if (framed) {
      v->Frame.Left = v->Frame.Top = v->Frame.Right = v->Frame.Bottom = true;
      v->Frame.Width = 0.1;
    }
    // The name is kept in a member rather than the view itself, as removeAdded takes the objects
    // off the band by name.
    FMdExmDirAdded << name;
    return v;
  };
  // The list is cleared after the removal, so a second call finds nothing to remove. This matters
  // because the error path below calls it whatever state the page was in.
  const auto removeAdded = [&]() {
    for (const QString& name : FMdExmDirAdded) band->RemoveObject(name);
    FMdExmDirAdded.clear();
  };
  // Both lists are shown again at the start of each page. An object that a form is to hide has to
  // be in one of them, or it would stay hidden on the following pages.
  static const char* const cDateDoct[] = {"memLblMdExmDirDt", "memMdExmDirDt", "memLblMdExmDirDoct",
                                          "memMdExmDirDoct", "lineMdExmDirDt"};
  static const char* const cSigns[] = {"memLblSignNrs", "memSignNrs", "memLblSignDt", "memSignDt"};
  try {
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // Every page starts with all its template objects shown (a blood
      // sampling page hides some of them for itself only).
      for (const char* n : cDateDoct) setVisible(n, true);
      for (const char* n : cSigns) setVisible(n, true);
      // The first group of forms changes this label, so the usual text is put back before the form
      // is chosen.
      setText("memLblSignNrs", QStringLiteral("Лаборант:"));
      const QVariant dirId = clDSSel->FieldValue(QStringLiteral("MDEXMDIR_ID"));
      if (!VarIsClear(dirId)) {
        // A direction number without a case of its own prints the template as it is, with nothing
        // added.
        switch (dirId.toInt()) {
          case 6: case 7: case 15: case 17: case 18:
            add(2, 65, 29, 4, QStringLiteral("Заключение:"), false);
            add(31, 65, 63, 55, QString(), true);
            add(2, 127, 29, 4, QStringLiteral("Подпись врача:"), false);
            add(31, 127, 63, 4, QString(), true);
            setText("memLblSignNrs", QStringLiteral("Подпись медсестры:"));
            break;
          // Four rows at a step of 15 mm: boxes 13 mm high start at 65, 80, 95 and 110, which
          // leaves 2 mm between them. A fifth row would start at 125.
          case 8: {
            static const char* const pairs[][2] = {
                {"Вид осмотра (нужное подчеркнуть):",
                 "смотровой кабинет; декретированные контингенты; профилактические осмотры"},
                {"Фаза менструального цикла:", "менопауза; климакс"},
                {"Характер материала:", "мазок с шейки матки; цервикального канала; полости матки"},
                {"Диагноз", "кольпит; лейкоплазия; крауроз; полипоз; подозрение на рак; здорова"}};
            // The tables hold plain char strings in UTF-8, so they are converted explicitly;
            // reading them as Latin-1 would spoil the Cyrillic text.
            for (int i = 0; i < 4; ++i) {
              add(2, 65 + 15 * i, 29, 13, QString::fromUtf8(pairs[i][0]), false);
              add(31, 65 + 15 * i, 63, 13, QString::fromUtf8(pairs[i][1]), true);
            }
            break;
          }
          case 9: {
            static const char* const probes[] = {"I проба:", "II проба:", "III проба:"};
            for (int i = 0; i < 3; ++i) {
              add(2, 65 + 14 * i, 29, 5, QString::fromUtf8(probes[i]), false);
              add(31, 65 + 14 * i, 63, 12, QString(), true);
            }
            break;
          }
          // A grid of seven rows and three columns. The columns start at 32, 52 and 72 mm, each 20
          // mm wide, so their frames touch. The first row carries the column heads and the other
          // cells stay empty for writing by hand.
          case 12: {
            static const char* const rows[] = {"Форменные элементы", "Лейкоциты", "Эпителий", "Слизь",
                                               "Флора", "Трихомонус", "Гонококк"};
            static const char* const heads[] = {"\"И\"", "\"С\"", "\"V\""};
            for (int i = 0; i < 7; ++i) {
              add(2, 65 + 9 * i, 30, 7, QString::fromUtf8(rows[i]), false);
              for (int k = 0; k < 3; ++k)
                add(32 + 20 * k, 65 + 9 * i, 20, 7, i == 0 ? QString::fromUtf8(heads[k]) : QString(), true);
            }
            break;
          }
          case 20: {
            static const char* const rows[] = {"Гражданство:", "Код:",
                                               "Фамилия, имя, отчество направившего на обследование",
                                               "Фамилия, имя, отчество медсестры, забиравшей кровь:",
                                               "Дата забора крови:"};
            for (int i = 0; i < 5; ++i) {
              add(2, 65 + 13 * i, 39, 12, QString::fromUtf8(rows[i]), false);
              // The third row prints the doctor of the current page through a report expression,
              // so its brackets must stay as they are. The other cells are left empty.
              add(41, 65 + 13 * i, 53, 12, i == 2 ? QStringLiteral("[frxDBDSSel.\"DCT_DESCR\"]") : QString(), true);
            }
            // This form has its own rows for the doctor, the nurse and the date, so the common
            // ones of the template are hidden for this page.
            for (const char* n : cSigns) setVisible(n, false);
            for (const char* n : cDateDoct) setVisible(n, false);
            break;
          }
          default: break;
        }
      } else {
        // The values follow the order of the leading index fields: header, copy, page. Giving the
        // same partial key as both ends selects the services of exactly this page.
        const QVariant key = QVariantList{clDSSel->FieldValue(QStringLiteral("USL_HDR_ID")),
                                          clDSSel->FieldValue(QStringLiteral("MDEXMDIR_COPY_NMB")),
                                          clDSSel->FieldValue(QStringLiteral("MDEXMDIR_PAGE_NMB"))};
        // The range works on the fields of the current index, so the index has to be selected
        // before SetRange.
        clDSSelDet->SetIndexName(QStringLiteral("MDEXMITM_PX"));
        clDSSelDet->SetRange(key, key);
        double sum = 0;
        for (clDSSelDet->First(); !clDSSelDet->Eof(); clDSSelDet->Next()) {
          // Put together just as it was measured when the pages were split, from the same cut code
          // and name. The doubling of brackets is left until drawing, so it does not enter the
          // measured width.
          const QString text = QStringLiteral("%1 %2").arg(VarToStr(clDSSelDet->FieldValue(QStringLiteral("USL_CD"))),
                                                          VarToStr(clDSSelDet->FieldValue(QStringLiteral("MDEXM_NAME"))));
          // A row as tall as its lines (at least the form's 4 mm), the next
          // 1 mm under it.
          const double height = MdExmDirServiceHeight(text);
          // Rows start at 64 mm. With heights of 4 and 9 mm the first stands at 64, the second at
          // 69 and a third would stand at 79.
          add(2, 64 + sum, kMdExmDirServiceWidthMm, height, brDocLiteral(text), true);
          sum += height + 1;
        }
        // Without this the table would go on showing only the services of the last page to whoever
        // reads it next.
        clDSSelDet->CancelRange();
      }
      // The band is printed with the values of the current clDSSel row, and the added texts are
      // removed right after it. Otherwise they would be printed again under the texts of the next
      // page.
      report.ShowBand(band);
      removeAdded();
    }
  } catch (...) {
    // The added objects are taken off after a failure too, so the report is not left with texts of
    // a half-built sheet. The exception then goes on to the caller.
    removeAdded();
    throw;
  }
}

// ------------------------------------------------------------ outpatient coupon

TClientDataSet* TDtMdBrindle::OpenPrsTalonAmbDS(int prsCd, const QString& doctCd, const QString& dsUnCd,
                                               const QString& prsCrdNmbExt, const QString& prsCrdNmb, int mdSpcCd,
                                               const QDate& dtBeg, const QDate& dtEnd, const QDate& dt) {
  // The coupon is one row: the person's own columns come from the select, and the C_ columns are
  // typed NULLs filled in afterwards by smaller queries. A patient key of -1 asks for a blank
  // coupon. The card numbers are not looked up but kept in members as the caller gave them.
  PrsCrdNmb = prsCrdNmb;
  PrsCrdNmbExt = prsCrdNmbExt;
  TClientDataSet* result = RunBuilder(2, [&](TfrmIndic& indic) {
    OpenSelBound(
        QStringLiteral(
            "SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_SNILS, "
            "P.PRS_KV_REG, P.ADDR_ID_REG, P.STRT_ID_REG, P.PRS_ADDR_REG, P.PRS_HS_NMB_REG, P.PRS_HS_LIT_REG, "
            "P.PRS_CRPS_NMB_REG, P.PRS_CRPS_LIT_REG, P.PRS_STRN_NMB_REG, P.PRS_STRN_LIT_REG, P.PRS_PASP_SER, "
            "P.PRS_PASP_NMB, P.RCCW_CD, USER, CURRENT_TIMESTAMP, DP.DCMPRS_NAME, G.USER_DESCR, "
            "CAST(NULL AS VARCHAR(16)) AS C_PRSINS_SER, CAST(NULL AS VARCHAR(24)) AS C_PRSINS_NMB, "
            "CAST(NULL AS VARCHAR(80)) AS C_PRSINS_SER_NMB, CAST(NULL AS VARCHAR(64)) AS C_INSC_NAME, "
            "CAST(NULL AS VARCHAR(240)) AS C_JOB_NAME, CAST(NULL AS VARCHAR(240)) AS C_ADDR_REG_DESCR, "
            "CAST(NULL AS VARCHAR(640)) AS C_RSLTOBR_DESCR, CAST(NULL AS VARCHAR(240)) AS C_DSCH_DESCR, "
            "CAST(NULL AS VARCHAR(240)) AS C_DSUN_CD, CAST(NULL AS VARCHAR(64)) AS C_MDSPC_NAME, "
            "CAST(NULL AS VARCHAR(64)) AS C_MDSPC_DESCR, CAST(NULL AS VARCHAR(64)) AS C_DOCT_DESCR, "
            "CAST(NULL AS DATE) AS C_DT, CAST(NULL AS VARCHAR(9)) AS C_MDSPC_CD "
            "FROM PERSON P LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
            "LEFT OUTER JOIN DOCUMPERS DP ON (DP.DCMPRS_ID = P.DCMPRS_ID) "
            "LEFT OUTER JOIN USGRANT G ON (G.USER_NAME = CURRENT_USER) WHERE P.PRS_CD = :PRS_CD"),
        [&](TIBQuery& q) { q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd); }, &indic);
    const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
    // No person is found for a blank coupon. An empty row is then added, so that the coupon can
    // still be printed with its fixed texts.
    if (clDSSel->IsEmpty())
      clDSSel->Append();
    else
      clDSSel->Edit();
    // The country field is turned into a mark in place: a missing code or 643 becomes empty, and
    // any other code becomes "ИН".
    const QString rccw = VarToStr(clDSSel->FieldValue(QStringLiteral("RCCW_CD"))).trimmed();
    set("RCCW_CD", rccw.isEmpty() || rccw == u"643" ? QString() : QStringLiteral("ИН"));
    if (prsCd != -1) {
      // The latest compulsory policy (the larger key of two begun the same day).
      brDocOpen(*IBqryTmp,
                QStringLiteral("SELECT FIRST 1 I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_END, C.INSC_NAME "
                               "FROM PERSINS I LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
                               "WHERE I.PRS_CD = :PRS_CD AND I.TPP_CD = :TPP_CD "
                               "ORDER BY I.PRSINS_DT_BEG DESC NULLS LAST, I.PRSINS_ID DESC"),
                [&](TIBQuery& q) {
                  q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
                  // Without the global settings the type is bound as -1 in place of the configured
                  // one.
                  q.ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(gGlbVar ? int(gGlbVar->TppCdOms) : -1);
                });
      // If the patient has no such policy the parts are empty, and the joined text keeps its frame
      // for filling in by hand: "Серия:  №: (по )".
      const QString ser = brDocStr(IBqryTmp, "PRSINS_POLICY_SER"), nmb = brDocStr(IBqryTmp, "PRSINS_POLICY_NMB");
      const QVariant end = IBqryTmp->FieldValue(QStringLiteral("PRSINS_DT_END"));
      set("C_PRSINS_SER", ser);
      set("C_PRSINS_NMB", nmb);
      set("C_INSC_NAME", brDocStr(IBqryTmp, "INSC_NAME").left(64));
      set("C_PRSINS_SER_NMB", QStringLiteral("Серия:%1  №:%2 (по %3)")
                                  .arg(ser, nmb, VarIsClear(end) ? QString() : DateToStr(end.toDate()))
                                  .left(80));
      IBqryTmp->Close();
      // The inner joins mean that a patient without a current social status row, or with one that
      // has no job, gives no row. The place of work is then printed empty.
      brDocOpen(*IBqryTmp,
                QStringLiteral("SELECT J.JOB_NAME FROM PERSON P INNER JOIN PERSSOCST S ON (S.PRSSCST_ID = P.PRSSCST_ID) "
                               "INNER JOIN JOB J ON (J.JOB_ID = S.JOB_ID) WHERE P.PRS_CD = :PRS_CD"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd); });
      set("C_JOB_NAME", brDocStr(IBqryTmp, "JOB_NAME"));
      IBqryTmp->Close();
    }
    // This heading is 25 characters long, and the length test below depends on that. Change the
    // two together.
    QString dsch = QStringLiteral("17.Характер заболевания: ");
    // Runs for a blank coupon as well, since the list of choices is part of the printed form.
    brDocOpen(*IBqryTmp, QStringLiteral("SELECT DSCH_CD, DSCH_NAME FROM DSCHAR ORDER BY DSCH_CD"));
    for (; !IBqryTmp->Eof(); IBqryTmp->Next())
      dsch += QStringLiteral("%1-%2; ").arg(brDocStr(IBqryTmp, "DSCH_CD"), brDocStr(IBqryTmp, "DSCH_NAME"));
    IBqryTmp->Close();
    // A text longer than the heading has at least one entry, so its closing "; " is cut off. With
    // an empty list nothing is cut and the heading stays whole.
    if (dsch.size() > 25) dsch.chop(2);
    set("C_DSCH_DESCR", dsch.left(240));
    // The value -1 stands for no speciality chosen, and both name fields then stay NULL.
    if (mdSpcCd != -1) {
      brDocOpen(*IBqryTmp, QStringLiteral("SELECT FIRST 1 MDSPC_NAME FROM MEDSPEC WHERE MDSPC_CD_V021 = :CD"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("CD")).SetAsVariant(mdSpcCd); });
      // The name is used twice: alone, and followed by the code, so that name X and code 12 give
      // "X, 12".
      const QString name = brDocStr(IBqryTmp, "MDSPC_NAME");
      IBqryTmp->Close();
      set("C_MDSPC_NAME", name);
      set("C_MDSPC_DESCR", QStringLiteral("%1, %2").arg(name).arg(mdSpcCd).left(64));
    }
    if (!doctCd.isEmpty()) {
      brDocOpen(*IBqryTmp,
                QStringLiteral("SELECT FIRST 1 DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT "
                               "WHERE DOCT_CD = CAST(:CD AS VARCHAR(8))"),
                [&](TIBQuery& q) { q.ParamByName(QStringLiteral("CD")).SetAsString(doctCd); });
      // A doctor code that is not found leaves the field NULL. The names are printed in full here,
      // unlike the initials on the direction sheets.
      if (!IBqryTmp->IsEmpty())
        set("C_DOCT_DESCR", QStringLiteral("%1 %2 %3")
                                .arg(brDocStr(IBqryTmp, "DOCT_SURNAME"), brDocStr(IBqryTmp, "DOCT_NAME"),
                                     brDocStr(IBqryTmp, "DOCT_PATRONYMIC"))
                                .left(64));
      IBqryTmp->Close();
    }
    if (prsCd != -1) {
      // The address is made from the _REG columns of the coupon row itself, which is why the
      // select lists them although they are not shown as such.
      const QString addr = gDtMdAddr ? gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_REG"), true) : QString();
      set("C_ADDR_REG_DESCR", addr.left(240));
      set("C_DSUN_CD", DgnsCdDotted(dsUnCd));
      set("C_DT", dt);
      set("C_MDSPC_CD", QString::number(mdSpcCd));
    }
    // The row stays in edit or insert state from the start of the filling up to this point, so any
    // new field has to be set above.
    clDSSel->Post();
    indic.StepIt();
    // A blank coupon gets lines to write the period on, even if the caller passed dates.
    RepTitle = prsCd == -1 ? QStringLiteral("Отчетный период с ____________ по _____________")
                           : QStringLiteral("Отчетный период с %1 по %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
  });
  // With no result the helper query is unprepared as well, since the build may have stopped
  // between one of its openings and the matching Close.
  if (!result) IBqryTmp->Unprepare();
  return result;
}

// ------------------------------------------------------------ outpatient card

TClientDataSet* TDtMdBrindle::OpenPrsCrdDS(int prsCd, int podrId, const QString& prsCrdNmb, const QVariant& suffix,
                                          qint16 tppCdOms) {
  // Builds the card as a single row: the select gives the card with the patient's data, and the
  // addresses, the document text and the policy are written into typed NULL columns afterwards. It
  // runs without a progress form, hence the null passed for the indicator.
  return RunBuilderNoForm([&]() {
    OpenSelBound(
        QStringLiteral(
            "SELECT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, CAST(H.PRS_PATRONYMIC AS VARCHAR(40)) AS PRS_PATRONYMIC, "
            "H.PRS_SEX, P.PRS_DT_BITH, P.PRS_PHONE_HOME, P.PRS_PHONE_WORK, P.PRS_SNILS, %1, %2, "
            "PR.PRVLG_CD, PR.PRVLG_NAME, PP.PRSPRVLG_DT_BEG, PP.PRSPRVLG_SER, PP.PRSPRVLG_NMB, SO.SCST_NAME, "
            "S.PRSSCST_DT_BEG, S.PRSSCST_JOB_NAME, S.PRSSCST_PRFS_NAME, "
            "CAST(NULL AS VARCHAR(16)) AS PRSINS_POLICY_SER, CAST(NULL AS VARCHAR(24)) AS PRSINS_POLICY_NMB, "
            "CAST(NULL AS TIMESTAMP) AS PRSINS_DT_BEG, CAST(NULL AS TIMESTAMP) AS PRSINS_DT_END, "
            "CAST(NULL AS VARCHAR(128)) AS INSC_NAME, C.PRSCRD_NMB, C.PRSCRD_SUFF_CD, C.PRSCRD_DT_BEG, "
            "C.PRSCRD_NMB_EXT, D.PODR_CRD_PREF, USER, CURRENT_TIMESTAMP, "
            "CAST(NULL AS VARCHAR(240)) AS DOC_PRVLG_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_REG "
            "FROM PERSCRD C INNER JOIN PERSON P ON (P.PRS_CD = C.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
            "LEFT OUTER JOIN PODR D ON (D.PODR_ID = C.PODR_ID) "
            "LEFT OUTER JOIN PERSPRVLG PP ON (PP.PRSPRVLG_ID = P.PRSPRVLG_ID) "
            "LEFT OUTER JOIN PRVLG PR ON (PR.PRVLG_ID = PP.PRVLG_ID) "
            "LEFT OUTER JOIN PERSSOCST S ON (S.PRSSCST_ID = P.PRSSCST_ID) "
            "LEFT OUTER JOIN SOCST SO ON (SO.SCST_ID = S.SCST_ID) "
            "WHERE C.PRS_CD = :PRS_CD AND C.PODR_ID = :PODR_ID AND C.PRSCRD_NMB = CAST(:NMB AS VARCHAR(80)) AND %3")
            .arg(BrindleAddrColsOf("P", "_REG"), BrindleAddrColsOf("P", "_PLC"),
                 brDocSuffixCond(suffix)),
        [&](TIBQuery& q) { brDocBindCard(q, prsCd, podrId, prsCrdNmb, suffix); },
        nullptr);
    const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
    clDSSel->First();
    // If the card is not found an empty row is added, so the form can still print. OpenPrsCrdExtDS
    // differs in this and leaves its table empty.
    if (clDSSel->IsEmpty())
      clDSSel->Append();
    else
      clDSSel->Edit();
    // The address texts need the _PLC and _REG columns of the row being edited. They are cut to
    // the 240 characters declared in the select.
    if (gDtMdAddr) {
      set("PRS_ADDR_DESCR_PLC", gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true).left(240));
      set("PRS_ADDR_DESCR_REG", gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_REG"), true).left(240));
    }
    brDocSetPrvlgJob(clDSSel);
    // The latest compulsory policy; of two begun the same day, the larger key.
    brDocOpen(*IBqryTmp,
              QStringLiteral("SELECT I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_BEG, I.PRSINS_DT_END, "
                             "C.INSC_NAME FROM PERSINS I LEFT OUTER JOIN INSCOMP C ON (C.INSC_CD = I.INSC_CD) "
                             "WHERE (I.PRS_CD = :PRS_CD) AND (I.TPP_CD = :TPP_CD) AND ") +
                  SqlOnePolicyCond("I", "P1.TPP_CD = :TPP_CD"),
              [&](TIBQuery& q) {
                q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
                // The parameter is named twice in the statement, in the outer condition and in the
                // one that picks a single policy, so both work on the same payment type.
                q.ParamByName(QStringLiteral("TPP_CD")).SetAsVariant(int(tppCdOms));
              });
    // Without a policy the five columns keep the NULLs of the select. A policy column added to the
    // card has to be named in both selects and in this list.
    if (!IBqryTmp->IsEmpty())
      for (const char* f : {"PRSINS_POLICY_SER", "PRSINS_POLICY_NMB", "PRSINS_DT_BEG", "PRSINS_DT_END", "INSC_NAME"})
        set(f, IBqryTmp->FieldValue(QLatin1String(f)));
    IBqryTmp->Close();
    clDSSel->Post();
    // The numbers are taken from the row found and not from the arguments, so for a card that does
    // not exist both members become empty.
    PrsCrdNmb = brDocCrdNmbText(brDocStr(clDSSel, "PODR_CRD_PREF"), brDocStr(clDSSel, "PRSCRD_NMB"),
                                brDocStr(clDSSel, "PRSCRD_SUFF_CD"));
    PrsCrdNmbExt = brDocStr(clDSSel, "PRSCRD_NMB_EXT");
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsCrdExtDS(int prsCd, int podrId, const QString& prsCrdNmb,
                                             const QVariant& suffix) {
  return RunBuilderNoForm([&]() {
    // The type of compulsory insurance is read from the global settings here, while OpenPrsCrdDS
    // gets it as an argument. The value -1 means that it is not known.
    const int tppCdOms = gGlbVar ? int(gGlbVar->TppCdOms) : -1;
    // One row per payment type of the patient's policies: the latest begun
    // of each type (the larger key of two begun the same day).
    OpenSelBound(
        QStringLiteral(
            "SELECT DISTINCT P.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, CAST(H.PRS_PATRONYMIC AS VARCHAR(40)) AS "
            "PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_PHONE_HOME, P.PRS_PHONE_WORK, P.PRS_SNILS, P.CTGNAS_ID, "
            "P.RCCW_CD, P.PRS_PASP_SER, P.PRS_PASP_NMB, P.PRS_PASP_DESCR, P.PRS_PASP_DT, %1, %2, I.TPP_CD, "
            "PR.PRVLG_CD, PR.PRVLG_NAME, PP.PRSPRVLG_DT_BEG, PP.PRSPRVLG_SER, PP.PRSPRVLG_NMB, SO.SCST_NAME, "
            "PF.PRFS_NAME, S.PRSSCST_DT_BEG, S.PRSSCST_JOB_NAME, S.PRSSCST_PRFS_NAME, T.TPP_NAME, "
            "I.PRSINS_POLICY_SER, I.PRSINS_POLICY_NMB, I.PRSINS_DT_BEG, I.PRSINS_DT_END, IC.INSC_NAME, "
            "C.PRSCRD_NMB, C.PRSCRD_SUFF_CD, C.PRSCRD_DT_BEG, C.PRSCRD_NMB_EXT, D.PODR_CRD_PREF, DP.DCMPRS_NAME, "
            "USER, CURRENT_TIMESTAMP, "
            "CAST(NULL AS VARCHAR(240)) AS DOC_PRVLG_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_REG, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC_1, "
            "CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC_2, CAST(NULL AS VARCHAR(128)) AS INSC_NAME_OMS, "
            "CAST(NULL AS VARCHAR(16)) AS PRSINS_POLICY_SER_OMS, CAST(NULL AS VARCHAR(24)) AS PRSINS_POLICY_NMB_OMS, "
            "CAST(NULL AS VARCHAR(24)) AS PRSINS_POLICY_OMS, CAST(NULL AS DATE) AS PRSINS_DT_BEG_OMS, "
            "CAST(NULL AS DATE) AS PRSINS_DT_END_OMS "
            "FROM PERSCRD C INNER JOIN PERSON P ON (P.PRS_CD = C.PRS_CD) "
            "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
            "LEFT OUTER JOIN PODR D ON (D.PODR_ID = C.PODR_ID) "
            "LEFT OUTER JOIN PERSPRVLG PP ON (PP.PRSPRVLG_ID = P.PRSPRVLG_ID) "
            "LEFT OUTER JOIN PRVLG PR ON (PR.PRVLG_ID = PP.PRVLG_ID) "
            "LEFT OUTER JOIN PERSSOCST S ON (S.PRSSCST_ID = P.PRSSCST_ID) "
            "LEFT OUTER JOIN SOCST SO ON (SO.SCST_ID = S.SCST_ID) "
            "LEFT OUTER JOIN PROFESS PF ON (PF.PRFS_ID = S.PRFS_ID) "
            "LEFT OUTER JOIN DOCUMPERS DP ON (DP.DCMPRS_ID = P.DCMPRS_ID) "
            "LEFT OUTER JOIN PERSINS I ON (I.PRS_CD = P.PRS_CD AND I.PRSINS_ID = (SELECT FIRST 1 I2.PRSINS_ID FROM "
            "PERSINS I2 WHERE I2.PRS_CD = I.PRS_CD AND I2.TPP_CD IS NOT DISTINCT FROM I.TPP_CD "
            "ORDER BY I2.PRSINS_DT_BEG DESC NULLS LAST, I2.PRSINS_ID DESC)) "
            "LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = I.INSC_CD) "
            "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) "
            "WHERE C.PRS_CD = :PRS_CD AND C.PODR_ID = :PODR_ID AND C.PRSCRD_NMB = CAST(:NMB AS VARCHAR(80)) AND %3")
            .arg(BrindleAddrColsOf("P", "_REG"), BrindleAddrColsOf("P", "_PLC"),
                 brDocSuffixCond(suffix)),
        [&](TIBQuery& q) { brDocBindCard(q, prsCd, podrId, prsCrdNmb, suffix); },
        nullptr);
    // The edits below are preparation for print and not user changes, so no change log is kept for
    // them.
    clDSSel->SetLogChanges(false);
    const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      const QString rccw = brDocStr(clDSSel, "RCCW_CD").trimmed();
      set("RCCW_CD", rccw.isEmpty() || rccw == u"643" ? QString() : QStringLiteral("ИН"));
      if (gDtMdAddr) {
        // The address of residence is also split for two printed lines. A text of 100 characters
        // gives the first 60 in one field and the other 40 in the next; the cut goes by length and
        // may fall inside a word.
        const QString plc = gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true).left(240);
        set("PRS_ADDR_DESCR_PLC", plc);
        set("PRS_ADDR_DESCR_REG", gDtMdAddr->GetPrsAddrText(clDSSel, QStringLiteral("_REG"), true).left(240));
        set("PRS_ADDR_DESCR_PLC_1", plc.left(60));
        set("PRS_ADDR_DESCR_PLC_2", plc.mid(60));
      }
      brDocSetPrvlgJob(clDSSel);
      // The profession written in the social status row wins; the name from the list of
      // professions is used when that one is empty.
      if (brDocStr(clDSSel, "PRSSCST_PRFS_NAME").isEmpty())
        set("PRSSCST_PRFS_NAME", clDSSel->FieldValue(QStringLiteral("PRFS_NAME")));
      // A patient without policies has a NULL type, which also reads as -1. The second test keeps
      // such a row from being taken for compulsory insurance when the type is not configured.
      if (VarToIntDef(clDSSel->FieldValue(QStringLiteral("TPP_CD")), -1) == tppCdOms && tppCdOms != -1) {
        // The joined policy text is "series number", or the number alone without a series. The
        // parts may hold 16 and 24 characters, so the result is cut to the 24 of its field.
        const QString pSer = brDocStr(clDSSel, "PRSINS_POLICY_SER"), pNmb = brDocStr(clDSSel, "PRSINS_POLICY_NMB");
        set("INSC_NAME_OMS", clDSSel->FieldValue(QStringLiteral("INSC_NAME")));
        set("PRSINS_POLICY_SER_OMS", pSer);
        set("PRSINS_POLICY_NMB_OMS", pNmb);
        set("PRSINS_DT_BEG_OMS", clDSSel->FieldValue(QStringLiteral("PRSINS_DT_BEG")));
        set("PRSINS_DT_END_OMS", clDSSel->FieldValue(QStringLiteral("PRSINS_DT_END")));
        set("PRSINS_POLICY_OMS", (pSer.isEmpty() ? pNmb : QStringLiteral("%1 %2").arg(pSer, pNmb)).left(24));
      }
      clDSSel->Post();
    }
    // An empty table has no row to read the card number from.
    if (!clDSSel->IsEmpty()) {
      clDSSel->Last();
      PrsCrdNmb = brDocCrdNmbText(brDocStr(clDSSel, "PODR_CRD_PREF"), brDocStr(clDSSel, "PRSCRD_NMB"),
                                  brDocStr(clDSSel, "PRSCRD_SUFF_CD"));
      // Leaves the cursor on the row of compulsory insurance, the one whose _OMS fields were
      // filled above, so a print that reads the current row finds them.
      clDSSel->Locate(QStringLiteral("TPP_CD"), tppCdOms);
    }
  });
}

// ------------------------------------------------------------ slots

void RegisterBrindleDocSlots(TBrindleRepSlotTable& table) {
  // This slot is not made by BuilderSlot, because the print also needs the function that draws the
  // sheets. The tables are built first, since that function reads them while the report is
  // prepared.
  table[28] = [](TBrindleIntfObj& obj) {
    TDtMdBrindle& dm = *obj.DtMdBrindle();
    obj.DataSet = dm.OpenMdExmDirDS(&obj.ReportPrm());
    return obj.ShowMdExmDir([&dm](TfrxReportPage* page) { dm.MdExmDirManualBuild(page); });
  };
  // The suffix comes from the slot arguments as a variant. A clear one is meaningful: it selects
  // the card that has no suffix.
  const auto card = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenPrsCrdDS(p.PrsCd, p.PodrId, p.PrsCrdNmb.Get(), obj.SlotArgs().PrsCrdSuffCd,
                                           gGlbVar ? gGlbVar->TppCdOms : qint16(-1));
  };
  // Takes no payment type, as OpenPrsCrdExtDS reads it from the global settings itself.
  const auto cardExt = [](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenPrsCrdExtDS(p.PrsCd, p.PodrId, p.PrsCrdNmb.Get(), obj.SlotArgs().PrsCrdSuffCd);
  };
  // The card slots share two builders. Within one builder the entries differ here only in the show
  // mode: these pass Pages, and the next line takes the default.
  for (int slot : {56, 57}) table[slot] = TBrindleIntfObj::BuilderSlot(card, TBrindleShow::Pages);
  for (int slot : {58, 62, 63, 64, 66}) table[slot] = TBrindleIntfObj::BuilderSlot(card);
  for (int slot : {59, 60, 65, 68}) table[slot] = TBrindleIntfObj::BuilderSlot(cardExt);
  table[61] = TBrindleIntfObj::BuilderSlot(cardExt, TBrindleShow::Pages);
  // The data for this slot is built by OpenMedDirBlankDS from the visit key and the list of
  // directions.
  table[92] = TBrindleIntfObj::BuilderSlot([](TBrindleIntfObj& obj) {
    const TReportPrm& p = obj.ReportPrm();
    return obj.DtMdBrindle()->OpenMedDirBlankDS(p.VisMdId, p.MedDirIdSet.Get());
  });
  table[101] = TBrindleIntfObj::BuilderSlot(
      [](TBrindleIntfObj& obj) {
        const TReportPrm& p = obj.ReportPrm();
        // The extended card number goes before the plain one. Both are strings, as are the doctor
        // and diagnosis codes, so a wrong order would compile and print the values in each other's
        // place.
        return obj.DtMdBrindle()->OpenPrsTalonAmbDS(p.PrsCd, p.DoctCd.Get(), p.DSUnCd.Get(), p.PrsCrdNmbExt.Get(),
                                                    p.PrsCrdNmb.Get(), p.MdSpcCd, PrmToDate(p.DtBeg),
                                                    PrmToDate(p.DtEnd), PrmToDate(p.Dt));
      },
      TBrindleShow::Pages);
}
