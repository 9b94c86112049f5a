// Screenshot: taking and uploading the shared picture (see Screenshot.h).
#include "net/Screenshot.h"

#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Json.h"
#include "engine/ui/RenderTexture.h"

// Draws a node into an image file and posts such a file to a server, as two separate steps: the
// caller passes the path returned by the first into the second. Both steps report failure with an
// empty string and remember only their last success, so after a failure the stored paths still
// describe an earlier picture.
Screenshot* Screenshot::instance() {
  static Screenshot screenshot;
  return &screenshot;
}

std::string Screenshot::screenshotImage(engine::Node* node, const std::string& fileName) {
  if (!node) return {};
  const engine::Size window = engine::Director::getInstance().getWinSize();
  engine::RefPtr<engine::RenderTexture> picture = engine::RenderTexture::create(
      static_cast<int>(window.width), static_cast<int>(window.height));
  if (!picture) return {};
  // Only what is drawn between begin() and end() lands in the texture, and it must be closed
  // before saving.
  picture->begin();
  picture->drawNode(node);
  picture->end();
  if (!picture->saveToFile(fileName.empty() ? "screenshot.jpg" : fileName)) {
    engine::log("Screenshot: the picture cannot be saved");
    return {};
  }
  localPath_ = picture->getSavedPath();
  return localPath_;
}

std::string Screenshot::uploadScreenshotImage(const std::string& url, const std::string& account,
                                              const std::string& localPath) {
  if (url.empty() || account.empty() || localPath.empty()) return {};
  // Probes the file before any request is built; the temporary stream is closed again before the
  // upload starts.
  if (!std::ifstream(localPath, std::ios::binary)) {
    engine::log("Screenshot: %s cannot be read", localPath.c_str());
    return {};
  }
  engine::HttpRequest request;
  request.url = url;
  // The account travels as a plain value, while the image part leaves its value empty and names
  // the file to send.
  request.parts = {{"acct", account, ""}, {"image", "", localPath}};
  const engine::HttpResponse response = engine::HttpClient::getInstance().perform(request);
  if (!response.succeeded || response.responseCode != 200) {
    engine::log("Screenshot: upload failed: %s", response.errorText.c_str());
    return {};
  }
  const engine::JsonDocument reply = engine::JsonDocument::parse(response.body);
  // The status must be a number as well as 0, because a missing member would also read as 0 and
  // pass for success.
  const engine::JsonItem root = reply.root();
  // Only status 0 is a stored picture; any other status is a refusal.
  if (!root.isObject() || !root.member("status").isNumber() || root.member("status").asInt() != 0) {
    engine::log("Screenshot: upload refused (status %d)", root.member("status").asInt(-1));
    return {};
  }
  const std::string path = root.member("image_path").asString();
  if (path.empty()) return {};
  // Stored only after every check has passed, so a refused upload does not overwrite the earlier
  // path.
  urlPath_ = path;
  return path;
}
