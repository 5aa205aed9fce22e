/*
 * Checks how type declarations map to ADO types, sizes and DAO codes, and back again. One case
 * table runs each declaration through TypeFromDeclaration and its ADO type through DaoTypeFromAdo.
 * A second test turns each DAO code into its Jet DDL name and reads it back, comparing the result
 * with TypeFromDao.
 */
#include "platform/db/declared_type.h"

#include <gtest/gtest.h>

namespace platform::db {
namespace {

TEST(DeclaredTypeTest, ReadsJetAndServerDeclarations) {
  struct Case {
    const char* declaration;
    DataTypeEnum type;
    int64_t size;
    int dao;
  };
  // A bare "text" gets a size of 255, while TEXT or VARCHAR with a length keeps that length, even
  // with blanks inside the parentheses. An empty or unknown name gives adEmpty, size 0 and DAO
  // code 0.
  const Case cases[] = {
      {"INTEGER", adInteger, 4, dbLong},
      {"long", adInteger, 4, dbLong},
      {"SMALLINT", adSmallInt, 2, dbInteger},
      {"TINYINT", adUnsignedTinyInt, 1, dbByte},
      {"BIT", adBoolean, 2, dbBoolean},
      {"REAL", adSingle, 4, dbSingle},
      {"DOUBLE", adDouble, 8, dbDouble},
      {"CURRENCY", adCurrency, 8, dbCurrency},
      {"DATETIME", adDate, 8, dbDate},
      {"TEXT(50)", adVarWChar, 50, dbText},
      {"text", adVarWChar, 255, dbText},
      {"VARCHAR ( 20 )", adVarWChar, 20, dbText},
      {"LONGTEXT", adLongVarWChar, 536870910, dbMemo},
      {"MEMO", adLongVarWChar, 536870910, dbMemo},
      {"LONGBINARY", adLongVarBinary, 1073741823, dbLongBinary},
      {"BINARY(16)", adVarBinary, 16, dbBinary},
      {"INTEGER UNSIGNED", adInteger, 4, dbLong},
      {"", adEmpty, 0, 0},
      {"GEOMETRY", adEmpty, 0, 0},
  };
  for (const Case& c : cases) {
    DeclaredType t = TypeFromDeclaration(c.declaration);
    EXPECT_EQ(t.type, c.type) << c.declaration;
    EXPECT_EQ(t.size, c.size) << c.declaration;
    EXPECT_EQ(DaoTypeFromAdo(t.type), c.dao) << c.declaration;
  }
  // DECIMAL carries a precision and a scale rather than a size, so it is checked outside the
  // table.
  DeclaredType decimal = TypeFromDeclaration("DECIMAL(12,3)");
  EXPECT_EQ(decimal.type, adNumeric);
  EXPECT_EQ(decimal.precision, 12);
  EXPECT_EQ(decimal.scale, 3);
}

TEST(DeclaredTypeTest, DaoCodesBecomeJetTypes) {
  for (int dao : {dbBoolean, dbByte, dbInteger, dbLong, dbCurrency, dbSingle, dbDouble, dbDate,
                  dbText, dbLongBinary, dbMemo}) {
    DeclaredType back = TypeFromDeclaration(JetTypeName(dao));
    EXPECT_EQ(DaoTypeFromAdo(back.type), dao) << JetTypeName(dao);
    EXPECT_EQ(TypeFromDao(dao, 0).type, back.type) << dao;
  }
  EXPECT_EQ(TypeFromDao(dbText, 0).size, 255);
  EXPECT_EQ(TypeFromDao(dbText, 16).size, 16);
  // A code with no Jet name gives an empty string, not a null pointer.
  EXPECT_STREQ(JetTypeName(99), "");
}

}  // namespace
}  // namespace platform::db
