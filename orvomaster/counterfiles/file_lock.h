#pragma once

#include <string>

// Keeps one operation at a time on a counter data file. An operation takes the lock for its
// file and holds it through the calls it makes; an operation that starts on the same file
// meanwhile (an event handled while the first one yields to the event loop) finds it taken
// and gives up at once. Window thread only, like the files themselves.
namespace orvo {

class DateiSperre {
 public:
  // Takes the lock for `path` (a path of this machine) when it is free.
  explicit DateiSperre(const std::string& path);
  ~DateiSperre();
  DateiSperre(const DateiSperre&) = delete;
  DateiSperre& operator=(const DateiSperre&) = delete;

  // False when another operation holds the file; LetzterFehler then says so.
  bool Gesperrt() const { return held_; }

 private:
  std::string path_;
  bool held_ = false;
};

}  // namespace orvo
