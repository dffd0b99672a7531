// The statistician's data check of the month: every group of the check
// run over the month as entered. The message log holds each planted error
// and nothing else: 26's visit after her policy ended, 27 without SNILS,
// 28's diabetes without a dispensary registration, and 29's second visit
// with the same diagnosis outside a treatment case (its disease character
// kept as a first one, so it is listed by two checks).
#include "ClinicMonth.h"

#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, StatisticianChecksTheMonthsData) {
  EnterTheMonth();
  MsgRecorder boxes;
  ErrorCatcher errors;
  TDtMdDataCheckIB check(nullptr, DtMdObj());
  TCheckErrLst groups;
  groups.SetAllChecked(true);
  TReportPrm prm;
  prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  prm.DoctIdSet.Set("-1");
  QStringList lines;
  ASSERT_TRUE(check.ExecChecks(&prm, &groups, lines)) << check.LastErrMsg.toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  // The heads and the numbered lines (the detail lines below them indented).
  QStringList log;
  for (const QString& l : lines)
    if (!l.isEmpty() && !l.startsWith(QLatin1Char(' '))) log << l;
  EXPECT_EQ(log, (QStringList{
                     "*** Ошибка 2.1 *** (Дата окончания полиса меньше даты посещения)",
                     "1 Код: 1026 ФИО: Юдина Вера Григорьевна ДатаПосещ: 27.03.2024",
                     "*** Предупреждение 8.12 *** (Посещения с одинаковыми DS не входящие в ЗС (> 1 посещения))",
                     "1 Код: 1029, ФИО: Блинов Егор Жданович, DS: I10, КолПосещ: 2",
                     "*** Ошибка 11.1 *** (Список пациентов с некорректным вводом характера заболевания)",
                     "1 Код: 1029 ФИО: Блинов Егор Жданович DS: I10 Кол: 2",
                     "*** Ошибка 12.1 *** (Отсутствие СНИЛС для пациентов с полисом ОМС (вид оплаты: ОМС, бюджет))",
                     "1 Код: 1027 ФИО: Яковлев Глеб Денисович",
                     "*** Предупреждение 14.2 *** (Пациент не состоит/состоял на ДУ, если диагноз соответствует ДУ)",
                     "1 DS: E11.9, Код: 1028, ФИО: Агеева Дарья Егоровна",
                 }))
      << lines.join('\n').toStdString();
}
