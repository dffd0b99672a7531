/*
 * Supplies the address rows and the classifier pick lists that an address form puts together.
 * TAddrControls builds the widgets, copies texts between them and TAddrParts, and switches them
 * between classifier and free-text mode. TAddrPickLst turns the codes already chosen into a LIKE
 * pattern, opens the list, and writes the picked row's code and names back into the parts. Codes
 * are fixed-width digit strings in which zeros mean "not chosen", so a pick at one level resets
 * the levels below it. The lists share one query, so a list is finished with before the next one
 * is opened.
 */
#include "AddrEntry.h"
#include "AppHandlers.h"

#include "DMQry.h"
#include "DTools2Text.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Ties a row's label to the two TAddrParts members it shows. The pointers to members let one loop
// read or write the texts of all levels.
struct TLevelDef {
  const char* Caption;  // the row's label
  QString TAddrParts::*Name;
  QString TAddrParts::*Socr;
};
// Indexed by int(TAddrLevel) and in step with the Name, Socr and Pick arrays, so the order here
// must follow the enumeration.
const TLevelDef kLevels[cAddrLevelCount] = {
    {"Регион:", &TAddrParts::RgnName, &TAddrParts::RgnSocr},
    {"Район:", &TAddrParts::DistrName, &TAddrParts::DistrSocr},
    {"Город:", &TAddrParts::TownName, &TAddrParts::TownSocr},
    {"Нас. пункт:", &TAddrParts::NaspnName, &TAddrParts::NaspnSocr},
    {"Улица:", &TAddrParts::StrtName, &TAddrParts::StrtSocr}};

// A street code has 17 digits: the 11 of region, district, town and settlement, 4 for the street
// and 2 more.
const QString kZeroStrt(17, QLatin1Char('0'));

// The classifier lists: the level's rows of the code pattern, active, by name.
const char* const kKladrSql =
    "SELECT DISTINCT K.CODE, K.NAME || ' ' || K.SOCR, K.STATUS FROM KLADR K "
    "INNER JOIN SOCRBASE SB ON (SB.SCNAME = K.SOCR) "
    "WHERE (K.CODE LIKE :CD) AND (K.KLADR_ACTIVE = 1) AND (SB.LVL = :LVL)%1 "
    "ORDER BY K.NAME";
// The join keeps streets whose abbreviation is listed for level 5, and DISTINCT folds repeats when
// an abbreviation matches several SOCRBASE rows. Column 0 must stay the code, since Choose hides
// that column and callers use the chosen value as a code.
const char* const kStrtSql =
    "SELECT DISTINCT S.CODE, S.NAME || ' ' || S.SOCR FROM STRT S "
    "INNER JOIN SOCRBASE SB ON (SB.SCNAME = S.SOCR) "
    "WHERE (S.CODE LIKE :CD) AND (S.STRT_ACTIVE = 1) AND (SB.LVL = '5') "
    "ORDER BY S.NAME";
// The streets of a region by a part of the name, with the levels above them.
const char* const kStrtExtSql =
    "SELECT Strt.CODE, Strt.NAME || ' ' || Strt.SOCR AS STRT_NAME, "
    "NasPn.NAME || ' ' || NasPn.SOCR AS NASPN_NAME, Town.NAME || ' ' || Town.SOCR AS TOWN_NAME, "
    "Distr.NAME || ' ' || Distr.SOCR AS DSTR_NAME, Reg.NAME || ' ' || Reg.SOCR AS RGN_NAME "
    "FROM STRT Strt "
    "LEFT OUTER JOIN KLADR NasPn ON (NasPn.CODE = SUBSTRING(Strt.CODE FROM 1 FOR 11) || '00') "
    "LEFT OUTER JOIN KLADR Town ON (Town.CODE = SUBSTRING(Strt.CODE FROM 1 FOR 8) || '00000') "
    "LEFT OUTER JOIN KLADR Distr ON (Distr.CODE = SUBSTRING(Strt.CODE FROM 1 FOR 5) || '00000000') "
    "LEFT OUTER JOIN KLADR Reg ON (Reg.CODE = SUBSTRING(Strt.CODE FROM 1 FOR 2) || '00000000000') "
    "WHERE (UPPER(Strt.NAME) LIKE :PATTERN) AND (Strt.CODE STARTING WITH :RGN) "
    "ORDER BY Strt.NAME, NasPn.NAME, Town.NAME, Distr.NAME, Reg.NAME";

// Works on a copy of the edit's own font, so its family and size are kept.
void SetBold(QLineEdit* e, bool bold) {
  QFont f = e->font();
  f.setBold(bold);
  e->setFont(f);
}

void SetBase(QLineEdit* e, QPalette::ColorRole from) {
  QPalette pal = e->palette();
  // The colour comes from the application palette, not the edit's own: the edit's Base may already
  // be the grey set by an earlier call, and the normal colour could not be restored from it.
  pal.setColor(QPalette::Base, QApplication::palette().color(from));
  e->setPalette(pal);
}

// The street levels below the settlement emptied.
void ClearStrt(TAddrParts& p, QVariant& strtId) {
  // The whole code is reset, not just its street digits, because its first 11 digits repeat the
  // settlement that is being changed.
  p.StrtCd = kZeroStrt;
  p.StrtName.clear();
  p.StrtSocr.clear();
  strtId = VarNull();
}

// The parts of the levels from "from" down, with their codes zeros.
void ClearFrom(TAddrParts& p, TAddrLevel from, QVariant& strtId) {
  // The street has no entry here; the loop stops before it and ClearStrt deals with it. Start at
  // the district or lower: the loop writes three zeros, while an unset region is "00".
  QString TAddrParts::*codes[] = {&TAddrParts::RgnCd, &TAddrParts::DistrCd, &TAddrParts::TownCd,
                                  &TAddrParts::NaspnCd};
  for (int l = int(from); l < int(TAddrLevel::Strt); ++l) {
    p.*codes[l] = QStringLiteral("000");
    (p.*kLevels[l].Name).clear();
    (p.*kLevels[l].Socr).clear();
  }
  ClearStrt(p, strtId);
}

}  // namespace

bool AddrLevelSet(const TAddrParts& p, TAddrLevel level) {
  // The test is a plain text comparison with the zero code of the level's own width: town "000" is
  // unset, "001" is set. Codes must therefore keep their full width.
  switch (level) {
    case TAddrLevel::Rgn: return p.RgnCd != QLatin1String("00");
    case TAddrLevel::Distr: return p.DistrCd != QLatin1String("000");
    case TAddrLevel::Town: return p.TownCd != QLatin1String("000");
    case TAddrLevel::NasPn: return p.NaspnCd != QLatin1String("000");
    case TAddrLevel::Strt: return p.StrtCd != kZeroStrt;
  }
  // Reached only by a value outside the enumeration.
  return false;
}

QString HouseText(const QVariant& nmb, const QVariant& lit) {
  // Number 12 with letter "А" gives "12А"; a Null part adds nothing, so two Nulls give an empty
  // text.
  return (VarIsClear(nmb) ? QString() : VarToStr(nmb)) + (VarIsClear(lit) ? QString() : VarToStr(lit));
}

bool ParseHouseEdit(QLineEdit* ed, QVariant& nmb, QVariant& lit, QPointer<QLineEdit>* pending) {
  QString text = ed->text();
  // The split may also alter the text, and the altered form is put back into the edit so that the
  // user sees what was accepted.
  if (SplitNmbLit(text, nmb, lit)) {
    if (text != ed->text()) ed->setText(text);
    return true;
  }
  // Marks the refused edit from now until the timer has given it the focus, so a caller can tell
  // that a return of focus is under way. The pointer passed in must stay valid until then.
  if (pending) *pending = ed;
  // This can be called from a focus-out event, while the focus is still moving to another widget;
  // the zero timer waits until that is over. With the edit as context, the call is dropped if the
  // edit is destroyed first.
  QTimer::singleShot(0, ed, [ed, pending] {
    ed->setFocus();
    if (pending) *pending = nullptr;
  });
  return false;
}

// ---- TAddrControls ----

void TAddrControls::Build(QWidget* parent, QGridLayout* grid, const QString& socrCaption) {
  // Parts of the object names, in level order: index 0 gives "edRgn", "edRgnSocr" and "btnRgn".
  static const char* const names[] = {"Rgn", "Distr", "Town", "NasPn", "Strt"};
  lblSocr = new QLabel(socrCaption, parent);
  grid->addWidget(lblSocr, 0, 2);
  // Level rows start at grid row 1, since row 0 holds the abbreviation caption.
  for (int l = 0; l < cAddrLevelCount; ++l) {
    Label[l] = new QLabel(QString::fromUtf8(kLevels[l].Caption), parent);
    Name[l] = new QLineEdit(parent);
    Name[l]->setObjectName(QStringLiteral("ed%1").arg(names[l]));
    Socr[l] = new QLineEdit(parent);
    Socr[l]->setObjectName(QStringLiteral("ed%1Socr").arg(names[l]));
    Socr[l]->setMaximumWidth(80);
    Pick[l] = new QPushButton(QStringLiteral("..."), parent);
    Pick[l]->setObjectName(QStringLiteral("btn%1").arg(names[l]));
    Pick[l]->setMaximumWidth(30);
    grid->addWidget(Label[l], l + 1, 0);
    grid->addWidget(Name[l], l + 1, 1);
    grid->addWidget(Socr[l], l + 1, 2);
    grid->addWidget(Pick[l], l + 1, 3);
  }
  Pick[0]->setToolTip(QStringLiteral("Поиск по региону"));

  auto* house = new QHBoxLayout;
  // The label and edit pointers are taken by reference, so the helper fills the members
  // themselves.
  auto edit = [&](QLabel*& label, QLineEdit*& ed, const QString& caption, const char* name) {
    label = new QLabel(caption, parent);
    ed = new QLineEdit(parent);
    ed->setObjectName(QString::fromLatin1(name));
    house->addWidget(label);
    house->addWidget(ed);
  };
  edit(lblHs, Hs, QStringLiteral("Дом:"), "edHs");
  edit(lblCrps, Crps, QStringLiteral("Корпус:"), "edCrps");
  edit(lblStrn, Strn, QStringLiteral("Строен:"), "edStrn");
  edit(lblKv, Kv, QStringLiteral("Квартира:"), "edKv");
  // The rows below the levels are counted from cAddrLevelCount, so they move down if a level is
  // added.
  grid->addLayout(house, cAddrLevelCount + 1, 0, 1, 4);

  UpdAddrPlc = new QCheckBox(QStringLiteral("Обновить адрес по месту жительства"), parent);
  UpdAddrPlc->setObjectName(QStringLiteral("chBxUpdAddrPlc"));
  grid->addWidget(UpdAddrPlc, cAddrLevelCount + 2, 0, 1, 4);

  auto* search = new QHBoxLayout;
  lblStrtPict = new QLabel(QStringLiteral("Расширенный поиск улицы:"), parent);
  StrtPict = new QLineEdit(parent);
  StrtPict->setObjectName(QStringLiteral("edStrtPict"));
  actStrtExt = new QAction(QStringLiteral("..."), parent);
  actStrtExt->setObjectName(QStringLiteral("actStrtExt"));
  actStrtExt->setToolTip(QStringLiteral("Расширенный поиск по улице"));
  btnStrtExt = new QToolButton(parent);
  btnStrtExt->setObjectName(QStringLiteral("btnStrtExt"));
  // The tool button follows its default action, so enabling or disabling actStrtExt is enough to
  // switch the button too.
  btnStrtExt->setDefaultAction(actStrtExt);
  FirstPos = new QCheckBox(QStringLiteral("Поиск с первой позиции"), parent);
  FirstPos->setObjectName(QStringLiteral("chBxFirstPos"));
  FirstPos->setChecked(true);
  search->addWidget(lblStrtPict);
  search->addWidget(StrtPict, 1);
  search->addWidget(btnStrtExt);
  search->addWidget(FirstPos);
  grid->addLayout(search, cAddrLevelCount + 3, 0, 1, 4);
}

void TAddrControls::ShowParts(const TAddrParts& p, bool regionToo, bool withStrtSocr) const {
  // Without regionToo the loop starts at the district and the region row keeps its text.
  for (int l = regionToo ? 0 : 1; l < cAddrLevelCount; ++l) {
    Name[l]->setText(p.*kLevels[l].Name);
    // withStrtSocr affects the street's abbreviation alone; those of the other levels are written
    // regardless.
    if (withStrtSocr || l != int(TAddrLevel::Strt)) Socr[l]->setText(p.*kLevels[l].Socr);
  }
}

void TAddrControls::TakeParts(TAddrParts& p) const {
  for (int l = 0; l < cAddrLevelCount; ++l) {
    // Texts only: the codes in p stay as they are, so after free typing they need not match the
    // names.
    p.*kLevels[l].Name = Name[l]->text();
    p.*kLevels[l].Socr = Socr[l]->text();
  }
}

void TAddrControls::SetEditState(const TAddrParts& p, bool kladr, bool disable) const {
  for (int l = 0; l < cAddrLevelCount; ++l) {
    // Bold marks the levels whose code is set, and only in classifier mode, because typed names
    // have no code behind them.
    const bool bold = kladr && AddrLevelSet(p, TAddrLevel(l));
    for (QLineEdit* e : {Name[l], Socr[l]}) {
      // Without the disable flag the enabled state is not touched at all, so an edit disabled
      // elsewhere stays disabled.
      if (disable) e->setEnabled(!kladr);
      e->setReadOnly(kladr);
      // Tab passes over the read-only edits, yet a click still focuses them so that their text can
      // be selected and copied.
      e->setFocusPolicy(kladr ? Qt::ClickFocus : Qt::StrongFocus);
      SetBase(e, kladr ? QPalette::Button : QPalette::Base);
      SetBold(e, bold);
    }
    Pick[l]->setEnabled(kladr);
  }
}

void TAddrControls::UpdateStrtExt(const TAddrParts& p) const {
  const bool region = AddrLevelSet(p, TAddrLevel::Rgn);
  // The search needs both a region and some text, the same two conditions PickStrtExt checks. The
  // text edit itself needs the region alone, or nothing could ever be typed into it.
  const bool on = region && !StrtPict->text().isEmpty();
  lblStrtPict->setEnabled(region);
  StrtPict->setEnabled(region);
  actStrtExt->setEnabled(on);
  FirstPos->setEnabled(on);
}

void TAddrControls::SetHouseVisible(bool visible) const {
  // The labels are hidden along with their edits; the check box below the house line is not
  // affected.
  for (QWidget* w : std::initializer_list<QWidget*>{lblHs, Hs, lblCrps, Crps, lblStrn, Strn, lblKv, Kv})
    w->setVisible(visible);
}

// ---- TAddrPickLst ----

TIBQuery* TAddrPickLst::OpenList(const QString& sql, const QList<QPair<QString, QString>>& params) {
  // Stored before the query is touched, so the text is there even when opening fails.
  SqlText = sql;
  TIBQuery* q = FQry ? FQry->IBqryRead1() : nullptr;
  if (!q) return nullptr;
  try {
    // The query is shared and may still hold the previous list, so it is closed before its SQL is
    // replaced.
    q->Close();
    q->SetSQL(sql);
    // Values go in as parameters, so quotes in a typed street name cannot break the statement.
    for (const auto& [name, value] : params) q->ParamByName(name).SetAsString(value);
    q->Open();
    return q;
  } catch (const Exception& e) {
    // A failed list is reported here together with its SQL; callers just get a null pointer and
    // stop without a message of their own.
    q->Close();
    ShowErrorMsg(FailedSqlText(e, sql));
    return nullptr;
  }
}

bool TAddrPickLst::Choose(TIBQuery* q, const QString& caption, const QString& code, QVariant& value) {
  q->Field(0)->SetVisible(false);
  // The value goes in as the current code and comes back as the chosen one. It can be Null even
  // after True, which is why callers test it.
  value = code;
  return ShowLookupEh(q, value, caption, false, 0);
}

bool TAddrPickLst::PickKladr(TAddrLevel level, TAddrParts& p, QVariant& addrId, QVariant& strtId) {
  QString pattern, at, caption, status;
  // Each underscore in the patterns below stands for one digit and the lower levels are fixed
  // zeros, 13 characters in all. With region "50" and district "003" the towns are found by
  // "50003___00000".
  const QString rd = p.RgnCd + p.DistrCd;
  switch (level) {
    case TAddrLevel::Rgn:
      pattern = QStringLiteral("__00000000000"), at = p.RgnCd + QString(11, QLatin1Char('0'));
      caption = QStringLiteral("Регион");
      break;
    case TAddrLevel::Distr:
      pattern = p.RgnCd + QStringLiteral("___00000000"), at = rd + QString(8, QLatin1Char('0'));
      caption = QStringLiteral("Район");
      break;
    case TAddrLevel::Town:
      // Without a region: the towns of every region that are centres.
      if (AddrLevelSet(p, TAddrLevel::Rgn)) {
        pattern = rd + QStringLiteral("___00000");
      } else {
        pattern = QStringLiteral("________00000");
        status = QStringLiteral(" AND (K.STATUS BETWEEN '1' AND '3')");
      }
      // The code of the current choice in full, handed to the list as its starting value.
      at = rd + p.TownCd + QStringLiteral("00000");
      caption = QStringLiteral("Город");
      break;
    case TAddrLevel::NasPn:
      pattern = rd + p.TownCd + QStringLiteral("___00"), at = rd + p.TownCd + p.NaspnCd + QStringLiteral("00");
      caption = QStringLiteral("Населенный пункт");
      break;
    // Streets have their own table and a longer code; PickStrt handles them.
    case TAddrLevel::Strt: return false;
  }
  // The status condition replaces %1 in the SQL. The level number is one higher than the
  // enumeration value: region is 1 and settlement is 4.
  TIBQuery* q = OpenList(QString::fromUtf8(kKladrSql).arg(status),
                         {{QStringLiteral("CD"), pattern}, {QStringLiteral("LVL"), QString::number(int(level) + 1)}});
  if (!q) return false;
  q->Field(1)->SetDisplayLabel(QStringLiteral("Наименование"));
  q->Field(2)->SetVisible(false);
  QVariant value;
  // Nothing in p has been written yet, so cancelling leaves the address as it was.
  if (!Choose(q, caption, at, value) || VarIsClear(value)) return false;
  const QString cd = VarToStr(value);
  QString name, socr, st;
  QVariant id;
  // The list shows name and abbreviation joined in one column, so the row is read again to get
  // them separately.
  gDtMdAddr->GetKladrByCd(cd, name, socr, st, id);
  switch (level) {
    case TAddrLevel::Rgn:
      p.RgnCd = cd.left(2), p.RgnName = name, p.RgnSocr = socr, addrId = id;
      // The district and everything below it belonged to the former region, so their codes and
      // names go, and the street id with them.
      ClearFrom(p, TAddrLevel::Distr, strtId);
      break;
    case TAddrLevel::Distr:
      p.DistrCd = cd.mid(2, 3), p.DistrName = name, p.DistrSocr = socr, addrId = id;
      ClearFrom(p, TAddrLevel::Town, strtId);
      break;
    case TAddrLevel::Town:
      // A list opened without a region spans all of them, so the upper codes come from the chosen
      // row too: "5000300100000" gives region "50", district "003" and town "001".
      p.RgnCd = cd.left(2), p.DistrCd = cd.mid(2, 3), p.TownCd = cd.mid(5, 3);
      p.TownName = name, p.TownSocr = socr;
      // For a town of status 1 the region's own row is read as well, which fills in the region's
      // name and abbreviation when none had been chosen.
      if (st == QLatin1String("1")) {
        QString s;
        gDtMdAddr->GetKladrByCd(p.RgnCd + QString(11, QLatin1Char('0')), p.RgnName, p.RgnSocr, s, addrId);
      }
      ClearFrom(p, TAddrLevel::NasPn, strtId);
      break;
    case TAddrLevel::NasPn:
      p.NaspnCd = cd.mid(8, 3), p.NaspnName = name, p.NaspnSocr = socr, addrId = id;
      // Only the street lies below a settlement, so the other levels stay.
      ClearStrt(p, strtId);
      break;
    case TAddrLevel::Strt: break;
  }
  return true;
}

void TAddrPickLst::ReadStreet(const QString& code, QString& name, QString& socr, QVariant& strtId, bool& active) {
  TIBQuery* q = gDtMdAddr->IBqryStrtCd();
  q->Close();
  q->ParamByName(QStringLiteral("Cd")).SetAsString(code);
  q->Open();
  // An unknown code is no error: the texts come back empty, the id Null and the flag false, so no
  // output keeps an old value.
  const bool found = !q->IsEmpty();
  name = found ? VarToStr(q->FieldValue(QStringLiteral("NAME"))) : QString();
  socr = found ? VarToStr(q->FieldValue(QStringLiteral("SOCR"))) : QString();
  strtId = found ? q->FieldValue(QStringLiteral("STRT_ID")) : VarNull();
  active = found && q->FieldValue(QStringLiteral("STRT_ACTIVE")).toInt() == 1;
  q->Close();
}

bool TAddrPickLst::PickStrt(TAddrParts& p, QVariant& strtId, bool& strtActive) {
  // Stays true unless a street is chosen and its row says otherwise.
  strtActive = true;
  // The prefix must match in full, so these are the streets directly under the lowest chosen
  // place; with settlement "000" they are the town's own.
  const QString pattern = p.RgnCd + p.DistrCd + p.TownCd + p.NaspnCd + QStringLiteral("____00");
  TIBQuery* q = OpenList(QString::fromUtf8(kStrtSql), {{QStringLiteral("CD"), pattern}});
  if (!q) return false;
  q->Field(1)->SetDisplayLabel(QStringLiteral("Наименование"));
  QVariant value;
  if (!Choose(q, QStringLiteral("Улица"), p.StrtCd, value)) return false;
  if (VarIsClear(value)) {
    strtId = VarNull();
    return true;
  }
  p.StrtCd = VarToStr(value);
  ReadStreet(p.StrtCd, p.StrtName, p.StrtSocr, strtId, strtActive);
  return true;
}

bool TAddrPickLst::PickStrtExt(const QString& text, bool firstPos, TAddrParts& p, QVariant& strtId,
                               QVariant& addrId) {
  if (!AddrLevelSet(p, TAddrLevel::Rgn) || text.isEmpty()) return false;
  // The SQL compares with the upper-case name, so the text is raised as well: "лен" becomes
  // "ЛЕН%", or "%ЛЕН%" when it may stand anywhere in the name.
  const QString pattern = (firstPos ? QString() : QStringLiteral("%")) + text.toUpper() + QStringLiteral("%");
  TIBQuery* q = OpenList(QString::fromUtf8(kStrtExtSql),
                         {{QStringLiteral("PATTERN"), pattern}, {QStringLiteral("RGN"), p.RgnCd}});
  if (!q) return false;
  const char* const labels[] = {"Улица", "Населенный пункт", "Город", "Район", "Регион"};
  for (int i = 0; i < 5; ++i) {
    // Column 0 is the hidden code, so the labels start at column 1 and must follow the order of
    // the SELECT list.
    TField* f = q->Field(i + 1);
    f->SetDisplayLabel(QString::fromUtf8(labels[i]));
    f->SetDisplayWidth(25);
    f->SetTag(1);  // the width stays
  }
  QVariant value;
  if (!Choose(q, QStringLiteral("Улица"), p.StrtCd, value) || VarIsClear(value)) return false;
  p.StrtCd = VarToStr(value);
  // The region code needs no update, as the query returns only codes that start with it.
  p.DistrCd = p.StrtCd.mid(2, 3), p.TownCd = p.StrtCd.mid(5, 3), p.NaspnCd = p.StrtCd.mid(8, 3);
  QString name, socr;
  bool active = false;
  ReadStreet(p.StrtCd, name, socr, strtId, active);
  // Name and abbreviation go into one text here, "Ленина ул", and StrtExtClick shows it without
  // touching the abbreviation edit.
  p.StrtName = name + QLatin1Char(' ') + socr;
  // Each level the street's code names, from the top: the lowest found gives the id.
  const TAddrLevel levels[] = {TAddrLevel::Distr, TAddrLevel::Town, TAddrLevel::NasPn};
  for (TAddrLevel l : levels) {
    // Cleared before the check, so a level missing from the new street's code does not keep the
    // former place's name.
    const TLevelDef& d = kLevels[int(l)];
    (p.*d.Name).clear();
    (p.*d.Socr).clear();
    if (!AddrLevelSet(p, l)) continue;
    // The number of digits up to the end of the level. For street "50003001002001700" the town
    // takes 8 digits, "50003001", padded with zeros to the 13-digit code "5000300100000".
    const int len = l == TAddrLevel::Distr ? 5 : l == TAddrLevel::Town ? 8 : 11;
    QString st;
    gDtMdAddr->GetKladrByCd(p.StrtCd.left(len).leftJustified(13, QLatin1Char('0')), p.*d.Name, p.*d.Socr, st,
                            addrId);
  }
  return true;
}
