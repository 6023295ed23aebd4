/*
 * Picks players out of a list and turns their raw metadata into a short display title, a state
 * number and a stepped volume. Nothing is kept between calls; each result depends on the arguments
 * alone. A title is built in a fixed order: each part is cleaned, the parts are joined, separators
 * and extensions are shortened, the text is cut, and ampersands are doubled. Cleaning and cutting
 * share one UTF-8 decoder, so both agree on where a character ends.
 */
#include "mainwindow/players/PlayerTitles.h"

#include <algorithm>

namespace mainwindow::players {
namespace {

// One UTF-8 character at `at`: its code point and length; length 0 for a byte that starts none.
struct Decoded {
  char32_t code = 0;
  size_t length = 0;
};

Decoded DecodeAt(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length, the smallest code that needs that many bytes. The bytes C0 AF decode to
  // 0x2F, below 0x80, so this overlong form is refused, as are surrogates and codes past 0x10FFFF.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

bool Unwanted(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool bidi =
      c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return control || bidi || c == 0x2028 || c == 0x2029;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text; otherwise "&" replaced by "&&" would be found
  // again forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The last part of an address's path, its %xx escapes decoded.
std::string FileNameOfUrl(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  path = path.substr(path.find_last_of('/') + 1);
  std::string name;
  for (size_t i = 0; i < path.size(); ++i) {
    // An escape needs two hex digits after it: "%41" gives 4 * 16 + 1 = 65, "A". A broken or
    // truncated one stays as written.
    const int high = path[i] == '%' && i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
    if (low >= 0) {
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      name += path[i];
    }
  }
  return name;
}

std::string Cut(const std::string& text) {
  size_t at = 0;
  for (size_t characters = 0; at < text.size(); ++characters) {
    // Reached only when a 46th character exists, so a text of exactly 45 comes back whole.
    if (characters == kTitleMaxCharacters) return text.substr(0, at) + "..";
    at += std::max<size_t>(DecodeAt(text, at).length, 1);
  }
  return text;
}

}  // namespace

std::optional<platform::MusicPlayerStatus> SpotifyOf(const std::vector<platform::MusicPlayerStatus>& players) {
  for (const auto& each : players)
    if (each.busName == kSpotifyBusName) return each;
  return std::nullopt;
}

std::optional<platform::MusicPlayerStatus> GenericOf(const std::vector<platform::MusicPlayerStatus>& players) {
  for (const auto& each : players)
    if (each.busName != kSpotifyBusName) return each;
  return std::nullopt;
}

int16_t PlayerStateOf(const std::string& playbackStatus) {
  if (playbackStatus == "Playing") return 0;
  if (playbackStatus == "Stopped") return 1;
  if (playbackStatus == "Paused") return 2;
  return -1;
}

std::string CleanMetadataText(const std::string& text) {
  std::string clean;
  for (size_t at = 0; at < text.size();) {
    const Decoded c = DecodeAt(text, at);
    if (c.length == 0) {
      // Skips a single byte, so decoding picks up again at the next valid character.
      ++at;
      continue;
    }
    if (!Unwanted(c.code)) clean.append(text, at, c.length);
    at += c.length;
  }
  return clean;
}

std::string SongTitleOf(const platform::MusicPlayerStatus& player) {
  std::string artists;
  for (const std::string& each : player.artists) {
    const std::string artist = CleanMetadataText(each);
    if (artist.empty()) continue;
    if (!artists.empty()) artists += ", ";
    artists += artist;
  }
  std::string title = CleanMetadataText(player.title);
  // Cleaned after decoding, since an escape such as %0A can yield a control character.
  if (title.empty()) title = CleanMetadataText(FileNameOfUrl(player.url));
  std::string text = artists.empty() ? title : title.empty() ? artists : artists + " - " + title;
  ReplaceAll(text, " - ", "-");
  ReplaceAll(text, ".mp3", "");
  ReplaceAll(text, ".MP3", "");
  // The title's label takes a lone "&" for an access key and would hide it.
  text = Cut(text);
  // Doubled after the cut, so the added characters don't count toward the limit and no pair is
  // split.
  ReplaceAll(text, "&", "&&");
  return text;
}

double SteppedVolume(double volume, bool up) {
  // The ends hold: 0.95 stepped up would be about 1.09 and becomes 1.0.
  return std::clamp(volume + (up ? kVolumeStep : -kVolumeStep), 0.0, 1.0);
}

}  // namespace mainwindow::players
