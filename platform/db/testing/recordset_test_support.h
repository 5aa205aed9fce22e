#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/data_types.h"

// The recordset tests that hold for every engine are written once
// (recordset_shared_test.cpp) and built into each test executable; the executable says
// which engine they run on by defining MakeTestDatabase.
namespace platform::db::testing {

// What the shared tests must know of the engine under test.
struct EngineUnderTest {
  // Column types as the engine's DDL writes them.
  std::string counter_key;  // an autoincrement column that is the primary key
  std::string text50;       // a text of at most 50 characters
  std::string whole;        // a 32-bit integer
  std::string number;       // a double
  std::string date;         // date and time
  // What the engine's provider reports.
  DataTypeEnum text_type;
  DataTypeEnum date_type;
  int32_t duplicate_key_error;  // the ADO number of a key violation
};

// A fresh, empty database for one test.
class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  // An ADO connection opened on the database.
  virtual Connection Connect() const = 0;
  virtual const EngineUnderTest& Engine() const = 0;
};

// Defined once by each test executable: the database for one test, or null when the
// engine is not reachable (the test is then skipped, or fails when CI is set).
std::unique_ptr<TestDatabase> MakeTestDatabase();

// The fixture of the shared recordset tests: a connection on a fresh database.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs a statement on the connection.
  void Exec(const std::string& sql);
  // The first field of the first row of a query.
  vb::Variant Scalar(const std::string& sql);
  // Table Messung: Nr (counter key), Name (text 50), Wert (double), Datum (date),
  // Anzahl (long).
  void CreateMessung();
  const EngineUnderTest& Engine() const { return database_->Engine(); }

  std::unique_ptr<TestDatabase> database_;
  Connection connection_;
};

}  // namespace platform::db::testing
