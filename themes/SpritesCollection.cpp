/*
 * Reads a named list of pictures from JSON; a key that is absent leaves its field at the default.
 */
#include "themes/SpritesCollection.hpp"

namespace sevenfold {

SpritesCollection SpritesCollection::FromJson(const json::Json& object, std::string_view what) {
    SpritesCollection collection;
    json::Read(object, "name", collection.name, what);
    json::Read(object, "sprites", collection.sprites, what);
    return collection;
}

}  // namespace sevenfold
