/*
 * Provides a private temporary folder for a fuzz run, made the current folder and removed when the
 * process exits, plus helpers that write input bytes into it or turn them into text and lines.
 * FuzzFolder creates the folder lazily on its first call, and WriteInput and WriteTableFiles both
 * go through it, so any of them may be the one that creates it. QuietMessages replaces the message
 * handler with one that only counts the message lengths.
 */
#include "FuzzKit.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/Platform.h"

namespace {

// Empty until the first FuzzFolder call; afterwards the folder's path ending in a separator.
std::string g_folder;

void RemoveFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal at exit from throwing.
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

const std::string& FuzzFolder() {
  if (g_folder.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // Falls back to /tmp when the system temporary folder cannot be found.
    if (ec) base = "/tmp";
    std::string tmpl = (base / "skhemy-fuzz-XXXXXX").string();
    // mkdtemp creates the folder and replaces the XXXXXX in place with unique characters; no
    // target can run without it, so failure aborts.
    if (!::mkdtemp(tmpl.data())) std::abort();
    g_folder = JoinPath(tmpl, "");
    if (!SetCurrentDir(tmpl)) std::abort();
    // Registered only once, because this branch runs only while g_folder is still empty.
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

void QuietMessages() {
  SetMessageHandler([](const std::string& text) {
    // The text is built in full by the caller; looking at it keeps it from being optimised away.
    static volatile size_t seen = 0;
    seen = seen + text.size();
  });
}

std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> AsLines(const uint8_t* data, size_t size) {
  // Starts with one empty line, so lines[0] exists even for empty input; "a\nb\n" gives {"a", "b",
  // ""}, and a "\r" stays part of its line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

void WriteTableFiles() {
  const std::string dir = FuzzFolder() + "Arrays";
  CreateDir(dir);
  const struct {
    const char* name;
    const char* text;
  } tables[] = {
      {"B16.arr", "@\r\n46\r\n56\r\n42\r\n52\r\n34\r\n32\r\n53\r\n45\r\n36\r\n31\r\n43\r\n29\r\n"
                  "58\r\n59\r\n24\r\n47\r\n@\r\n"},
      {"T12.arr", "Temperatures\r\n@\r\n-21\r\n-18\r\n-7.5\r\n5.6\r\n10\r\n18\r\n22.2\r\n24\r\n"
                  "17\r\n5.4\r\n-7\r\n-18\r\n@\r\n"},
      {"M.arr", "@\r\n1, 2, 3, 4\r\n5 6 7 8\r\n9,10,11,12\r\n@\r\n"},
      {"S.arr", "@\r\n1\r\n2\r\n"},
      {"E.arr", "no values\r\n"},
  };
  for (const auto& t : tables) WriteBinaryFile(JoinPath(dir, t.name), t.text);
}
