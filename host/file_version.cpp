/*
 * Finds a version stored in the notes of an ELF file. ReadFileVersionNote checks the file's type
 * and identification bytes, then picks the 32-bit or 64-bit form of ReadNotes, which walks the
 * section headers and hands acceptable note sections to FindNote. Offsets and sizes come from the
 * file itself, so they are checked against its real size or a fixed bound before they are used.
 */
#include "host/file_version.h"

#include <QFile>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// Bounds for reading files from anywhere: no allocation follows an unchecked size.
constexpr uint64_t kMaxSections = 4096;
constexpr uint64_t kMaxNoteSection = 64 * 1024;
constexpr uint32_t kNoteType = 1;
constexpr char kNoteName[] = "Corvello";

class File {
public:
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe, so that
    // IsRegular gets to turn it down.
    explicit File(const QString& name)
        : fd_(::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Only regular files: a device or a pipe is never read.
    bool IsRegular(uint64_t& size) const {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        size = uint64_t(st.st_size);
        return true;
    }
    bool Read(uint64_t offset, void* buffer, uint64_t count) const {
        return ::pread(fd_, buffer, count, off_t(offset)) == ssize_t(count);
    }

private:
    int fd_;
};

bool FindNote(const std::vector<char>& data, uint64_t align, FileVersion& version) {
    uint64_t at = 0;
    // Rounds up to the alignment: a 9-byte name takes 12 bytes at 4 and 16 at 8.
    auto aligned = [align](uint64_t n) { return (n + align - 1) / align * align; };
    while (at + 12 <= data.size()) {
        uint32_t header[3];
        std::memcpy(header, data.data() + at, sizeof header);
        const uint64_t nameAt = at + 12;
        const uint64_t descAt = nameAt + aligned(header[0]);
        const uint64_t next = descAt + aligned(header[1]);
        if (next > data.size() || next <= at)
            return false;
        // The stored name size includes the closing zero, and the description must be exactly as
        // large as FileVersion, since it is copied over whole.
        if (header[0] == sizeof kNoteName && header[2] == kNoteType &&
            header[1] == sizeof version &&
            std::memcmp(data.data() + nameAt, kNoteName, sizeof kNoteName) == 0) {
            std::memcpy(version.data(), data.data() + descAt, sizeof version);
            return true;
        }
        at = next;
    }
    return false;
}

template <typename Ehdr, typename Shdr>
bool ReadNotes(const File& file, uint64_t size, FileVersion& version) {
    Ehdr eh{};
    // Subtracting the offset from the size, once it is known not to exceed it, avoids a sum that
    // could wrap around.
    if (!file.Read(0, &eh, sizeof eh) || eh.e_shentsize != sizeof(Shdr) ||
        eh.e_shnum > kMaxSections || eh.e_shoff > size ||
        uint64_t(eh.e_shnum) * sizeof(Shdr) > size - eh.e_shoff)
        return false;
    for (uint64_t i = 0; i < eh.e_shnum; ++i) {
        Shdr sh{};
        if (!file.Read(eh.e_shoff + i * sizeof(Shdr), &sh, sizeof sh))
            return false;
        // An unusable section is skipped and does not end the search: a later one may hold the
        // note.
        if (sh.sh_type != SHT_NOTE || sh.sh_size == 0 || sh.sh_size > kMaxNoteSection ||
            sh.sh_offset > size || sh.sh_size > size - sh.sh_offset)
            continue;
        std::vector<char> data(sh.sh_size);
        if (file.Read(sh.sh_offset, data.data(), data.size()) &&
            FindNote(data, sh.sh_addralign == 8 ? 8 : 4, version))
            return true;
    }
    return false;
}

} // namespace

bool ReadFileVersionNote(const QString& fileName, FileVersion& version) {
    version = {};
    File file(fileName);
    uint64_t size = 0;
    unsigned char ident[EI_NIDENT] = {};
    // Headers and notes are copied without swapping bytes, so only little-endian files are taken.
    if (!file.IsRegular(size) || !file.Read(0, ident, sizeof ident) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return false;
    const bool found =
        ident[EI_CLASS] == ELFCLASS64   ? ReadNotes<Elf64_Ehdr, Elf64_Shdr>(file, size, version)
        : ident[EI_CLASS] == ELFCLASS32 ? ReadNotes<Elf32_Ehdr, Elf32_Shdr>(file, size, version)
                                        : false;
    if (!found)
        version = {};
    return found;
}

} // namespace host
