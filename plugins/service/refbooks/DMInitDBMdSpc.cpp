// The specialities, the operations allowed per speciality, the care
// profiles and the implanted devices. Every value reaches the database bound.
#include "DMInitDB.h"

#include <QDate>

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefBookFields.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "VarUtils.h"

namespace {
// The "entry" rows of a book-form file: only under its first child, and
// only when that child is "entries".
TXmlNode* refSpecEntries(TXmlNode* root) {
  // A root without children ends the load with an exception, while a root whose first child has
  // another name gives null. Both callers answer null by returning without touching a row.
  if (!XmlFirstChild(root)) throw Exception(QStringLiteral("Не найден корневой сегмент <book>"));
  TXmlNode* first = XmlFirstChild(root);
  return XmlNodeName(first) == QLatin1String("entries") ? first : nullptr;
}
}  // namespace

// Specialities: "REC" attributes; a known code gets only the new name.
bool TDtMdInitDB::LoadV021(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), true, [&](TXmlNode* root) {
    RefReadRows(root, "REC", true, cRefFldsV021, fileName, [&](const TRefRow& row) {
      // The code decides between update and insert. A held speciality keeps its stored begin date,
      // since the UPDATE sets the name alone and row[2] is used only for a new row.
      const QVariant id = Value(QStringLiteral("SELECT MDSPC_ID FROM MEDSPEC WHERE (MDSPC_CD_V021 = :CD)"),
                                {{QStringLiteral("CD"), row[0]}});
      if (!VarIsClear(id)) {
        Exec(QStringLiteral("UPDATE MEDSPEC SET MDSPC_NAME = :NAME WHERE (MDSPC_ID = :ID)"),
             {{QStringLiteral("NAME"), row[1]}, {QStringLiteral("ID"), id}});
        ++Updated;
        return;
      }
      // RDB$DATABASE holds exactly one row, so the generator advances once per query. Generators
      // stand outside transaction control: a rolled back load leaves a gap in the identifiers.
      const QVariant newId = Value(QStringLiteral("SELECT GEN_ID(GEN_MDSPC_ID, 1) FROM RDB$DATABASE"), {});
      Exec(QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (:ID, :CD, :NAME, :BEG)"),
           {{QStringLiteral("ID"), newId}, {QStringLiteral("CD"), row[0]}, {QStringLiteral("NAME"), row[1]}, {QStringLiteral("BEG"), row[2]}});
      ++Inserted;
    });
  });
}

// The operations allowed per speciality and service group. A pair whose
// speciality or operation the database lacks is skipped and listed in
// LastError ("V021 <code> / <operation>") while the load succeeds; any
// failure names the record's position and values.
bool TDtMdInitDB::LoadMedSpecOper(const QString& fileName) {
  QStringList missing;
  const bool ok = RefLoad(fileName, QStringLiteral("MEDSPECOPER"), false, [&](TXmlNode* root) {
    // These stand outside the try so that the catch below can put them into its message. The value
    // -1 and an empty operation code remain until a first row has been read.
    int i = -1, grp = -1, spc = -1;
    QString oper;
    try {
      for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
        ++i;
        // Positions count from 0 in i and from 1 for RefReadRow: the third child has i = 2 and is
        // read as number 3, while the message built in the catch prints "I: 2".
        const TRefRow row = RefReadRow(node, true, cRefFldsMedSpecOper, fileName, i + 1);
        grp = row[0].toInt();
        spc = row[1].toInt();
        oper = row[2].toString();
        const QVariant spcId = Value(QStringLiteral("SELECT MDSPC_ID FROM MEDSPEC WHERE (MDSPC_CD_V021 = :CD)"),
                                     {{QStringLiteral("CD"), spc}});
        const QVariant operId = Value(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE (OPER_CD = :CD)"),
                                      {{QStringLiteral("CD"), oper}});
        if (VarIsClear(spcId) || VarIsClear(operId)) {
          // The service group is not part of the text, so a pair missing in several groups is
          // listed once. Speciality 76 with operation A01 gives "V021 76 / A01" whether it came
          // with group 1 or group 2.
          const QString pair = QStringLiteral("V021 %1 / %2").arg(spc).arg(oper);
          if (!missing.contains(pair)) missing << pair;
          continue;
        }
        // The SELECT names just these three parameters. The default flag is added to a copy, which
        // then fits both the UPDATE and the INSERT, because they name the same four parameters.
        const TSqlParams key{{QStringLiteral("GRP"), grp}, {QStringLiteral("SPC"), spcId}, {QStringLiteral("OPER"), operId}};
        TSqlParams params = key;
        params.emplace_back(QStringLiteral("DEFLT"), row[3]);
        if (!VarIsClear(Value(QStringLiteral("SELECT MDSPC_ID FROM MEDSPECOPER WHERE (USLGRP_ID = :GRP) AND (MDSPC_ID = :SPC) "
                                             "AND (OPER_ID = :OPER)"),
                              key))) {
          Exec(QStringLiteral("UPDATE MEDSPECOPER SET MDSPCOP_DEFLT = :DEFLT WHERE (USLGRP_ID = :GRP) AND (MDSPC_ID = :SPC) "
                              "AND (OPER_ID = :OPER)"),
               params);
          ++Updated;
        } else {
          // MDSPCOP_PROF starts at 0 here and is absent from the UPDATE, so a value set later in
          // the database survives a repeated load.
          Exec(QStringLiteral("INSERT INTO MEDSPECOPER (MDSPC_ID, USLGRP_ID, OPER_ID, MDSPCOP_DEFLT, MDSPCOP_PROF) "
                              "VALUES (:SPC, :GRP, :OPER, :DEFLT, 0)"),
               params);
          ++Inserted;
        }
      }
    } catch (const std::exception& e) {
      throw Exception(QStringLiteral("%1 I: %2, UslGrpId: %3, MdSpcCdV021: %4, OperCd: %5")
                          .arg(ExceptionMessage(e))
                          .arg(i)
                          .arg(grp)
                          .arg(spc)
                          .arg(oper));
    }
  });
  // LoadRefBook reports LastError as values not found after a success, but uses it as the failure
  // text when the loader returns false. The list may therefore replace it only when ok is true.
  if (ok) LastError = missing.join(QStringLiteral(", "));
  return ok;
}

// Care profiles of the book form.
bool TDtMdInitDB::LoadM003(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("book"), false, [&](TXmlNode* root) {
    TXmlNode* entries = refSpecEntries(root);
    if (!entries) return;
    RefReadRows(entries, "entry", false, cRefFldsM003, fileName, [&](const TRefRow& row) {
      const TSqlParams params{{QStringLiteral("ID"), row[0]}, {QStringLiteral("NAME"), row[1]}};
      // The identifier comes from the file itself, so no generator is involved. Only params[0] is
      // passed because the SELECT names :ID alone; the identifier has to stay first in the list.
      if (!VarIsClear(Value(QStringLiteral("SELECT PRFMDM_ID FROM PRFMEDM WHERE (PRFMDM_ID = :ID)"), {params[0]}))) {
        Exec(QStringLiteral("UPDATE PRFMEDM SET PRFMDM_NAME = :NAME WHERE (PRFMDM_ID = :ID)"), params);
        ++Updated;
      } else {
        Exec(QStringLiteral("INSERT INTO PRFMEDM (PRFMDM_ID, PRFMDM_NAME) VALUES (:ID, :NAME)"), params);
        ++Inserted;
      }
    });
  });
}

// Implanted devices of the book form, keyed by the book's identifier; an
// existing row keeps its parent and its begin date.
bool TDtMdInitDB::LoadIMPL(const QString& fileName, const QDate& dtBeg) {
  return RefLoad(fileName, QStringLiteral("book"), false, [&](TXmlNode* root) {
    TXmlNode* entries = refSpecEntries(root);
    if (!entries) return;
    RefReadRows(entries, "entry", false, cRefFldsIMPL, fileName, [&](const TRefRow& row) {
      // These four parameters are exactly those of the UPDATE. row[1], the parent, is left out
      // here because it is bound for a new row only.
      TSqlParams params{{QStringLiteral("ID"), row[0]}, {QStringLiteral("CD"), row[2]}, {QStringLiteral("NAME"), row[3]},
                        {QStringLiteral("ORD"), row[4]}};
      if (!VarIsClear(Value(QStringLiteral("SELECT IMPL_ID FROM IMPLANT WHERE (IMPL_ID = :ID)"), {params[0]}))) {
        Exec(QStringLiteral("UPDATE IMPLANT SET IMPL_CD = :CD, IMPL_NAME = :NAME, IMPL_ORDER = :ORD WHERE (IMPL_ID = :ID)"), params);
        ++Updated;
      } else {
        // The INSERT needs two more values than the UPDATE: the parent from the file and the begin
        // date from the caller's dtBeg. Adding them in this branch keeps each statement's
        // parameter list exact.
        params.emplace_back(QStringLiteral("PAR"), row[1]);
        params.emplace_back(QStringLiteral("BEG"), dtBeg);
        Exec(QStringLiteral("INSERT INTO IMPLANT (IMPL_ID, IMPL_ID_PAR, IMPL_CD, IMPL_NAME, IMPL_ORDER, IMPL_DT_BEG) "
                            "VALUES (:ID, :PAR, :CD, :NAME, :ORD, :BEG)"),
             params);
        ++Inserted;
      }
    });
  });
}
