/*
 * Drives evaluateRelease directly, with no network: each case builds a latest.json text, signs
 * those exact bytes with a test key and compares the UpdateResult against a running version. The
 * cases cover how versions compare, which file entries and running versions are refused, that any
 * change to text, signature or key gives one identical error, and how release notes are cut.
 */
#include "install/update_release.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "release_key.h"

namespace zelvan {
namespace {

// A well-formed digest of 64 lower-case hex characters; the same length in upper case is refused
// as a bad file entry.
const std::string kDigest(64, 'a');

// latest.json with this platform's entry.
std::string latest(const std::string &version, const std::string &url = "https://example.org/z.zip",
                   const std::string &digest = kDigest) {
  // The top-level version stays 0.0 in every call, yet result.latest equals the per-platform
  // entry's version, so only the entry under kUpdatePlatform is compared.
  nlohmann::json json = {
      {"version", "0.0"},
      {"notes_vi", "Sửa lỗi gõ"},
      {"files",
       {{kUpdatePlatform,
         {{"version", version}, {"sha256", digest}, {"url", url}, {"size", 1234}}}}}};
  return json.dump();
}

class UpdateReleaseTest : public ::testing::Test {
 protected:
  // Signs exactly the bytes it passes, so the signature is always valid and only the content
  // decides the result.
  UpdateResult check(const std::string &json, const std::optional<std::string> &running) {
    return evaluateRelease(json, key.sign(json), key.publicKeyBase64(), running);
  }
  test::ReleaseKey key;
};

TEST_F(UpdateReleaseTest, VersionsCompareAsFourNumbers) {
  struct Case {
    const char *release, *running, *status;
  };
  // 1.4 equals 1.4.0, so missing parts count as zero; 1.10 beats 1.9, so parts compare as numbers,
  // not text; the leading zeros of 000010 still read as 10, which beats 9.
  for (const Case &c :
       {Case{"1.4", "1.4.0", "same"}, Case{"1.10", "1.9", "new"}, Case{"2.0.0.1", "2.0", "new"},
        Case{"1.4", "1.5", "older"}, Case{"000010.0", "9.9.9.9", "new"}}) {
    const UpdateResult result = check(latest(c.release), c.running);
    EXPECT_EQ(result.status, c.status) << c.release << " against " << c.running;
    EXPECT_EQ(result.latest, c.release);
    EXPECT_EQ(result.notes, "Sửa lỗi gõ");
    // A download URL is reported only when the status is new.
    EXPECT_EQ(result.url.empty(), result.status != "new");
  }
  const UpdateResult fresh = check(latest("1.1"), "1.0");
  EXPECT_EQ(fresh.sha256, kDigest);
  EXPECT_EQ(fresh.size, 1234);
}

TEST_F(UpdateReleaseTest, UnusableEntriesAreRefused) {
  // Refused: five parts, a letter prefix, a seven-digit part (the six-digit 000010 is accepted), a
  // single part, an empty part, a trailing dot, and nothing at all.
  for (const char *version : {"1.2.3.4.5", "v1.2", "1.2345678", "1", "1..2", "1.2.", ""}) {
    EXPECT_EQ(check(latest(version), "1.0").error, "bad file entry") << version;
  }
  // An ftp URL is refused, as is an upper-case digest even behind an https URL.
  EXPECT_EQ(check(latest("1.1", "ftp://example.org/z.zip"), "1.0").error, "bad file entry");
  EXPECT_EQ(check(latest("1.1", "https://x/z.zip", std::string(64, 'A')), "1.0").error,
            "bad file entry");
  // A missing platform entry and text that is not JSON give the same error.
  EXPECT_EQ(check(R"({"files":{"macos":{}}})", "1.0").error, "no linux-x64 in latest.json");
  EXPECT_EQ(check("not json", "1.0").error, "no linux-x64 in latest.json");
  // Without a parsable running version nothing can be compared, whether it is absent or holds a
  // non-numeric part.
  EXPECT_EQ(check(latest("1.1"), std::nullopt).error, "no version in this build");
  EXPECT_EQ(check(latest("1.1"), "1.0.x").error, "no version in this build");
}

TEST_F(UpdateReleaseTest, OnlyTheExactSignedBytesAreBelieved) {
  const std::string json = latest("1.1");
  const std::string signature = key.sign(json);
  std::string changed = json;
  // Turns the first 1.1 in the text into 9.1, so it still parses but no longer matches the
  // signature.
  changed[changed.find("1.1")] = '9';
  test::ReleaseKey other;
  struct Case {
    std::string json, signature, key;
  };
  // Besides altered text: a signature one character short or one too long, a signature by another
  // key, another public key, a key that is not base64, and the right key with its last character
  // replaced.
  for (const Case &c :
       {Case{changed, signature, key.publicKeyBase64()},
        Case{json, signature.substr(0, 63), key.publicKeyBase64()},
        Case{json, signature + "x", key.publicKeyBase64()},
        Case{json, other.sign(json), key.publicKeyBase64()},
        Case{json, signature, other.publicKeyBase64()}, Case{json, signature, "not a key"},
        Case{json, signature, key.publicKeyBase64().substr(0, 43) + "A"}}) {
    const UpdateResult result = evaluateRelease(c.json, c.signature, c.key, "1.0");
    // Each case must equal updateError exactly, so no field read from unverified text reaches the
    // result.
    EXPECT_EQ(result, updateError("bad signature"));
  }
}

TEST_F(UpdateReleaseTest, NotesAreCutAtFiveHundredCharacters) {
  nlohmann::json json = nlohmann::json::parse(latest("1.1"));
  std::string notes;
  // 300 repetitions give 600 characters; the cut keeps 250 repetitions, 1000 bytes because ấ takes
  // three UTF-8 bytes, so the limit counts characters rather than bytes.
  for (int i = 0; i < 300; ++i) notes += "ấn";
  json["notes_vi"] = notes;
  const UpdateResult result = check(json.dump(), "1.0");
  EXPECT_EQ(result.notes.size(), 500u / 2 * std::string("ấn").size());
}

}  // namespace
}  // namespace zelvan
