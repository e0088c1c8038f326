#include "platform/services/http_client.h"
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(HttpAddress, OnlyHttpsWithAHostAndNoCredentialsIsSendable) {
  struct Case {
    const char* url;
    const char* host;  // empty: not sendable
  };
  for (Case c : {Case{"https://example.org/values.json", "example.org"}, Case{"HTTPS://Example.ORG", "example.org"},
                 Case{"https://127.0.0.1:8443/getconfig/pubvendors", "127.0.0.1"}, Case{"https://[::1]:9000/x", "::1"},
                 Case{"https://host?query", "host"}, Case{"http://example.org/", ""}, Case{"https://", ""},
                 Case{"https:///path", ""}, Case{"https://user:pw@example.org/", ""}, Case{"https://[::1/x", ""},
                 Case{"https://[::1]x/", ""}, Case{"file:///etc/passwd", ""}, Case{"https://exa mple.org/", ""},
                 Case{"https://example.org/\n", ""}, Case{"example.org", ""}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsHttpsAddress(c.url), std::string(c.host) != "");
    // The host is compared for sendable addresses only; for refused ones the table makes no
    // promise about it.
    if (std::string(c.host) != "") {
      EXPECT_EQ(HttpsHost(c.url), c.host);
    }
  }
}

TEST(HttpAddress, LoopbackIsThe127NetworkIpv6OneAndLocalhost) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "127.255.255.255", "::1", "localhost"})
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  // Near misses: three parts, a part above 255, five parts, an empty part, a trailing letter, and
  // a name that merely begins with localhost.
  for (const char* host : {"128.0.0.1", "127.0.0", "127.0.0.256", "127.0.0.1.5", "127..0.1", "127.0.0.1a",
                           "localhost.example.org", "10.0.0.1", "::2", ""})
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(HttpAddress, ResponsesDescribeThemselvesForTheLog) {
  EXPECT_EQ((HttpResponse{HttpError::Status, 503, {}, "HTTP 503"}).Describe(), "Status 503: HTTP 503");
  EXPECT_EQ((HttpResponse{HttpError::Timeout, 0, {}, "took too long"}).Describe(), "Timeout: took too long");
  EXPECT_EQ((HttpResponse{HttpError::None, 200, "x", {}}).Describe(), "None 200");
}

TEST(HttpAddress, WithoutAnInstalledClientNothingIsSent) {
  NullHttpClient client;
  auto t = client.Start({});
  // The transfer is done at once, so a caller that polls it doesn't wait for an answer.
  ASSERT_TRUE(t->Done());
  EXPECT_EQ(t->Response().error, HttpError::BadAddress);
}

TEST(UrlOpener, OnlyWebPagesAndLocalFilesAreHandedToTheSystem) {
  for (const char* url : {"https://example.org/privacy", "file:///usr/share/spoolwright/privacy_policy.html"})
    EXPECT_TRUE(IsOpenableUrl(url)) << url;
  for (const char* url : {"http://example.org/privacy", "javascript:alert(1)", "file://host/x", "https://",
                          "https://example.org/a b", "mailto:someone@example.org", "", "/usr/bin/xterm"})
    EXPECT_FALSE(IsOpenableUrl(url)) << url;
  LoggingUrlOpener opener;
  EXPECT_TRUE(opener.Open("https://example.org/privacy"));
  EXPECT_FALSE(opener.Open("javascript:alert(1)"));
  // The refused address leaves no entry in the list.
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.org/privacy"});
}

TEST(UrlOpener, FileAddressesEncodeEveryUnsafeByte) {
  EXPECT_EQ(FileUrl("/opt/Spool wright/legal/privacy_policy.html"),
            "file:///opt/Spool%20wright/legal/privacy_policy.html");
  // Encoding goes byte by byte: the two bytes C3 A9 become %C3%A9. The percent sign is encoded
  // too, or a file name holding "%23" would decode to another name. Slashes stay as separators.
  EXPECT_EQ(FileUrl("/a/%#?\xC3\xA9"), "file:///a/%25%23%3F%C3%A9");
  EXPECT_TRUE(IsOpenableUrl(FileUrl("/opt/Spool wright/x.html")));
}
