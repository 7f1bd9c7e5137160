/*
 * Runs the HTTP client against a local server and checks how each transfer ends: its outcome,
 * error text and body. Nothing moves unless the client is polled, so finish() polls in a loop as a
 * frame loop would. A table of faults covers refusals, timeouts, size caps, redirects and content
 * types. Separate tests cover parallel transfers, cancelling by dropping either the download or
 * the client, and an untrusted certificate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/http/HttpClient.h"
#include "support/LocalServer.h"
#include "support/TestWorld.h"

namespace {

using platform::http::Client;
using platform::http::Download;
using platform::http::Kind;
using platform::http::Limits;
using platform::http::Outcome;
using testing_support::LocalServer;

constexpr const char* kDocument = "<GameData/>";

// Polls the way the frame loop does until the transfer ends; gives up after a few seconds.
const platform::http::Response& finish(Client& client, const Download& download) {
    // The five seconds are a safety net for a hanging transfer. If they run out, the caller gets
    // an unfinished response, and its own checks on outcome or text have to fail the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!download.done() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The reference points into the download's own response, so the Download must outlive every
    // use of it.
    return download.response();
}

// The total limit of 400 ms makes the stalled case end quickly, long before finish() gives up. The
// byte caps are small so that a body one byte too long is cheap to serve.
Limits quickLimits() {
    Limits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 400;
    limits.documentBytes = 1024;
    limits.imageBytes = 2048;
    return limits;
}

struct FaultCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    Kind kind;
    // Sets the server up and returns the address to fetch.
    std::function<std::string(LocalServer&)> setUp;
    Outcome outcome;
    const char* errorPart;
    // gtest finds this overload and prints the case by its name instead of dumping the bytes of
    // the struct.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class HttpFaults : public testing::TestWithParam<FaultCase> {};

// The server is created inside the test and the case's setUp fills it, so no page or redirect is
// shared between cases. A failed transfer must leave an empty body, even where the server did send
// one, as with the 500 answer. The client must also count nothing in flight although the Download
// is still held.
TEST_P(HttpFaults, EachFaultEndsTheTransferWithItsOwnOutcome) {
    const FaultCase& c = GetParam();
    LocalServer server;
    Client client(quickLimits());
    const std::string url = c.setUp(server);
    const Download download = client.get(url, c.kind);
    const auto& answer = finish(client, download);
    EXPECT_EQ(answer.outcome, c.outcome) << platform::http::toString(answer.outcome) << ": " << answer.error;
    EXPECT_THAT(answer.error, testing::HasSubstr(c.errorPart)) << platform::http::toString(answer.outcome);
    if (c.outcome != Outcome::Ok) {
        EXPECT_TRUE(answer.body.empty());
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Http, HttpFaults,
    testing::Values(
        FaultCase{"Document", Kind::Document,
                  [](LocalServer& s) {
                      s.serve("/doc.xml", kDocument, "text/xml; charset=utf-8");
                      return s.url("/doc.xml");
                  },
                  Outcome::Ok, ""},
        FaultCase{"ConnectionRefused", Kind::Document,
                  [](LocalServer&) {
                      // Nothing listens on this port, so the connection itself fails and no HTTP
                      // status ever arrives.
                      return "http://127.0.0.1:" + std::to_string(LocalServer::closedPort()) + "/doc.xml";
                  },
                  Outcome::NetworkError, ""},
        FaultCase{"NotFound", Kind::Document, [](LocalServer& s) { return s.url("/missing.xml"); },
                  Outcome::HttpError, "404"},
        FaultCase{"ServerError", Kind::Document,
                  [](LocalServer& s) {
                      s.serve("/doc.xml", "oops", "text/plain", 500);
                      return s.url("/doc.xml");
                  },
                  Outcome::HttpError, "500"},
        FaultCase{"StallsPastTheTimeout", Kind::Document,
                  [](LocalServer& s) {
                      s.stall("/slow.xml");
                      return s.url("/slow.xml");
                  },
                  Outcome::NetworkError, "timed out"},
        FaultCase{"LargerThanTheDocumentCap", Kind::Document,
                  [](LocalServer& s) {
                      // One byte over the document cap of 1024. The image case does the same with
                      // 2049 bytes against 2048, which shows that the cap follows the Kind of the
                      // request.
                      s.serve("/big.xml", std::string(1025, 'x'), "text/xml");
                      return s.url("/big.xml");
                  },
                  Outcome::Refused, "larger than 1024 bytes"},
        FaultCase{"ImageLargerThanItsCap", Kind::Image,
                  [](LocalServer& s) {
                      s.serve("/big.png", std::string(2049, 'x'), "image/png");
                      return s.url("/big.png");
                  },
                  Outcome::Refused, "larger than 2048 bytes"},
        FaultCase{"RedirectToAFile", Kind::Document,
                  [](LocalServer& s) {
                      // The first address is plain http, so the protocol check must also apply to
                      // where a redirect leads.
                      s.redirect("/doc.xml", "file:///etc/passwd");
                      return s.url("/doc.xml");
                  },
                  Outcome::Refused, "protocol other than http or https"},
        FaultCase{"SixRedirects", Kind::Document,
                  [](LocalServer& s) {
                      // Builds the chain /r0 to /r6, which takes six hops, one over the limit. The
                      // next case stops at /r5 after exactly five and must succeed.
                      for (int i = 0; i < 6; ++i) s.redirect("/r" + std::to_string(i), "/r" + std::to_string(i + 1));
                      s.serve("/r6", kDocument, "text/xml");
                      return s.url("/r0");
                  },
                  Outcome::Refused, "more than 5 redirects"},
        FaultCase{"FiveRedirects", Kind::Document,
                  [](LocalServer& s) {
                      for (int i = 0; i < 5; ++i) s.redirect("/r" + std::to_string(i), "/r" + std::to_string(i + 1));
                      s.serve("/r5", kDocument, "text/xml");
                      return s.url("/r0");
                  },
                  Outcome::Ok, ""},
        FaultCase{"LoginPageInsteadOfADocument", Kind::Document,
                  [](LocalServer& s) {
                      // A network's login page can answer in place of the real server, so an HTML
                      // body must not be handed on as a document.
                      s.serve("/doc.xml", "<html></html>", "text/html");
                      return s.url("/doc.xml");
                  },
                  Outcome::Refused, "content type 'text/html'"},
        FaultCase{"TextInsteadOfAnImage", Kind::Image,
                  [](LocalServer& s) {
                      s.serve("/a.png", "hello", "text/plain");
                      return s.url("/a.png");
                  },
                  Outcome::Refused, "not a PNG or JPEG"},
        FaultCase{"AnotherProtocol", Kind::Document, [](LocalServer&) { return std::string("ftp://127.0.0.1/a.xml"); },
                  Outcome::Refused, "only http and https"},
        FaultCase{"NoAddress", Kind::Document, [](LocalServer&) { return std::string(); }, Outcome::Refused,
                  "only http and https"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// Both transfers count as in flight as soon as get() returns, before the first poll. The stalled
// one must not hold up the other.
TEST(HttpClient, TransfersRunSideBySideAndDroppingOneCancelsIt) {
    LocalServer server;
    server.serve("/a.xml", "<a/>", "text/xml");
    server.stall("/slow.xml");
    Client client;
    const Download a = client.get(server.url("/a.xml"), Kind::Document);
    {
        // Lives only in this inner block: leaving it destroys the handle, which cancels the
        // transfer and brings the count down to zero.
        const Download slow = client.get(server.url("/slow.xml"), Kind::Document);
        EXPECT_EQ(client.inFlight(), 2u);
        EXPECT_EQ(finish(client, a).text(), "<a/>");
        EXPECT_FALSE(slow.done());
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

// Here the handle outlives its client. The client's end must mark the transfer as cancelled, and
// the handle must remain usable afterwards.
TEST(HttpClient, AClientThatGoesCancelsWhatIsInFlight) {
    LocalServer server;
    server.stall("/slow.xml");
    Download slow;
    {
        Client client;
        slow = client.get(server.url("/slow.xml"), Kind::Document);
        client.poll();
    }
    EXPECT_EQ(slow.response().outcome, Outcome::Cancelled);
    slow.cancel();  // nothing left to cancel; must not touch the client that went
}

// Makes a self-signed certificate for the server's own address, so the name fits and only the
// missing trust is left to object to. The failure is reported as a NetworkError that mentions the
// certificate.
TEST(HttpClient, AnHttpsServerWithACertificateNobodyVouchedForIsRefused) {
    testing_support::TempDir dir;
    const auto cert = dir.path() / "cert.pem", key = dir.path() / "key.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                             key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    // Without a working openssl command the test is skipped, not failed.
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a test certificate";
    LocalServer server(cert.string(), key.string());
    server.serve("/doc.xml", kDocument, "text/xml");
    Client client;
    const Download download = client.get(server.url("/doc.xml"), Kind::Document);
    const auto& answer = finish(client, download);
    EXPECT_EQ(answer.outcome, Outcome::NetworkError);
    EXPECT_THAT(answer.error, testing::HasSubstr("certificate"));
    // The handshake fails before any request is sent, so the server never sees the path asked for.
    EXPECT_EQ(server.hits("/doc.xml"), 0);
}

}  // namespace
