#include "orvomaster/acquisition/station_replies.h"

#include "orvomaster/acquisition/raw_record_rules.h"
#include "orvomaster/acquisition/station_file_commands.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"

namespace orvo {

namespace {

// Tries of each record request.
constexpr int32_t kTries = 3;

std::string Text(int64_t number) { return std::to_string(number); }

}  // namespace

StationReplies::StationReplies(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                               TolvTyp& station, int32_t datei, ReadoutLines& grid)
    : tcp_(tcp),
      comm_(comm),
      station_(station),
      datei_(datei),
      grid_(grid),
      rules_(Rules(station, datei)),
      answers_(rules_) {}

RecordAnswerRules StationReplies::Rules(const TolvTyp& station, int32_t datei) {
  const TolvHSDatei& file = station.HS_Datei.at(CheckedIndex(datei, kMaxHSDateiNr));
  RecordAnswerRules rules;
  rules.datei = datei;
  rules.time_kind = RawLineKind::kStationTime;
  // The values the store writes: the file entry's count on a central station, else the
  // collector's inputs. A reply holding fewer before its check field is stored with those.
  const int32_t values = IstZentrale(station) ? file.HS_AnzEing : station.AnzEing;
  rules.values = file.HS_DName == "Schalthandlungen" ? 0 : values;
  rules.check_field_last = true;
  // The stations whose rows an INSERT of their own writes take every value the reply holds,
  // up to their inputs, whatever the entry names: their table has a column for each input.
  // Their switching actions are stored as on every station.
  if (RawRecordRulesFor(station).insert_by_sql && file.HS_DName != "Schalthandlungen") {
    rules.inserted_values = station.AnzEing;
  }
  rules.long_values = false;
  rules.convert_registers = true;
  rules.interval = 0;
  rules.memory_size = file.HS_AnzDaten;
  return rules;
}

int32_t StationReplies::Read(int32_t position, std::string& reply, int32_t& tm) {
  return Quelm_HS_PosLesen(tcp_, comm_, station_, datei_, position, reply, tm, kTries);
}

int32_t StationReplies::ReadJudged(int32_t position, std::string& reply, int32_t& tm,
                                   bool& passed_over) {
  passed_over = false;
  std::string first_reason;
  for (;;) {
    const int32_t rc = Read(position, reply, tm);
    if (rc != 0) return rc;
    if (!AnswerRefused(answers_.Judge(station_, position, reply))) break;
    Refused(answers_.Reason());
    if (first_reason.empty()) first_reason = answers_.Reason();
    if (answers_.GiveUp()) {
      Refused(answers_.SkipText(position));
      passed_over_reason_ = first_reason;
      passed_over = true;
      tm = 0;
      return kPassedOver;
    }
  }
  if (answers_.FewerValuesHeld() && !fewer_told_) {
    // The file list names more values than the station keeps; said once per file.
    fewer_told_ = true;
    Refused("Datei " + Text(station_.HS_Datei[datei_].HS_Nr) + " : Eintrag nennt " +
            Text(rules_.values) + " Werte, Station sendet " + Text(answers_.ValuesHeld()));
  }
  return 0;
}

AnswerVerdict StationReplies::Store(platform::db::Recordset& recordset, const std::string& reply,
                                    double offset) {
  return answers_.Store(recordset, station_, reply, offset);
}

std::string StationReplies::StoreRefusal(const std::string& reply, double offset) const {
  return RawLineRefusal(station_, TextFields(reply, ";"), datei_, offset, rules_.time_kind);
}

void StationReplies::Refused(const std::string& text) {
  grid_.Insert(ReadoutLineStart() + station_.iername + " " + text);
  LogSchreiben(station_.iername + " " + text);
}

}  // namespace orvo
