#ifndef MBUSCONTROL_ENGINE_MB_TELEGRAM_H_
#define MBUSCONTROL_ENGINE_MB_TELEGRAM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_data_record.h"

namespace mbus {

struct RecordLayout;

// One decoded answer of a slave: the frame fields, the header of a variable-data answer or the
// fields of a fixed-data answer, a private copy of the frame and the decoded data records.
//
// Use: construct, call InterpretAnswer once, then only read. The texts are plain strings; the
// customer and fabrication texts hold all "F" when the answer did not carry them.
class MBTelegram {
 public:
  MBTelegram();
  virtual ~MBTelegram();

  // Decodes one answer as the link layer delivered it (receive code, C, A and CI field and the
  // whole frame from its start byte to its stop byte). Callers read `status` afterwards; the
  // result is 1 for an acknowledgement and for a variable-data RSP_UD, else 0.
  int InterpretAnswer(int receiveCode, unsigned char c, unsigned char a, unsigned char ci,
                      const unsigned char* data, int length);

  // Back to the state of a new object, keeping the memory of the frame copy and of the record
  // list for the next InterpretAnswer.
  void Reset();

  // Releases all records and, when count > 0, sets up `count` cleared ones.
  void InitDStruct(int count);

  // Number of data records in a variable-data frame (the record walk of record_walk.h).
  int CountDataRecordsInRSPUD(const unsigned char* data, int length);

  // 1 when a record starts at `position` of the kept frame copy, else 0.
  int IsStartOfDR(int position);

  // Number of value bytes of a record with this DIF (and LVAR for variable length), the LVAR
  // byte included; -1 for a reserved LVAR.
  int ReturnNumberOfValueBytes(unsigned char DIF, unsigned char LVAR);

  // Decodes record `index` starting at *position and moves *position to the next record.
  // mode1 != 0: least significant byte first (CI 72h), else most significant first (CI 76h).
  void InterpretVarDataRecord(int mode1, const unsigned char* data, int length, int* position,
                              int index);

  // Decode the value of data field `dataField` at *position (mode 1 / mode 2 byte order) and
  // advance *position; *intValue holds the multiplier 1, 10 or 100 on entry.
  void ExtractValueM1(int dataField, const unsigned char* data, int length, int* position,
                      int64_t* intValue, float* realValue, std::optional<std::string>* valueText,
                      int32_t* valueTextLength);
  void ExtractValueM2(int dataField, const unsigned char* data, int length, int* position,
                      int64_t* intValue, float* realValue, std::optional<std::string>* valueText,
                      int32_t* valueTextLength);

  // Evaluates the most significant byte of a BCD value at data[*position] (see record_values.h).
  void CheckBCDforHEX(int dataField, const unsigned char* data, int* position, int64_t* value,
                      int* error, int* handled, int* negative);

  // Rewrites the value text of record `index` as a date or time when its data field has a date
  // type (2, 3, 4, 6; see DateText) and its value is not 0; other records keep their text.
  void IntToTime(int index);

  // Texts of the value information, media and manufacturers (value_information.h,
  // media_manufacturers.h); the VIB functions read `status` to tell fixed from variable data.
  void VIBInterpret(const unsigned char* vib, int length, std::string* text);
  void VIBInterpret2(const unsigned char* vib, int length, std::string* text, int* unitClass,
                     double* factor);
  int VIBMultiplierCheck(unsigned char VIF, unsigned char VIFE, int kind);
  void VIBMetric2NonMetric(std::string* text);
  void ExtractMedium(int variable, unsigned char medium, std::string* text);
  void ExtractManufacturer(unsigned short code, std::string* text);
  void CalculateManufacturer(const std::string& text, unsigned short* code);

  int32_t receiveCode = 4;
  int32_t cField = 0;
  int32_t aField = 0;
  int32_t ciField = 0;
  int32_t moreRecords = 0;
  int32_t accessDemand = 0;
  int32_t status = 255;
  uint32_t ident = 0;
  int32_t manufacturerCode = 0;
  std::string manufacturerText;
  int32_t version = 0;
  int32_t medium = 0;
  std::string mediumText;
  int32_t accessNumber = 0;
  int32_t statusByte = 0;
  int32_t signature = 0;
  std::string customerLocationText = "FFFFFFFFFFFF";
  std::string customerText = "FFFFFFFFFFFF";
  std::string fabricationNumberText = "FFFFFFFF";
  std::vector<unsigned char> telegram;
  int32_t telegramLength = 0;
  std::vector<MBDataRecord> records;
  int32_t recordCount = 0;

 private:
  // Decodes record `index`, laid out at `layout`, into a record that is still as InitDStruct
  // cleared it.
  void DecodeLaidOutRecord(int mode1, const unsigned char* data, int length,
                           const RecordLayout& layout, int index);
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_TELEGRAM_H_
