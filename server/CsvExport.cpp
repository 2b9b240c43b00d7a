/*
 * Streams the store's rows straight out as CSV lines; only the player name is quoted and escaped,
 * the other columns go out bare.
 */
#include "server/CsvExport.hpp"

#include <string>

namespace sevenfold::server {
namespace {

std::string Field(const std::string& text) {
    std::string value = text;
    if (!value.empty() && std::string("=+-@\t\r").find(value.front()) != std::string::npos) {
        value.insert(0, 1, '\'');
    }
    std::string out = "\"";
    // A quote inside the name is doubled: =a"b comes out as "'=a""b".
    for (const char c : value) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

}  // namespace

bool WriteCsv(ScoreStore& store, std::ostream& out) {
    out << "id,gameType,userName,total,order\r\n";
    const bool ok = store.ForEachRow([&out](const GameData& row) {
        out << row.id << ',' << row.gameType << ',' << Field(row.userName.value_or("")) << ','
            << row.total << ',' << row.order << "\r\n";
    });
    // Flushing first lets a late write error reach the stream state tested next.
    out.flush();
    return ok && static_cast<bool>(out);
}

}  // namespace sevenfold::server
