#include "core/Grade.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/GradeJunit.h"
#include "core/GradeMarks.h"
#include "core/GradeRandom.h"
#include "core/GradeReport.h"
#include "core/Runner.h"
#include "grade/ControlTest.h"
#include "grade/RunState.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "platform/PrivateFolder.h"
#include "platform/SafeFiles.h"
#include "platform/Signals.h"
#include "task/TaskExample.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// An AddressSanitizer build (GCC says so by __SANITIZE_ADDRESS__, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define SKHEMY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKHEMY_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SKHEMY_ADDRESS_SANITIZER
#define SKHEMY_ADDRESS_SANITIZER 0
#endif

namespace {

constexpr long long kMaxJobs = 64;
constexpr long long kMaxSeconds = 3600;
// A learner's process may take this much beyond a test's time limit (its start, reading its
// file) before it is killed.
constexpr auto kGrace = std::chrono::seconds(10);
// The most a learner's process may answer, and the largest picture taken from it.
constexpr size_t kMaxAnswerBytes = size_t{64} << 20;
// The most kept of a learner's name as its process tells it: a task file's line is bounded.
constexpr size_t kMaxLearnerNameBytes = 1024;
constexpr std::streamsize kMaxPictureBytes = std::streamsize{64} << 20;
// The most drawing one picture may take.
constexpr auto kPictureTime = std::chrono::seconds(30);
// What a learner's process may write into its folder, and the memory it may map.
constexpr rlim_t kMaxFileBytes = rlim_t{256} << 20;
constexpr rlim_t kMaxMemoryBytes = rlim_t{4} << 30;

// ---- options -------------------------------------------------------------------------------

struct GradeOptions {
  std::string task;
  std::vector<std::string> inputs;  // the learners' files and folders
  long long jobs = 0;               // 0: the number of cores
  long long seconds = kDefaultTestSeconds;
  long long maxSteps = kDefaultTestSteps;
  bool json = false;
  std::string csv, html;
  bool csvGiven = false, htmlGiven = false;  // an empty name is refused, not forgotten
  // Given on the command line, a limit comes before the task's own.
  bool secondsGiven = false, maxStepsGiven = false;
  MarkScale marks;
  std::string junit;
  bool junitGiven = false;
  long long seed = -1;  // -1: chosen, and said in the reports
};

bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& o, bool& help,
                       std::string& fault) {
  help = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded) {  // after "--" a learner's file may begin with "-"
      o.inputs.push_back(args[i]);
      continue;
    }
    std::string a = args[i], value;
    bool hasValue = false;
    const size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasValue = true;
    }
    auto take = [&](std::string& into) {
      if (!hasValue && i + 1 >= args.size()) {
        fault = "option " + a + " needs a value";
        return false;
      }
      into = hasValue ? value : args[++i];
      return true;
    };
    auto whole = [&](long long least, long long most, long long& into) {
      std::string v;
      if (!take(v)) return false;
      int32_t n = 0;
      if (v.empty() || ValInt32(v, n) != 0 || n < least || n > most) {
        fault = a + " needs a whole number from " + std::to_string(least) + " to " +
                std::to_string(most) + ", not \"" + v + "\"";
        return false;
      }
      into = n;
      return true;
    };
    bool ok = true;
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
      return true;
    } else if (a == "--grade") {
      ok = take(o.task);
    } else if (a == "--jobs") {
      ok = whole(1, kMaxJobs, o.jobs);
    } else if (a == "--time-limit") {
      ok = whole(1, kMaxSeconds, o.seconds);
      o.secondsGiven = true;
    } else if (a == "--max-steps") {
      ok = whole(1, 2147483647, o.maxSteps);
      o.maxStepsGiven = true;
    } else if (a == "--csv") {
      ok = take(o.csv);
      o.csvGiven = true;
    } else if (a == "--html") {
      ok = take(o.html);
      o.htmlGiven = true;
    } else if (a == "--junit") {
      ok = take(o.junit);
      o.junitGiven = true;
    } else if (a == "--seed") {
      ok = whole(0, 2147483647, o.seed);
    } else if (a == "--marks") {
      std::string v;
      ok = take(v) && ParseMarkScale(v, o.marks, fault);
    } else if (a == "--json") {
      ok = !hasValue;
      if (!ok) fault = "option --json takes no value";
      o.json = true;
    } else if (a.size() > 1 && a[0] == '-') {
      fault = "option " + a + " does not go with --grade";
      return false;
    } else {
      o.inputs.push_back(args[i]);
    }
    if (!ok) return false;
  }
  if (o.task.empty()) {
    fault = "--grade needs the teacher's task file";
    return false;
  }
  if (o.inputs.empty()) {
    fault = "no learner's FILE or DIR given";
    return false;
  }
  if (o.jobs == 0) o.jobs = std::clamp<long long>(sysconf(_SC_NPROCESSORS_ONLN), 1, kMaxJobs);
  return true;
}

// ---- the learners --------------------------------------------------------------------------

struct Learner {
  std::string shown;   // as named on the command line (a folder's file: FOLDER/NAME)
  std::string path;    // absolute
  int folder = AT_FDCWD;  // the folder open while the class is graded, or the current folder
  std::string name;    // the file in that folder
  std::string unread;  // Windows-1251: why it cannot be read, when known before grading
  int fd = -1;         // the file, open from just before its process starts until just after
};

// The folders of the class, open while it is graded: each learner's file is opened in the
// folder that was listed, whatever is put at the folder's name meanwhile.
class OpenFolders {
public:
  OpenFolders() = default;
  OpenFolders(const OpenFolders&) = delete;
  OpenFolders& operator=(const OpenFolders&) = delete;
  ~OpenFolders() {
    for (int fd : fds_) close(fd);
  }
  int Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) fds_.push_back(fd);
    return fd;
  }

private:
  std::vector<int> fds_;
};

// A learner's file that is a symbolic link is not graded: it could name any file of the
// machine, and its content is not the learner's work.
std::string LinkReason() { return W("ссылка, не проверяется"); }

// Why a learner's file cannot be opened or read (err: the system's reason), as the task file
// reader says it.
std::string OpenFault(FileFault fault, int err) {
  TaskError e;
  switch (fault) {
    case FileFault::Link: return LinkReason();
    case FileFault::Missing: e.Fault = TaskFault::NoSuchFile; break;
    case FileFault::NotRegular: e.Fault = TaskFault::NotRegularFile; break;
    case FileFault::TooLarge: e.Fault = TaskFault::FileTooLarge; break;
    default:
      e.Fault = TaskFault::CannotOpen;
      e.Args = {strerror(err), SystemReasonRu(err)};
  }
  return W(TaskErrorWhat(e, TaskLang::Russian));
}

// The files a folder hands in: task files and example files.
bool IsLearnerFileName(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return ext == ".skh" || ext == ".txt";
}

// Each FILE as named; each DIR's *.skh and *.txt files that are regular files or links (not
// hidden ones, not the teacher's task), by name. A file named twice is graded once. A link is
// listed to be reported, never followed.
std::vector<Learner> CollectLearners(const GradeOptions& o, OpenFolders& folders,
                                     std::ostream& err) {
  std::vector<Learner> list;
  std::set<std::pair<dev_t, ino_t>> seen;
  std::set<std::string> seenMissing;
  struct stat task {};
  const bool haveTask = stat(o.task.c_str(), &task) == 0;
  // Adds the file `name` of the folder open as `folder` (AT_FDCWD: name is a path).
  auto add = [&](const std::string& shown, int folder, const std::string& name,
                 const fs::path& path) {
    std::error_code e;
    const fs::path abs = fs::absolute(path, e);
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!seen.insert({st.st_dev, st.st_ino}).second) return;
    } else if (!seenMissing.insert(fs::weakly_canonical(abs, e).string()).second) {
      return;
    }
    Learner l{shown, abs.string(), folder, name, "", -1};
    if (S_ISLNK(st.st_mode)) l.unread = LinkReason();
    list.push_back(std::move(l));
  };
  std::error_code ec;
  for (const std::string& input : o.inputs) {
    if (!fs::is_directory(input, ec)) {
      add(input, AT_FDCWD, input, input);
      continue;
    }
    const int folder = folders.Open(input);
    DIR* dir = folder < 0 ? nullptr : fdopendir(dup(folder));
    if (!dir) {
      Learner l{input, fs::absolute(input, ec).string(), AT_FDCWD, input,
                W("папку не удаётся прочитать"), -1};
      list.push_back(std::move(l));
      continue;
    }
    std::vector<std::string> names;
    while (const dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      struct stat st {};
      if (name.empty() || name[0] == '.' || !IsLearnerFileName(name) ||
          fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ||
          (haveTask && st.st_dev == task.st_dev && st.st_ino == task.st_ino))
        continue;
      names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (names.empty()) err << "skhemy-run: " << input << ": no *.skh or *.txt files\n";
    for (const std::string& name : names)
      add((fs::path(input) / name).string(), folder, name, fs::path(input) / name);
  }
  return list;
}

// Opens learner k's file for its process (O_NOFOLLOW: a link put at its name meanwhile is not
// followed), or notes why it cannot be read.
void OpenLearnerFile(Learner& l) {
  if (!l.unread.empty()) return;
  FileFault fault = FileFault::None;
  l.fd = OpenHandedInFile(l.folder, l.name, &fault);
  if (l.fd < 0) l.unread = OpenFault(fault, errno);
}

// ---- a learner's process -------------------------------------------------------------------

bool Send(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SendJson(int fd, const json& j) {
  return Send(fd, j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
}

// The scheme of the file its grading process was handed open.
bool ReadHandedInScheme(const Learner& l, LearnerScheme& scheme, std::string& reason) {
  std::string bytes;
  FileFault fault = FileFault::None;
  if (!ReadWholeDescriptor(l.fd, bytes, &fault)) {
    reason = OpenFault(fault, errno);
    return false;
  }
  return ReadLearnerSchemeText(bytes, l.name, scheme, reason);
}

// Grades one learner and answers on fd: one line per test, then a line "done" that carries
// the scheme to draw for the page.
int GradeLearner(int fd, const Task& task, const Learner& l, const GradeOptions& o) {
  LearnerScheme scheme;
  std::string reason = l.unread;
  bool read = reason.empty() && ReadHandedInScheme(l, scheme, reason);
  // A file of another task is not graded; one whose tests were changed is graded on the
  // teacher's tests and flagged.
  const TaskMatch match = read ? MatchLearnerTask(task, scheme) : TaskMatch::Same;
  if (match == TaskMatch::OtherTask) reason = OtherTaskReason(scheme);
  read = read && match != TaskMatch::OtherTask;
  const Verdict unread = match == TaskMatch::OtherTask ? Verdict::OtherTask : Verdict::Unread;
  ControlTestOptions options;
  options.MaxSteps = o.maxSteps;
  options.TimeLimit = std::chrono::seconds(o.seconds);
  SchemeCoverage coverage;
  options.Coverage = &coverage;
  std::optional<SchemeSnapshot> picture;  // of the first failing test, else of the test line
  int pictureTest = -1;
  bool failed = false;
  for (int n = 0; n < TaskTestCount(task); ++n) {
    options.KeepPicture = !o.html.empty() && !failed;
    TestResult r = read ? RunControlTest(task, scheme, n, options)
                        : UnrunTest(task, n, unread, reason);
    r.MaxSteps = o.maxSteps;
    r.TimeLimitSeconds = o.seconds;
    if (r.Picture && (n == 0 || !r.Passed())) {
      picture = std::move(r.Picture);
      pictureTest = n;
    }
    failed = failed || !r.Passed();
    r.Picture.reset();
    if (!SendJson(fd, ResultJson(r))) return 1;
  }
  json done = {{"done", true}};
  if (match == TaskMatch::TestsChanged) done["tests_changed"] = true;
  if (read && scheme.HasTask && !scheme.About.Learner.empty())
    done["learner"] = ToUtf8(scheme.About.Learner);
  if (!coverage.Blocks.empty()) done["blocks"] = CoverageJson(coverage);
  if (picture) {
    done["picture_test"] = pictureTest;
    done["picture"] = SnapshotJson(*picture);
  }
  return SendJson(fd, done) ? 0 : 1;
}

// The child's side of a fork: limits, its own folder, then the body. Never returns.
[[noreturn]] void ChildMain(size_t learner, int fd, pid_t parent, const std::string& folder,
                            const LearnerBody& body) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // the grading ended from outside ends its learners too
  if (getppid() != parent) _exit(1);
  for (int sig : EndingSignals()) signal(sig, SIG_DFL);
  const rlimit noCore{0, 0}, files{kMaxFileBytes, kMaxFileBytes};
  setrlimit(RLIMIT_CORE, &noCore);
  setrlimit(RLIMIT_FSIZE, &files);
#if !SKHEMY_ADDRESS_SANITIZER
  const rlimit memory{kMaxMemoryBytes, kMaxMemoryBytes};  // the sanitizer maps far more
  setrlimit(RLIMIT_AS, &memory);
#endif
  setenv("TMPDIR", folder.c_str(), 1);
  // Qt's drawing wants a private runtime folder; a session without one gets it here.
  const std::string runtime = JoinPath(folder, "runtime");
  if (!getenv("XDG_RUNTIME_DIR") && mkdir(runtime.c_str(), 0700) == 0)
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int status = 1;
  if (chdir(folder.c_str()) == 0) {
    try {
      status = body(learner, fd, folder);
    } catch (...) {
      status = 70;
    }
  }
  _exit(status);
}

// ---- the parent's side ---------------------------------------------------------------------

volatile sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int sig) { g_stopSignal = sig; }

// While grading, every ending signal (Signals.h) is noted, so that the learners' processes and
// folders go before the program ends as the signal would end it.
class StopSignals {
public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : EndingSignals()) {
      struct sigaction old {};
      sigaction(sig, nullptr, &old);
      old_.push_back({sig, old});
      if (old.sa_handler != SIG_IGN)  // a signal ignored from the start stays so
        sigaction(sig, &sa, nullptr);
    }
  }
  ~StopSignals() {
    for (const auto& [sig, old] : old_) sigaction(sig, &old, nullptr);
    if (g_stopSignal) raise(g_stopSignal);
  }

private:
  std::vector<std::pair<int, struct sigaction>> old_;
};

struct Child {
  size_t learner = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string folder;
  std::string pending;  // a line not yet ended
  size_t bytes = 0;
  Clock::time_point deadline;
  bool ended = false;     // end of its answer
  bool killed = false;    // for time
  std::string broken;     // Windows-1251: why its answer cannot be used
  bool done = false;
  json doneLine;
};

class ClassGrader {
public:
  ClassGrader(const Task& task, const LearnerProcesses& how, const std::string& top,
              const LearnerBody& body, std::vector<LearnerGrade>& grades)
      : task_(task), how_(how), top_(top), body_(body), grades_(grades) {}

  void Run() {
    size_t next = 0;
    while ((next < grades_.size() || !children_.empty()) && !g_stopSignal) {
      while (children_.size() < static_cast<size_t>(std::max(1, how_.Jobs)) &&
             next < grades_.size())
        Start(next++);
      if (children_.empty()) continue;
      std::vector<pollfd> fds;
      Clock::time_point first = children_.front().deadline;
      for (const Child& c : children_) {
        fds.push_back({c.fd, POLLIN, 0});
        first = std::min(first, c.deadline);
      }
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first - Clock::now());
      poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait.count(), 0, 250)));
      for (size_t k = 0; k < children_.size(); ++k)
        if (fds[k].revents) Read(children_[k]);
      const Clock::time_point now = Clock::now();
      for (Child& c : children_)
        if (!c.ended && !c.killed && now >= c.deadline) {
          kill(c.pid, SIGKILL);
          c.killed = true;
        }
      for (size_t k = 0; k < children_.size();) {
        if (children_[k].ended) {
          Finish(children_[k]);
          children_.erase(children_.begin() + static_cast<long>(k));
        } else {
          ++k;
        }
      }
    }
    for (Child& c : children_) {  // ended from outside
      kill(c.pid, SIGKILL);
      close(c.fd);
      Reap(c.pid);
    }
    children_.clear();
  }

private:
  int Tests() const { return TaskTestCount(task_); }

  Clock::time_point NextDeadline(const Child&) const {
    return Clock::now() + how_.AnswerTime;
  }

  void Start(size_t k) {
    Child c;
    c.learner = k;
    c.folder = JoinPath(top_, "learner-" + std::to_string(k + 1));
    int p[2];
    if (mkdir(c.folder.c_str(), 0700) != 0 || pipe2(p, O_CLOEXEC) != 0) {
      Unrun(k, W("не удалось подготовить проверку"));
      RemoveFolder(c.folder);
      return;
    }
    if (how_.Prepare) how_.Prepare(k);
    fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      for (const Child& other : children_) close(other.fd);
      ChildMain(k, p[1], parent, c.folder, body_);
    }
    close(p[1]);
    if (how_.Release) how_.Release(k);
    if (pid < 0) {
      close(p[0]);
      Unrun(k, W("не удалось запустить проверку"));
      RemoveFolder(c.folder);
      return;
    }
    fcntl(p[0], F_SETFL, fcntl(p[0], F_GETFL) | O_NONBLOCK);
    c.pid = pid;
    c.fd = p[0];
    c.deadline = NextDeadline(c);
    children_.push_back(std::move(c));
  }

  void Read(Child& c) {
    char buf[65536];
    for (;;) {
      const ssize_t n = read(c.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;  // nothing more for now
      if (n == 0) {
        c.ended = true;
        return;
      }
      c.bytes += static_cast<size_t>(n);
      if (c.bytes > kMaxAnswerBytes) {
        Break(c, W("проверка дала слишком длинный ответ"));
        return;
      }
      c.pending.append(buf, static_cast<size_t>(n));
      for (size_t end = c.pending.find('\n'); end != std::string::npos;
           end = c.pending.find('\n')) {
        const std::string line = c.pending.substr(0, end);
        c.pending.erase(0, end + 1);
        if (c.broken.empty()) Line(c, line);
      }
    }
  }

  void Line(Child& c, const std::string& line) {
    LearnerGrade& g = grades_[c.learner];
    try {
      const json j = json::parse(line);
      if (j.contains("done")) {
        c.done = true;
        c.doneLine = j;
        g.TestsChanged = j.value("tests_changed", false);
        g.Name = j.value("learner", std::string()).substr(0, kMaxLearnerNameBytes);
        if (j.contains("blocks")) g.Blocks = CoverageFromJson(j.at("blocks"));
      } else {
        TestResult r = ResultFromJson(j);
        if (r.Test != static_cast<int>(g.Results.size()) || r.Test >= Tests())
          throw std::runtime_error("a test out of order");
        g.Results.push_back(std::move(r));
      }
      c.deadline = NextDeadline(c);
    } catch (const std::exception&) {
      Break(c, W("проверка дала ответ, который не удаётся прочитать"));
    }
  }

  void Break(Child& c, const std::string& why) {
    c.broken = why;
    kill(c.pid, SIGKILL);
  }

public:
  static int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

private:

  void Finish(Child& c) {
    close(c.fd);
    if (c.done) kill(c.pid, SIGKILL);  // all is said; its exit no longer matters
    const int status = Reap(c.pid);
    LearnerGrade& g = grades_[c.learner];
    if (!c.done || !c.broken.empty()) {
      std::string why = c.broken;
      if (why.empty() && WIFSIGNALED(status) && !c.killed)
        why = W("проверка оборвалась: сигнал ") + IntToStr(WTERMSIG(status));
      else if (why.empty() && !c.killed)
        why = W("проверка оборвалась: код выхода ") + IntToStr(WEXITSTATUS(status));
      const int first = static_cast<int>(g.Results.size());
      for (int n = first; n < Tests(); ++n) {
        const bool timedOut = c.killed && c.broken.empty() && n == first;
        TestResult r = UnrunTest(task_, n, timedOut ? Verdict::TimeLimit : Verdict::NotRun,
                                 c.killed && c.broken.empty()
                                     ? W("предыдущий тест не завершился")
                                     : why);
        r.MaxSteps = how_.MaxSteps;
        r.TimeLimitSeconds = how_.Seconds;
        g.Results.push_back(std::move(r));
      }
      g.PictureNote = "Рисунка схемы нет: проверка не закончилась.";
    } else if (c.doneLine.contains("picture")) {
      try {
        g.Snapshot = SnapshotFromJson(c.doneLine["picture"]);
        g.PictureTest = c.doneLine.at("picture_test").get<int>();
      } catch (const std::exception&) {
        g.Snapshot.reset();
        g.PictureNote = "Рисунка схемы нет: проверка дала его в виде, который не удаётся прочитать.";
      }
    }
    RemoveFolder(c.folder);
  }

  void Unrun(size_t k, const std::string& why) {
    for (int n = 0; n < Tests(); ++n) grades_[k].Results.push_back(UnrunTest(task_, n, Verdict::NotRun, why));
  }

  static void RemoveFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  const Task& task_;
  const LearnerProcesses& how_;
  std::string top_;
  const LearnerBody& body_;
  std::vector<LearnerGrade>& grades_;
  std::vector<Child> children_;
};

// The pictures of the page, drawn after the grading in one process of its own: the drawing
// starts once for the class, and a drawing that fails takes only the pictures with it. The
// process answers "K drawn" or "K failed" for each learner K with a scheme to draw.
void DrawPictures(std::vector<LearnerGrade>& grades, PictureSink* pictures,
                  const std::string& top) {
  std::vector<size_t> todo;
  for (size_t k = 0; k < grades.size(); ++k)
    if (grades[k].Snapshot) todo.push_back(k);
  const auto note = [&](size_t k, const char* text) {
    if (grades[k].Png.empty() && grades[k].PictureNote.empty()) grades[k].PictureNote = text;
  };
  if (!pictures) {
    for (size_t k : todo) note(k, "Рисунка схемы нет: skhemy-run собран без рисунков.");
    return;
  }
  const std::string folder = JoinPath(top, "pictures");
  int p[2];
  if (todo.empty() || mkdir(folder.c_str(), 0700) != 0 || pipe2(p, O_CLOEXEC) != 0) {
    for (size_t k : todo) note(k, "Рисунок схемы не удалось нарисовать.");
    return;
  }
  const auto png = [&folder](size_t k) { return JoinPath(folder, std::to_string(k) + ".png"); };
  fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    ChildMain(0, p[1], parent, folder, [&](size_t, int fd, const std::string&) {
      for (size_t k : todo) {
        const bool drawn = pictures->WriteSnapshot(*grades[k].Snapshot, png(k));
        if (!Send(fd, std::to_string(k) + (drawn ? " drawn\n" : " failed\n"))) return 1;
      }
      return 0;
    });
  }
  close(p[1]);
  std::string pending;
  Clock::time_point deadline = Clock::now() + kPictureTime;
  while (pid > 0) {
    pollfd fd{p[0], POLLIN, 0};
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (wait.count() <= 0 || g_stopSignal) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&fd, 1, static_cast<int>(std::min<long long>(wait.count(), 250))) <= 0) continue;
    char buf[256];
    const ssize_t n = read(p[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      size_t k = 0;
      std::string what;
      if (!(line >> k >> what) || k >= grades.size() || what != "drawn") continue;
      std::ifstream f(png(k), std::ios::binary);
      grades[k].Png.assign(std::istreambuf_iterator<char>(f), {});
      if (static_cast<std::streamsize>(grades[k].Png.size()) > kMaxPictureBytes)
        grades[k].Png.clear();
      deadline = Clock::now() + kPictureTime;
    }
  }
  close(p[0]);
  if (pid > 0) ClassGrader::Reap(pid);
  for (size_t k : todo) note(k, "Рисунок схемы не удалось нарисовать.");
  std::error_code ec;
  fs::remove_all(folder, ec);
}

bool WriteReport(const std::string& path, const std::string& text, std::ostream& err) {
  const OutputProblem problem = WriteOutputFile(path, text);
  if (!problem) return true;
  err << "skhemy-run: " << OutputProblemText(problem, path) << "\n";
  return false;
}

// The reports' paths, checked before any learner is graded: nothing of the class, nor the
// task, is ever replaced by a report, and a report that cannot be written is known at once.
bool ReportsMayBeWritten(const GradeOptions& o, const std::vector<Learner>& learners,
                         std::ostream& err) {
  std::vector<std::string> outputs, options, inputs = {o.task};
  if (o.csvGiven) {
    outputs.push_back(o.csv);
    options.push_back("--csv");
  }
  if (o.htmlGiven) {
    outputs.push_back(o.html);
    options.push_back("--html");
  }
  if (o.junitGiven) {
    outputs.push_back(o.junit);
    options.push_back("--junit");
  }
  for (const Learner& l : learners) inputs.push_back(l.path);
  OutputProblem problem;
  const int refused = CheckOutputPaths(outputs, inputs, problem);
  if (refused < 0) return true;
  const std::string& path = outputs[static_cast<size_t>(refused)];
  if (problem.Fault == OutputFault::Twice) {
    // The first report of the same file names the pair.
    size_t first = 0;
    OutputProblem pair;
    while (first + 1 < static_cast<size_t>(refused) &&
           !(CheckOutputPaths({outputs[first], path}, {}, pair) == 1 &&
             pair.Fault == OutputFault::Twice))
      ++first;
    err << "skhemy-run: " << options[first] << " and " << options[static_cast<size_t>(refused)]
        << " name the same file " << path << "\n";
  }
  else
    err << "skhemy-run: " << options[static_cast<size_t>(refused)] << ": "
        << OutputProblemText(problem, path) << "\n";
  return false;
}

}  // namespace

void GradeInProcesses(const Task& task, const LearnerProcesses& how, const std::string& top,
                      const LearnerBody& body, std::vector<LearnerGrade>& grades) {
  ClassGrader(task, how, top, body, grades).Run();
}

bool IsGradeCall(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--grade" || a.rfind("--grade=", 0) == 0) return true;
  return false;
}

std::string GradeUsage() {
  return "Grading a class: each learner's FILE (a task file, of which only the scheme and\n"
         "procedures are used, or an example file) and the *.skh and *.txt files of each\n"
         "DIR run on every test of the teacher's TASK.skh, each learner in a process of\n"
         "its own; a table of the verdicts is printed.\n"
         "  --grade TASK.skh   the teacher's task: its tests and tables\n"
         "  --jobs N           learners graded at once (default: the number of cores)\n"
         "  --time-limit S     seconds one test may run (default: the task's, else 10)\n"
         "  --max-steps N      steps one test may run (default: the task's, else 100000)\n"
         "  --json             JSON Lines instead of the table, one object per learner\n"
         "                     and test\n"
         "  --csv FILE         a CSV file for a spreadsheet: a row per learner, a column\n"
         "                     per test\n"
         "  --html FILE        a report page: each learner's verdicts and scheme\n"
         "  --junit FILE       JUnit XML: a testsuite per learner, a testcase per test\n"
         "  --marks SCALE      marks from the percent of tests passed: 5:90,4:75,3:50\n"
         "                     gives 5 from 90%, 4 from 75%, 3 from 50%, else 2\n"
         "                     (default: the mark is the percent)\n"
         "  --seed N           the seed of the task's random tests (default: chosen and\n"
         "                     named in the reports)\n"
         "The task's max_steps and seconds keys set its limits unless the options do.\n"
         "Reports are checked before grading: never a file read, a link or anything but\n"
         "a regular file. A learner's file that is a link is not followed.\n"
         "With --grade the exit status is 0 when every file was graded (whatever the\n"
         "verdicts) and 2 on bad arguments, a task that cannot be read or a table or\n"
         "report that cannot be written.\n";
}

int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             PictureSink* pictures) {
  GradeOptions o;
  bool help = false;
  std::string fault;
  if (!ParseGradeOptions(args, o, help, fault)) {
    err << "skhemy-run: " << fault << "\n" << RunnerUsage();
    return kRunBadInput;
  }
  if (help) {
    out << RunnerUsage();
    return OutputWritten(out, "the usage", err);
  }
  ClassGrade grade;
  grade.TaskShown = o.task;
  TaskError error;
  if (!ReadTaskFile(o.task, grade.TaskData, error)) {
    err << "skhemy-run: " << TaskErrorText(error, TaskLang::English) << "\n";
    return kRunBadInput;
  }
  if (!o.maxStepsGiven && grade.TaskData.MaxSteps > 0) o.maxSteps = grade.TaskData.MaxSteps;
  if (!o.secondsGiven && grade.TaskData.Seconds > 0) o.seconds = grade.TaskData.Seconds;
  grade.MaxSteps = o.maxSteps;
  grade.Seconds = static_cast<int>(o.seconds);
  grade.Marks = o.marks;
  if (grade.TaskData.Random > 0) {
    ControlTestOptions reference;
    reference.MaxSteps = o.maxSteps;
    reference.TimeLimit = std::chrono::seconds(o.seconds);
    grade.Seed = o.seed >= 0 ? static_cast<unsigned long long>(o.seed) : ChooseRandomSeed();
    grade.RandomFrom = TaskTestCount(grade.TaskData);
    grade.RandomCount = grade.TaskData.Random;
    std::string why;
    if (!AddRandomTests(grade.TaskData, grade.Seed, reference, why)) {
      err << "skhemy-run: " << o.task << ": " << TerminalText(why) << "\n";
      return kRunBadInput;
    }
  }
  if (!grade.TaskData.IsExercise()) {
    // The task's own scheme on its test line: the blocks a learner's mistake is named against.
    ControlTestOptions reference;
    reference.MaxSteps = o.maxSteps;
    reference.TimeLimit = std::chrono::seconds(o.seconds);
    SchemeCoverage coverage;
    reference.Coverage = &coverage;
    RunControlTest(grade.TaskData, SchemeOfTask(grade.TaskData), 0, reference);
    grade.Reference = std::move(coverage.Blocks);
  }
  OpenFolders folders;
  std::vector<Learner> learners = CollectLearners(o, folders, err);
  if (!ReportsMayBeWritten(o, learners, err)) return kRunBadInput;
  int why = 0;
  const std::string top = MakePrivateFolder("skhemy-grade", &why);
  if (top.empty()) {
    err << "skhemy-run: cannot make a temporary working folder in "
        << PrivateFolder::TemporaryBase() << ": " << strerror(why) << "\n";
    return kRunBadInput;
  }
  SetFolderToRemoveOnSignal(top);
  const auto removeTop = [&top] {
    SetFolderToRemoveOnSignal(std::string());
    std::error_code ec;
    fs::remove_all(top, ec);
  };
  std::vector<std::string> faults;
  if (!TaskTestsRead(grade.TaskData, faults)) {
    removeTop();
    err << "skhemy-run: " << o.task << ": a test of the task cannot be read\n";
    for (const std::string& f : faults) err << "  " << TerminalText(ToUtf8(f)) << "\n";
    return kRunBadInput;
  }
  grade.Learners.resize(learners.size());
  for (size_t k = 0; k < learners.size(); ++k) grade.Learners[k].Shown = learners[k].shown;
  LearnerProcesses how;
  how.Jobs = static_cast<int>(o.jobs);
  how.AnswerTime = std::chrono::seconds(o.seconds) + kGrace;
  how.MaxSteps = o.maxSteps;
  how.Seconds = o.seconds;
  how.Prepare = [&learners](size_t k) { OpenLearnerFile(learners[k]); };
  how.Release = [&learners](size_t k) {
    if (learners[k].fd >= 0) close(learners[k].fd);
    learners[k].fd = -1;
  };
  const LearnerBody body = [&](size_t k, int fd, const std::string& folder) {
    return GradeLearner(fd, grade.TaskData, learners[k], o);
  };
  out.flush();
  err.flush();
  int stopped = 0;
  {
    StopSignals signals;
    GradeInProcesses(grade.TaskData, how, top, body, grade.Learners);
    if (o.htmlGiven) DrawPictures(grade.Learners, pictures, top);
    removeTop();
    stopped = g_stopSignal;
    if (stopped) {
      const char* name = sigabbrev_np(stopped);
      err << "skhemy-run: the grading was interrupted by SIG" << (name ? name : "?")
          << "; no table and no report were written\n";
      err.flush();
    }
  }  // a signal that came ends the program here, as it would have without the grading
  if (stopped) return 128 + stopped;
  if (o.json)
    WriteGradeJson(grade, out);
  else
    WriteGradeTable(grade, out);
  int status = OutputWritten(out, o.json ? "the JSON lines" : "the table", err);
  if (o.csvGiven && !WriteReport(o.csv, GradeCsv(grade), err)) status = kRunBadInput;
  if (o.htmlGiven && !WriteReport(o.html, GradeHtml(grade), err)) status = kRunBadInput;
  if (o.junitGiven && !WriteReport(o.junit, GradeJunit(grade), err)) status = kRunBadInput;
  return status;
}
