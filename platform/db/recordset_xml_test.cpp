/*
 * Round-trips a small table through Recordset.Save with adPersistXML and checks the saved text.
 * The table holds a counter key, a 20-character text, a double, a date and a field with a space in
 * its name. It gets one full row with markup characters and one row with only Name. The cursor is
 * left on the second row before saving, to show the save keeps the position.
 */
#include "platform/db/recordset_xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(RecordsetXmlTest, SavesSchemaAndRowsInAdoRowsetFormat) {
  fs::TempFolder folder;
  OpenSqliteSession(folder / "d.mdb", /*create=*/true);
  Connection connection;
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (folder / "d.mdb"));
  connection.Execute(
      "CREATE TABLE Zaehler (Nr COUNTER, Name TEXT(20), Wert DOUBLE, Ab DATETIME, [Ein Feld] "
      "LONG)");
  connection.Execute(
      "INSERT INTO Zaehler (Name, Wert, Ab, [Ein Feld]) VALUES ('a&b''<c>', 2.5, "
      "'2021-08-15 10:30:00', 3)");
  connection.Execute("INSERT INTO Zaehler (Name) VALUES ('zwei')");
  Recordset rs;
  rs.Open("SELECT * FROM Zaehler ORDER BY Nr", connection, adOpenStatic);
  // Moves to the second row so the check after saving can tell whether saving moved the cursor.
  rs.MoveNext();
  rs.Save(folder / "z.xml", adPersistXML);
  EXPECT_EQ(rs.Fields("Name").Value(), vb::Variant("zwei"));  // the position stays

  std::string xml = folder.ReadFile("z.xml");
  EXPECT_THAT(xml, HasSubstr("xmlns:rs='urn:schemas-microsoft-com:rowset'"));
  EXPECT_THAT(xml, HasSubstr("<s:AttributeType name='Nr' rs:number='1'"));
  EXPECT_THAT(xml, HasSubstr("rs:basetable='Zaehler' rs:basecolumn='Nr' rs:keycolumn='true' "
                             "rs:autoincrement='true'"));
  EXPECT_THAT(xml, HasSubstr("<s:datatype dt:type='string' dt:maxLength='20'/>"));
  EXPECT_THAT(xml, HasSubstr("<s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' "
                             "rs:fixedlength='true'/>"));
  // A name that is no XML name is written as c<n> with its real name beside it.
  EXPECT_THAT(xml, HasSubstr("<s:AttributeType name='c4' rs:name='Ein Feld'"));
  EXPECT_THAT(xml, HasSubstr("<z:row Nr='1' Name='a&amp;b&apos;&lt;c&gt;' Wert='2.5' "
                             "Ab='2021-08-15T10:30:00' c4='3'/>"));
  // Wert, Ab and Ein Feld were never set in this row, so they are Null and write no attribute.
  EXPECT_THAT(xml, HasSubstr("<z:row Nr='2' Name='zwei'/>"));  // Null fields left out
  EXPECT_THAT(xml, HasSubstr("</rs:data>\n</xml>"));

  EXPECT_EQ(vb::ErrorOf([&] { rs.Save(folder / "z.xml"); }), vb::kErrFileAlreadyExists);
  // The missing folder fehlt makes opening the file fail, which raises kErrPathNotFound.
  EXPECT_EQ(vb::ErrorOf([&] { rs.Save(folder / "fehlt/z.xml"); }), vb::kErrPathNotFound);
}

}  // namespace
}  // namespace platform::db
