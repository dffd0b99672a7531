#pragma once
// The form-12 report: TRepF12's one table split into its nineteen sections,
// each an in-memory dataset with its report link, bound by name to the
// pages, master bands and text fields of the multi-page template
// "RepF12.fr3", with the two headings of the retirement ages of the year.
#include <QString>
#include <memory>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TfrxDBDataset;
class TfrxReport;
class TVantrelIntfObj;
struct TReportPrm;

// One section of the form: its number, whether it has its own page and
// master band ("Page<N>", "MasterData<N>"), the fields its text fields
// "Memo<N><FIELD>" show, and its heading text field, if any.
struct TF12Section {
  const char* Nmb;
  bool HasPage;
  std::vector<const char*> Fields;
  const char* Head = nullptr;
};
// The nineteen sections in the order they are built and bound.
const std::vector<TF12Section>& F12Sections();

// The section datasets ("clDSSel<N>", the field definitions of source) and
// their report links ("frxDBDSSel<N>"), in section order.
struct TF12SectionSets {
  std::vector<std::unique_ptr<TClientDataSet>> DataSets;
  std::vector<std::unique_ptr<TfrxDBDataset>> Links;
};
// One pass over source: each row copied field by field into the dataset of
// its SECTION_NMB, in source order; a row of any other number is dropped.
// Each section dataset is left on its first row.
void SplitF12Sections(TDataSet& source, TF12SectionSets& sets);
// The links added to the report (its earlier ones cleared), the master bands
// and the text fields bound by name, the two headings set with the women's
// age first. A page, band or text field the template lacks raises an error
// naming it.
void BindF12Sections(TfrxReport& report, const TF12SectionSets& sets, int ageWomen, int ageMen);
// "Участок: %s; Цель посещения: %s; Вид оплаты: %s", each part as
// RepFilterDescr gives it (kinds 48, 51, 44).
QString F12PrmDescr(TAppProcObj& appProc, const TReportPrm& prm);

// Slot 7: TRepF12 built (a False build raises its error text), the title and
// parameter text handed to the data module, the sections split and bound,
// the preview when IsShowPrmDlg is set; the report's links cleared, the
// section datasets freed and clDSSel closed however it ends. True.
bool RunRepF12(TVantrelIntfObj& obj);
