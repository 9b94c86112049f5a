// Certificates: a P-256 authority and server certificate made with the OpenSSL C API in-process,
// so that first start needs no openssl command.
#include "server/Certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace server {

namespace {

// Makes a development authority and a server certificate for localhost in the data folder, and
// returns the paths. ensureCertificates reuses files that exist; otherwise it creates the
// authority first and then a server pair signed with the authority's key, read back from disk.
// Failures reported through check become exceptions, and the smart pointers free the OpenSSL
// objects on the way out.
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate creation failed: ") + what);
}

Key makeKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The "hash" and "keyid" values are worked out from the subject and issuer given here. The
  // subject's public key must therefore be set before its extensions are added, and the issuer
  // must already carry its own key identifier.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, "extension");
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

Cert makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     bool authority) {
  Cert cert(X509_new());
  check(cert != nullptr, "X509_new");
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  FILE* random = std::fopen("/dev/urandom", "rb");
  check(random && std::fread(serial, 1, sizeof serial, random) == sizeof serial, "serial");
  std::fclose(random);
  // With the top bit clear the serial is encoded as a positive number in at most 16 bytes, without
  // an extra leading zero.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Starting an hour back lets a client whose clock is slightly behind accept a new certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), authority ? 10L * 365 * 86400 : 825L * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Tufty development"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate names itself and is signed with its own key, so issuer and
  // issuerKey must be given together or both be null.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (authority) {
    // pathlen:0 lets this authority sign server certificates but no further authorities.
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients match the host against these names, so another host name or address needs an entry
    // here.
    addExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return cert;
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr, "opening the key file");
  ::chmod(path.c_str(), 0600);
  // The mode is set to 0600, owner only, while the file is still empty; the key is written after
  // that.
  const bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose stands first so that the file is closed even after a failed write, and its result tells
  // of buffered data that could not be stored.
  check(std::fclose(file) == 0 && ok, "writing the key");
}

void writeCert(const std::string& path, X509* cert) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr, "opening the certificate file");
  const bool ok = PEM_write_X509(file, cert) == 1;
  check(std::fclose(file) == 0 && ok, "writing the certificate");
}

Key readKey(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  check(file != nullptr, "opening the authority key");
  Key key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  check(key != nullptr, "reading the authority key");
  return key;
}

Cert readCert(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  check(file != nullptr, "opening the authority certificate");
  Cert cert(PEM_read_X509(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  check(cert != nullptr, "reading the authority certificate");
  return cert;
}

}  // namespace

CertificatePaths ensureCertificates(const std::string& dataDir) {
  namespace fs = std::filesystem;
  // An empty folder stays empty, which gives paths relative to the working directory.
  const std::string base = dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
  CertificatePaths paths{base + "ca.pem", base + "server.pem", base + "server-key.pem"};
  const std::string authorityKey = base + "ca-key.pem";

  if (!fs::exists(paths.authority) || !fs::exists(authorityKey)) {
    Key key = makeKey();
    Cert cert = makeCertificate(key.get(), "Tufty development authority", nullptr, nullptr, true);
    writeKey(authorityKey, key.get());
    writeCert(paths.authority, cert.get());
    // A server certificate signed by the former authority would not verify against the new one;
    // removing it makes the next step issue another.
    fs::remove(paths.certificate);
  }
  // If either file is missing both are made anew, since the certificate holds the public half of
  // that very key.
  if (!fs::exists(paths.certificate) || !fs::exists(paths.privateKey)) {
    Key authority = readKey(authorityKey);
    Cert authorityCert = readCert(paths.authority);
    Key key = makeKey();
    Cert cert =
        makeCertificate(key.get(), "localhost", authorityCert.get(), authority.get(), false);
    writeKey(paths.privateKey, key.get());
    writeCert(paths.certificate, cert.get());
  }
  return paths;
}

}  // namespace server
