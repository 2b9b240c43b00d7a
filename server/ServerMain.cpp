/*
 * Takes the program from its arguments to its exit status, in steps that each end it early on
 * failure. The settings choose a store, which either feeds the CSV export or backs the service
 * behind the HTTP server. While http.Run serves on the calling thread, a second thread waits for
 * the stop signals; the two meet in the done flag and in http.Stop.
 */
#include "server/ServerMain.hpp"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/CommandLine.hpp"
#include "server/CsvExport.hpp"
#include "server/HttpServer.hpp"
#include "server/LeaderboardService.hpp"
#include "server/OpenStore.hpp"

namespace sevenfold::server {
namespace {

void Say(const std::string& text) {
    std::cerr << "sevenfold-leaderboard: " << text << std::endl;
}

}  // namespace

int ServerMain(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args, ProcessEnvironment());
    if (line.command == CommandLine::Command::Help) {
        std::cout << HelpText();
        return 0;
    }
    if (!line.error.empty()) {
        Say(line.error);
        Say("see sevenfold-leaderboard --help");
        return 2;
    }
    if (!line.warning.empty()) {
        Say(line.warning);
    }
    const ServerSettings& settings = line.settings;

    // Signals go to one waiting thread, never to the workers.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Threads inherit this mask, so it is set before OpenStore or the server can start one. A
    // thread with these signals unblocked could receive one and end the process by the default
    // action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // An export reads what is there: a mistyped path must not become an empty database.
    if (line.command == CommandLine::Command::Export &&
        settings.database.rfind("sqlite:", 0) == 0) {
        // Skips the 7 characters of "sqlite:".
        const std::string path = settings.database.substr(7);
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) {
            Say("nothing to export: no database at " + path);
            return 1;
        }
    }
    std::string error;
    std::unique_ptr<ScoreStore> store =
        OpenStore(settings.database, settings.databaseConnections, error);
    if (!store) {
        Say(error);
        return 1;
    }
    if (line.command == CommandLine::Command::Export) {
        return WriteCsv(*store, std::cout) ? 0 : 1;
    }

    LeaderboardService service(*store, settings.gameTypes, settings.pageSize);
    HttpServer http(service, settings);
    if (!http.Bind(error)) {
        Say(error);
        return 1;
    }
    // An IPv6 host gets its brackets back, so that ::1 with port 8640 prints as [::1]:8640.
    const bool ipv6 = settings.listenHost.find(':') != std::string::npos;
    std::cout << "listening on " << (ipv6 ? "[" + settings.listenHost + "]" : settings.listenHost)
              << ":" << http.Port() << std::endl;
    Say("database " + DatabaseForLog(settings.database) + (settings.dev ? ", dev mode" : ""));

    std::atomic<bool> done = false;
    std::thread stopper([&] {
        timespec tick{0, 100'000'000};
        while (!done) {
            siginfo_t info;
            // Waits 100 ms at most, so that the loop also notices done when Run returns without a
            // signal.
            if (sigtimedwait(&signals, &info, &tick) > 0) {
                Say("stopping after the requests in flight");
                // Repeated until Run has returned, in case the signal came before it started.
                while (!done) {
                    http.Stop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        }
    });
    http.Run();
    // Ends both loops of the stopper; without it the join would wait forever.
    done = true;
    stopper.join();
    Say("stopped");
    return 0;
}

}  // namespace sevenfold::server
