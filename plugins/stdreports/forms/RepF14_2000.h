#pragma once
// TRepF14_2000: table 2000 of federal form 14 (in-patient care by disease).
// The 221 fixed rows (data/F14T2000Rows.txt) go into the handed dataset;
// the in-patient courses of the institution's service group that ended in
// the period are then counted into every row that holds their main final
// diagnosis: adults, adults older than working age and children, with
// discharges, form of care, admission kind, bed-days and deaths (result 105).
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TClientDataSet;
class TIBQuery;
class TfrmIndic;

// One fixed row: printed number, key, printed codes, counted ranges, text.
struct TF14Row {
  QString StrNmb, Key, DsunCdLst, StrName;
  std::vector<std::pair<QString, QString>> Ranges;
  bool Holds(const QString& code) const;
};
// The rows in list order.
const std::vector<TF14Row>& F14Rows();
// The ten-digit key of a printed number ("3.1.1.8.1" gives "0301010801").
QString F14RowKey(const QString& strNmb);
// The ranges of a printed code list by the form's own reading: "K29" from
// "K29" to "K299999", "C83.0" exactly "C830", "A50-A64" from "A50" to
// "A649999", "E76.0-E76.3" from "E760" to "E763".
std::vector<std::pair<QString, QString>> F14CodeRanges(const QString& dsunCdLst);

class TRepF14_2000 {
public:
  // Keeps the dataset and the query, shows the progress window and fills
  // the rows; a failure is kept in ErrText (CalcDataSet then refuses at once).
  TRepF14_2000(TClientDataSet* dataSet, TIBQuery* query);
  // Frees the progress window, closes and unprepares the query.
  ~TRepF14_2000();
  TRepF14_2000(const TRepF14_2000&) = delete;
  TRepF14_2000& operator=(const TRepF14_2000&) = delete;

  bool InitDataSet();
  // Counts the courses of lpuId of service group uslGrpCd ended from dtBeg to
  // dtEnd; the death outcome id is accepted and not used (deaths are result
  // 105). A patient without birth date is counted in no age section. False
  // with ErrText.
  bool CalcDataSet(int lpuId, std::int16_t uslGrpCd, const QDate& dtBeg, const QDate& dtEnd, std::int16_t deathId);
  bool Build(int lpuId, std::int16_t uslGrpCd, const QDate& dtBeg, const QDate& dtEnd, std::int16_t deathId) {
    return CalcDataSet(lpuId, uslGrpCd, dtBeg, dtEnd, deathId);
  }
  const QString& ErrMsg() const { return ErrText; }
  // The keys of every row holding the code, in list order.
  static void GetDgnsRowKeys(const QString& code, QStringList& keys);

  TIBQuery* Query;  // not owned
  QString ErrText;
  TClientDataSet* DataSet;  // not owned
  QStringList RowKeys;
  std::unique_ptr<TfrmIndic> frmIndic;
  std::uint16_t RetireAgeMen = 0;
  std::uint16_t RetireAgeWomen = 0;

private:
  bool FRowsReady = false;
};
