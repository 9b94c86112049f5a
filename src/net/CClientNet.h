// CClientNet: the transport under the request catalogue. A catalogue operation of CNetDelegate
// fills a tagPostInfo and posts it; CClientNet sends it on the engine's HTTP client with the
// client's header lines, keeps the waiting indicator up while requests are outstanding, and hands
// each reply to CNetDelegate::handleRecv, or each failure to CNetDelegate::handleError.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpClient.h"

class CClientNet {
 public:
  // One request as a catalogue operation builds it on the stack. Header lines are complete
  // "Name:value" lines; an empty one is not sent.
  struct tagPostInfo {
    std::string userAgentHeader;
    std::string promotionHeader;
    std::string tokenHeader;  // copied only by requests made after login
    std::string url;          // base address followed by the endpoint path
    std::string body = "nil";
    std::string extraHeader;  // sent after the token line, and only with it
    // When not empty: sent as a multipart form of these parts instead of `body` (a match end
    // that carries its replay, too large for a form body).
    std::vector<engine::HttpRequest::Part> parts;
    // The request id; travels with the request to the reply or error handler. Copying a record
    // gives the copy an id of its own with equal value.
    std::unique_ptr<int> requestId;

    tagPostInfo() = default;
    tagPostInfo(const tagPostInfo& other);
    tagPostInfo& operator=(const tagPostInfo& other);
    tagPostInfo(tagPostInfo&&) noexcept = default;
    tagPostInfo& operator=(tagPostInfo&&) noexcept = default;
    ~tagPostInfo() = default;

    int id() const { return requestId ? *requestId : 0; }
  };

  // The id of the silent mission-progress upload, which never shows the waiting indicator.
  static constexpr int kSilentRequestId = 1074;
  // Replies larger than this are refused as a transport failure (no reply of the game comes near).
  static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

  static CClientNet* getInst();

  // Sends one POST and returns at once; a record without an id is dropped with a log line.
  void post(const tagPostInfo& info);

  // Completion of one exchange, on the main thread: a 2xx answer whose body is a JSON object
  // goes to CNetDelegate::handleRecv, anything else to CNetDelegate::handleError.
  void onGetFinished(const engine::HttpResponse& response);

  // While CNetDelegate::handleRecv runs: the record whose reply it is handling, so that the
  // reply handling can keep a copy and send the same request once more after renewing the
  // token. Null at any other time.
  const tagPostInfo* answeredRequest() const { return answered_; }

  // Requests sent and not yet completed (replies or failures still to come).
  std::size_t inFlight() const { return inFlight_.size(); }

  // The header lines `post` sends for `info`, in their order: the record's user agent,
  // promotion, token and extra lines, then the client version, the platform and the channel.
  static std::vector<std::string> headerLines(const tagPostInfo& info);

 private:
  // Hands the CA bundle of the settings to the engine's HTTP client.
  CClientNet();

  // Sent requests by the exchange number the HTTP client gave them.
  std::map<unsigned long, tagPostInfo> inFlight_;
  const tagPostInfo* answered_ = nullptr;
};
