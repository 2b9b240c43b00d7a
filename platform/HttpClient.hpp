#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/TimedRoutine.hpp"

namespace sevenfold {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent in this order, exactly as given.
    std::vector<std::pair<std::string, std::string>> headers;
    // Raw bytes (UTF-8 text for JSON); empty for none.
    std::string body;
};

enum class HttpOutcome {
    InProgress,
    Success,              // a 1xx-3xx answer; the body was read whole
    ConnectionError,      // no answer (refused address, unreachable, reset, TLS, timeout)
    ProtocolError,        // an answer with status 4xx or 5xx
    DataProcessingError,  // an answer that could not be read (broken transfer or encoding)
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::InProgress;
    int status = 0;     // HTTP status, 0 when no answer came
    std::string body;   // the body text as received (UTF-8 expected)
    std::string error;  // the transport's description of a failure, for the log
};

// One request in flight, shared by the caller and the client. It completes once, on the main
// thread, in the services phase of a frame (never inside Send). The client keeps only a weak
// reference: when the caller drops every handle (its routine ended), the request is abandoned
// and its completion discarded.
class HttpOperation {
public:
    explicit HttpOperation(HttpRequest request) : request_(std::move(request)) {}

    const HttpRequest& Request() const { return request_; }
    bool IsDone() const { return response_.outcome != HttpOutcome::InProgress; }
    const HttpResponse& Response() const { return response_; }
    // Waits (frame by frame) until it is done:
    //     const auto done = operation->Completion();
    //     co_await done;
    ConditionWait Completion() const {
        return WaitWhile([this] { return !IsDone(); });
    }

    // For clients: sets the outcome once; later calls are ignored.
    void Complete(HttpResponse response) {
        if (!IsDone() && response.outcome != HttpOutcome::InProgress) {
            response_ = std::move(response);
        }
    }

private:
    HttpRequest request_;
    HttpResponse response_;
};

// An asynchronous HTTP(S) client. Main thread only. No retries. Every request ends: one that
// gets no whole answer in time fails as a ConnectionError (the real client gives connecting
// 10 s and the whole request 20 s).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpOperation> Send(HttpRequest request) = 0;
};

}  // namespace sevenfold
