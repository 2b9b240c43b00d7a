#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/HttpClient.hpp"

namespace sevenfold {

// An HTTP client that answers from a script, for logic tests (tests of the real client use a
// server on loopback). Each request takes the next scripted answer; with none scripted it
// takes the default answer if one is set, else it stays pending until AnswerPending. Answers
// are delivered in the services phase of the next frame. Every request is recorded.
class ScriptedHttpClient : public HttpClient {
public:
    std::shared_ptr<HttpOperation> Send(HttpRequest request) override;

    void Script(HttpResponse response) { script_.push_back(std::move(response)); }
    void SetDefaultAnswer(std::optional<HttpResponse> response) {
        defaultAnswer_ = std::move(response);
    }
    // Answers the oldest pending request; false when none is pending.
    bool AnswerPending(HttpResponse response);
    std::size_t PendingCount() const { return pending_.size(); }
    const std::vector<HttpRequest>& Requests() const { return requests_; }

    // Convenience answers.
    static HttpResponse Ok(std::string body, int status = 200);
    static HttpResponse Status(int status, std::string body = {});
    static HttpResponse Unreachable();

private:
    void Deliver(const std::shared_ptr<HttpOperation>& operation, HttpResponse response);

    std::deque<HttpResponse> script_;
    std::optional<HttpResponse> defaultAnswer_;
    std::deque<std::weak_ptr<HttpOperation>> pending_;
    std::vector<HttpRequest> requests_;
};

}  // namespace sevenfold
