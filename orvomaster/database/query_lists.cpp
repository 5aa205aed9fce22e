#include "orvomaster/database/query_lists.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <exception>
#include <functional>
#include <vector>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// The names of a ";" field list.
std::vector<std::string> FieldNames(const std::string& fieldList) {
  std::vector<std::string> names;
  const int16_t count = TextFieldGetAnz(fieldList, ";");
  for (int16_t i = 0; i < count; ++i) names.push_back(TextFieldGet(fieldList, i, ";"));
  return names;
}

// Name i of the list, "" when there is none (the recordset then refuses it as unknown).
std::string NameAt(const std::vector<std::string>& names, size_t i) {
  return i < names.size() ? names[i] : std::string();
}

// A value as VB's "&" joined it into a text: Null as nothing.
std::string ItemText(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

// The item text: the first listed field's value, then `separator` and the value of each
// further field.
std::string JoinFields(const db::Recordset& recordset, const std::vector<std::string>& names,
                       const std::string& separator) {
  std::string text = ItemText(recordset.Fields(NameAt(names, 0)).Value());
  for (size_t i = 1; i < names.size(); ++i) {
    text += separator + ItemText(recordset.Fields(names[i]).Value());
  }
  return text;
}

// True when a select value is given (neither Empty, Null nor "").
bool HasSelectValue(const vb::Variant& selectValue) {
  return !selectValue.IsEmpty() && !selectValue.IsNull() && vb::CStr(selectValue) != "";
}

// The database value equals the select value, compared as VB's "=" compares.
bool Matches(const vb::Variant& value, const vb::Variant& selectValue) {
  return vb::IsTrue(vb::Equal(value, selectValue));
}

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ADO_ComboFuellen(std::string& sql, QComboBox& combo, const std::string& fieldList,
                      const std::string& idField, const vb::Variant& selectValue,
                      const std::string& separator) {
  int preselect = 0;
  db::Recordset recordset;
  {
    const QSignalBlocker quiet(combo);
    try {
      combo.clear();
      if (!ADO_GetRecordset(adobasis, recordset, sql, 0, -1, 0, false)) return;
      const std::vector<std::string> names = FieldNames(fieldList);
      combo.clear();
      if (!recordset.Eof()) recordset.MoveFirst();
      while (!recordset.Eof() && !recordset.Bof()) {
        if (!recordset.Fields(NameAt(names, 0)).Value().IsNull()) {
          combo.addItem(ToQString(JoinFields(recordset, names, separator)));
          const int added = combo.count() - 1;
          if (HasSelectValue(selectValue) &&
              Matches(recordset.Fields(NameAt(names, names.size() - 1)).Value(), selectValue)) {
            preselect = added;
          }
          if (!idField.empty()) {
            combo.setItemData(added, vb::CLng(recordset.Fields(idField).Value()));
          }
        }
        recordset.MoveNext();
      }
    } catch (const std::exception&) {
      // The fill ends silently; the items added so far stay.
    }
    combo.setCurrentIndex(-1);
  }
  try {
    if (combo.count() >= 1) combo.setCurrentIndex(preselect);
    if (recordset.State() == db::adStateOpen) recordset.Close();
  } catch (const std::exception&) {
  }
}

int16_t ADO_ListBoxFuellen(db::Connection& connection, std::string& sql, QListWidget& list,
                           const std::string& fieldList, const std::string& idField,
                           const vb::Variant& selectValue) {
  // Every step that fails leaves its text and lets the next one run.
  const auto step = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
    }
  };

  if (connection.State() != db::adStateOpen) return -1;
  db::Recordset recordset;
  if (!ADO_GetRecordset(connection, recordset, sql, 0, -1, 0, false)) return -2;
  bool hasRows = false;
  step([&] { hasRows = recordset.RecordCount() > 0; });
  if (!hasRows) {
    step([&] { recordset.Close(); });
    return -3;
  }

  const std::vector<std::string> names = FieldNames(fieldList);
  int preselect = 0;
  bool matched = false;
  {
    const QSignalBlocker quiet(list);
    list.clear();
    step([&] { recordset.MoveFirst(); });
    for (;;) {
      bool more = false;
      step([&] { more = !recordset.Eof() && !recordset.Bof(); });
      if (!more) break;
      std::string text;
      step([&] { text = JoinFields(recordset, names, "\t"); });
      list.addItem(ToQString(text));
      const int added = list.count() - 1;
      step([&] {
        if (HasSelectValue(selectValue) &&
            Matches(recordset.Fields(NameAt(names, names.size() - 1)).Value(), selectValue)) {
          preselect = added;
          matched = true;
        }
      });
      step([&] {
        if (!idField.empty()) {
          list.item(added)->setData(Qt::UserRole, vb::CLng(recordset.Fields(idField).Value()));
        }
      });
      bool moved = false;
      step([&] {
        recordset.MoveNext();
        moved = true;
      });
      if (!moved) break;  // a recordset that cannot move on would never reach its end
    }
    list.setCurrentRow(-1);
  }
  list.setCurrentRow(preselect);
  step([&] { recordset.Close(); });
  return matched ? static_cast<int16_t>(preselect) : 0;
}

}  // namespace orvo
