#pragma once
// What the address entry frame and the address dialog share: the rows of
// the five classifier levels (name, abbreviation, pick button), the house
// row, the update check box and the extended street search; the edit state
// of classifier and free-text mode; and the pick lists of the classifier.
//
// The pick lists (TAddrPickLst) work on the parts of one address: each is
// positioned on the current code, and on OK the chosen level follows the
// choice and the levels below it are emptied; Cancel changes nothing. The
// code patterns, the search pattern and the region prefix are bound
// parameters. A list that cannot be opened shows its error and changes
// nothing.
#include "DMAddr.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TDtMdQry;
class TIBQuery;

enum class TAddrLevel { Rgn, Distr, Town, NasPn, Strt };
inline constexpr int cAddrLevelCount = 5;

// True when the level's code part is set: region not "00", district, town,
// settlement not "000", street not seventeen zeros.
bool AddrLevelSet(const TAddrParts& p, TAddrLevel level);
// A house, building or structure as shown: the number's text followed by
// the letter, each only when not Null.
QString HouseText(const QVariant& nmb, const QVariant& lit);
// A house, building or structure edit split into number and letter
// (SplitNmbLit): the edit then shows the text as normalised. A refused text
// (its message shown) sends the focus back to the edit once the current
// event is done; pending, when given, holds the edit until then.
bool ParseHouseEdit(QLineEdit* ed, QVariant& nmb, QVariant& lit, QPointer<QLineEdit>* pending = nullptr);

struct TAddrControls {
  QLabel* Label[cAddrLevelCount];
  QLineEdit* Name[cAddrLevelCount];
  QLineEdit* Socr[cAddrLevelCount];
  QPushButton* Pick[cAddrLevelCount];
  QLabel* lblSocr;
  QLabel *lblHs, *lblCrps, *lblStrn, *lblKv;
  QLineEdit *Hs, *Crps, *Strn, *Kv;
  QCheckBox* UpdAddrPlc;
  QLabel* lblStrtPict;
  QLineEdit* StrtPict;
  QAction* actStrtExt;
  QToolButton* btnStrtExt;
  QCheckBox* FirstPos;

  // Builds the controls on parent into grid (columns: label, name,
  // abbreviation, button), socrCaption over the abbreviations.
  void Build(QWidget* parent, QGridLayout* grid, const QString& socrCaption);
  QLineEdit* NameOf(TAddrLevel l) const { return Name[int(l)]; }
  QLineEdit* SocrOf(TAddrLevel l) const { return Socr[int(l)]; }
  QPushButton* PickOf(TAddrLevel l) const { return Pick[int(l)]; }

  // The ten texts into the edits; withStrtSocr false leaves the street's
  // abbreviation edit, regionToo false the region's two edits.
  void ShowParts(const TAddrParts& p, bool regionToo = true, bool withStrtSocr = true) const;
  void TakeParts(TAddrParts& p) const;
  // Classifier mode: the ten edits read-only (disabled with disable) in the
  // button colour, a set level bold, the pick buttons on; free-text mode:
  // editable, window-coloured, regular, the pick buttons off.
  void SetEditState(const TAddrParts& p, bool kladr, bool disable) const;
  // The extended search: label and edit whenever a region is set, the
  // action and "Поиск с первой позиции" only with a search text too.
  void UpdateStrtExt(const TAddrParts& p) const;
  void SetHouseVisible(bool visible) const;
};

class TAddrPickLst {
public:
  // The lists open on the bundle's first read query.
  void SetDtMdQry(TDtMdQry* qry) { FQry = qry; }

  // Region, district, town or settlement. addrId takes the chosen row's id
  // (region, district, settlement); a town of status "1" refills the region
  // name and abbreviation from its region's row and takes that row's id, a
  // town of another status leaves addrId. The street id becomes Null.
  bool PickKladr(TAddrLevel level, TAddrParts& p, QVariant& addrId, QVariant& strtId);
  // The active streets of the address's settlement; strtActive is set
  // before the list opens, then follows the chosen street.
  bool PickStrt(TAddrParts& p, QVariant& strtId, bool& strtActive);
  // Streets of the region (active or not) whose name starts with (firstPos)
  // or contains the text. The chosen street gives the district, town and
  // settlement parts; the street name becomes its name and abbreviation
  // joined by a blank (the abbreviation stays), addrId the id of the lowest
  // of those levels that is set.
  bool PickStrtExt(const QString& text, bool firstPos, TAddrParts& p, QVariant& strtId, QVariant& addrId);

  QString SqlText;  // the statement of the last list

private:
  TIBQuery* OpenList(const QString& sql, const QList<QPair<QString, QString>>& params);
  bool Choose(TIBQuery* q, const QString& caption, const QString& code, QVariant& value);
  static void ReadStreet(const QString& code, QString& name, QString& socr, QVariant& strtId, bool& active);

  TDtMdQry* FQry = nullptr;
};
