/*
 * Turns the counted dataset of form 12 into a finished report. RunRepF12 lets TRepF12 fill
 * clDSSel, SplitF12Sections copies its rows into one dataset per table of the form, and
 * BindF12Sections connects these to the template. F12Sections drives both steps: its order pairs
 * each section with its dataset and link by index, and its numbers form the names looked up in the
 * template, such as "Page1000", "MasterData1000" and "Memo1000CNT_4". The template has to be
 * loaded before binding, and the links must be gone from the report before the datasets are freed.
 */
#include "RepF12Show.h"

#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "Exceptions.h"
#include "PlugInLaunch.h"
#include "RepBase.h"
#include "RepF12.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VantrelIntfObj.h"
#include "VantrelRepSlots.h"
#include "VarUtils.h"

namespace {
using TF12Fields = std::vector<const char*>;
const TF12Fields cF12Small3{"CNT_4", "CNT_5", "CNT_6"};
const TF12Fields cF12Z{"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_5"};

QString F12Name(const char* prefix, const TF12Section& s) { return QString::fromLatin1(prefix) + QLatin1String(s.Nmb); }
}  // namespace

const std::vector<TF12Section>& F12Sections() {
  // A section marked true has its own page and data band; for the others only the memos are bound.
  // Each listed field needs a memo of the matching name in the template, otherwise binding throws.
  static const std::vector<TF12Section> sections{
      {"1000", true,
       {"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_5", "CNT_6", "CNT_8", "CNT_9", "CNT_10", "CNT_11",
        "CNT_14", "CNT_15"}},
      {"1001", false, cF12Small3},
      {"1002", false, cF12Small3},
      {"1100", true, cF12Z},
      {"1500", true,
       {"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_5", "CNT_8", "CNT_9", "CNT_10", "CNT_11", "CNT_14",
        "CNT_15"}},
      {"1600", true, cF12Z},
      {"2000", true,
       {"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_7", "CNT_8", "CNT_9", "CNT_10", "CNT_11", "CNT_12",
        "CNT_13", "CNT_14", "CNT_15", "CNT_16"}},
      {"2001", false, cF12Small3},
      {"2002", false, cF12Small3},
      {"2100", true, cF12Z},
      {"3000", true,
       {"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_8", "CNT_9", "CNT_10", "CNT_11", "CNT_12", "CNT_14",
        "CNT_15"}},
      {"3001", false, {"CNT_4", "CNT_5"}},
      {"3002", false, cF12Small3},
      {"3003", false, cF12Small3},
      {"3100", true, cF12Z},
      {"4000", true,
       {"STR_NAME", "STR_NMB", "DSUN_CD_LST", "CNT_4", "CNT_8", "CNT_9", "CNT_10", "CNT_11", "CNT_12", "CNT_14",
        "CNT_15"},
       "Memo4000Head"},
      {"4001", false, cF12Small3},
      {"4002", false, cF12Small3},
      {"4100", true, cF12Z, "Memo4100Head"},
  };
  return sections;
}

void SplitF12Sections(TDataSet& source, TF12SectionSets& sets) {
  const std::vector<TF12Section>& sections = F12Sections();
  sets.DataSets.clear();
  sets.Links.clear();
  for (const TF12Section& s : sections) {
    auto ds = std::make_unique<TClientDataSet>(F12Name("clDSSel", s));
    for (int i = 0; i < source.FieldCount(); ++i) {
      const TField* f = source.Field(i);
      ds->FieldDefs.Add(f->FieldName(), f->DataType(), f->Size());
    }
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    auto link = std::make_unique<TfrxDBDataset>(F12Name("frxDBDSSel", s));
    // The link keeps a plain pointer to the dataset. Moving the unique_ptr into the list below
    // does not change that address, so the pointer stays good while sets holds the dataset.
    link->SetDataSet(ds.get());
    sets.DataSets.push_back(std::move(ds));
    sets.Links.push_back(std::move(link));
  }
  TField* nmbField = source.FieldByName(QStringLiteral("SECTION_NMB"));
  for (source.First(); !source.Eof(); source.Next()) {
    const QString nmb = VarToStr(nmbField->Value());
    for (size_t i = 0; i < sections.size(); ++i) {
      // A row whose number matches no section is left out of the report without an error.
      if (nmb != QLatin1String(sections[i].Nmb)) continue;
      TClientDataSet& ds = *sets.DataSets[i];
      ds.Append();
      // Copied by position, which holds because the field definitions were taken over from the
      // source in the same order.
      for (int f = 0; f < source.FieldCount(); ++f) ds.Field(f)->SetValue(source.Field(f)->Value());
      ds.Post();
      break;
    }
  }
  // After the appends each dataset stands on its last row, so it is put back to the first.
  for (auto& ds : sets.DataSets) ds->First();
}

void BindF12Sections(TfrxReport& report, const TF12SectionSets& sets, int ageWomen, int ageMen) {
  const std::vector<TF12Section>& sections = F12Sections();
  const auto view = [&report](const QString& name) {
    TfrxView* v = report.FindView(name);
    // A template that does not fit the section list stops the report here instead of printing with
    // unbound fields.
    if (!v) throw Exception(QStringLiteral("В шаблоне отчета нет поля \"%1\"").arg(name));
    return v;
  };
  // Removes links left from an earlier report before the new ones are added.
  report.ClearDataSets();
  for (size_t i = 0; i < sections.size(); ++i) {
    const TF12Section& s = sections[i];
    TfrxDBDataset* link = sets.Links[i].get();
    report.AddDataSet(link);
    if (s.HasPage) {
      TfrxReportPage* page = report.FindPage(F12Name("Page", s));
      if (!page) throw Exception(QStringLiteral("В шаблоне отчета нет страницы \"%1\"").arg(F12Name("Page", s)));
      TfrxBand* band = page->FindBand(F12Name("MasterData", s));
      if (!band || !band->IsDataBand())
        throw Exception(QStringLiteral("В шаблоне отчета нет полосы \"%1\" на странице \"%2\"")
                            .arg(F12Name("MasterData", s), page->Name()));
      band->DataSetName = link->UserName();
    }
    for (const char* field : s.Fields)
      view(F12Name("Memo", s) + QLatin1String(field))->SetDataField(link->UserName(), QString::fromLatin1(field));
  }
  // Women come first in the text and in the parameters. Both ages are plain int, so swapping them
  // would compile without a warning.
  view(QStringLiteral("Memo4000Head"))
      ->SetText(QStringLiteral("Заболеваемость: взрослые старше трудоспособного возраста (с %1 лет у женщин и с %2 "
                               "лет у мужчин)")
                    .arg(ageWomen)
                    .arg(ageMen));
  view(QStringLiteral("Memo4100Head"))
      ->SetText(QStringLiteral("Факторы, влияющие на состояние здоровья населения и обращения в учреждения "
                               "здравоохранения: взрослые старше трудоспособного возраста (с %1 лет у женщин и с %2 "
                               "лет у мужчин)")
                    .arg(ageWomen)
                    .arg(ageMen));
}

QString F12PrmDescr(TAppProcObj& appProc, const TReportPrm& prm) {
  // All three texts are filled in by one arg call, so a "%2" inside a description is not taken for
  // a marker.
  return QStringLiteral("Участок: %1; Цель посещения: %2; Вид оплаты: %3")
      .arg(RepFilterDescr(appProc, 48, prm.PrmUchSetChecked, prm.UchCdSet.Get()),
           RepFilterDescr(appProc, 51, prm.PrmVisGlSetChecked, prm.VisGlIdSet.Get()),
           RepFilterDescr(appProc, 44, prm.IsPrmTpPayChecked, prm.TppIdSet.Get()));
}

bool RunRepF12(TVantrelIntfObj& obj) {
  TDtMdVantrel& dm = *obj.DtMdVantrel();
  const TReportPrm& prm = obj.ReportPrm();
  TF12SectionSets sets;
  // However it ends: no link left in the report, the sections freed before
  // clDSSel is closed.
  struct TF12End {
    TDtMdVantrel& Dm;
    TF12SectionSets& Sets;
    ~TF12End() {
      // Cleared from user to used: the report refers to the links and the links to the datasets.
      // As rep is declared after end, its queries and progress window are freed before this runs.
      Dm.frxReport->ClearDataSets();
      Sets.Links.clear();
      Sets.DataSets.clear();
      if (Dm.clDSSel->Active()) Dm.clDSSel->Close();
    }
  } end{dm, sets};
  TRepF12 rep(dm.clDSSel, obj.DtMdObj());
  const QVariant first = gGlbVar ? gGlbVar->DschCdFirstSet : QVariant();
  // The retirement ages that BindF12Sections prints are set during this call, so they can be read
  // from rep only afterwards.
  if (!rep.Build(ActiveLpuId(), prm.PrmUchSetChecked, PrmToDate(prm.DtBeg), PrmToDate(prm.DtEnd), prm.UchCdSet.Get(),
                 gGlbVar ? gGlbVar->UslgrpCdAmbul : std::int16_t(-1), prm.PrmVisGlSetChecked, prm.VisGlIdSet.Get(),
                 prm.IsPrmTpPayChecked, prm.TppIdSet.Get(), VarToStr(first)))
    throw Exception(rep.ErrMsg());
  dm.SetRepPrmDescr(F12PrmDescr(*obj.AppProcObj(), prm));
  dm.SetRepTitle(obj.PeriodTitle());
  obj.SelDataSet = dm.clDSSel;
  SplitF12Sections(*dm.clDSSel, sets);
  dm.frxReport->LoadFromFile(prm.RepFileName.Get());
  BindF12Sections(*dm.frxReport, sets, rep.AgeWomen(), rep.AgeMen());
  // When IsShowPrmDlg is not set, ShowReport is not called and the result is true; otherwise the
  // result is the one of ShowReport.
  const bool shown = !prm.IsShowPrmDlg || dm.frxReport->ShowReport(true);
  return shown;
}
