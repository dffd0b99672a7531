// The federal classifiers of the compulsory-insurance register (referral
// kinds, diagnostic methods, disease characters, care kinds, outcomes,
// identity documents, dispensary examination kinds, high-technology methods)
// and the insurer register. Every value from a file reaches the database bound.
#include "DMInitDB.h"

#include <QDate>

#include "ConvText.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefBookFields.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "VarUtils.h"

// These five loaders pass no hooks: the cRefBook record given to LoadClassif is all that sets one
// apart from another. LoadV027 makes the same call but adds hooks for a step that needs the file's
// codes as a whole.
bool TDtMdInitDB::LoadV028(const QString& fileName) { return LoadClassif(fileName, cRefBookV028); }
bool TDtMdInitDB::LoadV029(const QString& fileName) { return LoadClassif(fileName, cRefBookV029); }
bool TDtMdInitDB::LoadV008(const QString& fileName) { return LoadClassif(fileName, cRefBookV008); }
bool TDtMdInitDB::LoadV012(const QString& fileName) { return LoadClassif(fileName, cRefBookV012); }
bool TDtMdInitDB::LoadF011(const QString& fileName) { return LoadClassif(fileName, cRefBookF011); }

// Disease characters: after the file's rows every code it lacks is closed
// on the day before the last row's begin date.
bool TDtMdInitDB::LoadV027(const QString& fileName) {
  std::vector<int> codes;
  // This ends up as the begin date of the row read last, not the latest date in the file, so the
  // order of the rows matters.
  QVariant lastBeg;
  TClassifHooks hooks;
  // Both hooks capture locals by reference, so they must not be kept or run after this method
  // returns.
  hooks.Row = [&](const TRefRow& row) {
        codes.push_back(row[0].toInt());
        lastBeg = row[2];
  };
  hooks.After = [&] {
        // Without codes the condition would read "NOT IN ()", which is not valid SQL, so a file
        // with no rows closes nothing.
        if (codes.empty()) return;
        // A last begin date of 1 January 2018 gives an end date of 31 December 2017. If the last
        // row has no begin date, the end is null and the codes absent from the file are left open.
        TSqlParams params{{QStringLiteral("BEG"), QDate(2000, 1, 1)},
                          {QStringLiteral("END"), VarIsClear(lastBeg) ? VarNull() : QVariant(lastBeg.toDate().addDays(-1))}};
        // Each code gets its own parameter: codes 1 and 3 put ":C0, :C1" in the text and bind C0 =
        // 1, C1 = 3. The names in both places must stay in step.
        QStringList names;
        for (size_t i = 0; i < codes.size(); ++i) {
          names << QStringLiteral(":C%1").arg(i);
          params.emplace_back(QStringLiteral("C%1").arg(i), codes[i]);
        }
        Exec(QStringLiteral("UPDATE DSCHAR SET DSCH_DT_BEG = :BEG, DSCH_DT_END = :END WHERE (DSCH_CD NOT IN (%1))")
                 .arg(names.join(QStringLiteral(", "))),
             params);
  };
  return LoadClassif(fileName, cRefBookV027, hooks);
}

// Dispensary examination kinds: an existing kind keeps the earlier of its
// stored and the file's begin date; its result rows follow.
bool TDtMdInitDB::LoadV016(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    int n = 0;
    for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
      if (XmlNodeName(node) != QLatin1String("zap")) continue;
      ++n;
      const TRefRow row = RefReadRow(node, false, cRefFldsV016, fileName, n);
      const std::vector<int> results = RefReadIntList(node, "DTRULE", "RULE", fileName, n);
      TIBSQL* q = Run(QStringLiteral("SELECT DSPTP_ID, DSPTP_DT_BEG FROM DISPTP WHERE (DSPTP_ID = :ID)"),
                      {{QStringLiteral("ID"), row[0]}});
      const bool found = !q->Eof();
      // Taken before the query is closed, while its row can still be read; null stands for a kind
      // not yet held.
      const QVariant storedBeg = found ? q->Fields(1).AsVariant() : VarNull();
      q->Close();
      QVariant beg = row[2];
      // A stored 2013-01-01 against 2015-01-01 in the file keeps 2013. When the file gives no
      // begin date, null is written even over a stored one.
      if (!VarIsClear(beg) && !VarIsClear(storedBeg) && storedBeg.toDate() < beg.toDate()) beg = storedBeg.toDate();
      const TSqlParams params{{QStringLiteral("ID"), row[0]}, {QStringLiteral("NAME"), row[1]},
                              {QStringLiteral("BEG"), beg}, {QStringLiteral("END"), row[3]}};
      if (found) {
        Exec(QStringLiteral("UPDATE DISPTP SET DSPTP_NAME = :NAME, DSPTP_DT_BEG = :BEG, DSPTP_DT_END = :END "
                            "WHERE (DSPTP_ID = :ID)"),
             params);
        ++Updated;
      } else {
        Exec(QStringLiteral("INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG, DSPTP_DT_END) VALUES (:ID, :NAME, :BEG, :END)"),
             params);
        ++Inserted;
      }
      // Called after the kind's own row is written, so the results attach to a kind that exists.
      // It passes the file's begin date, not the possibly earlier one chosen in beg.
      LoadV016Results(row[0], results, row[2], row[3]);
    }
  });
}

// The results of one kind: a listed result is closed with the kind's end
// date, a new one inserted with the file's begin date; unlisted ones stay.
void TDtMdInitDB::LoadV016Results(const QVariant& kind, const std::vector<int>& results, const QVariant& beg,
                                  const QVariant& end) {
  for (int rslt : results) {
    // The insert binds all four, but the update has no :BEG and picks its three by position, so
    // the order of this list must not change without changing the indexes.
    const TSqlParams params{{QStringLiteral("ID"), kind}, {QStringLiteral("RSLT"), rslt}, {QStringLiteral("BEG"), beg},
                            {QStringLiteral("END"), end}};
    // The pair is the table's key: the update finds the row or tells it is missing.
    TIBSQL* q = Run(QStringLiteral("UPDATE DISPTPRSLT SET DSPTPRSLT_DT_END = :END WHERE (DSPTP_ID = :ID) AND (RSLTSLDSP_ID = :RSLT)"),
                    {params[0], params[1], params[3]});
    const bool found = q->RowsAffected() > 0;
    q->Close();
    if (found) {
      ++Updated;
    } else {
      Exec(QStringLiteral("INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END) "
                          "VALUES (:ID, :RSLT, :BEG, :END)"),
           params);
      ++Inserted;
    }
  }
}

// High-technology methods: attributes of "zap" under "PACKET"; a method
// already held is left as it is.
bool TDtMdInitDB::LoadV019(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("PACKET"), false, [&](TXmlNode* root) {
    RefReadRows(root, "zap", true, cRefFldsV019, fileName, [&](const TRefRow& row) {
      // HTM_ID is bound as the decimal text of the number; the search and the insert share this
      // one text, so a method is found again under the form it was stored in.
      const QString id = QString::number(row[0].toInt());
      if (!VarIsClear(Value(QStringLiteral("SELECT HTM_ID FROM HTMETHOD WHERE (HTM_ID = :ID)"), {{QStringLiteral("ID"), id}})))
        return;
      Exec(QStringLiteral("INSERT INTO HTMETHOD (HTM_ID, HTM_NAME, HTV_ID, HTM_DS_CD_SET) VALUES (:ID, :NAME, :HTV, :DS)"),
           {{QStringLiteral("ID"), id},
            {QStringLiteral("NAME"), row[1]},
            {QStringLiteral("HTV"), row[2]},
            {QStringLiteral("DS"), row[3]}});
      ++Inserted;
    });
  });
}

// The insurer register.
bool TDtMdInitDB::LoadF002(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    // Refused while the insurer book holds one code twice: the user mends it first.
    QString dbl;
    // Insurers are matched below by INSC_CDE through a lookup that yields a single value, so a
    // doubled code would leave it open which row is updated. The check therefore runs before this
    // callback writes anything.
    TIBSQL* q = Run(QStringLiteral("SELECT INSC_CDE, COUNT(*) FROM INSCOMP GROUP BY INSC_CDE HAVING COUNT(*) > 1 ORDER BY INSC_CDE"),
                    {});
    for (; !q->Eof(); q->Next())
      dbl += QStringLiteral("%1 Кол: %2; ").arg(q->Fields(0).AsVariant().toString()).arg(q->Fields(1).AsVariant().toInt());
    q->Close();
    if (!dbl.isEmpty())
      throw Exception(QStringLiteral("Загрузка справочника F002 (%1). %2 Внесите изменения в справочник и запустите процедуру заново.")
                          .arg(QStringLiteral("В справочнике \"Страховая компания\" обнаружены дубликаты кодов: ") + dbl,
                               QStringLiteral("\r")));
    int n = 0;
    for (TXmlNode* node = XmlFirstChild(root); node; node = XmlNextSibling(node)) {
      if (XmlNodeName(node) != QLatin1String("insCompany")) continue;
      ++n;
      const TRefRow row = RefReadRow(node, false, cRefFldsF002, fileName, n);
      // The period that begins last gives both dates.
      QVariant beg = VarNull(), end = VarNull();
      int k = 0;
      for (TXmlNode* inc = XmlFirstChild(node); inc; inc = XmlNextSibling(inc)) {
        if (XmlNodeName(inc) != QLatin1String("insInclude")) continue;
        const TRefRow period = RefReadRow(inc, false, cRefFldsF002Incl, fileName, ++k);
        // A period without a begin date is ignored, and of two with the same begin date the first
        // one stays. Periods 2010 to 2012 and 2013 without an end give 2013 and null, in whichever
        // order they come.
        if (VarIsClear(period[0]) || (!VarIsClear(beg) && period[0].toDate() <= beg.toDate())) continue;
        beg = period[0];
        const QString endText = period[1].toString().trimmed();
        // Null has to be set here; otherwise the end of a previously chosen period would stay
        // beside the new begin date.
        if (endText.isEmpty()) {
          end = VarNull();
        } else {
          // The end date arrives as text and is parsed only for a period that has just been
          // chosen, so a malformed one in a passed-over period does not stop the load.
          const std::optional<QDate> d = StrToDate(endText);
          if (!d)
            throw Exception(QStringLiteral("Файл %1, insCompany № %2, insInclude № %3, d_end: %4")
                                .arg(fileName)
                                .arg(n)
                                .arg(k)
                                .arg(NotDateMsg(period[1].toString())));
          end = *d;
        }
      }
      // The region is used only for a new insurer. An OKATO code that REGION lacks gives null and
      // does not stop the load; an insurer already held keeps its region.
      const QVariant rgn = Value(QStringLiteral("SELECT RGN_CD FROM REGION WHERE (RGN_OKATO = :OKATO)"),
                                 {{QStringLiteral("OKATO"), row[0]}});
      const QVariant cd = Value(QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE (INSC_CDE = :CDE)"),
                                {{QStringLiteral("CDE"), row[1]}});
      const TSqlParams params{{QStringLiteral("NAME"), row[2]}, {QStringLiteral("OGRN"), row[3]},
                              {QStringLiteral("BEG"), beg}, {QStringLiteral("END"), end}};
      if (!VarIsClear(cd)) {
        TSqlParams upd = params;
        upd.emplace_back(QStringLiteral("CD"), cd);
        Exec(QStringLiteral("UPDATE INSCOMP SET INSC_NAME = :NAME, INSC_OGRN = :OGRN, INSC_DT_BEG = :BEG, INSC_DT_END = :END "
                            "WHERE (INSC_CD = :CD)"),
             upd);
        ++Updated;
      } else if (VarIsClear(end)) {
        // Reached only when the insurer is not held and its latest period has no end. One that has
        // an end date is neither inserted nor counted.
        TSqlParams ins = params;
        ins.emplace_back(QStringLiteral("RGN"), VarIsClear(rgn) ? VarNull() : QVariant(rgn.toString().trimmed()));
        ins.emplace_back(QStringLiteral("CDE"), row[1]);
        Exec(QStringLiteral("INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE, INSC_NAME, INSC_OGRN, INSC_DT_BEG, INSC_DT_END) "
                            "VALUES (NULL, :RGN, :CDE, :NAME, :OGRN, :BEG, :END)"),
             ins);
        ++Inserted;
      }
    }
  });
}
