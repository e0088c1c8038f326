/*
 * Checks how the addresses of the game's outside services are read from a JSON settings text or
 * file, and how single values are set by name. Parse and Load give a settings object in any case:
 * bad input costs a logged line and leaves the affected members empty, which means that service is
 * off. The tests capture the log, because that line is the only sign of a refused member.
 */
#include "platform/services/service_settings.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sw;
using namespace sw::test;

TEST(ServiceSettings, AGoodFileNamesEveryService) {
  LogCapture log;
  ServiceSettings s = ServiceSettings::Parse(R"({
    "consentHost": "https://ads.example.org/",
    "remoteValuesUrl": "https://cdn.example.org/values.json",
    "collectorUrl": "https://collect.example.org/batch",
    "trustedCertificates": "ca.pem",
    "privacyPolicyUrl": "https://example.org/privacy"
  })",
                                             "services.json", "/data");
  // The certificate file, unlike the addresses, is a path: a relative one is resolved against the
  // folder given as the last argument, so "ca.pem" with "/data" becomes "/data/ca.pem".
  EXPECT_EQ(s.consentHost, "https://ads.example.org") << "the trailing slash goes: the path is the game's";
  EXPECT_EQ(s.remoteValuesUrl, "https://cdn.example.org/values.json");
  EXPECT_EQ(s.collectorUrl, "https://collect.example.org/batch");
  EXPECT_EQ(s.trustedCertificates, std::filesystem::path("/data/ca.pem"));
  EXPECT_EQ(s.privacyPolicyUrl, "https://example.org/privacy");
  EXPECT_TRUE(log.Errors().empty());
}

TEST(ServiceSettings, BadMembersAreSkippedOneByOneWithALine) {
  struct Case {
    const char* member;
    const char* says;
  };
  // Pairs a bad member with a part of the message it must cause. The script case uses the raw
  // string delimiter x because its text contains a parenthesis followed by a quote, which would
  // end a plain raw string. "consentHots" is misspelled on purpose: an unknown name is reported,
  // not silently ignored.
  for (Case c : {Case{R"("consentHost": "http://ads.example.org")", "wants https://host[:port]"},
                 Case{R"("consentHost": "https://ads.example.org/getconfig/pubvendors")", "without a path"},
                 Case{R"("remoteValuesUrl": "ftp://cdn.example.org/v.json")", "wants an https:// address"},
                 Case{R"("remoteValuesUrl": 42)", "wants a text"},
                 Case{R"x("privacyPolicyUrl": "javascript:alert(1)")x", "wants an https:// address"},
                 Case{R"("consentHots": "https://ads.example.org")", "unknown setting"}}) {
    SCOPED_TRACE(c.member);
    LogCapture log;
    ServiceSettings s = ServiceSettings::Parse(
        std::string("{") + c.member + R"(, "collectorUrl": "https://c.example.org"})", "services.json", "/data");
    EXPECT_EQ(s.consentHost, "");
    EXPECT_EQ(s.remoteValuesUrl, "");
    EXPECT_EQ(s.privacyPolicyUrl, "");
    EXPECT_EQ(s.collectorUrl, "https://c.example.org") << "the good member next to it stays";
    // Must hold before the next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(c.says), std::string::npos) << log.Errors()[0];
  }
}

TEST(ServiceSettings, AFileThatIsNotAnObjectConfiguresNothing) {
  // Empty text, an array, a cut-off object and a bare string: each yields one error, however it is
  // broken.
  for (const char* text : {"", "[]", "{\"consentHost\": ", "\"https://ads.example.org\""}) {
    SCOPED_TRACE(text);
    LogCapture log;
    ServiceSettings s = ServiceSettings::Parse(text, "services.json", "/data");
    EXPECT_EQ(s.consentHost, "");
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

TEST(ServiceSettings, AMissingFileIsNoErrorAndAnAbsoluteCertificatePathStays) {
  TempDir dir;
  LogCapture log;
  ServiceSettings none = ServiceSettings::Load(dir.Path());
  EXPECT_EQ(none.consentHost, "");
  EXPECT_TRUE(log.Errors().empty());
  // The temporary stream is closed when the statement ends, so Load finds the complete file. The
  // first Load above ran on the same folder without it.
  std::ofstream(dir / "services.json")
      << R"({"consentHost": "https://127.0.0.1:8443", "trustedCertificates": "/etc/ca.pem"})";
  ServiceSettings s = ServiceSettings::Load(dir.Path());
  EXPECT_EQ(s.consentHost, "https://127.0.0.1:8443");
  EXPECT_EQ(s.trustedCertificates, std::filesystem::path("/etc/ca.pem"));
}

TEST(ServiceSettings, AnEmptyValueSwitchesAServiceOff) {
  ServiceSettings s;
  ASSERT_TRUE(s.Set("consentHost", "https://ads.example.org", "/data"));
  // An empty text is accepted and clears the address set before, while a refused one returns false
  // and leaves the member as it was.
  EXPECT_TRUE(s.Set("consentHost", "", "/data"));
  EXPECT_EQ(s.consentHost, "");
  EXPECT_FALSE(s.Set("consentHost", "http://ads.example.org", "/data"));
  EXPECT_EQ(s.consentHost, "") << "a refused value changes nothing";
}
