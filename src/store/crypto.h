// Encryption of the USERS and SYSTEMPREF records and the password hashes, all through libsodium:
// XChaCha20-Poly1305 with a random nonce per write under a key derived by Argon2id from the owner
// password; keyed BLAKE2b hashes stand in for the encrypted tables' unique key values. A sealed
// record names its table and row in the associated data, so it opens only where it was written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp::store {

using Bytes = std::vector<unsigned char>;
using SecretKey = std::array<unsigned char, 32>;

struct KdfParams {
    unsigned long long ops = 0;  // Argon2id passes
    std::size_t mem = 0;         // bytes
    static KdfParams interactive();
    static KdfParams minimal();  // cheapest the library allows; for tests
};

Bytes randomBytes(std::size_t n);
std::optional<SecretKey> deriveKey(std::string_view password, const Bytes& salt, KdfParams params);
// `bound` is the associated data: authenticated with the text, not stored in it; unseal succeeds
// only with the same value.
Bytes seal(const SecretKey& key, const Bytes& plain, std::string_view bound = {});
std::optional<Bytes> unseal(const SecretKey& key, const Bytes& sealed, std::string_view bound = {});
// The associated data of a record of the stored table `table` at row `rid`.
std::string recordBinding(std::string_view table, std::int64_t rid);
// A keyed hash of a key value; equal texts give equal hashes under one key.
Bytes keyedHash(const SecretKey& key, std::string_view text);

// Password hashes (Argon2id, self-describing string). Trailing blanks of the password are ignored,
// letter case counts.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view hash, std::string_view password);
bool looksLikePasswordHash(std::string_view text);

}  // namespace tp::store
