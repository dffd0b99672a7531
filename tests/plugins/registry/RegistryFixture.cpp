#include "RegistryFixture.h"

#include "DMObj.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"

QString SqlDate(const QDate& d) {
  return d.isValid() ? QStringLiteral("'%1'").arg(d.toString(QStringLiteral("dd.MM.yyyy"))) : QStringLiteral("NULL");
}

namespace {
QString TextOrNull(const QString& t) { return t.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(t); }
QString IdOrNull(int id) { return id == -1 ? QStringLiteral("NULL") : QString::number(id); }
}  // namespace

TRegistryFixture& TRegistryFixture::Exec(const QString& sql) {
  ExecCommittedOn(FDb, {sql});
  return *this;
}

TRegistryFixture& TRegistryFixture::Region(const QString& rgnCd, int rgnTpCd) {
  return Exec(QStringLiteral("INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('%1', %2, 'Регион %1')")
                  .arg(rgnCd)
                  .arg(rgnTpCd));
}

TRegistryFixture& TRegistryFixture::Insurer(int inscCd, const QString& rgnCd, const QDate& beg, const QDate& end,
                                            int successor) {
  return Exec(QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD, INSC_DT_BEG, INSC_DT_END, INSC_ID_DLG) "
                             "VALUES (%1, 'СМО %1', '%2', %3, %4, %5)")
                  .arg(inscCd)
                  .arg(rgnCd, SqlDate(beg), SqlDate(end), IdOrNull(successor)));
}

TRegistryFixture& TRegistryFixture::Patient(int prsCd) {
  return Exec(QStringLiteral("INSERT INTO PERSON (PRS_CD) VALUES (%1)").arg(prsCd));
}

TRegistryFixture& TRegistryFixture::Policy(int prsinsId, int prsCd, int tppCd, int inscCd, const QDate& beg) {
  return Exec(QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) "
                             "VALUES (%1, %2, %3, %4, %5)")
                  .arg(prsinsId)
                  .arg(prsCd)
                  .arg(tppCd)
                  .arg(IdOrNull(inscCd), SqlDate(beg)));
}

TRegistryFixture& TRegistryFixture::Department(int podrId, const QString& crdPref) {
  return Exec(QStringLiteral("INSERT INTO PODR (PODR_ID, PODR_CRD_PREF) VALUES (%1, %2)")
                  .arg(podrId)
                  .arg(TextOrNull(crdPref)));
}

TRegistryFixture& TRegistryFixture::Card(int prsCd, int podrId, const QString& nmb, const QString& suff,
                                         const QString& ext) {
  return Exec(QStringLiteral("INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_NMB_EXT) "
                             "VALUES (%1, %2, '%3', %4, %5)")
                  .arg(prsCd)
                  .arg(podrId)
                  .arg(nmb, TextOrNull(suff), TextOrNull(ext)));
}

TRegistryFixture& TRegistryFixture::Privilege(int id, int prsCd, const QDate& beg, const QDate& end) {
  return Exec(QStringLiteral("INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRSPRVLG_DT_BEG, PRSPRVLG_DT_END) "
                             "VALUES (%1, %2, %3, %4)")
                  .arg(id)
                  .arg(prsCd)
                  .arg(SqlDate(beg), SqlDate(end)));
}

TRegistryFixture& TRegistryFixture::StaffSet(int mdPrsSetId, int mdSpcId, int v021, const QString& descr) {
  const int doctSpcId = mdPrsSetId * 10;
  Exec(QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (%1, %2)").arg(mdSpcId).arg(v021));
  Exec(QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, MDSPC_ID) VALUES (%1, %2)").arg(doctSpcId).arg(mdSpcId));
  Exec(QStringLiteral("INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (%1, %2)")
           .arg(mdPrsSetId)
           .arg(TextOrNull(descr)));
  // A second member that is not the main one.
  Exec(QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (%1, %2, 0)")
           .arg(mdPrsSetId)
           .arg(doctSpcId + 1));
  return Exec(QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (%1, %2, 1)")
                  .arg(mdPrsSetId)
                  .arg(doctSpcId));
}

TRegistryFixture& TRegistryFixture::Service(int uslCd, int uslGrpCd, const QString& ext, const QString& htv) {
  return Exec(QStringLiteral("INSERT INTO USL (USL_CD, USLGRP_CD, USL_CD_EXT, HTV_ID) VALUES (%1, %2, %3, %4)")
                  .arg(uslCd)
                  .arg(uslGrpCd)
                  .arg(TextOrNull(ext), TextOrNull(htv)));
}

TRegistryFixture& TRegistryFixture::HelpKindVariant(int id, int podrId, int uslGrpCd, int kind, int mdSpcUse,
                                                    int uslUse, const QList<int>& mdSpcIds,
                                                    const QList<int>& uslIds) {
  Exec(QStringLiteral("INSERT INTO MEDHLPTPVAR (MDHLPTPV_ID, PODR_ID, USLGRP_ID, MDHLPTP_ID, MDSPC_USE, USL_USE) "
                      "VALUES (%1, %2, %3, %4, %5, %6)")
           .arg(id)
           .arg(podrId)
           .arg(uslGrpCd)
           .arg(kind)
           .arg(mdSpcUse)
           .arg(uslUse));
  for (int s : mdSpcIds) Exec(QStringLiteral("INSERT INTO MEDHLPTPMDSPC (MDHLPTPV_ID, MDSPC_ID) VALUES (%1, %2)").arg(id).arg(s));
  for (int u : uslIds) Exec(QStringLiteral("INSERT INTO MEDHLPTPUSL (MDHLPTPV_ID, USL_ID) VALUES (%1, %2)").arg(id).arg(u));
  return *this;
}

TRegistryFixture& TRegistryFixture::Coeff(int csgId, int uslId, const QDate& beg, const QDate& end, double koefD) {
  return Exec(QStringLiteral("INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_DT_END, CSGCF_VER_KSG, "
                             "CSGCF_KSG_PG, CSGCF_KOEF_Z, CSGCF_BZTSZ, CSGCF_KOEF_UP, CSGCF_KOEF_D, CSGCF_KOEF_U, "
                             "CSGCF_SL_K) VALUES (%1, %2, %3, %4, 3, 1, 1.1, 25000.5, 1.2, %5, 1.3, 1)")
                  .arg(csgId)
                  .arg(IdOrNull(uslId), SqlDate(beg), SqlDate(end))
                  .arg(koefD));
}

TRegistryFixture& TRegistryFixture::TypePay(int tppCd, int dayBeg, int monthKind) {
  return Exec(QStringLiteral("INSERT INTO TYPEPAY (TPP_CD, TPP_NAME, TPP_DAY_BEG, MONTHTP_ID) "
                             "VALUES (%1, 'Вид оплаты %1', %2, %3)")
                  .arg(tppCd)
                  .arg(dayBeg)
                  .arg(monthKind));
}

TRegistryFixture& TRegistryFixture::Visit(int vismdCd, int prsCd, int lpuId, const QDate& date) {
  return Exec(QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (%1, %2, %3, %4)")
                  .arg(vismdCd)
                  .arg(prsCd)
                  .arg(lpuId)
                  .arg(SqlDate(date)));
}

TRegistryFixture& TRegistryFixture::VisitService(int visuslId, int vismdCd, int uslCd, int tppCd, int accTp,
                                                 int ossidHdId, int annexId) {
  return Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, OSSIDACCTP_ID, OSSIDHD_ID, "
                             "CNTRCTANNX_ID, VISUSL_IN_OSSID, VISUSL_CNT, VISUSL_QTY) VALUES (%1, %2, %3, %4, %5, %6, "
                             "%7, 1, 1, 1)")
                  .arg(visuslId)
                  .arg(vismdCd)
                  .arg(uslCd)
                  .arg(IdOrNull(tppCd))
                  .arg(accTp)
                  .arg(IdOrNull(ossidHdId), IdOrNull(annexId)));
}

TRegistryFixture& TRegistryFixture::HdItm(int id, int ossidHdId, int lpuId, int tppCd, const QDate& beg,
                                          const QDate& end, int parent) {
  return Exec(QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                             "OSSIDHDITM_DT_END, OSSIDHDITM_ID_PAR, OSSIDHDITM_LEV, OSSIDHDITM_CLOSED) "
                             "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 0)")
                  .arg(id)
                  .arg(ossidHdId)
                  .arg(lpuId)
                  .arg(IdOrNull(tppCd), SqlDate(beg), SqlDate(end), IdOrNull(parent))
                  .arg(parent == -1 ? 0 : 1));
}

void RegistryTest::SetUp() {
  DbTest::SetUp();
  GlbVarGet(DtMdObj());
}

void RegistryTest::TearDown() {
  GlbVarFree();
  DbTest::TearDown();
}

bool RegistryTest::OnWrite(const std::function<bool()>& f) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  const bool ok = f();
  if (ok) tr->Commit(); else tr->Rollback();
  return ok;
}
