// What a library makes of its export's host arguments: its errors reach the
// host's handler as the host's translator knows them, its help the host's
// help, its boxes carry the host's title.
#include "AppHandlers.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "PlugInApp.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct TReceived {
  QStringList Errors;  // "<class>|<message>|<sqlcode>|<gds code>"
  QList<int> Help;
};
void OnError(void* data, const TPlugInError* e) {
  static_cast<TReceived*>(data)->Errors << QStringLiteral("%1|%2|%3|%4")
                                               .arg(QString::fromUtf8(e->ClassName), QString::fromUtf8(e->Message))
                                               .arg(e->SQLCode)
                                               .arg(e->IBErrorCode);
}
void OnHelp(void* data, std::int32_t context, const char*) { static_cast<TReceived*>(data)->Help << context; }
}  // namespace

TEST(PlugInApp, ErrorsHelpAndTitleGoToTheHost) {
  const TAppExceptionHandler previous = SetAppExceptionHandler({});
  TReceived got;
  QWidget window;
  PlugInAdoptHost({&window, &OnError, &got, &OnHelp, &got, nullptr, "Корвина", "/opt/Hlp/USDOC.CHM"});
  EXPECT_EQ(PlugInHostWindow(), &window);
  EXPECT_EQ(AppTitle(), QStringLiteral("Корвина"));
  EXPECT_EQ(AppHelpFile(), QStringLiteral("/opt/Hlp/USDOC.CHM"));

  AppHandleException(nullptr, EIBError(QStringLiteral("lock conflict"), -913, 335544336));
  AppHandleException(nullptr, EConvertError(QStringLiteral("'x' не является целым числом")));
  AppHandleException(nullptr, std::runtime_error("отказ"));
  PlugInHandleException(Exception(QStringLiteral("Ошибка")));
  EXPECT_EQ(got.Errors, (QStringList{QStringLiteral("EIBError|lock conflict|-913|335544336"),
                                     QStringLiteral("EConvertError|'x' не является целым числом|0|0"),
                                     QStringLiteral("Exception|отказ|0|0"), QStringLiteral("Exception|Ошибка|0|0")}));
  EXPECT_TRUE(AppHelpContext(17));
  EXPECT_EQ(got.Help, QList<int>{17});

  // Released, the window is let go; a late error still reaches the host.
  PlugInReleaseHost(true);
  EXPECT_EQ(PlugInHostWindow(), nullptr);
  AppHandleException(nullptr, Exception(QStringLiteral("поздно")));
  EXPECT_EQ(got.Errors.size(), 5);
  SetAppExceptionHandler(previous);
  SetAppHelpHandler({});
}
