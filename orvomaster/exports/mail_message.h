#pragma once

#include <string>
#include <vector>

// The text of one mail as it goes over SMTP (RFC 5322, MIME of RFC 2045 to 2047): headers with
// names and subjects outside ASCII as encoded words, the body as text/plain or text/html in
// UTF-8, attachments in base64 parts of a multipart/mixed message, or appended to the body as
// UUEncode blocks when that encoding is chosen. Lines end in CR LF.
namespace orvo {

// What a mail says and carries. Addresses are lists separated by ";" (or ","); attachments are
// paths of this machine.
struct MailNachricht {
  std::string absender;      // the sender's address
  std::string absenderName;  // its display name (may be empty)
  std::string an;
  std::string cc;
  std::string antwortAn;  // Reply-To, empty for none
  std::string betreff;
  std::string text;
  bool html = false;
  bool uuencode = false;
  std::vector<std::string> anhaenge;
};

// The single addresses of an address list: split at ";" and ",", blanks trimmed, empty parts
// left out.
std::vector<std::string> AdressListe(const std::string& liste);

// Header text of `text` for a header field: as it is when it is printable ASCII, else one or
// more RFC 2047 encoded words ("=?UTF-8?B?...?=").
std::string KopfText(const std::string& text);

// The whole message. `datum` is the Date header's value (RFC 5322 date), `grenze` the MIME
// boundary (must not occur in the content; base64 and plain text never hold "=_"). Throws
// std::runtime_error with a German text when an attachment cannot be read.
std::string NachrichtBauen(const MailNachricht& mail, const std::string& datum,
                           const std::string& grenze, const std::string& messageId);

// Base64 of `bytes` in lines of 76 characters, each ended by CR LF.
std::string Base64Zeilen(const std::string& bytes);

// The UUEncode block of a file's bytes: "begin 644 <name>", the lines, "`", "end", CR LF after
// each.
std::string UuBlock(const std::string& name, const std::string& bytes);

}  // namespace orvo
