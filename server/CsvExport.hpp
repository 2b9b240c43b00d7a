#pragma once

#include <ostream>

#include "server/ScoreStore.hpp"

namespace sevenfold::server {

// Writes every row as CSV (RFC 4180): a header line "id,gameType,userName,total,order", then
// one line per player by game type and list order. A name that a spreadsheet would take for a
// formula (leading =, +, -, @, tab or carriage return) is written after a single quote.
// False when the store fails.
bool WriteCsv(ScoreStore& store, std::ostream& out);

}  // namespace sevenfold::server
