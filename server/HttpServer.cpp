#include "server/HttpServer.hpp"

#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace sevenfold::server {
namespace {

using Clock = std::chrono::steady_clock;

// When the request on this worker thread began (its headers read).
thread_local Clock::time_point requestStart;

constexpr const char* kJson = "application/json";

// Appends `text`'s first `limit` bytes, a control character (a decoded %0A) shown as '?' so
// that a path can never forge a line of its own.
void AppendPrintable(std::string& out, std::string_view text, std::size_t limit) {
    for (const char c : text.substr(0, limit)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
}

void LogLine(RequestLog& log, const httplib::Request& request, const httplib::Response& response) {
    thread_local std::string line;
    line.clear();
    AppendPrintable(line, request.method.empty() ? "-" : request.method, 16);
    line += ' ';
    AppendPrintable(line, request.path, 300);
    char tail[48];
    int length = 0;
    if (requestStart == Clock::time_point()) {
        // Refused by the library before its headers were whole: there is no start to time.
        length = std::snprintf(tail, sizeof tail, " %d -\n", response.status);
    } else {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - requestStart);
        length = std::snprintf(tail, sizeof tail, " %d %lldus\n", response.status,
                               static_cast<long long>(micros.count()));
    }
    line.append(tail, static_cast<std::size_t>(std::max(length, 0)));
    log.Add(line);
    requestStart = Clock::time_point();
}

void Send(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    if (!reply.body.empty()) {
        response.set_content(reply.body, kJson);
    }
}

// The library would read on after an answer, whatever its Connection header says; a body
// writer that reports failure once the answer is out makes it close the connection.
void CloseAfterAnswer(const httplib::Request& request, httplib::Response& response) {
    response.set_content_provider("text/plain",
                                  [](std::size_t, httplib::DataSink&) { return false; });
    auto& headers = const_cast<httplib::Request&>(request).headers;
    headers.erase("Connection");
    headers.emplace("Connection", "close");
}

// The body of a refused request may still be on its way: the connection is closed after the
// answer, so that those bytes are never read as a request of their own.
void Refuse(const httplib::Request& request, httplib::Response& response, int status) {
    response.status = status;
    CloseAfterAnswer(request, response);
}

}  // namespace

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    const std::size_t length = std::max(a.size(), b.size());
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= x ^ y;
    }
    return difference == 0;
}

HttpServer::HttpServer(LeaderboardService& service, const ServerSettings& settings)
    : service_(service),
      settings_(settings),
      limiter_(settings.rateLimitPerSecond, settings.rateLimitBurst),
      http_(std::make_unique<httplib::Server>()) {
    Route();
}

HttpServer::~HttpServer() = default;

std::string HttpServer::ClientAddress(const std::string& peer,
                                      const std::string& forwardedFor) const {
    const bool trusted = std::find(settings_.trustedProxies.begin(), settings_.trustedProxies.end(),
                                   peer) != settings_.trustedProxies.end();
    if (!trusted || forwardedFor.empty()) {
        return peer;
    }
    // The proxy appends the address it saw: the last entry is the one it vouches for.
    std::string last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? peer : last;
}

void HttpServer::Route() {
    httplib::Server& http = *http_;
    http.set_tcp_nodelay(true);
    http.set_read_timeout(settings_.readTimeoutSeconds);
    http.set_write_timeout(settings_.writeTimeoutSeconds);
    http.set_keep_alive_timeout(settings_.idleTimeoutSeconds);
    http.set_keep_alive_max_count(100000);
    http.set_payload_max_length(kMaxBodyBytes);
    const int threads = settings_.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        LogLine(log_, request, response);
    });
    // A request the library itself refused (headers too long or malformed) leaves the rest of
    // the connection's bytes unparsed: nothing after it can be trusted to start a request.
    const httplib::Server::HandlerWithResponse closeAfterALibraryRefusal =
        [](const httplib::Request& request, httplib::Response& response) {
            if (requestStart == Clock::time_point()) {
                CloseAfterAnswer(request, response);
            }
            return httplib::Server::HandlerResponse::Unhandled;
        };
    http.set_error_handler(closeAfterALibraryRefusal);

    const std::string base = settings_.basePath;
    const std::string listPrefix = base + "/scorelist/";
    http.set_pre_routing_handler([this, listPrefix](const httplib::Request& request,
                                                    httplib::Response& response) {
        requestStart = Clock::now();
        if (request.path == "/healthz") {
            response.set_content("ok\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.has_header("Transfer-Encoding")) {
            Refuse(request, response, 411);
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string length = request.get_header_value("Content-Length");
        if (length.size() > 9 || length.find_first_not_of("0123456789") != std::string::npos) {
            Refuse(request, response, length.size() > 9 ? 413 : 400);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!length.empty() && std::stoul(length) > kMaxBodyBytes) {
            Refuse(request, response, 413);
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string client =
            ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"));
        if (!limiter_.Allow(client)) {
            Refuse(request, response, 429);
            response.set_header("Retry-After", "1");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.get_header_value_count("brisko-api-key") != 1 ||
            !ConstantTimeEquals(request.get_header_value("brisko-api-key"), settings_.key)) {
            Refuse(request, response, 401);
            return httplib::Server::HandlerResponse::Handled;
        }
        // The score list has no body: answered here, without a pattern match.
        if (request.method == "GET" && request.path.rfind(listPrefix, 0) == 0) {
            const std::string_view rest = std::string_view(request.path).substr(listPrefix.size());
            const std::size_t slash = rest.find('/');
            if (slash == std::string_view::npos) {
                response.status = 404;
                return httplib::Server::HandlerResponse::Handled;
            }
            int page = 0;
            if (request.has_param("page")) {
                const std::string text = request.get_param_value("page");
                page = text.size() <= 9 && !text.empty() &&
                               text.find_first_not_of("0123456789") == std::string::npos
                           ? std::stoi(text)
                           : -1;
            }
            Send(response, service_.ScoreList(rest.substr(0, slash), rest.substr(slash + 1), page));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Post(base + "/score",
              [this](const httplib::Request& request, httplib::Response& response) {
                  Send(response, service_.Score(request.body));
              });
    http.Post(base + "/user", [this](const httplib::Request& request, httplib::Response& response) {
        Send(response, service_.User(request.body));
    });
}

bool HttpServer::Bind(std::string& error) {
    // The library listens with a backlog of 5, so a burst of clients connecting at once (a
    // load balancer's pool, many players after a match) overflows it and connections are lost.
    // The socket is noted while it is made and listened on again with the system's backlog.
    int socket = -1;
    // Address reuse lets a restart listen at once; port sharing, the library's default, would
    // let a second instance on the same port take half of the requests instead of failing.
    http_->set_socket_options([&socket](int fd) {
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        socket = fd;
    });
    if (settings_.listenPort == 0) {
        port_ = http_->bind_to_any_port(settings_.listenHost);
    } else {
        port_ = http_->bind_to_port(settings_.listenHost, settings_.listenPort)
                    ? settings_.listenPort
                    : -1;
    }
    if (port_ <= 0) {
        error =
            "cannot listen on " + settings_.listenHost + ":" + std::to_string(settings_.listenPort);
        return false;
    }
    if (socket >= 0) {
        ::listen(socket, SOMAXCONN);
    }
    return true;
}

void HttpServer::Run() {
    http_->listen_after_bind();
    log_.Flush();
}

bool HttpServer::Running() const {
    return http_->is_running();
}

void HttpServer::Stop() {
    http_->stop();
}

}  // namespace sevenfold::server
