/*
 * Asks the ODBC driver manager for its data sources, turns their descriptions into the items of a
 * driver list and fills a Qt combo box with them. ODBCDatenquellenInCombo chains the steps:
 * ODBCDatenquellen collects name and description pairs through an environment handle freed on
 * return, TreiberAuswahlBilden builds the items and the index to select, and the combo receives
 * both. The selection also depends on the shared AktMySQLTreiber.
 */
#include "orvomaster/database/odbc_sources.h"

#include <sql.h>
#include <sqlext.h>

#include <QtWidgets/QComboBox>
#include <exception>

#include "orvomaster/database/state.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

// The driver manager's environment, freed when the scope ends.
class OdbcEnvironment {
 public:
  OdbcEnvironment() {
    // On a failed allocation env_ is reset to null, so get() reports it and the destructor frees
    // nothing; ODBCDatenquellen then returns an empty list.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
      env_ = SQL_NULL_HENV;
      return;
    }
    // The ODBC version must be set on the environment before calls such as SQLDataSources; the
    // result of this call is not checked.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
  ~OdbcEnvironment() {
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  // Copying is deleted so that exactly one object frees the handle.
  OdbcEnvironment(const OdbcEnvironment&) = delete;
  OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;

  SQLHENV get() const { return env_; }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
};

// A description as the list shows it: no carriage returns or line feeds, no blanks around.
std::string ListenText(const std::string& beschreibung) {
  std::string text;
  for (char c : beschreibung) {
    if (c != '\r' && c != '\n') text += c;
  }
  return platform::vb::Trim(text);
}

}  // namespace

std::vector<OdbcDatenquelle> ODBCDatenquellen() {
  std::vector<OdbcDatenquelle> quellen;
  OdbcEnvironment env;
  if (env.get() == SQL_NULL_HENV) return quellen;
  // A name or description longer than its buffer comes back truncated with SQL_SUCCESS_WITH_INFO,
  // which SQL_SUCCEEDED still accepts.
  SQLCHAR name[1024];
  SQLCHAR beschreibung[1024];
  SQLUSMALLINT richtung = SQL_FETCH_FIRST;
  for (;;) {
    SQLSMALLINT name_laenge = 0;
    SQLSMALLINT beschreibung_laenge = 0;
    SQLRETURN rc = SQLDataSources(env.get(), richtung, name, sizeof name, &name_laenge,
                                  beschreibung, sizeof beschreibung, &beschreibung_laenge);
    // SQL_NO_DATA after the last source ends the loop, and so does any error, keeping the sources
    // read so far.
    if (!SQL_SUCCEEDED(rc)) break;
    quellen.push_back(
        {reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(beschreibung)});
    richtung = SQL_FETCH_NEXT;
  }
  return quellen;
}

TreiberAuswahl TreiberAuswahlBilden(const std::vector<OdbcDatenquelle>& quellen,
                                    const std::string& gewuenscht) {
  TreiberAuswahl auswahl;
  if (!AktMySQLTreiber.empty()) auswahl.eintraege.push_back(AktMySQLTreiber);
  // -99 stands for "nothing matched yet". With AktMySQLTreiber and gewuenscht both empty, the
  // value becomes 0 here, but the list may be empty, and then the check below turns it into -1.
  int gefunden = -99;
  if (gewuenscht == AktMySQLTreiber) gefunden = 0;
  const std::string gesucht = platform::vb::UCase(gewuenscht);
  for (const OdbcDatenquelle& quelle : quellen) {
    std::string text = ListenText(quelle.beschreibung);
    auswahl.eintraege.push_back(text);
    // An empty gewuenscht matches nothing. Later matches overwrite earlier ones, so for "MYSQL"
    // over "mysql a" and "MySQL b" index 1 wins.
    if (!gesucht.empty() && platform::vb::UCase(text).find(gesucht) != std::string::npos) {
      gefunden = static_cast<int>(auswahl.eintraege.size()) - 1;
    }
  }
  if (gefunden < 0) {
    if (!gewuenscht.empty() && gewuenscht != "txt_Treiber") {
      auswahl.eintraege.insert(auswahl.eintraege.begin(), gewuenscht);
    }
    gefunden = 0;
  }
  // The index is 0 but the list is empty when there are no sources and nothing was inserted; then
  // -1 selects no item.
  auswahl.ausgewaehlt = gefunden < static_cast<int>(auswahl.eintraege.size()) ? gefunden : -1;
  return auswahl;
}

void ODBCDatenquellenInCombo(QComboBox& combo, const std::string& gewuenscht) {
  try {
    combo.clear();
    TreiberAuswahl auswahl = TreiberAuswahlBilden(ODBCDatenquellen(), gewuenscht);
    for (const std::string& eintrag : auswahl.eintraege) {
      combo.addItem(QString::fromStdString(eintrag));
    }
    combo.setCurrentIndex(auswahl.ausgewaehlt);
  } catch (const std::exception&) {
    // The list stays as far as it was filled.
  }
}

}  // namespace orvo
