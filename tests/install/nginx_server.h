// A real nginx for the download tests: started on 127.0.0.1 at a free port with its own
// configuration, pid, log and temporary folders under a test folder, in the foreground
// (daemon off) as a child of the test, with one worker process that tests may stop, resume or
// kill to stall or cut a transfer.
//
// It serves the folder `root` at "/", the same files rate-limited at "/slow/" (fast for the first
// 64 KiB, then 256 KiB/s) and answers 500 to everything under "/fail/". The access log records
// method, path, status, the Range header and the bytes sent of every request.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace zelvan::test {

class NginxServer {
 public:
  // Starts nginx; throws when it cannot be started or does not answer.
  NginxServer(const std::string &folder, const std::string &root);
  ~NginxServer();  // stops nginx and waits for it
  NginxServer(const NginxServer &) = delete;
  NginxServer &operator=(const NginxServer &) = delete;

  std::string url(const std::string &path) const;
  // The worker process that serves the requests (nginx starts a new one when it dies).
  pid_t worker() const;
  // One line per request served: "GET /path 206 bytes=100- 412".
  std::vector<std::string> accessLog() const;

 private:
  void start();

  std::string folder_;
  std::string root_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> master_;
};

}  // namespace zelvan::test
