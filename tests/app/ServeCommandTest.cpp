#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/commands/ServeCommand.h"
#include "support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `pinflow serve` on a folder, its output in a file; the port is read from its first line.
class ServeRun {
public:
    explicit ServeRun(const std::filesystem::path& folder, const std::filesystem::path& output) : output_(output) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(output.c_str(), "w", stdout);
            ::execl(PINFLOW_BINARY, PINFLOW_BINARY, "serve", "--port", "0", "--folder", folder.c_str(), nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            const std::string text = readFile(output_);
            if (const auto at = text.find("http://127.0.0.1:"); at != std::string::npos && text.find("stop with") != std::string::npos)
                port_ = std::stoi(text.substr(at + 17));
        }
    }
    ~ServeRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    std::string output() const { return readFile(output_); }
    // Sends the signal and waits for the end, up to a guard against a hang; the exit status, or -1.
    int stopWith(int signal) {
        ::kill(pid_, signal);
        for (int i = 0; i < 400; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return -1;
    }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool ended_ = false;
};

TEST(ServeCommandTest, ServesOnlyFilesReallyInsideItsFolderAndLogsOneLineARequest) {
    testing_support::TempDir dir;
    dir.write("outside/secret.xml", "<secret/>");
    dir.write("folder/doc.xml", "<doc host=\"{host}\"/>");
    std::filesystem::create_symlink(dir.path() / "outside/secret.xml", dir.path() / "folder/link.xml");
    dir.write("folder/notes.txt", "not a served type");
    ServeRun serve(dir.path() / "folder", dir.path() / "out.txt");
    ASSERT_GT(serve.port(), 0) << serve.output();

    httplib::Client client("127.0.0.1", serve.port());
    const auto doc = client.Get("/doc.xml");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->status, 200);
    EXPECT_EQ(doc->body, "<doc host=\"http://127.0.0.1:" + std::to_string(serve.port()) + "\"/>");
    for (const char* path : {"/link.xml", "/../outside/secret.xml", "/notes.txt", "/missing.xml"}) {
        const auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
    client.Get("/x%0apinflow%20serve:%20200%20/forged.xml");

    EXPECT_EQ(serve.stopWith(SIGTERM), 0);
    const std::string log = serve.output();
    EXPECT_THAT(log, HasSubstr("pinflow serve: 404 /x%0Apinflow serve: 200 /forged.xml\n"));
    EXPECT_THAT(log, Not(HasSubstr("\npinflow serve: 200 /forged")));
}

TEST(ServeCommandTest, StopsOnEachQuitSignal) {
    for (int signal : {SIGINT, SIGTERM}) {
        testing_support::TempDir dir;
        dir.write("folder/doc.xml", "<doc/>");
        ServeRun serve(dir.path() / "folder", dir.path() / "out.txt");
        ASSERT_GT(serve.port(), 0) << serve.output();
        EXPECT_EQ(serve.stopWith(signal), 0) << "signal " << signal;
    }
}

TEST(ServeCommandTest, ControlBytesInALoggedPathAreWrittenAsEscapes) {
    EXPECT_EQ(app::ServeCommand::printable("/a\nb\r\x1b[2J%41"), "/a%0Ab%0D%1B[2J%2541");
    EXPECT_EQ(app::ServeCommand::printable("/plain/path.xml"), "/plain/path.xml");
}

}  // namespace
