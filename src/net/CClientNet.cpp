// CClientNet: sending a request record and handing its reply on (see CClientNet.h).
#include "net/CClientNet.h"

#include "Public/CProcessLayer.h"
#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Json.h"
#include "net/CAppDataRecive.h"
#include "net/CNetDelegate.h"
#include "net/LogRedaction.h"
#include "net/NetSettings.h"

// Sends filled request records through the engine's HTTP client and leads a completion back to the
// request it answers. post files a copy of the record under the exchange number the client returns
// and lists its id as pending unless it is the silent one. onGetFinished finds the record by that
// number, takes it out of the map and passes it to CNetDelegate as a reply or an error. The record
// owns its id through a pointer, so the copy that post keeps needs the deep copy written here.
CClientNet::tagPostInfo::tagPostInfo(const tagPostInfo& other)
    : userAgentHeader(other.userAgentHeader),
      promotionHeader(other.promotionHeader),
      tokenHeader(other.tokenHeader),
      url(other.url),
      body(other.body),
      extraHeader(other.extraHeader),
      parts(other.parts),
      requestId(other.requestId ? std::make_unique<int>(*other.requestId) : nullptr) {}

CClientNet::tagPostInfo& CClientNet::tagPostInfo::operator=(const tagPostInfo& other) {
  // The temporary clones the id through the copy constructor; being an rvalue, it then selects the
  // move assignment, so this operator does not call itself.
  if (this != &other) *this = tagPostInfo(other);
  return *this;
}

CClientNet::CClientNet() {
  engine::HttpClient::getInstance().setCertificateAuthority(NetSettings::get().caFile);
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
  CNetDelegate* connection = CNetDelegate::getInst();
  lines.push_back("version:" + connection->getClientVer());
  // The device model and system version lines exist only on iOS targets; this build is not one.
  lines.push_back(connection->getPlatId());
  lines.push_back(connection->getChannelId());
  return lines;
}

void CClientNet::post(const tagPostInfo& info) {
  if (!info.requestId) {
    engine::log("CClientNet: a request to %s without an id is not sent", info.url.c_str());
    return;
  }
  const int id = *info.requestId;
  engine::HttpRequest request;
  request.url = info.url;
  request.body = info.body;
  request.parts = info.parts;
  request.headers = headerLines(info);
  request.maxReplyBytes = kMaxReplyBytes;
  const unsigned long exchange = engine::HttpClient::getInstance().send(
      std::move(request),
      [](const engine::HttpResponse& response) { getInst()->onGetFinished(response); });
  // The number is known only once send has returned, and onGetFinished looks the record up by it.
  inFlight_.emplace(exchange, info);
  if (id != kSilentRequestId) {
    CAppDataRecive::addAcId(static_cast<unsigned>(id));
    CProcessLayer::instance();
  }
  engine::log("Req ID = %d, URL = %s", id, info.url.c_str());
}

void CClientNet::onGetFinished(const engine::HttpResponse& response) {
  auto found = inFlight_.find(response.exchange);
  if (found == inFlight_.end()) return;  // not one of ours
  // The record leaves the map before a handler runs: the handler may post again and add entries,
  // while this local stays valid until the method returns.
  tagPostInfo record = std::move(found->second);
  inFlight_.erase(found);
  const int id = record.id();

  // A reply is a JSON object; a 2xx answer with anything else is as broken as no answer. The
  // tree parsed here is the one the reply handling reads.
  std::string failure = response.errorText;
  engine::JsonDocument document;
  if (response.succeeded) document = engine::JsonDocument::parse(response.body);
  // A 2xx body of [1,2] is an array, so failure becomes "reply of 5 bytes is not a JSON object"
  // and the error path is taken.
  if (response.succeeded && !document.root().isObject()) {
    failure = "reply of " + std::to_string(response.body.size()) + " bytes is not a JSON object";
  }
  if (failure.empty()) {
    engine::log("Rec ID = %d, Data = %s", id, redactForLog(response.body, id).c_str());
    if (id != kSilentRequestId) {
      // The id comes off the pending list before handleRecv, so a handler that posts the same id
      // again has it listed anew.
      CAppDataRecive::delAcById(static_cast<unsigned>(id));
      if (CAppDataRecive::getAllAcId().empty()) CProcessLayer::freeInstance();
    }
    answered_ = &record;
    CNetDelegate::getInst()->handleRecv(record.requestId.get(), document.root(), &record);
    answered_ = nullptr;
    return;
  }
  engine::log("response failed");
  engine::log("error buffer: %s", failure.c_str());
  CNetDelegate::getInst()->handleError(record.requestId.get());
  CAppDataRecive::delAlAcId();
  CProcessLayer::freeInstance();
}
