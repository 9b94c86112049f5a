// CClientNet: sending a request record and handing its reply on (see CClientNet.h).
#include "net/CClientNet.h"

#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"

CClientNet::tagPostInfo::tagPostInfo(const tagPostInfo& other)
    : userAgentHeader(other.userAgentHeader),
      promotionHeader(other.promotionHeader),
      tokenHeader(other.tokenHeader),
      url(other.url),
      body(other.body),
      extraHeader(other.extraHeader),
      requestId(other.requestId ? std::make_unique<int>(*other.requestId) : nullptr) {}

CClientNet::tagPostInfo& CClientNet::tagPostInfo::operator=(const tagPostInfo& other) {
  if (this != &other) *this = tagPostInfo(other);
  return *this;
}

CClientNet* CClientNet::getInst() {
  static CClientNet net;
  return &net;
}

std::vector<std::string> CClientNet::headerLines(const tagPostInfo& info) {
  std::vector<std::string> lines;
  if (!info.userAgentHeader.empty()) lines.push_back(info.userAgentHeader);
  if (!info.promotionHeader.empty()) lines.push_back(info.promotionHeader);
  if (!info.tokenHeader.empty()) {
    lines.push_back(info.tokenHeader);
    if (!info.extraHeader.empty()) lines.push_back(info.extraHeader);
  }
  return lines;
}

void CClientNet::post(const tagPostInfo& info) {
  engine::log("CClientNet: request %d not sent, the transport is not built yet", info.id());
}

void CClientNet::onGetFinished(const engine::HttpResponse& response) {}
