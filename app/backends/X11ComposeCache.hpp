#pragma once

#include <filesystem>

namespace sevenfold {

// X reads the compose table of the player's locale (the key sequences that type accented
// letters, which text inputs take) at every start of SDL's video: about 10 ms of parsing on
// the path to the first frame. libX11 keeps a parsed copy instead in a folder it is told of
// (XCOMPOSECACHE), and maps that copy at later starts; the sequences work the same. It makes
// and uses no copy for root.
//
// Implemented: the game's cache folder (XDG_CACHE_HOME, else ~/.cache, then
// sevenfold/x11-compose) unless the player chose a folder; nothing without a home.
class X11ComposeCache {
public:
    // Sets the environment for libX11: call before SDL's video starts and before any other
    // thread runs (setting the environment races with threads that read it). Returns the
    // folder used (empty: none, or the player's own choice stands).
    static std::filesystem::path Use();
};

}  // namespace sevenfold
