/*
 * Types every line of keys into committed text across forked worker processes. Worker k types
 * lines k, k + workers and so on, each with the learned and personal tables cleared and a fresh
 * converter, and writes index, length and bytes records to its own temporary file. The parent
 * waits for every worker, then reads each file back into out by index.
 */
#include "typing.h"

#include <sys/wait.h>
#include <unistd.h>
#include "vupa_internal.h"

#include <cstdio>

#include "convert.h"

namespace zelvan::quality {

namespace {

std::string type_line(const TypingJob &job, size_t i) {
  dict_clear(kTableLearned);  // what earlier lines taught the engine must not change this one
  dict_clear(kTablePersonal);
  convert::Options options;
  options.method = job.method;
  options.bits = job.options[i];
  convert::Converter converter(options);
  return converter.convert(job.keys[i]);
}

// Lines i with i % workers == slice, each written as index, length and bytes.
bool write_slice(const TypingJob &job, int slice, int workers, std::FILE *f) {
  for (size_t i = static_cast<size_t>(slice); i < job.keys.size(); i += workers) {
    std::string text = type_line(job, i);
    // The header uses the machine's own layout; only read_slice in the parent process reads it
    // back.
    uint64_t head[2] = {i, text.size()};
    if (std::fwrite(head, sizeof head, 1, f) != 1) return false;
    if (!text.empty() && std::fwrite(text.data(), text.size(), 1, f) != 1) return false;
  }
  // The worker leaves through _exit, which does not flush stdio, so the records are flushed here.
  return std::fflush(f) == 0;
}

bool read_slice(std::FILE *f, std::vector<std::string> &out) {
  // The worker's writes moved the shared file offset, so reading starts again from the beginning.
  std::rewind(f);
  uint64_t head[2];
  while (std::fread(head, sizeof head, 1, f) == 1) {
    // An index outside out means a corrupt file and fails rather than writing out of range.
    if (head[0] >= out.size()) return false;
    std::string &text = out[head[0]];
    text.resize(head[1]);
    if (head[1] && std::fread(text.data(), head[1], 1, f) != 1) return false;
  }
  return !std::ferror(f);
}

}  // namespace

std::optional<std::string> type_all(const TypingJob &job, int workers,
                                    std::vector<std::string> &out) {
  out.assign(job.keys.size(), std::string());
  std::vector<std::FILE *> files;
  std::vector<pid_t> children;
  std::optional<std::string> error;
  for (int k = 0; k < workers && !error; ++k) {
    std::FILE *f = std::tmpfile();
    if (!f) {
      error = "cannot create a temporary file";
      break;
    }
    files.push_back(f);
    // Flushes every stream so that no buffered output is copied into the child.
    std::fflush(nullptr);
    pid_t pid = fork();
    // _exit skips the destructors and exit handlers of the copied parent state.
    if (pid == 0) _exit(write_slice(job, k, workers, f) ? 0 : 1);
    if (pid < 0)
      error = "cannot start a worker process";
    else
      children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // A worker succeeds only by exiting normally with status 0.
    bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && !error) error = "a worker process failed";
  }
  for (std::FILE *f : files) {
    // After the first error the remaining files are only closed, not read.
    if (!error && !read_slice(f, out)) error = "cannot read a worker's results";
    std::fclose(f);
  }
  return error;
}

}  // namespace zelvan::quality
