// A release key pair made by a test: signs release files as the release script does with the
// real private key, and gives the public key as the program stores it (44 characters of base64).
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

namespace zelvan::test {

class ReleaseKey {
 public:
  ReleaseKey();
  std::string sign(std::string_view message) const;  // 64 raw bytes
  const std::string &publicKeyBase64() const { return publicKey_; }
  // The private key as a PEM file, as the release script takes it.
  void writePrivateKey(const std::string &path) const;

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
  std::string publicKey_;
};

}  // namespace zelvan::test
