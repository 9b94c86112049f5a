// PostgresStorage: the shared back end for several server processes (libpq).
#include "server/Storage.h"

namespace server {

std::unique_ptr<Connection> openPostgres(const std::string&) {
  throw std::runtime_error("this build has no PostgreSQL back end");
}

}  // namespace server
