#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The connection file zant.conf: the connection of the base database when that is a server
// database. Lines end in CR LF and are Windows-1252; each line is scrambled character by
// character with the key byte kZantConfKey (connection_secrets.h). Since a scrambled character
// may itself be a CR or an LF byte, only the pair CR LF ends a line.
//
// The file is read from the program folder when it is there, else from the start folder
// (beside Orvo.INI). A missing file is created in the start folder with the default lines and
// mode 0600, since an installed program's folder is not writable. Errors are shown with
// FehlerMeldungZeigen; no line of the file ever reaches the log or a message.
namespace orvo {

// Reads the connection file into DBVerbindungZant (one element per line, descrambled, then
// one empty element), writing the default file first when there is none. On any failure the
// error is shown once and DBVerbindungZant keeps its value; never raises.
void ZantConfLesen();

// Writes the default connection file into the start folder (replacing a file of that name)
// with mode 0600. True when written; on failure the error is shown and the result is false.
bool ZantConfStandardSchreiben();

// Scrambles or descrambles one line: every character's Windows-1252 code XOR `key`, except
// where the XOR would give an apostrophe, a blank or the end-of-file control (39, 32, 26):
// then the character stays. Applying it twice gives the line back unless the line held one
// of those three characters whose XOR is none of them. A character outside Windows-1252
// raises error 5.
std::string ZantConfZeileCodieren(std::string_view text, uint8_t key);

// For tests: the folder that stands for the program folder; empty for the real one.
void SetZantConfProgramFolderForTesting(std::string folder);

}  // namespace orvo
