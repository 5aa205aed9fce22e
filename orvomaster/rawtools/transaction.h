#pragma once

#include <exception>

#include "orvomaster/foundation/state.h"
#include "platform/db/connection.h"

namespace orvo {

// Runs `schritte` as one transaction on `connection`: committed when they return, rolled back
// when they throw, the reason then in LetzterFehler and false returned.
template <typename F>
bool InEinerTransaktion(platform::db::Connection& connection, F&& schritte) {
  try {
    connection.BeginTrans();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
  try {
    schritte();
    connection.CommitTrans();
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  try {
    connection.RollbackTrans();
  } catch (const std::exception&) {
    // The engine ended the transaction itself.
  }
  return false;
}

}  // namespace orvo
