#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one place for the keys of the two credential scramblings and for the credentials that
// the program writes by default. The scramblings are reversible disguises, not encryption;
// their formats stay as they were so that existing zant.conf files and "&h" texts still read.
//
// Settings, read from the environment on every use (UTF-8; a variable that is unset or empty
// leaves the default, which is the value the program always had):
//   ORVO_ZANT_USER        user name of a new zant.conf (line 2), default "dbUserName"
//   ORVO_ZANT_PASSWORD    password of a new zant.conf (line 3), default "chYzxjRY"
//   ORVO_ZANT_ADMIN_USER  second user name of a new zant.conf (line 5), default "RcakuRnue"
//   ORVO_PASSWORD_KEY     key of the "&h" password texts,
//                         default "q5ürt2ßa8kw1zü6vjß04e3ßy7lx9hcn"
// The key's characters count by their Windows-1252 codes; characters outside that code page
// count as "?". Changing the key makes the "&h" texts written with the old one unreadable.
namespace orvo {

// The key byte with which every line of zant.conf is scrambled. Part of the file format.
inline constexpr uint8_t kZantConfKey = 0x5C;

// The key of the "&h" password texts as Windows-1252 codes (never empty).
std::vector<uint8_t> PasswordTextKey();

// The six plain lines of a new zant.conf: kind "0", server "0.0.0.0", the user, the password,
// the catalog "dbCatalog(sqlserver)" and the second user name.
std::vector<std::string> ZantConfDefaultLines();

}  // namespace orvo
