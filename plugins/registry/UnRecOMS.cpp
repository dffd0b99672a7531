#include "UnRecOMS.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMOssidRslt.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidLookupSql.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace OutRow {
QVariant Val(TClientDataSet& ds, const char* name) { return FieldOf(ds, QLatin1String(name))->AsVariant(); }
QString Txt(TClientDataSet& ds, const char* name) { return FieldOf(ds, QLatin1String(name))->AsString(); }
int IntOf(TClientDataSet& ds, const char* name, int def) { return int(VarToIntDef(Val(ds, name), def)); }
double Num(TClientDataSet& ds, const char* name) { return FieldOf(ds, QLatin1String(name))->AsFloat(); }
QDate DateOf(TClientDataSet& ds, const char* name) { return FieldOf(ds, QLatin1String(name))->AsDate(); }
bool Given(const QVariant& v) { return !VarIsClear(v); }
QVariant TextOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
double Round2(double v) { return RoundHalfAway(v, 2); }
void Put(TClientDataSet& rec, const char* col, const QVariant& v) {
  if (VarIsClear(v)) return;
  TField* f = FieldOf(rec, QLatin1String(col));
  if (f->DataType() == ftString && v.typeId() == QMetaType::QString) f->SetAsString(v.toString().left(f->Size()));
  else f->SetAsVariant(v);
}
}  // namespace OutRow

using namespace OutRow;

namespace {
QString Pair(int a, int b) { return QStringLiteral("%1|%2").arg(a).arg(b); }

// The patient columns repeated on the Z, S, D, U and I rows.
const char* const cPatientCols[] = {"FAM",     "IM",     "OT",     "W",       "DR",     "DOST",   "FAM_P", "IM_P",
                                    "OT_P",    "W_P",    "DR_P",   "DOST_P",  "MR",     "DOCTYPE", "DOCSER", "DOCNUM",
                                    "DOCDATE", "DOCORG", "SNILS",  "CN",      "ID_PAC", "ADRES"};
}  // namespace

QString TUsl::StaffText() const {
  QStringList items;
  for (size_t i = 0; i < Staff.size(); ++i)
    items << QStringLiteral("%1/%2/%3").arg(i + 1).arg(Staff[i].Prvs).arg(Staff[i].Id);
  return items.join(QStringLiteral(", "));
}

QString Ds2N(const std::vector<std::pair<QString, QVariant>>& diagnoses, int dn) {
  QStringList items;
  for (const auto& [code, dsch] : diagnoses) {
    const int ch = int(VarToIntDef(dsch, -1));
    items << QStringLiteral("%1%2%3")
                 .arg(code.size() > 3 ? DgnsCdDotted(code) : code, ch < 0 || ch == 3 ? QStringLiteral("//") : QStringLiteral("/1/"))
                 .arg(dn == 1 || dn == 2 ? dn : 3);
  }
  return items.join(QStringLiteral(", "));
}

QString DoctorIdent(const QString& lpuCd, const QString& doctCd) {
  return lpuCd + QLatin1Char(' ') + doctCd.rightJustified(8, QLatin1Char('0'));
}

int ChildFlag(const QDate& birth, const QDate& at, int profil, bool withProfile83) {
  if (FullYears(birth, at) >= 18) return 0;
  static const QList<int> children{17, 18, 19, 20, 21, 55, 68, 86};
  return profil < 0 || children.contains(profil) || (withProfile83 && profil == 83) ? 1 : 0;
}

// ------------------------------------------------------------ lookups

TRecOMSLookups::TRecOMSLookups(const TDtMdOssidRslt* module) : FModule(module) {}
TRecOMSLookups::~TRecOMSLookups() = default;

template <typename F>
void TRecOMSLookups::Read(bool& done, const QString& sql, F row, bool inform) {
  if (done) return;
  done = true;
  try {
    FModule->ForEachRow(sql, row);
  } catch (const std::exception& e) {
    // A lookup that only informs: its failure is shown once for the run
    // and its values stay empty.
    if (!inform) throw;
    AppHandleException(nullptr, e);
  }
}

QString TRecOMSLookups::Attachment(int prsCd, const QDate& date, const QString& activeLpu) {
  Read(FAttachRead,
       QStringLiteral("SELECT L.PRS_ID, L.PRSLPU_DT_BEG, L.PRSLPU_DT_END, P.LPU_CD, 0 FROM %1 "
                      "INNER JOIN PERSLPU L ON (L.PRS_ID = K.PRS_CD) INNER JOIN LPU P ON (P.LPU_ID = L.LPU_ID) "
                      "UNION ALL SELECT U.PRS_CD, U.PRSUCH_DT_BEG, U.PRSUCH_DT_END, NULL, 1 FROM %1 "
                      "INNER JOIN PERSUCH U ON (U.PRS_CD = K.PRS_CD)")
           .arg(FModule->AccountKeys(QStringLiteral("PRS_CD"))),
       [this](TIBSQL& q) {
         (q.Fields(4).AsInteger() ? FUch : FAttach)[q.Fields(0).AsInteger()].push_back(
             {q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsString()});
       });
  auto valid = [&](const TDated& d) {
    return d.Beg.isValid() && d.Beg <= date && (!d.End.isValid() || date <= d.End);
  };
  const TDated* best = nullptr;
  for (const TDated& d : FAttach.value(prsCd))
    if (valid(d) && (!best || d.Beg > best->Beg)) best = &d;
  if (best) return best->Cd;
  const auto uch = FUch.constFind(prsCd);
  if (uch != FUch.constEnd())
    for (const TDated& d : *uch)
      if (valid(d)) return activeLpu;
  return QString();
}

const std::vector<TRecOMSLookups::TCourseRow>& TRecOMSLookups::CourseRows(int prscsCd) {
  Read(FCourseRead,
       // With each row whether its course is a transfer (input kind 4) of a
       // service paid by method 33.
       QStringLiteral("SELECT K.PRSCS_CD, R.DT_BEG, R.DT_END, R.VIS_DT, "
                      "IIF((C.PRSCSINPTP_ID = 4) AND (U.PYMETH_ID = 33), 1, 0) FROM %1 "
                      "INNER JOIN REESTR R ON (R.PRSCS_CD = K.PRSCS_CD) "
                      "LEFT OUTER JOIN PERSCURS C ON (C.PRSCS_CD = R.PRSCS_CD) "
                      "LEFT OUTER JOIN USL U ON (U.USL_CD = C.USL_ID) "
                      "UNION ALL SELECT K.PRSCS_CD, R.DT_BEG, R.DT_END, R.VIS_DT, "
                      "IIF((C.PRSCSINPTP_ID = 4) AND (U.PYMETH_ID = 33), 1, 0) FROM %1 "
                      "INNER JOIN PERSCURS C ON (C.PRSCS_ID_PAR = K.PRSCS_CD) "
                      "INNER JOIN REESTR R ON (R.PRSCS_CD = C.PRSCS_CD) "
                      "LEFT OUTER JOIN USL U ON (U.USL_CD = C.USL_ID)")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) {
         FCourse[q.Fields(0).AsInteger()].push_back(
             {q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsDate(), q.Fields(4).AsInteger() == 1});
       });
  return FCourse[prscsCd];
}

std::pair<QVariant, QVariant> TRecOMSLookups::ClosedCourseResult(int ossidaccId, int caseId) {
  Read(FClosedRead,
       // Every registry row of the accounts, open ones too, read once.
       QStringLiteral("SELECT R.OSSIDACC_ID, R.OSSID_CASE_ID, C.RSLTOBR_ID, C.ISHDZAB_ID FROM %1 "
                      "INNER JOIN REESTR R ON (R.OSSIDACC_ID = K.OSSIDACC_ID) "
                      "INNER JOIN PERSCURS C ON (C.PRSCS_CD = R.PRSCS_CD) WHERE C.PRSCS_CLOSED = 1")
           .arg(FModule->AccountKeys(QStringLiteral("OSSIDACC_ID"))),
       [this](TIBSQL& q) {
         const QString key = Pair(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
         if (!FClosed.contains(key)) FClosed.insert(key, {q.Fields(2).AsVariant(), q.Fields(3).AsVariant()});
       });
  return FClosed.value(Pair(ossidaccId, caseId));
}

int TRecOMSLookups::ChildrenOf(int ossidhdId, int prsCdPar) {
  Read(FChildrenRead,
       QStringLiteral("SELECT R.OSSIDHD_ID, R.PRS_CD_PAR, COUNT(DISTINCT R.PRS_CD) FROM %1 "
                      "INNER JOIN REESTR R ON (R.OSSIDHD_ID = K.OSSIDHD_ID) WHERE R.PRS_CD <> R.PRS_CD_PAR "
                      "GROUP BY R.OSSIDHD_ID, R.PRS_CD_PAR")
           .arg(FModule->AccountKeys(QStringLiteral("OSSIDHD_ID"))),
       [this](TIBSQL& q) { FChildren.insert(Pair(q.Fields(0).AsInteger(), q.Fields(1).AsInteger()), q.Fields(2).AsInteger()); },
       true);
  return FChildren.value(Pair(ossidhdId, prsCdPar));
}

QString TRecOMSLookups::SpecialCode(const char* flagColumn, const QDate& date) {
  Read(FSpcRead,
       QStringLiteral("SELECT SPCOCCUR_CD, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, SPCOCCUR_PODUSH, SPCOCCUR_ONCSUSP_END "
                      "FROM SPCOCCURENCE ORDER BY SPCOCCUR_ID"),
       [this](TIBSQL& q) {
         FSpc.push_back({q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(0).AsString().trimmed(),
                         q.Fields(3).AsInteger(), q.Fields(4).AsInteger()});
       },
       true);
  const bool podush = qstrcmp(flagColumn, "SPCOCCUR_PODUSH") == 0;
  for (const TSpc& s : FSpc)
    if ((podush ? s.Podush : s.OncEnd) == 1 && (!s.Beg.isValid() || s.Beg <= date) && (!s.End.isValid() || date <= s.End))
      return s.Cd;
  return QString();
}

const std::vector<TRecOMSLookups::TOper>& TRecOMSLookups::CourseOpers(int prscsCd) {
  Read(FOpersRead,
       QStringLiteral("SELECT O.PRSCS_ID, UUID_TO_CHAR(O.PRSCSOP_UUID), P.OPER_CD, O.PRSCSOP_DT_BEG, O.PRSCSOP_CNT, "
                      "O.MDPRSSET_ID, O.PRSCSOP_ID FROM %1 INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = K.PRSCS_CD) "
                      "LEFT OUTER JOIN OPERATION P ON (P.OPER_ID = O.OPER_ID) "
                      "ORDER BY O.PRSCS_ID, O.PRSCSOP_MAIN DESC, O.PRSCSOP_ID")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) {
         FOpers[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsDate(),
                                                    q.Fields(4).IsNull() ? 1.0 : q.Fields(4).AsDouble(),
                                                    q.Fields(5).IsNull() ? -1 : q.Fields(5).AsInteger(),
                                                    q.Fields(6).AsInteger()});
       });
  return FOpers[prscsCd];
}

const std::vector<std::pair<int, QString>>& TRecOMSLookups::Staff(int mdprssetId) {
  Read(FStaffRead,
       QStringLiteral("SELECT DISTINCT I.MDPRSSET_ID, M.MDSPC_CD_V021, D.DOCT_CD FROM MEDPERSSETITM I "
                      "INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = I.DOCTSPC_ID) "
                      "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID) "
                      "ORDER BY I.MDPRSSET_ID, 2, 3"),
       [this](TIBSQL& q) { FStaff[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsInteger(), q.Fields(2).AsString().trimmed()}); });
  return FStaff[mdprssetId];
}

int TRecOMSLookups::CourseStaffSet(int prscsCd) {
  Read(FCourseStaffRead,
       QStringLiteral("SELECT C.PRSCS_CD, C.MDPRSSET_ID FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD)")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) { FCourseStaff.insert(q.Fields(0).AsInteger(), q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger()); });
  return FCourseStaff.value(prscsCd, -1);
}

const std::vector<TRecOMSLookups::TVisitUsl>& TRecOMSLookups::CaseVisits(int prsslId) {
  Read(FCaseVisitsRead,
       QStringLiteral("SELECT V.PRSSL_ID, UUID_TO_CHAR(V.VISUSL_UUID), M.VIS_DT, V.PRSSL_CLOSED, V.VISUSL_QTY, "
                      "V.VISUSL_CNT, O.OPER_CD, M.PRFMD_ID, M.MDPRSSET_ID FROM %1 "
                      "INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) "
                      "INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) "
                      "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = V.OPER_ID) WHERE V.VISUSL_IN_OSSID = 1 "
                      "ORDER BY V.PRSSL_ID, M.VIS_DT, V.VISUSL_ID")
           .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID"))),
       [this](TIBSQL& q) {
         TVisitUsl v;
         v.Uuid = q.Fields(1).AsString();
         v.Vis = q.Fields(2).AsDate();
         v.Closed = q.Fields(3).AsInteger() == 1;
         v.Qty = RoundHalfAway((q.Fields(4).IsNull() ? 1.0 : q.Fields(4).AsDouble()) *
                                   (q.Fields(5).IsNull() ? 1.0 : q.Fields(5).AsDouble()), 2);
         v.OperCd = q.Fields(6).AsString();
         v.Profil = q.Fields(7).IsNull() ? -1 : q.Fields(7).AsInteger();
         v.StaffSet = q.Fields(8).IsNull() ? -1 : q.Fields(8).AsInteger();
         FCaseVisits[q.Fields(0).AsInteger()].push_back(v);
       });
  return FCaseVisits[prsslId];
}

const std::vector<std::pair<QString, QVariant>>& TRecOMSLookups::CaseSideDiagnoses(int prsslId) {
  Read(FSideRead,
       QStringLiteral("SELECT DISTINCT V.PRSSL_ID, D.DSUN_CD, D.DSCH_CD FROM %1 "
                      "INNER JOIN VISITUSL V ON (V.PRSSL_ID = K.PRSSL_ID) "
                      "INNER JOIN VISITDS D ON (D.VISUSL_ID = V.VISUSL_ID) "
                      "WHERE (D.DSTP_CD = 2) AND (D.DSUN_CD IS NOT NULL) ORDER BY 1, 2, 3")
           .arg(FModule->AccountKeys(QStringLiteral("PRSSL_ID"))),
       [this](TIBSQL& q) { FSide[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsString().trimmed(), q.Fields(2).AsVariant()}); },
       true);
  return FSide[prsslId];
}

std::vector<const TRecOMSLookups::TVisitUsl*> TRecOMSLookups::CaseServicesInOrder(int prsslId) {
  const auto& visits = CaseVisits(prsslId);
  std::vector<const TVisitUsl*> order;
  const auto closing = std::find_if(visits.begin(), visits.end(), [](const TVisitUsl& v) { return v.Closed; });
  if (closing != visits.end()) order.push_back(&*closing);
  for (const auto& v : visits)
    if (!v.Closed) order.push_back(&v);
  return order;
}

const std::vector<TPrsCsOperImpl>& TRecOMSLookups::Implants(int prscsopId) {
  Read(FImplRead,
       QStringLiteral("SELECT O.PRSCSOP_ID, I.IMPL_ID, M.IMPL_CD, I.PRSCSOPIMPL_DT, I.PRSCSOPIMPL_NMB FROM %1 "
                      "INNER JOIN PERSCURSOPER O ON (O.PRSCS_ID = K.PRSCS_CD) "
                      "INNER JOIN PERSCURSOPERIMPL I ON (I.PRSCSOP_ID = O.PRSCSOP_ID) "
                      "LEFT OUTER JOIN IMPLANT M ON (M.IMPL_ID = I.IMPL_ID) ORDER BY O.PRSCSOP_ID, I.PRSCSOPIMPL_DT")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) {
         TPrsCsOperImpl i;
         i.PrscsopId = q.Fields(0).AsInteger();
         i.ImplId = q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger();
         i.ImplCd = q.Fields(2).IsNull() ? -1 : q.Fields(2).AsInteger();
         if (!q.Fields(3).IsNull()) i.Dt = q.Fields(3).AsDate();
         i.Nmb = q.Fields(4).AsString();
         FImpl[i.PrscsopId].push_back(i);
       });
  return FImpl[prscsopId];
}

QVariant TRecOMSLookups::EmploymentKind(int prsCd, const QDate& date) {
  Read(FEmplRead,
       QStringLiteral("SELECT S.PRS_CD, S.PRSSCST_DT_BEG, S.PRSSCST_DT_END, T.KNDEMPL_CD FROM %1 "
                      "INNER JOIN PERSSOCST S ON (S.PRS_CD = K.PRS_CD) INNER JOIN SOCST T ON (T.SCST_ID = S.SCST_ID) "
                      "ORDER BY S.PRS_CD, S.PRSSCST_DT_BEG DESC")
           .arg(FModule->AccountKeys(QStringLiteral("PRS_CD"))),
       [this](TIBSQL& q) {
         FEmpl[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsDate(), q.Fields(2).AsDate(), q.Fields(3).AsVariant()});
       });
  for (const TDatedVal& d : FEmpl.value(prsCd))
    if (d.Beg.isValid() && d.Beg <= date && (!d.End.isValid() || date <= d.End)) return d.Val;
  return QVariant();
}

bool TRecOMSLookups::MseReferral(int prsCd, const QDate& beg, const QDate& end) {
  Read(FMseRead,
       QStringLiteral("SELECT D.PRS_CD, D.PRSDIR_DT FROM %1 INNER JOIN PERSDIR D ON (D.PRS_CD = K.PRS_CD) "
                      "WHERE D.PRSDIR_MSE = 1")
           .arg(FModule->AccountKeys(QStringLiteral("PRS_CD"))),
       [this](TIBSQL& q) { FMse[q.Fields(0).AsInteger()].push_back(q.Fields(1).AsDate()); }, true);
  for (const QDate& d : FMse.value(prsCd))
    if (d.isValid() && beg <= d && d <= end) return true;
  return false;
}

QVariant TRecOMSLookups::Disability(int prsCd, const QDate& beg, const QDate& end) {
  Read(FInvRead,
       QStringLiteral("SELECT I.PRS_CD, I.PRSINV_DT_BEG, I.INV_ID FROM %1 INNER JOIN PERSINV I ON (I.PRS_CD = K.PRS_CD) "
                      "ORDER BY I.PRS_CD, I.PRSINV_DT_BEG DESC")
           .arg(FModule->AccountKeys(QStringLiteral("PRS_CD"))),
       [this](TIBSQL& q) { FInv[q.Fields(0).AsInteger()].push_back({q.Fields(1).AsDate(), QDate(), q.Fields(2).AsVariant()}); },
       true);
  for (const TDatedVal& d : FInv.value(prsCd))
    if (d.Beg.isValid() && beg <= d.Beg && d.Beg <= end) return d.Val;
  return QVariant();
}

QVariant TRecOMSLookups::TherapyScheme(int prscsCd) {
  Read(FSchemeRead,
       QStringLiteral("SELECT C.PRSCS_CD, M.MDTHRSCH_CD FROM %1 INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.PRSCS_CD) "
                      "INNER JOIN MEDTHRSCH M ON (M.MDTHRSCH_ID = C.MDTHRSCH_ID)")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) { FScheme.insert(q.Fields(0).AsInteger(), q.Fields(1).AsVariant()); });
  return FScheme.value(prscsCd);
}

QString TRecOMSLookups::CourseFirstDiagnosis(int prscsCd) {
  Read(FFirstDsRead,
       QStringLiteral("SELECT K.PRSCS_CD, (SELECT FIRST 1 G.DSUN_CD FROM GET_PRSCS_DGNS(K.PRSCS_CD, 0, 1) G) FROM %1")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) { FFirstDs.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString()); });
  return FFirstDs.value(prscsCd);
}

int TRecOMSLookups::BirthWeightNorm() {
  Read(FNormRead,
       QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE (LPU_ID = -1) AND (GLBV_CD = 'WEIGHT_BITH_MIN_NORM')"),
       [this](TIBSQL& q) { FNorm = q.Fields(0).AsString().trimmed().toInt(); });
  return FNorm;
}

QString TRecOMSLookups::LowWeightChildren(int prsCd, const QDate& beg, const QDate& end) {
  Read(FBirthsRead,
       QStringLiteral("SELECT K.PRS_CD, C.PRS_WEIGHT_BITH, C.PRS_IMMATURE, S.PRSCS_DT_END FROM %1 "
                      "INNER JOIN PERSPAR P ON (P.PRS_CD_PAR = K.PRS_CD) INNER JOIN PERSON C ON (C.PRS_CD = P.PRS_CD) "
                      "INNER JOIN PERSCURS S ON (S.PRSCS_CD = P.PRSCS_ID_BITH) ORDER BY K.PRS_CD, P.PRS_CD")
           .arg(FModule->AccountKeys(QStringLiteral("PRS_CD"))),
       [this](TIBSQL& q) {
         // A child without a recorded weight has none to write.
         if (!q.Fields(1).IsNull())
           FBirths[q.Fields(0).AsInteger()].push_back({q.Fields(3).AsDate(), q.Fields(1).AsInteger(), q.Fields(2).AsInteger() == 1});
       });
  const auto births = FBirths.constFind(prsCd);
  if (births == FBirths.constEnd()) return QString();
  const int norm = BirthWeightNorm();
  QStringList out;
  for (const TBirth& b : *births)
    if (b.End.isValid() && beg <= b.End && b.End <= end && (b.Weight < norm || b.Premature)) out << QString::number(b.Weight);
  return out.join(QStringLiteral(", "));
}

QString TRecOMSLookups::DifficultyCoefficients(int prscsCd) {
  Read(FCfRead,
       QStringLiteral("SELECT K.PRSCS_CD, T.CFDFTR2_NMB, T.CFDFTR2_VAL FROM %1 "
                      "INNER JOIN PERSCURSCFDFTR2 P ON (P.PRSCS_ID = K.PRSCS_CD) "
                      "INNER JOIN COEFFDIFFTREAT2 T ON (T.CFDFTR2_ID = P.CFDFTR2_ID) ORDER BY K.PRSCS_CD, T.CFDFTR2_NMB")
           .arg(FModule->AccountKeys(QStringLiteral("PRSCS_CD"))),
       [this](TIBSQL& q) {
         FCf[q.Fields(0).AsInteger()] << QStringLiteral("%1/%2").arg(q.Fields(1).AsString()).arg(q.Fields(2).AsDouble(), 0, 'f', 5);
       });
  return FCf.value(prscsCd).join(QStringLiteral(", "));
}

QVariant TRecOMSLookups::CaseMainCharacter(int prsslId) {
  Read(FMainChRead,
       QStringLiteral("SELECT K.PRSSL_ID, (%1) FROM %2")
           .arg(CaseDschSql(QStringLiteral("K.PRSSL_ID")), FModule->AccountKeys(QStringLiteral("PRSSL_ID"))),
       [this](TIBSQL& q) {
         const int ch = q.Fields(1).IsNull() ? -1 : q.Fields(1).AsInteger();
         if (ch == 1 || ch == 2) FMainCh.insert(q.Fields(0).AsInteger(), ch);
       },
       true);
  return FMainCh.value(prsslId);
}

// ------------------------------------------------------------ the record

TRecOMS::TRecOMS(TDtMdObj* obj, TRecOMSLookups& lookups) : FObj(obj), FLk(lookups) {
  FV.insert(QStringLiteral("SOC"), QStringLiteral("000"));
  FV.insert(QStringLiteral("NOVOR"), QStringLiteral("0"));
}

bool TRecOMS::Read(TClientDataSet& ds, const TOssidAccSetParams& head, int recNmb) {
  FLastError.clear();
  FPrsCd = IntOf(ds, "PRS_CD");
  try {
    FV.insert(QStringLiteral("IDCASE"), recNmb);
    ReadRow(ds, head);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Proc: TRecOMS.Read (PrsId = %1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

void TRecOMS::ReadRow(TClientDataSet& ds, const TOssidAccSetParams& head) {
  const TGlbVar* glb = GlbVarGet(FObj);
  FCodeMo = glb->LpuCd;
  FFmt = head.FmtOutId;
  FUslGrp = IntOf(ds, "USLGRP_CD");
  FBeg = DateOf(ds, "DT_BEG");
  FEnd = DateOf(ds, "DT_END");
  FBirth = DateOf(ds, "PRS_DT_BITH");
  FV.insert(QStringLiteral("CODE_MO"), FCodeMo);
  FV.insert(QStringLiteral("USL_OK"), Val(ds, "USLGRP_CD"));
  FV.insert(QStringLiteral("MO_PR"), TextOrNull(FLk.Attachment(FPrsCd, FBeg, FCodeMo)));
  if (FUslGrp != 1 && FUslGrp != 2) {
    FV.insert(QStringLiteral("DATE_1"), FBeg);
    FV.insert(QStringLiteral("DATE_2"), FEnd);
    FV.insert(QStringLiteral("RSLT"), Val(ds, "RSLTOBR_ID"));
    FV.insert(QStringLiteral("ISHOD"), Val(ds, "ISHDZAB_ID"));
    if (Given(Val(ds, "PRSSL_ID"))) FV.insert(QStringLiteral("NEXT_D"), Val(ds, "PRSSL_MONTH_NEXT_DSP"));
    if (FUslGrp == 3) {
      FV.insert(QStringLiteral("KP"), int(Txt(ds, "VIS_DT_SET").split(QLatin1Char(';'), Qt::SkipEmptyParts).size()));
      FV.insert(QStringLiteral("MOP"), Val(ds, "PLCVIS_CD"));
      FV.insert(QStringLiteral("VZ"), FLk.EmploymentKind(FPrsCd, FBeg));
    }
  } else {
    ReadCourse(ds, head);
  }
  ReadPatient(ds);
  ReadPolicy(ds, head);
  FVbr = ReadCaseValues(ds, FLk, FBeg, FFmt, FV);
  FV.insert(QStringLiteral("LPU_1"), Val(ds, "PODR_ID_F033"));
  if (FFmt == 0 || FFmt == 5 || FFmt == 8) FV.insert(QStringLiteral("MSE"), FLk.MseReferral(FPrsCd, head.DtBeg, head.DtEnd));
  if (FFmt == 0 || FFmt == 5) {
    FV.insert(QStringLiteral("INV"), FLk.Disability(FPrsCd, FBeg, FEnd));
    FV.insert(QStringLiteral("DN"), Val(ds, "PRSDSP_STATE"));
  }
  if (FFmt == 4 && Given(Val(ds, "PRSSL_ID"))) {
    FV.insert(QStringLiteral("DN"), Val(ds, "PRSDSP_STATE"));
    FV.insert(QStringLiteral("DS1_PR"), FLk.CaseMainCharacter(IntOf(ds, "PRSSL_ID")));
    FV.insert(QStringLiteral("DS2_N"), TextOrNull(Ds2N(FLk.CaseSideDiagnoses(IntOf(ds, "PRSSL_ID")), IntOf(ds, "PRSDSP_STATE"))));
  }
  if (FFmt == 0 || FFmt == 5 || FFmt == 8) {
    FV.insert(QStringLiteral("DS2"), Val(ds, "DSUN_CD_SET_SOP"));
    FV.insert(QStringLiteral("DS3"), Val(ds, "DSUN_CD_SET_OSL"));
  }
  if ((FFmt == 0 || FFmt == 5) && IntOf(ds, "OSSID_REHAB") == 1) FV.insert(QStringLiteral("REAB"), 1);
  if (Given(Val(ds, "PRSDIR_NMB"))) FV.insert(QStringLiteral("NPR_NUM"), Val(ds, "PRSDIR_NMB"));
  FTele = IntOf(ds, "USL_IS_TELE") == 1;
  FByWork = IntOf(ds, "USL_CALC_FOR_WORK") == 1;
  if (FTele) FV.insert(QStringLiteral("TELEMED"), 1);
  FUetCf = Num(ds, "OSSID_UET_CF");
  FUetQty = Num(ds, "OSSID_UET_QTTY");
  FV.insert(QStringLiteral("UET_CF"), Val(ds, "OSSID_UET_CF"));
  const QString prv = Txt(ds, "PRVLG_CD").trimmed();
  static const QHash<QString, const char*> soc = {{"500", "035"}, {"501", "035"}, {"503", "035"}, {"505", "035"},
                                                  {"508", "035"}, {"511", "065"}, {"512", "065"}, {"083", "083"}};
  FV.insert(QStringLiteral("SOC"), QLatin1String(soc.value(prv, "000")));
  ReadServices(ds);
}

void TRecOMS::ReadCourse(TClientDataSet& ds, const TOssidAccSetParams& head) {
  FV.insert(QStringLiteral("KD"), Val(ds, "USL_QTY"));
  const int course = IntOf(ds, "PRSCS_CD");
  QDate beg, end;
  QSet<QDate> days;
  bool transfer = false;
  for (const TRecOMSLookups::TCourseRow& r : FLk.CourseRows(course)) {
    transfer = transfer || r.Transfer;
    const QDate e = r.End.isValid() ? r.End : r.Beg;
    if (r.Beg.isValid() && (!beg.isValid() || r.Beg < beg)) beg = r.Beg;
    if (e.isValid() && (!end.isValid() || e > end)) end = e;
    if (r.Vis.isValid()) days.insert(r.Vis);
  }
  if (beg.isValid() && end.isValid() && beg > end) throw Exception(QStringLiteral("Дата начальная больше даты конечной!"));
  FV.insert(QStringLiteral("DATE_1"), beg.isValid() ? QVariant(beg) : QVariant());
  FV.insert(QStringLiteral("DATE_2"), end.isValid() ? QVariant(end) : QVariant());
  qint64 kd = 0;
  if (FUslGrp == 1) kd = beg.isValid() && end.isValid() ? std::max<qint64>(beg.daysTo(end), 1) : 1;
  else kd = days.size();
  if (kd > 999) throw Exception(QStringLiteral("Количество койко-дней больше чем 999!"));
  FKdZ = int(kd);
  if (transfer) FV.insert(QStringLiteral("VB_P"), 1);
  const auto result = FLk.ClosedCourseResult(IntOf(ds, "OSSIDACC_ID"), IntOf(ds, "REC_NMB"));
  FV.insert(QStringLiteral("RSLT"), result.first);
  FV.insert(QStringLiteral("ISHOD"), result.second);
  if (FUslGrp == 1 && VarToIntDef(result.first, -1) == 105) {
    const QString ds0 = FLk.CourseFirstDiagnosis(course);
    if (!ds0.isEmpty()) FV.insert(QStringLiteral("DS0"), DgnsCdDotted(ds0));
  }
  const QVariant inp = Val(ds, "PRSCSINPTP_ID");
  const int inpTp = int(VarToIntDef(inp, -1));
  FV.insert(QStringLiteral("P_PER"), inpTp == 0 || inpTp == 2 ? QVariant(1) : inpTp == 1 ? QVariant(2) : inp);
  FV.insert(QStringLiteral("PODR"), Val(ds, "PODR_OTD_CD"));
  FV.insert(QStringLiteral("CRIT"), FLk.TherapyScheme(course));
  FV.insert(QStringLiteral("VNOV_M"), TextOrNull(FLk.LowWeightChildren(FPrsCd, head.DtBeg, head.DtEnd)));
  if ((FFmt == 0 || FFmt == 5) && !Txt(ds, "CSG_NMB").isEmpty()) {
    FV.insert(QStringLiteral("N_KSG"), Val(ds, "CSG_NMB"));
    for (const char* c : {"VER_KSG", "KSG_PG", "BZTSZ", "KOEF_D", "KOEF_U", "KOEF_UP", "KOEF_Z"})
      FV.insert(QLatin1String(c), Val(ds, c));
    FV.insert(QStringLiteral("IT_SL"), Val(ds, "CFDFTR_VAL"));
    const QString slKoef = FLk.DifficultyCoefficients(course);
    FV.insert(QStringLiteral("SL_KOEF"), TextOrNull(slKoef));
    FV.insert(QStringLiteral("SL_K"), slKoef.isEmpty() ? 0 : 1);
    FV.insert(QStringLiteral("PR_PR"), Val(ds, "RSINTRCS_CD"));
    FV.insert(QStringLiteral("KOEF_PR"), Val(ds, "RSINTRCS_CF"));
  }
  FV.insert(QStringLiteral("WEI"), Val(ds, "PRSCS_WEIGHT"));
  FV.insert(QStringLiteral("PRSCSDTBEG"), Val(ds, "PRSCS_DT_BEG"));
}

void ReadPatientValues(TClientDataSet& ds, const QDate& beg, TRecOMSLookups& lk, QVariantHash& fv, bool older) {
  const int prsCd = IntOf(ds, "PRS_CD");
  const QDate birth = DateOf(ds, "PRS_DT_BITH");
  auto sex = [&](const char* col) { return Txt(ds, col) == QStringLiteral("Ж") ? 2 : 1; };
  fv.insert(QStringLiteral("W"), sex("PRS_SEX"));
  fv.insert(QStringLiteral("DR"), Val(ds, "PRS_DT_BITH"));
  const int par = IntOf(ds, "PRS_CD_PAR", prsCd);
  const QString ot = Txt(ds, "PRS_PATRONYMIC").trimmed();
  auto ownNames = [&](bool stripDigits) {
    QString im = Txt(ds, "PRS_NAME").toUpper();
    if (stripDigits) im.remove(QRegularExpression(QStringLiteral("[123]")));
    fv.insert(QStringLiteral("FAM"), Txt(ds, "PRS_SURNAME").toUpper());
    fv.insert(QStringLiteral("IM"), im);
    if (!ot.isEmpty()) {
      fv.insert(QStringLiteral("OT"), ot.toUpper());
    } else {
      fv.insert(QStringLiteral("DOST"), QStringLiteral("1"));
      fv.insert(QStringLiteral("OS_SLUCH"), QStringLiteral("2"));
    }
  };
  auto document = [&](const char* id, const char* ser, const char* nmb, const char* dt, const char* descr) {
    if (!Given(Val(ds, id)) || Txt(ds, ser).isEmpty() || Txt(ds, nmb).isEmpty()) return;
    fv.insert(QStringLiteral("DOCTYPE"), Val(ds, id));
    fv.insert(QStringLiteral("DOCSER"), Val(ds, ser));
    fv.insert(QStringLiteral("DOCNUM"), Val(ds, nmb));
    if (dt) fv.insert(QStringLiteral("DOCDATE"), Val(ds, dt));
    if (descr) fv.insert(QStringLiteral("DOCORG"), Val(ds, descr));
  };
  if (par == prsCd) {
    fv.insert(QStringLiteral("ID_PAC"), Val(ds, "PRSINS_UUID_CH"));
    ownNames(false);
    document("DCMPRS_ID", "PRS_PASP_SER", "PRS_PASP_NMB", "PRS_PASP_DT", "PRS_PASP_DESCR");
  } else {
    if (birth.daysTo(beg) > 29) {
      ownNames(true);
    } else {
      // A newborn: sex, day, month, year and birth order.
      const QString im = Txt(ds, "PRS_NAME");
      const int order = im.contains(QLatin1Char('2')) ? 2 : im.contains(QLatin1Char('3')) ? 3 : 1;
      fv.insert(QStringLiteral("NOVOR"), QStringLiteral("%1%2%3")
                                             .arg(sex("PRS_SEX"))
                                             .arg(birth.toString(QStringLiteral("ddMMyy")))
                                             .arg(order, 2, 10, QLatin1Char('0')));
      fv.insert(QStringLiteral("DOST"), QStringLiteral("1, 2, 3"));
      QString os;
      if (lk.ChildrenOf(IntOf(ds, "OSSIDHD_ID"), par) > 1) os += QStringLiteral("1, ");
      if (Txt(ds, "PRS_PATRONYMIC_PAR").trimmed().isEmpty()) os += QStringLiteral("2, ");
      os.chop(os.isEmpty() ? 0 : 2);
      fv.insert(QStringLiteral("OS_SLUCH"), TextOrNull(os));
    }
    fv.insert(QStringLiteral("ID_PAC"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    fv.insert(QStringLiteral("FAM_P"), TextOrNull(Txt(ds, "PRS_SURNAME_PAR").toUpper()));
    fv.insert(QStringLiteral("IM_P"), TextOrNull(Txt(ds, "PRS_NAME_PAR").toUpper()));
    const QString otp = Txt(ds, "PRS_PATRONYMIC_PAR").trimmed();
    if (otp.isEmpty()) fv.insert(QStringLiteral("DOST_P"), QStringLiteral("1"));
    else fv.insert(QStringLiteral("OT_P"), otp.toUpper());
    if (!older || !Txt(ds, "PRS_SEX_PAR").isEmpty()) fv.insert(QStringLiteral("W_P"), sex("PRS_SEX_PAR"));
    fv.insert(QStringLiteral("DR_P"), Val(ds, "PRS_DT_BITH_PAR"));
    // The older layout takes the representative's document without its date and issuer.
    document("DCMPRS_ID_PAR", "PRS_PASP_SER_PAR", "PRS_PASP_NMB_PAR", older ? nullptr : "PRS_PASP_DT_PAR",
             older ? nullptr : "PRS_PASP_DESCR_PAR");
  }
  fv.insert(QStringLiteral("SNILS"), Val(ds, "PRS_SNILS"));
}

bool ReadCaseValues(TClientDataSet& ds, TRecOMSLookups& lk, const QDate& beg, int fmt, QVariantHash& fv) {
  fv.insert(QStringLiteral("DS1"), Val(ds, "C_DSUN_CD"));
  fv.insert(QStringLiteral("C_ZAB"), Val(ds, "DSCH_CD"));
  fv.insert(QStringLiteral("SL_ID"), Val(ds, "OSSID_SL_UUID_CH"));
  fv.insert(QStringLiteral("PROFIL"), Val(ds, "PRFMD_ID"));
  fv.insert(QStringLiteral("VIDPOM"), Val(ds, "MDHLPTP_ID"));
  fv.insert(QStringLiteral("PROFIL_K"), Val(ds, "PRFBD_ID"));
  fv.insert(QStringLiteral("PR_NOV"), Val(ds, "OSSIDACCTP_ID"));
  if (IntOf(ds, "USLGRP_CD") == 3) fv.insert(QStringLiteral("P_CEL"), Val(ds, "VISGL_CD_V025"));
  fv.insert(QStringLiteral("IDSP"), Val(ds, "PYMETH_ID"));
  fv.insert(QStringLiteral("FOR_POM"), Val(ds, "MDHLPFRM_ID"));
  fv.insert(QStringLiteral("VID_HMP"), Val(ds, "HTV_ID"));
  fv.insert(QStringLiteral("METOD_HMP"), Val(ds, "HTM_ID"));
  fv.insert(QStringLiteral("TAL_D"), Val(ds, "PRSDIR_TAL_DT"));
  fv.insert(QStringLiteral("TAL_P"), Val(ds, "PRSDIR_PRSCS_DT"));
  fv.insert(QStringLiteral("TAL_NUM"), Val(ds, "PRSDIR_TAL_NMB"));
  if (Given(Val(ds, "LPU_CD_DIR"))) fv.insert(QStringLiteral("NPR_MO"), Val(ds, "LPU_CD_DIR"));
  if (Given(Val(ds, "PRSDIR_DT"))) fv.insert(QStringLiteral("NPR_DATE"), Val(ds, "PRSDIR_DT"));
  const QString hist = Txt(ds, "PRSCRD_NMB_EXT");
  fv.insert(QStringLiteral("NHISTORY"), hist.isEmpty() ? QString::number(IntOf(ds, "PRS_CD")) : hist.left(50));
  // The special-occurrence codes: the pillow service adds its code.
  QString os = Txt(ds, "SPCOCCUR_CD_SET");
  if (IntOf(ds, "USL_IS_PODUSH") == 1) {
    const QString code = lk.SpecialCode("SPCOCCUR_PODUSH", beg);
    if (!code.isEmpty()) os = os.trimmed().isEmpty() ? code : os + QLatin1Char(',') + code;
  }
  fv.insert(QStringLiteral("OS_T002"), TextOrNull(os));
  if (fmt != 4 || !Given(Val(ds, "PRSSL_ID"))) return false;
  const QString tel = Txt(ds, "PRS_PHONE_WORK").trimmed();
  if (!tel.isEmpty()) fv.insert(QStringLiteral("TEL"), tel.left(100));
  fv.insert(QStringLiteral("DISP"), Val(ds, "DSPTP_ID"));
  fv.insert(QStringLiteral("RSLT_D"), Val(ds, "RSLTSLDSP_ID"));
  fv.insert(QStringLiteral("VBR"), Val(ds, "PRSSL_MOBILE"));
  return IntOf(ds, "PRSSL_MOBILE") == 1;
}

void TRecOMS::ReadPatient(TClientDataSet& ds) {
  ReadPatientValues(ds, FBeg, FLk, FV, false);
  if (FFmt == 8 && IntOf(ds, "PRGTP_ID") == 2) FV.insert(QStringLiteral("MR"), TextOrNull(Txt(ds, "ADDR_DESCR_REG").left(100)));
}

void TRecOMS::ReadPolicy(TClientDataSet& ds, const TOssidAccSetParams& head) {
  const TGlbVar* glb = GlbVarGet(FObj);
  FV.insert(QStringLiteral("ADRES"), Val(ds, head.AddrTpId != 0 ? "ADDR_DESCR_PLC" : "ADDR_DESCR_REG"));
  if ((FFmt == 0 || FFmt == 5) && !Given(Val(ds, "PLCYTP_ID")) && Txt(ds, "PRSINS_POLICY_SER").isEmpty() &&
      Txt(ds, "PRSINS_POLICY_NMB").isEmpty()) {
    FV.insert(QStringLiteral("VPOLIS"), 1);
    FV.insert(QStringLiteral("SPOLIS"), QStringLiteral("0000"));
    FV.insert(QStringLiteral("NPOLIS"), QStringLiteral("0000"));
    // The uninsured are billed to the main region.
    FV.insert(QStringLiteral("SMO"), glb->RgnCdMain);
    FV.insert(QStringLiteral("SMO_OK"), TextOrNull(head.RgnOkato));
    FV.insert(QStringLiteral("CN"), Val(ds, "RCCW_CD_SMB_3"));
    return;
  }
  FV.insert(QStringLiteral("VPOLIS"), Val(ds, "PLCYTP_ID"));
  if (IntOf(ds, "PLCYTP_ID") == 3) {
    FV.remove(QStringLiteral("DOCDATE"));
    FV.remove(QStringLiteral("DOCORG"));
  }
  FV.insert(QStringLiteral("SPOLIS"), Val(ds, "PRSINS_POLICY_SER"));
  FV.insert(QStringLiteral("NPOLIS"), Val(ds, "PRSINS_POLICY_NMB"));
  if (Txt(ds, "INSC_CDE").isEmpty() && Txt(ds, "INSC_OGRN").isEmpty())
    FV.insert(QStringLiteral("SMO_NAM"), TextOrNull(Txt(ds, "INSC_NAME").left(100)));
  else
    FV.insert(QStringLiteral("SMO"), TextOrNull(Txt(ds, "INSC_CDE").left(5)));
  FV.insert(QStringLiteral("SMO_OGRN"), Val(ds, "INSC_OGRN"));
  FV.insert(QStringLiteral("SMO_OK"), Val(ds, "RGN_OKATO"));
}

void TRecOMS::AddStaff(TUsl& u, int mdprssetId) {
  if (FCodeMo.isEmpty() || mdprssetId < 0) return;
  for (const auto& [prvs, doct] : FLk.Staff(mdprssetId)) {
    const TMdPrs m{prvs, DoctorIdent(FCodeMo, doct)};
    if (std::none_of(u.Staff.begin(), u.Staff.end(), [&](const TMdPrs& s) { return s.Prvs == m.Prvs && s.Id == m.Id; }))
      u.Staff.push_back(m);
  }
}

TUsl TRecOMS::CourseService(TClientDataSet& ds) {
  TUsl u;
  u.IdServ = Txt(ds, "OSSID_USL_UUID_CH");
  u.Ds1 = FV.value(QStringLiteral("DS1")).toString();
  u.DateIn = FBeg;
  u.DateOut = FEnd;
  u.Profil = IntOf(ds, "PRFMD_ID");
  u.Prvs = Val(ds, "MDSPC_CD_V021");
  u.DoctCd = Txt(ds, "DOCT_CD");
  u.CodeUsl = Txt(ds, "USL_CD_EXT");
  AddStaff(u, FLk.CourseStaffSet(IntOf(ds, "PRSCS_CD")));
  const double tarif = Round2(Num(ds, "C_USL_PRICE") + Num(ds, "BZTSZ") * Num(ds, "KOEF_D") * Num(ds, "CFDFTR_VAL"));
  u.Tarif = tarif;
  u.KolUsl = 1;
  if (Given(Val(ds, "OSSID_NPL"))) u.Npl = IntOf(ds, "OSSID_NPL");
  const double payCf = Num(ds, "OSSID_PAY_CF");
  if (qRound64(payCf * 100) == 100) {
    u.SumV = tarif;
  } else {
    u.NplCf = payCf;
    u.SumV = Round2(tarif * payCf);
  }
  return u;
}

void TRecOMS::ReadServices(TClientDataSet& ds) {
  FSumM = 0;
  FEdCol = 0;
  auto departments = [&](TUsl& u) {
    u.Det = ChildFlag(FBirth, FBeg, u.Profil, true);
    u.PodrLic = Txt(ds, "PODR_LIC_CD");
    u.Lpu1 = Txt(ds, "PODR_ID_F033");
  };
  if ((FUslGrp == 1 || FUslGrp == 2) && Given(Val(ds, "PRSCS_CD"))) {
    const auto& opers = FLk.CourseOpers(IntOf(ds, "PRSCS_CD"));
    if (opers.empty()) {
      TUsl u = CourseService(ds);
      departments(u);
      FSumM = u.SumV;
      FEdCol = 1;
      FUsl.push_back(u);
    }
    for (size_t i = 0; i < opers.size(); ++i) {
      TUsl u;
      if (i == 0) {
        u = CourseService(ds);
        FSumM = u.SumV;
        FEdCol = 1;
      } else {
        u.IdServ = opers[i].Uuid;
        u.CodeUsl = Txt(ds, "USL_CD_EXT");
        u.DateIn = u.DateOut = opers[i].Beg;
        u.Profil = IntOf(ds, "PRFMD_ID");
        u.Prvs = Val(ds, "MDSPC_CD_V021");
        u.DoctCd = Txt(ds, "DOCT_CD");
        u.Ds1 = FV.value(QStringLiteral("DS1")).toString();
        u.KolUsl = opers[i].Cnt;
      }
      u.VidVme = opers[i].OperCd;
      departments(u);
      AddStaff(u, opers[i].StaffSet);
      u.Impl = FLk.Implants(opers[i].Id);
      FUsl.push_back(u);
    }
    return;
  }
  if ((FUslGrp == 3 || FUslGrp == 4) && Given(Val(ds, "PRSSL_ID"))) {
    ReadCaseServices(ds);
    return;
  }
  // A visit service from the row.
  TUsl u;
  u.IdServ = Txt(ds, "OSSID_USL_UUID_CH");
  u.DateIn = u.DateOut = DateOf(ds, "VIS_DT");
  u.Profil = IntOf(ds, "PRFMD_ID");
  u.Prvs = Val(ds, "MDSPC_CD_V021");
  u.DoctCd = Txt(ds, "DOCT_CD");
  u.Ds1 = FV.value(QStringLiteral("DS1")).toString();
  u.CodeUsl = Txt(ds, "USL_CD_EXT");
  u.VidVme = Txt(ds, "USL_CD_NOM").section(QLatin1Char(','), 0, 0).trimmed();
  u.OperCdSet = Txt(ds, "USL_CD_NOM").remove(QLatin1Char(' '));
  u.KolUsl = Round2(Num(ds, "USL_QTY"));
  departments(u);
  AddStaff(u, IntOf(ds, "MDPRSSET_ID"));
  const double price = Num(ds, "C_USL_PRICE");
  if (FUetQty < 0.01) {
    u.Tarif = FByWork ? Num(ds, "USLPR_PRICE") : price;
    u.SumV = Round2(u.Tarif.toDouble() * u.KolUsl);
    if (FVbr) {
      u.NplCf = 1.05;
      u.SumV = Round2(u.SumV * 1.05);
    }
    FEdCol = 1;
  } else if (FByWork) {
    u.KolUet = Round2(FUetQty);
    u.Tarif = u.SumV = Round2(price * u.KolUet);
    FEdCol = u.KolUsl;
  } else {
    u.Tarif = price;
    u.SumV = Round2(price * u.KolUsl * FUetCf);
    FEdCol = u.KolUsl;
  }
  FSumM = u.SumV;
  FUsl.push_back(u);
}

void TRecOMS::ReadCaseServices(TClientDataSet& ds) {
  const auto order = FLk.CaseServicesInOrder(IntOf(ds, "PRSSL_ID"));
  const double price = Num(ds, "C_USL_PRICE"), rowPrice = Num(ds, "USLPR_PRICE");
  for (const TRecOMSLookups::TVisitUsl* v : order) {
    TUsl u;
    u.IdServ = v->Uuid;
    u.DateIn = u.DateOut = v->Vis;
    u.Profil = v->Profil >= 0 ? v->Profil : IntOf(ds, "PRFMD_ID");
    u.Prvs = Val(ds, "MDSPC_CD_V021");
    u.DoctCd = Txt(ds, "DOCT_CD");
    u.Ds1 = FV.value(QStringLiteral("DS1")).toString();
    u.CodeUsl = Txt(ds, "USL_CD_EXT");
    u.VidVme = v->OperCd;
    u.OperCdSet = v->OperCd;
    u.KolUsl = v->Qty;
    u.Det = ChildFlag(FBirth, FBeg, u.Profil, true);
    u.PodrLic = Txt(ds, "PODR_LIC_CD");
    u.Lpu1 = Txt(ds, "PODR_ID_F033");
    AddStaff(u, v->StaffSet);
    if (v->Closed) {
      u.Tarif = FByWork ? rowPrice : price;
      u.SumV = Round2(u.Tarif.toDouble() * u.KolUsl);
      if (FVbr) {
        u.NplCf = 1.05;
        u.SumV = Round2(u.SumV * 1.05);
      }
      FEdCol = 1;
    } else if (FByWork) {
      u.Tarif = rowPrice;
      u.SumV = Round2(rowPrice * u.KolUsl);
    }
    FSumM += u.SumV;
    FUsl.push_back(u);
  }
}

// ------------------------------------------------------------ writing

void TRecOMS::PutPatient(TClientDataSet& rec) {
  PutPatientColumns(rec, FV);
}

void PutPatientColumns(TClientDataSet& rec, const QVariantHash& fv) {
  for (const char* c : cPatientCols) Put(rec, c, fv.value(QLatin1String(c)));
}

bool TRecOMS::WriteBlockZ(TClientDataSet& rec, const TOssidAccSetParams& head) {
  try {
    rec.Append();
    Put(rec, "BLOCK_CD", QStringLiteral("Z"));
    Put(rec, "YEAR", head.OssidHdIdFrom / 100);
    Put(rec, "MONTH", head.OssidHdIdFrom % 100);
    Put(rec, "NSCHET", head.AccNmb);
    Put(rec, "DSCHET", head.AccDt.isValid() ? QVariant(head.AccDt) : QVariant());
    if (head.PlatReq)
      Put(rec, "PLAT", TextOrNull((Given(head.CustInscCde) ? VarToStr(head.CustInscCde) : FV.value("SMO").toString()).left(5)));
    PutPatient(rec);
    for (const char* c : {"CODE_MO", "PR_NOV", "INV", "SOC", "NEXT_D", "MO_PR", "VZ", "VPOLIS", "SPOLIS", "NPOLIS", "SMO",
                          "SMO_OGRN", "SMO_OK", "SMO_NAM", "NOVOR", "VNOV_D", "VNOV_M", "DATE_1", "DATE_2", "USL_OK",
                          "VIDPOM", "IDCASE", "OS_SLUCH", "IDSP", "FOR_POM", "RSLT", "ISHOD"})
      Put(rec, c, FV.value(QLatin1String(c)));
    Put(rec, "KD", FKdZ);
    if (FFmt == 4) {
      for (const char* c : {"TEL", "DISP", "RSLT_D", "VBR"}) Put(rec, c, FV.value(QLatin1String(c)));
      Put(rec, "P_OTK", 0);
    }
    for (const char* c : {"NPR_MO", "NPR_DATE", "NPR_NUM", "VB_P"}) Put(rec, c, FV.value(QLatin1String(c)));
    rec.Post();
    return true;
  } catch (const std::exception& e) {
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecOMS.WriteBlockZ (%1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}

void TRecOMS::PutService(TClientDataSet& rec, const TUsl& u, int nmb) {
  rec.Append();
  Put(rec, "BLOCK_CD", QStringLiteral("U"));
  Put(rec, "SL_ID", FV.value("SL_ID"));
  Put(rec, "LPU_1", TextOrNull(u.Lpu1));
  Put(rec, "PODR", FV.value("PODR"));
  PutPatient(rec);
  Put(rec, "DET", u.Det);
  Put(rec, "DS1", TextOrNull(u.Ds1));
  if (!FCodeMo.isEmpty()) Put(rec, "IDDOKT", DoctorIdent(FCodeMo, u.DoctCd));
  Put(rec, "IDSERV", TextOrNull(u.IdServ));
  if (u.Profil >= 0) Put(rec, "PROFIL", u.Profil);
  Put(rec, "PRVS", u.Prvs);
  Put(rec, "CODE_USL", TextOrNull(u.CodeUsl));
  Put(rec, "MR_USL_N", TextOrNull(u.StaffText()));
  Put(rec, "VID_VME", TextOrNull(u.VidVme));
  Put(rec, "TARIF", u.Tarif);
  Put(rec, "KOL_USL", u.KolUsl);
  Put(rec, "KOL_UET", u.KolUet);
  Put(rec, "SUMV", u.SumV);
  Put(rec, "DATE_IN", u.DateIn);
  Put(rec, "DATE_OUT", u.DateOut);
  Put(rec, "P_OTK", 0);
  Put(rec, "OPERCDSET", TextOrNull(u.OperCdSet));
  Put(rec, "TOOTHNMB", u.ToothNmb);
  Put(rec, "BIOPSY", u.Biopsy);
  Put(rec, "REC_NMB", nmb);
  if (FUslGrp == 1 || FUslGrp == 2) {
    if (u.Npl >= 0) {
      Put(rec, "NPL", u.Npl);
      Put(rec, "NPL_CF", u.NplCf);
    } else if (qRound64(u.NplCf * 100) != 100) {
      Put(rec, "NPL_CF", u.NplCf);
    }
  } else if ((FVbr && Given(u.Tarif)) || FTele) {
    Put(rec, "NPL_CF", u.NplCf);
  }
  rec.Post();
  // The implants carry the identifier of the service they follow.
  for (const TPrsCsOperImpl& i : u.Impl) {
    rec.Append();
    Put(rec, "BLOCK_CD", QStringLiteral("I"));
    Put(rec, "SL_ID", FV.value("SL_ID"));
    PutPatient(rec);
    Put(rec, "IDSERV", TextOrNull(u.IdServ));
    Put(rec, "DATE_MED", i.Dt);
    Put(rec, "CODEMEDDEV", i.ImplCd < 0 ? QVariant() : QVariant(i.ImplCd));
    Put(rec, "NUMBER_SER", TextOrNull(i.Nmb));
    rec.Post();
  }
}

bool TRecOMS::WriteBlockS(TClientDataSet& rec, const TOssidAccSetParams& head) {
  Q_UNUSED(head);
  try {
    rec.Append();
    Put(rec, "BLOCK_CD", QStringLiteral("S"));
    for (const char* c : {"SL_ID", "LPU_1", "PODR"}) Put(rec, c, FV.value(QLatin1String(c)));
    PutPatient(rec);
    Put(rec, "DATE_1", FBeg.isValid() ? QVariant(FBeg) : QVariant());
    Put(rec, "DATE_2", FEnd.isValid() ? QVariant(FEnd) : QVariant());
    Put(rec, "ED_COL", FEdCol);
    Put(rec, "SUM_M", FSumM);
    for (const char* c : {"KD", "WEI", "KP", "P_PER", "PROFIL", "PROFIL_K", "DS1", "DS0", "DS2", "DS3", "IDCASE",
                          "VID_HMP", "METOD_HMP", "TAL_D", "TAL_P", "TAL_NUM", "NHISTORY", "OS_T002", "TELEMED",
                          "UET_CF", "N_KSG"})
      Put(rec, c, FV.value(QLatin1String(c)));
    if (Given(FV.value("N_KSG")))
      for (const char* c : {"VER_KSG", "KSG_PG", "KOEF_Z", "KOEF_UP", "BZTSZ", "KOEF_D", "KOEF_U", "SL_K", "CRIT",
                            "IT_SL", "SL_KOEF", "PR_PR", "KOEF_PR"})
        Put(rec, c, FV.value(QLatin1String(c)));
    Put(rec, "PRSCSDTBEG", FV.value("PRSCSDTBEG"));
    if (FV.value("MSE").toBool()) Put(rec, "MSE", 1);
    // The accompanying diagnoses are also written as the standard's code.
    Put(rec, "CODE_MES2", FV.value("DS2"));
    for (const char* c : {"REAB", "P_CEL", "MOP", "DN"}) Put(rec, c, FV.value(QLatin1String(c)));
    if (FFmt == 4) {
      Put(rec, "DS1_PR", FV.value("DS1_PR"));
      Put(rec, "DS2_N", FV.value("DS2_N"));
      const int dn = int(VarToIntDef(FV.value("DN"), -1));
      Put(rec, "PR_D_N", dn == 1 || dn == 2 ? dn : 3);
    }
    Put(rec, "C_ZAB", FV.value("C_ZAB"));
    Put(rec, "ONK_SL", 0);
    if (!FUsl.empty()) {
      const TUsl& first = FUsl.front();
      Put(rec, "DET", first.Det);
      if (!FCodeMo.isEmpty()) Put(rec, "IDDOKT", DoctorIdent(FCodeMo, first.DoctCd));
      Put(rec, "PRVS", first.Prvs);
      if (FUetQty < 0.01) Put(rec, "TARIF", first.Tarif);
    }
    if (FUetQty >= 0.01) Put(rec, "KOL_UET", FUetQty);
    rec.Post();
    for (size_t i = 0; i < FUsl.size(); ++i) PutService(rec, FUsl[i], int(i) + 1);
    return true;
  } catch (const std::exception& e) {
    if (rec.State() != dsBrowse) rec.Cancel();
    FLastError = QStringLiteral("Proc: TRecOMS.WriteBlockS (PrsId = %1, %2)").arg(FPrsCd).arg(ExceptionMessage(e));
    return false;
  }
}
