#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/ChildProcess.hpp"

namespace sevenfold::test {

// An X server of its own (Xvfb) on a display number the server picks among the free ones, so
// window tests run side by side and in CI. Stopped when the object goes.
class VirtualDisplay {
public:
    // `folder` receives the server's log and its display number; `screen` is WxHxDEPTH.
    explicit VirtualDisplay(const std::filesystem::path& folder,
                            const std::string& screen = "720x1280x24") {
        const auto numberFile = folder / "display-number";
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten",
                                     "tcp"},
            std::vector<std::string>{}, folder / "xvfb.log", numberFile);
        // The server writes its number once it accepts clients.
        for (int i = 0; i < 1000 && server_->Running(); ++i) {
            std::ifstream in(numberFile);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (!text.empty() && text.back() == '\n') {
                name_ = ":" + text.substr(0, text.size() - 1);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool Ready() const { return !name_.empty(); }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace sevenfold::test
