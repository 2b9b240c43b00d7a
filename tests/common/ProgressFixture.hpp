#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/Services.hpp"
#include "progress/BoostersController.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

// Keeps the log lines written while it lives, instead of printing them.
class LogCapture {
public:
    LogCapture()
        : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
              lines.emplace_back(level, std::string(line));
          })) {}
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Number of lines at `level` that contain every fragment.
    int Count(LogLevel level, std::initializer_list<std::string_view> fragments = {}) const {
        int count = 0;
        for (const auto& [lineLevel, line] : lines) {
            bool all = lineLevel == level;
            for (std::string_view fragment : fragments) {
                all = all && line.find(fragment) != std::string::npos;
            }
            count += all ? 1 : 0;
        }
        return count;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    Log::Sink previous_;
};

// Each test gets an empty in-memory store as the device store, fresh single instances (loaded
// on first use from that store) and the log captured.
class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() {
        Services::SetStore(&store);
        ResetInstances();
    }

    ~ProgressFixture() override {
        ResetInstances();
        Services::SetStore(nullptr);
    }

    // As after a restart of the app: the next use loads everything again from the store.
    static void ResetInstances() {
        ThemeController::ResetForTests();
        BoostersController::ResetForTests();
        UserProgress::ResetForTests();
    }

    MemoryStore store;
    LogCapture log;
};

}  // namespace sevenfold
