// SDL2_ttf and fontconfig, opened at their first use instead of linked.
//
// With what they bring (FreeType, HarfBuzz, GLib, Graphite, PCRE, libpng, Brotli, Expat …)
// they are a dozen libraries, and loading them cost every start several milliseconds before
// main, on the way to everything else. Opened here, they load where fonts are first needed:
// on the start's worker, beside SDL's video set-up (FontLibrary).
//
// Each function the program calls is defined below under its own name (so the code keeps
// calling SDL2_ttf and fontconfig as if linked) and forwards to the library's, found once.
// When a library cannot be opened, one error line says so and its functions fail as they do
// for bad input (TTF_Init returns -1, so texts are not drawn; FcInit returns false, so there
// is no fallback font), never crash.

#include "app/backends/FontLibrariesOnDemand.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

struct Library {
    const char* file;
    std::once_flag once;
    void* handle = nullptr;
};

Library ttf{"libSDL2_ttf-2.0.so.0", {}, nullptr};
Library fontconfig{"libfontconfig.so.1", {}, nullptr};

void Open(Library& library) {
    std::call_once(library.once, [&library] {
        library.handle = dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
        if (library.handle == nullptr) {
            const char* error = dlerror();
            Log::Error(std::string("Fonts: cannot open ") + library.file + " (" +
                       (error ? error : "unknown") + ")");
        }
    });
}

template <typename Function>
Function Find(Library& library, const char* name) {
    Open(library);
    return library.handle ? reinterpret_cast<Function>(dlsym(library.handle, name)) : nullptr;
}

}  // namespace

void OpenFontLibraries() {
    Open(ttf);
    Open(fontconfig);
}
}  // namespace sevenfold

// `fail` is what the call answers when the library or the function is missing.
#define SEVENFOLD_FORWARD(library, fail, result, name, parameters, arguments) \
    extern "C" result name parameters {                                       \
        static const auto function =                                          \
            sevenfold::Find<result(*) parameters>(sevenfold::library, #name); \
        return function ? function arguments : fail;                          \
    }

namespace {
int TtfMissing() {
    SDL_SetError("SDL2_ttf (libSDL2_ttf-2.0.so.0) cannot be opened");
    return -1;
}
}  // namespace

SEVENFOLD_FORWARD(ttf, TtfMissing(), int, TTF_Init, (void), ())
SEVENFOLD_FORWARD(ttf, (void)0, void, TTF_Quit, (void), ())
SEVENFOLD_FORWARD(ttf, nullptr, TTF_Font*, TTF_OpenFontRW, (SDL_RWops * src, int freesrc, int size),
                  (src, freesrc, size))
SEVENFOLD_FORWARD(ttf, nullptr, TTF_Font*, TTF_OpenFontIndexRW,
                  (SDL_RWops * src, int freesrc, int size, long index), (src, freesrc, size, index))
SEVENFOLD_FORWARD(ttf, (void)0, void, TTF_CloseFont, (TTF_Font * font), (font))
SEVENFOLD_FORWARD(ttf, (void)0, void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
SEVENFOLD_FORWARD(ttf, (void)0, void, TTF_SetFontHinting, (TTF_Font * font, int hinting),
                  (font, hinting))
SEVENFOLD_FORWARD(ttf, (void)0, void, TTF_SetFontWrappedAlign, (TTF_Font * font, int align),
                  (font, align))
SEVENFOLD_FORWARD(ttf, 0, int, TTF_FontHeight, (const TTF_Font* font), (font))
SEVENFOLD_FORWARD(ttf, 0, int, TTF_FontAscent, (const TTF_Font* font), (font))
SEVENFOLD_FORWARD(ttf, 0, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
SEVENFOLD_FORWARD(ttf, 0, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 character),
                  (font, character))
SEVENFOLD_FORWARD(ttf, -1, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                  (font, text, w, h))
SEVENFOLD_FORWARD(ttf, nullptr, SDL_Surface*, TTF_RenderUTF8_Blended,
                  (TTF_Font * font, const char* text, SDL_Color color), (font, text, color))
SEVENFOLD_FORWARD(ttf, nullptr, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
                  (TTF_Font * font, const char* text, SDL_Color color, Uint32 wrapLength),
                  (font, text, color, wrapLength))

SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcInit, (void), ())
SEVENFOLD_FORWARD(fontconfig, (void)0, void, FcFini, (void), ())
SEVENFOLD_FORWARD(fontconfig, nullptr, FcPattern*, FcPatternCreate, (void), ())
SEVENFOLD_FORWARD(fontconfig, (void)0, void, FcPatternDestroy, (FcPattern * pattern), (pattern))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcPatternAddBool,
                  (FcPattern * pattern, const char* object, FcBool value), (pattern, object, value))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcPatternAddString,
                  (FcPattern * pattern, const char* object, const FcChar8* value),
                  (pattern, object, value))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcPatternAddCharSet,
                  (FcPattern * pattern, const char* object, const FcCharSet* value),
                  (pattern, object, value))
SEVENFOLD_FORWARD(fontconfig, FcResultNoMatch, FcResult, FcPatternGetString,
                  (const FcPattern* pattern, const char* object, int n, FcChar8** value),
                  (pattern, object, n, value))
SEVENFOLD_FORWARD(fontconfig, FcResultNoMatch, FcResult, FcPatternGetInteger,
                  (const FcPattern* pattern, const char* object, int n, int* value),
                  (pattern, object, n, value))
SEVENFOLD_FORWARD(fontconfig, FcResultNoMatch, FcResult, FcPatternGetCharSet,
                  (const FcPattern* pattern, const char* object, int n, FcCharSet** value),
                  (pattern, object, n, value))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcConfigSubstitute,
                  (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
                  (config, pattern, kind))
SEVENFOLD_FORWARD(fontconfig, (void)0, void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
SEVENFOLD_FORWARD(fontconfig, nullptr, FcPattern*, FcFontMatch,
                  (FcConfig * config, FcPattern* pattern, FcResult* result),
                  (config, pattern, result))
SEVENFOLD_FORWARD(fontconfig, nullptr, FcCharSet*, FcCharSetCreate, (void), ())
SEVENFOLD_FORWARD(fontconfig, (void)0, void, FcCharSetDestroy, (FcCharSet * set), (set))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcCharSetAddChar, (FcCharSet * set, FcChar32 ucs4),
                  (set, ucs4))
SEVENFOLD_FORWARD(fontconfig, FcFalse, FcBool, FcCharSetHasChar,
                  (const FcCharSet* set, FcChar32 ucs4), (set, ucs4))
