/*
 * Finds where the translation files live: each path comes from its environment variable when one
 * is given, and from a default location otherwise.
 */
#include "mt_paths.h"

#include "platform/paths.h"
#include "platform/resources.h"

namespace zelvan {

std::filesystem::path mtRoot() {
  if (auto root = environment("ZELVAN_MT_DIR")) return *root;
  return applicationSupport() / "zelvan" / "mt";
}

std::filesystem::path mtManifestPath() {
  if (auto manifest = environment("ZELVAN_MT_MANIFEST")) return *manifest;
  // With no resource folder this returns an empty path, which callers get instead of an error.
  return resourceFile("models.json").value_or(std::filesystem::path());
}

}  // namespace zelvan
