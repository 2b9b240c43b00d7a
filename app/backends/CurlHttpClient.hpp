#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "platform/Event.hpp"
#include "platform/HttpClient.hpp"

namespace sevenfold {

// How long a request may take and how much it may bring back (tests shorten them).
struct HttpLimits {
    std::chrono::milliseconds connect{10'000};  // until the connection (TLS included) is up
    std::chrono::milliseconds total{20'000};    // the whole request, connecting included
    std::size_t maxBodyBytes = std::size_t{1} << 20;
};

// The game's HTTP client over libcurl's multi interface, served by the frame loop.
//
// Implemented:
// - GET and POST with the caller's headers, sent after libcurl's own (Host, Accept,
//   Content-Length) in the order given; "Expect: 100-continue" is never sent;
// - every transfer advances in the services phase of each frame (the engine's FramePoll)
//   without waiting: name resolution runs on libcurl's resolver thread, connecting and TLS
//   step by step, so no frame blocks on the network;
// - TLS with the peer's certificate and host name always checked against the system's
//   trusted certificates; https only, plain http only to this machine (HttpUrlPolicy), never
//   through a proxy for loopback; no redirect is followed (a 3xx answer is a Success with its own
//   status and body);
// - limits: connecting 10 s, the whole request 20 s, the body at most 1 MiB (HttpLimits);
// - outcomes: a 4xx/5xx status is ProtocolError with the status and body kept; no answer
//   (refused address, name not found, connection refused or dropped before a status, TLS
//   failure, a limit of time reached) is ConnectionError; an answer that cannot be read
//   (dropped mid-body, larger than the cap, not UTF-8) is DataProcessingError. Response::body
//   is always valid UTF-8 (an unreadable body is left empty);
// - a request refused before sending completes like any other, in a later frame's services
//   phase, never inside Send;
// - an operation whose every handle the caller dropped is cancelled at the next poll;
// - connections and the loaded certificate store are kept by the client and reused by later
//   requests to the same server.
// Missing: request bodies for GET (ignored), methods other than GET and POST, compressed
// answers (none is asked for), cookies, resuming or retrying a request (never done).
//
// Main thread only. Nothing is thrown. An engine must exist when Send is called; the client
// follows whichever engine is current (a test's or the program's). Transfers still running when
// the client is destroyed are cancelled; their operations never complete.
class CurlHttpClient : public HttpClient {
public:
    using Limits = HttpLimits;

    // `trustedCertificates`, when given, is a PEM file of the only certificate authorities
    // trusted instead of the system's (a test's own authority); checks stay on either way.
    explicit CurlHttpClient(Limits limits = {}, std::filesystem::path trustedCertificates = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;

    // Advances every transfer and completes the finished ones. Called by the frame loop; a
    // test may call it between frames too.
    void Poll();
    // Requests sent and not yet completed or cancelled (refused ones included until delivered).
    std::size_t InFlight() const { return transfers_.size(); }
    const Limits& GetLimits() const { return limits_; }

private:
    struct Transfer;

    void Follow();
    void Finish(Transfer& transfer, int result);
    void Drop(std::list<Transfer>::iterator transfer);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    Limits limits_;
    std::string trustedCertificates_;
    void* multi_ = nullptr;
    std::list<Transfer> transfers_;
    Event<>::Subscription poll_;
};

}  // namespace sevenfold
