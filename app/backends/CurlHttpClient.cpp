/*
 * Runs HTTP requests through one libcurl multi handle without blocking the caller or starting a
 * thread. Send checks a request and queues it as a transfer; Poll, called from the engine's frame
 * poll, moves the transfers forward, turns each finished one into an HttpResponse through Finish
 * and frees it through Drop. A request refused in Send stays queued without a handle, so its
 * failure too is reported from Poll and not from inside Send. The caller owns the operation and
 * the client only watches it: letting go of it cancels the transfer.
 */
#include "app/backends/CurlHttpClient.hpp"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <string_view>

#include "app/backends/CurlLibrary.hpp"
#include "app/backends/HttpUrlPolicy.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {

// One request from Send until Drop. libcurl holds pointers to this object, its body and its error
// text, so it must not move while the easy handle lives; a list node keeps its address when others
// are added or erased.
struct CurlHttpClient::Transfer {
    // Weak, so that an expired pointer tells Poll that nobody waits for the answer.
    std::weak_ptr<HttpOperation> operation;
    // Null marks a request that was refused; Poll fails it with the refusal text.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // The request body, kept here for libcurl to read while the transfer runs.
    std::string body;
    std::string received;
    bool overCap = false;
    // Why the request is not sent; it then fails at the next poll.
    std::string refusal;
    // A copy of the client's limit, because OnBody is static and is handed only the transfer.
    std::size_t maxBodyBytes = 0;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Only called once the library is known to be there (a multi handle exists).
const CurlLibrary& Curl() {
    return *CurlLibrary::Get();
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned int code = 0;
        // Leads 0xC0 and 0xC1 are left out because they could only spell values below 0x80, which
        // fit in one byte. That is why the overlong test below covers only lengths 3 and 4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // E0 80 AF decodes to 0x2F, which is below 0x800 and so overlong; ED A0 80 gives 0xD800, a
        // surrogate.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// Colon and semicolon are barred because libcurl reads them as the end of the name in a header
// line; spaces, control characters and non-ASCII bytes are barred too.
bool IsHeaderName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f && c != ':' && c != ';';
    });
}

// A line break would start another header, and a zero byte would cut the line short when it is
// passed on as a C string.
bool IsHeaderValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Whole seconds are shown as such, the rest in milliseconds: 10000 gives "10 s", 1500 gives "1500
// ms".
std::string Seconds(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0) {
        return std::to_string(ms / 1000) + " s";
    }
    return std::to_string(ms) + " ms";
}

}  // namespace

CurlHttpClient::CurlHttpClient(Limits limits, std::filesystem::path trustedCertificates)
    : limits_(limits), trustedCertificates_(trustedCertificates.string()) {}

// Polling stops first so that no frame reaches a client being torn down. The easy handles must
// leave the multi handle before it is cleaned up. Operations still pending are dropped without
// being completed.
CurlHttpClient::~CurlHttpClient() {
    poll_.Reset();
    while (!transfers_.empty()) {
        Drop(transfers_.begin());
    }
    if (multi_ != nullptr) {
        Curl().multiCleanup(static_cast<CURLM*>(multi_));
    }
}

// Always returns an operation, even for a refused request. Every early return leaves the transfer
// in the list with a refusal and no easy handle, which is the state Poll looks for.
std::shared_ptr<HttpOperation> CurlHttpClient::Send(HttpRequest request) {
    Follow();
    auto operation = std::make_shared<HttpOperation>(request);
    Transfer& transfer = transfers_.emplace_back();
    transfer.operation = operation;
    transfer.maxBodyBytes = limits_.maxBodyBytes;

    // libcurl is opened with the first request, not with the client (see CurlLibrary).
    if (multi_ == nullptr && CurlLibrary::Get() != nullptr) {
        multi_ = Curl().multiInit();
    }
    if (multi_ == nullptr) {
        transfer.refusal = "refused, nothing sent: libcurl is not available";
        return operation;
    }
    const HttpUrlCheck url = CheckHttpUrl(request.url);
    if (!url.allowed) {
        transfer.refusal = "refused, nothing sent: " + url.reason;
        return operation;
    }
    for (const auto& [name, value] : request.headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            transfer.refusal = "refused, nothing sent: a header name or value is malformed";
            return operation;
        }
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headers = Curl().slistAppend(transfer.headers, line.c_str());
    }
    // An empty Expect keeps libcurl from pausing larger bodies for a "100 Continue".
    transfer.headers = Curl().slistAppend(transfer.headers, "Expect:");

    CURL* easy = Curl().easyInit();
    if (easy == nullptr || transfer.headers == nullptr || multi_ == nullptr) {
        if (easy != nullptr) {
            Curl().easyCleanup(easy);
        }
        transfer.refusal = "refused, nothing sent: out of memory";
        return operation;
    }
    transfer.easy = easy;
    Curl().easySetopt(easy, CURLOPT_URL, request.url.c_str());
    // Lets Poll find its way back from a finished easy handle to this transfer.
    Curl().easySetopt(easy, CURLOPT_PRIVATE, &transfer);
    Curl().easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    Curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, url.scheme.c_str());
    Curl().easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, url.scheme.c_str());
    Curl().easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easySetopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    Curl().easySetopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    if (!trustedCertificates_.empty()) {
        Curl().easySetopt(easy, CURLOPT_CAINFO, trustedCertificates_.c_str());
        // Clears libcurl's default certificate folder, which could otherwise be consulted beside
        // the given file.
        Curl().easySetopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (url.loopback) {
        // The star turns off every proxy, including one set in the environment, so a loopback
        // request goes straight to this machine.
        Curl().easySetopt(easy, CURLOPT_NOPROXY, "*");
    }
    Curl().easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
    // This limit spans the whole transfer, connecting included, so it also bounds the connect
    // timeout above.
    Curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
    // Ends the transfer early when the server announces a body that is too large; OnBody counts
    // the bytes for answers that announce no length.
    Curl().easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                      static_cast<curl_off_t>(limits_.maxBodyBytes));
    Curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpClient::OnBody);
    Curl().easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    Curl().easySetopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    if (request.method == HttpMethod::Post) {
        // Moved before its address is taken: libcurl does not copy POSTFIELDS, so the pointer must
        // be to the transfer's own string. The size is set explicitly, so the body may hold zero
        // bytes.
        transfer.body = std::move(request.body);
        Curl().easySetopt(easy, CURLOPT_POST, 1L);
        Curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(transfer.body.size()));
        Curl().easySetopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
    } else {
        Curl().easySetopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (Curl().multiAddHandle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        Curl().easyCleanup(easy);
        // Without this, Poll would take the transfer for a running one and Drop would free the
        // handle a second time.
        transfer.easy = nullptr;
        transfer.refusal = "refused, nothing sent: the transfer could not be started";
    }
    return operation;
}

void CurlHttpClient::Follow() {
    // Once per engine: a test's engine and the program's come and go, the client stays.
    if (!poll_.IsActive()) {
        poll_ = Engine::Current().FramePoll().Scoped([this] { Poll(); });
    }
}

// Transfers advance only here, so timeouts too are noticed only while frames are being polled.
void CurlHttpClient::Poll() {
    if (transfers_.empty()) {
        return;
    }
    // Cancel what nobody waits for any more, and fail what was refused before sending.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // Taken before Drop, which erases the node and invalidates its iterator.
        const auto next = std::next(it);
        if (it->operation.expired()) {
            Drop(it);
        } else if (it->easy == nullptr) {
            if (auto operation = it->operation.lock()) {
                operation->Complete({HttpOutcome::ConnectionError, 0, {}, it->refusal});
            }
            Drop(it);
        }
        it = next;
    }
    if (transfers_.empty()) {
        return;
    }
    // Whatever is left has an easy handle, and Send makes one only once the multi handle exists,
    // so this is not null.
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    Curl().multiPerform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = Curl().multiInfoRead(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* done = nullptr;
        Curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
        // Copied out now, because the message is no longer valid once Drop removes the easy
        // handle.
        const CURLcode result = message->data.result;
        const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                     [done](const Transfer& t) { return &t == done; });
        assert(it != transfers_.end());
        if (it != transfers_.end()) {
            Finish(*it, result);
            Drop(it);
        }
    }
}

// Sorts the result into an outcome; the order of the tests matters. A timeout is named first, even
// if part of an answer arrived, and the size limit comes before the general case of a broken
// answer.
void CurlHttpClient::Finish(Transfer& transfer, int code) {
    auto operation = transfer.operation.lock();
    if (!operation) {
        return;
    }
    const auto result = static_cast<CURLcode>(code);
    long status = 0;
    Curl().easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    response.status = static_cast<int>(status);
    std::string detail = Curl().easyStrerror(result);
    if (transfer.errorText[0] != '\0') {
        detail += ": ";
        detail += transfer.errorText;
    }
    if (result == CURLE_OK) {
        // Checked before the status so that an error answer keeps its body when it is readable;
        // when it is not, the body stays empty.
        const bool readable = IsUtf8(transfer.received);
        if (readable) {
            response.body = std::move(transfer.received);
        }
        // The status outranks an unreadable body. Redirects are not followed, so a 302 with a
        // readable body counts as a success.
        if (status >= 400) {
            response.outcome = HttpOutcome::ProtocolError;
            response.error = "HTTP status " + std::to_string(status);
        } else if (!readable) {
            response.outcome = HttpOutcome::DataProcessingError;
            response.error = "the body is not UTF-8 text";
        } else {
            response.outcome = HttpOutcome::Success;
        }
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        response.outcome = HttpOutcome::ConnectionError;
        response.error = "no whole answer in time (connect " + Seconds(limits_.connect) +
                         ", whole request " + Seconds(limits_.total) + "): " + detail;
    } else if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        response.outcome = HttpOutcome::DataProcessingError;
        response.error =
            "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (status > 0) {
        // An answer began but could not be read to its end.
        response.outcome = HttpOutcome::DataProcessingError;
        response.error = detail;
    } else {
        response.outcome = HttpOutcome::ConnectionError;
        response.error = detail;
    }
    operation->Complete(std::move(response));
}

// Frees the transfer in the order libcurl needs: the handle leaves the multi handle, is cleaned
// up, and only then go the headers and buffers it points to. A refused transfer has no handle and
// may have no headers; freeing a null list does nothing.
void CurlHttpClient::Drop(std::list<Transfer>::iterator transfer) {
    if (transfer->easy != nullptr) {
        Curl().multiRemoveHandle(static_cast<CURLM*>(multi_), transfer->easy);
        Curl().easyCleanup(transfer->easy);
    }
    Curl().slistFreeAll(transfer->headers);
    transfers_.erase(transfer);
}

// May be called many times for one answer, a piece at a time. Returning fewer bytes than were
// offered makes libcurl abort the transfer.
std::size_t CurlHttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly the limit passes: with a limit of 100 and 60 bytes held, 40 more are taken
    // and 41 are refused. The flag lets Finish tell this from other write errors.
    if (transfer.received.size() + bytes > transfer.maxBodyBytes) {
        transfer.overCap = true;
        return 0;  // libcurl stops the transfer with a write error
    }
    transfer.received.append(data, bytes);
    return bytes;
}

}  // namespace sevenfold
