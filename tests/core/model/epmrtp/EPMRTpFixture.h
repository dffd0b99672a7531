#pragma once
// A template with a three-level item tree, option variants, values bound to
// them, a text value and fixed fields, written straight into a fresh
// database; helpers to read rows back.
#include "DbFixture.h"
#include "SqlRows.h"

#include <QStringList>

class EPMRTpTest : public DbTest {
protected:
  // Template 1 "Осмотр": variants 100 "Вариант А", 101 "Вариант Б";
  // items 500 "Жалобы" (root, 1), 501 indicator 7 under 500 (1), 510
  // "Деталь" under 501 (1), 502 "Услуга" (root, 2) with service 40 and
  // operation 3; values of 501: 700 "Да" of variant А, 701 "Слабо" under 700
  // of no variant; a text value of 501 of variant Б; fixed fields 1 and 10.
  // Templates 2, 3 and 4 are empty.
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Температура тела', 2)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (40, '3', '1.2.3', 'Осмотр', 'Осмотр')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (3, 'A01.01.001', 'Сбор анамнеза')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (1, 'Осмотр', '01.02.2024', 1)",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (2, 'Копия')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (3, 'Импорт')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (4, 'С полем')",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (100, 1, 'Вариант А')",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (101, 1, 'Вариант Б')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
        "VALUES (500, 1, NULL, 0, 1, 'Жалобы')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (501, 1, 500, 1, 1, 7)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
        "VALUES (510, 1, 501, 2, 1, 'Деталь')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME, "
        "USL_ID, OPER_ID) VALUES (502, 1, NULL, 0, 2, 'Услуга', 40, 3)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(502)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT, "
        "EPMRTPOV_ID) VALUES (700, 501, NULL, 1, 'Да', 1, 100)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_ID_PAR, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT, "
        "EPMRTPOV_ID) VALUES (701, 501, 700, 1, 'Слабо', 0, NULL)",
        "INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT, EPMRTPOV_ID) VALUES (900, 501, 'Норма', 101)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 1)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 10)",
    });
  }
  QStringList Rows(const QString& sql) const { return SqlRows(Db(), sql); }
  // The items of a template in tree order: "parent position:level:order:name-or-indicator:service:operation",
  // the parent given by its position in the list (- at the root), so that
  // two copies under other keys compare equal.
  QStringList Tree(int tpId) const {
    const QStringList rows = Rows(QStringLiteral(
        "SELECT I.EPMRTPITM_ID, COALESCE(I.EPMRTPITM_ID_PAR, -1), I.EPMRTPITM_LEV, I.EPMRTPITM_N_REC, "
        "COALESCE(I.EPMRTPITM_NAME, 'ind' || I.EPMRIND_ID), COALESCE(I.USL_ID, 0), COALESCE(I.OPER_ID, 0) "
        "FROM GET_EPMRTPITM_TREE(%1) T INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = T.EPMRTPITM_ID_OUT) "
        "ORDER BY I.EPMRTPITM_N_REC_JOIN").arg(tpId));
    QStringList ids, out;
    for (const QString& r : rows) ids << r.section(',', 0, 0);
    for (const QString& r : rows) {
      const int par = ids.indexOf(r.section(',', 1, 1));
      out << QStringLiteral("%1:%2").arg(par < 0 ? QStringLiteral("-") : QString::number(par), r.section(',', 2).replace(',', ':'));
    }
    return out;
  }
  int Count(const QString& sql) const { return ValueCommitted(sql).toInt(); }
  // Rows of every template table that belong to the template.
  int OwnedRows(int tpId) const {
    return Count(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM EPMRTPITM WHERE EPMRTP_ID = %1) + (SELECT COUNT(*) FROM EPMRTPOPTVAL WHERE "
        "EPMRTP_ID = %1) + (SELECT COUNT(*) FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = %1) + (SELECT COUNT(*) FROM "
        "EPMRTPITMVAL V INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) WHERE I.EPMRTP_ID = %1) + "
        "(SELECT COUNT(*) FROM EPMRTPITMVALTXT V INNER JOIN EPMRTPITM I ON (I.EPMRTPITM_ID = V.EPMRTPITM_ID) "
        "WHERE I.EPMRTP_ID = %1) FROM RDB$DATABASE").arg(tpId));
  }
};
