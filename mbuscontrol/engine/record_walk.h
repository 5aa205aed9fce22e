#ifndef MBUSCONTROL_ENGINE_RECORD_WALK_H_
#define MBUSCONTROL_ENGINE_RECORD_WALK_H_

#include <vector>

namespace mbus {

// Where the parts of one data record of a variable-data frame lie. Positions index the frame.
//
// The one walk over the records of a frame: counting the records, finding record starts and
// decoding them all go through LayOutRecord, so that they always agree on where a record ends.
struct RecordLayout {
  int start = 0;        // the DIF
  int dif = 0;          // the DIF's value
  int difeCount = 0;    // DIFEs following the DIF, at most ten
  int vif = -1;         // the VIF; -1 when the record has none (special, reserved, cut chain)
  int textLength = -1;  // plain-text VIF: L, the text at vif + 2; else -1
  int vifes = -1;       // first VIFE (after the text for a plain-text VIF); -1 when none
  int vifeCount = 0;    // VIFEs, at most ten
  int value = -1;       // first value byte (the LVAR byte for variable length); -1 no value
  int valueLength = 0;  // value bytes, the LVAR byte included
  int next = 0;         // where the next record starts
  bool last = false;    // no record follows (special record, reserved DIF or LVAR)
};

// Position of the first record: after the 12-byte header, two bytes later in an extended long
// frame (first byte not 68h).
int FirstRecordPosition(const unsigned char* data);

// Number of value bytes of a record with this DIF, the LVAR byte included for variable length;
// -1 for a reserved LVAR (FBh to FFh).
int NumberOfValueBytes(unsigned char dif, unsigned char lvar);

// Lays out the record starting at `start` of a frame of `length` bytes (the last two are the
// checksum and the stop byte). Returns false when no record starts there (start at or past the
// checksum) or the record runs into the checksum; such a cut record is no record.
//
// A chain of more than ten DIFEs or VIFEs is cut: the record gets no value and the next record
// starts at the tenth extension byte. With valueAfterErrorVife false, a record-error VIFE (a
// byte with bits 5 and 6 clear) among the true VIFEs of the VIB (see TrueVifes) leaves the
// record without value bytes. A reserved LVAR and a reserved DIF (3Fh, 4Fh, 5Fh, 6Fh) end the
// walk.
bool LayOutRecord(const unsigned char* data, int length, int start, bool valueAfterErrorVife,
                  RecordLayout* layout);

// The layouts of all records of a variable-data frame, in order, appended to *layouts (the
// records CountRecords counts).
void LayOutRecords(const unsigned char* data, int length, bool valueAfterErrorVife,
                   std::vector<RecordLayout>* layouts);

// Number of records of a variable-data frame.
int CountRecords(const unsigned char* data, int length, bool valueAfterErrorVife);

// True when a record of a variable-data frame starts at `position`, or `position` is the
// checksum position.
bool IsRecordStart(const unsigned char* data, int length, int position, bool valueAfterErrorVife);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_RECORD_WALK_H_
