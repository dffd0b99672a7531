#pragma once
// Texts and statement pieces shared by the validator families of
// TDtMdValidate (DMValidate*.cpp only).
#include <QDate>
#include <QString>
#include <QVariant>

namespace DMValidate {

// "Не указано значение поля '<label>'"
QString ReqText(const QString& label);
// "Значение поля '<label>' не найдено в справочнике '<book>'"
QString NotFoundText(const QString& label, const QString& book);
// The condition "valid on :DT" over <prefix>_DT_BEG and <prefix>_DT_END.
QString ValidOn(const QString& prefix);
// Text codes are bound as CAST(:CD AS VARCHAR(cTextCdMax)), so a typed text
// longer than its column is compared instead of refused by the server; no
// code of the reference books is longer than that, so a longer text is
// simply not found.
constexpr int cTextCdMax = 240;
QString TextCdSql(const QString& sql);
// A date as a bound value: Null for an invalid date.
QVariant DateParam(const QDate& date);

}  // namespace DMValidate
