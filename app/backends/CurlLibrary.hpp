#pragma once

#include <curl/curl.h>

namespace sevenfold {

// The libcurl functions the game uses, from libcurl opened at their first use instead of
// linked into the program: libcurl brings some thirty libraries of its own (TLS, Kerberos,
// LDAP …) whose loading and start-up cost a window that never goes online about ten
// milliseconds and several megabytes before its first frame.
//
// Implemented: libcurl.so.4 opened once (thread-safe), curl_global_init run once right
// after; one error line when it cannot be opened or lacks a function.
// Missing: unloading (the library stays for the run, as a linked one would).
struct CurlLibrary {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    void (*easyCleanup)(CURL* easy);
    const char* (*easyStrerror)(CURLcode code);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
    CURLMcode (*multiCleanup)(CURLM* multi);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
    CURLU* (*urlNew)();
    CURLUcode (*urlSet)(CURLU* url, CURLUPart part, const char* text, unsigned int flags);
    CURLUcode (*urlGet)(const CURLU* url, CURLUPart part, char** text, unsigned int flags);
    void (*urlCleanup)(CURLU* url);
    void (*freeText)(void* pointer);

    // The library, opened and initialised on the first call; nullptr when it cannot be.
    // Any thread.
    static const CurlLibrary* Get();
};

}  // namespace sevenfold
