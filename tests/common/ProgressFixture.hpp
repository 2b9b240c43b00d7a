#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/BoostersController.hpp"
#include "economy/UserProgress.hpp"
#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

// Each test gets an empty in-memory store as the device store, fresh single instances (loaded
// on first use from that store) and the log captured.
class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() {
        Services::SetStore(&store);
        ResetInstances();
        previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            logLines.emplace_back(level, std::string(line));
        });
    }

    ~ProgressFixture() override {
        ResetInstances();
        Log::SetSink(std::move(previousSink));
        Services::SetStore(nullptr);
    }

    // As after a restart of the app: the next use loads everything again from the store.
    static void ResetInstances() {
        BoostersController::ResetForTests();
        UserProgress::ResetForTests();
    }

    // Number of lines at `level` that contain every fragment.
    int CountLogged(LogLevel level, std::initializer_list<std::string_view> fragments = {}) const {
        int count = 0;
        for (const auto& [lineLevel, line] : logLines) {
            bool all = lineLevel == level;
            for (std::string_view fragment : fragments) {
                all = all && line.find(fragment) != std::string::npos;
            }
            count += all ? 1 : 0;
        }
        return count;
    }

    MemoryStore store;
    std::vector<std::pair<LogLevel, std::string>> logLines;

private:
    Log::Sink previousSink;
};

}  // namespace sevenfold
