/*
 * Answers requests without a network: each operation is completed later by a task posted to the
 * engine, so a caller can attach to it after Send returns. Neither the pending queue nor the
 * posted task owns the operation. An answer whose operation has been released by then is dropped.
 */
#include "platform/ScriptedHttpClient.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {

std::shared_ptr<HttpOperation> ScriptedHttpClient::Send(HttpRequest request) {
    // Copied before the move on the next line, which may leave request empty.
    requests_.push_back(request);
    auto operation = std::make_shared<HttpOperation>(std::move(request));
    if (!script_.empty()) {
        HttpResponse answer = std::move(script_.front());
        script_.pop_front();
        Deliver(operation, std::move(answer));
    } else if (defaultAnswer_) {
        // Passed as a copy, so the same default can answer later requests too.
        Deliver(operation, *defaultAnswer_);
    } else {
        pending_.push_back(operation);
    }
    return operation;
}

bool ScriptedHttpClient::AnswerPending(HttpResponse response) {
    if (pending_.empty()) {
        return false;
    }
    // A released operation still uses up its turn: its entry is removed, the response is discarded
    // and the result is true.
    std::weak_ptr<HttpOperation> oldest = pending_.front();
    pending_.pop_front();
    if (auto operation = oldest.lock()) {
        Deliver(operation, std::move(response));
    }
    return true;
}

void ScriptedHttpClient::Deliver(const std::shared_ptr<HttpOperation>& operation,
                                 HttpResponse response) {
    std::weak_ptr<HttpOperation> weak = operation;
    Engine::Current().Post([weak, response = std::move(response)]() mutable {
        if (auto live = weak.lock()) {
            live->Complete(std::move(response));
        }
    });
}

HttpResponse ScriptedHttpClient::Ok(std::string body, int status) {
    return {HttpOutcome::Success, status, std::move(body), {}};
}

HttpResponse ScriptedHttpClient::Status(int status, std::string body) {
    // Here 399 is still a Success and 400 a ProtocolError, while Ok reports Success for whatever
    // status it is given.
    HttpOutcome outcome = status >= 400 ? HttpOutcome::ProtocolError : HttpOutcome::Success;
    return {outcome, status, std::move(body), {}};
}

HttpResponse ScriptedHttpClient::Unreachable() {
    return {HttpOutcome::ConnectionError, 0, {}, "unreachable"};
}

}  // namespace sevenfold
