// The referral blanks of a visit: one row per chosen blank code with the
// patient, the doctor, the main diagnosis and the blank's body, a text of
// 51-character lines to be filled in by hand.
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMBrindle.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <map>

namespace {
// Fields, pairs, headings, rules and full lines are built to this length. The column lists of the
// grids are added up by hand to match it, so a change here means new column widths too.
constexpr int cMedDirWidth = 51;

// The result has exactly width characters: longer text is cut on the right, shorter text is padded
// with fill. The size counts the characters of a QString, not bytes, so a Cyrillic label must be
// decoded from UTF-8 before it comes here.
QString mdBlankFill(const QString& text, int width, QChar fill) {
  return text.size() >= width ? text.left(width) : text + QString(width - text.size(), fill);
}
// A label followed by underscores up to the end of the line.
QString mdBlankField(const QString& label) { return mdBlankFill(label, cMedDirWidth, QLatin1Char('_')); }
// Two labels on one line, each followed by underscores to its half (the
// right half wide enough for its label).
QString mdBlankPair(const QString& left, const QString& right) {
  // The right half takes 25 characters, or the label plus one underscore if that is more.
  // "Удельный вес" gets 25, leaving 51 - 1 - 25 = 25 for the left. "Оседание эритроцитов (СОЭ)"
  // has 26 characters and gets 27, leaving 23. Either way the line adds up to 51, but a long right
  // label shortens the left half, where a label that no longer fits is cut.
  const int rightWidth = std::max<int>(25, int(right.size()) + 1);
  return mdBlankFill(left, cMedDirWidth - 1 - rightWidth, QLatin1Char('_')) + QLatin1Char(' ') +
         mdBlankFill(right, rightWidth, QLatin1Char('_'));
}
// A heading centred in the line with blanks.
QString mdBlankHeading(const QString& text) {
  // For "ОБЩИЕ СВЕДЕНИЯ", 14 characters long, the indent is (51 - 14) / 2 = 18 and the padding on
  // the right takes the remaining 19. A heading longer than the line makes this value negative; it
  // is then raised to 0 and the text is cut at the line width.
  const int left = (cMedDirWidth - int(text.size())) / 2;
  return mdBlankFill(QString(std::max(left, 0), QLatin1Char(' ')) + text, cMedDirWidth, QLatin1Char(' '));
}
QString mdBlankRule() { return QString(cMedDirWidth, QLatin1Char('-')); }
QString mdBlankLine() { return QString(cMedDirWidth, QLatin1Char('_')); }
// A grid row: the cells in their column widths, separated by "|"; a width
// list entry spans the cells of several columns when a cell is given fewer.
QString mdBlankRow(const QStringList& cells, const std::vector<int>& widths) {
  // The widths decide how many cells come out. Missing cells are filled with blanks, so an empty
  // cell list draws an empty grid row with its bars, and cells beyond the last width are dropped.
  // The row is as long as the sum of the widths plus one bar between neighbours.
  QStringList parts;
  for (size_t i = 0; i < widths.size(); ++i)
    parts << mdBlankFill(i < size_t(cells.size()) ? cells[int(i)] : QString(), widths[i], QLatin1Char(' '));
  return parts.join(QLatin1Char('|'));
}
// Labels each with an underline of its own, on one line.
QString mdBlankInline(const QStringList& labels, int underline) {
  // Unlike the field and pair helpers, this one neither pads nor cuts to the line width, so the
  // caller must choose an underline that fits. "P", "PQ", "QRS" and "QT" with 8 underscores take 8
  // + 4 * 9 + 3 = 47 characters.
  QStringList parts;
  for (const QString& l : labels) parts << l + QLatin1Char(' ') + QString(underline, QLatin1Char('_'));
  return parts.join(QLatin1Char(' '));
}
// The n empty strings still count as lines: once joined, they leave vertical space in the blank's
// body.
QStringList mdBlankEmpty(int n) { return QStringList(n, QString()); }
QStringList mdBlankLines(int n) { return QStringList(n, mdBlankLine()); }

QStringList mdBlankBlood() {
  // The widths and the bars between them must add up to 51: here 45 + 6. A heading cell that spans
  // columns takes their widths plus the bars it covers, so 13 in w1Head is 6 + 1 + 6, and the sum
  // is 46 + 5.
  const std::vector<int> w1{7, 6, 7, 6, 6, 7, 6};
  const std::vector<int> w1Head{7, 6, 7, 13, 7, 6};
  const std::vector<int> w2{10, 4, 4, 2, 2, 4, 6, 6, 5};
  // The 17 spans the four columns 2, 2, 4 and 6 with their three bars, 14 + 3, so the bars of the
  // heading stand above those of the rows below. The other cells must keep the widths they have in
  // w2.
  const std::vector<int> w2Head{10, 4, 4, 17, 6, 5};
  QStringList l;
  l << mdBlankRule() << mdBlankRow({"Эритро-", "Гемо-", "Цветной", "Толстая капля", "Ретику-", "Тром-"}, w1Head)
    << mdBlankRow({"циты", "глобин", "показа-", "поли-", "базоф", "", ""}, w1)
    << mdBlankRow({"", "", "тель", "хром", "", "лоциты", "боциты"}, w1) << mdBlankRule()
    << mdBlankRow({"в 1", "80-", "0.8-", "+", "-", "0.6-", "250-"}, w1)
    << mdBlankRow({"куб.мм", "100", "1.0", "", "", "0.8", "400"}, w1)
    << mdBlankRow({"4.5-5мм", "", "", "", "", "", "тысяч"}, w1) << mdBlankRule();
  // Empty rows leave room in the grid for the results. Their number is part of the line count
  // given for this blank in mdBlanks.
  for (int i = 0; i < 3; ++i) l << mdBlankRow({}, w1);
  l << mdBlankRule() << mdBlankRule()
    << mdBlankRow({"Лейкоциты", "Б", "Э", "Нейтрофилы", "Л", "М"}, w2Head)
    << mdBlankRow({"", "", "", "М", "Ю", "П", "С", "", ""}, w2) << mdBlankRule()
    << mdBlankRow({"Норма", "0-", "3-4%", "-", "-", "4%", "63-", "", ""}, w2)
    << mdBlankRow({"6-8 тыс.", "0.5%", "", "", "", "", "67%", "", ""}, w2) << mdBlankRule()
    << mdBlankRow({"Норма в", "30-", "180-", "-", "-", "240-", "4020-", "1800-", "360-"}, w2)
    << mdBlankRow({"абс числ", "40", "200", "", "", "320", "5040", "2400", "640"}, w2) << mdBlankRule();
  for (int i = 0; i < 2; ++i) l << mdBlankRow({}, w2);
  l << mdBlankRule() << QString() << mdBlankLine() << mdBlankPair("Анизоцитоз", "Свертываемость крови")
    << mdBlankPair("Пойкилоцитоз", "Длительность кровотечения")
    << mdBlankPair("Нормобласты", "Оседание эритроцитов (СОЭ)");
  return l;
}

QStringList mdBlankUrine() {
  QStringList l;
  l << QString() << mdBlankHeading("ОБЩИЕ СВЕДЕНИЯ") << QString() << mdBlankPair("Количество", "Удельный вес")
    << mdBlankPair("Цвет", "Прозрачность") << mdBlankPair("Запах", "Реакция осадок") << QString()
    << mdBlankHeading("ХИМИЧЕСКОЕ ИССЛЕДОВАНИЕ") << QString() << mdBlankPair("Белок", "Индикан")
    << mdBlankPair("Сахар", "Желчные пигменты") << mdBlankPair("Ацетон", "Уробилин") << QString()
    << mdBlankHeading("МИКРОСКОПИЧЕСКОЕ ИССЛЕДОВАНИЕ") << QString();
  // The labels are plain char literals, so they are decoded with fromUtf8 before mdBlankField
  // measures and pads them.
  for (const char* f : {"Лейкоциты", "Эритроциты", "Цилиндры", "Цилиндры зернистые", "Цилиндры восковидные",
                        "Эпителий", "Эпителий почечный", "Эпителий плоский", "Слизь", "Соли", "Бактерии"})
    l << mdBlankField(QString::fromUtf8(f));
  return l;
}

QStringList mdBlankCoprogram() {
  QStringList l;
  l << QString() << mdBlankHeading("1. Макроскопическое исследование") << QString()
    << mdBlankPair("Форма", "Наличие слизи") << mdBlankPair("Консистенция", "Наличие гноя")
    << mdBlankPair("Цвет", "Реакция на кровь") << mdBlankField("Запах") << QString()
    << mdBlankHeading("2. Химическое исследование") << QString();
  for (const char* f : {"1. С уксусной кислотой", "2. С трихлоруксусной", "3. С сулемой", "4. Р. на стеркобилин",
                        "5. Р. на билирубин"})
    l << mdBlankField(QString::fromUtf8(f));
  l << QString() << mdBlankHeading("3. Микроскопическое исследование") << QString();
  for (const char* f : {"1. Соединительная ткань", "2. Мышечные волокна", "3. Нейтральный жир", "4. Жирные кислоты",
                        "5. Мыла", "6. Непереваримая клетчатка", "7. Переваримая", "8. Крахмал",
                        "9. Иодоф. бактерии", "10. Слизь", "11. Лейкоциты", "12. Эритроциты", "13. Простейшие",
                        "14. Яйца глист"})
    l << mdBlankField(QString::fromUtf8(f));
  return l;
}

QStringList mdBlankSampling() {
  QStringList l;
  // These lines end after 15 underscores instead of running to the line width; "Дата забора" gives
  // 11 + 1 + 15 = 27 characters.
  for (const char* f : {"Дата начала заболевания", "Дата обращения", "Дата забора"})
    l << QString::fromUtf8(f) + QLatin1Char(' ') + QString(15, QLatin1Char('_'));
  return l;
}

QStringList mdBlankDysbacteriosis() {
  const std::vector<int> w{27, 11, 11};
  // The second cell spans both value columns: 23 = 11 + 1 + 11. Both lists come to 51 with their
  // bars.
  const std::vector<int> wHead{27, 23};
  QStringList l;
  l << QString() << mdBlankRule() << mdBlankRow({"Наименование", "      Количество"}, wHead)
    << mdBlankRow({"микроорганизмов", "    микроорганизмов"}, wHead) << mdBlankRule()
    << mdBlankRow({"", "Норма", "У больного"}, w) << mdBlankRule();
  const QString under(11, QLatin1Char('_'));
  // A plus sign marks where a name is broken over two rows, because the first column holds 27
  // characters and mdBlankRow would cut the rest. Each part must fit in 27 by itself. The sign is
  // a separator only and is not printed.
  for (const char* row : {"Патогенные энтеробактерии", "Эшерихии с нормальной+ферментной активностью",
                          "Эшерихии со сниженной+ферментной активностью", "Эшерихии лактозонегативные",
                          "Гемолизирующие эшерихии", "Микробы рода Протея",
                          "Другие условно-патогенные+энетеробактерии", "Энтерококк", "Стафилококки",
                          "в т.ч. гемолизирующие", "Бифидобактерии", "Лактобациллы", "Дрожжебодочные грибы",
                          "Спороносные анаэробные+палочки (клостридии)"}) {
    const QStringList parts = QString::fromUtf8(row).split(QLatin1Char('+'));
    for (int i = 0; i < parts.size(); ++i) {
      // Only the last part of a name gets the underscores, so a name of two rows has one place to
      // write in, level with its end. The 14 names with 4 breaks give 18 rows.
      const bool last = i == parts.size() - 1;
      l << mdBlankRow({parts[i], last ? under : QString(), last ? under : QString()}, w);
    }
  }
  l << mdBlankRule();
  return l;
}

QStringList mdBlankLaboratory() {
  QStringList l;
  for (const char* f : {"Общий анализ крови", "Общий анализ мочи", "Биохимия (холестерин, сахар)",
                        "Анализ кала на я/гл", "Копрограмма, скрытая кровь", "Кал по Столлу"})
    l << mdBlankField(QString::fromUtf8(f));
  l << mdBlankLine();
  return l;
}

QStringList mdBlankEcg() {
  QStringList l;
  // The first inline row takes 47 characters and the second 28, so both stay within the line
  // although nothing pads or cuts them.
  l << mdBlankField("Динамика ЭКГ") << mdBlankInline({"P", "PQ", "QRS", "QT"}, 8)
    << mdBlankInline({"RR", "ЧСС"}, 10) << QString() << QStringLiteral("ЗАКЛЮЧЕНИЕ: Ритм синусовый с ЧСС ______ в мин.")
    << mdBlankLines(5);
  return l;
}

QStringList mdBlankSputum() {
  QStringList l;
  l << QString() << mdBlankPair("Количество", "Цвет") << mdBlankPair("Характер", "Консистенция")
    << mdBlankField("Примеси") << QString() << mdBlankHeading("Микроскопическое исследование") << QString();
  for (const char* f : {"Спирали Куршмана", "Кристаллы Шарко-Лейдена", "Эозинофилы", "Эластичные волокна"})
    l << mdBlankField(QString::fromUtf8(f));
  l << mdBlankPair("Лейкоциты", "Эритроциты") << mdBlankPair("Эпит. клетки", "Альвеолярные кл.") << QString()
    << mdBlankHeading("Бактериоскопическое исследование") << QString();
  for (const char* f : {"Туберкулезные палочки Коха", "Бациллы Пфейфера", "Диплококки Френкеля",
                        "Другие микроорганизмы"})
    l << mdBlankField(QString::fromUtf8(f));
  l << mdBlankLines(6);
  return l;
}

QStringList mdBlankUltrasound() {
  QStringList l;
  bool first = true;
  for (const char* f : {"УЗИ брюшной полости", "УЗИ тазобедренных суставов", "УЗИ головного мозга", "УЗИ сердца",
                        "УЗИ почек", "УЗИ щитовидной железы"}) {
    // The empty line goes between the fields and not before the first one, which gives 6 fields +
    // 5 gaps = 11 lines.
    if (!first) l << QString();
    first = false;
    l << mdBlankField(QString::fromUtf8(f));
  }
  return l;
}

// One entry of the table of blanks. RecCnt is the number of lines in Descr and also the key by
// which the finished rows are ordered.
struct TMedDirBlank {
  QString Name;
  QString Descr;  // begins with CR, lines separated by CR
  int RecCnt = 0;
};

// The blanks by code, made once.
const std::map<int, TMedDirBlank>& mdBlanks() {
  // The table is built on the first call and lives until the program ends, so the reference handed
  // out stays valid. The initialisation of a local static is also safe when several threads make
  // the first call together.
  static const std::map<int, TMedDirBlank> blanks = [] {
    std::map<int, TMedDirBlank> m;
    // Puts a CR before the first line and between the others, so a body holds as many CRs as
    // lines: blank 104 has two lines, two CRs and a recCnt of 2. The count is passed by hand and
    // not compared with the list, so whoever adds or removes a line in a builder must change the
    // number here too. A code added twice keeps the later entry.
    const auto add = [&m](int code, const char* name, const QStringList& lines, int recCnt) {
      m[code] = TMedDirBlank{QString::fromUtf8(name), QLatin1Char('\r') + lines.join(QLatin1Char('\r')), recCnt};
    };
    add(101, "АНАЛИЗ КРОВИ", mdBlankBlood(), 31);
    add(102, "АНАЛИЗ КРОВИ на ВИЧ", mdBlankEmpty(3), 3);
    add(103, "АНАЛИЗ МОЧИ", mdBlankUrine(), 26);
    add(104, "АНАЛИЗ МОЧИ по Нечипоренко", {mdBlankField("Лейкоциты"), mdBlankField("Эритроциты")}, 2);
    add(105, "АНАЛИЗ КАЛА на я/г", {QString(), mdBlankHeading("В КАЛЕ ЯЙЦА ГЛИСТОВ НЕ НАЙДЕНЫ"), QString()}, 3);
    add(106, "АНАЛИЗ КАЛА на энтеробиз", mdBlankEmpty(3), 3);
    add(107, "КОПРОЛОГИЧЕСКОЕ ИССЛЕДОВАНИЕ", mdBlankCoprogram(), 32);
    add(108, "БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ КАЛА", mdBlankSampling(), 3);
    add(109, "БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ КАЛА НА ДИСЕАКТЕРИОЗ", mdBlankDysbacteriosis(), 26);
    add(110, "БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ ИЗ ЗЕВА И НОСА НА BL", mdBlankSampling(), 3);
    add(111, "БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ МОЧИ", mdBlankSampling(), 3);
    add(112, "БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ НА МИКРОФЛОРУ И ЧУВСТВИТЕЛЬНОСТЬ ИЗ ЗЕВА И НОСА", mdBlankSampling(), 3);
    add(113, "НАПРАВЛЕНИЕ В ЛАБОРАТОРИЮ", mdBlankLaboratory(), 7);
    add(114, "Направление в Р-кабинет", {QString(), mdBlankField("для Р-графии"), mdBlankLine(), mdBlankLine()}, 4);
    add(115, "НАПРАВЛЕНИЕ НА ФЛЮОРОГРАФИЮ", mdBlankEmpty(3), 3);
    add(116, "ЭЛЕКТРОКАРДИОГРАММА", mdBlankEcg(), 10);
    add(117, "Направление на КТ головного мозга, пояснично-крестцового отдела позвоночника", mdBlankEmpty(3), 3);
    add(118, "Направление на РЭГ, ЭЭГ, М-ЭХО", mdBlankEmpty(3), 3);
    add(119, "Направление на УЗДГ артерий головы и шеи", mdBlankEmpty(3), 3);
    add(120, "Направление на МРТ", mdBlankEmpty(3), 3);
    add(121, "ИССЛЕДОВАНИЕ МОКРОТЫ", mdBlankSputum(), 26);
    add(122, "Направление на УЗИ", mdBlankUltrasound(), 11);
    return m;
  }();
  return blanks;
}
}  // namespace

TClientDataSet* TDtMdBrindle::OpenMedDirBlankDS(int visMdId, const QString& medDirIdSet) {
  // The 2 matches the two StepIt calls in the body, one after the query and one at the end.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The codes are integers; a bad item stops the report with its message.
    const QString set = medDirIdSet.trimmed();
    // The empty set is handled apart because splitting an empty string in Qt yields one empty
    // item, which would add a row without a blank. The separator of the split must stay the one
    // that CsvToIdList puts between the codes.
    const QStringList codes = set.isEmpty() ? QStringList() : CsvToIdList(set).split(QStringLiteral(", "));
    // The data set is used again for each report, so it is closed and its old fields and indexes
    // are removed before the new ones are defined. The definitions must be complete before
    // CreateDataSet.
    clDSSel->Close();
    clDSSel->FieldDefs.Clear();
    clDSSel->IndexDefs.Clear();
    clDSSel->SetIndexFieldNames(QString());
    clDSSel->FieldDefs.Add(QStringLiteral("VIS_DT"), ftDateTime);
    clDSSel->FieldDefs.Add(QStringLiteral("MEDDIR_NAME"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_DESCR"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("PRS_ADDR_DESCR_REG"), ftString, 240);
    clDSSel->FieldDefs.Add(QStringLiteral("DOCT_DESCR"), ftString, 128);
    clDSSel->FieldDefs.Add(QStringLiteral("DS_DESCR"), ftString, 420);
    // The longest body has 32 lines, at most 32 * 52 = 1664 characters with the CRs, which leaves
    // room within this size.
    clDSSel->FieldDefs.Add(QStringLiteral("MEDDIR_DESCR"), ftMemo, 3200);
    clDSSel->FieldDefs.Add(QStringLiteral("REC_CNT"), ftInteger);
    clDSSel->IndexDefs.Add(QStringLiteral("REC_CNT"), QStringLiteral("REC_CNT"));
    clDSSel->CreateDataSet();
    // The rows are read in the order of REC_CNT, shorter blanks first, and not in the order of the
    // chosen codes: for 101 and 104, blank 104 with 2 lines comes before blank 101 with 31.
    clDSSel->SetIndexName(QStringLiteral("REC_CNT"));
    // The visit with its patient and address always; the first main
    // diagnosis and the main doctor of the staff set where there are.
    IBqryTmp->Close();
    // The joins to the name history, diagnosis and staff are outer joins, so a visit that lacks
    // them still returns its row. The name is asked for as of the visit date. The diagnosis is the
    // first of type 1 by service and then by its own id. A staff set with several main doctors
    // would give several rows; FIRST 1 with the final ORDER BY keeps the first by surname, rows
    // without a surname last.
    IBqryTmp->SetSQL(QStringLiteral(
        "SELECT FIRST 1 V.VIS_DT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, "
        "P.ADDR_ID_REG, P.STRT_ID_REG, P.PRS_ADDR_REG, P.PRS_HS_NMB_REG, P.PRS_HS_LIT_REG, P.PRS_CRPS_NMB_REG, "
        "P.PRS_CRPS_LIT_REG, P.PRS_STRN_NMB_REG, P.PRS_STRN_LIT_REG, P.PRS_KV_REG, VD.DSUN_CD, "
        "(SELECT FIRST 1 G.DS_NAME FROM DIAGNS G WHERE G.DSUN_CD = VD.DSUN_CD ORDER BY G.DS_ID) AS DS_NAME, "
        "D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC "
        "FROM VISITMED V INNER JOIN PERSON P ON (P.PRS_CD = V.PRS_CD) "
        "LEFT OUTER JOIN GET_PERSHIST(V.PRS_CD, CAST(V.VIS_DT AS DATE)) H ON (1 = 1) "
        "LEFT OUTER JOIN VISITDS VD ON (VD.VISDS_ID = (SELECT FIRST 1 D2.VISDS_ID FROM VISITUSL U2 "
        "INNER JOIN VISITDS D2 ON (D2.VISUSL_ID = U2.VISUSL_ID) WHERE U2.VISMD_CD = V.VISMD_CD AND D2.DSTP_CD = 1 "
        "ORDER BY U2.VISUSL_ID, D2.VISDS_ID)) "
        "LEFT OUTER JOIN MEDPERSSETITM MI ON (MI.MDPRSSET_ID = V.MDPRSSET_ID AND MI.DOCTSPC_MAIN = 1) "
        "LEFT OUTER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = MI.DOCTSPC_ID) "
        "LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = DS.DOCT_ID) WHERE V.VISMD_CD = :VISMD_CD "
        "ORDER BY D.DOCT_SURNAME NULLS LAST, MI.DOCTSPC_ID"));
    IBqryTmp->ParamByName(QStringLiteral("VISMD_CD")).SetAsVariant(visMdId);
    // The statement is stored before Open, so SqlText already holds it if the query fails.
    SqlText = IBqryTmp->SQL();
    IBqryTmp->Open();
    indic.StepIt();
    // An unknown visit gives no blank.
    if (!IBqryTmp->IsEmpty()) {
      // The five values go into a single arg call, which replaces the places at once; a percent
      // sign with a digit inside a name is therefore not taken for a place. Without a birth date
      // its place stays empty.
      const QString prsDescr =
          QStringLiteral("%1 %2 %3, %4, %5")
              .arg(VarToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_SURNAME"))),
                   VarToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_NAME"))),
                   VarToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_PATRONYMIC"))),
                   VarToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_SEX"))),
                   VarIsClear(IBqryTmp->FieldValue(QStringLiteral("PRS_DT_BITH")))
                       ? QString()
                       : DateToStr(IBqryTmp->FieldValue(QStringLiteral("PRS_DT_BITH")).toDate()));
      // The suffix is the ending of the address columns in the SELECT above, so those names and
      // this argument must change together. Without the address module the address stays empty and
      // the blank is still made.
      const QString addr = gDtMdAddr ? gDtMdAddr->GetPrsAddrText(IBqryTmp, QStringLiteral("_REG"), true) : QString();
      const QString surname = VarToStr(IBqryTmp->FieldValue(QStringLiteral("DOCT_SURNAME")));
      // Gives the surname with two initials. Without a surname the whole text is left empty, so a
      // visit with no main doctor does not show bare dots.
      const QString doct =
          surname.isEmpty() ? QString()
                            : QStringLiteral("%1 %2. %3.")
                                  .arg(surname, VarToStr(IBqryTmp->FieldValue(QStringLiteral("DOCT_NAME"))).left(1),
                                       VarToStr(IBqryTmp->FieldValue(QStringLiteral("DOCT_PATRONYMIC"))).left(1));
      const QString dsCd = VarToStr(IBqryTmp->FieldValue(QStringLiteral("DSUN_CD")));
      const QString ds = dsCd.isEmpty() ? QString()
                                        : QStringLiteral("%1 %2").arg(
                                              DgnsCdDotted(dsCd), VarToStr(IBqryTmp->FieldValue(QStringLiteral("DS_NAME"))));
      const QVariant visDt = IBqryTmp->FieldValue(QStringLiteral("VIS_DT"));
      // The visit's texts were prepared once above and are repeated in every row; only the blank's
      // own fields differ from code to code.
      for (const QString& item : codes) {
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("VIS_DT"))->SetValue(visDt);
        // The texts are cut to the sizes given in FieldDefs, here 128, so a column and its cut
        // must be changed together. The names of the blanks are not cut, as the longest has fewer
        // than 80 characters.
        clDSSel->FieldByName(QStringLiteral("PRS_DESCR"))->SetValue(prsDescr.left(128));
        clDSSel->FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))->SetValue(addr.left(240));
        clDSSel->FieldByName(QStringLiteral("DOCT_DESCR"))->SetValue(doct.left(128));
        clDSSel->FieldByName(QStringLiteral("DS_DESCR"))->SetValue(ds.left(420));
        const auto blank = mdBlanks().find(item.toInt());
        // A code that is not in the table still gets its row, with the visit's data but without
        // name, body and line count. An item that toInt cannot read becomes 0, which is not in the
        // table either.
        if (blank != mdBlanks().end()) {
          clDSSel->FieldByName(QStringLiteral("MEDDIR_NAME"))->SetValue(blank->second.Name);
          clDSSel->FieldByName(QStringLiteral("MEDDIR_DESCR"))->SetValue(blank->second.Descr);
          clDSSel->FieldByName(QStringLiteral("REC_CNT"))->SetValue(blank->second.RecCnt);
        }
        clDSSel->Post();
      }
    }
    IBqryTmp->Close();
    // Appending leaves the cursor on the last row added, so it is moved back to the first row in
    // index order.
    clDSSel->First();
    indic.StepIt();
  });
}
