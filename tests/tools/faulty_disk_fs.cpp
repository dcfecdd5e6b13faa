// A FUSE file system that serves one file, "disk.img", with the bytes of a backing file,
// except that reads touching one range fail with EIO: a disk with unreadable sectors, to be
// put behind a loop device by the tests. Reads pass straight through (direct I/O), so the
// kernel asks exactly for the bytes a reader of the loop device asked for.
//   faulty_disk_fs BACKING BAD_OFFSET BAD_LENGTH MOUNTPOINT
#define FUSE_USE_VERSION 26
#include <fuse.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kName = "/disk.img";
int g_backing = -1;
off_t g_badStart = 0, g_badEnd = 0;

int getAttributes(const char* path, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, kName) != 0)
        return -ENOENT;
    struct stat backing {};
    if (::fstat(g_backing, &backing) != 0)
        return -errno;
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = backing.st_size;
    return 0;
}

int readFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*) {
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", nullptr, 0);
    fill(buffer, "..", nullptr, 0);
    fill(buffer, kName + 1, nullptr, 0);
    return 0;
}

int openFile(const char* path, fuse_file_info* info) {
    if (std::strcmp(path, kName) != 0)
        return -ENOENT;
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    info->direct_io = 1;
    return 0;
}

int readFile(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    if (std::strcmp(path, kName) != 0)
        return -ENOENT;
    if (offset < g_badEnd && g_badStart < offset + off_t(size))
        return -EIO;
    const ssize_t n = ::pread(g_backing, buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    g_backing = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (g_backing < 0)
        return 1;
    g_badStart = std::strtoll(argv[2], nullptr, 10);
    g_badEnd = g_badStart + std::strtoll(argv[3], nullptr, 10);
    fuse_operations operations{};
    operations.getattr = getAttributes;
    operations.readdir = readFolder;
    operations.open = openFile;
    operations.read = readFile;
    char* fuseArgs[] = {argv[0], argv[4], nullptr};
    return fuse_main(2, fuseArgs, &operations, nullptr);
}
