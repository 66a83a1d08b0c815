#pragma once
// A file written beside its target and renamed over it once complete, so that a failed or
// abandoned write never leaves a cut file and the previous file stays as it was.

#include <cstddef>
#include <string>

namespace files {

class AtomicFile {
  public:
    // Creates the temporary file beside `path`; Ok() tells whether that worked.
    explicit AtomicFile(const std::string& path);
    ~AtomicFile(); // removes the temporary file unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Ok() const { return ok_; }
    // Appends bytes; a failure is kept and makes Commit fail.
    void Write(const char* data, std::size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Flushes, gives the file the mode a plainly created file gets and renames it over the
    // target. False when anything failed since the start; the target is then unchanged.
    bool Commit();

  private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool ok_ = false;
};

} // namespace files
