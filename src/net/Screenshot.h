// Screenshot: the picture a player shares. screenshotImage renders a node into a window-sized
// render texture and saves it in the writable directory; uploadScreenshotImage sends a saved
// picture to the server as a multipart form (account and picture) over verified HTTPS and keeps
// the server's path of it.
#pragma once

#include <string>

namespace engine {
class Node;
}

class Screenshot {
 public:
  static Screenshot* instance();

  // Draws `node` into a picture of the window's size and saves it as `fileName` in the writable
  // directory; the full path, also kept as the local path, or empty when it failed.
  std::string screenshotImage(engine::Node* node, const std::string& fileName = "screenshot.jpg");

  // Sends the picture at `localPath` with the account to `url` and waits for the answer. The
  // server's "image_path" when the transfer completed with HTTP 200 and a JSON reply whose status
  // is 0 (it is also kept as the URL path); empty for empty arguments, a picture that cannot be
  // read, or any failure.
  std::string uploadScreenshotImage(const std::string& url, const std::string& account,
                                    const std::string& localPath);

  const std::string& getLocalPath() const { return localPath_; }
  const std::string& getUrlPath() const { return urlPath_; }

 private:
  Screenshot() = default;
  std::string localPath_;
  std::string urlPath_;
};
