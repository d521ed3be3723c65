// The store under a game process that dies or runs out of disk. Each case
// forks a child that does the writing, so the failure hits a real process and
// the test itself carries on to inspect the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "engine/prefs/preferences.h"
#include "tests/prefs/prefs_test_support.h"

namespace mh {
namespace {

using namespace prefs_test;
using testing::HasSubstr;

// A child process that runs `body` with the writing end of a pipe and exits;
// its stderr goes to a second pipe (a pipe is no file, so no file size limit
// stops it). Nothing of the test framework runs in the child.
class Child {
public:
    explicit Child(const std::function<void(int out)>& body) {
        int out[2];
        int err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(out[0]);
            ::close(err[0]);
            ::dup2(err[1], STDERR_FILENO);
            body(out[1]);
            ::_exit(0);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill();
            wait();
        }
        ::close(out_);
        ::close(err_);
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    // The next int the child wrote, or nothing once the pipe is closed.
    std::optional<int> next() {
        int value = 0;
        size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = ::read(out_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n <= 0) {
                return std::nullopt;
            }
            got += static_cast<size_t>(n);
        }
        return value;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }
    // Everything the child wrote to stderr; call once it has exited.
    std::string stderrText() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(err_, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
};

void send(int out, int value) {
    [[maybe_unused]] const ssize_t n = ::write(out, &value, sizeof value);
}

TEST(PreferencesCrash, CounterStoredBeforeSigkillIsThere) {
    const fs::path file = freshTestDir() / "prefs.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // The first round dies within a few milliseconds, likely while the file
    // is still being created; the later ones mid-stream, each continuing the
    // counter the last one left behind.
    int reported = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int killAfter =
            round == 0 ? 0 : std::uniform_int_distribution<int>(1, 3000)(random);
        Child child([&](int out) {
            PrefsOpenResult opened = openPreferencesFile(file.string());
            if (!opened.store) {
                return;
            }
            for (int i = opened.store->getInt("counter") + 1; i < 1'000'000; ++i) {
                opened.store->setInt("counter", i);
                send(out, i);
            }
        });
        ASSERT_TRUE(child.started());
        if (round == 0) {
            const int delayUs = std::uniform_int_distribution<int>(0, 3000)(random);
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        }
        for (int seen = 0; seen < killAfter; ++seen) {
            const std::optional<int> value = child.next();
            ASSERT_TRUE(value) << "the child stopped writing, status " << child.wait() << ": "
                               << child.stderrText();
            reported = *value;
        }
        child.kill();
        child.wait();
        // Values already in the pipe were returned by setInt before the kill too.
        while (const std::optional<int> value = child.next()) {
            reported = *value;
        }

        PrefsOpenResult reopened = openPreferencesFile(file.string());
        ASSERT_EQ(reopened.error, "");
        const int stored = reopened.store->getInt("counter");
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);  // at most the write the kill cut off from the pipe
        reopened.store.reset();
        EXPECT_EQ(querySql(file, "PRAGMA quick_check"), "ok");
        reported = stored;
    }
}

TEST(PreferencesCrash, WritesRefusedByTheDiskKeepTheFileAndTheSessionValue) {
    const fs::path file = freshTestDir() / "prefs.sqlite3";

    Child child([&](int out) {
        PrefsOpenResult opened = openPreferencesFile(file.string());
        if (!opened.store) {
            std::fputs(opened.error.c_str(), stderr);
            return;
        }
        opened.store->setInt("levelTruckGame2", 7);
        // No byte may be written to any file from here on, as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        for (int coins = 1; coins <= 3; ++coins) {
            opened.store->setInt("CoinGame3", coins);
        }
        opened.store->setInt("levelTruckGame2", 8);
        send(out, opened.store->getInt("CoinGame3"));
        send(out, opened.store->getInt("levelTruckGame2"));
    });
    ASSERT_TRUE(child.started());
    const std::optional<int> coins = child.next();
    const std::optional<int> level = child.next();
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(coins, 3);
    EXPECT_EQ(level, 8);

    const std::string logged = child.stderrText();
    EXPECT_THAT(logged, HasSubstr("'" + file.string() + "': cannot save 'CoinGame3' ("));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;

    PrefsOpenResult reopened = openPreferencesFile(file.string());
    ASSERT_EQ(reopened.error, "");
    EXPECT_EQ(reopened.store->getInt("levelTruckGame2"), 7);
    reopened.store.reset();
    EXPECT_EQ(querySql(file, "PRAGMA quick_check"), "ok");
}

}  // namespace
}  // namespace mh
