/*
 * Registers a SQLite file layer that hands each file operation to the default layer, except that
 * writes return SQLITE_FULL while a shared flag is set. Opening goes through layerOpen, which
 * opens the default layer's file in memory just behind the layer's own header and then installs
 * the forwarding methods. The flag is shared by all files opened through the layer, so setFull
 * affects stores that are already open.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>

namespace testing_support {
namespace {

std::atomic<bool> g_full{false};
sqlite3_vfs* g_real = nullptr;

// The layer's file: its own header, then the default layer's file.
struct File {
    // Must stay the first member: SQLite only knows the sqlite3_file at the start, and of() casts
    // that pointer back to File.
    sqlite3_file base;
    // The default layer's file starts right after this header, in the extra bytes asked for
    // through szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int fileClose(sqlite3_file* f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }
int fileRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return of(f)->real()->pMethods->xRead(of(f)->real(), out, n, at); }
int fileWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    // Only writes fail; reads, locks, syncs and truncation go on working as before.
    if (g_full) return SQLITE_FULL;
    return of(f)->real()->pMethods->xWrite(of(f)->real(), in, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); }
int fileSync(sqlite3_file* f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); }
int fileLock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); }
int fileUnlock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); }
int fileReserved(sqlite3_file* f, int* out) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg); }
int fileSector(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int fileDevice(sqlite3_file* f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); }
int fileShmUnmap(sqlite3_file* f, int remove) { return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), remove); }

// Memory-mapped reads are left out (version 2), so every write goes through fileWrite.
const sqlite3_io_methods kMethods = {2,           fileClose,  fileRead,   fileWrite,      fileTruncate, fileSync,
                                     fileSize,    fileLock,   fileUnlock, fileReserved,   fileControl,  fileSector,
                                     fileDevice,  fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, nullptr,
                                     nullptr};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = of(f);
    // SQLite closes a file after a failed open if pMethods is set, so it stays null until the
    // default layer has succeeded.
    file->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    static sqlite3_vfs layer = [] {
        g_real = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the default layer's other functions, such as deleting files,
        // and only the opening is replaced.
        sqlite3_vfs v = *g_real;
        v.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
        v.zName = kName;
        v.pNext = nullptr;
        v.xOpen = layerOpen;
        return v;
    }();
    // The 0 keeps this layer from becoming the default, so only stores that ask for it by name use
    // it. Being static, it registers once, while the flag below is cleared by every new
    // FaultyDisk.
    static const int registered = sqlite3_vfs_register(&layer, 0);
    (void)registered;
    g_full = false;
}

void FaultyDisk::setFull(bool full) { g_full = full; }

}  // namespace testing_support
