/*
 * Turns VB error numbers into the run time's German messages and builds the VbError exception that
 * carries number, description and source; Raise throws it. An error raised without a description
 * gets the message for its number.
 */
#include "platform/vb/error.h"

#include <utility>

namespace platform::vb {

// Numbers without a case, including ADO, Jet and program-defined ones, fall to the default text,
// which appends the number.
std::string ErrorText(int32_t number) {
  switch (number) {
    case kErrInvalidCall: return "Unzulässiger Prozeduraufruf oder ungültiges Argument";
    case kErrOverflow: return "Überlauf";
    case kErrOutOfMemory: return "Nicht genügend Speicher";
    case kErrSubscript: return "Index außerhalb des gültigen Bereichs";
    case kErrDivisionByZero: return "Division durch Null";
    case kErrTypeMismatch: return "Typen unverträglich";
    case kErrBadFileNameOrNumber: return "Dateiname oder -nummer falsch";
    case kErrFileNotFound: return "Datei nicht gefunden";
    case kErrBadFileMode: return "Dateimodus falsch";
    case kErrFileAlreadyOpen: return "Datei bereits geöffnet";
    case kErrIoError: return "Geräte-E/A-Fehler";
    case kErrFileAlreadyExists: return "Datei existiert bereits";
    case kErrBadRecordLength: return "Falsche Datensatzlänge";
    case kErrInputPastEnd: return "Einlesen hinter Dateiende";
    case kErrBadRecordNumber: return "Falsche Datensatznummer";
    case kErrTooManyFiles: return "Zu viele Dateien";
    case kErrPermissionDenied: return "Zugriff verweigert";
    case kErrPathFileAccess: return "Fehler beim Zugriff auf Pfad/Datei";
    case kErrPathNotFound: return "Pfad nicht gefunden";
    case kErrObjectVariableNotSet:
      return "Objektvariable oder With-Blockvariable nicht festgelegt";
    case kErrInvalidUseOfNull: return "Unzulässige Verwendung von Null";
    default: return "Anwendungs- oder objektdefinierter Fehler " + std::to_string(number);
  }
}

// Bases are built before members, so the runtime_error gets a copy of description before
// description_ moves from it; both end up with the same text, so what() and Description() agree.
VbError::VbError(int32_t number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? ErrorText(number) : description),
      number_(number),
      description_(description.empty() ? ErrorText(number) : std::move(description)),
      source_(std::move(source)) {}

void Raise(int32_t number, std::string description, std::string source) {
  throw VbError(number, std::move(description), std::move(source));
}

}  // namespace platform::vb
