/*
 * Runs leaderboard client code against a live service process and reads back what it leaves on a
 * headless screen. LeaderboardService starts the program in a temporary directory and watches its
 * log until a port is announced, after which BaseUrl() is usable. ClientScreen builds the elements
 * a routine works on, steps frames until the routine ends and turns the rows into strings to
 * compare. The two share no state, so a test can use either alone.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildProcess.hpp"
#include "common/TempDir.hpp"
#include "online/IOtherOptions.hpp"
#include "platform/Button.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace sevenfold::test {

inline constexpr const char* kServiceKey = "client-test-key-0123456789abcdefghij";

// The real leaderboard service (build/bin/sevenfold-leaderboard) on a free loopback port with
// a fresh SQLite file and the test key, for as long as the object lives.
class LeaderboardService {
public:
    LeaderboardService() : log_(dir_.Path() / "service.log") {
        const std::string program = std::string(SEVENFOLD_BIN_DIR) + "/sevenfold-leaderboard";
        const std::string data = (dir_.Path() / "data").string();
        // Port 0 lets the system pick a free port, so the number is known only from the log. The
        // home and XDG variables replace the test's own values, keeping files placed by them
        // inside the temporary directory.
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{program, "--listen", "127.0.0.1:0", "--database",
                                     "sqlite:" + (dir_.Path() / "scores.sqlite3").string()},
            std::vector<std::string>{"HOME=" + dir_.Path().string(), "XDG_DATA_HOME=" + data,
                                     "XDG_CONFIG_HOME=" + data,
                                     std::string("SEVENFOLD_LEADERBOARD_KEY=") + kServiceKey,
                                     "SEVENFOLD_LEADERBOARD_RATE_LIMIT_PER_SECOND=0"},
            log_);
        const std::string first = "listening on 127.0.0.1:";
        // At most 1000 polls 10 ms apart, so about 10 s; a child that exits early ends the wait at
        // once.
        for (int i = 0; i < 1000 && child_->Running(); ++i) {
            const std::string text = Log();
            const std::size_t at = text.find(first);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port_ = std::stoi(text.substr(at + first.size()));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Not fatal: the object still gets built, with port_ left at -1.
        ADD_FAILURE() << "the service did not start: " << Log();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
    std::string Log() const {
        std::ifstream in(log_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Declared first because log_ is built from it, and destroyed last, after child_ has killed
    // the process working in it.
    TempDir dir_;
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> child_;
    int port_ = -1;
};

// A row like the shipped one: a background and three texts (order, name, total).
inline RowTemplate TestRow() {
    return RowTemplate("Row", [](Element& root) -> Component& {
        Image& background = root.AddComponent<Image>();
        // ClientScreen::Rows() finds the labels by these names and uses them unchecked, so both
        // lists must match.
        for (const char* name : {"Order", "Name", "Total"}) {
            root.CreateChild(name).AddComponent<Text>().SetColor({1, 1, 1, 1});
        }
        return background;
    });
}

// Adds no behaviour; it gives routines a component to run on.
class RoutineHost : public Component {};

// The handles a leaderboard routine switches, built by code on a headless screen, and a way to
// run a routine to its end.
struct ClientScreen {
    explicit ClientScreen(HeadlessRunner& runner) : runner(runner) {
        Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Screen");
        host = &root.AddComponent<RoutineHost>();
        const auto panel = [&root](const char* name, bool shown) {
            Element& element = root.CreateChild(name);
            element.SetActive(shown);
            return &element;
        };
        loading = panel("Loading", false);
        list = panel("List", false);
        retry = panel("Retry", false);
        noConnection = panel("NoConnection", false);
        errorPanel = panel("ErrorPanel", false);
        rows = panel("Rows", true);
        login = panel("Login", true);
        loginWaiting = panel("LoginWaiting", false);
        changeName = &root.CreateChild("ChangeName").AddComponent<Button>();
        error = &root.CreateChild("Error").AddComponent<Text>();
        panels = {panel("Panel0", false), panel("Panel1", false), panel("Panel2", false)};
        runner.Frame();
    }

    // Starts the routine and runs frames until it ends (at most 15 s of real time).
    void Run(TimedRoutine routine) {
        const RoutineHandle handle = host->StartRoutine(std::move(routine));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The limit is wall-clock time, as replies come from another process; the short sleep
        // keeps the loop from spinning.
        while (handle.IsRunning() && std::chrono::steady_clock::now() < giveUp) {
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this function, so the calling test carries on after it.
        ASSERT_FALSE(handle.IsRunning()) << "the routine did not end within 15 s";
    }

    // The texts of the rows now shown, "order name total" each, and whether each is red.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& row : rows->Children()) {
            if (!row->IsAlive()) {
                continue;
            }
            // For example "Row: 1 abc 300 (red)" for an element named "Row".
            std::string line = row->Name() + ":";
            for (const char* label : {"Order", "Name", "Total"}) {
                line += " " + row->FindChild(label)->GetComponent<Text>()->Value();
            }
            const ColorRgba color = row->FindChild("Name")->GetComponent<Text>()->Color();
            // Only the name's colour is compared, and exactly: opaque pure red counts, a near
            // shade does not.
            if (color == ColorRgba{1, 0, 0, 1}) {
                line += " (red)";
            }
            out.push_back(line);
        }
        return out;
    }

    // Held by reference, so the runner must outlive this struct.
    HeadlessRunner& runner;
    RoutineHost* host = nullptr;
    Element *loading, *list, *retry, *noConnection, *errorPanel, *rows, *login, *loginWaiting;
    Button* changeName = nullptr;
    Text* error = nullptr;
    PanelList panels;
};

}  // namespace sevenfold::test
