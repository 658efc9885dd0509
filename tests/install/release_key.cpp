/*
 * Makes an Ed25519 key pair through OpenSSL's EVP interface for tests. The constructor generates
 * the key and keeps its public half as 44 base64 characters. sign makes 64-byte one-shot
 * signatures, and writePrivateKey writes the key as an unencrypted PEM file.
 */
#include "release_key.h"

#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace zelvan::test {
namespace {

// The caller owns the returned key; the constructor hands it to key_.
EVP_PKEY *generate() {
  EVP_PKEY *key = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
  if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
      EVP_PKEY_keygen(context.get(), &key) != 1) {
    throw std::runtime_error("cannot make an Ed25519 key");
  }
  return key;
}

}  // namespace

ReleaseKey::ReleaseKey() : key_(generate(), EVP_PKEY_free) {
  // An Ed25519 public key is 32 bytes.
  unsigned char raw[32];
  std::size_t length = sizeof raw;
  EVP_PKEY_get_raw_public_key(key_.get(), raw, &length);
  // Base64 of 32 bytes is 4 × ceil(32 / 3) = 44 characters, plus the NUL that EVP_EncodeBlock
  // appends, hence 45.
  unsigned char text[45];
  EVP_EncodeBlock(text, raw, static_cast<int>(length));
  // Takes the 44 characters without the NUL.
  publicKey_.assign(reinterpret_cast<char *>(text), 44);
}

std::string ReleaseKey::sign(std::string_view message) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  // An Ed25519 signature is always 64 bytes.
  std::string signature(64, '\0');
  std::size_t length = signature.size();
  // Ed25519 takes no separate digest, so the digest type is null and the message is signed in one
  // DigestSign call.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                     reinterpret_cast<const unsigned char *>(message.data()),
                     message.size()) != 1) {
    throw std::runtime_error("cannot sign");
  }
  return signature;
}

void ReleaseKey::writePrivateKey(const std::string &path) const {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), std::fclose);
  if (!file ||
      PEM_write_PrivateKey(file.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    throw std::runtime_error("cannot write the private key to " + path);
  }
}

}  // namespace zelvan::test
