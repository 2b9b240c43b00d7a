#pragma once

namespace sevenfold {

// SDL2_ttf and fontconfig are opened at their first use instead of linked
// (FontLibrariesOnDemand.cpp). This opens both now, on the calling thread, so that the first
// use (another thread's, say) finds them loaded or waits only for the rest of their loading.
// Any thread; once.
void OpenFontLibraries();

}  // namespace sevenfold
