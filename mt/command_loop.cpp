#include "mt/command_loop.h"

#include <exception>
#include <istream>
#include <ostream>

#include "mt/json_reply.h"
#include "mt/options.h"

namespace zelvan::mt {
namespace {

bool is_code(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// Reads COUNT text lines, checks the pair and translates. Returns nothing when input ended
// inside the request; otherwise the whole reply.
std::optional<std::string> translate_request(std::istream &in, const TranslateCommand &command,
                                             PairPool &pool) {
  std::vector<std::string> lines(static_cast<std::size_t>(command.count));
  for (std::string &line : lines) {
    if (!std::getline(in, line)) return std::nullopt;
  }
  if (!is_pair_name(command.pair)) return error_reply("unknown pair");
  try {
    const Translation result = pool.translate(command.pair, lines);
    return translation_reply(result.texts, result.ms, result.load_ms);
  } catch (const std::exception &failure) {
    return error_reply(failure.what());
  }
}

enum class Step { kGoOn, kStop };

Step handle(const std::string &line, std::istream &in, std::ostream &out, PairPool &pool) {
  std::string reply;
  if (line == "quit") return Step::kStop;
  if (line == "ping") {
    reply = ping_reply(pool.loaded());
  } else if (line == "unload") {
    pool.unload_all();
    reply = unload_reply();
  } else if (line.starts_with("tr ")) {
    const std::optional<TranslateCommand> command = parse_translate_command(line);
    if (!command) {
      reply = error_reply("bad count");
    } else if (std::optional<std::string> done = translate_request(in, *command, pool)) {
      reply = std::move(*done);
    } else {
      out << error_reply("eof inside a request") << std::flush;
      return Step::kStop;
    }
  } else {
    reply = error_reply("unknown command");
  }
  out << reply << std::flush;
  return Step::kGoOn;
}

}  // namespace

std::optional<TranslateCommand> parse_translate_command(std::string_view line) {
  const std::size_t space = line.find(' ', 3);
  if (space == std::string_view::npos) return std::nullopt;
  const long count = parse_c_long(line.substr(space + 1));
  if (count < 1 || count > kMaxRequestLines) return std::nullopt;
  return TranslateCommand{std::string(line.substr(3, space - 3)), count};
}

bool is_pair_name(std::string_view name) {
  const std::size_t hyphen = name.find('-');
  if (hyphen == std::string_view::npos) return false;
  return is_code(name.substr(0, hyphen)) && is_code(name.substr(hyphen + 1));
}

int serve(std::istream &in, std::ostream &out, PairPool &pool) {
  std::string line;
  while (std::getline(in, line)) {
    if (handle(line, in, out, pool) == Step::kStop) break;
  }
  return 0;
}

}  // namespace zelvan::mt
