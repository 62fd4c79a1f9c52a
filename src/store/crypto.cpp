// libsodium wrappers. sodium_init is idempotent and thread-safe, so each entry point calls it.
#include "store/crypto.h"

#include <sodium.h>

#include <stdexcept>

#include "store/casefold.h"

namespace tp::store {
namespace {

// Throws std::runtime_error when sodium_init fails. Every public function calls it before using
// libsodium.
void init() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

KdfParams KdfParams::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

KdfParams KdfParams::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

Bytes randomBytes(std::size_t n) {
    init();
    Bytes b(n);
    randombytes_buf(b.data(), n);
    return b;
}

std::optional<SecretKey> deriveKey(std::string_view password, const Bytes& salt, KdfParams params) {
    init();
    // The salt must be exactly crypto_pwhash_SALTBYTES long. A wrong length, or a derivation the
    // library cannot carry out (for example, for lack of memory), gives nullopt.
    if (salt.size() != crypto_pwhash_SALTBYTES) return std::nullopt;
    SecretKey key{};
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                      params.ops, params.mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return key;
}

namespace {

// An empty binding is passed as a null pointer with length 0.
const unsigned char* boundData(std::string_view bound) {
    return bound.empty() ? nullptr : reinterpret_cast<const unsigned char*>(bound.data());
}

}  // namespace

// Layout: nonce, then ciphertext, then the Poly1305 tag. The nonce is random on each call, so
// sealing the same text twice gives different bytes. The nonce at the front of out is also passed
// as the nonce argument.
Bytes seal(const SecretKey& key, const Bytes& plain, std::string_view bound) {
    init();
    constexpr auto nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    Bytes out(nonceBytes + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    randombytes_buf(out.data(), nonceBytes);
    unsigned long long len = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + nonceBytes, &len, plain.data(),
                                               plain.size(), boundData(bound), bound.size(),
                                               nullptr, out.data(), key.data());
    out.resize(nonceBytes + len);
    return out;
}

std::optional<Bytes> unseal(const SecretKey& key, const Bytes& sealed, std::string_view bound) {
    init();
    constexpr auto nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    // Anything shorter than a nonce plus a tag cannot hold a sealed record.
    if (sealed.size() < nonceBytes + crypto_aead_xchacha20poly1305_ietf_ABYTES) return std::nullopt;
    Bytes plain(sealed.size() - nonceBytes);
    unsigned long long len = 0;
    // Decryption fails on a wrong key, on altered bytes or on a different binding; the caller then
    // gets nullopt.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &len, nullptr, sealed.data() + nonceBytes, sealed.size() - nonceBytes,
            boundData(bound), bound.size(), sealed.data(), key.data()) != 0)
        return std::nullopt;
    plain.resize(len);
    return plain;
}

// Table name, the unit separator 0x1F, then the row id in decimal: ("USERS", 7) gives
// "USERS\x1f7".
std::string recordBinding(std::string_view table, std::int64_t rid) {
    return std::string(table) + '\x1f' + std::to_string(rid);
}

Bytes keyedHash(const SecretKey& key, std::string_view text) {
    init();
    // A 32-byte BLAKE2b (crypto_generichash) digest keyed with the whole 32-byte key.
    Bytes out(32);
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), key.data(), key.size());
    return out;
}

std::string hashPassword(std::string_view password) {
    init();
    // Trailing spaces are dropped before hashing, and verification drops them too, so "abc  " and
    // "abc" match.
    auto pw = trimRight(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.data(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
    init();
    // Rejects any text not in the argon2id string form before libsodium sees it. The copy into h
    // supplies the terminating NUL that crypto_pwhash_str_verify needs.
    if (!looksLikePasswordHash(hash)) return false;
    std::string h(hash);
    auto pw = trimRight(password);
    return crypto_pwhash_str_verify(h.c_str(), pw.data(), pw.size()) == 0;
}

bool looksLikePasswordHash(std::string_view text) {
    return text.starts_with("$argon2id$");
}

}  // namespace tp::store
