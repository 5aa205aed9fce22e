/*
 * Builds the full text of a MIME mail from a MailNachricht, taking the date, boundary and
 * Message-ID from the caller. Header lines are written first, with non-ASCII text encoded by
 * KopfText and address lists split by AdressListe. The body is always a base64 UTF-8 text part.
 * Attachments are either appended to that text as uuencoded blocks, or sent as base64 parts of a
 * multipart/mixed message. Attachment files are read whole from disk, and a file that cannot be
 * read throws.
 */
#include "orvomaster/exports/mail_message.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/fs/path_map.h"

namespace orvo {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard base64: each group of three bytes becomes four characters, and a final one or two bytes
// are padded with "=". Example: "M" (0x4D) gives n = 0x4D0000, hence "TQ==".
std::string Base64(const std::string& bytes) {
  std::string out;
  size_t i = 0;
  // Writing the test as i + 2 < size avoids an unsigned underflow for inputs shorter than three
  // bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += kBase64[(n >> 6) & 63];
    out += kBase64[n & 63];
  }
  if (i < bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Only bytes 0x20 to 0x7E count as printable. The empty string counts as printable.
bool IstAsciiDruckbar(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// "Name <adresse>" with the name quoted or encoded; the bare address without a name.
std::string Mailbox(const std::string& name, const std::string& adresse) {
  if (name.empty()) return "<" + adresse + ">";
  // A name is quoted as is only when it contains no quote or backslash. Otherwise it goes through
  // KopfText.
  if (IstAsciiDruckbar(name) && name.find_first_of("\"\\") == std::string::npos) {
    return "\"" + name + "\" <" + adresse + ">";
  }
  return KopfText(name) + " <" + adresse + ">";
}

std::string AdressKopf(const std::string& liste) {
  std::string out;
  // The addresses are joined with a comma and a folded continuation line (CR LF plus space).
  for (const std::string& a : AdressListe(liste)) out += (out.empty() ? "" : ",\r\n ") + a;
  return out;
}

std::string DateiLesen(const std::string& pfad) {
  // The file is read in binary mode so that attachment bytes reach the encoders unchanged.
  std::ifstream in(platform::fs::ResolvePath(pfad), std::ios::binary);
  if (!in) throw std::runtime_error("Anhang kann nicht gelesen werden: " + pfad);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Dateiname(const std::string& pfad) {
  // Both separators are accepted, so Windows and Unix paths both yield the bare file name.
  const size_t p = pfad.find_last_of("/\\");
  return p == std::string::npos ? pfad : pfad.substr(p + 1);
}

// Lines of the body text ended by CR LF, whatever they ended with.
std::string CrLfText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  // The text always ends with CR LF. An empty text becomes just "\r\n", so uuencoded blocks
  // appended after it start on a new line.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

// A file name parameter: ASCII quoted, anything else as an encoded word (which mail programs
// read in this place too).
std::string NamensParameter(const std::string& name) { return "\"" + KopfText(name) + "\""; }

}  // namespace

std::vector<std::string> AdressListe(const std::string& liste) {
  std::vector<std::string> out;
  std::string teil;
  // The appended ";" flushes the last entry. Both ";" and "," separate entries, and blank entries
  // are dropped.
  for (char c : liste + ";") {
    if (c == ';' || c == ',') {
      teil = Trim(teil);
      if (!teil.empty()) out.push_back(teil);
      teil.clear();
    } else {
      teil += c;
    }
  }
  return out;
}

std::string KopfText(const std::string& text) {
  if (IstAsciiDruckbar(text)) return text;
  // Encoded words of at most 75 characters; a UTF-8 sequence is never split between two.
  std::string out;
  size_t i = 0;
  // Each chunk holds at most 45 bytes, which is 60 base64 characters, so a word with its
  // 12-character frame stays within 75. The length of a UTF-8 sequence is read from its lead byte;
  // any other byte counts as one.
  while (i < text.size()) {
    size_t ende = i;
    size_t n = 0;
    while (ende < text.size()) {
      size_t laenge = 1;
      const unsigned char c = static_cast<unsigned char>(text[ende]);
      if (c >= 0xF0)
        laenge = 4;
      else if (c >= 0xE0)
        laenge = 3;
      else if (c >= 0xC0)
        laenge = 2;
      if (n + laenge > 45) break;
      n += laenge;
      ende += laenge;
    }
    out += (out.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") +
           Base64(text.substr(i, ende - i)) + "?=";
    i = ende;
  }
  return out;
}

std::string Base64Zeilen(const std::string& bytes) {
  const std::string b = Base64(bytes);
  std::string out;
  // Lines of 76 characters each end with CR LF. Empty input gives an empty result.
  for (size_t i = 0; i < b.size(); i += 76) out += b.substr(i, 76) + "\r\n";
  return out;
}

std::string UuBlock(const std::string& name, const std::string& bytes) {
  // uuencoding maps each 6-bit value to value + 32, except that 0 is written as a backtick so the
  // line never contains a space.
  auto zeichen = [](unsigned v) { return static_cast<char>(v == 0 ? '`' : v + 32); };
  std::string out = "begin 644 " + name + "\r\n";
  for (size_t i = 0; i < bytes.size(); i += 45) {
    const size_t n = std::min<size_t>(45, bytes.size() - i);
    // Every line starts with its byte count as a character. A full line holds 45 bytes, so the
    // count character is "M" (45 + 32).
    out += zeichen(static_cast<unsigned>(n));
    for (size_t j = 0; j < n; j += 3) {
      unsigned char b[3] = {0, 0, 0};
      // A final group of one or two bytes is padded with zero bytes. The count character tells the
      // decoder how many bytes are real.
      for (size_t k = 0; k < 3 && j + k < n; ++k)
        b[k] = static_cast<unsigned char>(bytes[i + j + k]);
      out += zeichen(b[0] >> 2);
      out += zeichen(((b[0] << 4) | (b[1] >> 4)) & 63);
      out += zeichen(((b[1] << 2) | (b[2] >> 6)) & 63);
      out += zeichen(b[2] & 63);
    }
    out += "\r\n";
  }
  // The closing backtick line stands for a zero-length line and is followed by "end".
  return out + "`\r\nend\r\n";
}

std::string NachrichtBauen(const MailNachricht& mail, const std::string& datum,
                           const std::string& grenze, const std::string& messageId) {
  std::string kopf = "Date: " + datum + "\r\n";
  kopf += "From: " + Mailbox(mail.absenderName, mail.absender) + "\r\n";
  if (!mail.antwortAn.empty()) kopf += "Reply-To: <" + mail.antwortAn + ">\r\n";
  kopf += "To: " + AdressKopf(mail.an) + "\r\n";
  if (!AdressListe(mail.cc).empty()) kopf += "Cc: " + AdressKopf(mail.cc) + "\r\n";
  kopf += "Subject: " + KopfText(mail.betreff) + "\r\n";
  kopf += "Message-ID: <" + messageId + ">\r\n";
  kopf += "MIME-Version: 1.0\r\n";

  std::string text = mail.text;
  // In uuencode mode the attachments become part of the text body, so the mail stays a single text
  // part.
  if (mail.uuencode) {
    text = CrLfText(text);
    for (const std::string& pfad : mail.anhaenge)
      text += UuBlock(Dateiname(pfad), DateiLesen(pfad));
  }
  const std::string art = mail.html ? "text/html" : "text/plain";
  const std::string textTeil = "Content-Type: " + art +
                               "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                               Base64Zeilen(text);
  // A single-part mail has its Content-Type directly in the top header.
  if (mail.uuencode || mail.anhaenge.empty()) return kopf + textTeil;

  std::string body = kopf + "Content-Type: multipart/mixed; boundary=\"" + grenze + "\"\r\n\r\n";
  body += "This is a multi-part message in MIME format.\r\n";
  body += "--" + grenze + "\r\n" + textTeil;
  for (const std::string& pfad : mail.anhaenge) {
    const std::string name = Dateiname(pfad);
    body += "--" + grenze + "\r\n";
    body += "Content-Type: application/octet-stream; name=" + NamensParameter(name) + "\r\n";
    body += "Content-Transfer-Encoding: base64\r\n";
    body += "Content-Disposition: attachment; filename=" + NamensParameter(name) + "\r\n\r\n";
    body += Base64Zeilen(DateiLesen(pfad));
  }
  // The closing boundary, with a trailing "--", ends the multipart body after the last attachment.
  return body + "--" + grenze + "--\r\n";
}

}  // namespace orvo
