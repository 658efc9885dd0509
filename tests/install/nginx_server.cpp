/*
 * Runs a real nginx as a child of the test, configured so that every file it writes lives under
 * one folder. The constructor tries start up to three times; each try takes a fresh free port,
 * writes the configuration, launches the master and polls until the port accepts connections and
 * the master has a child worker. Only a try that passes keeps the process in master_, which url,
 * worker and accessLog then rely on, and the destructor stops it.
 */
#include "tests/install/nginx_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zelvan::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A port the kernel has just handed out, free again once the probe socket is closed.
int freePort() {
  // Binding to port 0, as left by the zeroed address, makes the kernel choose a port, which
  // getsockname reads back. The port may be taken again between close and nginx's bind; the
  // constructor's fresh port on each of its three tries covers that.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
    throw std::runtime_error("no free port on 127.0.0.1");
  ::close(fd);
  return ntohs(address.sin_port);
}

// True once something accepts a TCP connection on the loopback port; the probe connection is
// closed at once. A failed socket gives -1, connect fails and the result is false.
bool answers(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A child process of the parent, found through /proc; 0 when it has none.
pid_t childOf(pid_t parent) {
  // Entries of /proc that are not processes have no stat file, so getline fails and they are
  // skipped; the first match in directory order is returned.
  std::error_code error;
  for (const fs::directory_entry &entry : fs::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    // E.g. "1234 (nginx: worker process) S 1200 …": after the last ')' come state 'S' and ppid
    // 1200, so childOf(1200) gives 1234.
    char state = 0;
    pid_t ppid = 0;
    // The directory name is the child's pid, since only process directories get this far.
    if (rest >> state >> ppid && ppid == parent) return std::stoi(entry.path().filename().string());
  }
  return 0;
}

// Points the pid file, error log, access log and all temporary paths under folder, so nginx writes
// nothing outside it.
std::string configuration(const std::string &folder, const std::string &root, int port) {
  std::ostringstream conf;
  conf << "daemon off;\nmaster_process on;\nworker_processes 1;\n"
       << "pid " << folder << "/nginx.pid;\n"
       << "error_log " << folder << "/error.log info;\n";
  // As root, nginx would hand the worker to "nobody", which cannot read the test's folders.
  if (::geteuid() == 0) conf << "user root root;\n";
  // The access log fields come in the order resumedWithRange matches by prefix: method, path,
  // status, then the Range header.
  conf << "events { worker_connections 64; }\nhttp {\n"
       << "  log_format transfers '$request_method $uri $status $http_range $body_bytes_sent';\n"
       << "  access_log " << folder << "/access.log transfers;\n";
  // Every temporary path nginx keeps is set, so none falls back to a location outside folder.
  for (const char *kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    conf << "  " << kind << "_temp_path " << folder << "/temp-" << kind << ";\n";
  conf << "  default_type application/octet-stream;\n"
       << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root << ";\n"
       << "    location /slow/ { alias " << root << "/; limit_rate_after 64k; limit_rate 256k; }\n"
       << "    location /fail/ { return 500; }\n  }\n}\n";
  return conf.str();
}

}  // namespace

NginxServer::NginxServer(const std::string &folder, const std::string &root)
    : folder_(folder), root_(root) {
  if (!fs::exists("/usr/sbin/nginx")) throw std::runtime_error("nginx is not installed");
  // The loop ends as soon as a try sets master_.
  for (int attempt = 0; attempt < 3 && !master_; ++attempt) start();
  if (!master_) throw std::runtime_error("nginx did not start: see " + folder_ + "/error.log");
}

void NginxServer::start() {
  port_ = freePort();
  // The temporary stream is flushed and closed at the end of this statement, before nginx is
  // launched and reads the file.
  std::ofstream(folder_ + "/nginx.conf") << configuration(folder_, root_, port_);
  // -p sets the prefix, -e sends errors from before the configuration is read to the test's log,
  // and -c names the configuration.
  auto master = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/sbin/nginx", "-p", folder_, "-e", folder_ + "/error.log", "-c",
                               folder_ + "/nginx.conf"});
  // Polls every 20 ms for up to 10 s, stopping early if the master exits.
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < deadline && master->running();
       std::this_thread::sleep_for(20ms))
    if (answers(port_) && childOf(master->pid()) > 0) {
      master_ = std::move(master);
      return;
    }
  // The failed try is stopped; master_ stays empty, so the constructor tries again.
  master->terminate(2s);
}

NginxServer::~NginxServer() {
  if (master_) master_->terminate(5s);
}

std::string NginxServer::url(const std::string &path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Looked up afresh on each call, so after a worker is killed this gives the replacement's pid, or
// 0 until one exists.
pid_t NginxServer::worker() const {
  return master_ ? childOf(master_->pid()) : 0;
}

// Reread on each call; a missing log gives an empty vector.
std::vector<std::string> NginxServer::accessLog() const {
  std::vector<std::string> lines;
  std::ifstream log(folder_ + "/access.log");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

}  // namespace zelvan::test
