// CNetDelegate: the reply side. Every reply body reaches handleRecv with its request id; a
// failed exchange reaches handleError.
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Log.h"
#include "net/CNetDelegate.h"

void CNetDelegate::postToTransport(const tagRequest& request) {
  engine::log("Req ID = %d, URL = %s: no transport installed, not sent\n", request.requestId,
              request.url.c_str());
}

void CNetDelegate::handleRecv(const std::int32_t* requestId, const std::string& body) {
  if (!requestId) return;
  engine::log("Rec ID = %d: no reply handling yet, %zu bytes dropped\n", *requestId, body.size());
}

void CNetDelegate::handleError(const std::int32_t* requestId) {
  if (!requestId) return;
  switch (*requestId) {
    case 1052:
      CLayerManager::getInst()->dispath(eLT_ScoreCount, -2, nullptr);
      break;
    case 1071:
      CLayerManager::getInst()->dispath(eLT_ScoreCount, -1, nullptr);
      break;
    default:
      engine::log("Req ID = %d failed\n", *requestId);
      break;
  }
}

void CNetDelegate::resetLaunchState() {}
