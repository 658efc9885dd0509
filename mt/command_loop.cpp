/*
 * Runs the zelvanMT request loop. serve reads lines, and handle answers each one with exactly one
 * reply, except "quit", which gets none. A "tr" command reads its COUNT text lines before it
 * checks the pair, so those lines are never read as commands. Exceptions from the pool become
 * error replies and the loop goes on. Only "quit" and the end of input stop it.
 */
#include "mt/command_loop.h"

#include <exception>
#include <vector>

#include "helpers/c_number.h"
#include "mt/json_reply.h"

namespace zelvan::mt {
namespace {

bool isLanguageCode(std::string_view code) {
  // Example: "vi" and "eng" pass, while "EN", "e" and "vi1" fail.
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// Reads COUNT text lines, checks the pair and translates. Returns nothing when input ended
// inside the request; otherwise the whole reply.
std::optional<std::string> translateRequest(LineReader &in, const TranslateCommand &command,
                                            PairPool &pool) {
  const auto count = static_cast<std::size_t>(command.count);
  std::vector<std::string> lines;
  lines.reserve(count);
  while (lines.size() < count) {
    std::optional<std::string> line = in.nextLine();
    // Input ended before COUNT lines arrived, so the request can never be completed.
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
  }
  if (!isPairName(command.pair)) return errorReply("unknown pair");
  try {
    const Translation result = pool.translate(command.pair, lines);
    return translationReply(result.texts, result.ms, result.loadMs);
  } catch (const std::exception &failure) {
    // A failed load or a failed translation is reported to the client, and the helper keeps
    // serving.
    return errorReply(failure.what());
  }
}

enum class Step { kGoOn, kStop };

Step handle(const std::string &line, LineReader &in, ByteSink &out, PairPool &pool) {
  std::string reply;
  if (line == "quit") return Step::kStop;
  if (line == "ping") {
    reply = pingReply(pool.loaded());
  } else if (line == "unload") {
    pool.unloadAll();
    reply = unloadReply();
  } else if (line.starts_with("tr ")) {
    const std::optional<TranslateCommand> command = parseTranslateCommand(line);
    if (!command) {
      reply = errorReply("bad count");
    } else if (std::optional<std::string> done = translateRequest(in, *command, pool)) {
      reply = std::move(*done);
    } else {
      // The error is written before stopping, so the client sees why no reply to its request came.
      out.write(errorReply("eof inside a request"));
      return Step::kStop;
    }
  } else {
    reply = errorReply("unknown command");
  }
  out.write(reply);
  return Step::kGoOn;
}

}  // namespace

std::optional<TranslateCommand> parseTranslateCommand(std::string_view line) {
  // The search starts after "tr ". For "tr en-vi 2" the space is at 8, the pair is "en-vi" and
  // COUNT is "2". For "tr  5" the pair is empty and is rejected later by isPairName.
  const std::size_t space = line.find(' ', 3);
  if (space == std::string_view::npos) return std::nullopt;
  const long count = parseCLong(line.substr(space + 1));
  if (count < 1 || count > kMaxRequestLines) return std::nullopt;
  return TranslateCommand{std::string(line.substr(3, space - 3)), count};
}

bool isPairName(std::string_view name) {
  const std::size_t hyphen = name.find('-');
  if (hyphen == std::string_view::npos) return false;
  // The split is at the first hyphen, so "en-vi-x" leaves "vi-x" as the second code, which fails.
  return isLanguageCode(name.substr(0, hyphen)) && isLanguageCode(name.substr(hyphen + 1));
}

int serve(LineReader &in, ByteSink &out, PairPool &pool) {
  while (const std::optional<std::string> line = in.nextLine()) {
    if (handle(*line, in, out, pool) == Step::kStop) break;
  }
  return 0;
}

}  // namespace zelvan::mt
