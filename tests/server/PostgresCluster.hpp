#pragma once

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <glob.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace sevenfold::test {

// A throw-away PostgreSQL cluster for the tests of this binary: made with initdb in a temporary
// folder, run by an unprivileged user when the tests run as root (PostgreSQL refuses root), on a
// Unix socket in that folder only. Each test gets a schema of its own.
class PostgresCluster {
public:
    // The cluster, started on first use; nothing when it cannot run (see SkipReason).
    static PostgresCluster* Shared() {
        static std::unique_ptr<PostgresCluster> cluster = Start();
        return cluster && cluster->ready_ ? cluster.get() : nullptr;
    }
    static std::string& SkipReason() {
        static std::string reason;
        return reason;
    }

    // A database URL whose tables live in a fresh, empty schema.
    std::string NewDatabaseUrl() {
        static std::atomic<int> next = 0;
        const std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(next++);
        PGconn* connection = PQconnectdb(BaseUrl().c_str());
        PQclear(PQexec(connection, ("CREATE SCHEMA " + schema).c_str()));
        PQfinish(connection);
        return BaseUrl() + "&options=-csearch_path%3D" + schema;
    }

    // Whether the PostgreSQL programs are installed at all (else the tests skip).
    static bool Installed() {
        glob_t found{};
        ::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found);
        const bool installed = found.gl_pathc > 0;
        globfree(&found);
        return installed;
    }

    // A cluster that did not start keeps its folder for a look at its logs.
    ~PostgresCluster() {
        if (ready_) {
            Run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop > /dev/null 2>&1");
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

private:
    std::string BaseUrl() const { return "postgresql:///postgres?host=" + dir_ + "&user=postgres"; }

    int Run(const std::string& command) const {
        const std::string wrapped = runAs_.empty() ? command : runAs_ + " sh -c '" + command + "'";
        return std::system(wrapped.c_str());
    }

    static std::unique_ptr<PostgresCluster> Start() {
        glob_t found{};
        ::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found);
        if (found.gl_pathc == 0) {
            globfree(&found);
            SkipReason() =
                "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); "
                "scripts/setup installs it";
            return nullptr;
        }
        auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster());
        cluster->bin_ = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
        globfree(&found);
        char pattern[] = "/tmp/sevenfold-pg-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            SkipReason() = "cannot make a temporary folder for PostgreSQL";
            return nullptr;
        }
        cluster->dir_ = pattern;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || chown(pattern, nobody->pw_uid, nobody->pw_gid) != 0) {
                SkipReason() = "running as root without a user \"nobody\" to run PostgreSQL";
                return cluster;
            }
            cluster->runAs_ = "runuser -u nobody --";
        }
        const std::string& d = cluster->dir_;
        const std::string& b = cluster->bin_;
        if (cluster->Run(b + "/initdb -D " + d + "/data -U postgres -A trust -E UTF8 --locale=C " +
                         "--no-sync > " + d + "/initdb.log 2>&1") != 0 ||
            cluster->Run(b + "/pg_ctl -D " + d + "/data -l " + d + "/server.log -w -o \"-k " + d +
                         " -c listen_addresses= -F -c max_connections=300\" start > /dev/null "
                         "2>&1") != 0) {
            SkipReason() = "the PostgreSQL test cluster did not start; see " + d;
            return cluster;
        }
        cluster->ready_ = true;
        return cluster;
    }

    PostgresCluster() = default;

    std::string bin_;
    std::string dir_;
    std::string runAs_;
    bool ready_ = false;
};

}  // namespace sevenfold::test
