#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sevenfold::test {

// A program started by a test: no shell, its own environment additions, its standard output
// and error written to a file. Killed (and reaped) when the object goes.
class ChildProcess {
public:
    // Starts `argv[0]` (found on PATH) with the environment of the test plus `extraEnv`
    // ("NAME=value"; a name given with no '=' is removed). Output and errors go to `log`;
    // `descriptor3`, when given, is a file opened for writing as the child's descriptor 3.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const std::filesystem::path& log,
                 const std::optional<std::filesystem::path>& descriptor3 = std::nullopt) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            bool replaced = false;
            for (const std::string& extra : extraEnv) {
                const std::string name = extra.substr(0, extra.find('='));
                replaced = replaced || entry.rfind(name + "=", 0) == 0;
            }
            if (!replaced) {
                env.push_back(entry);
            }
        }
        for (const std::string& extra : extraEnv) {
            if (extra.find('=') != std::string::npos) {
                env.push_back(extra);
            }
        }
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (descriptor3) {
            posix_spawn_file_actions_addopen(&actions, 3, descriptor3->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (Running()) {
            kill(pid_, SIGKILL);
            Wait(std::chrono::seconds(5));
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0 || status_) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            return false;
        }
        return true;
    }
    void Signal(int signal) {
        if (Running()) {
            kill(pid_, signal);
        }
    }
    // The exit status, or nothing when it is still running after `timeout` (or was killed by
    // a signal: -signal).
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!status_) {
            return std::nullopt;
        }
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -WTERMSIG(*status_);
    }

    // Runs a program to its end (at most `timeout`) and answers its exit status.
    static std::optional<int> Run(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& extraEnv,
                                  const std::filesystem::path& log,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        ChildProcess child(argv, extraEnv, log);
        return child.Wait(timeout);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace sevenfold::test
