#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A URL cut into its parts: scheme://user:password@host:port/path?query#fragment.
// The parser takes the text as it is (escaping is the caller's step) and refuses a
// part longer than its limit in http_limits.h.
struct UrlParts {
  std::string scheme;  // lower case
  std::string userName;
  std::string password;
  std::string host;
  std::uint16_t port = 0;  // 0: the URL names none
  std::string path;        // from the first "/" after the host up to "?" or "#"
  std::string extraInfo;   // the query and fragment with their leading "?" or "#"

  // The query alone, without the fragment: what goes on the request line.
  std::string_view Query() const;
};

std::optional<UrlParts> ParseUrl(std::string_view text);
