// FullDiskVFS: an SQLite file system for tests, the default one with every write refused on
// demand, as on a full disk or a failing medium.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>

namespace benthar::test {

// A file system that fails on demand: the default VFS with every write refused with
// `writeError` (a full disk, an I/O error), while reads, locks and deletions go on working.
class FullDiskVFS {
public:
  FullDiskVFS() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk-test";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDiskVFS::open;
    methods_.iVersion = 1;
    methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      if (int error = owner(f)->writeError; error != SQLITE_OK) {
        // What the system said, as SQLite asks it after an I/O error (a file-size limit: EFBIG).
        if (int system = owner(f)->writeErrno; system != 0) errno = system;
        return error;
      }
      return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
    methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    methods_.xLock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
    methods_.xUnlock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
    methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVFS() { sqlite3_vfs_unregister(&vfs_); }

  std::atomic<int> writeError{SQLITE_OK};
  // The errno left behind by a refused write, when not 0.
  std::atomic<int> writeErrno{0};

private:
  struct File {
    sqlite3_file base;
    FullDiskVFS* owner;
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
  static FullDiskVFS* owner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->owner; }
  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* self = static_cast<FullDiskVFS*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->owner = self;
    int rc = self->real_->xOpen(self->real_, name, real(f), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &self->methods_;
    return rc;
  }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  sqlite3_io_methods methods_{};
};

}  // namespace benthar::test
