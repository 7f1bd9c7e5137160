/*
 * Exercises both halves of desktop notifications: the scheduler, called in this process, and the
 * game binary's show command, run as a child. The fixture puts scripts first on PATH, each
 * appending to its own .args file, and calls() turns such a file back into argument lists. In the
 * second test the schedule passes between the processes through progress.db in the data folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/notifications/NotificationScheduler.h"
#include "platform/store/SqliteStore.h"
#include "support/TestWorld.h"

// The desktop's side of notifications with stand-ins for the service manager and the
// notification tool on PATH, which write down every argument they get. The texts are the kind a
// shell would act on: they must arrive as they are, and only where they belong.

namespace {

const char* kHostileText = " $(touch pwned) `touch pwned`; \"quoted\" 'single' %n $HOME";

class DesktopNotificationsTest : public testing::Test {
protected:
    DesktopNotificationsTest() {
        for (const char* tool : {"systemd-run", "systemctl", "notify-send"}) {
            // One argument goes on each line and --- ends a call, so calls() can only read back
            // arguments that hold no newline and are not --- themselves.
            const auto file = dir.write(std::string("bin/") + tool,
                                        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                                            (dir.path() / tool).string() + ".args\"\necho --- >> \"" +
                                            (dir.path() / tool).string() + ".args\"\n");
            chmod(file.c_str(), 0755);
        }
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer from getenv. The old folders stay
        // on PATH behind the scripts, so touch would be found if the message were ever executed.
        oldPath = path ? path : "";
        setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    ~DesktopNotificationsTest() override { setenv("PATH", oldPath.c_str(), 1); }

    // The arguments of each call of a stand-in.
    std::vector<std::vector<std::string>> calls(const char* tool) {
        std::ifstream in(dir.path() / (std::string(tool) + ".args"));
        std::vector<std::vector<std::string>> out(1);
        for (std::string line; std::getline(in, line);) {
            if (line == "---") out.emplace_back();
            else out.back().push_back(line);
        }
        // Every --- opens another list, so the last one is an empty leftover: two calls give three
        // lists before this. A tool that was never called has no file, and the result is empty.
        out.pop_back();
        return out;
    }
    static platform::LocalNotification notification(int id) {
        platform::LocalNotification n;
        n.id = id;
        n.delay = std::chrono::hours(2);
        n.title = "Pinflow";
        n.message = kHostileText;
        return n;
    }

    testing_support::TempDir dir;
    std::string oldPath;
};

TEST_F(DesktopNotificationsTest, EachNotificationBecomesATimerThatCarriesNoTextAndCancelStopsIt) {
    platform::SqliteStore store(dir.path() / "progress.db");
    platform::DesktopNotificationScheduler scheduler(store, "/opt/pinflow/pinflow", dir.path() / "data");
    scheduler.schedule(notification(42));
    const auto runs = calls("systemd-run");
    ASSERT_EQ(runs.size(), 1u);
    // The two hours become 7200s, and id 42 appears in both the unit name and the show command.
    // The title and message are absent, so the show command has to get them from the store.
    const std::vector<std::string> expected = {"--user", "--quiet", "--collect", "--unit=pinflow-notification-42",
                                               "--on-active=7200s", "--timer-property=AccuracySec=1min", "--",
                                               "/opt/pinflow/pinflow", "notifications", "show", "42", "--data-dir",
                                               (dir.path() / "data").string()};
    EXPECT_EQ(runs[0], expected);
    EXPECT_TRUE(scheduler.scheduled().at(0).handedToDesktop);

    scheduler.cancelAll();
    const auto stops = calls("systemctl");
    ASSERT_FALSE(stops.empty());
    // Only the last call is compared, which leaves room for other systemctl calls before it.
    EXPECT_EQ(stops.back(), (std::vector<std::string>{"--user", "stop", "pinflow-notification-42.timer"}));
    EXPECT_TRUE(scheduler.scheduled().empty());
}

TEST_F(DesktopNotificationsTest, TheShowCommandPutsTheTextsOnTheDesktopAsTheyAreAndTakesThemOffTheSchedule) {
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    {
        // The inner scope closes this store before the child process opens the same database.
        platform::SqliteStore store(data / "progress.db");
        platform::NotificationScheduler schedule(store);  // kept only, as a headless run keeps it
        schedule.schedule(notification(7));
    }
    // Runs inside the temporary folder, so an executed touch would leave its file exactly where
    // the check below looks. The paths stand in single quotes and must not contain one.
    const std::string command = "cd '" + dir.path().string() + "' && '" + std::string(PINFLOW_BINARY) +
                                "' notifications show 7 --data-dir '" + data.string() + "' > out.txt 2>&1";
    const int status = std::system(command.c_str());
    // The exit code below has a meaning only if the child ended normally rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto shown = calls("notify-send");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"--app-name=Pinflow", "--urgency=critical", "--", "Pinflow", kHostileText}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));

    // Opened afresh to read what the child process left behind: showing the notification must also
    // have removed it.
    platform::SqliteStore store(data / "progress.db");
    EXPECT_TRUE(platform::NotificationScheduler(store).scheduled().empty());
}

}  // namespace
