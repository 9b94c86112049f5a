// Certificates: the local certificate authority and the server certificate that the stand-in
// server creates in its data folder on first start (ca.pem is what the game trusts).
#pragma once

#include <string>

namespace server {

struct CertificatePaths {
  std::string authority;    // ca.pem, handed to the client as its CA bundle
  std::string certificate;  // server.pem
  std::string privateKey;   // server-key.pem (owner-only)
};

// Creates what is missing (the authority, then a server certificate for localhost and 127.0.0.1
// signed by it) and returns the paths. Throws std::runtime_error when OpenSSL or the files fail.
CertificatePaths ensureCertificates(const std::string& dataDir);

}  // namespace server
