// Connection strings of the database list: server part and path apart.
#include "DbConnString.h"

#include <gtest/gtest.h>

// Feeds FbConnStringParse a table of connection strings and compares host, port and path, then
// checks that FbServerName gives the host, with "/port" added when there is one. No database is
// opened; this is text handling alone.
TEST(DbConnString, ServerAndPathOfEveryForm) {
  struct Case {
    const char* Text;
    const char* Host;
    const char* Port;
    const char* Path;
    const char* Server;
  };
  const Case cases[] = {
      {"srv:/var/db/base.fdb", "srv", "", "/var/db/base.fdb", "srv"},
      {"srv:D:\\base.fdb", "srv", "", "D:\\base.fdb", "srv"},
      {"srv/3050:D:\\base.fdb", "srv", "3050", "D:\\base.fdb", "srv/3050"},
      {"127.0.0.1/3051:/tmp/x.fdb", "127.0.0.1", "3051", "/tmp/x.fdb", "127.0.0.1/3051"},
      {"srv/gds_db:employee", "srv", "gds_db", "employee", "srv/gds_db"},
      {"[::1]/3050:/db/x.fdb", "[::1]", "3050", "/db/x.fdb", "[::1]/3050"},
      {"inet://srv:3050/var/db/x.fdb", "srv", "3050", "var/db/x.fdb", "srv/3050"},
      {"inet://srv//var/db/x.fdb", "srv", "", "/var/db/x.fdb", "srv"},
      {"INET4://srv/employee", "srv", "", "employee", "srv"},
      {"inet6://[::1]:3050/employee", "[::1]", "3050", "employee", "[::1]/3050"},
      {"  srv:/x.fdb  ", "srv", "", "/x.fdb", "srv"},
      // Local: no server.
      {"/var/db/base.fdb", "", "", "/var/db/base.fdb", ""},
      {"/var/db/odd:name.fdb", "", "", "/var/db/odd:name.fdb", ""},
      {"D:\\base.fdb", "", "", "D:\\base.fdb", ""},
      {"d:/base.fdb", "", "", "d:/base.fdb", ""},
      {"C:\\dir:x\\base.fdb", "", "", "C:\\dir:x\\base.fdb", ""},
      {"employee", "", "", "employee", ""},
      {":/x.fdb", "", "", ":/x.fdb", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const TFbConnString s = FbConnStringParse(QString::fromUtf8(c.Text));
    EXPECT_EQ(s.Host, QString::fromUtf8(c.Host)) << c.Text;
    EXPECT_EQ(s.Port, QString::fromUtf8(c.Port)) << c.Text;
    EXPECT_EQ(s.Path, QString::fromUtf8(c.Path)) << c.Text;
    EXPECT_EQ(FbServerName(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Server)) << c.Text;
  }
}
