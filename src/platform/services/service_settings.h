#pragma once
// Where the network services are, from the settings file "services.json" in the data directory
// (and the command line, which overrides it). Nothing has a built-in address: a service whose
// address is not set sends nothing anywhere.
#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

struct ServiceSettings {
  static constexpr std::string_view FILE_NAME = "services.json";
  /// Members of the file, in the order docs/SERVICES.md lists them.
  static constexpr std::string_view CONSENT_HOST = "consentHost";
  static constexpr std::string_view REMOTE_VALUES_URL = "remoteValuesUrl";
  static constexpr std::string_view COLLECTOR_URL = "collectorUrl";
  static constexpr std::string_view TRUSTED_CERTIFICATES = "trustedCertificates";
  static constexpr std::string_view PRIVACY_POLICY_URL = "privacyPolicyUrl";

  /// "https://host[:port]" of the ad-service endpoint asked whether consent is needed.
  std::string consentHost;
  /// The https:// address of the remote values document.
  std::string remoteValuesUrl;
  /// The https:// address that analytics batches are posted to.
  std::string collectorUrl;
  /// A PEM file of certificate authorities trusted instead of the system's; relative paths are
  /// taken from the data directory. Empty: the system's.
  std::filesystem::path trustedCertificates;
  /// The privacy policy the consent screen opens: an https:// page, or by default the page that
  /// ships with the game (a file:// address the composition root fills in).
  std::string privacyPolicyUrl;

  /// Reads the file; a missing one is no error (nothing is configured). A file that is not a JSON
  /// object is ignored whole, and each member that is unknown or of a bad form is skipped; each
  /// with one error line.
  static ServiceSettings Load(const std::filesystem::path& dataDir);
  /// The same from text; `label` names it in error lines.
  static ServiceSettings Parse(std::string_view text, std::string_view label, const std::filesystem::path& dataDir);

  /// Checks one value as the file's member `key` would be checked; empty when good, else why not.
  /// An empty value is good: it switches the service off.
  static std::string Check(std::string_view key, std::string_view value);
  /// Sets a member by its key after Check; false (and nothing set) when the check fails.
  bool Set(std::string_view key, std::string_view value, const std::filesystem::path& dataDir);
};

}  // namespace sw
