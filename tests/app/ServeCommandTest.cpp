/*
 * Runs the real program's serve command as a child process on temporary folders and checks it over
 * HTTP, by its log and by its exit status. ServeRun forks the child with its standard output in a
 * file, and its constructor returns once the port was read from there, the child has ended or the
 * wait has run out. Tests therefore check the port first, then send requests, stop the child and
 * read the log last. The escaping of logged paths is also tested directly, without a process.
 */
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

#include "app/serve/FileServer.h"
#include "support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// A file that cannot be opened gives an empty string, so polling before the child has created its
// output simply finds nothing yet.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `pinflow serve` on a folder, its output in a file; the port is read from its first line.
class ServeRun {
public:
    ServeRun(const std::filesystem::path& folder, const std::filesystem::path& output,
             const std::filesystem::path& program = PINFLOW_BINARY)
        : output_(output) {
        // Port 0 lets the system choose a free port, so runs side by side do not collide. If exec
        // fails, _exit ends the child at once, without running the exit handlers it inherited from
        // the test program.
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(output.c_str(), "w", stdout);
            ::execl(program.c_str(), program.c_str(), "serve", "--port", "0", "--folder", folder.c_str(), nullptr);
            ::_exit(127);
        }
        // Up to 200 looks 25 ms apart, about five seconds. The child's end is checked before the
        // file is read, so the last words of a child that has just ended are still seen in that
        // pass.
        for (int i = 0; i < 200 && port_ == 0 && !ended_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
            const std::string text = readFile(output_);
            if (const auto at = text.find("http://127.0.0.1:"); at != std::string::npos && text.find("stop with") != std::string::npos)
                port_ = std::stoi(text.substr(at + 17));
        }
    }
    // A child already waited for is left alone, since its process number may belong to another
    // process by now. SIGKILL cannot be ignored, so the blocking wait comes to an end.
    ~ServeRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    // Waits for an end of its own, as for a command that fails at once.
    int exitCode() {
        // If the constructor already collected the child, its status is kept in status_ and a
        // second wait would find nothing. A child ended by a signal gives -1.
        if (!ended_) ::waitpid(pid_, &status_, 0);
        ended_ = true;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    std::string output() const { return readFile(output_); }
    // Sends the signal and waits for the end, up to a guard against a hang; the exit status, or -1.
    int stopWith(int signal) {
        ::kill(pid_, signal);
        // 400 looks 25 ms apart make ten seconds. After a timeout ended_ stays false, which leaves
        // the destructor to kill the child.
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
    // True once waitpid has collected the child; pid_ must not be signalled after that.
    bool ended_ = false;
    int status_ = 0;
};

TEST(ServeCommandTest, ServesOnlyFilesReallyInsideItsFolderAndLogsOneLineARequest) {
    testing_support::TempDir dir;
    dir.write("outside/secret.xml", "<secret/>");
    dir.write("folder/doc.xml", "<doc host=\"{host}\"/>");
    // The link's own path is inside the folder and only its target is outside, so comparing the
    // requested path alone would let it through.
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
    // The %0a decodes to a line break. Logged raw, the rest of the path would read as a log line
    // for a successful request.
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

// The program and its server module copied into a tree of their own: the module where an
// installed tree keeps it, or nowhere.
TEST(ServeCommandTest, TheServerModuleIsFoundInAnInstalledTreeAndItsAbsenceIsNamed) {
    // Both folders are relative, so the same layout can be rebuilt below a temporary tree.
    const std::string layout = PINFLOW_INSTALLED_LAYOUT;  // "<bin folder>:<module folder>"
    const std::filesystem::path binFolder = layout.substr(0, layout.find(':'));
    const std::filesystem::path moduleFolder = layout.substr(layout.find(':') + 1);
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "no module");
        testing_support::TempDir dir;
        dir.write("folder/doc.xml", "<doc/>");
        const auto program = dir.path() / "tree" / binFolder / "pinflow";
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(PINFLOW_BINARY, program);
        if (installed) {
            const auto module = dir.path() / "tree" / moduleFolder / "pinflow-serve.so";
            std::filesystem::create_directories(module.parent_path());
            std::filesystem::copy_file(PINFLOW_SERVE_MODULE, module);
        }
        ServeRun serve(dir.path() / "folder", dir.path() / "out.txt", program);
        if (installed) {
            ASSERT_GT(serve.port(), 0) << serve.output();
            httplib::Client client("127.0.0.1", serve.port());
            const auto doc = client.Get("/doc.xml");
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->body, "<doc/>");
            EXPECT_EQ(serve.stopWith(SIGTERM), 0);
        } else {
            // The port stays 0 here because the child ends by itself; exitCode works whether or
            // not the constructor already saw that end.
            EXPECT_EQ(serve.exitCode(), 1);
            const std::string output = serve.output();
            EXPECT_THAT(output, HasSubstr("pinflow serve: the server module (pinflow-serve.so) cannot be loaded:"));
            EXPECT_THAT(output, HasSubstr((program.parent_path() / "pinflow-serve.so").string() + ": not there"));
            EXPECT_THAT(output, HasSubstr("pinflow/pinflow-serve.so: not there"));
        }
    }
}

TEST(ServeCommandTest, ControlBytesInALoggedPathAreWrittenAsEscapes) {
    // The percent sign is escaped as well: a literal %41 becomes %2541 and cannot be mistaken for
    // an escape the logger made.
    EXPECT_EQ(app::serve::printable("/a\nb\r\x1b[2J%41"), "/a%0Ab%0D%1B[2J%2541");
    EXPECT_EQ(app::serve::printable("/plain/path.xml"), "/plain/path.xml");
}

}  // namespace
