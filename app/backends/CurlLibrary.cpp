/*
 * Loads libcurl at run time and fills one table of function pointers shared by all callers. Get
 * runs Open a single time; Open loads the library, has Bind look up each function by name, then
 * initialises libcurl, and returns the table only if every step worked. A failure is kept as
 * nullptr, so later calls neither retry nor log again.
 */
#include "app/backends/CurlLibrary.hpp"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// The pointer type is deduced from the field passed in, so each field's declaration must match the
// libcurl function of that name.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        Log::Error(std::string("HTTP: libcurl has no ") + name + "; nothing can be sent");
        return false;
    }
    return true;
}

const CurlLibrary* Open() {
    // RTLD_NOW resolves the library's function references here, so an unresolved one fails at this
    // check rather than in a later call.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        Log::Error(std::string("HTTP: cannot open libcurl (") + (error ? error : "unknown") +
                   "); nothing can be sent");
        return nullptr;
    }
    static CurlLibrary curl{};
    // The chain stops at the first missing name: one error line is logged and the fields after it
    // stay null.
    const bool bound = Bind(library, "curl_global_init", curl.globalInit) &&
                       Bind(library, "curl_easy_init", curl.easyInit) &&
                       Bind(library, "curl_easy_setopt", curl.easySetopt) &&
                       Bind(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                       Bind(library, "curl_easy_cleanup", curl.easyCleanup) &&
                       Bind(library, "curl_easy_strerror", curl.easyStrerror) &&
                       Bind(library, "curl_multi_init", curl.multiInit) &&
                       Bind(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                       Bind(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                       Bind(library, "curl_multi_perform", curl.multiPerform) &&
                       Bind(library, "curl_multi_info_read", curl.multiInfoRead) &&
                       Bind(library, "curl_multi_cleanup", curl.multiCleanup) &&
                       Bind(library, "curl_slist_append", curl.slistAppend) &&
                       Bind(library, "curl_slist_free_all", curl.slistFreeAll) &&
                       Bind(library, "curl_url", curl.urlNew) &&
                       Bind(library, "curl_url_set", curl.urlSet) &&
                       Bind(library, "curl_url_get", curl.urlGet) &&
                       Bind(library, "curl_url_cleanup", curl.urlCleanup) &&
                       Bind(library, "curl_free", curl.freeText);
    if (!bound) {
        return nullptr;
    }
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("HTTP: libcurl could not be initialised; nothing can be sent");
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static std::once_flag once;
    static const CurlLibrary* library = nullptr;
    // Threads arriving during the first call wait here until Open has returned, so they read the
    // final pointer.
    std::call_once(once, [] { library = Open(); });
    return library;
}

}  // namespace sevenfold
