/*
 * Runs the zelvanMT helper as a child process and talks to it over a line protocol. A command goes
 * to the child's input, and the reply is one JSON header line, followed by that many body lines
 * when it is ok and a body was asked for. ensureStarted starts the child lazily and waits for a
 * ping reply. request does one round trip under a single deadline, and breakDown stops the child
 * and throws on any sign that the stream is out of step. translate cuts the texts into batches and
 * sums the timings, while child_ and aborted_ sit under mutex_ so that abort() may kill the child
 * from another thread.
 */
#include "mt_helper.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <thread>

#include <nlohmann/json.hpp>

#include "mt_paths.h"
#include "platform/child_process.h"
#include "platform/paths.h"
#include "platform/utf.h"

namespace zelvan {
namespace {

using Clock = std::chrono::steady_clock;

// A header is one short JSON object; anything longer is not a reply of the helper.
constexpr std::size_t kMaxHeader = 64 << 10;

// If neither program exists, the beside path is still returned and starting fails later. The
// error_code overloads make a filesystem error count as "not there" instead of throwing.
std::filesystem::path helperProgram() {
  if (auto program = environment("ZELVAN_MT_HELPER")) return *program;
  std::filesystem::path beside = executableDirectory() / "zelvanMT";
  std::error_code error;
  if (!std::filesystem::exists(beside, error) && std::filesystem::exists(ZELVAN_BUILT_MT, error))
    return ZELVAN_BUILT_MT;
  return beside;
}

std::chrono::milliseconds left(Clock::time_point deadline) {
  // A deadline already passed gives a zero wait rather than a negative one.
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// Each text as one protocol line: line breaks inside it become spaces.
std::string oneLine(std::string text) {
  // A line break left in a text would make it two protocol lines, and the body would no longer
  // have one line per text.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

// Whether the reply says "ok": true (a JSON boolean, nothing else).
bool isOk(const nlohmann::json &header) {
  auto ok = header.find("ok");
  return ok != header.end() && ok->is_boolean() && ok->get<bool>();
}

std::optional<std::string> text(const nlohmann::json &header, const char *name) {
  auto member = header.find(name);
  if (member == header.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// A number member as whole milliseconds; 0 when missing, no number or out of range.
std::int64_t milliseconds(const nlohmann::json &header, const char *name) {
  auto member = header.find(name);
  if (member == header.end()) return 0;
  if (member->is_number_integer()) return member->get<std::int64_t>();
  if (!member->is_number_float()) return 0;
  const double value = member->get<double>();
  // 9e18 lies below the largest int64, so the cast is defined; NaN and infinities give 0, and
  // fractions truncate, e.g. 12.7 gives 12.
  return std::isfinite(value) && std::fabs(value) < 9e18 ? static_cast<std::int64_t>(value) : 0;
}

}  // namespace

VupaMTHelper::Config VupaMTHelper::Config::standard() {
  return {helperProgram().string(), mtRoot(), threadsFor(std::thread::hardware_concurrency())};
}

unsigned VupaMTHelper::threadsFor(unsigned cores) {
  // Eight cores give 4, twelve are clamped to 4, and one core, or 0 when hardware_concurrency
  // cannot tell, gives 1.
  return std::clamp(cores / 2, 1u, 4u);
}

VupaMTHelper::VupaMTHelper(Config config) : config_(std::move(config)) {}

VupaMTHelper::~VupaMTHelper() {
  stop();
}

std::shared_ptr<ChildProcess> VupaMTHelper::child() {
  std::lock_guard lock(mutex_);
  return child_;
}

void VupaMTHelper::ensureStarted() {
  // A child that has exited is collected by stop() before a new one is launched.
  if (auto running = child(); running && running->running()) return;
  stop();
  if (std::lock_guard lock(mutex_); aborted_) throw VupaMTError(std::string(kStopped));
  auto started = std::make_shared<ChildProcess>(
      std::vector<std::string>{config_.program, "--models", config_.root.string(), "--threads",
                               std::to_string(config_.threads), "--max-loaded", "64"},
      std::vector<std::string>{"LD_LIBRARY_PATH=" + (config_.root / "lib").string()});
  if (!started->started()) throw VupaMTError(std::string(kCannotStart));
  {
    std::lock_guard lock(mutex_);
    // abort() may have run while the process was starting, so the flag is checked again under the
    // lock before the child is stored.
    if (aborted_) throw VupaMTError(std::string(kStopped));
    child_ = std::move(started);
  }
  // The ping has no body and its own limit; a failed ping stops the child so the next call starts
  // afresh.
  if (!request("ping\n", std::nullopt, config_.startLimit).ok) {
    stop();
    throw VupaMTError(std::string(kNotAnswering));
  }
}

void VupaMTHelper::breakDown() {
  stop();
  throw VupaMTError(std::string(kBrokeDown));
}

VupaMTHelper::Reply VupaMTHelper::request(std::string_view command, std::optional<std::size_t> n,
                                          std::chrono::milliseconds limit) {
  std::shared_ptr<ChildProcess> process = child();
  // A missing or exited child fails as kStopped without going through breakDown.
  if (!process || !process->running()) throw VupaMTError(std::string(kStopped));
  // The time limit covers the whole request; a child that outlives it is ended by stop().
  const Clock::time_point deadline = Clock::now() + limit;
  if (!process->write(command, left(deadline))) breakDown();
  std::optional<std::string> line = process->readLine(left(deadline), kMaxHeader);
  if (!line) breakDown();
  // Parsing with exceptions off yields a discarded value for bad JSON, which is no object, so a
  // garbled line breaks down.
  const nlohmann::json header = nlohmann::json::parse(*line, nullptr, false);
  if (!header.is_object()) breakDown();
  Reply reply{isOk(header),
              text(header, "error"),
              milliseconds(header, "ms"),
              milliseconds(header, "load_ms"),
              {}};
  // Error replies and requests without a body read no further lines.
  if (!n || !reply.ok) return reply;
  // A header that announces another number of lines than were asked for is out of step.
  if (auto count = header.find("n"); count != header.end() && *count != *n) breakDown();
  for (std::size_t i = 0; i < *n; ++i) {
    std::optional<std::string> body = process->readLine(left(deadline));
    if (!body) breakDown();
    reply.body.push_back(fromScalars(toScalars(*body)));
  }
  return reply;
}

VupaMTHelper::Translation VupaMTHelper::translate(std::string_view pair,
                                                  const std::vector<std::string> &texts) {
  Translation all;
  // 2500 texts go out as 0–999, 1000–1999 and 2000–2499. No texts means no request and no start. A
  // failing batch throws, and the lines of earlier batches are lost.
  for (std::size_t at = 0; at < texts.size(); at += kMaxLines) {
    auto end = texts.begin() + static_cast<std::ptrdiff_t>(std::min(texts.size(), at + kMaxLines));
    Translation part =
        translateBatch(pair, std::vector<std::string>(texts.begin() + std::ptrdiff_t(at), end));
    all.lines.insert(all.lines.end(), part.lines.begin(), part.lines.end());
    all.ms += part.ms;
    all.loadMs += part.loadMs;
  }
  return all;
}

VupaMTHelper::Translation VupaMTHelper::translateBatch(std::string_view pair,
                                                       const std::vector<std::string> &texts) {
  ensureStarted();
  std::string command = "tr " + std::string(pair) + " " + std::to_string(texts.size()) + "\n";
  for (const std::string &text : texts) command += oneLine(text) + "\n";
  Reply reply = request(command, texts.size(), config_.requestLimit);
  if (reply.ok) return {std::move(reply.body), reply.ms, reply.loadMs};
  // The helper's own "error" text is shown when it is a string; otherwise the generic message is
  // used.
  throw VupaMTError(reply.error.value_or(std::string(kHelperError)));
}

void VupaMTHelper::stop() {
  std::shared_ptr<ChildProcess> process;
  {
    std::lock_guard lock(mutex_);
    // child_ is taken under the lock but quit and terminate run outside it, so abort() never waits
    // on them.
    process = std::move(child_);
  }
  if (!process) return;
  if (process->running()) process->write("quit\n", std::chrono::milliseconds(100));
  process->terminate(std::chrono::milliseconds(500));
}

void VupaMTHelper::abort() {
  std::shared_ptr<ChildProcess> process;
  {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    // child_ is copied, not taken, so stop() still collects it. aborted_ keeps ensureStarted from
    // launching another child.
    process = child_;
  }
  if (process) process->sendSignal(SIGKILL);
}

}  // namespace zelvan
