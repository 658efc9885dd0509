#include "install/update_verify.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

const std::string kDigest(64, 'a');

TEST(ReleaseManifest, ListsSafeRelativePathsOnce) {
  EXPECT_EQ(
      parseReleaseManifest(kDigest + "  bin/zelvan\n" + kDigest + "  share/zelvan/data/vi.tsv\n"),
      (std::vector<ReleaseFile>{{"bin/zelvan", kDigest}, {"share/zelvan/data/vi.tsv", kDigest}}));
  for (const std::string &text : {
           std::string(),                            // nothing listed
           kDigest + "  bin/zelvan",                 // no final line feed
           kDigest + " bin/zelvan\n",                // one space
           std::string(64, 'A') + "  bin/zelvan\n",  // upper-case digest
           kDigest.substr(1) + "  bin/zelvan\n",     // short digest
           kDigest + "  /usr/bin/zelvan\n",          // absolute
           kDigest + "  ../bin/zelvan\n",            // outside the tree
           kDigest + "  bin/../../x\n", kDigest + "  bin//zelvan\n", kDigest + "  ./bin/zelvan\n",
           kDigest + "  bin/\n",
           kDigest + "  MANIFEST\n",  // the list itself
           kDigest + "  MANIFEST.sig\n",
           kDigest + "  bin/a\tb\n",                                 // control character
           kDigest + "  bin/zelvan\n" + kDigest + "  bin/zelvan\n",  // twice
           kDigest + "  bin/zelvan\n\n",                             // empty line
       }) {
    EXPECT_EQ(parseReleaseManifest(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zelvan
